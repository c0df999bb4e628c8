#pragma once

#include <string>
#include <string_view>
#include <vector>

// The one order in which a batch meets the entries of a folder: the order an
// NTFS folder lists them, which is also what a Windows user sees. Names are
// compared character by character by the Unicode value of their upper-case
// form (RegistryUpcase); names equal but for letter case, which a Linux
// folder can hold side by side, follow their bytes. The Linux file layer
// lists in this order and a preview's overlay places renamed files by it,
// so that a preview and a run meet the files alike.
namespace tb {

bool ListsBefore(std::string_view a, std::string_view b);

void SortAsListed(std::vector<std::string>& names);

}  // namespace tb
