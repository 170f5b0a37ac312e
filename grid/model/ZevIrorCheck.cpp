// Check boxes, radio buttons, radio groups, balloons and expandable cells:
// adding and removing them, reading, setting and toggling their state (with
// events, grouping and undo) and the hit test for a click on a check box.
// Columns are real columns; rows are display rows unless a member says that
// it takes a real row.
#include "grid/model/CellGraphic.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/UndoRedo.h"
#include "grid/model/ZevIror.h"
#include "vcl/Math.h"

namespace {
// This set decides what counts as a check box when one is looked for, toggled or hit by the mouse;
// a caller that also wants radio kinds adds them itself.
const TCellTypes kCheckKinds{ctCheckBox, ctDataCheckBox, ctVirtCheckBox, ctRowCheckBox, ctTriStateCheckBox};
// The state of these kinds lives outside the graphic: in the cell's text for the data and virtual
// kinds, in the row's selection for the row kind.
const TCellTypes kDataCheckKinds{ctDataCheckBox, ctVirtCheckBox, ctRowCheckBox};
// The kinds a balloon can be attached to. Radio buttons keep their group in
// the field that marks an attached balloon, so they take none.
const TCellTypes kBalloonHosts{ctIcon, ctCheckBox, ctDataCheckBox};

TCellVAlign CellVAlignOf(TVAlignment va) {
  switch (va) {
    case vtaCenter: return vaCenter;
    case vtaBottom: return vaBottom;
    default: return vaTop;
  }
}
}  // namespace

// Hidden columns and rows count as valid: with 5 columns shown and 2 hidden, indexes 0 to 6 pass
// and 7 throws. AddCheckBox and AddRadioButtonGroup call this before they create a graphic, so a
// bad index leaves the grid unchanged.
void TZorOdudazEviv::CheckCellIndex(Integer ACol, Integer ARow) {
  if (ACol < 0 || ARow < 0 || ACol >= GetColCountEx() + FNumHidden || ARow >= GetRowCountEx() + NumHiddenRows())
    throw Exception(L"Invalid cell");
}

// The graphic of a cell given by real row: from the hidden-row store when
// rows are hidden.
TCellGraphic* TZorOdudazEviv::RealRowGraphic(Integer ACol, Integer ARealRow) {
  // Column 0 under HotmailRowSelect goes through GetCellGraphic even while rows are hidden, which
  // is why the real row is mapped to its display row first.
  if (NumHiddenRows() == 0 || (ACol == 0 && FMouseActions->HotmailRowSelect))
    return GetCellGraphic(ACol, RemapRow(ARealRow));
  // A record without cell properties, or with a graphic object of another type, ends as null
  // through the casts, so callers must test the result before they use it.
  auto* cp = dynamic_cast<TCellProperties*>(GetAllGraphicsObject(ACol, ARealRow));
  return cp ? dynamic_cast<TCellGraphic*>(cp->FGraphicObject) : nullptr;
}

// Editability asked by a toggle that comes from the user.
bool TZorOdudazEviv::ToggleAllowedFromEdit(Integer ACol, Integer ARow, bool FromEdit, bool AlwaysActive) {
  // The flag passed to GetCellReadOnly is read as "may edit", the reverse of what the method's
  // name suggests: it starts as true, and the toggle is refused when it comes back false. A toggle
  // made by code (FromEdit false) skips the question.
  if (!FromEdit || AlwaysActive) return true;
  bool canEdit = true;
  GetCellReadOnly(ACol, ARow, canEdit);
  return canEdit;
}

// ---- check boxes -------------------------------------------------------------------------------

void TZorOdudazEviv::AddCheckBox(Integer ACol, Integer ARow, bool State, bool Data) {
  CheckCellIndex(ACol, ARow);
  CreateCellGraphic(ACol, ARow)->SetCheckBox(State, Data, true, haBeforeText, CellVAlignOf(VAlignment));
  // A plain box keeps its state in the graphic, so the text of its cell is left alone.
  if (!Data) return;
  // The cell's own text becomes its state: under a merged block, writing
  // the block's would overwrite the text of the block's first cell, maybe
  // in another column.
  const UnicodeString text = GetOwnCellEx(ACol, ARow);
  // A check word already in the cell wins over State: a cell that holds CheckFalse keeps it even
  // when State is true. Any other text is replaced by the word for State.
  if (text != CheckTrue && text != CheckFalse) SetOwnCellText(ACol, ARow, State ? CheckTrue : CheckFalse);
}

// Virtual and row check boxes stay in place although HasCheckBox reports them, so
// RemoveCheckBoxColumn passes over them as well.
void TZorOdudazEviv::RemoveCheckBox(Integer ACol, Integer ARow) {
  const TCellType t = GetCellType(ACol, ARow);
  if (t != ctCheckBox && t != ctDataCheckBox && t != ctTriStateCheckBox) return;
  // An attached balloon's list goes with the graphic.
  FreeCellGraphic(ACol, ARow);
}

