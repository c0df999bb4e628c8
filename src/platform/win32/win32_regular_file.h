#pragma once

#include <string>

#include "platform/win32/unique_handle.h"

namespace tb::win32 {

// Whether a reparse point with this tag stands for another name (a symbolic
// link, a junction) rather than being the file itself with extra handling
// (a cloud or deduplicated file). A tag that cannot be told counts as a link.
bool IsLinkTag(unsigned long tag);

// Whether the entry at path, as its folder lists it, is a link or junction.
// Wine shows a host link to a folder so, though a handle opened on it as
// itself reaches the folder linked to.
bool IsListedAsLink(const std::wstring& path);

// Opens path itself for a batch, never through a link: a link is refused,
// as is a folder and anything that is no file on a disk (a device), with
// IoError "<what>: <why>". access, share and flags are those of CreateFileW.
UniqueFile OpenRegularFile(const std::string& path, unsigned long access, unsigned long share,
                           unsigned long flags, const std::string& what);

}  // namespace tb::win32
