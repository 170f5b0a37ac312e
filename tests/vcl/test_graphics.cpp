// Colours, canvas drawing into memory bitmaps, font/pen/brush handles.
#include <gtest/gtest.h>

#include <memory>

#include "common/TestUtil.h"
#include "vcl/Graphics.h"

namespace {

// A white 24-bit bitmap of the given size, drawn on through its canvas.
std::unique_ptr<TBitmap> WhiteBitmap(int w, int h, TPixelFormat f = pf24bit) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(f);
  b->SetSize(w, h);
  return b;
}

TColor Px(TBitmap* b, int x, int y) { return b->GetCanvas()->GetPixels(x, y); }

}  // namespace

TEST(GraphicsColor, ColorToRGBMapsSystemColoursAndLeavesOthers) {
  struct Case {
    TColor in;
    int sysIndex;  // -1: unchanged
  } cases[] = {
      {clWindow, COLOR_WINDOW},       {clBtnFace, COLOR_BTNFACE},     {clHighlight, COLOR_HIGHLIGHT},
      {clInfoBk, COLOR_INFOBK},       {clScrollBar, COLOR_SCROLLBAR}, {cl3DDkShadow, COLOR_3DDKSHADOW},
      {clRed, -1},                    {clWhite, -1},                  {clNone, -1},
      {clDefault, -1},                {0x123456, -1},
  };
  for (const auto& c : cases) {
    const TColor expected = c.sysIndex < 0 ? c.in : TColor(GetSysColor(c.sysIndex));
    EXPECT_EQ(ColorToRGB(c.in), expected) << std::hex << c.in;
  }
  EXPECT_EQ(clBtnFace, TColor(0xFF00000F));
  EXPECT_EQ(clNone, 0x1FFFFFFF);
}

TEST(GraphicsColor, ColorStringsRoundTripAndRejectGarbage) {
  struct Case {
    TColor color;
    const wchar_t* text;
  } cases[] = {
      {clBlack, L"clBlack"},     {clSilver, L"clSilver"},     {clBtnFace, L"clBtnFace"}, {clNone, L"clNone"},
      {clDefault, L"clDefault"}, {clMoneyGreen, L"clMoneyGreen"}, {0x00123456, L"$00123456"},
      {TColor(0xFF0000FF), L"$FF0000FF"},  // not a system colour index with a name
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ColorToString(c.color), c.text);
    EXPECT_EQ(StringToColor(c.text), c.color) << c.text;
  }
  // Reading also accepts other spellings.
  EXPECT_EQ(StringToColor(L"CLRED"), clRed);
  EXPECT_EQ(StringToColor(L"clLtGray"), clSilver);
  EXPECT_EQ(StringToColor(L"255"), clRed);
  EXPECT_EQ(StringToColor(L"$ff"), clRed);
  EXPECT_EQ(StringToColor(L"-16777201"), clBtnFace);
  for (const wchar_t* bad : {L"", L"clRedish", L"$", L"12x", L"99999999999"})
    EXPECT_THROW(StringToColor(bad), EConvertError) << bad;
}

TEST(GraphicsCanvas, FillRectExcludesRightAndBottomEdges) {
  auto b = WhiteBitmap(20, 20);
  TCanvas* c = b->GetCanvas();
  c->GetBrush()->SetColor(clRed);
  c->FillRect(Rect(2, 3, 10, 12));
  EXPECT_EQ(Px(b.get(), 2, 3), clRed);
  EXPECT_EQ(Px(b.get(), 9, 11), clRed);
  EXPECT_EQ(Px(b.get(), 10, 11), clWhite);
  EXPECT_EQ(Px(b.get(), 9, 12), clWhite);
  EXPECT_EQ(Px(b.get(), 1, 3), clWhite);
  EXPECT_EQ(c->GetClipRect(), Rect(0, 0, 20, 20));
  // System colours are resolved when the brush is made.
  c->GetBrush()->SetColor(clBtnShadow);
  c->FillRect(Rect(0, 0, 1, 1));
  EXPECT_EQ(Px(b.get(), 0, 0), ColorToRGB(clBtnShadow));
}

