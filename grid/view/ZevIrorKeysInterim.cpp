// Placeholder bodies of members of later topics (clipboard, filtering,
// finding, sizing, scroll bars, focus frame, CONTROL-tag editing) that the keyboard and
// editing topics call. Each does the least its contract asks; the owning
// topic's file replaces it, and its body here is then deleted.
#include <algorithm>

#include "grid/model/ZevIror.h"

void TZorOdudazEviv::ControlEnter(const UnicodeString&, const UnicodeString&, const UnicodeString&,
                                  const UnicodeString&, const TRect&, Integer, Integer, Integer) {}

void TZorOdudazEviv::CopySelectionToClipboard() {}
void TZorOdudazEviv::CutSelectionToClipboard() {}
void TZorOdudazEviv::PasteSelectionFromClipboard() {}

void TZorOdudazEviv::SetFilterActive(bool Value) { FFilterActive = Value; }

void TZorOdudazEviv::SelectCells(Integer FromCol, Integer FromRow, Integer ToCol, Integer ToRow) {
  TGridRect r;
  r.Left = std::min(FromCol, ToCol);
  r.Right = std::max(FromCol, ToCol);
  r.Top = std::min(FromRow, ToRow);
  r.Bottom = std::max(FromRow, ToRow);
  SetSelection(r);
}

Integer TZorOdudazEviv::Search(const UnicodeString&) { return -1; }

void TZorOdudazEviv::ShowFocusHelper(const TRect&) {}
void TZorOdudazEviv::HideFocusHelper() {}
// A click near the cell's top-left corner through the platform grid's own
// press and release, without the application's mouse events (put back
// however the click ends).
void TZorOdudazEviv::ForceMouseOnCell(Integer Col, Integer Row) {
  const TRect r = TBaseGrid::CellRect(Col, Row);
  auto force = SetForScope(FForceSel, true);
  TMouseEvent down, up;
  std::swap(down, OnMouseDown);
  std::swap(up, OnMouseUp);
  auto back = ScopeExit([&] {
    std::swap(down, OnMouseDown);
    std::swap(up, OnMouseUp);
  });
  TStringGrid::MouseDown(mbLeft, TShiftState(), r.Left + 2, r.Top + 2);
  TStringGrid::MouseUp(mbLeft, TShiftState(), r.Left + 2, r.Top + 2);
}

Integer TZorOdudazEviv::YOffsetSize() { return XYOffsetTopLeftOnly ? XYOffset.Y : 2 * XYOffset.Y; }
Integer TZorOdudazEviv::MaxLinesInRow(Integer) { return 1; }
void TZorOdudazEviv::SizeToWidth(Integer, bool) {}
void TZorOdudazEviv::AutoSizeRow(Integer, Integer) {}
void TZorOdudazEviv::SizeToLines(Integer, Integer, Integer) {}

void TZorOdudazEviv::SetScrollWidth(Integer Value) { FScrollWidth = Value; }
