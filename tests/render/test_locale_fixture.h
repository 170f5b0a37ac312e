// Sets the separators and short date format a condition's numbers and dates
// are read with, for one test's scope, and puts the process's back after.
#pragma once

#include "vcl/SysUtils.h"

class ConditionLocale {
 public:
  ConditionLocale(wchar_t dec, wchar_t thou, wchar_t date, const wchar_t* shortDate) : saved_(FormatSettings) {
    FormatSettings.DecimalSeparator = dec;
    FormatSettings.ThousandSeparator = thou;
    FormatSettings.DateSeparator = date;
    FormatSettings.TimeSeparator = L':';
    FormatSettings.ShortDateFormat = shortDate;
  }
  ~ConditionLocale() { FormatSettings = saved_; }

 private:
  TFormatSettings saved_;
};
