// The class library's readers of text and files under mutated input: comma
// and delimited text, numbers, dates, Format, INI files, registry values,
// PNG, BMP and ICO pictures and Variant conversions from text. Each gives an
// answer or raises the library's own exception; nothing crashes, hangs or
// raises anything else, and what round-trips keeps doing so.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <zlib.h>

#include "common/Fuzz.h"
#include "common/PinnedSettings.h"
#include "common/TestUtil.h"
#include "vcl/Classes.h"
#include "vcl/DateUtils.h"
#include "vcl/Graphics.h"
#include "vcl/IniFiles.h"
#include "vcl/PngImage.h"
#include "vcl/Registry.h"
#include "vcl/SysUtils.h"
#include "vcl/Variants.h"

namespace {

using Fuzz::Widen;
using Lines = std::vector<UnicodeString>;

Lines LinesOf(const TStrings& s) {
  Lines r;
  for (Integer i = 0; i < s.GetCount(); ++i) r.push_back(s.Get(i));
  return r;
}

// A loop of a couple of seconds in CI, a fixed number of rounds.
Fuzz::Options Quick(uint64_t Seed, int Rounds, size_t MaxSize = 4096) {
  Fuzz::Options o;
  o.Seed = Seed;
  o.Rounds = Rounds;
  o.MaxSize = MaxSize;
  return o;
}

// Runs a read that may refuse its input with E; anything else escapes to the
// test as a fault.
template <class E, class F>
void MayRefuse(F Read) {
  try {
    Read();
  } catch (const E&) {
  }
}

// A stream holding the bytes, at its start.
void Load(TMemoryStream& s, const std::string& bytes) {
  s.WriteBuffer(bytes.data(), Integer(bytes.size()));
  s.SetPosition(0);
}

std::string BytesOf(TMemoryStream& s) {
  return std::string(static_cast<const char*>(s.GetMemory()), size_t(s.GetSize()));
}

}  // namespace

TEST(ParsersFuzz, CommaAndDelimitedTextRoundTrip) {
  const std::vector<std::string> seeds = {
      "a,b,c", "\"a b\",c", "  a  ,  b  ", "\"say \"\"hi\"\"\",x", "a,,b,", ",a", "\"unterminated, rest",
      "\"a\"b,c", "x;'y;z';'it''s'", "one\ttwo\tthree", std::string("a\0b,c", 5), "Name=Value,Other=\"x y\""};
  Fuzz::Options o = Quick(31, 8000);
  o.Tokens = {",", ";", "\"", "'", "\"\"", " ", "\t", "\r\n", std::string(1, '\0'), "=", "\x01", "\x7F"};
  struct Mode {
    wchar_t delimiter, quote;
    bool strict;
    // A blank delimiter without StrictDelimiter is taken for the blanks
    // around items, so empty items do not come back.
    bool roundTrips;
  };
  const Mode modes[] = {
      {L',', L'"', false, true}, {L';', L'\'', true, true}, {L' ', L'"', true, true}, {L'\t', L'"', false, false}};
  Fuzz::Run(seeds, o, [&](const std::string& bytes) {
    const UnicodeString text = Widen(bytes);
    TStringList comma;
    comma.SetCommaText(text);
    TStringList back;
    back.SetCommaText(comma.GetCommaText());
    ASSERT_EQ(LinesOf(comma), LinesOf(back)) << bytes;
    for (const Mode& m : modes) {
      TStringList l;
      l.SetDelimiter(m.delimiter);
      l.SetQuoteChar(m.quote);
      l.SetStrictDelimiter(m.strict);
      l.SetDelimitedText(text);
      TStringList again;
      again.Assign(&l);
      again.SetDelimitedText(l.GetDelimitedText());
      if (m.roundTrips) {
        ASSERT_EQ(LinesOf(l), LinesOf(again)) << bytes;
      }
    }
    // The same text as lines and as name=value pairs.
    TStringList lines;
    lines.SetText(text);
    TStringList linesBack;
    linesBack.SetText(lines.GetText());
    ASSERT_EQ(LinesOf(lines), LinesOf(linesBack)) << bytes;
    for (Integer i = 0; i < lines.GetCount() && i < 8; ++i) lines.GetValues(lines.GetNames(i));
  });
}

