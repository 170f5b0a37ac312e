// The grid drop-down: construction, the embedded grid in the popup, its
// events offered again on the drop-down, sizing to whole rows and to the
// columns, choosing and closing, sorting, the selection keys and styles.
#include "dropdowns/ZuvCustomGridDropDown.h"

#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "vcl/ImgList.h"
#include "vcl/Math.h"
#include "vcl/SysUtils.h"

using namespace ZuvCustomGridDropDown;

// The header font is made in the initialiser list because SetComponentStyle takes its presence as
// the sign that this part exists. Items, columns and settings objects follow before the popup form
// and the property setters below, which may reach them.
TCustomZevIrorDropDown::TCustomZevIrorDropDown(TComponent* AOwner)
    : TZuvCustomDropDown(AOwner), FHeaderFont(std::make_unique<TFont>()) {
  // True for a control newly placed in the designer, false while its owner is loading or being
  // read. The three starting columns below are for the new control; a loaded one brings its own.
  FDesignTime = IsDesigning() && !(AOwner && (AOwner->GetComponentState().Contains(csLoading) ||
                                              AOwner->GetComponentState().Contains(csReading)));
  FItems.reset(CreateItems());
  FColumns = std::make_unique<TDropDownColumns>(this);
  FLookupItems = std::make_unique<TStringList>();
  FSearchFooter = std::make_unique<TSearchFooter>(this, false);
  FBands = std::make_unique<TBands>();
  FNavigation = std::make_unique<TNavigation>();
  FNavigation->HomeEndKey = heFirstLastRow;
  FMouseActions = std::make_unique<TMouseActions>();
  // The base applied its default styles before this part existed.
  ApplyListStyle(GetComponentStyle());
  if (!IsDesigning()) CreateDropDownForm();
  SetDropDownColor(clWhite);
  SetDropDownHeight(200);
  SetSelectionColorStyle(scOffice2007);
  if (FDesignTime)
    for (Integer i = 0; i < 3; ++i) FColumns->Add();
}

TCustomZevIrorDropDown::~TCustomZevIrorDropDown() {
  DestroyingWindowed();
  // The grid is owned by this component and is freed after this body has run. Its selection
  // handlers and its link back are cut first, so that it cannot call into a part that is already
  // gone.
  if (FZuvColGrid) {
    FZuvColGrid->OnSelectCell = nullptr;
    FZuvColGrid->OnSelect = nullptr;
    FZuvColGrid->SetZivEduzAzod(nullptr);
  }
}

// Drops pointers to components that are being freed. The image list is cleared in the grid as
// well, since the grid holds its own pointer to it.
void TCustomZevIrorDropDown::Notification(TComponent* AComponent, TOperation Operation) {
  TZuvCustomDropDown::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FZuvColGrid) FZuvColGrid = nullptr;
  if (AComponent == FGridImages) {
    FGridImages = nullptr;
    if (FZuvColGrid) FZuvColGrid->GridImages = nullptr;
  }
}

// The grid gets the list at once if it exists; BeforeDropDown hands it over again at each opening.
void TCustomZevIrorDropDown::SetGridImages(TCustomImageList* Value) {
  ZivEduzAzod::SetReference(this, FGridImages, Value);
  if (FZuvColGrid) FZuvColGrid->GridImages = Value;
}

void TCustomZevIrorDropDown::SetStyle(TDropDownStyle Value) {
  FStyle = Value;
  // Typing in the edit is allowed with dsDropDown and with no other style.
  SetEditorEnabled(Value == dsDropDown);
}

void TCustomZevIrorDropDown::Loaded() {
  TZuvCustomDropDown::Loaded();
  // The lookup list is built after the inherited step, when the stored properties have been read.
  UpdateLookupList();
}

// Must be paired with EndBlockFocus, or the popup stays blocked. The form is tested in both
// because there may be none.
void TCustomZevIrorDropDown::StartBlockFocus(TObject*) {
  if (FDropDownForm) FDropDownForm->SetBlockActivate(true);
}

void TCustomZevIrorDropDown::EndBlockFocus(TObject*) {
  if (FDropDownForm) FDropDownForm->SetBlockActivate(false);
}

// ---- Items and rows ------------------------------------------------------------------------

Integer TCustomZevIrorDropDown::GetItemCount() {
  // With items the count comes from the list, not the grid, so the blank row FillGrid keeps for an
  // empty list is not counted.
  if (FUseItems) return FItems->GetCount();
  return FZuvColGrid ? FZuvColGrid->GetRowCount() - FZuvColGrid->GetFixedRows() : 0;
}

