// The graphic of a cell: placed relative to the cell edges or to the text
// just drawn, then drawn by kind (bitmaps, icons, image-list images, check
// boxes, radio buttons, rotated text, node signs, pictures, progress bars,
// pies, range indicators, gauges, buttons, shapes, rating stars) with its
// comment mark. A value that does not convert counts as 0 and a zero range
// draws nothing, so painting never raises.
#include <algorithm>
#include <cmath>

#include "grid/model/GridLists.h"
#include "grid/model/GridNodes.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/view/GridGlyphs_p.h"
#include "grid/view/ZevIrorPaint_p.h"
#include "render/RedOVIR.h"
#include "render/ZezOdorDraw.h"
#include "render/ZezOdorSelection.h"
#include "render/ZezOdorText.h"
#include "vcl/ImgList.h"

using namespace GridPaint;

namespace {

// Places and draws the graphic of one cell. DrawCellGraphic adjusts the cell rectangle, has
// PlaceGraphic work out where the graphic goes, switches on the kind and ends with the comment
// mark; larger kinds have a function of their own. The fields of TCellGraphic change meaning with
// the kind: the bitmap slot may hold an object, or a colour stored as a pointer value, so a slot
// must only be read for the kind it was filled for. Placement beside the text relies on
// MaxTextWidth, so the text has to be drawn first.
TColor SlotColor(TObject* slot) { return TColor(reinterpret_cast<intptr_t>(slot)); }

bool IsCheckKind(TCellType t) {
  // These kinds follow the cell's alignment in PlaceGraphic. ctRadio is not among them, because
  // its group of options is drawn into the whole cell.
  return t == ctCheckBox || t == ctDataCheckBox || t == ctVirtCheckBox || t == ctRowCheckBox || t == ctRadioButton ||
         t == ctTriStateCheckBox;
}

bool Editable(TZorOdudazEviv* g, Integer RCol, Integer ARow) {
  // Starts as true, so a cell stays editable unless GetCellReadOnly clears it.
  bool can = true;
  g->GetCellReadOnly(RCol, ARow, can);
  return can;
}

TGraphic* PictureOf(TObject* o) {
  // The slot may hold a picture container or the graphic itself. The result is null for another
  // type or an empty slot, so callers must test it.
  if (auto* p = dynamic_cast<TPicture*>(o)) return p->GetGraphic();
  return dynamic_cast<TGraphic*>(o);
}

void DrawRotated(TCellPaint& p, TRect r, const TRect& drw) {
  // Draws through GDI with a temporary font turned by FCellAngle. Only quarter turns (90, -90,
  // 270) split the text into lines; at other angles the whole text goes out in one piece.
  TZorOdudazEviv* g = p.Grid;
  TCanvas* cv = p.Canvas;
  const Integer angle = p.cg->FCellAngle;
  UnicodeString text = g->GetFormattedCell(p.RCol, p.ARow);
  const bool right = angle == 90 || angle == -90 || angle == 270;
  const bool multi = right && ZezOdor::LinesInText(text, g->Multilinecells || g->GetWordWrap()) > 1;
  // The longest line is measured, so that the position suits all of the lines.
  const UnicodeString measured = multi ? ZezOdor::GetLongestLine(cv, text) : text;
  TSize size;
  TRect pos = r;
  g->CalcTextPos(pos, size, angle, measured, p.HAlignment, p.VAlign);
  std::vector<UnicodeString> lines;
  if (multi) {
    UnicodeString rest = text;
    while (!rest.empty()) lines.push_back(ZezOdor::GetNextLine(rest, true));
    // Turned lines stand side by side, so their heights add up horizontally. Three lines of height
    // 16 make 48, and centring moves the first one (48 - 16) / 2 = 16 pixels to the left.
    const Integer total = Integer(lines.size()) * size.cy;
    r.Right += Integer(lines.size()) * size.cx;
    if (p.HAlignment == taCenter) pos.Left -= (total - size.cy) / 2;
    if (p.HAlignment == taRightJustify) pos.Left = r.Right - total;
  } else {
    lines.push_back(text);
  }
  LOGFONTW lf{};
  GetObjectW(cv->GetFont()->GetHandle(), sizeof lf, &lf);
  // GDI counts angles in tenths of a degree, so 90 becomes 900. Escapement and orientation are set
  // alike, so the letters turn together with the line.
  lf.lfEscapement = lf.lfOrientation = angle * 10;
  const HFONT rotated = CreateFontIndirectW(&lf);
  const HDC dc = cv->GetHandle();
  cv->GetBrush()->SetStyle(bsClear);
  // The old font is kept, because a font can't be deleted while it is selected: it must be
  // selected back before DeleteObject.
  const HGDIOBJ old = SelectObject(dc, rotated);
  const UINT align = SetTextAlign(dc, TA_LEFT | TA_TOP);
  SetTextColor(dc, COLORREF(ColorToRGB(cv->GetFont()->GetColor())));
  SetBkMode(dc, TRANSPARENT);
  // Clipping one pixel inside the cell keeps long turned text off the grid lines and the
  // neighbouring cells.
  RECT clip = TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
  Integer x = pos.Left;
  for (const UnicodeString& line : lines) {
    ExtTextOutW(dc, x, pos.Top, ETO_CLIPPED, &clip, line.c_str(), UINT(line.size()), nullptr);
    // The next line starts one text height further right, not further down.
    x += size.cy;
  }
  SetTextAlign(dc, align);
  SelectObject(dc, old);
  DeleteObject(rotated);
  cv->GetBrush()->SetStyle(bsSolid);
  // In a header with turned text the sort indicator is drawn here, after the canvas state is
  // restored.
  if (SortIndicatorBelongs(g, p.RCol, p.ARow) && SortIndicatorShown(g, p.RCol))
    g->DrawSortIndicator(cv, p.RCol, drw.Right - 10, drw.Top + 8);
}

void DrawProgress(TCellPaint& p, TRect r) {
  TZorOdudazEviv* g = p.Grid;
  TCellGraphic* cg = p.cg;
  TControlLook* cl = g->GetControlLook();
  // The value is used as a percentage. The bar is drawn with the system theme if possible,
  // otherwise with the colours kept in the graphic record.
  const double value = CellNumber(g, p.RCol, p.ARow);
  const ZevIror::TControlStyle cs = cl->GetControlStyle();
  // All of these must hold for the themed bar, including a window handle for opening the theme. If
  // one fails, or the theme has no data, control falls through to the bar drawn below.
  if ((cs == csWinXP || cs == csTheme) && cl->GetProgressXP() && g->FIsWinXP && g->FIsComCtl6 &&
      RedOVIR::DLLLoaded && RedOVIR::IsThemeActive() && g->HandleAllocated()) {
    if (HTHEME theme = RedOVIR::OpenThemeData(g->GetHandle(), L"Progress")) {
      r = TRect(r.Left + cl->GetProgressMarginX(), r.Top + cl->GetProgressMarginY(), r.Right - cl->GetProgressMarginX(),
                r.Bottom - cl->GetProgressMarginY());
      RECT bar = r;
      RedOVIR::DrawThemeBackground(theme, p.Canvas->GetHandle(), 1, 1, &bar, nullptr);
      r = TRect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
      // The themed bar limits the value itself: 130 shows as 100 and -5 as 0.
      const Integer pct = std::clamp<Integer>(Integer(std::lround(value)), 0, 100);
      // At 45 percent of a bar 80 pixels wide the chunk is 36 pixels.
      RECT chunk = TRect(r.Left, r.Top, r.Left + Integer(std::lround(r.Width() * pct / 100.0)), r.Bottom);
      RedOVIR::DrawThemeBackground(theme, p.Canvas->GetHandle(), 3, 1, &chunk, nullptr);
      RedOVIR::CloseThemeData(theme);
      return;
    }
  }
  r = TRect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
  const TColor done = SlotColor(cg->FCellBitmap), rest = SlotColor(cg->FCellIcon);
  // With FCellBoolean set, FCellIndex and FCellAngle hold the text colours. Otherwise the text
  // takes the inverse of the bar's colour, so 0x0000FF gives 0xFFFF00. ColorToRGB comes first,
  // because a system colour is an index and inverting it would give nonsense.
  const TColor doneText = cg->FCellBoolean ? TColor(cg->FCellIndex) : TColor(ColorToRGB(done) ^ 0xFFFFFF);
  const TColor restText = cg->FCellBoolean ? TColor(cg->FCellAngle) : TColor(ColorToRGB(rest) ^ 0xFFFFFF);
  ZezOdor::DrawProgressLin(p.Canvas, r, done, doneText, rest, restText, value, cl->GetProgressMarginX(),
                           cl->GetProgressMarginY(), cg->FCellErrFrom, cg->FCellErrLen, cg->FCellText,
                           cl->ProgressBorderColor, false);
}

void DrawXPProgress(TCellPaint& p, TRect r) {
  TZorOdudazEviv* g = p.Grid;
  TControlLook* cl = g->GetControlLook();
  TGridProgressAppearance* pa = g->GetProgressAppearance();
  r = TRect(r.Left + cl->GetProgressMarginX(), r.Top + cl->GetProgressMarginY(), r.Right - cl->GetProgressMarginX() - 1,
            r.Bottom - cl->GetProgressMarginY() - 1);
  // For this kind the two error-mark fields hold the minimum and maximum of the range.
  const Integer mn = p.cg->FCellErrFrom, mx = p.cg->FCellErrLen;
  // A zero range has no meaningful position: it shows as empty.
  const Integer position = std::abs(CellInteger(g, p.RCol, p.ARow) - mn);
  // The position is turned into a percentage of the range: from 20 to 120 a value of 70 gives 50 /
  // 100, so 50.
  const Integer pct = mx == mn ? 0 : Integer(std::lround(double(position) / double(mx - mn) * 100));
  TGaugeSettings s;
  s.Level0Color = pa->GetLevel0Color();
  s.Level0ColorTo = pa->GetLevel0ColorTo();
  s.Level1Color = pa->GetLevel1Color();
  s.Level1ColorTo = pa->GetLevel1ColorTo();
  s.Level2Color = pa->GetLevel2Color();
  s.Level2ColorTo = pa->GetLevel2ColorTo();
  s.Level3Color = pa->GetLevel3Color();
  s.Level3ColorTo = pa->GetLevel3ColorTo();
  s.Level1Perc = pa->GetLevel1Perc();
  s.Level2Perc = pa->GetLevel2Perc();
  s.BorderColor = pa->GetBorderColor();
  s.ShowBorder = pa->GetShowBorder();
  s.Stacked = pa->GetStacked();
  s.ShowPercentage = pa->GetShowPercentage();
  s.CompletionSmooth = pa->GetCompletionSmooth();
  s.ShowGradient = pa->GetShowGradient();
  // The gauge's text uses the grid's font, not the one set on the canvas for this cell.
  s.Font = g->GetFont();
  s.FontColor = pa->GetCompleteFontColor();
  s.Steps = pa->GetSteps();
  // Without a colour for the open part, the cell's own background shows through there.
  s.BackgroundColor = pa->GetUnCompleteColor() != clNone ? pa->GetUnCompleteColor() : p.Canvas->GetBrush()->GetColor();
  ZezOdor::DrawGauge(p.Canvas, r, pct, s);
}

void DrawCellButton(TCellPaint& p, const TRect& cell, TRect drw) {
  TZorOdudazEviv* g = p.Grid;
  TCellGraphic* cg = p.cg;
  TCanvas* cv = p.Canvas;
  TControlLook* cl = g->GetControlLook();
  // The expand button ignores the placement: it is a square of 13 pixels in the cell's top-right
  // corner.
  if (cg->FCellType == ctExpand) drw = TRect(cell.Right - 13, cell.Top, cell.Right, cell.Top + 13);
  // The mouse reads the button's offset in the cell from the value.
  cg->FCellValue = double(((drw.Top - cell.Top) & 0xFFFF) * 65536 + ((drw.Left - cell.Left) & 0xFFFF));
  const TColor oldBk = cv->GetBrush()->GetColor();
  cv->GetBrush()->SetColor(clBtnFace);
  // Asks for the read-only state only if the look shows disabled buttons at all.
  const bool editable = cl->GetNoDisabledButtonLook() || Editable(g, p.RCol, p.ARow);
  const auto style = TControlDrawStyle(ButtonDrawStyle(g));
  ZezOdor::TControlState state = csNormal;
  if (cg->FCellBoolean)
    state = csDown;
  else if (g->FHoverButton.X == p.RCol && g->FHoverButton.Y == p.ARow)
    state = csHover;
  // Disabled overrides both pressed and hovered, except on the expand button, which keeps its look
  // in a read-only cell.
  if (!editable && cg->FCellType != ctExpand) state = csDisabled;
  ZezOdor::DrawButton(cv, g->HandleAllocated() ? g->GetHandle() : nullptr, drw, style, state, g->GetTones(),
                      cl->ButtonPrefix, L"");
  // Moves the glyph and caption one pixel right and down with the pressed button; the button
  // itself is already drawn.
  if (cg->FCellBoolean) drw = TRect(drw.Left + 1, drw.Top + 1, drw.Right + 1, drw.Bottom + 1);
  if (cg->FCellType == ctExpand) {
    TPen* pen = cv->GetPen();
    pen->SetColor(clBlack);
    pen->SetWidth(1);
    // An empty or null value counts as collapsed. Both are ruled out before the conversion to
    // Boolean.
    const bool expanded = !VarIsEmpty(cg->FCellVar) && !VarIsNull(cg->FCellVar) && cg->FCellVar.AsBoolean();
    const Integer r = cell.Right, t = cell.Top;
    // A collapsed cell shows an arrow pointing down, an expanded one an arrow pointing up.
    if (!expanded)
      cv->Polyline({TPoint(r - 10, t + 5), TPoint(r - 7, t + 8), TPoint(r - 3, t + 4)});
    else
      cv->Polyline({TPoint(r - 10, t + 8), TPoint(r - 7, t + 5), TPoint(r - 3, t + 9)});
    cv->GetBrush()->SetColor(oldBk);
    return;
  }
  if (cg->FCellType == ctBitButton)
    if (auto* glyph = dynamic_cast<TBitmap*>(cg->FCellBitmap); glyph && !glyph->Empty()) {
      glyph->SetTransparent(true);
      const Integer gh = glyph->GetHeight(), gw = glyph->GetWidth();
      // A glyph of 16 in a button 20 high starts 2 pixels below its top; one as high as the button
      // or higher starts 3 pixels below.
      const Integer y = gh >= drw.Height() ? drw.Top + 3 : drw.Top + (drw.Height() - gh) / 2;
      // Beside a caption the glyph stands at the left, and drw.Left moves past it so the caption
      // is centred in what is left. Alone it is centred, unless it is too wide for the button.
      if (!cg->FCellText.empty() || gw > drw.Width()) {
        cv->Draw(drw.Left + 3, y, glyph);
        drw.Left += gw + 4;
      } else {
        cv->Draw(drw.Left + (drw.Width() - gw) / 2, y, glyph);
      }
    }
  if (!cg->FCellText.empty()) {
    // Only a caption with a carriage return is wrapped. DT_VCENTER works in single-line mode only,
    // so a wrapped caption starts at the top.
    UINT flags = cg->FCellText.find(L'\r') != UnicodeString::npos ? DT_WORDBREAK : DT_SINGLELINE;
    flags |= DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS;
    if (!cl->ButtonPrefix) flags |= DT_NOPREFIX;
    ++drw.Left;
    const HDC dc = cv->GetHandle();
    cv->GetBrush()->SetStyle(bsClear);
    TColor textColor = cv->GetFont()->GetColor();
    // The Metro style takes the text colour from the tones of the same state as the button's face,
    // so the two stay matched; other styles keep the cell's font colour.
    if (style == cdsMetro) {
      const TColorTones& t = g->GetTones();
      textColor = state == csDown ? t.Selected.TextColor : state == csHover ? t.Hover.TextColor
                  : state == csDisabled                    ? t.Disabled.TextColor
                                                           : t.Background.TextColor;
    }
    cv->GetFont()->SetColor(textColor);
    RECT rr = drw;
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, cg->FCellText.c_str(), Integer(cg->FCellText.size()), &rr, flags);
  }
  cv->GetBrush()->SetColor(oldBk);
}

