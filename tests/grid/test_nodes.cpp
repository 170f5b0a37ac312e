// Outline nodes and grouping.
#include <algorithm>
#include <cstring>
#include <functional>

#include "RowsFixture.h"
#include "grid/model/CellPool.h"
#include "grid/model/GridFilter.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid_test_util.h"

using namespace RowsFixture;

namespace {
std::vector<Integer> Shown(TIdGrid& t) { return t.ShownIds(); }

std::vector<Integer> Pick(const std::vector<Integer>& ids, std::initializer_list<Integer> at) {
  std::vector<Integer> v;
  for (Integer i : at) v.push_back(ids[size_t(i)]);
  return v;
}

// A shown grid of ten rows under a header row, labelled r0..r9 in column 1.
struct TenRows : GridTest::ShownGrid {
  std::vector<UnicodeString> rows;
  TenRows() : GridTest::ShownGrid(3, 10) {
    grid->SetFixedRows(1);
    grid->SetFixedCols(0);
    for (Integer r = 0; r < 10; ++r) {
      rows.push_back(L"r" + std::to_wstring(r));
      grid->SetCells(1, r, rows.back());
    }
  }
  // Column 1 of every stored row, once every node is open and every row
  // shown.
  std::vector<UnicodeString> Stored() {
    grid->ExpandAll();
    grid->UnHideRowsAll();
    std::vector<UnicodeString> v;
    for (Integer r = 0; r < grid->GetRowCount(); ++r) v.push_back(grid->GetCells(1, r));
    return v;
  }
};
}  // namespace

TEST(Nodes, AddContractExpand) {
  TIdGrid t(10, 3);
  const std::vector<Integer> ids = t.Ids();
  for (Integer r = 3; r <= 5; ++r) t.g->SetRowHeights(r, 30 + r);
  t.g->SetCol(0);
  t.g->AddNode(2, 4);
  EXPECT_TRUE(t.g->IsNode(2));
  EXPECT_FALSE(t.g->GetNodeState(2));
  EXPECT_EQ(4, t.g->GetNodeSpan(2));
  EXPECT_EQ(1, t.g->GetNodeLevel(2));
  for (Integer r = 2; r <= 5; ++r) EXPECT_EQ(1, t.g->FindCellProperties(0, r)->GetNodeLevel()) << r;
  EXPECT_EQ(nullptr, t.g->FindCellProperties(0, 6));
  EXPECT_EQ(1, t.g->GetCol()) << "the current column leaves the node column";
  EXPECT_EQ(-1, t.g->GetNodeLevel(3));
  EXPECT_EQ(-1, t.g->GetNodeSpan(3));

  t.g->ContractNode(2);
  EXPECT_TRUE(t.g->GetNodeState(2));
  EXPECT_EQ(7, t.g->GetRowCount());
  for (Integer r = 3; r <= 5; ++r) EXPECT_TRUE(t.g->IsHiddenRow(r));
  EXPECT_EQ(4, t.g->GetNodeSpan(2)) << "a contracted node keeps its span";
  CheckRows(t.g.get(), PlainColumns(t.g.get()), "contracted");
  t.g->ExpandNode(2);
  EXPECT_EQ(ids, t.Ids());
  for (Integer r = 3; r <= 5; ++r) EXPECT_EQ(30 + r, t.g->GetRowHeights(r));
  CheckRows(t.g.get(), PlainColumns(t.g.get()), "expanded");
}

TEST(Nodes, ContractedSubNodeIsExpandedWithItsParent) {
  TIdGrid t(12, 3);
  const std::vector<Integer> ids = t.Ids();
  t.g->AddNode(1, 8);  // rows 1..8
  t.g->AddNode(3, 3);  // rows 3..5, level 2
  EXPECT_EQ(2, t.g->GetNodeLevel(3));
  t.g->ContractNode(3);
  EXPECT_EQ(10, t.g->GetRowCount());
  t.g->ContractNode(1);
  EXPECT_EQ(5, t.g->GetRowCount()) << "rows 2..8 hidden";
  EXPECT_EQ(Pick(ids, {0, 1, 9, 10, 11}), Shown(t));
  CheckRows(t.g.get(), PlainColumns(t.g.get()), "both contracted");
  t.g->ExpandNode(1);
  EXPECT_EQ(ids, t.Ids());
  EXPECT_EQ(12, t.g->GetRowCount()) << "every row shows";
  EXPECT_FALSE(t.g->GetNodeState(3)) << "the sub-node reads expanded";
  CheckRows(t.g.get(), PlainColumns(t.g.get()), "expanded");
}

TEST(Nodes, ContractAllAndExpandAllSetTheMergeFlags) {
  TIdGrid t(10, 4);
  t.g->AddNode(1, 3);
  t.g->AddNode(2, 2);  // a sub-node
  t.g->AddNode(5, 3);
  t.g->MergeCells(2, 1, 2, 1);
  t.g->MergeCells(2, 5, 2, 1);
  t.g->ContractAll();
  EXPECT_EQ(6, t.g->GetRowCount()) << "children of the top-level nodes hidden";
  EXPECT_TRUE(t.g->GetNodeState(1));
  EXPECT_TRUE(t.g->GetNodeState(t.g->RemapRow(5)));
  ASSERT_TRUE(t.g->IsHiddenRow(2));
  auto* sub = dynamic_cast<TCellGraphic*>(PropsOf(t.g.get(), 0, 2)->FGraphicObject);
  ASSERT_NE(nullptr, sub);
  EXPECT_FALSE(sub->FCellBoolean) << "the sub-node stays marked expanded";
  EXPECT_EQ(0, t.g->FFilterLevel) << "hidden in one step, as no filter level";
  EXPECT_TRUE(t.g->FindCellProperties(2, 1)->FMergeCollaps);
  EXPECT_TRUE(t.g->FindCellProperties(2, t.g->RemapRow(5))->FMergeCollaps) << "as contracting one node does";
  CheckRows(t.g.get(), {0, 1, 2, -1}, "all contracted");
  t.g->ExpandAll();
  EXPECT_EQ(10, t.g->GetRowCount());
  EXPECT_FALSE(t.g->GetNodeState(1));
  EXPECT_FALSE(t.g->FindCellProperties(2, 1)->FMergeCollaps);
  EXPECT_FALSE(t.g->FindCellProperties(2, 5)->FMergeCollaps) << "as expanding one node does";
  CheckRows(t.g.get(), {0, 1, 2, -1}, "all expanded");
}

