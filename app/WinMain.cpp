// The program's entry point: binds HTML Help, creates the main window, the
// about box and the utility module in this order, and runs the message loop.
#include "app/HTMLHelpAPI.h"
#include "app/algFunctionen.h"
#include "app/info_zib.h"
#include "app/main_zib_form.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  OleInitialize(nullptr);
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&icc);
  HTMLHelpAPI::LoadHTMLHelp();
  {
    Application->Initialize();
    Application->SetMainFormOnTaskBar(true);
    Application->SetTitle(L"ZV_rOrovozeri");
    Application->SetHelpFile(L"C:\\Projekte\\ZV_rOrovozeri\\Help\\ZVrorovozeri.chm");
    TForm_Main_zib* mainForm = nullptr;
    TForm_Info_zib* infoForm = nullptr;
    Application->CreateForm(mainForm);
    Application->CreateForm(infoForm);
    mainForm->Form_Info_zib = infoForm;
    Application->CreateForm(algFunc);
    Application->Run();
  }
  HTMLHelpAPI::UnloadHTMLHelp();
  OleUninitialize();
  return 0;
}
