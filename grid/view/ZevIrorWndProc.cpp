// The window procedure and message routing; scrolling, cell controls and
// the grid's event glue.
#include <commctrl.h>

#include <memory>

#include "editors/ZuvInplaceEdit.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/RichEditLink.h"
#include "grid/model/ZevIror.h"
#include "grid/model/ZevIrorUnit.h"
#include "grid/view/ControlEditors.h"
#include "grid/view/GridPanels.h"
#include "grid/view/ZevIrorMouse_p.h"
#include "grid/view/SearchPanel.h"
#include "render/ZuvStyleIF.h"
#include "vcl/ExtCtrlsPanels.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"

namespace {

// The editor kinds whose text is the text inplace editor's, the spin
// editor's and the edit-with-button editor's.
const Set<TEditorType, 64> kTextKinds{edNormal,   edNumeric, edPositiveNumeric, edFloat,     edCapital,    edMixedCase,
                                   edPassword, edLowerCase, edUpperCase,     edValidChars, edPositiveFloat};
// Editors of these kinds and the button kinds are recognised by exclusion in WndProc: the change
// comes from a window inside the grid that is not the text editor, and that window's text goes to
// the cell.
const Set<TEditorType, 64> kSpinKinds{edSpinEdit, edFloatSpinEdit, edTimeSpinEdit, edDateSpinEdit};
const Set<TEditorType, 64> kButtonKinds{edEditBtn, edNumericEditBtn, edFloatEditBtn, edMaskEditBtn};
// Kinds that follow their cell when the view scrolls; every other editor closes.
const Set<TEditorType, 64> kScrollingKinds{edNormal, edCapital, edLowerCase, edUpperCase, edValidChars};

UnicodeString WindowText(HWND h) {
  const int n = GetWindowTextLengthW(h);
  UnicodeString s(size_t(std::max(n, 0)), L'\0');
  // The string's own terminator slot takes the copied terminator, hence n + 1. The reported length
  // may exceed the text, so the string is cut to what was copied.
  if (n > 0) s.resize(size_t(GetWindowTextW(h, s.data(), n + 1)));
  return s;
}

// Restores a value when the scope ends, also when a handler raises.
template <class T>
struct TRestore {
  T& ref;
  // May be overwritten to leave another value behind, as ForceMouseOnCell does.
  T saved;
  explicit TRestore(T& r) : ref(r), saved(r) {}
  ~TRestore() { ref = std::move(saved); }
};

}  // namespace

// The combo box behind a WM_COMMAND from a child of the grid: the grid's combo
// editor is the combo among its own children that is neither the editor
// link's control nor the combo of a CONTROL tag.
static TCustomComboBox* ComboEditorOf(TZorOdudazEviv* Grid, TEditLink* Link, TCustomComboBox* TagCombo,
                                      LPARAM LParam) {
  auto* combo = dynamic_cast<TCustomComboBox*>(FindControl(reinterpret_cast<HWND>(LParam)));
  if (!combo || combo->GetParent() != Grid || combo == TagCombo) return nullptr;
  if (Link && Link->GetEditControl() == combo) return nullptr;
  return combo;
}

