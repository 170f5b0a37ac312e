// The grid drop-down: an edit whose popup holds a complete library grid.
// The rows come from the drop-down's items (UseItems) or from cells the
// application writes into the embedded grid. The edit shows the selected
// row's text of the lookup column; typing finds a row by prefix, filters the
// rows or does nothing (LookupMethod), and completes the typed text from
// the items. The embedded grid's events are offered again as OnGrid...
// events of the drop-down.
//
// Columns and items are those of the multi-column drop-down: the two
// controls share one definition of what a column and a row of texts are.
#pragma once

#include <functional>
#include <memory>

#include "dropdowns/ZivEduzAzod.h"
#include "dropdowns/ZuvMultiColumnDropDown.h"
#include "grid/model/GridOptions.h"
#include "grid/model/ZevIror.h"

class TCustomZevIrorDropDown;

enum TLookupMethod { lmLookup, lmNarrowDown, lmNone };
VCL_ENUM_INFO(TLookupMethod, L"lmLookup", L"lmNarrowDown", L"lmNone")
enum TDropDownStyle { dsDropDown, dsDropDownList };
VCL_ENUM_INFO(TDropDownStyle, L"dsDropDown", L"dsDropDownList")
enum TGridSorting { gsNone, gsSingleColumn, gsMultiColumn };
VCL_ENUM_INFO(TGridSorting, L"gsNone", L"gsSingleColumn", L"gsMultiColumn")

namespace ZuvCustomGridDropDown {

using TColumnType = ZuvMultiColumnDropDown::TColumnType;
using ZuvMultiColumnDropDown::ctImage;
using ZuvMultiColumnDropDown::ctText;
using TDropDownColumn = ZuvMultiColumnDropDown::TDropDownColumn;
using TDropDownColumns = ZuvMultiColumnDropDown::TDropDownColumns;
using TDropDownItem = ZuvMultiColumnDropDown::TDropDownItem;
using TDropDownItems = ZuvMultiColumnDropDown::TDropDownItems;

// The grid in the popup: one fixed header row, no fixed columns, row
// selection. It tells a confirming action (Enter, a click) from browsing
// (the wheel) and reports confirmed selections through OnSelect.
class TZuvColGrid : public TZorOdudazEviv {
 public:
  explicit TZuvColGrid(TComponent* AOwner);
  ~TZuvColGrid() override;

  void SetZivEduzAzod(TCustomZevIrorDropDown* Value) { FZivEduzAzod = Value; }
  TCustomZevIrorDropDown* GetZivEduzAzod() const { return FZivEduzAzod; }
  // Copies the drop-down's columns, sizes, colours and options; nothing for nil.
  void Initialize(TCustomZevIrorDropDown* DropDown);
  // Header row and data rows from the linked drop-down's columns and items.
  void Populate();
  Integer GetDesiredWidth();
  void AutoSizeColumnInt(Integer Index);
  void AutoSizeColumnsInt();
  void DoWordWrap();
  virtual void DoSelectionChanged();

  TDropDownColumns* GetColumns() const { return FColumns.get(); }
  void SetColumns(TDropDownColumns* Value) { FColumns->Assign(Value); }
  // Stored for the application; the grid paints with its own settings.
  TColor GetLineColor() const { return FLineColor; }
  void SetLineColor(TColor Value) { FLineColor = Value; }
  TColor GetFixedLineColor() const { return FFixedLineColor; }
  void SetFixedLineColor(TColor Value) { FFixedLineColor = Value; }
  TColor GetHeaderColor() const { return FHeaderColor; }
  void SetHeaderColor(TColor Value) { FHeaderColor = Value; }
  TColor GetHeaderColorTo() const { return FHeaderColorTo; }
  void SetHeaderColorTo(TColor Value) { FHeaderColorTo = Value; }
  Integer GetHeaderHeight() const { return FHeaderHeight; }
  void SetHeaderHeight(Integer Value) { FHeaderHeight = Value; }
  TFont* GetHeaderFont() const { return FHeaderFont.get(); }
  void SetHeaderFont(TFont* Value) { FHeaderFont->Assign(Value); }
  Integer GetGridLineWidth() const { return FGridLineWidth; }
  void SetGridLineWidth(Integer Value);
  TCustomImageList* GetImages() const { return FImages; }
  void SetImages(TCustomImageList* Value);

  // Set by Enter and mouse presses, cleared by the wheel; the drop-down
  // reads and clears it.
  bool FConfirmSelection = false;
  bool GetMouseWheelSelection() const { return FMouseWheelSelection; }

