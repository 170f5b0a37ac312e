// The grid's editing framework: choosing a cell's editor, opening, hiding
// and writing back, combo item lists, listeners and event hooks, showing an
// editor control, cell selection and the editing switch.
#include <algorithm>
#include <cassert>
#include <utility>

#include "editors/EditFocus_p.h"
#include "editors/GridEditors.h"
#include "editors/ZuvInplaceEdit.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/RichEditLink.h"
#include "grid/model/ZevIror.h"
#include "grid/view/FooterPanel.h"
#include "render/ZezOdorText.h"

// ---- choosing an editor ----------------------------------------------------------------------

bool TZorOdudazEviv::IsTextEditorKind(TEditorType Kind) {
  switch (Kind) {
    case edNormal:
    case edNumeric:
    case edPositiveNumeric:
    case edFloat:
    case edCapital:
    case edMixedCase:
    case edPassword:
    case edLowerCase:
    case edUpperCase:
    case edValidChars:
    case edPositiveFloat: return true;
    default: return false;
  }
}

UnicodeString TZorOdudazEviv::OpenEditorValue() {
  if (EditMode && EditCtrl)
    if (auto* e = dynamic_cast<IGridCellEditor*>(EditCtrl)) return FEdit.ValueOf(*e);
  if (TZuvInplaceEdit* ed = GetInplaceEditor(); ed && ed->Visible()) return ed->CellValue();
  return GetCurrentCell();
}

bool TZorOdudazEviv::CanEditShow() {
  if (FValidating) return false;
  bool result = TBaseGrid::CanEditShow();
  if (IsDesigning()) return result;
  const Integer col = GetColEx(), row = GetRowEx();
  // The block as shown, or the edit's own cell that a refused value reopens.
  const TPoint b = EditedCell(RemapCol(col), row);
  if (result && !EditMode && HasStaticEdit(b.X, b.Y)) return false;
  // The editing switch follows the cells reached through SelectCell only; a
  // cell made current otherwise (FocusCell, a read-only switch while current)
  // is asked here, so no editor ever opens on a read-only cell.
  if (result && !EditMode && !IsEditableInt(b.X, b.Y)) return false;
  if (result && EditMode && EditCtrl) {
    // An editor control holds the edit: the text editor stays away.
    FEntered = true;
    FEditing = true;
    return false;
  }
  if (result && !EditMode) {
    FNoEditChange = true;
    FEdit.Begin(b.X, b.Y, GetCurrentCell());
    // The text the edit is compared with and restored to is the cell's as
    // the editor opens, also when the program changed it after the cell
    // was entered.
    if (!FEditing) InitValidate(col, row);
    EditControl = DefaultEditor;
    GetCellEditor(b.X, b.Y, EditControl);
    if (EditControl == edNone) return false;
    EditMode = true;
    if (IsTextEditorKind(EditControl)) {
      FShowEditProcess = true;
    } else {
      // The block's first cell as shown (b is in real columns).
      ShowEditControl(RemapColInv(b.X), b.Y);
      if (EditMode) {
        FEntered = true;
        if (FFocusHelper->GetEnabled()) {
          ZevIror::FocusGrid = this;
          ShowFocusHelper(CellRect(col, row));
        }
      }
      return false;
    }
  }
  if (result) {
    FEntered = true;
    if (GetOptions().Contains(goAlwaysShowEditor)) {
      FOldCol = col;
      FOldRow = row;
    }
    FEditing = true;
    if (FFocusHelper->GetEnabled()) ShowFocusHelper(CellRect(col, row));
  }
  return result;
}

TInplaceEdit* TZorOdudazEviv::CreateEditor() { return new TZuvInplaceEdit(this); }

TZuvInplaceEdit* TZorOdudazEviv::GetInplaceEditor() const {
  return dynamic_cast<TZuvInplaceEdit*>(TCustomGrid::GetInplaceEditor());
}

void TZorOdudazEviv::SetInplaceEditorVAlign(bool RightAligned) {
  if (TZuvInplaceEdit* ed = GetInplaceEditor()) ed->SetVAlign(RightAligned);
}

TAlignment TZorOdudazEviv::CellLookToCanvas(Integer ACol, Integer ARow) {
  TGridDrawState state;
  TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
  TAlignment ha = taLeftJustify;
  TVAlignment va = vtaTop;
  bool ww = false;
  TCellGradientDirection gd = GradientVertical;
  TCanvas* cv = GetCanvas();
  GetVisualProperties(ACol, ARow, state, false, false, true, cv->GetBrush(), colorTo, mirror, mirrorTo, cv->GetFont(),
                      ha, va, ww, gd);
  return ha;
}

bool TZorOdudazEviv::IsEditable(Integer ACol, Integer ARow) {
  if (!GetOptions().Contains(goEditing) && !FMouseActions->RangeSelectAndEdit && !FEditDisable) return false;
  return IsEditableInt(ACol, ARow);
}

bool TZorOdudazEviv::IsEditableInt(Integer ACol, Integer ARow) {
  const TPoint b = BaseCell(ACol, ARow);
  bool canEdit = true, fixed = false;
  GetCellReadOnly(b.X, b.Y, canEdit);
  GetCellFixed(b.X, b.Y, fixed);
  return canEdit && !fixed;
}

bool TZorOdudazEviv::IsFixed(Integer ACol, Integer ARow) {
  if (ACol < 0 || ARow < 0) return false;
  const TPoint b = BaseCell(RemapCol(ACol), ARow);
  const Integer bc = RemapColInv(b.X);
  const Integer cols = GetColCountEx();
  if (b.Y >= GetRowCountEx() - FFixedFooters) return true;
  if (bc >= cols - FFixedRightCols && bc < cols) return true;
  bool fixed = false;
  GetCellFixed(b.X, b.Y, fixed);
  return fixed;
}

