// Fake office applications for the grid's automation exchange: a
// spreadsheet, a word processor and a database layer made of in-process
// automation objects that serve workbooks, sheets, used ranges, value
// arrays, documents, fields and records, and log every call they receive.
// The fixture serves them through the automation factory by ProgID; with
// the factory left alone nothing answers, as on a machine without them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/FakeAutomation.h"
#include "grid/model/ZevIror.h"
#include "vcl/ComObjAuto.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"

namespace AutomationTest {

using namespace FakeAuto;
using GridPtr = std::unique_ptr<TZorOdudazEviv>;

// The grid has no owner, so the returned pointer alone deletes it. Fixed rows and columns keep the
// grid's defaults.
inline GridPtr NewGrid(Integer cols, Integer rows) {
  GridPtr g(new TZorOdudazEviv(nullptr));
  g->SetColCount(cols);
  g->SetRowCount(rows);
  return g;
}

// A 1-based two-dimensional value array of rows of texts; "" stays Empty.
inline Variant ValueArray(const std::vector<std::vector<UnicodeString>>& rows) {
  // The first row sets the width, so each later row needs at least as many texts; extra ones are
  // left out. For {{"a","b"},{"","d"}} both bounds run 1..2, with "a" at (1,1), "b" at (1,2), "d"
  // at (2,2), and (2,1) stays Empty.
  const Integer n = Integer(rows.size()), m = rows.empty() ? 1 : Integer(rows[0].size());
  Variant a = VarArrayCreate({1, n, 1, m}, varVariant);
  for (Integer i = 0; i < n; ++i)
    for (Integer j = 0; j < m; ++j)
      if (!rows[size_t(i)][size_t(j)].empty()) VarArrayPut(a, rows[size_t(i)][size_t(j)], {i + 1, j + 1});
  return a;
}

// The state behind a fake sheet. Each sheet object made for it shares this one struct, so a test
// can change it after the objects are handed out. Address, UsedRows, UsedCols and Value are not
// derived from one another; a test must set them to agree.
struct SheetData {
  UnicodeString Name;
  UnicodeString Address = L"$A$1";   // of the used range
  Integer UsedRows = 1, UsedCols = 1;  // its Rows.Count and Columns.Count
  Variant Value;                       // what Range(...).Value answers
  Variant CellValue;                   // what Rows.Cells(r, c) holds
  // Holds the last write only; a second write to any range of the sheet replaces both fields.
  UnicodeString WrittenAt;             // Range(address).Value := Written
  Variant Written;
};

struct BookData {
  std::vector<std::shared_ptr<SheetData>> Sheets;
  // Counts from 0, while Sheets(i) counts from 1. ActiveSheet reads it with at(), so a book
  // without sheets throws std::out_of_range until a sheet is added.
  size_t Active = 0;
  bool SaveFails = false;
};

// The hooks set in SetUp build the fake applications, whose handlers capture this fixture and read
// its fields when called. A test can therefore change most settings between calls, but no fake
// object may be called after the fixture is gone.
struct Automation : ::testing::Test {
  std::shared_ptr<TLog> log = std::make_shared<TLog>();

  // ---- spreadsheet ----
  std::shared_ptr<BookData> fileBook = std::make_shared<BookData>();    // what WorkBooks.Open gives
  // Stays the answer of ActiveWorkBook whatever is opened or added; a test that expects another
  // active book must assign it here.
  std::shared_ptr<BookData> activeBook = std::make_shared<BookData>();  // ActiveWorkBook
  std::vector<std::shared_ptr<BookData>> added;                        // WorkBooks.Add
  bool openFails = false, addFails = false, newBookSaveFails = false;
  // Both are plain settings: WorkBooks.Open and Add do not raise openBooks.
  Integer openBooks = 0, activeRow = 1;
  bool excelRunning = false;
  // Filled by the first successful attach and kept, so later attaches reach the same application
  // object.
  Variant runningExcel;
  std::vector<TCursor> cursorsSeen;  // the screen cursor during calls