void TCustomZevIrorDropDown::SetItemIndex(Integer Value) {
  UnicodeString text;
  if (FUseItems) {
    // An index past the end is ignored and leaves both selection and text alone. A negative one is
    // accepted: the text stays empty and so clears the edit.
    if (Value >= FItems->GetCount()) return;
    FItemIndex = Value;
    if (Value >= 0) text = FItems->GetItems(Value)->Column(FLookupColumn);
  } else {
    // Without a grid there is no cell to read, so the index is remembered and the edit is left as
    // it is.
    if (!FZuvColGrid) {
      FItemIndex = Value;
      return;
    }
    if (Value == FItemIndex || Value >= FZuvColGrid->GetRowCount()) return;
    FItemIndex = Value;
    // The index counts data rows, so the fixed rows are added to find the cell: with one header
    // row, index 2 reads row 3.
    if (Value >= 0 && FLookupColumn >= 0)
      text = ShownCell(FLookupColumn, FZuvColGrid->GetFixedRows() + Value);
  }
  // The same text is not written again, so a completed tail stays selected.
  if (text != GetTextEx()) SetTextEx(text);
}

namespace {
Integer ObjectIndex(TZorOdudazEviv* Grid, Integer ARow) {
  // The item's index is kept as a number in the object slot of column 0. It travels with the row,
  // so a sorted row still leads to its item.
  return Integer(reinterpret_cast<intptr_t>(Grid->GetObjects(0, Grid->RemapRowInv(ARow))));
}
}  // namespace

// Turns a grid row into an item index. Without items this is plain arithmetic: row 3 below one
// fixed row is index 2. With items the number stored in the row decides. A row outside the grid is
// returned unchanged.
Integer TCustomZevIrorDropDown::GetItemIndexFromRow(Integer ARow) {
  if (!FZuvColGrid || ARow < 0 || ARow >= FZuvColGrid->GetRowCount()) return ARow;
  if (!FUseItems) return ARow - FZuvColGrid->GetFixedRows();
  return ObjectIndex(FZuvColGrid, ARow);
}

// The reverse of GetItemIndexFromRow. When no row is found, for example because narrowing hides
// the item, the result is FItemIndex, which need not be a valid row. Callers therefore clamp the
// result or check its range.
Integer TCustomZevIrorDropDown::GetRowFromItemIndex(Integer AItemIndex) {
  if (!FZuvColGrid || AItemIndex < 0) return FItemIndex;
  if (!FUseItems) {
    const Integer r = AItemIndex + FZuvColGrid->GetFixedRows();
    return r < FZuvColGrid->GetRowCount() ? r : FItemIndex;
  }
  // Sorting can put an item on another row, so the rows are searched one by one.
  for (Integer r = FZuvColGrid->GetFixedRows(); r < FZuvColGrid->GetRowCount(); ++r)
    if (ObjectIndex(FZuvColGrid, r) == AItemIndex) return r;
  return FItemIndex;
}

// Moves the grid's row without choosing it: FGridSync makes OnColGridSelectCell ignore the move
// and gets its former value back when the scope ends. Fixed rows and rows outside the grid are
// ignored.
void TCustomZevIrorDropDown::SetGridRow(Integer Row) {
  if (!FZuvColGrid || Row < FZuvColGrid->GetFixedRows() || Row >= FZuvColGrid->GetRowCount()) return;
  auto sync = SetForScope(FGridSync, true);
  FZuvColGrid->SetRow(Row);
}

// ---- Selection keys ------------------------------------------------------------------------

void TCustomZevIrorDropDown::StepSelection(Integer Delta) {
  const Integer count = GetItemCount();
  if (count <= 0) return;
  TZuvColGrid* g = FZuvColGrid;
  // The grid shows the items (sorted or not) when it has one row per item:
  // the selection then walks the rows as they are shown.
  const bool shown = g && g->GetRowCount() - g->GetFixedRows() == count;
  if (!shown) {
    // Without matching rows the step walks the item indexes. Of 5 items, index 3 plus 10 is
    // clamped to 4; with nothing selected, index 0 is taken whatever Delta says.
    const Integer from = FItemIndex < 0 ? 0 : FItemIndex;
    const Integer to = FItemIndex < 0 ? 0 : std::clamp(from + Delta, 0, count - 1);
    if (FItemIndex >= 0 && to == FItemIndex) return;
    SetItemIndex(to);
    return;
  }
  // With one header row and 5 items the rows run from 1 to 5. Nothing selected means row 1, again
  // without regard to Delta.
  const Integer first = g->GetFixedRows(), last = g->GetRowCount() - 1;
  Integer row = first;
  if (FItemIndex >= 0) {
    const Integer cur = std::clamp(GetRowFromItemIndex(FItemIndex), first, last);
    row = std::clamp(cur + Delta, first, last);
    // At either end the step changes nothing. The item is compared too, because the current row
    // may come from the fallback of GetRowFromItemIndex and belong to another item.
    if (row == cur && GetItemIndexFromRow(row) == FItemIndex) return;
  }
  SetItemIndex(GetItemIndexFromRow(row));
  SetGridRow(row);
  // Remembered so that a close by Enter takes the row the keys have reached.
  FSelRow = row;
}

void TCustomZevIrorDropDown::SelectFirst() {
  if (GetItemCount() <= 0) return;
  // The field is cleared directly, leaving the text alone, so that StepSelection takes the first
  // row as shown. In a sorted grid that may be another item than index 0.
  FItemIndex = -1;
  StepSelection(0);
}

