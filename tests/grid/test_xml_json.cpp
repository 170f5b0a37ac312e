// XML export and import, JSON export.
#include "common/Fuzz.h"
#include "exchange_test_util.h"

using namespace ExchangeTest;

namespace {

// The expected text fixes the file byte for byte. The list names only two columns, so the third
// falls back to FIELD2, its zero-based index. "<", ">" and quotes use the XML entities, but "&"
// becomes the grid's own "$amp;".
TEST(Xml, WritesFieldsWithTheirEscapes) {
  auto g = Plain(3, 2);
  g->SetGridCell(0, 0, L"a&b");
  g->SetGridCell(1, 0, L"<x>");
  g->SetGridCell(2, 0, L"\"q\"");
  // A cell that literally holds "&lt;" is written "$amp;lt;", which keeps it apart from a cell
  // holding "<", written "&lt;".
  g->SetGridCell(0, 1, L"&lt;");
  TStringList names;
  names.SetCommaText(L"first,second");
  const UnicodeString f = TestUtil::TempDir() + L"x.xml";
  // The last argument false leaves empty cells out, so the second record has one element although
  // the grid has three columns.
  g->SaveToXML(f, L"list", L"rec", &names, false);
  EXPECT_EQ(
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<list>\r\n<rec>\r\n<first>a$amp;b</first>\r\n"
      "<second>&lt;x&gt;</second>\r\n<FIELD2>&quot;q&quot;</FIELD2>\r\n</rec>\r\n<rec>\r\n<first>$amp;lt;</first>\r\n"
      "</rec>\r\n</list>\r\n",
      TestUtil::ReadFile(f));
  // Without a name list each column is FIELD plus its index; FIELD1 here is the empty cell (1,1),
  // which now gets an element.
  g->SaveToXML(f, L"list", L"rec", nullptr, true);
  const std::string withEmpty = TestUtil::ReadFile(f);
  EXPECT_NE(std::string::npos, withEmpty.find("<FIELD1>&quot;&quot;</FIELD1>")) << "an empty cell as two quotes";
  // ADD_FAILURE runs only if the save into a missing folder does not throw. Only the start of the
  // message is compared.
  try {
    g->SaveToXML(TestUtil::TempDir() + L"no\\folder\\x.xml", L"l", L"r", nullptr, false);
    ADD_FAILURE();
  } catch (const EZevIrorError& e) {
    EXPECT_EQ(0u, e.Message.find(L"Cannot Create file "));
  }
}

TEST(Xml, ReadsWhatItWrites) {
  auto g = Plain(3, 2);
  g->SetGridCell(0, 0, L"a&b");
  g->SetGridCell(1, 0, L"<x>");
  g->SetGridCell(2, 0, L"\"q\"");
  g->SetGridCell(0, 1, L"&lt;");
  // Cell (1,1) stays empty between two filled ones, so the round trip also shows that the two
  // quotes written for it are read back as an empty cell.
  g->SetGridCell(2, 1, L"last");
  const UnicodeString f = TestUtil::TempDir() + L"x.xml";
  g->SaveToXML(f, L"list", L"rec", nullptr, true);
  // The target starts as 1 x 1, so the 3 x 2 size checked below can only come from the file.
  auto h = Plain(1, 1);
  h->LoadFromXML(f);
  EXPECT_EQ(3, h->GetColCount());
  EXPECT_EQ(2, h->GetRowCount());
  for (Integer r = 0; r < 2; ++r)
    for (Integer c = 0; c < 3; ++c) EXPECT_EQ(g->GetGridCell(c, r), h->GetGridCell(c, r)) << c << "," << r;
}

// A file declared UTF-8 is written in UTF-8, however the name is spelt:
// every character comes back, ANSI or not, with the escapes of the grid's
// own files; the default declaration keeps ANSI bytes.
TEST(Xml, DeclaredUtf8IsWrittenInUtf8) {
  // The literal is split after \x00FC because a hex escape takes in all hex digits that follow,
  // and "b" and "e" are such digits. The last text is one character held as a surrogate pair; the
  // one before it has blanks at both ends, which must survive too.
  const UnicodeString texts[] = {L"\x00FC" L"ber", L"\x03A9\x6F22 \x2713", L"a&b <c>", L" \x00E9 ", L"\xD83D\xDE00"};
  auto g = Plain(5, 1);
  for (Integer c = 0; c < 5; ++c) g->SetGridCell(c, 0, texts[c]);
  const UnicodeString f = TestUtil::TempDir() + L"u8.xml";
  for (const wchar_t* name : {L"UTF-8", L"utf-8", L"UTF8", L"utf8"}) {
    SCOPED_TRACE(Narrowed(name));
    g->XMLEncoding = name;
    g->SaveToXML(f, L"list", L"rec", nullptr, true);
    const std::string bytes = TestUtil::ReadFile(f);
    // Position 0 means the declaration opens the file; a UTF-8 byte-order mark would move it to 3.
    // The name must appear in the spelling that was set.
    EXPECT_EQ(0u, bytes.find("<?xml version=\"1.0\" encoding=\"" + U8(name) + "\"?>\r\n<list>")) << "no byte-order mark";
    EXPECT_NE(std::string::npos, bytes.find("<FIELD0>\xC3\xBC" "ber</FIELD0>"));
    auto h = Plain(1, 1);
    h->LoadFromXML(f);
    // A wrong column count ends the test here, before the loop reads cells that do not exist.
    ASSERT_EQ(5, h->GetColCount());
    for (Integer c = 0; c < 5; ++c) EXPECT_EQ(texts[c], h->GetGridCell(c, 0)) << Narrowed(texts[c]);
  }
  // XMLEncoding still holds "utf8" from the last pass of the loop, so this failure goes through
  // the UTF-8 setting. Resetting the encoding earlier would lose that case.
  try {
    g->SaveToXML(TestUtil::TempDir() + L"no\\folder\\x.xml", L"l", L"r", nullptr, false);
    ADD_FAILURE();
  } catch (const EZevIrorError& e) {
    EXPECT_EQ(0u, e.Message.find(L"Cannot Create file ")) << "the same error as for ANSI";
  }
  // The same letter that took the two bytes C3 BC in UTF-8 must now be the single byte FC.
  g->XMLEncoding = L"ISO-8859-1";
  g->SaveToXML(f, L"list", L"rec", nullptr, true);
  EXPECT_NE(std::string::npos, TestUtil::ReadFile(f).find("<FIELD0>\xFC" "ber</FIELD0>")) << "the default stays ANSI";
}

// Saves g and loads the file into a new grid. A file the reader refuses is
// a failure that names the parser's message, and the grid comes back empty.
GridPtr SavedAndLoaded(TZorOdudazEviv* g, bool exportEmpty, std::string* file = nullptr) {
  const UnicodeString f = TestUtil::TempDir() + L"trip.xml";
  g->SaveToXML(f, L"list", L"rec", nullptr, exportEmpty);
  // The bytes are read before loading, so the caller can check them even when the load is refused.
  if (file) *file = TestUtil::ReadFile(f);
  auto h = Plain(1, 1);
  try {
    h->LoadFromXML(f);
  } catch (const Exception& e) {
    // ADD_FAILURE does not stop the test, so callers go on with a grid that may still be 1 x 1 and
    // must check its size before reading cells.
    ADD_FAILURE() << "the file does not load: " << Narrowed(e.Message);
  }
  return h;
}

// What the parser would change (white space at a text's ends, a text of
// white space alone, CR) or refuse (control characters), with what the file
// holds for it; each comes back between its neighbours, line breaks as CR LF.
TEST(Xml, SmallTextsComeBackAsWritten) {
  // "&amp;#13;" is plain text to the parser, which hands on "&#13;"; the character is restored
  // after parsing. A direct reference such as "&#11;" would be refused, since XML 1.0 has no such
  // character. Only blanks at the ends are escaped: in " a \t b\t" the inner TAB stays as it is. A
  // "$" is escaped only directly before "amp;", so "$$amp;amp;" keeps its first "$", and the "$"
  // that ends "&lt; & $" stays too.
  const struct {
    const wchar_t* text;
    const char* written;
  } cases[] = {
      {L"a\r\nb", "a\r\nb"},
      {L"a\rb", "a\rb"},
      {L"a\nb", "a\nb"},
      {L"a\r\n", "a&amp;#13;&amp;#10;"},
      {L"a\r", "a&amp;#13;"},
      {L"\r\na", "&amp;#13;&amp;#10;a"},
      {L" ", "&amp;#32;"},
      {L"\t", "&amp;#9;"},
      {L"\n", "&amp;#10;"},
      {L" \"", "&amp;#32;&quot;"},
      {L" <", "&amp;#32;&lt;"},
      {L"\" ", "&quot;&amp;#32;"},
      {L"< ", "&lt;&amp;#32;"},
      {L" a \t b\t", "&amp;#32;a \t b&amp;#9;"},
      {L"\" \"", "&quot; &quot;"},
      {L"a\x0B" L"b", "a&amp;#11;b"},
      {L"\x0B", "&amp;#11;"},
      {L"\x01\x08\x0C\x1F", "&amp;#1;&amp;#8;&amp;#12;&amp;#31;"},
      {L" \x0B ", "&amp;#32;&amp;#11;&amp;#32;"},
      // The writer's escape of "&" and of these characters, held as text.
      {L"$amp;", "&amp;#36;amp;"},
      {L"$$amp;amp;", "$&amp;#36;amp;amp;"},
      {L"&#11;", "$amp;#11;"},
      {L"&lt; & $", "$amp;lt; $amp; $"},
  };
  // Each case is one row, and the count comes from the table, so a new case needs no other change.
  const Integer n = Integer(std::size(cases));
  auto g = Plain(3, n);
  for (Integer r = 0; r < n; ++r) {
    // The neighbours show shifts: if the middle cell were dropped, "y" would arrive in column 1.
    g->SetGridCell(0, r, L"x");
    g->SetGridCell(1, r, cases[r].text);
    g->SetGridCell(2, r, L"y");
  }
  std::string file;
  auto h = SavedAndLoaded(g.get(), true, &file);
  for (Integer r = 0; r < n; ++r) {
    SCOPED_TRACE(Narrowed(cases[r].text));
    // This searches the whole file, so it shows that the text was written but not in which record;
    // the cell checks below tie it to its row.
    EXPECT_NE(std::string::npos, file.find("<FIELD1>" + std::string(cases[r].written) + "</FIELD1>\r\n"));
    // Missing rows or columns are skipped to keep the reads in range. They do not pass unnoticed,
    // as both counts are checked after the loop.
    if (r >= h->GetRowCount() || h->GetColCount() < 3) continue;
    EXPECT_EQ(L"x", h->GetGridCell(0, r));
    EXPECT_EQ(Narrowed(AsCRLF(cases[r].text)), Narrowed(h->GetGridCell(1, r)));
    EXPECT_EQ(L"y", h->GetGridCell(2, r));
  }
  EXPECT_EQ(n, h->GetRowCount());
  EXPECT_EQ(3, h->GetColCount());
}

// Random texts over the characters that trouble XML: blanks and line breaks
// of every kind anywhere, ends too; TAB, quotes, markup characters, "&" and
// the pieces of the writer's escapes; characters XML cannot carry; accented
// letters (the file is in the ANSI code page); empty cells and a long cell.
// Without empty cells exported, a record's cells close up to the left.
TEST(Xml, RandomTextsComeBackAsWritten) {
  static const wchar_t* const kPieces[] = {L"a",  L"b",    L"Z9",     L" ",      L"  ",     L"\t",     L"\"",
                                           L"<",  L">",    L"&",      L"~",      L"^",      L"#",      L";",
                                           L"$",  L"amp;", L"&lt;",   L"\x0B",   L"\x01",   L"\x1F",   L"\r",
                                           L"\n", L"\r\n", L"\x00E9", L"\x00FC", L"\x00C4"};
  const Integer cols = 8, rows = 20;
  // Fixed seeds make a failing text come back on the next run.
  for (uint64_t seed : {55u, 56u, 57u}) {
    Fuzz::Rng rng(seed);
    // Whole pieces are added until the length is reached, so a text can be longer than asked: at 9
    // of 10 units, "amp;" brings it to 13.
    auto randomText = [&](size_t length) {
      UnicodeString t;
      while (t.size() < length) t += kPieces[rng.Below(std::size(kPieces))];
      return t;
    };
    auto g = Plain(cols, rows);
    for (Integer r = 0; r < rows; ++r)
      for (Integer c = 0; c < cols; ++c) {
        // The text stays empty when Chance(15) holds, which provides the cells that the second
        // export mode leaves out.
        UnicodeString t;
        if (!rng.Chance(15))
          do t = randomText(1 + rng.Below(10));
          while (t == L"\"\"");  // reads back empty: kept so for empty cells
        g->SetGridCell(c, r, t);
      }
    // This replaces one cell after the grid is filled. It needs no test for the two-quote text,
    // being at least 3000 units long.
    g->SetGridCell(Integer(rng.Below(cols)), Integer(rng.Below(rows)), randomText(3000));
    for (bool exportEmpty : {true, false}) {
      SCOPED_TRACE(std::to_string(seed) + (exportEmpty ? ", empty cells exported" : ", empty cells left out"));
      auto h = SavedAndLoaded(g.get(), exportEmpty);
      // Every differing cell is counted, but only the first five are described, which keeps the
      // report readable.
      Integer changed = 0;
      std::string report;
      for (Integer r = 0; r < rows; ++r) {
        // The row as it should come back. With empty cells left out, "a", "", "b" is expected as
        // "a", "b" and then empty cells up to the eighth column.
        std::vector<UnicodeString> row;
        for (Integer c = 0; c < cols; ++c)
          if (exportEmpty || !g->GetGridCell(c, r).empty()) row.push_back(g->GetGridCell(c, r));
        for (Integer c = 0; c < cols; ++c) {
          const UnicodeString want = c < Integer(row.size()) ? AsCRLF(row[size_t(c)]) : UnicodeString();
          // A cell outside the loaded grid reads as empty. The grid may therefore be smaller where
          // only empty cells are missing, while a lost text still counts as changed.
          const UnicodeString got =
              c < h->GetColCount() && r < h->GetRowCount() ? h->GetGridCell(c, r) : UnicodeString();
          if (want == got) continue;
          if (++changed <= 5)
            report += std::to_string(c) + "," + std::to_string(r) + ": [" + Narrowed(want) + "] came back as [" +
                      Narrowed(got) + "]\n";
        }
      }
      EXPECT_EQ(0, changed) << "of " << cols * rows << " cells\n" << report;
    }
  }
}

// Hand-written files fix the layout: a record is a row and its fields are columns, so "6", the
// second field of the third record, is at (1,2).
TEST(Xml, RecordsFieldNamesAttributesAndLevels) {
  const UnicodeString f = TestUtil::TempDir() + L"r.xml";
  TestUtil::WriteFile(f, "<list><r><a>1</a><b>2</b></r><r><a>3</a><b>4</b></r><r><a>5</a><b>6</b></r></list>");
  auto g = NewGrid(1, 2);
  g->LoadFromXML(f);
  EXPECT_EQ(2, g->GetColCount());
  EXPECT_EQ(3, g->GetRowCount());
  EXPECT_EQ(L"1", g->GetGridCell(0, 0));
  EXPECT_EQ(L"6", g->GetGridCell(1, 2));
  auto n = NewGrid(1, 2);
  // With the third argument true, row 0 takes the element names and the first record moves down to
  // row 1.
  n->LoadFromXML(f, false, true);
  EXPECT_EQ(L"a", n->GetGridCell(0, 0)) << "element names in row 0";
  EXPECT_EQ(L"b", n->GetGridCell(1, 0));
  EXPECT_EQ(L"1", n->GetGridCell(0, 1)) << "data from the fixed rows down";

  // Attributes take columns 0 and 1 and push the elements to 2 and 3, which puts the second
  // record's "4" at (3,1).
  TestUtil::WriteFile(f, "<list><r id=\"7\" kind=\"x\"><a>1</a><b>2</b></r><r id=\"8\" kind=\"y\"><a>3</a><b>4</b></r></list>");
  auto a = NewGrid(1, 1);
  a->LoadFromXML(f);
  EXPECT_EQ(L"7", a->GetGridCell(0, 0)) << "attributes first";
  EXPECT_EQ(L"x", a->GetGridCell(1, 0));
  EXPECT_EQ(L"1", a->GetGridCell(2, 0));
  EXPECT_EQ(L"4", a->GetGridCell(3, 1));
  auto hdr = NewGrid(1, 2);
  hdr->LoadFromXML(f, false, true);
  EXPECT_EQ(L"id", hdr->GetGridCell(0, 0)) << "attribute names fill empty header cells";

  // Every level a row of its own; the first record has no attributes, and
  // its text elements stay at row 0 (never above it).
  TestUtil::WriteFile(f, "<list><r><a>1</a><g><b>2</b><c>3</c></g></r></list>");
  auto l = NewGrid(1, 1);
  l->SaveFixedCells = true;
  // The second argument true splits levels: "1" stays in row 0, while the children of the nested
  // element start again at column 0 in row 1.
  l->LoadFromXML(f, true, false);
  EXPECT_EQ(L"1", l->GetGridCell(0, 0));
  EXPECT_EQ(L"2", l->GetGridCell(0, 1));
  EXPECT_EQ(L"3", l->GetGridCell(1, 1));
}

TEST(Xml, Failures) {
  auto g = Plain(2, 2);
  g->SetGridCell(0, 0, L"keep");
  // Taken once and compared after all three failing loads, so a change left by one of them shows
  // up at the end.
  const Snapshot before(g.get());
  const UnicodeString dir = TestUtil::TempDir();
  try {
    g->LoadFromXML(dir + L"none.xml");
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(L"XML file not found", e.Message);
  }
  // The element left open makes the closing list tag a mismatch. Only fixed parts of the message
  // are checked, not the parser's own wording.
  TestUtil::WriteFile(dir + L"bad.xml", "<list>\r\n<r><a>1</a></r>\r\n<unclosed>\r\n</list>");
  try {
    g->LoadFromXML(dir + L"bad.xml");
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(0u, e.Message.find(L"XMLDOM Parsing error ")) << e.Message;
    EXPECT_NE(UnicodeString::npos, e.Message.find(L" on line ")) << e.Message;
  }
  // The version text is 93 characters long, "1.0" and 90 nines. Any Exception will do here,
  // whatever its message.
  TestUtil::WriteFile(dir + L"guard.xml", "<?xml version=\"1.0" + std::string(90, '9') + "\"?><a/>");
  EXPECT_THROW(g->LoadFromXML(dir + L"guard.xml"), Exception);
  EXPECT_TRUE(before == Snapshot(g.get())) << "nothing changes before the document is parsed";
}

TEST(Xml, MutatedFiles) {
  const UnicodeString f = TestUtil::TempDir() + L"m.xml";
  auto src = Plain(3, 2);
  src->SetGridCell(0, 0, L"a&b");
  src->SetGridCell(1, 1, L"<x>");
  src->SaveToXML(f, L"list", L"rec", nullptr, true);
  const std::string seed = TestUtil::ReadFile(f);
  Fuzz::Options o;
  o.Seed = 106;
  o.Rounds = 300;
  // The general XML tokens are joined by this format's own tags, an attribute and the "&" escape,
  // so that mutations also reach the grid's handling of records.
  o.Tokens = Fuzz::XmlTokens();
  for (const char* t : {"<list>", "</list>", "<rec>", "</rec>", "<FIELD0>", "</FIELD0>", " id=\"1\"", "$amp;"})
    o.Tokens.push_back(t);
  // One grid takes all inputs, so each load starts from whatever the previous one left, refused or
  // not.
  auto g = Plain(2, 2);
  Fuzz::Run({seed, "<list><r id=\"1\"><a>1</a><g><b>2</b></g></r></list>"}, o, [&](const std::string& input) {
    TestUtil::WriteFile(f, input);
    // Both options are switched together: first off, then on.
    for (bool level : {false, true}) {
      try {
        g->LoadFromXML(f, level, level);
      } catch (const Exception&) {
      }
      // A refused file is fine, but the grid must keep at least one row either way. In this lambda
      // the ASSERT leaves only the current call.
      ASSERT_GT(g->GetRowCount(), 0);
    }
  });
}

TEST(Json, RowsFieldsAndEscapes) {
  auto g = Plain(2, 2);
  g->SetGridCell(0, 0, L"say \"hi\"");
  g->SetGridCell(1, 0, L"back\\slash");
  g->SetGridCell(0, 1, L"line\r\nbreak");
  g->SetGridCell(1, 1, L"\x03A9");
  const UnicodeString f = TestUtil::TempDir() + L"j.json";
  g->SaveToJSON(f, L"", nullptr);
  EXPECT_EQ(
      "{\"grid\":[[\"say \\\"hi\\\"\",\"back\\\\slash\"]\r\n,[\"line\\r\\nbreak\",\"\\u03a9\"]\r\n]}\r\n",
      TestUtil::ReadFile(f));
  TStringList names;
  names.SetCommaText(L"n1,n2");
  // With names and a record name, a row turns into an object whose "rec" array holds one small
  // object per cell.
  g->SaveToJSON(f, L"rec", &names);
  const std::string named = TestUtil::ReadFile(f);
  EXPECT_EQ(0u, named.find("{\"grid\":[{\"rec\":[{\"n1\":\"say \\\"hi\\\"\"},{\"n2\":"));
  // One name for two columns is not enough, and the first column does not get it either.
  names.SetCommaText(L"only");
  g->SaveToJSON(f, L"", &names);
  EXPECT_EQ(std::string::npos, TestUtil::ReadFile(f).find("only")) << "too few names: none used";
  auto empty = NewGrid(2, 2);
  // The footer row and the unsaved fixed cells leave no row to export from this grid.
  empty->SetFixedFooters(1);
  empty->SaveFixedCells = false;
  empty->SaveToJSON(f, L"", nullptr);
  EXPECT_EQ("{\"grid\":[]}\r\n", TestUtil::ReadFile(f)) << "no rows: still a whole text";
  g->HideColumn(0);
  g->SaveToJSON(f, L"", nullptr);
  EXPECT_EQ("{\"grid\":[[\"back\\\\slash\"]\r\n,[\"\\u03a9\"]\r\n]}\r\n", TestUtil::ReadFile(f))
      << "the shown column's texts, not the hidden one's";
}

}  // namespace
