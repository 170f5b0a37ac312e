/*
 * Keeps the option groups of a grid: search footer, navigation, mouse actions, followed grid,
 * colour bands and focus helper. Values enter one at a time through setters, or as a whole through
 * Assign, which ignores a null source or one of another type. Setters report through event
 * handlers where the group has them, some at every call and some only on a real change; Assign
 * raises no change event itself. Several settings are coupled: a setter may switch others on or
 * off, or keep a derived value in step, so the order of setter calls can matter.
 */
#include "grid/model/GridOptions.h"

#include "grid/model/ZevIror.h"

// ---- TSearchFooter -------------------------------------------------------------

TSearchFooter::TSearchFooter(TComponent* AOwner, bool InitDesign) : FOwner(AOwner), FFont(new TFont()) {
  // Without InitDesign the captions and hints keep their initial values. In a caption "&" marks
  // the access key, so "Find &next" answers to N.
  if (InitDesign) {
    FFindPrevCaption = L"Find &previous";
    FFindNextCaption = L"Find &next";
    FMatchCaseCaption = L"Match case";
    FHighLightCaption = L"Highlight";
    FHintClose = L"Close";
    FHintFindNext = L"Find next occurrence";
    FHintFindPrev = L"Find previous occurrence";
    FHintHighlight = L"Highlight occurrences";
  }
}

TSearchFooter::~TSearchFooter() = default;

// The handler is optional, and calling an empty one would fail, hence the test.
void TSearchFooter::Changed() {
  if (OnChange) OnChange(this);
}

// Copies the settings without calling Changed, so whoever needs a refresh must ask for it. The
// font is copied into this footer's own object, and FLastSearch and OnChange keep their values.
void TSearchFooter::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TSearchFooter*>(Source);
  if (!src) return;
  FVisible = src->FVisible;
  FColor = src->FColor;
  FColorTo = src->FColorTo;
  FFont->Assign(src->FFont.get());
  FAutoSearch = src->FAutoSearch;
  FAlwaysHighLight = src->FAlwaysHighLight;
  FHighLight = src->FHighLight;
  FSearchColumn = src->FSearchColumn;
  FSearchActiveColumnOnly = src->FSearchActiveColumnOnly;
  FSearchMatchStart = src->FSearchMatchStart;
  FSearchFixedCells = src->FSearchFixedCells;
  FSearchHiddenRows = src->FSearchHiddenRows;
  FSearchDirection = src->FSearchDirection;
  FSearchErrorColor = src->FSearchErrorColor;
  FShowClose = src->FShowClose;
  FShowFindNext = src->FShowFindNext;
  FShowFindPrev = src->FShowFindPrev;
  FShowHighLight = src->FShowHighLight;
  FShowMatchCase = src->FShowMatchCase;
  FShowResults = src->FShowResults;
  FResultFormat = src->FResultFormat;
  FIgnoreHTML = src->FIgnoreHTML;
  FIgnoreAccents = src->FIgnoreAccents;
  FFindNextCaption = src->FFindNextCaption;
  FFindPrevCaption = src->FFindPrevCaption;
  FHighLightCaption = src->FHighLightCaption;
  FMatchCaseCaption = src->FMatchCaseCaption;
  FHintClose = src->FHintClose;
  FHintFindNext = src->FHintFindNext;
  FHintFindPrev = src->FHintFindPrev;
  FHintHighlight = src->FHintHighlight;
  FAutoThemeAdapt = src->FAutoThemeAdapt;
}

namespace {
// Stores and reports every time.
template <class T>
void StoreAlways(T& field, const T& value, const std::function<void()>& changed) {
  // Stored before the report, so the handler reads the new value. Setting the same caption twice
  // reports twice.
  field = value;
  changed();
}
// Stores and reports only a change.
template <class T>
void StoreOnChange(T& field, const T& value, const std::function<void()>& changed) {
  // Setting true over true ends here, without a report.
  if (field == value) return;
  field = value;
  changed();
}
}  // namespace

