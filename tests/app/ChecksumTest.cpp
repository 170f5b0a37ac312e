// The checksum step, the value encoding by type and byte order, and the
// "Generate CRC" command with its display.
#include <cstring>

#include "ParamFakes.h"
#include "app/Crc32.h"

namespace {

// Takes int so that a value known only at run time, such as c.byte below, can be listed without a
// narrowing error.
std::vector<uint8_t> Bytes(std::initializer_list<int> v) { return std::vector<uint8_t>(v.begin(), v.end()); }

// This variant is the usual CRC-32 without the final inversion. "abc" gives 0x352441C2 there and
// its complement 0xCADBBE3D here. With no bytes the start value 0xFFFFFFFF comes back, and the
// null pointer is not read.
TEST(Crc32, KnownVectorsOfTheJamVariant) {
  const char* abc = "abc";
  EXPECT_EQ(Crc32::JamCrc(reinterpret_cast<const uint8_t*>(abc), 3), 0xCADBBE3Du);
  const char* digits = "123456789";
  EXPECT_EQ(Crc32::JamCrc(reinterpret_cast<const uint8_t*>(digits), 9), 0x340BC6D9u);
  EXPECT_EQ(Crc32::JamCrc(nullptr, 0), 4294967295u);
}

TEST(Crc32, TableFollowsTheReflectedPolynomial) {
  EXPECT_EQ(Crc32::CRC32Table[0], 0u);
  EXPECT_EQ(Crc32::CRC32Table[1], 0x77073096u);
  // Index 128 has only its top bit set: seven shifts bring it down to 1, and the eighth shifts it
  // out and leaves the polynomial itself.
  EXPECT_EQ(Crc32::CRC32Table[128], 0xEDB88320u);
  EXPECT_EQ(Crc32::CRC32Table[255], 0x2D02EF8Du);
  // One step is the table lookup on the low byte XOR the data byte.
  EXPECT_EQ(Crc32::CRC_Calc32(0x61, 0xFFFFFFFFu), 0x00FFFFFFu ^ Crc32::CRC32Table[0xFF ^ 0x61]);
}

// Four digits are a minimum, not a limit: 0xABC is padded to 0x0ABC, while 0x12345 keeps its five.
// 2147483648 is 2^31, which would come out negative if it were treated as signed.
TEST(ChecksumDisplay, HexHasAtLeastFourDigitsAndDecimalIsUnsigned) {
  EXPECT_EQ(TParamTool::FormatChecksum(0xABC, true), L"0x0ABC");
  EXPECT_EQ(TParamTool::FormatChecksum(0x12345, true), L"0x12345");
  EXPECT_EQ(TParamTool::FormatChecksum(0xFFFFFFFFu, true), L"0xFFFFFFFF");
  EXPECT_EQ(TParamTool::FormatChecksum(2147483648u, false), L"2147483648");
  EXPECT_EQ(TParamTool::FormatChecksum(0, false), L"0");
}

class EncodingTest : public ParamToolTest {
 protected:
  int files = 0;
  // Bytes one parameter contributes (the placeholder byte left out).
  std::vector<uint8_t> Encode(const std::wstring& type, const std::wstring& value, const std::wstring& endian,
                              const std::wstring& mn = L"-2147483648", const std::wstring& mx = L"2147483647") {
    // A new file each time: choosing the open template's path again keeps it as loaded.
    EXPECT_TRUE(OpenTemplate(TemplateXml({{L"P", L"Cap", value, mn, mx, type}}, endian),
                             L"t" + std::to_wstring(++files) + L".xml"));
    std::vector<uint8_t> data;
    tool.ComputeChecksum(data);
    EXPECT_GE(data.size(), 1u);
    // The buffer starts with a placeholder zero before the first parameter. It is checked here and
    // cut off, so the cases below list parameter bytes alone.
    EXPECT_EQ(data[0], 0);
    return std::vector<uint8_t>(data.begin() + 1, data.end());
  }
};

TEST_F(EncodingTest, EachTypeByByteOrder) {
  struct Case {
    const wchar_t *type, *value;
    std::vector<uint8_t> big, little;
  };
  // 258 is 0x0102, so INT gives 01 02 or 02 01 and BYTE keeps just 02. 16909060 is 0x01020304,
  // which shows the place of each byte. The $ prefix marks hexadecimal, so $10 is 16.
  const Case cases[] = {
      {L"BYTE", L"-1", Bytes({0xFF}), Bytes({0xFF})},
      {L"UBYTE", L"200", Bytes({0xC8}), Bytes({0xC8})},
      {L"BYTE", L"258", Bytes({0x02}), Bytes({0x02})},  // wider values keep their low byte
      {L"INT", L"258", Bytes({0x01, 0x02}), Bytes({0x02, 0x01})},
      {L"UINT", L"65535", Bytes({0xFF, 0xFF}), Bytes({0xFF, 0xFF})},
      {L"LONG", L"-1", Bytes({0xFF, 0xFF, 0xFF, 0xFF}), Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
      {L"ULONG", L"16909060", Bytes({1, 2, 3, 4}), Bytes({4, 3, 2, 1})},
      {L"FLOAT", L"5", Bytes({0, 0, 0, 5}), Bytes({5, 0, 0, 0})},  // an integer encoding
      {L"DOUBLE", L"-1", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
       Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
      {L"DOUBLE", L"1", Bytes({0, 0, 0, 0, 0, 0, 0, 1}), Bytes({1, 0, 0, 0, 0, 0, 0, 0})},
      {L"UDOUBLE", L"-2", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}),
       Bytes({0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
      {L"STRING", L"hello", Bytes({}), Bytes({})},
      {L"WORD", L"7", Bytes({}), Bytes({})},     // unknown types contribute nothing
      {L"int", L"7", Bytes({}), Bytes({})},      // type names are matched exactly
      {L"INT", L"$10", Bytes({0, 0x10}), Bytes({0x10, 0})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::wstring(c.type) + L" " + c.value);
    EXPECT_EQ(Encode(c.type, c.value, L"BigEndian"), c.big);
    EXPECT_EQ(Encode(c.type, c.value, L"LittleEndian"), c.little);
  }
}

TEST_F(EncodingTest, OnlyExactBigEndianSelectsBigEndian) {
  // 258 suits this check because its two bytes differ: 02 01 can come only from the little-endian
  // order.
  for (const wchar_t* endian : {L"bigendian", L"BIGENDIAN", L"", L"Big Endian"}) {
    SCOPED_TRACE(endian);
    EXPECT_EQ(Encode(L"INT", L"258", endian), Bytes({0x02, 0x01}));
  }
}

TEST_F(EncodingTest, TwoStateValuesByLimitTexts) {
  struct Case {
    const wchar_t *value, *mn, *mx;
    int byte;
  };
  // Only a value that equals the MAX text, including its case, and differs from the MIN text gives
  // 1. "on" matches neither limit and gives 0; "X" matches both, and MIN wins.
  const Case cases[] = {
      {L"On", L"Off", L"On", 1}, {L"Off", L"Off", L"On", 0}, {L"on", L"Off", L"On", 0},
      {L"", L"Off", L"On", 0},   {L"X", L"X", L"X", 0},  // equal to both limits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Encode(L"BOOL", c.value, L"BigEndian", c.mn, c.mx), Bytes({c.byte}));
  }
}

TEST_F(EncodingTest, ParametersFollowEachOtherAndStringsLeaveNoGap) {
  ASSERT_TRUE(OpenTemplate(TemplateXml({{L"A", L"a", L"1", L"0", L"9", L"DOUBLE"},
                                        {L"S", L"s", L"text", L"", L"", L"STRING"},
                                        {L"B", L"b", L"2", L"0", L"9", L"BYTE"},
                                        {L"C", L"c", L"3", L"0", L"9", L"INT"}})));
  std::vector<uint8_t> data;
  tool.ComputeChecksum(data);
  // The placeholder, eight bytes for A, none for S, one for B and two for C make 12 bytes, with no
  // padding to align anything.
  EXPECT_EQ(data, Bytes({0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 3}));
}

TEST_F(EncodingTest, GenerateShowsJamCrcInBothFormatsAndByteOrders) {
  const std::vector<TParamDef> abc = {{L"A", L"a", L"97", L"0", L"255", L"UBYTE"},
                                      {L"B", L"b", L"98", L"0", L"255", L"UBYTE"},
                                      {L"C", L"c", L"99", L"0", L"255", L"UBYTE"}};
  ASSERT_TRUE(OpenTemplate(TemplateXml(abc, L"BigEndian")));
  EXPECT_EQ(Generate(L"HEX"), L"0xCADBBE3D");
  EXPECT_EQ(tool.CRC32temp, 0xCADBBE3Du);
  EXPECT_EQ(Generate(L"DEC"), L"3403398717");
  // The buffer keeps the placeholder, yet the checksum above is that of "abc" alone: the leading
  // zero is not part of the sum.
  EXPECT_EQ(tool.Buf, Bytes({0, 97, 98, 99}));

  // Single-byte parameters encode alike in both orders, so the data is unchanged and the
  // difference lies in the result: the checksum's own bytes are reversed, CA DB BE 3D becoming 3D
  // BE DB CA. The second file name matters, since the same path would not be loaded again.
  ASSERT_TRUE(OpenTemplate(TemplateXml(abc, L"LittleEndian"), L"tpl2.xml"));
  EXPECT_EQ(Generate(L"HEX"), L"0x3DBEDBCA");
  EXPECT_EQ(Generate(L"DEC"), L"1035918282");
}

TEST_F(EncodingTest, NoParametersGiveTheStartValue) {
  for (const wchar_t* endian : {L"BigEndian", L"LittleEndian"}) {
    ASSERT_TRUE(OpenTemplate(TemplateXml({}, endian), std::wstring(endian) + L".xml"));
    // The one row left is the heading; parameters start at row 1.
    EXPECT_EQ(table.RowCount, 1);
    // With nothing to sum, the start value is shown. All its bytes are equal, so reversing them
    // for little endian changes nothing.
    EXPECT_EQ(Generate(L"DEC"), L"4294967295");
    EXPECT_EQ(Generate(L"HEX"), L"0xFFFFFFFF");
  }
}

TEST_F(EncodingTest, ConversionErrorKeepsThePreviousChecksum) {
  ASSERT_TRUE(OpenTemplate(TemplateXml({{L"F", L"f", L"7", L"0", L"10", L"FLOAT"},
                                        {L"U", L"u", L"1", L"0", L"10", L"ULONG"}})));
  const UnicodeString first = Generate();
  const uint32_t crcBefore = tool.CRC32temp;
  const auto bufBefore = tool.Buf;
  struct Case {
    int row;
    const wchar_t* text;
  };
  // Row 1 is the FLOAT and row 2 the ULONG. Both go through an integer conversion that refuses a
  // fraction, an empty text, trailing letters and also 4294967295, although that number would fit
  // four unsigned bytes.
  for (const Case& c : {Case{1, L"1.5"}, Case{2, L"4294967295"}, Case{2, L""}, Case{1, L"12abc"}}) {
    SCOPED_TRACE(c.text);
    // Both rows are reset first, so each round has exactly one bad text and the error can be
    // matched to it.
    table.Cells[{1, 1}] = L"7";
    table.Cells[{1, 2}] = L"1";
    table.Cells[{1, c.row}] = c.text;
    win.Errors.clear();
    EXPECT_EQ(Generate(), first);
    ASSERT_EQ(win.Errors.size(), 1u);
    EXPECT_EQ(win.Errors[0], L"'" + std::wstring(c.text) + L"' ist kein gültiger Integer-Wert");
    EXPECT_EQ(tool.CRC32temp, crcBefore);
    // In the ULONG rounds the row before it is valid, so an unchanged buffer also shows that a
    // half-finished encoding is not kept.
    EXPECT_EQ(tool.Buf, bufBefore);
  }
}

TEST_F(EncodingTest, FormatSwitchRecomputesOnlyAShownChecksum) {
  ASSERT_TRUE(OpenTemplate(TemplateXml({{L"A", L"a", L"1", L"0", L"255", L"UBYTE"}})));
  // No checksum has been generated yet, so the switch must neither show one nor compute one.
  win.Format = L"HEX";
  tool.ComboBox_FormatClick();
  EXPECT_EQ(crc.Text, L"");
  EXPECT_EQ(tool.CRC32temp, 0u);

  Generate(L"DEC");
  // The cell changes after the checksum was shown. Switching the format then has to give the sum
  // of the new value 97, not the old sum written in hexadecimal.
  table.Cells[{1, 1}] = L"97";
  win.Format = L"HEX";
  tool.ComboBox_FormatClick();
  const uint8_t a = 97;
  EXPECT_EQ(crc.Text, TParamTool::FormatChecksum(Crc32::JamCrc(&a, 1), true));
}

// This uses the base fixture and opens no template, so the command must stop at its message and
// leave the checksum field empty.
TEST_F(ParamToolTest, GenerateWithoutTemplateAsksForOne) {
  tool.Button_berechnenClick();
  ASSERT_EQ(win.Messages.size(), 1u);
  EXPECT_EQ(win.Messages[0].Text, L"Please first open the template!");
  EXPECT_EQ(win.Messages[0].Kind, pmkInformation);
  EXPECT_EQ(crc.Text, L"");
}

}  // namespace
