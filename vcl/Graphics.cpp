/*
 * Draws, holds and converts pictures on top of Windows GDI, and reads and writes them as streams,
 * files, resources and clipboard data. Fonts, pens and brushes build a GDI handle when one is
 * first asked for; a change drops it or puts it aside and tells the canvas, which marks that tool
 * invalid and selects it again before drawing needs it. Bitmaps live in bottom-up DIB sections,
 * and as GDI lets a bitmap be selected into just one DC, the bitmap's canvas has to free its
 * context before another DC takes the handle. Bitmap loaders check headers and sizes first and
 * replace the old image last. A picture owns one graphic and finds its class in a shared table of
 * formats, by extension, stream content or class name.
 */
#include "vcl/Graphics.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <new>

// Made in PngImage.cpp and Jpeg.cpp; referenced here so that every program
// that uses TPicture also links the PNG and JPEG classes.
TGraphicClass PngGraphicClass();
// Both are called while the format table is first built, so they must be ready to answer by then.
TGraphicClass JpegGraphicClass();

namespace {

// ---------------------------------------------------------------------------
// Stream helpers (all graphic readers parse from memory and then put the
// stream position just behind what they used).

std::string ReadRest(TStream* Stream) {
  // Takes everything from the current position to the end, and gives an empty string when nothing
  // is left. The stream then stands at its end, so the callers remember the start and set the
  // position again once they know how many bytes the image really used.
  const Int64 pos = Stream->GetPosition();
  const Int64 size = Stream->GetSize();
  const Int64 n = size > pos ? size - pos : 0;
  // The length is passed on as a 32-bit Integer, so a longer stream is refused before the cast
  // could change the count.
  if (n > 0x7FFFFFF0) throw EInvalidGraphic(L"Die Bilddaten sind zu groß");
  std::string data(size_t(n), '\0');
  if (n) Stream->ReadBuffer(data.data(), Integer(n));
  return data;
}

void WriteBytes(TStream* Stream, const void* Data, size_t Size) {
  if (Size) Stream->WriteBuffer(Data, Integer(Size));
}

// Reads up to Count bytes at the current position and restores it.
std::string Peek(TStream* Stream, size_t Count) {
  const Int64 pos = Stream->GetPosition();
  std::string data(Count, '\0');
  const Integer got = Stream->Read(data.data(), Integer(Count));
  Stream->SetPosition(pos);
  // A short read shrinks the string: a stream with one byte left gives one character, and the
  // signature tests of the callers then fail without an exception.
  data.resize(got > 0 ? size_t(got) : 0);
  return data;
}

UnicodeString LowerCase(UnicodeString s) {
  for (auto& c : s) c = wchar_t(std::towlower(c));
  return s;
}

// ---------------------------------------------------------------------------
// Colour and charset names.
struct IdentName {
  // Colours and charsets share this pair because both are handled as Integer; one pair of lookup
  // templates below serves both tables.
  Integer Value;
  const wchar_t* Name;
};
// Searched from the top, so for a value that occurs twice the upper name is the one written. A new
// name for an existing value belongs below the old one, or the text that is written changes.
const IdentName kColorNames[] = {
    {clBlack, L"clBlack"},
    {clMaroon, L"clMaroon"},
    {clGreen, L"clGreen"},
    {clOlive, L"clOlive"},
    {clNavy, L"clNavy"},
    {clPurple, L"clPurple"},
    {clTeal, L"clTeal"},
    {clGray, L"clGray"},
    {clSilver, L"clSilver"},
    {clRed, L"clRed"},
    {clLime, L"clLime"},
    {clYellow, L"clYellow"},
    {clBlue, L"clBlue"},
    {clFuchsia, L"clFuchsia"},
    {clAqua, L"clAqua"},
    {clWhite, L"clWhite"},
    {clMoneyGreen, L"clMoneyGreen"},
    {clSkyBlue, L"clSkyBlue"},
    {clCream, L"clCream"},
    {clMedGray, L"clMedGray"},
    {clActiveBorder, L"clActiveBorder"},
    {clActiveCaption, L"clActiveCaption"},
    {clAppWorkSpace, L"clAppWorkSpace"},
    {clBackground, L"clBackground"},
    {clBtnFace, L"clBtnFace"},
    {clBtnHighlight, L"clBtnHighlight"},
    {clBtnShadow, L"clBtnShadow"},
    {clBtnText, L"clBtnText"},
    {clCaptionText, L"clCaptionText"},
    {clDefault, L"clDefault"},
    {clGradientActiveCaption, L"clGradientActiveCaption"},
    {clGradientInactiveCaption, L"clGradientInactiveCaption"},
    {clGrayText, L"clGrayText"},
    {clHighlight, L"clHighlight"},
    {clHighlightText, L"clHighlightText"},
    {clHotLight, L"clHotLight"},
    {clInactiveBorder, L"clInactiveBorder"},
    {clInactiveCaption, L"clInactiveCaption"},
    {clInactiveCaptionText, L"clInactiveCaptionText"},
    {clInfoBk, L"clInfoBk"},
    {clInfoText, L"clInfoText"},
    {clMenu, L"clMenu"},
    {clMenuBar, L"clMenuBar"},
    {clMenuHighlight, L"clMenuHighlight"},
    {clMenuText, L"clMenuText"},
    {clNone, L"clNone"},
    {clScrollBar, L"clScrollBar"},
    {cl3DDkShadow, L"cl3DDkShadow"},
    {cl3DLight, L"cl3DLight"},
    {clWindow, L"clWindow"},
    {clWindowFrame, L"clWindowFrame"},
    {clWindowText, L"clWindowText"},
    // Accepted when reading; the names above win when writing.
    {clLtGray, L"clLtGray"},
    {clDkGray, L"clDkGray"},
};

// Integer text as StrToInt reads it: optional sign, "$" or "0x" hexadecimal or decimal.
bool ParseInteger(const UnicodeString& s, Integer& out) {
  // Leading blanks are skipped, trailing ones are not accepted. Empty text, a lone sign or prefix,
  // a foreign character and a number out of range answer false and leave out as it was.
  size_t i = 0;
  while (i < s.size() && s[i] == L' ') ++i;
  bool neg = false;
  // The sign is stepped over in both cases; for a plus the comparison leaves neg false.
  if (i < s.size() && (s[i] == L'-' || s[i] == L'+')) neg = s[i++] == L'-';
  bool hex = false;
  if (i < s.size() && s[i] == L'$') {
    hex = true;
    ++i;
  } else if (i + 1 < s.size() && s[i] == L'0' && (s[i + 1] == L'x' || s[i + 1] == L'X')) {
    hex = true;
    i += 2;
  }
  if (i >= s.size()) return false;
  uint64_t v = 0;
  for (; i < s.size(); ++i) {
    const wchar_t c = s[i];
    int d;
    if (c >= L'0' && c <= L'9') d = c - L'0';
    else if (hex && c >= L'a' && c <= L'f') d = c - L'a' + 10;
    else if (hex && c >= L'A' && c <= L'F') d = c - L'A' + 10;
    else return false;
    v = v * (hex ? 16 : 10) + unsigned(d);
    // Tested after each digit, so v fits 32 bits before the next multiplication and the 64-bit
    // value cannot wrap, however long the text is.
    if (v > 0xFFFFFFFFull) return false;
  }
  if (hex) {
    // Hexadecimal text may use all 32 bits and is taken as a bit pattern: $FFFFFFFF gives -1.
    // Negative colours written by ColorToString come back this way.
    const uint32_t u = uint32_t(v);
    out = neg ? -Integer(u) : Integer(u);
    return true;
  }
  // The negative side reaches one further than the positive: -2147483648 is accepted, 2147483648
  // is not. The negation below runs in 64 bits because 2147483648 does not fit an Integer.
  if (neg ? v > 0x80000000ull : v > 0x7FFFFFFFull) return false;
  out = neg ? Integer(-int64_t(v)) : Integer(v);
  return true;
}

// ---------------------------------------------------------------------------
// DIB helpers.

int BitsPerPixel(TPixelFormat f) {
  // The 15 and 16 bit formats both take two bytes per pixel and differ in how the bits are shared
  // among the colours. A format without a case of its own counts as 32 bits.
  switch (f) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit:
    case pf16bit: return 16;
    case pf24bit: return 24;
    default: return 32;
  }
}

// Bytes per row, rounded up to a multiple of four as DIB rows require. 5 pixels at 24 bits are 120
// bits; (120 + 31) / 32 = 4 units of four bytes, so 16 bytes, of which 15 carry pixels. The
// product is made in 64 bits so that a wide row does not overflow.
Integer StrideOf(Integer width, int bpp) { return Integer(((int64_t(width) * bpp + 31) / 32) * 4); }

// Default colour tables: black/white, the 16 VGA colours, and for 8 bits the
// VGA colours, a 6x6x6 cube and a grey ramp.
std::vector<RGBQUAD> DefaultColors(int bpp) {
  // Takes red, green, blue, while RGBQUAD stores blue first; the swap is made here so that the
  // tables below can be written in the usual order.
  auto q = [](int r, int g, int b) { return RGBQUAD{Byte(b), Byte(g), Byte(r), 0}; };
  std::vector<RGBQUAD> c;
  if (bpp == 1) return {q(0, 0, 0), q(255, 255, 255)};
  const int vga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                          {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {128, 128, 128},
                          {192, 192, 192}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                          {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
  for (auto& v : vga) c.push_back(q(v[0], v[1], v[2]));
  if (bpp == 4) return c;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) c.push_back(q(r * 51, g * 51, b * 51));
  // 16 VGA colours and 216 cube colours make 232 entries. The ramp fills the remaining 24 with the
  // greys 8, 18, 28 and so on up to 8 + 23 * 10 = 238.
  for (int i = 0; c.size() < 256; ++i) {
    const int v = 8 + i * 10;
    c.push_back(q(v, v, v));
  }
  return c;
}

// Index of white in a default table (new bitmaps start white).
int WhiteIndex(int bpp) { return bpp == 1 ? 1 : 15; }

// Compares squared distances in RGB. An equal distance does not replace an earlier find, so the
// lowest index wins a tie; -1 marks that nothing has been measured yet, and an empty table answers
// 0.
int NearestIndex(const std::vector<RGBQUAD>& colors, int r, int g, int b) {
  int best = 0;
  long bestDist = -1;
  for (size_t i = 0; i < colors.size(); ++i) {
    const long dr = colors[i].rgbRed - r, dg = colors[i].rgbGreen - g, db = colors[i].rgbBlue - b;
    const long d = dr * dr + dg * dg + db * db;
    if (bestDist < 0 || d < bestDist) {
      best = int(i);
      bestDist = d;
    }
  }
  return best;
}

// What ParseDibHeader found, in one form for all header sizes: h has the 40-byte layout even when
// the data began with the older core header. colors is filled for images of up to 8 bits, and
// masks counts only when hasMasks is set.
struct DibHeader {
  BITMAPINFOHEADER h{};
  std::vector<RGBQUAD> colors;
  DWORD masks[3] = {0, 0, 0};
  bool hasMasks = false;
};

// Does not return, so the checks that call it need no else branch and the code after them may rely
// on what was tested.
[[noreturn]] void BadBitmap(const wchar_t* why) {
  throw EInvalidGraphic(UnicodeString(L"Ungültiges Bitmap: ") + why);
}

// Parses a packed DIB header (info header, masks, colour table) at p[0..n).
// Answers the number of bytes used.
size_t ParseDibHeader(const Byte* p, size_t n, DibHeader& out) {
  // Sizes are compared with n before the bytes are read. used grows over header, masks and colour
  // table in the order they are stored, so p + used is where the pixels of a packed DIB begin. An
  // 8-bit image with a 40-byte header and biClrUsed 0 gives 40 + 256 * 4 = 1064.
  if (n < 4) BadBitmap(L"Kopf unvollständig");
  DWORD hsize;
  std::memcpy(&hsize, p, 4);
  size_t used = 0;
  int tableEntrySize = 4;
  if (hsize == sizeof(BITMAPCOREHEADER)) {
    if (n < hsize) BadBitmap(L"Kopf unvollständig");
    BITMAPCOREHEADER core;
    std::memcpy(&core, p, sizeof core);
    out.h.biSize = sizeof(BITMAPINFOHEADER);
    out.h.biWidth = core.bcWidth;
    out.h.biHeight = core.bcHeight;
    out.h.biPlanes = core.bcPlanes;
    out.h.biBitCount = core.bcBitCount;
    out.h.biCompression = BI_RGB;
    used = hsize;
    // Colour entries after a core header have three bytes; the fourth, reserved byte came with the
    // later headers.
    tableEntrySize = 3;
  } else if (hsize == 40 || hsize == 52 || hsize == 56 || hsize == 64 || hsize == 108 || hsize == 124) {
    if (n < hsize) BadBitmap(L"Kopf unvollständig");
    std::memcpy(&out.h, p, sizeof(BITMAPINFOHEADER));
    used = hsize;
    if (out.h.biCompression == BI_BITFIELDS) {
      // Headers from 52 bytes on hold the masks inside themselves at offset 40. After a 40-byte
      // header they follow as 12 extra bytes, which must be added to used or the pixels would be
      // read 12 bytes too early.
      if (hsize >= 52) {
        std::memcpy(out.masks, p + 40, 12);
      } else {
        if (n < used + 12) BadBitmap(L"Farbmasken fehlen");
        std::memcpy(out.masks, p + used, 12);
        used += 12;
      }
      out.hasMasks = true;
    }
  } else {
    BadBitmap(L"unbekannte Kopfgröße");
  }
  const auto& h = out.h;
  const int bpp = h.biBitCount;
  // A negative height is allowed and means that the top row comes first. The smallest integer is
  // refused because abs() has no result for it.
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) BadBitmap(L"ungültige Größe");
  // Limits the sides as well as the area, which may reach 2^28 pixels: 65535 by 4096 passes, 65535
  // by 4097 does not. The area is computed in 64 bits.
  if (h.biWidth > 65535 || std::abs(h.biHeight) > 65535 ||
      int64_t(h.biWidth) * std::abs(h.biHeight) > (int64_t(1) << 28))
    BadBitmap(L"Bild zu groß");
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) BadBitmap(L"ungültige Farbtiefe");
  // The compression has to fit the depth, since the loader relies on the pair: masks need 16 or 32
  // bits, RLE8 needs 8 and RLE4 needs 4. Run-length images are taken bottom-up only.
  switch (h.biCompression) {
    case BI_RGB: break;
    case BI_BITFIELDS:
      if (bpp != 16 && bpp != 32) BadBitmap(L"Farbmasken bei dieser Farbtiefe");
      break;
    case BI_RLE8:
      if (bpp != 8 || h.biHeight < 0) BadBitmap(L"ungültige RLE-Daten");
      break;
    case BI_RLE4:
      if (bpp != 4 || h.biHeight < 0) BadBitmap(L"ungültige RLE-Daten");
      break;
    default: BadBitmap(L"nicht unterstützte Kompression");
  }
  size_t entries = 0;
  if (bpp <= 8) {
    // Zero stands for the full table of the depth, such as 16 entries at 4 bits. A larger count
    // than the depth can use is accepted up to 256, the size of the array the loader copies the
    // colours into.
    entries = h.biClrUsed ? h.biClrUsed : (1u << bpp);
    if (entries > 256) BadBitmap(L"Farbtabelle zu groß");
  } else if (h.biClrUsed && h.biClrUsed <= 256) {
    entries = h.biClrUsed;  // optional optimisation table: skipped
  } else if (h.biClrUsed) {
    BadBitmap(L"Farbtabelle zu groß");
  }
  // used is at most n here, so the subtraction cannot wrap; the sum of both could not be trusted
  // to be compared that simply.
  if (n - used < entries * tableEntrySize) BadBitmap(L"Farbtabelle unvollständig");
  if (bpp <= 8) {
    out.colors.resize(entries);
    for (size_t i = 0; i < entries; ++i) {
      const Byte* e = p + used + i * tableEntrySize;
      // Picked byte by byte because entries may be three bytes wide. Both kinds begin with blue,
      // green and red, and the reserved byte is set to zero.
      out.colors[i] = RGBQUAD{e[0], e[1], e[2], 0};
    }
  }
  used += entries * tableEntrySize;
  return used;
}

