// INI files: the in-memory store and the one over the system's profile
// functions, on real files.
#include <gtest/gtest.h>

#include <memory>

#include "common/PinnedSettings.h"
#include "common/TestUtil.h"
#include "vcl/DateUtils.h"
#include "vcl/IniFiles.h"

namespace {

std::vector<UnicodeString> Lines(TStrings& s) {
  std::vector<UnicodeString> r;
  for (Integer i = 0; i < s.GetCount(); ++i) r.push_back(s.Get(i));
  return r;
}

using V = std::vector<UnicodeString>;

// A path in a temp folder with no file there yet. (Temp folder names can
// repeat between runs, so clear what an earlier run left.)
UnicodeString FreshFile(const UnicodeString& name) {
  UnicodeString path = TestUtil::TempDir() + name;
  DeleteFileW(path.c_str());
  return path;
}

// The typed readers and writers are shared by both file stores; run them on
// each.
void TypedRoundTrip(const std::function<std::unique_ptr<TCustomIniFile>()>& open) {
  PinnedFormatSettings pin(GermanSettings());
  TDateTime when = EncodeDateTime(2024, 3, 5, 14, 7, 9, 0);
  {
    auto ini = open();
    ini->WriteString(L"Main", L"Name", L"Grüße, Welt");
    ini->WriteInteger(L"Main", L"Count", -42);
    ini->WriteBool(L"Main", L"On", true);
    ini->WriteBool(L"Main", L"Off", false);
    ini->WriteFloat(L"Main", L"Ratio", 2.5);
    ini->WriteDateTime(L"Main", L"When", when);
    ini->WriteDate(L"Main", L"Day", when);
    ini->WriteTime(L"Main", L"Clock", when);
    ini->UpdateFile();
  }
  auto ini = open();
  EXPECT_EQ(ini->ReadString(L"Main", L"Name", L""), L"Grüße, Welt");
  EXPECT_EQ(ini->ReadInteger(L"Main", L"Count", 0), -42);
  EXPECT_TRUE(ini->ReadBool(L"Main", L"On", false));
  EXPECT_FALSE(ini->ReadBool(L"Main", L"Off", true));
  EXPECT_EQ(ini->ReadFloat(L"Main", L"Ratio", 0), 2.5);
  EXPECT_EQ(ini->ReadDateTime(L"Main", L"When", 0), when);
  EXPECT_EQ(ini->ReadDate(L"Main", L"Day", 0), EncodeDate(2024, 3, 5));
  EXPECT_EQ(ini->ReadTime(L"Main", L"Clock", 0), EncodeTime(14, 7, 9, 0));
  // Stored as text in the current settings.
  EXPECT_EQ(ini->ReadString(L"Main", L"On", L""), L"1");
  EXPECT_EQ(ini->ReadString(L"Main", L"Off", L""), L"0");
  EXPECT_EQ(ini->ReadString(L"Main", L"Ratio", L""), L"2,5");
  EXPECT_EQ(ini->ReadString(L"Main", L"When", L""), L"05.03.2024 14:07:09");
}

void DefaultsAndBadText(TCustomIniFile& ini) {
  ini.WriteString(L"S", L"Word", L"abc");
  ini.WriteString(L"S", L"Hex", L"0x1F");
  ini.WriteString(L"S", L"Dollar", L"$10");
  ini.WriteString(L"S", L"Empty", L"");
  for (const wchar_t* section : {L"S", L"Missing"}) {
    SCOPED_TRACE(WideToUtf8(section));
    EXPECT_EQ(ini.ReadString(section, L"Nope", L"def"), L"def");
    EXPECT_EQ(ini.ReadInteger(section, L"Nope", 7), 7);
    EXPECT_TRUE(ini.ReadBool(section, L"Nope", true));
    EXPECT_EQ(ini.ReadFloat(section, L"Nope", 1.5), 1.5);
    EXPECT_EQ(ini.ReadDateTime(section, L"Nope", 3.0), 3.0);
    EXPECT_FALSE(ini.ValueExists(section, L"Nope"));
  }
  EXPECT_EQ(ini.ReadInteger(L"S", L"Word", 7), 7);
  EXPECT_TRUE(ini.ReadBool(L"S", L"Word", true));
  EXPECT_EQ(ini.ReadFloat(L"S", L"Word", 1.5), 1.5);
  EXPECT_EQ(ini.ReadDate(L"S", L"Word", 3.0), 3.0);
  EXPECT_EQ(ini.ReadTime(L"S", L"Word", 0.5), 0.5);
  EXPECT_EQ(ini.ReadInteger(L"S", L"Hex", 0), 31);
  EXPECT_EQ(ini.ReadInteger(L"S", L"Dollar", 0), 16);
  EXPECT_EQ(ini.ReadInteger(L"S", L"Empty", 9), 9);
  EXPECT_FALSE(ini.SectionExists(L"Missing"));
  EXPECT_TRUE(ini.SectionExists(L"S"));
}

}  // namespace

