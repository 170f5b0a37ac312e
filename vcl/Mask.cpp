/*
 * Keeps an edit control's text to a picture of literals and input positions. ParseMask turns the
 * mask string into FPositions with one entry per shown character, and the other methods index the
 * window text and that vector with the same number, so the two must stay equally long. Keys,
 * pasting and deletions take a copy from CurrentEditText, change it and write the whole text back
 * through WriteEditText. Values set by the program are fitted into a blank picture and end in
 * RawSetText. CMEnter records the text that Reset restores, and CMExit runs ValidateEdit on
 * changed input.
 */
#include "vcl/Mask.h"

#include <algorithm>

#include "vcl/Clipbrd.h"
#include "vcl/SysUtils.h"

TCustomMaskEdit::TCustomMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

// ---- The mask ---------------------------------------------------------------------

void TCustomMaskEdit::ParseMask(const UnicodeString& Mask) {
  // Two passes: one splits the fields, the other turns the picture into positions. ">LL\-00;0;*"
  // gives two upper-case letters, a literal "-" and two digits, so five positions, with FSave
  // false and "*" as the blank.
  FPositions.clear();
  FSave = true;
  FBlank = L'_';
  FReverse = false;
  // Split off the save and blank fields at unescaped ';'.
  std::vector<UnicodeString> fields(1);
  for (size_t i = 0; i < Mask.size(); ++i) {
    if (Mask[i] == L'\\' && i + 1 < Mask.size()) {
      // The backslash is copied along with its character, because the second pass still has to see
      // that the character was escaped.
      fields.back() += Mask[i];
      fields.back() += Mask[++i];
    } else if (Mask[i] == L';' && fields.size() < 3) {
      // Once the third field has begun, a ';' is ordinary text, so "00;1;;" makes ';' the blank.
      fields.emplace_back();
    } else {
      fields.back() += Mask[i];
    }
  }
  if (fields.size() >= 2 && !fields[1].empty()) FSave = fields[1][0] != L'0';
  if (fields.size() >= 3 && !fields[2].empty()) FBlank = fields[2][0];
  const UnicodeString& pic = fields[0];
  TCaseMode mode = cmNone;
  for (size_t i = 0; i < pic.size(); ++i) {
    wchar_t c = pic[i];
    TMaskPos p;
    switch (c) {
      // Switches such as this one use continue to skip the push_back below, since they take up no
      // place in the text.
      case L'!': FReverse = true; continue;
      case L'>':
        if (i + 1 < pic.size() && pic[i + 1] == L'<') {
          mode = cmNone;
          ++i;
        } else {
          mode = cmUpper;
        }
        continue;
      case L'<': mode = cmLower; continue;
      case L'\\':
        // A backslash at the very end has nothing to escape and adds no position.
        if (i + 1 < pic.size()) p.Char = pic[++i];
        else continue;
        break;
      case L'L': case L'l': case L'A': case L'a': case L'C': case L'c': case L'0': case L'9': case L'#':
        p.Literal = false;
        p.Char = c;
        p.Case = mode;
        break;
      // The separators are copied while parsing, so a later change in FormatSettings does not
      // reach a mask that is already parsed.
      case L':': p.Char = FormatSettings.TimeSeparator; break;
      case L'/': p.Char = FormatSettings.DateSeparator; break;
      case L'_': p.Char = L' '; break;
      default: p.Char = c; break;
    }
    FPositions.push_back(p);
  }
  // A picture without any input position is no mask.
  if (std::none_of(FPositions.begin(), FPositions.end(), [](const TMaskPos& p) { return !p.Literal; }))
    FPositions.clear();
}

bool TCustomMaskEdit::Required(const TMaskPos& p) const {
  return !p.Literal && (p.Char == L'L' || p.Char == L'A' || p.Char == L'C' || p.Char == L'0');
}

wchar_t TCustomMaskEdit::Accept(const TMaskPos& p, wchar_t ch) const {
  // Control characters are refused even by C and c. The return value 0 can stand for refusal
  // because no accepted character is below 32.
  if (p.Literal || ch < 32) return 0;
  bool ok = false;
  switch (p.Char) {
    case L'0': case L'9': ok = ch >= L'0' && ch <= L'9'; break;
    case L'#': ok = (ch >= L'0' && ch <= L'9') || ch == L'+' || ch == L'-'; break;
    case L'L': case L'l': ok = IsCharAlphaW(ch) != FALSE; break;
    case L'A': case L'a': ok = IsCharAlphaNumericW(ch) != FALSE; break;
    case L'C': case L'c': ok = true; break;
  }
  if (!ok) return 0;
  // CharUpperW takes a single character in place of a pointer when the upper bits are zero, and
  // returns the converted one the same way; nothing is dereferenced.
  if (p.Case == cmUpper) return wchar_t(reinterpret_cast<UINT_PTR>(CharUpperW(reinterpret_cast<LPWSTR>(UINT_PTR(ch)))));
  if (p.Case == cmLower) return wchar_t(reinterpret_cast<UINT_PTR>(CharLowerW(reinterpret_cast<LPWSTR>(UINT_PTR(ch)))));
  return ch;
}