void TZorOdudazEviv::AddCheckBoxColumn(Integer ACol, bool DefaultState, bool DataCheckBox) {
  // Under HotmailRowSelect column 0 stands for the row selection, so it gets no boxes of its own.
  if (ACol == 0 && FMouseActions->HotmailRowSelect) return;
  const Integer from = FMouseActions->CheckAllCheck ? 0 : GetFixedRowsEx();
  // One repaint at the end, not one per row.
  auto lock = UpdateLockScope();
  // The fixed footers are left out: with 10 rows and 1 fixed footer the last row visited is 10 - 1
  // - 1 = 8. With CheckAllCheck the walk starts at row 0, so the header rows get a box too.
  for (Integer r = from; r <= GetRowCountEx() - FFixedFooters - 1; ++r) {
    if (IsSummary(r)) continue;
    // A group header is given a TCheckBoxState instead of a bool, because ToggleCheck grays a
    // tri-state header when the rows of its group disagree.
    if (IsNode(r))
      AddCheckBox(ACol, r, DefaultState ? cbChecked : cbUnchecked);
    else
      AddCheckBox(ACol, r, DefaultState, DataCheckBox);
  }
}

void TZorOdudazEviv::RemoveCheckBoxColumn(Integer ACol) {
  const Integer from = FMouseActions->CheckAllCheck ? 0 : GetFixedRowsEx();
  // Runs to the last row, footers included; the test for a check box keeps other graphics in the
  // column from being touched.
  for (Integer r = from; r < GetRowCountEx(); ++r)
    if (HasCheckBox(ACol, r)) RemoveCheckBox(ACol, r);
}

bool TZorOdudazEviv::HasCheckBox(Integer ACol, Integer ARow) { return IsCellGraphic(ACol, ARow, kCheckKinds); }
// The cells whose control keeps the value the history writes: check boxes,
// and radio groups, whose choice follows their text.
bool TZorOdudazEviv::IsCheckCell(Integer c, Integer r) {
  // One look at the cell's graphic for both kinds: the history asks this of
  // every cell it writes.
  return IsCellGraphic(c, r, kCheckKinds + TCellTypes{ctRadio});
}
bool TZorOdudazEviv::HasDataCheckBox(Integer ACol, Integer ARow) {
  return IsCellGraphic(ACol, ARow, kDataCheckKinds);
}
bool TZorOdudazEviv::HasDataCell(Integer ACol, Integer ARow) {
  return IsCellGraphic(ACol, ARow, {ctDataCheckBox, ctDataImage, ctVirtCheckBox, ctRowCheckBox});
}

// Buttons count here only while AllowEditButtonCells is off; check boxes, radio buttons and radio
// groups count whatever that option says.
bool TZorOdudazEviv::HasStaticEdit(Integer ACol, Integer ARow) {
  if (ACol < 0 || ARow < 0) return false;
  if (IsCellGraphic(ACol, ARow, kCheckKinds + TCellTypes{ctRadio, ctRadioButton})) return true;
  return IsCellGraphic(ACol, ARow, {ctButton, ctBitButton}) && !FNavigation->AllowEditButtonCells;
}

bool TZorOdudazEviv::IsDataCheckCol(Integer ACol) {
  // Only the first two rows below the fixed ones are sampled, which keeps the test cheap in a long
  // grid: a column with data boxes in both passes, whatever its later rows hold. With a single
  // normal row, that row alone decides.
  const Integer fr = GetFixedRowsEx();
  if (!HasDataCheckBox(ACol, fr)) return false;
  return fr + 1 >= GetRowCountEx() || HasDataCheckBox(ACol, fr + 1);
}

namespace {
// The state a check graphic shows; false when the kind is no check cell
// here (the tri-state kind only counts where the caller says so).
bool CheckStateOf(TZorOdudazEviv* g, TCellGraphic* cg, Integer ACol, Integer ARow, Integer ARealRow,
                  const UnicodeString& text, bool triStateCounts, bool& state) {
  // The state argument is left untouched whenever the result is false, so callers give it a
  // starting value; IsChecked and ToggleCheck start with false.
  if (!cg) return false;
  switch (cg->FCellType) {
    case ctCheckBox: state = cg->FCellBoolean; return true;
    case ctTriStateCheckBox:
      if (!triStateCounts) return false;
      [[fallthrough]];
    case ctDataCheckBox:
    case ctVirtCheckBox: state = text == g->GetCheckTrue(ACol, ARow); return true;
    case ctRowCheckBox:
      // The box that stands for the row's selection has a state in column 0 only.
      if (ACol != 0) return false;
      state = g->GetRowSelect(ARealRow);
      return true;
    default: return false;
  }
}
}  // namespace

bool TZorOdudazEviv::GetCheckBoxState(Integer ACol, Integer ARow, bool& State) {
  if (ACol < 0 || ARow < 0) return false;
  if (NumHiddenRows() == 0)
    return CheckStateOf(this, GetCellGraphic(ACol, ARow), ACol, ARow, ARow, GetCellEx(ACol, ARow), false, State);
  // ARow is a real row from here on: the record's own graphic and text
  // answer, whichever view hides rows, the search box's too. A record
  // without a graphic has no box; the graphic shown at the row of that
  // number is another record's.
  if (ACol == 0 && FMouseActions->HotmailRowSelect) {
    // While rows are hidden, column 0 answers from the row selection by itself; no graphic is
    // needed for it.
    State = GetRowSelect(ARow);
    return true;
  }
  TCellGraphic* cg = RealRowGraphic(ACol, ARow);
  return cg && CheckStateOf(this, cg, ACol, ARow, ARow, GetCellsEx(ACol, ARow), true, State);
}

