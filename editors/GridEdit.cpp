#include "grid/model/GridEdit.h"

#include "editors/GridEditors.h"
#include "editors/RazDateTimePicker.h"
#include "grid/model/UndoRedo.h"
#include "grid/model/ZevIror.h"
#include "render/ZezOdorText.h"

void TGridEdit::TypeStartChar(TWinControl* Control) {
  FStartTarget = nullptr;
  if (!FStartChar || !Control || !Control->HandleAllocated()) return;
  HWND h = Control->GetHandle();
  // A combo's edit keeps the selection an earlier edit left in it: the
  // character must take the place of the whole text, a new text as in
  // every editor.
  if (auto* combo = dynamic_cast<TCustomComboBox*>(Control); combo && combo->GetEditHandle()) {
    h = combo->GetEditHandle();
    SendMessageW(h, EM_SETSEL, 0, -1);
  }
  // A picker takes a digit only into a selected field.
  if (auto* picker = dynamic_cast<TRazDateTimePicker*>(Control)) picker->SelectFirstField();
  FStartTarget = h;
}

void TGridEdit::DeliverStartChar() {
  const wchar_t ch = FStartChar;
  const HWND h = FStartTarget;
  DropStartChar();
  if (ch && h && IsWindow(h)) SendMessageW(h, WM_CHAR, WPARAM(ch), 0);
}

void TGridEdit::Begin(Integer ACol, Integer ARow, const UnicodeString& Text) {
  FOpen = true;
  FFilled = FCancelled = FFirstGone = false;
  FWide = ZezOdor::IsWideStr(Text);
  FCol = ACol;
  FRow = ARow;
  FRowKey = FGrid->RowKey(ARow);
  FBefore = Text;
  FFirst.clear();
  FEditor = nullptr;
  FLookBefore = FGrid->GetCellFormat(ACol, ARow);
  Watch();
}

void TGridEdit::Watch() { FGrid->WatchEditCell(); }

void TGridEdit::Filled(IGridCellEditor& Editor) {
  FEditor = &Editor;
  FFirst = Editor.EditorState();
  FFilled = true;
  FFirstGone = false;
}

// (An edit Esc cancelled sets no look, whatever its editor still shows.)
IGridCellEditor* TGridEdit::Editor() const { return FOpen && FFilled && !FCancelled ? FEditor : nullptr; }

bool TGridEdit::Untouched(IGridCellEditor& Editor) {
  return FFilled && !FFirstGone && Editor.EditorState() == FFirst;
}

UnicodeString TGridEdit::ValueOf(IGridCellEditor& Editor) {
  if (Untouched(Editor)) return FBefore;
  Editor.BeforeCommit();
  return Editor.TakesCellForm() ? CellForm(Editor.EditorValue()) : Editor.EditorValue();
}

void TGridEdit::WriteValue(const UnicodeString& Value) {
  FGrid->SetEditedCell(FGrid->GetRealCol(), FGrid->GetRowEx(), Value);
}

UnicodeString TGridEdit::FillText(const UnicodeString& CellText) {
  FWide = ZezOdor::IsWideStr(CellText);
  return FWide ? UnicodeString(ZezOdor::DecodeWideStr(CellText)) : CellText;
}

UnicodeString TGridEdit::CellForm(const UnicodeString& Shown) const {
  return FWide ? ZezOdor::EncodeWideStr(Shown) : Shown;
}

bool TGridEdit::Incomplete() {
  IGridCellEditor* e = Editor();
  return e && !Untouched(*e) && !e->ValueComplete();
}

void TGridEdit::Applied(Integer ACol, Integer ARow, const UnicodeString& Old, const UnicodeString& New) {
  IGridCellEditor* e = Editor();
  const bool open = IsOpenAt(ACol, ARow);
  // Only an editor the user changed sets a look, and not once Esc gave the
  // edit up: a look the program gave the cell meanwhile is none of the
  // edit's.
  const bool writes = open && e && !FCancelled && !Untouched(*e);
  if (writes) e->WriteLook(ACol, ARow);
  const TCellFormat before = FLookBefore, after = writes ? FGrid->GetCellFormat(ACol, ARow) : before;
  const bool text = Old != New, look = !(after == before);
  if (open) {
    // The edit goes on from the accepted value.
    FBefore = New;
    FLookBefore = after;
    if (e) {
      FFirst = e->EditorState();
      FFirstGone = false;
    }
  }
  TZevIrorUndoRedo* history = FGrid->GetUndoRedo();
  if (!history || (!text && !look)) return;
  if (text && look) history->StartSequence();
  if (text) {
    // The text went to the cell typed into, or typed into a cell of a
    // block, to the block's base as shown: that cell's own text is what undo
    // gives back, wherever the view puts the block's base by then and
    // whatever block covers the cell since. A check box takes its value as
    // its state.
    const TPoint b = FGrid->EditedCell(ACol, ARow);
    const bool block = b != TPoint(ACol, ARow) || FGrid->StoredCellSpan(ACol, ARow) != TPoint(0, 0);
    if (block || !FGrid->IsCheckCell(ACol, ARow))
      history->RegisterOwnChange(b.X, b.Y, Old, New);
    else
      history->RegisterChange(ACol, ARow, Old, New);
  }
  if (look) history->RegisterFormatChange(ACol, ARow, before, after);
  if (text && look) history->StopSequence();
}

void TGridEdit::End() {
  if (FReopening) return;
  DropStartChar();
  FEditor = nullptr;
  FOpen = FFilled = FCancelled = FFirstGone = false;
  FCol = FRow = -1;
  FRowKey = 0;
  FFirst.clear();
  Watch();
}
