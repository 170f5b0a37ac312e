// The program's entry point: binds HTML Help, creates the main window, the
// about box and the utility module in this order, and runs the message loop.
#include "app/AppDialogs.h"
#include "app/HTMLHelpAPI.h"
#include "app/algFunctionen.h"
#include "app/info_zib.h"
#include "app/main_zib.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  OleInitialize(nullptr);
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&icc);
  HTMLHelpAPI::LoadHTMLHelp();
  AppDialogs::ApplicationTitle = L"ZV_rOrovozeri";
  int rc = 0;
  {
    TForm_Main_zib mainForm;
    TForm_Info_zib infoForm(mainForm.Handle());
    mainForm.Form_Info_zib = &infoForm;
    TalgFunc module;
    algFunc = &module;
    mainForm.Show();
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
      if (mainForm.Handle() && IsDialogMessageW(mainForm.Handle(), &m)) continue;
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    rc = static_cast<int>(m.wParam);
    algFunc = nullptr;
    mainForm.Form_Info_zib = nullptr;
  }
  HTMLHelpAPI::UnloadHTMLHelp();
  OleUninitialize();
  return rc;
}
