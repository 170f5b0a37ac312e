/*
 * Runs the modal dialogs, trying the matching hook first in each call and returning its answer
 * unchanged, so no window of this code opens while a hook is set. Without a hook, message boxes
 * and file dialogs go to Win32 and text input goes to TalgFunc::MyInputBox. ShowException builds
 * on MessageBox, so an error report passes through the message box hook too.
 */
#include "app/AppDialogs.h"

#include <commdlg.h>

#include <vector>

#include "app/algFunctionen.h"

namespace AppDialogs {

UnicodeString ApplicationTitle = L"ZV_rOrovozeri";
TMessageBoxHook MessageBoxHook;
TFileDialogHook FileDialogHook;
TInputBoxHook InputBoxHook;

int MessageBox(HWND Owner, const UnicodeString& Text, const UnicodeString& Caption, UINT Flags) {
  if (MessageBoxHook) return MessageBoxHook(Owner, Text, Caption, Flags);
  return MessageBoxW(Owner, Text.c_str(), Caption.c_str(), Flags);
}

bool ExecuteFileDialog(HWND Owner, const TFileDialogRequest& Request, UnicodeString& FileName) {
  if (FileDialogHook) return FileDialogHook(Owner, Request, FileName);
  // "a|b|c|d" becomes "a\0b\0c\0d\0\0".
  std::wstring filter = Request.Filter;
  for (auto& ch : filter)
    if (ch == L'|') ch = L'\0';
  // The dialog reads the filter as null-terminated strings up to an empty one, so the last pattern
  // needs a second null behind its own.
  filter.push_back(L'\0');
  filter.push_back(L'\0');
  std::vector<wchar_t> name(32768, L'\0');
  // Copies at most 32767 characters, so the final null of the buffer survives a longer name.
  FileName.copy(name.data(), std::min<size_t>(FileName.size(), name.size() - 1));
  UnicodeString ext = Request.DefaultExt;
  // The dialog expects the extension without its dot: ".txt" is passed as "txt".
  if (!ext.empty() && ext[0] == L'.') ext.erase(0, 1);
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = Owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = name.data();
  ofn.nMaxFile = static_cast<DWORD>(name.size());
  ofn.lpstrInitialDir = Request.InitialDir.empty() ? nullptr : Request.InitialDir.c_str();
  ofn.lpstrDefExt = ext.empty() ? nullptr : ext.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
  const BOOL ok = Request.Save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
  // A cancelled or failed dialog leaves the caller's FileName as it was.
  if (!ok) return false;
  FileName = name.data();
  return true;
}

bool InputBox(HWND Owner, const UnicodeString& Caption, const UnicodeString& Prompt, UnicodeString& Value) {
  if (InputBoxHook) return InputBoxHook(Owner, Caption, Prompt, Value);
  return TalgFunc::MyInputBox(Caption, Prompt, Value, Owner);
}

void ShowException(HWND Owner, const Exception& E) {
  UnicodeString text = E.Message;
  // The comparison is by character code, so letters and digits get a stop ("Error 7" becomes
  // "Error 7."), while a text ending in "." or ")" stays as it is.
  if (!text.empty() && text.back() > L'.' && text.back() != L'!' && text.back() != L'?') text += L'.';
  MessageBox(Owner, text, ApplicationTitle, MB_OK | MB_ICONERROR);
}

}  // namespace AppDialogs
