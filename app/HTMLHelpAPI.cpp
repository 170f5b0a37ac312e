/*
 * Binds HtmlHelpA at run time: a second load does nothing while the library is held, and unloading
 * clears the entry before freeing the library, so a later load starts afresh.
 */
#include "app/HTMLHelpAPI.h"

namespace HTMLHelpAPI {

HMODULE hHHCtrlLibrary = nullptr;
THtmlHelpA HTMLHelp = nullptr;

void LoadHTMLHelp() {
  if (hHHCtrlLibrary) return;
  hHHCtrlLibrary = LoadLibraryW(L"hhctrl.ocx");
  HTMLHelp = hHHCtrlLibrary ? reinterpret_cast<THtmlHelpA>(GetProcAddress(hHHCtrlLibrary, "HtmlHelpA")) : nullptr;
}

void UnloadHTMLHelp() {
  HTMLHelp = nullptr;
  if (hHHCtrlLibrary) {
    FreeLibrary(hHHCtrlLibrary);
    hHHCtrlLibrary = nullptr;
  }
}

}  // namespace HTMLHelpAPI