void TCustomZevIrorDropDown::SelectLast() {
  const Integer count = GetItemCount();
  if (count <= 0) return;
  // With nothing selected StepSelection ignores its distance, so a first call selects the top row.
  // A step of count then reaches the end from there, as it is clamped.
  if (FItemIndex < 0) StepSelection(0);
  StepSelection(count);
}

// A page is a fixed step of 10, whatever the popup's height. With nothing selected, these four
// take the first row.
void TCustomZevIrorDropDown::SelectNext() { StepSelection(FItemIndex < 0 ? 0 : 1); }
void TCustomZevIrorDropDown::SelectPrevious() { StepSelection(FItemIndex < 0 ? 0 : -1); }
void TCustomZevIrorDropDown::SelectNextPage() { StepSelection(FItemIndex < 0 ? 0 : 10); }
void TCustomZevIrorDropDown::SelectPrevPage() { StepSelection(FItemIndex < 0 ? 0 : -10); }

void TCustomZevIrorDropDown::HandleMouseWheelDown() {
  TZuvCustomDropDown::HandleMouseWheelDown();
  SelectNext();
}

void TCustomZevIrorDropDown::HandleMouseWheelUp() {
  TZuvCustomDropDown::HandleMouseWheelUp();
  SelectPrevious();
}

// ---- The grid in the popup -------------------------------------------------------------------

void TCustomZevIrorDropDown::CreateDropDownForm() {
  TZuvCustomDropDown::CreateDropDownForm();
  if (!FDropDownForm) return;
  // The grid is made once and kept if the form is created again; the settings below are then
  // applied anew.
  if (!FZuvColGrid) {
    // The drop-down owns the grid while the form is its parent for display.
    FZuvColGrid = new TZuvColGrid(this);
    FZuvColGrid->SetParent(FDropDownForm);
  }
  FZuvColGrid->SetZivEduzAzod(this);
  FZuvColGrid->SetBounds(0, 0, FZuvColGrid->GetWidth(), 180);
  FZuvColGrid->SetColor(GetDropDownColor());
  FZuvColGrid->SetDoubleBuffered(true);
  FZuvColGrid->GetNavigation()->HomeEndKey = heFirstLastRow;
  FZuvColGrid->GetMouseActions()->NoAutoRangeScroll = true;
  SetControl(FZuvColGrid);
}

void TCustomZevIrorDropDown::SetCenterControl() {
  // The popup shows the grid: if Control points elsewhere, it is set back before the inherited
  // step places it.
  if (FZuvColGrid && FControl != FZuvColGrid) SetControl(FZuvColGrid);
  TZuvCustomDropDown::SetCenterControl();
}

void TCustomZevIrorDropDown::FillGrid() {
  TZuvColGrid* g = FZuvColGrid;
  // Without items the application fills the grid itself, so its contents are left alone.
  if (!g || !FUseItems) return;
  // The rows a narrowing holds back would stay besides the new ones: the
  // grid is filled whole and narrowed again to what was typed.
  const bool narrowed = Narrowed();
  if (narrowed) {
    // Removing the filters can move the current row, which must not count as a choice.
    auto sync = SetForScope(FGridSync, true);
    g->RemoveAllFilters();
  }
  // One row is added for the header, and two is the minimum: 5 items give 6 rows, none give 2. The
  // count is set before the fixed row, since a grid needs a row below its fixed ones.
  g->SetRowCount(std::max(FItems->GetCount() + 1, 2));
  g->SetFixedRows(1);
  g->Populate();
  // An empty list keeps one empty data row: the grid needs one below its header.
  if (FItems->GetCount() == 0)
    for (Integer c = 0; c < g->GetColCount(); ++c) g->SetCells(c, 1, UnicodeString());
  if (narrowed) NarrowRows(Trim(FLookupEntry), true);
}

namespace {
// Puts a handler on an event of the embedded grid that raises the
// drop-down's event of the same meaning, with all arguments as they come.
template <class TEvent>
void Forward(TEvent& GridEvent, TEvent& Own) {
  // The drop-down's event is captured by reference and tested at each call. A handler assigned or
  // removed later therefore takes effect without connecting again, and an unassigned event does
  // nothing.
  GridEvent = [&Own](auto&&... a) {
    if (Own) Own(a...);
  };
}
}  // namespace

