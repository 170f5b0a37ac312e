// Columns changed while grouped: whatever is moved, removed, inserted or
// hidden, ungrouping gives every record the value of its group as its
// header shows it, and its sub-group's value, and changes nothing else.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "mouse_test_util.h"
#include "test_editing_util.h"

namespace {

using TCells = std::map<std::wstring, std::map<std::wstring, std::wstring>>;

// Six records: an id in column 0 (headed "#"), then Name, Source, Kind and
// Note in the order given. Source groups them (auth, disk, net); Kind
// sub-groups them.
struct Table : GridTest::MouseDriver {
  explicit Table(const std::vector<std::wstring>& order, Integer fixedCols = 1) : MouseDriver(5, 7) {
    grid->SetFixedRows(1);
    grid->SetFixedCols(fixedCols);
    grid->SetOptions(grid->GetOptions() + TGridOptions{goEditing});
    grid->SetCells(0, 0, L"#");
    for (size_t c = 0; c < order.size(); ++c) grid->SetCells(Integer(c) + 1, 0, order[c]);
    for (const auto& [id, cells] : Records())
      for (size_t c = 0; c < order.size(); ++c) {
        const Integer r = std::stoi(id.substr(1));
        grid->SetCells(0, r, id);
        grid->SetCells(Integer(c) + 1, r, cells.at(order[c]));
      }
  }
  static TCells Records() {
    const wchar_t* rows[][4] = {{L"Anna", L"auth", L"x", L"n1"}, {L"Fay", L"auth", L"y", L"n2"},
                                {L"Cleo", L"disk", L"x", L"n3"}, {L"Dirk", L"net", L"y", L"n4"},
                                {L"Emma", L"disk", L"x", L"n5"}, {L"Bert", L"auth", L"x", L"n6"}};
    const wchar_t* heads[] = {L"Name", L"Source", L"Kind", L"Note"};
    TCells v;
    for (Integer r = 0; r < 6; ++r)
      for (Integer c = 0; c < 4; ++c) v[L"r" + std::to_wstring(r + 1)][heads[c]] = rows[r][c];
    return v;
  }
  // The real column headed so, -1 when there is none.
  Integer Col(const std::wstring& header) {
    for (Integer c = 0; c < grid->TotalColCount(); ++c)
      if (grid->GetCellsEx(c, 0) == header) return c;
    return -1;
  }
  // The display row of the first header that holds the value in a cell,
  // shown or not, -1 when there is none.
  Integer Header(const std::wstring& value) {
    for (Integer r = 1; r < grid->GetRowCount(); ++r)
      if (grid->IsNode(r))
        for (Integer c = 0; c < grid->TotalColCount(); ++c)
          if (grid->GetCellsEx(c, grid->RemapRowInv(r)) == value) return r;
    return -1;
  }
  // The display column in which the header at display row r shows the
  // value (a merged header shows its first cell's text in all of them), -1
  // when it shows nowhere.
  Integer Showing(Integer r, const std::wstring& value) {
    for (Integer c = 0; c < grid->GetColCount(); ++c)
      if (grid->GetCells(grid->RemapCol(c), grid->RemapRowInv(r)) == value) return c;
    return -1;
  }
  // The user renames a group: types the new name over its header's text.
  void Rename(const std::wstring& value, const std::wstring& to) {
    const Integer r = Header(value);
    ASSERT_GE(r, 0);
    const Integer c = Showing(r, value);
    ASSERT_GE(c, 0) << "the header shows its value";
    Click(c, r);
    EditingTest::Type(to);
    EditingTest::Key(VK_RETURN);
    ASSERT_EQ(r, Header(to));
  }
  // The user drags a column by its header to another place.
  void Drag(Integer from, Integer to) {
    grid->SetOptions(grid->GetOptions() + TGridOptions{goColMoving});
    grid->GetDragDropSettings()->ShowCells = false;
    Press(from, 0);
    MoveTo(from + (to > from ? 1 : -1), 0, MK_LBUTTON);
    MoveTo(to, 0, MK_LBUTTON);
    Release(to, 0);
  }
  bool AnyMerged() {
    for (Integer r = 0; r < grid->GetRowCount(); ++r)
      for (Integer c = 0; c < grid->TotalColCount(); ++c)
        if (grid->IsMergedCell(c, r)) return true;
    return false;
  }
  // Every record's cells by column header, hidden columns too.
  TCells Cells() {
    TCells v;
    const Integer idCol = Col(L"#");
    for (Integer r = 1; r < grid->GetAllRowCount(); ++r) {
      const std::wstring id = grid->GetCellsEx(idCol, r);
      for (Integer c = 0; c < grid->TotalColCount(); ++c)
        if (c != idCol) v[id][grid->GetCellsEx(c, 0)] = grid->GetCellsEx(c, r);
    }
    return v;
  }
};

struct Case {
  const char* name;
  std::function<void(Table&)> change;
  std::vector<std::wstring> removed = {};  // headers of the columns the change removes
  bool headersShow = true;  // the headers still show their values after the change
  std::map<std::wstring, std::wstring> renamed = {};  // groups the change renames
  std::vector<std::wstring> added = {};  // headers of the columns the change adds, left empty
};

// What becomes of the records: removed columns gone, added ones empty,
// renamed groups' records under the new name.
TCells Expected(const Case& c, const std::wstring& groupedBy) {
  TCells v = Table::Records();
  for (auto& [id, cells] : v) {
    for (const std::wstring& h : c.removed) cells.erase(h);
    for (const std::wstring& h : c.added) cells[h] = L"";
    if (auto it = c.renamed.find(cells[groupedBy]); it != c.renamed.end()) cells[groupedBy] = it->second;
  }
  return v;
}

// Each header of the given values shows its value.
void HeadersShow(Table& t, std::vector<std::wstring> values, const Case& c) {
  for (std::wstring& v : values) {
    if (auto it = c.renamed.find(v); it != c.renamed.end()) v = it->second;
    const Integer r = t.Header(v);
    ASSERT_GE(r, 0) << WideToUtf8(v);
    EXPECT_GE(t.Showing(r, v), 0) << WideToUtf8(v) << " shows";
  }
}

const std::vector<std::wstring> kNameFirst{L"Name", L"Source", L"Kind", L"Note"};

}  // namespace

