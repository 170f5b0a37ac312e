// Cell validation and the invalid-entry balloon; focus, timer and component
// messages.
#include <commctrl.h>

#include "grid/model/CellChecker.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/RichEditLink.h"
#include "grid/model/UndoRedo.h"
#include "grid/model/GridIOSettings.h"
#include "grid/model/ZevIror.h"
#include "grid/view/SearchPanel.h"
#include "grid/view/ZevIrorButton.h"
#include "render/ZezOdorText.h"
#include "grid/view/FooterPanel.h"
#include "grid/view/GridPanels.h"
#include "vcl/Themes.h"

namespace {
// The grid's own timer, and the one that ends the invalid-entry state with
// the fallback balloon.
constexpr UINT_PTR kGridTimer = 111;
constexpr UINT_PTR kBalloonTimer = 0x5042;
constexpr UINT kBalloonMs = 6000;
}  // namespace

// ---- validation ---------------------------------------------------------------------------

// A cell of a merged block edits the block as shown: the text an edit
// replaces, and gives back when refused or undone, is its base cell's. An
// open edit keeps the cell it opened on: rows the program shows above it
// inside a block (a block's hidden first rows) make another cell the
// block's base, not the edit's.
TPoint TZorOdudazEviv::EditedCell(Integer RCol, Integer ARow) {
  return FEdit.IsOpenAt(RCol, ARow) ? TPoint(RCol, ARow) : BaseCell(RCol, ARow);
}

UnicodeString TZorOdudazEviv::EditedCellText(Integer RCol, Integer ARow) {
  const TPoint b = EditedCell(RCol, ARow);
  return GetEditCell(b.X, b.Y);
}

void TZorOdudazEviv::SetEditedCell(Integer RCol, Integer ARow, const UnicodeString& Value) {
  auto own = EditWritesOwnCell();
  if (FEdit.IsOpenAt(RCol, ARow))
    SetOwnCellText(RCol, ARow, Value);
  else
    SetCellEx(RCol, ARow, Value);
}

void TZorOdudazEviv::InitValidate(Integer ACol, Integer ARow) {
  FOldCol = ACol;
  FOldRow = ARow;
  const Integer rc = RemapCol(ACol);
  // The cell of the open edit is compared with, and given back, the text it
  // held before the edit, not the text typed into it so far.
  FOldCellText = FEdit.IsOpenAt(rc, ARow) ? FEdit.TextBefore() : EditedCellText(rc, ARow);
  FOldCellTextWide = ZezOdor::DecodeWideStr(FOldCellText);
  FOldModifiedValue = FGridModified;
}

namespace {
// Moves the current cell back to the cell being validated and opens its
// editor again: a refused value is corrected where it was typed.
void ReopenAt(TZorOdudazEviv* g) {
  g->FValidating = true;
  if (g->FOldCol >= 0 && g->FOldCol < g->GetColCountEx() && g->FOldRow >= 0 && g->FOldRow < g->GetRowCountEx())
    g->MoveColRow(g->FOldCol, g->FOldRow, true, true);
  // The editor may open again only once validation has ended.
  g->FValidating = false;
  g->FEditing = true;
  g->ShowInplaceEdit();
}
}  // namespace

bool TZorOdudazEviv::DropEditOfReadOnlyCell() {
  const Integer rc = RemapCol(FOldCol), r = FOldRow;
  if (rc < 0 || r < 0 || IsEditableInt(rc, r)) return false;
  FEditing = false;
  auto validating = SetForScope(FValidating, true);
  if (IsWideCell(rc, r)) {
    if (GetWideCellsEx(rc, r) != FOldCellTextWide) SetWideCellsEx(rc, r, FOldCellTextWide);
  } else if (EditedCellText(rc, r) != FOldCellText) {
    SetEditedCell(rc, r, FOldCellText);
  }
  FNewCellText = FOldCellText;
  InitValidate(GetColEx(), GetRowEx());
  return true;
}

