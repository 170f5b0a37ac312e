// The grid's indexed properties over the cell model: cell text seen through
// hidden rows, moved columns, merged cells and sorting; cell objects; the
// per-cell formatting kept in the cell's properties; row-wide colours; rich
// text; hyperlinks; check boxes. Columns are real, rows real (hidden rows
// counted); nothing reads or writes outside storage.
#include "grid/model/CellChecker.h"
#include "grid/model/CellGraphic.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridNodes.h"
#include "grid/model/GridOptions.h"
#include "grid/model/RichEditLink.h"
#include "grid/model/ZevIror.h"
#include "render/RazHTMLE.h"
#include "render/ZezOdorText.h"
#include "vcl/SysUtils.h"

namespace {
// Links point sizes to the pixel heights that cells store. At 96 pixels per inch, size 10 becomes
// 10 * 96 / 72 = 13.3, rounded to 13 and stored as -13; reading back gives 13 * 72 / 96 = 9.75,
// rounded to 10.
constexpr Integer kPointsPerInch = 72;
}

// ---- cell text -----------------------------------------------------------------------

TStringList* TZorOdudazEviv::HiddenRow(Integer idx) {
  // A null result tells the caller that row idx is not hidden and must be looked up in storage.
  // The setters rely on this to choose between the two places.
  TGridItem* item = HiddenRowItem(idx);
  return item ? item->GetItems() : nullptr;
}

namespace {
// Grows a hidden row's cell list with empty entries up to column i.
void GrowTo(TStringList* list, Integer i) {
  while (list->GetCount() <= i) list->Add(UnicodeString());
}
}  // namespace

// Both indexes are real ones. A negative index gives an empty text rather than an error, and the
// setter ignores it in the same way.
UnicodeString TZorOdudazEviv::GetCellsEx(Integer i, Integer j) {
  if (i < 0 || j < 0) return UnicodeString();
  // Without hidden rows the real row is the storage row.
  if (FGridItems->GetCount() == 0) return GetCellEx(i, j);
  TGridItem* item;
  // One call answers two questions: item is set when row j itself is hidden, and the result counts
  // the hidden rows above it. With two rows hidden above, real row 7 is storage row 5.
  const Integer before = HiddenRowsBefore(j, item);
  if (item) {
    // Read in whichever form the item holds its cells: a read makes no list.
    item->GrowCells(i + 1);
    // The stored text passes through GetDisplText before it is returned, so a hidden row answers
    // with display text. GetGridCellsEx leaves this step out.
    UnicodeString value = item->GetCell(i);
    GetDisplText(i, j, value);
    return value;
  }
  return GetCellEx(i, j - before);
}

// Writes by real row. A hidden row takes the value in its own list and needs no repaint, since it
// is not on screen; any other row is written at its storage index r.
void TZorOdudazEviv::SetCellsEx(Integer i, Integer j, const UnicodeString& Value) {
  if (i < 0 || j < 0) return;
  Integer r = j;
  if (FGridItems->GetCount() > 0) {
    TGridItem* item;
    r = j - HiddenRowsBefore(j, item);
    if (item) {
      TStringList* hidden = item->GetItems();
      // The list may be shorter than the column asked for, and Put needs an existing entry.
      // Writing column 3 into a list of two first adds two empty texts.
      GrowTo(hidden, i);
      hidden->Put(i, Value);
      NoteContentChange();
      return;
    }
  }
  SetCellEx(i, r, Value);
  // Only hidden columns put a column's display cell elsewhere.
  if (FNumHidden > 0) {
    // When the display column differs from the real one, the cell that shows the new text is
    // repainted here explicitly. Row r is the storage row, with the hidden rows already taken off.
    const Integer d = DisplColIndex(i);
    if (d != i) RepaintCell(d, r);
  }
}

// The raw counterpart of GetCellsEx: the same split between hidden and stored rows, but no
// GetDisplText for a hidden row, and GetGridCell instead of GetCellEx for a stored one.
UnicodeString TZorOdudazEviv::GetGridCellsEx(Integer i, Integer j) {
  if (i < 0 || j < 0) return UnicodeString();
  TGridItem* item;
  const Integer before = HiddenRowsBefore(j, item);
  if (item) return item->GetCell(i);
  return GetGridCell(i, j - before);
}