bool TZorOdudazEviv::IsPassword(Integer ACol, Integer ARow) {
  bool password = false;
  GetCellPassword(ACol, ARow, password);
  return password;
}

bool TZorOdudazEviv::ShouldHandleTab() {
  return GetOptions().Contains(goTabs) || bool(OnCellValidate) || bool(OnCellValidateWide);
}

bool TZorOdudazEviv::CanShowFixedDropDown(Integer ACol) {
  bool show = true;
  if (OnCanShowFixedDropDown) OnCanShowFixedDropDown(this, ACol, show);
  return show;
}

void TZorOdudazEviv::DoGetEditorProp(Integer ACol, Integer ARow, TEditLink* AEditLink) {
  if (OnGetEditorProp) OnGetEditorProp(this, ACol, ARow, AEditLink);
  if (OnGetEditorPropInt) OnGetEditorPropInt(this, ACol, ARow, nullptr);
}

TWinControl* TZorOdudazEviv::GetCellEditorControl() {
  if (!EditMode) return nullptr;
  if (EditCtrl) return EditCtrl;
  return GetInplaceEditor();
}

// ---- opening, hiding and writing back ----------------------------------------------------------

void TZorOdudazEviv::ShowInplaceEdit() {
  const Integer col = GetColEx(), row = GetRowEx();
  if (col < 0 || row < 0 || col >= GetColCountEx() || row >= GetRowCountEx()) return;
  if (HasStaticEdit(GetRealCol(), row)) return;
  if (row < GetTopRow()) SetTopRow(row);
  if (col < GetLeftCol()) SetLeftCol(col);
  if (!GetOptions().Contains(goEditing) && FMouseActions->RangeSelectAndEdit)
    SetOptions(GetOptions() + TGridOptions{goEditing});
  FEditText = GetCellEx(GetRealCol(), row);
  ShowEditor();
}

void TZorOdudazEviv::HideInplaceEdit() {
  // A call the edit follows through ends it only by EndEditByProgram.
  if (!EditMode || FHidingEdit || FEditorHeld > 0) return;
  auto hiding = SetForScope(FHidingEdit, true);
  HideInvalidEntryBalloon();
  HideEditor();
  HideEditControl(GetColEx(), GetRowEx());
  EditMode = false;
  SelectCell(GetColEx(), GetRowEx());
  FEdit.End();
}

void TZorOdudazEviv::HideEditControl(Integer ACol, Integer ARow) {
  if (IsDestroying()) return;
  FSpecialEditor = false;
  auto block = SetForScope(FBlockKill, true);
  EditCtrl = nullptr;
  if (FFocusHelper->GetEnabled()) HideFocusHelper();
  ACol = RemapCol(ACol);
  FEdit.DropStartChar();
  const TEditorType kind = EditControl;
  if (!IsTextEditorKind(kind))
    if (TGridEditorKind* k = GridEditorKinds::Find(kind)) k->Hide(this, kind, ACol, ARow);
  if (kind != edNormal && kind != edCapital && kind != edValidChars && FEditActive) {
    // The edit is over: a nested hide finds nothing open.
    FEditActive = false;
    EditMode = false;
    DoneEditing(ACol, ARow);
  }
  FEditActive = false;
}

void TZorOdudazEviv::UpdateEditingCell(Integer ACol, Integer ARow, const UnicodeString& Value) {
  if (!IsEditableInt(ACol, ARow)) return;
  // An edit whose record is gone writes nowhere.
  if (FEdit.IsOpen() && FEdit.Cancelled() && !FEdit.IsOpenAt(ACol, ARow)) return;
  if (FEdit.IsOpenAt(ACol, ARow) && !FValidating) {
    // The edit's own value: Esc leaves the cell as the edit found it (an
    // editor that writes as it is typed into is taken back); any other
    // ending goes through validation with the text the cell will hold, and
    // only when it is not what the cell already took.
    const UnicodeString before = FEdit.TextBefore();
    if (FEdit.Cancelled() || Value == before) {
      if (EditedCellText(ACol, ARow) != before) SetEditedCell(ACol, ARow, before);
      if (!FEdit.Cancelled()) FEdit.Applied(ACol, ARow, before, before);
      return;
    }
    FEditing = true;
    InitValidate(RemapColInv(ACol), ARow);
    ValidateCell(Value);
    return;
  }
  SetEditText(RemapColInv(ACol), ARow, Value);
  SetCellEx(ACol, ARow, Value);
}

void TZorOdudazEviv::SetEditText(Integer ACol, Integer ARow, const UnicodeString& Value) {
  // Editors write here (as they are typed into, and as they close); a cell
  // that turned read-only while its editor was open takes none of it.
  const Integer rc = RemapCol(ACol);
  if (!IsEditableInt(rc, ARow)) return;
  // The block of the real cell, as the view shows it (a display column read
  // as a real one would name a cell of another column, another block); the
  // open edit's own cell, also once rows shown above it inside its block
  // made another cell the block's base.
  const TPoint b = EditedCell(rc, ARow);
  // The text editor hands over its text as it changes: the cell takes it
  // in its own form.
  if (TZuvInplaceEdit* ed = GetInplaceEditor(); ed && ed->HandingText()) {
    TStringGrid::SetEditText(b.X, b.Y, ed->CellForm(Value));
    return;
  }
  TStringGrid::SetEditText(b.X, b.Y, Value);
}

void TZorOdudazEviv::HideCellEdit() { HideEditControl(GetColEx(), GetRowEx()); }

void TZorOdudazEviv::ShowCellEdit() {
  if (!GetOptions().Contains(goEditing) && FMouseActions->RangeSelectAndEdit)
    SetOptions(GetOptions() + TGridOptions{goEditing});
  if (HandleAllocated()) SendMessageW(GetHandle(), WM_KEYDOWN, VK_F2, 0);
}

