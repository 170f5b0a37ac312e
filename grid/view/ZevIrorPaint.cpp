// The cell painter: everything inside one cell after the base pipeline has
// filled the background and drawn the grid lines: the fixed-cell looks, the
// row indicator, the modified bar, always-visible editor buttons, the text
// (ZevIrorPaintText.cpp), custom borders, fixed-cell edges, outline tree
// lines, the graphic (ZevIrorPaintGraphic.cpp) and the focus rectangle.
#include <algorithm>
#include <cmath>
#include <memory>

#include "grid/model/GridFilter.h"
#include "grid/model/GridNodes.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/view/GridPaint_p.h"
#include "grid/view/ZevIrorPaint_p.h"
#include "render/RedOVIR.h"
#include "render/ZezOdorDraw.h"
#include "render/ZezOdorText.h"
#include "vcl/StdCtrls.h"

using namespace GridPaint;

namespace GridPaint {

// Paints one grid cell. DrawGridCell collects the cell's indexes, colours, alignment and graphic
// in a TCellPaint, and the helpers draw from that record. Its Rect is shared working state: most
// stages narrow, shift or grow it for the stages after them, so their order matters: fixed look,
// row indicator, editor buttons, text, borders, fixed edges, tree lines, graphic, draw handlers,
// focus rectangle. OCol is the display column and RCol the storage column; the two part once
// columns are hidden. The functions in GridPaint also serve the graphic painter, which takes
// button styles and cell values from them.
Integer ButtonDrawStyle(TZorOdudazEviv* g) {
  if (g->GetFlat() && g->GetTones().Background.BrushColor != clNone) return cdsMetro;
  if (g->GetControlLook()->GetFlatButton()) return cdsFlat;
  return g->FIsWinXP ? cdsXPTheme : cdsClassic;
}

// Takes the storage column. A cell whose text raises on conversion gives 0, which the caller can't
// tell from a real 0; only exceptions derived from Exception are caught.
double CellNumber(TZorOdudazEviv* g, Integer RCol, Integer ARow) {
  try {
    return g->GetFloats(RCol, ARow);
  } catch (const Exception&) {
    return 0;
  }
}

// The integer twin of CellNumber, with the same fallback to 0.
Integer CellInteger(TZorOdudazEviv* g, Integer RCol, Integer ARow) {
  try {
    return g->GetInts(RCol, ARow);
  } catch (const Exception&) {
    return 0;
  }
}

}  // namespace GridPaint

