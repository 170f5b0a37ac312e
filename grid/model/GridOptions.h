// The grid's option objects: search bar settings, keyboard navigation,
// mouse actions, a synchronised grid, row bands and the focus helper. They
// hold settings only; the grid's parts read them. Assign copies from an
// object of the same class, field by field, without firing change events.
#pragma once

#include <memory>

#include "grid/model/GridTypes.h"

// Declares option holders whose plain settings get their defaults from member initialisers, so a
// new object has them before anyone assigns anything. Values come in singly, through a setter or a
// public field, or all at once through Assign, which takes the TPersistent base so that one
// signature serves every class here. A setter with an inline body just stores its value and tells
// nobody; readers notice the new value the next time they look. Classes that need more from their
// surroundings either hold a pointer to the grid or owner, or ask through an event.
class TSearchFooter : public TPersistent {
 public:
  // InitDesign: the grid is being placed in a designer; only then do the
  // captions and hints get their default texts.
  TSearchFooter(TComponent* AOwner, bool InitDesign);
  ~TSearchFooter() override;
  void Assign(TPersistent* Source) override;

  bool GetVisible() const { return FVisible; }
  void SetVisible(bool Value);
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);
  TColor GetColorTo() const { return FColorTo; }
  void SetColorTo(TColor Value);
  // Returns a borrowed pointer: the font stays owned by FFont, so callers must not delete it or
  // keep it beyond the life of this object.
  TFont* GetFont() const { return FFont.get(); }
  void SetFont(TFont* Value);
  bool GetAutoSearch() const { return FAutoSearch; }
  void SetAutoSearch(bool Value);
  bool GetAlwaysHighLight() const { return FAlwaysHighLight; }
  void SetAlwaysHighLight(bool Value) { FAlwaysHighLight = Value; }
  THighlightType GetHighLight() const { return FHighLight; }
  void SetHighLight(THighlightType Value) { FHighLight = Value; }
  Integer GetSearchColumn() const { return FSearchColumn; }
  // The number is stored unchecked, so code that reads it has to cope with a column outside the
  // grid, including the default of -1.
  void SetSearchColumn(Integer Value) { FSearchColumn = Value; }
  bool GetSearchActiveColumnOnly() const { return FSearchActiveColumnOnly; }
  void SetSearchActiveColumnOnly(bool Value) { FSearchActiveColumnOnly = Value; }
  bool GetSearchMatchStart() const { return FSearchMatchStart; }
  void SetSearchMatchStart(bool Value) { FSearchMatchStart = Value; }
  bool GetSearchFixedCells() const { return FSearchFixedCells; }
  void SetSearchFixedCells(bool Value) { FSearchFixedCells = Value; }
  bool GetSearchHiddenRows() const { return FSearchHiddenRows; }
  void SetSearchHiddenRows(bool Value) { FSearchHiddenRows = Value; }
  TSearchDirection GetSearchDirection() const { return FSearchDirection; }
  void SetSearchDirection(TSearchDirection Value) { FSearchDirection = Value; }
  TColor GetSearchErrorColor() const { return FSearchErrorColor; }
  void SetSearchErrorColor(TColor Value) { FSearchErrorColor = Value; }
  bool GetShowClose() const { return FShowClose; }
  void SetShowClose(bool Value);
  bool GetShowFindNext() const { return FShowFindNext; }
  void SetShowFindNext(bool Value);
  bool GetShowFindPrev() const { return FShowFindPrev; }
  void SetShowFindPrev(bool Value);
  bool GetShowHighLight() const { return FShowHighLight; }
  void SetShowHighLight(bool Value);
  bool GetShowMatchCase() const { return FShowMatchCase; }
  void SetShowMatchCase(bool Value);
  bool GetShowResults() const { return FShowResults; }
  void SetShowResults(bool Value);
  UnicodeString GetResultFormat() const { return FResultFormat; }
  // No check is made on the placeholders. The default has two integer ones, so a replacement text
  // with a different number or type would no longer fit arguments meant for the default.
  void SetResultFormat(const UnicodeString& Value) { FResultFormat = Value; }
  bool GetIgnoreHTML() const { return FIgnoreHTML; }
  void SetIgnoreHTML(bool Value) { FIgnoreHTML = Value; }
  bool GetIgnoreAccents() const { return FIgnoreAccents; }
  void SetIgnoreAccents(bool Value) { FIgnoreAccents = Value; }
  UnicodeString GetFindNextCaption() const { return FFindNextCaption; }
  void SetFindNextCaption(const UnicodeString& Value);
  UnicodeString GetFindPrevCaption() const { return FFindPrevCaption; }
  void SetFindPrevCaption(const UnicodeString& Value);
  UnicodeString GetHighLightCaption() const { return FHighLightCaption; }
  void SetHighLightCaption(const UnicodeString& Value);
  UnicodeString GetMatchCaseCaption() const { return FMatchCaseCaption; }
  void SetMatchCaseCaption(const UnicodeString& Value);
  UnicodeString GetHintClose() const { return FHintClose; }
  void SetHintClose(const UnicodeString& Value);
  UnicodeString GetHintFindNext() const { return FHintFindNext; }
  void SetHintFindNext(const UnicodeString& Value);
  UnicodeString GetHintFindPrev() const { return FHintFindPrev; }
  void SetHintFindPrev(const UnicodeString& Value);
  UnicodeString GetHintHighlight() const { return FHintHighlight; }
  void SetHintHighlight(const UnicodeString& Value);
  bool GetAutoThemeAdapt() const { return FAutoThemeAdapt; }
  void SetAutoThemeAdapt(bool Value);
  UnicodeString GetLastSearch() const { return FLastSearch; }
  // Remembers the text only; it starts no search and raises no OnChange.
  void SetLastSearch(const UnicodeString& Value) { FLastSearch = Value; }

  TNotifyEvent OnChange;

  // Run-time values of the search, written by the search (not settings).
  Integer ResultPos = 0;
  Integer ResultTot = 0;

 private:
  void Changed();
  // A raw pointer without an initialiser, so it has no defined value until the constructor sets
  // it.
  TComponent* FOwner;
  bool FVisible = false;
  TColor FColor = clWhite;
  // A system colour that follows the Windows colour scheme, whereas the clWhite of FColor is
  // fixed; the two can therefore drift apart or come close when the user changes the scheme.
  TColor FColorTo = clBtnFace;
  // Owned here and freed with this object. Without an initialiser it starts as null, so the
  // constructor has to create the font before GetFont can return one.
  std::unique_ptr<TFont> FFont;
  bool FAutoSearch = true;
  bool FAlwaysHighLight = false;
  THighlightType FHighLight = hMatchingText;
  // Columns count from 0, so -1 matches none of them and by default no particular column is named.
  Integer FSearchColumn = -1;
  bool FSearchActiveColumnOnly = false;
  bool FSearchMatchStart = false;
  bool FSearchFixedCells = false;
  bool FSearchHiddenRows = false;
  TSearchDirection FSearchDirection = sdTopBottom;
  TColor FSearchErrorColor = clRed;
  bool FShowClose = true;
  bool FShowFindNext = true;
  bool FShowFindPrev = true;
  bool FShowHighLight = true;
  bool FShowMatchCase = true;
  bool FShowResults = false;
  // Filled with 3 and 12, this gives "(3 of 12)".
  UnicodeString FResultFormat = L"(%d of %d)";
  bool FIgnoreHTML = true;
  bool FIgnoreAccents = false;
  UnicodeString FFindNextCaption, FFindPrevCaption, FHighLightCaption, FMatchCaseCaption;
  UnicodeString FHintClose, FHintFindNext, FHintFindPrev, FHintHighlight;
  bool FAutoThemeAdapt = false;
  UnicodeString FLastSearch;
};