  // ---- word processor ----
  bool wordRunning = false;
  Variant runningWord;
  Integer documentsOpen = 0;
  std::set<UnicodeString> bookmarks;

  // ---- database ----
  std::vector<UnicodeString> fieldNames;
  // One inner vector per record, in the order of fieldNames. A record with fewer values than there
  // are fields makes the read of the short field throw.
  std::vector<std::vector<Variant>> records;  // Empty values have ActualSize 0
  // Independent of records.size(): Eof goes by the records themselves, so a test can let the
  // reported count differ from what can be read.
  Integer recordCount = 0;                    // as the recordset reports it
  bool queryFails = false;

  // Keeps the spelling the caller used, and also names that were then refused. Attaching to a
  // running application adds nothing here.
  std::vector<UnicodeString> created;  // ProgIDs the factory was asked to create

  void SetUp() override {
    // ProgIDs are compared in lower case, so the caller's spelling does not matter. Each call for
    // a known one builds a new object over the same fixture data.
    CreateOleObjectHook = [this](const UnicodeString& n) -> Variant {
      created.push_back(n);
      const UnicodeString id = LowerCase(n);
      if (id == L"excel.application") return MakeExcel();
      if (id == L"word.application") return MakeWord();
      if (id == L"adodb.connection") return MakeConnection();
      if (id == L"adodb.recordset") return MakeRecordSet();
      throw EOleSysError(L"Klasse nicht registriert", REGDB_E_CLASSNOTREG);
    };
    GetActiveOleObjectHook = [this](const UnicodeString& n) -> Variant {
      const UnicodeString id = LowerCase(n);
      // The object is built only when none is stored yet, so a test may also put its own into
      // runningExcel beforehand. The flag must be set as well, or the attach fails.
      if (id == L"excel.application" && excelRunning) return runningExcel = VarIsEmpty(runningExcel) ? MakeExcel() : runningExcel;
      if (id == L"word.application" && wordRunning) return runningWord = VarIsEmpty(runningWord) ? MakeWord() : runningWord;
      throw EOleSysError(L"Vorgang nicht verfügbar", MK_E_UNAVAILABLE);
    };
  }
  // The hooks are global and capture this fixture, so they must be cleared before it is destroyed;
  // otherwise a later test would call into a dead object.
  void TearDown() override {
    CreateOleObjectHook = nullptr;
    GetActiveOleObjectHook = nullptr;
    runningExcel = runningWord = Variant();
    EXPECT_EQ(Screen->GetCursor(), crDefault) << "the cursor is restored";
  }

  // The calls of Expected appear in the log in this order (others between).
  void ExpectInOrder(const std::vector<std::wstring>& Expected) {
    // Index of the first log entry not yet used up. With the log A, B, A, C and A, A, C expected,
    // it goes 0, 1, 3, 4, so an entry expected twice must be logged twice.
    size_t at = 0;
    for (const std::wstring& e : Expected) {
      auto it = std::find(log->begin() + std::ptrdiff_t(at), log->end(), e);
      // A failed ASSERT leaves only this function; the calling test runs on unless it checks for
      // the failure itself.
      ASSERT_NE(it, log->end()) << "missing in order: " << UTF8Encode(e) << "\nlog:\n" << LogText();
      at = size_t(it - log->begin()) + 1;
    }
  }
  bool Logged(const std::wstring& e) const { return std::find(log->begin(), log->end(), e) != log->end(); }
  std::string LogText() const {
    std::string s;
    for (const auto& l : *log) s += UTF8Encode(l) + "\n";
    return s;
  }

  // The returned pointer stays valid when more sheets are added, since the vector holds shared
  // pointers and not the sheets themselves.
  std::shared_ptr<SheetData> AddSheet(BookData& b, const UnicodeString& name) {
    b.Sheets.push_back(std::make_shared<SheetData>());
    b.Sheets.back()->Name = name;
    return b.Sheets.back();
  }