TEST(GraphicsCanvas, RectangleOutlineFollowsPenWidthAndStyle) {
  auto b = WhiteBitmap(60, 60);
  TCanvas* c = b->GetCanvas();
  c->GetBrush()->SetStyle(bsClear);
  c->GetPen()->SetColor(clBlue);
  c->GetPen()->SetWidth(3);
  c->GetPen()->SetStyle(psInsideFrame);
  c->Rectangle(10, 10, 40, 40);
  // An inside-frame pen keeps the whole width within the rectangle.
  EXPECT_EQ(Px(b.get(), 9, 25), clWhite);
  for (int x = 10; x <= 12; ++x) EXPECT_EQ(Px(b.get(), x, 25), clBlue) << x;
  EXPECT_EQ(Px(b.get(), 13, 25), clWhite);  // clear brush: inside untouched
  EXPECT_EQ(Px(b.get(), 39, 25), clBlue);
  EXPECT_EQ(Px(b.get(), 40, 25), clWhite);

  // A one-pixel pen and a solid brush: outline on the first row/column, fill inside.
  c->GetPen()->SetWidth(1);
  c->GetPen()->SetStyle(psSolid);
  c->GetPen()->SetColor(clBlack);
  c->GetBrush()->SetColor(clLime);
  c->Rectangle(Rect(45, 45, 55, 55));
  EXPECT_EQ(Px(b.get(), 45, 50), clBlack);
  EXPECT_EQ(Px(b.get(), 54, 50), clBlack);
  EXPECT_EQ(Px(b.get(), 50, 50), clLime);
  EXPECT_EQ(Px(b.get(), 55, 50), clWhite);
}

TEST(GraphicsCanvas, PixelsLinesAndXorPen) {
  auto b = WhiteBitmap(20, 20);
  TCanvas* c = b->GetCanvas();
  c->SetPixels(3, 4, clFuchsia);
  EXPECT_EQ(c->GetPixels(3, 4), clFuchsia);
  c->SetPixels(5, 5, clHighlight);
  EXPECT_EQ(c->GetPixels(5, 5), ColorToRGB(clHighlight));

  c->GetPen()->SetColor(clRed);
  c->MoveTo(0, 10);
  c->LineTo(10, 10);
  EXPECT_EQ(c->GetPenPos(), Point(10, 10));
  EXPECT_EQ(Px(b.get(), 0, 10), clRed);
  EXPECT_EQ(Px(b.get(), 9, 10), clRed);
  EXPECT_EQ(Px(b.get(), 10, 10), clWhite);  // the end point is not drawn

  // XOR twice restores the background.
  c->GetPen()->SetMode(pmXor);
  c->GetPen()->SetColor(clWhite);
  c->MoveTo(0, 15);
  c->LineTo(10, 15);
  EXPECT_EQ(Px(b.get(), 5, 15), clBlack);
  c->MoveTo(0, 15);
  c->LineTo(10, 15);
  EXPECT_EQ(Px(b.get(), 5, 15), clWhite);
}

TEST(GraphicsCanvas, ShapesPolygonAndFloodFill) {
  auto b = WhiteBitmap(40, 40);
  TCanvas* c = b->GetCanvas();
  c->GetPen()->SetColor(clBlack);
  c->GetBrush()->SetStyle(bsClear);
  c->Polygon({Point(5, 5), Point(30, 5), Point(30, 30), Point(5, 30)});
  EXPECT_EQ(Px(b.get(), 5, 15), clBlack);
  EXPECT_EQ(Px(b.get(), 15, 15), clWhite);
  // Fill the inside up to the black border.
  c->GetBrush()->SetColor(clYellow);
  c->FloodFill(15, 15, clBlack, fsBorder);
  EXPECT_EQ(Px(b.get(), 15, 15), clYellow);
  EXPECT_EQ(Px(b.get(), 29, 29), clYellow);
  EXPECT_EQ(Px(b.get(), 35, 35), clWhite);
  // Surface fill replaces the connected yellow area only.
  c->GetBrush()->SetColor(clAqua);
  c->FloodFill(15, 15, clYellow, fsSurface);
  EXPECT_EQ(Px(b.get(), 20, 20), clAqua);
  EXPECT_EQ(Px(b.get(), 5, 15), clBlack);

  c->GetBrush()->SetColor(clRed);
  c->Ellipse(0, 32, 8, 40);
  EXPECT_EQ(Px(b.get(), 4, 36), clRed);
  EXPECT_EQ(Px(b.get(), 0, 32), clWhite);  // corner outside the ellipse
  c->GetBrush()->SetColor(clGreen);
  c->FrameRect(Rect(32, 0, 40, 8));
  EXPECT_EQ(Px(b.get(), 32, 4), clGreen);
  EXPECT_EQ(Px(b.get(), 36, 4), clWhite);
}