// Keyboard, editing-advance and clipboard options. The settings are plain
// fields unless a setter is declared; Assign copies all of them.
struct TNavigationValues {
  // The fields are arranged by default value: first the switches that start on, then those that
  // start off, then the enumerations.
  bool AdvanceOnEnterLoop = true;
  bool AdvanceAutoEdit = true;
  bool AdvanceSkipReadOnlyCells = true;
  bool AutoComboSelect = true;
  bool AllowCtrlEnter = true;
  bool AllowClipboardRowGrow = true;
  bool AllowClipboardColGrow = true;
  bool EditSelectAll = true;
  bool ComboGetUpDown = true;
  bool CursorWalkAlwaysEdit = true;
  bool LeftRightRowSelect = true;
  bool CopyHTMLTagsToClipboard = true;
  bool SkipFixedCells = true;
  bool SkipDisabledRows = true;
  bool AllowInsertRow = false;
  bool AllowDeleteRow = false;
  bool AlwaysEdit = false;
  bool AdvanceOnEnter = false;
  bool AdvanceInsert = false;
  bool AutoGotoWhenSorted = false;
  bool AutoGotoIncremental = false;
  bool AutoComboDropSize = false;
  bool AllowClipboardShortCuts = false;
  bool AllowSmartClipboard = false;
  bool AllowRTFClipboard = false;
  bool AllowFmtClipboard = false;
  bool AllowClipboardAlways = false;
  bool AllowEditButtonCells = false;
  // SetAdvanceAuto(true) switches on AdvanceOnEnter too; writing this field directly does not, so
  // the two can then disagree.
  bool AdvanceAuto = false;
  bool AppendOnArrowDown = false;
  bool CursorWalkEditor = false;
  bool CursorMoveRows = false;
  bool MoveRowOnSort = false;
  bool KeepScrollOnSort = false;
  bool MoveRowOnScroll = false;
  bool MoveScrollOnly = false;
  bool ImproveMaskSel = false;
  bool KeepHorizScroll = false;
  bool LineFeedOnEnter = false;
  bool TabToNextAtEnd = false;
  TAdvanceDirection AdvanceDirection = adLeftRight;
  TAdvanceDirection TabAdvanceDirection = adLeftRight;
  TInsertPosition InsertPosition = pInsertBefore;
  TClipboardCutAction ClipboardCutAction = caClear;
  TClipboardPasteAction ClipboardPasteAction = paReplace;
  TCursorAdvance CursorAdvance = caDefault;
  THomeEndAction HomeEndKey = heFirstLastColumn;
  TToggleTriStateCheck ToggleTriStateCheck = tsAllStates;

};

