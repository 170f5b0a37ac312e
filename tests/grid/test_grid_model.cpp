// The model-based test of the grid's data operations (see GridModel.h): a
// fixed-seed run here; a long run by hand with scripts/model-run.sh SEED OPS.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <tuple>

#include "GridModel.h"
#include "RowsFixture.h"
#include "ZevIrorTestAccess.h"
#include "common/PinnedSettings.h"
#include "common/TestUtil.h"
#include "grid_test_util.h"
#include "test_editing_util.h"
#include "grid/model/CellGraphic.h"
#include "grid/model/CellProperties.h"
#include "grid/model/GridFilter.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridNodes.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/UndoRedo.h"
#include "grid/model/ZevIror.h"
#include "render/ZezOdorFilter.h"
#include "vcl/DateUtils.h"
#include "vcl/SysUtils.h"

namespace GridModel {
namespace {

constexpr Integer kCols = 5;
const char* const kOpNames[] = {"sort",      "sortindexed",  "unsort",     "filteradd", "filterapply",
                                "filteroff", "filterremove", "filterclear", "narrow",    "hide",
                                "unhide",    "unhideall",    "insert",     "remove",    "move",
                                "edit",      "editseq",      "undo",       "redo",      "node",
                                "column",    "group",        "paste",      "replace",   "groupcalc",
                                "footer",    "merge",        "check",      "cut",       "cellpaste",
                                "drag",      "load"};

// Narrowing steps whose rows were checked against the box's text alone,
// over all runs.
uint64_t narrowsChecked = 0;
// What the runs met of the undo history under blocks, sub-grouping past
// hidden records and cell-format pastes, over all runs: texts undone or
// redone into a cell a block covers then, cells whose block stood through
// an undo or redo of a format change, records a sub-grouping passed over
// (and of those, records with an empty value), pasted blocks that took
// rows or columns the view hid.
struct TMet {
  uint64_t coveredUndos = 0, blocksStood = 0, passed = 0, passedEmpty = 0, blocksOverHidden = 0;
  // Moves within a grid that carried hidden fields; cell-format cuts over
  // whole blocks (and of those, blocks that reached a hidden row).
  uint64_t hiddenCarried = 0, blocksCut = 0, blocksCutOverHidden = 0;
} met;

// What each column holds, and the compare kinds that suit it.
// A check column holds the states of data check boxes, "Y" and "N".
enum TColType { ctId, ctNumber, ctWord, ctDate, ctCheck };
const TColType kColType[kCols] = {ctId, ctNumber, ctWord, ctDate, ctNumber};

std::vector<TSortStyle> KindsOf(TColType type) {
  switch (type) {
    case ctId: return {ssAlphabetic};
    case ctNumber: return {ssNumeric, ssAlphabetic, ssAlphaNoCase};
    case ctWord: return {ssAlphabetic, ssAlphaNoCase};
    case ctDate: return {ssDate, ssAlphabetic};
    case ctCheck: return {ssAlphabetic};
  }
  return {ssAlphabetic};
}

const char* KindName(TSortStyle s) {
  switch (s) {
    case ssAlphabetic: return "text";
    case ssAlphaNoCase: return "nocase";
    case ssNumeric: return "numeric";
    case ssDate: return "date";
    default: return "?";
  }
}

std::string Narrow(const UnicodeString& s) {
  std::string out;
  for (wchar_t ch : s) out += ch < 128 ? char(ch) : '?';
  return out;
}

// A value for a cell of the column, from a random number.
UnicodeString ValueFor(TColType type, uint32_t v) {
  static const wchar_t* const words[] = {L"a", L"B", L"ab", L"Ba", L"b", L"bA", L"A", L""};
  switch (type) {
    case ctId: return L"r" + std::to_wstring(v % 40);
    case ctNumber:
      if (v % 12 == 0) return L"";
      return std::to_wstring(Integer(v / 12 % 23) - 5);
    case ctWord: return words[v % 8];
    case ctCheck: return v % 3 ? L"N" : L"Y";
    case ctDate:
      if (v % 10 == 0) return L"";
      return std::to_wstring(1 + v / 10 % 3) + L"/" + std::to_wstring(1 + v / 30 % 5) + L"/" +
             std::to_wstring(2020 + v / 150 % 2);
  }
  return L"";
}

// ---- the model -----------------------------------------------------------------------------

struct MCell {
  UnicodeString text;
  TColor colour = 0;  // the brush colour of the cell's properties; 0: none
  // The merge as the grid keeps it in every cell of a block: the base (top
  // left) cell holds the block's extra columns and rows, every other cell
  // its distance from the base; a cell outside any block -1, -1.
  bool base = true;
  Integer sx = -1, sy = -1;
  bool Merged() const { return sx >= 0; }
  // A block merged from a contracted node's row shows over the rows it was
  // merged over until the node is contracted again.
  bool unfolded = false;
  bool summary = false;  // the summary row's mark, in a column 0 cell
  bool box = false;      // a data check box: its state is the text the cell reads as
};

struct MRecord {
  Integer id = 0;
  std::vector<MCell> cells;
  bool hidden = false;
  Integer level = 0;  // the filter level that hid it (a filter's row only)
  bool kept = false;  // hidden by the program or a contracted node, not by a filter
  bool program = false;  // hidden by the program: only the program shows it again
  // Who hid a hidden row decides what shows it again: taking a filter level
  // back shows the filter's rows, expanding a node the node's.
  bool Filtered() const { return hidden && !kept; }
  bool Contracted() const { return hidden && kept && !program; }
  bool node = false, contracted = false;
  bool sub = false;  // the node is a sub-group's header
  Integer span = 0;  // real rows of the node's block, the node row included
  // A group's summary row: the row after the group's block, outside the
  // node's span. Its mark is the graphic of its cell in column 0, so it
  // goes where that cell goes and stays on a row that outlives its group.
  bool Summary() const { return !cells.empty() && cells[0].summary; }
};

struct MFilter {
  Integer col;
  UnicodeString condition;
  TFilterOperation op;
  bool caseSensitive;
  TFilterCells data;
};

// A cell's format as a cell-format step changes it: its look as the grid
// holds it (read from the grid: the model follows the colours it gave, not
// every way properties come and go), its colour as the model follows it,
// and its place in a block as the model keeps it.
struct MFormat {
  TCellFormat look;  // Merge left at its default: the place is base, sx, sy
  TColor colour = 0;
  bool base = true;
  Integer sx = -1, sy = -1;
};

struct MUndo {
  Integer rec = -1;  // record id; -1 for a sequence marker
  Integer col = -1;
  UnicodeString value, orig;
  bool start = false, stop = false;
  bool own = false;  // the cell's own text, a covered cell's too
  bool format = false;  // a change of the cell's format, fOrig to fValue
  MFormat fOrig, fValue;
  bool Marker() const { return start || stop; }
  // A whole row that came in (a drop's inserted row) or went out (a moved
  // row's old place): undo takes it out or puts it back, redo the other
  // way. While the history keeps it out, held is the record as it was;
  // prev and next are the records it stood between (-1: none), real its
  // real row.
  enum { rowNone, rowIn, rowOut } row = rowNone;
  std::shared_ptr<const MRecord> held;
  Integer prev = -1, next = -1, real = -1;
  // The held record's cell of the column a grouping took out, meanwhile.
  std::optional<MCell> parked;
};

struct TModel {
  std::vector<MRecord> rows;  // real order; row 0 is the header
  // By real column: what the column holds and whether it is shown.
  std::vector<TColType> colType{kColType, kColType + kCols};
  std::vector<bool> visible = std::vector<bool>(size_t(kCols), true);
  std::vector<Integer> xref;  // the sort cross-reference, one entry per stored (shown) row
  Integer sortColumn = -1;
  bool singleColumn = false, full = true;
  // A sort of one column alone: the record each record's cell of the
  // column went to (an edit open on the cell goes with it).
  Integer cellsMovedCol = -1;
  std::map<Integer, Integer> cellsMovedTo;
  bool descending = false;  // the direction of the last Sort, which a grouping sort takes
  bool ownTexts = false;    // sorting reads each record's own texts (grouping's sort)
  std::vector<TSortStyle> kinds = std::vector<TSortStyle>(size_t(kCols), ssAlphabetic);
  Integer Cols() const { return Integer(colType.size()); }
  std::vector<MFilter> filters;
  Integer level = 0;
  bool active = false;
  UnicodeString lastNarrow;
  bool narrowing = false;  // the last narrowing down left a condition
  // The narrowing's own levels: the text each was made for, with the
  // column, while nothing changed since.
  std::vector<UnicodeString> narrowTexts;
  Integer narrowCol = -1;
  std::vector<MUndo> undo;
  Integer undoLevel = 0, maxLevel = 0;
  // The grouped column while grouped, with what it was.
  Integer groupCol = -1;
  Integer groupText = -1;  // the column that holds the group headers' texts
  Integer subCol = -1, subText = -1;  // the sub-grouped column and its headers' text column
  TColType groupType = ctWord;
  TSortStyle groupKind = ssAlphabetic;
  UnicodeString groupCaption;
  bool groupSummary = false;  // the grouping added a summary row after each group

  std::vector<size_t> Shown() const {
    std::vector<size_t> v;
    for (size_t k = 0; k < rows.size(); ++k)
      if (!rows[k].hidden) v.push_back(k);
    return v;
  }
  MRecord* Find(Integer id) {
    for (MRecord& r : rows)
      if (r.id == id) return &r;
    return nullptr;
  }

  // ---- sorting

  int CompareCell(Integer col, const MRecord& x, const MRecord& y) const {
    if (col < 0 || col >= Cols()) return 0;
    // The grid sorts on the texts shown: a covered cell by its block's text
    // as the view shows it; a hidden column shows no block, so each record
    // by its own text there.
    auto shown = [this, col](const MRecord& r) -> UnicodeString {
      const MCell& c = r.cells[size_t(col)];
      return c.Merged() && visible[size_t(col)] && !ownTexts ? Seen(col, Integer(&r - rows.data())) : c.text;
    };
    const UnicodeString a = shown(x), b = shown(y);
    auto sign = [](auto v, auto w) { return v < w ? -1 : v > w ? 1 : 0; };
    switch (kinds[col]) {
      case ssNumeric: {
        // The leading number (with the decimals of a calculation's result);
        // a text that is not all number did not convert, and two of those
        // are equal.
        auto number = [](const UnicodeString& s, bool& conv) {
          size_t i = s.size() > 0 && s[0] == L'-' ? 1 : 0, digits = i;
          double v = 0;
          auto digit = [&s](size_t k) { return k < s.size() && s[k] >= L'0' && s[k] <= L'9'; };
          for (; digit(i); ++i) v = v * 10 + (s[i] - L'0');
          if (i > digits && i < s.size() && s[i] == L'.' && digit(i + 1))
            for (double f = 0.1; digit(++i); f /= 10) v += f * (s[i] - L'0');
          conv = s.empty() || (i == s.size() && i > digits);
          return i > digits && s[0] == L'-' ? -v : v;
        };
        bool ca, cb;
        const double va = number(a, ca), vb = number(b, cb);
        return !ca && !cb ? 0 : sign(va, vb);
      }
      case ssDate: {
        // Read by the run-time library's conversion, as the grid reads
        // them: what does not convert counts as 0.
        auto date = [](const UnicodeString& s) {
          TDateTime v = 0;
          return !s.empty() && TryStrToDateTime(s, v) ? v : 0.0;
        };
        return sign(date(a), date(b));
      }
      case ssAlphaNoCase: {
        auto up = [](UnicodeString s) {
          for (wchar_t& ch : s)
            if (ch >= L'a' && ch <= L'z') ch = wchar_t(ch - 32);
          return s;
        };
        return sign(up(a).compare(up(b)), 0);
      }
      default: return sign(a.compare(b), 0);
    }
  }

  // Ties fall through to the columns on the right when Full is set.
  int CompareLine(Integer col, const MRecord& x, const MRecord& y) const {
    for (;; ++col) {
      const int r = CompareCell(col, x, y);
      if (r != 0 || !full || col >= Cols() - 1) return r;
    }
  }

  void InitXRefIfStale() {
    const size_t n = Shown().size();
    if (xref.size() == n) return;
    xref.resize(n);
    for (size_t i = 0; i < n; ++i) xref[i] = Integer(i);
  }

  // Puts the stored rows in the order given: display row at[i] receives what
  // display row from[i] held; whole records, or the one column's cells.
  void Place(const std::vector<size_t>& at, const std::vector<size_t>& from, bool single, Integer col) {
    const std::vector<size_t> shown = Shown();
    std::vector<Integer> x = xref;
    for (size_t i = 0; i < at.size(); ++i)
      if (at[i] < xref.size() && from[i] < x.size()) xref[at[i]] = x[from[i]];
    // Cells kept past the last column are empty: nothing to see moves.
    if (single && col >= Cols()) return;
    if (single) {
      std::vector<MCell> cells;
      std::vector<Integer> owners;
      for (size_t f : from) {
        cells.push_back(rows[shown[f]].cells[size_t(col)]);
        owners.push_back(rows[shown[f]].id);
      }
      // Changes of the column follow their cells.
      std::map<Integer, Integer> follow;
      for (size_t i = 0; i < at.size(); ++i) follow[owners[i]] = rows[shown[at[i]]].id;
      cellsMovedCol = col;
      for (const auto& [from, to] : follow) cellsMovedTo[from] = to;
      for (MUndo& u : undo)
        if (!u.Marker() && u.col == col && follow.count(u.rec)) {
          MRecord* r = Find(u.rec);
          if (r && !r->hidden) u.rec = follow[u.rec];
        }
      // A node is the graphic of its row's cell in the node column (0), so
      // a sort of that column alone takes the node along with the cell; a
      // row that gets or loses a contracted node folds or unfolds its
      // blocks as contracting does.
      std::vector<MRecord> nodes;
      for (size_t f : from) nodes.push_back(rows[shown[f]]);
      for (size_t i = 0; i < at.size(); ++i) {
        MRecord& r = rows[shown[at[i]]];
        r.cells[size_t(col)] = cells[i];
        if (col == 0 && (r.node && r.contracted) != (nodes[i].node && nodes[i].contracted)) {
          r.node = nodes[i].node, r.contracted = nodes[i].contracted;
          Refold(shown[at[i]]);
        }
        if (col == 0) {
          r.node = nodes[i].node;
          r.sub = nodes[i].sub;
          r.contracted = nodes[i].contracted;
          r.span = nodes[i].span;
        }
      }
      return;
    }
    std::vector<MRecord> recs;
    for (size_t f : from) recs.push_back(rows[shown[f]]);
    for (size_t i = 0; i < at.size(); ++i) rows[shown[at[i]]] = recs[i];
  }

  // Sorts the shown rows below the header stably by the order, and answers
  // whether the order ranks them at all. It need not: a numeric sort takes
  // two texts that both fail to read as numbers as equal and any other pair
  // by the numbers read, so "1/1/2020" equals both "1.00" and "2/4/2020"
  // while "1.00" sorts before "2/4/2020". Rows compared like that have no
  // sorted order; the one a sort leaves them in depends on how it goes
  // about sorting, so the rows are left as they are for the caller, who
  // takes the grid's order then (TPair::TakeGridOrder).
  // A sort (rows of shown places from to places at) splits each block it
  // would cut: one goes whole only when all its rows are shown and move by
  // one distance. A sort of one column moves its cells to other records:
  // a block over a cell it moves is split.
  void SplitParted(const std::vector<size_t>& at, const std::vector<size_t>& from) {
    const std::vector<size_t> shown = Shown();
    if (singleColumn) {
      const Integer col = std::max(sortColumn, Integer(0));
      for (size_t i = 0; i < at.size(); ++i) {
        const MCell* x = CellAt(col, Integer(shown[from[i]]));
        // A block of one cell is none: it goes with its cell.
        if (at[i] != from[i] && x && x->Merged() && (!x->base || x->sx > 0 || x->sy > 0))
          SplitAt(col, Integer(shown[from[i]]));
      }
      return;
    }
    std::vector<Integer> to(shown.size());
    for (size_t d = 0; d < to.size(); ++d) to[d] = Integer(d);
    for (size_t i = 0; i < at.size(); ++i) to[from[i]] = Integer(at[i]);
    std::set<std::pair<Integer, Integer>> parted;
    for (size_t i = 0; i < at.size(); ++i) {
      if (at[i] == from[i]) continue;
      const Integer k = Integer(shown[from[i]]);
      for (Integer c = 0; c < Cols(); ++c) {
        if (!rows[size_t(k)].cells[size_t(c)].Merged()) continue;
        const auto [bc, bk] = BaseOf(c, k);
        const Integer ek = BlockEnd(c, k).second, top = DisplayOf(bk);
        bool whole = true;
        for (Integer j = bk; whole && j <= ek; ++j) {
          const Integer dj = top + (j - bk);
          // Hidden rows keep their places: the rows must land on real rows
          // one after another too.
          whole = !rows[size_t(j)].hidden && DisplayOf(j) == dj && dj < Integer(to.size()) &&
                  to[size_t(dj)] - dj == to[size_t(top)] - top &&
                  shown[size_t(to[size_t(dj)])] == shown[size_t(to[size_t(top)])] + size_t(j - bk);
        }
        if (!whole) parted.insert({bc, bk});
      }
    }
    for (const auto& [c, k] : parted) SplitAt(c, k);
  }

  // While grouped, a sort takes the rows under each open header of the
  // deepest level among themselves: header and summary rows stay over
  // their own records. Which headers those are the grid's levels tell (the
  // caller reads them: the ids in groupSortNodes). The ranges of shown rows
  // sorted (display rows, inclusive); false when the model cannot tell
  // them: a block with a row the view hides, blocks that overlap.
  std::set<Integer> groupSortNodes;
  bool GroupRanges(std::vector<std::pair<size_t, size_t>>& ranges) const {
    const std::vector<size_t> shown = Shown();
    ranges.clear();
    for (size_t d = 1; d < shown.size(); ++d) {
      const size_t k = shown[d];
      const MRecord& r = rows[k];
      if (!r.node || r.contracted || !groupSortNodes.count(r.id)) continue;
      const size_t span = size_t(std::max(r.span, Integer(1)));
      for (size_t j = k; j <= k + span && j < rows.size(); ++j)
        if (rows[j].hidden) return false;
      if (!ranges.empty() && ranges.back().second >= d) return false;
      const size_t to = std::min(d + span - 1, shown.size() - 1);
      if (to >= d + 2) ranges.emplace_back(d + 1, to);
    }
    return true;
  }

  bool SortBy(const std::function<int(const MRecord&, const MRecord&)>& order) {
    std::vector<std::pair<size_t, size_t>> ranges;
    if (groupCol >= 0)
      GroupRanges(ranges);
    else if (Shown().size() > 2)
      ranges.emplace_back(1, Shown().size() - 1);
    InitXRefIfStale();
    const std::vector<size_t> shown = Shown();
    std::vector<size_t> at, from;
    auto less = [&](size_t p, size_t q) { return order(rows[shown[p]], rows[shown[q]]) < 0; };
    for (const auto& [lo, hi] : ranges) {
      std::vector<size_t> f;
      for (size_t i = lo; i <= hi; ++i) f.push_back(i);
      std::stable_sort(f.begin(), f.end(), less);
      // The order ranks the rows when the sorted rows fall into runs of rows
      // equal to each other, every run before every later row.
      for (size_t i = 1, run = 0; i < f.size(); ++i) {
        if (less(f[i - 1], f[i])) run = i;
        for (size_t j = 0; j < i; ++j)
          if (less(f[i], f[j]) || less(f[j], f[i]) != (j < run)) return false;
      }
      for (size_t i = 0; i < f.size(); ++i) {
        at.push_back(lo + i);
        from.push_back(f[i]);
      }
    }
    SplitParted(at, from);
    Place(at, from, singleColumn, std::max(sortColumn, Integer(0)));
    return true;
  }

  bool Sort(Integer col, bool descending) {
    sortColumn = col;
    const int dir = descending ? -1 : 1;
    return SortBy([&](const MRecord& x, const MRecord& y) { return dir * CompareLine(col, x, y); });
  }

  bool SortIndexed(const std::vector<std::pair<Integer, bool>>& indexes) {
    return SortBy([&](const MRecord& x, const MRecord& y) {
      for (size_t i = 0;; ++i) {
        const int r = CompareCell(indexes[i].first, x, y);
        if (r == 0 && full && i + 1 < indexes.size()) continue;
        return indexes[i].second ? r : -r;
      }
    });
  }

  void UnSort() {
    const size_t n = Shown().size();
    if (xref.size() != n) {
      InitXRefIfStale();
    } else {
      std::vector<size_t> at, from;
      for (size_t i = 0; i < n; ++i) at.push_back(i);
      from = at;
      std::stable_sort(from.begin(), from.end(), [&](size_t p, size_t q) { return xref[p] < xref[q]; });
      SplitParted(at, from);
      Place(at, from, singleColumn, std::max(sortColumn, Integer(0)));
    }
    sortColumn = -1;
  }

  // ---- filtering

  static UnicodeString RowText(const MRecord& r) {
    UnicodeString s;
    for (const MCell& c : r.cells) s += c.text + L"\r\n";
    return s;
  }

  // An item of the cells' display text (fcVirtual) tests what a shown row's
  // cell shows, a merged block's text over a covered cell; the search box
  // (fcNormal) and whole rows test each cell's own text.
  bool MatchItem(const MFilter& f, const MRecord& r, Integer k = -1) const {
    if (f.data == fcRow) return AnsiUpperCase(RowText(r)).find(AnsiUpperCase(f.condition)) != UnicodeString::npos;
    const bool seen = f.data == fcVirtual && k >= 0 && f.col < Integer(r.cells.size()) && !r.hidden;
    const UnicodeString text = seen                               ? Trim(Seen(f.col, k))
                               : f.col < Integer(r.cells.size()) ? Trim(r.cells[size_t(f.col)].text)
                                                                 : UnicodeString();
    if (f.condition.empty()) return true;
    try {
      return ZezOdor::MatchStrEx(f.condition, text, f.caseSensitive);
    } catch (...) {
      return false;
    }
  }

  bool Match(const MRecord& r, Integer k = -1) const {
    bool result = true;
    for (const MFilter& f : filters) {
      const bool m = MatchItem(f, r, k);
      switch (f.op) {
        case foSHORT:
          result = m;
          if (!m) return result;
          break;
        case foNONE: result = m; break;
        case foAND: result = result && m; break;
        case foXOR: result = result != m; break;
        case foOR: result = result || m; break;
      }
    }
    return result;
  }

  void ApplyFilter() {
    const std::vector<size_t> shown = Shown();
    if (shown.size() <= 1) return;  // no normal row shown: no level
    // Every row is tested against the view before the filter hides any.
    std::vector<bool> rejected(shown.size());
    for (size_t i = 1; i < shown.size(); ++i) {
      const MRecord& r = rows[shown[i]];
      // Group headers and summaries are not data: filters pass them over.
      rejected[i] = !r.node && !r.Summary() && !Match(r, Integer(shown[i]));
    }
    for (size_t i = 1; i < shown.size(); ++i) {
      MRecord& r = rows[shown[i]];
      if (rejected[i]) {
        r.hidden = true;
        r.level = level;
        r.kept = r.program = false;
      }
    }
    ++level;
  }

  // The rows the newest level hid come back; the program's and the nodes'
  // stay, and a row of the level inside a contracted node's block stays as
  // the node's.
  void ShowLastLevel() {
    for (size_t k = 0; k < rows.size(); ++k) {
      MRecord& r = rows[k];
      if (!r.Filtered() || r.level < level - 1) continue;
      if (InContractedBlock(k)) {
        r.kept = true;
        r.level = 0;
      } else {
        r.hidden = false;
      }
    }
    --level;
  }

  // The real rows a shown contracted node keeps out of view.
  bool InContractedBlock(size_t k) const {
    for (size_t n = 0; n < k; ++n)
      if (rows[n].node && rows[n].contracted && !rows[n].hidden && k < n + size_t(std::max(rows[n].span, Integer(1))))
        return true;
    return false;
  }

  void SetFilterActive(bool on) {
    if (on == active) return;
    if (on)
      ApplyFilter();
    else if (level > 0)
      ShowLastLevel();
    active = on;
  }

  void RemoveLastFilter() {
    narrowing = false;
    if (level < 1) return;
    ShowLastLevel();
    if (!filters.empty()) filters.pop_back();
    if (level == 0) active = false;
  }

  void RemoveAllFilters() {
    if (level != 0)
      while (level > 0) RemoveLastFilter();
    else
      filters.clear();
    narrowing = false;
  }

  // The item a narrowing makes of a text.
  static MFilter NarrowItem(const UnicodeString& cond, Integer col) {
    if (col == -1) return {-1, cond, foNONE, false, fcRow};
    return {col, L"*" + cond + L"*", foNONE, false, fcNormal};
  }

  // Every filter level taken back, and only the rows filters hid: the
  // program's rows stay hidden, and so do a contracted node's, which become
  // the node's. What stays hidden is level 0.
  void RemoveFilterLevels() {
    for (size_t k = 0; k < rows.size(); ++k) {
      MRecord& r = rows[k];
      if (!r.hidden) continue;
      if (!r.kept && !InContractedBlock(k)) {
        r.hidden = false;
        continue;
      }
      r.kept = true;
      r.level = 0;
    }
    level = 0;
    filters.clear();
    active = narrowing = false;
  }

  // A level per text typed on, taken back per character taken off, while
  // nothing changed since the last step (valid) and the levels are the
  // narrowing's own; a text that does not go on from the newest level's (a
  // paste, a jump, the same text) narrows afresh, and a text that leaves no
  // row to test makes no level.
  void NarrowDown(const UnicodeString& cond, Integer col, bool valid) {
    auto startsWith = [](const UnicodeString& s, const UnicodeString& p) { return s.compare(0, p.size(), p) == 0; };
    auto goesOn = [&](const UnicodeString& from) {
      return cond == from ||
             (startsWith(cond, from) && (col == -1 || cond.find_first_of(L"&|;^()<>!\"") == UnicodeString::npos));
    };
    const bool own = valid && level == Integer(narrowTexts.size()) && col == narrowCol && cond != lastNarrow;
    if (own && !cond.empty()) {
      while (!narrowTexts.empty() && !goesOn(narrowTexts.back())) {
        RemoveLastFilter();
        narrowTexts.pop_back();
      }
    } else {
      RemoveFilterLevels();
      narrowTexts.clear();
    }
    if (!cond.empty()) filters = {NarrowItem(cond, col)};
    if (!cond.empty() && (narrowTexts.empty() || narrowTexts.back() != cond)) {
      const Integer before = level;
      ApplyFilter();
      if (level > before) narrowTexts.push_back(cond);
    }
    lastNarrow = cond;
    narrowCol = col;
    narrowing = !cond.empty();
  }

  // ---- columns

  Integer VisibleCount() const { return Integer(std::count(visible.begin(), visible.end(), true)); }
  // The display column of a real column (of the next shown one for a hidden one).
  Integer DisplayCol(Integer real) const {
    return Integer(std::count(visible.begin(), visible.begin() + std::min(real, Cols()), true));
  }
  // A cell holding a graphic: a check box, a node or a summary's mark.
  bool HasGraphic(Integer c, Integer k) const {
    const MRecord& r = rows[size_t(k)];
    return r.cells[size_t(c)].box || (c == 0 && (r.node || r.Summary()));
  }
  Integer RealCol(Integer display) const {
    for (Integer c = 0; c < Cols(); ++c)
      if (visible[size_t(c)] && display-- == 0) return c;
    return -1;
  }
  static Integer Moved(Integer c, Integer a, Integer b) {
    if (c == a) return b;
    if (a < b && c > a && c <= b) return c - 1;
    if (a > b && c >= b && c < a) return c + 1;
    return c;
  }
  // Before the columns are put in a new order (column c to to(c)): a block
  // stays whole only when its columns land side by side in their order.
  void SplitReordered(const std::function<Integer(Integer)>& to) {
    for (Integer k = 0; k < Integer(rows.size()); ++k)
      for (Integer c = 0; c < Cols(); ++c) {
        const MCell& x = rows[size_t(k)].cells[size_t(c)];
        if (!x.base || x.sx <= 0) continue;
        bool whole = c + x.sx < Cols();
        for (Integer i = 1; whole && i <= x.sx; ++i) whole = to(c + i) == to(c) + i;
        if (!whole) SplitAt(c, k);
      }
  }
  // Real column a goes to real column b with its cells, objects, kind,
  // filters, sort column and undo steps.
  void MoveColumn(Integer a, Integer b) {
    const auto to = [a, b](Integer c) { return Moved(c, a, b); };
    SplitReordered(to);
    auto move = [a, b](auto& v) {
      const typename std::decay_t<decltype(v)>::value_type x = v[size_t(a)];  // a copy, also of a bool
      v.erase(v.begin() + a);
      v.insert(v.begin() + b, x);
    };
    const std::vector<bool> marks = TakeMarks();
    for (MRecord& r : rows) move(r.cells);
    PutMarks(marks);
    move(colType);
    move(visible);
    move(kinds);
    for (MFilter& f : filters)
      if (f.col >= 0) f.col = Moved(f.col, a, b);
    if (sortColumn >= 0) sortColumn = Moved(sortColumn, a, b);
    for (MUndo& u : undo)
      if (!u.Marker() && u.col >= 0) u.col = Moved(u.col, a, b);
    HeldFollow(to);
    GroupColumnsRenumbered(to);
  }

  // The cells of real columns a and b change places, with the sort column
  // and the undo steps; what the columns are (kind, visibility, filters)
  // stays.
  void SwapColumns(Integer a, Integer b) {
    auto swapped = [a, b](Integer c) { return c == a ? b : c == b ? a : c; };
    SplitReordered(swapped);
    const std::vector<bool> marks = TakeMarks();
    for (MRecord& r : rows) std::swap(r.cells[size_t(a)], r.cells[size_t(b)]);
    PutMarks(marks);
    if (sortColumn >= 0) sortColumn = swapped(sortColumn);
    for (MUndo& u : undo)
      if (!u.Marker() && u.col >= 0) u.col = swapped(u.col);
    HeldFollow(swapped);
    GroupColumnsRenumbered(swapped);
  }

  // The outline belongs to the rows, not to the cells in column 0 (the
  // node column): whatever columns move there, a summary's mark stays in
  // column 0, and a node's or summary's row shows no box there (the
  // outline's graphic takes the place of the box of a cell moved in).
  std::vector<bool> TakeMarks() {
    std::vector<bool> marks;
    for (MRecord& r : rows) {
      marks.push_back(r.Summary());
      if (!r.cells.empty()) r.cells[0].summary = false;
    }
    return marks;
  }
  void PutMarks(const std::vector<bool>& marks) {
    for (size_t k = 0; k < rows.size() && !rows[k].cells.empty(); ++k) {
      rows[k].cells[0].summary = marks[k];
      if (marks[k] || rows[k].node) rows[k].cells[0].box = false;
    }
  }
  // While grouped, columns renumbered (a real column c of the grouped grid
  // is now to(c)): the headers' text columns follow, and a block waiting
  // for ungrouping (kept in the ungrouped grid's columns) stays only while
  // its columns stay side by side in order.
  void GroupColumnsRenumbered(const std::function<Integer(Integer)>& to) {
    if (groupCol < 0) return;
    groupText = to(groupText);
    if (subCol >= 0) {
      subCol = to(subCol);
      subText = to(subText);
    }
    const Integer g = groupCol;
    auto renumbered = [&](Integer c) {
      if (c == g) return g;
      const Integer now = to(c < g ? c : c - 1);
      return now < 0 ? Integer(-1) : now < g ? now : now + 1;
    };
    std::vector<MBlock> kept;
    for (MBlock& b : groupBlocks) {
      const Integer c0 = renumbered(b.col);
      bool whole = c0 >= 0;
      for (Integer j = 1; whole && j <= b.sx; ++j) whole = renumbered(b.col + j) == c0 + j;
      if (!whole) continue;
      b.col = c0;
      kept.push_back(std::move(b));
    }
    groupBlocks = std::move(kept);
  }

