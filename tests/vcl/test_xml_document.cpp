/*
 * Exercises TXMLDocument and the node, list and copy types around it on real files, streams and
 * strings, then checks a separate byte-level reader against it. The fixture tests start from one
 * template written to a temporary folder and drive a document through load, lookup, change and
 * save, looking at node values as well as at the exact bytes on disk. Refused input has to raise,
 * leave the document closed and, when saving, leave the target file as it was. The two fuzz tests
 * feed mutated seeds through the same paths. In the plain reader tests the DOM result is the
 * reference: both sides are turned into TXMLNodeCopy trees and compared.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/Fuzz.h"
#include "common/TestUtil.h"
#include "vcl/XMLDoc.h"

namespace {

// A template-like file: declaration, comments before the root and between
// elements, attributes, an entity, an empty element and a non-ASCII text.
const char* const kTemplate =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<!-- Template of the test device -->\r\n"
    "<TEMPLATE>\r\n"
    "  <CRC>\r\n"
    "    <DEVICE>Pumpe \xC3\x84" "7</DEVICE>\r\n"
    "    <VERSION>1.2</VERSION>\r\n"
    "    <!-- byte order -->\r\n"
    "    <ENDIAN>BigEndian</ENDIAN>\r\n"
    "    <DEFAULT>1</DEFAULT>\r\n"
    "  </CRC>\r\n"
    "  <PARAMETER>\r\n"
    "    <SPEED unit=\"rpm\" scale='10'>\r\n"
    "      <CAPTION>Speed</CAPTION>\r\n"
    "      <DEFAULT>100</DEFAULT>\r\n"
    "      <MIN>0</MIN><MAX>1000</MAX>\r\n"
    "      <TYPE>INT</TYPE>\r\n"
    "    </SPEED>\r\n"
    "    <!-- switches follow -->\r\n"
    "    <MODE><CAPTION>Mode &amp; flags</CAPTION><DEFAULT/><TYPE>BOOL</TYPE></MODE>\r\n"
    "  </PARAMETER>\r\n"
    "</TEMPLATE>\r\n";

// SetUp only writes the template; loading is left to each test, because several of them need a
// closed or a different document first. File names are appended directly to dir, so it has to end
// in a path separator for the files to lie inside it.
struct XmlFixture : ::testing::Test {
  UnicodeString dir = TestUtil::TempDir();
  // Built from dir, so it must stay declared after it: members are initialized in the order of
  // declaration.
  UnicodeString path = dir + L"template.xml";
  // Held by pointer so that a test can destroy the component early and look at the node handles
  // that remain.
  std::unique_ptr<TXMLDocument> doc = std::make_unique<TXMLDocument>(nullptr);

  void SetUp() override { TestUtil::WriteFile(path, kTemplate); }
  // Asks the document anew on each call, so it follows a reload to the new tree, while a handle
  // stored earlier does not. It raises EXMLDocError when the document is closed, and it cannot be
  // used after doc.reset().
  IXMLNodePtr Root() { return doc->GetDocumentElement(); }
};

bool Contains(const UnicodeString& s, const UnicodeString& part) { return s.find(part) != UnicodeString::npos; }

}  // namespace

TEST_F(XmlFixture, ReadsTemplateStructureAndTexts) {
  // Setting the name alone does not read the file; activation does.
  doc->SetFileName(path);
  doc->SetActive(true);
  ASSERT_TRUE(doc->GetActive());
  EXPECT_EQ(doc->GetEncoding(), L"UTF-8");
  EXPECT_EQ(doc->GetVersion(), L"1.0");

  // Declaration, comment, root; whitespace between elements is not kept.
  IXMLNodeListPtr top = doc->GetChildNodes();
  // An assertion that ends the test, since the following lines index into this list.
  ASSERT_EQ(top->GetCount(), 3);
  EXPECT_EQ(top->GetNodes(0)->GetNodeType(), ntProcessingInstr);
  EXPECT_EQ(top->GetNodes(1)->GetNodeType(), ntComment);
  EXPECT_EQ(top->GetNodes(1)->GetText(), L" Template of the test device ");
  EXPECT_EQ(Root()->GetNodeName(), L"TEMPLATE");

  IXMLNodePtr crc = Root()->GetChildNodes()->GetNodes(L"CRC");
  // Comments count as children.
  EXPECT_EQ(crc->GetChildNodes()->GetCount(), 5);
  // Index 2 because the comment sits between VERSION (1) and ENDIAN (3) in the source order.
  EXPECT_EQ(crc->GetChildNodes()->GetNodes(2)->GetNodeName(), L"#comment");
  EXPECT_EQ((*crc->GetChildNodes())[L"DEVICE"]->GetText(), L"Pumpe \u00C47");
  EXPECT_EQ(crc->GetChildValues(L"ENDIAN"), L"BigEndian");
  // The text inside an element is a child node too, so a leaf holding "1" has children.
  EXPECT_TRUE((*crc->GetChildNodes())[L"DEFAULT"]->GetHasChildNodes());
  EXPECT_FALSE(crc->GetIsTextElement());
  EXPECT_TRUE(crc->GetHasChildNodes());

  IXMLNodePtr params = (*Root()->GetChildNodes())[L"PARAMETER"];
  // SPEED, the comment and MODE; that is why MODE is fetched with index 2 below.
  ASSERT_EQ(params->GetChildNodes()->GetCount(), 3);
  IXMLNodePtr speed = params->GetChildNodes()->GetNodes(0);
  EXPECT_EQ(speed->GetNodeName(), L"SPEED");
  EXPECT_EQ(speed->GetChildNodes()->GetCount(), 5);
  EXPECT_EQ(speed->GetAttributes(L"unit"), L"rpm");
  EXPECT_EQ(speed->GetAttributes(L"scale"), L"10");
  EXPECT_TRUE(speed->HasAttribute(L"unit"));
  EXPECT_FALSE(speed->HasAttribute(L"UNIT"));  // names are case-sensitive
  // A missing attribute reads as empty text and does not raise, so only HasAttribute can tell it
  // from an attribute that is present but empty.
  EXPECT_EQ(speed->GetAttributes(L"missing"), L"");

  IXMLNodePtr mode = params->GetChildNodes()->GetNodes(2);
  EXPECT_EQ(mode->GetChildValues(L"CAPTION"), L"Mode & flags");
  // An empty element is neither a parent nor a text element, yet its text can be read as "". An
  // element with element children, such as CRC, raises instead.
  IXMLNodePtr emptyDefault = (*mode->GetChildNodes())[L"DEFAULT"];
  EXPECT_FALSE(emptyDefault->GetHasChildNodes());
  EXPECT_FALSE(emptyDefault->GetIsTextElement());
  EXPECT_EQ(emptyDefault->GetText(), L"");
  EXPECT_TRUE((*mode->GetChildNodes())[L"TYPE"]->GetIsTextElement());
  // Handles to the same node compare equal even when they were obtained along different ways, here
  // by going down from the root and by going up from the child.
  EXPECT_EQ(mode->GetParentNode(), params);
  EXPECT_EQ(mode->GetOwnerDocument(), doc.get());
}

TEST_F(XmlFixture, MissingChildIsCreatedEmptyOnce) {
  doc->LoadFromFile(path);
  IXMLNodeListPtr rootChildren = Root()->GetChildNodes();
  // Taken before the first lookup, because with auto-creation on the lookup itself changes the
  // count.
  const Integer before = rootChildren->GetCount();

  IXMLNodePtr missing = (*rootChildren)[L"MISSING"];
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->GetNodeType(), ntElement);
  EXPECT_EQ(missing->GetText(), L"");
  EXPECT_FALSE(missing->GetHasChildNodes());
  // Appended last, shown in the document, and found again rather than
  // created a second time.
  EXPECT_EQ(rootChildren->GetCount(), before + 1);
  EXPECT_EQ(rootChildren->Last(), missing);
  EXPECT_EQ((*rootChildren)[L"MISSING"], missing);
  EXPECT_EQ(rootChildren->GetCount(), before + 1);
  // The new element directly precedes the closing tag: the line breaks of the file were dropped on
  // loading and no indentation is switched on.
  EXPECT_TRUE(Contains(doc->GetXML(), L"<MISSING/></TEMPLATE>"));

  // Deeper paths read as empty text too; the tool relies on it.
  EXPECT_EQ(Root()->GetChildNodes()->GetNodes(L"CRC")->GetChildValues(L"VENDOR"), L"");
  // Each step of such a chain adds its element, so this read leaves NOPE with a child DEEPER in
  // the document.
  EXPECT_EQ((*(*Root()->GetChildNodes())[L"NOPE"]->GetChildNodes())[L"DEEPER"]->GetText(), L"");

  // Without auto-creation a missing name raises and FindNode answers nullptr.
  doc->SetOptions(doc->GetOptions() - TXMLDocOptions{doNodeAutoCreate});
  // Must run with the option off to mean anything for the lookups by name that follow, which would
  // otherwise add ABSENT and succeed.
  EXPECT_EQ(rootChildren->FindNode(L"ABSENT"), nullptr);
  try {
    rootChildren->GetNodes(L"ABSENT");
    // FAIL leaves the test function at once. The tests that loop over cases use ADD_FAILURE, which
    // lets the remaining cases run.
    FAIL() << "no exception";
  } catch (const EXMLDocError& e) {
    EXPECT_TRUE(Contains(e.Message, L"\"ABSENT\"")) << WideToUtf8(e.Message);
  }
  EXPECT_EQ(rootChildren->IndexOf(L"ABSENT"), -1);
}

TEST_F(XmlFixture, TextOfElementWithChildrenRaisesAndSettingTextReplacesThem) {
  doc->LoadFromFile(path);
  IXMLNodePtr crc = (*Root()->GetChildNodes())[L"CRC"];
  try {
    crc->GetText();
    FAIL() << "no exception";
  } catch (const EXMLDocError& e) {
    EXPECT_TRUE(Contains(e.Message, L"\"CRC\"")) << WideToUtf8(e.Message);
  }
  // Mixed content is not a text element either.
  doc->LoadFromXML(L"<r><m>a<!--c--></m></r>");
  // The element m holds the text "a" and a comment, so it has two children and GetText has no
  // single text to return.
  EXPECT_THROW((*Root()->GetChildNodes())[L"m"]->GetText(), EXMLDocError);

  doc->LoadFromFile(path);
  // Fetched again because each load builds a new tree; the earlier handle belongs to the one that
  // was replaced.
  crc = (*Root()->GetChildNodes())[L"CRC"];
  IXMLNodePtr oldDevice = (*crc->GetChildNodes())[L"DEVICE"];
  crc->SetText(L"a < b & c");
  EXPECT_TRUE(crc->GetIsTextElement());
  // The former children, the comment among them, are gone and one text node stands in their place.
  EXPECT_EQ(crc->GetChildNodes()->GetCount(), 1);
  EXPECT_EQ(crc->GetText(), L"a < b & c");
  // Replacing the content detaches the old children but does not invalidate handles to them.
  EXPECT_EQ(oldDevice->GetParentNode(), nullptr);
  EXPECT_TRUE(Contains(doc->GetXML(), L"<CRC>a &lt; b &amp; c</CRC>"));

  // Empty text removes the text node instead of leaving an empty one behind, so the element is
  // childless again.
  crc->SetText(L"");
  EXPECT_FALSE(crc->GetHasChildNodes());
  EXPECT_EQ(crc->GetText(), L"");
}

TEST_F(XmlFixture, MalformedXmlRaisesWithReasonLineAndPosition) {
  struct Case {
    const char* xml;
    long line, pos;
    const wchar_t* reasonPart;
  } cases[] = {
      {"<a>\n <b>\n</a>", 3, 1, L"does not match"},
      {"<a>\n  <b>text</b>\n", 1, 1, L"not closed"},
      {"<a x=1/>", 1, 6, L"quotation mark"},
      {"<a x='1' x='2'/>", 1, 10, L"Duplicate attribute"},
      {"<a/><b/>", 1, 5, L"one top level element"},
      {"hello <a/>", 1, 1, L"top level"},
      {"<a>&nbsp;</a>", 1, 4, L"undefined entity"},
      {"<?xml version=\"1.0\"?>\n<!-- only a comment -->\n", 3, 1, L"top level element"},
      {"<a><!-- open </a>", 1, 4, L"comment"},
      // No document type definitions: they could pull in other files.
      {"<?xml version=\"1.0\"?>\n <!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", 2, 2, L"DTD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    TestUtil::WriteFile(path, c.xml);
    doc->SetFileName(path);
    try {
      doc->SetActive(true);
      ADD_FAILURE() << "no exception";
    } catch (const EDOMParseError& e) {
      const std::string msg = WideToUtf8(e.Message);
      EXPECT_TRUE(Contains(e.Message, c.reasonPart)) << msg;
      EXPECT_TRUE(Contains(e.Message, L"Zeile: " + std::to_wstring(c.line) + L"\r\n")) << msg;
      EXPECT_TRUE(Contains(e.Message, L"Position: " + std::to_wstring(c.pos))) << msg;
      // The message has to name the file, as the caller may have set the name long before the
      // activation that fails.
      EXPECT_TRUE(Contains(e.Message, path)) << msg;
    }
    // A failed activation must not leave the document half open.
    EXPECT_FALSE(doc->GetActive());
    // The same path is used for the next case, so the name is cleared to start each round from a
    // document without a file.
    doc->SetFileName(L"");
  }
  // An empty text and text without a root raise from LoadFromXML as well.
  EXPECT_THROW(doc->LoadFromXML(L""), EDOMParseError);
  EXPECT_THROW(doc->LoadFromXML(L"<a><b></a>"), EDOMParseError);
  EXPECT_FALSE(doc->GetActive());
}

// Inputs that end the process inside the system's XML parser (found by the
// fuzz runs) are refused before they reach it, as parse errors; the component
// goes on working. One fixture per kind of input, each way in.
TEST_F(XmlFixture, InputsThePlatformParserDoesNotSurviveAreRefusedFirst) {
  // 100 characters in all: "1.0" followed by 97 nines. The second case uses a version of 20
  // characters, which must be refused as well.
  const std::string longVersion = "1.0" + std::string(97, '9');
  struct Case {
    const char* name;
    std::string bytes;  // as read from a file; text way in: the same decoded
    long line, pos;
  } cases[] = {
      {"long version", "<?xml version=\"" + longVersion + "\" encoding=\"UTF-8\"?>\r\n<a/>", 1, 16},
      {"long version, no encoding", "<?xml version='1.0" + std::string(17, '0') + "'?><a/>", 1, 16},
      {"long version after blanks", " \r\n <?xml version=\"" + longVersion + "\"?><a/>", 2, 17},
      {"long version after a byte-order mark", "\xEF\xBB\xBF<?xml version=\"" + longVersion + "\"?><a/>", 1, 16},
  };
  // Little-endian UTF-16: each ASCII byte is followed by a zero byte, and the optional mark is FF
  // FE. It works for ASCII input only, since a byte above 0x7F would need decoding first.
  auto utf16 = [](const std::string& ascii, bool bom) {
    std::string r = bom ? "\xFF\xFE" : "";
    for (char c : ascii) r += std::string{c, '\0'};
    return r;
  };
  // The expected position is the first character of the version value: <?xml version=" takes 15
  // characters, so the value starts at 16. One blank before the declaration makes it 17, and a
  // byte-order mark does not count.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The UTF-8 mark is cut off because its three bytes are not ASCII: they must not be widened by
    // utf16, nor end up in the text handed to LoadFromXML.
    const std::string ascii = c.bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? c.bytes.substr(3) : c.bytes;
    // UTF-16 without a byte-order mark is told by its "<" at the very start.
    std::vector<std::string> inputs = {c.bytes, utf16(ascii, true)};
    // Leaves out the case that begins with a blank, which has no "<" at the start to tell the
    // encoding by.
    if (ascii[0] == '<') inputs.push_back(utf16(ascii, false));
    for (const std::string& bytes : inputs) {
      TestUtil::WriteFile(path, bytes);
      try {
        doc->LoadFromFile(path);
        ADD_FAILURE() << "no exception";
      } catch (const EDOMParseError& e) {
        // The reason must be the version for the UTF-16 inputs too, even where their declaration
        // says UTF-8, which shows that this check comes before any complaint about the encoding.
        EXPECT_TRUE(Contains(e.Message, L"version")) << WideToUtf8(e.Message);
        // The line break after the number is part of the pattern so that an expected 1 does not
        // match a 10 or 16.
        EXPECT_TRUE(Contains(e.Message, L"Zeile: " + std::to_wstring(c.line) + L"\r\n")) << WideToUtf8(e.Message);
        EXPECT_TRUE(Contains(e.Message, L"Position: " + std::to_wstring(c.pos) + L"\r\n")) << WideToUtf8(e.Message);
      }
      EXPECT_FALSE(doc->GetActive());
    }
    EXPECT_THROW(doc->LoadFromXML(Utf8ToWide(ascii)), EDOMParseError);
    EXPECT_FALSE(doc->GetActive());
    // Still working: a good document loads.
    doc->LoadFromXML(L"<ok/>");
    EXPECT_EQ(Root()->GetNodeName(), L"ok");
  }
  // Short versions, and declarations the parser refuses itself, go through as before.
  doc->LoadFromXML(L"<?xml version=\"1.12345678\" encoding=\"windows-1252\" standalone=\"yes\"?><a/>");
  // A version of ten characters still loads, so the refusal above must not reach down to that
  // length.
  EXPECT_TRUE(doc->GetActive());
  for (const wchar_t* bad : {L"<?xml version=\"2.0\"?><a/>", L"<?xml encoding=\"UTF-8\"?><a/>",
                             L"<?xml version=\"1.0\" encoding=\"UTF 8\"?><a/>", L"<?xml version=\"1.0\" standalone=\"maybe\"?><a/>",
                             L"<?xml version=\"1.0\" x=\"1\"?><a/>", L"<?xml version=\"1.0\"<a/>"}) {
    SCOPED_TRACE(WideToUtf8(bad));
    try {
      doc->LoadFromXML(bad);
      ADD_FAILURE() << "no exception";
    } catch (const EDOMParseError& e) {
      EXPECT_TRUE(Contains(e.Message, L"Zeile: 1\r\n")) << WideToUtf8(e.Message);
    }
  }
}

TEST_F(XmlFixture, MissingOrUnreadableFileRaisesNamingIt) {
  // A missing file, a missing folder and a path that is itself a folder all have to end in the
  // same exception type with the name in quotes.
  const UnicodeString cases[] = {dir + L"no_such_file.xml", dir + L"no_dir\\x.xml", dir /* a folder */};
  for (const auto& name : cases) {
    SCOPED_TRACE(WideToUtf8(name));
    doc->SetFileName(name);
    try {
      doc->SetActive(true);
      ADD_FAILURE() << "no exception";
    } catch (const EDOMParseError& e) {
      EXPECT_TRUE(Contains(e.Message, L"\"" + name + L"\"")) << WideToUtf8(e.Message);
    }
    EXPECT_FALSE(doc->GetActive());
  }
  EXPECT_THROW(doc->LoadFromFile(dir + L"gone.xml"), EDOMParseError);
}

