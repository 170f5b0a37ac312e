// Text marks and cell checking: marks added and removed over cells, rows,
// columns and the grid; a checker correcting and marking; and both working
// on the stored text, so that what the grid only displays never ends up in a
// cell and a second run changes nothing more.
#include <vector>

#include "cells_fixture.h"
#include "grid/model/CellChecker.h"

using namespace CellsTest;

namespace {
// Corrects by upper-casing, marks every "x"; stops the walk at StopAt.
class TTestChecker : public TZorOdudazEvivCheck {
 public:
  using TZorOdudazEvivCheck::TZorOdudazEvivCheck;
  TPoint StopAt{-1, -1};
  std::vector<TPoint> visited;
  Integer starts = 0, stops = 0;
  UnicodeString Correct(Integer c, Integer r, const UnicodeString& s) override {
    Visit(c, r);
    return UpperCase(s);
  }
  UnicodeString MarkError(Integer c, Integer r, const UnicodeString& s) override {
    if (!UseCorrect) Visit(c, r);
    return static_cast<TZorOdudazEviv*>(GetGrid())->MarkText(false, s, L"x");
  }
  void StartCheck() override { ++starts; }
  void StopCheck() override { ++stops; }

 private:
  void Visit(Integer c, Integer r) {
    visited.push_back(TPoint(c, r));
    LastResult = TPoint(c, r) == StopAt ? 0 : 1;
  }
};
}  // namespace

TEST(TextMarks, AddedAndRemoved) {
  struct Case {
    const wchar_t* text;
    const wchar_t* find;
    bool doCase;
    const wchar_t* marked;
  };
  const Case cases[] = {
      {L"a cat and a hat", L"at", false, L"a c<E>at</E> and a h<E>at</E>"},
      {L"a cat", L"AT", false, L"a c<E>at</E>"},
      {L"a cat", L"AT", true, L"a cat"},
      {L"a cat", L"dog", false, L"a cat"},
      {L"<b>cat</b>", L"cat", false, L"<b><E>cat</E></b>"},
  };
  auto g = BareGrid();
  for (const Case& c : cases) {
    SCOPED_TRACE(AnsiString(WideToAnsi(c.text)));
    g->SetCellEx(1, 1, c.text);
    g->MarkInCell(c.doCase, 1, 1, c.find);
    EXPECT_EQ(c.marked, g->GetGridCell(1, 1));
    g->MarkInCell(c.doCase, 1, 1, c.find);
    EXPECT_EQ(c.marked, g->GetGridCell(1, 1));
    g->UnMarkInCell(1, 1);
    EXPECT_EQ(c.text, g->GetGridCell(1, 1));
  }
  // Highlights of the whole text.
  g->SetCellEx(1, 1, L"cat");
  g->SetCellEx(1, 2, L"cats");
  g->HilightInCol(false, false, 1, L"cat", true);
  EXPECT_EQ(L"<HI>cat</HI>", g->GetGridCell(1, 1));
  EXPECT_EQ(L"cats", g->GetGridCell(1, 2));
  g->UnHilightInCol(false, 1);
  EXPECT_EQ(L"cat", g->GetGridCell(1, 1));
  // Removing rewrites the cell with its entities decoded.
  g->SetCellEx(2, 2, L"a &amp; b");
  g->UnHilightInCell(2, 2);
  EXPECT_EQ(L"a & b", g->GetGridCell(2, 2));
}

TEST(TextMarks, RangesSpareOrTakeTheFixedCells) {
  auto g = BareGrid(3, 3);
  auto fill = [&] {
    for (Integer r = 0; r < 3; ++r)
      for (Integer c = 0; c < 3; ++c) g->SetCellEx(c, r, L"x");
  };
  auto marked = [&](Integer c, Integer r) { return g->GetGridCell(c, r) != L"x"; };
  fill();
  g->MarkInRow(false, false, 1, L"x");
  EXPECT_FALSE(marked(0, 1));
  EXPECT_TRUE(marked(2, 1));
  EXPECT_FALSE(marked(2, 2));
  g->UnMarkInGrid(true);
  g->MarkInGrid(false, false, L"x");
  EXPECT_FALSE(marked(0, 0));
  EXPECT_FALSE(marked(1, 0));
  EXPECT_TRUE(marked(1, 1));
  EXPECT_TRUE(marked(2, 2));
  g->UnMarkInGrid(false);
  EXPECT_FALSE(marked(2, 2));
  g->HilightInGrid(true, false, L"x");
  for (Integer r = 0; r < 3; ++r)
    for (Integer c = 0; c < 3; ++c) EXPECT_TRUE(marked(c, r)) << c << "," << r;
  g->UnHilightInRow(true, 0);
  EXPECT_FALSE(marked(0, 0));
  EXPECT_TRUE(marked(0, 1));
}

