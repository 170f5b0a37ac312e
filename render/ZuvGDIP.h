// A thin object layer over the GDI+ flat API.
//
// Every class wraps one native GDI+ handle. Each operation is one flat-API
// call; its status is returned and, when it is not Ok, remembered in the
// wrapper until GetLastStatus reads it. Nothing here raises. A wrapper never
// frees the wrappers passed to it; whoever creates a wrapper frees it. A pen,
// brush, path, region or image that a call cannot do without, given nil or
// holding no native object, makes the call answer InvalidParameter without
// reaching GDI+ (optional ones, such as image attributes, may be nil).
//
// GDI+ is started when this unit is initialised and shut down when the
// program ends; allocating a wrapper while it is not running starts it again.
#pragma once

#include "vcl/WinApi.h"

#include <gdiplus.h>

#include "vcl/Graphics.h"
#include "vcl/System.h"

namespace ZuvGDIP {
namespace flat = Gdiplus::DllExports;
}

using Status = Gdiplus::Status;
using ARGB = Gdiplus::ARGB;
using Unit_ = Gdiplus::Unit;
using FillMode = Gdiplus::FillMode;
using LinearGradientMode = Gdiplus::LinearGradientMode;
using StringAlignment = Gdiplus::StringAlignment;
using StringTrimming = Gdiplus::StringTrimming;
using HotkeyPrefix = Gdiplus::HotkeyPrefix;
using TextRenderingHint = Gdiplus::TextRenderingHint;
using ColorAdjustType = Gdiplus::ColorAdjustType;
using MatrixOrder = Gdiplus::MatrixOrder;
using WrapMode = Gdiplus::WrapMode;
using CombineMode = Gdiplus::CombineMode;
using DashStyle = Gdiplus::DashStyle;
using LineCap = Gdiplus::LineCap;
using CompositingQuality = Gdiplus::CompositingQuality;
using HatchStyle = Gdiplus::HatchStyle;
using PenType = Gdiplus::PenType;
using RotateFlipType = Gdiplus::RotateFlipType;
using PixelFormat = Gdiplus::PixelFormat;
using ColorMatrix = Gdiplus::ColorMatrix;
using ColorMatrixFlags = Gdiplus::ColorMatrixFlags;
using ColorChannelFlags = Gdiplus::ColorChannelFlags;
using ColorMap = Gdiplus::ColorMap;
using ColorPalette = Gdiplus::ColorPalette;
using EncoderParameters = Gdiplus::EncoderParameters;
using ImageAbort = Gdiplus::DrawImageAbort;

// Holds the same two floats in the same order as Gdiplus::PointF. Calls that take several points
// expect a contiguous array of these plus a count.
struct TGPPointF {
  float X = 0, Y = 0;
};
struct TGPPoint {
  Integer X = 0, Y = 0;
};
// Width and Height are extents, not the right and bottom edges a TRect holds: X = 10 with Width =
// 20 ends at 30. Converting from a TRect needs the subtraction.
struct TGPRectF {
  float X = 0, Y = 0, Width = 0, Height = 0;
};
struct TGPRect {
  Integer X = 0, Y = 0, Width = 0, Height = 0;
};

// Apart from ifUndefined the order matches the ImageFormat GUIDs declared below, so a format added
// to one list belongs at the same place in the other.
enum TGPImageFormat {
  ifUndefined, ifMemoryBMP, ifBMP, ifEMF, ifWMF, ifJPEG, ifPNG, ifGIF, ifTIFF, ifEXIF, ifIcon
};

namespace ZuvGDIP {
extern const GUID ImageFormatMemoryBMP, ImageFormatBMP, ImageFormatEMF, ImageFormatWMF,
    ImageFormatJPEG, ImageFormatPNG, ImageFormatGIF, ImageFormatTIFF, ImageFormatEXIF,
    ImageFormatIcon;

// System colours resolved, alpha 255.
ARGB ColorToARGB(TColor Color);
// The casts come before the shifts because a Byte is promoted to int, and an alpha of 128 or more
// shifted by 24 would run into its sign bit. MakeColor(255, 16, 32, 48) gives 0xFF102030. Red sits
// above blue here, the reverse of a TColor, so the two cannot be exchanged without ColorToARGB.
inline ARGB MakeColor(Byte a, Byte r, Byte g, Byte b) {
  return (ARGB(a) << 24) | (ARGB(r) << 16) | (ARGB(g) << 8) | ARGB(b);
}
// With three arguments the first is red, not alpha; the colour is opaque.
inline ARGB MakeColor(Byte r, Byte g, Byte b) { return MakeColor(255, r, g, b); }
// The cast to Byte drops what lies above the wanted channel: 0xFF102030 >> 16 is 0xFF10, which is
// cut to 0x10. The other getters work the same way.
inline Byte GetRed(ARGB c) { return Byte(c >> 16); }
inline Byte GetGreen(ARGB c) { return Byte(c >> 8); }
inline Byte GetBlue(ARGB c) { return Byte(c); }
inline Byte GetAlpha(ARGB c) { return Byte(c >> 24); }
// The argument types pick the overload. Two integers give a TGPPoint and two floats a TGPPointF; a
// mix of the two, or plain double literals, is ambiguous and does not compile.
inline TGPPoint MakePoint(Integer x, Integer y) { return {x, y}; }
inline TGPPointF MakePoint(float x, float y) { return {x, y}; }
inline TGPRectF MakeRect(float x, float y, float w, float h) { return {x, y, w, h}; }
bool IsWinVista();

// Start-up and shut-down of GDI+ (the unit does both on its own, leaving
// GDI+ running at exit when the program is itself a library, as the class
// library's IsLibrary tells; exposed for the allocation retry and for hosts).
void StartupGDIPlus();
// GDI+ requires its objects to be deleted before it is shut down, so wrappers still holding native
// handles must be freed before this is called.
void ShutdownGDIPlus();
bool GDIPlusRunning();
}  // namespace ZuvGDIP

