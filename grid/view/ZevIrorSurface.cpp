// The grid surface: the whole-grid paint, the area that no cell covers,
// the one-pixel border of the flat looks, the XOR sizing lines, the Metro
// look from colour tones; and the check, radio and sort glyphs.
#include <algorithm>
#include <cmath>

#include "grid/model/GridLists.h"
#include "grid/model/GridNodes.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "grid/view/GridGlyphs_p.h"
#include "grid/view/GridPaint_p.h"
#include "render/RedOVIR.h"
#include "render/ZezOdorText.h"
#include "render/ZuvStyleIF.h"
#include "render/ZivEduzAzodGradient.h"

namespace {

// Paints what the grid's cells do not paint themselves, through the canvas and plain GDI. Paint
// runs the base grid's paint, then outlines the cell in edit, lets PaintBackground fill the area
// past the last column or row, and ends with the designer and the program's handler. WMNCPaint
// draws the border on a separate window DC and, like Paint, holds back while the update lock is
// on. The check and radio methods pick a drawing by control style and turn to classic frames where
// themes cannot be used. Pens, brushes and fonts are changed in place on the canvas, so whatever a
// method leaves set carries into the next drawing.
bool ThemesUsable(TZorOdudazEviv* g) {
  return g->FIsWinXP && g->FIsComCtl6 && RedOVIR::DLLLoaded && RedOVIR::IsThemeActive() && g->HandleAllocated();
}

// Draws a part of the "button" theme class; false when themes cannot draw.
bool DrawThemedButton(TZorOdudazEviv* g, HDC dc, int part, int state, const TRect& r) {
  if (!ThemesUsable(g)) return false;
  HTHEME theme = RedOVIR::OpenThemeData(g->GetHandle(), L"button");
  if (!theme) return false;
  RECT rr = r;
  RedOVIR::DrawThemeBackground(theme, dc, part, state, &rr, nullptr);
  RedOVIR::CloseThemeData(theme);
  return true;
}

// Text without a background, whatever brush the drawing before left.
void TransparentText(TCanvas* cv, Integer x, Integer y, const UnicodeString& s) {
  TBrush* b = cv->GetBrush();
  // Just the style is saved and put back; the brush keeps its colour throughout, so a caller's
  // next fill is unaffected.
  const TBrushStyle style = b->GetStyle();
  b->SetStyle(bsClear);
  cv->TextOut(x, y, s);
  b->SetStyle(style);
}

// A null or empty bitmap draws nothing, so callers hand over glyph properties untested. The
// transparent flag stays set on the caller's bitmap afterwards.
void DrawTransparentGlyph(TCanvas* cv, TBitmap* b, Integer x, Integer y) {
  if (!b || b->Empty()) return;
  b->SetTransparent(true);
  cv->Draw(x, y, b);
}

}  // namespace

// ---- the whole-grid paint and the free area ------------------------------------------

void TZorOdudazEviv::Paint() {
  // Nothing is painted while the update lock is held; its release repaints.
  if (IsUpdating()) return;
  TCanvas* cv = GetCanvas();
  cv->GetPen()->SetStyle(psSolid);
  cv->GetBrush()->SetStyle(bsSolid);
  TBaseGrid::Paint();
  if (FEditing) {
    const TGridOptions options = GetOptions();
    // With no visible grid lines the edit outline takes the grid's own colour and blends in;
    // otherwise it matches the lines around it.
    const bool noLines = GetGridLineWidth() < 1 || !(options.Contains(goHorzLine) || options.Contains(goVertLine));
    cv->GetPen()->SetColor(noLines ? GetColor() : GetGridLineColor());
    // A clear brush makes Rectangle draw the outline alone; a solid one would fill over the cell
    // the base paint has just drawn.
    cv->GetBrush()->SetStyle(bsClear);
    cv->Rectangle(CellRect(GetColEx(), GetRowEx()));
    cv->GetBrush()->SetStyle(bsSolid);
  }
  cv->GetPen()->SetColor(clBlack);
  if (!FBackGround->GetBitmap()->Empty() || FBackGround->GetColorTo() != clNone) PaintBackground();
  PaintDesigner();
  if (OnPainted) OnPainted(this);
}

