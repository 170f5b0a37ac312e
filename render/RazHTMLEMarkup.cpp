// Markup utilities of the mini-HTML module: stripping, highlighting, escaping
// and the <CONTROL> tag operations, plus the small parsing helpers that the
// renderer shares with them.
#include "render/RazHTMLE.h"

#include <vector>

#include "render/WholeInt.h"
#include "vcl/SysUtils.h"

namespace RazHTMLE {

// ParseControl and SetControlValue read this at call time, so a text written under one delimiter
// must also be read under that same one.
wchar_t RAZ_ATTR_DELIM = L'"';
bool RAZ_KEEP_LINEBREAKS = true;
TColor HTMLHighlightColor = TColor(0xFF00000D);      // clHighlight
TColor HTMLHighlightTextColor = TColor(0xFF00000E);  // clHighlightText
bool IsWinXP = false;

void SetWinXP() {
  const OSVERSIONINFOW vi = QueryVersion();
  // XP is 5.1, so 5.0 fails. Version 6.0 passes only through the first test, because its minor
  // number is 0.
  IsWinXP = vi.dwMajorVersion > 5 || (vi.dwMajorVersion == 5 && vi.dwMinorVersion >= 1);
}

namespace {
// Its constructor runs SetWinXP during static initialisation. Until then IsWinXP holds false,
// which is what an initialiser running earlier in another unit would read.
struct WinXPInit {
  WinXPInit() { SetWinXP(); }
} gWinXPInit;
}  // namespace

void SetHighLightColors(TColor AColor, TColor ATextColor) {
  HTMLHighlightColor = AColor;
  HTMLHighlightTextColor = ATextColor;
}

// Names are matched case-sensitively, since the case of the letter tells 0xE9 from 0xC9. The
// smallest character here is 0xA9, and FixMarkupTo skips the table below that value, so a smaller
// entry needs that bound lowered too.
const TRazEntity HTMLEntities[51] = {
    {L"&eacute;", 0xE9}, {L"&egrave;", 0xE8}, {L"&euml;", 0xEB}, {L"&ecirc;", 0xEA},
    {L"&oacute;", 0xF3}, {L"&ograve;", 0xF2}, {L"&ouml;", 0xF6}, {L"&ocirc;", 0xF4},
    {L"&iacute;", 0xED}, {L"&igrave;", 0xEC}, {L"&iuml;", 0xEF}, {L"&icirc;", 0xEE},
    {L"&uacute;", 0xFA}, {L"&ugrave;", 0xF9}, {L"&uuml;", 0xFC}, {L"&ucirc;", 0xFB},
    {L"&aacute;", 0xE1}, {L"&agrave;", 0xE0}, {L"&auml;", 0xE4}, {L"&acirc;", 0xE2},
    {L"&Eacute;", 0xC9}, {L"&Egrave;", 0xC8}, {L"&Euml;", 0xCB}, {L"&Ecirc;", 0xCA},
    {L"&Oacute;", 0xD3}, {L"&Ograve;", 0xD2}, {L"&Ouml;", 0xD6}, {L"&Ocirc;", 0xD4},
    {L"&Iacute;", 0xCD}, {L"&Igrave;", 0xCC}, {L"&Iuml;", 0xCF}, {L"&Icirc;", 0xCE},
    {L"&Uacute;", 0xDA}, {L"&Ugrave;", 0xD9}, {L"&Uuml;", 0xDC}, {L"&Ucirc;", 0xDB},
    {L"&Aacute;", 0xC1}, {L"&Agrave;", 0xC0}, {L"&Auml;", 0xC4}, {L"&Acirc;", 0xC2},
    {L"&ccedil;", 0xE7}, {L"&Ccedil;", 0xC7}, {L"&oslash;", 0xF8}, {L"&Oslash;", 0xD8},
    {L"&aring;", 0xE5},  {L"&Aring;", 0xC5},  {L"&copy;", 0xA9},  {L"&reg;", 0xAE},
    {L"&euro;", 0x20AC}, {L"&laquo;", 0xAB},  {L"&raquo;", 0xBB}};

namespace {

// Case-insensitive (a to z) replacement of every occurrence.
UnicodeString IReplaceAll(const UnicodeString& s, const UnicodeString& from, const UnicodeString& to) {
  // An empty search text would match at every position without advancing, and the loop below would
  // never end.
  if (from.empty()) return s;
  // Matches are found in the upper-cased copy but cut out of s, so both must have the same length.
  const UnicodeString us = UpperCase(s), uf = UpperCase(from);
  UnicodeString r;
  size_t i = 0;
  for (;;) {
    const size_t p = us.find(uf, i);
    if (p == UnicodeString::npos) break;
    r.append(s, i, p - i);
    r += to;
    // Continuing behind the match means that text put in by a replacement is not searched again.
    i = p + from.size();
  }
  r.append(s, i, UnicodeString::npos);
  return r;
}

int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

// Walks the <CONTROL ...> tags of a text in order. f gets the tag text (from
// "CONTROL" through its ">"), its start offset and length; returning false
// stops the walk.
template <class F>
void WalkControls(const UnicodeString& HTML, F f) {
  // The search runs on an upper-cased copy while the tag text comes from HTML, so attribute values
  // keep their case. Offsets refer to HTML as it was at the start, so f must not change HTML while
  // the walk is running.
  const UnicodeString up = UpperCase(HTML);
  size_t from = 0;
  for (;;) {
    // The blank is part of the search, so a longer tag name that merely begins with CONTROL is
    // passed over.
    const size_t p = up.find(L"<CONTROL ", from);
    if (p == UnicodeString::npos) return;
    const size_t start = p + 1;
    const size_t gt = HTML.find(L'>', start);
    // The range leaves out the opening bracket and includes the closing one; an unterminated tag
    // runs to the end of the text. For a tag at p = 2 whose bracket closes at 12, start is 3 and
    // len is 13 - 3 = 10.
    const size_t len = (gt == UnicodeString::npos ? HTML.size() : gt + 1) - start;
    if (!f(HTML.substr(start, len), start, len)) return;
    from = p + 1;
  }
}

struct ControlAttrs {
  UnicodeString Type, ID, Value, Width, Height, Prop, Len;
};

ControlAttrs ParseControlTag(const UnicodeString& tag) {
  ControlAttrs a;
  ParseControl(tag, a.Type, a.ID, a.Value, a.Width, a.Height, a.Prop, a.Len);
  return a;
}

}  // namespace

// Gives a 1-based position, or 0 when su does not occur; TagReplaceString relies on both.
int IPos(const UnicodeString& su, const UnicodeString& s) { return Pos(UpperCase(su), UpperCase(s)); }

// Reads the number at the start of s and ignores whatever follows it: "12px" gives 12, "$1F" gives
// 31, and a text without leading digits gives 0. It reports no error, so a caller can't tell "0"
// from a text that is no number.
int IStrToInt(const UnicodeString& s) {
  size_t i = 0;
  while (i < s.size() && s[i] == L' ') ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == L'+' || s[i] == L'-')) neg = s[i++] == L'-';
  int base = 10;
  if (i < s.size() && s[i] == L'$') {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == L'0' && (s[i + 1] == L'x' || s[i + 1] == L'X')) {
    base = 16;
    i += 2;
  }
  long long r = 0;
  for (; i < s.size(); ++i) {
    const int d = HexDigit(s[i]);
    // HexDigit also accepts a to f, so the comparison with base is what ends a decimal number at
    // such a letter.
    if (d < 0 || d >= base) break;
    r = r * base + d;
    // Stopping once the value passes 32 bits keeps r far from overflowing, however many digits
    // follow.
    if (r > 0xFFFFFFFFLL) break;
  }
  if (neg) r = -r;
  // Keeps the low 32 bits and reads them as signed, so "$FFFFFFFF" gives -1 and "4294967296" gives
  // 0. Colour values with the high byte set therefore survive as bit patterns.
  return int(int32_t(uint32_t(r & 0xFFFFFFFF)));
}

