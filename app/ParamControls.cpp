/*
 * Puts the parameter table and the typed edit fields on top of library controls. SetUpParamGrid
 * configures a grid, and TParamGridTable then drives it through the table interface, checking cell
 * positions and converting types on the way. Events run the other way: the adapter installs
 * handlers on the grid that translate the arguments and call its own events. The adapters hold
 * references and own no control, so the controls must outlive them.
 */
#include "app/ParamControls.h"

#include <algorithm>

#include "editors/VuzEzod.h"
#include "grid/model/GridOptions.h"
#include "grid/model/ZevIror.h"

namespace {

// Packs the shift state into an integer: Shift is 1, Alt 2 and Ctrl 4, so Shift with Ctrl gives 5.
uint32_t ShiftBits(TShiftState Shift) {
  return (Shift.Contains(ssShift) ? 1u : 0u) | (Shift.Contains(ssAlt) ? 2u : 0u) | (Shift.Contains(ssCtrl) ? 4u : 0u);
}

void BoldTahoma(TFont* f) {
  f->SetName(L"Tahoma");
  // A negative height sets the character height in pixels, without the internal leading that a
  // positive cell height includes.
  f->SetHeight(-11);
  f->SetStyle(TFontStyles{fsBold});
}

}  // namespace

void SetUpParamGrid(TZorOdudazEviv* g) {
  g->SetColCount(2);
  // The header and one empty row; the grid needs a row below the fixed one.
  g->SetRowCount(2);
  g->SetFixedCols(0);
  g->SetFixedRows(1);
  g->SetDefaultColWidth(80);
  g->SetFixedRowHeight(22);
  g->SetColWidths(0, 367);
  g->SetColWidths(1, 100);
  g->SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goEditing});
  g->SetScrollBars(ssVertical);
  g->SetScrollBarAlways(saVert);
  g->SetScrollWidth(16);
  g->SetColor(clMedGray);
  g->SetLook(glWYN);
  g->SetActiveCellColor(TColor(0xEACAB6));
  BoldTahoma(g->GetActiveCellFont());
  BoldTahoma(g->GetFixedFont());
  g->SetHoverRowCells(THoverRowCells{hcNormal, hcSelected});
  g->SetCells(0, 0, L"Feature");
  g->SetCells(1, 0, L"Value");
  // Tab belongs to the table, which moves down the value column on it,
  // not to the form's focus order.
  TWndMethod inherited = g->WindowProc;
  // Wraps the previous window procedure, held by value in the closure. It runs first, so the Tab
  // flag is added to its answer instead of being overwritten by it.
  g->WindowProc = [inherited](TMessage& Message) {
    inherited(Message);
    if (Message.Msg == WM_GETDLGCODE) Message.Result |= DLGC_WANTTAB;
  };
}

// ---- the table ------------------------------------------------------------------------------

TParamGridTable::TParamGridTable(TZorOdudazEviv& Grid) : FGrid(Grid) {
  // The handlers look up the adapter's event when they fire, so an event may be assigned or
  // cleared at any time after construction.
  FGrid.OnClick = [this](TObject* s) {
    if (OnClick) OnClick(s);
  };
  FGrid.OnKeyUp = [this](TObject* s, Word& k, TShiftState sh) {
    if (OnKeyUp) OnKeyUp(s, k, ShiftBits(sh));
  };
  FGrid.OnGetEditorType = [this](TObject* s, Integer c, Integer r, TEditorType& e) {
    // Without a handler the grid's own choice of editor stands.
    if (!OnGetEditorType) return;
    // The interface knows two kinds here: any editor other than edComboList goes in as pekNormal,
    // and any answer other than pekComboList comes out as edNormal.
    TParamEditorKind kind = e == edComboList ? pekComboList : pekNormal;
    OnGetEditorType(s, c, r, kind);
    e = kind == pekComboList ? edComboList : edNormal;
  };
  FGrid.OnCellValidate = [this](TObject* s, Integer c, Integer r, UnicodeString& v, bool& ok) {
    if (OnCellValidate) OnCellValidate(s, c, r, v, ok);
  };
}

TParamGridTable::~TParamGridTable() {
  // The handlers captured this adapter, so they must go before it does; the grid may live on.
  FGrid.OnClick = nullptr;
  FGrid.OnKeyUp = nullptr;
  FGrid.OnGetEditorType = nullptr;
  FGrid.OnCellValidate = nullptr;
}

bool TParamGridTable::Inside(int ACol, int ARow) const {
  return ACol >= 0 && ACol < FGrid.GetColCount() && ARow >= 0 && ARow < FGrid.GetRowCount();
}

