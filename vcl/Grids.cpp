// Grids: layout, painting, navigation, scrolling, mouse sizing and moving,
// the editing cycle, the in-place editor and the string grid's cell storage.
#include "vcl/Grids.h"

#include <algorithm>

#include "vcl/Forms.h"

namespace {

const wchar_t* const kIndexOutOfRange = L"Gitterindex außerhalb des gültigen Bereichs";
const wchar_t* const kFixedColTooBig = L"Die Anzahl der festen Spalten muss kleiner als die Spaltenanzahl sein";
const wchar_t* const kFixedRowTooBig = L"Die Anzahl der festen Zeilen muss kleiner als die Zeilenanzahl sein";
const wchar_t* const kFixedNegative = L"Die Anzahl der festen Spalten oder Zeilen darf nicht negativ sein";
const wchar_t* const kNoInsertDelete = L"In Zeilen und Spalten eines Gitters kann nicht eingefügt oder gelöscht werden";

constexpr UINT_PTR kScrollTimer = 1;
constexpr UINT kScrollTimerInterval = 10;
constexpr Integer kScrollScale = 127;

Integer Step(const TGridAxisDrawInfo& a, Integer i) { return std::max(0, a.GetExtent(i) + a.EffectiveLineWidth); }

void CalcAxis(TGridAxisDrawInfo& a, Integer UseExtent) {
  a.GridExtent = UseExtent;
  Integer pos = 0;
  for (Integer i = 0; i < a.FixedCellCount; ++i) pos += Step(a, i);
  a.FixedBoundary = pos;
  a.FullVisBoundary = pos;
  a.LastFullVisibleCell = a.FirstGridCell;
  a.GridBoundary = std::min(pos, UseExtent);
  for (Integer i = a.FirstGridCell; i < a.GridCellCount; ++i) {
    pos += Step(a, i);
    if (pos > a.GridExtent) {
      a.GridBoundary = a.GridExtent;
      return;
    }
    a.LastFullVisibleCell = i;
    a.FullVisBoundary = pos;
    a.GridBoundary = pos;
  }
}

// Calls Visit(index, start) for every cell drawn on the axis: the fixed ones,
// then from the first scrolled-in cell until the client edge.
template <class F>
void ForVisible(const TGridAxisDrawInfo& a, F Visit) {
  Integer pos = 0;
  for (Integer i = 0; i < a.FixedCellCount && i < a.GridCellCount; ++i) {
    if (!Visit(i, pos)) return;
    pos += Step(a, i);
  }
  for (Integer i = a.FirstGridCell; i < a.GridCellCount && pos < a.GridExtent; ++i) {
    if (!Visit(i, pos)) return;
    pos += Step(a, i);
  }
}

// Start pixel of a line, or -1 when it is not drawn.
Integer LinePos(const TGridAxisDrawInfo& a, Integer Line) {
  Integer found = -1;
  ForVisible(a, [&](Integer i, Integer start) {
    if (i == Line) {
      found = start;
      return false;
    }
    return true;
  });
  return found;
}

Integer CoordOf(const TGridAxisDrawInfo& a, Integer V) {
  if (V < 0 || V >= a.GridBoundary) return -1;
  Integer found = -1;
  ForVisible(a, [&](Integer i, Integer start) {
    if (V >= start && V < start + Step(a, i)) {
      found = i;
      return false;
    }
    return true;
  });
  return found;
}

// Pixel span [S, E) of the drawn cells of [Lo, Hi] on the axis.
bool AxisSpan(const TGridAxisDrawInfo& a, Integer Lo, Integer Hi, Integer& S, Integer& E) {
  S = -1;
  E = -1;
  ForVisible(a, [&](Integer i, Integer start) {
    if (i >= Lo && i <= Hi) {
      if (S < 0) S = start;
      E = start + std::max(0, a.GetExtent(i));
    }
    return true;
  });
  if (S < 0) return false;
  E = std::min(E, a.GridBoundary);
  return E > S || (E == S && a.GetExtent(Lo) == 0);
}

TGridRect GridRect(TGridCoord A, TGridCoord B) {
  return {std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y)};
}

// The current position on the fixed 0..127 scale.
Integer ScalePos(Integer First, Integer Fixed, Integer Count, Integer Visible) {
  Integer range = Count - Visible - Fixed;
  if (range <= 0) return First > Fixed ? kScrollScale : 0;
  return std::clamp(MulDiv(First - Fixed, kScrollScale, range), 0, kScrollScale);
}

template <class T>
void MoveItem(std::vector<T>& v, Integer From, Integer To) {
  if (From < To)
    std::rotate(v.begin() + From, v.begin() + From + 1, v.begin() + To + 1);
  else if (To < From)
    std::rotate(v.begin() + To, v.begin() + From, v.begin() + From + 1);
}

// Where an index ends up when the line From moves to To.
Integer MovedIndex(Integer I, Integer From, Integer To) {
  if (I == From) return To;
  if (From < To && I > From && I <= To) return I - 1;
  if (To < From && I >= To && I < From) return I + 1;
  return I;
}

}  // namespace

// ---- TInplaceEdit -------------------------------------------------------

TInplaceEdit::TInplaceEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
  FVisible = false;
  FTabStop = false;
  FCtl3D = false;
  FParentCtl3D = false;
  FBorderStyle = bsNone;
  FAutoSelect = false;
  FControlStyle.Include(csNoDesignVisible);
}

TInplaceEdit::~TInplaceEdit() {
  if (FGrid && FGrid->FInplaceEdit == this) FGrid->FInplaceEdit = nullptr;
  FGrid = nullptr;
  if (FParent) FParent->RemoveControl(this);
  DestroyingWindowed();
}

void TInplaceEdit::CreateParams(TCreateParams& Params) {
  TCustomMaskEdit::CreateParams(Params);
  Params.Style &= ~DWORD(WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL);
  Params.Style |= ES_MULTILINE | WS_CLIPSIBLINGS;
  if (!FWordWrap) Params.Style |= ES_AUTOHSCROLL;
  if (FAlignment == taRightJustify)
    Params.Style |= ES_RIGHT;
  else if (FAlignment == taCenter)
    Params.Style |= ES_CENTER;
  Params.ExStyle &= ~DWORD(WS_EX_CLIENTEDGE);
}

void TInplaceEdit::CreateWnd() {
  TCustomMaskEdit::CreateWnd();
  BoundsChanged();
}

void TInplaceEdit::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  TCustomMaskEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
  BoundsChanged();
}

void TInplaceEdit::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
      if (FGrid && FGrid->GetOptions().Contains(goTabs)) Message.Result |= DLGC_WANTTAB;
      return;
    case WM_CHAR:
    case WM_KEYDOWN:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO: {
      // The masked input rewrites the multi-line window with WM_SETTEXT,
      // which the system does not report: a change it made is reported here.
      if (!HandleAllocated()) break;
      const UnicodeString before = TCustomEdit::GetTextValue();
      const bool saved = FChangeSeen;
      FChangeSeen = false;
      TCustomMaskEdit::WndProc(Message);
      if (!FChangeSeen && FHandle && !FSettingText && TCustomEdit::GetTextValue() != before) Change();
      FChangeSeen = saved;
      return;
    }
  }
  TCustomMaskEdit::WndProc(Message);
}

void TInplaceEdit::CNCommand(TWMCommand& Message) {
  if (Message.NotifyCode() == EN_CHANGE && FSettingText) {
    Message.Result = 0;
    return;
  }
  TCustomMaskEdit::CNCommand(Message);
}

void TInplaceEdit::SetTextValue(const UnicodeString& v) {
  if (!HandleAllocated()) {
    TCustomMaskEdit::SetTextValue(v);
    return;
  }
  const UnicodeString before = TCustomEdit::GetTextValue();
  // A multi-line EDIT does not report text set by WM_SETTEXT; report it
  // here, once, whatever the system does.
  FSettingText = true;
  try {
    TCustomMaskEdit::SetTextValue(v);
  } catch (...) {
    FSettingText = false;
    throw;
  }
  FSettingText = false;
  if (TCustomEdit::GetTextValue() != before) Change();
}

void TInplaceEdit::Change() {
  FChangeSeen = true;
  TCustomMaskEdit::Change();
  if (FGrid && !FContentsUpdating) FGrid->UpdateText();
}

void TInplaceEdit::WMSetFocus(TWMSetFocus& Message) {
  TCustomMaskEdit::WMSetFocus(Message);
  if (FGrid) FGrid->InvalidateCell(FGrid->GetCol(), FGrid->GetRow());
}

void TInplaceEdit::WMKillFocus(TWMKillFocus& Message) {
  TCustomMaskEdit::WMKillFocus(Message);
  // The text is already in the cell (every change is written); the cell
  // only loses its focused look when focus leaves grid and editor.
  if (FGrid && FGrid->HandleAllocated()) FGrid->InvalidateCell(FGrid->GetCol(), FGrid->GetRow());
}

bool TInplaceEdit::DoMouseWheel(TShiftState Shift, Integer WheelDelta, const TPoint& MousePos) {
  if (FGrid) return FGrid->DoMouseWheel(Shift, WheelDelta, MousePos);
  return TCustomMaskEdit::DoMouseWheel(Shift, WheelDelta, MousePos);
}

bool TInplaceEdit::CanModify() { return !FGrid || FGrid->CanEditModify(); }