void TCustomZevIrorDropDown::ConnectGridEvents() {
  // Runs at each opening. Assigning replaces the earlier handlers, so repeated openings do not
  // stack them.
  TZuvColGrid* g = FZuvColGrid;
  g->OnStartBlockFocus = [this](TObject* s) { StartBlockFocus(s); };
  g->OnEndBlockFocus = [this](TObject* s) { EndBlockFocus(s); };
  g->OnSelect = [this](TObject* s) { OnColGridSelect(s); };
  // Enter and Esc of the open popup reach the drop-down through the
  // framework's key chain on the grid (OnDropDownControlKeyDown).
  g->OnAnchorClick = [this](TObject* s, Integer r, Integer c, const UnicodeString& a, bool& h) {
    DoGridAnchorClick(s, r, c, a, h);
  };
  g->OnButtonClick = [this](TObject* s, Integer c, Integer r) { DoGridButtonClick(s, c, r); };
  g->OnEllipsClick = [this](TObject* s, Integer c, Integer r, UnicodeString& v) { DoGridEllipsClick(s, c, r, v); };
  g->OnGetAlignment = [this](TObject* s, Integer r, Integer c, TAlignment& h, TVAlignment& v) {
    DoGridGetAlignment(s, r, c, h, v);
  };
  g->OnGetCellColor = [this](TObject* s, Integer r, Integer c, TGridDrawState st, TBrush* b, TFont* f) {
    DoGridGetCellColor(s, r, c, st, b, f);
  };
  g->OnMouseMove = [this](TObject* s, TShiftState sh, Integer x, Integer y) { DoGridMouseMove(s, sh, x, y); };
  g->OnTopLeftChanged = [this](TObject* s) { DoGridTopLeftChanged(s); };
  g->OnGetFloatFormat = [this](TObject* s, Integer c, Integer r, bool& f, UnicodeString& fmt) {
    DoGridGetFloatFormat(s, c, r, f, fmt);
  };
  // The events from here to the spin click go straight to the application; those above first pass
  // through methods of this class that add something.
  Forward(g->OnAnchorEnter, OnGridAnchorEnter);
  Forward(g->OnAnchorExit, OnGridAnchorExit);
  Forward(g->OnAnchorHint, OnGridAnchorHint);
  Forward(g->OnAutoAddRow, OnGridAutoAddRow);
  Forward(g->OnAutoInsertRow, OnGridInsertRow);
  Forward(g->OnAutoDeleteRow, OnGridDeleteRow);
  Forward(g->OnAutoInsertCol, OnGridInsertCol);
  Forward(g->OnCanAddRow, OnGridCanAddRow);
  Forward(g->OnCanDeleteRow, OnGridCanDeleteRow);
  Forward(g->OnCanInsertRow, OnGridCanInsertRow);
  Forward(g->OnCanEditCell, OnGridCanEditCell);
  Forward(g->OnCheckBoxClick, OnGridCheckBoxClick);
  Forward(g->OnCustomCompare, OnGridCustomCompare);
  Forward(g->OnRawCompare, OnGridRawCompare);
  Forward(g->OnColumnSize, OnGridColumnSize);
  Forward(g->OnEndColumnSize, OnGridEndColumnSize);
  Forward(g->OnColumnSizing, OnGridColumnSizing);
  Forward(g->OnRowSize, OnGridRowSize);
  Forward(g->OnRowSizing, OnGridRowSizing);
  Forward(g->OnEndRowSize, OnGridEndRowSize);
  Forward(g->OnRowMove, OnGridRowMove);
  Forward(g->OnRowMoving, OnGridRowMoving);
  Forward(g->OnRowMoved, OnGridRowMoved);
  Forward(g->OnColumnMove, OnGridColumnMove);
  Forward(g->OnColumnMoving, OnGridColumnMoving);
  Forward(g->OnColumnMoved, OnGridColumnMoved);
  Forward(g->OnGetCellGradient, OnGridGetCellGradient);
  Forward(g->OnGetEditorType, OnGridGetEditorType);
  Forward(g->OnGetEditorPropInt, OnGridGetEditorProp);
  Forward(g->OnGetDisplText, OnGridGetDiplText);
  Forward(g->OnGetFormat, OnGridGetFormat);
  Forward(g->OnGridHint, OnGridHint);
  Forward(g->OnOfficeHint, OnGridOfficeHint);
  Forward(g->OnCellBalloon, OnGridCellBalloon);
  Forward(g->OnMouseDown, OnGridMouseDown);
  Forward(g->OnMouseUp, OnGridMouseUp);
  Forward(g->OnRightClickCell, OnGridRightClickCell);
  Forward(g->OnScrollHint, OnGridScrollHint);
  Forward(g->OnSearchEditChange, OnGridSearchEditChange);
  Forward(g->OnSpinClick, OnGridSpinClick);
  // Custom drawing only when the application asked for it by now: an
  // assigned handler changes how the grid paints.
  if (OnGridCustomCellDraw)
    Forward(g->OnCustomCellDraw, OnGridCustomCellDraw);
  else
    g->OnCustomCellDraw = nullptr;
  if (OnGridCustomCellBkgDraw)
    Forward(g->OnCustomCellBkgDraw, OnGridCustomCellBkgDraw);
  else
    g->OnCustomCellBkgDraw = nullptr;
  // Sorting keeps the selected item; the application still has its say.
  g->OnCanSort = [this](TObject* s, Integer c, bool& doSort) { OnGridBeforeSort(s, c, doSort); };
  g->OnClickSort = [this](TObject* s, Integer c) { OnGridAfterSort(s, c); };
  // Connected last, and while BeforeDropDown holds FGridSync, so the filling and sorting that
  // follow choose no item.
  g->OnSelectCell = [this](TObject* s, Integer c, Integer r, bool& can) { OnColGridSelectCell(s, c, r, can); };
}

