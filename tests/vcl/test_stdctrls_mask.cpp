// The masked edit: typing checked against the mask, text with and without
// literals, deleting, pasting, validation when the focus leaves.
#include "test_controls_util.h"

#include "vcl/Clipbrd.h"
#include "vcl/Mask.h"
#include "vcl/SysUtils.h"

using namespace ControlsTest;

namespace {

// Separators pinned for the mask's ':' and '/'.
class SeparatorScope {
 public:
  SeparatorScope() : saved_(FormatSettings) {
    FormatSettings.TimeSeparator = L':';
    FormatSettings.DateSeparator = L'.';
  }
  ~SeparatorScope() { FormatSettings = saved_; }

 private:
  TFormatSettings saved_;
};

TMaskEdit* NewMaskEdit(TWinControl* parent, const UnicodeString& mask) {
  auto* e = new TMaskEdit(parent);
  e->SetParent(parent);
  e->SetEditMask(mask);
  return e;
}

void Type(HWND h, const std::wstring& text) {
  for (wchar_t ch : text) SendMessageW(h, WM_CHAR, WPARAM(ch), 1);
}

}  // namespace

TEST(MaskEdit, TypingIsCheckedAgainstTheMask) {
  SeparatorScope sep;
  struct Case {
    const wchar_t* mask;
    const wchar_t* typed;
    const wchar_t* editText;
    const wchar_t* text;
  } cases[] = {
      {L"000;0;_", L"1a23", L"123", L"123"},                 // a letter is refused
      {L"!90:00;1;_", L"0930", L"09:30", L"09:30"},         // ':' is the time separator
      {L"99/99;1;_", L"1", L"1_.__", L"1 .  "},             // '/' the date separator, blanks read as spaces
      {L">LL-000;0; ", L"ab123", L"AB-123", L"AB123"},      // upper case, literals left out
      {L"<ll>L", L"ABc", L"abC", L"abC"},                   // case switches
      {L"00-00;1;_", L"12-34", L"12-34", L"12-34"},         // typing a literal steps over it
      {L"#99;0;_", L"-5", L"-5_", L"-5 "},                  // sign allowed in '#'
      {L"\\A00;1;_", L"12", L"A12", L"A12"},                // escaped mask character is a literal
      {L"aa;0;*", L"x?1", L"x1", L"x1"},                    // '?' is no letter or digit
      {L"CC", L"?!", L"?!", L"?!"},                         // any character
      {L"00;0;_", L"123", L"12", L"12"},                    // full: the rest is refused
  };
  ShownForm f;
  for (const Case& c : cases) {
    TMaskEdit* e = NewMaskEdit(f.get(), c.mask);
    Type(e->Handle(), c.typed);
    EXPECT_EQ(e->GetEditText(), c.editText) << c.mask;
    EXPECT_EQ(e->GetText(), c.text) << c.mask;
    delete e;
  }
}