void TZorOdudazEviv::RestoreCache() {
  auto own = EditWritesOwnCell();
  SetCellEx(GetRealCol(), GetRowEx(), FEdit.TextBefore());
  RepaintCell(GetColEx(), GetRowEx());
}

void TZorOdudazEviv::DoneEditing(Integer ACol, Integer ARow) {
  const bool helper = FFocusHelper->GetEnabled();
  if (helper) HideFocusHelper();
  if (OnEditingDone) OnEditingDone(this);
  if (helper) ShowFocusHelper(CellRect(GetColEx(), GetRowEx()));
  HideInplaceEdit();
  if (HandleAllocated()) PostMessageW(GetHandle(), ZevIror::WM_GRIDEDITDONE, WPARAM(ACol), LPARAM(ARow));
}

void TZorOdudazEviv::DoneInplaceEdit(Word& Key, TShiftState Shift) {
  auto block = SetForScope(FBlockFocus, true);
  FEditing = false;
  HideInplaceEdit();
  AppendOnArrowDown(Key);
  if (Key == VK_TAB || (Key >= VK_LEFT && Key <= VK_DOWN)) KeyDown(Key, Shift);
  {
    auto alwaysEdit = SetForScope(FNavigation->AlwaysEdit, false);
    if (CanFocus()) SetFocus();
    if (Key == VK_RETURN)
      AdvanceEdit(GetColEx(), GetRowEx(), false, true, !GridEditorKeys::ShiftHeld(), false, false);
  }
}

// ---- cell selection and the editing switch ---------------------------------------------------

bool TZorOdudazEviv::EndEditForPress(Integer ACol, Integer ARow) {
  if (!EditMode || !FEditing || FValidating || IsDesigning()) return true;
  if (ACol == GetColEx() && ARow == GetRowEx()) return true;
  if (EndOpenEdit()) return true;
  // The release of the refused press is void.
  FPressRefused = true;
  return false;
}

bool TZorOdudazEviv::EndOpenEdit() {
  if (!EditMode || !FEditing || FValidating) {
    HideInplaceEdit();
    return true;
  }
  if (ValidateCell(OpenEditorValue())) {
    HideInplaceEdit();
    return true;
  }
  // The refused value stays in the editor for correcting, beside its
  // balloon, never in the cell (an editor that writes as it is typed into
  // would put it there as it is shown).
  auto showing = SetForScope(FEditStart, true);
  if (auto* e = dynamic_cast<IGridCellEditor*>(EditCtrl))
    e->ShowCellText(FNewCellText);
  else if (TZuvInplaceEdit* ed = GetInplaceEditor(); ed && ed->Visible())
    ed->ShowText(FNewCellText);
  return false;
}

// ---- the program's calls and the open edit ---------------------------------------------------

Integer TZorOdudazEviv::RowOfKey(uint64_t Key, Integer Near) {
  if (!Key) return -1;
  const Integer n = std::min(GetRowCountEx(), Integer(FData.size()));
  // From where the record stood outwards: a call that left it in place
  // costs one look, one that moved it as many as it moved it.
  for (Integer d = 0; Near - d >= 0 || Near + d < n; ++d) {
    if (Near - d >= 0 && Near - d < n && PeekRowKey(Near - d) == Key) return Near - d;
    if (d > 0 && Near + d >= 0 && Near + d < n && PeekRowKey(Near + d) == Key) return Near + d;
  }
  return -1;
}

Integer TZorOdudazEviv::EditRecordRow() { return RowOfKey(FEdit.RowKey(), FEdit.Row()); }

namespace {
// The stored text of the cell (real column c, display row r), nullptr for a
// cell the storage does not hold.
template <class Rows>
UnicodeString* StoredText(Rows& Data, Integer c, Integer r) {
  if (r < 0 || c < 0 || size_t(r) >= Data.size() || size_t(c) >= Data[size_t(r)].Texts.size()) return nullptr;
  return &Data[size_t(r)].Texts[size_t(c)];
}
}  // namespace

void TZorOdudazEviv::FollowBegins(bool EditOpen) {
  FFollowCurrent = {};
  FTypedAside.reset();
  if (IsDestroying()) return;
  // The typed text stands in its cell while the edit is open, but it is not
  // the cell's value until the edit ends: the call sorts, filters and
  // groups by the text the cell held before. Set aside in the storage
  // itself, as no change of the cell: nothing is repainted, filled again or
  // counted as new content (the search box's levels hold).
  if (EditOpen)
    if (UnicodeString* text = StoredText(FData, FEdit.Col(), EditRecordRow()); text && *text != FEdit.TextBefore()) {
      FTypedAside = std::move(*text);
      *text = FEdit.TextBefore();
    }
  // The current cell with the selection on it alone, in the normal area.
  const TGridCoord cur = FCurrent, anchor = TCustomGrid::FAnchor;
  if (cur.X != anchor.X || cur.Y != anchor.Y || SelectionParked() || IsSelectionHidden()) return;
  if (cur.Y < TStringGrid::GetFixedRows() || cur.Y >= GetRowCountEx() - FFixedFooters) return;
  if (cur.X < TStringGrid::GetFixedCols() || cur.X >= GetColCountEx()) return;
  FFollowCurrent = {RowKey(cur.Y), RemapCol(cur.X), cur.Y};
}

std::optional<UnicodeString> TZorOdudazEviv::SetTypedAside() {
  // (Inside a held call the text is aside already: the cell holds the text before.)
  if (!EditMode || !FEdit.IsOpen() || IsDestroying()) return std::nullopt;
  UnicodeString* text = StoredText(FData, FEdit.Col(), EditRecordRow());
  if (!text || *text == FEdit.TextBefore()) return std::nullopt;
  std::optional<UnicodeString> aside = std::move(*text);
  *text = FEdit.TextBefore();
  return aside;
}

