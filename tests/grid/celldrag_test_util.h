// Shared by the drag-and-drop tests: a drag of a grid's selection through
// the system's drag loop, ended as the grid's own mouse drag ends it.
#pragma once

#include "clipboard_test_util.h"
#include "grid/io/GridDragDrop.h"
#include "grid/model/GridSettings.h"
#include "grid_test_util.h"

namespace ClipTest {

const DWORD kCopyMove = DROPEFFECT_COPY | DROPEFFECT_MOVE;

// The screen point inside a cell (its centre), or at a client point.
inline TPoint AtCell(TZorOdudazEviv* g, Integer c, Integer r) {
  const TRect cr = g->CellRect(c, r);
  return g->ClientToScreen(TPoint((cr.Left + cr.Right) / 2, (cr.Top + cr.Bottom) / 2));
}

inline void CursorTo(const TPoint& p) {
  SetCursorPos(p.X, p.Y);
  GridTest::Pump();
}

// A drag of the source grid's selection to a screen point, carrying what
// the grid's mouse drag carries and ended as it ends it: after a move, the
// grid's own clean-up removes the dragged rows (with row removal on) or
// empties the dragged cells, except those a drop into the same grid has
// just filled.
inline DWORD DragSelection(TZorOdudazEviv* src, const TPoint& to, DWORD allowed = kCopyMove) {
  CursorTo(to);
  auto* source = new TGridDropSource(src);
  source->AddRef();
  DWORD effect = DROPEFFECT_NONE;
  const HRESULT hr = src->StartSelectionDrag(source, L"", allowed, effect);
  source->Release();
  GridTest::Pump();
  if (hr != DRAGDROP_S_CANCEL && effect == DROPEFFECT_MOVE) src->ClearMovedSource();
  return effect;
}

}  // namespace ClipTest
