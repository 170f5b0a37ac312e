// The sort, control-look, drag-and-drop and floating-footer settings.
#include "grid/model/GridSettings.h"
#include "grid/model/GridSettings_p.h"

#include "grid/model/CellProperties.h"
#include "grid/model/GridLists.h"
#include "grid/model/ZevIror.h"
#include "vcl/SysUtils.h"

// The drag-and-drop layer's switch for rich text (editors/zogdd).
namespace zogdd {
// Declared by hand, so the signature must stay the same as that of the definition or the program
// will not link. No grid is passed, so the switch cannot be kept separately for each grid.
void SetRTFAware(bool Value);
}

using GridSettingsDetail::StoreChanged;

namespace {

// The null test lets the settings objects live without a grid. Invalidate only marks the window
// for painting, so several setters in a row normally cost one paint.
void Repaint(TZorOdudazEviv* Grid) {
  if (Grid) Grid->Invalidate();
}

// Without a grid the answer is false, so such an object is treated as being at run time.
bool Designing(TZorOdudazEviv* Grid) { return Grid && Grid->IsDesigning(); }

}  // namespace

// ---- sorting --------------------------------------------------------------------

TSortSettings::TSortSettings(TZorOdudazEviv* AGrid)
    : FGrid(AGrid), FUpGlyph(new TBitmap()), FDownGlyph(new TBitmap()), FIndexUpGlyph(new TBitmap()),
      FIndexDownGlyph(new TBitmap()) {}
TSortSettings::~TSortSettings() = default;

// A null source and one of another class both make the cast yield null, and the call then changes
// nothing. Fields are written directly instead of through the setters, so Column and Direction
// change without a sort or a repaint; the caller has to ask for those. FGrid is left alone, so the
// object stays with its own grid.
void TSortSettings::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TSortSettings*>(Source);
  if (!src) return;
  AutoSortForGrouping = src->AutoSortForGrouping;
  AutoColumnMerge = src->AutoColumnMerge;
  DefaultFormat = src->DefaultFormat;
  Column = src->Column;
  FShow = src->FShow;
  IndexShow = src->IndexShow;
  IndexColor = src->IndexColor;
  IndexSortKey = src->IndexSortKey;
  Full = src->Full;
  SingleColumn = src->SingleColumn;
  IgnoreBlanks = src->IgnoreBlanks;
  BlankPos = src->BlankPos;
  AutoFormat = src->AutoFormat;
  Direction = src->Direction;
  // The pictures are copied, not the pointers: each object keeps the bitmaps its constructor made,
  // so neither depends on the other's lifetime.
  FUpGlyph->Assign(src->FUpGlyph.get());
  FDownGlyph->Assign(src->FDownGlyph.get());
  FIndexUpGlyph->Assign(src->FIndexUpGlyph.get());
  FIndexDownGlyph->Assign(src->FIndexDownGlyph.get());
  InitSortDirection = src->InitSortDirection;
  FixedCols = src->FixedCols;
  NormalCellsOnly = src->NormalCellsOnly;
  Row = src->Row;
  UndoSort = src->UndoSort;
  FHeaderColor = src->FHeaderColor;
  FHeaderColorTo = src->FHeaderColorTo;
  FHeaderMirrorColor = src->FHeaderMirrorColor;
  FHeaderMirrorColorTo = src->FHeaderMirrorColorTo;
}

void TSortSettings::SetShow(bool Value) { StoreChanged(FShow, Value, [this] { Repaint(FGrid); }); }

namespace {
// The header cell of the sorted column lies in the last fixed row.
void RepaintSortRow(TZorOdudazEviv* Grid) {
  // Rows count from 0, so with 2 fixed rows the header row is row 1. Without fixed rows there is
  // no header to paint, and the test also keeps -1 from being passed on. The header colours show
  // only in this row, which is why their setters do not repaint the whole grid as SetShow does.
  if (Grid && Grid->GetFixedRowsEx() > 0) Grid->RepaintRow(Grid->GetFixedRowsEx() - 1);
}
}  // namespace

