// Cell graphics: the store of per-cell graphics, the operations of each
// kind, and the room a graphic claims on screen and on paper.
//
// Columns are real columns unless a member says otherwise; the grid's own
// RepaintCell takes a display column, hence the DisplColIndex calls.
#include "grid/model/CellGraphic.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "render/PictureContainer.h"
#include "vcl/ImgList.h"
#include "vcl/Math.h"

namespace {
// The two kinds that HasButton and RemoveButton treat alike; RemoveBitButton handles the second
// one alone.
const TCellTypes kButtonKinds{ctButton, ctBitButton};

// A new graphic of a cell with an object that the graphic creates and owns.
template <class T, class Setup>
T* CreateOwned(TZorOdudazEviv* g, Integer ACol, Integer ARow, Setup setup) {
  // The graphic is stored in the cell before the object exists, so whatever the cell held is
  // already gone when setup runs.
  TCellGraphic* cg = g->CreateCellGraphic(ACol, ARow);
  auto* obj = new T();
  setup(cg, obj);
  // Set after setup, so that no value the setter may give this flag outlasts the mark of
  // ownership.
  cg->FCellCreated = true;
  return obj;
}
}  // namespace

// ---- the store ---------------------------------------------------------------------------

TCellGraphic* TZorOdudazEviv::CreateCellGraphic(Integer ACol, Integer ARow) {
  // The slot's own graphic, never the shared row check box that
  // GetCellGraphic answers for column 0: that one belongs to the grid.
  auto* old = dynamic_cast<TCellGraphic*>(GetGraphicObjectEx(ACol, ARow));
  // The shared row check box must not be deleted below, since it serves the whole of column 0.
  if (old == FCellGraphic.get()) old = nullptr;
  auto* cg = new TCellGraphic();
  // Stores the graphic; an empty cell gets its storage first (a blank text
  // written and taken back).
  SetGraphicObjectEx(ACol, ARow, cg);
  // Deleted only once the slot holds the new graphic, so the slot does not point to freed memory.
  // Comment and marker of the old graphic go with it, and pointers obtained earlier become
  // invalid.
  delete old;
  if (FNumHidden > 0 && RemapColInv(ACol) != ACol) RepaintCell(RemapColInv(ACol), ARow);
  return cg;
}

// Answers the graphic stored for the cell, or null when the cell has none or an index is negative.
// In column 0 with HotmailRowSelect one shared object is refilled on each call, so its state
// describes only the row asked for last.
TCellGraphic* TZorOdudazEviv::GetCellGraphic(Integer ACol, Integer ARow) {
  if (ACol < 0 || ARow < 0) return nullptr;
  if (ACol == 0 && FMouseActions->HotmailRowSelect) {
    TCellGraphic* g = FCellGraphic.get();
    g->FCellType = ctRowCheckBox;
    // For the header box, FCellAngle 1 means that some rows are selected and FCellBoolean that all
    // are. With 10 rows and 1 fixed, 4 selected rows give 1 and false, 9 give 0 and true.
    const Integer normal = GetRowCountEx() - GetFixedRowsEx();
    if (ARow == 0) {
      const Integer selected = FSelectedRows->GetCount();
      g->FCellAngle = selected > 0 && selected < normal ? 1 : 0;
      g->FCellBoolean = selected >= normal;
    } else {
      g->FCellAngle = 0;
      g->FCellBoolean = GetRowSelect(RealRowIndex(ARow));
    }
    g->FCellTransparent = FControlLook->GetControlStyle() == csFlat;
    return g;
  }
  return dynamic_cast<TCellGraphic*>(GetGraphicObjectEx(ACol, ARow));
}

// Returns whether there was a graphic. In column 0 with HotmailRowSelect this is true even when
// just the shared check box answered.
bool TZorOdudazEviv::FreeCellGraphic(Integer ACol, Integer ARow) {
  TCellGraphic* cg = GetCellGraphic(ACol, ARow);
  if (!cg) return false;
  // With the shared row check box answering for column 0, the slot may still
  // hold the cell's own graphic: it goes too.
  auto* own = dynamic_cast<TCellGraphic*>(GetGraphicObjectEx(ACol, ARow));
  // The slot is cleared before the delete, so that code reading the cell in between or later finds
  // null.
  if (TCellProperties* cp = FindCellProperties(ACol, ARow)) cp->FGraphicObject = nullptr;
  // Deletes the answered graphic and the slot's own one, once each when they are the same. The
  // shared object and the virtual and row check boxes are left alone.
  for (TCellGraphic* g : {cg, own == cg ? nullptr : own})
    if (g && g != FCellGraphic.get() && g->FCellType != ctVirtCheckBox && g->FCellType != ctRowCheckBox) delete g;
  // A grid being destroyed must not be asked to paint.
  if (!GetComponentState().Contains(csDestroying)) RepaintCell(DisplColIndex(ACol), ARow);
  return true;
}

bool TZorOdudazEviv::RemoveCellGraphic(Integer ACol, Integer ARow, TCellType CellType) {
  // A graphic of another kind stays untouched. The result tells callers such as RemoveDataImage
  // whether the cell's data should be cleared too.
  return GetCellType(ACol, ARow) == CellType && FreeCellGraphic(ACol, ARow);
}

// Asks about the base cell of a merged block, so the Has... methods give the same answer for each
// cell of the block. GraphicOfKind looks at the given cell itself, so the matching getters need
// the base cell.
bool TZorOdudazEviv::IsCellGraphic(Integer ACol, Integer ARow, TCellTypes CellTypes) {
  if (ACol < 0 || ARow < 0) return false;
  const TPoint b = BaseCell(ACol, ARow);
  TCellGraphic* cg = GetCellGraphic(b.X, b.Y);
  return cg && CellTypes.Contains(cg->FCellType);
}

TCellType TZorOdudazEviv::GetCellType(Integer ACol, Integer ARow) {
  if (ACol < 0 || ARow < 0) return ctEmpty;
  // Answered without GetCellGraphic, which would refill the shared check box and count the
  // selection.
  if (ACol == 0 && FMouseActions->HotmailRowSelect) return ctRowCheckBox;
  TCellGraphic* cg = GetCellGraphic(ACol, ARow);
  return cg ? cg->FCellType : ctEmpty;
}

bool TZorOdudazEviv::GetCellEmpty(Integer ACol, Integer ARow) {
  TCellGraphic* cg = GetCellGraphic(ACol, ARow);
  // A graphic of kind ctNone exists only to carry a comment, so with the comment cleared the cell
  // counts as empty. One that carries just a marker has kind ctEmpty and does not.
  return !cg || (cg->FCellType == ctNone && cg->FCellComment.empty());
}

