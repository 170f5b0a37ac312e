// Grids: painting.
#include "vcl/Grids.h"

#include <algorithm>

#include "vcl/GridsInternal.h"

using namespace GridsInternal;

// ---- Painting ---------------------------------------------------------------

void TCustomGrid::Paint() {
  TCanvas* cv = Canvas();
  HDC dc = cv->GetHandle();
  // A copy: a DrawCell that scrolls or sizes must not change what this paint walks.
  const TGridLayout layout = Layout();
  const TAxisLayout &cols = layout.Horz, &rows = layout.Vert;
  const bool focused = IsActiveControl();
  const TGridRect sel = GetSelection();
  const bool editorShown = EditorVisible();
  const Integer lw = FGridLineWidth;

  // The grid's font goes to the canvas once; a cell gets it back only when
  // a DrawCell changed it. Colours are set per cell, and only when they change.
  TFont* font = GetFont();
  cv->SetFont(font);
  HFONT fontHandle = cv->GetFont()->GetHandle();
  auto drawCell = [&](size_t pr, size_t pc) {
    const Integer r = rows.Lines[pr], c = cols.Lines[pc];
    const Integer h = rows.Extents[pr], w = cols.Extents[pc];
    if (h <= 0 || w <= 0) return;
    const TRect where(cols.Starts[pc], rows.Starts[pr], cols.Starts[pc] + w, rows.Starts[pr] + h);
    if (!RectVisible(dc, where.ptr())) return;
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
    TFont* canvasFont = cv->GetFont();
    if (!canvasFont->HandleAllocated() || canvasFont->GetHandle() != fontHandle) {
      cv->SetFont(font);
      fontHandle = canvasFont->GetHandle();
    }
    const bool selected = state.Contains(gdSelected);
    canvasFont->SetColor(selected ? clHighlightText : font->GetColor());
    cv->GetBrush()->SetColor(selected ? clHighlight : fixed ? FFixedColor : FColor);
    if (FDefaultDrawing) cv->FillRect(where);
    DrawCell(c, r, where, state);
    if (FDefaultDrawing && fixed && lw > 0) {
      RECT e = where;
      DrawEdge(dc, &e, BDR_RAISEDINNER, BF_RECT);
    }
    if (FDefaultDrawing && state.Contains(gdFocused) && !FOptions.Contains(goRowSelect) && !editorShown) {
      cv->GetBrush()->SetColor(FColor);
      cv->DrawFocusRect(where);
    }
  };
  // In the platform's order: the fixed corner, the fixed rows, the fixed
  // columns, the normal cells.
  auto drawBlock = [&](bool fixedRows, bool fixedCols) {
    const size_t r0 = fixedRows ? 0 : size_t(rows.DrawnFixed), r1 = fixedRows ? size_t(rows.DrawnFixed) : rows.Lines.size();
    const size_t c0 = fixedCols ? 0 : size_t(cols.DrawnFixed), c1 = fixedCols ? size_t(cols.DrawnFixed) : cols.Lines.size();
    for (size_t pr = r0; pr < r1; ++pr)
      for (size_t pc = c0; pc < c1; ++pc) drawCell(pr, pc);
  };
  drawBlock(true, true);
  drawBlock(true, false);
  drawBlock(false, true);
  drawBlock(false, false);

  // Lines between cells, by colour.
  if (lw > 0) {
    const Integer fixedH = rows.Info.FixedBoundary, gridH = rows.Info.GridBoundary;
    const Integer fixedW = cols.Info.FixedBoundary, gridW = cols.Info.GridBoundary;
    std::vector<TRect> fixedLines, normalLines;
    auto add = [](std::vector<TRect>& to, Integer l, Integer t, Integer r, Integer b) {
      if (r > l && b > t) to.emplace_back(l, t, r, b);
    };
    if (cols.Info.EffectiveLineWidth > 0)
      for (size_t p = 0; p < cols.Lines.size(); ++p) {
        const bool fixedCol = cols.Lines[p] < FFixedCols;
        const Integer lx = cols.Starts[p] + std::max(0, cols.Extents[p]);
        if (FOptions.Contains(goFixedVertLine)) add(fixedLines, lx, 0, lx + lw, fixedH);
        if (FOptions.Contains(fixedCol ? goFixedVertLine : goVertLine))
          add(fixedCol ? fixedLines : normalLines, lx, fixedH, lx + lw, gridH);
      }
    if (rows.Info.EffectiveLineWidth > 0)
      for (size_t p = 0; p < rows.Lines.size(); ++p) {
        const bool fixedRow = rows.Lines[p] < FFixedRows;
        const Integer ly = rows.Starts[p] + std::max(0, rows.Extents[p]);
        if (FOptions.Contains(goFixedHorzLine)) add(fixedLines, 0, ly, fixedW, ly + lw);
        if (FOptions.Contains(fixedRow ? goFixedHorzLine : goHorzLine))
          add(fixedRow ? fixedLines : normalLines, fixedW, ly, gridW, ly + lw);
      }
    for (auto [list, color] : {std::pair{&fixedLines, TColor(clBtnShadow)}, std::pair{&normalLines, TColor(clSilver)}}) {
      if (list->empty()) continue;
      cv->GetBrush()->SetColor(color);
      for (const TRect& r : *list) cv->FillRect(r);
    }
  }

  // The client area beyond the last cells.
  const TRect client = GetClientRect();
  cv->GetBrush()->SetColor(FColor);
  if (cols.Info.GridBoundary < client.Right)
    cv->FillRect(TRect(cols.Info.GridBoundary, 0, client.Right, client.Bottom));
  if (rows.Info.GridBoundary < client.Bottom)
    cv->FillRect(TRect(0, rows.Info.GridBoundary, std::min<Integer>(cols.Info.GridBoundary, client.Right), client.Bottom));

  // A sizing or move line on the screen stays there through the repaint.
  if (FSizingLineShown) InvertLine(dc, FGridState == gsColSizing, FSizingPos);
  if (FMoveLineShown) InvertLine(dc, FGridState == gsColMoving, FMoveLinePos - 1);
}

void TCustomGrid::WMEraseBkgnd(TWMEraseBkgnd& Message) { Message.Result = 1; }
