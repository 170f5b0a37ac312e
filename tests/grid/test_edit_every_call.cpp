// Every public call that changes the grid, made by the program from a timer
// while the user edits record 3's field n, through the same sequence: the
// editor opened ("Q7" typed as keys, or F2 and left untouched), the call,
// "z" typed, then Enter or Esc; every record is checked against a twin grid
// that made the same call with no editor open, and the user's step is
// undone. What the call does to the edit is one of three things:
//   keeps   the record and its column stay in the view and the cell is
//           not written: the editor stays on the record's cell wherever it
//           stands, Enter writes the typing, Esc leaves the cell's value;
//   writes  the call writes the edited cell: the editor keeps the typing,
//           whose Enter records one step from the program's value and
//           whose Esc leaves the program's value; an untouched editor shows
//           the program's value and writes nothing;
//   leaves  the record or its column leaves the view: the edit ends first,
//           the typing validated into the record; an untouched editor
//           writes nothing.
// A call missing from the table is a call untested.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "grid/model/GridFilter.h"
#include "grid/model/GridIOSettings.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridSettings.h"
#include "common/TestUtil.h"
#include "ZevIrorTestAccess.h"
#include "program_calls_fixture.h"
#include "vcl/Clipbrd.h"
#include "vcl/Math.h"

using namespace EditingTest;
using namespace ProgramCalls;