bool TZorOdudazEviv::ValidateCell(const UnicodeString& NewValue) {
  if (!FEditing || FValidating) return true;
  if (DropEditOfReadOnlyCell()) return true;
  // An edit given up (Esc, or a record leaving the view under an untouched
  // editor) commits nothing: no handler is asked, AlwaysValidate or not
  // (the editors give the cell back the text the edit began with).
  if (FEdit.IsOpen() && FEdit.Cancelled()) {
    FEditing = false;
    return true;
  }
  FEditing = false;
  FValidating = true;
  bool valid = true;
  FNewCellText = NewValue;
  {
    // Whatever a handler raises, the cell is captured again and validation
    // is not left switched off.
    auto closing = ScopeExit([this] {
      InitValidate(GetColEx(), GetRowEx());
      FValidating = false;
    });
    if (NewValue == FOldCellText && !AlwaysValidate) {
      if (FValidateDblClickSaved) {
        FValidateDblClickSaved = false;
        FMouseActions->SetEditOnDblClickOnly(FValidateDblClick);
      }
      // The text stays; what else the editor set goes in.
      FEdit.Applied(RemapCol(FOldCol), FOldRow, FOldCellText, FOldCellText);
    } else {
      const Integer rc = RemapCol(FOldCol), r = FOldRow;
      const bool changed = NewValue != FOldCellText;
      // Nothing advances while the handlers run; the setting comes back
      // also when a handler raises.
      const bool advanceOnEnter = FNavigation->AdvanceOnEnter;
      bool advanceBack = false;
      FNavigation->AdvanceOnEnter = false;
      auto restoreAdvance = ScopeExit([&] {
        if (!advanceBack) FNavigation->AdvanceOnEnter = advanceOnEnter;
      });
      UnicodeString value = NewValue;
      // An editor's incomplete value is refused, unless the handler puts
      // another value in its place.
      const bool incomplete = FEdit.IsOpenAt(rc, r) && FEdit.Incomplete();
      if (FCellChecker && FCellChecker->AutoCorrect) value = FCellChecker->Correct(rc, r, value);
      if (OnCellValidate) OnCellValidate(this, rc, r, value, valid);
      if (incomplete && value == NewValue) valid = false;
      if (FCellChecker && FCellChecker->AutoMarkError) value = FCellChecker->MarkError(rc, r, value);
      // The text that finally goes into the cell: the value when accepted
      // or corrected, the old text when the typed text stands refused.
      const UnicodeString written = valid || value != NewValue ? value : FOldCellText;
      if (written != FOldCellText) {
        FGridModified = true;
        if (GetFixedColsEx() > 0) {
          SetRowModified(RealRowIndex(GetRowEx()), true);
          if (FShowModified->Enabled) RepaintCell(0, GetRowEx());
        }
      }
      if (valid) UpdateCell(rc, r);
      if (FCellChecker && FCellChecker->AutoMarkError) value = FCellChecker->MarkError(rc, r, value);
      if (valid && changed) {
        TRect cr(rc, r, rc, r);
        CellsChanged(cr);
      }
      FNavigation->AdvanceOnEnter = advanceOnEnter;
      advanceBack = true;
      FNewCellText = value;
      if (valid) {
        const UnicodeString old = FOldCellText;
        SetEditedCell(rc, r, value);
        const TPoint b = EditedCell(rc, r);
        if (b.X != rc || b.Y != r) SetCellEx(b.X, b.Y, value);
        // The look the editor sets goes in with the text; the history
        // records both as one step.
        FEdit.Applied(rc, r, old, value);
      } else if (FHidingEdit) {
        // The editor is closing: nothing opens again, and the cell keeps the
        // text the edit began with. A correction handed back with the
        // refusal was for the editor to show; it goes with the editor (it
        // was never accepted: left in the cell, it would stand there
        // unvalidated, outside the history).
        SetEditedCell(rc, FOldRow, FEdit.IsOpenAt(rc, FOldRow) ? FEdit.TextBefore() : FOldCellText);
        FGridModified = FOldModifiedValue;
      } else {
        FLastValidation = false;
        if (!FValidateDblClickSaved) {
          FValidateDblClick = FMouseActions->GetEditOnDblClickOnly();
          FValidateDblClickSaved = true;
        }
        FMouseActions->SetEditOnDblClickOnly(false);
        {
          // The editor hides only to open again on the edit's cell: the
          // edit goes on there, in its own cell also where a block covers
          // it since.
          auto reopening = FEdit.Reopening();
          if (value != NewValue) {
            // The editor opens again on the correction; the edit still
            // began with the text before it, which Esc gives back.
            const UnicodeString began = FEdit.TextBefore();
            HideEditor();
            SetEditedCell(rc, FOldRow, value);
            ReopenAt(this);
            if (FEdit.IsOpenAt(rc, FOldRow)) FEdit.SetTextBefore(began);
            FValidating = false;
          } else {
            // Hiding the editor may re-capture the cell (its focus loss
            // writes the refused text back): the text to restore is taken
            // first.
            const UnicodeString oldText = FOldCellText;
            if (EditMode) FValidating = false;
            HideEditor();
            SetEditedCell(rc, FOldRow, oldText);
            ReopenAt(this);

            FValidating = false;
            if (GetColEx() != FOldCol) InvalidateEditor();
          }
        }
        if (!EditMode) FEdit.End();
        FGridModified = FOldModifiedValue;
        if (!InvalidEntryTitle.empty() || !InvalidEntryText.empty()) {
          HWND editor = nullptr;
          if (TInplaceEdit* ed = TCustomGrid::GetInplaceEditor(); !FSpecialEditor && EditMode && ed && ed->Visible()) {
            editor = ed->GetHandle();
          } else if (EditCtrl && EditCtrl->HandleAllocated()) {
            editor = EditCtrl->GetHandle();
            // A combo with an edit part gets the tip on that part.
            COMBOBOXINFO ci{sizeof(ci)};
            if (GetComboBoxInfo(editor, &ci) && ci.hwndItem && ci.hwndItem != editor) editor = ci.hwndItem;
          }
          if (editor) ShowInvalidEntryBalloon(editor);
        }
      }
      FOldCellText = EditedCellText(rc, FOldRow);
    }
  }
  if (valid) HideFocusHelper();
  return valid;
}

