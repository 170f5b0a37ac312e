// The base of the library grid: a string grid whose cells keep their text in
// the platform storage and, when needed, a TCellProperties object in the
// cell's object slot; merged cells; the painting pipeline that asks the
// descendant for each cell's look and content.
//
// Cell coordinates here are storage coordinates: real column, display row.
// Bodies: cell model in grid/model/BaseGrid.cpp, painting in
// grid/view/BaseGridPaint.cpp.
#pragma once

#include <memory>

#include "grid/model/CellProperties.h"
#include "grid/model/GridTypes.h"

class TZevIrorUndoRedo;
struct TRowCopy;
struct TRowPlace;

// An empty step of the class hierarchy, kept so that the grid's classes sit
// where descendants expect them.
class TObjStringGrid : public TStringGrid {
 public:
  explicit TObjStringGrid(TComponent* AOwner) : TStringGrid(AOwner) {}
};

class TBaseGrid : public TObjStringGrid {
 public:
  explicit TBaseGrid(TComponent* AOwner);
  ~TBaseGrid() override;

  // ---- cell access ----------------------------------------------------------
  // True when 0 <= ACol < TotalColCount, ARow >= 0 and the slot holds properties.
  bool HasCellProperties(Integer ACol, Integer ARow) const;
  // The cell's properties, created on first use. Indexes outside storage
  // (negative ones) raise EInvalidGridOperation instead of touching memory.
  TCellProperties* GetCellProperties(Integer c, Integer r);
  TCellProperties* CreateCellProperties(Integer Col, Integer Row);
  // Frees the properties in the slot (not their graphic) and stores Value.
  void SetCellProperties(Integer c, Integer r, TCellProperties* Value);
  // The properties in the slot, nullptr when none (no creation, but of the
  // properties a row's pending level stands for: see PendingLevel).
  TCellProperties* FindCellProperties(Integer c, Integer r) const {
    // Read in place: every cell access asks this first.
    if (c < 0 || r < 0 || size_t(r) >= FData.size()) return nullptr;
    const TCellRow& row = FData[size_t(r)];
    TObject* o = size_t(c) < row.Objects.size() ? row.Objects[size_t(c)] : nullptr;
    if (o) return dynamic_cast<TCellProperties*>(o);
    return row.Pending && c == FPendingCol ? const_cast<TBaseGrid*>(this)->MakePendingProperties(c, r) : nullptr;
  }
  // The properties in the slot, none made.
  TCellProperties* SlotProperties(Integer c, Integer r) const {
    if (c < 0 || r < 0 || size_t(r) >= FData.size()) return nullptr;
    const auto& objects = FData[size_t(r)].Objects;
    TObject* o = size_t(c) < objects.size() ? objects[size_t(c)] : nullptr;
    return o ? dynamic_cast<TCellProperties*>(o) : nullptr;
  }
  // An outline level a row keeps for its cell in column ACol while that
  // cell has no properties: it stands for fresh properties holding the
  // level, made when anything asks for the cell's properties (so a grouping
  // makes no object a record). 0: none. The rows' pending levels are all of
  // one column; a level set for another first makes those of the first.
  Integer PendingLevel(Integer ACol, Integer ARow) const {
    return ACol == FPendingCol && ARow >= 0 && size_t(ARow) < FData.size() ? FData[size_t(ARow)].Pending : 0;
  }
  void SetPendingLevel(Integer ACol, Integer ARow, Integer Level);
  // Makes the properties the pending level of (c, r) stands for.
  TCellProperties* MakePendingProperties(Integer c, Integer r);
  // Makes the properties every pending level stands for (before cells of
  // its column move on their own).
  void MakeAllPendingProperties();

