// The program's calls that take the edited record or its column out of the
// view end the edit in that record first: a value the user typed goes
// through validation and only an accepted one is stored, an untouched
// editor writes nothing, and no key after the call writes the editor's text
// over what the call left (a loaded value). A batch appended from a file
// takes nothing out of the view and leaves the editor open, as AddRow does.
// Keys posted through the message loop; the calls run from a timer.
#include <functional>
#include <string>
#include <vector>

#include "automation_fixture.h"
#include "grid/model/GridLists.h"
#include "program_calls_fixture.h"
#include "vcl/SysUtils.h"

using namespace EditingTest;
using namespace ProgramCalls;

namespace {

// The fake spreadsheet and database of the automation tests, serving the
// grid's loads while it lives.
struct FakeOffice : AutomationTest::Automation {
  FakeOffice() { SetUp(); }
  ~FakeOffice() override { TearDown(); }
  void TestBody() override {}
};

// The records as another copy of them holds them: record 3's name "ld3".
std::vector<std::vector<UnicodeString>> LoadedRecords() {
  std::vector<std::vector<UnicodeString>> rows;
  for (Integer r = 0; r <= kRecords; ++r) {
    rows.emplace_back();
    for (Integer c = 0; c < kFieldCount; ++c)
      rows.back().push_back(r == 0 ? Text(c, 0).substr(0, 1) : r == 3 && c == 1 ? UnicodeString(L"ld3") : Text(c, r));
  }
  return rows;
}

// A grid of those records, not shown, to write the files.
AutomationTest::GridPtr LoadedGrid() {
  AutomationTest::GridPtr g(new TZorOdudazEviv(nullptr));
  g->SetColCount(kFieldCount);
  g->SetRowCount(kRecords + 1);
  g->SetFixedRows(1);
  g->SetFixedCols(0);
  const auto rows = LoadedRecords();
  for (Integer r = 0; r <= kRecords; ++r)
    for (Integer c = 0; c < kFieldCount; ++c) g->SetCells(c, r, rows[size_t(r)][size_t(c)]);
  return g;
}

}  // namespace