bool TZorOdudazEviv::IsChecked(Integer ACol, Integer ARow) {
  bool state = false;
  // A cell whose check state cannot be read counts as unchecked, so false does not tell an empty
  // box from a missing one.
  return GetCheckBoxState(ACol, ARow, state) && state;
}

bool TZorOdudazEviv::SetCheckBoxState(Integer ACol, Integer ARow, bool State) {
  // Takes a real row and does not call DoCheckBoxChange, unlike SetCheckBoxStateInt, so group
  // updates and the undo history can set boxes without raising that event. The result says that
  // the cell can carry the state, not that the state has changed.
  TCellGraphic* cg = RealRowGraphic(ACol, ARow);
  if (!cg) return false;
  // The check words and the repaint go by display row, while the cell's text and the row selection
  // below go by real row; mixing the two would reach another record as soon as rows are hidden.
  const Integer displ = RemapRow(ARow);
  switch (cg->FCellType) {
    case ctCheckBox: cg->FCellBoolean = State; break;
    case ctTriStateCheckBox: cg->FCellCheckBoxState = State ? cbChecked : cbUnchecked; break;
    case ctDataCheckBox:
    case ctVirtCheckBox:
      SetCellsEx(ACol, ARow, State ? GetCheckTrue(ACol, displ) : GetCheckFalse(ACol, displ));
      return true;
    case ctRowCheckBox:
      if (ACol != 0) return false;
      SetRowSelect(ARow, State);
      return true;
    default: return false;
  }
  RepaintCell(DisplColIndex(ACol), displ);
  return true;
}

bool TZorOdudazEviv::SetCheckBoxState(Integer ACol, Integer ARow, TCheckBoxState State) {
  TCellGraphic* cg = RealRowGraphic(ACol, ARow);
  // Grayed exists for the tri-state kind alone. ToggleCheck relies on the refusal: a group header
  // that carries another kind of graphic is left as it is.
  if (!cg || cg->FCellType != ctTriStateCheckBox) return false;
  cg->FCellCheckBoxState = State;
  RepaintCell(DisplColIndex(ACol), RemapRow(ARow));
  return true;
}

// The undo history writes by display row; the check state is set by real
// row. A toggle recorded the cell's own check words (a column's from the
// events), which the value is read with.
void TZorOdudazEviv::SetAsCheck(Integer c, Integer r, const UnicodeString& v) {
  if (TCellGraphic* cg = GraphicOfKind(c, r, ctRadio)) {
    // The text is written first, then the graphic is made to follow the same text, so that the
    // choice shown and the cell's value agree before the repaint.
    SetCellEx(c, r, v);
    cg->FollowOption(v);
    RepaintCell(DisplColIndex(c), r);
    return;
  }
  // Any text other than the cell's true word unchecks the box.
  SetCheckBoxState(c, RealRowIndex(r), v == GetCheckTrue(c, r));
}

bool TZorOdudazEviv::CheckHolds(Integer c, Integer r, const UnicodeString& v) {
  const Integer real = RealRowIndex(r);
  TCellGraphic* cg = RealRowGraphic(c, real);
  // Without a graphic there is no control that could disagree with the value, so the cell counts
  // as holding it.
  if (!cg) return true;
  const bool state = v == GetCheckTrue(c, r);
  switch (cg->FCellType) {
    case ctCheckBox: return cg->FCellBoolean == state;
    case ctTriStateCheckBox: return cg->FCellCheckBoxState == (state ? cbChecked : cbUnchecked);
    case ctDataCheckBox:
    // The comparison is with the exact word. A text that is neither check word reads as unchecked
    // in GetCheckBoxState, yet it does not count here as holding the unchecked value.
    case ctVirtCheckBox: return GetCellEx(c, r) == (state ? GetCheckTrue(c, r) : GetCheckFalse(c, r));
    case ctRowCheckBox: return c != 0 || GetRowSelect(real) == state;
    case ctRadio: return GetCellEx(c, r) == v && cg->FollowsOption(v);
    default: return true;
  }
}

bool TZorOdudazEviv::SetCheckBoxStateInt(Integer ACol, Integer ARow, bool State) {
  // ARow is a display row here, in contrast to SetCheckBoxState; the graphic and the row selection
  // need the real row, the events and the repaint the display row.
  const Integer real = RealRowIndex(ARow);
  TCellGraphic* cg = RealRowGraphic(ACol, real);
  if (!cg) return false;
  switch (cg->FCellType) {
    case ctCheckBox:
      // Without this test, CheckAll on a column that is already checked would raise the change
      // event for each of its plain boxes.
      if (cg->FCellBoolean != State) {
        cg->FCellBoolean = State;
        DoCheckBoxChange(ACol, ARow, State);
        RepaintCell(DisplColIndex(ACol), ARow);
      }
      return true;
    case ctTriStateCheckBox:
      cg->FCellCheckBoxState = State ? cbChecked : cbUnchecked;
      RepaintCell(DisplColIndex(ACol), ARow);
      return false;
    case ctDataCheckBox:
    case ctVirtCheckBox: {
      const UnicodeString checkTrue = GetCheckTrue(ACol, ARow);
      // The old state must be read before the text is overwritten. The text is written even when
      // the state stays the same, so a foreign text that reads as unchecked becomes the false word
      // without an event.
      const bool was = GetCellEx(ACol, ARow) == checkTrue;
      SetCellEx(ACol, ARow, State ? checkTrue : GetCheckFalse(ACol, ARow));
      if (was != State) DoCheckBoxChange(ACol, ARow, State);
      return true;
    }
    case ctRowCheckBox:
      if (ACol != 0) return false;
      if (GetRowSelect(real) != State) {
        SetRowSelect(real, State);
        DoCheckBoxChange(ACol, ARow, State);
      }
      return true;
    default: return false;
  }
}

