// Automatic sizing of columns and rows to their contents, sharing the
// client width among the columns, and sizing the control to its cells.
#include <algorithm>
#include <cmath>

#include "grid/model/CellGraphic.h"
#include "grid/model/GridIOSettings.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridNodes.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "render/ZezOdorText.h"

namespace {
// Widths found by measuring pass through here before they are set. AutoFitColumns and the node
// column in AutoSizeCol set theirs without it.
Integer ColLimits(TZorOdudazEviv* g, Integer w) { return ZezOdor::CheckLimits(w, g->MinColWidth, g->MaxColWidth); }
// The counterpart for rows. SizeToLines adds the vertical offset after this check, so its final
// height can differ from the checked one by that offset.
Integer RowLimits(TZorOdudazEviv* g, Integer h) { return ZezOdor::CheckLimits(h, g->MinRowHeight, g->MaxRowHeight); }
}  // namespace

// ---- the font of a measured cell -----------------------------------------------------------

void TZorOdudazEviv::MeasureFont(Integer ACol, Integer RCol, Integer ARow) {
  // Font and brush are made on first use and kept, since this runs for cell after cell while
  // sizing.
  if (!FMeasureFont) {
    FMeasureFont.reset(new TFont());
    FMeasureBrush.reset(new TBrush());
  }
  // Fixed cells start from the fixed font, others from the grid's. The test uses the display
  // column; the colours and font of the cell itself are asked for with the real column RCol.
  const bool fixed = ACol < TStringGrid::GetFixedCols() || ARow < TStringGrid::GetFixedRows();
  FMeasureFont->Assign(fixed ? FFixedFont.get() : GetFont());
  // The empty draw state means the cell is measured as neither selected nor focused. GetCellColor
  // can then adjust the font; the brush is needed for the call and not used afterwards.
  GetCellColor(RCol, ARow, TGridDrawState(), FMeasureBrush.get(), FMeasureFont.get());
  if (FZoomFactor != 0) {
    const Integer size = FMeasureFont->GetSize() + FZoomFactor;
    // A size of 0 would let the system pick a default height, so it becomes 1: size 8 with a zoom
    // of -8 is measured at 1.
    FMeasureFont->SetSize(size == 0 ? 1 : size);
  }
  // Selecting a font into the canvas costs far more than measuring with it:
  // the canvas takes the font only when it is another one.
  TFont* cf = GetCanvas()->GetFont();
  // Colour is left out of the comparison because it does not change the measurements.
  if (cf->GetName() != FMeasureFont->GetName() || cf->GetHeight() != FMeasureFont->GetHeight() ||
      cf->GetStyle() != FMeasureFont->GetStyle() || cf->GetCharset() != FMeasureFont->GetCharset() ||
      cf->GetPitch() != FMeasureFont->GetPitch() || cf->GetOrientation() != FMeasureFont->GetOrientation())
    cf->Assign(FMeasureFont.get());
}

// ---- columns ---------------------------------------------------------------------------------