// Run-length rows differ in length, so for them the size has to come from the header; the loaders
// refuse a zero there. For the other kinds the size follows from width, depth and height, and
// biSizeImage is not consulted.
size_t DibImageSize(const BITMAPINFOHEADER& h) {
  if (h.biCompression == BI_RLE4 || h.biCompression == BI_RLE8) return h.biSizeImage;
  return size_t(StrideOf(h.biWidth, h.biBitCount)) * size_t(std::abs(h.biHeight));
}

// A memory DC for one scope with one object selected in it. The destructor puts the former object
// back before it deletes the DC, so a bitmap is free again at the closing brace. That is why
// blocks below close before the bitmap is deleted or handed on.
class MemDC {
 public:
  explicit MemDC(HGDIOBJ select = nullptr) : dc_(CreateCompatibleDC(nullptr)) {
    if (select) old_ = SelectObject(dc_, select);
  }
  ~MemDC() {
    if (old_) SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  operator HDC() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ old_ = nullptr;
};

}  // namespace

// ===========================================================================
// Colours

TColor ColorToRGB(TColor Color) {
  // A negative value marks a system colour whose index is in the low byte; it is looked up at each
  // call, so a change of the system's colours is seen. Other values pass unchanged, and callers
  // mask them to 24 bits before giving them to GDI.
  if (Color < 0) return TColor(GetSysColor(Color & 0xFF));
  return Color;
}

namespace {

template <size_t N>
bool ValueToIdent(const IdentName (&Map)[N], Integer Value, UnicodeString& Ident) {
  // The first match wins. Without one the answer is false and Ident keeps its former text.
  for (const auto& c : Map)
    if (c.Value == Value) {
      Ident = c.Name;
      return true;
    }
  return false;
}

// Any case.
template <size_t N>
bool IdentToValue(const IdentName (&Map)[N], const UnicodeString& Ident, Integer& Value) {
  // Both sides are folded to lower case, so CLRED and clRed find the same entry. Value is written
  // only on success.
  const UnicodeString lower = LowerCase(Ident);
  for (const auto& c : Map)
    if (LowerCase(c.Name) == lower) {
      Value = c.Value;
      return true;
    }
  return false;
}

const IdentName kCharsetNames[] = {
    {ANSI_CHARSET, L"ANSI_CHARSET"},
    {DEFAULT_CHARSET, L"DEFAULT_CHARSET"},
    {SYMBOL_CHARSET, L"SYMBOL_CHARSET"},
    {MAC_CHARSET, L"MAC_CHARSET"},
    {SHIFTJIS_CHARSET, L"SHIFTJIS_CHARSET"},
    {HANGEUL_CHARSET, L"HANGEUL_CHARSET"},
    {JOHAB_CHARSET, L"JOHAB_CHARSET"},
    {GB2312_CHARSET, L"GB2312_CHARSET"},
    {CHINESEBIG5_CHARSET, L"CHINESEBIG5_CHARSET"},
    {GREEK_CHARSET, L"GREEK_CHARSET"},
    {TURKISH_CHARSET, L"TURKISH_CHARSET"},
    {VIETNAMESE_CHARSET, L"VIETNAMESE_CHARSET"},
    {HEBREW_CHARSET, L"HEBREW_CHARSET"},
    {ARABIC_CHARSET, L"ARABIC_CHARSET"},
    {BALTIC_CHARSET, L"BALTIC_CHARSET"},
    {RUSSIAN_CHARSET, L"RUSSIAN_CHARSET"},
    {THAI_CHARSET, L"THAI_CHARSET"},
    {EASTEUROPE_CHARSET, L"EASTEUROPE_CHARSET"},
    {OEM_CHARSET, L"OEM_CHARSET"},
};

}  // namespace

bool ColorToIdent(Integer Color, UnicodeString& Ident) { return ValueToIdent(kColorNames, Color, Ident); }
bool IdentToColor(const UnicodeString& Ident, Integer& Color) { return IdentToValue(kColorNames, Ident, Color); }
// This pair is also handed to SetIdents in TFont::DeclareProperties, so its signatures are tied to
// that call too.
bool CharsetToIdent(Integer Charset, UnicodeString& Ident) { return ValueToIdent(kCharsetNames, Charset, Ident); }
bool IdentToCharset(const UnicodeString& Ident, Integer& Charset) {
  return IdentToValue(kCharsetNames, Ident, Charset);
}

// When set, it decides the resolution instead of the measurement below. It is asked anew at each
// call and its answer is passed on unchecked.
std::function<Integer()> ScreenDpiHook;

Integer ScreenPixelsPerInch() {
  if (ScreenDpiHook) return ScreenDpiHook();
  // Measured on the first call without a hook and kept from then on, so a later change of the
  // screen is not noticed here. A result of zero or less is replaced by 96.
  static const Integer measured = [] {
    HDC dc = GetDC(nullptr);
    const Integer dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(nullptr, dc);
    return dpi > 0 ? dpi : 96;
  }();
  return measured;
}

UnicodeString ColorToString(TColor Color) {
  UnicodeString name;
  if (ColorToIdent(Color, name)) return name;
  wchar_t buf[16];
  // A colour without a name is written with all eight digits, such as $00123456, which
  // ParseInteger reads back to the same value, negative colours included. With the dollar sign and
  // the closing null that takes 10 of the 16 places.
  swprintf(buf, 16, L"$%08X", unsigned(Color));
  return buf;
}

TColor StringToColor(const UnicodeString& S) {
  Integer v;
  // Names are tried before numbers, and the exception comes only when the text is neither.
  if (IdentToColor(S, v)) return v;
  if (ParseInteger(S, v)) return v;
  throw EConvertError(L"'" + S + L"' ist kein gültiger Integer-Wert");
}

// ===========================================================================
// Font, pen, brush

TGraphicsObject::~TGraphicsObject() {
  // Deletes the current handle if it is owned. The destructors of font, pen and brush have run by
  // then and have deleted the handles put aside.
  if (FHandle && FOwnsHandle) DeleteObject(FHandle);
}

void TGraphicsObject::Changed() {
  if (OnChange) OnChange(this);
}

void TGraphicsObject::ModifiedNow() {
  // The order matters. FHandle is cleared first, so a listener that asks for the handle gets one
  // with the new settings. Then the listeners run, so that a canvas can deselect the old handle.
  // It is deleted last, because GDI cannot delete a pen, brush or font properly while it is
  // selected into a DC.
  HGDIOBJ old = FHandle;
  const bool owned = FOwnsHandle;
  FHandle = nullptr;
  FOwnsHandle = true;
  Changed();
  if (old && owned) DeleteObject(old);
}

UnicodeString TFont::DefaultName = L"Tahoma";
Integer TFont::DefaultSize = 8;

TFont::TFont() : FName(DefaultName), FHeight(DefaultHeight()) {}

// Size 8 gives -MulDiv(8, 96, 72) = -11, as 10.67 is rounded to 11. The negative sign tells GDI
// that the height is that of the characters without the extra space above them. The 96 is fixed
// and does not follow the screen.
Integer TFont::DefaultHeight() { return -MulDiv(DefaultSize, 96, 72); }

// What a new font has is left out of the stream. The size is read from older
// streams but not written: the height holds it without rounding.
void TFont::DeclareProperties(TPropertyList& P) {
  TGraphicsObject::DeclareProperties(P);
  P.Add(L"Charset", &TFont::GetCharset, &TFont::SetCharset)
      .SetDefault(DEFAULT_CHARSET)
      .SetIdents(CharsetToIdent, IdentToCharset);
  P.AddColor(L"Color", &TFont::GetColor, &TFont::SetColor).SetDefault(clWindowText);
  // Compared with the default at the time of writing, since the default is worked out from
  // DefaultSize, a variable; a constant given to SetDefault would not follow it.
  P.Add(L"Height", &TFont::GetHeight, &TFont::SetHeight).SetStored([](TPersistent* o) {
    return static_cast<TFont*>(o)->FHeight != DefaultHeight();
  });
  P.Add(L"Name", &TFont::GetName, &TFont::SetName).SetStored([](TPersistent* o) {
    return static_cast<TFont*>(o)->FName != DefaultName;
  });
  P.Add(L"Orientation", &TFont::GetOrientation, &TFont::SetOrientation).SetDefault(0);
  P.Add(L"Pitch", &TFont::GetPitch, &TFont::SetPitch).SetDefault(fpDefault);
  P.Add(L"Size", &TFont::GetSize, &TFont::SetSize).SetStored([](TPersistent*) { return false; });
  P.Add(L"Style", &TFont::GetStyle, &TFont::SetStyle).SetDefault(0);
}

TFont::~TFont() { FSpares.DeleteAll(); }

void TFont::FontModified() {
  HGDIOBJ dropped = nullptr;
  // A handle made by GetHandle is put aside under its key, so that a return to the same look can
  // take it back. One given through SetHandle has no key and is deleted in ModifiedNow. PutAside
  // may answer a handle to be given up; it is deleted after the listeners have run, so that a
  // canvas which still has it selected can let go first.
  if (FHandle && FOwnsHandle && FHandleKeyed) {
    dropped = FSpares.PutAside(FHandle, std::move(FHandleKey));
    FHandle = nullptr;
  }
  ModifiedNow();
  if (dropped) DeleteObject(dropped);
}

// The canvas asks this when the font changes: while the answer is true, the handle may stay
// selected in its DC.
bool TFont::Keeps(HGDIOBJ Handle) const { return Handle && (Handle == FHandle || FSpares.Holds(Handle)); }

void TFont::Assign(TPersistent* Source) {
  if (auto* f = dynamic_cast<TFont*>(Source)) {
    if (f == this) return;
    // A font from another resolution keeps its point size.
    const Integer height =
        FPixelsPerInch == f->FPixelsPerInch ? f->FHeight : -MulDiv(f->GetSize(), FPixelsPerInch, 72);
    // Example for the height: a source of 8 points assigned to a font at 120 dots per inch gives
    // -MulDiv(8, 120, 72) = -13. The comparison leaves out the colour, which no handle depends on.
    // The resolution of this font is not overwritten.
    const bool sameFont = FName == f->FName && FHeight == height && FStyle == f->FStyle &&
                          FCharset == f->FCharset && FPitch == f->FPitch && FOrientation == f->FOrientation;
    FName = f->FName;
    FHeight = height;
    FColor = f->FColor;
    FStyle = f->FStyle;
    FCharset = f->FCharset;
    FPitch = f->FPitch;
    FOrientation = f->FOrientation;
    // The same font keeps its handle (the colour is a DC setting); the
    // listeners hear of the assignment either way.
    if (sameFont)
      Changed();
    else
      FontModified();
    return;
  }
  TPersistent::Assign(Source);
}

HFONT TFont::GetHandle() {
  if (!FHandle) {
    const TKey key = Key();
    // The key is made from the current settings. A spare found under it becomes the current handle
    // again, and no font is created.
    if (HGDIOBJ spare = FSpares.Take(key)) {
      FHandle = spare;
      FOwnsHandle = true;
      FHandleKey = key;
      FHandleKeyed = true;
      return static_cast<HFONT>(FHandle);
    }
    LOGFONTW lf{};
    lf.lfHeight = FHeight;
    // Line and characters are turned by the same angle, so the text stays upright on its own
    // slanted line.
    lf.lfEscapement = FOrientation;
    lf.lfOrientation = FOrientation;
    lf.lfWeight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = FStyle.Contains(fsItalic);
    lf.lfUnderline = FStyle.Contains(fsUnderline);
    lf.lfStrikeOut = FStyle.Contains(fsStrikeOut);
    lf.lfCharSet = FCharset;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = FPitch == fpVariable ? VARIABLE_PITCH : FPitch == fpFixed ? FIXED_PITCH : DEFAULT_PITCH;
    // lf was zeroed and the copy stops one place before the end, so a name that is too long is cut
    // but still closed by a null.
    wcsncpy(lf.lfFaceName, FName.c_str(), LF_FACESIZE - 1);
    FHandle = CreateFontIndirectW(&lf);
    FOwnsHandle = true;
    FHandleKey = key;
    FHandleKeyed = true;
  }
  return static_cast<HFONT>(FHandle);
}

void TFont::SetHandle(HFONT Value) {
  if (Value == FHandle) return;
  LOGFONTW lf{};
  // Tested before a field is changed: a null handle or one that is not a font throws and leaves
  // the font as it was.
  if (!Value || GetObjectW(Value, sizeof lf, &lf) == 0) throw EInvalidGraphicOperation(L"Ungültiges Schrift-Handle");
  FName = lf.lfFaceName;
  FHeight = lf.lfHeight;
  FOrientation = lf.lfEscapement;
  FStyle.Clear();
  if (lf.lfWeight >= FW_BOLD) FStyle.Include(fsBold);
  if (lf.lfItalic) FStyle.Include(fsItalic);
  if (lf.lfUnderline) FStyle.Include(fsUnderline);
  if (lf.lfStrikeOut) FStyle.Include(fsStrikeOut);
  FCharset = lf.lfCharSet;
  // The two low bits hold the pitch; the bits above them hold the font family, which is not kept.
  const int pitch = lf.lfPitchAndFamily & 3;
  FPitch = pitch == VARIABLE_PITCH ? fpVariable : pitch == FIXED_PITCH ? fpFixed : fpDefault;
  // Has to come before FHandle is set, because it disposes of the previous handle and clears the
  // field.
  FontModified();
  FHandle = Value;
  // The font takes the handle over and deletes it later; the caller must not do so.
  FOwnsHandle = true;
  // Without a key the handle does not go among the spares. It may carry settings that the fields
  // cannot express, such as its exact weight or quality, so it could not stand in for a font built
  // from them.
  FHandleKeyed = false;
}

