// The GDI+ object layer: statuses remembered per wrapper, the font bridge to
// the class library, text measuring and drawing, and the checks the layer
// makes before it calls GDI+.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "render/ZuvGDIP.h"

namespace {
// Makes a bitmap filled with one known colour, so that a test can tell drawn pixels from untouched
// ones. The caller owns it and must keep it alive while a TGPGraphics uses its canvas handle.
std::unique_ptr<TBitmap> Surface(int w, int h, TColor bg) {
  auto bmp = std::make_unique<TBitmap>(w, h);
  bmp->GetCanvas()->GetBrush()->SetColor(bg);
  bmp->GetCanvas()->FillRect(Rect(0, 0, w, h));
  return bmp;
}
}  // namespace

// Nothing in these tests starts GDI+, so the wrappers below depend on it running already.
TEST(GDIPlus, RunsFromStartUp) { EXPECT_TRUE(ZuvGDIP::GDIPlusRunning()); }

TEST(GDIPlus, ColourHelpers) {
  // A TColor keeps red in its lowest byte and ARGB keeps blue there. 0x332211 has red 0x11, green
  // 0x22 and blue 0x33, which gives 0xFF112233 with full alpha.
  EXPECT_EQ(0xFF112233u, ZuvGDIP::ColorToARGB(0x332211));
  EXPECT_EQ(0x80112233u, ZuvGDIP::MakeColor(0x80, 0x11, 0x22, 0x33));
  // The form without an alpha argument makes the colour opaque: alpha becomes 0xFF.
  EXPECT_EQ(0xFF112233u, ZuvGDIP::MakeColor(0x11, 0x22, 0x33));
  EXPECT_EQ(0x11, ZuvGDIP::GetRed(0xFF112233u));
  EXPECT_EQ(0x22, ZuvGDIP::GetGreen(0xFF112233u));
  EXPECT_EQ(0x33, ZuvGDIP::GetBlue(0xFF112233u));
  // System colours are resolved first.
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // clBtnFace holds a system colour index and not channels, so the expected value is built from
  // what Windows reports at run time.
  EXPECT_EQ(ZuvGDIP::MakeColor(GetRValue(face), GetGValue(face), GetBValue(face)),
            ZuvGDIP::ColorToARGB(clBtnFace));
}

TEST(GDIPlus, StatusIsRememberedUntilRead) {
  // Opening the file fails in the constructor, which can return nothing, so the failure waits in
  // the wrapper. The first read hands it over and resets the status to Ok.
  TGPImage missing(L"Z:\\no\\such\\file.png");
  EXPECT_NE(Gdiplus::Ok, missing.GetLastStatus());
  EXPECT_EQ(Gdiplus::Ok, missing.GetLastStatus());

  TGPGraphicsPath path;
  EXPECT_EQ(Gdiplus::Ok, path.GetLastStatus());  // the creation's status, kept even when Ok
  // The call returns its own status and also stores it. The reads below then show that the stored
  // failure outlives the successful AddLine and is cleared by one read.
  EXPECT_EQ(Gdiplus::InvalidParameter, path.AddLines(nullptr, 0));
  EXPECT_EQ(Gdiplus::Ok, path.AddLine(0, 0, 5, 5));  // a later success does not hide the failure
  EXPECT_EQ(Gdiplus::InvalidParameter, path.GetLastStatus());
  EXPECT_EQ(Gdiplus::Ok, path.GetLastStatus());

  // A plain brush has no native kind behind it and reports NotImplemented from the start.
  TGPBrush plain;
  EXPECT_EQ(Gdiplus::NotImplemented, plain.GetLastStatus());
  // The cast picks the constructor that takes an image; a bare nullptr could also stand for a
  // device context.
  TGPGraphics none(static_cast<TGPImage*>(nullptr));
  EXPECT_EQ(nullptr, none.GetNative());
  EXPECT_NE(Gdiplus::Ok, none.GetLastStatus());
}