void TZorOdudazEviv::PutTypedBack(std::optional<UnicodeString>& Aside) {
  if (!Aside || !EditMode || !FEdit.IsOpen() || IsDestroying()) return;
  // Not over a cell the edit's ending or the program wrote meanwhile.
  if (UnicodeString* text = StoredText(FData, FEdit.Col(), EditRecordRow()); text && *text == FEdit.TextBefore())
    *text = std::move(*Aside);
}

void TZorOdudazEviv::FollowEnds() {
  const TFollowCurrent noted = std::exchange(FFollowCurrent, {});
  FMovesNoted = FData.Moves();
  if (EditMode && FEdit.IsOpen()) {
    EditFollowsRecord();
    FTypedAside.reset();
    return;
  }
  // An edit the call ended wrote what it had to.
  FTypedAside.reset();
  if (!noted.Key || IsDestroying() || SelectionParked() || IsSelectionHidden()) return;
  const Integer row = RowOfKey(noted.Key, noted.Row);
  if (row < TStringGrid::GetFixedRows() || row >= GetRowCountEx() - FFixedFooters) return;
  // Its column where it is shown; else (hidden, removed, the node column
  // while nodes stand) the column the call left current.
  Integer col = noted.Col >= 0 && noted.Col < GetAllColCount() &&
                        (size_t(noted.Col) >= FVisibleCol.size() || FVisibleCol[size_t(noted.Col)])
                    ? RemapColInv(noted.Col)
                    : -1;
  if (col < TStringGrid::GetFixedCols() || col >= GetColCountEx() ||
      (col == 0 && FNumNodes > 0 && !GetOptions().Contains(goRowSelect)))
    col = FCurrent.X;
  const TGridCoord anchor = TCustomGrid::FAnchor;
  if (col < 0 || col >= GetColCountEx() ||
      (FCurrent.X == col && FCurrent.Y == row && anchor.X == col && anchor.Y == row))
    return;
  const TGridCoord from = FCurrent;
  FCurrent = {col, row};
  TCustomGrid::FAnchor = FCurrent;
  CurrentMovedFrom(from, anchor);
}

void TZorOdudazEviv::CurrentMovedFrom(TGridCoord From, TGridCoord Anchor) {
  // The lines of the cells the current cell and the selection left and the
  // ones it stands on now, with their headings: the call painted what it
  // changed itself, and a whole repaint per call costs more than the call.
  TGridRect left;
  left.Left = std::min(From.X, Anchor.X);
  left.Top = std::min(From.Y, Anchor.Y);
  left.Right = std::max(From.X, Anchor.X);
  left.Bottom = std::max(From.Y, Anchor.Y);
  InvalidateGridRect(left);
  InvalidateRow(From.Y);
  InvalidateCol(From.X);
  InvalidateRow(FCurrent.Y);
  InvalidateCol(FCurrent.X);
}

bool TZorOdudazEviv::PutEditOnRecord() {
  if (!EditMode || !FEdit.IsOpen()) return false;
  const Integer row = EditRecordRow(), rc = FEdit.Col();
  if (row < 0 || rc < 0 || rc >= GetAllColCount() || (size_t(rc) < FVisibleCol.size() && !FVisibleCol[size_t(rc)]))
    return false;
  const Integer col = RemapColInv(rc);
  if (col < 0 || col >= GetColCountEx()) return false;
  FEdit.MovedTo(rc, row);
  if (FCurrent.X != col || FCurrent.Y != row) {
    const TGridCoord from = FCurrent, anchor = TCustomGrid::FAnchor;
    FCurrent = {col, row};
    TCustomGrid::FAnchor = FCurrent;
    CurrentMovedFrom(from, anchor);
  }
  // The validation's cell is the edit's, compared with the text the edit
  // began with (the call may have entered other cells meanwhile).
  FOldCol = col;
  FOldRow = row;
  FOldCellText = FEdit.TextBefore();
  FOldCellTextWide = ZezOdor::DecodeWideStr(FEdit.TextBefore());
  if (!EditCtrl) {
    FInplaceCol = col;
    FInplaceRow = row;
    if (TZuvInplaceEdit* ed = GetInplaceEditor()) ed->CellMoved(col, row);
  }
  return true;
}

void TZorOdudazEviv::PlaceOpenEditor() {
  if (!EditMode || IsDestroying()) return;
  // A call that left the cell where it was (an append) moves no window.
  if (EditCtrl) {
    const TRect r = CellRect(GetColEx(), GetRowEx());
    if (EditCtrl->GetBoundsRect() != TRect(r.Left, r.Top, r.Right, r.Bottom))
      EditCtrl->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  } else if (TInplaceEdit* ed = TCustomGrid::GetInplaceEditor(); GetEditorMode() && ed) {
    if (!ed->Visible() || !ed->PosEqual(TCustomGrid::CellRect(FCurrent.X, FCurrent.Y))) UpdateEdit();
  }
}

void TZorOdudazEviv::EditFollowsRecord() {
  if (!EditMode || !FEdit.IsOpen() || FHidingEdit || IsDestroying()) return;
  try {
    if (!PutEditOnRecord()) {
      // The record left the view without a call that ends the edit first:
      // nothing of the edit may land in another record, and no call may do
      // that (it cancels the typing).
      EditRecordLost();
      FEditing = false;
      FEdit.Cancel();
      EndEditByProgram();
      return;
    }
    // The typed text back into the cell, unless the call wrote the cell:
    // that is the program's write of the edited cell, as any other.
    if (UnicodeString* text = StoredText(FData, FEdit.Col(), FEdit.Row()); text && *text != FEdit.TextBefore()) {
      const bool typed = FTypedAside.has_value() || OpenEditorTouched();
      FTypedAside.reset();
      ProgramWroteCell(FEdit.Col(), FEdit.Row(), *text, typed);
    } else if (text && FTypedAside) {
      *text = std::move(*FTypedAside);
    }
    FTypedAside.reset();
    PlaceOpenEditor();
  } catch (...) {
  }
}

