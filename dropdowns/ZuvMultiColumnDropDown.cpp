// The multi-column drop-down: construction, the list in the popup, sizing to
// whole rows and to the columns, choosing and closing, styles and copying.
#include "dropdowns/ZuvMultiColumnDropDown.h"

#include "vcl/Math.h"
#include "vcl/SysUtils.h"

using namespace ZuvMultiColumnDropDown;

TZuvMultiColumnDropDown::TZuvMultiColumnDropDown(TComponent* AOwner)
    : TZuvCustomDropDown(AOwner), FHeaderFont(std::make_unique<TFont>()) {
  // The base applied its default styles before this part existed.
  if (!IsDesigning()) CreateDropDownForm();
  // The header and line colours of the preset are replaced further down; its header font colour
  // stays, as nothing below touches it.
  ApplyListStyle(GetComponentStyle());
  FColumnSizing = false;
  FLookupColumn = 0;
  FHeaderColorTo = 0x808080;
  FHeaderColor = clWhite;
  FHeaderHeight = 25;
  // This value lasts only until SetSelectionColorStyle(scOffice2007) below, which sets the line
  // colour to 0xF1EDEB and the fixed line colour to 0xD1BBA4.
  FLineColor = 0xC0C0C0;
  // At run time CreateDropDownForm has already run by now, so it must not read the items or
  // columns.
  FItems = std::make_unique<TDropDownItems>(this);
  FColumns = std::make_unique<TDropDownColumns>(this);
  SetDropDownColor(clWhite);
  SetDropDownHeight(200);
  // -1 means no item is selected. List rows count from the header, so item i sits in row i + 1.
  FItemIndex = FOldItemIndex = -1;
  FLookupList = std::make_unique<TStringList>();
  FMatchCase = false;
  FMatchStart = true;
  SetAutoSelect(true);
  FPending = false;
  FDropDownAutoWidth = true;
  SetSelectionColorStyle(scOffice2007);
  FSelectionTextColor = clBlack;
  FColumnSizeWithDropDown = true;
  FDropDownRowHeight = 22;
}

TZuvMultiColumnDropDown::~TZuvMultiColumnDropDown() {
  DestroyingWindowed();
  // The handlers capture this and the list keeps a pointer back, so both are cut here in case the
  // list is freed after this body has run.
  if (FGrid) {
    FGrid->OnSelectCell = nullptr;
    FGrid->OnSelect = nullptr;
    FGrid->SetZivEduzAzod(nullptr);
  }
}

// ---- Items and lookup -------------------------------------------------------------------

void TZuvMultiColumnDropDown::SetItemIndex(Integer Value) {
  // With three items, 3 is ignored and 2 is taken. A negative value passes: it leaves the text
  // empty, so -1 clears the edit as well as the selection.
  if (Value >= FItems->GetCount()) return;
  FItemIndex = Value;
  UnicodeString text;
  if (Value >= 0 && FLookupColumn >= 0) text = FItems->GetItems(Value)->Column(FLookupColumn);
  // The same text is not written again, so a selection in it stays.
  if (text != GetTextEx()) SetTextEx(text);
}

// The match is exact; neither FCaseSensitive nor FMatchCase is consulted.
Integer TZuvMultiColumnDropDown::GetItemIndex(const UnicodeString& Value) {
  return FItems->IndexInColumn(FLookupColumn, Value);
}

// Adds one entry per item in item order, an empty one where the item lacks the column, so entry i
// belongs to item i. A negative lookup column leaves the list empty.
void TZuvMultiColumnDropDown::UpdateLookupList() {
  FLookupList->Clear();
  if (FItems->GetCount() == 0 || FLookupColumn < 0) return;
  for (Integer i = 0; i < FItems->GetCount(); ++i) FLookupList->Add(FItems->GetItems(i)->Column(FLookupColumn));
}

void TZuvMultiColumnDropDown::SetLookupColumn(Integer Value) {
  FLookupList->Clear();
  FLookupColumn = Value;
  UpdateLookupList();
}