// Pairs with GetGridCellsEx and writes at the level of SetGridCell. The hidden row is tried first,
// because RemapRow is meant for rows that have a place in storage.
void TZorOdudazEviv::SetGridCellsEx(Integer i, Integer j, const UnicodeString& Value) {
  if (i < 0 || j < 0) return;
  if (FGridItems->GetCount() > 0)
    if (TStringList* hidden = HiddenRow(j)) {
      GrowTo(hidden, i);
      hidden->Put(i, Value);
      NoteContentChange();
      return;
    }
  SetGridCell(i, RemapRow(j), Value);
}

// Wide texts share the ordinary cell storage in an encoded form. Reading decodes what GetCellsEx
// returns and writing encodes first, so hidden rows are handled by the same path as plain text.
WideString TZorOdudazEviv::GetWideCellsEx(Integer i, Integer j) { return ZezOdor::DecodeWideStr(GetCellsEx(i, j)); }

void TZorOdudazEviv::SetWideCellsEx(Integer i, Integer j, const WideString& Value) {
  SetCellsEx(i, j, ZezOdor::EncodeWideStr(Value));
}

namespace {
// ColumnPosition answers -1 when it has no position for the column; the index then stands for
// itself, so the original-cell properties still reach a cell.
Integer OriginalColumn(TZorOdudazEviv* g, Integer i) {
  const Integer c = g->ColumnPosition(i);
  return c == -1 ? i : c;
}
}  // namespace

UnicodeString TZorOdudazEviv::GetOriginalCells(Integer i, Integer j) { return GetCellsEx(OriginalColumn(this, i), j); }
void TZorOdudazEviv::SetOriginalCells(Integer i, Integer j, const UnicodeString& Value) {
  SetCellsEx(OriginalColumn(this, i), j, Value);
}
UnicodeString TZorOdudazEviv::GetRealCell(Integer i, Integer j) { return GetCellsEx(RealColIndex(i), j); }
void TZorOdudazEviv::SetRealCell(Integer i, Integer j, const UnicodeString& Value) {
  SetCellsEx(RealColIndex(i), j, Value);
}

// The inverse of SortedRowIndex: it looks for the place at which ARow stands in FSortRowXRef. With
// the entries 2, 0, 1, row 2 gives 0 and row 0 gives 1. An empty list means no sort is recorded,
// and the row is returned as it came.
Integer TZorOdudazEviv::UnSortedRowIndex(Integer ARow) {
  const Integer n = FSortRowXRef->GetCount();
  if (n == 0 || n < ARow) return ARow;
  const Integer pos = FSortRowXRef->IndexOf(ARow);
  // A row equal to the entry count passes the test above. With the entries 2, 0, 1, row 3 is not
  // found and the count, 3, comes back, which is the row itself.
  return pos >= 0 ? pos : n;
}

Integer TZorOdudazEviv::SortedRowIndex(Integer ARow) {
  // A direct lookup: with the entries 2, 0, 1, row 0 gives 2. A row outside the list, including a
  // negative one, is returned unchanged.
  return ARow >= 0 && ARow < FSortRowXRef->GetCount() ? FSortRowXRef->GetInteger(ARow) : ARow;
}

UnicodeString TZorOdudazEviv::GetUnSortedCell(Integer i, Integer j) { return GetCellsEx(i, UnSortedRowIndex(j)); }
void TZorOdudazEviv::SetUnSortedCell(Integer i, Integer j, const UnicodeString& Value) {
  SetCellsEx(i, UnSortedRowIndex(j), Value);
}

// The current cell as an edit reads and writes it: the block as shown, or
// the open edit's own cell (EditedCell).
UnicodeString TZorOdudazEviv::GetCurrentCell() {
  if (FVirtualEdit) return GetCurrentDisplCell();
  // The cell being edited can differ from the current one, so its coordinates come from EditedCell
  // and the text is then read raw with GetGridCell.
  const TPoint b = EditedCell(GetRealCol(), GetRowEx());
  return GetGridCell(b.X, b.Y);
}

// The program's write of the current cell: an open edit there hears of it
// as of any other writer's (the edit's own value goes in through
// TGridEdit::WriteValue).
void TZorOdudazEviv::SetCurrentCell(const UnicodeString& Value) { SetCellEx(GetRealCol(), GetRowEx(), Value); }

UnicodeString TZorOdudazEviv::GetCurrentDisplCell() { return GetCellEx(GetRealCol(), GetRowEx()); }

