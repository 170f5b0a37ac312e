// The filter drop-down lists and the fixed-cell and filter-edit editors, and
// the grid's handling of a choice in the drop-down lists.
#include "grid/view/FilterControls.h"

#include <commctrl.h>

#include <algorithm>

#include "grid/model/GridFilter.h"
#include "grid/model/ZevIror.h"

namespace {

// The invalid-entry balloon on an edit window: the system's balloon tip, or
// a balloon tooltip with the same title and text where the system shows none.
void ShowBalloon(HWND edit, const UnicodeString& Title, const UnicodeString& Text, TInvalidEntryIcon Icon) {
  // A control whose window does not exist yet has nothing to point at, so no balloon appears.
  if (!edit) return;
  EDITBALLOONTIP tip{sizeof(tip), Title.c_str(), Text.c_str(), Integer(Icon)};
  if (SendMessageW(edit, EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&tip))) return;
  HWND tt = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_BALLOON | TTS_NOPREFIX | TTS_ALWAYSTIP,
                            0, 0, 0, 0, edit, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!tt) return;
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof(ti);
  // A tracking tooltip with absolute placement appears exactly where TTM_TRACKPOSITION puts it and
  // does not wait for the mouse to hover, which suits a message raised by a key or a focus change.
  ti.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  ti.hwnd = edit;
  ti.uId = 1;
  ti.lpszText = const_cast<wchar_t*>(Text.c_str());
  SendMessageW(tt, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  SendMessageW(tt, TTM_SETMAXTIPWIDTH, 0, 300);
  SendMessageW(tt, TTM_SETTITLEW, WPARAM(Icon), reinterpret_cast<LPARAM>(Title.c_str()));
  RECT r;
  GetWindowRect(edit, &r);
  // The position is in screen coordinates, hence GetWindowRect: 10 pixels in from the edit's left
  // edge and 2 pixels above its bottom.
  SendMessageW(tt, TTM_TRACKPOSITION, 0, MAKELPARAM(r.left + 10, r.bottom - 2));
  SendMessageW(tt, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
}

// The validation and storing that both editors end with. EditWindow: where
// a refusal shows its balloon; Balloon: whether it may show one.
template <class C>
bool StopEditing(C* control, HWND EditWindow, bool Balloon, bool FilterEdit) {
  TZorOdudazEviv* g = control->Grid;
  // Without a grid there is nothing to validate against or to store into, so the edit just ends
  // and counts as accepted.
  if (!g) {
    control->SetVisible(false);
    return true;
  }
  UnicodeString text = control->GetText();
  // Starts as true so that a grid without an OnCellValidate handler accepts the text.
  bool valid = true;
  if (g->OnCellValidate) g->OnCellValidate(g, control->Col, control->Row, text, valid);
  if (valid) {
    if (g->OnEditingDone) g->OnEditingDone(g);
    g->SetCellEx(control->Col, control->Row, text);
    control->SetVisible(false);
    if (FilterEdit) g->DoFilterEditDone(control->Col, ftNone);
    return true;
  }
  if (Balloon) ShowBalloon(EditWindow, g->InvalidEntryTitle, g->InvalidEntryText, g->InvalidEntryIcon);
  // Refused text is not stored. Col is a real column while FocusCell is given a display column,
  // hence the conversion. The control takes the focus back last, after the cell has been focused.
  g->FocusCell(g->DisplColIndex(control->Col), control->Row);
  if (control->CanFocus()) control->SetFocus();
  return false;
}

}  // namespace

// ---- value lists ---------------------------------------------------------------------------------

