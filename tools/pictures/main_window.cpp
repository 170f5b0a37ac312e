// Shows the parameter tool's main window with an example template and
// parameter set open, the checksum generated in hexadecimal and a refused
// value under its balloon, and copies the window from the screen into a
// bitmap (the source of docs/screenshot-main.png): main_window [out.bmp]
#include <cstdio>
#include <deque>

#include "app/main_zib_form.h"
#include "grid/model/ZevIror.h"
#include "tools/pictures/ScreenCopy.h"
#include "vcl/Dialogs.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"

namespace {

std::deque<UnicodeString> gFiles;

// The examples are copied beside the programs of the build.
UnicodeString ExampleDir() { return ExtractFilePath(ParamStr(0)) + L"examples\\"; }

void Post(HWND h, UINT msg, WPARAM w, LPARAM l = 0) {
  PostMessageW(h, msg, w, l);
  ScreenCopy::Settle(150);
}

void Menu(TForm_Main_zib& f, TMenuItem* item, const UnicodeString& file) {
  gFiles.push_back(file);
  Post(f.Handle(), WM_COMMAND, MAKEWPARAM(item->GetCommand(), 0));
}

void Key(HWND h, WPARAM vk) {
  const LPARAM scan = LPARAM(MapVirtualKeyW(UINT(vk), MAPVK_VK_TO_VSC)) << 16;
  PostMessageW(h, WM_KEYDOWN, vk, scan | 1);
  Post(h, WM_KEYUP, vk, scan | 1 | (LPARAM(1) << 30) | (LPARAM(1) << 31));
}

// Widens the rectangle at P to take in a visible tooltip window.
BOOL CALLBACK AddTooltip(HWND h, LPARAM p) {
  wchar_t cls[32] = {};
  GetClassNameW(h, cls, 32);
  RECT r{};
  if (IsWindowVisible(h) && _wcsicmp(cls, TOOLTIPS_CLASSW) == 0 && GetWindowRect(h, &r))
    UnionRect(reinterpret_cast<RECT*>(p), reinterpret_cast<RECT*>(p), &r);
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  const UnicodeString out = argc > 1 ? Utf8ToWide(argv[1]) : UnicodeString(L"screenshot-main.bmp");
  OleInitialize(nullptr);
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&icc);
  Application->SetTitle(L"ZV_rOrovozeri");
  FileDialogHook = [](OPENFILENAMEW& ofn, bool) -> BOOL {
    if (gFiles.empty()) return FALSE;
    wcsncpy(ofn.lpstrFile, gFiles.front().c_str(), ofn.nMaxFile - 1);
    gFiles.pop_front();
    return TRUE;
  };
  MessageBoxHook = [](HWND, const UnicodeString&, const UnicodeString&, UINT) { return IDOK; };

  TForm_Main_zib form(nullptr);
  form.SetLeft(20);
  form.SetTop(20);
  form.Show();
  ScreenCopy::Settle(300);
  Menu(form, form.Vorlageoeffnen, ExampleDir() + L"pump-controller.xml");
  Menu(form, form.Parametersatzoeffnen, ExampleDir() + L"pump-controller-set.xml");

  // The checksum in hexadecimal.
  HWND combo = form.ComboBox_Format->Handle();
  SendMessageW(combo, CB_SETCURSEL, 1, 0);
  Post(form.Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE), LPARAM(combo));
  Post(form.Button_berechnen->Handle(), BM_CLICK, 0);

  // A start ramp out of range, typed over the value and refused.
  TZorOdudazEviv* g = form.Tabelle1;
  g->SetFocus();
  const TRect caption = g->TCustomGrid::CellRect(0, 4);
  const LPARAM at = MAKELPARAM(caption.Left + 5, caption.Top + 5);
  PostMessageW(g->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  Post(g->Handle(), WM_LBUTTONUP, 0, at);
  Key(g->Handle(), VK_F2);
  HWND editor = GetFocus();
  SendMessageW(editor, EM_SETSEL, 0, -1);
  for (wchar_t c : std::wstring(L"99999")) PostMessageW(editor, WM_CHAR, c, 1);
  ScreenCopy::Settle(150);
  Key(editor, VK_RETURN);
  ScreenCopy::Settle(800);

  // The window and the balloon beside it, which reaches past its edge.
  RECT wr{};
  GetWindowRect(form.Handle(), &wr);
  EnumThreadWindows(GetCurrentThreadId(), AddTooltip, reinterpret_cast<LPARAM>(&wr));
  ScreenCopy::SaveScreenRect(TRect(wr), out);
  std::printf("%s\n", WideToUtf8(out).c_str());
  return 0;
}
