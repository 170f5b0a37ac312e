// Graphics unit: colours, fonts, pens, brushes, the canvas over a device
// context, and the graphic classes (bitmap, icon, picture).
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "vcl/System.h"
#include "vcl/Classes.h"
#include "vcl/TypInfo.h"

// ---------------------------------------------------------------------------
// Colours. Red is the low byte. A negative value (high byte 0xFF) is a system
// colour whose low byte is the COLOR_* index.
using TColor = int32_t;

constexpr TColor SysColor(int index) { return static_cast<TColor>(0xFF000000u | unsigned(index)); }

constexpr TColor clScrollBar = SysColor(COLOR_SCROLLBAR);
constexpr TColor clBackground = SysColor(COLOR_BACKGROUND);
constexpr TColor clActiveCaption = SysColor(COLOR_ACTIVECAPTION);
constexpr TColor clInactiveCaption = SysColor(COLOR_INACTIVECAPTION);
constexpr TColor clMenu = SysColor(COLOR_MENU);
constexpr TColor clWindow = SysColor(COLOR_WINDOW);
constexpr TColor clWindowFrame = SysColor(COLOR_WINDOWFRAME);
constexpr TColor clMenuText = SysColor(COLOR_MENUTEXT);
constexpr TColor clWindowText = SysColor(COLOR_WINDOWTEXT);
constexpr TColor clCaptionText = SysColor(COLOR_CAPTIONTEXT);
constexpr TColor clActiveBorder = SysColor(COLOR_ACTIVEBORDER);
constexpr TColor clInactiveBorder = SysColor(COLOR_INACTIVEBORDER);
constexpr TColor clAppWorkSpace = SysColor(COLOR_APPWORKSPACE);
constexpr TColor clHighlight = SysColor(COLOR_HIGHLIGHT);
constexpr TColor clHighlightText = SysColor(COLOR_HIGHLIGHTTEXT);
constexpr TColor clBtnFace = SysColor(COLOR_BTNFACE);
constexpr TColor clBtnShadow = SysColor(COLOR_BTNSHADOW);
constexpr TColor clGrayText = SysColor(COLOR_GRAYTEXT);
constexpr TColor clBtnText = SysColor(COLOR_BTNTEXT);
constexpr TColor clInactiveCaptionText = SysColor(COLOR_INACTIVECAPTIONTEXT);
constexpr TColor clBtnHighlight = SysColor(COLOR_BTNHIGHLIGHT);
constexpr TColor cl3DDkShadow = SysColor(COLOR_3DDKSHADOW);
constexpr TColor cl3DLight = SysColor(COLOR_3DLIGHT);
constexpr TColor clInfoText = SysColor(COLOR_INFOTEXT);
constexpr TColor clInfoBk = SysColor(COLOR_INFOBK);
constexpr TColor clHotLight = SysColor(COLOR_HOTLIGHT);
constexpr TColor clGradientActiveCaption = SysColor(COLOR_GRADIENTACTIVECAPTION);
constexpr TColor clGradientInactiveCaption = SysColor(COLOR_GRADIENTINACTIVECAPTION);
constexpr TColor clMenuHighlight = SysColor(COLOR_MENUHILIGHT);
constexpr TColor clMenuBar = SysColor(COLOR_MENUBAR);

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clLtGray = 0xC0C0C0;
constexpr TColor clDkGray = 0x808080;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// System colours through GetSysColor; every other value (clNone included) unchanged.
TColor ColorToRGB(TColor Color);
// RGB helper (red in the low byte); GetRValue/GetGValue/GetBValue come from the system headers.
constexpr TColor RGBToColor(Byte R, Byte G, Byte B) { return TColor(R) | (TColor(G) << 8) | (TColor(B) << 16); }
// Name of a colour constant ("clBlack", "clBtnFace", "clNone") or "$" + eight hex digits.
UnicodeString ColorToString(TColor Color);
// Accepts a colour constant name (any case), "$" hexadecimal or decimal; raises EConvertError otherwise.
TColor StringToColor(const UnicodeString& S);
bool ColorToIdent(Integer Color, UnicodeString& Ident);
bool IdentToColor(const UnicodeString& Ident, Integer& Color);
// A font charset's constant name ("DEFAULT_CHARSET"), as fonts are streamed
// with; the reverse takes any case.
bool CharsetToIdent(Integer Charset, UnicodeString& Ident);
bool IdentToCharset(const UnicodeString& Ident, Integer& Charset);