void TZorOdudazEviv::CheckAll(Integer ACol) {
  // The walk goes over display rows, so records that a view hides keep their state.
  for (Integer r = GetFixedRowsEx(); r < GetRowCountEx(); ++r) SetCheckBoxStateInt(ACol, r, true);
  if (FNumHidden > 0) RepaintCol(RemapColInv(ACol));
}

void TZorOdudazEviv::UnCheckAll(Integer ACol) {
  for (Integer r = GetFixedRowsEx(); r < GetRowCountEx(); ++r) SetCheckBoxStateInt(ACol, r, false);
}

void TZorOdudazEviv::DoCheckBoxChange(Integer ACol, Integer ARow, bool State) {
  if (OnCheckBoxChange) OnCheckBoxChange(this, ACol, ARow, State);
}

bool TZorOdudazEviv::ToggleCheck(Integer ACol, Integer ARow, bool FromEdit) {
  TCellGraphic* cg = GetCellGraphic(ACol, ARow);
  if (!cg) return false;
  const UnicodeString checkTrue = GetCheckTrue(ACol, ARow);
  // This is the state before the toggle. The event handler is shown it, and the undo entry at the
  // end still needs it when the cell has long changed.
  bool state = cg->FCellBoolean;
  switch (cg->FCellType) {
    case ctDataCheckBox:
    case ctVirtCheckBox: state = GetCellEx(ACol, ARow) == checkTrue; break;
    case ctRowCheckBox: state = GetRowSelect(RealRowIndex(ARow)); break;
    case ctTriStateCheckBox: state = cg->FCellCheckBoxState == cbChecked; break;
    default: break;
  }
  bool allow = true;
  if (OnCheckBoxCanToggle) OnCheckBoxCanToggle(this, ACol, ARow, state, allow);
  if (!allow) return false;

  // A check in a grouped grid also checks the rows of its group, or shows
  // in the group header whether all of its rows agree.
  const bool grouped = FGrouping->AutoCheckGroup && FGroupColumn != -1 && ARow >= GetFixedRowsEx();
  const bool nodeRow = grouped && IsNode(ARow);
  Integer span = 0, parent = -1;
  bool collapsed = false;
  // The header's span and its collapsed state are read before anything is changed; the loops after
  // the toggle depend on both.
  if (nodeRow) {
    span = GetNodeSpan(ARow);
    collapsed = GetNodeState(ARow);
  } else if (grouped) {
    parent = GetParentRow(ARow);
    if (parent >= 0) span = GetNodeSpan(parent);
  }

  if (!kCheckKinds.Contains(cg->FCellType)) return false;
  if (!ToggleAllowedFromEdit(ACol, ARow, FromEdit, FControlLook->CheckAlwaysActive)) return false;

  bool newState;
  switch (cg->FCellType) {
    case ctCheckBox:
      cg->FCellBoolean = !cg->FCellBoolean;
      newState = cg->FCellBoolean;
      break;
    case ctTriStateCheckBox: {
      TCheckBoxState& s = cg->FCellCheckBoxState;
      // A group header moves between checked and unchecked only, and a grayed one becomes checked.
      // Another cell goes from unchecked to grayed, then to checked, then back to unchecked; with
      // tsCheckUnCheck the grayed step is left out.
      if (IsNode(ARow))
        s = s == cbChecked ? cbUnchecked : cbChecked;
      else if (s == cbUnchecked)
        s = FNavigation->ToggleTriStateCheck == tsCheckUnCheck ? cbChecked : cbGrayed;
      else
        s = s == cbChecked ? cbUnchecked : cbChecked;
      // Grayed counts as not checked for the event, the undo words and the rows of a group.
      newState = s == cbChecked;
      break;
    }
    case ctRowCheckBox:
      // The row's selection is the state; the cell's text (a row header,
      // say) is no check text and stays. Whoever toggles the row check box
      // switches the selection.
      newState = !state;
      break;
    default:
      // A text that is not the true word counts as unchecked, so the first toggle of a cell with a
      // foreign text checks it.
      newState = GetCellEx(ACol, ARow) != checkTrue;
      SetCellEx(ACol, ARow, newState ? checkTrue : GetCheckFalse(ACol, ARow));
      break;
  }
  RepaintCell(RemapColInv(ACol), ARow);
  // The handler sees the toggled cell in its new state, but the other rows of the group or the
  // group header still in their old one.
  DoCheckBoxChange(ACol, ARow, newState);

  if (nodeRow) {
    // The span includes the header, so a span of 4 covers the three rows at offsets 1 to 3. In a
    // collapsed group they are off the display and are reached as the records right after the
    // header; in an open one each display row is mapped by itself.
    for (Integer i = 1; i < span; ++i)
      SetCheckBoxState(ACol, collapsed ? RealRowIndex(ARow) + i : RealRowIndex(ARow + i), newState);
  } else if (grouped && parent >= 0) {
    // This must run after the cell has changed, because the toggled row is read along with the
    // others. Each row is compared with the first: checked, unchecked, checked gives a grayed
    // header, while three checked rows give a checked one.
    const Integer first = RealRowIndex(parent) + 1;
    bool firstState = false, differ = false;
    GetCheckBoxState(ACol, first, firstState);
    for (Integer i = 1; i < span; ++i) {
      bool s = false;
      GetCheckBoxState(ACol, RealRowIndex(parent) + i, s);
      if (s != firstState) differ = true;
    }
    SetCheckBoxState(ACol, RealRowIndex(parent), differ ? cbGrayed : firstState ? cbChecked : cbUnchecked);
  }

  // The change is stored as check words by display row, the form in which SetAsCheck turns it back
  // into a state. That holds for plain and row boxes too, whose cell text took no part in the
  // toggle.
  if (TZevIrorUndoRedo* undo = GetUndoRedo())
    undo->RegisterChange(ACol, ARow, state ? checkTrue : GetCheckFalse(ACol, ARow),
                         newState ? checkTrue : GetCheckFalse(ACol, ARow));
  return true;
}