// Replaces the first occurrence only, ignoring case. A caller can repeat the call until it returns
// false, provided Repl doesn't contain Srch, which would keep such a loop running forever.
bool TagReplaceString(const UnicodeString& Srch, const UnicodeString& Repl, UnicodeString& Dest) {
  const int p = IPos(Srch, Dest);
  if (p == 0) return false;
  Dest.replace(p - 1, Srch.size(), Repl);
  return true;
}

// Skips the first character, whatever it is, and reads three pairs in the order red, green, blue.
// TColor holds red in its lowest byte, so "#FF8000" becomes 255 + 256 * 128 + 0 = 0x0080FF.
TColor Hex2Color(const UnicodeString& s) {
  auto ch = [&](size_t pos) {  // 1-based position of the pair's first digit
    int v = 0;
    for (size_t k = pos; k < pos + 2; ++k) {
      // A missing or invalid digit counts as 0 on its own, so "#F" still gives red 0xF0.
      // Text2Color instead sets the whole pair to 0 in that case.
      const int d = k - 1 < s.size() ? HexDigit(s[k - 1]) : 0;
      v = v * 16 + (d < 0 ? 0 : d);
    }
    return v;
  };
  return TColor(ch(2) + 256 * ch(4) + 65536 * ch(6));
}

// Accepts "#rrggbb" or a colour name with the prefix "cl", in any case: "clRed" is looked up as
// "red" and gives 0x0000FF. Everything else gives 0, the same result as "clBlack", so an unknown
// name can't be told from black.
TColor Text2Color(const UnicodeString& src) {
  UnicodeString s = src;
  for (auto& c : s)
    if (c >= L'A' && c <= L'Z') c = wchar_t(c + 32);
  if (!s.empty() && s[0] == L'#') {
    auto ch = [&](size_t i) {  // 0-based index of the pair's first digit
      const int a = i < s.size() ? HexDigit(s[i]) : -1;
      const int b = i + 1 < s.size() ? HexDigit(s[i + 1]) : -1;
      return (a < 0 || b < 0) ? 0 : a * 16 + b;
    };
    return TColor(ch(1) + 256 * ch(3) + 65536 * ch(5));
  }
  // Must stay sorted by character code, digits before letters, because the lookup below is a
  // binary search. Adding a name means putting it in its sorted place and adjusting both the array
  // size and the starting value of hi.
  static const struct {
    const wchar_t* name;
    uint32_t color;
  } table[40] = {
      {L"3ddkshadow", 0xFF000015}, {L"3dlight", 0xFF000016},        {L"activeborder", 0xFF00000A},
      {L"activecaption", 0xFF000002}, {L"appworkspace", 0xFF00000C}, {L"aqua", 0xFFFF00},
      {L"background", 0xFF000001}, {L"black", 0x000000},            {L"blue", 0xFF0000},
      {L"btnface", 0xFF00000F},    {L"btnhighlight", 0xFF000014},    {L"btnshadow", 0xFF000010},
      {L"btntext", 0xFF000012},    {L"captiontext", 0xFF000009},     {L"fuchsia", 0xFF00FF},
      {L"gray", 0x808080},         {L"graytext", 0xFF000011},        {L"green", 0x008000},
      {L"highlight", 0xFF00000D},  {L"highlighttext", 0xFF00000E},   {L"inactiveborder", 0xFF00000B},
      {L"inactivecaption", 0xFF000003}, {L"inactivecaptiontext", 0xFF000013},
      {L"infobk", 0xFF000018},     {L"infotext", 0xFF000017},        {L"lime", 0x00FF00},
      {L"maroon", 0x000080},       {L"menu", 0xFF000004},            {L"menutext", 0xFF000007},
      {L"navy", 0x800000},         {L"olive", 0x008080},             {L"purple", 0x800080},
      {L"red", 0x0000FF},          {L"silver", 0xC0C0C0},            {L"teal", 0x808000},
      {L"white", 0xFFFFFF},        {L"window", 0xFF000005},          {L"windowframe", 0xFF000006},
      {L"windowtext", 0xFF000008}, {L"yellow", 0x00FFFF}};
  if (s.size() < 2 || s[0] != L'c' || s[1] != L'l') return 0;
  const UnicodeString name = s.substr(2);
  int lo = 0, hi = 39;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const int c = name.compare(table[mid].name);
    if (c == 0) return TColor(table[mid].color);
    if (c < 0) hi = mid - 1;
    else lo = mid + 1;
  }
  return 0;
}