// Messages pass through stages: clean-up, the grid's own edit and filter messages, scroller
// updates, the frame, child notifications, the wheel, and last the base class. Most stages only
// add to the base handling and fall through. WM_NCPAINT and an EN_CHANGE with FShowEditProcess
// return early, so they must see to the base class's part themselves.
void TZorOdudazEviv::WndProc(TMessage& Message) {
  const UINT msg = Message.Msg;
  // The window handle is still valid here, which the theme, drop and timer clean-up needs. It
  // comes before the csDestroying test, so it also runs while the grid itself is being destroyed.
  if (msg == WM_DESTROY) {
    const HWND wnd = GetHandle();
    if (!IsLibrary && !FDesignTime && FAutoThemeAdapt && ZuvStyleIF::ThemeNotifierInstance)
      ZuvStyleIF::ThemeNotifierInstance->UnRegisterWindow(wnd);
    if (FOleDropTargetAssigned) {
      RevokeDragDrop(wnd);
      FOleDropTargetAssigned = false;
      FGridDropTarget = nullptr;
    }
    KillTimer(wnd, UINT_PTR(FGridTimerID));
    if (FFocusHelper && FFocusHelper->GetEnabled()) HideFocusHelper();
  }
  // The stages below use helper objects and raise events, so a grid being destroyed gets the base
  // handling alone.
  if (GetComponentState().Contains(csDestroying)) {
    TBaseGrid::WndProc(Message);
    return;
  }
  // Taken before a stage can move the selection; WheelNotch and WheelPanStep compare against it to
  // decide on SelectionChanged.
  const TGridRect oldSel = GetSelectionEx();

  if (msg == ZevIror::WM_GRIDEDITSHOW) ShowInplaceEdit();
  if (msg == ZevIror::WM_GRIDEDITDONE) {
    if (OnEditCellDone) OnEditCellDone(this, Integer(Message.WParam), Integer(Message.LParam));
    // In this mode editing lasts for one cell: goEditing leaves the options again once the cell is
    // done.
    if (FMouseActions->EditOnDblClickOnly) {
      HideInplaceEdit();
      EditMode = false;
      SetOptions(GetOptions() >> goEditing);
    }
    if (!EditMode && FFocusHelper->GetEnabled()) HideFocusHelper();
  }
  if (msg == ZevIror::WM_FILTEREDITUPDATE && OnFilterEditDone)
    OnFilterEditDone(this, FEditFilterColumn, FEditFilterCondition, FEditFilterType);

  const TGridState state = GetGridState();
  // WM_CANCELMODE breaks off a row or column move, so what the move set up is cleared by hand:
  // cursor, move button, timer and state.
  if (msg == WM_CANCELMODE && (state == gsRowMoving || state == gsColMoving) && EnhRowColMove) {
    Screen->SetCursor(crDefault);
    if (MoveButton) {
      MoveButton->SetEnabled(false);
      MoveButton->SetVisible(false);
    }
    KillTimer(GetHandle(), 1);
    FGridState = gsNormal;
  }
  const bool metroOrDesign = FScrollType == ssMetro || FDesignTime;
  if (msg == WM_PAINT && FPaintCount == 0 && FScrollProportional && !metroOrDesign) {
    UpdateVScroller();
    UpdateHScroller();
  }
  if ((msg == WM_SIZE || msg == CM_UIACTIVATE || msg == WM_LBUTTONUP) && !FDesignTime) {
    UpdateVScroller();
    UpdateHScroller();
  }
  if ((msg == WM_THEMECHANGED || msg == WM_OFFICETHEMECHANGED) && FAutoThemeAdapt) ThemeAdapt();
  if (msg == WM_NCPAINT) {
    TBaseGrid::WndProc(Message);
    // While an update is open the frame is not painted, and FFrameHeld records that it is still
    // owed. Either way the base class has had the message, hence the return.
    if (GetUpdateCount() <= 0) {
      NCPaintProc();
      Message.Result = 0;
    } else {
      FFrameHeld = true;
    }
    return;
  }

  if (msg == WM_COMMAND) {
    const HWND child = reinterpret_cast<HWND>(Message.LParam);
    const Word code = HIWORD(Message.WParam);
    // A child's notification reaches the child once: the class library
    // reflects it to its own controls (the inherited handling does that),
    // a foreign window gets it sent back.
    TWinControl* own = child ? FindControl(child) : nullptr;
    if (own == this) own = nullptr;
    const bool foreign = !own && child && child != GetHandle();
    if (code == EN_CHANGE) {
      // This path returns without the inherited handling, so a control of the class library gets
      // its CN_BASE notification from here.
      if (FShowEditProcess) {
        if (own)
          Message.Result = own->Perform(CN_BASE + WM_COMMAND, Message.WParam, Message.LParam);
        else if (foreign)
          SendMessageW(child, WM_COMMAND, Message.WParam, Message.LParam);
        TInplaceEdit* ed = TCustomGrid::GetInplaceEditor();
        // The editor does not draw while the cell is written. Drawing must be turned on again
        // below, or the editor would stay frozen on screen.
        if (ed && ed->HandleAllocated()) SendMessageW(ed->GetHandle(), WM_SETREDRAW, 0, 0);
        if (!FEditStart && EditMode) {
          // The typed text reaches the cell with every keystroke.
          const bool inplace = ed && ed->HandleAllocated() && child == ed->GetHandle();
          if ((kTextKinds.Contains(EditControl) && inplace) ||
              ((kSpinKinds.Contains(EditControl) || kButtonKinds.Contains(EditControl)) && !inplace &&
               IsChild(GetHandle(), child)))
            // The text editor's value, not its window: behind a mask the
            // window shows the picture's blanks, which a cell never holds
            // (a picture with nothing entered is the empty text).
            SetEditText(GetColEx(), GetRowEx(), inplace ? GetInplaceEditor()->CellValue() : WindowText(child));
        }
        if (ed && ed->HandleAllocated()) SendMessageW(ed->GetHandle(), WM_SETREDRAW, 1, 0);
        return;
      }
    }
    // An EN_CHANGE handled above has returned already, so a foreign window gets each notification
    // once.
    if (foreign) SendMessageW(child, WM_COMMAND, Message.WParam, Message.LParam);

    TCustomComboBox* combo = ComboEditorOf(this, FEditLink, FComboControl, Message.LParam);
    if ((code == CBN_SELCHANGE || code == CBN_EDITCHANGE) && combo && EditMode) {
      // Index -1 means that no item is chosen: the text then comes from the edit part, and the
      // handlers get no item object.
      const Integer i = combo->GetItemIndex();
      const UnicodeString s = i == -1 ? combo->GetText() : combo->GetItems()->Get(i);
      if (OnComboChange) OnComboChange(this, RealColIndex(GetColEx()), GetRowEx(), i, s);
      if (OnComboObjectChange)
        OnComboObjectChange(this, RealColIndex(GetColEx()), GetRowEx(), i, s,
                            i == -1 ? nullptr : combo->GetItems()->GetObject(i));
    }
    // ComboEditorOf leaves out the link's control, so it is matched here by its handle and read
    // through messages, which needs no combo class behind the window.
    if ((code == CBN_SELCHANGE || code == CBN_EDITCHANGE) && OnComboChange && FEditLink && !combo) {
      TWinControl* lc = FEditLink->GetEditControl();
      if (lc && lc->HandleAllocated() && lc->GetHandle() == child) {
        const LRESULT i = SendMessageW(child, CB_GETCURSEL, 0, 0);
        UnicodeString s;
        if (i != CB_ERR) {
          const LRESULT n = SendMessageW(child, CB_GETLBTEXTLEN, WPARAM(i), 0);
          if (n > 0) {
            // CB_GETLBTEXTLEN leaves out the terminator that CB_GETLBTEXT writes, hence one extra
            // place. An error comes back as -1, which the max turns into an empty text.
            s.assign(size_t(n) + 1, L'\0');
            s.resize(size_t(std::max<LRESULT>(SendMessageW(child, CB_GETLBTEXT, WPARAM(i), LPARAM(s.data())), 0)));
          }
        }
        OnComboChange(this, GetColEx(), GetRowEx(), Integer(i == CB_ERR ? -1 : i), s);
      }
    }
    if (code == CBN_CLOSEUP && combo) {
      // Closing the list ends the edit: the chosen item goes into the combo, the handlers hear of
      // it, and the editor closes with the focus back on the grid. OnComboChange is skipped when
      // the text equals the one before the edit; OnComboObjectChange is not.
      if (FMouseActions->DirectComboClose) {
        Integer i = combo->GetItemIndex();
        if (i >= 0) combo->SetText(combo->GetItems()->Get(i));
        i = combo->GetItemIndex();
        const UnicodeString s = combo->GetText();
        if (OnComboChange && s != FEdit.TextBefore()) OnComboChange(this, RealColIndex(GetColEx()), GetRowEx(), i, s);
        if (OnComboObjectChange)
          OnComboObjectChange(this, RealColIndex(GetColEx()), GetRowEx(), i, s,
                              i == -1 ? nullptr : combo->GetItems()->GetObject(i));
        EditControl = edComboEdit;
        EditMode = true;
        {
          // The braces matter: DirectEdit is off only while the editor closes and the focus moves,
          // and is back before DoComboCloseUp.
          TRestore<bool> direct(FMouseActions->DirectEdit);
          FMouseActions->DirectEdit = false;
          HideInplaceEdit();
          if (CanFocus()) SetFocus();
        }
      }
      DoComboCloseUp(GetRowEx(), RealColIndex(GetColEx()));
    }
    if (code == CBN_DROPDOWN && combo) DoComboDropDown(GetRowEx(), RealColIndex(GetColEx()));
    if (code == CBN_EDITCHANGE && OnComboChange && !combo) {
      // Typing into a combo of the grid that is not its combo editor.
      auto* any = dynamic_cast<TCustomComboBox*>(FindControl(child));
      if (any && any->GetParent() == this && !(FEditLink && FEditLink->GetEditControl() == any))
        OnComboChange(this, GetColEx(), GetRowEx(), -1, any->GetText());
    }
  }

  bool handled = false;
  // These are the messages WheelPanProc acts on; one added there has to be added here as well.
  if (msg == WM_TIMER || msg == WM_MBUTTONDOWN || msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN ||
      msg == WM_KEYDOWN || (wheelmsg != 0 && msg == UINT(wheelmsg)))
    handled = WheelPanProc(Message, oldSel);

  // Read after the wheel stage, so the check at the end sees only a row change made by the base
  // class.
  const Integer row = GetRowEx();
  if (!handled) TBaseGrid::WndProc(Message);
  // The inherited handling can run application code that destroys the grid or its window, so both
  // are tested before the grid is used again.
  if (GetComponentState().Contains(csDestroying) || !HandleAllocated()) return;
  if (row != GetRowEx() && FSyncGrid->SelectionRow) SetRowEx(GetRowEx());
}

