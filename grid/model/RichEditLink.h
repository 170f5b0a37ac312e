// Rich-text cells, editor links and change notifiers: the hidden rich edit
// that converts and measures RTF cell text (and serves as the RTF cell
// editor), the base of editor links through which any control can edit a
// cell, and the observers told of changed cell ranges.
// Bodies: grid/model/RichEditLink.cpp.
#pragma once

#include "grid/model/GridTypes.h"
#include "vcl/ComCtrls.h"

class TForm;

class TZuvRichEdit : public TRichEdit {
 public:
  // The owner must be a TZorOdudazEviv (an invalid cast raises otherwise).
  explicit TZuvRichEdit(TComponent* AOwner);
  Integer GetReqWidth() const { return FReqWidth; }
  Integer GetReqHeight() const { return FReqHeight; }
  void SelNormal();
  void SelSubscript();
  void SelSuperscript();
  bool IsSelNormal();
  bool IsSelSubscript();
  bool IsSelSuperscript();
  void Lock() { FLocked = true; }
  void Unlock() { FLocked = false; }
  void ReCreate();

  TZorOdudazEviv* FGrid;
  Integer FReqWidth = 0;
  Integer FReqHeight = 0;
  bool FLocked = false;
};

class TEditLink : public TComponent {
 public:
  explicit TEditLink(TComponent* AOwner);
  ~TEditLink() override;

  virtual void EditKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  virtual TWinControl* GetEditControl();
  virtual void CreateEditor(TWinControl* AParent);
  virtual void DestroyEditor();
  virtual void SetFocus(bool Value);
  virtual void SetRect(const TRect& R);
  virtual void SetVisible(bool Value);
  virtual void SetProperties();
  virtual void SetCellProps(TColor AColor, TFont* AFont);
  virtual UnicodeString GetEditorValue();
  virtual void SetEditorValue(const UnicodeString& Value);

  TWinControl* GetParent();
  UnicodeString GetCellValue();
  void SetCellValue(const UnicodeString& Value);
  void HideEditor();
  void EditExit(TObject* Sender);
  void FormExit(TObject* Sender);
  void RestoreWinProc();

  TZorOdudazEviv* GetGrid() const { return FGrid; }
  TPoint GetEditCell() const { return FEditCell; }

  TEditStyle EditStyle = esInplace;
  Integer PopupWidth = 0, PopupHeight = 0;
  Integer PopupLeft = -1, PopupTop = -1;
  bool AutoPopupWidth = false;
  bool WantKeyLeftRight = false, WantKeyUpDown = false, WantKeyHomeEnd = false, WantKeyPriorNext = false;
  bool WantKeyReturn = false, WantKeyEscape = false;
  bool WantTabs = false;
  bool WantHTML = false;
  bool WantReturns = false;
  bool KeepFocus = false;
  Integer Tag = 0;

  // Set by the grid each time it starts editing with the link.
  TZorOdudazEviv* FGrid = nullptr;
  TPoint FEditCell{0, 0};
  TForm* FPopupForm = nullptr;
  bool FForcedExit = false;
  bool FSubclassed = false;
};

class TGridChangeNotifier : public TComponent {
 public:
  explicit TGridChangeNotifier(TComponent* AOwner) : TComponent(AOwner) {}
  virtual void CellsChanged(TRect& R);
};
