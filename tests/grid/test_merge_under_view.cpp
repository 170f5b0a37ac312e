// Merging and splitting cells while a view hides rows or columns: the block
// merged over shown cells shows merged over exactly those cells while the
// view lasts, and once every row and column is shown again it stands over
// the stored rows and columns from its first cell to its last, every cell
// with its own text; a split under a view, and so a clearing or a sort that
// splits the blocks it would cut, splits the block the user sees, its
// hidden cells too, and no other block. Each case is read where the user
// meets it, against a plain grid that holds what should show: the grid
// painted, the text Ctrl+C copies from a cell of the block, and after the
// view the stored texts and merge marks of every cell.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "clipboard_test_util.h"
#include "grid/model/GridFilter.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridSettings.h"
#include "grid/model/UndoRedo.h"
#include "grid_paint_util.h"
#include "mouse_test_util.h"
#include "test_editing_util.h"

using GridTest::Pump;

namespace {

using Record = std::vector<UnicodeString>;  // #, Name, City, Amount

const std::vector<Record> kRecords = {
    {L"#", L"Name", L"City", L"Amount"},
    {L"r1", L"Anna", L"Rome", L"10"}, {L"r2", L"Bert", L"Oslo", L"20"}, {L"r3", L"Cleo", L"Rome", L"30"},
    {L"r4", L"Dirk", L"Lima", L"40"}, {L"r5", L"Eve", L"Oslo", L"50"},  {L"r6", L"Fay", L"Lima", L"60"},
};

// Cells a case empties: a record by id and a field.
using TEmptied = std::vector<std::pair<UnicodeString, size_t>>;

// A record by its id; a record inserted empty has none.
Record RecordOf(const UnicodeString& id, const TEmptied& emptied) {
  if (id.empty()) return Record(kRecords[0].size());
  for (Record r : kRecords)
    if (r[0] == id) {
      for (const auto& [who, field] : emptied)
        if (who == id) r[field] = UnicodeString();
      return r;
    }
  throw Exception(L"no record " + id);
}

struct TBlock {
  Integer c, r, w, h;
};

// What a grid shows: the records by id in their order, the record fields in
// the order of the shown columns, the merged blocks, and the cell whose
// block Ctrl+C copies (display cells).
struct TShows {
  std::vector<UnicodeString> ids;
  std::vector<size_t> fields;
  std::vector<TBlock> blocks;
  TPoint probe;
};

const std::vector<UnicodeString> kAllIds = {L"r1", L"r2", L"r3", L"r4", L"r5", L"r6"};
const std::vector<size_t> kAllFields = {0, 1, 2, 3};

struct TGrid : GridTest::MouseDriver {
  explicit TGrid(Integer cols, Integer rows) : MouseDriver(cols, rows) {
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    grid->GetNavigation()->AllowClipboardShortCuts = true;
  }
  // The text Ctrl+C puts on the clipboard with the focus on a cell.
  std::string Copied(TPoint cell) {
    grid->FocusCell(cell.X, cell.Y);
    ClipTest::Put({});
    grid->SetFocus();
    Pump();
    PostKeyHeld({VK_CONTROL}, 'C');
    return WideToUtf8(Clipboard()->GetAsText());
  }
  // The grid painted, right of the fixed column and its edge (where a
  // node's button and tree lines are).
  std::vector<uint32_t> Painted() {
    GridPaintTest::TDib dib(grid->GetWidth(), grid->GetHeight());
    dib.Fill(clFuchsia);
    grid->PaintTo(dib.DC, 0, 0);
    GdiFlush();
    const int left = grid->CellRect(1, 0).Left + 1;
    std::vector<uint32_t> px;
    for (int y = 0; y < dib.H; ++y) px.insert(px.end(), dib.Bits + y * dib.W + left, dib.Bits + (y + 1) * dib.W);
    return px;
  }
};

// A plain grid holding what s shows.
struct TPlain : TGrid {
  TPlain(const TShows& s, const TEmptied& emptied) : TGrid(Integer(s.fields.size()), Integer(s.ids.size()) + 1) {
    for (size_t k = 0; k < s.fields.size(); ++k) {
      grid->SetGridCell(Integer(k), 0, kRecords[0][s.fields[k]]);
      for (size_t i = 0; i < s.ids.size(); ++i)
        grid->SetGridCell(Integer(k), Integer(i) + 1, RecordOf(s.ids[i], emptied)[s.fields[k]]);
    }
    for (const TBlock& b : s.blocks) grid->MergeCells(b.c, b.r, b.w, b.h);
  }
};

// The six records under a header row.
struct TRecords : TGrid {
  TRecords() : TGrid(4, 7) {
    for (Integer r = 0; r <= 6; ++r)
      for (Integer c = 0; c < 4; ++c) grid->SetGridCell(c, r, kRecords[size_t(r)][size_t(c)]);
  }
};

void FilterOn(TZorOdudazEviv* g, Integer col, const UnicodeString& cond) {
  TFilterData* f = g->GetFilter()->Add();
  f->Column = SmallInt(col);
  f->Condition = cond;
  g->SetFilterActive(true);
}

// A cell's text and merge marks as stored; a cell without properties is an
// unmerged cell.
std::string Stored(TZorOdudazEviv* g, Integer c, Integer r) {
  const TCellProperties* cp = g->FindCellProperties(c, r);
  const bool base = !cp || cp->FIsBaseCell;
  const Integer x = cp ? cp->FCellSpanX : -1, y = cp ? cp->FCellSpanY : -1;
  return WideToUtf8(g->GetGridCell(c, r)) + (base ? " base " : " covered ") + std::to_string(x) + "," +
         std::to_string(y);
}

// Where the grid and the plain grid part, or empty.
std::string Compare(TGrid& got, TPlain& want, TPoint probe) {
  // Each painted right after its copy, with the focus and the selection
  // the copy left.
  const std::string g = got.Copied(probe);
  const std::vector<uint32_t> gp = got.Painted();
  const std::string w = want.Copied(probe);
  const std::vector<uint32_t> wp = want.Painted();
  std::string p;
  if (gp != wp) p += " painted otherwise;";
  if (g != w) p += " Ctrl+C copies '" + g + "' for '" + w + "';";
  return p;
}

// Where the grid parts from what should show during the view and, once End
// ended it, from the records shown whole.
std::string Check(TGrid& t, const TShows& during, const std::function<void()>& End, const TShows& after,
                  const TEmptied& emptied = {}) {
  std::string p;
  {
    TPlain want(during, emptied);
    if (const std::string d = Compare(t, want, during.probe); !d.empty()) p += " during the view:" + d;
  }
  End();
  TPlain want(after, emptied);
  if (const std::string d = Compare(t, want, after.probe); !d.empty()) p += " once shown:" + d;
  const Integer rows = Integer(after.ids.size()) + 1, cols = Integer(after.fields.size());
  if (t.grid->GetAllRowCount() != rows || t.grid->GetRowCount() != rows || t.grid->GetColCount() != cols)
    p += " rows or columns still hidden, or not the records;";
  for (Integer r = 0; r < rows; ++r)
    for (Integer c = 0; c < cols; ++c)
      if (const std::string g = Stored(t.grid, c, r), w = Stored(want.grid, c, r); g != w)
        p += " stored (" + std::to_string(c) + ", " + std::to_string(r) + ") '" + g + "' for '" + w + "';";
  return p;
}

// A case that arranges a view, acts under it, ends it, and what should
// show during the view and after.
struct TViewCase {
  const char* what;
  std::function<void(TZorOdudazEviv*)> view, act, end;
  TShows during, after;
};

// Where each case parts from what should show, one line per failing case.
std::string FailingCases(const std::vector<TViewCase>& cases) {
  std::string all;
  for (const TViewCase& k : cases) {
    TRecords t;
    k.view(t.grid);
    k.act(t.grid);
    const std::string p = Check(t, k.during, [&] { k.end(t.grid); }, k.after);
    if (!p.empty()) all += std::string(k.what) + ":" + p + "\n";
  }
  return all;
}

}  // namespace

