// Bodies of members of other topics that the footer and group calculations
// and the automatic sizing call, written before those topics were built:
// the floating footer's settings, the measuring of cell text, the text
// margins and the line count of a row. Each does the least its contract
// asks; the owning topic's file replaces it, and its body here is then
// deleted.
#include <algorithm>

#include "grid/model/CellProperties.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "render/RazHTMLE.h"
#include "render/ZezOdorText.h"

// ---- the floating footer (settings) ------------------------------------------------------

void TFloatingFooter::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  FGrid->SetFixedFooters(Value && FFooterStyle == fsFixedLastRow ? 1 : 0);
  FGrid->SetHideLastRow(FFooterStyle == fsFixedLastRow && Value);
  FGrid->Invalidate();
}

void TFloatingFooter::SetColumnCalc(Integer Col, TColumnCalcType Value) {
  const Integer last = FGrid->GetRowCountEx() - 1;
  if (Col < 0 || last < 0) return;
  FGrid->GetCellProperties(Col, last)->FCalcType = Value;
  FGrid->CalcFooter(Col);
}

// ---- measuring (painting) ---------------------------------------------------------------------

// The text of a cell measured with its font: marked-up text by the renderer,
// plain text by the system, on one line per line (ColSize) or wrapped to the
// column (VS).
TPoint TZorOdudazEviv::GetCellTextSizeInt(Integer ACol, Integer RCol, Integer ARow, bool ColSize, bool VS, bool) {
  const UnicodeString text = GetFormattedCell(RCol, ARow);
  if (text.empty()) return TPoint(0, 0);
  TCanvas* cv = GetCanvas();
  MeasureFont(ACol, RCol, ARow);
  TRect r(0, 0, ColSize ? 65535 : std::max<Integer>(GetColWidths(ACol) - 2 * XYOffset.X - 2, 1), 65535);
  if (ZezOdor::TextType(text, EnableHTML) == ttHTML) {
    UnicodeString anchor, strip, focusAnchor, anchorHint, cid, cval, ctype;
    int xs = 0, ys = 0, links = 0, mouseLink = 0;
    TRect hoverRect, controlRect;
    RazHTMLE::HTMLDrawEx(cv, text, r, GetCellImageList(RCol, ARow), 0, 0, -1, -1, 1, false, true, false, true, true,
                         false, VS && !ColSize, false, L"", 1.0, FURLColor, clNone, clNone, clGray, anchor, strip,
                         focusAnchor, anchorHint, xs, ys, links, mouseLink, hoverRect, controlRect, cid, cval, ctype,
                         FImageCache.get(), PictureContainer, HandleAllocated() ? GetHandle() : nullptr, GetBiDiMode());
    return TPoint(xs + 2, ys + 2);
  }
  const UINT flags = DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | (VS ? DT_WORDBREAK | DT_EDITCONTROL : 0);
  DrawTextExW(cv->GetHandle(), const_cast<wchar_t*>(text.c_str()), Integer(text.size()), r.ptr(), flags, nullptr);
  return TPoint(r.Right - r.Left, r.Bottom - r.Top);
}

// ---- text margins and lines (printing) ----------------------------------------------------------

Integer TZorOdudazEviv::XOffsetSize() { return XYOffsetTopLeftOnly ? XYOffset.X : 2 * XYOffset.X; }
Integer TZorOdudazEviv::YOffsetSize() { return XYOffsetTopLeftOnly ? XYOffset.Y : 2 * XYOffset.Y; }

Integer TZorOdudazEviv::MaxLinesInRow(Integer ARow) {
  Integer lines = 1;
  for (Integer c = 0; c < GetColCountEx(); ++c)
    lines = std::max(lines, ZezOdor::LinesInText(GetCellEx(RemapCol(c), ARow), Multilinecells));
  return lines;
}