void TSortSettings::SetHeaderColor(TColor Value) { StoreChanged(FHeaderColor, Value, [this] { RepaintSortRow(FGrid); }); }
void TSortSettings::SetHeaderColorTo(TColor Value) {
  StoreChanged(FHeaderColorTo, Value, [this] { RepaintSortRow(FGrid); });
}
void TSortSettings::SetHeaderMirrorColor(TColor Value) {
  StoreChanged(FHeaderMirrorColor, Value, [this] { RepaintSortRow(FGrid); });
}
void TSortSettings::SetHeaderMirrorColorTo(TColor Value) {
  StoreChanged(FHeaderMirrorColorTo, Value, [this] { RepaintSortRow(FGrid); });
}

// These four setters copy the picture and ask for no repaint, so a new glyph appears when the grid
// is next painted.
void TSortSettings::SetUpGlyph(TBitmap* Value) { FUpGlyph->Assign(Value); }
void TSortSettings::SetDownGlyph(TBitmap* Value) { FDownGlyph->Assign(Value); }
void TSortSettings::SetIndexUpGlyph(TBitmap* Value) { FIndexUpGlyph->Assign(Value); }
void TSortSettings::SetIndexDownGlyph(TBitmap* Value) { FIndexDownGlyph->Assign(Value); }

// Writes the form that LoadFromString reads: "i;" and the index list while IndexShow is on,
// otherwise a direction letter and the column. Descending on column 3 gives "d3", ascending gives
// "u3". Only the indexed form needs a grid.
UnicodeString TSortSettings::SaveToString() {
  if (IndexShow) return L"i;" + FGrid->GetSortIndexes()->SaveToString();
  return (Direction == sdDescending ? L"d" : L"u") + IntToStr(Column);
}

void TSortSettings::LoadFromString(const UnicodeString& Value) {
  // An empty text means that nothing was saved, so the present settings, Show included, stay as
  // they are.
  if (Value.empty()) return;
  SetShow(true);
  // The shortest usable forms have two characters: "i;" with an empty list, or a letter and one
  // digit, such as "u0".
  if (Value.size() < 2) throw Exception(L"Invalid sort settings specifier");
  UnicodeString rest = Value;
  // Pos counts from 1 and returns 0 when nothing is found, whereas erase below counts from 0.
  if (Pos(L"i;", Value) > 0) {
    IndexShow = true;
    rest.erase(0, 2);
    // A bare "i;" turns the index display on but leaves the index list and the row order
    // untouched.
    if (!rest.empty()) {
      FGrid->GetSortIndexes()->LoadFromString(rest);
      FGrid->QSortIndexed();
    }
    return;
  }
  IndexShow = false;
  // The letter u means ascending; a text without it is taken as descending.
  Direction = Pos(L'u', Value) > 0 ? sdAscending : sdDescending;
  rest.erase(0, 1);
  Integer col = 0, code = 0;
  // Val sets code to 0 on success and otherwise to the position of the first bad character. "d12"
  // leaves "12" and gives column 12; "d1x" gives a code other than 0, so Column keeps its old
  // value and no sort is run.
  Val(rest, col, code);
  if (code != 0) return;
  // QSort takes no arguments, so the column and direction have to be in place before it is called.
  Column = col;
  FGrid->QSort();
}

// Takes away the sort marks but runs no sort, so the rows are not put back into an earlier order.
// A Column of -1 matches no column, and Direction keeps its value for the next sort.
void TSortSettings::Remove() {
  Column = -1;
  FGrid->GetSortIndexes()->Clear();
  RepaintSortRow(FGrid);
}

// Flips the stored value only; the rows follow when the caller sorts again.
void TSortSettings::ToggleDirection() { Direction = Direction == sdAscending ? sdDescending : sdAscending; }

void TSortSettings::SetRow(Integer Value) {
  if (FGrid && Value > FGrid->GetFixedRowsEx())
    throw Exception(L"Sort row should be smaller than number of fixed rows");
  Row = Value;
}

// ---- control look ---------------------------------------------------------------

