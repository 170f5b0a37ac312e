// Find, find-all and replace over the cells, the multi-column row search and
// the quick prefix search in the sort column.
#include <algorithm>

#include "grid/model/GridLists.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "render/RazHTMLE.h"
#include "render/ZezOdorFilter.h"
#include "render/ZezOdorText.h"
#include "vcl/SysUtils.h"

namespace {

// The bounds of a walk and its order.
struct TWalk {
  // Both ends are inclusive, so a bound that ends below its start means an empty walk;
  // FindInternal tests for that before it loops.
  Integer c0, c1, r0, r1;
  bool byRow, back;
  // Whether (c, r) comes after (x, y) in the walk.
  bool After(Integer c, Integer r, Integer x, Integer y) const {
    const Integer major = byRow ? r : c, minor = byRow ? c : r;
    const Integer mx = byRow ? y : x, mn = byRow ? x : y;
    if (back) return major < mx || (major == mx && minor < mn);
    return major > mx || (major == mx && minor > mn);
  }
};

// Every occurrence of what in s replaced by with, letters compared with or
// without case.
UnicodeString ReplaceAll(const UnicodeString& s, const UnicodeString& what, const UnicodeString& with, bool matchCase) {
  // An empty needle is found at each position with length zero, so the loop below would never
  // advance.
  if (what.empty()) return s;
  // Positions found in the folded copy are used to cut the original, so folding must keep the
  // length of the text.
  const UnicodeString hay = matchCase ? s : AnsiUpperCase(s), needle = matchCase ? what : AnsiUpperCase(what);
  UnicodeString r;
  size_t from = 0;
  // The search resumes behind the match in the old text, so inserted text is not searched again
  // and matches do not overlap. With "abcabc", "B" and "x" without case, hits at 1 and 4 give
  // "axcaxc".
  for (size_t p; (p = hay.find(needle, from)) != UnicodeString::npos; from = p + needle.size()) {
    r.append(s, from, p - from);
    r += with;
  }
  r.append(s, from, UnicodeString::npos);
  return r;
}

}  // namespace

// ---- one search ------------------------------------------------------------------------------

bool TZorOdudazEviv::MatchCell(Integer ACol, Integer ARow, bool IsWide) {
  // The numbering of ACol and ARow depends on the flags. With fnIncludeHiddenColumns the column is
  // already a real one, otherwise it is a displayed one and RemapCol translates it;
  // fnIncludeHiddenRows likewise decides which accessor can read the row.
  const TFindParams& p = FFindParams;
  const bool matchCase = p.Contains(fnMatchCase);
  const Integer col = p.Contains(fnIncludeHiddenColumns) ? ACol : RemapCol(ACol);
  UnicodeString text;
  if (IsWide) {
    const Integer row = p.Contains(fnIncludeHiddenRows) ? RemapRow(ARow) : ARow;
    text = GetWideCells(col, row);
    if (!matchCase) text = WideUpperCase(text);
  } else {
    text = p.Contains(fnIncludeHiddenRows) ? GetCellsEx(col, ARow) : GetCellEx(col, ARow);
    // Tags go first, then case, then accents. FindInternal prepares the needle with the same order
    // of case and accents, and the two must stay in step or equal texts stop matching.
    if (p.Contains(fnIgnoreHTMLTags)) text = RazHTMLE::HTMLStrip(text);
    if (!matchCase) text = AnsiUpperCase(text);
    if (p.Contains(fnIgnoreAccents)) text = ZezOdor::RemoveAccentedStr(text);
  }
  const UnicodeString& needle = IsWide ? SearchCacheWide : SearchCache;
  // A needle of just two quote characters asks for empty cells. It is tested before the pattern
  // and substring searches, which would take the quotes literally.
  if (needle == L"\"\"") return text.empty();
  if (p.Contains(fnMatchRegular)) {
    // A pattern that makes the matcher throw counts as no match, so the walk goes on to the next
    // cell.
    try {
      return ZezOdor::MatchStrEx(SearchCache, text, matchCase);
    } catch (...) {
      return false;
    }
  }
  // find returns the first occurrence, so position 0 is enough to prove that the text starts with
  // the needle. An empty needle is found at 0 in any text.
  const size_t pos = text.find(needle);
  const bool found = p.Contains(fnMatchStart) ? pos == 0 : pos != UnicodeString::npos;
  return found && (!p.Contains(fnMatchFull) || text == needle);
}

