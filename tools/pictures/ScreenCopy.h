// What the picture tools share: starting the platform as a program does,
// letting a shown window paint itself, and copying a rectangle of the screen
// into a bitmap file.
#pragma once

#include <commctrl.h>

#include <vector>

#include "vcl/Forms.h"

namespace ScreenCopy {

// COM and the common controls, as the program initialises them.
inline void InitPlatform() {
  OleInitialize(nullptr);
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_BAR_CLASSES |
                                           ICC_STANDARD_CLASSES | ICC_USEREX_CLASSES};
  InitCommonControlsEx(&icc);
}

// Runs the message loop for Ms milliseconds, and through the queue at least
// twice however late this thread gets its turn.
inline void Settle(DWORD Ms) {
  const DWORD start = GetTickCount();
  do {
    Application->ProcessMessages();
    Sleep(20);
  } while (GetTickCount() - start < Ms);
  Application->ProcessMessages();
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

// The pixels of a rectangle of the screen, row by row, as the user sees them.
inline std::vector<uint32_t> ScreenPixels(const TRect& r) {
  std::vector<uint32_t> px(size_t(std::max<LONG>(r.Width(), 0) * std::max<LONG>(r.Height(), 0)));
  if (px.empty()) return px;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), r.Width(), -r.Height(), 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, r.Width(), r.Height(), screen, r.Left, r.Top, SRCCOPY);
  GdiFlush();
  const auto* p = static_cast<const uint32_t*>(bits);
  for (size_t i = 0; i < px.size(); ++i) px[i] = p[i] & 0xFFFFFF;
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return px;
}

// Whether a window's shown scroll bar (SB_VERT or SB_HORZ) looks on the
// screen as it does once the window has drawn its frame again: a bar left
// unpainted shows what was on the screen before (black on a new one).
inline bool ScrollBarPainted(HWND h, int Bar) {
  SCROLLBARINFO info{};
  info.cbSize = sizeof(info);
  if (!GetScrollBarInfo(h, Bar == SB_VERT ? OBJID_VSCROLL : OBJID_HSCROLL, &info)) return false;
  if (info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) return false;
  const TRect r(info.rcScrollBar.left, info.rcScrollBar.top, info.rcScrollBar.right, info.rcScrollBar.bottom);
  Settle(100);
  const std::vector<uint32_t> shown = ScreenPixels(r);
  RedrawWindow(h, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  Settle(100);
  return !shown.empty() && shown == ScreenPixels(r);
}

}  // namespace ScreenCopy
