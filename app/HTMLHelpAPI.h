// Run-time binding of the HTML Help library.
#pragma once

#include "vcl/WinApi.h"

namespace HTMLHelpAPI {
using THtmlHelpA = HWND(WINAPI*)(HWND hwndCaller, LPCSTR pszFile, UINT uCommand, DWORD_PTR dwData);

extern HMODULE hHHCtrlLibrary;
extern THtmlHelpA HTMLHelp;  // "HtmlHelpA" of hhctrl.ocx, nullptr when not loaded

// Loads "hhctrl.ocx" and looks up its "HtmlHelpA" export.
void LoadHTMLHelp();
// Forgets the entry and frees the library when it was loaded.
void UnloadHTMLHelp();
}  // namespace HTMLHelpAPI
