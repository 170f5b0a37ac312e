// Cell text: alignment, wrapping, lines, mini-HTML, URLs and passwords as
// painted; the plain-line shortcut against DrawTextEx; measured sizes.
#include "grid/model/GridFilter.h"
#include "grid/view/GridPaint_p.h"
#include "grid_paint_util.h"
#include "render/RazHTMLE.h"

using namespace GridPaintTest;

namespace {

// A grid with wide, tall cells and no selection shown.
struct TTextGrid : TPlainGrid {
  TTextGrid() : TPlainGrid(460, 300) {
    Grid->SetShowSelection(false);
    Grid->SetColWidths(2, 200);
    Grid->SetRowHeights(2, 60);
    Grid->GetFont()->SetColor(clBlack);
  }
  // The inked part of cell (2, 2) inside its lines.
  TRect Ink() {
    const TDib& d = Paint();
    const TRect c = Cell(2, 2);
    return d.Ink(TRect(c.Left, c.Top, c.Right - 1, c.Bottom - 1), clWhite);
  }
  void SetText(const UnicodeString& s, TAlignment ha, bool ww) {
    Grid->SetCells(2, 2, s);
    TCellProperties* cp = Grid->GetCellProperties(2, 2);
    cp->FAlignment = ha;
    cp->FWordWrap = ww;
  }
};

TEST(CellText, HorizontalAlignmentPlacesTheTextInsideTheMargins) {
  TTextGrid f;
  const TRect c = f.Cell(2, 2);
  const int margin = f.Grid->GetGridLineWidth() + f.Grid->XYOffset.X;
  f.SetText(L"WWW", taLeftJustify, false);
  const TRect left = f.Ink();
  f.SetText(L"WWW", taRightJustify, false);
  const TRect right = f.Ink();
  f.SetText(L"WWW", taCenter, false);
  const TRect centre = f.Ink();
  EXPECT_NEAR(left.Left, c.Left + margin, 1);
  EXPECT_NEAR(right.Right, c.Right - margin, 2);
  EXPECT_NEAR(centre.Left - c.Left, c.Right - centre.Right, 3);
  EXPECT_EQ(left.Width(), right.Width());
}

TEST(CellText, VerticalAlignmentOfSingleLineText) {
  TTextGrid f;
  const TRect c = f.Cell(2, 2);
  TVAlignment va = vtaTop;
  f.Grid->OnGetAlignment = [&](TObject*, Integer, Integer, TAlignment&, TVAlignment& v) { v = va; };
  f.SetText(L"Text", taLeftJustify, false);
  const TRect top = f.Ink();
  va = vtaCenter;
  const TRect middle = f.Ink();
  va = vtaBottom;
  const TRect bottom = f.Ink();
  EXPECT_LT(top.Top - c.Top, 10);
  EXPECT_NEAR((middle.Top + middle.Bottom) / 2, (c.Top + c.Bottom) / 2, 3);
  EXPECT_LT(c.Bottom - bottom.Bottom, 10);
  EXPECT_LT(top.Bottom, middle.Bottom);
  EXPECT_LT(middle.Bottom, bottom.Bottom);
}

TEST(CellText, WordWrapBreaksALongTextIntoLinesAndSingleLineShowsTheFirstLineOnly) {
  TTextGrid f;
  const UnicodeString longText = L"alpha beta gamma delta epsilon zeta eta theta iota kappa";
  f.SetText(longText, taLeftJustify, true);
  const TRect wrapped = f.Ink();
  f.SetText(longText, taLeftJustify, false);
  const TRect single = f.Ink();
  const int line = f.Grid->GetCanvas()->TextHeight(L"Ag");
  EXPECT_GT(wrapped.Height(), line + 2);
  EXPECT_LE(single.Height(), line);
  EXPECT_GE(single.Right, f.Cell(2, 2).Right - 4);  // runs to the edge, clipped

  f.SetText(L"one\r\ntwo", taLeftJustify, false);
  EXPECT_LE(f.Ink().Height(), line);
  f.SetText(L"one\r\ntwo", taLeftJustify, true);
  EXPECT_GT(f.Ink().Height(), line + 2);
}

TEST(CellText, MultilineCellsStackTheirLinesAgainstTheBottom) {
  TTextGrid f;
  f.Grid->Multilinecells = true;
  f.Grid->OnGetAlignment = [](TObject*, Integer, Integer, TAlignment&, TVAlignment& v) { v = vtaBottom; };
  f.SetText(L"one\r\ntwo\r\nthree", taLeftJustify, false);
  const TRect ink = f.Ink();
  const int line = f.Grid->GetCanvas()->TextHeight(L"gh");
  EXPECT_GT(ink.Height(), 2 * line);
  EXPECT_LT(f.Cell(2, 2).Bottom - ink.Bottom, line);
}

TEST(CellText, AVeryLongSingleLineIsDrawnWithoutTrouble) {
  TTextGrid f;
  f.SetText(UnicodeString(5000, L'x'), taRightJustify, false);
  EXPECT_GT(f.Ink().Width(), 150);
}

TEST(CellText, MiniHTMLDrawsItsMarkup) {
  TTextGrid f;
  f.Grid->SetCells(2, 2, L"<font color=\"clPurple\">purple</font> <b>bold</b>");
  const TRect c = f.Cell(2, 2), inner(c.Left, c.Top, c.Right - 1, c.Bottom - 1);
  EXPECT_GT(f.Paint().Count(inner, clPurple), 5);
  f.Grid->EnableHTML = false;  // the tags become text
  EXPECT_EQ(f.Paint().Count(inner, clPurple), 0);
}

TEST(CellText, AURLShowsWithoutItsProtocolUnderlinedInTheURLColour) {
  TTextGrid f;
  f.Grid->SetURLShow(true);
  f.Grid->SetURLColor(0x00FF0000);
  f.SetText(L"http://example.com", taLeftJustify, false);
  const TDib& d = f.Paint();
  const TRect c = f.Cell(2, 2);
  const TRect ink = d.Ink(TRect(c.Left, c.Top, c.Right - 1, c.Bottom - 1), clWhite);
  EXPECT_NEAR(ink.Width(), f.Grid->GetCanvas()->TextWidth(L"example.com"), 3);
  EXPECT_GT(d.Count(ink, 0x00FF0000), ink.Width());  // the text and its underline
}

TEST(CellText, APasswordCellShowsItsMaskCharacters) {
  TTextGrid f;
  f.Grid->OnIsPasswordCell = [](TObject*, Integer, Integer, bool& p) { p = true; };
  f.Grid->PasswordChar = L"#";
  f.SetText(L"secret", taLeftJustify, false);
  const TRect masked = f.Ink();
  f.Grid->OnIsPasswordCell = nullptr;
  f.SetText(L"######", taLeftJustify, false);
  EXPECT_EQ(f.Ink(), masked);
}

// An empty cell of the filter-edit row names its filter type in grey
// italics of the grid's font, past the type's glyph: the same pixels as the
// caption drawn so on its own (it was drawn in whatever font the DC held
// before, in the cell's text colour).
TEST(CellText, AnEmptyFilterEditCellNamesItsFilterTypeInGreyItalics) {
  TTextGrid f;
  f.Grid->GetFilterEdit()->SetEnabled(true);
  f.Grid->GetFilterEdit()->SetRow(2);
  const TDib& d = f.Paint();
  const TRect c = f.Cell(2, 2);
  const Integer type = Integer(f.Grid->GetFilter()->HasFilterType(2));
  const UnicodeString name = f.Grid->GetFilterEdit()->GetTypeNames()->Get(type);
  const TRect caption(c.Left + f.Grid->XYOffset.X + 18, c.Top, c.Right - 1, c.Bottom - 1);
  const TRect ink = d.Ink(caption, clWhite);
  ASSERT_GT(ink.Width(), 0) << name;

  TDib ref(ink.Width() + 40, ink.Height() + 40);
  ref.Fill(clWhite);
  TFont italic;
  italic.Assign(f.Grid->GetFont());
  italic.SetStyle(TFontStyles{fsItalic});
  HGDIOBJ old = SelectObject(ref.DC, italic.GetHandle());
  SetTextColor(ref.DC, ColorToRGB(clGray));
  SetBkMode(ref.DC, TRANSPARENT);
  TextOutW(ref.DC, 10, 10, name.c_str(), int(name.size()));
  SelectObject(ref.DC, old);
  const TRect refInk = ref.Ink(TRect(0, 0, ref.W, ref.H), clWhite);
  ASSERT_EQ(refInk.Width(), ink.Width()) << name;
  ASSERT_EQ(refInk.Height(), ink.Height()) << name;
  int differ = 0;
  for (int y = 0; y < ink.Height(); ++y)
    for (int x = 0; x < ink.Width(); ++x)
      differ += d.At(ink.Left + x, ink.Top + y) != ref.At(refInk.Left + x, refInk.Top + y);
  EXPECT_EQ(differ, 0) << name;
  EXPECT_GT(d.Count(ink, clGray), 0) << name;
}

// Draws s into a with DrawTextEx and into b with the shortcut for one plain
// line (with DrawTextEx where the shortcut declines), in font; expects the
// same pixels. True: the shortcut drew. Known: the font passed as the one
// selected.
bool DrawnAsDrawTextEx(TDib& a, TDib& b, HFONT font, const wchar_t* s, const TRect& r, UINT flags,
                       HFONT known = nullptr) {
  for (TDib* d : {&a, &b}) {
    d->Fill(clWhite);
    SelectObject(d->DC, font);
    SetBkMode(d->DC, TRANSPARENT);
  }
  RECT rr = r;
  DrawTextExW(a.DC, const_cast<wchar_t*>(s), int(wcslen(s)), &rr, flags, nullptr);
  const bool fast = GridPaint::DrawLineFast(b.DC, s, int(wcslen(s)), r, flags, known);
  if (!fast) {
    rr = r;
    DrawTextExW(b.DC, const_cast<wchar_t*>(s), int(wcslen(s)), &rr, flags, nullptr);
  }
  GdiFlush();
  EXPECT_EQ(memcmp(a.Bits, b.Bits, size_t(a.W) * a.H * 4), 0)
      << s << " flags " << std::hex << flags << " width " << std::dec << r.Right - r.Left;
  return fast;
}

// The shortcut for one plain line draws the pixels DrawTextEx draws.
TEST(CellText, APlainLineComesOutAsDrawTextExDrawsIt) {
  TDib a(200, 60), b(200, 60);
  HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
  const UINT aligns[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
  const UINT verts[] = {DT_TOP, DT_VCENTER, DT_BOTTOM};
  const wchar_t* texts[] = {L"Item 12.7", L"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", L"a"};
  int fast = 0;
  for (const wchar_t* s : texts)
    for (UINT h : aligns)
      for (UINT v : verts)
        for (UINT mode : {UINT(DT_SINGLELINE), UINT(DT_WORDBREAK | DT_EDITCONTROL)})
          fast += DrawnAsDrawTextEx(a, b, font, s, TRect(10, 10, 150, 40), h | v | mode | DT_NOPREFIX | DT_EXPANDTABS);
  EXPECT_GE(fast, 12);
  DeleteObject(font);
}

// During a paint pass a left-aligned line takes its height and whether it
// fits from the metrics kept for its font; switching fonts between lines,
// lines that just fit or just not, and characters outside ASCII still come
// out as DrawTextEx draws them.
TEST(CellText, PlainLinesInAPaintPassComeOutAsDrawTextExDrawsThem) {
  TDib a(200, 60), b(200, 60);
  HFONT fonts[] = {CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma"),
                   CreateFontW(-19, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma")};
  const wchar_t* texts[] = {L"Item 12.7", L"Item 12.7 wraps here", L"\u00c4rger \u00fcber \u00d6l", L"WWWWWWWW"};
  GridPaint::TPaintPass pass;
  int fast = 0;
  for (int round = 0; round < 2; ++round)
    for (HFONT font : fonts)
      for (const wchar_t* s : texts)
        for (UINT mode : {UINT(DT_SINGLELINE | DT_VCENTER), UINT(DT_SINGLELINE | DT_BOTTOM),
                          UINT(DT_WORDBREAK | DT_EDITCONTROL | DT_VCENTER)}) {
          SIZE size{};
          SelectObject(b.DC, font);
          GetTextExtentPoint32W(b.DC, s, int(wcslen(s)), &size);
          // A box as wide as the line, one pixel less and more, and wide.
          for (int extra : {-1, 0, 1, 40})
            fast += DrawnAsDrawTextEx(a, b, font, s, TRect(10, 10, 10 + size.cx + extra, 50),
                                      DT_LEFT | mode | DT_NOPREFIX | DT_EXPANDTABS, font);
        }
  EXPECT_GE(fast, 48);
  for (HFONT font : fonts) DeleteObject(font);
}

TEST(CellText, MeasuredSizes) {
  TTextGrid f;
  EXPECT_EQ(f.Grid->GetCellTextSize(2, 3, false, false), TPoint(0, 0));  // empty

  const UnicodeString html = L"<b>bold</b> text";
  f.Grid->SetCells(2, 3, html);
  TCanvas* cv = f.Grid->GetCanvas();
  cv->GetFont()->Assign(f.Grid->GetFont());
  UnicodeString a, s, fa, ah, cid, cv2, ct;
  int xs = 0, ys = 0, hl = 0, ml = 0;
  TRect hr, cr;
  RazHTMLE::HTMLDrawEx(cv, html, TRect(0, 0, 65535, 65535), nullptr, 0, 0, -1, -1, 1, false, true, false, true,
                       true, false, true, false, UnicodeString(), 1.0, clBlue, clNone, clNone, clGray, a, s, fa, ah, xs, ys, hl,
                       ml, hr, cr, cid, cv2, ct, nullptr, nullptr, nullptr, bdLeftToRight);
  const TPoint measured = f.Grid->GetCellTextSizeInt(2, 2, 3, true, false, false);
  EXPECT_EQ(measured, TPoint(xs + 2, ys + 2));

  f.Grid->SetCells(2, 4, L"Rotated");
  TCellGraphic* cg = f.Grid->CreateCellGraphic(2, 4);
  cg->FCellType = ctRotated;
  cg->FCellAngle = 0;
  const TPoint flat = f.Grid->GetCellTextSize(2, 4, false, false);
  cg->FCellAngle = 90;
  const TPoint upright = f.Grid->GetCellTextSize(2, 4, false, false);
  EXPECT_EQ(upright, TPoint(flat.Y, flat.X));
  cg->FCellAngle = 45;
  const TPoint slanted = f.Grid->GetCellTextSize(2, 4, false, false);
  // The sum of the projections: room for the whole turned text.
  EXPECT_GT(slanted.X, (flat.X - 12) * 7 / 10 + 12);
  EXPECT_GT(slanted.Y, (flat.X - 12) * 7 / 10 + 12);
}

}  // namespace