TEST(ParsersFuzz, NumbersFromText) {
  const std::vector<std::string> seeds = {"0",       "-17",     "+42",      "$7FFFFFFF", "0x1F",      "2147483648",
                                          "1.5",     "-1,5",    "1e308",    "1.7E+309",  "  3.25  ", "1.234.567,89",
                                          "4.9e-324", "-0",      ".5",       "5.",        "1E",        "9223372036854775807"};
  Fuzz::Options o = Quick(32, 60000, 512);
  o.Tokens = {"-", "+", ".", ",", "e", "E", "$", "0x", " ", "\t", "9", "0", "INF", "NAN", std::string(1, '\0')};
  const TFormatSettings german = GermanSettings(), english = EnglishSettings();
  Fuzz::Run(seeds, o, [&](const std::string& bytes) {
    const UnicodeString text = Widen(bytes);
    // The Try forms and the raising forms agree on what they read.
    Integer i = 0;
    const bool isInt = TryStrToInt(text, i);
    try {
      ASSERT_EQ(i, StrToInt(text)) << bytes;
      ASSERT_TRUE(isInt) << bytes;
    } catch (const EConvertError&) {
      ASSERT_FALSE(isInt) << bytes;
    }
    Int64 i64 = 0;
    const bool isInt64 = TryStrToInt64(text, i64);
    ASSERT_EQ(isInt64 ? i64 : 5, StrToInt64Def(text, 5)) << bytes;
    Integer code = 0;
    Val(text, i, code);
    double d = 0;
    Val(text, d, code);
    for (const TFormatSettings* fs : {&german, &english}) {
      Extended e = 0;
      const bool isFloat = TryStrToFloat(text, e, *fs);
      try {
        const Extended f = StrToFloat(text, *fs);
        ASSERT_TRUE(isFloat) << bytes;
        ASSERT_TRUE((std::isnan(double(f)) && std::isnan(double(e))) || f == e) << bytes;
      } catch (const EConvertError&) {
        ASSERT_FALSE(isFloat) << bytes;
      }
      // What was read is written again in every layout without raising.
      if (isFloat) {
        FloatToStr(e, *fs);
        FloatToStrF(e, ffNumber, 18, 4, *fs);
        FloatToStrF(e, ffCurrency, 15, 2, *fs);
        FloatToStrF(e, ffExponent, 7, 3, *fs);
      }
    }
  });
}

// Float pictures: the picture is the mutated text.
TEST(ParsersFuzz, FloatPictures) {
  const std::vector<std::string> seeds = {"#,##0.00",      "0.###E+00", "#,##0.00;(#,##0.00);\"zero\"", "'lit'0",
                                          "000000000000000", "#.#e-0",    ";;",                           "0.0%"};
  Fuzz::Options o = Quick(33, 30000, 512);
  o.Tokens = {"#", "0", ",", ".", ";", "E+", "E-", "e+", "\"", "'", "%"};
  const TFormatSettings german = GermanSettings();
  const Extended values[] = {0.0, -1234.5678, 1e300, 5e-320, 0.5};
  Fuzz::Run(seeds, o, [&](const std::string& bytes) {
    const UnicodeString picture = Widen(bytes);
    for (Extended v : values) MayRefuse<EConvertError>([&] { FormatFloat(picture, v, german); });
  });
}

