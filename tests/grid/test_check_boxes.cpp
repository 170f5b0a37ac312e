// Check boxes, radio buttons, radio groups, balloons and expand signs: their
// state, toggling with events, grouping and undo, the row check box of
// column 0, and the hit test of a check box.
#include <functional>
#include <vector>

#include "cells_fixture.h"
#include "common/TestUtil.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridFilter.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/UndoRedo.h"
#include "mouse_test_util.h"
#include "vcl/Clipbrd.h"

using namespace CellsTest;

namespace {
struct ChangeLog {
  std::vector<std::tuple<Integer, Integer, bool>> changes;
  void Attach(TZorOdudazEviv* g) {
    g->OnCheckBoxChange = [this](TObject*, Integer c, Integer r, bool s) { changes.emplace_back(c, r, s); };
  }
};
}  // namespace

TEST(CheckBoxes, AddingRefusesCellsOutsideTheGrid) {
  auto g = BareGrid(5, 10);
  const TPoint outside[] = {{-1, 1}, {1, -1}, {5, 1}, {1, 10}};
  for (TPoint p : outside) {
    try {
      g->AddCheckBox(p.X, p.Y, true, false);
      ADD_FAILURE() << p.X << "," << p.Y;
    } catch (const Exception& e) {
      EXPECT_EQ(L"Invalid cell", e.Message);
    }
    EXPECT_THROW(g->AddRadioButton(p.X, p.Y, true), Exception);
  }
  EXPECT_EQ(ctEmpty, g->GetCellType(4, 9));
  g->AddCheckBox(4, 9, true, false);
  EXPECT_TRUE(g->IsChecked(4, 9));
}

TEST(CheckBoxes, DataCheckBoxesKeepTheirStateInTheText) {
  auto g = BareGrid();
  g->SetCellEx(1, 1, L"N");
  g->AddCheckBox(1, 1, true, true);
  EXPECT_EQ(L"N", g->GetCellEx(1, 1));
  EXPECT_FALSE(g->IsChecked(1, 1));
  g->AddCheckBox(1, 2, true, true);
  EXPECT_EQ(L"Y", g->GetCellEx(1, 2));
  EXPECT_TRUE(g->IsChecked(1, 2));
  // Adding turns a text that is no check text into one; a toggle makes it
  // the check-true text.
  g->SetCellEx(1, 3, L"maybe");
  g->AddCheckBox(1, 3, false, true);
  EXPECT_EQ(L"N", g->GetCellEx(1, 3));
  g->SetCellEx(1, 3, L"maybe");
  EXPECT_FALSE(g->IsChecked(1, 3));
  EXPECT_TRUE(g->ToggleCheckBox(1, 3));
  EXPECT_EQ(L"Y", g->GetCellEx(1, 3));
  // Per-cell check texts.
  g->OnGetCheckTrue = [](TObject*, Integer, Integer r, UnicodeString& v) {
    if (r == 4) v = L"ja";
  };
  g->AddCheckBox(1, 4, false, true);
  g->SetCellEx(1, 4, L"ja");
  EXPECT_TRUE(g->IsChecked(1, 4));
  g->SetCheckBoxState(1, 4, false);
  EXPECT_EQ(L"N", g->GetCellEx(1, 4));
  EXPECT_TRUE(g->IsDataCheckCol(1));
  EXPECT_FALSE(g->IsDataCheckCol(2));
}