UnicodeString TCustomMaskEdit::BlankEditText() const {
  UnicodeString s;
  for (const TMaskPos& p : FPositions) s += p.Literal ? p.Char : FBlank;
  return s;
}

Integer TCustomMaskEdit::NextEditable(Integer from) const {
  for (Integer i = std::max(0, from); i < Integer(FPositions.size()); ++i)
    if (!FPositions[size_t(i)].Literal) return i;
  return -1;
}

Integer TCustomMaskEdit::PrevEditable(Integer before) const {
  // The search starts strictly before the given index: in 00/00, 3 skips the slash at 2 and finds
  // 1.
  for (Integer i = std::min(before, Integer(FPositions.size())) - 1; i >= 0; --i)
    if (!FPositions[size_t(i)].Literal) return i;
  return -1;
}

void TCustomMaskEdit::ClearRange(UnicodeString& s, Integer from, Integer to) const {
  // The end is exclusive and literals stay as they are. The text must not be longer than
  // FPositions, which is indexed without a check of its own.
  for (Integer i = std::max(0, from); i < to && i < Integer(s.size()); ++i)
    if (!FPositions[size_t(i)].Literal) s[size_t(i)] = FBlank;
}

// ---- Properties ---------------------------------------------------------------------

void TCustomMaskEdit::RawSetText(const UnicodeString& s) {
  // The inherited getter is called by name because the override would return the value with blanks
  // turned into spaces. Equal text is not sent again, so no change is announced.
  if (TCustomEdit::GetTextValue() == s) return;
  Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s.c_str()));
  Perform(CM_TEXTCHANGED);
}

void TCustomMaskEdit::SetEditMask(const UnicodeString& v) {
  if (v == FEditMask) return;
  // Read under the old mask, before ParseMask replaces the positions that GetTextValue depends on.
  // The value is then fitted into the new picture at the end.
  UnicodeString value = GetTextValue();
  FEditMask = v;
  ParseMask(v);
  if (HandleAllocated()) ::SendMessageW(FHandle, EM_LIMITTEXT, IsMasked() ? FPositions.size() : WPARAM(FMaxLength), 0);
  SetTextValue(value);
}

UnicodeString TCustomMaskEdit::CurrentEditText() {
  UnicodeString s = TCustomEdit::GetTextValue();
  // Anything that changed the window behind the mask's back is put in shape.
  if (s.size() != FPositions.size()) {
    // Only the length is tested; a text of the right length is taken as it is. For 00/00 a window
    // text of "1" comes back as "1_/__". The repaired text is returned, not written to the window.
    UnicodeString fixed = BlankEditText();
    for (size_t i = 0; i < fixed.size() && i < s.size(); ++i)
      if (!FPositions[i].Literal) {
        wchar_t c = Accept(FPositions[i], s[i]);
        if (c) fixed[i] = c;
      }
    s = fixed;
  }
  return s;
}

UnicodeString TCustomMaskEdit::GetEditText() {
  if (!IsMasked()) return TCustomEdit::GetTextValue();
  return CurrentEditText();
}

void TCustomMaskEdit::SetEditText(const UnicodeString& v) {
  if (!IsMasked()) {
    TCustomEdit::SetTextValue(v);
    return;
  }
  UnicodeString s = BlankEditText();
  for (size_t i = 0; i < s.size() && i < v.size(); ++i) {
    if (FPositions[i].Literal) continue;
    // The blank is tested before Accept, which could change its case: with blank "x", an
    // upper-case letter position would otherwise store "X" and count as filled.
    wchar_t c = v[i] == FBlank ? 0 : Accept(FPositions[i], v[i]);
    if (c) s[i] = c;
  }
  RawSetText(s);
}

UnicodeString TCustomMaskEdit::GetTextValue() {
  if (!IsMasked()) return TCustomEdit::GetTextValue();
  UnicodeString s = CurrentEditText();
  UnicodeString r;
  bool any = false;
  // With 00/00 showing "12/3_" the result is "12/3 " when literals are saved and "123 " when not.
  // The space holds the place of the empty position, so later characters keep their order.
  for (size_t i = 0; i < FPositions.size() && i < s.size(); ++i) {
    if (FPositions[i].Literal) {
      if (FSave) r += s[i];
      continue;
    }
    if (s[i] == FBlank) {
      r += L' ';
    } else {
      r += s[i];
      any = true;
    }
  }
  // Nothing entered reads as empty, literals or not.
  return any ? r : UnicodeString();
}

