// Edit with an input mask. The mask is "picture;save;blank":
//   picture  per position: 0 digit, 9 optional digit, # optional digit or sign,
//            L letter, l optional letter, A letter or digit, a optional one,
//            C any character, c optional one; > upper case from here, < lower
//            case, <> no conversion; \ takes the next character as literal;
//            : and / are the time and date separators of FormatSettings;
//            _ is a space; ! keeps optional positions at the front when text
//            is set; anything else is a literal.
//   save     0 = Text leaves the literals out; anything else keeps them.
//   blank    the character shown in empty positions (default _).
// The window always shows the whole picture (EditText); typing overwrites one
// position at a time and skips literals; characters the mask does not allow
// are refused. An empty mask makes a plain edit.
#pragma once

#include <vector>

#include "vcl/StdCtrls.h"

VCL_EXCEPTION(EDBEditError, Exception);

class TCustomMaskEdit : public TCustomEdit {
 public:
  explicit TCustomMaskEdit(TComponent* AOwner);

  UnicodeString GetEditMask() const { return FEditMask; }
  void SetEditMask(const UnicodeString& v);
  bool IsMasked() const { return !FPositions.empty(); }
  // The text as shown, literals and blanks included.
  UnicodeString GetEditText();
  void SetEditText(const UnicodeString& v);
  wchar_t GetMaskBlank() const { return FBlank; }
  bool GetMaskSave() const { return FSave; }
  // Raises EDBEditError when a required position is empty.
  virtual void ValidateEdit();
  // Puts back the text from when the control got the focus.
  void Reset();

  UnicodeString GetTextValue() override;
  void SetTextValue(const UnicodeString& v) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Dispatch(TMessage& Message) override;
  // Masked: only what fits the mask is pasted; a cut blanks the positions.
  void WMPaste(TMessage& Message) override;
  void WMCut(TMessage& Message) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(wchar_t& Key) override;
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;

 protected:
  enum TCaseMode { cmNone, cmUpper, cmLower };
  struct TMaskPos {
    bool Literal = true;
    wchar_t Char = 0;  // the literal, or the mask character
    TCaseMode Case = cmNone;
  };
  void ParseMask(const UnicodeString& Mask);
  bool Required(const TMaskPos& p) const;
  // The character as it goes into the position (case applied), or 0 when the
  // position does not take it.
  wchar_t Accept(const TMaskPos& p, wchar_t ch) const;
  UnicodeString BlankEditText() const;
  // Puts the shown text into the window as it is.
  void RawSetText(const UnicodeString& s);
  UnicodeString CurrentEditText();
  void WriteEditText(const UnicodeString& s, Integer caret, Integer selEnd = -1);
  Integer NextEditable(Integer from) const;
  Integer PrevEditable(Integer before) const;
  void ClearRange(UnicodeString& s, Integer from, Integer to) const;
  // Types ch at the caret; false when the mask refuses it.
  bool TypeChar(wchar_t ch);
  void DeleteSelection(bool Backwards);
  void PasteText(const UnicodeString& Text);

  UnicodeString FEditMask;
  std::vector<TMaskPos> FPositions;
  bool FSave = true;
  wchar_t FBlank = L'_';
  bool FReverse = false;
  UnicodeString FOldValue;
  bool FValidating = false;
};

class TMaskEdit : public TCustomMaskEdit {
 public:
  explicit TMaskEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {}
};
