// The per-cell hooks: each computes the grid's own answer first and then
// lets the application change it through its event; and the dispatchers
// that fire events on behalf of other parts of the grid.
#include "grid/model/CellGraphic.h"
#include "grid/model/GridFilter.h"
#include "grid/model/GridNodes.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "render/GDIPicture.h"
#include "render/ZezOdorText.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

// Settles how a cell looks, how it may be edited and what its column's filter list offers. A value
// travels by reference: a method writes the grid's own choice into it, or keeps the caller's, then
// hands it to the application's event, so with no handler assigned the grid's choice stands. Later
// steps overwrite earlier ones, which makes the order inside a method its priority. Questions
// about combos, buttons and spin editors lead back to the editor-type event. GetFilter and
// GetCellFont answer through objects held by the grid, so their results last until the next call.
void TZorOdudazEviv::GetDefaultProps(Integer ACol, Integer ARow, TFont* AFont, TBrush* ABrush, TColor& AColorTo,
                                     TColor& AMirrorColor, TColor& AMirrorColorTo, TAlignment& HA, TVAlignment& VA,
                                     bool& WW, TCellGradientDirection& GD) {
  GD = GradientVertical;
  // The look without selection and without the disabled-row font.
  const bool useDisabledFont = UseDisabledFont;
  // The flag is a member, so it has to be put back on both ways out. Without the catch block, an
  // exception from the call below would leave the grid drawing with the disabled font switched
  // off.
  UseDisabledFont = false;
  TGridDrawState state;
  // A hidden column has no display column: its cell is read as itself (the
  // display column of the next shown one gave that column's look, which
  // fresh properties of the hidden cell then took, and a look of its own
  // that matched it was dropped as plain).
  const bool hidden = IsHiddenColumn(ACol);
  try {
    // The column and the last flag change together: a shown column goes in by its display number
    // with true, a hidden one by its own number with false.
    GetVisualProperties(hidden ? ACol : DisplColIndex(ACol), ARow, state, false, false, !hidden, ABrush, AColorTo,
                        AMirrorColor, AMirrorColorTo, AFont, HA, VA, WW, GD);
  } catch (...) {
    UseDisabledFont = useDisabledFont;
    throw;
  }
  UseDisabledFont = useDisabledFont;
  const TBackGroundDisplay d = FBackGround->GetDisplay();
  // In these cases the background comes from somewhere other than the plain cell colour, so the
  // brush and its end colour are reported as clNone. The two mirror colours stay as
  // GetVisualProperties returned them.
  if (IsFixed(DisplColIndex(ACol), ARow) || FBands->GetActive() || d == bdGradientHorz || d == bdGradientVert ||
      state.Contains(gdSelected)) {
    ABrush->SetColor(clNone);
    AColorTo = clNone;
  }
}

TAlignment TZorOdudazEviv::GetDefaultAlignment() { return FDefaultAlignment; }

void TZorOdudazEviv::UpdateColSize(Integer ACol, Integer& NewWidth) {
  if (OnUpdateColumnSize) OnUpdateColumnSize(this, ACol, NewWidth);
}

void TZorOdudazEviv::UpdateAutoColSize(Integer ACol, Integer& NewWidth) {
  if (OnUpdateColumnSize) OnUpdateColumnSize(this, ACol, NewWidth);
}

void TZorOdudazEviv::UpdateColHeaders() {}

void TZorOdudazEviv::DoCanEditCell(Integer ACol, Integer ARow, bool& CanEdit) {
  // This event takes the row before the column, while others here take the column first. Both are
  // integers, so a swapped pair would compile unnoticed.
  if (OnCanEditCell) OnCanEditCell(this, ARow, ACol, CanEdit);
}

void TZorOdudazEviv::DoCanSort(Integer ACol, bool& CanSort) {
  if (OnCanSort) OnCanSort(this, ACol, CanSort);
}

void TZorOdudazEviv::DoSearchFooterAction(const UnicodeString& AValue, Integer ACol, Integer ARow,
                                          TSearchAction ASearchAction) {
  if (OnSearchFooterAction) OnSearchFooterAction(this, AValue, ACol, ARow, ASearchAction);
}

