// Pinned separator settings for the conversion tests, independent of the
// machine's locale.
#pragma once

#include "vcl/SysUtils.h"

inline TFormatSettings GermanSettings() {
  TFormatSettings fs;
  fs.DecimalSeparator = L',';
  fs.ThousandSeparator = L'.';
  fs.CurrencyString = L"€";
  fs.CurrencyFormat = 3;  // 1 €
  fs.NegCurrFormat = 8;   // -1 €
  fs.CurrencyDecimals = 2;
  return fs;
}

inline TFormatSettings EnglishSettings() {
  TFormatSettings fs;
  fs.DecimalSeparator = L'.';
  fs.ThousandSeparator = L',';
  fs.CurrencyString = L"$";
  fs.CurrencyFormat = 0;  // $1
  fs.NegCurrFormat = 0;   // ($1)
  fs.CurrencyDecimals = 2;
  return fs;
}

// Replaces the global settings for one test and restores them afterwards.
class TPinnedSettings {
 public:
  explicit TPinnedSettings(const TFormatSettings& fs) : saved_(FormatSettings) { FormatSettings = fs; }
  ~TPinnedSettings() { FormatSettings = saved_; }

 private:
  TFormatSettings saved_;
};
