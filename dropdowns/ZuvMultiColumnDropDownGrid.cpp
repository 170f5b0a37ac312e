// The multi-column drop-down's list: a string grid that takes its columns,
// sizes and texts from the drop-down and paints header, cells, lines and the
// selection bar itself.
#include "dropdowns/ZuvMultiColumnDropDown.h"
#include "render/ZivEduzAzodGradient.h"
#include "vcl/ImgList.h"
#include "vcl/SysUtils.h"

namespace ZuvMultiColumnDropDown {

// ---- Columns and items ------------------------------------------------------------------

TDropDownColumn::TDropDownColumn(TCollection* Collection)
    : TCollectionItem(Collection), FFont(std::make_unique<TFont>()) {}

TDropDownColumn::~TDropDownColumn() = default;

// Copies a column's settings from another column; a source of any other type is left to the base
// class. A setting added to the column later has to be copied here as well, or it gets lost when
// Initialize fills the grid's own columns from the drop-down.
void TDropDownColumn::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TDropDownColumn*>(Source);
  if (!s) {
    TCollectionItem::Assign(Source);
    return;
  }
  FWordwrap = s->FWordwrap;
  FWidth = s->FWidth;
  FAutoSize = s->FAutoSize;
  FHeader = s->FHeader;
  FAlignment = s->FAlignment;
  FColor = s->FColor;
  FColumnType = s->FColumnType;
  // Copies the font's contents, not the pointer, so each column goes on owning its own TFont.
  FFont->Assign(s->FFont.get());
  FEllipsis = s->FEllipsis;
}

TDropDownItem::TDropDownItem(TCollection* Collection)
    : TCollectionItem(Collection), FText(std::make_unique<TStringList>()) {}

TDropDownItem::~TDropDownItem() = default;

void TDropDownItem::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TDropDownItem*>(Source);
  if (!s) return;  // other sources change nothing
  FImageIndex = s->FImageIndex;
  FText->Assign(s->FText.get());
  FTag = s->FTag;
}

// Gives an empty string when the item has no text for the column. A caller that must tell a
// missing text from an empty one asks HasColumn first.
UnicodeString TDropDownItem::Column(Integer Index) const {
  return HasColumn(Index) ? FText->Get(Index) : UnicodeString();
}

TDropDownColumns::TDropDownColumns(TPersistent* AOwner)
    : TCollection(CollectionItemClass<TDropDownColumn>()), FOwner(AOwner) {}

TDropDownItems::TDropDownItems(TPersistent* AOwner)
    : TCollection(CollectionItemClass<TDropDownItem>()), FOwner(AOwner) {}

// Searches from the top with an exact, case-sensitive comparison. With duplicates the lowest index
// wins; -1 means no item holds the value.
Integer TDropDownItems::IndexInColumn(Integer Column, const UnicodeString& Value) const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (GetItems(i)->HasColumn(Column) && GetItems(i)->Column(Column) == Value) return i;
  return -1;
}

// With docase true the text stays as it is; otherwise it is upper-cased. Both sides of a
// comparison have to go through this with the same flag, or matches are missed.
UnicodeString upstr(const UnicodeString& s, bool docase) { return docase ? s : AnsiUpperCase(s); }

void DrawGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, Integer Steps, const TRect& r, bool Direction) {
  ZivEduzAzod::DrawGradient(Canvas, FromColor, ToColor, Steps, r, Direction);
}

// ---- The list ------------------------------------------------------------------------------

