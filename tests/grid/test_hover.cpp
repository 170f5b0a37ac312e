// The pointer moving over the grid: links entered and left, the hand cursor,
// hovered fixed cells and leaving the grid.
#include <functional>
#include <string>
#include <vector>

#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/view/GridPanels.h"
#include "grid/view/HTMLHintWindow.h"
#include "grid_test_util.h"
#include "mouse_test_util.h"
#include "render/ZezOdorText.h"

using namespace GridTest;

namespace {

struct LinkGrid : MouseDriver {
  std::vector<std::wstring> log;
  LinkGrid() : MouseDriver(4, 6) {
    grid->SetColWidths(1, 300);
    grid->SetCells(1, 2, L"<a href=\"one\">first</a> and <a href=\"two\">second</a> plain text here");
    grid->OnAnchorEnter = [this](TObject*, Integer, Integer, const UnicodeString& a) { log.push_back(L"enter " + a); };
    grid->OnAnchorExit = [this](TObject*, Integer, Integer, const UnicodeString& a) { log.push_back(L"exit " + a); };
  }
  // x pixels from the left edge of cell (1, 2), on the text line.
  void At(Integer x) {
    const TRect r = grid->CellRect(1, 2);
    MovePt(r.Left + x, r.Top + 9);
  }
};

}  // namespace

TEST(GridHover, LinksReportTheAnchorEnteredAndLeft) {
  LinkGrid m;
  m.At(8);
  m.At(12);  // still on the first link: nothing new
  EXPECT_EQ(m.log, (std::vector<std::wstring>{L"enter one"}));
  EXPECT_EQ(m.grid->GetCursor(), crHandPoint);
  m.At(60);  // the second link
  m.At(250);  // plain text in the same cell: the handler hears which link was left
  EXPECT_EQ(m.log, (std::vector<std::wstring>{L"enter one", L"exit one", L"enter two", L"exit two"}));
  EXPECT_NE(m.grid->GetCursor(), crHandPoint);
}

TEST(GridHover, UrlTextShowsTheHandWithoutAnchorEvents) {
  LinkGrid m;
  m.grid->SetURLShow(true);
  m.grid->SetCells(2, 3, L"http://example.org/");
  m.MoveTo(2, 3);
  EXPECT_EQ(m.grid->GetCursor(), crHandPoint);
  EXPECT_TRUE(m.log.empty());
  m.MoveTo(3, 4);
  EXPECT_NE(m.grid->GetCursor(), crHandPoint);
}

TEST(GridHover, FixedCellsHoverUntilThePointerLeaves) {
  MouseDriver m(5, 6);
  m.grid->HoverFixedCells = hfAll;
  m.MoveTo(2, 0);
  EXPECT_EQ(m.grid->FHoverFixedX, 2);
  EXPECT_EQ(m.grid->FHoverFixedY, 0);
  m.MoveTo(0, 3);
  EXPECT_EQ(m.grid->FHoverFixedX, 0);
  EXPECT_EQ(m.grid->FHoverFixedY, 3);
  // An open fixed drop-down menu keeps the hover when the pointer leaves.
  m.grid->FNoMouseLeave = true;
  m.grid->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(m.grid->FHoverFixedX, 0);
  m.grid->FNoMouseLeave = false;
  m.grid->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(m.grid->FHoverFixedX, -1);
}

TEST(GridHover, HeaderModesFollowThePointer) {
  MouseDriver m(5, 6);
  TMouseActions* ma = m.grid->GetMouseActions();
  ma->RowSelect = ma->ColSelect = ma->AllSelect = true;
  struct Case {
    Integer c, r;
    TMouseSelectMode mode;
  } cases[] = {{0, 0, msAll}, {3, 0, msColumn}, {0, 4, msRow}, {2, 2, msNormal}};
  for (const Case& c : cases) {
    m.MoveTo(c.c, c.r);
    EXPECT_EQ(m.grid->FMouseSelectMode, c.mode) << c.c << "," << c.r;
  }
}

