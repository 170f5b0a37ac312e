// Grids: scrolling and the scroll bars on their 0..127 scale.
#include "vcl/Grids.h"

#include <algorithm>

#include "vcl/GridsInternal.h"

using namespace GridsInternal;

// ---- Scrolling --------------------------------------------------------------

void TCustomGrid::SetLeftCol(Integer v) {
  v = std::clamp(v, std::min(FFixedCols, FColCount - 1), FColCount - 1);
  if (v != FTopLeft.X) MoveTopLeft(v, FTopLeft.Y);
}

void TCustomGrid::SetTopRow(Integer v) {
  v = std::clamp(v, std::min(FFixedRows, FRowCount - 1), FRowCount - 1);
  if (v != FTopLeft.Y) MoveTopLeft(FTopLeft.X, v);
}

void TCustomGrid::MoveTopLeft(Integer ALeft, Integer ATop) {
  if (ALeft == FTopLeft.X && ATop == FTopLeft.Y) return;
  FTopLeft = {ALeft, ATop};
  UpdateScrollPos();
  InvalidateGrid();
  if (EditorVisible()) UpdateEdit();
  TopLeftChanged();
}

void TCustomGrid::TopLeftChanged() {}

void TCustomGrid::ClampInView(const TGridCoord& Coord) {
  if (!HandleAllocated() && GetClientRect().Width() <= 0) return;
  TGridDrawInfo info;
  CalcDrawInfo(info);
  auto firstFor = [](const TGridAxisDrawInfo& a, Integer target, Integer first) {
    if (target < a.FixedCellCount) return first;
    if (target < first) return target;
    if (target <= a.LastFullVisibleCell) return first;
    // The first cell that still shows the target fully, at most the target.
    Integer avail = a.GridExtent - a.FixedBoundary;
    Integer result = target, used = Step(a, target);
    for (Integer i = target - 1; i >= a.FixedCellCount; --i) {
      used += Step(a, i);
      if (used > avail) break;
      result = i;
    }
    return result;
  };
  Integer l = firstFor(info.Horz, Coord.X, FTopLeft.X);
  Integer t = firstFor(info.Vert, Coord.Y, FTopLeft.Y);
  MoveTopLeft(l, t);
}

void TCustomGrid::UpdateScrollRange() {
  if (!HandleAllocated() || FScrollRangeBusy) return;
  if (UpdateLocked()) {
    FDeferScrollRange = true;
    return;
  }
  const bool allowV = FScrollBars == ssVertical || FScrollBars == ssBoth;
  const bool allowH = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
  FScrollRangeBusy = true;
  try {
    // Showing or hiding one bar changes the client size and may change the
    // other: settle in a few passes.
    for (int pass = 0; pass < 3; ++pass) {
      const LONG before = ScrollBarStyle();
      const TGridCoord maxTL = CalcMaxTopLeft();
      if (allowV)
        AdjustScrollBar(SB_VERT, maxTL.Y > FFixedRows);
      else if (before & WS_VSCROLL)
        ::ShowScrollBar(FHandle, SB_VERT, FALSE);
      if (allowH)
        AdjustScrollBar(SB_HORZ, maxTL.X > FFixedCols);
      else if (before & WS_HSCROLL)
        ::ShowScrollBar(FHandle, SB_HORZ, FALSE);
      if (ScrollBarStyle() == before) break;
    }
  } catch (...) {
    FScrollRangeBusy = false;
    throw;
  }
  FScrollRangeBusy = false;
  FScrollRangeRoom = ScrollRoom();
  // A grown client or shrunk content may leave empty space: pull the top-left back.
  TGridCoord maxTL = CalcMaxTopLeft();
  TGridCoord tl{std::min(FTopLeft.X, std::max(maxTL.X, std::min(FFixedCols, FColCount - 1))),
                std::min(FTopLeft.Y, std::max(maxTL.Y, std::min(FFixedRows, FRowCount - 1)))};
  if (tl.X != FTopLeft.X || tl.Y != FTopLeft.Y)
    MoveTopLeft(tl.X, tl.Y);
  else
    UpdateScrollPos();
}

void TCustomGrid::AdjustScrollBar(int ABar, bool ANeeded) {
  const bool shown = ScrollBarStyle() & (ABar == SB_VERT ? WS_VSCROLL : WS_HSCROLL);
  TBarKept& kept = FBarsKept[ABar == SB_VERT ? SB_VERT : SB_HORZ];
  if (ANeeded) {
    // Every row or column sized updates the bars: setting what they already
    // show cost milliseconds a call under Wine (the bar redraws).
    if (!kept.RangeKnown) {
      ::GetScrollRange(FHandle, ABar, &kept.Lo, &kept.Hi);
      kept.RangeKnown = true;
    }
    if (kept.Lo != 0 || kept.Hi != kScrollScale) {
      ::SetScrollRange(FHandle, ABar, 0, kScrollScale, FALSE);
      kept.Lo = 0;
      kept.Hi = kScrollScale;
      kept.PosKnown = false;  // a new range may move the position
    }
    if (!shown) ::ShowScrollBar(FHandle, ABar, TRUE);
  } else if (shown) {
    ::SetScrollRange(FHandle, ABar, 0, 0, FALSE);
    kept.Lo = kept.Hi = 0;
    kept.RangeKnown = true;
    kept.PosKnown = false;
    ::ShowScrollBar(FHandle, ABar, FALSE);
  }
}