TZuvColGrid::TZuvColGrid(TComponent* AOwner)
    : TStringGrid(AOwner),
      FColumns(std::make_unique<TDropDownColumns>(this)),
      FHeaderFont(std::make_unique<TFont>()) {
  // These values hold until Initialize copies the drop-down's own settings over them.
  FHeaderColorTo = 0x808080;
  FHeaderColor = clWhite;
  FLineColor = 0x808080;
  SetFixedRows(1);
  SetFixedCols(0);
  FHeaderHeight = 25;
  TGridOptions o = GetOptions();
  o.Include(goHorzLine).Include(goTabs).Include(goRowSelect);
  o.Exclude(goRangeSelect).Exclude(goDrawFocusSelected);
  SetOptions(o);
  // DrawCell paints the whole cell, so the platform's default cell painting stays off.
  SetDefaultDrawing(false);
  SetParentCtl3D(false);
  SetCtl3D(false);
  // This call also stores 0 in FGridLineWidthOwn, so the assignment of 1 has to come after it.
  SetGridLineWidth(0);
  SetBorderStyle(bsNone);
  // The platform draws no lines and leaves no gaps; the grid draws its own.
  FGridLineWidthOwn = 1;
}

TZuvColGrid::~TZuvColGrid() { DestroyingWindowed(); }

// The requested width is kept only in FGridLineWidthOwn, which DrawCell uses for its lines and for
// insetting the content; the base grid is held at 0.
void TZuvColGrid::SetGridLineWidth(Integer Value) {
  FGridLineWidthOwn = Value;
  TCustomGrid::SetGridLineWidth(0);
  Invalidate();
}

// The grid does not own the image list. It registers for the list's free notification, and drops
// the registration with the previous list, so that Notification can clear FImages when the list is
// destroyed first.
void TZuvColGrid::SetImages(TCustomImageList* Value) {
  if (FImages == Value) return;
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = Value;
  if (FImages) FImages->FreeNotification(this);
}

void TZuvColGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TStringGrid::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages && !IsDestroying()) FImages = nullptr;
}

// Loads everything from the drop-down; a null drop-down leaves the grid unchanged. The order
// matters: columns and images must be in place before the sizes are measured, and the widths must
// be final before rows are wrapped to them.
void TZuvColGrid::Initialize(TZuvMultiColumnDropDown* ADropDown) {
  if (!ADropDown) return;
  FZivEduzAzod = ADropDown;
  // The grid works on its own copy of the columns, so widths found by AutoSizeColumn are stored in
  // this copy and not in the drop-down's columns.
  FColumns->Assign(ADropDown->GetColumns());
  SetColCount(FColumns->GetCount());
  const Integer n = ADropDown->GetItems()->GetCount();
  // Row 0 is the header, so item i sits in row i + 1: 3 items make 4 rows.
  SetRowCount(n + 1);
  if (n == 0) {
    // A grid needs at least one row besides its fixed ones, so an empty list still gets a blank
    // row 1 below the header.
    SetRowCount(2);
    SetFixedRows(1);
    SetRow(1);
  } else {
    SetFixedRows(1);
    SetRow(1);
    SetRowCount(n + 1);
  }
  for (Integer i = 0; i < ADropDown->GetColumns()->GetCount() && i < GetColCount(); ++i)
    SetColWidths(i, ADropDown->GetColumns()->GetItems(i)->GetWidth());
  FLineColor = ADropDown->GetLineColor();
  FFixedLineColor = ADropDown->GetFixedLineColor();
  FHeaderColor = ADropDown->GetHeaderColor();
  FHeaderColorTo = ADropDown->GetHeaderColorTo();
  FHeaderHeight = ADropDown->GetHeaderHeight();
  SetImages(ADropDown->GetImages());
  FHeaderFont->Assign(ADropDown->GetHeaderFont());
  TGridOptions o = GetOptions();
  if (ADropDown->GetColumnSizing())
    o.Include(goColSizing);
  else
    o.Exclude(goColSizing);
  SetOptions(o);
  // Runs after the fixed widths are set and replaces them for the auto-size columns only.
  AutoSizeColumns();
  // Setting the default height of a VCL grid resets the heights of single rows, so it has to come
  // before DoWordWrap and the header height.
  SetDefaultRowHeight(ADropDown->GetDropDownRowHeight());
  DoWordWrap();
  SetRowHeights(0, std::max(1, ADropDown->GetHeaderHeight()));
}