bool TZorOdudazEviv::OpenEditorTouched() {
  if (!EditMode) return false;
  if (auto* e = dynamic_cast<IGridCellEditor*>(EditCtrl)) return FEdit.IsFilled() && !FEdit.Untouched(*e);
  if (TZuvInplaceEdit* ed = GetInplaceEditor(); !EditCtrl && ed && ed->HandleAllocated() && GetEditorMode())
    return ed->CellValue() != FEdit.TextBefore();
  return false;
}

bool GridEditFocus::KeysWithGridOrEdit(TZorOdudazEviv* G) { return GridOrEditWindow(G, GetFocus()); }

bool GridEditFocus::GridOrEditWindow(TZorOdudazEviv* G, HWND f) {
  if (!G->HandleAllocated()) return false;
  const HWND grid = G->GetHandle();
  TWinControl* edit = G->EditCtrl;
  const HWND ctl = edit && edit->HandleAllocated() ? edit->GetHandle() : nullptr;
  const HWND root = GetAncestor(grid, GA_ROOT);
  return f && (f == grid || IsChild(grid, f) || (ctl && (f == ctl || IsChild(ctl, f))) ||
               (GetAncestor(f, GA_ROOT) != root && GetWindow(GetAncestor(f, GA_ROOT), GW_OWNER) == root));
}

void TZorOdudazEviv::EndEditByProgram() {
  if (!EditMode || FHidingEdit || FValidating || IsDestroying()) return;
  auto released = SetForScope(FEditorHeld, 0);
  // The keyboard stays with the grid when the edit had it.
  const bool keys = GridEditFocus::KeysWithGridOrEdit(this);
  const bool onRecord = PutEditOnRecord();
  // An editor whose value the grid reads and that holds the text the edit
  // began with is left without validation and without a write; any other
  // ends as hiding ends it, through validation, while its cell is still
  // where the editor stands.
  bool untouched = !onRecord;
  // (Inside an update lock the text editor's window reads as hidden.)
  TZuvInplaceEdit* ed = EditCtrl ? nullptr : GetInplaceEditor();
  const bool text = ed && ed->HandleAllocated() && GetEditorMode();
  if (auto* e = dynamic_cast<IGridCellEditor*>(EditCtrl))
    untouched = untouched || FEdit.ValueOf(*e) == FEdit.TextBefore();
  else if (text)
    untouched = untouched || ed->CellValue() == FEdit.TextBefore();
  if (untouched) {
    FEditing = false;
    FEdit.Cancel();
  } else if (text && FEditing) {
    // The text editor's value is validated here, not by the focus it
    // leaves behind.
    ValidateCell(ed->CellValue());
  }
  HideInplaceEdit();
  // A refused value opens the editor again for correcting, which the record
  // leaving the view does not allow: the cell keeps what it had. Inside an
  // update lock that editor is only asked for (it would open when the lock
  // ends, on a cell the edit no longer knows): nothing of it stays.
  if (EditMode) {
    FEditing = false;
    FEdit.Cancel();
    HideInplaceEdit();
  }
  FEditing = false;
  if (!EditMode) HideEditor();
  if (keys && HandleAllocated() && GetFocus() != GetHandle() && CanFocus()) SetFocus();
}

void TZorOdudazEviv::RowsLeaveView(const std::function<bool(Integer)>& Leaves) {
  if (!EditMode || !FEdit.IsOpen() || FHidingEdit || FValidating) return;
  const Integer r = EditRecordRow();
  if (r < 0) {
    // Gone already, with nothing ended: no call may leave it so.
    EditRecordLost();
    EndEditByProgram();
  } else if (Leaves(r)) {
    EndEditByProgram();
  }
}

void TZorOdudazEviv::ColsLeaveView(const std::function<bool(Integer)>& Leaves) {
  if (!EditMode || !FEdit.IsOpen() || FHidingEdit || FValidating) return;
  if (Leaves(FEdit.Col())) EndEditByProgram();
}

void TZorOdudazEviv::EditRecordLost() {
  ++FEditsLost;
  assert(!"an edit's record left the view without the edit ending first");
}

void TZorOdudazEviv::NoteStorageMoves() {
  // (The watched cell is set exactly while an edit is open.)
  const uint64_t moves = FData.Moves();
  if (moves != FMovesNoted && FEditFollow == 0 && FEditCellCol >= 0) ++FUnfollowedMoves;
  FMovesNoted = moves;
}

uint64_t TZorOdudazEviv::UnfollowedStorageMoves() {
  NoteStorageMoves();
  return FUnfollowedMoves;
}

void TZorOdudazEviv::WatchEditCell() {
  const bool open = FEdit.IsOpen() && FEdit.Col() >= 0 && FEdit.Row() >= 0;
  // What moved while the edit that ends now was open is counted; an edit
  // that begins starts from the storage as it stands.
  if (open != (FEditCellCol >= 0)) NoteStorageMoves();
  FEditCellCol = open ? FEdit.Col() : -1;
  FEditCellRow = open ? FEdit.Row() : -1;
}

void TZorOdudazEviv::EditCellWritten(Integer ACol, Integer ARow) {
  // The edit's own writes; a held call's writes are seen when it is over
  // (its rows may stand anywhere meanwhile).
  if (FEditUpdate > 0 || FEditOwnWrites > 0 || FValidating || FHidingEdit || FEditFollow > 0) return;
  if (!EditMode || !FEdit.IsOpenAt(ACol, ARow) || FEdit.Cancelled() || IsDestroying()) return;
  ProgramWroteCell(ACol, ARow, GetGridCell(ACol, ARow), OpenEditorTouched());
}