void TInplaceEdit::SendToParent(Word& Key, TShiftState Shift) {
  if (FGrid) FGrid->KeyDown(Key, Shift);
  Key = 0;
}

void TInplaceEdit::KeyDown(Word& Key, TShiftState Shift) {
  const bool forward = FGrid && FGrid->GetOptions().Contains(goAlwaysShowEditor);
  const Integer len = GetTextLen();
  const Integer ss = GetSelStart(), sl = GetSelLength();
  // Whole text selected counts as both edges.
  const bool leftSide = ss == 0 && (sl == 0 || sl == len);
  const bool rightSide = ss + sl == len && (sl == 0 || sl == len);
  switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
      SendToParent(Key, Shift);
      break;
    case VK_LEFT:
    case VK_HOME:
      if (forward && leftSide) SendToParent(Key, Shift);
      break;
    case VK_RIGHT:
    case VK_END:
      if (forward && rightSide) SendToParent(Key, Shift);
      break;
    case VK_TAB:
      if (FGrid && FGrid->GetOptions().Contains(goTabs) && !Shift.Contains(ssAlt)) SendToParent(Key, Shift);
      break;
    case VK_DELETE:
      if (!CanModify()) Key = 0;
      break;
    case VK_F2:
      Deselect();
      Key = 0;
      break;
  }
  if (Key != 0) TCustomMaskEdit::KeyDown(Key, Shift);
}

void TInplaceEdit::KeyPress(wchar_t& Key) {
  if (FGrid) FGrid->KeyPress(Key);
  if (Key >= 32 && FGrid && !FGrid->CanEditAcceptKey(Key)) {
    Key = 0;
    MessageBeep(0);
  }
  switch (Key) {
    case 9:
      Key = 0;
      break;
    case 27:
      Key = 0;
      // Back to the text the cell had when editing began; the change is
      // written to the cell like any other.
      if (GetTextValue() != FStartText) SetTextValue(FStartText);
      if (FGrid) FGrid->HideEditor();
      break;
    case 13:
      if (GetSelStart() == 0 && GetSelLength() == GetTextLen())
        Deselect();
      else
        SelectAll();
      Key = 0;
      break;
    case 10:
      Key = 0;  // the window is multi-line only for its formatting rectangle
      break;
    default:
      if ((Key == 8 || Key == 22 || Key == 24 || Key >= 32) && !CanModify()) Key = 0;
      break;
  }
  if (Key != 0) TCustomMaskEdit::KeyPress(Key);
}

void TInplaceEdit::KeyUp(Word& Key, TShiftState Shift) { TCustomMaskEdit::KeyUp(Key, Shift); }

void TInplaceEdit::UpdateContents() {
  if (!FGrid) return;
  HandleNeeded();
  const Integer c = FGrid->GetCol(), r = FGrid->GetRow();
  FContentsUpdating = true;
  try {
    SetEditMask(FGrid->GetEditMask(c, r));
    SetTextValue(FGrid->GetEditText(c, r));
    SetMaxLength(std::max(0, FGrid->GetEditLimit()));
  } catch (...) {
    FContentsUpdating = false;
    throw;
  }
  FContentsUpdating = false;
  FStartText = GetTextValue();
  SetModified(false);
}

void TInplaceEdit::BoundsChanged() {
  if (!HandleAllocated()) return;
  RECT r{2, 2, std::max(2, FWidth - 2), FHeight};
  ::SendMessageW(FHandle, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
  ::SendMessageW(FHandle, EM_SCROLLCARET, 0, 0);
}

bool TInplaceEdit::Visible() const { return FHandle && IsWindowVisible(FHandle); }

void TInplaceEdit::UpdateLoc(const TRect& Loc) {
  HandleNeeded();
  if (!FVisible) SetVisible(true);
  ::SetWindowPos(FHandle, HWND_TOP, Loc.Left, Loc.Top, Loc.Width(), Loc.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
  SetBounds(Loc.Left, Loc.Top, Loc.Width(), Loc.Height());
}

bool TInplaceEdit::PosEqual(const TRect& Rect) { return HandleAllocated() && GetBoundsRect() == Rect; }

void TInplaceEdit::Move(const TRect& Loc) {
  UpdateLoc(Loc);
  if (FGrid && FGrid->IsActiveControl() && GetFocus() != FHandle) SetFocus();
}

void TInplaceEdit::SetFocus() {
  if (!HandleAllocated() || !IsWindowVisible(FHandle)) return;
  TCustomMaskEdit::SetFocus();
}

void TInplaceEdit::Invalidate() {
  TCustomMaskEdit::Invalidate();
  if (FGrid && FGrid->HandleAllocated() && HandleAllocated()) {
    RECT r;
    ::GetWindowRect(FHandle, &r);
    MapWindowPoints(nullptr, FGrid->FHandle, reinterpret_cast<POINT*>(&r), 2);
    InvalidateRect(FGrid->FHandle, &r, FALSE);
  }
}

void TInplaceEdit::Hide() {
  if (!HandleAllocated() || !IsWindowVisible(FHandle)) return;
  const bool hadFocus = GetFocus() == FHandle;
  SetVisible(false);
  ::ShowWindow(FHandle, SW_HIDE);
  if (hadFocus && FGrid && FGrid->HandleAllocated()) ::SetFocus(FGrid->FHandle);
}

void TInplaceEdit::Deselect() {
  if (HandleAllocated()) ::SendMessageW(FHandle, EM_SETSEL, 0x7FFFFFFF, LPARAM(-1));
}

void TInplaceEdit::SetAlignment(TAlignment v) {
  if (FAlignment == v) return;
  FAlignment = v;
  RecreateIfAllocated();
}

void TInplaceEdit::SetWordWrap(bool v) {
  if (FWordWrap == v) return;
  FWordWrap = v;
  RecreateIfAllocated();
}

// ---- TCustomGrid: construction and counts --------------------------------

TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle = TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks, csNeedsBorderPaint};
  FOptions = TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
  FColWidths.assign(size_t(FColCount), FDefaultColWidth);
  FRowHeights.assign(size_t(FRowCount), FDefaultRowHeight);
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  FWidth = FColCount * (FDefaultColWidth + FGridLineWidth);
  FHeight = FRowCount * (FDefaultRowHeight + FGridLineWidth);
}

TCustomGrid::~TCustomGrid() { DestroyingWindowed(); }

void TCustomGrid::CheckCoord(Integer ACol, Integer ARow) const {
  if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= FRowCount) throw EInvalidGridOperation(kIndexOutOfRange);
}

void TCustomGrid::ChangeSize(Integer NewColCount, Integer NewRowCount) {
  NewColCount = std::max(1, NewColCount);
  NewRowCount = std::max(1, NewRowCount);
  if (NewColCount == FColCount && NewRowCount == FRowCount) return;
  const Integer oldCols = FColCount, oldRows = FRowCount;
  if (NewColCount <= FFixedCols) FFixedCols = NewColCount - 1;
  if (NewRowCount <= FFixedRows) FFixedRows = NewRowCount - 1;
  FColWidths.resize(size_t(NewColCount), FDefaultColWidth);
  FRowHeights.resize(size_t(NewRowCount), FDefaultRowHeight);
  FColCount = NewColCount;
  FRowCount = NewRowCount;
  auto clampX = [&](Integer x) { return std::clamp(x, std::min(FFixedCols, FColCount - 1), FColCount - 1); };
  auto clampY = [&](Integer y) { return std::clamp(y, std::min(FFixedRows, FRowCount - 1), FRowCount - 1); };
  FCurrent = {clampX(FCurrent.X), clampY(FCurrent.Y)};
  FAnchor = {clampX(FAnchor.X), clampY(FAnchor.Y)};
  if (FOptions.Contains(goRowSelect)) FAnchor.X = FColCount - 1;
  FTopLeft = {clampX(FTopLeft.X), clampY(FTopLeft.Y)};
  if (FInplaceCol >= FColCount || FInplaceRow >= FRowCount) FInplaceCol = FInplaceRow = -1;
  SizeChanged(oldCols, oldRows);
  UpdateScrollRange();
  InvalidateGrid();
  if (EditorVisible()) UpdateEdit();
}

void TCustomGrid::SetColCount(Integer v) { ChangeSize(v, FRowCount); }
void TCustomGrid::SetRowCount(Integer v) { ChangeSize(FColCount, v); }

void TCustomGrid::SetFixedCols(Integer v) {
  if (v == FFixedCols) return;
  if (v < 0) throw EInvalidGridOperation(kFixedNegative);
  if (v >= FColCount) throw EInvalidGridOperation(kFixedColTooBig);
  FFixedCols = v;
  FTopLeft.X = FCurrent.X = v;
  FAnchor.X = FOptions.Contains(goRowSelect) ? FColCount - 1 : v;
  UpdateScrollRange();
  InvalidateGrid();
}

void TCustomGrid::SetFixedRows(Integer v) {
  if (v == FFixedRows) return;
  if (v < 0) throw EInvalidGridOperation(kFixedNegative);
  if (v >= FRowCount) throw EInvalidGridOperation(kFixedRowTooBig);
  FFixedRows = v;
  FTopLeft.Y = FCurrent.Y = FAnchor.Y = v;
  UpdateScrollRange();
  InvalidateGrid();
}

// ---- Sizes ------------------------------------------------------------------

