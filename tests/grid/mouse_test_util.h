// Mouse input for grid tests: messages posted to the grid's window and
// pumped through the message loop, at cells or at client points.
#pragma once

#include <vector>

#include "grid_test_util.h"
#include "vcl/ShellAPI.h"

namespace GridTest {

struct MouseDriver : ShownGrid {
  using ShownGrid::ShownGrid;

  TPoint Center(Integer c, Integer r) {
    const TRect R = grid->CellRect(c, r);
    return TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
  }
  // The system cursor goes to the point too: the grid tracks the mouse
  // leaving it, which a cursor elsewhere would report at once.
  void Post(UINT msg, WPARAM keys, Integer X, Integer Y) {
    POINT p{X, Y};
    ClientToScreen(h, &p);
    SetCursorPos(p.x, p.y);
    PostMessageW(h, msg, keys, MAKELPARAM(X, Y));
    Pump();
  }
  // Client points.
  void MovePt(Integer X, Integer Y, WPARAM keys = 0) { Post(WM_MOUSEMOVE, keys, X, Y); }
  void PressPt(Integer X, Integer Y, WPARAM keys = 0) {
    Post(WM_MOUSEMOVE, keys, X, Y);
    Post(WM_LBUTTONDOWN, keys | MK_LBUTTON, X, Y);
  }
  void ReleasePt(Integer X, Integer Y, WPARAM keys = 0) { Post(WM_LBUTTONUP, keys, X, Y); }
  void ClickPt(Integer X, Integer Y, WPARAM keys = 0) {
    PressPt(X, Y, keys);
    ReleasePt(X, Y, keys);
  }
  // Pressed at one point, dragged with the button held to another, released
  // there.
  void DragPt(Integer X0, Integer Y0, Integer X1, Integer Y1) {
    MovePt(X0, Y0);
    PressPt(X0, Y0);
    MovePt(X1, Y1, MK_LBUTTON);
    ReleasePt(X1, Y1);
  }
  void DblClickPt(Integer X, Integer Y, WPARAM keys = 0) {
    ClickPt(X, Y, keys);
    Post(WM_LBUTTONDBLCLK, keys | MK_LBUTTON, X, Y);
    ReleasePt(X, Y, keys);
  }
  // Cells (their centres).
  template <class F>
  void AtCell(Integer c, Integer r, F&& f) {
    const TPoint p = Center(c, r);
    f(p.X, p.Y);
  }
  void MoveTo(Integer c, Integer r, WPARAM keys = 0) { AtCell(c, r, [&](Integer X, Integer Y) { MovePt(X, Y, keys); }); }
  void Press(Integer c, Integer r, WPARAM keys = 0) { AtCell(c, r, [&](Integer X, Integer Y) { PressPt(X, Y, keys); }); }
  void Release(Integer c, Integer r, WPARAM keys = 0) {
    AtCell(c, r, [&](Integer X, Integer Y) { ReleasePt(X, Y, keys); });
  }
  void Click(Integer c, Integer r, WPARAM keys = 0) { AtCell(c, r, [&](Integer X, Integer Y) { ClickPt(X, Y, keys); }); }
  void DblClick(Integer c, Integer r, WPARAM keys = 0) {
    AtCell(c, r, [&](Integer X, Integer Y) { DblClickPt(X, Y, keys); });
  }
  void RightClick(Integer c, Integer r, WPARAM keys = 0) {
    const TPoint p = Center(c, r);
    Post(WM_MOUSEMOVE, keys, p.X, p.Y);
    Post(WM_RBUTTONDOWN, keys | MK_RBUTTON, p.X, p.Y);
    Post(WM_RBUTTONUP, keys, p.X, p.Y);
  }
  // A click dx pixels from the cell's left edge (fromLeft) or its centre,
  // dy from its vertical middle.
  void ClickAt(Integer c, Integer r, Integer dx, Integer dy, WPARAM keys = 0, bool fromLeft = false) {
    const TRect R = grid->CellRect(c, r);
    const Integer X = (fromLeft ? R.Left : (R.Left + R.Right) / 2) + dx;
    ClickPt(X, (R.Top + R.Bottom) / 2 + dy, keys);
  }
};

// Collects what the controls would open through the shell.
class ShellHookScope {
 public:
  explicit ShellHookScope(std::vector<UnicodeString>& opened) : saved_(ShellExecuteHook) {
    ShellExecuteHook = [&opened](HWND, const UnicodeString&, const UnicodeString& file, const UnicodeString&,
                                 const UnicodeString&, Integer) {
      opened.push_back(file);
      return reinterpret_cast<HINSTANCE>(42);
    };
  }
  ~ShellHookScope() { ShellExecuteHook = saved_; }

 private:
  TShellExecuteFunc saved_;
};

}  // namespace GridTest