bool TZorOdudazEviv::ValidateCellWide(const WideString& NewValue) {
  if (!FEditing || FValidating) return true;
  if (DropEditOfReadOnlyCell()) return true;
  FEditing = false;
  FValidating = true;
  bool valid = true;
  auto closing = ScopeExit([this] {
    InitValidate(GetColEx(), GetRowEx());
    FValidating = false;
  });
  const Integer rc = RemapCol(FOldCol);
  WideString value = NewValue;
  const bool changed = NewValue != FOldCellTextWide;
  if (changed || AlwaysValidate) {
    UpdateCell(rc, FOldRow);
    if (OnCellValidateWide) OnCellValidateWide(this, rc, FOldRow, value, valid);
    if (valid) {
      SetWideCellsEx(rc, FOldRow, value);
    } else {
      HideEditor();
      SetWideCellsEx(rc, FOldRow, value != NewValue ? value : FOldCellTextWide);
      ReopenAt(this);
      FValidating = false;
      if (value == NewValue && GetColEx() != FOldCol) InvalidateEditor();
      FGridModified = FOldModifiedValue;
    }
    if (changed) {
      FGridModified = true;
      if (FShowModified->Enabled && GetFixedColsEx() > 0) {
        SetRowModified(FOldRow, true);
        RepaintCell(0, FOldRow);
      }
    }
    if (valid && changed) {
      TRect cr(rc, FOldRow, rc, FOldRow);
      CellsChanged(cr);
    }
  }
  FOldCellTextWide = GetWideCellsEx(rc, FOldRow);
  return valid;
}

void TZorOdudazEviv::UpdateCell(Integer ACol, Integer) { CalcFooter(ACol); }

void TZorOdudazEviv::CellsChanged(TRect& R) {
  for (Integer i = 0; i < FNotifierList->GetCount(); ++i)
    static_cast<TGridChangeNotifier*>(FNotifierList->GetItems(i))->CellsChanged(R);
  if (OnCellsChanged) OnCellsChanged(this, R);
  CalcFooter(-1);
}

