// Small helpers shared by the test executables.
#pragma once

#include <string>

#include "vcl/System.h"

namespace TestUtil {
// A fresh, empty folder under the system temp folder, unique per call.
UnicodeString TempDir();
// Writes bytes to a file (creates or truncates).
void WriteFile(const UnicodeString& path, const std::string& bytes);
// Reads a whole file; empty when it does not exist.
std::string ReadFile(const UnicodeString& path);
// Pumps the thread's message queue until it is empty.
void PumpMessages();
// The GDI objects the process holds: GetGuiResources where the system
// answers it, else the live entries of the handle table (Wine answers a
// handle's type for the handle's index alone).
int LiveGdiObjects();
// Marks a window, so that a test can tell it from windows made later: the
// handle of a destroyed window may be given to a new one.
void MarkWindow(HWND Window);
// Whether the handle names the window marked, not another one or none.
bool IsMarkedWindow(HWND Handle);
}  // namespace TestUtil

