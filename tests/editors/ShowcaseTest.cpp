// One form with typed edits of several types and label positions: focused,
// disabled, in error, with an error underline, a prompt and a link. With the
// environment variable PT_SCREENSHOT_DIR set, the shown form is copied from
// the screen into typed-edit.bmp in that folder.
#include "EditorsTestUtil.h"

using namespace EditorsTest;
using namespace VuzEzod;

namespace {

// The form is both owner and parent, so the edits go when the form is destroyed and no test
// deletes them. x and y place the edit, not its label: the caller must leave room on the side that
// pos names.
TVuzEzod* Add(TForm* f, const wchar_t* caption, TLabelPosition pos, Integer x, Integer y, Integer w = 140) {
  auto* e = new TVuzEzod(f);
  e->SetParent(f);
  e->SetBounds(x, y, w, 21);
  e->SetLabelCaption(caption);
  e->SetLabelPosition(pos);
  return e;
}

}  // namespace

TEST(TypedEditShowcase, EditsOfSeveralTypesWithTheirLabels) {
  // Has to come before the texts are set: "1234,5" is a number only with a decimal comma, and the
  // results expected below use German separators. Declared before the form, the pin also outlives
  // it.
  PinnedFormatSettings pin(GermanSettings());
  TForm form(nullptr);
  form.SetCaption(L"Typed edits");
  form.SetBorderStyle(bsSingle);
  form.SetBounds(10, 10, 560, 330);
  form.SetColor(clBtnFace);

  TVuzEzod* customer = Add(&form, L"Customer", lpLeftCenter, 110, 20, 300);
  customer->SetEmptyText(L"Name of the customer");
  customer->SetEmptyTextStyle(TFontStyles{fsItalic});

  TVuzEzod* quantity = Add(&form, L"Quantity", lpLeftCenter, 110, 55, 80);
  quantity->SetEditType(etNumeric);
  quantity->SetMinValue(1);
  quantity->SetMaxValue(99);
  quantity->SetText(L"12");
  quantity->SetFocusColor(clInfoBk);
  quantity->SetFocusLabel(true);

  // 7 lies below the minimum of 18, and with SetShowError the edit is expected to turn clRed. It
  // does not get the focus, so no focus colour is involved.
  TVuzEzod* age = Add(&form, L"Age", lpRightCenter, 210, 55, 60);
  age->SetEditType(etNumeric);
  age->SetMinValue(18);
  age->SetMaxValue(99);
  age->SetShowError(true);
  age->SetText(L"7");  // below 18: in error as soon as it shows

  TVuzEzod* price = Add(&form, L"Price", lpLeftCenter, 110, 90, 120);
  price->SetEditType(etMoney);
  price->SetPrecision(2);
  // Prefix and suffix belong to GetTextValue, not to the value: 1234,5 is formatted to 1.234,50
  // and shown as "€ 1.234,50".
  price->SetPrefix(L"€ ");
  price->SetText(L"1234,5");
  price->SetEditAlign(eaRight);

  TVuzEzod* ratio = Add(&form, L"Ratio", lpRightCenter, 300, 90, 90);
  ratio->SetEditType(etFloat);
  // Precision 3 pads 12,5 to 12,500, and the suffix then makes it "12,500 %".
  ratio->SetPrecision(3);
  ratio->SetSuffix(L" %");
  ratio->SetText(L"12,5");

  TVuzEzod* code = Add(&form, L"Code (hex)", lpTopLeft, 20, 150, 120);
  code->SetEditType(etHex);
  code->SetText(L"ff00");
  code->SetFlat(true);

  TVuzEzod* pages = Add(&form, L"Pages", lpTopCenter, 170, 150, 120);
  pages->SetEditType(etRange);
  pages->SetText(L"1-3,7,9-10");

  TVuzEzod* spelling = Add(&form, L"Spelling", lpTopLeft, 320, 150, 200);
  spelling->SetText(L"Teh quick brown fox");
  // Position 0 and length 3 mark exactly the first word, "Teh".
  spelling->SetErrorMarkerPos(0);
  spelling->SetErrorMarkerLen(3);

  TVuzEzod* locked = Add(&form, L"Locked", lpBottomLeft, 20, 215, 120);
  locked->SetText(L"read only");
  locked->SetDisabledTextColor(clGray);
  locked->SetEnabled(false);

  TVuzEzod* web = Add(&form, L"Web site", lpBottomCenter, 170, 215, 200);
  web->SetShowURL(true);
  web->SetText(L"https://example.org");

  TVuzEzod* colour = Add(&form, L"Frame", lpBottomRight, 400, 215, 120);
  colour->SetBorderColor(clTeal);
  colour->SetText(L"coloured border");

  form.Show();
  Pump();
  // Only a visible control can take the focus, so this waits until the form is shown. The Pump
  // after it delivers the focus messages, and Update paints what is still pending before the
  // checks and the screenshot.
  quantity->SetFocus();
  Pump();
  form.Update();

  EXPECT_TRUE(quantity->Focused());
  // 12 lies within 1 to 99, so the focused edit shows its focus colour.
  EXPECT_EQ(quantity->GetColor(), clInfoBk);
  EXPECT_TRUE(age->GetError());
  EXPECT_EQ(age->GetColor(), clRed);
  EXPECT_EQ(price->GetTextValue(), L"€ 1.234,50");
  EXPECT_EQ(ratio->GetTextValue(), L"12,500 %");
  EXPECT_EQ(code->GetText(), L"FF00");
  EXPECT_TRUE(web->GetIsURL());
  EXPECT_FALSE(locked->GetEditLabel()->GetEnabled());
  // No label lies on an edit.
  std::vector<TVuzEzod*> edits = {customer, quantity, age, price, ratio, code, pages, spelling, locked, web, colour};
  // All 11 labels are compared with all 11 edits, 121 pairs, including a label with its own edit.
  // An edit added to the form must be added to the list as well, or its label goes unchecked.
  for (TVuzEzod* l : edits)
    for (TVuzEzod* e : edits) {
      TRect a = l->GetEditLabel()->GetBoundsRect(), b = e->GetBoundsRect();
      // The comparisons are strict, so rectangles that merely touch do not overlap: an edit at y
      // 20 with height 21 has Bottom 41, and a label with Top 41 passes.
      bool overlap = a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
      EXPECT_FALSE(overlap) << AnsiString(WideToUtf8(l->GetLabelCaption())) << " on "
                            << AnsiString(WideToUtf8(e->GetLabelCaption()));
    }

  ScreenshotIfAsked(form.Handle(), L"typed-edit.bmp");
}