TEST(GraphicsCanvas, FontHandleIsRecreatedWhenTheStyleChanges) {
  auto b = WhiteBitmap(10, 10);
  TCanvas* c = b->GetCanvas();
  c->GetFont()->SetName(L"Tahoma");
  c->GetFont()->SetSize(12);
  const UnicodeString text = L"Measured text WWW";
  const int normal = c->TextWidth(text);
  const HFONT before = c->GetFont()->GetHandle();
  c->GetFont()->SetStyle({fsBold});
  const int bold = c->TextWidth(text);
  EXPECT_NE(c->GetFont()->GetHandle(), before);
  EXPECT_GT(bold, normal);
  c->GetFont()->SetStyle({});
  EXPECT_EQ(c->TextWidth(text), normal);
  // A bigger size measures taller.
  const int h12 = c->TextHeight(text);
  c->GetFont()->SetSize(24);
  EXPECT_GT(c->TextHeight(text), h12 + 8);
}

TEST(GraphicsFont, SizeAndHeightFollowPixelsPerInch) {
  TFont f;
  EXPECT_EQ(f.GetName(), L"Tahoma");
  EXPECT_EQ(f.GetSize(), 8);
  EXPECT_EQ(f.GetHeight(), -11);
  f.SetSize(10);
  EXPECT_EQ(f.GetHeight(), -13);
  f.SetSize(-20);  // a negative size gives a cell height (positive Height)
  EXPECT_EQ(f.GetHeight(), 27);
  EXPECT_EQ(f.GetSize(), -20);
  // Assign from another resolution keeps the point size.
  TFont hi;
  hi.SetPixelsPerInch(192);
  hi.SetSize(10);
  EXPECT_EQ(hi.GetHeight(), -27);
  f.Assign(&hi);
  EXPECT_EQ(f.GetSize(), 10);
  EXPECT_EQ(f.GetHeight(), -13);

  int changes = 0;
  f.OnChange = [&](TObject*) { ++changes; };
  f.SetColor(clRed);
  f.SetColor(clRed);  // same value: no event
  f.SetStyle({fsItalic, fsUnderline});
  EXPECT_EQ(changes, 2);
  EXPECT_THROW(f.Assign(nullptr), EConvertError);
}

TEST(GraphicsCanvas, TextIsOpaqueWithSolidBrushAndTransparentWithClearBrush) {
  auto b = WhiteBitmap(120, 30);
  TCanvas* c = b->GetCanvas();
  c->GetFont()->SetColor(clBlack);
  c->GetBrush()->SetColor(clYellow);
  c->TextOut(2, 2, L"I");
  // The cell behind a glyph is painted in the brush colour.
  EXPECT_EQ(Px(b.get(), 2, 2), clYellow);
  const TPoint after = c->GetPenPos();
  EXPECT_EQ(after.X, 2 + c->TextWidth(L"I"));

  c->GetBrush()->SetStyle(bsClear);
  c->TextOut(60, 2, L"I");
  EXPECT_EQ(Px(b.get(), 60, 2), clWhite);

  // TextRect clips to its rectangle and fills it when the brush is solid.
  c->GetBrush()->SetStyle(bsSolid);
  c->GetBrush()->SetColor(clAqua);
  c->TextRect(Rect(0, 20, 30, 30), 0, 20, L"WWWWWWWWWWWWWWWWWW");
  EXPECT_EQ(Px(b.get(), 30, 25), clWhite);
  bool anyText = false;
  for (int x = 0; x < 30; ++x)
    for (int y = 20; y < 30; ++y) anyText |= Px(b.get(), x, y) == clBlack;
  EXPECT_TRUE(anyText);
}

TEST(GraphicsCanvas, CanvasWithoutHandleRefusesToDraw) {
  TCanvas c;
  EXPECT_FALSE(c.HandleAllocated());
  EXPECT_THROW(c.FillRect(Rect(0, 0, 1, 1)), EInvalidOperation);
  // A borrowed DC works, and letting go of it restores its own objects.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ origFont = GetCurrentObject(dc, OBJ_FONT);
  c.SetHandle(dc);
  c.TextWidth(L"x");
  EXPECT_NE(GetCurrentObject(dc, OBJ_FONT), origFont);
  c.SetHandle(nullptr);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), origFont);
  DeleteDC(dc);
}

