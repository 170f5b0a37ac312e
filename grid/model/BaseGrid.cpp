// The base grid's cell model: text in the platform storage, properties in
// the cell's object slot, merged cells, display-text hooks, keyboard and
// wheel movement over merged blocks.
#include "grid/model/BaseGrid.h"

#include <atomic>
#include <utility>

#include "grid/model/CellGraphic.h"
#include "grid/model/UndoRedo.h"
#include "render/ZezOdorText.h"

namespace {
const wchar_t kAbstract[] = L"Abstrakter Fehler";
}

TBaseGrid::TBaseGrid(TComponent* AOwner) : TObjStringGrid(AOwner) {
  // The grid draws its own lines; the platform's stay at width 0 and its own
  // default drawing stays off.
  TCustomGrid::SetGridLineWidth(0);
  TCustomGrid::SetDefaultDrawing(false);
  FDefFont.reset(new TFont());
  FDefBrush.reset(new TBrush());
  FNormalRowCount = TStringGrid::GetRowCount();
}

void TBaseGrid::SetPendingLevel(Integer ACol, Integer ARow, Integer Level) {
  CheckStorage(ACol, ARow);
  if (Level == 0 && PendingLevel(ACol, ARow) == 0) return;
  if (ACol != FPendingCol) {
    MakeAllPendingProperties();
    FPendingCol = ACol;
  }
  StoredRow(ARow).Pending = Level;
  // Counted as properties are: a clearing of the cell's properties reaches it.
  NoteProperties(ACol, ARow);
}

TCellProperties* TBaseGrid::MakePendingProperties(Integer c, Integer r) {
  const Integer level = std::exchange(FData[size_t(r)].Pending, 0);
  TCellProperties* cp = CreateCellProperties(c, r);
  cp->FNodeLevel = level;
  return cp;
}

void TBaseGrid::MakeAllPendingProperties() {
  if (FPendingCol < 0) return;
  for (size_t r = 0; r < FData.size(); ++r)
    if (FData[r].Pending) MakePendingProperties(FPendingCol, Integer(r));
  FPendingCol = -1;
}

TBaseGrid::~TBaseGrid() {
  FDefFont.reset();
  FDefBrush.reset();
  ClearProps();
  // Cells beyond the counts keep their slots; their properties go too.
  ClearPropRect(0, 0, FPropExtent.X, FPropExtent.Y);
}

void TBaseGrid::CheckStorage(Integer c, Integer r) const {
  if (c < 0 || r < 0) throw EInvalidGridOperation(L"Ungültiger Index für Gitter");
}

void TBaseGrid::NoteProperties(Integer c, Integer r) {
  FHasCellProps = true;
  FPropExtent.X = std::max<LONG>(FPropExtent.X, c);
  FPropExtent.Y = std::max<LONG>(FPropExtent.Y, r);
}

// ---- cell access ---------------------------------------------------------------

bool TBaseGrid::HasCellProperties(Integer ACol, Integer ARow) const {
  return ACol >= 0 && ACol < TotalColCount() && ARow >= 0 && FindCellProperties(ACol, ARow) != nullptr;
}

TCellProperties* TBaseGrid::GetCellProperties(Integer c, Integer r) {
  CheckStorage(c, r);
  if (TCellProperties* cp = FindCellProperties(c, r)) return cp;
  return CreateCellProperties(c, r);
}

TCellProperties* TBaseGrid::NewCellProperties(Integer Col, Integer Row, TFont* AFont, TBrush* ABrush,
                                              bool UseSetters) {
  auto* cp = new TCellProperties(this, Col, Row);
  // Fresh properties give the cell the look it had: an editor open on it
  // has nothing to take again (and would take the look half set).
  auto held = SetForScope(FEditorHeld, FEditorHeld + 1);
  // An object of another kind in the slot is not ours to free.
  TStringGrid::SetObjects(Col, Row, cp);
  NoteProperties(Col, Row);
  DefaultLook(cp, Col, Row, AFont, ABrush, UseSetters);
  return cp;
}

