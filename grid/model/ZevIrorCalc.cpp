// Calculations over columns, rows and rectangles, selection helpers, row
// and column swaps; cell hit-testing, the footer calculation and the flat
// scroll-bar settings.
#include <cmath>
#include <functional>
#include <memory>

#include "grid/model/CellProperties.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridNodes.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/RichEditLink.h"
#include "grid/model/UndoRedo.h"
#include "grid/model/ZevIror.h"
#include "render/RazHTMLE.h"
#include "render/ZezOdorText.h"
#include "vcl/SysUtils.h"

// ---- column calculations -----------------------------------------------------------------

TZorOdudazEviv::TCalcRange TZorOdudazEviv::ColumnRange(Integer FromRow, Integer ToRow) {
  // A bound of -1 stands for the grid's own limit on that side; other values pass through
  // untouched. So a caller can resolve a range once and hand its From and To back to another
  // Column method without changing them.
  TCalcRange r;
  // The fixed rows as the grid keeps them: with every normal row hidden the
  // platform grid counts the header as a normal row.
  r.From = FromRow == -1 ? GetFixedRowsEx() : FromRow;
  r.To = ToRow == -1 ? GetRowCountEx() - FFixedFooters - 1 : ToRow;
  // The last shown data row. With a floating footer the last grid row is the footer itself: 10
  // rows give 8 with the footer visible and 9 without it.
  const Integer lastData = FFloatingFooter->GetVisible() ? GetRowCountEx() - 2 : GetRowCountEx() - 1;
  // A range reaching past the shown rows cannot be in shown row numbers alone. It is read either
  // as real row numbers or, when FCalcEveryRow is set, as shown rows followed by the hidden-row
  // items. CountedRow, CalcText and CalcFloat all branch on this choice, so they must stay in
  // agreement.
  r.Real = r.To > lastData;
  r.Every = r.Real && FCalcEveryRow;
  r.Shown = lastData;
  return r;
}

// A row past the shown ones of an Every range is a hidden row, always counted.
bool TZorOdudazEviv::CountedRow(Integer ACol, const TCalcRange& Range, Integer Row) {
  if (Range.Every && Row > Range.Shown) return true;
  // In a range of real row numbers a hidden row has no shown row to remap to, so it has to be
  // accepted before RemapRow is reached.
  if (Range.Real && !Range.Every && IsHiddenRow(Row)) return true;
  const Integer d = Range.Real && !Range.Every ? RemapRow(Row) : Row;
  // With grouping on, node and summary rows are left out, so that a subtotal is not added on top
  // of the rows it already covers.
  if (FGroupColumn != -1 && (IsNode(d) || IsSummary(d))) return false;
  return IsBaseCell(ACol, d);
}

UnicodeString TZorOdudazEviv::CalcText(Integer ACol, const TCalcRange& Range, Integer Row) {
  // Rows up to Shown are read from the grid, with the accessor that matches the kind of row number
  // the range uses. Only the later rows of an Every range go on to the item store below.
  if (!Range.Every || Row <= Range.Shown) return Range.Real && !Range.Every ? GetCellsEx(ACol, Row) : GetCellEx(ACol, Row);
  // Rows after Shown map onto the items in order. With Shown at 8, row 9 is item 0 and row 11 is
  // item 2.
  const auto* item = static_cast<TGridItem*>(FGridItems->GetItem(Row - Range.Shown - 1));
  TStringList* cells = item->GetItems();
  // An item's list may hold fewer cells than the grid has columns, so a column past its end reads
  // as empty text.
  UnicodeString text = ACol < cells->GetCount() ? cells->Get(ACol) : UnicodeString();
  GetDisplText(ACol, item->GetIdx(), text);
  return text;
}

double TZorOdudazEviv::CalcFloat(Integer ACol, const TCalcRange& Range, Integer Row) {
  // A hidden item has no grid row to read a number from, so its display text is parsed instead.
  if (Range.Every && Row > Range.Shown) return TextFloat(CalcText(ACol, Range, Row));
  return Range.Real && !Range.Every ? GetAllFloats(ACol, Row) : GetFloats(ACol, Row);
}

// Each counted cell of the range that holds a number, between the export
// notices; cells that hold none are passed over.
void TZorOdudazEviv::EachCountedValue(Integer ACol, const TCalcRange& Range, const std::function<void(double)>& Take) {
  ExportNotification(esExportStart, Range.From);
  for (Integer r = Range.From; r <= Range.To; ++r) {
    if (!CountedRow(ACol, Range, r)) continue;
    // Sent before the value is read, so a counted row is reported even when its cell turns out to
    // hold no number.
    ExportNotification(esExportNextRow, r);
    double v;
    try {
      v = CalcFloat(ACol, Range, r);
    } catch (const Exception&) {
      // A cell that is not a number raises while being read. It is dropped here, so one text cell
      // does not end the whole calculation.
      continue;
    }
    Take(v);
  }
  ExportNotification(esExportDone, -1);
}

