// Typed input of the drop-down edit, with German separators pinned: prefix
// and suffix, characters each edit type accepts, number formats, the caret
// rules, focus exit and pasting.
#include "DropDownTestUtil.h"

#include "common/PinnedSettings.h"
#include "vcl/Clipbrd.h"

using namespace DropDownTest;

namespace {
// The separators are the first member, so they are set before the form and its controls exist and
// restored only after those are gone. The second edit gives the focus somewhere to go.
struct InputFixture {
  PinnedFormatSettings german{GermanSettings()};
  ShownForm form;
  TZivEduzAzod* dd;
  TEdit* other;
  InputFixture() {
    dd = Make<TZivEduzAzod>(form.get());
    dd->SetBounds(10, 10, 150, 21);
    other = Make<TEdit>(form.get());
    other->SetBounds(10, 100, 80, 21);
    dd->SetFocus();
    Pump();
  }
  // Positions count the shown text, prefix included: with "$12 EUR", 1 is just behind the "$".
  void Caret(int pos) { SendMessageW(dd->GetHandle(), EM_SETSEL, pos, pos); }
  // The qualified call reads the raw edit text with prefix and suffix, whereas GetText on the
  // drop-down returns the value without them.
  UnicodeString Shown() { return dd->TCustomMaskEdit::GetTextValue(); }
};
}  // namespace

TEST(DropDownTypedInput, PrefixAndSuffixStayAroundTheValue) {
  InputFixture f;
  f.dd->SetPrefix(L"$");
  f.dd->SetSuffix(L" EUR");
  f.dd->SetText(L"12");
  EXPECT_EQ(f.Shown(), L"$12 EUR");
  EXPECT_EQ(f.dd->GetText(), L"12");
  // A damaged suffix is not cut blindly: the digits stay.
  f.dd->SetTextDirect(L"$12 E");
  // The prefix is cut but " E" does not match the whole suffix " EUR", so it remains part of the
  // value.
  EXPECT_EQ(f.dd->GetText(), L"12 E");
  f.dd->SetTextDirect(L"12 EUR");
  EXPECT_EQ(f.dd->GetText(), L"12") << "no prefix to cut";
  f.dd->SetText(L"12");
  PostKey(f.dd->GetHandle(), VK_HOME);
  EXPECT_EQ(f.dd->GetSelStart(), 1) << "Home stops behind the prefix";
  PostKey(f.dd->GetHandle(), VK_END);
  EXPECT_EQ(f.dd->GetSelStart(), 3) << "End stops before the suffix";
  PostKey(f.dd->GetHandle(), VK_RIGHT);
  EXPECT_EQ(f.dd->GetSelStart(), 3);
  // Only the prefix lies to the left of the caret here, so Backspace has nothing it may delete.
  f.Caret(1);
  PostMessageW(f.dd->GetHandle(), WM_CHAR, VK_BACK, 1);
  Pump();
  EXPECT_EQ(f.Shown(), L"$12 EUR") << "Backspace does not eat the prefix";
}

TEST(DropDownTypedInput, EachTypeAcceptsItsCharacters) {
  // Refused characters are skipped and typing goes on. A minus toggles the sign wherever it is
  // typed, so "12--" ends positive. A range drops a leading or doubled separator, and a float
  // drops a second comma, so "1,2,3" becomes "1,23".
  struct Case {
    TDropDownEditType type;
    bool isSigned;
    const wchar_t* typed;
    const wchar_t* value;
  } cases[] = {
      {etNumeric, false, L"1a-2", L"12"},       {etNumeric, true, L"12-", L"-12"},
      {etNumeric, true, L"12--", L"12"},        {etUppercase, false, L"abC", L"ABC"},
      {etLowerCase, false, L"AbC", L"abc"},     {etMixedCase, false, L"hello world", L"Hello World"},
      {etRange, false, L"1-3;7", L"1-3;7"},     {etRange, false, L",1;;2--3", L"1;2-3"},
      {etHex, false, L"1fz-", L"1f-"},          {etAlphaNumeric, false, L"a1-b_", L"a1b"},
      {etFloat, false, L"1x2,5", L"12,5"},      {etFloat, false, L"1,2,3", L"1,23"},
  };
  for (const Case& c : cases) {
    InputFixture f;
    f.dd->SetEditType(c.type);
    f.dd->SetPrecision(-1);  // free decimals (0 would refuse the separator)
    f.dd->SetSigned(c.isSigned);
    // Starts from an empty edit so that the result comes from the typed characters alone.
    f.dd->SetText(UnicodeString());
    PostChars(f.dd->GetHandle(), c.typed);
    EXPECT_EQ(f.dd->GetText(), c.value) << int(c.type) << " typed " << UnicodeString(c.typed).size();
  }
  InputFixture f;
  f.dd->SetEditType(etValidChars);
  f.dd->SetValidChars(L"xy");
  PostChars(f.dd->GetHandle(), L"axyb");
  EXPECT_EQ(f.dd->GetText(), L"xy");
}

