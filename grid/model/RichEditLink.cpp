/*
 * Puts editors over a grid's cells: a rich edit that loads cell text and reports the size it
 * needs, and a link through which another control edits a cell, in place or in a popup form. For a
 * link, SetFocus routes an inplace control's messages through the grid, and EditKeyDown takes the
 * keys that end an edit, has the value validated, closes the editor and moves on. RestoreWinProc
 * later undoes the routing. Grids, links and notifiers hold plain pointers to one another, so
 * registering, removing and destroying each update both sides.
 */
#include "grid/model/RichEditLink.h"

#include <algorithm>

#include "grid/model/GridNodes.h"
#include "grid/model/GridOptions.h"
#include "grid/model/ZevIror.h"
#include "vcl/Forms.h"

ZEVIROR_STREAM_CLASS(scZuvRichEdit, TZuvRichEdit);

// ---- TZuvRichEdit ------------------------------------------------------------------------------

TZuvRichEdit::TZuvRichEdit(TComponent* AOwner) : TRichEdit(AOwner), FGrid(As<TZorOdudazEviv>(AOwner)) {}

void TZuvRichEdit::SetSelOffset(LONG Twips) {
  CHARFORMAT2W cf{};
  cf.cbSize = sizeof(cf);
  // Only the offset is marked valid, so the selection keeps its font, size and colour.
  cf.dwMask = CFM_OFFSET;
  cf.yOffset = Twips;
  ::SendMessageW(GetHandle(), EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
}

bool TZuvRichEdit::SelOffsetIs(LONG Twips) {
  CHARFORMAT2W cf{};
  cf.cbSize = sizeof(cf);
  cf.dwMask = CFM_OFFSET;
  ::SendMessageW(GetHandle(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
  return cf.yOffset == Twips;
}

void TZuvRichEdit::SelNormal() { SetSelOffset(0); }
// 40 twips are 2 points; a negative offset lowers the text. The IsSel tests compare for exactly
// these values, so text offset by 60 twips counts as none of the three.
void TZuvRichEdit::SelSubscript() { SetSelOffset(-40); }
void TZuvRichEdit::SelSuperscript() { SetSelOffset(40); }
bool TZuvRichEdit::IsSelNormal() { return SelOffsetIs(0); }
bool TZuvRichEdit::IsSelSubscript() { return SelOffsetIs(-40); }
bool TZuvRichEdit::IsSelSuperscript() { return SelOffsetIs(40); }

void TZuvRichEdit::ReCreate() { RecreateWnd(); }

void TZuvRichEdit::LoadCellText(const UnicodeString& Text) {
  if (Text.empty()) {
    Clear();
    return;
  }
  // Plain text goes in as it is: through the code page it would lose the
  // characters that the code page lacks.
  if (Text.compare(0, 5, L"{\\rtf") != 0) {
    SetText(Text);
    return;
  }
  // RTF travels as bytes, hence the narrowing. The write leaves the stream at its end, so it goes
  // back to 0 before StreamIn reads it.
  const AnsiString bytes = WideToAnsi(Text);
  TMemoryStream ms;
  ms.Write(bytes.data(), Integer(bytes.size()));
  ms.SetPosition(0);
  StreamIn(&ms, true);
}

void TZuvRichEdit::ParkHidden() {
  SetVisible(false);
  SetBounds(0, 0, 0, 0);
  // A grid with neither a parent nor a window cannot host the control yet. The message-only parent
  // lets it have a window of its own without forcing one on the grid.
  if (FGrid->GetParent() || FGrid->HandleAllocated())
    SetParent(FGrid);
  else
    SetParentWindow(HWND_MESSAGE);
}

void TZuvRichEdit::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      TRichEdit::WndProc(Message);
      // The base fills in Result first, then Tab is added to it, so that a dialog leaves Tab to
      // this control and it arrives as WM_KEYDOWN below.
      Message.Result |= DLGC_WANTTAB;
      return;
    case WM_KILLFOCUS:
      // A link's popup form takes the focus on purpose: nothing to end here.
      if (FGrid->InvokedFocusChange) return;
      // WParam is the window receiving the focus. The edit ends here only when that is the grid
      // itself; HandleAllocated comes first so that the comparison does not create a window.
      if (FGrid->HandleAllocated() && reinterpret_cast<HWND>(Message.WParam) == FGrid->GetHandle())
        FGrid->HideInplaceEdit();
      TRichEdit::WndProc(Message);
      return;
    case WM_KEYDOWN: {
      TRichEdit::WndProc(Message);
      Word key = Word(Message.WParam);
      const TShiftState shift = KeyDataToShiftState(LongInt(Message.LParam));
      if (key == VK_TAB && FGrid->GetOptions().Contains(goTabs)) {
        // Moving the focus first makes WM_KILLFOCUS above end the edit before the grid handles the
        // key. Tab then opens the editor again on the cell the grid has reached; the arrows below
        // do not. They are passed on only without word wrap and multiline cells, where they have
        // no lines to move between.
        FGrid->SetFocus();
        FGrid->KeyDown(key, shift);
        FGrid->ShowInplaceEdit();
      } else if ((key == VK_UP || key == VK_DOWN) && !FGrid->GetWordWrapEx() && !FGrid->Multilinecells) {
        FGrid->SetFocus();
        FGrid->KeyDown(key, shift);
      }
      return;
    }
    default: TRichEdit::WndProc(Message);
  }
}

void TZuvRichEdit::CNNotify(TWMNotify& Message) {
  NMHDR* h = Message.NMHdr();
  if (h && h->code == EN_REQUESTRESIZE && !GetComponentState().Contains(csDesigning))
    ResizeRequested(reinterpret_cast<REQRESIZE*>(h)->rc);
  TRichEdit::CNNotify(Message);
}

void TZuvRichEdit::ResizeRequested(const RECT& rc) {
  // The grid's own rich edit serves for measuring: the requested size is just recorded.
  if (this == FGrid->FRichEdit) {
    FReqWidth = rc.right - rc.left;
    FReqHeight = rc.bottom - rc.top;
  }
  // The inplace editor grows its row while the user types, not while the
  // grid loads the cell's text into it.
  if (this != FGrid->FInplaceRichEdit || FLocked || !FGrid->GetSizeWhileTyping()->Height) return;
  const Integer h = rc.bottom - rc.top;
  const Integer row = FGrid->GetRowEx();
  const TRect cell = FGrid->CellRect(FGrid->GetColEx(), row);
  // With h = 30 a row of 34 is below 35, so the editor becomes 39 high and the row 40, provided
  // the cell's top plus 35 stays inside the grid. The same request again finds 40 and does
  // nothing, which ends the cycle. Rows grow here but do not shrink.
  if (FGrid->GetRowHeights(row) < h + 5 && cell.Top + h + 5 < FGrid->GetHeight()) {
    SetHeight(h + 9);
    FGrid->SetRowHeights(row, h + 10);
    if (FGrid->OnEndRowSize) FGrid->OnEndRowSize(FGrid, row);
  }
}

// ---- the grid's rich edits -------------------------------------------------------------------

TZuvRichEdit* TZorOdudazEviv::GetRichEdit() {
  // Made on first use, with the grid as owner; the constructor takes FGrid from that owner, and
  // ParkHidden depends on it.
  if (!FRichEdit) {
    FRichEdit = new TZuvRichEdit(this);
    FRichEdit->ParkHidden();
  }
  return FRichEdit;
}

void TZorOdudazEviv::SetEditLink(TEditLink* Value) {
  // The old link lets go only if it still points here; one that another grid has taken since keeps
  // that grid.
  if (FEditLink && FEditLink != Value && FEditLink->FGrid == this) FEditLink->FGrid = nullptr;
  FEditLink = Value;
  FLinkGuard.Link = Value;
  // The link knows its grid from now on, so that freeing it clears the
  // grid's reference.
  if (Value) Value->FGrid = this;
}

// ---- TEditLink ---------------------------------------------------------------------------------

TEditLink::TEditLink(TComponent* AOwner) : TComponent(AOwner) {}

TEditLink::~TEditLink() {
  FreePopupForm();
  if (FGrid && FGrid->FEditLink == this) FGrid->SetEditLink(nullptr);
}

namespace {
// The link holding the one popup form the grids made.
TEditLink* PopupHolder = nullptr;
const wchar_t* const kPopupName = L"gridform";
}  // namespace

TForm* TEditLink::NeedPopupForm() {
  if (FPopupForm) return FPopupForm;
  // All links share one popup form at most, so the link holding it must give it up before a new
  // one is made.
  if (PopupHolder) PopupHolder->FreePopupForm();
  auto* f = new TForm(Application);
  // The name is the application's to find it by; a form of the
  // application's own that has it already keeps it.
  if (!Application->FindComponent(kPopupName)) f->SetName(kPopupName);
  f->SetBorderStyle(bsNone);
  f->SetFormStyle(fsStayOnTop);
  FPopupForm = f;
  PopupHolder = this;
  // The application may free the form first (when it ends).
  f->FreeNotification(this);
  return f;
}

void TEditLink::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // The form is already being destroyed, so the pointers are dropped without a delete.
  if (Operation != opRemove || !FPopupForm || AComponent != FPopupForm) return;
  FPopupForm = nullptr;
  if (PopupHolder == this) PopupHolder = nullptr;
}

