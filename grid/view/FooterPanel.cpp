// The floating footer's panel: painting by style, the column template, hints
// and clicks; and the footer settings' hand-over to the panel.
#include "grid/view/FooterPanel.h"

#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "render/RazHTMLE.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

namespace {

// Supplies FGrid in the constructor's initializer list. A missing owner raises an error here,
// which is why the panel's methods use FGrid without testing it.
TZorOdudazEviv* GridOwner(TComponent* AOwner) {
  if (!AOwner) throw EInvalidCast(L"Ungültige Typumwandlung");
  return As<TZorOdudazEviv>(AOwner);
}

// These looks get a white line along the left edge of each footer column in PaintFixedLastRow.
bool LinedLook(TZorOdudazEviv* g) {
  const TGridLook look = g->GetLook();
  return (look == glSoft || look == glWYN || look == glXP || look == glVista) && !g->GetFlat();
}

// Calls Proc(column, left edge, width) for the painted columns: the fixed
// ones, then the scrolled ones from the left column on.
template <class F>
void ForEachPaintedColumn(TZorOdudazEviv* g, F&& Proc) {
  // With one fixed column, widths 50, 80 and 60, and left column 2, Proc is called with (0, 0, 50)
  // and (2, 50, 60). Column 1 is scrolled out and takes no space.
  Integer x = 0;
  auto visit = [&](Integer c) {
    const Integer w = g->GetColWidths(c);
    Proc(c, x, w);
    x += w;
  };
  const Integer fixed = g->GetFixedColsEx(), count = g->GetColCountEx();
  for (Integer c = 0; c < fixed && c < count; ++c) visit(c);
  // Taking the larger value keeps a left column below the fixed count from visiting fixed columns
  // twice.
  for (Integer c = std::max(g->GetLeftCol(), fixed); c < count; ++c) visit(c);
}

}  // namespace

TFooterPanel::TFooterPanel(TComponent* AOwner) : TCustomPanel(AOwner), FGrid(GridOwner(AOwner)) {
  SetBevelOuter(bvNone);
  SetShowCaption(false);
}

// The grid must not reach a panel that is gone.
TFooterPanel::~TFooterPanel() {
  // The pointer is cleared only while it still names this panel, so another panel in its place is
  // left alone.
  if (FGrid->FFooterPanel == this) FGrid->FFooterPanel = nullptr;
}

void TFooterPanel::CreateWnd() {
  TCustomPanel::CreateWnd();
  TFloatingFooter* ff = FGrid->GetFloatingFooter();
  // A hidden footer gets height 0, so it takes no space in the grid. The event comes last, when
  // the window and its height are set.
  if (ff) SetHeight(ff->GetVisible() ? ff->GetHeight() : 0);
  if (FGrid->OnCreatedFloatingFooter) FGrid->OnCreatedFloatingFooter(this);
}

Integer TFooterPanel::ColumnsWidth() {
  Integer w = 0;
  ForEachPaintedColumn(FGrid, [&](Integer, Integer, Integer cw) { w += cw; });
  return w;
}

TRect TFooterPanel::Mirrored(const TRect& R) {
  // Under right-to-left alignment left and right swap around the client width: in a panel 200
  // wide, 10 to 50 becomes 150 to 190. Painting code can therefore calculate from the left
  // throughout.
  if (!FGrid->UseRightToLeftAlignment()) return R;
  const Integer cw = GetClientWidth();
  return TRect(cw - R.Right, R.Top, cw - R.Left, R.Bottom);
}

Integer TFooterPanel::ColumnAt(Integer X) {
  Integer found = -1;
  ForEachPaintedColumn(FGrid, [&](Integer c, Integer x, Integer w) {
    // The right edge belongs to the next column: with a first column 50 wide, X = 50 is already
    // the second. Columns of zero width can't match.
    if (found < 0 && X >= x && X < x + w) found = c;
  });
  return found;
}