void TZorOdudazEviv::SizeToWidth(Integer ACol, bool inconly) {
  // ACol is the display column and is used for widths; rcol is the real column and is used for
  // content, merging and sorting.
  const Integer rcol = RemapCol(ACol);
  Integer from = 0, to = GetRowCountEx() - 1;
  switch (FColumnSize->Rows) {
    case arAll: break;
    case arNormal:
      // Leaves out the fixed rows above and the footers below. With ten rows, one fixed and one
      // footer, rows 1 to 8 are measured.
      from = TStringGrid::GetFixedRows();
      to = GetRowCountEx() - FFixedFooters - 1;
      break;
    // Without fixed rows this gives -1, the loop does not run, and the width consists of offsets
    // and lines alone.
    case arFixed: to = TStringGrid::GetFixedRows() - 1; break;
  }
  const Integer lines = 2 * GetGridLineWidth();
  const Integer buttonWidth = Integer(std::lround(FControlLook->GetDropDownButtonWidth() * FDPIScale));
  const bool filterButtons = FFilterDropDownAuto && GetFilter(rcol, true, false);
  Integer widest = 0;
  for (Integer r = from; r <= to; ++r) {
    // A cell covered from the left would count text that is spread over several columns. One that
    // is covered just from above still counts.
    if (IsMergedNonBaseCell(rcol, r) && IsXMergedCell(rcol, r)) continue;
    const TPoint graphic = GetCellGraphicSize(rcol, r);
    Integer w = graphic.X + GetCellTextSizeInt(ACol, rcol, r, true, GetWordWrap(), false).X;
    if (ACol == 0 && IsNode(r)) w += 16;
    if (FControlLook->GetDropDownAlwaysVisible()) {
      TEditorType editor = DefaultEditor;
      GetCellEditor(rcol, r, editor);
      // The button takes room beside the text, so its width, already scaled for the screen, is
      // added for cells whose editor has a combo.
      if (HasCombo(rcol, r, editor)) w += buttonWidth;
    }
    if (filterButtons && r == FFilterDropDownRow) w += 12;
    if (ShouldDrawSortIndicator(ACol, r) &&
        (rcol == FSortSettings->Column || FSortIndexes->FindIndex(rcol) >= 0))
      w += 10;
    // For a graphic that fills the cell, everything added so far is dropped. The line widths and
    // the 2 are taken off because the total below adds them again.
    if (TCellGraphic* cg = GetCellGraphic(rcol, r); cg && cg->FCellHAlign == haFull)
      w = graphic.X - lines - XYOffset.X - 2;
    widest = std::max(widest, w);
  }
  Integer width = XOffsetSize() + widest + lines + 2;
  // Grow-only mode stops here, before UpdateAutoColSize is called, when the column is already wide
  // enough.
  if (inconly && GetColWidths(ACol) >= width) return;
  UpdateAutoColSize(ACol, width);
  SetColWidths(ACol, ColLimits(this, width));
}

void TZorOdudazEviv::AutoSizeCol(Integer ACol, Integer Padding) {
  // With nodes, column 0 is sized by its nodes alone: its text, Padding and SizeGrowOnly play no
  // part.
  if (ACol == 0 && HasNodes()) {
    // Room for the node glyph and the indent of the deepest node.
    Integer g = 4;
    switch (FCellNode->GetNodeType()) {
      case cn3D: g = 6; break;
      case cnGlyph: g = FCellNode->GetExpandGlyph()->GetEmpty() ? 0 : FCellNode->GetExpandGlyph()->GetWidth() / 2; break;
      case cnLeaf: g = 8; break;
      case cnFlat:
      case cnXP: g = 4; break;
    }
    Integer need = 0;
    // The deepest node decides. With leaf nodes, where g is 8, an indent of 10 and a deepest level
    // of 2, the column becomes 28 wide.
    for (Integer r = 0; r < GetRowCountEx(); ++r)
      need = std::max(need, g + GetNodeLevel(r) * FCellNode->GetNodeIndent());
    SetColWidths(0, need);
  }
  SizeToWidth(ACol, SizeGrowOnly);
  // Padding comes on top of the width the column has by now, so the limits have to be applied a
  // second time.
  if (Padding != 0) SetColWidths(ACol, ColLimits(this, GetColWidths(ACol) + Padding));
}

void TZorOdudazEviv::AutoGrowCol(Integer ACol, Integer Padding) {
  // The flag is changed for this call and restored when the scope ends, so the user's SizeGrowOnly
  // setting survives.
  auto grow = SetForScope(SizeGrowOnly, true);
  AutoSizeCol(ACol, Padding);
}

void TZorOdudazEviv::AutoSizeColumns(bool DoFixedCols, Integer Padding) {
  const Integer first = DoFixedCols ? 0 : TStringGrid::GetFixedCols();
  // Without the fixed columns, those at the right edge are left out as well as those at the left.
  const Integer last = DoFixedCols ? GetColCountEx() - 1 : GetColCountEx() - FFixedRightCols - 1;
  for (Integer c = first; c <= last; ++c) {
    // Padding is passed as 0 and added here instead, so that column 0 with nodes gets it too;
    // AutoSizeCol returns before its own padding in that case.
    AutoSizeCol(c, 0);
    if (Padding != 0) SetColWidths(c, ColLimits(this, GetColWidths(c) + Padding));
  }
}

void TZorOdudazEviv::AutoGrowColumns(bool DoFixedCols, Integer Padding) {
  auto grow = SetForScope(SizeGrowOnly, true);
  AutoSizeColumns(DoFixedCols, Padding);
}