UnicodeString TZorOdudazEviv::GetEditCell(Integer ACol, Integer ARow) { return GetGridCell(ACol, ARow); }

void TZorOdudazEviv::SetEditCell(const UnicodeString& Value) {
  const Integer rc = GetRealCol(), row = GetRowEx();
  // In a merged block the text belongs to the base cell, so an edit made while another cell of the
  // block is current has to be sent there.
  const TPoint b = BaseCell(rc, row);
  if (b.X == rc && b.Y == row)
    SetEditText(GetColEx(), row, Value);
  else
    SetEditText(DisplColIndex(b.X), b.Y, Value);
}

UnicodeString TZorOdudazEviv::GetEditText(Integer ACol, Integer ARow) {
  // Set before the editor is touched, and still set when this method returns.
  FNoEditChange = true;
  // The column arrives as a display column and is real from here on, which is what
  // GetCellAlignment and EditedCell are given.
  ACol = RemapCol(ACol);
  if (TCustomGrid::GetInplaceEditor()) SetInplaceEditorVAlign(GetCellAlignment(ACol, ARow) == taRightJustify);
  // The text is fetched from the cell the edit really works on, which need not be the cell asked
  // for.
  const TPoint b = EditedCell(ACol, ARow);
  UnicodeString s = TStringGrid::GetEditText(b.X, b.Y);
  // A wide text is shown as it is: its markup is text (and stripped in its
  // stored form it would lose characters).
  if (!EditWithTags && !ZezOdor::IsWideStr(s)) s = RazHTMLE::HTMLStrip(s);
  return s;
}

UnicodeString TZorOdudazEviv::GetStrippedCell(Integer i, Integer j) { return RazHTMLE::HTMLStrip(GetCellsEx(i, j)); }

Integer TZorOdudazEviv::GetLinesInCell(Integer i, Integer j) { return ZezOdor::LinesInText(GetCellsEx(i, j), true); }

// A visible column answers with its current grid width. A hidden one has no display column, so its
// width comes from FAllColWidths, or is 0 when that table does not reach so far.
Integer TZorOdudazEviv::GetAllColWidths(Integer i) {
  if (i < 0) return 0;
  if (IsHiddenColumn(i)) return i < Integer(FAllColWidths.size()) ? FAllColWidths[size_t(i)] : 0;
  return GetColWidths(RemapColInv(i));
}

void TZorOdudazEviv::SetAllColWidths(Integer i, Integer Value) {
  if (i < 0) return;
  // A visible column is resized at once. For a hidden one there is nothing on screen to resize,
  // and the table entry alone takes the value.
  if (!IsHiddenColumn(i)) {
    const Integer d = RemapColInv(i);
    if (d >= 0 && d < GetColCountEx()) SetColWidths(d, Value);
  }
  // The table is updated for visible columns too, so both kinds of column leave their width here.
  // An index past its end is skipped; the table does not grow.
  if (i < Integer(FAllColWidths.size())) FAllColWidths[size_t(i)] = Value;
}

// Real counts: what the grid shows plus what is hidden. They bound loops and checks that work with
// real indexes, such as the column loop in SetRowColors.
Integer TZorOdudazEviv::GetAllColCount() const { return GetColCountEx() + FNumHidden; }
Integer TZorOdudazEviv::GetAllRowCount() const { return GetRowCountEx() + NumHiddenRows(); }

// ---- cell objects -------------------------------------------------------------------------

TObject* TZorOdudazEviv::GetObjectsEx(Integer i, Integer j) {
  if (i < 0 || j < 0) return nullptr;
  if (FGridItems->GetCount() > 0)
    if (TStringList* hidden = HiddenRow(j)) {
      if (i >= hidden->GetCount()) return nullptr;
      TObject* slot = hidden->GetObject(i);
      // A slot holds one pointer, either a caller's object or the cell's properties with that
      // object inside. Callers must get their own object back, so the properties are unwrapped;
      // without properties the slot is the answer.
      if (auto* cp = dynamic_cast<TCellProperties*>(slot)) return cp->FObject;
      return slot;
    }
  return GetObjectEx(i, RemapRow(j));
}

