/*
 * Computes a byte-wise, table-driven CRC-32. The table is built by a constexpr function and copied
 * into the exported plain array, from which CRC_Calc32 takes one entry per byte. JamCrc chains
 * these steps over a range, feeding each result into the next.
 */
#include "app/Crc32.h"

#include <array>

namespace Crc32 {

namespace {
constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    // One division step per bit. For i = 128 seven plain shifts leave 1, and the eighth shifts
    // that bit out, so entry 128 is 0xEDB88320.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    t[i] = c;
  }
  return t;
}
constexpr std::array<uint32_t, 256> kTable = MakeTable();
}  // namespace

// ROW(i) expands to eight consecutive entries, so the 32 rows fill all 256.
const uint32_t CRC32Table[256] = {
#define ROW(i) kTable[i], kTable[i + 1], kTable[i + 2], kTable[i + 3], kTable[i + 4], kTable[i + 5], kTable[i + 6], kTable[i + 7]
    ROW(0),   ROW(8),   ROW(16),  ROW(24),  ROW(32),  ROW(40),  ROW(48),  ROW(56),
    ROW(64),  ROW(72),  ROW(80),  ROW(88),  ROW(96),  ROW(104), ROW(112), ROW(120),
    ROW(128), ROW(136), ROW(144), ROW(152), ROW(160), ROW(168), ROW(176), ROW(184),
    ROW(192), ROW(200), ROW(208), ROW(216), ROW(224), ROW(232), ROW(240), ROW(248),
#undef ROW
};

uint32_t CRC_Calc32(uint32_t Data, uint32_t CRC_crc32) {
  // The table index keeps only the low byte, so a Data value above 255 cannot
  // read outside the table.
  const uint32_t index = ((CRC_crc32 & 0xFFu) ^ Data) & 0xFFu;
  return (CRC_crc32 >> 8) ^ CRC32Table[index];
}

uint32_t JamCrc(const uint8_t* data, size_t len) {
  // With len 0 the loop does not run and the start value 0xFFFFFFFF is the result.
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < len; ++i) crc = CRC_Calc32(data[i], crc);
  return crc;
}

}  // namespace Crc32