TIntList* TZorOdudazEviv::GetCellImages(Integer ACol, Integer ARow) {
  TCellGraphic* cg = GetCellGraphic(ACol, ARow);
  return cg ? cg->GetImages() : nullptr;
}

// The meaning depends on the kind: for a bitmap or icon the object's address as a number, for an
// image-list image its index. Other kinds and cells without a graphic give -1.
NativeInt TZorOdudazEviv::GetCellImageIdx(Integer ACol, Integer ARow) {
  TCellGraphic* cg = GetCellGraphic(ACol, ARow);
  if (!cg) return -1;
  switch (cg->FCellType) {
    case ctBitmap: return reinterpret_cast<NativeInt>(cg->FCellBitmap);
    case ctIcon: return reinterpret_cast<NativeInt>(cg->FCellIcon);
    case ctImageList: return cg->FCellIndex;
    default: return -1;
  }
}

// One list serves the whole grid, so the cell does not matter here.
TCustomImageList* TZorOdudazEviv::GetCellImageList(Integer, Integer) { return GridImages; }

void TZorOdudazEviv::SetImages(TCustomImageList* Value) {
  if (GridImages != Value) GridImages = Value;
}

// The graphic of a cell when it is of the given kind.
TCellGraphic* TZorOdudazEviv::GraphicOfKind(Integer ACol, Integer ARow, TCellType Kind) {
  // Null both for no graphic and for a graphic of another kind, which lets the setters ignore
  // cells that do not fit.
  TCellGraphic* cg = GetCellGraphic(ACol, ARow);
  return cg && cg->FCellType == Kind ? cg : nullptr;
}

// The cell's own graphic: the slot's, never the shared row check box.
TCellGraphic* TZorOdudazEviv::OwnCellGraphic(Integer ACol, Integer ARow) {
  // Used by members that write comments, markers, angles or captions. Written into the shared
  // object, such a value would be answered for each row of column 0.
  if (ACol < 0 || ARow < 0) return nullptr;
  auto* cg = dynamic_cast<TCellGraphic*>(GetGraphicObjectEx(ACol, ARow));
  return cg == FCellGraphic.get() ? nullptr : cg;
}

// ---- interfaced objects, bitmaps, pictures, icons -----------------------------------------------

void TZorOdudazEviv::AddInterfacedCell(Integer ACol, Integer ARow, TInterfacedPersistent* AObject) {
  // Like the other Add... members built on CreateCellGraphic, this replaces the cell's present
  // graphic together with its comment.
  CreateCellGraphic(ACol, ARow)->SetInterfacedCell(AObject);
}

void TZorOdudazEviv::RemoveInterfacedCell(Integer ACol, Integer ARow) { RemoveCellGraphic(ACol, ARow, ctInterface); }

TInterfacedPersistent* TZorOdudazEviv::GetInterfacedCell(Integer ACol, Integer ARow) {
  // The object sits in the same field as a bitmap, so the kind is checked first and the cast then
  // confirms the class.
  TCellGraphic* cg = GraphicOfKind(ACol, ARow, ctInterface);
  return cg ? dynamic_cast<TInterfacedPersistent*>(cg->FCellBitmap) : nullptr;
}

void TZorOdudazEviv::AddBitmap(Integer ACol, Integer ARow, TBitmap* ABmp, bool Transparent, TCellHAlign hal,
                               TCellVAlign val) {
  // The bitmap comes from the caller and, unlike in CreateBitmap, is not marked here as created by
  // the graphic.
  CreateCellGraphic(ACol, ARow)->SetBitmap(ABmp, Transparent, hal, val);
}

TBitmap* TZorOdudazEviv::CreateBitmap(Integer ACol, Integer ARow, bool Transparent, TCellHAlign hal,
                                      TCellVAlign val) {
  // The caller gets the new bitmap to draw on, but the graphic owns it: the caller must not delete
  // it, and must not use it after the cell's graphic has been removed or replaced.
  return CreateOwned<TBitmap>(this, ACol, ARow,
                              [&](TCellGraphic* cg, TBitmap* b) { cg->SetBitmap(b, Transparent, hal, val); });
}

void TZorOdudazEviv::RemoveBitmap(Integer ACol, Integer ARow) { RemoveCellGraphic(ACol, ARow, ctBitmap); }
bool TZorOdudazEviv::HasBitmap(Integer ACol, Integer ARow) { return IsCellGraphic(ACol, ARow, {ctBitmap}); }

TBitmap* TZorOdudazEviv::GetBitmap(Integer ACol, Integer ARow) {
  TCellGraphic* cg = GraphicOfKind(ACol, ARow, ctBitmap);
  return cg ? cg->GetBitmap() : nullptr;
}

void TZorOdudazEviv::AddPicture(Integer ACol, Integer ARow, TPicture* APicture, bool Transparent,
                                TStretchMode StretchMode, Integer Padding, TCellHAlign hal, TCellVAlign val) {
  CreateCellGraphic(ACol, ARow)->SetPicture(APicture, Transparent, StretchMode, Padding, hal, val);
}

TPicture* TZorOdudazEviv::CreatePicture(Integer ACol, Integer ARow, bool Transparent, TStretchMode StretchMode,
                                        Integer Padding, TCellHAlign hal, TCellVAlign val) {
  // The new picture is empty when setup hands it over; the caller fills it through the returned
  // pointer, which stays owned by the graphic.
  return CreateOwned<TPicture>(this, ACol, ARow, [&](TCellGraphic* cg, TPicture* p) {
    cg->SetPicture(p, Transparent, StretchMode, Padding, hal, val);
  });
}

void TZorOdudazEviv::RemovePicture(Integer ACol, Integer ARow) { RemoveCellGraphic(ACol, ARow, ctPicture); }
bool TZorOdudazEviv::HasPicture(Integer ACol, Integer ARow) { return IsCellGraphic(ACol, ARow, {ctPicture}); }

TPicture* TZorOdudazEviv::GetPicture(Integer ACol, Integer ARow) {
  TCellGraphic* cg = GraphicOfKind(ACol, ARow, ctPicture);
  return cg ? cg->GetPicture() : nullptr;
}

void TZorOdudazEviv::AddFilePicture(Integer ACol, Integer ARow, TFilePicture* AFilePicture, bool Transparent,
                                    TStretchMode StretchMode, Integer Padding, TCellHAlign hal, TCellVAlign val) {
  CreateCellGraphic(ACol, ARow)->SetFilePicture(AFilePicture, Transparent, StretchMode, Padding, hal, val);
}

TFilePicture* TZorOdudazEviv::CreateFilePicture(Integer ACol, Integer ARow, bool Transparent,
                                                TStretchMode StretchMode, Integer Padding, TCellHAlign hal,
                                                TCellVAlign val) {
  return CreateOwned<TFilePicture>(this, ACol, ARow, [&](TCellGraphic* cg, TFilePicture* p) {
    cg->SetFilePicture(p, Transparent, StretchMode, Padding, hal, val);
  });
}