void TSearchFooter::SetVisible(bool Value) { StoreOnChange(FVisible, Value, [this] { Changed(); }); }
void TSearchFooter::SetColor(TColor Value) { StoreAlways(FColor, Value, [this] { Changed(); }); }
void TSearchFooter::SetColorTo(TColor Value) { StoreAlways(FColorTo, Value, [this] { Changed(); }); }
// The font's content is copied and the caller keeps its object. The report comes at every call,
// without comparing the fonts.
void TSearchFooter::SetFont(TFont* Value) {
  FFont->Assign(Value);
  Changed();
}
// Forgets the last searched text at every call, even when the value stays the same, and raises no
// change event.
void TSearchFooter::SetAutoSearch(bool Value) {
  FAutoSearch = Value;
  FLastSearch.clear();
}
// Reports even when the value stays the same, unlike the neighbouring switches for the find
// buttons, highlight, match case and results.
void TSearchFooter::SetShowClose(bool Value) { StoreAlways(FShowClose, Value, [this] { Changed(); }); }
void TSearchFooter::SetShowFindNext(bool Value) { StoreOnChange(FShowFindNext, Value, [this] { Changed(); }); }
void TSearchFooter::SetShowFindPrev(bool Value) { StoreOnChange(FShowFindPrev, Value, [this] { Changed(); }); }
void TSearchFooter::SetShowHighLight(bool Value) { StoreOnChange(FShowHighLight, Value, [this] { Changed(); }); }
void TSearchFooter::SetShowMatchCase(bool Value) { StoreOnChange(FShowMatchCase, Value, [this] { Changed(); }); }
void TSearchFooter::SetShowResults(bool Value) { StoreOnChange(FShowResults, Value, [this] { Changed(); }); }
void TSearchFooter::SetFindNextCaption(const UnicodeString& Value) {
  StoreAlways(FFindNextCaption, Value, [this] { Changed(); });
}
void TSearchFooter::SetFindPrevCaption(const UnicodeString& Value) {
  StoreAlways(FFindPrevCaption, Value, [this] { Changed(); });
}
void TSearchFooter::SetHighLightCaption(const UnicodeString& Value) {
  StoreAlways(FHighLightCaption, Value, [this] { Changed(); });
}
void TSearchFooter::SetMatchCaseCaption(const UnicodeString& Value) {
  StoreAlways(FMatchCaseCaption, Value, [this] { Changed(); });
}
void TSearchFooter::SetHintClose(const UnicodeString& Value) { StoreAlways(FHintClose, Value, [this] { Changed(); }); }
void TSearchFooter::SetHintFindNext(const UnicodeString& Value) {
  StoreAlways(FHintFindNext, Value, [this] { Changed(); });
}
void TSearchFooter::SetHintFindPrev(const UnicodeString& Value) {
  StoreAlways(FHintFindPrev, Value, [this] { Changed(); });
}
void TSearchFooter::SetHintHighlight(const UnicodeString& Value) {
  StoreAlways(FHintHighlight, Value, [this] { Changed(); });
}
void TSearchFooter::SetAutoThemeAdapt(bool Value) { StoreAlways(FAutoThemeAdapt, Value, [this] { Changed(); }); }

// ---- TNavigation --------------------------------------------------------------------

void TNavigation::Assign(TPersistent* Source) {
  // The copy below goes through the base TNavigationValues, so only the fields held there are
  // replaced and what TNavigation adds itself stays. A setting added to that base is copied
  // without a change here.
  auto* src = dynamic_cast<TNavigation*>(Source);
  if (!src) return;
  // Every setting, without change events.
  static_cast<TNavigationValues&>(*this) = *src;
}

void TNavigation::SetAdvanceDirection(TAdvanceDirection Value) {
  if (AdvanceDirection == Value) return;
  AdvanceDirection = Value;
  if (OnChange) OnChange(this);
}

void TNavigation::SetAdvanceInsert(bool Value) {
  if (AdvanceInsert == Value) return;
  AdvanceInsert = Value;
  if (OnChange) OnChange(this);
}

// Switching on also switches AdvanceOnEnter on; switching off leaves it on. Starting with both
// false, true and then false ends with AdvanceAuto false and AdvanceOnEnter true. The value
// already held returns early, so AdvanceOnEnter is not forced again. No change event is raised.
void TNavigation::SetAdvanceAuto(bool Value) {
  if (AdvanceAuto == Value) return;
  AdvanceAuto = Value;
  if (Value) AdvanceOnEnter = true;
}

// ---- TMouseActions ------------------------------------------------------------------

TMouseActions::TMouseActions() : FFixedComboValues(new TStringList()) {}
TMouseActions::~TMouseActions() = default;

