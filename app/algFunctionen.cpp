#include "app/algFunctionen.h"

#include <cstring>
#include <vector>

#include "app/AppRtl.h"
#include "vcl/Dialogs.h"
#include "vcl/Registry.h"

TalgFunc* algFunc = nullptr;

bool TalgFunc::IsWin7() {
  OSVERSIONINFOW vi{};
  vi.dwOSVersionInfoSize = sizeof(vi);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!GetVersionExW(&vi)) return false;
#pragma GCC diagnostic pop
  return vi.dwPlatformId == VER_PLATFORM_WIN32_NT && vi.dwMajorVersion == 6 && vi.dwMinorVersion == 1;
}

bool TalgFunc::IsWow64() {
  if (!IsWin7()) return false;
  using TIsWow64Process = BOOL(WINAPI*)(HANDLE, PBOOL);
  HMODULE k = GetModuleHandleW(L"kernel32");
  auto fn = k ? reinterpret_cast<TIsWow64Process>(GetProcAddress(k, "IsWow64Process")) : nullptr;
  if (!fn) return false;
  BOOL wow = FALSE;
  if (!fn(GetCurrentProcess(), &wow)) return false;
  return wow != FALSE;
}

bool TalgFunc::GetFileInfo(UnicodeString& aInternalName, UnicodeString& aFileVersion, const UnicodeString& FileName) {
  DWORD dummy = 0;
  const DWORD size = GetFileVersionInfoSizeW(FileName.c_str(), &dummy);
  if (size == 0) return false;
  std::vector<BYTE> buf(size);
  if (!GetFileVersionInfoW(FileName.c_str(), 0, size, buf.data())) return false;
  void* p = nullptr;
  UINT len = 0;
  if (!VerQueryValueW(buf.data(), L"\\VarFileInfo\\Translation", &p, &len) || len < 4) return false;
  DWORD tr = 0;
  std::memcpy(&tr, p, 4);
  // Language identifier first, then the code page.
  const uint32_t swapped = (tr << 16) | (tr >> 16);
  const UnicodeString lang = AppRtl::IntToHex(swapped, 8);
  auto query = [&](const wchar_t* name) {
    const UnicodeString path = L"\\StringFileInfo\\" + lang + L"\\" + name;
    void* v = nullptr;
    UINT n = 0;
    if (!VerQueryValueW(buf.data(), path.c_str(), &v, &n) || !v || n == 0) return UnicodeString();
    UnicodeString s(static_cast<const wchar_t*>(v));
    size_t b = 0, e = s.size();
    while (b < e && s[b] <= L' ') ++b;
    while (e > b && s[e - 1] <= L' ') --e;
    return s.substr(b, e - b);
  };
  aInternalName = query(L"InternalName");
  aFileVersion = query(L"FileVersion");
  return !aInternalName.empty() && !aFileVersion.empty();
}

TPoint TalgFunc::GetAveCharSize(HDC Canvas) {
  wchar_t letters[52];
  for (int i = 0; i < 26; ++i) {
    letters[i] = static_cast<wchar_t>(L'A' + i);
    letters[26 + i] = static_cast<wchar_t>(L'a' + i);
  }
  SIZE sz{};
  GetTextExtentPoint32W(Canvas, letters, 52, &sz);
  return TPoint{sz.cx / 52, sz.cy};
}

namespace {

struct TInputBoxData {
  const UnicodeString* Caption;
  const UnicodeString* Prompt;
  UnicodeString* Value;
  HFONT Font;
};

enum { kIdPrompt = 100, kIdEdit = 101 };

LRESULT CALLBACK InputBoxProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto* d = reinterpret_cast<TInputBoxData*>(GetWindowLongPtrW(h, GWLP_USERDATA));
  switch (msg) {
    case WM_CREATE: {
      d = static_cast<TInputBoxData*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
      SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(d));
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
        if (LOWORD(wp) == IDOK && d) {
          HWND e = GetDlgItem(h, kIdEdit);
          const int n = GetWindowTextLengthW(e);
          UnicodeString s(static_cast<size_t>(n) + 1, L'\0');
          GetWindowTextW(e, s.data(), n + 1);
          s.resize(n);
          *d->Value = s;
        }
        SetWindowLongPtrW(h, GWLP_USERDATA, 0);
        SetPropW(h, L"PT_Result", reinterpret_cast<HANDLE>(static_cast<intptr_t>(LOWORD(wp))));
        return 0;
      }
      break;
    case WM_CLOSE:
      SetPropW(h, L"PT_Result", reinterpret_cast<HANDLE>(static_cast<intptr_t>(IDCANCEL)));
      return 0;
  }
  return DefWindowProcW(h, msg, wp, lp);
}

}  // namespace

