/*
 * Makes the font that a form is laid out with, scaled to the monitor's DPI. At the default DPI the
 * form's own face is used as is. At any other DPI the width each caption takes in that face at the
 * scaled height is measured first as its room. A face found to be installed, else the system's
 * message font, is then made at that height, and its character width is narrowed one step at a
 * time until every caption fits its room.
 */
#include "gui/win32/win32_layout_font.h"

#include "platform/win32/wide_text.h"

namespace tb {
namespace {

win32::UniqueFont FontOfFace(int height, const std::wstring& face, int width = 0) {
  return win32::UniqueFont(CreateFontW(height, width, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                       DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face.c_str()));
}

// A font selected into a device context of the screen, to be measured.
class Measure {
 public:
  // The screen DC is declared before selected_ and so is made before it and released after the
  // selection is undone.
  explicit Measure(HFONT font) : selected_(screen_.Get(), font) {}

  int Width(const std::wstring& text) const {
    SIZE size{};
    GetTextExtentPoint32W(screen_.Get(), text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
  }
  int AverageWidth() const {
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen_.Get(), &metrics);
    return metrics.tmAveCharWidth;
  }
  // The font mapper answers a face it does not have with another: the face
  // it chose tells whether the asked one is installed.
  bool IsFace(const std::wstring& face) const {
    wchar_t chosen[LF_FACESIZE] = {};
    GetTextFaceW(screen_.Get(), LF_FACESIZE, chosen);
    return _wcsicmp(chosen, face.c_str()) == 0;
  }

 private:
  win32::WindowDc screen_{nullptr};
  win32::Selected selected_;
};

std::wstring StandInFace(int height, UINT dpi) {
  for (const wchar_t* face : kScalableFaces) {
    const win32::UniqueFont font = FontOfFace(height, face);
    if (font && Measure(font.Get()).IsFace(face)) return face;
  }
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) {
    return {};
  }
  return metrics.lfMessageFont.lfFaceName;
}

bool EveryCaptionFits(HFONT font, const std::vector<int>& rooms,
                      const std::vector<std::wstring>& captions) {
  const Measure measure(font);
  for (std::size_t i = 0; i < captions.size(); ++i) {
    if (measure.Width(captions[i]) > rooms[i]) return false;
  }
  return true;
}

}  // namespace

win32::UniqueFont MakeLayoutFont(const TFont& layoutFont, UINT dpi,
                                 const std::vector<std::wstring>& captions) {
  // The height scales by dpi over 96: at 192 DPI a height of 13 becomes 26.
  const int height = MulDiv(layoutFont.height, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
  const std::wstring layoutFace = win32::ToWidePath(layoutFont.name);
  if (height == layoutFont.height) return FontOfFace(height, layoutFace);
  std::vector<int> rooms;
  {
    const win32::UniqueFont scaled = FontOfFace(height, layoutFace);
    const Measure measure(scaled.Get());
    for (const std::wstring& caption : captions) rooms.push_back(measure.Width(caption));
  }
  const std::wstring face = StandInFace(height, dpi);
  win32::UniqueFont font = FontOfFace(height, face);
  for (int width = Measure(font.Get()).AverageWidth();
       width > 1 && !EveryCaptionFits(font.Get(), rooms, captions); --width) {
    font = FontOfFace(height, face, width - 1);
  }
  return font;
}

}  // namespace tb