TEST(GridHover, CellTooltipsTakeTheirTextAndPlace) {
  MouseDriver m(4, 6);
  m.grid->SetCells(2, 3, L"<b>bold</b> words");
  m.grid->SetCells(1, 2, L"a text far longer than its narrow column");
  m.grid->AddComment(3, 4, L"a remark");
  m.grid->HintColor = clYellow;
  struct Case {
    const char* name;
    Integer c, r;
    std::function<void(TZorOdudazEviv*)> setup;
    const wchar_t* text;
  } cases[] = {
      {"a plain cell keeps the control's hint", 2, 1, nullptr, L"hint"},
      {"a comment", 3, 4, nullptr, L"a remark"},
      {"cell texts without markup", 2, 3, [](TZorOdudazEviv* g) { g->HintShowCells = true; }, L"bold words"},
      {"text too long for its cell", 1, 2, [](TZorOdudazEviv* g) { g->HintShowLargeText = true; },
       L"a text far longer than its narrow column"},
      {"the application's text",
       2, 1,
       [](TZorOdudazEviv* g) {
         g->OnGridHint = [](TObject*, Integer r, Integer c, UnicodeString& s) { s = L"cell " + IntToStr(c) + L"," + IntToStr(r); };
       },
       L"cell 2,1"},
  };
  for (const Case& c : cases) {
    if (c.setup) c.setup(m.grid);
    UnicodeString hint = L"hint";
    bool show = true;
    THintInfo info;
    info.CursorPos = m.Center(c.c, c.r);
    m.grid->ShowHintProc(hint, show, info);
    EXPECT_EQ(hint, c.text) << c.name;
    EXPECT_TRUE(show) << c.name;
    EXPECT_EQ(info.HintColor, clYellow) << c.name;
    EXPECT_EQ(m.grid->FLastHintPos, TPoint(c.c, c.r)) << c.name;
  }
  // Moving to another cell cancels the tooltip's cell.
  m.MoveTo(1, 4);
  EXPECT_EQ(m.grid->FLastHintPos, TPoint(-1, -1));
}

namespace {

// Rests the pointer at client point p until the application shows its
// hint, as a person waiting for it; the hint window then shown, or null.
THintWindow* RestForHint(MouseDriver& m, TPoint p) {
  m.grid->SetShowHint(true);
  Application->CancelHint();
  Application->SetHintPause(10);
  Application->SetHintHidePause(5000);
  m.MovePt(p.X, p.Y);
  auto shown = [] {
    THintWindow* w = Application->GetHintWindow();
    return w && w->HandleAllocated() && IsWindowVisible(w->GetHandle());
  };
  // The hint shows after the application's hint pause, on its own timer.
  const bool ok = ControlsTest::PumpUntil(shown);
  Application->SetHintPause(500);
  Application->SetHintHidePause(2500);
  return ok ? Application->GetHintWindow() : nullptr;
}

// The same, resting on the centre of cell (c, r).
THintWindow* RestForHint(MouseDriver& m, Integer c, Integer r) { return RestForHint(m, m.Center(c, r)); }

}  // namespace

TEST(GridHover, RestingOnACommentCellShowsItsRemarkAsTheHint) {
  MouseDriver m(4, 6);
  m.grid->AddComment(3, 4, L"a remark");
  THintWindow* w = RestForHint(m, 3, 4);
  const UnicodeString text = w ? w->GetText() : UnicodeString();
  Application->CancelHint();
  ASSERT_NE(nullptr, w);
  EXPECT_EQ(text, L"a remark");
}