TRect TZorOdudazEviv::GetClientRect() {
  TRect r = TBaseGrid::GetClientRect();
  if (FSearchFooter && FSearchPanel && FSearchFooter->GetVisible()) {
    // A grid 400 high with a 30 pixel search panel ends at 370, or at 353 with a 17 pixel
    // horizontal scroll bar. WheelNotch tests against this rectangle, so with waMouseOver a
    // pointer over the panel counts as outside.
    r.Bottom = GetHeight() - FSearchPanel->GetHeight();
    if (ScrollBarStyle() & WS_HSCROLL) r.Bottom -= GetSystemMetrics(SM_CYHSCROLL);
  }
  return r;
}

void TZorOdudazEviv::DestroyWnd() {
  TBaseGrid::DestroyWnd();
  if (!FDesignTime) BalloonDone();
  // The invalid-entry balloon went with the window that owned it.
  FEditBalloon = nullptr;
  FBalloonEdit = nullptr;
}

// Selects a cell by playing a left click two pixels inside its corner through the inherited mouse
// code, so the selection follows the same path as a real click.
void TZorOdudazEviv::ForceMouseOnCell(Integer Col, Integer Row) {
  const TRect r = TCustomGrid::CellRect(Col, Row);
  // The application's mouse events stay silent and come back also when the
  // selection path raises.
  TRestore<bool> force(FForceSel);
  TRestore<TMouseEvent> down(OnMouseDown), up(OnMouseUp);
  FForceSel = true;
  OnMouseDown = nullptr;
  OnMouseUp = nullptr;
  TStringGrid::MouseDown(mbLeft, TShiftState(), r.Left + 2, r.Top + 2);
  TStringGrid::MouseUp(mbLeft, TShiftState(), r.Left + 2, r.Top + 2);
  // On a normal end FForceSel becomes false whatever it was before; after an exception its old
  // value returns.
  force.saved = false;
}

