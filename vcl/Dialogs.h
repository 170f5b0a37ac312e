// Message boxes, the input box and the system's open and save dialogs.
//
// Every modal dialog here has a test seam: message boxes go through the
// application's MessageBoxHook (Forms.h), the file dialogs through
// FileDialogHook and the input box through InputQueryHook. Left empty (or,
// for MessageBoxHook, at its default) the real dialogs are shown.
#pragma once

#include <functional>
#include <memory>

#include "vcl/Classes.h"
#include "vcl/Controls.h"

// ---------------------------------------------------------------------------
// Message boxes
// ---------------------------------------------------------------------------

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose };
using TMsgDlgButtons = Set<TMsgDlgBtn, 16>;

inline const TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline const TMsgDlgButtons mbYesNo{mbYes, mbNo};
inline const TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline const TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};

// The system message box shows one of a few fixed button rows; these calls
// take the row that holds exactly the requested buttons (mbHelp adds a help
// button to any row). A set no row matches raises EInvalidOperation.
// Captions are the platform's: "Warnung", "Fehler", "Informationen",
// "Bestätigen"; mtCustom uses the application title.
// Answers mrYes, mrOk, mrCancel, ... (mrCancel also for Esc and close).
Integer MessageDlg(const UnicodeString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx);
Integer MessageDlg(const UnicodeString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx,
                   TMsgDlgBtn DefaultButton);
// As MessageDlg, with the box's top-left corner at X, Y (screen); -1, -1
// leaves the system's placement.
Integer MessageDlgPos(const UnicodeString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx,
                      Integer X, Integer Y);
// One OK button, no icon, the application title as caption.
void ShowMessage(const UnicodeString& Msg);
void ShowMessagePos(const UnicodeString& Msg, Integer X, Integer Y);

// ---------------------------------------------------------------------------
// Input box
// ---------------------------------------------------------------------------

// Answers the input box instead of a person: gets caption, prompt and the
// pre-filled value, changes Value and returns true for OK, false for Cancel.
using TInputQueryFunc =
    std::function<bool(const UnicodeString& Caption, const UnicodeString& Prompt, UnicodeString& Value)>;
extern TInputQueryFunc InputQueryHook;

// The input box's layout, shared by every box of this kind: sizes are units
// of the font's average character (x in quarters, y in eighths of it), so the
// box grows with its font. Positions are client pixels.
struct TInputBoxLayout {
  Integer ClientWidth = 0, ClientHeight = 0;
  TPoint Prompt;         // top-left corner of the prompt
  TRect Edit;            // one text line high
  TRect OkButton, CancelButton;
};
TInputBoxLayout InputBoxLayout(TPoint AveChar);
// Average width of the 52 letters "A" to "Z" and "a" to "z" in the DC's font
// (integer division), and their height.
TPoint AverageCharSize(HDC DC);

// A small modal window: the prompt, a one-line edit (at most 255 characters)
// holding Value all selected, and "OK" (default) and "Abbrechen" (cancel).
// OK stores the edit's text in Value and returns true; Cancel, Esc or
// closing returns false and leaves Value alone.
bool InputQuery(const UnicodeString& ACaption, const UnicodeString& APrompt, UnicodeString& Value);
// The entered text, or ADefault when cancelled.
UnicodeString InputBox(const UnicodeString& ACaption, const UnicodeString& APrompt, const UnicodeString& ADefault);

// ---------------------------------------------------------------------------
// Open and save dialogs
// ---------------------------------------------------------------------------

enum TOpenOption {
  ofReadOnly,
  ofOverwritePrompt,
  ofHideReadOnly,
  ofNoChangeDir,
  ofShowHelp,
  ofNoValidate,
  ofAllowMultiSelect,
  ofExtensionDifferent,
  ofPathMustExist,
  ofFileMustExist,
  ofCreatePrompt,
  ofShareAware,
  ofNoReadOnlyReturn,
  ofNoTestFileCreate,
  ofNoNetworkButton,
  ofNoLongNames,
  ofOldStyleDialog,
  ofNoDereferenceLinks,
  ofEnableIncludeNotify,
  ofEnableSizing,
  ofDontAddToRecent,
  ofForceShowHidden
};
using TOpenOptions = Set<TOpenOption, 32>;

// Answers the file dialogs instead of a person. Gets the structure exactly
// as it would go to GetOpenFileNameW/GetSaveFileNameW (Save tells which) and
// answers as they do: TRUE with the chosen file(s) in lpstrFile (and
// nFilterIndex, Flags), FALSE for Cancel.
using TFileDialogFunc = std::function<BOOL(OPENFILENAMEW& Ofn, bool Save)>;
extern TFileDialogFunc FileDialogHook;

class TCommonDialog : public TComponent {
 public:
  explicit TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}
  // Shows the dialog owned by the active window.
  bool Execute() { return Execute(GetActiveWindow()); }
  virtual bool Execute(HWND ParentWnd) = 0;
  Integer GetHelpContext() const { return FHelpContext; }
  void SetHelpContext(Integer Value) { FHelpContext = Value; }

 private:
  Integer FHelpContext = 0;
};

class TOpenDialog : public TCommonDialog {
 public:
  explicit TOpenDialog(TComponent* AOwner);
  ~TOpenDialog() override;

  using TCommonDialog::Execute;
  bool Execute(HWND ParentWnd) override;

  // The chosen file (full path); before Execute the name to suggest.
  UnicodeString GetFileName() const { return FFileName; }
  void SetFileName(const UnicodeString& Value) { FFileName = Value; }
  // All chosen files (one unless ofAllowMultiSelect).
  TStrings* GetFiles() const { return FFiles.get(); }
  // "Description|pattern;pattern|Description|pattern" pairs.
  UnicodeString GetFilter() const { return FFilter; }
  void SetFilter(const UnicodeString& Value) { FFilter = Value; }
  // 1-based; the filter the user left selected after Execute.
  Integer GetFilterIndex() const { return FFilterIndex; }
  void SetFilterIndex(Integer Value) { FFilterIndex = Value; }
  UnicodeString GetInitialDir() const { return FInitialDir; }
  void SetInitialDir(const UnicodeString& Value) { FInitialDir = Value; }
  // Added to a name typed without extension; a leading "." is allowed.
  UnicodeString GetDefaultExt() const { return FDefaultExt; }
  void SetDefaultExt(const UnicodeString& Value) { FDefaultExt = Value; }
  UnicodeString GetTitle() const { return FTitle; }
  void SetTitle(const UnicodeString& Value) { FTitle = Value; }
  TOpenOptions GetOptions() const { return FOptions; }
  void SetOptions(const TOpenOptions& Value) { FOptions = Value; }

 protected:
  bool DoExecute(HWND ParentWnd, bool Save);

 private:
  UnicodeString FFileName, FFilter, FInitialDir, FDefaultExt, FTitle;
  Integer FFilterIndex = 1;
  TOpenOptions FOptions{ofHideReadOnly, ofEnableSizing};
  std::unique_ptr<TStringList> FFiles;
};

class TSaveDialog : public TOpenDialog {
 public:
  explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}
  using TCommonDialog::Execute;
  bool Execute(HWND ParentWnd) override { return DoExecute(ParentWnd, true); }
};
