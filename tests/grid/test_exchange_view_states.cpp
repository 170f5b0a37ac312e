// Saving while a view is in force: six records under every kind of view,
// written in each format that also reads and loaded into a fresh grid. What
// comes back is checked against the records as this test computes them:
// every record the view shows (every record for a copy between grids) with
// each of its texts in the column it was shown in (and, in the formats that
// keep widths, that column's width), no node of the loaded grid claiming a
// record its node did not hold, in the binary file the merged blocks the
// view showed over the same records, and the saved grid as it was.
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "exchange_test_util.h"
#include "grid/model/GridFilter.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridSettings.h"

using namespace ExchangeTest;

namespace {

using Record = std::vector<UnicodeString>;  // #, Name, City, Amount

// The header row first: it is saved with the records (the fixed cells are)
// and shows where each column landed.
const std::vector<Record> kRecords = {
    {L"#", L"Name", L"City", L"Amount"},
    {L"r1", L"Anna", L"Rome", L"10"}, {L"r2", L"Ben", L"Oslo", L"20"}, {L"r3", L"Cleo", L"Rome", L"30"},
    {L"r4", L"Dan", L"Lima", L"40"},  {L"r5", L"Eve", L"Oslo", L"50"}, {L"r6", L"Fay", L"Lima", L"60"},
};

// The width of each record field's column: each its own.
Integer FieldWidth(size_t field) { return 40 + 10 * Integer(field); }

// A header row and the six records; no fixed column.
GridPtr Records() {
  auto g = NewGrid(4, 7);
  g->SetFixedCols(0);
  for (Integer c = 0; c < 4; ++c) g->SetColWidths(c, FieldWidth(size_t(c)));
  for (Integer r = 0; r <= 6; ++r)
    for (Integer c = 0; c < 4; ++c) g->SetGridCell(c, r, kRecords[size_t(r)][size_t(c)]);
  return g;
}

void FilterOn(TZorOdudazEviv* g, Integer col, const UnicodeString& cond) {
  TFilterData* f = g->GetFilter()->Add();
  f->Column = col;
  f->Condition = cond;
  g->SetFilterActive(true);
}

struct ViewState {
  const char* what;
  std::function<void(TZorOdudazEviv*)> arrange;
  std::set<UnicodeString> out;     // records the view leaves out, by #
  std::vector<size_t> columns;     // record fields a view format writes, in order
  std::vector<size_t> stored;      // record fields the grid still stores
  bool ordered;                    // records come back in the order of the ids given
  std::vector<UnicodeString> order;
};

const std::vector<size_t> kAll = {0, 1, 2, 3};
const std::vector<size_t> kNoCity = {0, 1, 3};

std::vector<ViewState> States() {
  auto grouped = [](std::function<void(TZorOdudazEviv*)> before, std::function<void(TZorOdudazEviv*)> after) {
    return [before, after](TZorOdudazEviv* g) {
      if (before) before(g);
      g->Group(2);
      if (after) after(g);
    };
  };
  return {
      {"no view", nullptr, {}, kAll, kAll, true, {L"r1", L"r2", L"r3", L"r4", L"r5", L"r6"}},
      {"a filter", [](TZorOdudazEviv* g) { FilterOn(g, 3, L">25"); }, {L"r1", L"r2"}, kAll, kAll, false, {}},
      {"the search box", [](TZorOdudazEviv* g) { g->NarrowDown(L"i"); }, {L"r1", L"r2", L"r3", L"r5"}, kAll, kAll,
       false, {}},
      {"grouped", grouped(nullptr, nullptr), {}, kNoCity, kNoCity, false, {}},
      {"grouped, a group closed", grouped(nullptr, [](TZorOdudazEviv* g) { g->ContractNode(g->RealRowIndex(1)); }),
       {L"r4", L"r6"}, kNoCity, kNoCity, false, {}},
      {"grouped with counts", grouped([](TZorOdudazEviv* g) { g->GetGrouping()->ShowGroupCount = true; }, nullptr),
       {}, kNoCity, kNoCity, false, {}},
      {"grouped with summaries",
       grouped([](TZorOdudazEviv* g) { g->GetGrouping()->Summary = true; }, [](TZorOdudazEviv* g) { g->GroupSum(2); }),
       {}, kNoCity, kNoCity, false, {}},
      {"a node contracted",
       [](TZorOdudazEviv* g) {
         g->AddNode(2, 3);
         g->ContractNode(2);
       },
       {L"r3", L"r4"}, kAll, kAll, true, {L"r1", L"r2", L"r5", L"r6"}},
      {"sorted", [](TZorOdudazEviv* g) { g->Sort(3, sdDescending); }, {}, kAll, kAll, true,
       {L"r6", L"r5", L"r4", L"r3", L"r2", L"r1"}},
      {"a row hidden by the program", [](TZorOdudazEviv* g) { g->HideRow(3); }, {L"r3"}, kAll, kAll, true,
       {L"r1", L"r2", L"r4", L"r5", L"r6"}},
      {"a hidden column", [](TZorOdudazEviv* g) { g->HideColumn(2); }, {}, kNoCity, kAll, true,
       {L"r1", L"r2", L"r3", L"r4", L"r5", L"r6"}},
      {"a hidden column, hidden cells saved",
       [](TZorOdudazEviv* g) {
         g->HideColumn(2);
         g->SaveHiddenCells = true;
       },
       {}, kAll, kAll, true, {L"r1", L"r2", L"r3", L"r4", L"r5", L"r6"}},
      {"a merged block", [](TZorOdudazEviv* g) { g->MergeCells(1, 6, 2, 1); }, {}, kAll, kAll, true,
       {L"r1", L"r2", L"r3", L"r4", L"r5", L"r6"}},
      {"a footer row",
       [](TZorOdudazEviv* g) {
         g->SetRowCount(8);
         g->SetGridCell(1, 7, L"Total");
         g->SetGridCell(3, 7, L"210");
         g->SetFixedFooters(1);
       },
       {}, kAll, kAll, true, {L"r1", L"r2", L"r3", L"r4", L"r5", L"r6"}},
      {"several together",
       [](TZorOdudazEviv* g) {
         g->MergeCells(1, 6, 2, 1);
         g->HideRow(3);
         FilterOn(g, 3, L">15");
         g->HideColumn(3);
       },
       {L"r1", L"r3"}, {0, 1, 2}, kAll, true, {L"r2", L"r4", L"r5", L"r6"}},
      // Merged blocks reaching into what the view hides.
      {"a block over a hidden column", [](TZorOdudazEviv* g) { g->MergeCells(1, 6, 2, 1), g->HideColumn(2); }, {},
       kNoCity, kAll, true, {L"r1", L"r2", L"r3", L"r4", L"r5", L"r6"}},
      {"a block whose base column is hidden", [](TZorOdudazEviv* g) { g->MergeCells(1, 6, 2, 1), g->HideColumn(1); },
       {}, {0, 2, 3}, kAll, true, {L"r1", L"r2", L"r3", L"r4", L"r5", L"r6"}},
      {"a block over a hidden row", [](TZorOdudazEviv* g) { g->MergeCells(1, 1, 1, 3), g->HideRow(2); }, {L"r2"},
       kAll, kAll, true, {L"r1", L"r3", L"r4", L"r5", L"r6"}},
      {"a block whose base row is filtered out",
       [](TZorOdudazEviv* g) { g->MergeCells(1, 3, 1, 2), FilterOn(g, 3, L"!30"); }, {L"r3"}, kAll, kAll, true,
       {L"r1", L"r2", L"r4", L"r5", L"r6"}},
      {"a taller block whose base row is hidden", [](TZorOdudazEviv* g) { g->MergeCells(1, 1, 1, 3), g->HideRow(1); },
       {L"r1"}, kAll, kAll, true, {L"r2", L"r3", L"r4", L"r5", L"r6"}},
      {"a wider block over a hidden column", [](TZorOdudazEviv* g) { g->MergeCells(1, 6, 3, 1), g->HideColumn(2); },
       {}, kNoCity, kAll, true, {L"r1", L"r2", L"r3", L"r4", L"r5", L"r6"}},
      // Contracted nodes inside blocks.
      {"a block from a contracted node's row past its rows",
       [](TZorOdudazEviv* g) { g->MergeCells(1, 1, 1, 3), g->AddNode(1, 2), g->ContractNode(1); }, {L"r2"}, kAll,
       kAll, true, {L"r1", L"r3", L"r4", L"r5", L"r6"}},
      {"a block ending at a contracted node's row",
       [](TZorOdudazEviv* g) { g->MergeCells(1, 1, 1, 2), g->AddNode(2, 2), g->ContractNode(2); }, {L"r3"}, kAll,
       kAll, true, {L"r1", L"r2", L"r4", L"r5", L"r6"}},
      {"a block into a contracted node's rows",
       [](TZorOdudazEviv* g) { g->MergeCells(1, 1, 1, 3), g->AddNode(2, 2), g->ContractNode(2); }, {L"r3"}, kAll,
       kAll, true, {L"r1", L"r2", L"r4", L"r5", L"r6"}},
  };
}

struct Trip {
  const char* name;
  bool everyRecord;  // a copy between grids: every record and column stored
  bool widths;       // the format keeps the columns' widths
  std::function<void(TZorOdudazEviv* src, TZorOdudazEviv* dst, const UnicodeString& file)> trip;
  // What a record's field arrives as, when the trip's hooks change it.
  std::function<UnicodeString(size_t field, const UnicodeString& text)> arrives;
  bool blocks = false;  // the format keeps merged blocks
};

// The save hooks every record's cells go through, hidden records' too: each
// text but the ids bracketed, a number with two decimals, a name shown with
// a mark before it.
void BracketAndFormat(TZorOdudazEviv* g) {
  g->OnGetFloatFormat = [](TObject*, Integer, Integer, bool&, UnicodeString& fmt) { fmt = L"%.2f"; };
  g->OnGetDisplText = [](TObject*, Integer ACol, Integer, UnicodeString& s) {
    if (ACol == 1 && !s.empty()) s = L"~" + s;
  };
  g->OnSaveCell = [](TObject*, Integer ACol, Integer, UnicodeString& s) {
    if (ACol > 0 && !s.empty()) s = L"<" + s + L">";
  };
}
UnicodeString Bracketed(size_t field, const UnicodeString& text) {
  if (field == 0) return text;
  if (field == 1) return L"<~" + text + L">";
  return L"<" + (field == 3 && text != L"Amount" ? text + L".00" : text) + L">";
}

std::vector<Trip> Formats() {
  return {
      {"grid text file", false, true,
       [](TZorOdudazEviv* s, TZorOdudazEviv* d, const UnicodeString& f) {
         s->SaveToFile(f, true);
         d->LoadFromFile(f);
       }},
      {"text stream", false, true,
       [](TZorOdudazEviv* s, TZorOdudazEviv* d, const UnicodeString&) {
         TMemoryStream ms;
         s->SaveToStream(&ms);
         ms.SetPosition(0);
         d->LoadFromStream(&ms);
       }},
      {"AssignCells", true, true, [](TZorOdudazEviv* s, TZorOdudazEviv* d, const UnicodeString&) { d->AssignCells(s); }},
      {"AssignCells through the save hooks", true, true,
       [](TZorOdudazEviv* s, TZorOdudazEviv* d, const UnicodeString&) {
         BracketAndFormat(s);
         d->AssignCells(s);
       },
       Bracketed},
      {"binary file", false, true,
       [](TZorOdudazEviv* s, TZorOdudazEviv* d, const UnicodeString& f) {
         s->SaveToBinFile(f);
         d->LoadFromBinFile(f);
       },
       nullptr, true},
      {"CSV", false, false,
       [](TZorOdudazEviv* s, TZorOdudazEviv* d, const UnicodeString& f) {
         s->SaveToCSV(f, true);
         d->LoadFromCSV(f);
       }},
      {"fixed width", false, false,
       [](TZorOdudazEviv* s, TZorOdudazEviv* d, const UnicodeString& f) {
         TIntList widths;
         s->SaveToFixed(f, &widths);
         TIntList pos;
         Integer at = 1;
         pos.Add(at);
         for (Integer w : widths.Items()) pos.Add(at += w);
         d->LoadFromFixed(f, &pos, -1, true);
       }},
      {"XML", false, false,
       [](TZorOdudazEviv* s, TZorOdudazEviv* d, const UnicodeString& f) {
         s->SaveToXML(f, L"list", L"row", nullptr, true);
         d->LoadFromXML(f);
       }},
  };
}

// Every stored text (hidden rows and columns too), the counts and the node
// states of a grid: what a save must leave as it was.
UnicodeString State(TZorOdudazEviv* g) {
  UnicodeString s = std::to_wstring(g->GetColCount()) + L"x" + std::to_wstring(g->GetRowCount()) + L" of " +
                    std::to_wstring(g->GetAllColCount()) + L"x" + std::to_wstring(g->GetAllRowCount()) + L"\n";
  for (Integer j = 0; j < g->GetAllRowCount(); ++j) {
    for (Integer i = 0; i < g->GetAllColCount(); ++i) s += g->GetGridCellsEx(i, j) + L"|";
    s += L"\n";
  }
  for (Integer r = 0; r < g->GetRowCount(); ++r)
    if (g->IsNode(r)) s += std::to_wstring(r) + (g->GetNodeState(r) ? L"-" : L"+") + L" ";
  return s;
}

bool IsRecordId(const UnicodeString& s) {
  return std::any_of(kRecords.begin(), kRecords.end(), [&](const Record& r) { return r[0] == s; });
}

// The record ids under each node of a grid (its own row and its span, by
// real rows), by the texts the node's row shows.
using Holdings = std::map<UnicodeString, std::set<UnicodeString>>;
Holdings NodeHoldings(TZorOdudazEviv* g) {
  Holdings held;
  for (Integer r = 0; r < g->GetRowCount(); ++r) {
    if (!g->IsNode(r)) continue;
    const Integer real = g->RealRowIndex(r), span = std::max(1, g->GetNodeSpan(r));
    UnicodeString key;
    for (Integer i = 0; i < g->GetAllColCount(); ++i)
      if (!g->GetCellsEx(i, real).empty()) key += g->GetCellsEx(i, real) + L"|";
    std::set<UnicodeString>& ids = held[key];
    for (Integer j = real; j < real + span && j < g->GetAllRowCount(); ++j)
      if (IsRecordId(g->GetGridCellsEx(0, j))) ids.insert(g->GetGridCellsEx(0, j));
  }
  return held;
}

// The merged blocks a grid shows, each by the heading of its first and
// last column and the id of its first and last row.
std::set<std::string> ShownBlocks(TZorOdudazEviv* g) {
  std::set<std::string> blocks;
  auto name = [g](Integer c, Integer r) { return Narrowed(g->GetGridCell(g->RealColIndex(c), r)); };
  for (Integer r = 0; r < g->GetRowCount(); ++r)
    for (Integer c = 0; c < g->GetColCount(); ++c) {
      const Integer k = g->RealColIndex(c);
      const TPoint span = g->CellSpan(k, r);
      if (span == TPoint(0, 0) || !g->IsBaseCell(k, r)) continue;
      blocks.insert(name(c, 0) + ".." + name(c + span.X, 0) + " of " + name(0, r) + ".." + name(0, r + span.Y));
    }
  return blocks;
}

// What is wrong with a loaded grid, empty when nothing is.
std::string Problems(TZorOdudazEviv* got, const ViewState& v, const Trip& fmt, const Holdings& sourceNodes,
                     const std::set<std::string>& sourceBlocks) {
  std::string p;
  const bool everyRecord = fmt.everyRecord;
  const std::vector<size_t>& cols = everyRecord ? v.stored : v.columns;
  if (fmt.widths)
    for (size_t k = 0; k < cols.size(); ++k)
      if (got->GetColWidths(Integer(k)) != FieldWidth(cols[k]))
        p += " column " + std::to_string(k) + " is " + std::to_string(got->GetColWidths(Integer(k))) +
             " wide for " + std::to_string(FieldWidth(cols[k])) + ";";
  std::vector<UnicodeString> seen;
  for (Integer r = 0; r < got->GetAllRowCount(); ++r) {
    const UnicodeString id = got->GetGridCellsEx(0, r);
    if (!IsRecordId(id)) continue;
    seen.push_back(id);
    const Record& rec = *std::find_if(kRecords.begin(), kRecords.end(), [&](const Record& k) { return k[0] == id; });
    for (size_t k = 0; k < cols.size(); ++k) {
      const UnicodeString want = fmt.arrives ? fmt.arrives(cols[k], rec[cols[k]]) : rec[cols[k]];
      const UnicodeString have = got->GetGridCellsEx(Integer(k), r);
      if (want != have)
        p += " " + Narrowed(id) + " column " + std::to_string(k) + " holds '" + Narrowed(have) + "' for '" +
             Narrowed(want) + "';";
    }
  }
  for (const Record& rec : kRecords) {
    const bool expected = everyRecord || !v.out.count(rec[0]);
    const auto n = std::count(seen.begin(), seen.end(), rec[0]);
    if (expected && n != 1) p += " " + Narrowed(rec[0]) + " came back " + std::to_string(n) + " times;";
    if (!expected && n) p += " " + Narrowed(rec[0]) + " was not shown but came back;";
  }
  seen.erase(std::remove(seen.begin(), seen.end(), L"#"), seen.end());
  if (v.ordered && !everyRecord && seen != v.order) p += " records out of order;";
  // No node claims a record its node did not hold.
  for (const auto& [key, ids] : NodeHoldings(got)) {
    const auto held = sourceNodes.find(key);
    if (held == sourceNodes.end()) {
      p += " a node " + Narrowed(key) + " came from nowhere;";
    } else if (!std::includes(held->second.begin(), held->second.end(), ids.begin(), ids.end())) {
      p += " the node " + Narrowed(key) + " claims";
      for (const auto& id : ids) p += " " + Narrowed(id);
      p += ";";
    }
  }
  if (fmt.blocks && ShownBlocks(got) != sourceBlocks) {
    p += " blocks";
    for (const std::string& b : ShownBlocks(got)) p += " '" + b + "'";
    p += " for";
    for (const std::string& b : sourceBlocks) p += " '" + b + "'";
    p += ";";
  }
  return p;
}

}  // namespace

