// The word-processor export (new, active and appended documents, bookmarks,
// cell alignment) and the database import (tables and queries through the
// data access objects).
#include "automation_fixture.h"

using namespace AutomationTest;

namespace {

// Records the export notifications.
class TNotingGrid : public TZorOdudazEviv {
 public:
  TNotingGrid() : TZorOdudazEviv(nullptr) {}
  // The notifications are kept in the order they arrive, so a test can compare the whole sequence
  // at once.
  void ExportNotification(TGridExportState AState, Integer ARow) override { Notes.push_back({AState, ARow}); }
  std::vector<std::pair<TGridExportState, Integer>> Notes;
};

}  // namespace

// ---- word processor ----------------------------------------------------------------------

TEST_F(Automation, ADocumentGetsTheGridAsATableWithItsAlignments) {
  TNotingGrid g;
  g.SetColCount(2);
  g.SetRowCount(2);
  g.SetCells(0, 0, L"Name");
  g.SetCells(1, 0, L"Wert");
  g.SetCells(0, 1, L"Länge");
  g.SetCells(1, 1, L"12");
  g.GetCellProperties(1, 1)->SetAlignment(taRightJustify);
  g.GetCellProperties(1, 0)->SetAlignment(taCenter);
  g.SetText(L"Überschrift");
  g.SaveToDOC(L"C:\\out\\table.doc");
  // The table's cells are addressed by row and column from 1, so the grid's cell (1, 0) becomes
  // cell(1,2). The alignment numbers are the word processor's: 1 is centred and 2 is right. The
  // grid's text comes before the table, as a paragraph of its own.
  ExpectInOrder({L"documents.Add", L"new doc.ShowSpellingErrors := False", L"selection.TypeText(Überschrift)",
                 L"selection.TypeParaGraph", L"new doc.Range(0, 0)", L"new doc.Tables",
                 L"tables.Add(doc range 0-0, 2, 2)", L"table.Cell(1, 1)", L"cell(1,1).range.InsertAfter(Name)",
                 L"cell(1,2).range.InsertAfter(Wert)", L"cell(1,2).format.Alignment := 1",
                 L"cell(2,1).range.InsertAfter(Länge)", L"cell(2,2).range.InsertAfter(12)",
                 L"cell(2,2).format.Alignment := 2", L"new doc.SaveAs(C:\\out\\table.doc)", L"word.Quit"});
  // Left is what a paragraph has anyway, so no call is spent on a cell that keeps the default
  // alignment.
  EXPECT_FALSE(Logged(L"cell(1,1).format.Alignment := 0"));
  // The rows are reported from 1 up to the row count, and the end carries -1 in place of a row.
  EXPECT_EQ(g.Notes, (std::vector<std::pair<TGridExportState, Integer>>{
                         {esExportStart, 0}, {esExportNextRow, 1}, {esExportNextRow, 2}, {esExportDone, -1}}));
}

TEST_F(Automation, WithoutANewDocumentTheActiveOneOfARunningServerIsUsed) {
  wordRunning = true;
  documentsOpen = 1;
  GridPtr g = NewGrid(1, 1);
  g->SaveToDOC(L"x.doc", false);
  // The count is asked before the active document, since a running server may have no document
  // open.
  ExpectInOrder({L"documents.Count", L"word.ActiveDocument", L"active doc.ShowSpellingErrors := False",
                 L"active doc.SaveAs(x.doc)"});
  // A server that was already running is left running, as with the spreadsheet.
  EXPECT_FALSE(Logged(L"word.Quit"));
  EXPECT_TRUE(created.empty());
  // With no document open one is added.
  log->clear();
  documentsOpen = 0;
  g->SaveToDOC(L"y.doc", false);
  EXPECT_TRUE(Logged(L"documents.Add"));
}

TEST_F(Automation, AppendingGoesToTheBookmarkOrAfterANewLastParagraph) {
  bookmarks = {L"Tabelle"};
  GridPtr g = NewGrid(1, 1);
  g->AppendToDoc(L"C:\\doc\\report.doc", L"Tabelle");
  // An existing bookmark decides the place: the table goes into the range that Goto returns, and
  // no paragraph is added.
  ExpectInOrder({L"documents.Open(C:\\doc\\report.doc)", L"bookmarks.Exists(Tabelle)",
                 L"opened doc.Goto(name=Tabelle, what=-1)", L"tables.Add(bookmark range Tabelle, 1, 1)",
                 L"opened doc.SaveAs(C:\\doc\\report.doc)", L"word.Quit"});
  log->clear();
  g->AppendToDoc(L"C:\\doc\\report.doc", L"Fehlt");
  // With the bookmark missing, a paragraph is added and the selection moved to its end. The
  // position found there, 77, is used as both start and end, which gives an empty range for the
  // table to go into.
  ExpectInOrder({L"bookmarks.Exists(Fehlt)", L"paragraphs.Add", L"selection.Goto(what=3, which=-1)",
                 L"selection.End", L"opened doc.Range(77, 77)", L"tables.Add(doc range 77-77, 1, 1)",
                 L"opened doc.SaveAs(C:\\doc\\report.doc)"});
}

TEST_F(Automation, NoWordProcessorIsNotFound) {
  CreateOleObjectHook = nullptr;
  GetActiveOleObjectHook = nullptr;
  GridPtr g = NewGrid(2, 2);
  // Saving and appending reach the server by separate calls, so both have to report its absence
  // and restore the cursor.
  for (bool append : {false, true}) {
    try {
      if (append)
        g->AppendToDoc(L"a.doc", L"m");
      else
        g->SaveToDOC(L"a.doc");
      FAIL();
    } catch (const EZevIrorError& e) {
      EXPECT_EQ(e.Message, L"Word OLE server not found");
    }
    EXPECT_EQ(Screen->GetCursor(), crDefault);
  }
}

