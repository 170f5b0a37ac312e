// Common controls: status bar panels, track bar, date-time picker, month
// calendar and the rich edit control's RTF streams.
#include "test_controls_util.h"

#include "vcl/ComCtrls.h"
#include "vcl/DateUtils.h"

using namespace ControlsTest;

namespace {

// The parent is passed to the constructor as owner too, so the control is freed with it and the
// tests never delete what they get back.
template <class T>
T* Make(TWinControl* parent) {
  T* c = new T(parent);
  c->SetParent(parent);
  return c;
}

// Asks the window itself, not the panel object. The low word of the reply is the text length, the
// high word the drawing style. The buffer has one extra character for the terminator, which the
// resize cuts off again.
UnicodeString PartText(HWND h, int i) {
  LRESULT len = SendMessageW(h, SB_GETTEXTLENGTHW, WPARAM(i), 0);
  std::wstring buf(size_t(LOWORD(len)) + 1, L'\0');
  SendMessageW(h, SB_GETTEXTW, WPARAM(i), reinterpret_cast<LPARAM>(&buf[0]));
  buf.resize(LOWORD(len));
  return buf;
}

// Reads the value from the window, bypassing the component's own copy. The optional result tells a
// valid time from GDT_NONE, in which case the returned structure holds no usable date.
SYSTEMTIME PickerTime(HWND h, LRESULT* result = nullptr) {
  SYSTEMTIME st{};
  LRESULT r = SendMessageW(h, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
  if (result) *result = r;
  return st;
}

}  // namespace

TEST(ComStatusBar, PanelTextsAndWidthsReachTheWindow) {
  ShownForm f;
  auto* sb = Make<TStatusBar>(f.get());
  TStatusPanels* panels = sb->GetPanels();
  panels->Add()->SetWidth(80);
  panels->Add()->SetWidth(120);
  panels->Add();
  panels->GetItems(0)->SetText(L"Bereit");
  panels->GetItems(1)->SetText(L"Zeile 3");
  panels->GetItems(1)->SetAlignment(taCenter);
  // With a count of 0 the message copies nothing and just returns the number of parts.
  EXPECT_EQ(SendMessageW(sb->Handle(), SB_GETPARTS, 0, 0), 3);
  int rights[3] = {};
  SendMessageW(sb->Handle(), SB_GETPARTS, 3, reinterpret_cast<LPARAM>(rights));
  // The window stores right edges, not widths, so they add up: 80, then 80 + 120 = 200.
  EXPECT_EQ(rights[0], 80);
  EXPECT_EQ(rights[1], 200);
  EXPECT_EQ(rights[2], -1) << "the last panel reaches the right edge";
  EXPECT_EQ(PartText(sb->Handle(), 0), L"Bereit");
  // A leading tab is how the status bar window is told to centre a text. It is added on the way to
  // the window only; the panel's own text stays without it.
  EXPECT_EQ(PartText(sb->Handle(), 1), L"\tZeile 3");
  EXPECT_EQ(panels->GetItems(1)->GetText(), L"Zeile 3");
  // Aligned to the bottom of the form.
  EXPECT_EQ(sb->GetTop() + sb->GetHeight(), f->GetClientHeight());
  // Simple mode shows one text; panels come back afterwards.
  sb->SetSimpleText(L"Speichere...");
  sb->SetSimplePanel(true);
  EXPECT_TRUE(SendMessageW(sb->Handle(), SB_ISSIMPLE, 0, 0));
  sb->SetSimplePanel(false);
  EXPECT_EQ(PartText(sb->Handle(), 0), L"Bereit");
  panels->Delete(0);
  // The second panel moves up to part 0 and brings its text and centring along.
  EXPECT_EQ(PartText(sb->Handle(), 0), L"\tZeile 3");
  EXPECT_THROW(panels->GetItems(5), EListError);
  // Panels set before the window exists are handed over.
  auto* late = new TStatusBar(f.get());
  late->GetPanels()->Add()->SetText(L"früh");
  late->SetParent(f.get());
  EXPECT_EQ(PartText(late->Handle(), 0), L"früh");
}

TEST(ComStatusBar, OwnerDrawnPanelIsPaintedByTheEvent) {
  ShownForm f;
  auto* sb = Make<TStatusBar>(f.get());
  sb->GetPanels()->Add()->SetWidth(60);
  TStatusPanel* drawn = sb->GetPanels()->Add();
  drawn->SetStyle(psOwnerDraw);
  std::vector<TStatusPanel*> asked;
  // Only the second panel has the owner-draw style, so the first call must name that one. The
  // handler paints on the bar's own canvas within the rectangle it is given.
  sb->OnDrawPanel = [&](TStatusBar* bar, TStatusPanel* panel, const TRect& r) {
    EXPECT_EQ(bar, sb);
    EXPECT_GT(r.Width(), 0);
    asked.push_back(panel);
    bar->Canvas()->GetBrush()->SetColor(clRed);
    bar->Canvas()->FillRect(r);
  };
  InvalidateRect(sb->Handle(), nullptr, TRUE);
  // InvalidateRect only marks the area; UpdateWindow paints at once, so the event has run before
  // the checks below.
  UpdateWindow(sb->Handle());
  // Stops the test here, because front() on an empty vector is undefined.
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front(), drawn);
}

