// System queries, version-resource reading and the description input box.
// The routines keep no state, so they may be used before the module exists.
#pragma once

#include "vcl/Classes.h"
#include "vcl/WinApi.h"

// The utility module: a non-visual component the program creates after its
// windows, owned by the application.
class TalgFunc : public TComponent {
 public:
  explicit TalgFunc(TComponent* AOwner) : TComponent(AOwner) { SetName(L"algFunc"); }

  // True on Windows 7 (platform NT, version 6.1).
  static bool IsWin7();
  // A 32-bit process on 64-bit Windows 7; false on every other system
  // without looking anything up.
  static bool IsWow64();
  // Internal name and file version from the version resource of FileName.
  // True when both are non-empty; the texts stay unchanged when the file has
  // no version information or no translation entry.
  static bool GetFileInfo(UnicodeString& aInternalName, UnicodeString& aFileVersion, const UnicodeString& FileName);
  // Average width of the 52 letters A-Z, a-z in the DC's font, and their height.
  static TPoint GetAveCharSize(HDC Canvas);
  // Modal one-line input box. The edit comes up holding today's date, all
  // selected. True and Value replaced on OK; false and Value kept otherwise.
  static bool MyInputBox(const UnicodeString& ACaption, const UnicodeString& APrompt, UnicodeString& Value);
  // The start-up probe of the Explorer settings key (created when missing):
  // reads three of its values and discards them. False when any step raised.
  static bool ProbeRegistry();
};

extern TalgFunc* algFunc;