class TGPImage;
class TGPBrush;
class TGPPen;
class TGPMatrix;
class TGPRegion;
class TGPGraphicsPath;
class TGPFont;
class TGPFontFamily;
class TGPFontCollection;
class TGPStringFormat;
class TGPImageAttributes;

// Instances live in GDI+'s own memory.
class TGdiplusBase : public TObject {
 public:
  // Inherited by the wrappers, so a plain new of any class derived from this one takes its memory
  // from GDI+. An object placed on the stack or inside another does not pass through here.
  static void* operator new(size_t Size);
  // Must stay paired with the operator new above, since the block has to go back to the allocator
  // it came from. Deleting through a base pointer still ends here because the destructors are
  // virtual.
  static void operator delete(void* P);
};

// A drawing surface with its state: transform, clip and quality settings stay in force for later
// calls until changed or reset. It draws on a device context or image it does not own, so free it
// before that target goes away.
class TGPGraphics : public TGdiplusBase {
 public:
  explicit TGPGraphics(HDC hdc);
  // The image's drawing context; a nil image gives no context.
  explicit TGPGraphics(TGPImage* image);
  ~TGPGraphics() override;
  // Returns an object even when no context could be made, so test GetLastStatus rather than the
  // pointer. The caller frees it.
  static TGPGraphics* FromImage(TGPImage* image) { return new TGPGraphics(image); }

  Status GetLastStatus();
  Gdiplus::GpGraphics* GetNative() const { return nativeGraphics; }

  // The default intention starts the pending drawing without waiting for it to finish;
  // FlushIntentionSync waits. Flush before plain GDI draws on the same surface, or the results may
  // land out of order.
  Status Flush(Gdiplus::FlushIntention intention = Gdiplus::FlushIntentionFlush);
  // Replaces the pixels instead of blending over them, so a colour with alpha 0 leaves an image
  // transparent. The current clip limits the area.
  Status Clear(ARGB color);
  // Until the matching ReleaseHDC the graphics is locked and its other calls answer ObjectBusy.
  // Keep the span between the two short and release on all paths.
  HDC GetHDC();
  void ReleaseHDC(HDC hdc);
  // Governs the edges of text; SetSmoothingMode governs those of lines and shapes, so neither
  // replaces the other.
  Status SetTextRenderingHint(TextRenderingHint mode);
  TextRenderingHint GetTextRenderingHint();
  Status SetSmoothingMode(Integer mode);
  Integer GetSmoothingMode();
  Status SetCompositingQuality(CompositingQuality q);
  CompositingQuality GetCompositingQuality();
  // Replaces the whole world transform, while MultiplyTransform and the calls after it combine
  // with what is already set.
  Status SetTransform(TGPMatrix* matrix);
  Status MultiplyTransform(TGPMatrix* matrix, MatrixOrder order = Gdiplus::MatrixOrderPrepend);
  // With the default prepend order the newest step is applied to the coordinates first. After
  // TranslateTransform(100, 0) and then ScaleTransform(2, 2), x = 10 becomes 10 * 2 + 100 = 120;
  // appending the scale instead gives (10 + 100) * 2 = 220.
  Status TranslateTransform(float dx, float dy, MatrixOrder order = Gdiplus::MatrixOrderPrepend);
  // The angle is in degrees and turns clockwise on the usual surface, where y grows downwards. The
  // turn is about the origin, so translate first to rotate about another point.
  Status RotateTransform(float angle, MatrixOrder order = Gdiplus::MatrixOrderPrepend);
  Status ScaleTransform(float sx, float sy, MatrixOrder order = Gdiplus::MatrixOrderPrepend);
  Status ResetTransform();
  // The default mode discards the earlier clip; pass an intersecting or other combine mode to
  // build on it.
  Status SetClip(TGPRegion* region, CombineMode mode = Gdiplus::CombineModeReplace);
  Status SetClip(TGPGraphicsPath* path, CombineMode mode = Gdiplus::CombineModeReplace);
  // Takes the area out of the current clip, so successive calls add up until ResetClip or a
  // replacing SetClip.
  Status ExcludeClip(const TGPRectF& rect);
  Status ExcludeClip(TGPRegion* region);
  // Makes the clip unbounded. A clip set by the caller beforehand is lost too, not merely the last
  // change.
  Status ResetClip();