  UnicodeString GetCellEx(Integer c, Integer r);
  // The cell's own stored text as GetCellEx hands texts out (through the
  // display hooks), also for a cell covered by a merged block, for which
  // GetCellEx gives the base cell's text: what a cell contributes to an
  // export or a copy, so that a block split after a round trip shows each
  // cell's text once.
  UnicodeString GetOwnCellEx(Integer c, Integer r);
  void SetCellEx(Integer c, Integer r, const UnicodeString& Value);
  // Raw text and slot: no base cell, no hooks, no events.
  UnicodeString GetGridCell(Integer c, Integer r) const;
  void SetGridCell(Integer c, Integer r, const UnicodeString& Value);
  TObject* GetGridObject(Integer c, Integer r) const;
  void SetGridObject(Integer c, Integer r, TObject* Value);
  TObject* GetObjectEx(Integer c, Integer r) const;
  void SetObjectEx(Integer c, Integer r, TObject* Value);
  TObject* GetGraphicObjectEx(Integer c, Integer r) const;
  static TObject* GetCPGraphicObject(const TCellProperties* cp) { return cp ? cp->FGraphicObject : nullptr; }
  void SetGraphicObjectEx(Integer c, Integer r, TObject* Value);
  // Frees the cell's properties when they hold nothing a cell without them
  // lacks (no merge, level, graphic, object or control, and the look fresh
  // properties get here): what properties made for a passing need leave.
  void DropPlainProperties(Integer c, Integer r);
  void ClearPropRect(Integer ACol1, Integer ARow1, Integer ACol2, Integer ARow2);
  void ClearPropCell(Integer ACol, Integer ARow);
  void ClearProps();
  void NilCol(Integer ACol);
  void NilRow(Integer ARow);
  void NilCell(Integer ACol, Integer ARow);

  // ---- merged cells ------------------------------------------------------------
  // A covered cell of a merged block keeps a text of its own beneath its
  // block's (GetOwnCellEx reads it): this writes the cell itself, never the
  // base of its block; any other cell as SetCellEx does.
  void SetOwnCellText(Integer c, Integer r, const UnicodeString& Value);
  // The cell's place in a merged block and its look, and the same put back:
  // properties are made or freed as the format has them or not (those that
  // hold more than a format, a graphic, an object, a control, are kept, out
  // of any block).
  TCellFormat GetCellFormat(Integer c, Integer r) const { return TCellFormat::Of(FindCellProperties(c, r)); }
  // The format fresh properties of cell (c, r) take: the default look, in
  // no block.
  TCellFormat FreshCellFormat(Integer c, Integer r);
  void SetCellFormat(Integer c, Integer r, const TCellFormat& Value);
  // A block at real column c and display row r, as every cell call here
  // takes them, over the spanx columns and spany rows shown from there: the
  // cells the user sees and selects. While a view hides rows or columns the
  // block stands over the stored rows and columns from its first cell to
  // its last, the hidden ones between included; it shows merged over
  // exactly the cells merged, and once they are shown it is one block over
  // all of them, each cell keeping its own text.
  virtual void MergeCells(Integer c, Integer r, Integer spanx, Integer spany);
  // Splits the block that holds the shown cell, its cells in hidden rows
  // and columns too, and no other.
  virtual void SplitCells(Integer c, Integer r);
  // A merged block as the view shows it. A block is kept in its cells as
  // offsets in real rows and columns; a view that hides rows or columns
  // shows a part of it: the shown rows and columns it stands on, and as its
  // base the first shown cell, which shows its own text when the stored
  // base is hidden. Every reader of a block as the user sees it goes
  // through this one reading: the base and span questions below, a covered
  // cell's text (GetCellEx, SetCellEx), painting, printing, the exports,
  // the selection and the paste. Changes of the storage (splitting,
  // clearing, merging neighbours) read the block as stored (Stored...).
  struct TShownBlock {
    TPoint Base;  // real column, display row of the cell standing as base
    TRect Cells;  // the shown cells: display columns and display rows
    Integer FirstColumn, LastColumn;  // the block's storage columns, hidden ones too
    bool Merged() const { return Cells.Right > Cells.Left || Cells.Bottom > Cells.Top; }
  };
  // The block of a shown cell (real column, display row); a cell of no
  // block is a block of its own. A cell of a hidden column answers its
  // block's stored base column in the first shown row. A sort reads no
  // block there: a hidden column shows none, so a sort by it (or one that
  // falls through to it on a tie) reads each record's own text.
  TShownBlock ShownBlock(Integer ACol, Integer ARow) const;
  TPoint BaseCell(Integer ACol, Integer ARow) const;
  bool IsBaseCell(Integer ACol, Integer ARow) const;
  bool IsBaseCellEx(Integer ACol, Integer ARow, Integer& MCol, Integer& MRow) const;
  bool IsMergedCell(Integer ACol, Integer ARow) const;
  bool IsMergedNonBaseCell(Integer ACol, Integer ARow) const;
  bool IsXMergedCell(Integer ACol, Integer ARow) const;
  bool IsYMergedCell(Integer ACol, Integer ARow) const;
  // The shown columns and rows of the block past its base, and past the
  // cell given (CellExt).
  TPoint CellSpan(Integer ACol, Integer ARow) const;
  TPoint CellExt(Integer ACol, Integer ARow) const;
  // The block of a shown cell as stored, whatever the view hides: its base
  // (real column; the shown row of its base row, or of the block's first
  // shown row when the base row is hidden), its spans counting every stored
  // column and real row, and the block in storage columns and real rows.
  TPoint StoredBaseCell(Integer ACol, Integer ARow) const;
  TPoint StoredCellSpan(Integer ACol, Integer ARow) const;
  bool IsStoredMergedCell(Integer ACol, Integer ARow) const;
  TRect FullCell(Integer c, Integer r) const;
  // The cells SplitCells splits: the block as stored, in storage columns
  // and real rows, also while a contracted node folds it to its first row.
  TRect StoredBlock(Integer c, Integer r) const;
  Integer MinRowSpan(Integer ARow) const;
  Integer MaxRowSpan(Integer ARow) const;
  bool RowSpanIdentical(Integer ARow1, Integer ARow2) const;
  bool ColSpanIdentical(Integer ACol1, Integer ACol2) const;
  void SelectBaseCell();

