// Opening documents and addresses through the shell. Every shell "open" of
// the library goes through ShellExecuteHook, so tests see what would be
// opened without starting another program.
#pragma once

#include <functional>

#include "vcl/System.h"

using TShellExecuteFunc =
    std::function<HINSTANCE(HWND Wnd, const UnicodeString& Operation, const UnicodeString& File,
                            const UnicodeString& Parameters, const UnicodeString& Directory, Integer ShowCmd)>;
// Replaces the call of ShellExecuteW when set.
extern TShellExecuteFunc ShellExecuteHook;

// ShellExecuteW (or the hook); empty texts are passed as null pointers. The
// result above 32 means the shell accepted the request.
HINSTANCE ShellExecute(HWND Wnd, const UnicodeString& Operation, const UnicodeString& File,
                       const UnicodeString& Parameters = UnicodeString(),
                       const UnicodeString& Directory = UnicodeString(), Integer ShowCmd = SW_SHOWNORMAL);

// True for the addresses the controls open on a click by themselves: those
// starting with http://, https://, ftp:// or mailto: (any case). Anything
// else (local paths, programs, other schemes) may come from imported data and
// is never started by a click.
bool IsOpenableURL(const UnicodeString& Target);

// Opens URL with the verb "open" (shown normally) when IsOpenableURL allows
// it; answers whether the shell accepted it.
bool OpenURL(HWND Wnd, const UnicodeString& URL);