  Status DrawLine(TGPPen* pen, float x1, float y1, float x2, float y2);
  // The box is that of the full ellipse. Angles are in degrees, clockwise from the positive x
  // axis: start 0 with sweep 90 runs from the middle of the right side to the middle of the
  // bottom.
  Status DrawArc(TGPPen* pen, float x, float y, float w, float h, float start, float sweep);
  Status DrawArc(TGPPen* pen, const TGPRectF& rect, float start, float sweep);
  // The curve runs from the first point to the fourth; the two between are control points that
  // pull it and in general do not lie on it.
  Status DrawBezier(TGPPen* pen, float x1, float y1, float x2, float y2, float x3, float y3,
                    float x4, float y4);
  Status DrawBezier(TGPPen* pen, const TGPPointF& p1, const TGPPointF& p2, const TGPPointF& p3,
                    const TGPPointF& p4);
  // Joined curves share their end points, so count must be one more than a multiple of three: 4
  // points make one curve, 7 make two.
  Status DrawBeziers(TGPPen* pen, const TGPPointF* points, Integer count);
  // The pen is centred on the edges at x and x + w, so a one-pixel outline of width 10 touches 11
  // pixel columns while FillRectangle of the same width covers 10. Take one off width and height
  // to keep a border inside its box.
  Status DrawRectangle(TGPPen* pen, float x, float y, float w, float h);
  Status DrawRectangle(TGPPen* pen, const TGPRectF& rect);
  Status DrawEllipse(TGPPen* pen, float x, float y, float w, float h);
  Status DrawEllipse(TGPPen* pen, const TGPRectF& rect);
  // The integer and float forms compete in overload resolution, so a call that mixes both kinds of
  // argument is ambiguous. Convert the arguments to one kind.
  Status DrawEllipse(TGPPen* pen, Integer x, Integer y, Integer w, Integer h);
  Status DrawEllipse(TGPPen* pen, const TGPRect& rect);
  Status DrawPath(TGPPen* pen, TGPGraphicsPath* path);
  Status FillRectangle(TGPBrush* brush, float x, float y, float w, float h);
  Status FillRectangle(TGPBrush* brush, const TGPRectF& rect);
  // The last point is joined to the first by GDI+, so the start need not be repeated.
  Status FillPolygon(TGPBrush* brush, const TGPPointF* points, Integer count);
  // The mode decides about areas the outline encloses more than once: in a five-pointed star drawn
  // in one stroke the centre stays empty with the alternate mode and is filled with the winding
  // mode.
  Status FillPolygon(TGPBrush* brush, const TGPPointF* points, Integer count, FillMode mode);
  Status FillPolygon(TGPBrush* brush, const TGPPoint* points, Integer count);
  Status FillPolygon(TGPBrush* brush, const TGPPoint* points, Integer count, FillMode mode);
  Status FillEllipse(TGPBrush* brush, float x, float y, float w, float h);
  Status FillEllipse(TGPBrush* brush, const TGPRectF& rect);
  Status FillEllipse(TGPBrush* brush, Integer x, Integer y, Integer w, Integer h);
  Status FillEllipse(TGPBrush* brush, const TGPRect& rect);
  // Open figures in the path are closed for the filling; the path itself is not changed.
  Status FillPath(TGPBrush* brush, TGPGraphicsPath* path);

  Status DrawImage(TGPImage* image, float x, float y, float w, float h);
  Status DrawImage(TGPImage* image, const TGPRectF& rect);
  // Without a size GDI+ goes by the image's resolution: 100 pixels at 192 dpi cover 50 on a 96 dpi
  // surface. Use DrawImageRect to get a size in pixels regardless of that.
  Status DrawImage(TGPImage* image, Integer x, Integer y);
  // The only form that takes image attributes, so recolouring, transparency matrices and wrap
  // modes pass through here. The source rectangle is measured in srcUnit and stretched to dest.
  // The callback lets the caller abort a long draw and receives callbackData.
  Status DrawImage(TGPImage* image, const TGPRectF& dest, float srcx, float srcy, float srcw,
                   float srch, Unit_ srcUnit, TGPImageAttributes* attrs = nullptr,
                   ImageAbort callback = nullptr, void* callbackData = nullptr);
  Status DrawImageRect(TGPImage* image, Integer x, Integer y, Integer w, Integer h);
  // The four values are rounded to whole pixels first.
  Status DrawImageRect(TGPImage* image, const TGPRectF& rect);

  // The whole text is drawn; length is passed for symmetry with MeasureString.
  Status DrawString(const UnicodeString& text, Integer length, TGPFont* font,
                    const TGPPointF& origin, TGPBrush* brush);
  // The origin is the anchor to which the format's alignments apply: centred text spreads to both
  // sides of it rather than starting there.
  Status DrawString(const UnicodeString& text, Integer length, TGPFont* font,
                    const TGPPointF& origin, TGPStringFormat* format, TGPBrush* brush);
  // Text is wrapped to the rectangle's width unless the format forbids it, and the format's
  // alignment and trimming work relative to this rectangle.
  Status DrawString(const UnicodeString& text, Integer length, TGPFont* font,
                    const TGPRectF& layoutRect, TGPStringFormat* format, TGPBrush* brush);
  // Measure with the same font, format and rectangle that will be used to draw, since wrapping and
  // trimming depend on them. boundingBox receives the result; the two counters are optional and
  // tell how much of the text fitted and on how many lines.
  Status MeasureString(const UnicodeString& text, Integer length, TGPFont* font,
                       const TGPRectF& layoutRect, TGPStringFormat* format, TGPRectF& boundingBox,
                       Integer* codepointsFitted = nullptr, Integer* linesFilled = nullptr);
  Status MeasureString(const UnicodeString& text, Integer length, TGPFont* font,
                       const TGPPointF& origin, TGPStringFormat* format, TGPRectF& boundingBox);
  Status MeasureString(const UnicodeString& text, Integer length, TGPFont* font,
                       const TGPRectF& layoutRect, TGPRectF& boundingBox);

  // Bridges to the class library's fonts. Flags with DT_CALCRECT only
  // measures; a background colour other than clNone fills the text's box.
  Integer DrawText(const UnicodeString& text, Integer length, TRect& rect, TFont* font,
                   UINT flags, TColor background = clNone);
  Integer TextWidth(const UnicodeString& text, TFont* font);
  Integer TextHeight(const UnicodeString& text, TFont* font);
  // Font of the same family, point size and style; "Arial" for a family that
  // is not installed. The caller frees it.
  TGPFont* MakeFont(TFont* font);