TEST(MergeUnderView, ShowsMergedOverTheShownCellsAndStaysSoundOnceShown) {
  struct Case {
    const char* what;
    std::function<void(TZorOdudazEviv*)> view, act, end;
    TShows during;
    std::vector<TBlock> after;  // storage columns, real rows
    TPoint probe;               // the cell copied once every row shows
    TEmptied emptied;
  };
  const auto hideR2 = [](TZorOdudazEviv* g) { g->HideRow(2); };
  const auto showR2 = [](TZorOdudazEviv* g) { g->UnHideRow(2); };
  const auto rome = [](TZorOdudazEviv* g) { FilterOn(g, 2, L"Rome"); };
  const auto filterOff = [](TZorOdudazEviv* g) { g->SetFilterActive(false); };
  const auto closeR2 = [](TZorOdudazEviv* g) { g->AddNode(2, 3), g->ContractNode(2); };
  const auto openR2 = [](TZorOdudazEviv* g) { g->ExpandNode(2); };
  const std::vector<UnicodeString> withoutR2 = {L"r1", L"r3", L"r4", L"r5", L"r6"};
  const Case cases[] = {
      {"Name of r1 and r3 merged, r2 hidden by the program", hideR2,
       [](TZorOdudazEviv* g) { g->MergeCells(1, 1, 1, 2); }, showR2, {withoutR2, kAllFields, {{1, 1, 1, 2}}, {1, 1}},
       {{1, 1, 1, 3}}, {1, 1}},
      {"Amount of r1 and r3 merged, a filter shows the rows of Rome", rome,
       [](TZorOdudazEviv* g) { g->MergeCells(3, 1, 1, 2); }, filterOff,
       {{L"r1", L"r3"}, kAllFields, {{3, 1, 1, 2}}, {3, 2}}, {{3, 1, 1, 3}}, {3, 3}},
      {"Name of r4 and r6 merged, the search box shows them", [](TZorOdudazEviv* g) { g->NarrowDown(L"i"); },
       [](TZorOdudazEviv* g) { g->MergeCells(1, 1, 1, 2); }, [](TZorOdudazEviv* g) { g->NarrowDown(L""); },
       {{L"r4", L"r6"}, kAllFields, {{1, 1, 1, 2}}, {1, 1}}, {{1, 4, 1, 3}}, {1, 5}},
      {"City of r1, r2 and r5 merged, r2's node closed over r3 and r4", closeR2,
       [](TZorOdudazEviv* g) { g->MergeCells(2, 1, 1, 3); }, openR2,
       {{L"r1", L"r2", L"r5", L"r6"}, kAllFields, {{2, 1, 1, 3}}, {2, 3}}, {{2, 1, 1, 5}}, {2, 1}},
      {"Name and Amount of r6 merged, City hidden", [](TZorOdudazEviv* g) { g->HideColumn(2); },
       [](TZorOdudazEviv* g) { g->MergeCells(1, 6, 2, 1); }, [](TZorOdudazEviv* g) { g->UnHideColumn(2); },
       {kAllIds, {0, 1, 3}, {{1, 6, 2, 1}}, {2, 6}}, {{1, 6, 3, 1}}, {3, 6}},
      {"Name and Amount of r1 and r3 merged, r2 and City hidden",
       [](TZorOdudazEviv* g) { g->HideRow(2), g->HideColumn(2); },
       [](TZorOdudazEviv* g) { g->MergeCells(1, 1, 2, 2); },
       [](TZorOdudazEviv* g) { g->UnHideRow(2), g->UnHideColumn(2); },
       {withoutR2, {0, 1, 3}, {{1, 1, 2, 2}}, {1, 1}}, {{1, 1, 3, 3}}, {2, 2}},
      // Splits under a view.
      {"Name of r1 to r3 split from r1 with r2 hidden, r4 and r5 merged below",
       [](TZorOdudazEviv* g) { g->MergeCells(1, 1, 1, 3), g->MergeCells(1, 4, 1, 2), g->HideRow(2); },
       [](TZorOdudazEviv* g) { g->SplitCells(1, 1); }, showR2, {withoutR2, kAllFields, {{1, 3, 1, 2}}, {1, 1}},
       {{1, 4, 1, 2}}, {1, 2}},
      {"Amount of r1 to r3 split from r3, the filter shows r1 and r3",
       [](TZorOdudazEviv* g) { g->MergeCells(3, 1, 1, 3), FilterOn(g, 2, L"Rome"); },
       [](TZorOdudazEviv* g) { g->SplitCells(3, 2); }, filterOff, {{L"r1", L"r3"}, kAllFields, {}, {3, 1}}, {},
       {3, 1}},
      {"City of r1 to r5 split from r5, r2's node closed over r3 and r4",
       [](TZorOdudazEviv* g) { g->MergeCells(2, 1, 1, 5), g->AddNode(2, 3), g->ContractNode(2); },
       [](TZorOdudazEviv* g) { g->SplitCells(2, 3); }, openR2, {{L"r1", L"r2", L"r5", L"r6"}, kAllFields, {}, {2, 1}},
       {}, {2, 3}},
      {"Name of r4 and r6 merged in the search box, split from r5 with r4 hidden",
       [](TZorOdudazEviv* g) { g->NarrowDown(L"i"); },
       [](TZorOdudazEviv* g) {
         g->MergeCells(1, 1, 1, 2), g->NarrowDown(L""), g->HideRow(4);
         g->SplitCells(1, 4);
       },
       [](TZorOdudazEviv* g) { g->UnHideRow(4); }, {{L"r1", L"r2", L"r3", L"r5", L"r6"}, kAllFields, {}, {1, 4}}, {},
       {1, 5}},
      {"Name of r3 and r4 merged, r3 hidden, Name of r4 to r6 cleared",
       [](TZorOdudazEviv* g) { g->MergeCells(1, 3, 1, 2), g->HideRow(3); },
       [](TZorOdudazEviv* g) { g->ClearRect(1, 3, 1, 5); }, [](TZorOdudazEviv* g) { g->UnHideRow(3); },
       {{L"r1", L"r2", L"r4", L"r5", L"r6"}, kAllFields, {}, {1, 3}}, {}, {1, 3},
       {{L"r4", 1}, {L"r5", 1}, {L"r6", 1}}},
  };
  std::vector<std::string> failing;
  for (const Case& k : cases) {
    TRecords t;
    k.view(t.grid);
    k.act(t.grid);
    const std::string p = Check(t, k.during, [&] { k.end(t.grid); }, {kAllIds, kAllFields, k.after, k.probe}, k.emptied);
    if (!p.empty()) failing.push_back(std::string(k.what) + ":" + p);
  }
  std::string all;
  for (const auto& f : failing) all += f + "\n";
  EXPECT_TRUE(failing.empty()) << failing.size() << " failing cases of " << std::size(cases) << ":\n" << all;
}

