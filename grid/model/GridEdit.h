// The life of one edit of a cell, kept in one place.
//
// An edit begins when an editor opens on a cell and ends when it closes:
//   begin  the cell, the text it holds and its look are taken as they
//          stand; once the editor is filled, its first state too (what it
//          shows before the user touches it);
//   start  the character typed on the grid that opens the editor is kept
//          from that key until the editor takes it, never longer: a key that
//          opens no editor leaves none behind;
//   apply  the value an editor commits is the text the cell will hold, in
//          every editor kind; an editor still in its first state commits the
//          cell's own text (no reformatting, no default colour). That text is
//          what validation is handed and what goes into the cell; the history
//          records it with the look an editor sets beside the text (the
//          colour picker's colour) as one step, and only when something
//          changed;
//   reset  Esc: the cell keeps the text and look it had when the edit began;
//   end    nothing of the edit stays behind.
// Between begin and end the edit belongs to its record (the row's identity,
// TBaseGrid::RowKey) and its column: the program's calls that move records
// or columns move the edit with them (MovedTo), and a value the program
// writes into the edited cell becomes the text before (ProgramWrote).
// The grid's calls run the steps (CanEditShow begins, ValidateCell applies,
// UpdateEditingCell is every editor's write-back, HideInplaceEdit ends);
// this class keeps their state (its body lives with the editors,
// editors/GridEdit.cpp).
#pragma once

#include "grid/model/CellProperties.h"
#include "vcl/System.h"

class TZorOdudazEviv;
class TWinControl;
class IGridCellEditor;

class TGridEdit {
 public:
  explicit TGridEdit(TZorOdudazEviv* Grid) : FGrid(Grid) {}

  // ---- the start character ----
  // Keeps Ch for the editor the key opens; the guard drops it once the key
  // is handled.
  [[nodiscard]] auto StartWith(wchar_t Ch) {
    FStartChar = Ch;
    return ScopeExit([this] { DropStartChar(); });
  }
  void DropStartChar() {
    FStartChar = 0;
    FStartTarget = nullptr;
  }
  bool HasStartChar() const { return FStartChar != 0; }
  // Names the window of the editor that opens on the start character (the
  // edit part of a combo) ...
  void TypeStartChar(TWinControl* Control);
  // ... and types it there once the editor is filled. It is typed while
  // the key that opened the editor is handled, not posted: a key the user
  // pressed after it (a Tab that ends the edit) must not come first and
  // leave the character to whatever editor opens next.
  void DeliverStartChar();
  // F2 opens the editor on the cell's text with the caret after it, as the
  // text editor does (F2: the key being handled is F2); the guard ends that
  // once the key is handled.
  [[nodiscard]] auto OpenByKey(bool F2) {
    FByF2 = F2;
    return ScopeExit([this] { FByF2 = false; });
  }
  bool OpenedByF2() const { return FByF2; }

  // ---- begin ----
  // An editor opens on the cell (real column ACol, display row ARow) that
  // holds Text.
  void Begin(Integer ACol, Integer ARow, const UnicodeString& Text);
  // The editor is filled: what it holds now is its first state.
  void Filled(IGridCellEditor& Editor);
  bool IsFilled() const { return FFilled; }
  bool IsOpen() const { return FOpen; }
  bool IsOpenAt(Integer ACol, Integer ARow) const { return FOpen && ACol == FCol && ARow == FRow; }
  Integer Col() const { return FCol; }
  Integer Row() const { return FRow; }
  // The identity of the edited record's row.
  uint64_t RowKey() const { return FRowKey; }
  // The record or its column moved: the edit stands at (real column ACol,
  // display row ARow) now.
  void MovedTo(Integer ACol, Integer ARow) {
    FCol = ACol;
    FRow = ARow;
    Watch();
  }
  // The edited cell itself went to another record (display row ARow,
  // identity Key: a sort of its column alone), and the edit with it.
  void CellMovedTo(Integer ARow, uint64_t Key) {
    FRow = ARow;
    FRowKey = Key;
    Watch();
  }
  // The cell's text when the edit began, or when its last value was
  // accepted: what Esc gives back and what the next value is compared with.
  const UnicodeString& TextBefore() const { return FBefore; }
  void SetTextBefore(const UnicodeString& Value) { FBefore = Value; }

  // The program wrote the edited cell while the editor held the user's
  // typing: what the editor was filled with is no longer the cell's text,
  // so no state of the editor counts as untouched again (the user's own
  // undo back to it is the user's value) until a value is accepted.
  void TypedOver() { FFirstGone = true; }

  // ---- apply ----
  // Whether the editor holds what it was filled with.
  bool Untouched(IGridCellEditor& Editor);
  // The text the cell will hold from the editor: its value once the user
  // changed it, else the text before.
  UnicodeString ValueOf(IGridCellEditor& Editor);
  // The editor's value written into the current cell as the edit's own
  // write (the program's SetCurrentCell is the program's write).
  void WriteValue(const UnicodeString& Value);

  // ---- the cell's form ----
  // A cell's wide text is kept encoded, with NUL characters an edit window
  // would cut it at: an editor is filled with the text the cell's text
  // encodes (FillText, given the cell's text), and the user's value goes
  // back in the form of the text the editor was last filled with (CellForm;
  // a program's value written under the user's typing changes neither).
  UnicodeString FillText(const UnicodeString& CellText);
  UnicodeString CellForm(const UnicodeString& Shown) const;
  // Whether the open editor, changed by the user, holds an incomplete value
  // (a time with a digit missing): validation refuses it.
  bool Incomplete();
  // The accepted text New went into the edited cell (real column ACol,
  // display row ARow) in place of Old: the look the editor sets goes in too,
  // and the history records what changed as one step.
  void Applied(Integer ACol, Integer ARow, const UnicodeString& Old, const UnicodeString& New);

  // ---- reset ----
  void Cancel() { FCancelled = true; }
  bool Cancelled() const { return FCancelled; }

  // ---- end ----
  // Nothing while the editor hides only to open again at once on the same
  // cell (a refused value given back for correcting): the edit goes on.
  void End();
  [[nodiscard]] auto Reopening() {
    FReopening = true;
    return ScopeExit([this] { FReopening = false; });
  }

 private:
  // The open editor control, nullptr for the text editor: the one filled
  // for this edit, also while its kind hides it and writes its value back.
  IGridCellEditor* Editor() const;
  // The grid's cell-write door watches the edit's cell.
  void Watch();

  TZorOdudazEviv* FGrid;
  IGridCellEditor* FEditor = nullptr;
  wchar_t FStartChar = 0;
  HWND FStartTarget = nullptr;
  bool FByF2 = false, FReopening = false;
  bool FOpen = false, FFilled = false, FCancelled = false, FFirstGone = false;
  bool FWide = false;  // the editor was last filled from a wide text
  Integer FCol = -1, FRow = -1;
  uint64_t FRowKey = 0;
  UnicodeString FBefore, FFirst;
  TCellFormat FLookBefore;
};
