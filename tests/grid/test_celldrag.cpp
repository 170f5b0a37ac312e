// OLE drag-and-drop of cells, rows and columns through the system's drag
// loop: moves within one grid and between two, a self-drop over its own
// source, column moves, what a drag over the grid is allowed and shows,
// files, links, and foreign blocks that lie about their size.
#include <shlobj.h>

#include "celldrag_test_util.h"
#include "common/TestDataObject.h"
#include "grid/io/GridDragDrop.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridSettings.h"
#include "grid/view/AuxWindows.h"
#include "grid_test_util.h"
#include "vcl/StdCtrls.h"

using namespace ClipTest;
using namespace TestOle;
using GridTest::Pump;
using GridTest::ShownGrid;

namespace {

// A shown grid that takes drops: no fixed column, one fixed row, the cell
// texts of column c and row r are letter c and r ("a1", "b1", ...).
struct DropGrid : ShownGrid {
  // The row count includes the fixed row 0, which gets no text: 8 rows give a1 to a7. The left
  // argument places the form on the screen, so that two grids can stand side by side: one at 10
  // ends at 510, before the next at 520.
  explicit DropGrid(Integer cols = 3, Integer rows = 8, Integer left = 10) : ShownGrid(cols, rows) {
    form->SetBounds(left, 10, 500, 400);
    grid->SetFixedCols(0);
    grid->SetOptions(grid->GetOptions() + TGridOptions{goEditing});
    for (Integer r = 1; r < rows; ++r)
      for (Integer c = 0; c < cols; ++c) grid->SetCellEx(c, r, UnicodeString(1, wchar_t(L'a' + c)) + std::to_wstring(r));
    grid->GetDragDropSettings()->SetOleDropTarget(true);
    Pump();
  }
  TDragDropSettings* dd() { return grid->GetDragDropSettings(); }
  void RowMode() {
    grid->SetOptions(grid->GetOptions() + TGridOptions{goRowSelect});
    dd()->OleEntireRows = true;
    dd()->OleRemoveRows = true;
  }
  // Column 0 of the normal rows, "|" between them.
  UnicodeString Rows() { return Column(grid, 0, 1, grid->GetRowCount() - 1); }
};

// A data object dragged to a point through the system's drag loop.
DWORD DragData(IDataObject* data, const TPoint& to, DWORD allowed = kCopyMove) {
  // DoDragDrop takes no target point; the system looks for the target under the cursor, so the
  // cursor has to be there first.
  CursorTo(to);
  auto* source = new TZOGDropSource;
  // The reference taken here keeps the source alive through the loop, and Release below gives it
  // up; the object is never deleted directly.
  source->AddRef();
  DWORD effect = DROPEFFECT_NONE;
  DoDragDrop(data, source, allowed, &effect);
  source->Release();
  Pump();
  return effect;
}

// Builds the block a file drop carries: the header, whose pFiles is the offset of the first name,
// then the names as wide strings, then one more wide zero that ends the list. Without that last
// zero a reader would run past the names.
std::string Files(const std::vector<std::wstring>& names) {
  DROPFILES df{};
  df.pFiles = sizeof(DROPFILES);
  df.fWide = TRUE;
  std::string b(reinterpret_cast<const char*>(&df), sizeof(df));
  for (const std::wstring& n : names) b += Wide(n);
  return b + std::string(2, '\0');
}

}  // namespace

TEST(CellDrag, MovingRowsWithinOneGridKeepsEveryRow) {
  struct Case {
    const char* what;
    Integer from, to, dropAt;
    bool insert;
    UnicodeString expect;
    Integer rowCount;
  };
  // dropAt counts rows as they stood before the drop. In the first case a2 and a3 are inserted in
  // front of a5, giving ten rows, and the old rows 2 and 3 are then removed, which brings the
  // count back to 8.
  const Case cases[] = {
      {"below the source", 2, 3, 5, true, L"a1|a4|a2|a3|a5|a6|a7", 8},
      {"above the source: the dragged rows move down first", 5, 6, 2, true, L"a1|a5|a6|a2|a3|a4|a7", 8},
      // Nothing is inserted, so the dragged rows stay where they were and
      // only they go (the rows they were dropped over take their texts).
      {"without inserting rows", 5, 6, 2, false, L"a1|a5|a6|a4|a7", 6},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    DropGrid g;
    g.RowMode();
    g.dd()->OleInsertRows = k.insert;
    Select(g.grid, 0, k.from, 2, k.to);
    EXPECT_EQ(DWORD(DROPEFFECT_MOVE), DragSelection(g.grid, AtCell(g.grid, 1, k.dropAt)));
    EXPECT_EQ(k.expect, g.Rows());
    EXPECT_EQ(k.rowCount, g.grid->GetRowCount());
    // Rows removed above the drop position pull the inserted ones up. For rows 2 to 3 dropped at 5
    // the result is 5 - 2 = 3, where a2 now stands; dropped above the source, the position holds.
    const Integer at = k.from > k.dropAt ? k.dropAt : k.dropAt - (k.to - k.from + 1);
    const UnicodeString moved = UnicodeString(L"c") + std::to_wstring(k.from);
    EXPECT_EQ(moved, g.grid->GetCellEx(2, at)) << "whole rows travel";
  }
}

