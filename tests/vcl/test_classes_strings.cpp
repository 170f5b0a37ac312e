// String lists: sorting, duplicates, quoting, text splitting, name=value
// lines, loading and saving with byte-order marks.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/TestUtil.h"
#include "vcl/Classes.h"

namespace {

using Lines = std::vector<UnicodeString>;

// Reads each string back through Get, so one EXPECT_EQ covers both the count and the order of the
// entries. Objects attached to the strings are not compared.
Lines LinesOf(const TStrings& s) {
  Lines r;
  for (Integer i = 0; i < s.GetCount(); ++i) r.push_back(s.Get(i));
  return r;
}

// Adds the lines one by one after clearing, so the list's own rules apply to each: a sorted list
// would order them and treat duplicates by its mode.
void Fill(TStrings& s, const Lines& lines) {
  s.Clear();
  for (auto& l : lines) s.Add(l);
}

// The caller names E and the compiler deduces F. Only E and classes derived from it are caught;
// another exception type leaves the helper and fails the calling test.
template <class E, class F>
UnicodeString MessageOf(F&& f) {
  try {
    f();
  } catch (const E& e) {
    return e.Message;
  }
  // ADD_FAILURE records the failure without returning, which lets a function with a return value
  // use it. The empty string then goes back to the caller's comparison.
  ADD_FAILURE() << "no exception raised";
  return UnicodeString();
}

}  // namespace

TEST(StringListSort, CaseInsensitiveAndLocaleAwareByDefault) {
  TStringList list;
  Fill(list, {L"zebra", L"Ärger", L"apple", L"Banana", L"Apple"});
  list.Sort();
  // "apple" and "Apple" compare equal and keep their order; "Ärger" sorts
  // with the a's, not after "zebra" as a code-unit order would put it.
  EXPECT_EQ(LinesOf(list), (Lines{L"apple", L"Apple", L"Ärger", L"Banana", L"zebra"}));
}

TEST(StringListSort, CaseSensitivePutsLowerBeforeUpper) {
  TStringList list;
  list.SetCaseSensitive(true);
  Fill(list, {L"b", L"B", L"A", L"a"});
  list.Sort();
  // The letter decides first and case only breaks the tie. Plain code-unit order would give A, B,
  // a, b instead.
  EXPECT_EQ(LinesOf(list), (Lines{L"a", L"A", L"b", L"B"}));
  // The search follows the same setting: ignoring case, "A" would already match "a" at index 0.
  EXPECT_EQ(list.IndexOf(L"A"), 1);
  EXPECT_EQ(list.IndexOf(L"c"), -1);
}

TEST(StringListSort, SortedListKeepsOrderAndFindsInsertPosition) {
  TStringList list;
  list.SetSorted(true);
  for (auto s : {L"m", L"c", L"x", L"a"}) list.Add(s);
  EXPECT_EQ(LinesOf(list), (Lines{L"a", L"c", L"m", L"x"}));
  Integer index = -1;
  EXPECT_TRUE(list.Find(L"M", index));
  EXPECT_EQ(index, 2);
  // A failed Find still sets index, to the place where the string belongs: "d" goes after "c" at 1
  // and before "m", so the result is 2.
  EXPECT_FALSE(list.Find(L"d", index));
  EXPECT_EQ(index, 2);
  EXPECT_EQ(list.IndexOf(L"X"), 3);
  // Positional edits would break the order.
  EXPECT_THROW(list.Insert(0, L"z"), EStringListError);
  EXPECT_THROW(list.Put(0, L"z"), EStringListError);
  list.Clear();
  for (auto s : {L"B", L"a", L"b", L"A"}) list.Add(s);  // dupIgnore drops "b" and "A"
  EXPECT_EQ(LinesOf(list), (Lines{L"a", L"B"}));

  // Turning case sensitivity on re-sorts the list, so Find stays right.
  list.Clear();
  // Accepting duplicates has to come before the adds, or "b" and "A" would be dropped as above and
  // nothing would be left to re-sort.
  list.SetDuplicates(dupAccept);
  for (auto s : {L"B", L"a", L"b", L"A"}) list.Add(s);
  list.SetCaseSensitive(true);
  EXPECT_EQ(LinesOf(list), (Lines{L"a", L"A", L"b", L"B"}));
  // With case sensitivity on, "b" and "B" are different entries, so exactly index 2 must come back
  // and not 3.
  EXPECT_TRUE(list.Find(L"b", index));
  EXPECT_EQ(index, 2);
}