void TFont::SetName(const UnicodeString& Value) {
  // An empty name is ignored without an error and the old one stays.
  if (Value.empty() || Value == FName) return;
  FName = Value;
  FontModified();
}

// Size and height have opposite signs: at 96 dots per inch a height of -11 gives -MulDiv(-11, 72,
// 96) = 8 points, rounded from 8.25. A positive height therefore shows as a negative size.
Integer TFont::GetSize() const { return -MulDiv(FHeight, 72, FPixelsPerInch); }

// Stored as a height, which is the one field for both. If rounding gives the height already set,
// SetHeight returns and no listener is called.
void TFont::SetSize(Integer Value) { SetHeight(-MulDiv(Value, FPixelsPerInch, 72)); }

void TFont::SetHeight(Integer Value) {
  if (Value == FHeight) return;
  FHeight = Value;
  FontModified();
}

void TFont::SetColor(TColor Value) {
  if (Value == FColor) return;
  // The colour is a DC setting: listeners must hear of it, the handle stays.
  FColor = Value;
  Changed();
}

void TFont::SetStyle(TFontStyles Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  FontModified();
}

void TFont::SetCharset(TFontCharset Value) {
  if (Value == FCharset) return;
  FCharset = Value;
  FontModified();
}

void TFont::SetPitch(TFontPitch Value) {
  if (Value == FPitch) return;
  FPitch = Value;
  FontModified();
}

void TFont::SetOrientation(Integer Value) {
  if (Value == FOrientation) return;
  FOrientation = Value;
  FontModified();
}

void TPen::Assign(TPersistent* Source) {
  if (auto* p = dynamic_cast<TPen*>(Source)) {
    if (p == this) return;
    // The mode is left out because no pen handle depends on it; the canvas sets it on the DC.
    // Changed() is enough to have it set again.
    const bool samePen = FColor == p->FColor && FWidth == p->FWidth && FStyle == p->FStyle;
    FColor = p->FColor;
    FWidth = p->FWidth;
    FStyle = p->FStyle;
    FMode = p->FMode;
    if (samePen)
      Changed();
    else
      PenModified();
    return;
  }
  TPersistent::Assign(Source);
}

TPen::~TPen() { FSpares.DeleteAll(); }

void TPen::PenModified() {
  HGDIOBJ dropped = nullptr;
  // The handle is put aside under the key that GetHandle stored with it, not under one from the
  // new settings, which have already been changed by now. As with the font, a handle given up by
  // the store is deleted after the listeners have run.
  if (FHandle && FOwnsHandle) {
    dropped = FSpares.PutAside(FHandle, FHandleKey);
    FHandle = nullptr;
  }
  ModifiedNow();
  if (dropped) DeleteObject(dropped);
}

HPEN TPen::GetHandle() {
  if (!FHandle) {
    // Keyed by the colour as drawn: a system colour changes with the system.
    const COLORREF c = COLORREF(ColorToRGB(FColor)) & 0xFFFFFF;
    const TKey key{c, FWidth, FStyle};
    FOwnsHandle = true;
    FHandleKey = key;
    // Assigns and tests in one step: a spare is returned at once, and null goes on to create the
    // pen under the key just stored.
    if ((FHandle = FSpares.Take(key))) return static_cast<HPEN>(FHandle);
    HPEN h;
    switch (FStyle) {
      // CreatePen has no style that sets every other pixel, so this one comes from ExtCreatePen.
      // It is one pixel wide whatever FWidth says.
      case psAlternate: {
        LOGBRUSH lb{BS_SOLID, c, 0};
        h = ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &lb, 0, nullptr);
        break;
      }
      case psClear: h = CreatePen(PS_NULL, 0, 0); break;
      case psDash: h = CreatePen(PS_DASH, FWidth, c); break;
      case psDot: h = CreatePen(PS_DOT, FWidth, c); break;
      case psDashDot: h = CreatePen(PS_DASHDOT, FWidth, c); break;
      case psDashDotDot: h = CreatePen(PS_DASHDOTDOT, FWidth, c); break;
      case psInsideFrame: h = CreatePen(PS_INSIDEFRAME, FWidth, c); break;
      default: h = CreatePen(PS_SOLID, FWidth, c); break;
    }
    FHandle = h;
    FOwnsHandle = true;
  }
  return static_cast<HPEN>(FHandle);
}

void TPen::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  PenModified();
}

void TPen::SetWidth(Integer Value) {
  // A negative width is ignored without an error. Zero is accepted; GDI draws it one pixel wide.
  if (Value < 0 || Value == FWidth) return;
  FWidth = Value;
  PenModified();
}

void TPen::SetStyle(TPenStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  PenModified();
}

void TPen::SetMode(TPenMode Value) {
  if (Value == FMode) return;
  FMode = Value;
  // The mode belongs to the DC, so the handle stays; the canvas marks its pen invalid and sets the
  // new mode before it next needs the pen.
  Changed();
}

void TBrush::Assign(TPersistent* Source) {
  if (auto* b = dynamic_cast<TBrush*>(Source)) {
    if (b == this) return;
    // The bitmap is compared and taken over as a pointer, so both brushes then use the same bitmap
    // object and no pixels are copied.
    const bool sameBrush = FColor == b->FColor && FStyle == b->FStyle && FBitmap == b->FBitmap;
    FColor = b->FColor;
    FStyle = b->FStyle;
    FBitmap = b->FBitmap;
    if (sameBrush)
      Changed();
    else
      BrushModified();
    return;
  }
  TPersistent::Assign(Source);
}

TBrush::~TBrush() { FSpares.DeleteAll(); }

void TBrush::BrushModified() {
  HGDIOBJ dropped = nullptr;
  // A pattern or hatch has no valid key, so it is not put aside and ModifiedNow deletes it.
  if (FHandle && FOwnsHandle && FHandleKeyed) {
    dropped = FSpares.PutAside(FHandle, FHandleKey);
    FHandle = nullptr;
  }
  ModifiedNow();
  if (dropped) DeleteObject(dropped);
}

HBRUSH TBrush::GetHandle() {
  if (!FHandle) {
    // Solid and clear brushes are put aside and taken back; a pattern or
    // hatch is made anew (its bitmap may have changed, its origin is realised
    // when it is selected).
    const COLORREF c = COLORREF(ColorToRGB(FColor)) & 0xFFFFFF;
    const TKey key{c, FStyle};
    FHandleKeyed = !FBitmap && (FStyle == bsSolid || FStyle == bsClear);
    FHandleKey = key;
    FOwnsHandle = true;
    if (FHandleKeyed && (FHandle = FSpares.Take(key))) return static_cast<HBRUSH>(FHandle);
    HBRUSH h;
    // A bitmap takes precedence over the style, but an empty one is passed over and the style
    // decides. Asking the bitmap for its handle also frees the DC of its canvas, so the bitmap is
    // not selected there while the pattern is made.
    if (FBitmap && !FBitmap->Empty()) {
      h = CreatePatternBrush(FBitmap->GetHandle());
    } else {
      switch (FStyle) {
        case bsSolid: h = CreateSolidBrush(c); break;
        case bsClear: {
          LOGBRUSH lb{BS_HOLLOW, 0, 0};
          h = CreateBrushIndirect(&lb);
          break;
        }
        // Reached by the hatch styles. The sum works only while they stand in TBrushStyle in the
        // same order as the HS_ constants, beginning with bsHorizontal; a style put in between
        // would give the wrong hatch.
        default: h = CreateHatchBrush(int(FStyle) - int(bsHorizontal) + HS_HORIZONTAL, c); break;
      }
    }
    FHandle = h;
    FOwnsHandle = true;
  }
  return static_cast<HBRUSH>(FHandle);
}

void TBrush::SetColor(TColor Value) {
  // Setting a colour makes a clear brush solid, even if it is the colour the brush already has.
  // That is why the early return also asks for the style.
  if (Value == FColor && FStyle != bsClear) return;
  FColor = Value;
  if (FStyle == bsClear) FStyle = bsSolid;
  BrushModified();
}

void TBrush::SetStyle(TBrushStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  BrushModified();
}

void TBrush::SetBitmap(TBitmap* Value) {
  // Compares the pointer, not the pixels: setting the same bitmap again changes nothing and keeps
  // a handle already made from it.
  if (Value == FBitmap) return;
  FBitmap = Value;
  BrushModified();
}

// ===========================================================================
// Canvas

namespace {
// Indexed directly by the pen mode in CreatePen, so the entries must stand in the order of
// TPenMode.
const int kPenModes[] = {R2_BLACK,       R2_WHITE,       R2_NOP,        R2_NOT,         R2_COPYPEN,   R2_NOTCOPYPEN,
                         R2_MERGEPENNOT, R2_MASKPENNOT,  R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN, R2_NOTMERGEPEN,
                         R2_MASKPEN,     R2_NOTMASKPEN,  R2_XORPEN,     R2_NOTXORPEN};
}

TCanvas::TCanvas() : FFont(new TFont), FPen(new TPen), FBrush(new TBrush) {
  // The tools call back into this canvas on a change, and each handler touches the state of its
  // own tool alone. A change made through the tool itself therefore reaches the canvas without a
  // further call.
  FFont->OnChange = [this](TObject* s) { FontChanged(s); };
  FPen->OnChange = [this](TObject* s) { PenChanged(s); };
  FBrush->OnChange = [this](TObject* s) { BrushChanged(s); };
}

// Runs before the members are destroyed, so font, pen and brush are out of the DC by the time
// their handles are deleted. The DC itself is not deleted here; a class that creates one must
// delete it, as TBitmapCanvas does.
TCanvas::~TCanvas() { SetHandle(nullptr); }

HDC TCanvas::GetHandle() {
  // Asks for the complete state, so that a caller who draws with the DC directly finds the current
  // font, pen and brush selected.
  RequiredState({csHandleValid, csFontValid, csPenValid, csBrushValid});
  return FHandle;
}

void TCanvas::SetHandle(HDC Value) {
  if (FHandle == Value) return;
  if (FHandle) {
    // The outgoing DC gets its former objects back while FHandle still points to it. The new DC
    // starts with no tool selected by this canvas; they follow when a drawing call needs them.
    DeselectHandles();
    FHandle = nullptr;
    FState.Exclude(csHandleValid);
  }
  if (Value) {
    FHandle = Value;
    FState.Include(csHandleValid);
  }
}

void TCanvas::DeselectHandles() {
  if (!FHandle) return;
  if (FSelectedFont) {
    // Without a noted former object a stock object goes in instead, so that the canvas's own
    // handle leaves the DC in either case.
    SelectObject(FHandle, FOldFont ? FOldFont : GetStockObject(SYSTEM_FONT));
    FOldFont = nullptr;
    FSelectedFont = nullptr;
  }
  FState.Exclude(csFontValid);
  if (FSelectedPen) {
    SelectObject(FHandle, FOldPen ? FOldPen : GetStockObject(BLACK_PEN));
    FOldPen = nullptr;
    FSelectedPen = nullptr;
  }
  FState.Exclude(csPenValid);
  if (FSelectedBrush) {
    SelectObject(FHandle, FOldBrush ? FOldBrush : GetStockObject(HOLLOW_BRUSH));
    FOldBrush = nullptr;
    FSelectedBrush = nullptr;
  }
  FState.Exclude(csBrushValid);
}

void TCanvas::RequiredState(TCanvasState ReqState) {
  // Only what is missing is done, so a run of calls with unchanged tools costs a set comparison
  // each. The tool events take their flag out of FState again.
  const TCanvasState needed = ReqState - FState;
  if (needed.Empty()) return;
  if (needed.Contains(csHandleValid)) {
    CreateHandle();
    // CreateHandle may come back without a DC and without throwing, as the one of TBitmapCanvas
    // does; this is where that becomes an error.
    if (!FHandle) throw EInvalidOperation(L"Die Zeichenfläche gestattet kein Zeichnen");
    FState.Include(csHandleValid);
  }
  // The tools come after the handle because they are selected into FHandle.
  if (needed.Contains(csFontValid)) CreateFont();
  if (needed.Contains(csPenValid)) CreatePen();
  if (needed.Contains(csBrushValid)) CreateBrush();
}

void TCanvas::CreateFont() {
  // Selecting a font costs a font lookup in the system's GDI, more than
  // drawing a line of text: a handle still selected (a look that went to
  // another font and back) is not selected again.
  const HFONT font = FFont->GetHandle();
  // The second test catches a DC in which other code has selected a different font since;
  // FSelectedFont alone would not show that.
  if (FSelectedFont != font || GetCurrentObject(FHandle, OBJ_FONT) != font) {
    HGDIOBJ old = SelectObject(FHandle, font);
    // Keeps the first object displaced, which is the one the DC had before this canvas touched it.
    // Later selections displace the canvas's own fonts, and putting one of those back at the end
    // would leave it in the DC.
    if (!FOldFont) FOldFont = old;
    FSelectedFont = font;
  }
  // Set even if the font was not selected again, since a colour can change while the handle stays.
  SetTextColor(FHandle, COLORREF(ColorToRGB(FFont->GetColor())) & 0xFFFFFF);
  FState.Include(csFontValid);
}

void TCanvas::CreatePen() {
  // As the font: a header cell's edges go through three pen colours and
  // back, and a handle still selected is not selected again.
  const HPEN pen = FPen->GetHandle();
  if (FSelectedPen != pen || GetCurrentObject(FHandle, OBJ_PEN) != pen) {
    HGDIOBJ old = SelectObject(FHandle, pen);
    if (!FOldPen) FOldPen = old;
    FSelectedPen = pen;
  }
  // The mode can change without a new handle as well, so it is set outside the test above.
  SetROP2(FHandle, kPenModes[FPen->GetMode()]);
  FState.Include(csPenValid);
}

