// The typed edit's value model (display = Prefix + value + Suffix, normalising
// and formatting by EditType and Precision, number read-back, range lists),
// its construction and life cycle, focus looks, reformatting and clamping on
// exit, validation and the link look.
#include "editors/VuzEzod.h"

#include <algorithm>
#include <cmath>

#include "editors/DuvArez.h"
#include "vcl/Forms.h"
#include "vcl/Math.h"
#include "vcl/SysUtils.h"
#include "vcl/Variants.h"

using namespace VuzEzod;

// ---- Unit routines ------------------------------------------------------------------

namespace VuzEzod {

bool VUZEZOD_DEFAULTHANDLING = true;

wchar_t ThousandSeparator() { return FormatSettings.ThousandSeparator; }
wchar_t DecimalSeparator() { return FormatSettings.DecimalSeparator; }

// std::remove packs the kept characters to the front and erase cuts the leftover tail, so
// "1,234,567" becomes "1234567" where the separator is a comma.
UnicodeString StripThousandSep(const UnicodeString& s) {
  UnicodeString r = s;
  r.erase(std::remove(r.begin(), r.end(), ThousandSeparator()), r.end());
  return r;
}

bool CheckTerminator(wchar_t c) { return UnicodeString(L" ,.-'\\/:*$)\"").find(c) != UnicodeString::npos; }

bool CheckSeparator(wchar_t c) { return c == L',' || c == L'-' || c == L';'; }

static wchar_t UpChar(wchar_t c) {
  CharUpperBuffW(&c, 1);
  return c;
}
static wchar_t LowChar(wchar_t c) {
  CharLowerBuffW(&c, 1);
  return c;
}

// One pass in which newWord says whether the next letter is raised or lowered; a terminator sets
// it again, so "john SMITH" gives "John Smith". The result is built in r while s stays as the
// source, and both keep the same length.
UnicodeString ShiftCase(const UnicodeString& s) {
  UnicodeString r = s;
  const Integer n = Integer(s.size());
  bool newWord = true;
  for (Integer i = 1; i <= n; ++i) {
    wchar_t c = s[size_t(i - 1)];
    if (CheckTerminator(c)) {
      newWord = true;
    } else if (newWord) {
      r[size_t(i - 1)] = UpChar(c);
      newWord = false;
    } else {
      r[size_t(i - 1)] = LowChar(c);
    }
    // Names such as McDonald, MacLeod and the numerals II and III.
    UnicodeString head = r.substr(0, size_t(i));
    // head is taken from r, so it already has the new case: once "Mc" or "Mac" has been written at
    // the start of the text, the following letter counts as a word start.
    if (head == L"Mc" || head == L"Mac") newWord = true;
    // Pos counts from 1, so mc + 2 == i holds exactly when the "c" of that " Mc" was the character
    // just written.
    Integer mc = Pos(L" Mc", head);
    if (i > 2 && mc > 0 && mc + 2 == i) newWord = true;
    // Numerals are looked for in the last three characters alone. For "henry iii" (n = 9) the head
    // ends in " I" at i = 7 and in " II" at i = 8, and each time the next letter is raised too,
    // giving "Henry III".
    if (i > n - 3) {
      if ((i >= 2 && head.compare(size_t(i - 2), 2, L" I") == 0) ||
          (i >= 3 && head.compare(size_t(i - 3), 3, L" II") == 0))
        newWord = true;
    }
  }
  return r;
}

// All candidate types start as possible and each character rules some out; the narrowest one left
// wins, in the order integer, float, hex. So "12" is atNumeric, "1.5" atFloat with a decimal
// point, "1A" atHex, and "1E5" is hex too, since exponents are not read as floats. Empty text is
// atString, which SetText relies on to turn it into "0".
TAutoType IsType(const UnicodeString& s) {
  if (s.empty()) return atString;
  const wchar_t th = ThousandSeparator(), dec = DecimalSeparator();
  bool isInt = true, isFloat = true, isHex = true;
  Integer decs = 0, mins = 0, lastTh = -1;
  for (Integer i = 1; i <= Integer(s.size()); ++i) {
    wchar_t c = s[size_t(i - 1)];
    bool digit = c >= L'0' && c <= L'9';
    bool hexLetter = (c >= L'A' && c <= L'F') || (c >= L'a' && c <= L'f');
    if (c != L'-' && !digit) isInt = false;
    if (c != L'-' && !digit && c != th && c != dec) isFloat = false;
    if (c != L'-' && !digit && !hexLetter) isHex = false;
    if (c == th) {
      // Separators must be at least three positions apart. Because lastTh starts at -1, a
      // separator in front fails (1 + 1 = 2), while one after a single digit passes (2 + 1 = 3).
      if (i - lastTh < 3) isFloat = false;
      lastTh = i;
    }
    if (c == dec) ++decs;
    if (c == L'-') ++mins;
  }
  if (mins > 1 || decs > 1) return atString;
  if (isInt) return atNumeric;
  if (isFloat) return atFloat;
  if (isHex) return atHex;
  return atString;
}

// The error position from Val is dropped, so a caller cannot tell a failed conversion from a
// number.
Integer ValStr(const UnicodeString& s) {
  Integer v = 0, code = 0;
  Val(s, v, code);
  return v;
}

Integer CharVal(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  return 0;
}

// The position goes both into Res and back to the caller, so one condition can test it and keep
// it; 0 means not found.
Integer VarPos(const UnicodeString& su, const UnicodeString& s, Integer& Res) {
  Res = Pos(su, s);
  return Res;
}

Integer FontHeightAtDpi(Integer Dpi, Integer Size) {
  HDC dc = GetDC(nullptr);
  LOGFONTW lf{};
  // A negative height asks for the character height without the internal leading. Points become
  // pixels at 72 points per inch: size 9 at 96 dots gives -12.
  lf.lfHeight = -MulDiv(Size, Dpi, 72);
  // At most LF_FACESIZE - 1 characters are copied, which leaves room for the closing zero in the
  // fixed array.
  wcscpy(lf.lfFaceName, TFont::DefaultName.substr(0, LF_FACESIZE - 1).c_str());
  HFONT f = CreateFontIndirectW(&lf);
  HGDIOBJ old = SelectObject(dc, f);
  SIZE sz{};
  GetTextExtentPoint32W(dc, L"0", 1, &sz);
  // The old font goes back into the device context first, because a font must not be deleted while
  // it is selected.
  SelectObject(dc, old);
  DeleteObject(f);
  ReleaseDC(nullptr, dc);
  return sz.cy;
}

// The ratio comes from measured heights of a 9 point font, not from dpi / 96, so it follows the
// rounding of real font sizes to whole pixels. A base height of 0 gives 1 rather than a division
// by zero.
float CalculateDPIScale() {
  HDC dc = GetDC(nullptr);
  Integer dpi = GetDeviceCaps(dc, LOGPIXELSX);
  ReleaseDC(nullptr, dc);
  if (dpi == 96) return 1.0f;
  Integer base = FontHeightAtDpi(96, 9);
  return base > 0 ? float(FontHeightAtDpi(dpi, 9)) / float(base) : 1.0f;
}

// The test is for a function that kernel32 exports from Windows Vista on, so the result is true
// for later systems as well.
bool IsVista() {
  HMODULE k = GetModuleHandleW(L"kernel32");
  return k && GetProcAddress(k, "GetLocaleInfoEx") != nullptr;
}

}  // namespace VuzEzod