TEST(StringListSort, CustomSortSeesTheListAndIsStable) {
  TStringList list;
  Fill(list, {L"bb", L"a", L"ccc", L"dd", L"e"});
  std::vector<TObject*> objects;
  // The numbers 1 to 5 posing as pointers mark each string's original place. They are only
  // compared, so they must not be dereferenced.
  for (Integer i = 0; i < list.GetCount(); ++i) list.PutObject(i, reinterpret_cast<TObject*>(intptr_t(i + 1)));
  // The callback gets the list and two indices, not the strings, and fetches what it compares.
  // Equal lengths return 0, which leaves "a" before "e" and "bb" before "dd".
  list.CustomSort([](TStringList* l, Integer a, Integer b) {
    return int(l->Get(a).size()) - int(l->Get(b).size());
  });
  EXPECT_EQ(LinesOf(list), (Lines{L"a", L"e", L"bb", L"dd", L"ccc"}));
  // Objects travel with their strings.
  EXPECT_EQ(list.GetObject(0), reinterpret_cast<TObject*>(intptr_t(2)));
  // "ccc" was the third string, so its marker is 3, although it now stands last.
  EXPECT_EQ(list.GetObject(4), reinterpret_cast<TObject*>(intptr_t(3)));
}

TEST(StringListDuplicates, TableOfModes) {
  // Each row gives the mode, the list after a third add that equals an existing entry, and whether
  // that add raises. With dupAccept the new "APFEL" lands in front of the equal "Apfel".
  struct Case {
    TDuplicates mode;
    Lines expected;
    bool raises;
  } cases[] = {
      {dupIgnore, {L"Apfel", L"Birne"}, false},
      {dupAccept, {L"APFEL", L"Apfel", L"Birne"}, false},
      {dupError, {L"Apfel", L"Birne"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.mode));
    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(c.mode);
    list.Add(L"Birne");
    list.Add(L"Apfel");
    int changes = 0;
    // The handler is attached after the first two adds, so the counter sees only the add under
    // test.
    list.OnChange = [&](TObject*) { ++changes; };
    bool raised = false;
    Integer index = -1;
    try {
      index = list.Add(L"APFEL");  // equal to "Apfel" when case is ignored
    } catch (const EStringListError& e) {
      raised = true;
      EXPECT_EQ(e.Message, L"Stringliste erlaubt keine Duplikate");
    }
    EXPECT_EQ(raised, c.raises);
    EXPECT_EQ(LinesOf(list), c.expected);
    // "Apfel" sorts before "Birne", so the entry that made the add superfluous is at 0.
    if (c.mode == dupIgnore) EXPECT_EQ(index, 0);  // the existing entry
    // An add that is dropped or refused leaves the list as it was and must not report a change.
    EXPECT_EQ(changes, c.mode == dupAccept ? 1 : 0);
  }
  // Duplicates matter only to sorted lists.
  TStringList plain;
  plain.SetDuplicates(dupError);
  plain.Add(L"x");
  EXPECT_NO_THROW(plain.Add(L"x"));
  EXPECT_EQ(plain.GetCount(), 2);
}

