// The window procedure and message routing; scrolling, cell controls and
// the grid's event glue.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/GridLists.h"
#include "grid/model/GridOptions.h"
#include "grid/model/ZevIror.h"
#include "grid/view/SearchPanel.h"
#include "vcl/SysUtils.h"

void TZorOdudazEviv::WndProc(TMessage& Message) {
  if ((Message.Msg == WM_THEMECHANGED || Message.Msg == WM_OFFICETHEMECHANGED) && FAutoThemeAdapt) ThemeAdapt();
  TBaseGrid::WndProc(Message);
}
TRect TZorOdudazEviv::GetClientRect() {
  TRect r = TBaseGrid::GetClientRect();
  if (FSearchFooter && FSearchPanel && FSearchFooter->GetVisible()) {
    r.Bottom = GetHeight() - FSearchPanel->GetHeight();
    if (HandleAllocated() && (GetWindowLongW(GetHandle(), GWL_STYLE) & WS_HSCROLL)) r.Bottom -= GetSystemMetrics(SM_CYHSCROLL);
  }
  return r;
}

void TZorOdudazEviv::DestroyWnd() {
  TBaseGrid::DestroyWnd();
  if (!FDesignTime) BalloonDone();
}

void TZorOdudazEviv::TopLeftChanged() { TBaseGrid::TopLeftChanged(); }
void TZorOdudazEviv::KeyUp(Word& Key, TShiftState Shift) { TBaseGrid::KeyUp(Key, Shift); }

UnicodeString TZorOdudazEviv::EllipsClick(const UnicodeString& s) {
  UnicodeString result = s;
  if (OnEllipsClick) OnEllipsClick(this, GetRealCol(), GetRowEx(), result);
  return result;
}

TStrings* TZorOdudazEviv::CellNameList() { return nullptr; }
Integer TZorOdudazEviv::GetVersionNr() { return 134349825; }

UnicodeString TZorOdudazEviv::GetVersionString() {
  const uint32_t v = uint32_t(GetVersionNr());
  return IntToStr(v >> 24) + L"." + IntToStr((v >> 16) & 0xFF) + L"." + IntToStr((v >> 8) & 0xFF) + L"." +
         IntToStr(v & 0xFF) + L" Jan, 2017";
}

UnicodeString TZorOdudazEviv::ExportCell(Integer ACol, Integer ARow) { return GetCellEx(ACol, ARow); }
// Hooks of long operations; the grid itself does nothing.
void TZorOdudazEviv::ExportNotification(TGridExportState, Integer) {}
void TZorOdudazEviv::ImportNotification(TGridImportState, Integer) {}

void TZorOdudazEviv::SelectionChanged(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom) {
  FSelChange = true;
  FDisSelection = GetSelectionEx();
  if (OnSelectionChanged) OnSelectionChanged(this, ALeft, ATop, ARight, ABottom);
}

void TZorOdudazEviv::EditProgress(const UnicodeString&, const TPoint&, Integer) {}
void TZorOdudazEviv::DoInsertRow(Integer ARow) { InsertRows(ARow, 1, true); }
void TZorOdudazEviv::DoDeleteRow(Integer ARow) {
  RemoveRowsInternal(ARow, 1);
  if (OnAutoDeleteRow) OnAutoDeleteRow(this, ARow);
}

void TZorOdudazEviv::DoFixedCellEdit(Integer ACol, Integer ARow, TGridFixedCellEditor& AEditor, TStrings* Values) {
  if (OnFixedEdit) OnFixedEdit(this, ACol, ARow, AEditor, Values);
}

void TZorOdudazEviv::ModifiedChanged(TObject*) { RepaintCol(0); }
void TZorOdudazEviv::BandsChanged(TObject*) { Invalidate(); }
void TZorOdudazEviv::CellControlsUpdate(bool) {}

void TZorOdudazEviv::InitOrigColSizes() {
  FOrigColSizes->Clear();
  for (Integer c = 0; c < GetColCountEx(); ++c) FOrigColSizes->Add(GetColWidths(c));
  FOldSize = GetWidth();
}

// The window procedure of an editor link's control while the grid watches
// its keys: with Tab navigation the grid wants every key.
void TZorOdudazEviv::SubclassProc(TMessage& Message) {
  if (FGridControlWndProc) FGridControlWndProc(Message);
  if (Message.Msg == WM_GETDLGCODE && GetOptions().Contains(goTabs))
    Message.Result |= DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTARROWS;
}