// Gathers the strips right of the last column and below the last row in one region, clips to it,
// and then draws as if over the whole client area. The clipping keeps the cells untouched, so the
// drawing methods need not know where the cells end.
void TZorOdudazEviv::PaintBackground() {
  const TBackGroundDisplay display = FBackGround->GetDisplay();
  const bool gradient = display == bdGradientHorz || display == bdGradientVert;
  TBitmap* bmp = FBackGround->GetBitmap();
  if (gradient && FBackGround->GetColorTo() == clNone) return;
  // Without a bitmap only the gradients paint anything.
  if (bmp->Empty() && !gradient) return;
  const Integer colCount = GetColCountEx(), rowCount = GetRowCountEx();
  const Integer leftCol = TStringGrid::GetLeftCol(), topRow = TStringGrid::GetTopRow();
  // Stops only when both the last row and the last column are out of view. With top row 1, 10
  // visible rows and 50 in all, 11 < 50 means rows remain below, but a strip on the right may
  // still be free.
  if (topRow + GetVisibleRowCount() < rowCount && leftCol + GetVisibleColCount() < colCount) return;

  TRect client = GetClientRect();
  // The visible footer panel covers the bottom of the client area, so the free area ends above it.
  if (FFloatingFooter->GetVisible() && FFooterPanel) client.Bottom -= FFloatingFooter->GetHeight();
  // Starts as an empty region because CombineRgn needs an existing destination; each strip found
  // is then added with RGN_OR.
  HRGN area = CreateRectRgn(0, 0, 0, 0);
  const Integer gl = GetGridLineWidth();
  if (leftCol + GetVisibleColCount() >= colCount) {
    const TRect last = CellRect(colCount - 1, topRow);
    // Skips the grid line after the last column: a right edge of 300 with a line width of 1 starts
    // the strip at 301. An empty cell rectangle gives no edge to measure from and adds no strip.
    const Integer x = last.Right + gl;
    if (x < client.Right && last.Right > last.Left) {
      HRGN strip = CreateRectRgn(x, client.Top, client.Right, client.Bottom);
      CombineRgn(area, area, strip, RGN_OR);
      DeleteObject(strip);
    }
  }
  if (topRow + GetVisibleRowCount() >= rowCount) {
    const TRect last = CellRect(leftCol, rowCount - 1);
    const Integer y = last.Bottom + gl;
    if (y < client.Bottom && last.Bottom > last.Top) {
      HRGN strip = CreateRectRgn(client.Left, y, client.Right, client.Bottom);
      // Where both strips exist they overlap in the bottom right corner; the union holds that
      // corner once. CombineRgn copies the shape, so the strip can be deleted at once.
      CombineRgn(area, area, strip, RGN_OR);
      DeleteObject(strip);
    }
  }
  RECT box;
  // The cells fill the client area. Nothing has been selected into the canvas yet, so the region
  // is all there is to release.
  if (GetRgnBox(area, &box) == NULLREGION) {
    DeleteObject(area);
    return;
  }
  TCanvas* cv = GetCanvas();
  const HDC dc = cv->GetHandle();
  // The free area, in the canvas's logical units, on top of its clipping.
  HRGN saved = CreateRectRgn(0, 0, 0, 0);
  // GetClipRgn returns 1 only when a clip region was set. Without one, the restore below must pass
  // null: selecting the still empty saved region would clip away all later drawing.
  const bool hadClip = GetClipRgn(dc, saved) == 1;
  POINT org{0, 0};
  // Clip regions are measured in device units, so the region is shifted by where logical 0,0
  // lands. On a canvas whose origin is moved by 10 pixels, the region moves by 10 too.
  LPtoDP(dc, &org, 1);
  OffsetRgn(area, org.x, org.y);
  ExtSelectClipRgn(dc, area, RGN_AND);
  // An empty bitmap here implies a gradient, since other displays returned above. If a bitmap is
  // set, it is drawn instead of the gradient.
  if (bmp->Empty()) {
    ZivEduzAzod::DrawGradient(cv, FBackGround->GetColor(), FBackGround->GetColorTo(), 128, client,
                              display == bdGradientHorz);
  } else if (display != bdTile) {
    DrawWallPaperFixed(client);
  } else {
    TRect tile = client;
    // bcNormal starts the pattern at the first cell that is not fixed, bcFixed draws no tiles
    // here, and other settings start at the client corner. XYOffset then shifts the start.
    if (FBackGround->GetCells() == bcNormal) {
      const TRect first = CellRect(TStringGrid::GetFixedCols(), TStringGrid::GetFixedRows());
      tile.Left = first.Left;
      tile.Top = first.Top;
    }
    tile.Left += XYOffset.X;
    tile.Top += XYOffset.Y;
    if (FBackGround->GetCells() != bcFixed) DrawWallPaperTile(tile);
  }
  SelectClipRgn(dc, hadClip ? saved : nullptr);
  DeleteObject(saved);
  DeleteObject(area);
}

