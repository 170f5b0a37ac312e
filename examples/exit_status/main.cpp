// A program that ends by itself with an exit status of its own: the number
// given as its first argument, 5 without one, after waiting the seconds
// given as its second (none without one). The test command starts it
// through `scripts/run.sh --example exit_status` without a display and checks
// that the command returns that status, as it promises a program's checks,
// also for a program that is quiet for a while before it ends.
#include <cstdio>
#include <cwchar>

#include "vcl/WinApi.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR CmdLine, int) {
  wchar_t* rest = CmdLine;
  const int status = CmdLine && *CmdLine ? int(std::wcstol(CmdLine, &rest, 10)) : 5;
  const long seconds = rest && *rest ? std::wcstol(rest, nullptr, 10) : 0;
  if (seconds > 0) Sleep(DWORD(seconds) * 1000);
  std::printf("exit_status: ending with %d\n", status);
  return status;
}
