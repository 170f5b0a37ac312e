// Keyboard and mouse input as it arrives from the devices: posted to the
// window's queue and run through the application's message loop, so the
// application's own key handling (dialog keys, Tab, Enter, Esc) sees it.
#pragma once

#include <string>

#include "vcl/Forms.h"

namespace PostedInput {

// Runs the application's message loop until the queue is empty.
inline void Pump() { Application->ProcessMessages(); }

// A key pressed and released on h; the loop translates it into its character.
inline void Key(HWND h, WPARAM vk) {
  const LPARAM scan = LPARAM(MapVirtualKeyW(UINT(vk), MAPVK_VK_TO_VSC)) << 16;
  PostMessageW(h, WM_KEYDOWN, vk, scan | 1);
  PostMessageW(h, WM_KEYUP, vk, scan | 1 | (LPARAM(1) << 30) | (LPARAM(1) << 31));
  Pump();
}

// Characters typed into h.
inline void Type(HWND h, const std::wstring& text) {
  for (wchar_t c : text) PostMessageW(h, WM_CHAR, c, 1);
  Pump();
}

// A left click at client point (x, y) of h.
inline void Click(HWND h, int x, int y) {
  const LPARAM p = MAKELPARAM(x, y);
  PostMessageW(h, WM_MOUSEMOVE, 0, p);
  PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, p);
  PostMessageW(h, WM_LBUTTONUP, 0, p);
  Pump();
}

}  // namespace PostedInput
