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

void TZorOdudazEviv::SizeToWidth(Integer, bool) {}
void TZorOdudazEviv::AutoSizeRow(Integer, Integer) {}
void TZorOdudazEviv::SizeToLines(Integer, Integer, Integer) {}

void TZorOdudazEviv::SetScrollWidth(Integer Value) { FScrollWidth = Value; }