// A header click sorts the shown records among the hidden ones, which keep
// their places; with the column merges on, every block the sort would cut
// is split first, also one right below a block that reaches over hidden
// rows, and the merges are made again over the rows as sorted.
TEST(MergeUnderView, SortingSplitsEveryBlockItWouldCut) {
  TRecords t;
  t.grid->GetSortSettings()->SetShow(true);
  t.grid->GetSortSettings()->AutoColumnMerge = true;
  // Shown: r1, r4, r5, r6, no two of a City. Name of r1 to r4 and of r5
  // and r6 merged.
  t.grid->HideRows(2, 3);
  t.grid->GetMergedColumns()->Add(2);
  t.grid->MergeCells(1, 1, 1, 2);
  t.grid->MergeCells(1, 3, 1, 2);
  t.Click(2, 0);  // City, ascending: Lima r4, Lima r6, Oslo r5, Rome r1
  t.grid->GetSortSettings()->SetShow(false);  // the plain grid has no sort mark
  const std::string p = Check(t, {{L"r4", L"r6", L"r5", L"r1"}, kAllFields, {{2, 1, 1, 2}}, {2, 1}},
                              [&] { t.grid->UnHideRows(2, 3); },
                              {{L"r4", L"r2", L"r3", L"r6", L"r5", L"r1"}, kAllFields, {{2, 1, 1, 4}}, {2, 2}});
  EXPECT_EQ("", p);
}