TEST(MemIniFile, TypedValuesRoundTripThroughTheFile) {
  UnicodeString file = FreshFile(L"typed.ini");
  TypedRoundTrip([&] { return std::make_unique<TMemIniFile>(file); });
}

TEST(IniFile, TypedValuesRoundTripThroughTheFile) {
  UnicodeString file = FreshFile(L"typed.ini");
  TypedRoundTrip([&] { return std::make_unique<TIniFile>(file); });
}

TEST(MemIniFile, MissingValuesAndBadTextGiveDefaults) {
  TMemIniFile ini(FreshFile(L"missing.ini"));
  DefaultsAndBadText(ini);
  // An empty value is a value, not a missing one.
  EXPECT_EQ(ini.ReadString(L"S", L"Empty", L"def"), L"");
}

TEST(IniFile, MissingValuesAndBadTextGiveDefaults) {
  TIniFile ini(FreshFile(L"missing.ini"));
  DefaultsAndBadText(ini);
}

TEST(MemIniFile, WritesTheWholeFileOnUpdateOnly) {
  UnicodeString file = FreshFile(L"layout.ini");
  TMemIniFile ini(file);
  ini.WriteString(L"Main", L"Name", L"Wert");
  ini.WriteInteger(L"Main", L"Count", 42);
  ini.WriteBool(L"Other", L"Flag", true);
  ini.WriteString(L"main", L"NAME", L"neu");  // same section and key
  EXPECT_FALSE(FileExists(file));
  ini.UpdateFile();
  EXPECT_EQ(TestUtil::ReadFile(file),
            "[Main]\r\nName=neu\r\nCount=42\r\n\r\n[Other]\r\nFlag=1\r\n\r\n");
}

TEST(MemIniFile, ReadsHandWrittenFiles) {
  UnicodeString file = FreshFile(L"hand.ini");
  TestUtil::WriteFile(file,
                      "; settings\r\n"
                      "loose=1\r\n"
                      "\r\n"
                      "  [ Main ]  \r\n"
                      "  Name =  Wert mit Blanks  \r\n"
                      "; a comment in a section\n"
                      "Formula=a=b\r\n"
                      "Empty=\r\n"
                      "no equals sign\r\n"
                      "name=second\r\n"
                      "[Other]\r"
                      "x=1\r\n"
                      "[MAIN]\r\n"
                      "Late=2\r\n");
  TMemIniFile ini(file);
  EXPECT_EQ(ini.ReadString(L"main", L"NAME", L""), L"Wert mit Blanks");
  EXPECT_EQ(ini.ReadString(L"Main", L"Formula", L""), L"a=b");
  EXPECT_EQ(ini.ReadString(L"Main", L"Empty", L"def"), L"");
  // A section that appears twice is merged, so later keys stay reachable.
  EXPECT_EQ(ini.ReadString(L"Main", L"Late", L""), L"2");
  EXPECT_EQ(ini.ReadString(L"Other", L"x", L""), L"1");
  // Text before the first section belongs to no section.
  EXPECT_EQ(ini.ReadString(L"", L"loose", L"def"), L"def");

  TStringList list;
  ini.ReadSections(&list);
  EXPECT_EQ(Lines(list), (V{L"Main", L"Other"}));
  ini.ReadSection(L"Main", &list);
  EXPECT_EQ(Lines(list), (V{L"Name", L"Formula", L"Empty", L"name", L"Late"}));
  ini.ReadSectionValues(L"Main", &list);
  EXPECT_EQ(Lines(list), (V{L"Name=Wert mit Blanks", L"Formula=a=b", L"Empty=", L"name=second",
                            L"Late=2"}));

  // Comments and other lines survive a rewrite.
  ini.UpdateFile();
  EXPECT_EQ(TestUtil::ReadFile(file),
            "; settings\r\nloose=1\r\n\r\n"
            "[Main]\r\nName=Wert mit Blanks\r\n; a comment in a section\r\nFormula=a=b\r\n"
            "Empty=\r\nno equals sign\r\nname=second\r\nLate=2\r\n\r\n"
            "[Other]\r\nx=1\r\n\r\n");
}