  // Real columns inserted: empty, shown, sorted as text. Filter items and
  // the sort column keep their numbers (the grid renumbers them only when a
  // column moves); undo steps follow their columns.
  void InsertColumns(Integer at, Integer count) {
    const std::vector<bool> marks = TakeMarks();
    for (MRecord& r : rows) r.cells.insert(r.cells.begin() + at, size_t(count), MCell());
    PutMarks(marks);
    colType.insert(colType.begin() + at, size_t(count), ctWord);
    visible.insert(visible.begin() + at, size_t(count), true);
    kinds.insert(kinds.begin() + at, size_t(count), ssAlphabetic);
    for (MUndo& u : undo)
      if (!u.Marker() && u.col >= at) u.col += count;
    HeldFollow([at, count](Integer c) { return c < at ? c : c + count; });
  }
  void RemoveColumns(Integer at, Integer count) {
    const std::vector<bool> marks = TakeMarks();
    for (MRecord& r : rows) r.cells.erase(r.cells.begin() + at, r.cells.begin() + at + count);
    PutMarks(marks);
    colType.erase(colType.begin() + at, colType.begin() + at + count);
    visible.erase(visible.begin() + at, visible.begin() + at + count);
    kinds.erase(kinds.begin() + at, kinds.begin() + at + count);
    for (MUndo& u : undo)
      if (!u.Marker() && u.col >= at) u.col = u.col < at + count ? -1 : u.col - count;
    HeldFollow([at, count](Integer c) { return c < at ? c : c < at + count ? Integer(-1) : c - count; });
    KeepOneShown();
  }
  // The real columns of the edit left open and of the current cell the
  // step's call is to leave where it was (-1: none), renumbered with the
  // columns.
  Integer editCol = -1, currentCol = -1;
  // Rows the history holds out of the grid follow their columns as the
  // rows in it do (real column c is now to(c), -1: gone): a block whose
  // columns do not stay side by side in order is split, the summary's mark
  // stays in column 0.
  void HeldFollow(const std::function<Integer(Integer)>& to) {
    // So do the columns of the open edit and of the current cell.
    for (Integer* c : {&editCol, &currentCol})
      if (*c >= 0) *c = to(*c);
    for (MUndo& u : undo) {
      if (!u.held) continue;
      MRecord r = *u.held;
      const Integer n = Integer(r.cells.size());
      for (Integer c = 0; c < n; ++c) {
        const MCell& x = r.cells[size_t(c)];
        if (!x.base || x.sx <= 0) continue;
        bool whole = to(c) >= 0 && c + x.sx < n;
        for (Integer i = 1; whole && i <= x.sx; ++i) whole = to(c + i) == to(c) + i;
        if (whole) continue;
        for (Integer i = c + x.sx; i >= c; --i)
          if (i < n) {
            r.cells[size_t(i)].base = true;
            r.cells[size_t(i)].sx = r.cells[size_t(i)].sy = -1;
          }
      }
      const bool mark = r.Summary();
      Integer size = mark ? 1 : 0;
      for (Integer c = 0; c < n; ++c) size = std::max(size, to(c) + 1);
      std::vector<MCell> cells(static_cast<size_t>(size));
      for (Integer c = 0; c < n; ++c)
        if (to(c) >= 0) cells[size_t(to(c))] = r.cells[size_t(c)];
      if (!cells.empty()) {
        cells[0].summary = mark;
        if (mark || r.node) cells[0].box = false;
      }
      r.cells = std::move(cells);
      u.held = std::make_shared<const MRecord>(std::move(r));
    }
  }
  // One column stays shown: with the shown ones gone, the first other one.
  void KeepOneShown() {
    if (!visible.empty() && VisibleCount() == 0) visible[0] = true;
  }

  // ---- nodes

  Integer NodeRow() const {
    for (size_t k = 0; k < rows.size(); ++k)
      if (rows[k].node) return Integer(k);
    return -1;
  }
  bool AnyHidden() const {
    for (const MRecord& r : rows)
      if (r.hidden) return true;
    return false;
  }
  // The display row of a real row; a hidden one maps to the next shown.
  Integer DisplayOf(Integer real) const {
    Integer hidden = 0;
    for (Integer i = 0; i < real && i < Integer(rows.size()); ++i) hidden += rows[size_t(i)].hidden ? 1 : 0;
    return real - hidden;
  }
  // The shown rows of the node's block go. A contracted node met in the
  // block is taken into it: it reads as expanded, and its block ends where
  // the span, counted again on what is left, ends.
  void Contract(Integer k) {
    rows[size_t(k)].contracted = true;
    Refold(size_t(k));
    const Integer span = rows[size_t(k)].span, d = DisplayOf(k), a = d + 1;
    auto blockEnd = [&] { return std::min(std::max(DisplayOf(k + span), d + 1), Integer(Shown().size())); };
    auto hide = [&](Integer from, Integer to) {
      const std::vector<size_t> sh = Shown();
      for (Integer i = from; i <= to; ++i) {
        rows[sh[size_t(i)]].hidden = true;
        rows[sh[size_t(i)]].level = 0;
        rows[sh[size_t(i)]].kept = true;
      }
    };
    Integer e = blockEnd();
    for (Integer s = a; s < e;) {
      MRecord& sub = rows[Shown()[size_t(s)]];
      if (!sub.node || !sub.contracted) {
        ++s;
        continue;
      }
      sub.contracted = false;
      Refold(Shown()[size_t(s)]);
      hide(a, s);
      e = blockEnd();
      s = a;
    }
    if (a <= e - 1) hide(a, e - 1);
  }
  // The rows contraction hid between the node's row and the next shown row
  // come back (the grid shows the gap below the node); the program's and
  // the filters' stay.
  void Expand(Integer k) {
    rows[size_t(k)].contracted = false;
    Refold(size_t(k));
    for (size_t i = size_t(k) + 1; i < rows.size() && rows[i].hidden; ++i)
      if (rows[i].Contracted()) rows[i].hidden = false;
  }
  // Every row contraction hid shows; the program's and the filters' stay.
  void ExpandAll() {
    for (size_t k = 0; k < rows.size(); ++k) Refold(k);
    for (MRecord& r : rows) {
      r.contracted = false;
      if (r.Contracted()) r.hidden = false;
    }
  }
  void ContractAll() {
    bool any = false;
    for (const MRecord& r : rows) any = any || (r.node && !r.hidden && !r.contracted);
    if (!any) return;
    ExpandAll();
    // The shown nodes, each over the shown rows of its block of real rows.
    for (size_t k = 1; k < rows.size(); ++k) {
      if (!rows[k].node || rows[k].hidden) continue;
      rows[k].contracted = true;
      const size_t span = size_t(std::max(rows[k].span, Integer(1)));
      for (size_t i = k + 1; i < k + span && i < rows.size(); ++i) {
        if (rows[i].hidden) continue;
        rows[i].hidden = true;
        rows[i].level = 0;
        rows[i].kept = true;
      }
      k += span - 1;
    }
  }

  // ---- grouping

  // A header row (a node over its run) before every run of equal values of
  // the column, the header's text in the first other column; then the
  // column goes, with its cells' objects. Its undo steps wait for it.
  // With AutoSortForGrouping, grouping first sorts every row, hidden ones
  // too, by each record's own text (the whole rows, whatever SingleColumn
  // says), as the last Sort's direction and Full have it; a block over rows
  // of one value is brought together again. Whether that sort ranks the rows
  // (else the model cannot tell its order, and grouping is asked not to
  // sort).
  bool GroupSortRanks(Integer col) const {
    TModel probe = *this;
    probe.TakeApart(col);
    return probe.GroupSort(col);
  }
  bool GroupSort(Integer col) {
    struct Was {
      bool hidden, kept, program;
      Integer level;
    };
    std::map<Integer, Was> was;
    for (MRecord& r : rows) {
      was[r.id] = {r.hidden, r.kept, r.program, r.level};
      r.hidden = false;
    }
    const bool single = singleColumn;
    singleColumn = false;
    ownTexts = true;
    const bool ranked = Sort(col, descending);
    ownTexts = false;
    singleColumn = single;
    for (MRecord& r : rows) {
      const Was& w = was[r.id];
      r.hidden = w.hidden, r.kept = w.kept, r.program = w.program, r.level = w.level;
    }
    return ranked;
  }
  void Group(Integer col, Integer& nextId, bool summary, bool autoSort = false) {
    // The blocks over rows, which grouping may part, and those over the
    // column, which goes, are taken apart first.
    std::vector<MBlock> apart = TakeApart(col);
    if (autoSort) {
      GroupSort(col);
      Gather(apart, [&](const MBlock& b) {
        for (Integer id : b.ids)
          if (rows[size_t(RowOfId(id))].cells[size_t(col)].text != rows[size_t(RowOfId(b.ids[0]))].cells[size_t(col)].text)
            return false;
        return true;
      });
    }
    const Integer grpc = col == 1 ? 2 : 1;
    groupSummary = summary;
    groupCaption = rows[0].cells[size_t(col)].text;
    std::vector<MRecord> out;
    out.push_back(rows[0]);
    for (size_t k = 1; k < rows.size();) {
      size_t e = k;
      while (e < rows.size() && rows[e].cells[size_t(col)].text == rows[k].cells[size_t(col)].text) ++e;
      MRecord h;
      h.id = nextId++;
      h.cells.resize(size_t(Cols()));
      h.cells[size_t(grpc)].text = rows[k].cells[size_t(col)].text;
      h.node = true;
      h.span = Integer(e - k) + 1;
      out.push_back(h);
      for (; k < e; ++k) out.push_back(rows[k]);
      if (summary) {
        MRecord t;
        t.id = nextId++;
        t.cells.resize(size_t(Cols()));
        t.cells[0].summary = true;
        out.push_back(t);
      }
    }
    rows = std::move(out);
    for (MUndo& u : undo) {
      if (!u.Marker() && u.col >= 0) u.col = u.col == col ? -2 : u.col > col ? u.col - 1 : u.col;
      if (u.held && col < Integer(u.held->cells.size())) {
        u.parked = u.held->cells[size_t(col)];
        u.parked->base = true;
        u.parked->sx = u.parked->sy = -1;
      }
    }
    HeldFollow([col](Integer c) { return c == col ? Integer(-1) : c > col ? c - 1 : c; });
    for (MRecord& r : rows) r.cells.erase(r.cells.begin() + col);
    groupType = colType[size_t(col)];
    groupKind = kinds[size_t(col)];
    colType.erase(colType.begin() + col);
    visible.erase(visible.begin() + col);
    kinds.erase(kinds.begin() + col);
    KeepOneShown();
    groupCol = col;
    groupText = grpc > col ? grpc - 1 : grpc;
    // Those whose records stand together stand again; the others wait.
    groupBlocks = PutBack(std::move(apart), [col](Integer c) { return c == col ? -1 : c < col ? c : c - 1; });
  }

  // Everything expanded, the column back (shown, its objects gone), each
  // row's value from the header above it, the header rows gone. Hidden rows
  // outside the blocks of the contracted nodes are hidden again at their
  // levels, by a filter or otherwise as they were, also those a sort
  // carried out of their node's block. Under a filter or a narrowing, the
  // rows of the blocks that it rejects join its newest level.
  // A sub-group on column col while grouped, with every node open: a header
  // (a node) before each run of equal values of the column among the rows
  // shown in a group, its text in the column after it (or the column itself,
  // the last); each record's value goes to its header. The walk is the
  // grid's, over the rows shown from the second row under the column
  // headers on: a header goes right before the row it stands for (after the
  // hidden rows above it), a node's block reaches to the next header, and a
  // hidden record is passed over: it keeps its value. The blocks over rows
  // and over the column (but group headers' and summary rows') are taken
  // apart; those whose rows stand together are merged again, the others
  // wait for ungrouping.
  void SubGroup(Integer col, Integer& nextId) {
    std::vector<MBlock> apart = TakeApart(col, false);
    const Integer grpc = col + 1 < Cols() ? col + 1 : col;
    subCol = col;
    subText = grpc;
    subPassed.clear();
    for (const MRecord& r : rows)
      if (r.hidden) {
        subPassed.insert(r.id);
        ++met.passed;
        met.passedEmpty += r.cells[size_t(col)].text.empty() ? 1 : 0;
      }
    // Display rows: the real row of each, and past the last the end.
    auto real = [&](Integer d) {
      const std::vector<size_t> sh = Shown();
      return d < Integer(sh.size()) ? Integer(sh[size_t(d)]) : Integer(rows.size());
    };
    auto count = [&] { return Integer(Shown().size()); };
    auto plain = [&](Integer d) {
      if (d < 0 || d >= count()) return false;
      const MRecord& r = rows[size_t(real(d))];
      return !r.node && !r.Summary();
    };
    auto makeNode = [&](Integer np, Integer i) {
      const Integer k = real(np);
      Integer end = real(i);
      for (Integer p = k - 1; p >= 1; --p)
        if (rows[size_t(p)].node && !rows[size_t(p)].sub) {
          end = std::min(end, p + rows[size_t(p)].span);
          break;
        }
      rows[size_t(k)].node = rows[size_t(k)].sub = true;
      rows[size_t(k)].span = std::max(end - k, Integer(1));
    };
    auto text = [&](Integer d) -> UnicodeString& { return rows[size_t(real(d))].cells[size_t(col)].text; };
    Integer i = 2, np = -1;
    bool none = true;
    UnicodeString last;
    while (i < count()) {
      const UnicodeString v = text(i);
      if (none || v != last || !plain(i)) {
        if (plain(np)) makeNode(np, i);
        if (plain(i)) {
          const Integer k = real(i);
          // Into the blocks of the nodes above whose spans reach the row
          // (after sorts a grouped grid's blocks may overlap).
          GrowBlocksOver(k, 1);
          MRecord h;
          h.id = nextId++;
          h.cells.resize(size_t(Cols()));
          h.cells[size_t(grpc)].text = v;
          // A header inserted into a block left standing (one from a group
          // header or summary row down) splits it, as any inserted row does.
          SplitAcrossRow(k);
          rows.insert(rows.begin() + k, h);
        }
        np = i;
        ++i;
      }
      if (i < count() && plain(i - 1)) {
        last = text(i);
        none = false;
        text(i) = UnicodeString();
        ++i;
      } else {
        none = true;
      }
    }
    // The last sub-group's node; with summary rows, a summary at the end
    // unless one ends the grid (a sort may have moved the last group's).
    if (np >= 0 && !rows[size_t(real(np))].Summary()) {
      if (plain(np)) makeNode(np, i);
      if (groupSummary) {
        MRecord t;
        t.id = nextId++;
        t.cells.resize(size_t(Cols()));
        t.cells[0].summary = true;
        const Integer k = real(i);
        SplitAcrossRow(k);
        rows.insert(rows.begin() + std::min(k, Integer(rows.size())), t);
      }
    }
    // Waiting blocks keep the ungrouped grid's columns; one over the place
    // the grouped column comes back to would be cut by it.
    for (MBlock& b : PutBack(std::move(apart), [col](Integer c) { return c == col ? -1 : c; })) {
      if (b.col < groupCol && b.col + b.sx >= groupCol) continue;
      if (b.col >= groupCol) ++b.col;
      groupBlocks.push_back(std::move(b));
    }
  }
  std::set<Integer> subPassed;  // the records a sub-grouping passed over (hidden then)
  // A row comes into (delta 1) or goes out of (-1) real row k, every row
  // shown: the block of the nearest node above whose span reaches the row
  // grows or shrinks with it (a span stays at least 1). A sort of a grouped
  // grid can leave blocks that share rows: which of them takes a row there
  // is the grid's to say, so those nodes are noted, to take the grid's
  // spans.
  std::set<Integer> spansFromGrid;  // ids of nodes whose spans the grid says
  void GrowBlocksOver(Integer k, Integer delta) {
    std::vector<Integer> over;  // nearest first
    for (Integer p = k - 1; p >= 1; --p)
      if (rows[size_t(p)].node && p + rows[size_t(p)].span > k) over.push_back(p);
    if (over.empty()) return;
    rows[size_t(over[0])].span = std::max(rows[size_t(over[0])].span + delta, Integer(1));
    if (over.size() > 1)
      for (Integer p : over) spansFromGrid.insert(rows[size_t(p)].id);
  }
  // The sub-group's headers go, every row shown meanwhile: each record after
  // one takes its text back into its own cell of the column (one the
  // sub-grouping passed over keeps its own, an empty one too), summary rows
  // too; the nodes whose blocks held the header lose a row. The waiting
  // blocks whose rows stand together are merged again.
  void DissolveSubGroups() {
    UnicodeString v;
    bool seen = false;
    for (Integer k = 1; k < Integer(rows.size());) {
      MRecord& r = rows[size_t(k)];
      if (!r.node) {
        if (seen && !subPassed.count(r.id)) r.cells[size_t(subCol)].text = v;
        ++k;
        continue;
      }
      if (!r.sub) {
        ++k;
        continue;
      }
      v = r.cells[size_t(subText)].text;
      seen = true;
      r.node = false;
      GrowBlocksOver(k, -1);
      rows.erase(rows.begin() + k);
    }
    const Integer g = groupCol;
    groupBlocks = PutBack(std::move(groupBlocks), [g](Integer c) { return c < g ? c : c == g ? -1 : c - 1; });
    subCol = subText = -1;
    subPassed.clear();
  }

  void UnGroup() {
    if (subCol >= 0) DissolveSubGroups();
    const Integer col = groupCol;
    struct Kept {
      Integer id, level;
      bool kept, program;
    };
    std::vector<Kept> keep;
    const bool filtered = (active || narrowing) && level > 0;
    // The rows of the closed groups are tested as they show once every
    // group is open: a block's text over a covered cell as that view shows it.
    TModel open = *this;
    for (size_t k = 0; k < rows.size(); ++k) {
      if (rows[k].hidden && InContractedBlock(k) && !rows[k].program) open.rows[k].hidden = false;
      open.rows[k].contracted = false;
    }
    for (size_t k = 0; k < rows.size(); ++k) {
      const MRecord& r = rows[k];
      if (!r.hidden) continue;
      if (!InContractedBlock(k) || r.program)
        keep.push_back({r.id, r.level, r.kept, r.program});
      else if (filtered && !r.node && !r.Summary() && !open.Match(open.rows[k], Integer(k)))
        keep.push_back({r.id, level - 1, false, false});
    }
    // Every row shows while the outline goes; the kept ones are hidden again.
    for (MRecord& r : rows) r.contracted = r.hidden = false;
    // The column comes back as an inserted one: a block that stands over
    // its place (columns moved while grouped) is cut.
    SplitAcrossCol(col);
    for (MRecord& r : rows) r.cells.insert(r.cells.begin() + col, MCell());
    rows[0].cells[size_t(col)].text = groupCaption;  // the header's caption, kept meanwhile
    colType.insert(colType.begin() + col, groupType);
    visible.insert(visible.begin() + col, true);
    kinds.insert(kinds.begin() + col, groupKind);
    for (MUndo& u : undo)
      if (!u.Marker()) u.col = u.col == -2 ? col : u.col >= col ? u.col + 1 : u.col;
    HeldFollow([col](Integer c) { return c >= col ? c + 1 : c; });
    for (MUndo& u : undo) {
      if (!u.parked) continue;
      if (u.held) {
        auto r = std::make_shared<MRecord>(*u.held);
        if (col >= Integer(r->cells.size())) r->cells.resize(size_t(col) + 1);
        r->cells[size_t(col)] = *u.parked;
        u.held = std::move(r);
      }
      u.parked.reset();
    }
    // The blocks that stood while grouped go with those that waited: each
    // comes back once its records stand together again.
    std::vector<MBlock> apart = std::move(groupBlocks);
    groupBlocks.clear();
    for (MBlock& b : TakeApart(-1)) apart.push_back(std::move(b));
    const Integer grpc = groupText >= col ? groupText + 1 : groupText;
    // Every header and every summary row goes, wherever rows inserted,
    // removed, moved or sorted while grouped left it; each other row takes
    // the value of the header above it.
    UnicodeString v;
    for (size_t k = 1; k < rows.size();) {
      if (rows[k].Summary()) {
        rows.erase(rows.begin() + std::ptrdiff_t(k));
        continue;
      }
      if (!rows[k].node) {
        rows[k].cells[size_t(col)].text = v;
        ++k;
        continue;
      }
      v = rows[k].cells[size_t(grpc)].text;
      rows.erase(rows.begin() + std::ptrdiff_t(k));
    }
    Gather(apart);
    PutBack(std::move(apart), [](Integer c) { return c; });
    for (const Kept& k : keep)
      if (MRecord* r = Find(k.id)) {
        r->hidden = true;
        r->level = k.level;
        r->kept = k.kept;
        r->program = k.program;
      }
    groupCol = groupText = -1;
  }

  // While grouped, a group's block takes the rows put into it and lets go of
  // those taken out (see the grid's SpansFollowRows): before real rows ks
  // (ascending) go, every other node loses those inside its block; after
  // count rows came in at real row at, every node whose block holds the
  // row above them takes them.
  void NodesLose(const std::vector<Integer>& ks) {
    if (groupCol < 0) return;
    for (Integer n = 1; n < Integer(rows.size()); ++n) {
      MRecord& r = rows[size_t(n)];
      if (!r.node || std::binary_search(ks.begin(), ks.end(), n)) continue;
      const Integer lost = Integer(std::count_if(ks.begin(), ks.end(), [&](Integer k) { return k > n && k < n + r.span; }));
      r.span = std::max(r.span - lost, Integer(1));
    }
  }
  void NodesTook(Integer at, Integer count) {
    if (groupCol < 0) return;
    for (Integer n = 1; n < at && n < Integer(rows.size()); ++n) {
      MRecord& r = rows[size_t(n)];
      if (r.node && at <= n + r.span) r.span += count;
    }
  }

  // ---- merged cells
  //
  // A block is kept in each of its cells as offsets in real rows and
  // columns, hidden ones included. A view shows the part of it on shown
  // rows and columns, its first shown cell standing for it with its own
  // text.

  bool AnyMerged(bool rowsOnly = false) const {
    for (const MRecord& r : rows)
      for (const MCell& c : r.cells)
        if (c.Merged() && (!rowsOnly || c.sy > 0)) return true;
    return false;
  }
  MCell* CellAt(Integer c, Integer k) {
    if (k < 0 || k >= Integer(rows.size()) || c < 0 || c >= Cols()) return nullptr;
    return &rows[size_t(k)].cells[size_t(c)];
  }
  // The base cell of a cell, by the offsets it holds.
  std::pair<Integer, Integer> BaseOf(Integer c, Integer k) const {
    const MCell& x = rows[size_t(k)].cells[size_t(c)];
    return x.base ? std::make_pair(c, k) : std::make_pair(c - x.sx, k - x.sy);
  }
  // The stored extent of the block holding a cell: its last column and row.
  std::pair<Integer, Integer> BlockEnd(Integer c, Integer k) const {
    const auto [bc, bk] = BaseOf(c, k);
    const MCell& b = rows[size_t(bk)].cells[size_t(bc)];
    return {bc + std::max(b.sx, Integer(0)), bk + std::max(b.sy, Integer(0))};
  }
  // The cell whose own text a cell of a shown row shows: its block's first
  // shown cell; in a hidden column, its block's stored base column in the
  // block's first shown row.
  // A contracted node's row shows the blocks that start in it one row high,
  // whatever shows below it (the program may show those rows): the cells
  // below stand for themselves until the node is expanded.
  bool Collapsed(Integer bc, Integer bk) const {
    const MRecord& r = rows[size_t(bk)];
    return r.node && r.contracted && !r.cells[size_t(bc)].unfolded;
  }
  // A node's state changed: its row's blocks fold with it from now on.
  void Refold(size_t k) {
    for (MCell& c : rows[k].cells) c.unfolded = false;
  }
  std::pair<Integer, Integer> ShownBase(Integer c, Integer k) const {
    if (!rows[size_t(k)].cells[size_t(c)].Merged()) return {c, k};
    const auto [bc, bk] = BaseOf(c, k);
    if (Collapsed(bc, bk) && k != bk) return {c, k};
    const auto [ec, ek] = Collapsed(bc, bk) ? std::make_pair(BlockEnd(c, k).first, bk) : BlockEnd(c, k);
    Integer fk = bk, fc = bc;
    while (fk < ek && rows[size_t(fk)].hidden) ++fk;
    if (visible[size_t(c)])
      while (fc < ec && !visible[size_t(fc)]) ++fc;
    return {fc, fk};
  }
  // The extra shown columns and rows of the block of a shown cell.
  std::pair<Integer, Integer> ShownSpan(Integer c, Integer k) const {
    if (!rows[size_t(k)].cells[size_t(c)].Merged()) return {0, 0};
    const auto [bc, bk] = BaseOf(c, k);
    if (Collapsed(bc, bk) && k != bk) return {0, 0};
    const auto [ec, ek] = Collapsed(bc, bk) ? std::make_pair(BlockEnd(c, k).first, bk) : BlockEnd(c, k);
    Integer w = 0, h = 0;
    for (Integer i = bc; i <= ec; ++i) w += visible[size_t(i)] ? 1 : 0;
    for (Integer j = bk; j <= ek; ++j) h += rows[size_t(j)].hidden ? 0 : 1;
    return {std::max(w - 1, Integer(0)), std::max(h - 1, Integer(0))};
  }
  // The text a cell shows: a hidden row's cell its own, a shown one its
  // block's as shown.
  UnicodeString Seen(Integer c, Integer k) const {
    if (rows[size_t(k)].hidden) return rows[size_t(k)].cells[size_t(c)].text;
    const auto [bc, bk] = ShownBase(c, k);
    return rows[size_t(bk)].cells[size_t(bc)].text;
  }
  void MergeBlock(Integer c, Integer k, Integer w, Integer h) {
    for (Integer i = 0; i < w; ++i)
      for (Integer j = 0; j < h; ++j) {
        MCell& x = rows[size_t(k + j)].cells[size_t(c + i)];
        x.base = i == 0 && j == 0;
        x.sx = x.base ? w - 1 : i;
        x.sy = x.base ? h - 1 : j;
        x.unfolded = x.base && rows[size_t(k)].node && rows[size_t(k)].contracted;
      }
  }
  // The block of the cell is split by the spans its base cell holds.
  void SplitAt(Integer c, Integer k) {
    const auto [bc, bk] = BaseOf(c, k);
    const MCell* b = CellAt(bc, bk);
    const Integer sx = b ? b->sx : -1, sy = b ? b->sy : -1;
    for (Integer i = bc; i <= bc + sx; ++i)
      for (Integer j = bk; j <= bk + sy; ++j)
        if (MCell* x = CellAt(i, j)) {
          x->base = true;
          x->sx = x->sy = -1;
        }
  }
  // Rows inserted at a real row split the blocks reaching over it;
  // columns likewise.
  void SplitAcrossRow(Integer k) {
    if (k <= 0 || k >= Integer(rows.size())) return;
    for (Integer c = 0; c < Cols(); ++c) {
      const MCell& x = rows[size_t(k)].cells[size_t(c)];
      if (!x.base && x.sy > 0) SplitAt(c, k);
    }
  }
  void SplitAcrossCol(Integer c) {
    if (c <= 0 || c >= Cols()) return;
    for (Integer k = 0; k < Integer(rows.size()); ++k) {
      const MCell& x = rows[size_t(k)].cells[size_t(c)];
      if (!x.base && x.sx > 0) SplitAt(c, k);
    }
  }
  // Before the real rows ks (ascending) are removed or moved: a block that
  // holds one of them and rows that stay is split; one wholly among them
  // goes with them.
  void SplitLeftBy(const std::vector<Integer>& ks) {
    for (Integer k : ks)
      for (Integer c = 0; c < Cols(); ++c) {
        if (!rows[size_t(k)].cells[size_t(c)].Merged()) continue;
        const Integer bk = BaseOf(c, k).second, ek = BlockEnd(c, k).second;
        bool whole = true;
        for (Integer j = bk; whole && j <= ek; ++j) whole = std::binary_search(ks.begin(), ks.end(), j);
        if (!whole) SplitAt(c, k);
      }
  }

  // The merged cells, by real column and row, of shown rows and columns
  // (every row and column when all is set).
  std::vector<std::pair<Integer, Integer>> MergedCells(bool all = false) const {
    std::vector<std::pair<Integer, Integer>> cells;
    for (Integer k = 1; k < Integer(rows.size()); ++k)
      for (Integer c = 0; c < Cols(); ++c)
        if (rows[size_t(k)].cells[size_t(c)].Merged() && (all || (!rows[size_t(k)].hidden && visible[size_t(c)])))
          cells.emplace_back(c, k);
    return cells;
  }

  // A block grouping took apart: its records top down, its base column and
  // extra columns in the columns of the ungrouped grid.
  struct MBlock {
    std::vector<Integer> ids;
    Integer col, sx;
  };
  std::vector<MBlock> groupBlocks;  // those waiting for ungrouping

  // Takes apart the blocks over more than one row and, when col >= 0, those
  // over column col, row by row from the top and left to right.
  std::vector<MBlock> TakeApart(Integer col, bool headersToo = true) {
    std::vector<MBlock> apart;
    for (Integer k = 0; k < Integer(rows.size()); ++k)
      for (Integer c = 0; c < Cols(); ++c) {
        if (!headersToo && (rows[size_t(k)].node || rows[size_t(k)].Summary())) break;
        const MCell& x = rows[size_t(k)].cells[size_t(c)];
        if (!x.base || (x.sx <= 0 && x.sy <= 0)) continue;
        const Integer sx = std::max(x.sx, Integer(0)), sy = std::max(x.sy, Integer(0));
        if (sy == 0 && (col < c || col > c + sx)) continue;
        MBlock b{{}, c, sx};
        for (Integer j = k; j <= k + sy; ++j) b.ids.push_back(rows[size_t(j)].id);
        apart.push_back(b);
        SplitAt(c, k);
      }
    return apart;
  }
  // The real row of a record, -1 when gone.
  Integer RowOfId(Integer id) const {
    for (size_t k = 0; k < rows.size(); ++k)
      if (rows[k].id == id) return Integer(k);
    return -1;
  }
  // Merges again each block whose records stand together in order over
  // columns of no other block, its columns mapped by column (-1: gone);
  // answers those it could not.
  std::vector<MBlock> PutBack(std::vector<MBlock> blocks, const std::function<Integer(Integer)>& column) {
    std::vector<MBlock> left;
    for (MBlock& b : blocks) {
      const Integer c0 = column(b.col), top = RowOfId(b.ids.front());
      bool stands = c0 >= 0 && top >= 0 && c0 + b.sx < Cols();
      for (Integer j = 1; stands && j <= b.sx; ++j) stands = column(b.col + j) == c0 + j;
      for (size_t k = 1; stands && k < b.ids.size(); ++k) stands = RowOfId(b.ids[k]) == top + Integer(k);
      for (Integer j = 0; stands && j <= b.sx; ++j)
        for (size_t k = 0; stands && k < b.ids.size(); ++k)
          stands = !rows[size_t(top) + k].cells[size_t(c0 + j)].Merged();
      if (stands)
        MergeBlock(c0, top, b.sx + 1, Integer(b.ids.size()));
      else
        left.push_back(std::move(b));
    }
    return left;
  }
  // Brings the records of the blocks together: blocks that share records
  // as one, in the order the blocks give their records, behind the first
  // of them, which stays.
  void Gather(const std::vector<MBlock>& blocks, const std::function<bool(const MBlock&)>& which = nullptr) {
    std::vector<const MBlock*> taken;
    for (const MBlock& b : blocks) {
      bool all = true;
      for (Integer id : b.ids) all = all && RowOfId(id) > 0;
      if (all && (!which || which(b))) taken.push_back(&b);
    }
    std::vector<bool> done(taken.size(), false);
    std::map<Integer, std::vector<Integer>> follow;  // lead id, the ids behind it
    std::set<Integer> moved;
    for (size_t i = 0; i < taken.size(); ++i) {
      if (done[i]) continue;
      // The blocks sharing records with this one, directly or through others.
      std::set<Integer> ids(taken[i]->ids.begin(), taken[i]->ids.end());
      std::vector<size_t> group{i};
      done[i] = true;
      for (bool grew = true; grew;) {
        grew = false;
        for (size_t j = 0; j < taken.size(); ++j) {
          if (done[j]) continue;
          bool shares = false;
          for (Integer id : taken[j]->ids) shares = shares || ids.count(id);
          if (!shares) continue;
          done[j] = grew = true;
          group.push_back(j);
          ids.insert(taken[j]->ids.begin(), taken[j]->ids.end());
        }
      }
      std::map<Integer, Integer> next, prev;
      bool oneOrder = true;
      for (size_t j : group)
        for (size_t k = 0; k + 1 < taken[j]->ids.size(); ++k) {
          const Integer a = taken[j]->ids[k], b = taken[j]->ids[k + 1];
          oneOrder = oneOrder && next.emplace(a, b).first->second == b && prev.emplace(b, a).first->second == a;
        }
      if (!oneOrder) continue;
      std::vector<Integer> chain;
      for (Integer id : ids)
        if (!prev.count(id)) chain.push_back(id);
      if (chain.size() != 1) continue;
      while (next.count(chain.back()) && chain.size() <= ids.size()) chain.push_back(next[chain.back()]);
      if (chain.size() != ids.size()) continue;
      bool together = true;
      for (size_t k = 1; k < chain.size(); ++k) together = together && RowOfId(chain[k]) == RowOfId(chain[0]) + Integer(k);
      if (together) continue;
      follow[chain[0]].assign(chain.begin() + 1, chain.end());
      moved.insert(chain.begin() + 1, chain.end());
    }
    if (follow.empty()) return;
    std::vector<MRecord> out;
    for (const MRecord& r : rows) {
      if (moved.count(r.id)) continue;
      out.push_back(r);
      if (const auto it = follow.find(r.id); it != follow.end())
        for (Integer id : it->second) out.push_back(rows[size_t(RowOfId(id))]);
    }
    rows = std::move(out);
  }