  // An object with a Count and Item(i) (the default member) over n items.
  Variant Collection(const std::wstring& label, std::function<Integer()> count, std::function<Variant(Integer)> item) {
    // Both functions run at each access, so the collection follows live data. The index reaches
    // item unchanged, which leaves the choice of counting from 0 or 1 to the caller.
    auto* c = NewObject(label, log);
    c->Member(L"Count", [count](const TCall&) { return Variant(count()); })
        ->Member(L"Item", [item](const TCall& k) { return item(k.Arg(0).AsInteger()); })
        ->Default(L"Item");
    return c->AsVariant();
  }
  Variant Counted(const std::wstring& label, Integer n) {
    auto* c = NewObject(label, log);
    c->Prop(L"Count", n);
    return c->AsVariant();
  }

  // Each call makes a new object over the same data, so a change through one sheet object shows in
  // the others. The log label is built from the name at this moment; a later rename does not
  // rebuild it.
  Variant MakeSheet(std::shared_ptr<SheetData> d) {
    auto* s = NewObject(L"sheet " + d->Name, log);
    s->Member(
         L"Name", [d](const TCall&) { return Variant(d->Name); },
         [d](const TCall&, const Variant& v) { d->Name = VarToStr(v); })
        ->Member(L"UsedRange",
                 [this, d](const TCall&) {
                   // Takes the address and counts as they are now; a used range fetched earlier
                   // does not follow later changes to the sheet data.
                   auto* u = NewObject(L"used", log);
                   u->Prop(L"Address", d->Address)
                       ->Prop(L"Rows", Counted(L"used.Rows", d->UsedRows))
                       ->Prop(L"Columns", Counted(L"used.Columns", d->UsedCols));
                   return u->AsVariant();
                 })
        ->Member(L"Range",
                 [this, d](const TCall& c) {
                   const UnicodeString at = VarToStr(c.Arg(0));
                   auto* r = NewObject(L"range " + at, log);
                   // The getter ignores the address and gives the same Value for every range. The
                   // setter only records the write, so reading a range back after writing still
                   // gives Value and not what was written.
                   r->Member(
                       L"Value", [d](const TCall&) { return d->Value; },
                       [d, at](const TCall&, const Variant& v) {
                         d->WrittenAt = at;
                         d->Written = v;
                       });
                   return r->AsVariant();
                 })
        ->Member(L"Rows", [this, d](const TCall&) {
          // Row and column are not looked at: every cell holds CellValue. The default member lets
          // a caller read the cell without naming Value.
          auto* rows = NewObject(L"rows", log);
          rows->Member(L"Cells", [this, d](const TCall&) {
            auto* cell = NewObject(L"cell", log);
            cell->Prop(L"Value", d->CellValue)->Default(L"Value");
            return cell->AsVariant();
          });
          return rows->AsVariant();
        });
    return s->AsVariant();
  }

  Variant MakeBook(std::shared_ptr<BookData> b, const std::wstring& label) {
    auto sheets = [this, b] {
      auto* c = NewObject(L"sheets", log);
      c->Member(L"Count", [b](const TCall&) { return Variant(Integer(b->Sheets.size())); })
          ->Member(L"Item", [this, b](const TCall& k) { return MakeSheet(b->Sheets.at(size_t(k.Arg(0).AsInteger() - 1))); })
          ->Member(L"Add",
                   [this, b](const TCall&) {
                     // The new sheet goes to the end whatever position the caller passes, and
                     // Active stays as it was.
                     b->Sheets.push_back(std::make_shared<SheetData>());
                     b->Sheets.back()->Name = L"added";
                     return MakeSheet(b->Sheets.back());
                   })
          ->Default(L"Item");
      return c->AsVariant();
    };
    // Serves both Save and SaveAs. The cursor is noted before the failure is thrown, so failed
    // saves are recorded in cursorsSeen too.
    auto save = [this, b](const TCall&) -> Variant {
      cursorsSeen.push_back(Screen->GetCursor());
      if (b->SaveFails) throw TServerError{L"Der Datenträger ist voll."};
      return Variant();
    };
    auto* o = NewObject(label, log);
    // Sheets takes no index itself, as a typed collection property: Sheets(i)
    // reaches the collection's Item.
    o->Member(L"Sheets", [sheets](const TCall&) { return sheets(); }, nullptr, true)
        ->Member(L"WorkSheets", [sheets](const TCall&) { return sheets(); }, nullptr, true)
        ->Member(L"ActiveSheet", [this, b](const TCall&) { return MakeSheet(b->Sheets.at(b->Active)); })
        ->Prop(L"Saved", false)
        ->Member(L"Save", save)
        ->Member(L"SaveAs", save)
        ->Method(L"Close");
    return o->AsVariant();
  }