void TZorOdudazEviv::SetObjectsEx(Integer i, Integer j, TObject* AObject) {
  if (i < 0 || j < 0) return;
  if (FGridItems->GetCount() > 0)
    if (TStringList* hidden = HiddenRow(j)) {
      GrowTo(hidden, i);
      auto* cp = dynamic_cast<TCellProperties*>(hidden->GetObject(i));
      // A hidden cell without properties gets them here, even if its slot held a plain object.
      // That object is replaced, since FObject receives the new one just below.
      if (!cp) {
        cp = new TCellProperties(this, i, j);
        // New properties take over the grid's default alignment before they go into the slot.
        cp->FAlignment = GetDefaultAlignment();
        hidden->PutObject(i, cp);
        NoteProperties(i, j);
      }
      cp->FObject = AObject;
      return;
    }
  SetObjectEx(i, RemapRow(j), AObject);
}

// Returns the slot itself for a hidden row, without the unwrapping done in GetObjectsEx, so the
// result can be a TCellProperties. A column beyond the row's list gives null.
TObject* TZorOdudazEviv::GetAllGraphicsObject(Integer i, Integer Rowindex) {
  if (i < 0 || Rowindex < 0) return nullptr;
  if (FGridItems->GetCount() > 0)
    if (TStringList* hidden = HiddenRow(Rowindex)) return i < hidden->GetCount() ? hidden->GetObject(i) : nullptr;
  return GetGridObject(i, RemapRow(Rowindex));
}

// ---- per-cell formatting ----------------------------------------------------------------

template <class F>
void TZorOdudazEviv::FormatCell(Integer i, Integer j, bool Always, F&& Change) {
  if (i < 0 || j < 0) return;
  // GetCellProperties creates the properties when the cell has none, so a setter that goes through
  // here leaves them behind even when it writes a default value. Change must therefore not expect
  // null.
  Change(GetCellProperties(i, RemapRow(j)));
  // During an update the repaint is left out unless the setter asks for it with Always, as the
  // second colour and the gradient direction do.
  if (Always || !IsUpdating()) RepaintCell(DisplColIndex(i), j);
}

// Reads one field through a member pointer and creates nothing: a cell without properties answers
// Default. T is deduced from both Field and Default, so the two types must agree exactly; this is
// why callers write TColor(clNone) and cast nullptr to TControl*.
template <class T>
T TZorOdudazEviv::CellFormat(Integer i, Integer j, T TCellProperties::*Field, T Default) {
  if (i < 0 || j < 0) return Default;
  const TCellProperties* cp = FindCellProperties(i, RemapRow(j));
  return cp ? cp->*Field : Default;
}

// clNone stands for a cell without a colour of its own; SetRowColors takes the same value as the
// order to remove a colour.
TColor TZorOdudazEviv::GetColors(Integer i, Integer j) {
  return CellFormat(i, j, &TCellProperties::FBrushColor, TColor(clNone));
}

void TZorOdudazEviv::SetColors(Integer i, Integer j, TColor Value) {
  FormatCell(i, j, false, [&](TCellProperties* cp) { cp->SetBrushColor(Value); });
}

TColor TZorOdudazEviv::GetColorsTo(Integer i, Integer j) {
  return CellFormat(i, j, &TCellProperties::FBrushColorTo, TColor(clNone));
}

void TZorOdudazEviv::SetColorsTo(Integer i, Integer j, TColor Value) {
  FormatCell(i, j, true, [&](TCellProperties* cp) { cp->SetBrushColorTo(Value); });
}

TCellGradientDirection TZorOdudazEviv::GetGradientDir(Integer i, Integer j) {
  return CellFormat(i, j, &TCellProperties::FGradientDirection, GradientVertical);
}

void TZorOdudazEviv::SetGradientDir(Integer i, Integer j, TCellGradientDirection Value) {
  FormatCell(i, j, true, [&](TCellProperties* cp) { cp->FGradientDirection = Value; });
}

TColor TZorOdudazEviv::GetFontColors(Integer i, Integer j) {
  return CellFormat(i, j, &TCellProperties::FFontColor, TColor(clNone));
}

void TZorOdudazEviv::SetFontColors(Integer i, Integer j, TColor Value) {
  FormatCell(i, j, false, [&](TCellProperties* cp) { cp->FFontColor = Value; });
}

TFontStyles TZorOdudazEviv::GetFontStyles(Integer i, Integer j) {
  return CellFormat(i, j, &TCellProperties::FFontStyle, TFontStyles());
}

void TZorOdudazEviv::SetFontStyles(Integer i, Integer j, TFontStyles Value) {
  FormatCell(i, j, false, [&](TCellProperties* cp) { cp->FFontStyle = Value; });
}

