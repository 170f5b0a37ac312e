// The grid's editing framework: choosing a cell's editor, opening, hiding
// and writing back, combo item lists, listeners and event hooks, showing an
// editor control, cell selection and the editing switch.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "editors/ZuvInplaceEdit.h"
#include "grid/model/GridOptions.h"
#include "grid/model/ZevIror.h"

bool TZorOdudazEviv::CanEditShow() { return TBaseGrid::CanEditShow(); }
TInplaceEdit* TZorOdudazEviv::CreateEditor() { return new TZuvInplaceEdit(this); }

TZuvInplaceEdit* TZorOdudazEviv::GetInplaceEditor() const {
  return dynamic_cast<TZuvInplaceEdit*>(TCustomGrid::GetInplaceEditor());
}

void TZorOdudazEviv::SetInplaceEditorVAlign(bool) {}

bool TZorOdudazEviv::IsFixed(Integer ACol, Integer ARow) {
  bool fixed = false;
  GetCellFixed(RealColIndex(ACol), ARow, fixed);
  return fixed;
}

bool TZorOdudazEviv::CanShowFixedDropDown(Integer ACol) {
  bool show = true;
  if (OnCanShowFixedDropDown) OnCanShowFixedDropDown(this, ACol, show);
  return show;
}

void TZorOdudazEviv::DoGetEditorProp(Integer ACol, Integer ARow, TEditLink* AEditLink) {
  if (OnGetEditorProp) OnGetEditorProp(this, ACol, ARow, AEditLink);
}

void TZorOdudazEviv::HideInplaceEdit() {}

void TZorOdudazEviv::UpdateEditingCell(Integer ACol, Integer ARow, const UnicodeString& Value) {
  SetCellEx(ACol, ARow, Value);
}

void TZorOdudazEviv::RestoreCache() { SetCurrentCell(FCellCache); }

bool TZorOdudazEviv::SelectCell(Integer ACol, Integer ARow) {
  if (ACol < 0 || ARow < 0) return false;
  return TBaseGrid::SelectCell(ACol, ARow);
}

void TZorOdudazEviv::DoCellChanging(Integer, Integer, bool&) {}
// A hook for descendants that adjust a selection rectangle.
void TZorOdudazEviv::UpdateOnSelection(TGridRect&) {}

void TZorOdudazEviv::DoCheckBoxClick(Integer ACol, Integer ARow, bool AState) {
  if (OnCheckBoxClick) OnCheckBoxClick(this, ACol, ARow, AState);
}

void TZorOdudazEviv::DoClickCell(Integer ARow, Integer ACol) {
  if (OnClickCell) OnClickCell(this, ARow, ACol);
}

void TZorOdudazEviv::DoClickSort(Integer ACol) {
  if (OnClickSort) OnClickSort(this, ACol);
}

void TZorOdudazEviv::DoClipboardPasteDone(const TGridRect& CellRect) {
  if (OnClipboardPasteDone) OnClipboardPasteDone(this, CellRect);
}

void TZorOdudazEviv::DoGetPrintPageNum(Integer PageNum, Integer PageNumCol, UnicodeString& Value) {
  if (OnPrintGetPageNum) OnPrintGetPageNum(this, PageNum, PageNumCol, Value);
}

void TZorOdudazEviv::DoCellScroll(Integer, Integer, Integer ScrollPosition, Integer ScrollMin, Integer ScrollMax) {
  if (OnScrollCell) OnScrollCell(this, FScrollCol, FScrollRow, ScrollPosition, ScrollMin, ScrollMax);
}

void TZorOdudazEviv::DoStartBlockFocus() {
  if (OnStartBlockFocus) OnStartBlockFocus(this);
}

void TZorOdudazEviv::DoEndBlockFocus() {
  if (OnEndBlockFocus) OnEndBlockFocus(this);
}

bool TZorOdudazEviv::CanShowSelection() {
  if (!FShowSelection) return false;
  if (!AutoHideSelection) return true;
  return HandleAllocated() && GetFocus() == GetHandle();
}

// A hook called after F2.
void TZorOdudazEviv::DoF2Edit() {}
void TZorOdudazEviv::OnNavigationChanged(TObject*) {}
void TZorOdudazEviv::OnMouseActionsChanged(TObject*) {}
void TZorOdudazEviv::OnMouseActionsInvalidate(TObject*) { Invalidate(); }
void TZorOdudazEviv::OnMouseActionsDisableEdit(TObject*) { SetOptions(GetOptions() - TGridOptions{goEditing}); }
void TZorOdudazEviv::OnMouseActionsIsDesigning(TObject*, bool& IsDesigning) { IsDesigning = FDesignTime; }

void TZorOdudazEviv::DoComboDropDown(Integer ARow, Integer ACol) {
  if (OnComboDropDown) OnComboDropDown(this, ARow, ACol);
}

void TZorOdudazEviv::ShowInplaceEdit() {}
void TZorOdudazEviv::HideEditControl(Integer, Integer) {}
void TZorOdudazEviv::ShowEditControl(Integer, Integer) {}
