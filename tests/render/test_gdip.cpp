// The GDI+ object layer: statuses remembered per wrapper, the font bridge to
// the class library, text measuring and drawing, and the checks the layer
// makes before it calls GDI+.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "render/ZuvGDIP.h"

namespace {
std::unique_ptr<TBitmap> Surface(int w, int h, TColor bg) {
  auto bmp = std::make_unique<TBitmap>(w, h);
  bmp->GetCanvas()->GetBrush()->SetColor(bg);
  bmp->GetCanvas()->FillRect(Rect(0, 0, w, h));
  return bmp;
}
}  // namespace

TEST(GDIPlus, RunsFromStartUp) { EXPECT_TRUE(ZuvGDIP::GDIPlusRunning()); }

TEST(GDIPlus, ColourHelpers) {
  EXPECT_EQ(0xFF112233u, ZuvGDIP::ColorToARGB(0x332211));
  EXPECT_EQ(0x80112233u, ZuvGDIP::MakeColor(0x80, 0x11, 0x22, 0x33));
  EXPECT_EQ(0xFF112233u, ZuvGDIP::MakeColor(0x11, 0x22, 0x33));
  EXPECT_EQ(0x11, ZuvGDIP::GetRed(0xFF112233u));
  EXPECT_EQ(0x22, ZuvGDIP::GetGreen(0xFF112233u));
  EXPECT_EQ(0x33, ZuvGDIP::GetBlue(0xFF112233u));
  // System colours are resolved first.
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(ZuvGDIP::MakeColor(GetRValue(face), GetGValue(face), GetBValue(face)),
            ZuvGDIP::ColorToARGB(clBtnFace));
}

TEST(GDIPlus, StatusIsRememberedUntilRead) {
  TGPImage missing(L"Z:\\no\\such\\file.png");
  EXPECT_NE(Gdiplus::Ok, missing.GetLastStatus());
  EXPECT_EQ(Gdiplus::Ok, missing.GetLastStatus());

  TGPGraphicsPath path;
  EXPECT_EQ(Gdiplus::Ok, path.GetLastStatus());  // the creation's status, kept even when Ok
  EXPECT_EQ(Gdiplus::InvalidParameter, path.AddLines(nullptr, 0));
  EXPECT_EQ(Gdiplus::Ok, path.AddLine(0, 0, 5, 5));  // a later success does not hide the failure
  EXPECT_EQ(Gdiplus::InvalidParameter, path.GetLastStatus());
  EXPECT_EQ(Gdiplus::Ok, path.GetLastStatus());

  TGPBrush plain;
  EXPECT_EQ(Gdiplus::NotImplemented, plain.GetLastStatus());
  TGPGraphics none(static_cast<TGPImage*>(nullptr));
  EXPECT_EQ(nullptr, none.GetNative());
  EXPECT_NE(Gdiplus::Ok, none.GetLastStatus());
}

TEST(GDIPlus, ArgumentsTheLayerRequires) {
  auto surface = Surface(4, 4, clWhite);
  TGPGraphics g(surface->GetCanvas()->GetHandle());
  const TGPPointF pts[3] = {{0, 0}, {3, 0}, {0, 3}};
  EXPECT_EQ(Gdiplus::InvalidParameter, g.FillPolygon(nullptr, pts, 3));
  EXPECT_EQ(Gdiplus::InvalidParameter, g.SetClip(static_cast<TGPRegion*>(nullptr)));
  EXPECT_EQ(Gdiplus::InvalidParameter, g.ExcludeClip(static_cast<TGPRegion*>(nullptr)));
  TGPRegion region(TGPRectF{0, 0, 2, 2});
  EXPECT_EQ(Gdiplus::InvalidParameter, region.Exclude(nullptr));

  // Surround colours of a path gradient.
  TGPGraphicsPath path;
  path.AddEllipse(0, 0, 10, 10);
  TGPPathGradientBrush brush(&path);
  const Integer points = brush.GetPointCount();
  ASSERT_GT(points, 0);
  std::vector<ARGB> colors(points + 1, 0xFF0000FF);
  Integer count = points + 1;
  EXPECT_EQ(Gdiplus::InvalidParameter, brush.SetSurroundColors(colors.data(), count));
  EXPECT_EQ(Gdiplus::InvalidParameter, brush.SetSurroundColors(nullptr, count));
  count = 1;
  EXPECT_EQ(Gdiplus::Ok, brush.SetSurroundColors(colors.data(), count));
  EXPECT_EQ(1, count);
  ARGB out[64] = {};
  Integer room = 0;
  EXPECT_EQ(Gdiplus::InsufficientBuffer, brush.GetSurroundColors(out, room));
  EXPECT_EQ(Gdiplus::InvalidParameter, brush.GetSurroundColors(nullptr, room));
}