void TCustomGrid::ForgetScrollBars() {
  for (TBarKept& b : FBarsKept) b = TBarKept{};
}

LONG TCustomGrid::ScrollBarStyle() {
  if (!HandleAllocated()) return 0;
  if (FBarStyleKnown) return FBarStyleKept;
  const LONG style = GetWindowLongW(FHandle, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL);
  if (FFrameChanging) return style;
  FBarStyleKept = style;
  FBarStyleKnown = true;
  return style;
}

TPoint TCustomGrid::ScrollRoom() {
  if (FRoomKnown) return FRoomKept;
  const TRect r = TCustomGrid::GetClientRect();
  const LONG style = ScrollBarStyle();
  const TPoint room(r.Right + (style & WS_VSCROLL ? GetSystemMetrics(SM_CXVSCROLL) : 0),
                    r.Bottom + (style & WS_HSCROLL ? GetSystemMetrics(SM_CYHSCROLL) : 0));
  if (!FFrameChanging) {
    FRoomKept = room;
    FRoomKnown = true;
  }
  return room;
}

void TCustomGrid::UpdateScrollRangeIfResized() {
  if (HandleAllocated() && ScrollRoom() != FScrollRangeRoom) UpdateScrollRange();
}

void TCustomGrid::UpdateScrollPos() {
  if (!HandleAllocated()) return;
  if (UpdateLocked()) {
    FDeferScrollPos = true;
    return;
  }
  const LONG style = ScrollBarStyle();
  // Only a position that differs is set (and redrawn).
  auto setPos = [this](int Bar, int Pos) {
    TBarKept& kept = FBarsKept[Bar];
    if (!kept.PosKnown) {
      kept.Pos = ::GetScrollPos(FHandle, Bar);
      kept.PosKnown = true;
    }
    if (kept.Pos == Pos) return;
    ::SetScrollPos(FHandle, Bar, Pos, TRUE);
    kept.Pos = Pos;
  };
  if (style & WS_VSCROLL) setPos(SB_VERT, ScalePos(FTopLeft.Y, FFixedRows, FRowCount, GetVisibleRowCount()));
  if (style & WS_HSCROLL) setPos(SB_HORZ, ScalePos(FTopLeft.X, FFixedCols, FColCount, GetVisibleColCount()));
}

void TCustomGrid::ModifyScrollBar(int ScrollBar, int ScrollCode, int Pos) {
  const bool vert = ScrollBar == SB_VERT;
  const Integer fixed = vert ? FFixedRows : FFixedCols;
  const Integer count = vert ? FRowCount : FColCount;
  const Integer first = vert ? FTopLeft.Y : FTopLeft.X;
  const Integer visible = vert ? GetVisibleRowCount() : GetVisibleColCount();
  const TGridCoord maxTL = CalcMaxTopLeft();
  const Integer maxFirst = std::max(vert ? maxTL.Y : maxTL.X, std::min(fixed, count - 1));
  Integer n = first;
  switch (ScrollCode) {
    case SB_LINEUP: n = first - 1; break;
    case SB_LINEDOWN: n = first + 1; break;
    case SB_PAGEUP: n = first - std::max(1, visible); break;
    case SB_PAGEDOWN: n = first + std::max(1, visible); break;
    case SB_THUMBTRACK:
      if (!FOptions.Contains(goThumbTracking)) return;
      [[fallthrough]];
    case SB_THUMBPOSITION:
      n = MulDiv(std::clamp(Pos, 0, kScrollScale), std::max(0, count - visible - fixed), kScrollScale) + fixed;
      break;
    case SB_TOP: n = fixed; break;
    case SB_BOTTOM: n = maxFirst; break;
    default: return;
  }
  n = std::clamp(n, std::min(fixed, count - 1), maxFirst);
  if (vert)
    MoveTopLeft(FTopLeft.X, n);
  else
    MoveTopLeft(n, FTopLeft.Y);
  // The thumb always shows the position reached (also after a refused move).
  UpdateScrollPos();
}

void TCustomGrid::WMHScroll(TWMScroll& Message) {
  if (Message.ScrollBar()) {
    TCustomControl::WMHScroll(Message);
    return;
  }
  ModifyScrollBar(SB_HORZ, Message.ScrollCode(), Message.Pos());
  Message.Result = 0;
}

void TCustomGrid::WMVScroll(TWMScroll& Message) {
  if (Message.ScrollBar()) {
    TCustomControl::WMVScroll(Message);
    return;
  }
  ModifyScrollBar(SB_VERT, Message.ScrollCode(), Message.Pos());
  Message.Result = 0;
}
