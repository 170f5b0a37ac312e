// Grids: the in-place editor and the grid's editing cycle.
#include "vcl/Grids.h"

#include <algorithm>

#include "vcl/Forms.h"
#include "vcl/GridsInternal.h"

using namespace GridsInternal;

// ---- TInplaceEdit -------------------------------------------------------

TInplaceEdit::TInplaceEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
  FVisible = false;
  FTabStop = false;
  FCtl3D = false;
  FParentCtl3D = false;
  FBorderStyle = bsNone;
  FAutoSelect = false;
  FControlStyle.Include(csNoDesignVisible);
}

// The grid's pointer is cleared only if it still names this editor, so another editor the grid has
// taken up is left alone. FGrid goes to null before RemoveControl, so whatever runs during
// teardown finds no grid to call back into.
TInplaceEdit::~TInplaceEdit() {
  if (FGrid && FGrid->FInplaceEdit == this) FGrid->FInplaceEdit = nullptr;
  FGrid = nullptr;
  if (FParent) FParent->RemoveControl(this);
  DestroyingWindowed();
}

void TInplaceEdit::CreateParams(TCreateParams& Params) {
  TCustomMaskEdit::CreateParams(Params);
  // Clearing the bits first makes the style depend only on FWordWrap and FAlignment, whatever the
  // base class chose. Without word wrap the text scrolls sideways instead of breaking.
  Params.Style &= ~DWORD(WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL);
  Params.Style |= ES_MULTILINE | WS_CLIPSIBLINGS;
  if (!FWordWrap) Params.Style |= ES_AUTOHSCROLL;
  if (FAlignment == taRightJustify)
    Params.Style |= ES_RIGHT;
  else if (FAlignment == taCenter)
    Params.Style |= ES_CENTER;
  Params.ExStyle &= ~DWORD(WS_EX_CLIENTEDGE);
}

void TInplaceEdit::CreateWnd() {
  TCustomMaskEdit::CreateWnd();
  // A new window starts with the system's own formatting rectangle, so ours has to be set again
  // each time the window is created.
  BoundsChanged();
}

void TInplaceEdit::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  TCustomMaskEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
  BoundsChanged();
}

void TInplaceEdit::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
      // With goTabs the editor claims Tab, so the key arrives in KeyDown and is passed to the grid
      // instead of moving the focus to the next control.
      if (FGrid && FGrid->GetOptions().Contains(goTabs)) Message.Result |= DLGC_WANTTAB;
      return;
    case WM_CHAR:
    case WM_KEYDOWN:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO: {
      // The masked input rewrites the multi-line window with WM_SETTEXT,
      // which the system does not report: a change it made is reported here.
      if (!HandleAllocated()) break;
      const UnicodeString before = TCustomEdit::GetTextValue();
      // The flag starts false for this message, so afterwards it tells whether Change ran during
      // the handling. The earlier value is put back at the end for a message that may be in
      // progress around this one.
      const bool saved = FChangeSeen;
      FChangeSeen = false;
      TCustomMaskEdit::WndProc(Message);
      // Change is called only if the handling did not already do so, the window still exists, no
      // SetTextValue is under way that will report for itself, and the text differs. If the mask
      // rewrites "12" as "123" through WM_SETTEXT, FChangeSeen is still false and the change is
      // reported here.
      if (!FChangeSeen && FHandle && !FSettingText && TCustomEdit::GetTextValue() != before) Change();
      FChangeSeen = saved;
      return;
    }
  }
  TCustomMaskEdit::WndProc(Message);
}

void TInplaceEdit::CNCommand(TWMCommand& Message) {
  // Notifications sent during SetTextValue are swallowed, because it compares the text afterwards
  // and calls Change itself. Letting them through could report one assignment twice.
  if (Message.NotifyCode() == EN_CHANGE && FSettingText) {
    Message.Result = 0;
    return;
  }
  TCustomMaskEdit::CNCommand(Message);
}

