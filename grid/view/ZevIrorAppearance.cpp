// The cell appearance decision: colours, gradients, font, alignment and
// word wrap of a cell for the screen, printing, measuring and the editors;
// the size and placement of a cell's graphic; a number cell's formatted text.
#include <algorithm>
#include <cmath>

#include "grid/model/CellGraphic.h"
#include "grid/model/GridFilter.h"
#include "grid/model/GridIOSettings.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "grid/view/GridPaint_p.h"
#include "grid/view/ZevIrorPaint_p.h"
#include "grid/view/ZevIrorPaint.h"
#include "grid/view/zogxlsfmt.h"
#include "render/RazHTMLE.h"
#include "render/ZezOdorText.h"
#include "vcl/ImgList.h"
#include "vcl/SysUtils.h"
#include "vcl/Variants.h"

using GridPaint::CopyFont;

namespace ZevIror {

// Decides a cell's look in layers, where a later layer overwrites an earlier one: grid defaults,
// the cell's own properties, fixed-cell look, filter row, number colours, application hooks and
// finally the selection, which may blend its colour with the one beneath. clNone travels through
// the layers as "no colour". Cell data is looked up by real column, while tests for fixed and
// selected cells use the displayed one, so the two indexes must not be swapped. Graphic sizes and
// number texts are worked out separately, from the cell's graphic and its text.
TColor BlendColor(TColor Col1, TColor Col2, Integer BlendFactor) {
  if (BlendFactor >= 100) return Col1;
  if (BlendFactor <= 0) return Col2;
  // Tested after the factor limits, so a factor of 100 or more returns Col1 even when it is
  // clNone.
  if (Col1 == clNone) return Col2;
  if (Col2 == clNone) return Col1;
  // System colours are resolved to real RGB values first, since their raw bytes are not colour
  // channels.
  const uint32_t c1 = uint32_t(ColorToRGB(Col1)), c2 = uint32_t(ColorToRGB(Col2));
  const double f = BlendFactor / 100.0;
  uint32_t result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    // Each channel is mixed by itself: with a factor of 25, channel values 200 and 100 give 0.25 *
    // 200 + 0.75 * 100 = 125.
    const double v = f * ((c1 >> shift) & 0xFF) + (1 - f) * ((c2 >> shift) & 0xFF);
    result |= uint32_t(std::min(255.0, std::nearbyint(v))) << shift;
  }
  return TColor(result);
}

// Without the mixer Color1 is returned unchanged and the factor is ignored.
TColor ColorMixer(TColor Color1, TColor Color2, bool UseMixer, Integer Factor) {
  return UseMixer ? BlendColor(Color1, Color2, Factor) : Color1;
}

}  // namespace ZevIror