void TZorOdudazEviv::DoSearchFooterSearchEnd(bool& ContinueFromStart) {
  if (OnSearchFooterSearchEnd) OnSearchFooterSearchEnd(this, ContinueFromStart);
}

void TZorOdudazEviv::DoButtonClick(Integer ACol, Integer ARow) {
  if (OnButtonClick) OnButtonClick(this, ACol, ARow);
}

void TZorOdudazEviv::DoExpandClick(Integer ACol, Integer ARow, bool Expanded) {
  if (OnExpandClick) OnExpandClick(this, ACol, ARow, Expanded);
  // The row range is tested after the event, because the handler may have added or removed rows. A
  // row outside the grid still fires the event but gets no new height.
  if (ARow >= 0 && ARow < GetRowCountEx()) SetRowHeights(ARow, GetExpandHeight(ACol, ARow, Expanded));
}

void TZorOdudazEviv::DoComboCloseUp(Integer ARow, Integer ACol) {
  if (OnComboCloseUp) OnComboCloseUp(this, ARow, ACol);
}

void TZorOdudazEviv::DoSetCellCursor(Integer ACol, Integer ARow, Integer X, Integer Y) {
  if (!OnGetCellCursor) return;
  TCursor cursor = Screen->GetCursor();
  OnGetCellCursor(this, ACol, ARow, X, Y, cursor);
  // The handler starts from the screen's cursor, and the system cursor is touched only if the
  // outcome differs from the grid's own. The grid's Cursor property keeps its value, so the change
  // is not remembered.
  if (cursor != GetCursor()) ::SetCursor(Screen->GetCursors(cursor));
}

void TZorOdudazEviv::GetCellHint(Integer ACol, Integer ARow, UnicodeString& AHint, WideString& AWideHint) {
  if (OnGridHint) {
    OnGridHint(this, ARow, ACol, AHint);
    FOfficeHint->GetNotes()->SetText(AHint);
  }
  if (OnGridWideHint) {
    OnGridWideHint(this, ARow, ACol, AWideHint);
    // The wide hint runs second and, when not empty, replaces the plain one, encoded so that it
    // fits in the same string. An empty wide hint leaves AHint as it was.
    if (!AWideHint.empty()) AHint = ZezOdor::EncodeWideStr(AWideHint);
  }
  if (OnOfficeHint) OnOfficeHint(this, ACol, ARow, FOfficeHint.get());
}

// Three layers in rising priority: the active-cell look for headings, the properties stored for
// the cell, then the event, which sees the result of both.
void TZorOdudazEviv::GetCellColor(Integer ACol, Integer ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont) {
  if (FActiveCellShow) {
    // The last fixed cell in line with the current cell.
    const Integer d = DisplColIndex(ACol);
    const Integer fc = TStringGrid::GetFixedCols(), fr = TStringGrid::GetFixedRows();
    // With two fixed columns and the current cell in row 5, the heading at display column 1 of row
    // 5 is marked, since 1 + 1 equals 2. With one fixed row, the heading in row 0 above the
    // current column is marked too.
    if ((ARow == GetRowEx() && d + 1 == fc && fc > 0) || (d == GetColEx() && ARow + 1 == fr && fr > 0)) {
      AFont->Assign(FActiveCellFont.get());
      ABrush->SetColor(FActiveCellColor);
    }
  }
  if (TCellProperties* cp = FindCellProperties(ACol, ARow)) {
    static const TCellTypes brushKinds{ctIcon,   ctNone,   ctImageList, ctCheckBox,
                                       ctEmpty, ctImages, ctComment,   ctRadioButton};
    // The stored brush colour is applied just for the listed cell types. The font settings below
    // apply to a cell of whatever type.
    if (brushKinds.Contains(GetCellType(ACol, ARow)) && cp->FBrushColor != clNone) ABrush->SetColor(cp->FBrushColor);
    if (cp->FFontColor != clNone) AFont->SetColor(cp->FFontColor);
    // An empty style counts as not set, just as clNone, a height of 0 and an empty name do. Stored
    // properties can therefore add bold to a cell but cannot take an inherited bold away.
    if (!cp->FFontStyle.Empty()) AFont->SetStyle(cp->FFontStyle);
    if (cp->FFontHeight != 0) AFont->SetHeight(cp->FFontHeight);
    if (!cp->FFontName.empty()) AFont->SetName(cp->FFontName);
  }
  if (OnGetCellColor) OnGetCellColor(this, ARow, ACol, AState, ABrush, AFont);
}