// The screen's pixels per inch (LOGPIXELSX of the screen, measured once).
// Everything that scales by the screen resolution asks here; set
// ScreenDpiHook to pretend another resolution, clear it for the real one.
extern std::function<Integer()> ScreenDpiHook;
Integer ScreenPixelsPerInch();

// ---------------------------------------------------------------------------
// Enumerations and sets.
enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = Set<TFontStyle, 4>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
using TFontCharset = Byte;
using TFontName = UnicodeString;

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame, psUserStyle, psAlternate };
enum TPenMode {
  pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
  pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};
enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

// The names the component stream writes these with.
VCL_ENUM_INFO(TFontStyle, L"fsBold", L"fsItalic", L"fsUnderline", L"fsStrikeOut")
VCL_ENUM_INFO(TFontPitch, L"fpDefault", L"fpVariable", L"fpFixed")
VCL_ENUM_INFO(TPenStyle, L"psSolid", L"psDash", L"psDot", L"psDashDot", L"psDashDotDot", L"psClear",
              L"psInsideFrame", L"psUserStyle", L"psAlternate")
VCL_ENUM_INFO(TBrushStyle, L"bsSolid", L"bsClear", L"bsHorizontal", L"bsVertical", L"bsFDiagonal",
              L"bsBDiagonal", L"bsCross", L"bsDiagCross")
enum TFillStyle { fsSurface, fsBorder };
enum TFillMode { fmAlternate, fmWinding };

using TCopyMode = Integer;
constexpr TCopyMode cmBlackness = BLACKNESS;
constexpr TCopyMode cmDstInvert = DSTINVERT;
constexpr TCopyMode cmMergeCopy = MERGECOPY;
constexpr TCopyMode cmMergePaint = MERGEPAINT;
constexpr TCopyMode cmNotSrcCopy = NOTSRCCOPY;
constexpr TCopyMode cmNotSrcErase = NOTSRCERASE;
constexpr TCopyMode cmPatCopy = PATCOPY;
constexpr TCopyMode cmPatInvert = PATINVERT;
constexpr TCopyMode cmPatPaint = PATPAINT;
constexpr TCopyMode cmSrcAnd = SRCAND;
constexpr TCopyMode cmSrcCopy = SRCCOPY;
constexpr TCopyMode cmSrcErase = SRCERASE;
constexpr TCopyMode cmSrcInvert = SRCINVERT;
constexpr TCopyMode cmSrcPaint = SRCPAINT;
constexpr TCopyMode cmWhiteness = WHITENESS;

enum TCanvasStates { csHandleValid, csFontValid, csPenValid, csBrushValid };
using TCanvasState = Set<TCanvasStates, 4>;

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TTransparentMode { tmAuto, tmFixed };
enum TBitmapHandleType { bmDIB, bmDDB };
// How the fourth byte of a 32-bit bitmap is meant: ignored (GDI drawing leaves
// it undefined), straight alpha, or premultiplied alpha.
enum TAlphaFormat { afIgnored, afDefined, afPremultiplied };

class TCanvas;
class TBitmap;
class TGraphic;

