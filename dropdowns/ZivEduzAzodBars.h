// The header and footer bars of a drop-down popup and their push buttons.
// The popup window creates a bar the first time its settings are visible
// at an opening; the bar copies the drop-down's settings and rebuilds its
// buttons at every opening.
#pragma once

#include <memory>

#include "dropdowns/ZivEduzAzod.h"
#include "vcl/Classes.h"
#include "vcl/ExtCtrls.h"

// A pointer list whose indexed access is bounds-tested.
class TDbgList : public TList {
 public:
  void* GetItemsEx(Integer Index) const;
  void SetItemsEx(Integer Index, void* Value);
  // Clears the list and appends every pointer of ListA in order.
  void AssignList(TList* ListA);
};

enum TZuvButtonStyle { tasButton, tasCheck };
enum TZuvButtonState { absUp, absDisabled, absDown, absDropDown, absExclusive };

// A push button of a bar, painted with the drop-down's ButtonAppearance
// (shared, not copied). Footer buttons close the popup with their modal
// result.
class TZuvButton : public TCustomControl {
 public:
  explicit TZuvButton(TComponent* AOwner);
  ~TZuvButton() override;

  TZuvButtonAppearance* GetAppearance() const { return FAppearance; }
  void SetAppearance(TZuvButtonAppearance* Value) { FAppearance = Value; Invalidate(); }
  TCustomImageList* GetImages() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  Integer GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer Value) { FImageIndex = Value; Invalidate(); }
  TModalResult GetModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  TZuvCustomDropDown* GetZivEduzAzod() const { return FZivEduzAzod; }
  void SetZivEduzAzod(TZuvCustomDropDown* Value) { FZivEduzAzod = Value; }
  Integer GetGroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(Integer Value) { FGroupIndex = Value; }
  bool GetDown() const { return FDown; }
  void SetDown(bool Value);
  bool GetAllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value) { FAllowAllUp = Value; }
  TZuvButtonStyle GetStyle() const { return FStyle; }
  void SetStyle(TZuvButtonStyle Value) { FStyle = Value; }
  TZuvButtonState GetState() const { return FState; }
  bool GetMouseInside() const { return FMouseInside; }
  // Measures the caption (and image) and sizes the button to it.
  void SetAutoSizeEx();

  void Click() override;
  void Paint() override;
  virtual void DrawButton(TCanvas* ACanvas);
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void Dispatch(TMessage& Message) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMDialogChar(TWMChar& Message) override;
  void WMEraseBkgnd(TWMEraseBkgnd& Message) override;

  TNotifyEvent OnMouseEnter, OnMouseLeave;

 protected:
  void TimerProc(TObject* Sender);
  // Mouse-enter or mouse-leave handling from a fresh test of the pointer.
  void TestPointer();
  void PaintParentLook(HDC DC);

  TZuvButtonAppearance* FAppearance = nullptr;
  TCustomImageList* FImages = nullptr;
  Integer FImageIndex = -1;
  TModalResult FModalResult = mrNone;
  TZuvCustomDropDown* FZivEduzAzod = nullptr;
  Integer FGroupIndex = 0;
  bool FDown = false;
  bool FAllowAllUp = false;
  bool FDownLoaded = false;
  bool FHasDownLoaded = false;
  TZuvButtonStyle FStyle = tasButton;
  TZuvButtonState FState = absUp;
  bool FMouseInside = false;
  bool FMouseDownInside = false;
  bool FDragging = false;
  bool FKeyboardClick = false;
  TTimer* FTimer = nullptr;
};

// What the header and the footer share: the private copy of the settings,
// the buttons and the painting of background, border, image and caption.
class TZuvBar : public TCustomControl {
 public:
  ~TZuvBar() override;
  TBarAppearance* GetBarAppearance() const { return FAppearance.get(); }
  TCustomImageList* GetImages() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  TZuvCustomDropDown* GetZivEduzAzod() const { return FZivEduzAzod; }
  void SetZivEduzAzod(TZuvCustomDropDown* dd);
  void Initialize();
  TDbgList* GetButtonList() const { return FButtonList.get(); }
  TDropDownButtons* GetButtons() const;

  TRect GetButtonsRect();
  Integer GetMaxButtonHeight() { return GetButtonsRect().Height(); }
  TRect GetButtonsCoveredRect();

  virtual void CreateButtons();
  virtual void DestroyButtons();
  virtual void ArrangeButtons();
  virtual void UpdateButtons();

  void Paint() override;
  void WMSize(TWMSize& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  TDrawBackGroundEvent OnDrawBackGround;
  TGetTextEvent OnGetText;

 protected:
  TZuvBar(TComponent* AOwner, TBarAppearance* Appearance);
  virtual bool IsFooter() const = 0;
  // The drop-down's settings this bar copies.
  virtual TBarAppearance* SourceAppearance() const = 0;
  virtual bool HasSizeGrip() { return false; }
  virtual void OnButtonClick(TObject* Sender);
  void AppearanceChanged(TObject* Sender);

  std::unique_ptr<TBarAppearance> FAppearance;
  TCustomImageList* FImages = nullptr;
  TZuvCustomDropDown* FZivEduzAzod = nullptr;
  std::unique_ptr<TDbgList> FButtonList;
};

class TZuvHeader : public TZuvBar {
 public:
  explicit TZuvHeader(TComponent* AOwner);
  THeaderAppearance* GetAppearance() const { return static_cast<THeaderAppearance*>(FAppearance.get()); }
  void SetAppearance(THeaderAppearance* Value) { FAppearance->Assign(Value); }

 protected:
  bool IsFooter() const override { return false; }
  TBarAppearance* SourceAppearance() const override;
};

class TZuvFooter : public TZuvBar {
 public:
  explicit TZuvFooter(TComponent* AOwner);
  TFooterAppearance* GetAppearance() const { return static_cast<TFooterAppearance*>(FAppearance.get()); }
  void SetAppearance(TFooterAppearance* Value) { FAppearance->Assign(Value); }
  // Size grip: the footer's SizeGrip with a sizeable drop-down.
  bool HasSizeGrip() override;

  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;

 protected:
  bool IsFooter() const override { return true; }
  TBarAppearance* SourceAppearance() const override;
  bool InGripZone(Integer X, Integer Y);
  void RestoreCursor();
  TCursor FSavedCursor = 0;
};
