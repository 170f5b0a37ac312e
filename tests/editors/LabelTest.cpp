// The attached label: its place at each of the 15 positions, and how it
// follows its control (moves, hides, enables, frees).
#include "vcl/test_controls_util.h"

#include "editors/VuzEzod.h"

using namespace ControlsTest;
using namespace VuzEzod;

// Checks first the arithmetic that places a label and then a live label on a form. Place is called
// without any window, with the control's rectangle, the caption width, the label's size, the
// margin and the border, and its results are compared with a table. The remaining tests create the
// label by giving the edit a caption and then watch it through moves, visibility, enabling,
// clicks, deletion in either order and alignment.
TEST(AttachedLabel, PlacesEachPositionAroundTheControl) {
  // A control at (100, 50), 121 x 21 with a single border; a label 15 high
  // whose caption measures 60 and whose own width is 70; margin 4.
  const TRect r = Bounds(100, 50, 121, 21);
  struct Case {
    TLabelPosition pos;
    Integer left, top;
  } cases[] = {
      {lpLeftTop, 36, 50},        {lpLeftCenter, 36, 52},      {lpLeftBottom, 36, 56},
      {lpTopLeft, 100, 31},       {lpBottomLeft, 100, 75},     {lpLeftTopLeft, 96, 50},
      {lpLeftCenterLeft, 96, 52}, {lpLeftBottomLeft, 96, 56},  {lpTopCenter, 125, 31},
      {lpBottomCenter, 125, 75},  {lpRightTop, 225, 50},       {lpRightCenter, 225, 52},
      {lpRighBottom, 225, 56},    {lpTopRight, 151, 31},       {lpBottomRight, 151, 75},
  };
  // The control's right edge is 221 and its bottom 71. Left positions use the caption width, 100 -
  // 60 - 4 = 36, while flush right ones use the label's own width, 221 - 70 = 151. Centring beside
  // the control takes the border off first: 50 + (21 - 2 - 15) / 2 = 52.
  for (const Case& c : cases) {
    TPoint p = TLabelAttachment::Place(c.pos, r, 60, TPoint(70, 15), 4, 2);
    EXPECT_EQ(p.X, c.left) << "position " << int(c.pos);
    EXPECT_EQ(p.Y, c.top) << "position " << int(c.pos);
  }
  // Centred beside a control lower than the label; a label wider than the
  // control centres over it, reaching out on both sides.
  EXPECT_EQ(TLabelAttachment::Place(lpLeftCenter, Bounds(0, 50, 50, 10), 60, TPoint(70, 15), 4, 2).Y, 47);
  // 100 + (50 - 70) / 2 = 90, so the label sticks out by 10 on each side.
  EXPECT_EQ(TLabelAttachment::Place(lpTopCenter, Bounds(100, 50, 50, 21), 0, TPoint(70, 15), 4, 0).X, 90);
}

TEST(AttachedLabel, FollowsTheEditWhenItMovesHidesAndIsDisabled) {
  ShownForm f;
  auto* e = Make<TVuzEzod>(f.get());
  EXPECT_EQ(e->GetEditLabel(), nullptr) << "no label before a caption";
  EXPECT_EQ(e->GetLabelCaption(), L"");
  e->SetBounds(100, 50, 121, 21);
  e->SetLabelCaption(L"Name");
  TVuzEzodLabel* l = e->GetEditLabel();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->GetParent(), f.get());
  EXPECT_EQ(e->GetLabelCaption(), L"Name");
  // Read from the label, since its width depends on the font; the expected places are worked out
  // from it.
  const Integer w = l->GetWidth();
  EXPECT_EQ(l->GetLeft(), 100 - w - 4);
  EXPECT_EQ(l->GetTop(), 50);

  e->SetLabelPosition(lpTopLeft);
  EXPECT_EQ(l->GetLeft(), 100);
  EXPECT_EQ(l->GetTop(), 50 - l->GetHeight() - 4);

  e->SetBounds(200, 120, 80, 21);
  EXPECT_EQ(l->GetLeft(), 200);
  EXPECT_EQ(l->GetTop(), 120 - l->GetHeight() - 4);
  e->SetLabelPosition(lpBottomRight);
  // The label must move at once on a new margin, without the edit being moved again.
  e->SetLabelMargin(10);
  EXPECT_EQ(l->GetLeft() + l->GetWidth(), 280) << "right edges flush";
  EXPECT_EQ(l->GetTop(), 120 + 21 + 10);

  e->Hide();
  EXPECT_FALSE(l->GetVisible());
  e->Show();
  EXPECT_TRUE(l->GetVisible());

  e->SetEnabled(false);
  EXPECT_FALSE(l->GetEnabled());
  e->SetEnabled(true);
  EXPECT_TRUE(l->GetEnabled());
  e->SetLabelAlwaysEnabled(true);
  e->SetEnabled(false);
  EXPECT_TRUE(l->GetEnabled());
  l->SetEnabled(false);
  EXPECT_TRUE(l->GetEnabled()) << "an always-enabled label enables itself again";
}

TEST(AttachedLabel, ClicksReachTheEditAndGoWithIt) {
  ShownForm f;
  auto* e = Make<TVuzEzod>(f.get());
  e->SetLabelCaption(L"&Code");
  int clicks = 0;
  e->OnLabelClick = [&](TObject* s) {
    // The sender is the edit, not the label that was clicked.
    EXPECT_EQ(s, e);
    ++clicks;
  };
  e->GetEditLabel()->Click();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(e->GetEditLabel()->GetFocusControl(), e);
  Integer before = f->GetControlCount();
  delete e;
  // Both the edit and its label are children of the form, hence two fewer.
  EXPECT_EQ(f->GetControlCount(), before - 2) << "the label goes with its edit";
}

TEST(AttachedLabel, ParentFreeingTheLabelFirstLeavesNoDanglingLabel) {
  auto form = std::make_unique<TForm>(nullptr);
  auto* e = Make<TVuzEzod>(form.get());
  e->SetLabelCaption(L"x");
  TVuzEzodLabel* l = e->GetEditLabel();
  delete l;  // as a parent freeing its children would
  EXPECT_EQ(e->GetEditLabel(), nullptr);
  EXPECT_EQ(e->GetLabelCaption(), L"");
  // Frees the edit after its label is gone, so a pointer kept to the label would be deleted a
  // second time here.
  form.reset();
}

TEST(AttachedLabel, AlignTopLeavesRoomForALeftLabel) {
  ShownForm f;
  auto* e = Make<TVuzEzod>(f.get());
  e->SetLabelCaption(L"Label");
  Integer lw = e->GetEditLabel()->GetWidth();
  e->SetAlign(alTop);
  EXPECT_EQ(e->GetLeft(), lw + 4);
  // Label and margin come off the client width, so the edit still ends at the form's right edge.
  EXPECT_EQ(e->GetWidth(), f->GetClientWidth() - lw - 4);
}
