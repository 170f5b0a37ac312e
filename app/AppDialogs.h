// The tool's modal interaction: message boxes, the file dialogs and the
// description input box. Each goes through a replaceable hook, so tests
// answer them without a person while the program shows the real dialogs.
#pragma once

#include <functional>

#include "vcl/System.h"
#include "vcl/WinApi.h"

namespace AppDialogs {

// The application title, the caption of plain messages and error reports.
extern UnicodeString ApplicationTitle;

struct TFileDialogRequest {
  bool Save = false;
  UnicodeString Filter;      // "description|pattern|..." pairs
  UnicodeString DefaultExt;  // with or without the leading "."
  UnicodeString InitialDir;
};

using TMessageBoxHook = std::function<int(HWND Owner, const UnicodeString& Text, const UnicodeString& Caption, UINT Flags)>;
using TFileDialogHook = std::function<bool(HWND Owner, const TFileDialogRequest& Request, UnicodeString& FileName)>;
using TInputBoxHook =
    std::function<bool(HWND Owner, const UnicodeString& Caption, const UnicodeString& Prompt, UnicodeString& Value)>;

// Empty hooks mean the real dialogs.
extern TMessageBoxHook MessageBoxHook;
extern TFileDialogHook FileDialogHook;
extern TInputBoxHook InputBoxHook;

int MessageBox(HWND Owner, const UnicodeString& Text, const UnicodeString& Caption, UINT Flags);
bool ExecuteFileDialog(HWND Owner, const TFileDialogRequest& Request, UnicodeString& FileName);
bool InputBox(HWND Owner, const UnicodeString& Caption, const UnicodeString& Prompt, UnicodeString& Value);

// The default report of an unhandled exception: the application title as
// caption, an error icon, the message ended by a full stop when it has no
// closing punctuation.
void ShowException(HWND Owner, const Exception& E);

}  // namespace AppDialogs
