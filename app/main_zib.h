// The parameter tool's work behind the main window: opening templates and
// parameter sets, guarding edits of the parameter table, encoding the values,
// the checksum, and saving sets. The window hands it the table, the checksum
// field and the rest of itself through the interfaces of ParamTableIntf.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/ParamTableIntf.h"
#include "app/ParamXml.h"

// Type classes of a parameter, from its TYPE text (Get_Parametertype).
enum TParamTypeClass {
  ptcOther = 0,    // any other text, or no template open
  ptcInteger = 1,  // BYTE, UBYTE, INT, UINT, LONG, ULONG, DOUBLE, UDOUBLE
  ptcFloat = 2,    // FLOAT
  ptcString = 3,   // STRING
  ptcBool = 4      // BOOL
};

// What Import fills the table from.
enum TImportOption {
  ioTemplate = 1,     // rows, captions and defaults of the open template
  ioParameterSet = 2  // the values of the opened parameter set
};

class TParamTool {
 public:
  // Binds the table's events to the handlers below.
  TParamTool(IParamTable& Table, ITypedEdit& EditCRC, IParamWindow& Window);
  TParamTool(const TParamTool&) = delete;
  TParamTool& operator=(const TParamTool&) = delete;
  ~TParamTool();

  // Menu commands and buttons.
  void VorlageoeffnenClick();          // "Open XML template"
  void ParametersatzoeffnenClick();    // "Open parameter set"
  void Parametersatzspeichern1Click(); // "Save parameter set"
  void Button_berechnenClick();        // "Generate CRC"
  void ComboBox_FormatClick();         // DEC/HEX switch
  void Hilfe1Click();                  // "Help"

  // Table events.
  void Tabelle1Click(TObject* Sender);
  void Tabelle1KeyUp(TObject* Sender, Word& Key, uint32_t Shift);
  void Tabelle1GetEditorType(TObject* Sender, int ACol, int ARow, TParamEditorKind& AEditor);
  void Tabelle1CellValidate(TObject* Sender, int ACol, int ARow, UnicodeString& Value, bool& Valid);

  // Lookups in the open template and set; empty text or 0 when not open.
  UnicodeString Read_Vorlagenparameter(int Parameter, const UnicodeString& Wert) const;
  UnicodeString Read_Eigeneparameter(int Parameter, const UnicodeString& Wert) const;
  UnicodeString Read_Vorlagen_CRC(const UnicodeString& Parameter) const;
  UnicodeString Read_Comment() const;
  UnicodeString Get_ParaName(int Index) const;
  UnicodeString Get_Datatype(const UnicodeString& Parameter) const;
  TParamTypeClass Get_Parametertype(const UnicodeString& Parameter) const;
  bool Get_Endian() const;
  int Parameterindex(int Index);
  int Vorlagenindex(int Index) const;
  bool Import(TImportOption Option);

  // Encodes the parameter of table row rOrovozeri into Data from position
  // Index on and returns the position after its bytes.
  int write_Data(std::vector<uint8_t>& Data, int Index, int rOrovozeri) const;
  // Encodes every row and returns the checksum after the byte-order rule.
  // A value that does not convert raises EConvertError and changes nothing.
  uint32_t ComputeChecksum(std::vector<uint8_t>& Data) const;
  // The checksum as "Generate CRC" shows it.
  static UnicodeString FormatChecksum(uint32_t Value, bool Hex);
  // The text of a parameter set for the current table, as the save writes it.
  // Two-state values that match neither limit are reported through the window.
  UnicodeString BuildParameterSet(uint32_t Checksum, const UnicodeString& Description);

  bool TemplateOpen() const { return FTemplate != nullptr; }
  bool ParameterSetOpen() const { return FParameter != nullptr; }
  UnicodeString TemplateFileName() const { return FTemplateFile; }
  UnicodeString ParameterSetFileName() const { return FParameterFile; }

  // Folder the file dialogs start in; the program's folder unless a caller sets it.
  UnicodeString ProgramDir;
  // Full path of the program, for the help file next to it.
  UnicodeString ProgramPath;
  // Opens the help viewer on a file; the HTML Help call unless replaced.
  std::function<void(const UnicodeString& FileName)> OpenHelpFile;

  // Shared state, as the window shows and saves it.
  std::vector<uint8_t> Buf;  // encoded values of the last checksum run
  uint32_t CRC32temp = 0;    // last checksum after the byte-order rule
  int VORLAGEKNOTEN = 0;     // parameters of the open template
  int PARAMETERKNOT = 0;     // parameters of the last opened set

 private:
  // Where a key stands among the open template's parameters (0-based).
  struct TKeyPlaces {
    int First = 0, Last = 0;
  };
  // Indexes the open template's keys; called whenever the template changes.
  void IndexTemplate();
  // The places of a key, nullptr when no parameter of the template has it.
  const TKeyPlaces* KeyPlaces(const UnicodeString& Key) const;
  // Shows a message; during a wait, with the wait taken back meanwhile.
  void Tell(const UnicodeString& Text, TParamMsgKind Kind);
  const TParamXmlElement* TemplateParams() const;
  const TParamXmlElement* SetParams() const;
  UnicodeString RowEnable(int r) const;
  TParamTypeClass RowTypeClass(int r) const;
  void ShowTooltip(int r);
  void StatusFiles(const UnicodeString& SetFile);
  // Closes the document, then reads it from FileName; a failure is reported
  // and leaves it closed.
  bool Load(const UnicodeString& FileName, std::unique_ptr<TParamXmlElement>& Doc, UnicodeString& DocFile);
  // False, after saying which text and character, when the description or a
  // value holds a character a parameter set cannot hold.
  bool SavableTexts(const UnicodeString& Description);

  IParamTable& FTable;
  ITypedEdit& FEditCRC;
  IParamWindow& FWindow;
  std::unique_ptr<TParamXmlElement> FTemplate;
  std::unique_ptr<TParamXmlElement> FParameter;
  UnicodeString FTemplateFile;
  UnicodeString FParameterFile;
  std::unordered_map<UnicodeString, TKeyPlaces> FTemplateKeys;
  bool FWaitShown = false;
};