TEST(ComTrackBar, PositionIsClampedAndScrollingReportsChanges) {
  ShownForm f;
  auto* tb = Make<TTrackBar>(f.get());
  tb->SetMax(20);
  int changes = 0;
  tb->OnChange = [&](TObject*) { ++changes; };
  tb->SetPosition(25);
  EXPECT_EQ(tb->GetPosition(), 20);
  EXPECT_EQ(SendMessageW(tb->Handle(), TBM_GETPOS, 0, 0), 20);
  tb->SetPosition(-3);
  EXPECT_EQ(tb->GetPosition(), 0);
  // Both calls were out of range, but each moved the thumb, from 0 to 20 and back to 0, so each
  // counts as a change.
  EXPECT_EQ(changes, 2);
  // A key moves the thumb in the system control, which reports it to the parent.
  SendMessageW(tb->Handle(), WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(tb->GetPosition(), 1);
  EXPECT_EQ(changes, 3);
  // The position was 1, below the new minimum, and is pulled up to 5.
  tb->SetMin(5);
  EXPECT_EQ(tb->GetPosition(), 5);
  // A maximum below the minimum of 5 is refused and not clamped as a position is.
  EXPECT_THROW(tb->SetMax(2), EInvalidOperation);
  // The position survives a new window.
  tb->SetOrientation(trVertical);
  // The orientation is a window style, so the old window is gone. The handle has to be fetched
  // again, and the new window must have been given position 5.
  EXPECT_EQ(SendMessageW(tb->Handle(), TBM_GETPOS, 0, 0), 5);
  EXPECT_TRUE(GetWindowLongW(tb->Handle(), GWL_STYLE) & TBS_VERT);
}

TEST(ComDateTimePicker, DateRoundTripsThroughTheWindow) {
  ShownForm f;
  auto* p = Make<TDateTimePicker>(f.get());
  struct Case {
    Word y, m, d;
  } cases[] = {{2024, 2, 29}, {1999, 12, 31}, {2038, 1, 19}, {1900, 3, 1}};
  for (const Case& c : cases) {
    TDateTime d = EncodeDate(c.y, c.m, c.d);
    p->SetDate(d);
    // The date is checked in the window and then in the component, since either could be wrong on
    // its own.
    SYSTEMTIME st = PickerTime(p->Handle());
    EXPECT_EQ(st.wYear, c.y);
    EXPECT_EQ(st.wMonth, c.m);
    EXPECT_EQ(st.wDay, c.d);
    EXPECT_EQ(p->GetDate(), d);
  }
  // Date and time parts are set separately.
  p->SetDateTime(EncodeDate(2020, 5, 6) + EncodeTime(13, 45, 10, 0));
  // Replaces only the fraction of the day; the date set one line earlier must stay.
  p->SetTime(EncodeTime(8, 0, 0, 0));
  EXPECT_EQ(p->GetDate(), EncodeDate(2020, 5, 6));
  // A time is a fraction of a day, so the tolerance of 1e-6 is about 0.09 seconds.
  EXPECT_NEAR(double(p->GetTime()), double(EncodeTime(8, 0, 0, 0)), 1e-6);
  // The control's own picture language decides what it shows.
  p->SetFormat(L"dd.MM.yyyy");
  wchar_t shown[64] = {};
  GetWindowTextW(p->Handle(), shown, 63);
  EXPECT_STREQ(shown, L"06.05.2020");
  p->SetFormat(L"");
  // Switching kind makes a new window and keeps the value.
  p->SetKind(dtkTime);
  // The handle is asked for again after the switch, as the one used before belongs to the old
  // window.
  EXPECT_TRUE(GetWindowLongW(p->Handle(), GWL_STYLE) & DTS_TIMEFORMAT);
  EXPECT_EQ(p->GetDate(), EncodeDate(2020, 5, 6));
  EXPECT_EQ(PickerTime(p->Handle()).wHour, 8);
}

TEST(ComDateTimePicker, RangeCheckboxAndUserChanges) {
  ShownForm f;
  auto* p = Make<TDateTimePicker>(f.get());
  // The date goes in before the limits so that it already lies between them when they are set.
  p->SetDate(EncodeDate(2023, 6, 15));
  p->SetMinDate(EncodeDate(2023, 1, 1));
  p->SetMaxDate(EncodeDate(2023, 12, 31));
  EXPECT_THROW(p->SetDate(EncodeDate(2022, 12, 31)), EDateTimeError);
  EXPECT_THROW(p->SetDate(EncodeDate(2024, 1, 1)), EDateTimeError);
  EXPECT_EQ(p->GetDate(), EncodeDate(2023, 6, 15)) << "a refused date changes nothing";
  // MaxDate is midnight at the start of the 31st, so 23:00 that day is the larger number. It is
  // accepted because the limits apply to whole days.
  p->SetDateTime(EncodeDate(2023, 12, 31) + EncodeTime(23, 0, 0, 0));  // the time of day is no reason to refuse
  // This minimum would lie after the maximum of 31 December 2023.
  EXPECT_THROW(p->SetMinDate(EncodeDate(2024, 2, 1)), EDateTimeError);
  p->SetDate(EncodeDate(2023, 6, 15));

  // A user change arrives as the control's notification to its parent.
  int changes = 0;
  TDateTime seen = 0;
  p->OnChange = [&](TObject*) {
    ++changes;
    seen = p->GetDateTime();
  };
  NMDATETIMECHANGE n{};
  n.nmhdr.hwndFrom = p->Handle();
  n.nmhdr.idFrom = UINT_PTR(GetDlgCtrlID(p->Handle()));
  n.nmhdr.code = DTN_DATETIMECHANGE;
  n.dwFlags = GDT_VALID;
  // The third field is the day of the week, so the date is 20 August 2023, at 10:30.
  n.st = SYSTEMTIME{2023, 8, 0, 20, 10, 30, 0, 0};
  // The window gets the same time as the notification, so the two agree whichever one the
  // component reads.
  SendMessageW(p->Handle(), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&n.st));
  // Common controls notify their parent, so the message goes to the form, which has to pass it on
  // to the picker named in the header.
  SendMessageW(f->Handle(), WM_NOTIFY, n.nmhdr.idFrom, reinterpret_cast<LPARAM>(&n));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(DateOf(seen), EncodeDate(2023, 8, 20));
  EXPECT_EQ(DateOf(p->GetDateTime()), EncodeDate(2023, 8, 20));
  changes = 0;
  p->SetDate(EncodeDate(2023, 7, 1));
  EXPECT_EQ(changes, 0) << "values set from code are no user change";

  // Without a check mark the control holds no date.
  p->SetShowCheckbox(true);
  p->SetChecked(false);
  LRESULT r = 0;
  PickerTime(p->Handle(), &r);
  EXPECT_EQ(r, GDT_NONE);
  EXPECT_FALSE(p->GetChecked());
  // Unchecking only hides the value: the date set last, 1 July, is back once the mark is.
  p->SetChecked(true);
  EXPECT_EQ(p->GetDate(), EncodeDate(2023, 7, 1));
}