// Grouped on Source, the header texts stand in column 1 (Name's, or Kind's
// when Source is the first). Each change moves, removes or hides that
// column or puts another in its place. Merged headers show the text of
// their first cell, wherever the column that held it went.
TEST(GroupingColumns, UngroupingGivesEveryRecordItsGroupValue) {
  const Case cases[] = {
      {"the header texts' column removed", [](Table& t) { t.grid->RemoveCols(1, 1); }, {L"@1"}, false},
      {"the header texts' column moved to the end", [](Table& t) { t.grid->MoveColumn(1, 3); }},
      {"a column moved in front of the header texts", [](Table& t) { t.grid->MoveColumn(3, 1); }},
      {"the header texts' column dragged by its header", [](Table& t) { t.Drag(1, 3); }},
      {"the header texts' column swapped with the next", [](Table& t) { t.grid->SwapColumns(1, 2); }},
      {"every column but the first removed",
       [](Table& t) { t.grid->RemoveCols(1, 3); },
       {L"@1", L"@2", L"@3"}, false},
      {"a column inserted in front",
       [](Table& t) {
         t.grid->InsertCols(1, 1);
         t.grid->SetCells(1, 0, L"New");
       },
       {}, true, {}, {L"New"}},
      {"the header texts' column hidden", [](Table& t) { t.grid->HideColumn(1); }, {}, false},
      {"the header texts' column hidden, a column inserted in front",
       [](Table& t) {
         t.grid->HideColumn(1);
         t.grid->InsertCols(1, 1);
         t.grid->SetCells(1, 0, L"New");
       },
       {}, false, {}, {L"New"}},
      {"columns moved and their order reset",
       [](Table& t) {
         t.grid->MoveColumn(1, 3);
         t.grid->MoveColumn(2, 1);
         t.grid->ResetColumnOrder();
       }},
      {"a group renamed, then its column moved",
       [](Table& t) {
         t.Rename(L"auth", L"login");
         t.grid->MoveColumn(1, 3);
       },
       {}, true, {{L"auth", L"login"}}},
      {"the header texts' column moved, then a group renamed",
       [](Table& t) {
         t.grid->MoveColumn(1, 3);
         t.Rename(L"auth", L"login");
       },
       {}, true, {{L"auth", L"login"}}},
      {"a group renamed, then its column removed",
       [](Table& t) {
         t.Rename(L"auth", L"login");
         t.grid->RemoveCols(1, 1);
       },
       {L"@1"}, false, {{L"auth", L"login"}}},
  };
  struct Layout {
    const char* name;
    std::vector<std::wstring> order;
    bool mergeHeader;
  } layouts[] = {
      {"grouped on column 2", kNameFirst, false},
      {"grouped on column 1", {L"Source", L"Name", L"Kind", L"Note"}, false},
      {"merged headers", kNameFirst, true},
  };
  for (const Layout& l : layouts)
    for (Case c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", " + l.name);
      Table t(l.order);
      t.grid->GetGrouping()->MergeHeader = l.mergeHeader;
      t.grid->Group(t.Col(L"Source"));
      // "@1": the column that holds the header texts, and so on.
      for (std::wstring& h : c.removed)
        if (h[0] == L'@') h = t.grid->GetCells(h[1] - L'0', 0);
      c.change(t);
      if (c.headersShow) HeadersShow(t, {L"auth", L"disk", L"net"}, c);
      t.grid->UnGroup();
      EXPECT_EQ(7, t.grid->GetRowCount());
      EXPECT_FALSE(t.AnyMerged());
      EXPECT_EQ(Expected(c, L"Source"), t.Cells());
    }
}