// WW and GD are not given a starting value here, so the caller must set them; they change only
// through the cell's properties, the selected state or a hook. AState is both input and output:
// the fixed and selection steps rewrite it to match what is to be drawn. With Remap off, ACol is
// taken to be a real column already.
void TZorOdudazEviv::GetVisualProperties(Integer ACol, Integer ARow, TGridDrawState& AState, bool Print, bool Select,
                                         bool Remap, TBrush* ABrush, TColor& AColorTo, TColor& AMirrorColor,
                                         TColor& AMirrorColorTo, TFont* AFont, TAlignment& HA, TVAlignment& VA,
                                         bool& WW, TCellGradientDirection& GD) {
  const Integer fixedCols = TStringGrid::GetFixedCols(), fixedRows = TStringGrid::GetFixedRows();
  const Integer colCount = GetColCountEx(), rowCount = GetRowCountEx();
  const bool normal = ACol >= fixedCols && ARow >= fixedRows;
  const bool useDisplayFont = FPrintSettings->UseDisplayFont;

  // 1. Font.
  if (Print && !useDisplayFont)
    CopyFont(AFont, normal ? FPrintSettings->GetFont() : FPrintSettings->GetFixedFont());
  else
    CopyFont(AFont, normal ? GetFont() : FFixedFont.get());

  // 2. Real column; the real row only serves the row selection and enabling lists.
  const Integer RCol = Remap ? RemapCol(ACol) : ACol;
  const bool rowLists =
      (FMouseActions->DisjunctRowSelect && FMouseActions->RowSelectPersistent) || FUseEnabledRows;
  const Integer RRow = rowLists ? RemapRowInv(ARow) : ARow;

  // 3.-11. decide the brush colour locally; the brush takes it once before
  // the hooks, so a page of cells in one colour keeps one brush handle.
  TColor brush = clNone;
  AColorTo = AMirrorColor = AMirrorColorTo = clNone;
  bool hasBrush = false;

  // 4. The cell's own look, when it has properties (none are created here).
  if (TCellProperties* cp = FindCellProperties(RCol, ARow)) {
    const TCellType kind = GetCellType(RCol, ARow);
    // Only for these kinds does a cell colour set hasBrush, which shields it from the fixed-cell
    // steps further down. For other kinds the colour is taken too, but a fixed cell's look still
    // replaces it.
    if (kind == ctNone || kind == ctRotated || kind == ctEmpty) {
      if (cp->FBrushColor != clNone) {
        hasBrush = true;
        brush = cp->FBrushColor;
      }
    } else {
      brush = cp->FBrushColor;
    }
    if (cp->FFontColor != clNone) AFont->SetColor(cp->FFontColor);
    if (!cp->FFontStyle.Empty()) AFont->SetStyle(cp->FFontStyle);
    // The cell's own size and face: always on screen; on paper only while
    // printing uses the display fonts.
    if (!Print || useDisplayFont) {
      if (cp->FFontHeight != 0) AFont->SetHeight(cp->FFontHeight);
      if (!cp->FFontName.empty()) AFont->SetName(cp->FFontName);
    }
    // Unlike the colours and font values above, these three have no "not set" test: once a cell
    // has properties, they replace whatever was there.
    WW = cp->FWordWrap;
    AColorTo = cp->FBrushColorTo;
    GD = cp->FGradientDirection;
  }

  // 5.
  if (AState.Contains(gdSelected)) GD = GradientVertical;

  // 6. Default background: the grid's colour, the bands, the fixed colour.
  if (brush == clNone) {
    brush = GetColor();
    // Bands cover only the cells between the fixed columns and rows and the fixed right columns
    // and footers. The total length is tested before the modulo below, which could not take a
    // zero.
    if (FBands->GetActive() && (!Print || FBands->GetPrint()) && fixedCols <= ACol &&
        ACol < colCount + FNumHidden - FFixedRightCols && fixedRows <= ARow && ARow < rowCount - FFixedFooters &&
        FBands->GetTotalLength() > 0) {
      // With one fixed row, a total length of 3 and a primary length of 2, rows 1 and 2 are
      // primary, row 3 is secondary and row 4 starts again as primary.
      const bool primary = (ARow - fixedRows) % FBands->GetTotalLength() < FBands->GetPrimaryLength();
      brush = primary ? FBands->GetPrimaryColor() : FBands->GetSecondaryColor();
    }
    // Outside the scrolling area the fixed colour replaces the default. This holds for printing as
    // well, which the next step leaves out.
    if (!(fixedCols <= ACol && fixedRows <= ARow && DisplColIndex(ACol) < colCount - FFixedRightCols &&
          ARow < rowCount - FFixedFooters))
      brush = GetFixedColor();
  }

  // 7.-9. Fixed cells.
  const bool FixedCell = IsFixed(ACol, ARow) || !normal;
  // Copying the fixed font also discards font settings taken from the cell's properties above. A
  // fixed cell that set hasBrush keeps both its colour and its font.
  if (FixedCell && !Print && !hasBrush) {
    brush = GetFixedColor();
    CopyFont(AFont, FFixedFont.get());
    AState.Include(gdFixed);
  }
  // The comparison relies on the order of the look values: those after glClassic, except
  // glListView, use the gradient. There is no test for printing, so it applies on paper too.
  if (FixedCell && !hasBrush && FLook > glClassic && FLook != glListView) {
    brush = FWYNGradFrom;
    AColorTo = FWYNGradTo;
    AMirrorColor = FWYNGradMirrorFrom;
    AMirrorColorTo = FWYNGradMirrorTo;
  }

  // 10. Filter-edit row.
  if (ARow == FFilterEdit->GetRow() && HasFilterEdit(RCol, ARow)) {
    // All the gradient colours get the same value as the brush, so the filter row comes out in one
    // flat colour whatever was set before.
    brush = FFilterEdit->GetColor();
    AColorTo = AMirrorColor = AMirrorColorTo = FFilterEdit->GetColor();
  }

  // 11. Automatic number colours. A text that looks like a number but does
  // not convert gets no number colour: painting never raises.
  if (FAutoColor->ColorsDefined()) {
    const TAutoType t = ZezOdor::IsType(GetCellEx(RCol, ARow));
    if (t == atNumeric || t == atFloat) {
      try {
        const double v = GetFloats(RCol, ARow);
        // Zero counts as positive. A colour of clNone in the setting leaves the text or background
        // colour as decided so far.
        const TColorSetting* cs = v < 0 ? FAutoColor->GetNegativeNumber() : FAutoColor->GetPositiveNumber();
        if (cs->GetTextColor() != clNone) AFont->SetColor(cs->GetTextColor());
        if (cs->GetBkgColor() != clNone) brush = cs->GetBkgColor();
      } catch (const Exception&) {
      }
    }
  }
  ABrush->SetColor(brush);

  // 12.-13. The colour hook and the gradient event.
  if (Print)
    GetCellPrintColor(RCol, ARow, AState, ABrush, AFont);
  else
    GetCellColor(RCol, ARow, AState, ABrush, AFont);
  if (OnGetCellGradient) {
    // The handler changes a local copy, which is then written back to the brush. Note that the
    // event takes the row before the column.
    TColor color = ABrush->GetColor();
    OnGetCellGradient(this, ARow, RCol, color, AColorTo, AMirrorColor, AMirrorColorTo, GD);
    ABrush->SetColor(color);
  }

  // 14.-18. Selection.
  const TColor normalColor = ABrush->GetColor(), normalTextColor = AFont->GetColor();
  // With mixer set, a cell still in the grid's own colour takes the plain selection colour; any
  // other colour goes through ColorMixer, so a specially coloured cell can stay recognisable when
  // selected. The gradient colours are replaced without mixing, and a selection text colour of
  // clNone keeps the cell's text colour.
  auto applySelection = [&](bool mixer) {
    const TColor brush = ABrush->GetColor();
    ABrush->SetColor(!mixer || brush == GetColor()
                         ? FSelectionColor
                         : ZevIror::ColorMixer(FSelectionColor, brush, FSelectionColorMixer,
                                               FSelectionColorMixerFactor));
    AColorTo = FSelectionColorTo;
    AMirrorColor = FSelectionMirrorColor;
    AMirrorColorTo = FSelectionMirrorColorTo;
    if (FSelectionTextColor != clNone) AFont->SetColor(FSelectionTextColor);
  };
  // CanShowSelection is asked only when a disjunct mode, the caller or the state makes a selection
  // possible.
  const bool showSel = (FMouseActions->DisjunctRowSelect || FMouseActions->DisjunctColSelect ||
                        FMouseActions->DisjunctCellSelect || Select || AState.Contains(gdSelected))
                           ? CanShowSelection()
                           : false;
  const bool disjunctOk = normal && !Print && Select && showSel && !FixedCell;
  // A disjunct row or column counts as selected by its flag, except the one
  // the mouse is pressed on, which shows what the press will make of it.
  auto disjunctSelected = [&](bool flag, bool pressedLine) {
    // While the mouse is down, a flagged line under the press counts as unselected, and an
    // unflagged one counts as selected if its state says so. Other flagged lines stay selected.
    // With the mouse up, the flag alone decides.
    return ((!FMouseDown || !pressedLine) && flag) || (FMouseDown && !flag && AState.Contains(gdSelected));
  };
  if (FMouseActions->DisjunctRowSelect && disjunctOk) {
    if (disjunctSelected(GetRowSelect(RRow), GetRowEx() == ARow)) {
      // The assignment replaces the whole state, so other members such as a focus flag are
      // dropped, whereas the steps below that use Include keep them.
      AState = TGridDrawState{gdSelected};
      applySelection(true);
    } else {
      // Clears a selected state passed in by the caller, so that a row without its flag is not
      // taken for selected later on.
      AState.Exclude(gdSelected);
    }
  }
  if (FMouseActions->DisjunctColSelect && disjunctOk && disjunctSelected(GetColSelect(ACol), GetColEx() == ACol)) {
    AState = TGridDrawState{gdSelected};
    applySelection(false);
  }
  // The first condition is the ordinary selection and is closed to the disjunct row and column
  // modes. The second lets any mode show the selected state while the mouse is down.
  if ((!Print && Select && showSel && !FixedCell && !FMouseActions->DisjunctRowSelect &&
       !FMouseActions->DisjunctColSelect && IsSelected(ACol, ARow)) ||
      (AState.Contains(gdSelected) && FMouseDown && showSel)) {
    applySelection(true);
    AState.Include(gdSelected);
  }
  if (FMouseActions->DisjunctCellSelect && showSel) {
    // Selected cells are stored as one number, with the row in the upper 16 bits and the column in
    // the lower: row 3, column 5 is 3 * 65536 + 5 = 196613.
    if (FSelectedCells->IndexOf((ARow << 16) | (ACol & 0xFFFF)) >= 0) {
      applySelection(false);
      AState.Include(gdSelected);
    } else if (GetColEx() == ACol && GetRowEx() == ARow) {
      // The current cell is not in the list, so it must not look selected: the brush and text
      // colours saved before the selection steps are put back.
      AState.Exclude(gdSelected);
      ABrush->SetColor(normalColor);
      AFont->SetColor(normalTextColor);
    }
  }

  // 19. Disabled text.
  if (UseDisabledFont && ((FUseEnabledRows && !GetRowEnabled(RRow)) || !GetEnabled()))
    AFont->SetColor(DisabledFontColor);

  // 20. Persistent disjunct rows other than the current one are a little darker.
  if (FMouseActions->DisjunctRowSelect && !Print && GetRowEx() != ARow && FSelectionColorTo == clNone &&
      showSel && IsSelected(ACol, ARow))
    ABrush->SetColor(ZezOdor::ChangeColorPerc(ABrush->GetColor(), -10));

  // 21.
  GetCellWordWrap(RCol, ARow, WW);
  // Independent of all the colour steps; both alignments are always set here, so the caller need
  // not prepare them.
  GetCellAlignment(RCol, ARow, HA, VA);
}