namespace {
bool SystemLocaleIsMiddleEast() {
  // Comparing the primary language alone makes every regional variant of these languages count.
  const LANGID lang = PRIMARYLANGID(GetSystemDefaultLangID());
  return lang == LANG_ARABIC || lang == LANG_HEBREW || lang == LANG_FARSI || lang == LANG_URDU;
}
}  // namespace

// DrawTextBidimodeFlags calls through this pointer without testing it, so a replacement must be a
// real function, not null.
bool (*SysLocaleMiddleEast)() = SystemLocaleIsMiddleEast;

UINT DrawTextBidimodeFlags(UINT DrawStyle, int BidiMode) {
  // Left to right needs no flag whatever the locale (asking for it costs a
  // call to the system for every cell a grid paints).
  if (BidiMode == 0) return DrawStyle;
  const bool middleEast = SysLocaleMiddleEast();
  if (middleEast && BidiMode == 1) {
    // DT_LEFT is 0 and can't be tested as a bit; left alignment shows as neither DT_RIGHT nor
    // DT_CENTER being set. Centred text stays centred. Modes 2 and 3 skip this flip and get only
    // the reading order below.
    if (DrawStyle & DT_RIGHT) DrawStyle &= ~UINT(DT_RIGHT);
    else if (!(DrawStyle & DT_CENTER)) DrawStyle |= DT_RIGHT;
  }
  if (middleEast && BidiMode != 0) DrawStyle |= DT_RTLREADING;
  return DrawStyle;
}