// Going through the setters would alter the copy: a source with HotmailRowSelect on and
// CheckAllCheck off would arrive with both on, and at design time one disjunct mode would clear
// another. A new setting must be added to this list by hand.
void TMouseActions::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TMouseActions*>(Source);
  if (!src) return;
  // Every setting, as plain fields: no side effects, no events.
  AutoSizeColOnDblClick = src->AutoSizeColOnDblClick;
  PreciseNodeClick = src->PreciseNodeClick;
  AllColumnSize = src->AllColumnSize;
  AllRowSize = src->AllRowSize;
  AllSelect = src->AllSelect;
  AutoFocus = src->AutoFocus;
  CaretPositioning = src->CaretPositioning;
  CheckAllCheck = src->CheckAllCheck;
  ColSelect = src->ColSelect;
  DirectComboClose = src->DirectComboClose;
  DirectComboDrop = src->DirectComboDrop;
  DirectDateClose = src->DirectDateClose;
  DirectDateDrop = src->DirectDateDrop;
  DirectEdit = src->DirectEdit;
  DisjunctRowSelect = src->DisjunctRowSelect;
  DisjunctRowSelectNoCtrl = src->DisjunctRowSelectNoCtrl;
  DisjunctColSelect = src->DisjunctColSelect;
  DisjunctColSelectNoCtrl = src->DisjunctColSelectNoCtrl;
  DisjunctCellSelect = src->DisjunctCellSelect;
  EditOnDblClickOnly = src->EditOnDblClickOnly;
  HotmailRowSelect = src->HotmailRowSelect;
  MoveRowOnNodeClick = src->MoveRowOnNodeClick;
  NoAutoRangeScroll = src->NoAutoRangeScroll;
  NodeAllExpandContract = src->NodeAllExpandContract;
  NoScrollOnPartialRow = src->NoScrollOnPartialRow;
  NoScrollOnPartialCol = src->NoScrollOnPartialCol;
  PreciseCheckBoxCheck = src->PreciseCheckBoxCheck;
  RangeSelectAndEdit = src->RangeSelectAndEdit;
  RowSelect = src->RowSelect;
  RowSelectPersistent = src->RowSelectPersistent;
  SelectOnRightClick = src->SelectOnRightClick;
  SizeFixedCol = src->SizeFixedCol;
  SizeFixedRow = src->SizeFixedRow;
  TouchScroll = src->TouchScroll;
  FixedRowsEdit = src->FixedRowsEdit;
  FixedColsEdit = src->FixedColsEdit;
  FixedRowsEditor = src->FixedRowsEditor;
  FixedColsEditor = src->FixedColsEditor;
  PartialScrollDelta = src->PartialScrollDelta;
  WheelIncrement = src->WheelIncrement;
  WheelAction = src->WheelAction;
  WheelActive = src->WheelActive;
  // The strings are copied into this object's own list, so the two objects do not share one.
  FFixedComboValues->Assign(src->FFixedComboValues.get());
}

// The handler answers through its second argument. Without a handler the answer is false, and the
// disjunct modes can then be combined.
bool TMouseActions::IsDesigning() {
  bool designing = false;
  if (OnIsDesigning) OnIsDesigning(this, designing);
  return designing;
}

// Switching the mode off leaves the other two as they are, and so does switching it on at run
// time.
void TMouseActions::SetDisjunctRowSelect(bool AValue) {
  DisjunctRowSelect = AValue;
  // At design time the three disjunct modes exclude each other.
  if (AValue && IsDesigning()) DisjunctColSelect = DisjunctCellSelect = false;
}

void TMouseActions::SetDisjunctColSelect(bool AValue) {
  DisjunctColSelect = AValue;
  // The other fields are written directly and not through their setters, so no setter calls
  // another. With the row mode on at design time, switching the column mode on leaves only the
  // column mode.
  if (AValue && IsDesigning()) DisjunctRowSelect = DisjunctCellSelect = false;
}

void TMouseActions::SetDisjunctCellSelect(bool AValue) {
  DisjunctCellSelect = AValue;
  if (AValue && IsDesigning()) DisjunctRowSelect = DisjunctColSelect = false;
}

// Switching on brings disjunct row selection and CheckAllCheck with it; switching off does not
// take them back. The repaint is requested at every call, even for the value already held.
void TMouseActions::SetHotmailRowSelect(bool AValue) {
  HotmailRowSelect = AValue;
  if (AValue) DisjunctRowSelect = CheckAllCheck = true;
  if (OnInvalidate) OnInvalidate(this);
}

