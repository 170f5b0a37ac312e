// The outputs under a view: six records under each
// view, and beside them a plain grid that holds what the view shows (the
// shown records in their order, the shown columns in theirs, every cell its
// own text, the merged blocks as shown). Each output of the two must be the
// same: JSON, HTML as text and in its clipboard form, the binary file as
// another grid loads it (texts and blocks), the text report, the clipboard
// text of the grid and of a selection, and pixel for pixel the grid as
// painted, the printed page and the preview.
#include <functional>
#include <string>
#include <vector>

#include "clipboard_test_util.h"
#include "exchange_test_util.h"
#include "grid/model/GridFilter.h"
#include "grid/model/GridIOSettings.h"
#include "grid_paint_util.h"
#include "print_test_util.h"
#include "vcl/Forms.h"

using namespace ExchangeTest;

namespace {

using Record = std::vector<UnicodeString>;  // #, Name, City, Amount

const std::vector<Record> kRecords = {
    {L"#", L"Name", L"City", L"Amount"},
    {L"r1", L"Anna", L"Rome", L"10"}, {L"r2", L"Bert", L"Oslo", L"20"}, {L"r3", L"Cleo", L"Rome", L"30"},
    {L"r4", L"Dirk", L"Lima", L"40"}, {L"r5", L"Eve", L"Oslo", L"50"},  {L"r6", L"Fay", L"Lima", L"60"},
};

const Record& RecordOf(const UnicodeString& id) {
  for (const Record& r : kRecords)
    if (r[0] == id) return r;
  throw Exception(L"no record " + id);
}

// A grid on a form of its own (printing measures through the window).
struct TFormGrid {
  TForm* form;
  TZorOdudazEviv* grid;
  TFormGrid(Integer cols, Integer rows) {
    form = new TForm(nullptr);
    form->SetBounds(0, 0, 600, 400);
    grid = new TZorOdudazEviv(form);
    grid->SetParent(form);
    grid->SetBounds(0, 0, 560, 360);
    grid->SetColCount(cols);
    grid->SetRowCount(rows);
    grid->SetFixedCols(0);
  }
  ~TFormGrid() { delete form; }
  TFormGrid(const TFormGrid&) = delete;
  TFormGrid& operator=(const TFormGrid&) = delete;
};

void FilterOn(TZorOdudazEviv* g, Integer col, const UnicodeString& cond) {
  TFilterData* f = g->GetFilter()->Add();
  f->Column = SmallInt(col);
  f->Condition = cond;
  g->SetFilterActive(true);
}

struct TBlockAt {
  Integer c, r, w, h;  // display cells of the plain grid
};

// A view and what it shows: the records by id in their order, the record
// fields in the order of the shown columns, the blocks as shown, and what
// else the plain grid needs to show the same (a contracted node's button).
struct TOutputView {
  const char* what;
  std::function<void(TZorOdudazEviv*)> arrange;
  std::vector<UnicodeString> ids;
  std::vector<size_t> fields;
  std::vector<TBlockAt> blocks;
  std::function<void(TZorOdudazEviv*)> plain;
};

// A contracted node at a row of the plain grid, over that row alone.
std::function<void(TZorOdudazEviv*)> ClosedNodeAt(Integer row) {
  return [row](TZorOdudazEviv* g) { g->AddNode(row, 1), g->ContractNode(row); };
}

const std::vector<UnicodeString> kAllIds = {L"r1", L"r2", L"r3", L"r4", L"r5", L"r6"};
const std::vector<size_t> kAllFields = {0, 1, 2, 3};

std::vector<TOutputView> Views() {
  return {
      {"no view", nullptr, kAllIds, kAllFields, {}},
      {"a filter", [](TZorOdudazEviv* g) { FilterOn(g, 3, L">25"); }, {L"r3", L"r4", L"r5", L"r6"}, kAllFields, {}},
      {"the search box", [](TZorOdudazEviv* g) { g->NarrowDown(L"i"); }, {L"r4", L"r6"}, kAllFields, {}},
      {"sorted", [](TZorOdudazEviv* g) { g->Sort(3, sdDescending); }, {L"r6", L"r5", L"r4", L"r3", L"r2", L"r1"},
       kAllFields, {}},
      {"a row hidden by the program", [](TZorOdudazEviv* g) { g->HideRow(3); }, {L"r1", L"r2", L"r4", L"r5", L"r6"},
       kAllFields, {}},
      {"a hidden column", [](TZorOdudazEviv* g) { g->HideColumn(2); }, kAllIds, {0, 1, 3}, {}},
      {"a moved column", [](TZorOdudazEviv* g) { g->MoveColumn(3, 1); }, kAllIds, {0, 3, 1, 2}, {}},
      {"a merged block", [](TZorOdudazEviv* g) { g->MergeCells(1, 6, 2, 1); }, kAllIds, kAllFields, {{1, 6, 2, 1}}},
      {"a 2 x 2 block", [](TZorOdudazEviv* g) { g->MergeCells(1, 2, 2, 2); }, kAllIds, kAllFields, {{1, 2, 2, 2}}},
      {"several together",
       [](TZorOdudazEviv* g) {
         g->MergeCells(1, 6, 2, 1);
         g->HideRow(3);
         FilterOn(g, 3, L">15");
         g->HideColumn(3);
       },
       {L"r2", L"r4", L"r5", L"r6"}, {0, 1, 2}, {{1, 4, 2, 1}}},
      // Blocks reaching into what the view hides.
      {"a block over a hidden column", [](TZorOdudazEviv* g) { g->MergeCells(1, 6, 2, 1), g->HideColumn(2); },
       kAllIds, {0, 1, 3}, {}},
      {"a wider block over a hidden column", [](TZorOdudazEviv* g) { g->MergeCells(1, 6, 3, 1), g->HideColumn(2); },
       kAllIds, {0, 1, 3}, {{1, 6, 2, 1}}},
      {"a block whose base column is hidden", [](TZorOdudazEviv* g) { g->MergeCells(1, 6, 2, 1), g->HideColumn(1); },
       kAllIds, {0, 2, 3}, {}},
      {"a block over a hidden row", [](TZorOdudazEviv* g) { g->MergeCells(1, 1, 1, 2), g->HideRow(2); },
       {L"r1", L"r3", L"r4", L"r5", L"r6"}, kAllFields, {}},
      {"a taller block over a hidden row", [](TZorOdudazEviv* g) { g->MergeCells(1, 1, 1, 3), g->HideRow(2); },
       {L"r1", L"r3", L"r4", L"r5", L"r6"}, kAllFields, {{1, 1, 1, 2}}},
      {"a block whose base row is filtered out", [](TZorOdudazEviv* g) { g->MergeCells(1, 3, 1, 2), FilterOn(g, 3, L"!30"); },
       {L"r1", L"r2", L"r4", L"r5", L"r6"}, kAllFields, {}},
      {"a block whose base row the program hid", [](TZorOdudazEviv* g) { g->MergeCells(1, 3, 1, 2), g->HideRow(3); },
       {L"r1", L"r2", L"r4", L"r5", L"r6"}, kAllFields, {}},
      {"a 2 x 2 block whose base row is filtered out",
       [](TZorOdudazEviv* g) { g->MergeCells(1, 3, 2, 2), FilterOn(g, 3, L"!30"); },
       {L"r1", L"r2", L"r4", L"r5", L"r6"}, kAllFields, {{1, 3, 2, 1}}},
      {"a taller block whose base row the program hid", [](TZorOdudazEviv* g) { g->MergeCells(1, 1, 1, 3), g->HideRow(1); },
       {L"r2", L"r3", L"r4", L"r5", L"r6"}, kAllFields, {{1, 1, 1, 2}}},
      // Contracted nodes inside blocks.
      {"a block ending at a contracted node's row",
       [](TZorOdudazEviv* g) { g->MergeCells(1, 1, 1, 2), g->AddNode(2, 2), g->ContractNode(2); },
       {L"r1", L"r2", L"r4", L"r5", L"r6"}, kAllFields, {{1, 1, 1, 2}}, ClosedNodeAt(2)},
      {"a block into a contracted node's rows",
       [](TZorOdudazEviv* g) { g->MergeCells(1, 1, 1, 3), g->AddNode(2, 2), g->ContractNode(2); },
       {L"r1", L"r2", L"r4", L"r5", L"r6"}, kAllFields, {{1, 1, 1, 2}}, ClosedNodeAt(2)},
      // A contracted node's own row reads its blocks one row high.
      {"a block from a contracted node's row past its rows",
       [](TZorOdudazEviv* g) { g->MergeCells(1, 1, 1, 3), g->AddNode(1, 2), g->ContractNode(1); },
       {L"r1", L"r3", L"r4", L"r5", L"r6"}, kAllFields, {}, ClosedNodeAt(1)},
      {"a block whose base row is a contracted node's",
       [](TZorOdudazEviv* g) { g->MergeCells(2, 2, 2, 2), g->AddNode(2, 2), g->ContractNode(2); },
       {L"r1", L"r2", L"r4", L"r5", L"r6"}, kAllFields, {{2, 2, 2, 1}}, ClosedNodeAt(2)},
      // Each record's own box, checked for r1, r4 and r5, below a hidden row too.
      {"check boxes, a row hidden by the program",
       [](TZorOdudazEviv* g) {
         g->GetPrintSettings()->PrintGraphics = true;
         for (Integer r = 1; r <= 6; ++r) g->AddCheckBox(3, r, r == 1 || r == 4 || r == 5, false);
         g->HideRow(3);
       },
       {L"r1", L"r2", L"r4", L"r5", L"r6"}, kAllFields, {},
       [](TZorOdudazEviv* g) {
         g->GetPrintSettings()->PrintGraphics = true;
         for (Integer r = 1; r <= 5; ++r) g->AddCheckBox(3, r, r == 1 || r == 3 || r == 4, false);
       }},
  };
}

// The six records under a header row, the view in force.
void FillRecords(TZorOdudazEviv* g) {
  for (Integer r = 0; r <= 6; ++r)
    for (Integer c = 0; c < 4; ++c) g->SetGridCell(c, r, kRecords[size_t(r)][size_t(c)]);
}

std::string Text(const UnicodeString& s) { return WideToUtf8(s); }

// What the view shows, held plainly.
void FillPlain(TZorOdudazEviv* g, const TOutputView& v) {
  for (size_t k = 0; k < v.fields.size(); ++k) {
    g->SetGridCell(Integer(k), 0, kRecords[0][v.fields[k]]);
    for (size_t i = 0; i < v.ids.size(); ++i) g->SetGridCell(Integer(k), Integer(i) + 1, RecordOf(v.ids[i])[v.fields[k]]);
  }
  if (v.plain) v.plain(g);
  for (const TBlockAt& b : v.blocks) g->MergeCells(b.c, b.r, b.w, b.h);
}

// A grid's cells as loaded: each cell's own text and, for the cells of a
// merged block, the block's base and its shown span.
std::string LoadedCells(TZorOdudazEviv* g) {
  std::string s;
  for (Integer r = 0; r < g->GetRowCount(); ++r) {
    for (Integer c = 0; c < g->GetColCount(); ++c) {
      s += Text(g->GetGridCell(c, r));
      if (g->IsMergedCell(c, r)) {
        const TPoint b = g->BaseCell(c, r), span = g->CellSpan(c, r);
        s += " [" + std::to_string(b.X) + "," + std::to_string(b.Y) + " +" + std::to_string(span.X) + "," +
             std::to_string(span.Y) + "]";
      }
      s += "|";
    }
    s += "\n";
  }
  return s;
}

UnicodeString FileText(const UnicodeString& name) {
  const std::string b = TestUtil::ReadFile(name);
  return UnicodeString(b.begin(), b.end());
}

// The pixels of a bitmap, row by row.
std::vector<uint32_t> Pixels(HBITMAP bmp) {
  BITMAP bm{};
  GetObjectW(bmp, sizeof bm, &bm);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = bm.bmWidth;
  bi.bmiHeader.biHeight = -bm.bmHeight;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  std::vector<uint32_t> px(size_t(bm.bmWidth) * size_t(bm.bmHeight));
  HDC dc = GetDC(nullptr);
  GetDIBits(dc, bmp, 0, UINT(bm.bmHeight), px.data(), &bi, DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  return px;
}

struct TOutput {
  const char* name;
  // A text, or pixels as text, for the comparison.
  std::function<std::string(TZorOdudazEviv*)> take;
};

std::string PixelsText(const std::vector<uint32_t>& px) {
  return std::string(reinterpret_cast<const char*>(px.data()), px.size() * sizeof(uint32_t));
}

std::vector<TOutput> Outputs(PrintTest::TMemoryPrinter& prn) {
  const UnicodeString dir = TestUtil::TempDir();
  return {
      {"JSON",
       [dir](TZorOdudazEviv* g) {
         g->SaveToJSON(dir + L"out.json", UnicodeString(), nullptr);
         return Text(FileText(dir + L"out.json"));
       }},
      {"HTML", [dir](TZorOdudazEviv* g) { return Text(g->SaveToHTMLString(dir)); }},
      {"the binary file, loaded",
       [dir](TZorOdudazEviv* g) {
         g->SaveToBinFile(dir + L"out.bin");
         auto loaded = NewGrid(2, 2);
         loaded->LoadFromBinFile(dir + L"out.bin");
         return LoadedCells(loaded.get());
       }},
      {"HTML on the clipboard",
       [](TZorOdudazEviv* g) {
         g->CopyToClipBoardAsHTML();
         return ClipTest::Block(ClipTest::HTML());
       }},
      {"text report",
       [dir](TZorOdudazEviv* g) {
         g->SaveToASCII(dir + L"out.txt");
         return Text(FileText(dir + L"out.txt"));
       }},
      {"clipboard text",
       [](TZorOdudazEviv* g) {
         g->CopyToClipBoard();
         return Text(Clipboard()->GetAsText());
       }},
      {"clipboard text of a selection",
       [](TZorOdudazEviv* g) {
         g->SetSelectionEx(TGridRect{0, 1, g->GetColCount() - 1, g->GetRowCount() - 1});
         g->CopySelectionToClipboard();
         return Text(Clipboard()->GetAsText());
       }},
      {"the grid painted",
       [](TZorOdudazEviv* g) {
         // The current cell where the plain grid has it (a moved column
         // takes it along).
         g->FocusCell(0, 1);
         GridPaintTest::TDib dib(g->GetWidth(), g->GetHeight());
         dib.Fill(clFuchsia);
         g->PaintTo(dib.DC, 0, 0);
         GdiFlush();
         return PixelsText(std::vector<uint32_t>(dib.Bits, dib.Bits + dib.W * dib.H));
       }},
      {"printing",
       [&prn](TZorOdudazEviv* g) {
         g->Print();
         return prn.PageCount() == 0 ? std::string("no page") : PixelsText(Pixels(prn.Target->Pages()[0]));
       }},
      {"preview",
       [](TZorOdudazEviv* g) {
         TBitmap page;
         PrintTest::FillBitmap(page, 794, 1123, clWhite);
         g->PrintPreview(page.GetCanvas(), TRect(0, 0, 794, 1123));
         return PixelsText(Pixels(page.GetHandle()));
       }},
  };
}

// Where two outputs part: the first line that differs, or for pixels that
// they do.
std::string Difference(const std::string& name, const std::string& got, const std::string& want) {
  if (name == "the grid painted" || name == "printing" || name == "preview") return " the pixels differ";
  size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  auto line = [at](const std::string& s) {
    const size_t from = s.rfind('\n', at == 0 ? 0 : at - 1), to = s.find('\n', at);
    const size_t b = from == std::string::npos ? 0 : from + 1;
    return Narrowed(Utf8ToWide(s.substr(b, to == std::string::npos ? std::string::npos : to - b)));
  };
  return " gives '" + line(got) + "' for '" + line(want) + "'";
}

}  // namespace

TEST(OutputViewStates, EveryOutputShowsWhatTheViewShows) {
  PinnedFormatSettings pin(EnglishSettings());
  PrintTest::TMemoryPrinter prn;
  std::vector<std::string> failing;
  size_t cases = 0;
  for (const TOutputView& v : Views()) {
    for (const TOutput& out : Outputs(prn)) {
      ++cases;
      TFormGrid viewed(4, 7), plain(Integer(v.fields.size()), Integer(v.ids.size()) + 1);
      FillRecords(viewed.grid);
      if (v.arrange) v.arrange(viewed.grid);
      FillPlain(plain.grid, v);
      std::string p;
      try {
        const std::string want = out.take(plain.grid), got = out.take(viewed.grid);
        if (got != want) p = Difference(out.name, got, want);
      } catch (const Exception& e) {
        p = " raised " + Narrowed(e.Message);
      }
      if (!p.empty()) failing.push_back(std::string(v.what) + " / " + out.name + ":" + p);
    }
  }
  std::string all;
  for (const auto& f : failing) all += f + "\n";
  EXPECT_TRUE(failing.empty()) << failing.size() << " failing cases of " << cases << ":\n" << all;
}