double TZorOdudazEviv::ColumnSum(Integer ACol, Integer FromRow, Integer ToRow) {
  double sum = 0;
  // The sum stays 0 when the range is empty or no counted cell holds a number.
  EachCountedValue(ACol, ColumnRange(FromRow, ToRow), [&](double v) { sum += v; });
  return sum;
}

double TZorOdudazEviv::ColumnAvg(Integer ACol, Integer FromRow, Integer ToRow) {
  const TCalcRange range = ColumnRange(FromRow, ToRow);
  // Returns before the division, since an empty range would make the divisor zero or negative.
  if (range.To < range.From) return 0;
  // The divisor is the number of rows in the range: from row 2 to row 5 it is 4.
  return ColumnSum(ACol, range.From, range.To) / (range.To - range.From + 1);
}

// Min and max start from the first counted cell that holds a number, so a
// heading or group row at the top neither aborts nor seeds the result.
double TZorOdudazEviv::ColumnExtreme(Integer ACol, Integer FromRow, Integer ToRow, bool Max) {
  // The flag marks whether a first value has been taken. Starting the comparison from 0 instead
  // would give a minimum of 0 for a column holding 5 and 8. With no number at all the result stays
  // 0.
  bool seeded = false;
  double result = 0;
  EachCountedValue(ACol, ColumnRange(FromRow, ToRow), [&](double v) {
    if (!seeded || (Max ? v > result : v < result)) result = v;
    seeded = true;
  });
  return result;
}

double TZorOdudazEviv::ColumnMin(Integer ACol, Integer FromRow, Integer ToRow) {
  return ColumnExtreme(ACol, FromRow, ToRow, false);
}

double TZorOdudazEviv::ColumnMax(Integer ACol, Integer FromRow, Integer ToRow) {
  return ColumnExtreme(ACol, FromRow, ToRow, true);
}

double TZorOdudazEviv::ColumnCount(Integer, Integer FromRow, Integer ToRow) {
  // Both ends belong to the range, so rows 3 to 7 count as 5. The column plays no part, because
  // rows are counted and not their contents.
  if (FromRow != -1 && ToRow != -1) return ToRow - FromRow + 1;
  return GetRowCountEx() - TStringGrid::GetFixedRows() - FFixedFooters;
}

double TZorOdudazEviv::ColumnDistinct(Integer ACol, Integer FromRow, Integer ToRow) {
  const TCalcRange range = ColumnRange(FromRow, ToRow);
  std::unique_ptr<TStringList> values(new TStringList());
  values->SetCaseSensitive(false);
  // Duplicates are dropped only while the list is sorted, so this must be set before the first
  // Add. Case is ignored, so "Abc" and "ABC" count once, and empty text counts as one value of its
  // own.
  values->SetSorted(true);
  values->SetDuplicates(dupIgnore);
  for (Integer r = range.From; r <= range.To; ++r) values->Add(CalcText(ACol, range, r));
  return values->GetCount();
}

double TZorOdudazEviv::ColumnStdDev(Integer ACol, Integer FromRow, Integer ToRow) {
  const TCalcRange range = ColumnRange(FromRow, ToRow);
  // An empty range (a group of one row) has no spread.
  if (range.To < range.From) return 0;
  // Two passes: the average first, then the squared distances from it. The divisor is the full row
  // count, not one less: values 2 and 4 have average 3 and squares 1 and 1, which gives the root
  // of 2 / 2, or 1.
  const double avg = ColumnAvg(ACol, range.From, range.To);
  double sum = 0;
  for (Integer r = range.From; r <= range.To; ++r) {
    const double d = CalcFloat(ACol, range, r) - avg;
    sum += d * d;
  }
  return std::sqrt(sum / (range.To - range.From + 1));
}

double TZorOdudazEviv::ColumnCustomCalc(Integer ACol, Integer FromRow, Integer ToRow) {
  const TCalcRange range = ColumnRange(FromRow, ToRow);
  double res = 0;
  // The handler gets the resolved bounds, never the -1 placeholders a caller may have passed for
  // defaults. With no handler assigned the result is 0.
  if (OnColumnCalc) OnColumnCalc(this, ACol, range.From, range.To, res);
  return res;
}

double TZorOdudazEviv::ColumnCustomCalcGrp(Integer ACol, Integer FromRow, Integer ToRow) {
  const TCalcRange range = ColumnRange(FromRow, ToRow);
  double res = 0;
  // Works as ColumnCustomCalc does, but through the group event, so group rows and whole columns
  // can have different handlers.
  if (OnGroupCalc) OnGroupCalc(this, ACol, range.From, range.To, res);
  return res;
}

// ---- row and rectangle calculations ---------------------------------------------------------

