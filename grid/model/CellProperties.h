// The per-cell properties object: looks, merge spans, node level, editor
// kind, an embedded control and the cell's user object and graphic. A cell
// gets one only when something needs it (colours, a merge, a control ...);
// plain text cells have none.
#pragma once

#include <memory>

#include "grid/model/CellPool.h"
#include "grid/model/GridTypes.h"

class TControl;

// Merge encoding, held in every cell of a block of w columns and h rows with
// the base (top-left) cell (c, r):
//   not merged:           IsBaseCell, span X = -1, span Y = -1;
//   the base cell:        IsBaseCell, span X = w - 1, span Y = h - 1;
//   cell (c + i, r + j):  not IsBaseCell, span X = i, span Y = j.
// A 1 x 1 merge has spans 0 and 0 and counts as not merged.
class TCellProperties : public TPersistent {
 public:
  PT_CELL_POOLED
  TCellProperties(TBaseGrid* AOwner, Integer ACol, Integer ARow);

  // Copies everything but the owner grid, the graphic, the gradient end
  // colour and direction, the paint pass and the calculation.
  void Assign(TPersistent* Source) override;
  // The base cell of (c, r) when this object belongs to a non-base cell of a
  // block, else (c, r).
  TPoint GetBaseCell(Integer c, Integer r) const;
  // 0 while the block is collapsed with its outline node. Only a base's
  // span collapses: a covered cell of a contracted node's row keeps its
  // offset to a base above the row, else it would read as a cell of its own
  // while that base's block still covers it; a cell of no block keeps -1.
  Integer GetCellSpanY() const { return FMergeCollaps && FIsBaseCell && FCellSpanY > 0 ? 0 : FCellSpanY; }

  TBaseGrid* GetOwnerGrid() const { return FOwnerGrid; }
  Integer GetOwnerCol() const { return FOwnerCol; }
  Integer GetOwnerRow() const { return FOwnerRow; }
  TObject* GetCellObject() const { return FObject; }
  void SetCellObject(TObject* v) { FObject = v; }
  TBrushStyle GetBrushStyle() const { return FBrushStyle; }
  void SetBrushStyle(TBrushStyle v) { FBrushStyle = v; }
  TColor GetBrushColor() const { return FBrushColor; }
  void SetBrushColor(TColor v);  // repaints the cell
  TColor GetBrushColorTo() const { return FBrushColorTo; }
  void SetBrushColorTo(TColor v);  // repaints the cell
  Integer GetFontSize() const { return FFontHeight; }
  void SetFontSize(Integer v) { FFontHeight = v; }
  TColor GetFontColor() const { return FFontColor; }
  void SetFontColor(TColor v) { FFontColor = v; }
  TFontStyles GetFontStyle() const { return FFontStyle; }
  void SetFontStyle(TFontStyles v) { FFontStyle = v; }
  UnicodeString GetFontName() const { return FFontName; }
  void SetFontName(const UnicodeString& v) { FFontName = v; }
  Integer GetCellSpanX() const { return FCellSpanX; }
  void SetCellSpanX(Integer v) { FCellSpanX = v; }
  void SetCellSpanY(Integer v) { FCellSpanY = v; }
  Integer GetBorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(Integer v) { FBorderWidth = v; }
  TColor GetBorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor v) { FBorderColor = v; }
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment v) { FAlignment = v; }
  TVAlignment GetVAlignment() const { return FVAlignment; }
  void SetVAlignment(TVAlignment v);  // repaints the cell
  bool GetWordWrap() const { return FWordWrap; }
  void SetWordWrap(bool v);  // repaints the cell
  bool GetIsBaseCell() const { return FIsBaseCell; }
  void SetIsBaseCell(bool v) { FIsBaseCell = v; }
  Integer GetNodeLevel() const { return FNodeLevel; }
  void SetNodeLevel(Integer v) { FNodeLevel = v; }
  TEditorType GetEditor() const { return FEditor; }
  void SetEditor(TEditorType v) { FEditor = v; }
  bool GetReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool v) { FReadOnly = v; }
  TCellGradientDirection GetGradientDirection() const { return FGradientDirection; }
  void SetGradientDirection(TCellGradientDirection v) { FGradientDirection = v; }
  TControl* GetControl() const { return FControl; }
  void SetControl(TControl* v) { FControl = v; }
  // The graphic these properties own and free: one of the grid's graphic
  // class by name, not a descendant. Anything else in the slot belongs to
  // whoever put it there (nil then).
  TObject* OwnGraphic() const;

  // Fields, in the order of the record (the grid's units read them directly).
  TBaseGrid* FOwnerGrid;
  Integer FOwnerCol;
  Integer FOwnerRow;
  TObject* FObject = nullptr;
  TObject* FGraphicObject = nullptr;
  TBrushStyle FBrushStyle = bsSolid;
  TColor FBrushColor = clNone;
  TColor FBrushColorTo = clNone;
  Integer FFontHeight = 0;
  TColor FFontColor = clNone;
  TFontStyles FFontStyle;
  Integer FCellSpanY = -1;
  Integer FCellSpanX = -1;
  Integer FBorderWidth = 0;
  TColor FBorderColor = 0;
  TAlignment FAlignment = taLeftJustify;
  TVAlignment FVAlignment = vtaTop;
  Integer FPaintID = 0;
  bool FWordWrap = true;
  bool FIsBaseCell = true;
  TColumnCalcType FCalcType = acNONE;
  TObject* FCalcObject = nullptr;
  Integer FNodeLevel = 0;
  TEditorType FEditor = edNormal;
  UnicodeString FFontName;
  bool FReadOnly = false;
  TCellGradientDirection FGradientDirection = GradientVertical;
  TControl* FControl = nullptr;
  bool FMergeCollaps = false;

 private:
  void RepaintOwnerCell();
};

// What a cell's properties hold that a cut frees and a paste writes, as a
// value the undo history keeps: the cell's place in a merged block and its
// look, and, where a change freed, replaced or brought the cell's graphic,
// a copy of the graphic. The references the properties carry (user object,
// control) are not part of it: they may be gone by the time the history
// writes.
struct TCellFormat {
  bool HasProps = false;  // without, nothing below counts
  TCellMerge Merge;
  TBrushStyle BrushStyle = bsSolid;
  TColor BrushColor = clNone;
  TColor BrushColorTo = clNone;
  Integer FontHeight = 0;
  TColor FontColor = clNone;
  TFontStyles FontStyle;
  UnicodeString FontName;
  Integer BorderWidth = 0;
  TColor BorderColor = 0;
  TAlignment Alignment = taLeftJustify;
  TVAlignment VAlignment = vtaTop;
  bool WordWrap = true;
  TEditorType Editor = edNormal;
  bool ReadOnly = false;
  TCellGradientDirection GradientDirection = GradientVertical;
  // Set only where a change freed, replaced or brought the cell's own
  // graphic: writing the format then gives the cell a copy of Graphic (none
  // when nil). Otherwise the graphic is left as it is. The copy is the
  // format's own, so the format outlives the cell and the grid (Of never
  // makes one: a format without a graphic costs nothing more).
  bool GraphicSet = false;
  std::shared_ptr<const TCellGraphic> Graphic;
  bool operator==(const TCellFormat&) const = default;

  // The format of a cell with these properties (nil: a cell without).
  static TCellFormat Of(const TCellProperties* cp);
  // Writes the look and the place in a block into cp (not the graphic).
  void WriteTo(TCellProperties* cp) const;
  // Whether cp holds nothing a format does not: it may go when its cell is
  // to have no properties.
  static bool Replaceable(const TCellProperties* cp);
};

