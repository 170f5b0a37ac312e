// Extra controls and components. For now the timer.
#pragma once

#include "vcl/Controls.h"

// Calls OnTimer every Interval milliseconds while Enabled. It needs the
// thread's message loop to run (Application or any pump).
class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool v);
  Cardinal GetInterval() const { return FInterval; }
  void SetInterval(Cardinal v);
  TNotifyEvent OnTimer;
  // The window that receives the timer's WM_TIMER (id 1); tests post to it.
  HWND GetWindowHandle() const { return FWindowHandle; }

 protected:
  virtual void Timer();

 private:
  static LRESULT CALLBACK TimerWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void UpdateTimer();
  HWND FWindowHandle = nullptr;
  Cardinal FInterval = 1000;
  bool FEnabled = true;
  bool FRunning = false;
};