void TFooterPanel::Paint() {
  TFloatingFooter* ff = FGrid->GetFloatingFooter();
  if (!ff) return;
  TCanvas* cv = GetCanvas();
  SetBiDiMode(FGrid->GetBiDiMode());
  const Integer W = ColumnsWidth();
  Integer painted = 0;
  // In this style the handler has the whole panel to itself; no background is filled beforehand.
  if (ff->GetFooterStyle() == fsCustomPaint) {
    if (FGrid->OnFooterPaint) FGrid->OnFooterPaint(this, ff->GetColumn(), cv, GetClientRect());
    painted = GetClientWidth();
  } else {
    // The part beyond the columns shows the grid's colour.
    cv->GetBrush()->SetStyle(bsSolid);
    cv->GetBrush()->SetColor(FGrid->GetColor());
    // When the columns are wider than the panel, the larger value makes this rectangle empty
    // instead of reversed.
    cv->FillRect(Mirrored(TRect(W, 0, std::max(W, GetClientWidth()), GetClientHeight())));
    // Cells draw with black selection text and without switching their
    // reading order; both are the grid's and come back afterwards.
    const TColor selText = FGrid->GetSelectionTextColor();
    auto restore = ScopeExit([&] { FGrid->FSelectionTextColor = selText; });
    FGrid->FSelectionTextColor = clBlack;
    painted = ff->GetFooterStyle() == fsFixedLastRow ? PaintFixedLastRow(W)
                                                       : PaintPreview(W, ff->GetFooterStyle() == fsCustomPreview);
  }
  if (ff->GetBorderColor() != clNone) {
    cv->GetPen()->SetColor(ff->GetBorderColor());
    cv->GetPen()->SetWidth(1);
    // The border runs along the top only as far as something was painted, so it does not cross the
    // empty part beyond the columns.
    const TRect line = Mirrored(TRect(0, 0, painted, 1));
    cv->MoveTo(line.Left, 0);
    cv->LineTo(line.Right, 0);
  }
}

Integer TFooterPanel::PaintFixedLastRow(Integer W) {
  TFloatingFooter* ff = FGrid->GetFloatingFooter();
  TCanvas* cv = GetCanvas();
  const TGridOptions opts = FGrid->GetOptions();
  const bool vertLines = opts.Contains(goFixedVertLine), horzLines = opts.Contains(goFixedHorzLine);
  const bool lined = LinedLook(FGrid);
  const Integer fixedCols = FGrid->GetFixedColsEx(), last = FGrid->GetRowCountEx() - 1;
  const Integer h = GetClientHeight();

  cv->GetBrush()->SetStyle(bsSolid);
  cv->GetBrush()->SetColor(ff->GetColor());
  // The order matters: background first, then the lines between columns, then the cells, whose
  // rectangles leave those lines uncovered.
  cv->FillRect(Mirrored(TRect(0, 0, W, h)));

  const bool rtl = FGrid->UseRightToLeftAlignment();
  const Integer cw = GetClientWidth();
  auto line = [&](TColor c, Integer x1, Integer y1, Integer x2, Integer y2) {
    cv->GetPen()->SetColor(c);
    // Mirrors single points the way Mirrored does for rectangles.
    cv->MoveTo(rtl ? cw - x1 : x1, y1);
    cv->LineTo(rtl ? cw - x2 : x2, y2);
  };
  ForEachPaintedColumn(FGrid, [&](Integer c, Integer x, Integer w) {
    if (w <= 0) return;
    const Integer x2 = x + w;
    // For a column at x = 50 with width 80, the white line stands at 50 and the dividing line at
    // 129, the column's last pixel.
    if (vertLines && lined) line(clWhite, x, h, x, 0);
    if (horzLines) line(FGrid->GetGridLineColor(), x, 0, x2 - 1, 0);
    if (vertLines) {
      const bool gridColour = c < fixedCols || FGrid->GetLook() == glVista;
      line(gridColour ? FGrid->GetGridLineColor() : TColor(0x808080), x2 - 1, 0, x2 - 1, h);
    }
  });

  // Without rows there is no last row to show. Returning 0 gives the border line no length.
  if (last < 0) return 0;
  // Row 0 is kept for the horizontal line drawn above.
  const Integer top = horzLines ? 1 : 0;
  const Integer shift = horzLines && lined ? 1 : 0;
  Integer painted = 0;
  ForEachPaintedColumn(FGrid, [&](Integer c, Integer x, Integer w) {
    if (w <= 0) return;
    const Integer rc = FGrid->RemapCol(c);
    // The merged area's base cell paints across its whole span; drawing the covered cells too
    // would overwrite it.
    if (FGrid->IsMergedNonBaseCell(rc, last)) return;
    Integer right = x + w - 1;
    if (FGrid->IsMergedCell(rc, last)) {
      const TPoint span = FGrid->CellSpan(rc, last);
      right = x - 1;
      // span.X counts the columns beyond the base one. At x = 50 with widths 80 and 60 and a span
      // of 1, right becomes 49 + 80 + 60 = 189. An unmerged cell there ends at 129. As fills stop
      // short of the right edge, the dividing line stays visible.
      for (Integer k = 0; k <= span.X && c + k < FGrid->GetColCountEx(); ++k) right += FGrid->GetColWidths(c + k);
    }
    const TRect r = Mirrored(TRect(x + shift, top, right, h));
    painted = right;
    const TGridDrawState fixedState{gdFixed};
    if (c >= fixedCols) {
      if (FGrid->OnGetCellColor) {
        TBrush brush;
        // clNone marks the colour as not set, so a fill happens only if the handler chose one. The
        // handler works on a temporary brush, not the canvas's.
        brush.SetColor(clNone);
        TFont font;
        font.Assign(cv->GetFont());
        FGrid->OnGetCellColor(FGrid, last, rc, fixedState, &brush, &font);
        if (brush.GetColor() != clNone) {
          cv->GetBrush()->SetColor(brush.GetColor());
          cv->FillRect(r);
        }
      }
      // The cell's own colour is filled after the event's and so covers it.
      const TColor own = FGrid->GetColors(rc, FGrid->RemapRowInv(last));
      if (own != clNone) {
        cv->GetBrush()->SetColor(own);
        cv->FillRect(r);
      }
      if (FGrid->OnFooterPaint) {
        // With a handler the standard drawing of scrolled cells is left out. The return ends only
        // this column's call, and the loop goes on with the next; fixed columns are always drawn
        // by the grid.
        FGrid->OnFooterPaint(this, c, cv, r);
        return;
      }
    }
    FGrid->DrawGridCell(cv, c, last, r, fixedState);
  });
  return painted;
}

