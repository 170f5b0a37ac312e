// A read-only one-line edit with a label attached to it: serves the typed
// edit interface for the checksum and version fields.
#pragma once

#include "app/ParamTableIntf.h"
#include "vcl/WinApi.h"

enum TLabelPosition { lpAbove, lpLeft };

class TLabeledEdit : public ITypedEdit {
 public:
  TLabeledEdit(HWND Parent, int Left, int Top, int Width, int Height, HFONT Font, HFONT LabelFont,
               const UnicodeString& LabelCaption, TLabelPosition Position);
  void SetText(const UnicodeString& Value) override;
  UnicodeString GetText() const override;
  void SetReadOnly(bool Value) override;
  bool GetReadOnly() const override;
  void SetLabelCaption(const UnicodeString& Value) override;
  UnicodeString GetLabelCaption() const override;
  HWND Handle() const { return FEdit; }
  HWND LabelHandle() const { return FLabel; }

 private:
  void PlaceLabel();
  HWND FEdit, FLabel;
  HFONT FLabelFont;
  TLabelPosition FPosition;
};

// Window text as a string.
UnicodeString WindowText(HWND h);