// Looks for the first match behind StartCell, or from the beginning of the walk when StartCell is
// (-1, -1). The result is in the walk's own numbering: real indexes where hidden columns or rows
// take part, displayed ones otherwise. No match gives (-1, -1).
TPoint TZorOdudazEviv::FindInternal(TPoint StartCell, const UnicodeString& s, const WideString& sw, bool IsWide,
                                    TFindParams FindParams) {
  TPoint result(-1, -1);
  // Kept in the object because MatchCell and GoToFound read the flags from there, and FindNext
  // repeats the search with them.
  FFindParams = FindParams;
  FFindBusy = true;
  // Runs on each way out, including the early returns and an exception from a cell accessor.
  auto busy = ScopeExit([this] { FFindBusy = false; });
  const bool matchCase = FindParams.Contains(fnMatchCase);
  SearchCache = matchCase ? s : AnsiUpperCase(s);
  if (FindParams.Contains(fnIgnoreAccents)) SearchCache = ZezOdor::RemoveAccentedStr(SearchCache);
  SearchCacheWide = matchCase ? sw : WideUpperCase(sw);
  const Integer oldRow = GetRowEx();
  auto notFound = [&] {
    ExportNotification(esExportFindRow, oldRow);
    return result;
  };
  const Integer cols = GetColCountEx(), rows = GetRowCountEx();
  // Nothing to search: no columns or rows, or fixed ones only. Hidden rows count here, since a
  // grid whose normal rows are all hidden can still be searched with fnIncludeHiddenRows.
  if (cols == TStringGrid::GetFixedCols() || cols == 0 || rows + NumHiddenRows() == TStringGrid::GetFixedRows() ||
      rows == 0)
    return notFound();

  TWalk w{};
  if (FindParams.Contains(fnIncludeFixed)) {
    w = TWalk{0, cols - 1, 0, rows - 1};
  } else {
    // With 10 columns, 1 fixed on the left and 1 on the right, the columns searched are 1 to 8.
    w = TWalk{TStringGrid::GetFixedCols(), cols - FFixedRightCols - 1, TStringGrid::GetFixedRows(),
              rows - FFixedFooters - 1};
  }
  // The selection replaces the bounds chosen above, so it also overrides fnIncludeFixed.
  if (FindParams.Contains(fnSelectedCells)) {
    const TGridRect sel = GetSelectionEx();
    w.c0 = sel.Left;
    w.c1 = sel.Right;
    w.r0 = sel.Top;
    w.r1 = sel.Bottom;
  }
  // Adding the hidden count turns the upper bound from the last displayed index into the last real
  // one; MatchCell interprets the coordinates by the same flags.
  if (FindParams.Contains(fnIncludeHiddenColumns)) w.c1 += FNumHidden;
  if (FindParams.Contains(fnIncludeHiddenRows)) w.r1 += NumHiddenRows();
  w.byRow = FindParams.Contains(fnDirectionLeftRight);
  w.back = FindParams.Contains(fnBackward);
  // Restrictions replace the bounds and the start's coordinate.
  const bool fromStart = StartCell.X == -1 && StartCell.Y == -1;
  // Narrows one dimension to a single index and moves the start there too, so that the start does
  // not lie outside the walk. Later calls win: a preset row overrides the current row.
  auto restrict = [&](Integer& lo, Integer& hi, Integer at, LONG& start) {
    lo = hi = at;
    if (!fromStart) start = at;
  };
  if (FindParams.Contains(fnFindInCurrentRow)) restrict(w.r0, w.r1, GetRowEx(), StartCell.Y);
  if (FindParams.Contains(fnFindInPresetRow)) restrict(w.r0, w.r1, FFindRow, StartCell.Y);
  if (FindParams.Contains(fnFindInCurrentCol)) restrict(w.c0, w.c1, GetColEx(), StartCell.X);
  if (FindParams.Contains(fnFindInPresetCol)) restrict(w.c0, w.c1, FFindCol, StartCell.X);
  if (w.c1 < w.c0 || w.r1 < w.r0) return notFound();

  // The walk: lines (rows, or columns) from the first one, cells in a line
  // from the first one; a search from a cell starts with the next one.
  const Integer majorFirst = w.byRow ? (w.back ? w.r1 : w.r0) : (w.back ? w.c1 : w.c0);
  const Integer majorLast = w.byRow ? (w.back ? w.r0 : w.r1) : (w.back ? w.c0 : w.c1);
  const Integer minorFirst = w.byRow ? (w.back ? w.c1 : w.c0) : (w.back ? w.r1 : w.r0);
  const Integer minorLast = w.byRow ? (w.back ? w.c0 : w.c1) : (w.back ? w.r0 : w.r1);
  // Multiplying a difference by step lets one comparison serve both directions. Backward by rows
  // over columns 1 to 4 and rows 1 to 9, the walk begins at row 9, column 4 and ends at row 1,
  // column 1.
  const Integer step = w.back ? -1 : 1;
  Integer major = majorFirst, minor = minorFirst;
  if (!fromStart) {
    const Integer sx = StartCell.X, sy = StartCell.Y;
    const Integer smajor = w.byRow ? sy : sx, sminor = w.byRow ? sx : sy;
    const bool majorInside = (smajor - majorFirst) * step >= 0 && (majorLast - smajor) * step >= 0;
    if (majorInside) {
      major = smajor;
      // The start cell itself is skipped, or FindNext would find the same cell for ever. From
      // column 4 of columns 1 to 4 this gives 5: the inner loop does not run and the walk goes on
      // with the next row at column 1.
      minor = (sminor - minorFirst) * step < 0 ? minorFirst : sminor + step;
    } else if ((smajor - majorFirst) * step >= 0) {
      return notFound();  // past the end of the walk
    }
  }
  TIntList* ignored = FIgnoreColumns.get();
  for (; (majorLast - major) * step >= 0; major += step, minor = minorFirst) {
    for (; (minorLast - minor) * step >= 0; minor += step) {
      const Integer c = w.byRow ? minor : major, r = w.byRow ? major : minor;
      if (w.byRow && ignored->GetCount() > 0 && ignored->HasValue(c)) continue;
      ExportNotification(esExportFindRow, r);
      if (!MatchCell(c, r, IsWide)) continue;
      result = TPoint(c, r);
      // Remembered so that FindNext and the counting loop of FindAll continue behind this cell.
      FSearchCell = result;
      if (FindParams.Contains(fnAutoGoto)) GoToFound(c, r);
      return result;
    }
  }
  return notFound();
}

