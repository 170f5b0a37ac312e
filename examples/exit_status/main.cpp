// A program that ends by itself with an exit status of its own: the number
// given as its first argument, 5 without one, after waiting the seconds
// given as its second (none without one). The test command starts it
// through `scripts/run.sh --example exit_status` without a display and checks
// that the command returns that status, as it promises a program's checks,
// also for a program that is quiet for a while before it ends. With a file
// name as its third argument it writes FILE.waiting once it has started and
// ends as soon as FILE exists (within those seconds at most): the test
// command runs a second program beside it meanwhile.
#include <cstdio>
#include <cwchar>
#include <string>

#include "vcl/WinApi.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR CmdLine, int) {
  wchar_t* rest = CmdLine;
  const int status = CmdLine && *CmdLine ? int(std::wcstol(CmdLine, &rest, 10)) : 5;
  const long seconds = rest && *rest ? std::wcstol(rest, &rest, 10) : 0;
  while (rest && *rest == L' ') ++rest;
  const std::wstring file = rest ? rest : L"";
  if (file.empty()) {
    if (seconds > 0) Sleep(DWORD(seconds) * 1000);
  } else {
    const std::wstring waiting = file + L".waiting";
    if (HANDLE h = CreateFileW(waiting.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        h != INVALID_HANDLE_VALUE)
      CloseHandle(h);
    for (long tenths = 0; tenths < seconds * 10 && GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES;
         ++tenths)
      Sleep(100);
  }
  std::printf("exit_status: ending with %d\n", status);
  return status;
}