// Turns a field tag into its bare text by removing the bracket before the # and the next closing
// bracket after it, so the name and its # stay. Every round shortens s, so the loop ends even when
// the closing bracket is missing.
UnicodeString DBTagStrip(UnicodeString s) {
  for (;;) {
    const size_t p = s.find(L"<#");
    if (p == UnicodeString::npos) return s;
    s.erase(p, 1);
    const size_t q = s.find(L'>', p);
    if (q != UnicodeString::npos) s.erase(q, 1);
  }
}

UnicodeString CRLFStrip(const UnicodeString& s, bool Break) {
  UnicodeString r;
  r.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const wchar_t c = s[i];
    // The CR alone stands for the line end, so a CR LF pair yields one break instead of two. A
    // lone LF vanishes.
    if (c == L'\n') continue;
    if (c != L'\r') {
      r += c;
      continue;
    }
    if (Break) {
      r += L"<BR>";
    } else {
      // A line end directly between two tags is only source layout; a blank there would become
      // visible text.
      const bool between = i > 0 && s[i - 1] == L'>' && i + 1 < s.size() && s[i + 1] == L'<';
      if (!between) r += L' ';
    }
  }
  return r;
}

UnicodeString HTMLStrip(UnicodeString s) {
  // Break and rule tags have to become line ends before the loop below, which would otherwise drop
  // them like any other tag. Only the bare forms without attributes are turned into line ends.
  // Entities are left encoded.
  s = IReplaceAll(s, L"<BR>", L"\r\n");
  s = IReplaceAll(s, L"<HR>", L"\r\n");
  UnicodeString r;
  size_t i = 0;
  for (;;) {
    const size_t lt = s.find(L'<', i);
    if (lt == UnicodeString::npos) break;
    r.append(s, i, lt - i);
    const size_t gt = s.find(L'>', lt);
    if (gt == UnicodeString::npos) {
      // An unterminated "<" is text.
      r.append(s, lt, UnicodeString::npos);
      return r;
    }
    i = gt + 1;
  }
  r.append(s, i, UnicodeString::npos);
  return r;
}