void TZorOdudazEviv::ProgramWroteCell(Integer ACol, Integer ARow, const UnicodeString& Value, bool Typed) {
  // The program's value is what the edit began with now: an untouched
  // editor shows it and stays untouched; a typed one keeps the user's text,
  // whose Enter records one step from the program's value, whose Esc
  // leaves the program's value.
  FEdit.SetTextBefore(Value);
  if (FOldRow == ARow && RemapCol(FOldCol) == ACol) FOldCellText = Value;
  if (Typed) {
    FEdit.TypedOver();
    return;
  }
  auto showing = SetForScope(FEditStart, true);
  if (auto* e = dynamic_cast<IGridCellEditor*>(EditCtrl)) {
    e->ShowCellText(Value);
    FEdit.Filled(*e);
  } else if (TZuvInplaceEdit* ed = GetInplaceEditor(); !EditCtrl && ed && ed->HandleAllocated() && GetEditorMode()) {
    ed->ShowText(GetEditText(GetColEx(), GetRowEx()));
  }
}

bool TZorOdudazEviv::SelectCell(Integer ACol, Integer ARow) {
  const TGridRect oldSel = GetSelectionEx();
  if (ACol < 0 || ARow < 0) return false;
  const bool rowIndicator = FRowIndicator && !FRowIndicator->Empty() && GetFixedColsEx() > 0;
  if (FForceSel) {
    if (rowIndicator) {
      RepaintCell(0, GetRowEx());
      RepaintCell(0, ARow);
    }
    return true;
  }
  if (!GetParent()) return true;
  // The node column is the nodes' while they stand: no move lands there, and
  // one refused for it leaves an open edit alone (F2 on a block whose first
  // cell lies there opens the block's editor in place, as Enter does).
  if (ACol == 0 && FNumNodes > 0 && !GetOptions().Contains(goRowSelect)) return false;
  const Integer col = GetColEx(), row = GetRowEx();
  const bool leaving = ACol != col || ARow != row;

  // A pending edit is validated before its cell may be left, whichever
  // editor holds it; a refusal keeps the cell and the open editor.
  if (leaving && FEditing && !FValidating && EditMode && FEditorHeld == 0) {
    const UnicodeString orgStr = FEdit.TextBefore();
    const UnicodeString value = OpenEditorValue();
    if (EditCtrl) FEdit.WriteValue(value);
    if (!ValidateCell(value)) {
      FEdit.SetTextBefore(orgStr);
      return false;
    }
    // What an accepted value shows is the editor's to say (the rich text is
    // not loaded again: it would stream out in another form, a second change).
    if (auto* e = dynamic_cast<IGridCellEditor*>(EditCtrl)) e->Accepted(0);
    if (TZuvInplaceEdit* ed = GetInplaceEditor(); ed && ed->Visible()) ed->ShowText(GetCurrentCell());
    HideInplaceEdit();
  }

  bool canChange = true, result = false;
  FEditText = GetCellEx(RemapCol(ACol), ARow);
  if (FFloatingFooter->GetVisible()) {
    const TFooterStyle fs = FFloatingFooter->GetFooterStyle();
    const Integer limit = GetClientRect().Bottom - FFloatingFooter->GetHeight() + 2;
    if (fs == fsFixedLastRow) {
      if (!IsDSEdit()) {
        if (ARow >= GetTopRow() + GetVisibleRowCount())
          SetTopRow(std::max(GetFixedRowsEx(), ARow - GetVisibleRowCount() + GetFixedRowsEx()));
        if (CellRect(ACol, ARow).Bottom > limit && ARow < GetRowCountEx() - 1) SetTopRow(GetTopRow() + 1);
        if (ARow == GetRowCountEx() - 1) return false;
      }
    } else {
      if (FFooterPanel) FFooterPanel->Invalidate();
      if (CellRect(ACol, ARow).Bottom > limit && ARow < GetRowCountEx()) SetTopRow(GetTopRow() + 1);
    }
  }
  const Integer ECol = RemapCol(ACol);
  // The open edit's own cell stays current when a block covers it since
  // (rows the program showed above it inside its block).
  if (!IsBaseCell(ECol, ARow) && !FEdit.IsOpenAt(ECol, ARow)) {
    const TPoint b = BaseCell(ECol, ARow);
    MoveColRow(DisplColIndex(b.X), b.Y, true, true);
    RepaintCell(DisplColIndex(b.X), b.Y);
    if (FMouseActions->DirectEdit || (FControlLook->GetDropDownAlwaysVisible() && HasCombo(b.X, b.Y, edNone)))
      ShowEditor();
    return false;
  }
  if (FUseEnabledRows && FNavigation->SkipDisabledRows && !GetRowEnabled(ARow)) return false;

  const Integer OSC = oldSel.Left, OSR = oldSel.Top, OCol = col, ORow = row;
  UnicodeString orgCellVal = GetCellEx(ECol, ARow);
  TZuvInplaceEdit* ed = GetInplaceEditor();
  const bool isNormalEdit = ed && ed->HandleAllocated() && GetFocus() == ed->GetHandle();
  const TGridOptions opt = GetOptions();
  const bool editing = opt.Contains(goEditing);
  if (HasStaticEdit(ECol, ARow)) {
    bool canEdit = true;
    GetCellReadOnly(ECol, ARow, canEdit);
    if (!FEditDisable) FEditDisable = !canEdit && (editing || FMouseActions->RangeSelectAndEdit);
    if (!editing && !opt.Contains(goRowSelect) && canEdit) {
      FEditChange = true;
      SetOptions(GetOptions() + TGridOptions{goEditing});
    }
  } else {
    bool canEdit = editing || FEditDisable;
    GetCellReadOnly(ECol, ARow, canEdit);
    if (canEdit && FMouseActions->DirectEdit) {
      EditControl = DefaultEditor;
      if (GetEditorNone(ECol, ARow)) canEdit = false;
    }
    if (FMouseActions->GetEditOnDblClickOnly()) canEdit = false;
    if (canEdit) {
      FEditDisable = false;
      if (!editing) {
        FEditChange = true;
        if (!FEditing) InitValidate(ACol, ARow);
        if (GetOptions().Contains(goRowSelect) && FMouseActions->RangeSelectAndEdit)
          SetOptions(GetOptions() - TGridOptions{goRowSelect});
        SetOptions(GetOptions() + TGridOptions{goEditing});
      }
      if (FEditing && leaving) {
        HideInplaceEdit();
        orgCellVal = GetCellEx(ECol, ARow);
      }
    } else {
      if (FEditing && leaving) {
        HideInplaceEdit();
        orgCellVal = GetCellEx(ECol, ARow);
      }
      if (editing && FEditorHeld == 0) {
        EditMode = false;
        FEditDisable = true;
        FEditChange = true;
        SetOptions(GetOptions() - TGridOptions{goEditing});
        SetEditorMode(false);
      }
    }
  }

  // A move by the program's call the edit follows through validates
  // nothing and leaves the edit's text alone.
  if (FEditing && !isNormalEdit && !FValidating && FEditorHeld == 0) {
    const UnicodeString orgStr = FEdit.TextBefore();
    // The value is the edit's, in the cell it was typed into.
    const UnicodeString typed = EditedCellText(RemapCol(FOldCol), FOldRow);
    if (IsWideCell(RemapCol(col), row)) {
      FEditWideText = ZezOdor::DecodeWideStr(typed);
      result = ValidateCellWide(FEditWideText);
    } else {
      result = ValidateCell(typed);
    }
    canChange = true;
    DoCellChanging(ACol, ARow, canChange);
    if (!canChange) result = false;
    if (result) result = TBaseGrid::SelectCell(ACol, ARow);
    if (!result) orgCellVal = orgStr;
  } else {
    if (EditMode && FNavigation->AlwaysEdit && !FValidating && leaving) HideInplaceEdit();
    DoCellChanging(ACol, ARow, canChange);
    if (IsFixed(ACol, ARow) || !canChange)
      result = (canChange && GetOptions().Contains(goRowSelect)) ||
               (FFixedRowAlways && GetRowCountEx() == GetFixedRowsEx());
    else
      result = TBaseGrid::SelectCell(ACol, ARow);
  }

  if (rowIndicator) {
    RepaintCell(0, ORow);
    RepaintCell(0, ARow);
  }
  // Only a move that happens is reported.
  if (result && FISelect) FISelect->CellSelected(GetColEx(), ARow);
  if (FActiveCellShow) {
    UpdateActiveCells(OCol, ORow, ACol, ARow);
    if (OSC != OCol && OSR != ORow) UpdateActiveCells(OSC, OSR, ACol, ARow);
  }
  if (GetActiveRowShow()) {
    RepaintRow(ARow);
    RepaintRow(OSR);
  }
  if (SelectionRectangle) {
    const TGridRect s = GetSelectionEx();
    RepaintRect(TRect(s.Left, s.Top, s.Right, s.Bottom));
  }
  if (result && !IsLoading() && FOldRowSel != ARow && OnRowChanged) {
    OnRowChanged(this, FOldRowSel, ARow);
    FOldRowSel = ARow;
  }
  if (HasCustomCellBorder())
    RepaintRect(TRect(GetFixedRowsEx(), oldSel.Top, GetFixedRowsEx() + GetVisibleColCount(), oldSel.Bottom));
  if (FEditorHeld == 0) FEdit.SetTextBefore(orgCellVal);
  return result;
}