TEST(ComDateTimePicker, DropDownAndCloseUpAreReported) {
  ShownForm f;
  auto* p = Make<TDateTimePicker>(f.get());
  std::vector<std::string> log;
  p->OnDropDown = [&](TObject*) { log.push_back("drop"); };
  p->OnCloseUp = [&](TObject*) { log.push_back("close"); };
  // A click on the drop-down button opens the calendar, Esc in the calendar closes it.
  LPARAM button = MAKELPARAM(p->GetWidth() - 8, p->GetHeight() / 2);
  SendMessageW(p->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, button);
  SendMessageW(p->Handle(), WM_LBUTTONUP, 0, button);
  Pump();
  EXPECT_TRUE(p->GetDroppedDown());
  HWND cal = p->GetCalendarHandle();
  ASSERT_TRUE(cal);
  SendMessageW(cal, WM_KEYDOWN, VK_ESCAPE, 0);
  // If Esc has left the calendar open, a second click on the button closes it. Either way the log
  // must hold one "drop" and one "close".
  if (p->GetDroppedDown()) {
    SendMessageW(p->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, button);
    SendMessageW(p->Handle(), WM_LBUTTONUP, 0, button);
  }
  Pump();
  EXPECT_FALSE(p->GetDroppedDown());
  EXPECT_EQ(log, (std::vector<std::string>{"drop", "close"}));
}