void TCustomZevIrorDropDown::BeforeDropDown() {
  FDropDownForm->SetCancelOnDeActivate(false);
  TZuvColGrid* g = FZuvColGrid;
  // Held to the end of the method: filling, sorting and moving the row below would otherwise pass
  // for choices by the user.
  auto sync = SetForScope(FGridSync, true);
  if (g) {
    g->Initialize(this);
    g->SetColor(GetDropDownColor());
    TSortSettings* ss = g->GetSortSettings();
    // Sorting is offered for the modes other than gsNone, and the sort index is shown just for
    // sorting by several columns.
    ss->SetShow(FSorting != gsNone);
    ss->IndexShow = FSorting == gsMultiColumn;
    // Reset at each opening so that the first mouse move sets up the balloon again, see
    // DoGridMouseMove.
    FBalloonInit = false;
    g->GridImages = GetImages();
    ConnectGridEvents();
    // The settings objects belong to the drop-down and are copied into the grid's own at each
    // opening.
    g->GetSearchFooter()->Assign(FSearchFooter.get());
    g->GetMouseActions()->Assign(FMouseActions.get());
    g->GetNavigation()->Assign(FNavigation.get());
    g->GetBands()->Assign(FBands.get());
    // The options are read, changed and written back as a set, so those not named here keep their
    // state.
    TGridOptions o = g->GetOptions();
    o.Include(goThumbTracking);
    if (FRowSelect) o.Include(goRowSelect); else o.Exclude(goRowSelect);
    if (FGridEditable) o.Include(goEditing); else o.Exclude(goEditing);
    g->SetOptions(o);
    g->GridImages = FGridImages;
    g->SetComponentStyle(GetComponentStyle());
    g->SetSelectionColor(GetSelectionColor());
    g->SetSelectionColorTo(GetSelectionColorTo());
    g->SetSelectionTextColor(FSelectionTextColor);
  }
  if (FUseItems) {
    // With items the inherited step runs before the grid is filled. Without them it waits until
    // the row has been found and sorted, at the end of this method.
    TZuvCustomDropDown::BeforeDropDown();
    if (g) {
      FillGrid();
      const Integer r = GetRowFromItemIndex(FItemIndex);
      // GetRowFromItemIndex may return its fallback, -1 included, so the row is checked before it
      // is used.
      if (r >= g->GetFixedRows() && r < g->GetRowCount()) g->SetRow(r);
    }
  } else if (g) {
    UnicodeString found;
    Integer row = -1;
    // Without items the row is found by the edit's text; when nothing matches, the popup opens on
    // the first data row.
    g->SetRow(LookupInColumn(GetTextEx(), found, row) ? row : g->GetFixedRows());
  }
  if (g && g->GetSortSettings()->Column >= 0 && g->GetSortSettings()->GetShow()) g->QSort();
  // The row the popup opens on is the selected row: a close right after
  // opening takes it, not a row left over from an earlier opening.
  if (g) FSelRow = g->GetRow();
  // Kept for a cancel, which returns to this index.
  FOldItemIndex = FItemIndex;
  if (!FUseItems) TZuvCustomDropDown::BeforeDropDown();
}

void TCustomZevIrorDropDown::UpdateDropDownSize() {
  TZuvCustomDropDown::UpdateDropDownSize();
  // Fitting comes after the inherited sizing, so that the grid's columns have the last word on the
  // width.
  if (FDropDownAutoWidth && FDropDownForm && FZuvColGrid)
    ZuvMultiColumnDropDown::FitPopupToGrid(FZuvColGrid, FDropDownForm, GetDropDownBorderWidth());
}

void TCustomZevIrorDropDown::AdaptDropDownSize(Integer& Height) {
  // e is the height taken by the visible header and footer of the popup, which the rows cannot
  // use.
  const Integer e = (GetDropDownHeader()->GetVisible() ? GetDropDownHeader()->GetHeight() : 0) +
                    (GetDropDownFooter()->GetVisible() ? GetDropDownFooter()->GetHeight() : 0);
  const Integer a = Height - e;
  // Rounds down to whole rows; the row height must not be zero. With no header or footer, a column
  // header of 25 and rows of 22, a height of 200 leaves 173, room for 7 rows: 7 * 22 + 25 + 6 =
  // 185.
  Height = ((a - FHeaderHeight - 2) / FDropDownRowHeight) * FDropDownRowHeight + e + FHeaderHeight + 6;
}