// The values come from a plain struct that knows nothing of the event, so they can be copied as
// one base-class part without touching OnChange. The inheritance is public, which leaves each
// field writable beside its setter.
class TNavigation : public TPersistent, public TNavigationValues {
 public:
  void Assign(TPersistent* Source) override;

  TAdvanceDirection GetAdvanceDirection() const { return AdvanceDirection; }
  void SetAdvanceDirection(TAdvanceDirection Value);  // OnChange on a change
  bool GetAdvanceInsert() const { return AdvanceInsert; }
  void SetAdvanceInsert(bool Value);  // OnChange on a change
  // The accessor name is shorter than the field name: it stands for AutoGotoWhenSorted and has
  // nothing to do with AutoGotoIncremental.
  bool GetAutoGoto() const { return AutoGotoWhenSorted; }
  void SetAutoGoto(bool Value) { AutoGotoWhenSorted = Value; }
  bool GetAdvanceAuto() const { return AdvanceAuto; }
  void SetAdvanceAuto(bool Value);  // true also sets AdvanceOnEnter

  // SetAutoGoto and direct writes to the inherited fields do not raise this, so code that changes
  // settings that way has to refresh whatever depends on them itself.
  TNotifyEvent OnChange;
};

// Mouse options. Plain fields unless a setter is declared.
class TMouseActions : public TPersistent {
 public:
  TMouseActions();
  ~TMouseActions() override;
  void Assign(TPersistent* Source) override;

  // The answer of OnIsDesigning; false when unassigned.
  bool IsDesigning();
  bool GetDisjunctRowSelect() const { return DisjunctRowSelect; }
  void SetDisjunctRowSelect(bool AValue);
  bool GetDisjunctColSelect() const { return DisjunctColSelect; }
  void SetDisjunctColSelect(bool AValue);
  bool GetDisjunctCellSelect() const { return DisjunctCellSelect; }
  void SetDisjunctCellSelect(bool AValue);
  bool GetHotmailRowSelect() const { return HotmailRowSelect; }
  void SetHotmailRowSelect(bool AValue);
  bool GetEditOnDblClickOnly() const { return EditOnDblClickOnly; }
  void SetEditOnDblClickOnly(bool AValue);
  TWheelAction GetWheelAction() const { return WheelAction; }
  void SetWheelAction(TWheelAction Value);
  // The list stays owned by this object. Changes made through the returned pointer go straight
  // into the list and bypass SetFixedComboValues.
  TStringList* GetFixedComboValues() const { return FFixedComboValues.get(); }
  void SetFixedComboValues(TStrings* Value);