// ---------------------------------------------------------------------------
// The last handles a font, pen or brush put aside, newest first, each with
// the attributes it was made from: an object that goes to another look and
// back (a header cell's bold font, its edge pens) takes its handle back
// instead of creating the same object again. The owner deletes what drops out.
template <class Key, size_t N>
class TSpareHandles {
 public:
  // Puts Handle aside; answers the oldest spare that drops out (or nullptr).
  HGDIOBJ PutAside(HGDIOBJ Handle, Key K) {
    HGDIOBJ dropped = nullptr;
    if (FCount == N) dropped = FSpares[--FCount].Handle;
    for (size_t i = FCount; i > 0; --i) FSpares[i] = std::move(FSpares[i - 1]);
    FSpares[0] = {Handle, std::move(K)};
    ++FCount;
    return dropped;
  }
  // The spare made from K, taken out; nullptr when there is none.
  HGDIOBJ Take(const Key& K) {
    for (size_t i = 0; i < FCount; ++i)
      if (FSpares[i].K == K) {
        HGDIOBJ h = FSpares[i].Handle;
        for (size_t j = i + 1; j < FCount; ++j) FSpares[j - 1] = std::move(FSpares[j]);
        FSpares[--FCount] = {};
        return h;
      }
    return nullptr;
  }
  bool Holds(HGDIOBJ Handle) const {
    for (size_t i = 0; i < FCount; ++i)
      if (FSpares[i].Handle == Handle) return true;
    return false;
  }
  void DeleteAll() {
    for (size_t i = 0; i < FCount; ++i) DeleteObject(FSpares[i].Handle);
    FCount = 0;
  }

 private:
  struct TSpare {
    HGDIOBJ Handle = nullptr;
    Key K{};
  };
  TSpare FSpares[N] = {};
  size_t FCount = 0;
};

// Font, pen and brush: GDI objects created on first use of Handle and
// recreated after any change. OnChange runs before the old handle is deleted,
// so a canvas can deselect it first; a handle put aside stays alive and may
// stay selected.
class TGraphicsObject : public TPersistent {
 public:
  TNotifyEvent OnChange;
  ~TGraphicsObject() override;
  // The current GDI handle, created if needed.
  virtual HGDIOBJ GetGdiHandle() = 0;
  bool HandleAllocated() const { return FHandle != nullptr; }

 protected:
  virtual void Changed();
  // After a change of the attributes: tells the listeners (who deselect the
  // handle), then deletes the old handle so the next use recreates it.
  void ModifiedNow();
  HGDIOBJ FHandle = nullptr;
  bool FOwnsHandle = true;
};

class TFont : public TGraphicsObject {
 public:
  TFont();
  void Assign(TPersistent* Source) override;

  HFONT GetHandle();
  // Takes over the font's attributes from a logical font; the handle is owned afterwards.
  void SetHandle(HFONT Value);
  HGDIOBJ GetGdiHandle() override { return GetHandle(); }
  // True while Handle is this font's handle or one it put aside (alive).
  bool Keeps(HGDIOBJ Handle) const;

  UnicodeString GetName() const { return FName; }
  void SetName(const UnicodeString& Value);
  // Points; negative = pixel height.
  Integer GetSize() const;
  void SetSize(Integer Value);
  // Pixels; negative = character height (the usual form), positive = cell height.
  Integer GetHeight() const { return FHeight; }
  void SetHeight(Integer Value);
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);
  TFontStyles GetStyle() const { return FStyle; }
  void SetStyle(TFontStyles Value);
  TFontCharset GetCharset() const { return FCharset; }
  void SetCharset(TFontCharset Value);
  TFontPitch GetPitch() const { return FPitch; }
  void SetPitch(TFontPitch Value);
  // Escapement of the text in tenths of a degree.
  Integer GetOrientation() const { return FOrientation; }
  void SetOrientation(Integer Value);
  Integer GetPixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(Integer Value) { FPixelsPerInch = Value > 0 ? Value : 96; }

  // The font that new TFont objects start with (pinned by tests).
  static UnicodeString DefaultName;
  static Integer DefaultSize;
  ~TFont() override;

 protected:
  // Charset, Color, Height, Name, Orientation, Pitch and Style, each written
  // only where it differs from a new font's; Size is read, not written.
  void DeclareProperties(TPropertyList& P) override;

 private:
  static Integer DefaultHeight();
  // The attributes a font handle is made from.
  struct TKey {
    UnicodeString Name;
    Integer Height;
    TFontStyles Style;
    TFontCharset Charset;
    TFontPitch Pitch;
    Integer Orientation;
    bool operator==(const TKey&) const = default;
  };
  TKey Key() const { return {FName, FHeight, FStyle, FCharset, FPitch, FOrientation}; }
  // An attribute changed: the handle is put aside (not deleted), and the
  // listeners hear of it; a spare that drops out is deleted after they did.
  void FontModified();
  TSpareHandles<TKey, 2> FSpares;
  TKey FHandleKey;
  bool FHandleKeyed = false;  // false: a handle given to SetHandle, not made from its key
  UnicodeString FName;
  Integer FHeight;
  TColor FColor = clWindowText;
  TFontStyles FStyle;
  TFontCharset FCharset = DEFAULT_CHARSET;
  TFontPitch FPitch = fpDefault;
  Integer FOrientation = 0;
  Integer FPixelsPerInch = 96;
};