TEST(ParsersFuzz, DatesFromText) {
  const std::vector<std::string> seeds = {"31.12.2024",        "1.2.",      "29.02.2023",     "12:30",
                                          "23:59:59,999",      "01.01.0001 00:00", "12:30 nachm.", "vorm. 1:5",
                                          "31.12.9999 23:59:59", "7",          "1.1.99",         "00:00:60"};
  Fuzz::Options o = Quick(34, 35000, 512);
  o.Tokens = {".", ":", ",", " ", "vorm.", "nachm.", "AM", "PM", "/", "9999", "0", std::string(1, '\0')};
  const TFormatSettings german = GermanSettings(), english = EnglishSettings();
  Fuzz::Run(seeds, o, [&](const std::string& bytes) {
    const UnicodeString text = Widen(bytes);
    for (const TFormatSettings* fs : {&german, &english}) {
      using TryFn = bool (*)(const UnicodeString&, TDateTime&, const TFormatSettings&);
      using StrFn = TDateTime (*)(const UnicodeString&, const TFormatSettings&);
      const std::pair<TryFn, StrFn> forms[] = {{&TryStrToDate, &StrToDate},
                                               {&TryStrToTime, &StrToTime},
                                               {&TryStrToDateTime, &StrToDateTime}};
      for (const auto& [tryForm, strForm] : forms) {
        TDateTime t = -7;
        const bool ok = tryForm(text, t, *fs);
        if (!ok) {
          ASSERT_EQ(-7, double(t)) << bytes;
        }
        try {
          ASSERT_EQ(double(t), double(strForm(text, *fs))) << bytes;
          ASSERT_TRUE(ok) << bytes;
        } catch (const EConvertError&) {
          ASSERT_FALSE(ok) << bytes;
        }
        if (ok) DateTimeToStr(t, *fs);
      }
    }
  });
}

// Format strings and date pictures: the format is the mutated text, the
// arguments are fixed.
TEST(ParsersFuzz, FormatAndDatePictures) {
  const std::vector<std::string> seeds = {"%d items", "%-8s|%5.2f|%x", "%1:s %0:s", "%*.*f", "%%%u%c%p",
                                          "%.3d %e %g %n %m", "dd.mm.yyyy hh:nn:ss.zzz", "dddd, d. mmmm yy ampm",
                                          "\"lit\" 'lit' c t tt", "%s"};
  Fuzz::Options o = Quick(35, 3100, 512);
  o.Tokens = {"%", "%s", "%d", "%x", "%f", "%*", ":", "-", ".", "9", "2147483647", "d", "m", "y", "h", "n",
              "s", "z", "am/pm", "\"", "'"};
  const UnicodeString text = L"text";
  const TFormatSettings german = GermanSettings();
  // A width of a hundred million ("%99989999d", a mutation away from the
  // seeds) is a format too: that round builds a text of 200 MB, 5 to 7 s of
  // CPU time under Wine here. Its limit leaves room for a slower core.
  o.HangMs = 60000;
  Fuzz::Run(seeds, o, [&](const std::string& bytes) {
    const UnicodeString fmt = Widen(bytes);
    MayRefuse<EConvertError>([&] { Format(fmt, {3, 7, 2.5, text, L'c', Int64(-9), nullptr}, german); });
    MayRefuse<EConvertError>([&] { FormatDateTime(fmt, 45000.75, german); });
  });
}

TEST(ParsersFuzz, IniFiles) {
  const std::string seed =
      "; comment\r\n[Main]\r\nName=Value\r\nCount=42\r\nRatio=1,5\r\nOn=1\r\nWhen=31.12.2024\r\n"
      "Quoted=\"a b\"\r\n\r\n[Second]\r\nx=\r\n=no name\r\nplain line\r\n[Main]\r\nName=again\r\n";
  const std::vector<std::string> seeds = {seed, "\xEF\xBB\xBF" + seed, "\xFF\xFE[\0A\0]\0\r\0\n\0k\0=\0v\0"};
  Fuzz::Options o = Quick(36, 200);
  o.Tokens = {"[", "]", "=", "\r\n", "\n", ";", "[Main]", "Count=", "\xEF\xBB\xBF", std::string(1, '\0')};
  const UnicodeString file = TestUtil::TempDir() + L"fuzz.ini";
  Fuzz::Run(seeds, o, [&](const std::string& bytes) {
    TestUtil::WriteFile(file, bytes);
    TMemIniFile ini(file);
    TStringList sections, lines;
    ini.ReadSections(&sections);
    for (Integer s = 0; s < sections.GetCount() && s < 8; ++s) {
      const UnicodeString name = sections.Get(s);
      ini.ReadSectionValues(name, &lines);
      ini.ReadSection(name, &lines);
      for (Integer k = 0; k < lines.GetCount() && k < 8; ++k) {
        const UnicodeString key = lines.Get(k);
        ini.ReadString(name, key, L"");
        ini.ReadInteger(name, key, 0);
        ini.ReadBool(name, key, false);
        ini.ReadFloat(name, key, 0);
        ini.ReadDate(name, key, 0);
        ini.ReadDateTime(name, key, 0);
      }
    }
    // The store as lines, read back, gives the same store.
    TStringList stored, again;
    ini.GetStrings(&stored);
    ini.SetStrings(&stored);
    ini.GetStrings(&again);
    ASSERT_EQ(LinesOf(stored), LinesOf(again)) << bytes;
  });
}