void TCustomZevIrorDropDown::DoShowDropDown() {
  TZuvCustomDropDown::DoShowDropDown();
  TZuvColGrid* g = FZuvColGrid;
  if (!g) return;
  // Without items the grid may have more columns than the collection. The gap is filled so that
  // alignment, colour and width can be looked up for each grid column.
  if (!FUseItems)
    while (FColumns->GetCount() < g->GetColCount()) FColumns->Add();
  if (!FDroppedDown) return;
  SyncColWidths();
  const Integer visible = g->GetVisibleRowCount();
  // Scrolling is needed just when some rows do not fit. With top row 1 and 7 visible rows, row 12
  // lies beyond 8, so it becomes the top row.
  if (visible + g->GetFixedRows() < g->GetRowCount()) {
    const Integer row = g->GetRow();
    if (row > g->GetTopRow() + visible || row < g->GetTopRow()) g->SetTopRow(row);
    // With the search footer visible, a row near the lower edge is brought up by scrolling two
    // rows further.
    if (g->GetSearchFooter()->GetVisible() && row > g->GetTopRow() + visible - 2) g->SetTopRow(g->GetTopRow() + 2);
  }
  // A header row cannot be chosen, so the remembered row is raised to the first data row at least.
  FSelRow = std::max(FSelRow, g->GetFixedRows());
  g->SetTabStop(true);
  if (g->CanFocus()) g->SetFocus();
}

void TCustomZevIrorDropDown::SyncColWidths() {
  // Widths follow the popup's width, or the control's own while there is no popup.
  // OnDropDownSizing calls this again as the popup is resized.
  if (!FColumnSizeWithDropDown || !FZuvColGrid || FColumns->GetCount() == 0) return;
  ZuvMultiColumnDropDown::ScaleColumnWidths(FZuvColGrid, FColumns.get(),
                                            FDropDownForm ? FDropDownForm->GetWidth() : GetWidth());
}

void TCustomZevIrorDropDown::OnDropDownSizing() {
  TZuvCustomDropDown::OnDropDownSizing();
  SyncColWidths();
}

// ---- Choosing and closing --------------------------------------------------------------------

void TCustomZevIrorDropDown::OnColGridSelectCell(TObject*, Integer ACol, Integer ARow, bool&) {
  TZuvColGrid* g = FZuvColGrid;
  // Rows moved by the drop-down itself choose nothing; a row browsed with
  // the wheel is only remembered, for an Enter that takes it.
  if (!g || FGridSync) return;
  if (g->GetMouseWheelSelection()) {
    FSelRow = ARow;
    return;
  }
  // FNodeCell tells OnColGridSelect, which comes later, that a node in column 0 was hit: such a
  // click neither selects nor closes.
  FNodeCell = false;
  if (g->IsNode(ARow) && ACol == 0) {
    FNodeCell = true;
    return;
  }
  FSelRow = ARow;
  if (FUseItems) {
    SetItemIndex(GetItemIndexFromRow(ARow));
  } else {
    // The text is written first because SetItemIndex returns early for an unchanged index.
    // Choosing the same row again thus still replaces what was typed.
    SetTextEx(ShownCell(FLookupColumn, ARow));
    SetItemIndex(ARow - g->GetFixedRows());
  }
}

void TCustomZevIrorDropDown::OnColGridSelect(TObject*) {
  TZuvColGrid* g = FZuvColGrid;
  if (!g || FNodeCell) return;
  // The flag marks a selection that was browsed but not yet taken, so the grid's current row is
  // taken here.
  if (g->FConfirmSelection) {
    // The close below takes the same row.
    FSelRow = g->GetRow();
    SetItemIndex(GetItemIndexFromRow(FSelRow));
  }
  // An editable grid stays open so that its cells can be worked in. OnSelect comes after the
  // close, when the index is settled.
  if (!FGridEditable) DoHideDropDown(false);
  if (OnSelect) OnSelect(this);
}

void TCustomZevIrorDropDown::OnColGridKeyDown(TObject*, Word& Key, TShiftState) {
  if (Key == VK_RETURN) DoHideDropDown(false);
  if (Key == VK_ESCAPE) DoHideDropDown(true);
}

void TCustomZevIrorDropDown::DoHideDropDown(bool Cancel) {
  // The selection is settled just while the popup is visible, so hiding it a second time changes
  // nothing here. The inherited step runs either way.
  if (FDropDownForm && FDropDownForm->GetVisible()) {
    if (Cancel) {
      // Cancelling takes back what was typed in the popup, its narrowing too.
      if (Narrowed()) NarrowRows(UnicodeString(), true);
      // The narrowing is lifted before this, because without items the index counts grid rows and
      // must mean the same row as at opening.
      SetItemIndex(FOldItemIndex);
      // What was browsed is given up: the next opening starts unconfirmed.
      if (FZuvColGrid) FZuvColGrid->FConfirmSelection = false;
    } else {
      // Accepting takes a browsed row now; without the flag the index is already current.
      if (FZuvColGrid && FZuvColGrid->FConfirmSelection) SetItemIndex(GetItemIndexFromRow(FSelRow));
      // The accepted index becomes the one that a later cancel returns to.
      FOldItemIndex = FItemIndex;
      if (FZuvColGrid) FZuvColGrid->FConfirmSelection = false;
    }
  }
  TZuvCustomDropDown::DoHideDropDown(Cancel);
}

void TCustomZevIrorDropDown::OnGridBeforeSort(TObject* Sender, Integer ACol, bool& DoSort) {
  // Sorting moves the rows, so the item is remembered by index and OnGridAfterSort looks up its
  // new row. The application can still refuse the sort through DoSort.
  FTempItemIndex = FItemIndex;
  if (OnGridCanSort) OnGridCanSort(Sender, ACol, DoSort);
}

