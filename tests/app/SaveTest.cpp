// Saving a parameter set: the file's layout and checksum, the description and
// file-name rules, and that a failed save leaves no damaged file behind.
#include "ParamFakes.h"
#include "app/Crc32.h"
#include "vcl/SysUtils.h"

namespace {

class SaveTest : public ParamToolTest {
 protected:
  void SetUp() override {
    // The texts go into the template's XML as they stand, so they are escaped here; the cell of
    // row 3 then holds A<&>B. Speed, Light and Name become table rows 1, 2 and 3, the numbers used
    // in the cell indexes below.
    ASSERT_TRUE(OpenTemplate(TemplateXml({{L"Speed", L"Motor speed", L"258", L"0", L"1000", L"INT"},
                                          {L"Light", L"Light on", L"On", L"Off", L"On", L"BOOL"},
                                          {L"Name", L"Name", L"A&lt;&amp;&gt;B", L"", L"", L"STRING"}},
                                         L"LittleEndian", L"Pump", L"2.0", L"Maker &amp; Co")));
  }
  std::string Read(const UnicodeString& name) { return TestUtil::ReadFile(dir + L"\\" + name); }
};

TEST_F(SaveTest, WritesTheSetLayoutWithTheCurrentChecksum) {
  // Filled beforehand so that the check for an empty field below proves the save cleared it.
  crc.Text = L"shown";
  Save(dir + L"\\set1.xml", L"First set");
  EXPECT_TRUE(win.Messages.empty());
  EXPECT_TRUE(win.Errors.empty());
  // The checksum is that of the values saved, even without "Generate CRC".
  const uint8_t bytes[] = {0x02, 0x01, 0x01};
  // Speed 258 is 0x0102 and goes in low byte first as 02 01, Light at its maximum "On" adds 01,
  // and the string Name adds nothing, which makes three bytes.
  uint32_t c = Crc32::JamCrc(bytes, 3);
  // Reverses the four bytes of the checksum: 0x11223344 would become 0x44332211. The file and
  // CRC32temp both hold this swapped number, written in decimal.
  c = (c >> 24) | ((c >> 8) & 0xFF00) | ((c << 8) & 0xFF0000) | (c << 24);
  EXPECT_EQ(tool.CRC32temp, c);
  EXPECT_EQ(crc.Text, L"");
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<!-- Actual XML file to set the parameters-->\r\n"
      "<DORO_CRC>\r\n  <CRC>\r\n    <VALUE>" + std::to_string(c) + "</VALUE>\r\n"
      "    <VERSION>2.0</VERSION>\r\n    <DEVICE>Pump</DEVICE>\r\n    <VENDOR>Maker &amp; Co</VENDOR>\r\n"
      "    <COMMENT>First set</COMMENT>\r\n  </CRC>\r\n  <PARAMETER>\r\n"
      "    <Speed>\r\n      <VALUE>258</VALUE>\r\n    </Speed>\r\n"
      "    <Light>\r\n      <VALUE>1</VALUE>\r\n    </Light>\r\n"
      "    <Name>\r\n      <VALUE>A&lt;&amp;&gt;B</VALUE>\r\n    </Name>\r\n"
      "  </PARAMETER>\r\n</DORO_CRC>\r\n";
  // Compared as a whole, so line ends, indentation and element order are part of the format this
  // test fixes.
  EXPECT_EQ(Read(L"set1.xml"), expected);
  EXPECT_EQ(win.Status, L"Template: tpl.xml  /  Parameter set: set1.xml");
  EXPECT_EQ(win.Comment, L"First set");

  // Saving again to the same file writes the same layout.
  Save(dir + L"\\set1.xml", L"First set");
  EXPECT_EQ(Read(L"set1.xml"), expected);
}

TEST_F(SaveTest, ChecksumFollowsValuesChangedSinceTheLastGenerate) {
  Generate();
  const uint32_t old = tool.CRC32temp;
  // Only this cell changes between Generate and Save, so a save that reused the earlier checksum
  // would leave CRC32temp equal to old.
  table.Cells[{1, 1}] = L"259";
  Save(dir + L"\\sv.xml");
  EXPECT_NE(tool.CRC32temp, old);
  // The cells are unchanged since the save, so generating again must give the very number found in
  // the file.
  Generate();
  EXPECT_NE(Read(L"sv.xml").find("<VALUE>" + std::to_string(tool.CRC32temp) + "</VALUE>"), std::string::npos);
}

TEST_F(SaveTest, SaveAndReopenRestoresEveryValue) {
  table.Cells[{1, 1}] = L"999";
  table.Cells[{1, 2}] = L"Off";
  table.Cells[{1, 3}] = L"line one\r\nline \"two\" 'x' äöü €";
  const auto saved = table.Cells;
  Save(dir + L"\\round.xml", L"Round trip ÄÖ");
  ASSERT_TRUE(win.Errors.empty());
  // Replaces the table with an empty template, so the values compared at the end cannot simply
  // have stayed in the cells.
  ASSERT_TRUE(OpenTemplate(TemplateXml({}), L"empty.xml"));  // something else in between
  win.OpenAnswers.push_back(dir + L"\\tpl.xml");
  tool.VorlageoeffnenClick();
  // The template's own value is back, not 999; what the table holds after OpenSet therefore comes
  // from the set file.
  EXPECT_EQ(table.GetCells(1, 1), L"258");
  OpenSet(dir + L"\\round.xml");
  EXPECT_TRUE(win.Messages.empty());
  EXPECT_EQ(table.Cells, saved);
  EXPECT_EQ(win.Comment, L"Round trip ÄÖ");
}

// The name of a file as the folder lists it (the file system ignores case
// when opening, so only the listing tells "Data.XML" from "Data.xml").
std::wstring ListedName(const UnicodeString& path) {
  WIN32_FIND_DATAW fd;
  // The path has no wildcard, so at most one entry matches, and fd receives the name with the case
  // stored on disk. The handle serves no further search and is closed before the name is returned;
  // a file that does not exist gives an empty string.
  HANDLE h = FindFirstFileW(path.c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return L"";
  FindClose(h);
  return fd.cFileName;
}

TEST_F(SaveTest, SaveAndReopenKeepEveryCharacterXmlCanHold) {
  // Covers what a writer or parser easily alters: tab, CR LF beside a lone LF, a character outside
  // the 16-bit range (two wchar_t units), a no-break space and the markup characters. U+FFFD is
  // valid in XML, unlike the U+FFFF refused in the next test.
  table.Cells[{1, 3}] = L"tab\there, lines\r\nand\nmore, \U0001F600 \uFFFD \u00A0 <&>\"'";
  const auto saved = table.Cells;
  Save(dir + L"\\chars.xml", L"Desc\twith tab and \U0001F4A1");
  ASSERT_TRUE(win.Messages.empty());
  ASSERT_TRUE(win.Errors.empty());
  table.Cells[{1, 3}] = L"changed";
  OpenSet(dir + L"\\chars.xml");
  EXPECT_TRUE(win.Messages.empty());
  EXPECT_EQ(table.Cells, saved);
  EXPECT_EQ(win.Comment, L"Desc\twith tab and \U0001F4A1");
}

TEST_F(SaveTest, CharactersXmlCannotHoldRefuseTheSaveNamingWhere) {
  // A good file is saved first, so each refusal below can be checked to leave its bytes as they
  // were.
  Save(dir + L"\\old.xml");
  const std::string before = Read(L"old.xml");
  ASSERT_FALSE(before.empty());
  struct Case {
    int row;  // 0: the description
    std::wstring text;
    const wchar_t* message;
  };
  // Messages name the parameter by its label ("Motor speed"), not its key, and give the code with
  // four hexadecimal digits. A lone half of a surrogate pair, 0xD83D, counts as a character that
  // cannot be saved. In row 1 the character check comes before the integer conversion, which would
  // otherwise report 12\x1B.
  const Case cases[] = {
      {3, L"pasted\x01text", L"The value of the parameter \"Name\" contains a character that cannot be saved (U+0001)."},
      {3, L"bell\a", L"The value of the parameter \"Name\" contains a character that cannot be saved (U+0007)."},
      {3, L"x\uFFFF", L"The value of the parameter \"Name\" contains a character that cannot be saved (U+FFFF)."},
      {3, std::wstring(L"half ") + wchar_t(0xD83D), L"The value of the parameter \"Name\" contains a character that cannot be saved (U+D83D)."},
      {1, L"12\x1B", L"The value of the parameter \"Motor speed\" contains a character that cannot be saved (U+001B)."},
      {0, L"escape \x1B[0m", L"The description contains a character that cannot be saved (U+001B)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const auto cells = table.Cells;
    // For row 0 the table stays intact and the bad text is passed as the description instead.
    if (c.row) table.Cells[{1, c.row}] = c.text;
    win.Messages.clear();
    Save(dir + L"\\old.xml", c.row ? L"fine" : c.text);
    EXPECT_EQ(win.Messages, TShownMsgs{ErrorBox(c.message)});
    EXPECT_EQ(win.SaveAnswers.size(), 1u);  // refused before the file dialog
    // The unused answer would otherwise be left for the next case's dialog and upset its count.
    win.SaveAnswers.clear();
    EXPECT_EQ(Read(L"old.xml"), before);
    // Puts the good value back; otherwise a bad Name in row 3 could be reported in place of the
    // next case's own error.
    table.Cells = cells;
  }
}

TEST_F(SaveTest, ReopeningTheOpenSetReadsWhatWasSavedToIt) {
  Save(dir + L"\\same.xml");
  OpenSet(dir + L"\\same.xml");
  EXPECT_EQ(table.GetCells(1, 1), L"258");
  table.Cells[{1, 1}] = L"300";
  table.Cells[{1, 2}] = L"Off";
  Save(dir + L"\\same.xml", L"Second");
  // An unsaved edit that the reopening must discard: if the program skipped reading because this
  // set is already open, the cell would show 1 and not 300.
  table.Cells[{1, 1}] = L"1";
  OpenSet(dir + L"\\same.xml");
  EXPECT_TRUE(win.Messages.empty());
  EXPECT_EQ(table.GetCells(1, 1), L"300");
  EXPECT_EQ(table.GetCells(1, 2), L"Off");
  EXPECT_EQ(win.Comment, L"Second");
}

TEST_F(SaveTest, FileNameRules) {
  struct Case {
    std::wstring chosen;  // relative to the scratch folder
    std::wstring written; // empty: refused
  };
  // The length rule counts the name without its extension, so "a.xml" is too short and "ab.xml"
  // passes. The last extension is replaced by a lower-case ".xml": "my.set.xml" stays,
  // "params.txt" becomes "params.xml".
  const Case cases[] = {
      {L"a.xml", L""},
      {L"ab.xml", L"ab.xml"},
      {L"my.set.xml", L"my.set.xml"},
      {L"Data.XML", L"Data.xml"},
      {L"params.txt", L"params.xml"},
      {L"b.txt.d\\p1.txt", L"b.txt.d\\p1.xml"},  // folders keep their names
  };
  // The folder has to exist beforehand, since saving into a missing one is an error, as
  // UnwritablePathIsReportedWithoutLeftovers shows.
  CreateDirectoryW((dir + L"\\b.txt.d").c_str(), nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    win.Messages.clear();
    // Emptied so that a name corrected in an earlier case is not taken for this one's; a name that
    // needs no correction must leave it empty.
    win.SaveFileName.clear();
    Save(dir + L"\\" + c.chosen);
    if (c.written.empty()) {
      EXPECT_EQ(win.Messages, TShownMsgs{Plain(L"You must enter at least more then one character for the filename")});
      EXPECT_TRUE(Read(c.chosen).empty());
    } else {
      EXPECT_TRUE(win.Messages.empty());
      EXPECT_EQ(ListedName(dir + L"\\" + c.written), ExtractFileName(c.written));
      // The dialog offers the corrected name next time.
      const bool corrected = c.written != c.chosen;
      EXPECT_EQ(win.SaveFileName, corrected ? dir + L"\\" + c.written : UnicodeString());
    }
  }
  // The corrected name replaces the chosen one, so no second file appears under "params.txt", and
  // the ".txt" inside the folder name is not rewritten.
  EXPECT_TRUE(Read(L"params.txt").empty());
  EXPECT_TRUE(Read(L"b.xml.d\\p1.xml").empty());
}

TEST_F(SaveTest, DescriptionAndCancelRules) {
  Save(dir + L"\\d.xml", L"x");
  EXPECT_EQ(win.Messages, TShownMsgs{Plain(L"You must enter at least more then one character for the description")});
  EXPECT_EQ(win.SaveAnswers.size(), 1u);  // stopped before the file dialog
  win.SaveAnswers.clear();
  win.Messages.clear();

  // First cancel: the description prompt is dismissed, and no answer for the file dialog is
  // queued. The second run gives a description and cancels the file dialog. Neither may show a
  // message or write a file.
  win.InputAnswers.push_back(std::nullopt);
  tool.Parametersatzspeichern1Click();
  win.InputAnswers.push_back(UnicodeString(L"ok text"));
  win.SaveAnswers.push_back(std::nullopt);
  tool.Parametersatzspeichern1Click();
  EXPECT_TRUE(win.Messages.empty());
  EXPECT_TRUE(Read(L"d.xml").empty());
}

TEST_F(SaveTest, TwoStateValueMatchingNoLimitIsReportedAndLeftEmpty) {
  // "Maybe" is neither the minimum "Off" nor the maximum "On", so there is no 0 or 1 to write. The
  // message does not stop the save: Light becomes an empty element and Name after it is still
  // written.
  table.Cells[{1, 2}] = L"Maybe";
  Save(dir + L"\\bo.xml");
  EXPECT_EQ(win.Messages, TShownMsgs{Plain(L"Tabular value False!")});
  const std::string text = Read(L"bo.xml");
  EXPECT_NE(text.find("    <Light/>\r\n"), std::string::npos);
  EXPECT_NE(text.find("<Name>"), std::string::npos);
}

TEST_F(SaveTest, ConversionErrorWritesNothingAndKeepsTheOldFile) {
  Save(dir + L"\\keep.xml");
  const std::string before = Read(L"keep.xml");
  ASSERT_FALSE(before.empty());
  table.Cells[{1, 1}] = L"12x";
  // Saves once over an existing file and once to a new name. Each attempt adds one error, the old
  // file keeps its bytes and no new file is created.
  Save(dir + L"\\keep.xml");
  Save(dir + L"\\new.xml");
  EXPECT_EQ(win.Errors, (std::vector<UnicodeString>{L"'12x' ist kein gültiger Integer-Wert",
                                                     L"'12x' ist kein gültiger Integer-Wert"}));
  EXPECT_EQ(Read(L"keep.xml"), before);
  EXPECT_TRUE(Read(L"new.xml").empty());
}

TEST_F(SaveTest, UnwritablePathIsReportedWithoutLeftovers) {
  Save(dir + L"\\no such folder\\xy.xml");
  ASSERT_EQ(win.Errors.size(), 1u);
  EXPECT_NE(win.Errors[0].find(L"xy.xml"), UnicodeString::npos);
  // The failed save must not become the current set, so the name after "Parameter set:" stays
  // empty.
  EXPECT_EQ(win.Status, L"Template: tpl.xml  /  Parameter set: ");
}

TEST_F(ParamToolTest, RepeatedKeysWriteEveryValueIntoTheFirstElement) {
  ASSERT_TRUE(OpenTemplate(TemplateXml({{L"K", L"a", L"1", L"0", L"9", L"BYTE"},
                                        {L"J", L"b", L"2", L"0", L"9", L"BYTE"},
                                        {L"K", L"c", L"3", L"0", L"9", L"BYTE"}})));
  // Row 1 writes 1 into the first K, then row 3 finds that same element by its key and overwrites
  // it with 3. The second K is still created, but stays empty.
  Save(dir + L"\\rep.xml");
  const std::string text = TestUtil::ReadFile(dir + L"\\rep.xml");
  // Cuts off the header, so this test does not depend on the checksum or the description.
  const std::string params = text.substr(text.find("<PARAMETER>"));
  EXPECT_EQ(params,
            "<PARAMETER>\r\n    <K>\r\n      <VALUE>3</VALUE>\r\n    </K>\r\n"
            "    <J>\r\n      <VALUE>2</VALUE>\r\n    </J>\r\n    <K/>\r\n  </PARAMETER>\r\n</DORO_CRC>\r\n");
}

TEST_F(ParamToolTest, SaveWithoutTemplateAsksForOne) {
  Save(dir + L"\\x.xml");
  ASSERT_EQ(win.Messages.size(), 1u);
  EXPECT_EQ(win.Messages[0].Text, L"At first open the template!");
  EXPECT_EQ(win.Messages[0].Kind, pmkInformation);
}

}  // namespace
