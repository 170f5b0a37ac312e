// What the grid's file readers and writers share: progress reports, the
// limits a file may set, lenient numbers, and the storage column of a saved
// column. Internal to grid/io.
#pragma once

#include <algorithm>

#include "grid/model/ZevIror.h"
#include "vcl/Math.h"
#include "vcl/SysUtils.h"

namespace GridExchange {

// The largest grid a file may ask for: more columns than any spreadsheet
// has, and rows far beyond what a grid holds in practice. A reader refuses a
// header above them before it changes the grid.
constexpr Integer kMaxFileCols = 65536;
constexpr Integer kMaxFileRows = 1 << 22;

inline bool SizeAllowed(Integer Cols, Integer Rows) {
  return Cols >= 0 && Rows >= 0 && Cols <= kMaxFileCols && Rows <= kMaxFileRows;
}

// OnFileProgress in whole percent, fired only when the value changes. Rows
// are counted from the start of the range, so the value stays in 0..100
// whatever the range's first row.
class TProgress {
 public:
  explicit TProgress(TZorOdudazEviv* Grid) : FGrid(Grid) {}
  // Item Index (0-based) of Count items: Round(Index / Max(1, Count - 1) * 100).
  void Step(Integer Index, Integer Count) {
    if (!FGrid->OnFileProgress) return;
    Percent(Integer(Round(double(Index) / double(std::max(1, Count - 1)) * 100.0)));
  }
  void Percent(Integer p) {
    if (!FGrid->OnFileProgress) return;
    p = std::clamp(p, 0, 100);
    if (p == FLast) return;
    FLast = p;
    FGrid->OnFileProgress(FGrid, SmallInt(p));
  }

 private:
  TZorOdudazEviv* FGrid;
  Integer FLast = -1;
};

// The run-time library's integer conversion without its error: the value of
// what was read before the first character that does not belong to the
// number; 0 for an empty text.
inline Integer LenientInt(const UnicodeString& s) {
  Integer v = 0, code = 0;
  Val(s, v, code);
  return v;
}

// The storage column of saved column c: as it comes when hidden cells are
// saved, else the real column of the display column.
inline Integer SavedColumn(TZorOdudazEviv* Grid, Integer c) {
  return Grid->SaveHiddenCells ? c : Grid->RemapCol(c);
}

// The count of hidden columns an export adds after the save range.
inline Integer HiddenExtension(TZorOdudazEviv* Grid) { return Grid->SaveHiddenCells ? Grid->NumHiddenColumns() : 0; }

// The export notifications of one export: start, one per row, done.
class TExportScope {
 public:
  TExportScope(TZorOdudazEviv* Grid, Integer FirstRow) : FGrid(Grid) {
    FGrid->ExportNotification(esExportStart, FirstRow);
  }
  void Row(Integer ARow) { FGrid->ExportNotification(esExportNextRow, ARow); }
  void Done() { FGrid->ExportNotification(esExportDone, -1); }

 private:
  TZorOdudazEviv* FGrid;
};

// The grid's update lock for the time of a scope.
class TUpdateScope {
 public:
  explicit TUpdateScope(TZorOdudazEviv* Grid) : FGrid(Grid) { FGrid->BeginUpdate(); }
  ~TUpdateScope() { FGrid->EndUpdate(); }
  TUpdateScope(const TUpdateScope&) = delete;
  TUpdateScope& operator=(const TUpdateScope&) = delete;

 private:
  TZorOdudazEviv* FGrid;
};

// Cells changed over the whole grid, then loaded: the end of every import.
inline void ImportDone(TZorOdudazEviv* Grid) {
  TRect r(0, 0, Grid->GetColCount(), Grid->GetRowCount());
  Grid->CellsChanged(r);
  Grid->CellsLoaded();
}

}  // namespace GridExchange