// ---- The list in the popup -----------------------------------------------------------------

void TZuvMultiColumnDropDown::CreateDropDownForm() {
  TZuvCustomDropDown::CreateDropDownForm();
  if (!FDropDownForm) return;
  // The list is created once and reused; a repeated call only resets its link, bounds and colour.
  if (!FGrid) {
    FGrid = new TZuvColGrid(this);
    FGrid->SetParent(FDropDownForm);
  }
  FGrid->SetZivEduzAzod(this);
  FGrid->SetBounds(0, 0, FGrid->GetWidth(), 180);
  FGrid->SetColor(GetDropDownColor());
  FGrid->SetDoubleBuffered(true);
  SetControl(FGrid);
}

void TZuvMultiColumnDropDown::SetCenterControl() {
  // Puts the list back as the popup's control if another one took its place, before the base lays
  // the control out.
  if (FGrid && FControl != FGrid) SetControl(FGrid);
  TZuvCustomDropDown::SetCenterControl();
}

void TZuvMultiColumnDropDown::SetListRow(Integer Row) {
  // Without a row below the fixed ones the clamp would get a lower bound above its upper one, so
  // the call ends here.
  if (!FGrid || FGrid->GetRowCount() <= FGrid->GetFixedRows()) return;
  // With one fixed row and five rows in all the range is 1 to 4: 0 becomes 1 and 9 becomes 4.
  Row = std::clamp(Row, FGrid->GetFixedRows(), FGrid->GetRowCount() - 1);
  // While this is set OnColGridSelectCell ignores the row change, so neither FItemIndex nor the
  // edit's text moves.
  auto sync = SetForScope(FListSync, true);
  FGrid->SetRow(Row);
}

void TZuvMultiColumnDropDown::BeforeDropDown() {
  TZuvCustomDropDown::BeforeDropDown();
  FDropDownForm->SetCancelOnDeActivate(false);
  // Keeps the SetRow calls made during opening from selecting an item. DoShowDropDown clears it
  // when it returns.
  FShowing = true;
  if (FGrid) {
    // Refills the list from the items, so the row can only be placed afterwards.
    FGrid->Initialize(this);
    FGrid->SetOptions(FGrid->GetOptions() + TGridOptions{goThumbTracking});
    FGrid->SetColor(GetDropDownColor());
    FGrid->OnSelectCell = [this](TObject* s, Integer c, Integer r, bool& can) { OnColGridSelectCell(s, c, r, can); };
    FGrid->OnSelect = [this](TObject* s) { OnColGridSelect(s); };
    // Item 2 gives row 3. With no selection the result is 0, the header row, and the next line
    // falls back to row 1.
    const Integer row = FItemIndex + 1;
    FGrid->SetRow(row >= FGrid->GetFixedRows() && row <= FGrid->GetRowCount() - 1 ? row : 1);
  }
  // The selection that a cancel in DoHideDropDown returns to.
  FOldItemIndex = FItemIndex;
}

void TZuvMultiColumnDropDown::UpdateDropDownSize() {
  TZuvCustomDropDown::UpdateDropDownSize();
  // Runs after the base so that the width the list asks for replaces the one set there.
  if (FDropDownAutoWidth && FDropDownForm && FGrid) FitPopupToGrid(FGrid, FDropDownForm, GetDropDownBorderWidth());
}

// Trims the popup's height so that no row is cut off at the bottom; a popup the user can resize
// keeps its height.
void TZuvMultiColumnDropDown::AdaptDropDownSize(Integer& Height) {
  if (GetDropDownSizeable()) return;
  const Integer extra = (GetDropDownHeader()->GetVisible() ? GetDropDownHeader()->GetHeight() : 0) +
                        (GetDropDownFooter()->GetVisible() ? GetDropDownFooter()->GetHeight() : 0) + FHeaderHeight +
                        2;
  // With height 200, a 25 pixel column header, 22 pixel rows and no popup header or footer, extra
  // is 27, 173 / 22 gives 7 rows and the height becomes 181. A height of 20 gives 0 rows and grows
  // to 27. The row height setter refuses values below 1, so the division holds.
  const Integer rows = (Height - extra) / FDropDownRowHeight;
  Height = rows * FDropDownRowHeight + extra;
}