// Record 3's name typed into (a value accepted, a value refused) or opened
// by F2 and left untouched, then the program's call takes the record or
// the name column out of the view: the edit ends at once, in record 3
// (validation is handed the typed value for it), and only an accepted value
// is stored; the keyboard stays with the grid. A load writes its cells
// after that: Esc and Enter afterwards leave every loaded value as loaded.
TEST(GridEditOutOfView, ACallThatTakesTheEditedCellAwayEndsTheEditInItsRecordFirst) {
  enum TAfter { aKept, aGone, aLoaded };
  const UnicodeString file = TestUtil::TempDir() + L"loaded.records";
  FakeOffice office;
  {
    auto sheet = office.AddSheet(*office.fileBook, L"Records");
    sheet->Address = L"$A$1:$E$9";
    sheet->Value = AutomationTest::ValueArray(LoadedRecords());
    const auto rows = LoadedRecords();
    for (Integer c = 0; c < kFieldCount; ++c) office.fieldNames.push_back(rows[0][size_t(c)]);
    for (Integer r = 1; r <= kRecords; ++r) {
      office.records.emplace_back();
      for (Integer c = 0; c < kFieldCount; ++c) office.records.back().push_back(Variant(rows[size_t(r)][size_t(c)]));
    }
    office.recordCount = kRecords;
  }
  TIntList widths;
  // A load of the file's bytes as a stream.
  auto streamed = [&file](void (*load)(TZorOdudazEviv*, TStream*)) {
    return [&file, load](Desk& d) {
      TMemoryStream ms;
      ms.LoadFromFile(file);
      load(d.grid, &ms);
    };
  };
  struct Case {
    const char* what;
    TAfter after;
    std::function<void(Desk&)> call;
    std::function<void(Desk&)> back = nullptr;  // shows the record again
    std::function<void(TZorOdudazEviv*)> save = nullptr;  // the file a load reads
    std::vector<Integer> gone = {};                        // the records removed
  } cases[] = {
      {"the record hidden", aKept, [](Desk& d) { d.grid->HideRow(3); }, [](Desk& d) { d.grid->UnHideRowsAll(); }},
      {"its column hidden", aKept, [](Desk& d) { d.grid->HideColumn(1); },
       [](Desk& d) { d.grid->UnHideColumnsAll(); }},
      {"a smaller ColCount", aKept, [](Desk& d) { d.grid->SetColCount(1); },
       [](Desk& d) { d.grid->SetColCount(kFieldCount); }},
      {"a smaller RowCount", aKept, [](Desk& d) { d.grid->SetRowCount(3); },
       [](Desk& d) { d.grid->SetRowCount(kRecords + 1); }},
      {"RemoveRows", aGone, [](Desk& d) { d.grid->RemoveRows(3, 1); }, nullptr, nullptr, {3}},
      {"RemoveRowList", aGone,
       [](Desk& d) {
         TIntList rows;
         rows.Add(1);
         rows.Add(3);
         d.grid->RemoveRowList(&rows);
       },
       nullptr, nullptr, {1, 3}},
      {"LoadFromCSV", aLoaded, [&](Desk& d) { d.grid->LoadFromCSV(file); },
       nullptr, [&](TZorOdudazEviv* g) { g->SaveToCSV(file); }},
      {"LoadFromCSV, UTF-8", aLoaded, [&](Desk& d) { d.grid->LoadFromCSV(file, TEncoding::UTF8()); },
       nullptr, [&](TZorOdudazEviv* g) { g->SaveToCSV(file); }},
      {"LoadFromCSV, ANSI", aLoaded, [&](Desk& d) { d.grid->LoadFromCSV(file, TEncoding::ANSI()); },
       nullptr, [&](TZorOdudazEviv* g) { g->SaveToCSV(file); }},
      {"LoadFromCSVStream", aLoaded, streamed([](TZorOdudazEviv* g, TStream* s) { g->LoadFromCSVStream(s); }),
       nullptr, [&](TZorOdudazEviv* g) { g->SaveToCSV(file); }},
      {"LoadFromFile", aLoaded, [&](Desk& d) { d.grid->LoadFromFile(file); },
       nullptr, [&](TZorOdudazEviv* g) { g->SaveToFile(file); }},
      {"LoadFromStream", aLoaded, streamed([](TZorOdudazEviv* g, TStream* s) { g->LoadFromStream(s); }), nullptr,
       [&](TZorOdudazEviv* g) {
         TMemoryStream ms;
         g->SaveToStream(&ms);
         ms.SaveToFile(file);
       }},
      {"LoadFromBinFile", aLoaded, [&](Desk& d) { d.grid->LoadFromBinFile(file); },
       nullptr, [&](TZorOdudazEviv* g) { g->SaveToBinFile(file); }},
      {"LoadFromBinStream", aLoaded, streamed([](TZorOdudazEviv* g, TStream* s) { g->LoadFromBinStream(s); }),
       nullptr, [&](TZorOdudazEviv* g) { g->SaveToBinFile(file); }},
      {"LoadAtPointFromBinStream", aLoaded,
       streamed([](TZorOdudazEviv* g, TStream* s) { g->LoadAtPointFromBinStream(TPoint(0, 0), s); }), nullptr,
       [&](TZorOdudazEviv* g) {
         TMemoryStream ms;
         g->SaveRectToBinStream(TRect(0, 0, kFieldCount - 1, kRecords), &ms, false);
         ms.SaveToFile(file);
       }},
      {"LoadFromXML", aLoaded, [&](Desk& d) { d.grid->LoadFromXML(file); },
       nullptr, [&](TZorOdudazEviv* g) { g->SaveToXML(file, L"list", L"row", nullptr, true); }},
      {"LoadFromFixed", aLoaded,
       [&](Desk& d) {
         TIntList pos;
         Integer at = 1;
         pos.Add(at);
         for (Integer w : widths.Items()) pos.Add(at += w);
         d.grid->LoadFromFixed(file, &pos, -1, true);
       },
       nullptr,
       [&](TZorOdudazEviv* g) {
         widths.Clear();
         g->SaveToFixed(file, &widths);
       }},
      {"LoadFromXLS", aLoaded, [](Desk& d) { d.grid->LoadFromXLS(L"records.xls"); }},
      {"LoadFromXLSSheet", aLoaded, [](Desk& d) { d.grid->LoadFromXLSSheet(L"records.xls", L"Records"); }},
      {"LoadFromMDBTable", aLoaded, [](Desk& d) { d.grid->LoadFromMDBTable(L"records.mdb", L"Records"); }},
      {"LoadFromMDBSQL", aLoaded,
       [](Desk& d) { d.grid->LoadFromMDBSQL(L"records.mdb", L"SELECT * FROM Records"); }},
  };
  enum TOpen { oAccepted, oRefused, oUntouched };
  for (const Case& k : cases)
    for (TOpen open : {oAccepted, oRefused, oUntouched}) {
      SCOPED_TRACE(testing::Message() << k.what << (open == oAccepted  ? ", typed"
                                                    : open == oRefused ? ", typed and refused"
                                                                       : ", untouched"));
      if (k.save) k.save(LoadedGrid().get());
      Desk d;
      d.ClickOn(1, 3);
      const UnicodeString typed = open == oAccepted ? L"abCd" : L"ab!d";
      if (open == oUntouched)
        Key(VK_F2);
      else
        Type(typed.c_str());
      ASSERT_TRUE(d.grid->EditMode);
      ASSERT_TRUE(FromTimer([&] { k.call(d); }));
      EXPECT_FALSE(d.grid->EditMode) << "the edit stays open";
      const std::vector<Validated> validated =
          open == oUntouched ? std::vector<Validated>{} : std::vector<Validated>{{typed, L"y3"}};
      EXPECT_EQ(validated, d.seen);
      EXPECT_EQ(d.grid->GetHandle(), GetFocus()) << "the keyboard left the grid";
      // No key afterwards writes what the editor held.
      Key(VK_ESCAPE);
      Key(VK_RETURN);
      if (d.grid->EditMode) Key(VK_ESCAPE);
      EXPECT_EQ(validated, d.seen);
      if (k.back) k.back(d);
      switch (k.after) {
        case aKept:
          EXPECT_EQ("", d.Differences(open == oAccepted ? Changes{{{3, 1}, typed}} : Changes{}));
          EXPECT_EQ(open == oAccepted ? 1 : 0, d.undo.GetItemCount());
          break;
        case aGone: {
          Changes gone;
          for (Integer id : k.gone) gone[{id, kId}] = L"(gone)";
          EXPECT_EQ("", d.Differences(gone));
          break;
        }
        case aLoaded: EXPECT_EQ("", d.Differences({{{3, 1}, L"ld3"}})); break;
      }
    }
}

