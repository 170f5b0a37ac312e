// CSV export and import: the quoting table, line breaks in both forms,
// delimiter detection, the row options, failures and the clean-up after
// them, and mutated files.
#include <functional>
#include <optional>

#include "common/Fuzz.h"
#include "exchange_test_util.h"
#include "grid_test_util.h"

using namespace ExchangeTest;

namespace {

// A grid of one row without fixed cells: the cell "A" and the cell under test.
GridPtr OneRow(const UnicodeString& value) {
  auto g = Plain(2, 1);
  g->SetGridCell(0, 0, L"A");
  g->SetGridCell(1, 0, value);
  return g;
}

GridPtr Loaded(const UnicodeString& file, const std::function<void(TZorOdudazEviv*)>& setup = {}) {
  auto g = Plain(2, 2);
  if (setup) setup(g.get());
  g->LoadFromCSV(file);
  return g;
}

TEST(Csv, ExportTableAndReadingBack) {
  using Setup = std::function<void(TZorOdudazEviv*)>;
  const Setup none = [](TZorOdudazEviv*) {};
  struct Case {
    const char* name;
    UnicodeString value;
    Setup setup;
    std::string line;  // the file's line, ANSI
    std::optional<UnicodeString> back;  // the cell read back, when not the value
  } cases[] = {
      {"plain", L"plain", none, "A,plain"},
      {"quote, no delimiter", L"say \"hi\"", none, "A,\"say \"\"hi\"\"\""},
      {"empty", L"", none, "A,\"\""},
      {"empty, not quoted", L"", [](TZorOdudazEviv* g) { g->QuoteEmptyCells = false; }, "A,"},
      {"delimiter", L"a,b", none, "A,\"a,b\""},
      {"delimiter and quote", L"a,\"b\"", none, "A,\"a,\"\"b\"\"\""},
      {"two lines", L"x\r\ny", none, "A,\"x\x0By\""},
      {"two lines, multiline cells", L"x\r\ny", [](TZorOdudazEviv* g) { g->Multilinecells = true; }, "A,\"x\r\ny\""},
      {"two lines, always quoted", L"x\r\ny", [](TZorOdudazEviv* g) { g->AlwaysQuotes = true; }, "\"A\",\"x\ny\""},
      // A cell already enclosed for its quotes is not enclosed a second time.
      {"quote and two lines, multiline cells", L"say \"hi\"\r\nthere",
       [](TZorOdudazEviv* g) { g->Multilinecells = true; }, "A,\"say \"\"hi\"\"\r\nthere\""},
      {"two lines, always quoted, multiline cells", L"x\r\ny",
       [](TZorOdudazEviv* g) { g->AlwaysQuotes = g->Multilinecells = true; }, "\"A\",\"x\r\ny\""},
      {"other delimiter", L"a,b;c", [](TZorOdudazEviv* g) { g->Delimiter = L';'; }, "A;\"a,b;c\""},
      {"java, empty", L"", [](TZorOdudazEviv* g) { g->JavaCSV = true; }, "A,^"},
      {"java, two lines", L"x\r\ny", [](TZorOdudazEviv* g) { g->JavaCSV = true; }, "A,x~y"},
      {"java, delimiter", L"a,b", [](TZorOdudazEviv* g) { g->JavaCSV = true; }, "A,\"a,b\""},
      {"java, delimiter and lines", L"a,b\r\nc", [](TZorOdudazEviv* g) { g->JavaCSV = true; }, "A,\"a,b~c\""},
      // A lone LF or CR ends a line for a reader as CR LF does: it is a line
      // break of the cell, and comes back as CR LF.
      {"lone LF", L"x\ny", none, "A,\"x\x0By\"", L"x\r\ny"},
      {"lone CR, multiline cells", L"x\ry", [](TZorOdudazEviv* g) { g->Multilinecells = true; }, "A,\"x\r\ny\"",
       L"x\r\ny"},
      {"lone LF and quote", L"\"x\"\ny", none, "A,\"\"\"x\"\"\ny\"", L"\"x\"\r\ny"},
      {"java, lone CR", L"x\ry", [](TZorOdudazEviv* g) { g->JavaCSV = true; }, "A,x~y", L"x\r\ny"},
      {"line break at the end", L"x\r\n", none, "A,\"x\x0B\""},
      // The reader drops blanks at the start of an unquoted field: a cell
      // that starts with one is enclosed, in every form. Blanks at the end
      // need nothing.
      {"leading blank", L" x", none, "A,\" x\""},
      {"blanks alone", L"  ", none, "A,\"  \""},
      {"leading blank and quote", L" \"x\"", none, "A,\" \"\"x\"\"\""},
      {"leading blank and two lines", L" x\r\ny", none, "A,\" x\x0By\""},
      {"leading blank, java", L" x", [](TZorOdudazEviv* g) { g->JavaCSV = true; }, "A,\" x\""},
      {"leading blank and two lines, java", L" x\r\ny", [](TZorOdudazEviv* g) { g->JavaCSV = true; }, "A,\" x~y\""},
      {"leading blank, multiline cells", L" x\r\ny", [](TZorOdudazEviv* g) { g->Multilinecells = true; },
       "A,\" x\r\ny\""},
      {"trailing blank", L"x ", none, "A,x "},
  };
  const UnicodeString dir = TestUtil::TempDir();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto g = OneRow(c.value);
    c.setup(g.get());
    g->SaveToCSV(dir + L"t.csv");
    EXPECT_EQ(c.line + "\r\n", TestUtil::ReadFile(dir + L"t.csv"));
    auto h = Loaded(dir + L"t.csv", [&](TZorOdudazEviv* h) {
      h->JavaCSV = g->JavaCSV;
      h->Delimiter = g->Delimiter;
    });
    EXPECT_EQ(L"A", h->GetGridCell(0, 0));
    EXPECT_EQ(c.back.value_or(c.value), h->GetGridCell(1, 0));
    EXPECT_EQ(2, h->GetColCount());
    EXPECT_EQ(1, h->GetRowCount());
  }
}

