// The typed edit's input rules: which characters each edit type takes and
// where, the caret rules of prefix, suffix, decimals and integer-part limit,
// the navigation keys it takes over, Enter and Escape, and copy, cut and
// paste.
#include <algorithm>

#include "editors/VuzEzod.h"
#include "vcl/Clipbrd.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

using namespace VuzEzod;

namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsAsciiLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }
bool CtrlDown() { return KeyState(VK_CONTROL) < 0; }
bool ShiftDown() { return KeyState(VK_SHIFT) < 0; }

}  // namespace

// ---- Positions -------------------------------------------------------------------------

Integer TVuzEzod::DecimalPos() {
  // The result is the caret place just after the decimal separator: Pos() counts from 1, so "12.5"
  // with ValueStart() 2 gives 3 + 2 = 5. Without a separator it lies past the suffix, so
  // WMChar()'s test selStart < DecimalPos() holds and the length limit covers the whole value.
  UnicodeString v = GetText();
  Integer p = Pos(DecimalSeparator(), v);
  if (p > 0) return p + ValueStart();
  return ValueStart() + Length(v) + Length(FSuffix) + 1;
}

// Gives one more than the length of the integer part, leaving out thousand separators and, for
// signed numeric types, the minus. "1,234.50" becomes "1234.50" and returns 5 for four digits;
// "-12" returns 3. Callers rely on the extra one: FixedLength(v) > FLengthLimit means the integer
// part is already full.
Integer TVuzEzod::FixedLength(const UnicodeString& s) {
  UnicodeString t = StripThousandSep(s);
  Integer p = Pos(DecimalSeparator(), t);
  Integer r = p > 0 ? p : Length(t) + 1;
  if (FSigned && IsNumericType() && s.find(L'-') != UnicodeString::npos) --r;
  return r;
}

bool TVuzEzod::AllowMin(wchar_t c) const { return FSigned && IsNumericType() && c == L'-'; }

// True when the caret stands after the decimal separator and the decimals are complete. For "1.25"
// with precision 2, caret 2 gives p = 2 and 4 - 2 >= 2, hence true; caret 1 has three characters
// behind it and gives false.
bool TVuzEzod::ScanPrecision(const UnicodeString& s, Integer Caret) {
  Integer c = Caret - ValueStart();
  if (FPrecision <= 0 || Length(s) - c > FPrecision) return false;
  Integer p = Pos(DecimalSeparator(), s);
  if (p == 0) return false;
  return p <= c && Length(s) - p >= FPrecision;
}

// Says whether a separator typed at the caret would break the groups of three. Each pass cuts the
// text through the separator it found and, when the caret lies beyond it, rebases the caret.
// "12,345,678" at caret 10 measures 7, then 7 - 4 = 3, and returns false; caret 9 ends at distance
// 2 and returns true. A value without thousand separators gives false.
bool TVuzEzod::ScanDistance(const UnicodeString& s, Integer Caret) {
  Integer c = Caret - ValueStart();
  Integer best = Length(s);
  UnicodeString t = s;
  const wchar_t th = ThousandSeparator();
  if (Pos(th, t) == 0) return false;
  Integer p;
  while ((p = Pos(th, t)) > 0) {
    Integer d = std::abs(p - c);
    best = std::min(best, d);
    if (d < 3) return true;
    if (p < c) c -= p;
    t.erase(0, size_t(p));
  }
  return best > 3;
}

void TVuzEzod::SelectAll() {
  if (!HandleAllocated()) return;
  UnicodeString v = GetText();
  Integer start = ValueStart();
  if (FShowURL) {
    size_t p = v.find(L"://");
    if (p != UnicodeString::npos) {
      start += Integer(p) + 3;
    } else if ((p = v.find(L"mailto:")) != UnicodeString::npos) {
      start += Integer(p) + 7;
    }
  }
  ::SendMessageW(FHandle, EM_SETSEL, WPARAM(start), LPARAM(ValueStart() + Length(v)));
}

void TVuzEzod::SelectBeforeDecimal() {
  UnicodeString v = GetText();
  size_t p = v.find(DecimalSeparator());
  SetSelStart(ValueStart() + (p == UnicodeString::npos ? 0 : Integer(p)));
}

