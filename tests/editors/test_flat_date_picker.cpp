// The flat date picker: its frame, the self-drawn drop button in the metro
// look and how it follows hover and pressing.
#include "edit_controls_util.h"

#include "editors/RazDateTimePicker.h"

using namespace EditTest;

namespace {

class TTestPicker : public TRazDateTimePicker {
 public:
  using TRazDateTimePicker::TRazDateTimePicker;
  void SetThemed(bool v) { FIsThemed = v; }
};

}  // namespace

TEST(FlatDatePicker, DefaultsAndVersion) {
  ShownForm f;
  auto* p = Make<TRazDateTimePicker>(f.get());
  EXPECT_EQ(p->GetVersion(), L"1.0.0.0");
  EXPECT_EQ(p->GetVersionNr(), 0x01000000);
  p->SetVersion(L"9.9");
  EXPECT_EQ(p->GetVersion(), L"1.0.0.0");
  EXPECT_EQ(p->GetBorderStyle(), bsNone);
  EXPECT_TRUE(p->GetCtl3D());
  EXPECT_TRUE(p->GetDoubleBuffered());
  EXPECT_EQ(p->GetButtonWidth(), GetSystemMetrics(SM_CXVSCROLL) + 2);
  EXPECT_FALSE(p->GetMetroStyleShowing());
}

TEST(FlatDatePicker, MetroButtonInItsColours) {
  ShownForm f;
  auto* p = Make<TRazDateTimePicker>(f.get());
  p->SetMetroStyle(true);
  p->ButtonColor = clSilver;
  p->ButtonColorHot = clLime;
  p->ButtonColorDown = clNavy;
  p->ButtonTextColor = clMaroon;
  p->ButtonTextColorHot = clRed;  // kept, never drawn
  p->ButtonTextColorDown = clYellow;
  p->ButtonBorderColor = clGray;
  p->SetBorderColor(clGreen);
  // Inside the button, where its frame leaves the face alone.
  const int left = p->GetClientWidth() - p->GetButtonWidth() + 3;
  const int faceX = left + 4, faceY = 5, arrowX = left + 8, arrowY = 1 + 7;
  RepaintNow(p);
  EXPECT_EQ(WindowPixel(p->Handle(), faceX, faceY), Rgb(clSilver));
  EXPECT_EQ(WindowPixel(p->Handle(), arrowX, arrowY), Rgb(clMaroon));
  EXPECT_EQ(WindowPixel(p->Handle(), 0, 10), Rgb(clGreen));  // the flat frame

  PostMouseMove(p->Handle(), p->GetClientWidth() - 3, 5);
  Pump();
  EXPECT_TRUE(p->GetButtonHover());
  RepaintNow(p);
  EXPECT_EQ(WindowPixel(p->Handle(), faceX, faceY), Rgb(clLime));
  EXPECT_EQ(WindowPixel(p->Handle(), arrowX, arrowY), Rgb(clMaroon));
  {
    MouseButtonScope pressed(true);
    RepaintNow(p);
    EXPECT_EQ(WindowPixel(p->Handle(), faceX, faceY), Rgb(clNavy));
    EXPECT_EQ(WindowPixel(p->Handle(), arrowX, arrowY), Rgb(clYellow));
    // Held outside the button: the arrow takes the pressed colour all the same.
    PostMouseMove(p->Handle(), 5, 5);
    Pump();
    RepaintNow(p);
    EXPECT_EQ(WindowPixel(p->Handle(), faceX, faceY), Rgb(clSilver));
    EXPECT_EQ(WindowPixel(p->Handle(), arrowX, arrowY), Rgb(clYellow));
  }
}

TEST(FlatDatePicker, ATimePickerHasNoSelfDrawnButton) {
  ShownForm f;
  auto* p = Make<TRazDateTimePicker>(f.get());
  p->SetKind(dtkTime);
  p->SetMetroStyle(true);
  p->ButtonColor = clFuchsia;
  RepaintNow(p);
  EXPECT_NE(WindowPixel(p->Handle(), p->GetWidth() - 4, 4), Rgb(clFuchsia));
}

TEST(FlatDatePicker, FlatFrameOnlyWhenAsked) {
  ShownForm f;
  auto* p = Make<TRazDateTimePicker>(f.get());
  p->SetBorderColor(clRed);
  RepaintNow(p);
  EXPECT_NE(WindowPixel(p->Handle(), 0, 10), Rgb(clRed));  // 3D and not metro: the platform's look
  p->SetCtl3D(false);
  p->SetBorderStyle(bsSingle);
  RepaintNow(p);
  EXPECT_EQ(WindowPixel(p->Handle(), 0, 10), Rgb(clRed));  // the non-client frame
  p->SetBorderStyle(bsNone);
  RepaintNow(p);
  EXPECT_EQ(WindowPixel(p->Handle(), 0, 10), Rgb(f->GetColor()));  // blends with the parent
}

TEST(FlatDatePicker, DisabledMetroWithVersion6ControlsIsFramedBlueGrey) {
  ShownForm f;
  auto* p = Make<TTestPicker>(f.get());
  p->SetMetroStyle(true);
  RepaintNow(p);
  const COLORREF before = WindowPixel(p->Handle(), 0, 10);
  EXPECT_NE(before, RGB(127, 157, 185));  // enabled, no border colour: no frame of its own
  p->SetThemed(true);
  p->SetEnabled(false);
  RepaintNow(p);
  EXPECT_EQ(WindowPixel(p->Handle(), 0, 10), RGB(127, 157, 185));
}

TEST(FlatDatePicker, HoveringTheButtonRepaintsOnEnteringAndLeaving) {
  ShownForm f;
  auto* p = Make<TRazDateTimePicker>(f.get());
  PostMouseMove(p->Handle(), 5, 5);  // the mouse comes in away from the button
  Pump();
  UpdateWindow(p->Handle());
  int paints = 0;
  TWndMethod old = p->WindowProc;
  p->WindowProc = [&](TMessage& m) {
    if (m.Msg == WM_PAINT) ++paints;
    old(m);
  };
  const int x0 = p->GetClientWidth() - p->GetButtonWidth() - 5;
  auto moveTo = [&](int x) {
    PostMouseMove(p->Handle(), x, 5);
    Pump();
  };
  moveTo(x0);
  EXPECT_EQ(paints, 0);
  moveTo(x0 + 10);  // onto the button
  EXPECT_TRUE(p->GetButtonHover());
  EXPECT_GE(paints, 1);
  paints = 0;
  moveTo(x0 + 12);
  moveTo(x0 + 14);
  EXPECT_EQ(paints, 0);  // moving on the button paints nothing more
  moveTo(5);
  EXPECT_FALSE(p->GetButtonHover());
  EXPECT_GE(paints, 1);
  p->WindowProc = old;
}