class TPen : public TGraphicsObject {
 public:
  TPen() = default;
  void Assign(TPersistent* Source) override;
  HPEN GetHandle();
  HGDIOBJ GetGdiHandle() override { return GetHandle(); }
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);
  Integer GetWidth() const { return FWidth; }
  void SetWidth(Integer Value);
  TPenStyle GetStyle() const { return FStyle; }
  void SetStyle(TPenStyle Value);
  // The mode is a DC setting, not part of the pen object: the canvas applies it.
  TPenMode GetMode() const { return FMode; }
  void SetMode(TPenMode Value);
  // True while Handle is this pen's handle or one it put aside (alive).
  bool Keeps(HGDIOBJ Handle) const { return Handle && (Handle == FHandle || FSpares.Holds(Handle)); }
  ~TPen() override;

 private:
  struct TKey {
    COLORREF Color;
    Integer Width;
    TPenStyle Style;
    bool operator==(const TKey&) const = default;
  };
  // An attribute changed: the handle is put aside, the listeners hear of it.
  void PenModified();
  // Six: a page of the grid's header cells goes through five pens in turn
  // (the fixed and the grid lines, the edges' dark and white, black after),
  // and fewer spares lose each one just before it is wanted again.
  TSpareHandles<TKey, 6> FSpares;
  TKey FHandleKey{};
  TColor FColor = clBlack;
  Integer FWidth = 1;
  TPenStyle FStyle = psSolid;
  TPenMode FMode = pmCopy;
};

class TBrush : public TGraphicsObject {
 public:
  TBrush() = default;
  void Assign(TPersistent* Source) override;
  HBRUSH GetHandle();
  HGDIOBJ GetGdiHandle() override { return GetHandle(); }
  TColor GetColor() const { return FColor; }
  // Setting a colour turns a clear brush solid, as the class library does.
  void SetColor(TColor Value);
  TBrushStyle GetStyle() const { return FStyle; }
  void SetStyle(TBrushStyle Value);
  // Pattern bitmap (not owned); nullptr for none.
  TBitmap* GetBitmap() const { return FBitmap; }
  void SetBitmap(TBitmap* Value);
  // True while Handle is this brush's handle or one it put aside (alive).
  bool Keeps(HGDIOBJ Handle) const { return Handle && (Handle == FHandle || FSpares.Holds(Handle)); }
  ~TBrush() override;

 private:
  struct TKey {
    COLORREF Color;
    TBrushStyle Style;
    bool operator==(const TKey&) const = default;
  };
  // An attribute changed: a solid or clear brush's handle is put aside (a
  // pattern's is deleted), and the listeners hear of it.
  void BrushModified();
  TSpareHandles<TKey, 4> FSpares;
  TKey FHandleKey{};
  bool FHandleKeyed = false;  // a solid or clear brush, made from FHandleKey
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
  TBitmap* FBitmap = nullptr;
};

// ---------------------------------------------------------------------------
// Canvas over a device context. Font, pen and brush are selected into the DC
// only when a drawing call needs them.
class TCanvas : public TPersistent {
 public:
  TCanvas();
  ~TCanvas() override;

  HDC GetHandle();
  void SetHandle(HDC Value);
  bool HandleAllocated() const { return FHandle != nullptr; }