TControlLook::TControlLook(TZorOdudazEviv* AGrid)
    : FGrid(AGrid), FCheckedGlyph(new TBitmap()), FUnCheckedGlyph(new TBitmap()), FRadioOnGlyph(new TBitmap()),
      FRadioOffGlyph(new TBitmap()) {
  // Has to come after the initialiser list, because Init reaches the grid through FGrid, which
  // must be set by then.
  Init();
}
TControlLook::~TControlLook() = default;

// The :: selects the helper at the top of the file. Without it the name would find this member,
// which takes no argument, and the call would not compile.
void TControlLook::Repaint() { ::Repaint(FGrid); }

// Most colours are stored directly, so the grid keeps its own painting colours and no repaint is
// requested. Only the four mirror setters at the end write through to the grid.
void TControlLook::Init() {
  FColor = 0;
  // A TColor holds its bytes as blue, green, red from high to low, so 0x000000FF is pure red.
  FCommentColor = 0x000000FF;
  ProgressBorderColor = 0x00808080;
  FFixedGradientFrom = FFixedGradientTo = clNone;
  FFixedGradientMirrorFrom = FFixedGradientMirrorTo = clNone;
  FFixedGradientHoverFrom = 0x00FFFFFF;
  FFixedGradientHoverTo = 0x00808080;
  FFixedGradientHoverBorder = 0x00C0C0C0;
  FFixedGradientDownFrom = 0x00C0C0C0;
  FFixedGradientDownTo = 0x00808080;
  FFixedGradientDownBorder = 0x00808080;
  // The mirror halves also clear the grid's own hover and pressed mirrors.
  SetFixedGradientHoverMirrorFrom(clNone);
  SetFixedGradientHoverMirrorTo(clNone);
  SetFixedGradientDownMirrorFrom(clNone);
  SetFixedGradientDownMirrorTo(clNone);
}

// Copies straight into the fields, so the gradient colours are not handed on to the grid as the
// setters would do, and nothing is repainted. As in the sort settings, a source of another class
// is ignored.
void TControlLook::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TControlLook*>(Source);
  if (!src) return;
  ButtonPrefix = src->ButtonPrefix;
  FColor = src->FColor;
  FCommentColor = src->FCommentColor;
  FCheckedGlyph->Assign(src->FCheckedGlyph.get());
  FUnCheckedGlyph->Assign(src->FUnCheckedGlyph.get());
  FRadioOnGlyph->Assign(src->FRadioOnGlyph.get());
  FRadioOffGlyph->Assign(src->FRadioOffGlyph.get());
  // Takes the size in effect, not the stored one: if the source holds 13 but uses csWYN, 16 is
  // copied, and it remains 16 here when the style changes later.
  FCheckSize = src->GetCheckBoxSize();
  CheckAlwaysActive = src->CheckAlwaysActive;
  FRadioSize = src->FRadioSize;
  RadioAlwaysActive = src->RadioAlwaysActive;
  FRadioRange = src->FRadioRange;
  FControlStyle = src->FControlStyle;
  FDropDownAlwaysVisible = src->FDropDownAlwaysVisible;
  FDropDownButtonWidth = src->FDropDownButtonWidth;
  DropDownCount = src->DropDownCount;
  // The drop-down header and footer exist only once the drop-down editors do;
  // their own Assign copies them then.
  FSpinButtonsAlwaysVisible = src->FSpinButtonsAlwaysVisible;
  HintMaxWidth = src->HintMaxWidth;
  ProgressBorderColor = src->ProgressBorderColor;
  FProgressMarginX = src->FProgressMarginX;
  FProgressMarginY = src->FProgressMarginY;
  FFixedGradientFrom = src->FFixedGradientFrom;
  FFixedGradientTo = src->FFixedGradientTo;
  FFixedGradientMirrorFrom = src->FFixedGradientMirrorFrom;
  FFixedGradientMirrorTo = src->FFixedGradientMirrorTo;
  FFixedGradientHoverFrom = src->FFixedGradientHoverFrom;
  FFixedGradientHoverTo = src->FFixedGradientHoverTo;
  FFixedGradientHoverMirrorFrom = src->FFixedGradientHoverMirrorFrom;
  FFixedGradientHoverMirrorTo = src->FFixedGradientHoverMirrorTo;
  FFixedGradientHoverBorder = src->FFixedGradientHoverBorder;
  FFixedGradientDownFrom = src->FFixedGradientDownFrom;
  FFixedGradientDownTo = src->FFixedGradientDownTo;
  FFixedGradientDownMirrorFrom = src->FFixedGradientDownMirrorFrom;
  FFixedGradientDownMirrorTo = src->FFixedGradientDownMirrorTo;
  FFixedGradientDownBorder = src->FFixedGradientDownBorder;
}