TEST(CellDrag, MovingRowsToAnotherGrid) {
  DropGrid a(3, 6, 10), b(3, 4, 520);
  a.RowMode();
  b.RowMode();
  b.dd()->OleInsertRows = true;
  std::vector<TGridRect> dropped;
  b.grid->OnOleDropped = [&](TObject*, const TGridRect& r) { dropped.push_back(r); };
  Select(a.grid, 0, 2, 2, 3);
  EXPECT_EQ(DWORD(DROPEFFECT_MOVE), DragSelection(a.grid, AtCell(b.grid, 1, 2)));
  EXPECT_EQ(L"a1|a4|a5", a.Rows());
  EXPECT_EQ(L"a1|a2|a3|a2|a3", b.Rows());
  EXPECT_EQ(L"c2|c3", Column(b.grid, 2, 2, 3));
  ASSERT_EQ(1u, dropped.size());
  EXPECT_EQ((TGridRect{0, 2, 2, 3}), dropped[0]);
  EXPECT_EQ(dropped[0], b.grid->GetSelectionEx()) << "the dropped rows are selected";
  // The handler refers to the local vector, which is destroyed before the grid because it was
  // declared later.
  b.grid->OnOleDropped = nullptr;

  // Ctrl held (here: a source that only copies) keeps the source.
  Select(a.grid, 0, 1, 2, 1);
  EXPECT_EQ(DWORD(DROPEFFECT_COPY), DragSelection(a.grid, AtCell(b.grid, 1, 1), DROPEFFECT_COPY));
  EXPECT_EQ(L"a1|a4|a5", a.Rows());
  EXPECT_EQ(L"a1|a1|a2|a3|a2|a3", b.Rows());
}

TEST(CellDrag, ASelfDropOverItsOwnSourceLosesNothing) {
  for (const bool cells : {false, true}) {
    SCOPED_TRACE(cells ? "as a cell block" : "as text");
    DropGrid g(5, 6);
    g.grid->GetNavigation()->AllowFmtClipboard = cells;
    // The source covers columns 1 to 2 and rows 1 to 2, the drop columns 2 to 3 and rows 2 to 3,
    // so they share cell 2,2. That cell takes b1 and must escape the clearing of the source; the
    // other three source cells end up empty.
    Select(g.grid, 1, 1, 2, 2);
    EXPECT_EQ(DWORD(DROPEFFECT_MOVE), DragSelection(g.grid, AtCell(g.grid, 2, 2)));
    EXPECT_EQ(L"a1|||d1", Row(g.grid, 1, 0, 3));
    EXPECT_EQ(L"a2||b1|c1", Row(g.grid, 2, 0, 3)) << "the dropped cell over the source keeps what was dropped";
    EXPECT_EQ(L"a3|b3|b2|c2", Row(g.grid, 3, 0, 3));
    EXPECT_EQ((TGridRect{2, 2, 3, 3}), g.grid->FOleDropBlock);
  }
}