namespace {

bool ThemesUsable(TZorOdudazEviv* g) {
  // The order of the tests matters: IsThemeActive is asked last, so it is not called while the
  // theme library is not loaded.
  return g->FIsWinXP && g->FIsComCtl6 && RedOVIR::DLLLoaded && RedOVIR::IsThemeActive();
}

// The outline tree's lines in the node column.
void DrawTreeLines(TZorOdudazEviv* g, TCanvas* cv, Integer ARow, const TRect& ARect) {
  TCellNode* cn = g->GetCellNode();
  TPen* pen = cv->GetPen();
  pen->SetColor(cn->GetTreeColor());
  pen->SetWidth(1);
  const Integer ni = cn->GetNodeIndent();
  const Integer lvl = g->RowNodeLevel(ARow);
  TRect nr = ARect;
  nr.Left += g->NodeIndent(ARow);
  // The vertical line stands one indent step left of the node's content, near the middle of that
  // step. With a left edge of 100, a row indent of 24 and a step of 12, nr.Left is 124 and tx is
  // 124 - 12 + 2 + 6 = 120.
  const Integer tx = nr.Left - ni + 2 + ni / 2;
  const Integer midY = nr.Top + (nr.Bottom - nr.Top) / 2;
  // Rows at level 0 get no horizontal branch. The branch ends 4 pixels past the row's indent, or
  // at the cell's right edge when the full tree is shown.
  if (lvl > 0) {
    cv->MoveTo(tx, midY);
    cv->LineTo(cn->GetShowTreeFull() ? nr.Right : nr.Left + 4, midY);
  }
  if (g->NodeIndent(ARow) > 0) {
    // Span type 1 stops at the middle of the row, so the line ends in the branch. Type 2 runs 4
    // pixels past the bottom, so that it meets the line of the row below.
    switch (g->GetNodeSpanType(ARow)) {
      case 1:
        cv->MoveTo(tx, ARect.Top);
        cv->LineTo(tx, midY);
        break;
      case 2:
        cv->MoveTo(tx, ARect.Top);
        cv->LineTo(tx, ARect.Bottom + 4);
        break;
      default:
        break;
    }
  }
  const bool hasNext = ARow + 1 < g->GetRowCountEx();
  const Integer nextLevel = hasNext ? g->RowNodeLevel(ARow + 1) : 0;
  // Each outer level has its line one step further left: with tx 60, a step of 12 and level 3 the
  // lines are at 48, 36 and 24. Lines on or left of the cell's edge are skipped.
  for (Integer i = 1; i <= lvl; ++i) {
    const Integer x = tx - ni * i;
    if (x <= ARect.Left) continue;
    cv->MoveTo(x, ARect.Top);
    cv->LineTo(x, midY);
    if (hasNext) {
      // A line goes on downwards only if the next row is still deep enough to need it. From level
      // 3 to a next row of level 1, i = 1 gives 1 < 2, so that line ends in an elbow to the right;
      // i = 2 and i = 3 fail the test and run on into the next row.
      if (nextLevel < lvl - i) {
        if (lvl > i) cv->LineTo(x + ni, midY);
      } else {
        cv->LineTo(x, ARect.Bottom + 4);
      }
    } else if (lvl > i) {
      cv->LineTo(x + ni, midY);
    }
  }
  pen->SetStyle(psSolid);
}

// DrawVistaGradient through the fill cache when it draws a gradient (a plain
// fill reaches one pixel below the rectangle and is cheap anyway).
void VistaGradient(TCanvas* cv, const TRect& r, TColor from, TColor to, TColor mirrorFrom, TColor mirrorTo,
                   TColor border, bool leftRight = false) {
  auto draw = [&](TCanvas* c, const TRect& rr) {
    ZezOdor::DrawVistaGradient(c, rr, from, to, mirrorFrom, mirrorTo, true, border, leftRight);
  };
  // The cache key must hold whatever changes the picture: here the five colours and the direction.
  // A new parameter that affects the drawing has to join the key, or a fill made for other
  // settings would be reused.
  if (from == clNone || (to == clNone && mirrorFrom == clNone))
    draw(cv, r);
  else
    CachedFill(cv, r, TFillKey{2, {from, to, mirrorFrom, mirrorTo, border}, leftRight}, draw);
}

// The fixed-cell looks of the gradient looks: hover and pressed states, the
// active-cell header, the sorted column's header, the look's gradient.
void DrawFixedLook(TZorOdudazEviv* g, TCellPaint& p) {
  TCanvas* cv = p.Canvas;
  TRect& r = p.Rect;
  TControlLook* cl = g->GetControlLook();
  const TGridLook look = g->GetLook();
  const Integer fixedCols = g->GetFixedCols(), fixedRows = g->GetFixedRows();
  const bool moving = g->FMoveColInd >= 0;
  // While a column is being moved, the hover look belongs to the moved column (FMoveColInd) and
  // not to the cell under the mouse. At design time nothing counts as hovered.
  const bool hovered = g->HoverFixedCell(p.OCol, p.ARow) && !g->FDesignTime &&
                       ((g->FHoverFixedX == p.OCol && g->FHoverFixedY == p.ARow && !moving) ||
                        (moving && g->FMoveColInd == p.OCol));
  if (hovered) {
    // r refers to p.Rect, so this extra pixel stays in force for the later stages of the cell.
    ++r.Bottom;
    const bool pressed = g->FMouseDown || moving;
    const bool dropButton = cl->FixedDropDownButton && g->CanShowFixedDropDown(p.RCol);
    auto hover = [&](const TRect& rr) {
      VistaGradient(cv, rr, g->FWYNGradHoverFrom, g->FWYNGradHoverTo, g->FWYNGradHoverMirrorFrom,
                    g->FWYNGradHoverMirrorTo, g->FWYNGradHoverBorder);
    };
    auto down = [&](const TRect& rr) {
      VistaGradient(cv, rr, g->FWYNGradDownFrom, g->FWYNGradDownTo, g->FWYNGradDownMirrorFrom,
                    g->FWYNGradDownMirrorTo, g->FWYNGradDownBorder);
    };
    if (!pressed) {
      hover(r);
    } else if (dropButton) {
      // The drop-down part is the last 16 pixels: in a cell from 0 to 100 the button covers 84 to
      // 100 and the rest 0 to 84.
      const TRect button(r.Right - 16, r.Top, r.Right, r.Bottom), rest(r.Left, r.Top, r.Right - 16, r.Bottom);
      // The part under the press is drawn pressed, the other part hovered.
      if (g->FDropDownDown) {
        down(button);
        hover(rest);
      } else {
        hover(button);
        down(rest);
      }
    } else {
      down(r);
    }
    if (dropButton) {
      cv->GetPen()->SetColor(g->FMouseDown ? g->FWYNGradDownBorder : g->FWYNGradHoverBorder);
      cv->MoveTo(r.Right - 16, r.Top);
      cv->LineTo(r.Right - 16, r.Bottom);
      ZezOdor::DrawTriangle(cv, r.Right - 8, r.Top + 8, clBlack);
      // Takes the button's room off the cell, so the text drawn later keeps clear of the triangle.
      r.Right -= 16;
    }
    // The hover look wins: a hovered header shows neither the active-cell nor the sorted-column
    // colours.
    return;
  }
  // Marks the innermost fixed column in the current row and the lowest fixed row in the current
  // column. The tests for more than 0 are needed because a count of 0 would compare against index
  // -1.
  if (g->GetActiveCellShow() &&
      ((p.OCol == fixedCols - 1 && fixedCols > 0 && p.ARow == g->GetRowEx()) ||
       (p.ARow == fixedRows - 1 && fixedRows > 0 && p.OCol == g->GetColEx()))) {
    VistaGradient(cv, r, g->GetActiveCellColor(), g->GetActiveCellColorTo(), clNone, clNone, clNone);
    return;
  }
  const TColor border = look == glVista ? TColor(clWhite) : TColor(clNone);
  if (look != glXP) {
    --r.Right;
    --r.Bottom;
  }
  TSortSettings* ss = g->GetSortSettings();
  // The sort column is a storage index and so is compared with RCol, while the test for fixed
  // columns uses the display column. Only the lowest header row is coloured, and a sorted fixed
  // column only when FixedCols is set.
  if (ss->Column != -1 && ss->GetHeaderColor() != clNone && ss->Column == p.RCol && p.ARow == fixedRows - 1 &&
      (p.OCol >= fixedCols || ss->FixedCols)) {
    VistaGradient(cv, r, ss->GetHeaderColor(), ss->GetHeaderColorTo(), ss->GetHeaderMirrorColor(),
                  ss->GetHeaderMirrorColorTo(), clNone);
  } else if (!g->GetFlat()) {
    VistaGradient(cv, r, cv->GetBrush()->GetColor(), p.AColorTo, p.AMirrorColor, p.AMirrorColorTo, border, true);
  }
}

// The always-visible drop-down, ellipsis and spin buttons of a cell.
void DrawEditorButtons(TZorOdudazEviv* g, TCellPaint& p) {
  // Each button drawn takes its width off the right of p.Rect, which keeps the text clear of it.
  // DrawGridCell saves the right edge before this call and puts it back before the borders.
  TControlLook* cl = g->GetControlLook();
  const auto style = TControlDrawStyle(ButtonDrawStyle(g));
  // Starts as true, so a cell counts as editable unless GetCellReadOnly says otherwise. The state
  // only changes the look: a read-only cell still shows its buttons, drawn disabled.
  bool canEdit = true;
  const Integer col = g->RealColIndex(p.OCol);
  g->GetCellReadOnly(col, p.ARow, canEdit);
  const ZezOdor::TControlState state = canEdit ? csNormal : csDisabled;
  // The grid's default editor stands for cells to which GetCellEditor assigns no other.
  TEditorType kind = g->DefaultEditor;
  g->GetCellEditor(col, p.ARow, kind);
  TRect& r = p.Rect;
  // The handle is only read if it exists, so painting does not create the window; without one the
  // draw calls get null.
  const HWND wnd = g->HandleAllocated() ? g->GetHandle() : nullptr;
  if (cl->GetDropDownAlwaysVisible()) {
    if (g->HasCombo(p.OCol, p.ARow, kind)) {
      ZezOdor::DrawComboButton(p.Canvas, wnd, TRect(r.Left - 2, r.Top - 1, r.Right + 1, r.Bottom), style, state,
                               g->GetTones(), float(g->FDPIScale));
      // The width follows the screen scale: 17 pixels at a scale of 1.5 take lround(25.5) = 26.
      r.Right -= Integer(std::lround(cl->GetDropDownButtonWidth() * g->FDPIScale));
    }
    // r.Right has already moved if a combo button was drawn, so in a cell with both, the ellipsis
    // button stands to the left of it.
    if (g->HasEditBtn(p.OCol, p.ARow, kind)) {
      const Integer w = cl->GetDropDownButtonWidth();
      ZezOdor::DrawButton(p.Canvas, wnd, TRect(r.Right - w - 3, r.Top - 2, r.Right - 1, r.Bottom - 1), style, state,
                          g->GetTones(), cl->ButtonPrefix, L"...");
      r.Right -= w;
    }
  }
  if (cl->GetSpinButtonsAlwaysVisible() && g->HasSpinEdit(p.OCol, p.ARow, kind)) {
    ZezOdor::DrawSpinButtons(p.Canvas, wnd, r, style, state, g->GetTones());
    r.Right -= 16;
  }
}

// The classic and soft edges of fixed cells.
void DrawFixedEdges(TZorOdudazEviv* g, TCellPaint& p) {
  TCanvas* cv = p.Canvas;
  TRect& r = p.Rect;
  // Which lines are drawn depends on the look and on the fixed-line options. The changes to r
  // reach p.Rect and so the graphic and the draw handlers that follow; looks without a case here
  // leave it alone.
  const TGridOptions options = g->GetOptions();
  TPen* pen = cv->GetPen();
  pen->SetWidth(1);
  switch (g->GetLook()) {
    case glClassic: {
      ++r.Top;
      ++r.Left;
      ++r.Bottom;
      // DrawEdge wants a plain RECT it may write to, so it gets a copy. Without BF_ADJUST the copy
      // keeps its size, and the three calls work on the same edges.
      RECT e = r;
      const HDC dc = cv->GetHandle();
      DrawEdge(dc, &e, BDR_RAISEDINNER, BF_LEFT);
      DrawEdge(dc, &e, BDR_RAISEDINNER, BF_TOP);
      DrawEdge(dc, &e, EDGE_RAISED, BF_RIGHT | BF_BOTTOM);
      pen->SetColor(clBlack);
      cv->MoveTo(r.Right - 1, r.Top);
      cv->LineTo(r.Right - 1, r.Bottom - 1);
      cv->LineTo(r.Left - 1, r.Bottom - 1);
      break;
    }
    case glWYN:
    case glXP:
      ++r.Bottom;
      // A dark line at the bottom and a white one along the top and left make the cell look
      // raised. LineTo leaves out its end point, which is why the end coordinates look one pixel
      // too far.
      if (options.Contains(goFixedHorzLine)) {
        pen->SetColor(ZezOdor::DarkenColor(g->GetFixedColor()));
        cv->MoveTo(r.Left, r.Bottom - 1);
        cv->LineTo(r.Right - 1, r.Bottom - 1);
        pen->SetColor(clWhite);
        cv->MoveTo(r.Right - 2, r.Top + 1);
        cv->LineTo(r.Left + 1, r.Top + 1);
        cv->LineTo(r.Left + 1, r.Bottom - 1);
      }
      break;
    case glSoft:
      ++r.Right;
      ++r.Bottom;
      if (options.Contains(goFixedHorzLine)) {
        pen->SetColor(clBtnShadow);
        cv->MoveTo(r.Left, r.Bottom - 1);
        cv->LineTo(r.Right - 1, r.Bottom - 1);
        pen->SetColor(clWhite);
        cv->MoveTo(r.Right, r.Top + 1);
        cv->LineTo(r.Left + 1, r.Top + 1);
        cv->LineTo(r.Left + 1, r.Bottom - 1);
      }
      if (options.Contains(goFixedVertLine)) {
        pen->SetColor(clBtnShadow);
        cv->MoveTo(r.Right - 2, r.Top);
        cv->LineTo(r.Right - 2, r.Bottom - 1);
        pen->SetColor(clWhite);
        cv->MoveTo(r.Right - 1, r.Top);
        cv->LineTo(r.Right - 1, r.Bottom - 1);
      }
      break;
    default:
      break;
  }
}

}  // namespace