void TVuzEzod::SelectAfterDecimal() {
  UnicodeString v = GetText();
  size_t p = v.find(DecimalSeparator());
  SetSelStart(ValueStart() + (p == UnicodeString::npos ? 0 : Integer(p) + 1));
}

UnicodeString TVuzEzod::SelectedValuePart() {
  UnicodeString v = GetText();
  Integer c = std::clamp(GetSelStart() - ValueStart(), 0, Length(v));
  return v.substr(size_t(c), size_t(std::max(0, GetSelLength())));
}

void TVuzEzod::ToggleSign() {
  UnicodeString v = GetText();
  // Read before SetDisplay() replaces the text. The caret then follows the character added or
  // removed: offset 1 in "12" becomes 2 in "-12", still between the same two digits.
  Integer caret = GetSelStart();
  if (v.find(L'-') != UnicodeString::npos) {
    v.erase(0, 1);
    SetDisplay(v);
    caret = caret > ValueStart() ? caret - 1 : ValueStart();
  } else {
    SetDisplay(L"-" + v);
    ++caret;
  }
  SetSelStart(caret);
  SetModified(true);
}

// ---- Typing ------------------------------------------------------------------------------

void TVuzEzod::WMChar(TWMChar& Message) {
  if (!FEditorEnabled) {
    Message.Result = 0;
    return;
  }
  wchar_t key = Message.CharCode();
  const wchar_t dec = DecimalSeparator(), th = ThousandSeparator();
  const UnicodeString v = GetText();
  const Integer selStart = GetSelStart(), selLen = GetSelLength();
  const Integer valueCaret = selStart - ValueStart();
  const bool ctrl = CtrlDown();

  // Typing over the whole value is a change like any other: it reaches
  // OnChange and the validation at once (it is not held back).

  auto pass = [&] { TCustomEdit::WMChar(Message); };
  // Whether the shared steps after the switch run: tabbing on at full length, taking over the base
  // class's modified flag, and UpdateLookup().
  bool tail = true;

  if (key == VK_RETURN && ctrl) {
    Message.SetCharCode(0);
    Message.Result = 1;
    return;
  }
  if (key == VK_RETURN) {
    wchar_t k = VK_RETURN;
    // The character code is cleared below, so the base class could not report Enter; OnKeyPress is
    // therefore raised by hand, and what the handler writes to k is not used. With FReturnIsTab
    // nothing is forwarded, because WMKeyDown() has already turned the key into Tab.
    if (OnKeyPress) OnKeyPress(this, k);
    Message.SetCharCode(0);
    if (!FDefaultHandling && !FReturnIsTab && FParent) {
      HWND parent = FParent->Handle();
      PostMessageW(parent, WM_KEYDOWN, VK_RETURN, 0);
      TCustomForm* form = GetParentForm(this);
      if (form && form->GetKeyPreview())
        pass();
      else
        PostMessageW(parent, WM_KEYUP, VK_RETURN, 0);
    }
    return;
  }
  if (key == VK_ESCAPE) {
    if (!FDefaultHandling && FParent) {
      TCustomForm* form = GetParentForm(this);
      if (form && form->GetKeyPreview()) {
        pass();
        return;
      }
      HWND parent = FParent->Handle();
      PostMessageW(parent, WM_KEYDOWN, VK_ESCAPE, 0);
      PostMessageW(parent, WM_KEYUP, VK_ESCAPE, 0);
    }
    pass();
    return;
  }
  if (ctrl) {
    if (key == 1) {  // Ctrl+A
      SelectAll();
      Message.SetCharCode(0);
      return;
    }
    // These must leave before the switch, whose lists would drop them: etHex, for one, takes none
    // of the three codes.
    if (key == 3 || key == 22 || key == 24) {  // copy, paste, cut
      pass();
      return;
    }
  }
  if (FExcelStyleDecimalSeparator && (key == L'.' || key == L',') && (Message.KeyData() & 0x400000)) {
    // Both are changed: key steers the rules below, but pass() sends Message, so without
    // SetCharCode() the typed character would be inserted.
    key = dec;
    Message.SetCharCode(key);
  }
  // Without a selection, Backspace here would delete the last character of the prefix.
  if (key == VK_BACK && !FPrefix.empty() && selStart <= ValueStart() && selLen == 0) return;
  // The integer part is full and the caret is not yet past the separator. With limit 3, no prefix
  // and "123.4", carets 0 to 3 refuse a digit, while caret 4 equals DecimalPos() and goes on to
  // the type's rules. A selection is let through because typing replaces it.
  if (FLengthLimit > 0 && FixedLength(v) > FLengthLimit && selLen == 0 && selStart < DecimalPos() &&
      key != VK_BACK && key != dec && !AllowMin(key))
    return;
  if (key == VK_BACK) {
    // Worked out before pass(), which moves the caret and shortens the text. A Backspace with
    // nothing to delete keeps the old flag.
    bool modified = FIsModified;
    if (selLen > 0 || (valueCaret > 0 && valueCaret <= Length(v))) modified = true;
    pass();
    if (FEditType == etMoney) AutoSeparators();
    SetModified(modified);
    UpdateLookup();
    return;
  }
  if (ctrl && key == 10) return;
  if (key == L'-' && IsNumericType() && !FSigned) return;

  // The decimal rules that etFloat and etMoney share; false: the character
  // is settled (refused or handled) and Message tells whether it passes.
  auto decimalRules = [&](bool& handled) {
    handled = true;
    // A second separator is not inserted, but typing it jumps past the existing one: "123.45" at
    // caret 1 goes to caret 4. If the old separator is inside the selection it is about to be
    // replaced, so the key goes on to the next rules.
    if (key == dec && selLen >= 0 && SelectedValuePart().find(dec) == UnicodeString::npos &&
        (v.find(dec) != UnicodeString::npos || FPrecision == 0)) {
      if (FPrecision > 0) SelectAfterDecimal();
      return;  // dropped, the tail runs
    }
    if (key == L',' && th != L',') {
      // A "," outside the selection already in the value.
      UnicodeString outside = v;
      Integer c = std::clamp(valueCaret, 0, Length(v));
      outside.erase(size_t(c), size_t(std::min(selLen, Length(v) - c)));
      if (outside.find(L',') != UnicodeString::npos) return;
    }
    if ((key == th || key == dec) && ScanDistance(v, selStart)) return;
    // Once the decimals are complete a digit overwrites instead of inserting: in "1.25" with
    // precision 2, typing 7 at caret 2 selects the 2 and gives "1.75". At the end of the value
    // there is nothing to overwrite and the digit is dropped.
    if (ScanPrecision(v, selStart) && selLen == 0 && (IsDigit(key) || key == dec)) {
      if (IsDigit(key) && valueCaret >= Pos(dec, v) && valueCaret < Length(v)) {
        SetSelLength(1);  // the digit overwrites the next one
        SetModified(true);
        pass();
      }
      return;
    }
    // A separator typed into an empty value becomes "0" plus the separator, with the caret behind
    // it. Precision 0 does not get here, as the first rule catches it.
    if (key == dec && v.empty() && valueCaret <= 0) {
      SetDisplay(UnicodeString(L"0") + dec);
      SetSelStart(ValueStart() + 2);
      SetModified(true);
      tail = false;
      return;
    }
    if (key == L'-' && selLen == 0) {
      ToggleSign();
      tail = false;
      return;
    }
    handled = false;
  };

  switch (FEditType) {
    case etNumeric:
      if (key == L'-') {
        // Either the whole value is selected, or it is empty and both lengths are 0: the minus
        // starts a new number instead of flipping the old one's sign.
        if (selLen == Length(v)) {
          SetDisplay(L"-");
          SetSelStart(ValueStart() + 1);
          SetModified(true);
        } else {
          ToggleSign();
        }
        tail = false;
        break;
      }
      if (key == VK_BACK || key == VK_TAB || key == VK_RETURN || IsDigit(key) || KeyState(VK_LCONTROL) < 0 ||
          KeyState(VK_RCONTROL) < 0) {
        SetModified(true);
        pass();
      }
      break;
    case etFloat: {
      // Of "," and "." only the decimal separator is taken; the other is refused even where it
      // separates thousands, and the return skips the tail.
      if ((key == L',' && dec != L',') || (key == L'.' && dec != L'.')) return;
      if (!(key == VK_BACK || key == VK_TAB || key == VK_RETURN || key == L',' || key == L'-' || key == L'.' ||
            IsDigit(key) || key == th || key == dec))
        break;
      bool handled;
      decimalRules(handled);
      if (!handled) {
        SetModified(true);
        pass();
      }
      break;
    }
    case etMoney: {
      if (key == dec && (v.find(dec) != UnicodeString::npos || FPrecision == 0)) {
        if (FPrecision > 0) {
          if (selLen == Length(v) && !v.empty()) SetText(L"0,0");
          SelectAfterDecimal();
        }
        tail = false;
        break;
      }
      if (!(key == VK_BACK || key == VK_TAB || key == VK_RETURN || key == L'-' || IsDigit(key) || key == dec))
        break;
      bool handled;
      decimalRules(handled);
      if (!handled) {
        pass();
        UnicodeString nv = GetText();
        if (!nv.empty() && nv != L"-" && key != dec) {
          if (TCustomEdit::GetModified()) SetModified(true);
          AutoSeparators();
        }
      }
      break;
    }
    case etUppercase:
    case etLowerCase: {
      UnicodeString s(1, key);
      s = FEditType == etUppercase ? AnsiUpperCase(s) : AnsiLowerCase(s);
      if (!s.empty()) Message.SetCharCode(s[0]);
      pass();
      break;
    }
    case etMixedCase:
      pass();
      SetDisplay(ShiftCase(GetText()));
      SetSelStart(selStart + 1);
      break;
    case etRange:
      if (!(key == VK_BACK || key == VK_TAB || key == VK_RETURN || IsDigit(key) || CheckSeparator(key))) break;
      if (CheckSeparator(key)) {
        UnicodeString d = GetTextValue();
        // A separator may not open the range nor stand next to another one. If "," counts as one
        // and there is no prefix, "1,3" refuses it at carets 0, 1 and 2 and takes it at caret 3.
        if (selStart <= ValueStart()) break;
        if (selStart - 1 < Length(d) && CheckSeparator(d[size_t(selStart - 1)])) break;
        if (selStart < Length(d) && CheckSeparator(d[size_t(selStart)])) break;
      }
      SetModified(true);
      pass();
      break;
    case etHex:
      if (key == VK_BACK || key == VK_TAB || key == VK_RETURN || IsDigit(key) || key == L'-' ||
          (key >= L'A' && key <= L'F') || (key >= L'a' && key <= L'f')) {
        SetModified(true);
        pass();
      }
      break;
    case etAlphaNumeric:
      if (key == VK_BACK || key == VK_TAB || key == VK_RETURN || IsDigit(key) || IsAsciiLetter(key)) {
        SetModified(true);
        pass();
      }
      break;
    case etValidChars:
      if (key == VK_BACK || FValidChars.find(key) != UnicodeString::npos) {
        SetModified(true);
        pass();
      }
      break;
    case etInvalidChars:
      if (key == VK_BACK || FInvalidChars.find(key) == UnicodeString::npos) {
        SetModified(true);
        pass();
      }
      break;
    default:  // etString, etPassword
      SetModified(true);
      pass();
      break;
  }
  if (!tail) return;

  const UnicodeString nv = GetText();
  // FixedLength() is one above the digit count, so with limit 4 the fourth digit of "1234" gives 5
  // > 4 with the caret at 4, and the focus moves on. A caret elsewhere means an edit inside the
  // value, and the focus stays.
  if (FTabOnFullLength && FLengthLimit > 0 && FixedLength(nv) > FLengthLimit && GetSelLength() == 0 &&
      GetSelStart() - ValueStart() == FLengthLimit) {
    if (TCustomForm* form = GetParentForm(this)) ::SendMessageW(form->Handle(), WM_NEXTDLGCTL, 0, 0);
  }
  // etUppercase and etLowerCase do not set the flag themselves; they depend on this step.
  if (HandleAllocated() && TCustomEdit::GetModified()) SetModified(true);
  UpdateLookup();
}

