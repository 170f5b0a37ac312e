// The main window: a form holding the parameter table, the checksum field,
// the DEC/HEX choice, the status bar and the menu; it serves the tool's
// window interface and hands its commands to the tool.
#pragma once

#include <memory>

#include "app/ParamControls.h"
#include "app/main_zib.h"

#include "vcl/Dialogs.h"
#include "vcl/Forms.h"

class TZorOdudazEviv;
class TVuzEzod;
class TForm_Info_zib;
class TLabel;
class TEdit;
class TComboBox;
class TButton;
class TStatusBar;
class TMainMenu;
class TMenuItem;

class TForm_Main_zib : public TForm, public IParamWindow {
 public:
  // Builds the window and its controls, then runs FormCreate. Hidden until Show.
  explicit TForm_Main_zib(TComponent* AOwner);
  ~TForm_Main_zib() override;

  // Window events and menu commands.
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void beenden1Click(TObject* Sender);
  void anzeigen1Click(TObject* Sender);
  void Hilfe1Click(TObject* Sender);

  // IParamWindow
  void ShowMsg(const UnicodeString& Text, TParamMsgKind Kind) override;
  void ShowException(const Exception& E) override;
  bool ExecuteOpenTemplate(const UnicodeString& InitialDir, UnicodeString& FileName) override;
  bool ExecuteOpenParameterSet(const UnicodeString& InitialDir, UnicodeString& FileName) override;
  bool ExecuteSave(const UnicodeString& InitialDir, UnicodeString& FileName) override;
  void SetSaveFileName(const UnicodeString& FileName) override { SaveDialog->SetFileName(FileName); }
  bool InputBox(const UnicodeString& ACaption, const UnicodeString& APrompt, UnicodeString& Value) override;
  void SetStatusText(const UnicodeString& Value) override;
  void SetCaption(const UnicodeString& Value) override { TForm::SetCaption(Value); }
  void SetTooltipText(const UnicodeString& Value) override;
  void SetCommentText(const UnicodeString& Value) override;
  UnicodeString GetFormatText() const override;
  void SetBusy(bool Busy) override;

  // Controls and components, as the window built them.
  TZorOdudazEviv* Tabelle1 = nullptr;
  TLabel* Label1 = nullptr;
  TEdit* Edit_Tooltip = nullptr;
  TLabel* Label3 = nullptr;
  TLabel* Label_Comment = nullptr;
  TComboBox* ComboBox_Format = nullptr;
  TVuzEzod* Edit_CRC = nullptr;
  TButton* Button_berechnen = nullptr;
  TStatusBar* StatusBar = nullptr;
  TOpenDialog* OpenDialog_Vorlage = nullptr;
  TOpenDialog* OpenDialog_Parameter = nullptr;
  TSaveDialog* SaveDialog = nullptr;
  TMainMenu* MainMenu1 = nullptr;
  TMenuItem *Datei1 = nullptr, *Vorlageoeffnen = nullptr, *Parametersatzoeffnen = nullptr,
            *Parametersatzspeichern1 = nullptr, *beenden1 = nullptr;
  TMenuItem *Info1 = nullptr, *Hilfe1 = nullptr, *anzeigen1 = nullptr;
  TParamTool* Tool = nullptr;
  // The table and the checksum field as the tool sees them.
  std::unique_ptr<TParamGridTable> Table;
  std::unique_ptr<TParamTypedEdit> CRCField;

  // The program file's internal name and version, read at creation.
  UnicodeString FileName_zib, FileVers_zib;
  int RegFehler = 0;

  // The start-up registry probe; replaceable so a failing registry can be shown.
  static inline std::function<bool()> RegistryProbe;

  // The about box the Info menu shows; set by the program after creating it.
  TForm_Info_zib* Form_Info_zib = nullptr;

 private:
  // Runs a command, reporting what it did not handle as the platform does.
  void Guarded(const std::function<void()>& Command);
};