bool CloseDropListOnCancelMode(TWinControl* List, TZorOdudazEviv* Grid, const TRect& Area) {
  POINT p;
  GetCursorPos(&p);
  // Area is in the list's own coordinates, so the screen position is converted before the test.
  if (List->HandleAllocated()) ScreenToClient(List->GetHandle(), &p);
  // The right and bottom edges are exclusive: with a list 100 wide, x = 99 is inside and x = 100
  // is outside. Inside, nothing changes and the list stays open.
  if (p.x >= Area.Left && p.x < Area.Right && p.y >= Area.Top && p.y < Area.Bottom) return false;
  if (Grid) {
    // DoFilterClose needs the column, so the reset to -1, which stands for no open filter column,
    // comes after it.
    Grid->DoFilterClose(Grid->FFilterCol);
    Grid->FFilterCol = -1;
  }
  List->SetVisible(false);
  return true;
}

void TDropList::WMCancelMode(TWMCancelMode& Message) {
  // The 20 pixels above the list hold the header's drop-down button.
  CloseDropListOnCancelMode(this, Grid, TRect(0, -20, GetWidth(), GetHeight()));
  TListBox::WMCancelMode(Message);
}

void TDropList::WMKeyDown(TWMKey& Message) {
  // The key is read before the base class handles the message, so the tests below do not depend on
  // what it leaves in there.
  const Word key = Message.CharCode();
  TListBox::WMKeyDown(Message);
  if (key == VK_RETURN) Pick();
  if (key == VK_ESCAPE) Close();
}

void TDropList::WMLButtonUp(TWMMouse& Message) {
  // The base class finishes the mouse click first, so Pick reports the item index as the release
  // left it.
  TListBox::WMLButtonUp(Message);
  Pick();
}

void TDropCheckList::WMCancelMode(TWMCancelMode& Message) {
  CloseDropListOnCancelMode(this, Grid, TRect(0, 0, GetWidth(), GetHeight()));
  TCheckListBox::WMCancelMode(Message);
}

void TDropCheckList::WMKeyDown(TWMKey& Message) {
  const Word key = Message.CharCode();
  TCheckListBox::WMKeyDown(Message);
  if (key == VK_ESCAPE) Close();
}

void TDropCheckList::ClickCheck() {
  TCheckListBox::ClickCheck();
  // Unlike Pick, this leaves the list visible, so that further values can be ticked.
  if (OnSelect) OnSelect(this, GetItemIndex());
}

// ---- fixed-cell and filter-edit editors ---------------------------------------------------------

TGridTransEdit::TGridTransEdit(TComponent* AOwner) : TEdit(AOwner) { SetBorderStyle(bsNone); }

bool TGridTransEdit::StopEdit() {
  // A balloon needs a title or a text from the grid; with neither, a refusal only returns the
  // focus.
  const bool balloon = Grid && (!Grid->InvalidEntryText.empty() || !Grid->InvalidEntryTitle.empty());
  return StopEditing(this, HandleAllocated() ? GetHandle() : nullptr, balloon, FilterEdit);
}

void TGridTransEdit::WMKillFocus(TWMKillFocus& Message) {
  TEdit::WMKillFocus(Message);
  // StopEdit hides the control once the text is stored. The visibility test keeps a focus loss
  // after that from validating and storing the same text again.
  if (GetVisible()) StopEdit();
}

void TGridTransEdit::KeyPress(wchar_t& Key) {
  if (Key == L'\r') {
    Key = 0;
    StopEdit();
    return;
  }
  TEdit::KeyPress(Key);
}

TGridTransCombo::TGridTransCombo(TComponent* AOwner) : TComboBox(AOwner) {}

bool TGridTransCombo::StopEdit() {
  // In the csDropDownList style a title alone does not bring up the balloon; the grid must have a
  // text as well.
  const bool balloon =
      Grid && (!Grid->InvalidEntryText.empty() || (!Grid->InvalidEntryTitle.empty() && GetStyle() != csDropDownList));
  // The balloon is aimed at the combo's inner edit window rather than the combo itself. The last
  // argument is false, so DoFilterEditDone is not called for a combo.
  return StopEditing(this, GetEditHandle(), balloon, false);
}