bool TZorOdudazEviv::ToggleCheckBox(Integer ACol, Integer ARow) { return ToggleCheck(ACol, ARow, false); }

bool TZorOdudazEviv::IsInCheckBox(Integer ACol, Integer ARow, Integer XPos, Integer YPos) {
  TCellGraphic* cg = GetCellGraphic(ACol, ARow);
  if (!cg || !(kCheckKinds + TCellTypes{ctRadioButton}).Contains(cg->FCellType)) return false;
  // Unless PreciseCheckBoxCheck is set, a click anywhere in the cell counts as a click on the box.
  if (!FMouseActions->PreciseCheckBoxCheck) return true;
  const Integer dc = RemapColInv(ACol);
  const TRect r = CellRect(dc, ARow);
  const Integer s = FControlLook->GetCheckBoxSize();
  const double d = FDPIScale;
  // Both lengths are scaled to the screen: a box size of 16 at a scale of 1.5 gives a box of 24
  // pixels and a margin of 3.
  const Integer margin = Integer(Round(2 * d)), box = Integer(Round(s * d));

  // The graphic's own vertical alignment is the starting value, and OnGetAlignment may replace it.
  // That event takes the row before the column, the reverse of the check box events.
  TVAlignment va = cg->FCellVAlign == vaBottom ? vtaBottom : cg->FCellVAlign == vaCenter ? vtaCenter : vtaTop;
  TAlignment ha = GetCellAlignment(ACol, ARow);
  if (OnGetAlignment) OnGetAlignment(this, ARow, ACol, ha, va);
  TRect box_r;
  switch (va) {
    case vtaCenter: box_r.Top = r.Top + (r.Bottom - r.Top - s) / 2; break;
    case vtaBottom: box_r.Top = r.Bottom - margin - s; break;
    default: box_r.Top = r.Top + margin; break;
  }
  box_r.Bottom = box_r.Top + box;
  switch (GetCellAlignment(ACol, ARow)) {
    case taRightJustify:
      box_r.Left = r.Right - margin - box;
      // In a right-aligned cell the text takes the right edge and pushes the box to the left. With
      // the cell's right edge at 100, a margin of 2 and a box of 16, the box starts at 82; a text
      // 30 wide moves it to 52.
      if (!GetCellEx(ACol, ARow).empty()) box_r.Left -= GetCellTextSize(ACol, ARow, false, false).X;
      break;
    case taCenter: box_r.Left = r.Left + (r.Right - r.Left - box) / 2; break;
    default: box_r.Left = r.Left + margin; break;
  }
  box_r.Right = box_r.Left + box;
  // The left and top edges belong to the box, the right and bottom ones do not: a box from 2 to 18
  // takes x from 2 to 17.
  return XPos >= box_r.Left && XPos < box_r.Right && YPos >= box_r.Top && YPos < box_r.Bottom;
}

// ---- radio buttons -----------------------------------------------------------------------------

void TZorOdudazEviv::AddRadioButton(Integer ACol, Integer ARow, bool State) {
  // Without a stated group, the button is exclusive within its column.
  AddRadioButtonGroup(ACol, ARow, rgCol, State);
}

void TZorOdudazEviv::AddRadioButtonGroup(Integer ACol, Integer ARow, TRadioButtonGroup Group, bool State) {
  CheckCellIndex(ACol, ARow);
  CreateCellGraphic(ACol, ARow)->SetRadioButton(State, true, haBeforeText, CellVAlignOf(VAlignment), Group);
}