namespace {

// The stored rows in real order (the twin and the grid under test hold them
// in the same order), each row's fields by heading (a heading met again
// numbered after the first): hidden rows and columns count.
using Fields = std::map<std::wstring, std::wstring>;
using Records = std::vector<Fields>;

const wchar_t* const kEdited = L"n#0";

Integer IdColumn(TZorOdudazEviv* g) {
  for (Integer c = 0; c < g->TotalColCount(); ++c)
    if (g->GetGridCellsEx(c, 0) == L"y") return c;
  return -1;
}

Records Snapshot(TZorOdudazEviv* g) {
  std::vector<std::wstring> names;
  std::map<std::wstring, int> met;
  for (Integer c = 0; c < g->TotalColCount(); ++c) {
    const std::wstring h = g->GetGridCellsEx(c, 0);
    names.push_back(h + L"#" + std::to_wstring(met[h]++));
  }
  Records out(size_t(g->GetAllRowCount()));
  for (Integer r = 0; r < g->GetAllRowCount(); ++r)
    for (Integer c = 0; c < g->TotalColCount(); ++c) out[size_t(r)][names[size_t(c)]] = g->GetGridCellsEx(c, r);
  return out;
}

// The real row of record id ("y<i>"), -1 for none.
Integer RecordRow(const Records& rows, const wchar_t* id) {
  for (size_t r = 1; r < rows.size(); ++r)
    if (auto it = rows[r].find(L"y#0"); it != rows[r].end() && it->second == id) return Integer(r);
  return -1;
}

// The rows that hold a record, in the order of their keys.
Records ByKey(Records rows) {
  rows.erase(std::remove_if(rows.begin(), rows.end(),
                            [](const Fields& f) {
                              auto it = f.find(L"y#0");
                              return it == f.end() || it->second.size() < 2 || it->second[0] != L'y';
                            }),
             rows.end());
  std::sort(rows.begin(), rows.end(), [](const Fields& a, const Fields& b) { return a.at(L"y#0") < b.at(L"y#0"); });
  return rows;
}

std::string Compare(const Records& want, const Records& got) {
  std::string out;
  if (want.size() != got.size()) out += std::to_string(got.size()) + " rows, not " + std::to_string(want.size()) + "\n";
  for (size_t r = 0; r < std::min(want.size(), got.size()); ++r) {
    if (want[r] == got[r]) continue;
    out += "row " + std::to_string(r) + ":";
    for (const auto& [f, text] : want[r]) {
      auto g = got[r].find(f);
      const std::wstring has = g == got[r].end() ? L"(no field)" : g->second;
      if (has != text) out += " " + WideToUtf8(f) + " '" + WideToUtf8(has) + "', not '" + WideToUtf8(text) + "'";
    }
    if (want[r].size() != got[r].size()) out += " other fields";
    out += "\n";
  }
  return out;
}

// The display column of heading h, the display row of record id; -1 for none.
Integer ShownCol(TZorOdudazEviv* g, const wchar_t* h) {
  for (Integer c = 0; c < g->GetColCount(); ++c)
    if (g->GetGridCellsEx(g->RealColIndex(c), 0) == h) return c;
  return -1;
}
Integer ShownRow(TZorOdudazEviv* g, const wchar_t* id) {
  const Integer c = IdColumn(g);
  for (Integer r = 1; r < g->GetRowCount(); ++r)
    if (g->GetGridCellsEx(c, g->RealRowIndex(r)) == id) return r;
  return -1;
}

// Validation that notes each value with the record it was handed for,
// wherever the calls put the record's key.
void NoteValidation(Desk& d) {
  d.grid->OnCellValidate = [&d](TObject*, Integer, Integer r, UnicodeString& v, bool& ok) {
    d.seen.push_back({v, d.grid->GetGridCellsEx(IdColumn(d.grid), d.grid->RealRowIndex(r))});
    ok = v.find(L'!') == UnicodeString::npos;
  };
}

// Record 3's field n made current by the user's click.
void ClickOnEdited(Desk& d) {
  d.Click(ShownCol(d.grid, L"n"), ShownRow(d.grid, L"y3"));
  Pump();
}

// The keys of "Q7" and of "z", as a keyboard delivers them.
void TypeQ7() {
  GridTest::PostKeyHeldTo(GetFocus(), {VK_SHIFT}, 'Q');
  Key('7');
}

enum TKind { kKeeps, kWrites, kLeaves };

using Call = std::function<void(Desk&)>;

struct Case {
  const char* what;
  TKind kind;
  Call call;
  Call before = nullptr;  // the view or history the call meets, made before the click
  bool undoesStep = false;  // the call undoes the user's step made before
  // The user's value decides the records' order (grouped by the edited
  // field): the records are compared by their keys, and the history is left
  // alone, as after a Clear (which leaves the history's steps to write into
  // the emptied grid).
  bool ownOrder = false;
  // Opened by typing only: F2 opens no editor on a cell whose text holds
  // a form control.
  bool typedOnly = false;
};

TIntList* List(std::initializer_list<Integer> rows) {
  static TIntList list;
  list.Clear();
  for (Integer r : rows) list.Add(r);
  return &list;
}

void Filter(TZorOdudazEviv* g, Integer Col, const wchar_t* Condition) {
  TFilterData* f = g->GetFilter()->Add();
  f->Column = SmallInt(Col);
  f->Condition = Condition;
  g->SetFilterActive(true);
}

// Marked cells edited with their marks (the editor shows what the cell
// holds).
void EditTags(Desk& d) { d.grid->EditWithTags = true; }

// The user's own edit of record 3's field n before the sequence ("m3",
// Enter): a step of the history for the program's undo to take back.
void UserEdit(Desk& d) {
  ClickOnEdited(d);
  Type(L"m3");
  Key(VK_RETURN);
}

// Record 3's field n holding a form control among its text, edited with
// its marks as text (shown as markup, its control would take the keys).
void WithControl(Desk& d) {
  d.grid->EnableHTML = false;
  d.grid->SetCells(1, 3, L"n3 <CONTROL TYPE=\"EDIT\" ID=\"c\" VALUE=\"v\" WIDTH=\"20\">");
  EditTags(d);
}

// The items of the cells' combo, given as the grid asks for its editors'
// properties.
void ComboItems(Desk& d) {
  d.grid->OnGetEditorProp = [](TObject* s, Integer, Integer, TEditLink*) {
    auto* g = static_cast<TZorOdudazEviv*>(s);
    g->ClearComboString();
    g->AddComboString(L"66");
    g->AddComboString(L"77");
  };
}

const TGridCoord kEditedCell{1, 3};

// Field n moved to the last column and field k hidden: a column inserted
// before n (UnGroup's own, too) counts the columns anew with n past the
// count the grid had.
void LastPastHidden(Desk& d) {
  d.grid->MoveColumn(1, kFieldCount - 1);
  d.grid->HideColumn(0);
}

// Records 1 and 6 selected as rows beside the current cell.
TZorOdudazEviv* SelectedRowsBeside(Desk& d) {
  d.grid->GetMouseActions()->DisjunctRowSelect = true;
  d.grid->SetRowSelect(1, true);
  d.grid->SetRowSelect(6, true);
  return d.grid;
}

// The columns' states kept before the columns were moved.
UnicodeString& KeptStates() {
  static UnicodeString kept;
  return kept;
}

const Case kCases[] = {
    // The program writes the edited cell, by every writer.
    {"SetCells", kWrites, [](Desk& d) { d.grid->SetCells(1, 3, L"77"); }},
    {"SetInts", kWrites, [](Desk& d) { d.grid->SetInts(1, 3, 77); }},
    {"SetFloats", kWrites, [](Desk& d) { d.grid->SetFloats(1, 3, 7.5); }},
    {"SetDates", kWrites, [](Desk& d) { d.grid->SetDates(1, 3, TDateTime(45000)); }},
    {"SetTimes", kWrites, [](Desk& d) { d.grid->SetTimes(1, 3, TDateTime(0.5)); }},
    {"SetGridCellsEx", kWrites, [](Desk& d) { d.grid->SetGridCellsEx(1, 3, L"77"); }},
    // (Wide texts: the text editor shows the text, the grid reads its
    // stored form.)
    {"SetWideCells", kWrites, [](Desk& d) { d.grid->SetWideCells(1, 3, L"\u4e2d\u6587"); }},
    {"SetWideCellsEx", kWrites, [](Desk& d) { d.grid->SetWideCellsEx(1, 3, L"\u6587\u4e2d"); }},
    {"SetOriginalCells", kWrites, [](Desk& d) { d.grid->SetOriginalCells(1, 3, L"77"); }},
    {"SetRealCell", kWrites, [](Desk& d) { d.grid->SetRealCell(1, 3, L"77"); }},
    {"SetUnSortedCell", kWrites, [](Desk& d) { d.grid->SetUnSortedCell(1, 3, L"77"); }},
    {"SetAllInts", kWrites, [](Desk& d) { d.grid->SetAllInts(1, 3, 77); }},
    {"SetAllFloats", kWrites, [](Desk& d) { d.grid->SetAllFloats(1, 3, 7.5); }},
    {"TextFill", kWrites, [](Desk& d) { d.grid->TextFill(false, L"f"); }},
    {"FormatFill", kWrites, [](Desk& d) { d.grid->FormatFill(false, L"%d.%d"); }},
    {"LinearFill", kWrites, [](Desk& d) { d.grid->LinearFill(false); }},
    {"RandomFill", kWrites,
     [](Desk& d) {
       RandSeed = 7;
       d.grid->RandomFill(false, 1000);
     }},
    {"ClearRect", kWrites, [](Desk& d) { d.grid->ClearRect(1, 3, 1, 3); }},
    {"ClearSelection", kWrites, [](Desk& d) { d.grid->ClearSelection(); }},
    {"ClearNormalCols", kWrites, [](Desk& d) { d.grid->ClearNormalCols(1, 1); }},
    {"ClearRows", kWrites, [](Desk& d) { d.grid->ClearRows(3, 1); }},
    {"ClearNormalCells", kWrites, [](Desk& d) { d.grid->ClearNormalCells(); }},
    {"AutoNumberCol", kWrites, [](Desk& d) { d.grid->AutoNumberCol(1); }},
    {"AutoNumberRow", kWrites, [](Desk& d) { d.grid->AutoNumberRow(3); }},
    {"FillCells", kWrites,
     [](Desk& d) { d.grid->FillCells(false, [&d](Integer c, Integer r) { d.grid->SetCells(c, r, L"f"); }); }},
    {"SetSelectionAsText", kWrites, [](Desk& d) { d.grid->SetSelectionAsText(L"77"); }},
    {"PasteSelectionFromClipboard", kWrites, [](Desk& d) { d.grid->PasteSelectionFromClipboard(); },
     [](Desk&) { Clipboard()->SetAsText(L"77"); }},
    {"CutSelectionToClipboard", kWrites, [](Desk& d) { d.grid->CutSelectionToClipboard(); }},
    {"MarkInCell", kWrites, [](Desk& d) { d.grid->MarkInCell(false, 1, 3, L"3"); }, EditTags},
    {"MarkInCol", kWrites, [](Desk& d) { d.grid->MarkInCol(false, false, 1, L"n"); }, EditTags},
    {"MarkInGrid", kWrites, [](Desk& d) { d.grid->MarkInGrid(false, false, L"3"); }, EditTags},
    {"UnMarkInGrid", kWrites, [](Desk& d) { d.grid->UnMarkInGrid(false); },
     [](Desk& d) {
       EditTags(d);
       d.grid->MarkInCell(false, 1, 3, L"3");
     }},
    {"Replace", kWrites, [](Desk& d) { d.grid->Replace(L"n3", L"77", TFindParams()); }},
    {"Undo from a toolbar", kWrites, [](Desk& d) { d.undo.Undo(); }, UserEdit, true},
    {"SetCurrentCell", kWrites, [](Desk& d) { d.grid->SetCurrentCell(L"77"); }},
    {"SetCtrlVal", kWrites, [](Desk& d) { d.grid->SetCtrlVal(1, 3, L"c", L"77"); }, WithControl, false, false, true},
    {"SetComboIndex", kWrites, [](Desk& d) { d.grid->SetComboIndex(1, 3, 1); }, ComboItems},
    {"ClearNormalRows", kWrites, [](Desk& d) { d.grid->ClearNormalRows(3, 1); }},
    {"SwapCells with another record", kWrites, [](Desk& d) { d.grid->SwapCells(kEditedCell, TGridCoord{1, 5}); }},
    {"MergeCols into the field", kWrites, [](Desk& d) { d.grid->MergeCols(1, 2, L"-"); }},
    // Writes of other cells.
    {"SetCells, another field", kKeeps, [](Desk& d) { d.grid->SetCells(2, 3, L"77"); }},
    {"SetCells, another record", kKeeps, [](Desk& d) { d.grid->SetCells(1, 5, L"77"); }},
    {"ClearRect around it", kKeeps, [](Desk& d) { d.grid->ClearRect(2, 1, 3, 8); }},
    {"AutoNumberCol, another", kKeeps, [](Desk& d) { d.grid->AutoNumberCol(2); }},
    {"SwapCells of others", kKeeps, [](Desk& d) { d.grid->SwapCells(TGridCoord{2, 3}, TGridCoord{2, 5}); }},
    {"Replace elsewhere", kKeeps, [](Desk& d) { d.grid->Replace(L"g5", L"77", TFindParams()); }},
    {"TrimAll", kKeeps, [](Desk& d) { d.grid->TrimAll(); }},
    // Rows.
    {"InsertRows above", kKeeps, [](Desk& d) { d.grid->InsertRows(1, 2); }},
    {"InsertRows below", kKeeps, [](Desk& d) { d.grid->InsertRows(5, 1); }},
    {"AddRow", kKeeps, [](Desk& d) { d.grid->AddRow(); }},
    {"RemoveRows above", kKeeps, [](Desk& d) { d.grid->RemoveRows(1, 1); }},
    {"RemoveRows below", kKeeps, [](Desk& d) { d.grid->RemoveRows(5, 2); }},
    {"RemoveRowsEx above", kKeeps, [](Desk& d) { d.grid->RemoveRowsEx(1, 1); }},
    {"RemoveRowList of others", kKeeps, [](Desk& d) { d.grid->RemoveRowList(List({1, 7})); }},
    {"RemoveDuplicates", kKeeps, [](Desk& d) { d.grid->RemoveDuplicates(0, true); }},
    {"MoveRow over it", kKeeps, [](Desk& d) { d.grid->MoveRow(1, 6); }},
    {"MoveRow of it", kKeeps, [](Desk& d) { d.grid->MoveRow(3, 7); }},
    {"MoveRows", kKeeps, [](Desk& d) { d.grid->MoveRows(1, 6, 2); }},
    {"SwapRows with it", kKeeps, [](Desk& d) { d.grid->SwapRows(3, 5); }},
    {"SetRowCount larger", kKeeps, [](Desk& d) { d.grid->SetRowCount(12); }},
    {"SetRowCount, the record kept", kKeeps, [](Desk& d) { d.grid->SetRowCount(5); }},
    {"SetFixedRows over others", kKeeps, [](Desk& d) { d.grid->SetFixedRows(2); }},
    {"HideColumns before it", kKeeps, [](Desk& d) { d.grid->HideColumns(2, 3); }},
    {"UnHideRows", kKeeps, [](Desk& d) { d.grid->UnHideRows(1, 2); }, [](Desk& d) { d.grid->HideRows(1, 2); }},
    {"UnHideColumns", kKeeps, [](Desk& d) { d.grid->UnHideColumns(0, 0); }, [](Desk& d) { d.grid->HideColumn(0); }},
    {"RemoveNode above", kKeeps, [](Desk& d) { d.grid->RemoveNode(1); }, [](Desk& d) { d.grid->AddNode(1, 2); }},
    {"HideRow above", kKeeps, [](Desk& d) { d.grid->HideRow(1); }},
    {"HideRows below", kKeeps, [](Desk& d) { d.grid->HideRows(5, 6); }},
    {"HideRowList of others", kKeeps, [](Desk& d) { d.grid->HideRowList(List({1, 2})); }},
    {"UnHideRowsAll", kKeeps, [](Desk& d) { d.grid->UnHideRowsAll(); }, [](Desk& d) { d.grid->HideRows(1, 2); }},
    {"UnHideRow", kKeeps, [](Desk& d) { d.grid->UnHideRow(1); }, [](Desk& d) { d.grid->HideRows(1, 2); }},
    {"Sort", kKeeps, [](Desk& d) { d.grid->Sort(4, sdDescending); }},
    {"QSort", kKeeps,
     [](Desk& d) {
       d.grid->GetSortSettings()->Column = 4;
       d.grid->GetSortSettings()->Direction = sdDescending;
       d.grid->QSort();
     }},
    {"QSortIndexed", kKeeps,
     [](Desk& d) {
       d.grid->GetSortIndexes()->AddIndex(4, false);
       d.grid->QSortIndexed();
     }},
    {"QUnSort", kKeeps, [](Desk& d) { d.grid->QUnSort(); }, [](Desk& d) { d.grid->Sort(4, sdDescending); }},
    {"a filter keeping it", kKeeps, [](Desk& d) { Filter(d.grid, 0, L"!k1"); }},
    {"SetFilterActive off", kKeeps, [](Desk& d) { d.grid->SetFilterActive(false); },
     [](Desk& d) { Filter(d.grid, 0, L"!k1"); }},
    {"NarrowDown keeping it", kKeeps, [](Desk& d) { d.grid->NarrowDown(L"3"); }},
    {"Group by another field", kKeeps, [](Desk& d) { d.grid->Group(3); }},
    {"UnGroup", kKeeps, [](Desk& d) { d.grid->UnGroup(); }, [](Desk& d) { d.grid->Group(3); }},
    {"UnGroup, the field last past a hidden column", kKeeps, [](Desk& d) { d.grid->UnGroup(); },
     [](Desk& d) {
       LastPastHidden(d);
       d.grid->Group(1);
     }},
    {"AddNode", kKeeps, [](Desk& d) { d.grid->AddNode(1, 2); }},
    {"ContractNode above", kKeeps, [](Desk& d) { d.grid->ContractNode(1); }, [](Desk& d) { d.grid->AddNode(1, 2); }},
    {"ExpandAll", kKeeps, [](Desk& d) { d.grid->ExpandAll(); },
     [](Desk& d) {
       d.grid->AddNode(1, 2);
       d.grid->ContractNode(1);
     }},
    {"ExpandNode", kKeeps, [](Desk& d) { d.grid->ExpandNode(1); },
     [](Desk& d) {
       d.grid->AddNode(1, 2);
       d.grid->ContractNode(1);
     }},
    {"ContractAll", kKeeps, [](Desk& d) { d.grid->ContractAll(); }, [](Desk& d) { d.grid->AddNode(1, 2); }},
    {"RemoveSelectedRows of others", kKeeps, [](Desk& d) { SelectedRowsBeside(d)->RemoveSelectedRows(); }},
    {"HideSelectedRows of others", kKeeps, [](Desk& d) { SelectedRowsBeside(d)->HideSelectedRows(); }},
    {"InputFromCSVStream appending", kKeeps,
     [](Desk& d) {
       TStringStream text(L"k9,n9,g9,x9,y9\r\n");
       d.grid->InputFromCSVStream(&text, true, 0);
     }},
    // Columns.
    {"InsertCols before it", kKeeps, [](Desk& d) { d.grid->InsertCols(0, 1); }},
    {"InsertCols after it", kKeeps, [](Desk& d) { d.grid->InsertCols(3, 1); }},
    {"InsertCols before it, the last past a hidden column", kKeeps, [](Desk& d) { d.grid->InsertCols(1, 1); },
     LastPastHidden},
    {"AddColumn", kKeeps, [](Desk& d) { d.grid->AddColumn(); }},
    {"RemoveCols before it", kKeeps, [](Desk& d) { d.grid->RemoveCols(0, 1); }},
    {"RemoveCols after it", kKeeps, [](Desk& d) { d.grid->RemoveCols(2, 1); }},
    {"MoveColumn of it", kKeeps, [](Desk& d) { d.grid->MoveColumn(1, 3); }},
    {"MoveColumn over it", kKeeps, [](Desk& d) { d.grid->MoveColumn(0, 2); }},
    {"SwapColumns with it", kKeeps, [](Desk& d) { d.grid->SwapColumns(1, 3); }},
    {"HideColumn before it", kKeeps, [](Desk& d) { d.grid->HideColumn(0); }},
    {"UnHideColumnsAll", kKeeps, [](Desk& d) { d.grid->UnHideColumnsAll(); },
     [](Desk& d) { d.grid->HideColumn(0); }},
    {"SetColCount larger", kKeeps, [](Desk& d) { d.grid->SetColCount(kFieldCount + 2); }},
    {"ResetColumnOrder", kKeeps, [](Desk& d) { d.grid->ResetColumnOrder(); },
     [](Desk& d) {
       d.grid->SetColumnOrder();
       d.grid->MoveColumn(1, 3);
     }},
    {"LoadColPositions", kKeeps, [](Desk& d) { d.grid->LoadColPositions(); },
     [](Desk& d) {
       TColumnSize* cs = d.grid->GetColumnSize();
       cs->Location = clIniFile;
       cs->Key = TestUtil::TempDir() + L"edit-every-call.ini";
       cs->Section = L"Layout";
       d.grid->SetColumnOrder();
       d.grid->MoveColumn(1, 3);
       d.grid->SaveColPositions();
       d.grid->ResetColumnOrder();
     }},
    {"StringToColumnStates", kKeeps, [](Desk& d) { d.grid->StringToColumnStates(KeptStates()); },
     [](Desk& d) {
       d.grid->SetColumnOrder();
       KeptStates() = d.grid->ColumnStatesToString();
       d.grid->MoveColumn(1, 3);
       d.grid->MoveColumn(0, 4);
     }},
    // Calls that take the record or its column out of the view.
    {"HideRow of it", kLeaves, [](Desk& d) { d.grid->HideRow(3); }},
    {"HideRowList with it", kLeaves, [](Desk& d) { d.grid->HideRowList(List({2, 3})); }},
    {"HideColumn of it", kLeaves, [](Desk& d) { d.grid->HideColumn(1); }},
    {"RemoveRows of it", kLeaves, [](Desk& d) { d.grid->RemoveRows(3, 1); }},
    {"RemoveRowsEx of it", kLeaves, [](Desk& d) { d.grid->RemoveRowsEx(2, 2); }},
    {"RemoveRowList with it", kLeaves, [](Desk& d) { d.grid->RemoveRowList(List({3, 5})); }},
    {"HideColumns with it", kLeaves, [](Desk& d) { d.grid->HideColumns(1, 2); }},
    {"RemoveCols of it", kLeaves, [](Desk& d) { d.grid->RemoveCols(1, 1); }},
    {"SetRowCount cutting it off", kLeaves, [](Desk& d) { d.grid->SetRowCount(3); }},
    {"SetColCount cutting it off", kLeaves, [](Desk& d) { d.grid->SetColCount(1); }},
    {"SetFixedRows over it", kLeaves, [](Desk& d) { d.grid->SetFixedRows(4); }},
    {"SetFixedCols over it", kLeaves, [](Desk& d) { d.grid->SetFixedCols(2); }},
    {"a filter without it", kLeaves, [](Desk& d) { Filter(d.grid, 0, L"!k3"); }},
    {"NarrowDown without it", kLeaves, [](Desk& d) { d.grid->NarrowDown(L"5"); }},
    {"Group by its field", kLeaves, [](Desk& d) { d.grid->Group(1); }, nullptr, false, true},
    {"ContractNode over it", kLeaves, [](Desk& d) { d.grid->ContractNode(2); },
     [](Desk& d) { d.grid->AddNode(2, 3); }},
    {"MergeCols taking its field", kLeaves, [](Desk& d) { d.grid->MergeCols(0, 1, L"-"); }},
    {"RemoveSelectedRows with it", kLeaves, [](Desk& d) { d.grid->RemoveSelectedRows(); }},
    {"HideSelectedRows with it", kLeaves, [](Desk& d) { d.grid->HideSelectedRows(); }},
    {"Clear", kLeaves, [](Desk& d) { d.grid->Clear(); }, nullptr, false, true},
    {"LoadFromCSVStream", kLeaves,
     [](Desk& d) {
       TStringStream text(L"k,n,g,x,y\r\nk8,n8,g8,x8,y8\r\nk9,n9,g9,x9,y9\r\n");
       d.grid->LoadFromCSVStream(&text);
     },
     nullptr, false, true},
};

enum TEnd { eEnter, eEsc, eUntouched };

}  // namespace

