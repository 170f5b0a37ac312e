// What the typed edit takes from the keyboard and the clipboard, for each
// edit type, under German and English settings: characters posted as
// WM_CHAR, keys as WM_KEYDOWN/WM_KEYUP, pastes as WM_PASTE, all through the
// message loop.
#include "EditorsTestUtil.h"

using namespace EditorsTest;
using namespace VuzEzod;

namespace {

// Checks the typed edit from outside by posting messages to a focused control and comparing the
// value it ends up with. Two tests run tables of cases: TypingCase rows go through RunTyping,
// PasteCase rows through the loop in the paste test, and each row builds a new form under its own
// format settings, so no row leaves state to the next. The other tests drive one form through a
// chain of steps, where an expectation can depend on the text, caret and flags that earlier steps
// left behind.
struct TypingCase {
  const char* name;
  TVuzEzodType type;
  bool german;
  const wchar_t* start;  // the value before typing
  int caret;             // -1: at the end
  const wchar_t* typed;
  const wchar_t* result;
  // Runs after the edit type is set and before the start value goes in. A row that leaves it out
  // gets an empty function, which RunTyping skips.
  std::function<void(TVuzEzod*)> setup = nullptr;
};

// The order matters: type and setup first, then the start value, then the focus, and the caret
// last, so that nothing done on focus-in can move it before the typing starts.
void RunTyping(const TypingCase& c) {
  // Declared before the form, so the edit is built, used and destroyed while these settings are in
  // force.
  PinnedFormatSettings pin(c.german ? GermanSettings() : EnglishSettings());
  EditForm f;
  f->SetEditType(c.type);
  if (c.setup) c.setup(f.edit);
  // The qualified call goes straight to the base class and puts the text in raw, which is why
  // prefix and suffix are added by hand here.
  f->TCustomEdit::SetTextValue(f->GetPrefix() + c.start + f->GetSuffix());
  f.Focus();
  // Window positions count from the start of the prefix, while c.caret counts from the start of
  // the value. With no prefix and the value 1,25, a caret of -1 becomes 4 and a caret of 3 stays
  // 3.
  int caret = c.caret < 0 ? int(f->GetPrefix().size() + wcslen(c.start)) : int(f->GetPrefix().size()) + c.caret;
  Caret(f.edit, caret);
  Type(f.edit, c.typed);
  EXPECT_EQ(f->GetText(), c.result) << c.name;
}

// Makes a setup function for a table row. It captures p by value because the function runs long
// after this call has returned.
auto Precision(SmallInt p) {
  return [p](TVuzEzod* e) { e->SetPrecision(p); };
}

}  // namespace