TEST(Csv, UnicodeFilesKeepEveryCharacter) {
  auto g = OneRow(L"\x03A9\x6F22 \x2713");
  const UnicodeString f = TestUtil::TempDir() + L"u.csv";
  g->SaveToCSV(f, true);
  EXPECT_EQ("\xEF\xBB\xBF" "A," + U8(L"\x03A9\x6F22 \x2713") + "\r\n", TestUtil::ReadFile(f));
  EXPECT_EQ(L"\x03A9\x6F22 \x2713", Loaded(f)->GetGridCell(1, 0));
  // A file in a given encoding without a byte-order mark.
  TestUtil::WriteFile(f, U16(L"x;\x03A9\r\n"));
  auto h = Plain(2, 2);
  h->LoadFromCSV(f, TEncoding::Unicode());
  EXPECT_EQ(L"\x03A9", h->GetGridCell(1, 0));
}

// A large file is read and converted a piece at a time: a character whose
// bytes a piece's end splits (a UTF-8 sequence of two, three or four bytes,
// at each of its places) reads back whole, in every encoding the reader
// cuts (UTF-8, UTF-16 both ways, a code page of one byte per character)
// and in one it reads whole (a double-byte code page).
TEST(Csv, LargeFilesKeepEveryCharacterAcrossTheirPieces) {
  // Lines of three fields around a run of characters that fills more than
  // one piece (a quarter of a megabyte), so that pieces end inside it.
  auto lines = [](Integer pad, const UnicodeString& run) {
    std::vector<std::vector<UnicodeString>> rows;
    for (Integer r = 0; r < 4; ++r) {
      UnicodeString long_;
      while (long_.size() < 100000) long_ += run;
      rows.push_back({UnicodeString(size_t(pad + r), L'p'), long_, L"end " + IntToStr(r)});
    }
    return rows;
  };
  auto text = [](const std::vector<std::vector<UnicodeString>>& rows) {
    UnicodeString t;
    for (const auto& row : rows) t += row[0] + L"," + row[1] + L"," + row[2] + L"\r\n";
    return t;
  };
  auto cp = [](UINT page, const UnicodeString& s) {
    std::string b(s.size() * 2, '\0');
    b.resize(size_t(WideCharToMultiByte(page, 0, s.data(), int(s.size()), b.data(), int(b.size()), nullptr, nullptr)));
    return b;
  };
  auto swapped = [](std::string b) {
    for (size_t i = 0; i + 1 < b.size(); i += 2) std::swap(b[i], b[i + 1]);
    return b;
  };
  const UnicodeString mixed = L"\x00E4\x20AC\U0001F600a";  // two, three and four bytes in UTF-8
  struct Case {
    const char* name;
    UnicodeString run;
    std::function<std::string(const UnicodeString&)> bytes;
    TEncoding* encoding;  // nullptr: by the byte-order mark, else the code page
  } cases[] = {
      {"UTF-8", mixed, [](const UnicodeString& t) { return "\xEF\xBB\xBF" + U8(t); }, nullptr},
      {"UTF-16", mixed, [](const UnicodeString& t) { return "\xFF\xFE" + U16(t); }, nullptr},
      {"UTF-16 big-endian", mixed, [&](const UnicodeString& t) { return "\xFE\xFF" + swapped(U16(t)); }, nullptr},
      {"code page 1252", L"\x00E4\x20ACxy", [&](const UnicodeString& t) { return cp(1252, t); }, nullptr},
      {"code page 932", L"\x3042\x6F22x", [&](const UnicodeString& t) { return cp(932, t); }, nullptr},
  };
  const UnicodeString f = TestUtil::TempDir() + L"large.csv";
  for (const Case& c : cases)
    for (Integer pad = 0; pad < 4; ++pad) {
      SCOPED_TRACE(std::string(c.name) + ", padded by " + std::to_string(pad));
      const auto rows = lines(pad, c.run);
      TestUtil::WriteFile(f, c.bytes(text(rows)));
      auto g = Plain(3, 1);
      std::unique_ptr<TEncoding> page;
      if (std::string(c.name) == "code page 932") page = TEncoding::GetEncoding(932);
      if (std::string(c.name) == "code page 1252") page = TEncoding::GetEncoding(1252);
      if (page)
        g->LoadFromCSV(f, page.get());
      else
        g->LoadFromCSV(f);
      ASSERT_EQ(Integer(rows.size()), g->GetRowCount());
      for (size_t r = 0; r < rows.size(); ++r)
        for (Integer k = 0; k < 3; ++k) EXPECT_TRUE(rows[r][size_t(k)] == g->GetGridCell(k, Integer(r))) << r << "," << k;
    }
}