// ---- rows ---------------------------------------------------------------------------------------

void TZorOdudazEviv::SizeToHeight(Integer ARow, bool inconly, Integer Padding) {
  // Taken before the height changes, to compare with the state afterwards.
  const bool allFitted = GetVisibleRowCount() == GetRowCountEx();
  Integer highest = 0;
  for (Integer c = 0; c < GetColCountEx(); ++c) {
    const Integer rcol = RemapCol(c);
    // A cell covered from above shows no text of its own in this row, so it must not set the
    // height.
    if (IsMergedNonBaseCell(rcol, ARow) && IsYMergedCell(rcol, ARow)) continue;
    if (FIgnoreColumns->HasValue(rcol)) continue;
    MeasureFont(c, rcol, ARow);
    Integer textH = GetCellTextSizeInt(c, rcol, ARow, false, true, false).Y;
    Integer gh = GetCellGraphicSizeEx(rcol, ARow, Padding).Y;
    TCellGraphic* cg = GetCellGraphic(rcol, ARow);
    // A graphic that fills the height takes its size from the row and cannot dictate it. It counts
    // for nothing beside text, and for one default row height when alone.
    if (cg && cg->FCellVAlign == vaFull) gh = textH > 0 ? 0 : GetDefRowHeightEx();
    const TCellType kind = cg ? cg->FCellType : ctEmpty;
    // The text of these boxes is the stored value behind the check mark, so it takes no room once
    // the graphic has a height.
    if ((kind == ctDataCheckBox || kind == ctVirtCheckBox) && gh > 0) textH = 0;
    Integer h = textH + gh;
    // What remains here is a cell covered from the side: it is not skipped, but its height counts
    // as 0.
    if (IsMergedNonBaseCell(rcol, ARow)) h = 0;
    if (kind == ctCheckBox || kind == ctDataCheckBox || kind == ctVirtCheckBox || kind == ctRadioButton)
      h = GetDefRowHeightEx();
    highest = std::max(highest, h);
  }
  Integer height = YOffsetSize() + highest + 2 * GetGridLineWidth();
  if (XYOffsetTopLeftOnly) height += 2;
  // The row is left alone just when growing is asked for and it is already high enough; otherwise
  // it may also shrink.
  if (!(inconly && GetRowHeights(ARow) >= height)) SetRowHeights(ARow, RowLimits(this, height));
  // A typed cell that grew the rows out of view: the editor follows.
  if (allFitted && EditMode && FSizeWhileTyping->Height && GetVisibleRowCount() != GetRowCountEx()) {
    ShowInplaceEdit();
    if (TInplaceEdit* ed = TStringGrid::GetInplaceEditor()) ed->Deselect();
  }
}

void TZorOdudazEviv::AutoSizeRow(Integer ARow, Integer Padding) {
  SizeToHeight(ARow, SizeGrowOnly);
  if (Padding != 0) SetRowHeights(ARow, RowLimits(this, GetRowHeights(ARow) + Padding));
}

// Computes the height from a line count without looking at the cells. With a text height of 16,
// two lines and a padding of 4 this gives 2 * 18 + 4 = 40, plus the vertical offset.
void TZorOdudazEviv::SizeToLines(Integer ARow, Integer Lines, Integer Padding) {
  TCanvas* canvas = GetCanvas();
  // The font of the first column that is not fixed stands for the whole row.
  MeasureFont(TStringGrid::GetFixedCols(), RemapCol(TStringGrid::GetFixedCols()), ARow);
  TRect r(0, 0, 4096, 20);
  // With DT_CALCRECT nothing is drawn; the call merely fits the rectangle to the text, and its
  // height is that of one line.
  DrawTextExW(canvas->GetHandle(), const_cast<wchar_t*>(L"gh"), 2, r.ptr(), DT_CALCRECT | DT_SINGLELINE, nullptr);
  const Integer th = r.Bottom - r.Top;
  SetRowHeights(ARow, RowLimits(this, Padding + Lines * (th + 2)) + XYOffset.Y);
}