void TZorOdudazEviv::RemoveRadioButton(Integer ACol, Integer ARow) { RemoveCellGraphic(ACol, ARow, ctRadioButton); }

void TZorOdudazEviv::AddRadioButtonColumn(Integer ACol) {
  for (Integer r = GetFixedRowsEx(); r < GetRowCountEx(); ++r) AddRadioButton(ACol, r, false);
}

void TZorOdudazEviv::AddRadioButtonGroupColumn(Integer ACol) {
  for (Integer r = GetFixedRowsEx(); r < GetRowCountEx(); ++r) AddRadioButtonGroup(ACol, r, rgRow, false);
}

void TZorOdudazEviv::RemoveRadioButtonColumn(Integer ACol) {
  for (Integer r = GetFixedRowsEx(); r < GetRowCountEx(); ++r)
    if (HasRadioButton(ACol, r)) RemoveRadioButton(ACol, r);
}

bool TZorOdudazEviv::HasRadioButton(Integer ACol, Integer ARow) { return IsCellGraphic(ACol, ARow, {ctRadioButton}); }

bool TZorOdudazEviv::HasRadioButtonGroup(Integer ACol, Integer ARow, TRadioButtonGroup Group) {
  TCellGraphic* cg = BaseGraphicOfKind(ACol, ARow, ctRadioButton);
  // A radio button's graphic keeps its group in FCellAngle; ToggleRadioButton reads it back from
  // there to decide which neighbours to uncheck.
  return cg && cg->FCellAngle == Integer(Group);
}

bool TZorOdudazEviv::IsRadioButtonChecked(Integer ACol, Integer ARow) {
  TCellGraphic* cg = BaseGraphicOfKind(ACol, ARow, ctRadioButton);
  return cg && cg->FCellBoolean;
}

// Sets this one button and leaves the rest of its group alone. A caller that wants a single choice
// must clear the others, as the two index setters below do by visiting the whole line.
bool TZorOdudazEviv::SetRadioButtonState(Integer ACol, Integer ARow, bool State) {
  TCellGraphic* cg = BaseGraphicOfKind(ACol, ARow, ctRadioButton);
  if (!cg) return false;
  if (cg->FCellBoolean != State) {
    cg->FCellBoolean = State;
    RepaintCell(RemapColInv(ACol), ARow);
  }
  return true;
}

void TZorOdudazEviv::SetRadioButtonRowIndex(Integer ARow, Integer Index) {
  // Each button gets the outcome of the comparison, so an index that matches no visited cell, such
  // as -1, unchecks the whole row.
  for (Integer c = GetFixedColsEx(); c < GetColCountEx(); ++c) SetRadioButtonState(c, ARow, c == Index);
}

void TZorOdudazEviv::SetRadioButtonColumnIndex(Integer ACol, Integer Index) {
  for (Integer r = GetFixedRowsEx(); r < GetRowCountEx(); ++r) SetRadioButtonState(ACol, r, r == Index);
}

Integer TZorOdudazEviv::GetRadioButtonColumnIndex(Integer ACol) {
  // Gives the display row of the first checked button below the fixed rows, and -1 when there is
  // none.
  for (Integer r = GetFixedRowsEx(); r < GetRowCountEx(); ++r)
    if (IsRadioButtonChecked(ACol, r)) return r;
  return -1;
}

bool TZorOdudazEviv::ToggleRadioButton(Integer ACol, Integer ARow, bool FromEdit) {
  TCellGraphic* cg = GraphicOfKind(ACol, ARow, ctRadioButton);
  if (!cg) return false;
  if (!ToggleAllowedFromEdit(ACol, ARow, FromEdit, FControlLook->RadioAlwaysActive)) return false;
  // A button that is already chosen stays chosen: toggling cannot leave the group without a
  // choice.
  if (cg->FCellBoolean) return true;
  cg->FCellBoolean = true;
  RepaintCell(RemapColInv(ACol), ARow);
  // Unchecks the neighbours of the group, each way up to the first cell that
  // holds no radio button.
  auto uncheck = [this](Integer c, Integer r) {
    TCellGraphic* g = GraphicOfKind(c, r, ctRadioButton);
    // False ends the walk in this direction, while true lets it go on, whether or not the button
    // was checked.
    if (!g) return false;
    if (g->FCellBoolean) {
      g->FCellBoolean = false;
      RepaintCell(RemapColInv(c), r);
    }
    return true;
  };
  switch (TRadioButtonGroup(cg->FCellAngle)) {
    case rgCol: {
      // The column's group runs over records, those a view hides too: a
      // hidden record keeps no choice once another one is chosen.
      auto uncheckRecord = [this, ACol](Integer r) {
        TCellGraphic* g = RealRowGraphic(ACol, r);
        if (!g || g->FCellType != ctRadioButton) return false;
        if (g->FCellBoolean) {
          g->FCellBoolean = false;
          // The state is cleared in each case, but only a record that the view shows has a cell to
          // repaint.
          if (ViewShowsRow(r)) RepaintCell(RemapColInv(ACol), ViewShownRow(r));
        }
        return true;
      };
      // With buttons in records 3 to 6 and record 5 chosen, the walks clear 6, then 4 and 3, and
      // stop at the first record without a button. A second block of buttons further down
      // therefore forms a group of its own.
      const Integer real = RealRowIndex(ARow);
      for (Integer r = real + 1; r < GetAllRowCount() && uncheckRecord(r); ++r) {}
      for (Integer r = real - 1; r >= 0 && uncheckRecord(r); --r) {}
      break;
    }
    case rgRow:
      // The bound includes the hidden columns, so a button in one of them loses its choice as
      // well.
      for (Integer c = ACol + 1; c < GetColCountEx() + FNumHidden && uncheck(c, ARow); ++c) {}
      for (Integer c = ACol - 1; c >= 0 && uncheck(c, ARow); --c) {}
      break;
    default: break;
  }
  return true;
}