void TCustomMaskEdit::SetTextValue(const UnicodeString& v) {
  if (!IsMasked()) {
    TCustomEdit::SetTextValue(v);
    return;
  }
  UnicodeString s = BlankEditText();
  if (FSave) {
    // The value lines up with the whole picture, literals included.
    for (size_t i = 0; i < s.size() && i < v.size(); ++i)
      if (!FPositions[i].Literal) {
        wchar_t c = Accept(FPositions[i], v[i]);
        if (c) s[i] = c;
      }
  } else {
    // The value holds the input positions only, in order; with "!" a short
    // value fills the last positions.
    std::vector<size_t> slots;
    for (size_t i = 0; i < FPositions.size(); ++i)
      if (!FPositions[i].Literal) slots.push_back(i);
    // For !99/99 with literals not saved and the value "12", four slots minus two characters skip
    // two, which gives "__/12".
    size_t skip = (FReverse && v.size() < slots.size()) ? slots.size() - v.size() : 0;
    for (size_t k = 0; k < v.size() && k + skip < slots.size(); ++k) {
      size_t i = slots[k + skip];
      // A refused character still uses up its slot, which stays blank.
      wchar_t c = Accept(FPositions[i], v[k]);
      if (c) s[i] = c;
    }
  }
  RawSetText(s);
}

void TCustomMaskEdit::CreateWnd() {
  TCustomEdit::CreateWnd();
  if (IsMasked()) {
    ::SendMessageW(FHandle, EM_LIMITTEXT, FPositions.size(), 0);
    if (TCustomEdit::GetTextValue().size() != FPositions.size()) {
      // RawSetText replaces the window text, which clears an edit control's modified flag, so the
      // flag is carried across.
      bool m = GetModified();
      RawSetText(CurrentEditText());
      SetModified(m);
    }
  }
}

void TCustomMaskEdit::DestroyWnd() {
  // The next window shows the same picture, literals and blanks included.
  UnicodeString shown = IsMasked() && HandleAllocated() ? TCustomEdit::GetTextValue() : UnicodeString();
  TCustomEdit::DestroyWnd();
  // Set after the inherited call, so that nothing stored there during it can replace the raw
  // picture.
  if (IsMasked()) FText = shown;
}

// ---- Editing ------------------------------------------------------------------------

void TCustomMaskEdit::WriteEditText(const UnicodeString& s, Integer caret, Integer selEnd) {
  // The text goes first: setting it resets the modified flag and the caret, which the two messages
  // after it then establish. A negative selEnd means a caret without a selection.
  RawSetText(s);
  ::SendMessageW(GetHandle(), EM_SETMODIFY, TRUE, 0);
  ::SendMessageW(FHandle, EM_SETSEL, WPARAM(caret), LPARAM(selEnd < 0 ? caret : selEnd));
}