Integer TCustomGrid::GetColWidths(Integer Index) const {
  if (Index < 0 || Index >= FColCount) return FDefaultColWidth;
  return FColWidths[size_t(Index)];
}

void TCustomGrid::SetColWidths(Integer Index, Integer Value) {
  if (Index < 0 || Index >= FColCount) throw EInvalidGridOperation(kIndexOutOfRange);
  if (FColWidths[size_t(Index)] == Value) return;
  FColWidths[size_t(Index)] = Value;
  ColWidthsChanged();
}

Integer TCustomGrid::GetRowHeights(Integer Index) const {
  if (Index < 0 || Index >= FRowCount) return FDefaultRowHeight;
  return FRowHeights[size_t(Index)];
}

void TCustomGrid::SetRowHeights(Integer Index, Integer Value) {
  if (Index < 0 || Index >= FRowCount) throw EInvalidGridOperation(kIndexOutOfRange);
  if (FRowHeights[size_t(Index)] == Value) return;
  FRowHeights[size_t(Index)] = Value;
  RowHeightsChanged();
}

void TCustomGrid::SetDefaultColWidth(Integer v) {
  FDefaultColWidth = v;
  std::fill(FColWidths.begin(), FColWidths.end(), v);
  ColWidthsChanged();
}

void TCustomGrid::SetDefaultRowHeight(Integer v) {
  FDefaultRowHeight = v;
  std::fill(FRowHeights.begin(), FRowHeights.end(), v);
  RowHeightsChanged();
}

void TCustomGrid::SetGridLineWidth(Integer v) {
  v = std::max(0, v);
  if (v == FGridLineWidth) return;
  FGridLineWidth = v;
  UpdateScrollRange();
  InvalidateGrid();
}

Integer TCustomGrid::GetGridWidth() {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  return info.Horz.GridBoundary;
}

Integer TCustomGrid::GetGridHeight() {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  return info.Vert.GridBoundary;
}

void TCustomGrid::ColWidthsChanged() {
  UpdateScrollRange();
  InvalidateGrid();
  if (EditorVisible()) UpdateEdit();
}

void TCustomGrid::RowHeightsChanged() {
  UpdateScrollRange();
  InvalidateGrid();
  if (EditorVisible()) UpdateEdit();
}

void TCustomGrid::SizeChanged(Integer, Integer) {}

// ---- Options and appearance ---------------------------------------------

void TCustomGrid::SetOptions(TGridOptions v) {
  if (v.Contains(goRowSelect)) v.Exclude(goAlwaysShowEditor);
  if (v == FOptions) return;
  FOptions = v;
  if (FOptions.Contains(goRowSelect)) {
    FAnchor.X = FColCount - 1;
    FCurrent.X = std::min(FFixedCols, FColCount - 1);
  }
  if (FOptions.Contains(goAlwaysShowEditor))
    ShowEditor();
  else if (FEditorMode && (!FOptions.Contains(goEditing) || FOptions.Contains(goRowSelect)))
    HideEditor();
  UpdateScrollRange();
  InvalidateGrid();
}

void TCustomGrid::SetScrollBars(TScrollStyle v) {
  if (v == FScrollBars) return;
  FScrollBars = v;
  RecreateIfAllocated();
}

void TCustomGrid::SetBorderStyle(TBorderStyle v) {
  if (v == FBorderStyle) return;
  FBorderStyle = v;
  RecreateIfAllocated();
}

void TCustomGrid::SetDefaultDrawing(bool v) {
  if (v == FDefaultDrawing) return;
  FDefaultDrawing = v;
  InvalidateGrid();
}

void TCustomGrid::SetDrawingStyle(TGridDrawingStyle v) {
  if (v == FDrawingStyle) return;
  FDrawingStyle = v;
  InvalidateGrid();
}

void TCustomGrid::SetFixedColor(TColor v) {
  if (v == FFixedColor) return;
  FFixedColor = v;
  InvalidateGrid();
}

// ---- Layout -------------------------------------------------------------

void TCustomGrid::CalcDrawInfoXY(TGridDrawInfo& DrawInfo, Integer UseWidth, Integer UseHeight) {
  auto& h = DrawInfo.Horz;
  h.EffectiveLineWidth =
      (FOptions.Contains(goFixedVertLine) || FOptions.Contains(goVertLine)) ? FGridLineWidth : 0;
  h.FixedCellCount = FFixedCols;
  h.FirstGridCell = FTopLeft.X;
  h.GridCellCount = FColCount;
  h.GetExtent = [this](Integer i) { return GetColWidths(i); };
  CalcAxis(h, UseWidth);
  auto& v = DrawInfo.Vert;
  v.EffectiveLineWidth =
      (FOptions.Contains(goFixedHorzLine) || FOptions.Contains(goHorzLine)) ? FGridLineWidth : 0;
  v.FixedCellCount = FFixedRows;
  v.FirstGridCell = FTopLeft.Y;
  v.GridCellCount = FRowCount;
  v.GetExtent = [this](Integer i) { return GetRowHeights(i); };
  CalcAxis(v, UseHeight);
}

void TCustomGrid::CalcDrawInfo(TGridDrawInfo& DrawInfo) {
  TRect r = GetClientRect();
  CalcDrawInfoXY(DrawInfo, r.Width(), r.Height());
}

void TCustomGrid::CalcFixedInfo(TGridDrawInfo& DrawInfo) { CalcDrawInfo(DrawInfo); }

Integer TCustomGrid::GetVisibleColCount() {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  return std::max(0, info.Horz.LastFullVisibleCell - FTopLeft.X + 1);
}

Integer TCustomGrid::GetVisibleRowCount() {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  return std::max(0, info.Vert.LastFullVisibleCell - FTopLeft.Y + 1);
}

TGridCoord TCustomGrid::CalcMaxTopLeft() {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  auto maxFirst = [](const TGridAxisDrawInfo& a) {
    Integer avail = a.GridExtent - a.FixedBoundary;
    Integer result = a.GridCellCount - 1, used = 0;
    for (Integer i = a.GridCellCount - 1; i >= a.FixedCellCount; --i) {
      used += Step(a, i);
      if (used > avail) break;
      result = i;
    }
    return std::max(result, std::min(a.FixedCellCount, a.GridCellCount - 1));
  };
  return {maxFirst(info.Horz), maxFirst(info.Vert)};
}

TRect TCustomGrid::BoxRect(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom) {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  if (ALeft > ARight) std::swap(ALeft, ARight);
  if (ATop > ABottom) std::swap(ATop, ABottom);
  Integer x0, x1, y0, y1;
  if (!AxisSpan(info.Horz, ALeft, ARight, x0, x1) || !AxisSpan(info.Vert, ATop, ABottom, y0, y1))
    return TRect(0, 0, 0, 0);
  return TRect(x0, y0, x1, y1);
}

TRect TCustomGrid::CellRect(Integer ACol, Integer ARow) { return BoxRect(ACol, ARow, ACol, ARow); }

TGridCoord TCustomGrid::MouseCoord(Integer X, Integer Y) {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  TGridCoord c{CoordOf(info.Horz, X), CoordOf(info.Vert, Y)};
  if (c.X < 0 || c.Y < 0) return {-1, -1};
  return c;
}

void TCustomGrid::MouseToCell(Integer X, Integer Y, Integer& ACol, Integer& ARow) {
  TGridCoord c = MouseCoord(X, Y);
  ACol = c.X;
  ARow = c.Y;
}

// ---- Invalidation -----------------------------------------------------------

