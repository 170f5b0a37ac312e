#include "app/info_zib.h"

#include <memory>

#include "app/LabeledEdit.h"
#include "app/algFunctionen.h"
#include "vcl/Classes.h"
#include "vcl/PngImage.h"

namespace {
const wchar_t* const kInfoClass = L"TForm_Info_zib";

HWND MakeText(HWND parent, const wchar_t* text, int x, int y, HFONT font) {
  HDC dc = GetDC(parent);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE s{};
  GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &s);
  SelectObject(dc, old);
  ReleaseDC(parent, dc);
  HWND h = CreateWindowExW(0, L"STATIC", text, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, x, y, s.cx + 2, s.cy,
                           parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return h;
}
}  // namespace

HBITMAP LoadPngAsBitmap(TStream* Stream, int& Width, int& Height) {
  TPngImage png;
  png.LoadFromStream(Stream);
  Width = png.GetWidth();
  Height = png.GetHeight();
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = Width;
  bi.bmiHeader.biHeight = -Height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bmp) return nullptr;
  auto* px = static_cast<uint8_t*>(bits);
  // Premultiplied BGRA, as AlphaBlend wants it.
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      const uint32_t c = static_cast<uint32_t>(png.GetPixels(x, y));
      const unsigned a = png.GetAlpha(x, y);
      uint8_t* p = px + (static_cast<size_t>(y) * Width + x) * 4;
      p[0] = static_cast<uint8_t>(((c >> 16) & 0xFF) * a / 255);
      p[1] = static_cast<uint8_t>(((c >> 8) & 0xFF) * a / 255);
      p[2] = static_cast<uint8_t>((c & 0xFF) * a / 255);
      p[3] = static_cast<uint8_t>(a);
    }
  return bmp;
}

TForm_Info_zib::TForm_Info_zib(HWND Owner) : FOwner(Owner) {
  HINSTANCE inst = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  if (!GetClassInfoExW(inst, kInfoClass, &wc)) {
    wc = WNDCLASSEXW{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = WndProcStatic;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kInfoClass;
    RegisterClassExW(&wc);
  }
  FFont = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
  FBoldFont = CreateFontW(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  RECT r{0, 0, 384, 261};
  AdjustWindowRectEx(&r, style, FALSE, WS_EX_DLGMODALFRAME);
  FHandle = CreateWindowExW(WS_EX_DLGMODALFRAME, kInfoClass, L"Info", style, 0, 0, r.right - r.left, r.bottom - r.top,
                            Owner, nullptr, inst, this);

  // The logo is stored with the program as a PNG picture.
  try {
    if (FindResourceW(inst, L"LOGO", reinterpret_cast<LPCWSTR>(RT_RCDATA))) {
      TResourceStream rs(inst, L"LOGO", reinterpret_cast<LPCWSTR>(RT_RCDATA));
      Logo = LoadPngAsBitmap(&rs, LogoWidth, LogoHeight);
    }
  } catch (const Exception&) {
    Logo = nullptr;  // a damaged logo only leaves the picture empty
  }
  Image1 = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, 104, 4, 170, 47, FHandle, nullptr,
                           inst, nullptr);
  EditVersion_zib = new TLabeledEdit(FHandle, 314, 34, 57, 21, FFont, FFont, L"Version", lpLeft);
  Label5 = MakeText(FHandle, L"This program is provided as is, without warranty of any kind.", 37, 60, FFont);
  Label1 = MakeText(FHandle, L"Program name: QVK_rOrovozeri.exe", 93, 79, FFont);
  Label2 = MakeText(FHandle, L"Description: Program for CRC-calculation of rOrovozeri", 36, 96, FFont);
  Memo_zib = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                             WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                                 ES_AUTOHSCROLL,
                             8, 120, 368, 102, FHandle, nullptr, inst, nullptr);
  SendMessageW(Memo_zib, WM_SETFONT, reinterpret_cast<WPARAM>(FFont), FALSE);
  Button1 = CreateWindowExW(0, L"BUTTON", L"Close", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 145, 228, 75,
                            25, FHandle, reinterpret_cast<HMENU>(static_cast<intptr_t>(IDOK)), inst, nullptr);
  SendMessageW(Button1, WM_SETFONT, reinterpret_cast<WPARAM>(FFont), FALSE);
  FormCreate();
}