// ---- radio groups ------------------------------------------------------------------------------

void TZorOdudazEviv::AddRadio(Integer ACol, Integer ARow, Integer DirRadio, Integer IdxRadio, TStrings* sl) {
  TCellGraphic* cg = CreateCellGraphic(ACol, ARow);
  // General fields of the graphic are reused: FCellBitmap points to the list of options,
  // FCellBoolean holds the direction and FCellIndex the chosen option.
  cg->FCellType = ctRadio;
  cg->FCellBitmap = sl;
  cg->FCellAngle = sl ? sl->GetCount() : 0;
  cg->FCellBoolean = DirRadio != 0;
  cg->FCellIndex = IdxRadio;
}

TStrings* TZorOdudazEviv::CreateRadio(Integer ACol, Integer ARow, Integer DirRadio, Integer IdxRadio) {
  auto* sl = new TStringList();
  AddRadio(ACol, ARow, DirRadio, IdxRadio, sl);
  TCellGraphic* cg = OwnCellGraphic(ACol, ARow);
  cg->FCellCreated = true;
  cg->FCellAngle = 0;
  // The list is still empty and is filled through this pointer. ToggleRadio asks the list itself
  // for its count, so options added later take part.
  return sl;
}

void TZorOdudazEviv::RemoveRadio(Integer ACol, Integer ARow) { RemoveCellGraphic(ACol, ARow, ctRadio); }
bool TZorOdudazEviv::IsRadio(Integer ACol, Integer ARow) { return IsCellGraphic(ACol, ARow, {ctRadio}); }

TStrings* TZorOdudazEviv::GetRadioStrings(Integer ACol, Integer ARow) {
  TCellGraphic* cg = BaseGraphicOfKind(ACol, ARow, ctRadio);
  return cg ? cg->GetStrings() : nullptr;
}

bool TZorOdudazEviv::GetRadioIdx(Integer ACol, Integer ARow, Integer& IdxRadio) {
  TCellGraphic* cg = GetCellGraphic(ACol, ARow);
  if (!cg) return false;
  // The index is written before the kind is tested, so after a false result the value means
  // nothing to the caller.
  IdxRadio = cg->FCellIndex;
  return cg->FCellType == ctRadio;
}

bool TZorOdudazEviv::SetRadioIdx(Integer ACol, Integer ARow, Integer IdxRadio) {
  // Only a radio group's index: other kinds keep sizes, colours and image
  // indexes in the same field.
  TCellGraphic* cg = GraphicOfKind(ACol, ARow, ctRadio);
  if (!cg) return false;
  cg->FCellIndex = IdxRadio;
  // An index of -1 stands for no choice, so the text goes too; with another index the text is left
  // to the caller.
  if (IdxRadio == -1) SetCellEx(ACol, ARow, UnicodeString());
  RepaintCell(RemapColInv(ACol), ARow);
  return true;
}

void TZorOdudazEviv::ControlChanged(Integer ACol, Integer ARow, const UnicodeString& Old) {
  // The caller reads the old text before its change and calls this afterwards. An entry is made
  // only when there is an undo history and the text really differs.
  const UnicodeString now = GetCellEx(ACol, ARow);
  if (TZevIrorUndoRedo* undo = GetUndoRedo(); undo && now != Old) undo->RegisterChange(ACol, ARow, Old, now);
}

bool TZorOdudazEviv::ToggleRadio(Integer ACol, Integer ARow, bool FromEdit) {
  TCellGraphic* cg = GraphicOfKind(ACol, ARow, ctRadio);
  TStrings* options = cg ? cg->GetStrings() : nullptr;
  if (!options || options->GetCount() == 0) return false;
  if (!ToggleAllowedFromEdit(ACol, ARow, FromEdit, FControlLook->RadioAlwaysActive)) return false;
  // Without an index the place is found from the text. IndexOf gives -1 for an unknown text, so
  // the next option is then the first. With three options, index 2 leads to 3, which wraps to 0.
  Integer next = cg->FCellIndex >= 0 ? cg->FCellIndex + 1 : options->IndexOf(GetCellEx(ACol, ARow)) + 1;
  if (next >= options->GetCount()) next = 0;
  // A graphic whose index is below -1 keeps following its text.
  if (cg->FCellIndex >= -1) cg->FCellIndex = next;
  cg->FCellVar = next;
  SetCellEx(ACol, ARow, options->GetStrings(next));
  return false;
}

// ---- balloons ----------------------------------------------------------------------------------

