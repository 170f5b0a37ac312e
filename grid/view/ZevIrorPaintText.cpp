// The text of a cell: its wallpaper or gradient background, the selection
// frame, the filter glyph and the text itself through the mini-HTML
// renderer, the hidden rich edit or DrawTextEx; rich-text painting; and
// measuring a cell's text with the same font decisions for auto-sizing.
#include <algorithm>
#include <cmath>
#include <vector>

#include "grid/model/GridFilter.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/RichEditLink.h"
#include "editors/ZuvInplaceEdit.h"
#include "grid/view/GridGlyphs_p.h"
#include "grid/view/GridPaint_p.h"
#include "grid/view/ZevIrorPaint_p.h"
#include "render/PictureContainer.h"
#include "render/RazHTMLE.h"
#include "render/ZezOdorDraw.h"
#include "render/ZezOdorSelection.h"
#include "render/ZezOdorText.h"
#include "render/ZivEduzAzodGradient.h"
#include "vcl/ImgList.h"
#include "vcl/SysUtils.h"

using namespace GridPaint;

namespace {

// Indexed by p.HAlignment, so the entries must stay in the order of TAlignment: left, right, then
// center.
constexpr UINT kAlignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
// Indexed by p.VAlign: top, center, bottom. DT_VCENTER and DT_BOTTOM take effect only together
// with DT_SINGLELINE, which is why multi-line text is placed by hand in DrawCellText.
constexpr UINT kVAlignments[] = {DT_TOP, DT_VCENTER, DT_BOTTOM};
// Upper limit of the characters handed over for a line drawn with DT_SINGLELINE; a longer line is
// cut there. Text drawn without that flag goes through at full length.
constexpr Integer kMaxSingleLine = 4096;

// Cells of these kinds get the gradient behind them even when they have a colour of their own; see
// the gradient step of DrawCellText.
bool IsControlKind(TCellType t) {
  return t == ctCheckBox || t == ctDataCheckBox || t == ctRadio || t == ctButton || t == ctRadioButton;
}

// The cell kind matches the cells the background is for.
bool BackgroundFor(TBackGroundCells cells, bool fixed) {
  return fixed ? (cells == bcFixed || cells == bcAll) : (cells == bcNormal || cells == bcAll);
}

// The wallpaper bitmap placed at the background's position, copied where it
// meets crect.
void WallPaperFixed(TZorOdudazEviv* g, TCanvas* cv, const TRect& crect) {
  // The bitmap has one fixed place in the grid, and each cell copies just its own part of it. With
  // the background at Left 10 and a cell starting at 50, meet.left is 50 and the copy starts at
  // bitmap column 40. A cell outside the bitmap is left untouched.
  TBitmap* bmp = g->GetBackGround()->GetBitmap();
  const TRect b(g->GetBackGround()->GetLeft(), g->GetBackGround()->GetTop(),
                g->GetBackGround()->GetLeft() + bmp->GetWidth(), g->GetBackGround()->GetTop() + bmp->GetHeight());
  RECT meet;
  if (!IntersectRect(&meet, crect.ptr(), b.ptr())) return;
  SetBkMode(cv->GetHandle(), TRANSPARENT);
  BitBlt(cv->GetHandle(), meet.left, meet.top, meet.right - meet.left, meet.bottom - meet.top,
         bmp->GetCanvas()->GetHandle(), meet.left - b.Left, meet.top - b.Top, SRCCOPY);
}

// Tiles from (crect.Left - 1, crect.Top - 1), the first tile of a row from
// source x0 (the first row from source y0), each clipped at crect.
void WallPaperTiles(TBitmap* bmp, TCanvas* cv, const TRect& crect, Integer x0, Integer y0) {
  const Integer bw = bmp->GetWidth(), bh = bmp->GetHeight();
  // An empty bitmap must stop here: with a width or height of zero the loops below would not
  // advance.
  if (bw <= 0 || bh <= 0) return;
  const HDC src = bmp->GetCanvas()->GetHandle(), dst = cv->GetHandle();
  Integer sy = y0;
  // The step uses the current sy before the comma resets it to 0, so only the first row of tiles
  // is a partial one. The inner loop does the same with sx: for a 32 pixel bitmap and x0 = 20, the
  // first tile is 12 pixels wide and the next ones start at source column 0.
  for (Integer y = crect.Top - 1; y < crect.Bottom; y += bh - sy, sy = 0) {
    Integer sx = x0;
    for (Integer x = crect.Left - 1; x < crect.Right; x += bw - sx, sx = 0) {
      const Integer w = std::min<Integer>(bw - sx, crect.Right - x), h = std::min<Integer>(bh - sy, crect.Bottom - y);
      if (w > 0 && h > 0) BitBlt(dst, x, y, w, h, src, sx, sy, SRCCOPY);
    }
  }
}

void WallPaperTile(TCellPaint& p, const TRect& crect) {
  TZorOdudazEviv* g = p.Grid;
  TBitmap* bmp = g->GetBackGround()->GetBitmap();
  const Integer bw = bmp->GetWidth(), bh = bmp->GetHeight();
  // Checked before the modulo at the end, which would otherwise divide by zero.
  if (bw <= 0 || bh <= 0) return;
  // The tile phase follows the cells, so the wallpaper scrolls with them.
  const bool all = g->GetBackGround()->GetCells() != bcNormal;
  // Sums the columns and rows in front of this cell. With widths 60 and 50 before it and a 32
  // pixel bitmap, the phase is 110 % 32 = 14. For bcNormal the count begins after the fixed cells,
  // so the first normal cell starts with the bitmap's corner.
  Integer x0 = 0, y0 = 0;
  for (Integer c = all ? 0 : g->GetFixedCols(); c < p.OCol; ++c) x0 += g->GetColWidths(c);
  for (Integer r = all ? 0 : g->GetFixedRows(); r < p.ARow; ++r) y0 += g->GetRowHeights(r);
  // The second modulo brings a negative remainder back into 0..bw-1, the range that WallPaperTiles
  // needs for its source start.
  WallPaperTiles(bmp, p.Canvas, crect, ((x0 % bw) + bw) % bw, ((y0 % bh) + bh) % bh);
}

// The gradient runs over the whole grid, and a cell paints the slice between its own two edges, so
// adjoining cells continue each other. In a grid 400 wide, a cell from 100 to 200 takes the
// colours at 100 and 200 of 400. The brush and pen colours are left changed; DrawCellText puts the
// brush back.
void GradientBackground(TZorOdudazEviv* g, TCanvas* cv, TRect crect) {
  TBackGround* bg = g->GetBackGround();
  const bool vert = bg->GetDisplay() == bdGradientVert;
  const Integer extent = vert ? g->GetHeight() : g->GetWidth();
  const TColor c1 = ZezOdor::GradientAt(bg->GetColor(), bg->GetColorTo(), 0, extent, vert ? crect.Top : crect.Left);
  const TColor c2 =
      ZezOdor::GradientAt(bg->GetColor(), bg->GetColorTo(), 0, extent, vert ? crect.Bottom : crect.Right);
  cv->GetBrush()->SetColor(c2);
  cv->GetPen()->SetColor(c2);
  // Without horizontal grid lines the fill goes one pixel further down. crect is a copy, so the
  // caller's rectangle stays as it was.
  if (!g->GetOptions().Contains(goHorzLine)) ++crect.Bottom;
  ZivEduzAzod::DrawGradient(cv, c1, c2, 128, crect, !vert);
}

// The frame around the selected block and the resizer square.
void SelectionFrame(TCellPaint& p, const TRect& r) {
  // Each cell draws only those sides that lie on the edge of the block, so the complete frame
  // comes from the painting of all its border cells. An inner cell draws nothing.
  TZorOdudazEviv* g = p.Grid;
  TCanvas* cv = p.Canvas;
  TGridRect sel = g->GetSelection();
  TPen* pen = cv->GetPen();
  pen->SetColor(g->SelectionRectangleColor);
  const TGridOptions options = g->GetOptions();
  const bool lines = options.Contains(goHorzLine) || options.Contains(goVertLine);
  // With grid lines the pen is two pixels wide, and w moves the left and top sides one pixel
  // inwards: for r.Left = 100 and a line width of 1 the left side is at 100. Without grid lines w
  // is 0 and the side is at 99.
  const Integer w = lines ? 1 : 0;
  pen->SetWidth(lines ? 2 : 1);
  if (g->IsMergedCell(p.RCol, p.ARow)) {
    // Around the base cell of the selection's top-left cell alone.
    const TPoint b = g->BaseCell(g->RemapCol(sel.Left), sel.Top);
    sel = TGridRect{g->DisplColIndex(b.X), b.Y, g->DisplColIndex(b.X), b.Y};
  }
  const Integer gl = g->GetGridLineWidth();
  const bool leftCol = p.OCol == sel.Left, rightCol = p.OCol == sel.Right;
  if (leftCol) {
    cv->MoveTo(r.Left + w - gl, r.Bottom);
    cv->LineTo(r.Left + w - gl, r.Top - gl);
  }
  if (rightCol) {
    cv->MoveTo(r.Right - 1, r.Bottom);
    cv->LineTo(r.Right - 1, r.Top - gl);
  }
  // Cells that do not hold the left or right side extend the horizontal lines by a pixel so that
  // they join their neighbours. With r.Left = 100 and gl = 1, the line starts at 99 in the left
  // column and at 98 in the others.
  const Integer x1 = leftCol ? r.Left - gl : r.Left - gl - 1, x2 = rightCol ? r.Right - 1 : r.Right;
  if (p.ARow == sel.Top) {
    cv->MoveTo(x1, r.Top + w - gl);
    cv->LineTo(x2, r.Top + w - gl);
  }
  if (p.ARow == sel.Bottom) {
    cv->MoveTo(x1, r.Bottom + w - 1);
    cv->LineTo(x2, r.Bottom + w - 1);
  }
  // Only the bottom right cell of the block has the resizer. Its side is 4 pixels times the DPI
  // scale, so 6 at a scale of 1.5. The brush colour is restored because the cell's text is still
  // to be painted with it.
  if (g->SelectionResizer && rightCol && p.ARow == sel.Bottom) {
    const Integer size = Integer(std::lround(4 * g->FDPIScale));
    const TColor old = cv->GetBrush()->GetColor();
    cv->GetBrush()->SetColor(g->SelectionRectangleColor);
    cv->FillRect(TRect(r.Right - size, r.Bottom - size, r.Right, g->CellRect(p.OCol, p.ARow).Bottom));
    cv->GetBrush()->SetColor(old);
  }
  // The width goes back to 1 for later drawing; the pen keeps the selection colour.
  pen->SetWidth(1);
}

// The kind of a cell's text as the painter tells them apart; a text without
// "<" and without a leading "=", "{" or "|" is plain without further ado.
TTextType CellTextType(const UnicodeString& s, bool AllowHTML) {
  // Saves the full test for the common plain cell. GetCellTextSizeInt calls ZezOdor::TextType
  // without this shortcut, so both must give the same answer, or a cell would be measured as one
  // kind and drawn as another.
  if (s.empty() || ((s[0] != L'=' && s[0] != L'{' && s[0] != L'|') && s.find(L'<') == UnicodeString::npos))
    return ttText;
  return ZezOdor::TextType(s, AllowHTML);
}

// The picture cache and the container the mini-HTML renderer draws images from.
THTMLPictureCache* PictureCache(TZorOdudazEviv* g) { return g->FImageCache.get(); }

}  // namespace