void TZorOdudazEviv::RemoveFilePicture(Integer ACol, Integer ARow) { RemoveCellGraphic(ACol, ARow, ctFilePicture); }
bool TZorOdudazEviv::HasFilePicture(Integer ACol, Integer ARow) {
  return IsCellGraphic(ACol, ARow, {ctFilePicture});
}

// Null when the given cell holds another kind of graphic, so callers must test the result.
TFilePicture* TZorOdudazEviv::GetFilePicture(Integer ACol, Integer ARow) {
  TCellGraphic* cg = GraphicOfKind(ACol, ARow, ctFilePicture);
  return cg ? cg->GetFilePicture() : nullptr;
}

void TZorOdudazEviv::AddIcon(Integer ACol, Integer ARow, TIcon* AIcon, TCellHAlign hal, TCellVAlign val) {
  CreateCellGraphic(ACol, ARow)->SetIcon(AIcon, hal, val);
}

TIcon* TZorOdudazEviv::CreateIcon(Integer ACol, Integer ARow, TCellHAlign hal, TCellVAlign val) {
  return CreateOwned<TIcon>(this, ACol, ARow, [&](TCellGraphic* cg, TIcon* i) { cg->SetIcon(i, hal, val); });
}

void TZorOdudazEviv::RemoveIcon(Integer ACol, Integer ARow) { RemoveCellGraphic(ACol, ARow, ctIcon); }

// ---- progress bars, pies, range indicators -----------------------------------------------------

namespace {
// Gives both kinds of bar a common state. It resets the text and the flag, so a caller that needs
// them must set them afterwards, as AddProgressFormatted does.
void SetProgress(TBaseCellGraphic* g, TCellType kind, Integer AMin, Integer AMax) {
  g->FCellType = kind;
  g->FCellHAlign = haLeft;
  g->FCellVAlign = vaTop;
  // The range of the bar lives in the two fields that hold position and length of an error marker
  // in other cells.
  g->FCellErrFrom = AMin;
  g->FCellErrLen = AMax;
  g->FCellBoolean = false;
  g->FCellText.clear();
}
}  // namespace

void TZorOdudazEviv::AddProgress(Integer ACol, Integer ARow, TColor FGColor, TColor BKColor) {
  TCellGraphic* cg = CreateCellGraphic(ACol, ARow);
  // The plain bar has a fixed range of 0 to 100. The bar colour is kept as the bitmap colour and
  // the background as the icon colour, since a bar has neither object.
  SetProgress(cg, ctProgress, 0, 100);
  cg->SetBitmapColor(FGColor);
  cg->SetIconColor(BKColor);
}

void TZorOdudazEviv::AddProgressEx(Integer ACol, Integer ARow, TColor FGColor, TColor FGTextColor, TColor BKColor,
                                   TColor BKTextColor) {
  AddProgressFormatted(ACol, ARow, FGColor, FGTextColor, BKColor, BKTextColor, UnicodeString(), 0, 100);
}

void TZorOdudazEviv::AddProgressFormatted(Integer ACol, Integer ARow, TColor FGColor, TColor FGTextColor,
                                          TColor BKColor, TColor BKTextColor, const UnicodeString& Fmt,
                                          Integer AMin, Integer AMax) {
  TCellGraphic* cg = CreateCellGraphic(ACol, ARow);
  SetProgress(cg, ctProgress, AMin, AMax);
  cg->SetBitmapColor(FGColor);
  cg->SetIconColor(BKColor);
  // The general fields are reused for the text colours: FCellIndex for text on the bar, FCellAngle
  // for text on the background. The flag tells this form from the plain bar of AddProgress, where
  // it stays false.
  cg->FCellIndex = FGTextColor;
  cg->FCellAngle = BKTextColor;
  cg->FCellBoolean = true;
  cg->FCellText = Fmt;
}

void TZorOdudazEviv::RemoveProgress(Integer ACol, Integer ARow) { RemoveCellGraphic(ACol, ARow, ctProgress); }
bool TZorOdudazEviv::HasProgress(Integer ACol, Integer ARow) { return IsCellGraphic(ACol, ARow, {ctProgress}); }

void TZorOdudazEviv::AddZuvProgress(Integer ACol, Integer ARow, Integer AMin, Integer AMax) {
  // This bar takes just a range; no colours are stored for it.
  SetProgress(CreateCellGraphic(ACol, ARow), ctXPProgress, AMin, AMax);
}

void TZorOdudazEviv::RemoveZuvProgress(Integer ACol, Integer ARow) { RemoveCellGraphic(ACol, ARow, ctXPProgress); }

void TZorOdudazEviv::AddProgressPie(Integer ACol, Integer ARow, TColor Color, Integer Value) {
  TCellGraphic* cg = CreateCellGraphic(ACol, ARow);
  cg->FCellType = ctProgressPie;
  // Placed before the text, so the pie and the cell's text can show side by side. The value is
  // kept in FCellAngle, where SetProgressPie updates it.
  cg->FCellHAlign = haBeforeText;
  cg->FCellVAlign = vaTop;
  cg->SetBitmapColor(Color);
  cg->FCellAngle = Value;
}

void TZorOdudazEviv::SetProgressPie(Integer ACol, Integer ARow, Integer Value) {
  // Changes an existing pie in place and does nothing for other cells. The new value is stored
  // before the repaint that shows it.
  if (TCellGraphic* cg = GraphicOfKind(ACol, ARow, ctProgressPie)) {
    cg->FCellAngle = Value;
    RepaintCell(DisplColIndex(ACol), ARow);
  }
}

void TZorOdudazEviv::RemoveProgressPie(Integer ACol, Integer ARow) { RemoveCellGraphic(ACol, ARow, ctProgressPie); }

void TZorOdudazEviv::AddRangeIndicator(Integer ACol, Integer ARow, Integer Range, TColor NegColor, TColor PosColor,
                                       bool ShowValue) {
  TCellGraphic* cg = CreateCellGraphic(ACol, ARow);
  cg->FCellType = ctRangeIndicator;
  cg->FCellHAlign = haLeft;
  cg->FCellVAlign = vaTop;
  // The range goes into FCellIndex, the colour for negative values into the bitmap colour and the
  // one for positive values into the icon colour.
  cg->FCellIndex = Range;
  cg->SetBitmapColor(NegColor);
  cg->SetIconColor(PosColor);
  cg->FCellBoolean = ShowValue;
}

void TZorOdudazEviv::RemoveRangeIndicator(Integer ACol, Integer ARow) {
  RemoveCellGraphic(ACol, ARow, ctRangeIndicator);
}

// ---- comments ----------------------------------------------------------------------------------

