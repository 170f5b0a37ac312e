// The date-time picker with its time part on a form: date and time entry
// with auto-tab, the inner time picker, the time range, the null date, the
// check box, grid Tab handling, typed text and the attached label.
#include "edit_controls_util.h"

#include "editors/VedUzirOvarAzazez.h"
#include "vcl/DateUtils.h"
#include "vcl/StdCtrls.h"

using namespace EditTest;

namespace {

struct PickerForm {
  PinnedFormatSettings pin{GermanSettings()};
  ShownForm form;
  TEdit* before;
  TEdit* after;
  PickerForm() {
    before = Make<TEdit>(form.get(), 10, 60);
  }
  template <class T>
  T* Add() {
    T* p = Make<T>(form.get(), 10, 10);
    p->SetTabStop(true);
    after = Make<TEdit>(form.get(), 10, 100);
    return p;
  }
};

// Typed into whatever window has the focus, as a keyboard does.
void TypeIntoFocus(const std::wstring& text) {
  for (wchar_t ch : text) {
    PostMessageW(GetFocus(), WM_CHAR, WPARAM(ch), 1);
    Pump();
  }
}

// Selects the first field of a picker, as a click on it does.
void ClickFirstField(TWinControl* p) {
  PostMessageW(p->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, Pt(4, 4));
  PostMessageW(p->Handle(), WM_LBUTTONUP, 0, Pt(4, 4));
  Pump();
}

// A picker that stands for the time part of a combined picker.
class TTimePart : public TCustomDateTimePicker {
 public:
  explicit TTimePart(TComponent* AOwner) : TCustomDateTimePicker(AOwner) { FIsTimePicker = true; }
};

UnicodeString Show(TDateTime d) { return FormatDateTime(L"dd.mm.yyyy hh:nn:ss", d); }

}  // namespace

TEST(DateTimePicker, TimeEntryMovesOnAfterEachField) {
  PickerForm f;
  auto* p = f.Add<TCustomDateTimePicker>();
  p->SetKind(dtkTime);
  p->SetFormat(L"HH:mm:ss");
  p->SetAutoTab(true);
  for (bool toNext : {false, true}) {
    p->SetAutoTabToNext(toNext);
    p->SetDateTime(EncodeTime(10, 20, 30, 0));
    f.before->SetFocus();
    p->SetFocus();  // the first field is selected on entering
    Pump();
    TypeIntoFocus(L"1");  // pending: the field waits for its second digit
    EXPECT_EQ(TimeToStr(p->GetDateTime()), L"10:20:30");
    EXPECT_EQ(GetFocus(), p->Handle());
    TypeIntoFocus(L"4");
    EXPECT_EQ(TimeToStr(p->GetDateTime()), L"14:20:30");
    TypeIntoFocus(L"35");  // now in the minutes
    EXPECT_EQ(TimeToStr(p->GetDateTime()), L"14:35:30");
    TypeIntoFocus(L"59");  // then the seconds, the last field
    EXPECT_EQ(TimeToStr(p->GetDateTime()), L"14:35:59");
    // A change of the seconds alone moves to the next control, or else
    // presses Right in the picker.
    EXPECT_EQ(GetFocus(), toNext ? f.after->Handle() : p->Handle()) << toNext;
  }
}

TEST(DateTimePicker, DateEntryInTheLocaleFormatTabsOutAfterTheYear) {
  PickerForm f;
  auto* p = f.Add<TVedUzirOvarAzazez>();
  p->SetKind(dkDate);
  p->SetDateTime(EncodeDate(2024, 3, 15));
  p->SetAutoTab(true);
  p->SetAutoTabToNext(false);  // not consulted for dates
  p->SetFocus();
  Pump();
  // Whatever order the locale gives its fields, two digits finish a day or
  // a month and four a year.
  TypeIntoFocus(L"0");
  TypeIntoFocus(L"5");
  TypeIntoFocus(L"0");
  TypeIntoFocus(L"6");
  EXPECT_EQ(GetFocus(), p->Handle());
  TypeIntoFocus(L"2030");
  const TDateTime d = p->GetDateTime();
  EXPECT_EQ(YearOf(d), 2030);
  EXPECT_TRUE(MonthOf(d) * 100 + DayOf(d) == 506 || MonthOf(d) * 100 + DayOf(d) == 605) << DateToStr(d);
  EXPECT_EQ(GetFocus(), f.after->Handle());
}