double TZorOdudazEviv::RowCalc(Integer ARow, Integer FromCol, Integer ToCol, TCalcType CalcType) {
  // As with columns, -1 picks the default bound: the first column after the fixed ones, or the
  // last before the fixed right columns.
  if (FromCol == -1) FromCol = TStringGrid::GetFixedCols();
  if (ToCol == -1) ToCol = GetColCountEx() - FFixedRightCols - 1;
  if (ToCol < FromCol) return 0;
  double sum = 0, extreme = 0;
  bool seeded = false;
  for (Integer c = FromCol; c <= ToCol; ++c) {
    // Only base cells are read; the other columns of the span add nothing to the sum and cannot
    // become the extreme.
    if (!IsBaseCell(c, ARow)) continue;
    try {
      const double v = GetFloats(c, ARow);
      sum += v;
      // One variable serves both minimum and maximum. Every type except ctMax is compared as a
      // minimum, which does no harm for ctSum and ctAvg because they never return it.
      if (!seeded || (CalcType == ctMax ? v > extreme : v < extreme)) extreme = v;
      seeded = true;
    } catch (const Exception&) {
    }
  }
  switch (CalcType) {
    case ctSum: return sum;
    // Divides by the width of the column span: columns 1 to 4 give a divisor of 4.
    case ctAvg: return sum / (ToCol - FromCol + 1);
    default: return extreme;
  }
}

double TZorOdudazEviv::RowSum(Integer ARow, Integer FromCol, Integer ToCol) { return RowCalc(ARow, FromCol, ToCol, ctSum); }
double TZorOdudazEviv::RowAvg(Integer ARow, Integer FromCol, Integer ToCol) { return RowCalc(ARow, FromCol, ToCol, ctAvg); }
double TZorOdudazEviv::RowMin(Integer ARow, Integer FromCol, Integer ToCol) { return RowCalc(ARow, FromCol, ToCol, ctMin); }
double TZorOdudazEviv::RowMax(Integer ARow, Integer FromCol, Integer ToCol) { return RowCalc(ARow, FromCol, ToCol, ctMax); }

double TZorOdudazEviv::RectCalc(const TGridRect& GR, TCalcType CalcType) {
  // A rectangle may be given from any corner, so its edges are put in order first. Left 5 and
  // Right 2 are walked as columns 2 to 5.
  const Integer l = std::min(GR.Left, GR.Right), r = std::max(GR.Left, GR.Right);
  const Integer t = std::min(GR.Top, GR.Bottom), b = std::max(GR.Top, GR.Bottom);
  // Minimum and maximum start from the top left cell, so the result always comes from the
  // rectangle and never from a made-up 0. Unlike in RowCalc, nothing here catches a read that
  // raises, so such an error reaches the caller.
  double sum = 0, mn = GetAllFloats(l, t), mx = mn;
  Integer count = 0;
  for (Integer c = l; c <= r; ++c)
    for (Integer row = t; row <= b; ++row) {
      const double v = GetAllFloats(c, row);
      sum += v;
      mn = std::min(mn, v);
      mx = std::max(mx, v);
      ++count;
    }
  switch (CalcType) {
    case ctSum: return sum;
    case ctAvg: return count > 0 ? sum / count : sum;
    case ctMin: return mn;
    case ctMax: return mx;
  }
  return sum;
}

double TZorOdudazEviv::RectSum(const TGridRect& GR) { return RectCalc(GR, ctSum); }
double TZorOdudazEviv::RectAvg(const TGridRect& GR) { return RectCalc(GR, ctAvg); }
double TZorOdudazEviv::RectMin(const TGridRect& GR) { return RectCalc(GR, ctMin); }
double TZorOdudazEviv::RectMax(const TGridRect& GR) { return RectCalc(GR, ctMax); }
double TZorOdudazEviv::SelectionSum() { return RectCalc(GetSelectionEx(), ctSum); }
double TZorOdudazEviv::SelectionAvg() { return RectCalc(GetSelectionEx(), ctAvg); }
double TZorOdudazEviv::SelectionMin() { return RectCalc(GetSelectionEx(), ctMin); }
double TZorOdudazEviv::SelectionMax() { return RectCalc(GetSelectionEx(), ctMax); }

// ---- selection helpers --------------------------------------------------------------------------

void TZorOdudazEviv::SelectCells(Integer FromCol, Integer FromRow, Integer ToCol, Integer ToRow) {
  // In this mode the selection is a set of single cells and not one rectangle, so the old marks
  // are cleared and each cell is marked. The corners may come in any order.
  if (FMouseActions->DisjunctCellSelect) {
    ClearSelectedCells();
    for (Integer c = std::min(FromCol, ToCol); c <= std::max(FromCol, ToCol); ++c)
      for (Integer r = std::min(FromRow, ToRow); r <= std::max(FromRow, ToRow); ++r) SetSelectedCells(c, r, true);
    return;
  }
  const Integer col = GetColEx(), row = GetRowEx();
  const bool inside = col >= 0 && row >= 0 && col < GetColCountEx() - 1 && row < GetRowCountEx() - 1;
  if (FromCol == ToCol && FromRow == ToRow && inside) {
    FocusCell(FromCol, FromRow);
    return;
  }
  SetSelectionEx(TGridRect{FromCol, FromRow, ToCol, ToRow});
}