void TZorOdudazEviv::AddComment(Integer ACol, Integer ARow, const UnicodeString& Comment) {
  // Takes the comment colour of the moment; a later change of the look's colour does not reach
  // comments already stored.
  AddColorComment(ACol, ARow, Comment, FControlLook->GetCommentColor());
}

void TZorOdudazEviv::AddColorComment(Integer ACol, Integer ARow, const UnicodeString& Comment, TColor Color) {
  // A comment joins the graphic already in the cell, so a bitmap or button keeps working under it.
  // A new graphic is made only for a cell without one.
  TCellGraphic* cg = OwnCellGraphic(ACol, ARow);
  if (!cg) {
    cg = CreateCellGraphic(ACol, ARow);
    // Marks a graphic that exists only for its comment; GetCellEmpty relies on this kind.
    cg->FCellType = ctNone;
  }
  cg->FCellComment = Comment;
  cg->FCommentColor = Color;
  RepaintCell(DisplColIndex(ACol), ARow);
}

void TZorOdudazEviv::SetComment(Integer ACol, Integer ARow, const UnicodeString& Value) {
  TCellGraphic* cg = OwnCellGraphic(ACol, ARow);
  // An existing graphic keeps its comment colour and gets a new text only. Without one, AddComment
  // supplies the default colour.
  if (!cg) return AddComment(ACol, ARow, Value);
  cg->FCellComment = Value;
  RepaintCell(DisplColIndex(ACol), ARow);
}

UnicodeString TZorOdudazEviv::GetComment(Integer ACol, Integer ARow) {
  TCellGraphic* cg = GetCellGraphic(ACol, ARow);
  return cg ? cg->FCellComment : UnicodeString();
}

// Comment is written only when the result is true. An empty text counts as no comment, which is
// also how RemoveComment leaves a cell.
bool TZorOdudazEviv::IsComment(Integer ACol, Integer ARow, UnicodeString& Comment) {
  TCellGraphic* cg = GetCellGraphic(ACol, ARow);
  if (!cg || cg->FCellComment.empty()) return false;
  Comment = cg->FCellComment;
  return true;
}

void TZorOdudazEviv::RemoveComment(Integer ACol, Integer ARow) {
  if (TCellGraphic* cg = OwnCellGraphic(ACol, ARow)) {
    // Only the text goes. The graphic stays, since it may also be a picture, a button or another
    // visible kind.
    cg->FCellComment.clear();
    RepaintCell(DisplColIndex(ACol), ARow);
  }
}

void TZorOdudazEviv::RemoveAllComments() {
  for (Integer c = 0; c < GetColCountEx(); ++c)
    for (Integer r = 0; r < GetRowCountEx(); ++r)
      if (TCellGraphic* cg = OwnCellGraphic(c, r)) cg->FCellComment.clear();
  // One repaint of the whole grid replaces a repaint for each cell.
  Invalidate();
}

// ---- shapes and ratings --------------------------------------------------------------------

void TZorOdudazEviv::AddShape(Integer ACol, Integer ARow, TCellShape Shape, TColor FillColor, TColor LineColor,
                              TCellHAlign hal, TCellVAlign val) {
  TCellGraphic* cg = CreateCellGraphic(ACol, ARow);
  cg->FCellType = ctShape;
  // The general fields carry the shape: its form in FCellAngle, the fill colour in FCellIndex and
  // the line colour as the bitmap colour. GetShapeColor and SetShapeColor deal with the fill.
  cg->FCellAngle = Integer(Shape);
  cg->FCellIndex = FillColor;
  cg->SetBitmapColor(LineColor);
  cg->FCellHAlign = hal;
  cg->FCellVAlign = val;
}

bool TZorOdudazEviv::HasShape(Integer ACol, Integer ARow) { return IsCellGraphic(ACol, ARow, {ctShape}); }
void TZorOdudazEviv::RemoveShape(Integer ACol, Integer ARow) { RemoveCellGraphic(ACol, ARow, ctShape); }

void TZorOdudazEviv::SetShapeColor(Integer ACol, Integer ARow, TColor Value) {
  if (TCellGraphic* cg = GraphicOfKind(ACol, ARow, ctShape)) {
    cg->FCellIndex = Value;
    RepaintCell(DisplColIndex(ACol), ARow);
  }
}

TColor TZorOdudazEviv::GetShapeColor(Integer ACol, Integer ARow) {
  TCellGraphic* cg = GraphicOfKind(ACol, ARow, ctShape);
  // clNone stands for a cell without a shape.
  return cg ? TColor(cg->FCellIndex) : clNone;
}

void TZorOdudazEviv::AddRating(Integer ACol, Integer ARow, Integer Scale, TColor FillColor, TColor EmptyColor) {
  TCellGraphic* cg = CreateCellGraphic(ACol, ARow);
  cg->FCellType = ctRating;
  // The scale is the number of steps drawn. It also sets the width that GetCellGraphicSizeEx
  // claims, 18 for each step.
  cg->FCellAngle = Scale;
  cg->FCellHAlign = haFull;
  cg->FCellIndex = FillColor;
  cg->SetBitmapColor(EmptyColor);
}

bool TZorOdudazEviv::HasRating(Integer ACol, Integer ARow) { return IsCellGraphic(ACol, ARow, {ctRating}); }
void TZorOdudazEviv::RemoveRating(Integer ACol, Integer ARow) { RemoveCellGraphic(ACol, ARow, ctRating); }

// The change is allowed unless the handler refuses it. NewRate is passed by reference, so the
// handler can also correct the value.
bool TZorOdudazEviv::DoRatingChange(Integer ACol, Integer ARow, double& NewRate) {
  bool Allow = true;
  if (OnRatingChange) OnRatingChange(this, ACol, ARow, NewRate, Allow);
  return Allow;
}

// ---- cell scroll bars ----------------------------------------------------------------------

void TZorOdudazEviv::AddScrollBar(Integer ACol, Integer ARow, bool AutoRange) {
  TCellGraphic* cg = CreateCellGraphic(ACol, ARow);
  cg->FCellType = ctScrollbar;
  cg->FCellAngle = 0;      // page size
  cg->FCellErrFrom = 100;  // range
  cg->FCellBoolean = AutoRange;
  cg->FCellIndex = 0;  // position
  // Called once the fields are set, because the range of such a bar follows the cell's text and
  // has to be worked out for the text already there.
  if (AutoRange) CellTextChange(ACol, ARow);
}

void TZorOdudazEviv::RemoveScrollBar(Integer ACol, Integer ARow) { RemoveCellGraphic(ACol, ARow, ctScrollbar); }
bool TZorOdudazEviv::HasScrollBar(Integer ACol, Integer ARow) { return IsCellGraphic(ACol, ARow, {ctScrollbar}); }