void TZorOdudazEviv::GetCellPrintColor(Integer ACol, Integer ARow, TGridDrawState AState, TBrush* ABrush,
                                       TFont* AFont) {
  if (OnGetCellPrintColor) OnGetCellPrintColor(this, ARow, ACol, AState, ABrush, AFont);
}

void TZorOdudazEviv::GetCellBorder(Integer ACol, Integer ARow, TPen* APen, TCellBorders& Borders) {
  // Column 0 is left out, so the line under a node row starts at column 1. The assignment replaces
  // the borders passed in, and for a row that is both node and summary the block below would win.
  if (FGrouping->HeaderUnderline && ACol > 0 && IsNode(ARow)) {
    Borders = TCellBorders{cbBottom};
    APen->SetColor(FGrouping->HeaderLineColor);
    APen->SetWidth(FGrouping->HeaderLineWidth);
  }
  if (FGrouping->SummaryLine && ACol > 0 && IsSummary(ARow)) {
    Borders = TCellBorders{cbTop};
    APen->SetColor(FGrouping->SummaryLineColor);
    APen->SetWidth(FGrouping->SummaryLineWidth);
  }
  if (OnGetCellBorder) OnGetCellBorder(this, ARow, ACol, APen, Borders);
}

void TZorOdudazEviv::GetCellPrintBorder(Integer ACol, Integer ARow, TPen* APen, TCellBorders& Borders) {
  if (OnGetCellPrintBorder) OnGetCellPrintBorder(this, ARow, ACol, APen, Borders);
}

void TZorOdudazEviv::GetCellAlign(Integer ACol, Integer ARow, TAlignment& HAlign, TVAlignment& VAlign) {
  // This comes before the event, so a handler can still align column 0 differently.
  if (ACol == 0 && FMouseActions->HotmailRowSelect) HAlign = taCenter;
  if (OnGetAlignment) OnGetAlignment(this, ARow, ACol, HAlign, VAlign);
}

void TZorOdudazEviv::GetColFormat(Integer ACol, TSortStyle& AStyle, UnicodeString& aPrefix, UnicodeString& aSuffix) {
  if (OnGetFormat) OnGetFormat(this, ACol, AStyle, aPrefix, aSuffix);
}

void TZorOdudazEviv::GetStaticCellEditor(Integer ACol, Integer ARow, TEditorType& AEditor) {
  if (OnGetEditorType) OnGetEditorType(this, ACol, ARow, AEditor);
}

void TZorOdudazEviv::GetCellEditor(Integer ACol, Integer ARow, TEditorType& AEditor) {
  if (OnGetEditorType) OnGetEditorType(this, ACol, ARow, AEditor);
}

bool TZorOdudazEviv::GetEditorNone(Integer ACol, Integer ARow) {
  if (!OnGetEditorType) return false;
  // The question starts from edNormal and not from DefaultEditor, so a cell counts as having no
  // editor only when the handler itself says edNone.
  TEditorType editor = edNormal;
  OnGetEditorType(this, ACol, ARow, editor);
  return editor == edNone;
}