void TZorOdudazEviv::Select() { SelectCell(GetColEx(), GetRowEx()); }

// ---- scrolling and cell controls ----------------------------------------------------------

void TZorOdudazEviv::TopLeftChanged() {
  TBackGround* bg = FBackGround.get();
  const bool fixedPicture = bg->GetBitmap() && !bg->GetBitmap()->Empty() && bg->GetDisplay() == bdFixed;
  // The cells under the fixed picture, shifted by a scroll of (dc, dr).
  auto pictureCells = [&](Integer dc, Integer dr) {
    TGridRect g;
    MouseToCell(bg->GetLeft(), bg->GetTop(), g.Left, g.Top);
    MouseToCell(bg->GetLeft() + bg->GetBitmap()->GetWidth(), bg->GetTop() + bg->GetBitmap()->GetHeight(), g.Right,
                g.Bottom);
    return TGridRect{g.Left + dc, g.Top + dr, g.Right + dc, g.Bottom + dr};
  };
  TGridRect before{};
  // Needs FOldLeftCol and FOldTopRow before they are renewed below. With old left column 5 and new
  // one 7, a picture now over columns 7 to 9 was over 5 to 7.
  if (fixedPicture) before = pictureCells(FOldLeftCol - GetLeftCol(), FOldTopRow - GetTopRowEx());
  TBaseGrid::TopLeftChanged();
  const TGridRect sel = GetSelectionEx();
  if (SelectionRectangle && sel.Top != sel.Bottom) Invalidate();
  if (fixedPicture) {
    const TGridRect now = pictureCells(0, 0);
    RepaintRect(TRect(before.Left, before.Top, before.Right, before.Bottom));
    RepaintRect(TRect(now.Left, now.Top, now.Right, now.Bottom));
  }
  const bool tiled = bg->GetDisplay() == bdTile && bg->GetBitmap() && !bg->GetBitmap()->Empty();
  const bool gradient =
      (bg->GetDisplay() == bdGradientHorz || bg->GetDisplay() == bdGradientVert) && bg->GetColorTo() != clNone;
  // These backgrounds run across the cells as a whole, so cells moved by a scroll would carry the
  // wrong piece of them.
  if (tiled || gradient) Invalidate();
  if (EditMode && !kScrollingKinds.Contains(EditControl)) HideInplaceEdit();
  UpdateVScrollBar();
  UpdateHScrollBar();
  UpdateFooter();
  CellControlsUpdate(false);
  FOldLeftCol = GetLeftCol();
  FOldTopRow = GetTopRowEx();
  if (FDesignTime) Invalidate();
  if (TStringGrid* other = FSyncGrid->GetGrid()) {
    if (FSyncGrid->ScrollVertical) other->SetTopRow(GetTopRowEx());
    if (FSyncGrid->ScrollHorizontal) other->SetLeftCol(GetLeftCol());
  }
  if (FFocusHelper->GetEnabled()) {
    const Integer c = GetColEx(), r = GetRowEx();
    if (c >= GetLeftCol() && c < GetLeftCol() + GetVisibleColCount() && r >= GetTopRowEx() &&
        r < GetTopRowEx() + GetVisibleRowCount() && GetEditorMode()) {
      ZevIror::FocusGrid = this;
      ShowFocusHelper(TCustomGrid::CellRect(c, r));
    }
  }
  for (TScrollControl* sc : {FVScroller, FHScroller})
    if (sc) sc->Invalidate();
  if (FNavigation->MoveRowOnScroll) {
    const Integer top = GetTopRowEx(), visible = GetVisibleRowCount();
    // A row left above the view goes to the top row, another one to the bottom row. With one fixed
    // row, 100 rows and 20 visible, top 13 takes row 11 to 13 and row 20 to 32. With the view at
    // its very top the first row is taken, on the last page the bottom one.
    if ((GetRowEx() < top && top + visible != GetRowCount()) || top == GetFixedRows())
      SetRowEx(top);
    else
      SetRowEx(top + visible - 1);
  }
}