void TZorOdudazEviv::DoCellChanging(Integer ACol, Integer ARow, bool& CanChange) {
  if (FBlockCellChanging) return;
  const Integer col = GetColEx(), row = GetRowEx();
  if (ACol != col && OnColChanging) OnColChanging(this, col, ACol, CanChange);
  if (ARow != row && OnRowChanging) OnRowChanging(this, row, ARow, CanChange);
  if ((ACol != col || ARow != row) && OnCellChanging && !FDisableChange)
    OnCellChanging(this, row, col, ARow, ACol, CanChange);
}

void TZorOdudazEviv::UpdateActiveCells(Integer co, Integer ro, Integer cn, Integer rn) {
  const Integer fr = GetFixedRowsEx(), fc = GetFixedColsEx();
  if (fr > 0) RepaintCell(co, fr - 1);
  if (fc > 0) RepaintCell(fc - 1, ro);
  if (fr > 0) RepaintCell(cn, fr - 1);
  if (fc > 0) RepaintCell(fc - 1, rn);
}

// ---- showing an editor control --------------------------------------------------------------

void TZorOdudazEviv::ShowEditControl(Integer ACol, Integer ARow) {
  FEditing = true;
  FSpecialEditor = true;
  FEditActive = true;
  TEditorPlacement p;
  p.R = CellRect(ACol, ARow);
  if (UseRightToLeftAlignment()) p.R.Left += 1;
  p.OCol = ACol;
  p.ACol = RemapCol(ACol);
  p.ARow = ARow;
  p.CellWidth = p.R.Right - p.R.Left - 1;
  p.CellHeight = p.R.Bottom - p.R.Top - 1;
  CellLookToCanvas(ACol, GetRowEx());
  p.EditColor = GetCanvas()->GetBrush()->GetColor();
  p.EditFont = GetCanvas()->GetFont();
  p.Value = FEdit.FillText(GetEditText(ACol, ARow));
  FGridState = gsNormal;
  EditCtrl = nullptr;
  if (EditControl != edCustom) FLastValidation = true;
  // The start character goes to the editor this shows, or nowhere.
  auto clearStart = ScopeExit([this] { FEdit.DropStartChar(); });
  TGridEditorKind* kind = GridEditorKinds::Find(EditControl);
  if (!kind) {
    // No editor serves the kind: nothing opens and edit mode ends. So it is
    // with edDataCheckBox: a data check box is edited by its click (a cell
    // with one never gets here), and a cell without one has nothing to edit.
    EditMode = false;
    FEditing = false;
    FEditActive = false;
    FSpecialEditor = false;
    return;
  }
  kind->Show(this, EditControl, p);
  // What the editor shows before the user touches it; then the character
  // that opened it, typed into it.
  if (auto* e = dynamic_cast<IGridCellEditor*>(EditCtrl); e && EditMode && !FEdit.IsFilled()) FEdit.Filled(*e);
  if (EditMode) FEdit.DeliverStartChar();
}

