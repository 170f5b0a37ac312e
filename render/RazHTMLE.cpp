// The mini-HTML renderer: layout, drawing, measuring and hit-testing of
// marked-up texts, with pictures and form controls as inline objects.
//
// Each line is laid out in two passes: a measuring pass that decides how much
// of the text fits, and a second pass over exactly that line text that draws
// it (or, for hit-testing, measures it again at its final position).
#include "render/RazHTMLE.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "render/RedOVIR.h"
#include "render/WholeInt.h"
#include "vcl/Math.h"
#include "vcl/SysUtils.h"
#include "vcl/Graphics.h"
#include "vcl/ImgList.h"

namespace RazHTMLE {

namespace {

// ---- Small helpers -----------------------------------------------------------

using Text = std::wstring_view;

bool StartsWith(const UnicodeString& s, const wchar_t* p) { return s.compare(0, wcslen(p), p) == 0; }

wchar_t UpAscii(wchar_t c) { return c >= L'a' && c <= L'z' ? wchar_t(c - 32) : c; }

// The upper-cased text equals up (which is upper case already).
bool IEquals(Text s, const wchar_t* up) {
  const size_t n = wcslen(up);
  if (s.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (UpAscii(s[i]) != up[i]) return false;
  return true;
}

// "&nbsp;", "&lt;", "&gt;" and the names of the entity table (exactly as
// written) become their characters. None of the characters is part of a
// name, so one pass gives what replacing name after name would.
UnicodeString DecodeRunEntities(Text run) {
  struct Entity {
    Text name;
    wchar_t ch;
  };
  static const std::vector<Entity> entities = [] {
    std::vector<Entity> v = {{L"&nbsp;", L' '}, {L"&lt;", L'<'}, {L"&gt;", L'>'}};
    for (const auto& e : HTMLEntities) v.push_back({e.Name, e.Char});
    return v;
  }();
  UnicodeString r;
  r.reserve(run.size());
  size_t i = 0;
  while (i < run.size()) {
    if (run[i] == L'&' && i + 1 < run.size()) {
      const Text rest = run.substr(i);
      const Entity* hit = nullptr;
      for (const auto& e : entities)
        if (e.name[1] == rest[1] && rest.starts_with(e.name)) {
          hit = &e;
          break;
        }
      if (hit) {
        r += hit->ch;
        i += hit->name.size();
        continue;
      }
    }
    r += run[i++];
  }
  return r;
}

// Position of the entity name (which starts with "&") in s at or after from,
// compared without regard to the case of a to z; npos when absent.
size_t IFindEntity(const UnicodeString& s, const wchar_t* name, size_t from) {
  const size_t n = wcslen(name);
  for (size_t p = s.find(L'&', from); p != UnicodeString::npos && p + n <= s.size(); p = s.find(L'&', p + 1)) {
    size_t k = 1;
    while (k < n && UpAscii(s[p + k]) == UpAscii(name[k])) ++k;
    if (k == n) return p;
  }
  return UnicodeString::npos;
}

// Replaces every occurrence of the entity name (any case of a to z) by to;
// true when it replaced something.
bool IReplaceAllFlag(UnicodeString& s, const wchar_t* name, const wchar_t* to) {
  size_t p = IFindEntity(s, name, 0);
  if (p == UnicodeString::npos) return false;
  const size_t n = wcslen(name);
  UnicodeString r;
  r.reserve(s.size());
  size_t i = 0;
  while (p != UnicodeString::npos) {
    r.append(s, i, p - i);
    r += to;
    i = p + n;
    p = IFindEntity(s, name, i);
  }
  r.append(s, i, UnicodeString::npos);
  s.swap(r);
  return true;
}

COLORREF Rgb(TColor c) { return COLORREF(ColorToRGB(c)) & 0xFFFFFF; }

// Prints image index of il (cx by cy) at x, y scaled by resfactor: drawn on
// white into a bitmap first, as a printer takes no image-list drawing.
void PrintImageListImage(HDC dc, HIMAGELIST il, int index, int x, int y, int cx, int cy, double resfactor) {
  HDC mdc = CreateCompatibleDC(dc);
  HBITMAP bmp = CreateCompatibleBitmap(dc, cx, cy);
  HGDIOBJ old = SelectObject(mdc, bmp);
  RECT all{0, 0, cx, cy};
  FillRect(mdc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  ImageList_Draw(il, index, mdc, 0, 0, ILD_TRANSPARENT);
  SelectObject(mdc, old);
  DeleteDC(mdc);
  PrintBitmap(dc, Bounds(x, y, int(Round(cx * resfactor)), int(Round(cy * resfactor))), bmp);
  DeleteObject(bmp);
}

// Value of an attribute: the text between the first and the second delimiter
// after the attribute name (searched without regard to case).
UnicodeString AttrValue(const UnicodeString& tag, const UnicodeString& upTag, const wchar_t* name) {
  const size_t p = upTag.find(name);
  if (p == UnicodeString::npos) return UnicodeString();
  const wchar_t d = RAZ_ATTR_DELIM;
  const size_t d1 = tag.find(d, p);
  if (d1 == UnicodeString::npos) return UnicodeString();
  const size_t d2 = tag.find(d, d1 + 1);
  if (d2 == UnicodeString::npos) return UnicodeString();
  return tag.substr(d1 + 1, d2 - d1 - 1);
}

bool HasAttr(const UnicodeString& upTag, const wchar_t* name) { return upTag.find(name) != UnicodeString::npos; }

// STYLE and SIZE: the text after the first "=" and one delimiter, to the end
// of the tag.
UnicodeString AttrTail(const UnicodeString& tag, const UnicodeString& upTag, const wchar_t* name) {
  const size_t p = upTag.find(name);
  if (p == UnicodeString::npos) return UnicodeString();
  size_t e = tag.find(L'=', p);
  if (e == UnicodeString::npos) return UnicodeString();
  ++e;
  if (e < tag.size()) ++e;  // one delimiter
  UnicodeString v = tag.substr(Min(e, tag.size()));
  if (!v.empty() && v.back() == L'>') v.pop_back();
  return v;
}

// Value between double quotes after the attribute name, whatever the delimiter.
UnicodeString QuotedValue(const UnicodeString& upTag, const wchar_t* name) {
  const size_t p = upTag.find(name);
  if (p == UnicodeString::npos) return UnicodeString();
  const size_t d1 = upTag.find(L'"', p);
  if (d1 == UnicodeString::npos) return UnicodeString();
  const size_t d2 = upTag.find(L'"', d1 + 1);
  if (d2 == UnicodeString::npos) return UnicodeString();
  return upTag.substr(d1 + 1, d2 - d1 - 1);
}

TColor ColorValue(const UnicodeString& v) {
  if (!v.empty() && v[0] == L'#') return Hex2Color(v);
  return Text2Color(v);
}

// Appends the visible characters of a run: "&&" shows one ampersand, a
// single "&" marks the next character and does not show.
void AppendVisible(UnicodeString& to, Text run) {
  if (run.find(L'&') == Text::npos) {
    to.append(run);
    return;
  }
  for (size_t i = 0; i < run.size(); ++i) {
    if (run[i] == L'&' && i + 1 < run.size()) {
      to += run[++i];
      continue;
    }
    to += run[i];
  }
}

// ---- Rotation -----------------------------------------------------------------
HFONT gRotPrevFont = nullptr;
HFONT gRotFont = nullptr;

// ---- Font state ---------------------------------------------------------------
struct FontState {
  LOGFONTW lf{};
  TColor color = clBlack;
};

// Fonts live across calls (texts of a grid use a handful of fonts again and
// again); the cache is bounded and only emptied between selections. On a
// screen-like device a font also gets a memory device context of its own with
// the font selected, so measuring never has to switch fonts on the caller's
// context (selecting a font costs more than measuring with it).
struct SharedFont {
  LOGFONTW lf;
  HFONT font;
  HDC measure;  // created on first use
};
struct SharedFontList {
  std::vector<SharedFont> fonts;
  void Clear() {
    for (auto& f : fonts) {
      if (f.measure) {
        SelectObject(f.measure, GetStockObject(SYSTEM_FONT));
        DeleteDC(f.measure);
      }
      DeleteObject(f.font);
    }
    fonts.clear();
  }
  ~SharedFontList() { Clear(); }
};
std::vector<SharedFont>& SharedFonts() {
  static SharedFontList list;
  return list.fonts;
}
SharedFont& SharedFontFor(HDC dc, const LOGFONTW& lf) {
  auto& fonts = SharedFonts();
  for (auto& f : fonts)
    if (memcmp(&f.lf, &lf, sizeof(LOGFONTW)) == 0) return f;
  if (fonts.size() >= 64) {
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SharedFontList tmp;
    tmp.fonts.swap(fonts);
  }
  fonts.reserve(64);
  fonts.push_back(SharedFont{lf, CreateFontIndirectW(&lf), nullptr});
  return fonts.back();
}
HDC MeasureDC(SharedFont& f) {
  if (!f.measure) {
    f.measure = CreateCompatibleDC(nullptr);
    if (f.measure) SelectObject(f.measure, f.font);
  }
  return f.measure;
}

// Text metrics the layout asks for again and again: the height of "gh" and the
// width of a blank. They depend on the font and the device, so they are kept
// across calls only for screen-like devices, by font and resolution.
// Underline and strike-out draw over the glyphs without changing their
// advance, so they are not part of the key.
struct FontMetrics {
  int gh = -1;
  int blank = -1;
};
struct SharedMetrics {
  LOGFONTW lf;
  int ppiX, ppiY;
  FontMetrics m;
};
std::vector<SharedMetrics>& MetricsCache() {
  static std::vector<SharedMetrics> cache;
  return cache;
}
LOGFONTW MetricKey(LOGFONTW lf) {
  lf.lfUnderline = FALSE;
  lf.lfStrikeOut = FALSE;
  return lf;
}

// One font of a call: its handle and its metrics as far as asked.
struct CachedFont {
  LOGFONTW lf;
  HFONT font;
  SharedFont* owner;    // nullptr for the caller's own font
  FontMetrics* shared;  // the cross-call entry, or nullptr
  FontMetrics m;
};

// The rendering state of one call.
class Renderer {
 public:
  // dcFont is the font selected into dc; startFont is its style when
  // dcFontMatches.
  Renderer(HDC dc, const FontState& startFont, HFONT dcFont, bool dcFontMatches)
      : dc_(dc), selected_(dcFont), cur_(startFont), oldFont_(startFont), measFont_(startFont),
        drawFont_(startFont), dcFont_(dcFontMatches ? dcFont : nullptr) {
    ppiX_ = GetDeviceCaps(dc, LOGPIXELSX);
    ppiY_ = GetDeviceCaps(dc, LOGPIXELSY);
    if (ppiX_ <= 0) ppiX_ = 96;
    if (ppiY_ <= 0) ppiY_ = 96;
    // Text on such a context measures as on any memory context of the screen.
    screenLike_ = GetDeviceCaps(dc, TECHNOLOGY) == DT_RASDISPLAY && GetMapMode(dc) == MM_TEXT &&
                  GetGraphicsMode(dc) == GM_COMPATIBLE && GetTextCharacterExtra(dc) == 0;
  }
  ~Renderer() = default;

  bool Run();
  HFONT SelectedFont() const { return selected_; }

  // Inputs.
  Text text;
  TRect fr;
  HIMAGELIST images = nullptr;
  int XPos = 0, YPos = 0, FocusLink = -1, HoverLink = 0, ShadowOffset = 0;
  bool CheckHotSpot = false, CheckHeight = false, Print = false, Selected = false, Blink = false,
       HoverStyle = false, WordWrap = false, Down = false;
  const UnicodeString* DownID = nullptr;
  double ResFactor = 1.0;
  TColor URLColor = clBlue, HoverColor = clNone, HoverFontColor = clNone, ShadowColor = clGray;
  THTMLPictureCache* ic = nullptr;
  TPictureContainer* pc = nullptr;
  HWND WinHandle = nullptr;
  int BidiMode = 0;
  UnicodeString incomingCID;
  // The brush colour the call started with (clNone for a clear brush), asked
  // for only when a tag needs it.
  std::function<TColor()> StartBrush;

  // Outputs.
  UnicodeString AnchorVal, StripVal, FocusAnchor, AnchorHint, CID, CV, CT;
  int XSize = 0, YSize = 0, HyperLinks = 0, MouseLink = -1;
  TRect HoverRect, ControlRect;
  bool anchorValSet = false;

 private:
  enum PassKind { pMeasure, pDraw, pHitTest };

  // Fonts.
  CachedFont& Realize();
  FontMetrics& Metrics(CachedFont& f);
  // The current font's height of "gh" or width of a blank, measured once.
  int FontMetric(int FontMetrics::*which);
  int GhHeight() { return FontMetric(&FontMetrics::gh); }
  int BlankWidth() { return FontMetric(&FontMetrics::blank); }
  void SetBold(bool on) { cur_.lf.lfWeight = on ? FW_BOLD : FW_NORMAL; }
  void SetPointSize(int pt) { cur_.lf.lfHeight = -MulDiv(pt, ppiY_, 72); }
  TColor BlinkColor() {
    if (!blnkKnown_) {
      blnkcolor_ = StartBrush ? StartBrush() : clNone;
      blnkKnown_ = true;
    }
    return blnkcolor_;
  }

  // Drawing helpers.
  void FillBand(const TRect& r, TColor c);
  void Line(int x1, int y1, int x2, int y2, COLORREF c);
  int RunWidth(Text run, const TRect& r);
  void DrawRun(Text run, TRect rr, COLORREF color, bool opaque, COLORREF bk);

  // The line routine; consumes one line from the front of src and returns
  // that source text (tags included).
  Text LineRoutine(Text& src, const TRect& lineRect, PassKind pass, bool& hot);
  void OpeningTag(Text tag, bool drawing);
  void ClosingTag(Text tag, bool drawing);
  // second: the pass lays the line out as it is drawn (drawing or
  // hit-testing); paint_ tells whether it also paints.
  void ImageTag(const UnicodeString& tag, bool second);
  void ControlTag(const UnicodeString& tag, bool second);
  // Moves the pen on in reading order.
  void Advance(int d) { penX_ += rtl_ ? -d : d; }
  // Left edge of an inline object of the current object width at the pen.
  int ObjectLeft() const { return rtl_ ? penX_ - objW_ : penX_; }
  // The point asked about lies on the inline object at the pen.
  bool PointOnObject() const;
  // Puts the inline object on the line, followed by gap pixels; false when it
  // does not fit and breaks the line instead.
  bool PlaceObject(int gap);
  void ListItem(bool second);
  void SaveBrush(TColor& into) { into = brushClear_ ? clNone : brush_; }
  void SetBrush(TColor c) {
    if (c == clNone) {
      brushClear_ = true;
    } else {
      brush_ = c;
      brushClear_ = false;
    }
  }

  HDC dc_;
  int ppiX_ = 96, ppiY_ = 96;
  bool screenLike_ = false;
  HDC mdc_ = nullptr;  // where the font realized last measures
  UnicodeString scratch_;
  // The fonts of this call (a handful; the list starts over when full).
  CachedFont fonts_[16];
  size_t fontCount_ = 0;
  int lastFont_ = -1;  // index into fonts_ of the font realized last
  HFONT selected_ = nullptr;
  FontState cur_, oldFont_, measFont_, drawFont_;
  // The font selected into the device context at entry; measuring passes
  // use it for every font that differs from it only in underline or
  // strike-out, which saves selecting fonts just to measure.
  HFONT dcFont_ = nullptr;
  bool measuring_ = false;
  bool paint_ = false;  // the pass draws
  bool rtl_ = false;    // lines read right to left: the pen moves leftward
  UINT dtFlags_ = 0;
  TRect layout_;

  // Brush and saved colours.
  TColor brush_ = clNone;
  bool brushClear_ = true;
  TColor blnkcolor_ = clNone, bgcolor_ = clNone, paracolor_ = clNone;
  bool blnkKnown_ = false;
  TColor hoverBrushSaved_ = clNone, hoverFontSaved_ = clNone;
  TColor hiFontSaved_ = clNone, hiBrushSaved_ = clNone;

  // Flags.
  bool sup_ = false, sub_ = false, shadow_ = false, hi_ = false, para_ = false, invisible_ = false,
       error_ = false, anchor_ = false;
  UnicodeString anchorHref_, anchorTitle_;

  // Counters.
  int listLevel_ = 0, olNumber_ = 1, imgCount_ = 0, imgUnderPoint_ = -1;
  bool ordered_ = false;

  // Line values.
  int lineWidth_ = 0, lineHeight_ = 0, subDepth_ = 0, supHeight_ = 0, imgLift_ = 0;
  int align_ = 0;  // 0 left, 1 right, 2 center
  int indent_ = 0;
  int floatLeft_ = 0, floatRight_ = 0, floatBottom_ = 0;
  bool floatPara_ = false, floatParaStarted_ = false;
  TPoint floatPt_;
  int lineIndex_ = 0;

  // Per line-routine values.
  TRect r_;        // line rectangle of the pass
  int penX_ = 0;
  bool breakPending_ = false, objectBreak_ = false, liOnLine_ = false;
  bool imgHot_ = false, textHot_ = false;

  // Objects.
  int objW_ = 0, objH_ = 0;

  // Links.
  bool focusOpen_ = false;
  TRect focusRect_;
  bool hoverArmed_ = false;
  int hoverStartX_ = 0, hoverStartLine_ = 0;
};

CachedFont& Renderer::Realize() {
  LOGFONTW want = cur_.lf;
  if (measuring_ && dcFont_) {
    want.lfUnderline = oldFont_.lf.lfUnderline;
    want.lfStrikeOut = oldFont_.lf.lfStrikeOut;
  }
  int found = -1;
  if (lastFont_ >= 0 && memcmp(&fonts_[size_t(lastFont_)].lf, &want, sizeof(LOGFONTW)) == 0) {
    found = lastFont_;
  } else {
    for (size_t i = 0; i < fontCount_; ++i)
      if (memcmp(&fonts_[i].lf, &want, sizeof(LOGFONTW)) == 0) {
        found = int(i);
        break;
      }
  }
  if (found < 0) {
    if (fontCount_ >= std::size(fonts_) || SharedFonts().size() >= 64) {
      // The list is full, or the shared cache is about to be emptied: forget
      // what this call knows.
      fontCount_ = 0;
      selected_ = nullptr;
    }
    CachedFont cf{want, dcFont_, nullptr, nullptr, FontMetrics()};
    if (!dcFont_ || memcmp(&want, &oldFont_.lf, sizeof(LOGFONTW)) != 0) {
      cf.owner = &SharedFontFor(dc_, want);
      cf.font = cf.owner->font;
    }
    fonts_[fontCount_] = cf;
    found = int(fontCount_++);
  }
  lastFont_ = found;
  CachedFont& f = fonts_[size_t(found)];
  if (measuring_ && f.owner && screenLike_) {
    mdc_ = MeasureDC(*f.owner);
    if (mdc_) return f;
  }
  if (selected_ != f.font) {
    SelectObject(dc_, f.font);
    selected_ = f.font;
  }
  mdc_ = dc_;
  return f;
}

FontMetrics& Renderer::Metrics(CachedFont& f) {
  if (f.shared) return *f.shared;
  if (!screenLike_) return f.m;
  const LOGFONTW key = MetricKey(f.lf);
  auto& cache = MetricsCache();
  for (auto& e : cache)
    if (e.ppiX == ppiX_ && e.ppiY == ppiY_ && memcmp(&e.lf, &key, sizeof(LOGFONTW)) == 0) return *(f.shared = &e.m);
  if (cache.size() >= 256) {
    // Emptied as a whole: forget the entries this call points at.
    cache.clear();
    for (size_t i = 0; i < fontCount_; ++i) fonts_[i].shared = nullptr;
  }
  cache.reserve(256);
  cache.push_back(SharedMetrics{key, ppiX_, ppiY_, FontMetrics()});
  return *(f.shared = &cache.back().m);
}

int Renderer::FontMetric(int FontMetrics::*which) {
  int& v = Metrics(Realize()).*which;
  if (v < 0) {
    const bool gh = which == &FontMetrics::gh;
    SIZE sz{};
    GetTextExtentPoint32W(mdc_, gh ? L"gh" : L" ", gh ? 2 : 1, &sz);
    v = gh ? sz.cy : sz.cx;
  }
  return v;
}

void Renderer::FillBand(const TRect& r, TColor c) {
  if (c == clNone || r.Right <= r.Left || r.Bottom <= r.Top) return;
  HBRUSH b = CreateSolidBrush(Rgb(c));
  RECT rc = r;
  FillRect(dc_, &rc, b);
  DeleteObject(b);
}

void Renderer::Line(int x1, int y1, int x2, int y2, COLORREF c) {
  HPEN p = CreatePen(PS_SOLID, 1, c);
  HGDIOBJ old = SelectObject(dc_, p);
  MoveToEx(dc_, x1, y1, nullptr);
  LineTo(dc_, x2, y2);
  SelectObject(dc_, old);
  DeleteObject(p);
}

int Renderer::RunWidth(Text run, const TRect& r) {
  Realize();
  const bool prefix = run.find(L'&') != Text::npos;
  if (run.find(L'\t') == Text::npos &&
      (!prefix || std::none_of(run.begin(), run.end(), [](wchar_t c) { return c < L' '; }))) {
    // Without tabs (and control characters beside prefix characters) a single
    // line is as wide as the extent of its visible characters: prefix
    // characters take no room.
    if (prefix) {
      scratch_.clear();
      AppendVisible(scratch_, run);
      run = scratch_;
    }
    SIZE sz{};
    GetTextExtentPoint32W(mdc_, run.data(), int(run.size()), &sz);
    return sz.cx;
  }
  RECT rc{r.Left, r.Top, r.Right, r.Bottom};
  DRAWTEXTPARAMS dp{sizeof(dp), 8, 0, 0, 0};
  DrawTextExW(mdc_, const_cast<wchar_t*>(run.data()), int(run.size()), &rc,
              (dtFlags_ & ~UINT(DT_END_ELLIPSIS)) | DT_CALCRECT, &dp);
  return rc.right - rc.left;
}

void Renderer::DrawRun(Text run, TRect rr, COLORREF color, bool opaque, COLORREF bk) {
  Realize();
  SetTextColor(dc_, color);
  SetBkMode(dc_, opaque ? OPAQUE : TRANSPARENT);
  if (opaque) SetBkColor(dc_, bk);
  RECT rc = rr;
  DRAWTEXTPARAMS dp{sizeof(dp), 8, 0, 0, 0};
  // Turned text leaves its line rectangle; clipping to it would hide it.
  const UINT flags = cur_.lf.lfEscapement ? (dtFlags_ | DT_NOCLIP) & ~UINT(DT_END_ELLIPSIS) : dtFlags_;
  DrawTextExW(dc_, const_cast<wchar_t*>(run.data()), int(run.size()), &rc, flags, &dp);
}

void Renderer::ListItem(bool second) {
  lineWidth_ += listLevel_ * 12;
  Advance((listLevel_ - 1) * 12);
  if (second && !invisible_) {
    // The marker stands at the pen, ahead of the item in reading order.
    auto markerRect = [&]() {
      return rtl_ ? RECT{r_.Left, r_.Top, penX_, r_.Bottom} : RECT{penX_, r_.Top, r_.Right, r_.Bottom};
    };
    const UINT align = rtl_ ? UINT(DT_RIGHT) : 0;
    if (ordered_) {
      // Numbers look the same in any font: they take the text font, and
      // their width moves the pen.
      const UnicodeString marker = std::to_wstring(olNumber_) + L". ";
      Realize();
      RECT calc = markerRect();
      DrawTextW(mdc_, marker.c_str(), int(marker.size()), &calc, DT_CALCRECT);
      if (paint_) {
        RECT rc = markerRect();
        SetTextColor(dc_, Rgb(cur_.color));
        SetBkMode(dc_, TRANSPARENT);
        DrawTextW(dc_, marker.c_str(), int(marker.size()), &rc, align);
      }
      ++olNumber_;
      Advance((calc.right - calc.left) - 12);
    } else if (paint_) {
      UnicodeString marker = (listLevel_ % 2 == 1) ? UnicodeString(1, wchar_t(0xB7)) : UnicodeString(L"o");
      // Markers are drawn in the Symbol font (its 0xB7 is a bullet); the name
      // is put back afterwards.
      FontState saved = cur_;
      wcsncpy(cur_.lf.lfFaceName, L"Symbol", LF_FACESIZE - 1);
      cur_.lf.lfCharSet = SYMBOL_CHARSET;
      Realize();
      if (marker[0] == 0xB7) {
        // The bullet is code 0xB7 of the Symbol font: U+F0B7 where the font
        // keeps a symbol character map, U+2022 where it maps Unicode.
        wchar_t probe = 0xF0B7;
        WORD glyph = 0xFFFF;
        GetGlyphIndicesW(dc_, &probe, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS);
        if (glyph != 0xFFFF) {
          marker[0] = wchar_t(0xF0B7);
        } else {
          // A Symbol font without the symbol map: a bullet of the text font.
          marker[0] = wchar_t(0x2022);
          cur_ = saved;
          Realize();
        }
      }
      RECT rc = markerRect();
      SetTextColor(dc_, Rgb(cur_.color));
      SetBkMode(dc_, TRANSPARENT);
      DrawTextW(dc_, marker.c_str(), int(marker.size()), &rc, align);
      cur_ = saved;
    }
  }
  Advance(12);
}

void Renderer::ImageTag(const UnicodeString& tag, bool second) {
  const UnicodeString up = UpperCase(tag);
  ++imgCount_;
  const int gh = GhHeight();
  UnicodeString src = AttrValue(up, up, L"SRC");
  if (HasAttr(up, L"ALT") && imgCount_ == imgUnderPoint_) src = AttrValue(up, up, L"ALT");
  const int w = IStrToInt(AttrValue(up, up, L"WIDTH"));
  const int h = IStrToInt(AttrValue(up, up, L"HEIGHT"));
  const UnicodeString fl = QuotedValue(up, L"FLOAT");
  objW_ = objH_ = 0;
  // Sizes first, then the picture is drawn where it stands on the line.
  std::function<void(int x, int y)> draw;

  const size_t idx = src.find(L"IDX:");
  if (idx != UnicodeString::npos) {
    const UnicodeString n = src.size() > 4 ? src.substr(4) : UnicodeString();
    int index;
    int cx = 0, cy = 0;
    if (images && ReadWholeInt(n, index) && index >= 0 && index < ImageList_GetImageCount(images) &&
        ImageList_GetIconSize(images, &cx, &cy)) {
      objW_ = MulDiv(cx, ppiX_, 96);
      objH_ = MulDiv(cy, ppiY_, 96);
      draw = [=, this](int x, int y) {
        if (!Print) {
          ImageList_Draw(images, index, dc_, x, y, ILD_TRANSPARENT);
        } else {
          PrintImageListImage(dc_, images, index, x, y, cx, cy, ResFactor);
        }
      };
    }
  } else if (src.find(L"SSYS:") != UnicodeString::npos || src.find(L"LSYS:") != UnicodeString::npos) {
    const bool large = src.find(L"LSYS:") != UnicodeString::npos;
    const UnicodeString path = src.size() > 5 ? src.substr(5) : UnicodeString();
    const TSize sz = SysImage(dc_, 0, 0, path, large, false, Print, ResFactor);
    objW_ = MulDiv(sz.cx, ppiX_, 96);
    objH_ = MulDiv(sz.cy, ppiY_, 96);
    draw = [=, this](int x, int y) { SysImage(dc_, x, y, path, large, true, Print, ResFactor); };
  } else {
    auto& hooks = PictureHooks();
    void* pic = nullptr;
    if (src.find(L':') == UnicodeString::npos) {
      if (pc && hooks.FindInContainer) pic = hooks.FindInContainer(pc, src);
    } else if (src.find(L"://") != UnicodeString::npos) {
      if (ic && hooks.FindInCache) pic = hooks.FindInCache(ic, src);
    }
    TRazPictureInfo info;
    if (pic && hooks.Info && hooks.Info(pic, info) && info.Width > 0 && info.Height > 0) {
      int dw, dh;
      if (w > 0 && h > 0) {
        dw = w;
        dh = h;
      } else if (w > 0) {
        dw = w;
        dh = int(Round(double(info.Height) * w / info.Width));
      } else if (h > 0) {
        dh = h;
        dw = int(Round(double(info.Width) * h / info.Height));
      } else {
        dw = info.Width;
        dh = info.Height;
      }
      if (w > 0 || h > 0) {
        objW_ = dw;
        objH_ = dh;
      } else {
        const int bw = info.Animated ? info.MaxWidth : info.Width;
        const int bh = info.Animated ? info.MaxHeight : info.Height;
        objW_ = MulDiv(bw, ppiX_, 96);
        objH_ = MulDiv(bh, ppiY_, 96);
      }
      if (hooks.Draw)
        draw = [=, this, &hooks](int x, int y) {
          if (w > 0 || h > 0) {
            hooks.Draw(pic, dc_, Bounds(x, y, dw, dh), true);
          } else if (info.Animated) {
            FillBand(Bounds(x, y, info.MaxWidth, info.MaxHeight), BlinkColor());
            hooks.Draw(pic, dc_, Bounds(x + info.FrameX, y + info.FrameY, info.Width, info.Height), false);
          } else {
            hooks.Draw(pic, dc_, Bounds(x, y, info.Width, info.Height), false);
          }
        };
    }
  }
  const int drawnW = objW_, drawnH = objH_;
  if (paint_ && draw) draw(ObjectLeft(), r_.Top);

  // Hit-test.
  if (anchor_ && PointOnObject()) {
    imgUnderPoint_ = imgCount_;
    if (second) {
      imgHot_ = true;
      AnchorVal = anchorHref_;
      anchorValSet = true;
      AnchorHint = anchorTitle_;
    }
  }

  // Placement.
  if (!PlaceObject(2)) return;

  if (HasAttr(up, L"ALIGN")) {
    const int free = Max(0, lineHeight_ - gh);
    if (up.find(L"\"TOP") != UnicodeString::npos) imgLift_ = free;
    else if (up.find(L"\"MIDDLE") != UnicodeString::npos) imgLift_ = free / 2;
  }
  if (HasAttr(up, L"WRAP")) {
    lineHeight_ = gh;
    imgLift_ = 0;
  }
  if (fl == L"LEFT" || fl == L"RIGHT") {
    imgLift_ = Max(0, lineHeight_ - gh);
    if (fl == L"LEFT") floatLeft_ = drawnW + 2;
    else floatRight_ = drawnW + 2;
    floatBottom_ = drawnH;
    if (second) lineHeight_ = gh;
    if (fl == L"RIGHT") lineWidth_ = layout_.Right;
  }
}

void Renderer::ControlTag(const UnicodeString& tag, bool second) {
  UnicodeString type, id, value, width, height, prop, maxlen;
  const size_t p = UpperCase(tag).find(L"<CONTROL");
  ParseControl(p == UnicodeString::npos ? tag : tag.substr(p + 8), type, id, value, width, height, prop, maxlen);
  int ctrlHeight = 25;
  int hv;
  if (ReadWholeInt(height, hv)) ctrlHeight = hv;
  int W;
  // A control without a valid WIDTH is ignored.
  if (!ReadWholeInt(width, W)) return;
  const int gh = GhHeight();
  objW_ = W;
  objH_ = gh + 10;
  const bool small = type == L"CHECK" || type == L"RADIO";
  lineHeight_ = small ? 16 : 23;
  if (ctrlHeight > 25) lineHeight_ = ctrlHeight - 2;

  const int checkSize = int(Round(16 * ResFactor));
  // The control stands at the pen, ahead of what follows in reading order.
  const int L = rtl_ ? penX_ - (small ? checkSize : W) : penX_, B = r_.Bottom, H = lineHeight_;
  const bool hotTest = XPos > L - 2 && XPos < L + objW_ - 2 && YPos > B - objH_ - 2 && YPos < B - 2;
  if (paint_) {
    const bool themed = IsWinXP && RedOVIR::DLLLoaded && RedOVIR::IsThemeActive();
    const COLORREF frame = themed ? RGB(127, 157, 185) : RGB(128, 128, 128);
    auto box = [&]() {
      HPEN pen = CreatePen(PS_SOLID, 1, frame);
      HGDIOBJ op = SelectObject(dc_, pen);
      HGDIOBJ ob = SelectObject(dc_, GetStockObject(WHITE_BRUSH));
      Rectangle(dc_, L, B - H + 4, L + W, B + 2);
      SelectObject(dc_, ob);
      SelectObject(dc_, op);
      DeleteObject(pen);
    };
    auto text = [&](const UnicodeString& t, RECT rc, UINT fmt) {
      Realize();
      SetBkMode(dc_, TRANSPARENT);
      SetTextColor(dc_, Rgb(cur_.color));
      DrawTextW(dc_, t.c_str(), int(t.size()), &rc, fmt);
    };
    auto themedPart = [&](const wchar_t* cls, int part, int state, RECT rc) -> bool {
      if (!themed) return false;
      HTHEME h = RedOVIR::OpenThemeData(WinHandle, cls);
      if (!h) return false;
      RedOVIR::DrawThemeBackground(h, dc_, part, state, &rc, nullptr);
      RedOVIR::CloseThemeData(h);
      return true;
    };
    if (type == L"EDIT" || type == L"PASSWORD" || type == L"MASK") {
      box();
      text(type == L"PASSWORD" ? ConvertToPassword(value) : value, RECT{L + 2, B - H + 4, L + W, B},
           DT_SINGLELINE | DT_VCENTER);
    } else if (type == L"COMBO") {
      box();
      text(value, RECT{L + 4, B - H + 4, L + W - 18, B}, DT_SINGLELINE | DT_VCENTER);
      RECT br{L + W - 18, B - H + 5, L + W - 1, B + 1};
      if (!themedPart(L"combobox", 1, hotTest ? 2 : 1, br))
        DrawFrameControl(dc_, &br, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
    } else if (type == L"CHECK") {
      const bool ticked = UpperCase(value) == L"TRUE";
      RECT gr{L + 2, B - (checkSize - 1), L + checkSize - 1, B};
      if (!themedPart(L"button", 3, ticked ? 5 : 1, gr))
        DrawFrameControl(dc_, &gr, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (ticked ? DFCS_CHECKED : 0));
    } else if (type == L"RADIO") {
      const bool ticked = UpperCase(value) == L"TRUE";
      RECT gr{L + 2, B - 14, L + 14, B};
      if (!themedPart(L"button", 2, ticked ? 5 : 1, gr))
        DrawFrameControl(dc_, &gr, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_FLAT | (ticked ? DFCS_CHECKED : 0));
    } else if (type == L"BUTTON") {
      objH_ = 24;
      const bool hot = XPos > L - 2 && XPos < L + objW_ - 2 && YPos > B - objH_ - 2 && YPos < B - 2;
      const bool pressed = Down && *DownID == id;
      RECT br{L + 2, B - ctrlHeight, L + W - 2, B};
      if (!themedPart(L"button", 1, pressed ? 3 : (hot ? 2 : 1), br))
        DrawFrameControl(dc_, &br, DFC_BUTTON, DFCS_BUTTONPUSH | (hot && pressed ? DFCS_PUSHED : 0));
      text(value, RECT{br.left + 2, br.top + 2, br.right - 2, br.bottom - 2},
           DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
  }
  if (type == L"BUTTON" || type == L"COMBO") {
    objH_ = 25;
  } else if (small) {
    objW_ = checkSize;
    objH_ = 16;
  }

  if (second && (PointOnObject() || (CheckHotSpot && !incomingCID.empty() && incomingCID == id))) {
    imgHot_ = true;
    AnchorVal = L"ctrl";
    anchorValSet = true;
    ControlRect = TRect(ObjectLeft(), r_.Top, ObjectLeft() + objW_, r_.Top + objH_);
    CV = value;
    CID = id;
    CT = type;
  }

  PlaceObject(0);
}

bool Renderer::PointOnObject() const {
  const int left = ObjectLeft();
  return XPos > left && XPos < left + objW_ && YPos > r_.Top && YPos < r_.Top + objH_;
}

bool Renderer::PlaceObject(int gap) {
  if (lineWidth_ + objW_ > r_.Width() && objW_ < r_.Width()) {
    objectBreak_ = true;
    return false;
  }
  lineWidth_ += objW_ + gap;
  Advance(objW_ + gap);
  lineHeight_ = Max(lineHeight_, objH_);
  return true;
}

void Renderer::OpeningTag(Text tagText, bool second) {
  const wchar_t c1 = tagText.size() > 1 ? UpAscii(tagText[1]) : 0;
  const wchar_t c2 = tagText.size() > 2 ? UpAscii(tagText[2]) : 0;
  // Tags with attributes read them from the tag text and its upper-case form.
  UnicodeString tag, up;
  const bool attributes = c1 == L'A' || c1 == L'C' || c1 == L'F' || c1 == L'P' || c1 == L'R' ||
                          (c1 == L'B' && c2 == L'O') || (c1 == L'I' && (c2 == L'N' || c2 == L'M')) ||
                          (c1 == L'S' && c2 == L'P');
  if (attributes) {
    tag.assign(tagText);
    up = UpperCase(tag);
  }
  switch (c1) {
    case L'A': {
      if (HyperLinks == FocusLink && paint_) {
        focusOpen_ = true;
        focusRect_ = TRect(penX_, r_.Top, penX_, r_.Bottom);
      }
      ++HyperLinks;
      const bool styled = !HoverStyle || HyperLinks == HoverLink;
      if (second && styled) {
        cur_.lf.lfUnderline = TRUE;
        if (HoverColor != clNone) {
          SaveBrush(hoverBrushSaved_);
          SetBrush(HoverColor);
        }
        if (HoverFontColor != clNone) {
          hoverFontSaved_ = cur_.color;
          cur_.color = HoverFontColor;
        }
      }
      const bool hovered = HoverStyle && HyperLinks == HoverLink && HoverFontColor != clNone;
      if (!Selected && !hovered) cur_.color = URLColor;
      if (HasAttr(up, L"HREF")) {
        anchor_ = true;
        anchorHref_ = AttrValue(tag, up, L"HREF");
      }
      anchorTitle_ = AttrValue(tag, up, L"TITLE");
      hoverStartX_ = penX_;
      hoverStartLine_ = lineIndex_;
      break;
    }
    case L'B':
      if (c2 == L'R') {
        breakPending_ = true;
        StripVal += L"\r";
      } else if (c2 == L'L') {
        if (!Blink && BlinkColor() != clNone) cur_.color = BlinkColor();
      } else if (c2 == L'O') {
        if (!paint_) break;
        const UnicodeString bg = AttrValue(up, up, L"BACKGROUND");
        if (!bg.empty() && PictureHooks().Info && PictureHooks().Draw) {
          void* pic = nullptr;
          if (bg.find(L':') == UnicodeString::npos) {
            if (pc && PictureHooks().FindInContainer) pic = PictureHooks().FindInContainer(pc, bg);
          } else if (bg.find(L"://") != UnicodeString::npos) {
            if (ic && PictureHooks().FindInCache) pic = PictureHooks().FindInCache(ic, bg);
          }
          TRazPictureInfo info;
          if (pic && PictureHooks().Info(pic, info) && info.Width > 0 && info.Height > 0) {
            const int saved = SaveDC(dc_);
            IntersectClipRect(dc_, layout_.Left, layout_.Top, layout_.Right, layout_.Bottom);
            for (int y = layout_.Top; y < layout_.Bottom; y += info.Height)
              for (int x = layout_.Left; x < layout_.Right; x += info.Width)
                PictureHooks().Draw(pic, dc_, Bounds(x, y, info.Width, info.Height), false);
            RestoreDC(dc_, saved);
            selected_ = nullptr;
          }
        }
        if (HasAttr(up, L"BGCOLOR")) {
          const UnicodeString v = AttrValue(up, up, L"BGCOLOR");
          TColor c = clNone;
          bool any = false;
          if (v.find(L"CL") != UnicodeString::npos) c = Text2Color(v), any = true;
          if (v.find(L"#") != UnicodeString::npos) c = Hex2Color(v.substr(v.find(L'#'))), any = true;
          if (any) {
            SetBrush(c);
            bgcolor_ = c;
            FillBand(layout_, c);
          }
        }
      } else {
        SetBold(true);
      }
      break;
    case L'C':
      ControlTag(tag, second);
      break;
    case L'E':
      if (second) error_ = true;
      break;
    case L'F': {
      if (HasAttr(up, L"FACE")) {
        const UnicodeString face = AttrValue(up, up, L"FACE");
        wcsncpy(cur_.lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
        cur_.lf.lfFaceName[LF_FACESIZE - 1] = 0;
      }
      if (HasAttr(up, L" COLOR") && !Selected) cur_.color = ColorValue(AttrValue(up, up, L" COLOR"));
      if (HasAttr(up, L"BGCOLOR") && second && !Selected) {
        SaveBrush(bgcolor_);
        SetBrush(ColorValue(AttrValue(up, up, L"BGCOLOR")));
      }
      if (HasAttr(up, L"STYLE")) {
        const UnicodeString st = AttrTail(up, up, L"STYLE");
        if (StartsWith(st, L"FONT-SIZE:")) {
          const size_t pt = st.find(L"PT");
          if (pt != UnicodeString::npos && pt >= 10) {
            UnicodeString num = st.substr(10, pt - 10);
            while (!num.empty() && num.front() == L' ') num.erase(0, 1);
            while (!num.empty() && num.back() == L' ') num.pop_back();
            int v;
            if (ReadWholeInt(num, v) && v > 0 && v < 1000) SetPointSize(v);
          }
        }
      } else if (HasAttr(up, L"SIZE")) {
        const int v = IStrToInt(AttrTail(up, up, L"SIZE"));
        static const int sizes[] = {8, 10, 12, 14, 16};
        if (v >= 1 && v <= 5) SetPointSize(sizes[v - 1]);
        else if (v > 0 && v < 1000) SetPointSize(v);
      }
      break;
    }
    case L'H':
      if (c2 == L'I') {
        if (!second) break;
        hi_ = true;
        hiFontSaved_ = cur_.color;
        SaveBrush(hiBrushSaved_);
        SetBrush(HTMLHighlightColor);
        cur_.color = HTMLHighlightTextColor;
      } else if (c2 == L'R') {
        breakPending_ = true;
        if (paint_) {
          const int y = r_.Bottom + 1;
          Line(r_.Left, y, r_.Right, y, RGB(0, 0, 0));
        }
      }
      break;
    case L'I':
      if (c2 == L'N') {
        int n;
        if (ReadWholeInt(AttrValue(tag, up, L"X"), n) && lineWidth_ < n) {
          lineWidth_ = n;
          penX_ = rtl_ ? layout_.Right - n : layout_.Left + n;
        }
      } else if (c2 == L'M') {
        ImageTag(tag, second);
      } else {
        cur_.lf.lfItalic = TRUE;
      }
      break;
    case L'L':
      if (c2 == L'I') {
        if (liOnLine_) {
          objectBreak_ = true;  // the tag stays for the next line
          breakPending_ = true;
          break;
        }
        liOnLine_ = true;
        ListItem(second);
      }
      break;
    case L'O':
      if (c2 == L'L' && second) {
        ++listLevel_;
        if (lineWidth_ > 0) breakPending_ = true;
        ordered_ = true;
        olNumber_ = 1;
      }
      break;
    case L'P': {
      if (HasAttr(up, L"ALIGN")) {
        const UnicodeString a = AttrValue(up, up, L"ALIGN");
        if (a.find(L"RIGHT") != UnicodeString::npos) align_ = 1;
        if (a.find(L"LEFT") != UnicodeString::npos) align_ = 0;
        if (a.find(L"CENTER") != UnicodeString::npos) align_ = 2;
      }
      if (HasAttr(up, L"INDENT")) indent_ = IStrToInt(AttrValue(up, up, L"INDENT"));
      if (HasAttr(up, L"FLOAT")) {
        floatPt_ = TPoint(r_.Left, r_.Top);
        const UnicodeString f = QuotedValue(up, L"FLOAT");
        if (f == L"LEFT" || f == L"RIGHT") {
          floatPara_ = true;
          floatParaStarted_ = true;
        }
      }
      if (HasAttr(up, L"BGCOLOR")) {
        const UnicodeString v = AttrValue(up, up, L"BGCOLOR");
        const TColor c = v.empty() ? clNone : ColorValue(v);
        if (second) {
          para_ = true;
          SaveBrush(paracolor_);
          SetBrush(c);
          if (paint_) FillBand(TRect(layout_.Left, r_.Top, layout_.Right, r_.Bottom), c);
        }
      }
      break;
    }
    case L'R':
      if (c2 == L'>' || c2 == L' ') {
        // The text turns with the font: every font this call selects from now
        // on carries the escapement, until </R> or the end of the call.
        int n;
        if (ReadWholeInt(AttrValue(tag, up, L"A"), n) && n > -100000 && n < 100000) {
          cur_.lf.lfEscapement = n * 10;
          cur_.lf.lfOrientation = n * 10;
        }
      }
      break;
    case L'S':
      if (c2 == L'P') {
        const UnicodeString st = AttrTail(up, up, L"STYLE");
        if (StartsWith(st, L"BACKGROUND-COLOR:")) {
          UnicodeString v = st.substr(17);
          while (!v.empty() && v.front() == L' ') v.erase(0, 1);
          if (!v.empty() && v[0] == L'#') {
            SaveBrush(bgcolor_);
            SetBrush(Hex2Color(v));
          }
        }
      } else if (c2 == L'H') {
        shadow_ = true;
      } else if (c2 == L'U') {
        if (IEquals(tagText, L"<SUB>")) sub_ = true;
        else if (IEquals(tagText, L"<SUP>")) sup_ = true;
      } else {
        cur_.lf.lfStrikeOut = TRUE;
      }
      break;
    case L'U':
      if (c2 == L'L') {
        if (second) {
          ++listLevel_;
          ordered_ = false;
          if (lineWidth_ > 0) breakPending_ = true;
        }
      } else {
        cur_.lf.lfUnderline = TRUE;
      }
      break;
    case L'Z':
      invisible_ = true;
      break;
    default:
      break;
  }
}

void Renderer::ClosingTag(Text tag, bool second) {
  const wchar_t c2 = tag.size() > 2 ? UpAscii(tag[2]) : 0;
  const wchar_t c3 = tag.size() > 3 ? UpAscii(tag[3]) : 0;
  switch (c2) {
    case L'A': {
      const bool styled = !HoverStyle || HyperLinks == HoverLink;
      if (second && styled) {
        cur_.lf.lfUnderline = FALSE;
        if (HoverColor != clNone) SetBrush(hoverBrushSaved_);
        if (HoverFontColor != clNone) cur_.color = hoverFontSaved_;
      }
      if (!Selected) cur_.color = oldFont_.color;
      anchor_ = false;
      if (hoverArmed_) {
        // From where the link began (the line's start edge when that was on
        // an earlier line) to the pen.
        const int start = hoverStartLine_ == lineIndex_ ? hoverStartX_ : (rtl_ ? r_.Right : r_.Left);
        HoverRect = TRect(Min(start, penX_), r_.Top, Max(start, penX_), r_.Bottom);
        MouseLink = HyperLinks;
        hoverArmed_ = false;
      }
      if (HyperLinks - 1 == FocusLink && focusOpen_) {
        const int start = focusRect_.Left;
        focusRect_.Left = Min(start, penX_);
        focusRect_.Right = Max(start, penX_);
        focusRect_.Bottom = r_.Bottom - imgLift_;
        focusRect_.Top = focusRect_.Bottom - GhHeight();
        focusRect_.Left -= 1;
        focusRect_.Right += 1;
        focusRect_.Top -= 1;
        focusRect_.Bottom += 1;
        if (paint_) {
          RECT fr = focusRect_;
          SetTextColor(dc_, RGB(0, 0, 0));
          SetBkColor(dc_, RGB(255, 255, 255));
          DrawFocusRect(dc_, &fr);
        }
        focusOpen_ = false;
      }
      break;
    }
    case L'B':
      if (c3 == L'>') cur_.lf.lfWeight = FW_NORMAL;
      else cur_.color = oldFont_.color;
      break;
    case L'E':
      if (second) error_ = false;
      break;
    case L'F':
      wcsncpy(cur_.lf.lfFaceName, oldFont_.lf.lfFaceName, LF_FACESIZE);
      cur_.lf.lfHeight = oldFont_.lf.lfHeight;
      if (second && !Selected) {
        cur_.color = oldFont_.color;
        SetBrush(bgcolor_);
      }
      break;
    case L'H':
      if (second && hi_) {
        cur_.color = hiFontSaved_;
        SetBrush(hiBrushSaved_);
        hi_ = false;
      }
      break;
    case L'I':
      cur_.lf.lfItalic = FALSE;
      break;
    case L'L':
      breakPending_ = true;
      break;
    case L'O':
      if (listLevel_ > 0) {
        --listLevel_;
        if (second) ordered_ = false;
      }
      break;
    case L'P':
      breakPending_ = true;
      para_ = false;
      if (second) align_ = 0;
      if (second) SetBrush(paracolor_);
      break;
    case L'R':
      cur_.lf.lfEscapement = oldFont_.lf.lfEscapement;
      cur_.lf.lfOrientation = oldFont_.lf.lfOrientation;
      break;
    case L'S':
      if (c3 == L'P') {
        SetBrush(bgcolor_);
        brushClear_ = true;
      } else if (c3 == L'U') {
        sub_ = sup_ = false;
      } else if (c3 == L'H') {
        shadow_ = false;
      } else {
        cur_.lf.lfStrikeOut = FALSE;
      }
      break;
    case L'U':
      if (c3 == L'L' && listLevel_ > 0) --listLevel_;
      else cur_.lf.lfUnderline = FALSE;
      break;
    case L'Z':
      invisible_ = false;
      break;
    default:
      break;
  }
}

Text Renderer::LineRoutine(Text& src, const TRect& lineRect, PassKind pass, bool& hot) {
  // The second pass of a line lays it out as it is drawn, whether it paints
  // or only hit-tests, so links and objects are found exactly where they are
  // drawn. Only the measuring pass counts text widths and decides how much
  // text the line takes.
  const bool second = pass != pMeasure;
  paint_ = pass == pDraw;
  measuring_ = !paint_;
  r_ = lineRect;
  r_.Bottom -= subDepth_;
  penX_ = rtl_ && second ? r_.Right : r_.Left;
  lineWidth_ = 0;
  breakPending_ = false;
  liOnLine_ = false;
  imgHot_ = false;
  textHot_ = false;
  int trailingBlank = 0;
  // The line text is the source consumed from the front, so it is a prefix of src.
  const Text start = src;
  auto lineText = [&]() { return start.substr(0, start.size() - src.size()); };

  if (para_ && paint_ && !brushClear_)
    FillBand(TRect(layout_.Left, r_.Top, layout_.Right, r_.Top + lineHeight_), brush_);

  size_t guard = 0;
  bool dropped = false;
  while (!src.empty() && !breakPending_ && ++guard < 100000) {
    objectBreak_ = false;
    // 1. The next run.
    size_t end;
    if (src[0] == L'<') {
      end = 0;
    } else {
      const size_t lt = src.find(L'<');
      end = lt == Text::npos ? src.size() : lt;
      if (WordWrap) {
        const size_t bl = src.find(L' ');
        if (bl != Text::npos && bl + 1 < end + 1 && bl < end) end = bl + 1;
      }
    }
    const Text raw = src.substr(0, end);
    if (!raw.empty()) {
      // 2. Entities.
      UnicodeString decoded;
      if (raw.find(L'&') != Text::npos) decoded = DecodeRunEntities(raw);
      const Text run = raw.find(L'&') == Text::npos ? raw : Text(decoded);
      // 3. Line height and plain text; invisible text counts for both and
      // for nothing else.
      const int th = GhHeight();
      lineHeight_ = Max(lineHeight_, th);
      if (sub_) subDepth_ = Max(subDepth_, th / 4);
      if (sup_) supHeight_ = Max(supHeight_, th / 4);
      AppendVisible(StripVal, run);
      if (invisible_) {
        src.remove_prefix(end);
        continue;
      }

      int w = 0;
      if (second) {
        // 4. Draw the run where the pen stands; right to left the pen is the
        // run's right edge.
        w = RunWidth(run, r_);
        const int left = rtl_ ? penX_ - w : penX_;
        if (paint_) {
          TRect rr = rtl_ ? TRect(r_.Left, r_.Top, penX_, r_.Bottom) : TRect(penX_, r_.Top, r_.Right, r_.Bottom);
          if (sup_) rr.Bottom -= supHeight_;
          if (sub_) rr.Bottom += subDepth_;
          rr.Bottom -= imgLift_;
          const bool opaque = !brushClear_;
          const COLORREF bk = opaque ? Rgb(brush_) : 0;
          if (shadow_) {
            TRect sr = rr;
            sr.Left += ShadowOffset;
            sr.Right += ShadowOffset;
            sr.Top += ShadowOffset;
            sr.Bottom += ShadowOffset;
            DrawRun(run, sr, Rgb(ShadowColor), false, 0);
          }
          DrawRun(run, rr, Rgb(cur_.color), opaque, bk);
          if (anchor_ && HyperLinks - 1 == FocusLink) FocusAnchor = anchorHref_;
          if (error_) {
            const int right = Min<int>(left + w, r_.Right);
            int x = left & ~1;
            const int base = r_.Bottom - 1;
            bool up = (x % 4) == 0;
            POINT pts[2048];
            int n = 0;
            for (; x <= right && n < 2048; x += 2, up = !up) pts[n++] = POINT{x, base + (up ? 2 : 0)};
            if (n > 1) {
              HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
              HGDIOBJ op = SelectObject(dc_, pen);
              Polyline(dc_, pts, n);
              SelectObject(dc_, op);
              DeleteObject(pen);
            }
          }
        }
        // The link under the point: on the run's text, within the line.
        if (anchor_ && XPos >= left && XPos <= left + w) {
          textHot_ = true;
          if (YPos > r_.Top && YPos < lineRect.Bottom) {
            AnchorVal = anchorHref_;
            anchorValSet = true;
            AnchorHint = anchorTitle_;
            hoverArmed_ = true;
          }
        }
        Advance(w);
      } else {
        // 5. Measure the run.
        w = RunWidth(run, r_);
        lineWidth_ += w;
        penX_ += w;
      }
      // 6. Fit.
      const bool fits = second || lineWidth_ < r_.Width() || w >= r_.Width() ||
                        (!lineText().empty() && lineText().back() != L' ');
      if (fits || !WordWrap) {
        src.remove_prefix(end);
        trailingBlank = (!run.empty() && run.back() == L' ') ? BlankWidth() : 0;
        if (!fits && !WordWrap) {
          // The run is cut with an ellipsis; nothing after it is laid out.
          dropped = true;
          break;
        }
      } else {
        lineWidth_ -= w;
        penX_ -= w;
        breakPending_ = true;
        break;
      }
    }
    // 7. A tag.
    if (src.empty() || src[0] != L'<') continue;
    if (src.size() <= 2) {
      dropped = true;
      break;
    }
    const size_t gt = src.find(L'>');
    if (gt == Text::npos) {
      dropped = true;
      break;
    }
    const Text tag = src.substr(0, gt + 1);
    if (tag[1] == L'/' && src.size() > 3) ClosingTag(tag, second);
    else OpeningTag(tag, second);
    if (objectBreak_) {
      breakPending_ = true;
      break;
    }
    src.remove_prefix(gt + 1);
  }
  const Text line = lineText();
  if (dropped) src = Text();

  lineWidth_ -= trailingBlank;
  XSize = Max(XSize, lineWidth_);
  if (paint_ && focusOpen_) {
    // The focused link goes on on the next line: frame what it took of this one.
    RECT fr{Min<int>(focusRect_.Left, penX_) - 1, r_.Top, Max<int>(focusRect_.Left, penX_) + 1,
            r_.Top + lineHeight_};
    SetTextColor(dc_, RGB(0, 0, 0));
    SetBkColor(dc_, RGB(255, 255, 255));
    DrawFocusRect(dc_, &fr);
    focusRect_.Left = rtl_ ? lineRect.Right : lineRect.Left;
  }
  hot = imgHot_ || textHot_;
  return line;
}

bool Renderer::Run() {
  // Preparation.
  dtFlags_ = DrawTextBidimodeFlags(DT_BOTTOM | DT_SINGLELINE | DT_EXPANDTABS | DT_EXTERNALLEADING, BidiMode);
  // Right-aligned text flags mean right-to-left lines: each run is drawn
  // against the pen, which moves leftward.
  rtl_ = (dtFlags_ & DT_RIGHT) != 0;
  if (!WordWrap) dtFlags_ |= DT_END_ELLIPSIS;
  // Below 1 (or no number at all) prints at the screen's scale.
  if (!(ResFactor >= 1.0) || !std::isfinite(ResFactor)) ResFactor = 1.0;
  if (!CheckHeight && !CheckHotSpot) SetBkMode(dc_, TRANSPARENT);
  layout_ = fr;
  layout_.Left += 1;

  // The text is copied only when preparing it changes it.
  UnicodeString prepared;
  Text s = text;
  if (s.find(L'&') != Text::npos) {
    prepared.assign(text);
    static const struct {
      const wchar_t *from, *to;
    } amp[] = {{L"&amp;", L"&&"},      {L"&quot;", L"\""},     {L"&sect;", L"\x00A7"},
               {L"&permil;", L"\x2030"}, {L"&reg;", L"\x00AE"}, {L"&copy;", L"\x00A9"},
               {L"&para;", L"\x00B6"},   {L"&trade;", L"\x2122"}, {L"&euro;", L"\x20AC"}};
    // Until a full sweep replaces nothing ("&amp;amp;" needs two).
    bool any = true;
    while (any) {
      any = false;
      for (const auto& a : amp)
        if (IReplaceAllFlag(prepared, a.from, a.to)) any = true;
    }
    s = prepared;
  }
  if (s.find(L"<#") != Text::npos) {
    prepared = DBTagStrip(UnicodeString(s));
    s = prepared;
  }
  if (s.find_first_of(L"\r\n") != Text::npos) {
    prepared = CRLFStrip(UnicodeString(s), RAZ_KEEP_LINEBREAKS);
    s = prepared;
  }

  bool result = false;
  TRect lineRect(layout_.Left, layout_.Top, layout_.Right, layout_.Bottom);
  size_t lines = 0;
  while (!s.empty() && ++lines < 1000000) {
    // 1. Per-line reset.
    measuring_ = true;
    supHeight_ = subDepth_ = imgLift_ = 0;
    sup_ = sub_ = hi_ = false;
    cur_ = measFont_;
    lineHeight_ = GhHeight();
    const int gh = lineHeight_;
    const int imgAtStart = imgCount_;
    const int linksAtStart = HyperLinks, levelAtStart = listLevel_;
    const bool orderedAtStart = ordered_;
    const int olAtStart = olNumber_;
    const bool anchorAtStart = anchor_;
    const UnicodeString hrefAtStart = anchorHref_, titleAtStart = anchorTitle_;
    floatParaStarted_ = false;

    // 2. Measuring pass.
    const size_t before = s.size();
    bool hot = false;
    const Text lineText = LineRoutine(s, lineRect, pMeasure, hot);
    if (lineText.empty() && s.size() == before && !s.empty()) s.remove_prefix(1);  // never stall

    // 3. Restore the anchor state; keep the measuring font.
    anchor_ = anchorAtStart;
    anchorHref_ = hrefAtStart;
    anchorTitle_ = titleAtStart;
    measFont_ = cur_;

    // 4. Placement.
    TRect dr = lineRect;
    if (align_ == 1) {
      if (dr.Right - lineWidth_ > dr.Left) dr.Left = dr.Right - lineWidth_;
    } else if (align_ == 2) {
      const int free = dr.Right - dr.Left - lineWidth_;
      if (free > 0) dr.Left += free / 2;
    }
    dr.Left += indent_;
    dr.Bottom = dr.Top + lineHeight_ + subDepth_ + supHeight_;

    // 5. Second pass.
    if (!CheckHeight) {
      cur_ = drawFont_;
      HyperLinks = linksAtStart;
      listLevel_ = levelAtStart;
      ordered_ = orderedAtStart;
      olNumber_ = olAtStart;
      imgCount_ = imgAtStart;
      Text lt = lineText;
      bool hot2 = false;
      LineRoutine(lt, dr, CheckHotSpot ? pHitTest : pDraw, hot2);
      if (hot2) {
        if (imgHot_) result = true;
        else if (textHot_ && YPos > dr.Bottom - gh && YPos < dr.Bottom) result = true;
      }
      lineRect.Left = layout_.Left + floatLeft_;
      lineRect.Right = layout_.Right - floatRight_;
      if (layout_.Top + floatBottom_ < dr.Top) {
        floatLeft_ = floatRight_ = floatBottom_ = 0;
        lineRect.Left = layout_.Left;
        lineRect.Right = layout_.Right;
      }
      drawFont_ = cur_;
    } else {
      // Measuring alone narrows and frees the lines beside a floating
      // picture as drawing does, so both give the same height.
      lineRect.Left = layout_.Left + floatLeft_;
      lineRect.Right = layout_.Right - floatRight_;
      if (layout_.Top + floatBottom_ < dr.Top) {
        floatLeft_ = floatRight_ = floatBottom_ = 0;
        lineRect.Left = layout_.Left;
        lineRect.Right = layout_.Right;
      }
    }

    // 6. Vertical advance, by the line height the last pass left (a
    // floating picture's line is only as high as its text).
    const int lineH = lineHeight_ + subDepth_ + supHeight_;
    if (floatParaStarted_ && floatPara_) {
      lineRect.Left = floatPt_.X;
      lineRect.Top = floatPt_.Y;
      floatPara_ = false;
    } else {
      lineRect.Top += lineH;
      YSize += lineH;
    }
    ++lineIndex_;

    // 7. Text below the layout area is not laid out.
    if (!CheckHeight && lineRect.Top + gh > layout_.Bottom) break;
  }

  cur_ = oldFont_;
  if (YSize == 0) YSize = GhHeight();
  return result;
}

bool Core(HDC dc, const FontState& font, HGDIOBJ dcFont, bool fontIsDcFont, const std::function<TColor()>& startBrush,
          const UnicodeString& s, const TRect& fr, HIMAGELIST FImages, int XPos, int YPos, int FocusLink,
          int HoverLink, int ShadowOffset, bool CheckHotSpot, bool CheckHeight, bool Print, bool Selected,
          bool Blink, bool HoverStyle, bool WordWrap, bool Down, const UnicodeString& DownID, double ResFactor,
          TColor URLColor, TColor HoverColor, TColor HoverFontColor, TColor ShadowColor,
          UnicodeString& AnchorVal, UnicodeString& StripVal, UnicodeString& FocusAnchor,
          UnicodeString& AnchorHint, int& XSize, int& YSize, int& HyperLinks, int& MouseLink,
          TRect& HoverRect, TRect& ControlRect, UnicodeString& CID, UnicodeString& CV, UnicodeString& CT,
          THTMLPictureCache* ic, TPictureContainer* pc, HWND WinHandle, int BidiMode) {
  XSize = YSize = HyperLinks = 0;
  MouseLink = -1;
  ControlRect = TRect();
  StripVal.clear();
  FocusAnchor.clear();
  AnchorHint.clear();
  CV.clear();
  CT.clear();
  if (!CheckHotSpot) CID.clear();
  if (!dc) return false;

  // The renderer changes only these settings of the device context (it
  // restores whatever pens and brushes it selects itself); measuring and
  // hit-testing change none of the colours.
  const bool paints = !CheckHeight && !CheckHotSpot;
  COLORREF savedText = 0, savedBk = 0;
  int savedMode = 0;
  if (paints) {
    savedText = GetTextColor(dc);
    savedBk = GetBkColor(dc);
    savedMode = GetBkMode(dc);
  }
  Renderer r(dc, font, HFONT(dcFont), fontIsDcFont);
  r.text = s;
  r.fr = fr;
  r.images = FImages;
  r.XPos = XPos;
  r.YPos = YPos;
  r.FocusLink = FocusLink;
  r.HoverLink = HoverLink;
  r.ShadowOffset = ShadowOffset;
  r.CheckHotSpot = CheckHotSpot;
  r.CheckHeight = CheckHeight;
  r.Print = Print;
  r.Selected = Selected;
  r.Blink = Blink;
  r.HoverStyle = HoverStyle;
  r.WordWrap = WordWrap;
  r.Down = Down;
  r.DownID = &DownID;
  r.ResFactor = ResFactor;
  r.URLColor = URLColor;
  r.HoverColor = HoverColor;
  r.HoverFontColor = HoverFontColor;
  r.ShadowColor = ShadowColor;
  r.ic = ic;
  r.pc = pc;
  r.WinHandle = WinHandle;
  r.BidiMode = BidiMode;
  r.StartBrush = startBrush;
  if (CheckHotSpot) {
    r.incomingCID = CID;
    r.CID = CID;
  }
  r.HoverRect = HoverRect;
  r.StripVal.reserve(s.size());
  const bool result = r.Run();
  // A rotation left open by the text ends with the call: the font goes back.
  if (r.SelectedFont() != dcFont) SelectObject(dc, dcFont);
  if (paints) {
    SetTextColor(dc, savedText);
    SetBkColor(dc, savedBk);
    SetBkMode(dc, savedMode);
  }
  if (r.anchorValSet) AnchorVal = std::move(r.AnchorVal);
  if (!r.AnchorHint.empty() || r.anchorValSet) AnchorHint = std::move(r.AnchorHint);
  StripVal.swap(r.StripVal);
  FocusAnchor.swap(r.FocusAnchor);
  CID.swap(r.CID);
  CV.swap(r.CV);
  CT.swap(r.CT);
  XSize = r.XSize;
  YSize = r.YSize;
  HyperLinks = r.HyperLinks;
  MouseLink = r.MouseLink;
  HoverRect = r.HoverRect;
  ControlRect = r.ControlRect;
  return result;
}

}  // namespace

void StartRotated(HDC Canvas, int Angle) {
  if (!Canvas) return;
  if (gRotFont) EndRotated(Canvas);
  LOGFONTW lf{};
  GetObjectW(GetCurrentObject(Canvas, OBJ_FONT), sizeof(lf), &lf);
  lf.lfEscapement = Angle * 10;
  lf.lfOrientation = Angle * 10;
  gRotFont = CreateFontIndirectW(&lf);
  gRotPrevFont = HFONT(SelectObject(Canvas, gRotFont));
}

void EndRotated(HDC Canvas) {
  if (!gRotFont) return;
  if (Canvas && gRotPrevFont) SelectObject(Canvas, gRotPrevFont);
  DeleteObject(gRotFont);
  gRotFont = nullptr;
  gRotPrevFont = nullptr;
}

bool HTMLDrawEx(HDC Canvas, const UnicodeString& s, const TRect& fr, HIMAGELIST FImages, int XPos, int YPos,
                int FocusLink, int HoverLink, int ShadowOffset, bool CheckHotSpot, bool CheckHeight, bool Print,
                bool Selected, bool Blink, bool HoverStyle, bool WordWrap, bool Down,
                const UnicodeString& DownID, double ResFactor, TColor URLColor, TColor HoverColor,
                TColor HoverFontColor, TColor ShadowColor, UnicodeString& AnchorVal, UnicodeString& StripVal,
                UnicodeString& FocusAnchor, UnicodeString& AnchorHint, int& XSize, int& YSize,
                int& HyperLinks, int& MouseLink, TRect& HoverRect, TRect& ControlRect, UnicodeString& CID,
                UnicodeString& CV, UnicodeString& CT, THTMLPictureCache* ic, TPictureContainer* pc,
                HWND WinHandle, int BidiMode) {
  FontState font;
  HGDIOBJ dcFont = nullptr;
  bool fontIsDcFont = false;
  if (Canvas) {
    dcFont = GetCurrentObject(Canvas, OBJ_FONT);
    fontIsDcFont = dcFont && GetObjectW(dcFont, sizeof(LOGFONTW), &font.lf);
    if (!fontIsDcFont) GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(LOGFONTW), &font.lf);
    font.color = TColor(GetTextColor(Canvas));
  }
  const auto startBrush = [Canvas]() -> TColor {
    LOGBRUSH lb{};
    if (GetObjectW(GetCurrentObject(Canvas, OBJ_BRUSH), sizeof(lb), &lb) && lb.lbStyle != BS_NULL)
      return TColor(lb.lbColor);
    return clNone;
  };
  return Core(Canvas, font, dcFont, fontIsDcFont, startBrush, s, fr, FImages, XPos, YPos, FocusLink, HoverLink,
              ShadowOffset, CheckHotSpot, CheckHeight, Print, Selected, Blink, HoverStyle, WordWrap, Down, DownID,
              ResFactor, URLColor, HoverColor, HoverFontColor, ShadowColor, AnchorVal, StripVal, FocusAnchor,
              AnchorHint, XSize, YSize, HyperLinks, MouseLink, HoverRect, ControlRect, CID, CV, CT, ic, pc,
              WinHandle, BidiMode);
}

bool HTMLDrawEx(TCanvas* Canvas, const UnicodeString& s, const TRect& fr, TCustomImageList* FImages, int XPos,
                int YPos, int FocusLink, int HoverLink, int ShadowOffset, bool CheckHotSpot, bool CheckHeight,
                bool Print, bool Selected, bool Blink, bool HoverStyle, bool WordWrap, bool Down,
                const UnicodeString& DownID, double ResFactor, TColor URLColor, TColor HoverColor,
                TColor HoverFontColor, TColor ShadowColor, UnicodeString& AnchorVal, UnicodeString& StripVal,
                UnicodeString& FocusAnchor, UnicodeString& AnchorHint, int& XSize, int& YSize,
                int& HyperLinks, int& MouseLink, TRect& HoverRect, TRect& ControlRect, UnicodeString& CID,
                UnicodeString& CV, UnicodeString& CT, THTMLPictureCache* ic, TPictureContainer* pc,
                HWND WinHandle, TBiDiMode BidiMode) {
  if (!Canvas) return false;
  HDC dc = Canvas->GetHandle();
  FontState font;
  const HFONT canvasFont = Canvas->GetFont()->GetHandle();
  GetObjectW(canvasFont, sizeof(LOGFONTW), &font.lf);
  font.color = Canvas->GetFont()->GetColor();
  TBrush* b = Canvas->GetBrush();
  const TColor brush = b->GetStyle() == bsClear ? clNone : b->GetColor();
  const HGDIOBJ dcFont = dc ? GetCurrentObject(dc, OBJ_FONT) : nullptr;
  return Core(dc, font, dcFont, dcFont == canvasFont, [brush]() { return brush; }, s, fr,
              FImages ? FImages->GetHandle() : nullptr, XPos, YPos,
              FocusLink, HoverLink, ShadowOffset, CheckHotSpot, CheckHeight, Print, Selected, Blink, HoverStyle,
              WordWrap, Down, DownID, ResFactor, URLColor, HoverColor, HoverFontColor, ShadowColor, AnchorVal,
              StripVal, FocusAnchor, AnchorHint, XSize, YSize, HyperLinks, MouseLink, HoverRect, ControlRect, CID,
              CV, CT, ic, pc, WinHandle, int(BidiMode));
}

TSize SysImage(HDC Canvas, int x, int y, const UnicodeString& APath, bool large, bool draw, bool print,
               double resfactor) {
  TSize result;
  if (APath.empty()) return result;
  int index = 0;
  SHFILEINFOW fi{};
  const UINT sizeFlag = large ? SHGFI_LARGEICON : SHGFI_SMALLICON;
  HIMAGELIST il = nullptr;
  if (ReadWholeInt(APath, index)) {
    il = HIMAGELIST(SHGetFileInfoW(L"C:\\", 0, &fi, sizeof(fi), SHGFI_SYSICONINDEX | sizeFlag));
  } else {
    const DWORD attrs = GetFileAttributesW(APath.c_str());
    if (attrs != INVALID_FILE_ATTRIBUTES) {
      il = HIMAGELIST(SHGetFileInfoW(APath.c_str(), 0, &fi, sizeof(fi), SHGFI_SYSICONINDEX | sizeFlag));
    } else {
      il = HIMAGELIST(SHGetFileInfoW(APath.c_str(), FILE_ATTRIBUTE_NORMAL, &fi, sizeof(fi),
                                     SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES | sizeFlag));
    }
    index = fi.iIcon;
  }
  if (!il) return result;
  int cx = 0, cy = 0;
  ImageList_GetIconSize(il, &cx, &cy);
  result.cx = cx;
  result.cy = cy;
  if (draw && Canvas) {
    if (!print) {
      ImageList_Draw(il, index, Canvas, x, y, ILD_TRANSPARENT);
    } else {
      PrintImageListImage(Canvas, il, index, x, y, cx, cy, resfactor);
    }
  }
  return result;
}

void PrintBitmap(HDC Canvas, const TRect& DestRect, HBITMAP Bitmap) {
  if (!Canvas || !Bitmap) return;
  BITMAP bm{};
  if (!GetObjectW(Bitmap, sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = bm.bmWidth;
  bi.bmiHeader.biHeight = bm.bmHeight;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  std::vector<uint32_t> bits(size_t(bm.bmWidth) * size_t(bm.bmHeight));
  HDC screen = GetDC(nullptr);
  const int got = GetDIBits(screen, Bitmap, 0, UINT(bm.bmHeight), bits.data(), &bi, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  if (!got) return;
  StretchDIBits(Canvas, DestRect.Left, DestRect.Top, DestRect.Width(), DestRect.Height(), 0, 0, bm.bmWidth,
                bm.bmHeight, bits.data(), &bi, DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace RazHTMLE