Integer TFooterPanel::PaintPreview(Integer W, bool Template) {
  TFloatingFooter* ff = FGrid->GetFloatingFooter();
  TCanvas* cv = GetCanvas();
  const TRect strip = Mirrored(TRect(0, 0, W, GetClientHeight()));
  cv->GetBrush()->SetStyle(bsSolid);
  cv->GetBrush()->SetColor(ff->GetColor());
  cv->FillRect(strip);
  // Grey along the bottom and right, then white along the top and left, gives the strip a raised
  // edge.
  cv->GetPen()->SetColor(0x808080);
  cv->MoveTo(strip.Left, strip.Bottom - 1);
  cv->LineTo(strip.Right - 1, strip.Bottom - 1);
  cv->LineTo(strip.Right - 1, strip.Top - 1);
  cv->GetPen()->SetColor(clWhite);
  cv->MoveTo(strip.Right - 1, strip.Top);
  cv->LineTo(strip.Left, strip.Top);
  cv->LineTo(strip.Left, strip.Bottom);

  if (!Template) {
    // Without a template the strip shows one cell across the full width: the footer's column in
    // the grid's current row, unless a handler paints it.
    if (FGrid->OnFooterPaint)
      FGrid->OnFooterPaint(this, ff->GetColumn(), cv, strip);
    else
      FGrid->DrawGridCell(cv, ff->GetColumn(), FGrid->GetRowEx(), strip, TGridDrawState());
    return W;
  }
  cv->GetBrush()->SetStyle(bsClear);
  // At design time the template's source is shown as plain text, with its markers unreplaced.
  if (FGrid->IsDesigning()) {
    cv->TextOut(strip.Left + 2, strip.Top + 2, ff->GetCustomTemplate());
    return W;
  }
  TRect r = strip;
  r.Top += 2;
  r.Bottom += 2;
  // HTMLDrawEx reports links, sizes and control data through these; the footer only draws and does
  // not read them afterwards.
  UnicodeString anchor, stripped, focusAnchor, anchorHint, cid, cv2, ct;
  int xs = 0, ys = 0, links = 0, mouseLink = 0;
  TRect hover, control;
  RazHTMLE::HTMLDrawEx(cv, HTMLColReplace(ff->GetCustomTemplate()), r, FGrid->GridImages, 0, 0, -1, -1, 1, false,
                       false, false, false, false, false, true, false, L"", 1.0, FGrid->GetURLColor(), clNone,
                       clNone, 0x808080, anchor, stripped, focusAnchor, anchorHint, xs, ys, links, mouseLink, hover,
                       control, cid, cv2, ct, FGrid->GetImageCache(), FGrid->PictureContainer, GetHandle(),
                       FGrid->GetBiDiMode());
  return W;
}