  TNotifyEvent OnSelect;

  void KeyDown(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  bool DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WndProc(TMessage& Message) override;
  void WMKeyDown(TWMKey& Msg) override;
  void WMChar(TWMChar& Msg) override;
  void WMGetDlgCode(TWMGetDlgCode& Message) override;

 private:
  // The popup's canvas for measuring, or none when not in a popup.
  TCanvas* PopupCanvas();
  // Text and image index of an item's column as measured; empty and -1 for
  // items or columns that do not exist.
  void CellContent(Integer Col, Integer Item, UnicodeString& Text, Integer& ImageIndex);

  TCustomZevIrorDropDown* FZivEduzAzod = nullptr;
  std::unique_ptr<TDropDownColumns> FColumns;
  TColor FHeaderColor = clWhite, FHeaderColorTo = 0x808080;
  TColor FLineColor = 0x808080;
  TCustomImageList* FImages = nullptr;
  Integer FHeaderHeight = 25;
  std::unique_ptr<TFont> FHeaderFont;
  TColor FFixedLineColor = clBlack;
  Integer FGridLineWidth = 1;
  Integer FOldRow = 0;
  bool FMouseWheelSelection = false;
};

}  // namespace ZuvCustomGridDropDown

class TCustomZevIrorDropDown : public TZuvCustomDropDown {
 public:
  using TDropDownColumns = ZuvCustomGridDropDown::TDropDownColumns;
  using TDropDownItems = ZuvCustomGridDropDown::TDropDownItems;
  using TZuvColGrid = ZuvCustomGridDropDown::TZuvColGrid;

  explicit TCustomZevIrorDropDown(TComponent* AOwner);
  ~TCustomZevIrorDropDown() override;

  // The embedded grid; nil before the popup exists.
  TZuvColGrid* GetGrid() const { return FZuvColGrid; }
  // Items with UseItems, else the embedded grid's data rows.
  Integer GetItemCount();
  Integer GetItemIndex() const { return FItemIndex; }
  void SetItemIndex(Integer Value);
  Integer GetItemIndexFromRow(Integer ARow);
  Integer GetRowFromItemIndex(Integer AItemIndex);
  Integer GetRowCount() const { return FItems->GetCount(); }
  UnicodeString GetTextEx() { return GetText(); }
  void SetTextEx(const UnicodeString& Value) { SetText(Value); }

  void BeginUpdate() {}
  void EndUpdate() { UpdateLookupList(); }
  void UpdateLookupList();
  TStringList* GetLookupItems() const { return FLookupItems.get(); }

  void SelectFirst();
  void SelectLast();
  void SelectNext();
  void SelectPrevious();
  void SelectNextPage();
  void SelectPrevPage();
  // The first candidate of the lookup column that starts with Value.
  bool LookupInColumn(const UnicodeString& Value, UnicodeString& FullText, Integer& Row);
  Integer DoKeyLookup(wchar_t Key);
  UnicodeString GetLookupEntry() const { return FLookupEntry; }