TEST(GDIPlus, SurroundColoursAreCheckedAgainstThePath) {
  TGPGraphicsPath path;
  path.AddEllipse(0, 0, 10, 10);
  TGPPathGradientBrush brush(&path);
  const Integer points = brush.GetPointCount();
  ASSERT_GT(points, 0);
  // Holds one colour more than the path has points, the smallest number that must be refused.
  std::vector<ARGB> colors(points + 1, 0xFF0000FF);
  Integer count = points + 1;
  EXPECT_EQ(Gdiplus::InvalidParameter, brush.SetSurroundColors(colors.data(), count));
  EXPECT_EQ(Gdiplus::InvalidParameter, brush.SetSurroundColors(nullptr, count));
  // The count is passed by reference, so it is set again before the call that should succeed. One
  // colour is enough for the whole path, and the count still reads 1 afterwards.
  count = 1;
  EXPECT_EQ(Gdiplus::Ok, brush.SetSurroundColors(colors.data(), count));
  EXPECT_EQ(1, count);
  ARGB out[64] = {};
  // The stated room decides, not the real array: out has 64 entries, but a count of 0 is answered
  // with InsufficientBuffer.
  Integer room = 0;
  EXPECT_EQ(Gdiplus::InsufficientBuffer, brush.GetSurroundColors(out, room));
  EXPECT_EQ(Gdiplus::InvalidParameter, brush.GetSurroundColors(nullptr, room));
}

