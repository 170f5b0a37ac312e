// The main window: its controls, menu and the commands they start.
#include "app/algFunctionen.h"
#include "app/info_zib.h"
#include "app/main_zib_form.h"
#include "editors/VuzEzod.h"
#include "grid/model/ZevIror.h"
#include "vcl/ComCtrls.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace {

// The form becomes the owner and frees the item with itself, so no caller deletes one. Without
// onClick the item has no command, as with File and Info, which just hold submenus. The item shows
// up once it is added to a menu.
TMenuItem* Item(TForm* form, const wchar_t* name, const wchar_t* caption, TNotifyEvent onClick = nullptr) {
  auto* i = new TMenuItem(form);
  i->SetName(name);
  i->SetCaption(caption);
  i->OnClick = std::move(onClick);
  return i;
}

}  // namespace

// Builds the window from the bottom up: controls, dialogs and menu first, then the adapters that
// wrap two of the controls, then the tool that works through those adapters and this form. A new
// control that the tool reaches must exist before the tool is created at the end.
TForm_Main_zib::TForm_Main_zib(TComponent* AOwner) : TForm(AOwner) {
  BuildForm([this] {
    SetName(L"Form_Main_zib");
    TForm::SetCaption(L"QVK_rOrovozeri");
    SetBorderStyle(bsSingle);
    SetBorderIcons(TBorderIcons{biSystemMenu, biMinimize});
    SetPosition(poDesigned);
    SetColor(clBtnFace);
    GetFont()->SetName(L"Tahoma");
    GetFont()->SetHeight(-11);
    // The two handlers depend on each other: FormCreate leaves the result of the registry check in
    // RegFehler, and FormShow reads it to decide whether the window may stay open.
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };

    Tabelle1 = CreateFormControl<TZorOdudazEviv>(this, L"Tabelle1", 0, 0, 489, 249);
    SetUpParamGrid(Tabelle1);
    Tabelle1->SetHint(L"Is not allowed to change the value");
    Tabelle1->SetTabOrder(0);

    Label1 = CreateFormControl<TLabel>(this, L"Label1", 2, 259);
    Label1->SetCaption(L"Tool information:");
    Edit_Tooltip = CreateFormControl<TEdit>(this, L"Edit_Tooltip", 0, 275, 486, 21);
    Edit_Tooltip->SetReadOnly(true);
    Edit_Tooltip->SetTabStop(false);
    Edit_Tooltip->SetText(L"-");
    Label3 = CreateFormControl<TLabel>(this, L"Label3", 3, 302);
    Label3->SetCaption(L"Parameter set description");
    Label_Comment = CreateFormControl<TLabel>(this, L"Label_Comment", 2, 318);
    Label_Comment->SetCaption(L"-");

    ComboBox_Format = CreateFormControl<TComboBox>(this, L"ComboBox_Format", 220, 348, 49, 21);
    // The drop-down list style rules out typed text, so GetFormatText can return just DEC or HEX
    // once an entry is selected.
    ComboBox_Format->SetStyle(csDropDownList);
    ComboBox_Format->GetItems()->Add(L"DEC");
    ComboBox_Format->GetItems()->Add(L"HEX");
    ComboBox_Format->SetItemIndex(0);
    // Tool does not exist yet here. The handlers capture the form and read Tool when they fire, so
    // they can be attached before it is created.
    ComboBox_Format->OnClick = [this](TObject*) { Guarded([this] { Tool->ComboBox_FormatClick(); }); };

    Edit_CRC = CreateFormControl<TVuzEzod>(this, L"Edit_CRC", 275, 348, 121, 21);
    Edit_CRC->SetEditType(etString);
    // The label has a font of its own (bold), not the form's.
    Edit_CRC->SetParentFont(false);
    Edit_CRC->GetFont()->SetName(L"Tahoma");
    Edit_CRC->GetFont()->SetHeight(-11);
    Edit_CRC->SetLabelCaption(L"F_dOro_CRC");
    Edit_CRC->SetLabelPosition(VuzEzod::lpTopLeft);
    Edit_CRC->GetLabelFont()->SetName(L"Tahoma");
    Edit_CRC->GetLabelFont()->SetHeight(-11);
    Edit_CRC->GetLabelFont()->SetStyle(TFontStyles{fsBold});
    Edit_CRC->SetReadOnly(true);
    Edit_CRC->SetText(L"");

    Button_berechnen = CreateFormControl<TButton>(this, L"Button_berechnen", 402, 344, 76, 25);
    Button_berechnen->SetCaption(L"Generate CRC");
    Button_berechnen->SetTabStop(false);
    Button_berechnen->OnClick = [this](TObject*) { Guarded([this] { Tool->Button_berechnenClick(); }); };

    StatusBar = CreateFormControl<TStatusBar>(this, L"StatusBar", 0, 376, 489, 19);
    // SetStatusText writes to panel 0, so this panel has to be added before the first status text.
    StatusBar->GetPanels()->Add()->SetWidth(50);
    StatusBar->GetPanels()->GetItems(0)->SetText(L"Open XML template!");

    OpenDialog_Vorlage = new TOpenDialog(this);
    OpenDialog_Vorlage->SetName(L"OpenDialog_Vorlage");
    OpenDialog_Vorlage->SetDefaultExt(L".xml");
    OpenDialog_Vorlage->SetFilter(L"rOrovozeri-Template (.xml)|*.xml;");
    OpenDialog_Parameter = new TOpenDialog(this);
    OpenDialog_Parameter->SetName(L"OpenDialog_Parameter");
    OpenDialog_Parameter->SetFilter(L"rOrovozeri-Parameters (.xml)|*.xml;");
    SaveDialog = new TSaveDialog(this);
    SaveDialog->SetName(L"SaveDialog");
    SaveDialog->SetDefaultExt(L".xml");
    SaveDialog->SetFilter(L"rOrovozeri (.xml)|*.xml");

    MainMenu1 = new TMainMenu(this);
    MainMenu1->SetName(L"MainMenu1");
    Datei1 = Item(this, L"Datei1", L"File");
    Vorlageoeffnen = Item(this, L"Vorlageoeffnen", L"Open XML template",
                          [this](TObject*) { Guarded([this] { Tool->VorlageoeffnenClick(); }); });
    Parametersatzoeffnen = Item(this, L"Parametersatzoeffnen", L"Open parameter set",
                                [this](TObject*) { Guarded([this] { Tool->ParametersatzoeffnenClick(); }); });
    Parametersatzspeichern1 = Item(this, L"Parametersatzspeichern1", L"Save parameter set",
                                   [this](TObject*) { Guarded([this] { Tool->Parametersatzspeichern1Click(); }); });
    beenden1 = Item(this, L"beenden1", L"End", [this](TObject* s) { beenden1Click(s); });
    Datei1->Add({Vorlageoeffnen, Parametersatzoeffnen, Parametersatzspeichern1, beenden1});
    Info1 = Item(this, L"Info1", L"Info");
    Hilfe1 = Item(this, L"Hilfe1", L"Help", [this](TObject* s) { Guarded([this, s] { Hilfe1Click(s); }); });
    anzeigen1 = Item(this, L"anzeigen1", L"about QVK_rOrovozeri", [this](TObject* s) { anzeigen1Click(s); });
    Info1->Add({Hilfe1, anzeigen1});
    MainMenu1->GetItems()->Add(Datei1);
    MainMenu1->GetItems()->Add(Info1);
    SetMenu(MainMenu1);
    // The client area is measured below the menu bar.
    SetClientWidth(489);
    // The height ends flush with the status bar: its top at 376 plus its height of 19 gives 395.
    // Moving or resizing the bar means changing this number too.
    SetClientHeight(395);

    // The tool binds the table's events (click, key up, editor type and
    // validation) to its handlers.
    Table = std::make_unique<TParamGridTable>(*Tabelle1);
    // The adapter refers to the edit control, and the tool in turn keeps references to both
    // adapters and to this form. None of them may go away while the tool lives.
    CRCField = std::make_unique<TParamTypedEdit>(*Edit_CRC);
    Tool = new TParamTool(*Table, *CRCField, *this);
  });
}