 protected:
  // Takes over a native handle together with the status of the call that made it; the destructor
  // then owns that handle.
  TGPGraphics(Gdiplus::GpGraphics* native, Status status) : nativeGraphics(native), lastResult(status) {}
  // Hands its argument back so that a method can store and return a status in one expression.
  Status SetStatus(Status s);
  Gdiplus::GpGraphics* nativeGraphics = nullptr;
  Status lastResult = Gdiplus::Ok;
};

// Owns the native brush for all the fill kinds below. They add no handle and no destructor of
// their own, so deleting through a TGPBrush pointer frees any of them completely.
class TGPBrush : public TGdiplusBase {
 public:
  // A brush of no kind: marked NotImplemented.
  TGPBrush();
  ~TGPBrush() override;
  Status GetLastStatus();
  Gdiplus::GpBrush* GetNative() const { return nativeBrush; }

 protected:
  // Friendship is not inherited, so the derived brushes that TGPPen must be able to wrap repeat
  // this line beside their own adopting constructor.
  friend class TGPPen;
  TGPBrush(Gdiplus::GpBrush* native, Status status) : nativeBrush(native), lastResult(status) {}
  Status SetStatus(Status s);
  Gdiplus::GpBrush* nativeBrush = nullptr;
  Status lastResult = Gdiplus::Ok;
};

class TGPSolidBrush : public TGPBrush {
 public:
  explicit TGPSolidBrush(ARGB color);
  ARGB GetColor();

 protected:
  friend class TGPPen;
  TGPSolidBrush(Gdiplus::GpBrush* native, Status status) : TGPBrush(native, status) {}
};

class TGPHatchBrush : public TGPBrush {
 public:
  // The gaps are painted too, opaque black by default. Pass a backColor with alpha 0 to let what
  // lies beneath show through.
  TGPHatchBrush(HatchStyle style, ARGB foreColor, ARGB backColor = 0xFF000000);
  HatchStyle GetHatchStyle();
  ARGB GetForegroundColor();
  ARGB GetBackgroundColor();

 protected:
  friend class TGPPen;
  TGPHatchBrush(Gdiplus::GpBrush* native, Status status) : TGPBrush(native, status) {}
};

class TGPTextureBrush : public TGPBrush {
 public:
  // The wrap mode says what happens past the image's edge; the default repeats it as tiles.
  TGPTextureBrush(TGPImage* image, WrapMode wrapMode = Gdiplus::WrapModeTile);
  // Uses just this part of the image as the tile. The rectangle must lie inside the image or GDI+
  // refuses to make the brush.
  TGPTextureBrush(TGPImage* image, WrapMode wrapMode, const TGPRectF& src);
  TGPTextureBrush(TGPImage* image, WrapMode wrapMode, const TGPRect& src);
  TGPTextureBrush(TGPImage* image, WrapMode wrapMode, float x, float y, float w, float h);
  TGPTextureBrush(TGPImage* image, WrapMode wrapMode, Integer x, Integer y, Integer w, Integer h);
  TGPTextureBrush(TGPImage* image, TGPImageAttributes* attrs, const TGPRectF& dest);
  TGPTextureBrush(TGPImage* image, TGPImageAttributes* attrs, const TGPRect& dest);
  Status SetWrapMode(WrapMode mode);
  WrapMode GetWrapMode();
  // A new wrapper around the brush's image; the caller frees it.
  TGPImage* GetImage();
  // Moves the pattern relative to the shapes filled with it, not the shapes. The same holds for
  // the scale and rotation below, and the order argument works as in TGPGraphics.
  Status TranslateTransform(float dx, float dy, MatrixOrder order = Gdiplus::MatrixOrderPrepend);
  Status ScaleTransform(float sx, float sy, MatrixOrder order = Gdiplus::MatrixOrderPrepend);
  Status RotateTransform(float angle, MatrixOrder order = Gdiplus::MatrixOrderPrepend);
  Status ResetTransform();

 protected:
  friend class TGPPen;
  TGPTextureBrush(Gdiplus::GpBrush* native, Status status) : TGPBrush(native, status) {}
  // The cast is unchecked. It holds because a brush of this class is built around a texture, so
  // the adopting constructor must not be given a native brush of another kind.
  Gdiplus::GpTexture* tex() const { return static_cast<Gdiplus::GpTexture*>(nativeBrush); }
};

class TGPLinearGradientBrush : public TGPBrush {
 public:
  // The points set both the direction and the length of one run from c1 to c2; beyond them the
  // gradient repeats. They must differ.
  TGPLinearGradientBrush(const TGPPointF& p1, const TGPPointF& p2, ARGB c1, ARGB c2);
  TGPLinearGradientBrush(const TGPPoint& p1, const TGPPoint& p2, ARGB c1, ARGB c2);
  // GDI+ refuses a rectangle without width or height. The wrapper then holds no brush and fills
  // with it answer InvalidParameter, so skip empty areas beforehand.
  TGPLinearGradientBrush(const TGPRectF& rect, ARGB c1, ARGB c2, LinearGradientMode mode);
  TGPLinearGradientBrush(const TGPRect& rect, ARGB c1, ARGB c2, LinearGradientMode mode);
  // The angle is in degrees, clockwise from the x axis. With scalable set, it follows the
  // proportions of the rectangle.
  TGPLinearGradientBrush(const TGPRectF& rect, ARGB c1, ARGB c2, float angle, bool scalable = false);
  TGPLinearGradientBrush(const TGPRect& rect, ARGB c1, ARGB c2, float angle, bool scalable = false);
  // Replaces the two colours given at construction. Both arrays hold count entries, and the
  // positions must rise from 0 at the start to 1 at the end, as in 0, 0.3, 1 for three colours.
  Status SetInterpolationColors(const ARGB* colors, const float* positions, Integer count);
  Status SetGammaCorrection(bool use);