// Each call below is given a pen, brush, path, region or image it cannot do
// without, either nil or a wrapper whose own creation failed. The layer answers
// InvalidParameter, remembers it, and leaves GDI+ alone: GDI+ does not check
// every such handle and faults inside its DLL on some (a null path to draw).
TEST(GDIPlus, MissingObjectsAreRefusedBeforeGDIPlus) {
  using Gdiplus::InvalidParameter;
  auto surface = Surface(8, 8, clWhite);
  TGPGraphics g(surface->GetCanvas()->GetHandle());
  TGPPen pen(ZuvGDIP::MakeColor(0, 0, 0));
  TGPSolidBrush brush(ZuvGDIP::MakeColor(0, 0, 0));
  TGPGraphicsPath path;
  path.AddRectangle(TGPRectF{1, 1, 4, 4});
  TGPImageAttributes attrs;
  TGPRegion region(TGPRectF{0, 0, 8, 8});
  // Wrappers without a native object.
  TGPGraphicsPath deadPath(static_cast<const TGPPointF*>(nullptr), nullptr, 3);
  // The failures build on each other: the file is missing, so the image has no native object, nor
  // then does the brush made from it, nor the pen made from that brush.
  TGPImage deadImage(L"Z:\\no\\such\\file.png");
  TGPTextureBrush deadBrush(&deadImage);
  TGPPen deadPen(&deadBrush);
  // The rows with dead objects mean something only if these handles really are null, so the test
  // stops here otherwise.
  ASSERT_EQ(nullptr, deadPath.GetNative());
  ASSERT_EQ(nullptr, deadImage.GetNative());
  ASSERT_EQ(nullptr, deadBrush.GetNative());
  ASSERT_EQ(nullptr, deadPen.GetNative());

  // Typed null pointers let each call pick its overload, which a bare nullptr could leave
  // ambiguous.
  TGPPen* const noPen = nullptr;
  TGPBrush* const noBrush = nullptr;
  TGPGraphicsPath* const noPath = nullptr;
  TGPImage* const noImage = nullptr;
  TGPRegion* const noRegion = nullptr;
  const TGPPointF pts[4] = {{0, 0}, {3, 0}, {3, 3}, {0, 3}};
  const TGPPoint ipts[3] = {{0, 0}, {3, 0}, {0, 3}};
  // The status the call answered and the one its object then remembers.
  using Result = std::pair<Status, Status>;
  // The drawing call is the argument, so it has finished before the body reads the status. That
  // read also clears it, and the next row starts from Ok.
  auto onG = [&g](Status s) { return Result{s, g.GetLastStatus()}; };
  // A constructor returns no status, so the remembered one fills both halves. It is read once into
  // s, because a second read would answer Ok.
  auto made = [](auto&& w) { const Status s = w.GetLastStatus(); return Result{s, s}; };
  // The calls are stored as functions and run later in the loop, one at a time, so a status is
  // read directly after its own call. Rows that build Result in braces rely on left-to-right
  // evaluation there: the operation first, then GetLastStatus.
  const std::pair<const char*, std::function<Result()>> calls[] = {
      {"DrawPath nil path", [&] { return onG(g.DrawPath(&pen, noPath)); }},
      {"DrawPath dead path", [&] { return onG(g.DrawPath(&pen, &deadPath)); }},
      {"DrawPath nil pen", [&] { return onG(g.DrawPath(noPen, &path)); }},
      {"FillPath nil path", [&] { return onG(g.FillPath(&brush, noPath)); }},
      {"FillPath dead path", [&] { return onG(g.FillPath(&brush, &deadPath)); }},
      {"FillPath nil brush", [&] { return onG(g.FillPath(noBrush, &path)); }},
      {"DrawLine", [&] { return onG(g.DrawLine(noPen, 0, 0, 3, 3)); }},
      {"DrawLine dead pen", [&] { return onG(g.DrawLine(&deadPen, 0, 0, 3, 3)); }},
      {"DrawArc", [&] { return onG(g.DrawArc(noPen, TGPRectF{0, 0, 4, 4}, 0, 90)); }},
      {"DrawBezier", [&] { return onG(g.DrawBezier(noPen, pts[0], pts[1], pts[2], pts[3])); }},
      {"DrawBeziers", [&] { return onG(g.DrawBeziers(noPen, pts, 4)); }},
      {"DrawRectangle", [&] { return onG(g.DrawRectangle(noPen, TGPRectF{0, 0, 4, 4})); }},
      {"DrawEllipse", [&] { return onG(g.DrawEllipse(noPen, TGPRectF{0, 0, 4, 4})); }},
      {"DrawEllipse integer", [&] { return onG(g.DrawEllipse(noPen, TGPRect{0, 0, 4, 4})); }},
      {"FillRectangle", [&] { return onG(g.FillRectangle(noBrush, TGPRectF{0, 0, 4, 4})); }},
      {"FillRectangle dead brush", [&] { return onG(g.FillRectangle(&deadBrush, TGPRectF{0, 0, 4, 4})); }},
      {"FillPolygon", [&] { return onG(g.FillPolygon(noBrush, pts, 4)); }},
      {"FillPolygon dead brush",
       [&] { return onG(g.FillPolygon(&deadBrush, ipts, 3, Gdiplus::FillModeWinding)); }},
      {"FillEllipse", [&] { return onG(g.FillEllipse(noBrush, TGPRectF{0, 0, 4, 4})); }},
      {"FillEllipse integer", [&] { return onG(g.FillEllipse(noBrush, TGPRect{0, 0, 4, 4})); }},
      {"DrawImage", [&] { return onG(g.DrawImage(noImage, TGPRectF{0, 0, 4, 4})); }},
      {"DrawImage dead image", [&] { return onG(g.DrawImage(&deadImage, TGPRectF{0, 0, 4, 4})); }},
      {"DrawImage unscaled", [&] { return onG(g.DrawImage(noImage, 0, 0)); }},
      {"DrawImage part", [&] {
         // The attributes are valid here, so the missing image alone must cause the refusal.
         return onG(g.DrawImage(noImage, TGPRectF{0, 0, 4, 4}, 0, 0, 4, 4, Gdiplus::UnitPixel, &attrs));
       }},
      {"DrawImageRect", [&] { return onG(g.DrawImageRect(noImage, 0, 0, 4, 4)); }},
      {"SetClip path", [&] { return onG(g.SetClip(noPath)); }},
      {"SetClip dead path", [&] { return onG(g.SetClip(&deadPath)); }},
      {"SetClip region", [&] { return onG(g.SetClip(noRegion)); }},
      {"ExcludeClip region", [&] { return onG(g.ExcludeClip(noRegion)); }},
      {"Graphics of a dead image", [&] { return made(TGPGraphics(&deadImage)); }},
      {"Pen of no brush", [&] { return made(TGPPen(noBrush)); }},
      {"Pen of a dead brush", [&] { return made(TGPPen(&deadBrush)); }},
      {"Pen SetBrush", [&] { return Result{pen.SetBrush(noBrush), pen.GetLastStatus()}; }},
      {"Region of no path", [&] { return made(TGPRegion(noPath)); }},
      {"Region of a dead path", [&] { return made(TGPRegion(&deadPath)); }},
      {"Region Union", [&] { return Result{region.Union(noPath), region.GetLastStatus()}; }},
      {"Region Exclude", [&] { return Result{region.Exclude(noPath), region.GetLastStatus()}; }},
      {"Region Exclude dead path", [&] { return Result{region.Exclude(&deadPath), region.GetLastStatus()}; }},
      {"Path gradient of no path", [&] { return made(TGPPathGradientBrush(noPath)); }},
      {"Path gradient of a dead path", [&] { return made(TGPPathGradientBrush(&deadPath)); }},
      {"Texture of no image", [&] { return made(TGPTextureBrush(noImage)); }},
      {"Texture of part of no image",
       [&] { return made(TGPTextureBrush(noImage, Gdiplus::WrapModeTile, 0.0f, 0.0f, 2.0f, 2.0f)); }},
      {"Texture of part of no image, integer",
       [&] { return made(TGPTextureBrush(noImage, Gdiplus::WrapModeTile, TGPRect{0, 0, 2, 2})); }},
      {"Texture of no image with attributes",
       [&] { return made(TGPTextureBrush(noImage, &attrs, TGPRectF{0, 0, 2, 2})); }},
      {"Texture of no image with attributes, integer",
       [&] { return made(TGPTextureBrush(noImage, &attrs, TGPRect{0, 0, 2, 2})); }},
  };
  for (const auto& [name, call] : calls) {
    const Result r = call();
    // The row's name is printed on failure, as the line number is the same for every row.
    EXPECT_EQ(InvalidParameter, r.first) << name;
    EXPECT_EQ(InvalidParameter, r.second) << name;
  }
  // The objects given are whole and still work; no clip was left behind.
  EXPECT_EQ(Gdiplus::Ok, g.DrawPath(&pen, &path));
  EXPECT_EQ(Gdiplus::Ok, g.FillPath(&brush, &path));
  // One read covers both draws above, since a failure in the first would still be remembered after
  // the second.
  EXPECT_EQ(Gdiplus::Ok, g.GetLastStatus());
  // GDI+ may hold drawing back, so it is flushed before the canvas is read through GDI.
  g.Flush();
  // The rectangle starts at (1, 1) and is 4 wide and high, so (3, 3) lies inside it and must be
  // black on the white surface.
  EXPECT_EQ(clBlack, surface->GetCanvas()->GetPixels(3, 3));
}

