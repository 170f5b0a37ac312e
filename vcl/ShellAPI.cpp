/*
 * Sends every shell start through one function, so that a hook that is set takes the place of
 * ShellExecuteW, and lets OpenURL pass on only addresses with an accepted scheme.
 */
#include "vcl/ShellAPI.h"

#include "vcl/SysUtils.h"

TShellExecuteFunc ShellExecuteHook;

HINSTANCE ShellExecute(HWND Wnd, const UnicodeString& Operation, const UnicodeString& File,
                       const UnicodeString& Parameters, const UnicodeString& Directory, Integer ShowCmd) {
  if (ShellExecuteHook) return ShellExecuteHook(Wnd, Operation, File, Parameters, Directory, ShowCmd);
  auto orNull = [](const UnicodeString& s) { return s.empty() ? nullptr : s.c_str(); };
  return ShellExecuteW(Wnd, orNull(Operation), orNull(File), orNull(Parameters), orNull(Directory), ShowCmd);
}

bool IsOpenableURL(const UnicodeString& Target) {
  const UnicodeString t = LowerCase(Target);
  for (const wchar_t* scheme : {L"http://", L"https://", L"ftp://", L"mailto:"})
    if (t.rfind(scheme, 0) == 0) return true;
  return false;
}

bool OpenURL(HWND Wnd, const UnicodeString& URL) {
  if (!IsOpenableURL(URL)) return false;
  return reinterpret_cast<INT_PTR>(ShellExecute(Wnd, L"open", URL, UnicodeString(), UnicodeString(), SW_SHOWNORMAL)) > 32;
}
