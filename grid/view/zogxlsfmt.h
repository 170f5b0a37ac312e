// The spreadsheet number-format renderer: a value and a format code such as
// "#,##0.00;[Red](#,##0.00)" or "[h]:mm" give the display text, the colour
// the code names and whether a date or a time part was produced.
#pragma once

#include "vcl/SysUtils.h"
#include "vcl/Variants.h"

namespace zogxlsfmt {

// One section's condition: the sign is dropped when the section is chosen by
// its own condition (SupressNeg) or as the complement of another section's
// (SupressNegComp); the condition did not hold (Complement); the section has
// one (Assigned).
struct TResultCondition {
  bool SupressNeg = false;
  bool SupressNegComp = false;
  bool Complement = false;
  bool Assigned = false;
};
TResultCondition GetResultCondition(bool SupressNeg, bool SupressNegComp, bool Complement, bool Assigned);

// The 1900 date system, no colour, the default-locale settings.
UnicodeString XlsFormat(const Variant& V, const UnicodeString& Format);
// Color is written only when the code names a colour. FormatSettings may be
// null: the process's default-locale record is used then.
UnicodeString XlsFormatValue1904(const Variant& V, const UnicodeString& Format, bool Dates1904, Integer& Color,
                                 const TFormatSettings* FormatSettings);
UnicodeString XlsFormatValueEx(const Variant& V, const UnicodeString& Format, bool Dates1904, Integer& Color,
                               bool& HasDate, bool& HasTime, const TFormatSettings* FormatSettings);

// The default-locale record the renderer uses, filled on first use.
TFormatSettings* GetDefaultLocaleFormatSettings();

}  // namespace zogxlsfmt