// Adds up the borders and column widths, plus a vertical scroll bar when some rows do not fit.
// With 10 items there are 11 rows; if 8 are visible besides the header, 8 + 1 is not 11 and the
// bar's width is added.
Integer TZuvColGrid::GetDesiredWidth() {
  Integer w = 2 * GetBorderWidth();
  for (Integer i = 0; i < GetColCount(); ++i) w += GetColWidths(i);
  if (GetVisibleRowCount() + GetFixedRows() != GetRowCount()) w += GetSystemMetrics(SM_CXVSCROLL);
  return w;
}

// Takes only the top left corner from the base class and adds the full column width and row
// height. Negative indexes give an empty rectangle.
TRect TZuvColGrid::CellRect(Integer ACol, Integer ARow) {
  if (ACol < 0 || ARow < 0) return TRect(0, 0, 0, 0);
  const TRect r = TCustomGrid::CellRect(ACol, ARow);
  return TRect(r.Left, r.Top, r.Left + GetColWidths(ACol), r.Top + GetRowHeights(ARow));
}

// The canvas used for measuring texts. It is null while the parent is not a TDropDownForm, and
// then AutoSizeColumn and DoWordWrap leave the sizes as they are.
TCanvas* TZuvColGrid::PopupCanvas() {
  auto* form = dynamic_cast<TDropDownForm*>(GetParent());
  return form ? form->GetCanvas() : nullptr;
}

// Item is the item's index, one less than its grid row. ImageIndex is left untouched unless the
// column shows images and the item has a text for it, so the caller must initialize it and may
// carry it from row to row. FZivEduzAzod must be set; both callers check it.
void TZuvColGrid::CellContent(Integer Col, Integer Item, UnicodeString& Text, Integer& ImageIndex) {
  TDropDownItem* it = FZivEduzAzod->GetItems()->GetItems(Item);
  Text = it->Column(Col);
  if (FColumns->GetItems(Col)->GetColumnType() == ctImage && it->HasColumn(Col)) ImageIndex = it->GetImageIndex();
}

namespace {
Integer TextExtent(TCanvas* c, const UnicodeString& s, UINT flags, Integer width, Integer& height) {
  RECT r{0, 0, width, 500};
  // DT_CALCRECT only measures and draws nothing. It uses the font of the canvas, so callers assign
  // the column's font first.
  DrawTextW(c->GetHandle(), s.c_str(), Integer(s.size()), &r, DT_CALCRECT | flags);
  height = r.bottom;
  return r.right - r.left;
}
}  // namespace

void TZuvColGrid::AutoSizeColumns() {
  for (Integer i = 0; i < FColumns->GetCount(); ++i)
    if (FColumns->GetItems(i)->GetAutoSize()) AutoSizeColumn(i);
}

// The width becomes the widest of the header and all cells. A header of 40 pixels needs 46; a cell
// with a 16 pixel image and a text of 50 needs 16 + 4 + 50 + 6 = 76, so the column gets 76. A
// column with nothing to show ends at 0.
void TZuvColGrid::AutoSizeColumn(Integer Index) {
  if (Index < 0 || Index >= FColumns->GetCount() || !FColumns->GetItems(Index)->GetAutoSize()) return;
  TCanvas* c = PopupCanvas();
  if (!c || !FZivEduzAzod) return;
  TDropDownColumn* col = FColumns->GetItems(Index);
  c->GetFont()->Assign(col->GetFont());
  Integer h = 0, w = 0;
  if (!col->GetHeader().empty()) w = TextExtent(c, col->GetHeader(), DT_SINGLELINE, 1000, h) + 6;
  // An item without a text for an image column keeps the row before's image.
  Integer image = -1;
  // The second bound keeps the blank row of an empty list from being looked up as an item.
  for (Integer r = 1; r < GetRowCount() && r - 1 < FZivEduzAzod->GetItems()->GetCount(); ++r) {
    UnicodeString text;
    CellContent(Index, r - 1, text, image);
    Integer cw = image >= 0 && FImages ? FImages->GetWidth() + 4 : 0;
    if (!text.empty()) cw += TextExtent(c, text, DT_SINGLELINE, 1000, h) + 6;
    w = std::max(w, cw);
  }
  col->SetWidth(w);
  SetColWidths(Index, w);
}