// Places the controls that sit in cells and the scroll bar of the current cell. TopLeftChanged
// passes false, as a scroll leaves the set of controls as it is and only their places change.
void TZorOdudazEviv::CellControlsUpdate(bool rebuildlist) {
  if (!HandleAllocated() || !ccuCall) return;
  if (rebuildlist) {
    FControlList->ClearControls();
    // Entries hold the real column and row, as SetCellControls stores them.
    for (Integer c = 0; c < TotalColCount(); ++c)
      for (Integer r = 0; r < GetRowCount(); ++r)
        if (TControl* ctl = GetCellControls(c, r)) FControlList->AddControl(c, RealRowIndex(r), ctl);
  }
  const bool scrollBar = FScrollBar && FScrollBar->GetVisible();
  // Nothing to place: the layout is not read (a call that adds a row lets
  // it wait for the paint).
  if (!scrollBar && FNumCellControls == 0) return;
  const Integer left = GetLeftCol(), top = GetTopRowEx();
  const Integer visCols = GetVisibleColCount(), visRows = GetVisibleRowCount();
  if (scrollBar) {
    const Integer c = GetColEx(), r = GetRowEx();
    if (r < top || c < left || c >= left + visCols || r >= top + visRows) {
      // Height 0 and not SetVisible(false): the bar is placed only while it is visible, so hiding
      // it here would keep it away when its cell scrolls back.
      FScrollBar->SetHeight(0);
    } else {
      const TRect cr = TCustomGrid::CellRect(c, r);
      FScrollBar->SetBounds(cr.Right - FScrollBar->GetWidth(), cr.Top, FScrollBar->GetWidth(), cr.Bottom - cr.Top);
    }
  }
  if (FNumCellControls == 0) return;
  // The stored cell is a real one: columns map back to their display place
  // the same way rows do.
  auto inView = [&](Integer c, Integer r) {
    // Both ends are included because the visible counts leave out a partly shown last column or
    // row, whose controls still have to appear.
    return c >= left && c <= left + visCols && r >= top && r <= top + visRows;
  };
  for (Integer i = 0; i < FControlList->GetCount(); ++i) {
    TControlItem* item = FControlList->GetControl(i);
    auto* ctl = item ? dynamic_cast<TControl*>(item->FObject) : nullptr;
    if (!ctl) continue;
    const bool hidden = IsHiddenRow(item->FY) || IsHiddenColumn(item->FX);
    if (hidden) ctl->SetVisible(false);
    const Integer c = RemapColInv(item->FX), r = RemapRow(item->FY);
    // Fixed cells lie before the first scrolled row or column, so inView turns them down although
    // they can be on screen. They are placed all the same.
    const bool fixedCell = r < GetFixedRows() || c < GetFixedCols();
    auto place = [&] {
      const TRect cr = TCustomGrid::CellRect(c, r);
      // One pixel less each way leaves the grid line at the right and bottom edges free.
      ctl->SetBounds(cr.Left, cr.Top, cr.Right - cr.Left - 1, cr.Bottom - cr.Top - 1);
      ctl->SetVisible(true);
    };
    if (hidden) continue;
    if (!inView(c, r)) {
      if (fixedCell)
        place();
      else
        ctl->SetVisible(false);
    } else if (!fixedCell) {
      place();
    }
  }
  // Controls that lay themselves out repaint after a nudge of their width.
  for (Integer i = 0; i < FControlList->GetCount(); ++i) {
    TControlItem* item = FControlList->GetControl(i);
    if (!item) continue;
    const Integer c = RemapColInv(item->FX), r = RemapRow(item->FY);
    if (!inView(c, r) || r < GetFixedRows() || c < GetFixedCols()) continue;
    auto* ctl = dynamic_cast<TControl*>(item->FObject);
    if (!ctl || !ctl->GetVisible()) continue;
    ctl->Invalidate();
    ctl->SetWidth(ctl->GetWidth() + 1);
    ctl->SetWidth(ctl->GetWidth() - 1);
  }
}