TEST(DropDownTypedInput, FloatDecimalsAreOverwrittenNotAppended) {
  InputFixture f;
  f.dd->SetEditType(etFloat);
  f.dd->SetPrecision(2);
  f.dd->SetText(L"1,25");
  // Behind the comma of "1,25": the 9 replaces the 2 and the length stays the same.
  f.Caret(2);
  PostChars(f.dd->GetHandle(), L"9");
  EXPECT_EQ(f.dd->GetText(), L"1,95");
  f.Caret(4);
  PostChars(f.dd->GetHandle(), L"7");
  EXPECT_EQ(f.dd->GetText(), L"1,95") << "a full decimal part takes no more digits";
  // The value already has a separator, so the comma only moves the caret from 0 to 2, behind the
  // existing one.
  f.Caret(0);
  PostChars(f.dd->GetHandle(), L",");
  EXPECT_EQ(f.dd->GetText(), L"1,95");
  EXPECT_EQ(f.dd->GetSelStart(), 2) << "the caret jumps behind the separator";
  f.dd->SetPrecision(0);
  f.dd->SetText(L"3");
  f.Caret(1);
  PostChars(f.dd->GetHandle(), L",");
  EXPECT_EQ(f.dd->GetText(), L"3") << "no decimals, no separator";
}

TEST(DropDownTypedInput, MoneyGetsThousandSeparatorsWhileTyping) {
  InputFixture f;
  f.dd->SetEditType(etMoney);
  f.dd->SetText(UnicodeString());
  int changes = 0;
  // Connected after the text was set, so only keystrokes are counted.
  f.dd->OnChange = [&](TObject*) { ++changes; };
  const wchar_t* expect[] = {L"1", L"12", L"123", L"1.234", L"12.345", L"123.456", L"1.234.567"};
  for (int i = 0; i < 7; ++i) {
    // Types the digits 1 to 7 one at a time, since the text is checked after each.
    PostChars(f.dd->GetHandle(), std::wstring(1, wchar_t(L'1' + i)));
    EXPECT_EQ(f.dd->GetText(), expect[i]);
    // A new separator shifts the caret too: from "123" to "1.234" it has to go from 3 to 5.
    EXPECT_EQ(f.dd->GetSelStart(), Integer(f.dd->GetText().size())) << "caret behind the last digit";
  }
  // Putting in the separators must not raise a second change for the same key.
  EXPECT_EQ(changes, 7) << "one change per keystroke";
}

TEST(DropDownTypedInput, LengthLimitCountsDigitsBeforeTheSeparator) {
  InputFixture f;
  f.dd->SetEditType(etFloat);
  f.dd->SetPrecision(-1);
  f.dd->SetLengthLimit(3);
  f.dd->SetText(L"123");
  f.Caret(3);
  PostChars(f.dd->GetHandle(), L"4");
  EXPECT_EQ(f.dd->GetText(), L"123");
  // The limit of 3 is already reached, yet the comma and the 5 are taken because they do not count
  // as digits before the separator.
  PostChars(f.dd->GetHandle(), L",5");
  EXPECT_EQ(f.dd->GetText(), L"123,5");
}

TEST(DropDownTypedInput, StoredValuesAreCheckedAndFormattedByType) {
  // These drop-downs are created without the fixture, so the separators must be pinned here,
  // before the first one is made.
  PinnedFormatSettings german(GermanSettings());
  // Text that does not fit the type is stored as zero in that type's format: "1,5" in an integer
  // field becomes "0" and is not rounded. "Error" is the exception and stays as text with the
  // number 0. Hex text is stored in upper case, and 1A reads as 1 * 16 + 10 = 26. A string field
  // keeps its text, and its number comes from the leading digits.
  struct Case {
    TDropDownEditType type;
    int precision;
    const wchar_t* in;
    const wchar_t* stored;
    double number;
  } cases[] = {
      {etNumeric, 0, L"12", L"12", 12},       {etNumeric, 0, L"1,5", L"0", 0},
      {etFloat, 2, L"1,5", L"1,50", 1.5},     {etFloat, 2, L"abc", L"0,00", 0},
      {etFloat, 2, L"Error", L"Error", 0},    {etMoney, 2, L"1234,5", L"1.234,50", 1234.5},
      {etHex, 0, L"1a", L"1A", 26},           {etHex, 0, L"-1A", L"-1A", -26},
      {etHex, 0, L"xyz", L"0", 0},            {etString, 0, L"12abc", L"12abc", 12},
  };
  for (const Case& c : cases) {
    TZivEduzAzod dd(nullptr);
    dd.SetEditType(c.type);
    dd.SetPrecision(SmallInt(c.precision));
    dd.SetText(c.in);
    EXPECT_EQ(dd.GetText(), c.stored) << c.in;
    EXPECT_DOUBLE_EQ(dd.GetFloat(), c.number) << c.in;
  }
  TZivEduzAzod dd(nullptr);
  dd.SetEditType(etNumeric);
  dd.SetFloat(2.6);
  EXPECT_EQ(dd.GetText(), L"3") << "a float into an integer field is rounded";
  dd.SetEditType(etString);
  dd.SetText(L"name");
  // Setting the precision must not reformat the stored text as a number when the type is etString.
  dd.SetPrecision(2);
  EXPECT_EQ(dd.GetText(), L"name") << "a text field keeps its text";
}