// A box belongs to its cell: the loads that write a file's texts leave
// every box on its row, a box that keeps its state keeps it and a data box
// reads its new text; rows the file adds have none. A whole-grid binary
// file and ClearAll take them away.
TEST(CheckBoxes, AColumnKeepsItsBoxesThroughTextLoads) {
  const UnicodeString dir = TestUtil::TempDir();
  auto fill = [](TZorOdudazEviv* g, Integer records) {
    g->SetRowCount(records + 1);
    for (Integer r = 0; r <= records; ++r)
      for (Integer c = 0; c < 3; ++c) g->SetCells(c, r, r == 0 ? L"h" + IntToStr(c) : L"f" + IntToStr(c) + IntToStr(r));
  };
  {
    auto src = BareGrid(3, 7);
    fill(src.get(), 6);
    src->SaveToCSV(dir + L"\\six.csv");
    src->SaveToFile(dir + L"\\six.txt");
    src->SaveToXML(dir + L"\\six.xml", L"list", L"rec", nullptr, true);
    src->SaveToBinFile(dir + L"\\six.bin");
    TIntList widths;
    for (Integer w : {4, 4, 4}) widths.Add(w);
    src->SaveToFixed(dir + L"\\six.fix", &widths);
  }
  const struct {
    const char* name;
    std::function<void(TZorOdudazEviv*)> load;
    bool boxesStay;
  } loads[] = {
      {"CSV", [&](TZorOdudazEviv* g) { g->LoadFromCSV(dir + L"\\six.csv"); }, true},
      {"CSV in an encoding", [&](TZorOdudazEviv* g) { g->LoadFromCSV(dir + L"\\six.csv", TEncoding::ANSI()); }, true},
      {"text file", [&](TZorOdudazEviv* g) { g->LoadFromFile(dir + L"\\six.txt"); }, true},
      {"XML", [&](TZorOdudazEviv* g) { g->LoadFromXML(dir + L"\\six.xml"); }, true},
      {"fixed width",
       [&](TZorOdudazEviv* g) {
         TIntList starts;
         for (Integer p : {1, 5, 9, 13}) starts.Add(p);
         g->LoadFromFixed(dir + L"\\six.fix", &starts, -1);
       },
       true},
      {"binary file", [&](TZorOdudazEviv* g) { g->LoadFromBinFile(dir + L"\\six.bin"); }, false},
      {"CSV after ClearAll",
       [&](TZorOdudazEviv* g) {
         g->ClearAll();
         g->LoadFromCSV(dir + L"\\six.csv");
       },
       false},
  };
  for (const bool data : {false, true})
    for (const auto& l : loads) {
      SCOPED_TRACE(testing::Message() << l.name << (data ? ", data boxes" : ""));
      auto g = BareGrid(3, 5);
      g->SetFixedCols(0);
      fill(g.get(), 4);
      g->CheckTrue = L"f13";  // the text of record 3 in the file: a data box there reads checked
      g->AddCheckBoxColumn(1, false, data);
      if (!data) g->SetCheckBoxState(1, 2, true);
      l.load(g.get());
      ASSERT_EQ(7, g->GetRowCount());
      EXPECT_EQ(L"f16", g->GetCells(1, 6));
      for (Integer r = 1; r <= 6; ++r) {
        SCOPED_TRACE(r);
        const bool boxed = l.boxesStay && r <= 4;
        EXPECT_EQ(boxed, g->HasCheckBox(1, r));
        if (!boxed) continue;
        bool checked = false;
        ASSERT_TRUE(g->GetCheckBoxState(1, r, checked));
        EXPECT_EQ(data ? r == 3 : r == 2, checked) << "a box keeps its state, a data box reads its text";
      }
    }
}

