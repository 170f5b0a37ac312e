// The grid's small windows: the metro scrollers, the form that never takes
// the activation, the header drag image, and the hidden-row record.
#include "grid/model/GridNodes.h"
#include "grid/view/GridPanels.h"
#include "grid_paint_util.h"
#include "grid_test_util.h"

namespace {

using GridTest::Pump;

// A shown grid of 100 rows with 10 in view (rows 20 pixels, one fixed row),
// with a vertical scroller of the given height on it.
struct ScrollerGrid : GridTest::ShownGrid {
  TScrollControl* sc;
  explicit ScrollerGrid(Integer rows = 100, Integer height = 220) : ShownGridOf(4, rows) {
    grid->SetDefaultRowHeight(20);
    // Height for ten 20-pixel rows plus the 20-pixel fixed row, with 4 pixels to spare; the thumb
    // numbers in the tests rest on exactly ten rows being in view.
    grid->SetBounds(0, 0, 300, 10 * 20 + 20 + 4);
    sc = new TScrollControl(grid);
    sc->SetParent(grid);
    sc->SetBounds(280, 0, 6, height);
    Pump();
  }
  // Packs two lengths in a point: X is the thumb's start along the scroller, Y its length, not a
  // second coordinate.
  TPoint Thumb() {
    Integer s = 0, l = 0;
    sc->ThumbExtent(s, l);
    return TPoint(s, l);
  }
  // Sends the message straight to the scroller, so the real cursor plays no part. The x of 2 lies
  // inside its 6-pixel width, and the button counts as held for presses and moves but not on
  // release.
  void Mouse(UINT msg, Integer y) { sc->Perform(msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(2, y)); }
};

TEST(MetroScroller, ThumbSizeAndPlace) {
  {
    ScrollerGrid g(100);
    ASSERT_EQ(10, g.grid->GetVisibleRowCount());
    EXPECT_EQ(TPoint(20, 20), g.Thumb()) << "200-pixel track, a tenth in view: 20 pixels, after the fixed row";
  }
  {
    ScrollerGrid g(1000);
    EXPECT_EQ(20, g.Thumb().Y) << "never shorter than 20 pixels";
    g.grid->SetTopRow(1000 - 10);
    // 200 + 20 = 220, the scroller's full height.
    EXPECT_EQ(TPoint(200, 20), g.Thumb()) << "moved back to end at the scroller's end";
  }
}

TEST(MetroScroller, PagesAndDragsTheRows) {
  ScrollerGrid g;
  // With ten rows in view and row 0 fixed, the pages start at rows 1 and 11, so paging up gives 11
  // - 10 = 1.
  g.grid->SetTopRow(11);
  Pump();
  g.Mouse(WM_LBUTTONDOWN, 5);
  g.Mouse(WM_LBUTTONUP, 5);
  EXPECT_EQ(1, g.grid->GetTopRow()) << "paging up from the second page lands on the first normal row";
  // 200 is well below the thumb, so the press pages down: 1 + 10 = 11.
  g.Mouse(WM_LBUTTONDOWN, 200);
  g.Mouse(WM_LBUTTONUP, 200);
  EXPECT_EQ(11, g.grid->GetTopRow());
  // Drag the thumb down by 50 pixels: 50 / (220 - 20) of 100 rows.
  const Integer start = g.Thumb().X + 5;
  // The press must land on the thumb, here 5 pixels past its start, or it would page instead of
  // starting a drag.
  g.Mouse(WM_LBUTTONDOWN, start);
  EXPECT_TRUE(g.sc->GetThumbDragging());
  g.Mouse(WM_MOUSEMOVE, start + 50);
  EXPECT_EQ(11 + 25, g.grid->GetTopRow());
  g.Mouse(WM_LBUTTONUP, start + 50);
  EXPECT_FALSE(g.sc->GetThumbDragging());

  // A scroller no longer than the first row gives no drag ratio: the rows stay.
  ScrollerGrid small(100, 20);
  small.grid->SetTopRow(5);
  small.Mouse(WM_LBUTTONDOWN, 10);
  // The drag does start, so the unchanged top row below comes from the missing ratio (20 - 20
  // leaves nothing to divide by) and not from a press that missed.
  ASSERT_TRUE(small.sc->GetThumbDragging());
  small.Mouse(WM_MOUSEMOVE, 15);
  EXPECT_EQ(5, small.grid->GetTopRow());
}

TEST(MetroScroller, PaintsTheThumbOnlyWhenRowsAreOutOfView) {
  ScrollerGrid g;
  g.sc->SetColor(0x0000FF);
  GridPaintTest::TDib dib(6, 220);
  dib.Fill(clWhite);
  g.sc->PaintTo(dib.DC, 0, 0);
  // The thumb covers y 20 to 39 here: 30 is on it, 100 is below it.
  EXPECT_EQ(0x0000FF, dib.At(1, 30));
  EXPECT_NE(0x0000FF, dib.At(5, 30)) << "the thumb is ScrollWidth thick";
  EXPECT_NE(0x0000FF, dib.At(1, 100));
  // Five rows fit in a view of ten, so no pixel may have the thumb's colour.
  g.grid->SetRowCount(5);
  Pump();
  dib.Fill(clWhite);
  g.sc->PaintTo(dib.DC, 0, 0);
  EXPECT_EQ(0, dib.Count(TRect(0, 0, 6, 220), 0x0000FF));
  // The grid's metro scrollers come once.
  g.grid->CreateMetroScrollers();
  g.grid->CreateMetroScrollers();
  EXPECT_EQ(sdVertical, g.grid->FVScroller->Direction);
  EXPECT_EQ(6, g.grid->FVScroller->GetWidth());
  EXPECT_EQ(6, g.grid->FHScroller->GetHeight());
  g.grid->DestroyMetroScrollers();
  EXPECT_EQ(nullptr, g.grid->FVScroller);
}

TEST(NoActiveForm, NeverTakesTheActivation) {
  GridTest::ShownGrid g;
  TNoActiveForm* form = g.grid->FButtonForm;
  ASSERT_NE(nullptr, form);
  EXPECT_EQ(200, form->GetWidth());
  // Read before the form is shown, to compare with afterwards.
  HWND active = GetActiveWindow();
  form->ShowNoActivate();
  Pump();
  EXPECT_EQ(MA_NOACTIVATE, SendMessageW(form->GetHandle(), WM_MOUSEACTIVATE, WPARAM(form->GetHandle()),
                                        MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)));
  EXPECT_EQ(1, SendMessageW(form->GetHandle(), WM_ACTIVATE, WA_INACTIVE, 0));
  EXPECT_EQ(active, GetActiveWindow());
  // Of the three masked bits only WS_POPUP may be set: the form has no border and is not disabled.
  EXPECT_EQ(WS_POPUP, GetWindowLongW(form->GetHandle(), GWL_STYLE) & (WS_POPUP | WS_BORDER | WS_DISABLED));
  form->Hide();
}