// The scroll-bar graphic of the base cell.
TCellGraphic* TZorOdudazEviv::BaseGraphicOfKind(Integer ACol, Integer ARow, TCellType Kind) {
  // Negative indexes are stopped before the merge lookup. Reading through the base cell makes the
  // scroll bar reachable from each cell of a merged block.
  if (ACol < 0 || ARow < 0) return nullptr;
  const TPoint b = BaseCell(ACol, ARow);
  return GraphicOfKind(b.X, b.Y, Kind);
}

bool TZorOdudazEviv::HasAutoRangeScrollBar(Integer ACol, Integer ARow) {
  TCellGraphic* cg = BaseGraphicOfKind(ACol, ARow, ctScrollbar);
  return cg && cg->FCellBoolean;
}

void TZorOdudazEviv::SetScrollPosition(Integer ACol, Integer ARow, Integer Value) {
  if (TCellGraphic* cg = BaseGraphicOfKind(ACol, ARow, ctScrollbar)) {
    // The position is stored as given, without a check against range or page size.
    cg->FCellIndex = Value;
    RepaintCell(DisplColIndex(ACol), ARow);
  }
}

Integer TZorOdudazEviv::GetScrollPosition(Integer ACol, Integer ARow) {
  TCellGraphic* cg = BaseGraphicOfKind(ACol, ARow, ctScrollbar);
  // -1 means that the cell has no scroll bar; a new bar starts at 0.
  return cg ? cg->FCellIndex : -1;
}

void TZorOdudazEviv::SetScrollProp(Integer ACol, Integer ARow, const TScrollProp& Value) {
  // Only stores the values. Unlike SetScrollPosition it does not repaint the cell.
  if (TCellGraphic* cg = BaseGraphicOfKind(ACol, ARow, ctScrollbar)) {
    cg->FCellAngle = Value.PageSize;
    cg->FCellErrFrom = Value.Range;
  }
}

TScrollProp TZorOdudazEviv::GetScrollProp(Integer ACol, Integer ARow) {
  TScrollProp p;
  // -1 in both fields tells the caller that there is no scroll bar.
  p.PageSize = p.Range = -1;
  if (TCellGraphic* cg = BaseGraphicOfKind(ACol, ARow, ctScrollbar)) {
    p.PageSize = cg->FCellAngle;
    p.Range = cg->FCellErrFrom;
  }
  return p;
}

// ---- error markers -------------------------------------------------------------------------

void TZorOdudazEviv::AddMarker(Integer ACol, Integer ARow, Integer ErrPos, Integer ErrLen) {
  // A marker is added to whatever graphic the cell has, so a marked cell keeps its picture or
  // comment.
  TCellGraphic* cg = OwnCellGraphic(ACol, ARow);
  if (!cg) {
    cg = CreateCellGraphic(ACol, ARow);
    // Marks a graphic made for the marker alone, which RemoveMarker may therefore delete whole.
    cg->FCellType = ctEmpty;
  }
  cg->FCellErrFrom = ErrPos;
  cg->FCellErrLen = ErrLen;
  RepaintCell(DisplColIndex(ACol), ARow);
}

void TZorOdudazEviv::RemoveMarker(Integer ACol, Integer ARow) {
  TCellGraphic* cg = OwnCellGraphic(ACol, ARow);
  if (!cg) return;
  // FreeCellGraphic deletes the graphic and repaints the cell, hence the return: cg is no longer
  // valid after it.
  if (cg->FCellType == ctEmpty) {
    FreeCellGraphic(ACol, ARow);
    return;
  }
  cg->FCellErrFrom = 0;
  cg->FCellErrLen = 0;
  RepaintCell(DisplColIndex(ACol), ARow);
}

void TZorOdudazEviv::RemoveAllMarkers() {
  for (Integer c = 0; c < GetColCountEx(); ++c)
    for (Integer r = 0; r < GetRowCountEx(); ++r) RemoveMarker(c, r);
}

void TZorOdudazEviv::GetMarker(Integer ACol, Integer ARow, Integer& ErrPos, Integer& ErrLen) {
  TCellGraphic* cg = GetCellGraphic(ACol, ARow);
  // A cell without a graphic reports 0 and 0, the same values that RemoveMarker leaves behind.
  ErrPos = cg ? cg->FCellErrFrom : 0;
  ErrLen = cg ? cg->FCellErrLen : 0;
}

// ---- buttons -------------------------------------------------------------------------------

void TZorOdudazEviv::AddButton(Integer ACol, Integer ARow, Integer bw, Integer bh, const UnicodeString& Caption,
                               TCellHAlign hal, TCellVAlign val) {
  // The width and height given here are what ButtonRect later uses for the clickable area, unless
  // the alignment fills the cell.
  CreateCellGraphic(ACol, ARow)->SetButton(bw, bh, Caption, hal, val);
}

void TZorOdudazEviv::AddBitButton(Integer ACol, Integer ARow, Integer bw, Integer bh, const UnicodeString& Caption,
                                  TBitmap* Glyph, TCellHAlign hal, TCellVAlign val) {
  CreateCellGraphic(ACol, ARow)->SetBitButton(bw, bh, Caption, Glyph, hal, val);
}

TBitmap* TZorOdudazEviv::CreateBitButton(Integer ACol, Integer ARow, Integer bw, Integer bh,
                                         const UnicodeString& Caption, TCellHAlign hal, TCellVAlign val) {
  // The returned glyph belongs to the graphic. It is passed to SetBitButton while still empty, and
  // the caller draws it afterwards.
  return CreateOwned<TBitmap>(this, ACol, ARow, [&](TCellGraphic* cg, TBitmap* glyph) {
    cg->SetBitButton(bw, bh, Caption, glyph, hal, val);
  });
}

// ACol is a displayed column here, unlike in AddButton: it is translated for the lookup and passed
// unchanged to RepaintCell. GetButtonText, PushButton and ButtonRect follow the same rule.
void TZorOdudazEviv::SetButtonText(Integer ACol, Integer ARow, const UnicodeString& Caption) {
  if (TCellGraphic* cg = OwnCellGraphic(RemapCol(ACol), ARow)) {
    cg->FCellText = Caption;
    RepaintCell(ACol, ARow);
  }
}

UnicodeString TZorOdudazEviv::GetButtonText(Integer ACol, Integer ARow) {
  TCellGraphic* cg = GetCellGraphic(RemapCol(ACol), ARow);
  return cg ? cg->FCellText : UnicodeString();
}

void TZorOdudazEviv::PushButton(Integer ACol, Integer ARow, bool Pushed) {
  TCellGraphic* cg = OwnCellGraphic(RemapCol(ACol), ARow);
  // A node is skipped because the assignment below would overwrite the FCellBoolean of the node.
  if (!cg || cg->FCellType == ctNode) return;
  cg->FCellBoolean = Pushed;
  RepaintCell(ACol, ARow);
}