TEST(TypedEditInput, EachTypeTakesItsCharacters) {
  // In 1,25 with two decimals, a caret of 3 stands before the 5, so a 7 gives 1,27; a caret of 2
  // gives 1,75; at the end no digit is left to overwrite and the 7 is dropped. Typing filters
  // character by character: 1234,5 under English settings loses its comma, the 5 joins the integer
  // part, and grouping makes it 12,345.
  const TypingCase cases[] = {
      {"numeric drops letters", etNumeric, true, L"", -1, L"12a3", L"123"},
      {"numeric without sign", etNumeric, true, L"", -1, L"-5", L"5"},
      {"numeric takes anything with the left Ctrl key held only", etNumeric, true, L"", -1, L"x", L""},
      {"float fills its fraction and stops", etFloat, true, L"1,25", -1, L"7", L"1,25", Precision(2)},
      {"float overwrites a full fraction", etFloat, true, L"1,25", 3, L"7", L"1,27", Precision(2)},
      {"float overwrites right after the separator", etFloat, true, L"1,25", 2, L"7", L"1,75", Precision(2)},
      {"float without decimals", etFloat, true, L"12", -1, L",", L"12", Precision(0)},
      {"float: one separator", etFloat, true, L"1,5", -1, L",", L"1,5", Precision(-1)},
      {"float German: dot is no separator", etFloat, true, L"", -1, L"1.5", L"15", Precision(-1)},
      {"float English: comma is no separator", etFloat, false, L"", -1, L"1,5", L"15", Precision(-1)},
      {"float English", etFloat, false, L"", -1, L"2.5", L"2.5", Precision(-1)},
      {"float: separator into empty gives 0,", etFloat, true, L"", -1, L",5", L"0,5", Precision(2)},
      {"float: separator 3 after a thousand separator", etFloat, true, L"1.234", -1, L",", L"1.234,",
       Precision(-1)},
      {"float: separator too near a thousand separator", etFloat, true, L"1.234", 4, L",", L"1.234",
       Precision(-1)},
      {"money groups while typing (German)", etMoney, true, L"", -1, L"1234567", L"1.234.567", Precision(2)},
      {"money groups while typing (English)", etMoney, false, L"", -1, L"1234,5", L"12,345", Precision(2)},
      {"money fraction", etMoney, false, L"", -1, L"1234.56", L"1,234.56", Precision(2)},
      {"upper case", etUppercase, true, L"", -1, L"abcä", L"ABCÄ"},
      {"lower case", etLowerCase, true, L"", -1, L"ABCÄ", L"abcä"},
      {"mixed case", etMixedCase, true, L"", -1, L"o'neil", L"O'Neil"},
      {"range: no separator after a separator", etRange, true, L"", -1, L"1-,3;5", L"1-3;5"},
      {"range: no separator first", etRange, true, L"", -1, L",1x", L"1"},
      {"hex", etHex, true, L"", -1, L"1fzG-", L"1f-"},
      {"alphanumeric", etAlphaNumeric, true, L"", -1, L"a1-b_ä", L"a1b"},
      {"valid characters", etValidChars, true, L"", -1, L"abxca",
       L"abca", [](TVuzEzod* e) { e->SetValidChars(L"abc"); }},
      {"invalid characters", etInvalidChars, true, L"", -1, L"axbx",
       L"ab", [](TVuzEzod* e) { e->SetInvalidChars(L"x"); }},
      {"string takes anything", etString, true, L"", -1, L"a-,x€", L"a-,x€"},
      {"password takes anything", etPassword, true, L"", -1, L"pw!", L"pw!"},
      {"integer part full", etNumeric, true, L"123", -1, L"4", L"123",
       [](TVuzEzod* e) { e->SetLengthLimit(3); }},
      {"integer part full, decimals still go", etFloat, true, L"123", -1, L",4", L"123,4",
       [](TVuzEzod* e) {
         // The limit of 3 counts only digits before the separator: 123 is full, yet ,4 is still
         // taken and gives 123,4.
         e->SetLengthLimit(3);
         e->SetPrecision(-1);
       }},
  };
  for (const TypingCase& c : cases) RunTyping(c);
}

// A typed minus is a switch for the sign, not a character put in at the caret: it adds the sign
// when there is none and takes it away when there is one.
TEST(TypedEditInput, MinusTogglesTheSignOfSignedNumbers) {
  PinnedFormatSettings pin(GermanSettings());
  EditForm f;
  f->SetEditType(etNumeric);
  f->SetSigned(true);
  // Lets the numeric edit stay empty, so that the first minus is typed with no number there yet
  // and has to stand alone.
  f->SetAllowNumericNullValue(true);
  f->SetText(L"");
  f.Focus();
  Type(f.edit, L"-");
  EXPECT_EQ(f->GetText(), L"-");
  EXPECT_EQ(f->GetSelStart(), 1);
  Type(f.edit, L"5");
  EXPECT_EQ(f->GetText(), L"-5");
  Type(f.edit, L"-");
  EXPECT_EQ(f->GetText(), L"5");
  EXPECT_TRUE(f->GetModified());
  Type(f.edit, L"-");
  EXPECT_EQ(f->GetText(), L"-5");

  f->SetEditType(etFloat);
  f->SetPrecision(-1);
  f->SetText(L"2,5");
  // The caret stands behind the 5, yet the sign must appear in front of the number.
  Caret(f.edit, 3);
  Type(f.edit, L"-");
  EXPECT_EQ(f->GetText(), L"-2,5");
}

TEST(TypedEditInput, CtrlKeysOfNumericEdits) {
  EditForm f;
  f->SetEditType(etNumeric);
  f.Focus();
  {
    // Type pumps the message loop before it returns, so the character is handled while this key
    // state still holds.
    KeyStateScope ctrl({VK_CONTROL, VK_LCONTROL});
    Type(f.edit, L"x");
  }
  EXPECT_EQ(f->GetText(), L"x") << "anything goes while the left Ctrl key is down";
  f->SetPrefix(L"# ");
  {
    KeyStateScope ctrl({VK_CONTROL});
    Type(f.edit, L"\x01");  // Ctrl+A
  }
  // The prefix takes positions 0 and 1, so the value x starts at 2 and is one character long.
  EXPECT_EQ(f->GetSelStart(), 2);
  EXPECT_EQ(f->GetSelLength(), 1) << "Ctrl+A selects the value, not the prefix";
}

