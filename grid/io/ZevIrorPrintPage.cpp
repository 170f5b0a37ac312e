// Drawing what the print layout has placed: one printed row of cells with
// their backgrounds, texts, graphics and lines; the page header and footer
// with date, time, page number and title; the frame around a page's cells.
// Also the placement of rotated text, which screen painting shares.
#include <algorithm>
#include <climits>
#include <cmath>
#include <tuple>

#include "grid/io/PrintRun_p.h"
#include "grid/model/CellGraphic.h"
#include "grid/model/GridIOSettings.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridNodes.h"
#include "grid/model/GridSettings.h"
#include "render/RazHTMLE.h"
#include "render/ZezOdorDraw.h"
#include "render/ZezOdorText.h"
#include "render/ZivEduzAzodGradient.h"
#include "vcl/DateUtils.h"
#include "vcl/ImgList.h"
#include "vcl/Printers.h"
#include "vcl/SysUtils.h"

namespace GridPrint {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Stretches a device-dependent bitmap into Dest through a 24-bit copy.
void StretchBitmapHandle(HDC DC, const TRect& Dest, HBITMAP Bmp, DWORD Rop) {
  BITMAP bm{};
  // A missing or unreadable bitmap prints nothing.
  if (!Bmp || !GetObjectW(Bmp, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight == 0) return;
  const int w = bm.bmWidth, h = std::abs(bm.bmHeight);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  // A positive height means rows from the bottom up, for the read and the write alike.
  bi.bmiHeader.biHeight = h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  bi.bmiHeader.biCompression = BI_RGB;
  // Rows of pixel data are padded to 4 bytes: 5 pixels take 15 bytes and occupy 16.
  std::vector<BYTE> bits(size_t(((w * 3 + 3) & ~3)) * size_t(h));
  // The screen serves just as the reference for converting the colours; the drawing goes to DC.
  HDC screen = GetDC(nullptr);
  const int lines = GetDIBits(screen, Bmp, 0, UINT(h), bits.data(), &bi, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  if (lines == 0) return;
  // Under the metric mapping Bottom is less than Top, so the height passed is negative and runs
  // down the page.
  StretchDIBits(DC, Dest.Left, Dest.Top, Dest.Right - Dest.Left, Dest.Bottom - Dest.Top, 0, 0, w, h, bits.data(),
                &bi, DIB_RGB_COLORS, Rop);
}

// A white 24-bit bitmap of w x h screen pixels for a graphic drawn at screen
// size and then stretched into its printed box.
std::unique_ptr<TBitmap> ScratchBitmap(Integer w, Integer h, TColor Fill) {
  // At least one pixel each way, so a zero size still yields a usable bitmap. The ground is the
  // Fill colour that the caller passes.
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf24bit);
  b->SetSize(std::max<Integer>(1, w), std::max<Integer>(1, h));
  b->GetCanvas()->GetBrush()->SetColor(Fill);
  b->GetCanvas()->FillRect(TRect(0, 0, b->GetWidth(), b->GetHeight()));
  return b;
}

bool IsLeftPosition(TPrintPosition p) { return p == ppTopLeft || p == ppBottomLeft; }
bool IsTopPosition(TPrintPosition p) { return p == ppTopLeft || p == ppTopRight || p == ppTopCenter; }
bool IsBottomPosition(TPrintPosition p) { return p == ppBottomLeft || p == ppBottomRight || p == ppBottomCenter; }

}  // namespace

// Finds the point where a turned text must start and leaves it in ARect.Left and Top; Right and
// Bottom stay. x1 + x2 and y1 + y2 are the width and height of the turned text's box, all four not
// negative, and y grows downwards. A text 60 long and 20 high at 90 degrees, centred in a box of
// 100 x 100, has x2 = 20 and y1 = 60 and starts at (40, 80).
void PositionText(TRect& ARect, TAlignment hal, TVAlignment val, Integer AAngle, Integer x1, Integer x2, Integer y1,
                  Integer y2) {
  const Integer W = ARect.Width();
  Integer angle = AAngle % 360;
  // The remainder of a negative angle is negative: -90 becomes 270.
  if (angle < 0) angle += 360;
  const Integer T = ARect.Top, B = ARect.Bottom, L = ARect.Left, R = ARect.Right;
  Integer left, top;
  // Each quarter turn puts the text's starting corner at another corner of its box, hence one pair
  // of formulas for each.
  if (angle <= 90) {
    left = hal == taLeftJustify ? L : hal == taRightJustify ? R - x1 - x2 : L + (W - x1 - x2) / 2;
    top = val == vtaTop ? T + y1 : val == vtaBottom ? B - y2 : T + y1 - (T + y1 + y2 - B) / 2;
  } else if (angle <= 180) {
    left = hal == taLeftJustify ? L + x1 : hal == taRightJustify ? R - x2 : R - (W + x2 - x1) / 2;
    top = val == vtaTop ? T + y1 + y2 : val == vtaBottom ? B : T + y1 + y2 - (T + y1 + y2 - B) / 2;
  } else if (angle <= 270) {
    left = hal == taLeftJustify ? L + x1 + x2 : hal == taRightJustify ? R : R - (W - x1 - x2) / 2;
    top = val == vtaTop ? T + y2 : val == vtaBottom ? B - y1 : T + y2 - (T + y1 + y2 - B) / 2;
  } else {
    left = hal == taLeftJustify ? L + x2 : hal == taRightJustify ? R - x1 : L + (W + x2 - x1) / 2;
    top = val == vtaTop ? T : val == vtaBottom ? B - y1 - y2 : T - (T + y1 + y2 - B) / 2;
  }
  ARect.Left = left;
  ARect.Top = top;
}

UnicodeString AppendWithSpace(const UnicodeString& s1, const UnicodeString& s2) {
  // An empty side adds no stray space.
  if (s1.empty()) return s2;
  if (s2.empty()) return s1;
  return s1 + L" " + s2;
}

void RazPrintBitmap(TCanvas* Canvas, const TRect& DestRect, TBitmap* Bitmap) {
  PrintBitmapRop(Canvas, DestRect, Bitmap, SRCCOPY);
}

void PrintBitmapRop(TCanvas* Canvas, const TRect& DestRect, TBitmap* Bitmap, DWORD Rop) {
  if (!Bitmap || Bitmap->GetEmpty()) return;
  StretchBitmapHandle(Canvas->GetHandle(), DestRect, Bitmap->GetHandle(), Rop);
}

// ---------------------------------------------------------------------------
// The cell box of one printed cell

struct TPrintRun::TCellBox {
  // m is the displayed column and c the grid's own column behind it. Col1 is the first column of
  // the stretch being printed, which DrawCellLines needs for the left line.
  Integer m = 0, c = 0, ARow = 0, Col1 = 0;
  // How many further columns and rows a merged cell covers; both are 0 for a plain cell.
  Integer ex = 0, ey = 0;
  // The box in 0.1 mm, with y2 below y1 and so the smaller number. t is the width over the covered
  // columns, v the height over the covered rows.
  Integer x1 = 0, x2 = 0, y1 = 0, y2 = 0, t = 0, v = 0;
  // ypos is the row's top and result the height of this one row, even if the cell covers more.
  Integer ypos = 0, result = 0;
  // Borders and pen are stored after the grid's hook has had its say, since the lines are drawn
  // much later than the cell.
  TCellBorders borders;
  Integer penWidth = 1;
  TColor penColor = clBlack;
  TPenStyle penStyle = psSolid;
};

// Converts with the mapping in force, so it has to be called before SetDeviceMapping. The corners
// are sorted because the y axis turns over: Top is the smaller number in the result.
TRect TPrintRun::ToDevice(TCanvas* On, const TRect& R) {
  POINT p[2] = {{R.Left, R.Top}, {R.Right, R.Bottom}};
  LPtoDP(On->GetHandle(), p, 2);
  return TRect(std::min(p[0].x, p[1].x), std::min(p[0].y, p[1].y), std::max(p[0].x, p[1].x),
               std::max(p[0].y, p[1].y));
}

void TPrintRun::DrawHTML(TCanvas* On, double Factor, const UnicodeString& s, const TRect& R, bool CheckHeight,
                         Integer& XSize, Integer& YSize) {
  UnicodeString anchor, strip, focus, hint, cid, cv, ct;
  int xs = 0, ys = 0, links = 0, mouseLink = 0;
  TRect hover, control;
  // Callers use CheckHeight to measure, and the size comes back in device pixels. Link, hint and
  // control results have no use on paper and are dropped. The window handle is passed only if it
  // exists, so that printing does not create a window.
  RazHTMLE::HTMLDrawEx(On, s, R, G->GridImages, 0, 0, -1, -1, 1, false, CheckHeight, true, false, false, false, true, false,
             L"", Factor, G->GetURLColor(), clNone, clNone, clGray, anchor, strip, focus, hint, xs, ys, links,
             mouseLink, hover, control, cid, cv, ct, G->GetImageCache(), G->PictureContainer,
             G->HandleAllocated() ? G->GetHandle() : nullptr, bdLeftToRight);
  XSize = xs;
  YSize = ys;
}

// ---------------------------------------------------------------------------
// A printed row

Integer TPrintRun::BuildColumnsRow(Integer ypos, Integer Col1, Integer Col2, Integer ARow, Integer) {
  G->Fontscalefactor = PS->NoAutoSizeRow ? 1.0 : scalefactor;
  // The row's full height: a measured 90 with fntvspace 5 and no RowSpacing gives 100. It is
  // worked out and returned on pages that are not drawn too, so the layout advances alike in a
  // count and in a print.
  const Integer result = 2 * fntvspace + GetRowHeight(ARow) + PS->RowSpacing;
  if (PageDrawn()) {
    const Integer widths = Integer(G->MaxWidths.size());
    for (Integer m = Col1; m <= Col2; ++m) {
      // The right edge is read from the entry after the column, which must exist.
      if (m < 0 || m + 1 >= widths || !IsSelCol(m)) continue;
      TCellBox b;
      b.m = m;
      b.c = G->RemapCol(m);
      b.ARow = ARow;
      b.Col1 = Col1;
      b.ypos = ypos;
      b.result = result;
      const TPoint ext = G->CellExt(b.c, ARow);
      b.ex = ext.X;
      b.ey = ext.Y;
      // A merged cell is as wide as its columns together, spacing included, stopping at the last
      // known column.
      for (Integer k = 0; k <= b.ex && m + k + 1 < widths; ++k) b.t += G->MaxWidths[m + k] + spacing;
      if (PS->NoAutoSizeRow && b.ey > 0) {
        // With the grid's own row heights the covered rows may differ, so each is added up by
        // itself.
        for (Integer r = ARow; r <= ARow + b.ey && r < G->GetRowCount(); ++r)
          b.v += Rnd(G->GetRowHeights(r) * ResFactor) - 4 + 2 * fntvspace + PS->RowSpacing;
      } else {
        // Here the covered rows are taken to be as high as this one.
        b.v = result * (b.ey + 1);
      }
      b.x1 = G->Indents[m];
      b.x2 = b.x1 + b.t;
      b.y1 = ypos;
      // With the top at -300 and a height of 100 the bottom lies at -400.
      b.y2 = ypos - b.v;

      // Borders: the defaults of the print setting, then the cell's hook.
      switch (PS->Borders) {
        case pbSingle:
        case pbDouble: b.borders = TCellBorders{cbTop, cbLeft, cbRight, cbBottom}; break;
        case pbVertical:
        case pbAroundVertical: b.borders = TCellBorders{cbLeft, cbRight}; break;
        case pbHorizontal:
        case pbAroundHorizontal: b.borders = TCellBorders{cbTop, cbBottom}; break;
        default: b.borders = TCellBorders(); break;
      }
      // The pen is reset for each cell, so that what the hook set for the last one does not carry
      // over.
      TPen* pen = C->GetPen();
      pen->SetWidth(1);
      pen->SetStyle(psSolid);
      pen->SetColor(PS->BorderColor);
      G->GetCellPrintBorder(b.c, ARow, pen, b.borders);
      b.penWidth = pen->GetWidth();
      b.penColor = pen->GetColor();
      b.penStyle = pen->GetStyle();

      // The content is drawn once, by the cell that heads a merged block and over the block's
      // whole box. The covered cells contribute at most lines.
      if (G->IsBaseCell(b.c, ARow)) DrawCellContent(b);
      DrawCellLines(b);
    }
  }
  G->Fontscalefactor = 1.0;
  return result;
}

// Compares before setting, so neighbours of the same look cost no new font or brush. It compares
// with what the canvas really holds, so changes made by a handler or by turned text are noticed at
// the next cell.
void TPrintRun::UseCellLook() {
  TFont* f = C->GetFont();
  const Integer height = G->MapFontHeight(CellFont->GetSize());
  if (f->GetHeight() != height || f->GetName() != CellFont->GetName() || f->GetStyle() != CellFont->GetStyle() ||
      f->GetCharset() != CellFont->GetCharset() || f->GetPitch() != CellFont->GetPitch() ||
      f->GetColor() != CellFont->GetColor() || f->GetOrientation() != CellFont->GetOrientation()) {
    C->SetFont(CellFont.get());
    C->GetFont()->SetHeight(height);
  }
  TBrush* br = C->GetBrush();
  if (br->GetColor() != CellBrush->GetColor() || br->GetStyle() != CellBrush->GetStyle() ||
      br->GetBitmap() != CellBrush->GetBitmap())
    C->SetBrush(CellBrush.get());
}

// Draws in a fixed order: background, text, graphic, then the application's own drawing, each over
// the one before. The cell's lines are collected separately and drawn at the end of the page.
void TPrintRun::DrawCellContent(TCellBox& b) {
  const HDC dc = C->GetHandle();

  // 3. The cell's look as printed.
  TColor colorTo = clNone;
  bool ww = false;
  CellLook(b.m, b.ARow, colorTo, ww);
  UseCellLook();
  const COLORREF textColor = COLORREF(ColorToRGB(CellFont->GetColor()));
  // Much of the text below is written straight to the device context, so the colour must be set
  // there as well.
  if (GetTextColor(dc) != textColor) SetTextColor(dc, textColor);

  // 4. The text.
  UnicodeString text = PrintedText(b.c, b.ARow);
  TTextType tt = ZezOdor::TextType(text, G->EnableHTML);
  if (tt == ttFormula) text = G->CalcCell(b.c, b.ARow);
  // Comes after the formula is worked out, so its result is masked too, one sign for each
  // character.
  if (G->IsPassword(b.c, b.ARow)) {
    UnicodeString masked;
    for (size_t k = 0; k < text.size(); ++k) masked += G->PasswordChar;
    text = masked;
  }
  G->GetCellWordWrap(b.c, b.ARow, ww);

  // 5. The background, inside the cell's own lines.
  const Integer pw = b.penWidth;
  // Where the cell has no left or top line of its own, the fill begins two pen widths inside that
  // edge.
  TRect box(b.x1 + (b.borders.Contains(cbLeft) ? 0 : 2 * pw), b.y1 - (b.borders.Contains(cbTop) ? 0 : 2 * pw), b.x2,
            b.y2);
  const TColor brushColor = CellBrush->GetColor();
  // White on a printer's blank paper needs no fill (a fill a cell costs
  // the driver as much as the cell's text), unless the application drew on
  // the page first.
  const bool blankPaper = Method == prPrint && !PageFromRect && !G->OnPrintPage;
  if (colorTo == clNone) {
    C->GetBrush()->SetColor(brushColor);
    if (!blankPaper || ColorToRGB(brushColor) != 0xFFFFFF || CellBrush->GetStyle() != bsSolid)
      C->FillRect(TRect(box.Left, box.Bottom, box.Right, box.Top));
  } else {
    // From the end colour at the top to the cell colour at the bottom, in
    // bands as a gradient has them, drawn as one image stretched over the
    // box: a rectangle a band takes a printer's driver longer over a
    // heading row than over its texts.
    const Integer dist = std::abs(box.Top - box.Bottom) - 1;
    // From 1 to 64 steps and no more than the height allows: a box 50 high has a distance of 49,
    // so 49 steps and 50 bands.
    const Integer steps = std::max<Integer>(1, std::min<Integer>(64, dist));
    const COLORREF from = COLORREF(ColorToRGB(brushColor)), to = COLORREF(ColorToRGB(colorTo));
    std::vector<RGBQUAD> bands(size_t(steps) + 1);  // from the bottom up
    // Band 0 is the cell colour and the last band the end colour. Between the values 0 and 200
    // four steps give 0, 50, 100, 150 and 200. The positive height below puts band 0 at the
    // bottom.
    for (Integer i = 0; i <= steps; ++i) {
      auto mix = [&](int a, int z) { return BYTE(a + Rnd(double(i) * (z - a) / steps)); };
      bands[size_t(i)] = RGBQUAD{mix(GetBValue(from), GetBValue(to)), mix(GetGValue(from), GetGValue(to)),
                                 mix(GetRValue(from), GetRValue(to)), 0};
    }
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 1;
    bi.bmiHeader.biHeight = LONG(bands.size());
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    // Converted while the metric mapping still holds; the next line switches to pixels.
    const TRect r = ToDevice(box);
    SetDeviceMapping(C);
    // More bands than pixels: each pixel takes one band's colour, as when
    // the bands were painted one over the other (not the blend of them).
    const int mode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, r.Left, r.Top, r.Width(), r.Height(), 0, 0, 1, Integer(bands.size()), bands.data(), &bi,
                  DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(dc, mode);
    Metric();
  }
  C->GetBrush()->SetColor(brushColor);

  // 6. Text measures.
  TAlignment hal = taLeftJustify;
  TVAlignment val = vtaTop;
  G->GetCellAlignment(b.c, b.ARow, hal, val);
  const Integer gh = C->TextHeight(L"gh");
  // The distance between lines: a text height of 40 with RowSpacing 4 makes 44, and an eighth more
  // makes 49.
  Integer th = gh + PS->RowSpacing;
  th += th / 8;
  Integer ml = 0, lineCount = 0;
  {
    // GetNextLine takes lines off the string it is given, so the count works on a copy.
    UnicodeString rest = text;
    const bool multi = G->Multilinecells || ww;
    while (!rest.empty()) {
      UnicodeString line = ZezOdor::GetNextLine(rest, multi);
      ml = std::max<Integer>(ml, C->TextWidth(line));
      ++lineCount;
    }
  }
  Integer angle = 0;
  const bool rotated = G->IsRotated(b.c, b.ARow, angle);
  // The font is turned after the lines have been measured upright, as ml and th are the lengths of
  // the unturned text.
  if (rotated) {
    Integer f = -10;
    // With the driver setting on, the sense of rotation depends on which way the printer turns a
    // landscape page: 90 degrees becomes -900 for 270, otherwise 900.
    if (G->PrinterDriverFix && Method == prPrint) f = GetPrinterOrientation() == 270 ? -10 : 10;
    C->GetFont()->SetOrientation(angle * f);
  }
  const double a = angle * kPi / 180;
  const Integer cx = std::abs(Integer(std::trunc(std::cos(a) * ml))), sx = std::abs(Integer(std::trunc(std::sin(a) * th)));
  const Integer sy = std::abs(Integer(std::trunc(std::sin(a) * ml))), cy = std::abs(Integer(std::trunc(std::cos(a) * th)));

  // 7. The graphic's box; the text gives it room.
  Integer tx1 = b.x1, tx2 = b.x2, ty1 = b.y1;
  TCellGraphic* cg = PS->PrintGraphics ? G->GetCellGraphic(b.c, b.ARow) : nullptr;
  TRect gbox;
  bool drawText = true;
  if (cg) {
    const Integer cw = Rnd(b.t / ResFactor), rh = Rnd(b.result / ResFactor);
    // The size is asked for and returned in screen pixels, then turned into 0.1 mm: 16 pixels
    // become 42.
    TPoint gs = G->GetPrintGraphicSize(b.c, b.ARow, cw, rh, ResFactor);
    gs = TPoint(Rnd(gs.X * ResFactor), Rnd(gs.Y * ResFactor));
    // The radio group writes its own captions, so the cell's text would appear twice.
    if (cg->FCellType == ctRadio) drawText = false;
    TCellHAlign gha = cg->FCellHAlign;
    const bool checkOrRadio = cg->FCellType == ctCheckBox || cg->FCellType == ctDataCheckBox ||
                              cg->FCellType == ctVirtCheckBox || cg->FCellType == ctRowCheckBox ||
                              cg->FCellType == ctTriStateCheckBox || cg->FCellType == ctRadioButton;
    // A box standing alone follows the cell's alignment. Beside a text, or in a left-aligned cell,
    // it keeps its own.
    if (checkOrRadio && text.empty())
      gha = hal == taRightJustify ? haRight : hal == taCenter ? haCenter : gha;
    Integer gx1 = b.x1, gx2 = b.x2;
    switch (gha) {
      case haLeft:
      case haBeforeText:
        // One screen pixel stays free between the cell's edge and the graphic, and the text starts
        // where the graphic ends.
        gx1 = b.x1 + Rnd(ResFactor);
        gx2 = gx1 + gs.X;
        tx1 = gx2;
        break;
      case haRight:
      case haAfterText:
        gx2 = b.x2 - Rnd(ResFactor);
        gx1 = gx2 - gs.X;
        tx2 = gx1;
        break;
      case haCenter:
        // A centred graphic takes no room from the text.
        gx1 = b.x1 + (b.t - gs.X) / 2;
        gx2 = gx1 + gs.X;
        break;
      case haFull: break;
    }
    Integer gy1 = b.y1, gy2 = b.y2;
    // Down is negative, so a graphic's lower edge is its upper edge minus its height.
    switch (cg->FCellVAlign) {
      case vaTop: gy2 = gy1 - gs.Y; break;
      case vaBottom: gy1 = b.y2 + gs.Y; break;
      case vaCenter:
        // In a box from -100 to -200 a graphic 42 high stands from -129 to -171.
        gy1 = b.y1 - (b.v - gs.Y) / 2;
        gy2 = gy1 - gs.Y;
        break;
      case vaUnderText: gy1 = b.y2 + gs.Y; break;
      case vaAboveText:
        gy2 = gy1 - gs.Y;
        // The text begins below the graphic.
        ty1 = gy2;
        break;
      case vaFull: break;
    }
    gbox = TRect(gx1, gy1, gx2, gy2);
  }

  // 8. The text, on a transparent background (TextRect fills unless the
  // brush is clear).
  bool cleared = false;
  // Run just by the branches that write with TextRect. The flag tells the end of the text step
  // whether the solid style has to come back.
  auto clearBrush = [&] {
    if (!cleared) C->GetBrush()->SetStyle(bsClear);
    cleared = true;
  };
  const int oldBk = SetBkMode(dc, TRANSPARENT);
  // The right edge of the band's last column, which stops merged cells that would run off the
  // page. The index is held within Indents.
  const Integer rightLimit = G->Indents[size_t(std::min<Integer>(EndCol + 1, Integer(G->Indents.size()) - 1))];
  if (drawText && !text.empty()) {
    if (tt == ttHTML) {
      // Converted before the mapping changes, as the HTML is laid out in pixels.
      TRect r = ToDevice(TRect(tx1, ty1, tx2, b.y2));
      const Integer keepHeight = C->GetFont()->GetHeight();
      SetDeviceMapping(C);
      // The size takes the fit-to-page factor, so a 10 point text at 0.85 is drawn in 8 points.
      C->GetFont()->SetSize(Integer(std::trunc(CellFont->GetSize() * scalefactor)));
      r.Right -= fnthspace + Rnd(2 * ResFactor);
      r.Bottom -= Rnd(fntvspace * ResFactor);
      Integer xs = 0, ys = 0;
      DrawHTML(C, HTMLFactor, text, r, false, xs, ys);
      Metric();
      // The metric mapping comes back first, because this height is in logical units.
      C->GetFont()->SetHeight(keepHeight);
    } else if (tt == ttRTF) {
      G->RTFPaint(b.c, b.ARow, C, TRect(tx1, ty1, tx2, b.y2));
      // Sets the mapping again, so the steps that follow do not depend on what the rich text
      // drawing left.
      Metric();
    } else if (ww && PS->NoAutoSize && !rotated) {
      // A block reaching beyond the page is wrapped within the band instead, so its text stays
      // readable.
      TRect r(tx1 + 2, ty1, tx2 > xsize ? rightLimit : tx2, b.y2);
      UINT align = 0;
      if (hal == taLeftJustify) r.Left += fnthspace;
      else r.Right -= fnthspace;
      if (hal == taRightJustify) align = DT_RIGHT;
      if (hal == taCenter) align = DT_CENTER;
      RECT rr = r;
      // DrawTextW below bypasses the canvas; without this call it would write in whatever font the
      // context held.
      C->TextExtent(UnicodeString());  // selects the canvas's font
      DrawTextW(dc, text.c_str(), Integer(text.size()), &rr,
                G->DrawTextBiDiModeFlags(DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS | DT_WORDBREAK | align));
    } else if (lineCount <= 1 || (rotated && angle == 90)) {
      TRect r(tx1, ty1, tx2 > xsize ? rightLimit : tx2, ty1 - b.result - PS->RowSpacing);
      // A merged cell gives its text the height of the covered rows as well.
      if (b.ey > 0) r.Bottom -= b.ey * (PS->RowSpacing + b.result);
      UnicodeString rest = text;
      UnicodeString line = ZezOdor::GetNextLine(rest, G->Multilinecells || ww);
      // Uses the width already measured; it is measured anew only if the protocol is cut off
      // below.
      Integer width = ml;  // of the line, when it is the only one
      if (G->GetURLShow() && !G->GetURLFull()) {
        const size_t before = line.size();
        ZezOdor::StripURLProtocol(line);
        if (line.size() != before) width = C->TextWidth(line);
      }
      if (rotated) {
        clearBrush();
        // PositionText counts y downwards, so the edges are negated on the way in and the result
        // on the way out. Top -300 and Bottom -600 with fnthspace 8 become 292 and 608.
        TRect pr(r.Left, -r.Top - fnthspace, r.Right, -r.Bottom + fnthspace);
        PositionText(pr, hal, val, angle, cx, sx, sy, cy);
        C->TextRect(TRect(r.Left, r.Top, r.Right, r.Bottom), pr.Left, -pr.Top, line);
        // Further lines of a text turned by 90 degrees stand beside it.
        Integer x = pr.Left;
        // Steps by one text height to the right for each remaining line.
        while (!rest.empty()) {
          x += C->TextHeight(L"gh");
          C->TextRect(TRect(r.Left, r.Top, r.Right, r.Bottom), x, -pr.Top, ZezOdor::GetNextLine(rest, true));
        }
      } else {
        RECT rr = r;
        C->TextExtent(UnicodeString());
        if (G->EnhTextSize && PS->NoAutoSize) {
          UINT align = hal == taRightJustify ? DT_RIGHT : hal == taCenter ? DT_CENTER : 0;
          // The offset's y is a distance downwards, hence the minus sign.
          OffsetRect(&rr, G->XYOffset.X, -G->XYOffset.Y);
          DrawTextW(dc, line.c_str(), Integer(line.size()), &rr,
                    G->DrawTextBiDiModeFlags(DT_END_ELLIPSIS | DT_EDITCONTROL | DT_NOPREFIX | DT_SINGLELINE | align));
        } else {
          UINT align = hal == taRightJustify ? DT_RIGHT : hal == taCenter ? DT_CENTER : 0;
          if (val == vtaCenter) align |= DT_VCENTER;
          if (val == vtaBottom) align |= DT_BOTTOM;
          // The text of a merged cell may use the covered columns, but not past the band's edge.
          if (b.ex > 0 && b.x2 > rr.right) rr.right = std::min<LONG>(b.x2, LONG(rightLimit));
          // Moves the text down by the row's upper padding.
          rr.top -= fntvspace;
          // A line that fits needs no clipping, which a printer's driver
          // does at a price for every cell; at the top of its cell it is
          // written where DrawText would put it, without DrawText's own
          // measuring.
          const bool fits = lineCount == 1 && width <= rr.right - rr.left && gh <= std::abs(rr.top - rr.bottom);
          if (fits && val == vtaTop) {
            // The text is written from its left end, so right and centred alignment are worked out
            // from the measured width: 100 wide between 0 and 300, centred, starts at 100.
            const Integer x = hal == taRightJustify ? rr.right - width
                              : hal == taCenter     ? (rr.left + rr.right - width) / 2
                                                    : rr.left;
            ExtTextOutW(dc, x, rr.top, 0, nullptr, line.c_str(), UINT(line.size()), nullptr);
          } else {
            DrawTextW(dc, line.c_str(), Integer(line.size()), &rr,
                      G->DrawTextBiDiModeFlags(DT_EDITCONTROL | DT_NOPREFIX | DT_SINGLELINE | align |
                                               (fits ? DT_NOCLIP : 0)));
          }
        }
      }
    } else {
      // th includes RowSpacing, which separates rows and not lines. With a text height of 40 and
      // spacing 4 the step is 49 - 4 = 45.
      const Integer step = th - PS->RowSpacing;
      Integer L = 0;
      // L is how far the block of lines moves down. For a row of 200 and three lines of 45 that is
      // 32 when centred and 65 at the bottom. A cell covering several rows starts at the top.
      if (b.ey == 0) {
        if (val == vtaCenter) L = (b.result - step * lineCount) / 2;
        if (val == vtaBottom) L = b.result - step * lineCount;
      }
      clearBrush();
      Integer y = ty1;
      UnicodeString rest = text;
      // Lines beyond the cell's box are cut off here, since the loop itself does not stop at the
      // bottom.
      const TRect clip(tx1, b.y1, tx2 > xsize ? rightLimit : tx2, b.y2);
      while (!rest.empty()) {
        UnicodeString line = ZezOdor::GetNextLine(rest, true);
        if (G->GetURLShow() && !G->GetURLFull()) ZezOdor::StripURLProtocol(line);
        const Integer w = C->TextWidth(line);
        Integer x = hal == taRightJustify ? tx2 - fnthspace - w
                    : hal == taCenter     ? tx1 + (tx2 - tx1 - w) / 2
                                          : tx1 + fnthspace;
        x += G->XYOffset.X;
        // Falling y means down the page, so the alignment shift and the padding are subtracted.
        C->TextRect(clip, x, y - L - fntvspace, line);
        y -= step;
      }
    }
  }
  SetBkMode(dc, oldBk);
  // Later fills rely on a solid brush.
  if (cleared) C->GetBrush()->SetStyle(bsSolid);
  C->GetBrush()->SetColor(brushColor);

  // 9. The graphic, kept inside its cell's lines: a picture wider than its
  // column (one of fixed width, or narrowed to fit the page) would cover
  // its neighbour.
  if (cg) {
    HRGN kept = CreateRectRgn(0, 0, 0, 0);
    // Remembers whether there was a clip region at all; if not, a null region removes the clipping
    // again below.
    const bool hadClip = GetClipRgn(dc, kept) == 1;
    // Narrows the existing clip rather than replacing it, so an outer limit still holds.
    IntersectClipRect(dc, b.x1, b.y1, b.x2, b.y2);
    // Drawing an application's picture can throw. The clip must be lifted even then, or later
    // cells would be cut to this one's box.
    try {
      DrawCellGraphic(b, cg, gbox);
    } catch (...) {
      SelectClipRgn(dc, hadClip ? kept : nullptr);
      DeleteObject(kept);
      throw;
    }
    SelectClipRgn(dc, hadClip ? kept : nullptr);
    // Selecting a clip region copies it, so the handle is still owned here and has to be deleted.
    DeleteObject(kept);
  }
  if (rotated) C->GetFont()->SetOrientation(0);

  // 10. The application's own drawing, in device units, with the print font.
  if (G->OnCustomCellDraw) {
    // Covers the height of this row alone, also for a cell merged over several rows, and is
    // converted before the mapping changes.
    TRect r = ToDevice(TRect(b.x1, b.ypos, b.x2, b.ypos - b.result));
    SetDeviceMapping(C);
    C->SetFont(PS->GetFont());
    C->GetFont()->SetSize(PS->GetFont()->GetSize());
    G->OnCustomCellDraw(G, C, b.c, b.ARow, TGridDrawState(), r, true);
    Metric();
  }
}

// Draws the graphic into gr, which is in 0.1 mm with Top above Bottom, so its heights come out
// negative. Controls, images and pictures are mostly drawn at screen size into a scratch bitmap
// and stretched into place; nodes, progress bars and shapes go straight to the canvas. The caller
// has set the clip.
void TPrintRun::DrawCellGraphic(TCellBox& b, TCellGraphic* cg, const TRect& gr) {
  const HDC dc = C->GetHandle();
  TControlLook* cl = G->GetControlLook();
  auto imageOf = [&](TCustomImageList* il, Integer index) {
    // No list or an index outside it gives a null pointer, and the callers then print nothing.
    if (!il || index < 0 || index >= il->GetCount()) return std::unique_ptr<TBitmap>();
    auto bmp = ScratchBitmap(il->GetWidth(), il->GetHeight(), G->GetCanvas()->GetBrush()->GetColor());
    il->Draw(bmp->GetCanvas(), 0, 0, index);
    return bmp;
  };
  switch (cg->FCellType) {
    case ctBitmap:
      RazPrintBitmap(C, gr, cg->GetBitmap());
      break;
    case ctIcon:
      if (TIcon* icon = cg->GetIcon()) {
        ICONINFO ii{};
        if (icon->GetHandle() && GetIconInfo(icon->GetHandle(), &ii)) {
          // The mask is copied first, white where the icon is transparent and black where it is
          // not. The inverting step then brings the colours into the black part, so transparent
          // places come out white.
          StretchBitmapHandle(dc, gr, ii.hbmMask, SRCCOPY);
          if (ii.hbmColor) StretchBitmapHandle(dc, gr, ii.hbmColor, SRCINVERT);
          // GetIconInfo creates both bitmaps for the caller, who must delete them.
          if (ii.hbmMask) DeleteObject(ii.hbmMask);
          if (ii.hbmColor) DeleteObject(ii.hbmColor);
        }
      }
      break;
    case ctImageList:
      if (auto bmp = imageOf(G->GetCellImageList(b.c, b.ARow), cg->FCellIndex)) RazPrintBitmap(C, gr, bmp.get());
      break;
    case ctDataImage: {
      Integer index = -1;
      // A cell whose value cannot be read as a number keeps index -1 and so prints no image.
      try {
        index = G->GetInts(b.c, b.ARow);
      } catch (const Exception&) {
      }
      if (auto bmp = imageOf(G->GetCellImageList(b.c, b.ARow), index)) RazPrintBitmap(C, gr, bmp.get());
      break;
    }
    case ctImages: {
      TCustomImageList* il = G->GetCellImageList(b.c, b.ARow);
      TIntList* list = cg->GetImages();
      if (!il || !list || list->GetCount() == 0) break;
      const Integer n = list->GetCount();
      // The flag places the images side by side, otherwise one below the other. Three images in a
      // width of 126 get 42 each.
      const Integer w = cg->FCellBoolean ? gr.Width() / n : gr.Width();
      // Negative on the page, so that adding k * h below steps downwards.
      const Integer h = cg->FCellBoolean ? gr.Bottom - gr.Top : (gr.Bottom - gr.Top) / n;
      for (Integer k = 0; k < n; ++k) {
        auto bmp = imageOf(il, list->GetInteger(k));
        // An image that does not exist leaves its place empty; the others keep theirs.
        if (!bmp) continue;
        const TRect part = cg->FCellBoolean ? TRect(gr.Left + k * w, gr.Top, gr.Left + (k + 1) * w, gr.Bottom)
                                            : TRect(gr.Left, gr.Top + k * h, gr.Right, gr.Top + (k + 1) * h);
        RazPrintBitmap(C, part, bmp.get());
      }
      break;
    }
    case ctCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox:
    case ctTriStateCheckBox:
    case ctRadioButton: {
      const bool radio = cg->FCellType == ctRadioButton;
      bool on = false;
      if (radio) on = G->IsRadioButtonChecked(b.c, b.ARow);
      else G->GetCheckBoxState(b.c, G->RealRowIndex(b.ARow), on);
      // Not less than 13 pixels, so the control is drawn with enough detail before it is
      // stretched.
      const Integer size = std::max<Integer>(cl->GetRadioSize(), 13);
      auto bmp = ScratchBitmap(size, size, clWhite);
      RECT r{0, 0, size, size};
      UINT flags = radio ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
      if (on) flags |= DFCS_CHECKED;
      if (cl->GetControlStyle() == csFlat) flags |= DFCS_FLAT;
      DrawFrameControl(bmp->GetCanvas()->GetHandle(), &r, DFC_BUTTON, flags);
      RazPrintBitmap(C, gr, bmp.get());
      break;
    }
    case ctRadio: {
      Integer idx = -1;
      G->GetRadioIdx(b.c, b.ARow, idx);
      G->DrawRadio(C, TRect(gr.Left, gr.Top, gr.Right, gr.Bottom), cg->FCellAngle, idx, cg->FCellBoolean, false,
                   cg->GetStrings(), false, b.c, b.ARow, cl->GetControlStyle(), ResFactor, true);
      break;
    }
    case ctNode: {
      TCellNode* cn = G->GetCellNode();
      // A box of 2 mm, centred in the graphic's place: in a width of 60 it starts 20 from the
      // left.
      const Integer x = gr.Left + (gr.Width() - 20) / 2, y = gr.Top - ((gr.Top - gr.Bottom) - 20) / 2;
      TPen keep;
      keep.Assign(C->GetPen());
      C->GetPen()->SetWidth(1);
      C->GetPen()->SetColor(cn->NodeColor);
      C->GetBrush()->SetStyle(bsClear);
      C->Polyline({TPoint(x, y), TPoint(x + 20, y), TPoint(x + 20, y - 20), TPoint(x, y - 20), TPoint(x, y)});
      C->MoveTo(x + 4, y - 10);
      C->LineTo(x + 17, y - 10);
      // The second stroke turns the minus sign into a plus.
      if (cg->FCellBoolean) {
        C->MoveTo(x + 10, y - 4);
        C->LineTo(x + 10, y - 17);
      }
      C->GetBrush()->SetStyle(bsSolid);
      C->SetPen(&keep);
      break;
    }
    case ctPicture:
    case ctFilePicture: {
      Integer w = 0, h = 0;
      TPicture* pic = cg->FCellType == ctPicture ? cg->GetPicture() : nullptr;
      TFilePicture* fp = cg->FCellType == ctFilePicture ? cg->GetFilePicture() : nullptr;
      if (pic && pic->GetGraphic()) {
        w = pic->GetWidth();
        h = pic->GetHeight();
      } else if (fp && FileExists(fp->GetFilename())) {
        w = fp->GetWidth();
        h = fp->GetHeight();
      }
      // Also catches a picture without content and a file that is not there. The drawing below
      // counts on it: past this line either pic has a graphic or fp exists.
      if (w <= 0 || h <= 0) break;
      auto bmp = ScratchBitmap(w, h, clWhite);
      TCanvas* bc = bmp->GetCanvas();
      if (pic) {
        // The cell's colour behind the picture.
        const TColor from = CellBrush->GetColor(), to = G->GetColorsTo(b.c, b.ARow);
        // The scratch bitmap replaces the cell's background, so the cell's colour or gradient is
        // painted into it before the picture.
        if (to != clNone)
          ZivEduzAzod::DrawGradient(bc, from, to, 128, TRect(0, 0, w, h),
                                    G->GetBackGround()->GetDisplay() == bdGradientHorz);
        else {
          bc->GetBrush()->SetColor(from);
          bc->FillRect(TRect(0, 0, w, h));
        }
        bc->Draw(0, 0, pic->GetGraphic());
      } else {
        fp->DrawPicture(bc, TRect(0, 0, w, h));
      }
      RazPrintBitmap(C, gr, bmp.get());
      break;
    }
    case ctProgress: {
      const TRect r(gr.Left, gr.Top + 2, gr.Right, gr.Bottom - 4);
      const TColor done = cg->GetBitmapColor(), rest = cg->GetIconColor();
      // With the flag set, two fields of the graphic hold the text colours. Otherwise the text
      // takes the inverse of its ground: 0x000080 gives 0xFFFF7F.
      const TColor doneText = cg->FCellBoolean ? TColor(cg->FCellIndex) : TColor(ColorToRGB(done) ^ 0xFFFFFF);
      const TColor restText = cg->FCellBoolean ? TColor(cg->FCellAngle) : TColor(ColorToRGB(rest) ^ 0xFFFFFF);
      Integer value = 0;
      // A value that is not a number shows as a progress of 0.
      try {
        value = G->GetInts(b.c, b.ARow);
      } catch (const Exception&) {
      }
      ZezOdor::DrawProgressLin(C, r, done, doneText, rest, restText, value, cl->GetProgressMarginX(),
                               cl->GetProgressMarginY(), cg->FCellErrFrom, cg->FCellErrLen, cg->FCellText,
                               cl->ProgressBorderColor, true);
      break;
    }
    case ctProgressPie:
      ZezOdor::DrawProgressPie(C, gr, cg->GetBitmapColor(), cg->FCellAngle, true);
      break;
    case ctButton:
    case ctBitButton: {
      // At least one pixel each way, because the size comes from the cell's settings and may be 0.
      const Integer w = std::max<Integer>(1, cg->GetButtonWidth()), h = std::max<Integer>(1, cg->GetButtonHeight());
      auto bmp = ScratchBitmap(w, h, clBtnFace);
      TCanvas* bc = bmp->GetCanvas();
      RECT r{0, 0, w, h};
      DrawFrameControl(bc->GetHandle(), &r, DFC_BUTTON, DFCS_BUTTONPUSH);
      bc->GetFont()->Assign(G->GetFont());
      bc->GetBrush()->SetStyle(bsClear);
      const UnicodeString caption = cg->FCellText;
      bc->TextOut((w - bc->TextWidth(caption)) / 2, (h - bc->TextHeight(caption)) / 2, caption);
      RazPrintBitmap(C, gr, bmp.get());
      break;
    }
    case ctInterface:
      if (ICellGraphicInterface* ci = cg->GetCellInterface()) {
        // An object that reports no size gets the size of its place, converted back into screen
        // pixels.
        const Integer w = std::max<Integer>(1, ci->GetWidth() ? ci->GetWidth() : Rnd(gr.Width() / ResFactor));
        const Integer h =
            std::max<Integer>(1, ci->GetHeight() ? ci->GetHeight() : Rnd((gr.Top - gr.Bottom) / ResFactor));
        auto bmp = ScratchBitmap(w, h, CellBrush->GetColor());
        ci->Draw(bmp->GetCanvas(), TRect(0, 0, w, h), b.c, b.ARow, false, G);
        RazPrintBitmap(C, gr, bmp.get());
      }
      break;
    case ctShape:
      // The low byte of FCellAngle holds the kind of shape and FCellIndex a colour.
      ZezOdor::DrawShape(C, gr.Left, gr.Top, gr.Width(), gr.Bottom - gr.Top, TCellShape(cg->FCellAngle & 0xFF),
                         TColor(cg->FCellIndex), cg->GetBitmapColor());
      break;
    default: break;
  }
  // A cell's comment: a red corner.
  UnicodeString comment;
  if (PS->PrintComments && G->IsComment(b.c, b.ARow, comment)) {
    // Eight screen pixels, about 21 units at 96 pixels per inch. The triangle fills the upper
    // right corner of the box.
    const Integer leg = Rnd(8 * ResFactor);
    TPen keep;
    keep.Assign(C->GetPen());
    C->GetPen()->SetColor(clRed);
    C->GetPen()->SetWidth(1);
    C->GetBrush()->SetColor(clRed);
    C->GetBrush()->SetStyle(bsSolid);
    C->Polygon({TPoint(b.x2 - leg, b.y1), TPoint(b.x2, b.y1), TPoint(b.x2, b.y1 - leg)});
    C->SetPen(&keep);
  }
}

// Decides which of a cell's four lines are wanted and hands them to AddLine; nothing is drawn yet.
// Within a merged block the inner lines are dropped, so the block looks like one cell.
void TPrintRun::DrawCellLines(const TCellBox& b) {
  TCellBorders bl = b.borders;
  if (!G->IsBaseCell(b.c, b.ARow)) {
    if (b.ex >= 0) bl = bl - TCellBorders{cbLeft, cbRight};
    if (b.ey >= 0) bl = bl - TCellBorders{cbTop, cbBottom};
  }
  if (G->IsYMergedCell(b.c, b.ARow) && b.ey == 0) bl.Exclude(cbTop);
  if (G->IsXMergedCell(b.c, b.ARow) && b.ex == 0) bl.Exclude(cbLeft);
  // Saves the edge calculations for cells without lines.
  if (bl.Empty()) return;
  Integer bottom = b.y2, right = b.x2;
  // A block running past the page ends with the page's last row.
  if (bottom < ysize + FooterSize) {
    bottom = b.ypos - b.result;
    bl.Exclude(cbBottom);
  }
  // A merged cell wider than the page ends at the band's right edge.
  if (right > xsize) right = G->Indents[size_t(std::min<Integer>(EndCol + 1, Integer(G->Indents.size()) - 1))];
  // Inside the stretch the left line stands one pen width before the cell, beside the right line
  // of its neighbour. The first column has no neighbour and keeps its edge.
  const Integer left = b.m > b.Col1 ? b.x1 - b.penWidth : b.x1;
  if (bl.Contains(cbLeft)) AddLine(b, left, b.y1, left, bottom);
  if (bl.Contains(cbRight)) AddLine(b, right, b.y1, right, bottom);
  if (bl.Contains(cbTop)) AddLine(b, b.x1, b.y1, right, b.y1);
  if (bl.Contains(cbBottom)) AddLine(b, b.x1, bottom, right, bottom);
}

// Collects lines by pen, so that a page needs one drawing call for each kind of line. Points are
// stored in pairs, left before right and upper before lower; JoinLines relies on that order.
void TPrintRun::AddLine(const TCellBox& b, Integer x1, Integer y1, Integer x2, Integer y2) {
  auto it = std::find_if(PageLines.begin(), PageLines.end(), [&](const TLineBatch& l) {
    return l.Width == b.penWidth && l.Color == b.penColor && l.Style == b.penStyle;
  });
  if (it == PageLines.end()) it = PageLines.insert(PageLines.end(), TLineBatch{b.penWidth, b.penColor, b.penStyle, {}});
  it->Points.push_back(POINT{std::min(x1, x2), std::max(y1, y2)});
  it->Points.push_back(POINT{std::max(x1, x2), std::min(y1, y2)});
}

namespace {

// Solid lines that continue one another or lie on one another, joined: the
// cells' lines are across or down, and the ink is the same.
std::vector<POINT> JoinLines(const std::vector<POINT>& Points) {
  struct TLine {
    bool Down;
    // For lines going down the y values are stored negated, so that From is not greater than To in
    // either direction.
    LONG At, From, To;  // across: y, x from .. to; down: x, y from .. to (downwards on the page)
  };
  std::vector<TLine> lines, other;
  std::vector<POINT> result;
  // Two points make a line. One that is neither across nor down is passed through unchanged.
  for (size_t k = 0; k + 1 < Points.size(); k += 2) {
    const POINT a = Points[k], b = Points[k + 1];
    if (a.y == b.y) lines.push_back({false, a.y, a.x, b.x});
    else if (a.x == b.x) lines.push_back({true, a.x, -a.y, -b.y});
    else result.insert(result.end(), {a, b});
  }
  // Brings lines of one direction and position together, ordered by their start, so a single sweep
  // can join them.
  std::sort(lines.begin(), lines.end(), [](const TLine& p, const TLine& q) {
    return std::tie(p.Down, p.At, p.From) < std::tie(q.Down, q.At, q.From);
  });
  for (size_t k = 0; k < lines.size();) {
    // Joins while the next line starts at or before the end of this one: 0 to 220 and 220 to 540
    // become 0 to 540, while a gap starts a new line. The larger end is kept because a short line
    // may lie within a longer one.
    TLine l = lines[k++];
    while (k < lines.size() && lines[k].Down == l.Down && lines[k].At == l.At && lines[k].From <= l.To)
      l.To = std::max(l.To, lines[k++].To);
    // Undoes the negation made when the lines were sorted in.
    if (l.Down) result.insert(result.end(), {POINT{l.At, -l.From}, POINT{l.At, -l.To}});
    else result.insert(result.end(), {POINT{l.From, l.At}, POINT{l.To, l.At}});
  }
  return result;
}

}  // namespace

// Draws the lines collected since the last call and empties the store. It has to run before the
// printer moves on, or the lines would land on the next page. On pages that are not drawn nothing
// was collected.
void TPrintRun::DrawPageLines() {
  const HDC dc = C->GetHandle();
  for (TLineBatch& l : PageLines) {
    if (l.Points.empty()) continue;
    // Dashed and dotted lines are left as they are, since joining them would change where their
    // pattern begins.
    if (l.Style == psSolid) l.Points = JoinLines(l.Points);
    TPen pen;
    pen.SetWidth(l.Width);
    pen.SetColor(l.Color);
    pen.SetStyle(l.Style);
    // Every polyline in the call has two points.
    const std::vector<DWORD> pairs(l.Points.size() / 2, 2);
    const HGDIOBJ old = SelectObject(dc, pen.GetHandle());
    PolyPolyline(dc, l.Points.data(), pairs.data(), DWORD(pairs.size()));
    // The pen goes out of scope with this pass of the loop, so it must be out of the context by
    // then.
    SelectObject(dc, old);
  }
  // The lines come after the cells' backgrounds, which therefore cannot cover them; the next page
  // starts with no lines.
  PageLines.clear();
}

// ---------------------------------------------------------------------------
// Header, footer, page number, frame

UnicodeString TPrintRun::PagNumStr() {
  // Once a run has more than one band, pages are named by row and band: the second page down in
  // the third band is 2-3. Otherwise it is the running number, with the total when one is known,
  // as 1/12 for a separator of a slash. The grid's hook sees the text before it is returned.
  UnicodeString s;
  if (multiCol) {
    s = IntToStr(pagRow + 1) + L"-" + IntToStr(pagCol);
    G->DoGetPrintPageNum(pagRow + 1, pagCol, s);
    return s;
  }
  // pagnum starts at 0, so with an offset of 0 the first page is 1.
  s = IntToStr(pagnum + PS->PageNumberOffset + 1);
  // Without a counted total (a fast print) the number stands alone.
  if (!PS->PageNumSep.empty() && MaxPages > 1 && MaxPages != INT_MAX)
    s += PS->PageNumSep + IntToStr(MaxPages + PS->MaxPagesOffset);
  G->DoGetPrintPageNum(pagnum + 1, pagCol, s);
  return s;
}

// With sizeonly it returns the title block's height and draws nothing; ComputeRoom uses that.
// Otherwise it draws header and footer, if the page is in the range, and returns 0.
Integer TPrintRun::BuildHeader(bool sizeonly) {
  G->Fontscalefactor = scalefactor;
  TStringList* lines = PS->GetTitleLines();
  UnicodeString htmlTitle;
  if (PS->TitleText.empty() && lines->GetCount() > 0 && PS->Title != ppNone) {
    UnicodeString joined;
    // The lines are joined before the test, since HTML may be spread over several of them.
    for (Integer k = 0; k < lines->GetCount(); ++k) joined += lines->Get(k);
    if (ZezOdor::TextType(joined, G->EnableHTML) == ttHTML) htmlTitle = joined;
  }
  // An HTML title is laid out as one block, so it has no separate further lines.
  const Integer extraLines = htmlTitle.empty() ? std::max<Integer>(0, lines->GetCount() - 1) : 0;
  // The title block's height is measured (on the measuring canvas) on every
  // page, drawn or not, so that counting and printing lay the pages out alike.
  if (sizeonly) return TitleBlockHeight(htmlTitle, extraLines);
  if (PageDrawn()) DrawHeaderAndFooter(htmlTitle, extraLines);
  return 0;
}

// Measures on M and puts M's font back. A title placed nowhere has no height.
Integer TPrintRun::TitleBlockHeight(const UnicodeString& htmlTitle, Integer extraLines) {
  const bool top = IsTopPosition(PS->Title), bottom = IsBottomPosition(PS->Title);
  if (!top && !bottom) return 0;
  TFont* font = top ? PS->GetHeaderFont() : PS->GetFooterFont();
  TFont keep;
  keep.Assign(M->GetFont());
  Integer result = 0;
  if (htmlTitle.empty()) {
    // The first line is left out, as ComputeRoom has already counted it.
    if (extraLines > 0) result = extraLines * TextHeightOf(font);
  } else {
    // A top title is measured over the page's width less the right margin, in M's pixels and with
    // ample height. Both boxes are converted before the mapping is switched.
    const TRect box = top ? TRect(0, 0, ToDevice(M, TRect(0, 0, xsize - 20 - PS->RightSize, -1)).Width(), 1000)
                          : ToDevice(M, TRect(PS->LeftSize, ysize + PS->FooterSize, xsize, ysize));
    SetDeviceMapping(M);
    M->SetFont(font);
    M->GetFont()->SetSize(font->GetSize());
    Integer xs = 0, ys = 0;
    DrawHTML(M, MHTMLFactor, htmlTitle, box, true, xs, ys);
    MeasureMetric();
    result = Rnd(ys * 96.0 / MPPI.Y);
  }
  M->SetFont(&keep);
  return result;
}

// Gathers the texts for each of the six positions, then writes the header and the footer. Font,
// brush and background mode are put back at the end, because rows follow the header on the same
// canvas.
void TPrintRun::DrawHeaderAndFooter(const UnicodeString& htmlTitle, Integer extraLines) {
  UnicodeString texts[7];  // by TPrintPosition
  auto add = [&](TPrintPosition p, const UnicodeString& s) {
    // No position means no slot in texts to write to.
    if (p == ppNone) return;
    UnicodeString& t = texts[p];
    // On the left a new text goes in front, elsewhere behind. Time, date, page number and title
    // are added in this order, so the title ends up first on the left and last on the right.
    t = IsLeftPosition(p) ? s + L" " + t : t + L" " + s;
  };
  if (PS->Time != ppNone) add(PS->Time, FormatDateTime(L"hh:nn", Now()));
  if (PS->Date != ppNone) add(PS->Date, FormatDateTime(PS->DateFormat, Now()));
  if (PS->PageNr != ppNone) add(PS->PageNr, PS->PagePrefix + L" " + PagNumStr() + L" " + PS->PageSuffix);
  if (!PS->TitleText.empty()) add(PS->Title, PS->TitleText);
  TStringList* lines = PS->GetTitleLines();
  if (htmlTitle.empty() && lines->GetCount() > 0 && PS->Title != ppNone) {
    UnicodeString& t = texts[PS->Title];
    // Only the first title line shares its place with the other texts; the rest get lines of their
    // own below.
    t = IsLeftPosition(PS->Title) ? AppendWithSpace(lines->Get(0), t) : AppendWithSpace(t, lines->Get(0));
  }
  const bool topTitle = IsTopPosition(PS->Title), bottomTitle = IsBottomPosition(PS->Title);

  TFont keepFont;
  keepFont.Assign(C->GetFont());
  TBrush keepBrush;
  keepBrush.Assign(C->GetBrush());
  C->GetBrush()->SetStyle(bsClear);
  const int oldBk = SetBkMode(C->GetHandle(), TRANSPARENT);
  // Measures with the canvas's current font, so the header or footer font must be set before it is
  // called. Right-hand texts keep 2 mm more than the right margin.
  auto xOf = [&](TPrintPosition p, const UnicodeString& s) {
    const Integer w = C->TextWidth(s);
    if (p == ppTopLeft || p == ppBottomLeft) return PS->LeftSize;
    if (p == ppTopRight || p == ppBottomRight) return xsize - w - 20 - PS->RightSize;
    return (xsize - w) / 2;
  };

  // Header.
  C->SetFont(PS->GetHeaderFont());
  C->GetFont()->SetHeight(G->MapFontHeight(PS->GetHeaderFont()->GetSize()));
  SetTextColor(C->GetHandle(), COLORREF(ColorToRGB(PS->GetHeaderFont()->GetColor())));
  for (TPrintPosition p : {ppTopLeft, ppTopRight, ppTopCenter})
    if (!texts[p].empty()) C->TextOut(xOf(p, texts[p]), -HeaderSize, texts[p]);
  if (topTitle && extraLines > 0) {
    const Integer gh = C->TextHeight(L"gh");
    for (Integer k = 1; k <= extraLines; ++k)
      C->TextOut(xOf(PS->Title, lines->Get(k)), -HeaderSize - k * gh, lines->Get(k));
  }
  if (topTitle && !htmlTitle.empty()) {
    const TRect page = ToDevice(TRect(0, 0, xsize - 20 - PS->RightSize, -1));
    const TRect place = ToDevice(TRect(PS->LeftSize, -HeaderSize, xsize - PS->RightSize - 20, -HeaderSize - 1));
    SetDeviceMapping(C);
    C->GetFont()->SetSize(PS->GetHeaderFont()->GetSize());
    Integer xs = 0, ys = 0;
    // Run first just for the height, so that the second call can draw in a box of exactly that
    // height.
    DrawHTML(C, HTMLFactor, htmlTitle, TRect(0, 0, page.Width(), 1000), true, xs, ys);
    DrawHTML(C, HTMLFactor, htmlTitle, TRect(place.Left, place.Top, place.Right, place.Top + ys), false, xs, ys);
    Metric();
    // Back in logical units, the font needs its logical height again.
    C->GetFont()->SetHeight(G->MapFontHeight(PS->GetHeaderFont()->GetSize()));
  }

  // Footer. A bottom title of several lines rises so that its last line
  // stands where a one-line footer does.
  C->SetFont(PS->GetFooterFont());
  C->GetFont()->SetHeight(G->MapFontHeight(PS->GetFooterFont()->GetSize()));
  SetTextColor(C->GetHandle(), COLORREF(ColorToRGB(PS->GetFooterFont()->GetColor())));
  const Integer gh = C->TextHeight(L"gh");
  const Integer rise = bottomTitle ? extraLines * gh : 0;
  // With ysize -2970, ffntsize 40, fntvspace 5, FooterSize 50 and two further lines of 40, the
  // first line stands at -2795 and the last at -2875, which is where a single line would be.
  const Integer yb = ysize + ffntsize + fntvspace + FooterSize + rise;
  for (TPrintPosition p : {ppBottomLeft, ppBottomRight, ppBottomCenter})
    if (!texts[p].empty()) C->TextOut(xOf(p, texts[p]), yb, texts[p]);
  if (bottomTitle)
    for (Integer k = 1; k <= extraLines; ++k) C->TextOut(xOf(PS->Title, lines->Get(k)), yb - k * gh, lines->Get(k));
  if (bottomTitle && !htmlTitle.empty()) {
    // An HTML title gets the strip of FooterSize at the page's lower edge, converted before the
    // mapping changes.
    const TRect place = ToDevice(TRect(PS->LeftSize, ysize + PS->FooterSize, xsize, ysize));
    SetDeviceMapping(C);
    C->GetFont()->SetSize(PS->GetFooterFont()->GetSize());
    Integer xs = 0, ys = 0;
    DrawHTML(C, HTMLFactor, htmlTitle, place, false, xs, ys);
    Metric();
  }

  SetBkMode(C->GetHandle(), oldBk);
  C->SetFont(&keepFont);
  C->SetBrush(&keepBrush);
}

// Draws the frame, and the lines that run through the whole page, around the rows just printed. It
// must run while topIndent and Indents still belong to that page.
void TPrintRun::DrawBorderAround(Integer AStartCol, Integer AEndCol, Integer yposprint) {
  if (!PageDrawn()) return;
  const std::vector<Integer>& ind = G->Indents;
  if (AEndCol + 1 >= Integer(ind.size()) || AStartCol < 0) return;
  // Repeated fixed columns stand left of the band, so the frame begins with them.
  const Integer left = repeatCols ? ind[0] : ind[AStartCol];
  const Integer right = ind[AEndCol + 1];
  // The same position at which Execute starts the rows after the header.
  const Integer top = -topIndent - Rnd(PS->TitleSpacing * scalefactor);
  const Integer bottom = yposprint + fntvspace / 2;
  // Printing cells changes the canvas's pen, so the frame pen is set anew.
  C->SetPen(FramePen.get());
  const TPrintBorders bs = PS->Borders;
  if (bs == pbAround || bs == pbAroundVertical || bs == pbAroundHorizontal)
    C->Polyline({TPoint(left, top), TPoint(right, top), TPoint(right, bottom), TPoint(left, bottom), TPoint(left, top)});
  if (bs == pbDouble || bs == pbHorizontal || bs == pbAroundHorizontal)
    C->Polyline({TPoint(left, bottom), TPoint(right, bottom)});
  // Marks the left edge of each repeated fixed column from the frame's top to its bottom.
  if ((bs == pbDouble || bs == pbVertical || bs == pbAroundVertical) && repeatCols)
    for (Integer i = 0; i < G->GetFixedCols() && i < Integer(ind.size()); ++i)
      C->Polyline({TPoint(ind[i], top), TPoint(ind[i], bottom)});
}

// Returns by how many degrees the printer turns a landscape page. A printer that cannot be found,
// or a failed query, gives 0.
Integer TPrintRun::GetPrinterOrientation() {
  UnicodeString device, driver, port;
  try {
    Printer()->GetPrinter(device, driver, port);
  } catch (const Exception&) {
    return 0;
  }
  const int r = DeviceCapabilitiesW(device.c_str(), port.c_str(), DC_ORIENTATION, nullptr, nullptr);
  return r > 0 ? r : 0;
}

}  // namespace GridPrint