TEST(MemIniFile, EraseAndDelete) {
  UnicodeString file = FreshFile(L"erase.ini");
  TestUtil::WriteFile(file, "[A]\r\nk=1\r\nK=2\r\nj=3\r\n[B]\r\nk=4\r\n");
  TMemIniFile ini(file);
  EXPECT_TRUE(ini.ValueExists(L"a", L"J"));
  ini.DeleteKey(L"A", L"k");  // a repeated key goes completely
  EXPECT_FALSE(ini.ValueExists(L"A", L"k"));
  EXPECT_EQ(ini.ReadString(L"A", L"j", L""), L"3");
  ini.DeleteKey(L"Nowhere", L"k");
  ini.EraseSection(L"b");
  ini.EraseSection(L"Nowhere");
  EXPECT_FALSE(ini.SectionExists(L"B"));
  ini.UpdateFile();
  EXPECT_EQ(TestUtil::ReadFile(file), "[A]\r\nj=3\r\n\r\n");
  TMemIniFile again(file);
  EXPECT_EQ(again.ReadString(L"A", L"k", L"gone"), L"gone");
}

// Names are found by their letters in any case, beyond ASCII too; a section
// erased and written again is a new one, and a key written after others
// is found among them.
TEST(MemIniFile, FindsNamesInAnyCaseAfterEveryChange) {
  TMemIniFile ini(FreshFile(L"names.ini"));
  ini.WriteString(L"Größe", L"Änderung", L"1");
  EXPECT_EQ(ini.ReadString(L"GRÖßE", L"änderung", L""), L"1");
  EXPECT_TRUE(ini.ValueExists(L"größe", L"ÄNDERUNG"));
  ini.EraseSection(L"größe");
  EXPECT_FALSE(ini.SectionExists(L"Größe"));
  ini.WriteString(L"GRÖßE", L"a", L"2");
  ini.WriteString(L"Größe", L"b", L"3");
  EXPECT_EQ(ini.ReadString(L"größe", L"Änderung", L"gone"), L"gone");
  EXPECT_EQ(ini.ReadString(L"größe", L"B", L""), L"3");
  TStringList list;
  ini.ReadSections(&list);
  EXPECT_EQ(Lines(list), (V{L"GRÖßE"}));
  for (Integer i = 0; i < 100; ++i) ini.WriteInteger(L"Größe", L"Col" + IntToStr(i), i);
  ini.DeleteKey(L"Größe", L"col5");
  EXPECT_EQ(ini.ReadInteger(L"Größe", L"COL99", -1), 99);
  EXPECT_EQ(ini.ReadInteger(L"Größe", L"Col5", -1), -1);
  ini.WriteInteger(L"Größe", L"Col5", 55);
  EXPECT_EQ(ini.ReadInteger(L"Größe", L"col5", -1), 55);
  EXPECT_EQ(ini.ReadInteger(L"Größe", L"col6", -1), 6);
  // A name with a letter beyond ASCII is the ASCII one exactly when the
  // system gives both one upper-case form (a dotless i may map onto "I").
  ini.WriteString(L"S", L"id", L"x");
  const bool same = AnsiUpperCase(L"\u0131d") == L"ID";
  EXPECT_EQ(ini.ReadString(L"S", L"\u0131d", L"none"), same ? L"x" : L"none");
  ini.WriteString(L"S", L"\u0131D", L"y");
  EXPECT_EQ(ini.ReadString(L"S", L"ID", L""), same ? L"y" : L"x");
  TStringList keys;
  ini.ReadSection(L"S", &keys);
  EXPECT_EQ(keys.GetCount(), same ? 1 : 2);
}

