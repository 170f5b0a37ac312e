// Runs of the example that end by themselves: the smoke check that CI runs,
// and the picture of the window for the documentation.
#pragma once

#include "vcl/System.h"

class TCustomersForm;

namespace SelfCheck {

// Opens the sample, sorts by header clicks, filters by typing, edits with
// undo, copies and pastes with the clipboard keys, saves and exports, each
// as a user does it (input posted through the message loop), and checks what
// the grid shows and what the files hold. Prints one line per check; returns
// the number of failed checks.
int Smoke(TCustomersForm& Form, const UnicodeString& Sample);

// Shows the sample sorted and filtered and copies the window from the screen
// into a bitmap file.
int Picture(TCustomersForm& Form, const UnicodeString& Sample, const UnicodeString& OutFile);

}  // namespace SelfCheck