// ---- Keys ------------------------------------------------------------------------------------

void TVuzEzod::WMKeyDown(TWMKey& Message) {
  auto swallow = [&] {
    Message.SetCharCode(0);
    Message.Result = 0;
  };
  FGotReturn = false;
  if (!FEditorEnabled) {
    Message.Result = 1;
    Message.SetCharCode(0);
    return;
  }
  Word key = Message.CharCode();
  const bool lookupVisible = GetLookupVisible();
  const bool shift = ShiftDown(), ctrl = CtrlDown();
  if (FListWindow && !lookupVisible && (key == VK_UP || key == VK_DOWN)) {
    DoKeyDown(Message);
    Message.Result = 1;
    return;
  }
  if (key == VK_RETURN) {
    FGotReturn = true;
    if (FReturnIsTab && !ctrl) {
      // key changes along with the message, so the DoneLookup() step below does not see Enter in
      // this mode.
      key = VK_TAB;
      Message.SetCharCode(VK_TAB);
      PostMessageW(GetHandle(), WM_KEYDOWN, VK_TAB, 0);
    }
  }
  if (key == VK_RETURN && lookupVisible) {
    DoneLookup();
    swallow();
    return;
  }
  if ((key == VK_TAB || key == VK_RETURN) && ctrl) {
    TCustomEdit::WMKeyDown(Message);
    return;
  }
  if (lookupVisible && (key == VK_HOME || key == VK_END || key == VK_NEXT || key == VK_PRIOR)) {
    Integer count = FListControl->GetItems()->GetCount();
    Integer idx = FListControl->GetItemIndex();
    Integer page = FLookup->DisplayCount;
    if (key == VK_HOME) idx = 0;
    if (key == VK_END) idx = count - 1;
    // Paging stops at the ends: with 20 items and a page of 8, Page Down from 15 gives min(23, 19)
    // = 19, and Page Up from 3 gives 0.
    if (key == VK_NEXT) idx = std::min(idx + page, count - 1);
    if (key == VK_PRIOR) idx = idx > page ? idx - page : 0;
    FListControl->SetItemIndex(idx);
    Message.SetCharCode(0);
    Message.Result = 1;
    return;
  }

  const Integer selStart = GetSelStart(), selLen = GetSelLength(), selEnd = selStart + selLen;
  const Integer valueEnd = ValueEnd();
  if (!FSuffix.empty()) {
    // These stops keep the caret and Delete out of the suffix. The test uses selEnd, so a
    // selection reaching the end of the value stops Right too.
    if (key == VK_RIGHT && selEnd >= valueEnd) return swallow();
    if (key == VK_DELETE) {
      if (selLen == 0 && selEnd >= valueEnd) {
        // swallow() keeps the key from the base class, so OnKeyDown is raised by hand; a change
        // the handler makes to k is dropped.
        Word k = key;
        if (OnKeyDown) OnKeyDown(this, k, KeyboardStateToShiftState());
        return swallow();
      }
      SetModified(true);
    }
  }
  if (!FPrefix.empty() && key == VK_LEFT && selEnd <= ValueStart()) return swallow();
  if (key == VK_END && !FSuffix.empty()) {
    if (!shift)
      ::SendMessageW(FHandle, EM_SETSEL, WPARAM(valueEnd), LPARAM(valueEnd));
    else
      ::SendMessageW(FHandle, EM_SETSEL, WPARAM(selStart), LPARAM(valueEnd));
    return swallow();
  }
  if (key == VK_HOME && !FPrefix.empty()) {
    if (!shift)
      ::SendMessageW(FHandle, EM_SETSEL, WPARAM(ValueStart()), LPARAM(ValueStart()));
    else
      ::SendMessageW(FHandle, EM_SETSEL, WPARAM(valueEnd), LPARAM(ValueStart()));
    return swallow();
  }
  if (key == VK_BACK && !FPrefix.empty()) {
    if (selStart <= ValueStart() + 1) {
      Word k = key;
      if (OnKeyDown) OnKeyDown(this, k, TShiftState());
      return swallow();
    }
    SetModified(true);
  }
  if (key == VK_DELETE && selStart >= ValueStart()) {
    // The deletion is tried on a copy first, because removing the decimal separator joins both
    // parts. With limit 3, Delete at caret 3 of "123.45" would leave "12345", and 6 - 1 = 5
    // exceeds 3, so the key is swallowed.
    UnicodeString v = GetText();
    Integer c = std::clamp(selStart - ValueStart(), 0, Length(v));
    v.erase(size_t(c), size_t(selLen > 0 ? selLen : 1));
    if (FLengthLimit > 0 && FixedLength(v) - 1 > FLengthLimit) {
      Word k = key;
      if (OnKeyDown) OnKeyDown(this, k, KeyboardStateToShiftState());
      return swallow();
    }
    SetModified(true);
  }
  if (lookupVisible && (key == VK_UP || key == VK_DOWN)) {
    Integer idx = FListControl->GetItemIndex();
    if (key == VK_UP && idx > 0) FListControl->SetItemIndex(idx - 1);
    if (key == VK_DOWN && idx < FListControl->GetItems()->GetCount() - 1) FListControl->SetItemIndex(idx + 1);
    return swallow();
  }
  TCustomEdit::WMKeyDown(Message);
  if (key == VK_DELETE && FEditType == etMoney) AutoSeparators();
  // Moves the stops above do not catch, such as Ctrl+Left, can land in the prefix, so the caret is
  // brought back after the base class has moved it.
  if (!FPrefix.empty() && HandleAllocated() && GetSelStart() < ValueStart()) SetSelStart(ValueStart());
}

