// Edits with a button: TRazEditBtn raises OnClickBtn from its button or F4;
// TRazUnitEditBtn edits a value with a unit chosen from a menu. The button
// is a container TRazEditButton around a TZuvSpeedButton. TRazSpeedButton
// is a speed button that shows an image-list image or a picture.
#pragma once

#include "editors/ButtonColors.h"
#include "editors/ButtonEdit.h"
#include "vcl/Buttons.h"
#include "vcl/ImgList.h"

class TRazEditButton;

// The push button inside TRazEditButton: themed, flat, framed or in the
// container's custom colours.
class TZuvSpeedButton : public TSpeedButton {
 public:
  explicit TZuvSpeedButton(TComponent* AOwner) : TSpeedButton(AOwner) {}
  bool GetIsWinXP() const { return FIsWinXP; }
  void SetIsWinXP(bool v) { FIsWinXP = v; Invalidate(); }
  bool GetZuvFlat() const { return FZuvFlat; }
  void SetZuvFlat(bool v) { FZuvFlat = v; Invalidate(); }
  bool GetHot() const { return FHot; }

  void Paint() override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;

 protected:
  TRazEditButton* Container() const;
  bool FIsWinXP = false;
  bool FZuvFlat = false;  // its own flat look, apart from the speed button's
  bool FHot = false;
};

// A small container holding one speed button that fills it; its OnClick
// fires when the left mouse button is released on the speed button.
class TRazEditButton : public TWinControl, public TButtonColors {
 public:
  explicit TRazEditButton(TComponent* AOwner);
  ~TRazEditButton() override;

  TZuvSpeedButton* GetSpeedButton() const { return FButton; }
  TWinControl* GetFocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* v);
  bool GetFlat() const { return FFlat; }
  void SetFlat(bool v);
  TBitmap* GetGlyph() { return FButton->GetGlyph(); }
  void SetGlyph(TBitmap* v) { FButton->SetGlyph(v); }
  UnicodeString GetButtonCaption() { return FButton->GetCaption(); }
  void SetButtonCaption(const UnicodeString& v) { FButton->SetCaption(v); }
  TNumGlyphs GetNumGlyphs() const { return FButton->GetNumGlyphs(); }
  void SetNumGlyphs(TNumGlyphs v) { FButton->SetNumGlyphs(v); }

  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WMSize(TWMSize& Message) override;

 protected:
  void CreateButton();
  void AdjustSize(Integer& W, Integer& H);
  void BtnMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  void BtnClick(TObject*) {}

  TZuvSpeedButton* FButton = nullptr;
  TWinControl* FFocusControl = nullptr;
  bool FFlat = false;
};

// A single-line edit with a button at its right edge: a click on the button
// or F4 raises OnClickBtn.
class TRazEditBtn : public TButtonEdit {
 public:
  explicit TRazEditBtn(TComponent* AOwner);
  ~TRazEditBtn() override;

  TRazEditButton* GetButton() const { return FButton; }
  bool GetRightAlign() const { return FRightAlign; }
  void SetRightAlign(bool v);
  Integer GetButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(Integer v);
  bool GetIsWinXP() const { return FIsWinXP; }
  void SetIsWinXP(bool v);
  TBitmap* GetGlyph() { return FButton->GetGlyph(); }
  void SetGlyph(TBitmap* v) { FButton->SetGlyph(v); }
  UnicodeString GetButtonCaption() { return FButton->GetButtonCaption(); }
  void SetButtonCaption(const UnicodeString& v) { FButton->SetButtonCaption(v); }

  TNotifyEvent OnClickBtn;

  // Raises OnClickBtn with the Sender given (the button, or the edit for F4).
  virtual void BtnClick(TObject* Sender);

  void CreateParams(TCreateParams& Params) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void WMChar(TWMChar& Message) override;
  void CMEnter(TMessage& Message) override;

 protected:
  TControl* EdgeControl() const override { return FButton; }
  void SetEditRect() override;
  Integer GetMinHeight() override;

  TRazEditButton* FButton = nullptr;
  Integer FUnitSize = 0;  // room kept for a unit text
  bool FRightAlign = false;
  Integer FButtonWidth = 18;
  bool FIsWinXP = false;
};

using TUnitChangeEvent = std::function<void(TObject* Sender, const UnicodeString& NewUnit)>;

// A value with a unit: the unit is drawn between the value and the button,
// and the button opens a menu of the units.
class TRazUnitEditBtn : public TRazEditBtn {
 public:
  explicit TRazUnitEditBtn(TComponent* AOwner);
  ~TRazUnitEditBtn() override;

  UnicodeString GetUnitID() const { return FUnitID; }
  void SetUnitID(const UnicodeString& v);
  TStrings* GetUnits() { return FUnits.get(); }
  void SetUnits(TStrings* v);
  Integer GetUnitSize() const { return FUnitSize; }
  void SetUnitSize(Integer v);

  // The text followed by the unit.
  UnicodeString GetTextAndUnit();
  // Splits Value at the first unit of the list (in list order) that ends
  // it; when none does, text and unit stay as they were and the answer is
  // false.
  bool SetTextAndUnit(const UnicodeString& Value);
  // Shows a stored value: as SetTextAndUnit, but a value with no known unit
  // is shown whole, with no unit, instead of being lost.
  void LoadTextAndUnit(const UnicodeString& Value);

  TUnitChangeEvent OnUnitChanged;

  void BtnClick(TObject* Sender) override;
  void WMCommand(TWMCommand& Message) override;
  void WMPaint(TWMPaint& Message) override;

 protected:
  UnicodeString FUnitID;
  std::unique_ptr<TStringList> FUnits;
};

// A speed button that draws an image of an image list, or a picture, over
// its face.
class TRazSpeedButton : public TSpeedButton {
 public:
  explicit TRazSpeedButton(TComponent* AOwner);
  ~TRazSpeedButton() override;

  TPicture* GetPicture() { return FPicture.get(); }
  void SetPicture(TPicture* v);
  TCustomImageList* GetImages() const { return FImages; }
  // Stored, not owned; a list that is freed is forgotten.
  void SetImages(TCustomImageList* v);
  Integer GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer v);

  void Paint() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  std::unique_ptr<TPicture> FPicture;
  TCustomImageList* FImages = nullptr;
  Integer FImageIndex = -1;
};
