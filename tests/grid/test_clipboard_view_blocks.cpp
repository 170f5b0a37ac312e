// The clipboard keys and typing on a merged block that reaches into what
// the view hides, posted through the message loop: the selection takes the
// block as shown and no more, Ctrl+C copies it without an error box, Ctrl+X
// empties its shown cells, and Ctrl+V and typed text write into it, never
// into another record.
#include <functional>
#include <map>
#include <set>

#include "clipboard_test_util.h"
#include "grid/model/GridFilter.h"
#include "grid/model/GridSettings.h"
#include "grid/model/UndoRedo.h"
#include "grid_test_util.h"
#include "test_editing_util.h"

using GridTest::Pump;

namespace {

// Six records under a header row: the id in the fixed column, then Name,
// City and Amount.
const wchar_t* const kRecords[7][4] = {
    {L"#", L"Name", L"City", L"Amount"}, {L"r1", L"Anna", L"Rome", L"10"}, {L"r2", L"Bert", L"Oslo", L"20"},
    {L"r3", L"Cleo", L"Rome", L"30"},   {L"r4", L"Dirk", L"Lima", L"40"}, {L"r5", L"Eve", L"Oslo", L"50"},
    {L"r6", L"Fay", L"Lima", L"60"},
};

// Every stored text by real row and storage column, rows the view hides too.
using TStore = std::map<std::pair<Integer, Integer>, UnicodeString>;

TStore Initial() {
  TStore s;
  for (Integer r = 0; r < 7; ++r)
    for (Integer c = 0; c < 4; ++c) s[{c, r}] = kRecords[r][c];
  return s;
}

struct TRecordsGrid : GridTest::ShownGrid {
  TRecordsGrid() : ShownGridOf(4, 7) {
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    grid->SetOptions(grid->GetOptions() + TGridOptions{goEditing});
    grid->GetNavigation()->AllowClipboardShortCuts = true;
    for (Integer r = 0; r < 7; ++r)
      for (Integer c = 0; c < 4; ++c) grid->SetGridCell(c, r, kRecords[r][c]);
  }
  TStore Store() const {
    TStore s;
    for (Integer r = 0; r < grid->GetAllRowCount(); ++r)
      for (Integer c = 0; c < 4; ++c) s[{c, r}] = grid->GetGridCellsEx(c, r);
    return s;
  }
  void Press(Word key) {
    grid->SetFocus();
    Pump();
    PostKeyHeld({VK_CONTROL}, key);
  }
};

void FilterOn(TZorOdudazEviv* g, Integer col, const UnicodeString& cond) {
  TFilterData* f = g->GetFilter()->Add();
  f->Column = SmallInt(col);
  f->Condition = cond;
  g->SetFilterActive(true);
}

using TEdits = std::vector<std::pair<TPoint, UnicodeString>>;  // (storage column, real row), new text

TStore With(TEdits edits) {
  TStore s = Initial();
  for (const auto& [at, text] : edits) s[{at.X, at.Y}] = text;
  return s;
}

// A store as one line per real row, for readable failures.
std::string Lines(const TStore& s) {
  std::string out;
  for (Integer r = 0; r < 7; ++r) {
    out += "\n  ";
    for (Integer c = 0; c < 4; ++c) {
      auto it = s.find({c, r});
      out += (it == s.end() ? "?" : WideToUtf8(it->second)) + "|";
    }
  }
  return out;
}

}  // namespace