  // ---- undo

  bool Gone(const MUndo& u) {
    if (u.row != MUndo::rowNone) return !u.held && !Find(u.rec);
    return !u.Marker() && (u.col < 0 || u.col >= Cols() || !Find(u.rec));
  }
  // A new change, a marker's too, ends the redo branch for good: what was
  // undone before it never comes back, whatever happens to the rows later.
  void EndRedoBranch() { undo.erase(undo.begin() + undoLevel, undo.end()); }
  void Register(Integer rec, Integer col, const UnicodeString& old, const UnicodeString& value, bool own = false) {
    EndRedoBranch();
    if (maxLevel > 0 && Integer(undo.size()) >= maxLevel) undo.erase(undo.begin());
    MUndo u;
    u.rec = rec;
    u.col = col;
    u.own = own;
    u.orig = old;
    u.value = value;
    undo.push_back(u);
    undoLevel = Integer(undo.size());
  }
  void Marker(bool start) {
    EndRedoBranch();
    MUndo u;
    u.start = start;
    u.stop = !start;
    undo.push_back(u);
    undoLevel = Integer(undo.size());
  }
  // A step is a change alone, or a sequence from its start marker to its
  // stop marker (a stop without a start reaches the first item, a start
  // without a stop the last).
  Integer StepStartBelow(Integer level) const {
    if (!undo[size_t(level - 1)].stop) return level - 1;
    Integer k = level - 1;
    while (k > 0 && !undo[size_t(k - 1)].start) --k;
    return k > 0 ? k - 1 : 0;
  }
  Integer StepEndAbove(Integer level) const {
    if (!undo[size_t(level)].start) return level + 1;
    Integer k = level + 1;
    while (k < Integer(undo.size()) && !undo[size_t(k)].stop) ++k;
    return std::min(k + 1, Integer(undo.size()));
  }
  // The cell a change writes: the cell's block as shown, as any write, or
  // with own (or while the record is hidden) the cell itself, as a paste
  // writes; none when its record or column is gone.
  MCell* Target(const MUndo& u) {
    if (u.Marker() || u.row != MUndo::rowNone || Gone(u)) return nullptr;
    MRecord* r = Find(u.rec);
    const Integer k = Integer(r - rows.data());
    const auto [bc, bk] = u.own || u.format || r->hidden ? std::pair(u.col, k) : ShownBase(u.col, k);
    return CellAt(bc, bk);
  }
  void Apply(MUndo& u, bool undoing, bool block) {
    if (u.row != MUndo::rowNone) return ApplyRow(u, undoing);
    MCell* b = Target(u);
    if (!b) return;
    if (!u.format) {
      b->text = undoing ? u.orig : u.value;
      return;
    }
    const MFormat f = Written(u, undoing, block);
    b->colour = f.colour;
    b->base = f.base, b->sx = f.sx, b->sy = f.sy;
  }

  // Counts what a change undone or redone meets (TMet).
  MUndo& Met(MUndo& u, bool undoing, bool block) {
    if (u.Marker() || u.row != MUndo::rowNone || Gone(u)) return u;
    const Integer k = RowOfId(u.rec);
    if (!u.format && !rows[size_t(k)].hidden && ShownBase(u.col, k) != std::pair(u.col, k)) ++met.coveredUndos;
    if (u.format && !block && !SamePlace(Written(u, undoing, false), Written(u, undoing, true))) ++met.blocksStood;
    return u;
  }

  // ---- formats in the history

  // The grid's look of the cell of real row k, and the look fresh
  // properties of it take (set by the pair: the model reads them).
  std::function<TCellFormat(Integer k, Integer col)> lookOf, freshLookOf;
  MFormat FormatNow(Integer k, Integer col) const {
    const MCell& x = rows[size_t(k)].cells[size_t(col)];
    MFormat f;
    f.look = lookOf(k, col);
    f.look.Merge = TCellMerge{};
    f.colour = x.colour;
    f.base = x.base, f.sx = x.sx, f.sy = x.sy;
    return f;
  }
  static bool SamePlace(const MFormat& a, const MFormat& b) { return a.base == b.base && a.sx == b.sx && a.sy == b.sy; }
  void RegisterFormat(Integer rec, Integer col, const MFormat& was, const MFormat& now) {
    Register(rec, col, UnicodeString(), UnicodeString());
    undo.back().format = true;
    undo.back().fOrig = was;
    undo.back().fValue = now;
  }
  // What writing a format change gives its cell: the change's format, or
  // with the cell's place in a block kept as it stands (fresh properties'
  // look where the change's format has none).
  MFormat Written(const MUndo& u, bool undoing, bool block) {
    MFormat f = undoing ? u.fOrig : u.fValue;
    if (block) return f;
    const MRecord* r = Find(u.rec);
    const Integer k = Integer(r - rows.data());
    const MCell& now = r->cells[size_t(u.col)];
    if (!f.look.HasProps && !(now.base && now.sx == -1 && now.sy == -1)) {
      f.look = freshLookOf(k, u.col);
      f.look.Merge = TCellMerge{};
    }
    f.base = now.base, f.sx = now.sx, f.sy = now.sy;
    return f;
  }
  // For each change of the step [first, last): whether it gives its cell
  // the place in a block it holds. A step gives back the blocks it took and
  // takes away those it made only while they stand as it left them: the
  // cells joined in a block before or after the step go together, and only
  // when each holds the place the step left it in.
  std::vector<bool> BlocksWritten(Integer first, Integer last, bool undoing) {
    std::vector<bool> written(size_t(last - first), false);
    struct Cell {
      Integer col, k;
      MFormat left, given, now;
      size_t at;
    };
    std::vector<Cell> cells;
    for (Integer i = first; i < last; ++i) {
      const MUndo& u = undo[size_t(i)];
      if (u.Marker() || !u.format || Gone(u)) continue;
      const Integer k = RowOfId(u.rec);
      const MCell& x = rows[size_t(k)].cells[size_t(u.col)];
      MFormat now;
      now.base = x.base, now.sx = x.sx, now.sy = x.sy;
      cells.push_back({u.col, k, undoing ? u.fValue : u.fOrig, undoing ? u.fOrig : u.fValue, now, size_t(i - first)});
    }
    std::vector<size_t> parent(cells.size());
    for (size_t i = 0; i < parent.size(); ++i) parent[i] = i;
    std::function<size_t(size_t)> root = [&](size_t i) { return parent[i] == i ? i : parent[i] = root(parent[i]); };
    // Places as keys of a type of the model's own (a map over a key type
    // another file instantiates too may run that file's copy of its code).
    struct Place {
      Integer col, k;
      auto operator<=>(const Place&) const = default;
    };
    for (const bool after : {false, true}) {
      std::map<Place, size_t> seen;
      for (size_t i = 0; i < cells.size(); ++i) {
        const MFormat& f = after ? cells[i].left : cells[i].given;
        if (f.base && f.sx <= 0 && f.sy <= 0) continue;
        const Place b = f.base ? Place{cells[i].col, cells[i].k} : Place{cells[i].col - f.sx, cells[i].k - f.sy};
        const auto [it, fresh] = seen.emplace(b, i);
        if (!fresh) parent[root(i)] = root(it->second);
      }
    }
    std::vector<char> stands(cells.size(), 1);
    for (size_t i = 0; i < cells.size(); ++i)
      if (!SamePlace(cells[i].now, cells[i].left)) stands[root(i)] = 0;
    // A block comes back only whole: each of its places holds a cell of the
    // step that takes its place in it, or one outside the step that holds
    // it now; and a block the step left goes only while it stands whole as
    // the step left it (not one merged since over other records).
    std::map<Place, size_t> at;
    for (size_t i = 0; i < cells.size(); ++i) at.emplace(Place{cells[i].col, cells[i].k}, i);
    MFormat outside;
    auto placeAt = [&](Integer col, Integer k, bool left) -> const MFormat* {
      if (const auto it = at.find(Place{col, k}); it != at.end())
        return left ? &cells[it->second].left : &cells[it->second].given;
      const MCell* x = CellAt(col, k);
      if (!x) return nullptr;
      outside.base = x->base, outside.sx = x->sx, outside.sy = x->sy;
      return &outside;
    };
    auto baseReaches = [&](const Cell& cell, const MFormat& f, bool left) {
      const MFormat* b = placeAt(cell.col - f.sx, cell.k - f.sy, left);
      return b && b->base && b->sx >= f.sx && b->sy >= f.sy;
    };
    // A covered place the step left, away from its block now (rows sorted
    // apart): a block of that shape with another record in that place is
    // not the step's.
    std::set<std::tuple<Integer, Integer, Integer>> strayed;
    for (const Cell& c : cells)
      if (!c.left.base && !baseReaches(c, c.left, true)) strayed.emplace(c.col, c.left.sx, c.left.sy);
    auto whole = [&](const Cell& cell, const MFormat& f, bool left) {
      if (!f.base) return baseReaches(cell, f, left);
      for (Integer x = 0; x <= f.sx; ++x)
        for (Integer y = 0; y <= f.sy; ++y) {
          if (x == 0 && y == 0) continue;
          const MFormat* g = placeAt(cell.col + x, cell.k + y, left);
          if (!g || g->base || g->sx != x || g->sy != y) return false;
          if (left && !at.count(Place{cell.col + x, cell.k + y}) && strayed.count({cell.col + x, x, y})) return false;
        }
      return true;
    };
    for (size_t i = 0; i < cells.size(); ++i)
      if (!whole(cells[i], cells[i].given, false) || !whole(cells[i], cells[i].left, true)) stands[root(i)] = 0;
    // A block with places outside the step (the history let their changes
    // go) stays whole: those places keep what they hold, so each must still
    // find its block in what the step's cells end with, or the step's cells
    // keep their places.
    auto endsWith = [&](Integer col, Integer k) -> std::optional<MFormat> {
      if (const auto it = at.find(Place{col, k}); it != at.end())
        return stands[root(it->second)] ? cells[it->second].given : cells[it->second].now;
      const MCell* x = CellAt(col, k);
      if (!x) return std::nullopt;
      MFormat f;
      f.base = x->base, f.sx = x->sx, f.sy = x->sy;
      return f;
    };
    auto outsideHolds = [&](Integer col, Integer k) {
      const std::optional<MFormat> f = endsWith(col, k);
      if (!f) return true;
      if (!f->base) {
        const std::optional<MFormat> b = endsWith(col - f->sx, k - f->sy);
        return b && b->base && b->sx >= f->sx && b->sy >= f->sy;
      }
      for (Integer x = 0; x <= f->sx; ++x)
        for (Integer y = 0; y <= f->sy; ++y) {
          if (!x && !y) continue;
          const std::optional<MFormat> c = endsWith(col + x, k + y);
          if (!c || c->base || c->sx != x || c->sy != y) return false;
        }
      return true;
    };
    for (bool changed = true; changed;) {
      changed = false;
      for (size_t i = 0; i < cells.size(); ++i) {
        if (!stands[root(i)] || SamePlace(cells[i].given, cells[i].now)) continue;
        for (const MFormat* f : {&cells[i].now, &cells[i].given}) {
          if (f->base && f->sx <= 0 && f->sy <= 0) continue;
          const Place b = f->base ? Place{cells[i].col, cells[i].k} : Place{cells[i].col - f->sx, cells[i].k - f->sy};
          Integer sx = f->sx, sy = f->sy;
          if (const std::optional<MFormat> bf = endsWith(b.col, b.k); bf && bf->base) {
            sx = std::max(sx, bf->sx), sy = std::max(sy, bf->sy);
          }
          bool holds = true;
          for (Integer x = 0; holds && x <= sx; ++x)
            for (Integer y = 0; holds && y <= sy; ++y)
              if (!at.count(Place{b.col + x, b.k + y})) holds = outsideHolds(b.col + x, b.k + y);
          if (!holds) {
            stands[root(i)] = 0;
            changed = true;
            break;
          }
        }
      }
    }
    for (size_t i = 0; i < cells.size(); ++i) written[cells[i].at] = stands[root(i)] != 0;
    return written;
  }

  // Whether a step would leave a cell other than it is: each cell it writes
  // ends with the value written last; a format, with the look the grid
  // holds and the place the model keeps; or would take a row out or put one
  // back.
  bool Changes(Integer first, Integer last, bool undoing) {
    std::map<MCell*, UnicodeString> ends;
    const std::vector<bool> blocks = BlocksWritten(first, last, undoing);
    for (Integer i = 0; i < last - first; ++i) {
      const Integer at = undoing ? last - 1 - i : first + i;
      const MUndo& u = undo[size_t(at)];
      if (u.row != MUndo::rowNone && RowChanges(u, undoing)) return true;
      MCell* b = Target(u);
      if (!b) continue;
      if (u.format) {
        const MFormat w = Written(u, undoing, blocks[size_t(at - first)]);
        const MFormat now = FormatNow(RowOfId(u.rec), u.col);
        if (!(now.look == w.look) || !SamePlace(now, w)) return true;
        continue;
      }
      ends[b] = undoing ? u.orig : u.value;
    }
    for (const auto& [cell, text] : ends)
      if (cell->text != text) return true;
    return false;
  }
  bool CanUndo() {
    for (Integer level = undoLevel; level > 0; level = StepStartBelow(level))
      if (Changes(StepStartBelow(level), level, true)) return true;
    return false;
  }
  bool CanRedo() {
    for (Integer level = undoLevel; level < Integer(undo.size()); level = StepEndAbove(level))
      if (Changes(level, StepEndAbove(level), false)) return true;
    return false;
  }
  // A text pasted at a shown cell: each field into its own cell of the
  // shown columns and rows from there on (none past the last), recorded.
  void PasteText(Integer left, Integer top, const UnicodeString& text) {
    const std::vector<size_t> shown = Shown();
    const Integer n = Integer(shown.size()), vis = VisibleCount();
    std::vector<UnicodeString> lines;
    for (size_t pos = 0;;) {
      const size_t cr = text.find(L"\r\n", pos);
      lines.push_back(text.substr(pos, cr == UnicodeString::npos ? UnicodeString::npos : cr - pos));
      if (cr == UnicodeString::npos) break;
      pos = cr + 2;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
      // The empty rest after a final line break is no line.
      if (i + 1 == lines.size() && lines[i].empty() && i > 0) break;
      const Integer row = top + Integer(i);
      Integer col = left;
      for (size_t pos = 0;; ++col) {
        const size_t tab = lines[i].find(L'\t', pos);
        const UnicodeString field = lines[i].substr(pos, tab == UnicodeString::npos ? UnicodeString::npos : tab - pos);
        if (col < vis && row < n) {
          MRecord& rec = rows[shown[size_t(row)]];
          const Integer real = RealCol(col);
          Register(rec.id, real, rec.cells[size_t(real)].text, field, true);
          rec.cells[size_t(real)].text = field;
        }
        if (tab == UnicodeString::npos) break;
        pos = tab + 1;
      }
    }
  }

  // ---- whole rows in the history (see the grid's TUndoRedoItem::rcIn, rcOut)

  static bool RowWants(const MUndo& u, bool undoing) { return (u.row == MUndo::rowIn) != undoing; }
  bool RowChanges(const MUndo& u, bool undoing) {
    return RowWants(u, undoing) ? bool(u.held) : !u.held && Find(u.rec);
  }
  // Where the record of real row k stands: the records around it.
  void PlaceOf(Integer k, MUndo& u) const {
    u.real = k;
    u.prev = k > 0 ? rows[size_t(k - 1)].id : -1;
    u.next = k + 1 < Integer(rows.size()) ? rows[size_t(k + 1)].id : -1;
  }
  // The row as it leaves: its blocks over other rows split, its node open.
  std::shared_ptr<const MRecord> Leaving(Integer k) {
    SplitLeftBy({k});
    auto copy = std::make_shared<MRecord>(rows[size_t(k)]);
    copy->contracted = false;
    return copy;
  }
  void Erase(Integer k) {
    NodesLose({k});
    rows.erase(rows.begin() + k);
  }
  // The shown rows from display row d on that a drop brought in.
  void RegisterRowsIn(Integer d, Integer count) {
    const std::vector<size_t> sh = Shown();
    for (Integer i = 0; i < count; ++i) {
      Register(rows[sh[size_t(d + i)]].id, -1, UnicodeString(), UnicodeString());
      undo.back().row = MUndo::rowIn;
      PlaceOf(Integer(sh[size_t(d + i)]), undo.back());
    }
  }
  // Display row d goes, recorded: the history holds it from now on.
  void RemoveRecorded(Integer d) {
    const Integer k = Integer(Shown()[size_t(d)]);
    Register(rows[size_t(k)].id, -1, UnicodeString(), UnicodeString());
    MUndo& u = undo.back();
    u.row = MUndo::rowOut;
    PlaceOf(k, u);
    u.held = Leaving(k);
    Erase(k);
  }
  void ApplyRow(MUndo& u, bool undoing) {
    if (!RowChanges(u, undoing)) return;
    if (!RowWants(u, undoing)) {
      const Integer k = RowOfId(u.rec);
      PlaceOf(k, u);
      u.held = Leaving(k);
      Erase(k);
      return;
    }
    // After the record before it, or before the one after it, or at its
    // real row: shown, as it was.
    Integer at = -1;
    if (const Integer p = u.prev >= 0 ? RowOfId(u.prev) : -1; p >= 0) at = p + 1;
    if (const Integer q = at < 0 && u.next >= 0 ? RowOfId(u.next) : -1; q >= 0) at = q;
    if (at < 0) at = u.real;
    at = std::clamp(at, Integer(1), Integer(rows.size()));
    MRecord r = *u.held;
    // Columns inserted after the last one since it went: empty.
    r.cells.resize(size_t(Cols()));
    r.hidden = r.kept = r.program = false;
    r.level = 0;
    u.held.reset();
    u.parked.reset();
    SplitAcrossRow(at);
    rows.insert(rows.begin() + at, r);
    NodesTook(at, 1);
  }
  // A move within the grid: the drop wrote the shown columns only, so each
  // moved record's hidden fields go to the shown row it landed on (display
  // rows at..dropBottom, from the rows top..bottom, now at nowOf), all read
  // first; recorded where they change a cell.
  void CarryHiddenFields(Integer top, Integer bottom, Integer at, Integer dropBottom,
                         const std::function<Integer(Integer)>& nowOf) {
    const std::vector<size_t> sh = Shown();
    struct Write {
      size_t k;
      Integer col;
      UnicodeString text;
    };
    std::vector<Write> writes;
    for (Integer r = top; r <= bottom; ++r) {
      const Integer from = nowOf(r), to = at + (r - top);
      if (to > dropBottom || from < 1 || from >= Integer(sh.size())) continue;
      for (Integer c = 0; c < Cols(); ++c)
        if (!visible[size_t(c)]) writes.push_back({sh[size_t(to)], c, rows[sh[size_t(from)]].cells[size_t(c)].text});
    }
    for (const Write& w : writes) {
      MCell& x = rows[w.k].cells[size_t(w.col)];
      if (x.text != w.text) Register(rows[w.k].id, w.col, x.text, w.text, true);
      x.text = w.text;
    }
    if (!writes.empty()) ++met.hiddenCarried;
  }
  // The newest step open again for more (a move's removal after its drop):
  // false when the newest item is no sequence's end.
  bool Reopen() {
    if (undo.empty() || undoLevel != Integer(undo.size()) || !undo.back().stop) return false;
    undo.pop_back();
    undoLevel = Integer(undo.size());
    return true;
  }

  // The next step that changes something, newest change first; a change
  // that is gone on the way is dropped, a step that would change nothing
  // (gone, or its cells hold what it writes already) passed. With no such
  // step the level stays where it was.
  void Undo() {
    for (Integer level = undoLevel;;) {
      while (level > 0 && Gone(undo[size_t(level - 1)])) {
        undo.erase(undo.begin() + --level);
        --undoLevel;
      }
      if (level == 0) return;
      const Integer first = StepStartBelow(level), last = level;
      if (!Changes(first, last, true)) {
        level = first;
        continue;
      }
      const std::vector<bool> blocks = BlocksWritten(first, last, true);
      for (Integer k = last; k-- > first;) Apply(Met(undo[size_t(k)], true, blocks[size_t(k - first)]), true, blocks[size_t(k - first)]);
      undoLevel = first;
      return;
    }
  }
  void Redo() {
    for (Integer level = undoLevel;;) {
      while (level < Integer(undo.size()) && Gone(undo[size_t(level)])) undo.erase(undo.begin() + level);
      if (level >= Integer(undo.size())) return;
      const Integer first = level, last = StepEndAbove(level);
      if (!Changes(first, last, false)) {
        level = last;
        continue;
      }
      const std::vector<bool> blocks = BlocksWritten(first, last, false);
      for (Integer k = first; k < last; ++k) Apply(Met(undo[size_t(k)], false, blocks[size_t(k - first)]), false, blocks[size_t(k - first)]);
      undoLevel = last;
      return;
    }
  }
};

// ---- the grid next to the model -------------------------------------------------------------

struct TPair {
  // The grid: without a window, or on a shown form for edits typed into the
  // grid's own editor.
  std::unique_ptr<TZorOdudazEviv> owned;
  std::unique_ptr<GridTest::ShownGrid> shown;
  TZorOdudazEviv* g;
  bool editor;
  std::unique_ptr<TZevIrorUndoRedo> undo;  // destroyed before the grid
  TModel m;
  const std::vector<TSortStyle>* kindsFor = nullptr;  // the kinds the grid reads, when not the model's
  Integer nextId = 100;
  std::string last;  // the step being done, for the messages
  std::string copyFault;  // a copied text that was not the model's
  // Nothing was done since the last narrowing step but narrowing, so its
  // levels hold; and what a step showed that is not the rows of the box's
  // text among the rows kept hidden.
  bool narrowValid = false;
  std::string narrowFault;
  // The cell typed, cut or pasted into last (real column, record id), for a
  // block merged over it before an undo.
  std::pair<Integer, Integer> lastWritten{-1, -1};
  // With drags: a second grid beside this one, with its own model and
  // history, whole rows go to and come from (nothing else changes it).
  std::unique_ptr<TPair> peer;

  TPair(const TSequence& seq, Integer left = 10) : editor(seq.editor) {
    if (editor || seq.drags || left > 10) {
      shown.reset(new GridTest::ShownGrid(kCols, 2));
      g = shown->grid;
      if (editor) {
        g->SetOptions(g->GetOptions() + TGridOptions{goEditing, goTabs});
        // A text with a "!" is refused (the model types one now and then).
        g->OnCellValidate = [](TObject*, Integer, Integer, UnicodeString& v, bool& ok) {
          ok = v.find(L'!') == UnicodeString::npos;
        };
      }
    } else {
      owned.reset(new TZorOdudazEviv(nullptr));
      g = owned.get();
    }
    const Integer rows = 1 + Integer(seq.rows);
    g->SetColCount(kCols);
    g->SetRowCount(rows);
    g->SetFixedRows(1);
    g->SetFixedCols(0);
    // The header stays a fixed row while every normal row is hidden and
    // comes back as one; without this the platform grid turns it into a
    // normal row for good when the last normal row goes.
    g->SetFixedRowAlways(true);
    // Blocks are pasted into the grid as it is, whatever the editing options.
    g->GetNavigation()->AllowClipboardAlways = true;
    g->GetNavigation()->AllowClipboardRowGrow = false;
    g->GetNavigation()->AllowClipboardColGrow = false;
    TSortSettings* s = g->GetSortSettings();
    s->AutoFormat = false;
    s->IgnoreBlanks = false;
    s->AutoSortForGrouping = false;
    s->Full = m.full;
    g->OnGetFormat = [this](TObject*, Integer col, TSortStyle& style, UnicodeString&, UnicodeString&) {
      const std::vector<TSortStyle>& kinds = kindsFor ? *kindsFor : m.kinds;
      if (col >= 0 && col < Integer(kinds.size())) style = kinds[size_t(col)];
    };
    undo.reset(new TZevIrorUndoRedo(nullptr));
    g->SetUndoRedo(undo.get());
    m.lookOf = [this](Integer k, Integer c) { return TCellFormat::Of(RowsFixture::PropsOf(g, c, k)); };
    m.freshLookOf = [this](Integer k, Integer c) {
      return g->FreshCellFormat(c, std::min(m.DisplayOf(k), ShownCount() - 1));
    };
    const uint32_t depth = seq.setup % 4;
    m.maxLevel = depth == 0 ? 0 : Integer(2 + depth * 2);
    undo->SetMaxLevel(m.maxLevel);
    Rekind(seq.setup / 4);
    MRecord header;
    header.id = 0;
    for (Integer c = 0; c < m.Cols(); ++c) {
      header.cells.push_back({L"H" + std::to_wstring(c), 0});
      g->SetCellsEx(c, 0, header.cells.back().text);
    }
    m.rows.push_back(header);
    for (Integer r = 1; r < rows; ++r) m.rows.insert(m.rows.begin() + r, Stamp(r, seq.setup + uint32_t(r) * 7919u));
    if (seq.drags || left > 10) ShowForDrags(seq, left);
  }

  // Tall enough for every row and the space below the last: the rows a drag
  // takes and the row it drops on are on the screen together.
  void ShowForDrags(const TSequence& seq, Integer left) {
    shown->form->SetBounds(left, 10, 500, 760);
    g->SetBounds(0, 0, 490, 740);
    g->SetDefaultRowHeight(16);
    g->GetDragDropSettings()->SetOleDropTarget(true);
    g->GetDragDropSettings()->OleDropSource = true;
    g->GetDragDropSettings()->OleEntireRows = true;
    g->GetDragDropSettings()->OleRemoveRows = true;
    GridTest::Pump();
    if (left > 10) return;
    TSequence other;
    other.rows = 2 + seq.setup % 5;
    other.setup = seq.setup / 7 * 4 + seq.setup % 4;
    peer = std::make_unique<TPair>(other, 520);
  }

  void Rekind(uint32_t v) {
    for (Integer c = 0; c < m.Cols(); ++c) {
      const std::vector<TSortStyle> k = KindsOf(m.colType[size_t(c)]);
      m.kinds[c] = k[v % k.size()];
      // While grouped, column 1 holds the headers' texts too; sorted as
      // numbers or dates, texts of other kinds would make no order.
      if (c == m.groupText || c == m.subText) m.kinds[c] = ssAlphabetic;
      v /= 2;
    }
  }

  // A new record in the real row: texts in every column, colour objects in
  // columns 1 and (for odd ids) 3.
  MRecord Stamp(Integer realRow, uint32_t v) {
    MRecord rec;
    rec.id = nextId++;
    std::mt19937 r(v);
    for (Integer c = 0; c < m.Cols(); ++c) {
      MCell cell;
      cell.text = m.colType[size_t(c)] == ctId ? L"r" + std::to_wstring(rec.id) : ValueFor(m.colType[size_t(c)], r());
      g->SetCellsEx(c, realRow, cell.text);
      if (c == 1 || (c == 3 && rec.id % 2)) {
        cell.colour = TColor(rec.id + (c == 3 ? 100000 : 0));
        g->SetColors(c, realRow, cell.colour);
      }
      rec.cells.push_back(cell);
    }
    return rec;
  }

  Integer ShownCount() const { return Integer(m.Shown().size()); }

  // A text read as a number as the grid reads it (a date by its leading
  // number); false for one it does not read, which calculations pass over.
  bool Value(const UnicodeString& t, double& v) const {
    try {
      v = g->TextFloat(t);
      return true;
    } catch (...) {
      return false;
    }
  }

  // The text the grid writes for a calculation over the values, in their
  // order: 0 sum, 1 average over all the rows of the range (whether they
  // held a number or not), 2 minimum, 3 maximum (0 without values), 4 the
  // number of rows.
  UnicodeString CalcText(int method, const std::vector<double>& vals, Integer rows) const {
    double r = 0;
    switch (method) {
      case 0:
      case 1:
        for (double v : vals) r += v;
        if (method == 1) r = rows > 0 ? r / rows : 0;
        break;
      case 2:
      case 3:
        for (size_t i = 0; i < vals.size(); ++i)
          if (i == 0 || (method == 3 ? vals[i] > r : vals[i] < r)) r = vals[i];
        break;
      default: return IntToStr(rows);
    }
    return ::Format(g->FloatFormat, {r});
  }

  // Before a sort of a grouped grid: the headers of the deepest level as
  // the grid numbers its levels, for the model; false when the model cannot
  // tell the rows that sort sorts.
  bool GroupSortKnown() {
    m.groupSortNodes.clear();
    if (m.groupCol < 0) return true;
    const std::vector<size_t> shown = m.Shown();
    Integer deepest = -1;
    for (size_t d = 1; d < shown.size(); ++d)
      if (g->IsNode(Integer(d))) deepest = std::max(deepest, g->GetNodeLevel(Integer(d)));
    for (size_t d = 1; d < shown.size(); ++d)
      if (g->IsNode(Integer(d)) && g->GetNodeLevel(Integer(d)) == deepest) m.groupSortNodes.insert(m.rows[shown[d]].id);
    std::vector<std::pair<size_t, size_t>> ranges;
    return m.GroupRanges(ranges);
  }

  // The grid's sort cross-reference as its next sort starts from it: one
  // whose length no longer matches the rows (rows came or went since) is
  // begun anew, every row its own. (Its length is where an unsorted look-up
  // of a row it does not hold points.)
  std::vector<Integer> SortCrossReference() const {
    const Integer n = g->GetRowCountEx();
    const bool kept = g->UnSortedRowIndex(-1) == n;
    std::vector<Integer> v;
    for (Integer k = 0; k < n; ++k) v.push_back(kept ? g->SortedRowIndex(k) : k);
    return v;
  }

  // After a sort by an order that does not rank the rows (TModel::SortBy),
  // the model takes the order the grid left them in: each shown row of the
  // grid is matched with the record the grid's sort cross-reference says
  // came there (`before`: the cross-reference as the sort began) if that
  // record shows its texts (as its blocks show them, or its own where the
  // sort split them) and has its colours and marks (the sorted column's
  // cells alone when a sort moves one column), else with the first record
  // not matched yet that does. Equal texts tell no record from another, but
  // an unsort sends each back where it came from. The blocks the order
  // parts are split as a ranked sort splits them, and Check compares
  // everything else. A row that matches no record leaves the records where
  // they were, for Check to tell.
  void TakeGridOrder(bool single, Integer col, const std::vector<Integer>& before) {
    last += " (unranked: the grid's order taken)";
    const std::vector<size_t> shown = m.Shown();
    auto origin = [&](size_t grid) -> size_t {
      const Integer was = g->SortedRowIndex(Integer(grid));
      return size_t(std::find(before.begin(), before.end(), was) - before.begin());
    };
    auto same = [&](size_t grid, size_t model) {
      const Integer k = Integer(shown[grid]), j = Integer(shown[model]);
      const MRecord& r = m.rows[size_t(j)];
      if (!single || col == 0)
        if (g->IsNode(Integer(grid)) != r.node || g->IsSummary(Integer(grid)) != r.Summary()) return false;
      for (Integer c = single ? col : 0; c < (single ? col + 1 : m.Cols()); ++c) {
        const TColor colour = r.cells[size_t(c)].colour;
        TCellProperties* cp = RowsFixture::PropsOf(g, c, k);
        const UnicodeString text = g->GetCellsEx(c, k);
        // (The edited cell holds the user's typing, the call went by the
        // text before.)
        const bool typing = editOpen && editTyped && c == m.editCol && r.id == editId && text == editCellText;
        if ((text != m.Seen(c, j) && text != r.cells[size_t(c)].text && !typing) ||
            (colour != 0 && (!cp || cp->GetBrushColor() != colour)))
          return false;
      }
      return true;
    };
    std::vector<size_t> at, from;
    std::vector<bool> taken(shown.size(), false);
    for (size_t d = 1; d < shown.size(); ++d) {
      size_t f = origin(d);
      if (f >= shown.size() || taken[f] || !same(d, f))
        for (f = 1; f < shown.size() && (taken[f] || !same(d, f));) ++f;
      if (f == shown.size()) return;
      taken[f] = true;
      at.push_back(d);
      from.push_back(f);
    }
    m.SplitParted(at, from);
    m.Place(at, from, single, col);
  }

  // The value typed into (or pasted at) the cell of real column col and
  // real row k went in. Typed, a cell of a block is written in the block as
  // shown: its first shown cell; pasted, it keeps the text as its own. The
  // change is kept for the cell written to.
  void Written(Integer col, Integer k, const UnicodeString& value) {
    const auto [bc, bk] = editor ? m.ShownBase(col, k) : std::pair(col, k);
    MCell& target = *m.CellAt(bc, bk);
    // The editor registers a change only, of the cell it wrote (the block's
    // base as shown when it wrote there): undo writes that cell's own text,
    // whatever block covers it by then; a paste registers every cell.
    if (!editor || target.text != value) m.Register(m.rows[size_t(bk)].id, bc, target.text, value, true);
    target.text = value;
    lastWritten = {bc, m.rows[size_t(bk)].id};
  }

