// The search bar: shown and laid out from the search footer settings, and
// finding, stepping and closing through keys and clicks posted to it.
#include "grid_paint_util.h"
#include "search_bar_fixture.h"

namespace {

using GridTest::Pump;
using GridTest::SearchGrid;

// Changes go through the footer settings or the grid, and the results are read from the panel and
// its controls, so this also checks that each setting reaches the bar without a further call.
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
  // With the two buttons between them hidden, match case moves up to the place right after find
  // next, leaving no gap.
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
  // The bitmap has the bar's own height of 32, so row 0 is the top line and the later rows are
  // background. The background is sampled 3 pixels from the right edge, clear of the controls.
  GridPaintTest::TDib dib(sp->GetWidth(), 32);
  sp->PaintTo(dib.DC, 0, 0);
  EXPECT_EQ(0x0000FF, dib.At(60, 0));
  EXPECT_EQ(0x00C0FF, dib.At(sp->GetWidth() - 3, 20));
  // A second colour turns the flat fill into a gradient, so a row near the top and one near the
  // bottom must now differ.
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
  // Adds to the a typed before, so the search text is now apr and the match moves to row 3.
  g.Type(L"pr");
  EXPECT_EQ(3, g.Row()) << "the first cell holding apr";
  // One Backspace for each of the three letters, leaving the edit empty, which must disable the
  // buttons again.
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

// The rows that match ap are 1, 3 and 6, and every step starts from the row the previous one
// reached. Going forward the rows run 1, 3, 6 and back to 1; going back from 1 leads to 6 and then
// 3.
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
    // The inner block limits the held Ctrl key to this one Enter, so the clicks after it run
    // without it.
    ControlsTest::KeyStateScope ctrl({VK_CONTROL});
    g.Key(g.Edit(), VK_RETURN);
  }
  EXPECT_EQ(6, g.Row()) << "Ctrl+Enter goes back, wrapping to the last match";
  g.Click(g.sp->GetBackwardButton());
  EXPECT_EQ(3, g.Row());

  // Match case: the capital A no longer matches.
  g.Click(g.sp->GetMatchCase());
  EXPECT_TRUE(g.sp->GetMatchCase()->GetChecked());
  // Two clicks are needed to tell the cases apart. With row 6 excluded, the search goes from 3
  // round to 1 and on to 3; if it still matched, the same clicks would go to 6 and then end on 1.
  g.Click(g.sp->GetForwardButton());
  g.Click(g.sp->GetForwardButton());
  EXPECT_EQ(3, g.Row());

  // A handler may stop the wrap.
  g.grid->OnSearchFooterSearchEnd = [](TObject*, bool& ContinueFromStart) { ContinueFromStart = false; };
  // Row 3 is now the last match, so going on would wrap to row 1. With the handler refusing, the
  // current row stays where it is.
  g.Click(g.sp->GetForwardButton());
  EXPECT_EQ(3, g.Row());
}

// The edit's Enter key and the button raise the same event, but only the button depends on being
// enabled. The sender is the panel itself, not the control that was used.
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
  // Reset just before the click so that only repaints caused by closing are counted. The highlight
  // button is up at this point, so none are expected.
  g.grid->Repaints = 0;
  g.Click(g.sp->GetExitButton());
  EXPECT_EQ(1, closed);
  // The close button also switches off the footer's own visible setting, which is why the bar is
  // brought back through that setting below.
  EXPECT_FALSE(g.sf->GetVisible());
  EXPECT_FALSE(g.sp->GetVisible());
  EXPECT_EQ(0, g.sp->GetHeight());
  EXPECT_EQ(0, g.grid->Repaints) << "nothing was highlighted";
  // Hiding the bar while highlighting repaints the grid at once.
  g.sf->SetVisible(true);
  g.Click(hi);
  // A fatal check, since the repaint test below means nothing unless highlighting is on.
  ASSERT_TRUE(hi->GetDown());
  g.grid->Repaints = 0;
  g.Click(g.sp->GetExitButton());
  EXPECT_EQ(2, closed);
  // Any number of repaints will do, as the point is only that closing the bar triggers at least
  // one.
  EXPECT_GT(g.grid->Repaints, 0);
}

// The constructor itself refuses an owner that is not a grid, and a null owner fails with the same
// exception, so a panel never exists without its grid.
TEST(SearchPanel, BelongsToAGridOnly) {
  TForm form(nullptr);
  EXPECT_THROW(TSearchPanel panel(&form), EInvalidCast);
  EXPECT_THROW(TSearchPanel panel(nullptr), EInvalidCast);
}

}  // namespace