TEST(GraphicsCanvas, ChangeEventsSurroundDrawing) {
  auto b = WhiteBitmap(4, 4);
  std::string log;
  b->GetCanvas()->OnChanging = [&](TObject*) { log += "<"; };
  b->GetCanvas()->OnChange = [&](TObject*) { log += ">"; };
  int bitmapChanges = 0;
  b->OnChange = [&](TObject*) { ++bitmapChanges; };
  b->GetCanvas()->FillRect(Rect(0, 0, 2, 2));
  EXPECT_EQ(log, "<>");
  EXPECT_EQ(bitmapChanges, 1);
}

TEST(GraphicsCanvas, CopyRectAndBrushCopy) {
  auto src = WhiteBitmap(10, 10);
  src->GetCanvas()->GetBrush()->SetColor(clRed);
  src->GetCanvas()->FillRect(Rect(0, 0, 5, 10));
  src->GetCanvas()->GetBrush()->SetColor(clBlue);
  src->GetCanvas()->FillRect(Rect(5, 0, 10, 10));

  auto dst = WhiteBitmap(30, 30);
  dst->GetCanvas()->CopyRect(Rect(0, 0, 20, 20), src->GetCanvas(), Rect(0, 0, 10, 10));
  EXPECT_EQ(Px(dst.get(), 2, 2), clRed);
  EXPECT_EQ(Px(dst.get(), 18, 18), clBlue);
  EXPECT_EQ(Px(dst.get(), 22, 2), clWhite);
  dst->GetCanvas()->SetCopyMode(cmNotSrcCopy);
  dst->GetCanvas()->CopyRect(Rect(20, 20, 30, 30), src->GetCanvas(), Rect(0, 0, 10, 10));
  EXPECT_EQ(Px(dst.get(), 21, 21), TColor(0xFFFF00));  // inverse of red

  // BrushCopy paints the key colour in the brush, keeps the rest.
  auto out = WhiteBitmap(10, 10);
  out->GetCanvas()->GetBrush()->SetColor(clLime);
  out->GetCanvas()->BrushCopy(Rect(0, 0, 10, 10), src.get(), Rect(0, 0, 10, 10), clRed);
  EXPECT_EQ(Px(out.get(), 1, 1), clLime);
  EXPECT_EQ(Px(out.get(), 8, 8), clBlue);
}

TEST(GraphicsCanvas, DrawHonoursBitmapTransparency) {
  auto sprite = WhiteBitmap(4, 4);
  sprite->GetCanvas()->GetBrush()->SetColor(clFuchsia);
  sprite->GetCanvas()->FillRect(Rect(0, 0, 4, 4));
  sprite->GetCanvas()->SetPixels(1, 1, clNavy);
  // Automatic mode takes the bottom-left pixel.
  EXPECT_EQ(sprite->GetTransparentColor(), clFuchsia);

  auto dst = WhiteBitmap(10, 10);
  dst->GetCanvas()->GetBrush()->SetColor(clGreen);
  dst->GetCanvas()->FillRect(Rect(0, 0, 10, 10));
  sprite->SetTransparent(true);
  dst->GetCanvas()->Draw(2, 2, sprite.get());
  EXPECT_EQ(Px(dst.get(), 2, 2), clGreen);
  EXPECT_EQ(Px(dst.get(), 3, 3), clNavy);

  sprite->SetTransparent(false);
  dst->GetCanvas()->Draw(2, 2, sprite.get());
  EXPECT_EQ(Px(dst.get(), 2, 2), clFuchsia);

  // A fixed colour overrides the corner rule.
  sprite->SetTransparent(true);
  sprite->SetTransparentColor(clNavy);
  EXPECT_EQ(sprite->GetTransparentMode(), tmFixed);
  dst->GetCanvas()->FillRect(Rect(0, 0, 10, 10));
  dst->GetCanvas()->Draw(2, 2, sprite.get());
  EXPECT_EQ(Px(dst.get(), 3, 3), clGreen);
  EXPECT_EQ(Px(dst.get(), 2, 2), clFuchsia);

  // StretchDraw scales into the rectangle.
  sprite->SetTransparent(false);
  dst->GetCanvas()->StretchDraw(Rect(0, 0, 8, 8), sprite.get());
  EXPECT_EQ(Px(dst.get(), 2, 2), clNavy);
  EXPECT_EQ(Px(dst.get(), 3, 3), clNavy);
  EXPECT_EQ(Px(dst.get(), 7, 7), clFuchsia);
}