void TEditLink::FreePopupForm() {
  TForm* f = FPopupForm;
  if (!f) return;
  // The members are cleared before anything else runs, so a nested call finds no popup and returns
  // at once instead of deleting the form twice.
  FPopupForm = nullptr;
  if (PopupHolder == this) PopupHolder = nullptr;
  f->OnDeactivate = nullptr;
  f->RemoveFreeNotification(this);
  TWinControl* c = GetEditControl();
  // A parent destroys its child controls, so the link's editor has to go before the form does.
  if (c && c->GetParent() == f) {
    // An edit still running in the popup ends before its control goes.
    if (FGrid && FGrid->EditMode && FGrid->EditCtrl == c) FGrid->HideInplaceEdit();
    DestroyEditor();
  }
  delete f;
}

// The base link has no control, and the null returned here turns SetVisible, SetRect and SetFocus
// into no-ops.
TWinControl* TEditLink::GetEditControl() { return nullptr; }
void TEditLink::CreateEditor(TWinControl*) {}
void TEditLink::DestroyEditor() {}
void TEditLink::SetProperties() {}
void TEditLink::SetCellProps(TColor, TFont*) {}
UnicodeString TEditLink::GetEditorValue() { return UnicodeString(); }
void TEditLink::SetEditorValue(const UnicodeString&) {}