TEST(GridEditEveryCall, TheEditFollowsEndsOrKeepsTheTypingAsTheCallDecides) {
  for (const Case& k : kCases) {
    // The twin: the same call with no editor open.
    Records twin;
    Integer twinSteps = 0;
    {
      Desk t;
      if (k.before) k.before(t);
      ClickOnEdited(t);
      const Integer before = t.undo.GetItemCount();
      k.call(t);
      twin = Snapshot(t.grid);
      twinSteps = t.undo.GetItemCount() - before;
    }
    for (TEnd end : {eEnter, eEsc, eUntouched}) {
      if (k.kind == kLeaves && end == eEnter) continue;
      if (k.typedOnly && end == eUntouched) continue;
      SCOPED_TRACE(testing::Message() << k.what
                                      << (end == eEnter ? ", Enter" : end == eEsc ? ", Esc" : ", untouched"));
      [&] {
        Desk d;
        NoteValidation(d);
        if (k.before) k.before(d);
        d.seen.clear();
        const Integer stepsBefore = d.undo.GetItemCount();
        ClickOnEdited(d);
        if (end == eUntouched)
          Key(VK_F2);
        else
          TypeQ7();
        ASSERT_TRUE(d.grid->EditMode);
        ASSERT_TRUE(FromTimer([&] { k.call(d); }));
        Records want = twin;
        std::vector<Validated> validated;
        if (k.kind == kLeaves) {
          EXPECT_FALSE(d.grid->EditMode) << "the edit stays open";
          if (end != eUntouched) {
            validated = {{L"Q7", L"y3"}};
            if (const Integer r = RecordRow(twin, L"y3"); r > 0 && want[size_t(r)].count(kEdited))
              want[size_t(r)][kEdited] = L"Q7";
          }
          Key(VK_ESCAPE);
        } else {
          ASSERT_TRUE(d.grid->EditMode) << "the call ended the edit";
          // The edited record's row: where the twin keeps record 3 (where
          // the call kept its key).
          const Integer row = d.grid->RealRowIndex(d.grid->GetRow());
          if (const Integer r = RecordRow(twin, L"y3"); r > 0) {
            EXPECT_EQ(r, row) << "the editor left the record";
          }
          EXPECT_EQ(L"n", d.grid->GetGridCellsEx(d.grid->RealColIndex(d.grid->GetCol()), 0))
              << "the editor left the field";
          ASSERT_TRUE(row > 0 && size_t(row) < twin.size());
          const std::wstring program = twin[size_t(row)].at(kEdited), key = twin[size_t(row)].at(L"y#0");
          if (end == eUntouched) {
            EXPECT_EQ(program, d.grid->OpenEditorValue());
            Key(VK_RETURN);
          } else {
            EXPECT_EQ(L"Q7", d.grid->OpenEditorValue());
            Key('Z');
            EXPECT_EQ(L"Q7z", d.grid->OpenEditorValue());
            Key(end == eEnter ? VK_RETURN : VK_ESCAPE);
            if (end == eEnter) {
              validated = {{L"Q7z", key}};
              want[size_t(row)][kEdited] = L"Q7z";
            }
          }
          EXPECT_FALSE(d.grid->EditMode);
        }
        EXPECT_EQ(validated, d.seen);
        EXPECT_EQ(0u, TZevIrorTestAccess::EditsLostCount(*d.grid));
        EXPECT_EQ(0u, TZevIrorTestAccess::UnfollowedStorageMoves(*d.grid));
        if (k.ownOrder) {
          EXPECT_EQ("", Compare(ByKey(want), ByKey(Snapshot(d.grid))));
          return;
        }
        EXPECT_EQ("", Compare(want, Snapshot(d.grid)));
        const Integer userSteps = validated.empty() ? 0 : 1;
        // (The program's undo takes back the step made before.)
        if (!k.undoesStep) {
          EXPECT_EQ(twinSteps + userSteps, d.undo.GetItemCount() - stepsBefore) << "the user's steps";
        }
        if (userSteps > 0) {
          d.undo.Undo();
          EXPECT_EQ("", Compare(twin, Snapshot(d.grid))) << "undone";
        }
      }();
    }
  }
}
