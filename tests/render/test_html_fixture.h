// A memory bitmap to render mini-HTML into, and a compact way to call the
// renderer with the options a test cares about.
#pragma once

#include <gtest/gtest.h>

#include "render/RazHTMLE.h"

namespace htmltest {

// Owns a memory DC with a 32-bit bitmap and a font selected into it. Tests draw through dc and
// read the result straight from bits, which belongs to bmp and is valid only as long as bmp is.
struct Surface {
  HDC dc = nullptr;
  HBITMAP bmp = nullptr;
  HGDIOBJ oldBmp = nullptr, oldFont = nullptr;
  HFONT font = nullptr;
  uint32_t* bits = nullptr;
  int w, h;

  Surface(int width = 400, int height = 200, const wchar_t* face = L"Tahoma", int pt = 10)
      : w(width), h(height) {
    HDC screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    // A negative height makes the bitmap top-down, so row y starts at bits[y * w]. With 32 bits
    // per pixel the rows need no padding.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* p = nullptr;
    bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
    bits = static_cast<uint32_t*>(p);
    // The previous objects are kept because a bitmap or font should not be deleted while it is
    // selected into a DC; the destructor puts them back first.
    oldBmp = SelectObject(dc, bmp);
    // MakeFont reads the resolution from dc, so the DC has to exist by now.
    font = MakeFont(face, pt);
    oldFont = SelectObject(dc, font);
    SetTextColor(dc, RGB(0, 0, 0));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Clear(RGB(255, 255, 255));
  }
  ~Surface() {
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBmp);
    DeleteObject(font);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
  // The caller owns the returned font. The negative height asks for character height without
  // internal leading: 10 points at 96 dpi give MulDiv(10, 96, 72) = 13, stored as -13.
  HFONT MakeFont(const wchar_t* face, int pt, bool bold = false) const {
    LOGFONTW lf{};
    lf.lfHeight = -MulDiv(pt, GetDeviceCaps(dc, LOGPIXELSY), 72);
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    // lf starts zeroed, so copying one character less than the array holds leaves the name
    // terminated.
    wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectW(&lf);
  }
  void Clear(COLORREF c) {
    // GDI may batch its drawing calls; flushing keeps an earlier one from landing on top of the
    // direct writes below.
    GdiFlush();
    // The bitmap stores red in bits 16 to 23, while a COLORREF has it in the lowest byte. RGB(255,
    // 0, 0) is therefore written as 0xFF0000, and Pixel turns it back.
    const uint32_t v = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    for (int i = 0; i < w * h; ++i) bits[i] = v;
  }
  COLORREF Pixel(int x, int y) const {
    GdiFlush();
    const uint32_t v = bits[y * w + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  // Pixels of exactly this colour inside r.
  int Count(COLORREF c, const TRect& r) const {
    int n = 0;
    // The rectangle is clipped to the bitmap, so a caller may pass one that reaches beyond it.
    for (int y = Max<int>(0, r.Top); y < Min<int>(h, r.Bottom); ++y)
      for (int x = Max<int>(0, r.Left); x < Min<int>(w, r.Right); ++x) n += Pixel(x, y) == c;
    return n;
  }
  int Count(COLORREF c) const { return Count(c, TRect(0, 0, w, h)); }
  // Pixels that differ from c inside r.
  int NotCount(COLORREF c, const TRect& r) const {
    // Clipped area minus the matching pixels; r has to overlap the bitmap for the area to make
    // sense.
    return (Min<int>(h, r.Bottom) - Max<int>(0, r.Top)) * (Min<int>(w, r.Right) - Max<int>(0, r.Left)) - Count(c, r);
  }
  // Bounding box of the pixels that differ from c (of colour c with only).
  TRect Ink(COLORREF c = RGB(255, 255, 255), bool only = false) const {
    // Starts inside out so that the first match sets all four sides. Right and Bottom are
    // exclusive, and without a match the rectangle stays at (w, h, -1, -1).
    TRect r(w, h, -1, -1);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if ((Pixel(x, y) == c) == only) {
          r.Left = Min<LONG>(r.Left, x);
          r.Top = Min<LONG>(r.Top, y);
          r.Right = Max<LONG>(r.Right, x + 1);
          r.Bottom = Max<LONG>(r.Bottom, y + 1);
        }
    return r;
  }
  // Measures with f if given, else with the font selected in dc, and leaves the selection as it
  // was.
  SIZE Extent(const UnicodeString& s, HFONT f = nullptr) const {
    HGDIOBJ old = f ? SelectObject(dc, f) : nullptr;
    SIZE sz{};
    GetTextExtentPoint32W(dc, s.c_str(), int(s.size()), &sz);
    if (old) SelectObject(dc, old);
    return sz;
  }
  int Gh() const { return Extent(L"gh").cy; }
};

// The defaults draw into an area the size of a default Surface, with no flag but blink set and the
// point at (-1, -1).
struct Opt {
  TRect rect{0, 0, 400, 200};
  HIMAGELIST images = nullptr;
  int x = -1, y = -1;
  int focusLink = -1, hoverLink = 0, shadowOffset = 1;
  bool hotSpot = false, height = false, print = false, selected = false, blink = true, hoverStyle = false,
       wrap = false, down = false;
  UnicodeString downID;
  double res = 1.0;
  TColor url = clBlue, hoverColor = clNone, hoverFont = clNone, shadow = clGray;
  UnicodeString cid;
  UnicodeString anchorIn;
  THTMLPictureCache* ic = nullptr;
  TPictureContainer* pc = nullptr;
  int bidi = 0;
};

struct Out {
  bool result = false;
  UnicodeString anchor, strip, focus, hint, cid, cv, ct;
  int xs = 0, ys = 0, links = 0, mouse = 0;
  TRect hover, ctrl;
};

inline Out Html(Surface& s, const UnicodeString& text, const Opt& o = Opt()) {
  Out r;
  // The anchor and the control id are passed in as well as out, so they are seeded from the
  // options before the call.
  r.anchor = o.anchorIn;
  r.cid = o.cid;
  r.result = RazHTMLE::HTMLDrawEx(s.dc, text, o.rect, o.images, o.x, o.y, o.focusLink, o.hoverLink,
                                  o.shadowOffset, o.hotSpot, o.height, o.print, o.selected, o.blink,
                                  o.hoverStyle, o.wrap, o.down, o.downID, o.res, o.url, o.hoverColor,
                                  o.hoverFont, o.shadow, r.anchor, r.strip, r.focus, r.hint, r.xs, r.ys,
                                  r.links, r.mouse, r.hover, r.ctrl, r.cid, r.cv, r.ct, o.ic, o.pc, nullptr, o.bidi);
  return r;
}

// The options are taken by value, so setting the flag here does not change the caller's copy. The
// size comes back in xs and ys.
inline Out Measure(Surface& s, const UnicodeString& text, Opt o = Opt()) {
  o.height = true;
  return Html(s, text, o);
}

// Overwrites the point and the hot-spot flag in its own copy; the other options, such as cid, pass
// through.
inline Out HitTest(Surface& s, const UnicodeString& text, int x, int y, Opt o = Opt()) {
  o.hotSpot = true;
  o.x = x;
  o.y = y;
  return Html(s, text, o);
}

}  // namespace htmltest
