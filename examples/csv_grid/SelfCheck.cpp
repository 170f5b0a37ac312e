#include "examples/csv_grid/SelfCheck.h"

#include <cstdio>
#include <cstring>
#include <cwctype>
#include <map>
#include <vector>

#include "examples/csv_grid/CustomersForm.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "tools/pictures/ScreenCopy.h"
#include "vcl/ComCtrls.h"
#include "vcl/Printers.h"
#include "vcl/StdCtrls.h"

namespace SelfCheck {
namespace {

using Record = std::vector<UnicodeString>;

int failures = 0;

void Check(bool ok, const char* what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAIL", what);
  std::fflush(stdout);
  if (!ok) ++failures;
}

// Runs the message loop for a while, so posted input and what it starts are
// handled.
void Settle(DWORD Ms = 60) { ScreenCopy::Settle(Ms); }

// ---- input, posted as it arrives from the devices ---------------------------------------------

void Click(TZorOdudazEviv* g, Integer col, Integer row) {
  const TRect r = g->CellRect(col, row);
  POINT p{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  HWND h = g->GetHandle();
  POINT s = p;
  ClientToScreen(h, &s);
  SetCursorPos(s.x, s.y);
  const LPARAM at = MAKELPARAM(p.x, p.y);
  PostMessageW(h, WM_MOUSEMOVE, 0, at);
  PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, at);
  Settle();
  PostMessageW(h, WM_LBUTTONUP, 0, at);
  Settle();
}

void Key(Word vk) {
  const LPARAM scan = LPARAM(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16;
  PostMessageW(GetFocus(), WM_KEYDOWN, vk, scan | 1);
  PostMessageW(GetFocus(), WM_KEYUP, vk, scan | 1 | (LPARAM(1) << 30) | (LPARAM(1) << 31));
  Settle();
}

void Type(const std::wstring& text) {
  for (wchar_t c : text) PostMessageW(GetFocus(), WM_CHAR, c, 1);
  Settle();
}

// A letter key with Ctrl held: the thread's keyboard state shows Ctrl down
// while the key's messages are handled.
void CtrlKey(Word vk) {
  BYTE saved[256], held[256];
  GetKeyboardState(saved);
  std::copy(saved, saved + 256, held);
  held[VK_CONTROL] |= 0x80;
  held[VK_LCONTROL] |= 0x80;
  SetKeyboardState(held);
  Key(vk);
  SetKeyboardState(saved);
}

UnicodeString ClipboardText() {
  UnicodeString s;
  if (!OpenClipboard(nullptr)) return s;
  if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
    if (auto* p = static_cast<const wchar_t*>(GlobalLock(h))) {
      s = p;
      GlobalUnlock(h);
    }
  }
  CloseClipboard();
  while (!s.empty() && (s.back() == L'\n' || s.back() == L'\r')) s.pop_back();
  return s;
}

// ---- what the grid holds ----------------------------------------------------------------------

// The text of a cell in a display row: display rows map to records first.
UnicodeString Shown(TZorOdudazEviv* g, Integer col, Integer row) { return g->GetCells(col, g->RealRowIndex(row)); }

// Every record, hidden ones too, in the grid's order.
std::vector<Record> AllRecords(TZorOdudazEviv* g) {
  std::vector<Record> all;
  for (Integer r = g->GetFixedRows(); r < g->GetAllRowCount(); ++r) {
    Record rec;
    for (Integer c = 0; c < TCustomersForm::colCount; ++c) rec.push_back(g->GetCells(c, r));
    all.push_back(rec);
  }
  return all;
}

Record ById(TZorOdudazEviv* g, const UnicodeString& id) {
  for (const Record& r : AllRecords(g))
    if (r[TCustomersForm::colId] == id) return r;
  return Record(TCustomersForm::colCount);
}

std::wstring Lower(std::wstring s) {
  for (wchar_t& c : s) c = wchar_t(std::towlower(c));
  return s;
}

bool ShownInOrder(TZorOdudazEviv* g, Integer col, bool ascending) {
  for (Integer r = g->GetFixedRows() + 1; r < g->GetRowCount(); ++r) {
    const Integer a = StrToInt(Shown(g, col, r - 1)), b = StrToInt(Shown(g, col, r));
    if (ascending ? a > b : a < b) return false;
  }
  return true;
}

std::string FileBytes(const UnicodeString& path) {
  std::string bytes;
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return bytes;
  char buf[65536];
  DWORD n = 0;
  while (ReadFile(f, buf, sizeof buf, &n, nullptr) && n > 0) bytes.append(buf, n);
  CloseHandle(f);
  return bytes;
}

size_t Count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + what.size())) ++n;
  return n;
}

