// Small controls and helpers shared by the windowing tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "common/TestUtil.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"

namespace ControlsTest {

// Runs the application's message loop (dialog keys included) until the queue
// is empty.
inline void Pump() { Application->ProcessMessages(); }

// How long a wait for something that is bound to happen may last before it
// counts as never: a hang cut, far beyond what the slowest loaded machine
// takes, so that no verdict depends on the machine's speed or load.
constexpr DWORD kHangCutMs = 60000;

// Pumps until cond() holds or the hang cut is reached; answers cond().
template <class F>
bool PumpUntil(F cond, DWORD timeoutMs = kHangCutMs) {
  DWORD start = GetTickCount();
  while (!cond()) {
    if (GetTickCount() - start > timeoutMs) return false;
    Pump();
    Sleep(5);
  }
  return true;
}

// Pumps for a while, the queue at least once, whatever happens meanwhile.
inline void PumpFor(DWORD ms) {
  const DWORD start = GetTickCount();
  do {
    Pump();
    Sleep(5);
  } while (GetTickCount() - start < ms);
  Pump();
}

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

// Collects message boxes instead of showing them.
class MessageBoxCapture {
 public:
  struct Box {
    UnicodeString Text, Caption;
    UINT Flags;
  };
  explicit MessageBoxCapture(int answer = IDOK) {
    saved_ = MessageBoxHook;
    MessageBoxHook = [this, answer](HWND, const UnicodeString& t, const UnicodeString& c, UINT f) {
      boxes.push_back({t, c, f});
      return answer;
    };
  }
  ~MessageBoxCapture() { MessageBoxHook = saved_; }
  std::vector<Box> boxes;

 private:
  TMessageBoxFunc saved_;
};

// A plain system EDIT, subclassed the way the standard controls are.
class TTestEdit : public TWinControl {
 public:
  explicit TTestEdit(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 100, 21);
    FTabStop = true;
    FParentColor = false;
  }
  void CreateParams(TCreateParams& Params) override {
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, L"EDIT");
    Params.Style |= ES_AUTOHSCROLL;
  }
};

// A container control (accepts children), like a panel.
class TTestPanel : public TCustomControl {
 public:
  explicit TTestPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    FControlStyle.Include(csAcceptsControls);
    SetBounds(0, 0, 200, 100);
  }
};

// Ends a modal loop that a broken test would leave running forever.
class ModalWatchdog {
 public:
  ModalWatchdog(TCustomForm* form, DWORD ms = 10000) : form_(form) {
    id_ = SetTimer(nullptr, 0, ms, nullptr);
    saved_ = Application->OnMessage;
    Application->OnMessage = [this](MSG& m, bool& handled) {
      if (m.message == WM_TIMER && m.hwnd == nullptr && m.wParam == id_) {
        fired = true;
        form_->SetModalResult(mrAbort);
        handled = true;
      }
    };
  }
  ~ModalWatchdog() {
    KillTimer(nullptr, id_);
    Application->OnMessage = saved_;
  }
  bool fired = false;

 private:
  TCustomForm* form_;
  UINT_PTR id_;
  TMessageEvent saved_;
};

// With the environment variable PT_SCREENSHOT_DIR set, lets the window
// settle for SettleMs and copies it from the screen into the bitmap file
// FileName in that folder; answers whether it did.
inline bool ScreenshotIfAsked(HWND Window, const wchar_t* FileName, DWORD SettleMs = 1000) {
  const char* dir = std::getenv("PT_SCREENSHOT_DIR");
  if (!dir) return false;
  DWORD until = GetTickCount() + SettleMs;
  while (GetTickCount() < until) {
    Pump();
    Sleep(20);
  }
  RECT wr{};
  GetWindowRect(Window, &wr);
  TBitmap bmp;
  bmp.SetPixelFormat(pf24bit);
  bmp.SetSize(wr.right - wr.left, wr.bottom - wr.top);
  HDC screen = GetDC(nullptr);
  BitBlt(bmp.GetCanvas()->GetHandle(), 0, 0, bmp.GetWidth(), bmp.GetHeight(), screen, wr.left, wr.top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  bmp.SaveToFile(Utf8ToWide(dir) + L"\\" + FileName);
  return true;
}

// A control of class T owned by parent and placed on it.
template <class T>
T* Make(TWinControl* parent) {
  T* c = new T(parent);
  c->SetParent(parent);
  return c;
}

// A shown top-level form, freed at the end of the test.
struct ShownForm {
  std::unique_ptr<TForm> form;
  explicit ShownForm(int w = 400, int h = 300) : form(std::make_unique<TForm>(nullptr)) {
    form->SetBorderStyle(bsNone);
    form->SetBounds(10, 10, w, h);
    form->Show();
    Pump();
  }
  TForm* operator->() { return form.get(); }
  TForm* get() { return form.get(); }
};

}  // namespace ControlsTest