void TZorOdudazEviv::CellsLoaded() { CalcFooter(-1); }

void TZorOdudazEviv::Click() {
  TBaseGrid::Click();
  FEntered = false;
  InitValidate(GetColEx(), GetRowEx());
}

// ---- the invalid-entry balloon ------------------------------------------------------------

// The balloon itself is the grid's edit balloon; this keeps the state that
// validation and the timer ask for.
void TZorOdudazEviv::ShowInvalidEntryBalloon(HWND Editor) {
  HideInvalidEntryBalloon();
  if (!Editor || !IsWindow(Editor)) return;
  ShowEditBalloon(Editor, InvalidEntryTitle, InvalidEntryText, Integer(InvalidEntryIcon));
  FInvalidTipOnEditor = FBalloonEdit != nullptr;
  FInvalidTipShown = FInvalidTipOnEditor || FEditBalloon;
  FInvalidTipEditor = Editor;
  if (FInvalidTipShown && !FInvalidTipOnEditor) SetTimer(GetHandle(), kBalloonTimer, kBalloonMs, nullptr);
}

void TZorOdudazEviv::HideInvalidEntryBalloon() {
  if (!FInvalidTipShown) return;
  FInvalidTipShown = false;
  FInvalidTipOnEditor = false;
  HideEditBalloon();
  if (HandleAllocated()) KillTimer(GetHandle(), kBalloonTimer);
}

// ---- focus ---------------------------------------------------------------------------------

void TZorOdudazEviv::WMSetFocus(TWMSetFocus& Msg) {
  if (InvokedFocusChange) {
    // The one focus change an editor link's exit caused is skipped.
    InvokedFocusChange = false;
    return;
  }
  TBaseGrid::WMSetFocus(Msg);
  const Integer col = GetColEx(), row = GetRowEx();
  if (col < 0 || row < 0 || col >= GetColCountEx() || row >= GetRowCountEx()) return;
  if (HasCheckBox(RemapCol(col), row)) return;
  if (FInplaceRichEdit && FInplaceRichEdit->GetVisible()) HideInplaceEdit();
  const bool inView = col >= GetLeftCol() && col < GetLeftCol() + GetVisibleColCount() && row >= GetTopRow() &&
                      row < GetTopRow() + GetVisibleRowCount();
  TInplaceEdit* ed = TCustomGrid::GetInplaceEditor();
  if (ed) {
    const HWND from = Msg.FocusedWnd();
    const bool fromEditor = ed->HandleAllocated() && from == ed->GetHandle();
    const bool textKind = EditControl == edNormal || EditControl == edCapital || EditControl == edMixedCase ||
                          EditControl == edLowerCase || EditControl == edUpperCase || EditControl == edValidChars;
    if (!fromEditor && FGridState != gsColMoving && FGridState != gsRowMoving && FNavigation->AlwaysEdit && textKind) {
      bool canEdit = true;
      GetCellReadOnly(RemapCol(col), row, canEdit);
      if (inView && canEdit) {
        ShowInplaceEdit();
        Msg.Result = 0;
        return;
      }
    }
  } else if (FNavigation->AlwaysEdit) {
    bool canEdit = true;
    GetCellReadOnly(RemapCol(col), row, canEdit);
    if (inView && canEdit && !FMouseActions->DirectEdit && !FControlLook->GetDropDownAlwaysVisible() &&
        HasCombo(RemapCol(col), row, edNone))
      ShowInplaceEdit();
  }
  if (IsMergedCell(RemapCol(col), row)) {
    const TPoint span = CellSpan(RemapCol(col), row);
    RepaintRect(TRect(col, row, col + span.X, row + span.Y));
  }
}