void TBaseGrid::DefaultLook(TCellProperties* cp, Integer Col, Integer Row, TFont* AFont, TBrush* ABrush,
                            bool UseSetters) {
  cp->FAlignment = GetDefaultAlignment();
  TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
  TAlignment ha = cp->FAlignment;
  TVAlignment va = vtaTop;
  bool ww = FWordWrap;
  TCellGradientDirection gd = GradientVertical;
  GetDefaultProps(Col, Row, AFont, ABrush, colorTo, mirror, mirrorTo, ha, va, ww, gd);
  cp->FCalcType = acNONE;
  cp->FAlignment = ha;
  cp->FFontName = AFont->GetName();
  cp->FFontHeight = AFont->GetHeight();
  cp->FFontStyle = AFont->GetStyle();
  cp->FFontColor = AFont->GetColor();
  cp->FGradientDirection = gd;
  if (UseSetters) {
    cp->SetVAlignment(va);
    cp->SetWordWrap(ww);
    cp->SetBrushColor(ABrush->GetColor());
    cp->SetBrushColorTo(colorTo);
  } else {
    cp->FVAlignment = va;
    cp->FWordWrap = ww;
    cp->FBrushColor = ABrush->GetColor();
    cp->FBrushColorTo = colorTo;
  }
}

void TBaseGrid::DropPlainProperties(Integer c, Integer r) {
  // They go when they hold nothing but a format, and that format is the one
  // fresh properties of the cell would take: not merged, the default look.
  TCellProperties* cp = FindCellProperties(c, r);
  if (!cp || !TCellFormat::Replaceable(cp)) return;
  if (!(TCellFormat::Of(cp) == FreshCellFormat(c, r))) return;
  delete cp;
  TStringGrid::SetObjects(c, r, nullptr);
}

TCellFormat TBaseGrid::FreshCellFormat(Integer c, Integer r) {
  TCellProperties fresh(this, c, r);
  FreshLook(&fresh, c, r);
  return TCellFormat::Of(&fresh);
}

void TBaseGrid::FreshLook(TCellProperties* cp, Integer c, Integer r) {
  // As when properties are made: the look is taken with them in the slot.
  TObject* was = TStringGrid::GetObjects(c, r);
  TStringGrid::SetObjects(c, r, cp);
  auto back = ScopeExit([&] { TStringGrid::SetObjects(c, r, was); });
  DefaultLook(cp, c, r, FDefFont.get(), FDefBrush.get(), false);
}

TCellProperties* TBaseGrid::ViewMakeCellProperties(Integer c, Integer Real, Integer) {
  return GetCellProperties(c, Real);
}

TCellProperties* TBaseGrid::CreateCellProperties(Integer Col, Integer Row) {
  CheckStorage(Col, Row);
  return NewCellProperties(Col, Row, FDefFont.get(), FDefBrush.get(), false);
}

void TBaseGrid::SetCellProperties(Integer c, Integer r, TCellProperties* Value) {
  CheckStorage(c, r);
  delete FindCellProperties(c, r);
  TStringGrid::SetObjects(c, r, Value);
  if (Value) NoteProperties(c, r);
}

uint64_t TBaseGrid::NewRowKey() {
  // One counter for the process: a history moved to another grid never
  // meets a key of its own there.
  static std::atomic<uint64_t> next{0};
  return ++next;
}

uint64_t TBaseGrid::RowKey(Integer ARow) {
  if (ARow < 0) return 0;
  TRowKey& key = StoredRow(ARow).Key;
  if (key.Value == 0) key.Value = NewRowKey();
  return key.Value;
}

void TBaseGrid::SetRowKey(Integer ARow, uint64_t Key) {
  if (ARow >= 0) StoredRow(ARow).Key.Value = Key;
}

TRowCopy TBaseGrid::CopyOfRow(Integer) { return {}; }
TRowPlace TBaseGrid::PlaceOfRow(Integer) { return {}; }
bool TBaseGrid::TakeRowOut(uint64_t, TRowCopy&, TRowPlace&) { return false; }
void TBaseGrid::PutRowIn(uint64_t, const TRowCopy&, const TRowPlace&) {}

UnicodeString TBaseGrid::GetCellEx(Integer c, Integer r) {
  if (c < 0 || r < 0) return UnicodeString();
  // A covered cell shows the text of its block's base as shown.
  if (TCellProperties* cp = FindCellProperties(c, r); cp && !cp->FIsBaseCell) {
    const TPoint b = ShownBlock(c, r).Base;
    c = b.X;
    r = b.Y;
  }
  return GetOwnCellEx(c, r);
}

UnicodeString TBaseGrid::GetOwnCellEx(Integer c, Integer r) {
  // The text is built in the result itself, so that a plain cell costs one copy.
  UnicodeString text;
  if (c < 0 || r < 0) return text;
  text = TStringGrid::GetCells(c, r);
  if (r < FNormalRowCount) DisplayText(c, r, text);
  return text;
}

