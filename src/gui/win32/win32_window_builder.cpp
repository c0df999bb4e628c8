/*
 * Turns each model control into a Win32Window recipe: a window class, styles, a background colour,
 * extra list height and callbacks that the renderer calls at set moments. Build clears the last
 * recipe and lets the control choose its Visit overload through Accept, so one builder serves
 * every child in turn. A null window class means the renderer's own panel class, drawn by the
 * paint callback. The renderer calls created once after the window exists, takeFont at each new
 * font, placed after each move, update when a property changes and command on notifications.
 * Callbacks hold the model controls by reference and pass user actions to the model through
 * run_event_.
 */
#include "gui/win32/win32_window_builder.h"

#include <commctrl.h>

#include <memory>
#include <stdexcept>

#include "embedded_resource.h"
#include "forms/banner.h"
#include "forms/containers.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/input_controls.h"
#include "gui/win32/gdi_handles.h"
#include "platform/win32/wide_text.h"

namespace tb {

namespace {

using win32::Selected;
using win32::ToWidePath;
using win32::WindowDc;

// Sized one past the length for the terminator; the count GetWindowTextW returns leaves it out, so
// the resize trims it. For "abc" the buffer holds 4 and is cut to 3.
std::wstring WideWindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// A narrow copy, so it can be compared with the model's strings.
std::string WindowText(HWND window) {
  return win32::FromWideLossy(WideWindowText(window));
}

void SetText(HWND window, const std::string& text) {
  SetWindowTextW(window, ToWidePath(text).c_str());
}

// A picture of the resources as a device-dependent bitmap.
win32::UniqueBitmap LoadPicture(const std::string& name) {
  // A bitmap file is a file header, an info header and then the bits at bfOffBits; anything
  // shorter than both headers gives an empty bitmap, which the banner's painting skips.
  const std::string_view bytes = EmbeddedResource(name);
  if (bytes.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) return {};
  const auto* file = reinterpret_cast<const BITMAPFILEHEADER*>(bytes.data());
  const auto* info = reinterpret_cast<const BITMAPINFO*>(bytes.data() + sizeof(BITMAPFILEHEADER));
  // The screen's DC makes the bitmap compatible with the display.
  const WindowDc screen(nullptr);
  return win32::UniqueBitmap(CreateDIBitmap(screen.Get(), &info->bmiHeader, CBM_INIT,
                                            bytes.data() + file->bfOffBits, info, DIB_RGB_COLORS));
}

// The form's font made bold or fixed-pitch as a memo asks.
win32::UniqueFont MemoFont(HFONT formFont, const TMemo& memo) {
  LOGFONTW font{};
  // If the form's font cannot be read, the result is an empty font.
  if (GetObjectW(formFont, sizeof font, &font) == 0) return {};
  if (memo.Bold()) font.lfWeight = FW_BOLD;
  if (memo.FixedPitch()) {
    // The face of the form's font has proportional letters: the system's
    // fixed-pitch face stands in for it.
    font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    font.lfFaceName[0] = L'\0';
  }
  return win32::UniqueFont(CreateFontIndirectW(&font));
}

HFONT FontOf(HWND window) {
  return reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
}

}  // namespace

Win32Window Win32WindowBuilder::Build(TControl& control) {
  // Cleared first, so that no field set for the previous control carries over into this one.
  built_ = {};
  control.Accept(*this);
  return std::move(built_);
}

// Forms are built as top-level windows by the renderer's BuildWindow; one found among a parent's
// controls cannot be built here.
void Win32WindowBuilder::Visit(TForm&) {
  throw std::logic_error("a form is a window, not a child window");
}

void Win32WindowBuilder::Visit(TPanel& panel) {
  built_.style = WS_CLIPCHILDREN;
  built_.extendedStyle = WS_EX_CONTROLPARENT;
  // A single border takes the outermost pixel, then each bevel ring is drawn one pixel further in.
  // With a border and BevelWidth 2, the rings sit 1 and 2 pixels inside the edge.
  built_.paint = [&panel](HWND window, HDC dc) {
    RECT edge;
    GetClientRect(window, &edge);
    if (panel.SingleBorder()) {
      FrameRect(dc, &edge, GetSysColorBrush(COLOR_WINDOWFRAME));
      InflateRect(&edge, -1, -1);
    }
    if (panel.BevelOuter() == Bevel::None) return;
    const UINT kind = panel.BevelOuter() == Bevel::Raised ? BDR_RAISEDINNER : BDR_SUNKENOUTER;
    for (int i = 0; i < panel.BevelWidth(); ++i) {
      DrawEdge(dc, &edge, kind, BF_RECT);
      InflateRect(&edge, -1, -1);
    }
  };
}

void Win32WindowBuilder::Visit(TMemo& memo) {
  built_.windowClass = L"EDIT";
  built_.style = ES_MULTILINE;
  // A multi-line edit wraps its lines unless it scrolls sideways.
  if (!memo.WordWrap()) built_.style |= ES_AUTOHSCROLL;
  if (memo.ReadOnly()) built_.style |= ES_READONLY;
  if (memo.Centered()) built_.style |= ES_CENTER;
  const ScrollBars bars = memo.GetScrollBars();
  if (bars == ScrollBars::Horizontal || bars == ScrollBars::Both) built_.style |= WS_HSCROLL;
  if (bars == ScrollBars::Vertical || bars == ScrollBars::Both) built_.style |= WS_VSCROLL;
  if (memo.Bordered()) built_.extendedStyle = WS_EX_CLIENTEDGE;
  // A read-only memo keeps the white of a text box, not the grey of a label,
  // unless it asks for the grey.
  built_.background = memo.Color() == TColor::ButtonFace ? COLOR_BTNFACE : COLOR_WINDOW;
  if (memo.Bold() || memo.FixedPitch()) {
    // Kept with the window's other handlers, for as long as the window lives.
    auto own = std::make_shared<win32::UniqueFont>();
    // Each call derives a new font from the form's current font, so after a DPI change the memo's
    // font matches it. The shared holder keeps the font alive across copies of the callback and
    // releases the previous font when it is replaced.
    built_.takeFont = [own, &memo](HWND window, HFONT formFont) {
      *own = MemoFont(formFont, memo);
      SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(own->Get()), TRUE);
    };
  }
  // An edit control breaks lines only at CR LF, so the lines are joined with that.
  built_.created = [&memo](HWND window) { SetText(window, memo.Text("\r\n")); };
  built_.update = [&memo](HWND window, Property property) {
    if (property == Property::Lines) SetText(window, memo.Text("\r\n"));
  };
}