void TZorOdudazEviv::GoToFound(Integer ACol, Integer ARow) {
  Integer row = ARow;
  // With this flag ARow counts hidden rows as well and must become a displayed row before the
  // cursor can go there.
  if (FFindParams.Contains(fnIncludeHiddenRows) && NumHiddenRows() > 0) {
    // A row hidden in a contracted node: its nodes open, outermost first.
    for (Integer guard = 0; HasNodes() && IsHiddenRow(row) && guard < 64; ++guard) {
      Integer node = -1;
      // The nearest visible node above whose span reaches the row is the outermost contracted one.
      // A node at 10 with span 4 covers rows 10 to 13. Opening it may reveal another contracted
      // node, which the next round handles; the guard ends the loop after 64 rounds.
      for (Integer k = row - 1; k >= TStringGrid::GetFixedRows(); --k) {
        if (IsHiddenRow(k)) continue;
        const Integer d = RemapRow(k);
        if (IsNode(d) && k + GetNodeSpan(d) - 1 >= row) {
          node = k;
          break;
        }
      }
      if (node < 0) break;
      ExpandNode(node);
    }
    // A row hidden otherwise (a filter, the program) cannot be shown: the
    // cursor stays rather than land on a record that was not found.
    if (IsHiddenRow(row)) return;
    row = RemapRow(row);
  }
  if (row < 0 || row >= GetRowCountEx()) return;
  if (FMouseActions->DisjunctRowSelect) {
    ClearRowSelect();
    SelectRows(row, 1);
    SetRowEx(row);
  } else {
    SetRowEx(row);
    // With hidden columns in the search ACol can exceed the last displayed column, hence the
    // limit.
    SetColEx(std::min(ACol, GetColCountEx() - 1));
  }
}

// The cell found with fnAutoGoto becomes the selected block, and the view
// moves down when it lies near the bottom.
void TZorOdudazEviv::FollowFound(Integer FooterRows) {
  if (FMouseActions->DisjunctCellSelect) SelectCells(GetColEx(), GetRowEx(), GetColEx(), GetRowEx());
  const Integer f = FFloatingFooter->GetVisible() ? FooterRows : 0;
  const Integer visible = GetVisibleRowCount();
  // With top row 1, 10 visible rows and no footer, a cursor beyond row 9 moves the top to 2. The
  // second condition prevents scrolling when the rows already fit.
  if (GetRowEx() > GetTopRowEx() + visible - f - 2 && visible + TStringGrid::GetFixedRows() + f < GetRowCountEx())
    SetTopRowEx(GetTopRowEx() + f + 1);
}