// A clone's remembered status is that of its own creation, not a failure the
// source remembers.
TEST(GDIPlus, ClonesStartWithTheirOwnStatus) {
  TGPMatrix m;
  m.Translate(5, 7);
  // Leaves a failure in the source before it is cloned, so that a status copied along with the
  // matrix would show.
  EXPECT_EQ(Gdiplus::InvalidParameter, m.Multiply(nullptr));
  std::unique_ptr<TGPMatrix> c(m.Clone());
  ASSERT_NE(nullptr, c);
  EXPECT_EQ(Gdiplus::Ok, c->GetLastStatus());
  // The values do come across: the offset of 7 set by Translate is found in the clone.
  EXPECT_FLOAT_EQ(7, c->OffsetY());
  EXPECT_EQ(Gdiplus::InvalidParameter, m.GetLastStatus());  // the source keeps its own

  TGPImageAttributes attrs;
  EXPECT_EQ(Gdiplus::InvalidParameter, attrs.GetAdjustedPalette(nullptr, Gdiplus::ColorAdjustTypeDefault));
  std::unique_ptr<TGPImageAttributes> ac(attrs.Clone());
  EXPECT_EQ(Gdiplus::Ok, ac->GetLastStatus());
  EXPECT_EQ(Gdiplus::InvalidParameter, attrs.GetLastStatus());

  // A clone that fails: the matrix answers nil, the attributes answer a
  // wrapper that carries the failure.
  TGPMatrix dead(TGPRectF{0, 0, 1, 1}, static_cast<const TGPPointF*>(nullptr));
  // The matrix was given no target points, so it has no native object that Clone could copy.
  ASSERT_EQ(nullptr, dead.GetNative());
  EXPECT_EQ(nullptr, dead.Clone());
  // Hands the base class a null handle together with the status Ok. The InvalidParameter seen
  // further down therefore comes from Clone and not from this object.
  struct DeadAttributes : TGPImageAttributes {
    DeadAttributes() : TGPImageAttributes(nullptr, Gdiplus::Ok) {}
  } deadAttrs;
  std::unique_ptr<TGPImageAttributes> failed(deadAttrs.Clone());
  // The attributes' Clone must be checked through its status or native handle, since the pointer
  // it returns is not null even on failure.
  ASSERT_NE(nullptr, failed);
  EXPECT_EQ(nullptr, failed->GetNative());
  EXPECT_EQ(Gdiplus::InvalidParameter, failed->GetLastStatus());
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
    // A new matrix is the identity, so prepending and appending the rotation must give the same
    // result.
    TGPMatrix r;
    r.RotateAt(90, TGPPointF{10, 10}, order);
    // The point lies at (10, 0) from the centre. A quarter turn makes that (0, 10), and adding the
    // centre back gives (10, 20).
    TGPPointF p{20, 10};
    r.TransformPoints(&p);
    // The sine and cosine of a right angle are not exact in floating point, hence the small
    // tolerance.
    EXPECT_NEAR(10, p.X, 1e-4);
    EXPECT_NEAR(20, p.Y, 1e-4);
  }
}