void TCanvas::CreateBrush() {
  HBRUSH b = FBrush->GetHandle();
  if (FSelectedBrush != b || GetCurrentObject(FHandle, OBJ_BRUSH) != b) {
    // Has GDI work out the origin of a pattern again when the brush is selected.
    UnrealizeObject(b);
    HGDIOBJ old = SelectObject(FHandle, b);
    if (!FOldBrush) FOldBrush = old;
    FSelectedBrush = b;
  }
  const COLORREF c = COLORREF(ColorToRGB(FBrush->GetColor())) & 0xFFFFFF;
  // The brush also decides how the background of text is drawn: a solid brush fills it with its
  // colour, other styles leave it alone. For those the background colour is the inverse of the
  // brush colour, so 0x0000FF gives 0xFFFF00.
  if (FBrush->GetStyle() == bsSolid) {
    SetBkColor(FHandle, c);
    SetBkMode(FHandle, OPAQUE);
  } else {
    SetBkColor(FHandle, ~c & 0xFFFFFF);
    SetBkMode(FHandle, TRANSPARENT);
  }
  FState.Include(csBrushValid);
}

void TCanvas::FontChanged(TObject*) {
  // The handle selected stays in the DC while the font keeps it alive (put
  // aside, it may come back); one about to be deleted is deselected now.
  if (FHandle && FSelectedFont && !FFont->Keeps(FSelectedFont)) {
    SelectObject(FHandle, FOldFont ? FOldFont : GetStockObject(SYSTEM_FONT));
    FOldFont = nullptr;
    FSelectedFont = nullptr;
  }
  // Cleared even if the handle stays selected, so that the next drawing call compares the handles
  // and sets the text colour again.
  FState.Exclude(csFontValid);
}

void TCanvas::PenChanged(TObject*) {
  // Called while the old handle still exists, see ModifiedNow; after the event it may be deleted,
  // so this is the moment to take it out of the DC.
  if (FHandle && FSelectedPen && !FPen->Keeps(FSelectedPen)) {
    SelectObject(FHandle, FOldPen ? FOldPen : GetStockObject(BLACK_PEN));
    FOldPen = nullptr;
    FSelectedPen = nullptr;
  }
  FState.Exclude(csPenValid);
}

void TCanvas::BrushChanged(TObject*) {
  if (FHandle && FSelectedBrush && !FBrush->Keeps(FSelectedBrush)) {
    SelectObject(FHandle, FOldBrush ? FOldBrush : GetStockObject(HOLLOW_BRUSH));
    FOldBrush = nullptr;
    FSelectedBrush = nullptr;
  }
  FState.Exclude(csBrushValid);
}

// Puts the former objects back and marks the three tools invalid; the DC is kept, and the next
// drawing call selects them again.
void TCanvas::Refresh() { DeselectHandles(); }

void TCanvas::Changed() {
  if (OnChange) OnChange(this);
}

void TCanvas::Changing() {
  if (OnChanging) OnChanging(this);
}

TRect TCanvas::GetClipRect() {
  RequiredState({csHandleValid});
  TRect r;
  GetClipBox(FHandle, r.ptr());
  return r;
}

TPoint TCanvas::GetPenPos() {
  RequiredState({csHandleValid});
  POINT p{};
  GetCurrentPositionEx(FHandle, &p);
  return TPoint(p);
}

void TCanvas::TextOut(Integer X, Integer Y, const UnicodeString& Text) {
  Changing();
  // The brush is needed for text too, because it sets the background colour and mode.
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  ExtTextOutW(FHandle, X, Y, UINT(FTextFlags), nullptr, Text.c_str(), UINT(Text.size()), nullptr);
  // Leaves the pen position behind the text, so that LineTo or more text can go on from there.
  MoveTo(X + TextWidth(Text), Y);
  Changed();
}

void TCanvas::TextRect(const TRect& Rect, Integer X, Integer Y, const UnicodeString& Text) {
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  UINT options = ETO_CLIPPED | UINT(FTextFlags);
  // With a clear brush the rectangle is not filled and what lies beneath stays visible; the text
  // is clipped to it either way.
  if (FBrush->GetStyle() != bsClear) options |= ETO_OPAQUE;
  ExtTextOutW(FHandle, X, Y, options, Rect.ptr(), Text.c_str(), UINT(Text.size()), nullptr);
  Changed();
}

TSize TCanvas::TextExtent(const UnicodeString& Text) {
  RequiredState({csHandleValid, csFontValid});
  SIZE s{0, 0};
  GetTextExtentPoint32W(FHandle, Text.c_str(), int(Text.size()), &s);
  return TSize{s.cx, s.cy};
}

Integer TCanvas::TextWidth(const UnicodeString& Text) { return TextExtent(Text).cx; }
Integer TCanvas::TextHeight(const UnicodeString& Text) { return TextExtent(Text).cy; }

void TCanvas::FillRect(const TRect& Rect) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  ::FillRect(FHandle, Rect.ptr(), FBrush->GetHandle());
  Changed();
}

void TCanvas::FrameRect(const TRect& Rect) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  ::FrameRect(FHandle, Rect.ptr(), FBrush->GetHandle());
  Changed();
}

void TCanvas::Rectangle(Integer X1, Integer Y1, Integer X2, Integer Y2) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Rectangle(FHandle, X1, Y1, X2, Y2);
  Changed();
}

void TCanvas::RoundRect(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::RoundRect(FHandle, X1, Y1, X2, Y2, X3, Y3);
  Changed();
}

void TCanvas::Ellipse(Integer X1, Integer Y1, Integer X2, Integer Y2) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Ellipse(FHandle, X1, Y1, X2, Y2);
  Changed();
}

void TCanvas::Polygon(const TPoint* Points, Integer Count) {
  // Returns before Changing(), so a call without points fires neither event. The cast below relies
  // on TPoint having the same layout as the system's POINT.
  if (!Points || Count <= 0) return;
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Polygon(FHandle, reinterpret_cast<const POINT*>(Points), Count);
  Changed();
}

void TCanvas::Polyline(const TPoint* Points, Integer Count) {
  if (!Points || Count <= 0) return;
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Polyline(FHandle, reinterpret_cast<const POINT*>(Points), Count);
  Changed();
}

void TCanvas::MoveTo(Integer X, Integer Y) {
  // Nothing is drawn, so no change event is fired and no tool is needed.
  RequiredState({csHandleValid});
  MoveToEx(FHandle, X, Y, nullptr);
}

void TCanvas::LineTo(Integer X, Integer Y) {
  Changing();
  // The brush matters here as well: its background colour and mode decide how the gaps of a dashed
  // pen look.
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::LineTo(FHandle, X, Y);
  Changed();
}

TColor TCanvas::GetPixels(Integer X, Integer Y) {
  RequiredState({csHandleValid});
  // For a point outside the clipping area GDI answers CLR_INVALID, which arrives here as -1.
  return TColor(GetPixel(FHandle, X, Y));
}

void TCanvas::SetPixels(Integer X, Integer Y, TColor Value) {
  Changing();
  RequiredState({csHandleValid, csPenValid});
  SetPixel(FHandle, X, Y, COLORREF(ColorToRGB(Value)) & 0xFFFFFF);
  Changed();
}

void TCanvas::FloodFill(Integer X, Integer Y, TColor Color, TFillStyle FillStyle) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  // With fsSurface the area having the given colour is filled; otherwise the fill spreads until it
  // meets that colour as a border.
  ExtFloodFill(FHandle, X, Y, COLORREF(ColorToRGB(Color)) & 0xFFFFFF,
               FillStyle == fsSurface ? FLOODFILLSURFACE : FLOODFILLBORDER);
  Changed();
}

void TCanvas::DrawFocusRect(const TRect& Rect) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  ::DrawFocusRect(FHandle, Rect.ptr());
  Changed();
}

void TCanvas::Draw(Integer X, Integer Y, TGraphic* Graphic) {
  // A missing or empty graphic returns before Changing(), so the listeners do not hear of a
  // drawing that does not happen.
  if (!Graphic || Graphic->Empty()) return;
  Changing();
  RequiredState({csHandleValid});
  SetBkColor(FHandle, COLORREF(ColorToRGB(FBrush->GetColor())) & 0xFFFFFF);
  Graphic->Draw(this, Bounds(X, Y, Graphic->GetWidth(), Graphic->GetHeight()));
  Changed();
}

void TCanvas::StretchDraw(const TRect& Rect, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  Changing();
  RequiredState({csHandleValid});
  Graphic->Draw(this, Rect);
  Changed();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
  if (!Canvas) return;
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  // The source canvas may not have a DC yet; this creates it before its handle is used in the call
  // below.
  Canvas->RequiredState({csHandleValid, csBrushValid});
  StretchBlt(FHandle, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), Canvas->FHandle, Source.Left, Source.Top,
             Source.Width(), Source.Height(), DWORD(FCopyMode));
  Changed();
}

void TCanvas::BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color) {
  if (!Bitmap || Bitmap->Empty()) return;
  // Draws part of a bitmap with one colour replaced by the brush. The part is copied, a one-bit
  // mask marks the pixels of that colour, the brush is merged in through the mask, and the result
  // is stretched to Dest with the copy mode.
  const int w = Source.Width(), h = Source.Height();
  if (w <= 0 || h <= 0) return;
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  HDC src = Bitmap->GetCanvas()->GetHandle();
  // Work copy of the source area.
  HBITMAP work = CreateCompatibleBitmap(FHandle, w, h);
  HBITMAP mask = CreateBitmap(w, h, 1, 1, nullptr);
  {
    // Both DCs end with this block and give back their bitmaps, so that the two DeleteObject calls
    // after it find them unselected.
    MemDC workDC(work), maskDC(mask);
    BitBlt(workDC, 0, 0, w, h, src, Source.Left, Source.Top, SRCCOPY);
    // Mask: 1 where the source has the key colour.
    const COLORREF oldBk = SetBkColor(src, COLORREF(ColorToRGB(Color)) & 0xFFFFFF);
    // Copying colour to one bit gives 1 where a pixel equals the background colour of the source
    // DC. The key colour is the background for this one step and the former one is put back.
    BitBlt(maskDC, 0, 0, w, h, src, Source.Left, Source.Top, SRCCOPY);
    SetBkColor(src, oldBk);
    // Where the mask is set take the brush, elsewhere keep the copy.
    HGDIOBJ oldBrush = SelectObject(workDC, FBrush->GetHandle());
    // From one bit back to colour, 1 becomes the background and 0 the text colour. White and black
    // turn the mask into all ones and all zeros, which the merging below needs to take either
    // brush or copy whole.
    SetBkColor(workDC, RGB(255, 255, 255));
    SetTextColor(workDC, RGB(0, 0, 0));
    BitBlt(workDC, 0, 0, w, h, maskDC, 0, 0, 0x00E20746);
    SelectObject(workDC, oldBrush);
    StretchBlt(FHandle, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), workDC, 0, 0, w, h, DWORD(FCopyMode));
  }
  DeleteObject(mask);
  DeleteObject(work);
  Changed();
}

// ===========================================================================
// TGraphic

void TGraphic::SetSize(Integer AWidth, Integer AHeight) {
  // Sets the sides one after the other. TBitmap has its own version that changes both with one new
  // image.
  SetWidth(AWidth);
  SetHeight(AHeight);
}

void TGraphic::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  Changed(this);
}

void TGraphic::SetModified(bool Value) {
  // Setting the flag goes through Changed() and so calls the listeners; clearing it is silent.
  if (Value) Changed(this);
  else FModified = false;
}

void TGraphic::Changed(TObject*) {
  FModified = true;
  // The sender is not passed on: listeners get the graphic itself.
  if (OnChange) OnChange(this);
}

void TGraphic::LoadFromFile(const UnicodeString& FileName) {
  TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream);
}

void TGraphic::SaveToFile(const UnicodeString& FileName) {
  TFileStream stream(FileName, fmCreate);
  SaveToStream(&stream);
}

void TGraphic::LoadFromClipboardFormat(Word, HANDLE, HPALETTE) {
  // Where a class without its own clipboard code ends; TBitmap also comes here for formats it does
  // not handle.
  throw EInvalidGraphic(L"Nicht unterstütztes Zwischenablageformat");
}

void TGraphic::SaveToClipboardFormat(Word&, HANDLE&, HPALETTE&) {
  throw EInvalidGraphic(L"Nicht unterstütztes Zwischenablageformat");
}

void TGraphic::AssignTo(TPersistent* Dest) {
  // Any graphic converts to a bitmap by drawing it on white.
  if (auto* bmp = dynamic_cast<TBitmap*>(Dest)) {
    // Emptied first, so that setting the pixel format does not convert an old image that is about
    // to be replaced.
    bmp->SetSize(0, 0);
    bmp->SetPixelFormat(pf24bit);
    bmp->SetSize(GetWidth(), GetHeight());
    if (!bmp->Empty()) {
      TCanvas* c = bmp->GetCanvas();
      c->GetBrush()->SetColor(clWhite);
      c->GetBrush()->SetStyle(bsSolid);
      c->FillRect(Rect(0, 0, GetWidth(), GetHeight()));
      c->Draw(0, 0, this);
    }
    return;
  }
  TPersistent::AssignTo(Dest);
}


// ===========================================================================
// TBitmap

TBitmapCanvas::~TBitmapCanvas() { FreeContext(); }

void TBitmapCanvas::CreateHandle() {
  HDC dc = CreateCompatibleDC(nullptr);
  // Returns without a DC if the system gives none; RequiredState then throws.
  if (!dc) return;
  // The bitmap that was in the DC is kept for FreeContext. A bitmap object without an image
  // selects nothing and gets the bare DC.
  if (FBitmap->FHandle) FOldBitmap = static_cast<HBITMAP>(SelectObject(dc, FBitmap->FHandle));
  SetHandle(dc);
}

void TBitmapCanvas::Changed() {
  // The canvas's own listeners come first, then the bitmap, which drops its cached palette and
  // passes the event on to its listeners.
  TCanvas::Changed();
  FBitmap->Changed(FBitmap);
}

void TBitmapCanvas::FreeContext() {
  if (!FHandle) return;
  // Kept in a local because SetHandle(nullptr) takes the tools out and clears FHandle. Then the
  // former bitmap goes back in, which frees ours for other DCs, and the DC is deleted. The canvas
  // object stays usable and makes a new DC when it is needed.
  HDC dc = FHandle;
  SetHandle(nullptr);
  if (FOldBitmap) SelectObject(dc, FOldBitmap);
  FOldBitmap = nullptr;
  DeleteDC(dc);
}

TBitmap::TBitmap() = default;

TBitmap::TBitmap(Integer AWidth, Integer AHeight) { SetSize(AWidth, AHeight); }