  // This switch and the next are the only ones that start on; the other switches of the class
  // start off.
  bool AutoSizeColOnDblClick = true;
  bool PreciseNodeClick = true;
  bool AllColumnSize = false;
  bool AllRowSize = false;
  bool AllSelect = false;
  bool AutoFocus = false;
  bool CaretPositioning = false;
  bool CheckAllCheck = false;
  bool ColSelect = false;
  bool DirectComboClose = false;
  bool DirectComboDrop = false;
  bool DirectDateClose = false;
  bool DirectDateDrop = false;
  bool DirectEdit = false;
  // Fields that have a setter above are public as well. Writing one directly skips whatever its
  // setter does, so use the setter unless a silent change is intended.
  bool DisjunctRowSelect = false;
  bool DisjunctRowSelectNoCtrl = false;
  bool DisjunctColSelect = false;
  bool DisjunctColSelectNoCtrl = false;
  bool DisjunctCellSelect = false;
  bool EditOnDblClickOnly = false;
  bool HotmailRowSelect = false;
  bool MoveRowOnNodeClick = false;
  bool NoAutoRangeScroll = false;
  bool NodeAllExpandContract = false;
  bool NoScrollOnPartialRow = false;
  bool NoScrollOnPartialCol = false;
  bool PreciseCheckBoxCheck = false;
  bool RangeSelectAndEdit = false;
  bool RowSelect = false;
  bool RowSelectPersistent = false;
  bool SelectOnRightClick = false;
  bool SizeFixedCol = false;
  bool SizeFixedRow = false;
  bool TouchScroll = false;
  // The prefix fce is shared by two enumerations: fceNone is used here for a TGridFixedCellEdit,
  // while fceEdit below sets a TGridFixedCellEditor. Mind the field's type when choosing a value.
  TGridFixedCellEdit FixedRowsEdit = fceNone;
  TGridFixedCellEdit FixedColsEdit = fceNone;
  TGridFixedCellEditor FixedRowsEditor = fceEdit;
  TGridFixedCellEditor FixedColsEditor = fceEdit;
  Integer PartialScrollDelta = 0;
  Integer WheelIncrement = 0;
  TWheelAction WheelAction = waMoveSelection;
  // The prefix wa is shared in the same way: waFocus goes with TWheelActive, waMoveSelection with
  // TWheelAction.
  TWheelActive WheelActive = waFocus;

  TNotifyEvent OnChange;
  TNotifyEvent OnInvalidate;
  TNotifyEvent OnDisableEdit;
  // Unlike the three notifications above, this is a question: the handler supplies the answer that
  // IsDesigning returns. That is how the class learns about design time without holding a pointer
  // to the grid.
  TIsDesigningEvent OnIsDesigning;

 private:
  std::unique_ptr<TStringList> FFixedComboValues;
};

// Another string grid that scrolls, selects or moves along with this one.
class TSyncGrid : public TPersistent {
 public:
  // The owner is fixed here and has no setter, because SetGrid needs it to recognise the owning
  // grid. The keyword explicit keeps a grid pointer from being converted to a TSyncGrid unnoticed.
  explicit TSyncGrid(TZorOdudazEviv* AOwner) : FOwner(AOwner) {}
  void Assign(TPersistent* Source) override;
  TStringGrid* GetGrid() const { return FGrid; }
  // The owning grid itself is ignored: a grid never follows itself.
  void SetGrid(TStringGrid* Value);
  TZorOdudazEviv* GetOwnerGrid() const { return FOwner; }

  // Scrolling, selection and moving are switched separately for each axis, and all six switches
  // start off.
  bool ScrollVertical = false;
  bool ScrollHorizontal = false;
  bool SelectionColumn = false;
  bool SelectionRow = false;
  bool MoveColumn = false;
  bool MoveRow = false;

 private:
  // Neither grid pointer is owned: both are raw and the class declares no destructor, so
  // destroying the settings leaves both grids alive.
  TZorOdudazEviv* FOwner;
  TStringGrid* FGrid = nullptr;
};

// Row banding.
class TBands : public TPersistent {
 public:
  void Assign(TPersistent* Source) override;
  bool GetActive() const { return FActive; }
  void SetActive(bool Value);
  bool GetPrint() const { return FPrint; }
  // Stores without raising OnChange, so switching band printing on or off announces nothing to the
  // screen side.
  void SetPrint(bool Value) { FPrint = Value; }
  TColor GetPrimaryColor() const { return FPrimaryColor; }
  void SetPrimaryColor(TColor Value);
  TColor GetSecondaryColor() const { return FSecondaryColor; }
  void SetSecondaryColor(TColor Value);
  Integer GetPrimaryLength() const { return FPrimaryLength; }
  void SetPrimaryLength(Integer Value);
  Integer GetSecondaryLength() const { return FSecondaryLength; }
  void SetSecondaryLength(Integer Value);
  // There is no setter for the total, as it depends on the two lengths; change those instead.
  Integer GetTotalLength() const { return FTotalLength; }

  TNotifyEvent OnChange;

 private:
  bool FActive = false;
  bool FPrint = false;
  // Both band colours default to system colours, so the bands follow the Windows colour scheme
  // until explicit colours are set.
  TColor FPrimaryColor = clInfoBk;
  TColor FSecondaryColor = clWindow;
  Integer FPrimaryLength = 1;
  Integer FSecondaryLength = 1;
  // Matches the two default lengths, 1 + 1 = 2. If one of those initialisers changes, this one has
  // to change with it.
  Integer FTotalLength = 2;
};

// Holds a single switch that starts off. Setting it raises no event, so a change takes effect only
// when the switch is next read.
class TFocusHelper : public TPersistent {
 public:
  void Assign(TPersistent* Source) override;
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }

 private:
  bool FEnabled = false;
};
