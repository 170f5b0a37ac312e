// The drop-down edit's own look and parts: frame colours, the hint of an
// empty field, the focused look of a non-typable drop-down, the attached
// label, copying settings and the version.
#include "DropDownTestUtil.h"

using namespace DropDownTest;

namespace {
// Colour of a pixel of the window as it is on the screen.
TColor ScreenPixel(HWND h, int x, int y) {
  HDC dc = GetWindowDC(h);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(h, dc);
  return TColor(c);
}

bool HasPixel(HWND h, TColor color, int w, int hgt) {
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < hgt; ++y)
      if (ScreenPixel(h, x, y) == ColorToRGB(color)) return true;
  return false;
}

// A drop-down and an edit that holds the focus; Redraw paints the
// drop-down, its frame included, and lets the messages run.
struct LookFixture {
  ShownForm form;
  TZivEduzAzod* dd;
  LookFixture() {
    dd = Make<TZivEduzAzod>(form.get());
    dd->SetBounds(10, 10, 150, 24);
    auto* other = Make<TEdit>(form.get());
    other->SetBounds(10, 60, 80, 21);
    other->SetFocus();
    Pump();
  }
  void Redraw() {
    RedrawWindow(dd->GetHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
  }
};
}  // namespace

TEST(DropDownEditLook, FrameColoursReplaceThePlatformBorder) {
  LookFixture f;
  HWND h = f.dd->GetHandle();
  EXPECT_NE(ScreenPixel(h, 0, 12), clRed) << "the platform's border by default";
  f.dd->SetBorderColor(clRed);
  f.dd->SetFocusBorderColor(clBlue);
  f.Redraw();
  EXPECT_EQ(ScreenPixel(h, 0, 12), clRed);
  f.dd->SetFocus();
  f.Redraw();
  EXPECT_EQ(ScreenPixel(h, 0, 12), clBlue) << "the focus colour while focused";
}

TEST(DropDownEditLook, TheHintShowsInAnEmptyUnfocusedField) {
  LookFixture f;
  f.dd->SetEmptyText(L"Type here");
  f.Redraw();
  EXPECT_TRUE(HasPixel(f.dd->GetHandle(), clGray, 60, 20));
  f.dd->SetText(L"x");
  f.Redraw();
  EXPECT_FALSE(HasPixel(f.dd->GetHandle(), clGray, 60, 20));
}

TEST(DropDownEditLook, ANonTypableDropDownShowsItsValueSelectedWhileFocused) {
  LookFixture f;
  f.dd->SetEditorEnabled(false);
  f.dd->SetText(L"Value");
  f.dd->SetFocus();
  f.Redraw();
  // The whole text area, beyond the text, is the selection bar.
  const int x = f.dd->GetWidth() - f.dd->GetDropDownButtonWidth() - 8;
  EXPECT_EQ(ScreenPixel(f.dd->GetHandle(), x, 8), ColorToRGB(clHighlight));
  f.dd->SetFocusDraw(false);
  f.Redraw();
  EXPECT_NE(ScreenPixel(f.dd->GetHandle(), x, 8), ColorToRGB(clHighlight));
}

TEST(DropDownEditLook, TheLabelIsMadeByItsCaptionAndFollowsTheEdit) {
  ShownForm f;
  auto* dd = Make<TZivEduzAzod>(f.get());
  dd->SetBounds(100, 60, 150, 21);
  EXPECT_EQ(dd->GetLabel(), nullptr);
  EXPECT_EQ(dd->GetLabelCaption(), L"");
  int clicks = 0;
  dd->OnLabelClick = [&](TObject* s) {
    EXPECT_EQ(s, dd);
    ++clicks;
  };
  dd->SetLabelPosition(VuzEzod::lpTopLeft);
  dd->SetLabelCaption(L"Colour");
  TLabel* l = dd->GetLabel();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->GetParent(), f.get());
  EXPECT_EQ(l->GetLeft(), 100);
  EXPECT_EQ(l->GetTop(), 60 - l->GetHeight() - 4);
  dd->SetBounds(120, 80, 150, 21);
  EXPECT_EQ(l->GetLeft(), 120);
  dd->SetLabelPosition(VuzEzod::lpLeftTopLeft);
  EXPECT_EQ(l->GetLeft(), 120 - 4) << "only the margin, not the caption's width";
  dd->Hide();
  EXPECT_FALSE(l->GetVisible());
  dd->Show();
  EXPECT_TRUE(l->GetVisible());
  PostClick(f->GetHandle(), l->GetLeft() + 2, l->GetTop() + 2);
  EXPECT_EQ(clicks, 1);
}

TEST(DropDownEditLook, AssignCopiesSettingsFromDropDownsOnlyAndNeverTheText) {
  TZivEduzAzod a(nullptr), b(nullptr);
  a.SetDropDownColor(clRed);
  a.SetEditType(etNumeric);
  a.SetPrefix(L"#");
  a.SetDropDownButtonWidth(25);
  a.GetDropDownHeader()->SetCaption(L"Head");
  a.SetText(L"5");
  b.SetText(L"keep");
  b.Assign(&a);
  EXPECT_EQ(b.GetDropDownColor(), clRed);
  EXPECT_EQ(b.GetEditType(), etNumeric);
  EXPECT_EQ(b.GetPrefix(), L"#");
  EXPECT_EQ(b.GetDropDownButtonWidth(), 25);
  EXPECT_EQ(b.GetDropDownHeader()->GetCaption(), L"Head");
  EXPECT_EQ(b.TCustomMaskEdit::GetTextValue(), L"keep");
  TEdit e(nullptr);
  b.SetDropDownColor(clBlue);
  b.Assign(&e);
  EXPECT_EQ(b.GetDropDownColor(), clBlue) << "another kind of source changes nothing";
  EXPECT_EQ(b.GetVersion(), L"1.4.2.9");
}