  // The application holds no state of its own: books, counts and failure flags live in the
  // fixture, so two applications show the same books.
  Variant MakeExcel() {
    auto* app = NewObject(L"excel", log);
    app->Member(L"WorkBooks",
                [this](const TCall&) {
                  auto* books = NewObject(L"books", log);
                  books
                      ->Member(L"Open",
                               [this](const TCall&) {
                                 cursorsSeen.push_back(Screen->GetCursor());
                                 if (openFails) throw TServerError{L"Datei nicht gefunden"};
                                 return MakeBook(fileBook, L"book");
                               })
                      ->Member(L"Add",
                               [this](const TCall&) {
                                 // Fails before anything is stored, so added lists only the books
                                 // that were really handed out.
                                 if (addFails) throw TServerError{L"Kein Speicher"};
                                 added.push_back(std::make_shared<BookData>());
                                 // Copied once, here: newBookSaveFails must be set before the book
                                 // is added. For an existing book, change its own SaveFails.
                                 added.back()->SaveFails = newBookSaveFails;
                                 // Gives the new book one sheet, so that Sheets(1) and ActiveSheet
                                 // work at once.
                                 AddSheet(*added.back(), L"Sheet1");
                                 return MakeBook(added.back(), L"new book");
                               })
                      ->Member(L"Count", [this](const TCall&) { return Variant(openBooks); });
                  return books->AsVariant();
                })
        ->Member(L"ActiveWorkBook", [this](const TCall&) { return MakeBook(activeBook, L"active book"); })
        ->Member(L"ActiveCell",
                 [this](const TCall&) {
                   auto* c = NewObject(L"active cell", log);
                   c->Prop(L"Row", activeRow);
                   return c->AsVariant();
                 })
        ->Method(L"Quit");
    return app->AsVariant();
  }

  // ---- word processor ----
  Variant MakeDocument(const std::wstring& label) {
    // Nothing written to a document is kept; tests see its effect through the log, where the label
    // tells an opened, a new and the active document apart.
    auto* d = NewObject(label, log);
    auto* marks = NewObject(L"bookmarks", log);
    // Looks in the fixture's set at each call, so all documents share the same bookmarks.
    marks->Member(L"Exists", [this](const TCall& c) { return Variant(bookmarks.count(VarToStr(c.Arg(0))) > 0); });
    const Variant marksV = marks->AsVariant();
    auto table = [this](const TCall&) {
      auto* t = NewObject(L"table", log);
      t->Member(L"Cell", [this](const TCall& c) {
        // The position becomes part of the labels of the cell, its range and its format, so the
        // log tells which cell a call was meant for.
        const std::wstring at = L"cell(" + Show(c.Arg(0)) + L"," + Show(c.Arg(1)) + L")";
        auto* cell = NewObject(at, log);
        auto* range = NewObject(at + L".range", log);
        auto* format = NewObject(at + L".format", log);
        format->Prop(L"Alignment", 0);
        range->Method(L"InsertAfter")->Prop(L"ParagraphFormat", format->AsVariant());
        cell->Prop(L"Range", range->AsVariant());
        return cell->AsVariant();
      });
      return t->AsVariant();
    };
    auto* tables = NewObject(L"tables", log);
    tables->Member(L"Add", table);
    auto* paragraphs = NewObject(L"paragraphs", log);
    paragraphs->Method(L"Add");
    auto rangeOf = [this](const TCall& c) {
      auto* r = NewObject(L"doc range " + Show(c.Arg(0)) + L"-" + Show(c.Arg(1)), log);
      return r->AsVariant();
    };
    d->Prop(L"ShowSpellingErrors", true)
        ->Prop(L"Bookmarks", marksV)
        ->Prop(L"Tables", tables->AsVariant())
        ->Prop(L"Paragraphs", paragraphs->AsVariant())
        ->Member(L"Range", rangeOf)
        ->Member(L"Goto",
                 [this](const TCall& c) {
                   // The bookmark is read from the named argument only; without one the label
                   // shows an Empty value and the call still succeeds.
                   return NewObject(L"bookmark range " + Show(c.Named.count(L"name") ? c.Named.at(L"name") : Variant()), log)
                       ->AsVariant();
                 })
        ->Method(L"SaveAs");
    return d->AsVariant();
  }

