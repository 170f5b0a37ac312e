// The calculator, time picker, clock, detail, multi-column and colour
// pickers in the component stream: their own settings and values come back.
#include "DropDownTestUtil.h"

#include "dropdowns/ZuvCalculatorDropdown.h"
#include "dropdowns/ZuvColorPickerDropDown.h"
#include "dropdowns/ZuvDetailDropDown.h"
#include "dropdowns/ZuvMultiColumnDropDown.h"
#include "dropdowns/ZuvTimePickerDropDown.h"
#include "vcl/DateUtils.h"

using namespace DropDownTest;

namespace {
// Saves one component into memory and loads it into another of the same type. The target should be
// freshly built, so that a setting missing from the stream shows up as its default value in the
// checks that follow.
template <class T>
void RoundTrip(T* from, T* to) {
  TMemoryStream ms;
  TWriter w(&ms);
  w.WriteRootComponent(from);
  // Writing leaves the position at the end of the stream; without this rewind the reader would
  // find nothing to read.
  ms.SetPosition(0);
  TReader r(&ms);
  r.ReadRootComponent(to);
}
}  // namespace

TEST(PickerStreaming, CalculatorAndTimePickerKeepTheirSettingsAndValues) {
  TZuvCalculatorDropdown a(nullptr), b(nullptr);
  a.SetShowThousandSeparator(true);
  a.SetPrecision(3);
  a.GetCalcButtonAppearance()->SetSpecialTextColor(clBlue);
  a.SetValue(1234.5);
  RoundTrip(&a, &b);
  EXPECT_TRUE(b.GetShowThousandSeparator());
  EXPECT_EQ(b.GetPrecision(), 3);
  EXPECT_EQ(b.GetCalcButtonAppearance()->GetSpecialTextColor(), clBlue);
  EXPECT_EQ(b.GetValue(), 1234.5);

  TZuvTimePickerDropDown t(nullptr), u(nullptr);
  // Hiding the seconds first makes 14:05 the whole text. The time has zero seconds as well, so
  // text and time describe the same moment and both can be compared exactly.
  t.SetShowSeconds(false);
  t.SetTime(EncodeTime(14, 5, 0, 0));
  t.SetShowTimePicker(true);
  t.GetWatchSettings()->SetTimeOffset(60);
  t.GetWatchAppearance()->SetShape(wsRoundRect);
  t.GetWatchAppearance()->SetTickMarks(tmQuartHours);
  RoundTrip(&t, &u);
  EXPECT_FALSE(u.GetShowSeconds());
  EXPECT_EQ(u.GetText(), L"14:05");
  EXPECT_EQ(u.GetTime(), EncodeTime(14, 5, 0, 0));
  EXPECT_TRUE(u.GetShowTimePicker());
  EXPECT_EQ(u.GetWatchSettings()->GetTimeOffset(), 60);
  EXPECT_EQ(u.GetWatchAppearance()->GetShape(), wsRoundRect);
  EXPECT_EQ(u.GetWatchAppearance()->GetTickMarks(), tmQuartHours);
}

TEST(PickerStreaming, DetailListKeepsItemsAndSelection) {
  TZuvDetailDropDown d(nullptr), e(nullptr);
  d.GetItems()->Add()->SetCaption(L"One");
  TDetailItem* two = d.GetItems()->Add();
  two->SetCaption(L"Two");
  two->SetNotes(L"<b>second</b>");
  // The index counts from zero, so 1 selects "Two", and its caption is what the text must show
  // after loading.
  d.SetItemIndex(1);
  d.SetItemHeight(30);
  d.GetCaptionFont()->SetStyle({fsBold});
  d.GetNotesFont()->SetColor(clGray);
  RoundTrip(&d, &e);
  EXPECT_EQ(e.GetCaptionFont()->GetStyle(), TFontStyles{fsBold});
  EXPECT_EQ(e.GetNotesFont()->GetColor(), clGray);
  // A wrong count ends the test here, before item 1 is fetched from a list that may not hold it.
  ASSERT_EQ(e.GetItems()->GetCount(), 2);
  EXPECT_EQ(e.GetItems()->GetItems(1)->GetNotes(), L"<b>second</b>");
  EXPECT_EQ(e.GetItemIndex(), 1);
  EXPECT_EQ(e.GetText(), L"Two");
  EXPECT_EQ(e.GetItemHeight(), 30);
}

TEST(PickerStreaming, MultiColumnKeepsColumnsItemsAndSelection) {
  TZuvMultiColumnDropDown m(nullptr), n(nullptr);
  m.GetColumns()->Add()->SetHeader(L"Name");
  ZuvMultiColumnDropDown::TDropDownColumn* c = m.GetColumns()->Add();
  c->SetWidth(40);
  c->SetColumnType(ZuvMultiColumnDropDown::ctImage);
  // Each item gets one text for each of the two columns. The drop-down's text comes from the first
  // of them, so index 1 gives "Pear" and not "x".
  for (const wchar_t* s : {L"Apple", L"Pear"}) {
    auto* it = m.GetItems()->Add();
    it->GetText()->Add(s);
    it->GetText()->Add(L"x");
  }
  m.SetItemIndex(1);
  m.SetLineColor(0x808080);  // a colour a new drop-down does not have
  RoundTrip(&m, &n);
  ASSERT_EQ(n.GetColumns()->GetCount(), 2);
  EXPECT_EQ(n.GetColumns()->GetItems(1)->GetWidth(), 40);
  EXPECT_EQ(n.GetColumns()->GetItems(1)->GetColumnType(), ZuvMultiColumnDropDown::ctImage);
  ASSERT_EQ(n.GetItems()->GetCount(), 2);
  EXPECT_EQ(n.GetItemIndex(), 1);
  EXPECT_EQ(n.GetText(), L"Pear");
  EXPECT_EQ(n.GetLineColor(), TColor(0x808080));
  // Item 1 is selected at this point, so the answer 0 has to come from searching for the text and
  // not from the current selection.
  EXPECT_EQ(n.GetItemIndex(L"Apple"), 0) << "the lookup works after loading";
}

TEST(PickerStreaming, ColourPickerKeepsColoursSelectionAndView) {
  TZuvColorPickerDropDown p(nullptr), q(nullptr);
  p.AddDefaultColors();
  p.SetItemIndex(9);
  p.SetColorValueText(cvtRGB);
  p.SetColorSelectionStyle(csSpectrum);
  RoundTrip(&p, &q);
  // Only p was given the default colours, so q must receive the list itself and not just an index
  // into it. Entry 9 is 0x0000FF, which is red because a TColor keeps red in its lowest byte.
  EXPECT_EQ(q.GetColors()->GetCount(), 16);
  EXPECT_EQ(q.GetItemIndex(), 9);
  EXPECT_EQ(q.GetSelectedColor(), TColor(0x0000FF));
  EXPECT_EQ(q.GetColorValueText(), cvtRGB);
  EXPECT_EQ(q.GetColorSelectionStyle(), csSpectrum);
}
