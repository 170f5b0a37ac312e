// Editing fixed cells (headers and the filter-edit row) with the grid's own
// small editors, and the edit or combo placed over a CONTROL tag of a
// mini-HTML cell.
#include "grid/model/ZevIror.h"
#include "grid/model/GridFilter.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/view/ControlEditors.h"
#include "grid/view/FilterControls.h"
#include "render/RazHTMLE.h"

// Places small editors over grid cells in two separate ways. Fixed cells are edited with EditTrans
// or ComboTrans, which receive the cell text, the real column and the display row before they take
// the focus. CONTROL tags in HTML cells use FEditControl or FComboControl: ControlEnter records
// the cell, id and type in FCtrlXY, FCtrlID and FCtrlType, and ControlExit later uses them to
// write the value back into the cell's markup. FCtrlEditing is true between those two calls.
void TZorOdudazEviv::StartFixedEdit(Integer x, Integer y, bool FilterEdit) {
  // An open editor whose value the validation refuses stays open, and no
  // other fixed cell starts editing meanwhile.
  if (EditTrans && EditTrans->GetVisible() && !EditTrans->StopEdit()) return;
  if (ComboTrans && ComboTrans->GetVisible() && !ComboTrans->StopEdit()) return;
  bool CanEdit = true;
  if (OnCanEditCell) OnCanEditCell(this, y, x, CanEdit);
  if (!CanEdit || !EditTrans || !ComboTrans) return;
  // These two keep the display column, whereas the editors' Col further down gets the real column
  // from RealColIndex.
  FFixedEditCol = x;
  FFixedEditRow = y;
  // Every fixed column edits with the row-header editor, not only column 0.
  TGridFixedCellEditor AEditor =
      x < GetFixedColsEx() ? FMouseActions->FixedColsEditor : FMouseActions->FixedRowsEditor;
  // The combo's own list is filled first and then handed to DoFixedCellEdit, so the fixed values
  // are already in it during that call.
  ComboTrans->GetItems()->Assign(FMouseActions->GetFixedComboValues());
  DoFixedCellEdit(x, y, AEditor, ComboTrans->GetItems());
  TRect r = CellRect(x, y);
  // A cell of (0, 0, 100, 22) gives (1, 3, 99, 21), so the edit becomes 98 wide and 18 high.
  r = TRect(r.Left + 1, r.Top + 1 + 2, r.Right - 1, r.Bottom - 1);
  const Integer rc = RealColIndex(x);
  if (FilterEdit) {
    // The filter row keeps 19 pixels free at the left of the edit, and forcing fceEdit means the
    // combo branch below is not taken, whatever editor was chosen above.
    r.Left += 19;
    AEditor = fceEdit;
    EditTrans->SetColor(FFilterEdit->GetColor());
  }
  if (AEditor == fceComboEdit || AEditor == fceComboList) {
    ComboTrans->SetBounds(r.Left - 1, r.Top - 1, r.Right - r.Left + 1, r.Bottom - r.Top);
    ComboTrans->SetStyle(AEditor == fceComboEdit ? csDropDown : csDropDownList);
    ComboTrans->SetDropDownCount(FControlLook->DropDownCount);
    const UnicodeString text = GetCellEx(rc, y);
    ComboTrans->SetText(text);
    // A text that is not among the items gives index -1, which means no selected item in a pure
    // list.
    if (AEditor == fceComboList) ComboTrans->SetItemIndex(ComboTrans->GetItems()->IndexOf(text));
    if (FNavigation->AutoComboDropSize) ComboTrans->SizeDropDownWidth();
    ComboTrans->Col = rc;
    ComboTrans->Row = y;
    ComboTrans->SetVisible(true);
    ComboTrans->SetFocus();
    return;
  }
  EditTrans->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  EditTrans->SetText(GetCellEx(rc, y));
  EditTrans->Col = rc;
  EditTrans->Row = y;
  EditTrans->SetVisible(true);
  // Assigned for both kinds of edit, so a plain header edit clears the flag a filter edit left
  // behind.
  EditTrans->FilterEdit = FilterEdit;
  EditTrans->SetFocus();
}

void TZorOdudazEviv::ShowFixedInplaceEdit(Integer Col, Integer Row) {
  if (!IsFixed(Col, Row)) throw Exception(L"Cannot start fixed inplace editor in non-fixed cell");
  StartFixedEdit(Col, Row, false);
}

// Works through the focus alone: the grid takes it back if it can, and neither editor is touched
// here.
void TZorOdudazEviv::HideFixedInplaceEdit() {
  if (CanFocus()) SetFocus();
}