void Win32WindowBuilder::Visit(TButton& button) {
  built_.windowClass = L"BUTTON";
  // The default button is drawn with the heavier frame of the one Enter clicks.
  built_.style = (button.IsDefault() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP;
  built_.update = [&button](HWND window, Property property) {
    if (property == Property::Caption) SetText(window, button.Caption());
  };
  // BN_CLICKED arrives as the high word of WM_COMMAND's wparam.
  built_.command = [run = run_event_, &button](HWND, WORD code) {
    if (code == BN_CLICKED) run([&button] { button.Click(); });
  };
}

void Win32WindowBuilder::Visit(TLabel& label) {
  built_.windowClass = L"STATIC";
  built_.style = SS_LEFT | SS_NOPREFIX;
  // Sized to its text, as the layout gives it no size.
  built_.takeFont = [](HWND window, HFONT font) {
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    const std::wstring text = WideWindowText(window);
    SIZE size{};
    {
      // The DC and the selected font are released before the window is resized.
      const WindowDc dc(window);
      const Selected selected(dc.Get(), font);
      GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &size);
    }
    SetWindowPos(window, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
  };
  built_.update = [&label](HWND window, Property property) {
    if (property == Property::Caption) SetText(window, label.Caption());
  };
}

void Win32WindowBuilder::Visit(TCheckBox& checkBox) {
  built_.windowClass = L"BUTTON";
  // Not an automatic one: the model decides the state and the window follows.
  built_.style = BS_CHECKBOX | WS_TABSTOP;
  built_.created = [&checkBox](HWND window) {
    SendMessageW(window, BM_SETCHECK, checkBox.Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
  };
  built_.update = [&checkBox](HWND window, Property property) {
    if (property == Property::Checked) {
      SendMessageW(window, BM_SETCHECK, checkBox.Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    if (property == Property::Caption) SetText(window, checkBox.Caption());
  };
  // The click only reaches the model; the check mark changes through update when Checked changes.
  built_.command = [run = run_event_, &checkBox](HWND, WORD code) {
    if (code == BN_CLICKED) run([&checkBox] { checkBox.Click(); });
  };
}

void Win32WindowBuilder::Visit(TEdit& edit) {
  built_.windowClass = L"EDIT";
  built_.style = ES_AUTOHSCROLL | WS_TABSTOP;
  built_.extendedStyle = WS_EX_CLIENTEDGE;
  built_.created = [&edit](HWND window) { SetText(window, edit.Text()); };
  built_.update = [&edit](HWND window, Property property) {
    // When a change typed in the window comes back from the model, the window already holds that
    // text. Skipping the set keeps the caret where it is and avoids another EN_CHANGE.
    if (property == Property::Text && WindowText(window) != edit.Text()) {
      SetText(window, edit.Text());
    }
  };
  built_.command = [run = run_event_, &edit](HWND window, WORD code) {
    // The text is read when the notification arrives, not later when the handler runs.
    if (code == EN_CHANGE) run([&edit, text = WindowText(window)] { edit.SetText(text); });
  };
}

void Win32WindowBuilder::Visit(TComboBox& comboBox) {
  built_.windowClass = L"COMBOBOX";
  built_.style = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
  // A drop-down's window height includes its list: room for 8 items, so an item height of 13 adds
  // 104 layout pixels, which the renderer scales.
  built_.listHeight = 8 * comboBox.ItemHeight();
  const auto fill = [&comboBox](HWND window) {
    SendMessageW(window, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : comboBox.Items()) {
      SendMessageW(window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWidePath(item).c_str()));
    }
    // An index of -1 leaves no item selected; the model's text is then applied if the window shows
    // something else.
    SendMessageW(window, CB_SETCURSEL, static_cast<WPARAM>(comboBox.ItemIndex()), 0);
    if (WindowText(window) != comboBox.Text()) SetText(window, comboBox.Text());
  };
  built_.created = fill;
  built_.update = [fill, &comboBox](HWND window, Property property) {
    if (property == Property::Items || property == Property::ItemIndex ||
        (property == Property::Text && WindowText(window) != comboBox.Text())) {
      fill(window);
    }
  };
  built_.command = [run = run_event_, &comboBox](HWND window, WORD code) {
    if (code == CBN_SELCHANGE) {
      const int index = static_cast<int>(SendMessageW(window, CB_GETCURSEL, 0, 0));
      run([&comboBox, index] { comboBox.SetItemIndex(index); });
    } else if (code == CBN_EDITCHANGE) {
      run([&comboBox, text = WindowText(window)] { comboBox.TypeText(text); });
    }
  };
}

void Win32WindowBuilder::Visit(TGroupBox& groupBox) {
  built_.style = WS_CLIPCHILDREN;
  built_.extendedStyle = WS_EX_CONTROLPARENT;
  built_.paint = [&groupBox](HWND window, HDC dc) {
    // The layout's pixels are those of 96 DPI.
    const auto scaled = [window](int pixels) {
      return MulDiv(pixels, static_cast<int>(GetDpiForWindow(window)), USER_DEFAULT_SCREEN_DPI);
    };
    RECT frame;
    GetClientRect(window, &frame);
    // The etched frame starts lower so its top line runs behind the caption, which is drawn at the
    // top on a button-face background that covers the line.
    frame.top += scaled(6);
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (groupBox.Caption().empty()) return;
    const std::wstring caption = ToWidePath(groupBox.Caption());
    // The renderer's panels answer WM_GETFONT with the font they were last given.
    const Selected selected(dc, FontOf(window));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    TextOutW(dc, scaled(8), 0, caption.c_str(), static_cast<int>(caption.size()));
  };
}

void Win32WindowBuilder::Visit(TPageControl& pageControl) {
  // The tab row is a tab control inside; the pages are windows of their own,
  // placed by the model.
  built_.style = WS_CLIPCHILDREN;
  built_.extendedStyle = WS_EX_CONTROLPARENT;
  // The inner tab control's handle, set in created and shared by every callback that uses it.
  auto tabs = std::make_shared<HWND>(nullptr);
  built_.created = [tabs, &pageControl](HWND window) {
    // The tab class is registered before the tab control is created.
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    RECT area;
    GetClientRect(window, &area);
    *tabs = CreateWindowExW(0, WC_TABCONTROLW, L"",
                            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, 0, 0, area.right,
                            area.bottom, window, nullptr, GetModuleHandleW(nullptr), nullptr);
    int index = 0;
    for (const TTabSheet* page : pageControl.Pages()) {
      std::wstring caption = ToWidePath(page->Caption());
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = caption.data();
      // The caption string outlives the call, and each tab is inserted at the next index.
      SendMessageW(*tabs, TCM_INSERTITEMW, static_cast<WPARAM>(index++),
                   reinterpret_cast<LPARAM>(&item));
    }
    SendMessageW(*tabs, TCM_SETCURSEL, static_cast<WPARAM>(pageControl.ActivePageIndex()), 0);
  };
  // The tab control is not one of the renderer's windows, so it gets the font here along with the
  // page control.
  built_.takeFont = [tabs](HWND window, HFONT font) {
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    SendMessageW(*tabs, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  };
  // After each move the tab control is stretched again to fill the page control's client area.
  built_.placed = [tabs](HWND window) {
    RECT area;
    GetClientRect(window, &area);
    MoveWindow(*tabs, 0, 0, area.right, area.bottom, TRUE);
  };
  built_.update = [tabs, &pageControl](HWND, Property property) {
    if (property == Property::ActivePage) {
      SendMessageW(*tabs, TCM_SETCURSEL, static_cast<WPARAM>(pageControl.ActivePageIndex()), 0);
    }
  };
  // A tab the user chose, reported to its parent, this window.
  built_.command = [run = run_event_, tabs, &pageControl](HWND, WORD code) {
    // The renderer passes the notify code cut to a WORD, so TCN_SELCHANGE is cut the same way to
    // match.
    if (code != static_cast<WORD>(TCN_SELCHANGE)) return;
    const int index = static_cast<int>(SendMessageW(*tabs, TCM_GETCURSEL, 0, 0));
    run([&pageControl, index] { pageControl.SetActivePageIndex(index); });
  };
}

void Win32WindowBuilder::Visit(TTabSheet&) {
  // A plain panel-class window with no painting; WS_EX_CONTROLPARENT lets dialog navigation reach
  // the controls on it.
  built_.style = WS_CLIPCHILDREN;
  built_.extendedStyle = WS_EX_CONTROLPARENT;
}

void Win32WindowBuilder::Visit(TBanner& banner) {
  // Shared by the copies of the paint handler.
  auto picture = std::make_shared<const win32::UniqueBitmap>(LoadPicture(banner.Picture()));
  built_.paint = [picture, &banner](HWND window, HDC dc) {
    RECT area;
    GetClientRect(window, &area);
    const win32::UniqueBrush ground(CreateSolidBrush(
        banner.Color() == TColor::White ? RGB(255, 255, 255) : GetSysColor(COLOR_BTNFACE)));
    FillRect(dc, &area, ground.Get());
    BITMAP size{};
    // With no picture the banner is only filled; the zero-width test also keeps the modulo below
    // from dividing by zero.
    if (!*picture || GetObjectW(picture->Get(), sizeof size, &size) == 0 || size.bmWidth == 0) {
      return;
    }
    const win32::UniqueMemoryDc source(CreateCompatibleDC(dc));
    const Selected selected(source.Get(), picture->Get());
    const int top = (area.bottom - size.bmHeight) / 2;
    // The picture is tiled from the left, shifted by the offset: a 100-pixel picture at offset 250
    // starts at -50, then 50, 150 and so on.
    for (int left = -(banner.Offset() % size.bmWidth); left < area.right; left += size.bmWidth) {
      BitBlt(dc, left, top, size.bmWidth, size.bmHeight, source.Get(), 0, 0, SRCCOPY);
    }
  };
  // Redrawn without erasing, as the painting fills the whole area anyway.
  built_.update = [](HWND window, Property property) {
    if (property == Property::Scroll) InvalidateRect(window, nullptr, FALSE);
  };
}

}  // namespace tb
