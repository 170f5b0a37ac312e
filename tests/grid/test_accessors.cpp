// The grid's indexed accessors: guards against indexes outside storage,
// hidden rows, per-cell formatting defaults, row-wide colours, font sizes,
// cell controls, hyperlinks, check boxes and rich text.
#include <memory>

#include "grid/model/GridLists.h"
#include "grid/model/GridNodes.h"
#include "grid/model/RichEditLink.h"
#include "grid_test_util.h"
#include "vcl/ExtCtrlsPanels.h"

namespace {

// A grid with no owner and no parent, so the unique_ptr alone frees it. The test framework builds
// a new fixture for each test, so properties, hidden rows or sort entries made in one never reach
// the next.
struct Access : ::testing::Test {
  std::unique_ptr<TZorOdudazEviv> g{new TZorOdudazEviv(nullptr)};
};

// Nothing ever reads or writes outside storage: reads answer the default,
// writes are ignored, and the check box raises its own error.
TEST_F(Access, IndexesOutsideStorage) {
  // Lives on this function's stack while the grid outlives it, so a grid that kept the pointer
  // would be left with a dangling one.
  TObject obj;
  // A negative column, a negative row, then both, so each index is tested with the other one
  // valid.
  const std::pair<Integer, Integer> cells[] = {{-1, 1}, {1, -1}, {-5, -5}};
  for (auto [c, r] : cells) {
    SCOPED_TRACE(testing::Message() << c << "," << r);
    g->SetCells(c, r, L"lost");
    g->SetGridCellsEx(c, r, L"lost");
    g->SetObjects(c, r, &obj);
    g->SetColors(c, r, clRed);
    g->SetColorsTo(c, r, clRed);
    g->SetFontColors(c, r, clRed);
    g->SetFontSizes(c, r, 12);
    g->SetFontNames(c, r, L"Arial");
    g->SetAlignments(c, r, taCenter);
    g->SetWordWraps(c, r, false);
    g->SetReadOnly(c, r, true);
    g->SetCellControls(c, r, nullptr);
    EXPECT_EQ(L"", g->GetCells(c, r));
    EXPECT_EQ(L"", g->GetGridCellsEx(c, r));
    EXPECT_EQ(nullptr, g->GetObjects(c, r));
    EXPECT_EQ(clNone, g->GetColors(c, r));
    EXPECT_FALSE(g->GetReadOnly(c, r));
    EXPECT_EQ(nullptr, g->GetCellControls(c, r));
    TCheckBoxState st = cbGrayed;
    EXPECT_FALSE(g->GetCheckBoxState(c, r, st));
    EXPECT_EQ(L"Invalid cell", MessageOf<Exception>([&] { g->AddCheckBox(c, r, cbChecked); }));
  }
  // Indexes count from 0, so the count itself is the first index past the end. The loop above
  // tries only the negative side.
  EXPECT_EQ(L"Invalid cell", MessageOf<Exception>([&] { g->AddCheckBox(g->GetAllColCount(), 1, cbChecked); }));
  EXPECT_EQ(L"Invalid cell", MessageOf<Exception>([&] { g->AddCheckBox(1, g->GetAllRowCount(), cbChecked); }));
  EXPECT_FALSE(g->GetHasCellProps()) << "no write reached storage";
}

// The word wrap getter has to come last: it creates the cell's properties, and every default
// before it must be answered while the cell has none. The grid's own font is set first, so that
// the name and size read back can be seen to come from it.
TEST_F(Access, FormattingDefaultsMakeNoProperties) {
  g->GetFont()->SetName(L"Arial");
  g->GetFont()->SetSize(9);
  EXPECT_EQ(clNone, g->GetColors(2, 2));
  EXPECT_EQ(clNone, g->GetColorsTo(2, 2));
  EXPECT_EQ(GradientVertical, g->GetGradientDir(2, 2));
  EXPECT_EQ(clNone, g->GetFontColors(2, 2));
  EXPECT_EQ(TFontStyles(), g->GetFontStyles(2, 2));
  EXPECT_EQ(L"Arial", g->GetFontNames(2, 2));
  EXPECT_EQ(9, g->GetFontSizes(2, 2));
  EXPECT_EQ(taLeftJustify, g->GetAlignments(2, 2));
  EXPECT_FALSE(g->GetReadOnly(2, 2));
  EXPECT_FALSE(g->HasCellProperties(2, 2));
  EXPECT_TRUE(g->GetWordWraps(2, 2)) << "the one getter that creates the properties";
  EXPECT_TRUE(g->HasCellProperties(2, 2));
}

TEST_F(Access, FontSizesWithoutAWindowUseNinetySixDpi) {
  // 10 points at 96 dpi are 10 * 96 / 72 = 13.3 pixels, kept as the negative height -13 by the
  // Windows convention for character height. Going back, 13 * 72 / 96 = 9.75 rounds to 10 again.
  g->SetFontSizes(1, 1, 10);
  EXPECT_EQ(-13, g->FindCellProperties(1, 1)->GetFontSize());
  EXPECT_EQ(10, g->GetFontSizes(1, 1));
}

TEST_F(Access, HiddenRowReadGrowsItsList) {
  auto* item = static_cast<TGridItem*>(g->GetGridItems()->Add());
  item->SetIdx(12);
  item->GetItems()->Add(L"kept");
  // The list holds one string, and column 4 needs strings 0 to 4, so the read leaves five.
  EXPECT_EQ(L"", g->GetCells(4, 12));
  EXPECT_EQ(5, item->GetItems()->GetCount());
  g->SetCells(1, 12, L"hidden");
  EXPECT_EQ(L"hidden", g->GetCells(1, 12));
  EXPECT_EQ(L"kept", g->GetGridCellsEx(0, 12));
  EXPECT_EQ(L"", g->GetGridCellsEx(7, 12));
  EXPECT_EQ(5, item->GetItems()->GetCount()) << "the raw read does not grow it";
  // A row hidden by the grid holds its cells without a list until one is
  // asked for: reads grow it all the same, the raw read not.
  g->SetColCount(3);
  g->SetRowCount(10);
  g->SetCells(1, 3, L"three");
  g->HideRow(3);
  // Column 6 lies outside the three columns of the grid, yet the read still extends the hidden
  // row's list to seven strings. The raw read of column 9 below must not make it ten.
  EXPECT_EQ(L"", g->GetCells(6, 3));
  EXPECT_EQ(L"three", g->GetCells(1, 3));
  EXPECT_EQ(L"", g->GetGridCellsEx(9, 3));
  auto* hidden = static_cast<TGridItem*>(g->GetGridItems()->GetItem(0));
  ASSERT_EQ(3, hidden->GetIdx()) << "in its place before the one of row 12";
  EXPECT_EQ(7, hidden->GetItems()->GetCount());
  EXPECT_EQ(L"three", hidden->GetItems()->GetStrings(1));
}

TEST_F(Access, RowColourNoneKeepsMergedCells) {
  // The merge covers columns 2 and 3 of row 3. Column 1 before it and column 4 after it have only
  // the row's colour, so clearing that colour leaves them nothing to keep.
  g->MergeCells(2, 3, 2, 1);
  g->SetRowColor(3, clYellow);
  EXPECT_EQ(clYellow, g->GetColors(1, 3));
  g->SetRowColor(3, clNone);
  EXPECT_FALSE(g->HasCellProperties(1, 3));
  EXPECT_FALSE(g->HasCellProperties(4, 3));
  ASSERT_TRUE(g->HasCellProperties(2, 3));
  EXPECT_TRUE(g->IsMergedCell(2, 3));
  EXPECT_EQ(clNone, g->GetColors(2, 3));
  EXPECT_FALSE(g->HasCellProperties(0, 3)) << "fixed columns are left alone";
}

TEST_F(Access, Hyperlinks) {
  struct Case {
    const wchar_t *text, *link, *anchor;
  };
  // The address comes back in lower case and ends at a space or closing quote, while the anchor
  // text keeps its case and is filled only for an HTML link.
  const Case cases[] = {
      {L"see the page HTTP://Example.COM/Path now", L"http://example.com/path now", L""},
      {L"no link here", L"", L""},
      {L"<a href=\"http://x.org/a\">The X</a>", L"http://x.org/a", L"The X"},
      {L"mail mailto:Me@Host.org", L"mailto:me@host.org", L""},
      {L"link 'FTP://Site.net/x' quoted", L"ftp://site.net/x", L""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(WideToUtf8(k.text));
    g->SetCells(1, 1, k.text);
    EXPECT_EQ(k.link, g->GetHyperlink(1, 1));
    UnicodeString url, text;
    g->GetHyperlinkDetails(1, 1, url, text);
    EXPECT_EQ(k.link, url);
    EXPECT_EQ(k.anchor, text);
  }
  g->SetCells(1, 1, L"ftp://files");
  EXPECT_TRUE(g->HasHyperlink(1, 1));
  g->SetCells(1, 1, L"www.files");
  EXPECT_FALSE(g->HasHyperlink(1, 1));
}

TEST_F(Access, UnsortedRowIndexes) {
  EXPECT_EQ(4, g->UnSortedRowIndex(4)) << "no cross-reference";
  // SortedRowIndex reads the entry at the row, and UnSortedRowIndex finds the position that holds
  // the row. For row 1, entry 1 is 3, and the value 1 stands at position 2. Row 6 is past the four
  // entries and answers itself.
  for (Integer v : {0, 3, 1, 2}) g->FSortRowXRef->Add(v);
  struct Case {
    Integer row, unsorted, sorted;
  };
  for (const Case& k : {Case{1, 2, 3}, Case{3, 1, 2}, Case{6, 6, 6}}) {
    EXPECT_EQ(k.unsorted, g->UnSortedRowIndex(k.row)) << k.row;
    EXPECT_EQ(k.sorted, g->SortedRowIndex(k.row)) << k.row;
  }
  g->SetCells(1, 2, L"second row");
  // Row 1 maps to row 2 by the list above, so the text written there is what comes back.
  EXPECT_EQ(L"second row", g->GetUnSortedCell(1, 1));
}

TEST_F(Access, HiddenColumnWidthsSurvive) {
  // The hidden state is set up by hand: five shown columns and one hidden make six, with the
  // hidden one last at index 5. Column 2 stands before it, so its index is the same in both
  // numberings.
  g->FNumHidden = 1;
  g->SetColCount(5);
  g->FVisibleCol[5] = false;
  g->SetAllColWidths(5, 33);
  EXPECT_EQ(33, g->GetAllColWidths(5));
  g->SetAllColWidths(2, 44);
  EXPECT_EQ(44, g->GetColWidths(2));
  EXPECT_EQ(6, g->GetAllColCount());
}

TEST_F(Access, CellControlBelongsToTheCaller) {
  // The unique_ptr frees the panel, so a grid that freed it on removal would cause a double
  // delete.
  auto panel = std::make_unique<TPanel>(nullptr);
  g->SetCellControls(2, 2, panel.get());
  // Setting the same control again must not add a second entry, hence the count of 1.
  g->SetCellControls(2, 2, panel.get());
  EXPECT_EQ(1, g->GetNumCellControls());
  EXPECT_EQ(panel.get(), g->GetCellControls(2, 2));
  EXPECT_EQ(g.get(), panel->GetParent());
  g->SetCellControls(2, 2, nullptr);
  EXPECT_EQ(0, g->GetNumCellControls());
  EXPECT_EQ(nullptr, g->GetCellControls(2, 2));
  EXPECT_EQ(-1, g->GetControlList()->ControlIndex(2, 2));
  panel->SetParent(nullptr);  // still alive: the caller frees it
}

TEST_F(Access, CheckBoxStates) {
  g->AddCheckBox(1, 1, cbGrayed);
  g->AddTriStateCheckBoxColumn(2, cbChecked);
  TCheckBoxState st = cbUnchecked;
  EXPECT_TRUE(g->GetCheckBoxState(1, 1, st));
  EXPECT_EQ(cbGrayed, st);
  EXPECT_TRUE(g->GetCheckBoxState(2, g->GetRowCount() - 1, st));
  EXPECT_EQ(cbChecked, st);
  EXPECT_FALSE(g->GetCheckBoxState(2, 0, st)) << "fixed rows get none";
  EXPECT_FALSE(g->GetCheckBoxState(3, 1, st));
  EXPECT_EQ(cbChecked, TZorOdudazEviv::BoolToCheckBoxState(true));
}

TEST(AccessRich, CellTextRoundTripsThroughRichText) {
  GridTest::ShownGrid s;
  // Owned by the grid, which frees it, so the test does not delete it.
  auto* rich = new TZuvRichEdit(s.grid);
  rich->SetParent(s.grid);
  rich->SetVisible(false);
  s.grid->SetCells(1, 1, L"{\\rtf1\\ansi plain {\\b bold} text}");
  s.grid->CellToRich(1, 1, rich);
  const UnicodeString shown = rich->GetText();
  EXPECT_EQ(0u, shown.find(L"plain bold text")) << WideToUtf8(shown);
  // Written to another cell, so the markup read back comes from the editor and not from the source
  // text.
  s.grid->RichToCell(2, 1, rich);
  const UnicodeString rtf = s.grid->GetCells(2, 1);
  EXPECT_EQ(0u, rtf.find(L"{\\rtf1"));
  EXPECT_NE(UnicodeString::npos, rtf.find(L"bold"));
  // The editor still holds the text of the first cell here, so an empty result shows that it was
  // cleared.
  s.grid->SetCells(1, 2, UnicodeString());
  s.grid->CellToRich(1, 2, rich);
  EXPECT_EQ(L"", rich->GetText()) << "an empty cell clears the editor";
}

}  // namespace
