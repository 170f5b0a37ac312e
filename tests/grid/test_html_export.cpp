// HTML export: the document's parts, style classes, spans, links, pictures
// as JPEG files, and the file forms.
#include <functional>
#include <set>

#include "exchange_test_util.h"
#include "grid/model/GridIOSettings.h"
#include "render/RazHTMLE.h"
#include "vcl/Jpeg.h"
#include "vcl/ShellAPI.h"

using namespace ExchangeTest;

namespace {

// Counts the places where sub starts. The search resumes one character after each hit, so
// overlapping places count too: "aa" is found twice in "aaa".
size_t Count(const UnicodeString& s, const UnicodeString& sub) {
  size_t n = 0;
  for (size_t p = s.find(sub); p != UnicodeString::npos; p = s.find(sub, p + 1)) ++n;
  return n;
}

TEST(Html, TableClassesSpansAndBlanks) {
  auto g = Plain(3, 3);
  g->SetGridCell(0, 0, L"a");
  g->SetGridCell(1, 0, L"b");
  // Blanks only, so the cell must come out as &nbsp; and not as three spaces.
  g->SetGridCell(2, 0, L"   ");
  g->MergeCells(0, 1, 2, 2);
  g->SetGridCell(0, 1, L"block");
  const UnicodeString s = g->SaveToHTMLString(L"c:/out/");
  // Position 0, not merely found: with the default settings the string opens with the style block
  // and has nothing before it.
  EXPECT_EQ(0u, s.find(L"<style>\r\n.c0 {")) << "the first look is c0";
  EXPECT_NE(UnicodeString::npos, s.find(L"<table border=\"1\" cellspacing=\"0\" cellpadding=\"0\"  width=\"100%\">"));
  EXPECT_NE(UnicodeString::npos, s.find(L"<td class=\"c0\">a</td>"));
  EXPECT_NE(UnicodeString::npos, s.find(L"<td class=\"c0\">b</td>")) << "the same look shares its class";
  EXPECT_NE(UnicodeString::npos, s.find(L">&nbsp;</td>")) << "blanks only";
  EXPECT_NE(UnicodeString::npos, s.find(L" colspan=\"2\" rowspan=\"2\">block</td>"));
  EXPECT_EQ(3u, Count(s, L"<tr>"));
  // Row 0 has three cells, row 1 the block and the cell right of it, row 2 just its last cell: 6
  // of the 9, as the 2 by 2 block covers three besides its base.
  EXPECT_EQ(3u + 2u + 1u, Count(s, L"<td ")) << "no lines for the three covered cells";
  // The dot occurs in the style block's selector but not in class="c0", so one hit means that a
  // single style line serves all six cells.
  EXPECT_EQ(1u, Count(s, L".c"));
  EXPECT_NE(UnicodeString::npos, s.find(L"font-family: ")) << s;
  EXPECT_NE(UnicodeString::npos, s.find(L"vertical-align: top"));
}

// Each cell's class says its font's style: italic, bold, both or neither,
// each look a class of its own.
TEST(Html, AClassSaysItsCellsFontStyle) {
  struct Case {
    const wchar_t* text;
    TFontStyles style;
    bool italic, bold;
  } const cases[] = {
      {L"plain", {}, false, false},
      {L"slanted", {fsItalic}, true, false},
      {L"heavy", {fsBold}, false, true},
      {L"both", {fsItalic, fsBold}, true, true},
  };
  auto g = Plain(4, 1);
  // The case's index is also its column, so each look sits in a cell of its own in the one row.
  for (Integer c = 0; c < 4; ++c) {
    g->SetGridCell(c, 0, cases[c].text);
    g->SetFontStyles(c, 0, cases[c].style);
  }
  const UnicodeString s = g->SaveToHTMLString(L"c:/out/");
  std::set<UnicodeString> classes;
  for (const Case& k : cases) {
    SCOPED_TRACE(WideToUtf8(k.text));
    // <td class="cN">text</td>, and the style line ".cN {...}".
    const size_t cell = s.find(L">" + UnicodeString(k.text) + L"</td>");
    // Must hold before the backward search below, which starts from this position.
    ASSERT_NE(UnicodeString::npos, cell) << WideToUtf8(s);
    // Goes back from the text to the tag that opens its cell; 11 is the length of <td class=" and
    // leads to the first character of the class name.
    const size_t open = s.rfind(L"<td class=\"", cell) + 11;
    const UnicodeString cls = s.substr(open, s.find(L'"', open) - open);
    classes.insert(cls);
    // The blank and the brace end the name, so that looking for c1 could not stop at c10.
    const size_t line = s.find(L"." + cls + L" {");
    ASSERT_NE(UnicodeString::npos, line) << WideToUtf8(s);
    // Cut at the closing brace, or an italic or bold in a later class's line would count for this
    // one.
    const UnicodeString style = s.substr(line, s.find(L"}", line) - line);
    EXPECT_EQ(k.italic, style.find(L"font-style: italic") != UnicodeString::npos) << WideToUtf8(style);
    EXPECT_EQ(k.bold, style.find(L"font-weight: bold") != UnicodeString::npos) << WideToUtf8(style);
  }
  // The set drops equal names, so two looks sharing a class would leave fewer than four.
  EXPECT_EQ(4u, classes.size()) << "a class for each look";
}

TEST(Html, SettingsAndLinks) {
  auto g = Plain(1, 2);
  // The blank in the address checks that the link runs to the end of the text and that the
  // target's quotes hold it together.
  g->SetGridCell(0, 0, L"http://example.org/a b");
  g->SetGridCell(0, 1, L"x < y & z");
  THTMLSettings* hs = g->GetHTMLSettings();
  hs->XHTML = true;
  hs->Summary = L"sum";
  hs->FooterText = L"<p>end</p>";
  hs->ConvertSpecialChars = true;
  g->SetURLShow(true);
  const UnicodeString s = g->SaveToHTMLString(L"c:/out/");
  // With XHTML on, the declaration comes first, where the plain form starts with its style block.
  EXPECT_EQ(0u, s.find(L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<!DOCTYPE html PUBLIC"));
  EXPECT_NE(UnicodeString::npos, s.find(L"summary=\"sum\" "));
  EXPECT_NE(UnicodeString::npos, s.find(L"<a href=\"http://example.org/a b\">example.org/a b</a>"))
      << "a quoted target, the scheme left out of the text";
  EXPECT_NE(UnicodeString::npos, s.find(L"x &lt; y &amp; z"));
  // </HTML> and its CR LF are 7 + 2 = 9 characters, so a match at size - 9 means that nothing
  // follows the closing tag.
  EXPECT_EQ(s.size() - 9, s.rfind(L"</HTML>\r\n")) << "the footer text, then the closing tag";
  EXPECT_NE(UnicodeString::npos, s.find(L"<p>end</p>\r\n</HTML>"));
}

TEST(Html, PicturesBecomeJpegFiles) {
  auto g = Plain(3, 1);
  TBitmap bmp(4, 3);
  // One bitmap in three cells: each cell still gets a file of its own, img0 to img2.
  for (Integer c = 0; c < 3; ++c) g->AddBitmap(c, 0, &bmp, false, haLeft, vaTop);
  const UnicodeString dir = TestUtil::TempDir();
  // The page names its pictures with forward slashes, so the expected path is the folder's with
  // each backslash turned.
  UnicodeString fwd = dir;
  for (auto& ch : fwd)
    if (ch == L'\\') ch = L'/';
  g->SaveToHTML(dir + L"t.html");
  const std::string html = TestUtil::ReadFile(dir + L"t.html");
  for (int i = 0; i < 3; ++i) {
    const UnicodeString name = L"images/img" + std::to_wstring(i) + L".jpg";
    EXPECT_NE(std::string::npos, html.find(U8(L"<img src= \"file://" + fwd + name + L"\">")));
    // Loading the file shows that it really holds a JPEG; the width must be that of the 4 by 3
    // bitmap.
    TJPEGImage j;
    j.LoadFromFile(dir + name);
    EXPECT_EQ(4, j.GetWidth());
  }
  g->GetHTMLSettings()->ExportImages = false;
  EXPECT_EQ(UnicodeString::npos, g->SaveToHTMLString(L"c:/x/").find(L"<img"));
}

TEST(Html, FileForms) {
  auto g = Plain(1, 1);
  g->SetGridCell(0, 0, L"\x00E4\x03A9");
  const UnicodeString dir = TestUtil::TempDir();
  g->SaveToHTML(dir + L"a.html");
  EXPECT_NE(std::string::npos, TestUtil::ReadFile(dir + L"a.html").find(">?" "?</td>")) << "7-bit text";
  g->SaveToHTML(dir + L"u.html", false, true);
  EXPECT_NE(std::string::npos, TestUtil::ReadFile(dir + L"u.html").find(U8(L">\x00E4\x03A9</td>")));
  // Taken before appending to the same file. The appended document is the same and the 7-bit form
  // has no mark, so the size exactly doubles.
  const size_t once = TestUtil::ReadFile(dir + L"a.html").size();
  g->AppendToHTML(dir + L"a.html");
  EXPECT_EQ(2 * once, TestUtil::ReadFile(dir + L"a.html").size());
  UnicodeString opened;
  // Stands in for the shell, so that no browser starts, and notes what would have been opened.
  ShellExecuteHook = [&](HWND, const UnicodeString& op, const UnicodeString& file, const UnicodeString&,
                         const UnicodeString&, Integer) {
    opened = op + L" " + file;
    // ShellExecute reports success by a value above 32.
    return reinterpret_cast<HINSTANCE>(42);
  };
  g->SaveToHTML(dir + L"s.html", true);
  // The hook holds a reference to the local string above and must be gone before that goes out of
  // scope.
  ShellExecuteHook = nullptr;
  EXPECT_EQ(L"open " + dir + L"s.html", opened);
  g->GetHTMLSettings()->HeaderFile = dir + L"missing.html";
  EXPECT_THROW(g->SaveToHTML(dir + L"h.html"), EFOpenError);
}

// With ConvertSpecialChars every character the entity table names is
// written by its name; without, as it is.
TEST(Html, SpecialCharactersAreWrittenByTheirNames) {
  auto g = Plain(1, 1);
  UnicodeString all;
  // One cell gets the whole table's characters in order, so the names must come out joined in the
  // same order.
  for (const auto& e : RazHTMLE::HTMLEntities) all += e.Char;
  g->SetGridCell(0, 0, all);
  g->GetHTMLSettings()->ConvertSpecialChars = true;
  const UnicodeString named = g->SaveToHTMLString(L"c:/out/");
  UnicodeString names;
  for (const auto& e : RazHTMLE::HTMLEntities) names += e.Name;
  EXPECT_NE(UnicodeString::npos, named.find(L">" + names + L"</td>")) << WideToUtf8(named);
  g->GetHTMLSettings()->ConvertSpecialChars = false;
  EXPECT_NE(UnicodeString::npos, g->SaveToHTMLString(L"c:/out/").find(L">" + all + L"</td>"));
}

// The file holds the lines of the file appended to (their ends made CR LF),
// of the header file, the document as the string form gives it, an empty
// line and the footer file's lines, in the file's encoding after its mark:
// also where the table is written in many pieces.
TEST(Html, FileIsTheDocumentInItsEncodingAcrossPieces) {
  auto g = Plain(6, 1500);
  for (Integer r = 0; r < 1500; ++r)
    for (Integer c = 0; c < 6; ++c)
      g->SetGridCell(c, r, L"\x00E4 <" + std::to_wstring(r) + L"> \U0001F600\r\n\x03A9 " + std::to_wstring(c));
  g->MergeCells(1, 700, 3, 2);
  THTMLSettings* hs = g->GetHTMLSettings();
  hs->ConvertSpecialChars = true;
  hs->XHTML = true;
  hs->FooterText = L"<p>end</p>";
  const UnicodeString dir = TestUtil::TempDir();
  // The file form ends the string form with one more CR LF. Taken before the header and footer
  // files are set below, so it holds none of their lines.
  const UnicodeString doc = g->SaveToHTMLString(L"c:/out/") + L"\r\n";
  // 4 << 16 is 262144 characters.
  ASSERT_GT(doc.size(), size_t(4) << 16) << "many pieces";
  // The 3 by 2 block covers six cells and writes one, so five of the 9000 are missing.
  EXPECT_EQ(6u * 1500u - 5u, Count(doc, L"<td ")) << "one line for the merged block";
  EXPECT_NE(UnicodeString::npos, doc.find(L" colspan=\"3\" rowspan=\"2\">"));
  auto bytes = [](TEncoding* e, const UnicodeString& text) {
    const TBytes b = e->GetBytes(text);
    return std::string(b.begin(), b.end());
  };

  g->SaveToHTML(dir + L"u.html", false, true);
  // Compared inside EXPECT_TRUE, so a failure does not print the whole large text.
  EXPECT_TRUE(TestUtil::ReadFile(dir + L"u.html") == "\xEF\xBB\xBF" + U8(doc)) << "UTF-8 after its mark";
  g->SaveToHTML(dir + L"a.html");
  EXPECT_TRUE(TestUtil::ReadFile(dir + L"a.html") == bytes(TEncoding::ASCII(), doc)) << "7-bit, no mark";
  g->Encoding = TEncoding::Unicode();
  g->SaveToHTML(dir + L"w.html", false, true);
  EXPECT_TRUE(TestUtil::ReadFile(dir + L"w.html") == "\xFF\xFE" + U16(doc)) << "UTF-16 after its mark";

  g->Encoding = TEncoding::UTF8();
  // A lone LF, a lone CR and a last line without an end: each must come out as CR LF.
  TestUtil::WriteFile(dir + L"p.html", "one\ntwo\rthree");
  TestUtil::WriteFile(dir + L"head.txt", "<body>\r\n<h1>x</h1>");
  TestUtil::WriteFile(dir + L"foot.txt", "</body>");
  hs->HeaderFile = dir + L"head.txt";
  hs->FooterFile = dir + L"foot.txt";
  g->AppendToHTML(dir + L"p.html", false, true);
  EXPECT_TRUE(TestUtil::ReadFile(dir + L"p.html") ==
              "\xEF\xBB\xBF" + U8(L"one\r\ntwo\r\nthree\r\n<body>\r\n<h1>x</h1>\r\n" + doc + L"</body>\r\n"))
      << "the file before, the header file, the document, the footer file";
}

// A grid without an encoding appends in the encoding of the file appended
// to: a file with a byte-order mark keeps it, and its lines, in that
// encoding.
TEST(Html, AppendingWithoutAnEncodingKeepsTheFilesMarkAndText) {
  auto g = Plain(1, 1);
  g->SetGridCell(0, 0, L"\x00E4\x03A9");
  g->Encoding = nullptr;
  const UnicodeString doc = g->SaveToHTMLString(L"c:/out/") + L"\r\n";
  // The last line has no end, so the append has to add one before the document starts.
  const UnicodeString before = L"gr\x00FC\x00DF \x20AC\r\nzwei";
  const struct {
    const char* name;
    std::string mark;
    std::function<std::string(const UnicodeString&)> bytes;
  } kinds[] = {
      {"UTF-8", "\xEF\xBB\xBF", [](const UnicodeString& t) { return U8(t); }},
      {"UTF-16", "\xFF\xFE", [](const UnicodeString& t) { return U16(t); }},
  };
  const UnicodeString dir = TestUtil::TempDir();
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.name);
    const UnicodeString f = dir + L"p.html";
    // Written afresh for each encoding, as the append changes the same file.
    TestUtil::WriteFile(f, k.mark + k.bytes(before));
    g->AppendToHTML(f, false, true);
    EXPECT_TRUE(TestUtil::ReadFile(f) == k.mark + k.bytes(before + L"\r\n" + doc))
        << "the mark, the lines before, the document";
  }
}

// A file that cannot be made raises the error of making it. An export that
// fails on the way leaves the file it was to replace as it was, and no file
// of its own beside it.
TEST(Html, FailedExportLeavesTheFileAsItWas) {
  const UnicodeString dir = TestUtil::TempDir();
  auto g = Plain(1, 2);
  g->SetGridCell(0, 0, L"x");
  try {
    // The folder in this path does not exist, so the file cannot be created.
    g->SaveToHTML(dir + L"no folder\\t.html");
    ADD_FAILURE() << "no error";
  } catch (const EFCreateError& e) {
    // Caught by hand and not with EXPECT_THROW, because the message must name the path.
    EXPECT_NE(UnicodeString::npos, e.Message.find(dir + L"no folder\\t.html")) << e.Message;
  }
  auto files = [&] {
    std::vector<UnicodeString> names;
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((dir + L"*").c_str(), &fd);
    while (h != INVALID_HANDLE_VALUE) {
      // Leaves out the entries "." and "..", and with them any other name that starts with a dot.
      if (fd.cFileName[0] != L'.') names.push_back(fd.cFileName);
      if (!FindNextFileW(h, &fd)) break;
    }
    if (h != INVALID_HANDLE_VALUE) FindClose(h);
    // The system promises no order, and the lists below are compared in a fixed one.
    std::sort(names.begin(), names.end());
    return names;
  };
  EXPECT_TRUE(files().empty());

  TestUtil::WriteFile(dir + L"t.html", "old");
  // The pictures' folder cannot be made where a file has its name.
  TestUtil::WriteFile(dir + L"images", "");
  TBitmap bmp(4, 3);
  // Gives the export a picture to write, which needs the folder blocked above.
  g->AddBitmap(0, 1, &bmp, false, haLeft, vaTop);
  EXPECT_THROW(g->SaveToHTML(dir + L"t.html"), Exception);
  EXPECT_EQ("old", TestUtil::ReadFile(dir + L"t.html"));
  // Just the two files made here: a leftover of the failed export would appear as a third name.
  EXPECT_EQ((std::vector<UnicodeString>{L"images", L"t.html"}), files());

  // Without pictures the blocked folder no longer matters, so the next error comes from the held
  // file.
  g->GetHTMLSettings()->ExportImages = false;
  // Share mode 0 refuses every other opening of the file while this handle lives.
  HANDLE held = CreateFileW((dir + L"t.html").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_THROW(g->SaveToHTML(dir + L"t.html"), EFCreateError) << "a file another program holds";
  // Released first, or the read below would be refused as well.
  CloseHandle(held);
  EXPECT_EQ("old", TestUtil::ReadFile(dir + L"t.html"));
  EXPECT_EQ((std::vector<UnicodeString>{L"images", L"t.html"}), files());
}

}  // namespace
