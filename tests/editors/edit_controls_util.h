// Shared helpers of the edit-control tests: a shown form, input posted
// through the message loop, a pinned clock and counted beeps.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "common/PinnedSettings.h"
#include "common/TestUtil.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/SysUtils.h"

namespace EditTest {

// Runs the application's message loop until the queue is empty.
inline void Pump() { Application->ProcessMessages(); }

// A shown top-level form, freed at the end of the test.
struct ShownForm {
  std::unique_ptr<TForm> form;
  explicit ShownForm(int w = 400, int h = 300) : form(std::make_unique<TForm>(nullptr)) {
    form->SetBorderStyle(bsNone);
    form->SetBounds(10, 10, w, h);
    form->Show();
    SetForegroundWindow(form->Handle());
    Pump();
  }
  TForm* operator->() { return form.get(); }
  TForm* get() { return form.get(); }
};

// A control of class T owned by and placed on parent.
template <class T>
T* Make(TWinControl* parent, int left = 10, int top = 10) {
  T* c = new T(parent);
  c->SetParent(parent);
  c->SetLeft(left);
  c->SetTop(top);
  return c;
}

inline LPARAM KeyData(UINT vk, bool up) {
  UINT scan = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
  LPARAM l = 1 | (LPARAM(scan & 0xFF) << 16);
  if (vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT ||
      vk == VK_HOME || vk == VK_END || vk == VK_DELETE || vk == VK_INSERT)
    l |= LPARAM(1) << 24;  // extended key
  if (up) l |= (LPARAM(1) << 30) | (LPARAM(1) << 31);
  return l;
}

// A key pressed and released on the window that has the focus (or on h),
// as the keyboard delivers it: the loop translates it into characters.
inline void PostKey(HWND h, UINT vk) {
  PostMessageW(h, WM_KEYDOWN, vk, KeyData(vk, false));
  PostMessageW(h, WM_KEYUP, vk, KeyData(vk, true));
  Pump();
}

// Characters typed into h, one after the other as a person types them.
inline void PostChars(HWND h, const std::wstring& text) {
  for (wchar_t ch : text) {
    PostMessageW(h, WM_CHAR, WPARAM(ch), 1);
    Pump();
  }
}

inline LPARAM Pt(int x, int y) { return MAKELPARAM(x, y); }

// The mouse moved to a client point of h: the pointer goes there (so that
// the system's hover tracking agrees) and the move is posted.
inline void PostMouseMove(HWND h, int x, int y, WPARAM keys = 0) {
  POINT p{x, y};
  ClientToScreen(h, &p);
  SetCursorPos(p.x, p.y);
  PostMessageW(h, WM_MOUSEMOVE, keys, Pt(x, y));
}

// A left click at a client point of h.
inline void PostClick(HWND h, int x, int y) {
  PostMouseMove(h, x, y);
  PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, Pt(x, y));
  PostMessageW(h, WM_LBUTTONUP, 0, Pt(x, y));
  Pump();
}

// A left click at a client point of h, delivered to the window that lies
// there (h or one of its children), as the mouse delivers it.
inline void PostClickAt(HWND h, int x, int y) {
  POINT p{x, y};
  HWND target = ChildWindowFromPointEx(h, p, CWP_SKIPINVISIBLE);
  if (!target) target = h;
  MapWindowPoints(h, target, &p, 1);
  PostClick(target, p.x, p.y);
}

// One notch of the wheel over h (positive: away from the user).
inline void PostWheel(HWND h, int notches) {
  RECT r{};
  GetWindowRect(h, &r);
  PostMessageW(h, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA * notches), MAKELPARAM(r.left + 2, r.top + 2));
  Pump();
}

// The clock the controls read through TickCount(), moved by the test.
class PinnedClock {
 public:
  PinnedClock() { TickCountHook = [this] { return now; }; }
  ~PinnedClock() { TickCountHook = nullptr; }
  void Advance(DWORD ms) { now += ms; }
  DWORD now = 1000000;
};

// Counts the refusal beeps instead of sounding them.
class BeepCounter {
 public:
  BeepCounter() { BeepHook = [this] { ++count; }; }
  ~BeepCounter() { BeepHook = nullptr; }
  int count = 0;
};

// Pins the key state the controls read (Shift, Ctrl, Alt) for one scope.
class KeyStateScope {
 public:
  explicit KeyStateScope(std::vector<int> down) {
    saved_ = GetKeyStateFunc;
    GetKeyStateFunc = [down](int vk) -> SHORT {
      for (int d : down)
        if (d == vk) return SHORT(0x8000);
      return 0;
    };
  }
  ~KeyStateScope() { GetKeyStateFunc = saved_; }

 private:
  std::function<SHORT(int)> saved_;
};

// A pixel of a window's client area, or of the whole window with its frame,
// as the screen shows it.
inline COLORREF ClientPixel(HWND h, int x, int y) {
  HDC dc = GetDC(h);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(h, dc);
  return c;
}
inline COLORREF WindowPixel(HWND h, int x, int y) {
  HDC dc = GetWindowDC(h);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(h, dc);
  return c;
}
inline COLORREF Rgb(TColor c) { return COLORREF(ColorToRGB(c)); }

// Paints a control, frame included, before returning.
inline void RepaintNow(TWinControl* c) {
  RedrawWindow(c->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
}

// A control painted into a white bitmap of its size.
inline std::unique_ptr<TBitmap> Snapshot(TWinControl* c) {
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetPixelFormat(pf24bit);
  bmp->SetSize(c->GetWidth(), c->GetHeight());
  bmp->GetCanvas()->GetBrush()->SetColor(clWhite);
  bmp->GetCanvas()->FillRect(TRect(0, 0, c->GetWidth(), c->GetHeight()));
  c->PaintTo(bmp->GetCanvas()->GetHandle(), 0, 0);
  return bmp;
}

// Pins the asynchronous state of the left mouse button.
class MouseButtonScope {
 public:
  explicit MouseButtonScope(bool down) {
    saved_ = GetAsyncKeyStateFunc;
    GetAsyncKeyStateFunc = [down](int vk) -> SHORT { return down && vk == VK_LBUTTON ? SHORT(0x8000) : 0; };
  }
  ~MouseButtonScope() { GetAsyncKeyStateFunc = saved_; }

 private:
  std::function<SHORT(int)> saved_;
};

}  // namespace EditTest