// A batch of records appended from a file (InsertFromCSV) while the user
// types: the lines go after the last row and the editor stays open on its
// record, so the typing goes on: "24", the batch, "8", Enter leaves "248",
// validated once, one step of the history. The file's first line is a
// record too unless LoadFirstRow is off, which skips a heading.
TEST(GridEditOutOfView, ABatchAppendedFromAFileLeavesTheEditorOpen) {
  const UnicodeString file = TestUtil::TempDir() + L"batch.csv";
  TestUtil::WriteFile(file, "k,n,g,x,y\r\nk9,n9,g9,x9,y9\r\nk10,n10,g10,x10,y10\r\n");
  for (bool heading : {true, false}) {
    SCOPED_TRACE(heading ? "the heading read as a record" : "LoadFirstRow off");
    Desk d;
    d.grid->LoadFirstRow = heading;
    d.ClickOn(3, 2);
    Type(L"24");
    ASSERT_TRUE(FromTimer([&] { d.grid->InsertFromCSV(file); }));
    ASSERT_TRUE(d.grid->EditMode) << "the batch ended the edit";
    EXPECT_EQ(d.RowOf(2), d.grid->GetRow());
    EXPECT_EQ(3, d.grid->GetCol());
    Type(L"8");
    Key(VK_RETURN);
    EXPECT_FALSE(d.grid->EditMode);
    EXPECT_EQ((std::vector<Validated>{{L"248", L"y2"}}), d.seen);
    EXPECT_EQ("", d.Differences({{{2, 3}, L"248"}}));
    // The file's lines after the last record, in their order.
    const Integer first = kRecords + 1;
    ASSERT_EQ(first + (heading ? 3 : 2), d.grid->GetRowCount());
    if (heading) {
      EXPECT_EQ(L"k", d.grid->GetCells(0, first));
    }
    EXPECT_EQ(L"y9", d.grid->GetCells(4, d.RowOf(9)));
    EXPECT_EQ(d.RowOf(9) + 1, d.RowOf(10));
    EXPECT_EQ(first + (heading ? 1 : 0), d.RowOf(9));
    EXPECT_EQ(1, d.undo.GetItemCount());
    d.undo.Undo();
    EXPECT_EQ(L"x2", d.Field(3, 2));
  }
}