void TGridTransCombo::CNCommand(TWMCommand& Message) {
  TComboBox::CNCommand(Message);
  // The combo as a whole (its edit included) lost the focus.
  if (Message.NotifyCode() != CBN_KILLFOCUS || !GetVisible()) return;
  // Focus moving between the combo and its own edit is no leaving.
  const HWND to = GetFocus();
  // A null handle means that no window of this thread has the focus, which counts as leaving.
  if (to && (to == GetHandle() || IsChild(GetHandle(), to))) return;
  StopEdit();
}

void TGridTransCombo::KeyPress(wchar_t& Key) {
  // Enter is swallowed without ending the edit.
  if (Key == L'\r') {
    Key = 0;
    return;
  }
  TComboBox::KeyPress(Key);
}

Integer TGridTransCombo::GetDropWidth() {
  // Once the window exists it is asked directly, since the system may hold another width than the
  // one last set; before that the stored value answers.
  if (HandleAllocated()) return Integer(SendMessageW(GetHandle(), CB_GETDROPPEDWIDTH, 0, 0));
  return FDropWidth;
}

void TGridTransCombo::SetDropWidth(Integer Value) {
  FDropWidth = Value;
  if (HandleAllocated()) SendMessageW(GetHandle(), CB_SETDROPPEDWIDTH, WPARAM(Value), 0);
}

void TGridTransCombo::SizeDropDownWidth() {
  // The control's own width is the minimum; items can only widen the list. Text is measured with
  // the grid's canvas.
  Integer w = GetWidth();
  if (!Grid) return SetDropWidth(w);
  TCanvas* canvas = Grid->GetCanvas();
  // More items than fit the drop-down bring a scroll bar, so more room is kept beside the text.
  // For a control 100 wide, a scrolling list with a text of 80 grows to 105 (80 > 75). Without
  // scrolling a text of 95 still fits, and one of 96 grows the list to 104.
  const bool scrolls = GetItems()->GetCount() > GetDropDownCount();
  for (Integer i = 0; i < GetItems()->GetCount(); ++i) {
    const Integer tw = canvas->TextWidth(GetItems()->Get(i));
    if (scrolls) {
      if (tw > w - 25) w = tw + 25;
    } else if (tw > w - 5) {
      w = tw + 8;
    }
  }
  SetDropWidth(w);
}

// ---- the grid's side ------------------------------------------------------------------------------

void TZorOdudazEviv::CreateFilterControls() {
  // Both lists start hidden and empty-sized inside the grid and close alike.
  const auto place = [this](auto* list) {
    list->Grid = this;
    list->SetVisible(false);
    list->SetBounds(0, 0, 0, 0);
    list->SetParent(this);
    list->OnClose = [this](TObject* s) { FilterClose(s); };
    return list;
  };
  FDropList = place(new TDropList(this));
  FDropList->OnSelect = [this](TObject* s, Integer i) { FilterSelect(s, i); };
  FDropCheckList = place(new TDropCheckList(this));
  FDropCheckList->OnSelect = [this](TObject* s, Integer i) { FilterCheck(s, i); };
}

bool TZorOdudazEviv::FilterListVisible() {
  return (FDropList && FDropList->GetVisible()) || (FDropCheckList && FDropCheckList->GetVisible());
}

void TZorOdudazEviv::CreateFixedEditors() {
  EditTrans = new TGridTransEdit(this);
  EditTrans->Grid = this;
  EditTrans->SetVisible(false);
  EditTrans->SetParent(this);
  EditTrans->OnChange = [this](TObject* s) { FixedEditChange(s); };
  ComboTrans = new TGridTransCombo(this);
  ComboTrans->Grid = this;
  ComboTrans->SetVisible(false);
  ComboTrans->SetParent(this);
  ComboTrans->OnSelect = [this](TObject* s) { FixedComboSelect(s); };
}