// Gives the button's rectangle on screen for a displayed column, or an empty one without a
// graphic. It depends on the last painting: before the cell has been drawn, the stored offset does
// not yet tell where the button is.
TRect TZorOdudazEviv::ButtonRect(Integer ACol, Integer ARow) {
  TCellGraphic* cg = GetCellGraphic(RemapCol(ACol), ARow);
  if (!cg) return TRect(0, 0, 0, 0);
  const TRect r = CellRect(ACol, ARow);
  // Painting stores where it drew the button: x offset low, y offset high.
  const Integer o = Integer(Round(cg->FCellValue));
  TRect b;
  // A stored value of 327690 is 5 * 65536 + 10, so the button starts 10 right of and 5 below the
  // cell's corner. In a cell at (100, 40) a 60 by 20 button covers 110 to 170 across and 45 to 65
  // down. The mask after the shift drops a spread sign bit.
  b.Left = r.Left + (o & 0xFFFF);
  b.Top = r.Top + ((o >> 16) & 0xFFFF);
  b.Right = b.Left + cg->GetButtonWidth();
  b.Bottom = b.Top + cg->GetButtonHeight();
  // A button that fills the cell ignores the stored offset and its own size in that direction.
  if (cg->FCellVAlign == vaFull) {
    b.Top = r.Top;
    b.Bottom = r.Bottom;
  }
  if (cg->FCellHAlign == haFull) {
    b.Left = r.Left;
    b.Right = r.Right;
  }
  return b;
}

void TZorOdudazEviv::RemoveButton(Integer ACol, Integer ARow) {
  // Removes plain and bitmap buttons alike, so RemoveAllButtons can call it for each cell and
  // leave other graphics alone.
  if (kButtonKinds.Contains(GetCellType(ACol, ARow))) FreeCellGraphic(ACol, ARow);
}

void TZorOdudazEviv::RemoveBitButton(Integer ACol, Integer ARow) { RemoveCellGraphic(ACol, ARow, ctBitButton); }

void TZorOdudazEviv::RemoveAllButtons() {
  for (Integer c = 0; c < GetColCountEx(); ++c)
    for (Integer r = 0; r < GetRowCountEx(); ++r) RemoveButton(c, r);
}

bool TZorOdudazEviv::HasButton(Integer ACol, Integer ARow) { return IsCellGraphic(ACol, ARow, kButtonKinds); }

// ---- image-list images, data images, data pictures, image strips ------------------------------------

void TZorOdudazEviv::AddImageIdx(Integer ACol, Integer ARow, Integer AIdx, TCellHAlign hal, TCellVAlign val) {
  // Without an image list nothing is stored, and the cell keeps the graphic it had.
  if (!GridImages) return;
  CreateCellGraphic(ACol, ARow)->SetImageIdx(AIdx, hal, val);
  RepaintCell(DisplColIndex(ACol), ARow);
}

void TZorOdudazEviv::RemoveImageIdx(Integer ACol, Integer ARow) {
  if (GridImages) RemoveCellGraphic(ACol, ARow, ctImageList);
}

// AIdx is left unchanged when the result is false.
bool TZorOdudazEviv::GetImageIdx(Integer ACol, Integer ARow, Integer& AIdx) {
  TCellGraphic* cg = GridImages ? GraphicOfKind(ACol, ARow, ctImageList) : nullptr;
  if (cg) AIdx = cg->FCellIndex;
  return cg != nullptr;
}

void TZorOdudazEviv::SetImageIdx(Integer ACol, Integer ARow, Integer AIdx) {
  // Only changes a cell that already shows an image-list image; AddImageIdx is needed to make one.
  TCellGraphic* cg = GridImages ? GraphicOfKind(ACol, ARow, ctImageList) : nullptr;
  if (!cg) return;
  cg->FCellIndex = AIdx;
  RepaintCell(DisplColIndex(ACol), ARow);
}

void TZorOdudazEviv::AddDataImage(Integer ACol, Integer ARow, Integer AIdx, TCellHAlign hal, TCellVAlign val) {
  if (!GridImages) return;
  CreateCellGraphic(ACol, ARow)->SetDataImage(AIdx, hal, val);
  // The image number is the cell's data, so it is written as the cell's content. Content already
  // there wins, and AIdx is then not written into the cell.
  if (GetCellEx(ACol, ARow).empty()) SetInts(ACol, ARow, AIdx);
}

void TZorOdudazEviv::RemoveDataImage(Integer ACol, Integer ARow) {
  // The content is the image number, so it goes with the image. The order of the tests matters: a
  // cell without a data image must keep its text.
  if (GridImages && RemoveCellGraphic(ACol, ARow, ctDataImage)) SetCellEx(ACol, ARow, UnicodeString());
}

bool TZorOdudazEviv::HasDataImage(Integer ACol, Integer ARow) { return IsCellGraphic(ACol, ARow, {ctDataImage}); }

void TZorOdudazEviv::AddDataPicture(Integer ACol, Integer ARow, const UnicodeString& AName, TCellHAlign hal,
                                    TCellVAlign val) {
  if (!PictureContainer) return;
  CreateCellGraphic(ACol, ARow)->SetDataPicture(hal, val);
  // The cell's content is the picture's name, which DataPictureOf looks up in the container. A
  // name already in the cell is kept.
  if (GetCellEx(ACol, ARow).empty()) SetCellEx(ACol, ARow, AName);
}

void TZorOdudazEviv::RemoveDataPicture(Integer ACol, Integer ARow) {
  if (PictureContainer && RemoveCellGraphic(ACol, ARow, ctDataPicture)) SetCellEx(ACol, ARow, UnicodeString());
}

bool TZorOdudazEviv::HasDataPicture(Integer ACol, Integer ARow) {
  return IsCellGraphic(ACol, ARow, {ctDataPicture});
}

void TZorOdudazEviv::AddMultiImage(Integer ACol, Integer ARow, Integer Dir, TCellHAlign hal, TCellVAlign val) {
  if (!GridImages) return;
  // The graphic reports changes of its image list to the grid through this callback, which
  // repaints the cell. It holds a plain pointer to the grid, so the graphic must not report after
  // the grid is gone.
  CreateCellGraphic(ACol, ARow)->SetMultiImage(ACol, ARow, Dir, hal, val,
                                               [this](TObject* Sender, Integer c, Integer r) {
                                                 MultiImageChanged(Sender, c, r);
                                               });
}

void TZorOdudazEviv::RemoveMultiImage(Integer ACol, Integer ARow) { RemoveCellGraphic(ACol, ARow, ctImages); }

void TZorOdudazEviv::MultiImageChanged(TObject*, Integer ACol, Integer ARow) { RepaintCell(ACol, ARow); }

// ---- rotated text --------------------------------------------------------------------------

