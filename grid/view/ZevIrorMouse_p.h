// Helpers shared by the grid's mouse handling (press, hover, drags).
#pragma once

#include "grid/model/ZevIror.h"

namespace GridMouse {

// The modifier set of a left press: one modifier at most, the later of Ctrl,
// Shift and Alt winning (Ctrl with Shift is Shift).
TShiftState PressModifiers(Integer Keys);
// The cumulative modifier set of a right press.
TShiftState RightPressModifiers(Integer Keys);
// The floating footer shows the grid's last row as a fixed row.
bool FixedLastRowShown(TZorOdudazEviv* G);
// The cell standing as base of the block display cell (x, y) lies in, as
// shown: display column and row (the cell itself outside a block). The
// grid's BaseCell reads and answers storage columns, which differ from the
// shown ones while a column is hidden.
TPoint DisplayBase(TZorOdudazEviv* G, Integer x, Integer y);
// Hit-tests the rich text of display cell (x, y) at client point (X, Y): the
// link under it (Anchor, AnchorHint, its number in Link) and, for a CONTROL
// tag, its id, type, value and rectangle. False when the text is not rich.
struct THit {
  UnicodeString Anchor, AnchorHint, CtrlID, CtrlValue, CtrlType;
  TRect CtrlRect;
  Integer Link = -1;
};
bool HitTestRichText(TZorOdudazEviv* G, Integer x, Integer y, Integer X, Integer Y, THit& Hit);
// The selection-resizer handle of the current selection (empty when the
// resizer is off).
TRect ResizerRect(TZorOdudazEviv* G, Integer X, Integer Y);
// The right edge of fixed column i (running widths plus one pixel per column).
Integer FixedColEdge(TZorOdudazEviv* G, Integer i);
Integer FixedRowEdge(TZorOdudazEviv* G, Integer i);

}  // namespace GridMouse

namespace GridMouse {

// Hides a popup window (the move arrows, the header drag button), which
// shows without a parent control.
void HidePopup(TWinControl* W);
void HideArrows(TZorOdudazEviv* G);

// The drag steps of a mouse move, in the order the move runs them.
// The editing switch and touch scrolling; true when the move ends there.
bool TouchScrollMove(TZorOdudazEviv* G, TShiftState Shift, Integer X, Integer Y);
// Fixed-area sizing, header drag selection, the resizer and the OLE drag
// start; true when a row-header drag scrolled up on this move.
bool DragSteps(TZorOdudazEviv* G, TShiftState Shift, Integer X, Integer Y);
// The feedback of a column or row moved by its header.
void MoveFeedback(TZorOdudazEviv* G, Integer X, Integer Y);
// After the platform's move handling: sizing events and hints, the kept
// scroll position and the selection report.
void SizingFeedback(TZorOdudazEviv* G, Integer X, Integer Y, const TGridRect& SelBefore);

}  // namespace GridMouse