TEST(GDIPlus, DrawsIntoADeviceContext) {
  auto surface = Surface(20, 20, clWhite);
  {
    // The inner block destroys the graphics object before the pixels are read, so its drawing has
    // reached the canvas by then.
    TGPGraphics g(surface->GetCanvas()->GetHandle());
    TGPSolidBrush red(ZuvGDIP::MakeColor(255, 0, 0));
    // Covers 2 up to 8 in both directions: (4, 4) turns red and (1, 1) stays white.
    g.FillRectangle(&red, 2.0f, 2.0f, 6.0f, 6.0f);
    TGPPen blue(ZuvGDIP::MakeColor(0, 0, 255));
    g.DrawLine(&blue, 0.0f, 15.0f, 19.0f, 15.0f);
    // The gradient runs over x 10 to 20, the same span that is filled, so x = 11 is near black and
    // x = 18 near white.
    TGPLinearGradientBrush grad(TGPRect{10, 0, 10, 10}, ZuvGDIP::MakeColor(0, 0, 0),
                                ZuvGDIP::MakeColor(255, 255, 255), Gdiplus::LinearGradientModeHorizontal);
    g.FillRectangle(&grad, 10.0f, 0.0f, 10.0f, 10.0f);
    // A failure is kept until it is read, so this one check speaks for all three drawing calls.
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
  // MakeFont hands over a new object that the caller must delete. An unknown family still gives a
  // usable font and not a null or failed one.
  std::unique_ptr<TGPFont> f(g.MakeFont(&font));
  EXPECT_EQ(Gdiplus::Ok, f->GetLastStatus());
  TGPFontFamily arial(L"Arial");
  // The fallback is compared by family name; size and style must still be those of the TFont.
  EXPECT_EQ(arial.GetFamilyName(), f->GetFamilyName());
  EXPECT_FLOAT_EQ(11, f->GetSize());
  // Bold is 1 and italic is 2 in GDI+ styles, so both together give 3.
  EXPECT_EQ(3, f->GetStyle());

  // The constructor that takes a name has a fallback of its own: the generic sans serif family,
  // where MakeFont above chose Arial.
  TGPFont byName(L"No Such Family Here", 9);
  EXPECT_EQ(Gdiplus::Ok, byName.GetLastStatus());
  EXPECT_EQ(TGPFontFamily::GenericSansSerif()->GetFamilyName(), byName.GetFamilyName());

  // Generic families are made once and shared.
  EXPECT_EQ(TGPFontFamily::GenericSerif(), TGPFontFamily::GenericSerif());
  // These are pointer comparisons: the same kind gives the same object, and different kinds must
  // not share one.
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
  // Size 8 loses 2. Size 10 gives 2 / 1.5 = 1.33, rounded to 1, plus 2 makes 3. Size 14 gives 6 /
  // 1.5 = 4, plus 2 makes 6.
  for (Case c : {Case{8, 2}, Case{10, 3}, Case{14, 6}}) {
    TFont font;
    font.SetName(L"Tahoma");
    font.SetSize(c.size);
    std::unique_ptr<TGPFont> f(g.MakeFont(&font));
    TGPRectF box;
    // The layout box is 1000 wider than the 100 of r, so the reference width is that of the word
    // on a single line.
    g.MeasureString(L"Hello", 5, f.get(), TGPRectF{10, 5, 100 + 1000, 40}, box);
    TRect r = Rect(10, 5, 110, 45);
    // With DT_CALCRECT the rectangle is changed in place: left and top stay, right and bottom move
    // to the text's end. The return value is the height.
    const Integer h = g.DrawText(L"Hello", 5, r, &font, DT_CALCRECT);
    EXPECT_EQ(10 + int(std::lrint(box.Width - c.d)), r.Right) << c.size;
    EXPECT_EQ(5 + int(std::lrint(box.Height)), r.Bottom) << c.size;
    EXPECT_EQ(r.Bottom - r.Top, h);
  }
  // Measuring only draws nothing; a trailing space counts in the width.
  TFont font;
  font.SetName(L"Tahoma");
  font.SetSize(10);
  // Measuring overwrites its rectangle, so each text gets its own copy of the same start values.
  TRect plain = Rect(0, 0, 100, 30), spaced = Rect(0, 0, 100, 30);
  g.DrawText(L"ab", 2, plain, &font, DT_CALCRECT);
  g.DrawText(L"ab ", 3, spaced, &font, DT_CALCRECT);
  EXPECT_GT(spaced.Right, plain.Right);
  // Probes every third pixel in both directions, 20 rows of 67, after the measuring calls above.
  for (int y = 0; y < 60; y += 3)
    for (int x = 0; x < 200; x += 3) ASSERT_EQ(clWhite, surface->GetCanvas()->GetPixels(x, y));

  // Drawing with a background fills the text's box and writes in the font colour.
  font.SetColor(clBlack);
  TRect r = Rect(20, 20, 180, 50);
  g.DrawText(L"Hello", 5, r, &font, 0, clYellow);
  g.Flush();
  // The probe lies at the box's top edge, above the letters, where the background shows.
  EXPECT_EQ(clYellow, surface->GetCanvas()->GetPixels(r.Left + 1, r.Top));
  // Yellow has a red channel of 255, so the background does not count as dark. Black strokes do,
  // and more than 10 such pixels show that text was written over the fill.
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
  // Widths and heights depend on the installed font, so they are compared or given a lower bound
  // and not fixed.
  EXPECT_GT(g.TextWidth(L"WWWW", &font), g.TextWidth(L"W", &font));
  EXPECT_GT(g.TextHeight(L"W", &font), 8);

  // A length beyond the text is cut to the text.
  std::unique_ptr<TGPFont> f(g.MakeFont(&font));
  TGPRectF exact, over;
  g.MeasureString(L"abc", 3, f.get(), TGPRectF{0, 0, 500, 100}, exact);
  // The length claims 100000 characters where the text has 3. It must be cut before measuring, or
  // the call would read far past the end.
  EXPECT_EQ(Gdiplus::Ok, g.MeasureString(L"abc", 100000, f.get(), TGPRectF{0, 0, 500, 100}, over));
  EXPECT_FLOAT_EQ(exact.Width, over.Width);

  TGPStringFormat fmt;
  fmt.SetAlignment(Gdiplus::StringAlignmentCenter);
  fmt.SetHotkeyPrefix(Gdiplus::HotkeyPrefixShow);
  // The copy is made from the other format object and must take over its settings, not the
  // defaults.
  TGPStringFormat copy(&fmt);
  EXPECT_EQ(Gdiplus::StringAlignmentCenter, copy.GetAlignment());
  EXPECT_EQ(Gdiplus::HotkeyPrefixShow, copy.GetHotkeyPrefix());
}