namespace GridPaint {

namespace {

// What a paint pass keeps of the font it draws plain lines with: the line
// height (the font's cell height, which GetTextExtentPoint32 gives every
// text) and the advances of the printable ASCII characters, for one font in
// one DC, while the DC maps text one to one (no scaling mapping mode, no
// world transform, no extra character spacing).
struct TPassFontMetrics {
  // Number of TPaintPass objects alive. At 0 nothing is kept and Use refuses, so DrawLineFast
  // measures the line itself.
  Integer Depth = 0;
  HDC DC = nullptr;
  HFONT Font = nullptr;
  // -1 means not measured yet. It also stays -1 after a failed measurement, so the next call tries
  // again.
  LONG Height = -1;
  bool HasWidths = false;
  INT Widths[128] = {};

  // Clearing the two keys is enough: Use takes no null font, so its next successful call finds a
  // mismatch and resets the height and widths as well.
  void Forget() { DC = nullptr, Font = nullptr; }
  // True when the pass keeps metrics for this font in this DC.
  bool Use(HDC dc, HFONT font) {
    if (Depth <= 0 || !font || GetMapMode(dc) != MM_TEXT || GetGraphicsMode(dc) != GM_COMPATIBLE ||
        GetTextCharacterExtra(dc) != 0)
      return false;
    // Just one font is remembered. Drawing with a second font, or into another DC, throws the
    // first one's metrics away, which costs time but never gives a wrong size.
    if (DC != dc || Font != font) {
      DC = dc;
      Font = font;
      Height = -1;
      HasWidths = false;
    }
    return true;
  }
  bool LineHeight(LONG& h) {
    SIZE size{};
    if (Height < 0 && GetTextExtentPoint32W(DC, L"X", 1, &size)) Height = size.cy;
    h = Height;
    return Height >= 0;
  }
  // True when a line of printable ASCII surely fits into width: the sum of
  // its advances leaves a margin. Any doubt: false, measure the line.
  bool SurelyFits(const wchar_t* s, Integer n, Integer width) {
    // The widths are fetched on first need and then serve every line in this font. If the call
    // fails, HasWidths stays false and the caller measures the line.
    if (!HasWidths && !(HasWidths = GetCharWidth32W(DC, 0, 127, Widths) != 0)) return false;
    Integer sum = 0;
    for (Integer i = 0; i < n; ++i) {
      // This test also guards the array: a character above 127 would index past the end of Widths.
      if (s[i] < L' ' || s[i] > L'~') return false;
      sum += Widths[s[i]];
    }
    // Two pixels are kept in reserve: ten characters of 7 pixels count as fitting into 72, but not
    // into 71.
    return sum + 2 <= width;
  }
};
TPassFontMetrics passMetrics;  // painting runs on the thread of the windows

}  // namespace

// An object of this class marks the time in which font metrics may be reused. They are dropped at
// both ends because Windows can give a deleted font's handle value to a new font, and old metrics
// would then seem to match. Passes may nest; an inner one only makes the outer one measure again.
TPaintPass::TPaintPass() {
  ++passMetrics.Depth;
  passMetrics.Forget();
}

TPaintPass::~TPaintPass() {
  --passMetrics.Depth;
  passMetrics.Forget();
}

// Draws one line with a single ExtTextOutW instead of DrawTextEx. On false the caller has to draw
// the text itself. The font must be the one selected in dc, since it is the key of the kept
// metrics while the measuring goes through dc. An ampersand is drawn as it stands, which matches
// DT_NOPREFIX.
bool DrawLineFast(HDC dc, const wchar_t* s, Integer n, const TRect& r, UINT flags, HFONT font) {
  if (flags & (DT_CALCRECT | DT_NOCLIP | DT_RTLREADING | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS | DT_MODIFYSTRING))
    return false;
  // Tabs need expanding and line breaks need layout, neither of which ExtTextOutW does.
  for (Integer i = 0; i < n; ++i)
    if (s[i] == L'\t' || s[i] == L'\r' || s[i] == L'\n') return false;
  SIZE size{};
  // A left, top line that may run over its end needs no size at all. A left
  // line needs its width only to know that it fits, and its height only to
  // be placed: the pass's font metrics answer both without a measure.
  const bool needX = flags & (DT_CENTER | DT_RIGHT), needFit = flags & (DT_WORDBREAK | DT_END_ELLIPSIS);
  const bool needY = (flags & DT_SINGLELINE) && (flags & (DT_VCENTER | DT_BOTTOM));
  auto measure = [&] { return GetTextExtentPoint32W(dc, s, n, &size) != 0; };
  // When SurelyFits says yes, size.cx stays 0. That does no harm: the line then counts as fitting,
  // and a left line does not use its width for placing. When it says no, measure() fills in the
  // real width and height.
  if (!needX && (needFit || needY) && passMetrics.Use(dc, font)) {
    if (needY && !passMetrics.LineHeight(size.cy)) return false;
    if (needFit && !passMetrics.SurelyFits(s, n, r.Right - r.Left) && !measure()) return false;
  } else if ((needX || needFit || needY) && !measure()) {
    return false;
  }
  const bool fits = size.cx <= r.Right - r.Left;
  // Wrapping and the ellipsis are left to DrawTextEx. A line that is too long but asks for neither
  // is drawn here and clipped at r.
  if (!fits && (flags & (DT_WORDBREAK | DT_END_ELLIPSIS))) return false;
  Integer x = r.Left, y = r.Top;
  if (flags & DT_CENTER)
    x = (r.Left + r.Right - size.cx) / 2;
  else if (flags & DT_RIGHT)
    x = r.Right - size.cx;
  // As in DrawText, vertical alignment counts only for single lines; other text stays at the top.
  // The two halves are rounded separately: height 20 and line height 15 give 10 - 7 = 3, not 2.
  if (flags & DT_SINGLELINE) {
    if (flags & DT_VCENTER)
      y = r.Top + (r.Bottom - r.Top) / 2 - size.cy / 2;
    else if (flags & DT_BOTTOM)
      y = r.Bottom - size.cy;
  }
  return ExtTextOutW(dc, x, y, ETO_CLIPPED, r.ptr(), s, UINT(n), nullptr);
}

TGraphic* DataPicture(TZorOdudazEviv* g, Integer RCol, Integer ARow) {
  // The cell's content is the name looked up in the container. Without a container, a match or a
  // loaded picture the answer is null, so callers need only one test.
  if (!g->PictureContainer) return nullptr;
  THTMLPicture* pic = g->PictureContainer->FindPicture(g->GetCellEx(RCol, ARow));
  return pic && !pic->Empty() ? pic : nullptr;
}

// True for the sort column and for any column listed in the sort indexes, provided there are fixed
// rows; a fixed column also needs the FixedCols setting. Text makes room by this answer, while
// SortIndicatorShown decides separately whether the indicator is drawn.
bool SortIndicatorBelongs(TZorOdudazEviv* g, Integer RCol, Integer ARow) {
  TSortSettings* ss = g->GetSortSettings();
  return g->GetFixedRows() > 0 && g->ShouldDrawSortIndicator(RCol, ARow) &&
         (RCol == ss->Column || g->GetSortIndexes()->FindIndex(RCol) != -1) &&
         (RCol >= g->GetFixedCols() || ss->FixedCols);
}

// FindIndex gives -1 for a column outside the list and 0 for the first one, and both show the
// indicator. Later sort columns show it only with IndexShow.
bool SortIndicatorShown(TZorOdudazEviv* g, Integer RCol) {
  return g->GetSortIndexes()->FindIndex(RCol) <= 0 || g->GetSortSettings()->IndexShow;
}

void DrawCellText(TCellPaint& p) {
  // The steps depend on their order: colours are settled first because the fills and the text use
  // the canvas's brush and font, then come background, frame and text on top. Content is looked up
  // by the real column p.RCol, while position and selection go by the displayed column p.OCol. The
  // measured text size goes back to the caller in p.MaxTextWidth and p.MaxTextHeight.
  TZorOdudazEviv* g = p.Grid;
  TCanvas* cv = p.Canvas;
  TBrush* brush = cv->GetBrush();
  TFont* font = cv->GetFont();
  const Integer fixedCols = g->GetFixedCols(), fixedRows = g->GetFixedRows();
  const Integer colCount = g->GetColCountEx();
  const TGridOptions options = g->GetOptions();
  const Integer gl = g->GetGridLineWidth();
  const bool showSel = g->CanShowSelection();
  TColor urlCol = g->GetURLColor();

  // 1. Selected text colours.
  const bool selected = p.State.Contains(gdSelected) ||
                        (options.Contains(goRowSelect) && fixedCols <= p.RCol &&
                         p.RCol < colCount - g->FFixedRightCols && g->GetRowSelect(p.RRow));
  if (selected && !g->IsFixed(p.OCol, p.RRow)) {
    if (showSel) {
      if (g->GetSelectionColor() != clNone) brush->SetColor(g->GetSelectionColor());
      if (g->GetSelectionTextColor() != clNone && g->GetEnabled()) font->SetColor(g->GetSelectionTextColor());
      urlCol = g->GetSelectionTextColor();
    }
    // When the selection may not be shown, the colours saved in p come back. A focused cell
    // without a check box is the exception and keeps what it has.
    if ((!p.Focused || g->HasCheckBox(p.RCol, p.ARow)) && !showSel) {
      brush->SetColor(p.FOldBrushColor);
      font->SetColor(p.FOldFontColor);
      urlCol = g->GetURLColor();
    }
  }

  // 2.-5. The text: formatted, calculated, marked, masked.
  UnicodeString text = g->GetFormattedCell(p.RCol, p.ARow);
  TTextType ctt = CellTextType(text, g->EnableHTML);
  // A formula is replaced by its result, and the kind is determined again because the result may
  // itself be markup.
  if (ctt == ttFormula) {
    text = g->CalcCell(p.RCol, p.ARow);
    ctt = ZezOdor::TextType(text, g->EnableHTML);
  }
  // errLen stays 0 for cells that hold a graphic, and this keeps the error lines further down from
  // being drawn.
  Integer errPos = 0, errLen = 0;
  if (p.cg && (p.cg->FCellType == ctEmpty || p.cg->FCellType == ctValue)) g->GetMarker(p.RCol, p.ARow, errPos, errLen);
  // Masking comes last, so ctt is still the kind of the unmasked text. Without a password
  // character an asterisk is used.
  if (g->IsPassword(p.RCol, p.ARow)) ZezOdor::StringToPassword(text, g->PasswordChar.empty() ? L'*' : g->PasswordChar[0]);

  // 6. The text rectangle; a scrolled cell clips its content.
  const TRect cellRect = p.Rect;
  TRect r = p.Rect;
  const bool isFixed = g->IsFixed(p.OCol, p.ARow);
  if (isFixed) {
    r.Left += gl;
    r.Top += gl;
  }
  // Declared outside the if so that it lives until the function ends; inside, it would be gone
  // before the text is drawn. The content moves up by ScrollPos while the clip stays at the cell:
  // top 100 scrolled by 30 starts at 70.
  GridPaint::TClipGuard clip;
  if (p.ScrollPos > 0) {
    clip.Intersect(cv->GetHandle(), cellRect);
    r.Top -= p.ScrollPos;
  }

  // 7. Filter glyph.
  if (p.CellHasFilter) {
    // The glyph takes the rightmost 16 pixels, and the text branches below shorten r to keep clear
    // of it. A missing or empty bitmap falls back to the built-in glyph.
    TFilterDropDown* fd = g->GetFilterDropDown();
    TBitmap* glyph = g->GetFilter()->HasFilter(p.RCol) ? fd->GetGlyphActive() : fd->GetGlyph();
    const TRect gr(r.Right - 16, r.Top, r.Right, r.Bottom);
    if (!glyph || glyph->Empty()) {
      ZezOdor::DrawBitmapTransp(cv, GridGlyph(L"ZOGFILT"), g->GetFixedColor(), gr);
    } else {
      glyph->SetTransparent(true);
      cv->Draw(gr.Left, gr.Top, glyph);
    }
  }

  // 8. Unselected cells of a disjunct selection take their normal colours.
  TMouseActions* ma = g->GetMouseActions();
  // Applies once the mouse button is up. The grid's colours are set first and GetCellColor is
  // asked afterwards, so that a cell's own colours win over the defaults.
  if (p.OCol >= fixedCols && p.ARow >= fixedRows && !g->FMouseDown &&
      ((ma->DisjunctRowSelect && !g->GetRowSelect(p.RRow)) || (ma->DisjunctColSelect && !g->GetColSelect(p.OCol)))) {
    urlCol = g->GetURLColor();
    brush->SetColor(g->GetColor());
    font->SetColor(g->GetFont()->GetColor());
    g->GetCellColor(p.RCol, p.ARow, p.State, brush, font);
    if (g->GetZoomFactor() != 0) font->SetSize(font->GetSize() + g->GetZoomFactor());
  }

  // 9.-10. Wallpaper or gradient background.
  TBackGround* bg = g->GetBackGround();
  const bool gradient = bg->GetDisplay() == bdGradientHorz || bg->GetDisplay() == bdGradientVert;
  // A cell with its own colour keeps it instead of the wallpaper. The colour is only asked for
  // when there is a gradient or a bitmap that it could compete with.
  const bool ownColor = (gradient || !bg->GetBitmap()->Empty()) && g->GetColors(p.RCol, p.ARow) != clNone;
  const bool kindMatches = BackgroundFor(bg->GetCells(), p.State.Contains(gdFixed));
  if (!bg->GetBitmap()->Empty() && !ownColor && kindMatches && !(showSel && p.State.Contains(gdSelected))) {
    const TRect wr(r.Left + 1 - gl, r.Top + 1 - gl, r.Right, r.Bottom);
    if (bg->GetDisplay() == bdTile)
      WallPaperTile(p, wr);
    else
      WallPaperFixed(g, cv, wr);
  }
  if (gradient &&
      (!ownColor || (p.cg && IsControlKind(p.cg->FCellType))) && kindMatches &&
      !((p.State.Contains(gdSelected) || (p.State.Contains(gdFocused) && options.Contains(goDrawFocusSelected))) &&
        showSel)) {
    // GradientBackground changes the brush colour, which the rich-text branch still needs for its
    // fill.
    const TColor b = brush->GetColor();
    GradientBackground(g, cv, TRect(r.Left - 1, r.Top - gl, r.Right, r.Bottom + gl - 1));
    brush->SetColor(b);
  }

  // 11. Selection frame.
  if (g->SelectionRectangle && !isFixed) {
    // Painted after the background, which would cover it, and before the displtext test, so a cell
    // whose graphic replaces the text has its frame too.
    const TGridRect sel = g->GetSelection();
    if (p.OCol >= sel.Left && p.OCol <= sel.Right && p.ARow >= sel.Top && p.ARow <= sel.Bottom) SelectionFrame(p, r);
  }

  // 12. A graphic that replaces the text.
  if (!p.displtext) return;

  // 13. Margins and room for the graphic.
  Integer c = 0;
  if (!g->XYOffsetTopLeftOnly) r.Right -= g->XYOffset.X;
  r.Left += g->XYOffset.X;
  r.Top += g->XYOffset.Y;
  if (p.hal == haBeforeText) r.Left += p.GraphicWidth;
  if (p.hal == haAfterText) r.Right -= p.GraphicWidth;
  // c remembers the space taken at the left, because r is reset to the whole cell before the sort
  // indicator is placed. The filter type's image adds its 18 pixels to it below.
  if (p.hal == haLeft || (p.hal == haBeforeText && p.HAlignment == taLeftJustify)) c = p.GraphicWidth;
  if (p.val == vaAboveText) r.Top += p.GraphicHeight;
  if (p.val == vaUnderText) r.Bottom -= p.GraphicHeight;
  // In column 0, rows other than the node rows themselves are indented by their node depth.
  if (p.RCol == 0 && g->HasNodes() && !g->IsNode(p.ARow)) r.Left += g->NodeIndent(p.ARow);

  // 14. Filter-edit row: the filter type's image and caption.
  UnicodeString fltrstr;
  if (g->HasFilterEdit(p.RCol, p.ARow)) {
    // The type's number indexes both the image list and the caption list. A type beyond the
    // captions leaves fltrstr empty, and the 18 pixels are reserved even without an image list.
    const TFilterType ft = g->GetFilter()->HasFilterType(p.RCol);
    if (g->FFltrList) g->FFltrList->Draw(cv, r.Left, r.Top, Integer(ft));
    r.Left += 18;
    c += 18;
    TStringList* names = g->GetFilterEdit()->GetTypeNames();
    if (Integer(ft) < names->GetCount()) fltrstr = names->Get(Integer(ft));
  }

  const bool sortHere = SortIndicatorBelongs(g, p.RCol, p.ARow);
  // 15. The renderer by text type.
  if (ctt == ttHTML) {
    // Room is cut off at the right for the filter glyph and then for the sort indicator, which is
    // drawn at r.Right + 2, inside the 10 pixels just freed.
    if (p.CellHasFilter) r.Right -= 18;
    r.Left -= 1;
    if (sortHere) r.Right -= 10;
    UnicodeString anchor, strip, focusAnchor, anchorHint, cid, cv2, ct;
    Integer xs = 0, ys = 0, links = 0, mouseLink = 0;
    TRect hoverRect, controlRect;
    // Only the cell under the mouse passes on a link to highlight; -1 stands for none.
    const Integer hoverLink = g->FHoverCell.X == p.RCol && g->FHoverCell.Y == p.ARow ? g->FHoverlink : -1;
    RazHTMLE::HTMLDrawEx(cv, text, r, g->GetCellImageList(p.RCol, p.ARow), 0, 0, -1, hoverLink, 1, false, false,
                         false, false, g->FGridBlink, g->URLUnderlineOnHover, !g->EnhTextSize, g->FCtrlDown,
                         g->FCtrlID, 1.0, urlCol, clNone, clNone, clGray, anchor, strip, focusAnchor, anchorHint,
                         xs, ys, links, mouseLink, hoverRect, controlRect, cid, cv2, ct, PictureCache(g),
                         g->PictureContainer, g->HandleAllocated() ? g->GetHandle() : nullptr, g->GetBiDiMode());
    p.MaxTextWidth = xs + 2;
    if (sortHere && SortIndicatorShown(g, p.RCol)) {
      const Integer y = p.VAlign == vtaTop ? r.Top + 8 : p.VAlign == vtaCenter ? r.Top + (r.Bottom - r.Top) / 2 : r.Bottom - 8;
      g->DrawSortIndicator(cv, p.RCol, r.Right + 2, y);
    }
  } else if (ctt == ttRTF) {
    // The background is filled here, except for a selected, unfocused cell when the selection has
    // no colour. The brush is then clear while the rich edit paints, so that the fill stays
    // visible behind the words.
    cv->GetPen()->SetColor(brush->GetColor());
    if (!(p.State.Contains(gdSelected) && !p.State.Contains(gdFocused) && g->GetSelectionColor() == clNone))
      cv->FillRect(r);
    brush->SetStyle(bsClear);
    g->RTFPaint(p.RCol, p.ARow, cv, r);
    brush->SetStyle(bsSolid);
    font->SetColor(clWhite);
    font->SetColor(clBlack);
  } else {
    TSortSettings* ss = g->GetSortSettings();
    // Centered text in the sort row moves 10 pixels to the right, since its indicator is drawn at
    // the left edge of the cell.
    if (p.HAlignment == taCenter && ss->GetShow() && p.ARow == ss->Row &&
        (p.RCol == ss->Column || g->GetSortIndexes()->FindIndex(p.RCol) != -1))
      r.Left += 10;
    // The test looks at the stored content, not at the formatted text. The protocol is stripped
    // only from the text that is drawn.
    const bool url = g->GetURLShow() && ZezOdor::IsURL(g->GetGridCell(p.RCol, p.ARow));
    if (url) {
      if (!g->GetURLFull()) ZezOdor::StripURLProtocol(text);
      font->SetStyle(font->GetStyle() + TFontStyles{fsUnderline});
      font->SetColor(urlCol);
    }
    UINT style = DT_EDITCONTROL;
    const Integer lines = ZezOdor::LinesInText(text, g->Multilinecells);
    if (lines == 1 && !p.CellWW) {
      text = ZezOdor::GetNextLine(text, false);
      style = DT_SINGLELINE;
      if (g->EnhTextSize) style |= DT_END_ELLIPSIS;
    }
    if (p.CellWW && !g->Multilinecells && g->EnhTextSize) style |= DT_END_ELLIPSIS;
    const UINT vflag = kVAlignments[p.VAlign];
    style |= DT_EXPANDTABS | DT_NOPREFIX | kAlignments[p.HAlignment] | vflag;
    // Without word wrap even text of several lines gets DT_SINGLELINE, because the Multilinecells
    // loop below passes one line per call.
    style |= p.CellWW ? DT_WORDBREAK | DT_EDITCONTROL : DT_SINGLELINE;
    style = RazHTMLE::DrawTextBidimodeFlags(style, Integer(g->GetBiDiMode()));
    // The raw calls below need the canvas's font selected: asking for the
    // canvas's handle selects it, and so does every later change of it.
    const HDC dc = cv->GetHandle();
    SetBkMode(dc, TRANSPARENT);
    if (p.CellHasFilter) r.Right -= 16;
    // Returns the height drawn, which the loop over the lines uses to move down. The const_cast is
    // harmless because DT_MODIFYSTRING is never set, so DrawTextEx does not write to the string.
    auto draw = [&](const UnicodeString& s, TRect& rr, UINT flags) {
      const Integer n = (flags & DT_SINGLELINE) ? std::min<Integer>(Integer(s.size()), kMaxSingleLine) : Integer(s.size());
      return DrawTextExW(dc, const_cast<wchar_t*>(s.c_str()), n, rr.ptr(), flags, nullptr);
    };
    if (p.cg && !text.empty()) {
      // DT_CALCRECT overwrites the rectangle it is given, so the measuring works on a copy and r
      // keeps the place for drawing.
      TRect mr = r;
      draw(text, mr, style | DT_CALCRECT);
      p.MaxTextWidth = mr.Right - r.Left + 2;
    }
    if (g->Multilinecells && lines > 1) {
      TRect hr = r;
      const Integer h = DrawTextExW(dc, const_cast<wchar_t*>(L"gh"), 2, hr.ptr(), DT_CALCRECT | DT_SINGLELINE, nullptr);
      TRect lr = r;
      // The block of lines is placed as a whole: two lines of 15 in a height of 60 start 15 below
      // the top. The vertical flags are then cleared, or each line would be aligned again within
      // the space that remains.
      if (p.VAlign == vtaCenter) lr.Top += (lr.Bottom - lr.Top - h * lines) / 2;
      if (p.VAlign == vtaBottom) lr.Top = lr.Bottom - h * lines;
      style &= ~UINT(DT_VCENTER | DT_BOTTOM);
      UnicodeString rest = text;
      while (!rest.empty()) {
        // Takes the first line off rest; the loop ends because rest gets shorter with each call.
        const UnicodeString line = ZezOdor::GetNextLine(rest, true);
        lr.Top += draw(line, lr, style);
      }
    } else if (text.empty() && !fltrstr.empty()) {
      // An empty filter-edit cell shows the name of its filter type, gray and italic, as a hint.
      // The font is put back afterwards.
      const TFontStyles old = font->GetStyle();
      const TColor oldColor = font->GetColor();
      font->SetStyle(TFontStyles{fsItalic});
      font->SetColor(clGray);
      cv->GetHandle();
      draw(fltrstr, r, style);
      font->SetStyle(old);
      font->SetColor(oldColor);
    } else {
      if (!fltrstr.empty()) {
        font->SetStyle(TFontStyles{});
        cv->GetHandle();
      }
      const Integer n = (style & DT_SINGLELINE) ? std::min<Integer>(Integer(text.size()), kMaxSingleLine)
                                                : Integer(text.size());
      // The fast way is tried first, and DrawTextEx takes over whatever it declines, such as text
      // that must wrap or be shortened.
      if (!text.empty() && !DrawLineFast(dc, text.c_str(), n, r, style, font->GetHandle())) draw(text, r, style);
    }
    if (errLen > 0 && p.cg && (p.cg->FCellType == ctEmpty || p.cg->FCellType == ctValue)) {
      const Integer hgh = cv->TextHeight(L"hg");
      ZezOdor::DrawErrorLines(g->HandleAllocated() ? g->GetHandle() : nullptr, cv, text, r, hgh, errPos, errLen);
    }
    // This is the height of a single line, however many lines were drawn.
    if (p.cg) p.MaxTextHeight = cv->TextHeight(L"hg");
    // The indicator is placed by the whole cell again, without the margins and indents applied to
    // the text.
    r = cellRect;
    if (p.CellHasFilter) r.Right -= 16;
    if (sortHere && SortIndicatorShown(g, p.RCol)) {
      // The text width is limited so that the indicator stays in the cell. In a cell 100 wide with
      // text of 40 and c = 0, x is 50 for left-aligned text (0 + 40 + 10) and also 50 for
      // right-aligned text (100 - 40 - 10). Centered text leaves it at 8.
      const Integer w = std::max(0, std::min<Integer>(r.Right - r.Left - 16, cv->TextWidth(text)));
      Integer x = r.Left + 8;
      if (p.HAlignment == taLeftJustify) x = r.Left + w + c + 10;
      if (p.HAlignment == taRightJustify) x = r.Right - w - 10;
      const Integer y = p.VAlign == vtaTop ? r.Top + 8 : p.VAlign == vtaCenter ? r.Top + (r.Bottom - r.Top) / 2 : r.Bottom - 8;
      g->DrawSortIndicator(cv, p.RCol, x, y);
    }
    if (url) font->SetStyle(font->GetStyle() - TFontStyles{fsUnderline});
  }
}

}  // namespace GridPaint