TBitmap::~TBitmap() {
  // The canvas goes first: its destructor takes the bitmap out of the DC, without which the bitmap
  // could not be deleted.
  FCanvas.reset();
  FreeHandle();
}

void TBitmap::FreeHandle() {
  // The canvas has to let go before the bitmap is deleted. Width, height and pixel format stay as
  // they are; ReplaceHandle, which calls this, writes them next.
  if (FCanvas) FCanvas->FreeContext();
  if (FPalette) DeleteObject(FPalette);
  FPalette = nullptr;
  if (FHandle) DeleteObject(FHandle);
  FHandle = nullptr;
  FBits = nullptr;
  FStride = 0;
}

void TBitmap::NewDIB(Integer AWidth, Integer AHeight, TPixelFormat Format, const RGBQUAD* Colors, int ColorCount,
                     HBITMAP& Out, void*& Bits) const {
  Out = nullptr;
  Bits = nullptr;
  // A size without area is no error: both outputs stay null, and SetSize keeps such a bitmap as
  // empty.
  if (AWidth <= 0 || AHeight <= 0) return;
  const int bpp = BitsPerPixel(Format);
  // Counted in 64 bits, so a product beyond 2 GB is seen rather than wrapped. 30000 by 30000 at 24
  // bits needs 2,700,000,000 bytes and is refused.
  if (int64_t(StrideOf(AWidth, bpp)) * AHeight > 0x7FFFFFFF)
    throw EOutOfResources(L"Nicht genügend Speicher für ein Bitmap dieser Größe");
  // Room for the largest colour table. The three masks of the 16-bit format go in the same place,
  // right behind the header, where GDI looks for either.
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colors[256];
  } bi{};
  bi.h.biSize = sizeof(BITMAPINFOHEADER);
  bi.h.biWidth = AWidth;
  // A positive height stores the bottom row first. GetScanLine, the saving code and the plain copy
  // in LoadFromBitmapInfo rely on that order.
  bi.h.biHeight = AHeight;
  bi.h.biPlanes = 1;
  bi.h.biBitCount = WORD(bpp);
  bi.h.biCompression = BI_RGB;
  // Without masks GDI takes 16 bits as 5-5-5, which is pf15bit here; the 5-6-5 layout of pf16bit
  // has to be stated.
  if (Format == pf16bit) {
    bi.h.biCompression = BI_BITFIELDS;
    const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
    std::memcpy(bi.colors, masks, sizeof masks);
  } else if (bpp <= 8) {
    std::vector<RGBQUAD> def = DefaultColors(bpp);
    // Entries the caller does not supply are filled from the default table, so a short table, or
    // none, still gives a complete one.
    for (int i = 0; i < (1 << bpp); ++i) bi.colors[i] = (Colors && i < ColorCount) ? Colors[i] : def[i];
  }
  Out = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, &Bits, nullptr, 0);
  if (!Out) throw EOutOfResources(L"Nicht genügend Speicher für ein Bitmap dieser Größe");
}

void TBitmap::ReplaceHandle(HBITMAP H, void* Bits, Integer W, Integer H2, TPixelFormat F) {
  // Takes over H and frees the old image, so whatever is needed from that one must have been
  // copied before. No listener is called here; the callers do that when their work is complete.
  FreeHandle();
  FHandle = H;
  FBits = static_cast<Byte*>(Bits);
  FWidth = W;
  FHeight = H2;
  FPixelFormat = F;
  FStride = H ? StrideOf(W, BitsPerPixel(F)) : 0;
}

void TBitmap::SetSize(Integer AWidth, Integer AHeight) {
  // One side may be zero: SetSize(10, 0) stores the numbers without an image, and a later
  // SetSize(10, 20) creates it. Negative sides throw before the old image is touched.
  if (AWidth < 0 || AHeight < 0) throw EInvalidGraphicOperation(L"Ungültige Bitmap-Größe");
  if (AWidth == FWidth && AHeight == FHeight) return;
  HBITMAP h;
  void* bits;
  std::vector<RGBQUAD> colors;
  const int bpp = BitsPerPixel(FPixelFormat);
  if (FHandle && bpp <= 8) {
    MemDC dc(FHandle);
    colors.resize(size_t(1) << bpp);
    GetDIBColorTable(dc, 0, UINT(colors.size()), colors.data());
  }
  NewDIB(AWidth, AHeight, FPixelFormat, colors.empty() ? nullptr : colors.data(), int(colors.size()), h, bits);
  if (h) {
    // New area is white, the old image is kept at the top left.
    GdiFlush();
    const Integer stride = StrideOf(AWidth, bpp);
    if (bpp <= 8) {
      const int white = colors.empty() ? WhiteIndex(bpp) : NearestIndex(colors, 255, 255, 255);
      // One byte holds several pixels at low depths, so the index of white is repeated in it: at 4
      // bits index 15 * 17 = 0xFF and index 7 * 17 = 0x77, the same number in both halves.
      const Byte fill = bpp == 8 ? Byte(white) : bpp == 4 ? Byte(white * 17) : Byte(white ? 0xFF : 0);
      std::memset(bits, fill, size_t(stride) * AHeight);
    } else {
      // All bits set is white at these depths; at 32 bits the fourth byte becomes 255 with the
      // others.
      std::memset(bits, 0xFF, size_t(stride) * AHeight);
    }
    if (FHandle) {
      if (FCanvas) FCanvas->FreeContext();
      MemDC src(FHandle), dst(h);
      // Copies just the part that both sizes share, so shrinking cuts at the right and bottom
      // edges.
      BitBlt(dst, 0, 0, std::min(AWidth, FWidth), std::min(AHeight, FHeight), src, 0, 0, SRCCOPY);
    }
  }
  ReplaceHandle(h, bits, AWidth, AHeight, FPixelFormat);
  Changed(this);
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
  if (Value == FPixelFormat) return;
  if (Value == pfCustom) throw EInvalidGraphicOperation(L"Ungültiges Pixelformat");
  // Without an image there is nothing to convert; the format is noted for the one made later, and
  // no event is fired.
  if (!FHandle) {
    FPixelFormat = Value;
    return;
  }
  HBITMAP h;
  void* bits;
  // No colours are passed, so a target of up to 8 bits gets the default table and BitBlt maps the
  // pixels to it. Going down in depth therefore loses colours.
  NewDIB(FWidth, FHeight, Value, nullptr, 0, h, bits);
  if (FCanvas) FCanvas->FreeContext();
  {
    MemDC src(FHandle), dst(h);
    BitBlt(dst, 0, 0, FWidth, FHeight, src, 0, 0, SRCCOPY);
  }
  ReplaceHandle(h, bits, FWidth, FHeight, Value);
  Changed(this);
}

TCanvas* TBitmap::GetCanvas() {
  // Made on first use and kept as long as the bitmap lives. Other methods free just its DC, so the
  // pointer stays valid and font, pen and brush keep their settings.
  if (!FCanvas) {
    FCanvas.reset(new TBitmapCanvas(this));
  }
  return FCanvas.get();
}

HBITMAP TBitmap::GetHandle() {
  // A bitmap can be selected into one DC only: let go of it before anyone else uses it.
  if (FCanvas) FCanvas->FreeContext();
  // GDI may hold back drawing calls; they have to be finished before the pixels are read by other
  // means.
  GdiFlush();
  return FHandle;
}

void TBitmap::SetHandle(HBITMAP Value) {
  if (Value == FHandle) return;
  // The bitmap takes Value over: it is either kept as the own image or copied and then deleted.
  // Null empties the bitmap but keeps the pixel format for the next image.
  if (!Value) {
    ReplaceHandle(nullptr, nullptr, 0, 0, FPixelFormat);
    Changed(this);
    return;
  }
  DIBSECTION ds{};
  // The length answered tells the kinds apart: a DIB section fills the whole structure, a device
  // bitmap just the BITMAP part at its beginning.
  const int got = GetObjectW(Value, sizeof ds, &ds);
  if (got == 0) throw EInvalidGraphic(L"Ungültiges Bitmap-Handle");
  const int bpp = ds.dsBm.bmBitsPixel * ds.dsBm.bmPlanes;
  TPixelFormat f = bpp == 1 ? pf1bit : bpp == 4 ? pf4bit : bpp == 8 ? pf8bit : bpp == 24 ? pf24bit : pf32bit;
  if (bpp == 16) f = pf16bit;
  // Kept as it is only if its pixels are in memory and bottom-up, the layout FBits and FStride
  // describe. 16-bit images take the other way, because this structure's field sizes are not
  // examined here and the copy is made as 5-6-5.
  if (got == int(sizeof(DIBSECTION)) && ds.dsBm.bmBits && ds.dsBmih.biHeight > 0 && bpp != 16) {
    ReplaceHandle(Value, ds.dsBm.bmBits, ds.dsBm.bmWidth, ds.dsBm.bmHeight, f);
    Changed(this);
    return;
  }
  // Device bitmap, top-down or 16-bit DIB: convert into our own DIB.
  HBITMAP h;
  void* bits;
  NewDIB(ds.dsBm.bmWidth, ds.dsBm.bmHeight, f, nullptr, 0, h, bits);
  if (h) {
    MemDC src(Value), dst(h);
    BitBlt(dst, 0, 0, ds.dsBm.bmWidth, ds.dsBm.bmHeight, src, 0, 0, SRCCOPY);
  }
  // After the block above has deselected it. The pixels are in the new image by now.
  DeleteObject(Value);
  ReplaceHandle(h, bits, ds.dsBm.bmWidth, ds.dsBm.bmHeight, f);
  Changed(this);
}

HPALETTE TBitmap::GetPalette() {
  // Made on request and kept until the next Changed(), which deletes it. The bitmap owns the
  // palette, so a caller must not delete it or hold on to it past a change. Depths above 8 bits
  // have none.
  if (!FHandle || BitsPerPixel(FPixelFormat) > 8) return nullptr;
  if (!FPalette) {
    const int n = 1 << BitsPerPixel(FPixelFormat);
    std::vector<RGBQUAD> colors(n);
    {
      if (FCanvas) FCanvas->FreeContext();
      MemDC dc(FHandle);
      GetDIBColorTable(dc, 0, n, colors.data());
    }
    // LOGPALETTE already contains one entry, so the buffer is one entry larger than needed.
    std::vector<Byte> buf(sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = WORD(n);
    for (int i = 0; i < n; ++i)
      lp->palPalEntry[i] = PALETTEENTRY{colors[i].rgbRed, colors[i].rgbGreen, colors[i].rgbBlue, 0};
    FPalette = CreatePalette(lp);
  }
  return FPalette;
}

void TBitmap::SetPalette(HPALETTE Value) {
  // Ignored without an error when there is no image or no colour table to change. The pixels keep
  // their indexes, so a new table changes the colours they show.
  if (!Value || !FHandle || BitsPerPixel(FPixelFormat) > 8) return;
  const int n = 1 << BitsPerPixel(FPixelFormat);
  std::vector<PALETTEENTRY> pe(n);
  const UINT got = GetPaletteEntries(Value, 0, n, pe.data());
  std::vector<RGBQUAD> colors(got);
  // Palette entries store red first and RGBQUAD blue first, so the fields are copied by name.
  for (UINT i = 0; i < got; ++i) colors[i] = RGBQUAD{pe[i].peBlue, pe[i].peGreen, pe[i].peRed, 0};
  if (FCanvas) FCanvas->FreeContext();
  {
    MemDC dc(FHandle);
    SetDIBColorTable(dc, 0, got, colors.data());
  }
  if (FPalette) DeleteObject(FPalette);
  FPalette = nullptr;
  Changed(this);
}

TColor TBitmap::GetTransparentColor() {
  if (Empty()) return clDefault;
  // A fixed colour is answered as it was set. An empty bitmap gives clDefault in both modes, since
  // there is no pixel to look at.
  if (FTransparentMode == tmFixed) return FTransparentColor;
  // Automatic: the bottom-left pixel.
  return GetCanvas()->GetPixels(0, FHeight - 1);
}

void TBitmap::SetTransparentColor(TColor Value) {
  // Colour and mode go together: clDefault means automatic, other colours mean fixed. The early
  // return needs both to match.
  if (Value == FTransparentColor && FTransparentMode == (Value == clDefault ? tmAuto : tmFixed)) return;
  FTransparentMode = Value == clDefault ? tmAuto : tmFixed;
  FTransparentColor = Value;
  Changed(this);
}

void TBitmap::SetTransparentMode(TTransparentMode Value) {
  if (Value == FTransparentMode) return;
  // With an image present, going to the fixed mode pins the colour that the automatic rule gives
  // at this moment; later drawing in the bottom-left corner no longer changes it.
  if (Value == tmAuto) SetTransparentColor(clDefault);
  else SetTransparentColor(GetTransparentColor());
}

void* TBitmap::GetScanLine(Integer Row) {
  // An empty bitmap has no valid row, so row 0 throws there too.
  if (!FHandle || Row < 0 || Row >= FHeight)
    throw EInvalidGraphicOperation(L"Zeilenindex außerhalb des gültigen Bereichs");
  GdiFlush();
  // Row 0 is the top of the picture and the last in memory: with 10 rows it starts at 9 * FStride.
  // The pointer holds until the image is replaced. Writing through it fires no event, so the one
  // who writes has to report the change.
  return FBits + size_t(FHeight - 1 - Row) * size_t(FStride);
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (Empty() || !ACanvas) return;
  HDC dst = ACanvas->GetHandle();
  HDC src = GetCanvas()->GetHandle();
  if (FAlphaFormat != afIgnored && BitsPerPixel(FPixelFormat) == 32) {
    GdiFlush();
    const size_t n = size_t(FWidth) * FHeight;
    // 32-bit rows have no padding, so the image is one run of n * 4 bytes. The blending needs
    // colours multiplied by their alpha, and that is done in a copy so that the image keeps its
    // own values.
    std::vector<Byte> pre(FBits, FBits + n * 4);
    if (FAlphaFormat == afDefined)
      for (size_t i = 0; i < n; ++i) {
        Byte* px = &pre[i * 4];
        // Multiplies with rounding to the nearest: colour 200 at alpha 128 gives (25600 + 127) /
        // 255 = 100. Alpha 255 leaves a colour as it is and alpha 0 makes it zero. Another format
        // than afDefined skips this and uses the bytes unchanged.
        for (int c = 0; c < 3; ++c) px[c] = Byte((px[c] * px[3] + 127) / 255);
      }
    AlphaDrawBGRA(dst, Rect, pre.data(), FWidth, FHeight, true);
  } else if (GetTransparent()) {
    const COLORREF key = COLORREF(ColorToRGB(GetTransparentColor())) & 0xFFFFFF;
    // Pixels equal to the key are left out. The copy mode of the canvas has no say here, nor in
    // the alpha case above.
    GdiTransparentBlt(dst, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), src, 0, 0, FWidth, FHeight, key);
  } else {
    // When shrinking, surplus rows and columns are dropped instead of being combined bit by bit,
    // which would spoil colours. A monochrome image keeps the mode the DC has.
    if (!GetMonochrome()) SetStretchBltMode(dst, STRETCH_DELETESCANS);
    StretchBlt(dst, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), src, 0, 0, FWidth, FHeight,
               DWORD(ACanvas->GetCopyMode()));
  }
}