void TZorOdudazEviv::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) {
  // The base draws from a local copy, so a change to the caller's rectangle during the call does
  // not reach it.
  const TRect r = ARect;
  TBaseGrid::DrawCell(ACol, ARow, r, AState);
}

// ACol is a display column. Contents, filters, scroll data and the handlers are addressed by RCol,
// position and fixed tests mostly by ACol; mixing them up goes unnoticed until a column is hidden.
// ARect comes by value, so the narrowing during painting stays inside this call.
void TZorOdudazEviv::DrawGridCell(TCanvas* Canvas, Integer ACol, Integer ARow, TRect ARect, TGridDrawState AState) {
  TCellPaint p;
  p.Grid = this;
  p.Canvas = Canvas;
  p.Rect = ARect;
  p.State = AState;
  p.OCol = ACol;
  p.ARow = ARow;
  p.RCol = RemapCol(ACol);
  // RRow differs from ARow only while disjunct row selection is both on and persistent.
  p.RRow = FMouseActions->DisjunctRowSelect && FMouseActions->RowSelectPersistent ? RemapRowInv(ARow) : ARow;
  p.Focused = PaintFocused();
  const Integer fixedCols = TStringGrid::GetFixedCols(), fixedRows = TStringGrid::GetFixedRows();
  const bool ctl3d = !FFlat;
  TRect& r = p.Rect;

  // Filter drop-down glyph room, only in the filter row of the header.
  p.CellHasFilter = fixedRows > 0 && ARow == FFilterDropDownRow && GetFilter(p.RCol, true, false);

  // A cell scroll bar takes room at the right and scrolls the content.
  if (FPaintScrollBar && HasScrollBar(p.RCol, ARow)) {
    const TScrollProp sp = GetScrollProp(p.RCol, ARow);
    // A scroll bar appears only if there is something to scroll: a page of 50 in a range of 200
    // shows one, a page of 200 in the same range does not and takes no room.
    if (sp.PageSize < sp.Range) {
      FPaintScrollBar->SetPageSize(sp.PageSize);
      FPaintScrollBar->SetMin(0);
      FPaintScrollBar->SetMax(sp.Range);
      // The limits go in before the position, and ScrollPos is read back from the control, so the
      // content is scrolled by the position the bar really shows.
      FPaintScrollBar->SetPosition(GetScrollPosition(p.RCol, ARow));
      p.ScrollPos = FPaintScrollBar->GetPosition();
      FPaintScrollBar->SetHeight(r.Height());
      r.Right -= FPaintScrollBar->GetWidth();
      // Painting the bar needs a window handle or a parent to create one under. Without either,
      // its room is still kept free.
      if (FPaintScrollBar->HandleAllocated() || GetParent())
        FPaintScrollBar->PaintTo(Canvas->GetHandle(), r.Right, r.Top);
    }
  }

  // The look, decided once for the whole cell.
  GetVisualProperties(ACol, ARow, p.State, false, false, true, Canvas->GetBrush(), p.AColorTo, p.AMirrorColor,
                      p.AMirrorColorTo, Canvas->GetFont(), p.HAlignment, p.VAlign, p.CellWW = FWordWrap, p.GD);
  p.cg = GetGraphicDetails(p.RCol, ARow, p.GraphicWidth, p.GraphicHeight, p.displtext, p.hal, p.val);
  const bool nodeCell = p.RCol == 0 && HasNodes() && IsNode(ARow);
  // A node cell's width comes from its level and not from the graphic record: level 2 gives 2 * 12
  // + 4 = 28.
  if (nodeCell) p.GraphicWidth = GetNodeLevel(ARow) * 12 + 4;
  // Without a selection colour of its own the grid falls back to the system highlight, for
  // selected cells other than the focused one.
  if (p.State.Contains(gdSelected) && !p.State.Contains(gdFocused) && FSelectionColor == clNone)
    Canvas->GetBrush()->SetColor(clHighlight);
  if (FZoomFactor != 0) {
    TFont* f = Canvas->GetFont();
    const Integer size = f->GetSize() + FZoomFactor;
    // Size 0 would let the system pick a default height, so a zoom of -8 on an 8 point font gives
    // size 1.
    f->SetSize(size == 0 ? 1 : size);
  }
  // Taken after the highlight colour is settled, because these are the colours put back once the
  // text is drawn.
  p.FOldBrushColor = Canvas->GetBrush()->GetColor();
  p.FOldFontColor = Canvas->GetFont()->GetColor();
  p.CellIsFixed = IsFixed(ACol, ARow) || ACol < fixedCols || ARow < fixedRows;
  // In the hovered row a fixed cell can take part in the row's hover look. It is then treated as a
  // normal cell from here on and gets no fixed look or edges.
  if (ARow == FHoverRowIdx && FHoverRowCells.Contains(hcFixed)) p.CellIsFixed = false;

  if (p.CellIsFixed && !p.FDidVCLStyles &&
      (FLook == glWYN || FLook == glXP || FLook == glVista || FLook == glWin7 || FLook == glOffice2007))
    DrawFixedLook(this, p);

  // Row indicator.
  TBitmap* indicator = FRowIndicator.get();
  const bool hasIndicator = fixedCols > 0 && indicator && !indicator->Empty();
  if (p.RCol == 0 && ARow == GetRowEx() && hasIndicator && !(GetRowCountEx() == fixedRows && FFixedRowAlways)) {
    indicator->SetTransparent(true);
    const Integer h = indicator->GetHeight();
    const Integer y = VAlignment == vtaTop ? r.Top : VAlignment == vtaCenter ? r.Top + (r.Height() - h) / 2 : r.Bottom - h;
    Canvas->Draw(r.Left + 2, y, indicator);
    // Shifts the start of the text past the indicator; this shift is still in force while the
    // borders are drawn.
    r.Left += indicator->GetWidth() + 2;
  }

  // List-view look of fixed cells.
  if (p.CellIsFixed && !p.FDidVCLStyles && FLook == glListView && !FFlat) {
    if (ThemesUsable(this)) {
      ++r.Bottom;
      // If no theme data can be opened, only the white line below is drawn.
      if (HTHEME theme = RedOVIR::OpenThemeData(GetHandle(), L"header")) {
        POINT pt{};
        GetCursorPos(&pt);
        ::ScreenToClient(GetHandle(), &pt);
        // The hot state is worked out from the cursor's place at paint time, not from the grid's
        // hover fields.
        const bool inside = PtInRect(r.ptr(), pt);
        RECT rr = r;
        if (inside)
          RedOVIR::DrawThemeBackground(theme, Canvas->GetHandle(), HP_HEADERITEM, FMouseDown ? 3 : 2, &rr, nullptr);
        else
          RedOVIR::DrawThemeBackground(theme, Canvas->GetHandle(), HP_HEADERITEMRIGHT, 1, &rr, nullptr);
        RedOVIR::CloseThemeData(theme);
      }
      Canvas->GetPen()->SetColor(clWhite);
      Canvas->MoveTo(r.Left, r.Top);
      Canvas->LineTo(r.Right, r.Top);
    } else {
      Canvas->GetBrush()->SetColor(clBtnFace);
      Canvas->GetPen()->SetColor(clWhite);
      Canvas->Rectangle(r);
    }
  }

  // Modified-row bar.
  if (ACol == 0 && FShowModified->Enabled && GetRowModified(RealRowIndex(ARow))) {
    // The bar covers the last 4 pixels of the first column, and r is not narrowed for it.
    const TRect bar(r.Right - 4, r.Top, r.Right, r.Bottom);
    Canvas->GetBrush()->SetColor(FShowModified->GetColor());
    Canvas->GetPen()->SetColor(FShowModified->GetColor());
    Canvas->Rectangle(bar);
  }

  if (OnCustomCellBkgDraw) OnCustomCellBkgDraw(this, Canvas, p.RCol, ARow, p.State, r, false);
  // Remembered before the buttons narrow the cell, so that the borders later enclose the buttons
  // too.
  const Integer origRight = r.Right;

  if ((FControlLook->GetDropDownAlwaysVisible() || FControlLook->GetSpinButtonsAlwaysVisible()) &&
      !IsFixed(ACol, ARow))
    DrawEditorButtons(this, p);

  // Content: a background interface graphic, then the text.
  bool interfaceDrawn = false;
  if (p.cg && p.cg->FCellType == ctInterface) {
    ICellGraphicInterface* ci = nullptr;
    if (auto* u = dynamic_cast<IUnknown*>(p.cg->FCellBitmap))
      if (SUCCEEDED(u->QueryInterface(IID_ICellGraphicInterface, reinterpret_cast<void**>(&ci))) && ci) {
        // A full-cell graphic goes under the text, so it is drawn now, and interfaceDrawn keeps it
        // from being painted again over the text. One that is not full-cell waits for the normal
        // graphic step.
        if (ci->IsFullCell()) {
          TRect gr(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1);
          DrawCellGraphic(p, gr, p.cg, p.VAlign);
          interfaceDrawn = true;
        }
        // Gives back the reference that the successful QueryInterface added.
        ci->Release();
      }
  }
  // The text is left out only when NoDefaultDraw is set and a draw handler is there to replace it.
  if (!(NoDefaultDraw && (OnDrawCell || OnCustomCellDraw))) DrawCellText(p);

  // Borders.
  r.Right = origRight;
  Canvas->GetBrush()->SetColor(p.FOldBrushColor);
  Canvas->GetFont()->SetColor(p.FOldFontColor);
  // Grows the cell by a pixel on each side: (10, 10, 50, 30) becomes (9, 9, 51, 31). The edges,
  // tree lines and graphic below start from this larger rectangle.
  r = TRect(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1);
  DrawBorders(Canvas, p.RCol, ARow, r);

  // The row indicator's room is given back by its width alone.
  if (ACol == 0 && ARow == GetRowEx() && fixedCols > 0 && indicator && !indicator->Empty())
    r.Left -= indicator->GetWidth();

  if (p.CellIsFixed && !HasFilterEdit(p.RCol, ARow) && !FFlat) DrawFixedEdges(this, p);

  // RCol counts hidden columns, so their number is added to the visible count: with 8 visible, 2
  // hidden and 1 right-fixed column the test is RCol >= 9.
  if (FFixedRightCols > 0 && p.RCol >= GetColCountEx() + FNumHidden - FFixedRightCols && FLook != glClassic &&
      !ctl3d) {
    const TGridOptions options = GetOptions();
    Canvas->GetPen()->SetWidth(1);
    Canvas->GetPen()->SetColor(FFlat ? TColor(clGray) : TColor(clBlack));
    if (options.Contains(goFixedHorzLine)) {
      Canvas->MoveTo(r.Left - 1, r.Top - 1);
      Canvas->LineTo(r.Right + 1, r.Top - 1);
      Canvas->MoveTo(r.Left - 1, r.Bottom + 1);
      Canvas->LineTo(r.Right + 1, r.Bottom + 1);
    }
    if (options.Contains(goFixedVertLine)) {
      Canvas->MoveTo(r.Left - 1, r.Top - 1);
      Canvas->LineTo(r.Left - 1, r.Bottom + 1);
      Canvas->MoveTo(r.Right + 1, r.Top - 1);
      Canvas->LineTo(r.Right + 1, r.Bottom + 1);
    }
  }

  // Comes before the graphic, so that the node sign is painted over the lines.
  if (HasNodes() && p.RCol == FCellNode->GetNodeColumn() && ARow >= fixedRows && FCellNode->GetShowTree())
    DrawTreeLines(this, Canvas, ARow, r);

  // The graphic (a node cell draws its sign even without a graphic record).
  if (p.cg && !interfaceDrawn) {
    TRect gr = r;
    if (p.CellIsFixed) ++gr.Top;
    DrawCellGraphic(p, gr, p.cg, p.VAlign);
    // DrawCellGraphic changes the rectangle it gets, and the handlers and the focus rectangle
    // below work with the result.
    r = gr;
  }

  if (OnDrawCell) {
    // This handler gets the cell without its right and bottom grid lines; OnCustomCellDraw gets r
    // as it stands.
    TRect dr(r.Left, r.Top, r.Right - GetGridLineWidth(), r.Bottom - GetGridLineWidth());
    OnDrawCell(this, p.RCol, ARow, dr, p.State);
  }
  if (OnCustomCellDraw) OnCustomCellDraw(this, Canvas, p.RCol, ARow, p.State, r, false);

  // Focus rectangle on the current normal cell while the grid has the focus.
  if (!HideFocusRect && p.Focused) {
    // BaseCell answers in storage columns, so the result is turned back into a display column
    // before comparing. In a merged block the test succeeds when the block's base is the current
    // cell.
    const TPoint b = BaseCell(p.RCol, ARow);
    if (DisplColIndex(b.X) == GetColEx() && b.Y == GetRowEx() && GetColEx() >= fixedCols && GetRowEx() >= fixedRows) {
      const Integer d = GetGridLineWidth() - 1;
      TRect fr(r.Left - d, r.Top - d, r.Right + d - 1, r.Bottom + d - 1);
      Canvas->DrawFocusRect(fr);
    }
  }

  if (FDesignTime && FShowColNrs) {
    Canvas->GetBrush()->SetStyle(bsClear);
    if (ARow == 0) {
      TFont* f = Canvas->GetFont();
      f->SetName(L"Tahoma");
      f->SetSize(8);
      f->SetStyle(TFontStyles{});
      f->SetColor(clGray);
      RECT nr = TRect(r.Left, r.Top, r.Right - 2, r.Bottom);
      // Shows the storage index, so the numbers skip over hidden columns.
      const UnicodeString s = IntToStr(p.RCol);
      DrawTextW(Canvas->GetHandle(), s.c_str(), Integer(s.size()), &nr, DT_SINGLELINE | DT_BOTTOM | DT_RIGHT);
    }
  }
}