 protected:
  friend class TGPPen;
  TGPLinearGradientBrush(Gdiplus::GpBrush* native, Status status) : TGPBrush(native, status) {}
  Gdiplus::GpLineGradient* line() const { return static_cast<Gdiplus::GpLineGradient*>(nativeBrush); }
};

class TGPPathGradientBrush : public TGPBrush {
 public:
  explicit TGPPathGradientBrush(TGPGraphicsPath* path);
  Status SetCenterColor(ARGB color);
  ARGB GetCenterColor();
  // Moves the point where the centre colour sits; without this call it is the centroid of the
  // path.
  Status SetCenterPoint(const TGPPointF& p);
  Status SetCenterPoint(const TGPPoint& p);
  Status GetCenterPoint(TGPPointF& p);
  Status GetCenterPoint(TGPPoint& p);
  // The number of points in the boundary path, and so the largest count of colours
  // SetSurroundColors can use.
  Integer GetPointCount();
  // count: in, the colours offered; out, the colours set.
  Status SetSurroundColors(const ARGB* colors, Integer& count);
  // count: in, the room in colors; out, the colours copied.
  Status GetSurroundColors(ARGB* colors, Integer& count);
  // Positions run from 0 on the boundary to 1 at the centre, so a list written for a linear
  // gradient may need reversing. The first must be 0 and the last 1.
  Status SetInterpolationColors(const ARGB* colors, const float* positions, Integer count);
  Status SetGammaCorrection(bool use);
  Status SetWrapMode(WrapMode mode);

 protected:
  Gdiplus::GpPathGradient* pg() const { return static_cast<Gdiplus::GpPathGradient*>(nativeBrush); }
};

class TGPPen : public TGdiplusBase {
 public:
  TGPPen(ARGB color, float width = 1.0f);
  TGPPen(TGPBrush* brush, float width = 1.0f);
  ~TGPPen() override;
  Status GetLastStatus();
  Gdiplus::GpPen* GetNative() const { return nativePen; }
  // Tells the kind of fill, which is also what decides the class of the wrapper GetBrush makes.
  PenType GetPenType();
  // A new wrapper of the kind of the pen's fill; the caller frees it.
  TGPBrush* GetBrush();
  // The brush takes the place of the pen's colour; width, dash style and cap stay as they are.
  Status SetBrush(TGPBrush* brush);
  // Dashes and gaps are measured in pen widths, so the same style is twice as long on a pen of
  // width 2 as on one of width 1.
  Status SetDashStyle(DashStyle style);
  DashStyle GetDashStyle();
  // Caps show at the end of open lines; closed figures have no ends to decorate.
  Status SetEndCap(LineCap cap);

 protected:
  Status SetStatus(Status s);
  Gdiplus::GpPen* nativePen = nullptr;
  Status lastResult = Gdiplus::Ok;
};

// Collects lines, curves and text outlines as one or more figures to be drawn, filled or used as a
// clip. Open pieces added one after another belong to the same figure and are joined by straight
// lines, until CloseFigure ends it.
class TGPGraphicsPath : public TGdiplusBase {
 public:
  explicit TGPGraphicsPath(FillMode mode = Gdiplus::FillModeAlternate);
  // The two arrays run in parallel: types[i] says whether points[i] starts a figure, ends a line
  // or belongs to a Bezier curve, with a flag bit for closing the figure. Both need count entries.
  TGPGraphicsPath(const TGPPointF* points, const Byte* types, Integer count,
                  FillMode mode = Gdiplus::FillModeAlternate);
  TGPGraphicsPath(const TGPPoint* points, const Byte* types, Integer count,
                  FillMode mode = Gdiplus::FillModeAlternate);
  ~TGPGraphicsPath() override;
  Status GetLastStatus();
  Gdiplus::GpPath* GetNative() const { return nativePath; }
  // Empties the path and also returns the fill mode to alternate, so a winding path does not keep
  // its mode.
  Status Reset();
  // Joins the last point to the first and makes the next addition start a new figure. A rounded
  // rectangle is four AddArc calls and this one: the joins draw three sides and the closing draws
  // the fourth.
  Status CloseFigure();
  Status AddLine(float x1, float y1, float x2, float y2);
  Status AddLine(const TGPPointF& p1, const TGPPointF& p2);
  Status AddLines(const TGPPointF* points, Integer count);
  Status AddRectangle(const TGPRectF& rect);
  Status AddRectangle(const TGPRect& rect);
  Status AddArc(float x, float y, float w, float h, float start, float sweep);
  Status AddArc(const TGPRectF& rect, float start, float sweep);
  Status AddEllipse(float x, float y, float w, float h);
  Status AddEllipse(const TGPRectF& rect);
  // Adds a closed figure including the two radii, unlike AddArc, which leaves an open curve for
  // the next piece to join.
  Status AddPie(float x, float y, float w, float h, float start, float sweep);
  Status AddPie(const TGPRectF& rect, float start, float sweep);
  Status AddPolygon(const TGPPointF* points, Integer count);
  Status AddPolygon(const TGPPoint* points, Integer count);
  // The spline passes through the given points, unlike a Bezier curve's control points. The
  // overload with a tension sets how tight it is: 0 gives straight lines.
  Status AddCurve(const TGPPointF* points, Integer count);
  Status AddCurve(const TGPPointF* points, Integer count, float tension);
  Status AddCurve(const TGPPoint* points, Integer count);
  Status AddBezier(const TGPPointF& p1, const TGPPointF& p2, const TGPPointF& p3, const TGPPointF& p4);
  Status AddBezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
  Status AddBezier(const TGPPoint& p1, const TGPPoint& p2, const TGPPoint& p3, const TGPPoint& p4);
  // Adds the outlines of the characters, which are then filled with FillPath. emSize is in the
  // path's own units, not points, so a point size must be converted first; style takes the same
  // bits as TGPFont.
  Status AddString(const UnicodeString& text, Integer length, TGPFontFamily* family, Integer style,
                   float emSize, const TGPPointF& origin, TGPStringFormat* format);
  Status AddString(const UnicodeString& text, Integer length, TGPFontFamily* family, Integer style,
                   float emSize, const TGPRectF& layoutRect, TGPStringFormat* format);
  Integer GetPointCount();
  // Ask GetPointCount first and provide that many entries; GetPathTypes needs the same count for
  // its parallel array.
  Status GetPathPoints(TGPPointF* points, Integer count);
  Status GetPathTypes(Byte* types, Integer count);
  // The optional matrix gives the bounds as they would be after that transform, and the optional
  // pen widens them by what its stroke adds. The path stays unchanged.
  Status GetBounds(TGPRectF& bounds, TGPMatrix* matrix = nullptr, TGPPen* pen = nullptr);

