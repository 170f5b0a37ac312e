// The grid in the grid drop-down's popup: copying the drop-down's settings,
// filling the rows from its items, measuring columns and wrapped rows, and
// the keys and clicks that confirm a selection.
#include "dropdowns/ZuvCustomGridDropDown.h"

#include "vcl/ImgList.h"

namespace ZuvCustomGridDropDown {

// The grid starts with one fixed header row, no fixed columns and whole-row selection. Range
// selection is switched off, so only one row at a time can be the choice. FOldRow is read last,
// once the row setup is done.
TZuvColGrid::TZuvColGrid(TComponent* AOwner)
    : TZorOdudazEviv(AOwner),
      FColumns(std::make_unique<TDropDownColumns>(this)),
      FHeaderFont(std::make_unique<TFont>()) {
  SetFixedRowAlways(true);
  SetFixedRows(1);
  SetFixedCols(0);
  TGridOptions o = GetOptions();
  o.Exclude(goRangeSelect);
  o.Include(goHorzLine).Include(goRowSelect);
  SetOptions(o);
  SetParentCtl3D(false);
  SetCtl3D(false);
  SetBorderStyle(bsNone);
  FOldRow = GetRow();
}

TZuvColGrid::~TZuvColGrid() { DestroyingWindowed(); }

// The requested width is only stored here while the base grid is given zero. The base then
// reserves no space between cells, which fits GetDesiredWidth adding up bare column widths.
void TZuvColGrid::SetGridLineWidth(Integer Value) {
  FGridLineWidth = Value;
  TCustomGrid::SetGridLineWidth(0);
  Invalidate();
}

void TZuvColGrid::SetImages(TCustomImageList* Value) { ZivEduzAzod::SetReference(this, FImages, Value); }

void TZuvColGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TZorOdudazEviv::Notification(AComponent, Operation);
  // The image list belongs to someone else. Without this reset, the measuring code would ask a
  // freed list for its width and height.
  if (Operation == opRemove && AComponent == FImages && !IsDestroying()) FImages = nullptr;
}

// The order matters. The back reference and the columns come first because measuring reads them,
// then the images and heights, then automatic widths, and last the wrapping, which needs the final
// widths.
void TZuvColGrid::Initialize(TCustomZevIrorDropDown* DropDown) {
  if (!DropDown) return;
  FZivEduzAzod = DropDown;
  FColumns->Assign(DropDown->GetColumns());
  // The column count only grows here. A grid with five columns and three definitions keeps five
  // until Populate sets the exact number.
  if (GetColCount() < FColumns->GetCount()) SetColCount(FColumns->GetCount());
  // One row for the header plus one for each item, but at least two: three items give 4, no items
  // give max(1, 2) = 2, so the fixed header keeps a row below it.
  if (DropDown->GetUseItems()) SetRowCount(std::max(DropDown->GetItems()->GetCount() + 1, 2));
  for (Integer i = 0; i < FColumns->GetCount(); ++i) SetColWidths(i, FColumns->GetItems(i)->GetWidth());
  FLineColor = DropDown->GetLineColor();
  FFixedLineColor = DropDown->GetFixedLineColor();
  FHeaderColor = DropDown->GetHeaderColor();
  FHeaderColorTo = DropDown->GetHeaderColorTo();
  FHeaderHeight = DropDown->GetHeaderHeight();
  FHeaderFont->Assign(DropDown->GetHeaderFont());
  SetHoverRow(DropDown->GetHoverRow());
  SetHoverRowColor(DropDown->GetHoverRowColor());
  SetHoverRowColorTo(DropDown->GetHoverRowColorTo());
  SetImages(DropDown->GetImages());
  // As in the VCL, a new default height resets the heights of single rows, so the header's own
  // height has to be set after it.
  SetDefaultRowHeight(DropDown->GetDropDownRowHeight());
  SetRowHeights(0, DropDown->GetHeaderHeight());
  TGridOptions o = GetOptions();
  auto option = [&o](TGridOption opt, bool on) {
    if (on) o.Include(opt); else o.Exclude(opt);
  };
  option(goColSizing, DropDown->GetColumnSizing());
  option(goColMoving, DropDown->GetColumnMoving());
  option(goRowSizing, DropDown->GetRowSizing());
  option(goRowMoving, DropDown->GetRowMoving());
  SetOptions(o);
  // AutoSizeColumnsInt measures the texts of the drop-down's items. Without own items there is
  // nothing for it to read, so the base grid measures its cells instead.
  if (DropDown->GetAutoSizeColumns()) {
    if (DropDown->GetUseItems())
      AutoSizeColumnsInt();
    else
      AutoSizeColumns(true, 4);
  }
  DoWordWrap();
}

