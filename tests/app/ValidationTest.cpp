// Editing the parameter table: which cells may change, which editor a row
// gets, and what a validation refuses with which title and text.
#include "ParamFakes.h"
#include "vcl/SysUtils.h"

namespace {

class ValidationTest : public ParamToolTest {
 protected:
  // Lets the float limits and inputs convert under whatever decimal separator the machine uses:
  // "2.25" becomes "2,25" where that is a comma.
  std::wstring F(const wchar_t* s) {  // a decimal number in the user's notation
    std::wstring r = s;
    for (auto& c : r)
      if (c == L'.') c = FormatSettings.DecimalSeparator;
    return r;
  }
  void SetUp() override {
    // The position in this list is the table row the tests use. The last two fields are ENABLE and
    // the tooltip. Row 7 has an ENABLE that is neither "Yes" nor "No", and row 9 a minimum that is
    // no number.
    ASSERT_TRUE(OpenTemplate(TemplateXml({
        {L"I", L"int", L"50", L"0", L"100", L"INT", L"Yes", L"tip I"},             // 1
        {L"N", L"locked int", L"5", L"0", L"100", L"LONG", L"No", L"tip N"},       // 2
        {L"F", L"float", L"1", F(L"0.5"), F(L"10.5"), L"FLOAT", L"Yes", L"tip F"}, // 3
        {L"G", L"locked float", L"1", L"0", L"9", L"FLOAT", L"No"},               // 4
        {L"B", L"bool", L"Off", L"Off", L"On", L"BOOL", L"Yes", L"tip B"},         // 5
        {L"C", L"locked bool", L"Off", L"Off", L"On", L"BOOL", L"No"},            // 6
        {L"D", L"odd bool", L"Off", L"Off", L"On", L"BOOL", L"maybe"},            // 7
        {L"S", L"string", L"abc", L"", L"", L"STRING", L"No"},                    // 8
        {L"M", L"bad limits", L"1", L"low", L"100", L"UINT", L"Yes"},             // 9
        {L"X", L"other type", L"1", L"0", L"1", L"WORD", L"No"},                  // 10
    })));
  }
};

TEST_F(ValidationTest, RefusalsCarryTitleAndText) {
  const std::wstring range = L"Value is not in valid range. Min: 0 Max: 100";
  struct Case {
    int row;
    std::wstring text;
    bool valid;
    std::wstring title, message;
  };
  // The cases fix the order of the checks: conversion, then permission, then range. In the locked
  // row 2, "x" fails to convert, while 500 is reported as not allowed although it is also above
  // 100. In row 3 the limits 0.5 and 10.5 appear in the message rounded to 0 and 10, yet 0 is
  // refused because it lies below 0.5. Titles differ in case between types ("Entry error", "Entry
  // Error") and are compared exactly.
  const Case cases[] = {
      {1, L"0", true},
      {1, L"100", true},
      {1, L"$10", true},
      {1, L"-1", false, L"Input error", range},
      {1, L"101", false, L"Input error", range},
      {1, L"1.5", false, L"Entry error", L"Only integer are allowed"},
      {1, L"", false, L"Entry error", L"Only integer are allowed"},
      {2, L"7", false, L"Error", L"Is not allowed to change the value"},
      {2, L"x", false, L"Entry error", L"Only integer are allowed"},  // conversion comes first
      {2, L"500", false, L"Error", L"Is not allowed to change the value"},
      {3, L"1", true},
      {3, L"10", true},
      {3, F(L"2.25"), false, L"Entry Error", L"Only integer are allowed"},  // the encoding takes whole numbers
      {3, L"0", false, L"Entry error", L"Value is not in valid range. Min: 0 Max: 10"},
      {3, L"11", false, L"Entry error", L"Value is not in valid range. Min: 0 Max: 10"},  // halves to even
      {3, L"abc", false, L"Entry Error", L"Only integer are allowed"},
      {4, L"2", false, L"Error", L"Is not allowed to change the value"},
      {5, L"On", true},
      {6, L"On", false, L"Error", L"Is not allowed to change the value"},
      {7, L"On", false, L"Error", L"Is not allowed to change the value"},
      {8, L"anything at all", true},
      {9, L"50", false, L"Entry error", L"Only integer are allowed"},  // limits that do not convert
      {10, L"whatever", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(L"row " + std::to_wstring(c.row) + L" '" + c.text + L"'");
    // Cleared because an accepted edit has to leave both empty, and a refusal from the previous
    // case would still be there.
    table.Title = table.Text = L"";
    const UnicodeString before = table.GetCells(1, c.row);
    EXPECT_EQ(table.Edit(c.row, c.text), c.valid);
    EXPECT_EQ(table.GetCells(1, c.row), c.valid ? UnicodeString(c.text) : before);
    EXPECT_EQ(table.Title, c.title);
    EXPECT_EQ(table.Text, c.message);
    // Restores the template's value, so an accepted text does not become the starting point of the
    // row's next case.
    table.SetCells(1, c.row, before);
  }
}

TEST_F(ValidationTest, NumericValidationClearsTheShownChecksumAndWhitensTheCell) {
  struct Case {
    int row;
    const wchar_t* text;
    bool clears;
  };
  // Clearing does not depend on acceptance: 700 is above row 1's maximum and still clears the
  // field. The two-state row 5 and the string row 8 leave it alone.
  for (const Case& c : {Case{1, L"7", true}, Case{1, L"700", true}, Case{3, L"2", true}, Case{5, L"On", false},
                        Case{8, L"zz", false}}) {
    SCOPED_TRACE(c.text);
    // Run for each case, because an earlier one may have emptied the field. Only the shown text is
    // cleared; CRC32temp keeps its number until the next calculation.
    Generate();
    ASSERT_FALSE(crc.Text.empty());
    const uint32_t kept = tool.CRC32temp;
    table.ColorsTo[{1, c.row}] = ParamColors::clRed;
    table.Edit(c.row, c.text);
    EXPECT_EQ(crc.Text.empty(), c.clears);
    EXPECT_EQ(tool.CRC32temp, kept);
    if (c.row != 8) {
      EXPECT_EQ(table.ColorTo(1, c.row), ParamColors::clWhite);
    }
  }
}

TEST_F(ValidationTest, ClickSelectsValueCellShowsTooltipAndSetsEditing) {
  struct Case {
    int row;
    bool editing;
  };
  // Only a two-state row with ENABLE exactly "No" stops editing on a click.
  for (const Case& c : {Case{1, true}, Case{2, true}, Case{5, true}, Case{6, false}, Case{7, true}, Case{8, true}}) {
    SCOPED_TRACE(c.row);
    // Starts from the opposite of the expected state, so a click that leaves the switch alone
    // fails. The locked integer row 2 still opens for editing; its refusal comes from validation.
    table.Editing = !c.editing;
    table.ColorsTo[{1, c.row}] = ParamColors::clRed;
    // The click lands on column 0, yet the selection has to move to the value cell in column 1.
    table.Click(0, c.row);
    EXPECT_EQ(table.Col, 1);
    EXPECT_EQ(table.Editing, c.editing);
    EXPECT_EQ(table.ColorTo(1, c.row), ParamColors::clWhite);
  }
  table.Click(0, 1);
  EXPECT_EQ(win.Tooltip, L"tip I");
  table.Click(1, 5);
  EXPECT_EQ(win.Tooltip, L"tip B");
}

TEST_F(ValidationTest, KeyUpSetsEditingByColumnAndPermission) {
  struct Case {
    int row, col;
    bool before, after;
  };
  // Column 0 turns editing off even in rows that may be edited. In column 1 a two-state row needs
  // "Yes": row 7 with "maybe" is switched off here, although a click on the same row switches it
  // on.
  const Case cases[] = {
      {1, 1, false, true},  {2, 1, true, true},    // non-two-state rows keep the switch
      {7, 1, true, false},  {6, 1, true, false},  {5, 1, false, true},
      {1, 0, true, false},  {5, 0, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "/" + std::to_string(c.col));
    table.Row = c.row;
    table.Col = c.col;
    table.Editing = c.before;
    table.KeyUp(VK_DOWN);
    EXPECT_EQ(table.Editing, c.after);
  }
  // A disabled table ignores key releases.
  table.Enabled = false;
  // The same position switched editing off in the cases above, so the switch staying on shows that
  // the key was ignored.
  table.Row = 1, table.Col = 0, table.Editing = true;
  table.KeyUp(VK_DOWN);
  EXPECT_TRUE(table.Editing);
}

TEST_F(ValidationTest, TabMovesToNextValueCellButNotPastTheLastRow) {
  table.Row = 3;
  table.Col = 0;
  table.KeyUp(VK_TAB);
  EXPECT_EQ(table.Row, 4);
  EXPECT_EQ(table.Col, 1);
  EXPECT_EQ(win.Tooltip, L"");  // row 4 has an empty tooltip
  // Row 10 is the last of the ten parameters, so Tab has no next row and must not move beyond the
  // table.
  table.Row = 10;
  table.KeyUp(VK_TAB);
  EXPECT_EQ(table.Row, 10);
}

TEST_F(ValidationTest, TwoStateRowsEditThroughMaxThenMinList) {
  EXPECT_EQ(table.EditorFor(1, 5), pekNormal);  // current row 1 decides, not ARow
  table.Row = 5;
  // The leftover entry has to be gone afterwards: the list is replaced, not extended, and offers
  // the maximum "On" before the minimum "Off".
  table.Combo = {L"stale"};
  EXPECT_EQ(table.EditorFor(1, 5), pekComboList);
  EXPECT_EQ(table.Combo, (std::vector<UnicodeString>{L"On", L"Off"}));
  EXPECT_EQ(table.EditorFor(0, 5), pekNormal);
  // Locked or undecided two-state rows (6 and 7) get the plain editor just like the number and
  // string rows, and their list stays untouched.
  for (int r : {6, 7, 1, 8}) {
    table.Row = r;
    table.Combo.clear();
    EXPECT_EQ(table.EditorFor(1, r), pekNormal);
    EXPECT_TRUE(table.Combo.empty());
  }
}

// Whatever validation accepts, the checksum and the save can encode: every
// numeric type is encoded as a signed 32-bit whole number, so a fraction, an
// exponent or a number past that range is refused even where the template's
// limits would take it.
TEST_F(ParamToolTest, AcceptedValuesAlwaysEncode) {
  // Row 1's limits lie far outside 32 bits, so 2147483648 passes its range and can only be refused
  // because it does not encode.
  ASSERT_TRUE(OpenTemplate(TemplateXml({
      {L"F", L"float", L"1", L"-10000000000", L"10000000000", L"FLOAT"},  // 1
      {L"D", L"double", L"1", L"-2147483648", L"2147483647", L"DOUBLE"},  // 2
      {L"U", L"ulong", L"1", L"0", L"2147483647", L"ULONG"},              // 3
      {L"V", L"udouble", L"1", L"0", L"2147483647", L"UDOUBLE"},          // 4
  })));
  // With the separator in force "1.5" is a proper number, so its refusal is due to the fraction
  // and not to the notation. Even a zero fraction such as "2.0" is refused.
  const std::wstring dot(1, FormatSettings.DecimalSeparator);
  const wchar_t* onlyInteger = L"Only integer are allowed";
  struct Case {
    int row;
    std::wstring text;
    const wchar_t* title;  // nullptr: accepted
    std::wstring message;
  };
  // In row 3 the notation decides the error: $FFFFFFFF converts to -1 and fails the range check
  // against 0, while 4294967295 does not convert at all. $7FFFFFFF is exactly the maximum and
  // passes.
  const Case cases[] = {
      {1, L"12", nullptr},
      {1, L"-2147483648", nullptr},
      {1, L"2147483647", nullptr},
      {1, L"1" + dot + L"5", L"Entry Error", onlyInteger},
      {1, L"2" + dot + L"0", L"Entry Error", onlyInteger},
      {1, L"1e3", L"Entry Error", onlyInteger},
      {1, L"2147483648", L"Entry Error", onlyInteger},
      {1, L"-3000000000", L"Entry Error", onlyInteger},
      {2, L"-1", nullptr},
      {2, L"1" + dot + L"5", L"Entry error", onlyInteger},
      {2, L"2147483648", L"Entry error", onlyInteger},
      {3, L"2147483647", nullptr},
      {3, L"$7FFFFFFF", nullptr},
      {3, L"2147483648", L"Entry error", onlyInteger},
      {3, L"4294967295", L"Entry error", onlyInteger},
      {3, L"$FFFFFFFF", L"Input error", L"Value is not in valid range. Min: 0 Max: 2147483647"},
      {4, L"3000000000", L"Entry error", onlyInteger},
      {4, L"7", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(L"row " + std::to_wstring(c.row) + L" '" + c.text + L"'");
    table.Title = table.Text = L"";
    const UnicodeString before = table.GetCells(1, c.row);
    EXPECT_EQ(table.Edit(c.row, c.text), c.title == nullptr);
    EXPECT_EQ(table.Title, c.title ? c.title : L"");
    EXPECT_EQ(table.Text, c.message);
    EXPECT_EQ(table.GetCells(1, c.row), c.title ? before : UnicodeString(c.text));
    // Runs after refused edits too, since the cell then holds its earlier value, which must still
    // encode. Accepted texts are not undone here, so they pile up across the rows.
    EXPECT_FALSE(Generate().empty());
    EXPECT_TRUE(win.Errors.empty()) << WideToUtf8(win.Errors.empty() ? L"" : win.Errors[0]);
    // Keeps one failing case from being reported again by the cases after it.
    win.Errors.clear();
  }
  // The table now holds the last accepted text of each row (2147483647, -1, $7FFFFFFF and 7), and
  // the save must encode them together.
  Save(dir + L"\\encoded.xml");
  EXPECT_TRUE(win.Errors.empty());
  EXPECT_TRUE(FileExists(dir + L"\\encoded.xml"));
}

TEST_F(ParamToolTest, WithoutTemplateEditsAreNotChecked) {
  // No template has set up the rows, so the test makes room for row 1 itself.
  table.RowCount = 3;
  // With no parameter behind the row there is no type or limit to check against, so the text is
  // accepted as typed.
  EXPECT_TRUE(table.Edit(1, L"not a number"));
  table.Click(0, 1);
  EXPECT_TRUE(table.Editing);
  EXPECT_EQ(table.EditorFor(1, 1), pekNormal);
}

}  // namespace