void TInplaceEdit::SetTextValue(const UnicodeString& v) {
  if (!HandleAllocated()) {
    TCustomMaskEdit::SetTextValue(v);
    return;
  }
  const UnicodeString before = TCustomEdit::GetTextValue();
  // A multi-line EDIT does not report text set by WM_SETTEXT; report it
  // here, once, whatever the system does.
  FSettingText = true;
  try {
    TCustomMaskEdit::SetTextValue(v);
  } catch (...) {
    // If the flag stayed set after an exception, CNCommand would swallow every later EN_CHANGE and
    // typing would no longer reach the cell.
    FSettingText = false;
    throw;
  }
  FSettingText = false;
  if (TCustomEdit::GetTextValue() != before) Change();
}

// Edits reach the grid through here: the flag tells WndProc that the change has been reported, and
// UpdateText writes the text to the cell. While UpdateContents is loading a cell the write is
// skipped, or loading would store the text straight back.
void TInplaceEdit::Change() {
  FChangeSeen = true;
  TCustomMaskEdit::Change();
  if (FGrid && !FContentsUpdating) FGrid->UpdateText();
}

void TInplaceEdit::WMSetFocus(TWMSetFocus& Message) {
  TCustomMaskEdit::WMSetFocus(Message);
  if (FGrid) FGrid->InvalidateCell(FGrid->GetCol(), FGrid->GetRow());
}

void TInplaceEdit::WMKillFocus(TWMKillFocus& Message) {
  TCustomMaskEdit::WMKillFocus(Message);
  // The text is already in the cell (every change is written); the cell
  // only loses its focused look when focus leaves grid and editor.
  if (FGrid && FGrid->HandleAllocated()) FGrid->InvalidateCell(FGrid->GetCol(), FGrid->GetRow());
}

bool TInplaceEdit::DoMouseWheel(TShiftState Shift, Integer WheelDelta, const TPoint& MousePos) {
  // The wheel belongs to the grid even while the editor has the focus.
  if (FGrid) return FGrid->DoMouseWheel(Shift, WheelDelta, MousePos);
  return TCustomMaskEdit::DoMouseWheel(Shift, WheelDelta, MousePos);
}

bool TInplaceEdit::CanModify() { return !FGrid || FGrid->CanEditModify(); }

// The key is zeroed whether or not the grid used it, so the final test in KeyDown keeps it from
// also moving the caret.
void TInplaceEdit::SendToParent(Word& Key, TShiftState Shift) {
  if (FGrid) FGrid->KeyDown(Key, Shift);
  Key = 0;
}

void TInplaceEdit::KeyDown(Word& Key, TShiftState Shift) {
  // Only with goAlwaysShowEditor can Left, Right, Home and End leave the cell; otherwise they just
  // move the caret.
  const bool forward = FGrid && FGrid->GetOptions().Contains(goAlwaysShowEditor);
  const Integer len = GetTextLen();
  const Integer ss = GetSelStart(), sl = GetSelLength();
  // Whole text selected counts as both edges.
  const bool leftSide = ss == 0 && (sl == 0 || sl == len);
  // With the text "abc", a caret at 0 is on the left side and one at 3 on the right. Selecting
  // only "ab" gives neither, and empty text gives both.
  const bool rightSide = ss + sl == len && (sl == 0 || sl == len);
  switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
      SendToParent(Key, Shift);
      break;
    case VK_LEFT:
    case VK_HOME:
      if (forward && leftSide) SendToParent(Key, Shift);
      break;
    case VK_RIGHT:
    case VK_END:
      if (forward && rightSide) SendToParent(Key, Shift);
      break;
    case VK_TAB:
      if (FGrid && FGrid->GetOptions().Contains(goTabs) && !Shift.Contains(ssAlt)) SendToParent(Key, Shift);
      break;
    case VK_DELETE:
      // Delete produces no character message, so the check in KeyPress cannot stop it and it is
      // made here.
      if (!CanModify()) Key = 0;
      break;
    case VK_F2:
      Deselect();
      Key = 0;
      break;
  }
  if (Key != 0) TCustomMaskEdit::KeyDown(Key, Shift);
}