// Item k goes to row k + 1, which relies on the single header row from the constructor. The object
// slot of column 0 carries the item number and the header cells carry -1. These are plain numbers
// in a pointer type and must not be dereferenced or freed.
void TZuvColGrid::Populate() {
  if (!FZivEduzAzod) return;
  TDropDownColumns* cols = FZivEduzAzod->GetColumns();
  TDropDownItems* items = FZivEduzAzod->GetItems();
  if (GetColCount() != cols->GetCount() && cols->GetCount() > 0) SetColCount(cols->GetCount());
  auto tag = [](Integer v) { return reinterpret_cast<TObject*>(intptr_t(v)); };
  for (Integer i = 0; i < cols->GetCount(); ++i) {
    SetCells(i, 0, cols->GetItems(i)->GetHeader());
    SetObjects(i, 0, tag(-1));
  }
  if (items->GetCount() > 0) SetRowCount(GetFixedRows() + items->GetCount());
  for (Integer k = 0; k < items->GetCount(); ++k) {
    for (Integer i = 0; i < GetColCount(); ++i) SetCells(i, k + 1, items->GetItems(k)->Column(i));
    SetObjects(0, k + 1, tag(k));
  }
}

// Room for the scroll bar is added when the visible rows and the fixed rows do not make up all
// rows: with 10 rows, 1 fixed and 6 visible, 7 differs from 10.
Integer TZuvColGrid::GetDesiredWidth() {
  Integer w = 2 * GetBorderWidth();
  for (Integer i = 0; i < GetColCount(); ++i) w += GetColWidths(i);
  if (GetVisibleRowCount() + GetFixedRows() != GetRowCount()) w += GetSystemMetrics(SM_CXVSCROLL);
  return w;
}

void TZuvColGrid::DoSelectionChanged() {
  if (OnSelect) OnSelect(this);
}

// ---- Measuring -------------------------------------------------------------------------------

TCanvas* TZuvColGrid::PopupCanvas() {
  // Under any other parent, or none, the result is null and the measuring methods return without
  // changing a width or height.
  auto* form = dynamic_cast<TDropDownForm*>(GetParent());
  return form ? form->GetCanvas() : nullptr;
}

// Text is reset on each call, but ImageIndex is written only for an image column that the item
// has. The caller's starting value therefore counts: AutoSizeColumnInt carries it from row to row,
// DoWordWrap starts each cell at -1.
void TZuvColGrid::CellContent(Integer Col, Integer Item, UnicodeString& Text, Integer& ImageIndex) {
  Text.clear();
  TDropDownItems* items = FZivEduzAzod->GetItems();
  // Rows without an item and columns without a definition measure as empty.
  if (Item < 0 || Item >= items->GetCount() || Col >= FColumns->GetCount()) return;
  TDropDownItem* it = items->GetItems(Item);
  if (!it->HasColumn(Col)) return;
  Text = it->Column(Col);
  if (FColumns->GetItems(Col)->GetColumnType() == ctImage) ImageIndex = it->GetImageIndex();
}

namespace {
// DT_CALCRECT draws nothing and only adjusts the rectangle. The caller has to set the canvas font
// first. With DT_WORDBREAK the given width makes the lines break and the height grows.
TRect MeasureText(TCanvas* c, const UnicodeString& s, UINT flags, Integer width) {
  RECT r{0, 0, width, 500};
  DrawTextW(c->GetHandle(), s.c_str(), Integer(s.size()), &r, DT_CALCRECT | flags);
  return TRect(r);
}
}  // namespace

void TZuvColGrid::AutoSizeColumnsInt() {
  for (Integer i = 0; i < FColumns->GetCount(); ++i)
    if (FColumns->GetItems(i)->GetAutoSize()) AutoSizeColumnInt(i);
}

// The widest item decides and the header text does not count. With images 16 wide and a text of
// 50, a cell needs 16 + 4 + 50 + 6 = 76.
void TZuvColGrid::AutoSizeColumnInt(Integer Index) {
  if (Index < 0 || Index >= FColumns->GetCount() || !FColumns->GetItems(Index)->GetAutoSize()) return;
  TCanvas* c = PopupCanvas();
  if (!c || !FZivEduzAzod) return;
  TDropDownColumn* col = FColumns->GetItems(Index);
  c->GetFont()->Assign(col->GetFont());
  Integer w = 0;
  // An item without an image keeps the image of the row before for the
  // measurement: columns are sized for the widest combination.
  Integer img = -1;
  for (Integer r = 1; r < GetRowCount(); ++r) {
    UnicodeString text;
    CellContent(Index, r - 1, text, img);
    Integer cw = img >= 0 && FImages ? FImages->GetWidth() + 4 : 0;
    if (!text.empty()) cw += MeasureText(c, text, DT_SINGLELINE, 1000).Width() + 6;
    w = std::max(w, cw);
  }
  // The width goes into the grid's own column copy and into the grid itself, so that both agree.
  col->SetWidth(w);
  SetColWidths(Index, w);
}