// Sub-grouped on Kind (column 2 while grouped), the sub-headers' texts
// stand in Note (column 3). Each change moves, removes or hides Note, Kind
// or the group headers' column; then the sub-groups go by SubUnGroup on
// Kind where it stands, or with UnGroup at once.
TEST(GroupingColumns, UngroupingGivesEveryRecordItsSubGroupValue) {
  auto closeAuth = [](Table& t) { t.grid->ContractNode(t.grid->RemapRowInv(t.Header(L"auth"))); };
  const Case cases[] = {
      {"nothing changed", [](Table&) {}},
      {"the sub-header texts' column removed", [](Table& t) { t.grid->RemoveCols(3, 1); }, {L"Note"}, false},
      {"a group closed, the sub-header texts' column removed",
       [&](Table& t) {
         closeAuth(t);
         t.grid->RemoveCols(3, 1);
       },
       {L"Note"}, false},
      {"a group closed, the sub-grouped column moved",
       [&](Table& t) {
         closeAuth(t);
         t.grid->MoveColumn(2, 3);
       }},
      {"columns moved and their order reset",
       [](Table& t) {
         t.grid->MoveColumn(1, 3);
         t.grid->MoveColumn(2, 1);
         t.grid->ResetColumnOrder();
       }},
      {"the sub-header texts' column moved in front", [](Table& t) { t.grid->MoveColumn(3, 1); }},
      {"the sub-grouped column moved to the end", [](Table& t) { t.grid->MoveColumn(2, 3); }},
      {"the sub-grouped column dragged in front", [](Table& t) { t.Drag(2, 1); }},
      {"the sub-grouped column removed", [](Table& t) { t.grid->RemoveCols(2, 1); }, {L"Kind"}},
      {"the group headers' column removed", [](Table& t) { t.grid->RemoveCols(1, 1); }, {L"Name"}, false},
      {"a column inserted in front",
       [](Table& t) {
         t.grid->InsertCols(1, 1);
         t.grid->SetCells(1, 0, L"New");
       },
       {}, true, {}, {L"New"}},
      {"the sub-header texts' column hidden", [](Table& t) { t.grid->HideColumn(3); }, {}, false},
      {"the sub-grouped and the sub-header texts' columns swapped", [](Table& t) { t.grid->SwapColumns(2, 3); }},
  };
  for (bool subUnGroup : {true, false})
    for (bool mergeHeader : {false, true})
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (subUnGroup ? ", SubUnGroup first" : ", UnGroup alone") +
                     (mergeHeader ? ", merged headers" : ""));
        Table t(kNameFirst);
        t.grid->GetGrouping()->MergeHeader = mergeHeader;
        t.grid->Group(t.Col(L"Source"));
        t.grid->SubGroup(t.Col(L"Kind"));
        ASSERT_EQ(L"x", t.grid->GetCellsEx(t.Col(L"Note"), t.grid->RemapRowInv(t.Header(L"x"))));
        c.change(t);
        if (c.headersShow) HeadersShow(t, {L"auth", L"disk", L"net", L"x", L"y"}, c);
        if (subUnGroup && t.Col(L"Kind") >= 0) t.grid->SubUnGroup(t.Col(L"Kind"));
        t.grid->UnGroup();
        EXPECT_EQ(7, t.grid->GetRowCount());
        EXPECT_EQ(0, t.grid->GetNumNodes());
        EXPECT_FALSE(t.AnyMerged());
        EXPECT_EQ(Expected(c, L"Source"), t.Cells());
        EXPECT_EQ(L"Source", t.grid->GetCells(2, 0)) << "the grouped column back in its place";
      }
}