// ---- database --------------------------------------------------------------------------

namespace {
void TenRecords(Automation& t) {
  t.fieldNames = {L"Nr", L"Bemerkung"};
  // Record 4 has no value in its second field, to cover a field without data. The records are
  // appended to the list, so a second call without clearing it would double them.
  for (Integer i = 1; i <= 10; ++i)
    t.records.push_back({Variant(i), i == 4 ? Variant() : Variant(L"Zeile " + IntToStr(i))});
}
}  // namespace

TEST_F(Automation, ATableFillsTheGridWithFieldNamesAndRecords) {
  TenRecords(*this);
  recordCount = 10;
  GridPtr g = NewGrid(5, 3);
  // The fixed column stays free for the grid itself, so the fields start at column 1, and the
  // fixed row takes the field names.
  g->SetFixedCols(1);
  g->SetFixedRows(1);
  g->LoadFromMDBTable(L"C:\\db\\daten.mdb", L"Messungen");
  // One fixed column plus two fields makes 3 columns, and one header row plus ten records makes 11
  // rows.
  EXPECT_EQ(g->GetColCount(), 3);
  EXPECT_EQ(g->GetRowCount(), 11);
  EXPECT_EQ(g->GetCells(1, 0), L"Nr");
  EXPECT_EQ(g->GetCells(2, 0), L"Bemerkung");
  EXPECT_EQ(g->GetCells(1, 1), L"1");
  EXPECT_EQ(g->GetCells(2, 10), L"Zeile 10");
  // With the header in row 0, record 4 is in row 4.
  EXPECT_EQ(g->GetCells(2, 4), L"") << "a field without data";
  ExpectInOrder({L"connection.Open(Driver={Microsoft Access Driver (*.mdb)};DBQ=C:\\db\\daten.mdb)",
                 L"recordset.ActiveConnection := connection", L"recordset.Open(SELECT * FROM Messungen)",
                 L"recordset.Fields", L"fields.Count", L"fields.Item(0)", L"field 0.Name", L"recordset.RecordCount",
                 L"recordset.Eof", L"field 1.ActualSize", L"recordset.MoveNext", L"recordset.Close",
                 L"connection.Close"});
  // The connection is created before the recordset that is attached to it.
  EXPECT_EQ(created, (std::vector<UnicodeString>{L"ADODB.Connection", L"ADODB.RecordSet"}));
}

TEST_F(Automation, AQueryWithoutRecordCountLeavesNoOldRowsBelowItsResults) {
  TenRecords(*this);
  // A count of -1 means that the number of records is not known in advance, so the rows have to be
  // counted while reading up to Eof.
  recordCount = -1;
  GridPtr g = NewGrid(4, 30);
  for (Integer r = 0; r < 30; ++r) g->SetCells(1, r, L"old " + IntToStr(r));
  g->LoadFromMDBSQL(L"d.mdb", L"SELECT Nr, Bemerkung FROM Messungen");
  // The grid starts with 30 rows, so the surplus has to be cut off after reading: 10 records and
  // the header leave 11.
  EXPECT_EQ(g->GetRowCount(), 11);
  EXPECT_EQ(g->GetCells(1, 10), L"10");
  EXPECT_EQ(g->GetCells(2, 1), L"Zeile 1");

  // No record at all: the header and one empty row.
  records.clear();
  g->SetRowCount(30);
  g->SetCells(1, 1, L"old");
  g->LoadFromMDBSQL(L"d.mdb", L"SELECT * FROM Leer");
  // A grid with a fixed row needs at least one normal row below it, so an empty result cannot
  // shrink it to the header alone.
  EXPECT_EQ(g->GetRowCount(), 2);
  EXPECT_EQ(g->GetFixedRows(), 1);
  EXPECT_EQ(g->GetCells(1, 0), L"Nr");
  EXPECT_EQ(g->GetCells(1, 1), L"");

  // Growing record by record from a small grid.
  TenRecords(*this);
  GridPtr small = NewGrid(2, 2);
  // Without fixed rows there is no header, so record 10 is in row 9 and the row count equals the
  // number of records.
  small->SetFixedRows(0);
  small->SetFixedCols(0);
  small->LoadFromMDBSQL(L"d.mdb", L"SELECT * FROM Messungen");
  EXPECT_EQ(small->GetRowCount(), 10);
  EXPECT_EQ(small->GetCells(0, 9), L"10");
}

TEST_F(Automation, DatabaseFailuresPassOnUnchanged) {
  queryFails = true;
  GridPtr g = NewGrid(3, 3);
  try {
    g->LoadFromMDBSQL(L"d.mdb", L"SELEKT");
    FAIL();
  } catch (const EOleException& e) {
    // The provider's own message has to arrive as it is, since it is what tells the user what is
    // wrong with the query.
    EXPECT_EQ(e.Message, L"Syntaxfehler in der FROM-Klausel.");
  }
  // The system's own data access layer, whatever it has of one here: what
  // it cannot do passes on as its OLE error.
  CreateOleObjectHook = nullptr;
  EXPECT_THROW(g->LoadFromMDBTable(L"d.mdb", L"T"), EOleError);
  // Neither failure may resize the grid: it keeps the three rows it was created with.
  EXPECT_EQ(g->GetRowCount(), 3);
}