  // ---- an edit left open while the program calls (editor runs)

  // The user's editor is open when a timer or an event of the program makes
  // a call that moves, removes, hides or sorts records or columns. The edit
  // belongs to its record and column: it stays open with them wherever the
  // call puts them, and ends (in them) only when the call takes them out of
  // the view. With no editor open, the current cell stays on its record and
  // column the same way.
  static bool Rearranges(TOpKind k) {
    switch (k) {
      case opSort: case opSortIndexed: case opUnSort: case opFilterApply: case opFilterOff:
      case opFilterRemoveLast: case opFilterRemoveAll: case opNarrow: case opHide: case opUnhide:
      case opUnhideAll: case opInsert: case opRemove: case opMove: case opColumn: case opGroup: case opNode:
      case opLoad:
        return true;
      default: return false;
    }
  }
  // The real column the step's call orders, matches or groups by, -1 for
  // none or any.
  Integer ColumnRead(const TOp& op) const {
    switch (op.kind) {
      case opSort: return Integer(op.a % uint32_t(m.Cols()));
      case opSortIndexed: return Integer(op.b % uint32_t(m.Cols()));
      case opNarrow: return op.c % 3 == 0 ? Integer(op.d % uint32_t(m.Cols())) : -1;
      case opFilterApply: return m.filters.empty() ? -1 : m.filters.back().col;
      case opGroup: return m.Cols() > 1 ? 1 + Integer(op.a % uint32_t(m.Cols() - 1)) : -1;
      default: return -1;
    }
  }
  bool editLeft = false;  // an edit was left open before this step's call

  // Nodes whose blocks overlapped where a row came in or went take the
  // spans the grid gave them.
  void TakeSpansFromGrid(std::ostringstream& d) {
    if (m.spansFromGrid.empty()) return;
    for (size_t k = 1; k < m.rows.size(); ++k)
      if (m.rows[k].node && !m.rows[k].hidden && m.spansFromGrid.count(m.rows[k].id))
        m.rows[k].span = g->GetNodeSpan(m.DisplayOf(Integer(k)));
    m.spansFromGrid.clear();
    d << " (overlapping blocks: the grid's spans)";
    last = d.str();
  }

  // Before a tenth of those calls the user leaves an editor open on a shown
  // cell, often one a block covers; before another tenth of those that
  // order, match or group by a column, on a cell of that column: typed
  // into (opened by a character, which types over the text, or by F2 or
  // Enter and End, which type on after it; often a text validation
  // refuses), opened by F2 or Enter and left untouched, or typed into and
  // left by Tab for the next cell's editor, untouched. The typed text
  // stands in the cell, but it is not the cell's value until the edit ends:
  // the call orders and matches by the text before (TypedAside), and the
  // step goes into the history only when the edit ends with the value
  // taken (EndEdit); an untouched editor writes nothing.
  void LeaveEditOpen(const TOp& op, std::ostringstream& d) {
    const uint32_t h = op.a * 2654435761u ^ op.b * 40503u ^ op.d;
    const Integer n = ShownCount();
    const Integer read = ColumnRead(op);
    const bool aimed = h % 10 == 5 && read >= 0 && read < m.Cols() && m.visible[size_t(read)];
    // Before rows are shown, on a block whose first rows are hidden.
    std::vector<std::pair<Integer, Integer>> under;
    if (h % 10 == 5 && (op.kind == opUnhide || op.kind == opUnhideAll)) under = BlocksUnderHiddenRows();
    if (!Rearranges(op.kind) || (h % 10 != 0 && !aimed && under.empty()) || n <= 1 || m.VisibleCount() == 0) return;
    Integer row = 1 + Integer((h >> 4) % uint32_t(n - 1)), dcol = Integer((h >> 12) % uint32_t(m.VisibleCount()));
    if (aimed) {
      dcol = m.DisplayCol(read);
    } else if (!under.empty()) {
      const auto [c, k] = under[(h >> 21) % under.size()];
      row = m.DisplayOf(k);
      dcol = m.DisplayCol(c);
    } else if (const auto cells = m.MergedCells(); (h >> 20) % 2 == 0 && !cells.empty()) {
      const auto [c, k] = cells[(h >> 21) % cells.size()];
      row = m.DisplayOf(k);
      dcol = 0;
      for (Integer x = 0; x < c; ++x) dcol += m.visible[size_t(x)] ? 1 : 0;
    }
    const uint32_t opener = (h >> 24) % 3;
    uint32_t how = (h >> 26) % 3;  // typed, untouched, typed and Tab
    // Tab from the last cell shown, or with one column shown (the next
    // row's cell may be a node's, which never becomes current), may open no
    // next editor: the typing stays open instead.
    if (how == 2 && (m.VisibleCount() == 1 || (row == n - 1 && dcol == m.VisibleCount() - 1))) how = 0;
    const bool typed = opener == 0 || how != 1;
    const Integer col = m.RealCol(dcol), k = Integer(m.Shown()[size_t(row)]);
    UnicodeString chars = ValueFor(m.colType[size_t(col)], op.c ^ h);
    // A text validation refuses, left open.
    editRefused = aimed && typed && how != 2 && (h * 2246822519u + op.c) % 4 == 0;
    if (editRefused) chars += L"!";
    static const char* const openers[] = {"", " F2", " Enter"};
    d << " (left open" << openers[opener] << " at " << col << "," << row;
    if (typed) d << " '" << Narrow(chars) << "'";
    if (how == 2 && typed) d << " Tab";
    d << ")";
    last = d.str();
    g->FocusCell(dcol, row);
    g->SetFocus();
    if (opener != 0) {
      EditingTest::Key(opener == 1 ? VK_F2 : VK_RETURN);
      if (typed) EditingTest::Key(VK_END);
    }
    const auto [wc, wk] = m.ShownBase(col, k);
    const UnicodeString was = m.CellAt(wc, wk)->text;
    UnicodeString text = was;
    if (typed) {
      EditingTest::Type(chars.empty() ? std::wstring(L"x") : std::wstring(chars));
      if (chars.empty()) EditingTest::Key(VK_BACK);
      text = opener == 0 ? chars : was + chars;
      if (how == 2) {
        EditingTest::Key(VK_TAB);
        Written(col, k, text);
      } else {
        m.CellAt(wc, wk)->text = text;
      }
      narrowValid = false;
    }
    if (!g->EditMode) throw std::runtime_error("no editor left open");
    editLeft = editOpen = true;
    // Where the edit stands now (Tab moved it on), by record and column: on
    // a cell a block covers, the block's first shown cell, which it writes.
    const auto [ec, ek] = m.ShownBase(g->RealColIndex(g->GetColEx()), g->RealRowIndex(g->GetRowEx()));
    m.editCol = ec;
    editId = m.rows[size_t(ek)].id;
    m.cellsMovedCol = -1;
    m.cellsMovedTo.clear();
    // The editor holds other than its cell's text: the user's typing.
    editTyped = typed && how != 2 && text != was;
    editRefused = editRefused && editTyped;
    editBefore = editTyped ? was : m.CellAt(ec, ek)->text;
    editText = editCellText = editTyped ? text : editBefore;
    ProgramCallsBeside(h, d);
  }

  // The first shown cells of blocks whose first rows are hidden.
  std::vector<std::pair<Integer, Integer>> BlocksUnderHiddenRows() const {
    std::vector<std::pair<Integer, Integer>> v;
    for (const auto& [c, k] : m.MergedCells())
      if (m.ShownBase(c, k) == std::pair(c, k) && m.rows[size_t(m.BaseOf(c, k).second)].hidden) v.emplace_back(c, k);
    return v;
  }

  // ---- the program's calls beside the open edit (editor runs)

  Integer editId = -1;
  bool editOpen = false;     // open, as the model has it
  bool editTyped = false;    // the editor holds the user's typing
  bool editRefused = false;  // which validation refuses
  bool editLock = false;     // this step's call runs inside BeginUpdate/EndUpdate
  // The text the edit began with (or the program's since), what the editor
  // shows, and what the edited cell holds while it is open.
  UnicodeString editBefore, editText, editCellText;

  // Beside the step's own call the program may write the edited cell
  // itself (an untouched editor then shows the program's value and writes
  // nothing; a typed one keeps the user's text, whose step goes from the
  // program's value, and the cell holds the program's value), and may run
  // its call inside an update lock.
  void ProgramCallsBeside(uint32_t h, std::ostringstream& d) {
    editLock = (h >> 28) % 4 == 0;
    if (editLock) {
      d << " (in an update lock)";
      g->BeginUpdate();
    }
    const Integer k = m.RowOfId(editId);
    if ((h >> 30) % 2 != 0 || k < 0 || m.groupCol >= 0 || !m.CellAt(m.editCol, k) || m.CellAt(m.editCol, k)->Merged())
      return;
    const UnicodeString value = L"p" + IntToStr(Integer(h % 97));
    d << " (the program writes " << m.editCol << "," << k << " '" << Narrow(value) << "')";
    last = d.str();
    g->SetCells(m.editCol, k, value);
    m.CellAt(m.editCol, k)->text = editBefore = editCellText = value;
    if (!editTyped) editText = value;
  }

  // The edited cell while the call runs: the text before the edit (Aside),
  // the text it holds for the user after (back).
  MCell* EditedCell() {
    const Integer k = m.RowOfId(editId);
    return k >= 0 && m.editCol >= 0 && m.editCol < m.Cols() ? m.CellAt(m.editCol, k) : nullptr;
  }
  void TypedAside(bool aside) {
    if (!editOpen || !editTyped) return;
    if (MCell* cell = EditedCell(); cell && cell->text == (aside ? editCellText : editBefore))
      cell->text = aside ? editBefore : editCellText;
  }
  // The edit ends where a call hid its record on the way; whether it wrote.
  bool EditEndsIfHidden() {
    const Integer k = m.RowOfId(editId);
    if (!editOpen || (k >= 0 && !m.rows[size_t(k)].hidden)) return false;
    EndEdit(true);
    return editTyped && !editRefused;
  }
  // The open edit ends in its record and column: a value typed and taken
  // (a refused one is not) goes in as one step; otherwise the cell keeps the
  // text before.
  void EndEdit(bool take) {
    if (!editOpen) return;
    editOpen = false;
    if (!editTyped) return;
    const bool accepted = take && !editRefused;
    if (MCell* cell = EditedCell()) cell->text = accepted ? editText : editBefore;
    if (!accepted) return;
    m.Register(editId, m.editCol, editBefore, editText, true);
    lastWritten = {m.editCol, editId};
  }
  // After the call: the edit is open exactly while its record and column
  // are shown (narrowing down, which runs a step per character, may have
  // hidden the record on the way), on the record's cell, the editor showing
  // its text, the cell holding the user's typing (or the program's value).
  void CheckEditFollowed() {
    if (editLock) g->EndUpdate();
    editLock = false;
    // A sort of the edited column alone took the edited cell to another
    // record, and the edit with it.
    if (m.cellsMovedCol == m.editCol && m.cellsMovedTo.count(editId)) editId = m.cellsMovedTo[editId];
    // The call wrote the edited cell (a sub-group's dissolve gives the
    // record its value back): the program's value, as one written beside it.
    if (MCell* cell = EditedCell(); editOpen && cell && cell->text != editBefore) {
      editBefore = editCellText = cell->text;
      if (!editTyped) editText = cell->text;
    }
    TypedAside(false);
    const Integer k = m.RowOfId(editId);
    if (k < 0 || m.rows[size_t(k)].hidden || m.editCol < 0 || !m.visible[size_t(m.editCol)]) EndEdit(true);
    if (g->EditMode && !editOpen) throw std::runtime_error("the edit stays open, its record or column out of the view");
    if (!g->EditMode && editOpen) throw std::runtime_error("the call ended the edit, its record and column still shown");
    if (!editOpen) return;
    // (The current cell may be one the edited block covers, or the edited
    // cell itself, covered now by a block whose hidden first rows the call
    // showed: the edit stays with its own cell.)
    const Integer cc = g->RealColIndex(g->GetColEx()), cr = g->RealRowIndex(g->GetRowEx());
    if (!(cc == m.editCol && cr == k) && m.ShownBase(cc, cr) != std::pair(m.editCol, k))
      throw std::runtime_error("the editor left its cell");
    if (g->OpenEditorValue() != editText)
      throw std::runtime_error("the editor shows '" + Narrow(g->OpenEditorValue()) + "', not '" + Narrow(editText) + "'");
    if (g->GetOwnCellEx(m.editCol, g->GetRowEx()) != editCellText && cc == m.editCol && cr == k)
      throw std::runtime_error("the edited cell holds '" + Narrow(g->GetOwnCellEx(m.editCol, g->GetRowEx())) +
                               "', not '" + Narrow(editCellText) + "'");
  }

  // After the call the user or the program ends an edit still open (one the
  // call left alone): the program moves the current cell, which ends it as
  // Enter would, or the user presses Enter, Esc or Down; a refused value
  // keeps the editor open, and Esc ends it then (an untouched editor that
  // opened on the cell moved to closes on Enter). Or, under an untouched
  // editor, the program merges a block over the edited cell from the row
  // above and makes another cell current, and the user types there. No
  // record may take anything else.
  void AfterCall(const TOp& op) {
    if (!editLeft) return CheckCurrentFollowed();
    editLeft = false;
    CheckEditFollowed();
    if (!g->EditMode) return;
    // Ending the edit writes its value (or takes the typing back) after the
    // narrowing's last step: a change the next step may narrow afresh for.
    narrowValid = false;
    const uint32_t how = op.c >> 20 & 7;
    static const char* const hows[] = {" (moved off)", " (Enter)", " (Esc)", " (Down)",
                                       " (moved off)", " (Enter)", " (Esc)", " (Enter)"};
    if (how == 7 && MergedOverAndFocused(op)) return;
    last += hows[how];
    const Integer n = ShownCount();
    if (how % 4 == 1 || how == 7) {
      EditingTest::Key(VK_RETURN);
    } else if (how % 4 == 2) {
      EditingTest::Key(VK_ESCAPE);
    } else if (how == 3) {
      EditingTest::Key(VK_DOWN);
    } else if (n > 2) {
      Integer r = 1 + Integer(op.c % uint32_t(n - 1));
      if (r == g->GetRowEx()) r = r % (n - 1) + 1;
      g->SetRow(r);
    }
    if (g->EditMode && editRefused) EditingTest::Key(VK_ESCAPE);
    EndEdit(how % 4 != 2);
    if (g->EditMode) EditingTest::Key(VK_RETURN);
    if (g->EditMode) throw std::runtime_error("an editor stays open after the call");
  }

  // Under an untouched editor the program merges the edited cell with the
  // cell above it (hidden rows between join the block), so that another
  // record's cell is the block's first, and makes a cell outside the block
  // current; the user's typing goes there (into the block it lies in as
  // shown), and the edit left writes nothing. False where that cannot be
  // done.
  bool MergedOverAndFocused(const TOp& op) {
    const Integer k = m.RowOfId(editId), n = ShownCount(), c = m.editCol;
    if (editTyped || m.groupCol >= 0 || k < 0 || n < 4 || c < 0) return false;
    const Integer dr = m.DisplayOf(k);
    if (dr < 2) return false;
    const Integer k0 = Integer(m.Shown()[size_t(dr - 1)]);
    for (Integer j = k0; j <= k; ++j)
      if (m.rows[size_t(j)].cells[size_t(c)].Merged()) return false;
    Integer dc2 = Integer(op.d % uint32_t(m.VisibleCount())), dr2 = 1 + Integer(op.d / 7 % uint32_t(n - 1));
    if (m.RealCol(dc2) == c && (dr2 == dr || dr2 == dr - 1)) dr2 = dr + 1 < n ? dr + 1 : dr - 2;
    const Integer c2 = m.RealCol(dc2), k2 = Integer(m.Shown()[size_t(dr2)]);
    const UnicodeString value = ValueFor(m.colType[size_t(c2)], op.d);
    last += " (merged from above, " + std::to_string(c2) + "," + std::to_string(dr2) + " made current, '" +
            Narrow(value) + "' typed)";
    g->MergeCells(c, dr - 1, 1, 2);
    m.MergeBlock(c, k0, 1, k - k0 + 1);
    g->FocusCell(dc2, dr2);
    EndEdit(true);
    EditingTest::Type(value.empty() ? std::wstring(L"x") : std::wstring(value));
    if (value.empty()) EditingTest::Key(VK_BACK);
    EditingTest::Key(VK_RETURN);
    Written(c2, k2, value);
    if (g->EditMode) throw std::runtime_error("an editor stays open after typing into the cell made current");
    return true;
  }

  // ---- the current cell with no editor open

  // Before a call with no editor open the program often makes a cell
  // current; the record and the column of the current cell (a one-cell
  // selection) are noted.
  Integer currentId = -1;
  bool currentPlaced = false;  // the call puts the current cell where it belongs
  void NoteCurrent(const TOp& op) {
    currentId = -1;
    m.currentCol = -1;
    currentPlaced = false;
    const Integer n = ShownCount();
    if (!Rearranges(op.kind) || n <= 1 || m.VisibleCount() == 0) return;
    const uint32_t h = op.b * 2246822519u ^ op.d;
    if (h % 3 == 0) g->FocusCell(Integer(h / 3 % uint32_t(m.VisibleCount())), 1 + Integer(h / 7 % uint32_t(n - 1)));
    const Integer dc = g->GetColEx(), dr = g->GetRowEx();
    const TGridRect s = g->GetSelection();
    if (dr < 1 || dr >= n || dc < 0 || dc >= m.VisibleCount() || s.Left != dc || s.Right != dc || s.Top != dr ||
        s.Bottom != dr)
      return;
    currentId = m.rows[m.Shown()[size_t(dr)]].id;
    m.currentCol = m.RealCol(dc);
  }
  // A record the call hid, if only on the way, leaves the current cell
  // where the call put it.
  void CurrentHidden() {
    const Integer k = m.RowOfId(currentId);
    if (k < 0 || m.rows[size_t(k)].hidden) currentId = -1;
  }
  // After the call: on the noted record, wherever it stands now, and on
  // its column while that is shown (but in the first column shown while
  // nodes stand: no cell there is current then, and a node added moves the
  // current cell to the record's next cell, or to the first shown cell of
  // the block that covers it, which stands for it);
  // where the call puts it on purpose (grouping), and where the record left
  // the view, as the call has it.
  void CheckCurrentFollowed() {
    if (currentId < 0 || currentPlaced) return;
    CurrentHidden();
    if (currentId < 0) return;
    const Integer k = m.RowOfId(currentId);
    currentId = -1;
    const Integer c = m.currentCol;
    const bool nodeColumn = c >= 0 && m.visible[size_t(c)] && m.DisplayCol(c) == 0 && m.NodeRow() >= 0;
    const Integer cc = g->RealColIndex(g->GetColEx());
    const bool onBlock = nodeColumn && cc >= 0 && cc < m.Cols() &&
                         m.ShownBase(cc, k) == std::pair(cc, g->RealRowIndex(g->GetRowEx()));
    if (g->GetRowEx() != m.DisplayOf(k) && !onBlock)
      throw std::runtime_error("the current cell left its record (row " + std::to_string(g->GetRowEx()) +
                               ", the record's " + std::to_string(m.DisplayOf(k)) + ")");
    if (c >= 0 && m.visible[size_t(c)] && !nodeColumn && g->GetColEx() != m.DisplayCol(c))
      throw std::runtime_error("the current cell left its column");
  }

  // A block merged over the cell written last, as a covered cell or its
  // base: an undo then meets a block merged since.
  void AimAtLastWritten(const TOp& op, Integer& dc, Integer& dr, Integer& w, Integer& h) const {
    const auto [c, id] = lastWritten;
    const Integer k = m.RowOfId(id);
    if (k < 0 || c < 0 || c >= m.Cols() || m.rows[size_t(k)].hidden || !m.visible[size_t(c)]) return;
    dc = std::max(m.DisplayCol(c) - Integer(op.b / 9 % 2), Integer(0));
    dr = std::max(m.DisplayOf(k) - Integer(op.b / 18 % 2), Integer(1));
    if (w * h == 1) w = 2;
  }

  // Before a sub-grouping: the program hides a record shown, one whose
  // value is empty when there is one, which the sub-grouping passes over.
  void HideARecordFirst(Integer col, uint32_t v, std::ostringstream& d) {
    std::vector<Integer> plain, empty;
    for (size_t k : m.Shown()) {
      const MRecord& r = m.rows[k];
      if (k == 0 || r.node || r.Summary()) continue;
      plain.push_back(Integer(k));
      if (r.cells[size_t(col)].text.empty()) empty.push_back(Integer(k));
    }
    const std::vector<Integer>& from = empty.empty() || v % 3 == 0 ? plain : empty;
    if (from.size() < 2) return;
    const Integer k = from[v / 3 % from.size()];
    d << " hiding " << k;
    MRecord& r = m.rows[size_t(k)];
    r.hidden = r.kept = r.program = true;
    r.level = 0;
    g->HideRow(k);
  }

  // Each shown row's node level (-1 for a row that is no node).
  std::vector<Integer> NodeLevels() const {
    std::vector<Integer> v;
    for (Integer r = 1; r < g->GetRowCount(); ++r) v.push_back(g->GetNodeLevel(r));
    return v;
  }

  // ---- files the program reads

  // A CSV file of records: loaded over the grid (LoadFromCSV with no
  // encoding, UTF-8 or ANSI: a heading line into the header row, the
  // records into the rows after it, which keep their identities and their
  // cells' colours) or a few appended after the last row (InsertFromCSV,
  // records only). A load takes every record out
  // of the view (an open edit ends first, in its record) and puts the
  // current cell where it belongs; appended records take nothing out.
  // Only into a grid whose every record and column shows, without nodes of
  // its own, blocks or check boxes. A load into a grouped grid ends the
  // grouping first (every record its value back), and the file's records
  // are the grid's; appending to a grouped grid waits. A third of the
  // steps save the grid instead (SaveChecked).
  void Load(const TOp& op, std::ostringstream& d) {
    if (op.a / 4 % 3 == 0) return SaveChecked(op, d);
    const uint32_t how = op.a % 4;  // 0 no encoding, 1 UTF-8, 2 ANSI, 3 appended
    const bool grouped = m.groupCol >= 0;
    bool plain = (grouped ? how != 3 && m.groupBlocks.empty() : m.NodeRow() < 0) && m.level == 0 && !m.narrowing &&
                 !m.active &&
                 !m.AnyHidden() && m.VisibleCount() == m.Cols() && m.MergedCells(true).empty();
    for (const MRecord& r : m.rows)
      for (const MCell& x : r.cells) plain = plain && !x.box;
    if (!plain) {
      last = d.str() + " (waits: a view, blocks or boxes)";
      return;
    }
    if (grouped) {
      d << " (grouped)";
      currentPlaced = true;
      EndEdit(true);
      m.UnGroup();
    }
    static const char* const hows[] = {" csv", " csv utf8", " csv ansi", " insert"};
    // A load gives every record a line (the storage keeps rows a smaller
    // file would cut off past the count, for rows added later: the guide's
    // "clears nothing"); a few more come in.
    const Integer lines = std::max((how == 3 ? 1 : Integer(m.rows.size()) - 1) + Integer(op.b % 3), Integer(1));
    d << hows[how] << " " << lines;
    last = d.str();
    auto field = [](const UnicodeString& t) { return Narrow(t); };
    std::string text;
    std::vector<std::vector<UnicodeString>> fields;
    if (how != 3) {
      fields.emplace_back();
      for (Integer c = 0; c < m.Cols(); ++c) fields.back().push_back(L"F" + std::to_wstring(c));
    }
    std::vector<Integer> ids;
    for (Integer i = 0; i < lines; ++i) {
      const Integer id = nextId++;
      ids.push_back(id);
      fields.emplace_back();
      for (Integer c = 0; c < m.Cols(); ++c)
        fields.back().push_back(m.colType[size_t(c)] == ctId
                                    ? L"r" + std::to_wstring(id)
                                    : ValueFor(m.colType[size_t(c)], op.c + uint32_t(i * 31 + c * 7)));
      // A line of empty fields would read as no record; an empty last field
      // is stored nowhere (the cell keeps its text), which the model does
      // not follow: none is written.
      if (fields.back()[0].empty()) fields.back()[0] = L"x" + std::to_wstring(id);
      for (uint32_t v = op.d; fields.back().back().empty(); ++v)
        fields.back().back() = ValueFor(m.colType.back(), v);
    }
    for (const auto& line : fields) {
      for (size_t c = 0; c < line.size(); ++c) text += (c ? "," : "") + field(line[c]);
      text += "\r\n";
    }
    const UnicodeString file = TestUtil::TempDir() + L"model.csv";
    TestUtil::WriteFile(file, text);
    if (how != 3) {
      currentPlaced = true;
      EndEdit(true);
    }
    switch (how) {
      case 0: g->LoadFromCSV(file); break;
      case 1: g->LoadFromCSV(file, TEncoding::UTF8()); break;
      case 2: g->LoadFromCSV(file, TEncoding::ANSI()); break;
      default: g->InsertFromCSV(file); break;
    }
    auto record = [&](MRecord r, const std::vector<UnicodeString>& line) {
      for (Integer c = 0; c < m.Cols(); ++c) r.cells[size_t(c)].text = line[size_t(c)];
      return r;
    };
    if (how == 3) {
      for (Integer i = 0; i < lines; ++i) {
        MRecord r;
        r.id = ids[size_t(i)];
        r.cells.resize(size_t(m.Cols()));
        m.rows.push_back(record(r, fields[size_t(i)]));
      }
      return;
    }
    std::vector<MRecord> rows;
    for (size_t i = 0; i < fields.size(); ++i) {
      MRecord r;
      if (i < m.rows.size()) {
        r = m.rows[i];  // the row keeps its identity and its cells' colours
      } else {
        r.id = ids[i - 1];
        r.cells.resize(size_t(m.Cols()));
      }
      rows.push_back(record(r, fields[i]));
    }
    m.rows = std::move(rows);
  }

  // A save of the grid in a text format, read back into a grid of its own:
  // the file holds the rows shown (a grouped grid's header and summary rows
  // too) and the columns shown, each cell's own text; the cell the user is
  // typing into with the text it held before the edit.
  void SaveChecked(const TOp& op, std::ostringstream& d) {
    const uint32_t kind = op.b % 3;
    static const char* const kinds[] = {" saved as csv", " saved as text file", " saved as xml"};
    d << kinds[kind];
    last = d.str();
    const UnicodeString file = TestUtil::TempDir() + L"model.saved";
    switch (kind) {
      case 0: g->SaveToCSV(file); break;
      case 1: g->SaveToFile(file); break;
      default: g->SaveToXML(file, L"list", L"row", nullptr, true); break;
    }
    TZorOdudazEviv back(nullptr);
    back.SetColCount(1);
    back.SetRowCount(2);
    back.SetFixedCols(0);
    back.Delimiter = L',';
    switch (kind) {
      case 0: back.LoadFromCSV(file); break;
      case 1: back.LoadFromFile(file); break;
      default: back.LoadFromXML(file); break;
    }
    const std::vector<size_t> shown = m.Shown();
    const Integer vis = m.VisibleCount();
    std::string fault;
    if (back.GetRowCount() != Integer(shown.size()) || back.GetColCount() < vis)
      fault = std::to_string(back.GetColCount()) + "x" + std::to_string(back.GetRowCount()) + " cells, not " +
              std::to_string(vis) + "x" + std::to_string(shown.size());
    for (size_t r = 0; r < shown.size() && fault.empty(); ++r)
      for (Integer c = 0; c < vis && fault.empty(); ++c) {
        const UnicodeString want = m.rows[shown[r]].cells[size_t(m.RealCol(c))].text;
        const UnicodeString got = back.GetCells(c, Integer(r));
        if (got != want)
          fault = "cell " + std::to_string(c) + "," + std::to_string(r) + " '" + Narrow(got) + "', not '" +
                  Narrow(want) + "'";
      }
    if (!fault.empty() && copyFault.empty()) copyFault = "saved: " + fault;
  }

  // ---- cell-format steps: cuts and pastes in the grid's own format

  // The cells of display rows top..bottom and display columns left..right
  // (real column, real row), column by column, as a cut takes them.
  std::vector<std::pair<Integer, Integer>> CellsOf(Integer left, Integer top, Integer right, Integer bottom) const {
    const std::vector<size_t> shown = m.Shown();
    std::vector<std::pair<Integer, Integer>> cells;
    for (Integer c = left; c <= right; ++c)
      for (Integer r = top; r <= bottom; ++r) cells.emplace_back(m.RealCol(c), Integer(shown[size_t(r)]));
    return cells;
  }

  // A cut of a selection, often one from a cell of a block, widened by the
  // blocks at its corners as shown: every cell's own text emptied, one undo
  // step. With the cell format (when it frees no graphic) the cells' looks
  // go too; a block stands over its cells cut, over a hidden column or
  // reaching out of the selection too, unless it reaches a row the view
  // hides: that one is split, its hidden cells too. The undo step gives
  // back the looks and the blocks.
  void Cut(const TOp& op, std::ostringstream& d) {
    const std::vector<size_t> shown = m.Shown();
    const Integer n = Integer(shown.size()), vis = m.VisibleCount();
    // A group header's cut renames its group: not followed here.
    if (m.groupCol >= 0) {
      last = d.str() + " (waits: grouped)";
      return;
    }
    if (n <= 1) return;
    Integer top = 1 + Integer(op.a % uint32_t(n - 1)), left = Integer(op.b % uint32_t(vis));
    if (const auto cells = m.MergedCells(); op.c / 9 % 2 == 0 && !cells.empty()) {
      const auto [c, k] = cells[op.a % cells.size()];
      left = m.DisplayCol(c), top = m.DisplayOf(k);
    }
    Integer right = std::min(left + Integer(op.c % 3), vis - 1), bottom = std::min(top + Integer(op.c / 3 % 3), n - 1);
    auto corner = [&](Integer dc, Integer dr, bool first) {
      const Integer c = m.RealCol(dc), k = Integer(shown[size_t(dr)]);
      const auto [sx, sy] = m.ShownSpan(c, k);
      if (sx == 0 && sy == 0) return;
      const auto [bc, bk] = m.ShownBase(c, k);
      const Integer l = m.DisplayCol(bc), t = m.DisplayOf(bk);
      if (first)
        left = std::min(left, l), top = std::min(top, t);
      else
        right = std::max(right, l + sx), bottom = std::max(bottom, t + sy);
    };
    corner(left, top, true);
    corner(right, bottom, false);
    const std::vector<std::pair<Integer, Integer>> cells = CellsOf(left, top, right, bottom);
    bool format = op.d % 2 == 0;
    for (const auto& [c, k] : cells)
      if (m.HasGraphic(c, k)) format = false;
    d << " " << left << "," << top << "-" << right << "," << bottom << (format ? " cells" : "");
    last = d.str();
    std::vector<MFormat> was;
    for (const auto& [c, k] : cells) was.push_back(m.FormatNow(k, c));
    // The blocks a cell-format cut splits: the cells of theirs beyond those
    // cut, shown (hidden columns, cells out of the selection) and hidden,
    // with their formats before.
    std::vector<std::pair<Integer, Integer>> shownTaken, hiddenTaken;
    std::vector<MFormat> shownWas, hiddenWas;
    if (format) CutSplitsBlocks(cells, shownTaken, shownWas, hiddenTaken, hiddenWas);
    m.Marker(true);
    for (const auto& [c, k] : cells) {
      MCell& x = m.rows[size_t(k)].cells[size_t(c)];
      if (!x.text.empty()) m.Register(m.rows[size_t(k)].id, c, x.text, UnicodeString(), true);
      x.text.clear();
      if (format) x.colour = 0;
    }
    lastWritten = {cells.front().first, m.rows[size_t(cells.front().second)].id};
    g->GetNavigation()->AllowFmtClipboard = format;
    g->SetSelectionEx(TGridRect{left, top, right, bottom});
    g->CutSelectionToClipboard();
    g->GetNavigation()->AllowFmtClipboard = false;
    // The formats that changed, as the grid then holds their looks.
    if (format) {
      NoteFormats(cells, was);
      NoteFormats(shownTaken, shownWas);
      NoteFormats(hiddenTaken, hiddenWas);
    }
    m.Marker(false);
  }
  // Before a cell-format cut of the cells (real column, real row, column by
  // column): each block among them that reaches a hidden row is split, and
  // its cells beyond the cut are noted (row by row) with their formats.
  void CutSplitsBlocks(const std::vector<std::pair<Integer, Integer>>& cells,
                       std::vector<std::pair<Integer, Integer>>& shownTaken, std::vector<MFormat>& shownWas,
                       std::vector<std::pair<Integer, Integer>>& hiddenTaken, std::vector<MFormat>& hiddenWas) {
    const std::set<std::pair<Integer, Integer>> cut(cells.begin(), cells.end());
    std::set<std::pair<Integer, Integer>> bases;  // the blocks met
    for (const auto& [c, k] : cells) {
      if (!m.rows[size_t(k)].cells[size_t(c)].Merged() || !bases.insert(m.BaseOf(c, k)).second) continue;
      const auto [bc, bk] = m.BaseOf(c, k);
      const auto [ec, ek] = m.BlockEnd(c, k);
      // A block folded on a contracted node's row is one row high while
      // the node stays so.
      bool reaches = false, whole = true;
      for (Integer j = bk; j <= (m.Collapsed(bc, bk) ? bk : ek); ++j) reaches = reaches || m.rows[size_t(j)].hidden;
      for (Integer j = bk; j <= ek; ++j)
        for (Integer i = bc; i <= ec; ++i)
          whole = whole && (m.rows[size_t(j)].hidden || !m.visible[size_t(i)] || cut.count({i, j}));
      if (whole) ++met.blocksCut;
      if (!reaches) continue;
      ++met.blocksCutOverHidden;
      for (Integer j = bk; j <= ek; ++j)
        for (Integer i = bc; i <= ec; ++i) {
          if (m.rows[size_t(j)].hidden)
            hiddenTaken.emplace_back(i, j), hiddenWas.push_back(m.FormatNow(j, i));
          else if (!cut.count({i, j}))
            shownTaken.emplace_back(i, j), shownWas.push_back(m.FormatNow(j, i));
        }
      m.SplitAt(c, k);
    }
  }
  // Registers the formats of the cells (real column, real row) that differ
  // from those before, as the grid holds their looks now.
  void NoteFormats(const std::vector<std::pair<Integer, Integer>>& at, const std::vector<MFormat>& before) {
    for (size_t i = 0; i < at.size(); ++i) {
      const MFormat now = m.FormatNow(at[i].second, at[i].first);
      if (!(now.look == before[i].look) || !TModel::SamePlace(now, before[i]))
        m.RegisterFormat(m.rows[size_t(at[i].second)].id, at[i].first, before[i], now);
    }
  }

