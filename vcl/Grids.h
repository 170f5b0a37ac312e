// Grids: the cell grid controls. TCustomGrid lays out columns and rows (fixed
// ones on the top and left), paints each visible cell through the virtual
// DrawCell, keeps a current cell and a selection, scrolls, sizes and moves
// columns and rows with the mouse and runs the in-place editing cycle.
// TDrawGrid turns the hooks into events; TStringGrid keeps a text and an
// object per cell; TInplaceEdit is the edit window placed on the cell being
// edited.
//
// Descendants override the virtual hooks and call the base version for the
// standard behaviour. The order in which the hooks run is part of the
// contract:
//   a move of the current cell (Col/Row setters, FocusCell, keys, mouse):
//     SelectCell -> [TopLeftChanged when it scrolled] -> Click (FocusCell);
//     a move that SelectCell refuses changes and notifies nothing more;
//   count changes: SizeChanged(oldColCount, oldRowCount);
//   size changes: ColWidthsChanged / RowHeightsChanged;
//   MoveColumn/MoveRow: widths or heights, current cell, anchor and
//     selection move first, then ColumnMoved/RowMoved;
//   opening the editor: CanEditShow -> CreateEditor (first time only) ->
//     GetEditMask -> GetEditText -> GetEditLimit; every change of the
//     editor's text -> SetEditText.
//
// Scroll bars run on a fixed 0..127 scale whenever not everything fits:
// position = MulDiv(TopRow - FixedRows, 127, RowCount - VisibleRowCount -
// FixedRows) and back (columns alike). The layout (visible counts, where
// cells lie) is kept between calls and checked against the client size. The
// grid keeps what it knows of its window (client size, which bars show, the
// bars' ranges and positions) and asks the window system again only after
// a message says the frame or the size may have changed.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "vcl/GapVector.h"
#include "vcl/Controls.h"
#include "vcl/Mask.h"

class TCustomGrid;
class TInplaceEdit;

enum TGridOption {
  goFixedVertLine,
  goFixedHorzLine,
  goVertLine,
  goHorzLine,
  goRangeSelect,
  goDrawFocusSelected,
  goRowSizing,
  goColSizing,
  goRowMoving,
  goColMoving,
  goEditing,
  goTabs,
  goRowSelect,
  goAlwaysShowEditor,
  goThumbTracking,
  goFixedColClick,
  goFixedRowClick,
  goFixedHotTrack
};
using TGridOptions = Set<TGridOption, 32>;

enum TGridDrawStateItem { gdSelected, gdFocused, gdFixed, gdHotTrack, gdPressed };
using TGridDrawState = Set<TGridDrawStateItem, 8>;

enum TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };
enum TGridDrawingStyle { gdsClassic, gdsThemed, gdsGradient };

struct TGridCoord {
  Integer X = 0, Y = 0;
  bool operator==(const TGridCoord&) const = default;
};

struct TGridRect {
  Integer Left = 0, Top = 0, Right = 0, Bottom = 0;
  TGridCoord TopLeft() const { return {Left, Top}; }
  TGridCoord BottomRight() const { return {Right, Bottom}; }
  bool operator==(const TGridRect&) const = default;
};

// Layout of one axis for the current client size and scroll position.
struct TGridAxisDrawInfo {
  Integer EffectiveLineWidth = 0;
  Integer FixedBoundary = 0;      // end of the fixed cells (pixels)
  Integer GridBoundary = 0;       // end of the last drawn cell, at most GridExtent
  Integer GridExtent = 0;         // client size on this axis
  Integer LastFullVisibleCell = 0;
  Integer FullVisBoundary = 0;    // end of the last fully visible cell
  Integer FixedCellCount = 0;
  Integer FirstGridCell = 0;      // LeftCol or TopRow
  Integer GridCellCount = 0;      // ColCount or RowCount
  std::function<Integer(Integer)> GetExtent;
};

struct TGridDrawInfo {
  TGridAxisDrawInfo Horz, Vert;
};

using TSelectCellEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, bool& CanSelect)>;
using TDrawCellEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, const TRect& Rect, TGridDrawState State)>;
using TMovedEvent = std::function<void(TObject* Sender, Integer FromIndex, Integer ToIndex)>;
using TGetEditEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, UnicodeString& Value)>;
using TSetEditEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, const UnicodeString& Value)>;

// ---- TInplaceEdit -------------------------------------------------------

// The grid's edit window: a borderless multi-line masked edit (multi-line
// so that the formatting rectangle can be set), a child of the grid, owned
// by it, placed on the cell being edited.
class TInplaceEdit : public TCustomMaskEdit {
 public:
  explicit TInplaceEdit(TComponent* AOwner);
  ~TInplaceEdit() override;

  TCustomGrid* GetGrid() const { return FGrid; }
  void SetGrid(TCustomGrid* Value) { FGrid = Value; }

  // Places the editor on a cell rectangle (grid client coordinates) and shows it.
  void Move(const TRect& Loc);
  bool PosEqual(const TRect& Rect);
  void UpdateLoc(const TRect& Loc);
  // Hides the editor; focus goes back to the grid if the editor had it.
  void Hide();
  // Drops the selection and puts the caret at the end of the text.
  void Deselect();
  void SetFocus() override;
  void Invalidate() override;
  bool Visible() const;
  // Re-reads mask, text and length limit from the grid's current cell.
  virtual void UpdateContents();
  // After every move or size: the text's formatting rectangle.
  virtual void BoundsChanged();
  // The cell's object changed, not its text: an editor that takes its look
  // from the cell takes it again, and keeps the text it holds.
  virtual void CellLookChanged() {}

  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);
  bool GetWordWrap() const { return FWordWrap; }
  void SetWordWrap(bool v);

  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void WndProc(TMessage& Message) override;
  void CNCommand(TWMCommand& Message) override;
  void SetTextValue(const UnicodeString& v) override;
  void WMKillFocus(TWMKillFocus& Message) override;
  void WMSetFocus(TWMSetFocus& Message) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(wchar_t& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, const TPoint& MousePos) override;
  // Every change of the text goes to the grid's SetEditText.
  void Change() override;

 protected:
  // The key goes to the grid's KeyDown; the editor drops it.
  void SendToParent(Word& Key, TShiftState Shift);
  bool CanModify();

  TCustomGrid* FGrid = nullptr;
  TAlignment FAlignment = taLeftJustify;
  bool FWordWrap = false;
  bool FContentsUpdating = false;
  bool FSettingText = false;
  bool FChangeSeen = false;
  UnicodeString FStartText;  // the text when editing of the cell began (Esc)
  friend class TCustomGrid;
};

// ---- TCustomGrid --------------------------------------------------------

class TCustomGrid : public TCustomControl {
 public:
  explicit TCustomGrid(TComponent* AOwner);
  ~TCustomGrid() override;

  // Counts.
  Integer GetColCount() const { return FColCount; }
  void SetColCount(Integer v);
  Integer GetRowCount() const { return FRowCount; }
  void SetRowCount(Integer v);
  Integer GetFixedCols() const { return FFixedCols; }
  void SetFixedCols(Integer v);
  Integer GetFixedRows() const { return FFixedRows; }
  void SetFixedRows(Integer v);
  // Counts every change of the stored cells or of the counts: a text
  // written, rows or columns added, removed or moved. Whoever keeps
  // something worked out from the cells (which rows a search text leaves)
  // compares it to tell whether that may be out of date. Code that moves
  // cells in the storage by itself notes its change.
  uint64_t GetContentChanges() const { return FContentChanges; }
  void NoteContentChange() { ++FContentChanges; }