// If no column wraps, the row heights stay untouched. Otherwise each data row gets the height of
// its tallest wrapped cell, but at least 24: a text 40 high gives 46.
void TZuvColGrid::DoWordWrap() {
  bool any = false;
  for (Integer i = 0; i < FColumns->GetCount(); ++i) any = any || FColumns->GetItems(i)->GetWordwrap();
  TCanvas* c = PopupCanvas();
  if (!any || !c || !FZivEduzAzod) return;
  for (Integer r = GetFixedRows(); r < GetRowCount(); ++r) {
    Integer h = 24;
    for (Integer col = 0; col < GetColCount() && col < FColumns->GetCount(); ++col) {
      TDropDownColumn* dc = FColumns->GetItems(col);
      if (!dc->GetWordwrap()) continue;
      UnicodeString text;
      Integer img = -1;
      CellContent(col, r - 1, text, img);
      Integer b = img >= 0 && FImages ? FImages->GetHeight() + 6 : 0;
      if (!text.empty()) {
        c->GetFont()->Assign(dc->GetFont());
        // Image and text stand side by side, so the taller one counts and not their sum.
        b = std::max(b, Integer(MeasureText(c, text, DT_WORDBREAK, GetColWidths(col)).Height()) + 6);
      }
      h = std::max(h, b);
    }
    SetRowHeights(r, h);
  }
}

// ---- Keys and mouse ---------------------------------------------------------------------------

void TZuvColGrid::WMKeyDown(TWMKey& Msg) {
  // Tab never moves inside the list.
  if (Msg.CharCode() == VK_TAB) return;
  TZorOdudazEviv::WMKeyDown(Msg);
}

// Keys and mouse presses set FConfirmSelection and the wheel clears it, so the flag tells which
// kind of input came last.
void TZuvColGrid::KeyDown(Word& Key, TShiftState Shift) {
  FConfirmSelection = true;
  if ((Key == VK_UP || Key == VK_DOWN) && Shift.Contains(ssAlt)) {
    // Alt with Up or Down belongs to the drop-down. The key is sent to its window and the row does
    // not move.
    if (FZivEduzAzod && FZivEduzAzod->HandleAllocated())
      ::SendMessageW(FZivEduzAzod->GetHandle(), WM_KEYDOWN, Key, 0);
    return;
  }
  if (Key == VK_RETURN) {
    // The base grid sees key 0 and so does nothing of its own for Enter. The selection is reported
    // after it.
    Key = 0;
    TZorOdudazEviv::KeyDown(Key, Shift);
    DoSelectionChanged();
    return;
  }
  TZorOdudazEviv::KeyDown(Key, Shift);
}

void TZuvColGrid::WMChar(TWMChar& Msg) {
  if (Msg.CharCode() == VK_RETURN) {
    Msg.Result = 1;
    return;
  }
  TZorOdudazEviv::WMChar(Msg);
}

// Arrows and Tab are claimed so that a dialog does not move the focus with them. WMKeyDown then
// drops the Tab.
void TZuvColGrid::WMGetDlgCode(TWMGetDlgCode& Message) { Message.Result = DLGC_WANTARROWS | DLGC_WANTTAB; }

bool TZuvColGrid::DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) {
  auto wheel = SetForScope(FMouseWheelSelection, true);
  FConfirmSelection = false;
  return TZorOdudazEviv::DoMouseWheelDown(Shift, MousePos);
}

bool TZuvColGrid::DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) {
  auto wheel = SetForScope(FMouseWheelSelection, true);
  FConfirmSelection = false;
  return TZorOdudazEviv::DoMouseWheelUp(Shift, MousePos);
}

void TZuvColGrid::WndProc(TMessage& Message) {
  // The grid steps a wheel notch in its own window procedure, past the
  // class library's wheel handlers above: such a notch is browsing too.
  if (Message.Msg == WM_MOUSEWHEEL) {
    auto wheel = SetForScope(FMouseWheelSelection, true);
    FConfirmSelection = false;
    TZorOdudazEviv::WndProc(Message);
    return;
  }
  TZorOdudazEviv::WndProc(Message);
}

void TZuvColGrid::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  FConfirmSelection = true;
  // The row is remembered before the base class moves it to the clicked cell.
  FOldRow = GetRow();
  TZorOdudazEviv::MouseDown(Button, Shift, X, Y);
}

void TZuvColGrid::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TZorOdudazEviv::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  Integer c = -1, r = -1;
  MouseToCell(X, Y, c, r);
  // Only a click on a data row confirms. Clicks on the header or outside the cells do not, nor
  // does one on a check box, which can be switched without choosing the row.
  if (r >= GetFixedRows() && r < GetRowCount() && !(c >= 0 && HasCheckBox(c, r))) DoSelectionChanged();
}

}  // namespace ZuvCustomGridDropDown
