// TZorOdudazEviv: the library grid. One public class with its whole surface
// declared here, grouped by topic; the bodies are split by topic into files
// under grid/model/, grid/view/, editors/ and grid/io/ (docs/ARCHITECTURE.md,
// "grid/: the library grid", has the map). Collaborators are only forward-declared:
// include their own headers where they are used.
//
// Coordinates: columns are display columns unless a member says real column;
// rows are display rows unless a member says real row (hidden rows are cut
// out of the storage, hidden columns stay in place). Many members take the
// real column, and some the real row, and say so where they are declared:
// - real column and real row: GetCells, SetCells and the other i, j cell
//   accessors, SetRowColor;
// - real column, display row: the typed values (GetInts, SetFloats, ...),
//   cell graphics and check boxes (but for their state calls below), and
//   TBaseGrid's cell calls (MergeCells, CellSpan, IsMergedCell, ...;
//   grid/model/BaseGrid.h);
// - real column: hiding, inserting, removing and clearing columns, sorting
//   (Sort, GetSortSettings()->Column, GetSortIndexes()->AddIndex), grouping
//   and its calculations, filter items' Column, NarrowDown's column,
//   GetIgnoreColumns(), DistinctValues;
// - real row: hiding and showing rows, AddNode, RemoveNode, ExpandNode,
//   ContractNode, AddSummary; with the real column: GetCheckBoxState,
//   IsChecked and SetCheckBoxState.
// Display columns are those of column widths, AutoSizeCol, MoveColumn,
// SwapColumns, the selection and Find's answer; display rows those of
// InsertRows, RemoveRows, ClearRows, row heights and the node queries
// (IsNode, IsSummary, GetNodeState, SetNodeState, GetNodeSpan, GetNodeLevel).
#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "grid/model/GridEdit.h"
#include "grid/model/BaseGrid.h"
#include "grid/model/GridTypes.h"
#include "grid/model/UpdateLock.h"
#include "grid/model/ZevIrorUnit.h"
#include "render/ZezOdorDraw.h"
#include "render/ZuvStyleIF.h"

class TAutoColor;
class TBackGround;
class TBalloonSettings;
class TBands;
class TBitmap;
class TCellNode;
class TColumnSize;
class TControlCombo;
class TControlEdit;
class TControlItem;
class TControlList;
class TControlLook;
class TCustomForm;
class TCustomImageList;
class TCustomListBox;
class TDragDropSettings;
class TDragScrollOptions;
class TDropCheckList;
class TDropList;
class TFilter;
class TFilterDropDown;
class TFilterEdit;
class TFloatingFooter;
class TFocusHelper;
class TFooterPanel;
class TForm;
class TGraphic;
class TGridButton;
class TGridCalculatorDropDown;
class TGridCheckBox;
class TGridChangeNotifier;
class TGridColorDropDown;
class TGridCombo;
class TGridControlDropDown;
class TGridDatePicker;
class TGridDateTimePicker;
class TGridDetailPickerDropDown;
class TGridDropTarget;
class TGridEditBtn;
class TGridFocusWindow;
class TGridItem;
class TGridGridDropDown;
class TGridImageDropDown;
class TGridMemoDropDown;
class TGridProgressAppearance;
class TGridSpin;
class TGridTimepickerDropDown;
class TGridTrackbarDropDown;
class TGridTransCombo;
class TGridTransEdit;
class TGridUnitEditBtn;
class TGridZevIrorDropDown;
class TGrouping;
class THeaderDragButton;
class THoverButtons;
class THTMLHintWindow;
class THTMLPictureCache;
class THTMLSettings;
class TIcon;
class TImageList;
class TInterfacedPersistent;
class TPicture;
class TFilePicture;
class TMouseActions;
class TNavigation;
class TNoActiveForm;
class TPictureContainer;
class TPrintSettings;
class TScrollBar;
class TScrollControl;
class TSearchFooter;
class TSearchPanel;
class TShowModified;
class TSizeWhileTyping;
class TSortIndexList;
class TSortSettings;
class TStream;
class TSyncGrid;
class TTimer;
class TArrowWindow;
class TZevIrorPopup;
class TZOGDropSource;
class TZorOdudazEvivCheck;
class TZuvInplaceEdit;
class TZuvRichEdit;
class TEncoding;
class TFileStringList;

class TZorOdudazEviv : public TBaseGrid, public IWYNStyleEx, public IWYNTones {
  // The edit (grid/model/GridEdit.h) watches its cell through the storage.
  friend class TGridEdit;
  // What the tests read and drive below the public calls (defined in tests/ only).
  friend struct TZevIrorTestAccess;

 public:
  explicit TZorOdudazEviv(TComponent* AOwner);
  ~TZorOdudazEviv() override;