  // Position.
  Integer GetCol() const { return FCurrent.X; }
  void SetCol(Integer v);
  Integer GetRow() const { return FCurrent.Y; }
  void SetRow(Integer v);
  Integer GetLeftCol() const { return FTopLeft.X; }
  void SetLeftCol(Integer v);
  Integer GetTopRow() const { return FTopLeft.Y; }
  void SetTopRow(Integer v);
  Integer GetVisibleColCount();
  Integer GetVisibleRowCount();
  TGridRect GetSelection() const;
  // Also takes the single cell (ColCount, RowCount) outside the grid: the
  // selection is then parked (hidden) and stays parked, at the new counts,
  // when they change, until a cell is selected again.
  void SetSelection(const TGridRect& v);

  // Sizes.
  Integer GetColWidths(Integer Index) const;
  void SetColWidths(Integer Index, Integer Value);
  Integer GetRowHeights(Integer Index) const;
  void SetRowHeights(Integer Index, Integer Value);
  Integer GetDefaultColWidth() const { return FDefaultColWidth; }
  void SetDefaultColWidth(Integer v);
  Integer GetDefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(Integer v);
  Integer GetGridLineWidth() const { return FGridLineWidth; }
  void SetGridLineWidth(Integer v);
  Integer GetGridWidth();
  Integer GetGridHeight();

