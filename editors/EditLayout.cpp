/*
 * Measures fonts and works out sizes and rectangles for edits with a button at the right edge.
 */
#include "editors/EditLayout_p.h"

namespace EditLayout {

void FontHeights(TFont* Font, Integer& h, Integer& s) {
  HDC dc = GetDC(nullptr);
  TEXTMETRICW sys{}, own{};
  HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  GetTextMetricsW(dc, &sys);
  // The stock font's handle was replaced here, so old still holds the context's first font for the
  // restore.
  SelectObject(dc, Font->GetHandle());
  GetTextMetricsW(dc, &own);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  h = own.tmHeight;
  s = std::min(own.tmHeight, sys.tmHeight);
}

TRect ButtonBounds(Integer W, Integer H, Integer ButtonWidth, bool Ctl3D, bool Bordered) {
  if (!Ctl3D) return Bounds(W - ButtonWidth, 1, ButtonWidth, H - 3);
  // For 100 x 25 and a button 17 wide, a bordered 3D edit gives left 78 and height 20, a
  // borderless one left 82 and height 24.
  Integer extra = Bordered ? 0 : 4;
  return Bounds(W - ButtonWidth - 5 + extra, 0, ButtonWidth, H - 5 + extra);
}

bool GrowToMinHeight(TWinControl* Edit, Integer MinHeight) {
  if (!Edit->HandleAllocated() || Edit->GetHeight() >= MinHeight) return false;
  SetWindowPos(Edit->GetHandle(), nullptr, 0, 0, Edit->GetWidth(), MinHeight,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

void SetFormatRect(HWND Edit, Integer Left, Integer Top, Integer Right, Integer Bottom) {
  RECT r{Left, Top, Right, Bottom};
  ::SendMessageW(Edit, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

}  // namespace EditLayout
