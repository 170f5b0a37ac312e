// Cell values: numbers and dates read and written under German and English
// settings, what a text that does not convert gives, the display-text hook,
// headers, range formatting, fills, distinct values and the smaller cell
// operations.
#include <set>

#include "cells_fixture.h"
#include "common/PinnedSettings.h"
#include "grid/model/GridSettings.h"
#include "vcl/DateUtils.h"

using namespace CellsTest;

namespace {
const wchar_t* const kNoInteger = L"Cell does not contain integer value";
const wchar_t* const kNoFloat = L"Cell does not contain a float value";

// Runs f and turns its outcome into a text that can be compared. No exception gives an empty
// string, so a call that unexpectedly succeeds fails the comparison with a message. Only Exception
// and its descendants are caught; anything else passes on to the test.
UnicodeString ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message;
  }
  return UnicodeString();
}
}  // namespace

TEST(CellValues, NumbersReadUnderBothLocales) {
  struct Case {
    bool german;
    const wchar_t* text;
    Integer asInt;         // Ints
    double asFloat;        // Floats
    // Where a flag is set, the number beside it is not compared. The last row sets just intFails:
    // 99999999999 is beyond a 32-bit integer but is a plain double.
    bool intFails, floatFails;
  };
  // Blanks and tags are dropped before the conversion, and an empty text or a lone minus reads as
  // 0 without an error. Halves go to the even neighbour: 1,234.5 gives 1234, while 1.234,56 lies
  // past the half and gives 1235.
  const Case cases[] = {
      {true, L" 12 ", 12, 12, false, false},
      {true, L"<b>7</b>", 7, 7, false, false},
      {true, L"", 0, 0, false, false},
      {true, L"-", 0, 0, false, false},
      {true, L"-3", -3, -3, false, false},
      {true, L"1.234", 1234, 1234, false, false},  // a thousand separator
      {true, L"2,5", 2, 2.5, false, false},        // halves to even
      {true, L"3,5", 4, 3.5, false, false},
      {true, L"1.234,56", 1235, 1234.56, false, false},
      {true, L"abc", 0, 0, true, true},
      {false, L"1,234", 1234, 1234, false, false},
      {false, L"2.5", 2, 2.5, false, false},
      {false, L"-2.5", -2, -2.5, false, false},
      {false, L"1,234.5", 1234, 1234.5, false, false},
      {false, L"abc", 0, 0, true, true},
      {false, L"99999999999", 0, 99999999999.0, true, false},
  };
  auto g = BareGrid();
  for (const Case& c : cases) {
    // The pin must stand before the reads, since the separators in force decide what a text means:
    // "2,5" is two and a half only where the comma is the decimal separator.
    PinnedFormatSettings pin(c.german ? GermanSettings() : EnglishSettings());
    SCOPED_TRACE(testing::Message() << (c.german ? "de " : "en ") << "'" << AnsiString(WideToAnsi(c.text)) << "'");
    g->SetCellEx(1, 1, c.text);
    if (c.intFails)
      EXPECT_EQ(kNoInteger, ErrorOf([&] { g->GetInts(1, 1); }));
    else
      EXPECT_EQ(c.asInt, g->GetInts(1, 1));
    if (c.floatFails)
      EXPECT_EQ(kNoFloat, ErrorOf([&] { g->GetFloats(1, 1); }));
    else
      EXPECT_DOUBLE_EQ(c.asFloat, g->GetFloats(1, 1));
    // A failed read changes nothing.
    EXPECT_EQ(UnicodeString(c.text), g->GetCellEx(1, 1));
  }
  // The all-cells integer reader keeps the markup.
  g->SetCellEx(1, 1, L"<b>7</b>");
  EXPECT_EQ(kNoInteger, ErrorOf([&] { g->GetAllInts(1, 1); }));
  g->SetAllInts(1, 1, 42);
  EXPECT_EQ(42, g->GetAllInts(1, 1));
}