// The csWYN style has a fixed size of 16. A size set meanwhile is still stored in FCheckSize and
// counts again once another style is chosen.
Integer TControlLook::GetCheckBoxSize() const { return FControlStyle == csWYN ? 16 : FCheckSize; }

void TControlLook::SetCheckBoxSize(Integer Value) {
  FCheckSize = Value;
  Repaint();
}
void TControlLook::SetRadioSize(Integer Value) {
  FRadioSize = Value;
  Repaint();
}
void TControlLook::SetColor(TColor Value) {
  FColor = Value;
  Repaint();
}
void TControlLook::SetCommentColor(TColor Value) {
  FCommentColor = Value;
  Repaint();
}
void TControlLook::SetControlStyle(ZevIror::TControlStyle Value) {
  StoreChanged(FControlStyle, Value, [this] { Repaint(); });
}
void TControlLook::SetFlatButton(bool Value) {
  FFlatButton = Value;
  Repaint();
}
void TControlLook::SetProgressXP(bool Value) {
  FProgressXP = Value;
  Repaint();
}
void TControlLook::SetRadioRange(bool Value) { StoreChanged(FRadioRange, Value, [this] { Repaint(); }); }
void TControlLook::SetDropDownAlwaysVisible(bool Value) {
  StoreChanged(FDropDownAlwaysVisible, Value, [this] { Repaint(); });
}
void TControlLook::SetDropDownButtonWidth(Integer Value) {
  StoreChanged(FDropDownButtonWidth, Value, [this] { Repaint(); });
}
void TControlLook::SetSpinButtonsAlwaysVisible(bool Value) {
  FSpinButtonsAlwaysVisible = Value;
  Repaint();
}
void TControlLook::SetNoDisabledCheckRadioLook(bool Value) {
  FNoDisabledCheckRadioLook = Value;
  Repaint();
}
void TControlLook::SetNoDisabledButtonLook(bool Value) {
  FNoDisabledButtonLook = Value;
  Repaint();
}
void TControlLook::SetProgressMarginX(Integer Value) {
  FProgressMarginX = Value;
  Repaint();
}
void TControlLook::SetProgressMarginY(Integer Value) {
  FProgressMarginY = Value;
  Repaint();
}

namespace {
// Field remains the same bitmap object and only receives a copy of the picture, so the caller goes
// on owning Value. Unlike the sort glyph setters, this one also requests a repaint.
void CopyGlyph(TBitmap* Field, TBitmap* Value, TZorOdudazEviv* Grid) {
  Field->Assign(Value);
  Repaint(Grid);
}
}  // namespace

void TControlLook::SetCheckedGlyph(TBitmap* Value) { CopyGlyph(FCheckedGlyph.get(), Value, FGrid); }
void TControlLook::SetUnCheckedGlyph(TBitmap* Value) { CopyGlyph(FUnCheckedGlyph.get(), Value, FGrid); }
void TControlLook::SetRadioOnGlyph(TBitmap* Value) { CopyGlyph(FRadioOnGlyph.get(), Value, FGrid); }
void TControlLook::SetRadioOffGlyph(TBitmap* Value) { CopyGlyph(FRadioOffGlyph.get(), Value, FGrid); }

