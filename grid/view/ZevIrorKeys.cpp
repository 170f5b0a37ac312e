// Keyboard navigation and key commands; typing into cells, incremental
// search and advancing after Enter.
#include <algorithm>
#include <cwctype>
#include <exception>

#include "editors/EditFocus_p.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "grid/view/SearchPanel.h"
#include "render/RazHTMLE.h"
#include "render/ZezOdorText.h"
#include "vcl/Forms.h"

namespace {

bool IsArrow(Word k) { return k >= VK_LEFT && k <= VK_DOWN; }
bool IsNavKey(Word k) { return k >= VK_PRIOR && k <= VK_DOWN; }

// The cell's text holds HTML form controls, which take the keys themselves.
bool HoldsControls(TZorOdudazEviv* g, Integer RCol, Integer ARow) {
  const UnicodeString t = g->GetCellEx(RCol, ARow);
  return ZezOdor::TextType(t, g->EnableHTML) == ttHTML && ZezOdor::FIPos(L"<CONTROL", t) > 0;
}

}  // namespace

void TZorOdudazEviv::FireKeyDown(Word& Key, TShiftState Shift) {
  if (FKeyNesting > 0) {
    if (FKeyDownFired) return;
    FKeyDownFired = true;
  }
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

// ---- characters first ------------------------------------------------------------------------

// The loop turns a key into its character as it takes the key and queues the
// character behind whatever is queued already. Real input waits behind it,
// but keys and clicks posted to the windows do not: a quick typist's next
// key, or a click, would act before the character reaches the window it was
// typed into (an open editor's Enter taking the value without it, a Tab
// carrying it to the next cell). So the characters the loop made of keys it
// has taken are delivered before anything after those keys acts: the grid's
// own key takes its character as soon as it is handled (TakeKeyChar), and
// the grid and its editors, before they act on a key or a press, take the
// characters still queued for the grid's windows (TakeEarlierChars).

namespace {

// The first character queued (a dead key's too), when it is for the grid or
// its edit: a character queued for another window holds back the ones
// after it, as the loop would.
bool FirstQueuedChar(TZorOdudazEviv* G, MSG& M) {
  return PeekMessageW(&M, nullptr, WM_CHAR, WM_DEADCHAR, PM_NOREMOVE) && GridEditFocus::GridOrEditWindow(G, M.hwnd);
}

// Takes that character out of the queue and hands it on as the loop does.
void DeliverFirstQueuedChar() {
  MSG m{};
  if (PeekMessageW(&m, nullptr, WM_CHAR, WM_DEADCHAR, PM_REMOVE)) Application->Deliver(m);
}

// Whether M is the character the loop made of the key with this data and
// code. It carries the key's data, but for VK_PACKET (a character that came
// as a key: an input method's text, SendInput's): the character is the key
// data's high word and carries the low word (the repeat count) as its data.
bool IsKeysOwnChar(const MSG& M, LPARAM KeyData, Word Key) {
  if (M.lParam == KeyData) return true;
  return Key == VK_PACKET && M.wParam == WPARAM(HIWORD(KeyData)) && M.lParam == LPARAM(LOWORD(KeyData));
}

}  // namespace

void TZorOdudazEviv::TakeKeyChar(LPARAM KeyData, Word Key) {
  MSG m{};
  if (KeyData && FirstQueuedChar(this, m) && m.hwnd == GetHandle() && IsKeysOwnChar(m, KeyData, Key))
    DeliverFirstQueuedChar();
}

void TZorOdudazEviv::TakeEarlierChars(LPARAM KeyData, Word Key) {
  // The key's own character (known by the key's data, or where the key came
  // without any by the character the key makes) is queued last and stays.
  const wchar_t keyChar = Key ? wchar_t(MapVirtualKeyW(Key, MAPVK_VK_TO_CHAR) & 0x7FFF) : 0;
  auto own = [&](const MSG& m) {
    if (KeyData) return IsKeysOwnChar(m, KeyData, Key);
    return keyChar && towupper(wchar_t(m.wParam)) == towupper(keyChar);
  };
  MSG m{};
  // (Bounded: a window that queues characters as it takes them cannot hold
  // the key up.)
  for (int i = 0; i < 256 && FirstQueuedChar(this, m) && !own(m); ++i) DeliverFirstQueuedChar();
}

// ---- WM_KEYDOWN ----------------------------------------------------------------------------

void TZorOdudazEviv::WMKeyDown(TWMKey& Msg) {
  const bool outer = FKeyNesting == 0;
  auto input = ActingOnInput(Msg.KeyData(), Msg.CharCode());
  auto keyChar = ScopeExit([this, outer, data = LPARAM(Msg.KeyData()), key = Word(Msg.CharCode())] {
    if (outer && std::uncaught_exceptions() == 0) TakeKeyChar(data, key);
  });
  if (FKeyNesting++ == 0) FKeyDownFired = false;
  auto nesting = ScopeExit([this] { --FKeyNesting; });
  HideInvalidEntryBalloon();
  // A key that reached the grid's window while its open editor had the
  // keyboard (queued behind the character that opened the editor) and
  // ended the edit: the keyboard comes back to the grid, as when the editor
  // passes such a key on itself. Hiding an editor that sits on the form
  // leaves the form with the focus, where the next keys do nothing.
  const bool editHadKeys = FKeyNesting == 1 && EditMode && GetFocus() != GetHandle() &&
                           GridEditFocus::KeysWithGridOrEdit(this);
  auto keysBack = ScopeExit([this, editHadKeys] {
    if (!editHadKeys || EditMode || !HandleAllocated() || !CanFocus()) return;
    const HWND f = GetFocus();
    if (!f || f == GetAncestor(GetHandle(), GA_ROOT) || !IsWindowVisible(f)) SetFocus();
  });

  const Word key = Msg.CharCode();
  const Integer OldLeftCol = GetLeftCol();
  const Integer SelCol = GetColEx(), SelRow = GetRowEx();
  const Integer RCol = RemapCol(SelCol);
  const bool ctrl = KeyState(VK_CONTROL) < 0, shift = KeyState(VK_SHIFT) < 0;
  TShiftState SS;
  if (ctrl) SS.Include(ssCtrl);
  if (shift) SS.Include(ssShift);
  if (KeyState(VK_LMENU) < 0) SS.Include(ssAlt);
  const TGridOptions opt = GetOptions();
  const bool rowSelect = opt.Contains(goRowSelect);
  const bool hscrflg = (key == VK_PRIOR || key == VK_NEXT || key == VK_UP || key == VK_DOWN) && rowSelect &&
                       GetLeftCol() != GetFixedColsEx() && FNavigation->KeepHorizScroll;
  FMoveSelection = GetSelectionEx();
  const Integer rows = GetRowCountEx(), cols = GetColCountEx();
  const Integer fixedRows = GetFixedRowsEx(), fixedCols = GetFixedColsEx();
  const Integer lastRow = rows - 1 - FFixedFooters, lastCol = cols - 1 - FFixedRightCols;

  auto fire = [&] {
    Word k = key;
    FireKeyDown(k, SS);
  };
  auto swallow = [&] {
    Msg.SetCharCode(0);
    Msg.Result = 1;
  };
  auto notify = [&] {
    const TGridRect s = GetSelectionEx();
    if (!(s == FMoveSelection)) {
      SelectionChanged(s.Left, s.Top, s.Right, s.Bottom);
      FMoveSelection = s;
    }
  };
  auto platform = [&] {
    auto f2 = FEdit.OpenByKey(key == VK_F2);
    TBaseGrid::WMKeyDown(Msg);
  };
  auto singleRowGrid = [&] { return FFixedRowAlways && rows == 1; };
  // Disjunct row selection after Home or End moved the row.
  auto disjunctRows = [&](Integer from, Integer to) {
    if (FMouseActions->DisjunctRowSelect) {
      if (!shift) {
        ClearRowSelectInt();
        FDisSelection.Top = -1;
      } else {
        SetSelectionEx(TGridRect{0, std::min(from, to), cols - 1, std::max(from, to)});
      }
      SelectToRowSelect(false);
    } else if (shift) {
      SetSelectionEx(TGridRect{0, std::min(from, to), cols - 1, std::max(from, to)});
    }
  };
  auto keepHorz = [&] {
    if (rowSelect && FNavigation->KeepHorizScroll) {
      StartUpdate();
      SetLeftCol(OldLeftCol);
      ResetUpdate();
    }
  };

  // Scrolling without moving.
  if (FNavigation->MoveScrollOnly &&
      (key == VK_PRIOR || key == VK_NEXT || key == VK_END || key == VK_HOME || key == VK_UP || key == VK_DOWN)) {
    const Integer top = GetTopRow(), vis = GetVisibleRowCount();
    switch (key) {
      case VK_PRIOR: SetTopRow(vis + fixedRows < top ? top - vis : fixedRows); break;
      case VK_NEXT:
        if (top + vis < rows) SetTopRow(top + vis);
        break;
      case VK_END: SetTopRow(rows - vis); break;
      case VK_HOME: SetTopRow(fixedRows); break;
      case VK_UP:
        if (top > fixedRows) SetTopRow(top - 1);
        break;
      case VK_DOWN:
        if (top + vis < rows) SetTopRow(top + 1);
        break;
    }
    Msg.Result = 1;
    return;
  }

  const bool enterOrF2 = key == VK_RETURN || key == VK_F2;
  if (FMouseActions->GetEditOnDblClickOnly() && enterOrF2 && !opt.Contains(goEditing)) {
    auto range = SetForScope(FMouseActions->RangeSelectAndEdit, true);
    if (IsEditable(RCol, SelRow)) SetOptions(GetOptions() + TGridOptions{goEditing});
  }
  if (FMouseActions->RangeSelectAndEdit && !GetOptions().Contains(goEditing) && enterOrF2 &&
      !IsEditable(RCol, SelRow)) {
    fire();
    swallow();
    return;
  }
  if (ctrl && key == 'F' && FSearchFooter->GetVisible() && FSearchPanel && FSearchPanel->GetEditControl())
    FSearchPanel->GetEditControl()->SetFocus();
  if (enterOrF2) {
    if (GetOptions().Contains(goEditing) && !IsEditable(RCol, SelRow)) {
      fire();
      swallow();
      return;
    }
    if (HoldsControls(this, RCol, SelRow)) {
      Msg.Result = 1;
      return;
    }
  }
  if (key == VK_RETURN && !IsEditable(RCol, SelRow)) {
    TCustomForm* form = GetParentForm(this);
    if (form && form->GetKeyPreview()) {
      platform();
    } else {
      fire();
      swallow();
    }
    return;
  }

  // In-place controls: check boxes, radio groups, radio buttons, buttons.
  if ((key == VK_RETURN || key == VK_SPACE) && HasStaticEdit(RCol, SelRow)) {
    bool canEdit = GetOptions().Contains(goEditing) || FMouseActions->RangeSelectAndEdit;
    GetCellReadOnly(RCol, SelRow, canEdit);
    if ((canEdit || FControlLook->CheckAlwaysActive) && HasCheckBox(RCol, SelRow) && key == VK_SPACE) {
      ToggleCheck(RCol, SelRow, true);
      if (FShowModified->Enabled) {
        SetRowModified(SelRow, true);
        RepaintCell(0, SelRow);
      }
      bool state = false;
      GetCheckBoxState(RCol, RealRowIndex(SelRow), state);
      DoCheckBoxClick(SelCol, SelRow, state);
    }
    if ((canEdit || FControlLook->RadioAlwaysActive) && IsRadio(RCol, SelRow) && key == VK_SPACE) {
      const UnicodeString old = GetCellEx(RCol, SelRow);
      ToggleRadio(RCol, SelRow, true);
      ControlChanged(RCol, SelRow, old);
      Integer idx = -1;
      GetRadioIdx(RCol, SelRow, idx);
      if (OnRadioClick) OnRadioClick(this, RCol, SelRow, idx);
    }
    if ((canEdit || FControlLook->RadioAlwaysActive) && HasRadioButton(RCol, SelRow) && key == VK_SPACE) {
      if (HasRadioButtonGroup(RCol, SelRow, rgRow))
        SetRadioButtonRowIndex(SelRow, RCol);
      else
        SetRadioButtonColumnIndex(RCol, SelRow);
      if (OnRadioButtonClick) OnRadioButtonClick(this, RCol, SelRow);
    }
    if (canEdit && HasButton(RCol, SelRow)) DoButtonClick(SelCol, SelRow);
    RepaintCell(SelCol, SelRow);
  }

  const THomeEndAction he = FNavigation->HomeEndKey;
  if (key == VK_HOME && he == heFirstLastCell && !ctrl) {
    MoveColRow(std::min(fixedCols, cols - 1), std::min(fixedRows, rows - 1), true, true);
    SelectBaseCell();
    fire();
    notify();
    Msg.Result = 0;
    return;
  }
  if (key == VK_HOME && he == heFirstLastRow && !ctrl) {
    if (singleRowGrid()) {
      platform();
      return;
    }
    MoveColRow(SelCol, fixedRows, true, true);
    SelectBaseCell();
    disjunctRows(SelRow, fixedRows);
    fire();
    Msg.Result = 0;
    keepHorz();
    notify();
    return;
  }
  if (key == VK_HOME && he == heFirstLastColumn) {
    if (ctrl) {
      const Integer c = std::max(FirstCellInRow(fixedRows), 0);
      MoveColRow(c, fixedRows, true, true);
      SelectBaseCell();
      SetLeftCol(FixedColsVis());
      fire();
      notify();
      Msg.Result = 0;
      return;
    }
    if (!rowSelect) {
      if (singleRowGrid()) {
        platform();
        return;
      }
      if (shift) {
        SetSelectionEx(TGridRect{fixedCols, SelRow, SelCol, SelRow});
        RepaintRow(SelRow);
      } else {
        const Integer c = FirstCellInRow(SelRow);
        if (c >= 0) MoveColRow(c, SelRow, true, true);
        SelectBaseCell();
        SetLeftCol(FixedColsVis());
      }
      fire();
      notify();
      Msg.Result = 0;
      return;
    }
  }
  if (key == VK_END) {
    if (he == heFirstLastCell && !ctrl && !shift) {
      MoveColRow(cols - 1, rows - 1, true, true);
      SelectBaseCell();
      fire();
      notify();
      Msg.Result = 0;
      return;
    }
    if ((he == heFirstLastRow || rowSelect || FMouseActions->DisjunctRowSelect) && !ctrl) {
      if (singleRowGrid()) {
        platform();
        return;
      }
      const Integer r = LastVisRow();
      MoveColRow(GetColEx(), r, true, true);
      const bool floating = FFloatingFooter->GetVisible();
      if (FFixedFooters > 0 && !floating) SetTopRow(rows - GetVisibleRowCount());
      SelectBaseCell();
      disjunctRows(SelRow, r);
      if (floating) SetTopRow(rows - GetVisibleRowCount());
      fire();
      Msg.Result = 0;
      keepHorz();
      notify();
      return;
    }
    if (he == heFirstLastColumn && !rowSelect && !ctrl) {
      if (singleRowGrid()) {
        platform();
        return;
      }
      if (shift) {
        SetSelectionEx(TGridRect{SelCol, SelRow, lastCol, SelRow});
        RepaintRow(SelRow);
      } else {
        MoveColRow(LastVisCol(), SelRow, true, true);
        SelectBaseCell();
        SetLeftCol(std::max(fixedCols, cols - GetVisibleColCount()));
      }
      Msg.Result = 0;
      fire();
      notify();
      return;
    }
  }

  // Outline nodes on a merged node row.
  if ((key == VK_RIGHT || key == VK_LEFT) && FNumNodes > 0 && IsNode(SelRow) && IsMergedCell(RCol, SelRow)) {
    if (key == VK_RIGHT) {
      fire();
      ExpandNode(RealRowIndex(SelRow));
      Msg.Result = 0;
      return;
    }
    ContractNode(RealRowIndex(SelRow));
  }

  // Horizontal scrolling in row-select mode.
  if ((key == VK_LEFT || key == VK_RIGHT) && rowSelect && !(FNumNodes > 0 && IsNode(SelRow)) &&
      cols > GetVisibleColCount()) {
    auto scroll = [&] {
      if (key == VK_LEFT && GetLeftCol() > fixedCols) SetLeftCol(GetLeftCol() - 1);
      if (key == VK_RIGHT && GetLeftCol() + GetVisibleColCount() < cols) SetLeftCol(GetLeftCol() + 1);
    };
    if (!FNavigation->LeftRightRowSelect) {
      scroll();
      fire();
      Msg.Result = 0;
      return;
    }
    if (ctrl) scroll();
  }

  if (key == VK_TAB && !ctrl && GetOptions().Contains(goTabs)) {
    TabEdit(shift);
    notify();
    return;
  }

  // Stepping over fixed cells.
  if (FNavigation->SkipFixedCells && IsArrow(key)) {
    Integer dc = 0, dr = 0;
    switch (key) {
      case VK_LEFT: dc = UseRightToLeftAlignment() ? 1 : -1; break;
      case VK_RIGHT: dc = UseRightToLeftAlignment() ? -1 : 1; break;
      case VK_UP: dr = -1; break;
      default: dr = 1; break;
    }
    const Integer nc = SelCol + dc, nr = SelRow + dr;
    // Leaving the normal area over the fixed columns or rows is the edge
    // that CursorAdvance wraps at, not a run of fixed cells to stop before.
    const bool wrapsHere = FNavigation->CursorAdvance != caDefault && (nc < fixedCols || nr < fixedRows);
    if (!wrapsHere && nc >= 0 && nc < cols && nr >= 0 && nr < rows && IsFixed(nc, nr)) {
      Word k = key;
      FireKeyDown(k, SS);
      if (k == key) {
        if (dr != 0 && rowSelect) {
          if (nr < rows) MoveColRow(SelCol, nr, true, true);
        } else {
          Integer c = nc, r = nr;
          while (c >= fixedCols && c <= lastCol && r >= fixedRows && r <= lastRow && IsFixed(c, r)) {
            c += dc;
            r += dr;
          }
          if (c >= fixedCols && c <= lastCol && r >= fixedRows && r <= lastRow && (dr <= 0 || r < rows))
            MoveColRow(c, r, true, true);
        }
      }
      Msg.SetCharCode(0);
    }
  }

  // The platform's move and what surrounds it.
  const Word mkey = Msg.CharCode();
  AppendOnArrowDown(mkey);
  if (!(GetSelectionEx() == FMoveSelection) && SelectionRectangle) {
    InvalidateGridRect(GetSelectionEx());
    FMoveSelection = GetSelectionEx();
  }
  const Integer oldTop = GetTopRow();
  const bool footerAtEnd = FSearchFooter->GetVisible() && GetRowCountEx() - GetVisibleRowCount() <= GetTopRow();
  const bool onLastRow = GetRowEx() >= GetRowCountEx() - 1;
  bool locked = false;
  if (footerAtEnd) {
    if (mkey == VK_DOWN && onLastRow) {
      ScrollToLastRow();
      Msg.Result = 1;
      fire();
      return;
    }
    if (onLastRow && ((mkey == VK_RIGHT && GetColEx() == cols - 1) || (mkey == VK_LEFT && GetColEx() == fixedCols))) {
      Msg.Result = 1;
      fire();
      return;
    }
    if (onLastRow && (mkey == VK_NEXT || mkey == VK_END || mkey == VK_LEFT || mkey == VK_RIGHT || mkey == VK_DOWN)) {
      BeginUpdate();
      locked = true;
    } else if (mkey != VK_SHIFT && mkey != VK_MENU && !IsNavKey(mkey)) {
      BeginUpdate();
      locked = true;
    }
  }
  if (hscrflg) BeginUpdate();
  {
    auto unlock = ScopeExit([&] {
      if (locked) EndUpdate();
      if (hscrflg) EndUpdate();
    });
    platform();
    if (footerAtEnd && mkey != VK_SHIFT && mkey != VK_MENU && !IsNavKey(mkey)) SetTopRow(oldTop);
    if (hscrflg) SetLeftCol(OldLeftCol);
  }
  if (FSearchFooter->GetVisible() && FSearchPanel && GetRowEx() >= GetRowCountEx() - 1 &&
      (mkey == VK_NEXT || mkey == VK_END || mkey == VK_LEFT || mkey == VK_RIGHT || mkey == VK_DOWN)) {
    const Integer limit = GetClientRect().Bottom - FSearchPanel->GetHeight() + 2;
    while (CellRect(GetColEx(), GetRowEx()).Bottom > limit) {
      const Integer before = GetTopRow();
      SetTopRow(before + 1);
      if (GetTopRow() == before) break;  // no room for the panel and a row
    }
  }
  const Integer RR =
      FMouseActions->DisjunctRowSelect && FMouseActions->RowSelectPersistent ? RemapRowInv(GetRowEx()) : GetRowEx();

  // Command keys.
  if (FNavigation->AllowClipboardShortCuts) {
    const bool cut = (ctrl && key == 'X') || (shift && key == VK_DELETE);
    const bool paste = (ctrl && key == 'V') || (shift && key == VK_INSERT);
    const bool copy = (ctrl && key == 0x43) || (ctrl && key == VK_INSERT);
    // The handler may refuse; a command that ran reports the selection it
    // ran on.
    auto command = [this](TClipboardEvent& ask, void (TZorOdudazEviv::*run)(), TClipboardPasteDoneEvent* done) {
      bool allow = true;
      const TGridRect gr = GetSelectionEx();
      if (ask) ask(this, allow);
      if (!allow) return;
      (this->*run)();
      if (done && *done) (*done)(this, gr);
    };
    if (cut) return command(OnClipboardCut, &TZorOdudazEviv::CutSelectionToClipboard, &OnClipboardCutDone);
    if (paste) return command(OnClipboardPaste, &TZorOdudazEviv::PasteSelectionFromClipboard, nullptr);
    if (copy) return command(OnClipboardCopy, &TZorOdudazEviv::CopySelectionToClipboard, &OnClipboardCopyDone);
  }
  if (key == VK_INSERT && FNavigation->AllowInsertRow && !ctrl && !shift && KeyState(VK_MENU) >= 0) {
    bool allow = true;
    QueryInsertRow(GetRowEx(), allow);
    if (!allow) return;
    const Integer rrow = RealRowIndex(GetRowEx());
    Integer orow = GetRowEx();
    const bool filter = GetFilterActive();
    SetFilterActive(false);
    if (rrow < GetRowCountEx()) SetRowEx(rrow);
    Integer at = rrow;
    if (FNavigation->InsertPosition == pInsertAfter) {
      if (FFixedRowAlways && GetRowCountEx() == TStringGrid::GetFixedRows()) {
        orow = 1;
      } else if (GetRowEx() < GetRowCountEx()) {
        at = RealRowIndex(GetRowEx() + 1);
        // After the last row: after every real row (the shown rows' count
        // is another real row's index when a contracted node hides rows).
        if (GetRowEx() + 1 >= GetRowCountEx()) at = GetAllRowCount();
        if (GetRowCountEx() + 1 > orow + 1) ++orow;
      }
    }
    DoInsertRow(at);
    if (OnAutoInsertRow) OnAutoInsertRow(this, at);
    FGridModified = true;
    SetFilterActive(filter);
    if (orow < GetRowCountEx()) SetRowEx(orow);
    CalcFooter(-1);
  }
  if (ctrl && key == 'A') {
    if (!rowSelect && !GetOptions().Contains(goRangeSelect)) return;
    TGridRect gr{FixedColsVis(), fixedRows, lastCol, lastRow};
    if (FMouseActions->DisjunctRowSelect)
      for (Integer r = fixedRows; r <= lastRow; ++r) SetRowSelect(r, true);
    if (FMouseActions->DisjunctCellSelect) {
      SelectCells(fixedCols, fixedRows, lastCol, lastRow);
      return;
    }
    {
      auto block = SetForScope(FBlockCellChange, true);
      UpdateOnSelection(gr);
      SetSelectionEx(gr);
    }
    SelectionChanged(gr.Left, gr.Top, gr.Right, gr.Bottom);
    return;
  }

  // Remaining keys.
  if (IsNavKey(key) && FMouseActions->DisjunctRowSelect) {
    if (!shift && !ctrl) ClearRowSelectInt();
    if (shift) {
      ClearRowSelectInt();
      const TGridRect s = GetSelectionEx();
      for (Integer r = s.Top; r <= s.Bottom; ++r) SetRowSelect(r, true);
    } else {
      SetRowSelect(RR, true);
    }
  }
  if (IsNavKey(key) && FMouseActions->DisjunctColSelect) {
    if (!shift && !ctrl) ClearColSelect();
    if (shift)
      SelectToColSelect(true);
    else
      SetColSelect(GetColEx(), true);
  }
  if (key == VK_SPACE && FMouseActions->DisjunctRowSelect) SetRowSelect(RR, !GetRowSelect(RR));
  if (key == VK_SPACE && FMouseActions->DisjunctColSelect) SetColSelect(GetColEx(), !GetColSelect(GetColEx()));
  if (key == VK_DELETE && FNavigation->AllowDeleteRow && KeyState(VK_MENU) >= 0 && lastRow >= fixedRows) {
    const Integer rrow = RealRowIndex(GetRowEx());
    const bool filter = GetFilterActive();
    SetFilterActive(false);
    bool allow = true;
    if (OnCanDeleteRow) OnCanDeleteRow(this, rrow, allow);
    if (!allow) {
      SetFilterActive(filter);
      return;
    }
    // The row emptied is the one deleted: its display row, once the filter
    // is off.
    ClearRows(DisplRowIndex(rrow), 1);
    DoDeleteRow(rrow);
    SetFilterActive(filter);
    if (FFloatingFooter->GetVisible() && GetRowEx() == GetRowCountEx() - 1 && GetRowCountEx() >= 2)
      SetRowEx(GetRowCountEx() - 2);
    InitValidate(GetColEx(), GetRowEx());
    FGridModified = true;
    CalcFooter(-1);
  }
  if (key == VK_TAB && ctrl && GetOptions().Contains(goTabs) && FFixedRightCols > 0 &&
      SelCol == cols + NumHiddenColumns() - FFixedRightCols - 1) {
    if (SelRow == lastRow)
      MoveColRow(FixedColsVis(), fixedRows, true, true);
    else if (SelRow + 1 < rows)
      MoveColRow(FixedColsVis(), SelRow + 1, true, true);
  }
  if (key == VK_RETURN || key == VK_F2) {
    InitValidate(GetColEx(), GetRowEx());
    if (RazHTMLE::HasHTMLControl(GetCellEx(GetRealCol(), GetRowEx())))
      AdvanceHTMLEdit(GetColEx(), GetRowEx(), UnicodeString());
    if (key == VK_F2) DoF2Edit();
  }
  notify();
}

// ---- the key-down step ---------------------------------------------------------------------

void TZorOdudazEviv::KeyDown(Word& Key, TShiftState Shift) {
  // A key given to the grid by an editor comes without a WM_KEYDOWN: its
  // OnKeyDown is this call's own.
  const bool own = FKeyNesting == 0;
  if (own) {
    ++FKeyNesting;
    FKeyDownFired = false;
  }
  auto nesting = ScopeExit([&] {
    if (own) --FKeyNesting;
  });
  const Integer r = GetRowEx(), c = GetColEx();
  Integer nc = -1, nr = -1;
  const bool rtl = UseRightToLeftAlignment();
  if (Shift.Empty() && (Key == VK_END || Key == VK_HOME || IsArrow(Key))) {
    Word k = Key;
    FireKeyDown(k, Shift);
    if (k != Key && !(k == VK_END || k == VK_HOME || IsArrow(k))) return;
    const THomeEndAction he = FNavigation->HomeEndKey;
    switch (Key) {
      case VK_END:
        if (he == heFirstLastColumn) nc = LastVisCol();
        if (he == heFirstLastRow) nr = LastVisRow();
        break;
      case VK_HOME:
        if (he == heFirstLastColumn) nc = FirstVisCol();
        if (he == heFirstLastRow) nr = FirstVisRow();
        break;
      case VK_LEFT: nc = NextCol(rtl ? c + 1 : c - 1); break;
      case VK_RIGHT: nc = NextCol(rtl ? c - 1 : c + 1); break;
      case VK_UP: nr = NextRow(r - 1); break;
      case VK_DOWN: nr = NextRow(r + 1); break;
    }
  }
  FLastKeyCell = TPoint(GetColEx(), GetRowEx());
  // The steps after the platform's move go by the key that arrived (the
  // platform clears it when it cannot move) and by the selection before it.
  const Word key = Key;
  const TGridRect sel = GetSelectionEx();
  if ((Key == VK_SHIFT || Key == VK_CONTROL || Key == VK_MENU) && FSearchFooter->GetVisible() &&
      GetRowEx() == GetRowCountEx() - 1) {
    Key = 0;
    return;
  }
  {
    // The platform reports the key to OnKeyDown only when nothing here did.
    TKeyEvent saved;
    if (FKeyDownFired) std::swap(saved, OnKeyDown);
    auto back = ScopeExit([&] {
      if (saved) std::swap(saved, OnKeyDown);
    });
    if (!FKeyDownFired) FKeyDownFired = true;
    TBaseGrid::KeyDown(Key, Shift);
  }
  if (nc != -1 && nc != GetColEx()) MoveColRow(nc, GetRowEx(), true, true);
  if (nr != -1 && nr != GetRowEx() && nr > 0 && nr < GetRowCountEx() - 1) MoveColRow(GetColEx(), nr, true, true);

  if (Shift.Contains(ssCtrl) && FNavigation->CursorMoveRows) {
    if (key == VK_DOWN && sel.Bottom < GetRowCountEx() - 1) {
      if (sel.Top == sel.Bottom) {
        MoveRow(sel.Top, sel.Top + 1);
        MoveColRow(GetColEx(), sel.Top + 1, true, true);
      } else {
        MoveRows(sel.Top, sel.Top + 1, sel.Bottom - sel.Top + 1);
        SetSelectionEx(TGridRect{GetFixedColsEx(), sel.Top + 1, GetColCountEx() - 1, sel.Bottom + 1});
      }
    } else if (key == VK_UP && sel.Top > GetFixedRowsEx()) {
      if (sel.Top == sel.Bottom) {
        MoveRow(sel.Top, sel.Top - 1);
        MoveColRow(GetColEx(), sel.Top - 1, true, true);
      } else {
        MoveRows(sel.Top, sel.Top - 1, sel.Bottom - sel.Top + 1);
        SetSelectionEx(TGridRect{GetFixedColsEx(), sel.Top - 1, GetColCountEx() - 1, sel.Bottom - 1});
      }
    }
  }

  if (FNavigation->CursorAdvance != caDefault) {
    const bool snake = FNavigation->CursorAdvance == caSnake;
    const Integer fixedCols = GetFixedColsEx(), fixedRows = GetFixedRowsEx();
    const Integer lastCol = GetColCountEx() - 1 - FFixedRightCols, lastRow = GetRowCountEx() - 1 - FFixedFooters;
    const TPoint from = FLastKeyCell;
    Integer tc = -1, tr = -1;
    if (key == VK_LEFT && from.X == fixedCols) {
      tc = lastCol;
      tr = snake && from.Y > fixedRows ? from.Y - 1 : from.Y;
    } else if (key == VK_RIGHT && from.X == GetColCountEx() - 1) {
      tc = fixedCols;
      tr = snake && from.Y < lastRow ? from.Y + 1 : from.Y;
    } else if (key == VK_UP && from.Y == fixedRows) {
      tr = lastRow;
      tc = snake && from.X > fixedCols ? from.X - 1 : from.X;
    } else if (key == VK_DOWN && from.Y == GetRowCountEx() - 1) {
      tr = fixedRows;
      tc = snake && from.X < lastCol ? from.X + 1 : from.X;
    }
    if (tc >= 0 && tr >= 0) MoveColRow(tc, tr, true, true);
  }

  if (FUseEnabledRows && FNavigation->SkipDisabledRows && GetRowEx() == r) {
    if (key == VK_UP) {
      for (Integer i = r - 1; i >= GetFixedRowsEx(); --i)
        if (GetRowEnabled(i)) {
          MoveColRow(GetColEx(), i, true, true);
          break;
        }
    } else if (key == VK_DOWN) {
      for (Integer i = r + 1; i < GetRowCountEx(); ++i)
        if (GetRowEnabled(i)) {
          MoveColRow(GetColEx(), i, true, true);
          break;
        }
    }
  }

  if (TStringGrid* other = FSyncGrid->GetGrid()) {
    if (FSyncGrid->SelectionColumn) other->TCustomGrid::SetCol(std::min(GetColEx(), other->GetColCount() - 1));
    if (FSyncGrid->SelectionRow) other->TCustomGrid::SetRow(std::min(GetRowEx(), other->GetRowCount() - 1));
  }
}

// ---- WM_CHAR and the key press ----------------------------------------------------------------

void TZorOdudazEviv::WMChar(TWMChar& Msg) {
  // A character that reaches the grid's window while an editor control
  // holds the edit and the keys goes into that editor, to the window of it
  // that has the keys, as if typed there: an input method's text, or a
  // program's characters, are posted to the window that had the keys when
  // they came, and their first character opened the editor. Left to the
  // grid, the rest were lost.
  if (const wchar_t c = Msg.CharCode(); EditMode && EditCtrl && EditCtrl->HandleAllocated() && (c == 8 || c >= 32)) {
    const HWND ctl = EditCtrl->GetHandle(), to = GetFocus();
    if (to && (to == ctl || IsChild(ctl, to))) {
      Msg.Result = SendMessageW(to, WM_CHAR, WPARAM(c), Msg.KeyData());
      return;
    }
  }
  const Integer RCol = GetRealCol(), row = GetRowEx();
  if (HoldsControls(this, RemapCol(GetColEx()), row)) {
    Msg.Result = 1;
    return;
  }
  if (FMouseActions->GetEditOnDblClickOnly()) {
    bool canEdit = true;
    GetCellReadOnly(GetColEx(), row, canEdit);
    if (canEdit) SetOptions(GetOptions() + TGridOptions{goEditing});
  }
  const bool ctrl = KeyState(VK_CONTROL) < 0;
  wchar_t ch = Msg.CharCode();
  if (FNavigation->AllowClipboardShortCuts && ctrl && (ch == 3 || ch == 22 || ch == 24)) {
    Msg.SetCharCode(0);
    return;
  }
  if (FMouseActions->RangeSelectAndEdit && !HasStaticEdit(RCol, row) && IsEditable(RCol, row) && ch != L'\t' &&
      ch != 27 && !ctrl) {
    wchar_t copy = ch;
    if (OnKeyPress) OnKeyPress(this, copy);
    // The character starts the editor this opens, and no later one.
    auto dropStart = FEdit.StartWith(ch);
    SetOptions(GetOptions() + TGridOptions{goEditing});
    const Integer col = GetColEx();
    if (col < GetLeftCol() || col > GetLeftCol() + GetVisibleColCount() || row < GetTopRow() ||
        row > GetTopRow() + GetVisibleRowCount())
      ScrollInView(col, row, spMiddle);
    if (ch != L'\r') {
      const TRect cr = CellRect(col, row);
      MouseDown(mbLeft, TShiftState(), cr.Left + 2, cr.Top + 2);
    }
    TBaseGrid::WMChar(Msg);
    return;
  }
  // The keypad's decimal key (scan code 0x53, bit 22 of the key data set)
  // types the locale's decimal separator.
  if (ch == L'.' && ExcelStyleDecimalSeparator && (Msg.KeyData() & (1 << 22))) {
    ch = ZevIror::DecimalSeparator();
    Msg.SetCharCode(ch);
  }
  bool keyhandled = false;
  if (HasStaticEdit(RCol, row) && ch == L'\r' && FNavigation->AdvanceOnEnter) {
    keyhandled = true;
    TBaseGrid::WMChar(Msg);
  }
  // Backspace and every character from the space on, whatever its code,
  // start editing (Tab never does).
  if (GetOptions().Contains(goEditing) && ch != L'\t' && (ch == 8 || ch >= 32)) {
    if (OnKeyPress) {
      wchar_t copy = ch;
      OnKeyPress(this, copy);
      Msg.SetCharCode(copy);
    }
    // The character starts the editor this opens, and no later one: a key
    // that opens none (a check box, a static editor) leaves nothing behind.
    const wchar_t start = Msg.CharCode();
    auto dropStart = FEdit.StartWith(start);
    if (start != 0 && !HasStaticEdit(RCol, row)) ShowEditorChar(start);
  } else if (!keyhandled && HandleAllocated() && GetFocus() == GetHandle()) {
    TBaseGrid::WMChar(Msg);
  }
}

void TZorOdudazEviv::KeyPress(wchar_t& Key) {
  if (Key == 27) {
    if (GetOptions().Contains(goEditing) && FEditing) RestoreCache();
    if (OnKeyPress) OnKeyPress(this, Key);
    return;
  }
  const Integer RCol = GetRealCol(), row = GetRowEx();
  if (Key == L'\r' && !EditMode && !FNavigation->AdvanceOnEnter && !IsEditable(RCol, row)) {
    if (OnKeyPress) OnKeyPress(this, Key);
    Key = 0;
    return;
  }
  const bool hasfocus = HandleAllocated() && GetFocus() == GetHandle();
  if (Key == L'\r' && GetRowCountEx() == FFixedRowsMin && FNavigation->AdvanceOnEnter) {
    if (OnKeyPress) OnKeyPress(this, Key);
    if (FNavigation->AdvanceInsert) {
      SetRowCountEx(GetRowCountEx() + 1);
      ClearRows(GetRowCountEx() - 1, 1);
    }
    return;
  }
  if (Key == L'\r' && (!hasfocus || HasStaticEdit(RCol, row))) {
    const bool fromEdit = EditMode;
    if (!hasfocus && CanFocus()) SetFocus();
    const Integer oldCol = GetColEx(), oldRow = GetRowEx();
    AdvanceEdit(oldCol, oldRow, false, false, KeyState(VK_SHIFT) >= 0, false, fromEdit);
    const bool moved = GetColEx() != oldCol || GetRowEx() != oldRow;
    if (FNavigation->AdvanceOnEnter && !FNavigation->AdvanceAutoEdit &&
        (FNavigation->AdvanceOnEnterLoop || GetColEx() != oldCol)) {
      if (OnKeyPress) OnKeyPress(this, Key);
      Key = 0;
      return;
    }
    if (HasStaticEdit(GetRealCol(), GetRowEx())) {
      if (OnKeyPress) OnKeyPress(this, Key);
      if (FNavigation->AdvanceOnEnter) ShowInplaceEdit();
      return;
    }
    if (!hasfocus) {
      // Enter ended the edit in the editor: the editor opens again only on
      // the cell the edit advanced to.
      if (OnKeyPress) OnKeyPress(this, Key);
      if (moved && FNavigation->AdvanceOnEnter && FNavigation->AdvanceAutoEdit) ShowInplaceEdit();
      Key = 0;
      return;
    }
  }
  if (!GetOptions().Contains(goEditing) && FNavigation->AutoGotoWhenSorted) {
    if (FNavigation->AutoGotoIncremental) {
      if (Key == 8) {
        if (!SearchInc.empty()) SearchInc.pop_back();
      } else {
        SearchInc += Key;
      }
      SearchTics = 0;
    } else {
      SearchInc = UnicodeString(1, Key);
    }
    const Integer found = Search(AnsiUpperCase(SearchInc));
    if (found >= 0)
      SetRowEx(found);
    else
      SearchInc.clear();
  }
  TBaseGrid::KeyPress(Key);
}

// ---- advancing ---------------------------------------------------------------------------------

void TZorOdudazEviv::AdvanceEdit(Integer ACol, Integer ARow, bool Advance, bool Show, bool Frwrd, bool Recurs,
                                 bool FromEdit) {
  if (!FNavigation->AdvanceOnEnter && !Advance) return;
  if (FMouseActions->RangeSelectAndEdit && !GetOptions().Contains(goEditing))
    SetOptions(GetOptions() + TGridOptions{goEditing});
  if (!Recurs) {
    FAECol = ACol;
    FAERow = ARow;
  }
  const Integer OldCol = ACol, OldRow = ARow;
  const Integer cols = GetColCountEx(), rows = GetRowCountEx();
  const Integer fixedRows = GetFixedRowsEx(), fcv = FixedColsVis(), nfr = NumFixedRightVis();
  const Integer lastRow = rows - 1 - FFixedFooters;
  const TAdvanceDirection dir = FNavigation->AdvanceDirection;
  const bool loop = FNavigation->AdvanceOnEnterLoop;
  FEdit.DropStartChar();

  // One step from (c, r) in the advance order; false when the walk ends here.
  auto step = [&](Integer& c, Integer& r) -> bool {
    const TPoint span = CellSpan(RemapCol(std::clamp(c, 0, cols - 1)), std::clamp(r, 0, rows - 1));
    if (Frwrd) {
      if (dir == adLeftRight || dir == adLeftRightInRow) {
        if (c + span.X < cols - 1 - nfr) {
          c = c + span.X + 1;
        } else if (dir == adLeftRightInRow) {
          if (!loop) return false;
          c = fcv;
        } else if (r == lastRow) {
          if (FNavigation->AdvanceInsert) {
            bool allow = true;
            QueryAddRow(allow);
            c = fcv;
            if (allow) {
              AddRow();
              ++r;
              if (OnAutoAddRow) OnAutoAddRow(this, GetRowCountEx() - 1 - FFixedFooters);
              bool any = false;
              for (Integer i = GetFixedColsEx(); i < GetColCountEx() && !any; ++i) any = IsEditable(RemapCol(i), r);
              if (!any) return false;
            }
          } else {
            if (!loop) return false;
            c = fcv;
            r = fixedRows;
          }
        } else {
          c = fcv;
          ++r;
        }
      } else {
        if (r != lastRow) {
          ++r;
        } else if (dir == adTopBottomInCol) {
          if (FNavigation->AdvanceInsert) {
            bool allow = true;
            QueryAddRow(allow);
            if (allow) {
              AddRow();
              ++r;
              if (OnAutoAddRow) OnAutoAddRow(this, GetRowCountEx() - 1 - FFixedFooters);
            }
          } else {
            if (!loop) return false;
            r = fixedRows;
          }
        } else if (c + 1 != GetColCountEx() - FFixedRightCols) {
          c = c + 1 > GetColCountEx() - 1 ? fcv : c + 1;
          r = fixedRows;
          Repaint();
        } else if (FNavigation->AdvanceInsert) {
          bool allow = true;
          QueryAddCol(allow);
          if (allow) {
            SetColCountEx(GetColCountEx() + 1);
            c = c + span.X + 1;
            r = fixedRows;
            if (OnAutoInsertCol) OnAutoInsertCol(this, GetColCountEx() - FFixedRightCols - 1);
            Repaint();
          }
        } else {
          if (!loop) return false;
          c = fcv;
          r = fixedRows;
          Repaint();
        }
      }
    } else {
      if (dir == adLeftRight) {
        if (c > fcv) {
          --c;
        } else {
          r = r == fixedRows ? lastRow : r - 1;
          c = GetColCountEx() - 1 - FFixedRightCols;
        }
      } else if (dir == adTopBottom) {
        if (r > fixedRows) {
          --r;
        } else {
          c = c == fcv ? GetColCountEx() - 1 - FFixedRightCols : c - 1;
          r = lastRow;
        }
      }
    }
    return true;
  };

  // An iterative walk over the cells that cannot be edited, ending after one
  // full pass over the grid.
  const Integer maxSteps = std::max(1, GetColCountEx() * GetRowCountEx() + 1);
  Integer RC = -1;
  bool canEdit = false;
  for (Integer n = 0; n < maxSteps; ++n) {
    if (n > 0 && ACol == FAECol && ARow == FAERow) return;
    if (!step(ACol, ARow)) return;
    ACol = std::clamp(ACol, 0, GetColCountEx() - 1);
    ARow = std::clamp(ARow, 0, GetRowCountEx() - 1);
    ACol = NextCol(ACol);
    RC = RemapCol(ACol);
    canEdit = !IsFixed(ACol, ARow);
    GetCellReadOnly(RC, ARow, canEdit);
    if (canEdit) break;
    if (!loop && NextVisitableCell(ACol, ARow).X == -1) return;
    if (!FNavigation->AdvanceSkipReadOnlyCells) {
      MoveColRow(ACol, ARow, true, true);
      break;
    }
    if (ACol == FAECol && ARow == FAERow) return;
  }
  if (canEdit) {
    bool allow = true;
    Integer newRow = ARow, newCol = ACol;
    if (OnAutoAdvance) OnAutoAdvance(this, FAERow, FAECol, newRow, newCol, allow);
    ARow = newRow;
    ACol = newCol;
    RC = RemapCol(ACol);
    if (allow) {
      if (OnCellChanging) OnCellChanging(this, FAERow, FAECol, ARow, ACol, allow);
      auto disable = SetForScope(FDisableChange, true);
      if (allow && ACol >= 0 && ACol < GetColCountEx() && ARow >= 0 && ARow < GetRowCountEx())
        MoveColRow(ACol, ARow, true, true);
      else
        SelectCell(OldCol, OldRow);
    } else {
      SelectCell(OldCol, OldRow);
    }
    FDisableChange = false;
  }
  if (!FromEdit) return;
  if (RC >= 0 && ARow >= 0) {
    if (TControl* ctrl = GetCellControls(RC, ARow)) {
      if (auto* wc = dynamic_cast<TWinControl*>(ctrl)) {
        if (wc->CanFocus()) wc->SetFocus();
        MoveColRow(OldCol, OldRow, true, true);
        return;
      }
    }
  }
  const bool staticTarget = RC >= 0 && HasStaticEdit(RC, ARow);
  if ((Show && FNavigation->AdvanceAutoEdit) || staticTarget) {
    if (!IsEditable(RC, ARow)) return;
    ShowEditor();
    if (staticTarget) {
      {
        auto disable = SetForScope(FDisableChange, true);
        MoveColRow(OldCol, OldRow, true, true);
        MoveColRow(ACol, ARow, true, true);
        if (!HasStaticEdit(RemapCol(OldCol), OldRow)) {
          const TRect cr = CellRect(ACol, ARow);
          MouseDown(mbLeft, TShiftState(), cr.Left + 2, cr.Top + 2);
          MouseUp(mbLeft, TShiftState(), cr.Left + 2, cr.Top + 2);
          if (FNavigation->AdvanceDirection != adLeftRight) HideEditor();
        }
      }
      bool allow = true;
      if (OnCellChanging) OnCellChanging(this, OldRow, OldCol, GetRowEx(), GetColEx(), allow);
      TEditorType editor = DefaultEditor;
      GetCellEditor(RemapCol(OldCol), OldRow, editor);
      if (!IsTextEditorKind(editor)) HideEditor();
    }
  }
  if (FMouseActions->DisjunctRowSelect) {
    ClearRowSelectInt();
    SetRowSelect(GetRowEx(), true);
  }
}

void TZorOdudazEviv::AdvanceHTMLEdit(Integer ACol, Integer ARow, const UnicodeString& CtrlID) {
  const Integer rc = RemapCol(ACol);
  const UnicodeString text = GetCellEx(rc, ARow);
  const UnicodeString id = RazHTMLE::GetNextControlID(text, CtrlID);
  if (id.empty()) {
    if (CanFocus()) SetFocus();
    return;
  }
  TRect r = CellRect(ACol, ARow);
  r.Left += XYOffset.X + 1;
  r.Top += XYOffset.Y + 1;
  if (HasCheckBox(rc, ARow)) r.Left += Integer(Round(FControlLook->GetCheckBoxSize() * FDPIScale));
  UnicodeString anchor, strip, focusAnchor, hint;
  Integer xs = 0, ys = 0, hyperlinks = 0, mouseLink = 0;
  TRect hoverRect, controlRect;
  UnicodeString cid = id, cv, ct;
  RazHTMLE::HTMLDrawEx(GetCanvas(), text, r, GridImages, -1, -1, -1, 0, 1, true, false, false, false, false,
                       false, !EnhTextSize, false, UnicodeString(), 1.0, FURLColor, clNone, clNone, clGray, anchor, strip, focusAnchor,
                       hint, xs, ys, hyperlinks, mouseLink, hoverRect, controlRect, cid, cv, ct, FImageCache.get(),
                       PictureContainer, HandleAllocated() ? GetHandle() : nullptr, GetBiDiMode());
  ControlEnter(text, ct, id, cv, controlRect, ACol, rc, ARow);
}

void TZorOdudazEviv::WMKeyUp(TWMKey& Msg) {
  TBaseGrid::WMKeyUp(Msg);
  const Word key = Msg.CharCode();
  if (FMouseActions->RangeSelectAndEdit && !GetOptions().Contains(goEditing) && (key == VK_RETURN || key == VK_F2) &&
      IsEditable(GetRealCol(), GetRowEx())) {
    SetOptions(GetOptions() + TGridOptions{goEditing});
    ShowInplaceEdit();
  }
}

// Hooks for descendants that watch the keys typed into the text editor.
void TZorOdudazEviv::EditKeyDown(Word&, TShiftState) {}
void TZorOdudazEviv::Edit_WMKeyDown(TWMKey&) {}