  // Appearance and behaviour.
  TGridOptions GetOptions() const { return FOptions; }
  void SetOptions(TGridOptions v);
  TScrollStyle GetScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle v);
  TBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle v);
  bool GetDefaultDrawing() const { return FDefaultDrawing; }
  void SetDefaultDrawing(bool v);
  TGridDrawingStyle GetDrawingStyle() const { return FDrawingStyle; }
  void SetDrawingStyle(TGridDrawingStyle v);
  TColor GetFixedColor() const { return FFixedColor; }
  void SetFixedColor(TColor v);
  bool GetEditorMode() const { return FEditorMode; }
  void SetEditorMode(bool v);
  TInplaceEdit* GetInplaceEditor() const { return FInplaceEdit; }
  TInplaceEdit* InplaceEditor() const { return FInplaceEdit; }
  TGridState GetGridState() const { return FGridState; }

  // Geometry.
  TRect CellRect(Integer ACol, Integer ARow);
  TRect BoxRect(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom);
  TGridCoord MouseCoord(Integer X, Integer Y);
  void MouseToCell(Integer X, Integer Y, Integer& ACol, Integer& ARow);
  void CalcDrawInfo(TGridDrawInfo& DrawInfo);
  void CalcDrawInfoXY(TGridDrawInfo& DrawInfo, Integer UseWidth, Integer UseHeight);
  void CalcFixedInfo(TGridDrawInfo& DrawInfo);

  // Invalidation.
  void InvalidateCell(Integer ACol, Integer ARow);
  void InvalidateRow(Integer ARow);
  void InvalidateCol(Integer ACol);
  void InvalidateGrid();
  void InvalidateEditor();
  void InvalidateGridRect(const TGridRect& Rect);

  // Moving the current cell.
  void MoveColRow(Integer ACol, Integer ARow, bool MoveAnchor, bool Show);
  void FocusCell(Integer ACol, Integer ARow, bool MoveAnchor);
  void MoveAnchor(const TGridCoord& NewAnchor);
  void MoveColumn(Integer FromIndex, Integer ToIndex);
  void MoveRow(Integer FromIndex, Integer ToIndex);
  virtual void DeleteColumn(Integer ACol);
  virtual void DeleteRow(Integer ARow);
  // Deletes ACount rows from ARow in one pass over the rows, ending as ACount
  // calls of DeleteRow(ARow) would (the removed rows past the count, the
  // last of them first), with one SizeChanged and one repaint. Raises when
  // the rows do not all exist; the last row of the grid is never removed.
  virtual void DeleteRows(Integer ARow, Integer ACount);

  // The update lock. While it is set, count, size, option and row changes
  // and writes to cells keep their state and run their hooks, but leave the
  // scroll bars, repainting and the editor alone; releasing the lock does
  // that work once.
  bool GetUpdating() const { return FUpdating; }
  void SetUpdating(bool v);

  // Editing.
  void ShowEditor();
  void ShowEditorChar(wchar_t Ch);
  void HideEditor();
  void UpdateEditor();
  // Writes the editor's text to the cell being edited (SetEditText).
  void UpdateText();

  // ---- virtual hooks ----
  virtual bool SelectCell(Integer ACol, Integer ARow);
  virtual void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState);
  virtual void TopLeftChanged();
  virtual void SizeChanged(Integer OldColCount, Integer OldRowCount);
  virtual void ColWidthsChanged();
  virtual void RowHeightsChanged();
  virtual void CalcSizingState(Integer X, Integer Y, TGridState& State, Integer& Index, Integer& SizingPos,
                               Integer& SizingOfs, TGridDrawInfo& FixedInfo);
  virtual void ColumnMoved(Integer FromIndex, Integer ToIndex);
  virtual void RowMoved(Integer FromIndex, Integer ToIndex);
  // DeleteRows has moved the current cell and the heights of the ACount rows
  // from ARow past the last row; this moves their contents. The base calls
  // RowMoved(ARow, RowCount - 1 - k) for k = 0 .. ACount - 1; the string
  // grid moves its cells in one pass first, then makes the same calls, which
  // then find the cells already in place.
  virtual void RowsMovedToEnd(Integer ARow, Integer ACount);
  virtual bool CanEditShow();
  virtual bool CanEditModify();
  virtual bool CanEditAcceptKey(wchar_t Key);
  virtual bool CanGridAcceptKey(Word Key, TShiftState Shift);
  virtual TInplaceEdit* CreateEditor();
  virtual UnicodeString GetEditText(Integer ACol, Integer ARow);
  virtual void SetEditText(Integer ACol, Integer ARow, const UnicodeString& Value);
  virtual UnicodeString GetEditMask(Integer ACol, Integer ARow);
  virtual Integer GetEditLimit();
  virtual bool IsActiveControl();
  // IsActiveControl for the window that has the focus and the active window
  // (a grid that asked for them already need not ask the window system again).
  bool IsActiveControlWith(HWND Focus, HWND Active);
  // This thread's focus and active window, in one call to the window system.
  static void FocusAndActiveWindow(HWND& Focus, HWND& Active);

  // Overrides.
  void Paint() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(wchar_t& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  bool DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) override;
  void ChangeScale(Integer M, Integer D) override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Loaded() override;
  // The window's client rectangle, kept from one change of the window's size
  // or frame to the next (the layout reads it at every use).
  TRect GetClientRect() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WndProc(TMessage& Message) override;

  // Message handlers.
  void WMGetDlgCode(TWMGetDlgCode& Message) override;
  void WMChar(TWMChar& Message) override;
  void WMHScroll(TWMScroll& Message) override;
  void WMVScroll(TWMScroll& Message) override;
  void WMSetFocus(TWMSetFocus& Message) override;
  void WMKillFocus(TWMKillFocus& Message) override;
  void WMSetCursor(TWMSetCursor& Message) override;
  void WMTimer(TWMTimer& Message) override;
  void WMSize(TWMSize& Message) override;
  void WMEraseBkgnd(TWMEraseBkgnd& Message) override;
  void WMCancelMode(TWMCancelMode& Message) override;
  void CMDesignHitTest(TWMMouse& Message) override;

 protected:
  void ChangeSize(Integer NewColCount, Integer NewRowCount);
  void FixedCountChanged(const TGridCoord& OldCurrent);
  // False when SelectCell refused the move (nothing changed).
  bool MoveCurrent(Integer ACol, Integer ARow, bool MoveAnchor, bool Show);
  void MoveTopLeft(Integer ALeft, Integer ATop);
  void ClampInView(const TGridCoord& Coord);
  TGridCoord CalcMaxTopLeft();
  void SelectionMoved(const TGridRect& OldSel);
  // Shows, hides and ranges the scroll bars after the counts, sizes or the
  // room changed, through AdjustScrollBar, and pulls the top-left back into
  // range. Positions are always on the 0..127 scale (UpdateScrollPos).
  void UpdateScrollRange();
  void UpdateScrollPos();
  // One scroll bar (SB_HORZ, SB_VERT) that ScrollBars allows, after a change;
  // Needed: not every normal column (row) fits. The base shows the bar exactly
  // while it is needed, with the range 0..127. A descendant that owns its
  // bars (always shown and disabled while everything fits, proportional
  // thumbs) overrides this; it keeps the highest position at 127 (nPage =
  // nMax - 126) so that positions stay on the 0..127 scale.
  virtual void AdjustScrollBar(int ABar, bool ANeeded);
  // WM_SIZE and frame changes: a new range only when the room for cells and
  // bars changed, not when a bar came or went.
  void UpdateScrollRangeIfResized();
  // The scroll-bar bits of the window's style (WS_VSCROLL, WS_HSCROLL),
  // kept until the frame may have changed.
  LONG ScrollBarStyle();
  // Forgets the ranges and positions the grid keeps of its bars: whoever
  // sets them other than through AdjustScrollBar and UpdateScrollPos calls
  // this, so that the next update reads them again.
  void ForgetScrollBars();
  // Invalidates part of the client area, unless the whole of it waits for
  // its paint already (FGridInvalid): that paint covers the part too.
  void InvalidateClientPart(const RECT& R, bool Erase);
  void ModifyScrollBar(int ScrollBar, int ScrollCode, int Pos);
  void UpdateEdit();
  void HideEdit();
  void DrawSizingLine();
  void DrawMoveLine();
  void InvertLine(HDC DC, bool Vertical, Integer Start);

  // The layout of one axis for the client size and scroll position: the
  // drawn cells (every fixed one, then from the first scrolled-in one to the
  // client edge) with their start pixels and extents, in drawing order.
  struct TAxisLayout {
    TGridAxisDrawInfo Info;  // without GetExtent
    std::vector<Integer> Lines, Starts, Extents;
    Integer DrawnFixed = 0;
    Integer MaxFirst = 0;  // the highest first cell that still fills the client
    Integer Step(Integer Pos) const { return std::max(0, Extents[size_t(Pos)] + Info.EffectiveLineWidth); }
    // Where Line is drawn (an index into Lines), -1 when it is not.
    Integer Position(Integer Line) const;
    // The cell under pixel V, -1 for none.
    Integer Coord(Integer V) const;
    // Pixels [S, E) of the drawn cells of [Lo, Hi]; false when none is drawn.
    bool Span(Integer Lo, Integer Hi, Integer LoExtent, Integer& S, Integer& E) const;
  };
  struct TGridLayout {
    TAxisLayout Horz, Vert;
    uint64_t Stamp = 0;
    TGridCoord TopLeft{-1, -1};
    Integer Width = -1, Height = -1;
  };
  // The cached layout, built again when the counts, sizes, fixed counts or
  // lines (LayoutChanged), the top-left cell or the client size changed.
  // Sizes change through their setters, so the cache hears of it.
  const TGridLayout& Layout();
  void LayoutChanged() { ++FLayoutStamp; }
  void BuildAxis(TAxisLayout& A, bool Horz, Integer Extent) const;
  void ShowMoveLine(bool Show);
  void ResetSizeState();
  void CheckCoord(Integer ACol, Integer ARow) const;
  bool EditorVisible() const;
  // The current cell lies outside the counts (SetSelection parked it).
  bool SelectionParked() const { return FCurrent.X >= FColCount || FCurrent.Y >= FRowCount; }
  // From a parked selection, input goes to the first normal cell first: true
  // when it did.
  bool UnparkForInput();
  // The lock for the grid's own bulk work; nests inside SetUpdating.
  bool UpdateLocked() const { return FUpdating || FUpdateNesting > 0; }
  void LockUpdate() { ++FUpdateNesting; }
  void UnlockUpdate();
  // Holds that lock until the returned guard goes: work that sizes many
  // rows or columns updates the scroll bars and repaints once, not per row.
  auto UpdateLockScope() {
    LockUpdate();
    return ScopeExit([this] { UnlockUpdate(); });
  }

  Integer FColCount = 5, FRowCount = 5;
  uint64_t FContentChanges = 0;
  Integer FFixedCols = 1, FFixedRows = 1;
  Integer FDefaultColWidth = 64, FDefaultRowHeight = 24, FGridLineWidth = 1;
  std::vector<Integer> FColWidths, FRowHeights;
  TGridCoord FCurrent{1, 1}, FAnchor{1, 1}, FTopLeft{1, 1};
  TGridOptions FOptions;
  TScrollStyle FScrollBars = ssBoth;
  TBorderStyle FBorderStyle = bsSingle;
  bool FDefaultDrawing = true;
  TGridDrawingStyle FDrawingStyle = gdsThemed;
  TColor FFixedColor = clBtnFace;
  bool FEditorMode = false;
  // While set, the grid's own moves of the current cell and changes of its
  // cells leave the in-place editor as it is (neither hidden nor filled
  // again): a descendant whose edit follows its record through a call puts
  // the editor on the record's cell when the call is over.
  Integer FEditorHeld = 0;
  TInplaceEdit* FInplaceEdit = nullptr;
  Integer FInplaceCol = -1, FInplaceRow = -1;
  // Mouse sizing and moving.
  TGridState FGridState = gsNormal;
  Integer FSizingIndex = 0, FSizingPos = 0, FSizingOfs = 0;
  bool FSizingLineShown = false;
  Integer FMoveIndex = 0, FMovePos = 0, FMoveLinePos = 0;
  bool FMoveLineShown = false;
  bool FTimerActive = false;
  // Scroll bars: the room (client size with the bars' space) at the last
  // range update, and the guard against the WM_SIZE that a bar's change sends.
  TPoint FScrollRangeRoom{-1, -1};
  bool FScrollRangeBusy = false;
  // What the grid knows of its window without asking the window system,
  // which costs a call into it at every use (a loop of calls that each add
  // or remove a row asked for the client size and the style some thirty
  // times per call): the client rectangle and the scroll-bar bits of the
  // style, forgotten whenever the size or the frame may change (from
  // WM_NCCALCSIZE to the WM_WINDOWPOSCHANGED that follows it nothing is
  // kept), and per bar the range and position last set or read.
  struct TBarKept {
    int Lo = 0, Hi = 0, Pos = 0;
    bool RangeKnown = false, PosKnown = false;
  };
  TRect FClientKept;
  bool FClientKnown = false, FFrameChanging = false;
  LONG FBarStyleKept = 0;
  bool FBarStyleKnown = false;
  TPoint FRoomKept;  // ScrollRoom
  bool FRoomKnown = false;
  TBarKept FBarsKept[2];  // SB_HORZ, SB_VERT
  void ForgetWindowSize();
  TGridLayout FLayout;
  uint64_t FLayoutStamp = 1;
  // The update lock and the work it held back.
  bool FUpdating = false;
  Integer FUpdateNesting = 0;
  bool FDeferScrollRange = false, FDeferScrollPos = false, FDeferInvalidate = false, FDeferEditor = false;
  bool FDeferInvalidateOnce = false;  // only InvalidateGridOnce was held back
  bool FDeferEditorLook = false;      // an object of the editor's cell changed
  // The whole client area was invalidated and no paint (nor anything else
  // the grid sees that may validate it) came since. The row count's changes
  // then add nothing (InvalidateGridOnce), so that a loop of calls that each
  // add, remove, hide or show a row asks the window system once, not a few
  // times per call. A window validated from outside (ValidateRect) sends the
  // grid no message, so the whole invalidation also asks for the paint that
  // comes whatever is validated (RDW_INTERNALPAINT), and that paint, finding
  // the grid still waiting for it whole, paints the whole client area: every
  // call is painted, at no cost per call.
  bool FGridInvalid = false;
  void InvalidateClient();
  void InvalidateWhole();
  void InvalidateGridOnce();
  friend class TInplaceEdit;

 private:
  void ReleaseUpdate();
  TPoint ScrollRoom();
};