// Rows removed, inserted or moved beside a block (City and Amount of r3 to
// r5) leave it as it was, also while its top row is hidden and the row
// taken out is the shown one right above the hidden run; a row removed,
// inserted or moved within it splits it, its hidden cells too, and every
// cell keeps its own text. What should show is read where the user meets it
// during the view, and the records, texts and merge marks once every row
// shows.
TEST(MergeUnderView, RowsGoingBesideABlockLeaveItAndWithinItSplitIt) {
  struct Case {
    const char* what;
    std::function<void(TZorOdudazEviv*)> view, act, end;
    TShows during;
    std::vector<UnicodeString> ids;  // the records once shown
    std::vector<TBlock> after;
    TPoint probe;
  };
  const auto none = [](TZorOdudazEviv*) {};
  const auto hideR2R3 = [](TZorOdudazEviv* g) { g->HideRows(2, 3); };
  const auto showAll = [](TZorOdudazEviv* g) { g->UnHideRowsAll(); };
  const std::vector<UnicodeString> withoutR1 = {L"r2", L"r3", L"r4", L"r5", L"r6"},
                                   withoutR2 = {L"r1", L"r3", L"r4", L"r5", L"r6"};
  const std::vector<TBlock> atR3 = {{2, 3, 2, 3}}, belowR2 = {{2, 2, 2, 3}};
  const Case cases[] = {
      // Beside it.
      {"the shown row above hidden r2 and r3 removed", hideR2R3, [](TZorOdudazEviv* g) { g->RemoveRows(1, 1); },
       showAll, {{L"r4", L"r5", L"r6"}, kAllFields, {{2, 1, 2, 2}}, {3, 2}}, withoutR1, belowR2, {1, 3}},
      {"the same through the selection", hideR2R3,
       [](TZorOdudazEviv* g) { g->FocusCell(1, 1), g->RemoveSelectedRows(); }, showAll,
       {{L"r4", L"r5", L"r6"}, kAllFields, {{2, 1, 2, 2}}, {3, 2}}, withoutR1, belowR2, {1, 3}},
      {"hidden r2 removed as the guide shows", hideR2R3,
       [](TZorOdudazEviv* g) {
         g->BeginUpdate();
         g->UnHideRow(2);
         g->RemoveRows(g->DisplRowIndex(2), 1);
         g->EndUpdate();
       },
       showAll, {{L"r1", L"r4", L"r5", L"r6"}, kAllFields, {{2, 2, 2, 2}}, {3, 2}}, withoutR2, belowR2, {1, 4}},
      {"the shown row above removed in the search box", [](TZorOdudazEviv* g) { g->NarrowDown(L"r", 1); },
       [](TZorOdudazEviv* g) { g->RemoveRows(1, 1); }, [](TZorOdudazEviv* g) { g->NarrowDown(L"", 1); },
       {{L"r4"}, kAllFields, {{2, 1, 2, 1}}, {3, 1}}, withoutR2, belowR2, {3, 3}},
      {"r1 moved last over hidden r2 and r3", hideR2R3, [](TZorOdudazEviv* g) { g->MoveRow(1, 4); }, showAll,
       {{L"r4", L"r5", L"r6", L"r1"}, kAllFields, {{2, 1, 2, 2}}, {2, 2}},
       {L"r2", L"r3", L"r4", L"r5", L"r6", L"r1"}, belowR2, {3, 4}},
      {"a row inserted below it, r5 hidden", [](TZorOdudazEviv* g) { g->HideRow(5); },
       [](TZorOdudazEviv* g) { g->InsertRows(5, 1); }, showAll,
       {{L"r1", L"r2", L"r3", L"r4", L"", L"r6"}, kAllFields, {{2, 3, 2, 2}}, {3, 4}},
       {L"r1", L"r2", L"r3", L"r4", L"r5", L"", L"r6"}, atR3, {1, 5}},
      // Within it.
      {"r4 removed", none, [](TZorOdudazEviv* g) { g->RemoveRows(4, 1); }, none,
       {{L"r1", L"r2", L"r3", L"r5", L"r6"}, kAllFields, {}, {2, 3}}, {L"r1", L"r2", L"r3", L"r5", L"r6"}, {},
       {3, 4}},
      {"a row inserted before r4", none, [](TZorOdudazEviv* g) { g->InsertRows(4, 1); }, none,
       {{L"r1", L"r2", L"r3", L"", L"r4", L"r5", L"r6"}, kAllFields, {}, {2, 3}},
       {L"r1", L"r2", L"r3", L"", L"r4", L"r5", L"r6"}, {}, {3, 5}},
      {"r1 moved between r4 and r5", none, [](TZorOdudazEviv* g) { g->MoveRow(1, 4); }, none,
       {{L"r2", L"r3", L"r4", L"r1", L"r5", L"r6"}, kAllFields, {}, {2, 4}},
       {L"r2", L"r3", L"r4", L"r1", L"r5", L"r6"}, {}, {3, 2}},
      {"r4 moved last", none, [](TZorOdudazEviv* g) { g->MoveRow(4, 6); }, none,
       {{L"r1", L"r2", L"r3", L"r5", L"r6", L"r4"}, kAllFields, {}, {3, 6}},
       {L"r1", L"r2", L"r3", L"r5", L"r6", L"r4"}, {}, {2, 4}},
      {"r4 removed through a row list", none,
       [](TZorOdudazEviv* g) {
         TIntList rows;
         rows.Add(4);
         g->RemoveRowList(&rows);
       },
       none, {{L"r1", L"r2", L"r3", L"r5", L"r6"}, kAllFields, {}, {2, 3}}, {L"r1", L"r2", L"r3", L"r5", L"r6"}, {},
       {3, 4}},
      // By their own Cities r3 (Rome), r5 (Oslo) and r6 (Lima) are the
      // duplicates: r4 and r5 show the block's Rome and stay records of
      // their own.
      {"the duplicates of City removed", none, [](TZorOdudazEviv* g) { g->RemoveDuplicates(2, false); }, none,
       {{L"r1", L"r2", L"r4"}, kAllFields, {}, {2, 3}}, {L"r1", L"r2", L"r4"}, {}, {2, 3}},
      {"r3 and r5 removed, r4 hidden", [](TZorOdudazEviv* g) { g->HideRow(4); },
       [](TZorOdudazEviv* g) { g->RemoveRows(3, 2); }, showAll, {{L"r1", L"r2", L"r6"}, kAllFields, {}, {2, 3}},
       {L"r1", L"r2", L"r4", L"r6"}, {}, {2, 3}},
  };
  std::vector<std::string> failing;
  for (const Case& k : cases) {
    TRecords t;
    t.grid->MergeCells(2, 3, 2, 3);
    k.view(t.grid);
    k.act(t.grid);
    const std::string p = Check(t, k.during, [&] { k.end(t.grid); }, {k.ids, kAllFields, k.after, k.probe});
    if (!p.empty()) failing.push_back(std::string(k.what) + ":" + p);
  }
  std::string all;
  for (const auto& f : failing) all += f + "\n";
  EXPECT_TRUE(failing.empty()) << failing.size() << " failing cases of " << std::size(cases) << ":\n" << all;
}