namespace {

// The unit registers its label class for stored forms and keeps OLE up for
// the drag-and-drop of its edits while the program runs.
struct TUnitLifetime {
  // Drop targets need OleInitialize on the thread that registers them. The destructor makes the
  // matching OleUninitialize call.
  TUnitLifetime() {
    OleInitialize(nullptr);
    RegisterClass<TVuzEzodLabel>();
  }
  ~TUnitLifetime() { OleUninitialize(); }
} gUnitLifetime;

bool WindowsXPOrLater() { return Win32MajorVersion > 5 || (Win32MajorVersion == 5 && Win32MinorVersion >= 1); }

// Common controls 6 or later (the condition of themed drawing).
bool ComCtl32Themed() {
  HMODULE m = GetModuleHandleW(L"COMCTL32.DLL");
  if (!m) m = LoadLibraryW(L"COMCTL32.DLL");
  if (!m) return false;
  using TDllGetVersion = HRESULT(CALLBACK*)(DLLVERSIONINFO*);
  auto fn = reinterpret_cast<TDllGetVersion>(reinterpret_cast<void*>(GetProcAddress(m, "DllGetVersion")));
  if (!fn) return false;
  DLLVERSIONINFO v{};
  // DllGetVersion reads cbSize to learn which structure it was given, so it must be filled in
  // before the call.
  v.cbSize = sizeof(v);
  return SUCCEEDED(fn(&v)) && v.dwMajorVersion > 5;
}

// Builds a format such as "%.2n" from 2 and 'n'. Callers check the precision first, because a
// negative one would not make a valid format.
UnicodeString PrecisionFormat(SmallInt Precision, wchar_t Kind) {
  return L"%." + IntToStr(Integer(Precision)) + UnicodeString(1, Kind);
}

}  // namespace

// ---- TRangeList -----------------------------------------------------------------------

Integer TRangeList::GetInteger(Integer Index) const {
  // The numbers sit in the pointer slots themselves, so the list owns no memory for them. Going
  // through intptr_t keeps the sign, and a stored -2 reads back as -2.
  return Integer(reinterpret_cast<intptr_t>(TList::GetItems(Index)));
}

void TRangeList::SetInteger(Integer Index, Integer Value) {
  TList::SetItems(Index, reinterpret_cast<void*>(intptr_t(Value)));
}

// A value already in the list is skipped silently. AddMultiple and StrToList add through here, so
// neither brings in duplicates.
void TRangeList::Add(Integer Value) {
  if (!InList(Value)) TList::Add(reinterpret_cast<void*>(intptr_t(Value)));
}

void TRangeList::AddMultiple(Integer Value, Integer Count) {
  for (Integer i = 0; i < Count; ++i) Add(Value + i);
}

bool TRangeList::InList(Integer Value) const {
  return IndexOf(reinterpret_cast<void*>(intptr_t(Value))) >= 0;
}

void TRangeList::Show() const {
  for (Integer i = 0; i < GetCount(); ++i) OutputDebugStringW(IntToStr(GetInteger(i)).c_str());
}

// Replaces the content with the parsed text: "1,3-5;9" gives 1, 3, 4, 5, 9. A bad part makes the
// result false but does not stop the parse, so the good parts are in the list even then. An empty
// part between separators counts as bad, while a separator at the very end does not.
bool TRangeList::StrToList(UnicodeString s) {
  Clear();
  bool ok = true;
  auto addOne = [&](const UnicodeString& part) {
    Integer v = 0, code = 0;
    Val(part, v, code);
    if (code != 0 || part.empty())
      ok = false;
    else
      Add(v);
  };
  // a-b adds a..b when b >= a; false when a side does not convert.
  auto doRange = [&](const UnicodeString& r) {
    // The first dash splits the range. A leading minus therefore leaves the left side empty and
    // "-5" is refused, and in "1-2-3" the right side "2-3" does not convert.
    Integer p = Pos(L'-', r);
    UnicodeString sa = Copy(r, 1, p - 1), sb = Copy(r, p + 1);
    Integer a = 0, b = 0, ca = 0, cb = 0;
    Val(sa, a, ca);
    Val(sb, b, cb);
    if (ca != 0 || cb != 0 || sa.empty() || sb.empty()) {
      ok = false;
      return;
    }
    // The counter is 64 bits wide so that the loop ends when b is the largest Integer; a 32-bit
    // counter could not get past it.
    for (Int64 v = a; v <= b; ++v) Add(Integer(v));
  };
  while (!s.empty()) {
    Integer q = 0;
    for (Integer i = 1; i <= Length(s); ++i)
      if (s[size_t(i - 1)] == L',' || s[size_t(i - 1)] == L';') {
        q = i;
        break;
      }
    Integer minus = Pos(L'-', s);
    if (q == 0) {
      if (minus == 0)
        addOne(s);
      else
        doRange(s);
      s.clear();
    } else {
      // minus is searched in the whole remaining text, so it belongs to this part only when it
      // stands before the separator. In "1,3-5" the first part is the single number 1.
      if (minus > 0 && minus < q)
        doRange(Copy(s, 1, q - 1));
      else
        addOne(Copy(s, 1, q - 1));
      ::Delete(s, 1, q);
    }
  }
  return ok;
}

// ---- TLookupSettings and TPersistence -------------------------------------------------

TLookupSettings::TLookupSettings()
    : FDisplayList(std::make_unique<TStringList>()),
      FValueList(std::make_unique<TStringList>()),
      FFont(std::make_unique<TFont>()) {
  FFont->SetName(L"Arial");
  FFont->SetSize(8);
  FFont->SetStyle(TFontStyles());
}

