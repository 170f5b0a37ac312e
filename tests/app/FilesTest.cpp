// Opening templates and parameter sets: what fills the table, and how refused
// or broken files leave everything as it was.
#include "ParamFakes.h"
#include "vcl/SysUtils.h"

namespace {

using namespace ParamColors;

std::wstring SetXml(const std::vector<std::pair<std::wstring, std::wstring>>& values,
                    const std::wstring& comment = L"A set", const std::wstring& beforeParameter = L"") {
  std::wstring x = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<DORO_CRC>";
  x += L"<CRC><VALUE>1</VALUE><VERSION>1.2</VERSION><DEVICE>DevA</DEVICE><VENDOR>ACME</VENDOR>";
  x += L"<COMMENT>" + comment + L"</COMMENT></CRC>" + beforeParameter + L"<PARAMETER>";
  for (const auto& [k, v] : values) x += L"<" + k + L"><VALUE>" + v + L"</VALUE></" + k + L">";
  x += L"</PARAMETER></DORO_CRC>";
  return x;
}

// The same file with a long version number in its declaration.
std::wstring LongVersion(std::wstring xml) {
  const size_t v = xml.find(L"version=\"1.0\"");
  return xml.replace(v, 14, L"version=\"1.0" + std::wstring(90, L'9') + L"\"");
}

const std::vector<TParamDef> kParams = {
    {L"Speed", L"Motor speed", L"100", L"0", L"1000", L"INT", L"Yes", L"Speed in rpm"},
    {L"Light", L"Light on", L"Off", L"Off", L"On", L"BOOL", L"Yes", L"Lamp"},
    {L"Name", L"Device name", L"Unit", L"", L"", L"STRING", L"No", L"Free text"},
};

class FilesTest : public ParamToolTest {
 protected:
  void SetUp() override { ASSERT_TRUE(OpenTemplate(TemplateXml(kParams))); }
  std::vector<UnicodeString> Values() const {
    std::vector<UnicodeString> v;
    for (int r = 1; r < table.RowCount; ++r) v.push_back(table.GetCells(1, r));
    return v;
  }
};

TEST_F(FilesTest, TemplateFillsTableCaptionAndStatus) {
  EXPECT_EQ(table.RowCount, 4);
  EXPECT_EQ(tool.VORLAGEKNOTEN, 3);
  const wchar_t* captions[] = {L"Motor speed", L"Light on", L"Device name"};
  const wchar_t* defaults[] = {L"100", L"Off", L"Unit"};
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(table.GetCells(0, r), captions[r - 1]);
    EXPECT_EQ(table.GetCells(1, r), defaults[r - 1]);
    EXPECT_EQ(table.ColorTo(0, r), clSilver);
    EXPECT_EQ(table.ColorTo(1, r), clWhite);
  }
  EXPECT_EQ(win.Caption, L"QVK_rOrovozeri  <DevA> Release 1.2");
  EXPECT_EQ(win.Status, L"Template: tpl.xml  /  Parameter set: ");
  EXPECT_EQ(win.Comment, L"-");
  EXPECT_EQ(table.Row, 1);
  EXPECT_EQ(table.Col, 1);
  EXPECT_EQ(win.LastInitialDir, tool.ProgramDir);
  EXPECT_TRUE(win.Messages.empty());
  // The wait shows while the file is read and while the table is filled.
  EXPECT_EQ(win.BusyChanges, (std::vector<bool>{true, false, true, false}));
}

// Generate CRC, opening a set and Save take a while on a large template:
// the wait shows while each works, and is taken back for every message
// (the fake window checks that) and comes again after it.
TEST_F(FilesTest, TheWaitShowsWhileEachLongCommandWorks) {
  win.BusyChanges.clear();
  EXPECT_FALSE(Generate().empty());
  EXPECT_EQ(win.BusyChanges, (std::vector<bool>{true, false}));

  win.BusyChanges.clear();
  OpenSet(Write(L"odd.xml", SetXml({{L"Speed", L"7"}, {L"Other", L"1"}, {L"Name", L"N"}})));
  EXPECT_EQ(win.Messages, TShownMsgs{Plain(L"The Parameters Other does not match")});
  // Reading the file; importing it, with the message in between.
  EXPECT_EQ(win.BusyChanges, (std::vector<bool>{true, false, true, false, true, false}));

  win.BusyChanges.clear();
  Save(dir + L"\\saved.xml");
  EXPECT_TRUE(FileExists(dir + L"\\saved.xml"));
  // Checking the texts before the file dialog; encoding and writing after it.
  EXPECT_EQ(win.BusyChanges, (std::vector<bool>{true, false, true, false}));
}

