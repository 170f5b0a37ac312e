// Where the keyboard is while the grid edits, shared by the grid's key
// handling and the program's endings of an edit.
#pragma once

class TZorOdudazEviv;

namespace GridEditFocus {

// Whether the keyboard is with the grid or its open edit (the editor, a
// window of it, or its popup).
bool KeysWithGridOrEdit(TZorOdudazEviv* G);

}  // namespace GridEditFocus