UnicodeString HTMLStripAll(const UnicodeString& s) {
  UnicodeString r;
  size_t i = 0;
  for (;;) {
    const size_t p = s.find(L'<', i);
    const size_t q = s.find(L'>', i);
    // Tags go without leaving line ends, unlike in HTMLStrip. A closing bracket that comes before
    // the next opening one ends the stripping, and the rest is copied as it stands.
    if (p == UnicodeString::npos || q == UnicodeString::npos || q <= p) {
      r.append(s, i, UnicodeString::npos);
      return r;
    }
    r.append(s, i, p - i);
    i = q + 1;
  }
}

UnicodeString FixMarkup(const UnicodeString& su, bool SpecialChars) {
  UnicodeString r;
  FixMarkupTo(su, SpecialChars, r);
  return r;
}

void FixMarkupTo(const UnicodeString& su, bool SpecialChars, UnicodeString& To) {
  // To is emptied before su is read, so the two must not be the same string.
  To.clear();
  To.reserve(su.size());
  // One pass: no entity's name holds a character that has a name, so the
  // order in which characters are named does not matter.
  for (wchar_t c : su) {
    switch (c) {
      case L'&': To += L"&amp;"; break;
      case L'"': To += L"&quot;"; break;
      case L'<': To += L"&lt;"; break;
      case L'>': To += L"&gt;"; break;
      default: {
        const wchar_t* name = nullptr;
        // No entry of HTMLEntities lies below 0xA9, so plain ASCII text never pays for the table
        // search.
        if (SpecialChars && c >= 0xA9)
          for (const auto& e : HTMLEntities)
            if (e.Char == c) {
              name = e.Name;
              break;
            }
        if (name)
          To += name;
        else
          To += c;
      }
    }
  }
}

// Undoes one level of FixMarkup. Each decoded character goes straight to the result and is not
// looked at again, so an encoded ampersand followed by "lt;" comes out as the text of an entity,
// not as a bracket.
UnicodeString UnFixMarkup(const UnicodeString& su, bool SpecialChars) {
  static const TRazEntity basic[4] = {{L"&lt;", L'<'}, {L"&gt;", L'>'}, {L"&amp;", L'&'}, {L"&quot;", L'"'}};
  UnicodeString r;
  r.reserve(su.size());
  size_t i = 0;
  // Replaces the first name of table that stands at i by its character.
  auto decode = [&](const auto& table) {
    for (const auto& e : table) {
      const size_t n = wcslen(e.Name);
      if (su.compare(i, n, e.Name) == 0) {
        r += e.Char;
        i += n;
        return true;
      }
    }
    return false;
  };
  while (i < su.size()) {
    // An ampersand that starts no known name is copied as ordinary text. That includes the
    // non-breaking blank written by FixNonBreaking, which is in neither table.
    if (su[i] == L'&' && (decode(basic) || (SpecialChars && decode(HTMLEntities)))) continue;
    r += su[i++];
  }
  return r;
}

// Blanks inside tags are replaced as well, which would break their attributes, so su should be
// text without markup.
UnicodeString FixNonBreaking(const UnicodeString& su) { return StringReplace(su, L" ", L"&nbsp;", {rfReplaceAll}); }

UnicodeString ConvertToPassword(const UnicodeString& s) { return UnicodeString(s.size(), L'*'); }

int VarIPos(const UnicodeString& su, const UnicodeString& s, int& Res) {
  // Only s is upper-cased; su must already be in upper case or its small letters will not match.
  Res = Pos(su, UpperCase(s));
  return Res;
}