void TZuvMultiColumnDropDown::DoShowDropDown() {
  if (!GetEnabled() || GetReadOnly()) return;
  FStartIndex = FItemIndex;
  // BeforeDropDown sets the showing flag; it ends with the opening.
  auto showing = ScopeExit([this] { FShowing = false; });
  TZuvCustomDropDown::DoShowDropDown();
  // The base may return without having opened the popup.
  if (!FDroppedDown || !FGrid) return;
  SyncColWidths();
  if (FGrid->GetRowCount() > 1) {
    // With no selection row 1 is highlighted, yet FItemIndex stays -1 because FShowing is still
    // set.
    const Integer row = FItemIndex + 1 > 0 && FItemIndex + 1 < FGrid->GetRowCount() ? FItemIndex + 1 : 1;
    FGrid->SetRow(row);
    // If row 12 is out of view and 7 rows are visible, the top row becomes 12 - 7 + 1 = 6, so rows
    // 6 to 12 show.
    const TRect r = FGrid->CellRect(FGrid->GetFixedCols(), FGrid->GetRow());
    // Out of view: the row goes to the bottom of the view.
    if (r.Left <= 0 && r.Top <= 0) FGrid->SetTopRow(FGrid->GetRow() - FGrid->GetVisibleRowCount() + 1);
  }
}

void TZuvMultiColumnDropDown::SyncColWidths() {
  if (!FColumnSizeWithDropDown || !FGrid) return;
  // Scales from the widths stored in FColumns, not from the list's current ones, so rounding does
  // not build up over repeated sizing steps.
  ScaleColumnWidths(FGrid, FColumns.get(), FDropDownForm ? FDropDownForm->GetWidth() : GetWidth());
}

void TZuvMultiColumnDropDown::OnDropDownSizing() {
  TZuvCustomDropDown::OnDropDownSizing();
  SyncColWidths();
}

// ---- Choosing and closing ------------------------------------------------------------------

void TZuvMultiColumnDropDown::OnColGridSelectCell(TObject*, Integer, Integer ARow, bool&) {
  // Moving through the list selects at once and updates the edit, except for wheel scrolling,
  // opening and SetListRow. Subtracting 1 skips the header row.
  if (FGrid && !FGrid->GetMouseWheelFlag() && !FShowing && !FListSync) SetItemIndex(ARow - 1);
}

void TZuvMultiColumnDropDown::OnColGridSelect(TObject*) {
  if (!FGrid) return;
  if (FGrid->GetConfirmFlag()) SetItemIndex(FGrid->GetRow() - 1);
  // Closing comes before DoSelect, so an OnSelect handler sees the popup closed and the final
  // ItemIndex.
  DoHideDropDown(false);
  DoSelect();
}

void TZuvMultiColumnDropDown::OnColGridKeyDown(TObject*, Word& Key, TShiftState) {
  if (Key == VK_RETURN) DoHideDropDown(false);
  if (Key == VK_ESCAPE) DoHideDropDown(true);
}

void TZuvMultiColumnDropDown::DoHideDropDown(bool Cancel) {
  // A popup that is already hidden has nothing to accept or undo, so a second call leaves the
  // selection alone.
  if (!FDropDownForm || !FDropDownForm->GetVisible()) {
    TZuvCustomDropDown::DoHideDropDown(Cancel);
    return;
  }
  TZuvCustomDropDown::DoHideDropDown(Cancel);
  if (!Cancel) {
    if (FGrid && FGrid->GetConfirmFlag()) SetItemIndex(FGrid->GetRow() - 1);
    // The accepted item becomes the one to return to.
    FOldItemIndex = FItemIndex;
  } else if (FItemIndex != FOldItemIndex) {
    // Undoes the selections made while moving through the list: opened on item 2, moved to 5 and
    // cancelled, the edit shows item 2 again.
    SetItemIndex(FOldItemIndex);
  }
}

