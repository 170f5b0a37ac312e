// Cell validation; focus, timer and component messages.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/RichEditLink.h"
#include "grid/model/ZevIror.h"
#include "grid/view/SearchPanel.h"

void TZorOdudazEviv::InitValidate(Integer ACol, Integer ARow) {
  FOldCol = ACol;
  FOldRow = ARow;
  FOldCellText = GetEditCell(RemapCol(ACol), ARow);
}

bool TZorOdudazEviv::ValidateCell(const UnicodeString&) { return true; }
bool TZorOdudazEviv::ValidateCellWide(const WideString&) { return true; }
void TZorOdudazEviv::UpdateCell(Integer ACol, Integer) { CalcFooter(ACol); }

void TZorOdudazEviv::CellsChanged(TRect& R) {
  for (Integer i = 0; i < FNotifierList->GetCount(); ++i)
    static_cast<TGridChangeNotifier*>(FNotifierList->GetItems(i))->CellsChanged(R);
  if (OnCellsChanged) OnCellsChanged(this, R);
  CalcFooter(-1);
}

void TZorOdudazEviv::CellsLoaded() { CalcFooter(-1); }
void TZorOdudazEviv::Click() { TBaseGrid::Click(); }
void TZorOdudazEviv::WMSetFocus(TWMSetFocus& Msg) { TBaseGrid::WMSetFocus(Msg); }
void TZorOdudazEviv::WMKillFocus(TWMKillFocus& Msg) { TBaseGrid::WMKillFocus(Msg); }
void TZorOdudazEviv::DoEnter() { TBaseGrid::DoEnter(); }
void TZorOdudazEviv::DoExit() { TBaseGrid::DoExit(); }
void TZorOdudazEviv::WMSetCursor(TWMSetCursor& Msg) { TBaseGrid::WMSetCursor(Msg); }
void TZorOdudazEviv::WMTimer(TWMTimer& Msg) { TBaseGrid::WMTimer(Msg); }
void TZorOdudazEviv::WMPaint(TWMPaint& Msg) { TBaseGrid::WMPaint(Msg); }
void TZorOdudazEviv::WMEraseBkgnd(TWMEraseBkgnd& Msg) { TBaseGrid::WMEraseBkgnd(Msg); }
void TZorOdudazEviv::WMSize(TWMSize& Msg) {
  TBaseGrid::WMSize(Msg);
  UpdateSearchPanel();
}
void TZorOdudazEviv::CMDialogChar(TWMChar& Msg) { TBaseGrid::CMDialogChar(Msg); }
void TZorOdudazEviv::CMHintShow(TMessage& Msg) { TBaseGrid::CMHintShow(Msg); }
void TZorOdudazEviv::CMEnabledChanged(TMessage& Msg) { TBaseGrid::CMEnabledChanged(Msg); }
void TZorOdudazEviv::CMColorChanged(TMessage& Msg) { TBaseGrid::CMColorChanged(Msg); }
void TZorOdudazEviv::CMFontChanged(TMessage& Msg) { TBaseGrid::CMFontChanged(Msg); }
void TZorOdudazEviv::CMCursorChanged(TMessage& Msg) { TBaseGrid::CMCursorChanged(Msg); }
void TZorOdudazEviv::HoverButtonClick(TObject*) {}
Integer TZorOdudazEviv::GetEditLimit() { return MaxEditLength; }
void TZorOdudazEviv::InitVCLStyle(bool) {}
void TZorOdudazEviv::UpdateSearchPanel() {
  if (!HandleAllocated() || !FSearchPanel || !FSearchPanel->GetVisible()) return;
  SCROLLINFO si{sizeof(si), SIF_ALL};
  GetScrollInfo(GetHandle(), SB_HORZ, &si);
  const bool hbar = (si.nMax > 100 && si.nMin == 0) || FScrollBarAlways == saHorz || FScrollBarAlways == saBoth;
  const Integer top = GetHeight() - 32 - (hbar ? GetSystemMetrics(SM_CYHSCROLL) : 0);
  FSearchPanel->SetBounds(GetClientRect().Left, top, GetClientWidth(), 32);
}
bool TZorOdudazEviv::HasCustomCellBorder() { return bool(OnGetCellBorder); }