void TBaseGrid::DisplayText(Integer c, Integer r, UnicodeString& text) {
  GetDisplText(c, r, text);
  if (OnGetDisplWideText) {
    WideString w = ZezOdor::DecodeWideStr(text);
    GetDisplWideText(c, r, w);
    text = ZezOdor::EncodeWideStr(w);
  }
}

void TBaseGrid::SetCellEx(Integer c, Integer r, const UnicodeString& Value) {
  if (c < 0 || r < 0) return;
  if (TCellProperties* cp = FindCellProperties(c, r)) {
    const TPoint b = cp->FIsBaseCell ? TPoint(c, r) : ShownBlock(c, r).Base;
    TStringGrid::SetCells(b.X, b.Y, Value);
    CellTextChange(b.X, b.Y);
    if (GetParent() && GetParent()->HandleAllocated()) RepaintCell(c, r);
  } else {
    FEditCellSet = true;
    TStringGrid::SetCells(c, r, Value);
    FEditCellSet = false;
  }
  if (FHideLastRow && r == TStringGrid::GetRowCount() - 1) FloatFooterUpdate();
}

UnicodeString TBaseGrid::GetGridCell(Integer c, Integer r) const {
  if (c < 0 || r < 0) return UnicodeString();
  return TStringGrid::GetCells(c, r);
}

void TBaseGrid::SetGridCell(Integer c, Integer r, const UnicodeString& Value) {
  if (c < 0 || r < 0) return;
  TStringGrid::SetCells(c, r, Value);
}

TObject* TBaseGrid::GetGridObject(Integer c, Integer r) const {
  if (c < 0 || r < 0) return nullptr;
  return TStringGrid::GetObjects(c, r);
}

void TBaseGrid::SetGridObject(Integer c, Integer r, TObject* Value) {
  if (c < 0 || r < 0) return;
  TStringGrid::SetObjects(c, r, Value);
}

TObject* TBaseGrid::GetObjectEx(Integer c, Integer r) const {
  TCellProperties* cp = FindCellProperties(c, r);
  return cp ? cp->FObject : nullptr;
}

void TBaseGrid::SetObjectEx(Integer c, Integer r, TObject* Value) {
  if (c < 0 || r < 0) return;
  const bool wasEmpty = TStringGrid::GetCells(c, r).empty();
  if (wasEmpty) SetGridCell(c, r, L" ");
  GetCellProperties(c, r)->FObject = Value;
  if (wasEmpty) SetGridCell(c, r, UnicodeString());
}

TObject* TBaseGrid::GetGraphicObjectEx(Integer c, Integer r) const {
  // Properties a pending level stands for hold no graphic: none made.
  TCellProperties* cp = SlotProperties(c, r);
  return cp ? cp->FGraphicObject : nullptr;
}

void TBaseGrid::SetGraphicObjectEx(Integer c, Integer r, TObject* Value) {
  if (c < 0 || r < 0) return;
  if (GetComponentState().Contains(csDestroying)) {
    if (!Value)
      if (TCellProperties* cp = FindCellProperties(c, r)) cp->FGraphicObject = nullptr;
    return;
  }
  // A graphic changes no text: an editor open on the cell keeps what it
  // holds (the user's typing over a value the program wrote since), also
  // through the blank written below for the while.
  auto held = SetForScope(FEditorHeld, FEditorHeld + 1);
  // The cell's own storage, also under a merged block: written through the
  // block, the blank and its taking back would empty the block's first cell.
  const bool wasEmpty = TStringGrid::GetCells(c, r).empty();
  if (wasEmpty) SetGridCell(c, r, L" ");
  TCellProperties* cp = FindCellProperties(c, r);
  // One repaint for the new look and the graphic, not one per field set;
  // properties the cell had already are painted again with the graphic.
  if (!cp) cp = NewCellProperties(c, r, FDefFont.get(), FDefBrush.get(), false);
  cp->FGraphicObject = Value;
  if (wasEmpty) SetGridCell(c, r, UnicodeString());
  RepaintCell(c, r);
}

void TBaseGrid::ClearPropRect(Integer ACol1, Integer ARow1, Integer ACol2, Integer ARow2) {
  if (!FHasCellProps) return;
  ACol1 = std::max(ACol1, 0);
  ARow1 = std::max(ARow1, 0);
  for (Integer c = ACol1; c <= ACol2; ++c)
    for (Integer r = ARow1; r <= ARow2; ++r) {
      // A pending level goes as the properties it stands for would.
      if (c == FPendingCol && size_t(r) < FData.size()) FData[size_t(r)].Pending = 0;
      TCellProperties* cp = SlotProperties(c, r);
      if (!cp) continue;
      delete cp->OwnGraphic();
      delete cp;
      TStringGrid::SetObjects(c, r, nullptr);
    }
}

