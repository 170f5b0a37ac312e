// Where the popup opens: below or above the edit by DropPosition, inside the
// work area on every edge, and its size from settings, content and the
// user's last size.
#include "DropDownTestUtil.h"

using namespace DropDownTest;

namespace {
TRect WorkArea() {
  RECT r{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
  return TRect(r);
}

// A borderless form at (x, y) holding one drop-down at its top-left corner.
struct Placed {
  std::unique_ptr<TForm> form;
  TTestListDropDown* dd;
  Placed(int x, int y, TDropPosition pos, TBorderStyle border = bsSingle) : form(std::make_unique<TForm>(nullptr)) {
    form->SetBorderStyle(bsNone);
    form->SetBounds(x, y, 200, 40);
    form->Show();
    Pump();
    dd = Make<TTestListDropDown>(form.get());
    dd->SetBounds(0, 0, 150, 21);
    dd->SetBorderStyle(border);
    dd->SetDropPosition(pos);
    dd->ShowDropDown();
    Pump();
  }
  ~Placed() {
    dd->HideDropDown(true);
    Pump();
  }
};
}  // namespace

TEST(DropDownPlacement, BelowOrAboveTheEditAndInsideTheWorkAreaOnEveryEdge) {
  const TRect wa = WorkArea();
  const int midX = wa.Left + 300, midY = wa.Top + 300;
  // The popup is the list (150 x 80) between header and footer (22 each)
  // inside a 1-pixel frame: 150 x 126.
  const int W = 150, H = 126;
  enum Side { Below, Above };
  struct Case {
    const char* name;
    int x, y;
    TDropPosition pos;
    TBorderStyle border;
    Side side;
    int expectLeft;  // INT_MIN: the edit's left
    int expectTop;   // INT_MIN: by side
  } cases[] = {
      {"down", midX, midY, dpDown, bsSingle, Below, INT_MIN, INT_MIN},
      {"up", midX, midY, dpUp, bsSingle, Above, INT_MIN, INT_MIN},
      {"auto with room below", midX, midY, dpAuto, bsSingle, Below, INT_MIN, INT_MIN},
      {"auto near the bottom", midX, wa.Bottom - 60, dpAuto, bsSingle, Above, INT_MIN, INT_MIN},
      {"right edge", wa.Right - 100, midY, dpDown, bsSingle, Below, wa.Right - W, INT_MIN},
      {"left edge", wa.Left - 50, midY, dpDown, bsSingle, Below, wa.Left, INT_MIN},
      {"bottom edge, forced down", midX, wa.Bottom - 60, dpDown, bsSingle, Below, INT_MIN, wa.Bottom - H},
      {"top edge, forced up", midX, wa.Top + 10, dpUp, bsSingle, Above, INT_MIN, wa.Top},
  };
  for (const Case& c : cases) {
    Placed p(c.x, c.y, c.pos, c.border);
    ASSERT_TRUE(PopupOpen(p.dd)) << c.name;
    const TRect e = EditRect(p.dd), r = PopupRect(p.dd);
    EXPECT_EQ(r.Width(), W) << c.name;
    EXPECT_EQ(r.Height(), H) << c.name;
    EXPECT_EQ(r.Left, c.expectLeft == INT_MIN ? e.Left : c.expectLeft) << c.name;
    const int top = c.expectTop != INT_MIN ? c.expectTop : c.side == Below ? e.Bottom - 1 : e.Top - H;
    EXPECT_EQ(r.Top, top) << c.name;
    EXPECT_GE(r.Left, wa.Left) << c.name;
    EXPECT_LE(r.Right, wa.Right) << c.name;
    EXPECT_GE(r.Top, wa.Top) << c.name;
    EXPECT_LE(r.Bottom, wa.Bottom) << c.name;
  }
}

TEST(DropDownPlacement, AnEditWithoutBorderOpensOnePixelFurtherOut) {
  const TRect wa = WorkArea();
  Placed down(wa.Left + 300, wa.Top + 300, dpDown, bsNone);
  TRect e = EditRect(down.dd), r = PopupRect(down.dd);
  EXPECT_EQ(r.Left, e.Left - 1);
  EXPECT_EQ(r.Top, e.Bottom);
}

TEST(DropDownPlacement, TheUsersSizeIsKeptUntilReset) {
  ShownForm form;
  auto* dd = Make<TTestListDropDown>(form.get());
  dd->SetBounds(10, 10, 150, 21);
  dd->GetDropDownHeader()->SetVisible(false);
  dd->GetDropDownFooter()->SetVisible(false);
  dd->ShowDropDown();
  Pump();
  EXPECT_EQ(PopupRect(dd).Height(), 82) << "frame and list";
  // The user drags the size grip.
  SetWindowPos(dd->GetDropDownForm()->GetHandle(), nullptr, 0, 0, 260, 140, SWP_NOMOVE | SWP_NOZORDER);
  dd->HideDropDown(false);
  dd->ShowDropDown();
  Pump();
  EXPECT_EQ(PopupRect(dd).Width(), 260);
  EXPECT_EQ(PopupRect(dd).Height(), 140);
  dd->HideDropDown(false);
  dd->SetDropDownWidth(200);  // drops the user's width only
  dd->ShowDropDown();
  Pump();
  EXPECT_EQ(PopupRect(dd).Width(), 200);
  EXPECT_EQ(PopupRect(dd).Height(), 140);
  dd->HideDropDown(false);
  dd->ResetDropSize();
  dd->SetDropDownWidth(0);
  dd->ShowDropDown();
  Pump();
  EXPECT_EQ(PopupRect(dd).Width(), 150) << "the list's own size again";
  EXPECT_EQ(PopupRect(dd).Height(), 82);
  dd->HideDropDown(false);
}