TForm_Info_zib::~TForm_Info_zib() {
  delete EditVersion_zib;
  if (FHandle && IsWindow(FHandle)) {
    SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
    DestroyWindow(FHandle);
  }
  if (Logo) DeleteObject(Logo);
  DeleteObject(FFont);
  DeleteObject(FBoldFont);
}

void TForm_Info_zib::FormCreate() {
  UnicodeString name, version;
  TalgFunc::GetFileInfo(name, version, L"QVK_rOrovozeri.exe");
  SendMessageW(Memo_zib, EM_SETREADONLY, TRUE, 0);
  const wchar_t* history = L"Version 1.0.0.0 => First public version\r\n"
                           L"Version 2.0.0.0 => Complete in English, Include template and parameter check\r\n"
                           L"Version 2.0.0.1 => Include templates\r\n"
                           L"Version 2.0.0.2 => Text reworked\r\n"
                           L"Version 2.0.0.3 => Company logo updated";
  SetWindowTextW(Memo_zib, history);
  EditVersion_zib->SetReadOnly(true);
  EditVersion_zib->SetText(version);
}

void TForm_Info_zib::Button1Click() {
  ShowWindow(FHandle, SW_HIDE);
  FModal = false;
}

void TForm_Info_zib::ShowModal() {
  // Centred over the owner's monitor area, as the owner sits.
  RECT o{}, me{};
  if (FOwner) GetWindowRect(FOwner, &o);
  else SystemParametersInfoW(SPI_GETWORKAREA, 0, &o, 0);
  GetWindowRect(FHandle, &me);
  const int w = me.right - me.left, h = me.bottom - me.top;
  SetWindowPos(FHandle, nullptr, o.left + (o.right - o.left - w) / 2, o.top + (o.bottom - o.top - h) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER);
  FModal = true;
  if (FOwner) EnableWindow(FOwner, FALSE);
  ShowWindow(FHandle, SW_SHOW);
  SetFocus(Button1);
  MSG m;
  while (FModal && IsWindowVisible(FHandle)) {
    const BOOL got = GetMessageW(&m, nullptr, 0, 0);
    if (got <= 0) {
      if (got == 0) PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (!IsDialogMessageW(FHandle, &m)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
  }
  FModal = false;
  if (FOwner) {
    EnableWindow(FOwner, TRUE);
    SetActiveWindow(FOwner);
  }
  ShowWindow(FHandle, SW_HIDE);
}

LRESULT CALLBACK TForm_Info_zib::WndProcStatic(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<TForm_Info_zib*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->FHandle = h;
  }
  auto* self = reinterpret_cast<TForm_Info_zib*>(GetWindowLongPtrW(h, GWLP_USERDATA));
  return self ? self->WndProc(msg, wp, lp) : DefWindowProcW(h, msg, wp, lp);
}

LRESULT TForm_Info_zib::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) Button1Click();
      return 0;
    case WM_CLOSE:
      Button1Click();  // the system menu hides the box; it lives until the program ends
      return 0;
    case WM_DRAWITEM: {
      auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (di->hwndItem == Image1) {
        FillRect(di->hDC, &di->rcItem, GetSysColorBrush(COLOR_BTNFACE));
        if (Logo) {
          HDC mem = CreateCompatibleDC(di->hDC);
          HGDIOBJ old = SelectObject(mem, Logo);
          BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
          AlphaBlend(di->hDC, 0, 0, LogoWidth, LogoHeight, mem, 0, 0, LogoWidth, LogoHeight, bf);
          SelectObject(mem, old);
          DeleteDC(mem);
        }
        return TRUE;
      }
      break;
    }
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lp) == Memo_zib || reinterpret_cast<HWND>(lp) == EditVersion_zib->Handle()) {
        SetBkColor(reinterpret_cast<HDC>(wp), GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
      }
      break;
    case WM_NCDESTROY: {
      HWND h = FHandle;
      FHandle = nullptr;
      return DefWindowProcW(h, msg, wp, lp);
    }
  }
  return DefWindowProcW(FHandle, msg, wp, lp);
}