TPoint TZorOdudazEviv::Find(TPoint StartCell, const UnicodeString& s, TFindParams FindParams) {
  // A search that continues from a cell belongs to a run already announced, so only a start from
  // the beginning sends the notice.
  if (StartCell.X == -1 && StartCell.Y == -1) ExportNotification(esExportStart, -1);
  TPoint result;
  {
    // The update scope closes before FollowFound runs, which reads the visible rows and may
    // scroll.
    auto lock = CallUpdateScope();
    result = FindInternal(StartCell, s, WideString(), false, FindParams);
  }
  if (FindParams.Contains(fnAutoGoto) && result.X >= 0) FollowFound(2);
  // The closing notices as the hook's descendants know them.
  ExportNotification(result.X < 0 ? esExportDone : esExportFail, -1);
  return result;
}

TPoint TZorOdudazEviv::FindWide(TPoint StartCell, const WideString& s, TFindParams FindParams) {
  ExportNotification(esExportStart, -1);
  const TPoint result = FindInternal(StartCell, UnicodeString(), s, true, FindParams);
  ExportNotification(result.X < 0 ? esExportDone : esExportFail, -1);
  return result;
}

TPoint TZorOdudazEviv::FindFirst(const UnicodeString& s, TFindParams FindParams) {
  FSearchCell = Find(TPoint(-1, -1), s, FindParams);
  return FSearchCell;
}

// Continues with the text and flags left by the last search. A failure stores (-1, -1), so the
// following call starts again from the beginning.
TPoint TZorOdudazEviv::FindNext() {
  FSearchCell = Find(FSearchCell, SearchCache, FFindParams);
  return FSearchCell;
}

void TZorOdudazEviv::FindAll(const UnicodeString& s, TFindParams FindParams, TPoint& Result, Integer& NumResults) {
  NumResults = 0;
  ExportNotification(esExportStart, -1);
  {
    BeginUpdate();
    auto done = ScopeExit([this] { EndUpdate(); });
    // Counting moves no cell.
    Result = FindInternal(TPoint(-1, -1), s, WideString(), false, FindParams - TFindParams{fnAutoGoto});
    // The first call left its flags, without fnAutoGoto, in FFindParams, and the loop reuses them.
    // Each hit moves FSearchCell forward, which is what makes the loop end.
    if (Result.X >= 0) {
      NumResults = 1;
      FSearchCell = Result;
      while (FindInternal(FSearchCell, s, WideString(), false, FFindParams).X >= 0) ++NumResults;
    }
    FSearchCell = TPoint(-1, -1);
  }
  if (FindParams.Contains(fnAutoGoto) && Result.X >= 0) {
    // GoToFound reads fnIncludeHiddenRows from FFindParams, so the caller's flags go back before
    // the cursor moves to the first hit.
    FFindParams = FindParams;
    GoToFound(Result.X, Result.Y);
    FFindParams.Exclude(fnAutoGoto);
    FollowFound(2);
  }
  ExportNotification(Result.X < 0 ? esExportDone : esExportFail, -1);
}

Integer TZorOdudazEviv::Replace(const UnicodeString& OrigStr, const UnicodeString& NewStr, TFindParams FindParams) {
  Integer count = 0;
  const bool matchCase = FindParams.Contains(fnMatchCase);
  // Matches the values the cells hold, not the user's typing.
  auto follow = FollowEdit();
  TPoint cell(-1, -1);
  for (;;) {
    // Continuing behind the last cell visits each cell once, so replacing "a" by "aa" ends
    // although the new text still matches.
    cell = Find(cell, OrigStr, FindParams);
    if (cell.X < 0) break;
    // The new text comes from the stored text (the base cell of a merged
    // block), so that nothing the display adds is written into the cell.
    const Integer col = FindParams.Contains(fnIncludeHiddenColumns) ? cell.X : RemapCol(cell.X);
    Integer row = cell.Y;
    // A row that is still hidden has no displayed index, so it is read and written through the
    // accessors that count hidden rows; a visible one is translated for BaseCell.
    const bool hidden = FindParams.Contains(fnIncludeHiddenRows) && IsHiddenRow(row);
    if (FindParams.Contains(fnIncludeHiddenRows) && !hidden) row = RemapRow(row);
    UnicodeString stored;
    TPoint at(col, row);
    if (hidden) {
      stored = GetGridCellsEx(col, row);
    } else {
      at = BaseCell(col, row);
      stored = GetGridCell(at.X, at.Y);
    }
    const UnicodeString replaced = ReplaceAll(stored, OrigStr, NewStr, matchCase);
    // A cell can match on text that its stored form lacks, for example after tags were stripped.
    // It is then neither written nor counted.
    if (replaced == stored) continue;
    if (hidden)
      SetGridCellsEx(col, row, replaced);
    else
      SetCellEx(at.X, at.Y, replaced);
    if (FShowModified->Enabled && !hidden) SetRowModified(at.Y, true);
    // Counts changed cells, not occurrences.
    ++count;
  }
  return count;
}