  TFont* GetFont() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  TPen* GetPen() const { return FPen.get(); }
  void SetPen(TPen* Value) { FPen->Assign(Value); }
  TBrush* GetBrush() const { return FBrush.get(); }
  void SetBrush(TBrush* Value) { FBrush->Assign(Value); }
  TCopyMode GetCopyMode() const { return FCopyMode; }
  void SetCopyMode(TCopyMode Value) { FCopyMode = Value; }
  TPoint GetPenPos();
  void SetPenPos(const TPoint& Value) { MoveTo(Value.X, Value.Y); }
  TRect GetClipRect();
  Integer GetLockCount() const { return FLockCount; }
  // ETO_* flags added to every TextOut/TextRect (e.g. ETO_RTLREADING).
  Integer GetTextFlags() const { return FTextFlags; }
  void SetTextFlags(Integer Value) { FTextFlags = Value; }

  // Drawing. Rectangles exclude their right and bottom edges.
  void TextOut(Integer X, Integer Y, const UnicodeString& Text);
  void TextRect(const TRect& Rect, Integer X, Integer Y, const UnicodeString& Text);
  TSize TextExtent(const UnicodeString& Text);
  Integer TextWidth(const UnicodeString& Text);
  Integer TextHeight(const UnicodeString& Text);
  void FillRect(const TRect& Rect);
  void FrameRect(const TRect& Rect);
  void Rectangle(Integer X1, Integer Y1, Integer X2, Integer Y2);
  void Rectangle(const TRect& Rect) { Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
  void RoundRect(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3);
  void RoundRect(const TRect& Rect, Integer CX, Integer CY) {
    RoundRect(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom, CX, CY);
  }
  void Ellipse(Integer X1, Integer Y1, Integer X2, Integer Y2);
  void Ellipse(const TRect& Rect) { Ellipse(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
  void Polygon(const TPoint* Points, Integer Count);
  void Polygon(const std::vector<TPoint>& Points) { Polygon(Points.data(), Integer(Points.size())); }
  void Polygon(std::initializer_list<TPoint> Points) { Polygon(Points.begin(), Integer(Points.size())); }
  void Polyline(const TPoint* Points, Integer Count);
  void Polyline(const std::vector<TPoint>& Points) { Polyline(Points.data(), Integer(Points.size())); }
  void Polyline(std::initializer_list<TPoint> Points) { Polyline(Points.begin(), Integer(Points.size())); }
  void MoveTo(Integer X, Integer Y);
  void LineTo(Integer X, Integer Y);
  TColor GetPixels(Integer X, Integer Y);
  void SetPixels(Integer X, Integer Y, TColor Value);
  void FloodFill(Integer X, Integer Y, TColor Color, TFillStyle FillStyle);
  void DrawFocusRect(const TRect& Rect);
  // Draws a graphic at its own size; transparent bitmaps keep the background.
  void Draw(Integer X, Integer Y, TGraphic* Graphic);
  void StretchDraw(const TRect& Rect, TGraphic* Graphic);
  // Copies Source of Canvas into Dest (stretching), with CopyMode.
  void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);
  // Copies Source of Bitmap into Dest, painting every pixel of Color in the brush.
  void BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color);

  // Locking is for canvases shared between threads; a no-op count here.
  void Lock() { ++FLockCount; }
  void Unlock() { if (FLockCount > 0) --FLockCount; }
  bool TryLock() { Lock(); return true; }
  // Deselects font, pen and brush so the next call reselects them.
  void Refresh();

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  // Subclasses that get their DC on demand (bitmap, control) create it here.
  virtual void CreateHandle() {}
  void RequiredState(TCanvasState ReqState);
  virtual void Changed();
  virtual void Changing();
  // Selects the stock objects back so our own objects can be freed or changed.
  void DeselectHandles();

  HDC FHandle = nullptr;
  TCanvasState FState;

 private:
  void CreateFont();
  void CreatePen();
  void CreateBrush();
  void FontChanged(TObject*);
  void PenChanged(TObject*);
  void BrushChanged(TObject*);

  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TPen> FPen;
  std::unique_ptr<TBrush> FBrush;
  TCopyMode FCopyMode = cmSrcCopy;
  Integer FLockCount = 0;
  Integer FTextFlags = 0;
  HGDIOBJ FOldFont = nullptr, FOldPen = nullptr, FOldBrush = nullptr;
  // The handles this canvas selected into the DC; each stays selected after
  // its object changes while the object keeps it alive (see FontChanged).
  HGDIOBJ FSelectedFont = nullptr, FSelectedPen = nullptr, FSelectedBrush = nullptr;
};

// ---------------------------------------------------------------------------
// Graphic base class.
class TGraphic;
// A graphic class as a value: creates instances and recognises its streams.
struct TGraphicClass {
  TGraphic* (*Create)() = nullptr;
  bool (*CanLoadFromStream)(TStream* Stream) = nullptr;  // looks at the signature, keeps the position
  const std::type_info* Type = nullptr;
  explicit operator bool() const { return Create != nullptr; }
};
template <class G>
TGraphicClass GraphicClassOf() {
  TGraphicClass c;
  c.Create = []() -> TGraphic* { return new G(); };
  c.CanLoadFromStream = &G::CanLoadFromStream;
  c.Type = &typeid(G);
  return c;
}

class TGraphic : public TPersistent {
 public:
  TGraphic() = default;
  ~TGraphic() override = default;

