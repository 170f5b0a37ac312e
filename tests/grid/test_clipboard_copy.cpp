// Clipboard copy and cut: the text of a range, what a copy puts on the real
// clipboard in which formats, the HTML document, and what a cut clears,
// keeps, removes and records for undo.
#include "clipboard_test_util.h"
#include "grid/model/GridSettings.h"
#include "grid/model/UndoRedo.h"
#include "vcl/Graphics.h"

using namespace ClipTest;
using ExchangeTest::NewGrid;

namespace {

// The texts come straight from CopyFuncStr, so a wrong result here lies in building the text and
// not in the clipboard. A new grid per case keeps cells and settings from leaking into the next
// one.
TEST(ClipboardCopy, RangeText) {
  struct Case {
    const char* what;
    std::vector<std::pair<TPoint, UnicodeString>> cells;
    // Left, top, right, bottom, both ends included: {1, 1, 2, 1} is row 1, columns 1 and 2.
    TGridRect range;
    bool excel, keepTags;
    UnicodeString expect;
  };
  // The vertical tab that stands for a line break inside a cell in the spreadsheet form. It is
  // joined in as a character because a hex escape inside the literal would swallow a following hex
  // digit, such as the b of the last case.
  const wchar_t vt = 11;
  const Case cases[] = {
      {"one row has no line break", {{{1, 1}, L"a"}, {{2, 1}, L"b"}}, {1, 1, 2, 1}, false, true, L"a\tb"},
      {"rows end with CR LF", {{{1, 1}, L"a"}, {{2, 1}, L"b"}, {{1, 2}, L"c"}, {{2, 2}, L"d"}}, {1, 1, 2, 2}, false,
       true, L"a\tb\r\nc\td\r\n"},
      {"a line break is one LF in quotes", {{{1, 1}, L"x\r\ny"}}, {1, 1, 1, 1}, false, true, L"\"x\ny\""},
      {"a lone CR too", {{{1, 1}, L"x\ry"}}, {1, 1, 1, 1}, false, true, L"\"x\ny\""},
      {"a lone LF too, its quotes doubled", {{{1, 1}, L"\"x\"\ny"}}, {1, 1, 1, 1}, false, true, L"\"\"\"x\"\"\ny\""},
      {"lone breaks in the spreadsheet form", {{{1, 1}, L"x\ny\rz"}}, {1, 1, 1, 1}, true, true,
       UnicodeString(L"\"x") + vt + L"y" + vt + L"z\""},
      {"closing tags kept", {{{1, 1}, L"<b>x</b>"}}, {1, 1, 1, 1}, false, true, L"<b>x</b>"},
      {"closing tags stripped", {{{1, 1}, L"<b>x</b>"}}, {1, 1, 1, 1}, false, false, L"x"},
      {"no closing tag: markup stays", {{{1, 1}, L"<B>x"}}, {1, 1, 1, 1}, false, false, L"<B>x"},
      {"stripped break, spreadsheet form, quoted once",
       {{{1, 1}, L"a<br>b</b>"}},
       {1, 1, 1, 1},
       true,
       false,
       UnicodeString(L"\"a") + vt + L"b\""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto g = NewGrid(4, 4);
    g->ExcelClipboardFormat = k.excel;
    // Off for the plain cases, which shows that a cell with a line break is quoted there even
    // without this setting.
    g->Multilinecells = k.excel;
    g->GetNavigation()->CopyHTMLTagsToClipboard = k.keepTags;
    for (const auto& [p, t] : k.cells) g->SetCellEx(p.X, p.Y, t);
    EXPECT_EQ(k.expect, g->CopyFuncStr(k.range, false));
    // Building the text is enough to record the range's corner; no clipboard copy has to follow.
    EXPECT_EQ(TPoint(k.range.Left, k.range.Top), g->FClipTopLeft);
  }
}

// In code page 1252 the escapes \'fc and \'df are ü and ß, so the text check proves that the
// markup was decoded and not merely removed.
TEST(ClipboardCopy, RichTextCellIsCopiedAsPlainTextAndOfferedAsEightBitRTF) {
  auto g = NewGrid(4, 4);
  const UnicodeString rtf = L"{\\rtf1\\ansi\\ansicpg1252 {\\fonttbl{\\f0 Arial;}}\\f0 Gr\\'fc\\'dfe\\par}";
  g->SetCellEx(1, 1, rtf);
  g->SetCellEx(2, 1, L"plain");
  g->GetNavigation()->AllowRTFClipboard = true;
  Select(g.get(), 1, 1, 2, 1);
  g->CopySelectionToClipboard();
  EXPECT_EQ(L"Grüße\tplain", Clipboard()->GetAsText());
  const std::string block = Block(RTF());
  ASSERT_FALSE(block.empty());
  // c_str stops at the first zero byte. UTF-16 text would end after the opening brace, so equality
  // shows one byte per character, and the size check below then leaves room for just one closing
  // zero.
  EXPECT_EQ(WideToAnsi(rtf), std::string(block.c_str())) << "8-bit text with its zero byte";
  EXPECT_EQ(rtf.size() + 1, block.size());
  EXPECT_EQ(coCopy, g->FClipLastOp);

  // Only the range's top-left cell decides.
  Select(g.get(), 2, 1, 2, 1);
  g->CopySelectionToClipboard();
  // The copy before this one put rich text on the clipboard, so its absence also shows that a new
  // copy drops the old formats.
  EXPECT_FALSE(Has(RTF()));
  EXPECT_EQ(L"plain", Clipboard()->GetAsText());
}

TEST(ClipboardCopy, FormatsOfACopy) {
  auto g = NewGrid(4, 4);
  g->SetCellEx(1, 1, L"x");
  g->CopyToClipBoard();
  EXPECT_TRUE(Has(CF_UNICODETEXT));
  EXPECT_TRUE(Has(CF_TEXT)) << "the system derives it";
  EXPECT_FALSE(Has(Cells()));

  g->GetNavigation()->AllowFmtClipboard = true;
  g->CopyToClipBoard();
  EXPECT_TRUE(Has(CF_UNICODETEXT)) << "the text is not emptied by the formats added after it";
  const std::string cells = Block(Cells());
  TMemoryStream ms;
  // The right and bottom edges are included, so 0 to 3 covers the whole 4 x 4 grid, fixed cells
  // too.
  g->SaveRectToBinStream(TRect(0, 0, 3, 3), &ms, false);
  EXPECT_EQ(ExchangeTest::Bytes(ms), cells) << "the stream's bytes, nothing before or after";
}

TEST(ClipboardCopy, DisjunctRowsAndColumns) {
  auto g = NewGrid(5, 5);
  for (Integer r = 0; r < 5; ++r)
    for (Integer c = 0; c < 5; ++c) g->SetCellEx(c, r, std::to_wstring(c) + std::to_wstring(r));
  // Column 4 becomes the fixed right column, which leaves columns 1 to 3 for the copy.
  g->SetFixedRightCols(1);
  g->GetMouseActions()->SetDisjunctRowSelect(true);
  g->SetRowSelect(2, true);
  g->SetRowSelect(4, true);
  // The selected cell lies in row 1, which is not flagged: its text 11 must not appear, as the
  // flags replace the selection.
  Select(g.get(), 1, 1, 1, 1);
  g->CopySelectionToClipboard();
  EXPECT_EQ(L"12\t22\t32\r\n14\t24\t34\r\n", Clipboard()->GetAsText())
      << "flagged rows only, between the fixed and the fixed right columns";

  g->GetMouseActions()->SetDisjunctRowSelect(false);
  g->GetMouseActions()->SetDisjunctColSelect(true);
  g->SetColSelect(1, true);
  g->SetColSelect(3, true);
  // The range reaches column 4, but only columns 1 and 3 are flagged. Skipping 2 and 4 must leave
  // one TAB between the two texts and none at the end.
  EXPECT_EQ(L"11\t31", g->CopyFuncStr({1, 1, 4, 1}, true)) << "no separator left behind by skipped columns";
}

TEST(ClipboardCopy, HTMLDocumentOffsetsCountUTF8Bytes) {
  auto g = NewGrid(2, 2);
  g->SaveFixedCells = false;
  // Nine characters but 15 bytes in UTF-8: ü and ß take two each, € and 漢 three each. End offsets
  // counted in characters would fall six short.
  g->SetCellEx(1, 1, L"Grüße € 漢");
  g->CopyToClipBoardAsHTML();
  const std::string doc = Block(HTML());
  ASSERT_FALSE(doc.empty());
  auto number = [&](const char* name) { return std::stoi(doc.substr(doc.find(name) + strlen(name), 8)); };
  const int startHTML = number("StartHTML:"), endHTML = number("EndHTML:");
  const int startFrag = number("StartFragment:"), endFrag = number("EndFragment:");
  // The header's five lines, with eight-digit numbers and CR LF, take 13 + 20 + 18 + 24 + 22 = 97
  // bytes. Changing the width of a number moves all the offsets.
  EXPECT_EQ(97, startHTML);
  EXPECT_EQ(274, startFrag);
  EXPECT_EQ(0u, doc.compare(size_t(startHTML), 9, "<!DOCTYPE"));
  // The fragment begins right after its 20-byte start marker and ends right before the end marker,
  // so neither marker belongs to it.
  EXPECT_EQ(0u, doc.compare(size_t(startFrag) - 20, 20, "<!--StartFragment-->"));
  EXPECT_EQ(0u, doc.compare(size_t(endFrag), 18, "<!--EndFragment-->"));
  EXPECT_EQ(doc.size(), size_t(endHTML)) << "no zero byte counted, none past the end";
  EXPECT_NE(std::string::npos, doc.find(WideToUtf8(L"Grüße € 漢")));
  const UnicodeString text = Clipboard()->GetAsText();
  EXPECT_EQ(0u, text.find(L"Version:1.0")) << "the same document as text";
}

struct ClipboardCut : ::testing::Test {
  // The undo object outlives the grid that refers to it.
  std::unique_ptr<TZevIrorUndoRedo> undo{new TZevIrorUndoRedo(nullptr)};
  // Members are destroyed in reverse order of declaration, so the grid has to stay below the undo
  // object.
  std::unique_ptr<TZorOdudazEviv> g = EditGrid(5, 6);
  // Also called again in the middle of a test to refill the same grid; it builds no new one, so
  // options and flags set earlier are not reset here.
  void SetUp() override {
    for (Integer r = 1; r < 6; ++r)
      for (Integer c = 1; c < 5; ++c) g->SetCellEx(c, r, std::to_wstring(c) + std::to_wstring(r));
    // Attached after the first fill, so that the starting texts cannot leave steps in the history.
    g->SetUndoRedo(undo.get());
  }
  // GetCellProperties creates the properties a cell lacks, while FindCellProperties returns null
  // for them. Checks for missing properties must therefore use the latter.
  void ReadOnly(Integer c, Integer r) { g->GetCellProperties(c, r)->FReadOnly = true; }
};

TEST_F(ClipboardCut, SelectionIsOneUndoStepAndKeepsReadOnlyCells) {
  ReadOnly(2, 2);
  // Gives this cell properties to lose; without them the null check after the cut would prove
  // nothing.
  g->GetCellProperties(1, 2)->FBrushColor = clRed;
  g->GetNavigation()->AllowFmtClipboard = true;
  TRect changed;
  Integer notified = 0;
  g->OnCellsChanged = [&](TObject*, TRect& r) {
    changed = r;
    ++notified;
  };
  Select(g.get(), 1, 2, 2, 3);
  g->CutSelectionToClipboard();
  EXPECT_EQ(L"12\t22\r\n13\t23\r\n", Clipboard()->GetAsText());
  EXPECT_EQ(L"|22", Row(g.get(), 2, 1, 2));
  EXPECT_EQ(L"|", Row(g.get(), 3, 1, 2));
  EXPECT_EQ(nullptr, g->FindCellProperties(1, 2)) << "cut with the cell format: properties went with it";
  ASSERT_NE(nullptr, g->FindCellProperties(2, 2));
  EXPECT_TRUE(g->FindCellProperties(2, 2)->FReadOnly) << "a cell it did not clear keeps its properties";
  EXPECT_EQ(coCut, g->FClipLastOp);
  EXPECT_EQ(1, notified);
  // The reported rectangle is the whole selection, although the read-only cell (2, 2) inside it
  // did not change.
  EXPECT_EQ(TRect(1, 2, 2, 3), changed);

  undo->Undo();
  EXPECT_EQ(L"12|22", Row(g.get(), 2, 1, 2));
  EXPECT_EQ(L"13|23", Row(g.get(), 3, 1, 2));
  // One Undo restored all three cleared cells and emptied the history, so the cut was a single
  // step.
  EXPECT_FALSE(undo->CanUndo());
  // The handler refers to locals of this test, while the grid lives on until the fixture is
  // destroyed.
  g->OnCellsChanged = nullptr;
}

TEST_F(ClipboardCut, WholeGridCutRecordsNoUndoAndClearsNothingReadOnly) {
  g->SetOptions(g->GetOptions() - TGridOptions{goEditing});
  g->CutToClipboard();
  EXPECT_NE(UnicodeString::npos, Clipboard()->GetAsText().find(L"44"));
  EXPECT_EQ(L"44", g->GetCellEx(4, 4)) << "a grid that is not editing keeps its cells";

  g->SetOptions(g->GetOptions() + TGridOptions{goEditing});
  ReadOnly(3, 3);
  g->CutToClipboard();
  EXPECT_EQ(L"", g->GetCellEx(4, 4));
  EXPECT_EQ(L"33", g->GetCellEx(3, 3));
  // The undo object is attached and cells were cleared, yet nothing was recorded: unlike a cut of
  // the selection, this one cannot be taken back.
  EXPECT_FALSE(undo->CanUndo());
  EXPECT_EQ(coCut, g->FClipLastOp);
}

TEST_F(ClipboardCut, DisjunctRowsClearOnlyEditableCellsAndRemoveRows) {
  g->GetMouseActions()->SetDisjunctRowSelect(true);
  g->SetRowSelect(2, true);
  g->SetRowSelect(4, true);
  ReadOnly(3, 4);
  g->CutSelectionToClipboard();
  EXPECT_EQ(L"|||", Row(g.get(), 2, 1, 4));
  // Only column 3 of row 4 is read-only, so its text 34 stays while its neighbours in the same
  // flagged row are cleared.
  EXPECT_EQ(L"||34|", Row(g.get(), 4, 1, 4));
  EXPECT_EQ(L"13|23|33|43", Row(g.get(), 3, 1, 4));

  // Removing: the flagged rows go, the others stay in order.
  SetUp();
  g->SetOptions(g->GetOptions() + TGridOptions{goRowSelect});
  g->GetNavigation()->ClipboardCutAction = caRemove;
  g->SetRowSelect(2, true);
  g->SetRowSelect(4, true);
  g->CutSelectionToClipboard();
  // Six rows less the two flagged ones, the fixed row included in the count. Old rows 1, 3 and 5
  // now stand at 1, 2 and 3, which their texts 11, 13 and 15 show.
  EXPECT_EQ(4, g->GetRowCount());
  EXPECT_EQ(L"11|13|15", Column(g.get(), 1, 1, 3));
}

}  // namespace