bool HasHTMLControl(const UnicodeString& HTML) { return UpperCase(HTML).find(L"<CONTROL") != UnicodeString::npos; }

// Attribute names are located in an upper-cased copy and the values cut from Tag at the same
// offsets, so values keep their case. The first place a name occurs in the tag decides.
void ParseControl(const UnicodeString& Tag, UnicodeString& ControlType, UnicodeString& ControlID,
                  UnicodeString& ControlValue, UnicodeString& ControlWidth,
                  UnicodeString& ControlHeight, UnicodeString& ControlProp,
                  UnicodeString& ControlLen) {
  // attr leaves its output alone when an attribute is missing or lacks a delimiter, so clearing
  // here keeps values of an earlier tag from showing through. Tag must not be one of the output
  // strings.
  ControlType.clear();
  ControlID.clear();
  ControlValue.clear();
  ControlWidth.clear();
  ControlHeight.clear();
  ControlProp.clear();
  ControlLen.clear();
  const UnicodeString up = UpperCase(Tag);
  const wchar_t d = RAZ_ATTR_DELIM;
  auto attr = [&](const wchar_t* name, UnicodeString& out) {
    const size_t p = up.find(name);
    if (p == UnicodeString::npos) return;
    const size_t d1 = Tag.find(d, p);
    if (d1 == UnicodeString::npos) return;
    const size_t d2 = Tag.find(d, d1 + 1);
    if (d2 == UnicodeString::npos) return;
    out = Tag.substr(d1 + 1, d2 - d1 - 1);
  };
  attr(L"TYPE=", ControlType);
  attr(L"WIDTH=", ControlWidth);
  attr(L"HEIGHT=", ControlHeight);
  attr(L"ID=", ControlID);
  attr(L"VALUE=", ControlValue);
  attr(L"PROP=", ControlProp);
  attr(L"MAXLEN=", ControlLen);
  // Callers compare the type with upper-case words such as RADIO. Value and property are handed
  // out decoded, so whoever writes them back has to encode them again, as SetControlValue does.
  ControlType = UpperCase(ControlType);
  ControlValue = UnFixMarkup(ControlValue, true);
  ControlProp = UnFixMarkup(ControlProp, true);
}

UnicodeString GetNextControlID(const UnicodeString& HTML, const UnicodeString& ControlID) {
  bool flag = ControlID.empty();
  UnicodeString result;
  WalkControls(HTML, [&](const UnicodeString& tag, size_t, size_t) {
    const ControlAttrs a = ParseControlTag(tag);
    // The flag is tested before the ID is compared, so the control named by ControlID is not
    // returned itself. With edit A, check box B and edit C, the control after A is C; after C the
    // result is empty. An empty ControlID starts with the flag set and gives the first suitable
    // control.
    if (flag && a.Type != L"BUTTON" && a.Type != L"CHECK" && a.Type != L"RADIO") {
      result = a.ID;
      return false;
    }
    if (a.ID == ControlID) flag = true;
    return true;
  });
  return result;
}

bool GetControlValue(const UnicodeString& HTML, const UnicodeString& ControlID,
                     UnicodeString& ControlValue) {
  bool found = false;
  WalkControls(HTML, [&](const UnicodeString& tag, size_t, size_t) {
    const ControlAttrs a = ParseControlTag(tag);
    // The first control with the ID wins. ControlValue stays untouched when there is none, so the
    // return value tells a missing control from an empty value.
    if (a.ID != ControlID) return true;
    ControlValue = a.Value;
    found = true;
    return false;
  });
  return found;
}

UnicodeString GetControlProp(const UnicodeString& HTML, const UnicodeString& ControlID) {
  UnicodeString r;
  WalkControls(HTML, [&](const UnicodeString& tag, size_t, size_t) {
    const ControlAttrs a = ParseControlTag(tag);
    if (a.ID != ControlID) return true;
    r = a.Prop;
    return false;
  });
  return r;
}