TEST(CellValues, NumbersAndDatesWrittenUnderBothLocales) {
  auto g = BareGrid();
  struct Case {
    TFormatSettings fs;
    const wchar_t *pi, *date, *time;
  };
  const Case cases[] = {
      {GermanSettings(), L"3,14", L"24.12.2023", L"18:30:05"},
      {EnglishSettings(), L"3.14", L"12/24/2023", L"6:30:05 PM"},
  };
  const TDateTime christmas = EncodeDate(2023, 12, 24), evening = EncodeTime(18, 30, 5, 0);
  for (const Case& c : cases) {
    PinnedFormatSettings pin(c.fs);
    // The cell keeps only the formatted text, so the digits beyond two decimals are lost: 3.14159
    // is written as 3,14 or 3.14 and reads back as 3.14.
    g->SetFloats(1, 1, 3.14159);
    EXPECT_EQ(c.pi, g->GetCellEx(1, 1));
    EXPECT_DOUBLE_EQ(3.14, g->GetFloats(1, 1));
    g->SetAllFloats(1, 2, 3.14159);
    EXPECT_DOUBLE_EQ(3.14, g->GetAllFloats(1, 2));
    g->SetInts(1, 3, -17);
    EXPECT_EQ(L"-17", g->GetCellEx(1, 3));
    g->SetDates(2, 1, christmas);
    EXPECT_EQ(c.date, g->GetCellEx(2, 1));
    EXPECT_EQ(christmas, g->GetDates(2, 1));
    g->SetTimes(2, 2, evening);
    EXPECT_EQ(c.time, g->GetCellEx(2, 2));
    // A time is a fraction of a day, which the text gives back only to within rounding; 1e-9 of a
    // day is less than a tenth of a millisecond.
    EXPECT_NEAR(evening, g->GetTimes(2, 2), 1e-9);
    // A text that is no date raises the platform's conversion error.
    g->SetCellEx(2, 3, L"soon");
    EXPECT_THROW(g->GetDates(2, 3), EConvertError);
    EXPECT_THROW(g->GetTimes(2, 3), EConvertError);
    EXPECT_EQ(L"soon", g->GetCellEx(2, 3));
  }
  // Dates of 0 and below are written only with ShowNullDates.
  PinnedFormatSettings pin(GermanSettings());
  g->SetDates(3, 1, 0);
  EXPECT_EQ(L"30.12.1899", g->GetCellEx(3, 1));
  g->ShowNullDates = false;
  // The cell still holds 30.12.1899 from the write above, so the empty result shows that a
  // suppressed date clears the cell instead of leaving it alone.
  g->SetDates(3, 1, 0);
  EXPECT_EQ(L"", g->GetCellEx(3, 1));
  g->SetDates(3, 1, -1);
  EXPECT_EQ(L"", g->GetCellEx(3, 1));
  // A cell float format applies only when the handler opts in.
  g->OnGetFloatFormat = [](TObject*, Integer c, Integer, bool& isFloat, UnicodeString& fmt) {
    if (c == 2) {
      isFloat = true;
      fmt = L"%.3f";
    }
  };
  EXPECT_EQ(L"%.2f", g->GetCellFloatFormat(1, 1));
  EXPECT_EQ(L"%.3f", g->GetCellFloatFormat(2, 1));
}

TEST(CellValues, FillSeries) {
  auto g = BareGrid(3, 3);
  g->LinearFill(false);
  // Indexed by row first, while the texts read column:row, so expect[1][2] is "2:1". Row 0 and
  // column 0 are the fixed cells, which a fill with false passes over.
  const wchar_t* expect[3][3] = {{L"", L"", L""}, {L"", L"1:1", L"2:1"}, {L"", L"1:2", L"2:2"}};
  for (Integer r = 0; r < 3; ++r)
    for (Integer c = 0; c < 3; ++c) EXPECT_EQ(expect[r][c], g->GetCellEx(c, r)) << c << "," << r;
  g->LinearFill(true);
  EXPECT_EQ(L"0:0", g->GetCellEx(0, 0));
  g->FormatFill(false, L"%d-%d");
  EXPECT_EQ(L"2-1", g->GetCellEx(2, 1));
  EXPECT_EQ(L"0:2", g->GetCellEx(0, 2));
  g->TextFill(true, L"x");
  EXPECT_EQ(L"x", g->GetCellEx(0, 0));
  g->RandomFill(false, 3);
  std::set<Integer> seen;
  for (Integer r = 1; r < 3; ++r)
    for (Integer c = 1; c < 3; ++c) {
      const Integer v = g->GetInts(c, r);
      EXPECT_TRUE(v >= 0 && v < 3) << v;
    }
  EXPECT_EQ(L"x", g->GetCellEx(0, 1));
  // A format that does not fit its arguments raises, as the platform's does.
  EXPECT_THROW(g->FormatFill(false, L"%s"), EConvertError);
}

TEST(CellValues, DisplayTextShowsLinksAndGroupCounts) {
  auto g = BareGrid();
  g->SetURLShowInText(true);
  g->SetCellEx(1, 1, L"see WWW.example.com now");
  EXPECT_NE(UnicodeString::npos, g->GetCellEx(1, 1).find(L"<a href="));
  EXPECT_EQ(L"see WWW.example.com now", g->GetGridCell(1, 1));
  // One link per text: at the first prefix of the list that occurs.
  g->SetCellEx(1, 2, L"www.a.org or http://b.org");
  const UnicodeString shown = g->GetCellEx(1, 2);
  EXPECT_EQ(shown.find(L"<a"), shown.rfind(L"<a"));
  EXPECT_LT(shown.find(L"www.a.org"), shown.find(L"<a"));

  // A group header in column 1 counts its rows.
  auto h = BareGrid();
  TCellGraphic* node = h->CreateCellGraphic(0, 2);
  node->FCellType = ctNode;
  node->FCellIndex = 4;
  h->FNumNodes = 1;
  h->GetGrouping()->ShowGroupCount = true;
  h->SetCellEx(1, 2, L"Group");
  h->SetCellEx(2, 2, L"Other");
  EXPECT_EQ(L"Group (3)", h->GetCellEx(1, 2));
  EXPECT_EQ(L"Other", h->GetCellEx(2, 2));
  // The count is added while reading, so a new format shows at once without the cell being written
  // again. The format brings its own leading blank.
  h->GetGrouping()->GroupCountFormat = L" [%d]";
  EXPECT_EQ(L"Group [3]", h->GetCellEx(1, 2));
}

