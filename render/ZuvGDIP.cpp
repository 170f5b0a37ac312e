/*
 * Wraps the flat GDI+ functions in classes for surfaces, brushes, pens, paths, matrices, regions,
 * images and fonts, and starts and stops GDI+ for them. A wrapper holds a native handle made in
 * its constructor and released in its destructor. A typical method checks the objects it cannot do
 * without, passes the native handles to the flat function and hands the result to SetStatus, which
 * keeps a failure until GetLastStatus reads it. GDI+ has to be running before a wrapper is made,
 * so a static object starts it at load and operator new tries again if allocation fails. The
 * start-up token, the running flag and three generic font families are shared by the whole unit.
 */
#include "render/ZuvGDIP.h"

#include <cmath>
#include <new>
#include <vector>

#include "vcl/Math.h"
#include "vcl/SysUtils.h"

using namespace Gdiplus;
namespace F = Gdiplus::DllExports;

namespace ZuvGDIP {

// The published GDI+ image format identifiers.
const GUID ImageFormatMemoryBMP = {0xb96b3caa, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const GUID ImageFormatBMP = {0xb96b3cab, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const GUID ImageFormatEMF = {0xb96b3cac, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const GUID ImageFormatWMF = {0xb96b3cad, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const GUID ImageFormatJPEG = {0xb96b3cae, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const GUID ImageFormatPNG = {0xb96b3caf, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const GUID ImageFormatGIF = {0xb96b3cb0, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const GUID ImageFormatTIFF = {0xb96b3cb1, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
const GUID ImageFormatEXIF = {0xb96b3cb2, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
// The first field jumps from b2 for EXIF to b5 for icons, so these identifiers cannot be produced
// by counting upwards. TGPImage::GetFormat compares whole GUIDs against this list.
const GUID ImageFormatIcon = {0xb96b3cb5, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

namespace {
ULONG_PTR Token = 0;
bool Running = false;
GdiplusStartupInput StartupInput;
GdiplusStartupOutput StartupOutput;

// Filled on first use by TGPFontFamily::Generic and owned by this unit. Callers that receive one
// of these pointers must not delete it; ShutdownGDIPlus does.
TGPFontFamily* GenericSansSerifFontFamily = nullptr;
TGPFontFamily* GenericSerifFontFamily = nullptr;
TGPFontFamily* GenericMonospaceFontFamily = nullptr;

}  // namespace

// A TColor keeps red in its lowest byte and blue in the third, while MakeColor takes alpha, red,
// green, blue. Pure red, 0x0000FF, therefore becomes 0xFFFF0000. ColorToRGB comes first because a
// system colour is only an index until it is resolved. Alpha is fixed at 255, so the result is
// opaque.
ARGB ColorToARGB(TColor Color) {
  const uint32_t c = uint32_t(::ColorToRGB(Color));
  return MakeColor(255, Byte(c), Byte(c >> 8), Byte(c >> 16));
}

bool IsWinVista() {
  // Vista reports major version 6 and XP reports 5, so this is true for Vista and for later
  // systems too, not for Vista alone.
  return QueryVersion().dwMajorVersion > 5;
}

// Does nothing when GDI+ already runs, so it may be called repeatedly. If GdiplusStartup fails,
// Running stays false and a later call, for instance from operator new, tries again.
void StartupGDIPlus() {
  if (Running) return;
  StartupInput.GdiplusVersion = 1;
  StartupInput.DebugEventCallback = nullptr;
  // With the background thread suppressed, GDI+ hands back a hook and an unhook function in
  // StartupOutput, which is why that structure has to be passed to GdiplusStartup here.
  StartupInput.SuppressBackgroundThread = TRUE;
  StartupInput.SuppressExternalCodecs = FALSE;
  StartupOutput.NotificationHook = nullptr;
  StartupOutput.NotificationUnhook = nullptr;
  if (GdiplusStartup(&Token, &StartupInput, &StartupOutput) != Ok) return;
  Running = true;
  // Without the background thread, older systems need the hook called.
  if (!IsWinVista() && StartupOutput.NotificationHook) StartupOutput.NotificationHook(&Token);
}

void ShutdownGDIPlus() {
  if (!Running) return;
  // The generic families belong to the unit: release them while GDI+ still runs.
  for (TGPFontFamily** f : {&GenericSansSerifFontFamily, &GenericSerifFontFamily, &GenericMonospaceFontFamily}) {
    // Deleting a family calls GdipDeleteFontFamily and then GdipFree, so this loop must come
    // before GdiplusShutdown. The slot is set to null afterwards so that Generic builds a new
    // family if GDI+ is started again.
    delete *f;
    *f = nullptr;
  }
  if (!IsWinVista() && StartupOutput.NotificationUnhook) StartupOutput.NotificationUnhook(Token);
  GdiplusShutdown(Token);
  // Clearing the flag makes a second shutdown a no-op and lets StartupGDIPlus start GDI+ afresh.
  Running = false;
}

bool GDIPlusRunning() { return Running; }

namespace {
// Ties GDI+ to the lifetime of the module: the constructor runs during static initialisation and
// the destructor during static destruction. Wrappers created by other static objects before this
// one still work, because operator new starts GDI+ when allocation fails.
struct UnitLifetime {
  UnitLifetime() { StartupGDIPlus(); }
  // A library leaves GDI+ to its host: shutting it down from a static
  // destructor while the host still draws would pull it from under the host.
  ~UnitLifetime() {
    if (!::IsLibrary) ShutdownGDIPlus();
  }
} TheUnit;
}  // namespace

}  // namespace ZuvGDIP


namespace {
// These helpers only reinterpret pointers; no data is converted. They hold as long as the TGP
// point and rectangle types keep the same members, order and sizes as their GDI+ counterparts. An
// extra field or a virtual method in one of them would make GDI+ read or write the wrong memory,
// most visibly in arrays. A null pointer stays null.
inline const PointF* PF(const TGPPointF* p) { return reinterpret_cast<const PointF*>(p); }
inline PointF* PF(TGPPointF* p) { return reinterpret_cast<PointF*>(p); }
inline const Gdiplus::Point* PI(const TGPPoint* p) { return reinterpret_cast<const Gdiplus::Point*>(p); }
inline Gdiplus::Point* PI(TGPPoint* p) { return reinterpret_cast<Gdiplus::Point*>(p); }
inline const RectF* RF(const TGPRectF* r) { return reinterpret_cast<const RectF*>(r); }
inline RectF* RF(TGPRectF* r) { return reinterpret_cast<RectF*>(r); }
inline const Gdiplus::Rect* RI(const TGPRect* r) { return reinterpret_cast<const Gdiplus::Rect*>(r); }
// Turns a nil wrapper into a null handle instead of dereferencing it. This suits arguments a call
// can do without, such as the string format, the image attributes or the matrix and pen of
// GetBounds.
template <class W>
auto N(W* w) -> decltype(w->GetNative()) { return w ? w->GetNative() : nullptr; }
// True when any of the objects a call cannot do without is nil or holds no
// native object (its creation failed). Such a call answers InvalidParameter
// and leaves GDI+ alone: GDI+ does not check every handle it is given, and
// a null path to draw faults inside its DLL.
template <class... W>
bool Missing(W*... w) {
  // The fold stops at the first argument that is nil or empty, so GetNative is not called on a nil
  // pointer.
  return ((!w || !w->GetNative()) || ...);
}
}  // namespace

// ---------------------------------------------------------------------------
void* TGdiplusBase::operator new(size_t Size) {
  // Wrapper objects live in memory from GdipAlloc, so they must be released through the matching
  // operator delete below and not by another allocator.
  void* p = F::GdipAlloc(Size);
  if (!p) {
    // Objects made after shut-down (destructors at exit) bring GDI+ back.
    ZuvGDIP::StartupGDIPlus();
    p = F::GdipAlloc(Size);
  }
  // Reached when the second attempt has failed as well. Throwing here means a new expression for a
  // wrapper does not yield null; failures to create the native object are reported through
  // GetLastStatus instead.
  if (!p) throw std::bad_alloc();
  return p;
}
void TGdiplusBase::operator delete(void* P) {
  if (P) F::GdipFree(P);
}

// Generates SetStatus, which returns the status it was given but stores it only if it is a
// failure. If DrawLine fails and a following DrawArc succeeds, DrawArc returns Ok while the field
// still holds the error of DrawLine. A later failure replaces an earlier one. The field name is a
// parameter because TGPStringFormat calls its field lastError.
#define STATUS_IMPL(Cls, field)             \
  Status Cls::SetStatus(Status s) {         \
    if (s != Ok) field = s;                 \
    return s;                               \
  }
// Generates GetLastStatus, which reads and clears: the first call after a failure returns it, the
// next returns Ok. Code that needs the value twice has to keep it.
#define LASTSTATUS_IMPL(Cls, field)         \
  Status Cls::GetLastStatus() {             \
    Status s = field;                       \
    field = Ok;                             \
    return s;                               \
  }

// ---------------------------------------------------------------------------
// TGPGraphics
STATUS_IMPL(TGPGraphics, lastResult)
LASTSTATUS_IMPL(TGPGraphics, lastResult)

TGPGraphics::TGPGraphics(HDC hdc) { lastResult = F::GdipCreateFromHDC(hdc, &nativeGraphics); }
// Makes a surface that draws into the image. For a nil or empty image nativeGraphics is left as it
// was and the failure shows only in GetLastStatus, since a constructor has no return value.
TGPGraphics::TGPGraphics(TGPImage* image) {
  if (Missing(image))
    lastResult = InvalidParameter;
  else
    lastResult = F::GdipGetImageGraphicsContext(image->GetNative(), &nativeGraphics);
}
TGPGraphics::~TGPGraphics() {
  if (nativeGraphics) F::GdipDeleteGraphics(nativeGraphics);
}
Status TGPGraphics::Flush(FlushIntention intention) { return SetStatus(F::GdipFlush(nativeGraphics, intention)); }
Status TGPGraphics::Clear(ARGB color) { return SetStatus(F::GdipGraphicsClear(nativeGraphics, color)); }
// Returns null if the call fails. The device context must be given back through ReleaseHDC before
// this object is used for drawing again, because GDI+ answers ObjectBusy in between.
HDC TGPGraphics::GetHDC() {
  HDC dc = nullptr;
  SetStatus(F::GdipGetDC(nativeGraphics, &dc));
  return dc;
}
void TGPGraphics::ReleaseHDC(HDC hdc) { SetStatus(F::GdipReleaseDC(nativeGraphics, hdc)); }
Status TGPGraphics::SetTextRenderingHint(TextRenderingHint mode) {
  return SetStatus(F::GdipSetTextRenderingHint(nativeGraphics, mode));
}
TextRenderingHint TGPGraphics::GetTextRenderingHint() {
  // The getters of these classes preset the result before the call, so a failed query returns a
  // defined value rather than an uninitialised one. Only GetLastStatus tells such a default from a
  // real answer.
  TextRenderingHint h = TextRenderingHintSystemDefault;
  SetStatus(F::GdipGetTextRenderingHint(nativeGraphics, &h));
  return h;
}
Status TGPGraphics::SetSmoothingMode(Integer mode) {
  return SetStatus(F::GdipSetSmoothingMode(nativeGraphics, SmoothingMode(mode)));
}
Integer TGPGraphics::GetSmoothingMode() {
  // Starts from the invalid mode, so a failed query cannot be mistaken for a real setting.
  SmoothingMode m = SmoothingModeInvalid;
  SetStatus(F::GdipGetSmoothingMode(nativeGraphics, &m));
  return Integer(m);
}
Status TGPGraphics::SetCompositingQuality(CompositingQuality q) {
  return SetStatus(F::GdipSetCompositingQuality(nativeGraphics, q));
}
CompositingQuality TGPGraphics::GetCompositingQuality() {
  CompositingQuality q = CompositingQualityDefault;
  SetStatus(F::GdipGetCompositingQuality(nativeGraphics, &q));
  return q;
}
// Replaces the world transform, whereas the Multiply, Translate, Rotate and Scale methods below
// combine with the one already set.
Status TGPGraphics::SetTransform(TGPMatrix* m) { return SetStatus(F::GdipSetWorldTransform(nativeGraphics, N(m))); }
Status TGPGraphics::MultiplyTransform(TGPMatrix* m, MatrixOrder order) {
  return SetStatus(F::GdipMultiplyWorldTransform(nativeGraphics, N(m), order));
}
// The order decides which transform a coordinate meets first. On top of a scale by 2, a
// translation of 10 moves the output by 20 when prepended, as it is scaled too, and by 10 when
// appended.
Status TGPGraphics::TranslateTransform(float dx, float dy, MatrixOrder order) {
  return SetStatus(F::GdipTranslateWorldTransform(nativeGraphics, dx, dy, order));
}
Status TGPGraphics::RotateTransform(float angle, MatrixOrder order) {
  return SetStatus(F::GdipRotateWorldTransform(nativeGraphics, angle, order));
}
Status TGPGraphics::ScaleTransform(float sx, float sy, MatrixOrder order) {
  return SetStatus(F::GdipScaleWorldTransform(nativeGraphics, sx, sy, order));
}
Status TGPGraphics::ResetTransform() { return SetStatus(F::GdipResetWorldTransform(nativeGraphics)); }
// The mode says how the region combines with the current clip, for example replacing it,
// intersecting it or being cut out of it.
Status TGPGraphics::SetClip(TGPRegion* region, CombineMode mode) {
  if (Missing(region)) return SetStatus(InvalidParameter);
  return SetStatus(F::GdipSetClipRegion(nativeGraphics, region->GetNative(), mode));
}
Status TGPGraphics::SetClip(TGPGraphicsPath* path, CombineMode mode) {
  if (Missing(path)) return SetStatus(InvalidParameter);
  return SetStatus(F::GdipSetClipPath(nativeGraphics, path->GetNative(), mode));
}
// Cuts the rectangle out of the current clip and leaves the rest of the clip in force, so
// successive calls add up until ResetClip.
Status TGPGraphics::ExcludeClip(const TGPRectF& r) {
  return SetStatus(F::GdipSetClipRect(nativeGraphics, r.X, r.Y, r.Width, r.Height, CombineModeExclude));
}
Status TGPGraphics::ExcludeClip(TGPRegion* region) {
  if (Missing(region)) return SetStatus(InvalidParameter);
  return SetStatus(F::GdipSetClipRegion(nativeGraphics, region->GetNative(), CombineModeExclude));
}
Status TGPGraphics::ResetClip() { return SetStatus(F::GdipResetClip(nativeGraphics)); }

Status TGPGraphics::DrawLine(TGPPen* pen, float x1, float y1, float x2, float y2) {
  if (Missing(pen)) return SetStatus(InvalidParameter);
  return SetStatus(F::GdipDrawLine(nativeGraphics, N(pen), x1, y1, x2, y2));
}
Status TGPGraphics::DrawArc(TGPPen* pen, float x, float y, float w, float h, float start, float sweep) {
  if (Missing(pen)) return SetStatus(InvalidParameter);
  return SetStatus(F::GdipDrawArc(nativeGraphics, N(pen), x, y, w, h, start, sweep));
}
// The rectangle overloads of the drawing methods only unpack the rectangle; the check of the pen
// or brush sits in the overload they forward to.
Status TGPGraphics::DrawArc(TGPPen* pen, const TGPRectF& r, float start, float sweep) {
  return DrawArc(pen, r.X, r.Y, r.Width, r.Height, start, sweep);
}
Status TGPGraphics::DrawBezier(TGPPen* pen, float x1, float y1, float x2, float y2, float x3, float y3,
                               float x4, float y4) {
  if (Missing(pen)) return SetStatus(InvalidParameter);
  return SetStatus(F::GdipDrawBezier(nativeGraphics, N(pen), x1, y1, x2, y2, x3, y3, x4, y4));
}
Status TGPGraphics::DrawBezier(TGPPen* pen, const TGPPointF& p1, const TGPPointF& p2, const TGPPointF& p3,
                               const TGPPointF& p4) {
  return DrawBezier(pen, p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y, p4.X, p4.Y);
}
Status TGPGraphics::DrawBeziers(TGPPen* pen, const TGPPointF* points, Integer count) {
  if (Missing(pen)) return SetStatus(InvalidParameter);
  return SetStatus(F::GdipDrawBeziers(nativeGraphics, N(pen), PF(points), count));
}
Status TGPGraphics::DrawRectangle(TGPPen* pen, float x, float y, float w, float h) {
  if (Missing(pen)) return SetStatus(InvalidParameter);
  return SetStatus(F::GdipDrawRectangle(nativeGraphics, N(pen), x, y, w, h));
}
Status TGPGraphics::DrawRectangle(TGPPen* pen, const TGPRectF& r) { return DrawRectangle(pen, r.X, r.Y, r.Width, r.Height); }
Status TGPGraphics::DrawEllipse(TGPPen* pen, float x, float y, float w, float h) {
  if (Missing(pen)) return SetStatus(InvalidParameter);
  return SetStatus(F::GdipDrawEllipse(nativeGraphics, N(pen), x, y, w, h));
}
Status TGPGraphics::DrawEllipse(TGPPen* pen, const TGPRectF& r) { return DrawEllipse(pen, r.X, r.Y, r.Width, r.Height); }
// The whole-number overload goes to the integer entry point. The four values must be of one kind:
// a call that mixes int and float arguments fits neither overload better and does not compile.
Status TGPGraphics::DrawEllipse(TGPPen* pen, Integer x, Integer y, Integer w, Integer h) {
  if (Missing(pen)) return SetStatus(InvalidParameter);
  return SetStatus(F::GdipDrawEllipseI(nativeGraphics, N(pen), x, y, w, h));
}
Status TGPGraphics::DrawEllipse(TGPPen* pen, const TGPRect& r) { return DrawEllipse(pen, r.X, r.Y, r.Width, r.Height); }
Status TGPGraphics::DrawPath(TGPPen* pen, TGPGraphicsPath* path) {
  // Both objects are checked in one call, so a path whose creation failed is stopped here with
  // InvalidParameter.
  if (Missing(pen, path)) return SetStatus(InvalidParameter);
  return SetStatus(F::GdipDrawPath(nativeGraphics, pen->GetNative(), path->GetNative()));
}
Status TGPGraphics::FillRectangle(TGPBrush* brush, float x, float y, float w, float h) {
  if (Missing(brush)) return SetStatus(InvalidParameter);
  return SetStatus(F::GdipFillRectangle(nativeGraphics, N(brush), x, y, w, h));
}
Status TGPGraphics::FillRectangle(TGPBrush* brush, const TGPRectF& r) {
  return FillRectangle(brush, r.X, r.Y, r.Width, r.Height);
}
// Without a mode, GDI+ fills by the alternate rule, so an area that the outline encloses twice
// stays empty. The overload with a FillMode can ask for winding, which fills such an area.
Status TGPGraphics::FillPolygon(TGPBrush* brush, const TGPPointF* points, Integer count) {
  if (Missing(brush)) return SetStatus(InvalidParameter);
  return SetStatus(F::GdipFillPolygon2(nativeGraphics, brush->GetNative(), PF(points), count));
}
Status TGPGraphics::FillPolygon(TGPBrush* brush, const TGPPointF* points, Integer count, FillMode mode) {
  if (Missing(brush)) return SetStatus(InvalidParameter);
  return SetStatus(F::GdipFillPolygon(nativeGraphics, brush->GetNative(), PF(points), count, mode));
}
Status TGPGraphics::FillPolygon(TGPBrush* brush, const TGPPoint* points, Integer count) {
  if (Missing(brush)) return SetStatus(InvalidParameter);
  return SetStatus(F::GdipFillPolygon2I(nativeGraphics, brush->GetNative(), PI(points), count));
}
Status TGPGraphics::FillPolygon(TGPBrush* brush, const TGPPoint* points, Integer count, FillMode mode) {
  if (Missing(brush)) return SetStatus(InvalidParameter);
  return SetStatus(F::GdipFillPolygonI(nativeGraphics, brush->GetNative(), PI(points), count, mode));
}
Status TGPGraphics::FillEllipse(TGPBrush* brush, float x, float y, float w, float h) {
  if (Missing(brush)) return SetStatus(InvalidParameter);
  return SetStatus(F::GdipFillEllipse(nativeGraphics, N(brush), x, y, w, h));
}
Status TGPGraphics::FillEllipse(TGPBrush* brush, const TGPRectF& r) { return FillEllipse(brush, r.X, r.Y, r.Width, r.Height); }
Status TGPGraphics::FillEllipse(TGPBrush* brush, Integer x, Integer y, Integer w, Integer h) {
  if (Missing(brush)) return SetStatus(InvalidParameter);
  return SetStatus(F::GdipFillEllipseI(nativeGraphics, N(brush), x, y, w, h));
}
Status TGPGraphics::FillEllipse(TGPBrush* brush, const TGPRect& r) { return FillEllipse(brush, r.X, r.Y, r.Width, r.Height); }
Status TGPGraphics::FillPath(TGPBrush* brush, TGPGraphicsPath* path) {
  if (Missing(brush, path)) return SetStatus(InvalidParameter);
  return SetStatus(F::GdipFillPath(nativeGraphics, brush->GetNative(), path->GetNative()));
}

Status TGPGraphics::DrawImage(TGPImage* image, float x, float y, float w, float h) {
  if (Missing(image)) return SetStatus(InvalidParameter);
  return SetStatus(F::GdipDrawImageRect(nativeGraphics, N(image), x, y, w, h));
}
Status TGPGraphics::DrawImage(TGPImage* image, const TGPRectF& r) { return DrawImage(image, r.X, r.Y, r.Width, r.Height); }
// Takes no size, so GDI+ uses the physical size of the image, derived from its resolution: an
// image 100 pixels wide at 96 dpi covers 125 pixels on a 120 dpi surface. Use an overload with
// width and height where the pixel size matters.
Status TGPGraphics::DrawImage(TGPImage* image, Integer x, Integer y) {
  if (Missing(image)) return SetStatus(InvalidParameter);
  return SetStatus(F::GdipDrawImageI(nativeGraphics, N(image), x, y));
}
// Draws the part of the image given by sx, sy, sw and sh, measured in srcUnit, scaled into d. The
// image is required; attrs may be nil, in which case the colours are not adjusted.
Status TGPGraphics::DrawImage(TGPImage* image, const TGPRectF& d, float sx, float sy, float sw, float sh,
                              Unit_ srcUnit, TGPImageAttributes* attrs, ImageAbort callback, void* data) {
  if (Missing(image)) return SetStatus(InvalidParameter);
  return SetStatus(F::GdipDrawImageRectRect(nativeGraphics, N(image), d.X, d.Y, d.Width, d.Height, sx, sy, sw,
                                            sh, srcUnit, N(attrs), callback, data));
}
// Calls the same floating-point function as DrawImage, but with whole coordinates, so the target
// edges are given in full units.
Status TGPGraphics::DrawImageRect(TGPImage* image, Integer x, Integer y, Integer w, Integer h) {
  if (Missing(image)) return SetStatus(InvalidParameter);
  return SetStatus(F::GdipDrawImageRect(nativeGraphics, N(image), float(x), float(y), float(w), float(h)));
}
Status TGPGraphics::DrawImageRect(TGPImage* image, const TGPRectF& r) {
  // A rectangle that is no number has no pixels to round to.
  if (!std::isfinite(r.X) || !std::isfinite(r.Y) || !std::isfinite(r.Width) || !std::isfinite(r.Height))
    return SetStatus(InvalidParameter);
  // Position and size are rounded separately, not the right and bottom edges. X 10.4 with width
  // 20.4 becomes 10 and 20, ending at 30, although the exact right edge, 30.8, is nearer to 31.
  return DrawImageRect(image, int(Round(r.X)), int(Round(r.Y)), int(Round(r.Width)), int(Round(r.Height)));
}

// The length parameter has no name because it is not used: the overloads pass on the size of the
// text itself, and the last one draws the whole text.
Status TGPGraphics::DrawString(const UnicodeString& text, Integer, TGPFont* font, const TGPPointF& origin,
                               TGPBrush* brush) {
  return DrawString(text, Integer(text.size()), font, origin, nullptr, brush);
}
Status TGPGraphics::DrawString(const UnicodeString& text, Integer, TGPFont* font, const TGPPointF& origin,
                               TGPStringFormat* format, TGPBrush* brush) {
  // A layout rectangle of zero width and height has no limits for GDI+, so the text starts at the
  // origin and is neither wrapped nor clipped.
  TGPRectF r{origin.X, origin.Y, 0, 0};
  return DrawString(text, Integer(text.size()), font, r, format, brush);
}
Status TGPGraphics::DrawString(const UnicodeString& text, Integer, TGPFont* font, const TGPRectF& layoutRect,
                               TGPStringFormat* format, TGPBrush* brush) {
  // A zero-terminated copy of the whole text: the length argument does not shorten it.
  std::vector<wchar_t> buf(text.begin(), text.end());
  buf.push_back(0);
  return SetStatus(F::GdipDrawString(nativeGraphics, buf.data(), Integer(text.size()), N(font), RF(&layoutRect),
                                     N(format), N(brush)));
}
// Measures at most length characters and writes the bounding rectangle to box. The pointers fitted
// and lines may be null; where given, they receive the number of characters that fit the layout
// rectangle and the number of lines.
Status TGPGraphics::MeasureString(const UnicodeString& text, Integer length, TGPFont* font,
                                  const TGPRectF& layoutRect, TGPStringFormat* format, TGPRectF& box,
                                  Integer* fitted, Integer* lines) {
  // Preset to zero so that the optional results have a defined value even when GDI+ fails before
  // filling them.
  INT f = 0, l = 0;
  // Never let GDI+ read past the text.
  if (length > Integer(text.size())) length = Integer(text.size());
  Status s = F::GdipMeasureString(nativeGraphics, text.c_str(), length, N(font), RF(&layoutRect), N(format),
                                  RF(&box), &f, &l);
  if (fitted) *fitted = f;
  if (lines) *lines = l;
  return SetStatus(s);
}
Status TGPGraphics::MeasureString(const UnicodeString& text, Integer length, TGPFont* font,
                                  const TGPPointF& origin, TGPStringFormat* format, TGPRectF& box) {
  TGPRectF r{origin.X, origin.Y, 0, 0};
  return MeasureString(text, length, font, r, format, box);
}
Status TGPGraphics::MeasureString(const UnicodeString& text, Integer length, TGPFont* font,
                                  const TGPRectF& layoutRect, TGPRectF& box) {
  return MeasureString(text, length, font, layoutRect, nullptr, box);
}

// Builds a GDI+ font from a VCL font and returns a new object that the caller must delete, as
// TextWidth, TextHeight and DrawText do. The result is never null, but it may hold no native font
// if creation failed.
TGPFont* TGPGraphics::MakeFont(TFont* font) {
  TGPFontFamily* family = new TGPFontFamily(font->GetName(), nullptr);
  Status st = family->GetLastStatus();
  // These two results mean GDI+ cannot use the named face, as happens with fonts that are not
  // TrueType or OpenType, so Arial takes its place. With another failure the empty family is kept
  // and the font made from it reports the error.
  if (st == FontFamilyNotFound || st == FontStyleNotFound) {
    delete family;
    family = new TGPFontFamily(L"Arial", nullptr);
  }
  // The bits are the GDI+ FontStyle values, so they can be combined freely: bold and underline
  // together give 1 + 4 = 5.
  Integer style = 0;
  const TFontStyles fs = font->GetStyle();
  if (fs.Contains(fsBold)) style |= 1;
  if (fs.Contains(fsItalic)) style |= 2;
  if (fs.Contains(fsUnderline)) style |= 4;
  if (fs.Contains(fsStrikeOut)) style |= 8;
  TGPFont* result = new TGPFont(family, float(font->GetSize()), style, UnitPoint);
  // The family is needed only while the font is being created; the finished GDI+ font does not
  // depend on this wrapper.
  delete family;
  return result;
}

Integer TGPGraphics::TextWidth(const UnicodeString& text, TFont* font) {
  TGPFont* f = MakeFont(font);
  TGPRectF box;
  // The layout of 10000 by 10000 is there to keep ordinary text from wrapping; a longer line would
  // break and the width would then be that of the widest line. The result includes the margin GDI+
  // adds around text, which DrawText takes off and this method does not.
  MeasureString(text, Integer(text.size()), f, TGPRectF{0, 0, 10000, 10000}, box);
  delete f;
  return int(Round(box.Width));
}
Integer TGPGraphics::TextHeight(const UnicodeString& text, TFont* font) {
  TGPFont* f = MakeFont(font);
  TGPRectF box;
  MeasureString(text, Integer(text.size()), f, TGPRectF{0, 0, 10000, 10000}, box);
  delete f;
  return int(Round(box.Height));
}

// Measures, fills and draws in up to three steps. With DT_CALCRECT or a background colour, rect is
// changed to fit the measured text; without DT_CALCRECT the text is also drawn. The return value
// is the height of rect, which is the caller's own height if nothing was measured.
Integer TGPGraphics::DrawText(const UnicodeString& text, Integer length, TRect& rect, TFont* font, UINT flags,
                              TColor background) {
  TGPFont* f = MakeFont(font);
  const Integer size = font->GetSize();
  // d is the part of the measured width treated as margin, and it grows with the font size. Sizes
  // up to 8 give 2, size 9 gives Round(0.67) + 2 = 3 and size 12 gives Round(2.67) + 2 = 5.
  int d = 2;
  if (size >= 9) d = int(Round((size - 8) / 1.5)) + 2;
  if ((flags & DT_CALCRECT) || background != clNone) {
    // A trailing space would not count in the measure; measure an "i" in its place.
    UnicodeString m = text;
    // Only the last character is replaced, and only in the copy used for measuring. A text made of
    // a single space is left alone.
    if (m.size() > 1 && m.back() == L' ') m.back() = L'i';
    // The extra 1000 lets a line run well past the right edge of rect, so the text is measured
    // rather than wrapped to the width the caller happened to pass in.
    TGPRectF layout{float(rect.Left), float(rect.Top), float(rect.Right - rect.Left + 1000),
                    float(rect.Bottom - rect.Top)};
    TGPRectF box;
    MeasureString(m, length, f, layout, box);
    // With Left at 10, a measured width of 50.3 and size 12, d is 5 and Right becomes 10 +
    // Round(45.3) = 55.
    rect.Right = rect.Left + int(Round(box.Width - d));
    rect.Bottom = rect.Top + int(Round(box.Height));
    if (background != clNone) {
      TGPSolidBrush b(ZuvGDIP::ColorToARGB(background));
      // Comes before the text so that the text lies on top. The fill uses the unrounded measure
      // and starts one pixel in from Left: with the numbers above it begins at 11 and is 46.3
      // wide.
      FillRectangle(&b, float(rect.Left + 1), float(rect.Top), box.Width - d + 1, box.Height);
    }
  }
  if (!(flags & DT_CALCRECT)) {
    TGPSolidBrush b(ZuvGDIP::ColorToARGB(font->GetColor()));
    DrawString(text, length, f, TGPPointF{float(rect.Left), float(rect.Top)}, &b);
  }
  delete f;
  return rect.Bottom - rect.Top;
}

// ---------------------------------------------------------------------------
// Brushes
STATUS_IMPL(TGPBrush, lastResult)
LASTSTATUS_IMPL(TGPBrush, lastResult)
TGPBrush::TGPBrush() { lastResult = NotImplemented; }
// Releases the native brush for the derived classes as well: they all store their handle in
// nativeBrush, and GdipDeleteBrush accepts any kind of brush.
TGPBrush::~TGPBrush() {
  if (nativeBrush) F::GdipDeleteBrush(nativeBrush);
}

// The default constructor of TGPBrush has already set lastResult to NotImplemented, so a derived
// constructor must assign the real result. The local variable is needed because the flat function
// wants a pointer to the concrete brush type, while the base stores the general one. It starts as
// null, so a failure leaves an empty brush.
TGPSolidBrush::TGPSolidBrush(ARGB color) {
  GpSolidFill* b = nullptr;
  lastResult = F::GdipCreateSolidFill(color, &b);
  nativeBrush = b;
}
ARGB TGPSolidBrush::GetColor() {
  ARGB c = 0;
  // The downcast is valid because the constructors of this class store a solid fill in
  // nativeBrush; the hatch getters below rely on the same rule for GpHatch.
  SetStatus(F::GdipGetSolidFillColor(static_cast<GpSolidFill*>(nativeBrush), &c));
  return c;
}

TGPHatchBrush::TGPHatchBrush(HatchStyle style, ARGB fore, ARGB back) {
  GpHatch* b = nullptr;
  lastResult = F::GdipCreateHatchBrush(style, fore, back, &b);
  nativeBrush = b;
}
HatchStyle TGPHatchBrush::GetHatchStyle() {
  HatchStyle s = HatchStyleHorizontal;
  SetStatus(F::GdipGetHatchStyle(static_cast<GpHatch*>(nativeBrush), &s));
  return s;
}
ARGB TGPHatchBrush::GetForegroundColor() {
  ARGB c = 0;
  SetStatus(F::GdipGetHatchForegroundColor(static_cast<GpHatch*>(nativeBrush), &c));
  return c;
}
ARGB TGPHatchBrush::GetBackgroundColor() {
  ARGB c = 0;
  SetStatus(F::GdipGetHatchBackgroundColor(static_cast<GpHatch*>(nativeBrush), &c));
  return c;
}

// Uses the whole image as the tile. The overloads with a rectangle cut the tile out of that part
// of the image.
TGPTextureBrush::TGPTextureBrush(TGPImage* image, WrapMode wrapMode) {
  GpTexture* t = nullptr;
  lastResult = Missing(image) ? InvalidParameter
                              : F::GdipCreateTexture(image->GetNative(), wrapMode, &t);
  nativeBrush = t;
}
TGPTextureBrush::TGPTextureBrush(TGPImage* image, WrapMode wrapMode, const TGPRectF& r)
    : TGPTextureBrush(image, wrapMode, r.X, r.Y, r.Width, r.Height) {}
TGPTextureBrush::TGPTextureBrush(TGPImage* image, WrapMode wrapMode, const TGPRect& r)
    : TGPTextureBrush(image, wrapMode, r.X, r.Y, r.Width, r.Height) {}
TGPTextureBrush::TGPTextureBrush(TGPImage* image, WrapMode wrapMode, float x, float y, float w, float h) {
  GpTexture* t = nullptr;
  lastResult = Missing(image) ? InvalidParameter
                              : F::GdipCreateTexture2(image->GetNative(), wrapMode, x, y, w, h, &t);
  nativeBrush = t;
}
TGPTextureBrush::TGPTextureBrush(TGPImage* image, WrapMode wrapMode, Integer x, Integer y, Integer w, Integer h) {
  GpTexture* t = nullptr;
  lastResult = Missing(image) ? InvalidParameter
                              : F::GdipCreateTexture2I(image->GetNative(), wrapMode, x, y, w, h, &t);
  nativeBrush = t;
}
// Takes image attributes in place of a wrap mode. A nil attrs is passed on as null, while a nil
// image is refused with InvalidParameter.
TGPTextureBrush::TGPTextureBrush(TGPImage* image, TGPImageAttributes* attrs, const TGPRectF& r) {
  GpTexture* t = nullptr;
  lastResult = Missing(image) ? InvalidParameter
                              : F::GdipCreateTextureIA(image->GetNative(), N(attrs), r.X, r.Y, r.Width, r.Height, &t);
  nativeBrush = t;
}
TGPTextureBrush::TGPTextureBrush(TGPImage* image, TGPImageAttributes* attrs, const TGPRect& r) {
  GpTexture* t = nullptr;
  lastResult = Missing(image) ? InvalidParameter
                              : F::GdipCreateTextureIAI(image->GetNative(), N(attrs), r.X, r.Y, r.Width, r.Height, &t);
  nativeBrush = t;
}
Status TGPTextureBrush::SetWrapMode(WrapMode mode) { return SetStatus(F::GdipSetTextureWrapMode(tex(), mode)); }
WrapMode TGPTextureBrush::GetWrapMode() {
  WrapMode m = WrapModeTile;
  SetStatus(F::GdipGetTextureWrapMode(tex(), &m));
  return m;
}
// Returns a new TGPImage that the caller must delete. An object comes back even on failure; it
// then holds the null handle and carries the same status as the brush.
TGPImage* TGPTextureBrush::GetImage() {
  GpImage* img = nullptr;
  Status s = SetStatus(F::GdipGetTextureImage(tex(), &img));
  return new TGPImage(img, s);
}
// Moves the tile pattern, not the shape being filled. The order has the same meaning as for the
// transforms of TGPGraphics.
Status TGPTextureBrush::TranslateTransform(float dx, float dy, MatrixOrder order) {
  return SetStatus(F::GdipTranslateTextureTransform(tex(), dx, dy, order));
}
Status TGPTextureBrush::ScaleTransform(float sx, float sy, MatrixOrder order) {
  return SetStatus(F::GdipScaleTextureTransform(tex(), sx, sy, order));
}
Status TGPTextureBrush::RotateTransform(float angle, MatrixOrder order) {
  return SetStatus(F::GdipRotateTextureTransform(tex(), angle, order));
}
Status TGPTextureBrush::ResetTransform() { return SetStatus(F::GdipResetTextureTransform(tex())); }

// WrapModeTile, used by all these constructors, repeats the gradient beyond its own extent: just
// past p2 the colour starts again at c1. A fill that reaches outside the gradient therefore shows
// a jump in colour instead of a continued c2.
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPPointF& p1, const TGPPointF& p2, ARGB c1, ARGB c2) {
  GpLineGradient* b = nullptr;
  lastResult = F::GdipCreateLineBrush(PF(&p1), PF(&p2), c1, c2, WrapModeTile, &b);
  nativeBrush = b;
}
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPPoint& p1, const TGPPoint& p2, ARGB c1, ARGB c2) {
  GpLineGradient* b = nullptr;
  lastResult = F::GdipCreateLineBrushI(PI(&p1), PI(&p2), c1, c2, WrapModeTile, &b);
  nativeBrush = b;
}
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRectF& r, ARGB c1, ARGB c2, LinearGradientMode mode) {
  GpLineGradient* b = nullptr;
  lastResult = F::GdipCreateLineBrushFromRect(RF(&r), c1, c2, mode, WrapModeTile, &b);
  nativeBrush = b;
}
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRect& r, ARGB c1, ARGB c2, LinearGradientMode mode) {
  GpLineGradient* b = nullptr;
  lastResult = F::GdipCreateLineBrushFromRectI(RI(&r), c1, c2, mode, WrapModeTile, &b);
  nativeBrush = b;
}
// The angle is in degrees. With scalable set, GDI+ adapts it to the proportions of the rectangle,
// so the same angle looks different in a wide rectangle than in a square one.
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRectF& r, ARGB c1, ARGB c2, float angle, bool scalable) {
  GpLineGradient* b = nullptr;
  lastResult = F::GdipCreateLineBrushFromRectWithAngle(RF(&r), c1, c2, angle, scalable, WrapModeTile, &b);
  nativeBrush = b;
}
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRect& r, ARGB c1, ARGB c2, float angle, bool scalable) {
  GpLineGradient* b = nullptr;
  lastResult = F::GdipCreateLineBrushFromRectWithAngleI(RI(&r), c1, c2, angle, scalable, WrapModeTile, &b);
  nativeBrush = b;
}
// Both arrays must hold count entries, the positions running from 0 to 1: three colours could use
// 0, 0.5 and 1. Null arrays and counts below 1 are refused before GDI+ reads them.
Status TGPLinearGradientBrush::SetInterpolationColors(const ARGB* colors, const float* positions, Integer count) {
  if (!colors || !positions || count <= 0) return SetStatus(InvalidParameter);
  return SetStatus(F::GdipSetLinePresetBlend(line(), colors, positions, count));
}
Status TGPLinearGradientBrush::SetGammaCorrection(bool use) {
  return SetStatus(F::GdipSetLineGammaCorrection(line(), use));
}

// The path outlines the area that the brush can colour. The surround colours belong to its points,
// which is why GetPointCount limits SetSurroundColors.
TGPPathGradientBrush::TGPPathGradientBrush(TGPGraphicsPath* path) {
  GpPathGradient* b = nullptr;
  lastResult = Missing(path) ? InvalidParameter : F::GdipCreatePathGradientFromPath(path->GetNative(), &b);
  nativeBrush = b;
}
Status TGPPathGradientBrush::SetCenterColor(ARGB c) { return SetStatus(F::GdipSetPathGradientCenterColor(pg(), c)); }
ARGB TGPPathGradientBrush::GetCenterColor() {
  ARGB c = 0;
  SetStatus(F::GdipGetPathGradientCenterColor(pg(), &c));
  return c;
}
Status TGPPathGradientBrush::SetCenterPoint(const TGPPointF& p) {
  return SetStatus(F::GdipSetPathGradientCenterPoint(pg(), PF(&p)));
}
Status TGPPathGradientBrush::SetCenterPoint(const TGPPoint& p) {
  return SetStatus(F::GdipSetPathGradientCenterPointI(pg(), PI(&p)));
}
Status TGPPathGradientBrush::GetCenterPoint(TGPPointF& p) {
  return SetStatus(F::GdipGetPathGradientCenterPoint(pg(), PF(&p)));
}
Status TGPPathGradientBrush::GetCenterPoint(TGPPoint& p) {
  return SetStatus(F::GdipGetPathGradientCenterPointI(pg(), PI(&p)));
}
Integer TGPPathGradientBrush::GetPointCount() {
  INT n = 0;
  SetStatus(F::GdipGetPathGradientPointCount(pg(), &n));
  return n;
}
// On entry count is the number of colours supplied; after success it is the number GDI+ used. A
// failed call leaves it unchanged.
Status TGPPathGradientBrush::SetSurroundColors(const ARGB* colors, Integer& count) {
  const Integer points = GetPointCount();
  // GetPointCount returns 0 when its query fails, so a brush that holds no usable native object
  // ends here too. With a path of 4 points, 5 colours are refused and 4 are passed on.
  if (!colors || count > points || points <= 0) return SetStatus(InvalidParameter);
  INT n = count;
  Status s = SetStatus(F::GdipSetPathGradientSurroundColorsWithCount(pg(), colors, &n));
  if (s == Ok) count = n;
  return s;
}
// On entry count is the capacity of colors; after success it is the number of entries written.
Status TGPPathGradientBrush::GetSurroundColors(ARGB* colors, Integer& count) {
  if (!colors) return SetStatus(InvalidParameter);
  INT have = 0;
  Status s = SetStatus(F::GdipGetPathGradientSurroundColorCount(pg(), &have));
  if (s != Ok) return s;
  // The array has to hold the full set, as GDI+ is asked for all of them at once: with 4 surround
  // colours, a capacity of 3 gives InsufficientBuffer and nothing is written. The same answer is
  // given when the brush reports no colours.
  if (count < have || have <= 0) return SetStatus(InsufficientBuffer);
  INT n = have;
  s = SetStatus(F::GdipGetPathGradientSurroundColorsWithCount(pg(), colors, &n));
  if (s == Ok) count = n;
  return s;
}
Status TGPPathGradientBrush::SetInterpolationColors(const ARGB* colors, const float* positions, Integer count) {
  if (!colors || !positions || count <= 0) return SetStatus(InvalidParameter);
  return SetStatus(F::GdipSetPathGradientPresetBlend(pg(), colors, positions, count));
}
Status TGPPathGradientBrush::SetGammaCorrection(bool use) {
  return SetStatus(F::GdipSetPathGradientGammaCorrection(pg(), use));
}
Status TGPPathGradientBrush::SetWrapMode(WrapMode mode) {
  return SetStatus(F::GdipSetPathGradientWrapMode(pg(), mode));
}

// ---------------------------------------------------------------------------
// TGPPen
STATUS_IMPL(TGPPen, lastResult)
LASTSTATUS_IMPL(TGPPen, lastResult)
TGPPen::TGPPen(ARGB color, float width) { lastResult = F::GdipCreatePen1(color, width, UnitWorld, &nativePen); }
// The width is in world units, so it follows the transform of the surface: a pen of width 1 draws
// 3 units thick under a scale of 3.
TGPPen::TGPPen(TGPBrush* brush, float width) {
  lastResult = Missing(brush) ? InvalidParameter
                              : F::GdipCreatePen2(brush->GetNative(), width, UnitWorld, &nativePen);
}
TGPPen::~TGPPen() {
  if (nativePen) F::GdipDeletePen(nativePen);
}
PenType TGPPen::GetPenType() {
  PenType t = PenTypeUnknown;
  SetStatus(F::GdipGetPenFillType(nativePen, &t));
  return t;
}
// Returns a new brush object that the caller must delete. It wraps the copy of the pen's brush
// that GDI+ hands out, so changing it affects the pen only after SetBrush.
TGPBrush* TGPPen::GetBrush() {
  const PenType t = GetPenType();
  GpBrush* b = nullptr;
  Status s = SetStatus(F::GdipGetPenBrushFill(nativePen, &b));
  // The wrapper class must match the native kind, because its methods cast the handle back to that
  // kind. Types without a case, path gradients among them, come back as a plain TGPBrush, which
  // can be used for drawing but has no methods of its own kind.
  switch (t) {
    case PenTypeSolidColor: return new TGPSolidBrush(b, s);
    case PenTypeHatchFill: return new TGPHatchBrush(b, s);
    case PenTypeTextureFill: return new TGPTextureBrush(b, s);
    case PenTypeLinearGradient: return new TGPLinearGradientBrush(b, s);
    default: return new TGPBrush(b, s);
  }
}
Status TGPPen::SetBrush(TGPBrush* brush) {
  if (Missing(brush)) return SetStatus(InvalidParameter);
  return SetStatus(F::GdipSetPenBrushFill(nativePen, brush->GetNative()));
}
Status TGPPen::SetDashStyle(DashStyle style) { return SetStatus(F::GdipSetPenDashStyle(nativePen, style)); }
DashStyle TGPPen::GetDashStyle() {
  DashStyle d = DashStyleSolid;
  SetStatus(F::GdipGetPenDashStyle(nativePen, &d));
  return d;
}
Status TGPPen::SetEndCap(LineCap cap) { return SetStatus(F::GdipSetPenEndCap(nativePen, cap)); }

// ---------------------------------------------------------------------------
// TGPGraphicsPath
STATUS_IMPL(TGPGraphicsPath, lastResult)
LASTSTATUS_IMPL(TGPGraphicsPath, lastResult)
TGPGraphicsPath::TGPGraphicsPath(FillMode mode) { lastResult = F::GdipCreatePath(mode, &nativePath); }
// points and types are parallel arrays of count entries; the type of a point says whether it
// starts a figure, ends a line or belongs to a Bezier curve.
TGPGraphicsPath::TGPGraphicsPath(const TGPPointF* points, const Byte* types, Integer count, FillMode mode) {
  lastResult = F::GdipCreatePath2(PF(points), types, count, mode, &nativePath);
}
TGPGraphicsPath::TGPGraphicsPath(const TGPPoint* points, const Byte* types, Integer count, FillMode mode) {
  lastResult = F::GdipCreatePath2I(PI(points), types, count, mode, &nativePath);
}
TGPGraphicsPath::~TGPGraphicsPath() {
  if (nativePath) F::GdipDeletePath(nativePath);
}
Status TGPGraphicsPath::Reset() { return SetStatus(F::GdipResetPath(nativePath)); }
// Joins the end of the current figure to its start. What is added afterwards begins a new figure;
// without this call a following line or arc is connected to the previous end point.
Status TGPGraphicsPath::CloseFigure() { return SetStatus(F::GdipClosePathFigure(nativePath)); }
Status TGPGraphicsPath::AddLine(float x1, float y1, float x2, float y2) {
  return SetStatus(F::GdipAddPathLine(nativePath, x1, y1, x2, y2));
}
Status TGPGraphicsPath::AddLine(const TGPPointF& a, const TGPPointF& b) { return AddLine(a.X, a.Y, b.X, b.Y); }
Status TGPGraphicsPath::AddLines(const TGPPointF* points, Integer count) {
  return SetStatus(F::GdipAddPathLine2(nativePath, PF(points), count));
}
// Adds a closed figure of its own, so no CloseFigure is needed, as with ellipses, pies and
// polygons.
Status TGPGraphicsPath::AddRectangle(const TGPRectF& r) {
  return SetStatus(F::GdipAddPathRectangle(nativePath, r.X, r.Y, r.Width, r.Height));
}
Status TGPGraphicsPath::AddRectangle(const TGPRect& r) {
  return SetStatus(F::GdipAddPathRectangleI(nativePath, r.X, r.Y, r.Width, r.Height));
}
// Angles are in degrees, measured clockwise from the x axis. An open figure is joined to the start
// of the arc by a straight line, so a rounded rectangle can be made from four arcs and one
// CloseFigure.
Status TGPGraphicsPath::AddArc(float x, float y, float w, float h, float start, float sweep) {
  return SetStatus(F::GdipAddPathArc(nativePath, x, y, w, h, start, sweep));
}
Status TGPGraphicsPath::AddArc(const TGPRectF& r, float start, float sweep) {
  return AddArc(r.X, r.Y, r.Width, r.Height, start, sweep);
}
Status TGPGraphicsPath::AddEllipse(float x, float y, float w, float h) {
  return SetStatus(F::GdipAddPathEllipse(nativePath, x, y, w, h));
}
Status TGPGraphicsPath::AddEllipse(const TGPRectF& r) { return AddEllipse(r.X, r.Y, r.Width, r.Height); }
Status TGPGraphicsPath::AddPie(float x, float y, float w, float h, float start, float sweep) {
  return SetStatus(F::GdipAddPathPie(nativePath, x, y, w, h, start, sweep));
}
Status TGPGraphicsPath::AddPie(const TGPRectF& r, float start, float sweep) {
  return AddPie(r.X, r.Y, r.Width, r.Height, start, sweep);
}
Status TGPGraphicsPath::AddPolygon(const TGPPointF* points, Integer count) {
  return SetStatus(F::GdipAddPathPolygon(nativePath, PF(points), count));
}
Status TGPGraphicsPath::AddPolygon(const TGPPoint* points, Integer count) {
  return SetStatus(F::GdipAddPathPolygonI(nativePath, PI(points), count));
}
Status TGPGraphicsPath::AddCurve(const TGPPointF* points, Integer count) {
  return SetStatus(F::GdipAddPathCurve(nativePath, PF(points), count));
}
// The tension controls how tightly the curve bends between the points; 0 gives straight lines.
Status TGPGraphicsPath::AddCurve(const TGPPointF* points, Integer count, float tension) {
  return SetStatus(F::GdipAddPathCurve2(nativePath, PF(points), count, tension));
}
Status TGPGraphicsPath::AddCurve(const TGPPoint* points, Integer count) {
  return SetStatus(F::GdipAddPathCurveI(nativePath, PI(points), count));
}
Status TGPGraphicsPath::AddBezier(const TGPPointF& p1, const TGPPointF& p2, const TGPPointF& p3, const TGPPointF& p4) {
  return AddBezier(p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y, p4.X, p4.Y);
}
Status TGPGraphicsPath::AddBezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
  return SetStatus(F::GdipAddPathBezier(nativePath, x1, y1, x2, y2, x3, y3, x4, y4));
}
Status TGPGraphicsPath::AddBezier(const TGPPoint& p1, const TGPPoint& p2, const TGPPoint& p3, const TGPPoint& p4) {
  return SetStatus(F::GdipAddPathBezierI(nativePath, p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y, p4.X, p4.Y));
}
Status TGPGraphicsPath::AddString(const UnicodeString& text, Integer length, TGPFontFamily* family, Integer style,
                                  float emSize, const TGPPointF& origin, TGPStringFormat* format) {
  // As in DrawString, the empty rectangle means that the text is placed at the origin without
  // wrapping or clipping.
  TGPRectF r{origin.X, origin.Y, 0, 0};
  return AddString(text, length, family, style, emSize, r, format);
}
Status TGPGraphicsPath::AddString(const UnicodeString& text, Integer length, TGPFontFamily* family, Integer style,
                                  float emSize, const TGPRectF& layoutRect, TGPStringFormat* format) {
  // Here length does shorten the text, unlike in TGPGraphics::DrawString; it is only kept from
  // reaching past the end. For a text of 5 characters a length of 9 becomes 5, while 3 stays 3.
  if (length > Integer(text.size())) length = Integer(text.size());
  return SetStatus(F::GdipAddPathString(nativePath, text.c_str(), length, N(family), style, emSize, RF(&layoutRect),
                                        N(format)));
}
Integer TGPGraphicsPath::GetPointCount() {
  INT n = 0;
  SetStatus(F::GdipGetPointCount(nativePath, &n));
  return n;
}
// The array must have room for count points. Take count from GetPointCount, and use the same value
// for GetPathTypes so that both arrays match entry by entry.
Status TGPGraphicsPath::GetPathPoints(TGPPointF* points, Integer count) {
  return SetStatus(F::GdipGetPathPoints(nativePath, PF(points), count));
}
Status TGPGraphicsPath::GetPathTypes(Byte* types, Integer count) {
  return SetStatus(F::GdipGetPathTypes(nativePath, types, count));
}
// matrix and pen may be nil. With a matrix the bounds are those of the transformed path; with a
// pen they also allow for the width of its outline.
Status TGPGraphicsPath::GetBounds(TGPRectF& bounds, TGPMatrix* matrix, TGPPen* pen) {
  return SetStatus(F::GdipGetPathWorldBounds(nativePath, RF(&bounds), N(matrix), N(pen)));
}

// ---------------------------------------------------------------------------
// TGPMatrix
STATUS_IMPL(TGPMatrix, lastResult)
LASTSTATUS_IMPL(TGPMatrix, lastResult)
TGPMatrix::TGPMatrix() { lastResult = F::GdipCreateMatrix(&nativeMatrix); }
TGPMatrix::TGPMatrix(float m11, float m12, float m21, float m22, float dx, float dy) {
  lastResult = F::GdipCreateMatrix2(m11, m12, m21, m22, dx, dy, &nativeMatrix);
}
// Builds the transform that maps rect onto a parallelogram. dstplg must hold three points, the
// images of the upper-left, upper-right and lower-left corners; the fourth corner follows from
// them.
TGPMatrix::TGPMatrix(const TGPRectF& rect, const TGPPointF* dstplg) {
  lastResult = F::GdipCreateMatrix3(RF(&rect), PF(dstplg), &nativeMatrix);
}
TGPMatrix::TGPMatrix(const TGPRect& rect, const TGPPoint* dstplg) {
  lastResult = F::GdipCreateMatrix3I(RI(&rect), PI(dstplg), &nativeMatrix);
}
TGPMatrix::~TGPMatrix() {
  if (nativeMatrix) F::GdipDeleteMatrix(nativeMatrix);
}
// Returns null on failure, with the reason kept in this matrix, whereas TGPImageAttributes::Clone
// returns an object in either case. The caller owns the copy.
TGPMatrix* TGPMatrix::Clone() {
  GpMatrix* m = nullptr;
  if (SetStatus(F::GdipCloneMatrix(nativeMatrix, &m)) != Ok) return nullptr;
  return new TGPMatrix(m, Ok);
}
// m must have room for six values, in the order m11, m12, m21, m22, dx, dy. This is why OffsetX
// reads index 4 and OffsetY index 5.
Status TGPMatrix::GetElements(float* m) { return SetStatus(F::GdipGetMatrixElements(nativeMatrix, m)); }
Status TGPMatrix::SetElements(float m11, float m12, float m21, float m22, float dx, float dy) {
  return SetStatus(F::GdipSetMatrixElements(nativeMatrix, m11, m12, m21, m22, dx, dy));
}
float TGPMatrix::OffsetX() {
  float e[6];
  return GetElements(e) == Ok ? e[4] : 0.0f;
}
float TGPMatrix::OffsetY() {
  float e[6];
  return GetElements(e) == Ok ? e[5] : 0.0f;
}
// Writes the identity matrix: scale 1 on both axes, no shear and no offset.
Status TGPMatrix::Reset() { return SetElements(1, 0, 0, 1, 0, 0); }
Status TGPMatrix::Multiply(TGPMatrix* m, MatrixOrder order) {
  return SetStatus(F::GdipMultiplyMatrix(nativeMatrix, N(m), order));
}
Status TGPMatrix::Translate(float dx, float dy, MatrixOrder order) {
  return SetStatus(F::GdipTranslateMatrix(nativeMatrix, dx, dy, order));
}
Status TGPMatrix::Scale(float sx, float sy, MatrixOrder order) {
  return SetStatus(F::GdipScaleMatrix(nativeMatrix, sx, sy, order));
}
Status TGPMatrix::Rotate(float angle, MatrixOrder order) {
  return SetStatus(F::GdipRotateMatrix(nativeMatrix, angle, order));
}
// Rotates about the point c by moving c to the origin, rotating and moving back. A turn of 90
// degrees about (10, 0) takes (11, 0) to (1, 0), then to (0, 1) and finally to (10, 1). The return
// value is that of the last step; a failure in an earlier one is kept for GetLastStatus.
Status TGPMatrix::RotateAt(float angle, const TGPPointF& c, MatrixOrder order) {
  if (order == MatrixOrderAppend) {
    SetStatus(F::GdipTranslateMatrix(nativeMatrix, -c.X, -c.Y, order));
    SetStatus(F::GdipRotateMatrix(nativeMatrix, angle, order));
    return SetStatus(F::GdipTranslateMatrix(nativeMatrix, c.X, c.Y, order));
  }
  // When prepending, the step added last is applied to a point first, so the same three moves are
  // issued in reverse. Using the order of the append branch here would turn the points about -c
  // instead.
  SetStatus(F::GdipTranslateMatrix(nativeMatrix, c.X, c.Y, order));
  SetStatus(F::GdipRotateMatrix(nativeMatrix, angle, order));
  return SetStatus(F::GdipTranslateMatrix(nativeMatrix, -c.X, -c.Y, order));
}
Status TGPMatrix::Shear(float sx, float sy, MatrixOrder order) {
  return SetStatus(F::GdipShearMatrix(nativeMatrix, sx, sy, order));
}
Status TGPMatrix::Invert() { return SetStatus(F::GdipInvertMatrix(nativeMatrix)); }
// Works in place: the n points are overwritten with their transformed positions.
Status TGPMatrix::TransformPoints(TGPPointF* p, Integer n) { return SetStatus(F::GdipTransformMatrixPoints(nativeMatrix, PF(p), n)); }
Status TGPMatrix::TransformPoints(TGPPoint* p, Integer n) { return SetStatus(F::GdipTransformMatrixPointsI(nativeMatrix, PI(p), n)); }
// Ignores the offset of the matrix, as suits directions and distances. Under a pure shift by (5,
// 5) the point (1, 2) becomes (6, 7), but the vector (1, 2) stays as it is.
Status TGPMatrix::TransformVectors(TGPPointF* p, Integer n) {
  return SetStatus(F::GdipVectorTransformMatrixPoints(nativeMatrix, PF(p), n));
}
Status TGPMatrix::TransformVectors(TGPPoint* p, Integer n) {
  return SetStatus(F::GdipVectorTransformMatrixPointsI(nativeMatrix, PI(p), n));
}
bool TGPMatrix::IsInvertible() {
  // Preset to FALSE, so a failed query reads as not invertible. IsIdentity follows the same
  // pattern.
  BOOL b = FALSE;
  SetStatus(F::GdipIsMatrixInvertible(nativeMatrix, &b));
  return b != FALSE;
}
bool TGPMatrix::IsIdentity() {
  BOOL b = FALSE;
  SetStatus(F::GdipIsMatrixIdentity(nativeMatrix, &b));
  return b != FALSE;
}

// ---------------------------------------------------------------------------
// TGPRegion
STATUS_IMPL(TGPRegion, lastResult)
LASTSTATUS_IMPL(TGPRegion, lastResult)
TGPRegion::TGPRegion(const TGPRectF& r) { lastResult = F::GdipCreateRegionRect(RF(&r), &nativeRegion); }
// The region takes the area inside the path; a nil or empty path leaves the region without a
// native object, and methods that need a region then refuse it.
TGPRegion::TGPRegion(TGPGraphicsPath* path) {
  lastResult = Missing(path) ? InvalidParameter : F::GdipCreateRegionPath(path->GetNative(), &nativeRegion);
}
TGPRegion::~TGPRegion() {
  if (nativeRegion) F::GdipDeleteRegion(nativeRegion);
}
// Enlarges this region in place; Exclude below cuts the path out of it in the same way.
Status TGPRegion::Union(TGPGraphicsPath* path) {
  if (Missing(path)) return SetStatus(InvalidParameter);
  return SetStatus(F::GdipCombineRegionPath(nativeRegion, N(path), CombineModeUnion));
}
Status TGPRegion::Union(const TGPRectF& r) {
  return SetStatus(F::GdipCombineRegionRect(nativeRegion, RF(&r), CombineModeUnion));
}
Status TGPRegion::Exclude(TGPGraphicsPath* path) {
  if (Missing(path)) return SetStatus(InvalidParameter);
  return SetStatus(F::GdipCombineRegionPath(nativeRegion, path->GetNative(), CombineModeExclude));
}

// ---------------------------------------------------------------------------
// TGPImage / TGPBitmap
STATUS_IMPL(TGPImage, lastResult)
LASTSTATUS_IMPL(TGPImage, lastResult)
TGPImage::TGPImage(const UnicodeString& filename, bool icm) {
  // With icm set, GDI+ applies the colour profile embedded in the image. GDI+ keeps the file open
  // until the image is disposed of, so the same file cannot be overwritten through Save while this
  // object exists.
  lastResult = icm ? F::GdipLoadImageFromFileICM(filename.c_str(), &nativeImage)
                   : F::GdipLoadImageFromFile(filename.c_str(), &nativeImage);
}
TGPImage::TGPImage(IStream* stream, bool icm) {
  // GDI+ may read pixel data later than this call, so the stream has to remain usable while the
  // image exists.
  lastResult = icm ? F::GdipLoadImageFromStreamICM(stream, &nativeImage)
                   : F::GdipLoadImageFromStream(stream, &nativeImage);
}
TGPImage::~TGPImage() {
  if (nativeImage) F::GdipDisposeImage(nativeImage);
}
// Tells which kind of data the image was loaded from. An image created in memory reports
// ifMemoryBMP. A failed query and an identifier outside the table both give ifUndefined, but only
// the failure is recorded in the status.
TGPImageFormat TGPImage::GetFormat() {
  GUID g{};
  if (SetStatus(F::GdipGetImageRawFormat(nativeImage, &g)) != Ok) return ifUndefined;
  namespace Z = ZuvGDIP;
  const std::pair<const GUID*, TGPImageFormat> table[] = {
      {&Z::ImageFormatMemoryBMP, ifMemoryBMP}, {&Z::ImageFormatBMP, ifBMP},   {&Z::ImageFormatEMF, ifEMF},
      {&Z::ImageFormatWMF, ifWMF},             {&Z::ImageFormatJPEG, ifJPEG}, {&Z::ImageFormatPNG, ifPNG},
      {&Z::ImageFormatGIF, ifGIF},             {&Z::ImageFormatTIFF, ifTIFF}, {&Z::ImageFormatEXIF, ifEXIF},
      {&Z::ImageFormatIcon, ifIcon}};
  for (auto& e : table)
    if (IsEqualGUID(g, *e.first)) return e.second;
  return ifUndefined;
}
UINT TGPImage::GetWidth() {
  UINT w = 0;
  SetStatus(F::GdipGetImageWidth(nativeImage, &w));
  return w;
}
UINT TGPImage::GetHeight() {
  UINT h = 0;
  SetStatus(F::GdipGetImageHeight(nativeImage, &h));
  return h;
}
PixelFormat TGPImage::GetPixelFormat() {
  PixelFormat f = 0;
  SetStatus(F::GdipGetImagePixelFormat(nativeImage, &f));
  return f;
}
// GDI+ stores the bits per pixel in the second byte of the format value. PixelFormat32bppARGB is
// 0x26200A; shifted right by 8 it is 0x2620, and the mask leaves 0x20, which is 32. A failed query
// gives 0.
UINT TGPImage::GetPixelDepth() { return (GetPixelFormat() >> 8) & 0xFF; }
// This and HasPalette test flag bits of the format value, so they describe the format and not the
// pixels: an image with an alpha channel may still be fully opaque.
bool TGPImage::HasAlphaChannel() { return (GetPixelFormat() & PixelFormatAlpha) != 0; }
bool TGPImage::HasPalette() { return (GetPixelFormat() & PixelFormatIndexed) != 0; }
// Returns a new image for the caller to delete, also on failure, when it holds no native object
// and carries the status. The null arguments mean that the operation cannot be cancelled by a
// callback.
TGPImage* TGPImage::GetThumbnailImage(UINT w, UINT h) {
  GpImage* t = nullptr;
  Status s = SetStatus(F::GdipGetImageThumbnail(nativeImage, w, h, &t, nullptr, nullptr));
  return new TGPImage(t, s);
}
Status TGPImage::RotateFlip(RotateFlipType type) { return SetStatus(F::GdipImageRotateFlip(nativeImage, type)); }
// encoder is the class identifier of an installed GDI+ encoder, not one of the image format
// identifiers above. params may be null to use the encoder's defaults.
Status TGPImage::Save(const UnicodeString& filename, const CLSID& encoder, const EncoderParameters* params) {
  return SetStatus(F::GdipSaveImageToFile(nativeImage, filename.c_str(), &encoder, params));
}
Status TGPImage::Save(IStream* stream, const CLSID& encoder, const EncoderParameters* params) {
  return SetStatus(F::GdipSaveImageToStream(nativeImage, stream, &encoder, params));
}
// Adds a frame to the file or stream of an earlier Save, which must have been told through its
// parameters that more frames follow.
Status TGPImage::SaveAdd(const EncoderParameters* params) { return SetStatus(F::GdipSaveAdd(nativeImage, params)); }

TGPBitmap::TGPBitmap(IStream* stream, bool icm) {
  GpBitmap* b = nullptr;
  lastResult = icm ? F::GdipCreateBitmapFromStreamICM(stream, &b) : F::GdipCreateBitmapFromStream(stream, &b);
  nativeImage = b;
}
// The null data pointer makes GDI+ allocate the pixels itself, and a stride of 0 goes with it. The
// memory belongs to the native bitmap and is freed by the destructor of TGPImage.
TGPBitmap::TGPBitmap(Integer width, Integer height, PixelFormat format) {
  GpBitmap* b = nullptr;
  lastResult = F::GdipCreateBitmapFromScan0(width, height, 0, format, nullptr, &b);
  nativeImage = b;
}
// Creates a separate GDI bitmap, blending transparent pixels with the background colour. The
// caller owns hbm and has to release it with DeleteObject.
Status TGPBitmap::GetHBITMAP(ARGB background, HBITMAP& hbm) {
  return SetStatus(F::GdipCreateHBITMAPFromBitmap(bmp(), &hbm, background));
}
Status TGPBitmap::GetPixel(Integer x, Integer y, ARGB& c) { return SetStatus(F::GdipBitmapGetPixel(bmp(), x, y, &c)); }
Status TGPBitmap::SetPixel(Integer x, Integer y, ARGB c) { return SetStatus(F::GdipBitmapSetPixel(bmp(), x, y, c)); }

// ---------------------------------------------------------------------------
// Fonts
LASTSTATUS_IMPL(TGPFontCollection, lastResult)
LASTSTATUS_IMPL(TGPFontFamily, lastResult)

TGPFontFamily::TGPFontFamily(const UnicodeString& name, TGPFontCollection* collection) {
  // A nil collection makes GDI+ search the fonts installed on the system.
  lastResult = F::GdipCreateFontFamilyFromName(name.c_str(), N(collection), &nativeFamily);
}
TGPFontFamily::~TGPFontFamily() {
  if (nativeFamily) F::GdipDeleteFontFamily(nativeFamily);
}
UnicodeString TGPFontFamily::GetFamilyName() {
  // LF_FACESIZE is the length GDI+ expects for this buffer, with the closing zero included.
  // LANG_NEUTRAL asks for the name in the default language.
  WCHAR buf[LF_FACESIZE] = {};
  Status s = F::GdipGetFamilyName(nativeFamily, buf, LANG_NEUTRAL);
  if (s != Ok) lastResult = s;
  return s == Ok ? UnicodeString(buf) : UnicodeString();
}
// Returns the shared family in Slot, asking GDI+ for it through Get on the first call only. The
// object belongs to the unit and lives until ShutdownGDIPlus, so callers must neither delete it
// nor keep it beyond that point.
TGPFontFamily* TGPFontFamily::Generic(TGPFontFamily*& Slot, Status(WINGDIPAPI* Get)(GpFontFamily**)) {
  if (!Slot) {
    GpFontFamily* f = nullptr;
    Status s = Get(&f);
    Slot = new TGPFontFamily(f, s);
  }
  return Slot;
}
TGPFontFamily* TGPFontFamily::GenericSansSerif() {
  return Generic(ZuvGDIP::GenericSansSerifFontFamily, F::GdipGetGenericFontFamilySansSerif);
}
TGPFontFamily* TGPFontFamily::GenericSerif() {
  return Generic(ZuvGDIP::GenericSerifFontFamily, F::GdipGetGenericFontFamilySerif);
}
TGPFontFamily* TGPFontFamily::GenericMonospace() {
  return Generic(ZuvGDIP::GenericMonospaceFontFamily, F::GdipGetGenericFontFamilyMonospace);
}

STATUS_IMPL(TGPFont, lastResult)
LASTSTATUS_IMPL(TGPFont, lastResult)
TGPFont::TGPFont(TGPFontFamily* family, float emSize, Integer style, Unit_ unit) {
  lastResult = F::GdipCreateFont(N(family), emSize, style, unit, &nativeFont);
}
// Creates the font by face name and falls back to the generic sans serif family if the face or the
// style is not available, so the text can still be drawn.
TGPFont::TGPFont(const UnicodeString& familyName, float emSize, Integer style, Unit_ unit,
                 TGPFontCollection* collection) {
  GpFontFamily* fam = nullptr;
  lastResult = F::GdipCreateFontFamilyFromName(familyName.c_str(), N(collection), &fam);
  if (lastResult == Ok) lastResult = F::GdipCreateFont(fam, emSize, style, unit, &nativeFont);
  // The native family is a local helper and is released on both paths; the font no longer needs
  // it.
  if (fam) F::GdipDeleteFontFamily(fam);
  if (lastResult != Ok) {
    if (nativeFont) F::GdipDeleteFont(nativeFont);
    nativeFont = nullptr;
    // Size, style and unit stay as requested. The status of this attempt replaces the first one,
    // so after a successful fallback GetLastStatus returns Ok and only GetFamilyName shows that
    // another face is in use.
    lastResult = F::GdipCreateFont(N(TGPFontFamily::GenericSansSerif()), emSize, style, unit, &nativeFont);
  }
}
TGPFont::~TGPFont() {
  if (nativeFont) F::GdipDeleteFont(nativeFont);
}
float TGPFont::GetSize() {
  REAL s = 0;
  SetStatus(F::GdipGetFontSize(nativeFont, &s));
  return s;
}
Integer TGPFont::GetStyle() {
  INT s = 0;
  SetStatus(F::GdipGetFontStyle(nativeFont, &s));
  return s;
}
// Asks the native font for its family and reads the name from that. Any failure gives an empty
// text, with the cause kept in the status.
UnicodeString TGPFont::GetFamilyName() {
  GpFontFamily* fam = nullptr;
  if (SetStatus(F::GdipGetFamily(nativeFont, &fam)) != Ok || !fam) return UnicodeString();
  WCHAR buf[LF_FACESIZE] = {};
  Status s = SetStatus(F::GdipGetFamilyName(fam, buf, LANG_NEUTRAL));
  // GDI+ handed out this family for the caller to release. It is freed after the name has been
  // copied and before the result is tested, so the failure path does not leak it.
  F::GdipDeleteFontFamily(fam);
  return s == Ok ? UnicodeString(buf) : UnicodeString();
}

// ---------------------------------------------------------------------------
// TGPStringFormat
STATUS_IMPL(TGPStringFormat, lastError)
LASTSTATUS_IMPL(TGPStringFormat, lastError)
TGPStringFormat::TGPStringFormat(Integer flags, LANGID language) {
  lastError = F::GdipCreateStringFormat(flags, language, &nativeFormat);
}
// Makes an independent copy, so later changes to one format do not affect the other.
TGPStringFormat::TGPStringFormat(TGPStringFormat* format) {
  lastError = F::GdipCloneStringFormat(N(format), &nativeFormat);
}
TGPStringFormat::~TGPStringFormat() {
  if (nativeFormat) F::GdipDeleteStringFormat(nativeFormat);
}
Status TGPStringFormat::SetAlignment(StringAlignment a) { return SetStatus(F::GdipSetStringFormatAlign(nativeFormat, a)); }
StringAlignment TGPStringFormat::GetAlignment() {
  StringAlignment a = StringAlignmentNear;
  SetStatus(F::GdipGetStringFormatAlign(nativeFormat, &a));
  return a;
}
// Sets the placement across the lines, which is vertical for ordinary horizontal text, while
// SetAlignment works along the line. Both refer to the layout rectangle.
Status TGPStringFormat::SetLineAlignment(StringAlignment a) {
  return SetStatus(F::GdipSetStringFormatLineAlign(nativeFormat, a));
}
StringAlignment TGPStringFormat::GetLineAlignment() {
  StringAlignment a = StringAlignmentNear;
  SetStatus(F::GdipGetStringFormatLineAlign(nativeFormat, &a));
  return a;
}
// Replaces the whole set of flags. To add one, combine it with the result of GetFormatFlags first.
Status TGPStringFormat::SetFormatFlags(Integer flags) { return SetStatus(F::GdipSetStringFormatFlags(nativeFormat, flags)); }
Integer TGPStringFormat::GetFormatFlags() {
  INT f = 0;
  SetStatus(F::GdipGetStringFormatFlags(nativeFormat, &f));
  return f;
}
Status TGPStringFormat::SetTrimming(StringTrimming t) { return SetStatus(F::GdipSetStringFormatTrimming(nativeFormat, t)); }
StringTrimming TGPStringFormat::GetTrimming() {
  StringTrimming t = StringTrimmingNone;
  SetStatus(F::GdipGetStringFormatTrimming(nativeFormat, &t));
  return t;
}
// The flat function takes a plain integer, hence the cast here and the cast back in
// GetHotkeyPrefix. The setting decides whether an ampersand in the text is drawn as it is,
// underlines the next character or is just hidden.
Status TGPStringFormat::SetHotkeyPrefix(HotkeyPrefix p) {
  return SetStatus(F::GdipSetStringFormatHotkeyPrefix(nativeFormat, INT(p)));
}
HotkeyPrefix TGPStringFormat::GetHotkeyPrefix() {
  INT p = 0;
  SetStatus(F::GdipGetStringFormatHotkeyPrefix(nativeFormat, &p));
  return HotkeyPrefix(p);
}

// ---------------------------------------------------------------------------
// TGPImageAttributes
STATUS_IMPL(TGPImageAttributes, lastResult)
LASTSTATUS_IMPL(TGPImageAttributes, lastResult)
TGPImageAttributes::TGPImageAttributes() { lastResult = F::GdipCreateImageAttributes(&nativeImageAttr); }
TGPImageAttributes::~TGPImageAttributes() {
  if (nativeImageAttr) F::GdipDisposeImageAttributes(nativeImageAttr);
}
// Returns a new object even if the copy fails; check its GetLastStatus, as the result is not null
// in that case. The caller must delete it.
TGPImageAttributes* TGPImageAttributes::Clone() {
  GpImageAttributes* c = nullptr;
  Status s = SetStatus(F::GdipCloneImageAttributes(nativeImageAttr, &c));
  return new TGPImageAttributes(c, s);
}
// A short name for the handle, valid only for the methods below and undefined again after them.
#define IA nativeImageAttr
// Setting a category to identity turns off colour adjustment for it, even where the default
// category has settings. Reset instead removes its settings, so that it follows the default
// category again.
Status TGPImageAttributes::SetToIdentity(ColorAdjustType t) { return SetStatus(F::GdipSetImageAttributesToIdentity(IA, t)); }
Status TGPImageAttributes::Reset(ColorAdjustType t) { return SetStatus(F::GdipResetImageAttributes(IA, t)); }
// The TRUE argument switches the adjustment on. The Set and Clear pairs below share one flat
// function and differ in this flag; they act on category t alone, so a setting must be cleared
// with the same t it was made with.
Status TGPImageAttributes::SetColorMatrix(const ColorMatrix& m, ColorMatrixFlags f, ColorAdjustType t) {
  return SetStatus(F::GdipSetImageAttributesColorMatrix(IA, t, TRUE, &m, nullptr, f));
}
Status TGPImageAttributes::ClearColorMatrix(ColorAdjustType t) {
  return SetStatus(F::GdipSetImageAttributesColorMatrix(IA, t, FALSE, nullptr, nullptr, ColorMatrixFlagsDefault));
}
// The second matrix is meant for grey shades, and the flags decide whether greys use it, use the
// first one or are left unadjusted.
Status TGPImageAttributes::SetColorMatrices(const ColorMatrix& m, const ColorMatrix& g, ColorMatrixFlags f,
                                            ColorAdjustType t) {
  return SetStatus(F::GdipSetImageAttributesColorMatrix(IA, t, TRUE, &m, &g, f));
}
// Can share ClearColorMatrix because the FALSE flag drops the colour matrix and the grey matrix
// together.
Status TGPImageAttributes::ClearColorMatrices(ColorAdjustType t) { return ClearColorMatrix(t); }
Status TGPImageAttributes::SetThreshold(float v, ColorAdjustType t) {
  return SetStatus(F::GdipSetImageAttributesThreshold(IA, t, TRUE, v));
}
Status TGPImageAttributes::ClearThreshold(ColorAdjustType t) {
  // The 0 is only a filler: with the flag at FALSE the value is not used. The same goes for the
  // values passed by ClearGamma, ClearColorKey and ClearOutputChannel.
  return SetStatus(F::GdipSetImageAttributesThreshold(IA, t, FALSE, 0));
}
Status TGPImageAttributes::SetGamma(float g, ColorAdjustType t) { return SetStatus(F::GdipSetImageAttributesGamma(IA, t, TRUE, g)); }
Status TGPImageAttributes::ClearGamma(ColorAdjustType t) { return SetStatus(F::GdipSetImageAttributesGamma(IA, t, FALSE, 0)); }
// Suspends colour adjustment for the category without discarding its settings; ClearNoOp puts them
// back into force.
Status TGPImageAttributes::SetNoOp(ColorAdjustType t) { return SetStatus(F::GdipSetImageAttributesNoOp(IA, t, TRUE)); }
Status TGPImageAttributes::ClearNoOp(ColorAdjustType t) { return SetStatus(F::GdipSetImageAttributesNoOp(IA, t, FALSE)); }
// Colours whose red, green and blue each lie between those of lo and hi are drawn transparent.
// Passing the same colour twice keys out exactly that colour.
Status TGPImageAttributes::SetColorKey(ARGB lo, ARGB hi, ColorAdjustType t) {
  return SetStatus(F::GdipSetImageAttributesColorKeys(IA, t, TRUE, lo, hi));
}
Status TGPImageAttributes::ClearColorKey(ColorAdjustType t) {
  return SetStatus(F::GdipSetImageAttributesColorKeys(IA, t, FALSE, 0, 0));
}
Status TGPImageAttributes::SetOutputChannel(ColorChannelFlags f, ColorAdjustType t) {
  return SetStatus(F::GdipSetImageAttributesOutputChannel(IA, t, TRUE, f));
}
Status TGPImageAttributes::ClearOutputChannel(ColorAdjustType t) {
  return SetStatus(F::GdipSetImageAttributesOutputChannel(IA, t, FALSE, ColorChannelFlagsLast));
}
Status TGPImageAttributes::SetOutputChannelColorProfile(const UnicodeString& f, ColorAdjustType t) {
  return SetStatus(F::GdipSetImageAttributesOutputChannelColorProfile(IA, t, TRUE, f.c_str()));
}
Status TGPImageAttributes::ClearOutputChannelColorProfile(ColorAdjustType t) {
  return SetStatus(F::GdipSetImageAttributesOutputChannelColorProfile(IA, t, FALSE, nullptr));
}
// map must hold n pairs of an old and a new colour; pixels that match an old colour exactly are
// drawn in the new one.
Status TGPImageAttributes::SetRemapTable(UINT n, const ColorMap* map, ColorAdjustType t) {
  return SetStatus(F::GdipSetImageAttributesRemapTable(IA, t, TRUE, n, map));
}
Status TGPImageAttributes::ClearRemapTable(ColorAdjustType t) {
  return SetStatus(F::GdipSetImageAttributesRemapTable(IA, t, FALSE, 0, nullptr));
}
// The same table mechanism, fixed to the brush category, so it has to be undone with
// ClearBrushRemapTable or with ClearRemapTable for that category.
Status TGPImageAttributes::SetBrushRemapTable(UINT n, const ColorMap* map) {
  return SetRemapTable(n, map, ColorAdjustTypeBrush);
}
Status TGPImageAttributes::ClearBrushRemapTable() { return ClearRemapTable(ColorAdjustTypeBrush); }
// Decides what is drawn where a call reaches beyond the edges of the image. color counts only with
// the clamp wrap mode, where it fills the area outside.
Status TGPImageAttributes::SetWrapMode(WrapMode wrap, ARGB color, bool clamp) {
  return SetStatus(F::GdipSetImageAttributesWrapMode(IA, wrap, color, clamp));
}
// Works in place: the palette passed in supplies the colours and receives them adjusted by the
// settings of category t.
Status TGPImageAttributes::GetAdjustedPalette(ColorPalette* palette, ColorAdjustType t) {
  return SetStatus(F::GdipGetImageAttributesAdjustedPalette(IA, palette, t));
}
#undef IA