TEST(GDIPlus, MatrixOperations) {
  TGPMatrix m;
  m.Translate(5, 7);
  EXPECT_FLOAT_EQ(5, m.OffsetX());
  EXPECT_FLOAT_EQ(7, m.OffsetY());
  std::unique_ptr<TGPMatrix> c(m.Clone());
  ASSERT_NE(nullptr, c);
  EXPECT_FLOAT_EQ(7, c->OffsetY());
  m.Reset();
  EXPECT_TRUE(m.IsIdentity());

  // Rotating a quarter turn about (10, 10) moves (20, 10) to (10, 20), in either order.
  for (MatrixOrder order : {Gdiplus::MatrixOrderPrepend, Gdiplus::MatrixOrderAppend}) {
    TGPMatrix r;
    r.RotateAt(90, TGPPointF{10, 10}, order);
    TGPPointF p{20, 10};
    r.TransformPoints(&p);
    EXPECT_NEAR(10, p.X, 1e-4);
    EXPECT_NEAR(20, p.Y, 1e-4);
  }
}

TEST(GDIPlus, DrawsIntoADeviceContext) {
  auto surface = Surface(20, 20, clWhite);
  {
    TGPGraphics g(surface->GetCanvas()->GetHandle());
    TGPSolidBrush red(ZuvGDIP::MakeColor(255, 0, 0));
    g.FillRectangle(&red, 2.0f, 2.0f, 6.0f, 6.0f);
    TGPPen blue(ZuvGDIP::MakeColor(0, 0, 255));
    g.DrawLine(&blue, 0.0f, 15.0f, 19.0f, 15.0f);
    TGPLinearGradientBrush grad(TGPRect{10, 0, 10, 10}, ZuvGDIP::MakeColor(0, 0, 0),
                                ZuvGDIP::MakeColor(255, 255, 255), Gdiplus::LinearGradientModeHorizontal);
    g.FillRectangle(&grad, 10.0f, 0.0f, 10.0f, 10.0f);
    EXPECT_EQ(Gdiplus::Ok, g.GetLastStatus());
  }
  TCanvas* c = surface->GetCanvas();
  EXPECT_EQ(clRed, c->GetPixels(4, 4));
  EXPECT_EQ(clBlue, c->GetPixels(10, 15));
  EXPECT_EQ(clWhite, c->GetPixels(1, 1));
  // The gradient darkens towards its left edge.
  EXPECT_LT(GetRValue(c->GetPixels(11, 5)), GetRValue(c->GetPixels(18, 5)));
}

TEST(GDIPlus, FontsFallBackToInstalledFamilies) {
  TFont font;
  font.SetName(L"No Such Family Here");
  font.SetSize(11);
  font.SetStyle(TFontStyles{fsBold, fsItalic});
  auto surface = Surface(4, 4, clWhite);
  TGPGraphics g(surface->GetCanvas()->GetHandle());
  std::unique_ptr<TGPFont> f(g.MakeFont(&font));
  EXPECT_EQ(Gdiplus::Ok, f->GetLastStatus());
  TGPFontFamily arial(L"Arial");
  EXPECT_EQ(arial.GetFamilyName(), f->GetFamilyName());
  EXPECT_FLOAT_EQ(11, f->GetSize());
  EXPECT_EQ(3, f->GetStyle());

  TGPFont byName(L"No Such Family Here", 9);
  EXPECT_EQ(Gdiplus::Ok, byName.GetLastStatus());
  EXPECT_EQ(TGPFontFamily::GenericSansSerif()->GetFamilyName(), byName.GetFamilyName());

  // Generic families are made once and shared.
  EXPECT_EQ(TGPFontFamily::GenericSerif(), TGPFontFamily::GenericSerif());
  EXPECT_NE(TGPFontFamily::GenericSerif(), TGPFontFamily::GenericMonospace());
}