void TBaseGrid::ClearPropCell(Integer ACol, Integer ARow) {
  if (TCellProperties* cp = FindCellProperties(ACol, ARow)) {
    delete cp;
    TStringGrid::SetObjects(ACol, ARow, nullptr);
  }
}

void TBaseGrid::ClearProps() {
  ClearPropRect(0, 0, TStringGrid::GetColCount() - 1, TStringGrid::GetRowCount() - 1);
}

void TBaseGrid::NilCol(Integer ACol) {
  if (ACol < 0) return;
  for (Integer r = 0; r < TStringGrid::GetRowCount(); ++r) {
    TStringGrid::SetObjects(ACol, r, nullptr);
    SetCellEx(ACol, r, UnicodeString());
  }
}

void TBaseGrid::NilRow(Integer ARow) {
  if (ARow < 0) return;
  for (Integer c = 0; c < TStringGrid::GetColCount(); ++c) {
    TStringGrid::SetObjects(c, ARow, nullptr);
    SetCellEx(c, ARow, UnicodeString());
  }
}

void TBaseGrid::NilCell(Integer ACol, Integer ARow) {
  if (ACol < 0 || ARow < 0) return;
  SetCellEx(ACol, ARow, UnicodeString());
  TStringGrid::SetObjects(ACol, ARow, nullptr);
}

// ---- merged cells ------------------------------------------------------------------

void TBaseGrid::SetOwnCellText(Integer c, Integer r, const UnicodeString& Value) {
  if (BaseCell(c, r) != TPoint(c, r))
    SetGridCell(c, r, Value);
  else
    SetCellEx(c, r, Value);
}

TCellProperties* TBaseGrid::PutCellFormat(TCellProperties* Current, Integer c, Integer r, const TCellFormat& Format) {
  // The graphic first: without it, properties that hold nothing else may go.
  if (Format.GraphicSet && Current)
    if (TObject* own = Current->OwnGraphic()) {
      Current->FGraphicObject = nullptr;
      delete own;
    }
  if (!Format.HasProps) {
    if (!Current) return nullptr;
    if (TCellFormat::Replaceable(Current)) {
      delete Current;
      return nullptr;
    }
    // It holds more than a format: only its place in a block goes.
    Current->FIsBaseCell = true;
    Current->FCellSpanX = Current->FCellSpanY = -1;
    return Current;
  }
  if (!Current) Current = new TCellProperties(this, c, r);
  Format.WriteTo(Current);
  CountArrivedBlock(Current);
  // A copy of the format's own: the format may be written again (redo and
  // undo repeat). An object of another kind in the slot is not ours to
  // replace.
  if (Format.GraphicSet && Format.Graphic && !Current->FGraphicObject)
    Current->FGraphicObject =
        Format.Graphic->Copy(c, r, [this](TObject*, Integer ACol, Integer ARow) { RepaintCell(ACol, ARow); })
            .release();
  return Current;
}

void TBaseGrid::SetCellFormat(Integer c, Integer r, const TCellFormat& Value) {
  if (c < 0 || r < 0 || size_t(r) >= FData.size()) return;
  TCellProperties* cp = FindCellProperties(c, r);
  // An object of another kind in the slot is not ours to replace.
  if (!cp && TStringGrid::GetObjects(c, r)) return;
  TCellProperties* now = PutCellFormat(cp, c, r, Value);
  if (now != cp) TStringGrid::SetObjects(c, r, now);
  if (now) NoteProperties(c, r);
}

void TBaseGrid::MergeCells(Integer c, Integer r, Integer spanx, Integer spany) {
  if (c < 0 || r < 0) return;
  if (!ViewHidesLines() || spanx <= 0 || spany <= 0) {
    MergeStoredCells(c, r, spanx, spany);
    return;
  }
  // The spans count the cells shown; the block as stored reaches from the
  // first of them to the last, over what the view hides between. (Columns
  // past the last one count as shown.)
  Integer right = c;
  for (Integer shown = ViewShowsColumn(c) ? 1 : 0; shown < spanx;)
    if (ViewShowsColumn(++right)) ++shown;
  const Integer top = ViewRealRow(r), bottom = ViewRealRow(r + spany - 1);
  MergeStoredCells(c, top, right - c + 1, bottom - top + 1);
}

