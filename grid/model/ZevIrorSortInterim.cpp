// Bodies of members of the cell-values and cell-graphics topics that
// sorting, filtering and the calculations call, written before those topics
// were built. Each does the least its contract asks; the owning topic's file
// replaces it, and its body here is then deleted.
#include "grid/model/CellGraphic.h"
#include "grid/model/ZevIror.h"
#include "render/RazHTMLE.h"
#include "vcl/SysUtils.h"

namespace {
double ReadFloatText(UnicodeString s) {
  s = Trim(s);
  s.erase(std::remove(s.begin(), s.end(), FormatSettings.ThousandSeparator), s.end());
  if (s.empty() || s == L"-") return 0;
  double v = 0;
  if (!TryStrToFloat(s, v)) throw EZevIrorError(L"Cell does not contain a float value");
  return v;
}
}  // namespace

bool TZorOdudazEviv::HasCheckBox(Integer ACol, Integer ARow) {
  const TCellType t = GetCellType(ACol, ARow);
  return t == ctCheckBox || t == ctDataCheckBox || t == ctVirtCheckBox || t == ctRowCheckBox ||
         t == ctTriStateCheckBox;
}

bool TZorOdudazEviv::GetCheckBoxState(Integer ACol, Integer ARow, bool& State) {
  TCellGraphic* cg = GetCellGraphic(ACol, ARow);
  if (!cg || !HasCheckBox(ACol, ARow)) return false;
  State = cg->FCellType == ctTriStateCheckBox ? cg->FCellCheckBoxState == cbChecked : cg->FCellBoolean;
  return true;
}

Integer TZorOdudazEviv::GetCellImageIdx(Integer ACol, Integer ARow) {
  TCellGraphic* cg = GetCellGraphic(ACol, ARow);
  return cg && cg->FCellType == ctImageList ? cg->FCellIndex : -1;
}

bool TZorOdudazEviv::GetImageIdx(Integer ACol, Integer ARow, Integer& AIdx) {
  TCellGraphic* cg = GetCellGraphic(ACol, ARow);
  if (!cg || cg->FCellType != ctImageList) return false;
  AIdx = cg->FCellIndex;
  return true;
}

double TZorOdudazEviv::GetFloats(Integer ACol, Integer ARow) {
  return ReadFloatText(RazHTMLE::HTMLStrip(GetCellEx(ACol, ARow)));
}

double TZorOdudazEviv::GetAllFloats(Integer ACol, Integer ARow) { return ReadFloatText(GetCellsEx(ACol, ARow)); }

void TZorOdudazEviv::SetFloats(Integer ACol, Integer ARow, double Value) {
  SetCellEx(ACol, ARow, ::Format(FloatFormat, {Value}));
}

void TZorOdudazEviv::SetInts(Integer ACol, Integer ARow, Integer Value) { SetCellEx(ACol, ARow, IntToStr(Value)); }