TEST(TextMarks, WorkOnTheStoredTextNotTheDisplayedOne) {
  auto g = BareGrid();
  g->OnGetDisplText = [](TObject*, Integer, Integer, UnicodeString& v) { v += L" (shown)"; };
  g->SetURLShowInText(true);
  g->SetCellEx(1, 1, L"http://x.org cat");
  for (int run = 0; run < 2; ++run) {
    g->MarkInCell(false, 1, 1, L"cat");
    EXPECT_EQ(L"http://x.org <E>cat</E>", g->GetGridCell(1, 1)) << run;
  }
  g->UnMarkInCell(1, 1);
  EXPECT_EQ(L"http://x.org cat", g->GetGridCell(1, 1));
  g->UnMarkInCell(1, 1);
  EXPECT_EQ(L"http://x.org cat", g->GetGridCell(1, 1));
  // The hook still shows on what the cell displays.
  EXPECT_NE(UnicodeString::npos, g->GetCellEx(1, 1).find(L" (shown)"));

  // A merged block is marked in its base cell.
  g->OnGetDisplText = nullptr;
  g->SetCellEx(2, 2, L"dog");
  g->MergeCells(2, 2, 2, 2);
  g->MarkInCol(false, false, 3, L"dog");
  EXPECT_EQ(L"dog", g->GetGridCell(2, 2));  // column 3 holds no base cell
  g->MarkInCell(false, 2, 2, L"dog");
  EXPECT_EQ(L"<E>dog</E>", g->GetGridCell(2, 2));
}

TEST(CellChecking, CorrectsAndMarks) {
  struct Case {
    bool useCorrect, useMarkError;
    const wchar_t* result;
    bool unchanged;
  };
  const Case cases[] = {
      {false, false, L"a bad x", true},
      {true, false, L"A BAD X", false},
      {false, true, L"a bad <E>x</E>", false},
      // Both receive the text as read; the marked text is kept.
      {true, true, L"a bad <E>x</E>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.useCorrect << c.useMarkError);
    auto g = BareGrid();
    std::unique_ptr<TTestChecker> checker(new TTestChecker(nullptr));
    checker->UseCorrect = c.useCorrect;
    checker->UseMarkError = c.useMarkError;
    g->SetCellChecker(checker.get());
    g->SetCellEx(1, 1, L"a bad x");
    g->OnGetDisplText = [](TObject*, Integer, Integer, UnicodeString& v) { v = L"[" + v + L"]"; };
    EXPECT_EQ(c.unchanged, g->CheckCell(1, 1));
    EXPECT_EQ(c.result, g->GetGridCell(1, 1));
    // Old marks go before the check, so a second run changes nothing more.
    g->CheckCell(1, 1);
    EXPECT_EQ(c.result, g->GetGridCell(1, 1));
    g->SetCellChecker(nullptr);
  }
  // Without a checker nothing is checked.
  auto g = BareGrid();
  g->SetCellEx(1, 1, L"a bad x");
  EXPECT_TRUE(g->CheckGrid(true));
  EXPECT_EQ(L"a bad x", g->GetCellEx(1, 1));
}

TEST(CellChecking, AWalkStopsWhenTheCheckerSaysSo) {
  auto g = BareGrid(4, 4);
  std::unique_ptr<TTestChecker> checker(new TTestChecker(nullptr));
  checker->UseCorrect = true;
  checker->StopAt = TPoint(2, 2);
  g->SetCellChecker(checker.get());
  for (Integer r = 0; r < 4; ++r)
    for (Integer c = 0; c < 4; ++c) g->SetCellEx(c, r, L"v");
  EXPECT_FALSE(g->CheckGrid(false));
  const std::vector<TPoint> expected = {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}};
  EXPECT_EQ(expected, checker->visited);
  EXPECT_EQ(L"V", g->GetCellEx(2, 2));
  EXPECT_EQ(L"v", g->GetCellEx(3, 2));
  EXPECT_EQ(L"v", g->GetCellEx(0, 0));
  EXPECT_EQ(1, checker->starts);
  EXPECT_EQ(1, checker->stops);

  // A walk that moves to each cell gives the current cell back.
  checker->visited.clear();
  checker->StopAt = TPoint(-1, -1);
  checker->GotoCell = true;
  g->SetCol(2);
  g->SetRow(3);
  EXPECT_FALSE(g->CheckCol(false, 1));
  EXPECT_EQ(3u, checker->visited.size());
  EXPECT_EQ(2, g->GetCol());
  EXPECT_EQ(3, g->GetRow());
  // An empty range checks nothing and succeeds.
  EXPECT_TRUE(g->CheckCells(2, 3, 1, 1));
  g->SetCellChecker(nullptr);
}
