// Clipboard copy, cut and paste.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/GridOptions.h"
#include "grid/model/ZevIror.h"

void TZorOdudazEviv::PasteInCell(Integer ACol, Integer ARow, const UnicodeString& Value) {
  SetCellEx(RemapCol(ACol), ARow, Value);
}

// Hooks around a paste; the grid itself does nothing there.
void TZorOdudazEviv::PasteStart() {}
void TZorOdudazEviv::PasteDone() {}
void TZorOdudazEviv::PasteNotify(TPoint, const TGridRect&, TClipOperation) {}
void TZorOdudazEviv::CorrectSelection() {}
// Formula cell selection; this grid has none.
void TZorOdudazEviv::CellSelect(Integer, Integer) {}
void TZorOdudazEviv::SetCellSelectMode(bool) {}
bool TZorOdudazEviv::DoAllowFmtPaste() { return FNavigation->AllowFmtClipboard; }