bool TZorOdudazEviv::IsSelected(Integer ACol, Integer ARow) {
  // Fixed cells are never reported as selected, whichever selection mode is on.
  if (ACol < TStringGrid::GetFixedCols() || ARow < TStringGrid::GetFixedRows()) return false;
  // The modes are tried in a fixed order: cells, rows, columns, then the plain rectangle. The
  // first one switched on decides alone, even if a later one is on as well.
  if (FMouseActions->DisjunctCellSelect) return GetSelectedCells(ACol, ARow);
  if (FMouseActions->DisjunctRowSelect) {
    // Persistent row selection is stored by real row, so that it stays with its row while others
    // are hidden. The shown row must be converted before the lookup.
    const Integer r = FMouseActions->RowSelectPersistent ? RemapRowInv(ARow) : ARow;
    // The list can be shorter than the grid. A row past its end counts as not selected, and
    // otherwise any non-null entry means selected.
    return r >= 0 && r < FRowSelect->GetCount() && FRowSelect->GetItems(r) != nullptr;
  }
  if (FMouseActions->DisjunctColSelect) return ACol < FColSelect->GetCount() && FColSelect->GetItems(ACol) != nullptr;
  const TGridRect s = GetSelectionEx();
  return ACol >= s.Left && ACol <= s.Right && ARow >= s.Top && ARow <= s.Bottom;
}

UnicodeString TZorOdudazEviv::SelectedRowsText(Integer Left, Integer Right,
                                               const std::function<UnicodeString(Integer, Integer)>& Cell) {
  auto rowText = [&](Integer row) {
    UnicodeString line;
    for (Integer c = Left; c <= Right; ++c) {
      // Tabs go between cells only, so a row of three columns has two tabs and none at its end.
      if (c > Left) line += L'\t';
      line += Cell(c, row);
    }
    return line;
  };
  UnicodeString text;
  if (FMouseActions->DisjunctRowSelect) {
    for (Integer r = TStringGrid::GetFixedRows(); r < GetRowCountEx(); ++r) {
      const Integer k = FMouseActions->RowSelectPersistent ? RemapRowInv(r) : r;
      // Here each selected row ends with a line break, the last one too. The rectangle branch
      // below puts breaks only between rows, so two rows have two breaks here and one there.
      if (k < FRowSelect->GetCount() && FRowSelect->GetItems(k)) text += rowText(r) + L"\r\n";
    }
    return text;
  }
  const TGridRect sel = GetSelectionEx();
  for (Integer r = sel.Top; r <= sel.Bottom; ++r) {
    if (r > sel.Top) text += L"\r\n";
    text += rowText(r);
  }
  return text;
}

UnicodeString TZorOdudazEviv::SelectedText() {
  // Kept in a local for the whole method, because the cells are not read until SelectedRowsText
  // runs at the end.
  auto valuesBeforeEdit = OutputBeforeEdit();
  const TGridRect sel = GetSelectionEx();
  Integer left = sel.Left, right = sel.Right;
  if (FDragDropSettings->OleEntireRows) {
    left = 0;
    right = GetColCountEx() - 1;
  }
  // With hidden cells saved, the real columns from the first selected one
  // to the last, the hidden ones between them too: never a column outside
  // the selection.
  if (SaveHiddenCells) {
    left = RemapCol(left);
    right = FDragDropSettings->OleEntireRows ? GetAllColCount() - 1 : RemapCol(right);
  }
  return SelectedRowsText(left, right, [this](Integer c, Integer row) {
    // When hidden cells are saved, the bounds were already turned into real columns, so c must not
    // be remapped a second time.
    const Integer rc = SaveHiddenCells ? c : RemapCol(c);
    UnicodeString s = GetCellEx(rc, row);
    // An opening brace followed by a backslash is taken as the mark of rich text. Such a cell goes
    // through the rich edit control, so the result carries its plain text and not the formatting
    // codes.
    if (s.find(L"{\\") != UnicodeString::npos) {
      TZuvRichEdit* rich = GetRichEdit();
      CellToRich(rc, row, rich);
      s = rich->GetText();
    }
    // Quoted as a copy quotes it, so that a paste into a grid reads it back.
    if (ExcelClipboardFormat && ZezOdor::LinesInText(s, Multilinecells) > 1)
      ZezOdor::LineFeedsToCSV(s = ZezOdor::CSVQuotes(s));
    return s;
  });
}