void TZorOdudazEviv::AutoSizeRows(bool DoFixedRows, Integer Padding) {
  // An empty grid returns before the first notification, so listeners see neither a start nor an
  // end.
  if (GetRowCountEx() == 0) return;
  const Integer first = DoFixedRows ? 0 : TStringGrid::GetFixedRows();
  ExportNotification(esExportStart, first);
  // Held until the method returns, so it covers the whole row loop.
  auto lock = UpdateLockScope();
  for (Integer r = first; r < GetRowCountEx(); ++r) {
    ExportNotification(esExportNextRow, r);
    // With word wrap the number of lines depends on the widths, so the cells must be measured.
    // Without it counting line breaks is enough, which is cheaper but ignores SizeGrowOnly.
    if (GetWordWrap()) {
      AutoSizeRow(r, 0);
      if (Padding != 0) SetRowHeights(r, RowLimits(this, GetRowHeights(r) + Padding));
    } else {
      SizeToLines(r, MaxLinesInRow(r), Padding);
    }
  }
  ExportNotification(esExportDone, -1);
  UpdateScrollBars(true);
}

// ---- both at once -----------------------------------------------------------------------------

void TZorOdudazEviv::AutoSizeCells(bool DoFixedCells, Integer PaddingX, Integer PaddingY) {
  BeginUpdate();
  // EndUpdate runs on leaving the method in any way, an exception included, so the update count
  // stays balanced.
  auto done = ScopeExit([this] { EndUpdate(); });
  const Integer firstCol = DoFixedCells ? 0 : TStringGrid::GetFixedCols();
  const Integer firstRow = DoFixedCells ? 0 : TStringGrid::GetFixedRows();
  // Without SizeGrowOnly each row becomes as high as its tallest cell.
  std::vector<Integer> tallest(size_t(std::max(GetRowCountEx(), 0)), 0);
  for (Integer c = firstCol; c < GetColCountEx(); ++c) {
    const Integer rcol = RemapCol(c);
    // Growing starts from the present width. Otherwise 0 lets the first measured cell set the
    // width, and wider ones raise it.
    Integer width = SizeGrowOnly ? GetColWidths(c) : 0;
    for (Integer r = firstRow; r < GetRowCountEx(); ++r) {
      MeasureFont(c, rcol, r);
      const TPoint g = GetCellGraphicSize(rcol, r);
      const TPoint t = GetCellTextSizeInt(c, rcol, r, true, GetWordWrap(), false);
      const Integer x = t.X + g.X + PaddingX + XYOffset.X;
      const Integer y = t.Y + g.Y + PaddingY + XYOffset.Y;
      const bool covered = IsMergedNonBaseCell(rcol, r);
      if (!(covered && IsXMergedCell(rcol, r)) && x > width) {
        const Integer w = ColLimits(this, x);
        // Compared again after the limits: text wider than the maximum would otherwise set the
        // same width over and over.
        if (w > width) {
          SetColWidths(c, w);
          width = w;
        }
      }
      if (covered && IsYMergedCell(rcol, r)) continue;
      // When growing, a row can be raised at once. Otherwise its height is known after the last
      // column, so the maximum is collected and set at the end.
      if (SizeGrowOnly) {
        if (y > GetRowHeights(r)) {
          const Integer h = RowLimits(this, y);
          if (h > GetRowHeights(r)) SetRowHeights(r, h);
        }
      } else {
        tallest[size_t(r)] = std::max(tallest[size_t(r)], y);
      }
    }
  }
  if (!SizeGrowOnly)
    for (Integer r = firstRow; r < GetRowCountEx(); ++r) SetRowHeights(r, RowLimits(this, tallest[size_t(r)]));
}

