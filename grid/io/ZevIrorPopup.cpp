// Font scaling of the grid and the base of the toolbar popup.
#include "grid/io/ZevIrorPopup.h"

#include "grid/model/ZevIror.h"

void TZorOdudazEviv::ChangeScale(Integer M, Integer D) {
  TBaseGrid::ChangeScale(M, D);
  if (IsDesigning() || M == D || D == 0) return;
  // The fixed font scales by its pixel height, the active-cell font by its
  // point size.
  FFixedFont->SetHeight(MulDiv(FFixedFont->GetHeight(), M, D));
  FActiveCellFont->SetSize(MulDiv(FActiveCellFont->GetSize(), M, D));
}

void TZorOdudazEviv::SetPopupToolBar(TZevIrorPopup* Value) {
  if (Value == FPopupToolBar) return;
  if (FPopupToolBar) FPopupToolBar->RemoveFreeNotification(this);
  FPopupToolBar = Value;
  if (Value) Value->FreeNotification(this);
}

void TZevIrorPopup::Show(const TPoint&) { FVisible = true; }

void TZevIrorPopup::Hide() { FVisible = false; }