// The grid's painting colours follow the published gradient colours. Start,
// end and border colours are handed on only when set; a mirror colour also
// when it is clNone, so that clearing it ends the mirrored half.
void TControlLook::SetFixedGradientFrom(TColor Value) {
  FFixedGradientFrom = Value;
  // With clNone the grid goes on painting with the colour it was last given, so this field and the
  // grid's colour then differ on purpose.
  if (FGrid && Value != clNone) FGrid->SetWYNGradFrom(Value);
}
void TControlLook::SetFixedGradientTo(TColor Value) {
  FFixedGradientTo = Value;
  if (FGrid && Value != clNone) FGrid->SetWYNGradTo(Value);
}
void TControlLook::SetFixedGradientMirrorFrom(TColor Value) {
  FFixedGradientMirrorFrom = Value;
  if (FGrid) FGrid->SetWYNGradMirrorFrom(Value);
}
void TControlLook::SetFixedGradientMirrorTo(TColor Value) {
  FFixedGradientMirrorTo = Value;
  if (FGrid) FGrid->SetWYNGradMirrorTo(Value);
}

namespace {
// Stores a hover or pressed colour and hands it to the grid's field.
void HandOn(TColor& Field, TZorOdudazEviv* Grid, TColor TZorOdudazEviv::*GridField, TColor Value, bool Always) {
  Field = Value;
  // GridField is a pointer to member that names which colour of the grid to write. With Always
  // false, clNone leaves the grid's colour as it was; with Always true, as the mirror setters pass
  // it, clNone is written too. The grid's field is set directly, without a repaint, so the colour
  // shows at the next paint.
  if (Grid && (Always || Value != clNone)) Grid->*GridField = Value;
}
}  // namespace

void TControlLook::SetFixedGradientHoverFrom(TColor Value) {
  HandOn(FFixedGradientHoverFrom, FGrid, &TZorOdudazEviv::FWYNGradHoverFrom, Value, false);
}
void TControlLook::SetFixedGradientHoverTo(TColor Value) {
  HandOn(FFixedGradientHoverTo, FGrid, &TZorOdudazEviv::FWYNGradHoverTo, Value, false);
}
void TControlLook::SetFixedGradientHoverMirrorFrom(TColor Value) {
  HandOn(FFixedGradientHoverMirrorFrom, FGrid, &TZorOdudazEviv::FWYNGradHoverMirrorFrom, Value, true);
}
void TControlLook::SetFixedGradientHoverMirrorTo(TColor Value) {
  HandOn(FFixedGradientHoverMirrorTo, FGrid, &TZorOdudazEviv::FWYNGradHoverMirrorTo, Value, true);
}
void TControlLook::SetFixedGradientHoverBorder(TColor Value) {
  HandOn(FFixedGradientHoverBorder, FGrid, &TZorOdudazEviv::FWYNGradHoverBorder, Value, false);
}
void TControlLook::SetFixedGradientDownFrom(TColor Value) {
  HandOn(FFixedGradientDownFrom, FGrid, &TZorOdudazEviv::FWYNGradDownFrom, Value, false);
}
void TControlLook::SetFixedGradientDownTo(TColor Value) {
  HandOn(FFixedGradientDownTo, FGrid, &TZorOdudazEviv::FWYNGradDownTo, Value, false);
}
void TControlLook::SetFixedGradientDownMirrorFrom(TColor Value) {
  HandOn(FFixedGradientDownMirrorFrom, FGrid, &TZorOdudazEviv::FWYNGradDownMirrorFrom, Value, true);
}
void TControlLook::SetFixedGradientDownMirrorTo(TColor Value) {
  HandOn(FFixedGradientDownMirrorTo, FGrid, &TZorOdudazEviv::FWYNGradDownMirrorTo, Value, true);
}
void TControlLook::SetFixedGradientDownBorder(TColor Value) {
  HandOn(FFixedGradientDownBorder, FGrid, &TZorOdudazEviv::FWYNGradDownBorder, Value, false);
}

// ---- drag and drop -----------------------------------------------------------------

TDragDropSettings::TDragDropSettings(TZorOdudazEviv* AGrid) : FGrid(AGrid) {}