  // A copy in the grid's cell format, often of a block, pasted at a display
  // cell, often right above rows the view hides: each field into its own
  // cell, the properties of the cells that have some with them, and the
  // blocks as the copy showed them (cut to the cells copied) standing over
  // the cells written, the rows and columns hidden between them joining
  // them as stored; one that would take a hidden cell of another block
  // arrives split. Not over cells of a block, nor from or onto a graphic or
  // a node's row.
  void CellPaste(const TOp& op, std::ostringstream& d) {
    std::vector<size_t> shown = m.Shown();
    Integer n = Integer(shown.size());
    const Integer vis = m.VisibleCount();
    if (m.groupCol >= 0) {
      last = d.str() + " (waits: grouped)";
      return;
    }
    if (n <= 1) return;
    Integer tt = 1 + Integer(op.d % uint32_t(n - 1));
    const Integer tl = Integer(op.d / 16 % uint32_t(vis));
    if (op.d / 256 % 4 != 0) {
      // Right above rows the view hides; often the program hides the row
      // below the target first.
      std::vector<Integer> above;
      for (Integer r = 1; r < n; ++r)
        if (shown[size_t(r)] + 1 < m.rows.size() && m.rows[shown[size_t(r)] + 1].hidden) above.push_back(r);
      if (!above.empty() && op.d / 512 % 2 == 0) {
        tt = above[op.d / 1024 % above.size()];
      } else if (tt + 2 < n) {
        const Integer k = Integer(shown[size_t(tt) + 1]);
        d << " hiding " << k;
        MRecord& r = m.rows[size_t(k)];
        r.hidden = r.kept = r.program = true;
        r.level = 0;
        g->HideRow(k);
        shown = m.Shown();
        n = Integer(shown.size());
      }
    }
    Integer st = 1 + Integer(op.a % uint32_t(n - 1)), sl = Integer(op.b % uint32_t(vis));
    Integer sr = sl + Integer(op.c % 3), sb = st + Integer(op.c / 3 % 3);
    sr = std::min(sr, vis - 1), sb = std::min(sb, n - 1);
    if (op.c / 9 % 2 == 0) {
      // A block as the source: one shown over two rows or more, else one
      // merged there first over the cells chosen, when they are free.
      std::vector<std::pair<Integer, Integer>> tall;
      for (const auto& [c, k] : m.MergedCells())
        if (m.ShownSpan(c, k).second > 0) tall.emplace_back(c, k);
      if (!tall.empty()) {
        const auto [c, k] = tall[op.a % tall.size()];
        const auto [bc, bk] = m.ShownBase(c, k);
        const auto [sx, sy] = m.ShownSpan(c, k);
        sl = m.DisplayCol(bc), st = m.DisplayOf(bk), sr = sl + sx, sb = st + sy;
      } else if (sb > st) {
        bool free = true;
        for (Integer r = st; r <= sb; ++r)
          for (Integer c = sl; c <= sr; ++c)
            free = free && !m.rows[shown[size_t(r)]].cells[size_t(m.RealCol(c))].Merged() &&
                   !m.HasGraphic(m.RealCol(c), Integer(shown[size_t(r)]));
        const Integer c0 = m.RealCol(sl), c1 = m.RealCol(sr), k0 = Integer(shown[size_t(st)]), k1 = Integer(shown[size_t(sb)]);
        for (Integer i = c0; i <= c1; ++i)
          for (Integer j = k0; j <= k1; ++j) free = free && !m.rows[size_t(j)].cells[size_t(i)].Merged();
        if (free) {
          d << " merging";
          m.MergeBlock(c0, k0, c1 - c0 + 1, k1 - k0 + 1);
          g->MergeCells(c0, st, sr - sl + 1, sb - st + 1);
        }
      }
    }
    sr = std::min(sr, vis - 1), sb = std::min(sb, n - 1);
    const Integer tb = std::min(tt + sb - st, n - 1), tr = std::min(tl + sr - sl, vis - 1);
    d << " " << sl << "," << st << "-" << sr << "," << sb << " to " << tl << "," << tt;
    last = d.str();
    for (Integer r = st; r <= sb; ++r)
      for (Integer c = sl; c <= sr; ++c)
        if (m.HasGraphic(m.RealCol(c), Integer(shown[size_t(r)])) || m.rows[shown[size_t(r)]].node) {
          last += " (waits: a graphic)";
          return;
        }
    for (Integer r = tt; r <= tb; ++r)
      for (Integer c = tl; c <= tr; ++c) {
        const Integer rc = m.RealCol(c), k = Integer(shown[size_t(r)]);
        if (m.HasGraphic(rc, k) || m.rows[size_t(k)].node || m.rows[size_t(k)].cells[size_t(rc)].Merged()) {
          last += " (waits: a graphic or a block)";
          return;
        }
      }
    // What the copy writes of each cell: its own text and, when it has
    // properties, its colour and its block as shown cut to the cells copied.
    struct TSource {
      UnicodeString text;
      bool props;
      MFormat f;
    };
    std::vector<TSource> source;
    for (Integer r = st; r <= sb; ++r)
      for (Integer c = sl; c <= sr; ++c) {
        const Integer rc = m.RealCol(c), k = Integer(shown[size_t(r)]);
        const MCell& x = m.rows[size_t(k)].cells[size_t(rc)];
        TSource src{x.text, m.lookOf(k, rc).HasProps, m.FormatNow(k, rc)};
        if (x.Merged()) {
          const auto [bc, bk] = m.ShownBase(rc, k);
          const auto [sx, sy] = m.ShownSpan(rc, k);
          const Integer l = std::max(m.DisplayCol(bc), sl), t = std::max(m.DisplayOf(bk), st);
          const Integer rr = std::min(m.DisplayCol(bc) + sx, sr), u = std::min(m.DisplayOf(bk) + sy, sb);
          if (rr > l || u > t) {
            src.f.base = c == l && r == t;
            src.f.sx = src.f.base ? rr - l : c - l;
            src.f.sy = src.f.base ? u - t : r - t;
          } else if (!x.base || x.sx > 0 || x.sy > 0) {
            src.f.base = true, src.f.sx = src.f.sy = -1;
          }
        }
        source.push_back(src);
      }
    const Integer width = sr - sl + 1;
    // The cells written, row by row, with their formats before.
    std::vector<std::pair<Integer, Integer>> cells;
    std::vector<MFormat> was;
    for (Integer r = tt; r <= tb; ++r)
      for (Integer c = tl; c <= tr; ++c) {
        cells.emplace_back(m.RealCol(c), Integer(shown[size_t(r)]));
        was.push_back(m.FormatNow(cells.back().second, cells.back().first));
      }
    m.Marker(true);
    for (Integer r = tt; r <= tb; ++r)
      for (Integer c = tl; c <= tr; ++c) {
        const TSource& src = source[size_t((r - tt) * width + c - tl)];
        MRecord& rec = m.rows[shown[size_t(r)]];
        MCell& x = rec.cells[size_t(m.RealCol(c))];
        if (x.text != src.text) m.Register(rec.id, m.RealCol(c), x.text, src.text, true);
        x.text = src.text;
        if (!src.props) continue;
        x.colour = src.f.colour;
        x.base = src.f.base, x.sx = src.f.sx, x.sy = src.f.sy;
      }
    // Each block that arrived stands over the cells written.
    std::vector<std::pair<Integer, Integer>> shownTaken, hiddenTaken;
    std::vector<MFormat> shownWas, hiddenWas;
    for (Integer r = tt; r <= tb; ++r)
      for (Integer dc = tl; dc <= tr; ++dc) {
        const Integer rc = m.RealCol(dc), k = Integer(shown[size_t(r)]);
        const MCell& x = m.rows[size_t(k)].cells[size_t(rc)];
        if (!x.base || (x.sx <= 0 && x.sy <= 0)) continue;
        const Integer sx = std::max(x.sx, Integer(0)), sy = std::max(x.sy, Integer(0));
        const Integer ec = std::min(dc + sx, tr), er = std::min(r + sy, tb);
        const Integer c1 = m.RealCol(ec), k1 = Integer(shown[size_t(er)]);
        if (ec - dc == sx && er - r == sy && c1 - rc == sx && k1 - k == sy) continue;
        std::vector<std::pair<Integer, Integer>> sh, hi;
        bool free = true;
        for (Integer i = rc; i <= c1 && free; ++i)
          for (Integer j = k; j <= k1 && free; ++j) {
            const MRecord& row = m.rows[size_t(j)];
            if (!row.hidden && m.visible[size_t(i)]) continue;
            const MCell& y = row.cells[size_t(i)];
            free = !(!y.base || y.sx > 0 || y.sy > 0);
            (row.hidden ? hi : sh).emplace_back(i, j);
          }
        if (!free || (ec == dc && er == r)) {
          for (Integer j = r; j <= er; ++j)
            for (Integer i = dc; i <= ec; ++i) {
              MCell& y = m.rows[shown[size_t(j)]].cells[size_t(m.RealCol(i))];
              if (source[size_t((j - tt) * width + i - tl)].props) y.base = true, y.sx = y.sy = -1;
            }
          continue;
        }
        for (const auto& [i, j] : sh) shownTaken.emplace_back(i, j), shownWas.push_back(m.FormatNow(j, i));
        for (const auto& [i, j] : hi) hiddenTaken.emplace_back(i, j), hiddenWas.push_back(m.FormatNow(j, i));
        met.blocksOverHidden += sh.empty() && hi.empty() ? 0 : 1;
        m.MergeBlock(rc, k, c1 - rc + 1, k1 - k + 1);
      }
    Integer cols = 0, rowsPasted = 0;
    g->GetNavigation()->AllowFmtClipboard = true;
    g->CopyFunc(TGridRect{sl, st, sr, sb}, false);
    g->PasteFunc(tl, tt, cols, rowsPasted);
    g->GetNavigation()->AllowFmtClipboard = false;
    // The formats that changed, as the grid then holds their looks.
    NoteFormats(cells, was);
    NoteFormats(shownTaken, shownWas);
    NoteFormats(hiddenTaken, hiddenWas);
    m.Marker(false);
    lastWritten = {cells.front().first, m.rows[size_t(cells.front().second)].id};
  }

  // ---- the outline's row calls

  // The node levels of the node rows, by record, as the grid numbers them
  // (read before the call): grouped, headers moved into other groups'
  // blocks stand a level deeper, and which blocks hold a row is the
  // grid's to say there.
  std::map<Integer, Integer> levels;
  void ReadLevels() {
    levels.clear();
    const std::vector<size_t> sh = m.Shown();
    for (size_t d = 1; d < sh.size(); ++d)
      if (m.rows[sh[d]].node) levels[m.rows[sh[d]].id] = g->GetNodeLevel(Integer(d));
  }
  Integer LevelOf(size_t k) const {
    const auto it = levels.find(m.rows[k].id);
    return it == levels.end() ? 1 : it->second;
  }
  // The node that holds shown row dr, as its real row: a node row's parent
  // is the nearest shown node of a lower level above whose block of real
  // rows reaches it, else the node itself; any other row's the nearest
  // shown node above whose block reaches it; -1 for none.
  Integer ParentOf(Integer dr) const {
    const std::vector<size_t> sh = m.Shown();
    if (dr < 1 || dr >= Integer(sh.size())) return -1;
    const size_t k = sh[size_t(dr)];
    const Integer level = m.rows[k].node ? LevelOf(k) : 65535;
    for (Integer p = dr - 1; p >= 1; --p) {
      const size_t q = sh[size_t(p)];
      if (m.rows[q].node && LevelOf(q) < level && Integer(q) + m.rows[q].span > Integer(k)) return Integer(q);
    }
    return m.rows[k].node ? Integer(k) : -1;
  }
  Integer ParentOfReal(Integer k) const { return m.rows[size_t(k)].hidden ? -1 : ParentOf(m.DisplayOf(k)); }

  // A record put into a node's block or taken out of it by the calls a
  // program makes for it (InsertChildRow, RemoveChildRow, and beside the
  // nodes InsertNormalRow and RemoveNormalRow), on a shown row, often a
  // node's. A child row grows the node that holds its row (a node row's
  // own) and every ancestor of it, and opens them, and lands InsertAt shown
  // rows down, where the nodes that hold that place take it too; at 0 on a
  // node row, an empty header comes in above the node's record and takes
  // the node, the record staying whole under it (its cells, their formats
  // and blocks, its place before the rows the view hides after it). A
  // child row taken out shrinks the node that holds it and its ancestors
  // (a node row's own node goes with it) and opens them. The normal rows
  // are the plain insertion and removal. Every other record keeps its texts
  // and place, the history its records, and a view (a contracted node, a
  // filter, hidden rows) changes only what shows.
  void NodeRows(const TOp& op, std::ostringstream& d) {
    const std::vector<size_t> shown = m.Shown();
    const Integer n = Integer(shown.size());
    if (n <= 1) return;
    ReadLevels();
    std::vector<Integer> nodes;
    for (Integer r = 1; r < n; ++r)
      if (m.rows[shown[size_t(r)]].node) nodes.push_back(r);
    Integer r = 1 + Integer(op.c % uint32_t(n - 1));
    if (op.c / 7 % 3 == 0 && !nodes.empty()) r = nodes[op.c / 21 % nodes.size()];
    const Integer k = Integer(shown[size_t(r)]);
    const Integer id = m.rows[size_t(k)].id;
    auto open = [&](Integer q) {
      if (m.rows[size_t(q)].contracted && !m.rows[size_t(q)].hidden) m.Expand(q);
    };
    switch (op.b % 5) {
      case 0:
      case 1: {
        const Integer at = std::min(Integer(op.d % 4), n - r);
        const bool intoHeader = m.rows[size_t(k)].node && at == 0;
        d << " child " << k << "+" << at << (intoHeader ? " header" : "");
        last = d.str();
        // The records of the nodes grown.
        std::vector<Integer> grown;
        const Integer p = m.rows[size_t(k)].node ? k : ParentOf(r);
        Integer level = 1;
        if (p >= 0) {
          const Integer pid = m.rows[size_t(p)].id;
          grown.push_back(pid);
          ++m.rows[size_t(p)].span;
          open(p);
          level = LevelOf(size_t(p));
          for (Integer q = m.RowOfId(pid), lastLevel = level; lastLevel > 1;) {
            const Integer up = ParentOfReal(q);
            if (up < 0 || up == q || LevelOf(size_t(up)) >= lastLevel) break;
            grown.push_back(m.rows[size_t(up)].id);
            ++m.rows[size_t(up)].span;
            open(up);
            lastLevel = LevelOf(size_t(up));
            q = up;
          }
        }
        const std::vector<size_t> sh = m.Shown();
        const Integer n2 = Integer(sh.size()), r2 = m.DisplayOf(m.RowOfId(id));
        const Integer place = intoHeader ? r2 + 1 : r2 + at;
        // The nodes that hold the place take the row too.
        if (place < n2) {
          for (Integer h = ParentOf(place); h >= 0 && h != Integer(sh[size_t(place)]);) {
            if (std::count(grown.begin(), grown.end(), m.rows[size_t(h)].id)) break;
            ++m.rows[size_t(h)].span;
            const Integer up = ParentOfReal(h);
            if (up == h) break;
            h = up;
          }
        }
        if (intoHeader) {
          const Integer kk = m.RowOfId(id);
          MRecord head;
          head.id = nextId++;
          head.cells.resize(size_t(m.Cols()));
          MRecord& rec = m.rows[size_t(kk)];
          head.node = true;
          head.span = rec.span;
          rec.node = false;
          rec.span = 0;
          levels[head.id] = levels[id];
          m.SplitAcrossRow(kk);
          m.rows.insert(m.rows.begin() + kk, head);
          g->InsertChildRow(k, 0);
          break;
        }
        const Integer real = place < n2 ? Integer(sh[size_t(place)]) : Integer(m.rows.size());
        m.SplitAcrossRow(real);
        g->InsertChildRow(k, at);
        m.rows.insert(m.rows.begin() + real, Stamp(real, op.d));
        break;
      }
      case 2:
      case 3: {
        if (n <= 2) break;
        d << " child out " << k;
        last = d.str();
        if (const Integer p = ParentOf(r); p >= 0) {
          const Integer L = LevelOf(size_t(p));
          if (m.rows[size_t(p)].span > 1) --m.rows[size_t(p)].span;
          for (Integer q = p;;) {
            open(q);
            if (LevelOf(size_t(q)) <= 1) break;
            const Integer up = ParentOfReal(q);
            if (up < 0 || up == q || LevelOf(size_t(up)) >= L) break;
            if (m.rows[size_t(up)].span > 1) --m.rows[size_t(up)].span;
            q = up;
          }
        }
        const Integer kk = m.RowOfId(id);
        m.SplitLeftBy({kk});
        m.rows.erase(m.rows.begin() + kk);
        g->RemoveChildRow(k);
        break;
      }
      default:
        if (op.d % 2 == 0) {
          d << " normal " << k;
          last = d.str();
          m.SplitAcrossRow(k);
          g->InsertNormalRow(k);
          m.rows.insert(m.rows.begin() + k, Stamp(k, op.d));
          m.NodesTook(k, 1);
        } else {
          // (By its shown row, as RemoveRows takes it.)
          if (n <= 2) break;
          d << " normal out " << r;
          last = d.str();
          m.SplitLeftBy({k});
          m.NodesLose({k});
          m.rows.erase(m.rows.begin() + k);
          g->RemoveNormalRow(r);
        }
        break;
    }
  }

  // ---- one step