void TZorOdudazEviv::AddRotated(Integer ACol, Integer ARow, SmallInt AAngle, const UnicodeString& s) {
  // Replaces the cell's graphic and then its text, whereas SetRotated turns the existing text and
  // reuses a graphic that is already there.
  CreateCellGraphic(ACol, ARow)->SetAngle(AAngle);
  SetCellEx(ACol, ARow, s);
}

void TZorOdudazEviv::SetRotated(Integer ACol, Integer ARow, SmallInt AAngle) {
  TCellGraphic* cg = OwnCellGraphic(ACol, ARow);
  if (!cg) cg = CreateCellGraphic(ACol, ARow);
  cg->SetAngle(AAngle);
  RepaintCell(DisplColIndex(ACol), ARow);
}

void TZorOdudazEviv::RemoveRotated(Integer ACol, Integer ARow) { RemoveCellGraphic(ACol, ARow, ctRotated); }

// aAngle is written only for rotated cells and otherwise keeps the caller's value.
bool TZorOdudazEviv::IsRotated(Integer ACol, Integer ARow, Integer& aAngle) {
  TCellGraphic* cg = GraphicOfKind(ACol, ARow, ctRotated);
  if (cg) aAngle = cg->FCellAngle;
  return cg != nullptr;
}

// ---- sizes -----------------------------------------------------------------------------------

namespace {
// The two placements in which a graphic takes width away from the text.
bool BesideText(const TBaseCellGraphic* g) { return g->FCellHAlign == haBeforeText || g->FCellHAlign == haAfterText; }
bool AboveOrUnderText(const TBaseCellGraphic* g) {
  return g->FCellVAlign == vaUnderText || g->FCellVAlign == vaAboveText;
}
Integer R(double v) { return Integer(Round(v)); }

// The options of a radio group side by side (horizontal) or stacked.
TPoint RadioWidth(TCanvas* ACanvas, TBaseCellGraphic* g) {
  // Returns the width in X and the number of options in Y. Each option needs its text width plus
  // 12 for the button. Texts of 30 and 50 give 42 + 62 = 104 side by side, or 62 when stacked.
  TStrings* sl = g->GetStrings();
  if (!sl) return TPoint(0, 0);
  Integer sum = 0, widest = 0;
  for (Integer i = 0; i < sl->GetCount(); ++i) {
    const Integer w = ACanvas->TextWidth(sl->GetStrings(i));
    sum += w + 12;
    widest = std::max(widest, w);
  }
  return TPoint(g->FCellBoolean ? sum : std::max(12, widest + 12), sl->GetCount());
}
}  // namespace

// The text margins of a cell (twice the offsets unless only the top-left
// margins count), as printing measures them.
static Integer TextMarginX(TZorOdudazEviv* g) { return g->XYOffsetTopLeftOnly ? g->XYOffset.X : 2 * g->XYOffset.X; }
// An offset of 2 takes 4 from the cell's height, or 2 when it applies to the top alone.
static Integer TextMarginY(TZorOdudazEviv* g) { return g->XYOffsetTopLeftOnly ? g->XYOffset.Y : 2 * g->XYOffset.Y; }

TGraphic* TZorOdudazEviv::DataPictureOf(Integer ACol, Integer ARow) {
  // The name is the cell's current text, so changing the text changes the picture. Null without a
  // container.
  if (!PictureContainer) return nullptr;
  return PictureContainer->FindPicture(GetCellEx(ACol, ARow));
}

TPoint TZorOdudazEviv::GetCellGraphicSize(Integer ACol, Integer ARow) {
  return GetCellGraphicSizeEx(GetCanvas(), ACol, ARow, 0, 1.0);
}

TPoint TZorOdudazEviv::GetCellGraphicSizeEx(Integer ACol, Integer ARow, Integer Padding) {
  return GetCellGraphicSizeEx(GetCanvas(), ACol, ARow, Padding, 1.0);
}