void TZorOdudazEviv::WMKillFocus(TWMKillFocus& Msg) {
  if (FBlockKill) {
    Msg.Result = 1;
    return;
  }
  TBaseGrid::WMKillFocus(Msg);
  const Integer col = GetColEx(), row = GetRowEx();
  if (col >= 0 && row >= 0 && IsMergedCell(RemapCol(col), row)) {
    const TPoint span = CellSpan(RemapCol(col), row);
    RepaintRect(TRect(col, row, col + span.X, row + span.Y));
  }
  if (FCtrlDown) {
    FCtrlDown = false;
    RepaintCell(FCtrlXY.X, FCtrlXY.Y);
  }
  if (FHoverButtons->Enabled && FButtonForm) FButtonForm->SetVisible(false);
}

void TZorOdudazEviv::DoEnter() {
  if ((EditMode && FEditLink && FEditLink->KeepFocus) || FBlockFocus) return;
  const Integer col = GetColEx(), row = GetRowEx();
  const bool inGrid = col >= 0 && col < GetColCountEx() && row >= 0 && row < GetRowCountEx();
  {
    auto last = ScopeExit([&] {
      if (inGrid) InitValidate(GetColEx(), GetRowEx());
    });
    TBaseGrid::DoEnter();
    if ((GetOptions().Contains(goEditing) || FMouseActions->RangeSelectAndEdit) && inGrid) SelectCell(col, row);
  }
  if (FMouseActions->HotmailRowSelect && GetColEx() == GetColCountEx()) FocusCell(GetLeftCol(), GetTopRow());
}

void TZorOdudazEviv::DoExit() {
  if (FBlockKill) return;
  if (FSelChange && FMouseActions->DisjunctRowSelect) SelectToRowSelect(false);
  FSelChange = false;
  TBaseGrid::DoExit();
}

// ---- cursor, timer, painting ----------------------------------------------------------------

void TZorOdudazEviv::WMSetCursor(TWMSetCursor& Msg) {
  // The selection cursors come from the program's resources where it has
  // them; otherwise the nearest system cursor.
  auto cursor = [](Integer id, LPCWSTR fallback) {
    HCURSOR c = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
    return c ? c : LoadCursorW(nullptr, fallback);
  };
  const bool sizing = FGridState == gsColSizing || FGridState == gsRowSizing;
  if (FMouseSelectMode != msNormal && !sizing) {
    switch (FMouseSelectMode) {
      case msColumn: ::SetCursor(cursor(8011, IDC_ARROW)); break;
      case msRow: ::SetCursor(cursor(8010, IDC_ARROW)); break;
      case msAll:
      case msResize: ::SetCursor(cursor(8012, IDC_CROSS)); break;
      default: break;
    }
    Msg.Result = 1;
  } else if (FCellSelectorMode) {
    ::SetCursor(cursor(8014, IDC_CROSS));
    Msg.Result = 1;
  } else {
    TBaseGrid::WMSetCursor(Msg);
    POINT pt{};
    GetCursorPos(&pt);
    ::ScreenToClient(GetHandle(), &pt);
    Integer c = -1, r = -1;
    MouseToCell(pt.x, pt.y, c, r);
    if (c >= 0 && r >= 0) DoSetCellCursor(c, r, pt.x, pt.y);
  }
  if (FSizeFixed || FSizingFixed) {
    ::SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
    Msg.Result = 1;
  }
  if (FSizeFixedR || FSizingFixedR) {
    ::SetCursor(LoadCursorW(nullptr, IDC_SIZENS));
    Msg.Result = 1;
  }
}

