// Where the keyboard is while the grid edits, shared by the grid's key
// handling and the program's endings of an edit.
#pragma once

#include <windows.h>

class TZorOdudazEviv;

namespace GridEditFocus {

// Whether window H is the grid's or its open edit's (the editor, a window
// of it, or its popup).
bool GridOrEditWindow(TZorOdudazEviv* G, HWND H);

// Whether the keyboard is with the grid or its open edit.
bool KeysWithGridOrEdit(TZorOdudazEviv* G);

}  // namespace GridEditFocus