TEST(ComMonthCalendar, DateAndRange) {
  ShownForm f;
  auto* m = Make<TMonthCalendar>(f.get());
  m->SetDate(EncodeDate(2025, 3, 14) + 0.5);
  // The added 0.5 is noon; the calendar keeps whole days, so the time is cut off.
  EXPECT_EQ(m->GetDate(), EncodeDate(2025, 3, 14));
  SYSTEMTIME st{};
  SendMessageW(m->Handle(), MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&st));
  EXPECT_EQ(st.wDay, 14);
  m->SetMinDate(EncodeDate(2025, 1, 1));
  EXPECT_THROW(m->SetDate(EncodeDate(2024, 12, 31)), EDateTimeError);
  RECT need{};
  SendMessageW(m->Handle(), MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&need));
  // The required rectangle starts at 0, so its right edge is the width that one full month needs.
  EXPECT_GE(m->GetWidth(), need.right);
}

TEST(ComRichEdit, RtfRoundTripsThroughStreams) {
  ShownForm f;
  auto* a = Make<TRichEdit>(f.get());
  // The colour table begins with an empty entry 0, so \cf1 picks the red after it. The braces end
  // bold and colour after their word, and \par makes the second line.
  const char* rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
      "\\f0\\fs20 Hallo {\\b fett} und {\\cf1 rot}\\par Zweite Zeile}";
  TMemoryStream in;
  in.WriteBuffer(rtf, Integer(strlen(rtf)));
  // Writing leaves the position at the end, and loading starts from the current position, so
  // without this nothing would be read.
  in.SetPosition(0);
  a->GetLines()->LoadFromStream(&in);
  EXPECT_EQ(a->GetLines()->GetCount(), 2);
  EXPECT_EQ(a->GetLines()->Get(0), L"Hallo fett und rot");
  EXPECT_EQ(a->GetLines()->Get(1), L"Zweite Zeile");
  // Formatting is there: "fett" is bold, "rot" red.
  a->SetSelStart(7);
  a->SetSelLength(2);
  EXPECT_TRUE(a->GetSelAttributes()->GetStyle().Contains(fsBold));
  a->SetSelStart(16);
  a->SetSelLength(2);
  // A TColor holds red in its lowest byte, so 0x0000FF is pure red.
  EXPECT_EQ(a->GetSelAttributes()->GetColor(), TColor(0x0000FF));
  // Positions after a line break count it once.
  a->SetSelStart(19);
  a->SetSelLength(6);
  EXPECT_EQ(a->GetSelText(), L"Zweite");

  TMemoryStream out;
  a->GetLines()->SaveToStream(&out);
  std::string saved(static_cast<const char*>(out.GetMemory()), size_t(out.GetSize()));
  EXPECT_EQ(saved.compare(0, 5, "{\\rtf"), 0);
  // Read back into a second control: same text, same formatting.
  auto* b = Make<TRichEdit>(f.get());
  out.SetPosition(0);
  b->GetLines()->LoadFromStream(&out);
  EXPECT_EQ(b->GetText(), a->GetText());
  b->SetSelStart(7);
  b->SetSelLength(2);
  EXPECT_TRUE(b->GetSelAttributes()->GetStyle().Contains(fsBold));

  // Formatting set through SelAttributes is written out, and survives a new window.
  b->SetSelStart(0);
  b->SetSelLength(5);
  // Applies to the selection, here the five letters of "Hallo".
  b->GetSelAttributes()->SetStyle(TFontStyles{fsItalic});
  b->SetWordWrap(false);  // new window
  // The new window is asked about two letters inside "Hallo", so the style must have been carried
  // over along with the text.
  b->SetSelStart(1);
  b->SetSelLength(2);
  EXPECT_TRUE(b->GetSelAttributes()->GetStyle().Contains(fsItalic));
  EXPECT_EQ(b->GetLines()->Get(1), L"Zweite Zeile");
}