TEST(StringList, IndexErrorsAndObjects) {
  TStringList list;
  TObject marker;
  list.AddObject(L"one", &marker);
  list.Add(L"two");
  EXPECT_EQ(list.GetObjects(0), &marker);
  EXPECT_EQ(list.IndexOfObject(&marker), 0);
  EXPECT_EQ(list.IndexOf(L"TWO"), 1);
  // Two strings have the indices 0 and 1, so 2 is the first one out of range, and the message
  // names the index asked for.
  EXPECT_EQ(MessageOf<EListError>([&] { list.Get(2); }), L"Listenindex überschreitet das Maximum (2)");
  EXPECT_THROW(list.Delete(-1), EStringListError);
  EXPECT_THROW(list.Insert(3, L"x"), EStringListError);
  // Moving and exchanging must carry the object along with its string; the checks on marker after
  // each step prove it.
  list.Move(0, 1);
  EXPECT_EQ(LinesOf(list), (Lines{L"two", L"one"}));
  EXPECT_EQ(list.GetObjects(1), &marker);
  list.Exchange(0, 1);
  EXPECT_EQ(list.GetObjects(0), &marker);
  // Objects are not owned: clearing leaves marker alone (it lives on the stack).
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(StringList, ChangeEventsAndUpdateBrackets) {
  TStringList list;
  std::vector<char> events;
  list.OnChanging = [&](TObject* s) {
    EXPECT_EQ(s, &list);
    events.push_back('<');
  };
  list.OnChange = [&](TObject*) { events.push_back('>'); };
  list.Add(L"a");
  EXPECT_EQ(events, (std::vector<char>{'<', '>'}));
  events.clear();
  // Brackets nest: the outermost BeginUpdate reports OnChanging, and only its matching EndUpdate
  // reports OnChange. The inner pair and the three edits in between stay silent, so one '<' is all
  // that has been logged before the last EndUpdate.
  list.BeginUpdate();
  list.Add(L"b");
  list.BeginUpdate();
  list.Add(L"c");
  list.EndUpdate();
  list.Delete(0);
  EXPECT_EQ(events, (std::vector<char>{'<'}));
  list.EndUpdate();
  EXPECT_EQ(events, (std::vector<char>{'<', '>'}));
  events.clear();
  list.SetText(L"x\r\ny");  // one bracket for the whole replacement
  EXPECT_EQ(events, (std::vector<char>{'<', '>'}));
}

TEST(StringList, TextSplitsAtEveryLineBreakKind) {
  // CR LF counts as one break, a lone CR or LF as one each, so "\n\r" is two breaks with an empty
  // line between. A break ends a line and does not open another: "a\r\n" is one line, "a\r\n\r\n"
  // two.
  struct Case {
    const wchar_t* text;
    Lines lines;
  } cases[] = {
      {L"", {}},
      {L"a", {L"a"}},
      {L"a\r\n", {L"a"}},
      {L"a\r\nb\nc\rd", {L"a", L"b", L"c", L"d"}},
      {L"a\r\n\r\n", {L"a", L""}},
      {L"\n", {L""}},
      {L"a\n\rb", {L"a", L"", L"b"}},
      {L"a\r\rb", {L"a", L"", L"b"}},
      {L" x \t", {L" x \t"}},
  };
  for (const auto& c : cases) {
    // PrintToString escapes the control characters, so a failing row shows its line breaks in
    // readable form.
    SCOPED_TRACE(testing::PrintToString(WideToUtf8(c.text)));
    TStringList list;
    list.SetText(c.text);
    EXPECT_EQ(LinesOf(list), c.lines);
  }
  TStringList list;
  Fill(list, {L"a", L"", L"b"});
  // Each line is followed by CR LF, the last one too, which is why reading the text back adds no
  // empty line at the end.
  EXPECT_EQ(list.GetText(), L"a\r\n\r\nb\r\n");
}

TEST(StringList, CommaTextWriting) {
  // A blank, tab, comma or quote inside a string calls for quotes, and inner quotes are doubled. A
  // single empty string is written as "" to tell it from an empty list; between other entries an
  // empty string needs no quotes.
  struct Case {
    Lines lines;
    const wchar_t* text;
  } cases[] = {
      {{}, L""},
      {{L"a", L"b"}, L"a,b"},
      {{L"a b"}, L"\"a b\""},
      {{L"a,b", L"c"}, L"\"a,b\",c"},
      {{L"say \"hi\""}, L"\"say \"\"hi\"\"\""},
      {{L"tab\tx"}, L"\"tab\tx\""},
      {{L"a", L"", L"b"}, L"a,,b"},
      {{L""}, L"\"\""},
      {{L"ä;ö"}, L"ä;ö"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text));
    TStringList list;
    Fill(list, c.lines);
    EXPECT_EQ(list.GetCommaText(), c.text);
    // And back again.
    TStringList back;
    back.SetCommaText(list.GetCommaText());
    EXPECT_EQ(LinesOf(back), c.lines);
  }
}