void TCustomGrid::InvalidateGridRect(const TGridRect& Rect) {
  if (!HandleAllocated()) return;
  TRect r = BoxRect(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
  if (r.Right <= r.Left && r.Bottom <= r.Top) return;
  r.Right += FGridLineWidth;
  r.Bottom += FGridLineWidth;
  InvalidateRect(FHandle, r.ptr(), FALSE);
}

void TCustomGrid::InvalidateCell(Integer ACol, Integer ARow) { InvalidateGridRect({ACol, ARow, ACol, ARow}); }
void TCustomGrid::InvalidateRow(Integer ARow) { InvalidateGridRect({0, ARow, FColCount - 1, ARow}); }
void TCustomGrid::InvalidateCol(Integer ACol) { InvalidateGridRect({ACol, 0, ACol, FRowCount - 1}); }

void TCustomGrid::InvalidateGrid() {
  if (HandleAllocated()) InvalidateRect(FHandle, nullptr, FALSE);
}

void TCustomGrid::InvalidateEditor() {
  FInplaceCol = -1;
  FInplaceRow = -1;
  UpdateEdit();
}

// ---- Selection and the current cell --------------------------------------

TGridRect TCustomGrid::GetSelection() const { return GridRect(FCurrent, FAnchor); }

void TCustomGrid::SetSelection(const TGridRect& v) {
  CheckCoord(v.Left, v.Top);
  CheckCoord(v.Right, v.Bottom);
  TGridRect oldSel = GetSelection();
  FAnchor = v.TopLeft();
  FCurrent = v.BottomRight();
  if (FOptions.Contains(goRowSelect)) {
    FAnchor.X = FColCount - 1;
    FCurrent.X = std::min(FFixedCols, FColCount - 1);
  }
  SelectionMoved(oldSel);
}

void TCustomGrid::SelectionMoved(const TGridRect& OldSel) {
  if (!HandleAllocated()) return;
  InvalidateGridRect(OldSel);
  InvalidateGridRect(GetSelection());
}

void TCustomGrid::MoveCurrent(Integer ACol, Integer ARow, bool MoveAnchor, bool Show) {
  CheckCoord(ACol, ARow);
  if (!SelectCell(ACol, ARow)) return;
  const TGridRect oldSel = GetSelection();
  const TGridCoord oldCur = FCurrent;
  FCurrent = {ACol, ARow};
  if (!FOptions.Contains(goAlwaysShowEditor)) HideEditor();
  if (MoveAnchor || !FOptions.Contains(goRangeSelect)) {
    FAnchor = FCurrent;
    if (FOptions.Contains(goRowSelect)) FAnchor.X = FColCount - 1;
  }
  if (FOptions.Contains(goRowSelect)) FCurrent.X = std::min(FFixedCols, FColCount - 1);
  if (Show) ClampInView(FCurrent);
  SelectionMoved(oldSel);
  InvalidateCell(oldCur.X, oldCur.Y);
  InvalidateCell(FCurrent.X, FCurrent.Y);
  if (FOptions.Contains(goAlwaysShowEditor) && FEditorMode) UpdateEdit();
}

void TCustomGrid::MoveColRow(Integer ACol, Integer ARow, bool MoveAnchor, bool Show) {
  MoveCurrent(ACol, ARow, MoveAnchor, Show);
}

void TCustomGrid::FocusCell(Integer ACol, Integer ARow, bool MoveAnchor) {
  MoveCurrent(ACol, ARow, MoveAnchor, true);
  UpdateEdit();
  Click();
}

void TCustomGrid::SetCol(Integer v) {
  if (v != FCurrent.X) FocusCell(v, FCurrent.Y, true);
}

void TCustomGrid::SetRow(Integer v) {
  if (v != FCurrent.Y) FocusCell(FCurrent.X, v, true);
}

void TCustomGrid::MoveAnchor(const TGridCoord& NewAnchor) {
  if (!FOptions.Contains(goRangeSelect)) {
    MoveCurrent(NewAnchor.X, NewAnchor.Y, true, true);
    return;
  }
  CheckCoord(NewAnchor.X, NewAnchor.Y);
  TGridRect oldSel = GetSelection();
  FAnchor = NewAnchor;
  if (FOptions.Contains(goRowSelect)) FAnchor.X = FColCount - 1;
  ClampInView(NewAnchor);
  SelectionMoved(oldSel);
}

// ---- Scrolling --------------------------------------------------------------

void TCustomGrid::SetLeftCol(Integer v) {
  v = std::clamp(v, std::min(FFixedCols, FColCount - 1), FColCount - 1);
  if (v != FTopLeft.X) MoveTopLeft(v, FTopLeft.Y);
}

void TCustomGrid::SetTopRow(Integer v) {
  v = std::clamp(v, std::min(FFixedRows, FRowCount - 1), FRowCount - 1);
  if (v != FTopLeft.Y) MoveTopLeft(FTopLeft.X, v);
}

void TCustomGrid::MoveTopLeft(Integer ALeft, Integer ATop) {
  if (ALeft == FTopLeft.X && ATop == FTopLeft.Y) return;
  FTopLeft = {ALeft, ATop};
  UpdateScrollPos();
  InvalidateGrid();
  if (EditorVisible()) UpdateEdit();
  TopLeftChanged();
}

void TCustomGrid::TopLeftChanged() {}

void TCustomGrid::ClampInView(const TGridCoord& Coord) {
  if (!HandleAllocated() && GetClientRect().Width() <= 0) return;
  TGridDrawInfo info;
  CalcDrawInfo(info);
  auto firstFor = [](const TGridAxisDrawInfo& a, Integer target, Integer first) {
    if (target < a.FixedCellCount) return first;
    if (target < first) return target;
    if (target <= a.LastFullVisibleCell) return first;
    // The first cell that still shows the target fully, at most the target.
    Integer avail = a.GridExtent - a.FixedBoundary;
    Integer result = target, used = Step(a, target);
    for (Integer i = target - 1; i >= a.FixedCellCount; --i) {
      used += Step(a, i);
      if (used > avail) break;
      result = i;
    }
    return result;
  };
  Integer l = firstFor(info.Horz, Coord.X, FTopLeft.X);
  Integer t = firstFor(info.Vert, Coord.Y, FTopLeft.Y);
  MoveTopLeft(l, t);
}

void TCustomGrid::UpdateScrollRange() {
  if (!HandleAllocated()) return;
  static thread_local bool busy = false;
  if (busy) return;
  busy = true;
  // Showing or hiding one bar changes the client size and may change the
  // other: settle in a few passes.
  for (int pass = 0; pass < 3; ++pass) {
    TGridCoord maxTL = CalcMaxTopLeft();
    const bool wantV = (FScrollBars == ssVertical || FScrollBars == ssBoth) && maxTL.Y > FFixedRows;
    const bool wantH = (FScrollBars == ssHorizontal || FScrollBars == ssBoth) && maxTL.X > FFixedCols;
    const LONG style = GetWindowLongW(FHandle, GWL_STYLE);
    const bool hasV = style & WS_VSCROLL, hasH = style & WS_HSCROLL;
    if (wantV == hasV && wantH == hasH) break;
    if (wantV != hasV) {
      ::SetScrollRange(FHandle, SB_VERT, 0, wantV ? kScrollScale : 0, FALSE);
      ::ShowScrollBar(FHandle, SB_VERT, wantV);
    }
    if (wantH != hasH) {
      ::SetScrollRange(FHandle, SB_HORZ, 0, wantH ? kScrollScale : 0, FALSE);
      ::ShowScrollBar(FHandle, SB_HORZ, wantH);
    }
  }
  const LONG style = GetWindowLongW(FHandle, GWL_STYLE);
  if (style & WS_VSCROLL) ::SetScrollRange(FHandle, SB_VERT, 0, kScrollScale, FALSE);
  if (style & WS_HSCROLL) ::SetScrollRange(FHandle, SB_HORZ, 0, kScrollScale, FALSE);
  busy = false;
  // A grown client or shrunk content may leave empty space: pull the top-left back.
  TGridCoord maxTL = CalcMaxTopLeft();
  TGridCoord tl{std::min(FTopLeft.X, std::max(maxTL.X, std::min(FFixedCols, FColCount - 1))),
                std::min(FTopLeft.Y, std::max(maxTL.Y, std::min(FFixedRows, FRowCount - 1)))};
  if (tl.X != FTopLeft.X || tl.Y != FTopLeft.Y)
    MoveTopLeft(tl.X, tl.Y);
  else
    UpdateScrollPos();
}

void TCustomGrid::UpdateScrollPos() {
  if (!HandleAllocated()) return;
  const LONG style = GetWindowLongW(FHandle, GWL_STYLE);
  if (style & WS_VSCROLL)
    ::SetScrollPos(FHandle, SB_VERT, ScalePos(FTopLeft.Y, FFixedRows, FRowCount, GetVisibleRowCount()), TRUE);
  if (style & WS_HSCROLL)
    ::SetScrollPos(FHandle, SB_HORZ, ScalePos(FTopLeft.X, FFixedCols, FColCount, GetVisibleColCount()), TRUE);
}

void TCustomGrid::ModifyScrollBar(int ScrollBar, int ScrollCode, int Pos) {
  const bool vert = ScrollBar == SB_VERT;
  const Integer fixed = vert ? FFixedRows : FFixedCols;
  const Integer count = vert ? FRowCount : FColCount;
  const Integer first = vert ? FTopLeft.Y : FTopLeft.X;
  const Integer visible = vert ? GetVisibleRowCount() : GetVisibleColCount();
  const TGridCoord maxTL = CalcMaxTopLeft();
  const Integer maxFirst = std::max(vert ? maxTL.Y : maxTL.X, std::min(fixed, count - 1));
  Integer n = first;
  switch (ScrollCode) {
    case SB_LINEUP: n = first - 1; break;
    case SB_LINEDOWN: n = first + 1; break;
    case SB_PAGEUP: n = first - std::max(1, visible); break;
    case SB_PAGEDOWN: n = first + std::max(1, visible); break;
    case SB_THUMBTRACK:
      if (!FOptions.Contains(goThumbTracking)) return;
      [[fallthrough]];
    case SB_THUMBPOSITION:
      n = MulDiv(std::clamp(Pos, 0, kScrollScale), std::max(0, count - visible - fixed), kScrollScale) + fixed;
      break;
    case SB_TOP: n = fixed; break;
    case SB_BOTTOM: n = maxFirst; break;
    default: return;
  }
  n = std::clamp(n, std::min(fixed, count - 1), maxFirst);
  if (vert)
    MoveTopLeft(FTopLeft.X, n);
  else
    MoveTopLeft(n, FTopLeft.Y);
  // The thumb always shows the position reached (also after a refused move).
  UpdateScrollPos();
}

void TCustomGrid::WMHScroll(TWMScroll& Message) {
  if (Message.ScrollBar()) {
    TCustomControl::WMHScroll(Message);
    return;
  }
  ModifyScrollBar(SB_HORZ, Message.ScrollCode(), Message.Pos());
  Message.Result = 0;
}

void TCustomGrid::WMVScroll(TWMScroll& Message) {
  if (Message.ScrollBar()) {
    TCustomControl::WMVScroll(Message);
    return;
  }
  ModifyScrollBar(SB_VERT, Message.ScrollCode(), Message.Pos());
  Message.Result = 0;
}

// ---- Moving columns and rows ------------------------------------------

void TCustomGrid::MoveColumn(Integer FromIndex, Integer ToIndex) {
  if (FromIndex < 0 || ToIndex < 0 || FromIndex >= FColCount || ToIndex >= FColCount)
    throw EInvalidGridOperation(kIndexOutOfRange);
  if (FromIndex == ToIndex) return;
  MoveItem(FColWidths, FromIndex, ToIndex);
  const TGridRect oldSel = GetSelection();
  FCurrent.X = MovedIndex(FCurrent.X, FromIndex, ToIndex);
  if (!FOptions.Contains(goRowSelect)) FAnchor.X = MovedIndex(FAnchor.X, FromIndex, ToIndex);
  if (FOptions.Contains(goRowSelect)) FCurrent.X = std::min(FFixedCols, FColCount - 1);
  FInplaceCol = -1;
  ColumnMoved(FromIndex, ToIndex);
  SelectionMoved(oldSel);
  InvalidateGrid();
  if (EditorVisible()) UpdateEdit();
}

void TCustomGrid::MoveRow(Integer FromIndex, Integer ToIndex) {
  if (FromIndex < 0 || ToIndex < 0 || FromIndex >= FRowCount || ToIndex >= FRowCount)
    throw EInvalidGridOperation(kIndexOutOfRange);
  if (FromIndex == ToIndex) return;
  MoveItem(FRowHeights, FromIndex, ToIndex);
  const TGridRect oldSel = GetSelection();
  FCurrent.Y = MovedIndex(FCurrent.Y, FromIndex, ToIndex);
  FAnchor.Y = MovedIndex(FAnchor.Y, FromIndex, ToIndex);
  FInplaceRow = -1;
  RowMoved(FromIndex, ToIndex);
  SelectionMoved(oldSel);
  InvalidateGrid();
  if (EditorVisible()) UpdateEdit();
}

void TCustomGrid::ColumnMoved(Integer, Integer) {}
void TCustomGrid::RowMoved(Integer, Integer) {}

void TCustomGrid::DeleteColumn(Integer ACol) {
  MoveColumn(ACol, FColCount - 1);
  SetColCount(FColCount - 1);
}

void TCustomGrid::DeleteRow(Integer ARow) {
  MoveRow(ARow, FRowCount - 1);
  SetRowCount(FRowCount - 1);
}

// ---- Editing ----------------------------------------------------------------

bool TCustomGrid::IsActiveControl() {
  if (!HandleAllocated()) return false;
  HWND f = GetFocus();
  if (f && f == FHandle) return true;
  if (FInplaceEdit && FInplaceEdit->HandleAllocated() && f == FInplaceEdit->FHandle) return true;
  if (TCustomForm* form = GetParentForm(this)) {
    // A form that is not the active window still knows its active control.
    if (!form->HandleAllocated() || GetActiveWindow() != form->GetHandle()) {
      TWinControl* a = form->GetActiveControl();
      return a && (a == this || a == FInplaceEdit);
    }
  }
  return false;
}

bool TCustomGrid::EditorVisible() const { return FInplaceEdit && FInplaceEdit->Visible(); }

bool TCustomGrid::CanEditShow() {
  return FOptions.Contains(goEditing) && !FOptions.Contains(goRowSelect) && FEditorMode && !IsDesigning() &&
         HandleAllocated() && (FOptions.Contains(goAlwaysShowEditor) || IsActiveControl());
}

bool TCustomGrid::CanEditModify() { return true; }
bool TCustomGrid::CanEditAcceptKey(wchar_t) { return true; }
bool TCustomGrid::CanGridAcceptKey(Word, TShiftState) { return true; }

TInplaceEdit* TCustomGrid::CreateEditor() { return new TInplaceEdit(this); }

UnicodeString TCustomGrid::GetEditText(Integer, Integer) { return UnicodeString(); }
void TCustomGrid::SetEditText(Integer, Integer, const UnicodeString&) {}
UnicodeString TCustomGrid::GetEditMask(Integer, Integer) { return UnicodeString(); }
Integer TCustomGrid::GetEditLimit() { return 0; }

void TCustomGrid::SetEditorMode(bool v) {
  if (!v) {
    HideEditor();
  } else {
    ShowEditor();
    if (FInplaceEdit) FInplaceEdit->Deselect();
  }
}

void TCustomGrid::ShowEditor() {
  FEditorMode = true;
  UpdateEdit();
}

void TCustomGrid::ShowEditorChar(wchar_t Ch) {
  ShowEditor();
  if (EditorVisible()) ::PostMessageW(FInplaceEdit->GetHandle(), WM_CHAR, WPARAM(Ch), 0);
}

void TCustomGrid::HideEditor() {
  FEditorMode = false;
  HideEdit();
}

void TCustomGrid::HideEdit() {
  if (!FInplaceEdit) return;
  FInplaceCol = -1;
  FInplaceRow = -1;
  FInplaceEdit->Hide();
}

void TCustomGrid::UpdateEditor() {
  FInplaceCol = FCurrent.X;
  FInplaceRow = FCurrent.Y;
  FInplaceEdit->UpdateContents();
  FInplaceEdit->SelectAll();
}

void TCustomGrid::UpdateEdit() {
  if (!CanEditShow()) return;
  if (!FInplaceEdit) {
    FInplaceEdit = CreateEditor();
    FInplaceEdit->SetGrid(this);
    FInplaceEdit->SetParent(this);
    UpdateEditor();
  } else if (FCurrent.X != FInplaceCol || FCurrent.Y != FInplaceRow) {
    UpdateEditor();
  }
  FInplaceEdit->Move(CellRect(FCurrent.X, FCurrent.Y));
}

void TCustomGrid::UpdateText() {
  if (FInplaceEdit && FInplaceCol >= 0 && FInplaceRow >= 0)
    SetEditText(FInplaceCol, FInplaceRow, FInplaceEdit->GetTextValue());
}

// ---- Hooks ------------------------------------------------------------------

bool TCustomGrid::SelectCell(Integer, Integer) { return true; }
void TCustomGrid::DrawCell(Integer, Integer, const TRect&, TGridDrawState) {}

// ---- Painting ---------------------------------------------------------------

void TCustomGrid::Paint() {
  TCanvas* cv = Canvas();
  HDC dc = cv->GetHandle();
  TGridDrawInfo info;
  CalcDrawInfo(info);
  const bool focused = IsActiveControl();
  const TGridRect sel = GetSelection();
  const bool editorShown = EditorVisible();
  const Integer lw = FGridLineWidth;

  std::vector<std::pair<Integer, Integer>> cols, rows;  // index, start pixel
  ForVisible(info.Horz, [&](Integer i, Integer s) { cols.push_back({i, s}); return true; });
  ForVisible(info.Vert, [&](Integer i, Integer s) { rows.push_back({i, s}); return true; });

  for (auto [r, y] : rows) {
    const Integer h = GetRowHeights(r);
    if (h <= 0) continue;
    for (auto [c, x] : cols) {
      const Integer w = GetColWidths(c);
      if (w <= 0) continue;
      TRect where(x, y, x + w, y + h);
      if (!RectVisible(dc, where.ptr())) continue;
      TGridDrawState state;
      const bool fixed = c < FFixedCols || r < FFixedRows;
      if (fixed) {
        state.Include(gdFixed);
      } else {
        const bool isCurrent = c == FCurrent.X && r == FCurrent.Y;
        const bool inSel = c >= sel.Left && c <= sel.Right && r >= sel.Top && r <= sel.Bottom;
        if (isCurrent && focused) state.Include(gdFocused);
        // The current cell shows as selected only when asked for.
        if (inSel && (!isCurrent || FOptions.Contains(goDrawFocusSelected) || FOptions.Contains(goRowSelect)))
          state.Include(gdSelected);
      }
      cv->SetFont(GetFont());
      if (state.Contains(gdSelected)) {
        cv->GetBrush()->SetColor(clHighlight);
        cv->GetFont()->SetColor(clHighlightText);
      } else {
        cv->GetBrush()->SetColor(fixed ? FFixedColor : FColor);
      }
      if (FDefaultDrawing) cv->FillRect(where);
      DrawCell(c, r, where, state);
      if (FDefaultDrawing && fixed && lw > 0) {
        RECT e = where;
        DrawEdge(cv->GetHandle(), &e, BDR_RAISEDINNER, BF_RECT);
      }
      if (FDefaultDrawing && state.Contains(gdFocused) && !FOptions.Contains(goRowSelect) && !editorShown) {
        cv->GetBrush()->SetColor(FColor);
        cv->DrawFocusRect(where);
      }
    }
  }

  // Lines between cells.
  if (lw > 0) {
    const Integer fixedH = info.Vert.FixedBoundary, gridH = info.Vert.GridBoundary;
    const Integer fixedW = info.Horz.FixedBoundary, gridW = info.Horz.GridBoundary;
    auto fill = [&](Integer l, Integer t, Integer r, Integer b, TColor color) {
      if (r <= l || b <= t) return;
      cv->GetBrush()->SetColor(color);
      cv->FillRect(TRect(l, t, r, b));
    };
    const TColor fixedLine = clBtnShadow, normalLine = clSilver;
    if (info.Horz.EffectiveLineWidth > 0)
      for (auto [c, x] : cols) {
        const Integer lx = x + std::max(0, GetColWidths(c));
        if (FOptions.Contains(goFixedVertLine)) fill(lx, 0, lx + lw, fixedH, fixedLine);
        const bool normalPart = c < FFixedCols ? FOptions.Contains(goFixedVertLine) : FOptions.Contains(goVertLine);
        if (normalPart) fill(lx, fixedH, lx + lw, gridH, c < FFixedCols ? fixedLine : normalLine);
      }
    if (info.Vert.EffectiveLineWidth > 0)
      for (auto [r, y] : rows) {
        const Integer ly = y + std::max(0, GetRowHeights(r));
        if (FOptions.Contains(goFixedHorzLine)) fill(0, ly, fixedW, ly + lw, fixedLine);
        const bool normalPart = r < FFixedRows ? FOptions.Contains(goFixedHorzLine) : FOptions.Contains(goHorzLine);
        if (normalPart) fill(fixedW, ly, gridW, ly + lw, r < FFixedRows ? fixedLine : normalLine);
      }
  }

  // The client area beyond the last cells.
  TRect client = GetClientRect();
  cv->GetBrush()->SetColor(FColor);
  if (info.Horz.GridBoundary < client.Right)
    cv->FillRect(TRect(info.Horz.GridBoundary, 0, client.Right, client.Bottom));
  if (info.Vert.GridBoundary < client.Bottom)
    cv->FillRect(TRect(0, info.Vert.GridBoundary, std::min<Integer>(info.Horz.GridBoundary, client.Right), client.Bottom));
}

void TCustomGrid::WMEraseBkgnd(TWMEraseBkgnd& Message) { Message.Result = 1; }

// ---- Keyboard ---------------------------------------------------------------

void TCustomGrid::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (Key == 0) return;
  if (!CanGridAcceptKey(Key, Shift)) {
    Key = 0;
    return;
  }
  const bool rowSelect = FOptions.Contains(goRowSelect);
  const bool ctrl = Shift.Contains(ssCtrl);
  const Integer page = std::max(1, GetVisibleRowCount());
  TGridCoord cur = FCurrent, tl = FTopLeft;
  bool moveAnchor = !(Shift.Contains(ssShift) && FOptions.Contains(goRangeSelect));
  bool handled = true;
  switch (Key) {
    case VK_UP: --cur.Y; break;
    case VK_DOWN: ++cur.Y; break;
    case VK_LEFT:
      if (rowSelect) --tl.X; else --cur.X;
      break;
    case VK_RIGHT:
      if (rowSelect) ++tl.X; else ++cur.X;
      break;
    case VK_NEXT:
      if (ctrl) {
        cur.Y = FTopLeft.Y + page - 1;
      } else {
        cur.Y += page;
        tl.Y += page;
      }
      break;
    case VK_PRIOR:
      if (ctrl) {
        cur.Y = FTopLeft.Y;
      } else {
        cur.Y -= page;
        tl.Y -= page;
      }
      break;
    case VK_HOME:
      if (ctrl) cur.Y = FFixedRows;
      if (rowSelect) tl.X = FFixedCols; else cur.X = FFixedCols;
      break;
    case VK_END:
      if (ctrl) cur.Y = FRowCount - 1;
      if (rowSelect) tl.X = FColCount - 1; else cur.X = FColCount - 1;
      break;
    case VK_TAB:
      if (!FOptions.Contains(goTabs) || Shift.Contains(ssAlt)) {
        handled = false;
        break;
      }
      moveAnchor = true;
      if (Shift.Contains(ssShift)) {
        if (rowSelect || --cur.X < FFixedCols) {
          cur.X = FColCount - 1;
          if (--cur.Y < FFixedRows) cur.Y = FRowCount - 1;
        }
      } else {
        if (rowSelect || ++cur.X >= FColCount) {
          cur.X = FFixedCols;
          if (++cur.Y >= FRowCount) cur.Y = FFixedRows;
        }
      }
      break;
    case VK_F2:
      SetEditorMode(true);
      handled = false;
      break;
    default:
      handled = false;
  }
  if (!handled) return;
  const TGridCoord maxTL = CalcMaxTopLeft();
  tl.X = std::clamp(tl.X, std::min(FFixedCols, FColCount - 1), std::max(maxTL.X, std::min(FFixedCols, FColCount - 1)));
  tl.Y = std::clamp(tl.Y, std::min(FFixedRows, FRowCount - 1), std::max(maxTL.Y, std::min(FFixedRows, FRowCount - 1)));
  if (tl.X != FTopLeft.X || tl.Y != FTopLeft.Y) MoveTopLeft(tl.X, tl.Y);
  cur.X = std::clamp(cur.X, std::min(FFixedCols, FColCount - 1), FColCount - 1);
  cur.Y = std::clamp(cur.Y, std::min(FFixedRows, FRowCount - 1), FRowCount - 1);
  if (rowSelect) cur.X = FCurrent.X;
  if (cur.X != FCurrent.X || cur.Y != FCurrent.Y) FocusCell(cur.X, cur.Y, moveAnchor);
}