// ---- keys -------------------------------------------------------------------------------

void TZorOdudazEviv::KeyUp(Word& Key, TShiftState Shift) {
  switch (Key) {
    case VK_PRIOR: case VK_NEXT: case VK_END: case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
    case VK_INSERT: case VK_DELETE: SearchInc.clear(); break;
    default: break;
  }
  // A selection extended up or left has its corners reversed, and the loops below need Left <=
  // Right and Top <= Bottom.
  auto normal = [](TGridRect g) {
    if (g.Left > g.Right) std::swap(g.Left, g.Right);
    if (g.Top > g.Bottom) std::swap(g.Top, g.Bottom);
    return g;
  };
  const TGridRect old = normal(GetSelectionEx());
  TBaseGrid::KeyUp(Key, Shift);
  const bool arrow = Key == VK_LEFT || Key == VK_UP || Key == VK_RIGHT || Key == VK_DOWN;
  // Reopens the editor in the cell the key led to. Read-only cells and cells with a static edit
  // are left out, and Tab counts only with goTabs.
  if (FNavigation->AlwaysEdit) {
    bool canEdit = true;
    GetCellReadOnly(GetRealCol(), GetRowEx(), canEdit);
    if ((arrow || (Key == VK_TAB && GetOptions().Contains(goTabs))) && canEdit &&
        !HasStaticEdit(GetRealCol(), GetRowEx()))
      ShowInplaceEdit();
  }
  const TGridRect sel = GetSelectionEx();
  if (!(sel == FMoveSelection) && (Key == VK_TAB || arrow))
    SelectionChanged(sel.Left, sel.Top, sel.Right, sel.Bottom);
  if (!FMouseActions->DisjunctCellSelect || GetOptions().Contains(goEditing)) return;
  // A cell is listed as (row shl 16) or column, both halves unsigned.
  auto pack = [](Integer c, Integer r) { return Integer((uint32_t(r) << 16) | (uint32_t(c) & 0xFFFF)); };
  // Rebuilds the listed block: cells of the old one leave the list, then those of the new one
  // enter it. The current cell is kept out.
  if (Shift.Contains(ssShift)) {
    for (Integer r = old.Top; r <= old.Bottom; ++r)
      for (Integer c = old.Left; c <= old.Right; ++c) {
        FSelectedCells->DeleteValue(pack(c, r));
      }
    const TGridRect now = normal(sel);
    for (Integer r = now.Top; r <= now.Bottom; ++r)
      for (Integer c = now.Left; c <= now.Right; ++c)
        if (!(c == GetColEx() && r == GetRowEx())) FSelectedCells->Add(pack(c, r));
  }
  if (Key != VK_SPACE) return;
  // The current cell's block as shown (BaseCell reads storage columns).
  const TPoint b = GridMouse::DisplayBase(this, GetColEx(), GetRowEx());
  auto repaintListed = [&] {
    for (Integer i = 0; i < FSelectedCells->GetCount(); ++i) {
      // Undoes pack: 131075 is 2 * 65536 + 3 and gives column 3, row 2.
      const uint32_t v = uint32_t(FSelectedCells->GetInteger(i));
      RepaintCell(Integer(v & 0xFFFF), Integer(v >> 16));
    }
  };
  if (!IsFixed(b.X, b.Y)) {
    bool canSelect = true;
    if (OnSelectCell) OnSelectCell(this, b.X, b.Y, canSelect);
    if (!canSelect) return;
    const Integer at = FSelectedCells->IndexOf(pack(b.X, b.Y));
    if (Shift.Contains(ssCtrl)) {
      if (at >= 0)
        FSelectedCells->Delete(at);
      else
        FSelectedCells->Add(pack(b.X, b.Y));
    } else {
      // Comes before Clear, as the list is what tells which cells to repaint.
      repaintListed();
      FSelectedCells->Clear();
      FSelectedCells->Add(pack(b.X, b.Y));
    }
  }
  const TGridRect now = normal(sel);
  // The other cells of a selected block join the list here; the base cell was dealt with above.
  if (now.Left != now.Right || now.Top != now.Bottom) {
    for (Integer r = now.Top; r <= now.Bottom; ++r)
      for (Integer c = now.Left; c <= now.Right; ++c)
        if (!(c == b.X && r == b.Y)) FSelectedCells->Add(pack(c, r));
    repaintListed();
  }
  RepaintCell(GetColEx(), GetRowEx());
}

