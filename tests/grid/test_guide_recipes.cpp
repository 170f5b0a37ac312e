// The recipes of docs/GUIDE.md run as the guide says they do: its code
// blocks are compiled into this program (namespace guide_snippets), and
// these tests call them on real grids on a shown form, with input posted
// through the message loop. A recipe that stops doing what the guide
// promises fails here.
#include <memory>
#include <string>

#include "common/PinnedSettings.h"
#include "common/TestUtil.h"
#include "dropdowns/GridDropDowns.h"
#include "editors/GridEditorsEx.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/UndoRedo.h"
#include "grid_test_util.h"
#include "test_editing_util.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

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
void UnitColumns(TZorOdudazEviv* grid);
void SetCellsRecorded(TZorOdudazEviv* grid, TZevIrorUndoRedo* undo, Integer col, Integer record,
                      const UnicodeString& text);
UnicodeString LiteralCondition(const UnicodeString& Text);
void SearchColumn(TZorOdudazEviv* grid, const UnicodeString& text, Integer column);
void SearchRow(TZorOdudazEviv* grid, const UnicodeString& text);
void GroupAscending(TZorOdudazEviv* grid, Integer col);
void TypeText(const std::wstring& text);
void PressKey(WORD vk);
void SetUpResultEditors(TZorOdudazEviv* grid);
Integer AppendWithBox(TZorOdudazEviv* grid, Integer col);
Integer InsertWithBox(TZorOdudazEviv* grid, Integer col, Integer at);
void LoadWithFreshBoxes(TZorOdudazEviv* grid, const UnicodeString& file, Integer col);
void QuantityPerSupplier(TZorOdudazEviv* grid);
void AroundTheGrid(TForm* form, TZorOdudazEviv* grid);
bool HoldsIgnoringCase(const UnicodeString& text, const UnicodeString& part);
bool SaveWithTheTyping(TZorOdudazEviv* grid, const UnicodeString& file);
}  // namespace guide_snippets