TEST(TypedEditInput, TheKeypadDecimalKeyTypesTheDecimalSeparator) {
  PinnedFormatSettings pin(GermanSettings());
  EditForm f;
  f->SetEditType(etFloat);
  f->SetPrecision(-1);
  f->SetExcelStyleDecimalSeparator(true);
  f->SetText(L"");
  f.Focus();
  Type(f.edit, L"3");
  // This differs from a dot sent by Type only in the scan code bits of lParam. Under German
  // settings a plain dot is dropped, as the row that turns 1.5 into 15 shows, so the edit has to
  // tell the two keys apart by these bits to put a comma here.
  PostMessageW(f->Handle(), WM_CHAR, L'.', 1 | 0x400000);  // the keypad's key
  Pump();
  Type(f.edit, L"5");
  EXPECT_EQ(f->GetText(), L"3,5");
}

// The jump comes with the digit that fills the limit, not with the one after it. Coming back to a
// full edit does not jump by itself, and a further digit is dropped.
TEST(TypedEditInput, FullIntegerPartTabsToTheNextControl) {
  EditForm f;
  f->SetEditType(etNumeric);
  f->SetLengthLimit(3);
  f->SetTabOnFullLength(true);
  f->SetText(L"");
  f.Focus();
  Type(f.edit, L"12");
  EXPECT_TRUE(f->Focused());
  Type(f.edit, L"3");
  EXPECT_TRUE(f.other->Focused()) << "the third digit moves on";
  f.Focus();
  // Removes any selection, since a digit typed over selected text would replace it instead of
  // meeting the limit.
  Caret(f.edit, 3);
  Type(f.edit, L"4");
  EXPECT_EQ(f->GetText(), L"123");
}

// The whole text is EUR 12 net: the prefix fills positions 0 to 3, the value starts at 4 and ends
// at 6, and the suffix follows. Caret keys must stay within 4 and 6, and deleting keys must not
// touch anything outside.
TEST(TypedEditInput, PrefixAndSuffixStayOutOfReach) {
  EditForm f;
  f->SetPrefix(L"EUR ");
  f->SetSuffix(L" net");
  f->SetText(L"12");
  f.Focus();
  Caret(f.edit, 4);
  Key(f.edit, VK_BACK);
  EXPECT_EQ(f->GetTextValue(), L"EUR 12 net") << "Backspace at the prefix";
  Key(f.edit, VK_LEFT);
  EXPECT_EQ(f->GetSelStart(), 4);
  Key(f.edit, VK_END);
  EXPECT_EQ(f->GetSelStart(), 6);
  Key(f.edit, VK_RIGHT);
  EXPECT_EQ(f->GetSelStart(), 6);
  Key(f.edit, VK_DELETE);
  EXPECT_EQ(f->GetTextValue(), L"EUR 12 net") << "Delete at the suffix";
  Key(f.edit, VK_HOME);
  EXPECT_EQ(f->GetSelStart(), 4);
  // From position 4, Delete removes the 1 and leaves 2, so the value now ends at 5.
  Key(f.edit, VK_DELETE);
  EXPECT_EQ(f->GetText(), L"2");
  EXPECT_TRUE(f->GetModified());
  {
    // With Shift down, End extends the selection from 4 and must stop at 5, before the suffix.
    KeyStateScope shift({VK_SHIFT});
    Key(f.edit, VK_END);
  }
  EXPECT_EQ(f->GetSelText(), L"2");
}

TEST(TypedEditInput, EscapeRestoresTheValueFromFocusIn) {
  EditForm f;
  f->SetText(L"old");
  f.Focus();
  Caret(f.edit, 3);
  Type(f.edit, L"er");
  EXPECT_EQ(f->GetText(), L"older");
  Key(f.edit, VK_ESCAPE);
  EXPECT_EQ(f->GetText(), L"old");
  EXPECT_FALSE(f->GetModified());
  // The restored value is selected as a whole, although the caret stood at its end before.
  EXPECT_EQ(f->GetSelLength(), 3);
}