UnicodeString TFooterPanel::HTMLColReplace(const UnicodeString& s) {
  UnicodeString result, rest = s;
  for (;;) {
    // Pos counts from 1 and gives 0 when nothing is found, while find and substr count from 0. In
    // "Sum <#2> kg" p is 5, the text before it has 4 characters and the number starts at index 6,
    // which is p + 1. Cutting through the closing bracket leaves " kg" for the next round.
    // Inserted cell text goes into result and is not searched again, so a marker inside a cell
    // stays as text.
    const Integer p = Pos(L"<#", rest);
    if (p == 0) break;
    result += rest.substr(0, size_t(p - 1));
    const size_t close = rest.find(L'>', size_t(p + 1));
    // A marker without its end stays as it is, with everything after it.
    if (close == UnicodeString::npos) {
      result += rest.substr(size_t(p - 1));
      return result;
    }
    Integer col = 0;
    if (TryStrToInt(rest.substr(size_t(p + 1), close - size_t(p + 1)), col))
      result += FGrid->GetCellsEx(col, FGrid->GetRealRow());
    rest.erase(0, close + 1);
  }
  return result + rest;
}

void TFooterPanel::CMHintShow(TMessage& Message) {
  THintInfo* info = reinterpret_cast<THintInfo*>(Message.LParam);
  const Integer col = info ? ColumnAt(info->CursorPos.X) : -1;
  if (info && FGrid->OnGridHint && col >= 0) FGrid->OnGridHint(FGrid, FGrid->GetRowCountEx() - 1, col, info->HintStr);
  // Remembers the column the hint belongs to, so that MouseMove can tell when the pointer has left
  // it.
  FLastHintCol = GetShowHint() && col >= 0 ? col : -1;
  // Zero lets the hint appear, a nonzero result suppresses it.
  Message.Result = GetShowHint() ? 0 : 1;
}

void TFooterPanel::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TCustomPanel::MouseMove(Shift, X, Y);
  if (!GetShowHint() || FLastHintCol < 0) return;
  const Integer col = ColumnAt(X);
  // Cancelling the hint lets the next one ask for the new column's text. Past the last column -1
  // is stored, which stops this check until another hint is shown.
  if (col != FLastHintCol) {
    Application->CancelHint();
    FLastHintCol = col;
  }
}

void TFooterPanel::CMMouseLeave(TMessage& Message) {
  TCustomPanel::CMMouseLeave(Message);
  FLastHintCol = -1;
}

void TFooterPanel::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomPanel::MouseUp(Button, Shift, X, Y);
  if (FGrid->OnClick) FGrid->OnClick(FGrid);
  // The click is reported for the grid's last row; beyond the painted columns the column passed is
  // -1.
  FGrid->DoClickCell(FGrid->GetRowCountEx() - 1, ColumnAt(X));
}

// ---- the footer settings' side of the panel ------------------------------------------

void TFloatingFooter::Invalidate() {
  // A hidden panel paints whole when it shows.
  TFooterPanel* panel = FGrid ? FGrid->GetFooterPanel() : nullptr;
  if (panel && panel->GetVisible()) panel->Invalidate();
}

void TFloatingFooter::PlacePanel(Integer AHeight, bool AVisible) {
  TFooterPanel* panel = FGrid ? FGrid->GetFooterPanel() : nullptr;
  // The settings can be changed while there is no grid or panel; then there is nothing to place.
  if (!panel) return;
  panel->SetHeight(AHeight);
  panel->SetVisible(AVisible);
}

void TFloatingFooter::SetShowHint(bool Value) {
  // The value is stored even without a panel to pass it to.
  FShowHint = Value;
  if (FGrid && FGrid->GetFooterPanel()) FGrid->GetFooterPanel()->SetShowHint(Value);
}