// Each template is looked up by its own keys: a second template with the
// same key elsewhere and of another type, and a refused one, leave nothing
// of the first behind.
TEST_F(ParamToolTest, EachTemplateIsLookedUpByItsOwnKeys) {
  ASSERT_TRUE(OpenTemplate(TemplateXml({{L"K", L"k", L"1", L"0", L"9", L"BYTE"},
                                        {L"J", L"j", L"2", L"0", L"9", L"BYTE"}}),
                           L"one.xml"));
  ASSERT_TRUE(OpenTemplate(TemplateXml({{L"J", L"j", L"2", L"0", L"9", L"LONG"},
                                        {L"L", L"l", L"3", L"0", L"9", L"BYTE"},
                                        {L"K", L"k", L"4", L"0", L"9", L"INT"}}),
                           L"two.xml"));
  EXPECT_EQ(tool.Get_Datatype(L"K"), L"INT");
  EXPECT_EQ(tool.Get_Datatype(L"J"), L"LONG");
  EXPECT_EQ(tool.Vorlagenindex(3), 3);
  std::vector<uint8_t> data;
  tool.ComputeChecksum(data);
  EXPECT_EQ(data, (std::vector<uint8_t>{0, 0, 0, 0, 2, 3, 0, 4}));

  // A set of parameters offered as a template is refused and closes it.
  win.OpenAnswers.push_back(Write(L"set.xml", L"<R><CRC><DEFAULT/></CRC><PARAMETER><K><TYPE>BOOL</TYPE></K>"
                                              L"</PARAMETER></R>"));
  tool.VorlageoeffnenClick();
  EXPECT_FALSE(tool.TemplateOpen());
  EXPECT_EQ(tool.Get_Datatype(L"K"), L"");
  EXPECT_EQ(tool.Vorlagenindex(3), 3);
}

TEST_F(FilesTest, ElementsAreFoundByNameAndCommentsShiftNothing) {
  const std::wstring xml =
      L"<?xml version=\"1.0\"?>\n<!-- device template -->\n<ROOT><!-- head --><PARAMETER>"
      L"<!-- first --><A><CAPTION>Al<I>ph</I>a</CAPTION><DEFAULT>1</DEFAULT><TYPE>BYTE</TYPE></A>"
      L"<?pi x?><B><DEFAULT>2</DEFAULT><CAPTION>Be<!-- mixed content still reads as text -->ta</CAPTION>"
      L"<TYPE>BYTE</TYPE></B></PARAMETER>"
      L"<CRC><DEVICE>D</DEVICE><VERSION>3</VERSION><DEFAULT><!--x--></DEFAULT></CRC></ROOT>";
  ASSERT_TRUE(OpenTemplate(xml, L"commented.xml"));
  EXPECT_EQ(tool.VORLAGEKNOTEN, 2);
  EXPECT_EQ(Values(), (std::vector<UnicodeString>{L"1", L"2"}));
  EXPECT_EQ(table.GetCells(0, 1), L"Alpha");
  EXPECT_EQ(table.GetCells(0, 2), L"Beta");
  EXPECT_EQ(tool.Get_ParaName(2), L"B");
  EXPECT_EQ(win.Caption, L"QVK_rOrovozeri  <D> Release 3");
}