// Returns the room the graphic needs in addition to the text, not simply its size: a direction in
// which the text may share the space gives 0. ACol is a real column; measurements taken from the
// grid use the displayed one in dc.
TPoint TZorOdudazEviv::GetCellGraphicSizeEx(TCanvas* ACanvas, Integer ACol, Integer ARow, Integer Padding,
                                            double ResFactor) {
  TCellGraphic* cg = GetCellGraphic(ACol, ARow);
  if (!cg) return TPoint(0, 0);
  // The text widths and heights are divided by this factor, so 0 is taken as no scaling.
  if (ResFactor == 0) ResFactor = 1.0;
  const Integer dc = DisplColIndex(ACol);
  const bool hasText = !GetCellEx(ACol, ARow).empty();
  const bool beside = BesideText(cg), aboveUnder = AboveOrUnderText(cg);
  // Cleared by the kinds that must keep their own measure although they are aligned to fill the
  // cell.
  bool fullAdjust = true;
  Integer w = 0, h = 0;
  switch (cg->FCellType) {
    case ctBitmap:
      if (TBitmap* b = cg->GetBitmap()) {
        // A 16 by 16 bitmap before the text claims 16 by 0: it widens the cell but needs no extra
        // height. Under the text it claims 0 by 16, and without text its full size.
        if (beside || !hasText) w = b->GetWidth();
        if (aboveUnder || !hasText) h = b->GetHeight();
      }
      break;
    case ctIcon:
      if (TIcon* i = cg->GetIcon()) {
        if (beside || !hasText) w = i->GetWidth();
        // Unlike for a bitmap, the height counts wherever the icon stands.
        h = i->GetHeight();
      }
      break;
    case ctImageList:
    case ctDataImage:
      if (TCustomImageList* il = GetCellImageList(ACol, ARow)) {
        if (beside || !hasText) w = il->GetWidth();
        if (aboveUnder || !hasText) h = il->GetHeight();
      }
      break;
    case ctImages: {
      TCustomImageList* il = GetCellImageList(ACol, ARow);
      TIntList* list = cg->GetImages();
      if (il && list) {
        const Integer n = list->GetCount();
        // The flag puts the images in a row, otherwise in a column. Three images of 16 by 16 need
        // 48 by 16 or 16 by 48.
        w = cg->FCellBoolean ? n * il->GetWidth() : il->GetWidth();
        h = cg->FCellBoolean ? il->GetHeight() : n * il->GetHeight();
      }
      break;
    }
    case ctPicture:
    case ctFilePicture:
    case ctDataPicture: {
      TGraphic* graph = cg->FCellType == ctDataPicture ? DataPictureOf(ACol, ARow) : nullptr;
      if (cg->FCellType == ctDataPicture && !graph) break;
      const TPoint cs = CellSize(dc, ARow);
      // The picture may use what the margins leave. A cell of 100 by 40 with offsets of 2 on all
      // sides and no padding offers 95 by 35.
      const TPoint p = cg->GetPictureSize(cs.X - TextMarginX(this) - 1, cs.Y - TextMarginY(this) - Padding - 1,
                                          graph, hasText);
      w = p.X;
      h = p.Y;
      break;
    }
    case ctButton:
    case ctBitButton:
      w = cg->GetButtonWidth();
      h = cg->GetButtonHeight();
      if (hasText) {
        // A button centred in a cell with text claims no width of its own; one that fills the cell
        // needs at least its caption. Height counts only when the button stands beside, above or
        // under the text.
        if (cg->FCellHAlign == haCenter)
          w = 0;
        else if (cg->FCellHAlign == haFull)
          w = R((ACanvas->TextWidth(cg->FCellText) + 4) / ResFactor);
        if (aboveUnder) w = 0;
        if (!aboveUnder && !beside) h = 0;
      } else if (cg->FCellHAlign == haFull) {
        // The caption must be measured in the font the cell uses. The canvas keeps this font after
        // the call.
        ACanvas->GetFont()->Assign(IsFixed(dc, ARow) ? FFixedFont.get() : GetFont());
        w = R((ACanvas->TextWidth(cg->FCellText) + 8) / ResFactor);
        // A button with a caption reports the width of that caption. The adjustment below would
        // replace it by the present cell width, and a column sized to its contents could then
        // never shrink.
        if (!cg->FCellText.empty()) fullAdjust = false;
      }
      break;
    case ctInterface:
      if (ICellGraphicInterface* ci = cg->GetCellInterface()) {
        w = ci->GetWidth();
        h = ci->GetHeight();
        // If either measure is missing the cell's size replaces both, unlike in printing, where
        // each is replaced separately.
        if (w == 0 || h == 0) {
          const TPoint cs = CellSize(dc, ARow);
          w = cs.X;
          h = cs.Y;
        }
      }
      break;
    case ctCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox:
    case ctTriStateCheckBox: w = h = R(FControlLook->GetCheckBoxSize() * FDPIScale); break;
    case ctRadioButton: w = h = FControlLook->GetRadioSize(); break;
    case ctRadio: {
      const TPoint wn = RadioWidth(ACanvas, cg);
      w = wn.X;
      const Integer th = ACanvas->TextHeight(L"gh");
      // Stacked options need the text height plus 3 each, and at least 16 in all. A text height of
      // 13 and three options give 48.
      h = cg->FCellBoolean ? th : std::max(16, R((th + 3) * wn.Y / ResFactor));
      break;
    }
    case ctRating:
      w = cg->FCellAngle * 18;
      h = 16;
      // AddRating aligns a rating to fill the cell, so the adjustment would put the cell's width
      // in place of the steps: a scale of 5 needs 90.
      fullAdjust = false;
      break;
    // Follows the default row height, not that of the row, so a shape does not make a tall row
    // claim even more.
    case ctShape: w = h = GetDefRowHeightEx() - 4; break;
    case ctProgressPie: w = h = 20; break;
    default: break;
  }
  // Comes last because the alignment overrides what the kinds worked out. It applies in one
  // direction or both, and also to kinds that claim nothing by themselves.
  if (fullAdjust) {
    const TRect r = CellRect(dc, ARow);
    if (cg->FCellVAlign == vaFull) h = r.Height();
    if (cg->FCellHAlign == haFull) w = r.Width();
  }
  return TPoint(w, h);
}

// Returns the whole size of the graphic on paper, whether or not the cell has text. CW and RH
// limit pictures only; kinds not listed give 0 by 0.
TPoint TZorOdudazEviv::GetPrintGraphicSize(Integer ACol, Integer ARow, Integer CW, Integer RH, double ResFactor) {
  TCellGraphic* cg = GetCellGraphic(ACol, ARow);
  if (!cg) return TPoint(0, 0);
  TCanvas* canvas = GetCanvas();
  const Integer dc = DisplColIndex(ACol);
  switch (cg->FCellType) {
    case ctBitmap:
      if (TBitmap* b = cg->GetBitmap()) return TPoint(b->GetWidth(), b->GetHeight());
      return TPoint(0, 0);
    case ctIcon:
      if (TIcon* i = cg->GetIcon()) return TPoint(i->GetWidth(), i->GetHeight());
      return TPoint(0, 0);
    case ctImageList:
    case ctDataImage:
      if (TCustomImageList* il = GetCellImageList(ACol, ARow)) return TPoint(il->GetWidth(), il->GetHeight());
      return TPoint(0, 0);
    case ctCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox:
    case ctTriStateCheckBox:
    // These kinds claim the same size with or without text, so the screen measure serves for paper
    // too.
    case ctImages: return GetCellGraphicSizeEx(canvas, ACol, ARow, 0, ResFactor);
    case ctNode:
    case ctProgressPie: return TPoint(20, 20);
    case ctRadio: {
      const TPoint wn = RadioWidth(canvas, cg);
      const Integer th = canvas->TextHeight(L"gh");
      // Stacked options are counted with the bare text height, without the gap of 3 and the
      // minimum of 16 that the screen measure adds.
      return TPoint(wn.X, cg->FCellBoolean ? th : th * wn.Y);
    }
    case ctPicture:
    case ctFilePicture:
    case ctDataPicture: {
      TGraphic* graph = cg->FCellType == ctDataPicture ? DataPictureOf(ACol, ARow) : nullptr;
      if (cg->FCellType == ctDataPicture && !graph) return TPoint(0, 0);
      // The caller's cell size sets the bounds, and the picture is sized as if the cell had no
      // text.
      return cg->GetPictureSize(CW, RH, graph, false);
    }
    case ctProgress:
    // A bar fills its cell, so it takes the column width and row height.
    case ctXPProgress: return TPoint(GetColWidths(dc), GetRowHeights(ARow));
    case ctButton:
    case ctBitButton: return TPoint(cg->GetButtonWidth(), cg->GetButtonHeight());
    case ctInterface: {
      ICellGraphicInterface* ci = cg->GetCellInterface();
      if (!ci) return TPoint(0, 0);
      const TRect r = CellRect(dc, ARow);
      const Integer w = ci->GetWidth(), h = ci->GetHeight();
      // A measure of 0 means that the object leaves it to the cell; width and height are decided
      // separately.
      return TPoint(w ? w : r.Width(), h ? h : r.Height());
    }
    case ctRadioButton: return TPoint(FControlLook->GetRadioSize(), FControlLook->GetRadioSize());
    case ctShape: {
      // Here the row's own height counts, less the offset at top and bottom: a height of 22 and an
      // offset of 2 give a square of 18.
      const Integer s = GetRowHeights(ARow) - 2 * XYOffset.Y;
      return TPoint(s, s);
    }
    default: return TPoint(0, 0);
  }
}