TEST(MaskEdit, DeletingBlanksPositionsAndKeepsLiterals) {
  SeparatorScope sep;
  ShownForm f;
  TMaskEdit* e = NewMaskEdit(f.get(), L"00:00;1;_");
  Type(e->Handle(), L"1234");
  ASSERT_EQ(e->GetEditText(), L"12:34");
  SendMessageW(e->Handle(), WM_CHAR, VK_BACK, 1);  // caret at the end
  EXPECT_EQ(e->GetEditText(), L"12:3_");
  SendMessageW(e->Handle(), EM_SETSEL, 1, 4);  // "2:3"
  SendMessageW(e->Handle(), WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(e->GetEditText(), L"1_:__");
  EXPECT_EQ(e->GetSelStart(), 1);
  Type(e->Handle(), L"9");
  EXPECT_EQ(e->GetEditText(), L"19:__");
  EXPECT_EQ(e->GetSelStart(), 3) << "the caret skips the literal";
  SendMessageW(e->Handle(), EM_SETSEL, 0, 4);
  EXPECT_EQ(e->GetSelText(), L"19:_") << "the selection is of the text as shown";
  // Nothing entered reads as empty text.
  e->SetText(L"");
  EXPECT_EQ(e->GetEditText(), L"__:__");
  EXPECT_EQ(e->GetText(), L"");
}

TEST(MaskEdit, TextSetFromCodeFollowsTheMask) {
  SeparatorScope sep;
  ShownForm f;
  TMaskEdit* e = NewMaskEdit(f.get(), L"!999;0;_");
  e->SetText(L"5");
  EXPECT_EQ(e->GetEditText(), L"__5") << "'!' puts a short value at the end";
  e->SetEditMask(L"999;0;_");
  e->SetText(L"5");
  EXPECT_EQ(e->GetEditText(), L"5__");
  e->SetEditMask(L"00:00;1;_");
  e->SetText(L"12:3x");
  EXPECT_EQ(e->GetEditText(), L"12:3_") << "characters the mask refuses stay blank";
  e->SetEditText(L"0_:45");
  EXPECT_EQ(e->GetText(), L"0 :45");
  // A new window shows the same, also where Text leaves the literals out.
  e->SetEditMask(L"00:00;0;_");
  e->SetText(L"1230");
  e->SetBorderStyle(bsNone);
  EXPECT_EQ(e->GetEditText(), L"12:30");
  EXPECT_EQ(e->GetText(), L"1230");
  e->SetEditMask(L"00:00;1;_");
  e->SetEditText(L"0_:45");
  EXPECT_EQ(e->GetText(), L"0 :45");
  // Without a mask it is a plain edit again and keeps the value.
  e->SetEditMask(L"");
  EXPECT_FALSE(e->IsMasked());
  EXPECT_EQ(e->GetText(), L"0 :45");
  Type(e->Handle(), L"abc");
  EXPECT_NE(e->GetText().find(L"abc"), std::wstring::npos);
}

TEST(MaskEdit, PasteTakesWhatFitsTheMask) {
  ShownForm f;
  TMaskEdit* e = NewMaskEdit(f.get(), L"0000;0;_");
  Clipboard()->SetAsText(L"12x4");
  SendMessageW(e->Handle(), WM_PASTE, 0, 0);
  EXPECT_EQ(e->GetEditText(), L"12__");
  EXPECT_TRUE(e->GetModified());
}

TEST(MaskEdit, LeavingWithMissingRequiredInputRaises) {
  SeparatorScope sep;
  ShownForm f;
  TMaskEdit* e = NewMaskEdit(f.get(), L"00:00;1;_");
  // An untouched field passes.
  EXPECT_NO_THROW(e->Perform(CM_EXIT));
  Type(e->Handle(), L"1");
  EXPECT_THROW(e->ValidateEdit(), EDBEditError);
  EXPECT_EQ(e->GetSelStart(), 1) << "the first missing position is selected";
  EXPECT_THROW(e->Perform(CM_EXIT), EDBEditError);
  SendMessageW(e->Handle(), EM_SETSEL, 1, 1);
  Type(e->Handle(), L"234");
  EXPECT_EQ(e->GetEditText(), L"12:34");
  EXPECT_NO_THROW(e->Perform(CM_EXIT));
  // Optional positions may stay empty.
  TMaskEdit* opt = NewMaskEdit(f.get(), L"99;0;_");
  Type(opt->Handle(), L"1");
  EXPECT_NO_THROW(opt->ValidateEdit());
}

TEST(MaskEdit, EscapeRestoresTheTextFromEntry) {
  ShownForm f;
  TMaskEdit* e = NewMaskEdit(f.get(), L"000;0;_");
  e->SetText(L"123");
  e->SetModified(false);
  e->Perform(CM_ENTER);
  SendMessageW(e->Handle(), EM_SETSEL, 0, 3);
  Type(e->Handle(), L"9");
  EXPECT_EQ(e->GetEditText(), L"9__");
  SendMessageW(e->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(e->GetText(), L"123");
  EXPECT_FALSE(e->GetModified());
}

TEST(MaskEdit, ReadOnlyRefusesEverything) {
  ShownForm f;
  TMaskEdit* e = NewMaskEdit(f.get(), L"000;0;_");
  e->SetText(L"12");
  e->SetReadOnly(true);
  Type(e->Handle(), L"\b5");
  SendMessageW(e->Handle(), WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(e->GetEditText(), L"12_");
}