// Values of any type and content where the settings readers look for theirs:
// the first byte picks the type, the rest is the value's data.
TEST(ParsersFuzz, RegistryValues) {
  const UnicodeString key = L"Software\\PTTests\\ParsersFuzz" + IntToStr(Integer(GetCurrentProcessId()));
  const UnicodeString section = L"Main";
  const std::vector<std::string> seeds = {std::string("\x01") + std::string("4\0002\0\0\0", 6),
                                          std::string("\x04\x2A\0\0\0", 5),
                                          std::string("\x03\0\0\0\0\0\0\xF8\x3F", 9),
                                          std::string("\x07") + std::string("a\0\0\0b\0\0\0\0\0", 10),
                                          std::string("\x02%\0T\0E\0M\0P\0%\0\0\0", 15),
                                          std::string("\x0B\x01\0\0\0\0\0\0\0", 9)};
  Fuzz::Options o = Quick(37, 200, 256);
  o.Tokens = {std::string("\0\0", 2), std::string("1\0", 2), std::string(",\0", 2), std::string("\xFF\xFF\xFF\xFF", 4)};
  HKEY root = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, (key + L"\\" + section).c_str(), 0, nullptr, 0,
                                           KEY_ALL_ACCESS, nullptr, &root, nullptr));
  const wchar_t* names[] = {L"Value", L"Col0", L"Count"};
  Fuzz::Run(seeds, o, [&](const std::string& bytes) {
    const DWORD type = bytes.empty() ? REG_NONE : DWORD(static_cast<unsigned char>(bytes[0]) % 12);
    const std::string data = bytes.empty() ? std::string() : bytes.substr(1);
    for (const wchar_t* n : names)
      RegSetValueExW(root, n, 0, type, reinterpret_cast<const BYTE*>(data.data()), DWORD(data.size()));
    // The settings readers refuse a value of another kind with the
    // registry's exception; texts of any content are read.
    TRegistryIniFile ini(key);
    TStringList values;
    MayRefuse<ERegistryException>([&] { ini.ReadSectionValues(section, &values); });
    TRegistry reg(KEY_READ);
    reg.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKeyReadOnly(key + L"\\" + section));
    for (const wchar_t* n : names) {
      MayRefuse<ERegistryException>([&] { ini.ReadString(section, n, L"d"); });
      MayRefuse<ERegistryException>([&] { ini.ReadInteger(section, n, 7); });
      MayRefuse<ERegistryException>([&] { ini.ReadBool(section, n, true); });
      MayRefuse<ERegistryException>([&] { ini.ReadFloat(section, n, 1.5); });
      MayRefuse<ERegistryException>([&] { ini.ReadDate(section, n, 2); });
      MayRefuse<ERegistryException>([&] { ini.ReadDateTime(section, n, 3); });
      MayRefuse<ERegistryException>([&] { ini.ReadTime(section, n, 0.25); });
      MayRefuse<ERegistryException>([&] { reg.ReadString(n); });
      MayRefuse<ERegistryException>([&] { reg.ReadInteger(n); });
      MayRefuse<ERegistryException>([&] { reg.ReadFloat(n); });
      MayRefuse<ERegistryException>([&] { reg.ReadDateTime(n); });
      char buf[16];
      MayRefuse<ERegistryException>([&] { reg.ReadBinaryData(n, buf, sizeof buf); });
    }
  });
  RegCloseKey(root);
  TRegistry cleanup;
  cleanup.SetRootKey(HKEY_CURRENT_USER);
  cleanup.DeleteKey(key);
}