TEST(DateTimePicker, CustomFormatEndingWithTheYearGoesOnToTheTimePart) {
  PickerForm f;
  auto* p = f.Add<TVedUzirOvarAzazez>();
  p->SetFormat(L"dd.MM.yyyy");
  p->SetTimeFormat(L"HH:mm");
  p->SetDateTime(EncodeDate(2024, 3, 15) + EncodeTime(9, 45, 0, 0));
  p->SetAutoTab(true);
  p->SetFocus();
  Pump();
  TypeIntoFocus(L"2");
  EXPECT_EQ(GetFocus(), p->Handle());  // the day waits for its second digit
  TypeIntoFocus(L"1");
  TypeIntoFocus(L"07");
  TypeIntoFocus(L"2031");
  EXPECT_EQ(Show(p->GetDateTime()), L"21.07.2031 09:45:00");
  ASSERT_NE(p->GetTimePicker(), nullptr);
  EXPECT_EQ(GetFocus(), p->GetTimePicker()->Handle());
}

TEST(DateTimePicker, AutoTabEntersPastTheCheckBox) {
  PickerForm f;
  auto* p = f.Add<TVedUzirOvarAzazez>();
  p->SetKind(dkDate);
  p->SetAutoTab(true);
  std::vector<LPARAM> clicks;
  TWndMethod old = p->WindowProc;
  p->WindowProc = [&](TMessage& m) {
    if (m.Msg == WM_LBUTTONDOWN) clicks.push_back(m.LParam);
    old(m);
  };
  p->SetFocus();
  Pump();
  f.before->SetFocus();
  Pump();
  p->SetShowCheckbox(true);
  p->SetFocus();
  Pump();
  p->WindowProc = old;
  EXPECT_EQ(clicks, (std::vector<LPARAM>{MAKELPARAM(2, 2), MAKELPARAM(24, 2)}));
}

TEST(DateTimePicker, TheTimePartSitsInsideAtTheRightEdge) {
  PickerForm f;
  auto* p = f.Add<TVedUzirOvarAzazez>();
  p->SetDateTime(EncodeDate(2024, 3, 15) + EncodeTime(8, 30, 0, 0));
  Pump();
  TCustomDateTimePicker* t = p->GetTimePicker();
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->GetIsTimePicker());
  EXPECT_EQ(t->GetParent(), p);
  EXPECT_TRUE(IsWindowVisible(t->Handle()));
  EXPECT_EQ(t->GetLeft() + t->GetWidth(), p->GetWidth() - 23);  // the classic look of this platform
  EXPECT_EQ(t->GetHeight(), p->GetHeight());

  // The value joins the date of the picker and the time of the time part.
  t->TDateTimePicker::SetDateTime(EncodeDate(2001, 1, 1) + EncodeTime(17, 5, 9, 0));
  EXPECT_EQ(Show(p->GetDateTime()), L"15.03.2024 17:05:09");
  EXPECT_EQ(TimeToStr(p->GetTime()), L"17:05:09");
  EXPECT_EQ(DateToStr(p->GetDate()), L"15.03.2024");

  // A date alone: the time part goes at once, the time stays.
  p->SetKind(dkDate);
  EXPECT_EQ(p->GetTimePicker(), nullptr);
  EXPECT_EQ(Show(p->GetDateTime()), L"15.03.2024 17:05:09");
  p->SetKind(dkDateTime);
  ASSERT_NE(p->GetTimePicker(), nullptr);
  EXPECT_EQ(TimeToStr(p->GetTime()), L"17:05:09");
}

TEST(DateTimePicker, ATimeTypedIntoTheTimePartStaysWhenThePickerIsResized) {
  PickerForm f;
  auto* p = f.Add<TVedUzirOvarAzazez>();
  p->SetTimeFormat(L"HH:mm");
  p->SetDateTime(EncodeDate(2024, 3, 15) + EncodeTime(8, 30, 0, 0));
  Pump();
  TCustomDateTimePicker* t = p->GetTimePicker();
  t->SetFocus();
  Pump();
  ClickFirstField(t);
  TypeIntoFocus(L"11");
  EXPECT_EQ(TimeToStr(p->GetTime()), L"11:30:00");
  p->SetWidth(p->GetWidth() + 40);
  p->SetColor(clInfoBk);
  EXPECT_EQ(Show(p->GetDateTime()), L"15.03.2024 11:30:00");
}