void TZorOdudazEviv::RTFPaint(Integer ACol, Integer ARow, TCanvas* Canvas, const TRect& ARect) {
  if (FDesignTime) return;
  // One rich edit serves all cells: the cell's content is loaded into it and then rendered into
  // the canvas. Whatever it held before is gone, so each use has to load its cell first, as the
  // measuring does too.
  TZuvRichEdit* re = GetRichEdit();
  if (!re) return;
  CellToRich(ACol, ARow, re);
  const HWND wnd = re->GetHandle();
  const HDC dc = Canvas->GetHandle();
  // The focused cell does not count as part of the selected block unless goDrawFocusSelected is
  // set, so its text keeps its own colours.
  const bool focusCell = ACol == RemapCol(GetColEx()) && ARow == GetRowEx() && PaintFocused() &&
                         !GetOptions().Contains(goDrawFocusSelected);
  const TGridRect sel = GetSelection();
  const Integer oc = DisplColIndex(ACol);
  const Integer rrow = FMouseActions->RowSelectPersistent ? RemapRowInv(ARow) : ARow;
  const bool shownSelected =
      (oc >= sel.Left && oc <= sel.Right && ARow >= sel.Top && ARow <= sel.Bottom && !focusCell &&
       !FMouseActions->DisjunctRowSelect) ||
      (FMouseActions->DisjunctRowSelect && GetRowSelect(rrow)) || (FMouseActions->DisjunctColSelect && GetColSelect(oc));
  // Selects the text in the rich edit and recolours it before rendering. This is skipped under a
  // scaling mapping mode and when SelectionRTFKeep asks for the original colours.
  if (shownSelected && !SelectionRTFKeep && GetMapMode(dc) == MM_TEXT && FSelectionTextColor != clNone) {
    CHARRANGE cr{0, 65535};
    SendMessageW(wnd, EM_EXSETSEL, 0, LPARAM(&cr));
    CHARFORMAT2W cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_COLOR;
    cf.crTextColor = COLORREF(ColorToRGB(FSelectionTextColor));
    SendMessageW(wnd, EM_SETCHARFORMAT, SCF_SELECTION, LPARAM(&cf));
  }
  // EM_FORMATRANGE expects twips, 1440 to the inch, so the rectangle goes from logical units to
  // device pixels and then through the DPI. At 96 DPI, pixel 10 becomes 150 twips.
  POINT pts[2] = {{ARect.Left, ARect.Top}, {ARect.Right, ARect.Bottom}};
  LPtoDP(dc, pts, 2);
  Integer dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
  // A device that reports no resolution is taken as 96 DPI, since both values are divisors below.
  if (dpiX == 0) dpiX = 96;
  if (dpiY == 0) dpiY = 96;
  POINT off{XYRTFOffset.X, XYRTFOffset.Y};
  DPtoLP(dc, &off, 1);
  // The offset is meant for 96 DPI and grows with the device: under MM_TEXT at 144 DPI, an offset
  // of 2 becomes 3 pixels, or 30 twips.
  const double ox = double(off.x) * dpiX / 96, oy = double(off.y) * dpiY / 96;
  const double l = std::nearbyint((pts[0].x + ox) / dpiX * 1440), t = std::nearbyint((pts[0].y + oy) / dpiY * 1440);
  FORMATRANGE fr{};
  fr.hdc = fr.hdcTarget = dc;
  fr.chrg.cpMin = 0;
  // From 0 to -1 stands for the whole text.
  fr.chrg.cpMax = -1;
  fr.rc.left = LONG(l);
  fr.rc.top = LONG(t);
  // The offset is subtracted twice, so the right and bottom edges get the same margin as the left
  // and top ones.
  fr.rc.right = LONG(l + std::nearbyint((pts[1].x - pts[0].x - 2 * ox) / dpiX * 1440));
  fr.rc.bottom = LONG(t + std::nearbyint((pts[1].y - pts[0].y - 2 * oy) / dpiY * 1440));
  fr.rcPage = fr.rc;
  // The rectangle is already converted to device units, so a scaling mapping mode would be applied
  // a second time. The old mode is restored after the rendering.
  const int mode = SetMapMode(dc, MM_TEXT);
  const LRESULT laidOut = SendMessageW(wnd, EM_FORMATRANGE, 1, LPARAM(&fr));
  // A null range makes the rich edit free what it cached for this device context.
  SendMessageW(wnd, EM_FORMATRANGE, 0, 0);
  SetMapMode(dc, mode);
  // A rich edit that cannot render into a device context (some platform
  // versions answer nothing here) still shows the cell's words, unformatted.
  if (laidOut == 0 && GetWindowTextLengthW(wnd) > 0) {
    // One character more than the text length, for the terminating null that GetWindowTextW
    // writes.
    std::vector<wchar_t> buf(size_t(GetWindowTextLengthW(wnd)) + 1);
    const int n = GetWindowTextW(wnd, buf.data(), int(buf.size()));
    Canvas->TextExtent(UnicodeString());  // selects the canvas's font
    RECT r = TRect(ARect.Left + XYRTFOffset.X, ARect.Top + XYRTFOffset.Y, ARect.Right, ARect.Bottom);
    const int bk = SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, buf.data(), n, &r, DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
    SetBkMode(dc, bk);
  }
}

