// The calculator, the time picker's clock and the colour picker, each open
// over its popup. With the environment variable PT_SCREENSHOT_DIR set, the
// three are copied from the screen side by side into pickers-demo.bmp there.
#include "DropDownTestUtil.h"
#include "common/PinnedSettings.h"

#include <cstdlib>

#include "dropdowns/ZuvCalculatorDropdown.h"
#include "dropdowns/ZuvColorPickerDropDown.h"
#include "dropdowns/ZuvTimePickerDropDown.h"
#include "vcl/DateUtils.h"

using namespace DropDownTest;

namespace {
// The screen under a form and its open popup.
struct Shot {
  std::unique_ptr<TBitmap> bmp = std::make_unique<TBitmap>();
  // Copies from the screen instead of painting the controls, so the picture shows the form and the
  // popup as they really overlap. The popup must be open, because its window handle is used here.
  void Take(TForm* form, TZuvCustomDropDown* dd) {
    // Messages are handled for half a second in steps of 20 ms, so that both windows have painted
    // before their pixels are read.
    for (DWORD until = GetTickCount() + 500; GetTickCount() < until; Sleep(20)) Pump();
    RECT fr{}, pr{}, all{};
    GetWindowRect(form->GetHandle(), &fr);
    GetWindowRect(dd->GetDropDownForm()->GetHandle(), &pr);
    // The popup may reach beyond the form, so the picture takes the smallest rectangle that holds
    // both. All three rectangles are in screen coordinates, which fits the screen's device context
    // used as the source below.
    UnionRect(&all, &fr, &pr);
    bmp->SetPixelFormat(pf24bit);
    bmp->SetSize(all.right - all.left, all.bottom - all.top);
    HDC screen = GetDC(nullptr);
    BitBlt(bmp->GetCanvas()->GetHandle(), 0, 0, bmp->GetWidth(), bmp->GetHeight(), screen, all.left, all.top,
           SRCCOPY);
    ReleaseDC(nullptr, screen);
  }
};

// A small form with one labelled drop-down.
std::unique_ptr<TForm> DemoForm() {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBorderStyle(bsNone);
  form->SetBounds(20, 20, 340, 250);
  form->SetColor(clBtnFace);
  form->Show();
  Pump();
  return form;
}

template <class T>
T* DemoDropDown(TForm* form, const wchar_t* label) {
  auto* dd = Make<T>(form);
  dd->SetBounds(90, 20, 150, 21);
  dd->SetLabelPosition(VuzEzod::lpLeftCenter);
  dd->SetLabelCaption(label);
  return dd;
}
}  // namespace

TEST(PickersDemo, CalculatorClockAndColourPickerOpen) {
  // The pin lasts for the whole test, so the decimal point in the typed 12.5 and in the expected
  // 4.00 does not depend on the machine's settings.
  PinnedFormatSettings pin(EnglishSettings());
  // Null when the variable is not set; the checks then still run and only the pictures are left
  // out.
  const char* dir = std::getenv("PT_SCREENSHOT_DIR");
  Shot shots[3];

  {
    auto form = DemoForm();
    auto* calc = DemoDropDown<TZuvCalculatorDropdown>(form.get(), L"Amount");
    calc->SetFocus();
    Pump();
    PostChars(calc->GetHandle(), L"12.5*4");
    PostKey(calc->GetHandle(), VK_F4);
    ASSERT_TRUE(PopupOpen(calc));
    TCustomButtonPanel* keys = calc->GetButtonPanel();
    const TRect eq = keys->GetButtonRect(24);
    // The move is posted to the panel in its own coordinates, 5 pixels inside the button, so the
    // real mouse pointer is not needed.
    PostMessageW(keys->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(eq.Left + 5, eq.Top + 5));
    Pump();
    EXPECT_EQ(keys->GetButtonHot(), 24);
    // Button 24 is only hovered, not pressed, so the multiplication is still pending and the text
    // shows the second operand, 4, instead of the result 50.
    EXPECT_EQ(calc->GetText(), L"4.00");
    if (dir) shots[0].Take(form.get(), calc);
    // The popup is closed while its form still exists; the form is destroyed at the end of this
    // block.
    calc->HideDropDown(true);
    Pump();
  }
  {
    auto form = DemoForm();
    auto* time = DemoDropDown<TZuvTimePickerDropDown>(form.get(), L"Start");
    time->SetTime(EncodeTime(10, 9, 30, 0));
    time->SetFocus();
    Pump();
    PostKey(time->GetHandle(), VK_F4);
    ASSERT_TRUE(PopupOpen(time));
    EXPECT_EQ(time->GetWatch()->GetTime(), EncodeTime(10, 9, 30, 0));
    if (dir) shots[1].Take(form.get(), time);
    time->HideDropDown(true);
    Pump();
  }
  {
    auto form = DemoForm();
    auto* colour = DemoDropDown<TZuvColorPickerDropDown>(form.get(), L"Colour");
    colour->SetColorSelectionStyle(csColorCube);
    colour->SetColorValueText(cvtWebName);
    // The bytes run blue, green, red, so this is half blue and half green without red.
    colour->SetSelectedColor(0x808000);  // a cube colour with a web name
    colour->SetFocus();
    Pump();
    PostKey(colour->GetHandle(), VK_F4);
    ASSERT_TRUE(PopupOpen(colour));
    EXPECT_GT(colour->GetCubePanel()->GetSelectedIndex(), 0);
    if (dir) shots[2].Take(form.get(), colour);
    colour->HideDropDown(true);
    Pump();
  }

  if (!dir) return;
  Integer w = 0, h = 0;
  for (Shot& s : shots) {
    // Each picture brings a gap of 10 pixels, and the one after the last is taken off again below:
    // widths of 340, 340 and 340 add up to 1050, and the bitmap becomes 1040 wide.
    w += s.bmp->GetWidth() + 10;
    h = std::max<Integer>(h, s.bmp->GetHeight());
  }
  TBitmap all;
  all.SetPixelFormat(pf24bit);
  all.SetSize(w - 10, h);
  all.GetCanvas()->GetBrush()->SetColor(clWhite);
  // White fills the gaps and the space under pictures that are lower than the highest one.
  all.GetCanvas()->FillRect(TRect(0, 0, w, h));
  Integer x = 0;
  for (Shot& s : shots) {
    all.GetCanvas()->Draw(x, 0, s.bmp.get());
    x += s.bmp->GetWidth() + 10;
  }
  std::string d(dir);
  all.SaveToFile(UnicodeString(d.begin(), d.end()) + L"\\pickers-demo.bmp");
}
