// Grids: painting.
#include "vcl/Grids.h"

#include <algorithm>

#include "vcl/GridsInternal.h"

using namespace GridsInternal;

// ---- Painting ---------------------------------------------------------------

void TCustomGrid::Paint() {
  TCanvas* cv = Canvas();
  HDC dc = cv->GetHandle();
  TGridDrawInfo info;
  CalcDrawInfo(info);
  const bool focused = IsActiveControl();
  const TGridRect sel = GetSelection();
  const bool editorShown = EditorVisible();
  const Integer lw = FGridLineWidth;

  std::vector<std::pair<Integer, Integer>> cols, rows;  // index, start pixel
  ForVisible(info.Horz, [&](Integer i, Integer s) { cols.push_back({i, s}); return true; });
  ForVisible(info.Vert, [&](Integer i, Integer s) { rows.push_back({i, s}); return true; });

  for (auto [r, y] : rows) {
    const Integer h = GetRowHeights(r);
    if (h <= 0) continue;
    for (auto [c, x] : cols) {
      const Integer w = GetColWidths(c);
      if (w <= 0) continue;
      TRect where(x, y, x + w, y + h);
      if (!RectVisible(dc, where.ptr())) continue;
      TGridDrawState state;
      const bool fixed = c < FFixedCols || r < FFixedRows;
      if (fixed) {
        state.Include(gdFixed);
      } else {
        const bool isCurrent = c == FCurrent.X && r == FCurrent.Y;
        const bool inSel = c >= sel.Left && c <= sel.Right && r >= sel.Top && r <= sel.Bottom;
        if (isCurrent && focused) state.Include(gdFocused);
        // The current cell shows as selected only when asked for.
        if (inSel && (!isCurrent || FOptions.Contains(goDrawFocusSelected) || FOptions.Contains(goRowSelect)))
          state.Include(gdSelected);
      }
      cv->SetFont(GetFont());
      if (state.Contains(gdSelected)) {
        cv->GetBrush()->SetColor(clHighlight);
        cv->GetFont()->SetColor(clHighlightText);
      } else {
        cv->GetBrush()->SetColor(fixed ? FFixedColor : FColor);
      }
      if (FDefaultDrawing) cv->FillRect(where);
      DrawCell(c, r, where, state);
      if (FDefaultDrawing && fixed && lw > 0) {
        RECT e = where;
        DrawEdge(cv->GetHandle(), &e, BDR_RAISEDINNER, BF_RECT);
      }
      if (FDefaultDrawing && state.Contains(gdFocused) && !FOptions.Contains(goRowSelect) && !editorShown) {
        cv->GetBrush()->SetColor(FColor);
        cv->DrawFocusRect(where);
      }
    }
  }

  // Lines between cells.
  if (lw > 0) {
    const Integer fixedH = info.Vert.FixedBoundary, gridH = info.Vert.GridBoundary;
    const Integer fixedW = info.Horz.FixedBoundary, gridW = info.Horz.GridBoundary;
    auto fill = [&](Integer l, Integer t, Integer r, Integer b, TColor color) {
      if (r <= l || b <= t) return;
      cv->GetBrush()->SetColor(color);
      cv->FillRect(TRect(l, t, r, b));
    };
    const TColor fixedLine = clBtnShadow, normalLine = clSilver;
    if (info.Horz.EffectiveLineWidth > 0)
      for (auto [c, x] : cols) {
        const Integer lx = x + std::max(0, GetColWidths(c));
        if (FOptions.Contains(goFixedVertLine)) fill(lx, 0, lx + lw, fixedH, fixedLine);
        const bool normalPart = c < FFixedCols ? FOptions.Contains(goFixedVertLine) : FOptions.Contains(goVertLine);
        if (normalPart) fill(lx, fixedH, lx + lw, gridH, c < FFixedCols ? fixedLine : normalLine);
      }
    if (info.Vert.EffectiveLineWidth > 0)
      for (auto [r, y] : rows) {
        const Integer ly = y + std::max(0, GetRowHeights(r));
        if (FOptions.Contains(goFixedHorzLine)) fill(0, ly, fixedW, ly + lw, fixedLine);
        const bool normalPart = r < FFixedRows ? FOptions.Contains(goFixedHorzLine) : FOptions.Contains(goHorzLine);
        if (normalPart) fill(fixedW, ly, gridW, ly + lw, r < FFixedRows ? fixedLine : normalLine);
      }
  }

  // The client area beyond the last cells.
  TRect client = GetClientRect();
  cv->GetBrush()->SetColor(FColor);
  if (info.Horz.GridBoundary < client.Right)
    cv->FillRect(TRect(info.Horz.GridBoundary, 0, client.Right, client.Bottom));
  if (info.Vert.GridBoundary < client.Bottom)
    cv->FillRect(TRect(0, info.Vert.GridBoundary, std::min<Integer>(info.Horz.GridBoundary, client.Right), client.Bottom));

  // A sizing or move line on the screen stays there through the repaint.
  if (FSizingLineShown) InvertLine(cv->GetHandle(), FGridState == gsColSizing, FSizingPos);
  if (FMoveLineShown) InvertLine(cv->GetHandle(), FGridState == gsColMoving, FMoveLinePos - 1);
}

void TCustomGrid::WMEraseBkgnd(TWMEraseBkgnd& Message) { Message.Result = 1; }