  void Do(const TOp& op) {
    std::ostringstream d;
    d << kOpNames[op.kind];
    const bool narrowHeld = narrowValid;
    if (op.kind != opNarrow) narrowValid = false;
    if (editor) LeaveEditOpen(op, d);
    // (Nothing typed before the step: no edit left open, none typed aside.)
    const bool untyped = d.str() == kOpNames[op.kind] && !editLeft;
    if (editLeft)
      TypedAside(true);
    else
      NoteCurrent(op);
    const std::vector<size_t> shown = m.Shown();
    const Integer n = Integer(shown.size());  // shown rows with the header
    TSortSettings* s = g->GetSortSettings();
    // While a node is in the grid, rows are inserted, removed and moved
    // beside and within its block: a node keeps its span in real rows and
    // moves with its row, and goes with it; columns are inserted, removed,
    // hidden and moved beside the node column, while those that would move
    // or take it wait. Rows hidden and shown by the program mix with filters, the
    // search box, nodes and grouping, and node operations run under filters
    // and the search box: each kind of hiding shows only its own rows
    // (switching a filter off shows its rows but those inside a contracted
    // node's block, which become the node's; expanding a node shows the
    // rows contraction hid below it up to the next shown row, never the
    // program's, a filter's or the box's; showing a row of a contracted
    // block leaves the node contracted).
    // While a merged block is in, the grid keeps it as offsets in each of its
    // cells, counted in real rows and columns, not as a range: a sort splits
    // the blocks it would cut (with SingleColumn, those over the column whose
    // cells it moves), a sort by a hidden column reads each record's own
    // text there, and a moved or swapped column keeps a block whole only
    // when its columns land side by side in order (followed here). Sorts,
    // rows hidden by the program, rows inserted, removed and moved beside
    // and within blocks, hidden, moved and swapped columns and grouping are
    // followed, and so are filters (which test the text a block shows over
    // a covered cell), the search box (each record's own text), nodes (a
    // contracted node's row shows its blocks one row high, but those merged
    // from it while it was contracted), pasting (each field into its own
    // cell) and replacing (the text a block shows).
    // While sub-grouped, nodes are opened and closed and calculated into
    // only by the grouping's own operations.
    if (m.subCol >= 0 && (op.kind == opNode || op.kind == opGroupCalc)) {
      last = d.str() + " (waits: sub-grouped)";
      return;
    }
    switch (op.kind) {
      case opMerge: {
        // Blocks are merged over the cells shown (the rows and columns
        // hidden between them join the block as stored), outside grouping,
        // over no other block's cells, also from a contracted node's row.
        // Some are merged beside a block over rows it holds, so that blocks
        // share records.
        if (m.groupCol >= 0 || n <= 1) break;
        const Integer vis = m.VisibleCount();
        auto displayCol = [&](Integer real) {
          Integer dc = 0;
          for (Integer i = 0; i < real; ++i) dc += m.visible[size_t(i)] ? 1 : 0;
          return dc;
        };
        std::vector<std::pair<Integer, Integer>> merged;  // real cells shown
        for (size_t k : shown)
          for (Integer c = 0; c < m.Cols(); ++c)
            if (m.visible[size_t(c)] && m.rows[k].cells[size_t(c)].Merged()) merged.emplace_back(c, Integer(k));
        if (op.a % 3 == 0 && !merged.empty()) {
          const auto [c, k] = merged[op.b % merged.size()];
          d << " split " << c << "," << m.DisplayOf(k);
          last = d.str();
          m.SplitAt(c, k);
          g->SplitCells(c, m.DisplayOf(k));
          break;
        }
        Integer dc = Integer(op.c % uint32_t(vis)), dr = 1 + Integer(op.d % uint32_t(n - 1));
        Integer w = 1 + Integer(op.b % 3), h = 1 + Integer(op.b / 3 % 3);
        if (op.a % 3 == 1 && !merged.empty()) {
          // Beside the block of a shown cell, from a row before, at or after
          // its first shown row, as high as it shows.
          const auto [c, k] = merged[op.c % merged.size()];
          const auto [bc, bk] = m.BaseOf(c, k);
          const auto [ec, ek] = m.BlockEnd(c, k);
          Integer first = -1, lastCol = -1, top = -1, bottom = -1;
          for (Integer i = bc; i <= ec; ++i)
            if (m.visible[size_t(i)]) {
              if (first < 0) first = displayCol(i);
              lastCol = displayCol(i);
            }
          for (Integer j = bk; j <= ek; ++j)
            if (!m.rows[size_t(j)].hidden) {
              if (top < 0) top = m.DisplayOf(j);
              bottom = m.DisplayOf(j);
            }
          dc = lastCol + 1 < vis ? lastCol + 1 : first - 1;
          dr = std::clamp(top + Integer(op.d % 3) - 1, Integer(1), n - 1);
          h = bottom - top + 1;
          if (dc < 0) break;
        }
        if (op.a % 3 == 2 && op.a / 3 % 3 != 0) AimAtLastWritten(op, dc, dr, w, h);
        w = std::min(w, vis - dc);
        h = std::min(h, n - dr);
        const Integer c0 = m.RealCol(dc), c1 = m.RealCol(dc + w - 1);
        const Integer k0 = Integer(shown[size_t(dr)]), k1 = Integer(shown[size_t(dr + h - 1)]);
        bool free = true;
        for (Integer i = c0; i <= c1; ++i)
          for (Integer j = k0; j <= k1; ++j) free = free && !m.rows[size_t(j)].cells[size_t(i)].Merged();
        if (!free) break;
        d << " " << c0 << "," << dr << " " << w << "x" << h;
        last = d.str();
        m.MergeBlock(c0, k0, c1 - c0 + 1, k1 - k0 + 1);
        g->MergeCells(c0, dr, w, h);
        break;
      }
      case opSort: {
        // A grouped grid sorts within its groups.
        if (!GroupSortKnown()) {
          last = d.str() + " (waits: groups the model cannot tell)";
          break;
        }
        const Integer col = Integer(op.a % uint32_t(m.Cols()));
        const bool desc = op.b % 2;
        m.descending = desc;
        m.singleColumn = op.c % 5 == 0;
        m.full = op.c / 5 % 2 == 0;
        if (op.d % 3 == 0) Rekind(op.d / 3);
        s->SingleColumn = m.singleColumn;
        s->Full = m.full;
        d << " col" << col << (desc ? " desc" : " asc") << (m.singleColumn ? " single" : "")
          << (m.full ? " full" : "");
        for (Integer c = 0; c < m.Cols(); ++c) d << " " << KindName(m.kinds[size_t(c)]);
        last = d.str();
        const bool ranked = m.Sort(col, desc);
        const std::vector<Integer> before = SortCrossReference();
        g->Sort(col, desc ? sdDescending : sdAscending);
        if (!ranked) TakeGridOrder(m.singleColumn, col, before);
        break;
      }
      case opSortIndexed: {
        if (!GroupSortKnown()) {
          last = d.str() + " (waits: groups the model cannot tell)";
          break;
        }
        std::vector<std::pair<Integer, bool>> idx;
        const uint32_t count = 1 + op.a % 3;
        uint32_t v = op.b;
        std::set<Integer> used;
        for (uint32_t i = 0; i < count; ++i, v /= uint32_t(m.Cols())) {
          const Integer col = Integer(v % uint32_t(m.Cols()));
          if (!used.insert(col).second) continue;
          idx.emplace_back(col, (op.c >> i) % 2 == 0);
        }
        m.singleColumn = false;
        m.full = op.d % 4 != 0;
        s->SingleColumn = false;
        s->Full = m.full;
        g->GetSortIndexes()->Clear();
        for (auto& [col, asc] : idx) {
          g->GetSortIndexes()->AddIndex(col, asc);
          d << " col" << col << (asc ? " asc" : " desc");
        }
        d << (m.full ? " full" : "");
        for (Integer c = 0; c < m.Cols(); ++c) d << " " << KindName(m.kinds[size_t(c)]);
        last = d.str();
        const bool ranked = m.SortIndexed(idx);
        const std::vector<Integer> before = SortCrossReference();
        g->QSortIndexed();
        if (!ranked) TakeGridOrder(false, 0, before);
        break;
      }
      case opUnSort:
        last = d.str();
        m.UnSort();
        g->QUnSort();
        break;
      case opFilterAdd: {
        const Integer col = Integer(op.a % uint32_t(m.Cols()));
        UnicodeString cond;
        switch (m.colType[size_t(col)]) {
          case ctId: cond = op.b % 2 ? L"r1*" : L"*0*"; break;
          case ctNumber: cond = (op.b % 2 ? L">" : L"<") + std::to_wstring(Integer(op.b / 2 % 13) - 2); break;
          case ctWord: cond = op.b % 3 == 0 ? L"a*" : op.b % 3 == 1 ? L"*b*" : L"B*"; break;
          case ctDate: cond = op.b % 2 ? L"1/*" : L"*2021"; break;
          case ctCheck: cond = op.b % 2 ? L"Y" : L"N"; break;
        }
        const TFilterOperation ops[] = {foNONE, foAND, foOR};
        const TFilterOperation fop = m.filters.empty() ? foNONE : ops[op.c % 3];
        const bool cs = op.d % 2;
        d << " col" << col << " '" << Narrow(cond) << "' op" << Integer(fop) << (cs ? " case" : "");
        last = d.str();
        m.filters.push_back({col, cond, fop, cs, fcVirtual});
        TFilterData* f = g->GetFilter()->Add();
        f->Column = SmallInt(col);
        f->Condition = cond;
        f->Operation = fop;
        f->CaseSensitive = cs;
        break;
      }
      case opFilterApply:
        if (op.a % 2) {
          last = d.str() + " active";
          m.SetFilterActive(true);
          g->SetFilterActive(true);
        } else {
          last = d.str() + " level";
          m.ApplyFilter();
          g->ApplyFilter();
        }
        break;
      case opFilterOff:
        last = d.str();
        m.SetFilterActive(false);
        g->SetFilterActive(false);
        break;
      case opFilterRemoveLast:
        last = d.str();
        m.RemoveLastFilter();
        g->RemoveLastFilter();
        break;
      case opFilterRemoveAll:
        last = d.str();
        m.RemoveAllFilters();
        g->RemoveAllFilters();
        break;
      case opNarrow: {
        // A search box on one column or on whole rows, used for a few
        // steps: typing on, taking characters off, typing into and out of
        // empty results, pasting, jumping, emptying it.
        static const wchar_t chars[] = L"ab1r2/|A";
        std::mt19937 rng(op.b);
        auto pick = [&rng] { return chars[rng() % 8]; };
        const Integer col = op.c % 3 == 0 ? Integer(op.d % uint32_t(m.Cols())) : -1;
        d << " col" << col;
        for (uint32_t step = 0, steps = 1 + op.a / 8 % 4; step < steps; ++step) {
          UnicodeString text = m.lastNarrow;
          switch (rng() % 10) {
            case 0: case 1: case 2: case 3: text += pick(); break;
            case 4: case 5: case 6:
              if (!text.empty()) text.pop_back();
              break;
            case 7: text += UnicodeString{pick(), pick()}; break;
            case 8: text = UnicodeString(1, pick()) + (rng() % 2 ? UnicodeString(1, pick()) : L""); break;
            default: text.clear(); break;
          }
          d << " '" << Narrow(text) << "'";
          last = d.str();
          g->NarrowDown(text, col);
          if (narrowValid) {
            m.NarrowDown(text, col, true);
          } else {
            // After a change the grid may go on from its levels or narrow
            // afresh (its choice): the model follows the one whose level
            // count and filter state the grid shows (going on leaves the
            // program's switch on, afresh takes it off). Either must show
            // the rows below.
            TModel own = m;
            own.NarrowDown(text, col, true);
            m.NarrowDown(text, col, false);
            auto shows = [&](const TModel& x) {
              return g->GetFilterLevel() == x.level && g->GetFilterActive() == x.active;
            };
            if (shows(own) && !shows(m)) m = std::move(own);
          }
          narrowValid = true;
          // A record hidden on the way ends its edit then (its value
          // written, a change the next step may narrow afresh for), and
          // leaves the current cell where the call puts it.
          const bool ended = EditEndsIfHidden();
          if (ended) narrowValid = false;
          if (currentId >= 0) CurrentHidden();
          // Whatever happened before, the rows shown are the rows of the
          // box's text among the rows the program and contracted nodes keep
          // hidden; group headers and summaries are never filtered. The
          // record whose edit this step ended was tested by the value its
          // cell held before the edit (the program's, when it wrote the
          // cell meanwhile), not by the value the edit wrote as it left.
          if (narrowFault.empty()) {
            ++narrowsChecked;
            const MFilter item = TModel::NarrowItem(text, col);
            std::vector<Integer> want, shownIds;
            for (size_t k = 1; k < m.rows.size(); ++k) {
              const MRecord& r = m.rows[k];
              // A row the program showed in a contracted block is shown.
              if (r.hidden && (r.kept || m.InContractedBlock(k))) continue;
              MRecord before;
              if (ended && r.id == editId && m.editCol >= 0 && m.editCol < Integer(r.cells.size())) {
                before = r;
                before.cells[size_t(m.editCol)].text = editBefore;
              }
              const MRecord& tested = before.cells.empty() ? r : before;
              if (text.empty() || r.node || r.Summary() || m.MatchItem(item, tested)) want.push_back(r.id);
            }
            for (size_t k : m.Shown())
              if (k > 0) shownIds.push_back(m.rows[k].id);
            if (want != shownIds) narrowFault = "the rows shown are not those of the box's text";
          }
          if (!narrowFault.empty()) break;
        }
        break;
      }
      case opHide: {
        const Integer total = Integer(m.rows.size());
        if (total < 2) break;
        Integer a = 1 + Integer(op.a % uint32_t(total - 1)), b = a + Integer(op.b % 3);
        // Often the first row of a block, with the row above it or not.
        if (const auto cells = m.MergedCells(true); op.c % 3 == 0 && !cells.empty()) {
          const auto [c, k] = cells[op.d % cells.size()];
          b = m.BaseOf(c, k).second;
          a = std::max(b - Integer(op.b % 2), Integer(1));
        }
        d << " " << a << "-" << b;
        last = d.str();
        // One row stays stored: the header, since only normal rows are hidden.
        // A row a filter hid already is the program's now.
        for (Integer k = a; k <= std::min(b, total - 1); ++k) {
          MRecord& r = m.rows[size_t(k)];
          if (!r.hidden) {
            r.hidden = true;
            r.level = 0;
          }
          r.kept = r.program = true;
        }
        g->HideRows(a, b);
        break;
      }
      case opUnhide: {
        std::vector<Integer> hidden;
        for (size_t k = 0; k < m.rows.size(); ++k)
          if (m.rows[k].hidden) hidden.push_back(Integer(k));
        if (hidden.empty()) break;
        const Integer a = hidden[op.a % hidden.size()], b = a + Integer(op.b % 4);
        d << " " << a << "-" << b;
        last = d.str();
        for (Integer k = a; k <= b && k < Integer(m.rows.size()); ++k) m.rows[size_t(k)].hidden = false;
        g->UnHideRows(a, b);
        break;
      }
      case opUnhideAll:
        last = d.str();
        for (MRecord& r : m.rows) r.hidden = false;
        g->UnHideRowsAll();
        break;
      case opInsert: {
        const Integer at = 1 + Integer(op.a % uint32_t(n));  // the end included
        d << " " << at;
        last = d.str();
        const size_t real = at < n ? shown[size_t(at)] : m.rows.size();
        m.SplitAcrossRow(Integer(real));
        g->InsertRows(at, 1);
        m.rows.insert(m.rows.begin() + std::ptrdiff_t(real), Stamp(g->RemapRowInv(at), op.b));
        m.NodesTook(Integer(real), 1);
        break;
      }
      case opRemove: {
        if (n <= 2) break;
        std::vector<Integer> hidden;
        for (size_t k = 1; k < m.rows.size(); ++k)
          if (m.rows[k].hidden) hidden.push_back(Integer(k));
        if (op.b % 3 == 0 && !hidden.empty()) {
          // A hidden record removed as the guide shows: shown, then removed,
          // inside an update lock.
          const Integer k = hidden[op.a % hidden.size()];
          d << " hidden " << k;
          last = d.str();
          m.SplitLeftBy({k});
          m.NodesLose({k});
          m.rows.erase(m.rows.begin() + k);
          g->BeginUpdate();
          g->UnHideRow(k);
          g->RemoveRows(g->DisplRowIndex(k), 1);
          g->EndUpdate();
          break;
        }
        Integer at = 1 + Integer(op.a % uint32_t(n - 1));
        // Often the shown row right above hidden rows that hold a block's cell.
        if (op.c % 2 == 0) {
          std::vector<Integer> above;
          for (Integer r = 1; r < n; ++r)
            for (size_t k = shown[size_t(r)] + 1; k < m.rows.size() && m.rows[k].hidden; ++k)
              if (std::any_of(m.rows[k].cells.begin(), m.rows[k].cells.end(), [](const MCell& x) { return x.Merged(); })) {
                above.push_back(r);
                break;
              }
          if (!above.empty()) at = above[op.d % above.size()];
        }
        d << " " << at;
        last = d.str();
        m.SplitLeftBy({Integer(shown[size_t(at)])});
        m.NodesLose({Integer(shown[size_t(at)])});
        m.rows.erase(m.rows.begin() + std::ptrdiff_t(shown[size_t(at)]));
        if (editor && op.d % 2 != 0) {
          // The program removes by a list of rows.
          TIntList list;
          list.Add(at);
          g->RemoveRowList(&list);
        } else {
          g->RemoveRows(at, 1);
        }
        break;
      }
      case opMove: {
        if (n <= 2) break;
        const Integer from = 1 + Integer(op.a % uint32_t(n - 1)), to = 1 + Integer(op.b % uint32_t(n - 1));
        d << " " << from << ">" << to;
        last = d.str();
        if (from == to) break;
        // The row leaves its blocks (but one it holds whole) and splits the
        // block it lands in.
        m.SplitLeftBy({Integer(shown[size_t(from)])});
        m.NodesLose({Integer(shown[size_t(from)])});
        const MRecord rec = m.rows[shown[size_t(from)]];
        m.rows.erase(m.rows.begin() + std::ptrdiff_t(shown[size_t(from)]));
        // Put in again before the shown row that is now at display row to.
        const std::vector<size_t> rest = m.Shown();
        const size_t real = size_t(to) < rest.size() ? rest[size_t(to)] : m.rows.size();
        m.SplitAcrossRow(Integer(real));
        m.rows.insert(m.rows.begin() + std::ptrdiff_t(real), rec);
        m.NodesTook(Integer(real), 1);
        g->MoveRow(from, to);
        break;
      }
      case opEdit:
      case opEditSequence: {
        if (n <= 1) break;
        const bool seq = op.kind == opEditSequence;
        const uint32_t edits = seq ? 1 + op.d % 3 : 1;
        if (seq) {
          m.Marker(true);
          undo->StartSequence();
        }
        uint32_t v = op.a;
        for (uint32_t i = 0; i < edits; ++i, v = v * 2654435761u + 1) {
          const std::vector<size_t> sh = m.Shown();
          Integer row = 1 + Integer(v % uint32_t(sh.size() - 1));
          Integer dcol = Integer((op.b + i) % uint32_t(m.VisibleCount()));
          // Typed, often into a row of a block, beside it or into it.
          if (const auto cells = m.MergedCells(); editor && op.d / 3 % 2 == 0 && !cells.empty()) {
            const auto [c, k] = cells[v % cells.size()];
            Integer dc = 0;
            for (Integer x = 0; x < c; ++x) dc += m.visible[size_t(x)] ? 1 : 0;
            row = m.DisplayOf(k);
            dcol = std::min(dc + Integer(op.d / 6 % 3), m.VisibleCount() - 1);
          }
          const Integer col = m.RealCol(dcol);
          const UnicodeString value = ValueFor(m.colType[size_t(col)], op.c + i * 7);
          d << " " << col << "," << row << "='" << Narrow(value) << "'";
          Written(col, Integer(sh[size_t(row)]), value);
          last = d.str();
          if (editor) {
            // Typed into the editor and taken with Enter; an empty text is a
            // character typed and taken back.
            g->FocusCell(dcol, row);
            g->SetFocus();
            EditingTest::Type(value.empty() ? std::wstring(L"x") : std::wstring(value));
            if (value.empty()) EditingTest::Key(VK_BACK);
            EditingTest::Key(VK_RETURN);
          } else {
            g->PasteInCell(dcol, row, value);
          }
        }
        if (seq) {
          m.Marker(false);
          undo->StopSequence();
        }
        last = d.str();
        break;
      }
      case opUndo:
      case opRedo: {
        // With a second grid, often its history; without, often over a
        // block merged first over the cell typed, cut or pasted into last.
        TPair& at = peer && op.a % 3 == 0 ? *peer : *this;
        std::string merged;
        if (!peer && op.a % 3 == 0 && lastWritten.second >= 0) {
          Do(TOp{opMerge, 5u, op.b, op.c, op.d});
          if (last.rfind("merge ", 0) == 0) merged = last + ", then ";
        }
        d << (&at == this ? "" : " (second grid)");
        last = merged + d.str();
        if (op.kind == opUndo) {
          at.m.Undo();
          at.undo->Undo();
        } else {
          at.m.Redo();
          at.undo->Redo();
        }
        break;
      }
      case opDrag:
        DoDrag(op, d);
        break;
      case opLoad:
        Load(op, d);
        break;
      case opColumn: {
        // The grouped column comes back at its number: while grouped,
        // columns are moved, swapped, hidden and shown, but neither inserted
        // nor removed. The rows keep their node levels through any of it.
        const std::vector<Integer> levels = NodeLevels();
        auto levelsKept = ScopeExit([&] {
          if (NodeLevels() != levels && copyFault.empty()) copyFault = "node levels changed by " + last;
        });
        const bool grouped = m.groupCol >= 0;
        if (grouped && op.a % 7 >= 5) {
          last = d.str() + " (waits: grouped)";
          break;
        }
        Integer c = Integer(op.b % uint32_t(m.Cols()));
        // The node column is column 0: while a node is in, it stays shown.
        // Whatever column moves, is inserted or removed there, the outline
        // stays in it.
        const bool nodes = m.NodeRow() >= 0;
        auto waitsForNodes = [&](bool touches) {
          if (nodes && touches) last = d.str() + " (waits: the node column)";
          return nodes && touches;
        };
        switch (op.a % 7) {
          case 5: {  // insert columns
            if (m.Cols() >= 8) break;
            const Integer at = Integer(op.b % uint32_t(m.Cols() + 1)), count = 1 + Integer(op.c % 2);
            d << " insert " << at << "+" << count;
            last = d.str();
            m.SplitAcrossCol(at);
            m.InsertColumns(at, count);
            g->InsertCols(at, count);
            break;
          }
          case 6: {  // remove columns
            if (m.Cols() <= 2) break;
            const Integer count = std::min(1 + Integer(op.c % 2), m.Cols() - c);
            if (m.Cols() - count < 2) break;
            d << " remove " << c << "+" << count;
            last = d.str();
            m.SplitAcrossCol(c);
            m.SplitAcrossCol(c + count);
            m.RemoveColumns(c, count);
            g->RemoveCols(c, count);
            break;
          }
          case 0:
          case 1:
            // Often a column of a block.
            if (const auto cells = m.MergedCells(); op.d % 2 == 0 && !cells.empty()) c = cells[op.c % cells.size()].first;
            if (waitsForNodes(c == 0)) break;
            d << " hide " << c;
            last = d.str();
            if (m.visible[size_t(c)] && m.VisibleCount() > 1) m.visible[size_t(c)] = false;
            g->HideColumn(c);
            break;
          case 2:
            d << " unhide " << c;
            last = d.str();
            m.visible[size_t(c)] = true;
            g->UnHideColumn(c);
            break;
          case 3:
            last = d.str() + " unhideall";
            std::fill(m.visible.begin(), m.visible.end(), true);
            g->UnHideColumnsAll();
            break;
          default: {
            const Integer vis = m.VisibleCount(), from = Integer(op.b % uint32_t(vis)), to = Integer(op.c % uint32_t(vis));
            const bool swap = op.d % 3 == 0;
            d << (swap ? " swap " : " move ") << from << (swap ? "<>" : ">") << to;
            last = d.str();
            if (from == to) break;
            if (swap) {
              m.SwapColumns(m.RealCol(from), m.RealCol(to));
              g->SwapColumns(from, to);
            } else {
              m.MoveColumn(m.RealCol(from), m.RealCol(to));
              g->MoveColumn(from, to);
            }
            break;
          }
        }
        break;
      }
      case opPaste: {
        // A block copied from the grid, or texts of its own, pasted at a
        // display cell: one undo sequence, cells past the grid left out.
        if (n <= 1) break;
        const Integer vis = m.VisibleCount();
        const Integer h = 1 + Integer(op.b % 3), w = 1 + Integer(op.b / 3 % 3);
        const Integer top = 1 + Integer(op.c % uint32_t(n - 1));
        Integer left = Integer(op.c / 16 % uint32_t(vis));
        UnicodeString text;
        // While grouped, header rows would carry their texts into columns
        // of other kinds: only texts of the grid's own kinds are pasted.
        if (op.d % 2 == 0 && m.groupCol < 0) {
          // Into the same columns: a text of another kind would not sort
          // in the model's terms (the grid reads some numbers as dates).
          const Integer st = 1 + Integer(op.a % uint32_t(n - 1)), sl = left;
          const Integer sb = std::min(st + h - 1, n - 1), sr = std::min(sl + w - 1, vis - 1);
          d << " copy " << sl << "," << st << "-" << sr << "," << sb;
          // The text copied is the model's cells, tab between fields, a line
          // break after every row of a block of more than one row.
          UnicodeString want;
          for (Integer r = st; r <= sb; ++r) {
            for (Integer c = sl; c <= sr; ++c)
              want += (c > sl ? L"\t" : L"") + m.rows[shown[size_t(r)]].cells[size_t(m.RealCol(c))].text;
            if (st < sb) want += L"\r\n";
          }
          last = d.str();
          text = g->CopyFuncStr(TGridRect{sl, st, sr, sb}, false);
          if (text != want) copyFault = "copied '" + Narrow(text) + "' expected '" + Narrow(want) + "'";
        } else {
          for (Integer r = 0; r < h; ++r) {
            for (Integer c = 0; c < w; ++c) {
              const Integer real = left + c < vis ? m.RealCol(left + c) : -1;
              text += (c ? L"\t" : L"") + ValueFor(real >= 0 ? m.colType[size_t(real)] : ctWord, op.d / 2 + uint32_t(r * 3 + c));
            }
            if (r + 1 < h) text += L"\r\n";
          }
        }
        d << " paste " << left << "," << top << " '" << Narrow(text) << "'";
        last = d.str();
        m.Marker(true);
        m.PasteText(left, top, text);
        m.Marker(false);
        Integer cols = 0, rowsPasted = 0;
        g->PasteText(left, top, text.c_str(), cols, rowsPasted);
        break;
      }
      case opReplace: {
        // Letters for letters: numbers and dates keep their kind.
        static const wchar_t* const what[] = {L"a", L"b", L"A", L"ab"};
        static const wchar_t* const with[] = {L"b", L"B", L"a", L""};
        const UnicodeString from = what[op.a % 4], to = with[op.b % 4];
        TFindParams params;
        const bool matchCase = op.c % 2, hiddenCols = op.c / 2 % 2, hiddenRows = op.c / 4 % 2;
        if (matchCase) params.Include(fnMatchCase);
        if (hiddenCols) params.Include(fnIncludeHiddenColumns);
        if (hiddenRows) params.Include(fnIncludeHiddenRows);
        d << " '" << Narrow(from) << "'>'" << Narrow(to) << "'" << (matchCase ? " case" : "")
          << (hiddenCols ? " hiddencols" : "") << (hiddenRows ? " hiddenrows" : "");
        last = d.str();
        auto upper = [matchCase](const UnicodeString& t) { return matchCase ? t : AnsiUpperCase(t); };
        Integer count = 0;
        for (size_t k = 1; k < m.rows.size(); ++k) {
          MRecord& rec = m.rows[k];
          if (rec.hidden && !hiddenRows) continue;
          for (Integer c = 0; c < m.Cols(); ++c) {
            if (!m.visible[size_t(c)] && !hiddenCols) continue;
            // What a shown cell shows is replaced: over a covered cell, the
            // text of its block's first shown cell, once.
            const auto [ac, ak] = rec.hidden ? std::make_pair(c, Integer(k)) : m.ShownBase(c, Integer(k));
            MCell& cell = m.rows[size_t(ak)].cells[size_t(ac)];
            const UnicodeString t = cell.text, hay = upper(t), needle = upper(from);
            UnicodeString r;
            size_t at = 0;
            for (size_t p; (p = hay.find(needle, at)) != UnicodeString::npos; at = p + needle.size()) {
              r.append(t, at, p - at);
              r += to;
            }
            r.append(t, at, UnicodeString::npos);
            if (r != t) {
              cell.text = r;
              ++count;
            }
          }
        }
        const Integer replaced = g->Replace(from, to, params);
        if (replaced != count) copyFault = "replaced " + std::to_string(replaced) + " expected " + std::to_string(count);
        break;
      }
      case opGroupCalc: {
        // Into the header row of every expanded group shown (but the cell
        // with the group's value), or with summary rows into the group's
        // summary: the row right after its block when that is a shown
        // summary row, else nowhere. The numbers
        // of the group's shown rows (headers and summaries that a sort
        // carried into the block hold no data and are passed over); the
        // count takes every row shown in the block, the average divides by
        // it.
        if (m.groupCol < 0) {
          last = d.str() + " (waits: not grouped)";
          break;
        }
        const Integer col = Integer(op.a % uint32_t(m.Cols()));
        const int method = int(op.b % 5);
        static const char* const names[] = {"sum", "avg", "min", "max", "count"};
        d << " " << names[method] << " col" << col;
        last = d.str();
        for (Integer k = 1; k < n;) {
          const MRecord& h = m.rows[shown[size_t(k)]];
          if (!h.node || h.contracted) {
            ++k;
            continue;
          }
          // A block that a sort left reaching past the last row ends there.
          const Integer end =
              std::min(std::max(m.DisplayOf(Integer(shown[size_t(k)]) + std::max(h.span, Integer(0))), k + 1), n);
          std::vector<double> vals;
          for (Integer r = k + 1; r < end; ++r) {
            const MRecord& x = m.rows[shown[size_t(r)]];
            double v;
            // Cells a block covers as shown count for nothing.
            const bool base = m.ShownBase(col, Integer(shown[size_t(r)])) == std::pair(col, Integer(shown[size_t(r)]));
            if (!x.node && !x.Summary() && base && Value(x.cells[size_t(col)].text, v)) vals.push_back(v);
          }
          Integer target = k;
          if (m.groupSummary) {
            const bool next = end < n && shown[size_t(end)] == shown[size_t(k)] + size_t(std::max(h.span, Integer(0)));
            target = next && m.rows[shown[size_t(end)]].Summary() ? end : -1;
          }
          // A header's own value stays: ungrouping gives it to the records.
          if (target == k && col == m.groupText) target = -1;
          if (target >= 0) m.rows[shown[size_t(target)]].cells[size_t(col)].text = CalcText(method, vals, end - k - 1);
          k = end;
        }
        switch (method) {
          case 0: g->GroupSum(col); break;
          case 1: g->GroupAvg(col); break;
          case 2: g->GroupMin(col); break;
          case 3: g->GroupMax(col); break;
          default: g->GroupCount(col); break;
        }
        break;
      }
      case opFooter: {
        // The footer's calculations take the grid's last row: a row is
        // added at the end for them, and once the results are read the
        // footer goes and the row with it, so the data stay as they were.
        // Not while a node is in, as rows are not inserted then.
        if (m.NodeRow() >= 0) {
          last = d.str() + " (waits: a node is in)";
          break;
        }
        const bool hiddenToo = op.a % 2;
        static const TColumnCalcType types[] = {acSUM, acAVG, acMIN, acMAX, acCOUNT};
        static const char* const names[] = {"sum", "avg", "min", "max", "count"};
        std::vector<Integer> hidden;
        for (size_t k = 1; k < m.rows.size(); ++k)
          if (m.rows[k].hidden) hidden.push_back(Integer(k));
        const Integer counted = n - 1 + (hiddenToo ? Integer(hidden.size()) : 0);
        std::vector<std::pair<Integer, int>> calcs;
        for (Integer c = 0; c < m.Cols(); ++c)
          if (m.colType[size_t(c)] == ctNumber) calcs.emplace_back(c, int((op.b >> (3 * c)) % 5));
        for (auto& [c, method] : calcs) d << " " << names[method] << " col" << c;
        d << (hiddenToo ? " hidden rows too" : "");
        last = d.str();
        g->InsertRows(n, 1);
        TFloatingFooter* ff = g->GetFloatingFooter();
        ff->SetFooterStyle(fsFixedLastRow);
        ff->CalculateHiddenRows = hiddenToo;
        ff->SetVisible(true);
        for (auto& [c, method] : calcs) {
          // The shown rows in their order, then the hidden ones.
          std::vector<double> vals;
          double v;
          // While grouped, a summary row (one a sort carried out of its
          // place outlives the node that owned it) holds no data.
          for (Integer r = 1; r < n; ++r) {
            const MRecord& rec = m.rows[shown[size_t(r)]];
            const MCell& x = rec.cells[size_t(c)];
            const bool base = m.ShownBase(c, Integer(shown[size_t(r)])) == std::pair(c, Integer(shown[size_t(r)]));
            if (base && !(m.groupCol >= 0 && rec.Summary()) && Value(x.text, v)) vals.push_back(v);
          }
          if (hiddenToo)
            for (Integer k : hidden)
              if (Value(m.rows[size_t(k)].cells[size_t(c)].text, v)) vals.push_back(v);
          const UnicodeString want = CalcText(method, vals, counted);
          ff->SetColumnCalc(c, types[method]);
          const UnicodeString got = g->GetCellEx(c, n);
          if (got != want && copyFault.empty())
            copyFault = std::string("footer ") + names[method] + " of column " + std::to_string(c) + " '" +
                        Narrow(got) + "' expected '" + Narrow(want) + "'";
        }
        ff->SetVisible(false);
        g->RemoveRows(n, 1);
        break;
      }
      case opGroup: {
        // While grouped: a column sub-grouped (once, with every row shown
        // and every node open), or ungrouped (the sub-groups first).
        // Sub-grouped with every node open and no row hidden but records
        // the program hid (a hidden record is passed over).
        const bool allOpen = m.level == 0 && !m.narrowing && std::none_of(m.rows.begin(), m.rows.end(), [](const MRecord& r) {
          return r.contracted || (r.hidden && (!r.program || r.node || r.Summary()));
        });
        if (m.groupCol >= 0 && m.subCol < 0 && op.d % 5 != 4 && allOpen && n > 2) {
          const Integer col = 1 + Integer(op.a % uint32_t(m.Cols() - 1));
          d << " subgroup col" << col;
          if (op.b % 2 == 0) HideARecordFirst(col, op.c, d);
          last = d.str();
          EditEndsIfHidden();
          // The current cell goes to the first row; the edited column's
          // values go into the headers, so the edit ends first.
          currentPlaced = true;
          if (editOpen && col == m.editCol) EndEdit(true);
          m.SubGroup(col, nextId);
          // The headers' texts, of the column's kind, stand among the
          // records' in the column after it.
          if (m.subText != col) m.kinds[size_t(m.subText)] = ssAlphabetic;
          g->SubGroup(col);
          TakeSpansFromGrid(d);
          break;
        }
        if (m.groupCol >= 0) {
          last = d.str() + " ungroup";
          m.UnGroup();
          g->UnGroup();
          TakeSpansFromGrid(d);
          break;
        }
        // Rows hidden by the program or a filter are grouped with the
        // others and stay hidden at their levels; ungrouping judges the rows
        // of contracted groups by the filter in force.
        if (m.NodeRow() >= 0 || n <= 1 || m.Cols() <= 2) break;
        // Column 0 is never grouped: ungrouping leaves a grouping by it.
        const Integer col = 1 + Integer(op.a % uint32_t(m.Cols() - 1));
        const bool summary = op.c % 2;
        // Sorted first, by the last sort's direction: only when the model
        // can tell the order.
        const bool autoSort = op.d / 3 % 2 && m.GroupSortRanks(col);
        d << " col" << col << (summary ? " summary" : "") << (autoSort ? " sorted" : "");
        last = d.str();
        // The grid's sort reads the kinds of the columns as they are before.
        const std::vector<TSortStyle> before = m.kinds;
        // The current cell goes to the first row; the edited column goes,
        // so the edit ends first.
        currentPlaced = true;
        if (editOpen && col == m.editCol) EndEdit(true);
        m.Group(col, nextId, summary, autoSort);
        Rekind(op.b);
        g->GetGrouping()->Summary = summary;
        s->AutoSortForGrouping = autoSort;
        kindsFor = &before;
        g->Group(col);
        kindsFor = nullptr;
        break;
      }
      case opNode: {
        const Integer k = m.NodeRow();
        // A fifth of the steps are the outline's row calls instead, picked
        // by a part of the number the other steps leave alone (and that
        // none of the reproductions below holds, which keep their steps).
        if (op.a / 28 % 5 == 2) {
          NodeRows(op, d);
          break;
        }
        switch (op.a % 7) {
          case 0:
          case 1: {  // a node over the next rows
            if (k >= 0 || n <= 1) break;
            const Integer at = 1 + Integer(op.b % uint32_t(n - 1)), span = 1 + Integer(op.c % 5);
            const Integer real = Integer(shown[size_t(at)]);
            d << " add " << real << "/" << span;
            last = d.str();
            m.rows[size_t(real)].node = true;
            m.rows[size_t(real)].span = span;
            // The node is the cell's graphic: it takes the place of a
            // summary's mark that outlived its group, or of a check box.
            m.rows[size_t(real)].cells[0].summary = false;
            m.rows[size_t(real)].cells[0].box = false;
            g->AddNode(real, span);
            break;
          }
          case 2:
          case 3: {  // contract or expand the node
            if (k < 0 || m.rows[size_t(k)].hidden) break;
            const bool contract = !m.rows[size_t(k)].contracted;
            d << (contract ? " contract " : " expand ") << k;
            last = d.str();
            if (contract) {
              m.Contract(k);
              g->ContractNode(k);
            } else {
              m.Expand(k);
              g->ExpandNode(k);
            }
            break;
          }
          case 4:  // remove the node
            if (k < 0 || m.rows[size_t(k)].hidden) break;
            d << " remove " << k;
            last = d.str();
            if (m.rows[size_t(k)].contracted) m.Expand(k);
            m.rows[size_t(k)].node = false;
            m.rows[size_t(k)].span = 0;
            g->RemoveNode(k);
            break;
          case 5:
            last = d.str() + " contractall";
            m.ContractAll();
            g->ContractAll();
            break;
          default:
            last = d.str() + " expandall";
            m.ExpandAll();
            g->ExpandAll();
            break;
        }
        break;
      }
      case opCut:
        Cut(op, d);
        break;
      case opCellPaste:
        CellPaste(op, d);
        break;
      case opCheck: {
        // Typed into a box, a key toggles it rather than writing the text:
        // the editor's runs leave boxes out.
        if (editor) {
          last = d.str() + " (waits: typing)";
          break;
        }
        if (op.a % 3 == 0) {
          // A data check-box column over a word column, outside grouping
          // and nodes: each shown record gets a box, its own text its state
          // (any other text reads "N"); hidden records and rows with a
          // summary's mark get none.
          std::vector<Integer> words;
          for (Integer c = 0; c < m.Cols(); ++c)
            if (m.colType[size_t(c)] == ctWord) words.push_back(c);
          if (words.empty() || m.groupCol >= 0 || m.NodeRow() >= 0) break;
          const Integer c = words[op.b % words.size()];
          d << " column " << c;
          last = d.str();
          for (size_t k : shown) {
            if (k == 0 || m.rows[k].Summary()) continue;
            MCell& x = m.rows[k].cells[size_t(c)];
            if (x.text != L"Y" && x.text != L"N") x.text = L"N";
            x.box = true;
          }
          m.colType[size_t(c)] = ctCheck;
          m.kinds[size_t(c)] = ssAlphabetic;
          g->AddCheckBoxColumn(c, false, true);
          break;
        }
        // A box's state set by real row, a hidden record's too; not a box
        // a block covers as shown (it reads as the block's text).
        std::vector<std::pair<Integer, Integer>> boxes;
        for (Integer k = 1; k < Integer(m.rows.size()); ++k)
          for (Integer c = 0; c < m.Cols(); ++c)
            if (m.rows[size_t(k)].cells[size_t(c)].box &&
                (m.rows[size_t(k)].hidden || m.ShownBase(c, k) == std::pair(c, k)))
              boxes.emplace_back(c, k);
        if (boxes.empty()) break;
        const auto [c, k] = boxes[op.b % boxes.size()];
        const bool state = op.c % 2;
        d << " state " << c << "," << k << (state ? " on" : " off");
        last = d.str();
        m.rows[size_t(k)].cells[size_t(c)].text = state ? L"Y" : L"N";
        g->SetCheckBoxState(c, k, state);
        break;
      }
      default: break;
    }
    if (last.empty()) {
      last = d.str() + " (nothing)";
      // A step that made no call (and typed nothing before it) changed
      // nothing the narrowing's levels stand on: the grid goes on from
      // them, so the model must too. Taking it as a change lets the model
      // narrow afresh, which turns a row a level hid inside a contracted
      // block into the node's, and an expand would then show a row the
      // box's text still hides.
      narrowValid = narrowHeld && untyped;
    }
    // Only a hidden row is the program's.
    for (MRecord& r : m.rows) r.program = r.program && r.hidden;
  }

  // ---- whole rows dragged by the mouse