void TVuzEzod::WMKeyUp(TWMKey& Message) {
  TCustomEdit::WMKeyUp(Message);
  FGotReturn = false;
}

void TVuzEzod::WMSysKeyDown(TWMKey& Message) {
  if (Message.CharCode() == VK_MENU && GetLookupVisible()) CloseLookup();
  TCustomEdit::WMSysKeyDown(Message);
}

void TVuzEzod::CMWantSpecialKey(TWMKey& Message) {
  TCustomForm* form = GetParentForm(this, false);
  if (form) {
    if (FBlockDefaultHandling) {
      // Works once: it is set when Escape hides the list, so the next call skips the branches
      // below and does not also undo the text.
      FBlockDefaultHandling = false;
    } else if (Message.CharCode() == VK_ESCAPE && FCanUndo && !form->GetKeyPreview() && FListWindow) {
      if (GetLookupVisible()) {
        FListWindow->Hide();
        FBlockDefaultHandling = true;
      } else {
        // Escape with the list closed undoes the edit. The modified flag is cleared after
        // SetText(), so nothing set while restoring survives, and the key is zeroed so the base
        // class call below no longer sees Escape.
        SetText(FOldString);
        SelectAll();
        GetFont()->SetColor(FFocusFontColor);
        SetModified(false);
        Message.SetCharCode(0);
        Message.Result = 0;
        if (FDefaultHandling && FParent) {
          HWND parent = FParent->Handle();
          PostMessageW(parent, WM_KEYDOWN, VK_ESCAPE, 0);
          PostMessageW(parent, WM_KEYUP, VK_ESCAPE, 0);
        }
      }
    } else if (Message.CharCode() == VK_RETURN && FDefaultHandling && !form->GetKeyPreview() && FParent &&
               FParent->HandleAllocated() && ::GetFocus() == FParent->Handle()) {
      HWND parent = FParent->Handle();
      PostMessageW(parent, WM_KEYDOWN, VK_RETURN, 0);
      PostMessageW(parent, WM_KEYUP, VK_RETURN, 0);
    }
  }
  TCustomEdit::CMWantSpecialKey(Message);
}

