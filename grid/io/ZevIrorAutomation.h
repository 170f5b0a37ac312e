// Spreadsheet addresses as the automation exchange writes and reads them:
// column letters and the used-range address a sheet reports.
#pragma once

#include "vcl/System.h"

namespace ZevIror {

// The letters of a 1-based column in A1 notation: 1 = "A", 26 = "Z",
// 27 = "AA", 702 = "ZZ", 703 = "AAA", ..., 16384 = "XFD"; "" below 1.
UnicodeString XLSColumnLetters(Integer Col);
// The 1-based column of letters in A1 notation, any length, either case;
// 0 when the text is empty, holds anything but letters or names a column
// beyond the integer range.
Integer XLSColumnNumber(const UnicodeString& Letters);

// A block of a sheet, 1-based and inclusive.
struct TXLSBlock {
  Integer StartCol = 1, StartRow = 1, EndCol = 1, EndRow = 1;
};
// Reads a used-range address ("$A$1:$C$3", a single cell "$B$2", whole
// rows "$2:$5", which count as columns 1 to 256). False when it names no
// block of at least one cell: the caller then falls back on the counts of
// the used range.
bool ParseXLSAddress(const UnicodeString& Address, TXLSBlock& Block);

}  // namespace ZevIror
