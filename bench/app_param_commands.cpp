// The tool's commands on a large template against opening it, in one run: a
// template of 48,000 parameters of every type (about 7 MB) is opened in the
// main window; then Generate CRC, Save (a set of all parameters) and opening
// that set again each run as a user runs them (the dialogs answered through
// their seams). Each command is compared with opening the template; the
// sides are sampled in turns and the median of the samples' ratios counts.
//   bench_app_param_commands.exe [parameters] [samples]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/main_zib_form.h"
#include "bench/bench_goal.h"
#include "bench/bench_sample.h"
#include "vcl/Dialogs.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"
#include "vcl/XMLDoc.h"

namespace {

const char* const kTypes[] = {"BYTE", "UBYTE", "INT", "UINT", "LONG", "ULONG",
                              "DOUBLE", "UDOUBLE", "FLOAT", "STRING", "BOOL"};

// A template of n parameters, every type in turn, each with a short
// tooltip.
std::string Template(int n) {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<TEMPLATE>\r\n  <CRC>\r\n    <VERSION>1.0</VERSION>\r\n"
      "    <DEVICE>Bench</DEVICE>\r\n    <VENDOR>Bench Devices</VENDOR>\r\n    <ENDIAN>BigEndian</ENDIAN>\r\n"
      "    <DEFAULT>1</DEFAULT>\r\n  </CRC>\r\n  <PARAMETER>\r\n";
  for (int i = 0; i < n; ++i) {
    const std::string type = kTypes[i % std::size(kTypes)];
    const bool isBool = type == "BOOL", isString = type == "STRING";
    const std::string key = "P" + std::to_string(100000 + i);
    s += "    <" + key + "><CAPTION>Parameter " + std::to_string(i) + "</CAPTION><DEFAULT>" +
         (isBool ? "On" : isString ? "text" : std::to_string(i % 100)) + "</DEFAULT><MIN>" +
         (isBool ? "Off" : isString ? "" : "0") + "</MIN><MAX>" + (isBool ? "On" : isString ? "" : "100") +
         "</MAX><TYPE>" + type + "</TYPE><ENABLE>Yes</ENABLE><TOOLTIP>The value of parameter " +
         std::to_string(i) + ".</TOOLTIP></" + key + ">\r\n";
  }
  return s + "  </PARAMETER>\r\n</TEMPLATE>\r\n";
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 48000;
  const int samples = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  OleInitialize(nullptr);
  Application->Initialize();

  wchar_t tmp[MAX_PATH];
  GetTempPathW(MAX_PATH, tmp);
  const UnicodeString large = UnicodeString(tmp) + L"bench_commands_template.xml";
  const UnicodeString small = UnicodeString(tmp) + L"bench_commands_small.xml";
  const UnicodeString set = UnicodeString(tmp) + L"bench_commands_set.xml";
  const std::string doc = Template(n);
  XMLDoc::WriteFileReplacing(large, doc);
  XMLDoc::WriteFileReplacing(small, Template(1));
  UnicodeString answer;
  FileDialogHook = [&](OPENFILENAMEW& ofn, bool) -> BOOL {
    wcsncpy(ofn.lpstrFile, answer.c_str(), ofn.nMaxFile - 1);
    return TRUE;
  };
  InputQueryHook = [](const UnicodeString&, const UnicodeString&, UnicodeString& v) {
    v = L"Bench set";
    return true;
  };
  auto* form = new TForm_Main_zib(nullptr);
  form->Show();
  Application->ProcessMessages();
  // A command as the user gives it: the menu item or the button, through
  // the message loop, until the window has shown its result.
  auto command = [&](TMenuItem* Item, const UnicodeString& Answer) {
    answer = Answer;
    PostMessageW(form->GetHandle(), WM_COMMAND, MAKEWPARAM(Item->GetCommand(), 0), 0);
    Application->ProcessMessages();
    RedrawWindow(form->GetHandle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  };
  auto open = [&] {
    command(form->Vorlageoeffnen, small);  // the same path again would keep the open template
    return BenchSample::Time([&] { command(form->Vorlageoeffnen, large); });
  };
  bool crcShown = false;
  auto generate = [&] {
    const double t = BenchSample::Time([&] {
      form->Button_berechnen->Click();
      Application->ProcessMessages();
    });
    crcShown = !form->CRCField->GetText().empty();
    return t;
  };
  auto save = [&] { return BenchSample::Time([&] { command(form->Parametersatzspeichern1, set); }); };
  auto import = [&] { return BenchSample::Time([&] { command(form->Parametersatzoeffnen, set); }); };

  std::printf("template of %d parameters, %.1f MB\n", n, doc.size() / 1048576.0);
  open();
  save();  // the set the import opens
  bool met = true;
  const struct {
    const char* What;
    std::function<double()> Run;
  } commands[] = {{"Generate CRC", generate}, {"Save", save}, {"opening the saved set", import}};
  for (const auto& c : commands) {
    BenchSample::Series s;
    for (int i = 0; i < samples; ++i) {
      s.base.push_back(open());  // leaves the template open for the command
      s.subject.push_back(c.Run());
    }
    std::printf("%s %.3f s, opening the template %.3f s (medians of %d)\n", c.What, s.Subject(), s.Base(), samples);
    met = BenchGoal::Print("  against opening", s.Ratio(), 2.0) && met;
  }
  delete form;
  DeleteFileW(large.c_str());
  DeleteFileW(small.c_str());
  DeleteFileW(set.c_str());
  OleUninitialize();
  if (!crcShown) std::printf("no checksum was shown\n");
  return met && crcShown ? 0 : 1;
}