  // ---- hooks of the cell model (the grid overrides them) ------------------------
  virtual bool IsFixed(Integer ACol, Integer ARow);
  virtual Integer NodeIndent(Integer ARow);
  virtual bool HasNodes();
  // Abstract in the base: raise EAbstractError unless a descendant answers.
  virtual bool IsNode(Integer ARow);
  virtual bool IsSummary(Integer ARow);
  virtual void FloatFooterUpdate();
  virtual bool IsCheckCell(Integer c, Integer r);
  virtual void SetAsCheck(Integer c, Integer r, const UnicodeString& v);
  // Whether SetAsCheck(c, r, v) would leave the check cell as it is.
  virtual bool CheckHolds(Integer c, Integer r, const UnicodeString& v);
  virtual void GetDisplText(Integer c, Integer r, UnicodeString& Value);
  virtual void GetDisplWideText(Integer c, Integer r, WideString& Value);
  virtual void GetDefaultProps(Integer ACol, Integer ARow, TFont* AFont, TBrush* ABrush, TColor& AColorTo,
                               TColor& AMirrorColor, TColor& AMirrorColorTo, TAlignment& HA, TVAlignment& VA,
                               bool& WW, TCellGradientDirection& GD);
  virtual TAlignment GetDefaultAlignment();
  virtual void CellTextChange(Integer ACol, Integer ARow);
  virtual Integer RealColIndex(Integer ACol);
  virtual Integer DisplColIndex(Integer ACol);
  virtual Integer TotalColCount() const;
  // What a view hides, for reading merged blocks as shown (the base grid
  // hides nothing): whether it hides any row or column; the real row of a
  // shown row; the shown row of a real row (of the next shown one for a
  // hidden row); whether a real column is shown; a cell's properties by
  // real row, shown or hidden.
  virtual bool ViewHidesLines() const { return false; }
  virtual Integer ViewRealRow(Integer ARow) const { return ARow; }
  virtual Integer ViewShownRow(Integer Real) const { return Real; }
  virtual bool ViewShowsColumn(Integer) const { return true; }
  virtual TCellProperties* ViewCellProperties(Integer c, Integer Real) const { return FindCellProperties(c, Real); }
  // Whether a real row is shown; a cell's properties by real row, made when
  // it has none (a cell of a hidden row takes the look a new cell of its
  // column takes at the shown row LookRow).
  virtual bool ViewShowsRow(Integer) const { return true; }
  virtual TCellProperties* ViewMakeCellProperties(Integer c, Integer Real, Integer LookRow);