void TBaseGrid::MergeStoredCells(Integer c, Integer Real, Integer spanx, Integer spany) {
  if (c < 0 || Real < 0) return;
  ++FMergeCount;
  // A cell of a hidden row looks as a new cell of the block's first shown row.
  const Integer lookRow = std::min(ViewShownRow(Real), TStringGrid::GetRowCount() - 1);
  for (Integer i = c; i < c + spanx; ++i)
    for (Integer j = Real; j < Real + spany; ++j) {
      TCellProperties* cp = ViewMakeCellProperties(i, j, lookRow);
      if (i == c && j == Real) {
        cp->FIsBaseCell = true;
        cp->FCellSpanX = spanx - 1;
        cp->FCellSpanY = spany - 1;
        // Merged on a contracted node's row, the block shows over the rows
        // it was merged over; contracting the node again folds it.
        cp->FMergeCollaps = false;
      } else {
        cp->FIsBaseCell = false;
        cp->FCellSpanX = i - c;
        cp->FCellSpanY = j - Real;
      }
    }
  RepaintStoredCells(c, Real, c + spanx - 1, Real + spany - 1);
}

void TBaseGrid::SplitCells(Integer c, Integer r) {
  if (c < 0 || r < 0) return;
  // The block in real rows, as stored: its cells in hidden rows are split
  // with it.
  SplitStoredBlock(StoredBase(c, r));
}

void TBaseGrid::SplitStoredBlock(TPoint b) {
  Integer sx = -1, sy = -1;
  if (const TCellProperties* bp = ViewCellProperties(b.X, b.Y)) {
    sx = bp->FCellSpanX;
    sy = bp->FCellSpanY;
  }
  for (Integer i = b.X; i <= b.X + sx; ++i)
    for (Integer j = b.Y; j <= b.Y + sy; ++j)
      if (TCellProperties* p = ViewCellProperties(i, j)) {
        p->FIsBaseCell = true;
        p->FCellSpanX = -1;
        p->FCellSpanY = -1;
      }
  RepaintStoredCells(b.X, b.Y, b.X + sx, b.Y + sy);
  // Only a block split counts: the count says whether blocks may be there,
  // and a count below the blocks held would let them be cut unguarded.
  if (sx >= 0 || sy >= 0) --FMergeCount;
}

void TBaseGrid::RepaintStoredCells(Integer Left, Integer Top, Integer Right, Integer Bottom) {
  for (Integer i = Left; i <= Right; ++i)
    for (Integer j = Top; j <= Bottom; ++j)
      if (ViewShowsRow(j)) RepaintCell(DisplColIndex(i), ViewShownRow(j));
}

TBaseGrid::TShownBlock TBaseGrid::ShownBlock(Integer ACol, Integer ARow) const {
  // The column mapping only reads (and caches): it is asked through the
  // grid's own, non-const hooks.
  TBaseGrid* self = const_cast<TBaseGrid*>(this);
  TShownBlock b{TPoint(ACol, ARow), TRect(), ACol, ACol};
  auto alone = [&] {
    const Integer d = self->DisplColIndex(ACol);
    b.Cells = TRect(d, ARow, d, ARow);
    return b;
  };
  const TCellProperties* cp = FindCellProperties(ACol, ARow);
  if (!cp) return alone();
  const Integer i = cp->FIsBaseCell ? 0 : cp->FCellSpanX, j = cp->FIsBaseCell ? 0 : cp->GetCellSpanY();
  if (i < 0 || j < 0) return alone();
  // The block in real rows: the offsets were taken with every row shown.
  const bool view = ViewHidesLines();
  const Integer real = view ? ViewRealRow(ARow) : ARow;
  const Integer c0 = ACol - i, r0 = real - j;
  const TCellProperties* bp = cp->FIsBaseCell ? cp : view ? ViewCellProperties(c0, r0) : FindCellProperties(c0, r0);
  // A cell whose block lost its base, or a base that does not reach it,
  // stands for itself: its text is never another record's.
  if (!bp || !bp->FIsBaseCell || bp->FCellSpanX < i || bp->GetCellSpanY() < j) return alone();
  const Integer sx = std::max(bp->FCellSpanX, 0), sy = std::max(bp->GetCellSpanY(), 0);
  Integer top = r0, bottom = r0 + sy, first = c0, shown = sx + 1;
  if (view) {
    top = ViewShownRow(r0);
    bottom = ViewShownRow(r0 + sy + 1) - 1;
    if (ViewShowsColumn(ACol)) {
      first = -1;
      shown = 0;
      for (Integer k = c0; k <= c0 + sx; ++k)
        if (ViewShowsColumn(k)) {
          if (first < 0) first = k;
          ++shown;
        }
    }
  }
  const Integer left = self->DisplColIndex(first);
  b.Base = TPoint(first, top);
  b.Cells = TRect(left, top, left + shown - 1, bottom);
  b.FirstColumn = c0;
  b.LastColumn = c0 + sx;
  return b;
}