// The tool goes first, while everything it refers to still exists. The adapters are members and
// are destroyed after this body, and the controls follow when the base class frees what the form
// owns.
TForm_Main_zib::~TForm_Main_zib() {
  delete Tool;
  Tool = nullptr;
}

// Runs a command of the tool and turns an exception into a message, so that a failed command
// leaves the window running. The rest of the command is skipped, and nothing it already changed is
// undone here. Exceptions derived from neither type pass through.
void TForm_Main_zib::Guarded(const std::function<void()>& Command) {
  try {
    Command();
  } catch (const Exception& e) {
    ShowException(e);
  } catch (const std::exception& e) {
    // The program's exception display takes its own Exception type, so the standard text is
    // converted from UTF-8 and wrapped.
    ShowException(Exception(Utf8ToWide(e.what())));
  }
}

void TForm_Main_zib::FormCreate(TObject*) {
  // Looked up by the program's own file name, not by the running path.
  TalgFunc::GetFileInfo(FileName_zib, FileVers_zib, L"QVK_rOrovozeri.exe");
  // Under WOW64 the check is skipped and RegFehler keeps the value it had.
  if (!TalgFunc::IsWow64()) {
    bool ok = false;
    try {
      // RegistryProbe, when set, takes the place of the built-in check.
      ok = RegistryProbe ? RegistryProbe() : TalgFunc::ProbeRegistry();
    } catch (...) {
      // A probe that throws anything counts as a failed one, so the user gets the same message
      // either way.
      ok = false;
    }
    if (ok) {
      RegFehler = 0;
    } else {
      MessageDlg(L"Windowsregistry acces Error", mtError, TMsgDlgButtons{mbOK}, 0);
      RegFehler = 1;
    }
  }
}