  // =====================================================================
  // Construction and life cycle (grid/model/ZevIrorLife.cpp)
  // =====================================================================
  void CreateHandle() override;
  void CreateWnd() override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Copies the settings of another TZorOdudazEviv, then its cells; anything
  // else changes nothing.
  void Assign(TPersistent* Source) override;
  virtual void AssignCells(TPersistent* Source);
  void Invalidate() override;
  void Resize() override;
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  TColor GetBorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value);
  virtual void InitScroll(bool PageScroll);
  static TCustomForm* GetParentForm(TControl* Control);
  // ACol: display column; OnGetEditMask is handed the real column (and
  // display row) of the cell the edit writes, as OnGetEditorType is.
  UnicodeString GetEditMask(Integer ACol, Integer ARow) override;
  // Whether the grid is being designed (and was not read from a form).
  bool IsDesignTime() const { return FDesignTime; }

  // IUnknown of the style interfaces: a component, so no reference counting.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(-1); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(-1); }

  // Sub-objects of the upper layers, created by their own units. Always:
  void CreatePanels();            // footer and search panels: grid/view/GridPanels.cpp
  void CreateFilterControls();    // filter drop-down lists: grid/view/FilterControls.cpp
  // Only when the grid is not being designed:
  void CreateAuxWindows();        // focus window, arrows: grid/view/AuxWindows.cpp
  void CreateEditorControls();    // combo, check box, button: editors/GridEditors.cpp
  void CreateFixedEditors();      // fixed-cell edit and combo: grid/view/FilterControls.cpp
  void CreateEditorControlsEx();  // edit-with-button editors: editors/GridEditorsEx.cpp
  void CreateAuxControls();       // header drag button, button form: grid/view/GridPanels.cpp
  void CreateControlEditors();    // CONTROL-tag editors: grid/view/ControlEditors.cpp
  // Window creation steps of the upper layers.
  void ParentPanels();            // grid/view/GridPanels.cpp
  void CreateScrollHintWindow();  // grid/view/HTMLHintWindow.cpp
  // The scroll and sizing hint: Text laid out at most MaxWidth wide, its
  // top-left corner at the screen point At; released again.
  void ShowScrollHint(const UnicodeString& Text, Integer MaxWidth, TPoint At);  // grid/view/HTMLHintWindow.cpp
  void ReleaseScrollHint();                                                     // grid/view/HTMLHintWindow.cpp
  void CreateMetroScrollers();    // grid/view/GridPanels.cpp
  void DestroyMetroScrollers();   // grid/view/GridPanels.cpp

  // =====================================================================
  // Dimensions, row states and the update lock (grid/model/ZevIrorDims.cpp)
  // =====================================================================
  Integer GetRowCountEx() const { return TStringGrid::GetRowCount(); }
  void SetRowCountEx(Integer Value);
  Integer GetColCountEx() const { return TStringGrid::GetColCount(); }
  void SetColCountEx(Integer Value);
  Integer GetColEx() const { return TStringGrid::GetCol(); }
  void SetColEx(Integer Value);
  Integer GetFixedRowsEx() const;
  void SetFixedRowsEx(Integer Value);
  Integer GetFixedColsEx() const;
  void SetFixedColsEx(Integer Value);
  Integer GetFixedColWidth() const;
  void SetFixedColWidth(Integer Value);
  Integer GetFixedRowHeight() const { return FFixedRowHeight; }
  void SetFixedRowHeight(Integer Value);
  Integer GetDefRowHeightEx() const { return TStringGrid::GetDefaultRowHeight(); }
  void SetDefRowHeightEx(Integer Value);
  TAlignment GetDefaultAlignmentEx() const { return FDefaultAlignment; }
  void SetDefaultAlignment(TAlignment Value);
  Integer GetFixedFooters() const { return FFixedFooters; }
  void SetFixedFooters(Integer Value);
  Integer GetFixedRightCols() const { return FFixedRightCols; }
  void SetFixedRightCols(Integer Value);
  bool GetWordWrapEx() const { return FWordWrapEx; }
  void SetWordWrapEx(bool Value);
  bool GetFixedRowAlways() const { return FFixedRowAlways; }
  void SetFixedRowAlways(bool Value) { FFixedRowAlways = Value; }
  bool GetFixedColAlways() const { return FFixedColAlways; }
  void SetFixedColAlways(bool Value) { FFixedColAlways = Value; }
  // The text inplace editor, nullptr before editing first started.
  TZuvInplaceEdit* GetInplaceEditor() const;
  UnicodeString GetColumnCheckTrue(Integer ACol);
  Integer ModifiedRowCount() const;
  bool GetRowModified(Integer ARow) const;
  void SetRowModified(Integer ARow, bool Value);
  bool GetRowEnabled(Integer ARow) const;
  void SetRowEnabled(Integer ARow, bool Value);
  void SetRowSelect(Integer ARow, bool Value);
  void SetColSelect(Integer ACol, bool Value);
  Integer GetMaxRowCount() const { return FMaxRowCount; }
  Integer GetMaxColCount() const { return FMaxColCount; }
  // The update lock: a nesting counter of a visible grid; the outermost
  // EndUpdate redraws once.
  void BeginUpdate();
  void EndUpdate();
  void StartUpdate();
  void ResetUpdate();
  // The update lock of one call's own work: painting waits as it does under
  // BeginUpdate, but redrawing stays on, so that the end invalidates the
  // cells (the grid once, however many calls) and repaints the frame only
  // when something drew on it meanwhile.
  auto CallUpdateScope() {
    BeginCallUpdate();
    return ScopeExit([this] { EndCallUpdate(); });
  }
  bool IsUpdating() const { return FUpdateLock.Count() > 0; }
  Integer GetUpdateCount() const { return FUpdateLock.Count(); }
  bool GetLockFlag() const { return FUpdateLock.Count() != 0; }
  void SetLockFlag(bool AValue);

  // The class library's own property accessors answer the grid's view.
  Integer GetRowCount() const { return GetRowCountEx(); }
  void SetRowCount(Integer Value) { SetRowCountEx(Value); }
  Integer GetColCount() const { return GetColCountEx(); }
  void SetColCount(Integer Value) { SetColCountEx(Value); }
  Integer GetFixedRows() const { return GetFixedRowsEx(); }
  void SetFixedRows(Integer Value) { SetFixedRowsEx(Value); }
  Integer GetFixedCols() const { return GetFixedColsEx(); }
  void SetFixedCols(Integer Value) { SetFixedColsEx(Value); }
  Integer GetCol() const { return GetColEx(); }
  void SetCol(Integer Value) { SetColEx(Value); }
  Integer GetRow() const { return GetRowEx(); }
  void SetRow(Integer Value) { SetRowEx(Value); }
  Integer GetTopRow() const { return GetTopRowEx(); }
  void SetTopRow(Integer Value) { SetTopRowEx(Value); }
  Integer GetDefaultRowHeight() const { return GetDefRowHeightEx(); }
  void SetDefaultRowHeight(Integer Value) { SetDefRowHeightEx(Value); }
  // A cell by real column and real row: rows hidden by a filter or a node count too, so the current
  // record is GetCells(c, GetRealRow()) and a shown row r is GetCells(c, RealRowIndex(r)).
  UnicodeString GetCells(Integer ACol, Integer ARow) { return GetCellsEx(ACol, ARow); }
  void SetCells(Integer ACol, Integer ARow, const UnicodeString& Value) { SetCellsEx(ACol, ARow, Value); }
  TObject* GetObjects(Integer ACol, Integer ARow) { return GetObjectsEx(ACol, ARow); }
  void SetObjects(Integer ACol, Integer ARow, TObject* Value) { SetObjectsEx(ACol, ARow, Value); }
  TGridRect GetSelection() const { return GetSelectionEx(); }
  void SetSelection(const TGridRect& Value) { SetSelectionEx(Value); }
  bool GetWordWrap() const { return GetWordWrapEx(); }
  void SetWordWrap(bool Value) { SetWordWrapEx(Value); }

  // =====================================================================
  // Option objects and settings (grid/model/ZevIrorLife.cpp for the
  // readers; the classes: GridOptions.h, GridSettings.h, GridNodes.h,
  // GridFilter.h, GridIOSettings.h)
  // =====================================================================
  TSearchFooter* GetSearchFooter() const { return FSearchFooter.get(); }
  TNavigation* GetNavigation() const { return FNavigation.get(); }
  void SetNavigation(TNavigation* Value);
  TMouseActions* GetMouseActions() const { return FMouseActions.get(); }
  void SetMouseActions(TMouseActions* Value);
  TSyncGrid* GetSyncGrid() const { return FSyncGrid.get(); }
  void SetSyncGrid(TSyncGrid* Value);
  TBands* GetBands() const { return FBands.get(); }
  TFocusHelper* GetFocusHelper() const { return FFocusHelper.get(); }
  void SetFocusHelper(TFocusHelper* Value);
  TSortSettings* GetSortSettings() const { return FSortSettings.get(); }
  TControlLook* GetControlLook() const { return FControlLook.get(); }
  TDragDropSettings* GetDragDropSettings() const { return FDragDropSettings.get(); }
  TBackGround* GetBackGround() const { return FBackGround.get(); }
  TGrouping* GetGrouping() const { return FGrouping.get(); }
  TBalloonSettings* GetBalloon() const { return FBalloonSettings.get(); }
  TShowModified* GetShowModified() const { return FShowModified.get(); }
  TDragScrollOptions* GetDragScrollOptions() const { return FDragScrollOptions.get(); }
  TGridProgressAppearance* GetProgressAppearance() const { return FProgressAppearance.get(); }
  TAutoColor* GetAutoColor() const { return FAutoColor.get(); }
  THoverButtons* GetHoverButtons() const { return FHoverButtons.get(); }
  TFloatingFooter* GetFloatingFooter() const { return FFloatingFooter.get(); }
  TCellNode* GetCellNode() const { return FCellNode.get(); }
  TSizeWhileTyping* GetSizeWhileTyping() const { return FSizeWhileTyping.get(); }
  TFilter* GetFilter() const { return FFilter.get(); }
  TFilterDropDown* GetFilterDropDown() const { return FFilterDropDown.get(); }
  TFilterEdit* GetFilterEdit() const { return FFilterEdit.get(); }
  void SetFilterEdit(TFilterEdit* Value);
  TColumnSize* GetColumnSize() const { return FColumnSize.get(); }
  THTMLSettings* GetHTMLSettings() const { return FHTMLSettings.get(); }
  TPrintSettings* GetPrintSettings() const { return FPrintSettings.get(); }
  TZuvHintInfo* GetOfficeHint() const { return FOfficeHint.get(); }
  TStringList* GetColumnHeaders() const { return FColumnHeaders.get(); }
  void SetColumnHeaders(TStringList* Value);
  TStringList* GetRowHeaders() const { return FRowHeaders.get(); }
  void SetRowHeaders(TStringList* Value);
  TStringList* GetLookupItems() const { return FLookupItems.get(); }
  void SetLookupItems(TStringList* Value);
  TFont* GetFixedFont() const { return FFixedFont.get(); }
  void SetFixedFont(TFont* Value);
  TFont* GetActiveCellFont() const { return FActiveCellFont.get(); }
  void SetActiveCellFont(TFont* Value);
  TBitmap* GetRowIndicator() const { return FRowIndicator.get(); }
  void SetRowIndicator(TBitmap* Value);
  // The sort columns of QSortIndexed, real columns.
  TSortIndexList* GetSortIndexes() const { return FSortIndexes.get(); }
  // Real columns that the search box and whole-row filters do not read.
  TIntList* GetIgnoreColumns() const { return FIgnoreColumns.get(); }
  TIntList* GetMergedColumns() const { return FMergedColumns.get(); }
  TControlList* GetControlList() const { return FControlList.get(); }
  TCollection* GetGridItems() const { return FGridItems.get(); }
  TStringList* GetFilterList() const { return FFilterList.get(); }
  TImageList* GetFilterImages() const { return FFltrList; }
  TPopupMenu* GetFilterPopup() const { return FFltrPopup; }
  THTMLPictureCache* GetImageCache() const { return FImageCache.get(); }
  TCellGraphic* GetSharedCellGraphic() const { return FCellGraphic.get(); }
  // Change handlers assigned by the constructor.
  void SearchChanged(TObject* Sender);       // grid/view/SearchPanel.cpp
  void BalloonChange(TObject* Sender);       // grid/view/ZevIrorBalloon.cpp
  void ModifiedChanged(TObject* Sender);     // grid/view/ZevIrorWndProc.cpp
  void BandsChanged(TObject* Sender);        // grid/view/ZevIrorWndProc.cpp
  void FixedFontChanged(TObject* Sender);    // grid/model/ZevIrorValues.cpp
  void ColHeaderChanged(TObject* Sender);    // grid/model/ZevIrorValues.cpp
  void RowHeaderChanged(TObject* Sender);    // grid/model/ZevIrorValues.cpp
  void MergedColumnsChanged(TObject* Sender, Integer ACol, Integer ARow);  // ZevIrorValues.cpp
  void FilterDropDownChanged(TObject* Sender);  // grid/model/ZevIrorFilter.cpp
  virtual void OnNavigationChanged(TObject* Sender);                         // editors/ZevIrorEditing.cpp
  virtual void OnMouseActionsChanged(TObject* Sender);                       // editors/ZevIrorEditing.cpp
  virtual void OnMouseActionsInvalidate(TObject* Sender);                    // editors/ZevIrorEditing.cpp
  virtual void OnMouseActionsDisableEdit(TObject* Sender);                   // editors/ZevIrorEditing.cpp
  virtual void OnMouseActionsIsDesigning(TObject* Sender, bool& IsDesigning);  // editors/ZevIrorEditing.cpp

  // =====================================================================
  // Per-cell hooks and event dispatch (grid/model/ZevIrorHooks.cpp)
  // =====================================================================
  void GetDefaultProps(Integer ACol, Integer ARow, TFont* AFont, TBrush* ABrush, TColor& AColorTo,
                       TColor& AMirrorColor, TColor& AMirrorColorTo, TAlignment& HA, TVAlignment& VA, bool& WW,
                       TCellGradientDirection& GD) override;
  TAlignment GetDefaultAlignment() override;
  virtual void UpdateColSize(Integer ACol, Integer& NewWidth);
  virtual void UpdateAutoColSize(Integer ACol, Integer& NewWidth);
  virtual void UpdateColHeaders();
  virtual void DoCanEditCell(Integer ACol, Integer ARow, bool& CanEdit);
  virtual void DoCanSort(Integer ACol, bool& CanSort);
  virtual void DoSearchFooterAction(const UnicodeString& AValue, Integer ACol, Integer ARow,
                                    TSearchAction ASearchAction);
  virtual void DoSearchFooterSearchEnd(bool& ContinueFromStart);
  virtual void DoButtonClick(Integer ACol, Integer ARow);
  virtual void DoExpandClick(Integer ACol, Integer ARow, bool Expanded);
  virtual void DoComboCloseUp(Integer ARow, Integer ACol);
  virtual void DoComboDropDown(Integer ARow, Integer ACol);
  virtual void DoSetCellCursor(Integer ACol, Integer ARow, Integer X, Integer Y);
  virtual void GetCellHint(Integer ACol, Integer ARow, UnicodeString& AHint, WideString& AWideHint);
  virtual void GetCellColor(Integer ACol, Integer ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont);
  virtual void GetCellPrintColor(Integer ACol, Integer ARow, TGridDrawState AState, TBrush* ABrush, TFont* AFont);
  virtual void GetCellBorder(Integer ACol, Integer ARow, TPen* APen, TCellBorders& Borders);
  virtual void GetCellPrintBorder(Integer ACol, Integer ARow, TPen* APen, TCellBorders& Borders);
  virtual void GetCellAlign(Integer ACol, Integer ARow, TAlignment& HAlign, TVAlignment& VAlign);
  virtual void GetColFormat(Integer ACol, TSortStyle& AStyle, UnicodeString& aPrefix, UnicodeString& aSuffix);
  virtual void GetStaticCellEditor(Integer ACol, Integer ARow, TEditorType& AEditor);
  // Takes a real column; the caller starts AEditor at DefaultEditor.
  virtual void GetCellEditor(Integer ACol, Integer ARow, TEditorType& AEditor);
  virtual bool GetEditorNone(Integer ACol, Integer ARow);
  virtual void GetCellFixed(Integer ACol, Integer ARow, bool& IsFixed);
  // The flag carries editability: callers pass true and read true as "may edit".
  virtual void GetCellReadOnly(Integer ACol, Integer ARow, bool& IsReadOnly);
  virtual void GetCellPassword(Integer ACol, Integer ARow, bool& IsPassword);
  virtual void GetCellWordWrap(Integer ACol, Integer ARow, bool& WordWrap);
  virtual bool HasCombo(Integer ACol, Integer ARow, TEditorType AEditor);
  virtual bool HasEditBtn(Integer ACol, Integer ARow, TEditorType AEditor);
  virtual bool HasSpinEdit(Integer ACol, Integer ARow, TEditorType AEditor);
  virtual bool HasFilterEdit(Integer ACol, Integer ARow);
  virtual void FilterEditUpdate(Integer ACol, const UnicodeString& Condition, TFilterType FilterType);
  virtual void GetCheckTrue(Integer ACol, Integer ARow, UnicodeString& Result);
  virtual void GetCheckFalse(Integer ACol, Integer ARow, UnicodeString& Result);
  UnicodeString GetCheckTrue(Integer ACol, Integer ARow);
  UnicodeString GetCheckFalse(Integer ACol, Integer ARow);
  virtual bool GetFilter(Integer ACol, bool Disp, bool AllRows);
  TFont* GetCellFont(Integer i, Integer j);
  void HandleButtonClick(TObject* Sender);
  void DateTimePickerChange(TObject* Sender);
  void DatePickerChange(TObject* Sender);
  void DatePickerCloseUp(TObject* Sender);
  void DatePickerDropDown(TObject* Sender);

  // =====================================================================
  // Cell and property accessors (grid/model/ZevIrorAccess.cpp)
  // i, j: real column, real row (hidden rows counted)
  // =====================================================================
  UnicodeString GetCellsEx(Integer i, Integer j);
  void SetCellsEx(Integer i, Integer j, const UnicodeString& Value);
  UnicodeString GetGridCellsEx(Integer i, Integer j);
  void SetGridCellsEx(Integer i, Integer j, const UnicodeString& Value);
  WideString GetWideCellsEx(Integer i, Integer j);
  void SetWideCellsEx(Integer i, Integer j, const WideString& Value);
  UnicodeString GetOriginalCells(Integer i, Integer j);
  void SetOriginalCells(Integer i, Integer j, const UnicodeString& Value);
  UnicodeString GetRealCell(Integer i, Integer j);
  void SetRealCell(Integer i, Integer j, const UnicodeString& Value);
  UnicodeString GetUnSortedCell(Integer i, Integer j);
  void SetUnSortedCell(Integer i, Integer j, const UnicodeString& Value);
  Integer UnSortedRowIndex(Integer ARow);
  Integer SortedRowIndex(Integer ARow);
  virtual UnicodeString GetCurrentCell();
  virtual void SetCurrentCell(const UnicodeString& Value);
  virtual UnicodeString GetCurrentDisplCell();
  virtual UnicodeString GetEditCell(Integer ACol, Integer ARow);
  // The cell an edit of the cell (real column, display row) writes: the
  // open edit's own cell (the block's base as shown when it opened, followed
  // with its record, also once a block covers it since); else, for a cell of
  // a merged block, its block's base as shown. The text an edit replaces is
  // that cell's, and it is the only cell the edit writes.
  TPoint EditedCell(Integer RCol, Integer ARow);
  UnicodeString EditedCellText(Integer RCol, Integer ARow);
  void SetEditedCell(Integer RCol, Integer ARow, const UnicodeString& Value);
  virtual void SetEditCell(const UnicodeString& Value);
  UnicodeString GetEditText(Integer ACol, Integer ARow) override;
  // Tells the text inplace editor whether the cell is right-aligned
  // (editors/ZevIrorEditing.cpp).
  void SetInplaceEditorVAlign(bool RightAligned);
  void SetEditText(Integer ACol, Integer ARow, const UnicodeString& Value) override;
  UnicodeString GetStrippedCell(Integer i, Integer j);
  Integer GetLinesInCell(Integer i, Integer j);
  Integer GetAllColWidths(Integer i);
  void SetAllColWidths(Integer i, Integer Value);
  Integer GetAllColCount() const;
  // Every row, hidden ones and the fixed (header) rows too; GetRowCount counts the rows shown.
  Integer GetAllRowCount() const;
  Integer GetLastCol() const { return GetColCountEx() - 1; }
  Integer GetLastRow() const { return GetRowCountEx() - 1; }
  TStringList* HiddenRow(Integer idx);
  TObject* GetObjectsEx(Integer i, Integer j);
  void SetObjectsEx(Integer i, Integer j, TObject* AObject);
  TObject* GetAllGraphicsObject(Integer i, Integer Rowindex);
  TColor GetColors(Integer i, Integer j);
  void SetColors(Integer i, Integer j, TColor Value);
  TColor GetColorsTo(Integer i, Integer j);
  void SetColorsTo(Integer i, Integer j, TColor Value);
  TCellGradientDirection GetGradientDir(Integer i, Integer j);
  void SetGradientDir(Integer i, Integer j, TCellGradientDirection Value);
  TColor GetFontColors(Integer i, Integer j);
  void SetFontColors(Integer i, Integer j, TColor Value);
  TFontStyles GetFontStyles(Integer i, Integer j);
  void SetFontStyles(Integer i, Integer j, TFontStyles Value);
  UnicodeString GetFontNames(Integer i, Integer j);
  void SetFontNames(Integer i, Integer j, const UnicodeString& Value);
  Integer GetFontSizes(Integer i, Integer j);
  void SetFontSizes(Integer i, Integer j, Integer Value);
  TAlignment GetAlignments(Integer i, Integer j);
  void SetAlignments(Integer i, Integer j, TAlignment Value);
  bool GetWordWraps(Integer i, Integer j);
  void SetWordWraps(Integer i, Integer j, bool Value);
  bool GetReadOnly(Integer i, Integer j);
  void SetReadOnly(Integer i, Integer j, bool Value);
  void SetCellFont(Integer i, Integer j, TFont* Value);
  TControl* GetCellControls(Integer i, Integer j);
  void SetCellControls(Integer i, Integer j, TControl* AControl);
  Integer GetNumCellControls() const { return FNumCellControls; }
  void SetRowColor(Integer ARow, TColor AColor);
  void SetRowColorTo(Integer ARow, TColor AColor);
  void SetRowFontColor(Integer ARow, TColor AColor);
  void CellToRich(Integer Col, Integer Row, TZuvRichEdit* Richeditor);
  UnicodeString RichToString(TZuvRichEdit* Richeditor);
  void RichToCell(Integer Col, Integer Row, TZuvRichEdit* Richeditor);
  bool HasHyperlink(Integer i, Integer j);
  UnicodeString GetHyperlink(Integer i, Integer j);
  void GetHyperlinkDetails(Integer i, Integer j, UnicodeString& URL, UnicodeString& Text);
  static TCheckBoxState BoolToCheckBoxState(bool bChecked) { return bChecked ? cbChecked : cbUnchecked; }
  void AddCheckBox(Integer ACol, Integer ARow, TCheckBoxState State);
  void AddTriStateCheckBoxColumn(Integer ACol, TCheckBoxState State);
  // Real column, real row (hidden rows counted), as the Boolean form.
  bool GetCheckBoxState(Integer ACol, Integer ARow, TCheckBoxState& State);
  TZorOdudazEvivCheck* GetCellChecker() const { return FCellChecker; }
  void SetCellChecker(TZorOdudazEvivCheck* Value);
  TFormatType GetFormatType() const { return FFormatType; }
  void SetFormatType(TFormatType Value);
  bool GetUseHTMLHints() const { return FUseHTMLHints; }
  void SetUseHTMLHints(bool Value);
  TEditorType GetCurrentEditor() const { return EditControl; }
  TCursor GetCursorEx() const { return GetCursor(); }
  void SetCursorEx(TCursor Value);
  TColor GetWYNGradFrom() const { return FWYNGradFrom; }
  void SetWYNGradFrom(TColor Value);
  TColor GetWYNGradTo() const { return FWYNGradTo; }
  void SetWYNGradTo(TColor Value);
  TColor GetWYNGradMirrorFrom() const { return FWYNGradMirrorFrom; }
  void SetWYNGradMirrorFrom(TColor Value);
  TColor GetWYNGradMirrorTo() const { return FWYNGradMirrorTo; }
  void SetWYNGradMirrorTo(TColor Value);
  TColor GetArrowColor() const;
  void SetArrowColor(TColor Value);
  void CellTextChange(Integer ACol, Integer ARow) override;

  // =====================================================================
  // Scrolling and sizing (grid/model/ZevIrorScroll.cpp)
  // =====================================================================
  void WMHScroll(TWMScroll& Message) override;
  void WMVScroll(TWMScroll& Message) override;
  void WMGetDlgCode(TWMGetDlgCode& Message) override;
  void UpdateScrollBars(bool Refresh);
  void UpdateHScroller();
  void UpdateVScroller();
  void DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) override;
  void DragTimerProc(TObject* Sender);
  void ScrollTimerProc(TObject* Sender);
  void SizeChanged(Integer OldColCount, Integer OldRowCount) override;
  void StretchColumns();
  void StretchColumn(Integer ACol, Integer NewWidth);
  void StretchRightColumn();
  void ColWidthsChanged() override;
  void RowHeightsChanged() override;
  void CalcSizingState(Integer X, Integer Y, TGridState& State, Integer& Index, Integer& SizingPos,
                       Integer& SizingOfs, TGridDrawInfo& FixedInfo) override;
  bool GetIntegralHeight() const { return FIntegralHeight; }
  void SetIntegralHeight(bool Value);
  TScrollHintType GetScrollHints() const { return FScrollHints; }
  void SetScrollHints(TScrollHintType Value);
  bool GetScrollSynch() const { return FScrollSynch; }
  void SetScrollSynch(bool Value) { FScrollSynch = Value; }
  bool GetScrollProportional() const { return FScrollProportional; }
  void SetScrollProportional(bool Value);
  TScrollBarAlways GetScrollBarAlways() const { return FScrollBarAlways; }
  void SetScrollBarAlways(TScrollBarAlways Value);
  void ScrollToLastRow();
  // The scroll-position hint: the column (row) a thumb position Pos of the
  // horizontal (vertical) bar leads to, and the hint text "Col : n"
  // ("Row : n") after OnScrollHint had its say.
  UnicodeString ScrollHintText(bool Horizontal, Integer Pos, Integer& Target);
  // The hint's part of a scroll message, while a hint window exists and
  // ScrollHints covers the bar.
  void ScrollHintStep(bool Horizontal, TWMScroll& Message);
  // The grid owns its bars while ScrollBarAlways or ScrollProportional asks
  // for it: shown and disabled while everything fits, proportional thumbs.
  void AdjustScrollBar(int ABar, bool ANeeded) override;
  // A step of the in-cell scroll bar for a scroll code: lines by 10, pages by
  // 100, the thumb at Pos, always inside Min..Max.
  static Integer InCellScrollPosition(Integer Code, Integer Pos, Integer Position, Integer Min, Integer Max);

  // =====================================================================
  // Row and column selection, repainting, navigation; selection queries
  // (grid/model/ZevIrorSelect.cpp)
  // =====================================================================
  bool GetRowSelect(Integer ARow);
  bool GetColSelect(Integer ACol);
  void SelectRows(Integer RowIndex, Integer RCount);
  void UnSelectRows(Integer RowIndex, Integer RCount);
  void SelectCols(Integer ColIndex, Integer CCount);
  void UnSelectCols(Integer ColIndex, Integer CCount);
  void SelectRange(Integer FromCol, Integer ToCol, Integer FromRow, Integer ToRow);
  void ClearRowSelectInt();
  void ClearRowSelect();
  void ClearColSelect();
  bool SelectToRowSelect(bool IsShift);
  void SelectToColSelect(bool IsShift);
  Integer GetRowSelectCount();
  Integer GetColSelectCount();
  void RepaintRect(const TRect& r);
  // Display column and row; nothing for cells out of view.
  void RepaintCell(Integer c, Integer r);
  void RepaintRow(Integer ARow);
  void RepaintCol(Integer ACol);
  void GotoCellInt(Integer Col, Integer Row);
  void GotoCell(Integer ACol, Integer ARow);
  void EditCell(Integer ACol, Integer ARow);
  // Makes the one cell the selection and the current cell.
  void FocusCell(Integer ACol, Integer ARow);
  TGridRect GetSelectionEx() const { return TStringGrid::GetSelection(); }
  void SetSelectionEx(const TGridRect& R);
  void HideSelection();
  void UnHideSelection();
  bool IsSelectionHidden();
  void UpdateEditMode();
  void ScrollInView(Integer ACol, Integer ARow, TScrollPosition Position = spMiddle);
  void ScrollbarMouseLeave(TObject* Sender);
  void InvalidateGridRect(const TGridRect& R);
  void ClearModifiedRows();
  void ClearSelectedCells();
  TGridCoord GetSelectedCell(Integer Index);
  Integer SelectedCellsCount();
  bool GetSelectedCells(Integer c, Integer r);
  void SetSelectedCells(Integer c, Integer r, bool Value);
  Integer SelectedRowCount();
  Integer SelectedColCount();
  Integer GetSelectedRow(Integer i);
  virtual TRect GetUsedCells();
  Integer GetSaveStartCol();
  Integer GetSaveEndCol();
  Integer GetSaveColCount();
  Integer GetSaveStartRow();
  Integer GetSaveEndRow();
  Integer GetSaveRowCount();

  // =====================================================================
  // Hidden rows and columns, index mapping, moving, column order
  // (grid/model/ZevIrorHidden.cpp)
  // =====================================================================
  // The program's hiding, by real row (shown or hidden). The rows become
  // the program's: they stay hidden whatever a filter, the search box, a
  // node or a group does (expanding, contracting, ungrouping) until the
  // program shows them (UnHideRow, UnHideRows, UnHideRowsAll); a row of the
  // range that a filter or a contracted node hid already becomes the
  // program's too. HideRowsEx hides nothing more when the range's first row
  // is hidden, and puts its rows at the end of the store.
  void HideRow(Integer ARow);
  void HideRows(Integer FromRow, Integer ToRow);
  void HideRowsEx(Integer FromRow, Integer ToRow);
  // One filter level of display rows, as a filter makes it.
  void HideRowList(TIntList* RowList);
  // Shows the hidden rows of a real range whose first row is hidden,
  // whoever hid them.
  void UnHideRow(Integer ARow);
  void UnHideRows(Integer FromRow, Integer ToRow);
  void UnHideRowsAll();
  // Takes the newest filter level back.
  void UnHideRowList();
  bool IsHiddenRow(Integer Rowindex);
  bool IsHiddenRow(Integer Rowindex, TIntList*& ListHidden);
  Integer NumHiddenRows() const { return FGridItems ? FGridItems->GetCount() : 0; }
  Integer TotalRowCount() const { return GetAllRowCount(); }
  Integer RemapRow(Integer ARow);
  // The shown row of a real row, and the real row of a shown row (RealRowIndex).
  Integer DisplRowIndex(Integer ARow) { return RemapRow(ARow); }
  Integer RemapRowInv(Integer ARow);
  Integer RealRowIndex(Integer ARow) { return RemapRowInv(ARow); }
  Integer RemapCol(Integer ACol);
  // Hidden rows and columns as merged blocks are read through them.
  bool ViewHidesLines() const override;
  Integer ViewRealRow(Integer ARow) const override;
  Integer ViewShownRow(Integer Real) const override;
  bool ViewShowsColumn(Integer RCol) const override;
  TCellProperties* ViewCellProperties(Integer c, Integer Real) const override;
  bool ViewShowsRow(Integer Real) const override;
  TCellProperties* ViewMakeCellProperties(Integer c, Integer Real, Integer LookRow) override;
  Integer RealColIndex(Integer ACol) override;
  Integer RemapColInv(Integer ACol);
  Integer DisplColIndex(Integer ACol) override;
  Integer TotalColCount() const override;
  // The real row and column of the current (shown) cell.
  Integer GetRealRow();
  Integer GetRealCol();
  // Hidden rows keep their identity in the hidden-row store.
  Integer FindHiddenRowKey(uint64_t Key) override;
  bool HiddenRowKeyAt(uint64_t Key, Integer Real) override;
  uint64_t HiddenRowKey(Integer Real) override;
  UnicodeString GetHiddenRowCell(uint64_t Key, Integer ACol) override;
  bool HiddenRowCellHolds(uint64_t Key, Integer ACol, const UnicodeString& Value, bool AsCheck) override;
  TCellFormat GetHiddenRowCellFormat(uint64_t Key, Integer ACol) override;
  // The hidden-row item holding the row of Key, or nullptr.
  TGridItem* HiddenRowByKey(uint64_t Key);
  // Whole rows for the undo history (ZevIrorRowKeys.cpp).
  TRowCopy CopyOfRow(Integer ARow) override;
  TRowPlace PlaceOfRow(Integer ARow) override;

 protected:
  // The undo history's writers (it reaches them through the base grid): the
  // hidden-row store's cells and whole rows, below the write door.
  void SetHiddenRowCell(uint64_t Key, Integer ACol, const UnicodeString& Value, bool AsCheck) override;
  void SetHiddenRowCellFormat(uint64_t Key, Integer ACol, const TCellFormat& Value) override;
  bool TakeRowOut(uint64_t Key, TRowCopy& Copy, TRowPlace& Place) override;
  void PutRowIn(uint64_t Key, const TRowCopy& Copy, const TRowPlace& Place) override;

 public:
  // The real row of the row that holds Key, shown or hidden; -1 when none.
  Integer RealRowOfKey(uint64_t Key);
  bool GetVisibleCol(Integer pos) const;
  void SetVisibleCol(Integer pos, bool Value);
  Integer GetTopRowEx() const { return TStringGrid::GetTopRow(); }
  void SetTopRowEx(Integer Value);
  Integer GetRowEx() const { return TStringGrid::GetRow(); }
  void SetRowEx(Integer Value);
  void InitHiddenRowLookup();
  void DestroyHiddenRowLookup();
  // Hidden columns by real column: hiding one leaves the real columns as
  // they are and renumbers the display columns after it.
  void HideColumn(Integer ColIndex);
  void HideColumns(Integer FromCol, Integer ToCol);
  // The real columns listed hidden at once: what HideColumn of each in the
  // order listed does, in one pass over the columns.
  void HideColumnList(const std::vector<Integer>& Cols);
  void UnHideColumn(Integer ColIndex);
  void UnHideColumns(Integer FromCol, Integer ToCol);
  void UnHideColumnsAll();
  bool IsHiddenColumn(Integer ColIndex) const;
  Integer NumHiddenColumns() const { return FNumHidden; }
  void SuppressColumn(Integer Index);
  void SuppressRow(Integer Index);
  bool IsSuppressedColumn(Integer Index);
  bool IsSuppressedRow(Integer Index);
  void UnSuppressColumn(Integer Index);
  void UnSuppressRow(Integer Index);
  void UnSuppressAllColumns();
  void UnSuppressAllRows();
  // Display widths set at once, Widths[i] for column i (a negative width
  // leaves the column's as it is; with ZeroSuppresses a width of 0
  // suppresses the column): what SetColWidths or SuppressColumn of each
  // does, with the grid told of the change once, after the last.
  void SetColWidthList(const std::vector<Integer>& Widths, bool ZeroSuppresses);
  // Display columns and rows.
  void MoveColumn(Integer FromIndex, Integer ToIndex);
  void MoveRow(Integer FromIndex, Integer ToIndex);
  void MoveRows(Integer FromIndex, Integer ToIndex, Integer Count);
  void SetColumnOrder();
  void ResetColumnOrder();
  Integer ColumnPosition(Integer AColumn);
  Integer ColumnAtPosition(Integer APosition);
  Integer ColumnByHeader(const UnicodeString& Value);
  bool IsIgnoredColumn(Integer ACol);
 protected:
  // The grid's share of moving a column (display indexes), after the
  // display width and the current cell moved: the cells by real index (also
  // those of hidden rows), the visibility flag, the saved width, the
  // suppressed size, the order entry and the sort columns. MoveColumn runs
  // it; the column-move handler of mouse moves is to run it as well.
  void MoveColumnData(Integer FromIndex, Integer ToIndex);
  // Every column moved at once, the one at display position p to To[p] (To
  // an order of all positions; no column hidden, the grid not grouped):
  // what MoveColumn one column at a time does, in one pass over the
  // storage. The moves are reported afterwards (the column-moved event, the
  // synchronised grid) as one column at a time makes them.
  void PermuteColumns(const std::vector<Integer>& To);
 public:
  // The hidden real rows, ascending and distinct (the lookup, built on
  // first use and dropped whenever the store changes).
  const std::vector<Integer>& HiddenRowIndexes();
  // The store's first item of a hidden row, by bisection of the lookup;
  // nullptr for a shown row.
  TGridItem* HiddenRowItem(Integer idx);
  // The place of a real row in the lookup: the number of hidden rows before
  // it, and its item when it is hidden itself. One bisection answers both
  // (and none for another read of the same row), so a cell read pays one.
  Integer HiddenRowsBefore(Integer Real, TGridItem*& Item) {
    if (FHiddenRowLookupCount == NumHiddenRows())
      for (const THiddenRowPlace& p : FHiddenRowPlaces)
        if (p.Real == Real) {
          Item = p.Item;
          return p.Before;
        }
    return PlaceHiddenRow(Real, Item);
  }
  // The real rows (first, last) kept out of view by the contracted nodes:
  // shown node rows, and node rows that ShowFilteredRows shows again. In
  // ascending, separate runs, for InRuns.
  std::vector<std::pair<Integer, Integer>> ContractedBlocks(bool WithFilteredNodes);
  static bool InRuns(const std::vector<std::pair<Integer, Integer>>& Runs, Integer Real);
  // The levels are no longer known to lie in order along the store.
  void ForgetHiddenLevelsInOrder() { FHiddenLevelsInOrderAt = ~uint64_t(0); }
 protected:
  // The hidden-row store's own steps: the public hiding and showing above
  // go through them.
  Integer PlaceHiddenRow(Integer Real, TGridItem*& Item);
  // The hidden real rows, ascending and distinct, each with the store's
  // first item of that row.
  struct THiddenRowLookup {
    std::vector<Integer> Rows;
    std::vector<TGridItem*> Items;
  };
  // Puts hidden-row items back at the display rows Targets of the grid grown
  // by their number (ascending; corrected into a valid run so that no row is
  // overwritten), moving the shown rows apart with their heights, and takes
  // the items out of the store. LookupAfter: the lookup was made ready for
  // the rows that stay hidden (TakeNewestLevel); else it is made again when
  // next needed.
  void RestoreItems(const std::vector<TGridItem*>& Items, std::vector<Integer> Targets, bool LookupAfter = false);
  // Whether a showing of the kind Showing takes the hidden row back: the
  // program's shows any row, a filter taken back and a node expanded only
  // the rows of their own kind. The filters' and the nodes' showing ask
  // here through HiddenRowsShownBy; the program's (UnHideRows and kin)
  // takes every row of its range, as this answers for it.
  static bool ShowsHiddenRow(THiddenBy Showing, const TGridItem& Item);
  // The hidden rows a showing of the kind Showing takes back, of the real
  // rows From..To and, for a filter, of the levels from Level on (the
  // newest first); the real rows of the others, which stay hidden, go to
  // Staying. A row a filter hid inside the block of a contracted node is the
  // node's once the filter goes (it stays, and is the node's from then on).
  void HiddenRowsShownBy(THiddenBy Showing, Integer From, Integer To, Integer Level, std::vector<TGridItem*>& Items,
                         std::vector<Integer>& Staying);
  // Hides rows already checked (RowsToTakeOut) in one step: a filter's are
  // one new level (HideRowList); the program's (hiding the selected rows)
  // and the nodes' (contracting all) make none, so taking a filter level
  // back never shows them.
  void HideRowLevel(const std::vector<Integer>& Rows, THiddenBy By = THiddenBy::Filter);
  // The hidden rows of a real range become the program's, also those a
  // filter or a contracted node hid.
  void TakeHiddenRowsAsProgram(Integer FromRow, Integer ToRow);
  // Shows the rows of a real range that contraction hid; the program's and
  // the filters' stay hidden in their places (expanding nodes).
  void UnHideNodeRows(Integer FromRow, Integer ToRow);
  // The rows a filter hid shown again, but for those inside the block of a
  // contracted node, which stay hidden as the node's; the rows that stay
  // hidden make level 0 and FFilterLevel becomes 0. Retest (when the filter
  // can test hidden rows): the filter items in force test the rows a filter
  // hid where they are, and those that fail stay hidden as the filter's at
  // level 0, which the caller's next filter level joins; true when any did.
  bool ShowFilteredRows(bool Retest = false);
  // Whether the filter tests a hidden row in its item as it tests a shown
  // one: the narrowing's one item over a column or whole rows, without a
  // custom filter, nodes, grouping or a change of FilterNormalCellsOnly
  // since the narrowing's levels were made.
  bool FilterTestsHiddenRows();
  bool MatchHiddenRow(const TGridItem& Item);
  // The lookup with the items appended to the store from its place First
  // on (their real rows Real, ascending, none hidden before) merged in.
  void AddToHiddenRowLookup(const std::vector<Integer>& Real, Integer First);
  // The same for items anywhere in the store, given with their real rows.
  void MergeIntoHiddenRowLookup(const std::vector<Integer>& Real, const std::vector<TGridItem*>& Items);
  // The lookup is made and holds every item of the store once (no row is
  // held by two items): items can be found in it and it can be kept up to
  // date as single rows are hidden and shown.
  bool HiddenRowLookupWhole() const;
  // The room kept for hiding rows again (the lookup's, the key index's and
  // the items' blocks), given back when no row is hidden: the grid's timer
  // does it once the store has been empty at two ticks, so that a burst of
  // filtering keeps its room and a grid done with filtering does not.
  void ReleaseHiddenRowRoom();
  // Whether the items' levels ascend along the store, as far as the grid
  // knows: true for an empty store and after the levels' own appends and
  // removals, false once anything else changed the store.
  bool HiddenLevelsInOrder() const;
  void NoteHiddenLevelsInOrder();
  // The items of the newest level Level and where they show again, without
  // a walk over the rest of the store, the lookup made ready for after them
  // (see RestoreItems): possible when the levels are in order and the
  // lookup holds every item. False (nothing filled) otherwise.
  bool TakeNewestLevel(Integer Level, std::vector<TGridItem*>& Items, std::vector<Integer>& Targets);
  // UnHideRowList of a level: the rows the filter hid at that level (and
  // any newer one) shown again; the program's and the nodes' rows stay.
  void ShowLevel(Integer Level);
  // Hides the shown rows of a real range; Append puts the new items at the
  // end of the store instead of their sorted place.
  void HideRowsInt(Integer FromRow, Integer ToRow, bool Append, THiddenBy By);
  // UnHideRows without its flags and control update; false when FromRow is
  // not hidden (nothing restored).
  bool UnHideRowsInt(Integer FromRow, Integer ToRow);
  // The row count with the grid's bookkeeping, without moving the floating
  // footer's row: the row operations place every row themselves.
  void ChangeRowCount(Integer Value);
 public:
  // The fixed rows last asked for, back once the rows outnumber them: the
  // platform grid takes them as normal rows while the rows are no more than
  // they (every record removed), and the heading would stay a record.
  void KeepFixedRows();
  // Runs Proc on every entry of the cell-control list, last entry first, so
  // that Proc may take the entry it gets out of the list (by its Index).
  void ForEachCellControl(const std::function<void(Integer Index, TControlItem* Item, TControl* Control)>& Proc);

  // =====================================================================
  // Inserting, removing and clearing rows and columns; range utilities
  // (grid/model/ZevIrorRows.cpp)
  // =====================================================================
  // Removes display rows: a hidden row is never removed (RowIndex names the
  // row shown there). To remove a hidden record, show it first (inside
  // BeginUpdate/EndUpdate), then remove its display row: UnHideRow(real),
  // RemoveRows(DisplRowIndex(real), 1).
  virtual void RemoveRows(Integer RowIndex, Integer RCount);
  // False when nothing was removed: no such row, or OnRowChanging refused a
  // removal asked for by a caller (flg); the grid's own re-layout (flg
  // false, hiding rows) is never refused.
  bool IRemoveRows(Integer RowIndex, Integer RCount, bool flg);
  // False, with nothing changed, when the removal was refused.
  virtual bool RemoveRowsInternal(Integer RowIndex, Integer RCount);
  virtual void RemoveRowsEx(Integer RowIndex, Integer RCount);
  void RemoveRowList(TIntList* RowList);
  // Inserts empty rows before display row RowIndex: right before the record
  // shown there, after every hidden row between it and the row shown above
  // (RowIndex GetRowCount(): at the end, after every hidden row). To put a
  // record at its place between hidden rows, show them first inside
  // BeginUpdate/EndUpdate, insert at the real row (every row shown, the two
  // are the same) and hide them again (the guide, docs/GUIDE.md, shows it).
  virtual void InsertRows(Integer RowIndex, Integer RCount, bool UpdateCellControls = true);
 protected:
  // The same at real row AtReal, which may lie between hidden rows:
  // RowIndex is the display row of the first shown row from AtReal on.
  void InsertRowsAt(Integer RowIndex, Integer RCount, Integer AtReal, bool UpdateCellControls);
 public:
  void InsertRowsEx(Integer RowIndex, Integer RCount, bool UpdateCellControls);
  // An empty row at the end, after every hidden row (before a floating
  // footer's row).
  void AddRow();
  // Real columns.
  virtual void RemoveCols(Integer ColIndex, Integer CCount);
  virtual void InsertCols(Integer ColIndex, Integer CCount);
  void AddColumn();
  void RemoveCheckedRows(Integer CheckBoxColumn, bool RemoveChecked);
  void RemoveDuplicates(Integer ACol, bool DoCase);
  void RemoveSelectedRows();
  void RemoveUnSelectedRows();
  // The program's hiding of the selected rows, or of the others, as
  // HideRows: the rows stay hidden until the program shows them.
  void HideSelectedRows();
  void HideUnSelectedRows();
  void RemoveSelectedCols();
  void RemoveUnSelectedCols();
  virtual void ClearRect(Integer ACol1, Integer ARow1, Integer ACol2, Integer ARow2);
  // Whether the stored block over cell (real column, display row) takes a
  // row the view hides: clearing such a block (ClearRect, a cell-format
  // cut) splits it.
  bool BlockReachesHiddenRow(Integer ACol, Integer ARow);
  // Display rows; real columns.
  void ClearRows(Integer RowIndex, Integer RCount);
  void ClearCols(Integer ColIndex, Integer CCount);
  void ClearNormalRows(Integer RowIndex, Integer RCount);
  void ClearNormalCols(Integer ColIndex, Integer CCount);
  void ClearNormalCells();
  void ClearSelection();
  // Clear, ClearAll and every load that replaces the records (not InsertFromCSV, which appends)
  // end the grouping first (UnGroup): the grid they leave reads ungrouped and no new record is
  // taken for a header. The open edit ends first too, in its record.
  void Clear();
  void ClearAll();
  void BeginReplacingRecords();
  virtual void TrimRect(Integer ACol1, Integer ARow1, Integer ACol2, Integer ARow2);
  void TrimColumn(Integer ACol);
  void TrimRow(Integer ARow);
  void TrimAll();
  void ColorRect(Integer ACol1, Integer ARow1, Integer ACol2, Integer ARow2, TColor AColor);
  void MergeColumnCells(Integer ColIndex, bool MainMerge);
  void MergeRowCells(Integer RowIndex, bool MainMerge);
  void SplitColumnCells(Integer ColIndex);
  void SplitRowCells(Integer RowIndex);
  void SplitAllCells();
  void MergeCols(Integer ColIndex1, Integer ColIndex2, const UnicodeString& Separator);
  bool IsCell(const UnicodeString& SubStr, Integer& ACol, Integer& ARow);
  bool IsWideCell(Integer ACol, Integer ARow);
  WideString GetWideCells(Integer ACol, Integer ARow);
  void SetWideCells(Integer ACol, Integer ARow, const WideString& Value);
 protected:
  // Storage work shared by the row operations: whole storage rows (every
  // column, hidden ones too) move with their heights.
  // Moves the display rows [RowIndex, RowIndex + RCount) behind the other
  // rows before End (their order kept); the heights move along when asked.
  void RotateRowsToEnd(Integer RowIndex, Integer RCount, Integer End, bool MoveHeights);
  // Moves the rows listed (ascending display rows below End) behind the
  // others before End, both groups in their order, heights along. With Drop
  // the listed rows are emptied where they stand and the rows behind the
  // others are left empty.
  void CompactRows(const std::vector<Integer>& Rows, Integer End, bool Drop = false);
  // Drops texts and object pointers of storage rows [From, To) without
  // freeing any object; KeepRoom keeps the rows' allocated room (rows that
  // are likely to be filled again: hidden ones).
  void EmptyStorageRows(Integer From, Integer To, bool KeepRoom = false);
  // Frees the properties (with their graphics) of every stored cell of the
  // display rows [From, To), all real columns.
  void FreeRowProperties(Integer From, Integer To);
  // The row's stored cells (every real column) into a hidden-row item; the
  // cells move, for the row leaves the storage right after.
  void StoreRowInItem(Integer ARow, TGridItem* Item);
  // A hidden-row item's cells and height back into display row ARow.
  void RestoreRowFromItem(Integer ARow, TGridItem* Item);
  // The cells of an item's list into a storage row (the list left empty).
  void RestoreCellsFromList(TCellRow& row, TStringList* cells);
  // The real rows of the display rows [RowIndex, RowIndex + RCount).
  std::vector<Integer> RealRowsOf(Integer RowIndex, Integer RCount);
  // Every hidden row lower by the number of the given real rows (ascending)
  // before it.
  void LowerHiddenRows(const std::vector<Integer>& RemovedReal);
  // Every hidden row at or after the real row AtReal higher by RCount.
  void RaiseHiddenRows(Integer AtReal, Integer RCount);
  // The per-row lists (modified, disabled, disjunct selection) after display
  // rows were removed or inserted.
  void RowListsRemoved(Integer RowIndex, Integer RCount, const std::vector<Integer>& RemovedReal);
  void RowListsInserted(Integer RowIndex, Integer RCount);
  // Asks OnRowChanging whether a removal of RCount rows may go ahead (only
  // while the current row is the last row).
  bool AllowRowRemoval(Integer RCount);
  // IRemoveRows after the question: the rows go through the platform's
  // DeleteRows, the storage rows they leave behind are emptied.
  void RemoveDisplayRows(Integer RowIndex, Integer RCount, bool flg);
  // RemoveRowsInternal once the removal was allowed.
  void RemoveRowsAllowed(Integer RowIndex, Integer RCount);
  // Merged blocks that reach over the edge between rows ARow - 1 and ARow
  // (or columns) are split, so that no block is cut in two.
  void SplitMergesAcrossRow(Integer ARow);
  void SplitMergesAcrossCol(Integer ACol);
  // Before the real rows Real (ascending, shown ones) are removed or moved:
  // a block that holds one of them and reaches past them, into rows that
  // stay (hidden ones too), is split; a block wholly among them goes with
  // them. Rows that stay keep their blocks, whatever the view hides.
  void SplitBlocksLeftByRows(const std::vector<Integer>& Real);
  // The walk both row moves share: for the merged cells of the real rows
  // Real in the columns Moves takes, asks Whole(base, stored spans) of each
  // cell's block (once) and splits the blocks it answers false; a cell of
  // no whole block stands alone, else it would join whatever stands at its
  // offsets once the rows move.
  void SplitBlocksOfRows(const std::vector<Integer>& Real, const std::function<bool(Integer)>& Moves,
                         const std::function<bool(TPoint, Integer, Integer)>& Whole);
  // Before the real columns are put in a new order (column c goes to
  // NewIndex(c)): a block stays whole only when its columns land side by
  // side in their order, else it is split, each cell keeping its own text;
  // a cell of no whole block stands alone.
  void SplitBlocksReordered(const std::function<Integer(Integer)>& NewIndex);
  // The node rows among display rows [From, To] no longer count as nodes.
  void ForgetNodes(Integer From, Integer To);
  Integer FloatingFooterRows();
  // The rows of a row list to take out: ascending, distinct, existing
  // display rows, never every row (the first listed one then stays).
  std::vector<Integer> RowsToTakeOut(std::vector<Integer> Rows);
 public:

  // =====================================================================
  // Outline nodes and grouping (grid/model/ZevIrorNodes.cpp)
  // =====================================================================
  // AddNode, AddSummary and RemoveNode take a real row (as ExpandNode and
  // ContractNode do); a node's span counts real rows, its own included.
  void AddNode(Integer ARow, Integer Span);
  void AddSummary(Integer ARow);
  void RemoveNode(Integer ARow);
  void RemoveAllNodes();
  // The node queries take a display row: IsNode, IsSummary, GetNodeState
  // (true: contracted), SetNodeState, GetNodeLevel, GetNodeSpan.
  bool IsNode(Integer ARow) override;
  bool IsSummary(Integer ARow) override;
  bool HasNodes() override;
  Integer NodeIndent(Integer ARow) override;
  bool GetNodeState(Integer ARow);
  void SetNodeState(Integer ARow, bool Value);
  Integer GetNodeLevel(Integer ARow);
  Integer GetNodeSpan(Integer ARow);
  // The node level of display row ARow, node row or not: its node cell's
  // properties', or the one the row keeps pending while that cell has none
  // (PendingLevel); whether either holds one; and the level set, into the
  // properties when the cell has them, else pending (no object a row).
  Integer RowNodeLevel(Integer ARow) const;
  bool RowHoldsNodeLevel(Integer ARow) const;
  void SetRowNodeLevel(Integer ARow, Integer Level);
  // The display row just after the shown rows of the block of node row
  // ARow (display): the span counts real rows, and rows hidden inside the
  // block (filtered, hidden, under a contracted node) take no display row.
  // Never past the last row: a sort of the whole grid can carry a group's
  // rows away from its header, leaving a span that reaches beyond the end.
  Integer NodeBlockEnd(Integer ARow);
  void SetNodeSpan(Integer ARow, Integer Span);
  void UpdateNodeSpan(Integer ARow, Integer Delta);
  Integer GetSubNodeCount(Integer ARow);
  void UpdateSubNodeCount(Integer ARow, Integer Delta);
  void ExpandNode(Integer RealRow);
  void ContractNode(Integer RealRow);
  void ExpandNodeInt(Integer RealRow);
  void ExpandAll();
  void ContractAll();
  Integer GetParentRow(Integer ARow);
  Integer GetNodeSpanType(Integer ARow);
  bool InNodeRect(Integer ARow, Integer X);
  void InsertNormalRow(Integer ARow);
  void RemoveNormalRow(Integer ARow);
  void InsertChildRow(Integer ARow, Integer InsertAt);
  void RemoveChildRow(Integer ARow);
  Integer GetNumNodes() const { return FNumNodes; }
  Integer GetGroupColumn() const { return FGroupColumn; }
  void SetGroupColumn(Integer Value);
  // Grouping and its calculations (GroupSum, GroupCalc, ...) take a real
  // column. Group puts each record under the value it holds in Colindex
  // (not the text a merged block or a display hook shows there); a merged
  // block over the column, or over records grouping parts, is split while
  // grouped, and UnGroup merges it again over the same records.
  virtual void Group(Integer Colindex);
  bool GroupInOnePass(Integer Colindex, Integer grpc, bool ColorSummaryRow);
  // A merged block grouping took apart: the identities of its rows, top to
  // bottom, and its columns as the grid has them ungrouped.
  struct TGroupBlock {
    std::vector<uint64_t> Rows;
    Integer Col = 0, SpanX = 0;
  };
  // Apart: the blocks TakeBlocksApart took apart before grouping.
  void FinishGroup(Integer Colindex, Integer footerRows, std::vector<TGroupBlock> Apart);
  // Splits the merged blocks grouping on Colindex would cut (those over the
  // column, which goes, and those over more than one row, whose rows it may
  // part); their cells keep their texts. Without HeadersToo the blocks of
  // group headers and summary rows stay.
  std::vector<TGroupBlock> TakeBlocksApart(Integer Colindex, bool HeadersToo = true);
  // Merges again each block whose rows stand together, in order, over cells
  // of no other block, its columns mapped by Column (-1: not in the grid);
  // answers those it could not.
  std::vector<TGroupBlock> PutBlocksBack(std::vector<TGroupBlock> Blocks, const std::function<Integer(Integer)>& Column);
  // Moves the rows of each block that stand apart up to the block's first
  // row, in the block's order, so that it can stand again: the blocks
  // whose rows (display rows, in order) Which accepts. Blocks that share
  // rows move as one, their rows in the order the blocks give them.
  void GatherBlockRows(const std::vector<TGroupBlock>& Blocks,
                       const std::function<bool(const std::vector<Integer>&)>& Which);
  // Once sub-groups went (every row shown): the waiting blocks whose rows
  // stand together again are merged again; with Gather (no grouping left)
  // their rows are brought together first, as UnGroup does, and the rest
  // are dropped.
  void PutGroupBlocksBack(bool Gather);
  // Tells what keeps real column indexes (the undo history, the blocks
  // grouping took apart, the columns grouping reads its values from) that
  // columns were renumbered.
  void ColumnsRenumbered(const std::function<Integer(Integer)>& NewIndex);
  // Before real columns ColIndex .. ColIndex + CCount - 1 go: the group
  // headers whose texts stand there keep them aside for ungrouping.
  void KeepGroupTexts(Integer ColIndex, Integer CCount);
  // The outline belongs to the rows, not to the cells that stand in the node
  // column (and in column 0, which holds the summary marks) for the moment:
  // before columns are moved, swapped, inserted or removed, TakeOutline
  // takes each row's node or summary graphic and node level out of those
  // columns (nothing without nodes or grouping), and PutOutlineBack puts
  // them into the cells that stand there afterwards.
  struct TRowOutline {
    Integer Row = -1;            // display row; -1 for a hidden row
    TGridItem* Item = nullptr;   // the hidden row's item
    Integer Col = 0;             // the node column, or 0
    TObject* Graphic = nullptr;  // the node's or summary's graphic, if any
    Integer Level = 0;           // the node level (node column only)
  };
  std::vector<TRowOutline> TakeOutline();
  void PutOutlineBack(std::vector<TRowOutline>& Kept);
  // Whether a change of columns that renumbers real column c as NewIndex(c)
  // moves the cells of the node column or of column 0. Asked before the
  // change: pending levels that would not follow it are made properties.
  bool OutlineColumnsMove(const std::function<Integer(Integer)>& NewIndex);
  // While grouped, a group takes the rows put into it and lets go of the
  // rows taken out of it, so that its summary row stays right after it and
  // its calculations count its lines: rows inserted right under a header or
  // after any row of a group's block join the block (and the blocks around
  // it); rows removed, or moved away, shorten every block they were in. A
  // node of the program's own keeps its span in real rows, and so do the
  // grouping's own steps and the child-row calls, which set the spans
  // themselves (FSpansByCaller).
  bool SpansFollowRows() const { return FGroupColumn >= 0 && !FSpansByCaller; }
  // Before the real rows Real (sorted) go.
  void NodesLoseRows(const std::vector<Integer>& Real);
  // After Count shown rows came in at real row AtReal.
  void NodesTookRows(Integer AtReal, Integer Count);
  // Before merged headers are merged again after a column move: each
  // header's text goes to the cell the merge starts at, which shows it.
  void GroupTextsToMergeBase();
  // UnGroup dissolves the sub-groups first, so that each record takes its
  // sub-group's value back, and puts the grouped column back where Group
  // took it out, with its caption and width.
  virtual void UnGroup();
  virtual void SubGroup(Integer Colindex);
  // Colindex: the sub-grouped column where it stands now; nothing for a
  // column no sub-group stands on.
  virtual void SubUnGroup(Integer Colindex);
  void GroupCalc(Integer ACol, Integer method);
  void GroupSum(Integer ColIndex);
  void GroupAvg(Integer ColIndex);
  void GroupMin(Integer ColIndex);
  void GroupMax(Integer ColIndex);
  void GroupCount(Integer ColIndex);
  void GroupCustomCalc(Integer ColIndex);
  void GroupDistinct(Integer ColIndex);
  void GroupStdDev(Integer ColIndex);
  void GroupMerge();
  void GroupSplit();

  // =====================================================================
  // Cell graphics and graphic sizes (grid/model/ZevIrorGraphics.cpp)
  // ACol, ARow: real column, display row
  // =====================================================================
  TCellGraphic* CreateCellGraphic(Integer ACol, Integer ARow);
  virtual TCellGraphic* GetCellGraphic(Integer ACol, Integer ARow);
  bool FreeCellGraphic(Integer ACol, Integer ARow);
  bool RemoveCellGraphic(Integer ACol, Integer ARow, TCellType CellType);
  bool IsCellGraphic(Integer ACol, Integer ARow, TCellTypes CellTypes);
  virtual TCellType GetCellType(Integer ACol, Integer ARow);
  virtual bool GetCellEmpty(Integer ACol, Integer ARow);
  TIntList* GetCellImages(Integer ACol, Integer ARow);
  // Bitmap and icon cells answer their object's address (sorting by images).
  NativeInt GetCellImageIdx(Integer ACol, Integer ARow);
  virtual TCustomImageList* GetCellImageList(Integer ACol, Integer ARow);
  virtual TPoint GetCellGraphicSize(Integer ACol, Integer ARow);
  virtual TPoint GetCellGraphicSizeEx(Integer ACol, Integer ARow, Integer Padding);
  virtual TPoint GetCellGraphicSizeEx(TCanvas* ACanvas, Integer ACol, Integer ARow, Integer Padding,
                                      double ResFactor);
  virtual TPoint GetPrintGraphicSize(Integer ACol, Integer ARow, Integer CW, Integer RH, double ResFactor);
  // The cell's graphic when it is of that kind (of the base cell's for the
  // Base form); the cell's own graphic, never the shared row check box; the
  // container picture named by a ctDataPicture cell's text.
  TCellGraphic* GraphicOfKind(Integer ACol, Integer ARow, TCellType Kind);
  TCellGraphic* BaseGraphicOfKind(Integer ACol, Integer ARow, TCellType Kind);
  TCellGraphic* OwnCellGraphic(Integer ACol, Integer ARow);
  TGraphic* DataPictureOf(Integer ACol, Integer ARow);
  // The kinds of graphics. Add replaces the cell's graphic; Create also makes
  // the object it returns, which the graphic then owns; Remove acts only on
  // its own kind; Has looks at the base cell of a merged block.
  // Who owns the object: one handed to an Add call (a bitmap, picture, file
  // picture, icon, button glyph, radio options, interfaced object) stays the
  // caller's. The grid keeps only the pointer and never frees it, but
  // paints, prints, copies and exports it while the cell holds it: it must
  // live until the graphic is removed or replaced, the cell cleared or the
  // grid freed. An object a Create call returns, and every copy a binary
  // load or a paste of the cell format makes, is the grid's, freed with the
  // cell. The binary file writes the caller's objects and the copies it
  // read, the grid's own only inside a workbook (InWorkbook).
  void AddInterfacedCell(Integer ACol, Integer ARow, TInterfacedPersistent* AObject);  // the caller's object
  void RemoveInterfacedCell(Integer ACol, Integer ARow);
  TInterfacedPersistent* GetInterfacedCell(Integer ACol, Integer ARow);
  // ABmp stays the caller's; CreateBitmap's bitmap is the grid's.
  void AddBitmap(Integer ACol, Integer ARow, TBitmap* ABmp, bool Transparent, TCellHAlign hal, TCellVAlign val);
  TBitmap* CreateBitmap(Integer ACol, Integer ARow, bool Transparent, TCellHAlign hal, TCellVAlign val);
  void RemoveBitmap(Integer ACol, Integer ARow);
  bool HasBitmap(Integer ACol, Integer ARow);
  TBitmap* GetBitmap(Integer ACol, Integer ARow);
  // APicture stays the caller's and must outlive the cell's use of it;
  // CreatePicture's picture is the grid's, freed with the cell (and not
  // written to the binary file outside a workbook).
  void AddPicture(Integer ACol, Integer ARow, TPicture* APicture, bool Transparent, TStretchMode StretchMode,
                  Integer Padding, TCellHAlign hal, TCellVAlign val);
  TPicture* CreatePicture(Integer ACol, Integer ARow, bool Transparent, TStretchMode StretchMode, Integer Padding,
                          TCellHAlign hal, TCellVAlign val);
  void RemovePicture(Integer ACol, Integer ARow);
  bool HasPicture(Integer ACol, Integer ARow);
  TPicture* GetPicture(Integer ACol, Integer ARow);
  // AFilePicture stays the caller's; CreateFilePicture's is the grid's.
  void AddFilePicture(Integer ACol, Integer ARow, TFilePicture* AFilePicture, bool Transparent,
                      TStretchMode StretchMode, Integer Padding, TCellHAlign hal, TCellVAlign val);
  TFilePicture* CreateFilePicture(Integer ACol, Integer ARow, bool Transparent, TStretchMode StretchMode,
                                  Integer Padding, TCellHAlign hal, TCellVAlign val);
  void RemoveFilePicture(Integer ACol, Integer ARow);
  bool HasFilePicture(Integer ACol, Integer ARow);
  TFilePicture* GetFilePicture(Integer ACol, Integer ARow);
  // AIcon stays the caller's; CreateIcon's icon is the grid's.
  void AddIcon(Integer ACol, Integer ARow, TIcon* AIcon, TCellHAlign hal, TCellVAlign val);
  TIcon* CreateIcon(Integer ACol, Integer ARow, TCellHAlign hal, TCellVAlign val);
  void RemoveIcon(Integer ACol, Integer ARow);
  void AddProgress(Integer ACol, Integer ARow, TColor FGColor, TColor BKColor);
  void AddProgressEx(Integer ACol, Integer ARow, TColor FGColor, TColor FGTextColor, TColor BKColor,
                     TColor BKTextColor);
  void AddProgressFormatted(Integer ACol, Integer ARow, TColor FGColor, TColor FGTextColor, TColor BKColor,
                            TColor BKTextColor, const UnicodeString& Fmt, Integer AMin, Integer AMax);
  void RemoveProgress(Integer ACol, Integer ARow);
  bool HasProgress(Integer ACol, Integer ARow);
  void AddZuvProgress(Integer ACol, Integer ARow, Integer AMin, Integer AMax);
  void RemoveZuvProgress(Integer ACol, Integer ARow);
  void AddProgressPie(Integer ACol, Integer ARow, TColor Color, Integer Value);
  void SetProgressPie(Integer ACol, Integer ARow, Integer Value);
  void RemoveProgressPie(Integer ACol, Integer ARow);
  void AddRangeIndicator(Integer ACol, Integer ARow, Integer Range, TColor NegColor, TColor PosColor,
                         bool ShowValue);
  void RemoveRangeIndicator(Integer ACol, Integer ARow);
  void AddComment(Integer ACol, Integer ARow, const UnicodeString& Comment);
  void AddColorComment(Integer ACol, Integer ARow, const UnicodeString& Comment, TColor Color);
  void SetComment(Integer ACol, Integer ARow, const UnicodeString& Value);
  UnicodeString GetComment(Integer ACol, Integer ARow);
  bool IsComment(Integer ACol, Integer ARow, UnicodeString& Comment);
  void RemoveComment(Integer ACol, Integer ARow);
  void RemoveAllComments();
  void AddShape(Integer ACol, Integer ARow, TCellShape Shape, TColor FillColor, TColor LineColor, TCellHAlign hal,
                TCellVAlign val);
  bool HasShape(Integer ACol, Integer ARow);
  void RemoveShape(Integer ACol, Integer ARow);
  void SetShapeColor(Integer ACol, Integer ARow, TColor Value);
  TColor GetShapeColor(Integer ACol, Integer ARow);
  void AddRating(Integer ACol, Integer ARow, Integer Scale, TColor FillColor, TColor EmptyColor);
  bool HasRating(Integer ACol, Integer ARow);
  void RemoveRating(Integer ACol, Integer ARow);
  virtual bool DoRatingChange(Integer ACol, Integer ARow, double& NewRate);
  void AddScrollBar(Integer ACol, Integer ARow, bool AutoRange);
  void RemoveScrollBar(Integer ACol, Integer ARow);
  bool HasScrollBar(Integer ACol, Integer ARow);
  bool HasAutoRangeScrollBar(Integer ACol, Integer ARow);
  void SetScrollPosition(Integer ACol, Integer ARow, Integer Value);
  Integer GetScrollPosition(Integer ACol, Integer ARow);
  void SetScrollProp(Integer ACol, Integer ARow, const TScrollProp& Value);
  TScrollProp GetScrollProp(Integer ACol, Integer ARow);
  void AddMarker(Integer ACol, Integer ARow, Integer ErrPos, Integer ErrLen);
  void RemoveMarker(Integer ACol, Integer ARow);
  void RemoveAllMarkers();
  // ACol of the button members below SetButtonText is a display column.
  void AddButton(Integer ACol, Integer ARow, Integer bw, Integer bh, const UnicodeString& Caption, TCellHAlign hal,
                 TCellVAlign val);
  // Glyph stays the caller's; CreateBitButton's glyph is the grid's.
  void AddBitButton(Integer ACol, Integer ARow, Integer bw, Integer bh, const UnicodeString& Caption,
                    TBitmap* Glyph, TCellHAlign hal, TCellVAlign val);
  TBitmap* CreateBitButton(Integer ACol, Integer ARow, Integer bw, Integer bh, const UnicodeString& Caption,
                           TCellHAlign hal, TCellVAlign val);
  void SetButtonText(Integer ACol, Integer ARow, const UnicodeString& Caption);
  UnicodeString GetButtonText(Integer ACol, Integer ARow);
  void PushButton(Integer ACol, Integer ARow, bool Pushed);
  TRect ButtonRect(Integer ACol, Integer ARow);
  void RemoveButton(Integer ACol, Integer ARow);
  void RemoveBitButton(Integer ACol, Integer ARow);
  void RemoveAllButtons();
  bool HasButton(Integer ACol, Integer ARow);
  void AddImageIdx(Integer ACol, Integer ARow, Integer AIdx, TCellHAlign hal, TCellVAlign val);
  void RemoveImageIdx(Integer ACol, Integer ARow);
  bool GetImageIdx(Integer ACol, Integer ARow, Integer& AIdx);
  void SetImageIdx(Integer ACol, Integer ARow, Integer AIdx);
  void AddDataImage(Integer ACol, Integer ARow, Integer AIdx, TCellHAlign hal, TCellVAlign val);
  void RemoveDataImage(Integer ACol, Integer ARow);
  bool HasDataImage(Integer ACol, Integer ARow);
  void AddDataPicture(Integer ACol, Integer ARow, const UnicodeString& AName, TCellHAlign hal, TCellVAlign val);
  void RemoveDataPicture(Integer ACol, Integer ARow);
  bool HasDataPicture(Integer ACol, Integer ARow);
  void AddMultiImage(Integer ACol, Integer ARow, Integer Dir, TCellHAlign hal, TCellVAlign val);
  void RemoveMultiImage(Integer ACol, Integer ARow);
  void MultiImageChanged(TObject* Sender, Integer ACol, Integer ARow);
  void AddRotated(Integer ACol, Integer ARow, SmallInt AAngle, const UnicodeString& s);
  void SetRotated(Integer ACol, Integer ARow, SmallInt AAngle);
  void RemoveRotated(Integer ACol, Integer ARow);
  bool IsRotated(Integer ACol, Integer ARow, Integer& aAngle);
  TCustomImageList* GetImages() const { return GridImages; }
  void SetImages(TCustomImageList* Value);

  // =====================================================================
  // Check boxes, radio buttons, balloons, expandable cells
  // (grid/model/ZevIrorCheck.cpp)
  // =====================================================================
  // Check boxes and radio buttons: real column, display row, but for the
  // state calls GetCheckBoxState, IsChecked and SetCheckBoxState below.
  void AddCheckBox(Integer ACol, Integer ARow, bool State, bool Data);
  void RemoveCheckBox(Integer ACol, Integer ARow);
  void AddCheckBoxColumn(Integer ACol, bool DefaultState = false, bool DataCheckBox = false);
  void RemoveCheckBoxColumn(Integer ACol);
  bool HasCheckBox(Integer ACol, Integer ARow);
  bool HasDataCheckBox(Integer ACol, Integer ARow);
  bool IsCheckCell(Integer c, Integer r) override;
  bool HasDataCell(Integer ACol, Integer ARow);
  // Takes a real column; true for cells edited by a click on their control.
  bool HasStaticEdit(Integer ACol, Integer ARow);
  bool IsDataCheckCol(Integer ACol);
  // Real column, real row (hidden rows counted, as GetCells): the record
  // shown at display row r is RealRowIndex(r). A hidden record's box is
  // read and set too; a record without a box answers false.
  bool GetCheckBoxState(Integer ACol, Integer ARow, bool& State);
  bool IsChecked(Integer ACol, Integer ARow);
  bool SetCheckBoxState(Integer ACol, Integer ARow, bool State);
  bool SetCheckBoxState(Integer ACol, Integer ARow, TCheckBoxState State);
  // Real column, display row, with the change event.
  bool SetCheckBoxStateInt(Integer ACol, Integer ARow, bool State);
  void SetAsCheck(Integer c, Integer r, const UnicodeString& v) override;
  bool CheckHolds(Integer c, Integer r, const UnicodeString& v) override;
  void CheckAll(Integer ACol);
  void UnCheckAll(Integer ACol);
  virtual bool ToggleCheck(Integer ACol, Integer ARow, bool FromEdit);
  bool ToggleCheckBox(Integer ACol, Integer ARow);
  bool IsInCheckBox(Integer ACol, Integer ARow, Integer XPos, Integer YPos);
  virtual void DoCheckBoxChange(Integer ACol, Integer ARow, bool State);
  // Raises "Invalid cell" for a cell outside the grid and its hidden lines.
  void CheckCellIndex(Integer ACol, Integer ARow);
  // The graphic of a cell given by real row (from the hidden-row store).
  TCellGraphic* RealRowGraphic(Integer ACol, Integer ARealRow);
  // Whether a toggle from the user may change the cell.
  bool ToggleAllowedFromEdit(Integer ACol, Integer ARow, bool FromEdit, bool AlwaysActive);
  void AddRadioButton(Integer ACol, Integer ARow, bool State = false);
  void AddRadioButtonGroup(Integer ACol, Integer ARow, TRadioButtonGroup Group, bool State = false);
  void RemoveRadioButton(Integer ACol, Integer ARow);
  void AddRadioButtonColumn(Integer ACol);
  void AddRadioButtonGroupColumn(Integer ACol);
  void RemoveRadioButtonColumn(Integer ACol);
  bool HasRadioButton(Integer ACol, Integer ARow);
  bool HasRadioButtonGroup(Integer ACol, Integer ARow, TRadioButtonGroup Group);
  bool IsRadioButtonChecked(Integer ACol, Integer ARow);
  bool SetRadioButtonState(Integer ACol, Integer ARow, bool State);
  void SetRadioButtonRowIndex(Integer ARow, Integer Index);
  void SetRadioButtonColumnIndex(Integer ACol, Integer Index);
  Integer GetRadioButtonColumnIndex(Integer ACol);
  virtual bool ToggleRadioButton(Integer ACol, Integer ARow, bool FromEdit);
  // sl stays the caller's; CreateRadio's list is the grid's.
  void AddRadio(Integer ACol, Integer ARow, Integer DirRadio, Integer IdxRadio, TStrings* sl);
  TStrings* CreateRadio(Integer ACol, Integer ARow, Integer DirRadio, Integer IdxRadio);
  void RemoveRadio(Integer ACol, Integer ARow);
  bool IsRadio(Integer ACol, Integer ARow);
  TStrings* GetRadioStrings(Integer ACol, Integer ARow);
  bool GetRadioIdx(Integer ACol, Integer ARow, Integer& IdxRadio);
  bool SetRadioIdx(Integer ACol, Integer ARow, Integer IdxRadio);
  bool ToggleRadio(Integer ACol, Integer ARow, bool FromEdit);
  // A cell control the user changed (a radio group, a form's field, rating
  // stars) wrote its own cell (real column, display row) over Old: the
  // history records what it holds now as one step.
  void ControlChanged(Integer ACol, Integer ARow, const UnicodeString& Old);
  void AddBalloon(Integer ACol, Integer ARow, const UnicodeString& Title, const UnicodeString& Text,
                  TBalloonIcon Icon);
  void RemoveBalloon(Integer ACol, Integer ARow);
  bool HasBalloon(Integer ACol, Integer ARow);
  bool IsBalloon(Integer ACol, Integer ARow, UnicodeString& Title, UnicodeString& Text, TBalloonIcon& Icon);
  void AddExpand(Integer ACol, Integer ARow, Integer ExpandedHeight);
  void RemoveExpand(Integer ACol, Integer ARow);
  bool HasExpand(Integer ACol, Integer ARow);
  bool ToggleExpand(Integer ACol, Integer ARow);
  bool GetExpandState(Integer ACol, Integer ARow);
  Integer GetExpandHeight(Integer ACol, Integer ARow, bool Expanded);
  TRect ExpandRect(Integer ACol, Integer ARow);

  // =====================================================================
  // Cell values and cell-level operations (grid/model/ZevIrorValues.cpp)
  // ACol, ARow of the typed values (GetInts, SetFloats, ...): real column,
  // display row
  // =====================================================================
  void GetDisplText(Integer c, Integer r, UnicodeString& Value) override;
  bool GetURLShow() const { return FURLShow; }
  void SetURLShow(bool Value);
  bool GetURLShowInText() const { return FURLShowInText; }
  void SetURLShowInText(bool Value);
  TColor GetURLColor() const { return FURLColor; }
  void SetURLColor(TColor Value);
  bool GetURLFull() const { return FURLFull; }
  void SetURLFull(bool Value);
  Integer GetInts(Integer ACol, Integer ARow);
  void SetInts(Integer ACol, Integer ARow, Integer Value);
  Integer GetAllInts(Integer ACol, Integer ARow);
  void SetAllInts(Integer ACol, Integer ARow, Integer Value);
  double GetFloats(Integer ACol, Integer ARow);
  void SetFloats(Integer ACol, Integer ARow, double Value);
  double GetAllFloats(Integer ACol, Integer ARow);
  void SetAllFloats(Integer ACol, Integer ARow, double Value);
  TDateTime GetDates(Integer ACol, Integer ARow);
  void SetDates(Integer ACol, Integer ARow, TDateTime Value);
  TDateTime GetTimes(Integer ACol, Integer ARow);
  void SetTimes(Integer ACol, Integer ARow, TDateTime Value);
  virtual UnicodeString GetCellFloatFormat(Integer ACol, Integer ARow);
  UnicodeString GetCtrlVal(Integer ACol, Integer ARow, const UnicodeString& ID);
  void SetCtrlVal(Integer ACol, Integer ARow, const UnicodeString& ID, const UnicodeString& Value);
  void ClearColumnHeaders();
  void ShowColumnHeaders();
  void ClearRowHeaders();
  void ShowRowHeaders();
  void SetFontStyle(const TGridRect& GridRect, TFontStyle AStyle, bool DoSet);
  bool IsFontStyle(const TGridRect& GridRect, TFontStyle AStyle);
  void SetCellColor(const TGridRect& GridRect, TColor AColor);
  void SetCellTextColor(const TGridRect& GridRect, TColor AColor);
  void SetCellFontName(const TGridRect& GridRect, const UnicodeString& AFontName);
  void SetCellFontSize(const TGridRect& GridRect, Integer AFontSize);
  void SetAlignment(const TGridRect& GridRect, TAlignment AAlignment);
  bool IsAlignment(const TGridRect& GridRect, TAlignment AAlignment);
  void TextFill(bool DoFixed, const UnicodeString& Txt);
  void FormatFill(bool DoFixed, const UnicodeString& Fmt);
  void RandomFill(bool DoFixed, Integer Rnd);
  void LinearFill(bool DoFixed);
  // Visits the whole grid (DoFixed) or the normal area, rows outer, then
  // runs CellsLoaded once.
  void FillCells(bool DoFixed, const std::function<void(Integer c, Integer r)>& Fill);
  // The texts of real column ACol; the caller owns the result.
  TStrings* DistinctValues(Integer ACol, bool CaseSensitive);
  void SwapCells(TGridCoord FromCell, TGridCoord ToCell);
  Integer GetPrintColWidth(Integer ACol);
  Integer GetPrintColOffset(Integer ACol);
  void UndoColumnMerge();
  void ApplyColumnMerge();
  bool ShouldDrawSortIndicator(Integer ACol, Integer ARow);
  virtual bool HasColumnsProp();
  virtual UnicodeString GetColumnCheckFalse(Integer ACol);
  UnicodeString GetVersion();
  void SetVersion(const UnicodeString&) {}
  void RichSelChange(TObject* Sender);
  virtual void QueryAddRow(bool& AllowAdd);
  virtual void QueryAddCol(bool& AllowAdd);
  virtual void QueryInsertRow(Integer ARow, bool& AllowInsert);
  virtual void DoColorSelect(TObject* Sender);
  virtual void DoImageSelect(TObject* Sender);
  virtual void ButtonFormMouseLeave(TObject* Sender);

  // =====================================================================
  // Text marks and cell checking (grid/model/ZevIrorMarks.cpp)
  // =====================================================================
  UnicodeString HilightText(bool DoCase, const UnicodeString& S, const UnicodeString& Text);
  UnicodeString UnHilightText(const UnicodeString& S);
  UnicodeString MarkText(bool DoCase, const UnicodeString& S, const UnicodeString& Text);
  UnicodeString UnMarkText(const UnicodeString& S);
  void HilightInCell(bool DoCase, Integer Col, Integer Row, const UnicodeString& HiText, bool FullText = false);
  void HilightInCol(bool DoFixed, bool DoCase, Integer Col, const UnicodeString& HiText, bool FullText = false);
  void HilightInRow(bool DoFixed, bool DoCase, Integer Row, const UnicodeString& HiText, bool FullText = false);
  void HilightInGrid(bool DoFixed, bool DoCase, const UnicodeString& HiText, bool FullText = false);
  void UnHilightInCell(Integer Col, Integer Row);
  void UnHilightInCol(bool DoFixed, Integer Col);
  void UnHilightInRow(bool DoFixed, Integer Row);
  void UnHilightInGrid(bool DoFixed);
  void MarkInCell(bool DoCase, Integer Col, Integer Row, const UnicodeString& HiText);
  void MarkInCol(bool DoFixed, bool DoCase, Integer Col, const UnicodeString& HiText);
  void MarkInRow(bool DoFixed, bool DoCase, Integer Row, const UnicodeString& HiText);
  void MarkInGrid(bool DoFixed, bool DoCase, const UnicodeString& HiText);
  void UnMarkInCell(Integer Col, Integer Row);
  void UnMarkInCol(bool DoFixed, Integer Col);
  void UnMarkInRow(bool DoFixed, Integer Row);
  void UnMarkInGrid(bool DoFixed);
  void MarkCells(const UnicodeString& s, const UnicodeString& tag, bool DoCase, Integer FromCol, Integer FromRow,
                 Integer ToCol, Integer ToRow, bool FullCell);
  void UnMarkCells(const UnicodeString& tag, Integer FromCol, Integer FromRow, Integer ToCol, Integer ToRow);
  void GetMarker(Integer ACol, Integer ARow, Integer& ErrPos, Integer& ErrLen);
  bool CheckCell(Integer Col, Integer Row);
  bool CheckCells(Integer FromCol, Integer FromRow, Integer ToCol, Integer ToRow);
  bool CheckCol(bool DoFixed, Integer Col);
  bool CheckRow(bool DoFixed, Integer Row);
  bool CheckGrid(bool DoFixed);
  // The text a cell stores (its base cell's in a merged block).
  UnicodeString StoredCellText(Integer ACol, Integer ARow);
  // The whole grid with DoFixed, else the normal area, as a cell rectangle;
  // AllCols (without DoFixed) and AllColsWithFixed (with it) reach the
  // hidden columns too.
  TRect MarkRange(bool DoFixed, bool AllCols, bool AllColsWithFixed);

  // =====================================================================
  // Rich-text cells, editor links and change notifiers
  // (grid/model/RichEditLink.cpp)
  // =====================================================================
  TEditLink* GetEditLink() const { return FEditLink; }
  void SetEditLink(TEditLink* Value);
  void RegisterNotifier(TGridChangeNotifier* Item);
  void UnRegisterNotifier(TGridChangeNotifier* Item);
  // The hidden rich edit that measures and converts RTF cell text.
  TZuvRichEdit* GetRichEdit();
  // The inplace rich-text editor.
  TZuvRichEdit* EditRichEdit();
  // Unlinks the registered change notifiers and the editor link when the
  // grid goes, in whatever order their owners free them.
  struct TLinkGuard {
    TZorOdudazEviv* Grid;
    std::vector<TGridChangeNotifier*> Notifiers;
    TEditLink* Link = nullptr;
    ~TLinkGuard();
  };
  TLinkGuard FLinkGuard{this, {}};

  // =====================================================================
  // Sorting (grid/model/ZevIrorSort.cpp)
  // =====================================================================
  Integer Compare(Integer Col, Integer ARow1, Integer ARow2, TSortDirection sd);
  Integer CompareLine(Integer Col, Integer ARow1, Integer ARow2);
  Integer CompareLineIndexed(Integer Colidx, Integer ARow1, Integer ARow2);
  TColumnType ColumnType(Integer Col);
  bool SortLine(Integer Col, Integer ARow1, Integer ARow2);
  // Sorts the rows below the fixed ones by real column Col in the sort settings' direction (Sort
  // names the direction too), each column's kind of sort from OnGetFormat; QSort sorts by
  // SortSettings.Column, QSortIndexed by GetSortIndexes() (real columns both). Only the rows shown
  // are sorted: a hidden row (a filter's, the search box's, the program's, a closed node's) keeps its
  // real place and the rows shown are sorted among the places left, so once shown again the hidden
  // rows stand where they stood, out of order. Show every row before sorting for a sorted list.
  // On a grouped grid QSort and QSortIndexed sort within the groups, as QSortGroup and
  // QSortGroupIndexed do: the header and summary rows stay over their own records.
  void SortByColumn(Integer Col);
  void Sort(Integer Column, TSortDirection Direction);
  virtual void QSort();
  virtual void QSortIndexed();
  virtual void QSortGroup();
  virtual void QSortGroupIndexed();
  void QSortGroupInt(bool Indexed);
  bool SortsWithinGroups() const;
  virtual void QUnSort();
  void QuickSort(Integer Col, Integer Left, Integer Right);
  void QuickSortIndexed(Integer Left, Integer Right);
  void InitSortXRef();
  virtual void SortSwapRows(Integer ARow1, Integer ARow2);
  Integer GetSortTime() const { return SortTime; }
  // Puts the rows From at the places At (the same rows in another order),
  // each with its cells, objects, height and per-row states: the one move of
  // every sort, and what SortSwapRows does for two rows.
  void PlaceSortedRows(const std::vector<Integer>& At, const std::vector<Integer>& From);
  // Sorts each range of rows by Col (or by the sort index list), then places
  // all of them in one move.
  void SortRanges(const std::vector<std::pair<Integer, Integer>>& Ranges, bool Indexed, Integer Col);
  // Splits each merged block the move of the rows From to the places At
  // would cut (Keep0: column 0 stays where it is).
  void SplitBlocksPartedBy(const std::vector<Integer>& At, const std::vector<Integer>& From, bool Keep0);
  enum TSortKind { skSingle, skIndexed, skGroup };
  // The text of a cell (real column, display row) without a copy where it
  // can: with Display as TBaseGrid::GetCellEx gives it (the base cell of a
  // merged block, the display hooks), which is the stored text itself when
  // the hooks leave it alone and else built in Buffer; without Display the
  // stored text. Without Blocks a covered cell gives its own text, through
  // the display hooks too. Valid until cells change.
  const UnicodeString& CellTextRef(Integer c, Integer r, UnicodeString& Buffer, bool Display = true,
                                   bool Blocks = true);
  // Whether the display hook shows the stored text of (c, r) unchanged
  // whatever it is: no display events, no links made in the text, no group
  // count on the cell, and the hook not overridden.
  bool DisplayLeavesText(Integer c, Integer r);
  void RunSort(TSortKind Kind, const std::function<void()>& Body);

  // =====================================================================
  // Filtering; filter list, drop-down and edit (grid/model/ZevIrorFilter.cpp;
  // the handlers of the drop-down lists: grid/view/FilterControls.cpp)
  // =====================================================================
  virtual bool MatchFilter(Integer ARow);
  void FilterRow(Integer ARow);
  // The items of GetFilter() (classes in grid/model/GridFilter.h) hold conditions in the language of
  // render/ZezOdorFilter.h. FilterActive on hides the rows that fail them as a new level of hidden
  // rows, off shows that level again.
  void ApplyFilter();
  bool GetFilterActive() const { return FFilterActive; }
  void SetFilterActive(bool Value);
  bool RemoveLastFilter();
  void RemoveAllFilters();
  // Filters as the user types: rows whose cell in real column AColumn matches "*" + ACondition + "*" (quoted when
  // it holds a blank; "=" + ... + "*" with NarrowDownFromStart), in any case; "" shows all. AColumn -1:
  // ACondition as written, anywhere in the row.
  // After each call the rows shown are exactly the rows whose text now holds ACondition, among the
  // rows that contracted nodes and the program's own hiding (HideRow, HideRows, HideSelectedRows)
  // keep out of view: those stay hidden at every call, the emptied box included, until the program
  // shows them or the node is expanded. Whatever changed since the last call counts: texts typed,
  // pasted, undone or set in code (shown or hidden rows), rows added, removed or moved, files loaded,
  // rows hidden or shown, nodes, grouping, sorting. A character typed on with nothing changed adds
  // one level over the rows shown and a Backspace takes it back; after a change, a paste or a jump
  // the rows are tested afresh, once. The same text again also tests afresh: that is how a program
  // has rows tested again after a change the grid cannot see (what an OnCustomFilter handler says).
  // The narrowing replaces the program's filter: the first call clears the filter items and takes
  // back every filter level (ApplyFilter, FilterActive, HideRowList), so rows a filter of the
  // program's hid show where they hold the text, and the emptied box leaves no filter item. A
  // program that wants conditions of its own beside a search box puts both into filter items and
  // applies them itself (see the guide, docs/GUIDE.md).
  void NarrowDown(const UnicodeString& ACondition, Integer AColumn = -1);
  void NarrowDown(const UnicodeString& ACondition, bool DoRemoveAccented, Integer AColumn = -1);
  void SaveFilter(const UnicodeString& FileName);
  void LoadFilter(const UnicodeString& FileName);
  virtual void FilterSelect(TObject* Sender, Integer ItemIndex);
  virtual void FilterCheck(TObject* Sender, Integer ItemIndex);
  virtual void FilterClose(TObject* Sender);
  void DoFilterEditDone(Integer ACol, TFilterType ft);
  void DoFilterType(TObject* Sender);
  virtual void DoBeforeFilter();
  virtual void DoFilterDone();
  virtual void DoFilterShow(Integer ACol, bool& Allow);
  virtual void DoFilterClose(Integer ACol);
  Integer GetFilterDropDownRow() const { return FFilterDropDownRow; }
  void SetFilterRow(Integer Value);
  bool GetFilterDropDownAuto() const { return FFilterDropDownAuto; }
  void SetFilterDropDownAuto(bool Value);
  Integer GetFilterLevel() const { return FFilterLevel; }
  bool GetIsNarrowDown() const { return FIsNarrowDown; }
  TDropList* GetDropList() const { return FDropList; }
  TDropCheckList* GetDropCheckList() const { return FDropCheckList; }
  // A value taken from a cell as a condition: quoted (inner quotes doubled)
  // when it holds a character the condition language would read as syntax.
  static UnicodeString QuotedFilterValue(const UnicodeString& Value);
  // The newest filter level's rows shown again, with the fixed rows and a
  // selection hidden with them.
  void ShowLastFilterLevel();
  // Every filter level taken back, and only the rows filters hid: rows the
  // program hid and rows of contracted nodes stay hidden (a filtered row in
  // a contracted node's block stays, as the node's). The filter items go.
  // Retest: see ShowFilteredRows; true when rows failing the filter in
  // force stayed hidden.
  bool RemoveFilterLevels(bool Retest = false);
  // Moves with every change that can change which rows a text leaves: the
  // cells' texts (shown or hidden rows), rows added, removed or moved, the
  // hidden-row store, nodes, filter levels.
  uint64_t NarrowingStamp() const;
  // Set by DoFilterEditDone before OnFilterEditUpdate; a handler clears it to
  // apply the filter itself later (OnFilterEditDone).
  bool DoAutoEditFilter = true;
  // Room for the displayed text of the cell a filter tests, kept from row to
  // row.
  UnicodeString FFilterText;

  // =====================================================================
  // Find and replace (grid/model/ZevIrorFind.cpp)
  // =====================================================================
  // The next cell after StartCell ((-1, -1): from the start) whose text holds s, in any case unless
  // fnMatchCase, as (column, shown row); (-1, -1) when none. With fnMatchRegular s is a condition.
  // FindNext goes on after the cell found last.
  TPoint Find(TPoint StartCell, const UnicodeString& s, TFindParams FindParams);
  TPoint FindWide(TPoint StartCell, const WideString& s, TFindParams FindParams);
  TPoint FindFirst(const UnicodeString& s, TFindParams FindParams);
  TPoint FindNext();
  void FindAll(const UnicodeString& s, TFindParams FindParams, TPoint& Result, Integer& NumResults);
  Integer Replace(const UnicodeString& OrigStr, const UnicodeString& NewStr, TFindParams FindParams);
  Integer FindMulti(const std::vector<UnicodeString>& Conditions, const std::vector<Integer>& Columns,
                    const std::vector<TSearchType>& Searchtypes, const std::vector<bool>& CaseSensitive,
                    bool IgnoreHTML, bool AutoGoto);
  Integer FindMultiNext();
  Integer Search(const UnicodeString& s);
  // One search from the cell after StartCell over the narrow text s or the
  // wide text sw (IsWide); the found cell or (-1, -1).
  TPoint FindInternal(TPoint StartCell, const UnicodeString& s, const WideString& sw, bool IsWide,
                      TFindParams FindParams);
  // Whether the cell matches the prepared search text under FindParams
  // (display indexes, or real ones with the hidden-row and hidden-column flags).
  bool MatchCell(Integer ACol, Integer ARow, bool IsWide);
  // A found cell made current (FindParams as stored): a row hidden in a
  // contracted node opens it first.
  void GoToFound(Integer ACol, Integer ARow);
  // After a find with fnAutoGoto: the found cell as the selected block, and
  // the view moved down by FooterRows + 1 when the cell lies near the bottom.
  void FollowFound(Integer FooterRows);
  bool MatchesMulti(Integer ARow);
  UnicodeString BuildCondition(const UnicodeString& Value, TSearchType AType);
  void SearchEditChange(TObject* Sender);
  void SearchForward(TObject* Sender);
  void SearchBackward(TObject* Sender);
  void SearchForwardInt(bool Wrapped);
  void SearchBackwardInt(bool Wrapped);
  void SearchExit(TObject* Sender);
  void SearchHighLight(TObject* Sender);
  void SearchMatchCase(TObject* Sender);
  void FixedEditChange(TObject* Sender);
  void FixedComboSelect(TObject* Sender);
  Integer GetFindCol() const { return FFindCol; }
  void SetFindCol(Integer Value) { FFindCol = Value; }
  Integer GetFindRow() const { return FFindRow; }
  void SetFindRow(Integer Value) { FFindRow = Value; }
  bool GetFindBusy() const { return FFindBusy; }
  TFindParams GetFindParams() const { return FFindParams; }

  // =====================================================================
  // Calculations, hit-testing, footer, scroll-bar settings
  // (grid/model/ZevIrorCalc.cpp)
  // =====================================================================
  double ColumnSum(Integer ACol, Integer FromRow = -1, Integer ToRow = -1);
  double ColumnAvg(Integer ACol, Integer FromRow = -1, Integer ToRow = -1);
  double ColumnMin(Integer ACol, Integer FromRow = -1, Integer ToRow = -1);
  double ColumnMax(Integer ACol, Integer FromRow = -1, Integer ToRow = -1);
  double ColumnCount(Integer ACol, Integer FromRow = -1, Integer ToRow = -1);
  double ColumnDistinct(Integer ACol, Integer FromRow = -1, Integer ToRow = -1);
  double ColumnStdDev(Integer ACol, Integer FromRow = -1, Integer ToRow = -1);
  double ColumnCustomCalc(Integer ACol, Integer FromRow = -1, Integer ToRow = -1);
  double ColumnCustomCalcGrp(Integer ACol, Integer FromRow = -1, Integer ToRow = -1);
  // A column range with -1 replaced by the normal rows; Real: it reaches past
  // the display rows that hold data and is read by real row index. Every:
  // the footer's range over shown and hidden rows, read as the display rows
  // up to Shown followed by the hidden-row store's rows in store order.
  struct TCalcRange {
    Integer From = 0, To = -1;
    bool Real = false;
    bool Every = false;
    Integer Shown = -1;
  };
  bool FCalcEveryRow = false;
  UnicodeString CalcText(Integer ACol, const TCalcRange& Range, Integer Row);
  // A cell's text as a number, as the float accessors read it.
  static double TextFloat(const UnicodeString& s);
  static Integer TextInt(const UnicodeString& s);
  TCalcRange ColumnRange(Integer FromRow, Integer ToRow);
  // Whether a row of the range takes part in sums, minima and maxima.
  bool CountedRow(Integer ACol, const TCalcRange& Range, Integer Row);
  double CalcFloat(Integer ACol, const TCalcRange& Range, Integer Row);
  void EachCountedValue(Integer ACol, const TCalcRange& Range, const std::function<void(double)>& Take);
  double ColumnExtreme(Integer ACol, Integer FromRow, Integer ToRow, bool Max);
  double RowCalc(Integer ARow, Integer FromCol, Integer ToCol, TCalcType CalcType);
  double RowSum(Integer ARow, Integer FromCol = -1, Integer ToCol = -1);
  double RowAvg(Integer ARow, Integer FromCol = -1, Integer ToCol = -1);
  double RowMin(Integer ARow, Integer FromCol = -1, Integer ToCol = -1);
  double RowMax(Integer ARow, Integer FromCol = -1, Integer ToCol = -1);
  double RectCalc(const TGridRect& GR, TCalcType CalcType);
  double RectSum(const TGridRect& GR);
  double RectAvg(const TGridRect& GR);
  double RectMin(const TGridRect& GR);
  double RectMax(const TGridRect& GR);
  double SelectionSum();
  double SelectionAvg();
  double SelectionMin();
  double SelectionMax();
  void SelectCells(Integer FromCol, Integer FromRow, Integer ToCol, Integer ToRow);
  bool IsSelected(Integer ACol, Integer ARow);
  // The selection as TAB and CR LF text, each cell's displayed text; with
  // SaveHiddenCells the hidden columns among the selected ones too.
  UnicodeString SelectedText();
  // The selected rows as text: the flagged rows with DisjunctRowSelect, each
  // followed by CR LF, else the selection's rows with CR LF between them;
  // columns Left..Right of each, TAB-separated, a cell's text from Cell
  // (column, display row).
  UnicodeString SelectedRowsText(Integer Left, Integer Right,
                                 const std::function<UnicodeString(Integer, Integer)>& Cell);
  void AutoNumberCol(Integer ACol);
  void AutoNumberRow(Integer ARow);
  // Display columns, display rows.
  void SwapColumns(Integer ACol1, Integer ACol2);
  void SwapRows(Integer ARow1, Integer ARow2);
  void SwapCellControls(bool Columns, Integer A, Integer B);
  void ScreenToCell(TPoint pt, Integer& ACol, Integer& ARow);
  bool InSizeZone(Integer X, Integer Y);
  virtual void CalcFooter(Integer ACol);
  virtual void DoCalcFooter(Integer ACol);
  void FloatFooterUpdate() override;
  void UpdateFooter();
  void FlatInit();
  void FlatDone();
  void FlatUpdate();
  void FlatShowScrollBar(Integer Bar, bool Show);
  void FlatSetScrollProp(Integer Index, Integer NewValue, bool FRedraw);
  void FlatSetScrollInfo(Integer Code, SCROLLINFO& ScrollInfo, bool FRedraw);
  void UpdateType();
  void UpdateColor();
  void UpdateWidth();
  void UpdateVScrollBar();
  void UpdateHScrollBar();
  // The window's scroll information of one bar handed to its flat bar.
  void UpdateBarInfo(Integer Bar);
  TScrollType GetScrollType() const { return FScrollType; }
  void SetScrollType(TScrollType Value);
  TColor GetScrollColor() const { return FScrollColor; }
  void SetScrollColor(TColor Value);
  Integer GetScrollWidth() const { return FScrollWidth; }
  void SetScrollWidth(Integer Value);
  TScrollStyle GetScrollBarsEx() const { return FScrollBarsEx; }
  void SetScrollBarsEx(TScrollStyle Value);
  bool GetFlat() const { return FFlat; }
  void SetFlat(bool Value);
  // Setters of published properties kept as plain fields: they store, copy
  // settings objects, hand the values on and repaint.
  void SetHighlightColor(TColor Value);
  void SetHighlightTextColor(TColor Value);
  void SetHTMLKeepLineBreak(bool Value);
  void SetXYOffset(TPoint Value);
  void SetXYRTFOffset(TPoint Value);
  void UpdateXYOffset(Integer X, Integer Y) { XYOffset = TPoint(X, Y); }
  void SetHovering(bool Value) { Hovering = Value; }
  void SetShowModified(TShowModified* Value);
  void SetBalloonSettings(TBalloonSettings* Value);
  void SetProgressAppearance(TGridProgressAppearance* Value);
  void SetHoverButtons(THoverButtons* Value);
  void SetBackground(TBackGround* Value);
  virtual void DoAppendRow() { SetRowCountEx(GetRowCountEx() + 1); }
  bool UseVCLStyles() override { return FUseVCLStyles; }

  // =====================================================================
  // Automatic sizing (grid/model/ZevIrorAutoSize.cpp)
  // =====================================================================
  void SizeToWidth(Integer ACol, bool inconly);
  void SizeToHeight(Integer ARow, bool inconly, Integer Padding = 0);
  void AutoSizeCol(Integer ACol, Integer Padding = 0);
  void AutoGrowCol(Integer ACol, Integer Padding = 0);
  void AutoSizeColumns(bool DoFixedCols, Integer Padding = 0);
  void AutoGrowColumns(bool DoFixedCols, Integer Padding = 0);
  void AutoSizeRow(Integer ARow, Integer Padding = 0);
  void AutoSizeRows(bool DoFixedRows, Integer Padding = 0);
  void SizeToLines(Integer ARow, Integer Lines, Integer Padding = 0);
  void AutoSizeCells(bool DoFixedCells, Integer PaddingX, Integer PaddingY);
  void AutoFitColumns(bool DoFixedCells);
  void SizeToCols();
  void SizeToRows();
  void SizeToCells();
  bool GetAutoSizeP() const { return FAutoSize; }
  void SetAutoSizeP(bool AAutoSize);
  // The canvas font for measuring a cell (display and real column): the
  // cell's font and colours, zoomed.
  void MeasureFont(Integer ACol, Integer RCol, Integer ARow);
  std::unique_ptr<TFont> FMeasureFont;
  std::unique_ptr<TBrush> FMeasureBrush;

  // =====================================================================
  // Look presets (grid/model/ZevIrorLook.cpp)
  // =====================================================================
  TGridLook GetLook() const { return FLook; }
  void SetLook(TGridLook Value);
  static UnicodeString GetLookAsString(TGridLook Value);
  static UnicodeString GetLookAsFriendlyString(TGridLook Value);

  // =====================================================================
  // Painting: the look decision, the cell painter, text, graphics, the
  // surface and the glyphs (grid/view/ZevIrorAppearance.cpp,
  // ZevIrorPaint*.cpp, ZevIrorSurface.cpp)
  // =====================================================================
  void GetVisualProperties(Integer ACol, Integer ARow, TGridDrawState& AState, bool Print, bool Select, bool Remap,
                           TBrush* ABrush, TColor& AColorTo, TColor& AMirrorColor, TColor& AMirrorColorTo,
                           TFont* AFont, TAlignment& HA, TVAlignment& VA, bool& WW,
                           TCellGradientDirection& GD) override;
  void GetFontProperties(Integer ACol, Integer RCol, Integer ARow, TGridDrawState& AState, TFont* AFont,
                         TBrush* ABrush, bool Remap);
  // The horizontal alignment painting uses for a cell (real column).
  TAlignment GetCellAlignment(Integer ACol, Integer ARow);
  void GetCellAlignment(Integer ACol, Integer ARow, TAlignment& HAlign, TVAlignment& VAlign);
  TCellGraphic* GetGraphicDetails(Integer ACol, Integer ARow, Integer& W, Integer& H, bool& DisplText,
                                  TCellHAlign& HA, TCellVAlign& VA);
  virtual UnicodeString GetFormattedCell(Integer ACol, Integer ARow);
  // A text of the cell with the number format its column gets
  // (OnGetFloatFormat); Own: the cell's own stored text (a covered cell's,
  // a hidden record's), whose number is read from the text, not from the
  // cell's block. Text is taken by value: most texts come back unchanged,
  // moved rather than copied, on every exported cell.
  UnicodeString FormattedText(Integer ACol, Integer ARow, UnicodeString Text, bool Own);
  void DrawGridCell(TCanvas* Canvas, Integer ACol, Integer ARow, TRect ARect, TGridDrawState AState) override;
  void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override;
  void RTFPaint(Integer ACol, Integer ARow, TCanvas* Canvas, const TRect& ARect);
  TPoint GetCellTextSize(Integer ACol, Integer ARow, bool VS, bool SB);
  TPoint GetCellTextSizeInt(Integer ACol, Integer RCol, Integer ARow, bool ColSize, bool VS, bool SB);
  void Paint() override;
  void PaintBackground();
  void DrawWallPaperFixed(const TRect& crect);
  void DrawWallPaperTile(const TRect& crect);
  void NCPaintProc();
  void WMNCPaint(TMessage& Message) override;
  void DrawSizingLine(Integer X);
  void DrawSizingLineR(Integer Y);
  virtual bool IsDSEdit();
  void DrawCheck(const TRect& R, bool State, bool Enabled, bool Grayed, ZevIror::TControlStyle ControlStyle,
                 bool bTriState, TCheckBoxState cbState);
  void DrawRadio(TCanvas* Canvas, const TRect& R, Integer Num, Integer Idx, bool dir, bool dis, TStrings* sl,
                 bool Selected, Integer ACol, Integer ARow, ZevIror::TControlStyle Style, double ResFactor,
                 bool Print);
  void DrawSortIndicator(TCanvas* Canvas, Integer Col, Integer x, Integer y);
  // The custom borders of a cell (OnGetCellBorder, OnGetCellBorderProp) in R,
  // the cell rectangle grown by 1.
  void DrawBorders(TCanvas* Canvas, Integer ACol, Integer ARow, TRect R);
  bool HasCustomCellBorder() override;
  TColor GetSelectionColor() const { return FSelectionColor; }
  void SetSelectionColor(TColor Value);
  TColor GetSelectionColorTo() const { return FSelectionColorTo; }
  void SetSelectionColorTo(TColor Value);
  TColor GetSelectionMirrorColor() const { return FSelectionMirrorColor; }
  void SetSelectionMirrorColor(TColor Value);
  TColor GetSelectionMirrorColorTo() const { return FSelectionMirrorColorTo; }
  void SetSelectionMirrorColorTo(TColor Value);
  TColor GetSelectionTextColor() const { return FSelectionTextColor; }
  void SetSelectionTextColor(TColor Value);
  bool GetSelectionColorMixer() const { return FSelectionColorMixer; }
  void SetSelectionColorMixer(bool Value);
  Integer GetSelectionColorMixerFactor() const { return FSelectionColorMixerFactor; }
  void SetSelectionColorMixerFactor(Integer Value);
  bool GetShowSelection() const { return FShowSelection; }
  void SetShowSelection(bool Value);
  bool GetActiveCellShow() const { return FActiveCellShow; }
  void SetActiveCellShow(bool Value);
  TColor GetActiveCellColor() const { return FActiveCellColor; }
  void SetActiveCellColor(TColor Value);
  TColor GetActiveCellColorTo() const { return FActiveCellColorTo; }
  void SetActiveCellColorTo(TColor Value);
  void STDMETHODCALLTYPE SetColorTones(const TColorTones& ATones) override;  // grid/view/ZevIrorSurface.cpp
  const TColorTones& GetTones() const { return FTones; }

  // =====================================================================
  // Keyboard, typing, validation, focus, timer, cell walking
  // (grid/view/ZevIrorKeys.cpp, ZevIrorValidate.cpp, ZevIrorWalk.cpp)
  // =====================================================================
  void WMKeyDown(TWMKey& Msg) override;
  // Characters first (grid/view/ZevIrorKeys.cpp): the character the loop
  // made of the key just handled on the grid, and before a key (its data and
  // virtual-key code; none for a press) acts, the characters of keys taken
  // earlier, still queued for the grid's windows.
  void TakeKeyChar(LPARAM KeyData, Word Key);
  void TakeEarlierChars(LPARAM KeyData, Word Key);
  // The grid or an editor acts on input (a key, a press) until the guard
  // goes: the outermost takes the earlier characters; keys the handling
  // sends itself (to leave a picker's field, say) take none.
  void BeginInput(LPARAM KeyData, Word Key) {
    if (FInputDepth++ == 0) TakeEarlierChars(KeyData, Key);
  }
  void EndInput() { --FInputDepth; }
  [[nodiscard]] auto ActingOnInput(LPARAM KeyData, Word Key) {
    BeginInput(KeyData, Key);
    return ScopeExit([this] { EndInput(); });
  }
  void KeyDown(Word& Key, TShiftState Shift) override;
  void WMChar(TWMChar& Msg) override;
  void KeyPress(wchar_t& Key) override;
  void AdvanceEdit(Integer ACol, Integer ARow, bool Advance, bool Show, bool Frwrd, bool Recurs, bool FromEdit);
  void AdvanceHTMLEdit(Integer ACol, Integer ARow, const UnicodeString& CtrlID);
  void WMKeyUp(TWMKey& Msg) override;
  virtual void EditKeyDown(Word& Key, TShiftState Shift);
  virtual void Edit_WMKeyDown(TWMKey& Msg);
  virtual void InitValidate(Integer ACol, Integer ARow);
  virtual bool ValidateCell(const UnicodeString& NewValue);
  virtual bool ValidateCellWide(const WideString& NewValue);
  // Every edit ends in validation. A cell that turned read-only while its
  // editor was open takes none of the edit: it gets back the text it had
  // when the edit began, no handler is asked, and the edit counts as
  // accepted so the editor closes (true).
  bool DropEditOfReadOnlyCell();
  // A press of the mouse away from the cell being edited (a header, another
  // cell, outside the cells) ends the edit first, through validation: false
  // when the value was refused (the cell keeps its text, the editor stays
  // open with the balloon and the press does nothing more).
  bool EndEditForPress(Integer ACol, Integer ARow);
  virtual void UpdateCell(Integer ACol, Integer ARow);
  virtual void CellsChanged(TRect& R);
  virtual void CellsLoaded();
  void Click() override;
  void WMSetFocus(TWMSetFocus& Msg) override;
  void WMKillFocus(TWMKillFocus& Msg) override;
  void DoEnter() override;
  void DoExit() override;
  void WMSetCursor(TWMSetCursor& Msg) override;
  void WMTimer(TWMTimer& Msg) override;
  void WMPaint(TWMPaint& Msg) override;
  void WMEraseBkgnd(TWMEraseBkgnd& Msg) override;
  void WMSize(TWMSize& Msg) override;
  void UpdateSearchPanel();
  void CMDialogChar(TWMChar& Msg) override;
  void CMHintShow(TMessage& Msg) override;
  void CMEnabledChanged(TMessage& Msg) override;
  void CMColorChanged(TMessage& Msg) override;
  void CMFontChanged(TMessage& Msg) override;
  void CMCursorChanged(TMessage& Msg) override;
  void InitVCLStyle(bool init);
  void ResetFixedCellHighlight();
  bool HoverFixedCell(Integer Col, Integer Row);
  virtual void HoverButtonClick(TObject* Sender);
  TFooterPanel* GetFooterPanel() const { return FFooterPanel; }
  TCanvas* GetFooterCanvas();
  Integer GetEditLimit() override;
  Integer FixedColsVis();
  Integer NumFixedRightVis();
  bool CanVisitCell(Integer ACol, Integer ARow);
  Integer FirstCellInRow(Integer ARow);
  Integer LastCellInRow(Integer ARow);
  Integer NextCol(Integer ACol);
  Integer NextRow(Integer ARow);
  Integer FirstVisCol();
  Integer LastVisCol();
  Integer FirstVisRow();
  Integer LastVisRow();
  TPoint NextVisitableCell(Integer ACol, Integer ARow);
  bool IsOnLastRow();
  void AppendLastRow();
  // Down on the last row with AppendOnArrowDown appends a row for the key to
  // move into (from the grid and from every editor whose Down leaves the
  // row, once the edit's value is accepted).
  void AppendOnArrowDown(Word Key);
  virtual void TabToNextRowAtEnd();
  bool TabEdit(bool Backward);
  virtual bool CanTabToNextRow();
  // OnKeyDown for the key being handled, at most once per key-down however
  // many steps of the key handling report it.
  void FireKeyDown(Word& Key, TShiftState Shift);
  // The invalid-entry balloon beside the editor of a refused value: the
  // edit control's own balloon tip, or, where the system shows none, a
  // balloon tooltip of the grid's with the same title, text and icon.
  void ShowInvalidEntryBalloon(HWND Editor);
  void HideInvalidEntryBalloon();
  bool InvalidEntryBalloonShown() const { return FInvalidTipShown; }
  // The grid's balloon tooltip, nullptr while the edit control's own tip
  // serves (or before the first refusal).
  HWND InvalidEntryBalloonHandle() const { return FInvalidTipOnEditor ? nullptr : FEditBalloon; }

  // =====================================================================
  // The editing framework (editors/ZevIrorEditing.cpp)
  // =====================================================================
  bool CanEditShow() override;
  TInplaceEdit* CreateEditor() override;
  bool IsEditable(Integer ACol, Integer ARow);
  bool IsEditableInt(Integer ACol, Integer ARow);
  bool IsFixed(Integer ACol, Integer ARow) override;
  bool IsPassword(Integer ACol, Integer ARow);
  bool ShouldHandleTab();
  virtual bool CanShowFixedDropDown(Integer ACol);
  virtual void DoGetEditorProp(Integer ACol, Integer ARow, TEditLink* AEditLink);
  // The look an editor takes from its cell (unselected, on screen): the
  // colour and font go into the grid's canvas; the alignment is returned.
  TAlignment CellLookToCanvas(Integer ACol, Integer ARow);
  TWinControl* GetCellEditorControl();
  TGridSpin* EditSpin();
  TGridDatePicker* EditDate();
  TGridDateTimePicker* EditDateTime();
  TGridDatePicker* GetDateTimePicker() { return EditDate(); }
  TGridZevIrorDropDown* EditZevIrorPicker();
  TGridTrackbarDropDown* EditTrackBar();
  TGridMemoDropDown* EditMemo();
  TGridCalculatorDropDown* EditCalculator();
  TGridTimepickerDropDown* EditTimePicker();
  TGridDetailPickerDropDown* EditDetailPicker();
  TGridGridDropDown* EditGridPicker();
  TGridColorDropDown* EditColorPicker();
  TGridImageDropDown* EditImagePicker();
  TGridControlDropDown* EditControlPicker();
  // Registers the drop-down editor kinds (dropdowns/ZevIrorDropDowns.cpp).
  void CreateDropDownEditors();
  void ShowInplaceEdit();
  virtual void HideInplaceEdit();
  void HideEditControl(Integer ACol, Integer ARow);
  void ShowEditControl(Integer ACol, Integer ARow);
  // An editor's value into its cell (real column ACol): the write-back of
  // every editor. A cell that turned read-only while the editor was open
  // takes nothing.
  virtual void UpdateEditingCell(Integer ACol, Integer ARow, const UnicodeString& Value);
  void HideCellEdit();
  void ShowCellEdit();
  virtual void RestoreCache();
  void DoneEditing(Integer ACol, Integer ARow);
  void DoneInplaceEdit(Word& Key, TShiftState Shift);
  bool SelectCell(Integer ACol, Integer ARow) override;
  virtual void DoCellChanging(Integer ACol, Integer ARow, bool& CanChange);
  void UpdateActiveCells(Integer co, Integer ro, Integer cn, Integer rn);
  void ClearComboString();
  void AddComboString(const UnicodeString& s);
  void AddComboStringObject(const UnicodeString& s, TObject* AObject);
  bool RemoveComboString(const UnicodeString& s);
  bool SetComboSelectionString(const UnicodeString& s);
  void SetComboSelection(Integer idx);
  Integer GetComboCount();
  void SetComboIndex(Integer ACol, Integer ARow, Integer Value);
  Integer GetComboIndex(Integer ACol, Integer ARow);
  void RegisterSelListener(ITZorOdudazEvivSelect* AListener);
  void UnRegisterSelListener(ITZorOdudazEvivSelect* AListener);
  virtual void UpdateOnSelection(TGridRect& GR);
  virtual void DoCheckBoxClick(Integer ACol, Integer ARow, bool AState);
  virtual void DoClickCell(Integer ARow, Integer ACol);
  virtual void DoClickSort(Integer ACol);
  virtual void DoClipboardPasteDone(const TGridRect& CellRect);
  virtual void DoGetPrintPageNum(Integer PageNum, Integer PageNumCol, UnicodeString& Value);
  virtual void DoCellScroll(Integer ACol, Integer ARow, Integer ScrollPosition, Integer ScrollMin,
                            Integer ScrollMax);
  virtual void DoStartBlockFocus();
  virtual void DoEndBlockFocus();
  virtual bool CanShowSelection();
  virtual void DoF2Edit();
  // The kinds the text inplace editor serves.
  static bool IsTextEditorKind(TEditorType Kind);
  // The value the open editor holds now (the text editor's text or the
  // editor control's value); the current cell's text when none is open.
  UnicodeString OpenEditorValue();
  // Ends the open edit through validation and hides its editor; a refused
  // value keeps the editor open with it (false).
  bool EndOpenEdit();
 protected:
  // The program's calls and the open edit (editors/ZevIrorEditing.cpp). The
  // edit belongs to its record and column, and three doors in the storage
  // keep it so, whatever public call goes through them:
  // - moves: the storage steps that move rows or columns hold the edit
  //   while they run (FollowEdit; the calls that read cells to order or
  //   match hold it around their reading too): the editor is neither ended
  //   nor filled again, the edited cell holds the text it held before the
  //   edit, so that the call orders and matches by it (the typed text goes
  //   back when the call is over), and when the outermost hold is over the
  //   current cell and the editor's window stand on the record's cell
  //   wherever it is now;
  // - leaving: the storage steps that take rows or columns out of the view
  //   end the edit first when its record or column is among them
  //   (RowsLeaveView, ColsLeaveView; EndEditByProgram for a load or Clear):
  //   a value the user changed goes through validation (a refused one
  //   leaves the cell as it was), an editor the user did not touch writes
  //   nothing; the keyboard stays with the grid;
  // - writes: every write of the edited cell's text reaches
  //   EditCellWritten (a held call's, FollowEnds): the program's value is
  //   the text before, an untouched editor shows it, a typed one keeps the
  //   user's text.
  // With no editor open the current cell (a one-cell selection) follows its
  // record and column the same way, unless the call puts it somewhere on
  // purpose (CurrentPlacedByCall).
  [[nodiscard]] auto FollowEdit() {
    const bool hold = EditMode && FEdit.IsOpen();
    if (FEditFollow == 0) NoteStorageMoves();
    if (FEditFollow++ == 0) FollowBegins(hold);
    if (hold) ++FEditorHeld;
    return ScopeExit([this, hold] {
      if (hold) --FEditorHeld;
      if (--FEditFollow == 0) FollowEnds();
    });
  }
  void EndEditByProgram();
  // An output of the cells (a save, an export, the program's copy, a print)
  // writes the value each cell held before the open edit, as the
  // rearranging calls read it: the typed text is set aside in the storage
  // while the output runs and goes back when it is over. The typed text
  // becomes the cell's value when the edit ends; a program that means to
  // save it ends the edit first (EndOpenEdit).
  [[nodiscard]] auto OutputBeforeEdit() {
    return ScopeExit([this, aside = SetTypedAside()]() mutable { PutTypedBack(aside); });
  }
  std::optional<UnicodeString> SetTypedAside();
  void PutTypedBack(std::optional<UnicodeString>& Aside);
  // The outermost held call begins: the current cell's record and column
  // are noted, and the typed text of an open edit is set aside.
  void FollowBegins(bool EditOpen);
  // The outermost held call is over: the edit stands on its record's cell
  // with its typed text, or the current cell on its record's.
  void FollowEnds();
  void EditFollowsRecord();
  // The held call puts the current cell where it belongs (grouping's last
  // step): it does not follow its record.
  void CurrentPlacedByCall() { FFollowCurrent.Key = 0; }
  // The display row that holds the row identity Key, looked for from row
  // Near outwards; -1 when none is shown.
  Integer RowOfKey(uint64_t Key, Integer Near);
  // The open editor's window on the current cell.
  void PlaceOpenEditor();
  // A held call put the current cell (and the selection, which stood from
  // it to Anchor) elsewhere: what they left and where they stand is painted.
  void CurrentMovedFrom(TGridCoord From, TGridCoord Anchor);
  // The current cell, the validation's cell and the edit stand on the
  // edited record's cell; false when it is out of the view.
  bool PutEditOnRecord();
  // The one door of rows and columns leaving the view, one per axis: the
  // storage steps that take them out (removals, the hidden-row store, a
  // smaller count, the fixed lines growing over them) call it before they
  // change anything. Leaves answers for the edited record's display row
  // (its real column): an edit whose record or column leaves ends first,
  // in them, through validation where the user typed.
  void RowsLeaveView(const std::function<bool(Integer Row)>& Leaves);
  void ColsLeaveView(const std::function<bool(Integer RealCol)>& Leaves);
  // The open edit's record was found out of the view without a call that
  // ended the edit first: counted, and a failing check in debug builds.
  void EditRecordLost();
  // What the checks count (the grid model reads them after every step):
  // edits whose record went without the edit ending first, and storage
  // moves (rows or columns) made while an edit was open outside FollowEdit.
  uint64_t EditsLostCount() const { return FEditsLost; }
  uint64_t UnfollowedStorageMoves();
  // The storage moved while an edit stands open outside FollowEdit: counted.
  void NoteStorageMoves();
  // The display row of the edited record, -1 when it is out of the view;
  // looked for from where it stood, so a call that left it there costs one
  // look.
  Integer EditRecordRow();
  // The program wrote Value into cell (real column ACol, display row ARow).
  void ProgramWroteCell(Integer ACol, Integer ARow, const UnicodeString& Value, bool TypedBefore);
  // The one door of cell writes: every write of the open edit's cell's text
  // ends here (the storage reports it), whoever makes it. A write that is
  // not the edit's own (EditWritesOwnCell, validation, hiding) nor one a
  // held call makes (FollowEnds sees those) is the program's.
  void EditCellWritten(Integer ACol, Integer ARow) override;
  // The storage cell the door watches follows the edit's cell.
  void WatchEditCell();
  // The edit writes its own cell (the typed text, what Esc gives back, an
  // accepted value): no program write.
  [[nodiscard]] auto EditWritesOwnCell() {
    ++FEditOwnWrites;
    return ScopeExit([this] { --FEditOwnWrites; });
  }
 public:
  // Whether the open editor holds what the user typed (a value other than
  // the one it was given).
  bool OpenEditorTouched();
  TGridEdit& Edit() { return FEdit; }
  void SubclassProc(TMessage& Message);  // grid/view/ZevIrorWndProc.cpp

  // =====================================================================
  // Mouse, hover, moving, release, drags, window procedure, scrolling glue,
  // balloons, auxiliary windows, wheel, fixed-cell editing
  // (grid/view/ZevIrorMouse.cpp, ZevIrorHover.cpp, ZevIrorDrag.cpp,
  // ZevIrorWndProc.cpp, ZevIrorBalloon.cpp, AuxWindows.cpp,
  // ZevIrorWheel.cpp, ZevIrorFixedEdit.cpp)
  // =====================================================================
  void WMLButtonDown(TWMMouse& Message) override;
  void WMLButtonDblClk(TWMMouse& Message) override;
  void WMRButtonDown(TWMMouse& Message) override;
  void WMRButtonUp(TWMMouse& Message) override;
  void WMLButtonUp(TWMMouse& Message) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void HandleRadioClick(Integer ACol, Integer ARow, Integer Xpos, Integer Ypos);
  virtual void UpdateSelectionRect(TGridRect& GR);
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void CMStyleChanged(TMessage& Message) override;
  void ShowHintProc(UnicodeString& HintStr, bool& CanShow, THintInfo& HintInfo);
  virtual void DoHoverButtonsShow(Integer X, Integer Y, bool& Allow);
  void ColumnMoved(Integer FromIndex, Integer ToIndex) override;
  void RowMoved(Integer FromIndex, Integer ToIndex) override;
  void ShowFilterDropDown(Integer ACol);
  void ShowFilterDropDownInt(Integer ACol, Integer ARow);
  bool IsLeftPressed();
  void WndProc(TMessage& Message) override;
  TRect GetClientRect() override;
  void DestroyWnd() override;
  void ForceMouseOnCell(Integer Col, Integer Row);
  void Select();
  void TopLeftChanged() override;
  void CellControlsUpdate(bool rebuildlist);
  void KeyUp(Word& Key, TShiftState Shift) override;
  TForm* SelectionToForm(const TGridRect& ARect);
  void InitOrigColSizes();
  void DoHeaderButtonClick(TObject* Sender, Integer ButtonIndex);
  void DoFooterButtonClick(TObject* Sender, Integer ButtonIndex);
  void DoMemoChanged(TObject* Sender);
  void UnitChanged(TObject* Sender, const UnicodeString& NewUnit);
  virtual UnicodeString EllipsClick(const UnicodeString& s);
  virtual TStrings* CellNameList();
  virtual Integer GetVersionNr();
  virtual UnicodeString GetVersionString();
  virtual UnicodeString ExportCell(Integer ACol, Integer ARow);
  virtual void ExportNotification(TGridExportState AState, Integer ARow);
  virtual void ImportNotification(TGridImportState AState, Integer ARow);
  virtual void SelectionChanged(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom);
  virtual void EditProgress(const UnicodeString& Value, const TPoint& pt, Integer SelPos);
  virtual void DoInsertRow(Integer ARow);
  virtual void DoDeleteRow(Integer ARow);
  virtual void DoFixedCellEdit(Integer ACol, Integer ARow, TGridFixedCellEditor& AEditor, TStrings* Values);
  void BalloonInit();
  void BalloonDone();
  void CreateToolTip();
  void AddToolTip(Integer IconType, const UnicodeString& Text, const UnicodeString& Title);
  void DestroyToolTip();
  // The balloon's text of a cell (real column): its plain text, tabs as
  // spaces, from the first character that is no line break, at most 2,048
  // characters.
  UnicodeString BalloonCellText(Integer RCol, Integer ARow);
  void WMNotify(TWMNotify& Message) override;
  // The invalid-entry balloon on an edit control (Icon: 0 none, 1 info, 2
  // warning, 3 error): the edit's own balloon tip where the system shows one,
  // else a balloon tooltip of the grid pointing at the edit for a few
  // seconds. HideEditBalloon takes either away.
  void ShowEditBalloon(HWND Edit, const UnicodeString& Title, const UnicodeString& Text, Integer Icon);
  void ShowEditBalloon(TWinControl* Edit, const UnicodeString& Title, const UnicodeString& Text, Integer Icon) {
    if (Edit && Edit->HandleAllocated()) ShowEditBalloon(Edit->GetHandle(), Title, Text, Icon);
  }
  void HideEditBalloon();
  HWND FEditBalloon = nullptr;  // the stand-in tooltip
  HWND FBalloonEdit = nullptr;  // the edit showing its own balloon
  void ShowFocusHelper(const TRect& R);
  void MoveFocusHelper();
  void HideFocusHelper();
  virtual void Zoom(Integer x);
  virtual void DoIntelliZoom();
  virtual void DirectWheelChange(Integer Delta, bool& Handled);
  void DrawIntelliFocusPoint();
  void EraseIntelliFocusPoint();
  bool DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) override;
  Integer GetZoomFactor() const { return FZoomFactor; }
  // The wheel and wheel panning inside the window procedure: answers whether
  // the message is handled; OldSel is the selection when it arrived.
  bool WheelPanProc(TMessage& Message, const TGridRect& OldSel);
  bool WheelNotch(TMessage& Message, const TGridRect& OldSel);
  void WheelPanStep(const TGridRect& OldSel);
  bool DefaultWheelStep(bool Down, TShiftState Shift, const TPoint& MousePos);
  HCURSOR FICursor = nullptr, prevcurs = nullptr;
  Integer FPanCursor = 8000;  // number of the panning cursor shown last
  // Whether the filter drop-down list or check list is showing (the filter
  // drop-down's topic defines it).
  bool FilterListVisible();
  void StartFixedEdit(Integer x, Integer y, bool FilterEdit);
  void ShowFixedInplaceEdit(Integer Col, Integer Row);
  void HideFixedInplaceEdit();
  void ControlEnter(const UnicodeString& S, const UnicodeString& CT, const UnicodeString& CID,
                    const UnicodeString& CV, const TRect& CR, Integer X, Integer RX, Integer Y);
  void ControlExit(TObject* Sender);
  void ControlComboSelect(TObject* Sender);
  // The release's share of the gestures: a touch scroll's end (a flick or a
  // tap), the drop of a column or row moved by its header, and the sorting
  // of a header click (Keys: the release's MK_* flags).
  void EndTouchScroll(Integer X, Integer Y);
  void EndMouseMove(Integer X, Integer Y);
  void SetGridStateEx(TGridState Value) { FGridState = Value; }
  void HeaderClickSort(Integer x, Integer y, Integer X, Integer Y, Integer Keys, bool WasMove);
  // Keeps a synchronised grid and the footer in step after a column moved.
  void ColumnMovedDone(Integer FromIndex, Integer ToIndex);
  // The source of an OLE drag started from this grid.
  TZOGDropSource* NewGridDropSource();
  // Runs an OLE drag of the selection (noted in FDropSelection) through
  // Source: its DragText, RTF as its rich text and, with AllowFmtClipboard,
  // its cells in the cell format. Answers the drag's result; Effect is the
  // drop effect.
  HRESULT StartSelectionDrag(TZOGDropSource* Source, const UnicodeString& RTF, DWORD Allowed, DWORD& Effect);
  // After a drag from this grid ended in a move: the dragged block
  // (FDropSelection) goes, its rows with row removal in row selection, else
  // its cells are emptied, wherever rows the drop inserted into this grid
  // pushed them, and never the cells the drop itself filled. The undo
  // history records it, as the second half of the drop's step when the drop
  // went into this grid: one undo puts the move back.
  void ClearMovedSource();
  // Runs Change and records in the undo history, as one step (or within the
  // sequence open), what it did to the cells (real column, display row):
  // their own texts, formats and graphics.
  void RecordCellChanges(std::vector<TPoint> Cells, const std::function<void()>& Change);
  // Press, release and drag state of the mouse handling (one gesture).
  bool FDoOnClick = false, FMouseDownMove = false, FMouseKeepDown = false;
  bool FSpinUpClick = false, FSpinDnClick = false, FAnchorClick = false;
  bool FSelectionClick = false, FDeselectState = false, FMouseResize = false, FDblClk = false;
  Integer FSizingFixedCol = -1, FSizingFixedRow = -1, FSizeFixedX = 0, FSizeFixedY = 0;
  TRect FPushedFixedCell;
  bool FFixedCellPushed = false, FIsSizing = false;
  Integer FFltrPopPressCol = -1;
  Integer Clickposx = 0, Clickposy = 0, Clickposdx = 0, Clickposdy = 0;
  Integer FTopDown = 0, FLeftRight = 0;
  DWORD FTimeStart = 0;
  UnicodeString FCtrlDownId;
  TPoint FToolBarPopupCell{-1, -1};
  Integer FFixedEditCol = -1, FFixedEditRow = -1;  // the fixed cell under edit

  // =====================================================================
  // Style presets, design-time panel (grid/view/ZevIrorStyle.cpp,
  // grid/view/ZevIrorDesigner.cpp)
  // =====================================================================
  void STDMETHODCALLTYPE SetComponentStyle(TWYNStyle AStyle) override;
  void STDMETHODCALLTYPE SetComponentStyleAndAppColor(TWYNStyle AStyle, TColor AppColor) override;
  virtual void SetStyle(TWYNStyle AStyle);
  virtual void SetStyleAndAppColor(TWYNStyle AStyle, TColor AppColor);
  void SetEditorsStyle(TWYNStyle AStyle);
  void ThemeAdapt();
  void SetTheme(ZevIror::TXPColorScheme Scheme);
  TWYNStyle GetComponentStyle() const { return FStyle; }
  bool GetAutoThemeAdapt() const { return FAutoThemeAdapt; }
  void SetAutoThemeAdapt(bool Value);
  Integer MouseOverDesignChoice(Integer X, Integer Y);
  void CMDesignHitTest(TWMMouse& Message) override;
  virtual void PaintDesigner();
  virtual void HandleDesignChoice(Integer X, Integer Y);
  virtual void HandleDesignEditing(bool Enabled);
  bool GetShowDesignHelper() const { return FShowDesignHelper; }
  void SetShowDesignHelper(bool Value);

  // =====================================================================
  // Settings objects' hand-over to the grid, floating footer and search
  // panels (grid/model/GridSettings.cpp, grid/view/GridPanels.cpp)
  // =====================================================================
  // Makes the footer panel; descendants may make their own.
  virtual TFooterPanel* CreateFooter();
  // A new drop target for the grid's window (the drag-and-drop unit's
  // TGridDropTarget); the caller registers it.
  IDropTarget* NewGridDropTarget();

  // =====================================================================
  // Exchange: text file and stream, binary cells, CSV, fixed width, HTML,
  // XML, JSON, automation (grid/io/ZevIrorFile.cpp, ZevIrorCSV.cpp,
  // ZevIrorHTML.cpp, ZevIrorXML.cpp, ZevIrorAutomation.cpp)
  // =====================================================================
  virtual UnicodeString SaveCell(Integer ACol, Integer ARow);
  // SaveCell of a record wherever it is: Hidden is the item of a hidden
  // record and ARow its real row (the row the hooks are told, as for every
  // reader of a hidden row); without it ARow is a display row.
  UnicodeString SaveRecordCell(Integer ACol, Integer ARow, const TGridItem* Hidden);
  virtual void LoadCell(Integer ACol, Integer ARow, const UnicodeString& Value);
  virtual UnicodeString CalcCell(Integer ACol, Integer ARow);
  double CellToReal(Integer ACol, Integer ARow);
  void SaveToFile(const UnicodeString& FileName, bool Unicode = false);
  void LoadFromFile(const UnicodeString& FileName);
  void SaveToStream(TStream* Stream);
  void LoadFromStream(TStream* Stream);
  void SaveRectToBinStream(const TRect& Rect, TStream* Stream, bool SaveHidden);
  void LoadAtPointFromBinStream(const TPoint& Point, TStream* Stream);
  void SaveToBinStream(TStream* Stream);
  void LoadFromBinStream(TStream* Stream);
  void SaveToBinFile(const UnicodeString& FileName);
  void LoadFromBinFile(const UnicodeString& FileName);
  // Writes the rows shown (hidden rows left out), ANSI unless Unicode (then Encoding, UTF-8 with its
  // byte-order mark). A cell's line breaks are kept in quotes (with Multilinecells as line breaks,
  // else as character 11) and read back as CR LF.
  void SaveToCSV(const UnicodeString& FileName, bool Unicode = false);
  void AppendToCSV(const UnicodeString& FileName, bool Unicode = false);
  void OutputToCSV(const UnicodeString& FileName, bool appendmode, bool unicode);
  // Reads a file into the cells from the top left, without clearing first (a cell it gives no field
  // keeps its text; a one-line file leaves FixedRows 0). Without AEncoding a byte-order mark decides,
  // else ANSI; AEncoding wins over a mark.
  void LoadFromCSV(const UnicodeString& FileName, Integer MaxRows = 0);
  void LoadFromCSV(const UnicodeString& FileName, TEncoding* AEncoding, Integer MaxRows = 0);
  void InsertFromCSV(const UnicodeString& FileName, Integer MaxRows = 0);
  void LoadFromCSVStream(TStream* AStream, Integer MaxRows = 0);
  void InputFromCSV(const UnicodeString& FileName, bool insertmode, Integer MaxRows);
  void InputFromCSVStream(TStream* AStream, bool insertmode, Integer MaxRows);
  void SaveToASCII(const UnicodeString& FileName, bool Unicode = false);
  void AppendToASCII(const UnicodeString& FileName, bool Unicode = false);
  void SaveToASCIIInt(const UnicodeString& FileName, bool AppendFile, bool Unicode);
  // Fixed-width records, one a line (a cell gives its first line), from the save range's first cell.
  // SaveToFixed takes a field width per column, in characters (a text is cut to it or padded with
  // blanks), and appends the widths it lacks (the column's longest text + 1). LoadFromFixed takes the
  // 1-based character positions where the fields start plus one just past the last field (n positions,
  // n - 1 fields; sorted in place), sets ColCount to FixedCols + the fields, and leaves the grid with
  // the lines read as its rows, as LoadFromCSV does; MaxRows -1 reads every line, 0 and 1 read one.
  void SaveToFixed(const UnicodeString& FileName, TIntList* positions);
  void LoadFromFixed(const UnicodeString& FileName, TIntList* positions, Integer MaxRows = 0, bool DoTrim = true);
  UnicodeString SaveToHTMLString(const UnicodeString& dir);
  void SaveToHTML(const UnicodeString& FileName, bool Show = false, bool Unicode = false);
  void AppendToHTML(const UnicodeString& FileName, bool Show = false, bool Unicode = false);
  void OutputToHTML(const UnicodeString& FileName, bool appendmode, bool Show, bool Unicode);
  void SaveToXML(const UnicodeString& FileName, const UnicodeString& ListDescr, const UnicodeString& RecordDescr,
                 TStrings* FieldDescr, bool ExportEmptyCells);
  void LoadFromXML(const UnicodeString& FileName, bool LevelToRow = false, bool LoadFieldDescr = false);
  void SaveToJSON(const UnicodeString& FileName, const UnicodeString& RecordDescr, TStrings* FieldDescr);
  TStringList* GetXLSSheets(const UnicodeString& FileName);
  void LoadFromXLS(const UnicodeString& Filename);
  void LoadFromXLSSheet(const UnicodeString& Filename, const UnicodeString& SheetName);
  void LoadXLS(const UnicodeString& filename, const UnicodeString& sheetname);
  void SaveToXLS(const UnicodeString& Filename, bool CreateNewSheet = true);
  void SaveToXLSSheet(const UnicodeString& Filename, const UnicodeString& SheetName);
  void SaveXLS(const UnicodeString& filename, const UnicodeString& sheetname, bool CreateNewSheet);
  void SaveToDOC(const UnicodeString& Filename, bool CreateNewDocument = true);
  void AppendToDoc(const UnicodeString& Filename, const UnicodeString& Bookmark);
  void SaveToDOCInt(const UnicodeString& FileName, const UnicodeString& bookmark, bool CreateNewDocument,
                    bool Append);
  void LoadFromMDBTable(const UnicodeString& Filename, const UnicodeString& Table);
  void LoadFromMDBSQL(const UnicodeString& Filename, const UnicodeString& SQL);
  void ChangeScale(Integer M, Integer D) override;
  TZevIrorPopup* GetPopupToolBar() const { return FPopupToolBar; }
  void SetPopupToolBar(TZevIrorPopup* Value);
  // The cell stream reader; Transfer: a clipboard or drag block, whose
  // object and control references may hold (files never bring them).
  // Column, when given, maps the target's column to the column the cell is
  // stored in (-1: none); Accept, when given, says which of those cells the
  // block may change.
  void ReadBinCells(const TPoint& Point, TStream* Stream, bool Transfer,
                    const std::function<bool(Integer, Integer)>& Accept = nullptr,
                    const std::function<Integer(Integer)>& Column = nullptr);

  // =====================================================================
  // Clipboard and OLE drag-and-drop of cells (grid/io/ZevIrorClipboard.cpp,
  // grid/io/GridDragDrop.cpp)
  // =====================================================================
  void CopyToClipBoard();
  void CopySelectionToClipboard();
  void CopyToClipBoardAsHTML();
  void CutToClipboard();
  void CutSelectionToClipboard();
  UnicodeString GetSelectionAsText();
  // The text a drag of the selection carries: each dragged cell as a copy
  // gives it, the selected columns as shown (every shown column with
  // OleEntireRows) whatever SaveHiddenCells says, so that a drop, which
  // maps its fields onto the columns shown, puts every text under the
  // column it was seen under.
  UnicodeString DragText();
  void CopyFunc(const TGridRect& gd, bool DoDisjunct);
  UnicodeString CopyFuncStr(const TGridRect& gd, bool DoDisjunct);
  void CopyRTFFunc(Integer ACol, Integer ARow);
  void CopyBinFunc(const TGridRect& gd);
  // Paste the clipboard (the cell format, rich text or text) into a grid
  // that is editing (goEditing), or allows a paste without
  // (AllowClipboardAlways, RangeSelectAndEdit); otherwise nothing is written.
  // PasteSelectionFromClipboard, the Ctrl+V paste, pastes at the current
  // cell (the selection's top left). PasteFromClipboard pastes at the top
  // left of the save range: cell (0, 0) while SaveFixedCells is on (the
  // default), where a line or field that falls on a fixed row or column is
  // not written (unless AllowClipboardAlways, which writes them); the first
  // normal cell with SaveFixedCells off.
  void PasteFromClipboard();
  void PasteSelectionFromClipboard();
  Integer PasteFunc(Integer ACol, Integer ARow, Integer& Cols, Integer& Rows);
  Integer PasteText(Integer ACol, Integer ARow, const wchar_t* p, Integer& Cols, Integer& Rows);
  virtual void PasteInCell(Integer ACol, Integer ARow, const UnicodeString& Value);
  // A block of the cell format placed at the display cell At, the stream at
  // its start: its columns go to the columns shown, one after another, and
  // never to a hidden one; Accept (real column, row) may refuse cells. One
  // undo step gives back every cell it changed, own texts and merged blocks.
  void PlaceCellBlock(const TPoint& At, TStream* Stream, const std::function<bool(Integer, Integer)>& Accept);
  virtual void PasteStart();
  virtual void PasteDone();
  virtual void PasteNotify(TPoint orig, const TGridRect& gr, TClipOperation LastOp);
  virtual void CorrectSelection();
  virtual void CellSelect(Integer ACol, Integer ARow);
  virtual void SetCellSelectMode(bool Value);
  virtual bool DoAllowFmtPaste();
  TPoint PasteSize(const wchar_t* p);
  void SetSelectionAsText(const UnicodeString& Value);
  void OleColumnDragStart(Integer ACol, Integer AIndex, TCustomListBox* AList);

  // =====================================================================
  // Printing (grid/io/ZevIrorPrint.cpp)
  // =====================================================================
  Integer BuildPages(TCanvas* ACanvas, TPrintMethod PrintMethod, Integer MaxPages, bool SelRows);
  void Print();
  void PrintSelection();
  void PrintRect(const TGridRect& Gridrect);
  void PrintSelectedRows();
  void PrintSelectedCols();
  void PrintPreview(TCanvas* Canvas, const TRect& Displayrect);
  void PrintPreviewRect(TCanvas* Canvas, const TRect& Displayrect, const TGridRect& Gridrect);
  void PrintPreviewSelection(TCanvas* Canvas, const TRect& Displayrect);
  void PrintPreviewSelectedRows(TCanvas* Canvas, const TRect& Displayrect);
  void PrintPreviewSelectedCols(TCanvas* Canvas, const TRect& Displayrect);
  void PrintDraw(TCanvas* Canvas, const TRect& DrawRect);
  void PrintDrawRect(TCanvas* Canvas, const TRect& DrawRect, const TGridRect& Gridrect);
  void PrivatePrintRect(const TGridRect& Gridrect, bool SelRows);
  void PrivatePrintPreviewRect(TCanvas* Canvas, const TRect& Displayrect, const TGridRect& Gridrect,
                               bool SelRows);
  void CalcTextPos(TRect& ARect, TSize& sz, Integer AAngle, const UnicodeString& ATxt, TAlignment hal,
                   TVAlignment val);
  Integer XOffsetSize();
  Integer YOffsetSize();
  Integer MaxLinesInRow(Integer ARow);
  Integer MaxCharsInCol(Integer ACol);
  Integer MapFontHeight(Integer pointsize);
  Integer MapFontSize(Integer Height);
  void SetPreviewPage(Integer Value);

  // =====================================================================
  // Persistence (grid/io/ZevIrorPersist.cpp)
  // =====================================================================
  UnicodeString ColumnStatesToString();
  void StringToColumnStates(const UnicodeString& Value);
  void SaveColSizes();
  void LoadColSizes();
  virtual void SaveColPositions();
  virtual void LoadColPositions();
  void SaveVisualProps(const UnicodeString& FileName);
  void LoadVisualProps(const UnicodeString& FileName);
  void SavePrintSettings(const UnicodeString& Key, const UnicodeString& Section);
  void LoadPrintSettings(const UnicodeString& Key, const UnicodeString& Section);

  // =====================================================================
  // Published and public properties without side effects beyond storing
  // =====================================================================
  bool AutoFilterUpdate = true;
  bool EnableHTML = true;
  bool EnableWheel = true;
  bool EnhRowColMove = true;
  bool FilterDropDownMultiCol = true;
  bool FilterNormalCellsOnly = true;
  bool HTMLKeepLineBreak = true;
  bool IntelliZoom = true;
  bool UseInternalHintClass = true;
  bool HintShowCells = false;
  bool HintShowLargeText = false;
  THintPosition HintShowLargeTextPos = hpCell;
  bool HintShowSizing = false;
  bool HTMLHint = false;
  bool OemConvert = false;
  bool AnchorHint = false;
  bool AutoHideSelection = false;
  bool AutoNumAlign = false;
  bool EditWithTags = false;
  bool EnableBlink = false;
  bool EnhTextSize = false;
  bool ExcelStyleDecimalSeparator = false;
  bool FilterDropDownCheck = false;
  UnicodeString FilterDropDownCheckUnCheckAll;
  TFilterDropDownColumns FilterDropDownColumns = fdNormal;
  UnicodeString FilterDropDownClear = L"(All)";
  bool FixedAsButtons = false;
  TPopupMenu* FixedDropDownMenu = nullptr;
  UnicodeString FloatFormat = L"%.2f";
  TCustomImageList* GridImages = nullptr;
  bool HideFocusRect = false;
  bool Hovering = false;
  THoverFixedCells HoverFixedCells = hfNone;
  TIntelliPan IntelliPan = ipVertical;
  UnicodeString InvalidEntryTitle;
  TInvalidEntryIcon InvalidEntryIcon = ieWarning;
  UnicodeString InvalidEntryText;
  bool Lookup = false;
  bool LookupCaseSensitive = false;
  bool LookupHistory = false;
  Integer MaxEditLength = 0;
  Integer MaxComboLength = 0;
  bool Multilinecells = false;
  TPictureContainer* PictureContainer = nullptr;
  TPopupToolBarMode PopupToolBarMode = tbActiveCell;
  bool SelectionRectangle = false;
  TColor SelectionRectangleColor = clBlack;
  bool SelectionResizer = false;
  bool SelectionRTFKeep = false;
  bool SizeWithForm = false;
  bool URLUnderlineOnHover = false;
  bool URLEdit = false;
  UnicodeString ValidChars;
  UnicodeString EditMask;
  TVAlignment VAlignment = vtaTop;
  TEditorType DefaultEditor = edNormal;
  TColor DisabledFontColor = 0xC0C0C0;
  TColor HintColor = clInfoBk;
  TColor HighlightColor = clHighlight;
  TColor HighlightTextColor = clHighlightText;
  bool AlwaysValidate = false;
  bool NarrowDownFromStart = false;
  bool FilterIncremental = false;
  bool SizeGrowOnly = false;
  Integer MinColWidth = 0, MaxColWidth = 0, MinRowHeight = 0, MaxRowHeight = 0;
  TPoint XYOffset{2, 2};
  TPoint XYRTFOffset{0, 0};
  bool XYOffsetTopLeftOnly = false;
  Integer AutoNumberStart = 0;
  Integer AutoNumberOffset = 0;
  TSortDirection AutoNumberDirection = sdAscending;
  bool OwnsObjects = false;
  UnicodeString PasswordChar = L"*";
  UnicodeString CheckTrue = L"Y";
  UnicodeString CheckFalse = L"N";
  UnicodeString XMLEncoding = L"ISO-8859-1";
  bool QuoteEmptyCells = true;
  bool QuoteQuoteCells = true;
  bool CSVMultilineCellImport = true;
  bool ShowNullDates = true;
  bool SaveFixedCells = true;
  bool SaveVirtCells = true;
  bool SaveMergedCells = true;
  bool SaveWithHTML = true;
  bool SaveWithRTF = false;
  bool FitCellsInGrid = true;
  bool LoadFirstRow = true;
  bool UseDisabledFont = true;
  bool AlwaysQuotes = false;
  bool SaveFixedRows = false;
  bool SaveFixedCols = false;
  bool SaveHiddenCells = false;
  bool JavaCSV = false;
  bool ClearTextOnly = false;
  bool ExcelClipboardFormat = false;
  bool NoDefaultDraw = false;
  bool SaveFormula = false;
  bool InWorkbook = false;
  wchar_t Delimiter = 0;
  TEncoding* Encoding = nullptr;  // UTF-8; set by the constructor
  bool FastPrint = false;
  bool PrinterDriverFix = false;

  // =====================================================================
  // Events (each fired where what it reports happens)
  // =====================================================================
  TAutoAdvanceEvent OnAutoAdvance;
  TNotifyEvent OnBeforeFilter;
  TCustomCellDrawEvent OnCustomCellBkgDraw;
  TCustomCellDrawEvent OnCustomCellDraw;
  TCustomCellSizeEvent OnCustomCellSize;
  TCustomFilterEvent OnCustomFilter;
  TGridColorEvent OnGetCellColor;
  TCellCursorEvent OnGetCellCursor;
  TGridGradientEvent OnGetCellGradient;
  TGridColorEvent OnGetCellPrintColor;
  TGridBorderEvent OnGetCellPrintBorder;
  TGridBorderEvent OnGetCellBorder;
  TGridBorderPropEvent OnGetCellBorderProp;
  TGridAlignEvent OnGetAlignment;
  TWordWrapEvent OnGetWordWrap;
  TGetColumnFilterEvent OnGetColumnFilter;
  TNotifyEvent OnFilterDone;
  TFilterSelectEvent OnFilterSelect;
  TFilterCheckEvent OnFilterCheck;
  TFilterCheckClickEvent OnFilterCheckClick;
  TFilterCheckClickEvent OnFilterCheckMouseDown;
  TFilterShowEvent OnFilterShow;
  TFilterCloseEvent OnFilterClose;
  TGridFormatEvent OnGetFormat;
  TGetCheckEvent OnGetCheckTrue;
  TGetCheckEvent OnGetCheckFalse;
  TGridHintEvent OnGridHint;
  TGridWideHintEvent OnGridWideHint;
  TGroupCalcEvent OnColumnCalc;
  TGroupCalcEvent OnGroupCalc;
  TOfficeHintEvent OnOfficeHint;
  TRowChangedEvent OnRowUpdate;
  TRowChangingEvent OnRowChanging;
  TColChangingEvent OnColChanging;
  TCellChangingEvent OnCellChanging;
  TRowChangedEvent OnRowChanged;
  TGridBalloonEvent OnCellBalloon;
  TCustomStrToDateEvent OnCustomStrToDate;
  TGridPrintPageEvent OnPrintPage;
  TGridPrintPageNumEvent OnPrintGetPageNum;
  TGridPrintPageDoneEvent OnPrintPageDone;
  TNotifyEvent OnPrintDone;
  TGridPrintStartEvent OnPrintStart;
  TGridPrintCancelEvent OnPrintCancel;
  TDoFitToPageEvent OnFitToPage;
  TGridPrintNewPageEvent OnPrintNewPage;
  TGridPrintColumnWidthEvent OnPrintSetColumnWidth;
  TGridPrintRowHeightEvent OnPrintSetRowHeight;
  TCanAddColEvent OnCanAddCol;
  TCanAddRowEvent OnCanAddRow;
  TAutoAddRowEvent OnAutoAddRow;
  TCanInsertRowEvent OnCanInsertRow;
  TAutoInsertRowEvent OnAutoInsertRow;
  TAutoInsertColEvent OnAutoInsertCol;
  TCanDeleteRowEvent OnCanDeleteRow;
  TAutoDeleteRowEvent OnAutoDeleteRow;
  TClickSortEvent OnClickSort;
  TCanSortEvent OnCanSort;
  TNodeClickEvent OnExpandNode;
  TNodeClickEvent OnContractNode;
  TDropDownButtonClickEvent OnDropDownHeaderButtonClick;
  TDropDownButtonClickEvent OnDropDownFooterButtonClick;
  TNodeAllowEvent OnBeforeExpandNode;
  TNodeAllowEvent OnBeforeContractNode;
  TCustomCompareEvent OnCustomCompare;
  TRawCompareEvent OnRawCompare;
  TSearchEditChangeEvent OnSearchEditChange;
  TSearchFooterActionEvent OnSearchFooterAction;
  TNotifyEvent OnSearchFooterClose;
  TSearchFooterSearchEndEvent OnSearchFooterSearchEnd;
  TCanShowFixedDropDownEvent OnCanShowFixedDropDown;
  TFixedDropDownEvent OnFixedDropDownClick;
  TFixedCellClickEvent OnFixedCellClick;
  TClickCellEvent OnClickCell;
  TClickCellEvent OnRightClickCell;
  TDblClickCellEvent OnDblClickCell;
  TCanClickCellEvent OnCanClickCell;
  TCanEditCellEvent OnCanEditCell;
  TFixedEditEvent OnFixedEdit;
  TIsFixedCellEvent OnIsFixedCell;
  TIsPasswordCellEvent OnIsPasswordCell;
  TAnchorClickEvent OnAnchorClick;
  TAnchorEvent OnAnchorEnter;
  TAnchorEvent OnAnchorExit;
  TAnchorHintEvent OnAnchorHint;
  TCellControlEvent OnControlClick;
  TCellControlEvent OnControlEditDone;
  TCellComboControlEvent OnControlComboList;
  TCellComboControlSelectEvent OnControlComboSelect;
  TClipboardEvent OnClipboardPaste;
  TClipboardPasteDoneEvent OnClipboardPasteDone;
  TClipboardEvent OnClipboardCopy;
  TClipboardPasteDoneEvent OnClipboardCopyDone;
  TClipboardEvent OnClipboardCut;
  TClipboardPasteDoneEvent OnClipboardCutDone;
  TAfterCellPasteEvent OnClipboardAfterPasteCell;
  TAfterCellPasteWideEvent OnClipboardAfterPasteWideCell;
  TBeforeCellPasteEvent OnClipboardBeforePasteCell;
  TBeforeCellPasteWideEvent OnClipboardBeforePasteWideCell;
  TCellValidateEvent OnCellValidate;
  TCellValidateWideEvent OnCellValidateWide;
  TCellsChangedEvent OnCellsChanged;
  TGridProgressEvent OnFileProgress;
  TGridProgressEvent OnFilterProgress;
  TFilterEditUpdateEvent OnFilterEditDone;
  TFilterEditUpdateEvent OnFilterEditUpdate;
  THasComboEvent OnHasComboBox;
  THasEditBtnEvent OnHasEditBtn;
  THasFilterEditEvent OnHasFilterEdit;
  THasSpinEditEvent OnHasSpinEdit;
  THoverButtonsShowEvent OnHoverButtonsShow;
  TGetEditorTypeEvent OnGetEditorType;
  TGetEditorPropEvent OnGetEditorProp;
  TGetEditorPropEvent OnGetEditorPropInt;
  TFloatFormatEvent OnGetFloatFormat;
  TEllipsClickEvent OnEllipsClick;
  TNotifyEvent OnIntelliZoom;
  TButtonClickEvent OnButtonClick;
  TCheckBoxCanToggleEvent OnCheckBoxCanToggle;
  TCheckBoxClickEvent OnCheckBoxChange;
  TCheckBoxClickEvent OnCheckBoxClick;
  TCheckBoxClickEvent OnCheckBoxMouseUp;
  TColorSelectedEvent OnColorSelected;
  TColorSelectEvent OnColorSelect;
  TColDisjunctSelectEvent OnColDisjunctSelect;
  TColDisjunctSelectedEvent OnColDisjunctSelected;
  TExpandClickEvent OnExpandClick;
  TImageSelectedEvent OnImageSelected;
  TImageSelectEvent OnImageSelect;
  TRadioClickEvent OnRadioClick;
  TRadioClickEvent OnRadioMouseUp;
  TRadioButtonClickEvent OnRadioButtonClick;
  TClickCellEvent OnDatePickerCloseUp;
  TClickCellEvent OnDatePickerDropDown;
  TComboChangeEvent OnComboChange;
  TClickCellEvent OnComboCloseUp;
  TClickCellEvent OnComboDropDown;
  TComboObjectChangeEvent OnComboObjectChange;
  TSpinClickEvent OnSpinClick;
  TFloatSpinClickEvent OnFloatSpinClick;
  TDateTimeSpinClickEvent OnTimeSpinClick;
  TDateTimeSpinClickEvent OnDateSpinClick;
  TNotifyEvent OnRichEditSelectionChange;
  TDragScrollEvent OnDragScroll;
  TNotifyEvent OnEditingDone;
  TEditCellDoneEvent OnEditCellDone;
  TEditChangeEvent OnEditChange;
  TDateTimeChangeEvent OnDateTimeChange;
  TFooterPaintEvent OnFooterPaint;
  TCalcFooterEvent OnFooterCalc;
  THoverButtonClickEvent OnHoverButtonClick;
  TNotifyEvent OnResize;
  TNotifyEvent OnGridResize;
  TRowDisjunctSelectEvent OnRowDisjunctSelect;
  TAutoInsertRowEvent OnRowDisjunctSelected;
  TSelectionChanged OnSelectionChanged;
  TUnitChangedEvent OnUnitChanged;
  TOleDragDropEvent OnOleDrop;
  TOleDroppedEvent OnOleDropped;
  TOleDragDropEvent OnOleDrag;
  TOleDragOverEvent OnOleDragOver;
  TOleDragStartEvent OnOleDragStart;
  TOleDragStopEvent OnOleDragStop;
  TOleDropColEvent OnOleDropCol;
  TOleDropFileEvent OnOleDropFile;
  TOleDropFilesEvent OnOleDropFiles;
  TOleDropURLEvent OnOleDropURL;
  TNotifyEvent OnPainted;
  TRatingChangeEvent OnRatingChange;
  TScrollHintEvent OnScrollHint;
  TColumnSizeEvent OnColumnSize;
  TColumnSizingEvent OnColumnSizing;
  TColumnSizeEvent OnColumnMove;
  TColumnSizeEvent OnColumnMoving;
  TRowSizeEvent OnRowSize;
  TRowSizingEvent OnRowSizing;
  TRowSizeEvent OnRowMove;
  TRowSizeEvent OnRowMoving;
  TEndColumnSizeEvent OnEndColumnSize;
  TUpdateColumnSizeEvent OnUpdateColumnSize;
  TEndRowSizeEvent OnEndRowSize;
  TScrollCellEvent OnScrollCell;
  TSelectionResizeEvent OnSelectionResize;
  TSelectionResizeEvent OnSelectionResized;
  TNotifyEvent OnCreatedFloatingFooter;
  TNotifyEvent OnCreatedSearchFooter;
  TCellSaveLoadEvent OnSaveCell;
  TCellSaveLoadEvent OnLoadCell;
  TNotifyEvent OnStartBlockFocus;
  TNotifyEvent OnEndBlockFocus;

  // =====================================================================
  // State shared with the grid's own editors, panels, drop-downs and
  // settings objects (one unit in spirit; not for applications)
  // =====================================================================

  // -- construction
  bool FDesignTime = false;
  bool FLoaded = false;
  bool FIsWinXP = false, FIsWin7 = false, FIsWinVista = false, FIsComCtl6 = false;
  Integer FGridTimerID = 0;
  TCursor FOldCursor = 0;
  double FDPIScale = 1.0;

  // -- dimensions and row states
  TUpdateLock FUpdateLock;
  bool FSelChange = false;
  // The frame was to be painted during a call's lock; the scroll bars there when it began.
  bool FFrameHeld = false;
  LONG FCallBars = 0;
  void BeginCallUpdate();
  void EndCallUpdate();
  std::unique_ptr<TIntList> FModifiedRows;
  std::unique_ptr<TIntList> FEnabledRows;
  bool FUseEnabledRows = false;
  std::unique_ptr<TList> FRowSelect;
  std::unique_ptr<TList> FColSelect;
  std::unique_ptr<TIntList> FSelectedRows;
  bool FRowSelMod = false;
  bool FFixedRowAlways = false;
  bool FFixedColAlways = false;
  Integer FFixedRowsMin = 1;
  Integer FFixedColsMin = 1;
  Integer FMaxRowCount = 0;
  Integer FMaxColCount = 0;
  std::vector<bool> FVisibleCol;
  std::vector<Integer> FAllColWidths;
  Integer FNumHidden = 0;
  std::unique_ptr<TIntList> FSuppressRowSizes;
  std::unique_ptr<TIntList> FSuppressColSizes;
  bool FNilObjects = false;
  Integer FFixedRowHeight = 22;
  bool FWordWrapEx = true;
  TAlignment FDefaultAlignment = taLeftJustify;
  Integer FFixedFooters = 0;
  Integer FFixedRightCols = 0;
  TGridRect FDisSelection{-1, -1, -1, -1};
  Integer FAECol = -1, FAERow = -1;

  // -- settings and sub-objects
  std::unique_ptr<TSearchFooter> FSearchFooter;
  std::unique_ptr<TNavigation> FNavigation;
  std::unique_ptr<TMouseActions> FMouseActions;
  std::unique_ptr<TSyncGrid> FSyncGrid;
  std::unique_ptr<TBands> FBands;
  std::unique_ptr<TFocusHelper> FFocusHelper;
  std::unique_ptr<TSortSettings> FSortSettings;
  std::unique_ptr<TControlLook> FControlLook;
  std::unique_ptr<TDragDropSettings> FDragDropSettings;
  std::unique_ptr<TBackGround> FBackGround;
  std::unique_ptr<TGrouping> FGrouping;
  std::unique_ptr<TBalloonSettings> FBalloonSettings;
  std::unique_ptr<TShowModified> FShowModified;
  std::unique_ptr<TDragScrollOptions> FDragScrollOptions;
  std::unique_ptr<TGridProgressAppearance> FProgressAppearance;
  std::unique_ptr<TAutoColor> FAutoColor;
  std::unique_ptr<THoverButtons> FHoverButtons;
  std::unique_ptr<TFloatingFooter> FFloatingFooter;
  std::unique_ptr<TCellNode> FCellNode;
  std::unique_ptr<TSizeWhileTyping> FSizeWhileTyping;
  std::unique_ptr<TFilter> FFilter;
  std::unique_ptr<TFilterDropDown> FFilterDropDown;
  std::unique_ptr<TFilterEdit> FFilterEdit;
  std::unique_ptr<TColumnSize> FColumnSize;
  std::unique_ptr<THTMLSettings> FHTMLSettings;
  std::unique_ptr<TPrintSettings> FPrintSettings;
  std::unique_ptr<TZuvHintInfo> FOfficeHint;
  std::unique_ptr<TFont> cf;
  std::unique_ptr<TStringList> FColumnHeaders;
  std::unique_ptr<TStringList> FRowHeaders;
  std::unique_ptr<TStringList> Sortlist;
  std::unique_ptr<TStringList> FLookupItems;
  std::unique_ptr<TIntList> FCacheRowHeights;
  std::unique_ptr<THTMLPictureCache> FImageCache;
  std::unique_ptr<TIntList> FOrigColSizes;
  std::unique_ptr<TFont> FFixedFont;
  std::unique_ptr<TFont> FActiveCellFont;
  std::unique_ptr<TSortIndexList> FSortIndexes;
  std::unique_ptr<TIntList> FSortRowXRef;
  std::unique_ptr<TIntList> FUnSortRowXRef;
  // The large lists a sort works in (keys, places, order), kept for the next
  // sort of about as many rows: their fresh memory cost more than their work.
  struct TSortLists {
    std::vector<uint64_t> Words;
    std::vector<Integer> At, From;
  };
  TSortLists FSortLists;
  std::unique_ptr<TIntList> FMergedColumns;
  std::unique_ptr<TIntList> FSelectedCells;
  std::unique_ptr<TBitmap> FRowIndicator;
  std::unique_ptr<TControlList> FControlList;
  std::unique_ptr<TCollection> FGridItems;
  std::unique_ptr<TList> FNotifierList;
  std::unique_ptr<TIntList> FColumnOrder;
  std::unique_ptr<TCellGraphic> FCellGraphic;
  std::unique_ptr<TIntList> FIgnoreColumns;
  std::unique_ptr<TStringList> FFilterList;
  TImageList* FFltrList = nullptr;   // owned as a component
  TPopupMenu* FFltrPopup = nullptr;  // owned as a component

  // -- components owned by the grid (created by the layer hooks above)
  TFooterPanel* FFooterPanel = nullptr;
  TSearchPanel* FSearchPanel = nullptr;
  TGridFocusWindow* FFocusWindow = nullptr;
  TArrowWindow* ArwU = nullptr;
  TArrowWindow* ArwD = nullptr;
  TArrowWindow* ArwL = nullptr;
  TArrowWindow* ArwR = nullptr;
  TGridCombo* EditCombo = nullptr;
  TGridSpin* FEditSpin = nullptr;
  TGridDatePicker* FEditDate = nullptr;
  TGridDateTimePicker* FEditDateTime = nullptr;
  TGridTrackbarDropDown* FEditTrackBar = nullptr;
  TGridMemoDropDown* FEditMemo = nullptr;
  TGridCalculatorDropDown* FEditCalculator = nullptr;
  TGridTimepickerDropDown* FEditTimePicker = nullptr;
  TGridDetailPickerDropDown* FEditDetailPicker = nullptr;
  TGridGridDropDown* FEditGridPicker = nullptr;
  TGridColorDropDown* FEditColorPicker = nullptr;
  TGridImageDropDown* FEditImagePicker = nullptr;
  TGridZevIrorDropDown* FEditZevIrorPicker = nullptr;
  TGridControlDropDown* FEditControlPicker = nullptr;
  TGridTransEdit* EditTrans = nullptr;
  TGridTransCombo* ComboTrans = nullptr;
  TGridCheckBox* EditCheck = nullptr;
  TGridEditBtn* EditBtn = nullptr;
  TGridUnitEditBtn* UnitEditBtn = nullptr;
  TGridButton* GridButton = nullptr;
  THeaderDragButton* MoveButton = nullptr;
  TControlEdit* FEditControl = nullptr;
  TControlCombo* FComboControl = nullptr;
  TScrollBar* FScrollBar = nullptr;
  TScrollBar* FPaintScrollBar = nullptr;
  TNoActiveForm* FButtonForm = nullptr;
  TDropList* FDropList = nullptr;
  TDropCheckList* FDropCheckList = nullptr;
  TZuvRichEdit* FRichEdit = nullptr;
  TZuvRichEdit* FInplaceRichEdit = nullptr;
  TScrollControl* FVScroller = nullptr;
  TScrollControl* FHScroller = nullptr;
  THTMLHintWindow* FScrollHintWnd = nullptr;
  TTimer* FScrollTimer = nullptr;
  TForm* MoveForm = nullptr;
  TGridDropTarget* FGridDropTarget = nullptr;
  bool FOleDropTargetAssigned = false;

  // -- references (not owned)
  TEditLink* FEditLink = nullptr;
  TZorOdudazEvivCheck* FCellChecker = nullptr;
  TZevIrorPopup* FPopupToolBar = nullptr;
  ITZorOdudazEvivSelect* FISelect = nullptr;
  // Holds the registered listener's reference until the grid goes.
  struct TSelListenerRef {
    ITZorOdudazEvivSelect*& P;
    ~TSelListenerRef() {
      if (P) P->Release();
    }
  } FSelListenerRef{FISelect};
  // Beside each entry of the lookup, the store's first item of that index;
  // and the store's size when the lookup was made, -1 for none (a store
  // changed behind the grid's back rebuilds it).
  THiddenRowLookup FHiddenRowLookup;
  Integer FHiddenRowLookupCount = -1;
  // The store's change count at which its items' levels were last known to
  // ascend along the store (levels appended in turn), so that the newest
  // level is the store's tail (HiddenLevelsInOrder).
  uint64_t FHiddenLevelsInOrderAt = UINT64_MAX;
  // The last rows HiddenRowsBefore placed, for two runs of reads at once (a
  // row's cells are read in a run; the undo history writes hidden rows and
  // makes a shown row current in turns); Real is kNoHiddenRowPlace when the
  // lookup changed since.
  static constexpr Integer kNoHiddenRowPlace = INT32_MIN;
  struct THiddenRowPlace {
    Integer Real = kNoHiddenRowPlace;
    Integer Before = 0;
    TGridItem* Item = nullptr;
  };
  THiddenRowPlace FHiddenRowPlaces[2];
  void ForgetHiddenRowPlaces() {
    for (THiddenRowPlace& p : FHiddenRowPlaces) p.Real = kNoHiddenRowPlace;
  }
  // The keys of the hidden rows, ascending, each with its item's place in
  // the store, and the store's change count they were gathered at
  // (ZevIrorRowKeys.cpp).
  std::vector<std::pair<uint64_t, Integer>> FHiddenRowKeys;
  uint64_t FHiddenRowKeysOf = UINT64_MAX;
  // The item HiddenRowByKey found last and the store's change count then:
  // a step's write follows its look-up.
  TGridItem* FHiddenRowKeyLast = nullptr;
  uint64_t FHiddenRowKeyLastOf = UINT64_MAX;

  // -- looks
  TGridLook FLook = glXP;
  TWYNStyle FStyle = tsOffice2003Blue;
  TOfficeTheme FOldOfficeTheme = otUnknown;
  TColorTones FTones;
  TColor FBorderColor = 0xB99D7F;
  TColor FWYNGradFrom = 0xFFFFFF, FWYNGradTo = 0, FWYNGradMirrorFrom = clNone, FWYNGradMirrorTo = clNone;
  TColor FWYNGradHoverFrom = clNone, FWYNGradHoverTo = clNone;
  TColor FWYNGradHoverMirrorFrom = clNone, FWYNGradHoverMirrorTo = clNone, FWYNGradHoverBorder = clNone;
  TColor FWYNGradDownFrom = clNone, FWYNGradDownTo = clNone;
  TColor FWYNGradDownMirrorFrom = clNone, FWYNGradDownMirrorTo = clNone, FWYNGradDownBorder = clNone;
  bool FDropDownDown = false;  // the fixed cell's drop-down button is pressed
  TColor FSelectionColor = 0xEACAB6, FSelectionColorTo = clNone;
  TColor FSelectionMirrorColor = clNone, FSelectionMirrorColorTo = clNone;
  TColor FSelectionTextColor = clBlack;
  bool FSelectionColorMixer = false;
  Integer FSelectionColorMixerFactor = 50;
  bool FShowSelection = true;
  bool FActiveCellShow = false;
  TColor FActiveCellColor = 0x808080, FActiveCellColorTo = clNone;
  bool FURLShow = false, FURLShowInText = false, FURLFull = false;
  TColor FURLColor = clBlue;
  TScrollType FScrollType = ssNormal;
  TColor FScrollColor = clNone;
  Integer FScrollWidth = 17;
  TScrollStyle FScrollBarsEx = ssBoth;
  bool FFlat = false;
  bool FIsFlat = false;
  bool FAutoSize = false;
  bool FAutoThemeAdapt = false;
  bool FShowDesignHelper = true;
  Integer FLastDesignChoice = -1;
  bool FShowColNrs = true;
  TFormatType FFormatType = ftVCL;
  bool FUseHTMLHints = false;
  Integer FZoomFactor = 0;
  Integer FPaintCount = 0;
  bool FUseVCLStyles = false;

  // -- scrolling and sizing
  bool FIntegralHeight = false;
  TScrollHintType FScrollHints = shNone;
  bool FScrollSynch = false;
  bool FScrollProportional = false;
  TScrollBarAlways FScrollBarAlways = saNone;
  bool FScrollHintShow = false;
  Integer FScrollCol = -1, FScrollRow = -1;
  Integer FLastScrollCode = 255;
  TTimer* FDragTmr = nullptr;
  TDragScrollDirections FDragScrollDirection;
  Integer FScrollSteps = 0, FScrollDelta = 0;
  bool FScrollVert = false, FScrollEnd = false, FScrollStart = false;
  bool ColchgFlg = true, FIsColChanging = false;
  Integer Colclicked = -1, Rowclicked = -1, Colclickedsize = 0, Rowclickedsize = 0;
  bool ColSized = false, RowSized = false, ColSizeFlg = false, ColMoveFlg = false;
  bool FScrollLock = false;
  Integer FOldLeftCol = 0, FOldTopRow = 0, FOldKeepLeftCol = 0;
  Integer FOldSize = 0;
  Integer FMinRowHeight = 0, FMinColWidth = 0;
  Integer wheelmsg = 0, wheelscrl = 0, wheeltimer = 0;
  bool wheelpan = false;
  TPoint wheelpanpos{-1, -1};

  // -- selection and cells
  bool FSelHidden = false;
  TGridRect FOldSelection;
  TGridRect FMoveSelection, FSizeSelection, FDropSelection, FOrigSelection;
  Integer FNumCellControls = 0;
  bool ccuCall = true;
  bool FBlockCellChange = false, FBlockCellChanging = false;
  Integer FFilterLevel = 0;
  bool FFilterActive = false;
  Integer FFilterFixedRows = 0;
  bool FIsNarrowDown = false;
  UnicodeString FLastFilter;
  // Counts every level made or taken back, by whatever means.
  uint64_t FFilterLevelChanges = 0;
  // The narrowing's own levels, oldest first: the text each was made for,
  // with how the narrowing read it. They hide what they hid while nothing
  // changed since (NarrowingStamp() still FNarrowStamp); else the next
  // narrowing starts afresh.
  // How the narrowing's levels read the rows: the box's column and options,
  // and the settings every test reads (ignored columns, whether node and
  // summary rows are left out), which the program may change between keys.
  struct TNarrowing {
    Integer Column = -1;
    bool RemoveAccented = false, FromStart = false, NormalCellsOnly = true;
    std::vector<Integer> IgnoreColumns;
    bool operator==(const TNarrowing&) const = default;
  };
  std::vector<UnicodeString> FNarrowTexts;
  TNarrowing FNarrowHow;
  uint64_t FNarrowStamp = 0;
  // The stamps before and after the last grouping: ungrouping right after
  // it gives back the same rows with the same texts and levels, so a
  // narrowing made before the grouping holds again.
  struct TGroupStamps {
    uint64_t Before = 0, After = 0;
  } FGroupStamps;
  // The merged blocks grouping took apart and could not merge again while
  // grouped (over the grouped column, or over rows it parted): ungrouping
  // merges them where their rows stand together again.
  std::vector<TGroupBlock> FGroupBlocks;
  // Where ungrouping finds what grouping moved, followed through column
  // changes (ColumnsRenumbered), -1 for a column that is gone: the column
  // Group took out comes back at FGroupAt (FGroupColumn names the
  // sub-grouped column once SubGroup ran); the texts of Group's headers stand
  // in FGroupTextCol; each sub-group level has its column (the CellVar of its
  // nodes) and the column of its headers' texts. The texts of headers whose
  // column was removed wait in FGroupTexts by the header row's identity.
  struct TSubGroupLevel {
    Integer Col = -1, TextCol = -1;
    // The records the sub-grouping passed over (hidden then): their values
    // stayed in their cells, and they keep them when the level goes.
    std::unordered_set<uint64_t> Passed;
  };
  Integer FGroupAt = -1, FGroupTextCol = -1;
  std::vector<TSubGroupLevel> FSubGroups;
  std::unordered_map<uint64_t, UnicodeString> FGroupTexts;
  // The sub-group headers of Var's level, taken out: Col gets each header's
  // value (from TextCol, or kept aside) in the records after it but those
  // the level passed over; with Col -1 (its column is gone) the headers
  // only go.
  void DissolveSubGroups(Integer Var, const TSubGroupLevel& Level);
  UnicodeString GroupHeaderText(Integer ARow, Integer TextCol);
  // Takes a header or summary row out with everything in its cells.
  void RemoveGroupRow(Integer ARow);
  // Whether the cell (real column, display row) is the one in which a
  // header row holds its group's or sub-group's value, which ungrouping
  // gives back to the records under it.
  bool HoldsGroupValue(Integer ACol, Integer ARow);
  Integer FFilterCol = -1;
  Integer FFilterDropDownRow = 0;
  bool FFilterDropDownAuto = false;
  bool FBlockFilterUpdate = false;
  UnicodeString FEditFilterCondition;
  TFilterType FEditFilterType = ftStartsWith;
  Integer FEditFilterColumn = -1;
  Integer FNumNodes = 0;
  Integer FGroupColumn = -1, FGroupWidth = 0;
  // The grouped column's texts in each heading row and each footer row,
  // which the column takes back when it returns.
  std::vector<UnicodeString> FGroupCaptions, FGroupFooters;
  bool FIsGrouping = false;
  bool FSpansByCaller = false;
  Integer SortDir = 1, SortRow = 0, SortTime = 0;
  TFindParams FFindParams;
  UnicodeString SearchCache, SearchCacheWide;
  TPoint FSearchCell{-1, -1};
  Integer FFindCol = -1, FFindRow = -1;
  bool FFindBusy = false;
  std::vector<Integer> FColumns;
  std::vector<UnicodeString> FConditions;
  std::vector<bool> FCase;
  bool FIgnoreHTMLMulti = false;
  Integer FComboIdx = -1;
  bool FForceComboSel = false;
  UnicodeString SearchInc;
  Integer SearchTics = 0;

  // -- editing and validation
  bool EditMode = false;
  TEditorType EditControl = edNormal;
  TWinControl* EditCtrl = nullptr;
  // The edit under way: its cell, the text before it, its start character,
  // what it applies (grid/model/GridEdit.h).
  TGridEdit FEdit{this};
  bool FEditing = false;
  bool FEntered = false;
  bool FValidating = false;
  bool FNoEditChange = false;
  bool FShowEditProcess = false;
  bool FEditDisable = false;
  bool FEditChange = false;
  bool FEditActive = false;
  bool FSpecialEditor = false;
  UnicodeString FEditText;
  WideString FEditWideText;
  Integer FOldCol = -1, FOldRow = -1;
  UnicodeString FOldCellText;
  WideString FOldCellTextWide;
  bool FOldModifiedValue = false;
  UnicodeString FNewCellText;
  bool FValidateDblClick = false;
  bool FLastValidation = true;
  bool FGridModified = false;
  bool FNoAutoAdvance = false;
  TDateTime FOriginalDateTime = 0;
  bool LButFlg = false;
  bool FBlockKill = false, FBlockFocus = false;
  bool FForceSel = false;
  bool FDisableChange = false;
  bool FVirtualEdit = false;
  bool FVirtualCells = false;
  bool FMouseDown = false;
  bool FEditStart = false;
  bool InvokedFocusChange = false;
  bool Invokedchange = false;
  TMouseSelectMode FMouseSelectMode = msNormal;
  Integer FOldRowSel = -1;
  Integer FLastTabCol = -1, FLastTabRow = -1;
  bool FCtrlEditing = false;
  TPoint FCtrlXY{-1, -1};
  UnicodeString FCtrlID, FCtrlType;
  bool FCtrlDown = false;
  TWndMethod FGridControlWndProc;
  bool FValidateDblClickSaved = false;  // FValidateDblClick holds the user's setting
  bool FHidingEdit = false;             // HideInplaceEdit is running
  bool FPressRefused = false;           // the edit refused the press: its release is void
  bool FKeyDownFired = false;           // OnKeyDown fired for the key being handled
  Integer FKeyNesting = 0;              // WM_KEYDOWN handling depth
  Integer FInputDepth = 0;              // input the grid or an editor acts on (ActingOnInput)
  TPoint FLastKeyCell{-1, -1};
  bool FInvalidTipShown = false, FInvalidTipOnEditor = false;
  HWND FInvalidTipEditor = nullptr;
  bool FInWMSize = false, FDisableSize = false;
  bool FCellSelectorMode = false;
  bool FSizeFixed = false, FSizingFixed = false, FSizeFixedR = false, FSizingFixedR = false;
  bool FNoMouseLeave = false;
  Integer FHoverButtonRow = -1;
  // The characters edValidChars cells take while ValidChars is empty (bit n
  // for character n, 0 to 255).
  uint64_t FValidCharSet[4] = {};
  Integer FTimerTicks = 0;
  // The grid timer's ticks in a row that found no hidden row.
  Integer FEmptyStoreTicks = 0;
  bool FGridBlink = false;
  Integer FHoverFixedX = -1, FHoverFixedY = -1;
  TPoint FHoverButton{-1, -1}, FHotFixedCell{-1, -1}, FHoverCell{-1, -1};
  TPoint FLastHintPos{-1, -1}, FLastBalloonPos{-1, -1};
  TPoint FPushedCellButton{-1, -1};
  TPoint FMouseDownPoint{-1, -1}, ptdown{-1, -1}, FClipOrigin{-1, -1};
  Integer FMouseSelectStart = -1, FLastSelectedRow = -1;
  Integer FHoverFixedCell = -1, FHoverlink = -1;
  UnicodeString FAnchor, FLastAnchorHint;
  Integer Movecell = -1, MoveOfsX = 0, MoveOfsY = 0, FMoveColInd = -1, FMoveRowInd = -1;
  bool FSyncedMove = false;
  HWND FHToolTip = nullptr;
  std::vector<wchar_t> FToolTipBuffer;

  // -- exchange and printing
  TPoint FClipTopLeft{0, 0};
  TClipOperation FClipLastOp = coCut;
  bool FPasteAll = false;
  TGridRect FPasteBlock;  // where the last PasteFunc put its block (empty when nothing)
  // The block the last drop into this grid filled; (-1, -1, -1, -1) when a
  // drag (from TGridDropSource's start) has had no drop here.
  TGridRect FOleDropBlock{-1, -1, -1, -1};
  // The rows that drop inserted: Count rows from Row on (Count 0: none).
  Integer FOleDropInsertRow = -1, FOleDropInsertCount = 0;
  Integer FOleDragCol = -1, FOleDragIndex = -1;
  TCustomListBox* FOleDragList = nullptr;
  TGridRect FPrintRect;
  TRect PrevRect, FPrintPageRect;
  Integer FPrintPageFrom = 1, FPrintPageTo = 1, FPrintPageNum = 0;
  Integer FPrintPageWidth = 0, FPrintColStart = 0, FPrintColEnd = 0;
  std::vector<Integer> MaxWidths, Indents;
  double Fontscalefactor = 1.0;
  // With FUseCacheRowHeights the pass after a counting pass takes the row
  // heights (FCacheRowHeights) and the column widths (before fitting to the
  // page) that the counting pass measured.
  bool FUseCacheRowHeights = false;
  std::vector<Integer> FCacheColWidths;
  bool FIsPrintPreview = false;
  // The printer whose measures the last preview laid its pages out with:
  // the one chosen (Printer()->SetPrinterIndex), else the system's default,
  // as Print() takes it. Empty when there is no printer: the preview then
  // measures on its own canvas, and its pages may break elsewhere than a
  // printer's.
  UnicodeString FPrintPreviewPrinter;

 protected:
  // The follow's state (editors/ZevIrorEditing.cpp).
  Integer FEditFollow = 0;              // calls running under FollowEdit
  // What the outermost call under FollowEdit noted as it began: the current
  // cell's row identity, real column and row (Key 0: nothing to follow);
  // the text typed into the open edit's cell, set aside while the call runs.
  struct TFollowCurrent {
    uint64_t Key = 0;
    Integer Col = -1, Row = -1;
  } FFollowCurrent;
  std::optional<UnicodeString> FTypedAside;
  Integer FEditOwnWrites = 0;           // the edit writes its own cell (EditWritesOwnCell)
  uint64_t FEditsLost = 0, FUnfollowedMoves = 0;
  uint64_t FMovesNoted = 0;             // the storage's moves when last looked at

  enum TRowColorPart { rcBrush, rcBrushTo, rcFont };
  void SetRowColors(Integer ARow, TColor AColor, TRowColorPart Part);
  // Applies Change to the properties of cell (i, real row j), created on
  // demand, then repaints the cell unless the update lock is held (or
  // Always); nothing outside storage.
  template <class F>
  void FormatCell(Integer i, Integer j, bool Always, F&& Change);
  // A field of the cell's properties, Default when the cell has none.
  template <class T>
  T CellFormat(Integer i, Integer j, T TCellProperties::*Field, T Default);
  // The canvas's vertical pixels per inch; 96 without a window.
  Integer PixelsPerInch();
  // Applies the settings of the constructor's tables (the defaults that a
  // form resource may then replace).
  void InitDefaults();
  // Keeps the per-column arrays (visibility, widths) at ColCount + hidden.
  void ResizeColumnArrays();
};