void TCustomZevIrorDropDown::OnGridAfterSort(TObject*, Integer ACol) {
  const Integer r = GetRowFromItemIndex(FTempItemIndex);
  // SetGridRow moves the mark silently, so sorting does not choose an item or change the text.
  if (r >= 0) SetGridRow(r);
  if (OnGridClickSort) OnGridClickSort(this, ACol);
}

// ---- Forwarders with more to do ----------------------------------------------------------------

void TCustomZevIrorDropDown::DoGridAnchorClick(TObject* Sender, Integer ARow, Integer ACol, const UnicodeString& Anchor,
                                               bool& AutoHandle) {
  // The handler may open a window: the popup stays open meanwhile.
  StartBlockFocus(Sender);
  // Unblocks on leaving the scope, also when the handler throws; otherwise the popup would stay
  // blocked. The button and ellipsis handlers do the same.
  auto unblock = ScopeExit([&] { EndBlockFocus(Sender); });
  if (OnGridAnchorClick) OnGridAnchorClick(Sender, ARow, ACol, Anchor, AutoHandle);
}

void TCustomZevIrorDropDown::DoGridButtonClick(TObject* Sender, Integer ACol, Integer ARow) {
  StartBlockFocus(Sender);
  auto unblock = ScopeExit([&] { EndBlockFocus(Sender); });
  if (OnGridButtonClick) OnGridButtonClick(Sender, ACol, ARow);
}

void TCustomZevIrorDropDown::DoGridEllipsClick(TObject* Sender, Integer ACol, Integer ARow, UnicodeString& S) {
  StartBlockFocus(Sender);
  auto unblock = ScopeExit([&] { EndBlockFocus(Sender); });
  if (OnGridEllipsClick) OnGridEllipsClick(Sender, ACol, ARow, S);
}

void TCustomZevIrorDropDown::DoGridGetAlignment(TObject* Sender, Integer ARow, Integer ACol, TAlignment& HAlign,
                                                TVAlignment& VAlign) {
  // The column's alignment is set first so that the application's handler can override it. Columns
  // beyond the collection keep what the grid passed in.
  if (ACol >= 0 && ACol < FColumns->GetCount()) HAlign = FColumns->GetItems(ACol)->GetAlignment();
  if (OnGridGetAlignment) OnGridGetAlignment(Sender, ARow, ACol, HAlign, VAlign);
}

void TCustomZevIrorDropDown::DoGridGetCellColor(TObject* Sender, Integer ARow, Integer ACol, TGridDrawState AState,
                                                TBrush* ABrush, TFont* AFont) {
  if (ACol >= 0 && ACol < FColumns->GetCount()) {
    // Colour and font of the column are the starting point, and the handler below may change them
    // for a single cell.
    ABrush->SetColor(FColumns->GetItems(ACol)->GetColor());
    AFont->Assign(FColumns->GetItems(ACol)->GetFont());
  }
  if (OnGridGetCellColor) OnGridGetCellColor(Sender, ARow, ACol, AState, ABrush, AFont);
}

void TCustomZevIrorDropDown::DoGridMouseMove(TObject* Sender, TShiftState Shift, Integer X, Integer Y) {
  if (!FBalloonInit && FZuvColGrid && FZuvColGrid->GetBalloon()->GetEnable()) {
    // The balloon tool is made anew now that the popup window is shown.
    FZuvColGrid->GetBalloon()->SetEnable(false);
    FZuvColGrid->GetBalloon()->SetEnable(true);
  }
  // Set even when balloons are off, so the work above is tried on the first mouse move after an
  // opening and not on later ones.
  FBalloonInit = true;
  if (OnGridMouseMove) OnGridMouseMove(Sender, Shift, X, Y);
}

void TCustomZevIrorDropDown::DoGridTopLeftChanged(TObject*) {
  // The drop-down is passed as the sender here, unlike most forwarded events, which pass the grid
  // on.
  if (OnGridTopLeftChanged) OnGridTopLeftChanged(this);
}

void TCustomZevIrorDropDown::DoGridGetFloatFormat(TObject* Sender, Integer ACol, Integer ARow, bool& IsFloat,
                                                  UnicodeString& FloatFormat) {
  // Emptied before the event, so without a handler the format is an empty text. IsFloat keeps the
  // grid's value.
  FloatFormat.clear();
  if (OnGridGetFloatFormat) OnGridGetFloatFormat(Sender, ACol, ARow, IsFloat, FloatFormat);
}

// ---- Styles -------------------------------------------------------------------------------------

void TCustomZevIrorDropDown::SetSelectionColorStyle(TSelectionColorStyle Value) {
  // The line colours are set before the inherited step. scCustom leaves them as they are, so
  // colours chosen by the application survive.
  switch (Value) {
    case scOffice2007:
      FLineColor = 0xF1EDEB;
      FFixedLineColor = 0xD1BBA4;
      break;
    case scWindowsVista:
    case scWindows7:
      FLineColor = 0xECECF0;
      FFixedLineColor = 0xD4D2D1;
      break;
    case scCustom:
      break;
  }
  TZuvCustomDropDown::SetSelectionColorStyle(Value);
}

