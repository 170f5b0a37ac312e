// A drop-down edit for an integer in a range: the popup holds a track bar;
// Up and Down in the edit and a horizontal drag over it move the value
// without opening the popup.
#pragma once

#include "dropdowns/ZivEduzAzod.h"
#include "vcl/ComCtrls.h"

class TZuvTrackBarDropDown : public TZuvCustomDropDown {
 public:
  explicit TZuvTrackBarDropDown(TComponent* AOwner);
  ~TZuvTrackBarDropDown() override;

  Integer GetMin() const { return FMin; }
  void SetMin(Integer Value);
  Integer GetMax() const { return FMax; }
  void SetMax(Integer Value);
  Integer GetFrequency() const { return FFrequency; }
  void SetFrequency(Integer Value);
  Integer GetPosition() const { return FPosition; }
  void SetPosition(Integer Value);
  // Pixels of horizontal drag per step; 0 or less counts as 1.
  Integer GetPageSize() const { return FPageSize; }
  void SetPageSize(Integer Value);
  TTrackBar* GetTrackBar() const { return FTrackBar; }

  TNotifyEvent OnTrackChange;

  void Change() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

 protected:
  // The value is stored as Position, not as text.
  void DeclareProperties(TPropertyList& P) override;
  bool IsTextStored() override { return false; }
  void CreateDropDownForm() override;
  void BeforeDropDown() override;
  Integer GetMinValue() override { return FMin; }
  void WMKeyDown(TWMKey& Message) override;
  // The bar in the open popup moves on its own arrows and pages: they are
  // not passed on to the edit to move it a second time.
  void OnDropDownControlKeyDown(Word& Key, TShiftState Shift) override;
  void TrackBarChanged(TObject* Sender);

 private:
  TTrackBar* FTrackBar = nullptr;
  Integer FMin = 0, FMax = 10, FPosition = 0, FPageSize = 2, FFrequency = 1;
  Integer FMouseX = 0;
  bool FDragging = false;
};