// With no fixed column the first column moves like any other while grouped
// (with one, a program may still move it): whichever column lands in front,
// sub-grouped or not, with summary rows or without, every header keeps its
// group and its node level, and ungrouping takes out every header and
// summary row and gives every record its values.
TEST(GroupingColumns, TheFirstColumnMovesWhileGrouped) {
  const Case cases[] = {
      {"the first column moved", [](Table& t) { t.grid->MoveColumn(0, 2); }},
      {"the first column dragged by its header", [](Table& t) { t.Drag(0, 2); }},
      {"a column moved in front", [](Table& t) { t.grid->MoveColumn(3, 0); }},
      {"the first two columns swapped", [](Table& t) { t.grid->SwapColumns(0, 1); }},
      {"a group closed, the first column moved",
       [](Table& t) {
         t.grid->ContractNode(t.grid->RemapRowInv(t.Header(L"auth")));
         t.grid->MoveColumn(0, 2);
         t.grid->ExpandAll();
       }},
  };
  for (Integer fixed : {0, 1})
    for (bool summary : {false, true})
      for (bool sub : {false, true})
        for (const Case& c : cases) {
          // One fixed column: the layout with the most in it.
          if (fixed == 1 && !(summary && sub)) continue;
          SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(fixed) + " fixed" +
                       (summary ? ", summary rows" : "") + (sub ? ", sub-grouped" : ""));
          Table t(kNameFirst, fixed);
          t.grid->GetGrouping()->Summary = summary;
          t.grid->Group(t.Col(L"Source"));
          if (summary) t.grid->GroupCount(t.Col(L"Note"));
          if (sub) t.grid->SubGroup(t.Col(L"Kind"));
          // Each row's node level: a header's (a sub-header's deeper), -1 elsewhere.
          auto levels = [&t] {
            std::vector<Integer> v;
            for (Integer r = 1; r < t.grid->GetRowCount(); ++r) v.push_back(t.grid->GetNodeLevel(r));
            return v;
          };
          const Integer nodes = t.grid->GetNumNodes(), rows = t.grid->GetRowCount();
          const std::vector<Integer> levelsBefore = levels();
          c.change(t);
          EXPECT_EQ(nodes, t.grid->GetNumNodes());
          EXPECT_EQ(rows, t.grid->GetRowCount());
          EXPECT_EQ(levelsBefore, levels()) << "the headers keep their node levels";
          HeadersShow(t, {L"auth", L"disk", L"net"}, c);
          if (sub) HeadersShow(t, {L"x", L"y"}, c);
          t.grid->UnGroup();
          EXPECT_EQ(7, t.grid->GetRowCount());
          EXPECT_EQ(0, t.grid->GetNumNodes());
          EXPECT_EQ(Expected(c, L"Source"), t.Cells());
        }
}

// Blocks merged while sub-grouped over the records' emptied Kind cells:
// down Kind over the two records of one sub-group, across from Name over
// Kind, over Kind and the sub-headers' texts of two records. Ungrouping
// gives each record's own Kind cell its value, covered or not, and leaves
// every other text as it was.
TEST(GroupingColumns, UngroupingGivesEveryRecordItsSubGroupValueUnderBlocksMergedMeanwhile) {
  const struct {
    const char* name;
    const wchar_t* column;
    Integer cols, rows;  // from record r1 down, r6 below it; r6 alone for one row
  } blocks[] = {{"down Kind", L"Kind", 1, 2}, {"across from Name", L"Name", 2, 1}, {"over Kind and Note", L"Kind", 2, 2}};
  for (bool subUnGroup : {true, false})
    for (const auto& b : blocks) {
      SCOPED_TRACE(std::string(b.name) + (subUnGroup ? ", SubUnGroup first" : ", UnGroup alone"));
      Table t(kNameFirst);
      auto row = [&](const std::wstring& id) {
        for (Integer r = 1; r < t.grid->GetRowCount(); ++r)
          if (t.grid->GetCells(0, r) == id) return r;
        return Integer(-1);
      };
      t.grid->Group(t.Col(L"Source"));
      t.grid->SubGroup(t.Col(L"Kind"));
      const Integer top = row(b.rows == 2 ? L"r1" : L"r6");
      ASSERT_EQ(row(L"r6"), b.rows == 2 ? top + 1 : top) << "r1 and r6 make the sub-group x of auth";
      t.grid->MergeCells(t.Col(b.column), top, b.cols, b.rows);
      if (subUnGroup) t.grid->SubUnGroup(t.Col(L"Kind"));
      t.grid->UnGroup();
      ASSERT_EQ(7, t.grid->GetRowCount());
      for (const auto& [id, cells] : Table::Records())
        for (const auto& [header, value] : cells)
          EXPECT_EQ(value, std::wstring(t.grid->GetGridCell(t.Col(header), row(id)))) << WideToUtf8(id) << " " << WideToUtf8(header);
    }
}