void TCustomGrid::KeyPress(wchar_t& Key) {
  TCustomControl::KeyPress(Key);
  if (!FOptions.Contains(goAlwaysShowEditor) && Key == L'\r') {
    if (FEditorMode)
      HideEditor();
    else
      ShowEditor();
    Key = 0;
  }
}

void TCustomGrid::WMChar(TWMChar& Message) {
  const wchar_t ch = Message.CharCode();
  if (FOptions.Contains(goEditing) && (ch == 8 || ch >= 32)) {
    ShowEditorChar(ch);
    return;
  }
  TCustomControl::WMChar(Message);
}

void TCustomGrid::WMGetDlgCode(TWMGetDlgCode& Message) {
  Message.Result = DLGC_WANTARROWS;
  if (FOptions.Contains(goRowSelect)) return;
  if (FOptions.Contains(goTabs)) Message.Result |= DLGC_WANTTAB;
  if (FOptions.Contains(goEditing)) Message.Result |= DLGC_WANTCHARS;
}

// ---- Mouse ------------------------------------------------------------------

void TCustomGrid::CalcSizingState(Integer X, Integer Y, TGridState& State, Integer& Index, Integer& SizingPos,
                                  Integer& SizingOfs, TGridDrawInfo& FixedInfo) {
  State = gsNormal;
  Index = -1;
  auto findLine = [&](const TGridAxisDrawInfo& a, Integer v) {
    const Integer lw = a.EffectiveLineWidth;
    const Integer before = 2, after = std::max(2, lw + 1);
    Integer found = -1;
    ForVisible(a, [&](Integer i, Integer start) {
      const Integer line = start + std::max(0, a.GetExtent(i));
      if (line > a.GridExtent) return false;
      if (v >= line - before && v <= line + after) {
        found = i;
        SizingPos = line;
        SizingOfs = line - v;
      }
      return true;
    });
    return found;
  };
  if (FOptions.Contains(goColSizing) && Y >= 0 && Y < FixedInfo.Vert.FixedBoundary) {
    Index = findLine(FixedInfo.Horz, X);
    if (Index >= 0) State = gsColSizing;
  } else if (FOptions.Contains(goRowSizing) && X >= 0 && X < FixedInfo.Horz.FixedBoundary) {
    Index = findLine(FixedInfo.Vert, Y);
    if (Index >= 0) State = gsRowSizing;
  }
}