void TInplaceEdit::KeyPress(wchar_t& Key) {
  // The grid sees the character first and may change or zero it; everything below works on what it
  // left.
  if (FGrid) FGrid->KeyPress(Key);
  if (Key >= 32 && FGrid && !FGrid->CanEditAcceptKey(Key)) {
    Key = 0;
    MessageBeep(0);
  }
  switch (Key) {
    case 9:
      Key = 0;
      break;
    case 27:
      Key = 0;
      // Back to the text the cell had when editing began; the change is
      // written to the cell like any other.
      if (GetTextValue() != FStartText) SetTextValue(FStartText);
      // This must follow the restore. HideEditor resets FInplaceCol and FInplaceRow to -1, after
      // which UpdateText would not write the restored text to the cell.
      if (FGrid) FGrid->HideEditor();
      break;
    case 13:
      // Enter toggles between the whole text selected and a caret at its end.
      if (GetSelStart() == 0 && GetSelLength() == GetTextLen())
        Deselect();
      else
        SelectAll();
      Key = 0;
      break;
    case 10:
      Key = 0;  // the window is multi-line only for its formatting rectangle
      break;
    default:
      // When the grid refuses changes, printable characters and the three control codes listed are
      // dropped; other control characters still reach the base class.
      if ((Key == 8 || Key == 22 || Key == 24 || Key >= 32) && !CanModify()) Key = 0;
      break;
  }
  if (Key != 0) TCustomMaskEdit::KeyPress(Key);
}

void TInplaceEdit::KeyUp(Word& Key, TShiftState Shift) { TCustomMaskEdit::KeyUp(Key, Shift); }

// Loads the current cell into the editor. The mask is set before the text, so the new text is
// never fitted to the previous cell's mask. Changes made while loading are not written back to the
// grid.
void TInplaceEdit::UpdateContents() {
  if (!FGrid) return;
  HandleNeeded();
  const Integer c = FGrid->GetCol(), r = FGrid->GetRow();
  FContentsUpdating = true;
  try {
    SetEditMask(FGrid->GetEditMask(c, r));
    SetTextValue(FGrid->GetEditText(c, r));
    SetMaxLength(std::max(0, FGrid->GetEditLimit()));
  } catch (...) {
    // Left set, this flag would stop Change from writing any later edit to the cell.
    FContentsUpdating = false;
    throw;
  }
  FContentsUpdating = false;
  // Read back from the editor, not from the grid, because the mask may have altered the text.
  // Escape then compares like with like.
  FStartText = GetTextValue();
  SetModified(false);
}