// ---- TDrawGrid ------------------------------------------------------------

class TDrawGrid : public TCustomGrid {
 public:
  explicit TDrawGrid(TComponent* AOwner) : TCustomGrid(AOwner) {}

  bool SelectCell(Integer ACol, Integer ARow) override;
  void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override;
  void TopLeftChanged() override;
  void ColumnMoved(Integer FromIndex, Integer ToIndex) override;
  void RowMoved(Integer FromIndex, Integer ToIndex) override;
  UnicodeString GetEditText(Integer ACol, Integer ARow) override;
  void SetEditText(Integer ACol, Integer ARow, const UnicodeString& Value) override;
  UnicodeString GetEditMask(Integer ACol, Integer ARow) override;

  TSelectCellEvent OnSelectCell;
  TDrawCellEvent OnDrawCell;
  TNotifyEvent OnTopLeftChanged;
  TMovedEvent OnColumnMoved;
  TMovedEvent OnRowMoved;
  TGetEditEvent OnGetEditText;
  TSetEditEvent OnSetEditText;
  TGetEditEvent OnGetEditMask;
};

// ---- TStringGrid ----------------------------------------------------------

class TStringGrid;

// One row or one column of a string grid as a string list: items are the
// cells 0..ColCount-1 (a row) or 0..RowCount-1 (a column), text and object.
class TStringGridStrings : public TStrings {
 public:
  TStringGridStrings(TStringGrid* Grid, bool IsRow, Integer Index) : FGrid(Grid), FIsRow(IsRow), FIndex(Index) {}
  Integer GetCount() const override;
  UnicodeString Get(Integer Index) const override;
  void Put(Integer Index, const UnicodeString& S) override;
  TObject* GetObject(Integer Index) const override;
  void PutObject(Integer Index, TObject* AObject) override;
  // Writes the first min(Source.Count, Count) items; the other cells keep theirs.
  void Assign(TPersistent* Source) override;
  // Fills the first cell whose text is empty; -1 when there is none.
  Integer Add(const UnicodeString& S) override;
  Integer AddObject(const UnicodeString& S, TObject* AObject) override;
  // Empties every cell of the row or column.
  void Clear() override;
  // A row or column has a fixed length: these raise EInvalidGridOperation.
  void Delete(Integer Index) override;
  void Insert(Integer Index, const UnicodeString& S) override;