void TBitmap::Changed(TObject* Sender) {
  // The palette was made from a state that may no longer hold; GetPalette builds a new one when
  // asked.
  if (FPalette) {
    DeleteObject(FPalette);
    FPalette = nullptr;
  }
  TGraphic::Changed(Sender);
}

void TBitmap::Assign(TPersistent* Source) {
  if (Source == this) return;
  if (!Source) {
    ReplaceHandle(nullptr, nullptr, 0, 0, FPixelFormat);
    Changed(this);
    return;
  }
  if (auto* b = dynamic_cast<TBitmap*>(Source)) {
    HBITMAP h = nullptr;
    void* bits = nullptr;
    if (b->FHandle) {
      std::vector<RGBQUAD> colors;
      const int bpp = BitsPerPixel(b->FPixelFormat);
      // The source's canvas has to let go of its bitmap before the MemDC below can select it to
      // read the colour table. Its DC comes back on next use.
      if (b->FCanvas) b->FCanvas->FreeContext();
      if (bpp <= 8) {
        colors.resize(size_t(1) << bpp);
        MemDC dc(b->FHandle);
        GetDIBColorTable(dc, 0, UINT(colors.size()), colors.data());
      }
      NewDIB(b->FWidth, b->FHeight, b->FPixelFormat, colors.data(), int(colors.size()), h, bits);
      GdiFlush();
      // Size and format are the same, so the rows are equally long and the pixels can be copied as
      // one run. This gives the bitmap pixels of its own; later changes to either do not show in
      // the other.
      std::memcpy(bits, b->FBits, size_t(b->FStride) * b->FHeight);
    }
    ReplaceHandle(h, bits, b->FWidth, b->FHeight, b->FPixelFormat);
    FTransparent = b->FTransparent;
    FTransparentMode = b->FTransparentMode;
    FTransparentColor = b->FTransparentColor;
    FAlphaFormat = b->FAlphaFormat;
    Changed(this);
    return;
  }
  TGraphic::Assign(Source);
}

void TBitmap::SetAlphaFormat(TAlphaFormat Value) {
  if (Value == FAlphaFormat) return;
  FAlphaFormat = Value;
  Changed(this);
}

void TBitmap::Dormant() {
  // Gives up the DC and nothing else; the image and its pixels stay in memory.
  if (FCanvas) FCanvas->FreeContext();
}

// Does nothing: the bitmap keeps no second form of the image that could be dropped.
void TBitmap::FreeImage() {}

bool TBitmap::CanLoadFromStream(TStream* Stream) { return Peek(Stream, 2) == "BM"; }

void TBitmap::LoadFromBitmapInfo(const BITMAPINFOHEADER& Header, const RGBQUAD* Colors, int ColorCount,
                                 const DWORD* Masks, const Byte* Bits, size_t BitsSize) {
  // Expects a header that ParseDibHeader has checked. Picks the nearest own format, copies the
  // rows if source and target have the same layout and otherwise has GDI convert them. The old
  // image is replaced in the last line, so an exception before it leaves the bitmap as it was.
  // Changed() is left to the callers.
  const int bpp = Header.biBitCount;
  const Integer w = Header.biWidth;
  const Integer h = std::abs(Header.biHeight);
  const bool topDown = Header.biHeight < 0;
  TPixelFormat f;
  // direct means that the rows can be copied byte for byte. Uncompressed data starts as such; the
  // masks below may still decide otherwise.
  bool direct = Header.biCompression == BI_RGB;
  switch (bpp) {
    case 1: f = pf1bit; break;
    case 4: f = pf4bit; break;
    case 8: f = pf8bit; break;
    case 16:
      // 16 bits without masks are 5-5-5. With masks the two usual layouts keep 16 bits, and an
      // unusual one goes to 24 bits, where each colour has room for 8.
      f = pf15bit;
      if (Masks) {
        if (Masks[0] == 0xF800 && Masks[1] == 0x07E0 && Masks[2] == 0x001F) {
          f = pf16bit;
          direct = true;
        } else if (Masks[0] == 0x7C00 && Masks[1] == 0x03E0 && Masks[2] == 0x001F) {
          direct = true;
        } else {
          f = pf24bit;
        }
      }
      break;
    case 24: f = pf24bit; break;
    default:
      f = pf32bit;
      // Masks that describe the usual order blue, green, red in memory make the data the same as
      // an uncompressed 32-bit image.
      if (Masks) direct = Masks[0] == 0xFF0000 && Masks[1] == 0xFF00 && Masks[2] == 0xFF;
      break;
  }
  HBITMAP hb;
  void* bits;
  NewDIB(w, h, f, Colors, ColorCount, hb, bits);
  if (direct) {
    const size_t stride = size_t(StrideOf(w, bpp));
    // hb is not yet owned by the bitmap at this point, so it has to be deleted here before the
    // exception leaves.
    if (BitsSize < stride * h) {
      DeleteObject(hb);
      BadBitmap(L"Bilddaten unvollständig");
    }
    auto* dst = static_cast<Byte*>(bits);
    for (Integer y = 0; y < h; ++y) {
      // A top-down source is turned over while copying: with 3 rows, target row 0 takes source row
      // 2. Whole rows are copied with their padding.
      const Integer srcRow = topDown ? h - 1 - y : y;
      std::memcpy(dst + size_t(y) * stride, Bits + size_t(srcRow) * stride, stride);
    }
  } else {
    // Run-length or unusual masks: the system decodes into our DIB.
    struct {
      BITMAPINFOHEADER h;
      RGBQUAD colors[256];
    } bi{};
    bi.h = Header;
    bi.h.biSize = sizeof(BITMAPINFOHEADER);
    bi.h.biSizeImage = DWORD(BitsSize);
    // The table holds as many entries as the file gave, which can be fewer than the depth allows;
    // without the count GDI would expect the full table.
    bi.h.biClrUsed = bpp <= 8 ? DWORD(ColorCount) : 0;
    // Masks and colour table share the place behind the header, as in NewDIB, and a checked header
    // does not have both.
    if (Masks) std::memcpy(bi.colors, Masks, 12);
    else if (bpp <= 8) std::memcpy(bi.colors, Colors, sizeof(RGBQUAD) * ColorCount);
    HDC dc = GetDC(nullptr);
    const int lines = SetDIBits(dc, hb, 0, UINT(h), Bits, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    if (lines == 0) {
      DeleteObject(hb);
      BadBitmap(L"Bilddaten können nicht gelesen werden");
    }
  }
  ReplaceHandle(hb, bits, w, h, f);
}

void TBitmap::LoadPackedDIB(const void* Data, size_t Size) {
  const auto* p = static_cast<const Byte*>(Data);
  DibHeader dh;
  const size_t used = ParseDibHeader(p, Size, dh);
  const size_t need = DibImageSize(dh.h);
  // Surplus bytes at the end are allowed, which matters for clipboard memory that can be larger
  // than its content. A size of zero comes from run-length data without biSizeImage and is
  // refused.
  if (Size - used < need || need == 0) BadBitmap(L"Bilddaten unvollständig");
  LoadFromBitmapInfo(dh.h, dh.colors.data(), int(dh.colors.size()), dh.hasMasks ? dh.masks : nullptr, p + used, need);
  Changed(this);
}

void TBitmap::LoadFromStream(TStream* Stream) {
  const Int64 start = Stream->GetPosition();
  const std::string data = ReadRest(Stream);
  if (data.empty()) {
    // Nothing left: an empty bitmap, as the class library reads it.
    ReplaceHandle(nullptr, nullptr, 0, 0, FPixelFormat);
    Changed(this);
    return;
  }
  const auto* p = reinterpret_cast<const Byte*>(data.data());
  if (data.size() < sizeof(BITMAPFILEHEADER) || p[0] != 'B' || p[1] != 'M') {
    // Puts the position back, so that the stream can be tried with another reader.
    Stream->SetPosition(start);
    BadBitmap(L"keine Bitmap-Datei");
  }
  BITMAPFILEHEADER fh;
  std::memcpy(&fh, p, sizeof fh);
  try {
    DibHeader dh;
    const size_t headerEnd = sizeof fh + ParseDibHeader(p + sizeof fh, data.size() - sizeof fh, dh);
    // The bits start at bfOffBits when that points behind the headers.
    size_t bitsAt = headerEnd;
    // A gap between the headers and the pixels is skipped this way. An offset that points into the
    // headers or past the data is not used, and the pixels are then expected right after the
    // headers.
    if (fh.bfOffBits >= headerEnd && fh.bfOffBits < data.size()) bitsAt = fh.bfOffBits;
    const size_t need = DibImageSize(dh.h);
    if (need == 0 || data.size() - bitsAt < need) BadBitmap(L"Bilddaten unvollständig");
    LoadFromBitmapInfo(dh.h, dh.colors.data(), int(dh.colors.size()), dh.hasMasks ? dh.masks : nullptr, p + bitsAt,
                       need);
    // Leaves the stream just behind the pixels, since ReadRest has taken it to the end; what
    // follows can be read by others.
    Stream->SetPosition(start + Int64(bitsAt + need));
  } catch (...) {
    Stream->SetPosition(start);
    throw;
  }
  Changed(this);
}

std::string TBitmap::SavePackedDIB() {
  // Header, then masks or colour table, then the rows as they lie in memory. The form has no file
  // header; SaveToStream puts one in front, and the clipboard takes it as it is. Without an image
  // the string is empty, which the callers test.
  std::string out;
  if (!FHandle) return out;
  const int bpp = BitsPerPixel(FPixelFormat);
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = FWidth;
  h.biHeight = FHeight;
  h.biPlanes = 1;
  h.biBitCount = WORD(bpp);
  h.biCompression = FPixelFormat == pf16bit ? BI_BITFIELDS : BI_RGB;
  // 10 by 4 pixels at 24 bits have rows of 32 bytes, 30 of them used, and so 128 bytes of pixels.
  h.biSizeImage = DWORD(size_t(FStride) * FHeight);
  out.append(reinterpret_cast<const char*>(&h), sizeof h);
  if (FPixelFormat == pf16bit) {
    const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
    out.append(reinterpret_cast<const char*>(masks), sizeof masks);
  } else if (bpp <= 8) {
    // The table is written in full for the depth, and biClrUsed stays 0, which readers take to
    // mean the same.
    std::vector<RGBQUAD> colors(size_t(1) << bpp);
    if (FCanvas) FCanvas->FreeContext();
    MemDC dc(FHandle);
    GetDIBColorTable(dc, 0, UINT(colors.size()), colors.data());
    out.append(reinterpret_cast<const char*>(colors.data()), colors.size() * sizeof(RGBQUAD));
  }
  GdiFlush();
  out.append(reinterpret_cast<const char*>(FBits), size_t(FStride) * FHeight);
  return out;
}

void TBitmap::SaveToStream(TStream* Stream) {
  const std::string dib = SavePackedDIB();
  if (dib.empty()) return;
  // The offset of the pixels is the file header plus everything in dib that is not pixels. At 2 by
  // 2 and 24 bits dib has 40 + 16 bytes, so the offset is 14 + 56 - 16 = 54.
  DWORD headers = sizeof(BITMAPFILEHEADER) + DWORD(dib.size()) - DWORD(size_t(FStride) * FHeight);
  BITMAPFILEHEADER fh{};
  // Stored low byte first, this gives the letters BM that CanLoadFromStream looks for.
  fh.bfType = 0x4D42;
  fh.bfSize = DWORD(sizeof fh + dib.size());
  fh.bfOffBits = headers;
  WriteBytes(Stream, &fh, sizeof fh);
  WriteBytes(Stream, dib.data(), dib.size());
}

void TBitmap::ReadData(TStream* Stream) {
  Integer size = 0;
  // A length of four bytes goes before the image, the counterpart of WriteData. It is compared
  // with what the stream still holds before memory of that size is requested.
  Stream->ReadBuffer(&size, 4);
  if (size < 0 || Int64(size) > Stream->GetSize() - Stream->GetPosition())
    throw EInvalidGraphic(L"Ungültiges Bitmap: Datenlänge");
  // LoadFromStream reads to the end of its stream. A stream of its own keeps it from taking in the
  // data that follows in the outer one.
  TMemoryStream part;
  if (size) {
    std::string buf(size_t(size), '\0');
    Stream->ReadBuffer(buf.data(), size);
    part.WriteBuffer(buf.data(), size);
    part.SetPosition(0);
  }
  LoadFromStream(&part);
}

void TBitmap::WriteData(TStream* Stream) {
  TMemoryStream part;
  SaveToStream(&part);
  // The size has to be known before the first byte is written, so the image goes to memory first.
  // An empty bitmap writes just the number 0, which ReadData turns into an empty bitmap again.
  const Integer size = Integer(part.GetSize());
  Stream->WriteBuffer(&size, 4);
  if (size) Stream->WriteBuffer(part.GetMemory(), size);
}

void TBitmap::LoadFromResourceName(HINSTANCE Instance, const UnicodeString& ResName) {
  HRSRC res = FindResourceW(Instance, ResName.c_str(), MAKEINTRESOURCEW(2) /* RT_BITMAP */);
  if (!res) throw EResNotFound(L"Ressource " + ResName + L" nicht gefunden");
  HGLOBAL g = LoadResource(Instance, res);
  const void* data = g ? LockResource(g) : nullptr;
  if (!data) throw EResNotFound(L"Ressource " + ResName + L" nicht gefunden");
  // A bitmap resource has no file header, so it is read as a packed DIB. The memory belongs to the
  // loaded module and is not freed here.
  LoadPackedDIB(data, SizeofResource(Instance, res));
}

void TBitmap::LoadFromResourceID(HINSTANCE Instance, Integer ResID) {
  HRSRC res = FindResourceW(Instance, MAKEINTRESOURCEW(ResID), MAKEINTRESOURCEW(2));
  if (!res) throw EResNotFound(L"Ressource " + std::to_wstring(ResID) + L" nicht gefunden");
  HGLOBAL g = LoadResource(Instance, res);
  const void* data = g ? LockResource(g) : nullptr;
  if (!data) throw EResNotFound(L"Ressource " + std::to_wstring(ResID) + L" nicht gefunden");
  LoadPackedDIB(data, SizeofResource(Instance, res));
}

void TBitmap::LoadFromClipboardFormat(Word AFormat, HANDLE AData, HPALETTE) {
  if (!AData) throw EInvalidGraphic(L"Keine Bilddaten in der Zwischenablage");
  if (AFormat == CF_DIB) {
    const SIZE_T size = GlobalSize(AData);
    const void* p = GlobalLock(AData);
    if (!p) throw EInvalidGraphic(L"Keine Bilddaten in der Zwischenablage");
    try {
      LoadPackedDIB(p, size);
    } catch (...) {
      // The memory has to be unlocked on the way out of an exception too, as the clipboard still
      // owns it.
      GlobalUnlock(AData);
      throw;
    }
    GlobalUnlock(AData);
    return;
  }
  if (AFormat == CF_BITMAP) {
    // The clipboard keeps its bitmap: work on a copy.
    BITMAP bm{};
    if (!GetObjectW(AData, sizeof bm, &bm)) throw EInvalidGraphic(L"Ungültiges Bitmap-Handle");
    HBITMAP h;
    void* bits;
    // The copy is made with 24 bits whatever the depth of the source.
    NewDIB(bm.bmWidth, bm.bmHeight, pf24bit, nullptr, 0, h, bits);
    if (h) {
      MemDC src(AData), dst(h);
      BitBlt(dst, 0, 0, bm.bmWidth, bm.bmHeight, src, 0, 0, SRCCOPY);
    }
    ReplaceHandle(h, bits, bm.bmWidth, bm.bmHeight, pf24bit);
    Changed(this);
    return;
  }
  TGraphic::LoadFromClipboardFormat(AFormat, AData, nullptr);
}

void TBitmap::SaveToClipboardFormat(Word& AFormat, HANDLE& AData, HPALETTE& APalette) {
  const std::string dib = SavePackedDIB();
  AFormat = CF_DIB;
  APalette = nullptr;
  AData = nullptr;
  if (dib.empty()) return;
  // Given to the caller through AData and not freed here, except that an empty bitmap leaves AData
  // null; a caller has to test that before passing it on.
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, dib.size());
  if (!g) throw EOutOfResources(L"Nicht genügend Speicher");
  std::memcpy(GlobalLock(g), dib.data(), dib.size());
  GlobalUnlock(g);
  AData = g;
}