  // A left button the grid reads as held: the system's drag loop sees it up
  // and drops at once where the cursor is.
  struct LeftHeld {
    std::function<SHORT(int)> saved = GetAsyncKeyStateFunc;
    LeftHeld() {
      GetAsyncKeyStateFunc = [](int vk) -> SHORT { return vk == VK_LBUTTON ? SHORT(0x8000) : 0; };
    }
    ~LeftHeld() { GetAsyncKeyStateFunc = saved; }
  };
  // The centre of a cell that lies whole in the grid's window, in screen
  // coordinates (nothing when it does not): the cell's own, not its merged
  // block's.
  static std::optional<TPoint> OnScreen(TZorOdudazEviv* grid, Integer c, Integer r) {
    const TRect rc = grid->TCustomGrid::CellRect(c, r);
    if (rc.Right <= rc.Left || rc.Bottom <= rc.Top || rc.Right > grid->GetClientWidth() ||
        rc.Bottom > grid->GetClientHeight())
      return std::nullopt;
    return grid->ClientToScreen(TPoint((rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2));
  }
  // The display column a press in shown row d may start a drag in: shown
  // whole, no check box in it (a press would toggle one), not the first
  // while nodes are in (a press there is the node column's), and no cell a
  // block covers (a press there is its first cell's, which may lie outside
  // the rows selected).
  Integer PressColumn(Integer d) const {
    const Integer k = Integer(m.Shown()[size_t(d)]);
    for (Integer dc = 0; dc < m.VisibleCount(); ++dc) {
      const Integer c = m.RealCol(dc);
      if (m.colType[size_t(c)] == ctCheck || m.rows[size_t(k)].cells[size_t(c)].box || (dc == 0 && m.NodeRow() >= 0) ||
          m.ShownBase(c, k) != std::pair(c, k))
        continue;
      if (OnScreen(g, dc, d)) return dc;
    }
    return -1;
  }
  // The text a drag of the shown rows top..bottom carries: each shown
  // column's own text, TAB between fields, a line break after each row.
  UnicodeString DragText(Integer top, Integer bottom) const {
    UnicodeString text;
    const std::vector<size_t> sh = m.Shown();
    for (Integer r = top; r <= bottom; ++r) {
      for (Integer dc = 0; dc < m.VisibleCount(); ++dc)
        text += (dc ? L"\t" : L"") + m.rows[sh[size_t(r)]].cells[size_t(m.RealCol(dc))].text;
      text += L"\r\n";
    }
    return text;
  }
  // Whether the shown columns hold what the second grid's columns hold, so
  // that rows dropped from one into the other keep their kinds.
  bool ColumnsMatchPeer() const {
    if (!peer || peer->m.Cols() != m.VisibleCount()) return false;
    for (Integer dc = 0; dc < m.VisibleCount(); ++dc)
      if (m.colType[size_t(m.RealCol(dc))] != peer->m.colType[size_t(dc)]) return false;
    return true;
  }

  // Shown rows dragged with the mouse from one grid (this or the second)
  // and dropped on a shown row of one of them: into rows inserted there,
  // into rows appended below the last, or over the rows there; moved (the
  // rows go where they were, or stay where the drop wrote them over them)
  // or copied (OleCopyAlways). The drop is one undo step of the target,
  // rows in and cells written; a move's removal joins it within one grid,
  // and is a step of the source's own otherwise.
  void DoDrag(const TOp& op, std::ostringstream& d) {
    const uint32_t way = op.a % 5;  // 0-2 within this grid, 3 to the second, 4 from it
    TPair& src = way == 4 ? *peer : *this;
    TPair& dst = way == 3 ? *peer : *this;
    const bool within = &src == &dst;
    d << (within ? " within" : way == 3 ? " to the second grid" : " from the second grid");
    last = d.str();
    const Integer sn = src.ShownCount(), dn = dst.ShownCount();
    // One shown column would make a row of empty text an empty line.
    if (!within && !ColumnsMatchPeer()) {
      last = d.str() + " (waits: columns of other kinds)";
      return;
    }
    if (sn <= 1 || dn <= 1 || src.m.VisibleCount() < 2) return;
    const Integer top = 1 + Integer(op.b % uint32_t(sn - 1));
    const Integer bottom = std::min(top + Integer(op.b / 256 % 3), sn - 1);
    const bool insert = op.c % 3 != 0, append = insert && op.c / 3 % 3 == 0, copy = op.c / 9 % 4 == 0;
    const Integer dropAt = 1 + Integer(op.d % uint32_t(dn - 1));
    const Integer lines = bottom - top + 1;
    d << " rows " << top << "-" << bottom << (append ? " appended" : " at " + std::to_string(dropAt))
      << (insert ? " inserted" : " over") << (copy ? " copied" : " moved");
    last = d.str();
    // Every row on the screen at once, the space below the last too, and
    // the first columns (an undo may have scrolled to a cell it wrote).
    for (TZorOdudazEviv* grid : {src.g, dst.g}) {
      grid->SetTopRow(1);
      grid->SetLeftCol(0);
    }
    const Integer pc = src.PressColumn(top);
    const std::optional<TPoint> press = pc >= 0 ? OnScreen(src.g, pc, top) : std::nullopt;
    std::optional<TPoint> target = OnScreen(dst.g, 0, append ? dn - 1 : dropAt);
    if (append && target) target->Y += dst.g->GetRowHeights(dn - 1) / 2 + 6;
    if (!press || !target || !OnScreen(src.g, 0, sn - 1) || !OnScreen(dst.g, 0, dn - 1) ||
        (append && target->Y >= dst.g->ClientToScreen(TPoint(0, dst.g->GetClientHeight())).Y)) {
      last = d.str() + " (waits: rows off the screen)";
      return;
    }
    const UnicodeString text = src.DragText(top, bottom);

    // The target: rows in, the text pasted over the shown columns from the
    // first, one undo step.
    TModel& t = dst.m;
    const Integer at = append ? dn : dropAt;
    t.Marker(true);
    if (insert) {
      const size_t real = append ? t.rows.size() : t.Shown()[size_t(dropAt)];
      if (!append) t.SplitAcrossRow(Integer(real));
      for (Integer i = 0; i < lines; ++i) {
        MRecord rec;
        rec.id = dst.nextId++;
        rec.cells.resize(size_t(t.Cols()));
        t.rows.insert(t.rows.begin() + std::ptrdiff_t(real) + i, rec);
      }
      if (!append) t.NodesTook(Integer(real), lines);
      t.RegisterRowsIn(at, lines);
    }
    t.PasteText(0, at, text);
    t.Marker(false);
    // The source, after a move: its rows go where they stand now (rows the
    // drop inserted above them pushed them down), but those the drop wrote.
    if (!copy) {
      TModel& f = src.m;
      if (!(within && f.Reopen())) f.Marker(true);
      const Integer shownNow = Integer(f.Shown().size());
      const Integer dropBottom = std::min(at + lines - 1, shownNow - 1);
      const auto nowOf = [&](Integer r) { return within && insert && !append && r >= dropAt ? r + lines : r; };
      if (within) f.CarryHiddenFields(top, bottom, at, dropBottom, nowOf);
      for (Integer r = bottom; r >= top; --r) {
        const Integer now = nowOf(r);
        const bool kept = within && now >= at && now <= dropBottom;
        if (kept || now < 1 || now >= Integer(f.Shown().size())) continue;
        f.RemoveRecorded(now);
      }
      f.Marker(false);
    }

    // The same by the mouse: the rows selected, a press in them, the
    // pointer moved with the button held over the drop point.
    TDragDropSettings* sd = src.g->GetDragDropSettings();
    TDragDropSettings* td = dst.g->GetDragDropSettings();
    sd->OleCopyAlways = copy;
    td->OleInsertRows = insert;
    td->OleAppendRows = append;
    src.g->GetNavigation()->AllowFmtClipboard = false;
    src.g->SetOptions(src.g->GetOptions() + TGridOptions{goRowSelect});
    src.g->SetSelection(TGridRect{0, top, src.g->GetColCount() - 1, bottom});
    src.g->SetFocus();
    GridTest::Pump();
    const TPoint p = src.g->ScreenToClient(*press);
    const HWND h = src.g->GetHandle();
    PostMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(p.X, p.Y));
    PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.X, p.Y));
    GridTest::Pump();
    // Between the press and the move a move of the real cursor over a row
    // outside the selection reaches the grid, as one pending from before
    // may: without goEditing the press leaves the grid out of its selecting
    // state, so it widens nothing. (Under goEditing it would, and press and
    // move would go in together, as the guide's drag posts them.)
    const Integer away = bottom < sn - 1 ? sn - 1 : top > 1 ? 1 : -1;
    if (const std::optional<TPoint> over = away > 0 ? OnScreen(src.g, 0, away) : std::nullopt) {
      SetCursorPos(over->X, over->Y);
      GridTest::Pump();
    }
    // The move posted below comes before the system's move of the cursor to
    // the drop point, so the drag starts from the press; its loop drops
    // where the cursor is.
    SetCursorPos(target->X, target->Y);
    {
      LeftHeld held;
      PostMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.X + 10, p.Y));
      GridTest::Pump();
    }
    PostMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(p.X + 10, p.Y));
    GridTest::Pump();
    src.g->SetOptions(src.g->GetOptions() - TGridOptions{goRowSelect});
  }

  // ---- the comparison

  std::string Check() {
    std::ostringstream e;
    if (!copyFault.empty()) return copyFault;
    if (!narrowFault.empty()) return narrowFault + Dump();
    TZorOdudazEviv* grid = g;
    // No edit's record left the view without the edit ending first, and no
    // storage step moved rows or columns under an open edit outside a follow.
    if (TZevIrorTestAccess::EditsLostCount(*grid) != 0)
      e << "an edit's record left the view with the edit open; ";
    if (TZevIrorTestAccess::UnfollowedStorageMoves(*grid) != 0)
      e << "the storage moved under an open edit, not followed; ";
    const Integer total = Integer(m.rows.size());
    const std::vector<size_t> shown = m.Shown();
    if (shown.size() > 1 && grid->GetFixedRows() != 1) e << "fixed rows " << grid->GetFixedRows() << "; ";
    if (grid->GetAllRowCount() != total) e << "rows " << grid->GetAllRowCount() << " expected " << total << "; ";
    if (grid->GetRowCount() != Integer(shown.size()))
      e << "shown rows " << grid->GetRowCount() << " expected " << shown.size() << "; ";
    if (grid->GetColCount() != m.VisibleCount())
      e << "shown columns " << grid->GetColCount() << " expected " << m.VisibleCount() << "; ";
    if (grid->TotalColCount() != m.Cols()) e << "columns " << grid->TotalColCount() << " expected " << m.Cols() << "; ";
    for (Integer c = 0; c < m.Cols(); ++c)
      if (grid->IsHiddenColumn(c) == m.visible[size_t(c)]) e << "column " << c << " hidden " << m.visible[size_t(c)] << "; ";
    if (grid->GetFilterLevel() != m.level) e << "filter level " << grid->GetFilterLevel() << " expected " << m.level << "; ";
    if (grid->GetFilter()->GetCount() != Integer(m.filters.size()))
      e << "filter items " << grid->GetFilter()->GetCount() << " expected " << m.filters.size() << "; ";
    if (undo->GetLevel() != m.undoLevel || undo->GetItemCount() != Integer(m.undo.size()))
      e << "undo level " << undo->GetLevel() << "/" << undo->GetItemCount() << " expected " << m.undoLevel << "/"
        << m.undo.size() << "; ";
    if (undo->CanUndo() != m.CanUndo() || undo->CanRedo() != m.CanRedo())
      e << "can undo/redo " << undo->CanUndo() << "/" << undo->CanRedo() << " expected " << m.CanUndo() << "/"
        << m.CanRedo() << "; ";
    // Every block whole as kept: a base's places each hold theirs in it, a
    // covered cell's base reaches it.
    for (Integer k = 1; k < total; ++k)
      for (Integer c = 0; c < m.Cols(); ++c) {
        const MCell& x = m.rows[size_t(k)].cells[size_t(c)];
        if (!x.Merged()) continue;
        const MCell* b = x.base ? &x : m.CellAt(c - x.sx, k - x.sy);
        bool whole = b && b->base && (x.base || (b->sx >= x.sx && b->sy >= x.sy));
        for (Integer i = 0; whole && x.base && i <= x.sx; ++i)
          for (Integer j = 0; whole && j <= x.sy; ++j) {
            const MCell* y = m.CellAt(c + i, k + j);
            whole = (i == 0 && j == 0) || (y && !y->base && y->sx == i && y->sy == j);
          }
        if (!whole) e << "block at " << c << "," << k << " not whole; ";
      }
    if (!e.str().empty()) return e.str() + Dump();
    // Every real row: hidden flag, texts and colour objects.
    for (Integer k = 0; k < total; ++k) {
      const MRecord& rec = m.rows[size_t(k)];
      if (rec.program && !grid->IsHiddenRow(k)) e << "real row " << k << " (r" << rec.id << ") the program hid is shown; ";
      if (grid->IsHiddenRow(k) != rec.hidden) e << "real row " << k << " (r" << rec.id << ") hidden " << !rec.hidden << "; ";
      for (Integer c = 0; c < m.Cols(); ++c) {
        TCellProperties* cp = RowsFixture::PropsOf(grid, c, k);
        const UnicodeString t = grid->GetCellsEx(c, k), want = m.Seen(c, k);
        if (t != want)
          e << "cell " << c << "," << k << " '" << Narrow(t) << "' expected '" << Narrow(want) << "' (r" << rec.id
            << "); ";
        // A cell's own text, beneath a block too.
        const Integer dr = m.DisplayOf(k);
        const MCell& x = rec.cells[size_t(c)];
        if (!rec.hidden && grid->GetOwnCellEx(c, dr) != x.text)
          e << "own text of " << c << "," << k << " '" << Narrow(grid->GetOwnCellEx(c, dr)) << "' expected '"
            << Narrow(x.text) << "'; ";
        // The merge as kept in the cell; in a shown cell, whether it reads as
        // merged, and its base, as the view shows them.
        const bool gb = cp ? cp->FIsBaseCell : true;
        const Integer gx = cp ? cp->FCellSpanX : -1, gy = cp ? cp->FCellSpanY : -1;
        if (gb != x.base || gx != x.sx || gy != x.sy) {
          e << "merge of " << c << "," << k << " " << gb << "/" << gx << "/" << gy << " expected " << x.base << "/"
            << x.sx << "/" << x.sy << "; ";
        } else if (!rec.hidden && m.visible[size_t(c)]) {
          const auto [sx, sy] = m.ShownSpan(c, k);
          const auto [bc, bk] = m.ShownBase(c, k);
          const TPoint base = grid->BaseCell(c, dr), span = grid->CellSpan(c, dr);
          if (grid->IsMergedCell(c, dr) != (sx > 0 || sy > 0) || span != TPoint(sx, sy) ||
              base != TPoint(bc, m.DisplayOf(bk)))
            e << "cell " << c << "," << k << " merged " << grid->IsMergedCell(c, dr) << " span " << span.X << ","
              << span.Y << " base " << base.X << "," << base.Y << " expected span " << sx << "," << sy << " base "
              << bc << "," << m.DisplayOf(bk) << "; ";
        }
        // A box by real row: whether there is one, and its state, as the
        // cell reads (a block's text over a covered shown cell).
        bool state = false;
        TCheckBoxState three = cbGrayed;
        const bool box = grid->GetCheckBoxState(c, k, state);
        if (box != x.box || grid->GetCheckBoxState(c, k, three) != x.box)
          e << "box of " << c << "," << k << " " << box << " expected " << x.box << "; ";
        else if (box && (state != (want == L"Y") || three != (state ? cbChecked : cbUnchecked)))
          e << "box of " << c << "," << k << " state " << state << "/" << Integer(three) << " for '" << Narrow(want)
            << "'; ";
        const TColor colour = rec.cells[size_t(c)].colour;
        if (colour != 0 && (!cp || cp->GetBrushColor() != colour))
          e << "colour " << c << "," << k << " " << (cp ? Integer(cp->GetBrushColor()) : -1) << " expected " << colour
            << "; ";
      }
      if (e.tellp() > 2000) break;
    }
    if (!e.str().empty()) return e.str() + Dump();
    // The display rows are the shown records in order.
    for (size_t d = 0; d < shown.size(); ++d) {
      if (grid->RemapRowInv(Integer(d)) != Integer(shown[d]))
        e << "display row " << d << " maps to " << grid->RemapRowInv(Integer(d)) << " expected " << shown[d] << "; ";
      if (grid->GetGridCell(0, Integer(d)) != m.rows[shown[d]].cells[0].text)
        e << "display row " << d << " shows " << Narrow(grid->GetGridCell(0, Integer(d))) << "; ";
    }
    // Column calculations against the model's numbers: the shown rows, and
    // all rows (hidden ones counted); group header and summary rows count
    // for nothing while grouped, unless hidden.
    for (Integer c = 0; c < m.Cols() && e.str().empty(); ++c) {
      if (m.colType[size_t(c)] != ctNumber) continue;
      // A text reads as a number as the grid reads it (a date by its
      // leading number); what it does not read is passed over.
      auto value = [grid](const UnicodeString& t, double& v) {
        try {
          v = grid->TextFloat(t);
          return true;
        } catch (...) {
          return false;
        }
      };
      double sum = 0, all = 0, lo = 0, hi = 0;
      bool seeded = false;
      for (size_t k = 1; k < m.rows.size(); ++k) {
        const MRecord& r = m.rows[k];
        double v;
        // Cells a block covers as shown count for nothing; a hidden row
        // counts with its own text.
        if ((!r.hidden && (r.node || r.Summary()) && m.groupCol >= 0) ||
            (!r.hidden && m.ShownBase(c, Integer(k)) != std::pair(c, Integer(k))) ||
            !value(r.cells[size_t(c)].text, v))
          continue;
        all += v;
        if (r.hidden) continue;
        sum += v;
        lo = seeded ? std::min(lo, v) : v;
        hi = seeded ? std::max(hi, v) : v;
        seeded = true;
      }
      if (grid->ColumnSum(c) != sum) e << "sum of column " << c << " " << grid->ColumnSum(c) << " expected " << sum << "; ";
      if (grid->ColumnMin(c) != lo) e << "min of column " << c << " " << grid->ColumnMin(c) << " expected " << lo << "; ";
      if (grid->ColumnMax(c) != hi) e << "max of column " << c << " " << grid->ColumnMax(c) << " expected " << hi << "; ";
      const double gridAll = grid->ColumnSum(c, 1, total - 1);
      if (gridAll != all) e << "sum of all rows of column " << c << " " << gridAll << " expected " << all << "; ";
    }
    // Node rows with their state, and the node count.
    Integer nodes = 0;
    for (const MRecord& r : m.rows) nodes += r.node ? 1 : 0;
    if (grid->GetNumNodes() != nodes) e << "nodes " << grid->GetNumNodes() << " expected " << nodes << "; ";
    for (size_t d = 1; d < shown.size(); ++d) {
      const MRecord& r = m.rows[shown[d]];
      if (grid->IsNode(Integer(d)) != r.node) e << "display row " << d << " node " << !r.node << "; ";
      else if (r.node && grid->GetNodeState(Integer(d)) != r.contracted)
        e << "display row " << d << " contracted " << !r.contracted << "; ";
      else if (r.node && grid->GetNodeSpan(Integer(d)) != r.span)
        e << "display row " << d << " node span " << grid->GetNodeSpan(Integer(d)) << " expected " << r.span << "; ";
      if (grid->IsSummary(Integer(d)) != r.Summary()) e << "display row " << d << " summary " << !r.Summary() << "; ";
    }
    // Every object has one home, and storage past the rows is empty.
    std::multiset<TObject*> objects;
    const Integer rowsScanned = std::max(grid->GetMaxRowCount(), Integer(shown.size())) + 4;
    for (Integer r = 0; r < rowsScanned; ++r)
      for (Integer c = 0; c < m.Cols() + 2; ++c)
        if (TObject* o = grid->GetGridObject(c, r)) {
          objects.insert(o);
          if (r >= Integer(shown.size())) e << "an object stays in storage row " << r << "; ";
        }
    TCollection* store = grid->GetGridItems();
    for (Integer i = 0; i < store->GetCount(); ++i) {
      TStringList* cells = static_cast<TGridItem*>(store->GetItem(i))->GetItems();
      for (Integer c = 0; c < cells->GetCount(); ++c)
        if (TObject* o = cells->GetObject(c)) objects.insert(o);
    }
    for (TObject* o : objects)
      if (objects.count(o) != 1) {
        e << "an object has two homes; ";
        break;
      }
    return e.str().empty() ? e.str() : e.str() + Dump();
  }

  std::string Dump() {
    std::ostringstream o;
    o << "\n  model:";
    for (const MRecord& r : m.rows) {
      o << " " << (r.hidden ? "(" : "");
      for (size_t c = 0; c < r.cells.size(); ++c) {
        o << (c ? "|" : "") << Narrow(r.cells[c].text);
        if (r.cells[c].Merged()) o << "{" << (r.cells[c].base ? "" : "~") << r.cells[c].sx << "," << r.cells[c].sy << "}";
      }
      if (r.hidden) o << ")" << r.level;
      if (r.node) o << (r.contracted ? "+" : "-") << r.span;
      if (r.Summary()) o << "=";
    }
    o << "\n  grid: ";
    for (Integer k = 0; k < g->GetAllRowCount(); ++k) {
      o << " " << (g->IsHiddenRow(k) ? "(" : "");
      for (Integer c = 0; c < g->TotalColCount(); ++c) {
        o << (c ? "|" : "") << Narrow(g->GetCellsEx(c, k));
        if (const TCellProperties* cp = RowsFixture::PropsOf(g, c, k); cp && cp->FCellSpanX >= 0)
          o << "{" << (cp->FIsBaseCell ? "" : "~") << cp->FCellSpanX << "," << cp->FCellSpanY << "}";
      }
      if (g->IsHiddenRow(k)) o << ")";
    }
    o << "\n  undo(" << m.undoLevel << "):";
    for (const MUndo& u : m.undo) {
      if (u.Marker()) { o << (u.start ? " [" : " ]"); continue; }
      o << " r" << u.rec << "c" << u.col;
      if (u.format) o << "F" << u.fOrig.base << u.fOrig.sx << u.fOrig.sy << ">" << u.fValue.base << u.fValue.sx << u.fValue.sy;
      else o << "'" << Narrow(u.orig) << ">" << Narrow(u.value) << "'";
    }
    if (m.VisibleCount() != m.Cols()) {
      o << "\n  hidden columns:";
      for (Integer c = 0; c < m.Cols(); ++c)
        if (!m.visible[size_t(c)]) o << " " << c;
    }
    return o.str();
  }
};

}  // namespace

// Steps that waited for a state they do not mix with, and sorts whose order
// ranked nothing (the grid's order taken), over all runs.
uint64_t waited = 0, unranked = 0;
// Sub-groups made, groupings that sorted first, and drags done, over all
// runs.
uint64_t subGroups = 0, sortedGroupings = 0, dragsDone = 0;
// The outline's row calls made (child rows and normal rows), over all runs.
uint64_t nodeRowCalls = 0;

std::string Run(const TSequence& seq, std::string* log) {
  PinnedFormatSettings en(EnglishSettings());
  TPair p(seq);
  // Both grids, when drags have a second one.
  auto check = [&p] {
    std::string f = p.Check();
    if (f.empty() && p.peer) {
      f = p.peer->Check();
      if (!f.empty()) f = "second grid: " + f;
    }
    return f;
  };
  std::string failure = check();
  if (!failure.empty()) return "at the start: " + failure;
  // PT_MODEL_TRACE=1 prints each step before it runs, for a run that dies.
  static const bool trace = std::getenv("PT_MODEL_TRACE") != nullptr;
  for (size_t i = 0; i < seq.ops.size(); ++i) {
    p.last.clear();
    if (trace) std::fprintf(stderr, "step %zu: %s %u %u %u %u\n", i + 1, kOpNames[seq.ops[i].kind], seq.ops[i].a,
                            seq.ops[i].b, seq.ops[i].c, seq.ops[i].d);
    try {
      p.Do(seq.ops[i]);
      p.AfterCall(seq.ops[i]);
    } catch (const std::exception& ex) {
      return "step " + std::to_string(i + 1) + " (" + p.last + ") raised: " + ex.what();
    }
    if (p.last.find("(waits") != std::string::npos) ++waited;
    if (p.last.find("(unranked") != std::string::npos) ++unranked;
    if (p.last.find("subgroup") != std::string::npos) ++subGroups;
    if (p.last.find(" sorted") != std::string::npos) ++sortedGroupings;
    if (p.last.rfind("node child", 0) == 0 || p.last.rfind("node normal", 0) == 0) ++nodeRowCalls;
    if (seq.ops[i].kind == opDrag && p.last.find(" rows ") != std::string::npos && p.last.find("(waits") == std::string::npos)
      ++dragsDone;
    if (log) *log += "  " + std::to_string(i + 1) + ": " + p.last + "\n";
    failure = check();
    if (!failure.empty()) {
      failure = "after step " + std::to_string(i + 1) + " (" + p.last + "): " + failure;
      if (trace) std::fprintf(stderr, "%s\n", failure.c_str());
      return failure;
    }
  }
  return "";
}

TSequence Random(uint64_t seed, size_t steps, bool drags) {
  std::mt19937_64 rng(seed);
  TSequence seq;
  seq.rows = uint32_t(3 + rng() % 10);
  seq.setup = uint32_t(rng());
  seq.drags = drags;
  // Weights of the operations: the data-moving ones most. Drags only where
  // the grids are shown for them (the other sequences stay as they were);
  // there no cuts or cell-format pastes, so that a drag seed keeps its
  // sequence.
  int weights[opKindCount] = {5, 3, 3, 3, 3, 2, 2, 1, 3, 3, 2, 1, 4, 3, 3, 5, 2, 4, 3, 6, 4, 3, 4, 2, 3, 2, 5, 3,
                              3, 4, 0, 2};
  if (drags) weights[opDrag] = 30, weights[opCut] = weights[opCellPaste] = 0;
  int sum = 0;
  for (int w : weights) sum += w;
  for (size_t i = 0; i < steps; ++i) {
    int pick = int(rng() % uint64_t(sum)), k = 0;
    while (pick >= weights[k]) pick -= weights[k++];
    seq.ops.push_back({TOpKind(k), uint32_t(rng()), uint32_t(rng()), uint32_t(rng()), uint32_t(rng())});
    // A drag is often undone at once, and redone, in either grid.
    if (k == opDrag && rng() % 3 != 0) {
      seq.ops.push_back({opUndo, uint32_t(rng()), 0, 0, 0});
      if (rng() % 2) seq.ops.push_back({opRedo, uint32_t(rng()), 0, 0, 0});
    }
  }
  return seq;
}

TSequence Shorten(TSequence seq) {
  return GridTest::ShortenSequence(std::move(seq), &TSequence::ops, [](const TSequence& s) { return !Run(s).empty(); });
}

std::string AsSource(const TSequence& seq) {
  // opInsert and opRemove are also the class library's list operations, so
  // they are named with the namespace for the reproduction to compile.
  static const char* const names[] = {
      "opSort",         "opSortIndexed",      "opUnSort",          "opFilterAdd", "opFilterApply",
      "opFilterOff",    "opFilterRemoveLast", "opFilterRemoveAll", "opNarrow",    "opHide",
      "opUnhide",       "opUnhideAll",        "GridModel::opInsert", "GridModel::opRemove", "opMove",
      "opEdit",         "opEditSequence",     "opUndo",            "opRedo",      "opNode",
      "opColumn",       "opGroup",            "opPaste",           "opReplace",   "opGroupCalc",
      "opFooter",       "opMerge",            "opCheck",           "opCut",       "opCellPaste",
      "opDrag",         "opLoad"};
  std::ostringstream o;
  o << "  using namespace GridModel;\n  const TSequence seq{" << seq.rows << "u, " << seq.setup << "u, {\n";
  for (const TOp& op : seq.ops)
    o << "      {" << names[op.kind] << ", " << op.a << "u, " << op.b << "u, " << op.c << "u, " << op.d << "u},\n";
  o << "  }";
  if (seq.editor || seq.drags) o << (seq.editor ? ", true" : ", false");
  if (seq.drags) o << ", true";
  o << "};\n  EXPECT_EQ(\"\", GridModel::Run(seq));\n";
  return o.str();
}

}  // namespace GridModel

namespace {

using GridTest::EnvNumber;

// Runs sequences of the given length from seed on until ops operations ran;
// a failure is shrunk and printed as a ready reproduction.
void RunMany(uint64_t seed, uint64_t ops, size_t steps, bool editor = false, bool drags = false) {
  using namespace GridModel;
  const auto start = std::chrono::steady_clock::now();
  uint64_t done = 0, sequences = 0;
  waited = unranked = narrowsChecked = subGroups = sortedGroupings = dragsDone = nodeRowCalls = 0;
  met = TMet();
  // PT_MODEL_GO_ON=1 carries on after a failure, to see every disagreement
  // of a run.
  const bool goOn = std::getenv("PT_MODEL_GO_ON") != nullptr;
  for (uint64_t s = seed; done < ops; ++s, ++sequences) {
    TSequence seq = Random(s, steps, drags);
    seq.editor = editor;
    if (std::getenv("PT_MODEL_TRACE")) std::fprintf(stderr, "sequence %llu\n", (unsigned long long)s);
    done += seq.ops.size();
    if (GridTest::ReportFailure(
            "sequence", s, seq, +[](const TSequence& q) { return q.ops.size(); },
            [](const TSequence& q, std::string* log) { return Run(q, log); }, Shorten, AsSource) &&
        !goOn)
      return;
  }
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "grid model: %llu operations in %llu sequences from seed %llu (%llu waited; %llu unranked sorts took the "
      "grid's order; %llu narrowing steps checked against the box's text; %llu sub-groups, %llu groupings "
      "sorted first; %llu drags; %llu outline row calls), %.1f s\n",
      (unsigned long long)done, (unsigned long long)sequences, (unsigned long long)seed, (unsigned long long)waited,
      (unsigned long long)unranked, (unsigned long long)narrowsChecked, (unsigned long long)subGroups,
      (unsigned long long)sortedGroupings, (unsigned long long)dragsDone, (unsigned long long)nodeRowCalls, secs);
  std::printf(
      "  met: %llu texts undone or redone into a cell a block covered, %llu cells whose block stood through an undo "
      "or redo, %llu records a sub-grouping passed over (%llu empty), %llu pasted blocks over hidden rows or columns, "
      "%llu moves within a grid that carried hidden fields, %llu whole blocks cut in the cell format, %llu blocks "
      "such a cut split over hidden rows\n",
      (unsigned long long)met.coveredUndos, (unsigned long long)met.blocksStood, (unsigned long long)met.passed,
      (unsigned long long)met.passedEmpty, (unsigned long long)met.blocksOverHidden,
      (unsigned long long)met.hiddenCarried, (unsigned long long)met.blocksCut,
      (unsigned long long)met.blocksCutOverHidden);
}

}  // namespace

// The grid and its model agree after every step of random sequences of the
// data operations (see GridModel.h). Two fixed seeds share the operations,
// far enough apart that their sequences never meet; PT_MODEL_SEED runs one.
TEST(GridModel, RandomSequencesMatchTheModel) {
  const uint64_t ops = EnvNumber("PT_MODEL_OPS", 24000);
  if (std::getenv("PT_MODEL_SEED")) return RunMany(EnvNumber("PT_MODEL_SEED", 1), ops, 40);
  for (uint64_t seed : {uint64_t(1), uint64_t(700001)}) {
    RunMany(seed, ops / 2, 40);
    if (HasFailure()) return;
  }
}

// Grouped with summary rows, the sums of a date column in its summary rows
// ("3.00" beside "1/2/2020"), that column swapped with a numeric one, then
// sorted by it as numbers: the grouped grid sorts within its groups, so the
// sums are never ranked among the dates (a sort of the whole grid could
// not rank them, and the model took the grid's order).
TEST(GridModel, AGroupedGridSortsWithinItsGroupsPastItsSums) {
  using namespace GridModel;
  const TSequence seq{11u, 2676734308u, {
      {opGroup, 1u, 0u, 1u, 0u},
      {opGroupCalc, 2u, 0u, 0u, 0u},
      {opColumn, 4u, 2u, 3u, 0u},
      {opSort, 3u, 0u, 1u, 0u},
  }};
  std::string log;
  EXPECT_EQ("", GridModel::Run(seq, &log));
  EXPECT_NE(std::string::npos, log.find("4: sort col3 asc full")) << log;
  EXPECT_EQ(std::string::npos, log.find("(unranked")) << log;
  EXPECT_EQ(std::string::npos, log.find("(waits")) << log;
}

// The same with the edits typed into the grid's editor on a shown form, as a
// user makes them (fewer: typing runs through the message loop).
TEST(GridModel, EditsTypedIntoTheEditorMatchTheModel) {
  RunMany(EnvNumber("PT_MODEL_SEED", 1), EnvNumber("PT_MODEL_EDITOR_OPS", 1000), 30, true);
}

// Narrowing down character by character hides the record of an edit left
// open (typed into) and shows it again: the edit ended in the record as it
// left the view.
TEST(GridModel, ANarrowingThatHidesTheEditedRecordOnTheWay) {
  using namespace GridModel;
  const TSequence seq{3u, 3511464029u, {
      {opColumn, 3953819491u, 1050063872u, 4273079858u, 3590546036u},
      {opNarrow, 2155455600u, 2641751279u, 3100117552u, 1141576959u},
  }, true};
  std::string log;
  EXPECT_EQ("", GridModel::Run(seq, &log)) << log;
  EXPECT_NE(std::string::npos, log.find("left open")) << log;
}

// The edit a narrowing ended wrote a value the shorter text holds: after a
// longer text and a character taken off, the record is shown again (the
// level of the shorter text had tested it by the value before the edit).
TEST(GridModel, ANarrowingBackToATextTheEndedEditWroteShowsItsRecord) {
  using namespace GridModel;
  const TSequence seq{6u, 4031486534u, {
      {opNarrow, 2668640084u, 935806016u, 146836608u, 2351069009u},
  }, true};
  std::string log;
  EXPECT_EQ("", GridModel::Run(seq, &log)) << log;
  EXPECT_NE(std::string::npos, log.find("'1' '11' '1'")) << log;
}

// A group's summary row removed by a list of rows (as the editor runs
// remove rows): the grid kept counting the removed row's node.
TEST(GridModel, ANodeRemovedByAListOfRowsIsGone) {
  using namespace GridModel;
  const TSequence seq{4u, 2512342915u, {
      {opGroup, 2159756286u, 3843472089u, 3207020387u, 4206334098u},
      {GridModel::opRemove, 1289657457u, 1785791401u, 2245184800u, 3068368535u},
  }, true};
  std::string log;
  EXPECT_EQ("", GridModel::Run(seq, &log)) << log;
  EXPECT_NE(std::string::npos, log.find("remove 10")) << log;
}

// An editor left open by Tab on the node column (the next record's first
// cell), then a node added: the current cell moved off the node column and
// ended the edit, its record still shown.
TEST(GridModel, ANodeAddedUnderAnEditorLeftOpenByTab) {
  using namespace GridModel;
  const TSequence seq{6u, 572263261u, {
      {opMerge, 1338781600u, 1593119881u, 813252614u, 4272469891u},
      {opNode, 2202897572u, 3677870640u, 3732754294u, 4067433274u},
  }, true};
  std::string log;
  EXPECT_EQ("", GridModel::Run(seq, &log)) << log;
  EXPECT_NE(std::string::npos, log.find("left open")) << log;
}