TLookupSettings::~TLookupSettings() = default;

// A source of another class is ignored without an error. The lists and the font are copied by
// content, so both objects keep their own instances.
void TLookupSettings::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TLookupSettings*>(Source);
  if (!s) return;
  FDisplayList->Assign(s->FDisplayList.get());
  FValueList->Assign(s->FValueList.get());
  DisplayCount = s->DisplayCount;
  Color = s->Color;
  Enabled = s->Enabled;
  NumChars = s->NumChars;
  CaseSensitive = s->CaseSensitive;
  History = s->History;
  Multi = s->Multi;
  Separator = s->Separator;
  AcceptOnTab = s->AcceptOnTab;
  ShowValue = s->ShowValue;
  SearchValue = s->SearchValue;
  FFont->Assign(s->FFont.get());
  Spacing = s->Spacing;
  ValueSeparator = s->ValueSeparator;
}

// Display text and value are paired by their index alone, so the two lists must grow together.
void TLookupSettings::AddPair(const UnicodeString& DisplayText, const UnicodeString& Value) {
  FDisplayList->Add(DisplayText);
  FValueList->Add(Value);
}

void TLookupSettings::SetDisplayList(TStrings* Value) { FDisplayList->Assign(Value); }
void TLookupSettings::SetValueList(TStrings* Value) { FValueList->Assign(Value); }
void TLookupSettings::SetFont(TFont* Value) { FFont->Assign(Value); }

void TPersistence::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TPersistence*>(Source);
  if (!s) return;
  Enable = s->Enable;
  Key = s->Key;
  Section = s->Section;
  Location = s->Location;
}

// ---- Construction -----------------------------------------------------------------------

TVuzEzod::TVuzEzod(TComponent* AOwner)
    : TCustomEdit(AOwner),
      FDefaultHandling(VUZEZOD_DEFAULTHANDLING),
      FLabel(this),
      FLookup(std::make_unique<TLookupSettings>()),
      FPersistence(std::make_unique<TPersistence>()) {
  // These are the looks that leaving the edit, clearing an error or enabling it goes back to. Init
  // takes them again after loading, when the stored properties have arrived.
  FNormalColor = GetColor();
  FFontColor = GetFont()->GetColor();
  FIsWinXP = WindowsXPOrLater();
  FIsThemed = ComCtl32Themed();
  // True for an edit newly placed in the designer, not for one being read from a form. SetEditType
  // then gives a float edit two decimals.
  FDesignTime = IsDesigning() && !IsLoading();
  // With FShowError on, the edit's font may carry the error colour, so the label does not take its
  // font from the edit then.
  FLabel.UseControlFont = [this] { return FLabel.GetParentFontAfterLoad() && !FShowError; };
  FLabel.Bold = [this]() -> std::optional<bool> {
    if (!FFocusLabel) return std::nullopt;
    return FocusedNow();
  };
  // The handler receives the edit as its sender, not the label that was clicked.
  FLabel.OnClick = [this](TObject*) {
    if (OnLabelClick) OnLabelClick(this);
  };
  FLabel.OnDblClick = [this](TObject*) {
    if (OnLabelDblClick) OnLabelDblClick(this);
  };
  // In the designer both list pointers stay null. At run time FListWindow owns FListControl, so
  // deleting the window is enough to free both.
  if (!IsDesigning()) {
    FListWindow = new TListHintWindow(this);
    FListControl = new TListBoxTab(FListWindow);
    FListWindow->FListControl = FListControl;
    FListControl->SetParent(FListWindow);
    FListControl->SetAlign(alClient);
    FListControl->SetStyle(lbOwnerDrawFixed);
    FListControl->SetItemHeight(12);
    FListControl->SetCtl3D(false);
    FListControl->SetTabStop(true);
    FListControl->SetBorderStyle(bsNone);
    FListControl->SetTabOrder(0);
    FListControl->OnKeyPress = [this](TObject* Sender, wchar_t& Key) { ListKeyPress(Sender, Key); };
    FListControl->OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X,
                                     Integer Y) { ListMouseUp(Sender, Button, Shift, X, Y); };
  }
}

TVuzEzod::~TVuzEzod() {
  if (FParent) FParent->RemoveControl(this);
  // The window goes while the object is whole: its destruction saves the
  // persistent value and revokes the drop target.
  DestroyingWindowed();
  delete FListWindow;
  FListWindow = nullptr;
  FListControl = nullptr;
}

void TVuzEzod::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomEdit::Notification(AComponent, Operation);
  // When the list window is freed by someone else, both pointers are cleared, so the destructor's
  // delete then meets a null pointer and not a dead object.
  if (Operation == opRemove && AComponent == FListWindow) {
    FListWindow = nullptr;
    FListControl = nullptr;
  }
}

UnicodeString TVuzEzod::GetVersion() const {
  Integer v = GetVersionNr();
  return IntToStr((v >> 24) & 0xFF) + L"." + IntToStr((v >> 16) & 0xFF) + L"." + IntToStr((v >> 8) & 0xFF) + L"." +
         IntToStr(v & 0xFF);
}

Integer TVuzEzod::GetVersionNr() const { return (3 << 24) | (4 << 16) | (2 << 8) | 2; }

// ---- Value model ---------------------------------------------------------------------------

UnicodeString TVuzEzod::GetText() {
  // Takes the value out of the displayed text, ignoring case: with Prefix "$" and Suffix " kg",
  // "$12 kg" gives "12". The prefix goes first, and the suffix test sees what is left.
  UnicodeString s = GetTextValue();
  if (!FPrefix.empty() && UpperCase(s).rfind(UpperCase(FPrefix), 0) == 0) s.erase(0, FPrefix.size());
  // The suffix goes only where the text still ends with it: a suffix that the
  // user cut into must not take value characters with it.
  if (!FSuffix.empty() && s.size() >= FSuffix.size() &&
      UpperCase(s.substr(s.size() - FSuffix.size())) == UpperCase(FSuffix))
    s.erase(s.size() - FSuffix.size());
  return s;
}

// The bare write, with no type check, formatting or change to Modified. SetText builds on it, and
// AutoSeparators and ListToRangeStr use it directly for text that SetText would rewrite.
void TVuzEzod::SetDisplay(const UnicodeString& Value) { TCustomEdit::SetTextValue(FPrefix + Value + FSuffix); }