void TZorOdudazEviv::FixedEditChange(TObject*) {
  if (OnEditChange) OnEditChange(this, EditTrans->Col, EditTrans->Row, EditTrans->GetText());
}

void TZorOdudazEviv::FixedComboSelect(TObject*) {
  const Integer i = ComboTrans->GetItemIndex();
  // With no valid selection the event still fires, with the index as it is and an empty text.
  const UnicodeString text = i >= 0 && i < ComboTrans->GetItems()->GetCount() ? ComboTrans->GetItems()->Get(i) : UnicodeString();
  if (OnComboChange) OnComboChange(this, ComboTrans->Col, ComboTrans->Row, i, text);
}

void TZorOdudazEviv::FilterClose(TObject*) {
  if (CanFocus()) SetFocus();
}

void TZorOdudazEviv::FilterSelect(TObject* Sender, Integer ItemIndex) {
  // Runs on every way out, the early returns included, so a pick always ends the filter column.
  auto endColumn = ScopeExit([this] { FFilterCol = -1; });
  if (CanFocus()) SetFocus();
  if (FFilterCol < 0 || FFilterCol >= GetAllColCount() || ItemIndex < 0 || ItemIndex >= FDropList->GetCount()) return;
  const bool dataCheck = IsDataCheckCol(FFilterCol);
  GetFilter(FFilterCol, false, false);
  // The index was checked against the drop-down above, but the entries are read from FFilterList,
  // which has its own length and needs its own test.
  if (ItemIndex >= FFilterList->GetCount()) return;
  UnicodeString f = FFilterList->Get(ItemIndex);
  // An entry may carry a caption and a condition separated by a tab: "Big", tab, ">100" gives the
  // name "Big" and the condition ">100". Without a tab the whole entry serves as name.
  const size_t tab = f.find(L'\t');
  const UnicodeString name = tab == UnicodeString::npos ? f : f.substr(0, tab);
  // Check box columns list captions, which are exchanged here for the column's own true and false
  // values. The name keeps the caption.
  if (dataCheck) {
    if (f == FFilterDropDown->TextChecked)
      f = GetColumnCheckTrue(FFilterCol);
    else if (f == FFilterDropDown->TextUnChecked)
      f = GetColumnCheckFalse(FFilterCol);
  }
  // The filter is off while its conditions change, and is applied again below in one go.
  if (AutoFilterUpdate) SetFilterActive(false);
  if (tab != UnicodeString::npos)
    f = f.substr(tab + 1);
  else if (f == FilterDropDownClear)
    f.clear();
  else
    f = QuotedFilterValue(f);  // a cell value, not a condition
  if (OnFilterSelect) OnFilterSelect(Sender, FFilterCol, ItemIndex, name, f);
  // Unless several columns may filter together, a pick also drops the conditions of the other
  // columns.
  if (!FilterDropDownMultiCol) FFilter->Clear();
  if (!f.empty()) {
    TFilterData* item = FFilter->GetColFilter(FFilterCol);
    item->FriendlyName = name;
    item->Condition = f;
  } else {
    FFilter->RemoveColumnFilter(FFilterCol);
  }
  if (AutoFilterUpdate) {
    DoBeforeFilter();
    SetFixedRowAlways(true);
    SetFilterActive(true);
    // Selects the first row below the fixed ones, if the filter left one.
    if (TStringGrid::GetFixedRows() < GetRowCountEx()) SetRowEx(TStringGrid::GetFixedRows());
    DoFilterDone();
  }
}