 protected:
  Status SetStatus(Status s);
  Gdiplus::GpPath* nativePath = nullptr;
  Status lastResult = Gdiplus::Ok;
};

class TGPMatrix : public TGdiplusBase {
 public:
  TGPMatrix();
  // Maps x to m11*x + m21*y + dx and y to m12*x + m22*y + dy. The matrix (2, 0, 0, 2, 10, 0) takes
  // (3, 4) to (16, 8).
  TGPMatrix(float m11, float m12, float m21, float m22, float dx, float dy);
  // dstplg must hold three points, the targets of the rectangle's upper-left, upper-right and
  // lower-left corners; the fourth corner follows from them.
  TGPMatrix(const TGPRectF& rect, const TGPPointF* dstplg);
  TGPMatrix(const TGPRect& rect, const TGPPoint* dstplg);
  ~TGPMatrix() override;
  Status GetLastStatus();
  Gdiplus::GpMatrix* GetNative() const { return nativeMatrix; }
  // nullptr when the native clone fails. The clone starts with no failure of
  // its own: what the source remembers stays with the source.
  TGPMatrix* Clone();
  // m needs room for six floats, filled in the order SetElements takes them.
  Status GetElements(float* m);
  Status SetElements(float m11, float m12, float m21, float m22, float dx, float dy);
  float OffsetX();
  float OffsetY();
  Status Reset();
  Status Multiply(TGPMatrix* matrix, MatrixOrder order = Gdiplus::MatrixOrderPrepend);
  Status Translate(float dx, float dy, MatrixOrder order = Gdiplus::MatrixOrderPrepend);
  Status Scale(float sx, float sy, MatrixOrder order = Gdiplus::MatrixOrderPrepend);
  Status Rotate(float angle, MatrixOrder order = Gdiplus::MatrixOrderPrepend);
  // Rotates about center instead of the origin, so that point stays where it is.
  Status RotateAt(float angle, const TGPPointF& center, MatrixOrder order = Gdiplus::MatrixOrderPrepend);
  Status Shear(float sx, float sy, MatrixOrder order = Gdiplus::MatrixOrderPrepend);
  // A matrix that flattens the plane, such as a scale by 0, has no inverse and the call fails;
  // IsInvertible tells beforehand.
  Status Invert();
  // Overwrites the points in place. The default count suits the address of a single point.
  Status TransformPoints(TGPPointF* points, Integer count = 1);
  Status TransformPoints(TGPPoint* points, Integer count = 1);
  // Leaves out the translation, as suits distances and directions: under a pure shift by (10, 0)
  // the vector (3, 4) stays (3, 4), while TransformPoints gives (13, 4).
  Status TransformVectors(TGPPointF* points, Integer count = 1);
  Status TransformVectors(TGPPoint* points, Integer count = 1);
  bool IsInvertible();
  bool IsIdentity();

 protected:
  TGPMatrix(Gdiplus::GpMatrix* native, Status status) : nativeMatrix(native), lastResult(status) {}
  Status SetStatus(Status s);
  Gdiplus::GpMatrix* nativeMatrix = nullptr;
  Status lastResult = Gdiplus::Ok;
};

// An area put together from rectangles and paths, chiefly for SetClip and ExcludeClip. The
// combining calls change this object and leave their argument as it was.
class TGPRegion : public TGdiplusBase {
 public:
  explicit TGPRegion(const TGPRectF& rect);
  explicit TGPRegion(TGPGraphicsPath* path);
  ~TGPRegion() override;
  Status GetLastStatus();
  Gdiplus::GpRegion* GetNative() const { return nativeRegion; }
  Status Union(TGPGraphicsPath* path);
  Status Union(const TGPRectF& rect);
  Status Exclude(TGPGraphicsPath* path);