// ---- snapshot of a cell range --------------------------------------------------------------

TForm* TZorOdudazEviv::SelectionToForm(const TGridRect& ARect) {
  // The whole grid is painted as it stands and the range is cut out of that picture, so cells
  // scrolled out of view are not in it. The form is owned by the grid and returned without being
  // shown; that is left to the caller.
  auto whole = std::make_unique<TBitmap>();
  whole->SetWidth(GetWidth());
  whole->SetHeight(GetHeight());
  PaintTo(whole->GetCanvas()->GetHandle(), 0, 0);
  TRect cr1 = GetCellRect(ARect.Left, ARect.Top), cr2 = GetCellRect(ARect.Right, ARect.Bottom);
  // ARect may run in either direction. Swapping whole rectangles puts left before right; the
  // vertical parts are then ordered on their own, which a range from bottom left to top right
  // needs.
  if (cr2.Left < cr1.Left) std::swap(cr1, cr2);
  if (cr2.Bottom < cr1.Bottom) {
    std::swap(cr1.Top, cr2.Top);
    std::swap(cr1.Bottom, cr2.Bottom);
  }
  auto part = std::make_unique<TBitmap>();
  // Kept at one pixel or more, so that the rectangles cannot give a bitmap of zero or negative
  // size.
  part->SetWidth(std::max<Integer>(cr2.Right - cr1.Left + 1, 1));
  part->SetHeight(std::max<Integer>(cr2.Bottom - cr1.Top + 1, 1));
  part->GetCanvas()->CopyRect(TRect(0, 0, part->GetWidth(), part->GetHeight()), whole->GetCanvas(),
                              TRect(cr1.Left + 1, cr1.Top + 1, cr2.Right + 2, cr2.Bottom + 2));
  TCanvas* pc = part->GetCanvas();
  pc->GetPen()->SetColor(GetGridFixedLineColor());
  if (ARect.Left == 0 && GetFixedCols() > 0 && GetOptions().Contains(goFixedHorzLine)) {
    pc->MoveTo(0, 0);
    pc->LineTo(0, part->GetHeight());
  }
  if (ARect.Top == 0 && GetFixedRows() > 0 && GetOptions().Contains(goFixedVertLine)) {
    pc->MoveTo(0, 0);
    pc->LineTo(part->GetWidth(), 0);
  }
  auto* form = new TNoActiveForm(this);
  form->SetBorderStyle(bsNone);
  form->SetWidth(part->GetWidth());
  form->SetHeight(part->GetHeight());
  form->SetFormStyle(fsStayOnTop);
  auto* image = new TImage(form);
  image->SetParent(form);
  image->SetAlign(alClient);
  image->GetPicture()->SetGraphic(part.get());
  form->SetAlphaBlend(true);
  form->SetAlphaBlendValue(192);
  return form;
}

void TZorOdudazEviv::InitOrigColSizes() {
  FOrigColSizes->Clear();
  // Entry c belongs to column c, and FOldSize is the grid width at which these widths were taken,
  // so the two must be renewed together.
  for (Integer c = 0; c < GetColCountEx(); ++c) FOrigColSizes->Add(GetColWidths(c));
  FOldSize = GetWidth();
}

// Copies the settings into the grid's own object; the caller keeps Value.
void TZorOdudazEviv::SetSyncGrid(TSyncGrid* Value) { FSyncGrid->Assign(Value); }

// ---- small events and hooks -----------------------------------------------------------------