// Follows Enter along three paths in turn: kept by the edit, passed to the form, and turned into a
// move to the next control. The settings add up, so the last step still runs with default handling
// off.
TEST(TypedEditInput, EnterReachesTheFormUnlessDefaultHandling) {
  EditForm f;
  std::vector<Word> formKeys;
  int presses = 0;
  // Counts only Enter, and shows that the edit's own key event fires even when the form sees
  // nothing.
  f->OnKeyPress = [&](TObject*, wchar_t& k) {
    if (k == VK_RETURN) ++presses;
  };
  f.form->OnKeyDown = [&](TObject*, Word& k, TShiftState) { formKeys.push_back(k); };
  f->SetText(L"ab");
  f.Focus();
  Key(f.edit, VK_RETURN);
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(formKeys.empty()) << "default handling keeps Enter";
  EXPECT_EQ(f->GetText(), L"ab") << "Enter inserts nothing";
  f->SetDefaultHandling(false);
  Key(f.edit, VK_RETURN);
  ASSERT_EQ(formKeys.size(), 1u);
  EXPECT_EQ(formKeys[0], VK_RETURN);
  f->SetReturnIsTab(true);
  Key(f.edit, VK_RETURN);
  EXPECT_TRUE(f.other->Focused()) << "Enter acts as Tab";
}

TEST(TypedEditInput, EditorDisabledSwallowsEverything) {
  EditForm f;
  f->SetEditorEnabled(false);
  f.Focus();
  Type(f.edit, L"abc");
  Key(f.edit, VK_BACK);
  EXPECT_EQ(f->GetText(), L"");
}

// ---- Paste ------------------------------------------------------------------------------

namespace {

// One paste at the end of the start value. Unlike TypingCase it has no caret field, as the loop
// always places the caret behind start.
struct PasteCase {
  const char* name;
  TVuzEzodType type;
  bool german;
  const wchar_t* start;
  const wchar_t* clip;
  const wchar_t* result;
  std::function<void(TVuzEzod*)> setup = nullptr;
};

}  // namespace

TEST(TypedEditInput, PasteTakesWhatTheTypeAllows) {
  // A paste is judged as a whole: 4a is refused entirely, where typing would drop only the letter.
  // What is taken is then brought into the form of its type, so 3,5 with blanks around it becomes
  // 3,50, and 1,234.5 under English settings loses its grouping and becomes 1234.50. A length
  // limit cuts the text instead of refusing it.
  const PasteCase cases[] = {
      {"numeric", etNumeric, true, L"", L"42", L"42"},
      {"numeric refuses letters", etNumeric, true, L"7", L"4a", L"7"},
      {"numeric refuses a sign unless signed", etNumeric, true, L"7", L"-4", L"7"},
      {"numeric signed", etNumeric, true, L"", L"-4", L"-4", [](TVuzEzod* e) { e->SetSigned(true); }},
      {"float reformats", etFloat, true, L"", L" 3,5 ", L"3,50", Precision(2)},
      {"float English", etFloat, false, L"", L"1,234.5", L"1234.50", Precision(2)},
      {"float without decimals refuses a separator", etFloat, true, L"", L"3,5", L"", Precision(0)},
      {"money", etMoney, true, L"", L"1234,5", L"1.234,50", Precision(2)},
      {"upper case", etUppercase, true, L"a", L"bc", L"ABC"},
      {"lower case", etLowerCase, true, L"", L"ABC", L"abc"},
      {"mixed case", etMixedCase, true, L"", L"JOHN SMITH", L"John Smith"},
      {"range pastes nothing", etRange, true, L"1-2", L"3", L"1-2"},
      {"hex", etHex, true, L"", L"ff", L"FF"},
      {"hex refuses", etHex, true, L"A", L"xyz", L"A"},
      {"alphanumeric", etAlphaNumeric, true, L"", L"ab12", L"ab12"},
      {"alphanumeric refuses a blank", etAlphaNumeric, true, L"", L"a b", L""},
      {"valid characters", etValidChars, true, L"", L"abba", L"abba", [](TVuzEzod* e) { e->SetValidChars(L"ab"); }},
      {"invalid characters", etInvalidChars, true, L"", L"axb", L"", [](TVuzEzod* e) { e->SetInvalidChars(L"x"); }},
      {"first line only", etString, true, L"", L"one\r\ntwo", L"one"},
      {"Unicode text", etString, true, L"", L"Größe 5 €", L"Größe 5 €"},
      {"length limit", etString, true, L"", L"abcdef", L"abcd", [](TVuzEzod* e) { e->SetMaxLength(4); }},
  };
  for (const PasteCase& c : cases) {
    PinnedFormatSettings pin(c.german ? GermanSettings() : EnglishSettings());
    EditForm f;
    f->SetEditType(c.type);
    // Numeric rows can so start empty, and a refused paste can leave them empty.
    f->SetAllowNumericNullValue(true);
    if (c.setup) c.setup(f.edit);
    f->TCustomEdit::SetTextValue(c.start);
    f.Focus();
    Caret(f.edit, int(wcslen(c.start)));
    int after = 0;
    f->OnAfterClipboardPaste = [&](TObject*) { ++after; };
    Paste(f.edit, c.clip);
    EXPECT_EQ(f->GetText(), c.result) << c.name;
    // The event comes once in each row, even where the type refused the text. Only a veto or a
    // read-only edit, tested below, suppresses it.
    EXPECT_EQ(after, 1) << c.name;
  }
}