// ---- combo item lists -------------------------------------------------------------------------

void TZorOdudazEviv::ClearComboString() {
  if (EditCombo) EditCombo->GetItems()->Clear();
}

void TZorOdudazEviv::AddComboString(const UnicodeString& s) {
  if (EditCombo) EditCombo->GetItems()->Add(s);
}

void TZorOdudazEviv::AddComboStringObject(const UnicodeString& s, TObject* AObject) {
  if (EditCombo) EditCombo->GetItems()->AddObject(s, AObject);
}

bool TZorOdudazEviv::RemoveComboString(const UnicodeString& s) {
  if (!EditCombo) return false;
  const Integer i = EditCombo->GetItems()->IndexOf(s);
  if (i < 0) return false;
  EditCombo->GetItems()->Delete(i);
  return true;
}

bool TZorOdudazEviv::SetComboSelectionString(const UnicodeString& s) {
  if (!EditCombo) return false;
  const Integer i = EditCombo->GetItems()->IndexOf(s);
  if (i < 0) return false;
  FComboIdx = i;
  return true;
}

void TZorOdudazEviv::SetComboSelection(Integer idx) {
  FComboIdx = idx;
  FForceComboSel = true;
}

Integer TZorOdudazEviv::GetComboCount() { return EditCombo ? EditCombo->GetItems()->GetCount() : 0; }

void TZorOdudazEviv::SetComboIndex(Integer ACol, Integer ARow, Integer Value) {
  DoGetEditorProp(ACol, ARow, nullptr);
  if (EditCombo) SetCellEx(ACol, ARow, EditCombo->GetItems()->Get(Value));
}

Integer TZorOdudazEviv::GetComboIndex(Integer ACol, Integer ARow) {
  DoGetEditorProp(ACol, ARow, nullptr);
  return EditCombo ? EditCombo->GetItems()->IndexOf(GetCellEx(ACol, ARow)) : -1;
}

// ---- listeners and hooks ---------------------------------------------------------------------

void TZorOdudazEviv::RegisterSelListener(ITZorOdudazEvivSelect* AListener) {
  if (AListener) AListener->AddRef();
  if (FISelect) FISelect->Release();
  FISelect = AListener;
}

void TZorOdudazEviv::UnRegisterSelListener(ITZorOdudazEvivSelect*) {
  if (FISelect) FISelect->Release();
  FISelect = nullptr;
}

// A hook for descendants that adjust a selection rectangle.
void TZorOdudazEviv::UpdateOnSelection(TGridRect&) {}

void TZorOdudazEviv::DoCheckBoxClick(Integer ACol, Integer ARow, bool AState) {
  if (OnCheckBoxClick) OnCheckBoxClick(this, ACol, ARow, AState);
}

void TZorOdudazEviv::DoClickCell(Integer ARow, Integer ACol) {
  if (OnClickCell) OnClickCell(this, ARow, ACol);
}

void TZorOdudazEviv::DoClickSort(Integer ACol) {
  if (OnClickSort) OnClickSort(this, ACol);
}

void TZorOdudazEviv::DoClipboardPasteDone(const TGridRect& CellRect) {
  if (OnClipboardPasteDone) OnClipboardPasteDone(this, CellRect);
}

void TZorOdudazEviv::DoGetPrintPageNum(Integer PageNum, Integer PageNumCol, UnicodeString& Value) {
  if (OnPrintGetPageNum) OnPrintGetPageNum(this, PageNum, PageNumCol, Value);
}

void TZorOdudazEviv::DoCellScroll(Integer, Integer, Integer ScrollPosition, Integer ScrollMin, Integer ScrollMax) {
  if (OnScrollCell) OnScrollCell(this, FScrollCol, FScrollRow, ScrollPosition, ScrollMin, ScrollMax);
}

void TZorOdudazEviv::DoStartBlockFocus() {
  if (OnStartBlockFocus) OnStartBlockFocus(this);
}

void TZorOdudazEviv::DoEndBlockFocus() {
  if (OnEndBlockFocus) OnEndBlockFocus(this);
}

bool TZorOdudazEviv::CanShowSelection() {
  if (!FShowSelection) return false;
  if (!AutoHideSelection) return true;
  return HandleAllocated() && GetFocus() == GetHandle();
}

// A hook called after F2.
void TZorOdudazEviv::DoF2Edit() {}
void TZorOdudazEviv::OnNavigationChanged(TObject*) {}
void TZorOdudazEviv::OnMouseActionsChanged(TObject*) {}
void TZorOdudazEviv::OnMouseActionsInvalidate(TObject*) { Invalidate(); }
void TZorOdudazEviv::OnMouseActionsDisableEdit(TObject*) { SetOptions(GetOptions() - TGridOptions{goEditing}); }
void TZorOdudazEviv::OnMouseActionsIsDesigning(TObject*, bool& IsDesigning) { IsDesigning = FDesignTime; }

void TZorOdudazEviv::DoComboDropDown(Integer ARow, Integer ACol) {
  if (OnComboDropDown) OnComboDropDown(this, ARow, ACol);
}