void TEditLink::SetVisible(bool Value) {
  if (TWinControl* c = GetEditControl()) c->SetVisible(Value);
}

void TEditLink::SetRect(const TRect& R) {
  TWinControl* c = GetEditControl();
  if (!c || !FGrid) return;
  const Integer lw = FGrid->GetGridLineWidth();
  c->SetBounds(R.Left, R.Top, R.Right - R.Left - lw, R.Bottom - R.Top - lw);
}

void TEditLink::SetFocus(bool Value) {
  TWinControl* c = GetEditControl();
  if (!c || !FGrid) return;
  if (Value) {
    // A hidden or disabled window cannot take the focus, and EditKeyDown leaves the control
    // disabled after an edit.
    if (!c->GetVisible()) c->SetVisible(true);
    if (!c->GetEnabled()) c->SetEnabled(true);
  }
  if (EditStyle == esInplace && !FSubclassed) {
    // The grid sees the control's keys first (Tab and the arrows).
    TZorOdudazEviv* grid = FGrid;
    // The control's own procedure is saved once per hooking. Without FSubclassed a second call
    // would save the grid's hook as the original.
    grid->FGridControlWndProc = c->WindowProc;
    c->WindowProc = [grid](TMessage& m) { grid->SubclassProc(m); };
    FSubclassed = true;
  }
  if (Value)
    c->SetFocus();
  else
    FGrid->SetFocus();
}

