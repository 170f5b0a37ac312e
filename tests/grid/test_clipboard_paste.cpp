// Clipboard paste: text at a cell with growth, insertion and the quoted
// multi-line form; the grid's own cell format through the real clipboard
// between grids; other programs' formats; what a paste reports; the smart
// paste into a selection (one value, number and date series, a repeated
// block); and blocks that end early or lie about their size.
#include "clipboard_test_util.h"
#include "grid_test_util.h"
#include "grid/model/CellGraphic.h"
#include "grid/model/GridSettings.h"
#include "grid/model/UndoRedo.h"
#include "vcl/Graphics.h"

using namespace ClipTest;

namespace {

// A paste of clipboard text straight into PasteText, as the drop side and
// the clipboard branch call it.
struct TextPaste {
  Integer count, cols, rows;
};
TextPaste Paste(TZorOdudazEviv* g, Integer c, Integer r, const UnicodeString& text) {
  TextPaste p{0, -7, -7};
  p.count = g->PasteText(c, r, text.c_str(), p.cols, p.rows);
  return p;
}

TEST(ClipboardPaste, TextAtACell) {
  const wchar_t vt = 11;
  struct Case {
    const char* what;
    Integer at;  // column and row of the target
    UnicodeString text;
    bool grow, insert;
    Integer count, cols, rows, gridCols, gridRows;
    UnicodeString expect;  // column 1..3 of rows 1..3, "|" between cells, "/" between rows
  };
  const Case cases[] = {
      {"a block inside the grid", 1, L"1\t2\r\n3\t4\r\n", true, false, 4, 2, 2, 3, 3, L"1|2|/3|4|/||"},
      {"without the final break", 1, L"1\t2\r\n3\t4", true, false, 4, 2, 1, 3, 3, L"1|2|/3|4|/||"},
      {"at the last cell it grows the grid", 2, L"1\t2\r\n3\t4\r\n", true, false, 4, 2, 2, 4, 4, L"||/|1|2/|3|4"},
      {"without growth the rest is dropped", 2, L"1\t2\r\n3\t4\r\n", false, false, 4, 2, 2, 3, 3, L"||/|1|/||"},
      {"a quoted multi-line field", 1, L"\"a\nb\"\tc", true, false, 2, 2, 0, 3, 3, L"a\r\nb|c|/||/||"},
      {"the spreadsheet's quoted form", 1, UnicodeString(L"\"a") + vt + L"b\"", true, false, 1, 0, 0, 3, 3,
       L"a\r\nb||/||/||"},
      {"the spreadsheet's form, the quote never closed", 1, UnicodeString(L"\"a") + vt + L"b", true, false, 1, 0, 0, 3,
       3, L"a\r\nb||/||/||"},
      {"insert: a new row for each line", 1, L"1\r\n2\r\n", true, true, 2, 0, 2, 3, 5, L"1||/2||/old||"},
      // Lines ended by LF alone, as many programs write them; in double
      // quotes an LF stays in its cell.
      {"lines ended by LF", 1, L"first\t1\nsecond\t2\n", true, false, 4, 2, 2, 3, 3, L"first|1|/second|2|/||"},
      {"LF and CR LF mixed", 1, L"1\n2\r\n3", true, false, 3, 0, 2, 3, 4, L"1||/2||/3||"},
      {"an empty line between two LFs", 1, L"a\n\nb", true, false, 3, 0, 2, 3, 4, L"a||/||/b||"},
      {"a quoted LF among LF lines", 1, L"\"a \"\"x\"\"\nb\"\tc\nd\te\n", true, false, 4, 2, 2, 3, 3,
       L"a \"x\"\r\nb|c|/d|e|/||"},
      {"a quoted field across a TAB keeps its LF", 1, L"\"a\tb\nc\"\td\ne", true, false, 4, 3, 1, 4, 3,
       L"\"a|b\r\nc\"|d/e||/||"},
      {"a quote never closed is a character", 1, L"\"a\nb\tc", true, false, 3, 2, 1, 3, 3, L"\"a||/b|c|/||"},
      {"a quote inside a field closes nothing", 1, L"\"5\" disk\nx", true, false, 2, 0, 1, 3, 3,
       L"\"5\" disk||/x||/||"},
      // The grid's own copy of one row: a one-line cell as it stands, a
      // stray quote at its start too, before cells with line breaks.
      {"a stray quote before a quoted cell", 1, L"\"a\t\"l1\nl2\"", true, false, 2, 2, 0, 3, 3,
       L"\"a|l1\r\nl2|/||/||"},
      {"stray quotes before cells that start with a quote or a break", 1, L"\"\t\"\nb\"\t\"\"\"\nx\"", true, false, 3,
       3, 0, 4, 3, L"\"|\r\nb|\"\r\nx/||/||"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto g = EditGrid(3, 3);
    if (k.insert) g->SetCellEx(1, 1, L"old");
    g->GetNavigation()->AllowClipboardColGrow = k.grow;
    g->GetNavigation()->AllowClipboardRowGrow = k.grow;
    if (k.insert) g->GetNavigation()->ClipboardPasteAction = paInsert;
    const TextPaste p = Paste(g.get(), k.at, k.at, k.text);
    EXPECT_EQ(k.count, p.count);
    EXPECT_EQ(k.cols, p.cols);
    EXPECT_EQ(k.rows, p.rows);
    EXPECT_EQ(k.gridCols, g->GetColCount());
    EXPECT_EQ(k.gridRows, g->GetRowCount());
    UnicodeString got;
    for (Integer r = 1; r <= 3; ++r) got += (r > 1 ? L"/" : L"") + Row(g.get(), r, 1, 3);
    EXPECT_EQ(k.expect, got);
  }
}

TEST(ClipboardPaste, TextHonoursEditingAndTheEvents) {
  auto g = EditGrid(4, 3);
  g->GetCellProperties(2, 1)->FReadOnly = true;
  std::vector<UnicodeString> after;
  g->OnClipboardBeforePasteCell = [](TObject*, Integer c, Integer, UnicodeString& v, bool& allow) {
    if (c == 3) allow = false;
    v = v + L"!";
  };
  g->OnClipboardAfterPasteCell = [&](TObject*, Integer, Integer, const UnicodeString& v) { after.push_back(v); };
  EXPECT_EQ(3, Paste(g.get(), 1, 1, L"a\tb\tc").count) << "refused and read-only fields still count";
  EXPECT_EQ(L"a!||", Row(g.get(), 1, 1, 3));
  EXPECT_EQ(std::vector<UnicodeString>{L"a!"}, after);

  // A grid that is not editing takes nothing, unless it allows it.
  g->SetOptions(g->GetOptions() - TGridOptions{goEditing});
  g->OnClipboardBeforePasteCell = nullptr;
  EXPECT_EQ(0, Paste(g.get(), 1, 2, L"x").count);
  EXPECT_EQ(L"", g->GetCellEx(1, 2));
  g->GetNavigation()->AllowClipboardAlways = true;
  Paste(g.get(), 1, 2, L"x\ty");
  EXPECT_EQ(L"x|y", Row(g.get(), 2, 1, 2));
}

// The paste of Ctrl+V lands at the current cell; the whole paste at the
// top left of the save range, where the fixed cells take nothing unless a
// paste is allowed everywhere.
TEST(ClipboardPaste, WhereEachPasteLands) {
  const struct {
    const char* what;
    bool whole, always, fixedSaved;
    UnicodeString rows;  // rows 0..2, columns 0..2
  } cases[] = {
      {"at the current cell", false, false, true, L"h0|h1|h2/f1|1|2/f2|3|4"},
      {"the whole paste, fixed cells saved", true, false, true, L"h0|h1|h2/f1|d|/f2||"},
      {"the whole paste, allowed everywhere", true, true, true, L"a|b|h2/c|d|/f2||"},
      {"the whole paste, fixed cells not saved", true, false, false, L"h0|h1|h2/f1|a|b/f2|c|d"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Put({{CF_UNICODETEXT, ExchangeTest::U16(k.whole ? L"a\tb\r\nc\td\r\n" : L"1\t2\r\n3\t4\r\n") + std::string(2, '\0')}});
    auto g = EditGrid(3, 4);
    for (Integer c = 0; c < 3; ++c) g->SetCellEx(c, 0, L"h" + IntToStr(c));
    for (Integer r = 1; r < 4; ++r) g->SetCellEx(0, r, L"f" + IntToStr(r));
    g->GetNavigation()->AllowClipboardAlways = k.always;
    g->SaveFixedCells = k.fixedSaved;
    g->FocusCell(1, 1);
    if (k.whole)
      g->PasteFromClipboard();
    else
      g->PasteSelectionFromClipboard();
    EXPECT_EQ(k.rows, Row(g.get(), 0, 0, 2) + L"/" + Row(g.get(), 1, 0, 2) + L"/" + Row(g.get(), 2, 0, 2));
  }
}

// Undo of a paste gives back the cells it wrote; the rows it added stay,
// empty.
TEST(ClipboardPaste, UndoOfAPasteThatAddedRows) {
  auto g = EditGrid(2, 3);
  TZevIrorUndoRedo undo(nullptr);
  g->SetUndoRedo(&undo);
  g->SetCellEx(1, 2, L"x");
  Put({{CF_UNICODETEXT, ExchangeTest::U16(L"p\r\nq\r\nr\r\n") + std::string(2, '\0')}});
  g->FocusCell(1, 2);
  g->PasteSelectionFromClipboard();
  EXPECT_EQ(L"p|q|r", Column(g.get(), 1, 2, 4));
  undo.Undo();
  EXPECT_EQ(5, g->GetRowCount());
  EXPECT_EQ(L"x||", Column(g.get(), 1, 2, 4));
  g->SetUndoRedo(nullptr);
}

// Undo and redo of a pasted block move the current cell once, to the cell
// they write last: the block's first cell undone, its last one redone.
TEST(ClipboardPaste, UndoAndRedoOfABlockMoveTheCurrentCellOnce) {
  auto g = EditGrid(5, 6);
  TZevIrorUndoRedo undo(nullptr);
  g->SetUndoRedo(&undo);
  Put({{CF_UNICODETEXT, ExchangeTest::U16(L"a\tb\r\nc\td\r\ne\tf\r\n") + std::string(2, '\0')}});
  g->FocusCell(2, 2);
  g->PasteSelectionFromClipboard();
  g->FocusCell(4, 5);
  std::vector<TPoint> moves;
  g->OnClick = [&](TObject*) { moves.emplace_back(g->GetCol(), g->GetRow()); };  // each move of the cell
  undo.Undo();
  EXPECT_EQ(L"||", Column(g.get(), 3, 2, 4));
  EXPECT_EQ(std::vector<TPoint>{TPoint(2, 2)}, moves);
  EXPECT_EQ(TPoint(2, 2), TPoint(g->GetCol(), g->GetRow()));
  moves.clear();
  undo.Redo();
  EXPECT_EQ(L"b|d|f", Column(g.get(), 3, 2, 4));
  EXPECT_EQ(std::vector<TPoint>{TPoint(3, 4)}, moves);
  EXPECT_EQ(TPoint(3, 4), TPoint(g->GetCol(), g->GetRow()));
  g->SetUndoRedo(nullptr);
}

// The history keeps a pasted cell's old text as the grid hands it out, the
// display hook's text, as every change records one.
TEST(ClipboardPaste, TheHistoryKeepsTheOldTextAsTheGridHandsItOut) {
  auto g = EditGrid(3, 3);
  TZevIrorUndoRedo undo(nullptr);
  g->SetUndoRedo(&undo);
  g->SetCellEx(1, 1, L"a");
  g->SetCellEx(2, 1, L"b");
  g->OnGetDisplText = [](TObject*, Integer c, Integer, UnicodeString& v) {
    if (c == 1) v += L"!";
  };
  Put({{CF_UNICODETEXT, ExchangeTest::U16(L"x\ty") + std::string(2, '\0')}});
  g->FocusCell(1, 1);
  g->PasteSelectionFromClipboard();
  ASSERT_EQ(4, undo.GetItemCount());  // the paste's sequence of two cells
  EXPECT_EQ(L"a!", undo.GetItems()->GetItems(1)->GetOrigValue());
  EXPECT_EQ(L"b", undo.GetItems()->GetItems(2)->GetOrigValue());
  g->SetUndoRedo(nullptr);
}

// A text paste lands in the columns shown, one field after another, whatever
// SaveHiddenCells says: a hidden column is never written, so what the user
// pastes is what the user sees, and no value goes unseen.
TEST(ClipboardPaste, TextLandsInTheShownColumnsWhateverSaveHiddenCells) {
  for (const bool saved : {false, true}) {
    SCOPED_TRACE(saved ? "hidden cells saved" : "hidden cells not saved");
    auto g = EditGrid(5, 3);
    g->SaveHiddenCells = saved;
    g->SetGridCell(2, 1, L"city");
    g->SetGridCell(2, 2, L"town");
    g->HideColumn(2);
    Paste(g.get(), 1, 1, L"a\tb\tc");
    EXPECT_EQ(L"a|city|b|c", Row(g.get(), 1, 1, 4)) << ExchangeTest::Dump(g.get());
    Paste(g.get(), 2, 2, L"99");  // shown column 2 is real column 3
    EXPECT_EQ(L"|town|99|", Row(g.get(), 2, 1, 4)) << ExchangeTest::Dump(g.get());
  }
}

TEST(ClipboardPaste, PasteSize) {
  struct Case {
    UnicodeString text;
    TPoint size;
  } cases[] = {
      {L"a", {1, 0}},           {L"a\r\nb\r\n", {1, 1}}, {L"a\tb\r\nc", {2, 1}},
      {L"a\r\nb\tc\td\r\n\r\n", {3, 1}}, {L"a\r\n\r\n\r\nb", {1, 1}}, {L"", {1, 0}},
      {L"a\nb\tc\n", {2, 1}},  {L"\"a\nb\"\tc", {2, 0}},
  };
  auto g = EditGrid(2, 2);
  for (const Case& k : cases) EXPECT_EQ(k.size, g->PasteSize(k.text.c_str())) << AnsiString(WideToAnsi(k.text));
}

// ---- the grid's own format through the real clipboard ------------------------------------

struct ClipboardBlock : ::testing::Test {
  std::unique_ptr<TPasteGrid> src = EditGrid<TPasteGrid>(6, 6), dst = EditGrid<TPasteGrid>(7, 7);
  TBitmap bmp{5, 4};
  void SetUp() override {
    for (auto* g : {src.get(), dst.get()}) g->GetNavigation()->AllowFmtClipboard = true;
    src->SetCellEx(1, 1, L"plain");
    src->GetCellProperties(2, 1)->FBrushColor = clYellow;
    src->SetCellEx(2, 1, L"yellow");
    src->MergeCells(3, 1, 2, 2);
    src->SetCellEx(3, 1, L"merged");
    bmp.GetCanvas()->SetPixels(1, 1, clLime);
    src->AddBitmap(1, 2, &bmp, false, haCenter, vaCenter);
    src->AddCheckBox(2, 2, true, false);
    src->AddProgress(1, 3, clGreen, clWhite);
    src->SetCellEx(1, 3, L"40");
    src->AddColorComment(2, 3, L"note", clPurple);
  }
};

TEST_F(ClipboardBlock, ABlockCopiedFromOneGridPastesEqualCellByCell) {
  Select(src.get(), 1, 1, 4, 3);
  src->CopySelectionToClipboard();
  ASSERT_TRUE(Has(Cells()));
  Select(dst.get(), 2, 3, 2, 3);
  dst->PasteSelectionFromClipboard();
  for (Integer r = 1; r <= 3; ++r)
    for (Integer c = 1; c <= 4; ++c) {
      SCOPED_TRACE(testing::Message() << "cell " << c << "," << r);
      const Integer dc = c + 1, dr = r + 2;
      EXPECT_EQ(src->GetCellEx(c, r), dst->GetCellEx(dc, dr));
      const TCellGraphic* a = src->GetCellGraphic(c, r);
      const TCellGraphic* b = dst->GetCellGraphic(dc, dr);
      ASSERT_EQ(a == nullptr, b == nullptr);
      if (a) EXPECT_EQ(a->FCellType, b->FCellType);
      EXPECT_EQ(src->CellSpan(c, r), dst->CellSpan(dc, dr));
      EXPECT_EQ(src->IsMergedCell(c, r), dst->IsMergedCell(dc, dr));
    }
  EXPECT_EQ(clYellow, dst->FindCellProperties(3, 3)->FBrushColor);
  EXPECT_EQ(clLime, dst->GetCellGraphic(2, 4)->GetBitmap()->GetCanvas()->GetPixels(1, 1));
  bool checked = false;
  EXPECT_TRUE(dst->GetCheckBoxState(3, 4, checked));
  EXPECT_TRUE(checked);
  EXPECT_EQ(L"note", dst->GetCellGraphic(3, 5)->FCellComment);
  EXPECT_EQ(TPoint(-1, -1), dst->origins.back()) << "a block from another grid has no origin here";
}

TEST_F(ClipboardBlock, ABlockHonoursReadOnlyCellsAndGrowsTheGrid) {
  src->SetColCount(5);
  Select(src.get(), 1, 1, 2, 2);
  src->CopySelectionToClipboard();
  dst->GetCellProperties(6, 6)->FReadOnly = true;
  dst->SetCellEx(6, 6, L"kept");
  Integer cols = 0, rows = 0;
  EXPECT_EQ(4, dst->PasteFunc(5, 5, cols, rows));
  EXPECT_EQ(L"plain|yellow", Row(dst.get(), 5, 5, 6));
  EXPECT_EQ(L"|kept", Row(dst.get(), 6, 5, 6)) << "a read-only cell keeps its text";
  EXPECT_EQ(TPoint(2, 2), TPoint(cols, rows));

  dst->SetCellEx(6, 6, L"");
  dst->GetCellProperties(6, 6)->FReadOnly = false;
  dst->PasteFunc(6, 6, cols, rows);
  EXPECT_EQ(8, dst->GetColCount());
  EXPECT_EQ(8, dst->GetRowCount());
  EXPECT_EQ(L"yellow", dst->GetCellEx(7, 6));
}

// A block pasted at the last column shown writes only shown columns: the
// hidden column after it keeps its texts, and without column growth the
// rest of the block is left out; with it the block goes on in a new column.
TEST_F(ClipboardBlock, ABlockAtTheLastShownColumnLeavesTheHiddenColumnAfterIt) {
  for (const bool fmt : {false, true})
    for (const bool grow : {false, true}) {
      SCOPED_TRACE(std::string(fmt ? "cell format" : "text") + (grow ? ", columns grow" : ", no growth"));
      src->GetNavigation()->AllowFmtClipboard = fmt;
      Select(src.get(), 1, 1, 2, 2);
      src->CopySelectionToClipboard();
      auto g = EditGrid(5, 4);
      g->GetNavigation()->AllowFmtClipboard = fmt;
      g->GetNavigation()->AllowClipboardColGrow = grow;
      for (Integer c = 1; c < 5; ++c)
        for (Integer r = 1; r < 4; ++r) g->SetCellEx(c, r, IntToStr(c) + L"." + IntToStr(r));
      g->HideColumn(4);
      Select(g.get(), 3, 1, 3, 1);
      g->PasteSelectionFromClipboard();
      EXPECT_EQ(L"plain|", Column(g.get(), 3, 1, 2).substr(0, 6));
      EXPECT_EQ(L"4.1|4.2|4.3", Column(g.get(), 4, 1, 3)) << "the hidden column";
      EXPECT_EQ(grow ? 5 : 4, g->GetColCount());
      if (grow) EXPECT_EQ(L"yellow", g->GetCellEx(g->RemapCol(4), 1));
    }
}

TEST(ClipboardPaste, ABlockPastedBackIntoItsGridIsNotifiedWithItsOrigin) {
  GridTest::ShownGridOf<TPasteGrid> shown(6, 6);
  TPasteGrid* g = shown.grid;
  g->SetOptions(g->GetOptions() + TGridOptions{goEditing});
  g->GetNavigation()->AllowFmtClipboard = true;
  g->SetCellEx(1, 1, L"x");
  Select(g, 1, 1, 2, 2);
  g->CopySelectionToClipboard();
  Integer cols = 0, rows = 0;
  g->PasteFunc(3, 3, cols, rows);
  EXPECT_EQ(L"x", g->GetCellEx(3, 3));
  ASSERT_FALSE(g->origins.empty());
  EXPECT_EQ(TPoint(1, 1), g->origins.back()) << "the block came from this grid";
}

// ---- other programs' formats and broken blocks -----------------------------------------

TEST(ClipboardPaste, ForeignText) {
  // Eight-bit text of the ANSI code page only, as an old program leaves it.
  auto g = EditGrid(4, 4);
  g->SaveFixedCells = false;
  Put({{CF_TEXT, WideToAnsi(L"Grüße\tb\r\nc\td\r\n") + std::string(1, '\0')}});
  g->PasteFromClipboard();
  EXPECT_EQ(L"Grüße|b", Row(g.get(), 1, 1, 2));
  EXPECT_EQ(L"c|d", Row(g.get(), 2, 1, 2));

  // Unicode text without its terminating zero is read to the end of its block.
  g = EditGrid(4, 4);
  g->SaveFixedCells = false;
  const UnicodeString u = L"x\ty";
  Put({{CF_UNICODETEXT, std::string(reinterpret_cast<const char*>(u.data()), u.size() * 2)}});
  g->PasteFromClipboard();
  EXPECT_EQ(L"x", g->GetCellEx(1, 1));
  // The system may end such a text over its last character; nothing past
  // the block is read either way.
  const UnicodeString last = g->GetCellEx(2, 1);
  EXPECT_TRUE(last == L"y" || last.empty()) << AnsiString(WideToAnsi(last));
  EXPECT_EQ(L"", g->GetCellEx(3, 1));
}

TEST(ClipboardPaste, ForeignRichTextIsEightBitAndBounded) {
  auto g = EditGrid(4, 4);
  g->GetNavigation()->AllowRTFClipboard = true;
  const std::string rtf = "{\\rtf1\\ansi Gr\\'fc\\'dfe}";
  Put({{RTF(), rtf}, {CF_UNICODETEXT, ExchangeTest::U16(L"plain") + std::string(2, '\0')}});
  Integer cols = 0, rows = 0;
  EXPECT_EQ(0, g->PasteFunc(2, 2, cols, rows));
  EXPECT_EQ(TPoint(1, 1), TPoint(cols, rows));
  EXPECT_EQ(UnicodeString(rtf.begin(), rtf.end()), g->GetCellEx(2, 2)) << "no zero byte: cut at the block's end";

  // A read-only target takes nothing and still reports one cell.
  g->GetCellProperties(1, 1)->FReadOnly = true;
  EXPECT_EQ(0, g->PasteFunc(1, 1, cols, rows));
  EXPECT_EQ(L"", g->GetCellEx(1, 1));
}

TEST(ClipboardPaste, BrokenCellBlocksLoseNothing) {
  auto src = EditGrid(4, 4);
  for (Integer c = 1; c < 4; ++c) src->SetCellEx(c, 1, L"v" + std::to_wstring(c));
  TMemoryStream ms;
  src->SaveRectToBinStream(TRect(1, 1, 3, 1), &ms, false);
  const std::string whole = ExchangeTest::Bytes(ms);
  for (size_t cut : {size_t(0), size_t(3), whole.size() / 2, whole.size() - 2}) {
    SCOPED_TRACE(cut);
    auto g = EditGrid(4, 4);
    g->GetNavigation()->AllowFmtClipboard = true;
    g->SetCellEx(3, 3, L"mine");
    Put({{Cells(), whole.substr(0, cut)}});
    Integer cols = 0, rows = 0;
    try {
      g->PasteFunc(1, 1, cols, rows);
    } catch (const Exception&) {
      // a stream that ends early is a reading error; what was read stays
    }
    EXPECT_EQ(L"mine", g->GetCellEx(3, 3));
    EXPECT_EQ(4, g->GetColCount());
  }
}

// ---- what a paste reports ---------------------------------------------------------------

TEST(ClipboardPaste, ReportsThePastedBlockAndEndsEveryImport) {
  auto g = EditGrid<TPasteGrid>(5, 5);
  g->SaveFixedCells = false;
  std::vector<TGridRect> done;
  g->OnClipboardPasteDone = [&](TObject*, const TGridRect& r) { done.push_back(r); };
  Clipboard()->SetAsText(L"1\t2\r\n3\t4\r\n");
  g->PasteFromClipboard();
  ASSERT_EQ(1u, done.size());
  EXPECT_EQ((TGridRect{1, 1, 2, 2}), done[0]) << "the block, not one cell more";

  g->GetNavigation()->AllowSmartClipboard = true;
  for (const TGridRect sel : {TGridRect{2, 2, 3, 3}, TGridRect{2, 2, 2, 2}}) {
    done.clear();
    g->imports.clear();
    Select(g.get(), sel.Left, sel.Top, sel.Right, sel.Bottom);
    g->PasteSelectionFromClipboard();
    EXPECT_EQ(1u, done.size()) << "a selection no larger than the block is reported too";
    EXPECT_EQ((TGridRect{2, 2, 3, 3}), done.back());
    EXPECT_EQ((std::vector<TGridImportState>{isImportStart, isImportDone}), g->imports);
    EXPECT_EQ(sel, g->GetSelectionEx()) << "the selection stays";
  }
}

// ---- smart paste into a selection -------------------------------------------------------

TEST(ClipboardPaste, SmartFillSeriesAndRepeats) {
  struct Case {
    const char* what;
    UnicodeString clip;
    bool column;  // a column selection of 7 cells, else a row of 7
    UnicodeString expect;
  };
  const Case cases[] = {
      {"one value fills", L"x\r\n", true, L"x|x|x|x|x|x|x"},
      {"integers", L"1\r\n2\r\n", true, L"1|2|3|4|5|6|7"},
      {"integers down, along a row", L"3\t1", false, L"3|1|-1|-3|-5|-7|-9"},
      {"decimals", L"1,5\r\n2\r\n", true, L"1,50|2,00|2,50|3,00|3,50|4,00|4,50"},
      {"days down across a month end", L"03.03.2024\r\n02.03.2024\r\n", true,
       L"03.03.2024|02.03.2024|01.03.2024|29.02.2024|28.02.2024|27.02.2024|26.02.2024"},
      {"months from the 31st", L"31.01.2023\r\n28.02.2023\r\n", true,
       L"31.01.2023|28.02.2023|31.03.2023|30.04.2023|31.05.2023|30.06.2023|31.07.2023"},
      {"months from the 30th keep the day", L"30.12.2023\r\n30.01.2024\r\n", true,
       L"30.12.2023|30.01.2024|29.02.2024|30.03.2024|30.04.2024|30.05.2024|30.06.2024"},
      {"months down over a year end", L"31.03.2024\r\n29.02.2024\r\n", true,
       L"31.03.2024|29.02.2024|31.01.2024|31.12.2023|30.11.2023|31.10.2023|30.09.2023"},
      {"years from a leap day", L"29.02.2024\r\n28.02.2025\r\n", true,
       L"29.02.2024|28.02.2025|28.02.2026|28.02.2027|29.02.2028|28.02.2029|28.02.2030"},
      {"words repeat", L"red\r\ngreen\r\nblue\r\n", true, L"red|green|blue|red|green|blue|red"},
  };
  PinnedFormatSettings pin(GermanSettings());
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto g = EditGrid(9, 9);
    g->GetNavigation()->AllowSmartClipboard = true;
    Clipboard()->SetAsText(k.clip);
    if (k.column)
      Select(g.get(), 1, 1, 1, 7);
    else
      Select(g.get(), 1, 1, 7, 1);
    g->PasteSelectionFromClipboard();
    EXPECT_EQ(k.expect, k.column ? Column(g.get(), 1, 1, 7) : Row(g.get(), 1, 1, 7));
    EXPECT_EQ(L"", g->GetCellEx(1, 8));
  }
}

TEST(ClipboardPaste, SmartFillSkipsReadOnlyCellsAndRepeatsALineOverRows) {
  auto g = EditGrid(6, 6);
  g->GetNavigation()->AllowSmartClipboard = true;
  g->GetCellProperties(2, 3)->FReadOnly = true;
  g->SetCellEx(2, 3, L"ro");
  Clipboard()->SetAsText(L"v");
  Select(g.get(), 1, 2, 3, 4);
  g->PasteSelectionFromClipboard();
  EXPECT_EQ(L"v|v|v", Row(g.get(), 2, 1, 3));
  EXPECT_EQ(L"v|ro|v", Row(g.get(), 3, 1, 3));

  // A one-line block goes into every selected row.
  Clipboard()->SetAsText(L"a\tb\r\n");
  Select(g.get(), 1, 2, 2, 4);
  g->PasteSelectionFromClipboard();
  EXPECT_EQ(L"a|b", Row(g.get(), 2, 1, 2));
  EXPECT_EQ(L"a|ro", Row(g.get(), 3, 1, 2));
  EXPECT_EQ(L"a|b", Row(g.get(), 4, 1, 2));
  EXPECT_EQ((TGridRect{1, 2, 2, 4}), g->GetSelectionEx());
}

TEST(ClipboardPaste, SmartFillCanBeUndone) {
  auto g = EditGrid(4, 8);
  std::unique_ptr<TZevIrorUndoRedo> undo(new TZevIrorUndoRedo(nullptr));
  g->SetUndoRedo(undo.get());
  g->GetNavigation()->AllowSmartClipboard = true;
  Clipboard()->SetAsText(L"1\r\n2\r\n");
  Select(g.get(), 1, 1, 1, 5);
  g->PasteSelectionFromClipboard();
  EXPECT_EQ(L"1|2|3|4|5", Column(g.get(), 1, 1, 5));
  while (undo->CanUndo()) undo->Undo();
  EXPECT_EQ(L"||||", Column(g.get(), 1, 1, 5));
}

}  // namespace
