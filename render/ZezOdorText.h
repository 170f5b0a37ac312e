// Text, number, date and colour helpers shared by the grid, its editors, its
// import and export code and the filter language. Stateless, except for the
// natural-comparison entry point bound once at start-up.
//
// Positions are 1-based; 0 means "not found". CR is character 13, LF 10.
// Locale separators are read from the global FormatSettings at every call.
#pragma once

#include "vcl/System.h"

// Kind of a cell text.
enum TTextType { ttText, ttHTML, ttRTF, ttFormula, ttURL, ttUnicode };
// Kind of value a text holds.
enum TAutoType { atNumeric, atFloat, atString, atDate, atTime, atScientific };

namespace ZezOdor {

// Locale, read at every call.
wchar_t TimeSeparator();
wchar_t DateSeparator();
wchar_t ThousandSeparator();
wchar_t DecimalSeparator();
UnicodeString ShortDateFormat();

// Character tests. A "number" is a Unicode number character (decimal digit,
// letter number or other number: superscripts and vulgar fractions count).
bool IsNumChar(wchar_t ch);
bool CheckNum(wchar_t ch);
bool CheckSignedNum(wchar_t ch);
bool CheckFloatNum(wchar_t ch);
bool CheckSignedFloatNum(wchar_t ch);
bool CheckFloatNumNoExp(wchar_t ch);
bool CheckSignedDottedNum(wchar_t ch);
bool CheckTerminator(wchar_t ch);

// Classification and numbers.
TTextType TextType(const UnicodeString& s, bool AllowHTML);
TAutoType IsType(const UnicodeString& s);
bool IsURL(const UnicodeString& s);
bool IsDateStr(const UnicodeString& s);
UnicodeString RemoveSeps(UnicodeString s);
UnicodeString ToFixedDecSep(const UnicodeString& s);
UnicodeString FromFixedDecSep(const UnicodeString& s);

// Dates. Impossible dates raise EConvertError; texts without the expected
// parts give 0.
TDateTime StrToShortdateUS(const UnicodeString& s);
TDateTime StrToShortDateEU(const UnicodeString& s);
// Next date of a series: one of the year, month or day steps alone (each a
// signed 16-bit value, 65535 being -1), else d + dtv. A day step keeps the
// time of day; month and year steps give the date alone, keeping the day
// where the target month has it and otherwise taking the month's last day.
// A d that is no date raises EConvertError.
TDateTime GetNextDate(TDateTime d, Word dye, Word dmo, Word dda, TDateTime dtv);

// Strings.
int FIPos(const UnicodeString& su, const UnicodeString& s);
int VarPos(const UnicodeString& su, const UnicodeString& s, int& respos);
int CharPos(wchar_t ch, const UnicodeString& s);
int VarCharPos(wchar_t ch, const UnicodeString& s, int& Res);
UnicodeString GetToken(UnicodeString& s, const UnicodeString& separator);
bool NameToCell(const UnicodeString& s, TPoint& cell);
void StripURLProtocol(UnicodeString& s);
bool MakeHTMLHyperlink(const UnicodeString& Value, const UnicodeString& LinkType,
                       UnicodeString& ValueWithLink);
UnicodeString ShiftCase(const UnicodeString& Name);
UnicodeString RemoveAccentedStr(const UnicodeString& s);
void StringToPassword(UnicodeString& s, wchar_t passwordchar);
void StringToOem(UnicodeString& s);
void OemToString(UnicodeString& s);

// Appends the pieces of s between occurrences of sep to sl (any string list
// with Add); only the first character of sep is removed after each piece.
template <class TList>
void SplitString(const UnicodeString& sep, UnicodeString s, TList* sl) {
  for (;;) {
    const size_t p = sep.empty() ? UnicodeString::npos : s.find(sep);
    if (p == UnicodeString::npos) break;
    sl->Add(s.substr(0, p));
    s.erase(0, p + 1);
  }
  sl->Add(s);
}

// All items of a string list joined with nothing between them.
template <class TList>
UnicodeString StringListToText(TList* st) {
  UnicodeString r;
  for (int i = 0; i < st->GetCount(); ++i) r += st->GetStrings(i);
  return r;
}

// Lines and line breaks.
UnicodeString GetNextLine(UnicodeString& s, bool multiline);
int LinesInText(const UnicodeString& s, bool multiline);
// The widest line of s in the canvas's current font; the first of equally wide
// lines wins.
template <class TCanvasT>
UnicodeString GetLongestLine(TCanvasT* Canvas, UnicodeString s) {
  UnicodeString best;
  int bestw = -1;
  while (!s.empty()) {
    UnicodeString line = GetNextLine(s, true);
    const int w = Canvas->TextWidth(line);
    if (w > bestw) {
      bestw = w;
      best = line;
    }
  }
  return best;
}
void LineFeedsToCSV(UnicodeString& s);
void LineFeedsToCSVNQ(UnicodeString& s);
void CSVToLineFeeds(UnicodeString& s);
void LineFeedsToJava(UnicodeString& s);
void JavaToLineFeeds(UnicodeString& s);
UnicodeString CLFToLF(const UnicodeString& s);
UnicodeString LFToCLF(const UnicodeString& s);
UnicodeString HTMLLineBreaks(const UnicodeString& s);
UnicodeString LineFeedsToXLS(const UnicodeString& s);
UnicodeString CRToLF(const UnicodeString& s);
UnicodeString LfToFile(const UnicodeString& s);
UnicodeString FileToLf(const UnicodeString& s, bool multiline);
void FileToLfInPlace(UnicodeString& s, bool multiline);

// CSV fields.
UnicodeString CSVQuotes(const UnicodeString& S);
UnicodeString DoubleToSingleChar(wchar_t ch, const UnicodeString& s);
int SinglePos(wchar_t p, const UnicodeString& s, int& sp);
int NumDelim(wchar_t p, const UnicodeString& s);
int NumChar(wchar_t p, const UnicodeString& s);
int NumCharDel(wchar_t p, wchar_t del, const UnicodeString& s);

// Wide-text cell encoding: "|\" then two characters (high byte, low byte) per
// UTF-16 unit. IsWideStr tells a text in that form by its prefix.
bool IsWideStr(const UnicodeString& s);
UnicodeString EncodeWideStr(const WideString& s);
WideString DecodeWideStr(const UnicodeString& s);
int StrPosWide(const WideString& SubStr, const WideString& Str);
// Wraps an HTML body in the clipboard "HTML Format" header. The offsets count
// bytes of the UTF-8 form in which the document goes onto the clipboard.
void MakeFragment(UnicodeString& HTML);
UnicodeString HTMLColor(int32_t l);

// Integers and colours.
int Limit(int v, int mi, int ma);
int CheckLimits(int Value, int LowLimit, int UpLimit);
int MaxI(int i1, int i2);
int MinI(int i1, int i2);
template <class TGridRectT>
bool IsInGridRect(const TGridRectT& rc, int c, int r) {
  return rc.Left <= c && c <= rc.Right && rc.Top <= r && r <= rc.Bottom;
}
int32_t DarkenColor(int32_t Color);
// Each channel changed by Perc per cent, rounded half to even and kept in 0..255.
int32_t ChangeColorPerc(int32_t Color, int Perc);

// System bindings.
int StrCmpLogicalW(const wchar_t* psz1, const wchar_t* psz2);
// The loaded module the layered-window functions are looked up in at every
// call; without the module or the function a call reports success.
extern const wchar_t* LayeredWindowModule;
bool DynaLink_UpdateLayeredWindow(HWND hwnd, HDC hdcDst, POINT* pptDst, SIZE* size, HDC hdcSrc,
                                  POINT* pptSrc, COLORREF crKey, BLENDFUNCTION* pblend,
                                  DWORD dwFlags);
bool DynaLink_SetLayeredWindowAttributes(HWND hwnd, COLORREF crKey, Byte bAlpha, DWORD dwFlags);

}  // namespace ZezOdor