void TInplaceEdit::BoundsChanged() {
  if (!HandleAllocated()) return;
  // The text keeps 2 pixels free at the left, top and right: a width of 64 gives 2 to 62. A width
  // of 3 gives 2 to 2, so the rectangle never turns inside out.
  RECT r{2, 2, std::max(2, FWidth - 2), FHeight};
  ::SendMessageW(FHandle, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
  ::SendMessageW(FHandle, EM_SCROLLCARET, 0, 0);
}

// This is false whenever a parent is hidden, even if the editor's own style says visible, which is
// why Hide tests the style instead.
bool TInplaceEdit::Visible() const { return FHandle && IsWindowVisible(FHandle); }

void TInplaceEdit::UpdateLoc(const TRect& Loc) {
  HandleNeeded();
  if (!FVisible) SetVisible(true);
  ::SetWindowPos(FHandle, HWND_TOP, Loc.Left, Loc.Top, Loc.Width(), Loc.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
  // SetWindowPos has already moved the window; this brings the control's stored bounds and the
  // formatting rectangle into line with it.
  SetBounds(Loc.Left, Loc.Top, Loc.Width(), Loc.Height());
}

bool TInplaceEdit::PosEqual(const TRect& Rect) { return HandleAllocated() && GetBoundsRect() == Rect; }

void TInplaceEdit::Move(const TRect& Loc) {
  UpdateLoc(Loc);
  // The focus is taken only if the grid or its editor already is the active control. With
  // goAlwaysShowEditor the editor also appears in an inactive grid and must not pull the focus
  // there.
  if (FGrid && FGrid->IsActiveControl() && GetFocus() != FHandle) SetFocus();
}

void TInplaceEdit::SetFocus() {
  if (!HandleAllocated() || !IsWindowVisible(FHandle)) return;
  TCustomMaskEdit::SetFocus();
}

void TInplaceEdit::Invalidate() {
  TCustomMaskEdit::Invalidate();
  if (FGrid && FGrid->HandleAllocated() && HandleAllocated()) {
    RECT r;
    ::GetWindowRect(FHandle, &r);
    // The RECT is converted as two points, from screen to grid coordinates, so the part of the
    // grid beneath the editor is repainted too.
    MapWindowPoints(nullptr, FGrid->FHandle, reinterpret_cast<POINT*>(&r), 2);
    InvalidateRect(FGrid->FHandle, &r, FALSE);
  }
}

void TInplaceEdit::Hide() {
  // The window's own flag: inside the grid's update lock its parent draws
  // nothing and every child reads as hidden, but one left shown would come
  // back with the parent.
  if (!HandleAllocated() || !(GetWindowLongW(FHandle, GWL_STYLE) & WS_VISIBLE)) return;
  // Asked before hiding, since the focus may have moved afterwards. Handing it to the grid keeps
  // the keyboard working there.
  const bool hadFocus = GetFocus() == FHandle;
  SetVisible(false);
  ::ShowWindow(FHandle, SW_HIDE);
  if (hadFocus && FGrid && FGrid->HandleAllocated()) ::SetFocus(FGrid->FHandle);
}

void TInplaceEdit::Deselect() {
  // A start beyond the text is cut back to its end, which leaves the caret after the last
  // character with nothing selected.
  if (HandleAllocated()) ::SendMessageW(FHandle, EM_SETSEL, 0x7FFFFFFF, LPARAM(-1));
}

void TInplaceEdit::SetAlignment(TAlignment v) {
  if (FAlignment == v) return;
  FAlignment = v;
  // Alignment is a style bit that CreateParams sets, so an existing window has to be rebuilt to
  // show it.
  RecreateIfAllocated();
}

void TInplaceEdit::SetWordWrap(bool v) {
  if (FWordWrap == v) return;
  FWordWrap = v;
  RecreateIfAllocated();
}

// ---- Editing ----------------------------------------------------------------

void TCustomGrid::FocusAndActiveWindow(HWND& Focus, HWND& Active) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (GetGUIThreadInfo(GetCurrentThreadId(), &info)) {
    Focus = info.hwndFocus;
    Active = info.hwndActive;
  } else {
    Focus = GetFocus();
    Active = GetActiveWindow();
  }
}

bool TCustomGrid::IsActiveControl() {
  if (!HandleAllocated()) return false;
  HWND focus, active;
  FocusAndActiveWindow(focus, active);
  return IsActiveControlWith(focus, active);
}

// In the active form, the real focus decides: it must be on the grid or its editor. In a form that
// is inactive or has no window, the form's remembered active control decides instead.
bool TCustomGrid::IsActiveControlWith(HWND f, HWND active) {
  if (!HandleAllocated()) return false;
  if (f && f == FHandle) return true;
  if (FInplaceEdit && FInplaceEdit->HandleAllocated() && f == FInplaceEdit->FHandle) return true;
  if (TCustomForm* form = GetParentForm(this)) {
    // A form that is not the active window still knows its active control.
    if (!form->HandleAllocated() || active != form->GetHandle()) {
      TWinControl* a = form->GetActiveControl();
      return a && (a == this || a == FInplaceEdit);
    }
  }
  return false;
}

bool TCustomGrid::EditorVisible() const { return FInplaceEdit && FInplaceEdit->Visible(); }

bool TCustomGrid::CanEditShow() {
  // Wanting the editor (FEditorMode) is separate from being able to show it: goRowSelect rules it
  // out even with goEditing, and without goAlwaysShowEditor the grid must be the active control.
  return FOptions.Contains(goEditing) && !FOptions.Contains(goRowSelect) && FEditorMode && !IsDesigning() &&
         HandleAllocated() && (FOptions.Contains(goAlwaysShowEditor) || IsActiveControl());
}

bool TCustomGrid::CanEditModify() { return true; }
bool TCustomGrid::CanEditAcceptKey(wchar_t) { return true; }
bool TCustomGrid::CanGridAcceptKey(Word, TShiftState) { return true; }

TInplaceEdit* TCustomGrid::CreateEditor() { return new TInplaceEdit(this); }

UnicodeString TCustomGrid::GetEditText(Integer, Integer) { return UnicodeString(); }
void TCustomGrid::SetEditText(Integer, Integer, const UnicodeString&) {}
UnicodeString TCustomGrid::GetEditMask(Integer, Integer) { return UnicodeString(); }
Integer TCustomGrid::GetEditLimit() { return 0; }

void TCustomGrid::SetEditorMode(bool v) {
  if (!v) {
    HideEditor();
  } else {
    ShowEditor();
    // UpdateEditor leaves a newly loaded text fully selected; here the caret goes to the end
    // instead, so that typing adds to the text.
    if (FInplaceEdit) FInplaceEdit->Deselect();
  }
}

void TCustomGrid::ShowEditor() {
  // Set before UpdateEdit because CanEditShow tests it. If the editor cannot appear now, the mode
  // stays on and a later UpdateEdit can show it.
  FEditorMode = true;
  UpdateEdit();
}

void TCustomGrid::ShowEditorChar(wchar_t Ch) {
  ShowEditor();
  // Typed at once, not posted: a key pressed after it must not reach the
  // editor first (a Tab would carry the character to the next cell's edit).
  if (EditorVisible()) ::SendMessageW(FInplaceEdit->GetHandle(), WM_CHAR, WPARAM(Ch), 0);
}

void TCustomGrid::HideEditor() {
  if (FEditorHeld > 0) return;
  FEditorMode = false;
  HideEdit();
}

void TCustomGrid::HideEdit() {
  if (!FInplaceEdit || FEditorHeld > 0) return;
  // -1 means the editor holds no cell. The next UpdateEdit therefore reloads the text even for the
  // same cell, and UpdateText writes nothing in the meantime.
  FInplaceCol = -1;
  FInplaceRow = -1;
  FInplaceEdit->Hide();
}

void TCustomGrid::UpdateEditor() {
  FInplaceCol = FCurrent.X;
  FInplaceRow = FCurrent.Y;
  FInplaceEdit->UpdateContents();
  FInplaceEdit->SelectAll();
}

void TCustomGrid::UpdateEdit() {
  // While the editor is held, showing, moving and hiding it are all ignored.
  if (FEditorHeld > 0) return;
  if (UpdateLocked()) {
    FDeferEditor = true;
    return;
  }
  // A parked selection has no cell to edit.
  if (SelectionParked() || !CanEditShow()) return;
  if (!FInplaceEdit) {
    FInplaceEdit = CreateEditor();
    FInplaceEdit->SetGrid(this);
    FInplaceEdit->SetParent(this);
    UpdateEditor();
  } else if (FCurrent.X != FInplaceCol || FCurrent.Y != FInplaceRow) {
    UpdateEditor();
  }
  // Done even for an unchanged cell, since scrolling or resizing may have shifted it. For a cell
  // out of view CellRect is empty, and the editor shrinks to nothing at 0, 0.
  FInplaceEdit->Move(CellRect(FCurrent.X, FCurrent.Y));
}

// The text goes to the cell it was loaded from, not to FCurrent, which may already have moved on.
void TCustomGrid::UpdateText() {
  if (FInplaceEdit && FInplaceCol >= 0 && FInplaceRow >= 0)
    SetEditText(FInplaceCol, FInplaceRow, FInplaceEdit->GetTextValue());
}