// ---- Clipboard ------------------------------------------------------------------------------

void TVuzEzod::WMPaste(TMessage& Message) {
  (void)Message;
  if (GetReadOnly()) return;
  if (IsClipboardFormatAvailable(CF_TEXT) || IsClipboardFormatAvailable(CF_UNICODETEXT)) {
    UnicodeString s = Clipboard()->GetAsText();
    size_t cr = s.find(L'\r');
    // Everything from the first carriage return on is dropped, so only the first line of a longer
    // text is pasted.
    if (cr != UnicodeString::npos) s.erase(cr);
    UnicodeString v = GetText();
    Integer c = std::clamp(GetSelStart() - ValueStart(), 0, Length(v));
    Integer sl = std::clamp(GetSelLength(), 0, Length(v) - c);
    // The type rules below judge the value as it would be after the paste, not the pasted piece
    // alone.
    UnicodeString candidate = v.substr(0, size_t(c)) + s + v.substr(size_t(c + sl));
    Integer restoreStart = ValueStart() + c + (sl > 0 ? 0 : Length(s));
    Integer restoreLength = sl > 0 ? Length(s) : 0;

    bool allow = true;
    if (OnClipboardPaste) OnClipboardPaste(this, candidate, allow);
    if (OnClipboardCanPaste) OnClipboardCanPaste(this, candidate, allow);
    if (!allow) return;
    // The cut is made on the joined text, so old text at the end goes first: "xy" pasted at offset
    // 1 of "abcd" with a maximum of 5 gives "axybc".
    if (GetMaxLength() > 0 && Length(candidate) > GetMaxLength()) candidate.resize(size_t(GetMaxLength()));

    bool accept = false;
    const bool hasMinus = candidate.find(L'-') != UnicodeString::npos;
    switch (FEditType) {
      case etNumeric: accept = IsType(candidate) == atNumeric && (FSigned || !hasMinus); break;
      case etFloat:
      case etMoney: {
        candidate = Trim(candidate);
        TAutoType t = IsType(candidate);
        accept = (t == atNumeric || t == atFloat) && (FSigned || !hasMinus) &&
                 !(FPrecision == 0 && s.find(DecimalSeparator()) != UnicodeString::npos);
        break;
      }
      case etUppercase:
        candidate = AnsiUpperCase(candidate);
        accept = true;
        break;
      case etLowerCase:
        candidate = AnsiLowerCase(candidate);
        accept = true;
        break;
      case etMixedCase:
        candidate = ShiftCase(candidate);
        accept = true;
        break;
      case etRange: accept = false; break;
      case etHex: {
        TAutoType t = IsType(candidate);
        accept = t == atNumeric || t == atHex;
        break;
      }
      case etAlphaNumeric:
        accept = std::all_of(candidate.begin(), candidate.end(), [](wchar_t ch) { return IsDigit(ch) || IsAsciiLetter(ch); });
        break;
      case etValidChars:
        accept = std::all_of(candidate.begin(), candidate.end(),
                             [&](wchar_t ch) { return FValidChars.find(ch) != UnicodeString::npos; });
        break;
      case etInvalidChars:
        accept = std::none_of(candidate.begin(), candidate.end(),
                              [&](wchar_t ch) { return FInvalidChars.find(ch) != UnicodeString::npos; });
        break;
      default: accept = true; break;
    }
    if (accept) {
      SetText(candidate);
      if (FEditType == etFloat || FEditType == etMoney) SetFloat(GetFloat());
      SetModified(true);
      // Beyond three characters thousand separators may have come in and shifted the remembered
      // offsets, so the whole value is selected instead.
      if (FEditType == etMoney && Length(GetText()) > 3) {
        SelectAll();
      } else {
        Integer n = Length(GetTextValue());
        Integer a = std::min(restoreStart, n), b = std::min(restoreStart + restoreLength, n);
        ::SendMessageW(GetHandle(), EM_SETSEL, WPARAM(a), LPARAM(b));
      }
    }
  }
  // Reached also when the text was refused or the clipboard held none; only read-only and a
  // handler's veto return earlier.
  UpdateLookup();
  if (OnAfterClipboardPaste) OnAfterClipboardPaste(this);
  if (FTabOnFullLength && FLengthLimit > 0 && Length(GetText()) == FLengthLimit && FParent) {
    HWND next = GetNextDlgTabItem(FParent->Handle(), GetHandle(), FALSE);
    if (TWinControl* c = FindControl(next))
      c->SetFocus();
    else if (next)
      ::SetFocus(next);
  }
}

void TVuzEzod::WMCopy(TMessage& Message) {
  bool allow = true;
  // A copy that arrives while WMCut() holds FBlockCopy does not ask OnClipboardCopy, since
  // OnClipboardCut has already decided. The flag is cleared at once, so it covers one copy.
  if (OnClipboardCopy && !FBlockCopy) OnClipboardCopy(this, SelectedValuePart(), allow);
  FBlockCopy = false;
  if (allow) {
    DefaultHandler(Message);
    if (OnAfterClipboardCopy) OnAfterClipboardCopy(this);
  }
}

void TVuzEzod::WMCut(TMessage& Message) {
  FBlockCopy = true;
  bool allow = true;
  if (OnClipboardCut) OnClipboardCut(this, SelectedValuePart(), allow);
  if (allow) {
    DefaultHandler(Message);
    if (OnAfterClipboardCut) OnAfterClipboardCut(this);
  }
  // Needed when no copy message came in to clear the flag, as after a refused cut; otherwise the
  // next real copy would skip OnClipboardCopy.
  FBlockCopy = false;
  Change();
}