// A large file's lines are taken as its pieces are decoded: a line break
// whose CR ends a piece and whose LF starts the next is one break, wherever
// a piece ends around it, also inside a quoted field over several lines and
// for a lone CR; a text whose first piece holds a single long line and the
// rest many short ones grows the grid as it goes, and the progress runs up to
// 100 without stepping back.
TEST(Csv, LinesAcrossTheEndsOfPieces) {
  constexpr size_t kPiece = size_t(1) << 18;  // the reader's piece, in bytes
  const UnicodeString f = TestUtil::TempDir() + L"pieces.csv";
  // The first field's text ends Before bytes before the piece's end; Break
  // and Rest follow it (one byte a character: the ANSI code page).
  auto file = [&](size_t before, const std::string& head, const std::string& brk, const std::string& rest) {
    return head + std::string(kPiece - before - head.size(), 'a') + brk + rest;
  };
  const struct {
    const char* name;
    std::string head, brk, rest, cell;  // cell: the first record's second field past its run of a
    Integer rows;
  } cases[] = {
      {"CR LF", "x,", "\r\n", "y,z\r\n", "", 2},
      {"a lone CR", "x,", "\r", "y,z\r\n", "", 2},
      {"LF", "x,", "\n", "y,z", "", 2},
      {"CR LF inside a quoted field", "x,\"", "\r\n", "b\",c\r\ny,z\r\n", "\r\nb", 2},
  };
  for (const auto& c : cases)
    for (size_t before = 0; before <= 3; ++before) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(before) + " bytes before the piece's end");
      TestUtil::WriteFile(f, file(before, c.head, c.brk, c.rest));
      auto g = Loaded(f);
      ASSERT_EQ(c.rows, g->GetRowCount());
      const UnicodeString run(kPiece - before - c.head.size(), L'a');
      EXPECT_TRUE(run + UnicodeString(c.cell.begin(), c.cell.end()) == g->GetGridCell(1, 0));
      EXPECT_EQ(L"y", g->GetGridCell(0, 1));
      EXPECT_EQ(L"z", g->GetGridCell(1, 1));
    }

  std::string grows = "0," + std::string(300000, 'w') + "\r\n";
  for (int i = 1; i <= 20000; ++i) grows += std::to_string(i) + ",x\r\n";
  TestUtil::WriteFile(f, grows);
  auto g = Plain(2, 2);
  std::vector<int> seen;
  g->OnFileProgress = [&](TObject*, SmallInt p) { seen.push_back(p); };
  g->LoadFromCSV(f);
  ASSERT_EQ(20001, g->GetRowCount());
  EXPECT_EQ(L"20000", g->GetGridCell(0, 20000));
  EXPECT_EQ(L"x", g->GetGridCell(1, 20000));
  EXPECT_EQ(300000u, g->GetGridCell(1, 0).size());
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(100, seen.back());
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST(Csv, DelimiterDetection) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<UnicodeString> firstRow;
  } cases[] = {
      {"semicolons in both lines", "a;b;c\r\nd,x;e;f\r\n", {L"a", L"b", L"c"}},
      {"one line: the most frequent", "a;b,c;d\r\n", {L"a", L"b,c", L"d"}},
      {"one line: the earlier on a tie", "a;b,c\r\n", {L"a;b", L"c"}},
      {"commas inside quotes do not count", "\"x,y\";z\r\n\"u,v\";w\r\n", {L"x,y", L"z"}},
      {"tabs", "1\t2\r\n3\t4\r\n", {L"1", L"2"}},
      {"no candidate: one field", "abc\r\ndef\r\n", {L"abc"}},
  };
  const UnicodeString f = TestUtil::TempDir() + L"d.csv";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestUtil::WriteFile(f, c.file);
    auto g = Loaded(f);
    for (size_t i = 0; i < c.firstRow.size(); ++i) EXPECT_EQ(c.firstRow[i], g->GetGridCell(Integer(i), 0));
    EXPECT_EQ(wchar_t(0), g->Delimiter) << "the detected delimiter is for that import only";
  }
}