// A column moved or swapped keeps a block whole only when all its columns
// land side by side in their order, hidden ones among them counted; any
// other block it would tear is split, every cell keeping its own text. Left
// whole, the block's first cell would carry its span over columns it was
// never merged over, or past the last one.
TEST(MergeUnderView, AColumnMoveKeepsABlockOnlyWhenItsColumnsStayInOrder) {
  const auto none = [](TZorOdudazEviv*) {};
  const auto nameAndCity = [](TZorOdudazEviv* g) { g->MergeCells(1, 1, 2, 3); };
  const auto cityHidden = [](TZorOdudazEviv* g) { g->HideColumn(2), g->MergeCells(1, 1, 2, 2); };
  const auto showCity = [](TZorOdudazEviv* g) { g->UnHideColumnsAll(); };
  const std::vector<TViewCase> cases = {
      {"Name moved last out of Name and City", nameAndCity, [](TZorOdudazEviv* g) { g->MoveColumn(1, 3); }, none,
       {kAllIds, {0, 2, 3, 1}, {}, {1, 1}}, {kAllIds, {0, 2, 3, 1}, {}, {1, 1}}},
      {"Amount moved in front of Name and City", nameAndCity, [](TZorOdudazEviv* g) { g->MoveColumn(3, 1); }, none,
       {kAllIds, {0, 3, 1, 2}, {{2, 1, 2, 3}}, {2, 2}}, {kAllIds, {0, 3, 1, 2}, {{2, 1, 2, 3}}, {3, 3}}},
      {"Name and City swapped", nameAndCity, [](TZorOdudazEviv* g) { g->SwapColumns(1, 2); }, none,
       {kAllIds, {0, 2, 1, 3}, {}, {1, 2}}, {kAllIds, {0, 2, 1, 3}, {}, {2, 2}}},
      {"City of r1-r3 moved with its column", [](TZorOdudazEviv* g) { g->MergeCells(2, 1, 1, 3); },
       [](TZorOdudazEviv* g) { g->SwapColumns(2, 3); }, none, {kAllIds, {0, 1, 3, 2}, {{3, 1, 1, 3}}, {3, 2}},
       {kAllIds, {0, 1, 3, 2}, {{3, 1, 1, 3}}, {3, 3}}},
      // Name to Amount of r1-r2 with City hidden between.
      {"Name and Amount swapped around hidden City", cityHidden, [](TZorOdudazEviv* g) { g->SwapColumns(1, 2); },
       showCity, {kAllIds, {0, 3, 1}, {}, {1, 1}}, {kAllIds, {0, 3, 2, 1}, {}, {3, 2}}},
      {"Name moved behind Amount over hidden City", cityHidden, [](TZorOdudazEviv* g) { g->MoveColumn(1, 2); },
       showCity, {kAllIds, {0, 3, 1}, {}, {2, 1}}, {kAllIds, {0, 2, 3, 1}, {}, {1, 2}}},
  };
  EXPECT_EQ("", FailingCases(cases));
}

// The blocks that rows going leave whole or split, where a wrong one would
// stand over other records: a block merged again over fewer rows keeps a
// stale mark in the row it no longer covers, which a row moved or removed
// there must not take for the block; a block in the last column, with
// another column hidden, is split when a record within it goes; MoveRows
// taking a row out of a block splits it, so no record moving in lies under it.
TEST(MergeUnderView, RowsGoingLeaveTheBlocksTheyShould) {
  const auto none = [](TZorOdudazEviv*) {};
  const auto mergedAgain = [](TZorOdudazEviv* g) { g->MergeCells(1, 1, 1, 3), g->MergeCells(1, 1, 1, 2); };
  const std::vector<UnicodeString> withoutR3 = {L"r1", L"r2", L"r4", L"r5", L"r6"},
                                   r3Last = {L"r1", L"r2", L"r4", L"r5", L"r6", L"r3"};
  const std::vector<TViewCase> cases = {
      {"r3 removed below Name of r1-r2, merged again from r1-r3", mergedAgain,
       [](TZorOdudazEviv* g) { g->RemoveRows(3, 1); }, none, {withoutR3, kAllFields, {{1, 1, 1, 2}}, {1, 1}},
       {withoutR3, kAllFields, {{1, 1, 1, 2}}, {1, 2}}},
      {"r3 moved last from below Name of r1-r2, merged again from r1-r3", mergedAgain,
       [](TZorOdudazEviv* g) { g->MoveRow(3, 6); }, none, {r3Last, kAllFields, {{1, 1, 1, 2}}, {1, 1}},
       {r3Last, kAllFields, {{1, 1, 1, 2}}, {1, 6}}},
      {"r2 removed from Amount of r1-r3, Name hidden",
       [](TZorOdudazEviv* g) { g->MergeCells(3, 1, 1, 3), g->HideColumn(1); },
       [](TZorOdudazEviv* g) { g->RemoveRows(2, 1); }, [](TZorOdudazEviv* g) { g->UnHideColumnsAll(); },
       {{L"r1", L"r3", L"r4", L"r5", L"r6"}, {0, 2, 3}, {}, {2, 1}},
       {{L"r1", L"r3", L"r4", L"r5", L"r6"}, kAllFields, {}, {3, 2}}},
      {"r2 moved by MoveRows out of Name of r1-r3", [](TZorOdudazEviv* g) { g->MergeCells(1, 1, 1, 3); },
       [](TZorOdudazEviv* g) { g->MoveRows(2, 5, 1); }, none,
       {{L"r1", L"r3", L"r4", L"r2", L"r5", L"r6"}, kAllFields, {}, {1, 2}},
       {{L"r1", L"r3", L"r4", L"r2", L"r5", L"r6"}, kAllFields, {}, {1, 1}}},
  };
  EXPECT_EQ("", FailingCases(cases));
}