// Draws the picture once at its set position, cut to the given rectangle. The source offset
// follows from the cut: with Left at -5 and the rectangle starting at 0, copying begins at source
// column 5.
void TZorOdudazEviv::DrawWallPaperFixed(const TRect& crect) {
  TBitmap* bmp = FBackGround->GetBitmap();
  const TRect b(FBackGround->GetLeft(), FBackGround->GetTop(), FBackGround->GetLeft() + bmp->GetWidth(),
                FBackGround->GetTop() + bmp->GetHeight());
  RECT meet;
  if (!IntersectRect(&meet, crect.ptr(), b.ptr())) return;
  TCanvas* cv = GetCanvas();
  SetBkMode(cv->GetHandle(), TRANSPARENT);
  BitBlt(cv->GetHandle(), meet.left, meet.top, meet.right - meet.left, meet.bottom - meet.top,
         bmp->GetCanvas()->GetHandle(), meet.left - b.Left, meet.top - b.Top, SRCCOPY);
}

void TZorOdudazEviv::DrawWallPaperTile(const TRect& crect) {
  TBitmap* bmp = FBackGround->GetBitmap();
  const Integer bw = bmp->GetWidth(), bh = bmp->GetHeight();
  // A zero width or height would keep the loops below from ever advancing.
  if (bw <= 0 || bh <= 0) return;
  const HDC src = bmp->GetCanvas()->GetHandle(), dst = GetCanvas()->GetHandle();
  // Tiles start one pixel before the rectangle and the last one is cut at its edge. For 0 to 100
  // with a 40 pixel bitmap, x runs -1, 39, 79, and the last copy is 21 wide.
  for (Integer y = crect.Top - 1; y < crect.Bottom; y += bh)
    for (Integer x = crect.Left - 1; x < crect.Right; x += bw)
      BitBlt(dst, x, y, std::min<Integer>(bw, crect.Right - x), std::min<Integer>(bh, crect.Bottom - y), src, 0, 0,
             SRCCOPY);
}

// ---- the border and the sizing lines ---------------------------------------------------

void TZorOdudazEviv::NCPaintProc() {
  // The comparison relies on the order of the look values: glWYN and every look declared after it
  // qualify, so inserting a new look changes who gets this border.
  if (!(FLook == glSoft || FLook >= glWYN)) return;
  if (GetBorderStyle() != bsSingle || FBorderColor == clNone || (FFlat && FLook != glCustom)) return;
  if (!HandleAllocated()) return;
  const HWND wnd = GetHandle();
  // The window DC takes in the non-client area and has its origin at the window's corner, so the
  // screen rectangle serves only for width and height.
  const HDC dc = GetWindowDC(wnd);
  if (!dc) return;
  RECT wr;
  GetWindowRect(wnd, &wr);
  const Integer w = wr.right - wr.left, h = wr.bottom - wr.top;
  const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  // Outlines the window at the given inset: for a width of 200 and inset 1, the columns drawn are
  // 1 and 198. The old pen is selected back first, as a pen still in use must not be deleted.
  auto frame = [&](TColor color, Integer inset) {
    const HPEN pen = CreatePen(PS_SOLID, 1, COLORREF(ColorToRGB(color)));
    const HGDIOBJ old = SelectObject(dc, pen);
    Rectangle(dc, inset, inset, w - inset, h - inset);
    SelectObject(dc, old);
    DeleteObject(pen);
  };
  // Here the border moves one pixel inwards, and the outer ring takes the parent's colour so that
  // it merges with the surroundings.
  if (FitCellsInGrid) {
    frame(FBorderColor, 1);
    if (GetParent()) frame(GetParent()->GetColor(), 0);
  } else if (FIsComCtl6) {
    frame(FBorderColor, 0);
  }
  SelectObject(dc, oldBrush);
  ReleaseDC(wnd, dc);
}