TEST(StringList, CommaTextReading) {
  // Blanks separate entries as commas do, and those around a comma are dropped. A comma at either
  // end adds an empty entry. A missing closing quote takes the rest of the text, and text right
  // after a closing quote starts a new entry, so "a"b,c gives three.
  struct Case {
    const wchar_t* text;
    Lines lines;
  } cases[] = {
      {L"", {}},
      {L"a b", {L"a", L"b"}},
      {L"  a  ,  b  ", {L"a", L"b"}},
      {L"\"a b\",c", {L"a b", L"c"}},
      {L"a,", {L"a", L""}},
      {L",a", {L"", L"a"}},
      {L"a,,b", {L"a", L"", L"b"}},
      {L"\"unterminated, rest", {L"unterminated, rest"}},
      {L"\"a\"b,c", {L"a", L"b", L"c"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text));
    TStringList list;
    list.SetCommaText(c.text);
    EXPECT_EQ(LinesOf(list), c.lines);
  }
}

TEST(StringList, DelimitedTextWithOwnDelimiterAndQuote) {
  TStringList list;
  list.SetDelimiter(L';');
  list.SetQuoteChar(L'\'');
  Fill(list, {L"a b", L"c;d", L"it's"});
  // Quoting follows the chosen characters: "c;d" holds the delimiter, and the apostrophe in "it's"
  // is the quote character, so it is doubled.
  EXPECT_EQ(list.GetDelimitedText(), L"'a b';'c;d';'it''s'");
  list.SetStrictDelimiter(true);
  // In strict mode a blank does not separate, so "a b" needs no quotes any more.
  EXPECT_EQ(list.GetDelimitedText(), L"a b;'c;d';'it''s'");
  // Strict: only the delimiter splits, blanks stay.
  list.SetDelimitedText(L" a b ; c,d ;'x;y'");
  EXPECT_EQ(LinesOf(list), (Lines{L" a b ", L" c,d ", L"x;y"}));
  list.SetStrictDelimiter(false);
  // Without strict mode the blanks split again, while the comma is an ordinary character here and
  // "c,d" stays whole.
  list.SetDelimitedText(L" a b ; c,d ");
  EXPECT_EQ(LinesOf(list), (Lines{L"a", L"b", L"c,d"}));
  // CommaText ignores these settings.
  Fill(list, {L"a;b", L"c"});
  EXPECT_EQ(list.GetCommaText(), L"a;b,c");
}

TEST(StringList, NamesAndValues) {
  TStringList list;
  Fill(list, {L"Key=Value", L"key=other", L"Empty=", L"NoSeparator", L"a=b=c", L"=nameless"});
  EXPECT_EQ(list.GetValues(L"KEY"), L"Value");  // case-insensitive, first match
  EXPECT_EQ(list.GetValues(L"Empty"), L"");
  EXPECT_EQ(list.GetValues(L"missing"), L"");
  // A line without a separator gives the same empty result as a missing name or an empty value;
  // IndexOfName tells them apart with -1 or an index.
  EXPECT_EQ(list.GetValues(L"NoSeparator"), L"");
  EXPECT_EQ(list.GetNames(0), L"Key");
  EXPECT_EQ(list.GetNames(3), L"");
  EXPECT_EQ(list.GetValueFromIndex(3), L"");
  // The first separator splits the line; later ones belong to the value.
  EXPECT_EQ(list.GetValueFromIndex(4), L"b=c");
  // GetNames gives an empty name for "NoSeparator" as well, yet the search passes over that line
  // and finds "=nameless".
  EXPECT_EQ(list.GetValues(L""), L"nameless");
  EXPECT_EQ(list.IndexOfName(L"empty"), 2);
  EXPECT_EQ(list.IndexOfName(L"NoSeparator"), -1);

  // Only the first match is replaced, and the line takes the name as spelled in the call:
  // "Key=Value" becomes "key=new".
  list.SetValues(L"key", L"new");
  EXPECT_EQ(list.Get(0), L"key=new");
  EXPECT_EQ(list.Get(1), L"key=other");
  // A name that is not in the list is appended as a new line.
  list.SetValues(L"Added", L"1");
  EXPECT_EQ(list.Get(list.GetCount() - 1), L"Added=1");
  list.SetValues(L"KEY", L"");  // an empty value removes the line
  EXPECT_EQ(list.Get(0), L"key=other");
  list.SetValueFromIndex(0, L"v");
  EXPECT_EQ(list.Get(0), L"key=v");

  TStringList colon;
  colon.SetNameValueSeparator(L':');
  colon.Add(L"Host: example");
  // The blank after the separator is part of the value and is not trimmed.
  EXPECT_EQ(colon.GetValues(L"host"), L" example");
}