  // -- Properties
  bool GetAutoShowDropDown() const { return FAutoShowDropDown; }
  void SetAutoShowDropDown(bool Value) { FAutoShowDropDown = Value; }
  bool GetAutoSizeColumns() const { return FAutoSizeColumns; }
  void SetAutoSizeColumns(bool Value) { FAutoSizeColumns = Value; }
  bool GetCaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value) { FCaseSensitive = Value; }
  bool GetDropDownAutoWidth() const { return FDropDownAutoWidth; }
  void SetDropDownAutoWidth(bool Value) { FDropDownAutoWidth = Value; }
  Integer GetDropDownRowHeight() const { return FDropDownRowHeight; }
  // Heights below 1 are refused: the popup's height is divided by it.
  void SetDropDownRowHeight(Integer Value) {
    if (Value >= 1) FDropDownRowHeight = Value;
  }
  TColor GetLineColor() const { return FLineColor; }
  void SetLineColor(TColor Value) { FLineColor = Value; }
  TColor GetFixedLineColor() const { return FFixedLineColor; }
  void SetFixedLineColor(TColor Value) { FFixedLineColor = Value; }
  TBands* GetBands() const { return FBands.get(); }
  void SetBands(TBands* Value) { FBands->Assign(Value); }
  bool GetColumnSizing() const { return FColumnSizing; }
  void SetColumnSizing(bool Value) { FColumnSizing = Value; }
  bool GetColumnMoving() const { return FColumnMoving; }
  void SetColumnMoving(bool Value) { FColumnMoving = Value; }
  bool GetColumnSizeWithDropDown() const { return FColumnSizeWithDropDown; }
  void SetColumnSizeWithDropDown(bool Value) { FColumnSizeWithDropDown = Value; }
  TDropDownColumns* GetColumns() const { return FColumns.get(); }
  void SetColumns(TDropDownColumns* Value) { FColumns->Assign(Value); }
  bool GetGridEditable() const { return FGridEditable; }
  void SetGridEditable(bool Value) { FGridEditable = Value; }
  TCustomImageList* GetGridImages() const { return FGridImages; }
  void SetGridImages(TCustomImageList* Value);
  TColor GetHeaderColor() const { return FHeaderColor; }
  void SetHeaderColor(TColor Value) { FHeaderColor = Value; }
  TColor GetHeaderColorTo() const { return FHeaderColorTo; }
  void SetHeaderColorTo(TColor Value) { FHeaderColorTo = Value; }
  Integer GetHeaderHeight() const { return FHeaderHeight; }
  void SetHeaderHeight(Integer Value) { FHeaderHeight = Value; }
  TFont* GetHeaderFont() const { return FHeaderFont.get(); }
  void SetHeaderFont(TFont* Value) { FHeaderFont->Assign(Value); }
  bool GetHoverRow() const { return FHoverRow; }
  void SetHoverRow(bool Value) { FHoverRow = Value; }
  TColor GetHoverRowColor() const { return FHoverRowColor; }
  void SetHoverRowColor(TColor Value) { FHoverRowColor = Value; }
  TColor GetHoverRowColorTo() const { return FHoverRowColorTo; }
  void SetHoverRowColorTo(TColor Value) { FHoverRowColorTo = Value; }
  TDropDownItems* GetItems() const { return FItems.get(); }
  void SetItems(TDropDownItems* Value) { FItems->Assign(Value); }
  Integer GetLookupColumn() const { return FLookupColumn; }
  void SetLookupColumn(Integer Value) { FLookupColumn = Value; }
  TLookupMethod GetLookupMethod() const { return FLookupMethod; }
  void SetLookupMethod(TLookupMethod Value) { FLookupMethod = Value; }
  TMouseActions* GetMouseActions() const { return FMouseActions.get(); }
  void SetMouseActions(TMouseActions* Value) { FMouseActions->Assign(Value); }
  TNavigation* GetNavigation() const { return FNavigation.get(); }
  void SetNavigation(TNavigation* Value) { FNavigation->Assign(Value); }
  bool GetRowSizing() const { return FRowSizing; }
  void SetRowSizing(bool Value) { FRowSizing = Value; }
  bool GetRowMoving() const { return FRowMoving; }
  void SetRowMoving(bool Value) { FRowMoving = Value; }
  TColor GetSelectionTextColor() const { return FSelectionTextColor; }
  void SetSelectionTextColor(TColor Value) { FSelectionTextColor = Value; }
  bool GetRowSelect() const { return FRowSelect; }
  void SetRowSelect(bool Value) { FRowSelect = Value; }
  TSearchFooter* GetSearchFooter() const { return FSearchFooter.get(); }
  void SetSearchFooter(TSearchFooter* Value) { FSearchFooter->Assign(Value); }
  TGridSorting GetSorting() const { return FSorting; }
  void SetSorting(TGridSorting Value) { FSorting = Value; }
  TDropDownStyle GetStyle() const { return FStyle; }
  void SetStyle(TDropDownStyle Value);
  bool GetUseItems() const { return FUseItems; }
  void SetUseItems(bool Value) { FUseItems = Value; }
  // The class's own flag: Enter is swallowed and posted to the edit as Tab.
  bool GetReturnIsTab() const { return FReturnIsTab; }
  void SetReturnIsTab(bool Value) { FReturnIsTab = Value; }
  bool GetMatchCase() const { return FMatchCase; }
  void SetMatchCase(bool Value) { FMatchCase = Value; }
  bool GetMatchStart() const { return FMatchStart; }
  void SetMatchStart(bool Value) { FMatchStart = Value; }

  // The embedded grid's notifications around actions that take the focus
  // away: the popup stays open meanwhile.
  void StartBlockFocus(TObject* Sender);
  void EndBlockFocus(TObject* Sender);