void TZorOdudazEviv::WMTimer(TWMTimer& Msg) {
  if (Msg.TimerID() == kBalloonTimer) {
    HideInvalidEntryBalloon();
    Msg.Result = 0;
    return;
  }
  if (FGridTimerID != 0 && Msg.TimerID() == UINT_PTR(FGridTimerID)) {
    ++FTimerTicks;
    FEmptyStoreTicks = NumHiddenRows() > 0 ? 0 : FEmptyStoreTicks + 1;
    if (FEmptyStoreTicks == 2) ReleaseHiddenRowRoom();
    if (FNavigation->AutoGotoIncremental && ++SearchTics >= 4) {
      SearchInc.clear();
      SearchTics = 0;
    }
    if (Hovering && !FDesignTime) {
      POINT pt{};
      GetCursorPos(&pt);
      if (WindowFromPoint(pt) == GetHandle()) {
        ::ScreenToClient(GetHandle(), &pt);
        const TRect cr = GetClientRect();
        Integer c = -1, r = -1;
        MouseToCell(pt.x, pt.y, c, r);
        if (pt.x >= cr.Left && pt.x < cr.Right && pt.y >= cr.Top && pt.y < cr.Bottom && c >= GetFixedColsEx() &&
            c < GetColCountEx() && r >= GetFixedRowsEx() && r < GetRowCountEx()) {
          if (CanFocus()) SetFocus();
          SetRowEx(r);
          SetColEx(c);
        }
      }
    }
    if (EnableBlink) {
      FGridBlink = !FGridBlink;
      auto blinks = [](const UnicodeString& s) { return ZezOdor::FIPos(L"<BLI", s) > 0; };
      const Integer top = GetTopRow(), left = GetLeftCol();
      const Integer rows = GetVisibleRowCount(), cols = GetVisibleColCount();
      for (Integer r = top; r < top + rows && r < GetRowCountEx(); ++r)
        for (Integer c = left; c < left + cols + NumHiddenColumns() && c < GetColCountEx() + NumHiddenColumns(); ++c)
          if (blinks(GetGridCell(c, r))) RepaintCell(DisplColIndex(c), r);
      for (Integer r = 0; r < GetFixedRowsEx(); ++r)
        for (Integer c = left; c < left + cols && c < GetColCountEx(); ++c)
          if (blinks(GetGridCell(RemapCol(c), r))) RepaintCell(c, r);
      for (Integer c = 0; c < GetFixedColsEx(); ++c)
        for (Integer r = top; r < top + rows && r < GetRowCountEx(); ++r)
          if (blinks(GetGridCell(c, r))) RepaintCell(c, r);
    }
    return;
  }
  // The platform grid's selection scrolling.
  const Integer oldTop = GetTopRow(), oldRow = GetRowEx();
  if (FMouseActions->NoAutoRangeScroll) {
    POINT pt{};
    GetCursorPos(&pt);
    ::ScreenToClient(GetHandle(), &pt);
    Integer c = -1, r = -1;
    MouseToCell(pt.x, pt.y, c, r);
    if (c < 0 || r < 0 || r >= GetTopRow() + GetVisibleRowCount() - 1) FGridState = gsNormal;
  }
  TBaseGrid::WMTimer(Msg);
  if (FMouseActions->NoScrollOnPartialRow) {
    if (GetTopRow() != oldTop) SetTopRow(oldTop);
    if (GetRowEx() != oldRow && oldRow >= 0 && oldRow < GetRowCountEx()) MoveColRow(GetColEx(), oldRow, true, false);
  }
}

void TZorOdudazEviv::WMPaint(TWMPaint& Msg) {
  if (GetUpdateCount() >= 1) {
    // Painting waits for the lock to be released.
    Msg.Result = 0;
    return;
  }
  if (!GetDoubleBuffered() || Msg.DC()) {
    TBaseGrid::WMPaint(Msg);
  } else {
    HWND h = GetHandle();
    RECT cr{};
    ::GetClientRect(h, &cr);
    HDC screen = GetDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(screen, cr.right, cr.bottom);
    HDC mem = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(mem, bmp);
    auto free = ScopeExit([&] {
      SelectObject(mem, old);
      DeleteDC(mem);
      DeleteObject(bmp);
    });
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(h, &ps);
    auto end = ScopeExit([&] { EndPaint(h, &ps); });
    SendMessageW(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem), 0);
    TMessage inner(WM_PAINT, reinterpret_cast<WPARAM>(mem), 0);
    TWMPaint p(inner);
    WMPaint(p);
    BitBlt(dc, 0, 0, cr.right, cr.bottom, mem, 0, 0, SRCCOPY);
  }
  if (!GetTabStop() && FPaintCount == 0) {
    ++FPaintCount;
    UpdateVScroller();
  }
}

void TZorOdudazEviv::WMEraseBkgnd(TWMEraseBkgnd& Msg) { Msg.Result = 0; }