void DrawNode(TCellPaint& p, TRect r) {
  TZorOdudazEviv* g = p.Grid;
  TCanvas* cv = p.Canvas;
  TCellNode* cn = g->GetCellNode();
  // FCellBoolean set means the node is closed and shows its plus form.
  const bool collapsed = p.cg->FCellBoolean;
  const Integer ni = cn->GetNodeIndent();
  const Integer indent = g->NodeIndent(p.ARow);
  const Integer midY = r.Top + r.Height() / 2;
  if (cn->GetShowTree() && p.ARow >= g->GetFixedRows()) {
    // The same sum as in DrawTreeLines, so that the pieces join: at a left edge of 0, an indent of
    // 24 and a step of 12 both give 20.
    const Integer x = r.Left + indent - ni + ni / 2 + 2;
    const bool hasNext = p.ARow + 1 < g->GetRowCountEx();
    cv->GetPen()->SetColor(cn->GetTreeColor());
    // The line goes down only if the next row is indented too, and not from a closed node whose
    // next row is less deep.
    if (hasNext && g->NodeIndent(p.ARow + 1) > 0 && !(collapsed && g->NodeIndent(p.ARow + 1) < indent)) {
      cv->MoveTo(x, midY);
      cv->LineTo(x, r.Bottom);
    }
    // The line goes up only if the row above is at least as deep as this one; a node without
    // indent has none.
    if (p.ARow > 0 && g->NodeIndent(p.ARow - 1) >= indent && indent > 0) {
      cv->MoveTo(x, r.Top);
      cv->LineTo(x, midY);
    }
  }
  // Moves the sign into its own level: an indent of 24 and a step of 12 shift it by 24 - 6 - 4 =
  // 14 pixels.
  r.Left += indent - ni / 2 - 4;
  TColor bk = cv->GetBrush()->GetColor();
  // The node glyphs below are drawn against a real background colour, so clNone is replaced by the
  // fixed colour, or by the grid's colour if there are no fixed columns.
  if (bk == clNone) bk = g->GetFixedCols() == 0 ? g->GetColor() : g->GetFixedColor();
  const TNodeType nt = cn->GetNodeType();
  TBitmap* expand = cn->GetExpandGlyph();
  TBitmap* contract = cn->GetContractGlyph();
  // Only the raised background is drawn here; the sign itself comes from the last branch below.
  if (nt == cn3D) {
    cv->GetBrush()->SetColor(cn->Color);
    cv->FillRect(r);
    RECT e = r;
    DrawEdge(cv->GetHandle(), &e, BDR_RAISEDINNER, BF_RECT);
  }
  if (nt == cnLeaf) {
    const TRect lr(r.Left, r.Top + (r.Height() - 12) / 2, r.Right, r.Bottom);
    ZezOdor::DrawBitmapTransp(cv, GridGlyph(collapsed ? L"ZOGLEAFCLOSE" : L"ZOGLEAFOPEN"), bk, lr);
  } else if (nt == cnXP) {
    const TRect xr(r.Left + 4, r.Top + (r.Height() - 10) / 2, r.Right, r.Bottom);
    ZezOdor::DrawBitmapTransp(cv, GridGlyph(collapsed ? L"XPNODEC" : L"XPNODEO"), bk, xr);
  } else if (nt == cnGlyph && !expand->Empty() && !contract->Empty()) {
    // Reached only if both glyphs are set. With one missing, the node falls back to the drawn box.
    TBitmap* glyph = collapsed ? contract : expand;
    glyph->SetTransparent(true);
    cv->Draw(r.Left, r.Top + (r.Height() - glyph->GetHeight()) / 2, glyph);
  } else {
    const Integer x = r.Left + 4, y = r.Top + (r.Height() - 8) / 2;
    cv->GetBrush()->SetColor(cn->Color);
    const TRect box(x, y, x + 8, y + 8);
    if (nt == cnFlat) {
      cv->GetPen()->SetColor(cn->NodeColor);
      cv->Rectangle(TRect(x, y, x + 9, y + 9));
      cv->MoveTo(x + 2, y + 4);
      cv->LineTo(x + 7, y + 4);
      // The horizontal stroke is always there; the vertical one turns the minus into a plus for a
      // closed node.
      if (collapsed) {
        cv->MoveTo(x + 4, y + 2);
        cv->LineTo(x + 4, y + 7);
      }
    } else {
      cv->FillRect(box);
      RECT e = box;
      // A raised box stands for closed, a sunken one for open.
      DrawEdge(cv->GetHandle(), &e, collapsed ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT | BF_SOFT);
    }
  }
  cv->GetBrush()->SetColor(bk);
}

}  // namespace