// Text typed into the editor and taken with Enter lands in the cell typed
// into, or in the block as shown when the cell is one of a block: never in
// another record or a hidden column; undone, also after the view ended, the
// cell written gets its text back. Name is moved last, City and Amount of r1
// to r3 merged, then a column of the block (and a row) hidden.
TEST(MergeUnderView, TypedTextLandsInTheCellTypedInto) {
  struct Case {
    const char* what;
    std::function<void(TZorOdudazEviv*)> view;
    TPoint typed;        // display cell
    Integer col, row;    // the stored cell that takes the text (real)
    std::function<void(TZorOdudazEviv*)> then = nullptr;  // after the typing, before the undo
  } cases[] = {
      {"Name of r2, Amount hidden", [](TZorOdudazEviv* g) { g->HideColumn(2); }, {2, 2}, 3, 2},
      {"Name of r2, City hidden", [](TZorOdudazEviv* g) { g->HideColumn(1); }, {2, 2}, 3, 2},
      {"Name of r2, nothing hidden", [](TZorOdudazEviv*) {}, {3, 2}, 3, 2},
      {"the block at r2, City hidden", [](TZorOdudazEviv* g) { g->HideColumn(1); }, {1, 2}, 2, 1},
      {"the block at r3, r1 and Amount hidden", [](TZorOdudazEviv* g) { g->HideRow(1), g->HideColumn(2); },
       {1, 2}, 1, 2},
      // The cell typed into is covered by another block when undone: it
      // gets its text back, the new block's first cell keeps its own.
      {"the block at r1, merged again from # before the undo", [](TZorOdudazEviv*) {}, {1, 1}, 1, 1,
       [](TZorOdudazEviv* g) { g->SplitCells(1, 1), g->MergeCells(0, 1, 2, 1); }},
      // A cell of its own when typed into, covered by a block merged since:
      // the undo writes the cell, not the block's first cell (another
      // record, another column).
      {"Name of r2, then Name of r1 and r2 merged", [](TZorOdudazEviv*) {}, {3, 2}, 3, 2,
       [](TZorOdudazEviv* g) { g->MergeCells(3, 1, 1, 2); }},
      {"Name of r5, then Amount and Name of r4 and r5 merged", [](TZorOdudazEviv*) {}, {3, 5}, 3, 5,
       [](TZorOdudazEviv* g) { g->MergeCells(2, 4, 2, 2); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TRecords t;
    TZorOdudazEviv* g = t.grid;
    TZevIrorUndoRedo undo(nullptr);
    g->SetUndoRedo(&undo);
    g->SetOptions(g->GetOptions() + TGridOptions{goEditing});
    g->MoveColumn(1, 3);  // #, City, Amount, Name
    g->MergeCells(1, 1, 2, 3);
    k.view(g);
    g->FocusCell(k.typed.X, k.typed.Y);
    g->SetFocus();
    EditingTest::Pump();
    EditingTest::Type(L"Zoe");
    EditingTest::Key(VK_RETURN);
    g->UnHideColumnsAll();
    g->UnHideRowsAll();
    if (k.then) k.then(g);
    // Undone once every cell shows, the cell written gets its text back.
    const size_t fields[] = {0, 2, 3, 1};
    for (bool undone : {false, true}) {
      if (undone) undo.Undo();
      for (Integer r = 1; r <= 6; ++r)
        for (Integer c = 0; c < 4; ++c) {
          const UnicodeString want = c == k.col && r == k.row && !undone ? L"Zoe" : kRecords[size_t(r)][fields[c]];
          EXPECT_EQ(WideToUtf8(want), WideToUtf8(g->GetGridCell(c, r)))
              << "column " << c << ", r" << r << (undone ? " undone" : "");
        }
    }
  }
}

// F2 or Enter on a cell a block covers opens the editor on the block as
// shown, in its first shown cell, as typing does: the keys that follow
// (End, a character, Enter) edit the block's text, which goes into the cell
// the block shows first, and into no other. City and Amount of r1 to r3
// merged, then a column of the block or a row of it hidden.
TEST(MergeUnderView, F2AndEnterOpenTheEditorOnTheBlockAsShown) {
  struct Case {
    const char* what;
    std::function<void(TZorOdudazEviv*)> view;
    TPoint focus;     // display cell, covered
    Integer col, row;  // the stored cell the block shows first (real)
  } cases[] = {
      {"nothing hidden", [](TZorOdudazEviv*) {}, {3, 3}, 2, 1},
      {"City hidden", [](TZorOdudazEviv* g) { g->HideColumn(2); }, {2, 3}, 3, 1},
      {"r1 hidden", [](TZorOdudazEviv* g) { g->HideRow(1); }, {3, 2}, 2, 2},
      {"r1 and City hidden", [](TZorOdudazEviv* g) { g->HideRow(1), g->HideColumn(2); }, {2, 2}, 3, 2},
  };
  for (const Word opener : {Word(VK_F2), Word(VK_RETURN)})
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(k.what) + (opener == VK_F2 ? ", F2" : ", Enter"));
      TRecords t;
      TZorOdudazEviv* g = t.grid;
      g->SetOptions(g->GetOptions() + TGridOptions{goEditing});
      g->MergeCells(2, 1, 2, 3);
      k.view(g);
      g->FocusCell(k.focus.X, k.focus.Y);
      g->SetFocus();
      EditingTest::Pump();
      EditingTest::Key(opener);
      EXPECT_TRUE(g->EditMode);
      EditingTest::Key(VK_END);
      EditingTest::Type(L"7");
      EditingTest::Key(VK_RETURN);
      EXPECT_FALSE(g->EditMode);
      g->UnHideColumnsAll();
      g->UnHideRowsAll();
      for (Integer r = 1; r <= 6; ++r)
        for (Integer c = 0; c < 4; ++c) {
          const UnicodeString own = kRecords[size_t(r)][size_t(c)];
          EXPECT_EQ(WideToUtf8(c == k.col && r == k.row ? own + L"7" : own), WideToUtf8(g->GetGridCell(c, r)))
              << "column " << c << ", r" << r;
        }
    }
}

