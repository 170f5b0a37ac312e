// The search bar: shown and laid out from the search footer settings, and
// finding, stepping and closing through keys and clicks posted to it.
#include "grid/model/GridOptions.h"
#include "grid/view/SearchPanel.h"
#include "grid/view/ZevIrorButton.h"
#include "grid/view/ZuvCheckBox.h"
#include "grid_paint_util.h"
#include "grid_test_util.h"
#include "vcl/test_controls_util.h"

namespace {

using GridTest::Pump;

// A shown grid with fruit names in column 1 and the search bar shown.
struct SearchGrid : GridTest::ShownGridOf<GridTest::TRepaintCountingGrid> {
  TSearchPanel* sp;
  TSearchFooter* sf;
  SearchGrid() {
    const wchar_t* fruit[] = {L"apple", L"berry", L"apricot", L"cherry", L"mango", L"Apricot jam", L"date"};
    for (Integer r = 1; r <= 7; ++r) grid->SetCells(1, r, fruit[r - 1]);
    sf = grid->GetSearchFooter();
    sf->SetFindNextCaption(L"Find &next");
    sf->SetFindPrevCaption(L"Find &previous");
    sf->SetHighLightCaption(L"&Highlight");
    sf->SetMatchCaseCaption(L"Match case");
    sf->SetVisible(true);
    sp = grid->FSearchPanel;
    Pump();
  }
  HWND Edit() { return sp->GetEditControl()->GetHandle(); }
  void Type(const std::wstring& text) {
    for (wchar_t c : text) PostMessageW(Edit(), WM_CHAR, c, 1);
    Pump();
  }
  void Key(HWND h, WPARAM vk) {
    const LPARAM scan = LPARAM(MapVirtualKeyW(UINT(vk), MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(h, WM_KEYDOWN, vk, scan | 1);
    PostMessageW(h, WM_KEYUP, vk, scan | 1 | (LPARAM(3) << 30));
    Pump();
  }
  // A click in the middle of a control of the bar: in the bar's window for
  // a windowless button, else in the control's own.
  void Click(TControl* c) {
    auto* w = dynamic_cast<TWinControl*>(c);
    const LPARAM p = w ? MAKELPARAM(c->GetWidth() / 2, c->GetHeight() / 2)
                       : MAKELPARAM(c->GetLeft() + c->GetWidth() / 2, c->GetTop() + c->GetHeight() / 2);
    HWND h = w ? w->GetHandle() : sp->GetHandle();
    PostMessageW(h, WM_MOUSEMOVE, 0, p);
    PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, p);
    PostMessageW(h, WM_LBUTTONUP, 0, p);
    Pump();
  }
  Integer Row() { return grid->GetRowEx(); }
};

TEST(SearchPanel, ShowsAlongTheBottomWithTheFootersSettings) {
  SearchGrid g;
  TSearchPanel* sp = g.sp;
  EXPECT_TRUE(sp->GetVisible());
  EXPECT_EQ(32, sp->GetHeight());
  EXPECT_EQ(g.grid->GetHeight() - 32, sp->GetTop());
  EXPECT_EQ(g.grid->GetClientWidth(), sp->GetWidth());
  EXPECT_EQ(L"Find &next", sp->GetForwardButton()->GetCaption());
  EXPECT_EQ(L"Match case", sp->GetMatchCase()->GetCaption());
  // Left to right from find next, 8 pixels apart.
  TZevIrorButton* fwd = sp->GetForwardButton();
  EXPECT_EQ(140, fwd->GetLeft());
  EXPECT_EQ(fwd->GetLeft() + fwd->GetWidth() + 8, sp->GetBackwardButton()->GetLeft());
  EXPECT_EQ(23, fwd->GetHeight());
  EXPECT_EQ(18, sp->GetMatchCase()->GetHeight());
  g.sf->SetShowFindPrev(false);
  g.sf->SetShowHighLight(false);
  EXPECT_EQ(fwd->GetLeft() + fwd->GetWidth() + 8, sp->GetMatchCase()->GetLeft());
  EXPECT_FALSE(sp->GetBackwardButton()->GetVisible());
  EXPECT_EQ(0, sp->GetBackwardButton()->GetHeight());
  // A hint shows only with a text.
  EXPECT_FALSE(fwd->GetShowHint());
  g.sf->SetHintFindNext(L"Next match");
  EXPECT_TRUE(fwd->GetShowHint());
  EXPECT_EQ(L"Next match", fwd->GetHint());
  // Colours and the top line in the grid-line colour.
  g.sf->SetColor(0x00C0FF);
  g.sf->SetColorTo(clNone);
  g.grid->SetGridLineColor(0x0000FF);
  GridPaintTest::TDib dib(sp->GetWidth(), 32);
  sp->PaintTo(dib.DC, 0, 0);
  EXPECT_EQ(0x0000FF, dib.At(60, 0));
  EXPECT_EQ(0x00C0FF, dib.At(sp->GetWidth() - 3, 20));
  g.sf->SetColorTo(0xFF0000);
  sp->PaintTo(dib.DC, 0, 0);
  EXPECT_NE(dib.At(sp->GetWidth() - 3, 2), dib.At(sp->GetWidth() - 3, 30)) << "a gradient from top to bottom";
}

TEST(SearchPanel, TypingEnablesTheButtonsAndFindsAsYouType) {
  SearchGrid g;
  TSearchPanel* sp = g.sp;
  EXPECT_FALSE(sp->GetForwardButton()->GetEnabled());
  g.Type(L"a");
  EXPECT_TRUE(sp->GetForwardButton()->GetEnabled());
  EXPECT_TRUE(sp->GetBackwardButton()->GetEnabled());
  EXPECT_TRUE(sp->GetHiliteButton()->GetEnabled());
  g.Type(L"pr");
  EXPECT_EQ(3, g.Row()) << "the first cell holding apr";
  g.Key(g.Edit(), VK_BACK);
  g.Key(g.Edit(), VK_BACK);
  g.Key(g.Edit(), VK_BACK);
  EXPECT_EQ(L"", sp->GetEditControl()->GetText());
  EXPECT_FALSE(sp->GetForwardButton()->GetEnabled());
  EXPECT_FALSE(sp->GetHiliteButton()->GetEnabled());
  // Not found: the edit shows the error colour.
  g.Type(L"kiwi");
  EXPECT_EQ(clRed, sp->GetEditControl()->GetColor());
}

TEST(SearchPanel, EnterStepsForwardCtrlEnterBackAndTheButtonsDoTheSame) {
  SearchGrid g;
  g.Type(L"ap");
  EXPECT_EQ(1, g.Row());
  g.Key(g.Edit(), VK_RETURN);
  EXPECT_EQ(3, g.Row());
  EXPECT_EQ(L"ap", g.sp->GetEditControl()->GetText()) << "Enter adds no line";
  g.Click(g.sp->GetForwardButton());
  EXPECT_EQ(6, g.Row()) << "without match case, Apricot jam matches";
  g.Click(g.sp->GetForwardButton());
  EXPECT_EQ(1, g.Row()) << "the search wraps round to the first match";
  {
    ControlsTest::KeyStateScope ctrl({VK_CONTROL});
    g.Key(g.Edit(), VK_RETURN);
  }
  EXPECT_EQ(6, g.Row()) << "Ctrl+Enter goes back, wrapping to the last match";
  g.Click(g.sp->GetBackwardButton());
  EXPECT_EQ(3, g.Row());

  // Match case: the capital A no longer matches.
  g.Click(g.sp->GetMatchCase());
  EXPECT_TRUE(g.sp->GetMatchCase()->GetChecked());
  g.Click(g.sp->GetForwardButton());
  g.Click(g.sp->GetForwardButton());
  EXPECT_EQ(3, g.Row());

  // A handler may stop the wrap.
  g.grid->OnSearchFooterSearchEnd = [](TObject*, bool& ContinueFromStart) { ContinueFromStart = false; };
  g.Click(g.sp->GetForwardButton());
  EXPECT_EQ(3, g.Row());
}

TEST(SearchPanel, EnterOnAnEmptyTextStillAsksForTheNextMatch) {
  SearchGrid g;
  int forward = 0;
  g.sp->OnForwardClick = [&](TObject* Sender) {
    EXPECT_EQ(g.sp, Sender);
    ++forward;
  };
  g.Key(g.Edit(), VK_RETURN);
  EXPECT_EQ(1, forward);
  g.Click(g.sp->GetForwardButton());
  EXPECT_EQ(1, forward) << "the disabled button does not";
}

TEST(SearchPanel, TheHighlightButtonStaysDownAndTheCloseButtonHidesTheBar) {
  SearchGrid g;
  g.Type(L"ap");
  TZevIrorButton* hi = g.sp->GetHiliteButton();
  g.Click(hi);
  EXPECT_TRUE(hi->GetDown());
  g.Click(hi);
  EXPECT_FALSE(hi->GetDown());
  int closed = 0;
  g.grid->OnSearchFooterClose = [&](TObject*) { ++closed; };
  g.grid->Repaints = 0;
  g.Click(g.sp->GetExitButton());
  EXPECT_EQ(1, closed);
  EXPECT_FALSE(g.sf->GetVisible());
  EXPECT_FALSE(g.sp->GetVisible());
  EXPECT_EQ(0, g.sp->GetHeight());
  EXPECT_EQ(0, g.grid->Repaints) << "nothing was highlighted";
  // Hiding the bar while highlighting repaints the grid at once.
  g.sf->SetVisible(true);
  g.Click(hi);
  ASSERT_TRUE(hi->GetDown());
  g.grid->Repaints = 0;
  g.Click(g.sp->GetExitButton());
  EXPECT_EQ(2, closed);
  EXPECT_GT(g.grid->Repaints, 0);
}

TEST(SearchPanel, BelongsToAGridOnly) {
  TForm form(nullptr);
  EXPECT_THROW(TSearchPanel panel(&form), EInvalidCast);
  EXPECT_THROW(TSearchPanel panel(nullptr), EInvalidCast);
}

}  // namespace
