// What the typed edit paints over the system edit: the flat line, the prompt
// of an empty value, the error underline, coloured borders and its own
// disabled text. Pixels are read back from the screen.
#include "EditorsTestUtil.h"

using namespace EditorsTest;
using namespace VuzEzod;

namespace {

// Lets the edit paint, then reads its client (or window) pixels.
struct Pixels {
  // Together with window this fixes the coordinates of At and Count: the client area by default,
  // the whole window with its frame when window is true.
  HWND h;
  bool window;
  explicit Pixels(TWinControl* c, bool Window = false) : h(c->Handle()), window(Window) {
    // RDW_UPDATENOW sends the paint messages within this call and RDW_FRAME includes the border,
    // so what is read next is current. Nothing is copied: At and Count read the screen when
    // called, so a change to the edit needs a new Pixels.
    RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
  }
  COLORREF At(int x, int y) const {
    HDC dc = window ? GetWindowDC(h) : GetDC(h);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(h, dc);
    return c;
  }
  // Pixels of colour c in the rectangle.
  int Count(RECT r, COLORREF c) const {
    HDC dc = window ? GetWindowDC(h) : GetDC(h);
    int n = 0;
    // Right and bottom are exclusive, as in Win32 rectangles, so the result of Client can be
    // passed whole. Only exact matches count; the blended pixels of smoothed text do not.
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (GetPixel(dc, x, y) == c) ++n;
    ReleaseDC(h, dc);
    return n;
  }
};

RECT Client(TWinControl* c) {
  RECT r;
  GetClientRect(c->Handle(), &r);
  return r;
}

}  // namespace

TEST(TypedEditPaint, FlatEditsDrawABottomLineGreyWhenDisabled) {
  EditForm f;
  f->SetFlat(true);
  f->Clear();
  f.Leave();
  RECT r = Client(f.edit);
  Pixels p(f.edit);
  // GetClientRect gives a bottom one past the last row, so the line is expected at r.bottom - 1.
  // The middle of the row keeps clear of the corners.
  EXPECT_EQ(p.At(r.right / 2, r.bottom - 1), RGB(0, 0, 0));
  EXPECT_NE(p.At(r.right / 2, 0), RGB(0, 0, 0)) << "no top line";
  EXPECT_NE(p.At(0, r.bottom / 2), RGB(0, 0, 0)) << "no left line";
  f->SetEnabled(false);
  Pixels q(f.edit);
  EXPECT_EQ(q.At(r.right / 2, r.bottom - 1), RGB(128, 128, 128));
  f->SetEnabled(true);
  f->SetSoftBorder(true);
  Pixels s(f.edit);
  EXPECT_EQ(s.At(r.right - 1, r.bottom / 2), RGB(0, 0, 0)) << "a soft frame has a right edge";
}

TEST(TypedEditPaint, PromptShowsWhileEmptyAndUnfocused) {
  EditForm f;
  f->SetEmptyText(L"Name");
  RECT r = Client(f.edit);
  const COLORREF grey = RGB(128, 128, 128);
  f.Leave();
  // The amount of pure grey depends on the font, so the test asks for more than 10 pixels instead
  // of an exact number.
  EXPECT_GT(Pixels(f.edit).Count(r, grey), 10);
  f.Focus();
  EXPECT_EQ(Pixels(f.edit).Count(r, grey), 0);
  f->SetEmptyTextFocused(true);
  EXPECT_GT(Pixels(f.edit).Count(r, grey), 10);
  // The focus stays where it was, so only the new text can have removed the prompt.
  f->SetText(L"x");
  EXPECT_EQ(Pixels(f.edit).Count(r, grey), 0);
}

TEST(TypedEditPaint, ErrorUnderlineMarksItsCharactersWhileUnfocused) {
  EditForm f;
  f->SetText(L"abcdefg");
  // The position is zero-based: 2 with length 3 covers the indexes 2, 3 and 4. PosFromChar(5)
  // below is therefore the left edge of f, where the mark ends.
  f->SetErrorMarkerPos(2);
  f->SetErrorMarkerLen(3);
  f.Leave();
  RECT r = Client(f.edit);
  const COLORREF red = RGB(255, 0, 0);
  TPoint c = f->PosFromChar(2), e = f->PosFromChar(5);
  Pixels p(f.edit);
  // Three pixels of slack on the right let the underline run slightly past e; the count over a and
  // b stops short of c for the same reason.
  EXPECT_GT(p.Count({c.X, 0, e.X + 3, r.bottom}, red), 5) << "under c, d and e";
  EXPECT_EQ(p.Count({0, 0, c.X - 1, r.bottom}, red), 0) << "not under a and b";
  f.Focus();
  EXPECT_EQ(Pixels(f.edit).Count(r, red), 0);
}

TEST(TypedEditPaint, BorderColourFollowsTheFocus) {
  EditForm f;
  f->SetBorderColor(clRed);
  f->SetFocusBorderColor(clBlue);
  f.Leave();
  EXPECT_EQ(Pixels(f.edit, true).At(0, 0), RGB(255, 0, 0));
  f.Focus();
  EXPECT_EQ(Pixels(f.edit, true).At(0, 0), RGB(0, 0, 255));
}

TEST(TypedEditPaint, DisabledTextInItsOwnColourKeepsPasswordsHidden) {
  EditForm f;
  f->SetPrefix(L"<<<<");
  f->SetText(L"MMM");
  f->SetDisabledTextColor(clRed);
  f->SetEnabled(false);
  RECT r = Client(f.edit);
  const COLORREF red = RGB(255, 0, 0);
  // The value alone, from (1, 1): the prefix would push it far right.
  HDC dc = GetDC(f->Handle());
  // Without the edit's font the extents would be measured in the default font of the DC and the
  // rectangles below would not fit the drawn text.
  HGDIOBJ old = SelectObject(dc, f->GetFont()->GetHandle());
  SIZE mmm{}, star{};
  GetTextExtentPoint32W(dc, L"MMM", 3, &mmm);
  GetTextExtentPoint32W(dc, L"***", 3, &star);
  SelectObject(dc, old);
  ReleaseDC(f->Handle(), dc);
  Pixels p(f.edit);
  EXPECT_GT(p.Count({1, 0, 1 + mmm.cx, r.bottom}, red), 10);
  // Had the prefix been drawn too, the red text would reach beyond the width of MMM.
  EXPECT_EQ(p.Count({mmm.cx + 2, 0, r.right, r.bottom}, red), 0);
  int mmmRed = p.Count(r, red);
  f->SetEditType(etPassword);
  f->SetText(L"MMM");
  f->SetEnabled(false);
  Pixels q(f.edit);
  EXPECT_GT(q.Count({1, 0, 1 + star.cx, r.bottom}, red), 3);
  // Three stars colour a different number of pixels than three Ms in the same font, so an equal
  // count would mean that the value itself was drawn.
  EXPECT_NE(q.Count(r, red), mmmRed) << "stars, not the password";
}
