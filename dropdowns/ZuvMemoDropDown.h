// A drop-down edit for multi-line text: the popup holds a memo, the edit
// shows a one-line summary (the first line, "..." when there is more). The
// whole text is MemoText.
#pragma once

#include <memory>

#include "dropdowns/ZivEduzAzod.h"
#include "vcl/StdCtrls.h"

class TPopupMenu;

class TZuvMemoDropDown : public TZuvCustomDropDown {
 public:
  explicit TZuvMemoDropDown(TComponent* AOwner);
  ~TZuvMemoDropDown() override;

  // The memo's lines while the memo exists, else the stored lines.
  TStrings* GetMemoText();
  void SetMemoText(TStrings* Value);
  bool GetAutoDrop() const { return FAutoDrop; }
  void SetAutoDrop(bool Value) { FAutoDrop = Value; }
  TPopupMenu* GetMemoPopup() const { return FMemoPopup; }
  void SetMemoPopup(TPopupMenu* Value) { FMemoPopup = Value; }
  TScrollStyle GetMemoScrollBars() const { return FMemoScrollBars; }
  void SetMemoScrollBars(TScrollStyle Value) { FMemoScrollBars = Value; }
  bool GetMemoReadOnly() const { return FMemoReadOnly; }
  void SetMemoReadOnly(bool Value);
  TMemo* GetMemo() const { return FMemo; }
  // The edit's value (its text without prefix and suffix).
  UnicodeString GetTextEx() { return GetText(); }

  TNotifyEvent OnMemoChange;

  void Change() override;
  void DoEnter() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  // The value is stored as MemoText, not as text.
  void DeclareProperties(TPropertyList& P) override;
  bool IsTextStored() override { return false; }
  void CreateDropDownForm() override;
  void BeforeDropDown() override;
  void DoHideDropDown(bool Cancel) override;
  void OnHideDropDown() override;
  void OnDropDownControlKeyDown(Word& Key, TShiftState Shift) override;
  void OnDropDownControlKeyUp(Word& Key, TShiftState Shift) override;
  void OnDropDownControlKeyPress(wchar_t& Key) override;
  void MemoChanged(TObject* Sender);
  void SetMemoLines(const UnicodeString& Text);
  // Writes the one-line summary of the stored text into the edit.
  void OnMemoTextChanged(TObject* Sender);

 private:
  TMemo* FMemo = nullptr;
  std::unique_ptr<TStringList> FStoredText;
  TPopupMenu* FMemoPopup = nullptr;
  TScrollStyle FMemoScrollBars = ssNone;
  bool FMemoReadOnly = false;
  bool FAutoDrop = false;
  bool FInternalUpdate = false;
  bool FMemoChanged = false;
  // The text when the popup opened; a cancel brings it back.
  UnicodeString FOpenMemoText;
};