TEST_F(FilesTest, RefusedOrBrokenTemplatesLeaveTheTable) {
  table.Cells[{1, 1}] = L"555";
  const auto before = table.Cells;
  struct Case {
    const wchar_t* name;
    std::wstring xml;  // empty: the file does not exist
    const wchar_t* message;  // plain message, or nullptr when an error is reported
  };
  const Case cases[] = {
      {L"broken.xml", L"<ROOT><CRC><DEFAULT>1</DEFAULT></CRC><PARAMETER>", nullptr},
      {L"missing.xml", L"", nullptr},
      {L"set.xml", SetXml({{L"Speed", L"1"}}), L"This Template is a set of parameter!"},
      {L"emptydefault.xml", L"<R><CRC><DEFAULT></DEFAULT></CRC><PARAMETER/></R>", L"This Template is a set of parameter!"},
      {L"nodefault.xml", L"<R><CRC/><PARAMETER><A/></PARAMETER></R>", L"This Template is a set of parameter!"},
      // A version number the system's parser would not survive.
      {L"longversion.xml", LongVersion(TemplateXml(kParams)), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(OpenTemplate(TemplateXml(kParams), L"good.xml"));
    table.Cells = before;
    win.Messages.clear();
    win.Errors.clear();
    const UnicodeString path = c.xml.empty() ? dir + L"\\" + c.name : Write(c.name, c.xml);
    win.OpenAnswers.push_back(path);
    tool.VorlageoeffnenClick();
    EXPECT_FALSE(tool.TemplateOpen());
    EXPECT_EQ(table.Cells, before);
    EXPECT_EQ(table.RowCount, 4);
    if (c.message) {
      EXPECT_EQ(win.Messages, TShownMsgs{Plain(c.message)});
      EXPECT_TRUE(win.Errors.empty());
    } else {
      EXPECT_TRUE(win.Messages.empty());
      ASSERT_EQ(win.Errors.size(), 1u);
      EXPECT_FALSE(win.Errors[0].empty());
      if (c.xml.find(L"1.09") != std::wstring::npos) {
        EXPECT_NE(win.Errors[0].find(L"Zeile: 1\r\n"), std::wstring::npos);
      }
    }
    // With no template open the commands say so although rows still show.
    win.Messages.clear();
    tool.Button_berechnenClick();
    Save(dir + L"\\never.xml");
    EXPECT_EQ(win.Messages, (TShownMsgs{Information(L"Please first open the template!"),
                                        Information(L"At first open the template!")}));
    EXPECT_FALSE(TestUtil::ReadFile(dir + L"\\never.xml").size());
  }
}

TEST_F(FilesTest, CancelledDialogChangesNothing) {
  table.Cells[{1, 1}] = L"5";
  win.OpenAnswers.push_back(std::nullopt);
  tool.VorlageoeffnenClick();
  win.OpenAnswers.push_back(std::nullopt);
  tool.ParametersatzoeffnenClick();
  EXPECT_TRUE(tool.TemplateOpen());
  EXPECT_EQ(table.GetCells(1, 1), L"5");
  EXPECT_TRUE(win.Messages.empty());
}

TEST_F(FilesTest, SetFillsValuesByKeyAndMarksThem) {
  // Another order than the template's; the BOOL decided by its key's row.
  OpenSet(Write(L"s.xml", SetXml({{L"Name", L"Box"}, {L"Light", L"1"}, {L"Speed", L"250"}}, L"Bench setup")));
  EXPECT_TRUE(win.Messages.empty());
  EXPECT_EQ(Values(), (std::vector<UnicodeString>{L"250", L"On", L"Box"}));
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(table.ColorTo(1, r), clWindow);
  EXPECT_EQ(win.Comment, L"Bench setup");
  EXPECT_EQ(win.Status, L"Template: tpl.xml  /  Parameter set: s.xml");
  EXPECT_EQ(tool.PARAMETERKNOT, 3);

  // Any BOOL value other than "1" shows the MIN text.
  for (const wchar_t* v : {L"0", L"", L"true", L"On"}) {
    SCOPED_TRACE(v);
    OpenSet(Write(std::wstring(L"b") + (v[0] ? v : L"empty") + L".xml",
                  SetXml({{L"Speed", L"1"}, {L"Light", v}, {L"Name", L"n"}})));
    EXPECT_EQ(table.GetCells(1, 2), L"Off");
  }
}

TEST_F(FilesTest, UnmatchedAndRepeatedKeysLeaveRowsRed) {
  OpenSet(Write(L"s1.xml", SetXml({{L"Speed", L"7"}, {L"Other", L"1"}, {L"Name", L"N"}})));
  EXPECT_EQ(win.Messages, TShownMsgs{Plain(L"The Parameters Other does not match")});
  EXPECT_EQ(Values(), (std::vector<UnicodeString>{L"7", L"Off", L"N"}));
  EXPECT_EQ(table.ColorTo(1, 1), clWindow);
  EXPECT_EQ(table.ColorTo(1, 2), clRed);
  EXPECT_EQ(table.ColorTo(1, 3), clWindow);

  win.Messages.clear();
  OpenSet(Write(L"s2.xml", SetXml({{L"Speed", L"8"}, {L"Speed", L"9"}, {L"Name", L"M"}})));
  EXPECT_TRUE(win.Messages.empty());
  EXPECT_EQ(table.GetCells(1, 1), L"9");
  EXPECT_EQ(table.ColorTo(1, 2), clRed);
}

TEST_F(FilesTest, ParameterElementIsFoundByNameNotPosition) {
  OpenSet(Write(L"c.xml", SetXml({{L"Speed", L"11"}, {L"Light", L"1"}, {L"Name", L"C"}}, L"x",
                                 L"<!-- note --><EXTRA><A/><B/></EXTRA>")));
  EXPECT_TRUE(win.Messages.empty());
  EXPECT_EQ(Values(), (std::vector<UnicodeString>{L"11", L"On", L"C"}));
}

TEST_F(FilesTest, RefusedOrBrokenSetsLeaveTheTable) {
  table.Cells[{1, 1}] = L"321";
  const auto before = table.Cells;
  struct Case {
    const wchar_t* name;
    std::wstring xml;
    const wchar_t* message;
  };
  const Case cases[] = {
      {L"tplagain.xml", TemplateXml(kParams), L"This XML file is a Template!"},
      {L"fewer.xml", SetXml({{L"Speed", L"1"}, {L"Light", L"1"}}), L"Wrong parameter set"},
      {L"other.xml", SetXml({{L"X", L"1"}, {L"Y", L"1"}, {L"Z", L"1"}, {L"W", L"1"}}), L"Wrong parameter set"},
      {L"broken.xml", L"<DORO_CRC><CRC></DORO_CRC>", nullptr},
      {L"missing.xml", L"", nullptr},
      {L"longversion.xml", LongVersion(SetXml({{L"Speed", L"1"}, {L"Light", L"1"}, {L"Name", L"N"}})), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    win.Messages.clear();
    win.Errors.clear();
    OpenSet(c.xml.empty() ? dir + L"\\" + c.name : Write(c.name, c.xml));
    EXPECT_EQ(table.Cells, before);
    EXPECT_TRUE(tool.TemplateOpen());
    if (c.message) {
      EXPECT_EQ(win.Messages, TShownMsgs{Plain(c.message)});
    } else {
      EXPECT_TRUE(win.Messages.empty());
      EXPECT_EQ(win.Errors.size(), 1u);
      EXPECT_FALSE(tool.ParameterSetOpen());
    }
  }
}

TEST_F(ParamToolTest, SetWithoutTemplateIsRefused) {
  win.OpenAnswers.push_back(dir + L"\\x.xml");
  tool.ParametersatzoeffnenClick();
  ASSERT_EQ(win.Messages.size(), 1u);
  EXPECT_EQ(win.Messages[0].Text, L"At first open the template!");
  EXPECT_EQ(win.Messages[0].Kind, pmkInformation);
  EXPECT_EQ(win.OpenAnswers.size(), 1u);  // no dialog was shown
}

TEST_F(ParamToolTest, RepeatedTemplateKeys) {
  ASSERT_TRUE(OpenTemplate(TemplateXml({{L"K", L"first", L"1", L"0", L"9", L"BYTE"},
                                        {L"J", L"other", L"2", L"0", L"9", L"BYTE"},
                                        {L"K", L"second", L"3", L"0", L"9", L"INT"}})));
  EXPECT_EQ(tool.Vorlagenindex(1), 3);
  EXPECT_EQ(tool.Vorlagenindex(2), 2);
  EXPECT_EQ(tool.Get_Datatype(L"K"), L"BYTE");
  // Both K rows encode as BYTE from the last K row's value.
  std::vector<uint8_t> data;
  tool.ComputeChecksum(data);
  EXPECT_EQ(data, (std::vector<uint8_t>{0, 3, 2, 3}));
}

}  // namespace