void TZorOdudazEviv::UnitChanged(TObject*, const UnicodeString& NewUnit) {
  if (OnUnitChanged) OnUnitChanged(this, GetColEx(), GetRowEx(), NewUnit);
}

// The handler may change the text; without one it comes back as it was given.
UnicodeString TZorOdudazEviv::EllipsClick(const UnicodeString& s) {
  UnicodeString result = s;
  if (OnEllipsClick) OnEllipsClick(this, GetRealCol(), GetRowEx(), result);
  return result;
}

TStrings* TZorOdudazEviv::CellNameList() { return nullptr; }
// Holds one version part per byte, highest first: GetVersionString takes it apart into 8, 2, 4 and
// 1.
Integer TZorOdudazEviv::GetVersionNr() { return 134349825; }

UnicodeString TZorOdudazEviv::GetVersionString() {
  const uint32_t v = uint32_t(GetVersionNr());
  return IntToStr(v >> 24) + L"." + IntToStr((v >> 16) & 0xFF) + L"." + IntToStr((v >> 8) & 0xFF) + L"." +
         IntToStr(v & 0xFF) + L" Jan, 2017";
}

UnicodeString TZorOdudazEviv::ExportCell(Integer ACol, Integer ARow) { return GetCellEx(ACol, ARow); }
// Hooks of long operations; the grid itself does nothing.
void TZorOdudazEviv::ExportNotification(TGridExportState, Integer) {}
void TZorOdudazEviv::ImportNotification(TGridImportState, Integer) {}

void TZorOdudazEviv::SelectionChanged(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom) {
  if (FLook == glVista || FLook == glWin7 || FLook == glOffice2007) {
    const TGridRect g = GetSelectionEx();
    RepaintRect(TRect(g.Left, g.Top, g.Right, g.Bottom));
  }
  FSelChange = true;
  // Records the selection before the handler runs, since the handler may move it on.
  FDisSelection = GetSelectionEx();
  if (OnSelectionChanged) OnSelectionChanged(this, ALeft, ATop, ARight, ABottom);
}

void TZorOdudazEviv::EditProgress(const UnicodeString&, const TPoint&, Integer) {}

// The nodes decide the way in: without them a plain insert, with them a normal row where the row
// has no parent (-1), and a child row otherwise.
void TZorOdudazEviv::DoInsertRow(Integer ARow) {
  // ARow is a real row; InsertRows takes a display row.
  if (FNumNodes == 0)
    InsertRows(DisplRowIndex(ARow), 1, true);
  else if (GetParentRow(DisplRowIndex(ARow)) == -1)
    InsertNormalRow(ARow);
  else
    InsertChildRow(ARow, 0);
}

void TZorOdudazEviv::DoDeleteRow(Integer ARow) {
  // ARow is a real row, as DoInsertRow's: RemoveChildRow takes it so, the
  // others take its display row (another row's index when a contracted node
  // or the program hides rows above it).
  const Integer shown = DisplRowIndex(ARow);
  if (FNumNodes > 0) {
    if (GetParentRow(shown) == -1)
      RemoveNormalRow(shown);
    else
      RemoveChildRow(ARow);
  } else if (GetRowCount() - GetFixedRows() - FFixedFooters == 1 && !FFixedRowAlways) {
    // The last ordinary row is emptied, not removed, so that one stays: 3 rows less 1 fixed and 1
    // footer leave 1. With FFixedRowAlways it is removed like the others.
    ClearRows(shown, 1);
  } else {
    RemoveRowsInternal(shown, 1);
  }
  // Raised after the work is done: ARow is the real index the row had before it.
  if (OnAutoDeleteRow) OnAutoDeleteRow(this, ARow);
}

void TZorOdudazEviv::DoFixedCellEdit(Integer ACol, Integer ARow, TGridFixedCellEditor& AEditor, TStrings* Values) {
  if (OnFixedEdit) OnFixedEdit(this, ACol, ARow, AEditor, Values);
}

void TZorOdudazEviv::ModifiedChanged(TObject*) { RepaintCol(0); }
void TZorOdudazEviv::BandsChanged(TObject*) { Invalidate(); }

// The window procedure of an editor link's control while the grid watches
// its keys: with Tab navigation the grid wants Tab, arrows and characters.
void TZorOdudazEviv::SubclassProc(TMessage& Message) {
  // The control's own procedure answers first and the bits are added to its result; the other way
  // round its answer could overwrite them.
  if (FGridControlWndProc) FGridControlWndProc(Message);
  if (Message.Msg == WM_GETDLGCODE && GetOptions().Contains(goTabs))
    Message.Result |= DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
}
