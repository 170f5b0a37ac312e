// Icons of the grid unit. A module may carry them as icon resources; the
// grid builds its own filter-type icons when it does not, so that the
// library needs no resource script of its own.
#include <memory>

#include "grid/model/ZevIrorUnit.h"
#include "vcl/SysUtils.h"

namespace {

struct TBuiltInIcon {
  const wchar_t* Name;
  const wchar_t* Glyph;  // drawn in the icon's 16 x 16 square
};

// The filter types in their order: starts with, ends with, contains, does
// not contain, equal, not equal, larger than, smaller than, clear.
const TBuiltInIcon kBuiltIn[] = {
    {L"WYNGRDSTARTSWITH", L"a\x2026"}, {L"WYNGRDENDSWITH", L"\x2026" L"a"}, {L"WYNGRDCONTAINS", L"\x2026" L"a\x2026"},
    {L"WYNGRDNOTCONTAINS", L"!a"},     {L"WYNGRDEQUAL", L"="},              {L"WYNGRDNOTEQUAL", L"\x2260"},
    {L"WYNGRDLARGER", L">"},           {L"WYNGRDSMALLER", L"<"},            {L"WYNGRDCLEAR", L"x"},
};

HICON BuildIcon(const wchar_t* Glyph) {
  constexpr int kSize = 16;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP color = CreateCompatibleBitmap(screen, kSize, kSize);
  HBITMAP mask = CreateBitmap(kSize, kSize, 1, 1, nullptr);
  ReleaseDC(nullptr, screen);
  // Colour plane: the glyph on black; the mask makes the black transparent
  // (an icon's colour plane must be black where the mask lets through).
  HGDIOBJ old = SelectObject(dc, color);
  RECT r{0, 0, kSize, kSize};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  HFONT font = CreateFontW(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0x80));
  DrawTextW(dc, Glyph, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, oldFont);
  DeleteObject(font);
  SelectObject(dc, mask);
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HDC cdc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldC = SelectObject(cdc, color);
  SetBkColor(cdc, RGB(0, 0, 0));
  BitBlt(dc, 0, 0, kSize, kSize, cdc, 0, 0, SRCCOPY);  // black -> 1 (transparent)
  SelectObject(cdc, oldC);
  DeleteDC(cdc);
  SelectObject(dc, old);
  DeleteDC(dc);
  ICONINFO ii{TRUE, 0, 0, mask, color};
  HICON icon = CreateIconIndirect(&ii);
  DeleteObject(color);
  DeleteObject(mask);
  return icon;
}

}  // namespace

namespace ZevIror {

void LoadIconFromRes(TIcon* AIcon, HINSTANCE Instance, const UnicodeString& AName) {
  if (HICON h = static_cast<HICON>(LoadImageW(Instance, AName.c_str(), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR))) {
    AIcon->SetHandle(h);
    return;
  }
  for (const TBuiltInIcon& b : kBuiltIn)
    if (SameText(AName, b.Name)) {
      AIcon->SetHandle(BuildIcon(b.Glyph));
      return;
    }
  throw EResNotFound(L"Ressource " + AName + L" nicht gefunden");
}

}  // namespace ZevIror