void TCustomGrid::DrawSizingLine() {
  if (!HandleAllocated()) return;
  HDC dc = GetDC(FHandle);
  TRect client = GetClientRect();
  if (FGridState == gsColSizing)
    PatBlt(dc, FSizingPos, 0, 2, client.Height(), DSTINVERT);
  else if (FGridState == gsRowSizing)
    PatBlt(dc, 0, FSizingPos, client.Width(), 2, DSTINVERT);
  ReleaseDC(FHandle, dc);
  FSizingLineShown = !FSizingLineShown;
}

void TCustomGrid::DrawMoveLine() {}

void TCustomGrid::ResetSizeState() {
  if ((FGridState == gsColSizing || FGridState == gsRowSizing) && FSizingLineShown) DrawSizingLine();
  if (FTimerActive && HandleAllocated()) KillTimer(FHandle, kScrollTimer);
  FTimerActive = false;
  FSizingLineShown = false;
  FGridState = gsNormal;
}

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (!IsDesigning() && CanFocus()) {
    if (!IsActiveControl()) SetFocus();
    if (!IsActiveControl()) {
      SetMouseCapture(false);
      return;
    }
  }
  if (Button == mbLeft && Shift.Contains(ssDouble)) {
    DblClick();
  } else if (Button == mbLeft) {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    TGridState state = gsNormal;
    Integer index = -1, pos = 0, ofs = 0;
    CalcSizingState(X, Y, state, index, pos, ofs, info);
    if (state != gsNormal) {
      FGridState = state;
      FSizingIndex = index;
      FSizingPos = pos;
      FSizingOfs = ofs;
      DrawSizingLine();
    } else {
      const TGridCoord hit = MouseCoord(X, Y);
      const bool normal = hit.X >= FFixedCols && hit.Y >= FFixedRows;
      if (hit.X >= 0 && hit.Y >= 0 && normal) {
        if (FOptions.Contains(goEditing) && hit == FCurrent && !Shift.Contains(ssShift)) {
          ShowEditor();
        } else {
          // Shift extends the selection: the clicked cell becomes the anchor.
          if (Shift.Contains(ssShift) && FOptions.Contains(goRangeSelect))
            MoveAnchor(hit);
          else
            MoveCurrent(hit.X, hit.Y, true, true);
          UpdateEdit();
          FGridState = gsSelecting;
          if (HandleAllocated()) FTimerActive = SetTimer(FHandle, kScrollTimer, kScrollTimerInterval, nullptr) != 0;
        }
      } else if (FOptions.Contains(goColMoving) && hit.X >= FFixedCols && hit.Y >= 0 && hit.Y < FFixedRows) {
        FGridState = gsColMoving;
        FMoveIndex = FMovePos = hit.X;
        if (HandleAllocated()) FTimerActive = SetTimer(FHandle, kScrollTimer, kScrollTimerInterval, nullptr) != 0;
      } else if (FOptions.Contains(goRowMoving) && hit.Y >= FFixedRows && hit.X >= 0 && hit.X < FFixedCols) {
        FGridState = gsRowMoving;
        FMoveIndex = FMovePos = hit.Y;
        if (HandleAllocated()) FTimerActive = SetTimer(FHandle, kScrollTimer, kScrollTimerInterval, nullptr) != 0;
      }
    }
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomGrid::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  switch (FGridState) {
    case gsSelecting: {
      const TGridCoord c = MouseCoord(X, Y);
      if (c.X >= FFixedCols && c.Y >= FFixedRows && !(c == FAnchor)) MoveAnchor(c);
      break;
    }
    case gsColSizing:
    case gsRowSizing:
      if (FSizingLineShown) DrawSizingLine();
      FSizingPos = (FGridState == gsColSizing ? X : Y) + FSizingOfs;
      DrawSizingLine();
      break;
    case gsColMoving: {
      const TGridCoord c = MouseCoord(X, Y);
      if (c.X >= FFixedCols) FMovePos = c.X;
      break;
    }
    case gsRowMoving: {
      const TGridCoord c = MouseCoord(X, Y);
      if (c.Y >= FFixedRows) FMovePos = c.Y;
      break;
    }
    default:
      break;
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  const TGridState state = FGridState;
  switch (state) {
    case gsSelecting:
      MouseMove(Shift, X, Y);
      ResetSizeState();
      UpdateEdit();
      Click();
      break;
    case gsColSizing:
    case gsRowSizing: {
      FSizingPos = (state == gsColSizing ? X : Y) + FSizingOfs;
      ResetSizeState();
      TGridDrawInfo info;
      CalcDrawInfo(info);
      const Integer start = LinePos(state == gsColSizing ? info.Horz : info.Vert, FSizingIndex);
      const Integer size = FSizingPos - start;
      if (start >= 0 && size > 1) {
        if (state == gsColSizing)
          SetColWidths(FSizingIndex, size);
        else
          SetRowHeights(FSizingIndex, size);
      }
      break;
    }
    case gsColMoving:
    case gsRowMoving:
      ResetSizeState();
      if (FMoveIndex != FMovePos) {
        if (state == gsColMoving)
          MoveColumn(FMoveIndex, FMovePos);
        else
          MoveRow(FMoveIndex, FMovePos);
      }
      break;
    default:
      break;
  }
  FGridState = gsNormal;
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TCustomGrid::WMCancelMode(TWMCancelMode& Message) {
  TCustomControl::WMCancelMode(Message);
  ResetSizeState();
}

void TCustomGrid::WMTimer(TWMTimer& Message) {
  if (Message.TimerID() != kScrollTimer ||
      !(FGridState == gsSelecting || FGridState == gsColMoving || FGridState == gsRowMoving)) {
    TCustomControl::WMTimer(Message);
    return;
  }
  POINT p;
  ::GetCursorPos(&p);
  ::ScreenToClient(FHandle, &p);
  TGridDrawInfo info;
  CalcDrawInfo(info);
  if (FGridState != gsRowMoving) {
    if (p.x < info.Horz.FixedBoundary)
      ModifyScrollBar(SB_HORZ, SB_LINEUP, 0);
    else if (p.x >= info.Horz.GridExtent)
      ModifyScrollBar(SB_HORZ, SB_LINEDOWN, 0);
  }
  if (FGridState != gsColMoving) {
    if (p.y < info.Vert.FixedBoundary)
      ModifyScrollBar(SB_VERT, SB_LINEUP, 0);
    else if (p.y >= info.Vert.GridExtent)
      ModifyScrollBar(SB_VERT, SB_LINEDOWN, 0);
  }
  if (FGridState == gsSelecting) {
    // Follow the mouse with the anchor, held inside the scrolled-in cells.
    CalcDrawInfo(info);
    const Integer x = std::clamp<Integer>(p.x, info.Horz.FixedBoundary, std::max(info.Horz.FixedBoundary, info.Horz.GridBoundary - 1));
    const Integer y = std::clamp<Integer>(p.y, info.Vert.FixedBoundary, std::max(info.Vert.FixedBoundary, info.Vert.GridBoundary - 1));
    const TGridCoord c = MouseCoord(x, y);
    if (c.X >= FFixedCols && c.Y >= FFixedRows && !(c == FAnchor)) MoveAnchor(c);
  }
}

void TCustomGrid::WMSetCursor(TWMSetCursor& Message) {
  if (Message.HitTest() == HTCLIENT && FGridState == gsNormal && HandleAllocated()) {
    POINT p;
    ::GetCursorPos(&p);
    ::ScreenToClient(FHandle, &p);
    TGridDrawInfo info;
    CalcDrawInfo(info);
    TGridState state = gsNormal;
    Integer index, pos, ofs;
    CalcSizingState(p.x, p.y, state, index, pos, ofs, info);
    if (state != gsNormal) {
      ::SetCursor(LoadCursorW(nullptr, state == gsColSizing ? IDC_SIZEWE : IDC_SIZENS));
      Message.Result = 1;
      return;
    }
  }
  TCustomControl::WMSetCursor(Message);
}

bool TCustomGrid::DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) {
  if (TCustomControl::DoMouseWheelDown(Shift, MousePos)) return true;
  if (FCurrent.Y < FRowCount - 1) SetRow(FCurrent.Y + 1);
  return true;
}

bool TCustomGrid::DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) {
  if (TCustomControl::DoMouseWheelUp(Shift, MousePos)) return true;
  if (FCurrent.Y > FFixedRows) SetRow(FCurrent.Y - 1);
  return true;
}