TEST(StringList, AssignAndAddStrings) {
  TStringList src;
  TObject tag;
  src.AddObject(L"b", &tag);
  src.Add(L"a");
  src.Add(L"b");
  src.SetDelimiter(L';');

  TStringList dst;
  dst.Add(L"old");
  dst.Assign(&src);
  EXPECT_EQ(LinesOf(dst), (Lines{L"b", L"a", L"b"}));
  EXPECT_EQ(dst.GetObjects(0), &tag);
  EXPECT_EQ(dst.GetDelimiter(), L';');

  // The target keeps its own sorting rules.
  TStringList sorted;
  sorted.SetSorted(true);
  // The second "b" is dropped because the target is sorted and still ignores duplicates.
  sorted.Assign(&src);
  EXPECT_EQ(LinesOf(sorted), (Lines{L"a", L"b"}));

  // Adding a list to itself doubles it.
  src.AddStrings(&src);
  EXPECT_EQ(src.GetCount(), 6);

  TCollection notStrings(nullptr);
  EXPECT_EQ(MessageOf<EConvertError>([&] { dst.Assign(&notStrings); }),
            L"TCollection kann nicht zu TStringList zugewiesen werden");
  // The refused assignment leaves the three lines from the earlier Assign in place.
  EXPECT_EQ(dst.GetCount(), 3);
}