// A column inserted or removed within a block that lies in hidden rows
// splits it as it would on shown rows: once shown, no cell of the row is
// merged over a column it was never merged with, and every text is there.
TEST(MergeUnderView, AColumnInsertedOrRemovedWithinABlockOnHiddenRowsSplitsIt) {
  struct Case {
    const char* what;
    std::function<void(TZorOdudazEviv*)> act;
    std::vector<const char*> r3;  // r3's texts once shown
  } cases[] = {
      {"a column inserted before City", [](TZorOdudazEviv* g) { g->InsertCols(2, 1); },
       {"r3", "Cleo", "", "Rome", "30"}},
      {"City removed", [](TZorOdudazEviv* g) { g->RemoveCols(2, 1); }, {"r3", "Cleo", "30"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TRecords t;
    t.grid->MergeCells(1, 3, 3, 1);  // Name, City and Amount of r3
    t.grid->HideRow(3);
    k.act(t.grid);
    t.grid->UnHideRow(3);
    ASSERT_EQ(Integer(k.r3.size()), t.grid->GetColCount());
    for (Integer c = 0; c < t.grid->GetColCount(); ++c)
      EXPECT_EQ(std::string(k.r3[size_t(c)]) + " base -1,-1", Stored(t.grid, c, 3)) << "column " << c;
  }
}

// A filter tests the text a cell shows: over a covered cell, its block's
// text as the view shows it, whose base may be a hidden record's cell, in a
// hidden column, or a row its offsets count that the view hides.
TEST(MergeUnderView, AFilterTestsTheTextABlockShows) {
  struct Case {
    const char* what;
    std::function<void(TZorOdudazEviv*)> view;
    Integer col;
    const wchar_t* cond;
    std::vector<UnicodeString> shown;  // the records the filter leaves shown
  } cases[] = {
      {"Anna over r1-r3, r2 hidden", [](TZorOdudazEviv* g) { g->MergeCells(1, 1, 1, 3), g->HideRow(2); }, 1,
       L"Anna", {L"r1", L"r3"}},
      {"Anna over r1-r3, r1 hidden: Bert shows", [](TZorOdudazEviv* g) { g->MergeCells(1, 1, 1, 3), g->HideRow(1); },
       1, L"Bert", {L"r2", L"r3"}},
      {"Bert over r2's Name and City, Name hidden: Oslo shows",
       [](TZorOdudazEviv* g) { g->MergeCells(1, 2, 2, 1), g->HideColumn(1); }, 2, L"Oslo", {L"r2", L"r5"}},
      {"Anna over r1-r3, nothing hidden", [](TZorOdudazEviv* g) { g->MergeCells(1, 1, 1, 3); }, 1, L"Anna",
       {L"r1", L"r2", L"r3"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TRecords t;
    TZorOdudazEviv* g = t.grid;
    k.view(g);
    FilterOn(g, k.col, k.cond);
    std::vector<UnicodeString> shown;
    for (Integer r = 1; r < g->GetRowCount(); ++r) shown.push_back(g->GetCells(0, g->RealRowIndex(r)));
    EXPECT_EQ(k.shown, shown);
    g->RemoveAllFilters();
    g->UnHideColumnsAll();
    g->UnHideRowsAll();
    for (Integer r = 0; r <= 6; ++r)
      for (Integer c = 0; c < 4; ++c)
        EXPECT_EQ(WideToUtf8(kRecords[size_t(r)][size_t(c)]), WideToUtf8(g->GetGridCell(c, r)));
  }
}

// Cells merged from a contracted node's row show merged over the shown rows
// they were merged over, whether the cell had properties before (a node's
// row keeps the properties it had when contracted) or not; expanded, the
// block stands over the node's rows too, as a block merged over hidden rows
// does.
TEST(MergeUnderView, CellsMergedFromAContractedNodesRowShowMerged) {
  for (const bool props : {true, false}) {
    SCOPED_TRACE(props ? "the cell had properties" : "a plain cell");
    TRecords t;
    TZorOdudazEviv* g = t.grid;
    g->AddNode(1, 3);  // r1 over r2 and r3
    if (props) g->GetCellProperties(1, 1);
    g->ContractNode(1);  // shown: r1, r4, r5, r6
    g->MergeCells(1, 1, 1, 2);
    const std::string p = Check(t, {{L"r1", L"r4", L"r5", L"r6"}, kAllFields, {{1, 1, 1, 2}}, {1, 2}},
                                [&] { g->ExpandNode(1); }, {kAllIds, kAllFields, {{1, 1, 1, 4}}, {1, 3}});
    EXPECT_EQ("", p);
  }
}

// A sort splits each block it would cut, and only those: a block whose rows
// it carries together and in order, or a block one row high, goes with its
// rows; any other one is split first, its hidden cells too, and every cell
// keeps its own text. Left whole, the cells' offsets would point at
// whatever the sort put there: a block reaching past the last row, over
// another record.
TEST(MergeUnderView, ASortSplitsTheBlocksItWouldCut) {
  struct Case {
    const char* what;
    std::function<void(TZorOdudazEviv*)> act;
    TShows after;
    TEmptied emptied;
  } cases[] = {
      {"Anna over r1-r3, by City", [](TZorOdudazEviv* g) { g->MergeCells(1, 1, 1, 3), g->Sort(2, sdAscending); },
       {{L"r4", L"r6", L"r2", L"r5", L"r1", L"r3"}, kAllFields, {}, {1, 5}}},
      {"Anna over Name and City of r1, by Amount down",
       [](TZorOdudazEviv* g) { g->MergeCells(1, 1, 2, 1), g->Sort(3, sdDescending); },
       {{L"r6", L"r5", L"r4", L"r3", L"r2", L"r1"}, kAllFields, {{1, 6, 2, 1}}, {1, 6}}},
      {"Bert over r2-r3, carried up together by Amount",
       [](TZorOdudazEviv* g) {
         g->SetGridCell(3, 2, L""), g->SetGridCell(3, 3, L"");
         g->MergeCells(1, 2, 1, 2), g->Sort(3, sdAscending);
       },
       {{L"r2", L"r3", L"r1", L"r4", L"r5", L"r6"}, kAllFields, {{1, 1, 1, 2}}, {1, 2}},
       {{L"r2", 3}, {L"r3", 3}}},
      {"Anna over r1-r3, indexed by City and Amount down",
       [](TZorOdudazEviv* g) {
         g->MergeCells(1, 1, 1, 3);
         g->GetSortIndexes()->AddIndex(2, true);
         g->GetSortIndexes()->AddIndex(3, false);
         g->QSortIndexed();
       },
       {{L"r6", L"r4", L"r5", L"r2", L"r3", L"r1"}, kAllFields, {}, {1, 5}}},
      // A hidden column shows no block: a sort by it reads each record's
      // own text there, not the text of the block over it.
      {"Anna over Name and City of r1, City hidden, by City",
       [](TZorOdudazEviv* g) {
         g->MergeCells(1, 1, 2, 1), g->HideColumn(2);
         g->Sort(2, sdAscending), g->UnHideColumn(2);
       },
       {{L"r4", L"r6", L"r2", L"r5", L"r1", L"r3"}, kAllFields, {{1, 5, 2, 1}}, {1, 5}}},
      {"Oslo over City and Amount of r2, Amount hidden, indexed by Amount down",
       [](TZorOdudazEviv* g) {
         g->MergeCells(2, 2, 2, 1), g->HideColumn(3);
         g->GetSortIndexes()->AddIndex(3, false);
         g->QSortIndexed();
         g->UnHideColumn(3);
       },
       {{L"r6", L"r5", L"r4", L"r3", L"r2", L"r1"}, kAllFields, {{2, 5, 2, 1}}, {2, 5}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TRecords t;
    k.act(t.grid);
    EXPECT_EQ("", Check(t, k.after, [] {}, k.after, k.emptied));
  }
  // A block whose rows move together, but onto shown rows with a hidden row
  // between them, is cut by the sort: the hidden row keeps its place.
  {
    TRecords t;
    TZorOdudazEviv* g = t.grid;
    g->SetGridCell(3, 4, L"");
    g->MergeCells(1, 1, 1, 2);  // Anna over r1 and r2
    g->HideRow(3);
    g->Sort(3, sdAscending);  // r4, r1, r2, r5, r6 shown; r3 stays third
    EXPECT_EQ("", Check(t, {{L"r4", L"r1", L"r2", L"r5", L"r6"}, kAllFields, {}, {1, 2}}, [&] { g->UnHideRows(3, 3); },
                        {{L"r4", L"r1", L"r3", L"r2", L"r5", L"r6"}, kAllFields, {}, {1, 2}}, {{L"r4", 3}}));
  }
  // Sorting one column moves that column's cells only: a block over it is
  // split, also one whose cells move together in order (onto records it
  // was never merged over), and a block beside it stays.
  {
    TRecords t;
    TZorOdudazEviv* g = t.grid;
    g->MergeCells(1, 1, 1, 3);  // Name of r1-r3
    g->MergeCells(2, 4, 2, 1);  // City and Amount of r4
    g->GetSortSettings()->SingleColumn = true;
    g->Sort(2, sdDescending);
    EXPECT_EQ(TPoint(0, 2), g->CellSpan(1, 1));
    for (Integer r = 1; r <= 6; ++r) EXPECT_FALSE(g->IsMergedCell(2, r)) << "City of row " << r;
    EXPECT_EQ("40 base -1,-1", Stored(g, 3, 4));
  }
  {
    TRecords t;
    TZorOdudazEviv* g = t.grid;
    g->SetGridCell(3, 1, L"70");
    g->MergeCells(3, 2, 1, 3);  // Amount of r2-r4, carried one row up
    g->GetSortSettings()->SingleColumn = true;
    g->Sort(3, sdAscending);
    for (Integer r = 1; r <= 6; ++r)
      EXPECT_EQ(std::to_string(10 * r + 10) + " base -1,-1", Stored(g, 3, r)) << "Amount of row " << r;
  }
  // With NormalCellsOnly the fixed column 0 keeps its place: a block there
  // stays where it is, and a block over columns 0 and 1, which the sort
  // would cut, is split.
  {
    TRecords t;
    TZorOdudazEviv* g = t.grid;
    g->GetSortSettings()->NormalCellsOnly = true;
    g->MergeCells(0, 1, 1, 2);  // # of r1-r2
    g->MergeCells(0, 5, 2, 1);  // # and Name of r5
    g->Sort(3, sdDescending);
    EXPECT_EQ("r1 base 0,1|r2 covered 0,1|r5 base -1,-1|Eve base -1,-1",
              Stored(g, 0, 1) + "|" + Stored(g, 0, 2) + "|" + Stored(g, 0, 5) + "|" + Stored(g, 1, 2));
  }
  // A block reaching a hidden row is split when its shown rows move; once
  // shown, every record is whole and no cell is merged.
  {
    TRecords t;
    TZorOdudazEviv* g = t.grid;
    g->MergeCells(1, 1, 1, 3);
    g->HideRow(2);
    g->Sort(2, sdAscending);
    g->UnHideRowsAll();
    std::multiset<std::string> got, want;
    for (Integer r = 1; r <= 6; ++r) {
      std::string line, wanted;
      for (Integer c = 0; c < 4; ++c) {
        line += Stored(g, c, r) + "|";
        wanted += WideToUtf8(kRecords[size_t(r)][size_t(c)]) + " base -1,-1|";
      }
      got.insert(line);
      want.insert(wanted);
    }
    EXPECT_EQ(want, got);
  }
}