 private:
  void CheckIndex(Integer Index) const;
  TStringGrid* FGrid;
  bool FIsRow;
  Integer FIndex;
};

class TStringGrid : public TDrawGrid {
 public:
  explicit TStringGrid(TComponent* AOwner);
  ~TStringGrid() override;

  // Any non-negative index works, also beyond the counts (reads of unset
  // cells give "" and nullptr); negative indexes raise EInvalidGridOperation.
  // The text is read in place: the reference holds until cells change.
  const UnicodeString& GetCells(Integer ACol, Integer ARow) const {
    if (ACol >= 0 && ARow >= 0 && size_t(ARow) < FData.size()) {
      const auto& texts = FData[size_t(ARow)].Texts;
      if (size_t(ACol) < texts.size()) return texts[size_t(ACol)];
    }
    return CellOutside(ACol, ARow);
  }
  void SetCells(Integer ACol, Integer ARow, const UnicodeString& Value) {
    if (ACol >= 0 && ARow >= 0 && size_t(ARow) < FData.size()) {
      auto& texts = FData[size_t(ARow)].Texts;
      if (size_t(ACol) < texts.size()) {
        texts[size_t(ACol)] = Value;
        ++FContentChanges;
        if (ARow == FEditCellRow && ACol == FEditCellCol) EditCellWritten(ACol, ARow);
        if (HandleAllocated()) CellChanged(ACol, ARow);
        return;
      }
    }
    SetCellGrowing(ACol, ARow, Value);
  }
  // The grid never owns or frees the objects.
  TObject* GetObjects(Integer ACol, Integer ARow) const;
  void SetObjects(Integer ACol, Integer ARow, TObject* Value);
  TStrings* GetRows(Integer Index);
  void SetRows(Integer Index, TStrings* Value);
  TStrings* GetCols(Integer Index);
  void SetCols(Integer Index, TStrings* Value);
  TStrings* Rows(Integer Index) { return GetRows(Index); }
  TStrings* Cols(Integer Index) { return GetCols(Index); }