// A shorter path to the font alone, without printing, number colours or selection. ACol decides
// whether the cell is fixed, RCol finds its properties. ABrush is not set here before the colour
// hook gets it, so the hook sees the colour the caller left in it.
void TZorOdudazEviv::GetFontProperties(Integer ACol, Integer RCol, Integer ARow, TGridDrawState& AState,
                                       TFont* AFont, TBrush* ABrush, bool) {
  const bool fixed = IsFixed(ACol, ARow) || ACol < TStringGrid::GetFixedCols() || ARow < TStringGrid::GetFixedRows();
  CopyFont(AFont, fixed ? FFixedFont.get() : GetFont());
  if (TCellProperties* cp = FindCellProperties(RCol, ARow)) {
    if (cp->FFontColor != clNone) AFont->SetColor(cp->FFontColor);
    if (!cp->FFontStyle.Empty()) AFont->SetStyle(cp->FFontStyle);
    if (cp->FFontHeight != 0) AFont->SetHeight(cp->FFontHeight);
    if (!cp->FFontName.empty()) AFont->SetName(cp->FFontName);
  }
  GetCellColor(RCol, ARow, AState, ABrush, AFont);
}

TAlignment TZorOdudazEviv::GetCellAlignment(Integer ACol, Integer ARow) {
  TAlignment ha;
  TVAlignment va;
  GetCellAlignment(ACol, ARow, ha, va);
  return ha;
}