// ---- Focus, window and life cycle -----------------------------------

void TCustomGrid::WMSetFocus(TWMSetFocus& Message) {
  TCustomControl::WMSetFocus(Message);
  if (!FInplaceEdit || !FInplaceEdit->HandleAllocated() || Message.FocusedWnd() != FInplaceEdit->FHandle) {
    InvalidateGridRect(GetSelection());
    InvalidateCell(FCurrent.X, FCurrent.Y);
    UpdateEdit();
  }
}

void TCustomGrid::WMKillFocus(TWMKillFocus& Message) {
  TCustomControl::WMKillFocus(Message);
  InvalidateGridRect(GetSelection());
  InvalidateCell(FCurrent.X, FCurrent.Y);
}

void TCustomGrid::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style |= WS_TABSTOP | WS_CLIPCHILDREN;
  if (FScrollBars == ssVertical || FScrollBars == ssBoth) Params.Style |= WS_VSCROLL;
  if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) Params.Style |= WS_HSCROLL;
  if (FBorderStyle == bsSingle) {
    if (FCtl3D)
      Params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      Params.Style |= WS_BORDER;
  }
  Params.WindowClass.style = (Params.WindowClass.style & ~UINT(CS_HREDRAW | CS_VREDRAW)) | CS_DBLCLKS;
}

void TCustomGrid::CreateWnd() {
  TCustomControl::CreateWnd();
  UpdateScrollRange();
}

void TCustomGrid::WMSize(TWMSize& Message) {
  TCustomControl::WMSize(Message);
  UpdateScrollRange();
  if (EditorVisible()) UpdateEdit();
}

void TCustomGrid::Loaded() {
  TCustomControl::Loaded();
  UpdateScrollRange();
}

void TCustomGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FInplaceEdit) FInplaceEdit = nullptr;
}

void TCustomGrid::ChangeScale(Integer M, Integer D) {
  TCustomControl::ChangeScale(M, D);
  if (M == D || D == 0) return;
  FDefaultColWidth = MulDiv(FDefaultColWidth, M, D);
  FDefaultRowHeight = MulDiv(FDefaultRowHeight, M, D);
  for (auto& w : FColWidths) w = MulDiv(w, M, D);
  for (auto& h : FRowHeights) h = MulDiv(h, M, D);
  ColWidthsChanged();
  RowHeightsChanged();
}

void TCustomGrid::CMDesignHitTest(TWMMouse& Message) {
  TGridDrawInfo info;
  CalcDrawInfo(info);
  TGridState state = gsNormal;
  Integer index, pos, ofs;
  CalcSizingState(Message.XPos(), Message.YPos(), state, index, pos, ofs, info);
  Message.Result = (state != gsNormal || FGridState != gsNormal) ? 1 : 0;
}

// ---- TDrawGrid ----------------------------------------------------------------