namespace GridPaint {

TRect PlaceGraphic(const TCellPaint& p, const TRect& r, TCellGraphic* cg, TVAlignment VertAlign) {
  TZorOdudazEviv* g = p.Grid;
  // Works out the position without drawing. The result is not cut to the cell, so a graphic larger
  // than the cell reaches beyond it.
  const Integer W = p.GraphicWidth, H = p.GraphicHeight, mtw = p.MaxTextWidth;
  const Integer rw = r.Width(), rh = r.Height();
  TRect d;
  switch (cg->FCellHAlign) {
    case haLeft: d.Left = r.Left + 1; d.Right = d.Left + W; break;
    case haRight: d.Left = r.Right - W - 1; d.Right = r.Right - 1; break;
    // A graphic of 16 in a cell 40 wide starts 12 pixels in. One as wide as the cell or wider
    // starts at the left edge, so its beginning stays visible.
    case haCenter: d.Left = W < rw ? r.Left + (rw - W) / 2 : r.Left + 1; d.Right = d.Left + W; break;
    case haBeforeText:
      // Follows the text's alignment. With right-aligned text of 30, a graphic of 16 and a right
      // edge of 100, the graphic covers 54 to 70 and the text has 70 to 100.
      d.Left = p.HAlignment == taLeftJustify ? r.Left + 1
               : p.HAlignment == taRightJustify ? r.Right - mtw - W
                                                : r.Left + (rw - mtw - W) / 2;
      // Text and graphic together may be wider than the cell; the graphic is then held at the left
      // edge.
      if (d.Left < r.Left) d.Left = r.Left + 1;
      d.Right = d.Left + W;
      break;
    case haAfterText:
      d.Left = p.HAlignment == taLeftJustify ? r.Left + mtw
               : p.HAlignment == taRightJustify ? r.Right - W - 1
                                                : r.Left + mtw + (rw - mtw - W) / 2;
      if (d.Left < r.Left) d.Left = r.Left + 1;
      d.Right = d.Left + W;
      break;
    case haFull: d.Left = r.Left; d.Right = r.Right; break;
  }
  TCellVAlign va = cg->FCellVAlign;
  // For the check kinds a vertical alignment that differs from the grid's default wins over the
  // one in the graphic record.
  if (IsCheckKind(cg->FCellType) && VertAlign != g->VAlignment)
    va = VertAlign == vtaTop ? vaTop : VertAlign == vtaCenter ? vaCenter : vaBottom;
  switch (va) {
    case vaBottom: d.Top = r.Bottom - H - 1; d.Bottom = r.Bottom - 1; break;
    case vaCenter: d.Top = H < rh ? r.Top + (rh - H) / 2 : r.Top + 1; d.Bottom = d.Top + H; break;
    case vaTop:
    case vaAboveText: d.Top = r.Top + 1; d.Bottom = d.Top + H; break;
    case vaUnderText: d.Top = r.Bottom - H; d.Bottom = r.Bottom; break;
    case vaFull: d.Top = r.Top; d.Bottom = r.Bottom; break;
  }
  // When alignment can come from a handler or from column settings, the check kinds give up the
  // horizontal place found above and follow the cell's alignment.
  if (IsCheckKind(cg->FCellType) && (g->OnGetAlignment || g->HasColumnsProp())) {
    // For these kinds the text width is not counted; for the others the box stands left of the
    // text. Right-aligned at 100 with a box of 16 and a text of 30, that is x = 83 against x = 53.
    const bool own = cg->FCellType == ctDataCheckBox || cg->FCellType == ctVirtCheckBox ||
                     cg->FCellType == ctRowCheckBox;
    Integer x = r.Left + 1;
    if (p.HAlignment == taRightJustify)
      x = (own ? r.Right : r.Right - mtw) - W - 1;
    else if (p.HAlignment == taCenter)
      x = own || mtw <= 0 ? r.Left + std::max<Integer>(0, r.Right - W - r.Left) / 2
                          : r.Left + std::max<Integer>(0, r.Right - mtw - r.Left) / 2 - W;
    x = std::max<Integer>(x, r.Left + 1);
    // Right is set first, because Width() still needs the old Left.
    d.Right = x + d.Width();
    d.Left = x;
  }
  return d;
}

void DrawCellGraphic(TCellPaint& p, TRect& r, TCellGraphic* cg, TVAlignment VertAlign) {
  TZorOdudazEviv* g = p.Grid;
  TCanvas* cv = p.Canvas;
  const TCellType kind = cg->FCellType;
  // Kept before the adjustment, because buttons store their offset relative to the unchanged cell.
  const TRect cell = r;
  if (kind != ctNode && kind != ctProgress && kind != ctRangeIndicator && kind != ctXPProgress) {
    // An offset of 0 grows the cell by one pixel per side, 1 leaves it as it is and 3 shrinks it
    // by 2. r is a reference, so the caller goes on with the adjusted rectangle.
    const Integer dx = 1 - g->XYOffset.X, dy = 1 - g->XYOffset.Y;
    r = TRect(r.Left - dx, r.Top - dy, r.Right + dx, r.Bottom + dy);
  }
  // Leaves a gap of 2 pixels between text and graphic; a width of 0 means there is no text to keep
  // away from.
  if (p.MaxTextWidth > 0) p.MaxTextWidth += 2;
  TRect drw = PlaceGraphic(p, r, cg, VertAlign);
  TControlLook* cl = g->GetControlLook();
  TCustomImageList* images = g->GetCellImageList(p.RCol, p.ARow);

  switch (kind) {
    case ctBitmap:
      // The cast yields null if the slot holds something else, and then nothing is drawn.
      if (auto* b = dynamic_cast<TBitmap*>(cg->FCellBitmap)) {
        b->SetTransparent(cg->FCellTransparent);
        cv->Draw(drw.Left, drw.Top, b);
      }
      break;
    case ctIcon:
      if (auto* i = dynamic_cast<TIcon*>(cg->FCellIcon)) cv->Draw(drw.Left, drw.Top, i);
      break;
    case ctImageList:
      // There may be no image list for the cell, and the index may lie outside it; both simply
      // show no image.
      if (images && cg->FCellIndex >= 0 && cg->FCellIndex < images->GetCount())
        images->Draw(cv, drw.Left, drw.Top, cg->FCellIndex);
      break;
    case ctDataImage:
      if (images && !g->GetCellEx(p.RCol, p.ARow).empty()) {
        // A text that is no image index shows no image.
        try {
          const Integer idx = g->GetInts(p.RCol, p.ARow);
          if (idx >= 0 && idx < images->GetCount()) images->Draw(cv, drw.Left, drw.Top, idx);
        } catch (const Exception&) {
        }
      }
      break;
    case ctCheckBox:
    case ctRowCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctTriStateCheckBox: {
      bool state = cg->FCellBoolean;
      // These two kinds have no state of their own: they are checked when the cell's text equals
      // the grid's text for checked, and FCellBoolean is ignored.
      if (kind == ctDataCheckBox || kind == ctVirtCheckBox)
        state = g->GetCellEx(p.RCol, p.ARow) == g->GetCheckTrue(p.RCol, p.ARow);
      // Here FCellAngle is no angle but the flag for the grayed look.
      const bool grayed = cg->FCellAngle > 0;
      g->DrawCheck(drw, state, Editable(g, p.RCol, p.ARow), grayed, cl->GetControlStyle(), kind == ctTriStateCheckBox,
                   cg->FCellCheckBoxState);
      break;
    }
    case ctRadioButton: {
      const Integer size = cl->GetRadioSize();
      const TRect rr(drw.Left + g->XYOffset.X, drw.Top, drw.Left + g->XYOffset.X + size, drw.Top + size);
      // An unchecked button shows no option on, whatever the cell's text.
      g->DrawRadio(cv, rr, 1, cg->FCellBoolean ? 0 : -2, false, !Editable(g, p.RCol, p.ARow), nullptr, false, p.RCol,
                   p.ARow, cl->GetControlStyle(), 1.0, false);
      break;
    }
    case ctRadio: {
      // A cell without option strings draws a group of 0 options. The group uses the whole cell,
      // not the placed rectangle.
      TStrings* sl = g->GetRadioStrings(p.RCol, p.ARow);
      g->DrawRadio(cv, r, sl ? sl->GetCount() : 0, cg->FCellIndex, cg->FCellBoolean, !Editable(g, p.RCol, p.ARow), sl,
                   p.State.Contains(gdSelected), p.RCol, p.ARow, cl->GetControlStyle(), 1.0, false);
      break;
    }
    case ctRotated:
      DrawRotated(p, r, drw);
      break;
    case ctNode:
      DrawNode(p, r);
      // Leaves at once, so a node cell shows no comment mark.
      return;
    case ctImages:
      if (auto* l = dynamic_cast<TIntList*>(cg->FCellBitmap); l && images) {
        Integer x = drw.Left, y = drw.Top;
        for (Integer i = 0; i < l->GetCount(); ++i) {
          const Integer idx = l->GetInteger(i);
          // An index outside the list draws nothing, but the position still moves on, so the other
          // images keep their places.
          if (idx >= 0 && idx < images->GetCount()) images->Draw(cv, x, y, idx);
          // FCellBoolean chooses between a row and a column of images.
          if (cg->FCellBoolean)
            x += images->GetWidth();
          else
            y += images->GetHeight();
        }
      }
      break;
    case ctPicture:
      if (TGraphic* pic = PictureOf(cg->FCellBitmap); pic && !pic->Empty()) {
        const TGridOptions options = g->GetOptions();
        // Without grid lines the picture moves onto the pixels that the lines would have taken.
        if (!options.Contains(goVertLine)) --drw.Left;
        if (!options.Contains(goHorzLine)) drw.Top -= 2;
        // For pictures any FCellAngle other than 0 means stretching to the placed rectangle.
        if (cg->FCellAngle != 0)
          cv->StretchDraw(drw, pic);
        else
          cv->Draw(drw.Left, drw.Top, pic);
      }
      break;
    case ctFilePicture:
      if (auto* fp = dynamic_cast<TFilePicture*>(cg->FCellBitmap)) fp->DrawPicture(cv, drw);
      break;
    case ctProgress:
      DrawProgress(p, r);
      break;
    case ctProgressPie:
      // The pie is always 20 by 20 pixels, whatever the placed size; FCellAngle carries its value.
      ZezOdor::DrawProgressPie(cv, TRect(drw.Left, drw.Top, drw.Left + 20, drw.Top + 20), SlotColor(cg->FCellBitmap),
                               cg->FCellAngle, false);
      break;
    case ctRangeIndicator: {
      const TRect rr(r.Left + cl->GetProgressMarginX(), r.Top + cl->GetProgressMarginY(),
                     r.Right - cl->GetProgressMarginX(), r.Bottom - cl->GetProgressMarginY());
      ZezOdor::DrawRangeIndicator(cv, rr, CellInteger(g, p.RCol, p.ARow), cg->FCellIndex, cg->FCellBoolean,
                                  SlotColor(cg->FCellBitmap), SlotColor(cg->FCellIcon));
      break;
    }
    case ctXPProgress:
      DrawXPProgress(p, r);
      break;
    case ctButton:
    case ctBitButton:
    case ctExpand:
      DrawCellButton(p, cell, drw);
      break;
    case ctInterface: {
      ICellGraphicInterface* ci = nullptr;
      if (auto* u = dynamic_cast<IUnknown*>(cg->FCellBitmap))
        if (SUCCEEDED(u->QueryInterface(IID_ICellGraphicInterface, reinterpret_cast<void**>(&ci))) && ci) {
          // Reached for graphics that are not full-cell, and also from the early call for
          // full-cell ones. The reference from QueryInterface is given back after drawing.
          ci->Draw(cv, TRect(r.Left - 1, r.Top - 1, r.Right, r.Bottom), p.RCol, p.ARow, p.State.Contains(gdSelected),
                   g);
          ci->Release();
        }
      break;
    }
    case ctShape:
      // The shape's kind sits in the low byte of FCellAngle, so higher bits do not affect it.
      ZezOdor::DrawShape(cv, drw.Left, drw.Top, drw.Width() - 1, drw.Height() - 1, TCellShape(cg->FCellAngle & 0xFF),
                         TColor(cg->FCellIndex), SlotColor(cg->FCellBitmap));
      break;
    case ctRating: {
      // Cuts the value down to half steps: 3.7 gives trunc(7.4) / 2 = 3.5.
      const double v = std::trunc(CellNumber(g, p.RCol, p.ARow) * 2) / 2;
      Integer x = drw.Left;
      for (Integer i = 1; i <= cg->FCellAngle; ++i) {
        const TColor on = TColor(cg->FCellIndex), off = SlotColor(cg->FCellBitmap);
        ZezOdor::DrawShape(cv, x, drw.Top, 16, 16, csStar, i > v ? off : on, i > v ? off : on);
        // With a rating of 3.5, star 4 is first drawn in the off colour and then gets a half star
        // on top, as 4 > 3.5 and 3 < 3.5. Star 5 fails the second test and stays off.
        if (i > v && i - 1 < v) ZezOdor::DrawShape(cv, x, drw.Top, 16, 16, csHalfStar, on, on);
        x += 18;
      }
      break;
    }
    case ctDataPicture:
      if (TGraphic* pic = DataPicture(g, p.RCol, p.ARow)) cv->Draw(drw.Left, drw.Top, pic);
      break;
    default:
      break;
  }

  // Comment mark in the top-right corner.
  if (!cg->FCellComment.empty()) {
    // The cell's own colour comes first, then the general one; if both are clNone there is no
    // mark.
    const TColor color = cg->FCommentColor != clNone ? cg->FCommentColor : cl->GetCommentColor();
    if (color != clNone) {
      // Takes the earlier offset out again: for the shifted kinds the corner is always one pixel
      // right of and above the original cell, whatever XYOffset is.
      const Integer x = r.Right + g->XYOffset.X, y = r.Top - g->XYOffset.Y;
      cv->GetBrush()->SetColor(color);
      cv->GetPen()->SetColor(color);
      // A triangle with its right angle towards the corner and sides of 5 pixels.
      cv->Polygon({TPoint(x - 8, y + 1), TPoint(x - 3, y + 1), TPoint(x - 3, y + 6)});
      // Later drawing finds the grid's colour in the brush, not the cell's own background.
      cv->GetBrush()->SetColor(g->GetColor());
    }
  }
}

}  // namespace GridPaint