TPoint TZorOdudazEviv::GetCellTextSize(Integer ACol, Integer ARow, bool VS, bool SB) {
  // ACol is a real column: the worker takes the display column first.
  return GetCellTextSizeInt(RemapColInv(ACol), ACol, ARow, false, VS, SB);
}

TPoint TZorOdudazEviv::GetCellTextSizeInt(Integer ACol, Integer RCol, Integer ARow, bool ColSize, bool VS, bool SB) {
  // Text, properties and the editor kind by the real column; the rectangle,
  // the fixed test and the image list by the display column.
  TCanvas* cv = GetCanvas();
  const bool editingHere = GetColEx() == ACol && GetRowEx() == ARow && FEditing;
  // While this cell is being edited, the editor's current text counts, not the stored one, so the
  // size follows the typing.
  UnicodeString text = editingHere && GetInplaceEditor() ? GetInplaceEditor()->GetText() : GetFormattedCell(RCol, ARow);
  TTextType ctt = ZezOdor::TextType(text, EnableHTML);
  TGridDrawState state;
  GetFontProperties(ACol, RCol, ARow, state, cv->GetFont(), cv->GetBrush(), false);
  // Fixed cells are measured in bold when the active-cell font is bold, so the size also suffices
  // once a header is shown as active.
  if ((ACol < GetFixedCols() || ARow < GetFixedRows()) && FActiveCellShow && FActiveCellFont->GetStyle().Contains(fsBold))
    cv->GetFont()->SetStyle(cv->GetFont()->GetStyle() + TFontStyles{fsBold});
  if (FZoomFactor != 0) {
    const Integer size = cv->GetFont()->GetSize() + FZoomFactor;
    // Zoom can bring the size down to exactly 0, for example 8 with a zoom of -8. GDI takes a
    // height of 0 as its default size, so 1 is used instead.
    cv->GetFont()->SetSize(size == 0 ? 1 : size);
  }
  if (ctt == ttFormula) {
    text = CalcCell(RCol, ARow);
    ctt = ZezOdor::TextType(text, EnableHTML);
  }
  TRect r = CellRect(ACol, ARow);
  r.Left += XYOffset.X + 1;
  r.Top += XYOffset.Y + 1;
  if (!XYOffsetTopLeftOnly) {
    r.Right -= XYOffset.X + 1;
    r.Bottom -= XYOffset.Y;
  }
  if (SB) r.Right -= 17;
  // A drop-down or spin button that is always visible takes 17 pixels from the text. The cell's
  // editor kind is only looked up when one of the two settings is on.
  if (FControlLook->GetDropDownAlwaysVisible() || FControlLook->GetSpinButtonsAlwaysVisible()) {
    TEditorType kind = DefaultEditor;
    GetCellEditor(RCol, ARow, kind);
    switch (kind) {
      case edComboEdit: case edComboList: case edEditBtn: case edTrackbarDropDown: case edMemoDropDown:
      case edCalculatorDropDown: case edTimePickerDropDown: case edDetailDropDown: case edGridDropDown:
      case edColorPickerDropDown: case edImagePickerDropDown: case edZevIrorDropDown:
        if (FControlLook->GetDropDownAlwaysVisible()) r.Right -= 17;
        break;
      case edSpinEdit: case edFloatSpinEdit:
        if (FControlLook->GetSpinButtonsAlwaysVisible()) r.Right -= 17;
        break;
      default:
        break;
    }
  }
  // Fetched after the font changes above, because asking for the handle selects the font that the
  // raw measuring calls below rely on.
  const HDC dc = cv->GetHandle();
  if (ctt == ttHTML) {
    // A column being sized gets practically unlimited width, so lines are not wrapped at the old
    // one. The height is opened up in both cases.
    if (ColSize) r.Right = 65535;
    r.Bottom = 65535;
    UnicodeString anchor, strip, focusAnchor, anchorHint, cid, cv2, ct;
    Integer xs = 0, ys = 0, links = 0, mouseLink = 0;
    TRect hoverRect, controlRect;
    RazHTMLE::HTMLDrawEx(cv, text, r, GetCellImageList(ACol, ARow), 0, 0, -1, -1, 1, false, true, false, true, true,
                         false, !EnhTextSize, false, L"", 1.0, FURLColor, clNone, clNone, clGray, anchor, strip,
                         focusAnchor, anchorHint, xs, ys, links, mouseLink, hoverRect, controlRect, cid, cv2, ct,
                         FImageCache.get(), PictureContainer, HandleAllocated() ? GetHandle() : nullptr, GetBiDiMode());
    return TPoint(xs + 2, ys + 2);
  }
  // Rich text is measured by its plain words, and at least as large as the
  // rich edit asks to be.
  TZuvRichEdit* rich = nullptr;
  // rich is set only for rich text outside design time. It stays null otherwise, and the final
  // size check depends on that.
  if (ctt == ttRTF && !FDesignTime && (rich = GetRichEdit())) {
    CellToRich(RCol, ARow, rich);
    const HWND wnd = rich->GetHandle();
    std::vector<wchar_t> buf(size_t(GetWindowTextLengthW(wnd)) + 1);
    text.assign(buf.data(), size_t(GetWindowTextW(wnd, buf.data(), int(buf.size()))));
  }
  Integer angle = 0;
  const bool rotated = IsRotated(RCol, ARow, angle);
  if (FURLShow && !FURLFull) ZezOdor::StripURLProtocol(text);
  Integer w = 0, h = 0;
  if (VS) {
    // A line just begun in the editor has no characters yet. The added letter makes it count
    // towards the height.
    if (editingHere && !text.empty() && text.back() == L'\n') text += L"w";
    if (ColSize) r.Right = 65535;
    if (!text.empty()) {
      TRect mr = r;
      // Rotated text is measured as one line; other text wraps at the width of r.
      const UINT flags = DT_CALCRECT | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS | (rotated ? DT_SINGLELINE : DT_WORDBREAK);
      h = DrawTextExW(dc, const_cast<wchar_t*>(text.c_str()), Integer(text.size()), mr.ptr(), flags, nullptr);
      w = mr.Right - mr.Left;
    }
  } else if (!text.empty()) {
    // Without VS nothing wraps: the width is that of the widest line, and the height is the number
    // of lines times the line height.
    UnicodeString rest = text;
    Integer lines = 0;
    while (!rest.empty()) {
      w = std::max(w, cv->TextWidth(ZezOdor::GetNextLine(rest, Multilinecells)));
      ++lines;
    }
    h = lines * cv->TextHeight(L"gh");
  }
  if (rotated) {
    // The extent of the turned text box: the sum of the projections.
    const double a = angle * 3.14159265358979323846 / 180;
    const double W = w, H = h;
    // Text 100 by 20 turned by 90 degrees gives 0 + 20 + 12 = 32 wide and 100 + 0 + 12 = 112 high.
    // The absolute values keep the parts positive for angles whose sine or cosine is negative.
    w = Integer(std::abs(std::trunc(W * std::cos(a))) + std::abs(std::trunc(H * std::sin(a)))) + 12;
    h = Integer(std::abs(std::trunc(W * std::sin(a))) + std::abs(std::trunc(H * std::cos(a)))) + 12;
  }
  if (rich) {
    w = std::max<Integer>(w, rich->GetReqWidth());
    h = std::max<Integer>(h, rich->GetReqHeight() + 4);
  }
  return TPoint(w, h);
}