// ---- numbering and swaps ---------------------------------------------------------------------

void TZorOdudazEviv::AutoNumberCol(Integer ACol) {
  if (GetRowCountEx() == 0) return;
  const Integer first = TStringGrid::GetFixedRows(), last = GetRowCountEx() - FFixedFooters - 1;
  // The start value shifts both the first cell filled and the number written. With data rows 1 to
  // 5, start 2 and offset 10, rows 3, 4 and 5 get 13, 14 and 15; descending, rows 3, 2 and 1 get
  // them.
  for (Integer k = AutoNumberStart; first + k <= last; ++k)
    SetInts(ACol, AutoNumberDirection == sdDescending ? last - k : first + k, k + 1 + AutoNumberOffset);
}

void TZorOdudazEviv::AutoNumberRow(Integer ARow) {
  if (GetColCountEx() == 0) return;
  const Integer first = TStringGrid::GetFixedCols(), last = GetColCountEx() - FFixedRightCols - 1;
  // The same scheme as AutoNumberCol, run along the row between the fixed columns on the left and
  // those on the right.
  for (Integer k = AutoNumberStart; first + k <= last; ++k)
    SetInts(AutoNumberDirection == sdDescending ? last - k : first + k, ARow, k + 1 + AutoNumberOffset);
}

void TZorOdudazEviv::SwapColumns(Integer ACol1, Integer ACol2) {
  if (ACol1 == ACol2 || ACol1 < 0 || ACol2 < 0 || ACol1 >= GetColCountEx() || ACol2 >= GetColCountEx()) return;
  auto follow = FollowEdit();
  // The arguments are shown columns, while the stored texts, the sort column and the hidden items
  // use real ones. Widths and cell controls keep the shown numbers, so both pairs are needed
  // below.
  const Integer a = RemapCol(ACol1), b = RemapCol(ACol2);
  const size_t need = size_t(std::max(a, b)) + 1;
  // Maps an old column number to its new one. A swap is its own inverse, so the mapping reads the
  // same in either direction.
  const auto swapped = [a, b](Integer c) { return c == a ? b : c == b ? a : c; };
  SplitBlocksReordered(swapped);
  std::vector<TRowOutline> outline;
  // The outline is lifted before any cell moves and put back only once texts, widths, the sort
  // column and controls have changed places.
  if (OutlineColumnsMove(swapped)) outline = TakeOutline();
  NoteContentChange();
  for (TCellRow& row : FData) {
    // Stored rows can be shorter than the grid is wide. Both need a slot at the higher index
    // before the swap, or it would reach past the end.
    if (row.Texts.size() < need) row.Texts.resize(need);
    std::swap(row.Texts[size_t(a)], row.Texts[size_t(b)]);
    // A row without objects stays that way, since there is nothing to swap and no reason to
    // allocate.
    if (!row.Objects.empty()) {
      if (row.Objects.size() < need) row.Objects.resize(need);
      std::swap(row.Objects[size_t(a)], row.Objects[size_t(b)]);
    }
  }
  // Hidden rows keep their cells in their items.
  for (Integer i = 0; i < NumHiddenRows(); ++i) {
    TStringList* cells = static_cast<TGridItem*>(FGridItems->GetItem(i))->GetItems();
    while (cells->GetCount() < Integer(need)) cells->Add(UnicodeString());
    // Exchange needs both indexes to exist, which is why the list was first padded with empty
    // texts.
    cells->Exchange(a, b);
  }
  // Both widths are read before either is written; otherwise the second column would get its own
  // width back.
  const Integer w1 = GetColWidths(ACol1), w2 = GetColWidths(ACol2);
  SetColWidths(ACol1, w2);
  SetColWidths(ACol2, w1);
  if (FSortSettings->Column == a)
    FSortSettings->Column = b;
  else if (FSortSettings->Column == b)
    FSortSettings->Column = a;
  SwapCellControls(true, ACol1, ACol2);
  PutOutlineBack(outline);
  ColumnsRenumbered(swapped);
  InvalidateGrid();
}

// Controls placed in cells of one of two columns (display) or rows (real)
// change places with them.
void TZorOdudazEviv::SwapCellControls(bool Columns, Integer A, Integer B) {
  if (FNumCellControls == 0) return;
  ForEachCellControl([&](Integer, TControlItem* item, TControl*) {
    // A reference, so the assignments below change the control's stored position directly. The
    // else keeps a control just moved from A to B from being sent straight back.
    Integer& at = Columns ? item->FX : item->FY;
    if (at == A)
      at = B;
    else if (at == B)
      at = A;
  });
  CellControlsUpdate(false);
}

