// Drawing helpers shared by the edit controls: themed parts, and plain
// fills, frames and arrows in a colour on a device context.
#pragma once

#include <initializer_list>

#include "vcl/Graphics.h"

namespace EditDraw {

// Platform facts the drawing depends on.
// Windows Vista or later: kernel32 exports GetLocaleInfoEx.
bool IsVista();
// A file's fixed version, major in the high and minor in the low 16 bits;
// -1 without a version resource or a valid fixed block.
Integer GetFileVersion(const UnicodeString& FileName);
// The common controls are version 6 or later.
bool IsComCtl6();
// The left or the right mouse button is down now (asynchronous state).
bool IsMouseButtonDown();

// A visual style is active and the styles library is bound.
bool ThemesActive();
// Draws one part of a visual-style class for Wnd; false (nothing drawn) when
// no visual style serves it.
bool DrawThemedPart(HWND Wnd, HDC DC, const wchar_t* ClassList, Integer Part, Integer State, const TRect& R);

void FillRect(HDC DC, const TRect& R, TColor Color);
void FrameRect(HDC DC, const TRect& R, TColor Color);
void Line(HDC DC, TPoint From, TPoint To, TColor Color);
// A filled polygon in one colour (outline included).
void FillPolygon(HDC DC, TColor Color, std::initializer_list<POINT> Points);
// The small down arrow of a drop button: 7 pixels wide at the top row Y.
void DownArrow(HDC DC, Integer X, Integer Y, TColor Color);

}  // namespace EditDraw