  void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override;
  void ColumnMoved(Integer FromIndex, Integer ToIndex) override;
  void RowMoved(Integer FromIndex, Integer ToIndex) override;
  void RowsMovedToEnd(Integer ARow, Integer ACount) override;
  UnicodeString GetEditText(Integer ACol, Integer ARow) override;
  void SetEditText(Integer ACol, Integer ARow, const UnicodeString& Value) override;

 protected:
  // One stored row: a text per column, and an object per column only once
  // the row holds an object.
  // A row's identity, for whoever must find the row again after rows were
  // reordered. It travels with the row when the row is moved (swaps,
  // rotations, the vector growing); a copy of a row gets none, so no two rows
  // share one. 0 = none given yet.
  struct TRowKey {
    uint64_t Value = 0;
    TRowKey() = default;
    TRowKey(const TRowKey&) noexcept {}
    TRowKey& operator=(const TRowKey&) noexcept {
      Value = 0;
      return *this;
    }
    TRowKey(TRowKey&& Other) noexcept : Value(Other.Value) { Other.Value = 0; }
    TRowKey& operator=(TRowKey&& Other) noexcept {
      if (this == &Other) return *this;
      Value = Other.Value;
      Other.Value = 0;
      return *this;
    }
  };
  struct TCellRow {
    std::vector<UnicodeString> Texts;
    std::vector<TObject*> Objects;
    TRowKey Key;
    // A number a descendant keeps for the object slot of column FPendingCol
    // while that slot is empty, moving with the row as its cells do (the
    // grid's outline level of a row whose node cell has no properties yet);
    // an object put into the slot replaces it.
    Integer Pending = 0;
  };
  void CheckCell(Integer ACol, Integer ARow) const;
  // Reads and writes of cells that are not stored yet.
  const UnicodeString& CellOutside(Integer ACol, Integer ARow) const;
  void SetCellGrowing(Integer ACol, Integer ARow, const UnicodeString& Value);
  TCellRow& StoredRow(Integer ARow);
  // Empty rows stored past the row count go, from the last one back to the
  // first row that holds anything: a row moved to or from the end then
  // moves at the end of the storage, not across the rows past the count.
  void DropEmptyRowsPastCount();
  template <class T>
  T& Grown(std::vector<T>& Items, Integer ACol) const;
  void CellChanged(Integer ACol, Integer ARow);
  void ObjectChanged(Integer ACol, Integer ARow);
  // The storage cell of a descendant's open edit (-1: none). Every write of
  // its text, whoever makes it, is reported to EditCellWritten, and the
  // descendant's edit then decides what its editor shows: no write fills
  // the in-place editor again while it is set.
  Integer FEditCellCol = -1, FEditCellRow = -1;
  virtual void EditCellWritten(Integer ACol, Integer ARow) {}

  // Storage rows are display rows, storage columns real columns; each row
  // grows on demand, so cells beyond the counts stay where they are.
  TGapVector<TCellRow> FData;
  Integer FPendingCol = -1;  // the column the rows' Pending numbers stand for
  bool FRowsMoved = false;  // RowMoved calls that only report moves already done
  Integer FEditUpdate = 0;
  std::map<Integer, std::unique_ptr<TStringGridStrings>> FRowViews, FColViews;
  friend class TStringGridStrings;
};