// Only copies the values. A copied FOleDropTarget does not register or revoke the window, and a
// copied FOleDropRTF does not reach the zogdd switch; that takes a call of the setters.
void TDragDropSettings::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TDragDropSettings*>(Source);
  if (!src) return;
  FOleDropRTF = src->FOleDropRTF;
  OleAcceptText = src->OleAcceptText;
  OleAcceptFiles = src->OleAcceptFiles;
  OleAcceptURLs = src->OleAcceptURLs;
  OleEntireRows = src->OleEntireRows;
  OleDropSource = src->OleDropSource;
  OleRemoveRows = src->OleRemoveRows;
  OleInsertRows = src->OleInsertRows;
  OleAppendRows = src->OleAppendRows;
  OleCopyAlways = src->OleCopyAlways;
  OleColumnDragDrop = src->OleColumnDragDrop;
  OleColumnReorder = src->OleColumnReorder;
  OleColumnsOnly = src->OleColumnsOnly;
  FOleDropTarget = src->FOleDropTarget;
  ShowCells = src->ShowCells;
  OleColumnPicker = src->OleColumnPicker;
}

// Stores the wish first, so it is kept even when nothing can be registered yet; calling the setter
// again with the same value once the window exists carries it out.
void TDragDropSettings::SetOleDropTarget(bool Value) {
  FOleDropTarget = Value;
  // HandleAllocated is asked before GetHandle because reading the handle of a VCL control creates
  // its window if there is none.
  if (!FGrid || Designing(FGrid) || !FGrid->HandleAllocated()) return;
  HWND wnd = FGrid->GetHandle();
  // A window is registered once: a registration left from before is taken
  // back first, so that setting true again (window re-created) registers anew.
  if (FGrid->FOleDropTargetAssigned) {
    RevokeDragDrop(wnd);
    FGrid->FOleDropTargetAssigned = false;
    // Revoking releases the reference held by OLE, which may have been the last one, so the
    // pointer must not be used after this.
    FGrid->FGridDropTarget = nullptr;
  }
  if (!Value) return;
  IDropTarget* target = FGrid->NewGridDropTarget();
  if (!target) return;
  // Holds a reference of our own during the registration. On success OLE has taken its own; on
  // failure the Release below gives ours up, so the target is not kept by a registration that
  // never came about.
  target->AddRef();
  // The flag is set only on S_OK, so a failed registration is not revoked later. RegisterDragDrop
  // fails, for one, when OLE has not been initialised on the thread.
  FGrid->FOleDropTargetAssigned = RegisterDragDrop(wnd, target) == S_OK;
  // The registration holds the target; it goes with RevokeDragDrop.
  target->Release();
}

void TDragDropSettings::SetOleDropRTF(bool Value) {
  // Takes effect at once, with or without a grid or a window, unlike SetOleDropTarget.
  zogdd::SetRTFAware(Value);
  FOleDropRTF = Value;
}

// ---- floating footer -------------------------------------------------------------------

TFloatingFooter::TFloatingFooter(TZorOdudazEviv* AGrid) : FGrid(AGrid) {}

void TFloatingFooter::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TFloatingFooter*>(Source);
  if (!src) return;
  CalculateHiddenRows = src->CalculateHiddenRows;
  FColor = src->FColor;
  FColumn = src->FColumn;
  FCustomTemplate = src->FCustomTemplate;
  FFooterStyle = src->FFooterStyle;
  // Comes after FFooterStyle has been copied, since SetVisible reads the style to choose between a
  // fixed last row and a spacer row.
  SetVisible(src->FVisible);
  FShowHint = src->FShowHint;
}