TEST(DropDownTypedInput, LeavingAnEmptyNumberFieldFillsItIn) {
  // An allowed null keeps the field empty; otherwise zero is written with the decimals of the
  // type, so precision 2 gives "0,00" for a float but "0" for an integer.
  struct Case {
    TDropDownEditType type;
    bool allowNull;
    const wchar_t* after;
  } cases[] = {{etNumeric, false, L"0"}, {etNumeric, true, L""}, {etFloat, false, L"0,00"}};
  for (const Case& c : cases) {
    InputFixture f;
    f.dd->SetEditType(c.type);
    f.dd->SetPrecision(2);
    f.dd->SetAllowNumericNullValue(c.allowNull);
    f.dd->SetText(UnicodeString());
    // The fill-in happens when the focus leaves, so the text set above may stay empty until here.
    f.other->SetFocus();
    Pump();
    EXPECT_EQ(f.dd->GetText(), c.after) << int(c.type);
  }
}

TEST(DropDownTypedInput, PastingIsCheckedByType) {
  // The edit holds "7" before the paste, so an expected "7" means the paste was refused as a
  // whole. An accepted text is also formatted: "2,5" becomes "2,50" and "ab" becomes "AB". With
  // precision 0, "2,5" is refused and not rounded.
  struct Case {
    TDropDownEditType type;
    int precision;
    const wchar_t* clip;
    const wchar_t* value;
  } cases[] = {
      {etNumeric, 0, L"42", L"42"},  {etNumeric, 0, L"-4", L"7"},  {etFloat, 2, L"2,5", L"2,50"},
      {etFloat, 0, L"2,5", L"7"},    {etHex, 0, L"FF", L"7"},      {etRange, 0, L"1-2", L"7"},
      {etUppercase, 0, L"ab", L"AB"},
  };
  for (const Case& c : cases) {
    InputFixture f;
    f.dd->SetEditType(c.type);
    f.dd->SetPrecision(SmallInt(c.precision));
    f.dd->SetText(L"7");
    Clipboard()->SetAsText(c.clip);
    // With everything selected an accepted paste replaces the "7" and is not inserted beside it.
    f.dd->TCustomEdit::SelectAll();
    SendMessageW(f.dd->GetHandle(), WM_PASTE, 0, 0);
    EXPECT_EQ(f.dd->GetText(), c.value) << c.clip;
  }
  InputFixture f;
  f.dd->SetText(L"ab");
  Clipboard()->SetAsText(L"XY");
  // The handler gets the text as it would be after the paste, not the clipboard's: "XY" at caret 1
  // of "ab" gives "aXYb". It refuses only that text, so the check also fails if something else is
  // passed.
  f.dd->OnClipboardPaste = [](TObject*, const UnicodeString& v, bool& allow) { allow = v != L"aXYb"; };
  f.Caret(1);
  SendMessageW(f.dd->GetHandle(), WM_PASTE, 0, 0);
  EXPECT_EQ(f.dd->GetText(), L"ab") << "the handler refused";
}

TEST(DropDownTypedInput, TypingOverTheWholeValueReportsTheChange) {
  InputFixture f;
  f.dd->SetText(L"old");
  int changes = 0;
  f.dd->OnChange = [&](TObject*) { ++changes; };
  // The typed letter both removes the old value and inserts a new one, which must count as a
  // single change.
  f.dd->SelectAll();
  PostChars(f.dd->GetHandle(), L"n");
  EXPECT_EQ(f.dd->GetText(), L"n");
  EXPECT_EQ(changes, 1);
}