TEST(ExchangeViewStates, EveryFormatUnderEveryView) {
  PinnedFormatSettings pin(EnglishSettings());
  const UnicodeString file = TestUtil::TempDir() + L"view.state";
  std::vector<std::string> failing;
  for (const ViewState& v : States()) {
    for (const Trip& fmt : Formats()) {
      auto src = Records();
      if (v.arrange) v.arrange(src.get());
      if (fmt.name == std::string("grid text file") && v.ordered) {
        // The arrangement itself: the rows the view shows.
        std::vector<UnicodeString> shown;
        for (Integer r = 1; r < src->GetRowCount() - src->GetFixedFooters(); ++r)
          shown.push_back(src->GetGridCell(0, r));
        EXPECT_EQ(v.order, shown) << v.what;
      }
      const UnicodeString before = State(src.get());
      const auto nodes = NodeHoldings(src.get());
      const auto blocks = ShownBlocks(src.get());
      auto got = NewGrid(2, 2);
      got->SetFixedCols(0);
      std::string p;
      try {
        fmt.trip(src.get(), got.get(), file);
        p = Problems(got.get(), v, fmt, nodes, blocks);
      } catch (const Exception& e) {
        p = " raised " + Narrowed(e.Message);
      }
      if (State(src.get()) != before) p += " the saved grid changed;";
      if (!p.empty()) failing.push_back(std::string(v.what) + " / " + fmt.name + ":" + p);
    }
  }
  std::string all;
  for (const auto& f : failing) all += f + "\n";
  EXPECT_TRUE(failing.empty()) << failing.size() << " failing cases of " << States().size() * Formats().size()
                               << ":\n"
                               << all;
}