TEST(CellDrag, ColumnsMoveToTheDropPosition) {
  DropGrid g(4, 4);
  g.dd()->OleColumnReorder = true;
  auto* source = new TGridDropSource(g.grid);
  source->AddRef();
  std::vector<Integer> dropCols;
  // Packs the drop position and the dragged column into one number: 20 is column 0 dropped at
  // column 2.
  g.grid->OnOleDropCol = [&](TObject*, Integer, Integer c, Integer col) { dropCols.push_back(c * 10 + col); };
  DWORD effect = 0;
  CursorTo(AtCell(g.grid, 2, 0));
  EXPECT_EQ(DRAGDROP_S_DROP, zogdd::StartColDoDragDrop(source, 0, kCopyMove, effect));
  Pump();
  EXPECT_EQ(L"b1|c1|a1|d1", Row(g.grid, 1, 0, 3));

  // Right of the last column: to the last position.
  const TRect last = g.grid->CellRect(3, 0);
  CursorTo(g.grid->ClientToScreen(TPoint(last.Right + 20, (last.Top + last.Bottom) / 2)));
  zogdd::StartColDoDragDrop(source, 0, kCopyMove, effect);
  Pump();
  EXPECT_EQ(L"c1|a1|d1|b1", Row(g.grid, 1, 0, 3));
  EXPECT_EQ(L"c3|a3|d3|b3", Row(g.grid, 3, 0, 3)) << "every row of the column moves";
  EXPECT_EQ((std::vector<Integer>{20, 30}), dropCols);

  // Over a normal cell a column is refused.
  CursorTo(AtCell(g.grid, 1, 2));
  zogdd::StartColDoDragDrop(source, 0, kCopyMove, effect);
  EXPECT_EQ(DWORD(DROPEFFECT_NONE), effect);
  EXPECT_EQ(L"c1|a1|d1|b1", Row(g.grid, 1, 0, 3));
  source->Release();
  g.grid->OnOleDropCol = nullptr;
}

TEST(CellDrag, AColumnFromAColumnListIsShownAndMoved) {
  DropGrid g(4, 3);
  TListBox list(g.form.get());
  list.SetParent(g.form.get());
  list.SetBounds(0, 364, 100, 30);  // below the grid
  list.GetItems()->Add(L"A");
  list.GetItems()->Add(L"C");
  g.grid->SetColumnOrder();
  g.grid->HideColumn(2);
  auto shown = [&] {
    UnicodeString s;
    // Hiding a column shifts the ones behind it, so each shown index goes through RemapCol to
    // reach the cell's real column.
    for (Integer c = 0; c < g.grid->GetColCount(); ++c) s += (c ? L"|" : L"") + g.grid->GetCellEx(g.grid->RemapCol(c), 1);
    return s;
  };
  EXPECT_EQ(L"a1|b1|d1", shown());
  // Announces that real column 2 is being dragged out of item 1 of the list; the drop then shows
  // the column again and takes "C" off the list.
  g.grid->OleColumnDragStart(2, 1, &list);
  auto* source = new TGridDropSource(g.grid);
  source->AddRef();
  DWORD effect = 0;
  CursorTo(AtCell(g.grid, 0, 0));
  zogdd::StartColDoDragDrop(source, 2, kCopyMove, effect);
  source->Release();
  Pump();
  EXPECT_EQ(1, list.GetItems()->GetCount());
  EXPECT_EQ(L"A", list.GetItems()->GetStrings(0));
  EXPECT_EQ(4, g.grid->GetColCount()) << "shown again";
  EXPECT_EQ(L"c1|a1|b1|d1", shown());
  EXPECT_EQ(-1, g.grid->FOleDragCol);
}