// A cell without properties reports the name of the grid's own font. GetFontSizes falls back on
// the grid's font height in the same way.
UnicodeString TZorOdudazEviv::GetFontNames(Integer i, Integer j) {
  return CellFormat(i, j, &TCellProperties::FFontName, GetFont()->GetName());
}

void TZorOdudazEviv::SetFontNames(Integer i, Integer j, const UnicodeString& Value) {
  FormatCell(i, j, false, [&](TCellProperties* cp) { cp->FFontName = Value; });
}

Integer TZorOdudazEviv::PixelsPerInch() {
  // Without a window the sizes are taken for 96 pixels per inch.
  if (!HandleAllocated()) return 96;
  // The context is borrowed from the window and has to be given back by ReleaseDC on the same
  // handle, before the result is used.
  HDC dc = GetDC(GetHandle());
  const Integer ppi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(GetHandle(), dc);
  return ppi > 0 ? ppi : 96;
}

// Font heights are kept negative, which in Windows means character height without internal
// leading, so the sign is turned before converting. MulDiv rounds to the nearest whole number.
Integer TZorOdudazEviv::GetFontSizes(Integer i, Integer j) {
  const Integer height = CellFormat(i, j, &TCellProperties::FFontHeight, GetFont()->GetHeight());
  return MulDiv(-height, kPointsPerInch, PixelsPerInch());
}

void TZorOdudazEviv::SetFontSizes(Integer i, Integer j, Integer Value) {
  // The conversion is done once, with the resolution of this moment. At 120 pixels per inch, size
  // 10 is stored as -17, from 16.7.
  const Integer height = -MulDiv(Value, PixelsPerInch(), kPointsPerInch);
  FormatCell(i, j, false, [&](TCellProperties* cp) { cp->FFontHeight = height; });
}

TAlignment TZorOdudazEviv::GetAlignments(Integer i, Integer j) {
  return CellFormat(i, j, &TCellProperties::FAlignment, taLeftJustify);
}

void TZorOdudazEviv::SetAlignments(Integer i, Integer j, TAlignment Value) {
  FormatCell(i, j, false, [&](TCellProperties* cp) { cp->SetAlignment(Value); });
}

bool TZorOdudazEviv::GetWordWraps(Integer i, Integer j) {
  // The one getter that creates the properties: it answers their default.
  if (i < 0 || j < 0) return false;
  return GetCellProperties(i, RemapRow(j))->FWordWrap;
}

void TZorOdudazEviv::SetWordWraps(Integer i, Integer j, bool Value) {
  FormatCell(i, j, false, [&](TCellProperties* cp) { cp->SetWordWrap(Value); });
}

bool TZorOdudazEviv::GetReadOnly(Integer i, Integer j) {
  return CellFormat(i, j, &TCellProperties::FReadOnly, false);
}

void TZorOdudazEviv::SetReadOnly(Integer i, Integer j, bool Value) {
  FormatCell(i, j, false, [&](TCellProperties* cp) { cp->FReadOnly = Value; });
}

// Four attributes are copied and the pointer is not kept, so the caller still owns the font. A
// null font changes nothing, and one FormatCell call means at most one repaint for the four.
void TZorOdudazEviv::SetCellFont(Integer i, Integer j, TFont* Value) {
  if (!Value) return;
  FormatCell(i, j, false, [&](TCellProperties* cp) {
    cp->FFontName = Value->GetName();
    cp->FFontHeight = Value->GetHeight();
    cp->FFontStyle = Value->GetStyle();
    cp->FFontColor = Value->GetColor();
  });
}

// ---- row-wide colours -------------------------------------------------------------------