 protected:
  Status SetStatus(Status s);
  Gdiplus::GpRegion* nativeRegion = nullptr;
  Status lastResult = Gdiplus::Ok;
};

class TGPImage : public TGdiplusBase {
 public:
  // GDI+ keeps the file open while the image lives, so the file cannot be overwritten or deleted
  // until the wrapper is freed.
  explicit TGPImage(const UnicodeString& filename, bool useEmbeddedColorManagement = false);
  // Decoding may be put off until the pixels are needed, so the stream must stay readable for the
  // life of the image.
  explicit TGPImage(IStream* stream, bool useEmbeddedColorManagement = false);
  ~TGPImage() override;
  Status GetLastStatus();
  Gdiplus::GpImage* GetNative() const { return nativeImage; }
  TGPImageFormat GetFormat();
  UINT GetWidth();
  UINT GetHeight();
  // The value carries its bits per pixel in bits 8 to 15: 0x26200A, the 32-bit ARGB format, holds
  // 0x20 there, which is 32.
  PixelFormat GetPixelFormat();
  UINT GetPixelDepth();
  bool HasAlphaChannel();
  bool HasPalette();
  // A new image; the caller frees it.
  TGPImage* GetThumbnailImage(UINT w, UINT h);
  // Changes this image in place. A quarter turn swaps width and height, so sizes read earlier no
  // longer hold.
  Status RotateFlip(RotateFlipType type);
  // encoder is the class id of an installed codec, not one of the ImageFormat GUIDs. Saving over
  // the file the image was loaded from fails, because that file is still open.
  Status Save(const UnicodeString& filename, const CLSID& encoder,
              const EncoderParameters* params = nullptr);
  Status Save(IStream* stream, const CLSID& encoder, const EncoderParameters* params = nullptr);
  // Adds a frame to the multi-frame file begun by an earlier Save whose parameters asked for one,
  // so that Save must come first.
  Status SaveAdd(const EncoderParameters* params);

 protected:
  friend class TGPTextureBrush;
  // Leaves the handle nil and the status Ok, for a derived class that makes its own native image.
  TGPImage() = default;
  TGPImage(Gdiplus::GpImage* native, Status status) : nativeImage(native), lastResult(status) {}
  Status SetStatus(Status s);
  Gdiplus::GpImage* nativeImage = nullptr;
  Status lastResult = Gdiplus::Ok;
};

class TGPBitmap : public TGPImage {
 public:
  explicit TGPBitmap(IStream* stream, bool useEmbeddedColorManagement = false);
  TGPBitmap(Integer width, Integer height, PixelFormat format = PixelFormat32bppARGB);
  static TGPBitmap* FromStream(IStream* stream, bool useEmbeddedColorManagement = false) {
    return new TGPBitmap(stream, useEmbeddedColorManagement);
  }
  // The caller owns the returned handle and frees it with DeleteObject. Transparent parts are
  // blended with colorBackground.
  Status GetHBITMAP(ARGB colorBackground, HBITMAP& hbmReturn);
  // Coordinates start at 0, and a point outside the bitmap makes the call fail. Check the status
  // before using color.
  Status GetPixel(Integer x, Integer y, ARGB& color);
  Status SetPixel(Integer x, Integer y, ARGB color);

 protected:
  Gdiplus::GpBitmap* bmp() const { return static_cast<Gdiplus::GpBitmap*>(nativeImage); }
};

class TGPFontCollection : public TGdiplusBase {
 public:
  // Stands for the installed fonts: no native collection.
  TGPFontCollection() = default;
  Status GetLastStatus();
  Gdiplus::GpFontCollection* GetNative() const { return nativeFontCollection; }

 protected:
  Gdiplus::GpFontCollection* nativeFontCollection = nullptr;
  Status lastResult = Gdiplus::Ok;
};

class TGPFontFamily : public TGdiplusBase {
 public:
  TGPFontFamily() = default;
  // A nil collection means the installed fonts. An unknown name leaves the wrapper without a
  // native family; the TGPFont constructor that takes a name falls back by itself.
  explicit TGPFontFamily(const UnicodeString& name, TGPFontCollection* collection = nullptr);
  ~TGPFontFamily() override;
  Status GetLastStatus();
  Gdiplus::GpFontFamily* GetNative() const { return nativeFamily; }
  UnicodeString GetFamilyName();
  // One object per kind, made on first use and kept by the unit.
  static TGPFontFamily* GenericSansSerif();
  // Shared by its callers and kept by the unit like its siblings, so it must not be freed.
  static TGPFontFamily* GenericSerif();
  static TGPFontFamily* GenericMonospace();

 protected:
  TGPFontFamily(Gdiplus::GpFontFamily* native, Status status) : nativeFamily(native), lastResult(status) {}
  // The generic family kept in Slot, asked of GDI+ through Get on first use.
  static TGPFontFamily* Generic(TGPFontFamily*& Slot, Status(WINGDIPAPI* Get)(Gdiplus::GpFontFamily**));
  Gdiplus::GpFontFamily* nativeFamily = nullptr;
  Status lastResult = Gdiplus::Ok;
};