void GetDIBSizes(HBITMAP Bitmap, DWORD& InfoHeaderSize, DWORD& ImageSize) {
  BITMAP bm{};
  InfoHeaderSize = ImageSize = 0;
  if (!GetObjectW(Bitmap, sizeof bm, &bm)) return;
  int bpp = bm.bmBitsPixel * bm.bmPlanes;
  // Depths above 8 bits other than 32 are delivered as 24, so a 16-bit bitmap needs more room here
  // than it has itself. GetDIB uses the same rule; the two must stay alike, or buffers made with
  // these sizes would not fit.
  if (bpp > 8 && bpp != 32) bpp = 24;
  InfoHeaderSize = sizeof(BITMAPINFOHEADER) + (bpp <= 8 ? (DWORD(1) << bpp) * sizeof(RGBQUAD) : 0);
  ImageSize = DWORD(StrideOf(bm.bmWidth, bpp)) * DWORD(bm.bmHeight);
}

bool GetDIB(HBITMAP Bitmap, HPALETTE Palette, void* BitmapInfo, void* Bits) {
  BITMAP bm{};
  if (!BitmapInfo || !Bits || !GetObjectW(Bitmap, sizeof bm, &bm)) return false;
  int bpp = bm.bmBitsPixel * bm.bmPlanes;
  // BitmapInfo and Bits must be at least as large as GetDIBSizes answers for the same bitmap; they
  // are filled without a further check of their length.
  if (bpp > 8 && bpp != 32) bpp = 24;
  auto* h = static_cast<BITMAPINFOHEADER*>(BitmapInfo);
  *h = BITMAPINFOHEADER{};
  h->biSize = sizeof(BITMAPINFOHEADER);
  h->biWidth = bm.bmWidth;
  h->biHeight = bm.bmHeight;
  h->biPlanes = 1;
  h->biBitCount = WORD(bpp);
  h->biCompression = BI_RGB;
  h->biSizeImage = DWORD(StrideOf(bm.bmWidth, bpp)) * DWORD(bm.bmHeight);
  HDC dc = CreateCompatibleDC(nullptr);
  HPALETTE oldPal = Palette ? SelectPalette(dc, Palette, FALSE) : nullptr;
  if (Palette) RealizePalette(dc);
  const int lines = GetDIBits(dc, Bitmap, 0, UINT(bm.bmHeight), Bits, static_cast<BITMAPINFO*>(BitmapInfo),
                              DIB_RGB_COLORS);
  // The former palette goes back before the DC is deleted, so that the caller's palette is free
  // again.
  if (oldPal) SelectPalette(dc, oldPal, FALSE);
  DeleteDC(dc);
  return lines != 0;
}

// ===========================================================================
// TIcon

namespace {
#pragma pack(push, 1)
// One directory entry exactly as the file stores it: packed to 16 bytes, so that the whole
// directory can be copied in one go. Width or height 0 stands for 256.
struct IconDirEntry {
  Byte Width, Height, ColorCount, Reserved;
  Word Planes, BitCount;
  DWORD BytesInRes, ImageOffset;
};
#pragma pack(pop)

[[noreturn]] void BadIcon(const wchar_t* why) { throw EInvalidGraphic(UnicodeString(L"Ungültiges Symbol: ") + why); }

// Checks an icon file held in memory; answers the bytes it spans.
size_t CheckIconFile(const Byte* p, size_t n, std::vector<IconDirEntry>& entries) {
  if (n < 6) BadIcon(L"Kopf unvollständig");
  Word reserved, type, count;
  std::memcpy(&reserved, p, 2);
  std::memcpy(&type, p + 2, 2);
  std::memcpy(&count, p + 4, 2);
  if (reserved != 0 || type != 1) BadIcon(L"keine Symboldatei");
  if (count == 0) BadIcon(L"keine Bilder");
  if (n < 6 + size_t(count) * sizeof(IconDirEntry)) BadIcon(L"Verzeichnis unvollständig");
  entries.resize(count);
  std::memcpy(entries.data(), p + 6, count * sizeof(IconDirEntry));
  size_t end = 6 + size_t(count) * sizeof(IconDirEntry);
  for (const auto& e : entries) {
    // At least 8 bytes are needed for the signature compared below. The offset is tested first, so
    // n minus the offset cannot wrap.
    if (e.BytesInRes < 8 || e.ImageOffset > n || e.BytesInRes > n - e.ImageOffset) BadIcon(L"Bilddaten unvollständig");
    // Images may stand in any order and with gaps, so the span of the file is the furthest end
    // among them. LoadFromStream uses it to leave the stream behind the icon.
    end = std::max(end, size_t(e.ImageOffset) + size_t(e.BytesInRes));
    const Byte* img = p + e.ImageOffset;
    static const Byte png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // An image stored as PNG is not examined further here; whether it can be read shows when the
    // system makes the icon.
    if (std::memcmp(img, png, 8) == 0) continue;
    if (e.BytesInRes < sizeof(BITMAPINFOHEADER)) BadIcon(L"Bildkopf unvollständig");
    BITMAPINFOHEADER bh;
    std::memcpy(&bh, img, sizeof bh);
    const int bpp = bh.biBitCount;
    if (bh.biSize < sizeof bh || bh.biSize > e.BytesInRes || bh.biWidth <= 0 || bh.biHeight <= 0 ||
        bh.biWidth > 1024 || bh.biHeight > 2048 || bh.biCompression != BI_RGB ||
        (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32))
      BadIcon(L"ungültiger Bildkopf");
    const size_t colors = bpp <= 8 ? (bh.biClrUsed && bh.biClrUsed <= (1u << bpp) ? bh.biClrUsed : (1u << bpp)) : 0;
    // The height in the header counts two images, one above the other: the colours and the one-bit
    // mask.
    const size_t rows = size_t(bh.biHeight) / 2;
    // A 32 by 32 image at 32 bits needs 40 bytes of header, 128 * 32 = 4096 of colours and 4 * 32
    // = 128 of mask, together 4264.
    const size_t need = bh.biSize + colors * 4 + size_t(StrideOf(bh.biWidth, bpp)) * rows +
                        size_t(StrideOf(bh.biWidth, 1)) * rows;
    if (need > e.BytesInRes) BadIcon(L"Bilddaten unvollständig");
  }
  return end;
}
}  // namespace

TIcon::TIcon() { FTransparent = true; }

TIcon::~TIcon() { FreeHandle(); }

void TIcon::FreeHandle() {
  if (FHandle) DestroyIcon(FHandle);
  FHandle = nullptr;
}

bool TIcon::CanLoadFromStream(TStream* Stream) {
  const std::string s = Peek(Stream, 4);
  // An icon file begins with a zero word and the type 1, low byte first.
  return s.size() == 4 && s[0] == 0 && s[1] == 0 && s[2] == 1 && s[3] == 0;
}

void TIcon::HandleFromData() {
  // Makes the handle from the stored file when it is first needed, and returns at once if there is
  // one already or no data. Picks the stored image closest to the requested size, or to the
  // system's icon size if none was requested.
  if (FData.empty() || FHandle) return;
  const auto* p = reinterpret_cast<const Byte*>(FData.data());
  std::vector<IconDirEntry> entries;
  CheckIconFile(p, FData.size(), entries);
  const int wantW = FRequestedWidth > 0 ? FRequestedWidth : GetSystemMetrics(SM_CXICON);
  const int wantH = FRequestedHeight > 0 ? FRequestedHeight : GetSystemMetrics(SM_CYICON);
  const IconDirEntry* best = nullptr;
  long bestScore = 0;
  for (const auto& e : entries) {
    const int w = e.Width ? e.Width : 256, h = e.Height ? e.Height : 256;
    // The difference in size counts a thousandfold, and the depth decides among equal sizes. For a
    // wish of 32 by 32, an image of that size scores -32 at 32 bits and -8 at 8 bits, while 48 by
    // 48 at 32 bits scores 31968; the lowest wins.
    const long score = (std::abs(w - wantW) + std::abs(h - wantH)) * 1000L - e.BitCount;
    if (!best || score < bestScore) {
      best = &e;
      bestScore = score;
    }
  }
  const int w = best->Width ? best->Width : 256, h = best->Height ? best->Height : 256;
  FHandle = CreateIconFromResourceEx(const_cast<Byte*>(p + best->ImageOffset), best->BytesInRes, TRUE, 0x00030000,
                                     w, h, LR_DEFAULTCOLOR);
  if (!FHandle) BadIcon(L"das System kann es nicht lesen");
  FWidth = w;
  FHeight = h;
}

void TIcon::LoadFromStream(TStream* Stream) {
  const Int64 start = Stream->GetPosition();
  const std::string data = ReadRest(Stream);
  std::vector<IconDirEntry> entries;
  size_t used;
  try {
    used = CheckIconFile(reinterpret_cast<const Byte*>(data.data()), data.size(), entries);
  } catch (...) {
    // Nothing in the icon has been changed at this point, and with the position restored the
    // stream can be tried otherwise.
    Stream->SetPosition(start);
    throw;
  }
  Stream->SetPosition(start + Int64(used));
  std::string old;
  old.swap(FData);
  HICON oldHandle = FHandle;
  // Has to be null, or HandleFromData would return at once and the old icon would stay. The old
  // handle and data are kept in locals until the new ones are known to work.
  FHandle = nullptr;
  FData = data.substr(0, used);
  try {
    HandleFromData();
  } catch (...) {
    // The system could not make an icon, so data and handle go back to what they were before.
    FData.swap(old);
    FHandle = oldHandle;
    throw;
  }
  if (oldHandle) DestroyIcon(oldHandle);
  Changed(this);
}

void TIcon::SaveToStream(TStream* Stream) {
  // An icon that was loaded is written back byte for byte with all its images, not only the one
  // shown.
  if (!FData.empty()) {
    WriteBytes(Stream, FData.data(), FData.size());
    return;
  }
  if (!FHandle) return;
  // Icon from a handle: one 32-bit image with its mask.
  ICONINFO ii{};
  if (!GetIconInfo(FHandle, &ii)) throw EInvalidGraphic(L"Ungültiges Symbol-Handle");
  BITMAP bm{};
  GetObjectW(ii.hbmMask, sizeof bm, &bm);
  const int w = bm.bmWidth;
  // Without a colour bitmap the mask is twice as high as the icon, because it holds two images.
  const int h = ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
  const size_t colorSize = size_t(StrideOf(w, 32)) * h, maskSize = size_t(StrideOf(w, 1)) * h;
  std::string img(sizeof(BITMAPINFOHEADER) + 8 + colorSize + maskSize, '\0');
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD c[2];
  } bi{};
  bi.h.biSize = sizeof(BITMAPINFOHEADER);
  bi.h.biWidth = w;
  bi.h.biHeight = h;
  bi.h.biPlanes = 1;
  bi.h.biBitCount = 32;
  HDC dc = CreateCompatibleDC(nullptr);
  Byte* colorBits = reinterpret_cast<Byte*>(img.data()) + sizeof(BITMAPINFOHEADER) + 8;
  if (ii.hbmColor) GetDIBits(dc, ii.hbmColor, 0, h, colorBits, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS);
  bi.h.biBitCount = 1;
  bi.h.biHeight = ii.hbmColor ? h : h * 2;
  std::string mask(size_t(StrideOf(w, 1)) * bi.h.biHeight, '\0');
  GetDIBits(dc, ii.hbmMask, 0, bi.h.biHeight, mask.data(), reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS);
  DeleteDC(dc);
  // A colourless (monochrome) icon keeps its XOR image in the mask's top half.
  if (!ii.hbmColor) {
    const Byte* xorRows = reinterpret_cast<const Byte*>(mask.data()) + maskSize;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool on = xorRows[y * StrideOf(w, 1) + x / 8] & (0x80 >> (x % 8));
        std::memset(colorBits + size_t(y) * StrideOf(w, 32) + x * 4, on ? 0xFF : 0, 4);
      }
  }
  std::memcpy(colorBits + colorSize, mask.data(), maskSize);
  // GetIconInfo makes bitmaps of its own for the caller, who has to delete them; the icon is not
  // affected.
  if (ii.hbmColor) DeleteObject(ii.hbmColor);
  DeleteObject(ii.hbmMask);
  BITMAPINFOHEADER ih{};
  ih.biSize = sizeof ih;
  ih.biWidth = w;
  ih.biHeight = h * 2;
  ih.biPlanes = 1;
  ih.biBitCount = 32;
  ih.biSizeImage = DWORD(colorSize + maskSize);
  std::memcpy(img.data(), &ih, sizeof ih);
  img.erase(sizeof ih, 8);  // no colour table at 32 bits
  const Word dir[3] = {0, 1, 1};
  // 256 does not fit into a byte and is stored as 0. The one image follows the directory directly,
  // at offset 6 + 16 = 22.
  IconDirEntry e{Byte(w >= 256 ? 0 : w), Byte(h >= 256 ? 0 : h), 0, 0, 1, 32, DWORD(img.size()),
                 DWORD(6 + sizeof(IconDirEntry))};
  WriteBytes(Stream, dir, sizeof dir);
  WriteBytes(Stream, &e, sizeof e);
  WriteBytes(Stream, img.data(), img.size());
}

