// CRC-32 step over single bytes: reflected polynomial 0x04C11DB7 (0xEDB88320
// in reflected form). The caller chooses the start value and whether to invert
// the result; the tool starts at 0xFFFFFFFF and never inverts (JAMCRC).
#pragma once

#include <cstddef>
#include <cstdint>

namespace Crc32 {

// Entry i is i shifted right eight times, XORed with 0xEDB88320 whenever the
// bit shifted out was 1.
extern const uint32_t CRC32Table[256];

// One step: the running value CRC_crc32 advanced by the byte in the low eight
// bits of Data.
uint32_t CRC_Calc32(uint32_t Data, uint32_t CRC_crc32);

// The JAMCRC of a byte range: start 0xFFFFFFFF, one step per byte, no final XOR.
uint32_t JamCrc(const uint8_t* data, size_t len);

}  // namespace Crc32