namespace {

using namespace guide_snippets;

using Rows = std::vector<std::vector<const wchar_t*>>;

// As the README sets a list up: no fixed column, the heading row and the
// records given, each row's first field in column 0.
void Fill(TZorOdudazEviv* g, const Rows& rows) {
  g->SetFixedCols(0);
  g->SetColCount(Integer(rows[0].size()));
  g->SetRowCount(Integer(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) g->SetCells(Integer(c), Integer(r), rows[r][c]);
}

// Such a list on a shown form at `left`.
TZorOdudazEviv* List(TForm* form, Integer left, const Rows& rows) {
  auto* g = new TZorOdudazEviv(form);
  g->SetParent(form);
  g->SetBounds(left, 0, 300, 320);
  Fill(g, rows);
  return g;
}

// Column c of every row, one text.
UnicodeString Column(TZorOdudazEviv* g, Integer c) {
  UnicodeString s;
  for (Integer r = 0; r < g->GetRowCount(); ++r) s += (r ? L" " : L"") + g->GetCells(c, r);
  return s;
}

// Column c of the records shown, "|" between them.
UnicodeString Shown(TZorOdudazEviv* g, Integer c) {
  UnicodeString s;
  for (Integer r = g->GetFixedRows(); r < g->GetRowCount(); ++r)
    s += (r > g->GetFixedRows() ? L"|" : L"") + g->GetCells(c, g->RealRowIndex(r));
  return s;
}

// The real cursor moved over cell (col, row) of g: the system queues the
// mouse move that makes, and it reaches the window under the cursor, or the
// one holding the mouse, with the next messages pumped, as a move of the
// pointer just before a drag does.
void MoveCursorOver(TZorOdudazEviv* g, Integer col, Integer row) {
  const TRect r = g->CellRect(col, row);
  const TPoint p = g->ClientToScreen(TPoint(r.Left + 5, (r.Top + r.Bottom) / 2));
  SetCursorPos(p.X, p.Y);
}

const Rows kStock = {
    {L"Code", L"Item", L"Qty"}, {L"A1", L"Bolt", L"5"}, {L"A2", L"Nut", L"7"}, {L"A3", L"Washer", L"2"}};

// Three suppliers, two records each, apart.
const Rows kSupplies = {{L"Code", L"Supplier", L"Qty"}, {L"A1", L"X", L"1"}, {L"A2", L"Y", L"2"}, {L"A3", L"X", L"3"},
                        {L"A4", L"Z", L"4"},          {L"A5", L"Y", L"5"}, {L"A6", L"Z", L"6"}};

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
  MoveCursorOver(stock, 0, 1);  // a move of the real cursor on its way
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
  ShownGrid t;
  TZorOdudazEviv* g = t.grid;
  Fill(g, kSupplies);
  g->SetOptions(g->GetOptions() + TGridOptions{goEditing});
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

// An autosave from a timer while the user types writes the value before
// the edit; the guide's SaveWithTheTyping writes the typing once it is
// valid, and saves nothing while the editor holds a refused value.
TEST(GuideRecipes, ASaveWithTheTypingEndsTheEditFirst) {
  const UnicodeString file = TestUtil::TempDir() + L"typing.csv";
  ShownGrid t;
  TZorOdudazEviv* g = t.grid;
  Fill(g, kSupplies);
  g->SetOptions(g->GetOptions() + TGridOptions{goEditing});
  g->OnCellValidate = [](TObject*, Integer, Integer, UnicodeString& v, bool& ok) {
    ok = v.find(L'!') == UnicodeString::npos;
  };
  g->FocusCell(2, 1);
  g->SetFocus();
  Pump();
  EditingTest::Type(L"9191");
  ASSERT_TRUE(EditingTest::FromTimer([&] { g->SaveToCSV(file); }));
  EXPECT_EQ(TestUtil::ReadFile(file).find("9191"), std::string::npos) << "the autosave";
  ASSERT_TRUE(g->EditMode);
  bool saved = false;
  ASSERT_TRUE(EditingTest::FromTimer([&] { saved = SaveWithTheTyping(g, file); }));
  EXPECT_TRUE(saved);
  EXPECT_FALSE(g->EditMode);
  EXPECT_NE(TestUtil::ReadFile(file).find("9191"), std::string::npos);
  EditingTest::Type(L"12!");
  ASSERT_TRUE(EditingTest::FromTimer([&] { saved = SaveWithTheTyping(g, file); }));
  EXPECT_FALSE(saved);
  EXPECT_TRUE(g->EditMode) << "open for correcting";
  EXPECT_EQ(TestUtil::ReadFile(file).find("12!"), std::string::npos);
  EditingTest::Key(VK_ESCAPE);
  g->OnCellValidate = nullptr;
}

// The press of a drag in a grid with goEditing collapses a selection of
// several rows to the row pressed: the drag carries that row alone, out of
// the stock list as within the order list. From the press on such a grid
// follows the real cursor with its selection, as the held button's: a move
// of the cursor over other rows, pending as the drag begins, adds no row.
TEST(GuideRecipes, WithEditingOnADragCarriesTheRowPressedAlone) {
  ControlsTest::ShownForm form{640, 340};
  TZorOdudazEviv* stock = List(form.get(), 0, kStock);
  TZorOdudazEviv* orders = List(form.get(), 320, {{L"Code", L"Item", L"Qty"}, {L"B1", L"Pin", L"1"}});
  StockToOrders(stock, orders);
  stock->SetOptions(stock->GetOptions() + TGridOptions{goEditing});
  Pump();
  stock->SetSelection(TGridRect{0, 2, 2, 3});
  Pump();
  MoveCursorOver(stock, 0, 3);
  DragSelectionTo(stock, orders, 0, 1);
  EXPECT_EQ(Column(orders, 0), L"Code A2 B1");

  TZorOdudazEviv* lines = List(form.get(), 0, {{L"Line"}, {L"a1"}, {L"a2"}, {L"a3"}, {L"a4"}, {L"a5"}, {L"a6"}, {L"a7"}});
  lines->BringToFront();
  ReorderByDragging(lines);
  lines->SetOptions(lines->GetOptions() + TGridOptions{goEditing});
  Pump();
  lines->SetSelection(TGridRect{0, 5, 0, 6});
  Pump();
  MoveCursorOver(lines, 0, 7);
  DragSelectionTo(lines, lines, 0, 2);
  EXPECT_EQ(Column(lines, 0), L"Line a1 a5 a2 a3 a4 a6 a7");
}

// A change made in code through the guide's recorded SetCells: undo gives
// the record its old text back after a sort moved it, and redo writes the
// new one again.
TEST(GuideRecipes, AChangeMadeInCodeIsUndoneOnItsRecordAfterASort) {
  ShownGrid t;
  TZorOdudazEviv* g = t.grid;
  Fill(g, {{L"Id", L"Name"}, {L"3", L"Cleo"}, {L"1", L"Anna"}, {L"4", L"Dora"}, {L"2", L"Bert"}});
  std::unique_ptr<TZevIrorUndoRedo> undo(new TZevIrorUndoRedo(nullptr));
  g->SetUndoRedo(undo.get());
  SetCellsRecorded(g, undo.get(), 1, 3, L"Doris");  // the record of Id 4
  g->Sort(0, sdAscending);
  EXPECT_EQ(Column(g, 1), L"Name Anna Bert Cleo Doris");
  undo->Undo();
  EXPECT_EQ(Column(g, 1), L"Name Anna Bert Cleo Dora");
  undo->Redo();
  EXPECT_EQ(Column(g, 1), L"Name Anna Bert Cleo Doris");
  g->SetUndoRedo(nullptr);
}

// The guide's search boxes: over one column the box's text is found as
// typed by LiteralCondition with NarrowDownFromStart; over the whole row
// NarrowDown takes the text as it is, and a condition finds nothing there.
TEST(GuideRecipes, ASearchBoxOverOneColumnAndOverTheWholeRow) {
  ShownGrid t;
  TZorOdudazEviv* g = t.grid;
  Fill(g, {{L"Name", L"City", L"Note"},
           {L"Chen Li", L"Lyon", L""},
           {L"Anna (Ann)", L"Brno", L""},
           {L"Анна \"Аня\"", L"New York", L""},
           {L"Bob", L"Oslo!", L"met Chen"},
           {L"Dora", L"Nice", L"!a"}});
  g->HideColumn(2);  // the whole row's search reads hidden columns too
  struct Case {
    const wchar_t* text;
    Integer column;  // -1: SearchRow
    const wchar_t* shown;
  } cases[] = {
      {L"yo", 1, L"Chen Li|Анна \"Аня\""},
      {L"New York", 1, L"Анна \"Аня\""},
      {L"!", 1, L"Bob"},
      {L"(", 0, L"Anna (Ann)"},
      {L"Анна \"Аня\"", 0, L"Анна \"Аня\""},
      {L"chen", -1, L"Chen Li|Bob"},
      {L"(", -1, L"Anna (Ann)"},
      {L"Анна \"Аня\"", -1, L"Анна \"Аня\""},
      {L"!a", -1, L"Dora"},
      {L"*Chen*", -1, L""},
      {L"\"*Chen*\"", -1, L""},
      {L"", -1, L"Chen Li|Anna (Ann)|Анна \"Аня\"|Bob|Dora"},
  };
  for (const Case& c : cases) {
    if (c.column < 0)
      SearchRow(g, c.text);
    else
      SearchColumn(g, c.text, c.column);
    EXPECT_EQ(Shown(g, 0), c.shown) << UnicodeString(c.text) << " in column " << c.column;
  }
  g->NarrowDown(LiteralCondition(L"Chen"));
  EXPECT_EQ(Shown(g, 0), L"") << "a one-column condition over the whole row";
  g->NarrowDownFromStart = true;  // over the whole row: the text starts a cell
  g->NarrowDown(L"Che");
  EXPECT_EQ(Shown(g, 0), L"Chen Li");
  g->NarrowDown(L"Li");
  EXPECT_EQ(Shown(g, 0), L"");
  g->NarrowDown(L"");
}

// The unit editor as the guide sets it up: the cell gets value and unit
// as one text, a blank before the unit kept; the text is split at the
// column's units; a typed value gets the cell's unit, or the column's
// first where the cell had none; OnCellValidate sees the whole text.
TEST(GuideRecipes, TheUnitEditorWritesValueAndUnitAsOneText) {
  ShownGrid t(4, 6);
  TZorOdudazEviv* g = t.grid;
  UnitColumns(g);
  const wchar_t* cells[][3] = {{L"12 kg", L"3mm", L""}, {L"", L"", L""}, {L"12kg", L"", L""}, {L"12", L"", L""}};
  for (Integer r = 0; r < 4; ++r)
    for (Integer c = 0; c < 2; ++c) g->SetCells(2 + c, 1 + r, cells[r][c]);
  UnicodeString seen;
  g->OnCellValidate = [&](TObject*, Integer, Integer, UnicodeString& Value, bool&) { seen = Value; };
  TGridUnitEditBtn* e = g->UnitEditBtn;
  auto open = [&](Integer c, Integer r) {
    g->FocusCell(c, r);
    g->SetFocus();
    Pump();
    PressKey(VK_F2);
  };

  open(2, 1);
  EXPECT_EQ(e->GetText(), L"12 ");
  EXPECT_EQ(e->GetUnitID(), L"kg");
  SendMessageW(GetFocus(), EM_SETSEL, 0, 0);  // the caret before the value
  TypeText(L"1");
  PressKey(VK_RETURN);
  EXPECT_EQ(seen, L"112 kg");
  EXPECT_EQ(g->GetCells(2, 1), L"112 kg");

  open(3, 1);
  EXPECT_EQ(e->GetText(), L"3") << "split at the length column's units, mm before m";
  EXPECT_EQ(e->GetUnitID(), L"mm");
  PressKey(VK_ESCAPE);

  g->FocusCell(2, 3);
  Pump();
  TypeText(L"9");
  PressKey(VK_RETURN);
  EXPECT_EQ(seen, L"9kg") << "the typed value keeps the cell's unit";
  EXPECT_EQ(g->GetCells(2, 3), L"9kg");

  g->FocusCell(2, 2);
  Pump();
  TypeText(L"7");
  PressKey(VK_RETURN);
  EXPECT_EQ(g->GetCells(2, 2), L"7kg") << "the column's first unit";

  g->FocusCell(3, 2);
  Pump();
  seen = L"none";
  PressKey(VK_F2);
  PressKey(VK_RETURN);
  EXPECT_EQ(g->GetCells(3, 2), L"") << "an empty cell opened and closed stays empty";

  open(2, 4);
  EXPECT_EQ(e->GetText(), L"12") << "no unit of the list ends it: shown whole";
  EXPECT_EQ(e->GetUnitID(), L"");
  PressKey(VK_RETURN);
  EXPECT_EQ(g->GetCells(2, 4), L"12");
  EXPECT_EQ(seen, L"none");
}

// Group sorts in the direction of the last sort: after a descending one
// the groups run from Z to A, and a row added at the end while grouped
// falls under the last header, X. The guide's GroupAscending runs them
// from A to Z, and the added row gets Z.
TEST(GuideRecipes, GroupsRunInTheDirectionOfTheLastSort) {
  for (bool ascending : {false, true}) {
    ShownGrid t;
    TZorOdudazEviv* g = t.grid;
    Fill(g, kSupplies);
    g->Sort(2, sdDescending);
    if (ascending)
      GroupAscending(g, 1);
    else
      g->Group(1);
    UnicodeString headers;
    for (Integer r = 1; r < g->GetRowCount(); ++r) headers += GroupValueAt(g, r);
    EXPECT_EQ(headers, ascending ? L"XYZ" : L"ZYX");
    g->AddRow();
    g->SetCells(0, g->GetAllRowCount() - 1, L"A7");
    g->UnGroup();
    EXPECT_EQ(g->GetCells(1, g->GetAllRowCount() - 1), ascending ? L"Z" : L"X") << "the last group's value";
  }
}

// QuantityPerSupplier: each supplier's quantity summed in the summary row
// under its group, in the grid's float format, the headers keeping their
// values; a quantity the user types in is summed again.
TEST(GuideRecipes, SumsPerGroupStandUnderTheGroupsAndFollowTheUsersEdits) {
  PinnedFormatSettings en(EnglishSettings());
  ShownGrid t;
  TZorOdudazEviv* g = t.grid;
  Fill(g, {{L"Code", L"Supplier", L"Qty", L"Price"},
           {L"A1", L"Acme", L"21", L"1.5"},
           {L"A2", L"Bolt", L"5", L"2"},
           {L"A3", L"Acme", L"42", L"3"},
           {L"A4", L"Bolt", L"7", L"4"}});
  g->SetOptions(g->GetOptions() + TGridOptions{goEditing});
  QuantityPerSupplier(g);
  auto quantities = [g] {  // column 1 of the rows shown: values, quantities and sums
    UnicodeString s;
    for (Integer r = 1; r < g->GetRowCount(); ++r) s += g->GetCells(1, g->RealRowIndex(r)) + L";";
    return s;
  };
  EXPECT_EQ(L"Acme;21;42;63.00;Bolt;5;7;12.00;", quantities());
  g->FocusCell(1, 2);
  g->SetFocus();
  Pump();
  TypeText(L"100");
  PressKey(VK_RETURN);
  EXPECT_EQ(L"Acme;100;42;142.00;Bolt;5;7;12.00;", quantities());
}

// Typing is characters posted to the focused window: each arrives as it
// is. A posted key-down of a letter gives the key's small letter, through
// the message loop; one sent to the window gives none.
TEST(GuideRecipes, TextIsTypedAsPostedCharacters) {
  ShownGrid t(3, 4);
  TZorOdudazEviv* g = t.grid;
  g->SetOptions(g->GetOptions() + TGridOptions{goEditing});
  g->FocusCell(1, 1);
  Pump();
  SendMessageW(GetFocus(), WM_KEYDOWN, 'Q', (LPARAM(MapVirtualKeyW('Q', MAPVK_VK_TO_VSC)) << 16) | 1);
  Pump();
  EXPECT_FALSE(g->GetEditorMode()) << "a key-down sent, not posted";
  PressKey('Z');
  ASSERT_TRUE(g->GetEditorMode());
  EXPECT_EQ(g->GetInplaceEditor()->GetText(), L"z");
  PressKey(VK_ESCAPE);
  TypeText(L"Zoë Ω Анна");
  PressKey(VK_RETURN);
  EXPECT_EQ(g->GetCells(1, 1), L"Zoë Ω Анна");
}

// The results list's handlers know a column by its heading. Grouped by
// Category, Time (real column 3, now 2) gets the mask and the check, a
// right time is taken and a wrong one refused; Club after it (now 3) gets
// its list and no check; ungrouped, each value stands in its column.
TEST(GuideRecipes, WhileGroupedTheEditorsHandlersKnowAColumnByItsHeading) {
  ShownGrid t;
  TZorOdudazEviv* g = t.grid;
  Fill(g, {{L"Bib", L"Category", L"Name", L"Time", L"Club"},
           {L"7", L"Men", L"Ari", L"", L""},
           {L"3", L"Women", L"Bea", L"", L""},
           {L"9", L"Men", L"Cy", L"", L""}});
  SetUpResultEditors(g);
  std::vector<UnicodeString> headings;
  for (Integer c = 0; c < g->GetColCount(); ++c) headings.push_back(g->GetCells(c, 0));
  GroupAscending(g, 1);
  // The guide's mapping back, right after grouping.
  const Integer gc = g->GetGroupColumn();
  ASSERT_EQ(gc, 1);
  ASSERT_EQ(g->GetColCount(), 4);
  for (Integer c = 0; c < g->GetColCount(); ++c) EXPECT_EQ(g->GetCells(c, 0), headings[size_t(c < gc ? c : c + 1)]);
  auto shownRowOf = [g](const wchar_t* name) {
    for (Integer r = g->GetFixedRows(); r < g->GetRowCount(); ++r)
      if (g->GetCells(1, g->RealRowIndex(r)) == name) return r;
    return Integer(-1);
  };
  auto open = [g](Integer col, Integer row) {
    g->FocusCell(col, row);
    g->SetFocus();
    Pump();
    PressKey(VK_F2);
  };
  const Integer ari = shownRowOf(L"Ari"), cy = shownRowOf(L"Cy");
  ASSERT_GT(ari, 0);

  open(2, ari);
  ASSERT_TRUE(g->GetEditorMode());
  TypeText(L"013245");
  PressKey(VK_RETURN);
  EXPECT_FALSE(g->GetEditorMode());
  // Stops here when the column is taken for another: a mask of another
  // column would hold the next steps up.
  ASSERT_EQ(g->GetCells(2, g->RealRowIndex(ari)), L"01:32:45") << "the mask's colons, the time taken";

  open(2, cy);
  TypeText(L"016000");
  PressKey(VK_RETURN);
  EXPECT_TRUE(g->GetEditorMode()) << "61 minutes refused";
  PressKey(VK_ESCAPE);
  EXPECT_EQ(g->GetCells(2, g->RealRowIndex(cy)), L"");

  open(3, ari);
  TypeText(L"Club 61:00");
  PressKey(VK_RETURN);
  EXPECT_EQ(g->GetCells(3, g->RealRowIndex(ari)), L"Club 61:00") << "no time check, no mask";
  open(3, cy);
  PressKey(VK_F4);
  PressKey(VK_DOWN);
  PressKey(VK_RETURN);
  EXPECT_EQ(g->GetCells(3, g->RealRowIndex(cy)), L"RC Nord") << "the club list";

  g->UnGroup();
  EXPECT_EQ(Column(g, 2), L"Name Ari Cy Bea") << "in the groups' order";
  EXPECT_EQ(Column(g, 3), L"Time 01:32:45  ");
  EXPECT_EQ(Column(g, 4), L"Club Club 61:00 RC Nord ");
}

// A note's lines are broken in its popup: the text typed into the cell,
// F4 (the popup opens with the caret at the start, a line break after the
// last line), Ctrl+End, a line, Enter, a line, F4 and Enter store the three
// lines. Without the popup Enter stores the one line, and the next line
// typed replaces it.
TEST(GuideRecipes, ANoteBreaksItsLinesInItsPopup) {
  ShownGrid t(3, 4);
  TZorOdudazEviv* g = t.grid;
  g->OnGetEditorType = [](TObject*, Integer ACol, Integer, TEditorType& AEditor) {
    if (ACol == 1) AEditor = edMemoDropDown;
  };
  g->SetOptions(g->GetOptions() + TGridOptions{goEditing});
  g->FocusCell(1, 1);
  Pump();
  TypeText(L"line one");
  PressKey(VK_F4);
  ASSERT_TRUE(g->EditMemo()->GetDroppedDown());
  PostKeyHeldTo(GetFocus(), {VK_CONTROL}, VK_END);
  TypeText(L"line two");
  PressKey(VK_RETURN);
  EXPECT_TRUE(g->EditMemo()->GetDroppedDown()) << "Enter stays in the popup";
  TypeText(L"line three");
  PressKey(VK_F4);
  EXPECT_FALSE(g->EditMemo()->GetDroppedDown());
  PressKey(VK_RETURN);
  EXPECT_FALSE(g->GetEditorMode());
  EXPECT_EQ(g->GetCells(1, 1), L"line one\r\nline two\r\nline three");

  g->FocusCell(1, 2);
  Pump();
  TypeText(L"line one");
  PressKey(VK_RETURN);
  EXPECT_EQ(g->GetCells(1, 2), L"line one");
  TypeText(L"line two");
  PressKey(VK_RETURN);
  EXPECT_EQ(g->GetCells(1, 2), L"line two");
}

// AddCheckBoxColumn boxes the rows there are: a row added later has no box
// until the guide's calls give it one, which Space then toggles.
TEST(GuideRecipes, ARowAddedLaterGetsItsBoxFromTheProgram) {
  ShownGrid t;
  TZorOdudazEviv* g = t.grid;
  Fill(g, {{L"Bib", L"Done"}, {L"1", L""}, {L"2", L""}});
  g->SetOptions(g->GetOptions() + TGridOptions{goEditing});
  g->AddCheckBoxColumn(1);
  g->AddRow();
  EXPECT_FALSE(g->HasCheckBox(1, 3)) << "a row added after the call";
  const Integer appended = AppendWithBox(g, 1);
  const Integer inserted = InsertWithBox(g, 1, 1);
  EXPECT_EQ(appended, 4);
  EXPECT_EQ(inserted, 1);
  for (Integer real : {inserted, appended + 1}) {
    ASSERT_TRUE(g->HasCheckBox(1, g->DisplRowIndex(real))) << real;
    EXPECT_FALSE(g->IsChecked(1, real));
    g->FocusCell(1, g->DisplRowIndex(real));
    g->SetFocus();
    Pump();
    PressKey(VK_SPACE);
    EXPECT_TRUE(g->IsChecked(1, real)) << real;
  }
  EXPECT_FALSE(g->HasCheckBox(1, 4)) << "the row AddRow added, now row 4";
}

// LoadWithFreshBoxes: a new list gets an unchecked box on each of its
// records, where a load alone leaves the old boxes, ticks and all, on the
// rows they stood on.
TEST(GuideRecipes, ANewListGetsFreshBoxes) {
  const UnicodeString file = TestUtil::TempDir() + L"\\day2.csv";
  TestUtil::WriteFile(file, "Code,Done\r\nB1,\r\nB2,\r\nB3,\r\n");
  ShownGrid t;
  TZorOdudazEviv* g = t.grid;
  Fill(g, {{L"Code", L"Done"}, {L"A1", L""}, {L"A2", L""}});
  g->AddCheckBoxColumn(1);
  g->SetCheckBoxState(1, 1, true);
  g->LoadFromCSV(file);
  EXPECT_TRUE(g->IsChecked(1, 1)) << "the old tick, now beside B1";
  EXPECT_FALSE(g->HasCheckBox(1, 3)) << "no box on the row the file added";
  LoadWithFreshBoxes(g, file, 1);
  EXPECT_EQ(L"B3", g->GetCells(0, 3));
  for (Integer r = 1; r <= 3; ++r) {
    ASSERT_TRUE(g->HasCheckBox(1, r)) << r;
    EXPECT_FALSE(g->IsChecked(1, r)) << r;
  }
}

// The form's search box, menu command and timer: the feed appends numbered
// records, typing into the box narrows the rows down, Ctrl+L empties it;
// AnsiLowerCase finds a text case ignored in any script.
TEST(GuideRecipes, ATimerAMenuAndAnEditBoxAroundTheGrid) {
  ControlsTest::ShownForm form{640, 340};
  TZorOdudazEviv* g = List(form.get(), 0, {{L"No", L"Name"}, {L"1", L"Chen"}, {L"2", L"Anna"}});
  g->SetAlign(alClient);
  AroundTheGrid(form.get(), g);
  TTimer* feed = nullptr;
  TEdit* search = nullptr;
  for (Integer i = 0; i < form->GetComponentCount(); ++i) {
    if (auto* tm = dynamic_cast<TTimer*>(form->GetComponents(i))) feed = tm;
    if (auto* e = dynamic_cast<TEdit*>(form->GetComponents(i))) search = e;
  }
  ASSERT_TRUE(feed && search && form->GetMenu());
  const bool fed = ControlsTest::PumpUntil([&] { return g->GetAllRowCount() >= 5; });
  feed->SetEnabled(false);
  ASSERT_TRUE(fed) << "the feed appends records while the loop runs";
  EXPECT_EQ(g->GetCells(0, 4), L"4");
  search->SetFocus();
  Pump();
  TypeText(L"chen");
  EXPECT_EQ(Shown(g, 1), L"Chen");
  PostKeyHeldTo(GetFocus(), {VK_CONTROL}, 'L');
  EXPECT_EQ(search->GetText(), L"");
  EXPECT_EQ(Shown(g, 0).substr(0, 3), L"1|2");
  EXPECT_TRUE(HoldsIgnoringCase(L"ÄRZTE Ωmega", L"ärzte ωMEGA"));
  EXPECT_FALSE(HoldsIgnoringCase(L"Anna", L"Bob"));
}
