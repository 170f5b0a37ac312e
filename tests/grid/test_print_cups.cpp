// Printing for real: the test scripts run a CUPS scheduler with a printer
// "PDF" that writes every job as a PDF file to $HOME/PDF. The grid prints
// there, and poppler's tools (run through the Unix shell, which Wine starts
// but cannot wait for) read the page count, page size and text back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "common/TestUtil.h"
#include "grid/model/GridIOSettings.h"
#include "print_test_util.h"

using namespace PrintTest;
using TestUtil::ReadFile;
using TestUtil::TempDir;

namespace {

std::string Narrow(const UnicodeString& s) { return std::string(s.begin(), s.end()); }

// Runs a shell command line; Wine gives no handle to wait on, so the command
// leaves a marker file when it is done.
bool RunShell(const std::string& Command, const UnicodeString& Marker, int Seconds) {
  DeleteFileW(Marker.c_str());
  std::wstring cmd = L"Z:\\bin\\sh -c \"";
  for (char ch : Command) cmd += ch == '"' ? std::wstring(L"\\\"") : std::wstring(1, wchar_t(ch));
  cmd += L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
  if (pi.hProcess) CloseHandle(pi.hProcess);
  if (pi.hThread) CloseHandle(pi.hThread);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (GetFileAttributesW(Marker.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

std::string UnixPath(const UnicodeString& WinPath) {
  // The temp folder lies on a drive that Wine maps; ask Wine for the Unix name.
  char buf[MAX_PATH * 2] = {};
  using Fn = char*(CDECL*)(const wchar_t*);
  static Fn toUnix = reinterpret_cast<Fn>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name"));
  if (!toUnix) return {};
  char* p = toUnix(WinPath.c_str());
  if (!p) return {};
  snprintf(buf, sizeof buf, "%s", p);
  HeapFree(GetProcessHeap(), 0, p);
  return buf;
}

std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> w;
  std::istringstream in(s);
  for (std::string t; in >> t;) w.push_back(t);
  return w;
}

}  // namespace

TEST(PrintCups, GridOfManyRowsPrintsToThePdfPrinterAsPreviewed) {
  const char* printerName = std::getenv("PT_PRINTER");
  if (!printerName || !*printerName)
    GTEST_SKIP() << "No printer: the CUPS printer \"PDF\" is not set up (PT_PRINTER unset); see the test "
                    "script's output for why";

  TPrinter printer;
  TPrinter* old = SetPrinter(&printer);
  struct Restore {
    TPrinter* p;
    ~Restore() { SetPrinter(p); }
  } restore{old};
  TStrings* names = printer.GetPrinters();
  const Integer index = names->IndexOf(UnicodeString(printerName, printerName + strlen(printerName)));
  ASSERT_GE(index, 0) << "Wine does not list the printer " << printerName;
  printer.SetPrinterIndex(index);

  const Integer cols = 4, rows = 300;
  TPrintGrid g(cols, rows);
  TPrintSettings* ps = g.Grid->GetPrintSettings();
  const UnicodeString job = L"gridprint" + std::to_wstring(GetCurrentProcessId()) + L"x" + std::to_wstring(GetTickCount());
  ps->JobName = job;
  ps->TitleText = L"Parameterliste";
  ps->Title = ppTopLeft;
  ps->PageNr = ppBottomRight;
  ps->PagePrefix = L"Seite";
  ps->PageNumSep = L"/";
  ps->RepeatFixedRows = true;
  ps->Orientation = poLandscape;
  // The preview first, shown at screen size: it lays out with the printer's
  // measures, so that its page count is the printer's.
  TBitmap shown;
  FillBitmap(shown, 1123, 794, clWhite);
  g.Grid->PrintPreview(shown.GetCanvas(), TRect(0, 0, 1123, 794));
  const Integer previewed = g.Grid->FPrintPageNum;
  EXPECT_EQ(g.Grid->FPrintPreviewPrinter, UnicodeString(printerName, printerName + strlen(printerName)));
  g.Grid->Print();
  const Integer pages = g.Grid->FPrintPageNum;
  const TRect page = g.Grid->PrevRect;  // 0.1 mm
  ASSERT_GT(pages, 2);

  const UnicodeString dir = TempDir();
  const std::string out = UnixPath(dir);
  ASSERT_FALSE(out.empty());
  const UnicodeString marker = dir + L"\\done";
  // cups-pdf needs a moment to write the file; wait until poppler can read it.
  // The file is named after the job: its title, "-job_" and its number.
  const std::string cmd = "for i in $(seq 240); do f=$(ls \"$HOME/PDF/" + Narrow(job) +
                          "-job_\"*.pdf 2>/dev/null | head -n 1); [ -n \"$f\" ] && pdfinfo \"$f\" >/dev/null 2>&1 && "
                          "break; sleep 0.25; done; pdfinfo \"$f\" >'" + out + "/info' 2>&1; pdftotext -layout \"$f\" '" +
                          out + "/text' 2>>'" + out + "/info'; rm -f \"$f\"; echo done >'" + out + "/done'";
  ASSERT_TRUE(RunShell(cmd, marker, 90)) << "poppler did not answer";
  const std::string info = ReadFile(dir + L"\\info");
  ASSERT_NE(info.find("Pages:"), std::string::npos) << "No PDF came out of the printer: " << info;

  // Page count and size as the layout computed them.
  Integer pdfPages = 0;
  double wpt = 0, hpt = 0;
  std::istringstream lines(info);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("Pages:", 0) == 0) pdfPages = std::atoi(line.c_str() + 6);
    if (line.rfind("Page size:", 0) == 0) sscanf(line.c_str() + 10, "%lf x %lf", &wpt, &hpt);
  }
  EXPECT_EQ(pdfPages, pages);
  EXPECT_EQ(pdfPages, previewed) << "the preview's page count";
  // The paper (the PDF keeps it upright and turns a landscape page on it).
  EXPECT_NEAR(std::min(wpt, hpt) * 254 / 72, std::min(page.Width(), page.Height()), 10);
  EXPECT_NEAR(std::max(wpt, hpt) * 254 / 72, std::max(page.Width(), page.Height()), 10);

  // Every cell's text in order, the title and the fixed row on every page,
  // and the page numbers with their total.
  const std::vector<std::string> words = Words(ReadFile(dir + L"\\text"));
  size_t at = 0, titles = 0;
  Integer nextPage = 1;
  auto seek = [&](const std::string& w) {
    while (at < words.size() && words[at] != w) {
      if (words[at] == "Parameterliste") ++titles;
      if (words[at] == std::to_string(nextPage) + "/" + std::to_string(pages) && at > 0 && words[at - 1] == "Seite")
        ++nextPage;
      ++at;
    }
    return at < words.size();
  };
  for (Integer r = 0; r < rows; ++r)
    for (Integer c = 0; c < cols; ++c) {
      const std::string w = Narrow(TPrintGrid::CellText(c, r));
      ASSERT_TRUE(seek(w)) << w << " not found in order";
      ++at;
    }
  while (at < words.size()) seek("\x01");
  EXPECT_EQ(Integer(titles), pages);
  EXPECT_EQ(nextPage, pages + 1) << "page numbers 1/" << pages << " .. " << pages << "/" << pages;
  EXPECT_EQ(std::count(words.begin(), words.end(), "c1r0"), pages) << "the fixed row on every page";
}