TEST(GraphicsBrush, SettingAColourMakesAClearBrushSolid) {
  TBrush b;
  b.SetStyle(bsClear);
  b.SetColor(clRed);
  EXPECT_EQ(b.GetStyle(), bsSolid);
  TPen p;
  p.SetWidth(-1);  // ignored
  EXPECT_EQ(p.GetWidth(), 1);
}

TEST(GraphicsObjects, AFontSwitchedBackTakesItsFormerHandleOfTheSameLook) {
  // A header cell's font goes to bold and back again for every cell: the
  // font made before serves again instead of a new one each time.
  TFont f;
  int changes = 0;
  f.OnChange = [&](TObject*) { ++changes; };
  const HFONT normal = f.GetHandle();
  f.SetStyle({fsBold});
  const HFONT bold = f.GetHandle();
  EXPECT_NE(bold, normal);
  f.SetStyle({});
  EXPECT_EQ(f.GetHandle(), normal);
  f.SetStyle({fsBold});
  EXPECT_EQ(f.GetHandle(), bold);
  EXPECT_EQ(changes, 3);  // the listeners hear of every change
  LOGFONTW lf{};
  ASSERT_NE(GetObjectW(f.GetHandle(), sizeof lf, &lf), 0);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  // A third look in between pushes the oldest one out: a handle never
  // serves attributes other than its own.
  f.SetHeight(-20);
  f.SetStyle({fsItalic});
  ASSERT_NE(GetObjectW(f.GetHandle(), sizeof lf, &lf), 0);
  EXPECT_EQ(lf.lfHeight, -20);
  EXPECT_TRUE(lf.lfItalic);
  EXPECT_EQ(lf.lfWeight, FW_NORMAL);
  // A handle given from outside is not taken for the attributes read from it:
  // the font made for them has their weight, not the given one's.  (The given
  // handle is freed by the change, so its value may come back for a new font.)
  LOGFONTW semi = lf;
  semi.lfWeight = 600;
  semi.lfItalic = FALSE;
  f.SetHandle(CreateFontIndirectW(&semi));
  const TFontStyles style = f.GetStyle();
  f.SetStyle({fsItalic});
  f.SetStyle(style);
  ASSERT_NE(GetObjectW(f.GetHandle(), sizeof lf, &lf), 0);
  EXPECT_EQ(lf.lfWeight, FW_NORMAL);
}

// A canvas leaves its font selected through a change (the handle may come
// back and selecting a font is costly) but draws every text in the font it
// has now, selects again what other code put in its place, and never keeps
// a handle selected that its font deletes.
TEST(GraphicsCanvas, AFontChangedAndBackDrawsInItsFontAndFreesWhatItDrops) {
  auto b = WhiteBitmap(40, 20);
  TCanvas* c = b->GetCanvas();
  TFont* f = c->GetFont();
  const HDC dc = c->GetHandle();
  const HFONT normal = f->GetHandle();
  f->SetStyle({fsBold});
  const HFONT bold = f->GetHandle();
  c->TextWidth(L"x");
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), bold);
  f->SetStyle({});
  c->TextWidth(L"x");
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), normal);
  // Other code selects a font of its own; the canvas's next change back to
  // the handle it selected before selects it again.
  HFONT other = CreateFontW(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
  SelectObject(dc, other);
  f->SetStyle({fsItalic});
  f->SetStyle({});
  c->TextWidth(L"x");
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), normal);
  // Looks that push the selected handle out of the font's spares: the
  // handle is deselected before the font deletes it, so it is gone.
  f->SetStyle({fsBold});
  f->SetStyle({fsItalic});
  f->GetHandle();
  f->SetStyle({fsUnderline});
  f->GetHandle();
  f->SetStyle({fsStrikeOut});
  EXPECT_EQ(GetObjectType(normal), 0u);
  c->TextWidth(L"x");
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), f->GetHandle());
  DeleteObject(other);
}