void TZorOdudazEviv::SetRowColors(Integer ARow, TColor AColor, TRowColorPart Part) {
  if (ARow < 0) return;
  // Two row numbers are in use below: r is the storage row, for the properties and merging, and
  // ARow the real row, for the text and the object.
  const Integer r = RemapRow(ARow);
  // Runs over real columns, hidden ones included, so a column shown later already carries the
  // colour. Columns before the fixed count are left alone.
  for (Integer c = TStringGrid::GetFixedCols(); c < GetAllColCount(); ++c) {
    if (AColor != clNone) {
      // Setting a colour may create properties; removing one, further down, merely looks for
      // existing ones. The fields are written directly and the row is repainted once after the
      // loop.
      TCellProperties* cp = GetCellProperties(c, r);
      if (Part == rcBrush) cp->FBrushColor = AColor;
      if (Part == rcBrushTo) cp->FBrushColorTo = AColor;
      if (Part == rcFont) cp->FFontColor = AColor;
      continue;
    }
    // Taking a colour away drops the properties of a cell that needs them
    // for nothing else.
    TCellProperties* cp = FindCellProperties(c, r);
    if (!cp) continue;
    // Text, an object or a part in a merged block keeps the properties alive. Clearing the font
    // colour also keeps them when a background colour is set: an empty cell with a red background
    // loses its font colour and stays red.
    const bool keep = !GetCellEmpty(c, ARow) || GetObjectsEx(c, ARow) || IsStoredMergedCell(c, r) ||
                      (Part == rcFont && cp->FBrushColor != clNone);
    if (!keep) {
      ClearPropCell(c, r);
      continue;
    }
    if (Part == rcBrush) cp->FBrushColor = clNone;
    if (Part == rcBrushTo) cp->FBrushColorTo = clNone;
    if (Part == rcFont) cp->FFontColor = clNone;
  }
  RepaintRow(r);
}

void TZorOdudazEviv::SetRowColor(Integer ARow, TColor AColor) { SetRowColors(ARow, AColor, rcBrush); }
void TZorOdudazEviv::SetRowColorTo(Integer ARow, TColor AColor) { SetRowColors(ARow, AColor, rcBrushTo); }
void TZorOdudazEviv::SetRowFontColor(Integer ARow, TColor AColor) { SetRowColors(ARow, AColor, rcFont); }

// ---- embedded controls ----------------------------------------------------------------------

TControl* TZorOdudazEviv::GetCellControls(Integer i, Integer j) {
  return CellFormat(i, j, &TCellProperties::FControl, static_cast<TControl*>(nullptr));
}

void TZorOdudazEviv::SetCellControls(Integer i, Integer j, TControl* AControl) {
  if (i < 0 || j < 0) return;
  // The control list is keyed by the real row j, the properties by the storage row r. Mixing them
  // up would miss the entry as soon as a row above is hidden.
  const Integer r = RemapRow(j);
  TCellProperties* existing = FindCellProperties(i, r);
  // Tells a replacement from a first control, so that FNumCellControls counts cells with a
  // control: replacing leaves the count as it is, and removing lowers it just when there was one.
  const bool had = existing && existing->FControl;
  const Integer index = FControlList->ControlIndex(i, j);
  if (!AControl) {
    if (had) {
      if (index >= 0) FControlList->RemoveControl(index);
      --FNumCellControls;
      existing->FControl = nullptr;
    }
    return;
  }
  // The old entry goes before the new one is added, so the cell does not end up with two entries
  // in the list.
  if (index >= 0) FControlList->RemoveControl(index);
  if (!had) ++FNumCellControls;
  // The list keeps the real row; the control sits on the row's display cell.
  FControlList->AddControl(i, j, AControl);
  GetCellProperties(i, r)->FControl = AControl;
  // The grid becomes the parent before the bounds are set, because bounds are relative to the
  // parent.
  AControl->SetParent(this);
  const TRect rc = CellRect(DisplColIndex(i), r);
  // One pixel is left free at the right and at the bottom of the cell.
  AControl->SetBounds(rc.Left, rc.Top, rc.Width() - 1, rc.Height() - 1);
}

// ---- rich text ------------------------------------------------------------------------------

void TZorOdudazEviv::CellToRich(Integer Col, Integer Row, TZuvRichEdit* Richeditor) {
  if (Richeditor) Richeditor->LoadCellText(ZezOdor::DecodeWideStr(GetCellEx(Col, Row)));
}

UnicodeString TZorOdudazEviv::RichToString(TZuvRichEdit* Richeditor) {
  // During destruction, or without an editor, no streaming is tried and the result is an empty
  // text.
  if (!Richeditor || GetComponentState().Contains(csDestroying)) return UnicodeString();
  TMemoryStream ms;
  Richeditor->StreamOut(&ms, true);
  AnsiString bytes(size_t(ms.GetSize()), '\0');
  // Streaming leaves the position at the end, so it must go back to the start or the read would
  // get nothing. An empty stream skips the read altogether.
  ms.SetPosition(0);
  if (!bytes.empty()) ms.Read(bytes.data(), Integer(bytes.size()));
  return AnsiToWide(bytes);
}