TEST(Nodes, ContractingHidesOnlyTheBlockAlsoWhenRowsInItAreHidden) {
  // A node over rows 1..8 with a sub-node over rows 3..5; a row hidden
  // first (by hand, as a filter does) must not pull a row below the block
  // into it.
  struct Case {
    const char* name;
    Integer hidden;
    std::vector<Integer> contract;
    std::vector<Integer> shown;  // indexes of the initial rows
  } cases[] = {
      {"the node, a row of it hidden", 2, {1}, {0, 1, 9, 10, 11}},
      {"the sub-node, a row of it hidden", 4, {3}, {0, 1, 2, 3, 6, 7, 8, 9, 10, 11}},
      {"the sub-node, then the node", 4, {3, 1}, {0, 1, 9, 10, 11}},
      {"the sub-node, then the node, a row after the sub-node hidden", 7, {3, 1}, {0, 1, 9, 10, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TIdGrid t(12, 3);
    const std::vector<Integer> ids = t.Ids();
    t.g->AddNode(1, 8);
    t.g->AddNode(3, 3);
    t.g->HideRow(c.hidden);
    for (Integer r : c.contract) t.g->ContractNode(r);
    std::vector<Integer> expected;
    for (Integer i : c.shown) expected.push_back(ids[size_t(i)]);
    EXPECT_EQ(expected, Shown(t));
    EXPECT_EQ(ids, t.Ids()) << "every row kept in its place";
  }
}

TEST(Nodes, ExpandOneLeavesOneExpandedNode) {
  TIdGrid t(12, 3);
  t.g->AddNode(1, 3);
  t.g->AddNode(4, 3);
  t.g->AddNode(7, 3);
  t.g->ContractAll();
  t.g->GetCellNode()->ExpandOne = true;
  t.g->ExpandNode(4);
  t.g->ExpandNode(7);
  Integer expanded = 0;
  for (Integer r = 0; r < t.g->GetRowCount(); ++r) expanded += t.g->IsNode(r) && !t.g->GetNodeState(r) ? 1 : 0;
  EXPECT_EQ(1, expanded);
  EXPECT_FALSE(t.g->GetNodeState(t.g->RemapRow(7)));
  CheckRows(t.g.get(), PlainColumns(t.g.get()), "one expanded");
}

TEST(Nodes, GroupingWithExpandOneOpensOnlyTheFirstGroup) {
  TIdGrid t(8, 3);
  const wchar_t* keys[] = {L"a", L"a", L"b", L"b", L"c", L"c", L"c"};
  t.skipCols.insert(2);
  for (Integer r = 1; r < 8; ++r) t.g->SetCells(2, r, keys[r - 1]);
  t.g->GetCellNode()->ExpandOne = true;
  t.g->Group(2);
  std::vector<bool> contracted;
  for (Integer r = 1; r < t.g->GetRowCount(); ++r)
    if (t.g->IsNode(r)) contracted.push_back(t.g->GetNodeState(r));
  EXPECT_EQ((std::vector<bool>{false, true, true}), contracted);
  EXPECT_EQ(1 + 3 + 1 + 1, t.g->GetRowCount()) << "header row, the first group open, two closed headers";
}

TEST(Nodes, ChildRowsAndParents) {
  TIdGrid t(10, 3);
  EXPECT_EQ(-1, t.g->GetParentRow(3)) << "no nodes";
  t.g->AddNode(2, 3);
  EXPECT_EQ(2, t.g->GetParentRow(2)) << "a top-level node is its own parent";
  EXPECT_EQ(2, t.g->GetParentRow(4));
  EXPECT_EQ(-1, t.g->GetParentRow(6));
  const Integer id = t.Ids()[2];
  t.g->InsertChildRow(2, 0);
  EXPECT_EQ(L"", t.g->GetCells(1, 2)) << "the node row is an empty header";
  EXPECT_TRUE(t.g->IsNode(2));
  EXPECT_EQ(CellText(id, 1), t.g->GetCells(1, 3)) << "its texts moved into the first child";
  EXPECT_EQ(4, t.g->GetNodeSpan(2));
  EXPECT_EQ(1, t.g->GetSubNodeCount(2));
  EXPECT_EQ(1, t.g->FindCellProperties(0, 3)->GetNodeLevel());
  t.g->RemoveChildRow(4);
  EXPECT_EQ(3, t.g->GetNodeSpan(2));
  EXPECT_EQ(10, t.g->GetRowCount());
  EXPECT_EQ(1, t.g->GetNumNodes());
}

// A child row goes into a three-level outline: the node it joins and every
// ancestor grow by one, whichever sub-node it is (a first sub-node's row
// above is its parent's header), and every record stays in its nodes.
TEST(Nodes, AChildRowGrowsEveryAncestor) {
  struct Case {
    const char* what;
    Integer row, at;  // InsertChildRow's arguments
    Integer top, middle, first, second;  // the spans after it
    Integer last;  // the node that holds the middle node's last row
  };
  const Case cases[] = {
      {"into the first sub-node of a first sub-node", 3, 1, 11, 6, 3, 2, 6},
      {"into the second sub-node", 5, 1, 11, 6, 2, 3, 5},
      {"into the middle node itself", 2, 5, 11, 6, 2, 2, 2},
  };
  for (const Case& c : cases) {
    TIdGrid t(14, 3);
    t.g->AddNode(1, 10);  // rows 1..10
    t.g->AddNode(2, 5);   // rows 2..6, level 2
    t.g->AddNode(3, 2);   // rows 3..4, level 3
    t.g->AddNode(5, 2);   // rows 5..6, level 3
    t.g->InsertChildRow(c.row, c.at);
    EXPECT_EQ(c.top, t.g->GetNodeSpan(1)) << c.what;
    EXPECT_EQ(c.middle, t.g->GetNodeSpan(2)) << c.what;
    EXPECT_EQ(c.first, t.g->GetNodeSpan(3)) << c.what;
    const Integer second = c.row == 3 ? 6 : 5;
    EXPECT_EQ(c.second, t.g->GetNodeSpan(second)) << c.what;
    EXPECT_EQ(c.last, t.g->GetParentRow(7)) << c.what << ": the middle node's last row is still in it";
    EXPECT_EQ(1, t.g->GetParentRow(11)) << c.what;
    EXPECT_EQ(-1, t.g->GetParentRow(12)) << c.what;
    t.g->ContractNode(2);
    EXPECT_EQ(15 - 5, t.g->GetRowCount()) << c.what << ": the middle node closes over all its rows";
    t.g->ExpandNode(2);
    t.g->RemoveChildRow(c.row + c.at);
    EXPECT_EQ(10, t.g->GetNodeSpan(1)) << c.what << ": the row removed again";
    EXPECT_EQ(5, t.g->GetNodeSpan(2)) << c.what;
    EXPECT_EQ(2, t.g->GetNodeSpan(3)) << c.what;
    EXPECT_EQ(2, t.g->GetNodeSpan(5)) << c.what;
  }
}

// A child row whose place lies inside a sub-node of its parent, or inside a
// node next to a row outside the nodes, is in that node's block too: the
// node takes it, so that its own last row stays in it. A place after the
// sub-node's block leaves the sub-node as it was.
TEST(Nodes, AChildRowPlacedInsideANodeJoinsIt) {
  struct Case {
    const char* what;
    Integer row, at;                 // InsertChildRow's arguments
    Integer outer, inner, next;      // the spans after it
    Integer newRow, newParent;       // where the new row lands, its parent
  };
  const Case cases[] = {
      {"from a row of the parent into its sub-node", 2, 2, 9, 4, 2, 4, 3},
      {"from the parent's header into its sub-node", 1, 4, 9, 4, 2, 5, 3},
      {"from the parent's row to after its sub-node", 2, 4, 9, 3, 2, 6, 1},
      {"from a row outside into the node below it", 9, 2, 8, 3, 3, 11, 10},
  };
  for (const Case& c : cases) {
    TIdGrid t(13, 3);
    t.g->AddNode(1, 8);   // rows 1..8
    t.g->AddNode(3, 3);   // rows 3..5, level 2
    t.g->AddNode(10, 2);  // rows 10..11
    const std::vector<Integer> before = t.Ids();
    t.g->InsertChildRow(c.row, c.at);
    EXPECT_EQ(c.outer, t.g->GetNodeSpan(1)) << c.what;
    EXPECT_EQ(c.inner, t.g->GetNodeSpan(3)) << c.what;
    const Integer next = t.DisplayRowOf(before[10]);
    EXPECT_EQ(c.next, t.g->GetNodeSpan(next)) << c.what;
    EXPECT_EQ(L"", t.g->GetCells(0, c.newRow)) << c.what << ": the new row";
    EXPECT_EQ(c.newParent, t.g->GetParentRow(c.newRow)) << c.what;
    EXPECT_EQ(c.newParent == 3 ? 2 : 1, t.g->RowNodeLevel(c.newRow)) << c.what;
    EXPECT_EQ(3, t.g->GetParentRow(t.DisplayRowOf(before[5]))) << c.what << ": the sub-node keeps its last row";
    EXPECT_EQ(next, t.g->GetParentRow(t.DisplayRowOf(before[11]))) << c.what << ": the node below keeps its last row";
    t.g->ContractNode(3);
    EXPECT_EQ(c.inner - 1, 14 - t.g->GetRowCount()) << c.what << ": the sub-node closes over all its rows";
  }
}

// A node row removed as a child row takes its node with it: the rows of its
// block stand a level higher, in the nodes that held it, as when the node
// alone is removed.
TEST(Nodes, ANodeRowRemovedAsAChildTakesItsLevelWithIt) {
  struct Case {
    const char* what;
    Integer row;                  // RemoveChildRow's argument
    std::vector<Integer> levels;  // rows 1..9 after it
    Integer middle;               // the middle node's span
  };
  const Case cases[] = {
      {"a first sub-node's header", 3, {1, 2, 2, 3, 3, 1, 1, 1, 1}, 4},
      {"a second sub-node's header", 5, {1, 2, 3, 3, 2, 1, 1, 1, 1}, 4},
      {"the middle node's header", 2, {1, 2, 2, 2, 2, 1, 1, 1, 1}, -1},
  };
  for (const Case& c : cases) {
    TIdGrid t(14, 3);
    t.g->AddNode(1, 10);  // rows 1..10
    t.g->AddNode(2, 5);   // rows 2..6, level 2
    t.g->AddNode(3, 2);   // rows 3..4, level 3
    t.g->AddNode(5, 2);   // rows 5..6, level 3
    t.g->RemoveChildRow(c.row);
    EXPECT_EQ(9, t.g->GetNodeSpan(1)) << c.what;
    if (c.middle > 0) EXPECT_EQ(c.middle, t.g->GetNodeSpan(2)) << c.what;
    for (Integer r = 1; r <= 9; ++r) {
      EXPECT_EQ(c.levels[size_t(r - 1)], t.g->RowNodeLevel(r)) << c.what << ", row " << r;
      if (t.g->IsNode(r)) EXPECT_EQ(c.levels[size_t(r - 1)], t.g->GetNodeLevel(r)) << c.what << ", node " << r;
    }
    EXPECT_EQ(0, t.g->RowNodeLevel(10)) << c.what;
  }
}

// Adding or removing a node changes the level of every row of its block, the
// rows a contracted sub-node hides too: they show with their level again.
TEST(Nodes, ANodesLevelReachesTheRowsAContractedSubNodeHides) {
  const auto add = [](TZorOdudazEviv* g) { g->AddNode(2, 6); };
  const auto remove = [](TZorOdudazEviv* g) { g->RemoveNode(2); };
  const auto removeAll = [](TZorOdudazEviv* g) { g->RemoveAllNodes(); };
  struct Case {
    const char* what;
    bool outerFirst;  // the node over rows 2..7 is there before the sub-nodes
    std::function<void(TZorOdudazEviv*)> op;
    std::vector<Integer> levels;  // rows 2..8, all shown again
    Integer parentOfInner;
  };
  const Case cases[] = {
      {"a node added over it", false, add, {1, 2, 3, 3, 2, 1, 0}, 3},
      {"the node over it removed", true, remove, {0, 1, 2, 2, 1, 0, 0}, 3},
      {"every node removed", true, removeAll, {0, 0, 0, 0, 0, 0, 0}, -1},
  };
  for (const Case& c : cases) {
    TIdGrid t(10, 3);
    if (c.outerFirst) t.g->AddNode(2, 6);  // rows 2..7
    t.g->AddNode(3, 4);                    // rows 3..6
    t.g->AddNode(4, 2);                    // rows 4..5
    t.g->ContractNode(3);                  // rows 4..6 hidden
    c.op(t.g.get());
    t.g->ExpandAll();
    ASSERT_EQ(10, t.g->GetRowCount()) << c.what;
    for (Integer r = 2; r <= 8; ++r)
      EXPECT_EQ(c.levels[size_t(r - 2)], t.g->RowNodeLevel(r)) << c.what << ", row " << r;
    EXPECT_EQ(c.parentOfInner, t.g->GetParentRow(4)) << c.what;
  }
}

TEST(Nodes, NodeQueriesAndSettings) {
  TIdGrid t(8, 3);
  t.g->AddNode(1, 3);
  EXPECT_EQ(0, t.g->GetNodeSpanType(1));
  EXPECT_EQ(2, t.g->GetNodeSpanType(2));
  EXPECT_EQ(1, t.g->GetNodeSpanType(3)) << "the next row has a lower level";
  EXPECT_EQ(1, t.g->GetNodeSpanType(7));
  t.g->GetMouseActions()->PreciseNodeClick = false;
  EXPECT_TRUE(t.g->InNodeRect(1, 500));
  t.g->GetMouseActions()->PreciseNodeClick = true;
  EXPECT_TRUE(t.g->InNodeRect(1, 10));  // cnXP: 4 < x < 16 at level 1
  EXPECT_FALSE(t.g->InNodeRect(1, 30));
  EXPECT_THROW(t.g->GetCellNode()->SetNodeColumn(1), Exception);
  EXPECT_EQ(0, t.g->GetCellNode()->GetNodeColumn());
  t.g->RemoveNode(1);
  EXPECT_EQ(nullptr, t.g->FindCellProperties(0, 2)) << "the properties made for the level go with it";
  EXPECT_EQ(nullptr, t.g->FindCellProperties(0, 1)) << "and those of the node row with its node";
  t.g->GetCellNode()->SetNodeColumn(1);
  EXPECT_EQ(1, t.g->GetCellNode()->GetNodeColumn());
  t.g->AddNode(3, 0);
  EXPECT_FALSE(t.g->HasNodes()) << "a span of 0 adds nothing";
  t.g->SetNodeState(3, true);
  EXPECT_EQ(8, t.g->GetRowCount()) << "no node, no change";
}

// A sub-node removed gives its rows back to the node around it: its own row
// and the rows it held keep the outer level, the rows after the outer node
// none.
TEST(Nodes, RemovingASubNodeLeavesItsRowsAtTheOuterLevel) {
  TIdGrid t(10, 3);
  t.g->AddNode(1, 6);
  t.g->AddNode(2, 3);
  const Integer one = t.g->GetCellNode()->GetNodeIndent();
  t.g->RemoveNode(2);
  std::vector<Integer> indents;
  for (Integer r = 1; r <= 7; ++r) indents.push_back(t.g->NodeIndent(r));
  EXPECT_EQ(std::vector<Integer>({one, one, one, one, one, one, 0}), indents);
  EXPECT_EQ(1, t.g->GetNumNodes());
}

TEST(Nodes, RemovingAContractedNodeRowKeepsItsRowsStored) {
  TIdGrid t(10, 3);
  const std::vector<Integer> ids = t.Ids();
  t.g->AddNode(2, 4);
  t.g->ContractNode(2);
  t.g->RemoveRows(2, 1);
  EXPECT_EQ(0, t.g->GetNumNodes());
  CheckRows(t.g.get(), PlainColumns(t.g.get()), "node row removed");
  t.g->UnHideRowsAll();
  std::vector<Integer> expected = ids;
  expected.erase(expected.begin() + 2);
  EXPECT_EQ(expected, t.Ids());
}

// RemoveChildRow takes a real row, which a contracted node may hide: its
// node opens and that row goes, never the next shown one. A row the program
// hid is no child row the caller sees: nothing changes.
TEST(Nodes, RemovingAHiddenChildRow) {
  struct Case {
    const char* what;
    Integer hideByHand;  // a real row HideRow hides first, -1 for none
    std::vector<Integer> contract;
    Integer row;  // RemoveChildRow's argument
    bool removed;
    Integer outer, inner;  // the spans of the nodes at rows 1 and 2 after it
  } cases[] = {
      {"a row of a contracted node's sub-node", -1, {1}, 3, true, 5, 1},
      {"a row of a contracted sub-node", -1, {2}, 3, true, 5, 1},
      {"the last row of a contracted node", -1, {1}, 6, true, 5, 2},
      {"a row the program hid", 4, {}, 4, false, 6, 2},
      {"a row the program hid in a contracted node", 4, {1}, 4, false, 6, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TIdGrid t(7, 3);
    std::vector<Integer> ids = t.Ids();
    t.g->AddNode(1, 6);  // rows 1..6, the grid's last rows
    t.g->AddNode(2, 2);  // rows 2..3
    if (c.hideByHand >= 0) t.g->HideRow(c.hideByHand);
    for (Integer r : c.contract) t.g->ContractNode(r);
    t.g->RemoveChildRow(c.row);
    if (c.removed) ids.erase(ids.begin() + c.row);
    if (c.hideByHand >= 0) t.g->UnHideRow(c.hideByHand);
    t.g->ExpandAll();
    EXPECT_EQ(ids, t.Ids());
    EXPECT_EQ(ids, Shown(t));
    EXPECT_EQ(c.outer, t.g->GetNodeSpan(1));
    EXPECT_EQ(c.inner, t.g->GetNodeSpan(2));
    CheckRows(t.g.get(), PlainColumns(t.g.get()), c.what);
  }
}

// With ExpandOne, opening a sub-node closes the other open nodes but those
// that hold it: closing its parent would hide the node opened.
TEST(Nodes, ExpandOneKeepsTheNodesParentsOpen) {
  for (bool byState : {false, true}) {
    SCOPED_TRACE(byState ? "SetNodeState" : "ExpandNode");
    TIdGrid t(14, 3);
    const std::vector<Integer> ids = t.Ids();
    t.g->AddNode(1, 7);  // rows 1..7
    t.g->AddNode(2, 2);  // rows 2..3
    t.g->AddNode(4, 4);  // rows 4..7
    t.g->AddNode(5, 2);  // rows 5..6
    t.g->AddNode(9, 3);  // rows 9..11
    t.g->ContractNode(5);
    t.g->ContractNode(4);
    t.g->GetCellNode()->ExpandOne = true;
    if (byState)
      t.g->SetNodeState(t.g->RemapRow(4), false);
    else
      t.g->ExpandNode(4);
    EXPECT_EQ(Pick(ids, {0, 1, 2, 4, 5, 6, 7, 8, 9, 12, 13}), Shown(t)) << "the node open in its parent";
    std::vector<bool> closed;
    for (Integer r : {1, 2, 4, 5, 9}) closed.push_back(t.g->GetNodeState(t.g->RemapRow(r)));
    EXPECT_EQ((std::vector<bool>{false, true, false, false, true}), closed);
    EXPECT_EQ(ids, t.Ids());
  }
}

// The sub-node count is of child rows in the block, and the group count
// reads span - 1 - it: it stays within the rows below the header, whatever
// took rows out.
TEST(Nodes, TheSubNodeCountStaysWithinTheBlock) {
  struct Case {
    const char* what;
    std::function<void(TIdGrid&)> act;
    Integer span, sub;
  } cases[] = {
      {"a row that was there removed as a child", [](TIdGrid& t) { t.g->RemoveChildRow(2); }, 3, 0},
      {"a child row added, then two rows removed as children",
       [](TIdGrid& t) {
         t.g->InsertChildRow(1, 1);
         t.g->RemoveChildRow(2);
         t.g->RemoveChildRow(2);
       },
       3, 0},
      {"two child rows added, then the span set shorter",
       [](TIdGrid& t) {
         t.g->InsertChildRow(1, 1);
         t.g->InsertChildRow(1, 1);
         t.g->SetNodeSpan(1, 2);
       },
       2, 1},
      {"a child row added", [](TIdGrid& t) { t.g->InsertChildRow(1, 1); }, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TIdGrid t(8, 3);
    t.g->GetGrouping()->ShowGroupCount = true;
    t.g->AddNode(1, 4);  // rows 1..4
    c.act(t);
    EXPECT_EQ(c.span, t.g->GetNodeSpan(1));
    EXPECT_EQ(c.sub, t.g->GetSubNodeCount(1));
    UnicodeString text = L"x";
    t.g->GetDisplText(1, 1, text);
    EXPECT_EQ(L"x (" + std::to_wstring(c.span - 1 - c.sub) + L")", text);
  }
}

namespace {
// A grid whose column 2 holds group keys instead of id texts.
TIdGrid KeyGrid(const std::vector<const wchar_t*>& keys) {
  TIdGrid t(Integer(keys.size()) + 1, 4);
  t.g->GetSortSettings()->AutoSortForGrouping = false;
  t.g->SetCells(2, 0, L"Key");
  t.g->SetColWidths(2, 55);
  for (size_t i = 0; i < keys.size(); ++i) t.g->SetCells(2, Integer(i) + 1, keys[i]);
  return t;
}
}  // namespace

TEST(Grouping, GroupAndUnGroup) {
  TIdGrid t = KeyGrid({L"A", L"A", L"B"});
  const std::vector<Integer> ids = t.Ids();
  t.g->Group(2);
  EXPECT_EQ(3, t.g->GetColCount()) << "the grouped column is gone";
  EXPECT_EQ(6, t.g->GetRowCount());
  const std::vector<Integer> expected{ids[0], -1, ids[1], ids[2], -1, ids[3]};
  EXPECT_EQ(expected, t.Ids());
  EXPECT_TRUE(t.g->IsNode(1));
  EXPECT_EQ(3, t.g->GetNodeSpan(1));
  EXPECT_EQ(L"A", t.g->GetCells(1, 1));
  EXPECT_TRUE(t.g->IsNode(4));
  EXPECT_EQ(2, t.g->GetNodeSpan(4));
  EXPECT_EQ(L"B", t.g->GetCells(1, 4));
  EXPECT_EQ(2, t.g->GetGroupColumn());
  CheckRows(t.g.get(), {0, 1, 3}, "grouped");

  t.g->ContractNode(1);
  t.g->UnGroup();
  EXPECT_EQ(-1, t.g->GetGroupColumn());
  EXPECT_EQ(4, t.g->GetRowCount());
  EXPECT_EQ(4, t.g->GetColCount());
  EXPECT_EQ(ids, t.Ids());
  EXPECT_EQ(L"Key", t.g->GetCells(2, 0));
  EXPECT_EQ(55, t.g->GetColWidths(2));
  const wchar_t* keys[] = {L"A", L"A", L"B"};
  for (Integer r = 1; r <= 3; ++r) EXPECT_EQ(keys[r - 1], t.g->GetCells(2, r));
  EXPECT_EQ(0, t.g->GetNumNodes());
  CheckRows(t.g.get(), {0, 1, -1, 3}, "ungrouped");
}

// Grouping lays out its header rows without taking part in the sort
// history: an unsort after it leaves the groups as they are. The layout used
// to be recorded when the history happened to hold as many rows as the
// grouped grid, and the unsort then moved every header row to the end.
TEST(Grouping, UnsortAfterGroupingLeavesTheGroups) {
  TIdGrid t = KeyGrid({L"A", L"A", L"B"});
  t.g->Group(2);
  t.g->QUnSort();  // a history of the six rows of the grouped grid
  t.g->UnGroup();
  t.g->Group(2);
  const std::vector<Integer> grouped = t.Ids();
  t.g->QUnSort();
  EXPECT_EQ(grouped, t.Ids());
  EXPECT_TRUE(t.g->IsNode(1));
  EXPECT_TRUE(t.g->IsNode(4));
  CheckRows(t.g.get(), {0, 1, 3}, "unsorted");
}

TEST(Grouping, SummaryRowsFollowEachGroup) {
  TIdGrid t = KeyGrid({L"A", L"A", L"B", L"C"});
  t.g->GetGrouping()->Summary = true;
  t.g->Group(2);
  // Fixed row, then A: header, 2 rows, summary; B: header, row, summary; C alike.
  EXPECT_EQ(11, t.g->GetRowCount());
  for (Integer r : {4, 7, 10}) EXPECT_TRUE(t.g->IsSummary(r)) << r;
  for (Integer r : {1, 5, 8}) EXPECT_TRUE(t.g->IsNode(r)) << r;
  EXPECT_EQ(3, t.g->GetNodeSpan(1)) << "the summary lies outside the span";
  t.g->UnGroup();
  EXPECT_EQ(5, t.g->GetRowCount());
  CheckRows(t.g.get(), {0, 1, -1, 3}, "ungrouped");
}

TEST(Grouping, OnColumnOneAndSetGroupColumn) {
  TIdGrid t(4, 4);
  t.g->GetSortSettings()->AutoSortForGrouping = false;
  for (Integer r = 1; r < 4; ++r) t.g->SetCells(1, r, L"K");
  t.g->SetGroupColumn(0);
  EXPECT_EQ(-1, t.g->GetGroupColumn());
  t.g->SetGroupColumn(1);
  EXPECT_EQ(L"K", t.g->GetCells(1, 1)) << "the header text ends in column 1";
  EXPECT_EQ(5, t.g->GetRowCount());
  t.g->SetGroupColumn(-1);
  EXPECT_EQ(4, t.g->GetRowCount());
  EXPECT_EQ(L"K", t.g->GetCells(1, 2));
}

TEST(Grouping, SubGroupAndSubUnGroup) {
  TIdGrid t = KeyGrid({L"A", L"A", L"A", L"B"});
  for (Integer r = 1; r <= 4; ++r) t.g->SetCells(3, r, r <= 2 ? L"x" : L"y");
  t.g->Group(2);
  // Column 3 (sub keys) is now column 2.
  const Integer rowsGrouped = t.g->GetRowCount();
  t.g->SubGroup(2);
  EXPECT_GT(t.g->GetRowCount(), rowsGrouped);
  EXPECT_EQ(2, t.g->GetGroupColumn());
  t.g->SubUnGroup(2);
  EXPECT_EQ(rowsGrouped, t.g->GetRowCount());
  CheckRows(t.g.get(), {0, 1, -1}, "sub-groups gone");
}

// A summary row is no record: sub-groups going give it no value, and the
// summary row a sub-grouping of an ungrouped grid added goes with it (it
// stayed behind as a record, with the last sub-group's value).
TEST(Grouping, SummaryRowsAreNoRecordsWhenSubGroupsGo) {
  for (bool grouped : {false, true})
    for (bool subUnGroup : {false, true}) {
      SCOPED_TRACE(std::string(grouped ? "grouped" : "sub-grouped only") + (subUnGroup ? ", SubUnGroup first" : ""));
      TIdGrid t = KeyGrid({L"A", L"A", L"B", L"B"});
      for (Integer r = 1; r <= 4; ++r) t.g->SetCells(3, r, r % 2 ? L"x" : L"y");
      auto records = [&] {
        std::vector<UnicodeString> v;
        for (Integer r = 0; r < t.g->GetAllRowCount(); ++r)
          for (Integer c = 0; c < t.g->TotalColCount(); ++c) v.push_back(t.g->GetCellsEx(c, r));
        return v;
      };
      const std::vector<UnicodeString> before = records();
      t.g->GetGrouping()->Summary = true;
      if (grouped) t.g->Group(2);
      t.g->SubGroup(2);  // the keys, or the x and y while grouped
      Integer summaries = 0;
      for (Integer r = 1; r < t.g->GetRowCount(); ++r)
        if (t.g->IsSummary(r)) t.g->SetCells(2, t.g->RealRowIndex(r), L"total"), ++summaries;
      ASSERT_EQ(grouped ? 2 : 1, summaries);
      if (subUnGroup) {
        t.g->SubUnGroup(2);
        std::vector<UnicodeString> left;
        for (Integer r = 1; r < t.g->GetRowCount(); ++r)
          if (t.g->IsSummary(r)) left.push_back(t.g->GetCells(2, t.g->RealRowIndex(r)));
        EXPECT_EQ(std::vector<UnicodeString>(grouped ? 2 : 0, L"total"), left);
      }
      t.g->UnGroup();
      EXPECT_EQ(before, records());
    }
}

// A record hidden while sub-grouped takes its sub-group's value back at
// SubUnGroup (or UnGroup) and stays hidden; one hidden before keeps its own
// value, an empty one too, also when shown again while sub-grouped.
TEST(Grouping, SubUnGroupGivesHiddenRecordsTheirValues) {
  struct Case {
    const char* name;
    bool hideFirst;              // hidden before SubGroup, else after it
    const wchar_t* own = L"y";   // the hidden record's sub key
    bool showAgain = false;      // shown again while sub-grouped
  };
  const Case cases[] = {
      {"hidden while sub-grouped", false},
      {"hidden before sub-grouping", true},
      {"hidden before sub-grouping, its value empty", true, L""},
      {"hidden before sub-grouping, shown again while sub-grouped", true, L"y", true},
      {"hidden before sub-grouping, its value empty, shown again", true, L"", true},
  };
  for (const Case& c : cases)
    for (const bool subUnGroup : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (subUnGroup ? ", SubUnGroup" : ", UnGroup alone"));
      TIdGrid t = KeyGrid({L"A", L"A", L"A", L"B"});
      const wchar_t* sub[] = {L"x", L"x", c.own, L"y"};
      for (Integer r = 1; r <= 4; ++r) t.g->SetCells(3, r, sub[r - 1]);
      const std::vector<Integer> ids = t.Ids();
      const Integer hiddenId = ids[3];  // the record of sub key "y" in group A
      t.g->Group(2);
      auto realOf = [&](Integer id) {
        const std::vector<Integer> now = t.Ids();
        return Integer(std::find(now.begin(), now.end(), id) - now.begin());
      };
      if (c.hideFirst) t.g->HideRow(realOf(hiddenId));
      t.g->SubGroup(2);
      if (!c.hideFirst) t.g->HideRow(realOf(hiddenId));
      if (c.showAgain) t.g->UnHideRowsAll();
      if (subUnGroup) {
        t.g->SubUnGroup(2);
        EXPECT_EQ(!c.showAgain, t.g->IsHiddenRow(realOf(hiddenId))) << "the program's row stays hidden";
      }
      t.g->UnGroup();
      t.g->UnHideRowsAll();
      const std::vector<Integer> now = t.Ids();
      for (Integer r = 1; r <= 4; ++r) {
        const Integer real = Integer(std::find(now.begin(), now.end(), ids[size_t(r)]) - now.begin());
        ASSERT_LT(real, Integer(now.size()));
        EXPECT_EQ(WideToUtf8(sub[r - 1]), WideToUtf8(t.g->GetCellsEx(3, real))) << "record " << r;
      }
    }
}

// A sub-group over a record the program hid holds it in its block, which
// counts real rows: closed, it hides it with the others; the group around
// it and the next sub-group keep their own spans.
TEST(Grouping, ASubGroupHoldsAHiddenRecordInItsBlock) {
  TIdGrid t = KeyGrid({L"A", L"A", L"A", L"B"});
  const wchar_t* sub[] = {L"x", L"x", L"y", L"y"};
  for (Integer r = 1; r <= 4; ++r) t.g->SetCells(3, r, sub[r - 1]);
  t.g->Group(2);  // H, A, x, x, y, B, y
  t.g->HideRow(3);  // the second x
  t.g->SubGroup(2);  // H, A, [x], x, (x), [y], y, B, [y], y
  struct Span {
    Integer real, span;
  };
  for (const Span& n : {Span{1, 6}, Span{2, 3}, Span{5, 2}, Span{7, 3}, Span{8, 2}}) {
    ASSERT_TRUE(t.g->IsNode(t.g->DisplRowIndex(n.real))) << "real row " << n.real;
    EXPECT_EQ(n.span, t.g->GetNodeSpan(t.g->DisplRowIndex(n.real))) << "real row " << n.real;
  }
  t.g->UnHideRowsAll();
  t.g->ContractNode(2);
  for (Integer r = 3; r <= 5; ++r) EXPECT_EQ(r < 5, t.g->IsHiddenRow(r)) << "real row " << r;
  t.g->ExpandAll();
  t.g->UnGroup();
  for (Integer r = 1; r <= 4; ++r) EXPECT_EQ(WideToUtf8(sub[r - 1]), WideToUtf8(t.g->GetCellsEx(3, r))) << r;
}

namespace {
// Grouping and ungrouping beside rows hidden for other reasons: a filter in
// force, rows the program hid, a contracted group. Keys A A A B B C C; the
// records are 1..7 (ids[1..7]).
struct TGroupMeet {
  const char* name;
  bool filter;                  // a filter that hides records 2 and 6
  Integer programHidden;        // a record the program hides (0: none)
  bool contract;                // the group of B contracted (ungrouping only)
  std::vector<Integer> hidden;  // records that must stay hidden after ungrouping
  bool contractFirst = false;   // the group contracted before the rows are hidden
};

// The ids of the shown data rows (fixed row and headers left out).
std::vector<Integer> ShownRecords(TIdGrid& t) {
  std::vector<Integer> v;
  const std::vector<Integer> shown = t.ShownIds();
  for (size_t r = 1; r < shown.size(); ++r)
    if (shown[r] >= 0) v.push_back(shown[r]);
  return v;
}

std::vector<Integer> RecordsBut(const std::vector<Integer>& ids, const std::vector<Integer>& hidden) {
  std::vector<Integer> v;
  for (Integer k = 1; k < Integer(ids.size()); ++k)
    if (std::find(hidden.begin(), hidden.end(), k) == hidden.end()) v.push_back(ids[size_t(k)]);
  return v;
}
}  // namespace

TEST(Grouping, GroupAndUnGroupKeepRowsHiddenByAFilterOrTheProgram) {
  const TGroupMeet cases[] = {
      {"filter", true, 0, false, {2, 6}},
      {"program-hidden row", false, 3, false, {3}},
      {"contracted group", false, 0, true, {}},
      {"filter and a contracted group", true, 0, true, {2, 6}},
      {"program-hidden row and a contracted group", false, 7, true, {7}},
      {"a contracted group, then a filter", true, 0, true, {2, 6}, true},
      {"a contracted group, then a program-hidden row", false, 6, true, {6}, true},
  };
  enum TOp { opGroup, opUnGroup, opGroupUnGroup };
  const char* opNames[] = {"group", "ungroup", "group then ungroup"};
  for (const TGroupMeet& c : cases)
    for (TOp op : {opGroup, opUnGroup, opGroupUnGroup}) {
      if (c.contract && op == opGroup) continue;
      SCOPED_TRACE(std::string(c.name) + ", " + opNames[op]);
      TIdGrid t = KeyGrid({L"A", L"A", L"A", L"B", L"B", L"C", L"C"});
      const std::vector<Integer> ids = t.Ids();
      TZorOdudazEviv* g = t.g.get();
      g->OnCustomFilter = [g, &ids](TObject*, Integer row, bool& accept) {
        const Integer id = IdOf(g->GetGridCell(0, row));
        accept = id != ids[2] && id != ids[6];
      };
      auto hideOthers = [&] {
        if (c.programHidden > 0) {
          for (Integer k = 0; k < g->GetAllRowCount(); ++k)
            if (IdOf(g->GetCellsEx(0, k)) == ids[size_t(c.programHidden)]) g->HideRow(k);
        }
        if (c.filter) g->SetFilterActive(true);
      };
      auto contractB = [&] {
        for (Integer r = 1; r < g->GetRowCount(); ++r)
          if (g->IsNode(r) && g->GetGridCell(1, r) == L"B") g->ContractNode(g->RemapRowInv(r));
      };
      if (op == opUnGroup) {
        g->Group(2);
        if (c.contractFirst) contractB();
        hideOthers();
      } else {
        hideOthers();
        g->Group(2);
        EXPECT_EQ(RecordsBut(ids, c.hidden), ShownRecords(t)) << "grouped";
        // Headers A, B, C in front of their records, each record under its key.
        EXPECT_EQ(3, g->GetNumNodes());
        CheckRows(g, {0, 1, 3}, "grouped");
        if (op == opGroup) {
          // The counts cover the records shown in each group (in the
          // column after the headers' keys).
          g->GroupCount(2);
          std::vector<UnicodeString> counts;
          for (Integer r = 1; r < g->GetRowCount(); ++r)
            if (g->IsNode(r)) counts.push_back(g->GetGridCell(2, r));
          const std::vector<UnicodeString> expected =
              c.filter ? std::vector<UnicodeString>{L"2", L"2", L"1"} : std::vector<UnicodeString>{L"2", L"2", L"2"};
          EXPECT_EQ(expected, counts);
        }
        if (op == opGroup && c.filter) {
          // The filter taken back shows every record in its group.
          g->SetFilterActive(false);
          const std::vector<Integer> grouped{ids[0], -1, ids[1], ids[2], ids[3], -1, ids[4], ids[5], -1, ids[6], ids[7]};
          EXPECT_EQ(grouped, t.ShownIds()) << "filter removed";
          EXPECT_EQ(3, g->GetNodeSpan(5)) << "the group of B spans its rows";
          CheckRows(g, {0, 1, 3}, "filter removed");
        }
      }
      if (op == opGroup) continue;
      if (c.contract && !(c.contractFirst && op == opUnGroup)) contractB();
      if (c.contract) ASSERT_EQ(9 - (c.filter ? 2 : 0) - (c.programHidden > 0 ? 1 : 0), g->GetRowCount()) << "B contracted";
      CheckRows(g, {0, 1, 3}, "before ungrouping");
      g->UnGroup();
      EXPECT_EQ(RecordsBut(ids, c.hidden), ShownRecords(t)) << "ungrouped";
      EXPECT_EQ(ids, t.Ids()) << "every record once, in its place";
      EXPECT_EQ(c.filter, g->GetFilterActive());
      EXPECT_EQ(c.filter ? 1 : 0, g->GetFilterLevel());
      CheckRows(g, {0, 1, -1, 3}, "ungrouped");
      const wchar_t* keys[] = {L"", L"A", L"A", L"A", L"B", L"B", L"C", L"C"};
      for (Integer k = 1; k < 8; ++k) EXPECT_EQ(keys[k], g->GetCellsEx(2, k)) << "key of record " << k;
      if (c.filter) {
        g->SetFilterActive(false);
        std::vector<Integer> rest;
        if (c.programHidden > 0 && c.filter) rest.push_back(c.programHidden);
        EXPECT_EQ(RecordsBut(ids, rest), ShownRecords(t)) << "filter removed";
        EXPECT_EQ(ids, t.Ids());
        CheckRows(g, {0, 1, -1, 3}, "filter removed after ungrouping");
      }
    }
}

// Contracting all nodes makes no filter level: taking the last filter back
// leaves the nodes' rows hidden, and a filter before or after it leaves the
// header a fixed row (it used to turn into a normal row, which the next
// filter then hid and the next sort moved).
TEST(Nodes, TakingBackAFilterAfterContractAllKeepsTheHeaderFixed) {
  TIdGrid t(6, 3);
  t.g->AddNode(2, 3);
  t.g->ContractAll();
  ASSERT_EQ(0, t.g->GetFilterLevel());
  EXPECT_FALSE(t.g->RemoveLastFilter());
  EXPECT_EQ(1, t.g->GetFixedRows());
  EXPECT_EQ(4, t.g->GetRowCount()) << "the node's rows stay hidden";
  // A filter afterwards tests the normal rows only.
  TFilterData* f = t.g->GetFilter()->Add();
  f->Column = 1;
  f->Condition = L"none";
  t.g->SetFilterActive(true);
  EXPECT_FALSE(t.g->IsHiddenRow(0)) << "the header stays";
  EXPECT_EQ(1, t.g->GetFixedRows());
  t.g->SetFilterActive(false);
  EXPECT_EQ(1, t.g->GetFixedRows());
  EXPECT_EQ(4, t.g->GetRowCount()) << "the filter's rows back, the node's hidden";
}

// Rows the program hid stay hidden through every node operation, inside or
// outside a node's block, until the program shows them: collapsing all,
// opening a group or removing a node shows only what contraction hid.
TEST(Nodes, NodeOperationsLeaveTheProgramsRowsHidden) {
  using Op = std::function<void(TIdGrid&)>;
  const Op contractAll = [](TIdGrid& t) { t.g->ContractAll(); };
  const Op expandAll = [](TIdGrid& t) { t.g->ExpandAll(); };
  auto contract = [](Integer real) { return Op([real](TIdGrid& t) { t.g->ContractNode(real); }); };
  auto expand = [](Integer real) { return Op([real](TIdGrid& t) { t.g->ExpandNode(real); }); };
  auto hide = [](Integer from, Integer to) { return Op([=](TIdGrid& t) { t.g->HideRows(from, to); }); };
  auto hideEx = [](Integer from, Integer to) { return Op([=](TIdGrid& t) { t.g->HideRowsEx(from, to); }); };
  const Op hideSelected = [](TIdGrid& t) {  // real rows 3 and 4, node 1 expanded
    t.g->SetSelectionEx(TGridRect{0, 3, 2, 4});
    t.g->HideSelectedRows();
  };
  // Node 1 over real rows 1-4, node 6 over rows 6-8; rows 9-11 outside.
  const struct {
    const char* name;
    std::vector<Op> ops;
    std::set<Integer> program;  // real rows the program hid
    std::set<Integer> contracted;  // real node rows contracted at the end
  } cases[] = {
      {"a row outside the nodes, all contracted", {hide(9, 9), contractAll}, {9}, {1, 6}},
      {"a row outside the nodes, all contracted and expanded", {hide(9, 9), contractAll, expandAll}, {9}, {}},
      {"a row in a block, the node contracted and expanded", {hide(3, 3), contract(1), expand(1)}, {3}, {}},
      {"the first row of a block, the node contracted and expanded", {hide(2, 2), contract(1), expand(1)}, {2}, {}},
      {"a row of a contracted block hidden, the node expanded", {contract(1), hide(3, 3), expand(1)}, {3}, {}},
      {"a row of a contracted block hidden, all expanded", {contractAll, hide(7, 7), expandAll}, {7}, {}},
      {"HideRowsEx in a block, all contracted and expanded", {hideEx(3, 4), contractAll, expandAll}, {3, 4}, {}},
      {"HideRowsEx over a contracted block, the node expanded", {contract(6), hideEx(7, 7), expand(6)}, {7}, {}},
      {"hidden selected rows, all contracted, one node expanded", {hideSelected, contractAll, expand(1)}, {3, 4}, {6}},
      {"a row in a block, the node removed", {hide(7, 7), contract(6), Op([](TIdGrid& t) { t.g->RemoveNode(6); })}, {7}, {}},
      {"a row in a block, all contracted, expanded, shown by the program",
       {hide(3, 3), contractAll, expandAll, Op([](TIdGrid& t) { t.g->UnHideRow(3); })}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TIdGrid t(12, 3);
    const std::vector<Integer> ids = t.Ids();
    t.g->AddNode(1, 4);
    t.g->AddNode(6, 3);
    for (const Op& op : c.ops) op(t);
    std::vector<Integer> expected;
    for (Integer k = 0; k < Integer(ids.size()); ++k) {
      bool inBlock = false;
      for (Integer n : c.contracted) inBlock = inBlock || (k > n && k < n + (n == 1 ? 4 : 3));
      if (!c.program.count(k) && !inBlock) expected.push_back(ids[size_t(k)]);
    }
    EXPECT_EQ(expected, Shown(t));
    EXPECT_EQ(ids, t.Ids()) << "every row kept in its place";
    for (Integer n : {1, 6})
      if (!c.program.count(n)) EXPECT_EQ(c.contracted.count(n) > 0, t.g->GetNodeState(t.g->RemapRow(n))) << n;
  }
}

// Rows inserted, removed and moved while grouped with summary rows: a
// group's block takes the rows put into it (at its first line or right
// above its summary) and lets go of those taken out, so its sum counts its
// lines; ungrouping takes out every header and summary row, wherever a
// move left it, and gives each record its group's value.
TEST(Grouping, RowsChangedWhileGroupedWithSummariesLeaveNoHeaderOrSummaryBehind) {
  // Display rows once grouped on Supplier: 1 X, 2-5 A1-A4, 6 sum; 7 Y, 8 A5,
  // 9 sum; 10 Z, 11 A6, 12 sum.
  auto added = [](Integer at) {
    return [at](TZorOdudazEviv* g) {
      g->InsertRows(at, 1);
      g->SetCells(0, g->RemapRowInv(at), L"B1");
      g->SetCells(1, g->RemapRowInv(at), L"7");
    };
  };
  // The change made while group X is closed, every group open again after.
  auto closed = [](std::function<void(TZorOdudazEviv*)> change) {
    return [change](TZorOdudazEviv* g) {
      g->ContractNode(1);
      change(g);
      g->ExpandAll();
    };
  };
  struct Case {
    const char* name;
    std::function<void(TZorOdudazEviv*)> change;
    const wchar_t* sums;
    const wchar_t* records;
  } cases[] = {
      {"nothing changed", [](TZorOdudazEviv*) {}, L"10.00|5.00|6.00",
       L"A1,X,1 A2,X,2 A3,X,3 A4,X,4 A5,Y,5 A6,Z,6"},
      {"a line inserted at a group's first line", added(8), L"10.00|12.00|6.00",
       L"A1,X,1 A2,X,2 A3,X,3 A4,X,4 B1,Y,7 A5,Y,5 A6,Z,6"},
      {"a line inserted right above a group's summary", added(9), L"10.00|12.00|6.00",
       L"A1,X,1 A2,X,2 A3,X,3 A4,X,4 A5,Y,5 B1,Y,7 A6,Z,6"},
      {"a line inserted under the last group's header", added(11), L"10.00|5.00|13.00",
       L"A1,X,1 A2,X,2 A3,X,3 A4,X,4 A5,Y,5 B1,Z,7 A6,Z,6"},
      {"a record removed", [](TZorOdudazEviv* g) { g->RemoveRows(3, 1); }, L"8.00|5.00|6.00",
       L"A1,X,1 A3,X,3 A4,X,4 A5,Y,5 A6,Z,6"},
      {"a record moved into another group", [](TZorOdudazEviv* g) { g->MoveRow(3, 8); }, L"8.00|7.00|6.00",
       L"A1,X,1 A3,X,3 A4,X,4 A5,Y,5 A2,Y,2 A6,Z,6"},
      {"a record moved up into another group", [](TZorOdudazEviv* g) { g->MoveRows(11, 8, 1); },
       L"10.00|11.00|0.00", L"A1,X,1 A2,X,2 A3,X,3 A4,X,4 A6,Y,6 A5,Y,5"},
      {"a summary row moved", [](TZorOdudazEviv* g) { g->MoveRow(6, 2); }, L"|5.00|6.00",
       L"A1,X,1 A2,X,2 A3,X,3 A4,X,4 A5,Y,5 A6,Z,6"},
      // Group X closed (its summary row still shows): Y's header shows at 3,
      // A5 at 4.
      {"a line inserted under a closed group", closed(added(4)), L"10.00|12.00|6.00",
       L"A1,X,1 A2,X,2 A3,X,3 A4,X,4 B1,Y,7 A5,Y,5 A6,Z,6"},
      {"a record removed under a closed group", closed([](TZorOdudazEviv* g) { g->RemoveRows(4, 1); }),
       L"10.00|0.00|6.00", L"A1,X,1 A2,X,2 A3,X,3 A4,X,4 A6,Z,6"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TZorOdudazEviv g(nullptr);
    g.SetColCount(3);
    g.SetRowCount(7);
    g.SetFixedCols(0);
    g.SetFixedRows(1);
    const wchar_t* suppliers[] = {L"X", L"X", L"X", L"X", L"Y", L"Z"};
    for (Integer r = 1; r < 7; ++r) {
      g.SetCells(0, r, L"A" + std::to_wstring(r));
      g.SetCells(1, r, suppliers[r - 1]);
      g.SetCells(2, r, std::to_wstring(r));
    }
    g.GetGrouping()->Summary = true;
    g.Group(1);
    ASSERT_EQ(13, g.GetRowCount());
    k.change(&g);
    g.GroupSum(1);
    std::wstring sums;
    for (Integer r = 1, n = 0; r < g.GetRowCount(); ++r)
      if (g.IsSummary(r)) sums += (n++ ? L"|" : L"") + g.GetCells(1, g.RemapRowInv(r));
    EXPECT_EQ(k.sums, sums);
    g.UnGroup();
    std::wstring records;
    for (Integer r = 1; r < g.GetRowCount(); ++r)
      records += (r > 1 ? L" " : L"") + g.GetCells(0, r) + L"," + g.GetCells(1, r) + L"," + g.GetCells(2, r);
    EXPECT_EQ(k.records, records);
    EXPECT_EQ(0, g.GetNumNodes());
  }
}

namespace {
// Records in groups of the values of column 2, the node column 0 a record
// number.
std::unique_ptr<TZorOdudazEviv> Records(Integer n) {
  std::unique_ptr<TZorOdudazEviv> g(new TZorOdudazEviv(nullptr));
  g->SetColCount(5);
  g->SetRowCount(n + 1);
  for (Integer r = 1; r <= n; ++r) {
    g->SetCells(1, r, L"r" + std::to_wstring(r));
    g->SetCells(2, r, L"v" + std::to_wstring((r * 7) % 4));
    g->SetCells(3, r, std::to_wstring((r * 13) % 17));
    if (r % 3 == 0) g->SetColors(3, r, TColor(0x102030 + r));
  }
  return g;
}

// What the outline of every row reads: level, tree line, indent, and
// whether its node cell holds properties.
std::vector<std::string> Outline(TZorOdudazEviv* g) {
  std::vector<std::string> v;
  for (Integer r = 0; r < g->GetRowCount(); ++r)
    v.push_back(std::to_string(g->RowNodeLevel(r)) + "/" + std::to_string(g->GetNodeSpanType(r)) + "/" +
                std::to_string(g->NodeIndent(r)) + (g->IsNode(r) ? " node" : "") + " " +
                WideToUtf8(g->GetCells(1, r)));
  return v;
}

// The real row of the first node row shown.
Integer FirstNode(TZorOdudazEviv* g) {
  for (Integer r = 1; r < g->GetRowCount(); ++r)
    if (g->IsNode(r)) return g->RealRowIndex(r);
  return -1;
}

// Whether each row's node cell holds properties, or a level that stands
// for them (asked without making them).
std::vector<bool> Props(TZorOdudazEviv* g) {
  std::vector<bool> v;
  for (Integer r = 0; r < g->GetRowCount(); ++r) v.push_back(g->SlotProperties(0, r) || g->PendingLevel(0, r) > 0);
  return v;
}
}  // namespace

// Grouping gives its records their level without an object each: a record
// keeps it until something asks for its node cell's properties, which then
// hold it as the properties made at grouping did. Twin grids, one whose
// records' properties are all asked for at once, go through the same calls
// and read alike all the way, their saved files too.
TEST(Nodes, ALevelWithoutPropertiesReadsAsPropertiesHoldingIt) {
  auto pending = Records(24), made = Records(24);
  const std::size_t before = CellPool::LiveCount();
  pending->Group(2);
  EXPECT_EQ(before + 8, CellPool::LiveCount()) << "a graphic and its properties a header, no object a record";
  made->Group(2);
  for (Integer r = 0; r < made->GetRowCount(); ++r) made->FindCellProperties(0, r);
  ASSERT_GT(CellPool::LiveCount(), before + 8 + 8 + 20);
  EXPECT_EQ(1, made->FindCellProperties(0, 2)->GetNodeLevel());
  struct Step {
    const char* what;
    std::function<void(TZorOdudazEviv*)> call;
  };
  // Steps that keep records' levels pending first; a column move of the
  // node column, hiding every record and a sort of the node column alone
  // make them all.
  const Step steps[] = {
      {"a header's node removed", [](TZorOdudazEviv* g) { g->RemoveNode(FirstNode(g)); }},
      {"a group closed and opened", [](TZorOdudazEviv* g) {
         g->ContractNode(FirstNode(g));
         g->ExpandNode(FirstNode(g));
       }},
      {"filtered and shown again", [](TZorOdudazEviv* g) {
         TFilterData* f = g->GetFilter()->Add();
         f->Column = 2;
         f->Condition = L"1*";
         g->SetFilterActive(true);
         g->SetFilterActive(false);
         g->GetFilter()->Clear();
       }},
      {"sorted", [](TZorOdudazEviv* g) { g->Sort(2, sdDescending); }},
      {"properties cleared", [](TZorOdudazEviv* g) { g->ClearPropRect(0, 5, 0, 9); }},
      {"a child row", [](TZorOdudazEviv* g) { g->InsertChildRow(g->RealRowIndex(3), 1); }},
      {"columns swapped", [](TZorOdudazEviv* g) { g->SwapColumns(0, 2); }},
      {"a column inserted before", [](TZorOdudazEviv* g) { g->InsertCols(0, 1); }},
      {"a column moved", [](TZorOdudazEviv* g) { g->MoveColumn(3, 0); }},
      {"all closed, a row added, all opened", [](TZorOdudazEviv* g) {
         g->ContractAll();
         g->SetRowCount(g->GetRowCount() + 1);
         g->ExpandAll();
       }},
      {"the node column sorted alone", [](TZorOdudazEviv* g) {
         g->GetSortSettings()->SingleColumn = true;
         g->Sort(0, sdDescending);
         g->GetSortSettings()->SingleColumn = false;
       }},
  };
  auto pendingRows = [&] {
    Integer n = 0;
    for (Integer r = 0; r < pending->GetRowCount(); ++r) n += pending->PendingLevel(0, r) > 0;
    return n;
  };
  for (const Step& s : steps) {
    if (&s - steps < 7) {
      EXPECT_GT(pendingRows(), 0) << "before: " << s.what;
    }
    s.call(pending.get());
    s.call(made.get());
    ASSERT_EQ(Outline(made.get()), Outline(pending.get())) << s.what;
    ASSERT_EQ(Props(made.get()), Props(pending.get())) << s.what;
  }
  TMemoryStream a, b;
  pending->SaveToBinStream(&a);
  made->SaveToBinStream(&b);
  EXPECT_TRUE(a.GetSize() == b.GetSize() &&
              std::memcmp(a.GetMemory(), b.GetMemory(), size_t(a.GetSize())) == 0);
  pending->UnGroup();
  made->UnGroup();
  EXPECT_EQ(Props(made.get()), Props(pending.get()));
}

// The Delete key takes out the current row, and only it, when a contracted
// node above it hides rows (inside a node as outside the nodes), or, in a
// grid without nodes, a row the program hid.
TEST(Nodes, TheDeleteKeyRemovesTheCurrentRowUnderAContractedNode) {
  struct Case {
    const char* what;
    bool nodes;
    Integer current;  // real row
    Integer span;     // the span of the node at real row 5 after it
  } cases[] = {
      {"a row outside the nodes", true, 4, 3},
      {"a row inside a node", true, 6, 2},
      {"no nodes, a hidden row above", false, 4, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TenRows s;
    std::vector<UnicodeString> rows = s.rows;
    s.grid->GetNavigation()->AllowDeleteRow = true;
    if (c.nodes) {
      s.grid->AddNode(1, 3);  // rows 1..3
      s.grid->AddNode(5, 3);  // rows 5..7
      s.grid->ContractNode(1);
    } else {
      s.grid->HideRow(2);
    }
    s.grid->FocusCell(1, s.grid->RemapRow(c.current));
    GridTest::Pump();
    s.PostKey(VK_DELETE);
    rows.erase(rows.begin() + c.current);
    EXPECT_EQ(rows, s.Stored());
    EXPECT_EQ(c.span, s.grid->GetNodeSpan(c.current < 5 ? 4 : 5));
  }
}

// The Insert key puts the new row where the user stands, also when a
// contracted node hides rows above (after the last row: at the end, after
// a last node's block too), and, in a grid without nodes, when the program
// hid a row above.
TEST(Nodes, TheInsertKeyPutsTheRowAtTheCurrentRowUnderAContractedNode) {
  struct Case {
    const char* what;
    Integer node, span;  // the node contracted; -1: no node, row 2 hidden
    TInsertPosition position;
    Integer current;  // real row, -1 for the last shown row
    Integer at;       // where the new row goes among the ten
  } cases[] = {
      {"after the last row, a contracted node above", 1, 3, pInsertAfter, -1, 10},
      {"after the last row, a contracted node", 7, 3, pInsertAfter, -1, 10},
      {"no nodes, before the current row, a hidden row above", -1, 0, pInsertBefore, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TenRows s;
    std::vector<UnicodeString> rows = s.rows;
    s.grid->GetNavigation()->AllowInsertRow = true;
    s.grid->GetNavigation()->InsertPosition = c.position;
    if (c.node >= 0) {
      s.grid->AddNode(c.node, c.span);
      s.grid->ContractNode(c.node);
    } else {
      s.grid->HideRow(2);
    }
    s.grid->FocusCell(1, c.current < 0 ? s.grid->GetRowCount() - 1 : s.grid->RemapRow(c.current));
    GridTest::Pump();
    s.PostKey(VK_INSERT);
    rows.insert(rows.begin() + c.at, L"");
    EXPECT_EQ(rows, s.Stored());
    if (c.node >= 0) EXPECT_EQ(c.span, s.grid->GetNodeSpan(c.node));
  }
}

// A summary asked for on a node's row, the outline in column 0, leaves the
// node there: it still closes over its block and goes whole; a row of the
// block takes the summary.
TEST(Nodes, ASummaryOnANodeRowLeavesTheNode) {
  TIdGrid t(8, 3);
  t.g->AddNode(1, 3);  // rows 1..3
  t.g->AddSummary(1);
  t.g->AddSummary(3);
  EXPECT_TRUE(t.g->IsNode(1));
  EXPECT_FALSE(t.g->IsSummary(1));
  EXPECT_TRUE(t.g->IsSummary(3));
  EXPECT_EQ(3, t.g->GetNodeSpan(1));
  t.g->ContractNode(1);
  EXPECT_EQ(6, t.g->GetRowCount());
  t.g->ExpandNode(1);
  t.g->RemoveNode(1);
  EXPECT_EQ(0, t.g->GetNumNodes());
  for (Integer r = 1; r <= 3; ++r) EXPECT_EQ(0, t.g->RowNodeLevel(r)) << r;
}