  // -- Events
  TNotifyEvent OnSelect;
  TAnchorClickEvent OnGridAnchorClick;
  TAnchorEvent OnGridAnchorEnter, OnGridAnchorExit;
  TAnchorHintEvent OnGridAnchorHint;
  TAutoAddRowEvent OnGridAutoAddRow;
  TAutoInsertRowEvent OnGridInsertRow;
  TAutoDeleteRowEvent OnGridDeleteRow;
  TAutoInsertColEvent OnGridInsertCol;
  TCanAddRowEvent OnGridCanAddRow;
  TCanDeleteRowEvent OnGridCanDeleteRow;
  TCanInsertRowEvent OnGridCanInsertRow;
  TButtonClickEvent OnGridButtonClick;
  TCanEditCellEvent OnGridCanEditCell;
  TCheckBoxClickEvent OnGridCheckBoxClick;
  TCanSortEvent OnGridCanSort;
  TClickSortEvent OnGridClickSort;
  TCustomCompareEvent OnGridCustomCompare;
  TRawCompareEvent OnGridRawCompare;
  TColumnSizeEvent OnGridColumnSize;
  TEndColumnSizeEvent OnGridEndColumnSize;
  TColumnSizingEvent OnGridColumnSizing;
  TRowSizeEvent OnGridRowSize;
  TRowSizingEvent OnGridRowSizing;
  TEndRowSizeEvent OnGridEndRowSize;
  TRowSizeEvent OnGridRowMove, OnGridRowMoving;
  TMovedEvent OnGridRowMoved;
  TColumnSizeEvent OnGridColumnMove, OnGridColumnMoving;
  TMovedEvent OnGridColumnMoved;
  TCustomCellDrawEvent OnGridCustomCellDraw, OnGridCustomCellBkgDraw;
  TGridAlignEvent OnGridGetAlignment;
  TGridColorEvent OnGridGetCellColor;
  TGridGradientEvent OnGridGetCellGradient;
  TFloatFormatEvent OnGridGetFloatFormat;
  TGetEditorTypeEvent OnGridGetEditorType;
  TGetEditorPropEvent OnGridGetEditorProp;
  TEllipsClickEvent OnGridEllipsClick;
  TGetDisplTextEvent OnGridGetDiplText;
  TGridFormatEvent OnGridGetFormat;
  TGridHintEvent OnGridHint;
  TOfficeHintEvent OnGridOfficeHint;
  TGridBalloonEvent OnGridCellBalloon;
  TMouseMoveEvent OnGridMouseMove;
  TMouseEvent OnGridMouseDown, OnGridMouseUp;
  TKeyEvent OnGridKeyDown, OnGridKeyUp;
  TKeyPressEvent OnGridKeyPress;
  TClickCellEvent OnGridRightClickCell;
  TScrollHintEvent OnGridScrollHint;
  TNotifyEvent OnGridTopLeftChanged;
  TSearchEditChangeEvent OnGridSearchEditChange;
  TSpinClickEvent OnGridSpinClick;