void TZorOdudazEviv::SwapRows(Integer ARow1, Integer ARow2) {
  if (ARow1 == ARow2 || ARow1 < 0 || ARow2 < 0 || ARow1 >= GetRowCountEx() || ARow2 >= GetRowCountEx()) return;
  auto follow = FollowEdit();
  // Trailing rows may have no stored data yet. The store is grown to cover both, so that swapping
  // with such a row moves the cells and leaves an empty row behind.
  if (FData.size() <= size_t(std::max(ARow1, ARow2))) FData.resize(size_t(std::max(ARow1, ARow2)) + 1);
  std::swap(FData[size_t(ARow1)], FData[size_t(ARow2)]);
  NoteContentChange();
  // Heights belong to the row position and not to the swapped data, so they are exchanged
  // separately, both being read first.
  const Integer h1 = GetRowHeights(ARow1), h2 = GetRowHeights(ARow2);
  SetRowHeights(ARow1, h2);
  SetRowHeights(ARow2, h1);
  // Cell controls are filed by real row, so the shown numbers are converted here.
  SwapCellControls(false, RemapRowInv(ARow1), RemapRowInv(ARow2));
  InvalidateGrid();
}

// ---- hit-testing and the footer -----------------------------------------------------------------

void TZorOdudazEviv::ScreenToCell(TPoint pt, Integer& ACol, Integer& ARow) {
  // Both stay -1 when the grid has no window. Asking for the handle in that state would create the
  // window, so it is checked first.
  ACol = ARow = -1;
  if (!HandleAllocated()) return;
  POINT p = pt;
  ::ScreenToClient(GetHandle(), &p);
  MouseToCell(p.x, p.y, ACol, ARow);
}

bool TZorOdudazEviv::InSizeZone(Integer X, Integer Y) {
  Integer col = -1, row = -1;
  MouseToCell(X, Y, col, row);
  if (col < 0 || row < 0) return false;
  // An edge is hit within 3 pixels on either side: for one at 100, positions 97 to 103 count.
  const TRect r = TCustomGrid::CellRect(col, row);
  bool result = false;
  if (row <= TStringGrid::GetFixedRows() && GetOptions().Contains(goColSizing))
    result = std::abs(X - r.Left) < 4 || std::abs(X - r.Right) < 4;
  if (col <= TStringGrid::GetFixedCols() && GetOptions().Contains(goRowSizing))
    result = std::abs(Y - r.Top) <= 3 || std::abs(Y - r.Bottom) <= 3;
  return result;
}

void TZorOdudazEviv::CalcFooter(Integer ACol) { DoCalcFooter(ACol); }

void TZorOdudazEviv::DoCalcFooter(Integer ACol) {
  if (!FFloatingFooter->GetVisible() || FFloatingFooter->GetFooterStyle() != fsFixedLastRow ||
      !FFloatingFooter->EnableCalculation)
    return;
  // The footer is the last grid row. With 10 rows, 1 of them fixed, and 3 hidden rows counted, the
  // footer is row 9 and the range runs from 1 to 11: rows 1 to 8 are shown, and 9 to 11 stand for
  // hidden items 0 to 2.
  const Integer footer = GetRowCountEx() - 1;
  const Integer h = FFloatingFooter->CalculateHiddenRows ? NumHiddenRows() : 0;
  const Integer from = TStringGrid::GetFixedRows(), to = GetRowCountEx() + h - 2;
  // The footer takes every hidden row once, whatever level hid it: the
  // shown data rows, then each item of the hidden-row store.
  auto every = SetForScope(FCalcEveryRow, h > 0);
  // With -1 all columns are done, the hidden ones included. Those without cell properties on the
  // footer row are passed over.
  const Integer first = ACol == -1 ? 0 : ACol, last = ACol == -1 ? GetColCountEx() + FNumHidden - 1 : ACol;
  for (Integer c = first; c <= last; ++c) {
    TCellProperties* cp = FindCellProperties(c, footer);
    if (!cp) continue;
    switch (cp->FCalcType) {
      case acSUM: SetFloats(c, footer, ColumnSum(c, from, to)); break;
      case acAVG: SetFloats(c, footer, ColumnAvg(c, from, to)); break;
      // Counts data rows and not numbers: 10 rows, 3 hidden, 1 fixed and the footer give 11.
      case acCOUNT: SetInts(c, footer, GetRowCountEx() + h - TStringGrid::GetFixedRows() - 1); break;
      case acMIN: SetFloats(c, footer, ColumnMin(c, from, to)); break;
      case acMAX: SetFloats(c, footer, ColumnMax(c, from, to)); break;
      case acCUSTOM: {
        UnicodeString value;
        // The grid's own event comes before the footer's, and only one of them is called. With
        // neither assigned, the cell is set to empty text.
        if (OnFooterCalc)
          OnFooterCalc(this, c, GetRowCountEx() + h - 1, value);
        else if (FFloatingFooter->OnCalcFooter)
          FFloatingFooter->OnCalcFooter(this, c, GetRowCountEx() + h - 1, value);
        SetCellEx(c, footer, value);
        break;
      }
      case acDISTINCT: SetFloats(c, footer, ColumnDistinct(c, from, to)); break;
      case acSTDDEV: SetFloats(c, footer, ColumnStdDev(c, from, to)); break;
      case acNONE:
      case acSPREAD: break;
    }
  }
}