TEST(DateTimePicker, TimeRangeHoldsInTheTimePart) {
  PickerForm f;
  auto* p = f.Add<TVedUzirOvarAzazez>();
  p->SetTimeFormat(L"HH:mm");
  p->SetMinTime(EncodeTime(8, 0, 0, 0));
  p->SetMaxTime(EncodeTime(17, 0, 0, 0));
  p->SetDateTime(EncodeDate(2024, 3, 15) + EncodeTime(9, 30, 0, 0));
  int changes = 0, timeChanges = 0;
  p->OnChange = [&changes](TObject*) { ++changes; };
  p->OnTimeChange = [&timeChanges](TObject*) { ++timeChanges; };
  Pump();
  TCustomDateTimePicker* t = p->GetTimePicker();
  t->SetFocus();
  Pump();
  ClickFirstField(t);
  TypeIntoFocus(L"18");
  EXPECT_EQ(TimeToStr(p->GetTime()), L"17:00:00");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(timeChanges, 1);
  TypeIntoFocus(L"07");
  EXPECT_EQ(TimeToStr(p->GetTime()), L"08:00:00");

  // Without a range nothing is clamped; a time picker clamps its own value.
  auto* q = Make<TVedUzirOvarAzazez>(f.form.get(), 10, 140);
  q->SetKind(dkTime);
  q->SetFormat(L"HH:mm");
  q->SetDateTime(EncodeTime(9, 0, 0, 0));
  q->SetFocus();
  Pump();
  ClickFirstField(q);
  TypeIntoFocus(L"23");
  EXPECT_EQ(TimeToStr(q->GetDateTime()), L"23:00:00");
  q->SetMaxTime(EncodeTime(20, 0, 0, 0));
  TypeIntoFocus(L"22");
  EXPECT_EQ(TimeToStr(q->GetDateTime()), L"20:00:00");
}

TEST(DateTimePicker, NullDateShowsItsFormatUntilEdited) {
  PickerForm f;
  auto* p = f.Add<TVedUzirOvarAzazez>();
  p->SetKind(dkDate);
  p->SetFormat(L"dd.MM.yyyy");
  p->SetNullDateFormat(L"' '");
  const TDateTime none = EncodeDate(2000, 1, 1);
  p->SetNullDateDate(none);
  p->SetDateTime(none);
  EXPECT_EQ(p->GetFormat(), L"' '");

  // Entering shows today in the remembered format; leaving unchanged brings
  // the null date back.  (Today is read before and after: the day may turn.)
  const TDateTime dayBefore = Date();
  p->SetFocus();
  Pump();
  const TDateTime dayAfter = Date();
  EXPECT_TRUE(p->GetDate() == dayBefore || p->GetDate() == dayAfter) << DateToStr(p->GetDate());
  EXPECT_EQ(p->GetFormat(), L"dd.MM.yyyy");
  f.before->SetFocus();
  Pump();
  EXPECT_EQ(p->GetDateTime(), none);
  EXPECT_EQ(p->GetFormat(), L"' '");

  // A change keeps the new value.
  p->SetFocus();
  Pump();
  ClickFirstField(p);
  const TDateTime shown = p->GetDateTime();
  PostKey(p->Handle(), VK_UP);
  const TDateTime edited = p->GetDateTime();
  EXPECT_NE(DateOf(edited), DateOf(shown));
  f.before->SetFocus();
  Pump();
  EXPECT_EQ(p->GetDateTime(), edited);
  EXPECT_EQ(p->GetFormat(), L"dd.MM.yyyy");

  // Ctrl+Delete empties the picker: the null date, not day 0.
  p->SetFocus();
  Pump();
  {
    KeyStateScope ctrl({VK_CONTROL});
    PostKey(p->Handle(), VK_DELETE);
  }
  EXPECT_EQ(p->GetDateTime(), none);
}

TEST(DateTimePicker, CheckBoxSwitchesTheTimePart) {
  PickerForm f;
  auto* p = f.Add<TVedUzirOvarAzazez>();
  p->SetShowCheckbox(true);
  int clicks = 0;
  p->OnCheckClick = [&clicks](TObject*) { ++clicks; };
  Pump();
  ASSERT_NE(p->GetTimePicker(), nullptr);
  EXPECT_TRUE(p->GetTimePicker()->GetEnabled());
  UpdateWindow(p->Handle());
  PostClickAt(p->Handle(), 7, p->GetClientHeight() / 2);  // on the check box
  EXPECT_FALSE(p->GetChecked());
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(p->GetTimePicker()->GetEnabled());
  PostClickAt(p->Handle(), 7, p->GetClientHeight() / 2);
  EXPECT_TRUE(p->GetChecked());
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(p->GetTimePicker()->GetEnabled());
}