bool TCustomMaskEdit::TypeChar(wchar_t ch) {
  UnicodeString s = CurrentEditText();
  DWORD a = 0, b = 0;
  ::SendMessageW(GetHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  Integer caret = Integer(a);
  // Typing a literal where it stands steps over it.
  if (caret < Integer(FPositions.size()) && FPositions[size_t(caret)].Literal && FPositions[size_t(caret)].Char == ch) {
    ClearRange(s, Integer(a), Integer(b));
    WriteEditText(s, caret + 1);
    return true;
  }
  // A caret on a literal moves on to the next input position: in 00/00 with the caret at 2, typing
  // 5 fills index 3 and leaves the caret at 4.
  Integer pos = NextEditable(caret);
  if (pos < 0) return false;
  wchar_t c = Accept(FPositions[size_t(pos)], ch);
  if (!c) return false;
  // Cleared only after Accept has agreed, so a refused key leaves the selection intact, and before
  // the new character is stored, which would otherwise be blanked too.
  ClearRange(s, Integer(a), Integer(b));
  s[size_t(pos)] = c;
  Integer next = NextEditable(pos + 1);
  // After the last input position the caret stops right behind it.
  WriteEditText(s, next < 0 ? pos + 1 : next);
  return true;
}

void TCustomMaskEdit::DeleteSelection(bool Backwards) {
  UnicodeString s = CurrentEditText();
  DWORD a = 0, b = 0;
  ::SendMessageW(GetHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  Integer caret = Integer(a);
  if (b > a) {
    // Positions are blanked in place; nothing moves left, because each character belongs to its
    // position.
    ClearRange(s, Integer(a), Integer(b));
  } else if (Backwards) {
    Integer p = PrevEditable(caret);
    if (p < 0) return;
    s[size_t(p)] = FBlank;
    // Backspace moves the caret onto the blanked position, past literals: in 00/00 from 3 to 1.
    caret = p;
  } else {
    Integer p = NextEditable(caret);
    if (p < 0) return;
    s[size_t(p)] = FBlank;
  }
  WriteEditText(s, caret);
}

void TCustomMaskEdit::PasteText(const UnicodeString& Text) {
  for (wchar_t ch : Text) {
    // A line break ends the paste, so only the first line is used.
    if (ch == L'\r' || ch == L'\n') break;
    if (!TypeChar(ch)) break;
  }
}

void TCustomMaskEdit::Reset() {
  if (!IsMasked()) return;
  // FOldValue is the raw picture, so it needs no fitting. It is empty if no focus entry has
  // recorded one, and the blank picture is used then.
  WriteEditText(FOldValue.empty() ? BlankEditText() : FOldValue, 0);
  // Must follow WriteEditText, which marks the text as modified.
  SetModified(false);
}

void TCustomMaskEdit::Dispatch(TMessage& Message) {
  // The window's own clearing would cut characters out and shorten the picture.
  if (Message.Msg == WM_CLEAR && IsMasked() && HandleAllocated() && !FReadOnly) {
    DeleteSelection(false);
    Message.Result = 0;
    return;
  }
  TCustomEdit::Dispatch(Message);
}

void TCustomMaskEdit::WMPaste(TMessage& Message) {
  if (!IsMasked() || FReadOnly) {
    TCustomEdit::WMPaste(Message);
    return;
  }
  PasteText(Clipboard()->GetAsText());
  Message.Result = 0;
}

void TCustomMaskEdit::WMCut(TMessage& Message) {
  if (!IsMasked() || FReadOnly) {
    TCustomEdit::WMCut(Message);
    return;
  }
  ::SendMessageW(FHandle, WM_COPY, 0, 0);
  // The copy has to come first, since this blanks the selection.
  DeleteSelection(false);
  Message.Result = 0;
}

void TCustomMaskEdit::KeyDown(Word& Key, TShiftState Shift) {
  TCustomEdit::KeyDown(Key, Shift);
  // A key of 0 means the inherited handling has already used it up.
  if (!IsMasked() || Key == 0) return;
  // Escape is taken only when there is something to undo; otherwise the key stays available to
  // others. It comes before the read-only test.
  if (Key == VK_ESCAPE && Shift.Empty() && GetModified()) {
    Reset();
    Key = 0;
    return;
  }
  if (FReadOnly) return;
  if (Key == VK_DELETE) {
    if (Shift.Contains(ssShift))
      CutToClipboard();
    else
      DeleteSelection(false);
    Key = 0;
  } else if (Key == VK_INSERT && Shift.Contains(ssShift)) {
    PasteFromClipboard();
    Key = 0;
  }
}

void TCustomMaskEdit::KeyPress(wchar_t& Key) {
  TCustomEdit::KeyPress(Key);
  if (!IsMasked() || Key == 0 || FReadOnly) return;
  if (Key == L'\b') {
    DeleteSelection(true);
    Key = 0;
    return;
  }
  if (Key < 32) return;  // copy, paste, cut: the window's own handling, which ends up above
  if (!TypeChar(Key)) Beep();
  // Cleared for refused characters too, otherwise the window would insert the character itself and
  // lengthen the picture.
  Key = 0;
}

void TCustomMaskEdit::ValidateEdit() {
  if (!IsMasked()) return;
  UnicodeString s = CurrentEditText();
  for (size_t i = 0; i < FPositions.size(); ++i) {
    if (Required(FPositions[i]) && (i >= s.size() || s[i] == FBlank)) {
      // The gap is selected before the exception leaves, so it is marked for the user. The message
      // counts from 1 and includes literals: index 3 is reported as 4.
      if (HandleAllocated()) ::SendMessageW(FHandle, EM_SETSEL, WPARAM(i), LPARAM(i + 1));
      throw EDBEditError(L"Ungültiger Eingabewert: an Stelle " + IntToStr(Integer(i) + 1) +
                         L" fehlt ein Zeichen. Mit Esc wird die Eingabe verworfen.");
    }
  }
}

void TCustomMaskEdit::CMEnter(TMessage& Message) {
  if (IsMasked()) FOldValue = CurrentEditText();
  TCustomEdit::CMEnter(Message);
}

void TCustomMaskEdit::CMExit(TMessage& Message) {
  // Input the user changed must fit the mask before the focus may leave;
  // an untouched field is not checked.
  if (IsMasked() && GetModified() && !FValidating) {
    // Blocks a second check if an exit message arrives while ValidateEdit is still running. Both
    // ways out must reset the flag, or later exits would go unchecked.
    FValidating = true;
    try {
      ValidateEdit();
    } catch (...) {
      FValidating = false;
      if (CanFocus()) SetFocus();
      // Rethrowing also skips the inherited exit handling below.
      throw;
    }
    FValidating = false;
  }
  TCustomEdit::CMExit(Message);
}