TEST(CheckBoxes, TogglingFiresTheChangeAndCanBeRefused) {
  struct Case {
    const char* name;
    TCellType kind;
    TToggleTriStateCheck triStateToggle;
    std::vector<bool> states;                // the state after each toggle
    std::vector<TCheckBoxState> triStates;   // tri-state boxes: the box after each toggle
  };
  const Case cases[] = {
      {"check box", ctCheckBox, tsAllStates, {true, false, true}, {}},
      {"data check box", ctDataCheckBox, tsAllStates, {true, false, true}, {}},
      {"tri-state through grayed", ctTriStateCheckBox, tsAllStates, {false, true, false},
       {cbGrayed, cbChecked, cbUnchecked}},
      {"tri-state without grayed", ctTriStateCheckBox, tsCheckUnCheck, {true, false, true},
       {cbChecked, cbUnchecked, cbChecked}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto g = BareGrid();
    ChangeLog log;
    log.Attach(g.get());
    g->GetNavigation()->ToggleTriStateCheck = c.triStateToggle;
    if (c.kind == ctTriStateCheckBox)
      g->AddCheckBox(2, 2, cbUnchecked);
    else
      g->AddCheckBox(2, 2, false, c.kind == ctDataCheckBox);
    for (size_t i = 0; i < c.states.size(); ++i) {
      EXPECT_TRUE(g->ToggleCheck(2, 2, false));
      ASSERT_EQ(i + 1, log.changes.size());
      EXPECT_EQ(std::make_tuple(2, 2, c.states[i]), log.changes.back());
      if (!c.triStates.empty()) {
        TCheckBoxState s = cbUnchecked;
        EXPECT_TRUE(g->GetCheckBoxState(2, 2, s));
        EXPECT_EQ(c.triStates[i], s);
      } else {
        EXPECT_EQ(c.states[i], g->IsChecked(2, 2));
      }
    }
    // A handler may refuse: nothing changes, nothing fires.
    bool asked = false;
    g->OnCheckBoxCanToggle = [&](TObject*, Integer, Integer, bool, bool& allow) {
      asked = true;
      allow = false;
    };
    const bool before = g->IsChecked(2, 2);
    EXPECT_FALSE(g->ToggleCheck(2, 2, false));
    EXPECT_TRUE(asked);
    EXPECT_EQ(before, g->IsChecked(2, 2));
    EXPECT_EQ(c.states.size(), log.changes.size());
  }
}

TEST(CheckBoxes, AToggleFromTheUserNeedsAnEditableCell) {
  auto g = BareGrid();
  g->AddCheckBox(1, 1, false, false);
  g->SetReadOnly(1, 1, true);
  EXPECT_FALSE(g->ToggleCheck(1, 1, true));
  EXPECT_FALSE(g->IsChecked(1, 1));
  g->GetControlLook()->CheckAlwaysActive = true;
  EXPECT_TRUE(g->ToggleCheck(1, 1, true));
  EXPECT_TRUE(g->IsChecked(1, 1));
  // Programs may always toggle.
  EXPECT_TRUE(g->ToggleCheck(1, 1, false));
}

TEST(CheckBoxes, SetStateAllAndUndo) {
  auto g = BareGrid(4, 6);
  ChangeLog log;
  log.Attach(g.get());
  g->AddCheckBoxColumn(1, false, false);
  EXPECT_FALSE(g->HasCheckBox(1, 0));  // the fixed row has none
  for (Integer r = 1; r < 6; ++r) EXPECT_TRUE(g->HasCheckBox(1, r));
  g->CheckAll(1);
  EXPECT_EQ(5u, log.changes.size());
  for (Integer r = 1; r < 6; ++r) EXPECT_TRUE(g->IsChecked(1, r));
  g->CheckAll(1);  // nothing changes, nothing fires
  EXPECT_EQ(5u, log.changes.size());
  g->UnCheckAll(1);
  EXPECT_EQ(10u, log.changes.size());
  // Setting a state fires nothing.
  EXPECT_TRUE(g->SetCheckBoxState(1, 2, true));
  EXPECT_EQ(10u, log.changes.size());
  EXPECT_FALSE(g->SetCheckBoxState(2, 2, true));  // no check box there

  // A toggle is undone like a text change.
  std::unique_ptr<TZevIrorUndoRedo> undo(new TZevIrorUndoRedo(nullptr));
  g->SetUndoRedo(undo.get());
  EXPECT_TRUE(g->ToggleCheck(1, 3, false));
  EXPECT_TRUE(g->IsChecked(1, 3));
  undo->Undo();
  EXPECT_FALSE(g->IsChecked(1, 3));
  undo->Redo();
  EXPECT_TRUE(g->IsChecked(1, 3));
  g->RemoveCheckBoxColumn(1);
  for (Integer r = 0; r < 6; ++r) EXPECT_FALSE(g->HasCheckBox(1, r));
  g->SetUndoRedo(nullptr);
}

// A check box's toggle is undone and redone with the program's own check
// words, the grid's or a column's from the events: undo gives back the
// box's state (a data box's word), redo the one the toggle set, also while
// the record is hidden.
TEST(CheckBoxes, AToggleIsUndoneWithTheProgramsOwnWords) {
  for (bool data : {true, false})
    for (bool perCell : {false, true})
      for (bool checked : {false, true})
        for (bool hidden : {false, true}) {
          SCOPED_TRACE(testing::Message() << (data ? "data box, " : "box, ")
                                          << (perCell ? "a column's words" : "the grid's words")
                                          << (checked ? ", checked" : ", empty") << (hidden ? ", hidden" : ""));
          auto g = BareGrid(4, 6);
          g->CheckTrue = L"ja";
          g->CheckFalse = L"nein";
          if (perCell) {
            g->OnGetCheckTrue = [](TObject*, Integer, Integer, UnicodeString& v) { v = L"an"; };
            g->OnGetCheckFalse = [](TObject*, Integer, Integer, UnicodeString& v) { v = L"aus"; };
          }
          const UnicodeString on = perCell ? L"an" : L"ja", off = perCell ? L"aus" : L"nein";
          auto text = [&](Integer r, bool state) { return data ? state ? on : off : L"t" + IntToStr(r); };
          g->AddCheckBoxColumn(2, false, data);
          for (Integer r = 1; r < 6; ++r) g->SetCells(2, r, text(r, false));
          g->SetCells(2, 3, text(3, checked));
          g->SetCheckBoxState(2, 3, checked);
          std::unique_ptr<TZevIrorUndoRedo> undo(new TZevIrorUndoRedo(nullptr));
          g->SetUndoRedo(undo.get());
          EXPECT_TRUE(g->ToggleCheckBox(2, 3));
          EXPECT_EQ(text(3, !checked), g->GetCells(2, 3));
          for (bool undoing : {true, false}) {
            if (hidden) g->HideRow(3);
            undoing ? undo->Undo() : undo->Redo();
            if (hidden) g->UnHideRowsAll();
            const bool state = undoing == checked;
            EXPECT_EQ(state, g->IsChecked(2, 3)) << (undoing ? "undone" : "redone");
            for (Integer r = 1; r < 6; ++r) {
              EXPECT_EQ(text(r, r == 3 && state), g->GetCells(2, r)) << "record " << r;
              if (r != 3) EXPECT_FALSE(g->IsChecked(2, r)) << "record " << r;
            }
          }
          g->SetUndoRedo(nullptr);
        }
}

TEST(CheckBoxes, TheRowCheckBoxColumn) {
  auto g = BareGrid(4, 6);
  g->GetMouseActions()->SetHotmailRowSelect(true);
  ChangeLog log;
  log.Attach(g.get());
  g->AddCheckBoxColumn(0, true, false);
  for (Integer r = 0; r < 6; ++r) EXPECT_EQ(nullptr, g->GetGraphicObjectEx(0, r));
  EXPECT_TRUE(g->HasCheckBox(0, 3));
  EXPECT_TRUE(g->HasDataCheckBox(0, 3));
  // The state is the row's selection.
  EXPECT_TRUE(g->SetCheckBoxState(0, 3, true));
  EXPECT_TRUE(g->GetRowSelect(3));
  EXPECT_TRUE(g->IsChecked(0, 3));
  EXPECT_TRUE(g->SetCheckBoxStateInt(0, 3, false));
  EXPECT_FALSE(g->GetRowSelect(3));
  ASSERT_EQ(1u, log.changes.size());
  EXPECT_EQ(std::make_tuple(0, 3, false), log.changes.back());
  // A toggle reports the new state and leaves the text of column 0 (a row
  // header, say) alone.
  g->SetCellEx(0, 2, L"Row 2");
  EXPECT_TRUE(g->ToggleCheck(0, 2, false));
  EXPECT_EQ(std::make_tuple(0, 2, true), log.changes.back());
  EXPECT_EQ(L"Row 2", g->GetCellEx(0, 2));

  // With CheckAllCheck the fixed row gets a check box too.
  auto h = BareGrid(4, 6);
  h->GetMouseActions()->CheckAllCheck = true;
  h->AddCheckBoxColumn(2, false, false);
  EXPECT_TRUE(h->HasCheckBox(2, 0));
}

TEST(CheckBoxes, GroupedRowsCheckTogether) {
  auto g = BareGrid(4, 8);
  // A group header in row 1 over rows 2 to 4, as grouping builds it.
  TCellGraphic* node = g->CreateCellGraphic(0, 1);
  node->FCellType = ctNode;
  node->FCellIndex = 4;
  g->FNumNodes = 1;
  g->FGroupColumn = 1;
  g->GetGrouping()->AutoCheckGroup = true;
  g->AddCheckBox(2, 1, cbUnchecked);
  for (Integer r = 2; r <= 4; ++r) g->AddCheckBox(2, r, false, false);
  auto header = [&] {
    TCheckBoxState s = cbUnchecked;
    g->GetCheckBoxState(2, 1, s);
    return s;
  };
  g->ToggleCheck(2, 2, false);
  EXPECT_EQ(cbGrayed, header());
  g->ToggleCheck(2, 3, false);
  g->ToggleCheck(2, 4, false);
  EXPECT_EQ(cbChecked, header());
  // The header passes its state to its rows.
  g->ToggleCheck(2, 1, false);
  EXPECT_EQ(cbUnchecked, header());
  for (Integer r = 2; r <= 4; ++r) EXPECT_FALSE(g->IsChecked(2, r)) << r;
  EXPECT_FALSE(g->IsChecked(2, 5));
}

TEST(CheckBoxes, HitTest) {
  ShownGrid sg;
  TZorOdudazEviv* g = sg.grid;
  g->AddCheckBox(1, 1, false, false);
  g->AddButton(2, 1, 20, 16, L"B", haLeft, vaTop);
  const TRect r = g->CellRect(1, 1);
  EXPECT_TRUE(g->IsInCheckBox(1, 1, r.Right - 2, r.Bottom - 2));
  EXPECT_FALSE(g->IsInCheckBox(2, 1, g->CellRect(2, 1).Left + 3, g->CellRect(2, 1).Top + 3));
  g->GetMouseActions()->PreciseCheckBoxCheck = true;
  EXPECT_TRUE(g->IsInCheckBox(1, 1, r.Left + 2, r.Top + 2));
  EXPECT_TRUE(g->IsInCheckBox(1, 1, r.Left + 16, r.Top + 16));
  EXPECT_FALSE(g->IsInCheckBox(1, 1, r.Left + 17, r.Top + 5));
  EXPECT_FALSE(g->IsInCheckBox(1, 1, r.Left + 1, r.Top + 5));
}

TEST(RadioButtons, AColumnGroupReachesUpToTheFirstOtherCell) {
  auto g = BareGrid(3, 8);
  for (Integer r : {1, 2, 4, 5}) g->AddRadioButton(1, r, r == 1 || r == 4);
  g->SetCellEx(1, 3, L"not a radio button");
  EXPECT_TRUE(g->ToggleRadioButton(1, 2, false));
  EXPECT_TRUE(g->IsRadioButtonChecked(1, 2));
  EXPECT_FALSE(g->IsRadioButtonChecked(1, 1));
  EXPECT_TRUE(g->IsRadioButtonChecked(1, 4));  // beyond row 3
  // A checked button stays checked.
  EXPECT_TRUE(g->ToggleRadioButton(1, 2, false));
  EXPECT_TRUE(g->IsRadioButtonChecked(1, 2));
  EXPECT_FALSE(g->ToggleRadioButton(2, 2, false));

  // Row groups and index setters.
  g->AddRadioButtonGroupColumn(2);
  EXPECT_TRUE(g->HasRadioButtonGroup(2, 3, rgRow));
  EXPECT_FALSE(g->HasRadioButtonGroup(1, 2, rgRow));
  g->SetRadioButtonColumnIndex(2, 5);
  EXPECT_EQ(5, g->GetRadioButtonColumnIndex(2));
  g->RemoveRadioButtonColumn(2);
  EXPECT_EQ(-1, g->GetRadioButtonColumnIndex(2));
  EXPECT_FALSE(g->HasRadioButton(2, 5));
}

TEST(RadioGroups, ToggleWrapsAndIndexesStayWithTheirKind) {
  auto g = BareGrid();
  TStrings* options = g->CreateRadio(1, 1, 0, 2);
  options->Add(L"a");
  options->Add(L"b");
  options->Add(L"c");
  EXPECT_EQ(options, g->GetRadioStrings(1, 1));
  EXPECT_FALSE(g->ToggleRadio(1, 1, false));  // answers false by design
  Integer idx = -1;
  EXPECT_TRUE(g->GetRadioIdx(1, 1, idx));
  EXPECT_EQ(0, idx);
  EXPECT_EQ(L"a", g->GetCellEx(1, 1));
  // Without an index the text says where it stands.
  EXPECT_TRUE(g->SetRadioIdx(1, 1, -1));
  EXPECT_EQ(L"", g->GetCellEx(1, 1));
  g->SetCellEx(1, 1, L"b");
  g->ToggleRadio(1, 1, false);
  EXPECT_EQ(L"c", g->GetCellEx(1, 1));

  // Another kind's index field is no radio index.
  g->AddButton(2, 2, 30, 16, L"Go", haLeft, vaTop);
  const Integer size = g->GetCellGraphic(2, 2)->FCellIndex;
  EXPECT_FALSE(g->SetRadioIdx(2, 2, -1));
  EXPECT_EQ(size, g->GetCellGraphic(2, 2)->FCellIndex);
  EXPECT_FALSE(g->GetRadioIdx(2, 2, idx));
}

TEST(Balloons, AttachOnlyWhereTheyFit) {
  auto g = BareGrid();
  UnicodeString title, text;
  TBalloonIcon icon = biNone;
  g->AddBalloon(1, 1, L"Title", L"Text", biWarning);
  EXPECT_TRUE(g->HasBalloon(1, 1));
  EXPECT_TRUE(g->IsBalloon(1, 1, title, text, icon));
  EXPECT_EQ(L"Title", title);
  EXPECT_EQ(L"Text", text);
  EXPECT_EQ(biWarning, icon);

  g->AddButton(2, 1, 30, 16, L"Go", haLeft, vaTop);
  g->AddBalloon(2, 1, L"T", L"x", biInfo);
  EXPECT_FALSE(g->IsBalloon(2, 1, title, text, icon));

  g->AddCheckBox(3, 1, true, false);
  g->AddBalloon(3, 1, L"Old", L"x", biInfo);
  g->AddBalloon(3, 1, L"Check", L"me", biError);
  EXPECT_FALSE(g->HasBalloon(3, 1));
  EXPECT_TRUE(g->IsBalloon(3, 1, title, text, icon));
  EXPECT_EQ(L"Check", title);
  EXPECT_EQ(biError, icon);
  g->RemoveBalloon(3, 1);
  EXPECT_FALSE(g->IsBalloon(3, 1, title, text, icon));
  EXPECT_TRUE(g->IsChecked(3, 1));

  // A radio button keeps its group where a balloon would be marked.
  g->AddRadioButton(4, 1, false);
  g->AddBalloon(4, 1, L"T", L"x", biInfo);
  EXPECT_FALSE(g->IsBalloon(4, 1, title, text, icon));
  EXPECT_TRUE(g->HasRadioButtonGroup(4, 1, rgCol));
  g->RemoveBalloon(4, 1);
  EXPECT_TRUE(g->HasRadioButtonGroup(4, 1, rgCol));

  g->RemoveBalloon(1, 1);
  EXPECT_EQ(ctEmpty, g->GetCellType(1, 1));
}

TEST(ExpandSigns, ToggleAndHeights) {
  auto g = BareGrid();
  EXPECT_EQ(g->GetDefaultRowHeight(), g->GetExpandHeight(1, 1, true));
  g->SetRowHeights(1, 30);
  g->AddExpand(1, 1, 80);
  EXPECT_FALSE(g->GetExpandState(1, 1));
  EXPECT_TRUE(g->ToggleExpand(1, 1));
  EXPECT_TRUE(g->GetExpandState(1, 1));
  EXPECT_EQ(80, g->GetExpandHeight(1, 1, true));
  EXPECT_EQ(30, g->GetExpandHeight(1, 1, false));
  EXPECT_FALSE(g->ToggleExpand(1, 1));
  EXPECT_FALSE(g->ToggleExpand(2, 2));
}

// The state calls take a real row, hidden rows too: a program asks for the
// record it shows at row s by RealRowIndex(s) and gets that record's box,
// whoever hid the rows between; a record without a box answers for none
// (not for the record its number shows), and a hidden record's box is read
// and set where it is.
TEST(CheckBoxes, StateCallsTakeTheRealRowUnderEveryView) {
  struct Record {
    const wchar_t* name;
    const wchar_t* check;  // nullptr: no box
    const wchar_t* team;
  };
  const Record records[] = {
      {L"Anna", L"Y", L"x"}, {L"Bert", L"N", L"y"}, {L"Cleo", nullptr, L"x"}, {L"Dirk", L"Y", L"x"}, {L"Emma", L"N", L"x"}};
  enum TView { vNone, vProgram, vFilter, vSearch };
  const char* viewNames[] = {"nothing hidden", "hidden by the program", "a filter", "the search box"};
  for (TView view : {vNone, vProgram, vFilter, vSearch}) {
    SCOPED_TRACE(viewNames[view]);
    auto g = BareGrid(4, 6);
    for (Integer k = 0; k < 5; ++k) {
      g->SetCells(1, k + 1, records[k].name);
      g->SetCells(2, k + 1, records[k].check ? records[k].check : L"-");
      g->SetCells(3, k + 1, records[k].team);
    }
    g->AddCheckBoxColumn(2, false, true);
    g->RemoveCheckBox(2, 3);
    g->SetCells(2, 3, L"Y");  // Cleo's text reads as checked, but she has no box
    switch (view) {
      case vNone: break;
      case vProgram: g->HideRow(2); break;
      case vFilter: {
        TFilterData* f = g->GetFilter()->Add();
        f->Column = 3;
        f->Condition = L"x";
        g->SetFilterActive(true);
        break;
      }
      case vSearch: g->NarrowDown(L"x", 3); break;
    }
    ASSERT_EQ(view == vNone ? 6 : 5, g->GetRowCount());
    auto recordAt = [&](Integer real) -> const Record& {
      for (const Record& r : records)
        if (g->GetCells(1, real) == r.name) return r;
      ADD_FAILURE() << "no record at " << real;
      return records[0];
    };
    // Each shown row's record, asked for by its real row.
    for (Integer s = 1; s < g->GetRowCount(); ++s) {
      const Integer real = g->RealRowIndex(s);
      const Record& r = recordAt(real);
      SCOPED_TRACE(WideToUtf8(r.name));
      bool state = false;
      TCheckBoxState three = cbGrayed;
      EXPECT_EQ(r.check != nullptr, g->GetCheckBoxState(2, real, state));
      EXPECT_EQ(r.check != nullptr, g->GetCheckBoxState(2, real, three));
      const bool checked = r.check && UnicodeString(r.check) == L"Y";
      if (r.check) {
        EXPECT_EQ(checked, state);
        EXPECT_EQ(checked ? cbChecked : cbUnchecked, three);
      }
      EXPECT_EQ(checked, g->IsChecked(2, real));
    }
    // Bert, hidden or not, at real row 2.
    bool state = true;
    EXPECT_TRUE(g->GetCheckBoxState(2, 2, state));
    EXPECT_FALSE(state);
    EXPECT_TRUE(g->SetCheckBoxState(2, 2, true));
    EXPECT_EQ(L"Y", g->GetCells(2, 2));
    EXPECT_TRUE(g->IsChecked(2, 2));
    // Dirk, set by his real row, never the record shown at that number.
    EXPECT_TRUE(g->SetCheckBoxState(2, 4, false));
    const wchar_t* expected[] = {L"Y", L"Y", L"Y", L"N", L"N"};  // Anna .. Emma
    for (Integer k = 0; k < 5; ++k) EXPECT_EQ(expected[k], g->GetCells(2, k + 1)) << WideToUtf8(records[k].name);
    EXPECT_FALSE(g->SetCheckBoxState(2, 3, true)) << "Cleo has no box";
  }
}

// What the grid itself reads of a box under a hidden row is the box of the
// record shown: a sort by the boxes' states orders the shown records by
// their own, and a click reports the new state of the record clicked.
TEST(CheckBoxes, TheGridReadsTheBoxOfTheRecordShown) {
  const wchar_t* names[] = {L"Anna", L"Bert", L"Cleo", L"Dirk", L"Emma"};
  const wchar_t* checks[] = {L"Y", L"N", L"N", L"Y", L"N"};
  GridTest::MouseDriver m(3, 6);
  TZorOdudazEviv* g = m.grid;
  for (Integer k = 0; k < 5; ++k) {
    g->SetCells(1, k + 1, names[k]);
    g->SetCells(2, k + 1, checks[k]);
  }
  g->AddCheckBoxColumn(2, false, true);
  g->SetOptions(g->GetOptions() + TGridOptions{goEditing});
  g->HideRow(2);  // Bert
  g->GetSortSettings()->Full = false;
  g->OnGetFormat = [](TObject*, Integer, TSortStyle& st, UnicodeString&, UnicodeString&) { st = ssCheckBox; };
  g->Sort(2, sdAscending);
  std::vector<UnicodeString> order;
  for (Integer s = 1; s < g->GetRowCount(); ++s) order.push_back(g->GetCells(1, g->RealRowIndex(s)));
  EXPECT_EQ((std::vector<UnicodeString>{L"Cleo", L"Emma", L"Anna", L"Dirk"}), order);

  std::vector<std::pair<UnicodeString, bool>> clicks;
  g->OnCheckBoxClick = [&](TObject*, Integer, Integer r, bool state) {
    clicks.emplace_back(g->GetCells(1, g->RealRowIndex(r)), state);
  };
  m.Click(2, 2);  // Emma's box, unchecked
  m.Click(2, 4);  // Dirk's box, checked
  EXPECT_EQ((std::vector<std::pair<UnicodeString, bool>>{{L"Emma", true}, {L"Dirk", false}}), clicks);
  EXPECT_TRUE(g->IsChecked(2, g->RealRowIndex(2)));
  EXPECT_EQ(L"N", g->GetCells(2, 2)) << "Bert, hidden, unchanged";
}

// A box added to a cell a merged block covers takes the cell's own storage
// and, for a data box, the cell's own text as its state: the text of the
// block's first cell, here in another column, stays.
TEST(CheckBoxes, ABoxAddedUnderABlockKeepsTheBlocksText) {
  const struct {
    const char* what;
    bool data;
    const wchar_t* own;  // the covered cell's text afterwards
  } kinds[] = {{"a box", false, L""}, {"a data box", true, L"N"}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.what);
    auto g = BareGrid(4, 3);
    g->SetCells(1, 1, L"Anna");
    g->MergeCells(1, 1, 2, 1);  // over Name and an empty cell
    g->AddCheckBox(2, 1, false, k.data);
    EXPECT_EQ(L"Anna", g->GetGridCell(1, 1));
    EXPECT_EQ(k.own, g->GetGridCell(2, 1));
  }
}

