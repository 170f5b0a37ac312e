// The recipes of docs/GUIDE.md run as the guide says they do: its code
// blocks are compiled into this program (namespace guide_snippets), and
// these tests call them on real grids on a shown form, with input posted
// through the message loop. A recipe that stops doing what the guide
// promises fails here.
#include <memory>

#include "common/TestUtil.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/UndoRedo.h"
#include "grid_test_util.h"
#include "test_editing_util.h"

using namespace GridTest;

namespace guide_snippets {
UnicodeString GroupValueAt(TZorOdudazEviv* grid, Integer shown);
void StockToOrders(TZorOdudazEviv* stock, TZorOdudazEviv* orders);
void ReorderByDragging(TZorOdudazEviv* orders);
void SaveStock(TZorOdudazEviv* grid, const UnicodeString& file);
void LoadStock(TZorOdudazEviv* grid, const UnicodeString& file);
void SaveOrdersAsJSON(TZorOdudazEviv* grid, const UnicodeString& file);
void ClickCell(TZorOdudazEviv* grid, Integer col, Integer row);
void DragSelectionTo(TZorOdudazEviv* from, TZorOdudazEviv* to, Integer col, Integer row);
}  // namespace guide_snippets

namespace {

using namespace guide_snippets;

// A list as the README sets one up: no fixed column, a heading row, the
// given records, on a shown form at `left`.
TZorOdudazEviv* List(TForm* form, Integer left, const std::vector<std::vector<const wchar_t*>>& rows) {
  auto* g = new TZorOdudazEviv(form);
  g->SetParent(form);
  g->SetBounds(left, 0, 300, 320);
  g->SetFixedCols(0);
  g->SetColCount(Integer(rows[0].size()));
  g->SetRowCount(Integer(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) g->SetCells(Integer(c), Integer(r), rows[r][c]);
  return g;
}

// Column c of every row, one text.
UnicodeString Column(TZorOdudazEviv* g, Integer c) {
  UnicodeString s;
  for (Integer r = 0; r < g->GetRowCount(); ++r) s += (r ? L" " : L"") + g->GetCells(c, r);
  return s;
}

const std::vector<std::vector<const wchar_t*>> kStock = {
    {L"Code", L"Item", L"Qty"}, {L"A1", L"Bolt", L"5"}, {L"A2", L"Nut", L"7"}, {L"A3", L"Washer", L"2"}};

}  // namespace

// The two drag recipes, driven by the guide's own drag of a program that
// drives itself: rows go from the stock list into new rows of the order
// list, the stock list keeping them, and rows dragged within the order list
// move there, one undo step putting them back. A posted press and move
// alone, without the button's state answered, drag nothing.
TEST(GuideRecipes, RowsDraggedBetweenAndWithinGrids) {
  ControlsTest::ShownForm form{640, 340};
  TZorOdudazEviv* stock = List(form.get(), 0, kStock);
  TZorOdudazEviv* orders = List(form.get(), 320, {{L"Code", L"Item", L"Qty"}, {L"B1", L"Pin", L"1"}, {L"B2", L"Cap", L"3"}});
  std::unique_ptr<TZevIrorUndoRedo> ordersUndo(new TZevIrorUndoRedo(nullptr));
  orders->SetUndoRedo(ordersUndo.get());
  StockToOrders(stock, orders);
  Pump();
  stock->SetSelection(TGridRect{0, 2, 2, 3});
  Pump();
  // Over the item column of B2: whole rows still land from column 0.
  DragSelectionTo(stock, orders, 1, 2);
  EXPECT_EQ(Column(stock, 0), L"Code A1 A2 A3") << "the stock list keeps its rows";
  EXPECT_EQ(Column(orders, 0), L"Code B1 A2 A3 B2");
  EXPECT_EQ(Column(orders, 2), L"Qty 1 7 2 3");
  ordersUndo->Undo();
  EXPECT_EQ(Column(orders, 0), L"Code B1 B2") << "the order list's undo takes the inserted rows out";
  ordersUndo->Redo();

  const UnicodeString before = Column(orders, 0);
  stock->SetSelection(TGridRect{0, 1, 2, 1});
  Pump();
  const TRect r = stock->CellRect(0, 1);
  PostMessageW(stock->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.Left + 5, r.Top + 5));
  PostMessageW(stock->GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(r.Left + 25, r.Top + 5));
  PostMessageW(stock->GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(r.Left + 25, r.Top + 5));
  Pump();
  EXPECT_EQ(Column(orders, 0), before) << "posted input alone starts no drag";
  orders->SetUndoRedo(nullptr);

  TZorOdudazEviv* lines = List(form.get(), 0, {{L"Line"}, {L"a1"}, {L"a2"}, {L"a3"}, {L"a4"}, {L"a5"}, {L"a6"}, {L"a7"}});
  lines->SetBounds(0, 0, 300, 320);
  lines->BringToFront();
  std::unique_ptr<TZevIrorUndoRedo> undo(new TZevIrorUndoRedo(nullptr));
  lines->SetUndoRedo(undo.get());
  ReorderByDragging(lines);
  Pump();
  lines->SetSelection(TGridRect{0, 5, 0, 6});
  Pump();
  DragSelectionTo(lines, lines, 0, 2);
  EXPECT_EQ(Column(lines, 0), L"Line a1 a5 a6 a2 a3 a4 a7");
  undo->Undo();
  EXPECT_EQ(Column(lines, 0), L"Line a1 a2 a3 a4 a5 a6 a7") << "one undo step puts the lines back";
  undo->Redo();
  EXPECT_EQ(Column(lines, 0), L"Line a1 a5 a6 a2 a3 a4 a7");
  lines->SetUndoRedo(nullptr);
}