HICON TIcon::GetHandle() {
  // The handle stays owned by the icon, and the first call may throw if the system cannot read the
  // stored data. ReleaseHandle is the way to take it over.
  HandleFromData();
  return FHandle;
}

void TIcon::SetHandle(HICON Value) {
  if (Value == FHandle) return;
  FreeHandle();
  // The stored file described the former icon and would otherwise be what SaveToStream writes. The
  // new handle belongs to the icon from now on.
  FData.clear();
  FHandle = Value;
  FWidth = FHeight = 0;
  if (Value) {
    ICONINFO ii{};
    if (GetIconInfo(Value, &ii)) {
      BITMAP bm{};
      GetObjectW(ii.hbmMask, sizeof bm, &bm);
      FWidth = bm.bmWidth;
      // A monochrome icon has both images in one mask of double height.
      FHeight = ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
      if (ii.hbmColor) DeleteObject(ii.hbmColor);
      DeleteObject(ii.hbmMask);
    }
  }
  Changed(this);
}

HICON TIcon::ReleaseHandle() {
  // Makes the handle first if only the data is there. Afterwards the icon is empty and the caller
  // has to destroy the handle; no change event is fired.
  HICON h = GetHandle();
  FHandle = nullptr;
  FData.clear();
  FWidth = FHeight = 0;
  return h;
}

void TIcon::SetWidth(Integer Value) {
  if (Value == FWidth) return;
  if (!GetEmpty()) throw EInvalidGraphicOperation(L"Die Größe eines Symbols kann nicht geändert werden");
  // Accepted while the icon is empty, as a wish: HandleFromData chooses the stored image by it and
  // then sets the size actually found.
  FRequestedWidth = FWidth = Value;
}

void TIcon::SetHeight(Integer Value) {
  if (Value == FHeight) return;
  if (!GetEmpty()) throw EInvalidGraphicOperation(L"Die Größe eines Symbols kann nicht geändert werden");
  FRequestedHeight = FHeight = Value;
}

void TIcon::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (!ACanvas || !GetHandle()) return;
  DrawIconEx(ACanvas->GetHandle(), Rect.Left, Rect.Top, FHandle, Rect.Width(), Rect.Height(), 0, nullptr, DI_NORMAL);
}

void TIcon::Assign(TPersistent* Source) {
  if (Source == this) return;
  if (!Source) {
    FreeHandle();
    FData.clear();
    FWidth = FHeight = 0;
    Changed(this);
    return;
  }
  if (auto* i = dynamic_cast<TIcon*>(Source)) {
    FreeHandle();
    // Only the file data is copied; the new icon makes its own handle when one is needed. Just an
    // icon that has a handle and no data needs CopyIcon, since two objects must not destroy the
    // same handle.
    FData = i->FData;
    FWidth = i->FWidth;
    FHeight = i->FHeight;
    FRequestedWidth = i->FRequestedWidth;
    FRequestedHeight = i->FRequestedHeight;
    if (FData.empty() && i->FHandle) FHandle = CopyIcon(i->FHandle);
    Changed(this);
    return;
  }
  TGraphic::Assign(Source);
}

// ===========================================================================
// TPicture

namespace {
// One extension per entry, so a class with two extensions, such as JPEG, stands in the table
// twice.
struct FileFormat {
  UnicodeString Extension;  // lower case, no dot
  UnicodeString Description;
  TGraphicClass Class;
};

std::vector<FileFormat>& Formats() {
  // Built on the first call, so a class can be registered from another unit's start-up code
  // without regard to which unit starts first. The order counts too: GraphicClassForStream asks
  // from the top.
  static std::vector<FileFormat> formats = [] {
    std::vector<FileFormat> f;
    f.push_back({L"bmp", L"Bitmaps", GraphicClassOf<TBitmap>()});
    f.push_back({L"ico", L"Symbole", GraphicClassOf<TIcon>()});
    f.push_back({L"png", L"Portable Network Graphics", PngGraphicClass()});
    f.push_back({L"jpg", L"JPEG-Grafikdatei", JpegGraphicClass()});
    f.push_back({L"jpeg", L"JPEG-Grafikdatei", JpegGraphicClass()});
    return f;
  }();
  return formats;
}

UnicodeString NormaliseExtension(UnicodeString ext) {
  // Makes ".BMP", "BMP" and "bmp" the same key. One leading dot is taken off, no more.
  if (!ext.empty() && ext[0] == L'.') ext.erase(0, 1);
  return LowerCase(ext);
}
}  // namespace

void TGraphic::DefineProperties(TFiler* Filer) {
  // Goes through ReadData and WriteData, so a class decides the form of its data there. An empty
  // graphic reports that it has nothing to write.
  Filer->DefineBinaryProperty(
      L"Data", [this](TStream* Stream) { ReadData(Stream); }, [this](TStream* Stream) { WriteData(Stream); },
      !GetEmpty());
}

TGraphic* TGraphic::NewOfSameClass() const {
  // Registered classes can be made by their class value.
  for (const auto& f : Formats())
    if (f.Class.Type && *f.Class.Type == typeid(*this)) return f.Class.Create();
  // The type has to match exactly: a class derived from a registered one does not find its base
  // here and throws unless it is registered itself.
  throw EInvalidGraphicOperation(L"Die Grafikklasse " + ClassName() + L" kann nicht kopiert werden");
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::RegisterFileFormat(const UnicodeString& Extension, const UnicodeString& Description,
                                  TGraphicClass GraphicClass) {
  // An extension already known gets the new class and description in its old place, so the order
  // of the table stays; a new one is added at the end and is asked last.
  if (!GraphicClass) return;
  const UnicodeString ext = NormaliseExtension(Extension);
  for (auto& f : Formats())
    if (f.Extension == ext) {
      f.Description = Description;
      f.Class = GraphicClass;
      return;
    }
  Formats().push_back({ext, Description, GraphicClass});
}

void TPicture::UnregisterGraphicClass(const std::type_info& Type) {
  auto& f = Formats();
  // Removes all entries of the class, so one call is enough for a class with several extensions.
  f.erase(std::remove_if(f.begin(), f.end(), [&](const FileFormat& x) { return x.Class.Type && *x.Class.Type == Type; }),
          f.end());
}

TGraphicClass TPicture::GraphicClassForExtension(const UnicodeString& Extension) {
  const UnicodeString ext = NormaliseExtension(Extension);
  for (const auto& f : Formats())
    if (f.Extension == ext) return f.Class;
  return {};
}

TGraphicClass TPicture::GraphicClassForStream(TStream* Stream) {
  // The first class that recognises the beginning wins. The test must leave the stream where it
  // was for the next one, which is what Peek does for bitmaps and icons.
  for (const auto& f : Formats())
    if (f.Class.CanLoadFromStream && f.Class.CanLoadFromStream(Stream)) return f.Class;
  return {};
}

TGraphicClass TPicture::GraphicClassForName(const UnicodeString& ClassName) {
  for (const auto& f : Formats())
    if (f.Class.Type && LowerCase(TypeNameOf(*f.Class.Type)) == LowerCase(ClassName)) return f.Class;
  return {};
}

void TPicture::DefineProperties(TFiler* Filer) {
  Filer->DefineBinaryProperty(
      L"Data",
      [this](TStream* Stream) {
        // A length byte, the class name and then the data of the graphic in its own form. A length
        // of 0 stands for no graphic.
        Byte n = 0;
        Stream->ReadBuffer(&n, 1);
        std::string name(n, '\0');
        if (n) Stream->ReadBuffer(name.data(), n);
        if (name.empty()) {
          SetOwnedGraphic(nullptr);
          return;
        }
        TGraphicClass cls = GraphicClassForName(AnsiToWide(name));
        if (!cls) throw EReadError(L"Ungültiges Stream-Format");
        // Read into a separate object first, so that the picture keeps its old graphic if the
        // reading throws.
        std::unique_ptr<TGraphic> g(cls.Create());
        g->ReadData(Stream);
        SetOwnedGraphic(g.release());
      },
      [this](TStream* Stream) {
        const AnsiString name = WideToAnsi(FGraphic->ClassName());
        // The length has to fit into one byte, so a longer name is cut to 255 characters.
        const Byte n = Byte(std::min<size_t>(name.size(), 255));
        Stream->WriteBuffer(&n, 1);
        Stream->WriteBuffer(name.data(), n);
        FGraphic->WriteData(Stream);
      },
      FGraphic != nullptr);
}

void TPicture::SetOwnedGraphic(TGraphic* G) {
  // Takes ownership of G and destroys the former graphic, so pointers got earlier from this
  // picture are no longer valid. Changes in the graphic reach the listeners of the picture through
  // the hook set here.
  FGraphic.reset(G);
  if (G) G->OnChange = [this](TObject* s) { Changed(s); };
  Changed(this);
}

void TPicture::SetGraphic(TGraphic* Value) {
  if (Value == FGraphic.get()) return;
  if (!Value) {
    SetOwnedGraphic(nullptr);
    return;
  }
  // The picture keeps a copy and the caller keeps Value. The copy is complete before it replaces
  // the old graphic, and a class that is not registered throws before anything has changed.
  std::unique_ptr<TGraphic> g(Value->NewOfSameClass());
  g->Assign(Value);
  SetOwnedGraphic(g.release());
}

TBitmap* TPicture::GetBitmap() {
  // More than a plain getter: if the graphic is missing or of another class, it is replaced by an
  // empty bitmap and its content is lost. The listeners are told.
  if (!dynamic_cast<TBitmap*>(FGraphic.get())) SetOwnedGraphic(new TBitmap());
  return static_cast<TBitmap*>(FGraphic.get());
}

TIcon* TPicture::GetIcon() {
  // Replaces a graphic of another class in the same way, here by an empty icon.
  if (!dynamic_cast<TIcon*>(FGraphic.get())) SetOwnedGraphic(new TIcon());
  return static_cast<TIcon*>(FGraphic.get());
}

Integer TPicture::GetWidth() const { return FGraphic ? FGraphic->GetWidth() : 0; }
Integer TPicture::GetHeight() const { return FGraphic ? FGraphic->GetHeight() : 0; }

void TPicture::Assign(TPersistent* Source) {
  if (!Source) {
    SetGraphic(nullptr);
  } else if (auto* p = dynamic_cast<TPicture*>(Source)) {
    // Assigning a picture to itself does nothing; an empty source empties this one.
    if (p != this) SetGraphic(p->GetGraphic());
  } else if (auto* g = dynamic_cast<TGraphic*>(Source)) {
    SetGraphic(g);
  } else {
    TPersistent::Assign(Source);
  }
}

void TPicture::AssignTo(TPersistent* Dest) {
  if (auto* g = dynamic_cast<TGraphic*>(Dest)) {
    // Without a graphic this assigns null, which bitmaps and icons take as the order to become
    // empty.
    g->Assign(FGraphic.get());
    return;
  }
  TPersistent::AssignTo(Dest);
}

void TPicture::LoadFromFile(const UnicodeString& FileName) {
  const size_t dot = FileName.find_last_of(L'.');
  const size_t sep = FileName.find_last_of(L"\\/:");
  UnicodeString ext;
  // A dot counts only after the last separator: in C:\v1.2\logo the dot is at 5 and the separator
  // at 7, so there is no extension and the call throws.
  if (dot != UnicodeString::npos && (sep == UnicodeString::npos || dot > sep)) ext = FileName.substr(dot + 1);
  TGraphicClass cls = GraphicClassForExtension(ext);
  if (!cls) throw EInvalidGraphic(L"Unbekannte Bilddateierweiterung (." + ext + L")");
  // The extension alone decides the class; the content is not consulted. The old graphic stays
  // until the file has been read.
  std::unique_ptr<TGraphic> g(cls.Create());
  g->LoadFromFile(FileName);
  SetOwnedGraphic(g.release());
}

void TPicture::SaveToFile(const UnicodeString& FileName) {
  if (FGraphic) FGraphic->SaveToFile(FileName);
}

void TPicture::LoadFromStream(TStream* Stream) {
  // Here the content decides, as a stream has no name. The reading starts at the current position,
  // and the old graphic is replaced only after it succeeded.
  TGraphicClass cls = GraphicClassForStream(Stream);
  if (!cls) throw EInvalidGraphic(L"Unbekanntes Bildformat");
  std::unique_ptr<TGraphic> g(cls.Create());
  g->LoadFromStream(Stream);
  SetOwnedGraphic(g.release());
}

void TPicture::SaveToStream(TStream* Stream) {
  if (FGraphic) FGraphic->SaveToStream(Stream);
}

void TPicture::Changed(TObject*) {
  if (OnChange) OnChange(this);
}

// ===========================================================================

void AlphaDrawBGRA(HDC DC, const TRect& Dest, const void* PremultipliedBits, Integer Width, Integer Height,
                   bool BottomUp) {
  if (!DC || !PremultipliedBits || Width <= 0 || Height <= 0) return;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = Width;
  // A negative height tells GDI that the first row in memory is the top one, so the caller's rows
  // can be copied as they are in both cases.
  bi.bmiHeader.biHeight = BottomUp ? Height : -Height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  // If the bitmap cannot be made, the function returns and nothing is drawn; the caller gets no
  // word of it.
  HBITMAP h = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!h) return;
  // The caller must supply rows without padding, which at 32 bits is the natural form, and Width *
  // Height * 4 bytes in all.
  std::memcpy(bits, PremultipliedBits, size_t(Width) * Height * 4);
  {
    MemDC src(h);
    // Uses the alpha of the pixels with no further overall transparency (255). This mode expects
    // colours already multiplied by their alpha; with others the bright edges would come out too
    // strong.
    BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    GdiAlphaBlend(DC, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), src, 0, 0, Width, Height, bf);
  }
  DeleteObject(h);
}