  Integer GetVersionNr() override { return 0x06000202; }
  void SetSelectionColorStyle(TSelectionColorStyle Value) override;
  void SetComponentStyle(TWYNStyle AStyle) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(wchar_t& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void Change() override;
  void DoEnter() override;

 protected:
  virtual TDropDownItems* CreateItems() { return new TDropDownItems(this); }
  void DeclareProperties(TPropertyList& P) override;
  // The value is stored as ItemIndex, not as text.
  bool IsTextStored() override { return false; }
  void CreateDropDownForm() override;
  void BeforeDropDown() override;
  void AdaptDropDownSize(Integer& Height) override;
  void DoShowDropDown() override;
  void SetCenterControl() override;
  void UpdateDropDownSize() override;
  void DoHideDropDown(bool Cancel) override;
  void OnDropDownControlKeyDown(Word& Key, TShiftState Shift) override;
  void OnDropDownControlKeyUp(Word& Key, TShiftState Shift) override;
  void OnDropDownControlKeyPress(wchar_t& Key) override;
  void OnDropDownSizing() override;
  void HandleMouseWheelDown() override;
  void HandleMouseWheelUp() override;
  void WMKeyDown(TWMKey& Message) override;
  void WMChar(TWMChar& Message) override;

  // The forwarders that do more than pass an event of the embedded grid on.
  virtual void DoGridAnchorClick(TObject* Sender, Integer ARow, Integer ACol, const UnicodeString& Anchor,
                                 bool& AutoHandle);
  virtual void DoGridButtonClick(TObject* Sender, Integer ACol, Integer ARow);
  virtual void DoGridEllipsClick(TObject* Sender, Integer ACol, Integer ARow, UnicodeString& S);
  virtual void DoGridGetAlignment(TObject* Sender, Integer ARow, Integer ACol, TAlignment& HAlign,
                                  TVAlignment& VAlign);
  virtual void DoGridGetCellColor(TObject* Sender, Integer ARow, Integer ACol, TGridDrawState AState,
                                  TBrush* ABrush, TFont* AFont);
  virtual void DoGridMouseMove(TObject* Sender, TShiftState Shift, Integer X, Integer Y);
  virtual void DoGridTopLeftChanged(TObject* Sender);
  virtual void DoGridGetFloatFormat(TObject* Sender, Integer ACol, Integer ARow, bool& IsFloat,
                                    UnicodeString& FloatFormat);

  void SyncColWidths();
  void OnColGridSelectCell(TObject* Sender, Integer ACol, Integer ARow, bool& CanSelect);
  void OnColGridSelect(TObject* Sender);
  void OnColGridKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void OnGridBeforeSort(TObject* Sender, Integer ACol, bool& DoSort);
  void OnGridAfterSort(TObject* Sender, Integer ACol);

 private:
  // Puts each OnGrid... event on the embedded grid's event of that meaning.
  void ConnectGridEvents();
  // Moves the embedded grid's current row when that row exists.
  void SetGridRow(Integer Row);
  // Fills the embedded grid from the items (one empty data row for none).
  void FillGrid();
  // Moves the selection by Delta rows of the embedded grid (display order),
  // clamped to the data rows; the item follows the row.
  void StepSelection(Integer Delta);
  void ApplyListStyle(TWYNStyle AStyle);
  void SelectTail(Integer From);
  // The text of a shown row of the embedded grid: while its rows are
  // narrowed down, the grid's cells are addressed by the row's place among
  // all rows.
  UnicodeString ShownCell(Integer ACol, Integer ARow);
  // Shows the rows whose lookup column holds Entry (all for an empty
  // one). Afresh forgets the filter levels of earlier typing, which then no
  // longer match the rows (after a Backspace, or when the grid was filled
  // again).
  void NarrowRows(const UnicodeString& Entry, bool Afresh);
  // Typing has narrowed the embedded grid's rows down (the grid's own
  // narrow-down flag does not tell: each new start of a narrowing clears it).
  bool Narrowed() const;

  bool FDesignTime = false;
  bool FBalloonInit = false;
  bool FCaseSensitive = false;
  bool FColumnSizing = false, FColumnMoving = false;
  Integer FLookupColumn = 0;
  TLookupMethod FLookupMethod = lmLookup;
  TColor FHeaderColorTo = 0x808080, FHeaderColor = clWhite, FLineColor = 0xF1EDEB;
  bool FUseItems = true;
  std::unique_ptr<TDropDownItems> FItems;
  std::unique_ptr<TDropDownColumns> FColumns;
  Integer FItemIndex = -1;
  Integer FHeaderHeight = 25;
  std::unique_ptr<TFont> FHeaderFont;
  TZuvColGrid* FZuvColGrid = nullptr;
  TColor FFixedLineColor = 0xD1BBA4;
  Integer FSelRow = 0;
  bool workmode = true;
  bool FRowSelect = true;
  bool FReturnIsTab = false;
  std::unique_ptr<TStringList> FLookupItems;
  bool FMatchCase = false, FMatchStart = true, FItemChange = false;
  Integer FItemIdx = -1, FItemSel = 0;
  std::unique_ptr<TSearchFooter> FSearchFooter;
  std::unique_ptr<TBands> FBands;
  std::unique_ptr<TNavigation> FNavigation;
  std::unique_ptr<TMouseActions> FMouseActions;
  Integer FOldItemIndex = -1;
  bool FDropDownAutoWidth = true, FColumnSizeWithDropDown = true;
  TColor FSelectionTextColor = clBlack;
  Integer FDropDownRowHeight = 22;
  Integer FTempItemIndex = -1;
  TDropDownStyle FStyle = dsDropDown;
  UnicodeString FLookupEntry;
  bool FHoverRow = false;
  TColor FHoverRowColor = clInfoBk, FHoverRowColorTo = clNone;
  TGridSorting FSorting = gsNone;
  bool FGridEditable = false;
  TCustomImageList* FGridImages = nullptr;
  bool FRowMoving = false, FRowSizing = false, FAutoShowDropDown = false, FAutoSizeColumns = true;
  bool FNodeCell = false;
  bool FGridSync = false;  // the drop-down itself moves the grid's row
  bool FTyping = false;    // a typed character is being handled
};