void TZorOdudazEviv::WMNCPaint(TMessage& Message) {
  TBaseGrid::WMNCPaint(Message);
  // The border goes on after the base handler's frame. During an update lock FFrameHeld just
  // records that it was put off.
  if (FUpdateLock.Count() <= 0) {
    NCPaintProc();
    Message.Result = 0;
  } else {
    FFrameHeld = true;
  }
}

namespace {
// A black dotted XOR line; drawing it twice removes it.
void XorLine(TCanvas* cv, Integer x1, Integer y1, Integer x2, Integer y2) {
  TPen* pen = cv->GetPen();
  std::unique_ptr<TPen> saved(new TPen());
  saved->Assign(pen);
  pen->SetColor(clBlack);
  pen->SetStyle(psDot);
  pen->SetWidth(1);
  pen->SetMode(pmXor);
  cv->MoveTo(x1, y1);
  cv->LineTo(x2, y2);
  // The canvas is shared with the cell painting; a pen left in XOR mode would mix later lines with
  // whatever lies beneath them.
  pen->Assign(saved.get());
  pen->SetMode(saved->GetMode());
}
}  // namespace

// The line reaches the grid's height or the last row's bottom, whichever is greater. Erasing it
// takes a second call with the same X while that length is unchanged.
void TZorOdudazEviv::DrawSizingLine(Integer X) {
  const Integer bottom = GetCellRect(TStringGrid::GetLeftCol(), GetRowCountEx() - 1).Bottom;
  XorLine(GetCanvas(), X, 0, X, std::max<Integer>(GetHeight(), bottom));
}

void TZorOdudazEviv::DrawSizingLineR(Integer Y) {
  const Integer right = GetCellRect(GetColCountEx() - 1, TStringGrid::GetTopRow()).Right;
  XorLine(GetCanvas(), 0, Y, std::max<Integer>(GetWidth(), right), Y);
}

bool TZorOdudazEviv::IsDSEdit() { return false; }

// ---- colour tones ------------------------------------------------------------------------

void STDMETHODCALLTYPE TZorOdudazEviv::SetColorTones(const TColorTones& ATones) {
  FTones = ATones;
  // Look, flat and scroll type are set before the colours, so the tones win over whatever those
  // setters change.
  SetLook(glClassic);
  SetFlat(true);
  SetScrollType(ssMetro);
  SetFixedColor(ATones.Foreground.BrushColor);
  FFixedFont->SetColor(ATones.Foreground.TextColor);
  FFixedFont->SetName(ZuvStyleIF::GetMetroFont());
  GetFont()->SetName(ZuvStyleIF::GetMetroFont());
  SetColor(ATones.Background.BrushColor);
  GetFont()->SetColor(ATones.Background.TextColor);
  SetSelectionColor(ATones.Selected.BrushColor);
  SetSelectionTextColor(ATones.Selected.TextColor);
  SetSelectionColorTo(clNone);
  SetGridLineColor(0xE6E6E6);
  // Derived from the fixed cells' own brush colour, so the line follows whichever tone is passed
  // in.
  SetGridFixedLineColor(ZezOdor::ChangeColorPerc(ATones.Foreground.BrushColor, -20));
  SetBorderStyle(bsNone);
  TControlLook* cl = FControlLook.get();
  // The glyph style draws these bitmaps and has no fallback: DrawCheck and DrawRadio show nothing
  // for an empty one, so all four are assigned.
  cl->SetControlStyle(csGlyph);
  cl->FCheckedGlyph->Assign(GridPaint::GridGlyph(L"metrocheckon"));
  cl->FUnCheckedGlyph->Assign(GridPaint::GridGlyph(L"metrocheckoff"));
  cl->FRadioOffGlyph->Assign(GridPaint::GridGlyph(L"metroradiooff"));
  cl->FRadioOnGlyph->Assign(GridPaint::GridGlyph(L"metroradioon"));
  cl->FFlatButton = true;
  FFloatingFooter->SetColor(ATones.Foreground.BrushColor);
  FSearchFooter->SetColor(ATones.Foreground.BrushColor);
  FSearchFooter->SetColorTo(ATones.Foreground.BrushColor);
  FCellNode->SetNodeType(cnFlat);
  Invalidate();
}