// "Y" pasted into a selection of boxes fills the boxes of the records shown
// there: a record hidden between keeps its box as it was, a box's state and
// a data box's text alike.
TEST(CheckBoxes, AValuePastedIntoASelectionFillsTheShownBoxesOnly) {
  for (const bool data : {false, true}) {
    SCOPED_TRACE(data ? "data boxes" : "boxes");
    GridTest::MouseDriver m(3, 7);
    TZorOdudazEviv* g = m.grid;
    g->SetOptions(g->GetOptions() + TGridOptions{goEditing});
    g->GetNavigation()->AllowClipboardShortCuts = true;
    g->GetNavigation()->AllowSmartClipboard = true;
    for (Integer r = 1; r <= 6; ++r) {
      g->SetCells(1, r, L"r" + IntToStr(r));
      g->AddCheckBox(2, r, false, data);
    }
    g->HideRow(3);
    TClipboard* cb = Clipboard();
    cb->SetAsText(L"Y");
    g->SetSelectionEx(TGridRect{2, 1, 2, 4});  // r1, r2, r4, r5
    g->SetFocus();
    m.PostKeyHeld({VK_CONTROL}, 'V');
    g->UnHideRowsAll();
    for (Integer r = 1; r <= 6; ++r) EXPECT_EQ(r != 3 && r != 6, g->IsChecked(2, r)) << "r" << r;
    EXPECT_EQ(data ? L"N" : L"", g->GetCells(2, 3));
  }
}