void TZorOdudazEviv::DrawBorders(TCanvas* Canvas, Integer ACol, Integer ARow, TRect R) {
  // The pen is given back by its attributes: a cell without borders leaves
  // the canvas's pen handle alone.
  TPen* pen = Canvas->GetPen();
  const TColor color = pen->GetColor();
  const Integer width = pen->GetWidth();
  const TPenStyle style = pen->GetStyle();
  auto restore = [&] {
    pen->SetColor(color);
    pen->SetWidth(width);
    pen->SetStyle(style);
  };
  TCellBorders borders;
  GetCellBorder(ACol, ARow, pen, borders);
  if (borders.Empty()) {
    restore();
    return;
  }
  std::unique_ptr<TPen> left(new TPen()), right(new TPen()), top(new TPen()), bottom(new TPen());
  // Each side starts as a copy of the common pen, so a handler can restyle one side without
  // touching the others.
  for (TPen* q : {left.get(), right.get(), top.get(), bottom.get()}) q->Assign(pen);
  if (OnGetCellBorderProp) OnGetCellBorderProp(this, ARow, ACol, left.get(), top.get(), right.get(), bottom.get());
  const TGridOptions options = GetOptions();
  if (!IsFixed(DisplColIndex(ACol), ARow)) --R.Left;
  ++R.Top;
  // A wide pen is centred on its line, so the rectangle moves in by half the width, rounded up: 1
  // gives 1, 2 gives 1, 3 gives 2. This happens only in directions where grid lines are shown, and
  // uses the common pen's width, not one set by the handler.
  const Integer w = (pen->GetWidth() + 1) / 2;
  const Integer v = options.Contains(goVertLine) ? w : 0, h = options.Contains(goHorzLine) ? w : 0;
  R = TRect(R.Left + v, R.Top + h, R.Right - v, R.Bottom - h);
  auto line = [&](TPen* q, Integer x1, Integer y1, Integer x2, Integer y2) {
    pen->Assign(q);
    Canvas->MoveTo(x1, y1);
    Canvas->LineTo(x2, y2);
  };
  const Integer lx = std::max<Integer>(0, R.Left);
  if (borders.Contains(cbLeft)) line(left.get(), lx, R.Top - h - 1, lx, R.Bottom);
  if (borders.Contains(cbRight)) line(right.get(), R.Right - 1, R.Top - h - 1, R.Right - 1, R.Bottom);
  if (borders.Contains(cbTop)) {
    // With grid lines the top border moves up onto the line above the cell: an incoming top of 20
    // is 21 after the step down and 22 after an inset of 1, and a line width of 1 gives y = 20.
    // The limit of 0 keeps the first row's border visible.
    const Integer y = GetGridLineWidth() == 0 ? R.Top + 1 : std::max<Integer>(0, R.Top - GetGridLineWidth() - 1);
    line(top.get(), R.Left, y, R.Right, y);
  }
  if (borders.Contains(cbBottom)) line(bottom.get(), R.Left, R.Bottom - 1, R.Right, R.Bottom - 1);
  restore();
}