void TZorOdudazEviv::FilterCheck(TObject* Sender, Integer ItemIndex) {
  TDropCheckList* list = FDropCheckList;
  if (ItemIndex < 0 || ItemIndex >= list->GetCount() || FFilterCol < 0 || FFilterCol >= GetAllColCount()) return;
  if (OnFilterCheckMouseDown) OnFilterCheckMouseDown(Sender, FFilterCol, ItemIndex, list->GetChecked(ItemIndex), list);
  GetFilter(FFilterCol, false, false);
  if (AutoFilterUpdate) SetFilterActive(false);
  if (FilterDropDownMultiCol) {
    // The column's conditions are rebuilt from the ticks, so the old ones go first. Counting down
    // keeps a deletion from shifting the items still to be visited.
    for (Integer i = FFilter->GetCount() - 1; i >= 0; --i)
      if (FFilter->GetItems(i)->Column == FFilterCol) FFilter->Delete(i);
  } else {
    FFilter->Clear();
  }
  const UnicodeString& all = FilterDropDownCheckUnCheckAll;
  bool allChecked = false;
  // Only automatically filled lists treat "everything ticked" as no condition at all; for other
  // lists allChecked stays false and the ticks are always spelled out. The check-all entry at
  // index 0 is left out of the test, and unticking another item clears its tick.
  if (FFilterDropDownAuto) {
    Integer from = 0;
    if (!all.empty()) {
      if (ItemIndex > 0 && !list->GetChecked(ItemIndex)) list->SetChecked(0, false);
      from = 1;
    }
    allChecked = true;
    for (Integer i = from; i < list->GetCount(); ++i) allChecked = allChecked && list->GetChecked(i);
  }
  // A click on the check-all entry passes its new state to all other items.
  if (list->GetItemIndex() == 0 && !all.empty() && list->GetItems()->Get(ItemIndex) == all)
    for (Integer i = 1; i < list->GetCount(); ++i) list->SetChecked(i, list->GetChecked(0));
  if (OnFilterCheckClick) OnFilterCheckClick(Sender, FFilterCol, ItemIndex, list->GetChecked(ItemIndex), list);
  UnicodeString conditions, names;
  if (!allChecked) {
    for (Integer i = 0; i < list->GetCount(); ++i) {
      // Outside incremental mode entry i is read from FFilterList, so items without a counterpart
      // there are skipped. In incremental mode the text comes from the visible list itself.
      if (!list->GetChecked(i) || (!FilterIncremental && i >= FFilterList->GetCount())) continue;
      UnicodeString f = FilterIncremental ? list->GetItems()->Get(i) : FFilterList->Get(i);
      const size_t tab = f.find(L'\t');
      const UnicodeString name = tab == UnicodeString::npos ? f : f.substr(0, tab);
      // Blank cells need a condition of their own, a pair of quotes, because an empty string is
      // skipped below as no condition.
      if (f.empty() || f == L" ")
        f = L"\"\"";
      else if (tab != UnicodeString::npos)
        f = f.substr(tab + 1);
      else if (f != FilterDropDownClear && f != all)
        f = QuotedFilterValue(f);
      if (f == FilterDropDownClear || f == all) f.clear();
      if (OnFilterCheck) OnFilterCheck(Sender, FFilterCol, i, name, f, list);
      if (f.empty()) continue;
      // Ticked values are alternatives joined by a bar: the names "Red" and "Blue" become
      // "Red|Blue". The separator is added only from the second value on.
      conditions += (conditions.empty() ? L"" : L"|") + f;
      names += (names.empty() ? L"" : L"|") + name;
    }
  }
  if (!conditions.empty()) {
    TFilterData* item = FFilter->Add();
    item->FriendlyName = names;
    item->Condition = conditions;
    item->Column = SmallInt(FFilterCol);
    item->CaseSensitive = FFilterDropDown->CaseSensitive;
    if (conditions.find(L"</") != UnicodeString::npos) item->Method = fmLiteral;
  }
  // With no condition left in any column the filter is switched off and DoBeforeFilter is not
  // called, but DoFilterDone runs either way.
  if (FFilter->GetCount() > 0) DoBeforeFilter();
  SetFilterActive(FFilter->GetCount() > 0);
  DoFilterDone();
  list->Invalidate();
}