// Automatic number alignment and a cell's own alignment exclude each other: with AutoNumAlign on,
// FAlignment is not consulted, and a text that is not a number keeps the default.
void TZorOdudazEviv::GetCellAlignment(Integer ACol, Integer ARow, TAlignment& HAlign, TVAlignment& VAlign) {
  HAlign = GetDefaultAlignment();
  VAlign = VAlignment;
  if (AutoNumAlign) {
    UnicodeString s = GetCellEx(ACol, ARow);
    if (!s.empty()) {
      // In a wide string the equals sign is looked for at index 3, behind the leading marker; the
      // size test keeps that access within the text.
      const bool formula = s[0] == L'=' || (s.size() > 3 && ZezOdor::IsWideStr(s) && s[3] == L'=');
      if (formula) s = CalcCell(ACol, ARow);
      // For a formula the result is judged: "=1+2" is not a number as text, but its result 3 is,
      // so the cell is aligned right.
      const TAutoType t = ZezOdor::IsType(Trim(s));
      if (t == atNumeric || t == atFloat || t == atScientific) HAlign = taRightJustify;
    }
  } else if (TCellProperties* cp = FindCellProperties(ACol, ARow)) {
    HAlign = cp->FAlignment;
  }
  // Called last, so it can override both the automatic and the stored alignment.
  GetCellAlign(ACol, ARow, HAlign, VAlign);
}