void TZorOdudazEviv::AutoFitColumns(bool DoFixedCells) {
  const Integer rows = GetRowCountEx(), cols = GetColCountEx();
  const bool scrolls = FScrollBarsEx == ssVertical || FScrollBarsEx == ssBoth;
  // Room for a vertical bar is set aside when it is permanent, or when bars are allowed and the
  // visible rows and the fixed rows together do not reach the row count.
  const Integer scrlW = FScrollBarAlways == saVert || (scrolls && GetVisibleRowCount() + TStringGrid::GetFixedRows() < rows)
                            ? GetSystemMetrics(SM_CXVSCROLL)
                            : 0;
  const Integer brdrW = GetBorderStyle() == bsSingle ? (GetCtl3D() ? 4 : 2) : 0;
  Integer first = 0, last = cols - 1, avail = GetWidth();
  if (!DoFixedCells) {
    first = TStringGrid::GetFixedCols();
    last = cols - FFixedRightCols - 1;
    // Columns that keep their width are taken off the space that the others share.
    for (Integer c = 0; c < first; ++c) avail -= GetColWidths(c);
    for (Integer c = last + 1; c < cols; ++c) avail -= GetColWidths(c);
  }
  const TGridOptions options = GetOptions();
  Integer lineW = options.Contains(goVertLine) ? GetGridLineWidth() * (cols - TStringGrid::GetFixedCols() - FFixedRightCols) : 0;
  if (options.Contains(goFixedVertLine) && DoFixedCells) lineW += TStringGrid::GetFixedCols() + FFixedRightCols;
  // A single column is not scaled; it simply takes the control's width less the scroll bar and a
  // margin of 5.
  if (cols < 2) {
    SetColWidths(0, GetWidth() - scrlW - 5);
    return;
  }
  Integer curW = 0;
  for (Integer c = first; c <= last; ++c) curW += GetColWidths(c);
  // Columns of no width have nothing to scale.
  if (curW <= 0 || avail - scrlW - brdrW == curW) return;
  double ratio = double(avail - scrlW - brdrW - lineW) / curW;
  Integer useW = 0;
  // A trial run that sums the rounded widths. Three columns of 10 with 100 to fill have a ratio of
  // 3.33 and round to 33 each, so useW is 99 and the second ratio is 3.3.
  for (Integer c = first; c <= last; ++c) useW += Integer(std::nearbyint(GetColWidths(c) * ratio));
  ratio = double(useW) / curW;
  Integer newW = 0;
  for (Integer c = first; c <= last; ++c) {
    SetColWidths(c, Integer(std::nearbyint(GetColWidths(c) * ratio)));
    // Read back rather than computed, so the remainder rests on the widths the grid really has.
    newW += GetColWidths(c);
  }
  Integer remW = avail - (newW + scrlW + brdrW);
  const Integer n = last - first + 1;
  if (remW > n && n > 1) {
    // A larger remainder is spread evenly first: 7 pixels over three columns give 2 each and leave
    // 1.
    for (Integer c = first; c <= last; ++c) SetColWidths(c, GetColWidths(c) + remW / n);
    remW %= n;
  }
  Integer widest = first;
  for (Integer c = first; c <= last; ++c)
    if (GetColWidths(c) > GetColWidths(widest)) widest = c;
  // The widest column, the leftmost among equals, takes what is left, because a few pixels show
  // least there. The amount can be negative when rounding went over.
  SetColWidths(widest, GetColWidths(widest) + remW);
}

// ---- the control's size -------------------------------------------------------------------------

void TZorOdudazEviv::SizeToCols() {
  Integer w = 0;
  // Grid lines are counted once per column, the last one included.
  for (Integer c = 0; c < GetColCountEx(); ++c) w += GetColWidths(c) + GetGridLineWidth();
  SetClientWidth(w);
}

void TZorOdudazEviv::SizeToRows() {
  Integer h = 0;
  for (Integer r = 0; r < GetRowCountEx(); ++r) h += GetRowHeights(r) + GetGridLineWidth();
  SetClientHeight(h);
}

void TZorOdudazEviv::SizeToCells() {
  const TScrollStyle bars = FScrollBarsEx;
  // The bars are taken away first, since they occupy room at the edges of the control. The earlier
  // setting comes back on leaving, also after an exception.
  SetScrollBarsEx(ssNone);
  auto restore = ScopeExit([this, bars] { SetScrollBarsEx(bars); });
  SizeToCols();
  SizeToRows();
}

void TZorOdudazEviv::SetAutoSizeP(bool AAutoSize) {
  if (FAutoSize == AAutoSize) return;
  FAutoSize = AAutoSize;
  // While the form is loading, the flag is merely stored, since columns and contents may not be
  // complete yet. Switching it off leaves the widths as they are.
  if (AAutoSize && !GetComponentState().Contains(csLoading)) AutoSizeColumns(false, 10);
}