  virtual void Draw(TCanvas* ACanvas, const TRect& Rect) = 0;
  virtual bool GetEmpty() const = 0;
  bool Empty() const { return GetEmpty(); }
  virtual Integer GetWidth() const = 0;
  virtual Integer GetHeight() const = 0;
  virtual void SetWidth(Integer Value) = 0;
  virtual void SetHeight(Integer Value) = 0;
  virtual void SetSize(Integer AWidth, Integer AHeight);
  virtual bool GetTransparent() const { return FTransparent; }
  virtual void SetTransparent(bool Value);
  virtual HPALETTE GetPalette() { return nullptr; }
  virtual void SetPalette(HPALETTE) {}
  bool GetModified() const { return FModified; }
  void SetModified(bool Value);

  virtual void LoadFromStream(TStream* Stream) = 0;
  virtual void SaveToStream(TStream* Stream) = 0;
  virtual void LoadFromFile(const UnicodeString& FileName);
  virtual void SaveToFile(const UnicodeString& FileName);
  // Form streaming form of the data (class specific; by default the file bytes).
  virtual void ReadData(TStream* Stream) { LoadFromStream(Stream); }
  virtual void WriteData(TStream* Stream) { SaveToStream(Stream); }
  virtual void LoadFromClipboardFormat(Word AFormat, HANDLE AData, HPALETTE APalette);
  virtual void SaveToClipboardFormat(Word& AFormat, HANDLE& AData, HPALETTE& APalette);
  // A new, empty object of the same class (used where the class library copies
  // by class, e.g. TPicture::SetGraphic). By default found among the classes
  // registered with TPicture; unregistered classes override it.
  virtual TGraphic* NewOfSameClass() const;

  TNotifyEvent OnChange;

 protected:
  // "Data": the graphic's ReadData/WriteData form, when it is not empty.
  void DefineProperties(TFiler* Filer) override;
  // Converting to a bitmap draws the graphic on white; other targets are refused.
  void AssignTo(TPersistent* Dest) override;
  virtual void Changed(TObject* Sender);
  bool FTransparent = false;
  bool FModified = false;
};

// ---------------------------------------------------------------------------
// Bitmap: always a bottom-up DIB section.
class TBitmap;
class TBitmapCanvas : public TCanvas {
 public:
  explicit TBitmapCanvas(TBitmap* Bitmap) : FBitmap(Bitmap) {}
  ~TBitmapCanvas() override;
  // Releases the memory DC (the bitmap is about to change or be handed out).
  void FreeContext();

 protected:
  void CreateHandle() override;
  // Drawing changes the bitmap: it tells its own listeners too.
  void Changed() override;

 private:
  TBitmap* FBitmap;
  HBITMAP FOldBitmap = nullptr;
};

class TBitmap : public TGraphic {
 public:
  TBitmap();
  TBitmap(Integer AWidth, Integer AHeight);
  ~TBitmap() override;

  static bool CanLoadFromStream(TStream* Stream);