int GetControlMaxLen(const UnicodeString& HTML, const UnicodeString& ControlID) {
  int r = 0;
  WalkControls(HTML, [&](const UnicodeString& tag, size_t, size_t) {
    const ControlAttrs a = ParseControlTag(tag);
    if (a.ID != ControlID) return true;
    int v;
    // 0 stands for no such control, no MAXLEN, or a MAXLEN that ReadWholeInt doesn't accept.
    if (ReadWholeInt(a.Len, v)) r = v;
    return false;
  });
  return r;
}

bool SetControlValue(UnicodeString& HTML, const UnicodeString& ControlID,
                     const UnicodeString& ControlValue) {
  // Encoding keeps a quote or closing bracket in the new value from ending the attribute or the
  // tag early when the tag is parsed again.
  const UnicodeString v = FixMarkup(ControlValue, true);
  const wchar_t d = RAZ_ATTR_DELIM;
  bool done = false;
  size_t start = 0, len = 0;
  UnicodeString repl;
  WalkControls(HTML, [&](const UnicodeString& tag, size_t st, size_t ln) {
    const ControlAttrs a = ParseControlTag(tag);
    if (a.ID != ControlID) return true;
    auto q = [&](const UnicodeString& x) { return d + x + d; };
    // The tag is rebuilt from the parsed attributes, so anything ParseControl doesn't know is
    // dropped. The text begins without the opening bracket, because the range given by
    // WalkControls starts behind it.
    repl = L"CONTROL ID=" + q(ControlID) + L" VALUE=" + q(v) + L" WIDTH=" + q(a.Width);
    if (!a.Height.empty()) repl += L" HEIGHT=" + q(a.Height);
    repl += L" TYPE=" + q(a.Type);
    if (!a.Prop.empty()) repl += L" PROP=" + q(FixMarkup(a.Prop, true));
    if (!a.Len.empty()) repl += L" MAXLEN=" + q(a.Len);
    repl += L">";
    start = st;
    len = ln;
    done = true;
    return false;
  });
  if (!done) return false;
  // The edit waits until the walk is over, because the walk still reads HTML through its offsets.
  HTML.replace(start, len, repl);
  return true;
}

UnicodeString ClearRadioControls(const UnicodeString& HTML) {
  std::vector<UnicodeString> ids;
  WalkControls(HTML, [&](const UnicodeString& tag, size_t, size_t) {
    const ControlAttrs a = ParseControlTag(tag);
    // IDs are gathered first and the edits made afterwards on a copy, since each edit can shift
    // the tags behind it. SetControlValue changes the first control carrying an ID, so each radio
    // control needs an ID of its own.
    if (a.Type == L"RADIO") ids.push_back(a.ID);
    return true;
  });
  UnicodeString r = HTML;
  for (const auto& id : ids) SetControlValue(r, id, L"FALSE");
  return r;
}

namespace {
// Removes every <TAG> and </TAG> (any case) from s; tag is upper case.
UnicodeString RemoveTagPair(const UnicodeString& s, const UnicodeString& tag) {
  return IReplaceAll(IReplaceAll(s, L"<" + tag + L">", L""), L"</" + tag + L">", L"");
}
}  // namespace