bool TalgFunc::MyInputBox(const UnicodeString& ACaption, const UnicodeString& APrompt, UnicodeString& Value,
                          HWND Owner) {
  // The input box's test seam answers in place of a person; it sees the edit
  // as the box fills it, holding today's date.
  if (InputQueryHook) {
    UnicodeString text = AppRtl::TodayShortDate();
    if (!InputQueryHook(ACaption, APrompt, text)) return false;
    Value = text;
    return true;
  }
  static const wchar_t* kClass = L"TPTInputBox";
  HINSTANCE inst = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  if (!GetClassInfoExW(inst, kClass, &wc)) {
    wc = WNDCLASSEXW{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = InputBoxProc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClass;
    RegisterClassExW(&wc);
  }
  // Tahoma 8 pt, the application's font.
  HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  const TPoint c = GetAveCharSize(dc);
  UnicodeString prompt = APrompt;
  SIZE ps{};
  GetTextExtentPoint32W(dc, prompt.c_str(), static_cast<int>(prompt.size()), &ps);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  auto X = [&](int v) { return MulDiv(v, c.X, 4); };
  auto Y = [&](int v) { return MulDiv(v, c.Y, 8); };

  UnicodeString result = Value;
  TInputBoxData data{&ACaption, &APrompt, &result, font};
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  const DWORD exStyle = WS_EX_DLGMODALFRAME;
  RECT r{0, 0, X(180), Y(63)};
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
  const int w = r.right - r.left, hgt = r.bottom - r.top;
  RECT area{};
  if (Owner) GetWindowRect(Owner, &area);
  else SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  HWND h = CreateWindowExW(exStyle, kClass, ACaption.c_str(), style, area.left + (area.right - area.left - w) / 2,
                           area.top + (area.bottom - area.top - hgt) / 2, w, hgt, Owner, nullptr, inst, &data);
  if (!h) {
    DeleteObject(font);
    return false;
  }
  auto child = [&](const wchar_t* cls, const wchar_t* text, DWORD st, int x, int y, int cw, int ch, int id,
                   DWORD ex = 0) {
    HWND k = CreateWindowExW(ex, cls, text, WS_CHILD | WS_VISIBLE | st, x, y, cw, ch, h,
                             reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), inst, nullptr);
    SendMessageW(k, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return k;
  };
  child(L"STATIC", prompt.c_str(), SS_LEFT, X(8), Y(8), ps.cx, ps.cy, kIdPrompt);
  HWND edit = child(L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, X(8), Y(19), X(164), ps.cy + 8, kIdEdit,
                    WS_EX_CLIENTEDGE);
  SendMessageW(edit, EM_LIMITTEXT, 255, 0);
  SetWindowTextW(edit, Value.c_str());
  SetWindowTextW(edit, AppRtl::TodayShortDate().c_str());
  SendMessageW(edit, EM_SETSEL, 0, -1);
  child(L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, X(38), Y(41), X(50), Y(14), IDOK);
  child(L"BUTTON", L"Cancel", WS_TABSTOP | BS_PUSHBUTTON, X(92), Y(41), X(50), Y(14), IDCANCEL);

  if (Owner) EnableWindow(Owner, FALSE);
  ShowWindow(h, SW_SHOW);
  SetFocus(edit);
  MSG m;
  intptr_t res = 0;
  while (!(res = reinterpret_cast<intptr_t>(GetPropW(h, L"PT_Result")))) {
    const BOOL got = GetMessageW(&m, nullptr, 0, 0);
    if (got <= 0) {
      if (got == 0) PostQuitMessage(static_cast<int>(m.wParam));
      res = IDCANCEL;
      break;
    }
    if (!IsDialogMessageW(h, &m)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
  }
  if (Owner) EnableWindow(Owner, TRUE);
  RemovePropW(h, L"PT_Result");
  DestroyWindow(h);
  DeleteObject(font);
  if (res != IDOK) return false;
  Value = result;
  return true;
}

bool TalgFunc::ProbeRegistry() {
  try {
    TRegistry regist(KEY_READ);
    regist.SetRootKey(HKEY_CURRENT_USER);
    regist.OpenKey(L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced", true);
    // Read as a health check of the registry; nothing uses the values.
    regist.ReadString(L"DisplayName");
    regist.ReadString(L"DisplayVersion");
    if (regist.ValueExists(L"EnableBalloonTips")) regist.ReadInteger(L"EnableBalloonTips");
    return true;
  } catch (const Exception&) {
    return false;
  }
}