TEST(DateTimePicker, GridTabHandlingAsksForTabByPartAndShift) {
  PickerForm f;
  auto* p = f.Add<TCustomDateTimePicker>();
  auto* inner = Make<TTimePart>(f.form.get(), 200, 10);
  auto wantsTab = [](TWinControl* c) { return (SendMessageW(c->Handle(), WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB) != 0; };
  EXPECT_FALSE(wantsTab(p));
  EXPECT_FALSE(wantsTab(inner));
  p->SetGridTabhandling(true);
  inner->SetGridTabhandling(true);
  EXPECT_FALSE(wantsTab(p));    // Tab in the date part: the dialog moves to the time part
  EXPECT_TRUE(wantsTab(inner));  // Tab in the time part: the grid's
  KeyStateScope shift({VK_SHIFT});
  EXPECT_TRUE(wantsTab(p));       // Shift+Tab in the date part: the grid's
  EXPECT_FALSE(wantsTab(inner));  // Shift+Tab in the time part: back to the date part
}

TEST(DateTimePicker, TypedTextThatDoesNotReadIsRefused) {
  PickerForm f;
  auto* p = f.Add<TVedUzirOvarAzazez>();
  p->SetKind(dkDate);
  p->SetDateTime(EncodeDate(2024, 3, 15));
  auto typed = [&](const wchar_t* text) {
    NMDATETIMESTRINGW n{};
    n.nmhdr.hwndFrom = p->Handle();
    n.nmhdr.code = DTN_USERSTRINGW;
    n.pszUserString = text;
    p->Perform(CN_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
    return n;
  };
  NMDATETIMESTRINGW n = typed(L"morgen");
  EXPECT_EQ(n.dwFlags, DWORD(GDT_ERROR));
  n = typed(L"01.02.2025");
  EXPECT_EQ(n.dwFlags, DWORD(GDT_VALID));
  EXPECT_EQ(n.st.wYear, 2025);
  EXPECT_EQ(n.st.wMonth, 2);
  p->OnUserInput = [](TObject*, const UnicodeString&, TDateTime& d, bool& allow) {
    d = EncodeDate(1999, 9, 9);
    allow = true;
  };
  n = typed(L"morgen");
  EXPECT_EQ(n.dwFlags, DWORD(GDT_VALID));
  EXPECT_EQ(n.st.wYear, 1999);
}

TEST(DateTimePicker, LabelAndVersion) {
  PickerForm f;
  auto* p = f.Add<TVedUzirOvarAzazez>();
  EXPECT_EQ(p->GetVersion(), L"1.3.0.0");
  EXPECT_EQ(p->GetBorderStyle(), bsSingle);
  EXPECT_TRUE(p->GetCtl3D());
  EXPECT_EQ(p->GetPickerLabel(), nullptr);
  p->SetBounds(100, 40, 186, 21);
  p->SetLabelCaption(L"Start");
  TLabel* l = p->GetPickerLabel();
  ASSERT_NE(l, nullptr);
  p->SetLabelPosition(VuzEzod::lpTopLeft);
  EXPECT_EQ(l->GetLeft(), 100);
  EXPECT_EQ(l->GetTop(), 40 - l->GetHeight() - 4);
  int clicks = 0;
  p->OnLabelClick = [&](TObject* s) {
    EXPECT_EQ(s, p);
    ++clicks;
  };
  l->Click();
  EXPECT_EQ(clicks, 1);
  p->SetFocusLabel(true);
  p->SetFocus();
  Pump();
  EXPECT_TRUE(l->GetFont()->GetStyle().Contains(fsBold));
  f.before->SetFocus();
  Pump();
  EXPECT_FALSE(l->GetFont()->GetStyle().Contains(fsBold));
}

TEST(DateTimePicker, LabelFontFollowsTheScreenResolutionByMeasure) {
  using namespace VedUzirOvarAzazez;
  ScreenDpiHook = [] { return 144; };
  const float scale = CalculateDPIScale();
  EXPECT_FLOAT_EQ(scale, float(FontHeightAtDpi(144, 9)) / float(FontHeightAtDpi(96, 9)));
  {
    PickerForm f;
    auto* p = new TVedUzirOvarAzazez(f.form.get());
    p->GetLabelFont()->SetHeight(-11);
    p->SetLabelCaption(L"Start");
    p->SetParentFont(false);
    p->SetParent(f.form.get());  // the window is made now
    EXPECT_EQ(p->GetLabelFont()->GetHeight(), Integer(std::lround(scale * -11)));
  }
  ScreenDpiHook = [] { return 96; };
  EXPECT_EQ(CalculateDPIScale(), 1.0f);
  ScreenDpiHook = nullptr;
}