TEST(CellDrag, WhereTextMayBeDropped) {
  // Three lines, the last one closed by a line break as well; that break adds no fourth row, as
  // the append below goes from four rows to seven.
  const std::string text = Wide(L"x\r\ny\r\nz\r\n");
  // Over the fixed row: refused.
  {
    DropGrid g;
    Ref<TTestData> data;
    data->Add(CF_UNICODETEXT, text);
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), DragData(data.p, AtCell(g.grid, 1, 0)));
    EXPECT_EQ(L"b1|b2|b3", Column(g.grid, 1, 1, 3));
  }
  // The only row of a one-row grid with a fixed row always: into row 1.
  {
    // One row means the fixed row alone, and the constructor's loop, which starts at row 1, writes
    // no text. The drop has to create row 1 itself.
    DropGrid g(3, 1);
    g.grid->SetFixedRowAlways(true);
    Ref<TTestData> data;
    data->Add(CF_UNICODETEXT, Wide(L"t"));
    EXPECT_NE(DWORD(DROPEFFECT_NONE), DragData(data.p, AtCell(g.grid, 1, 0)));
    EXPECT_EQ(L"t", g.grid->GetCellEx(1, 1));
    EXPECT_EQ(L"", g.grid->GetCellEx(1, 0));
  }
  // Below the last row, appending whole rows: three new rows.
  {
    DropGrid g(3, 4);
    g.dd()->OleEntireRows = true;
    g.dd()->OleAppendRows = true;
    g.dd()->OleInsertRows = true;
    Ref<TTestData> data;
    data->Add(CF_UNICODETEXT, text);
    const TRect last = g.grid->CellRect(1, 3);
    const TPoint below = g.grid->ClientToScreen(TPoint(last.Left + 5, last.Bottom + 12));
    // The marker while hovering: left of the first normal cell, under the last row.
    TGridDropTarget* target = g.grid->FGridDropTarget;
    ASSERT_NE(nullptr, target);
    DWORD effect = kCopyMove;
    target->DragEnter(data.p, 0, {below.X, below.Y}, &effect);
    // The effect is passed both ways: it enters as what the source allows and leaves as the
    // target's answer, so it is set anew before each call.
    effect = kCopyMove;
    target->DragOver(0, {below.X, below.Y}, &effect);
    EXPECT_EQ(DWORD(DROPEFFECT_MOVE), effect);
    ASSERT_TRUE(IsWindowVisible(g.grid->ArwL->GetHandle()));
    RECT arw;
    GetWindowRect(g.grid->ArwL->GetHandle(), &arw);
    EXPECT_EQ(g.grid->ClientToScreen(TPoint(0, last.Bottom)).Y, arw.top);
    target->DragLeave();
    EXPECT_FALSE(IsWindowVisible(g.grid->ArwL->GetHandle()));

    EXPECT_EQ(DWORD(DROPEFFECT_MOVE), DragData(data.p, below));
    EXPECT_EQ(7, g.grid->GetRowCount());
    EXPECT_EQ(L"a1|a2|a3|x|y|z", g.Rows());
    EXPECT_FALSE(IsWindowVisible(g.grid->ArwL->GetHandle()));
  }
}

TEST(CellDrag, ARefusedDropChangesNothingAndReportsNoBlock) {
  DropGrid g;
  std::vector<TGridRect> dropped;
  g.grid->OnOleDrop = [](TObject*, Integer, Integer, const UnicodeString&, bool& allow) { allow = false; };
  g.grid->OnOleDropped = [&](TObject*, const TGridRect& r) { dropped.push_back(r); };
  Ref<TTestData> data;
  data->Add(CF_UNICODETEXT, Wide(L"no"));
  EXPECT_EQ(DWORD(DROPEFFECT_NONE), DragData(data.p, AtCell(g.grid, 1, 2))) << "the source keeps its data";
  EXPECT_EQ(L"b2", g.grid->GetCellEx(1, 2));
  ASSERT_EQ(1u, dropped.size());
  // OnOleDropped is called after a refusal too, so a handler has to expect -1 on all four sides
  // before it uses the block.
  EXPECT_EQ((TGridRect{-1, -1, -1, -1}), dropped[0]);
  g.grid->OnOleDrop = nullptr;
  g.grid->OnOleDropped = nullptr;
}

