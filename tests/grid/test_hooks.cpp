// The per-cell hooks: each computes its default and then hands it to its
// event, which may change it; and the filter value list of a column.
#include <memory>

#include "grid/model/GridFilter.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid_test_util.h"

namespace {

// A grid whose rows 4 and 5 are outline nodes and row 5 also a summary row.
class TNodeGrid : public TZorOdudazEviv {
 public:
  using TZorOdudazEviv::TZorOdudazEviv;
  bool IsNode(Integer r) override { return r == 4 || r == 5; }
  bool IsSummary(Integer r) override { return r == 5; }
};

// The framework builds a new fixture for each test, so events and settings do not carry over from
// one test to the next, though they do within a test.
struct Hooks : ::testing::Test {
  std::unique_ptr<TNodeGrid> g{new TNodeGrid(nullptr)};
};

// Each hook's default as its event sees it, and the event's answer as the
// hook's result.
TEST_F(Hooks, EachHookHandsItsDefaultToItsEvent) {
  struct Case {
    const char* name;
    std::function<void()> arrange;   // sets the event: records what it saw, answers
    std::function<std::string()> run;  // calls the hook: the result
    std::string seen, result;
  };
  // Declared before the cases because their events write to it by reference. It stays empty when
  // an event is not asked.
  std::string seen;
  auto B = [](bool b) { return std::string(b ? "true" : "false"); };
  // The cases run in order on one grid, and an event or option set by one stays set for those
  // after it. A fixed row is settled before the event, so "seen" is expected to be empty there.
  const Case cases[] = {
      {"fixed: a normal cell asks",
       [&] { g->OnIsFixedCell = [&](TObject*, Integer, Integer, bool& f) { seen = B(f); f = true; }; },
       [&] { bool f = false; g->GetCellFixed(2, 3, f); return B(f); }, "false", "true"},
      {"fixed: a fixed row answers without asking",
       [&] { g->OnIsFixedCell = [&](TObject*, Integer, Integer, bool&) { seen = "asked"; }; },
       [&] { bool f = false; g->GetCellFixed(2, 0, f); return B(f); }, "", "true"},
      {"read-only: a plain cell passes the caller's flag",
       [&] { g->OnCanEditCell = [&](TObject*, Integer, Integer, bool& e) { seen = B(e); e = false; }; },
       [&] { bool e = true; g->GetCellReadOnly(2, 3, e); return B(e); }, "true", "false"},
      {"check true",
       [&] { g->OnGetCheckTrue = [&](TObject*, Integer, Integer, UnicodeString& v) { seen = WideToUtf8(v); v = L"yes"; }; },
       [&] { return WideToUtf8(g->GetCheckTrue(1, 1)); }, "Y", "yes"},
      {"check false",
       [&] { g->OnGetCheckFalse = [&](TObject*, Integer, Integer, UnicodeString& v) { seen = WideToUtf8(v); }; },
       [&] { return WideToUtf8(g->GetCheckFalse(1, 1)); }, "N", "N"},
      {"alignment: centred check column of hotmail rows",
       [&] {
         // With this option on, the hook centres column 0 whatever the caller passed: it goes in
         // left-justified, and the event already sees taCenter.
         g->GetMouseActions()->SetHotmailRowSelect(true);
         g->OnGetAlignment = [&](TObject*, Integer, Integer, TAlignment& h, TVAlignment&) { seen = std::to_string(h); };
       },
       [&] { TAlignment h = taLeftJustify; TVAlignment v = vtaTop; g->GetCellAlign(0, 2, h, v); return std::to_string(h); },
       std::to_string(taCenter), std::to_string(taCenter)},
      {"column size",
       [&] { g->OnUpdateColumnSize = [&](TObject*, Integer, Integer& w) { seen = std::to_string(w); w = 77; }; },
       [&] { Integer w = 40; g->UpdateColSize(1, w); return std::to_string(w); }, "40", "77"},
      {"editor none: the event's edNone",
       [&] { g->OnGetEditorType = [&](TObject*, Integer, Integer, TEditorType& e) { seen = std::to_string(e); e = edNone; }; },
       [&] { return B(g->GetEditorNone(1, 1)); }, std::to_string(edNormal), "true"},
      {"has combo: the event decides, starting false",
       [&] { g->OnHasComboBox = [&](TObject*, Integer, Integer, bool& h) { seen = B(h); h = true; }; },
       [&] { return B(g->HasCombo(1, 1, edNormal)); }, "false", "true"},
      {"password",
       [&] { g->OnIsPasswordCell = [&](TObject*, Integer, Integer, bool& p) { seen = B(p); p = true; }; },
       [&] { bool p = false; g->GetCellPassword(1, 1, p); return B(p); }, "false", "true"},
      {"word wrap",
       [&] { g->OnGetWordWrap = [&](TObject*, Integer, Integer, bool& w) { seen = B(w); w = false; }; },
       [&] { bool w = true; g->GetCellWordWrap(1, 1, w); return B(w); }, "true", "false"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Without this a case whose event is not asked would be judged by what the previous one
    // recorded.
    seen.clear();
    k.arrange();
    // The hook must run before "seen" is compared, since the event fills it during the call.
    EXPECT_EQ(k.result, k.run());
    EXPECT_EQ(k.seen, seen);
  }
}

TEST_F(Hooks, WithoutEventsTheDefaultsStand) {
  bool f = false;
  g->GetCellFixed(0, 5, f);
  EXPECT_TRUE(f) << "a fixed column";
  EXPECT_FALSE(g->GetEditorNone(1, 1));
  EXPECT_FALSE(g->HasCombo(1, 1, edComboList)) << "drop-down buttons are not always shown";
  EXPECT_FALSE(g->HasSpinEdit(0, 1, edSpinEdit)) << "never in a fixed column";
  EXPECT_FALSE(g->HasFilterEdit(1, 0));
  // The flag means that the cell may be edited, the opposite of what the hook's name suggests. A
  // plain cell leaves it as the caller set it.
  bool e = true;
  g->GetCellReadOnly(1, 1, e);
  EXPECT_TRUE(e);
}

TEST_F(Hooks, ReadOnlyCellWithPropertiesAndGridEditing) {
  g->SetReadOnly(2, 2, true);
  bool e = true;
  g->GetCellReadOnly(2, 2, e);
  EXPECT_FALSE(e);
  // The cell still has properties after the flag is cleared, so it now follows the grid's editing
  // option. A plain cell, as in the test before, keeps the caller's value even with editing off.
  g->SetReadOnly(2, 2, false);
  e = true;
  g->GetCellReadOnly(2, 2, e);
  EXPECT_FALSE(e) << "grid editing is off";
  g->SetOptions(g->GetOptions() + TGridOptions{goEditing});
  e = true;
  g->GetCellReadOnly(2, 2, e);
  EXPECT_TRUE(e);
}

TEST_F(Hooks, ActiveCellColourMarksTheFixedCellsInLine) {
  g->FActiveCellShow = true;
  // The qualified name calls the base class directly, without an override in the grid. Focus is
  // then at column 2, row 3.
  g->TCustomGrid::FocusCell(2, 3, true);
  TBrush brush;
  TFont font;
  TColor seenColour = clNone;
  // The event runs after the hook has chosen the colour, so reading the brush here gives the
  // hook's default.
  g->OnGetCellColor = [&](TObject*, Integer, Integer, TGridDrawState, TBrush* b, TFont*) { seenColour = b->GetColor(); };
  struct Case {
    Integer c, r;
    bool marked;
  };
  // Marked are the fixed cell left of the focused row and the one above its column. Cell (0, 2)
  // belongs to another row, and (1, 3) is in the row but not fixed.
  for (const Case& k : {Case{0, 3, true}, Case{2, 0, true}, Case{0, 2, false}, Case{1, 3, false}}) {
    // The hook changes the brush it is given, so the colour of the previous case has to be wiped
    // first.
    brush.SetColor(clWhite);
    g->GetCellColor(k.c, k.r, TGridDrawState(), &brush, &font);
    EXPECT_EQ(k.marked ? g->GetActiveCellColor() : clWhite, seenColour) << k.c << "," << k.r;
  }
}

TEST_F(Hooks, CellColoursComeFromItsProperties) {
  g->SetColors(2, 2, clRed);
  g->SetFontColors(2, 2, clGreen);
  g->SetFontNames(2, 2, L"Courier New");
  TBrush brush;
  TFont font;
  brush.SetColor(clWhite);
  g->GetCellColor(2, 2, TGridDrawState(), &brush, &font);
  EXPECT_EQ(clRed, brush.GetColor());
  EXPECT_EQ(clGreen, font.GetColor());
  EXPECT_EQ(L"Courier New", font.GetName());
  // Compares pointers: a cell without properties gets the grid's own font object, not a copy of
  // it.
  EXPECT_EQ(g->GetFont(), g->GetCellFont(3, 3)) << "a plain cell uses the grid's font";
  EXPECT_EQ(L"Courier New", g->GetCellFont(2, 2)->GetName());
}

TEST_F(Hooks, SummaryLineIsDrawnAfterTheHeaderLine) {
  g->GetGrouping()->HeaderUnderline = true;
  g->GetGrouping()->SummaryLine = true;
  g->GetGrouping()->SummaryLineColor = clMaroon;
  g->GetGrouping()->SummaryLineWidth = 3;
  TPen pen;
  TCellBorders b;
  // Row 5 is both a node and a summary, so both lines apply. The summary line is settled last and
  // leaves only the top border, with its own colour and width.
  g->GetCellBorder(1, 5, &pen, b);
  EXPECT_EQ(TCellBorders{cbTop}, b);
  EXPECT_EQ(clMaroon, pen.GetColor());
  EXPECT_EQ(3, pen.GetWidth());
  // Emptied before each call, so a border left from the previous row cannot pass for a new one.
  b = TCellBorders();
  g->GetCellBorder(1, 4, &pen, b);
  EXPECT_EQ(TCellBorders{cbBottom}, b);
  b = TCellBorders();
  g->GetCellBorder(0, 5, &pen, b);
  EXPECT_EQ(TCellBorders(), b) << "not in column 0";
}

struct FilterList : Hooks {
  void SetUp() override {
    g->FFilterDropDownAuto = true;
    g->SetRowCount(8);  // rows 4 and 5 are nodes: they do not count
  }
  // Copies the grid's list into a vector, so that a whole list can be compared at once, order
  // included.
  std::vector<std::wstring> Entries() {
    std::vector<std::wstring> v;
    for (Integer i = 0; i < g->GetFilterList()->GetCount(); ++i) v.push_back(g->GetFilterList()->Get(i));
    return v;
  }
};

TEST_F(FilterList, EmptyCellsGiveOneEntryBelowTheClearText) {
  EXPECT_TRUE(g->GetFilter(2, false, false));
  // An entry is the text shown, then a tab and the condition where one is needed. For the empty
  // text nothing precedes the tab, and the condition is a pair of quotes.
  EXPECT_EQ((std::vector<std::wstring>{L"(All)", L"\t\"\""}), Entries());
}

TEST_F(FilterList, TextsWithBlanksCarryAQuotedCondition) {
  g->SetCells(1, 1, L"say \"hi\" now");
  // Markup is removed before texts are compared, so this row and the next give a single entry,
  // "plain".
  g->SetCells(1, 2, L"<b>plain</b>");
  g->SetCells(1, 3, L"plain");
  g->SetCells(1, 4, L"in a node row");
  // A cell holding just a blank adds no entry of its own; the list still has one entry for empty
  // cells.
  g->SetCells(1, 6, L" ");
  g->GetFilter(1, false, false);
  // "plain" has no blanks and needs no condition. The text with blanks is put in quotes and the
  // quotes inside it are doubled. The entries are in order of text, and the node row's text is
  // absent.
  EXPECT_EQ((std::vector<std::wstring>{L"(All)", L"\t\"\"", L"plain", L"say \"hi\" now\t\"say \"\"hi\"\" now\""}),
            Entries());
  g->GetFilter(1, true, false);
  EXPECT_EQ(2u, Entries().size()) << "the first entry only, below the clear text";
}

TEST_F(FilterList, TheEventSeesTheListLast) {
  Integer column = -1;
  g->OnGetColumnFilter = [&](TObject*, Integer c, TStrings* l) {
    column = c;
    // The event may change the finished list. Emptying it makes GetFilter answer false, so there
    // is nothing to offer.
    l->Clear();
  };
  EXPECT_FALSE(g->GetFilter(3, false, false));
  EXPECT_EQ(3, column);
  g->FFilterDropDownAuto = false;
  g->OnGetColumnFilter = nullptr;
  EXPECT_FALSE(g->GetFilter(3, false, false)) << "no automatic list";
}

}  // namespace