// Text that does not fit the edit type becomes "0", and so does empty text in a numeric, float,
// money or hex edit unless FAllowNumericNullValue is set. The checked text is then formatted and
// shown between Prefix and Suffix.
void TVuzEzod::SetText(const UnicodeString& Value) {
  UnicodeString v = Value;
  if (!(v.empty() && FAllowNumericNullValue)) {
    // IsType does not accept blanks, so without the trim " 1.5" would be taken for text and
    // replaced by "0".
    if (FEditType == etFloat || FEditType == etMoney) v = Trim(v);
    TAutoType t = IsType(v);
    switch (FEditType) {
      case etNumeric:
        if (t != atNumeric) v = L"0";
        break;
      case etFloat:
      case etMoney:
        if (t != atNumeric && t != atFloat) v = L"0";
        break;
      case etHex:
        if (t != atNumeric && t != atHex) v = L"0";
        break;
      default: break;
    }
    if (!v.empty()) {
      if (FPrecisionDisplay == pdNormal) {
        // With Precision 2, a money edit turns "1234.5" into "1,234.50" and a float edit into
        // "1234.50", with comma and point as separators. Precision 0 formats money but leaves a
        // float as it was given, and a negative precision leaves both alone.
        if (FEditType == etMoney && FPrecision >= 0)
          v = Format(PrecisionFormat(FPrecision, L'n'), {EStrToFloat(v)});
        else if (FEditType == etFloat && FPrecision > 0)
          v = Format(PrecisionFormat(FPrecision, L'f'), {EStrToFloat(v)});
      } else if (FEditType == etFloat || FEditType == etMoney) {
        v = Format(L"%g", {EStrToFloat(v)});
      }
    }
  }
  if (FEditType == etHex) v = AnsiUpperCase(v);
  SetDisplay(v);
  // A value set by the program counts as unmodified. SetFloat and SetInt set the flag again after
  // this call.
  SetModified(false);
  if (FShowURL) ApplyURL(TestURL());
}

// Goes through SetText, so a numeric edit shows "0" afterwards unless FAllowNumericNullValue is
// set, and Prefix and Suffix stay.
void TVuzEzod::Clear() { SetText(UnicodeString()); }

void TVuzEzod::SetEditText(const UnicodeString& AValue) {
  FOldString = AValue;
  SetText(AValue);
}

// Does not throw: text that does not convert gives 0, which a caller cannot tell from a real zero.
// Thousand separators are taken out first.
long double TVuzEzod::EStrToFloat(const UnicodeString& s) {
  try {
    UnicodeString t = s.find(ThousandSeparator()) != UnicodeString::npos ? StripThousandSep(s) : s;
    Extended v = 0;
    if (TryStrToFloat(t, v)) return v;
  } catch (...) {
  }
  return 0;
}

Integer TVuzEzod::HexToInt(const UnicodeString& s) {
  // A leading minus negates (a typed "-1A" reads as -26); elsewhere a
  // character that is no hex digit counts as 0.
  bool negative = !s.empty() && s[0] == L'-';
  // Works from the last digit up: "1A" is 10 * 1 + 1 * 16 = 26. Unsigned arithmetic wraps without
  // overflow, so "FFFFFFFF" gives -1, and digits beyond the eighth add nothing because weight has
  // become 0.
  uint32_t r = 0, weight = 1;
  for (size_t i = s.size(); i > (negative ? 1u : 0u); --i) {
    r += uint32_t(CharVal(s[i - 1])) * weight;
    weight *= 16;
  }
  if (negative) r = 0u - r;
  return Integer(r);
}

double TVuzEzod::GetFloat() {
  UnicodeString v = GetText();
  switch (FEditType) {
    case etString: return double(EStrToFloat(v));
    case etNumeric:
    case etFloat:
      // An empty text or a lone minus is a normal state while a number is being typed and reads as
      // 0.
      if (v.empty() || v == L"-") return 0;
      return double(EStrToFloat(v));
    case etMoney:
      if (v.empty()) return 0;
      v = StripThousandSep(v);
      // A trailing decimal separator, as in "12." half way through typing, is dropped before the
      // conversion.
      if (!v.empty() && v.back() == DecimalSeparator()) v.pop_back();
      if (v.empty() || v == L"-") return 0;
      return double(EStrToFloat(v));
    case etHex: return v.empty() ? 0 : HexToInt(v);
    default: return 0;
  }
}

// A text edit gives 0 here, although GetFloat does read a number from its text.
Integer TVuzEzod::GetInt() {
  UnicodeString v = GetText();
  switch (FEditType) {
    case etNumeric:
    case etFloat: return ValStr(v);
    case etMoney: return ValStr(StripThousandSep(v));
    case etHex: return v.empty() ? 0 : HexToInt(v);
    default: return 0;
  }
}

void TVuzEzod::SetFloat(double Value) {
  // A negative Precision means that no fixed number of decimals is set, so the general format is
  // used.
  auto fixedOrGeneral = [&] {
    return FPrecision >= 0 ? Format(PrecisionFormat(FPrecision, L'f'), {Value}) : Format(L"%g", {Value});
  };
  switch (FEditType) {
    case etString:
    case etFloat: SetText(fixedOrGeneral()); break;
    case etMoney:
      SetText(fixedOrGeneral());
      // Runs after SetText because it regroups the text that is already displayed, with or without
      // separators as FAutoThousandSeparator says.
      AutoSeparators();
      break;
    // The fraction is cut off, not rounded: 26.9 shows as "1A".
    case etHex: SetText(IntToHex(Integer(Trunc(Value)), 0)); break;
    // An integer edit shows the rounded value, as SetInt would.
    case etNumeric: SetText(IntToStr(Round(Value))); break;
    default: break;
  }
  // Has to come last, since SetText has just cleared the flag.
  SetModified(true);
}

void TVuzEzod::SetInt(Integer Value) {
  switch (FEditType) {
    case etNumeric:
    case etFloat: SetText(IntToStr(Value)); break;
    case etMoney:
      SetText(IntToStr(Value));
      AutoSeparators();
      break;
    case etHex: SetText(IntToHex(Value, 0)); break;
    default: break;
  }
  SetModified(true);
}

// Only integer and float edits give a number; money and hex edits hand over their text without
// Prefix and Suffix.
Variant TVuzEzod::GetValue() {
  if (FEditType == etNumeric) return Variant(GetInt());
  if (FEditType == etFloat) return Variant(GetFloat());
  return Variant(GetText());
}

void TVuzEzod::SetValue(const Variant& Value) { SetText(VarToStr(Value)); }

bool TVuzEzod::GetModified() { return FIsModified; }