void TZorOdudazEviv::CalcTextPos(TRect& ARect, TSize& sz, Integer AAngle, const UnicodeString& ATxt, TAlignment hal,
                                 TVAlignment val) {
  TCanvas* cv = GetCanvas();
  const UnicodeString s = ATxt + L"w";
  SIZE size{};
  // The length passed is that of ATxt, so the added letter does not count in the width.
  GetTextExtentPoint32W(cv->GetHandle(), s.c_str(), Integer(ATxt.size()), &size);
  sz.cx = size.cx;
  sz.cy = size.cy;
  // Keeps two pixels free on each side before the text is placed.
  ARect = TRect(ARect.Left + 2, ARect.Top + 2, ARect.Right - 2, ARect.Bottom - 2);
  const double a = AAngle * GridPrint::kPi / 180;
  // Screen coordinates already grow downwards, so nothing is negated here as it is for print.
  // ARect.Left and Top come back as the point where the text starts.
  GridPrint::PositionText(ARect, hal, val, AAngle, Integer(std::abs(std::trunc(std::cos(a) * sz.cx))),
                          Integer(std::abs(std::trunc(std::sin(a) * sz.cy))),
                          Integer(std::abs(std::trunc(std::sin(a) * sz.cx))),
                          Integer(std::abs(std::trunc(std::cos(a) * sz.cy))));
}