void TZorOdudazEviv::WMSize(TWMSize& Msg) {
  if (FInWMSize) {
    Msg.Result = 1;
    return;
  }
  bool stretched = false;
  UpdateSearchPanel();
  if (!FColumnSize) {
    TBaseGrid::WMSize(Msg);
    return;
  }
  const Integer width = GetWidth();
  if (FOldSize > 0 && FColumnSize->SynchWithGrid) {
    HideInplaceEdit();
    const double factor = double(GetBorderStyle() == bsSingle ? width + 2 : width) / FOldSize;
    const Integer from = FColumnSize->SynchNormalCellsOnly ? GetFixedColsEx() : 0;
    const Integer to = FColumnSize->SynchNormalCellsOnly ? GetColCountEx() - 1 - FFixedRightCols : GetColCountEx() - 1;
    for (Integer c = from; c <= to; ++c)
      if (c < FOrigColSizes->GetCount()) SetColWidths(c, Integer(FOrigColSizes->GetInteger(c) * factor));
  }
  if (FColumnSize->GetStretch() && (FScrollBarAlways == saNone || FScrollBarAlways == saVert)) {
    {
      auto inSize = SetForScope(FInWMSize, true);
      Integer sc = FColumnSize->StretchColumn;
      if (sc == -1) sc = GetColCountEx() - 1;
      Integer tw = 0;
      for (Integer c = 0; c < GetColCountEx(); ++c)
        if (c != sc) tw += GetColWidths(c);
      if (GetClientWidth() > tw) {
        StretchColumn(FColumnSize->StretchColumn, GetClientWidth());
        stretched = true;
      }
    }
    if (FScrollProportional && FScrollType != ssMetro) {
      UpdateHScroller();
      UpdateVScroller();
    }
    if (stretched && FScrollBarAlways == saNone && OnGridResize) OnGridResize(this);
    TBaseGrid::WMSize(Msg);
    return;
  }
  TBaseGrid::WMSize(Msg);
  if (FScrollProportional && FScrollType != ssMetro) {
    UpdateHScroller();
    UpdateVScroller();
  }
}

void TZorOdudazEviv::UpdateSearchPanel() {
  if (!HandleAllocated() || !FSearchPanel || !FSearchPanel->GetVisible()) return;
  SCROLLINFO si{sizeof(si), SIF_ALL};
  GetScrollInfo(GetHandle(), SB_HORZ, &si);
  const bool hbar = (si.nMax > 100 && si.nMin == 0) || FScrollBarAlways == saHorz || FScrollBarAlways == saBoth;
  const Integer top = GetHeight() - 32 - (hbar ? GetSystemMetrics(SM_CYHSCROLL) : 0);
  FSearchPanel->SetBounds(GetClientRect().Left, top, GetClientWidth(), 32);
}

// ---- component messages ----------------------------------------------------------------------

void TZorOdudazEviv::CMDialogChar(TWMChar& Msg) {
  if (FSearchFooter->GetVisible() && FSearchPanel) {
    struct Button {
      TZevIrorButton* B;
      void (TZorOdudazEviv::*Action)(TObject*);
    };
    const Button buttons[] = {{FSearchPanel->GetForwardButton(), &TZorOdudazEviv::SearchForward},
                              {FSearchPanel->GetBackwardButton(), &TZorOdudazEviv::SearchBackward},
                              {FSearchPanel->GetHiliteButton(), &TZorOdudazEviv::SearchHighLight}};
    for (const Button& b : buttons) {
      if (b.B && IsAccel(Msg.CharCode(), b.B->GetCaption()) && b.B->GetVisible() && b.B->GetEnabled()) {
        (this->*b.Action)(b.B);
        Msg.Result = 1;
        return;
      }
    }
  }
  Msg.Result = 0;
}

// The cell under the pointer composes its tooltip; the grid's hint otherwise.
void TZorOdudazEviv::CMHintShow(TMessage& Msg) {
  auto* info = reinterpret_cast<THintInfo*>(Msg.LParam);
  if (!info) {
    TBaseGrid::CMHintShow(Msg);
    return;
  }
  bool canShow = true;
  ShowHintProc(info->HintStr, canShow, *info);
  Msg.Result = canShow ? 0 : 1;
}