void TVuzEzod::SetModified(bool Value) {
  // Nothing changes while the form loads or when the edit is read-only, so neither the flag nor
  // the modified colour is touched then.
  if (IsLoading() || GetReadOnly()) return;
  if (FShowModified) GetFont()->SetColor(Value ? FModifiedColor : FFontColor);
  TCustomEdit::SetModified(Value);
  FIsModified = Value;
}

// Regroups the whole part and keeps sign and fraction as typed. "-1234.5" splits into "-", 1234
// and ".5"; 1234 formats as "1,234.00", is cut to "1,234", and the parts join to "-1,234.5".
void TVuzEzod::AutoSeparators() {
  UnicodeString v = GetText();
  if (v.empty()) return;
  Integer p = HandleAllocated() ? GetSelStart() : 0;
  Integer oldLength = Length(v);
  UnicodeString sign;
  if (v[0] == L'-') {
    sign = L"-";
    v.erase(0, 1);
  }
  UnicodeString fraction;
  size_t dp = v.find(DecimalSeparator());
  if (dp != UnicodeString::npos) fraction = v.substr(dp, 255);
  // Truncated before formatting, because the format rounds to its own decimals: 1.999 would
  // otherwise show a whole part of 2 in front of the kept ".999".
  long double whole = std::trunc(std::fabs((long double)GetFloat()));
  UnicodeString ip = Format(FAutoThousandSeparator ? L"%n" : L"%f", {whole});
  size_t cut = ip.find(DecimalSeparator());
  if (cut != UnicodeString::npos) ip.erase(cut);
  UnicodeString nv = sign + ip + fraction;
  // While the flag is set, CNCommand drops an EN_CHANGE, so regrouping does not pass for an edit
  // by the user. The scope exit resets the flag even if no notification came.
  FBlockChange = true;
  {
    auto unblock = ScopeExit([&] { FBlockChange = false; });
    SetDisplay(nv);
  }
  if (HandleAllocated()) {
    // Keeps the caret's distance from the end: at 4 in "1234" it moves to 4 + 5 - 4 = 5 in
    // "1,234".
    Integer np = std::max(0, p + Length(nv) - oldLength);
    ::SendMessageW(GetHandle(), EM_SETSEL, WPARAM(np), LPARAM(np));
  }
}

void TVuzEzod::SetPrefix(const UnicodeString& Value) {
  // The value must be read before FPrefix changes, since GetText removes the prefix now in force;
  // afterwards the old one would stay in the value. SetSuffix follows the same order.
  UnicodeString v = GetText();
  FPrefix = Value;
  SetText(v);
}

void TVuzEzod::SetSuffix(const UnicodeString& Value) {
  UnicodeString v = GetText();
  FSuffix = Value;
  SetText(v);
}

void TVuzEzod::SetPrecision(SmallInt Value) {
  if (Value == FPrecision) return;
  if (FEditType != etString && FEditType != etFloat && FEditType != etMoney) return;
  FPrecision = Value;
  // A text edit keeps its text: the precision only matters once it holds a number.
  if (FEditType == etString) return;
  UnicodeString v = GetText();
  if (v.empty() && FAllowNumericNullValue) return;
  // The comparison depends on the order of the TAutoType values, as does the one in SetEditType,
  // so a change to that order affects both.
  if (IsType(v) >= atString)
    SetFloat(0);
  else
    SetFloat(GetFloat());
}

void TVuzEzod::SetPrecisionDisplay(TPrecisionDisplay Value) {
  if (Value == FPrecisionDisplay) return;
  FPrecisionDisplay = Value;
  // Writes the present value again so that it appears in the new form; through SetFloat this also
  // marks the edit as modified.
  SetFloat(GetFloat());
}

void TVuzEzod::SetEditType(TVuzEzodType Value) {
  if (Value == FEditType) return;
  FEditType = Value;
  // CreateParams makes a password edit single-line, so the window has to be built anew. Undo is
  // switched off here, and SetCanUndo keeps it off for this type.
  if (Value == etPassword) {
    SetPasswordChar(L'*');
    FCanUndo = false;
    RecreateIfAllocated();
  } else {
    bool wasPassword = GetPasswordChar() != 0;
    SetPasswordChar(0);
    // The window is multi-line again (see CreateParams).
    if (!wasPassword) RecreateIfAllocated();
  }
  // The old text may not fit the new type, and is then replaced by zero. An empty text stays if
  // FAllowNumericNullValue is set.
  UnicodeString v = GetText();
  if (!(v.empty() && FAllowNumericNullValue)) {
    TAutoType t = IsType(v);
    if (Value == etNumeric && t != atNumeric)
      SetInt(0);
    else if ((Value == etFloat || Value == etMoney) && t > atFloat)
      SetFloat(0);
    else if (Value == etHex && t != atNumeric && t != atHex)
      SetInt(0);
  }
  if (FDesignTime && Value == etFloat && FPrecision == 0) SetPrecision(2);
}

void TVuzEzod::SetAutoThousandSeparator(bool Value) {
  FAutoThousandSeparator = Value;
  if (FEditType == etFloat || FEditType == etMoney) AutoSeparators();
}

// Sorts the list in place, joins neighbouring numbers into runs and writes them out: 7, 1, 3, 2
// becomes "1-3,7".
void TVuzEzod::ListToRangeStr(TRangeList* RangeList) {
  // Compared as unsigned 32-bit numbers, so negative values come after all others.
  RangeList->Sort([](void* a, void* b) {
    uint32_t x = uint32_t(reinterpret_cast<uintptr_t>(a)), y = uint32_t(reinterpret_cast<uintptr_t>(b));
    return x > y ? 1 : (x == y ? 0 : -1);
  });
  Integer first = RangeList->GetInteger(0);  // an empty list raises the list-index error
  std::vector<std::pair<Integer, Integer>> runs{{first, first}};
  for (Integer i = 1; i < RangeList->GetCount(); ++i) {
    Integer v = RangeList->GetInteger(i);
    // The sum is made in 64 bits; in 32 bits the largest Integer plus 1 would wrap and could join
    // the smallest one, which follows it in this order.
    if (Int64(v) == Int64(runs.back().second) + 1)
      runs.back().second = v;
    else
      runs.push_back({v, v});
  }
  UnicodeString s;
  for (size_t i = 0; i < runs.size(); ++i) {
    if (runs[i].first == -2 && i + 1 < runs.size()) continue;
    if (!s.empty()) s += L",";
    s += IntToStr(runs[i].first);
    if (runs[i].second != runs[i].first) s += L"-" + IntToStr(runs[i].second);
  }
  // Written directly because SetText would replace a list such as "1-3,7" by "0" in a numeric
  // edit.
  SetDisplay(s);
}