  Variant MakeWord() {
    auto* app = NewObject(L"word", log);
    auto* docs = NewObject(L"documents", log);
    docs->Member(L"Open", [this](const TCall&) { return MakeDocument(L"opened doc"); })
        ->Member(L"Add", [this](const TCall&) { return MakeDocument(L"new doc"); })
        ->Member(L"Count", [this](const TCall&) { return Variant(documentsOpen); });
    auto* sel = NewObject(L"selection", log);
    // End is a fixed number that does not move with typed text.
    sel->Method(L"TypeText")->Method(L"TypeParaGraph")->Method(L"Goto")->Prop(L"End", 77);
    app->Prop(L"Documents", docs->AsVariant())
        ->Prop(L"Selection", sel->AsVariant())
        ->Member(L"ActiveDocument", [this](const TCall&) { return MakeDocument(L"active doc"); })
        ->Method(L"Quit");
    return app->AsVariant();
  }

  // ---- database ----
  Variant MakeConnection() {
    // Opening a connection does not fail here; queryFails acts later, when the recordset is
    // opened.
    auto* c = NewObject(L"connection", log);
    c->Method(L"Open")->Method(L"Close");
    return c->AsVariant();
  }

  Variant MakeRecordSet() {
    // Index of the current record, on the heap because the handlers outlive this function. Each
    // recordset has its own, and Open does not set it back to 0.
    auto pos = std::make_shared<size_t>(0);
    auto field = [this, pos](Integer i) {
      auto* f = NewObject(L"field " + std::to_wstring(i), log);
      // The value is taken when the field object is made, so a field kept across MoveNext still
      // shows the old record. Past the last record it is Empty, which gives an ActualSize of 0;
      // the text "abc" gives 3.
      const Variant v = *pos < records.size() ? records[*pos].at(size_t(i)) : Variant();
      f->Prop(L"Name", fieldNames.at(size_t(i)))
          ->Prop(L"ActualSize", VarIsEmpty(v) ? 0 : Integer(VarToStr(v).size()))
          ->Prop(L"Value", v);
      return f->AsVariant();
    };
    auto* rs = NewObject(L"recordset", log);
    // Fields takes no index itself: Fields(i) is Fields.Item(i).
    rs->Member(
          L"Fields",
          [this, field](const TCall&) {
            // Fields count from 0, unlike the sheets of a book.
            return Collection(L"fields", [this] { return Integer(fieldNames.size()); }, field);
          },
          nullptr, true)
        ->Prop(L"ActiveConnection", Variant())
        ->Member(L"Open",
                 [this](const TCall&) -> Variant {
                   if (queryFails) throw TServerError{L"Syntaxfehler in der FROM-Klausel."};
                   return Variant();
                 })
        ->Member(L"RecordCount", [this](const TCall&) { return Variant(recordCount); })
        ->Member(L"Eof", [this, pos](const TCall&) { return Variant(*pos >= records.size()); })
        ->Member(L"MoveNext", [pos](const TCall&) {
          // Moves on without a check at the end. With two records the index goes 0, 1, 2 and Eof
          // turns true at 2; further moves leave it true.
          ++*pos;
          return Variant();
        })
        ->Method(L"Close");
    return rs->AsVariant();
  }
};

}  // namespace AutomationTest