void TForm_Main_zib::FormShow(TObject*) {
  // The close request is posted, not carried out here, so showing the window finishes before the
  // message loop handles it. Testing HandleAllocated first keeps GetHandle from creating a window
  // just to close it.
  if (RegFehler == 1 && HandleAllocated()) PostMessageW(GetHandle(), WM_CLOSE, 0, 0);
}

void TForm_Main_zib::beenden1Click(TObject*) { Close(); }

void TForm_Main_zib::anzeigen1Click(TObject*) {
  // Does nothing while the info form has not been created.
  if (Form_Info_zib) Form_Info_zib->ShowModal();
}

void TForm_Main_zib::Hilfe1Click(TObject*) { Tool->Hilfe1Click(); }

// ---------------------------------------------------------------------------
// IParamWindow

void TForm_Main_zib::ShowMsg(const UnicodeString& Text, TParamMsgKind Kind) {
  // The dialogs are modal, so the caller continues after the user has dismissed the message. Kinds
  // other than information and error get a plain box without an icon.
  switch (Kind) {
    case pmkInformation: MessageDlg(Text, mtInformation, TMsgDlgButtons{mbOK}, 0); break;
    case pmkError: MessageDlg(Text, mtError, TMsgDlgButtons{mbOK}, 0); break;
    default: ShowMessage(Text);
  }
}

void TForm_Main_zib::ShowException(const Exception& E) { Application->ShowException(E); }

// Returns false on cancel and leaves FileName as the caller passed it. The name alone is returned;
// opening the file is up to the caller.
bool TForm_Main_zib::ExecuteOpenTemplate(const UnicodeString& InitialDir, UnicodeString& FileName) {
  OpenDialog_Vorlage->SetInitialDir(InitialDir);
  // The dialog gets this window as its parent if the handle exists; asking for the handle
  // unconditionally would create it.
  if (!OpenDialog_Vorlage->Execute(HandleAllocated() ? GetHandle() : nullptr)) return false;
  FileName = OpenDialog_Vorlage->GetFileName();
  return true;
}

bool TForm_Main_zib::ExecuteOpenParameterSet(const UnicodeString& InitialDir, UnicodeString& FileName) {
  OpenDialog_Parameter->SetInitialDir(InitialDir);
  if (!OpenDialog_Parameter->Execute(HandleAllocated() ? GetHandle() : nullptr)) return false;
  FileName = OpenDialog_Parameter->GetFileName();
  return true;
}

// Follows the same contract as the open dialogs: FileName changes on confirmation alone, and
// nothing is written to disk here.
bool TForm_Main_zib::ExecuteSave(const UnicodeString& InitialDir, UnicodeString& FileName) {
  SaveDialog->SetInitialDir(InitialDir);
  if (!SaveDialog->Execute(HandleAllocated() ? GetHandle() : nullptr)) return false;
  FileName = SaveDialog->GetFileName();
  return true;
}

bool TForm_Main_zib::InputBox(const UnicodeString& ACaption, const UnicodeString& APrompt, UnicodeString& Value) {
  return TalgFunc::MyInputBox(ACaption, APrompt, Value);
}

void TForm_Main_zib::SetStatusText(const UnicodeString& Value) { StatusBar->GetPanels()->GetItems(0)->SetText(Value); }

void TForm_Main_zib::SetTooltipText(const UnicodeString& Value) { Edit_Tooltip->SetText(Value); }

void TForm_Main_zib::SetCommentText(const UnicodeString& Value) { Label_Comment->SetCaption(Value); }

UnicodeString TForm_Main_zib::GetFormatText() const { return ComboBox_Format->GetText(); }

// The cursor is set for the whole application and calls do not nest: a single false restores the
// default, however many true calls came before.
void TForm_Main_zib::SetBusy(bool Busy) { Screen->SetCursor(Busy ? crHourGlass : crDefault); }
