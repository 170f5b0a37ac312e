// The grid's small glyph bitmaps: check boxes and radio buttons of the
// bitmap styles, node signs, the filter glyph and the Metro glyphs. A module
// may carry them as bitmap resources of the same names; the grid draws its
// own otherwise, so the library needs no resource script. Every glyph has a
// fuchsia background, which the bitmap's automatic transparency (its
// bottom-left pixel) takes out.
#include <map>
#include <memory>

#include "grid/view/GridGlyphs_p.h"
#include "vcl/SysUtils.h"

namespace {

// Supplies the glyph bitmaps by name and draws them onto a canvas. DrawGridGlyph asks GridGlyph,
// which looks in a map that lives as long as the process; on a miss Build loads the module's
// resource or else has Paint draw the matching table row with GDI. The map owns the bitmaps, so a
// caller gets a borrowed pointer and must not delete it. A name found nowhere still gets a bitmap,
// but one without a size.
constexpr COLORREF kKey = RGB(255, 0, 255);

struct TGlyphSpec {
  const wchar_t* Name;
  int Size;
  enum { Check, Radio, Leaf, XPNode, Filter } Kind;
  bool On;        // checked, on, collapsed
  bool Active;    // drawn active (else the inactive look)
  COLORREF Frame, Fill, Mark;
};

// Build searches the rows in order and ignores case, so two names must differ in more than case or
// the later row is never reached. A Mark of 0 stands in rows whose glyph gets no mark.
const TGlyphSpec kGlyphs[] = {
    {L"ZOGCHK01", 20, TGlyphSpec::Check, true, true, RGB(28, 81, 128), RGB(255, 255, 255), RGB(33, 161, 33)},
    {L"ZOGCHK02", 20, TGlyphSpec::Check, false, true, RGB(28, 81, 128), RGB(255, 255, 255), 0},
    {L"ZOGCHK03", 20, TGlyphSpec::Check, true, false, RGB(160, 160, 160), RGB(236, 236, 236), RGB(150, 150, 150)},
    {L"ZOGCHK04", 20, TGlyphSpec::Check, false, false, RGB(160, 160, 160), RGB(236, 236, 236), 0},
    {L"ZOGCHK05", 16, TGlyphSpec::Check, true, true, RGB(28, 81, 128), RGB(244, 244, 240), RGB(33, 161, 33)},
    {L"ZOGCHK06", 16, TGlyphSpec::Check, false, true, RGB(28, 81, 128), RGB(244, 244, 240), 0},
    {L"ZOGCHK07", 16, TGlyphSpec::Check, true, false, RGB(202, 200, 187), RGB(255, 255, 255), RGB(202, 200, 187)},
    {L"ZOGCHK08", 16, TGlyphSpec::Check, false, false, RGB(202, 200, 187), RGB(255, 255, 255), 0},
    {L"ZOGRAD01", 16, TGlyphSpec::Radio, true, true, RGB(28, 81, 128), RGB(255, 255, 255), RGB(33, 161, 33)},
    {L"ZOGRAD02", 16, TGlyphSpec::Radio, false, true, RGB(28, 81, 128), RGB(255, 255, 255), 0},
    {L"ZOGRAD03", 16, TGlyphSpec::Radio, true, false, RGB(160, 160, 160), RGB(236, 236, 236), RGB(150, 150, 150)},
    {L"ZOGRAD04", 16, TGlyphSpec::Radio, false, false, RGB(160, 160, 160), RGB(236, 236, 236), 0},
    {L"ZOGRAD05", 16, TGlyphSpec::Radio, true, true, RGB(28, 81, 128), RGB(244, 244, 240), RGB(33, 161, 33)},
    {L"ZOGRAD06", 16, TGlyphSpec::Radio, false, true, RGB(28, 81, 128), RGB(244, 244, 240), 0},
    {L"ZOGRAD07", 16, TGlyphSpec::Radio, true, false, RGB(202, 200, 187), RGB(255, 255, 255), RGB(202, 200, 187)},
    {L"ZOGRAD08", 16, TGlyphSpec::Radio, false, false, RGB(202, 200, 187), RGB(255, 255, 255), 0},
    {L"metrocheckon", 16, TGlyphSpec::Check, true, true, RGB(90, 90, 90), RGB(255, 255, 255), RGB(43, 87, 154)},
    {L"metrocheckoff", 16, TGlyphSpec::Check, false, true, RGB(90, 90, 90), RGB(255, 255, 255), 0},
    {L"metroradioon", 16, TGlyphSpec::Radio, true, true, RGB(90, 90, 90), RGB(255, 255, 255), RGB(43, 87, 154)},
    {L"metroradiooff", 16, TGlyphSpec::Radio, false, true, RGB(90, 90, 90), RGB(255, 255, 255), 0},
    {L"ZOGLEAFCLOSE", 16, TGlyphSpec::Leaf, true, true, RGB(0, 100, 0), RGB(144, 238, 144), RGB(0, 0, 0)},
    {L"ZOGLEAFOPEN", 16, TGlyphSpec::Leaf, false, true, RGB(0, 100, 0), RGB(144, 238, 144), RGB(0, 0, 0)},
    {L"XPNODEC", 9, TGlyphSpec::XPNode, true, true, RGB(122, 149, 168), RGB(255, 255, 255), RGB(0, 0, 0)},
    {L"XPNODEO", 9, TGlyphSpec::XPNode, false, true, RGB(122, 149, 168), RGB(255, 255, 255), RGB(0, 0, 0)},
    {L"ZOGFILT", 16, TGlyphSpec::Filter, false, true, RGB(64, 64, 64), RGB(255, 255, 255), 0},
};

// LineTo leaves out the end point, so callers pass one pixel more than the last one they want:
// from 5 to 10 sets pixels 5 to 9.
void Line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

void Paint(HDC dc, const TGlyphSpec& g) {
  const int s = g.Size;
  RECT all{0, 0, s, s};
  // The whole square gets the key colour first, so what the shape leaves uncovered stays fuchsia.
  HBRUSH key = CreateSolidBrush(kKey);
  FillRect(dc, &all, key);
  DeleteObject(key);
  HPEN frame = CreatePen(PS_SOLID, 1, g.Frame);
  HBRUSH fill = CreateSolidBrush(g.Fill);
  HGDIOBJ op = SelectObject(dc, frame), ob = SelectObject(dc, fill);
  const int m = s == 20 ? 2 : 0;  // the large check boxes keep a margin
  switch (g.Kind) {
    case TGlyphSpec::Check:
      // Right and bottom are exclusive. Size 20 gives 3 to 15 and size 16 gives 1 to 13, so both
      // boxes are 13 pixels wide.
      Rectangle(dc, m + 1, m + 1, s - m - 2, s - m - 2);
      break;
    case TGlyphSpec::Radio:
      Ellipse(dc, 1, 1, s - 2, s - 2);
      break;
    case TGlyphSpec::Leaf:
      Ellipse(dc, 2, 3, s - 3, s - 3);
      break;
    case TGlyphSpec::XPNode:
      Rectangle(dc, 0, 0, s, s);
      break;
    case TGlyphSpec::Filter: {
      const POINT funnel[] = {{2, 3}, {13, 3}, {9, 8}, {9, 13}, {6, 13}, {6, 8}};
      // Polygon closes the outline from the last point to the first by itself and fills it with
      // the selected brush.
      Polygon(dc, funnel, 6);
      break;
    }
  }
  // The former brush and pen go back first, because GDI does not properly delete an object that is
  // still selected into a DC.
  SelectObject(dc, ob);
  SelectObject(dc, op);
  DeleteObject(fill);
  DeleteObject(frame);
  HPEN mark = CreatePen(PS_SOLID, 1, g.Mark);
  op = SelectObject(dc, mark);
  if (g.On && g.Kind == TGlyphSpec::Check) {
    // A two-pixel tick.
    const int x = m + 3, y = s / 2 - 1;
    // The second pass repeats the tick one pixel lower. For size 16 the first pass runs from (3,
    // 7) to (5, 9) and up towards (12, 4); for size 20 from (5, 9) to (7, 11) and towards (14, 6).
    for (int d = 0; d < 2; ++d) {
      Line(dc, x, y + d, x + 2, y + 2 + d);
      Line(dc, x + 2, y + 2 + d, s - m - 4, y - 3 + d);
    }
  } else if (g.On && g.Kind == TGlyphSpec::Radio) {
    HBRUSH dot = CreateSolidBrush(g.Mark);
    ob = SelectObject(dc, dot);
    // For size 16 this covers pixels 5 to 9, centred in the ring that covers 1 to 13. The mark pen
    // is still selected, so outline and filling have one colour.
    Ellipse(dc, 5, 5, s - 6, s - 6);
    SelectObject(dc, ob);
    DeleteObject(dot);
  } else if (g.Kind == TGlyphSpec::Leaf || g.Kind == TGlyphSpec::XPNode) {
    // The centre of the sign: 4 is the middle of the 9-pixel node. The bar runs from c - 2 to c +
    // 2, and the upright added for a collapsed node turns the minus into a plus.
    const int c = g.Kind == TGlyphSpec::XPNode ? 4 : 7;
    Line(dc, c - 2, c, c + 3, c);
    if (g.On) Line(dc, c, c - 2, c, c + 3);
  }
  SelectObject(dc, op);
  DeleteObject(mark);
}

std::unique_ptr<TBitmap> Build(const UnicodeString& Name) {
  auto bmp = std::make_unique<TBitmap>();
  // A null module name means the program's executable, so a resource there wins over the table.
  if (FindResourceW(GetModuleHandleW(nullptr), Name.c_str(), reinterpret_cast<LPCWSTR>(RT_BITMAP))) {
    bmp->LoadFromResourceName(GetModuleHandleW(nullptr), Name);
    return bmp;
  }
  for (const TGlyphSpec& g : kGlyphs)
    if (SameText(Name, g.Name)) {
      bmp->SetPixelFormat(pf24bit);
      bmp->SetSize(g.Size, g.Size);
      Paint(bmp->GetCanvas()->GetHandle(), g);
      return bmp;
    }
  // Never null, even for an unknown name; GridGlyph relies on this to tell a filled slot from a
  // new one.
  return bmp;
}

}  // namespace

namespace GridPaint {

TBitmap* GridGlyph(const UnicodeString& Name) {
  static std::map<UnicodeString, std::unique_ptr<TBitmap>> cache;
  // A new name inserts a null slot, which is filled at once. Later insertions do not move or free
  // the bitmaps, so pointers already handed out stay valid.
  auto& slot = cache[Name];
  if (!slot) slot = Build(Name);
  return slot.get();
}

void DrawGridGlyph(TCanvas* Canvas, const UnicodeString& Name, Integer X, Integer Y) {
  TBitmap* b = GridGlyph(Name);
  if (b->Empty()) return;
  // This changes the shared cached bitmap itself, so it stays transparent for whoever gets it from
  // GridGlyph afterwards.
  b->SetTransparent(true);
  b->SetTransparentMode(tmAuto);
  Canvas->Draw(X, Y, b);
}

}  // namespace GridPaint
