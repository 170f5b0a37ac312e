// Layout shared by the edits that carry a button at their right edge (the
// spin edit and the edit with button): least height and button placement.
#pragma once

#include "vcl/Controls.h"

namespace EditLayout {

// h: the text height of Font; s: the smaller of h and the system font's.
void FontHeights(TFont* Font, Integer& h, Integer& s);

// Where the button of an edit W x H goes (edit client coordinates): with the
// 3D look at the right inside the sunken edge, else flush right.
TRect ButtonBounds(Integer W, Integer H, Integer ButtonWidth, bool Ctl3D, bool Bordered);

// Grows the edit's window to MinHeight when it is lower; true when it did
// (its WM_SIZE then lays the button out again).
bool GrowToMinHeight(TWinControl* Edit, Integer MinHeight);

// Sets the edit's formatting rectangle without repainting.
void SetFormatRect(HWND Edit, Integer Left, Integer Top, Integer Right, Integer Bottom);

}  // namespace EditLayout