TEST(HeaderDragButton, DrawsMarkupOnlyWhenTheCaptionClosesATag) {
  GridTest::ShownGrid g;
  THeaderDragButton* b = g.grid->MoveButton;
  ASSERT_NE(nullptr, b);
  EXPECT_FALSE(b->GetVisible());
  EXPECT_FALSE(b->GetEnabled());
  b->SetBounds(0, 0, 200, 24);
  // Paints the caption and returns the distance between the leftmost and rightmost ink found in
  // rows 4 to 19.
  auto inkWidth = [&](const UnicodeString& caption) {
    b->SetCaption(caption);
    GridPaintTest::TDib dib(200, 24);
    b->PaintTo(dib.DC, 0, 0);
    // The cell's look may be a gradient: each row is compared with its own
    // colour at the right edge.
    Integer left = 200, right = 0;
    for (Integer y = 4; y < 20; ++y) {
      const TRect ink = dib.Ink(TRect(2, y, 190, y + 1), dib.At(192, y));
      if (ink.Width() > 0) {
        left = std::min<Integer>(left, ink.Left);
        right = std::max<Integer>(right, ink.Right);
      }
    }
    // With no ink at all, left stays 200 and right 0; the clamp turns -200 into 0.
    return std::max<Integer>(0, right - left);
  };
  const Integer plain = inkWidth(L"x");
  // Drawn literally, four characters must take more than three times the width of one x; the eight
  // characters of the next caption stay below that only if their tags are not drawn.
  EXPECT_GT(inkWidth(L"<b x"), 3 * plain) << "other markup is drawn as it stands";
  EXPECT_LT(inkWidth(L"<b>x</b>"), 3 * plain) << "a closing tag lets the renderer draw it";
}

TEST(GridItem, HoldsACopyOfTheRowItWasGiven) {
  TCollection items(CollectionItemClass<TGridItem>());
  auto* item = static_cast<TGridItem*>(items.Add());
  TStringList row;
  row.Add(L"a");
  item->SetItems(&row);
  // Added after SetItems, so a count of 1 shows that the item does not share the caller's list.
  row.Add(L"b");
  EXPECT_EQ(1, item->GetItems()->GetCount());
  item->SetIdx(4);
  item->SetHeight(30);
  item->SetLevel(2);
  EXPECT_EQ(4, item->GetIdx());
  EXPECT_EQ(30, item->GetHeight());
  EXPECT_EQ(2, item->GetLevel());
}

}  // namespace