// Sets each item's row height from its wrapping columns; when no column wraps, the default height
// stays. A row gets at least 24: a text wrapped to 39 pixels needs 45, an image 32 high needs 38,
// so the row becomes 45.
void TZuvColGrid::DoWordWrap() {
  bool any = false;
  for (Integer i = 0; i < FColumns->GetCount(); ++i) any = any || FColumns->GetItems(i)->GetWordwrap();
  TCanvas* c = PopupCanvas();
  if (!any || !c || !FZivEduzAzod) return;
  // Rows are the outer loop here, so the image carried from row to row is kept separately for each
  // column.
  std::vector<Integer> images(size_t(FColumns->GetCount()), -1);
  for (Integer r = GetFixedRows(); r < GetRowCount() && r - 1 < FZivEduzAzod->GetItems()->GetCount(); ++r) {
    Integer h = 24;
    for (Integer col = 0; col < FColumns->GetCount() && col < GetColCount(); ++col) {
      TDropDownColumn* dc = FColumns->GetItems(col);
      if (!dc->GetWordwrap()) continue;
      UnicodeString text;
      CellContent(col, r - 1, text, images[size_t(col)]);
      Integer ch = images[size_t(col)] >= 0 && FImages ? FImages->GetHeight() + 6 : 0;
      if (!text.empty()) {
        c->GetFont()->Assign(dc->GetFont());
        Integer bottom = 0;
        TextExtent(c, text, DT_WORDBREAK, GetColWidths(col), bottom);
        ch = std::max(ch, bottom + 6);
      }
      h = std::max(h, ch);
    }
    SetRowHeights(r, h);
  }
}