class TGPFont : public TGdiplusBase {
 public:
  // style: bold 1, italic 2, underline 4, strikeout 8.
  TGPFont(TGPFontFamily* family, float emSize, Integer style = 0, Unit_ unit = Gdiplus::UnitPoint);
  // Falls back to the generic sans-serif family when the name is not found.
  TGPFont(const UnicodeString& familyName, float emSize, Integer style = 0,
          Unit_ unit = Gdiplus::UnitPoint, TGPFontCollection* collection = nullptr);
  ~TGPFont() override;
  Status GetLastStatus();
  Gdiplus::GpFont* GetNative() const { return nativeFont; }
  // The number is in the unit the font was created with, so it can be compared with another size
  // only when the units agree.
  float GetSize();
  // The same bits as in the constructor, added together: 3 is bold and italic.
  Integer GetStyle();
  // The family's name, "" when it cannot be read.
  UnicodeString GetFamilyName();

 protected:
  Status SetStatus(Status s);
  Gdiplus::GpFont* nativeFont = nullptr;
  Status lastResult = Gdiplus::Ok;
};

class TGPStringFormat : public TGdiplusBase {
 public:
  explicit TGPStringFormat(Integer formatFlags = 0, LANGID language = LANG_NEUTRAL);
  // Copies the settings of another format into a native object of its own, so later changes to one
  // do not show in the other.
  explicit TGPStringFormat(TGPStringFormat* format);
  ~TGPStringFormat() override;
  Status GetLastStatus();
  Gdiplus::GpStringFormat* GetNative() const { return nativeFormat; }
  // Works along the line of text: near is left and far is right for left-to-right reading.
  // SetLineAlignment does the same across the lines, top to bottom.
  Status SetAlignment(StringAlignment align);
  StringAlignment GetAlignment();
  Status SetLineAlignment(StringAlignment align);
  StringAlignment GetLineAlignment();
  // Replaces the whole set of flags. To add one, combine it with the result of GetFormatFlags.
  Status SetFormatFlags(Integer flags);
  Integer GetFormatFlags();
  // Matters when the text does not fit its layout rectangle; it chooses where the text is cut and
  // whether an ellipsis shows.
  Status SetTrimming(StringTrimming trimming);
  StringTrimming GetTrimming();
  // Decides what an ampersand means: an ordinary character, a mark that underlines the next
  // letter, or a mark that is dropped without underlining.
  Status SetHotkeyPrefix(HotkeyPrefix prefix);
  HotkeyPrefix GetHotkeyPrefix();

 protected:
  Status SetStatus(Status s);
  Gdiplus::GpStringFormat* nativeFormat = nullptr;
  // Plays the part lastResult has in the other wrappers.
  Status lastError = Gdiplus::Ok;
};

// Colour adjustments to pass to DrawImage or a texture brush. Settings are kept by category; those
// made for the default type serve the categories that have none of their own.
class TGPImageAttributes : public TGdiplusBase {
 public:
  TGPImageAttributes();
  ~TGPImageAttributes() override;
  Status GetLastStatus();
  Gdiplus::GpImageAttributes* GetNative() const { return nativeImageAttr; }
  // Always a wrapper; it carries the clone call's status.
  TGPImageAttributes* Clone();
  Status SetToIdentity(ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
  Status Reset(ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
  // Colours are row vectors scaled to 0..1, and the fifth row adds constants. An identity matrix
  // with 0.5 as the fourth diagonal element halves alpha, turning 200 into 100.
  Status SetColorMatrix(const ColorMatrix& m,
                        ColorMatrixFlags flags = Gdiplus::ColorMatrixFlagsDefault,
                        ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
  Status ClearColorMatrix(ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
  // The second matrix serves grey shades when the flags ask for it; otherwise m is applied to them
  // too.
  Status SetColorMatrices(const ColorMatrix& m, const ColorMatrix& gray,
                          ColorMatrixFlags flags = Gdiplus::ColorMatrixFlagsDefault,
                          ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
  Status ClearColorMatrices(ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
  // Forces channels to full or none around a cut between 0 and 1: at 0.7 the cut is 178.5, so 200
  // becomes 255 and 100 becomes 0.
  Status SetThreshold(float threshold, ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
  Status ClearThreshold(ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
  Status SetGamma(float gamma, ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
  Status ClearGamma(ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
  // Suspends the category's adjustments without discarding them; ClearNoOp brings them back.
  Status SetNoOp(ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
  Status ClearNoOp(ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
  // A pixel turns transparent when its channels all lie between those of low and high, so low must
  // not exceed high in any of them.
  Status SetColorKey(ARGB low, ARGB high, ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
  Status ClearColorKey(ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
  Status SetOutputChannel(ColorChannelFlags flags, ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
  Status ClearOutputChannel(ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
  Status SetOutputChannelColorProfile(const UnicodeString& filename,
                                      ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
  Status ClearOutputChannelColorProfile(ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
  // mapSize counts entries, not bytes. Pixels equal to an entry's old colour get its new one.
  Status SetRemapTable(UINT mapSize, const ColorMap* map,
                       ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
  Status ClearRemapTable(ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
  Status SetBrushRemapTable(UINT mapSize, const ColorMap* map);
  Status ClearBrushRemapTable();
  // Sets what is sampled beyond the image's edge; color is used there with the clamp mode. A
  // flipping tile mode avoids pale borders when an image is stretched.
  Status SetWrapMode(WrapMode wrap, ARGB color = 0xFF000000, bool clamp = false);
  // Rewrites the caller's palette in place, so keep a copy if the original colours are still
  // needed.
  Status GetAdjustedPalette(ColorPalette* palette, ColorAdjustType type);

 protected:
  TGPImageAttributes(Gdiplus::GpImageAttributes* native, Status status)
      : nativeImageAttr(native), lastResult(status) {}
  Status SetStatus(Status s);
  Gdiplus::GpImageAttributes* nativeImageAttr = nullptr;
  Status lastResult = Gdiplus::Ok;
};