void TEditLink::RestoreWinProc() {
  TWinControl* c = GetEditControl();
  if (EditStyle != esInplace || !c) return;
  if (FSubclassed && FGrid && FGrid->FGridControlWndProc) c->WindowProc = FGrid->FGridControlWndProc;
  FSubclassed = false;
  if (c->HandleAllocated()) ShowWindow(c->GetHandle(), SW_HIDE);
}

TWinControl* TEditLink::GetParent() {
  if (EditStyle == esPopup && FPopupForm) return FPopupForm;
  return FGrid;
}

// The link remembers no cell: reads and writes go to the grid's current one, so a value must be
// stored before the grid moves on.
UnicodeString TEditLink::GetCellValue() {
  if (!FGrid) return UnicodeString();
  return FGrid->GetCellEx(FGrid->RealColIndex(FGrid->GetColEx()), FGrid->GetRowEx());
}

void TEditLink::SetCellValue(const UnicodeString& Value) {
  if (FGrid)
    FGrid->UpdateEditingCell(FGrid->RealColIndex(FGrid->GetColEx()), FGrid->GetRowEx(), FGrid->Edit().CellForm(Value));
}

void TEditLink::HideEditor() {
  SetCellValue(GetEditorValue());
  if (FGrid) FGrid->HideInplaceEdit();
  RestoreWinProc();
}

void TEditLink::EditExit(TObject*) {
  HideEditor();
  if (EditStyle == esPopup && FPopupForm) {
    // The form is only hidden, and NeedPopupForm hands it out again.
    DestroyEditor();
    FPopupForm->Hide();
  }
}

void TEditLink::FormExit(TObject* Sender) {
  if (!FGrid) return;
  const UnicodeString value = GetEditorValue();
  if (TInplaceEdit* ed = FGrid->TCustomGrid::GetInplaceEditor()) ed->SetText(value);
  // FForcedExit is set only during FocusGrid. Its caller EditKeyDown closes the editor itself, so
  // here the value is just stored.
  if (FForcedExit) {
    SetCellValue(value);
    return;
  }
  EditExit(Sender);
  FGrid->InvokedFocusChange = true;
}

void TEditLink::FocusGrid() {
  FForcedExit = true;
  // The flag is cleared even if SetFocus throws.
  auto done = ScopeExit([this] { FForcedExit = false; });
  FGrid->SetFocus();
}