// Paints in layers: background, then lines, then image and text inside the lines. A handler in
// OnDropDownDrawItem replaces all of this, so nothing else is painted for that cell.
void TZuvColGrid::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) {
  TCanvas* canvas = GetCanvas();
  TZuvMultiColumnDropDown* dd = FZivEduzAzod;
  if (dd && dd->OnDropDownDrawItem) {
    dd->OnDropDownDrawItem(dd, ACol, ARow, canvas, ARect);
    return;
  }
  const Integer last = GetColCount() - 1, first = GetFixedCols();
  // Tells the selection painter which end of the bar the cell forms. Of three columns the first is
  // gpLeft, the second gpMiddle and the third gpRight; a lone column is gpFull.
  const TGradientPart part = ACol == first && ACol == last ? gpFull
                             : ACol == first               ? gpLeft
                             : ACol == last                ? gpRight
                                                           : gpMiddle;
  TRect R = CellRect(ACol, ARow);
  Integer image = -1;
  UnicodeString text = ARow >= 0 ? GetCells(ACol, ARow) : UnicodeString();
  TColor background;
  TAlignment alignment = taLeftJustify;
  bool wrap = false, ellipsis = false;
  const bool column = ACol < FColumns->GetCount() && ACol >= first;
  if (column) {
    TDropDownColumn* c = FColumns->GetItems(ACol);
    background = c->GetColor();
    alignment = c->GetAlignment();
    wrap = c->GetWordwrap();
    ellipsis = c->GetEllipsis();
    canvas->GetFont()->Assign(c->GetFont());
    // Row 0 and the blank row of an empty list have no item behind them and keep the text from the
    // grid's cells.
    if (dd && ARow > 0 && ARow - 1 < dd->GetItems()->GetCount()) {
      TDropDownItem* it = dd->GetItems()->GetItems(ARow - 1);
      if (c->GetColumnType() == ctImage) image = it->GetImageIndex();
      if (it->HasColumn(ACol)) text = it->Column(ACol);
    }
  } else {
    background = GetColor();
    canvas->GetFont()->Assign(FHeaderFont.get());
  }
  // The handler may change the text of item cells. For fixed cells its result is replaced by the
  // column header below.
  if (dd && dd->OnDropDownGetItemText) dd->OnDropDownGetItemText(dd, ACol, ARow, text);

  const bool fixed = AState.Contains(gdFixed);
  if (fixed) {
    // Header texts come from the columns only.
    image = -1;
    text = dd && ACol < FColumns->GetCount() ? FColumns->GetItems(ACol)->GetHeader() : UnicodeString();
    // The gradient needs both colours; when either is clNone, the header is filled flat with
    // FHeaderColor.
    if (FHeaderColor == clNone || FHeaderColorTo == clNone) {
      canvas->GetBrush()->SetStyle(bsSolid);
      canvas->GetBrush()->SetColor(FHeaderColor);
      canvas->FillRect(R);
    } else if (dd) {
      dd->DrawGradientBackground(canvas, FHeaderColor, FHeaderColorTo, 80, R, gdVertical);
    } else {
      DrawGradient(canvas, FHeaderColor, FHeaderColorTo, 80, R, false);
    }
  } else if (AState.Contains(gdSelected)) {
    if (dd) {
      dd->DrawSelectionBackground(canvas, R, background, part);
    } else {
      canvas->GetBrush()->SetStyle(bsSolid);
      canvas->GetBrush()->SetColor(clActiveCaption);
      canvas->FillRect(R);
    }
  } else {
    // Rectangle also draws an outline, so the pen takes the background colour to keep a frame from
    // showing.
    canvas->GetPen()->SetColor(background);
    canvas->GetPen()->SetWidth(1);
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->GetBrush()->SetColor(background);
    canvas->Rectangle(R);
  }

  Integer w;
  TPen* pen = canvas->GetPen();
  if (fixed) {
    pen->SetColor(FFixedLineColor);
    pen->SetWidth(1);
    w = 1;
  } else {
    if (FGridLineWidthOwn > 0) pen->SetColor(FLineColor);
    pen->SetWidth(FGridLineWidthOwn);
    // A wide pen is centred on its path, so the line moves inwards by half its width, rounded up:
    // 1 for widths 1 and 2, 2 for width 3.
    w = (FGridLineWidthOwn + 1) / 2;
  }
  const TGridOptions o = GetOptions();
  if ((o.Contains(goHorzLine) && !fixed) || (o.Contains(goFixedHorzLine) && fixed)) {
    canvas->MoveTo(R.Left - w + 1, R.Bottom - w);
    canvas->LineTo(R.Right - w + 1, R.Bottom - w);
  }
  if ((o.Contains(goVertLine) && !fixed) || (o.Contains(goFixedVertLine) && fixed)) {
    const Integer x = GetBiDiMode() != bdLeftToRight ? R.Right - w + 1 : R.Right - w;
    canvas->MoveTo(x, R.Bottom - w);
    canvas->LineTo(x, R.Top - w);
  }

  // Keeps image and text off the lines just drawn.
  R = TRect(R.Left + FGridLineWidthOwn, R.Top + FGridLineWidthOwn, R.Right - FGridLineWidthOwn,
            R.Bottom - FGridLineWidthOwn);
  TRect tr = R;
  if (dd && dd->GetImages() && image >= 0) {
    TCustomImageList* il = dd->GetImages();
    Integer y = R.Top;
    // Centres a smaller image: 16 pixels in a height of 24 start 4 below the top. An image as high
    // as the cell or higher starts at the top.
    if (il->GetHeight() < R.Height()) y = R.Top + (R.Height() - il->GetHeight()) / 2;
    il->Draw(canvas, R.Left + 2, y, image, true);
    tr.Left += il->GetWidth() + 4;
  } else {
    tr.Left += 2;
  }
  if (text.empty()) return;
  // DT_VCENTER works only together with DT_SINGLELINE, so wrapped text starts at the top.
  // DT_NOPREFIX shows an ampersand as it is.
  UINT flags = (wrap ? DT_WORDBREAK | DT_EDITCONTROL : DT_SINGLELINE) | DT_NOPREFIX | DT_EXPANDTABS | DT_VCENTER;
  flags |= alignment == taRightJustify ? DT_RIGHT : alignment == taCenter ? DT_CENTER : DT_LEFT;
  if (ellipsis) flags |= DT_END_ELLIPSIS;
  if (AState.Contains(gdSelected) && dd) canvas->GetFont()->SetColor(dd->GetSelectionTextColor());
  // Comes after the selection colour, so a header always has the header font's own colour.
  if (fixed) canvas->GetFont()->Assign(FHeaderFont.get());
  canvas->GetBrush()->SetStyle(bsClear);
  HDC dc = canvas->GetHandle();
  SetBkMode(dc, TRANSPARENT);
  RECT r = tr;
  DrawTextW(dc, text.c_str(), Integer(text.size()), &r, flags);
}

