// Extra controls and components.
#include "vcl/ExtCtrls.h"

#include "vcl/Forms.h"

namespace {
const wchar_t kTimerClass[] = L"PtTimerWindow";
}

// Finds the TTimer through the window's user data and fires it. Exceptions must not travel through
// the system's dispatch code, so they go to the application, and one thrown by that handler is
// dropped.
LRESULT CALLBACK TTimer::TimerWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER) {
    auto* t = reinterpret_cast<TTimer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (t) {
      try {
        t->Timer();
      } catch (...) {
        try {
          Application->HandleException(t);
        } catch (...) {
        }
      }
      return 0;
    }
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  static bool registered = false;
  if (!registered) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = TimerWndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kTimerClass;
    RegisterClassW(&wc);
    registered = true;
  }
  // A message-only window: it receives WM_TIMER and nothing else.
  FWindowHandle = CreateWindowExW(0, kTimerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
  if (!FWindowHandle) throw EOutOfResources(L"Nicht genügend Timer verfügbar");
  // Until this is stored, messages go to DefWindowProcW. UpdateTimer follows because it needs the
  // window; with the default fields the timer starts at once.
  SetWindowLongPtrW(FWindowHandle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  UpdateTimer();
}

TTimer::~TTimer() {
  FEnabled = false;
  if (FWindowHandle) {
    if (FRunning) KillTimer(FWindowHandle, 1);
    // Detaches the object first, so no message during DestroyWindow can reach it.
    SetWindowLongPtrW(FWindowHandle, GWLP_USERDATA, 0);
    DestroyWindow(FWindowHandle);
  }
}

void TTimer::SetEnabled(bool v) {
  if (FEnabled == v) return;
  FEnabled = v;
  UpdateTimer();
}

void TTimer::SetInterval(Cardinal v) {
  if (FInterval == v) return;
  FInterval = v;
  UpdateTimer();
}

// Stops and restarts the timer, so a new interval counts from zero. Interval 0 means stopped, and
// FRunning is set only after SetTimer succeeded.
void TTimer::UpdateTimer() {
  if (FRunning) {
    KillTimer(FWindowHandle, 1);
    FRunning = false;
  }
  if (FInterval != 0 && FEnabled) {
    if (!SetTimer(FWindowHandle, 1, FInterval, nullptr)) throw EOutOfResources(L"Nicht genügend Timer verfügbar");
    FRunning = true;
  }
}

void TTimer::Timer() {
  if (OnTimer) OnTimer(this);
}