TEST(CellValues, HeadersRangesAndCellOperations) {
  auto g = BareGrid(4, 5);
  TStringList headers;
  headers.Add(L"Name");
  // The entry holds a backslash and the letter n, not a line break; the header cell gets a
  // carriage return in their place.
  headers.Add(L"Two\\nlines");
  g->SetColumnHeaders(&headers);
  EXPECT_EQ(L"Name", g->GetCellEx(0, 0));
  EXPECT_EQ(L"Two\rlines", g->GetCellEx(1, 0));
  g->GetColumnHeaders()->Add(L"Third");
  EXPECT_EQ(L"Third", g->GetCellEx(2, 0));
  g->ClearColumnHeaders();
  EXPECT_EQ(L"", g->GetCellEx(0, 0));
  TStringList rows;
  // The first entry belongs to row 0, so an empty one is needed to bring "first" to row 1.
  rows.Add(L"");
  rows.Add(L"first");
  g->SetRowHeaders(&rows);
  EXPECT_EQ(L"first", g->GetCellEx(0, 1));

  // Range formatting, and the test on an empty range.
  const TGridRect block(1, 1, 2, 2);
  g->SetFontStyle(block, fsBold, true);
  EXPECT_TRUE(g->IsFontStyle(block, fsBold));
  EXPECT_FALSE(g->IsFontStyle(TGridRect(1, 1, 3, 2), fsBold));
  // Right and bottom lie before left and top, so no cell can contradict the question and the
  // answer is true even for a style never set.
  EXPECT_TRUE(g->IsFontStyle(TGridRect(2, 2, 1, 1), fsItalic));
  g->SetAlignment(block, taCenter);
  EXPECT_TRUE(g->IsAlignment(block, taCenter));
  g->SetCellColor(block, clYellow);
  EXPECT_EQ(clYellow, g->GetColors(2, 2));

  // Swapping takes the graphic along.
  g->SetCellEx(1, 3, L"a");
  g->AddCheckBox(1, 3, true, false);
  g->SetCellEx(2, 3, L"b");
  g->SwapCells(TGridCoord{1, 3}, TGridCoord{2, 3});
  EXPECT_EQ(L"b", g->GetCellEx(1, 3));
  EXPECT_EQ(L"a", g->GetCellEx(2, 3));
  EXPECT_TRUE(g->HasCheckBox(2, 3));
  EXPECT_FALSE(g->HasCheckBox(1, 3));

  // Print metrics of columns that do not exist.
  EXPECT_EQ(L"Columns is not in valid range", ErrorOf([&] { g->GetPrintColWidth(-1); }));
  EXPECT_EQ(L"Columns is not in valid range", ErrorOf([&] { g->GetPrintColOffset(4); }));
  EXPECT_EQ(0, g->GetPrintColWidth(3));

  // Values of form controls in the markup.
  g->SetCellEx(3, 1, L"Name <CONTROL TYPE=\"EDIT\" ID=\"n\" VALUE=\"Jo\" WIDTH=\"80\">");
  EXPECT_EQ(L"Jo", g->GetCtrlVal(3, 1, L"n"));
  g->SetCtrlVal(3, 1, L"n", L"Ann");
  EXPECT_EQ(L"Ann", g->GetCtrlVal(3, 1, L"n"));
  EXPECT_EQ(L"", g->GetCtrlVal(3, 1, L"none"));
  // An unknown ID raises nothing: reading it gives an empty text, and writing it leaves the value
  // of n as it was.
  g->SetCtrlVal(3, 1, L"none", L"x");
  EXPECT_EQ(L"Ann", g->GetCtrlVal(3, 1, L"n"));
}

TEST(CellValues, DistinctValues) {
  auto g = BareGrid(2, 5);
  const wchar_t* texts[] = {L"b", L"a", L"A", L"b"};
  for (Integer r = 1; r < 5; ++r) g->SetCellEx(1, r, texts[r - 1]);
  struct Case {
    bool caseSensitive;
    std::vector<UnicodeString> values;
  };
  // The results come sorted. Ignoring case, "a" and "A" fall together and the spelling met first,
  // in row 2, is the one kept; with case, "a" sorts before "A".
  const Case cases[] = {{false, {L"a", L"b"}}, {true, {L"a", L"A", L"b"}}};
  for (const Case& c : cases) {
    // Each call returns a list that the caller must free.
    std::unique_ptr<TStrings> v(g->DistinctValues(1, c.caseSensitive));
    ASSERT_EQ(Integer(c.values.size()), v->GetCount()) << c.caseSensitive;
    for (size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(c.values[i], v->GetStrings(Integer(i)));
  }
}