// ACol is a real column, converted where the cell's size on screen is needed. Without a graphic
// the result is null and the outputs keep their starting values. When a graphic's object is absent
// or of another class, the size stays 0. DisplText turns false for kinds that are shown in place
// of the cell's text.
TCellGraphic* TZorOdudazEviv::GetGraphicDetails(Integer ACol, Integer ARow, Integer& W, Integer& H,
                                                bool& DisplText, TCellHAlign& HA, TCellVAlign& VA) {
  W = H = 0;
  DisplText = true;
  HA = haLeft;
  VA = vaTop;
  TCellGraphic* cg = GetCellGraphic(ACol, ARow);
  if (!cg) return nullptr;
  // Rounds halves away from zero: a size of 15 at a scale of 1.5 is 22.5 and becomes 23.
  auto scaled = [this](Integer v) { return Integer(std::lround(v * FDPIScale)); };
  switch (cg->FCellType) {
    case ctBitmap:
      if (auto* b = dynamic_cast<TBitmap*>(cg->FCellBitmap)) {
        W = b->GetWidth();
        H = b->GetHeight();
      }
      break;
    case ctIcon:
      if (auto* i = dynamic_cast<TIcon*>(cg->FCellIcon)) {
        W = i->GetWidth();
        H = i->GetHeight();
      }
      break;
    case ctImageList:
    case ctDataImage:
      if (TCustomImageList* il = GetCellImageList(ACol, ARow)) {
        W = il->GetWidth();
        H = il->GetHeight();
        // Set only once an image list was found; without one the cell still shows its text.
        if (cg->FCellType == ctDataImage) DisplText = false;
      }
      break;
    case ctCheckBox:
    case ctTriStateCheckBox:
      W = H = scaled(FControlLook->GetCheckBoxSize());
      break;
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox:
      W = H = scaled(FControlLook->GetCheckBoxSize());
      DisplText = false;
      break;
    case ctRotated:
    case ctRadio:
    case ctProgress:
    case ctRangeIndicator:
    case ctXPProgress:
      DisplText = false;
      break;
    case ctImages:
      if (auto* l = dynamic_cast<TIntList*>(cg->FCellBitmap))
        if (TCustomImageList* il = GetCellImageList(ACol, ARow)) {
          const Integer n = l->GetCount();
          // FCellBoolean chooses a row or a column of images: three of 16 by 16 need 48 by 16 with
          // it and 16 by 48 without it.
          W = cg->FCellBoolean ? n * il->GetWidth() : il->GetWidth();
          H = cg->FCellBoolean ? il->GetHeight() : n * il->GetHeight();
        }
      break;
    case ctPicture:
    case ctFilePicture: {
      const TPoint cs = CellSize(DisplColIndex(ACol), ARow);
      TGraphic* graph = nullptr;
      // The cell may hold a picture that wraps a graphic, or the graphic itself; both are
      // accepted.
      if (auto* p = dynamic_cast<TPicture*>(cg->FCellBitmap))
        graph = p->GetGraphic();
      else
        graph = dynamic_cast<TGraphic*>(cg->FCellBitmap);
      const TPoint ps = cg->GetPictureSize(cs.X, cs.Y, graph, true);
      W = ps.X;
      H = ps.Y;
      break;
    }
    case ctButton:
    case ctBitButton:
      // The button's size is packed into one number, width in the low 16 bits and height in the
      // high ones: 80 by 25 is stored as 25 * 65536 + 80 = 1638480.
      W = cg->FCellIndex & 0xFFFF;
      H = (cg->FCellIndex >> 16) & 0xFFFF;
      break;
    case ctProgressPie:
      W = H = 20;
      break;
    case ctInterface: {
      ICellGraphicInterface* ci = nullptr;
      if (auto* u = dynamic_cast<IUnknown*>(cg->FCellBitmap))
        if (SUCCEEDED(u->QueryInterface(IID_ICellGraphicInterface, reinterpret_cast<void**>(&ci))) && ci) {
          W = ci->GetWidth();
          H = ci->GetHeight();
          // A successful QueryInterface adds a reference, which has to be given back once the size
          // has been read.
          ci->Release();
        }
      break;
    }
    case ctRadioButton:
      W = H = FControlLook->GetRadioSize() + 4;
      break;
    case ctShape:
      // A square that leaves the vertical offset free above and below: a row 22 high with an
      // offset of 2 gives 18.
      W = H = GetRowHeights(ARow) - 2 * XYOffset.Y;
      break;
    case ctRating:
      // FCellAngle serves as a count here, with 18 pixels for each: a value of 5 gives a width of
      // 90.
      W = cg->FCellAngle * 18;
      H = 16;
      DisplText = false;
      break;
    case ctDataPicture:
      if (TGraphic* g = GridPaint::DataPicture(this, ACol, ARow)) {
        W = g->GetWidth();
        H = g->GetHeight();
        DisplText = false;
      }
      break;
    default:
      break;
  }
  HA = cg->FCellHAlign;
  VA = cg->FCellVAlign;
  return cg;
}