UnicodeString HiLight(UnicodeString s, UnicodeString h, UnicodeString tag, bool DoCase,
                      bool FullText) {
  tag = UpperCase(tag);
  // Old highlighting goes first so that repeated calls don't nest it. This also has to precede the
  // isHTML test, where a leftover closing highlight tag would make plain text count as markup.
  s = RemoveTagPair(s, tag);
  const UnicodeString open = L"<" + tag + L">", close = L"</" + tag + L">";
  if (!DoCase) h = AnsiUpperCase(h);
  const bool isHTML = s.find(L"</") != UnicodeString::npos;
  UnicodeString hs = isHTML ? UnFixMarkup(HTMLStripAll(s), true) : s;
  // Positions found in hs are applied to s in the plain-text case, so upper-casing must not change
  // the length.
  if (!DoCase) hs = AnsiUpperCase(hs);

  if (FullText) {
    // The whole visible text has to equal h. On a mismatch s comes back unencoded, but already
    // without its old highlight tags.
    if (h != hs) return s;
    return isHTML ? open + s + close : open + FixMarkup(s, true) + close;
  }
  // An empty h would match everywhere without advancing, and the loops below would not end.
  if (h.empty() || hs.find(h) == UnicodeString::npos) return s;

  UnicodeString r;
  if (!isHTML) {
    size_t i = 0;
    for (;;) {
      const size_t o = hs.find(h, i);
      if (o == UnicodeString::npos) break;
      // Each piece is encoded separately so the highlight tags themselves stay markup. Searching
      // for "y" in "x&yx" finds o = 2: "x&" is encoded, "y" is wrapped, and the last "x" is added
      // after the loop.
      r += FixMarkup(s.substr(i, o - i), false) + open + FixMarkup(s.substr(o, h.size()), false) + close;
      i = o + h.size();
    }
    r += FixMarkup(s.substr(i), false);
    return r;
  }

  // Markup text: walk s in step with its plain form hs. A tag takes no room in
  // hs, an entity one character.
  size_t si = 0;    // position in s
  size_t hpos = 0;  // characters of hs consumed
  auto emitTag = [&]() {
    const size_t gt = s.find(L'>', si);
    const size_t end = gt == UnicodeString::npos ? s.size() : gt + 1;
    const UnicodeString t = s.substr(si, end - si);
    r += t;
    si = end;
    return t;
  };
  auto emitChar = [&]() {
    if (s[si] == L'&') {
      // An entity is copied whole but advances hpos by one, matching the single character
      // UnFixMarkup made of it in hs.
      const size_t sc = s.find(L';', si);
      const size_t end = sc == UnicodeString::npos ? s.size() : sc + 1;
      r.append(s, si, end - si);
      si = end;
    } else {
      r += s[si++];
    }
    ++hpos;
  };
  size_t from = 0;
  for (;;) {
    const size_t o = hs.find(h, from);
    if (o == UnicodeString::npos) break;
    while (si < s.size() && hpos < o) {
      if (s[si] == L'<') emitTag();
      else emitChar();
    }
    while (si < s.size() && s[si] == L'<') emitTag();
    // Tags standing right before the match have already been copied, so the highlight opens
    // directly at the first matched character, inside those tags.
    r += open;
    const size_t target = hpos + h.size();
    while (si < s.size() && hpos < target) {
      if (s[si] == L'<') {
        const UnicodeString t = emitTag();
        // When a font ends within the match, the highlight is closed and opened again, so the rest
        // of the match gets a highlight tag of its own after the font change.
        if (UpperCase(t).compare(0, 6, L"</FONT") == 0) r += close + open;
      } else {
        emitChar();
      }
    }
    r += close;
    from = o + h.size();
    // With s used up, a further match would only add an empty pair of highlight tags.
    if (si >= s.size()) break;
  }
  r.append(s, si, UnicodeString::npos);
  return r;
}

UnicodeString UnHiLight(UnicodeString s, UnicodeString tag) {
  // Taken before the highlight tags are removed. If closing tags existed then and none remain
  // afterwards, they were all highlight tags and the text was plain. A text that was never
  // highlighted fails this test and is not decoded.
  const bool wasHTML = s.find(L"</") != UnicodeString::npos;
  tag = UpperCase(tag);
  s = RemoveTagPair(s, tag);
  // A plain text was encoded when it was highlighted; decode it fully (the
  // whole-text highlight encodes the entity table too), so the round trip
  // gives the text back.
  if (wasHTML && s.find(L"</") == UnicodeString::npos) s = UnFixMarkup(s, true);
  return s;
}

}  // namespace RazHTMLE