bool TVuzEzod::RangeStrToList(TRangeList* RangeList) { return RangeList->StrToList(GetText()); }

// ---- Life cycle -------------------------------------------------------------------------------

bool TVuzEzod::FocusedNow() { return HandleAllocated() && ::GetFocus() == FHandle; }

// Two size changes that cancel each other. They take the edit through SetBounds again, which calls
// SetFlatRect, and leave the width as it was.
void TVuzEzod::NudgeWidth(Integer Delta) {
  Integer w = GetWidth();
  SetWidth(w + Delta);
  SetWidth(w);
}

void TVuzEzod::Loaded() {
  TCustomEdit::Loaded();
  // Init comes first so that the stored colours and border are recorded before later steps change
  // the looks.
  if (!IsDesigning()) Init();
  // FLoadedHeight is the height recorded while the form was read; at a scale of 1.5 a height of 20
  // becomes 30. The loading state is over by now, so SetBounds does not record the scaled height
  // over it.
  if (FLoadedHeight > 0) {
    Integer h = Integer(Round(double(CalculateDPIScale()) * FLoadedHeight));
    SetBounds(GetLeft(), GetTop(), GetWidth(), h);
  }
  if (!IsDesigning()) LoadPersist();
  FLabel.Loaded();
  FLookup->GetFont()->SetSize(DuvArez::ScaleFromSmallFontsDimension(FLookup->GetFont()->GetSize()));
}

void TVuzEzod::Init() {
  FNormalColor = GetColor();
  FFontColor = GetFont()->GetColor();
  FOldBorder = GetBorderStyle();
  // Applied afresh: SetFlat acts only on a change.
  bool flat = FFlat;
  FFlat = !flat;
  SetFlat(flat);
  FLabel.Update();
  // Set through TControl so that FNormalColor, recorded above, is not replaced by the disabled
  // colour as SetColorEx would do.
  if (!GetEnabled()) TControl::SetColor(FDisabledColor);
}

// Password edits stay single-line, because the Windows edit control masks characters only in that
// style.
void TVuzEzod::CreateParams(TCreateParams& Params) {
  TCustomEdit::CreateParams(Params);
  // Multi-line so that the formatting rectangle can be set.
  if (FEditType != etPassword) Params.Style |= ES_MULTILINE;
  if (FEditAlign == eaRight) Params.Style |= ES_RIGHT;
  if (FEditAlign == eaCenter) Params.Style |= ES_CENTER;
}

void TVuzEzod::CreateWnd() {
  TCustomEdit::CreateWnd();
  SetFlatRect(FFlat);
  if (!GetParentFont() && !GetLabelCaption().empty() && !IsDesigning())
    FLabel.ScaleFontHeight(Integer(Round(double(CalculateDPIScale()) * FLabel.GetRecordedFontHeight())));
  FLabel.Update();
  if (IsVista() && FEditAlign != eaLeft && FEditAlign != eaDefault) {
    LONG style = GetWindowLongW(FHandle, GWL_STYLE);
    style |= FEditAlign == eaRight ? ES_RIGHT : ES_CENTER;
    SetWindowLongW(FHandle, GWL_STYLE, style);
  }
  // A re-created window is a drop target again.
  if (FOleDropTarget && !FOleDropTargetAssigned && !IsDesigning()) SetOleDropTarget(true);
  // ValidateEvent calls its handler only once a window exists, so the first full check can take
  // place here. SetError does nothing when the state is unchanged, so the next line colours an
  // edit that was already in error.
  SetError(!DoValidate(GetText()));
  if (FError && FShowError && GetEnabled()) ApplyErrorColor();
}

// Alignment is a window style set in CreateParams, so the window is built again. For a focused
// edit this brings focus messages, which is why the focus handlers set FAlignChanging around their
// calls.
void TVuzEzod::SetEditAlign(TEditAlign Value) {
  FEditAlign = Value;
  RecreateIfAllocated();
  NudgeWidth(1);
}

void TVuzEzod::SetCanUndo(bool Value) {
  FCanUndo = FEditType == etPassword ? false : Value;
  RecreateIfAllocated();
  NudgeWidth(1);
}

// Records the colour as the normal one. The temporary colours for focus, error and the disabled
// state go through TControl::SetColor and leave FNormalColor alone.
void TVuzEzod::SetColorEx(TColor Value) {
  TCustomEdit::SetColor(Value);
  FNormalColor = Value;
}

void TVuzEzod::SetHeightEx(Integer Value) {
  if (IsLoading()) FLoadedHeight = Value;
  SetHeight(Value);
}

void TVuzEzod::SetParent(TWinControl* AParent) {
  TCustomEdit::SetParent(AParent);
  FLabel.ParentChanged();
}

void TVuzEzod::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  FLabel.AdjustBounds(ALeft, ATop, AWidth, AHeight);
  if (IsLoading()) FLoadedHeight = AHeight;
  TCustomEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
  FLabel.BoundsChanged();
  SetFlatRect(FFlat);
}

void TVuzEzod::SetEnabled(bool Value) {
  bool change = Value != GetEnabled() && !IsLoading() && !IsDesigning();
  if (change) {
    if (Value) {
      TControl::SetColor(FNormalColor);
    } else {
      // With an error shown, the present colour may be the error colour and must not become the
      // normal one.
      if (!FError) FNormalColor = GetColor();
      TControl::SetColor(FDisabledColor);
    }
  }
  TCustomEdit::SetEnabled(Value);
  if (change) {
    // The normal colour was put back above, so an error that still stands has to be coloured
    // again.
    if (Value && FError && FShowError) ApplyErrorColor();
    FLabel.EnabledChanged();
    NudgeWidth(1);
  } else {
    FLabel.EnabledChanged();
  }
}

void TVuzEzod::SetFocusLabel(bool Value) {
  FFocusLabel = Value;
  FLabel.Update();
}

void TVuzEzod::CMEnabledChanged(TMessage& Message) {
  TCustomEdit::CMEnabledChanged(Message);
  if (FError && FShowError && GetEnabled()) ApplyErrorColor();
}

void TVuzEzod::CMVisibleChanged(TMessage& Message) {
  TCustomEdit::CMVisibleChanged(Message);
  FLabel.VisibleChanged();
}

void TVuzEzod::CMShowingChanged(TMessage& Message) {
  TCustomEdit::CMShowingChanged(Message);
  FLabel.VisibleChanged();
}