// The handler is called whenever true is set, even if it was already set, and not when the option
// is switched off.
void TMouseActions::SetEditOnDblClickOnly(bool AValue) {
  EditOnDblClickOnly = AValue;
  if (AValue && OnDisableEdit) OnDisableEdit(this);
}

void TMouseActions::SetWheelAction(TWheelAction Value) {
  if (WheelAction == Value) return;
  WheelAction = Value;
  if (OnChange) OnChange(this);
}

// Copies the strings; the caller keeps its own list.
void TMouseActions::SetFixedComboValues(TStrings* Value) { FFixedComboValues->Assign(Value); }

// ---- TSyncGrid, TBands, TFocusHelper ---------------------------------------------------

void TSyncGrid::SetGrid(TStringGrid* Value) {
  // A grid cannot follow itself: such a call is ignored and the grid followed so far stays.
  if (Value == static_cast<TStringGrid*>(FOwner)) return;
  // The owning grid hears when the followed grid goes, wherever it is owned.
  if (FGrid && FOwner) FOwner->RemoveFreeNotification(FGrid);
  // The notification for the former grid must be withdrawn before this line, as its pointer is
  // lost here. Null ends the following, and no new notification is asked for.
  FGrid = Value;
  if (FGrid && FOwner) FOwner->FreeNotification(FGrid);
}

void TSyncGrid::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TSyncGrid*>(Source);
  if (!src) return;
  // Goes through the setter so that this object's owner, not the source's, is registered for the
  // followed grid's end; a plain pointer copy would leave it unregistered. If the source follows
  // this object's own grid, the setter ignores it and only the switches below are copied.
  SetGrid(src->FGrid);
  ScrollVertical = src->ScrollVertical;
  ScrollHorizontal = src->ScrollHorizontal;
  SelectionColumn = src->SelectionColumn;
  SelectionRow = src->SelectionRow;
  MoveColumn = src->MoveColumn;
  MoveRow = src->MoveRow;
}

void TBands::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TBands*>(Source);
  if (!src) return;
  FActive = src->FActive;
  FPrimaryColor = src->FPrimaryColor;
  FPrimaryLength = src->FPrimaryLength;
  FSecondaryColor = src->FSecondaryColor;
  FSecondaryLength = src->FSecondaryLength;
  FPrint = src->FPrint;
  // Derived again from the two lengths just copied, so the sum holds here as it does after the
  // length setters: 3 and 2 give 5. No change event is raised.
  FTotalLength = FPrimaryLength + FSecondaryLength;
}

// Reports in both directions, since switching the bands off changes the picture as much as
// switching them on.
void TBands::SetActive(bool Value) {
  if (FActive == Value) return;
  FActive = Value;
  if (OnChange) OnChange(this);
}

void TBands::SetPrimaryColor(TColor Value) {
  if (FPrimaryColor == Value) return;
  FPrimaryColor = Value;
  // While the bands are inactive the colour is stored silently; the report of a later
  // SetActive(true) covers it.
  if (FActive && OnChange) OnChange(this);
}

void TBands::SetSecondaryColor(TColor Value) {
  if (FSecondaryColor == Value) return;
  FSecondaryColor = Value;
  if (FActive && OnChange) OnChange(this);
}

void TBands::SetPrimaryLength(Integer Value) {
  if (FPrimaryLength == Value) return;
  FPrimaryLength = Value;
  // Kept in step even while inactive, and before the event, so the handler sees the new sum. A
  // primary length going from 1 to 3 beside a secondary length of 2 raises the total from 3 to 5.
  FTotalLength = FPrimaryLength + FSecondaryLength;
  if (FActive && OnChange) OnChange(this);
}

void TBands::SetSecondaryLength(Integer Value) {
  if (FSecondaryLength == Value) return;
  FSecondaryLength = Value;
  // The same sum as in SetPrimaryLength: whichever length changes, the total must follow before
  // anyone is told.
  FTotalLength = FPrimaryLength + FSecondaryLength;
  if (FActive && OnChange) OnChange(this);
}

// FEnabled is the one setting copied, without any event; a source of another type leaves it
// unchanged.
void TFocusHelper::Assign(TPersistent* Source) {
  if (auto* src = dynamic_cast<TFocusHelper*>(Source)) FEnabled = src->FEnabled;
}