TEST(GDIPlus, DrawTextMeasuresWithTheSizeCorrection) {
  auto surface = Surface(200, 60, clWhite);
  TGPGraphics g(surface->GetCanvas()->GetHandle());
  // The measured width loses d pixels: 2 up to 8 points, nearest((size - 8) / 1.5) + 2 above.
  struct Case {
    int size;
    int d;
  };
  for (Case c : {Case{8, 2}, Case{10, 3}, Case{14, 6}}) {
    TFont font;
    font.SetName(L"Tahoma");
    font.SetSize(c.size);
    std::unique_ptr<TGPFont> f(g.MakeFont(&font));
    TGPRectF box;
    g.MeasureString(L"Hello", 5, f.get(), TGPRectF{10, 5, 100 + 1000, 40}, box);
    TRect r = Rect(10, 5, 110, 45);
    const Integer h = g.DrawText(L"Hello", 5, r, &font, DT_CALCRECT);
    EXPECT_EQ(10 + int(std::lrint(box.Width - c.d)), r.Right) << c.size;
    EXPECT_EQ(5 + int(std::lrint(box.Height)), r.Bottom) << c.size;
    EXPECT_EQ(r.Bottom - r.Top, h);
  }
  // Measuring only draws nothing; a trailing space counts in the width.
  TFont font;
  font.SetName(L"Tahoma");
  font.SetSize(10);
  TRect plain = Rect(0, 0, 100, 30), spaced = Rect(0, 0, 100, 30);
  g.DrawText(L"ab", 2, plain, &font, DT_CALCRECT);
  g.DrawText(L"ab ", 3, spaced, &font, DT_CALCRECT);
  EXPECT_GT(spaced.Right, plain.Right);
  for (int y = 0; y < 60; y += 3)
    for (int x = 0; x < 200; x += 3) ASSERT_EQ(clWhite, surface->GetCanvas()->GetPixels(x, y));

  // Drawing with a background fills the text's box and writes in the font colour.
  font.SetColor(clBlack);
  TRect r = Rect(20, 20, 180, 50);
  g.DrawText(L"Hello", 5, r, &font, 0, clYellow);
  g.Flush();
  EXPECT_EQ(clYellow, surface->GetCanvas()->GetPixels(r.Left + 1, r.Top));
  int dark = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      if (GetRValue(surface->GetCanvas()->GetPixels(x, y)) < 100) ++dark;
  EXPECT_GT(dark, 10);
}

TEST(GDIPlus, TextExtentsAndStringFormats) {
  auto surface = Surface(4, 4, clWhite);
  TGPGraphics g(surface->GetCanvas()->GetHandle());
  TFont font;
  font.SetName(L"Tahoma");
  font.SetSize(10);
  EXPECT_GT(g.TextWidth(L"WWWW", &font), g.TextWidth(L"W", &font));
  EXPECT_GT(g.TextHeight(L"W", &font), 8);

  // A length beyond the text is cut to the text.
  std::unique_ptr<TGPFont> f(g.MakeFont(&font));
  TGPRectF exact, over;
  g.MeasureString(L"abc", 3, f.get(), TGPRectF{0, 0, 500, 100}, exact);
  EXPECT_EQ(Gdiplus::Ok, g.MeasureString(L"abc", 100000, f.get(), TGPRectF{0, 0, 500, 100}, over));
  EXPECT_FLOAT_EQ(exact.Width, over.Width);

  TGPStringFormat fmt;
  fmt.SetAlignment(Gdiplus::StringAlignmentCenter);
  fmt.SetHotkeyPrefix(Gdiplus::HotkeyPrefixShow);
  TGPStringFormat copy(&fmt);
  EXPECT_EQ(Gdiplus::StringAlignmentCenter, copy.GetAlignment());
  EXPECT_EQ(Gdiplus::HotkeyPrefixShow, copy.GetHotkeyPrefix());
}