void TVuzEzod::ChangeScale(Integer M, Integer D) {
  TCustomEdit::ChangeScale(M, D);
  // The edit's font is already scaled by the base call, so the label takes the resulting size and
  // needs no scaling of its own.
  if (!IsLoading()) FLabel.GetFont()->SetSize(GetFont()->GetSize());
}

void TVuzEzod::CMFontChanged(TMessage& Message) {
  if ((IsDesigning() || IsLoading()) && FLabel.GetLabel() && GetParentFont() && !FShowError)
    FLabel.GetFont()->Assign(GetFont());
  TCustomEdit::CMFontChanged(Message);
  SetFlatRect(FFlat);
}

void TVuzEzod::CMParentFontChanged(TMessage& Message) {
  TCustomEdit::CMParentFontChanged(Message);
  if (FLabel.GetLabel() && !FShowError && GetParentFont()) {
    FLabel.GetFont()->Assign(GetFont());
    FLabel.Update();
  }
}

void TVuzEzod::WMDestroy(TWMDestroy& Message) {
  if (!IsLoading()) {
    if (!IsDesigning()) {
      // The value is saved before the base handler runs, while the window still holds the text.
      try {
        SavePersist();
      } catch (...) {
        // A store that cannot be written must not stop the window going.
      }
    }
    if (FOleDropTargetAssigned) {
      // Revoking needs the live window handle. Clearing the flag lets CreateWnd register a
      // re-created window again.
      RevokeDragDrop(FHandle);
      FOleDropTargetAssigned = false;
    }
  }
  TCustomEdit::WMDestroy(Message);
}

// ---- Focus -----------------------------------------------------------------------------------

void TVuzEzod::WMSetFocus(TWMSetFocus& Message) {
  TCustomEdit::WMSetFocus(Message);
  if (IsLoading()) return;
  FOldString = GetText();
  // The focus colour is for valid values; an invalid one keeps the colour it has.
  if (FFocusColor != clNone && DoValidate(GetText())) {
    TControl::SetColor(FFocusColor);
    if (FIsWinXP) NudgeWidth(-1);
  }
  if (!(FError && FShowError) && !FShowModified) {
    // A font colour changed since the last time becomes the one WMKillFocus restores. The error
    // and modified looks are left out, since their colours are temporary.
    if (GetFont()->GetColor() != FFontColor) FFontColor = GetFont()->GetColor();
    if (!FIsUrl && FFocusFontColor != clNone) GetFont()->SetColor(FFocusFontColor);
  }
  if (GetAutoSelect()) SelectAll();
  if (FFocusLabel && FLabel.GetLabel()) FLabel.Update();
  // The amount really added is stored, so WMKillFocus takes back the same amount even if
  // FFocusWidthInc changes meanwhile. The test for 0 prevents widening twice.
  if (FFocusWidthInc > 0 && !FAlignChanging && FFocusWidthApplied == 0) {
    FFocusWidthApplied = FFocusWidthInc;
    SetWidth(GetWidth() + FFocusWidthInc);
  }
  if (!FAlignChanging) {
    FOldEditAlign = FEditAlign;
    if (FFocusAlign != eaDefault && FFocusAlign != FEditAlign) {
      // SetEditAlign re-creates the window and focus messages can arrive again inside it; the flag
      // keeps those nested calls from changing width or alignment.
      FAlignChanging = true;
      auto done = ScopeExit([&] { FAlignChanging = false; });
      SetEditAlign(FFocusAlign);
    }
  }
  if ((!FEmptyText.empty() && GetText().empty()) || FFocusBorder || FFocusBorderColor != clNone) {
    if (GetBorderStyle() == bsNone) SetFlatRect(true);
    Invalidate();
  }
}

void TVuzEzod::WMKillFocus(TWMKillFocus& Message) {
  if (IsLoading()) {
    TCustomEdit::WMKillFocus(Message);
    return;
  }
  // The lookup list stays open when the focus goes to the list itself. Its window is tested first,
  // so asking for the handle does not come before there is one.
  if (GetLookupVisible() && (!FListControl->HandleAllocated() || Message.FocusedWnd() != FListControl->Handle()))
    FListWindow->Hide();
  if (!FError && GetColor() != FNormalColor) {
    TControl::SetColor(FNormalColor);
    if (FIsWinXP) NudgeWidth(-1);
  }
  if (!(FError && FShowError) && !FShowModified && !FIsUrl) GetFont()->SetColor(FFontColor);
  if (FFocusLabel && FLabel.GetLabel()) FLabel.Update();

  // The value's final form: reformatted, never empty, within its range. The
  // rewrites keep Modified as the user left it.
  bool modified = FIsModified;
  UnicodeString v = GetText();
  if ((FEditType == etFloat || FEditType == etMoney) && FPrecision > 0 && !(v.empty() && FAllowNumericNullValue))
    SetFloat(GetFloat());
  v = GetText();
  if (v.empty() && !FAllowNumericNullValue) {
    if (FEditType == etNumeric)
      SetText(L"0");
    else if (FEditType == etFloat || FEditType == etMoney)
      SetFloat(0);
  }
  // Limits of 0 and 0 mean no range. With 1 to 10, "25" becomes "10", and text that does not
  // convert counts as 0 and becomes "1". Float and money limits are checked by DoValidate but not
  // enforced here.
  if (FEditType == etNumeric && (FMinValue != 0 || FMaxValue != 0)) {
    v = GetText();
    Integer n = 0;
    if (!(v.empty() && FAllowNumericNullValue) && !TryStrToInt(v, n)) n = 0;
    if (n < FMinValue)
      SetText(IntToStr(FMinValue));
    else if (n > FMaxValue)
      SetText(IntToStr(FMaxValue));
  }
  // SetInt and SetFloat mark the edit as modified and SetText clears the mark, so the state from
  // before the rewrites is put back.
  if (FIsModified != modified) SetModified(modified);

  if (!DoValidate(GetText())) Message.Result = 0;
  TCustomEdit::WMKillFocus(Message);
  if (FFocusBorder) NudgeWidth(-1);
  // A focus loss caused by re-creating the window ends here, so width and alignment are not
  // restored in the middle of an alignment change.
  if (FAlignChanging) return;
  if (FFocusWidthApplied != 0) {
    Integer inc = FFocusWidthApplied;
    FFocusWidthApplied = 0;
    SetWidth(GetWidth() - inc);
  }
  if (FFocusAlign != eaDefault && FEditAlign != FOldEditAlign) {
    FAlignChanging = true;
    auto done = ScopeExit([&] { FAlignChanging = false; });
    SetEditAlign(FOldEditAlign);
  }
  if (GetText().empty() && !FEmptyText.empty()) Invalidate();
  if (FLookup->Enabled && FLookup->History) {
    UnicodeString t = Trim(GetText());
    // History holds each trimmed entry once. Only the display list grows, so such an entry gets no
    // partner in the value list.
    if (!t.empty() && FLookup->GetDisplayList()->IndexOf(t) < 0) FLookup->GetDisplayList()->Add(t);
  }
  if ((FFocusBorderColor != clNone || FBorderColor != clNone) && HandleAllocated())
    ::SendMessageW(FHandle, WM_NCPAINT, 1, 0);
  if (FErrorMarkerLen > 0) Invalidate();
}

