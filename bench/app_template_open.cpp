// Opening a large template in the tool's main window against reading the
// same file with the class library's XML reader, in one run: a template of
// 10,000 parameters of every type, each with a tooltip of 2 KB (about
// 22 MB), opened through the menu command as a user opens it (the file
// dialog answered through its seam) until the table shows every row, plain
// and with a comment (which only the document component reads).
//   bench_app_template_open.exe [parameters] [rounds]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/main_zib_form.h"
#include "bench/bench_goal.h"
#include "bench/bench_sample.h"
#include "vcl/Dialogs.h"
#include "vcl/Menus.h"
#include "vcl/SysUtils.h"
#include "vcl/XMLDoc.h"

namespace {

const char* const kTypes[] = {"BYTE", "UBYTE", "INT", "UINT", "LONG", "ULONG",
                              "DOUBLE", "UDOUBLE", "FLOAT", "STRING", "BOOL"};

// A template as an engineer writes one: indented elements, every type,
// read-only rows, a tooltip of TipBytes bytes for each parameter, with or
// without a comment.
std::string Template(int n, size_t TipBytes, bool Comment) {
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  if (Comment) s += "<!-- Template of the bench device: every type, big-endian. -->\r\n";
  s +=
      "<TEMPLATE>\r\n  <CRC>\r\n    <VERSION>1.0</VERSION>\r\n    <DEVICE>Bench</DEVICE>\r\n"
      "    <VENDOR>Bench Devices</VENDOR>\r\n    <ENDIAN>BigEndian</ENDIAN>\r\n    <DEFAULT>1</DEFAULT>\r\n"
      "  </CRC>\r\n  <PARAMETER>\r\n";
  const std::string words = "Sets how the controller reacts when the measured value leaves its band; ";
  for (int i = 0; i < n; ++i) {
    const std::string type = kTypes[i % std::size(kTypes)];
    const bool isBool = type == "BOOL", isString = type == "STRING";
    const std::string key = "P" + std::to_string(100000 + i);
    std::string tip = "Parameter " + std::to_string(i) + ": ";
    while (tip.size() < TipBytes) tip += words;
    tip.resize(TipBytes);
    tip.back() = '.';  // a text that ends in a blank is left to the document component
    s += "    <" + key + ">\r\n";
    s += "      <CAPTION>Parameter " + std::to_string(i) + " (" + type + ")</CAPTION>\r\n";
    s += "      <DEFAULT>" + std::string(isBool ? "On" : isString ? "text" : "1") + "</DEFAULT>\r\n";
    s += "      <MIN>" + std::string(isBool ? "Off" : isString ? "" : "0") + "</MIN>\r\n";
    s += "      <MAX>" + std::string(isBool ? "On" : isString ? "" : "100") + "</MAX>\r\n";
    s += "      <TYPE>" + type + "</TYPE>\r\n";
    s += "      <ENABLE>" + std::string(i % 7 ? "Yes" : "No") + "</ENABLE>\r\n";
    s += "      <TOOLTIP>" + tip + "</TOOLTIP>\r\n";
    s += "    </" + key + ">\r\n";
  }
  return s + "  </PARAMETER>\r\n</TEMPLATE>\r\n";
}

// The reader's time for the file: the faster of its two ways to read it, the
// document component's load and the one-walk copy (straight from the bytes
// where the file is plain). What it read is freed after the clock stops, as
// the window keeps what it opened.
double ReadTime(const UnicodeString& path) {
  double dom;
  {
    TXMLDocument d(nullptr);
    dom = BenchSample::Time([&] { d.LoadFromFile(path); });
  }
  TXMLNodeCopy c;
  const double copy = BenchSample::Time([&] { c = XMLDoc::CopyDocumentElement(path); });
  return std::min(dom, copy);
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  OleInitialize(nullptr);
  Application->Initialize();

  wchar_t tmp[MAX_PATH];
  GetTempPathW(MAX_PATH, tmp);
  const UnicodeString large = UnicodeString(tmp) + L"bench_template_open.xml";
  const UnicodeString small = UnicodeString(tmp) + L"bench_template_small.xml";
  XMLDoc::WriteFileReplacing(small, Template(1, 16, false));
  UnicodeString answer;
  FileDialogHook = [&](OPENFILENAMEW& ofn, bool) -> BOOL {
    wcsncpy(ofn.lpstrFile, answer.c_str(), ofn.nMaxFile - 1);
    return TRUE;
  };
  auto* form = new TForm_Main_zib(nullptr);
  form->Show();
  Application->ProcessMessages();
  // Opens a template through the menu command, as a user does; answers when
  // the window has shown it.
  auto open = [&](const UnicodeString& path) {
    answer = path;
    PostMessageW(form->GetHandle(), WM_COMMAND, MAKEWPARAM(form->Vorlageoeffnen->GetCommand(), 0), 0);
    Application->ProcessMessages();
    RedrawWindow(form->GetHandle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  };

  bool met = true;
  // The file as the reader takes it straight from its bytes, and with a
  // comment, which only the document component reads.
  for (const bool comment : {false, true}) {
    const std::string doc = Template(n, 2048, comment);
    XMLDoc::WriteFileReplacing(large, doc);
    TXMLNodeCopy plain;
    std::printf("template of %d parameters, %.1f MB, %s:\n", n, doc.size() / 1048576.0,
                XMLDoc::ReadPlainDocument(doc, plain) ? "read straight from its bytes"
                                                      : "with a comment, read by the document component");
    BenchSample::Series s;
    int rows = 0;
    for (int r = 0; r < rounds; ++r) {
      s.base.push_back(ReadTime(large));
      open(small);  // the same path again would keep the open template
      s.subject.push_back(BenchSample::Time([&] { open(large); }));
      rows = form->Table->GetRowCount() - 1;
    }
    std::printf("  reading it %.3f s, opening it in the window %.3f s (medians of %d), %d rows shown\n", s.Base(),
                s.Subject(), rounds, rows);
    met = BenchGoal::Print("  opening against reading", s.Ratio(), 3.0) && rows == n && met;
  }
  delete form;
  DeleteFileW(large.c_str());
  DeleteFileW(small.c_str());
  OleUninitialize();
  return met ? 0 : 1;
}