// The rectangle of a row scrolled out of view is the first heading cell's:
// a click there sorts. The guide's click scrolls the row into view first.
TEST(GuideRecipes, AClickOnARowOutOfViewScrollsItIntoView) {
  ShownGrid t(3, 100);
  TZorOdudazEviv* g = t.grid;
  for (Integer r = 1; r < 100; ++r) g->SetCells(1, r, IntToStr(1000 - r));
  g->GetSortSettings()->SetShow(true);
  g->SetTopRow(50);
  Pump();
  EXPECT_EQ(g->CellRect(1, 5), TRect(0, 0, g->GetColWidths(1), g->GetRowHeights(5)));
  EXPECT_EQ(g->CellRect(1, 5), g->CellRect(0, 0)) << "with equal widths: the first heading cell's place";
  ClickCell(g, 1, 5);
  Pump();
  EXPECT_EQ(g->GetRow(), 5);
  EXPECT_EQ(g->GetCol(), 1);
  EXPECT_EQ(g->GetCells(1, 5), L"995") << "no sort";
}

// The guide's widths and positions read its file back whole, the heading
// row first.
TEST(GuideRecipes, FixedWidthReadsBackWhatTheWidthsWrote) {
  ControlsTest::ShownForm form{640, 340};
  TZorOdudazEviv* stock = List(form.get(), 0, kStock);
  stock->SetCells(1, 2, L"Hexagon nut, M8 zinc");  // exactly 20 characters
  const UnicodeString file = TestUtil::TempDir() + L"stock.txt";
  SaveStock(stock, file);
  EXPECT_EQ(TestUtil::ReadFile(file).substr(0, 66),
            "Code  Item                Qty  \r\nA1    Bolt                5    \r\n");
  auto* back = new TZorOdudazEviv(form.get());
  back->SetParent(form.get());
  back->SetFixedCols(0);
  LoadStock(back, file);
  ASSERT_EQ(back->GetRowCount(), 4);
  ASSERT_EQ(back->GetColCount(), 3);
  for (Integer r = 0; r < 4; ++r)
    for (Integer c = 0; c < 3; ++c) EXPECT_EQ(back->GetCells(c, r), stock->GetCells(c, r)) << c << "," << r;
}

// Records named after their headings, without the heading row as a record.
TEST(GuideRecipes, JsonRecordsNamedAfterTheirHeadings) {
  ControlsTest::ShownForm form{640, 340};
  TZorOdudazEviv* stock = List(form.get(), 0, kStock);
  const UnicodeString file = TestUtil::TempDir() + L"stock.json";
  SaveOrdersAsJSON(stock, file);
  const std::string json = TestUtil::ReadFile(file);
  EXPECT_EQ(json.find("{\"grid\":[[{\"Code\":\"A1\"},{\"Item\":\"Bolt\"},{\"Qty\":\"5\"}]\r\n"), 0u) << json;
  EXPECT_EQ(json.find("\"Code\":\"Code\""), std::string::npos) << json;
  EXPECT_TRUE(stock->SaveFixedCells) << "the setting given back";
}

// A header's value stands in column 1, its node button in column 0; the
// user's F2 there renames the group's records once ungrouped.
TEST(GuideRecipes, AGroupHeadersValueStandsInColumnOne) {
  ShownGrid t(3, 7);
  TZorOdudazEviv* g = t.grid;
  g->SetFixedCols(0);
  g->SetOptions(g->GetOptions() + TGridOptions{goEditing});
  const wchar_t* rows[][3] = {{L"Code", L"Supplier", L"Qty"}, {L"A1", L"X", L"1"}, {L"A2", L"Y", L"2"},
                              {L"A3", L"X", L"3"},          {L"A4", L"Z", L"4"}, {L"A5", L"Y", L"5"},
                              {L"A6", L"Z", L"6"}};
  for (Integer r = 0; r < 7; ++r)
    for (Integer c = 0; c < 3; ++c) g->SetCells(c, r, rows[r][c]);
  g->Group(1);
  Pump();
  ASSERT_TRUE(g->IsNode(4));
  EXPECT_EQ(GroupValueAt(g, 4), L"Y");
  EXPECT_EQ(g->GetCells(0, g->RealRowIndex(4)), L"") << "the node button's column";
  EXPECT_EQ(GroupValueAt(g, 5), L"") << "a record";
  g->FocusCell(1, 4);
  Pump();
  EditingTest::Key(VK_F2);
  ASSERT_TRUE(g->GetEditorMode());
  EditingTest::Key(VK_END);
  EditingTest::Type(L"2");
  EditingTest::Key(VK_RETURN);
  EXPECT_EQ(GroupValueAt(g, 4), L"Y2");
  g->UnGroup();
  EXPECT_EQ(Column(g, 1), L"Supplier X X Y2 Y2 Z Z");
}