void TZorOdudazEviv::ControlEnter(const UnicodeString& S, const UnicodeString& CT, const UnicodeString& CID,
                                  const UnicodeString& CV, const TRect& CR, Integer X, Integer RX, Integer Y) {
  const UnicodeString type = UpperCase(CT);
  // FCtrlXY takes the real column RX, not the display column X, because ControlExit passes it
  // straight to GetCellEx and SetCellEx.
  auto begin = [&] {
    FCtrlXY = TPoint(RX, Y);
    FCtrlID = CID;
    FCtrlType = type;
    FCtrlEditing = true;
  };
  if (type == L"EDIT" || type == L"PASSWORD" || type == L"MASK") {
    if (!FEditControl) return;
    begin();
    FEditControl->SetWidth(0);
    // The same edit serves all three types, so the password character and the mask are set each
    // time, to nothing where the type has none.
    FEditControl->SetPasswordChar(type == L"PASSWORD" ? L'*' : L'\0');
    FEditControl->SetEditMask(type == L"MASK" ? RazHTMLE::GetControlProp(S, CID) : UnicodeString());
    FEditControl->OnExit = [this](TObject* s) { ControlExit(s); };
    FEditControl->SetText(CV);
    FEditControl->SetBorderStyle(bsNone);
    FEditControl->SetBounds(CR.Left + 1, CR.Top + 8, CR.Right - CR.Left - 4, 14);
    FEditControl->SetMaxLength(RazHTMLE::GetControlMaxLen(S, CID));
    FEditControl->SetParent(this);
    FEditControl->SetVisible(true);
    if (FEditControl->HandleAllocated())
      SetWindowPos(FEditControl->GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    FEditControl->SetFocus();
    return;
  }
  if (type == L"COMBO") {
    if (!FComboControl) return;
    begin();
    FComboControl->SetWidth(0);
    bool Edit = true;
    // These defaults stand unless OnControlComboList changes them: an editable combo with 8 rows
    // in its list.
    Integer DropCount = 8;
    FComboControl->SetBounds(CR.Left - 1, CR.Top + 4, CR.Right - CR.Left, FComboControl->GetHeight());
    FComboControl->OnSelect = [this](TObject* s) { ControlComboSelect(s); };
    FComboControl->SetParent(this);
    FComboControl->GetItems()->Clear();
    if (OnControlComboList) OnControlComboList(this, Y, X, CID, CT, CV, FComboControl->GetItems(), Edit, DropCount);
    FComboControl->SetStyle(Edit ? csDropDown : csDropDownList);
    FComboControl->SetItemIndex(FComboControl->GetItems()->IndexOf(CV));
    FComboControl->SetText(CV);
    FComboControl->SetDropDownCount(DropCount);
    FComboControl->OnExit = [this](TObject* s) { ControlExit(s); };
    // Allows two item heights beyond the list rows: with DropCount 8 and items 16 high this is
    // 160.
    FComboControl->SetHeight(FComboControl->GetItemHeight() * (DropCount + 2));
    FComboControl->SetMaxLength(RazHTMLE::GetControlMaxLen(S, CID));
    FComboControl->SetVisible(true);
    FComboControl->SetFocus();
    FComboControl->SetDroppedDown(true);
  }
}

void TZorOdudazEviv::ControlExit(TObject*) {
  if (!FCtrlEditing) return;
  // Cleared before the control is hidden, since hiding a focused control can raise OnExit again;
  // the test above then ends the nested call.
  FCtrlEditing = false;
  UnicodeString value;
  if (FCtrlType == L"COMBO") {
    value = FComboControl->GetText();
    FComboControl->SetVisible(false);
  } else {
    value = FEditControl->GetText();
    FEditControl->SetVisible(false);
  }
  // The cell of the record shown (real column, display row).
  UnicodeString text = GetCellEx(FCtrlXY.X, FCtrlXY.Y);
  const UnicodeString old = text;
  // The cell is written, and ControlChanged told of the old text, when SetControlValue reports
  // success. OnControlEditDone below fires either way.
  if (RazHTMLE::SetControlValue(text, FCtrlID, value)) {
    SetCellEx(FCtrlXY.X, FCtrlXY.Y, text);
    ControlChanged(FCtrlXY.X, FCtrlXY.Y, old);
  }
  if (OnControlEditDone) OnControlEditDone(this, FCtrlXY.Y, FCtrlXY.X, FCtrlID, FCtrlType, value);
  FCtrlType = UnicodeString();
}

void TZorOdudazEviv::ControlComboSelect(TObject*) {
  if (!OnControlComboSelect) return;
  const Integer i = FComboControl->GetItemIndex();
  // With no item selected the index is -1, and the handler gets that index with an empty text.
  const UnicodeString text = i >= 0 && i < FComboControl->GetItems()->GetCount() ? FComboControl->GetItems()->Get(i)
                                                                                  : UnicodeString();
  OnControlComboSelect(this, FCtrlXY.Y, FCtrlXY.X, i, FCtrlID, text);
}
