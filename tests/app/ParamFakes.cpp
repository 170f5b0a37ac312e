/*
 * Builds the template XML that the fixtures write to disk, and locates the examples folder from
 * the path this source file was compiled under.
 */
#include "ParamFakes.h"

std::wstring TemplateXml(const std::vector<TParamDef>& params, const std::wstring& endian, const std::wstring& device,
                         const std::wstring& version, const std::wstring& vendor) {
  std::wstring x = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<TEMPLATE>\r\n <CRC>\r\n";
  x += L"  <VALUE>0</VALUE>\r\n  <VERSION>" + version + L"</VERSION>\r\n  <DEVICE>" + device + L"</DEVICE>\r\n";
  x += L"  <VENDOR>" + vendor + L"</VENDOR>\r\n  <ENDIAN>" + endian + L"</ENDIAN>\r\n  <DEFAULT>1</DEFAULT>\r\n";
  x += L" </CRC>\r\n <PARAMETER>\r\n";
  for (const auto& p : params) {
    // Texts go in verbatim, so a key must be a valid element name and no field may hold a raw < or
    // &.
    x += L"  <" + p.Key + L">";
    x += L"<CAPTION>" + p.Caption + L"</CAPTION><DEFAULT>" + p.Default + L"</DEFAULT>";
    x += L"<MIN>" + p.Min + L"</MIN><MAX>" + p.Max + L"</MAX><TYPE>" + p.Type + L"</TYPE>";
    x += L"<ENABLE>" + p.Enable + L"</ENABLE><TOOLTIP>" + p.Tooltip + L"</TOOLTIP>";
    x += L"</" + p.Key + L">\r\n";
  }
  x += L" </PARAMETER>\r\n</TEMPLATE>\r\n";
  return x;
}

UnicodeString ExampleDir() {
  std::string src = __FILE__;
  // Cutting at the last match turns /w/tests/app/ParamFakes.cpp into /w/examples/, which ends up
  // as Z:\w\examples\.
  src = src.substr(0, src.rfind("/tests/")) + "/examples/";
  std::wstring w = L"Z:" + Utf8ToWide(src);
  for (auto& ch : w)
    if (ch == L'/') ch = L'\\';
  return w;
}