TEST_F(XmlFixture, FileNameOfOpenDocumentDoesNotReloadButLoadFromFileDoes) {
  doc->SetFileName(path);
  doc->SetActive(true);
  (*Root()->GetChildNodes())[L"ADDED"];
  // Replaced behind the back of the open document, so that the root name shows whether the old
  // tree or the file is being read.
  TestUtil::WriteFile(path, "<OTHER/>");

  // Setting the name the document already has neither closes nor reloads it, and activating an
  // active document does nothing, so unsaved changes survive both calls.
  doc->SetFileName(path);
  doc->SetActive(true);
  EXPECT_EQ(Root()->GetNodeName(), L"TEMPLATE");
  // FindNode and not the index operator: with auto-creation on, the operator would add a lost
  // ADDED and hide the loss.
  EXPECT_NE(Root()->GetChildNodes()->FindNode(L"ADDED"), nullptr);

  doc->LoadFromFile(path);
  EXPECT_EQ(Root()->GetNodeName(), L"OTHER");

  // Clearing the name closes; another name closes too, and opens that file.
  doc->SetFileName(L"");
  EXPECT_FALSE(doc->GetActive());
  EXPECT_THROW(doc->GetDocumentElement(), EXMLDocError);
  TestUtil::WriteFile(dir + L"b.xml", "<B/>");
  doc->SetFileName(path);
  doc->SetActive(true);
  doc->SetFileName(dir + L"b.xml");
  EXPECT_FALSE(doc->GetActive());
  doc->SetActive(true);
  EXPECT_EQ(Root()->GetNodeName(), L"B");
}