  // ---- painting hooks and pipeline (grid/view/BaseGridPaint.cpp) -----------------
  virtual void DrawGridCell(TCanvas* Canvas, Integer ACol, Integer ARow, TRect ARect, TGridDrawState AState);
  virtual void GetVisualProperties(Integer ACol, Integer ARow, TGridDrawState& AState, bool Print, bool Select,
                                   bool Remap, TBrush* ABrush, TColor& AColorTo, TColor& AMirrorColor,
                                   TColor& AMirrorColorTo, TFont* AFont, TAlignment& HA, TVAlignment& VA,
                                   bool& WW, TCellGradientDirection& GD);
  virtual bool HasCustomCellBorder();
  virtual bool UseVCLStyles();
  void Paint() override;
  void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override;
  void PaintCell(TCanvas* ACanvas, Integer ACol, Integer ARow, TRect ARect, TGridDrawState AState);
  void PaintCellExt(TCanvas* ACanvas, Integer ACol, Integer ARow, TRect ARect, TGridDrawState AState);
  void PaintCellInt(TCanvas* ACanvas, Integer ACol, Integer ARow, TRect ARect, TGridDrawState AState,
                    bool Internal);
  // Whether the grid has the focus; asked once per paint pass (the system
  // query is costly) and at once outside a pass.
  bool PaintFocused();
  // During a paint pass from the focus the pass asked for (one call to the
  // window system's server less per paint).
  bool IsActiveControl() override;
  // The client rectangle of a cell (shown column and row) from the widths and
  // heights, also for a cell out of view (above the top row: a negative Top).
  TRect GetCellRect(Integer c, Integer r);
  // The rectangle of a cell in view, or of its whole merged block as shown.
  // For a cell scrolled out of view: at (0, 0), the cell's size (where the
  // first heading cell is), not the cell's place.
  TRect CellRect(Integer c, Integer r);
  TPoint CellSize(Integer c, Integer r);
  Integer FixedColsWidth();
  Integer FixedRowsHeight();
  // When the window exists, invalidates CellRect(c, r) with erasing.
  void RepaintCell(Integer c, Integer r);
  bool SelectCell(Integer ACol, Integer ARow) override;
  void TopLeftChanged() override;
  void RepaintFixedMergedCols();
  void RepaintFixedMergedRows();
  void ChangeScale(Integer M, Integer D) override;

