// Rich-text cells, editor links and change notifiers: the hidden rich edit
// that converts and measures RTF cell text (and serves as the RTF cell
// editor), the base of editor links through which any control can edit a
// cell, and the observers told of changed cell ranges.
// Bodies: grid/model/RichEditLink.cpp.
#pragma once

#include <vector>

#include "grid/model/GridTypes.h"
#include "vcl/ComCtrls.h"

class TForm;

class TZuvRichEdit : public TRichEdit {
 public:
  // The owner must be a TZorOdudazEviv (an invalid cast raises otherwise).
  explicit TZuvRichEdit(TComponent* AOwner);
  Integer GetReqWidth() const { return FReqWidth; }
  Integer GetReqHeight() const { return FReqHeight; }
  // Subscript and superscript of the selection: a vertical offset of 0,
  // -40 or +40 twips.
  void SelNormal();
  void SelSubscript();
  void SelSuperscript();
  bool IsSelNormal();
  bool IsSelSubscript();
  bool IsSelSuperscript();
  void Lock() { FLocked = true; }
  void Unlock() { FLocked = false; }
  bool IsLocked() const { return FLocked; }
  void ReCreate();
  // Loads a cell's text: RTF as rich text, any other text as it is, an
  // empty text clears.
  void LoadCellText(const UnicodeString& Text);
  // Hidden and zero-sized on the grid (so that its notifications come back
  // to it), or on a message-only window while the grid has no window yet.
  void ParkHidden();

  void WndProc(TMessage& Message) override;
  void CNNotify(TWMNotify& Message) override;

  TZorOdudazEviv* FGrid;
  Integer FReqWidth = 0;
  Integer FReqHeight = 0;
  bool FLocked = false;

 private:
  void SetSelOffset(LONG Twips);
  bool SelOffsetIs(LONG Twips);
  void ResizeRequested(const RECT& rc);
};

// The base of editor links: a descendant makes its own control the editor of
// cells whose editor kind is edCustom. The grid drives the link through the
// virtual operations; the link's key protocol drives the grid back.
class TEditLink : public TComponent {
 public:
  explicit TEditLink(TComponent* AOwner);
  ~TEditLink() override;

  // The key protocol; a descendant calls it from its control's key-down.
  virtual void EditKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  virtual TWinControl* GetEditControl();
  virtual void CreateEditor(TWinControl* AParent);
  virtual void DestroyEditor();
  // Without a control SetFocus and SetRect do nothing.
  virtual void SetFocus(bool Value);
  virtual void SetRect(const TRect& R);
  virtual void SetVisible(bool Value);
  virtual void SetProperties();
  virtual void SetCellProps(TColor AColor, TFont* AFont);
  virtual UnicodeString GetEditorValue();
  virtual void SetEditorValue(const UnicodeString& Value);

  // The popup form for esPopup, else the grid.
  TWinControl* GetParent();
  UnicodeString GetCellValue();
  void SetCellValue(const UnicodeString& Value);
  void HideEditor();
  void EditExit(TObject* Sender);
  void FormExit(TObject* Sender);
  void RestoreWinProc();

  TZorOdudazEviv* GetGrid() const { return FGrid; }
  TPoint GetEditCell() const { return FEditCell; }
  TForm* GetPopupForm() const { return FPopupForm; }
  // The popup form the grids made for this link, made when missing. They
  // keep one such form at a time: making one frees the one made for another
  // link. Forms the application made itself are never touched.
  TForm* NeedPopupForm();
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Frees the popup form made for this link, if there is one; a control of
  // the link still on it is destroyed by the link first.
  void FreePopupForm();
  bool IsSubclassed() const { return FSubclassed; }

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
  // Created by the grid for esPopup (NeedPopupForm), owned by the
  // application object.
  TForm* FPopupForm = nullptr;
  // True while the link itself moves the focus to the grid.
  bool FForcedExit = false;
  bool FSubclassed = false;

 private:
  // Moves the focus to the grid as the link's own move.
  void FocusGrid();
};

// An observer of a grid's cells: the grids it is registered with call
// CellsChanged for every changed range. A notifier that goes away first
// unregisters itself; a grid that goes away first takes itself off.
class TGridChangeNotifier : public TComponent {
 public:
  explicit TGridChangeNotifier(TComponent* AOwner) : TComponent(AOwner) {}
  ~TGridChangeNotifier() override;
  virtual void CellsChanged(TRect& R);

  // The grids this notifier is registered with.
  std::vector<TZorOdudazEviv*> FGrids;
};