// A null editor yields an empty text from RichToString, so this call then clears the cell.
void TZorOdudazEviv::RichToCell(Integer Col, Integer Row, TZuvRichEdit* Richeditor) {
  SetCellEx(Col, Row, RichToString(Richeditor));
}

// ---- hyperlinks ------------------------------------------------------------------------------

bool TZorOdudazEviv::HasHyperlink(Integer i, Integer j) { return ZezOdor::IsURL(GetCellsEx(i, j)); }

namespace {
// The position of the first hyperlink prefix (in list order) in the lower-cased
// text, npos when none occurs.
size_t FindLinkStart(const UnicodeString& lower) {
  // List order decides, not the place in the text: when two prefixes occur, the one listed first
  // wins even if the other stands further left. The text is lower-cased, so a prefix must be in
  // lower case to match.
  for (const UnicodeString& id : ZevIror::HyperlinkIdentifiers) {
    const size_t p = lower.find(id);
    if (p != UnicodeString::npos) return p;
  }
  return UnicodeString::npos;
}
}  // namespace

UnicodeString TZorOdudazEviv::GetHyperlink(Integer i, Integer j) {
  UnicodeString url, text;
  GetHyperlinkDetails(i, j, url, text);
  return url;
}

// Both results are cleared first, so a cell without a link leaves them empty instead of keeping
// the caller's old values.
void TZorOdudazEviv::GetHyperlinkDetails(Integer i, Integer j, UnicodeString& URL, UnicodeString& Text) {
  URL.clear();
  Text.clear();
  const UnicodeString cell = GetCellsEx(i, j);
  const UnicodeString lower = LowerCase(cell);
  const size_t p = FindLinkStart(lower);
  if (p == UnicodeString::npos) return;
  URL = lower.substr(p);
  // The address ends at a double quote, failing that at a single quote, failing that at the end of
  // the text. The double quote is taken even if a single quote comes earlier.
  size_t cut = URL.find(L'"');
  const bool atDoubleQuote = cut != UnicodeString::npos;
  if (!atDoubleQuote) cut = URL.find(L'\'');
  if (cut != UnicodeString::npos) URL.resize(cut);
  // Anchor text is looked for just when a double quote ended the address; in other cases Text
  // stays empty.
  if (!atDoubleQuote) return;
  // The anchor text of a mini-HTML link: after the tag's ">", before the next "<".
  UnicodeString rest = cell.substr(p + cut);
  // The rest begins at the closing quote, so further attributes of the tag are passed over up to
  // its end. If the closing mark or the next tag is absent, Text stays empty.
  const size_t gt = rest.find(L'>');
  if (gt == UnicodeString::npos) return;
  rest = rest.substr(gt + 1);
  const size_t lt = rest.find(L'<');
  if (lt != UnicodeString::npos) Text = rest.substr(0, lt);
}

// ---- check boxes ---------------------------------------------------------------------------

void TZorOdudazEviv::AddCheckBox(Integer ACol, Integer ARow, TCheckBoxState State) {
  // The limits are the real counts, hidden columns and rows included. Outside them an exception is
  // raised before a graphic is made.
  if (ACol < 0 || ARow < 0 || ACol >= GetColCountEx() + FNumHidden || ARow >= GetRowCountEx() + NumHiddenRows())
    throw Exception(L"Invalid cell");
  // Indexed by VAlignment, so the order of the entries must follow that enumeration.
  static const TCellVAlign kVAlign[] = {vaTop, vaCenter, vaBottom};
  CreateCellGraphic(ACol, ARow)->SetCheckBox(State, true, haBeforeText, kVAlign[VAlignment]);
}

void TZorOdudazEviv::AddTriStateCheckBoxColumn(Integer ACol, TCheckBoxState State) {
  // With CheckAllCheck on, the loop starts at row 0 and the fixed rows get a box too; otherwise it
  // starts just below them.
  const Integer from = FMouseActions->CheckAllCheck ? 0 : TStringGrid::GetFixedRows();
  for (Integer r = from; r < GetRowCountEx(); ++r) AddCheckBox(ACol, r, State);
}