TPoint TBaseGrid::BaseCell(Integer ACol, Integer ARow) const {
  // A stored base cell that is shown is always the base as shown too.
  const TCellProperties* cp = FindCellProperties(ACol, ARow);
  if (!cp || cp->FIsBaseCell) return TPoint(ACol, ARow);
  return ShownBlock(ACol, ARow).Base;
}

bool TBaseGrid::IsBaseCell(Integer ACol, Integer ARow) const { return BaseCell(ACol, ARow) == TPoint(ACol, ARow); }

bool TBaseGrid::IsBaseCellEx(Integer ACol, Integer ARow, Integer& MCol, Integer& MRow) const {
  const TPoint b = BaseCell(ACol, ARow);
  MCol = b.X;
  MRow = b.Y;
  return b == TPoint(ACol, ARow);
}

bool TBaseGrid::IsMergedCell(Integer ACol, Integer ARow) const {
  return FindCellProperties(ACol, ARow) && ShownBlock(ACol, ARow).Merged();
}

bool TBaseGrid::IsMergedNonBaseCell(Integer ACol, Integer ARow) const {
  return IsMergedCell(ACol, ARow) && !IsBaseCell(ACol, ARow);
}

bool TBaseGrid::IsXMergedCell(Integer ACol, Integer ARow) const {
  if (!FindCellProperties(ACol, ARow)) return false;
  const TRect s = ShownBlock(ACol, ARow).Cells;
  return s.Right > s.Left;
}

bool TBaseGrid::IsYMergedCell(Integer ACol, Integer ARow) const {
  if (!FindCellProperties(ACol, ARow)) return false;
  const TRect s = ShownBlock(ACol, ARow).Cells;
  return s.Bottom > s.Top;
}

TPoint TBaseGrid::CellSpan(Integer ACol, Integer ARow) const {
  if (!FindCellProperties(ACol, ARow)) return TPoint(0, 0);
  const TShownBlock b = ShownBlock(ACol, ARow);
  if (!b.Merged()) return TPoint(0, 0);
  return TPoint(b.Cells.Right - b.Cells.Left, b.Cells.Bottom - b.Cells.Top);
}

TPoint TBaseGrid::CellExt(Integer ACol, Integer ARow) const {
  if (!FindCellProperties(ACol, ARow)) return TPoint(0, 0);
  const TShownBlock b = ShownBlock(ACol, ARow);
  if (!b.Merged()) return TPoint(0, 0);
  return TPoint(b.Cells.Right - const_cast<TBaseGrid*>(this)->DisplColIndex(ACol), b.Cells.Bottom - ARow);
}

TPoint TBaseGrid::StoredBase(Integer ACol, Integer ARow) const {
  const Integer real = ViewHidesLines() ? ViewRealRow(ARow) : ARow;
  const TCellProperties* cp = FindCellProperties(ACol, ARow);
  return cp ? cp->GetBaseCell(ACol, real) : TPoint(ACol, real);
}

TPoint TBaseGrid::StoredBaseCell(Integer ACol, Integer ARow) const {
  const TPoint b = StoredBase(ACol, ARow);
  return ViewHidesLines() ? TPoint(b.X, ViewShownRow(b.Y)) : b;
}

TPoint TBaseGrid::StoredCellSpan(Integer ACol, Integer ARow) const {
  if (!FindCellProperties(ACol, ARow)) return TPoint(0, 0);
  const TPoint b = StoredBase(ACol, ARow);
  const TCellProperties* bp = ViewCellProperties(b.X, b.Y);
  if (!bp || (bp->FCellSpanX == -1 && bp->GetCellSpanY() <= 0)) return TPoint(0, 0);
  return TPoint(bp->FCellSpanX, bp->GetCellSpanY());
}

bool TBaseGrid::IsStoredMergedCell(Integer ACol, Integer ARow) const {
  TCellProperties* cp = FindCellProperties(ACol, ARow);
  return cp && (cp->FCellSpanX > 0 || cp->GetCellSpanY() > 0);
}