// Editor runs found on new seeds: an edit left open on a cell a merged block
// covers writes the block's first shown cell; a sort of the edited column
// alone takes the edited cell to another record, and the edit goes with it;
// F2 on a block whose first cell lies in the node column while a node
// stands opens the block's editor in place, as Enter does; an edit opened
// on a block's first shown cell under hidden first rows, the rows shown by
// the program inside an update lock, ends in its own record, not in the
// block's new first cell; a node added while the current cell stands in
// the first column beside a block over its record's next cell moves it onto
// that block (its first cell stands for the record's); a node added on the
// record of an edit left open in the first column, or over it (its level
// set), typed into and the cell written by the program since, leaves the
// user's typing in the editor; the search box narrowing over whole rows
// while an edit is open, typed into and its cell written by the program
// since, tests the record by the program's value: the record leaves the
// view and the edit ends in it, writing the typed text, which the box's
// text would match (the record is tested again at the next character); the
// program hiding the one column shown, the edited one, hides nothing and
// leaves the edit open; a block pasted over a hidden row, its paste undone
// from a history too short for it, stays whole through a sort, a removal
// of a hidden record and a paste beside it.
TEST(GridModel, EditorRunsFoundOnNewSeeds) {
  using namespace GridModel;
  const TSequence seqs[] = {
  {7u, 4005004171u, {
      {GridModel::opRemove, 2929279183u, 686874299u, 3984371774u, 1605028606u},
      {opEdit, 593710272u, 3758465734u, 1635994296u, 2361600801u},
      {opColumn, 4060554064u, 1574285981u, 977247354u, 1387207754u},
      {opMerge, 3656931756u, 41657125u, 3768105308u, 2108938110u},
      {opUndo, 3316460520u, 3449437839u, 3248091655u, 2671391409u},
      {opSortIndexed, 1724410108u, 947531293u, 2706337392u, 1447287727u},
  }, true},
  {11u, 2771393771u, {
      {opPaste, 3223847435u, 601007948u, 3217734666u, 3328810841u},
      {opEdit, 1762665740u, 531698806u, 2349870285u, 1008954803u},
      {opNarrow, 2313446122u, 3215082588u, 2635083216u, 1717321256u},
      {opUndo, 4045873140u, 2380537742u, 853492870u, 2875544483u},
      {opNarrow, 3121024069u, 735080438u, 2527703184u, 1894030920u},
      {opSort, 4151495942u, 1478325482u, 2142115478u, 2880276894u},
  }, true},
  {4u, 4110195168u, {
      {opMerge, 3434671615u, 1220615932u, 1793280307u, 1810764841u},
      {opMerge, 4147455066u, 1757727608u, 3807916984u, 3871966046u},
      {opSort, 1486367550u, 776598121u, 4272411785u, 3211745017u},
  }, true},
  {8u, 822868880u, {
      {opHide, 3502212381u, 2540444058u, 1365706419u, 3828599518u},
      {GridModel::opInsert, 2491565416u, 962679015u, 2677241486u, 58463148u},
      {opColumn, 2322668935u, 731720373u, 1344558814u, 203075833u},
      {opUnhide, 2540727620u, 275516147u, 2068390220u, 405418830u},
      {opCellPaste, 1889064543u, 3928597220u, 3577400627u, 641489064u},
      {opSort, 386542313u, 2401650849u, 3595981214u, 1970042674u},
      {opNode, 1631722422u, 282212484u, 1811538614u, 3181288324u},
      {opCellPaste, 426405696u, 4218165176u, 1894997883u, 1195997879u},
      {opColumn, 3197849320u, 159671584u, 2847596234u, 883219610u},
  }, true},
  {12u, 3026136771u, {
      {opNode, 869795760u, 3666921096u, 1025594357u, 198260669u},
      {opReplace, 1753633827u, 2656132793u, 3031526521u, 98936734u},
      {opNarrow, 2991749366u, 298913025u, 4037530u, 376727995u},
      {opMerge, 1151883634u, 2123444941u, 202665103u, 2983129740u},
      {opNarrow, 709614364u, 481284299u, 281091129u, 1967691203u},
      {opUnhide, 311343038u, 377862177u, 1785922324u, 2380050719u},
      {opUnhide, 1700820643u, 4071353509u, 2552166571u, 4206402252u},
  }, true},
  {3u, 497206279u, {
      {opMerge, 3072946732u, 956262210u, 3411366466u, 3252849546u},
      {opNode, 199237409u, 3728972491u, 373192102u, 1326023859u},
  }, true},
  {6u, 1623247776u, {
      {opNode, 418288319u, 386747372u, 3360912362u, 3756950777u},
  }, true},
  {6u, 1623247776u, {
      {opHide, 3252174737u, 3349665323u, 3684837619u, 2520526071u},
      {opNode, 418288319u, 386747372u, 3360912362u, 3756950777u},
  }, true},
  {10u, 1700136317u, {
      {opNarrow, 3358199628u, 3245393883u, 3561676273u, 1165491737u},
  }, true},
  {8u, 3762702151u, {
      {opColumn, 2773485821u, 4143412517u, 2429143530u, 1003111881u},
      {opColumn, 3863823655u, 924909840u, 1162333233u, 2351402346u},
      {opGroup, 464299741u, 1104926084u, 2554990154u, 2865861611u},
      {opColumn, 3978980888u, 3420268069u, 3325287133u, 3986212541u},
  }, true},
  {5u, 3041181730u, {
      {opCellPaste, 1889521122u, 1128678550u, 3095085731u, 3879123925u},
      {opMerge, 107764129u, 391924651u, 3286175410u, 2161944171u},
      {opUndo, 2126495165u, 2829782411u, 3825035658u, 1058321119u},
      {opSort, 1359853154u, 1951534192u, 2342420429u, 794131875u},
      {opHide, 442229327u, 3952254425u, 3356501865u, 3490024631u},
      {opCellPaste, 2803425160u, 2766327281u, 2382443646u, 504584892u},
      {GridModel::opRemove, 367888542u, 3124912335u, 1259680879u, 2233677910u},
  }, true}};
  for (const TSequence& seq : seqs) {
    std::string log;
    EXPECT_EQ("", GridModel::Run(seq, &log)) << log;
  }
}

// A text validation refuses, typed into the column the program then groups
// by inside an update lock: the edit ends before the grouping, the cell
// keeps its value, and no editor opens when the lock ends (found on a new
// seed: the editor came back over a group header and took the typing meant
// for a record).
TEST(GridModel, ARefusedEditGroupedAwayInsideAnUpdateLock) {
  using namespace GridModel;
  const TSequence seq{8u, 3873986087u, {
      {opGroup, 4123659386u, 1649853121u, 3624700735u, 2297359502u},
      {opEditSequence, 1144991941u, 3771907376u, 3258644974u, 2397831427u},
  }, true};
  std::string log;
  EXPECT_EQ("", GridModel::Run(seq, &log)) << log;
  EXPECT_NE(std::string::npos, log.find("'3/2/2020!') (in an update lock) col3")) << log;
}

// The same with whole rows dragged by the mouse within the grid and between
// it and a second one, each drag often undone and redone at once in either
// grid (fewer: every drag runs the system's drag loop).
TEST(GridModel, DragsMatchTheModel) {
  RunMany(EnvNumber("PT_MODEL_SEED", 1), EnvNumber("PT_MODEL_DRAG_OPS", 400), 30, false, true);
}

// A drag of rows pressed in the shown cell beside a block whose hidden
// column lies under it, while a node stands in the grid: the press is the
// pressed cell's, not the node column's, and the rows go.
TEST(GridModel, RowsDraggedFromBesideABlockOverAHiddenColumnGo) {
  using namespace GridModel;
  const TSequence seq{10u, 256934197u, {
      {opDrag, 3421021088u, 4093105001u, 361934399u, 3230311373u},
      {opNarrow, 3336254140u, 1599286221u, 1494934633u, 2246223419u},
      {opUndo, 1799595221u, 0u, 0u, 0u},
      {opNode, 3926222951u, 314867191u, 4140685024u, 4028183626u},
      {opColumn, 940863105u, 773944711u, 3130249257u, 4219045565u},
      {opMerge, 510967240u, 165186883u, 2877803804u, 107721372u},
      {opDrag, 2806261830u, 2419810227u, 2363413338u, 187860377u},
  }, false, true};
  std::string log;
  EXPECT_EQ("", GridModel::Run(seq, &log)) << log;
  EXPECT_EQ(std::string::npos, log.find("waits")) << log;
}


// A block merged over a node's row and the row below, folded one row high
// while the node is contracted, cut in the cell format: it reaches no row
// the view hides as it shows, so it stands (found on a new seed: the model
// had split it); expanded, it covers both rows again, and undo and redo go
// back and forth.
TEST(GridModel, ACellFormatCutLeavesABlockFoldedOnAContractedNodeStanding) {
  using namespace GridModel;
  const TSequence seq{8u, 3736196217u, {
      {opMerge, 289898082u, 2118086133u, 600459181u, 1722154382u},
      {opNode, 551039826u, 1416315542u, 3065320343u, 121760059u},
      {opNode, 3361470054u, 1215486126u, 3504052271u, 37320750u},
      {opCut, 2997123627u, 1112063254u, 2758884540u, 3705544756u},
      {opNode, 2u, 0u, 0u, 0u},
      {opUndo, 1u, 0u, 0u, 0u},
      {opRedo, 1u, 0u, 0u, 0u},
  }};
  std::string log;
  EXPECT_EQ("", GridModel::Run(seq, &log)) << log;
  EXPECT_NE(std::string::npos, log.find("3: node contractall\n  4: cut 1,7-1,7 cells\n  5: node expand 7")) << log;
}

// A block a cell-format paste brought over a row hidden then, split when
// that hidden record was removed, merged again over the records now there,
// and the paste undone: the block merged since stands (found on a new seed:
// the undo gave its first cell back its place before the paste, leaving the
// others covered by nothing).
TEST(GridModel, UndoOfAPasteLeavesABlockMergedSinceOverOtherRecordsStanding) {
  using namespace GridModel;
  const TSequence seq{4u, 465641112u, {
      {opCellPaste, 2395707735u, 1357135492u, 2762497273u, 1803324936u},
      {opCellPaste, 514085335u, 3420854489u, 3629296482u, 863748414u},
      {GridModel::opRemove, 1529522090u, 789803685u, 1584719990u, 2961714249u},
      {opUndo, 1015528218u, 2886294750u, 3914247638u, 2879126784u},
  }};
  std::string log;
  EXPECT_EQ("", GridModel::Run(seq, &log)) << log;
  EXPECT_NE(std::string::npos, log.find("4: merge 0,1 1x3, then undo")) << log;
}

// A block pasted in the cell format over a hidden row, its records sorted
// apart, a block of the same shape merged over the records now beside its
// first one, and the paste undone: the block merged since stands (found on
// a new seed: the undo gave the first cell its place before the paste and
// left the other records covered by nothing).
TEST(GridModel, UndoOfAPasteLeavesABlockOfItsShapeMergedSinceOverSortedRecordsStanding) {
  using namespace GridModel;
  const TSequence seq{10u, 145250218u, {
      {opEdit, 3646820347u, 60751193u, 319070792u, 4042369931u},
      {opMerge, 3860807561u, 1846615324u, 3386544073u, 1012078653u},
      {opCellPaste, 1752623048u, 4003265690u, 1212968613u, 3521821963u},
      {opSort, 3666839906u, 1099694561u, 1746059489u, 1929713382u},
      {opRedo, 3920500761u, 2403431683u, 1979701212u, 3045374742u},
      {opUndo, 554214582u, 1687453532u, 1774332033u, 1076794936u},
  }};
  std::string log;
  EXPECT_EQ("", GridModel::Run(seq, &log)) << log;
  EXPECT_NE(std::string::npos, log.find("5: merge 2,2 2x3, then redo\n  6: merge (nothing), then undo")) << log;
}

// A block over a node's row, folded when the node contracted, the node's
// row hidden by the program, and a covered cell of the block cut in the
// cell format: the cut splits the whole block as stored and the history
// keeps every cell it split (found on a new seed: the cut took the block's
// extent as folded, and the split cell of the row between went unrecorded,
// so undo could not give the block back).
TEST(GridModel, ACutSplittingAFoldedBlockOverAHiddenRowRecordsEveryCellItSplit) {
  using namespace GridModel;
  const TSequence seq{10u, 2360190234u, {
      {GridModel::opInsert, 1805281986u, 1099222068u, 1964356330u, 2690964141u},
      {opNode, 2071382187u, 3571560872u, 905522240u, 1693436298u},
      {opCellPaste, 2495447320u, 3391109131u, 3157194534u, 2520476191u},
      {opNode, 1699781723u, 414608445u, 119733760u, 3441876054u},
      {opHide, 3050987955u, 1978208924u, 267545556u, 2462787503u},
      {opCut, 258085127u, 1976762435u, 2135900682u, 3685884666u},
      {opUndo, 1015528218u, 2886294750u, 3914247638u, 2879126784u},
  }};
  std::string log;
  EXPECT_EQ("", GridModel::Run(seq, &log)) << log;
  EXPECT_NE(std::string::npos, log.find("6: cut 1,2-1,2 cells")) << log;
}

// The same block with a history too short for the paste: redo and undo step
// one change at a time, and the undo of the block's first cell alone leaves
// the block whole, as an undo of its covered cells alone does (found on a
// new seed: the first cell went out of the block and its covered cells were
// left without it).
TEST(GridModel, UndoOfABlocksFirstCellAloneLeavesTheBlockWhole) {
  using namespace GridModel;
  const TSequence seq{10u, 145250218u, {
      {opEdit, 3646820347u, 60751193u, 319070792u, 4042369931u},
      {opMerge, 3860807561u, 1846615324u, 3386544073u, 1012078653u},
      {opCellPaste, 1752623048u, 4003265690u, 1212968613u, 3521821963u},
      {opSort, 3666839906u, 1099694561u, 1746059489u, 1929713382u},
      {opUndo, 1589410957u, 2157911965u, 2069473033u, 24231034u},
      {opRedo, 3920500761u, 2403431683u, 1979701212u, 3045374742u},
      {opUndo, 554214582u, 1687453532u, 1774332033u, 1076794936u},
  }};
  std::string log;
  EXPECT_EQ("", GridModel::Run(seq, &log)) << log;
  EXPECT_NE(std::string::npos, log.find("6: merge 2,2 2x3, then redo\n  7: merge (nothing), then undo")) << log;
}

// A block pasted in the cell format over a row the program hid, with a
// history too short for the whole paste: undo is left with the block's
// covered cells but not its first one, so it may not take the covered
// cells out alone (found on a new seed: the block's first cell kept a span
// over cells no longer in it, and a row moved under it later reached past
// the grid's last row).
TEST(GridModel, UndoOfPartOfAPastedBlockLeavesItWhole) {
  using namespace GridModel;
  const TSequence seq{11u, 3714892989u, {
      {GridModel::opRemove, 4263331401u, 1298691673u, 1995375278u, 4070363168u},
      {opCellPaste, 1500191497u, 1911963710u, 1670624107u, 1611336506u},
      {opUndo, 2396235019u, 1993919776u, 2898436272u, 2408621016u},
  }};
  std::string log;
  EXPECT_EQ("", GridModel::Run(seq, &log)) << log;
  EXPECT_NE(std::string::npos, log.find("2: cellpaste hiding 8 merging 0,2-1,4 to 1,7")) << log;
}

// A block over a record the program hid, merged over three records of one
// group, sub-grouped by a column whose values are all alike: its records
// stay together, so the block stands again while sub-grouped, as it does
// after grouping (found on a new seed: the sub-group read only the records
// shown and left it waiting for ungrouping).
TEST(GridModel, ABlockOverAHiddenRecordStandsAgainWhenSubGrouped) {
  using namespace GridModel;
  const TSequence seq{6u, 2078560181u, {
      {opHide, 2225460233u, 4166942552u, 356599183u, 2256247501u},
      {opMove, 3240373621u, 151542334u, 3472678099u, 3918534116u},
      {opColumn, 1145355601u, 1692256353u, 2252269349u, 3320938235u},
      {opMerge, 718193799u, 2701874802u, 978318804u, 3875342758u},
      {opColumn, 1851006631u, 785985302u, 2982117057u, 2182662691u},
      {opGroup, 1533709614u, 1725951773u, 2756269491u, 1734923184u},
      {opGroup, 4023147480u, 3603565965u, 1551598645u, 1892093140u},
  }};
  std::string log;
  EXPECT_EQ("", GridModel::Run(seq, &log)) << log;
  EXPECT_NE(std::string::npos, log.find("7: group subgroup col3")) << log;
}

// A block of one cell pasted in the cell format, then it and the block it
// was copied from split, beside a block over a record the program hid; the
// columns of that block swapped: it is split, not carried with its cells
// standing in reverse order (found on a new seed: the paste had not counted
// the block it brought, so the two splits left the grid believing it held
// no block and the swap passed the hidden one by).
TEST(GridModel, ASwapSplitsABlockAfterAOneCellBlockPastedWasSplit) {
  using namespace GridModel;
  const TSequence seq{11u, 2947699713u, {
      {GridModel::opRemove, 4217521018u, 657780773u, 1730711470u, 1350229848u},
      {opCut, 3444988882u, 11731693u, 3142900625u, 1636022704u},
      {opUndo, 3781851300u, 1281392704u, 2240484541u, 3575161196u},
      {opHide, 382384690u, 2052711073u, 96784133u, 183536972u},
      {GridModel::opInsert, 3257061718u, 4166729457u, 92580391u, 2295041092u},
      {opHide, 2762657555u, 1282869604u, 962958350u, 3332565400u},
      {opMerge, 3866209356u, 842800214u, 3176410739u, 767957162u},
      {opCellPaste, 1705181436u, 73194954u, 178663800u, 2280196471u},
      {opMerge, 2467810179u, 2747059104u, 3986286462u, 2238377793u},
      {opMerge, 1265465445u, 770285318u, 4293989507u, 4110179287u},
      {opColumn, 3013419105u, 4236030467u, 2039829018u, 3840652392u},
  }};
  std::string log;
  EXPECT_EQ("", GridModel::Run(seq, &log)) << log;
  EXPECT_NE(std::string::npos, log.find("8: cellpaste 4,1-4,2 to 4,7")) << log;
  EXPECT_NE(std::string::npos, log.find("11: column swap 2<>3")) << log;
}


// Grouped by a column whose values are all alike, the group's header and a
// record removed, then sub-grouped with one of the two records left hidden
// by the program: nothing is shown below the first row for the walk, so no
// header is added (found on a new seed: the grid appended an empty header
// and kept a stray empty row).
TEST(GridModel, ASubGroupOverNoRowBelowTheFirstAddsNone) {
  using namespace GridModel;
  const TSequence seq{3u, 595149692u, {
      {opGroup, 372772061u, 2129124372u, 1652096016u, 3611030730u},
      {GridModel::opRemove, 1108360668u, 4114824227u, 854923612u, 550157073u},
      {GridModel::opRemove, 3817196603u, 273506464u, 1394809875u, 3689448890u},
      {opGroup, 446769029u, 2787556592u, 883876374u, 399266196u},
  }};
  std::string log;
  EXPECT_EQ("", GridModel::Run(seq, &log)) << log;
  EXPECT_NE(std::string::npos, log.find("4: group subgroup col3 hiding 1")) << log;
}

// An editor left open by Enter, typed into, with one column shown, the
// node column of a grouped grid: Tab there may open no next editor (a
// header's node cell never becomes current), so the model leaves the
// typing open instead.
TEST(GridModel, AnEditLeftOpenOnTheLastCellShownIsNotTabbedFrom) {
  using namespace GridModel;
  const TSequence seq{12u, 571953625u, {
      {opColumn, 1360972628u, 1228124745u, 629079972u, 2888428988u},
      {opColumn, 1010840146u, 2822511983u, 408808787u, 1230771916u},
      {opColumn, 3884673498u, 3266351784u, 4176251447u, 3250330529u},
      {opGroup, 2830215990u, 1881674897u, 336492807u, 2949809859u},
      {opUnhide, 1661248256u, 1662366389u, 1910946476u, 1358976961u},
  }, true};
  std::string log;
  EXPECT_EQ("", GridModel::Run(seq, &log)) << log;
  EXPECT_NE(std::string::npos, log.find("left open Enter")) << log;
}

// A block beside the grouped column, its columns moved while grouped so
// that the grouped column comes back between them: ungrouping cuts it, as
// an insertion of a column there does (found on a new seed: the model put
// the block back over columns no longer side by side).
TEST(GridModel, UngroupingCutsABlockOverThePlaceTheColumnComesBackTo) {
  using namespace GridModel;
  const TSequence seq{11u, 123985193u, {
      {opCellPaste, 531507186u, 2594577850u, 568176400u, 1564082773u},
      {opRedo, 2688808725u, 3206675702u, 1266972741u, 1328588402u},
      {opGroup, 1353122113u, 1550701096u, 1110213174u, 739914895u},
      {opNarrow, 2173773125u, 956593312u, 1202738002u, 1825254907u},
      {opColumn, 1229950138u, 1249411097u, 2479804939u, 2953816285u},
      {opGroup, 4201699220u, 2331583053u, 1539434017u, 532206288u},
  }};
  std::string log;
  EXPECT_EQ("", GridModel::Run(seq, &log)) << log;
  EXPECT_NE(std::string::npos, log.find("5: column move 1>3\n  6: group ungroup")) << log;
}

// Grouped, sub-grouped, a record hidden by the program, then ungrouped
// while an editor stands open, untouched, in the sub-grouped column (Tab
// took it there): the sub-groups' dissolve gives each record its value
// back, the edited one's too, which is the program writing the edited
// cell: the untouched editor shows the value (the model had kept it
// showing the empty text it opened with).
TEST(GridModel, ASubGroupDissolvedUnderAnUntouchedEditor) {
  using namespace GridModel;
  const TSequence seq{5u, 213527168u, {
      {opGroup, 3054966400u, 1969843006u, 1817332546u, 3629670735u},
      {opGroup, 3471385853u, 3057439036u, 127819453u, 3619549985u},
      {opHide, 163099503u, 1592556540u, 1930866877u, 4040927512u},
      {opGroup, 90107611u, 18449655u, 490321823u, 4179448499u},
  }, true};
  std::string log;
  EXPECT_EQ("", GridModel::Run(seq, &log)) << log;
  EXPECT_NE(std::string::npos, log.find("Tab) ungroup")) << log;
}

// A column hidden, grouped by a column before the last, sub-grouped with a
// record hidden by the program, a record moved, then ungrouped while an
// edit stands open, typed into, in the last column: the grouped column
// comes back before the edited one and the edit stays open with its typing
// on its record's cell (found on a new seed: counting the columns anew,
// with the new one in place but not yet counted, read the edited column as
// cut off and ended the edit).
TEST(GridModel, AnUngroupKeepsAnEditOpenWhoseRecordAndColumnStayShown) {
  using namespace GridModel;
  const TSequence seq{11u, 237959584u, {
      {opColumn, 242526634u, 3286848231u, 3348952955u, 1557368432u},
      {opGroup, 850304998u, 741915646u, 821947296u, 3850345187u},
      {opGroup, 775430421u, 4116221018u, 498498583u, 1084626048u},
      {opMove, 1907425546u, 3567121748u, 2662955312u, 607808718u},
      {opGroup, 2094490424u, 3434996765u, 2749048727u, 751753592u},
  }, true};
  std::string log;
  EXPECT_EQ("", GridModel::Run(seq, &log)) << log;
  EXPECT_NE(std::string::npos, log.find("(left open at 3,10 '0!') ungroup")) << log;
}

// A one-column sort over shown texts that rank no order (covered cells
// show their blocks' dates, which read as no number, beside plain numbers):
// two records come to show an equal number, and the grid moved them in
// another order than the first match of their texts. The value typed after
// the sort and the unsort's way back go by where the grid moved each cell.
TEST(GridModel, AnUnrankedSortTakesTheRecordTheGridMovedAmongEqualTexts) {
  using namespace GridModel;
  const TSequence seq{9u, 1863745781u, {
      {opCellPaste, 1619930278u, 1272088041u, 3293154451u, 2140872256u},
      {opMove, 2455181845u, 2070245422u, 3374913686u, 2647781090u},
      {GridModel::opRemove, 1607384992u, 962139985u, 333005618u, 1140093054u},
      {opCellPaste, 1591867266u, 2799951143u, 134256713u, 3696714373u},
      {opEditSequence, 2014290819u, 3982476032u, 2271659726u, 192460321u},
      {opSort, 1560293724u, 1828987042u, 4282058200u, 2595809828u},
      {opEditSequence, 3646246311u, 2365021094u, 2134630234u, 1851847u},
      {opUnSort, 1485127303u, 3851507687u, 606401445u, 2214174238u},
  }};
  std::string log;
  EXPECT_EQ("", GridModel::Run(seq, &log)) << log;
  EXPECT_NE(std::string::npos, log.find("single full text numeric nocase text numeric (unranked")) << log;
}

// Check boxes in a word column, that column swapped to the first place (a
// swap moves the cells, boxes and all, and leaves what the columns are),
// then a row dragged: the drag is pressed beside the boxes, not on one, so
// the rows move.
TEST(GridModel, ADragIsPressedBesideTheBoxesASwapBroughtToTheFront) {
  using namespace GridModel;
  const TSequence seq{8u, 3262292471u, {
      {opCheck, 1503991707u, 1372748639u, 1654446221u, 3603752709u},
      {opColumn, 2488070757u, 2367901070u, 3564053082u, 2313247089u},
      {opDrag, 2516292477u, 929619572u, 3356327607u, 2444668752u},
  }, false, true};
  std::string log;
  EXPECT_EQ("", GridModel::Run(seq, &log)) << log;
  EXPECT_NE(std::string::npos, log.find("column swap 0<>2\n  3: drag within rows 5-5 at 1 over moved")) << log;
}

// A sort brings a shown record into a contracted node's block; the box's
// text hides it in its level; a step that does nothing; the box goes on
// (its levels hold, the record stays the level's, not the node's); every
// node expanded: the record stays hidden, as the text still fails it.
TEST(GridModel, ANarrowingGoesOnFromItsLevelsPastAStepThatDidNothing) {
  using namespace GridModel;
  const TSequence seq{7u, 4116416638u, {
      {opNode, 1518098358u, 3727694790u, 881530357u, 252260719u},
      {opNode, 1137557262u, 2350446184u, 2678715682u, 1246429152u},
      {opSort, 3698962528u, 377163014u, 1612371687u, 2251741593u},
      {opNarrow, 1359917778u, 1769496490u, 724023165u, 4132722431u},
      {opNode, 1005182360u, 2675124792u, 205859176u, 2916697134u},
      {opNarrow, 2116405292u, 658917597u, 1509854412u, 3433181431u},
      {opNode, 3186768192u, 2956132858u, 4266257741u, 3837161413u},
  }};
  std::string log;
  EXPECT_EQ("", GridModel::Run(seq, &log)) << log;
  EXPECT_NE(std::string::npos, log.find("5: node (nothing)\n  6: narrow col1 'A' 'Ab'\n  7: node expandall")) << log;
}

// An edit left open under a narrowing ends after it (Down writes the typed
// value): a change, so the next text typed on may be narrowed afresh, in
// one level, rather than stacked on the last text's. Every row hidden
// then, and the Backspaces after widen back to the rows of each shorter
// text alone.
TEST(GridModel, AnEditEndedAfterANarrowingLetsTheNextTextNarrowAfresh) {
  using namespace GridModel;
  const TSequence seq{12u, 1235896236u, {
      {opFilterOff, 659477313u, 776031413u, 2332008408u, 2815329776u},
      {opNarrow, 1339977794u, 577445178u, 566116639u, 2606760802u},
      {opNarrow, 1905596251u, 2247506852u, 8667926u, 2859338495u},
      {opNarrow, 16u, 1073u, 1u, 0u},
  }, true};
  std::string log;
  EXPECT_EQ("", GridModel::Run(seq, &log)) << log;
  EXPECT_NE(std::string::npos, log.find("col-1 'b' (Down)\n  3: narrow col-1 'b2A'")) << log;
  EXPECT_NE(std::string::npos, log.find("4: narrow col-1 'b2A' 'b2' 'b'")) << log;
}

// Group headers moved into other groups' blocks (nested by level now), then
// a sub-grouping: the header it inserts into the deepest of those nodes
// grows that node and its parent, not the node above its parent.
TEST(GridModel, ASubGroupHeaderGrowsItsNodesParentNotTheNodeAboveIt) {
  using namespace GridModel;
  const TSequence seq{11u, 3702548284u, {
      {GridModel::opRemove, 3823465164u, 3370494657u, 2075559943u, 1172318118u},
      {opGroup, 958140123u, 1956855559u, 1185187393u, 2901186653u},
      {GridModel::opRemove, 4289811898u, 1377327982u, 2645368402u, 3773955152u},
      {opMove, 1919122153u, 248147235u, 2284338137u, 2774058799u},
      {opMove, 3074023485u, 3300864694u, 650796868u, 2984457222u},
      {opGroup, 3759994961u, 634622538u, 3552397789u, 1536666238u},
  }};
  std::string log;
  EXPECT_EQ("", GridModel::Run(seq, &log)) << log;
}

// Filtered, a row inserted, grouped: a group's only record is filtered out
// under its header. A child row into the header puts an empty header above
// the header's row, which stays right under it, before the filtered record
// (the header's cells went down into a row inserted after the record, so
// the filter decided where the row landed).
TEST(GridModel, AHeaderPutOverANodesRowKeepsItBeforeTheRowsAFilterHides) {
  using namespace GridModel;
  const TSequence seq{10u, 1875909937u, {
      {opNarrow, 1591777121u, 2391884982u, 2507204715u, 51435911u},
      {GridModel::opInsert, 3991825689u, 3352604737u, 3317174908u, 3309798499u},
      {opGroup, 23849384u, 669250545u, 555547352u, 3974847170u},
      {opNode, 56u, 369971790u, 2794356979u, 3489520468u},
  }};
  std::string log;
  EXPECT_EQ("", GridModel::Run(seq, &log)) << log;
  EXPECT_NE(std::string::npos, log.find("4: node child 13+0 header")) << log;
}

// Columns 0 and 1 swapped (column 0 holds colour objects then), a node
// added, a block merged from its row's first cell, then a child row into
// its header: the record under the new header keeps its first cell's
// colour and its block, the header gets only the node.
TEST(GridModel, AHeaderPutOverANodesRowLeavesItsFirstCellsLookAndBlock) {
  using namespace GridModel;
  const TSequence seq{6u, 1u, {
      {opColumn, 4u, 1u, 0u, 0u},
      {opNode, 0u, 1u, 2u, 1u},
      {opMerge, 0u, 1u, 0u, 1u},
      {opNode, 56u, 0u, 0u, 0u},
  }};
  std::string log;
  EXPECT_EQ("", GridModel::Run(seq, &log)) << log;
  EXPECT_NE(std::string::npos, log.find("1: column swap 1<>0\n  2: node add 2/3\n  3: merge 0,2 2x1\n  4: node child 2+0 header")) << log;
}


// Grouped, rows moved until a group's header stands inside another group's
// block (a level deeper), then that header's row taken out as a child row:
// the group around it loses the row (found on a new seed: the model had
// every node at level 1 and kept that group's span).
TEST(GridModel, AHeaderInsideAnotherGroupTakenOutAsAChildRowShrinksThatGroup) {
  using namespace GridModel;
  const TSequence seq{11u, 3044820288u, {
      {opColumn, 2293022897u, 328386768u, 2776751812u, 3225548824u},
      {opCut, 3964431965u, 1217575677u, 4226437746u, 2261490714u},
      {opGroup, 3468395829u, 2895184172u, 2079965218u, 49552918u},
      {opNode, 56u, 1030885474u, 4245760105u, 1901809180u},
      {GridModel::opInsert, 2976739482u, 1345346268u, 2097371636u, 2000021372u},
      {opNarrow, 2998859985u, 1707283008u, 2954846478u, 2976113433u},
      {GridModel::opRemove, 3641020434u, 3934746560u, 2188768447u, 3593595343u},
      {opHide, 3527420143u, 304853200u, 2173595208u, 2383625552u},
      {opMove, 3101291565u, 3776345381u, 2155537547u, 3058475980u},
      {opHide, 367368634u, 1774993599u, 3687709036u, 943467000u},
      {opNode, 56u, 3425446312u, 3759939510u, 3173771087u},
  }};
  std::string log;
  EXPECT_EQ("", GridModel::Run(seq, &log)) << log;
  EXPECT_NE(std::string::npos, log.find("10: hide 6-6\n  11: node child out 13")) << log;
}

// A cell-format paste brings colours into a column, swapped to the first
// place, then hidden; grouped and ungrouped: the records keep their
// colours in the hidden column (found on a new seed: fresh properties of a
// hidden cell took the look of the next shown column's cell, so those of
// the node levels took that colour, and a colour of the cell's own equal
// to it was dropped as plain once the levels went).
TEST(GridModel, GroupingKeepsTheColoursOfAHiddenFirstColumn) {
  using namespace GridModel;
  const TSequence seq{7u, 2616142117u, {
      {GridModel::opInsert, 1134754276u, 168033957u, 3644132860u, 247069155u},
      {GridModel::opRemove, 666015356u, 1794879288u, 2577103809u, 3169385311u},
      {opSort, 3089816845u, 3876409243u, 2666477997u, 33286384u},
      {GridModel::opRemove, 3u, 1u, 1u, 0u},
      {opCellPaste, 3547247390u, 2918359841u, 3536725470u, 661710120u},
      {opColumn, 2587007714u, 1184604910u, 1769635212u, 1628657391u},
      {opSortIndexed, 1109373417u, 2960058752u, 2567194308u, 473065952u},
      {opColumn, 1098782363u, 3858632425u, 135866306u, 1400673013u},
      {opGroup, 385530731u, 1541170461u, 3852584855u, 3841615826u},
      {opGroup, 1097156860u, 765470038u, 2244093815u, 3832904159u},
  }};
  std::string log;
  EXPECT_EQ("", GridModel::Run(seq, &log)) << log;
  EXPECT_NE(std::string::npos, log.find("8: column hide 0\n  9: group col4 summary\n  10: group ungroup")) << log;
}