TEST(Csv, RowOptions) {
  const UnicodeString f = TestUtil::TempDir() + L"r.csv";
  TestUtil::WriteFile(f, "h1,h2\r\n1,2\r\n3,4\r\n5,6\r\n7,8\r\n");
  struct Case {
    const char* name;
    Integer maxRows;
    bool firstRow;
    Integer rows;
    UnicodeString top;
  } cases[] = {{"all", 0, true, 5, L"h1"}, {"three", 3, true, 3, L"h1"}, {"no header", 0, false, 4, L"1"},
               {"three, no header", 3, false, 3, L"1"}, {"negative is all", -1, true, 5, L"h1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto g = NewGrid(2, 2);
    g->SetFixedRows(0);
    g->LoadFirstRow = c.firstRow;
    g->LoadFromCSV(f, c.maxRows);
    EXPECT_EQ(c.rows, g->GetRowCount());
    EXPECT_EQ(c.top, g->GetGridCell(0, 0));
  }
  // Fixed rows: the import starts below them unless fixed cells are saved,
  // and fixed footers stay below the data.
  auto g = NewGrid(2, 3);
  g->SaveFixedCells = false;
  g->SetFixedFooters(1);
  g->LoadFromCSV(f);
  EXPECT_EQ(L"h1", g->GetGridCell(1, 1));
  EXPECT_EQ(1 + 5 + 1, g->GetRowCount());
}

TEST(Csv, ManyRowsGrowTheGrid) {
  std::string file;
  for (int i = 0; i < 2500; ++i) file += std::to_string(i) + ",x\r\n";
  const UnicodeString f = TestUtil::TempDir() + L"many.csv";
  TestUtil::WriteFile(f, file);
  auto g = NewGrid(2, 2);
  g->SetFixedFooters(1);
  int calls = 0, last = -1;
  g->OnFileProgress = [&](TObject*, SmallInt p) {
    ++calls;
    last = p;
  };
  g->LoadFromCSV(f);
  EXPECT_EQ(2500 + 1, g->GetRowCount());
  EXPECT_EQ(L"2499", g->GetGridCell(0, 2499));
  EXPECT_EQ(2500 + 1, g->GetMaxRowCount());
  EXPECT_EQ(100, last);
  EXPECT_LE(calls, 101) << "only when the rounded value changes";
  g->OnFileProgress = nullptr;
  g->LoadFromCSV(f, 10);
  EXPECT_EQ(10 + 1, g->GetRowCount());
}

TEST(Csv, QuotedFieldsOverSeveralLines) {
  const UnicodeString f = TestUtil::TempDir() + L"m.csv";
  struct Case {
    const char* name;
    std::string file;
    UnicodeString cell;
    Integer rows;
  } cases[] = {
      {"in the middle", "a,\"x\r\ny\"\r\nb,c\r\n", L"x\r\ny", 2},
      {"ending on the last line", "a,\"x\r\ny\"\r\n", L"x\r\ny", 1},
      {"three lines", "a,\"x\r\n\r\nz\"\r\nb,c\r\n", L"x\r\n\r\nz", 2},
      {"never closed: joined, then empty", "a,\"x\r\nb,c\r\n", L"", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestUtil::WriteFile(f, c.file);
    auto g = Loaded(f);
    EXPECT_EQ(c.cell, g->GetGridCell(1, 0));
    EXPECT_EQ(c.rows, g->GetRowCount());
  }
  // Without the join every physical line is a record.
  TestUtil::WriteFile(f, "a,\"x\r\ny\"\r\n");
  auto g = Loaded(f, [](TZorOdudazEviv* g) { g->CSVMultilineCellImport = false; });
  EXPECT_EQ(2, g->GetRowCount());
}

TEST(Csv, MalformedFieldsAndBlanks) {
  const UnicodeString f = TestUtil::TempDir() + L"q.csv";
  TestUtil::WriteFile(f, "  lead,\"open,next,last\r\n\"a\"\"b\",  \"q\"\r\n");
  auto g = Loaded(f, [](TZorOdudazEviv* g) { g->CSVMultilineCellImport = false; });
  EXPECT_EQ(L"lead", g->GetGridCell(0, 0)) << "leading blanks of an unquoted field go";
  EXPECT_EQ(L"", g->GetGridCell(1, 0)) << "a quote never closed makes an empty field";
  EXPECT_EQ(L"next", g->GetGridCell(2, 0)) << "and the line goes on after the next delimiter";
  EXPECT_EQ(L"a\"b", g->GetGridCell(0, 1));
  EXPECT_EQ(L"q", g->GetGridCell(1, 1));
}

TEST(Csv, EmptyInput) {
  auto g = NewGrid(3, 3);
  g->SetGridCell(1, 1, L"keep");
  const Snapshot before(g.get());
  TMemoryStream ms;
  try {
    g->LoadFromCSVStream(&ms);
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(L"File is empty", e.Message);
  }
  EXPECT_TRUE(before == Snapshot(g.get()));
  const UnicodeString f = TestUtil::TempDir() + L"empty.csv";
  TestUtil::WriteFile(f, "");
  EXPECT_NO_THROW(g->LoadFromCSV(f));
  EXPECT_TRUE(before == Snapshot(g.get())) << "a file of no bytes does nothing";
  EXPECT_THROW(g->LoadFromCSV(f + L".missing"), EFOpenError);
}

TEST(Csv, AFailureReleasesTheLockAndTheDelimiter) {
  GridTest::ShownGrid shown;
  TZorOdudazEviv* g = shown.grid;
  const UnicodeString f = TestUtil::TempDir() + L"x.csv";
  TestUtil::WriteFile(f, "a;b\r\nc;d\r\n");
  g->OnLoadCell = [](TObject*, Integer, Integer r, UnicodeString&) {
    if (r == 1) throw Exception(L"refused");
  };
  EXPECT_THROW(g->LoadFromCSV(f), Exception);
  EXPECT_EQ(0, g->GetUpdateCount());
  EXPECT_EQ(wchar_t(0), g->Delimiter);
  g->OnLoadCell = nullptr;
  g->Delimiter = L';';
  g->LoadFromCSV(f);
  EXPECT_EQ(L';', g->Delimiter) << "a delimiter set by the caller stays";
  EXPECT_EQ(L"d", g->GetGridCell(1, 1));
}

TEST(Csv, InsertAndAppend) {
  const UnicodeString dir = TestUtil::TempDir();
  TestUtil::WriteFile(dir + L"in.csv", "x,y\r\nz,w\r\n");
  auto g = NewGrid(2, 3);
  g->SetGridCell(0, 2, L"old");
  g->InsertFromCSV(dir + L"in.csv");
  EXPECT_EQ(5, g->GetRowCount());
  EXPECT_EQ(L"old", g->GetGridCell(0, 2));
  EXPECT_EQ(L"x", g->GetGridCell(0, 3));
  EXPECT_EQ(L"w", g->GetGridCell(1, 4));
  auto a = OneRow(L"1");
  a->SaveToCSV(dir + L"app.csv");
  a->AppendToCSV(dir + L"app.csv");
  a->AppendToCSV(dir + L"new.csv");
  EXPECT_EQ("A,1\r\nA,1\r\n", TestUtil::ReadFile(dir + L"app.csv"));
  EXPECT_EQ("A,1\r\n", TestUtil::ReadFile(dir + L"new.csv"));
}

TEST(Csv, MutatedFiles) {
  Fuzz::Options o;
  o.Seed = 103;
  o.Rounds = 20000;
  o.Tokens = {",", ";", "\"", "\"\"", "\r\n", "\n", "\x0B", "~", "^", "\t", "|", " ", "\xEF\xBB\xBF", "\xFF\xFE"};
  const std::vector<std::string> seeds = {"a,b,c\r\n1,\"x\r\ny\",3\r\n\"q\"\"t\",,\"\"\r\n",
                                          "h1;h2\r\n\"a;b\";c\r\n  d ; e\r\n", "x~y,^\r\n\"open\r\n"};
  auto g = NewGrid(3, 3);
  Fuzz::Run(seeds, o, [&](const std::string& input) {
    g->SetColCount(3);
    TMemoryStream ms;
    Fill(ms, input);
    try {
      g->LoadFromCSVStream(&ms);
    } catch (const Exception&) {
    }
    ASSERT_EQ(0, g->GetUpdateCount());
    ASSERT_EQ(wchar_t(0), g->Delimiter);
    ASSERT_LE(g->GetColCount(), Integer(input.size()) + 3);
  });
}

}  // namespace