UnicodeString TParamGridTable::GetCells(int ACol, int ARow) const {
  if (!Inside(ACol, ARow)) return UnicodeString();
  // The grid shows typed text in the cell while the editor is open; until
  // the edit is confirmed and validated the cell's value is the one the
  // edit began with.
  if (FGrid.EditMode && FGrid.FEditing && ACol == FGrid.FOldCol && ARow == FGrid.FOldRow) return FGrid.FOldCellText;
  return FGrid.GetCells(ACol, ARow);
}

void TParamGridTable::SetCells(int ACol, int ARow, const UnicodeString& Value) {
  if (Inside(ACol, ARow)) FGrid.SetCells(ACol, ARow, Value);
}

int TParamGridTable::GetRowCount() const { return FGrid.GetRowCount(); }

void TParamGridTable::SetRowCount(int Value) {
  // The header row always remains, so 0 or a negative count becomes 1.
  Value = std::max(1, Value);
  // The editor may stand on a row that is about to go, so it is put away before any cell is
  // cleared.
  FGrid.HideInplaceEdit();
  const int old = FGrid.GetRowCount();
  // Going from 5 rows to 3 clears rows 3 and 4 while they are still inside the count, so old texts
  // and colours do not come back when the table grows again.
  for (int r = Value; r < old; ++r)
    for (int c = 0; c < FGrid.GetColCount(); ++c) {
      FGrid.SetCells(c, r, UnicodeString());
      FGrid.SetColorsTo(c, r, clNone);
    }
  FGrid.SetRowCount(Value);
  // With a single row there is nothing below to scroll, so the fixed count is left alone; as soon
  // as a second row exists the header is fixed again.
  if (Value > 1 && FGrid.GetFixedRows() != 1) FGrid.SetFixedRows(1);
}

int TParamGridTable::GetRow() const { return FGrid.GetRow(); }

void TParamGridTable::SetRow(int Value) {
  // A fixed row or one past the end is ignored and the current row stays.
  if (Value >= FGrid.GetFixedRows() && Value < FGrid.GetRowCount()) FGrid.SetRow(Value);
}

int TParamGridTable::GetCol() const { return FGrid.GetCol(); }

void TParamGridTable::SetCol(int Value) {
  if (Value >= FGrid.GetFixedCols() && Value < FGrid.GetColCount()) FGrid.SetCol(Value);
}

void TParamGridTable::SetColorsTo(int ACol, int ARow, int32_t AColor) {
  if (Inside(ACol, ARow)) FGrid.SetColorsTo(ACol, ARow, TColor(AColor));
}

bool TParamGridTable::GetEditing() const { return FGrid.GetOptions().Contains(goEditing); }

void TParamGridTable::SetEditing(bool Value) {
  // Changes one option in a copy and writes the whole set back, so the other options keep their
  // values.
  TGridOptions o = FGrid.GetOptions();
  if (Value)
    o.Include(goEditing);
  else
    o.Exclude(goEditing);
  FGrid.SetOptions(o);
}

bool TParamGridTable::GetEnabled() const { return FGrid.GetEnabled(); }
void TParamGridTable::ClearComboString() { FGrid.ClearComboString(); }
void TParamGridTable::AddComboString(const UnicodeString& Item) { FGrid.AddComboString(Item); }
void TParamGridTable::SetInvalidEntryTitle(const UnicodeString& Value) { FGrid.InvalidEntryTitle = Value; }
void TParamGridTable::SetInvalidEntryText(const UnicodeString& Value) { FGrid.InvalidEntryText = Value; }
UnicodeString TParamGridTable::GetInvalidEntryTitle() const { return FGrid.InvalidEntryTitle; }
UnicodeString TParamGridTable::GetInvalidEntryText() const { return FGrid.InvalidEntryText; }

// ---- the typed edit ----------------------------------------------------------------------

void TParamTypedEdit::SetText(const UnicodeString& Value) { FEdit.SetText(Value); }
UnicodeString TParamTypedEdit::GetText() const { return FEdit.GetText(); }
void TParamTypedEdit::SetReadOnly(bool Value) { FEdit.SetReadOnly(Value); }
bool TParamTypedEdit::GetReadOnly() const { return FEdit.GetReadOnly(); }
void TParamTypedEdit::SetLabelCaption(const UnicodeString& Value) { FEdit.SetLabelCaption(Value); }
UnicodeString TParamTypedEdit::GetLabelCaption() const { return FEdit.GetLabelCaption(); }
