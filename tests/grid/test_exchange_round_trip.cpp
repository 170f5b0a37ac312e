// One grid of every kind of cell written and read back through each format
// that has a reader, compared cell by cell; what a format cannot carry is
// named with what comes back instead. Line breaks of every kind through the
// text writers whose readers split lines.
#include <functional>
#include <map>
#include <string_view>

#include "clipboard_test_util.h"
#include "common/Fuzz.h"
#include "exchange_test_util.h"
#include "grid/model/CellGraphic.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridSettings.h"

using namespace ExchangeTest;

namespace {

const UnicodeString kUnicode = L"\x03A9\x6F22 \x2713";
const UnicodeString kMultiLine = L"line1\r\nline2";

// Plain, numeric, multi-line, quoted, empty, Unicode, merged and graphic cells.
struct Source {
  GridPtr g = NewGrid(4, 4);
  TBitmap bmp{3, 3};
  Source() {
    g->SetGridCell(0, 0, L"Name");
    g->SetGridCell(1, 0, L"Value");
    g->SetGridCell(0, 1, L"plain text");
    g->SetGridCell(1, 1, L"1234.5");
    g->SetGridCell(0, 2, kMultiLine);
    g->SetGridCell(1, 2, L"say \"hi\", ok");
    g->SetGridCell(0, 3, L"");
    g->SetGridCell(1, 3, kUnicode);
    g->MergeCells(2, 1, 2, 1);
    g->SetGridCell(2, 1, L"merged");
    g->AddCheckBox(2, 2, true, false);
    g->AddBitmap(3, 2, &bmp, false, haLeft, vaTop);
    g->SetGridCell(3, 2, L"pic");
    g->SetGridCell(3, 3, L"end");
  }
};

using Cells = std::map<std::pair<Integer, Integer>, UnicodeString>;

struct Format {
  const char* name;
  std::function<void(TZorOdudazEviv*, const UnicodeString&)> save;
  std::function<void(TZorOdudazEviv*, const UnicodeString&)> load;
  Cells differs;  // cells that come back otherwise, and what comes back
  bool merges;    // the merged block comes back merged
  bool graphics;  // the check box and the bitmap come back
};

TEST(ExchangeRoundTrip, EveryFormatWithAReader) {
  PinnedFormatSettings pin(EnglishSettings());
  // A covered cell of a merged block is written with its own text (here
  // none), so the block's text comes back once.
  const Cells merged = {};
  // Graphic cells go into text formats as their text: a check box as "Y".
  const Cells asText = {{{2, 2}, L"Y"}};
  auto with = [](Cells c, std::initializer_list<Cells::value_type> more) {
    for (const auto& m : more) c[m.first] = m.second;
    return c;
  };
  TIntList widths;
  const Format formats[] = {
      {"text file, Unicode", [](TZorOdudazEviv* g, const UnicodeString& f) { g->SaveToFile(f, true); },
       [](TZorOdudazEviv* g, const UnicodeString& f) {
         g->Multilinecells = true;
         g->LoadFromFile(f);
       },
       asText, false, false},
      {"text file, ANSI", [](TZorOdudazEviv* g, const UnicodeString& f) { g->SaveToFile(f); },
       [](TZorOdudazEviv* g, const UnicodeString& f) {
         g->Multilinecells = true;
         g->LoadFromFile(f);
       },
       with(asText, {{{1, 3}, L"O? ?"}}),
       false, false},
      {"text stream",
       [](TZorOdudazEviv* g, const UnicodeString& f) {
         TMemoryStream ms;
         g->SaveToStream(&ms);
         ms.SaveToFile(f);
       },
       [](TZorOdudazEviv* g, const UnicodeString& f) {
         TMemoryStream ms;
         ms.LoadFromFile(f);
         g->LoadFromStream(&ms);
       },
       asText, false, false},
      {"binary file", [](TZorOdudazEviv* g, const UnicodeString& f) { g->SaveToBinFile(f); },
       [](TZorOdudazEviv* g, const UnicodeString& f) { g->LoadFromBinFile(f); }, merged, true, true},
      {"CSV, Unicode", [](TZorOdudazEviv* g, const UnicodeString& f) { g->SaveToCSV(f, true); },
       [](TZorOdudazEviv* g, const UnicodeString& f) { g->LoadFromCSV(f); }, asText, false, false},
      {"CSV, ANSI", [](TZorOdudazEviv* g, const UnicodeString& f) { g->SaveToCSV(f); },
       [](TZorOdudazEviv* g, const UnicodeString& f) { g->LoadFromCSV(f); }, with(asText, {{{1, 3}, L"O? ?"}}),
       false, false},
      {"CSV, Java form",
       [](TZorOdudazEviv* g, const UnicodeString& f) {
         g->JavaCSV = true;
         g->SaveToCSV(f, true);
       },
       [](TZorOdudazEviv* g, const UnicodeString& f) {
         g->JavaCSV = true;
         g->LoadFromCSV(f);
       },
       asText, false, false},
      {"XML",
       [](TZorOdudazEviv* g, const UnicodeString& f) { g->SaveToXML(f, L"list", L"row", nullptr, true); },
       [](TZorOdudazEviv* g, const UnicodeString& f) { g->LoadFromXML(f); },
       with(asText, {{{1, 3}, L"O? ?"}}), false, false},
      {"fixed width",
       [&](TZorOdudazEviv* g, const UnicodeString& f) {
         widths.Clear();
         g->SaveToFixed(f, &widths);
       },
       [&](TZorOdudazEviv* g, const UnicodeString& f) {
         TIntList pos;
         Integer at = 1;
         pos.Add(at);
         for (Integer w : widths.Items()) pos.Add(at += w);
         g->LoadFromFixed(f, &pos, -1, true);
       },
       // ANSI; one line per record, so a cell keeps its first line.
       with(asText, {{{1, 3}, L"O? ?"}, {{0, 2}, L"line1"}}), false, false},
  };
  for (const auto& fmt : formats) {
    SCOPED_TRACE(fmt.name);
    Source src;
    const UnicodeString f = TestUtil::TempDir() + L"round.trip";
    fmt.save(src.g.get(), f);
    auto g = NewGrid(2, 2);
    fmt.load(g.get(), f);
    ASSERT_GE(g->GetColCount(), 4) << Dump(g.get());
    ASSERT_GE(g->GetRowCount(), 4) << Dump(g.get());
    for (Integer r = 0; r < 4; ++r)
      for (Integer c = 0; c < 4; ++c) {
        const auto d = fmt.differs.find({c, r});
        const UnicodeString want = d != fmt.differs.end() ? d->second : src.g->GetGridCell(c, r);
        EXPECT_EQ(want, g->GetGridCell(c, r)) << "cell " << c << "," << r;
      }
    EXPECT_EQ(fmt.merges, g->IsMergedCell(3, 1));
    EXPECT_EQ(fmt.merges ? L"merged" : L"", g->GetCellEx(3, 1));
    EXPECT_EQ(fmt.graphics ? ctCheckBox : ctEmpty, g->GetCellType(2, 2));
    EXPECT_EQ(fmt.graphics ? ctBitmap : ctEmpty, g->GetCellType(3, 2));
  }
}

// ---- line breaks through the writers whose readers split lines ------------------------------

using Records = std::vector<std::vector<std::wstring>>;

// A reader of delimited text by RFC 4180, as other programs read it: a field
// that starts with a double quote runs to the closing one (a doubled quote
// inside stands for one), and outside quotes a record ends at CR LF, CR or
// LF alike.
Records ReadDelimited(std::wstring_view s, wchar_t delim) {
  Records records;
  std::vector<std::wstring> record;
  std::wstring field;
  bool quoted = false, started = false;
  for (size_t i = 0; i < s.size(); ++i) {
    const wchar_t ch = s[i];
    if (quoted) {
      if (ch != L'"') {
        field += ch;
      } else if (i + 1 < s.size() && s[i + 1] == L'"') {
        field += L'"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (ch == L'"' && field.empty()) {
      quoted = started = true;
    } else if (ch == delim) {
      record.push_back(field);
      field.clear();
      started = true;
    } else if (ch == L'\r' || ch == L'\n') {
      record.push_back(field);
      records.push_back(record);
      record.clear();
      field.clear();
      started = false;
      if (ch == L'\r' && i + 1 < s.size() && s[i + 1] == L'\n') ++i;
    } else {
      field += ch;
      started = true;
    }
  }
  if (started || !field.empty() || !record.empty()) {
    record.push_back(field);
    records.push_back(record);
  }
  return records;
}

std::wstring Widened(const std::string& bytes) { return std::wstring(bytes.begin(), bytes.end()); }

TEST(ExchangeRoundTrip, LineBreaksOfEveryKindKeepEachRecordInItsPlace) {
  // Each row: its name, a value, another value; a plain row at the end, so
  // a record split or joined moves the rows after it.
  const UnicodeString values[] = {L"a\nb",    L"c\rd",          L"e\r\nf", L"say \"hi\"", L"g,h",  L"\"q\"\nr",
                                  L"i,j\rk",  L"l\r\n",         L"\n",     L"m\n\rn",     L"\"s\"", L"t\"\ru"};
  const Integer n = Integer(std::size(values)), rows = n + 1, cols = 3;
  auto source = Plain(cols, rows);
  for (Integer r = 0; r < rows; ++r) {
    source->SetGridCell(0, r, L"row" + std::to_wstring(r));
    source->SetGridCell(1, r, r < n ? values[r] : L"last");
    source->SetGridCell(2, r, r < n ? values[(r + 5) % n] : L"end");
  }
  const UnicodeString file = TestUtil::TempDir() + L"breaks.csv";
  using Setup = std::function<void(TZorOdudazEviv*)>;
  struct Writer {
    const char* name;
    Setup setup;
    bool clipboard;  // else a CSV file
    bool append;     // written, then appended once more
  } writers[] = {
      {"SaveToCSV", [](TZorOdudazEviv*) {}, false, false},
      {"SaveToCSV, multi-line cells", [](TZorOdudazEviv* g) { g->Multilinecells = true; }, false, false},
      {"SaveToCSV, always quoted", [](TZorOdudazEviv* g) { g->AlwaysQuotes = true; }, false, false},
      {"SaveToCSV, Java form", [](TZorOdudazEviv* g) { g->JavaCSV = true; }, false, false},
      {"AppendToCSV", [](TZorOdudazEviv*) {}, false, true},
      {"AppendToCSV, multi-line cells", [](TZorOdudazEviv* g) { g->Multilinecells = true; }, false, true},
      {"clipboard", [](TZorOdudazEviv*) {}, true, false},
      {"clipboard, multi-line cells", [](TZorOdudazEviv* g) { g->Multilinecells = true; }, true, false},
      {"clipboard, spreadsheet form", [](TZorOdudazEviv* g) { g->ExcelClipboardFormat = true; }, true, false},
      {"clipboard, spreadsheet form, multi-line cells",
       [](TZorOdudazEviv* g) { g->ExcelClipboardFormat = g->Multilinecells = true; }, true, false},
  };
  // A lambda per writer, so that a failed assertion ends that writer's part.
  auto check = [&](const Writer& w) {
    source->Multilinecells = source->AlwaysQuotes = source->JavaCSV = source->ExcelClipboardFormat = false;
    w.setup(source.get());
    const bool java = source->JavaCSV;
    auto back = Plain(2, 2);
    std::wstring text;
    if (w.clipboard) {
      source->CopyToClipBoard();
      text = Clipboard()->GetAsText();
      back->SetColCount(cols);
      back->SetRowCount(rows);
      back->GetNavigation()->AllowClipboardAlways = true;
      back->PasteFromClipboard();
    } else {
      source->SaveToCSV(file);
      if (w.append) source->AppendToCSV(file);
      text = Widened(TestUtil::ReadFile(file));
      back->JavaCSV = java;
      back->Delimiter = L',';
      back->LoadFromCSV(file);
    }
    const Integer copies = w.append ? 2 : 1;
    // The grid's own reader: every cell in its place, a lone break back as
    // CR LF.
    ASSERT_EQ(rows * copies, back->GetRowCount()) << Narrowed(text);
    ASSERT_EQ(cols, back->GetColCount()) << Narrowed(text);
    for (Integer r = 0; r < rows * copies; ++r)
      for (Integer c = 0; c < cols; ++c)
        EXPECT_EQ(AsCRLF(source->GetGridCell(c, r % rows)), back->GetGridCell(c, r)) << "cell " << c << "," << r;
    // Another program's reader: the same records, line breaks in any form
    // (the spreadsheet's character 11, or the Java form's "~" and "^"). The
    // clipboard's text has a record per row too; its fields are the
    // clipboard's own (a quote that opens a field without a line break is
    // a character of the cell there).
    auto plain = [java](std::wstring s) {
      if (java && s == L"^") s.clear();
      std::wstring r;
      for (size_t i = 0; i < s.size(); ++i) {
        const wchar_t ch = s[i];
        if (ch == L'\r' && i + 1 < s.size() && s[i + 1] == L'\n') continue;
        r += ch == L'\r' || ch == L'\n' || ch == 11 || (java && ch == L'~') ? L'\n' : ch;
      }
      return r;
    };
    const Records records = ReadDelimited(text, w.clipboard ? L'\t' : L',');
    ASSERT_EQ(size_t(rows * copies), records.size()) << Narrowed(text);
    for (Integer r = 0; r < rows * copies; ++r) {
      ASSERT_EQ(size_t(cols), records[size_t(r)].size()) << "record " << r;
      for (Integer c = 0; c < cols && !w.clipboard; ++c)
        EXPECT_EQ(plain(source->GetGridCell(c, r % rows)), plain(records[size_t(r)][size_t(c)]))
            << "field " << c << "," << r;
    }
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.name);
    check(w);
  }
}

// ---- random texts through each writer setup ------------------------------------------------

// A random cell text of the pieces that writers and readers treat apart:
// blanks at either end, quotes, each delimiter, line breaks of every kind,
// the forms' own markers ("~", "^", character 11), and letters of other
// scripts (an emoji of two UTF-16 units among them). Pieces that hold a
// character of LeaveOut are not used.
UnicodeString RandomText(Fuzz::Rng& rng, std::wstring_view LeaveOut = {}) {
  static const wchar_t* const kPieces[] = {
      L"a",  L"Zz", L"42", L" ",  L"  ", L"\"", L"\"\"", L",", L";",      L"\t",
      L"'",  L"~",  L"^",  L"\r\n", L"\n", L"\r",   L"\x0B",  L"\x03A9\x03BC\x03AD\x03B3\x03B1",
      L"\x0416\x0443\x043A", L"\x6F22\x5B57", L"\xD83D\xDE00"};
  static const wchar_t* const kWhole[] = {L"", L" ", L"  ", L"^", L"\"\"", L" \"a\"", L"\r\n"};
  auto usable = [&](std::wstring_view p) { return p.find_first_of(LeaveOut) == std::wstring_view::npos; };
  if (rng.Chance(15)) {
    const wchar_t* w = kWhole[rng.Below(std::size(kWhole))];
    return usable(w) ? w : L"";
  }
  UnicodeString s;
  for (size_t n = 1 + rng.Below(6); n > 0; --n) {
    const wchar_t* p = kPieces[rng.Below(std::size(kPieces))];
    if (usable(p)) s += p;
  }
  return s;
}

GridPtr RandomGrid(Fuzz::Rng& rng, Integer cols, Integer rows, std::wstring_view LeaveOut = {}) {
  auto g = Plain(cols, rows);
  for (Integer r = 0; r < rows; ++r)
    for (Integer c = 0; c < cols; ++c) g->SetGridCell(c, r, RandomText(rng, LeaveOut));
  return g;
}

// Expects the cells of the sources one below the other in back, each as
// Expected makes of its text; one failure names the first cells that differ.
void ExpectBack(const std::vector<TZorOdudazEviv*>& Sources, TZorOdudazEviv* back,
                const std::function<UnicodeString(const UnicodeString&)>& Expected, const std::string& written) {
  Integer rows = 0;
  for (TZorOdudazEviv* s : Sources) rows += s->GetRowCount();
  EXPECT_EQ(rows, back->GetRowCount()) << Narrowed(Widened(written.substr(0, 2000)));
  std::string diffs;
  int count = 0;
  Integer at = 0;
  for (TZorOdudazEviv* s : Sources) {
    for (Integer r = 0; r < s->GetRowCount(); ++r, ++at)
      for (Integer c = 0; c < s->GetColCount(); ++c) {
        const UnicodeString text = s->GetGridCell(c, r), want = Expected(text), got = back->GetGridCell(c, at);
        if (want == got) continue;
        if (++count <= 5)
          diffs += "cell " + std::to_string(c) + "," + std::to_string(at) + ": [" + Narrowed(text) + "] came back as [" +
                   Narrowed(got) + "]\n";
      }
  }
  EXPECT_EQ(0, count) << diffs;
}

// What the reader gives back of a text the grid wrote as CSV: the text, with
// every line break as CR LF, but for what the forms define (kept):
// - without JavaCSV, character 11 is the spreadsheet's line break inside a
//   field: it comes back as CR LF;
// - with JavaCSV, "~" is the line break, and a cell of "^" alone is the
//   empty cell.
UnicodeString CsvBack(UnicodeString s, bool java) {
  if (java) {
    s = StringReplace(s, L"~", L"\r\n", {rfReplaceAll});
    if (s == L"^") s.clear();
  } else {
    s = StringReplace(s, UnicodeString(1, wchar_t(11)), L"\r\n", {rfReplaceAll});
  }
  return AsCRLF(s);
}

TEST(ExchangeRoundTrip, RandomTextsThroughEveryCsvWriterSetup) {
  using Setup = std::function<void(TZorOdudazEviv*)>;
  const struct {
    const char* name;
    Setup setup;
    bool append;  // a second grid appended to the file
    Integer rows = 60;
  } setups[] = {
      {"defaults", [](TZorOdudazEviv*) {}, false},
      {"always quoted", [](TZorOdudazEviv* g) { g->AlwaysQuotes = true; }, false},
      {"empty cells not quoted", [](TZorOdudazEviv* g) { g->QuoteEmptyCells = false; }, false},
      {"Java form", [](TZorOdudazEviv* g) { g->JavaCSV = true; }, false},
      {"multi-line cells", [](TZorOdudazEviv* g) { g->Multilinecells = true; }, false},
      {"semicolons", [](TZorOdudazEviv* g) { g->Delimiter = L';'; }, false},
      {"tabs", [](TZorOdudazEviv* g) { g->Delimiter = L'\t'; }, false},
      {"appended", [](TZorOdudazEviv*) {}, true},
      {"appended, multi-line cells", [](TZorOdudazEviv* g) { g->Multilinecells = true; }, true},
      // Files of several of the reader's pieces, which end inside records.
      {"large", [](TZorOdudazEviv*) {}, false, 12000},
      {"large, multi-line cells", [](TZorOdudazEviv* g) { g->Multilinecells = true; }, false, 12000},
  };
  const UnicodeString file = TestUtil::TempDir() + L"random.csv";
  uint64_t seed = 5400;
  for (const auto& s : setups) {
    SCOPED_TRACE(s.name);
    Fuzz::Rng rng(++seed);
    std::vector<GridPtr> sources;
    sources.push_back(RandomGrid(rng, 5, s.rows));
    s.setup(sources[0].get());
    sources[0]->SaveToCSV(file, true);
    if (s.append) {
      sources.push_back(RandomGrid(rng, 5, 60));
      s.setup(sources[1].get());
      sources[1]->AppendToCSV(file, true);
    }
    // The reader is told the delimiter: detection guesses from the first two
    // lines, and texts full of candidates can mislead it.
    auto back = Plain(2, 2);
    back->Delimiter = sources[0]->Delimiter ? sources[0]->Delimiter : L',';
    back->JavaCSV = sources[0]->JavaCSV;
    back->LoadFromCSV(file);
    const bool java = back->JavaCSV;
    std::vector<TZorOdudazEviv*> written;
    for (const GridPtr& g : sources) written.push_back(g.get());
    ExpectBack(written, back.get(),
               [java](const UnicodeString& t) { return CsvBack(t, java); }, TestUtil::ReadFile(file));
    EXPECT_LE(back->GetColCount(), 5);
  }
}

// The grid's other text formats with a reader of their own keep a cell's
// blanks too. What they give back otherwise (kept, the formats' own codes):
// - the grid text file and its stream form write a cell with a line break
//   on one line, a CR as a TAB: a TAB in such a cell comes back as CR (the
//   stream form keeps a cell whose breaks are all lone LFs as it is), and a
//   cell whose breaks are all lone CRs comes back with CR LF;
// - the clipboard's text ends a cell at a TAB and reads character 11 as the
//   spreadsheet's line break, so the texts here hold neither; line breaks
//   come back as CR LF.
TEST(ExchangeRoundTrip, RandomTextsThroughTheOtherTextFormats) {
  auto oneLine = [](UnicodeString s, bool loneLFsCoded) {
    const bool cr = s.find(L'\r') != UnicodeString::npos, lf = s.find(L'\n') != UnicodeString::npos;
    if (cr && !lf) s = AsCRLF(s);
    if (cr || (lf && loneLFsCoded)) s = StringReplace(s, L"\t", L"\r", {rfReplaceAll});
    return s;
  };
  const UnicodeString file = TestUtil::TempDir() + L"random.txt";
  const auto writeFile = [&](TZorOdudazEviv* g) {
    g->SaveToFile(file, true);
    return TestUtil::ReadFile(file);
  };
  const auto readFile = [&](TZorOdudazEviv* g) {
    g->Multilinecells = true;
    g->LoadFromFile(file);
  };
  const auto fileBack = [&](const UnicodeString& t) { return oneLine(t, true); };
  const struct {
    const char* name;
    std::function<std::string(TZorOdudazEviv*)> write;  // answers what it wrote
    std::function<void(TZorOdudazEviv*)> read;
    std::function<UnicodeString(const UnicodeString&)> back;
    std::wstring_view leaveOut;
    Integer rows = 60;
  } formats[] = {
      {"text file", writeFile, readFile, fileBack, {}},
      // A file of several of the reader's pieces, which end inside lines.
      {"text file, large", writeFile, readFile, fileBack, {}, 6000},
      {"text stream",
       [&](TZorOdudazEviv* g) {
         TMemoryStream ms;
         g->SaveToStream(&ms);
         ms.SaveToFile(file);
         return Bytes(ms);
       },
       [&](TZorOdudazEviv* g) {
         TMemoryStream ms;
         ms.LoadFromFile(file);
         g->LoadFromStream(&ms);
       },
       [&](const UnicodeString& t) { return oneLine(t, false); }, {}},
      {"clipboard",
       [](TZorOdudazEviv* g) {
         g->CopyToClipBoard();
         return U8(Clipboard()->GetAsText());
       },
       [](TZorOdudazEviv* g) {
         g->SetColCount(5);
         g->SetRowCount(60);
         g->GetNavigation()->AllowClipboardAlways = true;
         g->PasteFromClipboard();
       },
       AsCRLF, L"\t\x0B"},
  };
  uint64_t seed = 5500;
  for (const auto& f : formats) {
    SCOPED_TRACE(f.name);
    Fuzz::Rng rng(++seed);
    auto source = RandomGrid(rng, 5, f.rows, f.leaveOut);
    const std::string written = f.write(source.get());
    auto back = Plain(2, 2);
    f.read(back.get());
    ExpectBack({source.get()}, back.get(), f.back, written);
  }
}

// JSON and HTML have no reader: they are written, not read back.
TEST(ExchangeRoundTrip, ExportOnlyFormats) {
  Source src;
  const UnicodeString dir = TestUtil::TempDir();
  src.g->SaveToJSON(dir + L"g.json", L"", nullptr);
  EXPECT_NE(std::string::npos, TestUtil::ReadFile(dir + L"g.json").find("\\u03a9\\u6f22 \\u2713"));
  src.g->SaveToHTML(dir + L"g.html", false, true);
  EXPECT_NE(std::string::npos, TestUtil::ReadFile(dir + L"g.html").find(U8(kUnicode)));
}

}  // namespace