TEST(ClipboardViewBlocks, KeysTakeTheBlockAsShown) {
  struct Case {
    const char* what;
    std::function<void(TZorOdudazEviv*)> arrange;
    TPoint cell;          // the display cell selected
    TGridRect selection;  // the selection once the block is taken whole
    UnicodeString copied;
    UnicodeString pasted;  // put on the clipboard for Ctrl+V
    TEdits paste, cut;     // what Ctrl+V and Ctrl+X change
    TEdits typed;          // what "x" typed and Enter change
  };
  const Case cases[] = {
      {"Name to Amount of r6 merged, City hidden",
       [](TZorOdudazEviv* g) { g->MergeCells(1, 6, 3, 1), g->HideColumn(2); }, {1, 6}, {1, 6, 2, 6}, L"Fay\t60",
       L"x\ty", {{{1, 6}, L"x"}, {{3, 6}, L"y"}}, {{{1, 6}, L""}, {{3, 6}, L""}}, {{{1, 6}, L"x"}}},
      {"Name and City of r6 merged, City hidden",
       [](TZorOdudazEviv* g) { g->MergeCells(1, 6, 2, 1), g->HideColumn(2); }, {1, 6}, {1, 6, 1, 6}, L"Fay", L"x",
       {{{1, 6}, L"x"}}, {{{1, 6}, L""}}, {{{1, 6}, L"x"}}},
      {"Name of r1 to r3 merged, r2 hidden", [](TZorOdudazEviv* g) { g->MergeCells(1, 1, 1, 3), g->HideRow(2); },
       {1, 1}, {1, 1, 1, 2}, L"Anna\r\nCleo\r\n", L"x", {{{1, 1}, L"x"}}, {{{1, 1}, L""}, {{1, 3}, L""}},
       {{{1, 1}, L"x"}}},
      {"the same block, its covered cell selected",
       [](TZorOdudazEviv* g) { g->MergeCells(1, 1, 1, 3), g->HideRow(2); }, {1, 2}, {1, 1, 1, 2},
       L"Anna\r\nCleo\r\n", L"x", {{{1, 1}, L"x"}}, {{{1, 1}, L""}, {{1, 3}, L""}}, {{{1, 1}, L"x"}}},
      {"Name of r3 and r4 merged, r3 filtered out",
       [](TZorOdudazEviv* g) { g->MergeCells(1, 3, 1, 2), FilterOn(g, 3, L"!30"); }, {1, 3}, {1, 3, 1, 3}, L"Dirk",
       L"x", {{{1, 4}, L"x"}}, {{{1, 4}, L""}}, {{{1, 4}, L"x"}}},
      {"Name of r3 and r4 merged, r3 hidden by the program",
       [](TZorOdudazEviv* g) { g->MergeCells(1, 3, 1, 2), g->HideRow(3); }, {1, 3}, {1, 3, 1, 3}, L"Dirk", L"x",
       {{{1, 4}, L"x"}}, {{{1, 4}, L""}}, {{{1, 4}, L"x"}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ControlsTest::MessageBoxCapture boxes;
    {
      TRecordsGrid t;
      k.arrange(t.grid);
      t.grid->FocusCell(k.cell.X, k.cell.Y);
      ClipTest::Put({});
      t.Press('C');
      EXPECT_EQ(k.copied, Clipboard()->GetAsText()) << "Ctrl+C";
      const TGridRect sel = t.grid->GetSelectionEx();
      EXPECT_EQ(k.selection.Left, sel.Left);
      EXPECT_EQ(k.selection.Top, sel.Top);
      EXPECT_EQ(k.selection.Right, sel.Right);
      EXPECT_EQ(k.selection.Bottom, sel.Bottom);
      EXPECT_EQ(Lines(Initial()), Lines(t.Store())) << "a copy changes nothing";
    }
    {
      TRecordsGrid t;
      k.arrange(t.grid);
      t.grid->FocusCell(k.cell.X, k.cell.Y);
      ClipTest::Put({{CF_UNICODETEXT, ExchangeTest::U16(k.pasted + L'\0')}});
      t.Press('V');
      EXPECT_EQ(Lines(With(k.paste)), Lines(t.Store())) << "Ctrl+V";
    }
    {
      TRecordsGrid t;
      k.arrange(t.grid);
      t.grid->FocusCell(k.cell.X, k.cell.Y);
      t.Press('X');
      EXPECT_EQ(k.copied, Clipboard()->GetAsText()) << "Ctrl+X";
      EXPECT_EQ(Lines(With(k.cut)), Lines(t.Store())) << "Ctrl+X";
    }
    {
      TRecordsGrid t;
      k.arrange(t.grid);
      t.grid->FocusCell(k.cell.X, k.cell.Y);
      t.grid->SetFocus();
      Pump();
      EditingTest::Type(L"x");
      EditingTest::Key(VK_RETURN);
      EXPECT_EQ(Lines(With(k.typed)), Lines(t.Store())) << "typed";
    }
    EXPECT_TRUE(boxes.boxes.empty()) << WideToUtf8(boxes.boxes.empty() ? UnicodeString() : boxes.boxes[0].Text);
  }
}

// Ctrl+V of text over a merged block writes each field into its own cell,
// covered ones too; undo gives every cell its own text back, covered ones
// included, and writes nothing else; redo writes the fields again. Also
// where the view hides a column or a row of the block.
TEST(ClipboardViewBlocks, UndoOfAPasteOverABlockGivesEveryCellItsOwnText) {
  struct Case {
    const char* what;
    std::function<void(TZorOdudazEviv*)> arrange;
    TPoint cell;  // the display cell selected
    UnicodeString pasted;
    TEdits paste;
  };
  const Case cases[] = {
      {"Name and City of r2 and r3 merged, three by three pasted from Name of r1",
       [](TZorOdudazEviv* g) { g->MergeCells(1, 2, 2, 2); }, {1, 1}, L"a\tb\tc\r\nd\te\tf\r\ng\th\ti",
       {{{1, 1}, L"a"}, {{2, 1}, L"b"}, {{3, 1}, L"c"}, {{1, 2}, L"d"}, {{2, 2}, L"e"}, {{3, 2}, L"f"},
        {{1, 3}, L"g"}, {{2, 3}, L"h"}, {{3, 3}, L"i"}}},
      {"the same block, its last covered cell selected", [](TZorOdudazEviv* g) { g->MergeCells(1, 2, 2, 2); },
       {2, 3}, L"w\tx\r\ny\tz", {{{1, 2}, L"w"}, {{2, 2}, L"x"}, {{1, 3}, L"y"}, {{2, 3}, L"z"}}},
      {"Name to Amount of r6 merged, City hidden",
       [](TZorOdudazEviv* g) { g->MergeCells(1, 6, 3, 1), g->HideColumn(2); }, {1, 6}, L"x\ty",
       {{{1, 6}, L"x"}, {{3, 6}, L"y"}}},
      {"Name of r1 to r3 merged, r2 hidden", [](TZorOdudazEviv* g) { g->MergeCells(1, 1, 1, 3), g->HideRow(2); },
       {1, 1}, L"x\r\ny", {{{1, 1}, L"x"}, {{1, 3}, L"y"}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TZevIrorUndoRedo undo(nullptr);
    TRecordsGrid t;
    t.grid->SetUndoRedo(&undo);
    k.arrange(t.grid);
    t.grid->FocusCell(k.cell.X, k.cell.Y);
    ClipTest::Put({{CF_UNICODETEXT, ExchangeTest::U16(k.pasted + L'\0')}});
    t.Press('V');
    EXPECT_EQ(Lines(With(k.paste)), Lines(t.Store())) << "pasted";
    undo.Undo();
    EXPECT_EQ(Lines(Initial()), Lines(t.Store())) << "undone";
    undo.Redo();
    EXPECT_EQ(Lines(With(k.paste)), Lines(t.Store())) << "redone";
    undo.Undo();
    EXPECT_EQ(Lines(Initial()), Lines(t.Store())) << "undone again";
    t.grid->SetUndoRedo(nullptr);
  }
}

TEST(ClipboardViewBlocks, ArrowsStepOverTheBlockAsShown) {
  struct Case {
    const char* what;
    std::function<void(TZorOdudazEviv*)> arrange;
    TPoint from;
    Word key;
    TPoint to;  // display cells
  };
  const Case cases[] = {
      {"down out of Name of r1 to r3, r2 hidden", [](TZorOdudazEviv* g) { g->MergeCells(1, 1, 1, 3), g->HideRow(2); },
       {1, 1}, VK_DOWN, {1, 3}},
      {"up from r4 whose block's base r3 is hidden",
       [](TZorOdudazEviv* g) { g->MergeCells(1, 3, 1, 2), g->HideRow(3); }, {1, 3}, VK_UP, {1, 2}},
      {"down onto r4 whose block's base r3 is filtered out",
       [](TZorOdudazEviv* g) { g->MergeCells(1, 3, 1, 2), FilterOn(g, 3, L"!30"); }, {1, 2}, VK_DOWN, {1, 3}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TRecordsGrid t;
    k.arrange(t.grid);
    t.grid->FocusCell(k.from.X, k.from.Y);
    t.grid->SetFocus();
    Pump();
    t.PostKey(k.key);
    EXPECT_EQ(k.to, t.Cur());
  }
}

// Ctrl+X in the grid's cell format on a selection holding merged blocks:
// the cells cut are emptied and a block stands over them, also one over a
// hidden column, unless it reaches a row the view hides, which is split,
// its hidden cell too (every cell keeps its own text). Undo gives back the
// texts and the blocks as they were. Read once the view has ended.
TEST(ClipboardViewBlocks, ACellFormatCutSplitsABlockOnlyWhereItReachesAHiddenRow) {
  struct Case {
    const char* what;
    std::function<void(TZorOdudazEviv*)> arrange;
    TGridRect selection;  // display cells; the block at its corners widens it as shown
    TEdits cut;
    std::set<std::wstring> merged, cutMerged;  // the blocks before and after the cut
  };
  const Case cases[] = {
      {"Name and City of r2 merged", [](TZorOdudazEviv* g) { g->MergeCells(1, 2, 2, 1); }, {1, 2, 2, 2},
       {{{1, 2}, L""}, {{2, 2}, L""}}, {L"1,2 1,0"}, {L"1,2 1,0"}},
      {"Name of r1 to r3 merged, a larger range cut", [](TZorOdudazEviv* g) { g->MergeCells(1, 1, 1, 3); },
       {1, 1, 2, 4},
       {{{1, 1}, L""}, {{1, 2}, L""}, {{1, 3}, L""}, {{1, 4}, L""}, {{2, 1}, L""}, {{2, 2}, L""}, {{2, 3}, L""},
        {{2, 4}, L""}},
       {L"1,1 0,2"}, {L"1,1 0,2"}},
      {"Name to Amount of r6 merged, City hidden", [](TZorOdudazEviv* g) { g->MergeCells(1, 6, 3, 1), g->HideColumn(2); },
       {1, 6, 1, 6}, {{{1, 6}, L""}, {{3, 6}, L""}}, {L"1,6 2,0"}, {L"1,6 2,0"}},
      {"Name of r1 to r3 merged, r2 hidden", [](TZorOdudazEviv* g) { g->MergeCells(1, 1, 1, 3), g->HideRow(2); },
       {1, 1, 1, 1}, {{{1, 1}, L""}, {{1, 3}, L""}}, {L"1,1 0,2"}, {}},
      {"Name of r3 and r4 merged, r3 filtered out",
       [](TZorOdudazEviv* g) { g->MergeCells(1, 3, 1, 2), FilterOn(g, 3, L"!30"); }, {1, 3, 1, 3}, {{{1, 4}, L""}},
       {L"1,3 0,1"}, {}},
  };
  // The blocks as stored, by their base cell: "column,row spanX,spanY".
  auto blocks = [](TZorOdudazEviv* g) {
    std::set<std::wstring> s;
    for (Integer r = 1; r < g->GetRowCount(); ++r)
      for (Integer c = 1; c < 4; ++c) {
        const TPoint span = g->CellSpan(c, r);
        if (g->IsBaseCell(c, r) && (span.X > 0 || span.Y > 0))
          s.insert(std::to_wstring(c) + L"," + std::to_wstring(r) + L" " + std::to_wstring(span.X) + L"," +
                   std::to_wstring(span.Y));
      }
    return s;
  };
  auto viewEnds = [](TZorOdudazEviv* g) {
    g->SetFilterActive(false);
    g->UnHideRowsAll();
    g->UnHideColumnsAll();
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TZevIrorUndoRedo undo(nullptr);
    TRecordsGrid t;
    t.grid->GetNavigation()->AllowFmtClipboard = true;
    t.grid->SetUndoRedo(&undo);
    k.arrange(t.grid);
    ClipTest::Select(t.grid, k.selection.Left, k.selection.Top, k.selection.Right, k.selection.Bottom);
    t.Press('X');
    viewEnds(t.grid);
    EXPECT_EQ(Lines(With(k.cut)), Lines(t.Store())) << "cut";
    EXPECT_EQ(k.cutMerged, blocks(t.grid)) << "cut";
    undo.Undo();
    viewEnds(t.grid);
    EXPECT_EQ(Lines(Initial()), Lines(t.Store())) << "undone";
    EXPECT_EQ(k.merged, blocks(t.grid)) << "undone";
    t.grid->SetUndoRedo(nullptr);
  }
}