void TEditLink::EditKeyDown(TObject*, Word& Key, TShiftState Shift) {
  if (!FGrid) return;
  bool handedOver;
  switch (Key) {
    case VK_TAB: handedOver = !WantTabs; break;
    case VK_RETURN: handedOver = !WantKeyReturn; break;
    case VK_ESCAPE: handedOver = !WantKeyEscape; break;
    case VK_PRIOR:
    case VK_NEXT: handedOver = !WantKeyPriorNext; break;
    case VK_END:
    case VK_HOME: handedOver = !WantKeyHomeEnd; break;
    case VK_LEFT:
    case VK_RIGHT: handedOver = !WantKeyLeftRight; break;
    case VK_UP:
    case VK_DOWN: handedOver = !WantKeyUpDown; break;
    default: handedOver = false;
  }
  if (!handedOver) return;
  TZorOdudazEviv* grid = FGrid;

  // These keys commit the value. If validation refuses it, the key is swallowed and the editor
  // stays open, refilled from the grid's current cell.
  if (Key == VK_TAB || Key == VK_RETURN || Key == VK_UP || Key == VK_DOWN) {
    grid->Edit().WriteValue(grid->Edit().CellForm(GetEditorValue()));
    if (!grid->ValidateCell(grid->GetCurrentCell())) {
      SetEditorValue(grid->Edit().FillText(grid->GetCurrentCell()));
      Key = 0;
      grid->FNoAutoAdvance = true;
      grid->Repaint();
      return;
    }
    SetEditorValue(grid->Edit().FillText(grid->GetCurrentCell()));
  }

  if (Key == VK_TAB) {
    if (grid->GetNavigation()->TabToNextAtEnd) {
      FocusGrid();
      grid->HideEditControl(grid->GetColEx(), grid->GetRowEx());
      const bool moved = grid->TabEdit(Shift.Contains(ssShift));
      if (moved && !grid->HasStaticEdit(grid->RealColIndex(grid->GetColEx()), grid->GetRowEx())) {
        // Posted, not called, so the next editor opens after this key has been dealt with.
        PostMessageW(grid->GetHandle(), ZevIror::WM_GRIDEDITSHOW, 0, 0);
        Key = 0;
        return;
      }
    }
    // Any other Tab goes on as key 0, which matches no key test below: the editor closes and the
    // grid gets the focus.
    Key = 0;
  }
  // Escape shares the closing path, so the earlier text goes into the editor first and is what
  // gets read and stored below.
  if (Key == VK_ESCAPE) SetEditorValue(grid->Edit().FillText(grid->Edit().TextBefore()));

  // Read now, because EditExit destroys a popup's editor.
  const UnicodeString value = GetEditorValue();
  FocusGrid();
  grid->HideEditControl(grid->GetColEx(), grid->GetRowEx());
  if (EditStyle == esPopup) {
    EditExit(this);
    SetCellValue(value);
  }

  grid->SetEditorMode(false);
  const Integer col = grid->GetColEx(), row = grid->GetRowEx();
  grid->SetSelectionEx(TGridRect(col, row, col, row));

  if (Key == VK_RETURN && grid->FLastValidation) {
    grid->AdvanceEdit(col, row, true, false, !Shift.Contains(ssShift), true, false);
    Key = 0;
  } else if (!grid->FLastValidation) {
    // A refused value brings the editor back on the same cell.
    grid->ShowEditControl(col, row);
  } else if (Key == VK_ESCAPE) {
    Key = 0;
  } else {
    if (Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN) grid->KeyDown(Key, Shift);
    if (TWinControl* c = GetEditControl()) c->SetEnabled(false);
    FocusGrid();
  }
  // Reset so that one refusal does not affect the next key.
  grid->FLastValidation = true;
}

// ---- change notifiers --------------------------------------------------------------------------

TGridChangeNotifier::~TGridChangeNotifier() {
  // Every grid listed is alive: a grid that goes first takes itself off.
  while (!FGrids.empty()) FGrids.back()->UnRegisterNotifier(this);
}

void TGridChangeNotifier::CellsChanged(TRect&) {}

// A registration lives in three places: the grid's list, the guard's and the notifier's own. Null
// and repeated items are ignored.
void TZorOdudazEviv::RegisterNotifier(TGridChangeNotifier* Item) {
  if (!Item || FNotifierList->IndexOf(Item) >= 0) return;
  FNotifierList->Add(Item);
  FLinkGuard.Notifiers.push_back(Item);
  Item->FGrids.push_back(this);
}

void TZorOdudazEviv::UnRegisterNotifier(TGridChangeNotifier* Item) {
  if (!Item || FNotifierList->IndexOf(Item) < 0) return;
  FNotifierList->Remove(Item);
  auto& n = FLinkGuard.Notifiers;
  n.erase(std::remove(n.begin(), n.end(), Item), n.end());
  // The notifier's destructor loops until this list is empty, so each call must remove the grid
  // from it.
  auto& g = Item->FGrids;
  g.erase(std::remove(g.begin(), g.end(), this), g.end());
}

// Runs as the grid goes, working from the guard's own copies of the pointers, so that no notifier
// or link is left pointing at the grid.
TZorOdudazEviv::TLinkGuard::~TLinkGuard() {
  for (TGridChangeNotifier* n : Notifiers) {
    auto& g = n->FGrids;
    g.erase(std::remove(g.begin(), g.end(), Grid), g.end());
  }
  if (Link && Link->FGrid == Grid) Link->FGrid = nullptr;
}