TRect TBaseGrid::FullCell(Integer c, Integer r) const {
  const TPoint b = StoredBase(c, r);
  const TPoint s = StoredCellSpan(c, r);
  return TRect(b.X, b.Y, b.X + s.X, b.Y + s.Y);
}

TRect TBaseGrid::StoredBlock(Integer c, Integer r) const {
  const TPoint b = StoredBase(c, r);
  const TCellProperties* bp = ViewCellProperties(b.X, b.Y);
  return TRect(b.X, b.Y, b.X + std::max(bp ? bp->FCellSpanX : 0, Integer(0)),
               b.Y + std::max(bp ? bp->FCellSpanY : 0, Integer(0)));
}

Integer TBaseGrid::MinRowSpan(Integer ARow) const {
  Integer best = -1;
  for (Integer c = 0; c < TStringGrid::GetColCount(); ++c) {
    const Integer y = StoredCellSpan(c, ARow).Y;
    if (y > 0 && (best < 0 || y < best)) best = y;
  }
  return best < 0 ? TStringGrid::GetRowCount() : best;
}

Integer TBaseGrid::MaxRowSpan(Integer ARow) const {
  Integer best = 0;
  for (Integer c = 0; c < TStringGrid::GetColCount(); ++c) best = std::max<Integer>(best, StoredCellSpan(c, ARow).Y);
  return best;
}

bool TBaseGrid::RowSpanIdentical(Integer ARow1, Integer ARow2) const {
  bool result = false;
  for (Integer c = 0; c < TStringGrid::GetColCount(); ++c) {
    if (StoredCellSpan(c, ARow1).Y > 0 && StoredCellSpan(c, ARow2).Y > 0) {
      if (StoredBaseCell(c, ARow1).Y != StoredBaseCell(c, ARow2).Y) return false;
      result = true;
    }
  }
  return result;
}

bool TBaseGrid::ColSpanIdentical(Integer ACol1, Integer ACol2) const {
  bool result = true, merged = false;
  for (Integer r = 0; r < TStringGrid::GetRowCount(); ++r) {
    const Integer x1 = StoredCellSpan(ACol1, r).X, x2 = StoredCellSpan(ACol2, r).X;
    if (x1 > 0 && x2 > 0) {
      if (StoredBaseCell(ACol1, r).X != StoredBaseCell(ACol2, r).X) {
        result = false;
        break;
      }
      merged = true;
    } else if (x1 != x2) {
      result = false;
      break;
    }
  }
  return result && merged;
}

void TBaseGrid::SelectBaseCell() {
  const Integer col = TStringGrid::GetCol(), row = TStringGrid::GetRow();
  const Integer rc = RealColIndex(col);
  const TPoint b = BaseCell(rc, row);
  if (b.X == rc && b.Y == row) return;
  TCustomGrid::FocusCell(DisplColIndex(b.X), b.Y, true);
}

// ---- hooks -----------------------------------------------------------------------------

bool TBaseGrid::IsFixed(Integer, Integer) { return false; }
Integer TBaseGrid::NodeIndent(Integer) { return 0; }
bool TBaseGrid::HasNodes() { return false; }
bool TBaseGrid::IsNode(Integer) { throw EAbstractError(kAbstract); }
bool TBaseGrid::IsSummary(Integer) { throw EAbstractError(kAbstract); }
void TBaseGrid::FloatFooterUpdate() {}
bool TBaseGrid::IsCheckCell(Integer, Integer) { throw EAbstractError(kAbstract); }
void TBaseGrid::SetAsCheck(Integer, Integer, const UnicodeString&) { throw EAbstractError(kAbstract); }
bool TBaseGrid::CheckHolds(Integer, Integer, const UnicodeString&) { throw EAbstractError(kAbstract); }

void TBaseGrid::GetDisplText(Integer c, Integer r, UnicodeString& Value) {
  if (OnGetDisplText) OnGetDisplText(this, c, r, Value);
}

void TBaseGrid::GetDisplWideText(Integer c, Integer r, WideString& Value) {
  if (OnGetDisplWideText) OnGetDisplWideText(this, c, r, Value);
}

void TBaseGrid::GetDefaultProps(Integer, Integer, TFont* AFont, TBrush* ABrush, TColor& AColorTo,
                                TColor& AMirrorColor, TColor& AMirrorColorTo, TAlignment& HA, TVAlignment& VA,
                                bool& WW, TCellGradientDirection& GD) {
  AFont->Assign(GetFont());
  ABrush->SetColor(GetColor());
  AColorTo = clNone;
  AMirrorColor = clNone;
  AMirrorColorTo = clNone;
  HA = GetDefaultAlignment();
  VA = vtaTop;
  WW = FWordWrap;
  GD = GradientVertical;
}