namespace {

// Puts the right check sums on every chunk a mutated PNG still has, so the
// mutations reach the decoder behind the check sums as well.
std::string FixPngCrcs(std::string s) {
  size_t p = 8;
  while (p + 12 <= s.size()) {
    const auto* b = reinterpret_cast<const unsigned char*>(s.data() + p);
    const size_t len = size_t(b[0]) << 24 | size_t(b[1]) << 16 | size_t(b[2]) << 8 | b[3];
    if (len > s.size() - p - 12) break;
    const uLong crc = crc32(0, b + 4, uInt(len + 4));
    for (int i = 0; i < 4; ++i) s[p + 8 + len + size_t(i)] = char((crc >> (24 - 8 * i)) & 0xFF);
    p += len + 12;
  }
  return s;
}

void AppendChunk(std::string& png, const char* type, const std::string& data) {
  const uint32_t len = uint32_t(data.size());
  for (int i = 0; i < 4; ++i) png += char((len >> (24 - 8 * i)) & 0xFF);
  png += std::string(type, 4) + data + std::string(4, '\0');
}

// A well-formed file around mutated image data: the signature and header
// of the input (any size, depth, colour type and interlacing), a full
// palette for palette images, and the rest of the input compressed as the
// filtered rows, so that mutations reach the row filters and pixel layouts
// that damaged compressed data never gets to.
std::string WrapRowsInPng(const std::string& s) {
  const size_t headerEnd = 8 + 12 + 13;
  if (s.size() < headerEnd) return s;
  std::string png = s.substr(0, headerEnd);
  if (static_cast<unsigned char>(s[8 + 8 + 9]) == 3) {
    std::string palette;
    for (int i = 0; i < 256; ++i) palette += std::string{char(i), char(255 - i), char(i * 7)};
    AppendChunk(png, "PLTE", palette);
  }
  const std::string rows = s.substr(headerEnd);
  uLongf size = compressBound(uLong(rows.size()));
  std::string packed(size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(rows.data()), uLong(rows.size()));
  packed.resize(size);
  AppendChunk(png, "IDAT", packed);
  AppendChunk(png, "IEND", "");
  return FixPngCrcs(png);
}

// Seeds made by the writer: opaque and translucent images of a few sizes.
std::vector<std::string> PngSeeds() {
  std::vector<std::string> seeds;
  for (int kind = 0; kind < 3; ++kind) {
    TPngImage png;
    png.SetSize(3 + kind * 5, 2 + kind);
    for (Integer y = 0; y < png.GetHeight(); ++y)
      for (Integer x = 0; x < png.GetWidth(); ++x) {
        png.SetPixels(x, y, TColor(RGB(x * 40, y * 60, (x + y) * 20)));
        if (kind == 1) png.SetAlpha(x, y, Byte(x * 50));
      }
    TMemoryStream ms;
    png.SaveToStream(&ms);
    seeds.push_back(BytesOf(ms));
  }
  return seeds;
}

void DrawInto(TGraphic& g) {
  TBitmap target;
  target.SetSize(16, 16);
  target.GetCanvas()->Draw(0, 0, &g);
}

}  // namespace

TEST(ParsersFuzz, PngDecoder) {
  Fuzz::Options o = Quick(38, 2500, 8192);
  o.Tokens = {"IHDR", "PLTE", "tRNS", "IDAT", "IEND", std::string("\0\0\0\0", 4), std::string("\xFF\xFF\xFF\xFF", 4),
              std::string("\x08\x06\0\0\0", 5), std::string("\x10\x03\0\0\x01", 5), std::string("\x78\xDA", 2)};
  int refused = 0, read = 0;
  Fuzz::Run(PngSeeds(), o, [&](const std::string& raw) {
    const std::string bytes = raw.size() % 3 == 0 ? raw : raw.size() % 3 == 1 ? FixPngCrcs(raw) : WrapRowsInPng(raw);
    TMemoryStream ms;
    Load(ms, bytes);
    TPngImage png;
    try {
      png.LoadFromStream(&ms);
    } catch (const Exception&) {
      ++refused;
      ASSERT_TRUE(png.GetEmpty()) << "a refused image leaves nothing half read";
      return;
    }
    ++read;
    ASSERT_GT(Int64(png.GetWidth()) * png.GetHeight(), 0);
    DrawInto(png);
    png.GetPixels(0, 0);
  });
  EXPECT_GT(read, 0);
  EXPECT_GT(refused, 0);
}