// A column hidden left of a merged block or inside it: the hint is the one
// of the cell under the pointer (the block's base for a block), and stays
// while the pointer moves within that cell.
TEST(GridHover, AHintBesideOrOnABlockWithAHiddenColumnIsThePointedCells) {
  struct Case {
    const char* name;
    Integer mergeCol, hiddenCol, commentCol;  // storage columns, row 3
    TPoint base;  // as shown
  } cases[] = {
      {"a cell beside a block whose column is hidden", 1, 2, 3, {2, 3}},
      {"a block behind a hidden column", 2, 1, 2, {1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MouseDriver m(5, 6);
    m.grid->AddComment(c.commentCol, 3, L"a remark");
    m.grid->MergeCells(c.mergeCol, 3, 2, 1);
    m.grid->HideColumn(c.hiddenCol);
    Pump();
    // Shown column 2 in both: the cell right of the block, or the block's
    // second shown column.
    const TRect r = m.grid->CellRect(2, 3);
    const TPoint at(r.Right - 10, (r.Top + r.Bottom) / 2);
    THintWindow* w = RestForHint(m, at);
    const UnicodeString text = w ? w->GetText() : UnicodeString();
    const TPoint hintPos = m.grid->FLastHintPos;
    m.MovePt(at.X - 2, at.Y);
    const TPoint afterMove = m.grid->FLastHintPos;
    Application->CancelHint();
    EXPECT_NE(nullptr, w);
    EXPECT_EQ(text, L"a remark");
    EXPECT_EQ(hintPos, c.base);
    EXPECT_EQ(afterMove, c.base) << "a move within the cell keeps its hint";
  }
}

// Wide cell text is stored encoded; the user sees the text itself, in the
// plain hint window decoded, in the rich one (UseInternalHintClass) in the
// font the grid set for wide hints.
TEST(GridHover, WideTextHintsShowTheTextNotItsEncoding) {
  const WideString text = L"\x41F\x440\x438\x432\x435\x442 \x43C\x438\x440";
  const WideString longText = text + text + text;
  struct Case {
    const char* name;
    std::function<void(TZorOdudazEviv*)> setup;
    const WideString& shows;
  } cases[] = {
      {"HintShowCells over a wide cell",
       [&](TZorOdudazEviv* g) {
         g->SetWideCells(2, 3, text);
         g->HintShowCells = true;
       },
       text},
      {"the long text of a wide cell",
       [&](TZorOdudazEviv* g) {
         g->SetWideCells(2, 3, longText);
         g->SetColWidths(2, 30);
         g->HintShowLargeText = true;
       },
       longText},
      {"OnGridWideHint",
       [&](TZorOdudazEviv* g) {
         g->OnGridWideHint = [&](TObject*, Integer r, Integer c, WideString& s) {
           if (c == 2 && r == 3) s = text;
         };
       },
       text},
  };
  for (const Case& c : cases)
    for (bool internal : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (internal ? ", rich hint window" : ", plain hint window"));
      MouseDriver m(4, 6);
      c.setup(m.grid);
      m.grid->UseInternalHintClass = internal;
      m.grid->GetFont()->SetName(L"Courier New");
      THTMLHintWindow::WideFontName = L"Tahoma";
      THintWindow* w = RestForHint(m, 2, 3);
      ASSERT_NE(nullptr, w);
      const UnicodeString shown = w->GetText();
      auto* rich = dynamic_cast<THTMLHintWindow*>(w);
      const UnicodeString fontName = THTMLHintWindow::WideFontName;
      // The rich window draws what it measured: the whole wide text.
      const Integer width = rich ? rich->GetTextWidth() : 0;
      const Integer wideWidth = rich ? rich->CalcHintRect(1008, ZezOdor::EncodeWideStr(c.shows), nullptr).Width() : 0;
      Application->CancelHint();
      THTMLHintWindow::WideFontName = L"Tahoma";
      EXPECT_EQ(L"Courier New", fontName) << "set from the grid's font before the hint";
      if (internal) {
        ASSERT_NE(nullptr, rich);
        EXPECT_GT(width, 0);
        EXPECT_EQ(wideWidth, width);
      } else {
        EXPECT_EQ(nullptr, rich);
        EXPECT_EQ(c.shows, shown);
      }
    }
}

// The hover buttons belong to a grid that has the focus: when the focus goes
// to another control, they go too, though the pointer stays on the row.
TEST(GridHover, HoverButtonsHideWhenTheGridLosesTheFocus) {
  MouseDriver m(4, 6);
  auto* edit = ControlsTest::Make<ControlsTest::TTestEdit>(m.form.get());
  edit->SetBounds(0, 370, 100, 20);
  THoverButtons* hb = m.grid->GetHoverButtons();
  hb->Enabled = true;
  hb->Column = 1;
  hb->MoveActiveRow = false;
  hb->GetButtons()->Add()->SetCaption(L"Go");
  m.grid->SetFocus();
  Pump();
  m.MoveTo(2, 3);
  TNoActiveForm* buttons = m.grid->FButtonForm;
  ASSERT_TRUE(buttons->GetVisible());
  m.PostKey(VK_TAB);
  ASSERT_EQ(edit->GetHandle(), GetFocus()) << "Tab took the focus to the edit";
  EXPECT_FALSE(buttons->GetVisible());
  EXPECT_FALSE(IsWindowVisible(buttons->GetHandle()));
}