// ---- Styles -----------------------------------------------------------------------------------

void TZuvMultiColumnDropDown::SetSelectionColorStyle(TSelectionColorStyle Value) {
  // Sets both line colours too, so line colours of one's own must be set after the style, as the
  // ApplyListStyle template does. scCustom keeps the current ones.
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

namespace ZuvMultiColumnDropDown {
namespace {
// Rows are found by the style's number, so their order must match TWYNStyle. kKeep leaves a
// setting untouched, whereas clNone is written like any colour. Selection holds a style under
// skStyle and a colour under skColour.
const TListPreset kListPresets[] = {
    /* tsOffice2003Blue      */ {0xD68759, 0x933803, clWhite, skStyle, scOffice2007, clBlack, 0x962D00, 0x962D00},
    /* tsOffice2003Silver    */ {0xBDA4A5, 0x957475, kKeep, skStyle, scOffice2007, clBlack, 0x947C7C, 0x947C7C},
    /* tsOffice2003Olive     */ {0x82C0AF, 0x447A63, kKeep, skStyle, scOffice2007, clBlack, 0x588060, 0x588060},
    /* tsOffice2003Classic   */ {0x808080, 0x808080, kKeep, skStyle, scOffice2007, clBlack, 0x808080, 0x808080},
    /* tsOffice2007Luna      */ {0xFFEFE3, 0xFFD2AF, 0x723708, skStyle, scOffice2007, clBlack, 0xFFD2AF, 0xFFD2AF},
    /* tsOffice2007Obsidian  */ {0xF2F1F0, 0xC9C2BD, 0x433C37, skStyle, scOffice2007, clBlack, 0x5C534C, 0x5C534C},
    /* tsWindowsXP           */ {clBtnFace, clBtnFace, clBlack, skColour, clHighlight, clHighlightText, 0xC0C0C0, clBlack},
    /* tsWhidbey             */ {0xEBEEEF, 0x7E9898, clWhite, skStyle, scOffice2007, clBlack, 0x962D00, 0x962D00},
    /* tsCustom              */ {kKeep, kKeep, kKeep, skKeep, 0, kKeep, kKeep, kKeep},
    /* tsOffice2007Silver    */ {0xF8F7F6, 0xE8E0DB, 0x8B4215, skStyle, scOffice2007, clBlack, 0x74706F, 0x74706F},
    /* tsWindowsVista        */ {0xFFFDF9, 0xFFFAF0, clBlack, skStyle, scWindowsVista, clBlack, 0xFCF2DA, 0xFCF2DA},
    /* tsWindows7            */ {0xFDFBFA, 0xFDF3EB, clBlack, skStyle, scWindows7, clBlack, 0xFBD6B8, 0xFBD6B8},
    /* tsTerminal            */ {clBtnFace, clBtnFace, clBlack, skColour, clHighlight, clHighlightText, 0x808080, 0x808080},
    /* tsOffice2010Blue      */ {0xEDDBCD, clNone, 0x5B391E, skColour, 0x6CD0FF, clBlack, 0xEEDDCF, 0xEEDDCF},
    /* tsOffice2010Silver    */ {0xEDE9E5, clNone, 0x5B391E, skColour, 0x6CD0FF, clBlack, 0xEEDDCF, 0xEEDDCF},
    /* tsOffice2010Black     */ {0x828282, clNone, 0xD7D7D6, skColour, 0x6CD0FF, clBlack, 0xEEDDCF, 0xEEDDCF},
    /* tsWindows8            */ {0xF7F6F5, clNone, clBlack, skColour, 0xF7E0C9, clBlack, 0xE4E3E2, 0xE4E3E2},
    /* tsOffice2013White     */ {clWhite, clNone, clBlack, skColour, 0xFCE2C8, clBlack, 0xD4D4D4, 0xD4D4D4},
    /* tsOffice2013LightGray */ {0xF6F6F6, clNone, clBlack, skColour, 0xFCE2C8, clBlack, 0xC6C6C6, 0xC6C6C6},
    /* tsOffice2013Gray      */ {0xE5E5E5, clNone, clBlack, skColour, 0xFCE2C8, clBlack, 0xABABAB, 0xABABAB},
    /* tsWindows10           */ {0xF7F6F5, clNone, clBlack, skColour, 0xF7E0C9, clBlack, 0xE4E3E2, 0xE4E3E2},
    /* tsOffice2016White     */ {clWhite, clNone, clBlack, skColour, 0xE3BDA3, clBlack, 0xD4D4D4, 0xD4D4D4},
    /* tsOffice2016Gray      */ {0x444444, clNone, 0xF0F0F0, skColour, 0xB2B2B2, clBlack, 0x444444, 0x444444},
    /* tsOffice2016Black     */ {0x444444, clNone, clWhite, skColour, 0x444444, clWhite, 0x6A6A6A, 0x6A6A6A},
};

}  // namespace

const TListPreset* ListPreset(TWYNStyle AStyle) {
  // The table has 24 rows: style 23 gets the last one, 24 gets nullptr and ApplyListStyle then
  // changes nothing.
  return Integer(AStyle) < Integer(std::size(kListPresets)) ? &kListPresets[AStyle] : nullptr;
}
}  // namespace ZuvMultiColumnDropDown

// The namespace must be spelled out, as the plain name would find this member instead of the
// template.
void TZuvMultiColumnDropDown::ApplyListStyle(TWYNStyle AStyle) { ZuvMultiColumnDropDown::ApplyListStyle(this, AStyle); }

void TZuvMultiColumnDropDown::SetComponentStyle(TWYNStyle AStyle) {
  TZuvCustomDropDown::SetComponentStyle(AStyle);
  // The preset writes to the header font, so it is applied only while that font exists.
  if (FHeaderFont) ApplyListStyle(AStyle);
}

// ---- Copying ------------------------------------------------------------------------------------

void TZuvMultiColumnDropDown::Assign(TPersistent* Source) {
  TZuvCustomDropDown::Assign(Source);
  auto* s = dynamic_cast<TZuvMultiColumnDropDown*>(Source);
  // A source of another class passes on only what the base copies.
  if (!s) return;
  FCaseSensitive = s->FCaseSensitive;
  FDropDownAutoWidth = s->FDropDownAutoWidth;
  FDropDownRowHeight = s->FDropDownRowHeight;
  FLineColor = s->FLineColor;
  FFixedLineColor = s->FFixedLineColor;
  FColumnSizing = s->FColumnSizing;
  FColumnSizeWithDropDown = s->FColumnSizeWithDropDown;
  FColumns->Assign(s->FColumns.get());
  FHeaderColor = s->FHeaderColor;
  FHeaderColorTo = s->FHeaderColorTo;
  FHeaderHeight = s->FHeaderHeight;
  FHeaderFont->Assign(s->FHeaderFont.get());
  FLookupColumn = s->FLookupColumn;
  FSelectionTextColor = s->FSelectionTextColor;
  FItems->Assign(s->FItems.get());
  // Written directly, not through SetItemIndex, so the edit's text is not rewritten here. The
  // index refers to the items copied just above.
  FItemIndex = s->FItemIndex;
}

void TZuvMultiColumnDropDown::Loaded() {
  TZuvCustomDropDown::Loaded();
  // The items are complete only once loading ends, so the lookup entries are rebuilt here.
  UpdateLookupList();
}

// ---- Streaming --------------------------------------------------------------------------------

void TDropDownColumn::DeclareProperties(TPropertyList& P) {
  TCollectionItem::DeclareProperties(P);
  using C = TDropDownColumn;
  // A value equal to its default is not stored, so each default here must equal the field's
  // initial value, such as 80 for Width; otherwise a loaded column would differ from the saved
  // one.
  P.Add(L"Wordwrap", &C::GetWordwrap, &C::SetWordwrap).SetDefault(0);
  P.Add(L"Width", &C::GetWidth, &C::SetWidth).SetDefault(80);
  P.Add(L"AutoSize", &C::GetAutoSize, &C::SetAutoSize).SetDefault(0);
  P.Add(L"Header", &C::GetHeader, &C::SetHeader);
  P.Add(L"Alignment", &C::GetAlignment, &C::SetAlignment).SetDefault(taLeftJustify);
  P.AddColor(L"Color", &C::GetColor, &C::SetColor).SetDefault(clWhite);
  P.Add(L"ColumnType", &C::GetColumnType, &C::SetColumnType).SetDefault(ctText);
  P.Add(L"Font", &C::GetFont);
  P.Add(L"Ellipsis", &C::GetEllipsis, &C::SetEllipsis).SetDefault(0);
}

void TDropDownItem::DeclareProperties(TPropertyList& P) {
  TCollectionItem::DeclareProperties(P);
  P.Add(L"ImageIndex", &TDropDownItem::GetImageIndex, &TDropDownItem::SetImageIndex).SetDefault(-1);
  P.Add(L"Text", &TDropDownItem::GetText);
  P.Add(L"Tag", &TDropDownItem::GetTag, &TDropDownItem::SetTag).SetDefault(0);
}

void TZuvMultiColumnDropDown::DeclareProperties(TPropertyList& P) {
  TZuvCustomDropDown::DeclareProperties(P);
  using M = TZuvMultiColumnDropDown;
  P.Add(L"Columns", &M::GetColumns);
  P.Add(L"Items", &M::GetItems);
  P.Add(L"LookupColumn", &M::GetLookupColumn, &M::SetLookupColumn).SetDefault(0);
  // Declared after Items and LookupColumn because SetItemIndex refuses an index beyond the items
  // present and takes the text from the lookup column. The cast picks the getter without
  // parameters from the two overloads.
  P.Add(L"ItemIndex", static_cast<Integer (M::*)() const>(&M::GetItemIndex), &M::SetItemIndex).SetDefault(-1);
  P.Add(L"CaseSensitive", &M::GetCaseSensitive, &M::SetCaseSensitive).SetDefault(0);
  P.AddColor(L"HeaderColor", &M::GetHeaderColor, &M::SetHeaderColor).SetDefault(clWhite);
  P.AddColor(L"HeaderColorTo", &M::GetHeaderColorTo, &M::SetHeaderColorTo).SetDefault(0x808080);
  P.Add(L"HeaderHeight", &M::GetHeaderHeight, &M::SetHeaderHeight).SetDefault(25);
  P.Add(L"HeaderFont", &M::GetHeaderFont);
  // The default is the value a new drop-down has, so a stored 808080 comes back.
  P.AddColor(L"LineColor", &M::GetLineColor, &M::SetLineColor).SetDefault(0xF1EDEB);
  // Equals the value the constructor ends up with through scOffice2007; change both together.
  P.AddColor(L"FixedLineColor", &M::GetFixedLineColor, &M::SetFixedLineColor).SetDefault(0xD1BBA4);
  P.AddColor(L"SelectionTextColor", &M::GetSelectionTextColor, &M::SetSelectionTextColor).SetDefault(clBlack);
  P.Add(L"ColumnSizing", &M::GetColumnSizing, &M::SetColumnSizing).SetDefault(0);
  P.Add(L"ColumnSizeWithDropDown", &M::GetColumnSizeWithDropDown, &M::SetColumnSizeWithDropDown).SetDefault(1);
  P.Add(L"DropDownAutoWidth", &M::GetDropDownAutoWidth, &M::SetDropDownAutoWidth).SetDefault(1);
  P.Add(L"DropDownRowHeight", &M::GetDropDownRowHeight, &M::SetDropDownRowHeight).SetDefault(22);
}