namespace {
// The state a graphic gives, by its kind; false when it is no check cell.
bool StateOfGraphic(TZorOdudazEviv* g, TBaseCellGraphic* cg, Integer ACol, Integer ARow,
                    const UnicodeString& text, bool plainCheckCounts, TCheckBoxState& state) {
  if (!cg) return false;
  switch (cg->FCellType) {
    case ctCheckBox:
      if (!plainCheckCounts) return false;
      state = g->BoolToCheckBoxState(cg->FCellBoolean);
      return true;
    case ctDataCheckBox:
    case ctVirtCheckBox:
      // The cell's text carries the state here: text equal to GetCheckTrue is checked and any
      // other text is unchecked, so these kinds do not give a third state.
      state = text == g->GetCheckTrue(ACol, ARow) ? cbChecked : cbUnchecked;
      return true;
    case ctTriStateCheckBox:
      state = cg->FCellCheckBoxState;
      return true;
    case ctRowCheckBox:
      // A row check box counts in column 0; elsewhere the cell is reported as no check cell. When
      // the result is false, state is left untouched.
      if (ACol != 0) return false;
      state = g->BoolToCheckBoxState(plainCheckCounts ? g->GetRowSelect(ARow) : cg->FCellBoolean);
      return true;
    default:
      return false;
  }
}
}  // namespace

bool TZorOdudazEviv::GetCheckBoxState(Integer ACol, Integer ARow, TCheckBoxState& State) {
  if (ACol < 0 || ARow < 0) return false;
  // Without hidden rows the real and the displayed row are the same number, so the graphic and the
  // text can be read directly.
  if (NumHiddenRows() == 0)
    return StateOfGraphic(this, GetCellGraphic(ACol, ARow), ACol, ARow, GetCellEx(ACol, ARow), true, State);
  // ARow is a real row from here on, as for the Boolean form: the row check
  // box of column 0 is the record's selection, any other box the record's
  // own graphic (none: no box, whatever the row of that number shows).
  if (ACol == 0 && FMouseActions->HotmailRowSelect) {
    State = BoolToCheckBoxState(GetRowSelect(ARow));
    return true;
  }
  return StateOfGraphic(this, RealRowGraphic(ACol, ARow), ACol, ARow, GetCellsEx(ACol, ARow), true, State);
}

// ---- small setters and getters -----------------------------------------------------------------

void TZorOdudazEviv::SetCellChecker(TZorOdudazEvivCheck* Value) {
  // The old checker is released from notification before the pointer changes. The new one learns
  // its grid and, by FreeNotification, announces its own destruction to it. Null just detaches.
  if (FCellChecker) RemoveFreeNotification(FCellChecker);
  FCellChecker = Value;
  if (FCellChecker) {
    FCellChecker->SetGrid(this);
    FreeNotification(FCellChecker);
  }
}

void TZorOdudazEviv::SetFormatType(TFormatType Value) {
  // An unchanged value returns early and spares a repaint of the whole grid.
  if (FFormatType == Value) return;
  FFormatType = Value;
  Invalidate();
}

void TZorOdudazEviv::SetCursorEx(TCursor Value) {
  // Both are written, so FOldCursor does not lag behind a cursor set through this property.
  SetCursor(Value);
  FOldCursor = Value;
}

namespace {
void StoreRGB(TZorOdudazEviv* g, TColor& field, TColor Value) {
  // A system colour is turned into its RGB value at once, so the stored colour does not follow a
  // later change of the system colours.
  field = ColorToRGB(Value);
  g->Invalidate();
}
}  // namespace

void TZorOdudazEviv::SetWYNGradFrom(TColor Value) { StoreRGB(this, FWYNGradFrom, Value); }
void TZorOdudazEviv::SetWYNGradTo(TColor Value) { StoreRGB(this, FWYNGradTo, Value); }
void TZorOdudazEviv::SetWYNGradMirrorFrom(TColor Value) { StoreRGB(this, FWYNGradMirrorFrom, Value); }
void TZorOdudazEviv::SetWYNGradMirrorTo(TColor Value) { StoreRGB(this, FWYNGradMirrorTo, Value); }

void TZorOdudazEviv::CellTextChange(Integer ACol, Integer ARow) {
  // Other cells have no scroll range to keep up to date, and their text is not measured.
  if (!HasAutoRangeScrollBar(ACol, ARow)) return;
  const TPoint size = GetCellTextSize(ACol, ARow, true, false);
  TScrollProp prop;
  // The row height is the page and the text height the range: text 60 pixels high in a row of 20
  // gives a range of 60 with a page of 20.
  prop.PageSize = GetRowHeights(ARow);
  prop.Range = size.Y;
  SetScrollProp(ACol, ARow, prop);
}
