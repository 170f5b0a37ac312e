// The program's saves, exports, copies and prints while the user types: the
// typed text stands in its cell while the edit is open, but it is not the
// cell's value until the edit ends. What the program writes out from a
// timer between two keys is the value the cell held before the edit; the
// editor stays open with the typing, Esc leaves that value, and a program
// that means to write the typing ends the edit first (EndOpenEdit). Keys
// posted through the message loop; the calls run from a timer.
#include <functional>
#include <string>
#include <vector>

#include "print_test_util.h"
#include "program_calls_fixture.h"
#include "vcl/Clipbrd.h"

using namespace EditingTest;
using namespace ProgramCalls;

namespace {

// Record 3's field 1 in the grid, "(none)" without record 3.
UnicodeString Field13(TZorOdudazEviv& g) {
  for (Integer r = 0; r < g.GetRowCount(); ++r)
    if (g.GetGridCellsEx(kId, r) == Text(kId, 3)) return g.GetGridCellsEx(1, r);
  return L"(none)";
}

UnicodeString FileText(const UnicodeString& File) {
  const std::string bytes = TestUtil::ReadFile(File);
  return UnicodeString(bytes.begin(), bytes.end());
}

}  // namespace

// "9191" typed over record 3's "n3"; the program writes the grid out from
// a timer: every format holds "n3", never the unconfirmed "9191". The
// editor is still open with the typing and the cell shows it; Esc leaves
// "n3". With the edit ended first (EndOpenEdit, the value accepted) the
// same output holds "9191".
TEST(GridEditOutputs, WhatTheProgramWritesWhileTheUserTypesIsTheValueBeforeTheEdit) {
  const UnicodeString file = TestUtil::TempDir() + L"outputs.records";
  struct Case {
    const char* what;
    std::function<void(Desk&, TZorOdudazEviv& other)> write;
    // Record 3's field 1 as the output holds it (read back into the other
    // grid), or the whole text it holds.
    std::function<UnicodeString(TZorOdudazEviv& other)> written;
  } cases[] = {
      {"SaveToCSV", [&](Desk& d, TZorOdudazEviv&) { d.grid->SaveToCSV(file); },
       [&](TZorOdudazEviv& o) {
         o.LoadFromCSV(file);
         return Field13(o);
       }},
      {"AppendToCSV",
       [&](Desk& d, TZorOdudazEviv&) {
         DeleteFile(file);
         d.grid->AppendToCSV(file);
       },
       [&](TZorOdudazEviv& o) {
         o.LoadFromCSV(file);
         return Field13(o);
       }},
      {"SaveToXML", [&](Desk& d, TZorOdudazEviv&) { d.grid->SaveToXML(file, L"list", L"row", nullptr, true); },
       [&](TZorOdudazEviv& o) {
         o.LoadFromXML(file);
         return Field13(o);
       }},
      {"SaveToBinFile", [&](Desk& d, TZorOdudazEviv&) { d.grid->SaveToBinFile(file); },
       [&](TZorOdudazEviv& o) {
         o.LoadFromBinFile(file);
         return Field13(o);
       }},
      {"SaveToFile", [&](Desk& d, TZorOdudazEviv&) { d.grid->SaveToFile(file); },
       [&](TZorOdudazEviv& o) {
         o.LoadFromFile(file);
         return Field13(o);
       }},
      {"SaveToHTML", [&](Desk& d, TZorOdudazEviv&) { d.grid->SaveToHTML(file); },
       [&](TZorOdudazEviv&) { return FileText(file); }},
      {"SaveToJSON", [&](Desk& d, TZorOdudazEviv&) { d.grid->SaveToJSON(file, L"", nullptr); },
       [&](TZorOdudazEviv&) { return FileText(file); }},
      {"CopyToClipBoard", [](Desk& d, TZorOdudazEviv&) { d.grid->CopyToClipBoard(); },
       [](TZorOdudazEviv&) { return Clipboard()->GetAsText(); }},
      {"AssignCells", [](Desk& d, TZorOdudazEviv& o) { o.AssignCells(d.grid); }, Field13},
  };
  for (const Case& k : cases)
    for (bool endedFirst : {false, true}) {
      SCOPED_TRACE(testing::Message() << k.what << (endedFirst ? ", the edit ended first" : ""));
      Desk d;
      TZorOdudazEviv other(nullptr);
      other.SetColCount(kFieldCount);
      other.SetRowCount(2);
      other.SetFixedRows(1);
      other.SetFixedCols(0);
      d.ClickOn(1, 3);
      Type(L"9191");
      ASSERT_TRUE(d.grid->EditMode);
      ASSERT_TRUE(FromTimer([&] {
        if (endedFirst) ASSERT_TRUE(d.grid->EndOpenEdit());
        k.write(d, other);
      }));
      const UnicodeString out = k.written(other);
      if (endedFirst) {
        EXPECT_NE(UnicodeString::npos, out.find(L"9191")) << WideToUtf8(out);
        EXPECT_FALSE(d.grid->EditMode);
        continue;
      }
      EXPECT_NE(UnicodeString::npos, out.find(L"n3")) << WideToUtf8(out);
      EXPECT_EQ(UnicodeString::npos, out.find(L"9191")) << WideToUtf8(out);
      ASSERT_TRUE(d.grid->EditMode) << "the output ended the edit";
      EXPECT_EQ(L"9191", d.grid->GetInplaceEditor()->GetText());
      EXPECT_EQ(L"9191", d.grid->GetCells(1, d.RowOf(3))) << "the typing stands in the cell";
      Key(VK_ESCAPE);
      EXPECT_FALSE(d.grid->EditMode);
      EXPECT_EQ("", d.Differences());
      EXPECT_TRUE(d.seen.empty());
    }
}

// A print from a timer while "9191" stands typed over record 3's "n3"
// prints the page the grid prints once Esc gave the edit up; the edit
// stays open meanwhile. (The page with "9191" accepted is another.)
TEST(GridEditOutputs, APrintWhileTheUserTypesPrintsTheValueBeforeTheEdit) {
  PrintTest::TMemoryPrinter printer;
  // The pixels of the last page printed.
  auto lastPage = [&] {
    HBITMAP page = printer.Target->Pages().back();
    BITMAP bm{};
    GetObjectW(page, sizeof bm, &bm);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), bm.bmWidth, -bm.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<uint32_t> px(size_t(bm.bmWidth) * size_t(bm.bmHeight));
    HDC dc = CreateCompatibleDC(nullptr);
    GetDIBits(dc, page, 0, UINT(bm.bmHeight), px.data(), &bi, DIB_RGB_COLORS);
    DeleteDC(dc);
    return px;
  };
  Desk d;
  d.ClickOn(1, 3);
  Type(L"9191");
  ASSERT_TRUE(FromTimer([&] { d.grid->Print(); }));
  ASSERT_EQ(1, printer.PageCount());
  const auto typing = lastPage();
  ASSERT_TRUE(d.grid->EditMode) << "the print ended the edit";
  EXPECT_EQ(L"9191", d.grid->GetInplaceEditor()->GetText());
  Key(VK_ESCAPE);
  ASSERT_FALSE(d.grid->EditMode);
  d.grid->Print();
  EXPECT_TRUE(typing == lastPage()) << "the page printed while the user typed differs";
  d.ClickOn(1, 3);
  Type(L"9191");
  Key(VK_RETURN);
  ASSERT_EQ(L"9191", d.Field(1, 3));
  d.grid->Print();
  EXPECT_FALSE(typing == lastPage()) << "the pages do not show the cell's text";
}
