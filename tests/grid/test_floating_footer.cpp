// The floating footer: its row bookkeeping when shown, hidden and restyled,
// the panel's painting by style, the column template, hints and clicks.
#include <functional>

#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/view/FooterPanel.h"
#include "grid/view/SearchPanel.h"
#include "grid_paint_util.h"
#include "grid_test_util.h"

namespace {

using GridTest::Pump;

// A grid that notes which footer columns it was asked to calculate.
class TFooterGrid : public TZorOdudazEviv {
 public:
  using TZorOdudazEviv::TZorOdudazEviv;
  // Notes the column and then runs the real calculation, so the grid behaves as usual while a test
  // can see what was asked for.
  void CalcFooter(Integer ACol) override {
    Calculated.push_back(ACol);
    TZorOdudazEviv::CalcFooter(ACol);
  }
  std::vector<Integer> Calculated;
};

// A shown grid of 6 columns and 10 rows. Column 1 holds "r1" to "r9" under the heading, so a text
// tells which data row it came from, and row 9 is the last.
struct FooterGrid : GridTest::ShownGridOf<TFooterGrid> {
  TFloatingFooter* ff;
  TFooterPanel* panel;
  FooterGrid() : ShownGridOf(6, 10) {
    ff = grid->GetFloatingFooter();
    panel = grid->GetFooterPanel();
    for (Integer r = 1; r < 10; ++r) grid->SetCells(1, r, L"r" + IntToStr(r));
  }
  Integer Rows() { return grid->GetRowCountEx(); }
};

// The steps run one after another on the same grid, and each expectation depends on the steps
// before it. Fixed footers, for example, are 1 when the fixed-last-row style is shown from hidden,
// but 0 when that style is chosen while the preview is showing.
TEST(FloatingFooter, RowsFollowTheStyleAndVisibility) {
  FooterGrid g;
  struct Step {
    const char* what;
    std::function<void()> act;
    // The last row still counts while it is hidden under the panel: 10 rows with hideLastRow set.
    // The preview styles add a row of their own, which makes 11.
    Integer rows, fixedFooters;
    bool hideLastRow, panelShown;
  };
  const Step steps[] = {
      {"fixed last row shown", [&] { g.ff->SetVisible(true); }, 10, 1, true, true},
      {"shown again", [&] { g.ff->SetVisible(true); }, 10, 1, true, true},
      {"fixed last row hidden", [&] { g.ff->SetVisible(false); }, 10, 0, false, false},
      {"column preview shown", [&] { g.ff->SetFooterStyle(fsColumnPreview); g.ff->SetVisible(true); }, 11, 0, false,
       true},
      {"shown again", [&] { g.ff->SetVisible(true); }, 11, 0, false, true},
      {"back to fixed last row", [&] { g.ff->SetFooterStyle(fsFixedLastRow); }, 10, 0, true, true},
      {"custom preview", [&] { g.ff->SetFooterStyle(fsCustomPreview); }, 11, 0, true, true},
      {"hidden", [&] { g.ff->SetVisible(false); }, 10, 0, false, false},
  };
  for (const Step& s : steps) {
    s.act();
    Pump();
    EXPECT_EQ(s.rows, g.Rows()) << s.what;
    EXPECT_EQ(s.fixedFooters, g.grid->GetFixedFooters()) << s.what;
    EXPECT_EQ(s.hideLastRow, g.grid->GetHideLastRow()) << s.what;
    EXPECT_EQ(s.panelShown, g.panel->GetVisible()) << s.what;
    EXPECT_EQ(s.panelShown ? 21 : 0, g.panel->GetHeight()) << s.what << ": one less than the row height";
  }
}

TEST(FloatingFooter, ThePreviewRowLeavesTheLastRowInPlace) {
  FooterGrid g;
  // This style adds row 10 below the data instead of covering row 9, and hiding the footer must
  // remove that added row and no other.
  g.ff->SetFooterStyle(fsColumnPreview);
  g.ff->SetVisible(true);
  EXPECT_EQ(L"r9", g.grid->GetCells(1, 9)) << "the last data row stays";
  EXPECT_EQ(L"", g.grid->GetCells(1, 10)) << "the row under the panel is empty";
  g.ff->SetVisible(false);
  EXPECT_EQ(10, g.Rows());
  EXPECT_EQ(L"r9", g.grid->GetCells(1, 9)) << "taking the row back keeps the last data row";
}

TEST(FloatingFooter, ColumnCalculationsLiveInTheLastRow) {
  FooterGrid g;
  EXPECT_EQ(acNONE, g.ff->GetColumnCalc(2));
  g.ff->SetColumnCalc(2, acSUM);
  EXPECT_EQ(acSUM, g.ff->GetColumnCalc(2));
  // The calculation type is kept in the properties of the last row's cell, here row 9.
  EXPECT_EQ(acSUM, g.grid->GetCellProperties(2, 9)->FCalcType);
  // Setting the type calculates that column once, and reading it calculates nothing.
  EXPECT_EQ(std::vector<Integer>{2}, g.grid->Calculated);
}

TEST(FloatingFooter, TemplateReplacesColumnReferences) {
  FooterGrid g;
  g.grid->SetCells(1, 3, L"5");
  g.grid->SetCells(2, 3, L"7");
  // The focused row supplies the values, here "5" and "7" from row 3. A reference that names no
  // column, such as <#x> or <#99>, becomes empty text, while one without its closing bracket stays
  // as written.
  g.grid->FocusCell(1, 3);
  const struct {
    const wchar_t* tpl;
    const wchar_t* text;
  } cases[] = {
      {L"Total <#1> of <#2>", L"Total 5 of 7"},
      {L"<b>no marker</b>", L"<b>no marker</b>"},
      {L"a<#x>b", L"ab"},
      {L"<#1><#1>", L"55"},
      {L"x <#2", L"x <#2"},
      {L"<#99>!", L"!"},
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, g.panel->HTMLColReplace(c.tpl)) << std::wstring(c.tpl).size();
}

TEST(FloatingFooter, TemplateReadsTheCurrentRowAsShown) {
  // Rows out of sight above the current row, or the rows reordered: the
  // template shows what the user sees in the current row (display row 3).
  const struct {
    const char* name;
    std::function<void(TFooterGrid*)> act;
    // The text expected in display row 3. Hiding rows 1 and 2 leaves r3, r4, r5, and a contracted
    // node over rows 1 to 3 leaves r1, r4, r5, so both give r5. Sorted downwards the rows start
    // r9, r8, r7.
    const wchar_t* shown;
  } cases[] = {
      {"hidden rows", [](TFooterGrid* g) { g->HideRows(1, 2); }, L"r5"},
      {"a contracted node", [](TFooterGrid* g) { g->AddNode(1, 3), g->ContractNode(1); }, L"r5"},
      {"a filter",
       [](TFooterGrid* g) {
         // Only even rows pass, so r2, r4 and r6 are the first three shown.
         g->OnCustomFilter = [](TObject*, Integer row, bool& accept) { accept = row % 2 == 0; };
         g->SetFilterActive(true);
       },
       L"r6"},
      {"a sort", [](TFooterGrid* g) { g->Sort(1, sdDescending); }, L"r7"},
      {"hidden rows and a sort", [](TFooterGrid* g) { g->HideRows(1, 2), g->Sort(1, sdDescending); }, L"r7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FooterGrid g;
    c.act(g.grid);
    g.grid->FocusCell(1, 3);
    EXPECT_EQ(g.grid->GetCellEx(1, 3), c.shown);
    EXPECT_EQ(UnicodeString(L"at ") + c.shown, g.panel->HTMLColReplace(L"at <#1>"));
  }
}

TEST(FloatingFooter, PaintsTheLastRowAndABorderUpToThePaintedWidth) {
  FooterGrid g;
  // Three columns leave part of the panel uncovered, so painting beyond the last cell can be
  // checked as well.
  g.grid->SetColCount(3);
  g.grid->SetCells(1, 9, L"Sum");
  g.ff->SetVisible(true);
  g.ff->SetColor(0x00FFFF);
  Pump();
  const Integer w = g.panel->GetWidth(), h = g.panel->GetHeight();
  GridPaintTest::TDib dib(w, h);
  g.panel->PaintTo(dib.DC, 0, 0);
  const Integer columns = 3 * g.grid->GetDefaultColWidth();
  EXPECT_EQ(TColor(clNone), g.ff->GetBorderColor());
  EXPECT_NE(0x0000FF, dib.At(10, 0)) << "no border line";
  EXPECT_EQ(dib.At(w - 2, h / 2), ColorToRGB(g.grid->GetColor())) << "beyond the columns the grid's colour";
  // The rectangle is drawn in from the cell's edges to keep the grid lines out of the count. Any
  // pixel that differs from the background sampled at its right side then belongs to the text.
  const TRect cell1(g.grid->GetDefaultColWidth() + 2, 2, 2 * g.grid->GetDefaultColWidth() - 2, h - 1);
  EXPECT_GT(dib.CountOther(cell1, dib.At(cell1.Right - 1, h / 2)), 0) << "the footer row's text";

  g.ff->SetBorderColor(0x0000FF);
  g.panel->PaintTo(dib.DC, 0, 0);
  EXPECT_EQ(0x0000FF, dib.At(10, 0));
  // The pixels 5 before and 5 after the end of the third column show where the border line stops.
  EXPECT_EQ(0x0000FF, dib.At(columns - 5, 0));
  EXPECT_NE(0x0000FF, dib.At(columns + 5, 0)) << "the line ends where the cells end";

  // Custom painting gets the whole panel.
  std::vector<Integer> painted;
  g.grid->OnFooterPaint = [&](TObject* Sender, Integer Col, TCanvas* Canvas, const TRect& R) {
    EXPECT_EQ(g.panel, Sender);
    painted.push_back(Col);
    Canvas->GetBrush()->SetColor(0x00FF00);
    Canvas->FillRect(R);
  };
  g.panel->PaintTo(dib.DC, 0, 0);
  EXPECT_EQ((std::vector<Integer>{1, 2}), painted) << "the scrolled columns through the event";
  g.ff->SetColumn(2);
  g.ff->SetFooterStyle(fsCustomPaint);
  Pump();
  // The pump may already have painted the panel through the handler, so the list is emptied to
  // count just the PaintTo call below.
  painted.clear();
  g.panel->PaintTo(dib.DC, 0, 0);
  EXPECT_EQ(std::vector<Integer>{2}, painted);
  EXPECT_EQ(0x0000FF, dib.At(w - 3, 0)) << "the line runs along the whole panel";
}

// Once a panel is deleted, the grid's own pointer to it must be null. The calls that follow would
// reach the freed panel otherwise. From here on g.panel dangles, so the test asks the grid
// instead.
TEST(FloatingFooter, AFreedPanelIsForgotten) {
  FooterGrid g;
  g.ff->SetVisible(true);
  delete g.panel;
  EXPECT_EQ(nullptr, g.grid->GetFooterPanel());
  g.ff->SetColor(clRed);  // repaints the panel, when there is one
  g.ff->SetVisible(false);
  delete g.grid->FSearchPanel;
  EXPECT_EQ(nullptr, g.grid->FSearchPanel);
  g.grid->GetSearchFooter()->SetVisible(true);
  Pump();
}

TEST(FloatingFooter, HintsAndClicksNameTheColumnUnderTheMouse) {
  FooterGrid g;
  g.grid->SetColCount(12);
  g.grid->SetFixedCols(2);
  g.ff->SetVisible(true);
  g.ff->SetShowHint(true);
  EXPECT_TRUE(g.panel->GetShowHint());
  Pump();
  const Integer cw = g.grid->GetDefaultColWidth();
  std::vector<std::pair<Integer, Integer>> hints;
  g.grid->OnGridHint = [&](TObject*, Integer ARow, Integer ACol, UnicodeString&) { hints.push_back({ARow, ACol}); };
  THintInfo info;
  info.CursorPos = TPoint(5, 5);
  // CM_HINTSHOW answers 0 to let the hint appear and another value to hold it back. The event
  // names row 9, the row the footer stands for, and column 0, which lies under the point 5,5.
  EXPECT_EQ(0, g.panel->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)));
  EXPECT_EQ((std::vector<std::pair<Integer, Integer>>{{9, 0}}), hints);
  EXPECT_EQ(0, g.panel->GetLastHintCol());
  g.ff->SetShowHint(false);
  EXPECT_NE(0, g.panel->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info))) << "hints off";

  g.grid->SetLeftCol(4);
  Pump();
  std::vector<std::pair<Integer, Integer>> clicks;
  g.grid->OnClickCell = [&](TObject*, Integer ARow, Integer ACol) { clicks.push_back({ARow, ACol}); };
  // Two fixed columns come first, so a point 5 pixels past them is in the first scrolled column,
  // which is column 4 after SetLeftCol(4).
  const LPARAM p = MAKELPARAM(2 * cw + 5, 5);
  PostMessageW(g.panel->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, p);
  PostMessageW(g.panel->GetHandle(), WM_LBUTTONUP, 0, p);
  Pump();
  EXPECT_EQ((std::vector<std::pair<Integer, Integer>>{{9, 4}}), clicks) << "the first scrolled-in column";
}

}  // namespace