// The answer can only go from false to true. A cell that is already fixed skips both the count
// tests and the event, so a handler can declare more headings but cannot release one.
void TZorOdudazEviv::GetCellFixed(Integer ACol, Integer ARow, bool& IsFixed) {
  if (!IsFixed) {
    // While the rows are no more than the fixed rows asked for, the
    // platform grid keeps fewer fixed: they are all headings still (with
    // FixedRowAlways too), and a grid without records shows no record.
    const Integer rows = GetRowCountEx(), cols = GetColCountEx();
    // With FFixedRowsMin at 2, two rows in the grid and one fixed row kept by the platform grid, 2
    // <= 2 and 1 < 2 hold, so both rows count as headings. With a third row the first test fails
    // and the platform's own counts decide.
    IsFixed = (rows <= FFixedRowsMin && TStringGrid::GetFixedRows() < FFixedRowsMin) ||
              (FFixedColAlways && ACol < FFixedColsMin && cols == FFixedColsMin) ||
              ARow < TStringGrid::GetFixedRows() || ACol < TStringGrid::GetFixedCols();
  }
  if (!IsFixed && OnIsFixedCell) OnIsFixedCell(this, ARow, ACol, IsFixed);
}

// The flag goes to DoCanEditCell as its CanEdit, so inside the grid true means that the cell may
// be edited, despite the name. The cell asked about is the base cell, which gives the parts of a
// merged cell one answer.
void TZorOdudazEviv::GetCellReadOnly(Integer ACol, Integer ARow, bool& IsReadOnly) {
  const TPoint bc = BaseCell(ACol, ARow);
  // Column numbers include the hidden ones here: with 5 columns showing and 2 hidden, columns 0 to
  // 6 are inside.
  const bool inGrid = bc.X < GetColCountEx() + FNumHidden;
  TCellProperties* cp = FindCellProperties(bc.X, bc.Y);
  // Stored properties are consulted only while the flag is still true. A false from the caller
  // goes straight to the event, which may raise it again.
  if (cp && IsReadOnly) {
    IsReadOnly = !cp->FReadOnly;
    const bool editing =
        GetOptions().Contains(goEditing) || FEditDisable || FMouseActions->RangeSelectAndEdit;
    if (!editing) IsReadOnly = false;
    if (inGrid) DoCanEditCell(bc.X, bc.Y, IsReadOnly);
    return;
  }
  if (inGrid)
    DoCanEditCell(bc.X, bc.Y, IsReadOnly);
  else
    IsReadOnly = true;
}

void TZorOdudazEviv::GetCellPassword(Integer ACol, Integer ARow, bool& IsPassword) {
  if (OnIsPasswordCell) OnIsPasswordCell(this, ARow, ACol, IsPassword);
}

void TZorOdudazEviv::GetCellWordWrap(Integer ACol, Integer ARow, bool& WordWrap) {
  if (OnGetWordWrap) OnGetWordWrap(this, ACol, ARow, WordWrap);
}

namespace {
// Whether the cell's editor kind (asked when the caller does not know it)
// is one of the kinds.
template <class Ask>
bool EditorIsOneOf(TEditorType AEditor, TEditorType DefaultEditor, Ask ask, std::initializer_list<TEditorType> kinds) {
  TEditorType kind = AEditor;
  if (kind == edNone) {
    // edNone from the caller means that the kind is not known. The default editor is then the
    // starting point, so a cell the handler says nothing about counts as having that one. A known
    // kind is compared without firing the event.
    kind = DefaultEditor;
    ask(kind);
  }
  for (TEditorType k : kinds)
    if (k == kind) return true;
  return false;
}
}  // namespace

bool TZorOdudazEviv::HasCombo(Integer ACol, Integer ARow, TEditorType AEditor) {
  // An assigned handler decides alone, starting from false: neither the drop-down visibility
  // setting nor the editor kind is looked at after it.
  if (OnHasComboBox) {
    bool has = false;
    OnHasComboBox(this, ACol, ARow, has);
    return has;
  }
  if (!FControlLook->GetDropDownAlwaysVisible()) return false;
  return EditorIsOneOf(
      AEditor, DefaultEditor, [&](TEditorType& k) { GetCellEditor(ACol, ARow, k); }, {edComboEdit, edComboList});
}