// ---- glyphs ---------------------------------------------------------------------------------

void TZorOdudazEviv::DrawCheck(const TRect& R, bool State, bool Enabled, bool Grayed,
                               ZevIror::TControlStyle ControlStyle, bool bTriState, TCheckBoxState cbState) {
  TCanvas* cv = GetCanvas();
  const HDC dc = cv->GetHandle();
  TControlLook* cl = FControlLook.get();
  // Either look setting makes a disabled box draw as an enabled one; only the appearance changes.
  const bool active = Enabled || cl->GetNoDisabledCheckRadioLook() || cl->CheckAlwaysActive;
  if (ControlStyle == csTheme && !ThemesUsable(this)) ControlStyle = csClassic;
  // For a three-state box cbState decides alone; the State and Grayed passed in are overwritten.
  if (bTriState) {
    State = cbState == cbChecked;
    Grayed = cbState == cbGrayed;
  }
  // Rounded to the nearest pixel: 15 at a scale of 1.5 gives 23. The theme and frame styles use
  // this size.
  const Integer size = Integer(std::lround(cl->GetCheckBoxSize() * FDPIScale));
  switch (ControlStyle) {
    case csWinXP:
    case csWYN: {
      static const wchar_t* xp[] = {L"ZOGCHK05", L"ZOGCHK07", L"ZOGCHK06", L"ZOGCHK08"};
      static const wchar_t* wyn[] = {L"ZOGCHK01", L"ZOGCHK03", L"ZOGCHK02", L"ZOGCHK04"};
      // The tables run checked, checked inactive, unchecked, unchecked inactive. An unchecked
      // inactive box gives 2 + 1 = 3, the last name.
      const int i = (State ? 0 : 2) + (active ? 0 : 1);
      GridPaint::DrawGridGlyph(cv, ControlStyle == csWinXP ? xp[i] : wyn[i], R.Left, R.Top);
      break;
    }
    case csGlyph:
      DrawTransparentGlyph(cv, State ? cl->GetCheckedGlyph() : cl->GetUnCheckedGlyph(), R.Left, R.Top);
      break;
    case csBorland: {
      const Integer s = cl->GetCheckBoxSize();
      const TRect box(R.Left, R.Top, R.Left + s, R.Top + s);
      cv->GetBrush()->SetColor(active ? clBtnFace : clBtnShadow);
      cv->FillRect(box);
      TPen* pen = cv->GetPen();
      pen->SetWidth(1);
      pen->SetColor(clBtnHighlight);
      cv->MoveTo(box.Left, box.Bottom - 1);
      cv->LineTo(box.Left, box.Top);
      cv->LineTo(box.Right - 1, box.Top);
      pen->SetColor(clBtnShadow);
      cv->LineTo(box.Right - 1, box.Bottom - 1);
      cv->LineTo(box.Left, box.Bottom - 1);
      if (State) {
        pen->SetColor(active ? cl->GetColor() : TColor(clGray));
        // The second pass, one pixel lower, thickens the tick. With s = 15 the first runs from (2,
        // 7) through (6, 13) to (13, 2), relative to the box.
        for (Integer d = 0; d < 2; ++d) {
          cv->MoveTo(box.Left + 2, box.Top - 1 + s / 2 + 1 + d);
          cv->LineTo(box.Left + s / 2 - 1, box.Bottom - 2 + d);
          cv->LineTo(box.Right - 2, box.Top + 2 + d);
        }
      }
      break;
    }
    case csTheme: {
      // Theme states come in groups of four: 1 unchecked, 5 checked, 9 mixed, each plus 3 when
      // disabled. Grayed takes precedence over State.
      int state = Grayed ? 9 : State ? 5 : 1;
      if (!active) state += 3;
      // When the theme cannot be opened after all, control falls into the frame drawing below, so
      // a box still appears.
      if (DrawThemedButton(this, dc, BP_CHECKBOX, state, TRect(R.Left, R.Top, R.Left + size, R.Top + size))) break;
      [[fallthrough]];
    }
    default: {
      UINT flags = DFCS_BUTTONCHECK;
      if (State) flags |= DFCS_CHECKED;
      if (Grayed) flags |= DFCS_BUTTON3STATE | DFCS_CHECKED;
      if (ControlStyle == csFlat) flags |= DFCS_FLAT;
      if (!active) flags |= DFCS_INACTIVE;
      // The frame is centred in R, while the other styles start at its top left corner: a width of
      // 40 and size of 16 give an offset of 12.
      RECT box = TRect(R.Left + (R.Width() - size) / 2, R.Top + (R.Height() - size) / 2, 0, 0);
      box.right = box.left + size;
      box.bottom = box.top + size;
      DrawFrameControl(dc, &box, DFC_BUTTON, flags);
      break;
    }
  }
}

