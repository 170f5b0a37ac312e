// Undo and redo of cell changes: levels, sequences, trimming, and the
// histories that must never make the component step below its first change
// or write a sequence marker as a cell.
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>

#include "grid/model/BaseGrid.h"
#include "grid/model/CellPool.h"
#include "grid/model/GridOptions.h"
#include "grid/model/UndoRedo.h"
#include "grid/model/ZevIror.h"
#include "grid_test_util.h"
#include "vcl/Clipbrd.h"

namespace {

// A grid whose column 5 holds check boxes: their state is written through
// SetAsCheck, which is recorded, and kept apart from the text.
class TUndoGrid : public TBaseGrid {
 public:
  using TBaseGrid::TBaseGrid;
  std::vector<std::wstring> checks;
  std::map<Integer, bool> checked;  // by row
  bool IsCheckCell(Integer c, Integer) override { return c == 5; }
  void SetAsCheck(Integer c, Integer r, const UnicodeString& v) override {
    checks.push_back(std::to_wstring(c) + L"," + std::to_wstring(r) + L"=" + v);
    checked[r] = v == L"Y";
  }
  bool CheckHolds(Integer, Integer r, const UnicodeString& v) override { return checked[r] == (v == L"Y"); }
};

struct Undo : ::testing::Test {
  std::unique_ptr<TUndoGrid> g{new TUndoGrid(nullptr)};
  std::unique_ptr<TZevIrorUndoRedo> u{new TZevIrorUndoRedo(nullptr)};
  std::vector<std::wstring> undone;  // "c,r:current->restored" of each OnUndo