bool TZorOdudazEviv::HasEditBtn(Integer ACol, Integer ARow, TEditorType AEditor) {
  if (OnHasEditBtn) {
    bool has = false;
    OnHasEditBtn(this, ACol, ARow, has);
    return has;
  }
  if (!FControlLook->GetDropDownAlwaysVisible()) return false;
  return EditorIsOneOf(AEditor, DefaultEditor, [&](TEditorType& k) { GetCellEditor(ACol, ARow, k); }, {edEditBtn});
}

bool TZorOdudazEviv::HasSpinEdit(Integer ACol, Integer ARow, TEditorType AEditor) {
  // Fixed cells are refused before the event, so a handler cannot give a heading a spin editor.
  // HasCombo and HasEditBtn have no such test.
  if (ACol < TStringGrid::GetFixedCols() || ARow < TStringGrid::GetFixedRows()) return false;
  if (OnHasSpinEdit) {
    bool has = false;
    OnHasSpinEdit(this, ACol, ARow, has);
    return has;
  }
  if (!FControlLook->GetSpinButtonsAlwaysVisible()) return false;
  return EditorIsOneOf(
      AEditor, DefaultEditor, [&](TEditorType& k) { GetStaticCellEditor(ACol, ARow, k); },
      {edSpinEdit, edFloatSpinEdit, edTimeSpinEdit, edDateSpinEdit});
}

bool TZorOdudazEviv::HasFilterEdit(Integer ACol, Integer ARow) {
  bool has = FFilterEdit->GetEnabled() && ARow == FFilterEdit->GetRow();
  // With one fixed column, 6 columns showing, 2 hidden and 1 fixed at the right, the limit is 6 +
  // 2 - 1 = 7, so columns 1 to 6 get an edit. The event runs only for a cell that passed, so it
  // can withdraw the edit but not add one elsewhere.
  if (has && FFilterEdit->GetColumns() == fdNormal)
    has = TStringGrid::GetFixedCols() <= ACol && ACol < GetColCountEx() + FNumHidden - FFixedRightCols;
  if (has && OnHasFilterEdit) OnHasFilterEdit(this, ACol, has);
  return has;
}

void TZorOdudazEviv::FilterEditUpdate(Integer ACol, const UnicodeString& Condition, TFilterType FilterType) {
  if (OnFilterEditUpdate) OnFilterEditUpdate(this, ACol, Condition, FilterType);
}

void TZorOdudazEviv::GetCheckTrue(Integer ACol, Integer ARow, UnicodeString& Result) {
  // Whatever the caller had in Result is overwritten. The overload returning a string goes through
  // here as well, so it also fires the event.
  Result = CheckTrue;
  if (OnGetCheckTrue) OnGetCheckTrue(this, ACol, ARow, Result);
}

void TZorOdudazEviv::GetCheckFalse(Integer ACol, Integer ARow, UnicodeString& Result) {
  Result = CheckFalse;
  if (OnGetCheckFalse) OnGetCheckFalse(this, ACol, ARow, Result);
}

UnicodeString TZorOdudazEviv::GetCheckTrue(Integer ACol, Integer ARow) {
  UnicodeString s;
  GetCheckTrue(ACol, ARow, s);
  return s;
}

UnicodeString TZorOdudazEviv::GetCheckFalse(Integer ACol, Integer ARow) {
  UnicodeString s;
  GetCheckFalse(ACol, ARow, s);
  return s;
}

namespace {
// A filter-list entry for a cell text: empty text filters for empty cells;
// a text with blanks carries its condition in double quotes after a TAB.
UnicodeString FilterEntry(const UnicodeString& text) {
  if (text.empty()) return UnicodeString(L"\t\"\"");
  // A text without blanks is returned as it is, even with quotes in it. For a "b" the inner quotes
  // are doubled, and the entry becomes a "b", a TAB, then "a ""b""".
  if (text.find(L' ') == UnicodeString::npos) return text;
  UnicodeString quoted;
  for (wchar_t ch : text) {
    quoted += ch;
    if (ch == L'"') quoted += L'"';
  }
  return text + L"\t\"" + quoted + L"\"";
}
}  // namespace

