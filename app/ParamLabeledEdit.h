// A one-line edit with a label attached to it (above its left edge or to its
// left, vertically centred) that shows texts exactly as set: serves the typed
// edit interface for the checksum and version fields.
#pragma once

#include "app/ParamTableIntf.h"
#include "vcl/StdCtrls.h"

enum TLabelPosition { lpAbove, lpLeft };

class TParamLabeledEdit : public TEdit, public ITypedEdit {
 public:
  explicit TParamLabeledEdit(TComponent* AOwner);

  // ITypedEdit
  void Clear() override { SetText(UnicodeString()); }
  void SetText(const UnicodeString& Value) override;
  UnicodeString GetText() const override;
  void SetReadOnly(bool Value) override { TEdit::SetReadOnly(Value); }
  bool GetReadOnly() const override { return TEdit::GetReadOnly(); }
  void SetLabelCaption(const UnicodeString& Value) override;
  UnicodeString GetLabelCaption() const override;

  TLabel* GetEditLabel() const { return FEditLabel; }
  TLabelPosition GetLabelPosition() const { return FLabelPosition; }
  void SetLabelPosition(TLabelPosition Value);
  Integer GetLabelSpacing() const { return FLabelSpacing; }
  void SetLabelSpacing(Integer Value);

  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void SetParent(TWinControl* AParent) override;
  void Loaded() override;

 private:
  void PlaceLabel();
  TLabel* FEditLabel;
  TLabelPosition FLabelPosition = lpAbove;
  Integer FLabelSpacing = 3;
};
