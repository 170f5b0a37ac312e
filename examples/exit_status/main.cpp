// A program that ends by itself with an exit status of its own: the number
// given as its first argument, 5 without one. The test command starts it
// through `scripts/run.sh --example exit_status` without a display and checks
// that the command returns that status, as it promises a program's checks.
#include <cstdio>
#include <cwchar>

#include "vcl/WinApi.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR CmdLine, int) {
  const int status = CmdLine && *CmdLine ? int(std::wcstol(CmdLine, nullptr, 10)) : 5;
  std::printf("exit_status: ending with %d\n", status);
  return status;
}
