// Scrolling and sizing: scroll messages, proportional thumbs, drag and
// stepped scrolling, column stretching, size-change notifications.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/ZevIror.h"

void TZorOdudazEviv::WMHScroll(TWMScroll& Message) { TBaseGrid::WMHScroll(Message); }
void TZorOdudazEviv::WMVScroll(TWMScroll& Message) { TBaseGrid::WMVScroll(Message); }
void TZorOdudazEviv::WMGetDlgCode(TWMGetDlgCode& Message) { TBaseGrid::WMGetDlgCode(Message); }
void TZorOdudazEviv::UpdateScrollBars(bool) {}
void TZorOdudazEviv::UpdateHScroller() {}
void TZorOdudazEviv::UpdateVScroller() {}
void TZorOdudazEviv::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
  TBaseGrid::DragOver(Source, X, Y, State, Accept);
}
void TZorOdudazEviv::SizeChanged(Integer OldColCount, Integer OldRowCount) {
  TBaseGrid::SizeChanged(OldColCount, OldRowCount);
}
void TZorOdudazEviv::StretchColumn(Integer, Integer) {}
void TZorOdudazEviv::ColWidthsChanged() { TBaseGrid::ColWidthsChanged(); }
void TZorOdudazEviv::RowHeightsChanged() { TBaseGrid::RowHeightsChanged(); }
void TZorOdudazEviv::CalcSizingState(Integer X, Integer Y, TGridState& State, Integer& Index, Integer& SizingPos,
                                     Integer& SizingOfs, TGridDrawInfo& FixedInfo) {
  TBaseGrid::CalcSizingState(X, Y, State, Index, SizingPos, SizingOfs, FixedInfo);
}
void TZorOdudazEviv::ScrollbarMouseLeave(TObject*) {}
// A hook for descendants; the grid itself does nothing.
void TZorOdudazEviv::ScrollToLastRow() {}
