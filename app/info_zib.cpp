/*
 * Builds the about box in code and fills it with the file version and a fixed history. The
 * constructor creates the controls and hooks up FormCreate, which then writes into the memo and
 * the version field, so both must exist before it runs. Nothing here changes after that; the one
 * button just closes the box.
 */
#include "app/info_zib.h"

#include <memory>

#include "app/algFunctionen.h"
#include "editors/VuzEzod.h"
#include "vcl/Classes.h"
#include "vcl/ExtCtrlsPanels.h"
#include "vcl/PngImage.h"
#include "vcl/StdCtrls.h"

TForm_Info_zib::TForm_Info_zib(TComponent* AOwner) : TForm(AOwner) {
  BuildForm([this] {
    SetName(L"Form_Info_zib");
    SetCaption(L"Info");
    SetBorderStyle(bsSingle);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetPosition(poMainFormCenter);
    SetDefaultMonitor(dmMainForm);
    GetFont()->SetName(L"Tahoma");
    GetFont()->SetHeight(-11);
    SetClientWidth(384);
    SetClientHeight(261);
    // Hooked up inside the build step, so that the handler is in place when the form's creation
    // event fires.
    OnCreate = [this](TObject* s) { FormCreate(s); };

    Image1 = CreateFormControl<TImage>(this, L"Image1", 104, 4, 170, 47);
    Image1->SetTransparent(true);
    // The logo is stored with the program as a PNG picture; a missing or
    // damaged one only leaves the picture empty.
    try {
      HINSTANCE inst = GetModuleHandleW(nullptr);
      // Looked for first, so a program without the logo skips the stream, whose constructor raises
      // when the resource is missing.
      if (FindResourceW(inst, L"LOGO", reinterpret_cast<LPCWSTR>(RT_RCDATA))) {
        TResourceStream rs(inst, L"LOGO", reinterpret_cast<LPCWSTR>(RT_RCDATA));
        TPngImage png;
        png.LoadFromStream(&rs);
        Image1->GetPicture()->SetGraphic(&png);
      }
    } catch (const Exception&) {
    }
    EditVersion_zib = CreateFormControl<TVuzEzod>(this, L"EditVersion_zib", 314, 34, 57, 21);
    EditVersion_zib->SetEditType(etString);
    EditVersion_zib->SetLabelPosition(VuzEzod::lpLeftCenter);
    EditVersion_zib->SetLabelCaption(L"Version");
    Label5 = CreateFormControl<TLabel>(this, L"Label5", 37, 60);
    Label5->SetCaption(L"This program is provided as is, without warranty of any kind.");
    Label1 = CreateFormControl<TLabel>(this, L"Label1", 93, 79);
    Label1->SetCaption(L"Program name: QVK_rOrovozeri.exe");
    Label2 = CreateFormControl<TLabel>(this, L"Label2", 36, 96);
    Label2->SetCaption(L"Description: Program for CRC-calculation of rOrovozeri");
    Memo_zib = CreateFormControl<TMemo>(this, L"Memo_zib", 8, 120, 368, 102);
    Memo_zib->SetScrollBars(ssBoth);
    Button1 = CreateFormControl<TButton>(this, L"Button1", 145, 228, 75, 25);
    Button1->SetCaption(L"Close");
    Button1->SetDefault(true);
    // With both Default and Cancel set on the same button, Enter and Esc each close the box.
    Button1->SetCancel(true);
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    SetActiveControl(Button1);
    // Where the system font runs wider than designed, the version label reaches
    // into the logo's box: keep the label readable on top of it.
    EditVersion_zib->GetEditLabel()->BringToFront();
  });
}

void TForm_Info_zib::FormCreate(TObject*) {
  UnicodeString name, version;
  // The name carries no folder, so Windows looks for the file along its library search path. The
  // result is not checked: if nothing is found, version stays empty and the field shows no text.
  TalgFunc::GetFileInfo(name, version, L"QVK_rOrovozeri.exe");
  Memo_zib->SetReadOnly(true);
  TStrings* lines = Memo_zib->GetLines();
  lines->Clear();
  lines->Add(L"Version 1.0.0.0 => First public version");
  lines->Add(L"Version 2.0.0.0 => Complete in English, Include template and parameter check");
  lines->Add(L"Version 2.0.0.1 => Include templates");
  lines->Add(L"Version 2.0.0.2 => Text reworked");
  lines->Add(L"Version 2.0.0.3 => Company logo updated");
  // The history is read from its first line on.
  Memo_zib->SetSelStart(0);
  // Setting the selection moves the caret but does not scroll; this message brings the caret's
  // line into view.
  Memo_zib->Perform(EM_SCROLLCARET);
  EditVersion_zib->SetReadOnly(true);
  EditVersion_zib->SetText(version);
}

void TForm_Info_zib::Button1Click(TObject*) { Close(); }