TEST(CellDrag, FilesLoadByTheirExtension) {
  const UnicodeString csv = TestUtil::TempDir() + L"\\data.csv";
  TestUtil::WriteFile(csv, "p,q\r\n1,2\r\n");
  struct Case {
    const char* what;
    std::vector<std::wstring> files;
    UnicodeString loads;  // the name OnOleDrop sees, empty when no loader runs
    bool several;
  };
  // The extension is taken from the end of the whole name: the folder case holds ".csv" in the
  // middle but ends in .txt, and runs no loader. Two files go to OnOleDropFiles as a list and load
  // nothing.
  const Case cases[] = {
      {"a CSV file", {csv}, csv, false},
      {"a spreadsheet file", {L"C:\\x\\book.xlsx"}, L"C:\\x\\book.xlsx", false},
      {"a folder named like a CSV file", {L"C:\\x.csv.d\\notes.txt"}, L"", false},
      {"two files", {csv, L"C:\\b.txt"}, L"", true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    DropGrid g;
    g.grid->SaveFixedCells = false;
    std::vector<UnicodeString> loads;
    Integer several = 0;
    g.grid->OnOleDrop = [&](TObject*, Integer r, Integer c, const UnicodeString& name, bool& allow) {
      // A file is loaded into the grid as a whole, so OnOleDrop gets -1 for row and column,
      // although the drop lies on cell 1,2. The event passes the row first, TPoint takes the
      // column first.
      EXPECT_EQ(TPoint(-1, -1), TPoint(c, r));
      loads.push_back(name);
      allow = name.find(L".xlsx") == UnicodeString::npos;  // no spreadsheet server here
    };
    g.grid->OnOleDropFiles = [&](TObject*, Integer, Integer, TStrings* f) { several = f->GetCount(); };
    Ref<TTestData> data;
    data->Add(CF_HDROP, Files(k.files));
    DragData(data.p, AtCell(g.grid, 1, 2));
    EXPECT_EQ(k.loads.empty() ? 0u : 1u, loads.size());
    if (!loads.empty()) {
      EXPECT_EQ(k.loads, loads[0]);
    }
    EXPECT_EQ(k.several ? 2 : 0, several);
    if (k.loads == csv) {
      EXPECT_EQ(L"p|q/1|2", Row(g.grid, 1, 0, 1) + L"/" + Row(g.grid, 2, 0, 1));
    }
    g.grid->OnOleDrop = nullptr;
    g.grid->OnOleDropFiles = nullptr;
  }
}

TEST(CellDrag, LinksAndRichTextGoIntoTheCellUnderThePoint) {
  DropGrid g(3, 3);
  g.grid->SetFixedRows(0);
  const UINT cfURL = zogdd::CF_URL;
  Ref<TTestData> link;
  // The URL format marks the data as a link, while the text stored is the Unicode one: "x" appears
  // in no cell.
  link->Add(CLIPFORMAT(cfURL), "x", 2);
  link->Add(CF_UNICODETEXT, Wide(L"https://example.org/"));
  EXPECT_EQ(DWORD(DROPEFFECT_LINK), DragData(link.p, AtCell(g.grid, 2, 1), kCopyMove | DROPEFFECT_LINK));
  EXPECT_EQ(L"https://example.org/", g.grid->GetCellEx(2, 1));

  // Where no cell lies under the point nothing is stored.
  const TRect last = g.grid->CellRect(2, 2);
  DragData(link.p, g.grid->ClientToScreen(TPoint(last.Right + 30, last.Bottom + 30)), kCopyMove | DROPEFFECT_LINK);
  EXPECT_EQ(L"a1|b1|https://example.org/", Row(g.grid, 1, 0, 2));
  EXPECT_EQ(L"a2|b2|c2", Row(g.grid, 2, 0, 2));
}

TEST(CellDrag, ForeignBlocksAreReadNoFurtherThanTheirSize) {
  DropGrid g(4, 4);
  const auto before = ExchangeTest::Snapshot(g.grid);
  // A cell block whose length claims more than the block holds.
  {
    Ref<TTestData> data;
    // A block begins with its length in four bytes and four zero bytes, then comes the stream.
    // Here the length claims 1 GiB where only the four bytes "TPF0" follow, so a reader that
    // believed it would run far beyond the block.
    const uint32_t forged = 1u << 30;
    std::string b(reinterpret_cast<const char*>(&forged), 4);
    b += std::string(4, '\0') + "TPF0";
    data->Add(CLIPFORMAT(zogdd::CF_GRIDCELLS), b);
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), DragData(data.p, AtCell(g.grid, 1, 1)));
    EXPECT_TRUE(before == ExchangeTest::Snapshot(g.grid));
  }
  // A cell block that ends inside its stream: the drop fails, nothing raises
  // out of the drag, and the cells stay.
  {
    auto src = EditGrid(3, 3);
    src->SetCellEx(1, 1, L"v");
    TMemoryStream ms;
    src->SaveRectToBinStream(TRect(1, 1, 2, 2), &ms, false);
    // Cuts the last nine bytes off a complete stream. The length below is that of the cut stream,
    // so the header is right and the break shows only while the cells are being read.
    const std::string bytes = ExchangeTest::Bytes(ms).substr(0, size_t(ms.GetSize()) - 9);
    const uint32_t len = uint32_t(bytes.size());
    Ref<TTestData> data;
    data->Add(CLIPFORMAT(zogdd::CF_GRIDCELLS), std::string(reinterpret_cast<const char*>(&len), 4) +
                                                    std::string(4, '\0') + bytes);
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), DragData(data.p, AtCell(g.grid, 2, 2)));
    EXPECT_EQ(L"v", g.grid->GetCellEx(2, 2)) << "what was read before the break stays";
    EXPECT_EQ(L"d3", g.grid->GetCellEx(3, 3));
    EXPECT_EQ(4, g.grid->GetColCount());
  }
  // Text without its terminating zero ends with its block.
  {
    Ref<TTestData> data;
    // The text carries no closing zero here; a reader that looked for one would run on and put
    // stray characters behind "q".
    data->Add(CF_UNICODETEXT, ExchangeTest::U16(L"p\tq"));
    DragData(data.p, AtCell(g.grid, 1, 1));
    EXPECT_EQ(L"p|q|d1", Row(g.grid, 1, 1, 3));
  }
}

