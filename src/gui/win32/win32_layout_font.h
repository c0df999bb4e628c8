#pragma once

#include "platform/win32/windows_api.h"

#include <string>
#include <vector>

#include "forms/form.h"
#include "gui/win32/gdi_handles.h"

namespace tb {

// The font a form is drawn in at a window's DPI. The layout's face is a face
// of bitmaps made for the layout's own height: scaled to another, its glyphs
// fill their cells and neighbours join (two hyphens read as one dash). At a
// height other than the layout's, the first installed of these scalable
// faces stands in, else the system's message face.
inline constexpr const wchar_t* kScalableFaces[] = {L"Microsoft Sans Serif", L"Tahoma"};

// The layouts leave each caption the room the layout's face takes for it,
// scaled: a stand-in that sets any of captions wider is narrowed until none
// is.
win32::UniqueFont MakeLayoutFont(const TFont& layoutFont, UINT dpi,
                                 const std::vector<std::wstring>& captions);

}  // namespace tb