// Reports a choice, not a mere move of the row: it is reached from a mouse release over a row
// below the header and from Enter.
void TZuvColGrid::SelectionChanged() {
  if (OnSelect) OnSelect(this);
}

void TZuvColGrid::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // Set before the base class handles the click, so that code running while the row moves already
  // sees it.
  FConfirm = true;
  TStringGrid::MouseDown(Button, Shift, X, Y);
}

void TZuvColGrid::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TStringGrid::MouseUp(Button, Shift, X, Y);
  const TGridCoord c = MouseCoord(X, Y);
  // A release over the header or outside the rows chooses nothing.
  if (c.Y >= GetFixedRows() && c.Y < GetRowCount()) SelectionChanged();
}

void TZuvColGrid::KeyDown(Word& Key, TShiftState Shift) {
  FConfirm = true;
  // Alt with Up or Down is passed to the drop-down's window instead of the base grid, so the row
  // does not move.
  if ((Key == VK_UP || Key == VK_DOWN) && (Shift.Contains(ssAlt) || KeyState(VK_MENU) < 0)) {
    if (FZivEduzAzod && FZivEduzAzod->HandleAllocated())
      ::SendMessageW(FZivEduzAzod->GetHandle(), WM_KEYDOWN, Key, 0);
    return;
  }
  // The base class gets Key by reference and may change it, so the Enter test uses a copy.
  const Word key = Key;
  TStringGrid::KeyDown(Key, Shift);
  if (key == VK_RETURN) SelectionChanged();
}

bool TZuvColGrid::DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) {
  // A wheel step moves the row but chooses nothing.
  auto wheel = SetForScope(FMouseWheel, true);
  // Cleared before the base class moves the row; the next MouseDown or KeyDown sets it again.
  FConfirm = false;
  return TStringGrid::DoMouseWheelDown(Shift, MousePos);
}

bool TZuvColGrid::DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) {
  auto wheel = SetForScope(FMouseWheel, true);
  FConfirm = false;
  return TStringGrid::DoMouseWheelUp(Shift, MousePos);
}

void TZuvColGrid::WMLButtonDown(TWMMouse& Message) {
  // Worked out before the base call, which may scroll and so change the top row and left column.
  // With top row 1 and 8 visible rows, rows 1 to 8 are fully shown and row 9 is the edge.
  const TGridCoord c = MouseCoord(Message.XPos(), Message.YPos());
  // A click on the partly shown row or column at the edge must not start a
  // drag that scrolls the list.
  const bool edge = c.Y == GetTopRow() + GetVisibleRowCount() || c.X == GetLeftCol() + GetVisibleColCount() ||
                    (c.X == GetLeftCol() && GetLeftCol() > GetFixedCols());
  TStringGrid::WMLButtonDown(Message);
  // Ends only the drag state; the selection made by the click stays.
  if (edge && FGridState == gsSelecting) FGridState = gsNormal;
}

// Without these codes a dialog would take the arrow keys and Tab to move the focus between
// controls.
void TZuvColGrid::WMGetDlgCode(TWMGetDlgCode& Message) { Message.Result = DLGC_WANTARROWS | DLGC_WANTTAB; }

}  // namespace ZuvMultiColumnDropDown