// Draws Num buttons with captions from sl, side by side when dir is set and stacked otherwise.
// Each round works out the button's and the caption's position, draws the button for the style,
// then the text. Idx counts from 0; -1 selects by comparing captions with the cell's text.
void TZorOdudazEviv::DrawRadio(TCanvas* Canvas, const TRect& R, Integer Num, Integer Idx, bool dir, bool dis,
                               TStrings* sl, bool Selected, Integer ACol, Integer ARow, ZevIror::TControlStyle Style,
                               double ResFactor, bool Print) {
  TControlLook* cl = FControlLook.get();
  if (cl->GetNoDisabledCheckRadioLook() || cl->RadioAlwaysActive) dis = false;
  const HDC dc = Canvas->GetHandle();
  SetBkMode(dc, TRANSPARENT);
  if (Num <= 0) return;
  if (Style == csTheme && !ThemesUsable(this)) Style = csClassic;
  // When printing, stacked buttons step towards smaller y values; side-by-side ones are not
  // affected.
  const Integer h = Print ? -1 : 1;
  const TColor oldFontColor = Canvas->GetFont()->GetColor();
  if (Selected && CanShowSelection() && FSelectionTextColor != clNone) Canvas->GetFont()->SetColor(FSelectionTextColor);
  const UnicodeString cellText = Idx == -1 ? GetCellEx(ACol, ARow) : UnicodeString();
  const bool frameStyle = Style == csClassic || Style == csFlat;
  const Integer s = cl->GetRadioSize();
  const Integer lineH = Canvas->TextHeight(L"gh");
  Integer captionsSoFar = 0;
  for (Integer i = 1; i <= Num; ++i) {
    // A null or short list gives empty captions, so all Num buttons are still drawn.
    const UnicodeString caption = sl && sl->GetCount() >= i ? sl->Get(i - 1) : UnicodeString();
    const bool on = i - 1 == Idx || (Idx == -1 && caption == cellText);
    const Integer cw = caption.empty() ? 0 : Canvas->TextWidth(caption);
    // In range mode the first caption stands before its button: the text takes the button's place
    // and the button moves right by the caption's width.
    const bool rangeFirst = cl->GetRadioRange() && i == 1 && dir;
    Integer x, y, tx, ty;
    if (frameStyle) {
      if (dir) {
        x = R.Left + 2 + (i - 1) * s + captionsSoFar;
        y = R.Top + (R.Height() - s) / 2;
        tx = x + Integer(std::lround(ResFactor * s));
        ty = y - 2;
        if (rangeFirst) {
          tx = x - s - 2 + Integer(std::lround(ResFactor * s));
          x += cw;
        }
      } else {
        y = R.Top + (i - 1) * lineH * h + 2;
        x = caption.empty() ? R.Left + (R.Width() - s) / 2 : R.Left + 2;
        tx = x + Integer(std::lround(ResFactor * (s + 4)));
        ty = y - 2;
      }
      const Integer bs = Integer(std::lround(ResFactor * (Style == csFlat ? s + 2 : s)));
      RECT box{x, y, x + bs, y + bs};
      UINT flags = DFCS_BUTTONRADIO;
      if (Style == csFlat) flags |= DFCS_FLAT;
      if (dis) flags |= DFCS_INACTIVE;
      if (on) flags |= DFCS_CHECKED;
      DrawFrameControl(dc, &box, DFC_BUTTON, flags);
    } else {
      const bool bitmapStyle = Style == csWinXP || Style == csWYN || Style == csGlyph;
      if (dir) {
        // Each button is placed after the earlier ones and their captions: with captions 30 and 40
        // wide, the third starts at 2 + 32 + 70 = 104 from the left edge.
        x = R.Left + 2 + (i - 1) * 16 + captionsSoFar;
        y = R.Top + (R.Height() - 16) / 2;
        tx = x + 16;
        ty = y;
        if (rangeFirst) {
          tx = x;
          x += cw;
        }
      } else {
        y = R.Top + (i - 1) * std::max<Integer>(16, lineH) * h;
        x = R.Left + 2;
        tx = bitmapStyle ? R.Left + 18 : R.Left + 20;
        ty = bitmapStyle ? y + 1 : y;
      }
      switch (Style) {
        case csBorland: {
          Canvas->GetBrush()->SetColor(clBtnFace);
          Canvas->GetPen()->SetColor(clBtnFace);
          Canvas->Polygon({TPoint(x + 2, y + 8), TPoint(x + 8, y + 2), TPoint(x + 14, y + 8), TPoint(x + 8, y + 14)});
          // Swapping the grey and white edges makes a chosen diamond look pressed in and the
          // others raised.
          Canvas->GetPen()->SetColor(on ? TColor(clGray) : TColor(clWhite));
          Canvas->Polyline({TPoint(x + 2, y + 8), TPoint(x + 8, y + 2), TPoint(x + 14, y + 8)});
          Canvas->GetPen()->SetColor(on ? TColor(clWhite) : TColor(clGray));
          Canvas->Polyline({TPoint(x + 14, y + 8), TPoint(x + 8, y + 14), TPoint(x + 2, y + 8)});
          if (on) {
            Canvas->GetBrush()->SetColor(cl->GetColor());
            Canvas->GetPen()->SetColor(cl->GetColor());
            Canvas->Polygon({TPoint(x + 6, y + 8), TPoint(x + 8, y + 6), TPoint(x + 10, y + 8), TPoint(x + 8, y + 10)});
          }
          break;
        }
        case csTheme: {
          // Theme states are 1 for off and 5 for on, each plus 3 when disabled.
          const int state = on ? (dis ? 8 : 5) : (dis ? 4 : 1);
          DrawThemedButton(this, dc, BP_RADIOBUTTON, state, TRect(x, y, x + 16, y + 16));
          break;
        }
        case csWinXP:
        case csWYN: {
          static const wchar_t* xp[] = {L"ZOGRAD05", L"ZOGRAD07", L"ZOGRAD06", L"ZOGRAD08"};
          static const wchar_t* wyn[] = {L"ZOGRAD01", L"ZOGRAD03", L"ZOGRAD02", L"ZOGRAD04"};
          const int k = (on ? 0 : 2) + (dis ? 1 : 0);
          GridPaint::DrawGridGlyph(Canvas, Style == csWinXP ? xp[k] : wyn[k], x, y);
          break;
        }
        case csGlyph:
          DrawTransparentGlyph(Canvas, on ? cl->GetRadioOnGlyph() : cl->GetRadioOffGlyph(), x, y);
          break;
        default:
          break;
      }
    }
    if (!caption.empty()) TransparentText(Canvas, tx, ty, caption);
    captionsSoFar += cw;
  }
  Canvas->GetFont()->SetColor(oldFontColor);
}