void TZorOdudazEviv::FloatFooterUpdate() {
  TBaseGrid::FloatFooterUpdate();
  UpdateFooter();
}

void TZorOdudazEviv::UpdateFooter() {
  if (FFloatingFooter) FFloatingFooter->Invalidate();
}

// ---- flat scroll bars ---------------------------------------------------------------------------

namespace {
// A function of the loaded common-controls library, looked up at each call.
template <class F>
F FlatFunction(const char* name) {
  // Only a library already loaded is used, and null comes back when it or the function is absent.
  // Callers must test the result before calling it.
  HMODULE lib = GetModuleHandleW(L"comctl32.dll");
  return lib ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(lib, name))) : nullptr;
}
using TInitFlat = BOOL(WINAPI*)(HWND);
using TUninitFlat = HRESULT(WINAPI*)(HWND);
using TSetProp = BOOL(WINAPI*)(HWND, UINT, INT_PTR, BOOL);
using TSetInfo = int(WINAPI*)(HWND, int, LPSCROLLINFO, BOOL);
using TShowBar = BOOL(WINAPI*)(HWND, int, BOOL);
}  // namespace

void TZorOdudazEviv::FlatInit() {
  // The flag is raised only after the setup function was found and called. The other flat methods
  // test it and do nothing while it is down.
  FIsFlat = false;
  if (!HandleAllocated()) return;
  if (auto init = FlatFunction<TInitFlat>("InitializeFlatSB")) {
    init(GetHandle());
    FIsFlat = true;
  }
}

void TZorOdudazEviv::FlatDone() {
  // Cleared first, so the flag drops even when there is no window left to restore.
  FIsFlat = false;
  if (!HandleAllocated()) return;
  if (auto done = FlatFunction<TUninitFlat>("UninitializeFlatSB")) done(GetHandle());
}

void TZorOdudazEviv::FlatSetScrollProp(Integer Index, Integer NewValue, bool FRedraw) {
  if (!FIsFlat || !HandleAllocated()) return;
  if (auto set = FlatFunction<TSetProp>("FlatSB_SetScrollProp")) set(GetHandle(), UINT(Index), NewValue, FRedraw);
}

void TZorOdudazEviv::FlatSetScrollInfo(Integer Code, SCROLLINFO& ScrollInfo, bool FRedraw) {
  if (!FIsFlat || !HandleAllocated()) return;
  ForgetScrollBars();
  if (auto set = FlatFunction<TSetInfo>("FlatSB_SetScrollInfo")) set(GetHandle(), Code, &ScrollInfo, FRedraw);
}

void TZorOdudazEviv::FlatShowScrollBar(Integer Bar, bool Show) {
  if (!FIsFlat || !HandleAllocated()) return;
  const bool has = Bar == SB_HORZ ? (FScrollBarsEx == ssHorizontal || FScrollBarsEx == ssBoth)
                                  : (FScrollBarsEx == ssVertical || FScrollBarsEx == ssBoth);
  // A bar that FScrollBarsEx does not include is left alone, whether the call asks to show or to
  // hide it.
  if (!has) return;
  if (auto show = FlatFunction<TShowBar>("FlatSB_ShowScrollBar")) show(GetHandle(), Bar, Show);
}

void TZorOdudazEviv::UpdateType() {
  Integer mode;
  switch (FScrollType) {
    case ssNormal: mode = FSB_REGULAR_MODE; break;
    case ssFlat: mode = FSB_FLAT_MODE; break;
    case ssEncarta: mode = FSB_ENCARTA_MODE; break;
    // Types without a flat style set no property at all.
    default: return;
  }
  FlatSetScrollProp(WSB_PROP_VSTYLE, mode, true);
  FlatSetScrollProp(WSB_PROP_HSTYLE, mode, true);
}

void TZorOdudazEviv::UpdateColor() {
  if (FScrollColor == clNone) return;
  FlatSetScrollProp(WSB_PROP_VBKGCOLOR, FScrollColor, true);
  FlatSetScrollProp(WSB_PROP_HBKGCOLOR, FScrollColor, true);
}

void TZorOdudazEviv::UpdateWidth() {
  FlatSetScrollProp(WSB_PROP_CXVSCROLL, FScrollWidth, true);
  FlatSetScrollProp(WSB_PROP_CYHSCROLL, FScrollWidth, true);
}