TEST(ComRichEdit, PlainTextAndNonRtfStreams) {
  ShownForm f;
  auto* r = Make<TRichEdit>(f.get());
  // A stream that is no RTF loads as text.
  std::string text = "erste\r\nzweite";
  TMemoryStream in;
  in.WriteBuffer(text.data(), Integer(text.size()));
  in.SetPosition(0);
  r->GetLines()->LoadFromStream(&in);
  EXPECT_EQ(r->GetLines()->GetCount(), 2);
  EXPECT_EQ(r->GetLines()->Get(1), L"zweite");
  // PlainText saves the lines, not RTF.
  r->SetPlainText(true);
  TMemoryStream out;
  r->GetLines()->SaveToStream(&out);
  std::string saved(static_cast<const char*>(out.GetMemory()), size_t(out.GetSize()));
  // Searching for the text allows a line break after the last line.
  EXPECT_NE(saved.find("erste\r\nzweite"), std::string::npos);
  EXPECT_EQ(saved.find("{\\rtf"), std::string::npos);
  // Lines edit the text; typing fires OnChange and OnSelectionChange.
  r->GetLines()->Add(L"dritte");
  EXPECT_EQ(r->GetLines()->GetCount(), 3);
  r->GetLines()->Delete(0);
  EXPECT_EQ(r->GetLines()->Get(0), L"zweite");
  int changes = 0, selChanges = 0;
  r->OnChange = [&](TObject*) { ++changes; };
  r->OnSelectionChange = [&](TObject*) { ++selChanges; };
  // Puts the caret before "zweite", where the typed character is then inserted.
  r->SetSelStart(0);
  SendMessageW(r->Handle(), WM_CHAR, L'X', 1);
  EXPECT_EQ(r->GetLines()->Get(0), L"Xzweite");
  // Lower bounds are enough here: the number of notifications per key is up to the control, and
  // moving the caret above may already have reported a selection change.
  EXPECT_GE(changes, 1);
  EXPECT_GE(selChanges, 1);
}