// ---- Validation and error state -----------------------------------------------------------

bool TVuzEzod::DoValidate(const UnicodeString& Value) {
  // A handler that changes the text leads back here through Change; the nested call answers true
  // at once instead of recursing.
  if (FIsValidating) return true;
  FIsValidating = true;
  auto done = ScopeExit([&] { FIsValidating = false; });
  bool valid = true;
  {
    if (FEditType == etNumeric) {
      // Both limits at 0 switch the range check off; otherwise the limits themselves are valid
      // values. An allowed empty value passes without a check.
      if (!(Value.empty() && FAllowNumericNullValue) && (FMinValue != 0 || FMaxValue != 0)) {
        Integer v = 0;
        if (!TryStrToInt(Value, v)) v = 0;
        valid = FMinValue <= v && v <= FMaxValue;
      }
    } else if (FEditType == etFloat || FEditType == etMoney) {
      if (FMinFloatValue != 0 || FMaxFloatValue != 0) {
        double v = double(EStrToFloat(Value));
        valid = FMinFloatValue <= v && v <= FMaxFloatValue;
      }
    }
    // The handler comes last and receives the result by reference, so it can overrule the range
    // check in either direction.
    ValidateEvent(Value, valid);
  }
  return valid;
}

void TVuzEzod::ValidateEvent(const UnicodeString& Value, bool& IsValid) {
  if (HandleAllocated() && OnValueValidate) OnValueValidate(this, Value, IsValid);
}

void TVuzEzod::SetError(bool Value) {
  // Returns when the state is unchanged, so colours are applied on a change of state and not at
  // each keystroke.
  if (IsDesigning() || IsLoading() || Value == FError) return;
  FError = Value;
  if (FShowError) ApplyErrorColor();
}

// An error takes precedence over the focus look, and the focus look over the normal one.
void TVuzEzod::ApplyErrorColor() {
  if (FError) {
    TControl::SetColor(FErrorColor);
    GetFont()->SetColor(FErrorFontColor);
  } else if (FocusedNow()) {
    TControl::SetColor(FFocusColor != clNone ? FFocusColor : FNormalColor);
    if (FFocusFontColor != clNone) GetFont()->SetColor(FFocusFontColor);
  } else {
    SetColorEx(FNormalColor);
    GetFont()->SetColor(FFontColor);
  }
}

void TVuzEzod::Change() {
  TCustomEdit::Change();
  if (!IsLoading() && FShowError) SetError(!DoValidate(GetText()));
}

void TVuzEzod::CNCommand(TWMCommand& Message) {
  if (Message.NotifyCode() == EN_CHANGE) {
    // Swallows the notification caused by AutoSeparators and clears the flag, so a later change
    // gets through.
    if (FBlockChange) {
      FBlockChange = false;
      Message.Result = 0;
      return;
    }
    if (FTransparent) Invalidate();
    // The link look is switched only when the text starts or stops being a link, so font and
    // cursor are not set again at each keystroke.
    if (FShowURL) {
      bool url = TestURL();
      if (url && !FIsUrl)
        ApplyURL(true);
      else if (FIsUrl && !url)
        ApplyURL(false);
    }
  }
  TCustomEdit::CNCommand(Message);
}

// ---- Links and hints ---------------------------------------------------------------------------

bool TVuzEzod::TestURL() {
  UnicodeString v = GetText();
  if (v.find(L"://") != UnicodeString::npos) return true;
  size_t at = v.find(L'@');
  // An "@" counts only with something in front of it: "a@b" is a link, "@b" is not.
  if (at != UnicodeString::npos && at > 0) return true;
  return LowerCase(v).rfind(L"www.", 0) == 0;
}

void TVuzEzod::ApplyURL(bool Set) {
  TFontStyles s = GetFont()->GetStyle();
  if (Set) {
    s.Include(fsUnderline);
    GetFont()->SetStyle(s);
    GetFont()->SetColor(FURLColor);
    FIsUrl = true;
    SetCursor(crHandPoint);
    Invalidate();
    // The label stops following the edit's font, so it does not pick up the underline and the link
    // colour.
    FLabel.SetParentFontAfterLoad(false);
  } else {
    s.Exclude(fsUnderline);
    GetFont()->SetStyle(s);
    GetFont()->SetColor(FFontColor);
    FIsUrl = false;
    SetCursor(crDefault);
  }
}

// Measures the value without Prefix and Suffix in the edit's own font, in pixels. Without a window
// the result is 0, so CMHintShow does not replace the hint.
Integer TVuzEzod::GetTextSize() {
  if (!HandleAllocated()) return 0;
  UnicodeString v = GetText();
  HDC dc = ::GetDC(FHandle);
  HGDIOBJ old = SelectObject(dc, GetFont()->GetHandle());
  SIZE sz{};
  GetTextExtentPoint32W(dc, v.c_str(), Integer(v.size()), &sz);
  SelectObject(dc, old);
  ::ReleaseDC(FHandle, dc);
  return sz.cx;
}

void TVuzEzod::CMHintShow(TMessage& Message) {
  if (auto* info = reinterpret_cast<THintInfo*>(Message.LParam)) {
    // A value wider than the edit is shown in full as the hint, placed over the edit's top left
    // corner.
    if (FHintShowLargeText && GetTextSize() > GetWidth()) {
      info->HintStr = GetText();
      info->HintPos = ClientToScreen(TPoint(0, 0));
    }
  }
  TCustomEdit::CMHintShow(Message);
}

// ---- Message routing -----------------------------------------------------------------------

void TVuzEzod::Dispatch(TMessage& Message) {
  // Windows asks for the colours of a read-only or disabled edit with the static message, so both
  // messages go to the same handler.
  switch (Message.Msg) {
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORSTATIC: CNCtlColorEdit(Message); return;
    default: TCustomEdit::Dispatch(Message);
  }
}
