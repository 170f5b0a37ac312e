// One form built as a form resource is, with every edit control of the
// library. With the environment variable PT_SCREENSHOT_DIR set, the shown
// form is copied from the screen into edit-controls-demo.bmp in that folder.
#include "edit_controls_util.h"

#include <cstdlib>

#include "editors/RAZEdit.h"
#include "editors/RazCombo.h"
#include "editors/RazDateTimePicker.h"
#include "editors/VedUzirOvarAzazez.h"
#include "editors/zogspin.h"
#include "vcl/DateUtils.h"
#include "vcl/StdCtrls.h"

using namespace EditTest;

namespace {

// Holds the edit controls with preset values. The constructor fills the pointers and the test
// reads the controls through them; the form owns the controls, so the pointers must not be deleted
// or used after it is gone.
class TEditControlsForm : public TForm {
 public:
  explicit TEditControlsForm(TComponent* AOwner) : TForm(AOwner) {
    BuildForm([this] {
      SetCaption(L"Eingabefelder");
      SetBorderStyle(bsSingle);
      SetBounds(0, 0, 560, 330);
      auto caption = [this](Integer x, Integer y, const wchar_t* text) {
        auto* l = Put<TLabel>(x, y);
        l->SetCaption(text);
      };

      caption(12, 16, L"Anzahl:");
      Count = Put<TRazSpinEdit>(110, 12, 90);
      Count->SetMaxValue(20);
      Count->SetValue(7);
      caption(12, 46, L"Faktor:");
      Factor = Put<TRazSpinEdit>(110, 42, 90);
      // Type and precision come before the value, which then shows as 2,50 under German settings.
      Factor->SetSpinType(sptFloat);
      Factor->SetPrecision(2);
      Factor->SetFloatValue(2.5);
      caption(12, 76, L"Datum:");
      Day = Put<TRazSpinEdit>(110, 72, 110);
      Day->SetSpinType(sptDate);
      // A leap day, so that the test can step the year into one that has no 29 February.
      Day->SetDateValue(EncodeDate(2024, 2, 29));
      caption(12, 106, L"Uhrzeit:");
      Clock = Put<TRazSpinEdit>(110, 102, 110);
      Clock->SetSpinType(sptTime);
      Clock->SetTimeValue(EncodeTime(23, 30, 0, 0));
      caption(12, 136, L"Datei:");
      File = Put<TRazEditBtn>(110, 132, 150);
      File->SetText(L"vorlage.xml");
      File->SetButtonCaption(L"...");
      caption(12, 166, L"Länge:");
      Length = Put<TRazUnitEditBtn>(110, 162, 150);
      // The units must be listed before the load, because the text is split by them. The order
      // matters as well: 12cm also contains m, and with m ahead of cm it would split into 12c and
      // m.
      for (const wchar_t* u : {L"mm", L"cm", L"m"}) Length->GetUnits()->Add(u);
      Length->LoadTextAndUnit(L"12cm");
      Arrows = Put<TRazSpinButton>(110, 196, 30, 20);
      Arrows->SetDirection(spHorizontal);

      Kind = Put<TRazComboBox>(340, 12, 180);
      Kind->SetLabelCaption(L"Art:");
      Kind->SetLabelPosition(RazCombo::lpLeftCenter);
      for (const wchar_t* k : {L"Ganzzahl", L"Gleitkomma", L"Datum", L"Uhrzeit"}) Kind->GetItems()->Add(k);
      Kind->SetItemIndex(1);
      Coloured = Put<TRazComboBox>(340, 44, 180);
      Coloured->SetStyle(csDropDownList);
      Coloured->GetItems()->Add(L"Blau");
      Coloured->SetItemIndex(0);
      Coloured->SetBorderColor(clNavy);
      Coloured->ButtonColor = TColor(0xF0D8C0);
      Coloured->ButtonColorHot = TColor(0xE8C098);
      Coloured->ButtonColorDown = clNavy;
      Coloured->ButtonTextColor = clNavy;
      Coloured->ButtonBorderColor = clNavy;
      Flat = Put<TRazDateTimePicker>(340, 80, 180);
      Flat->SetMetroStyle(true);
      Flat->SetBorderColor(clNavy);
      Flat->ButtonColor = TColor(0xF0D8C0);
      Flat->ButtonTextColor = clNavy;
      Flat->ButtonBorderColor = clNavy;
      Flat->SetDateTime(EncodeDate(2024, 2, 29));
      When = Put<TVedUzirOvarAzazez>(340, 132, 200);
      When->SetLabelCaption(L"Termin:");
      When->SetLabelPosition(VuzEzod::lpTopLeft);
      When->SetFormat(L"dd.MM.yyyy");
      When->SetTimeFormat(L"HH:mm");
      When->SetDateTime(EncodeDate(2024, 2, 29) + EncodeTime(14, 45, 0, 0));
      When->SetAutoTab(true);
      Time = Put<TVedUzirOvarAzazez>(340, 180, 120);
      // With this kind the control shows a time alone and has no inner time picker, unlike When
      // above, which keeps its date and time parts.
      Time->SetKind(dkTime);
      Time->SetLabelCaption(L"Beginn:");
      Time->SetLabelPosition(VuzEzod::lpLeftCenter);
      Time->SetTimeFormat(L"HH:mm:ss");
      Time->SetDateTime(EncodeTime(8, 15, 0, 0));
    });
  }
  // Creates a control with the form as both owner and parent. A negative width or height keeps the
  // control's own default; 0 is not a default and would be passed on as the size.
  template <class T>
  T* Put(Integer x, Integer y, Integer w = -1, Integer h = -1) {
    T* c = new T(this);
    c->SetParent(this);
    c->SetBounds(x, y, w < 0 ? c->GetWidth() : w, h < 0 ? c->GetHeight() : h);
    return c;
  }
  TRazSpinEdit *Count, *Factor, *Day, *Clock;
  TRazEditBtn* File;
  TRazUnitEditBtn* Length;
  TRazSpinButton* Arrows;
  TRazComboBox *Kind, *Coloured;
  TRazDateTimePicker* Flat;
  TVedUzirOvarAzazez *When, *Time;
};

// Copies from the screen itself, so r is in screen coordinates and anything lying over the form is
// copied too. The screen's device context is released before the file is written.
void SaveScreenRect(const TRect& r, const UnicodeString& path) {
  TBitmap bmp;
  bmp.SetPixelFormat(pf24bit);
  bmp.SetSize(r.Width(), r.Height());
  HDC screen = GetDC(nullptr);
  BitBlt(bmp.GetCanvas()->GetHandle(), 0, 0, r.Width(), r.Height(), screen, r.Left, r.Top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  bmp.SaveToFile(path);
}

}  // namespace

TEST(EditControlsForm, EveryControlShowsItsLoadedValue) {
  // Declared before the form so that the German separators are in force while the controls format
  // their values, and remain so until the form is destroyed.
  PinnedFormatSettings pin(GermanSettings());
  TEditControlsForm form(nullptr);
  form.SetLeft(10);
  form.SetTop(10);
  form.Show();
  Pump();
  form.Update();
  EXPECT_EQ(form.Count->GetText(), L"7");
  EXPECT_EQ(form.Factor->GetText(), L"2,50");
  EXPECT_EQ(form.Day->GetText(), L"29.02.2024");
  EXPECT_EQ(form.Clock->GetText(), L"23:30:00");
  EXPECT_EQ(form.Length->GetText(), L"12");
  EXPECT_EQ(form.Length->GetUnitID(), L"cm");
  EXPECT_EQ(form.Kind->GetText(), L"Gleitkomma");
  EXPECT_EQ(form.Kind->GetNormalColor(), clWindow);
  ASSERT_NE(form.When->GetTimePicker(), nullptr);
  EXPECT_EQ(FormatDateTime(L"dd.mm.yyyy hh:nn", form.When->GetDateTime()), L"29.02.2024 14:45");
  EXPECT_EQ(form.Time->GetTimePicker(), nullptr);
  // The list type is spelled out because the pointers are of different classes and would give no
  // common type by themselves. HandleAllocated is asked first because GetHandle creates a missing
  // window, which would hide that the control never got one.
  for (TWinControl* c : std::initializer_list<TWinControl*>{form.Count, form.Factor, form.Day, form.Clock, form.File,
                                                            form.Length, form.Arrows, form.Kind, form.Coloured,
                                                            form.Flat, form.When, form.Time})
    EXPECT_TRUE(c->HandleAllocated() && IsWindowVisible(c->GetHandle())) << AnsiString(WideToUtf8(c->ClassName()));
  for (TLabel* l : {form.Kind->GetLabel(), form.When->GetPickerLabel(), form.Time->GetPickerLabel()}) {
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->GetVisible());
  }

  // A year on from 29 February by the spin's keys lands on 28 February.
  form.Day->SetFocus();
  // Position 8 lies inside the year of 29.02.2024, after its first two digits, so Up steps the
  // year and not the day or month. As 2025 has no 29 February, the day drops to 28.
  SendMessageW(form.Day->Handle(), EM_SETSEL, 8, 8);
  PostKey(form.Day->Handle(), VK_UP);
  EXPECT_EQ(form.Day->GetText(), L"28.02.2025");

  // Without the variable getenv returns null and the test ends here, so an ordinary run neither
  // waits nor writes a file.
  if (const char* dir = std::getenv("PT_SCREENSHOT_DIR")) {
    form.Kind->SetFocus();
    // Messages are handled for 1.5 seconds, so the windows can finish painting and show the new
    // focus before the screen is copied.
    DWORD until = GetTickCount() + 1500;
    while (GetTickCount() < until) {
      Pump();
      Sleep(20);
    }
    // The window rectangle includes the frame and title bar and is already in screen coordinates,
    // as SaveScreenRect needs.
    RECT wr{};
    GetWindowRect(form.Handle(), &wr);
    SaveScreenRect(TRect(wr), Utf8ToWide(dir) + L"\\edit-controls-demo.bmp");
  }
}
