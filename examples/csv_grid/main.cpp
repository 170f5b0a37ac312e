// The program's entry: starts the platform, creates the window, opens the
// file named on the command line (or the sample beside the program) and runs
// the message loop.
//   example_csv_grid [file.csv]
//   example_csv_grid --smoke            drives the window and checks it, then exits
//   example_csv_grid --picture out.bmp  saves a picture of the window, then exits
#include <commctrl.h>

#include "examples/csv_grid/CustomersForm.h"
#include "examples/csv_grid/SelfCheck.h"
#include "vcl/SysUtils.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // OLE for the clipboard and drag-and-drop, the common controls for the
  // grid's and the form's controls.
  OleInitialize(nullptr);
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&icc);

  int rc = 0;
  {
    Application->Initialize();
    Application->SetTitle(L"Customers");
    TCustomersForm* form = nullptr;
    Application->CreateForm(form);

    const UnicodeString sample = ExtractFilePath(ParamStr(0)) + L"customers.csv";
    const UnicodeString arg = ParamCount() >= 1 ? ParamStr(1) : UnicodeString();
    if (arg == L"--smoke") {
      rc = SelfCheck::Smoke(*form, sample);
    } else if (arg == L"--picture") {
      rc = SelfCheck::Picture(*form, sample, ParamCount() >= 2 ? ParamStr(2) : UnicodeString(L"example-csv-grid.bmp"));
    } else {
      form->Show();
      try {
        form->OpenFile(arg.empty() ? sample : arg);
      } catch (const Exception& e) {
        // Where the platform raised (a file that cannot be opened, say), the
        // message is its own, in the German edition's words.
        Application->MessageBox(e.Message, L"Customers", MB_OK | MB_ICONERROR);
      }
      Application->Run();
    }
  }
  OleUninitialize();
  return rc;
}