namespace {

std::vector<std::string> BmpAndIcoSeeds() {
  std::vector<std::string> seeds;
  for (TPixelFormat f : {pf1bit, pf4bit, pf8bit, pf16bit, pf24bit, pf32bit}) {
    TBitmap b;
    b.SetPixelFormat(f);
    b.SetSize(5, 3);
    b.GetCanvas()->GetPixels(0, 0);
    b.GetCanvas()->SetPixels(1, 1, clRed);
    TMemoryStream ms;
    b.SaveToStream(&ms);
    seeds.push_back(BytesOf(ms));
  }
  // An icon with one 4 x 4 32-bit image and its mask.
  std::string ico("\0\0\1\0\1\0\4\4\0\0\1\0\x20\0", 14);
  const uint32_t size = 40 + 64 + 16, offset = 22;
  ico.append(reinterpret_cast<const char*>(&size), 4);
  ico.append(reinterpret_cast<const char*>(&offset), 4);
  BITMAPINFOHEADER h{};
  h.biSize = 40;
  h.biWidth = 4;
  h.biHeight = 8;
  h.biPlanes = 1;
  h.biBitCount = 32;
  ico.append(reinterpret_cast<const char*>(&h), 40);
  for (int i = 0; i < 16; ++i) ico.append("\xFF\0\0\xFF", 4);
  ico.append(16, '\0');
  seeds.push_back(ico);
  return seeds;
}

}  // namespace

// BMP and ICO through the picture class, which picks the graphic by the
// stream's signature.
TEST(ParsersFuzz, BitmapsAndIconsThroughThePicture) {
  Fuzz::Options o = Quick(39, 5000, 8192);
  o.Tokens = {"BM", std::string("\0\0\1\0", 4), std::string("\x28\0\0\0", 4), std::string("\x7C\0\0\0", 4),
              std::string("\xFF\xFF\xFF\x7F", 4), std::string("\0\0\0\x80", 4), std::string("\x03\0\0\0", 4),
              std::string("\x01\0\0\0", 4), std::string("\x02\0\0\0", 4)};
  Fuzz::Run(BmpAndIcoSeeds(), o, [&](const std::string& bytes) {
    TMemoryStream ms;
    Load(ms, bytes);
    TPicture pic;
    try {
      pic.LoadFromStream(&ms);
    } catch (const Exception&) {
      return;  // a clean refusal
    }
    if (TGraphic* g = pic.GetGraphic()) {
      ASSERT_GE(g->GetWidth(), 0);
      ASSERT_GE(g->GetHeight(), 0);
      DrawInto(*g);
    }
  });
}

TEST(ParsersFuzz, VariantsFromText) {
  const std::vector<std::string> seeds = {"42",   "-2147483649", "1,5",       "1.5",  "True", "false", "$FF",
                                          "1e400", "31.12.2024",  "12:30:00", "  7 ", "",     "0x10",  "-0,00005"};
  Fuzz::Options o = Quick(40, 6000, 256);
  o.Tokens = {"-", "+", ",", ".", "e", "$", " ", "True", ":", "9999999999", std::string(1, '\0')};
  const TVarType kinds[] = {varSmallint, varInteger, varSingle, varDouble, varCurrency, varDate,  varBoolean,
                            varShortInt, varByte,    varWord,   varLongWord, varInt64,  varUInt64, varUString};
  Fuzz::Run(seeds, o, [&](const std::string& bytes) {
    const Variant v(Widen(bytes));
    auto convert = [&](auto Read) {
      MayRefuse<EVariantError>([&] { MayRefuse<EConvertError>(Read); });
    };
    convert([&] { v.AsInteger(); });
    convert([&] { v.AsInt64(); });
    convert([&] { v.AsDouble(); });
    convert([&] { v.AsCurrency(); });
    convert([&] { v.AsDateTime(); });
    convert([&] { v.AsBoolean(); });
    for (TVarType k : kinds) convert([&] { v.AsType(k); });
    ASSERT_EQ(Widen(bytes), v.AsString());
  });
}