TEST_F(XmlFixture, SaveAndReloadKeepDeclarationEncodingAndComments) {
  // The euro sign shows how each encoding copes: three bytes in UTF-8, the single byte 0x80 in
  // windows-1252, and in ISO-8859-1, which lacks it, the reference &#8364; (0x20AC is 8364). The
  // literals are split before the "e" because it is a hex digit and would be taken into the \x
  // escape.
  struct Case {
    const wchar_t* encoding;
    const char* declaration;
    const char* bytesOfText;  // how "Grüße €" must appear in the file
  } cases[] = {
      {L"UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC"},
      {L"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n", "Gr\xFC\xDF" "e &#8364;"},
      {L"windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n", "Gr\xFC\xDF" "e \x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.encoding));
    doc->LoadFromFile(path);
    // The template declares UTF-8, so for the other two cases this has to change both the
    // declaration and the bytes written.
    doc->SetEncoding(c.encoding);
    (*(*Root()->GetChildNodes())[L"CRC"]->GetChildNodes())[L"COMMENT"]->SetText(L"Gr\u00FC\u00DFe \u20AC");
    // Holds quotes, an ampersand and angle brackets, so the attribute survives the round trip only
    // if it is escaped on writing and resolved on reading.
    Root()->SetAttributes(L"note", L"\"q\" & <t>");
    const UnicodeString out = dir + L"out.xml";
    doc->SaveToFile(out);

    const std::string bytes = TestUtil::ReadFile(out);
    // rfind with a start of 0 can match only at the very beginning, so this also rules out
    // anything written before the declaration.
    EXPECT_EQ(bytes.rfind(c.declaration, 0), 0u) << bytes.substr(0, 60);
    // The tag is searched without its ">" because the note attribute now follows the name.
    EXPECT_NE(bytes.find("<!-- Template of the test device -->\r\n<TEMPLATE"), std::string::npos);
    EXPECT_NE(bytes.find(std::string("<COMMENT>") + c.bytesOfText + "</COMMENT>"), std::string::npos) << bytes;

    // A second component, so that what it reports can come only from the file.
    TXMLDocument again(nullptr);
    again.LoadFromFile(out);
    EXPECT_EQ(again.GetEncoding(), c.encoding);
    EXPECT_EQ(again.GetVersion(), L"1.0");
    IXMLNodePtr root = again.GetDocumentElement();
    EXPECT_EQ(root->GetAttributes(L"note"), L"\"q\" & <t>");
    EXPECT_EQ((*(*root->GetChildNodes())[L"CRC"]->GetChildNodes())[L"COMMENT"]->GetText(), L"Gr\u00FC\u00DFe \u20AC");
    EXPECT_EQ(again.GetChildNodes()->GetNodes(1)->GetNodeType(), ntComment);
    // Saving what was read gives the same bytes again.
    again.SaveToFile(dir + L"again.xml");
    EXPECT_EQ(TestUtil::ReadFile(dir + L"again.xml"), bytes);
  }
}

TEST_F(XmlFixture, SkeletonFilledAndSavedTwiceGivesTheSameFile) {
  // The way a parameter set is written: a skeleton file, loaded, filled.
  const std::string skeleton =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- Actual XML file to set the parameters-->\r\n"
      "<DORO_CRC>\r\n</DORO_CRC>\r\n";
  const UnicodeString out = dir + L"set.xml";
  std::string first;
  for (int round = 0; round < 2; ++round) {
    TestUtil::WriteFile(out, skeleton);
    doc->SetFileName(out);
    // Needed besides SetFileName: in the second round the document is still open under this name,
    // and setting it again would keep the tree of the first round.
    doc->LoadFromFile(out);
    doc->SetEncoding(L"UTF-8");
    // The skeleton has no CRC, so this lookup creates it. SetChildValues then creates VALUE in it
    // the same way.
    IXMLNodePtr crc = (*Root()->GetChildNodes())[L"CRC"];
    crc->SetChildValues(L"VALUE", L"4294967295");
    IXMLNodePtr parameter = Root()->AddChild(L"PARAMETER");
    (*parameter->AddChild(L"SPEED")->GetChildNodes())[L"VALUE"]->SetText(L"100");
    parameter->AddChild(L"MODE");
    doc->SaveToFile(out);
    // A change between two saves to the same file: the second save has to replace the first
    // completely, without remains of the shorter text.
    crc->SetChildValues(L"COMMENT", L"first set");
    doc->SaveToFile(out);
    const std::string bytes = TestUtil::ReadFile(out);
    // The first round only records the bytes; the comparison counts from the second one on.
    if (round == 0) first = bytes;
    EXPECT_EQ(bytes, first);
  }
  EXPECT_EQ(first,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- Actual XML file to set the parameters-->\r\n"
            "<DORO_CRC><CRC><VALUE>4294967295</VALUE><COMMENT>first set</COMMENT></CRC>"
            "<PARAMETER><SPEED><VALUE>100</VALUE></SPEED><MODE/></PARAMETER></DORO_CRC>\r\n");
}

TEST_F(XmlFixture, NodeHandlesKeepIdentityAndListOperationsFollowTheDom) {
  doc->LoadFromXML(L"<r><a/><b/><c/></r>");
  IXMLNodeListPtr list = Root()->GetChildNodes();
  // All three handles are taken before anything moves; they follow their nodes, not their
  // positions.
  IXMLNodePtr a = list->GetNodes(0), b = list->GetNodes(1), c = list->GetNodes(2);
  EXPECT_EQ(list->GetNodes(L"b"), b);
  EXPECT_EQ(list->IndexOf(c), 2);
  EXPECT_EQ(a->GetNextSibling(), b);
  EXPECT_EQ(c->GetPreviousSibling(), b);
  EXPECT_EQ(c->GetNextSibling(), nullptr);

  // A node has one place in the tree, so adding it again moves it and makes no copy: a b c becomes
  // b c a, and the insertion below makes that c b a.
  list->Add(a);  // moves a to the end
  EXPECT_TRUE(Contains(doc->GetXML(), L"<r><b/><c/><a/></r>"));
  list->Insert(0, c);
  EXPECT_TRUE(Contains(doc->GetXML(), L"<r><c/><b/><a/></r>"));
  EXPECT_EQ(list->IndexOf(a), 2);
  list->Delete(L"b");
  EXPECT_EQ(list->GetCount(), 2);
  // Deleting takes the node out of the tree, but the handle stays valid and reports no parent.
  EXPECT_EQ(b->GetParentNode(), nullptr);
  // A node moved into another parent leaves the first one's list.
  (*c->GetChildNodes()).Add(a);
  // Only c is left: b was deleted, and a now lies one level deeper.
  EXPECT_EQ(list->GetCount(), 1);
  EXPECT_EQ(a->GetParentNode(), c);
  EXPECT_TRUE(Contains(doc->GetXML(), L"<r><c><a/></c></r>"));
  // Access by position has no auto-creation; an index past the end or below zero raises.
  EXPECT_THROW(list->GetNodes(5), EXMLDocError);
  EXPECT_THROW(list->GetNodes(-1), EXMLDocError);
  list->Clear();
  EXPECT_EQ(list->First(), nullptr);
  EXPECT_TRUE(Contains(doc->GetXML(), L"<r/>"));

  // A handle outlives the component that made it.
  IXMLNodePtr keep = doc->CreateElement(L"kept");
  Root()->GetChildNodes()->Add(keep);
  keep->SetText(L"still here");
  // From here on only handles may be used, since the fixture's document no longer exists.
  doc.reset();
  EXPECT_EQ(keep->GetText(), L"still here");
  // The way back to the component is cut, not left dangling, while the nodes still reach their
  // parents.
  EXPECT_EQ(keep->GetOwnerDocument(), nullptr);
  EXPECT_EQ(keep->GetParentNode()->GetNodeName(), L"r");
}

TEST_F(XmlFixture, NewDocumentGetsRootAndDeclaration) {
  // With neither a file name nor text set, activation opens an empty document instead of failing.
  doc->SetActive(true);
  EXPECT_TRUE(doc->IsEmptyDoc());
  IXMLNodePtr root = doc->AddChild(L"ROOT");
  EXPECT_THROW(doc->AddChild(L"SECOND"), EXMLDocError);
  root->AddChild(L"B");
  // The index 0 puts A in front of B although it is added later.
  root->AddChild(L"A", 0);
  doc->SetEncoding(L"UTF-8");
  doc->SetStandAlone(L"yes");
  // A refused encoding leaves the one set before in force, as the declaration in the next check
  // shows.
  EXPECT_THROW(doc->SetEncoding(L"no-such-encoding"), EXMLDocError);
  EXPECT_EQ(doc->GetXML(),
            L"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<ROOT><A/><B/></ROOT>\r\n");

  // Indentation, two blanks per level, also applies to B, which was added before the option was
  // set.
  doc->SetOptions(doc->GetOptions() + TXMLDocOptions{doNodeAutoIndent});
  (*root->GetChildNodes())[L"A"]->SetText(L"x");
  EXPECT_EQ(doc->GetXML(), L"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                           L"<ROOT>\r\n  <A>x</A>\r\n  <B/>\r\n</ROOT>\r\n");

  // A new root takes the old one's place, after the declaration.
  IXMLNodePtr other = doc->CreateElement(L"OTHER");
  doc->SetDocumentElement(other);
  EXPECT_EQ(doc->GetDocumentElement(), other);
  EXPECT_EQ(root->GetParentNode(), nullptr);
  // The declaration and the new root: the old root was replaced and not kept beside it.
  EXPECT_EQ(doc->GetChildNodes()->GetCount(), 2);
  EXPECT_EQ(doc->GetChildNodes()->Last(), other);

  // Text set before activation is what activation loads.
  TXMLDocument fromText(nullptr);
  fromText.SetXML(L"<T a=\"1\"/>");
  fromText.SetActive(true);
  EXPECT_EQ(fromText.GetDocumentElement()->GetAttributes(L"a"), L"1");
  // Without a declaration there is no encoding to report, and none is made up.
  EXPECT_EQ(fromText.GetEncoding(), L"");
}

TEST_F(XmlFixture, StreamsCarryTheSameBytesAsFiles) {
  doc->LoadFromFile(path);
  TMemoryStream stream;
  doc->SaveToStream(&stream);
  doc->SaveToFile(dir + L"copy.xml");
  const std::string file = TestUtil::ReadFile(dir + L"copy.xml");
  // Has to end the test on a mismatch, because the next line reads file.size() bytes from the
  // stream's memory.
  ASSERT_EQ(stream.GetSize(), Int64(file.size()));
  EXPECT_EQ(std::string(static_cast<const char*>(stream.GetMemory()), file.size()), file);

  // Saving leaves the position at the end, so the stream is rewound before it is read.
  stream.SetPosition(0);
  TXMLDocument other(nullptr);
  other.LoadFromStream(&stream);
  EXPECT_EQ(other.GetDocumentElement()->GetNodeName(), L"TEMPLATE");
}

TEST_F(XmlFixture, NameTheEncodingCannotHoldRaisesAndLeavesTheFileAlone) {
  const UnicodeString out = dir + L"kept.xml";
  TestUtil::WriteFile(out, "<old/>");
  // Text can fall back on a character reference for the euro sign, as in &#8364;, but names and
  // comments cannot. Each case spoils just one of the two, so that each is seen to raise by
  // itself.
  struct Case {
    const wchar_t* element;
    const wchar_t* comment;
  } cases[] = {{L"Preis\u20AC", L"fine"}, {L"Preis", L"costs \u20AC"}};
  for (const auto& c : cases) {
    doc->LoadFromXML(L"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>");
    Root()->GetChildNodes()->Add(doc->CreateElement(c.element));
    Root()->GetChildNodes()->Add(doc->CreateNode(c.comment, ntComment));
    EXPECT_THROW(doc->SaveToFile(out), EXMLDocError);
    // The refusal has to come before the target is touched, or the old content would be lost.
    EXPECT_EQ(TestUtil::ReadFile(out), "<old/>");
  }
  // In UTF-8 both can be written.
  doc->SetEncoding(L"UTF-8");
  doc->SaveToFile(out);
  EXPECT_NE(TestUtil::ReadFile(out).find("<!--costs \xE2\x82\xAC-->"), std::string::npos);
}

TEST_F(XmlFixture, CharactersXmlCannotHoldAreRefusedAndLeaveTheFileAlone) {
  const UnicodeString out = dir + L"kept.xml";
  TestUtil::WriteFile(out, "<old/>");
  const wchar_t* const texts[] = {L"a\x01b", L"\x1B[0m", L"x\uFFFF"};
  for (const wchar_t* text : texts) {
    doc->LoadFromXML(L"<r/>");
    // Setting the text is accepted; it is the save that refuses it.
    Root()->SetText(text);
    EXPECT_THROW(doc->SaveToFile(out), EXMLDocError);
    EXPECT_EQ(TestUtil::ReadFile(out), "<old/>");
  }
  // Tab, line feed and characters beyond the first plane are written.
  doc->LoadFromXML(L"<r/>");
  // Beyond the first plane a character takes two UTF-16 units, which must be accepted as a pair.
  Root()->SetText(L"a\tb\nc \U0001F600");
  doc->SaveToFile(out);
  doc->LoadFromFile(out);
  EXPECT_EQ(Root()->GetText(), L"a\tb\nc \U0001F600");
  // The index counts UTF-16 units from 0, and -1 means that nothing is wrong. A high surrogate
  // followed by a low one is valid, while a lone one is reported where it stands: x followed by
  // 0xD800 gives 1. U+FFFE is refused and its neighbour U+FFFD is allowed.
  struct Case {
    const wchar_t* text;
    Integer at;
  } cases[] = {{L"", -1}, {L"ok\t\r\n", -1}, {L"\x01", 0}, {L"ab\x1F", 2}, {L"\xDC00", 0},
               {L"\xD800\xDC00", -1}, {L"x\xD800", 1}, {L"\uFFFE", 0}, {L"\uFFFD", -1}};
  for (const auto& c : cases) EXPECT_EQ(XMLDoc::FirstInvalidChar(c.text), c.at) << WideToUtf8(c.text);
}

TEST_F(XmlFixture, FailedSaveLeavesTheOldFileAndNoLeftovers) {
  doc->LoadFromFile(path);
  // Another program holds the file open without sharing it.
  HANDLE lock = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  // A share mode of 0 keeps others from opening the file until the handle is closed, so the save
  // cannot replace it.
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  (*Root()->GetChildNodes())[L"CHANGED"];
  try {
    // Without an argument the save goes to the file the document was loaded from.
    doc->SaveToFile();
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_TRUE(Contains(e.Message, L"\"" + path + L"\"")) << WideToUtf8(e.Message);
  }
  // Must be released before the check below, which has to open the same file.
  CloseHandle(lock);
  EXPECT_EQ(TestUtil::ReadFile(path), kTemplate);

  // A folder that does not exist.
  EXPECT_THROW(doc->SaveToFile(dir + L"missing\\out.xml"), EFCreateError);

  WIN32_FIND_DATAW fd;
  // Looks for temporary files after both failed saves; an invalid handle means that none was
  // found.
  HANDLE find = FindFirstFileW((dir + L"*.tmp").c_str(), &fd);
  EXPECT_EQ(find, INVALID_HANDLE_VALUE);
  if (find != INVALID_HANDLE_VALUE) FindClose(find);

  // Once free, the same save goes through.
  doc->SaveToFile();
  EXPECT_NE(TestUtil::ReadFile(path).find("<CHANGED/>"), std::string::npos);
}

namespace {

// Reads every node of a loaded document, without recursion so that a deep
// document cannot exhaust the test's own stack.
size_t WalkDocument(TXMLDocument& doc) {
  size_t nodes = 0;
  // The list works as a stack, so the last child is visited first; the order does not matter for a
  // count.
  std::vector<IXMLNodePtr> todo{doc.GetNode()};
  while (!todo.empty()) {
    IXMLNodePtr n = todo.back();
    todo.pop_back();
    ++nodes;
    // The result is dropped on purpose: what is tested is that the call returns for each node.
    n->GetNodeName();
    if (n->GetNodeType() != ntElement && n->GetNodeType() != ntDocument) n->GetNodeValue();
    IXMLNodeListPtr list = n->GetChildNodes();
    for (Integer i = 0; i < list->GetCount(); ++i) todo.push_back(list->GetNodes(i));
  }
  // The document node itself is counted, so a document with a root gives at least 2.
  return nodes;
}

}  // namespace

// Mutated documents through both ways in (bytes as from a file, and text):
// each one loads, or is refused with a parse error and leaves the document
// closed; nothing crashes or hangs, and a loaded one can be read and written.
TEST(XmlDocumentFuzz, MutatedDocumentsLoadOrAreRefusedCleanly) {
  const std::vector<std::string> seeds = {
      kTemplate,
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- Actual XML file to set the parameters-->\r\n"
      "<DORO_CRC><CRC><VALUE>1</VALUE><COMMENT>c &amp; d</COMMENT></CRC>"
      "<PARAMETER><A><VALUE>1</VALUE></A></PARAMETER></DORO_CRC>\r\n",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?><r a=\"1\"><![CDATA[x]]><?p d?></r>",
      "<r xmlns:p=\"urn:p\"><p:e p:a='&#x41;'>t</p:e></r>",
  };
  Fuzz::Options o;
  // A fixed seed, meant to let a failing run be repeated.
  o.Seed = 30;
  o.Rounds = 4000;
  o.Tokens = Fuzz::XmlTokens();
  int loaded = 0;
  // One document serves all inputs, so anything a refused load left behind would show in the next
  // one.
  TXMLDocument doc(nullptr);
  Fuzz::Run(seeds, o, [&](const std::string& input) {
    for (int way = 0; way < 2; ++way) {
      try {
        if (way == 0) {
          TMemoryStream ms;
          if (!input.empty()) ms.Write(input.data(), Integer(input.size()));
          // Writing moved the position to the end; without the rewind the load would find nothing
          // to read.
          ms.SetPosition(0);
          doc.LoadFromStream(&ms);
        } else {
          doc.LoadFromXML(Utf8ToWide(input));
        }
      } catch (const EDOMParseError& e) {
        // Inside the lambda an assertion returns from the lambda only, which ends this input and
        // not the test. Other exception types are not caught here and fail the test.
        ASSERT_FALSE(e.Message.empty());
        ASSERT_FALSE(doc.GetActive());
        continue;
      }
      ++loaded;
      // More than the document node alone: whatever loads must have something in it.
      ASSERT_GT(WalkDocument(doc), 1u);
      try {
        doc.GetXML();
      } catch (const EXMLDocError&) {
        // A name the encoding cannot hold; the document stays as it was.
      }
    }
  });
  // Keeps the test from passing when every input is refused and nothing is read back.
  EXPECT_GT(loaded, 0);
}

namespace {

// Where two copies differ ("" when they are the same).
std::string CopyDifference(const TXMLNodeCopy& a, const TXMLNodeCopy& b, const std::string& path = "/") {
  // Compares a node before its children and returns at the first difference, with the way to it in
  // front. For the second child of a root named r the path is "/r[1]/".
  if (a.IsElement != b.IsElement || a.IsText != b.IsText) return path + ": kind";
  if (a.Name != b.Name) return path + ": name " + WideToUtf8(a.Name) + " / " + WideToUtf8(b.Name);
  if (a.Value != b.Value) return path + ": value " + WideToUtf8(a.Value) + " / " + WideToUtf8(b.Value);
  if (a.Attributes != b.Attributes) return path + ": attributes";
  // The counts must agree before the loop, which indexes the children of b by the size of a.
  if (a.Children.size() != b.Children.size())
    return path + ": " + std::to_string(a.Children.size()) + " / " + std::to_string(b.Children.size()) + " children";
  for (size_t i = 0; i < a.Children.size(); ++i) {
    const std::string d = CopyDifference(a.Children[i], b.Children[i], path + WideToUtf8(a.Name) + "[" + std::to_string(i) + "]/");
    if (!d.empty()) return d;
  }
  return "";
}

// The root element as the DOM reads the bytes; false when it refuses them.
bool DomCopy(const std::string& bytes, TXMLNodeCopy& copy) {
  TXMLDocument doc(nullptr);
  TMemoryStream ms;
  if (!bytes.empty()) ms.Write(bytes.data(), Integer(bytes.size()));
  ms.SetPosition(0);
  try {
    doc.LoadFromStream(&ms);
  } catch (const EDOMParseError&) {
    return false;
  }
  // Filled only after a successful load; on refusal the caller's copy stays untouched.
  copy = doc.CopyDocumentElement();
  return true;
}

// Declares a single-byte encoding, so bytes such as 0xE4 are letters by themselves and need not be
// valid UTF-8.
const char* const kDecl = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n";

// An open tag <r a0="v" ... with N attributes.
std::string ManyAttributes(int n) {
  // The tag is left open so that a caller can append a repeated name before closing it. For n = 2
  // the result is <r a0="v" a1="v".
  std::string s = "<r";
  for (int i = 0; i < n; ++i) s += " a" + std::to_string(i) + "=\"v\"";
  return s;
}

// Elements nested n deep around a text.
std::string Nested(int n) {
  // For n = 2 this gives <e><e>x</e></e>.
  std::string s;
  for (int i = 0; i < n; ++i) s += "<e>";
  s += "x";
  for (int i = 0; i < n; ++i) s += "</e>";
  return s;
}

}  // namespace

// Documents read straight from their bytes give what the DOM gives; those
// the DOM reads in ways of its own, or refuses, are left to it. The grid's
// own files (the first cases) are plain.
TEST(XmlPlainReader, ReadsAsTheDomReadsOrLeavesTheDocumentToIt) {
  // The flag says whether the plain reader takes the bytes itself. In FIELD1 of the first case
  // &amp;#32; is an escaped ampersand followed by ordinary characters, so it stands for the text
  // &#32; and not for a blank; a real blank at the edge of a text makes the reader decline. The
  // UTF-16 case passes its length of 10, because its zero bytes would end a C string early.
  struct Case {
    const char* what;
    std::string bytes;
    bool plain;
  } cases[] = {
      {"records as the grid writes them", std::string(kDecl) +
           "<list>\r\n<rec>\r\n<FIELD0>a &amp; b $amp; &lt;c&gt; &quot;q&quot;</FIELD0>\r\n<FIELD1>&amp;#32;x&amp;#9;</FIELD1>\r\n"
           "<FIELD2>line\r\nnext\rlast</FIELD2>\r\n<FIELD3></FIELD3>\r\n</rec>\r\n<rec>\r\n<FIELD0>\xE4\xF6</FIELD0>\r\n</rec>\r\n</list>\r\n",
       true},
      {"UTF-8 with its mark, beyond the BMP", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><r><e>\xCE\xBA\xD0\x9F \xF0\x9F\x98\x80</e></r>", true},
      {"no declaration, empty and nested elements", "<r><a/><b><c>1</c><c>2</c></b>tail<d></d></r>", true},
      {"attributes and references", "<r a=\"1 &amp; 2\" b='&#x41;&#66;&#x1F600;'><e x=\"\">t&apos;s</e></r>", true},
      {"a blank inside a text", "<r><e>a b\tc</e></r>", true},
      {"a comment", "<r><!-- c --><e>x</e></r>", false},
      {"CDATA", "<r><e><![CDATA[x]]></e></r>", false},
      {"a processing instruction", "<r><?p d?></r>", false},
      {"a document type", "<!DOCTYPE r><r/>", false},
      {"a prefix", "<r xmlns:p=\"urn:p\"><p:e/></r>", false},
      {"a namespace", "<r xmlns=\"urn:x\"/>", false},
      {"a blank at the start of a text", "<r><e> x</e></r>", false},
      {"a blank at the end of a text by reference", "<r><e>x&#32;</e></r>", false},
      {"an element of blanks alone", "<r><e>  </e></r>", false},
      {"a TAB in an attribute", "<r a=\"x\ty\"/>", false},
      {"a blank at the end of an attribute", "<r a=\"x \"/>", false},
      {"ISO-8859-1 with a byte of 0x80..0x9F", std::string(kDecl) + "<r>\x80</r>", false},
      {"another encoding", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r/>", false},
      {"UTF-16", std::string("\xFF\xFE<\0r\0/\0>\0", 10), false},
      {"not UTF-8", "<r>\xC3</r>", false},
      {"a long version", "<?xml version=\"1.0000000000001\"?><r/>", false},
      {"unclosed", "<r><e>x</r>", false},
      {"a character XML does not allow", "<r>&#1;</r>", false},
      {"an unknown entity", "<r>&nbsp;</r>", false},
      {"two roots", "<r/><r/>", false},
      {"an empty file", "", false},
      // What the DOM refuses, the plain reader never takes.
      {"standalone neither yes nor no", "<?xml version=\"1.0\" standalone=\"maybe\"?><r/>", false},
      {"an attribute given twice", "<r a=\"1\" b=\"2\" a=\"3\"/>", false},
      {"an attribute given twice among many", ManyAttributes(100) + " a7=\"x\"/>", false},
      {"an attribute given twice past the sixteenth name", ManyAttributes(100) + " a50=\"x\"/>", false},
      {"many attributes, each once", ManyAttributes(100) + "/>", true},
      {"nesting past the parser's depth", Nested(300), false},
      {"nesting well inside it", Nested(100), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TXMLNodeCopy plain, dom;
    const bool read = XMLDoc::ReadPlainDocument(c.bytes, plain);
    EXPECT_EQ(read, c.plain);
    // A declined document has no copy to compare; the flag was all there is to check.
    if (!read) continue;
    // If the DOM refuses what the plain reader took, the two disagree already and a comparison
    // would say nothing.
    ASSERT_TRUE(DomCopy(c.bytes, dom));
    EXPECT_EQ(CopyDifference(plain, dom), "");
  }
}

// Mutations of plain documents: whatever the plain reader takes, the DOM
// takes too and reads the same.
TEST(XmlPlainReaderFuzz, WhatItReadsTheDomReadsAlike) {
  const std::vector<std::string> seeds = {
      std::string(kDecl) + "<list>\r\n<rec>\r\n<FIELD0>a &amp;#32; &lt;b&gt;</FIELD0>\r\n<FIELD1>x\r\ny</FIELD1>\r\n</rec>\r\n</list>\r\n",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r a='1' b=\"&#x41;\"><e>\xCE\xBA</e><f/>t</r>",
  };
  Fuzz::Options o;
  o.Seed = 66;
  o.Rounds = 20000;
  o.Tokens = Fuzz::XmlTokens();
  int plain = 0;
  Fuzz::Run(seeds, o, [&](const std::string& input) {
    TXMLNodeCopy a, b;
    // Declining is allowed for any input, so it is not a failure; only what the reader takes is
    // held against the DOM.
    if (!XMLDoc::ReadPlainDocument(input, a)) return;
    ++plain;
    ASSERT_TRUE(DomCopy(input, b)) << input.substr(0, 300);
    ASSERT_EQ(CopyDifference(a, b), "") << input.substr(0, 300);
  });
  // Both seeds are plain, but mutations often are not. The lower bound makes sure that enough
  // inputs reached the comparison for it to mean something.
  EXPECT_GT(plain, 300);
}
