/*
 * Wraps GDI and visual-style calls for the edit controls. Each helper creates its own pen, brush
 * or theme handle and frees it before returning, so callers hand over only a device context and a
 * colour or part.
 */
#include "editors/EditDraw_p.h"

#include <vector>

#include "render/RedOVIR.h"
#include "vcl/Controls.h"

namespace EditDraw {

bool IsVista() { return GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetLocaleInfoEx") != nullptr; }

Integer GetFileVersion(const UnicodeString& FileName) {
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeW(FileName.c_str(), &handle);
  if (size == 0) return -1;
  std::vector<BYTE> data(size);
  if (!GetFileVersionInfoW(FileName.c_str(), 0, size, data.data())) return -1;
  // info will point into data, so it must not be used after the vector is gone. Version 6.10 comes
  // back as 0x0006000A.
  VS_FIXEDFILEINFO* info = nullptr;
  UINT len = 0;
  if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &len) || !info ||
      len < sizeof(VS_FIXEDFILEINFO) || info->dwSignature != 0xFEEF04BD)
    return -1;
  return Integer(info->dwFileVersionMS);
}

bool IsComCtl6() {
  Integer v = GetFileVersion(L"COMCTL32.DLL");
  // The -1 test is needed: shifted and masked, -1 would give 255 and pass as a version above 5.
  return v != -1 && ((v >> 16) & 0xFF) > 5;
}

// The top bit of the state means the button is down, which makes the value negative.
bool IsMouseButtonDown() { return AsyncKeyState(VK_LBUTTON) < 0 || AsyncKeyState(VK_RBUTTON) < 0; }

bool ThemesActive() { return RedOVIR::DLLLoaded && RedOVIR::IsThemeActive(); }

bool DrawThemedPart(HWND Wnd, HDC DC, const wchar_t* ClassList, Integer Part, Integer State, const TRect& R) {
  if (!ThemesActive()) return false;
  HTHEME theme = RedOVIR::OpenThemeData(Wnd, ClassList);
  if (!theme) return false;
  RECT rc = R;
  RedOVIR::DrawThemeBackground(theme, DC, Part, State, &rc, nullptr);
  RedOVIR::CloseThemeData(theme);
  return true;
}

void FillRect(HDC DC, const TRect& R, TColor Color) {
  HBRUSH b = CreateSolidBrush(COLORREF(ColorToRGB(Color)));
  RECT rc = R;
  ::FillRect(DC, &rc, b);
  DeleteObject(b);
}

void FrameRect(HDC DC, const TRect& R, TColor Color) {
  HBRUSH b = CreateSolidBrush(COLORREF(ColorToRGB(Color)));
  RECT rc = R;
  ::FrameRect(DC, &rc, b);
  DeleteObject(b);
}

// LineTo leaves out the end point. The pen position of the context is put back afterwards.
void Line(HDC DC, TPoint From, TPoint To, TColor Color) {
  HPEN pen = CreatePen(PS_SOLID, 1, COLORREF(ColorToRGB(Color)));
  HGDIOBJ old = SelectObject(DC, pen);
  POINT prev{};
  MoveToEx(DC, From.X, From.Y, &prev);
  LineTo(DC, To.X, To.Y);
  MoveToEx(DC, prev.x, prev.y, nullptr);
  SelectObject(DC, old);
  DeleteObject(pen);
}

void FillPolygon(HDC DC, TColor Color, std::initializer_list<POINT> Points) {
  COLORREF c = COLORREF(ColorToRGB(Color));
  HPEN pen = CreatePen(PS_SOLID, 1, c);
  HBRUSH brush = CreateSolidBrush(c);
  HGDIOBJ oldPen = SelectObject(DC, pen), oldBrush = SelectObject(DC, brush);
  std::vector<POINT> pts(Points);
  Polygon(DC, pts.data(), Integer(pts.size()));
  // The old objects go back first, because GDI objects must not be deleted while selected.
  SelectObject(DC, oldPen);
  SelectObject(DC, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}

void DownArrow(HDC DC, Integer X, Integer Y, TColor Color) {
  // X = 10, Y = 5 gives the corners (10,5), (16,5) and (13,8).
  FillPolygon(DC, Color, {{X, Y}, {X + 6, Y}, {X + 3, Y + 3}});
}

}  // namespace EditDraw