UnicodeString TempFolder() {
  wchar_t buf[MAX_PATH];
  GetTempPathW(MAX_PATH, buf);
  const UnicodeString dir = UnicodeString(buf) + L"example-csv-grid-" + IntToStr(Integer(GetCurrentProcessId()));
  CreateDirectoryW(dir.c_str(), nullptr);
  return dir + L"\\";
}

// The grid's vertical bar, at its first position after a file is opened, is
// drawn where the user sees it: on the screen.
void CheckScrollBarOnScreen(TZorOdudazEviv* g) {
  const HWND h = g->GetHandle();
  Check((GetWindowLongW(h, GWL_STYLE) & WS_VSCROLL) && GetScrollPos(h, SB_VERT) == 0 &&
            ScreenCopy::ScrollBarPainted(h, SB_VERT),
        "the grid's vertical scroll bar is painted on the screen");
}

// Files of a user's own, made here: what one load leaves for the next, a
// byte-order mark, and the filter box taking its text as typed.
void OwnFiles(TCustomersForm& Form, const UnicodeString& dir) {
  TZorOdudazEviv* g = Form.Grid;
  auto write = [&](const wchar_t* name, const wchar_t* text, TEncoding* encoding) {
    TStringList lines;
    lines.SetText(text);
    lines.SaveToFile(dir + name, encoding);
    return dir + name;
  };
  Form.OpenFile(write(L"header.csv", L"Id,Name,City\r\n", TEncoding::UTF8()));
  Form.OpenFile(write(L"utf16.csv",
                      L"Id,Name,City\r\n"
                      L"1,Anna,Sankt Pölten (Ost)\r\n"
                      L"2,Bea,\"Bad \"\"Alte\"\" Stadt\"\r\n"
                      L"3,Cid,A&B Town\r\n"
                      L"4,Dan,Wow!\r\n"
                      L"5,Eve,Πάτρα\r\n",
                      TEncoding::Unicode()));
  Check(g->GetFixedRows() == 1 && g->GetCells(1, 0) == L"Name" && Form.RecordCount() == 5,
        "after a file of a header alone, the next file's first line is the header again");
  Check(g->GetColCount() == 3 && g->GetAllRowCount() == 6 && g->GetCells(2, 5) == L"Πάτρα",
        "a UTF-16 file with a byte-order mark reads as written, none of the last file's cells left");

  // Each text typed into the box, and the records whose city holds it.
  const std::pair<const wchar_t*, Integer> typed[] = {
      {L"(", 1}, {L"Bad \"Alte\"", 1}, {L"\"alte\"", 1}, {L"a&b", 1}, {L"w!", 1}, {L"t|", 0}, {L">A", 0},
  };
  bool literal = true;
  for (const auto& [text, shown] : typed) {
    Form.FilterEdit->SetFocus();
    Form.FilterEdit->SetText(L"");
    Type(text);
    literal &= Form.ShownCount() == shown;
    if (Form.ShownCount() != shown) std::printf("  \"%s\" shows %d\n", WideToUtf8(text).c_str(), int(Form.ShownCount()));
  }
  Form.FilterEdit->SetText(L"");
  Check(literal, "the filter box finds its text as typed, operators of the condition language included");
  for (const wchar_t* f : {L"header.csv", L"utf16.csv"}) DeleteFileW((dir + f).c_str());
}

}  // namespace

