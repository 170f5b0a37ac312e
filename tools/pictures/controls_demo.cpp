// Shows the form with every standard control and copies it from the screen
// into a bitmap (the source of docs/controls-demo.png): controls_demo [out.bmp]
// Without a window manager the form has no frame in the copy.
#include <cstdio>

#include "tools/pictures/DemoForm.h"
#include "tools/pictures/ScreenCopy.h"

using ScreenCopy::SaveScreenRect;

int main(int argc, char** argv) {
  const UnicodeString out = argc > 1 ? Utf8ToWide(argv[1]) : UnicodeString(L"controls-demo.bmp");
  ScreenCopy::InitPlatform();
  DemoForm::TDemoForm form(nullptr);
  form.SetLeft(10);
  form.SetTop(10);
  form.Show();
  // Let every control paint itself.
  ScreenCopy::Settle(1500);
  RECT wr{};
  GetWindowRect(form.Handle(), &wr);
  SaveScreenRect(TRect(wr), out);
  std::printf("%s\n", WideToUtf8(out).c_str());
  return 0;
}