TEST(TypedEditInput, PasteEventsCanChangeOrRefuse) {
  EditForm f;
  f->SetText(L"ab");
  f.Focus();
  Caret(f.edit, 1);
  UnicodeString seen;
  // This handler is given the value as it would be after the paste, aXb, and not the clipboard
  // text X.
  f->OnClipboardPaste = [&](TObject*, const UnicodeString& v, bool&) { seen = v; };
  // The text comes by reference, so what the handler makes of it is what the edit takes over.
  f->OnClipboardCanPaste = [&](TObject*, UnicodeString& v, bool&) { v += L"!"; };
  Paste(f.edit, L"X");
  EXPECT_EQ(seen, L"aXb");
  EXPECT_EQ(f->GetText(), L"aXb!");
  EXPECT_TRUE(f->GetModified());

  int after = 0;
  f->OnAfterClipboardPaste = [&](TObject*) { ++after; };
  f->OnClipboardCanPaste = [&](TObject*, UnicodeString&, bool& allow) { allow = false; };
  Paste(f.edit, L"Y");
  EXPECT_EQ(f->GetText(), L"aXb!");
  EXPECT_EQ(after, 0) << "a refused paste has no after-event";

  // Without handlers, only the read-only state can be what keeps the Z out.
  f->OnClipboardCanPaste = nullptr;
  f->OnClipboardPaste = nullptr;
  f->SetReadOnly(true);
  Paste(f.edit, L"Z");
  EXPECT_EQ(f->GetText(), L"aXb!");
  EXPECT_EQ(after, 0) << "a read-only edit takes no paste and fires nothing";
}

TEST(TypedEditInput, CopyAndCutSeeTheSelectedValue) {
  EditForm f;
  f->SetPrefix(L"> ");
  f->SetText(L"hello");
  f.Focus();
  // Position 2 is the first character after the prefix, so three characters from there are hel.
  Caret(f.edit, 2, 3);
  UnicodeString copied, cut;
  int afterCopy = 0, afterCut = 0, changes = 0;
  f->OnClipboardCopy = [&](TObject*, const UnicodeString& v, bool&) { copied = v; };
  f->OnAfterClipboardCopy = [&](TObject*) { ++afterCopy; };
  f->OnClipboardCut = [&](TObject*, const UnicodeString& v, bool&) { cut = v; };
  f->OnAfterClipboardCut = [&](TObject*) { ++afterCut; };
  PostMessageW(f->Handle(), WM_COPY, 0, 0);
  Pump();
  EXPECT_EQ(copied, L"hel");
  EXPECT_EQ(Clipboard()->GetAsText(), L"hel");
  EXPECT_EQ(afterCopy, 1);
  // Replaces the first cut handler with one that records the text and then refuses.
  f->OnClipboardCut = [&](TObject*, const UnicodeString& v, bool& allow) {
    cut = v;
    allow = false;
  };
  PostMessageW(f->Handle(), WM_CUT, 0, 0);
  Pump();
  EXPECT_EQ(cut, L"hel");
  EXPECT_EQ(f->GetText(), L"hello") << "a refused cut leaves the value";
  EXPECT_EQ(afterCut, 0);
  f->OnClipboardCut = nullptr;
  f->OnChange = [&](TObject*) { ++changes; };
  PostMessageW(f->Handle(), WM_CUT, 0, 0);
  Pump();
  EXPECT_EQ(f->GetText(), L"lo");
  EXPECT_EQ(afterCut, 1);
  // Only a lower bound, so the test does not fix how many change events one cut raises.
  EXPECT_GE(changes, 1);
}
