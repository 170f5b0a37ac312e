// One form with every standard control, as Windows draws them (the picture
// in the documentation).
#include "test_controls_util.h"
#include "tools/pictures/DemoForm.h"

using namespace ControlsTest;

using DemoForm::TDemoForm;

TEST(DemoForm, EveryControlIsShownOnOneForm) {
  TDemoForm form(nullptr);
  form.SetLeft(10);
  form.SetTop(10);
  form.Show();
  Pump();
  form.Update();
  // Every windowed control has its visible window inside the form.
  std::vector<TWinControl*> windows;
  // Held in a std::function because the lambda calls itself by name. Controls without a window of
  // their own fail the cast and are passed over.
  std::function<void(TWinControl*)> walk = [&](TWinControl* w) {
    for (Integer i = 0; i < w->GetControlCount(); ++i)
      if (auto* c = dynamic_cast<TWinControl*>(w->GetControls(i))) {
        windows.push_back(c);
        walk(c);
      }
  };
  walk(&form);
  // A lower bound, so the form may gain controls without breaking the test.
  EXPECT_GE(windows.size(), 19u);
  for (TWinControl* w : windows) {
    ASSERT_TRUE(w->HandleAllocated()) << AnsiString(WideToUtf8(w->ClassName()));
    EXPECT_TRUE(IsWindowVisible(w->GetHandle())) << AnsiString(WideToUtf8(w->ClassName()));
  }
  EXPECT_TRUE(GetMenu(form.Handle()));
  EXPECT_EQ(form.Status->GetTop() + form.Status->GetHeight(), form.GetClientHeight());
}

TEST(DemoForm, PanelAndShapeDrawThemselves) {
  ShownForm f;
  auto* panel = new TPanel(f.get());
  panel->SetParent(f.get());
  panel->SetBounds(0, 0, 100, 40);
  panel->SetColor(clWhite);
  auto* child = new TTestEdit(f.get());
  child->SetParent(panel);
  // The child fills the panel less the bevel: one pixel on either side leaves 100 - 2 = 98. An
  // inner bevel takes one more pixel, which moves the child to 2 at once.
  child->SetAlign(alClient);
  // The bevel keeps aligned children off the edge.
  EXPECT_EQ(child->GetLeft(), 1);
  EXPECT_EQ(child->GetWidth(), 98);
  panel->SetBevelInner(bvLowered);
  EXPECT_EQ(child->GetLeft(), 2);
  // Gone before the panel is painted, so the pixels read below are the panel's own.
  delete child;

  TBitmap bmp;
  bmp.SetPixelFormat(pf24bit);
  bmp.SetSize(100, 40);
  panel->PaintTo(bmp.GetCanvas()->GetHandle(), 0, 0);
  EXPECT_EQ(bmp.GetCanvas()->GetPixels(0, 0), ColorToRGB(clBtnHighlight)) << "raised outer edge";
  EXPECT_EQ(bmp.GetCanvas()->GetPixels(99, 39), ColorToRGB(clBtnShadow));
  EXPECT_EQ(bmp.GetCanvas()->GetPixels(1, 1), ColorToRGB(clBtnShadow)) << "lowered inner edge";
  EXPECT_EQ(bmp.GetCanvas()->GetPixels(10, 5), ColorToRGB(clWhite));

  auto* shape = new TShape(f.get());
  shape->SetParent(f.get());
  // In a box of 40 by 20 the circle has a diameter of 20 and spans x from 10 to 30. The point (3,
  // 10) is therefore outside it, though an ellipse filling the box would cover it.
  shape->SetBounds(0, 50, 40, 20);
  shape->SetShape(stCircle);
  shape->GetBrush()->SetColor(clRed);
  TBitmap sb;
  sb.SetPixelFormat(pf24bit);
  sb.SetSize(40, 20);
  sb.GetCanvas()->GetBrush()->SetColor(clWhite);
  sb.GetCanvas()->FillRect(TRect(0, 0, 40, 20));
  TCanvas* c = shape->Canvas();
  // The shape's canvas borrows the bitmap's device context for one Paint. It must be let go
  // afterwards, since the bitmap is destroyed before the form that owns the shape.
  c->SetHandle(sb.GetCanvas()->GetHandle());
  shape->Paint();
  c->SetHandle(nullptr);
  EXPECT_EQ(sb.GetCanvas()->GetPixels(20, 10), ColorToRGB(clRed)) << "circle centred in the wide box";
  EXPECT_EQ(sb.GetCanvas()->GetPixels(3, 10), ColorToRGB(clWhite)) << "a circle, not an ellipse";
}
