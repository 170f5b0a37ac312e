// The parts of the parameter table and of the typed edit fields that the tool
// uses. The main window serves them with adapters over real controls; tests
// serve them in memory. The tool's logic talks to nothing else of the table.
#pragma once

#include <cstdint>
#include <functional>

#include "vcl/System.h"

// Colours in the platform encoding: red in the low byte, system colours
// 0xFF0000nn.
namespace ParamColors {
constexpr int32_t clRed = 0x0000FF;
constexpr int32_t clSilver = 0xC0C0C0;
constexpr int32_t clWhite = 0xFFFFFF;
constexpr int32_t clWindow = static_cast<int32_t>(0xFF000005u);
constexpr int32_t clMedGray = static_cast<int32_t>(0xA4A0A0);
}  // namespace ParamColors

// Editor a cell gets when editing starts: the plain text editor, or a
// drop-down list holding the table's combo items.
enum TParamEditorKind { pekNormal, pekComboList };

class IParamTable {
 public:
  virtual ~IParamTable() = default;

  // Cell text; column and row 0-based, row 0 the fixed header.
  virtual UnicodeString GetCells(int ACol, int ARow) const = 0;
  virtual void SetCells(int ACol, int ARow, const UnicodeString& Value) = 0;
  virtual int GetRowCount() const = 0;
  virtual void SetRowCount(int Value) = 0;
  // The current cell.
  virtual int GetRow() const = 0;
  virtual void SetRow(int Value) = 0;
  virtual int GetCol() const = 0;
  virtual void SetCol(int Value) = 0;
  // End colour of the cell's background gradient.
  virtual void SetColorsTo(int ACol, int ARow, int32_t AColor) = 0;
  // The whole-table edit switch (goEditing).
  virtual bool GetEditing() const = 0;
  virtual void SetEditing(bool Value) = 0;
  virtual bool GetEnabled() const = 0;
  // Items of the drop-down list editor.
  virtual void ClearComboString() = 0;
  virtual void AddComboString(const UnicodeString& Item) = 0;
  // Title and text shown when a validation refuses a value.
  virtual void SetInvalidEntryTitle(const UnicodeString& Value) = 0;
  virtual void SetInvalidEntryText(const UnicodeString& Value) = 0;
  virtual UnicodeString GetInvalidEntryTitle() const = 0;
  virtual UnicodeString GetInvalidEntryText() const = 0;

  // Events the table fires.
  std::function<void(TObject* Sender)> OnClick;
  std::function<void(TObject* Sender, Word& Key, uint32_t Shift)> OnKeyUp;
  std::function<void(TObject* Sender, int ACol, int ARow, TParamEditorKind& AEditor)> OnGetEditorType;
  // Valid arrives true; a handler sets it false to refuse Value.
  std::function<void(TObject* Sender, int ACol, int ARow, UnicodeString& Value, bool& Valid)> OnCellValidate;
};

// A one-line edit that shows texts as set, with a label attached to it.
class ITypedEdit {
 public:
  virtual ~ITypedEdit() = default;
  virtual void Clear() { SetText(UnicodeString()); }
  virtual void SetText(const UnicodeString& Value) = 0;
  virtual UnicodeString GetText() const = 0;
  virtual void SetReadOnly(bool Value) = 0;
  virtual bool GetReadOnly() const = 0;
  virtual void SetLabelCaption(const UnicodeString& Value) = 0;
  virtual UnicodeString GetLabelCaption() const = 0;
};

// Kinds of the tool's modal messages: the platform's plain message (the
// application title as caption, no icon), an information box and an error box.
enum TParamMsgKind { pmkPlain, pmkInformation, pmkError };

// Everything else of the main window the tool's commands reach: messages,
// file dialogs, the description input box and the passive display fields.
class IParamWindow {
 public:
  virtual ~IParamWindow() = default;
  virtual void ShowMsg(const UnicodeString& Text, TParamMsgKind Kind) = 0;
  // The platform's default report of an exception a command did not handle.
  virtual void ShowException(const Exception& E) = 0;
  // File dialogs: true and FileName set when the user chose a file.
  virtual bool ExecuteOpenTemplate(const UnicodeString& InitialDir, UnicodeString& FileName) = 0;
  virtual bool ExecuteOpenParameterSet(const UnicodeString& InitialDir, UnicodeString& FileName) = 0;
  virtual bool ExecuteSave(const UnicodeString& InitialDir, UnicodeString& FileName) = 0;
  // The name the save dialog offers the next time.
  virtual void SetSaveFileName(const UnicodeString& FileName) = 0;
  // The description dialog: true and Value replaced on OK.
  virtual bool InputBox(const UnicodeString& ACaption, const UnicodeString& APrompt, UnicodeString& Value) = 0;
  virtual void SetStatusText(const UnicodeString& Value) = 0;
  virtual void SetCaption(const UnicodeString& Value) = 0;
  virtual void SetTooltipText(const UnicodeString& Value) = 0;
  virtual void SetCommentText(const UnicodeString& Value) = 0;
  // Text of the DEC/HEX choice.
  virtual UnicodeString GetFormatText() const = 0;
  // The wait shown (the hourglass) while a file is read and shown, and taken
  // back before any message.
  virtual void SetBusy(bool Busy) = 0;
};
