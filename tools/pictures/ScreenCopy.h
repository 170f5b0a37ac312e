// What the picture tools share: starting the platform as a program does,
// letting a shown window paint itself, and copying a rectangle of the screen
// into a bitmap file.
#pragma once

#include <commctrl.h>

#include "vcl/Forms.h"

namespace ScreenCopy {

// COM and the common controls, as the program initialises them.
inline void InitPlatform() {
  OleInitialize(nullptr);
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_BAR_CLASSES |
                                           ICC_STANDARD_CLASSES | ICC_USEREX_CLASSES};
  InitCommonControlsEx(&icc);
}

// Runs the message loop for Ms milliseconds.
inline void Settle(DWORD Ms) {
  const DWORD until = GetTickCount() + Ms;
  while (GetTickCount() < until) {
    Application->ProcessMessages();
    Sleep(20);
  }
}

// Copies a rectangle of the screen into a bitmap file.
inline void SaveScreenRect(const TRect& r, const UnicodeString& path) {
  TBitmap bmp;
  bmp.SetPixelFormat(pf24bit);
  bmp.SetSize(r.Width(), r.Height());
  HDC screen = GetDC(nullptr);
  BitBlt(bmp.GetCanvas()->GetHandle(), 0, 0, r.Width(), r.Height(), screen, r.Left, r.Top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  bmp.SaveToFile(path);
}

}  // namespace ScreenCopy