// Brings the spacer row in line with FVisible and FFooterStyle, so set both before calling.
// FAddedRow records whether the spacer is there, which makes repeated calls harmless: a row is
// added or removed only when the need changes.
void TFloatingFooter::UpdateAddedRow() {
  if (Designing(FGrid)) return;
  const bool spacer = FVisible && FFooterStyle != fsFixedLastRow;
  if (spacer == FAddedRow) return;
  // The extra row is a spacer under the panel: it is added and taken back
  // without moving the last row's texts, as a visible footer's row change
  // would (that would move the last data row under the panel, or overwrite
  // it with the empty spacer when the row goes).
  const bool visible = FVisible;
  FVisible = false;
  const Integer rows = FGrid->GetRowCountEx();
  // With 10 rows, showing the footer makes 11, and the old count 10 is also the index of the new
  // row, because rows count from 0. That row is blanked below. Hiding the footer goes from 11 back
  // to 10.
  FGrid->SetRowCountEx(rows + (spacer ? 1 : -1));
  if (spacer)
    for (Integer c = 0; c < FGrid->GetAllColCount(); ++c) FGrid->SetGridCell(c, rows, UnicodeString());
  FVisible = visible;
  FAddedRow = spacer;
}

// Needs a grid: FGrid is used here without a null test. FVisible is stored first because
// UpdateAddedRow reads it.
void TFloatingFooter::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  PlacePanel(Value ? FHeight - 1 : 0, Value);
  // A visible footer uses one of two ways to get its space: the last row as a fixed footer row for
  // fsFixedLastRow, or the spacer row that UpdateAddedRow adds for other styles.
  FGrid->SetFixedFooters(Value && FFooterStyle == fsFixedLastRow ? 1 : 0);
  UpdateAddedRow();
  if (!Designing(FGrid) && FGrid->GetFixedRowsEx() > 0) FGrid->SetFixedRowAlways(true);
  FGrid->SetHideLastRow(FFooterStyle == fsFixedLastRow && Value);
  FGrid->Invalidate();
}

void TFloatingFooter::SetFooterStyle(TFooterStyle Value) {
  FFooterStyle = Value;
  // Changing a visible footer to fsFixedLastRow takes the spacer row away, and changing back adds
  // it again. While the footer is hidden, the row count does not change.
  UpdateAddedRow();
  FGrid->SetHideLastRow(FVisible);
  FGrid->Invalidate();
  Invalidate();
}

void TFloatingFooter::SetColor(TColor Value) {
  FColor = Value;
  // This is the footer's own Invalidate; the grid is not asked to repaint.
  Invalidate();
}

void TFloatingFooter::SetBorderColor(TColor Value) { StoreChanged(FBorderColor, Value, [this] { Invalidate(); }); }

void TFloatingFooter::SetColumn(Integer Value) {
  FColumn = Value;
  Invalidate();
}

void TFloatingFooter::SetCustomTemplate(const UnicodeString& Value) {
  FCustomTemplate = Value;
  Invalidate();
}

void TFloatingFooter::SetHeight(Integer Value) {
  FHeight = Value;
  // The panel is given one less than FHeight, as in SetVisible: a height of 24 passes 23. Zero and
  // negative values are stored but do not move the panel.
  if (Value > 0) PlacePanel(Value - 1, FVisible);
}

// The calculation type is kept in the cell properties of the last row, not in a list of columns;
// with 11 rows that is row 10. The row is worked out on each call, so the answer comes from
// whichever row is last at that moment. A negative column, a grid without rows and a cell without
// properties all give acNONE.
TColumnCalcType TFloatingFooter::GetColumnCalc(Integer Col) {
  const Integer last = FGrid->GetRowCountEx() - 1;
  if (Col < 0 || last < 0) return acNONE;
  TCellProperties* cp = FGrid->FindCellProperties(Col, last);
  return cp ? cp->FCalcType : acNONE;
}

void TFloatingFooter::SetColumnCalc(Integer Col, TColumnCalcType Value) {
  const Integer last = FGrid->GetRowCountEx() - 1;
  if (Col < 0 || last < 0) return;
  // Relies on GetCellProperties to return an object, whereas the getter uses FindCellProperties
  // and accepts null. The type must be stored before CalcFooter runs, as that call receives only
  // the column.
  FGrid->GetCellProperties(Col, last)->FCalcType = Value;
  FGrid->CalcFooter(Col);
}