int Smoke(TCustomersForm& Form, const UnicodeString& Sample) {
  using F = TCustomersForm;
  TZorOdudazEviv* g = Form.Grid;
  Form.Show();
  Settle(300);
  const UnicodeString dir = TempFolder();

  // Before a file is loaded, and after a file fails to load, the grid's
  // empty rows are no customers.
  bool raised = false;
  try {
    Form.OpenFile(dir + L"missing.csv");
  } catch (const Exception&) {
    raised = true;
  }
  Check(raised && Form.StatusBar->GetSimpleText().find(L" of ") == UnicodeString::npos,
        "the status bar counts no records before a file is loaded");

  // Open: every record, with quotes, line breaks and non-Latin text intact.
  Form.OpenFile(Sample);
  Settle();
  Check(Form.RecordCount() == 3000 && Form.ShownCount() == 3000 && g->GetColCount() == F::colCount,
        "the sample opens with its 3000 records of 7 fields");
  Check(g->GetCells(F::colName, 0) == L"Name" && g->GetFixedCols() == 0, "the file's first line is the header");
  Check(ById(g, L"3")[F::colName] == L"Δημήτρης Δημητρίου", "non-Latin text reads as written");
  Check(ById(g, L"10")[F::colNote] == L"Ask for Mr. \"Bob\" Miller", "quotes inside a field read as written");
  Check(ById(g, L"11")[F::colNote] == L"Ships to: Rue de l'Église 4\r\nattention: \"Goods in\"",
        "a field with a line break stays one cell");
  CheckScrollBarOnScreen(g);

  // Sort by header clicks: Id twice (down), then Orders (up).
  Click(g, F::colId, 0);
  Click(g, F::colId, 0);
  Check(Shown(g, F::colId, 1) == L"3000" && ShownInOrder(g, F::colId, false),
        "two clicks on the Id header sort the records by number, downwards");
  Click(g, F::colOrders, 0);
  Check(ShownInOrder(g, F::colOrders, true) && g->GetSortSettings()->Column == F::colOrders,
        "a click on the Orders header sorts by number, upwards");

  // Filter: typing into the box narrows the records down to those whose
  // city holds the text, in any case.
  const std::vector<Record> before = AllRecords(g);
  size_t expected = 0;
  for (const Record& r : before) expected += Lower(r[F::colCity]).find(L"zü") != std::wstring::npos;
  Form.FilterEdit->SetFocus();
  Type(L"zü");
  bool allMatch = true;
  for (Integer r = 1; r < g->GetRowCount(); ++r)
    allMatch &= Lower(Shown(g, F::colCity, r)).find(L"zü") != std::wstring::npos;
  Check(expected > 0 && size_t(Form.ShownCount()) == expected && allMatch && Form.RecordCount() == 3000,
        "typing into the filter box shows the records of matching cities only");
  Check(ShownInOrder(g, F::colOrders, true), "the filtered records keep their sort order");
  Check(Form.StatusBar->GetSimpleText().find(IntToStr(Integer(expected)) + L" of 3000") == 0,
        "the status bar counts the records shown");

  // The current record, under the filter and the sort.
  Click(g, F::colName, 2);
  const UnicodeString id = Shown(g, F::colId, 2), orders = Shown(g, F::colOrders, 2);
  Check(Form.CurrentRecordCell(F::colId) == id &&
            Form.StatusBar->GetSimpleText().find(L"current: " + id + L" ") != UnicodeString::npos,
        "a click makes the record of the clicked row current");

  // Edit with undo and redo (Ctrl+Z, Ctrl+Y) on that record.
  Click(g, F::colOrders, 2);
  Type(L"4242");
  Key(VK_RETURN);
  Check(ById(g, id)[F::colOrders] == L"4242", "typing and Enter change the record's cell");
  CtrlKey('Z');
  Check(ById(g, id)[F::colOrders] == orders, "Ctrl+Z takes the change back");
  CtrlKey('Y');
  Check(ById(g, id)[F::colOrders] == L"4242", "Ctrl+Y makes it again");

  // Clipboard keys: copy a name, paste it over another, take the paste back.
  Click(g, F::colName, 1);
  const UnicodeString name1 = Shown(g, F::colName, 1), name3 = Shown(g, F::colName, 3);
  CtrlKey('C');
  Check(ClipboardText() == name1, "Ctrl+C copies the current cell");
  Click(g, F::colName, 3);
  CtrlKey('V');
  Check(Shown(g, F::colName, 3) == name1, "Ctrl+V pastes into the current cell");
  CtrlKey('Z');
  Check(Shown(g, F::colName, 3) == name3, "Ctrl+Z takes the paste back");

  // A change made in code, under the filter and the sort: the last record
  // shown, which stands at another real row than its shown one.
  {
    const std::vector<Record> was = AllRecords(g);
    const Integer shownRow = g->GetRowCount() - 1, record = g->RealRowIndex(shownRow);
    std::vector<Record> changed = was;
    changed[size_t(record - g->GetFixedRows())][F::colNote] = L"Called back";
    Form.SetRecordCell(F::colNote, record, L"Called back");
    Check(record != shownRow && AllRecords(g) == changed, "a change made in code changes its own record alone");
    CtrlKey('Z');
    Check(AllRecords(g) == was, "Ctrl+Z takes a change made in code back, in its own record");
    CtrlKey('Y');
    Check(AllRecords(g) == changed, "Ctrl+Y makes the change made in code again");
  }

  // Save while filtered: every record is written, the filter stays.
  const Integer shown = Form.ShownCount();
  Form.SaveFile(dir + L"saved.csv");
  Check(Form.ShownCount() == shown && Form.FilterEdit->GetText() == L"zü", "saving keeps the filter");
  Check(FileBytes(dir + L"saved.csv").rfind("\xEF\xBB\xBF", 0) == 0, "the saved file is UTF-8 with a byte-order mark");
  {
    // A second window opens what the first one saved.
    TCustomersForm second(nullptr);
    second.OpenFile(dir + L"saved.csv");
    Check(AllRecords(second.Grid) == AllRecords(g) && ById(second.Grid, id)[F::colOrders] == L"4242",
          "a second window reads back every record as the first one holds it");
  }

  // HTML export: the rows shown, in Unicode.
  Form.ExportHTML(dir + L"shown.html");
  const std::string html = FileBytes(dir + L"shown.html");
  const std::string city = WideToUtf8(Shown(g, F::colCity, 1));
  Check(Count(html, "<tr") == size_t(g->GetRowCount()) && html.find(city) != std::string::npos,
        "the HTML export holds the header and the rows shown, in Unicode");

  // Printing the records shown, onto pages in memory put in place of the
  // default printer.
  {
    TPrinter memory;
    auto pages = std::make_unique<TMemoryPrinterTarget>();
    TMemoryPrinterTarget* target = pages.get();
    memory.SetTarget(std::move(pages));
    TPrinter* printer = SetPrinter(&memory);
    bool printed = true;
    try {
      Form.PrintGrid();
    } catch (const Exception&) {
      printed = false;
    }
    SetPrinter(printer);
    Check(printed && !target->Pages().empty() && Integer(target->Pages().size()) == g->FPrintPageNum,
          "printing puts the records shown on pages");
  }

  // Deleting the filter text shows every record again, the edit in place.
  Form.FilterEdit->SetFocus();
  Key(VK_BACK);
  Key(VK_BACK);
  Check(Form.ShownCount() == 3000 && ById(g, id)[F::colOrders] == L"4242",
        "an emptied filter box shows every record again");

  // A file that cannot be read is reported and leaves the records alone:
  // an empty one, and one that holds a byte-order mark and nothing else.
  const std::vector<Record> kept = AllRecords(g);
  bool refused = true;
  for (const char* bytes : {"", "\xEF\xBB\xBF"}) {
    HANDLE f = CreateFileW((dir + L"empty.csv").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(f, bytes, DWORD(std::strlen(bytes)), &written, nullptr);
    CloseHandle(f);
    raised = false;
    try {
      Form.OpenFile(dir + L"empty.csv");
    } catch (const Exception&) {
      raised = true;
    }
    refused &= raised && AllRecords(g) == kept;
  }
  Check(refused, "a file without text is refused and the records stay");

  // Opening a file while a filter and a sort are on starts afresh.
  Form.FilterEdit->SetFocus();
  Type(L"zü");
  Form.OpenFile(dir + L"saved.csv");
  Check(Form.RecordCount() == 3000 && Form.ShownCount() == 3000 && Form.FilterEdit->GetText().empty() &&
            g->GetSortSettings()->Column == -1 && ById(g, id)[F::colOrders] == L"4242",
        "a file opened under a filter and a sort shows all of its records");

  OwnFiles(Form, dir);

  for (const wchar_t* f : {L"saved.csv", L"shown.html", L"empty.csv"}) DeleteFileW((dir + f).c_str());
  RemoveDirectoryW(dir.c_str());
  std::printf("%d check(s) failed\n", failures);
  return failures == 0 ? 0 : 1;
}

int Picture(TCustomersForm& Form, const UnicodeString& Sample, const UnicodeString& OutFile) {
  Form.SetPosition(poDesigned);
  Form.SetBounds(10, 10, Form.GetWidth(), Form.GetHeight());
  Form.Show();
  Form.OpenFile(Sample);
  Settle(300);
  // Sorted by a header click, filtered by typing, a record current.
  Click(Form.Grid, TCustomersForm::colName, 0);
  Form.FilterEdit->SetFocus();
  Type(L"o");
  Click(Form.Grid, TCustomersForm::colName, 3);
  Settle(800);

  RECT wr{};
  GetWindowRect(Form.GetHandle(), &wr);
  ScreenCopy::SaveScreenRect(TRect(wr), OutFile);
  std::printf("%s\n", WideToUtf8(OutFile).c_str());
  return 0;
}

}  // namespace SelfCheck
