// Readers of the shown rows where the row features meet: the clipboard copy
// and the CSV and plain-text exports give the rows the user sees, in the
// order shown, under hidden rows, a contracted node, a filter and a sort.
#include <sstream>

#include "clipboard_test_util.h"
#include "exchange_test_util.h"
#include "grid/model/GridFilter.h"

using ExchangeTest::NewGrid;

namespace {

// Rows 1..7 of names a..g with values; column 0 is the fixed column.
ExchangeTest::GridPtr People() {
  auto g = NewGrid(3, 8);
  g->SetCells(1, 0, L"name");
  g->SetCells(2, 0, L"val");
  const wchar_t* values[] = {L"50", L"20", L"70", L"10", L"40", L"30", L"60"};
  for (Integer r = 1; r <= 7; ++r) {
    g->SetCells(1, r, UnicodeString(1, wchar_t(L'a' + r - 1)));
    g->SetCells(2, r, values[r - 1]);
  }
  return g;
}

// The lines of an export with their fields joined by one blank, empty
// fields (the fixed column, quoted or not) left out.
UnicodeString Fields(const UnicodeString& text, wchar_t sep) {
  UnicodeString out, line;
  std::wistringstream in(text);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    UnicodeString joined, field;
    std::wistringstream fields(line);
    while (std::getline(fields, field, sep))
      if (!field.empty() && field != L"\"\"") joined += (joined.empty() ? L"" : L" ") + field;
    if (!joined.empty()) out += (out.empty() ? L"" : L"|") + joined;
  }
  return out;
}

UnicodeString FileText(const UnicodeString& name) {
  const std::string b = TestUtil::ReadFile(name);
  return UnicodeString(b.begin(), b.end());
}

}  // namespace

TEST(ShownRowsExport, ClipboardAndFilesGiveTheRowsAsShown) {
  struct Case {
    const char* what;
    void (*arrange)(TZorOdudazEviv*);
    UnicodeString shown;
  };
  const Case cases[] = {
      {"a hidden row", [](TZorOdudazEviv* g) { g->HideRow(3); }, L"name val|a 50|b 20|d 10|e 40|f 30|g 60"},
      {"a contracted node above a hidden row",
       [](TZorOdudazEviv* g) {
         g->AddNode(2, 3);
         g->ContractNode(2);
         g->HideRow(6);
       },
       L"name val|a 50|b 20|e 40|g 60"},
      {"a filter over a hidden row, then a sort",
       [](TZorOdudazEviv* g) {
         g->HideRow(3);
         TFilterData* f = g->GetFilter()->Add();
         f->Column = 2;
         f->Condition = L">25";
         g->SetFilterActive(true);
         g->Sort(2, sdAscending);
       },
       L"name val|f 30|e 40|a 50|g 60"},
      {"a sort, then a hidden row and a filter",
       [](TZorOdudazEviv* g) {
         g->Sort(2, sdDescending);
         g->HideRow(2);
         TFilterData* f = g->GetFilter()->Add();
         f->Column = 1;
         f->Condition = L"!d";
         g->SetFilterActive(true);
       },
       L"name val|c 70|a 50|e 40|f 30|b 20"},
  };
  PinnedFormatSettings en(EnglishSettings());
  const UnicodeString dir = TestUtil::TempDir();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto g = People();
    k.arrange(g.get());
    UnicodeString seen;
    for (Integer r = 0; r < g->GetRowCount(); ++r)
      seen += (r ? L"|" : L"") + g->GetGridCell(1, r) + L" " + g->GetGridCell(2, r);
    ASSERT_EQ(k.shown, seen) << "the arrangement itself";

    g->CopyToClipBoard();
    EXPECT_EQ(k.shown, Fields(Clipboard()->GetAsText(), L'\t')) << "clipboard";
    g->SaveToCSV(dir + L"shown.csv");
    EXPECT_EQ(k.shown, Fields(FileText(dir + L"shown.csv"), L',')) << "CSV";
    g->SaveToASCII(dir + L"shown.txt");
    EXPECT_EQ(k.shown, Fields(FileText(dir + L"shown.txt"), L' ')) << "plain text";
  }
}