TEST(StringListFiles, LoadDetectsByteOrderMark) {
  UnicodeString dir = TestUtil::TempDir();
  // What the byte E4 means depends on the system's ANSI code page, so the expected text is
  // converted at run time and not written as a literal.
  const UnicodeString expectedAnsi = AnsiToWide("a\xE4");
  struct Case {
    const char* name;
    // The UTF-16 rows contain zero bytes and need an explicit length: a 2-byte mark and five
    // 2-byte characters make 12. Literals are split before "a" because the letter would otherwise
    // be read as part of the hex escape.
    std::string bytes;
    UnicodeString first;
    TEncoding* encoding;
  } cases[] = {
      {"utf8", std::string("\xEF\xBB\xBF" "a\xC3\xA4\r\nb"), L"aä", TEncoding::UTF8()},
      {"utf16le", std::string("\xFF\xFE" "a\0\xE4\0\r\0\n\0b\0", 12), L"aä", TEncoding::Unicode()},
      {"utf16be", std::string("\xFE\xFF\0a\0\xE4\0\r\0\n\0b", 12), L"aä", TEncoding::BigEndianUnicode()},
      {"ansi", std::string("a\xE4\nb"), expectedAnsi, TEncoding::Default()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UnicodeString path = dir + Utf8ToWide(c.name) + L".txt";
    TestUtil::WriteFile(path, c.bytes);
    TStringList list;
    list.LoadFromFile(path);
    EXPECT_EQ(LinesOf(list), (Lines{c.first, L"b"}));
    EXPECT_EQ(list.GetEncoding(), c.encoding);
  }
}

TEST(StringListFiles, SaveWritesPreambleAndKeepsLoadedEncoding) {
  UnicodeString dir = TestUtil::TempDir();
  TStringList list;
  Fill(list, {L"aä", L"€"});
  struct Case {
    TEncoding* encoding;
    // Each line ends in CR LF, so the UTF-16 rows have a 2-byte mark and seven 2-byte characters,
    // 16 bytes in all. ASCII has no mark and puts a question mark for each character it cannot
    // hold.
    std::string bytes;
  } cases[] = {
      {TEncoding::UTF8(), std::string("\xEF\xBB\xBF" "a\xC3\xA4\r\n\xE2\x82\xAC\r\n")},
      {TEncoding::Unicode(), std::string("\xFF\xFE" "a\0\xE4\0\r\0\n\0\xAC\x20\r\0\n\0", 16)},
      {TEncoding::BigEndianUnicode(), std::string("\xFE\xFF\0a\0\xE4\0\r\0\n\x20\xAC\0\r\0\n", 16)},
      {TEncoding::ASCII(), std::string("a?\r\n?\r\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoding->GetCodePage());
    UnicodeString path = dir + L"out.txt";
    // All rows write to the same path, so a save must replace the old file entirely: the 7 bytes
    // of the ASCII row follow a file of 16.
    list.SaveToFile(path, c.encoding);
    EXPECT_EQ(TestUtil::ReadFile(path), c.bytes);
  }

  // A UTF-16 file saved again without naming an encoding stays UTF-16, so
  // characters outside the ANSI code page survive the round trip.
  UnicodeString path = dir + L"keep.txt";
  list.SaveToFile(path, TEncoding::Unicode());
  TStringList again;
  again.LoadFromFile(path);
  again.Add(L"Ω");
  again.SaveToFile(path);
  TStringList check;
  check.LoadFromFile(path);
  EXPECT_EQ(LinesOf(check), (Lines{L"aä", L"€", L"Ω"}));

  // A fresh list writes ANSI without a preamble.
  TStringList fresh;
  fresh.Add(L"x");
  TMemoryStream ms;
  fresh.SaveToStream(&ms);
  // "x" with CR LF makes 3 bytes, which leaves no room for a preamble.
  EXPECT_EQ(ms.GetSize(), 3);
  EXPECT_EQ(static_cast<const char*>(ms.GetMemory())[0], 'x');
}

TEST(StringListFiles, LoadFromStreamReadsFromThePosition) {
  TMemoryStream ms;
  std::string bytes = "skip\xEF\xBB\xBFline1\r\nline2";
  ms.WriteBuffer(bytes.data(), Integer(bytes.size()));
  // The byte-order mark follows the four bytes of "skip", so detection has to start here and not
  // at the beginning of the stream.
  ms.SetPosition(4);
  TStringList list;
  list.LoadFromStream(&ms);
  EXPECT_EQ(LinesOf(list), (Lines{L"line1", L"line2"}));
  EXPECT_EQ(list.GetEncoding(), TEncoding::UTF8());

  // A given encoding wins over detection; its own preamble is skipped.
  ms.SetPosition(4);
  list.LoadFromStream(&ms, TEncoding::UTF8());
  // Had the mark been decoded as text, the line would begin with an extra character before
  // "line1".
  EXPECT_EQ(list.Get(0), L"line1");
}

TEST(StringListFiles, MissingFileRaisesWithItsName) {
  TStringList list;
  list.Add(L"kept");
  UnicodeString path = TestUtil::TempDir() + L"missing.txt";
  UnicodeString msg = MessageOf<EFOpenError>([&] { list.LoadFromFile(path); });
  // The message is searched and not compared whole, so other text may stand around the quoted
  // path.
  EXPECT_NE(msg.find(L"\"" + path + L"\" kann nicht geöffnet werden"), UnicodeString::npos) << WideToUtf8(msg);
  // The file must be opened before the list is cleared, or a failed load would lose the old lines.
  EXPECT_EQ(LinesOf(list), (Lines{L"kept"}));
}