TEST(MemIniFile, KeepsTheFileEncodingAndNeverLosesCharacters) {
  if (GetACP() != 1252) GTEST_SKIP() << "expects the Western European ANSI code page";
  UnicodeString dir = TestUtil::TempDir();
  struct Case {
    const char* Name;
    std::string Bytes;       // file before
    const wchar_t* Value;    // value written
    std::string Expected;    // file after UpdateFile
  } cases[] = {
      // ANSI stays ANSI.
      {"ansi", "[S]\r\nk=\xE4\r\n", L"\u00FC", "[S]\r\nk=\xE4\r\nw=\xFC\r\n\r\n"},
      // A UTF-8 file keeps its byte-order mark.
      {"utf8", "\xEF\xBB\xBF[S]\r\nk=\xC3\xA4\r\n", L"\u00FC",
       "\xEF\xBB\xBF[S]\r\nk=\xC3\xA4\r\nw=\xC3\xBC\r\n\r\n"},
      // Text the ANSI code page cannot hold turns the file into UTF-8.
      {"upgrade", "[S]\r\nk=\xE4\r\n", L"\u6F22",
       "\xEF\xBB\xBF[S]\r\nk=\xC3\xA4\r\nw=\xE6\xBC\xA2\r\n\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    UnicodeString file = dir + Utf8ToWide(c.Name) + L".ini";
    TestUtil::WriteFile(file, c.Bytes);
    {
      TMemIniFile ini(file);
      EXPECT_EQ(ini.ReadString(L"S", L"k", L""), L"\u00E4");
      ini.WriteString(L"S", L"w", c.Value);
      ini.UpdateFile();
    }
    EXPECT_EQ(TestUtil::ReadFile(file), c.Expected);
    TMemIniFile again(file);
    EXPECT_EQ(again.ReadString(L"S", L"w", L""), c.Value);
  }
}

TEST(MemIniFile, AFileThatCannotBeWrittenRaises) {
  TMemIniFile ini(FreshFile(L"no\\such\\folder\\x.ini"));
  ini.WriteString(L"S", L"k", L"v");
  EXPECT_THROW(ini.UpdateFile(), EFCreateError);
}

TEST(IniFile, ListsSectionsAndKeysAndWritesAtOnce) {
  UnicodeString file = FreshFile(L"api.ini");
  TIniFile ini(file);
  ini.WriteString(L"First", L"a", L"1");
  ini.WriteString(L"First", L"b", L"2");
  ini.WriteString(L"Second", L"c", L"3");
  // Already on disk, readable by an independent reader.
  TMemIniFile other(file);
  EXPECT_EQ(other.ReadString(L"First", L"b", L""), L"2");

  TStringList list;
  ini.ReadSections(&list);
  EXPECT_EQ(Lines(list), (V{L"First", L"Second"}));
  ini.ReadSection(L"First", &list);
  EXPECT_EQ(Lines(list), (V{L"a", L"b"}));
  ini.ReadSectionValues(L"First", &list);
  EXPECT_EQ(Lines(list), (V{L"a=1", L"b=2"}));
  ini.ReadSection(L"Missing", &list);
  EXPECT_EQ(list.GetCount(), 0);

  ini.DeleteKey(L"First", L"a");
  EXPECT_FALSE(ini.ValueExists(L"First", L"a"));
  ini.EraseSection(L"Second");
  ini.ReadSections(&list);
  EXPECT_EQ(Lines(list), (V{L"First"}));
}

TEST(IniFile, LongValuesAreReadWhole) {
  // Longer than the first buffer the reader tries.
  UnicodeString file = FreshFile(L"long.ini");
  UnicodeString value(5000, L'x');
  value += L"end";
  TIniFile ini(file);
  ini.WriteString(L"S", L"long", value);
  EXPECT_EQ(ini.ReadString(L"S", L"long", L""), value);
  UnicodeString key(3000, L'k');
  ini.WriteString(L"S", key, L"1");
  TStringList keys;
  ini.ReadSection(L"S", &keys);
  EXPECT_EQ(Lines(keys), (V{L"long", key}));
}

TEST(IniFile, AFileThatCannotBeWrittenRaises) {
  TIniFile ini(FreshFile(L"no\\such\\folder\\x.ini"));
  EXPECT_THROW(ini.WriteString(L"S", L"k", L"v"), EIniFileException);
  EXPECT_EQ(ini.ReadString(L"S", L"k", L"def"), L"def");
}