void TZorOdudazEviv::CMEnabledChanged(TMessage& Msg) {
  TBaseGrid::CMEnabledChanged(Msg);
  Invalidate();
}

void TZorOdudazEviv::CMColorChanged(TMessage& Msg) {
  TBaseGrid::CMColorChanged(Msg);
  if (FFloatingFooter->GetVisible() && FFooterPanel) FFooterPanel->Invalidate();
}

void TZorOdudazEviv::CMFontChanged(TMessage& Msg) { TBaseGrid::CMFontChanged(Msg); }

void TZorOdudazEviv::CMCursorChanged(TMessage& Msg) {
  TBaseGrid::CMCursorChanged(Msg);
  if (!Invokedchange) FMouseSelectMode = msNormal;
  Invokedchange = false;
}

void TZorOdudazEviv::InitVCLStyle(bool init) {
  FUseVCLStyles = false;
  TCustomStyleServices* style = StyleServices();
  if (style->Enabled() && style->Name() != L"Windows") {
    FUseVCLStyles = true;
    auto color = [style](TThemedGrid part, TElementColor which) {
      TColor c = clNone;
      style->GetElementColor(style->GetElementDetails(part), which, c);
      return c;
    };
    SetColor(color(tgCellNormal, ecFillColor));
    SetGridLineColor(color(tgCellNormal, ecBorderColor));
    SetGridFixedLineColor(color(tgFixedCellNormal, ecBorderColor));
    SetOptions(GetOptions() - TGridOptions{goFixedVertLine, goFixedHorzLine});
    if (TColor c = style->GetStyleFontColor(sfGridItemNormal); c != clNone) GetFont()->SetColor(c);
    if (TColor c = style->GetStyleFontColor(sfGridItemSelected); c != clNone) SetSelectionTextColor(c);
    if (TColor c = style->GetStyleFontColor(sfGridItemFixedNormal); c != clNone) FFixedFont->SetColor(c);
    return;
  }
  if (!init) return;
  SetColor(clWindow);
  SetGridLineColor(clSilver);
  SetGridFixedLineColor(clGray);
  SetOptions(GetOptions() + TGridOptions{goFixedVertLine, goFixedHorzLine});
  GetFont()->SetColor(clBlack);
}

void TZorOdudazEviv::ResetFixedCellHighlight() {
  FSizeFixed = false;
  FSizeFixedR = false;
  FNoMouseLeave = false;
  if (HoverFixedCells != hfNone && (FHoverFixedX != -1 || FHoverFixedY != -1)) {
    const Integer x = FHoverFixedX, y = FHoverFixedY;
    FHoverFixedX = FHoverFixedY = -1;
    RepaintCell(x, y);
  }
}

bool TZorOdudazEviv::HoverFixedCell(Integer Col, Integer Row) {
  switch (HoverFixedCells) {
    case hfAll: return Col < GetFixedColsEx() || Row < GetFixedRowsEx();
    case hfFixedRows: return Row < GetFixedRowsEx();
    case hfFixedColumns: return Col < GetFixedColsEx();
    default: return false;
  }
}

void TZorOdudazEviv::HoverButtonClick(TObject* Sender) {
  auto* button = dynamic_cast<TComponent*>(Sender);
  if (!OnHoverButtonClick || !button) return;
  THoverButtonsCollection* buttons = FHoverButtons->GetButtons();
  const Integer i = button->GetTag();
  if (i >= 0 && i < buttons->GetCount()) OnHoverButtonClick(this, FHoverButtonRow, buttons->GetItems(i));
}

TCanvas* TZorOdudazEviv::GetFooterCanvas() { return FFooterPanel ? FFooterPanel->GetCanvas() : nullptr; }

Integer TZorOdudazEviv::GetEditLimit() { return MaxEditLength; }

bool TZorOdudazEviv::HasCustomCellBorder() { return bool(OnGetCellBorder); }