void TZorOdudazEviv::AddBalloon(Integer ACol, Integer ARow, const UnicodeString& Title, const UnicodeString& Text,
                                TBalloonIcon Icon) {
  TCellGraphic* cg = OwnCellGraphic(ACol, ARow);
  if (!cg) {
    cg = CreateCellGraphic(ACol, ARow);
    cg->FCellType = ctBalloon;
    cg->FCellAngle = 0;
  } else if (kBalloonHosts.Contains(cg->FCellType)) {
    // The list of an earlier balloon is freed here, because the pointer to it is overwritten
    // below.
    if (cg->HasAttachedBalloon()) delete cg->FCellBitmap;
    cg->FCellAngle = 1;
  } else {
    return;
  }
  cg->FCellIndex = Integer(Icon);
  auto* sl = new TStringList();
  // The order matters: IsBalloon reads the title from position 0 and the text from position 1.
  sl->Add(Title);
  sl->Add(Text);
  cg->FCellBitmap = sl;
}

void TZorOdudazEviv::RemoveBalloon(Integer ACol, Integer ARow) {
  TCellGraphic* cg = OwnCellGraphic(ACol, ARow);
  // An attached balloon is taken off its host while the icon or check box stays. The field set
  // back to 0 is what stops IsBalloon from finding it; a cell with nothing but a balloon loses its
  // graphic below.
  if (cg && cg->HasAttachedBalloon()) {
    delete cg->FCellBitmap;
    cg->FCellBitmap = nullptr;
    cg->FCellAngle = 0;
    return;
  }
  RemoveCellGraphic(ACol, ARow, ctBalloon);
}

// Finds only a cell whose graphic is itself a balloon; one attached to an icon or check box is
// reported by IsBalloon.
bool TZorOdudazEviv::HasBalloon(Integer ACol, Integer ARow) { return IsCellGraphic(ACol, ARow, {ctBalloon}); }

bool TZorOdudazEviv::IsBalloon(Integer ACol, Integer ARow, UnicodeString& Title, UnicodeString& Text,
                               TBalloonIcon& Icon) {
  TCellGraphic* cg = GetCellGraphic(ACol, ARow);
  if (!cg || !(cg->FCellType == ctBalloon || (kBalloonHosts.Contains(cg->FCellType) && cg->FCellAngle == 1)))
    return false;
  // When the graphic has no list, the result is still true and the three output values stay as the
  // caller set them.
  if (TStrings* sl = cg->GetStrings()) {
    Title = sl->GetCount() > 0 ? sl->GetStrings(0) : UnicodeString();
    Text = sl->GetCount() > 1 ? sl->GetStrings(1) : UnicodeString();
    Icon = TBalloonIcon(cg->FCellIndex & 0xFF);
  }
  return true;
}

// ---- expand signs ------------------------------------------------------------------------------

void TZorOdudazEviv::AddExpand(Integer ACol, Integer ARow, Integer ExpandedHeight) {
  TCellGraphic* cg = CreateCellGraphic(ACol, ARow);
  cg->FCellType = ctExpand;
  cg->FCellAngle = ExpandedHeight;
  cg->FCellVar = false;
  // The row's present height is kept as the collapsed one, so the sign must be added while the row
  // still has that height. FCellAngle holds the expanded height.
  cg->FCellIndex = GetRowHeights(ARow);
}

void TZorOdudazEviv::RemoveExpand(Integer ACol, Integer ARow) { RemoveCellGraphic(ACol, ARow, ctExpand); }
bool TZorOdudazEviv::HasExpand(Integer ACol, Integer ARow) { return IsCellGraphic(ACol, ARow, {ctExpand}); }

bool TZorOdudazEviv::ToggleExpand(Integer ACol, Integer ARow) {
  TCellGraphic* cg = BaseGraphicOfKind(ACol, ARow, ctExpand);
  if (!cg) return false;
  // Only the flag changes here; the caller fits the row with GetExpandHeight. A false result means
  // collapsed, or that the cell has no expand sign.
  cg->FCellVar = !cg->FCellVar.AsBoolean();
  return cg->FCellVar.AsBoolean();
}

bool TZorOdudazEviv::GetExpandState(Integer ACol, Integer ARow) {
  TCellGraphic* cg = BaseGraphicOfKind(ACol, ARow, ctExpand);
  return cg && cg->FCellVar.AsBoolean();
}

Integer TZorOdudazEviv::GetExpandHeight(Integer ACol, Integer ARow, bool Expanded) {
  TCellGraphic* cg = BaseGraphicOfKind(ACol, ARow, ctExpand);
  if (!cg) return GetDefRowHeightEx();
  return Expanded ? cg->FCellAngle : cg->FCellIndex;
}

TRect TZorOdudazEviv::ExpandRect(Integer ACol, Integer ARow) {
  if (!BaseGraphicOfKind(ACol, ARow, ctExpand)) return TRect(0, 0, 0, 0);
  const TRect r = CellRect(ACol, ARow);
  // The sign is a square of 11 pixels, 2 in from the top and right edges: for a cell with right
  // edge 100 and top 20 it spans 87 to 98 across and 22 to 33 down.
  return TRect(r.Right - 13, r.Top + 2, r.Right - 2, r.Top + 13);
}