bool TDrawGrid::SelectCell(Integer ACol, Integer ARow) {
  bool can = TCustomGrid::SelectCell(ACol, ARow);
  if (OnSelectCell) OnSelectCell(this, ACol, ARow, can);
  return can;
}

void TDrawGrid::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) {
  if (OnDrawCell) OnDrawCell(this, ACol, ARow, ARect, AState);
}

void TDrawGrid::TopLeftChanged() {
  TCustomGrid::TopLeftChanged();
  if (OnTopLeftChanged) OnTopLeftChanged(this);
}

void TDrawGrid::ColumnMoved(Integer FromIndex, Integer ToIndex) {
  if (OnColumnMoved) OnColumnMoved(this, FromIndex, ToIndex);
}

void TDrawGrid::RowMoved(Integer FromIndex, Integer ToIndex) {
  if (OnRowMoved) OnRowMoved(this, FromIndex, ToIndex);
}

UnicodeString TDrawGrid::GetEditText(Integer ACol, Integer ARow) {
  UnicodeString v;
  if (OnGetEditText) OnGetEditText(this, ACol, ARow, v);
  return v;
}

void TDrawGrid::SetEditText(Integer ACol, Integer ARow, const UnicodeString& Value) {
  if (OnSetEditText) OnSetEditText(this, ACol, ARow, Value);
}

UnicodeString TDrawGrid::GetEditMask(Integer ACol, Integer ARow) {
  UnicodeString v;
  if (OnGetEditMask) OnGetEditMask(this, ACol, ARow, v);
  return v;
}

// ---- TStringGridStrings -----------------------------------------------------------

Integer TStringGridStrings::GetCount() const { return FIsRow ? FGrid->GetColCount() : FGrid->GetRowCount(); }

void TStringGridStrings::CheckIndex(Integer Index) const {
  if (Index < 0 || Index >= GetCount()) throw EInvalidGridOperation(kIndexOutOfRange);
}

UnicodeString TStringGridStrings::Get(Integer Index) const {
  CheckIndex(Index);
  return FIsRow ? FGrid->GetCells(Index, FIndex) : FGrid->GetCells(FIndex, Index);
}

void TStringGridStrings::Put(Integer Index, const UnicodeString& S) {
  CheckIndex(Index);
  if (FIsRow)
    FGrid->SetCells(Index, FIndex, S);
  else
    FGrid->SetCells(FIndex, Index, S);
}

TObject* TStringGridStrings::GetObject(Integer Index) const {
  CheckIndex(Index);
  return FIsRow ? FGrid->GetObjects(Index, FIndex) : FGrid->GetObjects(FIndex, Index);
}

void TStringGridStrings::PutObject(Integer Index, TObject* AObject) {
  CheckIndex(Index);
  if (FIsRow)
    FGrid->SetObjects(Index, FIndex, AObject);
  else
    FGrid->SetObjects(FIndex, Index, AObject);
}

void TStringGridStrings::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TStrings*>(Source);
  if (!src) {
    TStrings::Assign(Source);
    return;
  }
  if (src == this) return;
  const Integer n = std::min(src->GetCount(), GetCount());
  const bool wasUpdating = FGrid->GetUpdating();
  FGrid->SetUpdating(true);
  try {
    for (Integer i = 0; i < n; ++i) {
      Put(i, src->Get(i));
      PutObject(i, src->GetObject(i));
    }
  } catch (...) {
    FGrid->SetUpdating(wasUpdating);
    throw;
  }
  FGrid->SetUpdating(wasUpdating);
  if (!wasUpdating) {
    if (FIsRow)
      FGrid->InvalidateRow(FIndex);
    else
      FGrid->InvalidateCol(FIndex);
  }
}

Integer TStringGridStrings::Add(const UnicodeString& S) {
  for (Integer i = 0; i < GetCount(); ++i)
    if (Get(i).empty()) {
      Put(i, S.empty() ? UnicodeString(L" ") : S);
      return i;
    }
  return -1;
}

Integer TStringGridStrings::AddObject(const UnicodeString& S, TObject* AObject) {
  Integer i = Add(S);
  if (i >= 0) PutObject(i, AObject);
  return i;
}

void TStringGridStrings::Clear() {
  for (Integer i = 0; i < GetCount(); ++i) {
    Put(i, UnicodeString());
    PutObject(i, nullptr);
  }
}

void TStringGridStrings::Delete(Integer) { throw EInvalidGridOperation(kNoInsertDelete); }
void TStringGridStrings::Insert(Integer, const UnicodeString&) { throw EInvalidGridOperation(kNoInsertDelete); }

// ---- TStringGrid --------------------------------------------------------------

TStringGrid::TStringGrid(TComponent* AOwner) : TDrawGrid(AOwner) {}

TStringGrid::~TStringGrid() { DestroyingWindowed(); }

const TStringGrid::TCellSlot* TStringGrid::FindSlot(Integer ACol, Integer ARow) const {
  if (ACol < 0 || ARow < 0) throw EInvalidGridOperation(kIndexOutOfRange);
  if (size_t(ARow) >= FData.size()) return nullptr;
  const auto& row = FData[size_t(ARow)];
  if (size_t(ACol) >= row.size()) return nullptr;
  return &row[size_t(ACol)];
}

TStringGrid::TCellSlot& TStringGrid::Slot(Integer ACol, Integer ARow) {
  if (ACol < 0 || ARow < 0) throw EInvalidGridOperation(kIndexOutOfRange);
  if (size_t(ARow) >= FData.size()) FData.resize(size_t(ARow) + 1);
  auto& row = FData[size_t(ARow)];
  if (size_t(ACol) >= row.size()) row.resize(std::max(size_t(ACol) + 1, size_t(FColCount)));
  return row[size_t(ACol)];
}

UnicodeString TStringGrid::GetCells(Integer ACol, Integer ARow) const {
  const TCellSlot* s = FindSlot(ACol, ARow);
  return s ? s->Text : UnicodeString();
}

void TStringGrid::SetCells(Integer ACol, Integer ARow, const UnicodeString& Value) {
  Slot(ACol, ARow).Text = Value;
  CellChanged(ACol, ARow);
}

TObject* TStringGrid::GetObjects(Integer ACol, Integer ARow) const {
  const TCellSlot* s = FindSlot(ACol, ARow);
  return s ? s->Object : nullptr;
}

void TStringGrid::SetObjects(Integer ACol, Integer ARow, TObject* Value) {
  Slot(ACol, ARow).Object = Value;
  CellChanged(ACol, ARow);
}

void TStringGrid::CellChanged(Integer ACol, Integer ARow) {
  if (FUpdating || !HandleAllocated()) return;
  if (ACol < FColCount && ARow < FRowCount) InvalidateCell(ACol, ARow);
  // A cell written while its editor is open shows in the editor.
  if (FEditUpdate == 0 && ACol == FInplaceCol && ARow == FInplaceRow && EditorVisible()) InvalidateEditor();
}

TStrings* TStringGrid::GetRows(Integer Index) {
  if (Index < 0) throw EInvalidGridOperation(kIndexOutOfRange);
  auto& v = FRowViews[Index];
  if (!v) v = std::make_unique<TStringGridStrings>(this, true, Index);
  return v.get();
}

void TStringGrid::SetRows(Integer Index, TStrings* Value) { GetRows(Index)->Assign(Value); }

TStrings* TStringGrid::GetCols(Integer Index) {
  if (Index < 0) throw EInvalidGridOperation(kIndexOutOfRange);
  auto& v = FColViews[Index];
  if (!v) v = std::make_unique<TStringGridStrings>(this, false, Index);
  return v.get();
}

void TStringGrid::SetCols(Integer Index, TStrings* Value) { GetCols(Index)->Assign(Value); }

void TStringGrid::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) {
  if (FDefaultDrawing) Canvas()->TextRect(ARect, ARect.Left + 2, ARect.Top + 2, GetCells(ACol, ARow));
  TDrawGrid::DrawCell(ACol, ARow, ARect, AState);
}

void TStringGrid::ColumnMoved(Integer FromIndex, Integer ToIndex) {
  const size_t need = size_t(std::max(FromIndex, ToIndex)) + 1;
  for (auto& row : FData) {
    if (row.empty()) continue;
    if (row.size() < need) row.resize(need);
    MoveItem(row, FromIndex, ToIndex);
  }
  TDrawGrid::ColumnMoved(FromIndex, ToIndex);
}

void TStringGrid::RowMoved(Integer FromIndex, Integer ToIndex) {
  const size_t need = size_t(std::max(FromIndex, ToIndex)) + 1;
  if (FData.size() < need) FData.resize(need);
  MoveItem(FData, FromIndex, ToIndex);
  TDrawGrid::RowMoved(FromIndex, ToIndex);
}

UnicodeString TStringGrid::GetEditText(Integer ACol, Integer ARow) {
  UnicodeString v = GetCells(ACol, ARow);
  if (OnGetEditText) OnGetEditText(this, ACol, ARow, v);
  return v;
}

void TStringGrid::SetEditText(Integer ACol, Integer ARow, const UnicodeString& Value) {
  ++FEditUpdate;
  try {
    if (Value != GetCells(ACol, ARow)) SetCells(ACol, ARow, Value);
  } catch (...) {
    --FEditUpdate;
    throw;
  }
  --FEditUpdate;
  TDrawGrid::SetEditText(ACol, ARow, Value);
}