  // ---- keyboard and wheel over merged blocks ----------------------------------------
  void KeyDown(Word& Key, TShiftState Shift) override;
  bool DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) override;

  void Notification(TComponent* AComponent, TOperation Operation) override;

  // ---- properties ---------------------------------------------------------------
  Integer GetGridLineWidth() const { return FGridLineWidth; }
  void SetGridLineWidth(Integer Value);
  TColor GetGridLineColor() const { return FGridLineColor; }
  void SetGridLineColor(TColor Value);
  TColor GetGridFixedLineColor() const { return FGridFixedLineColor; }
  void SetGridFixedLineColor(TColor Value);
  bool GetDefaultDrawing() const { return FDefaultDrawing; }
  void SetDefaultDrawing(bool Value);
  bool GetActiveRowShow() const { return FActiveRowShow; }
  void SetActiveRowShow(bool Value);
  TColor GetActiveRowColor() const { return FActiveRowColor; }
  void SetActiveRowColor(TColor Value);
  TColor GetActiveRowColorTo() const { return FActiveRowColorTo; }
  void SetActiveRowColorTo(TColor Value);
  TColor GetActiveRowMirrorColor() const { return FActiveRowMirrorColor; }
  void SetActiveRowMirrorColor(TColor Value);
  TColor GetActiveRowMirrorColorTo() const { return FActiveRowMirrorColorTo; }
  void SetActiveRowMirrorColorTo(TColor Value);
  TGridSelectionStyle GetSelectionStyle() const { return FSelectionStyle; }
  void SetSelectionStyle(TGridSelectionStyle Value);
  bool GetHoverRow() const { return FHoverRow; }
  void SetHoverRow(bool Value) { FHoverRow = Value; }
  TColor GetHoverRowColor() const { return FHoverRowColor; }
  void SetHoverRowColor(TColor Value) { FHoverRowColor = Value; }
  TColor GetHoverRowColorTo() const { return FHoverRowColorTo; }
  void SetHoverRowColorTo(TColor Value) { FHoverRowColorTo = Value; }
  THoverRowCells GetHoverRowCells() const { return FHoverRowCells; }
  void SetHoverRowCells(THoverRowCells Value) { FHoverRowCells = Value; }
  // ---- row identity, so that the undo history finds its rows again --------
  // The identity of display row ARow, given one on first use.
  uint64_t RowKey(Integer ARow);
  // A fresh identity, never given before in this process.
  static uint64_t NewRowKey();
  // The identity display row ARow has, 0 when it has none yet.
  uint64_t PeekRowKey(Integer ARow) const {
    return ARow >= 0 && size_t(ARow) < FData.size() ? FData[size_t(ARow)].Key.Value : 0;
  }
  // A row that is out of the display (hidden) and holds Key: its real row,
  // -1 when there is none. The base grid hides no rows.
  virtual Integer FindHiddenRowKey(uint64_t) { return -1; }
  // Whether the hidden row at real row Real holds Key: the look that costs
  // next to nothing, for a row that was hidden where it stood.
  virtual bool HiddenRowKeyAt(uint64_t, Integer) { return false; }
  // A cell (real column) of the hidden row that holds Key.
  virtual UnicodeString GetHiddenRowCell(uint64_t, Integer) { return UnicodeString(); }
  // Whether SetHiddenRowCell (below) with these would leave the cell as it is.
  virtual bool HiddenRowCellHolds(uint64_t, Integer, const UnicodeString&, bool /*AsCheck*/) { return false; }
  // The identity of the hidden row at real row Real, 0 when none is hidden
  // there.
  virtual uint64_t HiddenRowKey(Integer) { return 0; }
  // The undo history's whole rows (TUndoRedoItem::rcIn, rcOut): the row at
  // display row ARow, its cells and where it stands; TakeRowOut takes the
  // row that holds Key out of the grid, shown or hidden (false when there
  // is none), PutRowIn puts a row back, shown, after the row Place.Prev
  // (before Place.Next when that one is gone, else at Place.Real), with its
  // identity, cells and height. The base grid keeps no such rows.
  virtual TRowCopy CopyOfRow(Integer ARow);
  virtual TRowPlace PlaceOfRow(Integer ARow);
  // GetCellFormat for a cell (real column) of the hidden row that holds Key.
  virtual TCellFormat GetHiddenRowCellFormat(uint64_t, Integer) { return TCellFormat(); }

  TZevIrorUndoRedo* GetUndoRedo() const { return FUndoRedo; }
  // Links the undo component (grid/model/UndoRedo.h) and makes this grid its grid.
  void SetUndoRedo(TZevIrorUndoRedo* Value);
  bool GetHasCellProps() const { return FHasCellProps; }
  Integer GetMergeCount() const { return FMergeCount; }
  bool GetEditCellSet() const { return FEditCellSet; }
  Integer GetNormalRowCount() const { return FNormalRowCount; }
  void SetNormalRowCount(Integer Value) { FNormalRowCount = Value; }
  bool GetHideLastRow() const { return FHideLastRow; }
  void SetHideLastRow(bool Value) { FHideLastRow = Value; }

  TGetDisplTextEvent OnGetDisplText;
  TGetDisplWideTextEvent OnGetDisplWideText;

 protected:
  // The undo history's writers (a friend): they write below the grid's
  // write door, where no edit can stand (a hidden row, a whole row the
  // history takes out or puts back), and are not the program's to call.
  // Display row ARow takes Key (a row the history puts back).
  void SetRowKey(Integer ARow, uint64_t Key);
  // AsCheck: a check box's state takes the value (a check box keeps its
  // state in its graphic), else the stored text does.
  virtual void SetHiddenRowCell(uint64_t, Integer, const UnicodeString&, bool /*AsCheck*/) {}
  virtual bool TakeRowOut(uint64_t Key, TRowCopy& Copy, TRowPlace& Place);
  virtual void PutRowIn(uint64_t Key, const TRowCopy& Copy, const TRowPlace& Place);
  // SetCellFormat for a cell (real column) of the hidden row that holds Key.
  virtual void SetHiddenRowCellFormat(uint64_t, Integer, const TCellFormat&) {}

  // Fields in the order of the record.
  bool FDefaultDrawing = false;
  Integer FGridLineWidth = 1;
  TColor FGridLineColor = clSilver;
  TColor FGridFixedLineColor = clGray;
  Integer FPaintID = 1;
  bool FCustomSelect = true;
  bool FHideLastRow = false;
  Integer FNormalRowCount = 0;
  TZevIrorUndoRedo* FUndoRedo = nullptr;
  bool FWordWrap = true;
  bool FActiveRowShow = false;
  TColor FActiveRowColor = clInfoBk;
  TColor FActiveRowColorTo = clNone;
  TColor FActiveRowMirrorColor = clNone;
  TColor FActiveRowMirrorColorTo = clNone;
  TGridSelectionStyle FSelectionStyle = ssDefault;
  std::unique_ptr<TFont> FDefFont;
  std::unique_ptr<TBrush> FDefBrush;
  Integer FHoverRowIdx = -1;
  bool FHoverRow = false;
  THoverRowCells FHoverRowCells{hcNormal, hcSelected};
  TColor FHoverRowColor = clInfoBk;
  TColor FHoverRowColorTo = clNone;
  bool FShowSel = true;
  bool FHasCellProps = false;
  Integer FMergeCount = 0;
  // Counts a block's base that arrives whole with its marks (a binary load,
  // a cell-format paste, an undo), as MergeCells counts the blocks it makes:
  // row and column changes guard blocks only while the count says some may
  // be there. Counting one twice costs only that guard's walk. A block of
  // one cell counts too: splitting it takes one off, as for any block.
  void CountArrivedBlock(const TCellProperties* cp) {
    if (cp->FIsBaseCell && (cp->FCellSpanX >= 0 || cp->FCellSpanY >= 0)) ++FMergeCount;
  }
  bool FEditCellSet = false;
  Integer FPaintFocus = -1;  // the focus during a paint pass, -1 outside one
  HWND FPaintFocusWnd = nullptr;   // the window with the focus during a paint pass
  HWND FPaintActiveWnd = nullptr;  // and the active window

  // Creates properties with the grid's default look into the font and brush given.
  TCellProperties* NewCellProperties(Integer Col, Integer Row, TFont* AFont, TBrush* ABrush, bool UseSetters);
  // The grid's default look for the cell into cp (AFont and ABrush serve as
  // scratch).
  void DefaultLook(TCellProperties* cp, Integer Col, Integer Row, TFont* AFont, TBrush* ABrush, bool UseSetters);
  // The look new properties of the stored cell (c, r) take, into cp, which
  // stands in the cell's slot meanwhile: the look reads the cell's
  // properties.
  void FreshLook(TCellProperties* cp, Integer c, Integer r);
  // Merges storage columns c .. c + spanx - 1 over real rows Real .. Real +
  // spany - 1, hidden ones too: the block as stored.
  void MergeStoredCells(Integer c, Integer Real, Integer spanx, Integer spany);
  // Repaints the shown cells among storage columns Left .. Right and real
  // rows Top .. Bottom.
  void RepaintStoredCells(Integer Left, Integer Top, Integer Right, Integer Bottom);
  // The base of a shown cell's block as stored, in real rows.
  TPoint StoredBase(Integer ACol, Integer ARow) const;
  // Splits the block whose stored base is b (storage column, real row),
  // its cells in hidden rows and columns too.
  void SplitStoredBlock(TPoint b);
  // Passes a stored text of a normal row through the display-text hooks, as
  // GetCellEx hands it out.
  void DisplayText(Integer c, Integer r, UnicodeString& text);
  // Raises EInvalidGridOperation for a cell outside storage.
  void CheckStorage(Integer c, Integer r) const;
  // Records that a cell got properties (the largest column and row that
  // ever had some bound the clean-up at destruction).
  void NoteProperties(Integer c, Integer r);
  // Format put into the properties Current of cell (c, r) (nil: it has
  // none): answers the properties the cell is to hold, Current, new ones or
  // nil once Current is freed.
  TCellProperties* PutCellFormat(TCellProperties* Current, Integer c, Integer r, const TCellFormat& Format);
  TPoint FPropExtent{-1, -1};

  friend class TCellProperties;
  friend class TZevIrorUndoRedo;
};