// ---- rows meeting several criteria -----------------------------------------------------------

UnicodeString TZorOdudazEviv::BuildCondition(const UnicodeString& Value, TSearchType AType) {
  // Quotes keep a value with spaces together as one term: "New York" with stContains becomes *"New
  // York"*.
  const UnicodeString s = Value.find(L' ') != UnicodeString::npos ? L"\"" + Value + L"\"" : Value;
  switch (AType) {
    case stStartsWith: return s + L"*";
    case stEndsWith: return L"*" + s;
    case stContains: return L"*" + s + L"*";
    case stEqual: return s;
    case stNotEqual: return L"!" + s;
    case stNotContains: return L"!*" + s + L"*";
  }
  return s;
}

// A row matches when each condition holds for its column, so the first failure ends the test;
// without conditions any row matches. A condition that makes the matcher throw counts as failed.
bool TZorOdudazEviv::MatchesMulti(Integer ARow) {
  for (size_t i = 0; i < FConditions.size(); ++i) {
    const UnicodeString text = FIgnoreHTMLMulti ? GetStrippedCell(FColumns[i], RemapRowInv(ARow)) : GetCellEx(FColumns[i], ARow);
    bool match = false;
    try {
      match = ZezOdor::MatchStr(FConditions[i], text, FCase[i]);
    } catch (...) {
      match = false;
    }
    if (!match) return false;
  }
  return true;
}

Integer TZorOdudazEviv::FindMulti(const std::vector<UnicodeString>& Conditions, const std::vector<Integer>& Columns,
                                  const std::vector<TSearchType>& Searchtypes, const std::vector<bool>& CaseSensitive,
                                  bool IgnoreHTML, bool AutoGoto) {
  const size_t n = Conditions.size();
  // The four lists are read by a common index, so unequal lengths are refused before any stored
  // criteria change.
  if (Columns.size() != n || Searchtypes.size() != n || CaseSensitive.size() != n)
    throw Exception(L"Array size of parameters not matching");
  FConditions.clear();
  for (size_t i = 0; i < n; ++i) FConditions.push_back(BuildCondition(Conditions[i], Searchtypes[i]));
  FColumns = Columns;
  FCase = CaseSensitive;
  FIgnoreHTMLMulti = IgnoreHTML;
  // Row -1 stands for nothing found yet. This is the same field the text search uses, so running
  // one search moves the continuation point of the other.
  FSearchCell = TPoint(0, -1);
  for (Integer r = TStringGrid::GetFixedRows(); r < GetRowCountEx() - FFixedFooters; ++r) {
    if (!MatchesMulti(r)) continue;
    FSearchCell = TPoint(0, r);
    if (AutoGoto) SetRowEx(r);
    return r;
  }
  return -1;
}

// Relies on the criteria stored by FindMulti. Without a further hit FSearchCell stays put, so
// repeated calls keep answering -1.
Integer TZorOdudazEviv::FindMultiNext() {
  for (Integer r = std::max<Integer>(FSearchCell.Y + 1, 0); r < GetRowCountEx() - FFixedFooters; ++r) {
    if (!MatchesMulti(r)) continue;
    FSearchCell = TPoint(0, r);
    return r;
  }
  return -1;
}

// Returns the first row whose text begins with s, or -1. The cell text is upper-cased but s is
// not, so the caller must pass s in upper case. An empty s matches the first normal row.
Integer TZorOdudazEviv::Search(const UnicodeString& s) {
  if (GetRowCountEx() < 2) return -1;
  Integer col = TStringGrid::GetFixedCols();
  // The column that shows the sort mark is searched: the first one of the index list when indexes
  // are shown, otherwise the single sort column. Without a shown sort the first normal column
  // serves.
  if (FSortSettings->GetShow()) {
    if (FSortSettings->IndexShow)
      col = FSortIndexes->GetCount() > 0 ? FSortIndexes->GetSortColumns(0) : TStringGrid::GetFixedCols();
    else
      col = FSortSettings->Column;
  }
  if (col < 0) return -1;
  for (Integer r = TStringGrid::GetFixedRows(); r < GetRowCountEx(); ++r)
    if (AnsiUpperCase(GetStrippedCell(col, RemapRowInv(r)).substr(0, s.size())) == s) return r;
  return -1;
}