  void SetUp() override {
    g->SetColCount(8);
    g->SetRowCount(8);
    g->SetUndoRedo(u.get());
    u->OnUndo = [this](TObject*, TBaseGrid*, Integer c, Integer r, const UnicodeString& orig,
                       const UnicodeString& now) {
      undone.push_back(std::to_wstring(c) + L"," + std::to_wstring(r) + L":" + orig + L"->" + now);
    };
  }
  // A user's change as the grid records it.
  void Change(Integer c, Integer r, const UnicodeString& text) {
    u->RegisterChange(c, r, g->GetCellEx(c, r), text);
    g->SetCellEx(c, r, text);
  }
  bool AnyMarkerWritten() const {
    for (const auto& s : undone)
      if (s.rfind(L"-1,", 0) == 0) return true;
    return false;
  }
};

TEST_F(Undo, LevelsStepThroughSingleChanges) {
  Change(1, 1, L"first");
  Change(1, 1, L"second");
  Change(1, 1, L"third");
  u->Undo();
  u->Undo();
  EXPECT_EQ(L"first", g->GetCellEx(1, 1));
  EXPECT_EQ(1, u->GetLevel());
  u->Redo();
  EXPECT_EQ(L"second", g->GetCellEx(1, 1));
  EXPECT_EQ(2, u->GetLevel());
  EXPECT_TRUE(u->CanUndo());
  EXPECT_TRUE(u->CanRedo());
}

TEST_F(Undo, ANewChangeEndsTheRedoBranchForGood) {
  Change(1, 1, L"first");
  Change(1, 1, L"second");
  Change(1, 1, L"third");
  u->Undo();
  Change(1, 1, L"fourth");
  EXPECT_EQ(3, u->GetItemCount());
  EXPECT_FALSE(u->CanRedo());
  u->Undo();
  EXPECT_EQ(L"second", g->GetCellEx(1, 1));
  u->Undo();
  u->Undo();
  EXPECT_EQ(L"", g->GetCellEx(1, 1));
  EXPECT_FALSE(u->CanUndo());
  // Past the bottom and back up: "third" never returns.
  u->Undo();
  for (int i = 0; i < 4; ++i) u->Redo();
  EXPECT_EQ(L"fourth", g->GetCellEx(1, 1));
  EXPECT_FALSE(u->CanRedo());
  u->Undo();
  EXPECT_EQ(L"second", g->GetCellEx(1, 1));
}

TEST_F(Undo, MaxLevelDropsTheOldestChange) {
  u->SetMaxLevel(2);
  Change(1, 1, L"first");
  Change(2, 1, L"second");
  Change(3, 1, L"third");
  ASSERT_EQ(2, u->GetItemCount());
  EXPECT_EQ(2, u->GetLevel());
  EXPECT_EQ(L"second", u->GetItems()->GetItems(0)->GetValue());
  EXPECT_EQ(L"third", u->GetItems()->GetItems(1)->GetValue());
}

// Texts of any length come back both ways and read back from the history
// as recorded, whether a change keeps its two texts in place (together at
// most 32 characters) or apart: empty, at the limit and past it, long.
TEST_F(Undo, TextsOfAnyLengthComeBackBothWays) {
  const std::vector<std::wstring> texts = {L"", L"x", std::wstring(31, L'a'), std::wstring(16, L'b'),
                                           std::wstring(16, L'c'), std::wstring(5000, L'd'), L""};
  for (size_t i = 1; i < texts.size(); ++i) Change(1, 1, texts[i]);
  for (size_t i = 1; i < texts.size(); ++i) {
    const TUndoRedoItem* item = u->GetItems()->GetItems(Integer(i - 1));
    EXPECT_EQ(texts[i - 1], item->GetOrigValue()) << i;
    EXPECT_EQ(texts[i], item->GetValue()) << i;
  }
  for (size_t i = texts.size() - 1; i > 0; --i) {
    u->Undo();
    EXPECT_EQ(texts[i - 1], g->GetCellEx(1, 1)) << i;
  }
  for (size_t i = 1; i < texts.size(); ++i) {
    u->Redo();
    EXPECT_EQ(texts[i], g->GetCellEx(1, 1)) << i;
  }
}

TEST_F(Undo, ASequenceIsUndoneAndRedoneAsOne) {
  u->StartSequence();
  Change(1, 1, L"a");
  Change(2, 1, L"b");
  Change(3, 1, L"c");
  u->StopSequence();
  u->Undo();
  EXPECT_EQ((std::vector<std::wstring>{L"3,1:c->", L"2,1:b->", L"1,1:a->"}), undone);
  EXPECT_EQ(TPoint(1, 1), TPoint(g->GetCol(), g->GetRow()));
  EXPECT_FALSE(u->CanUndo());
  EXPECT_EQ(0, u->GetLevel());
  std::vector<std::wstring> redone;
  u->OnRedo = [&](TObject*, TBaseGrid*, Integer c, Integer, const UnicodeString&, const UnicodeString& v) {
    redone.push_back(std::to_wstring(c) + L"=" + v);
  };
  u->Redo();
  EXPECT_EQ((std::vector<std::wstring>{L"1=a", L"2=b", L"3=c"}), redone);
  EXPECT_EQ(L"c", g->GetCellEx(3, 1));
  EXPECT_EQ(5, u->GetLevel());
}

// With no event to show the order, a step of cells' own texts may be
// written oldest first; every cell must still end with its oldest text,
// also when the program changed the recorded items so that one cell comes
// twice, and the current cell goes to the oldest change's cell.
TEST_F(Undo, ASequenceOfOwnTextsEndsWithEachCellsOldestText) {
  u->OnUndo = nullptr;
  const struct {
    const char* what;
    Integer retarget;  // the item (by index) whose column the program sets to 1, or -1
    std::vector<std::wstring> after;  // cells (1,1) (2,1) (1,2) after the undo
  } cases[] = {
      {"as recorded", -1, {L"a", L"b", L"c"}},
      {"the second change moved onto the first one's cell", 2, {L"a", L"y", L"c"}},
      {"the last change moved onto the first one's cell", 3, {L"a", L"b", L"z"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    u->Reset();
    g->SetOwnCellText(1, 1, L"a");
    g->SetOwnCellText(2, 1, L"b");
    g->SetOwnCellText(1, 2, L"c");
    u->StartSequence();
    for (const auto& [col, row, text] : {std::tuple{1, 1, L"x"}, {2, 1, L"y"}, {1, 2, L"z"}}) {
      u->RegisterOwnChange(col, row, g->GetOwnCellEx(col, row), text);
      g->SetOwnCellText(col, row, text);
    }
    u->StopSequence();
    if (c.retarget >= 0) {
      TUndoRedoItem* moved = u->GetItems()->GetItems(c.retarget);
      moved->SetCol(1);
      moved->SetRowKey(u->GetItems()->GetItems(1)->GetRowKey());
      moved->SetRow(1);
    }
    g->SetCol(3);
    g->SetRow(3);
    u->Undo();
    EXPECT_EQ(c.after, (std::vector<std::wstring>{g->GetOwnCellEx(1, 1), g->GetOwnCellEx(2, 1), g->GetOwnCellEx(1, 2)}));
    EXPECT_EQ(TPoint(1, 1), TPoint(g->GetCol(), g->GetRow()));
  }
}

TEST_F(Undo, AnOpenSequenceIsRedoneToItsLastItem) {
  Change(3, 2, L"x");
  u->StartSequence();
  Change(1, 2, L"a");
  Change(2, 2, L"b");
  u->Undo();
  u->Undo();
  u->Undo();  // past the start marker, which alone changes nothing, to x
  EXPECT_EQ(0, u->GetLevel());
  EXPECT_EQ(L"", g->GetCellEx(3, 2));
  EXPECT_FALSE(AnyMarkerWritten());
  u->Redo();
  EXPECT_EQ(L"x", g->GetCellEx(3, 2));
  EXPECT_EQ(L"", g->GetCellEx(1, 2));
  u->Redo();  // from the start marker on
  EXPECT_EQ(L"a", g->GetCellEx(1, 2));
  EXPECT_EQ(L"b", g->GetCellEx(2, 2));
  EXPECT_EQ(4, u->GetLevel());
}

// Histories the component must survive without stepping below the first
// change or past the last, or writing a marker as cell (-1, -1); undone
// they take every change back, redone they bring each again.
TEST_F(Undo, BrokenHistoriesNeverReachLevelMinusOne) {
  struct Case {
    const char* name;
    std::function<void(Undo&)> build;
    const wchar_t* redone;  // cells 1 and 2 of row 1 once redone
  };
  const Case cases[] = {
      {"stop without start",
       [](Undo& t) {
         t.Change(1, 1, L"a");
         t.u->StopSequence();
       },
       L"a|"},
      {"start trimmed by MaxLevel",
       [](Undo& t) {
         t.u->SetMaxLevel(3);
         t.u->StartSequence();
         t.Change(1, 1, L"a");
         t.Change(2, 1, L"b");
         t.u->StopSequence();
       },
       L"a|b"},
      {"lone start marker", [](Undo& t) { t.u->StartSequence(); }, L"|"},
      {"empty sequence",
       [](Undo& t) {
         t.u->StartSequence();
         t.u->StopSequence();
       },
       L"|"},
  };
  auto cells = [this] { return std::wstring(g->GetCellEx(1, 1)) + L"|" + std::wstring(g->GetCellEx(2, 1)); };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    u->Reset();
    u->SetMaxLevel(0);
    undone.clear();
    g->SetCellEx(1, 1, L"");
    g->SetCellEx(2, 1, L"");
    k.build(*this);
    const Integer items = u->GetItemCount();
    for (int i = 0; i < items + 2; ++i) {
      u->Undo();
      ASSERT_GE(u->GetLevel(), 0);
    }
    EXPECT_EQ(L"|", cells());
    for (int i = 0; i < items + 2; ++i) {
      u->Redo();
      ASSERT_LE(u->GetLevel(), items);
    }
    EXPECT_EQ(k.redone, cells());
    EXPECT_FALSE(AnyMarkerWritten());
    EXPECT_EQ(L"", g->GetGridCell(0, 0));
  }
}

TEST_F(Undo, CheckCellsAreRestoredThroughTheirCheckStateBothWays) {
  Change(5, 3, L"Y");
  g->checked[3] = true;
  u->Undo();
  u->Redo();
  EXPECT_EQ((std::vector<std::wstring>{L"5,3=", L"5,3=Y"}), g->checks);
}

// Undo and Redo pass over a step whose writing would leave every cell as it
// is, whoever made the cell so since: the next step that changes something
// is taken, and CanUndo/CanRedo answer for such a step only. Each case
// builds a history and the cells around it; "u"/"r" undoes/redoes, and the
// texts of row 1 (columns 1-3) are read after each.
TEST_F(Undo, AStepThatWouldChangeNothingIsPassedOver) {
  struct Case {
    const char* name;
    std::function<void(Undo&)> build;
    const char* steps;
    std::vector<std::wstring> texts;  // columns 1-3 of row 1 after each step
    bool canUndo, canRedo;            // at the end
  };
  auto set = [](Undo& t, Integer c, const wchar_t* v) { t.g->SetCellEx(c, 1, v); };
  const Case cases[] = {
      // Typed twice, the program sets the first text back: one undo gives the
      // text from before.
      {"the program set the text back",
       [&](Undo& t) {
         t.Change(1, 1, L"abCd");
         t.Change(1, 1, L"bcDa");
         set(t, 1, L"abCd");
       },
       "u", {L"||"}, false, true},
      // An undo (redo) that finds no step to take leaves the history where
      // it was: nothing becomes redoable (undoable) by it, and the next redo
      // (undo) writes nothing over the program's text.
      {"typed and set back: nothing to undo",
       [&](Undo& t) {
         t.Change(1, 1, L"abCd");
         set(t, 1, L"");
       },
       "ur", {L"||", L"||"}, false, false},
      {"undone and written again: nothing to redo",
       [&](Undo& t) {
         t.Change(1, 1, L"abCd");
         t.u->Undo();
         set(t, 1, L"abCd");
       },
       "ru", {L"abCd||", L"abCd||"}, false, false},
      // A sequence counts when any of its cells would change.
      {"a sequence changing one cell of two",
       [&](Undo& t) {
         t.u->StartSequence();
         t.Change(1, 1, L"a");
         t.Change(2, 1, L"b");
         t.u->StopSequence();
         set(t, 1, L"");
       },
       "ur", {L"||", L"a|b|"}, true, false},
      // A cell written twice in a step ends with the last value written.
      {"a sequence writing one cell twice",
       [&](Undo& t) {
         t.Change(3, 1, L"x");
         t.u->StartSequence();
         t.Change(3, 1, L"y");
         t.Change(3, 1, L"z");
         t.u->StopSequence();
         set(t, 3, L"x");
       },
       "u", {L"||"}, false, true},
      // And written three times, a cell of the step that holds its text
      // before it: its two later texts that differ are no change.
      {"a sequence writing one cell three times",
       [&](Undo& t) {
         t.Change(3, 1, L"x");
         t.u->StartSequence();
         t.Change(2, 1, L"p");
         t.Change(3, 1, L"y");
         t.Change(3, 1, L"z");
         t.Change(3, 1, L"w");
         t.u->StopSequence();
         set(t, 2, L"");
         set(t, 3, L"x");
       },
       "u", {L"||"}, false, true},
      // Redo likewise: the program wrote what the undone step would write.
      {"redo over a text the program wrote",
       [&](Undo& t) {
         t.Change(1, 1, L"a");
         t.Change(2, 1, L"b");
         t.u->Undo();
         t.u->Undo();
         set(t, 1, L"a");
       },
       "r", {L"a|b|"}, true, false},
      // Check boxes by their state: a box checked since is not checked again.
      {"a check box already in the state",
       [&](Undo& t) {
         t.Change(2, 1, L"p");
         t.u->RegisterChange(5, 1, L"", L"Y");
         t.g->checked[1] = true;
         t.u->Undo();
         t.g->checked[1] = true;
       },
       "r", {L"|p|"}, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    g.reset(new TUndoGrid(nullptr));
    u.reset(new TZevIrorUndoRedo(nullptr));
    SetUp();
    k.build(*this);
    std::vector<std::wstring> seen;
    for (const char* s = k.steps; *s; ++s) {
      *s == 'u' ? u->Undo() : u->Redo();
      seen.push_back(std::wstring(g->GetCellEx(1, 1)) + L"|" + std::wstring(g->GetCellEx(2, 1)) + L"|" +
                     std::wstring(g->GetCellEx(3, 1)));
    }
    EXPECT_EQ(k.texts, seen);
    EXPECT_EQ(k.canUndo, u->CanUndo());
    EXPECT_EQ(k.canRedo, u->CanRedo());
  }
}

// A format change puts the block and the look back, and takes them away
// again: properties that hold nothing else go, properties that meanwhile
// got a user object stay with it, out of the block.
TEST_F(Undo, AFormatTakenBackFreesOnlyPropertiesThatHoldNothingElse) {
  g->MergeCells(1, 1, 2, 1);
  g->GetCellProperties(1, 1)->FBrushColor = clYellow;
  const TCellFormat made = g->GetCellFormat(1, 1), covered = g->GetCellFormat(2, 1);
  u->StartSequence();
  u->RegisterFormatChange(1, 1, TCellFormat{}, made);
  u->RegisterFormatChange(2, 1, TCellFormat{}, covered);
  u->StopSequence();
  u->Undo();
  EXPECT_EQ(nullptr, g->FindCellProperties(1, 1));
  EXPECT_EQ(nullptr, g->FindCellProperties(2, 1));
  u->Redo();
  EXPECT_TRUE(g->GetCellFormat(1, 1) == made);
  EXPECT_EQ(TPoint(1, 0), g->CellSpan(1, 1));
  EXPECT_EQ(TPoint(1, 1), g->BaseCell(2, 1));

  TObject mine;
  g->FindCellProperties(1, 1)->FObject = &mine;
  u->Undo();
  ASSERT_NE(nullptr, g->FindCellProperties(1, 1));
  EXPECT_EQ(&mine, g->FindCellProperties(1, 1)->FObject);
  EXPECT_EQ(TPoint(0, 0), g->CellSpan(1, 1));
  EXPECT_EQ(TPoint(2, 1), g->BaseCell(2, 1));
  g->FindCellProperties(1, 1)->FObject = nullptr;
}

// A change of a block's first cell recorded without its covered cells (the
// program merged unrecorded, or the history let the others go): taking it
// back gives the cell its look, but the block stays whole, since the
// covered cells keep their places and would be left without their block.
TEST_F(Undo, AFormatOfABlocksFirstCellAloneLeavesTheBlockWhole) {
  g->MergeCells(1, 1, 2, 1);
  g->GetCellProperties(1, 1)->FBrushColor = clYellow;
  u->RegisterFormatChange(1, 1, TCellFormat{}, g->GetCellFormat(1, 1));
  u->Undo();
  ASSERT_NE(nullptr, g->FindCellProperties(1, 1));
  EXPECT_NE(clYellow, g->FindCellProperties(1, 1)->FBrushColor);
  EXPECT_EQ(TPoint(1, 0), g->CellSpan(1, 1));
  EXPECT_EQ(TPoint(1, 1), g->BaseCell(2, 1));
}

TEST_F(Undo, UndoReportsTheCurrentTextAndTheRestoredOne) {
  Change(4, 4, L"old");
  Change(4, 4, L"new");
  g->SetCellEx(4, 4, L"edited since");
  u->Undo();
  ASSERT_EQ(1u, undone.size());
  EXPECT_EQ(L"4,4:edited since->old", undone[0]);
}

TEST_F(Undo, WithoutAGridNothingHappens) {
  Change(1, 1, L"a");
  g->SetUndoRedo(nullptr);
  EXPECT_EQ(nullptr, u->GetGrid());
  u->Undo();
  EXPECT_EQ(1, u->GetLevel());
  u->Reset();
  u->StartSequence();
  u->Undo();
  EXPECT_EQ(1, u->GetLevel());
}

TEST_F(Undo, DestroyingTheGridUnlinksTheComponent) {
  g.reset();
  EXPECT_EQ(nullptr, u->GetGrid());
  u->Undo();  // must not reach the freed grid
}

// The history keeps a text a byte a character while it can, in its own
// memory behind its change, and a text too long for that apart: every
// text comes back as it was given, whatever its characters and length,
// also one set on a change afterwards.
TEST_F(Undo, TextsOfAnyCharactersComeBackAsTheyWereGiven) {
  const std::wstring ascii = L"Temperature offset of channel 12, 4 to 20 mA";
  struct Case {
    const char* what;
    std::wstring orig, value;
  };
  const Case cases[] = {
      {"empty", L"", L""},
      {"one empty", L"a", L""},
      {"Latin-1", L"caf\u00E9 \u00FF", L"\u00A0\u00B5"},
      {"a character beyond a byte", L"plain", L"10 \u20AC"},
      {"the first beyond a byte", L"\u0100", L"\u00FF"},
      {"high characters", L"\u7FFF\uFFFD", L"\U0001F600 x"},
      {"a NUL inside", std::wstring(L"a\0b", 3), std::wstring(L"\0", 1)},
      {"15 16 17 characters", ascii.substr(0, 15), ascii.substr(0, 16) + L"|" + ascii.substr(0, 17)},
      {"7 and 8 characters", ascii.substr(0, 7), ascii.substr(0, 8)},
      {"9 and 31 characters", ascii.substr(0, 9), ascii.substr(0, 31)},
      {"32 and 33 characters", ascii.substr(0, 32), ascii.substr(0, 33)},
      {"a late wide one", ascii + L"\u0394", ascii},
      {"long", std::wstring(20000, L'x'), ascii},
      {"long and wide", std::wstring(9000, L'y') + L"\u20AC", std::wstring(7000, L'\u20AC')},
  };
  g->SetRowCount(Integer(std::size(cases)));
  u->StartSequence();
  Integer row = 0;
  for (const Case& c : cases) {
    g->SetCellEx(1, row, c.orig);
    Change(1, row, c.value);
    ++row;
  }
  u->StopSequence();
  auto cellsHold = [&](bool Orig) {
    Integer r = 0;
    for (const Case& c : cases) EXPECT_EQ(Orig ? c.orig : c.value, g->GetCellEx(1, r++)) << c.what;
  };
  u->Undo();
  cellsHold(true);
  u->Redo();
  cellsHold(false);
  for (Integer i = 0; i < Integer(std::size(cases)); ++i) {
    const TUndoRedoItem* item = u->GetItems()->GetItems(i + 1);
    EXPECT_EQ(cases[i].orig, item->GetOrigValue()) << cases[i].what;
    EXPECT_EQ(cases[i].value, item->GetValue()) << cases[i].what;
  }
  // Set anew: the texts take room of their own, and undo and redo use them.
  u->GetItems()->GetItems(1)->SetOrigValue(L"b\u20AC");
  u->GetItems()->GetItems(2)->SetValue(std::wstring(30000, L'z'));
  u->Undo();
  EXPECT_EQ(L"b\u20AC", g->GetCellEx(1, 0));
  u->Redo();
  EXPECT_EQ(std::wstring(30000, L'z'), g->GetCellEx(1, 1));
}

// A bounded history drops its oldest changes as new ones come, and its
// memory takes them again: the last changes undo to what they replaced.
TEST_F(Undo, ABoundedHistoryKeepsItsLastChangesThroughManyMore) {
  u->SetMaxLevel(500);
  auto text = [](int i) { return std::to_wstring(i) + (i % 3 ? L" parameter description of some length" : L" \u20AC"); };
  for (int i = 0; i < 30000; ++i) Change(1 + i % 4, 1 + (i / 4) % 6, text(i));
  EXPECT_EQ(500, u->GetItemCount());
  for (int i = 29999; i >= 29990; --i) {
    u->Undo();
    EXPECT_EQ(text(i - 24), g->GetCellEx(1 + i % 4, 1 + (i / 4) % 6)) << i;
  }
}

// A history's memory goes back to the cell pool with it: a freed history
// leaves no more chunks than the pool keeps for the next objects.
TEST(UndoMemory, AFreedHistoryGivesItsChunksBack) {
  const std::size_t chunks = CellPool::ChunkCount();
  std::size_t held = 0;
  {
    std::unique_ptr<TBaseGrid> g(new TBaseGrid(nullptr));
    std::unique_ptr<TZevIrorUndoRedo> u(new TZevIrorUndoRedo(nullptr));
    g->SetColCount(2);
    g->SetRowCount(2);
    g->SetUndoRedo(u.get());
    for (int i = 0; i < 100000; ++i) u->RegisterChange(1, 1, L"old parameter text", L"new parameter text " + std::to_wstring(i));
    held = CellPool::ChunkCount();
    u->Reset();
    g->SetUndoRedo(nullptr);
  }
  EXPECT_GT(held, chunks + 128);
  EXPECT_LE(CellPool::ChunkCount(), chunks + 128);
}

// Random pastes, undos, redos and sorts of short, long, mixed and
// non-ASCII texts, the history's result against a plain record of every
// step's cells: after each step every record, wherever a sort moved it,
// holds what the record of that step says.
TEST(UndoAgainstReference, PastesUndosRedosAndSortsEndWhereAPlainRecordSays) {
  constexpr int kRecords = 40, kCols = 5;
  using TState = std::vector<std::vector<std::wstring>>;  // by record, by column (1-based)
  std::unique_ptr<TZorOdudazEviv> g(new TZorOdudazEviv(nullptr));
  std::unique_ptr<TZevIrorUndoRedo> u(new TZevIrorUndoRedo(nullptr));
  g->SetColCount(kCols + 1);
  g->SetRowCount(kRecords + 1);
  g->SetOptions(g->GetOptions() + TGridOptions{goEditing});
  TState state(kRecords + 1, std::vector<std::wstring>(kCols + 1));
  for (int r = 1; r <= kRecords; ++r) {
    g->SetCells(0, r, std::to_wstring(r));  // the record's key, never pasted
    if (r % 3) state[size_t(r)][1] = L"start " + std::to_wstring(r);
    g->SetCells(1, r, state[size_t(r)][1]);
  }
  g->SetUndoRedo(u.get());
  std::vector<TState> steps{state};  // the state after each step the history holds
  size_t level = 0;

  std::mt19937 rnd(116);
  int serial = 0;
  // Every text unique, so that no paste leaves a cell as it was.
  auto text = [&](int kind) {
    static const wchar_t* const tails[] = {L"", L" caf\u00E9", L" 10 \u20AC", L" \u0394\U0001F600", L" \u00FF\u0100"};
    std::wstring t = std::to_wstring(++serial);
    if (kind == 3) kind = int(rnd() % 3);  // mixed
    const size_t length = kind == 0 ? 6 + rnd() % 12 : kind == 1 ? 33 + rnd() % 300 : 8 + rnd() % 60;
    while (t.size() < length) t += L" parameter";
    t.resize(length);
    if (kind == 2) t += tails[1 + rnd() % 4];  // beyond ASCII
    return t;
  };
  auto recordAt = [&](Integer row) { return size_t(std::stoi(g->GetCells(0, row))); };
  auto matches = [&](int step) {
    for (Integer row = 1; row <= kRecords; ++row)
      for (Integer c = 1; c <= kCols; ++c)
        if (g->GetCells(c, row) != state[recordAt(row)][size_t(c)]) {
          ADD_FAILURE() << "step " << step << ": record " << recordAt(row) << " column " << c;
          return false;
        }
    return true;
  };
  for (int step = 0; step < 400; ++step) {
    const unsigned op = rnd() % 10;
    if (op < 4) {
      const int kind = int(rnd() % 4);
      const Integer w = 1 + Integer(rnd() % kCols), h = 1 + Integer(rnd() % 12);
      const Integer left = 1 + Integer(rnd() % unsigned(kCols - w + 1)), top = 1 + Integer(rnd() % unsigned(kRecords - h + 1));
      std::wstring block;
      for (Integer row = top; row < top + h; ++row)
        for (Integer c = left; c < left + w; ++c) {
          const std::wstring t = text(kind);
          state[recordAt(row)][size_t(c)] = t;
          block += t + (c + 1 < left + w ? L"\t" : L"\r\n");
        }
      TClipboard* cb = Clipboard();
      cb->Open();
      cb->Clear();
      cb->SetAsText(block);
      cb->Close();
      g->SetSelectionEx(TGridRect{left, top, left, top});
      g->PasteSelectionFromClipboard();
      steps.resize(++level);
      steps.push_back(state);
    } else if (op < 6) {
      if (level > 0) state = steps[--level];
      u->Undo();
    } else if (op < 8) {
      if (level + 1 < steps.size()) state = steps[++level];
      u->Redo();
    } else {
      g->Sort(1 + Integer(rnd() % kCols), rnd() % 2 ? sdAscending : sdDescending);
    }
    if (!matches(step)) break;
  }
  g->SetUndoRedo(nullptr);
}

}  // namespace