void TZorOdudazEviv::UpdateBarInfo(Integer Bar) {
  if (!FIsFlat || !HandleAllocated()) return;
  SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS};
  // Copies range, page and position from the window's standard bar to the flat one, so the two
  // agree. Nothing is written if reading fails.
  if (GetScrollInfo(GetHandle(), Bar, &si)) FlatSetScrollInfo(Bar, si, true);
}

void TZorOdudazEviv::UpdateVScrollBar() {
  if (FScrollBarsEx == ssVertical || FScrollBarsEx == ssBoth) UpdateBarInfo(SB_VERT);
}

void TZorOdudazEviv::UpdateHScrollBar() {
  if (FScrollBarsEx == ssHorizontal || FScrollBarsEx == ssBoth) UpdateBarInfo(SB_HORZ);
}

void TZorOdudazEviv::FlatUpdate() {
  UpdateType();
  UpdateColor();
  UpdateWidth();
  // A bar is needed only when the rows do not all fit: 10 visible and 1 fixed out of 20 rows show
  // it, while 19 visible and 1 fixed hide it.
  const bool vert = GetVisibleRowCount() + TStringGrid::GetFixedRows() < GetRowCountEx();
  FlatShowScrollBar(SB_VERT, vert);
  if (vert) UpdateVScrollBar();
  const bool horz = GetVisibleColCount() + TStringGrid::GetFixedCols() < GetColCountEx();
  FlatShowScrollBar(SB_HORZ, horz);
  if (horz) UpdateHScrollBar();
}

void TZorOdudazEviv::SetScrollType(TScrollType Value) {
  if (Value != FScrollType) {
    // The old type is needed further down to know whether Metro scrollers must be removed. The new
    // one has to be stored before FlatUpdate, because UpdateType reads it from the field.
    const TScrollType old = FScrollType;
    FScrollType = Value;
    if (Value == ssFlat || Value == ssEncarta) {
      FlatInit();
      FlatUpdate();
    } else {
      FlatDone();
    }
    if (HandleAllocated()) {
      if (Value == ssMetro) {
        CreateMetroScrollers();
        // The window's own bars are turned off while the Metro scrollers stand in for them, and
        // both are turned on again when that type is left.
        SetScrollBarsEx(ssNone);
      } else if (old == ssMetro && FVScroller) {
        DestroyMetroScrollers();
        SetScrollBarsEx(ssBoth);
      }
    }
  }
  UpdateType();
}

void TZorOdudazEviv::SetScrollColor(TColor Value) {
  FScrollColor = Value;
  UpdateColor();
}

void TZorOdudazEviv::SetScrollWidth(Integer Value) {
  FScrollWidth = Value;
  UpdateWidth();
}

void TZorOdudazEviv::SetScrollBarsEx(TScrollStyle Value) {
  // The field and the inherited property are set together, because the flat methods decide from
  // the field which bars exist.
  FScrollBarsEx = Value;
  TStringGrid::SetScrollBars(Value);
}

// ---- published properties kept as fields --------------------------------------------------------

void TZorOdudazEviv::SetHighlightColor(TColor Value) {
  if (HighlightColor == Value) return;
  HighlightColor = Value;
  // One call sets both colours, so the unchanged text colour is passed along with the new one.
  RazHTMLE::SetHighLightColors(HighlightColor, HighlightTextColor);
  Invalidate();
}

void TZorOdudazEviv::SetHighlightTextColor(TColor Value) {
  if (HighlightTextColor == Value) return;
  HighlightTextColor = Value;
  RazHTMLE::SetHighLightColors(HighlightColor, HighlightTextColor);
  Invalidate();
}

// The renderer's switch is one for all grids: the last grid to set it decides.
void TZorOdudazEviv::SetHTMLKeepLineBreak(bool Value) {
  HTMLKeepLineBreak = Value;
  RazHTMLE::RAZ_KEEP_LINEBREAKS = Value;
}

void TZorOdudazEviv::SetXYOffset(TPoint Value) {
  XYOffset = Value;
  Invalidate();
}

void TZorOdudazEviv::SetXYRTFOffset(TPoint Value) {
  XYRTFOffset = Value;
  Invalidate();
}

// The settings are assigned into the grid's own object. The pointer passed in is not kept, so it
// remains the caller's to free.
void TZorOdudazEviv::SetShowModified(TShowModified* Value) { FShowModified->Assign(Value); }
void TZorOdudazEviv::SetBalloonSettings(TBalloonSettings* Value) { FBalloonSettings->Assign(Value); }
void TZorOdudazEviv::SetProgressAppearance(TGridProgressAppearance* Value) { FProgressAppearance->Assign(Value); }
void TZorOdudazEviv::SetHoverButtons(THoverButtons* Value) { FHoverButtons->Assign(Value); }

void TZorOdudazEviv::SetBackground(TBackGround* Value) {
  FBackGround->Assign(Value);
  Invalidate();
}