  void Assign(TPersistent* Source) override;
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  bool GetEmpty() const override { return FHandle == nullptr; }
  Integer GetWidth() const override { return FWidth; }
  Integer GetHeight() const override { return FHeight; }
  void SetWidth(Integer Value) override { SetSize(Value, FHeight); }
  void SetHeight(Integer Value) override { SetSize(FWidth, Value); }
  // Keeps the overlapping part of the image; new area is white.
  void SetSize(Integer AWidth, Integer AHeight) override;
  HPALETTE GetPalette() override;
  void SetPalette(HPALETTE Value) override;

  TCanvas* GetCanvas();
  // The DIB section. The bitmap keeps ownership; the canvas lets go of it first.
  HBITMAP GetHandle();
  // Adopts a bitmap (DIB section kept, device bitmaps converted); owned afterwards.
  void SetHandle(HBITMAP Value);
  bool HandleAllocated() const { return FHandle != nullptr; }
  TBitmapHandleType GetHandleType() const { return bmDIB; }
  void SetHandleType(TBitmapHandleType) {}
  // pfDevice is stored as a 32-bit DIB.
  TPixelFormat GetPixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TPixelFormat Value);
  bool GetMonochrome() const { return FPixelFormat == pf1bit; }
  // Only meaningful for 32-bit bitmaps; Draw blends by alpha unless afIgnored.
  TAlphaFormat GetAlphaFormat() const { return FAlphaFormat; }
  void SetAlphaFormat(TAlphaFormat Value);
  void SetMonochrome(bool Value) { SetPixelFormat(Value ? pf1bit : pfDevice); }

  TColor GetTransparentColor();
  void SetTransparentColor(TColor Value);
  TTransparentMode GetTransparentMode() const { return FTransparentMode; }
  void SetTransparentMode(TTransparentMode Value);

  // Row Y of the image (0 = top). Raises EInvalidGraphicOperation outside 0..Height-1.
  void* GetScanLine(Integer Row);
  // Bytes per row (DWORD aligned).
  Integer GetStride() const { return FStride; }

  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;
  void ReadData(TStream* Stream) override;
  void WriteData(TStream* Stream) override;
  void LoadFromResourceName(HINSTANCE Instance, const UnicodeString& ResName);
  void LoadFromResourceID(HINSTANCE Instance, Integer ResID);
  void LoadFromClipboardFormat(Word AFormat, HANDLE AData, HPALETTE APalette) override;
  void SaveToClipboardFormat(Word& AFormat, HANDLE& AData, HPALETTE& APalette) override;
  // Releasing GDI resources early: cheap here, the DC is freed, the image stays.
  void Dormant();
  void FreeImage();
  TGraphic* NewOfSameClass() const override { return new TBitmap(); }

  // The bits and header of the DIB as a packed DIB (BITMAPINFO + colour table + bits).
  std::string SavePackedDIB();
  // Loads a packed DIB of Size bytes (header, colour table, bits); validates every size.
  void LoadPackedDIB(const void* Data, size_t Size);

 protected:
  void Changed(TObject* Sender) override;

 private:
  friend class TBitmapCanvas;
  void FreeHandle();
  // Creates an empty DIB of the given size and format (w or h 0 → no handle).
  void NewDIB(Integer AWidth, Integer AHeight, TPixelFormat Format, const RGBQUAD* Colors, int ColorCount,
              HBITMAP& Out, void*& Bits) const;
  void ReplaceHandle(HBITMAP H, void* Bits, Integer W, Integer H2, TPixelFormat F);
  void LoadFromBitmapInfo(const BITMAPINFOHEADER& Header, const RGBQUAD* Colors, int ColorCount,
                          const DWORD* Masks, const Byte* Bits, size_t BitsSize);

  HBITMAP FHandle = nullptr;
  Byte* FBits = nullptr;
  Integer FWidth = 0, FHeight = 0, FStride = 0;
  TPixelFormat FPixelFormat = pfDevice;
  TTransparentMode FTransparentMode = tmAuto;
  TAlphaFormat FAlphaFormat = afIgnored;
  TColor FTransparentColor = clDefault;
  HPALETTE FPalette = nullptr;
  std::unique_ptr<TBitmapCanvas> FCanvas;
};