// Draws either a numbered mark, for a column in the list of sort indexes, or a single arrow for
// the one sort direction. Both are placed around the point x, y.
void TZorOdudazEviv::DrawSortIndicator(TCanvas* Canvas, Integer Col, Integer x, Integer y) {
  TSortSettings* ss = FSortSettings.get();
  TPen* pen = Canvas->GetPen();
  TBrush* brush = Canvas->GetBrush();
  const TColor oldBrush = brush->GetColor(), oldPen = pen->GetColor();
  pen->SetWidth(1);
  if (ss->IndexShow) {
    const Integer k = FSortIndexes->FindIndex(Col);
    if (k < 0) return;
    // The top bit of the list entry holds the direction: 0x80000002 is descending, 0x00000002
    // ascending.
    const bool descending = (uint32_t(FSortIndexes->GetInteger(k)) & 0x80000000u) != 0;
    std::unique_ptr<TFont> savedFont(new TFont());
    savedFont->Assign(Canvas->GetFont());
    brush->SetColor(ss->IndexColor);
    pen->SetColor(clBlack);
    TFont* f = Canvas->GetFont();
    f->SetColor(clBlack);
    f->SetSize(6);
    // Bitmaps are used only if both are set, so the two directions never mix a bitmap with a drawn
    // triangle.
    const bool glyphs = !ss->GetIndexUpGlyph()->Empty() && !ss->GetIndexDownGlyph()->Empty();
    if (descending) {
      if (glyphs)
        DrawTransparentGlyph(Canvas, ss->GetIndexUpGlyph(), x - 7, y - 7);
      else
        Canvas->Polygon({TPoint(x - 7, y - 5), TPoint(x + 7, y - 5), TPoint(x, y + 8)});
    } else {
      if (glyphs)
        DrawTransparentGlyph(Canvas, ss->GetIndexDownGlyph(), x - 7, y - 7);
      else
        Canvas->Polygon({TPoint(x - 6, y + 8), TPoint(x + 6, y + 8), TPoint(x, y - 4)});
    }
    // The number is the place in the sort order, counted from 1. It sits two pixels higher when
    // descending, because that triangle has its wide side at the top.
    TransparentText(Canvas, x - 2, descending ? y - 4 : y - 2, IntToStr(k + 1));
    Canvas->GetFont()->Assign(savedFont.get());
  } else {
    TBitmap* up = ss->GetUpGlyph();
    TBitmap* down = ss->GetDownGlyph();
    const bool descending = ss->Direction == sdDescending;
    if (up->Empty() || down->Empty()) {
      if (descending) {
        // White and grey sides give the unfilled arrow an engraved look. LineTo continues from the
        // last point, so the order of the segments matters.
        pen->SetColor(clWhite);
        Canvas->MoveTo(x + 4, y - 4);
        Canvas->LineTo(x, y + 4);
        pen->SetColor(clGray);
        Canvas->LineTo(x - 4, y - 4);
        Canvas->LineTo(x + 4, y - 4);
      } else {
        pen->SetColor(clWhite);
        Canvas->MoveTo(x - 4, y + 4);
        Canvas->LineTo(x + 4, y + 4);
        Canvas->LineTo(x, y - 4);
        pen->SetColor(clGray);
        Canvas->LineTo(x - 4, y + 4);
      }
      pen->SetColor(clBlack);
      brush->SetColor(oldBrush);
      return;
    }
    DrawTransparentGlyph(Canvas, descending ? down : up, x - 4, y - 4);
    brush->SetColor(GetFixedColor());
    pen->SetColor(oldPen);
    return;
  }
  // Only the numbered mark gets here; both ways through the arrow branch have returned.
  brush->SetColor(oldBrush);
  pen->SetColor(oldPen);
}