TEST(CellDrag, TheSourceMovesItsPictureAndKeepsTheLastEffect) {
  DropGrid g;
  auto* source = new TGridDropSource(g.grid);
  source->AddRef();
  // The move comes first, so the none and link reports after it would replace it if each effect
  // were kept.
  for (const DWORD e : {DWORD(DROPEFFECT_MOVE), DWORD(DROPEFFECT_NONE), DWORD(DROPEFFECT_LINK)})
    source->CurrentEffect(e);
  EXPECT_EQ(DWORD(DROPEFFECT_MOVE), source->FLastEffect) << "only a move or a copy counts";
  source->CurrentEffect(DROPEFFECT_COPY);
  EXPECT_EQ(DWORD(DROPEFFECT_COPY), source->FLastEffect);

  g.grid->MoveForm = new TForm(nullptr);
  g.grid->MoveForm->SetBounds(0, 0, 30, 20);
  CursorTo(TPoint(200, 150));
  source->QueryDrag();
  EXPECT_EQ(TPoint(204, 154), TPoint(g.grid->MoveForm->GetLeft(), g.grid->MoveForm->GetTop()));
  source->DragDropStop();
  EXPECT_EQ(nullptr, g.grid->MoveForm) << "the picture goes with the drag";
  source->Release();
}

TEST(CellDrag, HoveringAtTheEdgesScrolls) {
  DropGrid g(20, 60);
  Ref<TTestData> data;
  data->Add(CF_UNICODETEXT, Wide(L"t"));
  TGridDropTarget* target = g.grid->FGridDropTarget;
  ASSERT_NE(nullptr, target);
  // Calls the target directly instead of through the drag loop, since the steps below depend on
  // the exact number of reports.
  auto over = [&](const TPoint& client) {
    const TPoint s = g.grid->ClientToScreen(client);
    DWORD effect = kCopyMove;
    target->DragOver(0, {s.X, s.Y}, &effect);
  };
  DWORD effect = kCopyMove;
  target->DragEnter(data.p, 0, {0, 0}, &effect);
  const TRect client = g.grid->GetClientRect();

  // The partly shown row below the last whole one: one row per report.
  const TPoint bottom(30, client.Bottom - 2);
  Integer c = -1, r = -1;
  g.grid->MouseToCell(bottom.X, bottom.Y, c, r);
  // The visible count takes in whole rows only, so top row plus count is the partly shown one. If
  // the form's size came to fit whole rows exactly, the test would stop here rather than fail
  // later for a less obvious reason.
  ASSERT_EQ(g.grid->GetTopRow() + g.grid->GetVisibleRowCount(), r) << "a row partly in view at the bottom";
  over(bottom);
  over(bottom);
  // One fixed row puts the top row at 1 to begin with; two reports make it 3.
  EXPECT_EQ(3, g.grid->GetTopRow());

  // The partly shown column: one step per tick of the grid's timer.
  g.grid->FTimerTicks = 0;
  const TPoint right(client.Right - 2, 40);
  g.grid->MouseToCell(right.X, right.Y, c, r);
  ASSERT_EQ(g.grid->GetLeftCol() + g.grid->GetVisibleColCount(), c) << "a column partly in view at the right";
  over(right);
  over(right);
  // The second report falls in the same tick and moves nothing, so the left column goes from 0 to
  // 1 only; after the tick the next report brings it to 2.
  EXPECT_EQ(1, g.grid->GetLeftCol());
  ++g.grid->FTimerTicks;  // the timer ticks
  over(right);
  EXPECT_EQ(2, g.grid->GetLeftCol());
  target->DragLeave();
}