void TCustomZevIrorDropDown::ApplyListStyle(TWYNStyle AStyle) { ZuvMultiColumnDropDown::ApplyListStyle(this, AStyle); }

void TCustomZevIrorDropDown::SetComponentStyle(TWYNStyle AStyle) {
  TZuvCustomDropDown::SetComponentStyle(AStyle);
  // The style may be set before the parts of this class exist. It is then skipped here and made up
  // for in the constructor.
  if (FHeaderFont) ApplyListStyle(AStyle);
}

// ---- Streaming ----------------------------------------------------------------------------------

void TCustomZevIrorDropDown::DeclareProperties(TPropertyList& P) {
  TZuvCustomDropDown::DeclareProperties(P);
  using M = TCustomZevIrorDropDown;
  // A default must equal what a new drop-down holds: a value equal to its default is not stored
  // and comes back as whatever the constructor set.
  P.Add(L"AutoShowDropDown", &M::GetAutoShowDropDown, &M::SetAutoShowDropDown).SetDefault(0);
  P.Add(L"AutoSizeColumns", &M::GetAutoSizeColumns, &M::SetAutoSizeColumns).SetDefault(1);
  P.Add(L"CaseSensitive", &M::GetCaseSensitive, &M::SetCaseSensitive).SetDefault(0);
  P.Add(L"DropDownAutoWidth", &M::GetDropDownAutoWidth, &M::SetDropDownAutoWidth).SetDefault(1);
  P.Add(L"DropDownRowHeight", &M::GetDropDownRowHeight, &M::SetDropDownRowHeight).SetDefault(22);
  // The default is the value a new drop-down has, so a stored 808080 comes back.
  P.AddColor(L"LineColor", &M::GetLineColor, &M::SetLineColor).SetDefault(0xF1EDEB);
  P.AddColor(L"FixedLineColor", &M::GetFixedLineColor, &M::SetFixedLineColor).SetDefault(0xD1BBA4);
  P.Add(L"ColumnSizing", &M::GetColumnSizing, &M::SetColumnSizing).SetDefault(0);
  P.Add(L"ColumnMoving", &M::GetColumnMoving, &M::SetColumnMoving).SetDefault(0);
  P.Add(L"ColumnSizeWithDropDown", &M::GetColumnSizeWithDropDown, &M::SetColumnSizeWithDropDown).SetDefault(1);
  // Columns has no setter: the collection is owned here and its contents are read into the
  // existing object. HeaderFont and Items work alike.
  P.Add(L"Columns", &M::GetColumns);
  P.Add(L"GridEditable", &M::GetGridEditable, &M::SetGridEditable).SetDefault(0);
  P.AddColor(L"HeaderColor", &M::GetHeaderColor, &M::SetHeaderColor).SetDefault(clWhite);
  P.AddColor(L"HeaderColorTo", &M::GetHeaderColorTo, &M::SetHeaderColorTo).SetDefault(0x808080);
  P.Add(L"HeaderHeight", &M::GetHeaderHeight, &M::SetHeaderHeight).SetDefault(25);
  P.Add(L"HeaderFont", &M::GetHeaderFont);
  P.Add(L"HoverRow", &M::GetHoverRow, &M::SetHoverRow).SetDefault(0);
  P.AddColor(L"HoverRowColor", &M::GetHoverRowColor, &M::SetHoverRowColor).SetDefault(clInfoBk);
  P.AddColor(L"HoverRowColorTo", &M::GetHoverRowColorTo, &M::SetHoverRowColorTo).SetDefault(clNone);
  P.Add(L"Items", &M::GetItems);
  // SetItemIndex ignores an index at or beyond the item count, so a stored index takes effect just
  // when the items are already there.
  P.Add(L"ItemIndex", &M::GetItemIndex, &M::SetItemIndex).SetDefault(-1);
  P.Add(L"LookupColumn", &M::GetLookupColumn, &M::SetLookupColumn).SetDefault(0);
  P.Add(L"LookupMethod", &M::GetLookupMethod, &M::SetLookupMethod).SetDefault(lmLookup);
  P.Add(L"RowSizing", &M::GetRowSizing, &M::SetRowSizing).SetDefault(0);
  P.Add(L"RowMoving", &M::GetRowMoving, &M::SetRowMoving).SetDefault(0);
  P.AddColor(L"SelectionTextColor", &M::GetSelectionTextColor, &M::SetSelectionTextColor).SetDefault(clBlack);
  P.Add(L"RowSelect", &M::GetRowSelect, &M::SetRowSelect).SetDefault(1);
  P.Add(L"Sorting", &M::GetSorting, &M::SetSorting).SetDefault(gsNone);
  // Goes through SetStyle, so a stored style also switches the editor on or off.
  P.Add(L"Style", &M::GetStyle, &M::SetStyle).SetDefault(dsDropDown);
  P.Add(L"UseItems", &M::GetUseItems, &M::SetUseItems).SetDefault(1);
}