// Sizes of the packed DIB of a bitmap (info header + colour table, bits).
void GetDIBSizes(HBITMAP Bitmap, DWORD& InfoHeaderSize, DWORD& ImageSize);
// Fills BitmapInfo and Bits as GetDIBits does, at the bitmap's own colour depth.
bool GetDIB(HBITMAP Bitmap, HPALETTE Palette, void* BitmapInfo, void* Bits);

// ---------------------------------------------------------------------------
// Icon: keeps the ICO file bytes it was loaded from, and the icon handle.
class TIcon : public TGraphic {
 public:
  TIcon();
  ~TIcon() override;
  static bool CanLoadFromStream(TStream* Stream);

  void Assign(TPersistent* Source) override;
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  bool GetEmpty() const override { return FHandle == nullptr && FData.empty(); }
  Integer GetWidth() const override { return FWidth; }
  Integer GetHeight() const override { return FHeight; }
  // Requests the image size to pick from the file (before loading).
  void SetWidth(Integer Value) override;
  void SetHeight(Integer Value) override;
  bool GetTransparent() const override { return true; }

  HICON GetHandle();
  // Adopts an icon handle (owned afterwards).
  void SetHandle(HICON Value);
  HICON ReleaseHandle();
  bool HandleAllocated() const { return FHandle != nullptr; }

  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;
  TGraphic* NewOfSameClass() const override { return new TIcon(); }

 private:
  void FreeHandle();
  void HandleFromData();
  std::string FData;  // ICO file bytes; empty when the icon came from a handle
  HICON FHandle = nullptr;
  Integer FWidth = 0, FHeight = 0;
  Integer FRequestedWidth = 0, FRequestedHeight = 0;
};

// ---------------------------------------------------------------------------
// Picture: holds one graphic of any registered class.
class TPicture : public TPersistent {
 public:
  TPicture();
  ~TPicture() override;

  void Assign(TPersistent* Source) override;
  TGraphic* GetGraphic() const { return FGraphic.get(); }
  // Stores a copy of Value (nullptr empties the picture).
  void SetGraphic(TGraphic* Value);
  // Replaces the graphic by an empty bitmap/icon unless it is one already.
  TBitmap* GetBitmap();
  void SetBitmap(TBitmap* Value) { SetGraphic(Value); }
  TIcon* GetIcon();
  void SetIcon(TIcon* Value) { SetGraphic(Value); }
  Integer GetWidth() const;
  Integer GetHeight() const;

  // The class is chosen by the file extension.
  void LoadFromFile(const UnicodeString& FileName);
  void SaveToFile(const UnicodeString& FileName);
  // The class is chosen by the stream's signature.
  void LoadFromStream(TStream* Stream);
  void SaveToStream(TStream* Stream);

  static void RegisterFileFormat(const UnicodeString& Extension, const UnicodeString& Description,
                                 TGraphicClass GraphicClass);
  static void UnregisterGraphicClass(const std::type_info& Type);
  // Registered class for an extension ("png", ".PNG"); empty when none.
  static TGraphicClass GraphicClassForExtension(const UnicodeString& Extension);
  // Registered class whose signature matches the stream; empty when none.
  static TGraphicClass GraphicClassForStream(TStream* Stream);
  // Registered class of this name ("TBitmap"); empty when none.
  static TGraphicClass GraphicClassForName(const UnicodeString& ClassName);

  TNotifyEvent OnChange;

 protected:
  // "Data": the graphic's class name as a short string, then its data.
  void DefineProperties(TFiler* Filer) override;
  void AssignTo(TPersistent* Dest) override;
  virtual void Changed(TObject* Sender);

 private:
  void SetOwnedGraphic(TGraphic* G);
  std::unique_ptr<TGraphic> FGraphic;
};

// Draws a 32-bit premultiplied BGRA image (rows top-down, or bottom-up) with
// per-pixel alpha, stretched into Dest.
void AlphaDrawBGRA(HDC DC, const TRect& Dest, const void* PremultipliedBits, Integer Width, Integer Height,
                   bool BottomUp = false);