bool TZorOdudazEviv::GetFilter(Integer ACol, bool Disp, bool AllRows) {
  // While updates are blocked the list keeps its earlier content, and true is returned without
  // looking at it.
  if (FBlockFilterUpdate) return true;
  TStringList* list = FFilterList.get();
  list->Clear();
  list->SetCaseSensitive(FFilterDropDown->CaseSensitive);
  list->SetSorted(false);
  if (FFilterDropDownAuto && (ACol >= TStringGrid::GetFixedCols() || FilterDropDownColumns == fdAll)) {
    list->SetSorted(FFilterDropDown->Sorted);
    bool checkColumn = false;
    // Both captions have to be set for a check column to offer them. Otherwise the texts of its
    // cells are listed like those of other columns.
    if (IsDataCheckCol(ACol) && !FFilterDropDown->TextChecked.empty() && !FFilterDropDown->TextUnChecked.empty()) {
      list->Add(FFilterDropDown->TextChecked);
      list->Add(FFilterDropDown->TextUnChecked);
      checkColumn = true;
    } else {
      for (Integer r = TStringGrid::GetFixedRows(); r < GetRowCountEx() - FFixedFooters; ++r) {
        if (IsNode(r)) continue;
        const UnicodeString s = FilterEntry(Trim(GetStrippedCell(ACol, RemapRowInv(r))));
        // A string list drops duplicates by itself only while it is sorted, so this test is what
        // keeps them out when Sorted is off.
        if (list->IndexOf(s) < 0) list->Add(s);
        // With Disp the caller just wants to know whether there is anything to show, so one entry
        // is enough.
        if (Disp) break;
      }
    }
    // Stored rows are added on request, or when the list is neither incremental nor a check list
    // and one of three things holds: filtering is not multi-column, this column has a filter, or
    // rows are hidden.
    const bool withHidden =
        AllRows || (!FilterIncremental && !checkColumn &&
                    (!FilterDropDownMultiCol || FFilter->HasFilter(ACol) || NumHiddenRows() > 0));
    if (withHidden && !(Disp && list->GetCount() > 0)) {
      for (Integer i = 0; i < FGridItems->GetCount(); ++i) {
        auto* item = static_cast<TGridItem*>(FGridItems->GetItem(i));
        TStringList* cells = item->GetItems();
        UnicodeString s = ACol < cells->GetCount() ? Trim(cells->Get(ACol)) : UnicodeString();
        if (OnGetDisplText) OnGetDisplText(this, ACol, item->GetIdx(), s);
        // These two values are already represented by the captions added above.
        if (checkColumn && (s == CheckTrue || s == CheckFalse)) continue;
        list->Add(FilterEntry(s));
        if (Disp) break;
      }
    }
    // Sorting goes off before the inserts, because a sorted string list rejects Insert and the
    // special entry has to stay at the top.
    list->SetSorted(false);
    if (!FilterDropDownClear.empty() && !FilterDropDownCheck) list->Insert(0, FilterDropDownClear);
    if (!FilterDropDownCheckUnCheckAll.empty() && FilterDropDownCheck) list->Insert(0, FilterDropDownCheckUnCheckAll);
  }
  // The handler gets the list even when automatic filling was skipped, so it can supply the
  // entries itself. The return value counts what it leaves.
  if (OnGetColumnFilter) OnGetColumnFilter(this, ACol, list);
  return list->GetCount() > 0;
}

// The result is either the grid's own font or the shared scratch font. The caller must not free
// it, and has to copy what it needs before asking for another cell.
TFont* TZorOdudazEviv::GetCellFont(Integer i, Integer j) {
  TCellProperties* cp = FindCellProperties(i, j);
  if (!cp) return GetFont();
  // One scratch font, unset values copied as they are.
  cf->SetName(cp->FFontName);
  cf->SetHeight(cp->FFontHeight);
  cf->SetStyle(cp->FFontStyle);
  cf->SetColor(cp->FFontColor);
  return cf.get();
}

void TZorOdudazEviv::HandleButtonClick(TObject*) {
  // The sender says nothing about the cell, so the click is reported for the current one.
  if (OnButtonClick) OnButtonClick(this, GetColEx(), GetRowEx());
}