TAlignment TBaseGrid::GetDefaultAlignment() { return taLeftJustify; }
void TBaseGrid::CellTextChange(Integer, Integer) {}
Integer TBaseGrid::RealColIndex(Integer ACol) { return ACol; }
Integer TBaseGrid::DisplColIndex(Integer ACol) { return ACol; }
Integer TBaseGrid::TotalColCount() const { return TStringGrid::GetColCount(); }

// ---- keyboard and wheel --------------------------------------------------------------

void TBaseGrid::KeyDown(Word& Key, TShiftState Shift) {
  // F2 on a cell of a block opens the editor on the block as shown, in its
  // first shown cell: the current cell goes there before the editor opens
  // (moved there afterwards, it would close the editor again).
  if (Key == VK_F2) SelectBaseCell();
  const Integer col = TStringGrid::GetCol(), row = TStringGrid::GetRow();
  const Integer colCount = TStringGrid::GetColCount(), rowCount = TStringGrid::GetRowCount();
  const Integer rc = RealColIndex(col);
  if (const TShownBlock sb = ShownBlock(rc, row); sb.Merged()) {
    const TPoint b(sb.Cells.Left, sb.Cells.Top);
    const Integer bx = b.X;
    const Integer spanX = sb.Cells.Right - sb.Cells.Left;
    const Integer spanY = sb.Cells.Bottom - sb.Cells.Top;
    TPoint to(-1, -1);
    switch (Key) {
      case VK_LEFT:
        if (col > bx && col > TStringGrid::GetFixedCols() && bx > 0) to = TPoint(bx, row);
        break;
      case VK_UP:
        if (row > b.Y && row > TStringGrid::GetFixedRows() && b.Y > 0) to = TPoint(col, b.Y);
        break;
      case VK_RIGHT:
        if (bx + spanX >= col && col < colCount - 1 && bx < colCount - 1 && bx + spanX < colCount)
          to = TPoint(bx + spanX, row);
        break;
      case VK_DOWN:
        if (b.Y + spanY >= row && row < rowCount - 1 && b.Y < rowCount - 1) to = TPoint(col, b.Y + spanY);
        break;
      default:
        break;
    }
    if (to.X >= 0) {
      MoveColRow(to.X, to.Y, true, false);
      // A move the grid refused (an edit whose value validation refused)
      // is the key's end: the edit stays open on its cell.
      if (TStringGrid::GetCol() != to.X || TStringGrid::GetRow() != to.Y) {
        Key = 0;
        return;
      }
    }
  }
  // Paging down never lands on a hidden footer row.
  if (Key == VK_NEXT && FHideLastRow && rowCount > 1 &&
      GetVisibleRowCount() + TStringGrid::GetTopRow() - TStringGrid::GetFixedRows() == rowCount - 1)
    MoveColRow(TStringGrid::GetCol(), rowCount - 2, true, false);
  TObjStringGrid::KeyDown(Key, Shift);
  SelectBaseCell();
}

bool TBaseGrid::DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) {
  const bool result = TObjStringGrid::DoMouseWheelDown(Shift, MousePos);
  const Integer row = TStringGrid::GetRow(), top = TStringGrid::GetTopRow();
  if (FHideLastRow && row != TStringGrid::GetRowCount() - 1 && row > top + GetVisibleRowCount())
    TCustomGrid::SetTopRow(top + 1);
  SelectBaseCell();
  return result;
}

bool TBaseGrid::DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) {
  const bool result = TObjStringGrid::DoMouseWheelUp(Shift, MousePos);
  SelectBaseCell();
  return result;
}

// ---- undo link --------------------------------------------------------------------------

void TBaseGrid::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove && AComponent == FUndoRedo) FUndoRedo = nullptr;
  TObjStringGrid::Notification(AComponent, Operation);
}

void TBaseGrid::SetUndoRedo(TZevIrorUndoRedo* Value) {
  if (FUndoRedo == Value) return;
  if (FUndoRedo) {
    FUndoRedo->SetGrid(nullptr);
    RemoveFreeNotification(FUndoRedo);
  }
  FUndoRedo = Value;
  if (FUndoRedo) {
    FUndoRedo->SetGrid(this);
    FreeNotification(FUndoRedo);
  }
}