// Pens and brushes as the font: a colour changed and back takes its handle
// again, which stays selected; what other code selected in its place is
// replaced at the next drawing; a selected handle pushed out of the spares
// is deselected before it is deleted; and a canvas used so leaves no GDI
// object behind when it goes.
TEST(GraphicsCanvas, APenOrBrushChangedAndBackDrawsInItsColourAndFreesWhatItDrops) {
  for (const bool pen : {true, false}) {
    SCOPED_TRACE(pen ? "pen" : "brush");
    auto use = [&](bool check) {
      auto b = WhiteBitmap(20, 20);
      TCanvas* c = b->GetCanvas();
      const HDC dc = c->GetHandle();
      const UINT kind = pen ? OBJ_PEN : OBJ_BRUSH;
      auto colour = [&](TColor col) { pen ? c->GetPen()->SetColor(col) : c->GetBrush()->SetColor(col); };
      auto handle = [&] { return pen ? HGDIOBJ(c->GetPen()->GetHandle()) : HGDIOBJ(c->GetBrush()->GetHandle()); };
      // Draws the pixel (5, 5) in col; answers the handle selected.
      auto draw = [&](TColor col) {
        colour(col);
        if (pen) {
          c->MoveTo(5, 5);
          c->LineTo(6, 5);
        } else {
          c->FillRect(TRect(5, 5, 6, 6));
        }
        return GetCurrentObject(dc, kind);
      };
      const HGDIOBJ red = draw(clRed);
      const HGDIOBJ blue = draw(clBlue);
      const HGDIOBJ redAgain = draw(clRed);
      HGDIOBJ other = pen ? HGDIOBJ(CreatePen(PS_SOLID, 1, RGB(0, 255, 0))) : HGDIOBJ(CreateSolidBrush(RGB(0, 255, 0)));
      SelectObject(dc, other);
      colour(clBlue);
      const HGDIOBJ afterOther = draw(clRed);
      const TColor afterOtherPixel = c->GetPixels(5, 5);
      colour(clBlue);
      // More colours than a pen or a brush keeps spares for.
      for (TColor col : {clGreen, clYellow, clAqua, clFuchsia, clMaroon, clNavy}) {
        handle();
        colour(col);
      }
      const DWORD redType = GetObjectType(red);
      const HGDIOBJ last = draw(clNavy);
      if (check) {
        EXPECT_NE(red, blue);
        EXPECT_EQ(redAgain, red);
        EXPECT_EQ(afterOther, red);
        EXPECT_EQ(afterOtherPixel, clRed);
        EXPECT_EQ(redType, 0u);
        EXPECT_EQ(last, handle());
        EXPECT_EQ(c->GetPixels(5, 5), clNavy);
      }
      b.reset();
      DeleteObject(other);
    };
    use(false);
    const int before = TestUtil::LiveGdiObjects();
    use(true);
    EXPECT_EQ(TestUtil::LiveGdiObjects(), before);
  }
}

TEST(GraphicsObjects, AssigningEqualAttributesKeepsTheHandle) {
  // Fonts: equal attributes (and only another colour) keep the handle; the
  // listeners hear of every assignment.
  TFont a, b;
  b.SetColor(clRed);
  int changes = 0;
  a.OnChange = [&](TObject*) { ++changes; };
  const HFONT font = a.GetHandle();
  a.Assign(&b);
  EXPECT_EQ(a.GetHandle(), font);
  EXPECT_EQ(a.GetColor(), clRed);
  EXPECT_EQ(changes, 1);
  b.SetStyle({fsBold});
  a.Assign(&b);
  EXPECT_NE(a.GetHandle(), font);
  EXPECT_EQ(changes, 2);

  TBrush x, y;
  const HBRUSH brush = x.GetHandle();
  x.Assign(&y);
  EXPECT_EQ(x.GetHandle(), brush);
  y.SetColor(clBlue);
  x.Assign(&y);
  EXPECT_NE(x.GetHandle(), brush);

  TPen p, q;
  const HPEN pen = p.GetHandle();
  q.SetMode(pmXor);  // a DC setting
  p.Assign(&q);
  EXPECT_EQ(p.GetHandle(), pen);
  EXPECT_EQ(p.GetMode(), pmXor);
}

TEST(Object, ClassNameIsWorkedOutOncePerClass) {
  TBrush a, b;
  EXPECT_EQ(a.ClassName(), L"TBrush");
  EXPECT_EQ(&a.ClassName(), &b.ClassName());
  EXPECT_EQ(&TypeNameOf(typeid(TBrush)), &a.ClassName());
}
