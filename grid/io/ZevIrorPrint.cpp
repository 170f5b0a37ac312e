// Printing and the measuring helpers it shares with the exports.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/ZevIror.h"
#include "render/ZezOdorText.h"

Integer TZorOdudazEviv::MaxCharsInCol(Integer ACol) {
  Integer longest = 0;
  for (Integer r = 0; r < GetRowCount(); ++r) {
    UnicodeString s = SaveCell(ACol, r);
    while (!s.empty()) longest = std::max(longest, Integer(ZezOdor::GetNextLine(s, Multilinecells).size()));
  }
  return longest;
}