UnicodeString TZorOdudazEviv::GetFormattedCell(Integer ACol, Integer ARow) {
  return FormattedText(ACol, ARow, ExportCell(ACol, ARow), false);
}

// Text comes back unchanged if no handler is assigned, if it is not a number, if the handler
// clears the flag or the format, or if formatting raises an exception. The handler starts from the
// grid's FloatFormat and may change it for this cell.
UnicodeString TZorOdudazEviv::FormattedText(Integer ACol, Integer ARow, UnicodeString Text, bool Own) {
  if (!OnGetFloatFormat) return Text;
  const TAutoType t = ZezOdor::IsType(Text);
  bool isFloat = t == atNumeric || t == atFloat || t == atScientific;
  if (!isFloat) return Text;
  UnicodeString fmt = FloatFormat;
  OnGetFloatFormat(this, ACol, ARow, isFloat, fmt);
  if (!isFloat || fmt.empty()) return Text;
  // A covered cell's own text is not what the accessors read there (they
  // read its block's): its number comes from the text itself.
  auto number = [&] { return Own ? TextFloat(RazHTMLE::HTMLStrip(Text)) : GetFloats(ACol, ARow); };
  try {
    if (FFormatType == ftExcel) return zogxlsfmt::XlsFormat(Variant(number()), fmt);
    // Format raises an exception when an argument's type does not suit its specifier. A format
    // without d or x, such as "%.2f", therefore gets a floating-point number, and one like "%d"
    // gets an integer from the line below.
    if (fmt.find(L'd') == UnicodeString::npos && fmt.find(L'x') == UnicodeString::npos) return Format(fmt, {number()});
    return Format(fmt, {Own ? TextInt(RazHTMLE::HTMLStrip(Text)) : GetInts(ACol, ARow)});
  } catch (const Exception&) {
    return Text;
  }
}

// ---- appearance setters -------------------------------------------------------------

using GridPaint::StoreAndInvalidate;

void TZorOdudazEviv::SetSelectionColor(TColor Value) { StoreAndInvalidate(this, FSelectionColor, Value); }
void TZorOdudazEviv::SetSelectionColorTo(TColor Value) { StoreAndInvalidate(this, FSelectionColorTo, Value); }
void TZorOdudazEviv::SetSelectionMirrorColor(TColor Value) { StoreAndInvalidate(this, FSelectionMirrorColor, Value); }
void TZorOdudazEviv::SetSelectionMirrorColorTo(TColor Value) {
  StoreAndInvalidate(this, FSelectionMirrorColorTo, Value);
}
void TZorOdudazEviv::SetSelectionTextColor(TColor Value) { StoreAndInvalidate(this, FSelectionTextColor, Value); }
void TZorOdudazEviv::SetSelectionColorMixer(bool Value) { StoreAndInvalidate(this, FSelectionColorMixer, Value); }
void TZorOdudazEviv::SetSelectionColorMixerFactor(Integer Value) {
  // Kept within the range in which BlendColor really mixes: a value of 150 is stored as 100 and
  // gives the pure selection colour.
  StoreAndInvalidate(this, FSelectionColorMixerFactor, std::clamp<Integer>(Value, 0, 100));
}
void TZorOdudazEviv::SetActiveCellShow(bool Value) { StoreAndInvalidate(this, FActiveCellShow, Value); }
void TZorOdudazEviv::SetActiveCellColor(TColor Value) { StoreAndInvalidate(this, FActiveCellColor, Value); }
void TZorOdudazEviv::SetActiveCellColorTo(TColor Value) { StoreAndInvalidate(this, FActiveCellColorTo, Value); }

void TZorOdudazEviv::SetShowSelection(bool Value) {
  // An unchanged value leaves FShowSel and the screen as they are.
  if (FShowSelection == Value) return;
  FShowSelection = Value;
  FShowSel = Value;
  Invalidate();
}

void TZorOdudazEviv::SetFlat(bool Value) {
  if (FFlat == Value) return;
  FFlat = Value;
  // While the component is loading, the value is stored without a repaint.
  if (!GetComponentState().Contains(csLoading)) Invalidate();
}
