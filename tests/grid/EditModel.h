// A model of the editing path beside a real grid, driven as a user drives
// it: random sequences of keys and clicks (arrows, Tab, Shift+Tab, clicks on
// cells and headers, F2, F4, Alt+Down, characters, Backspace, Delete, Enter,
// Esc, Space, Ctrl+Z, Ctrl+Y, clicks inside an open popup at one of its
// items, Up and Down inside an open popup, clicks on a check box, a radio
// group's option and a button cell, notches of the mouse wheel, a
// character (posted, or as its key that the loop translates) with Tab,
// Shift+Tab, Enter, Esc or a click queued behind it as a quick typist's
// keys queue, also right after a click that ended an open
// editor and moved to another record; a character typed as its key into
// an open editor of any kind with Enter, Tab, Shift+Tab, Down, Esc or a
// click queued behind it) posted
// through the message loop to a grid on a shown form with one column per
// editor kind (plain, numeric, mask, spin, combo list, combo edit, edit
// button, date, time, calculator, colour, memo, multi-column and grid
// drop-downs, data check boxes, radio groups, track bar, detail list, image
// picker, control drop-down, rich text, button cells), a validation that
// records what it is handed and refuses any value with a "!", and an undo
// component on Ctrl+Z and Ctrl+Y. A sequence runs under a view: a hidden
// column left of the edited ones, a hidden record above them, both, or a
// filter that shows records between hidden ones; the view changes what is shown,
// never which record an edit writes. Between the keys the program merges
// the current cell with the one above or below into a block or splits its
// block again (where the view shows every record): a key on a covered cell
// edits the block, in its first cell. While an editor is open, a timer of
// the program inserts a record above it and removes it again, appends one
// and removes it by a list, does either inside an update lock, moves the
// edited record or column away and back, swaps its column with another and
// back, writes the edited cell, or hides the edited record and shows it
// again: the editor stays open on its record through every call but the
// hiding, which ends the edit in the record; a value the program writes is
// what an untouched editor shows and what a typed one's step starts from.
//
// The model keeps each record's text, the colour column's colours, the undo
// history and the values validation saw. It follows where the user is (the
// current cell, whether an editor is open, what it shows, whether its popup
// is open) by looking, as the user does, and decides from that and the
// keys what the grid must do with the data: a character typed on a filled
// text cell opens its editor on a new text, the character alone, and goes
// into that editor only; Up and Down in an open popup keep the popup and
// the edit open; the wheel ends an edit only as a move does, with what the
// editor shows; an edit the user did not touch
// commits nothing (an editor left by an arrow without a choice neither); an
// arrow that cannot leave the first or last shown row changes nothing; Esc
// leaves the cell as it was; any other ending hands validation the text the
// cell will hold (what the editor shows, as the kind writes it) once, a
// refused text reaches no cell and keeps the editor open, an accepted one is
// the cell's text and one step of the history with everything the edit
// changed (the colour with the colour picker's name); undo and redo give
// back the texts and colours of the step. A click on an item of an open
// popup shows that item in the editor. After every step the grid must hold
// the model's texts and colours in every record, shown or hidden, and the
// model's history, and validation must have seen the model's values.
//
// Steps carry raw random numbers read against the state they meet, so that
// a failing sequence can be replayed without some of its steps; that is how
// it is shrunk to a short reproduction.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace EditModel {

enum TKeyKind {
  kArrow,
  kTab,
  kClick,
  kHeader,
  kF2,
  kF4,
  kAltDown,
  kChar,
  kBack,
  kDelete,
  kEnter,
  kEsc,
  kSpace,
  kUndo,
  kRedo,
  kPopupClick,  // a click on an item of the open editor's popup
  kControlClick,  // a click on a check box, a radio group's option or a button cell
  kMerge,  // the program merges the current cell with the one above or below, or splits its block
  kProgram,  // the program's calls from a timer while an editor is open
  kShiftTab,
  kWheel,       // one notch of the mouse wheel, the mouse over the current cell or another shown one
  kPopupArrow,  // Up or Down in the open editor's popup (opened first where it is closed)
  kTypeTab,     // a character typed on a text cell with Tab or Shift+Tab queued behind it
  kTypeKey,     // the same with Tab, Shift+Tab, Enter, Esc or a click queued behind it, after a click
                // on another record's text cell where an editor was open
  kTypeInto,    // a character typed as its key into the open editor (F2 opens one first), with Enter,
                // Tab, Shift+Tab, Down, Esc or a click on another cell queued behind it
  kKeyKindCount
};

// The grid a sequence runs on: the first model's (the first sixteen kinds,
// three records, all shown), or the whole one (every kind, five records)
// under a view.
enum TView { vwFirst, vwNone, vwHiddenColumn, vwHiddenRecord, vwFilter, vwHiddenBoth, vwViewCount };

struct TStep {
  TKeyKind kind;
  uint32_t a, b;
};

struct TSequence {
  std::vector<TStep> steps;
  TView view = vwFirst;
  bool dateTime = false;  // the whole grid has the date-and-time picker's column (the last one)
  // A character step comes by one of the ways a character reaches a window
  // (posted, as its key, WM_UNICHAR, VK_PACKET), chosen by the step; else
  // always posted.
  bool charWays = false;
};

// Runs the sequence on a fresh grid and model; answers the first
// disagreement ("" when none). The steps done are appended to log.
std::string Run(const TSequence& seq, std::string* log = nullptr);

// A random sequence of the given length, under a view chosen by the seed.
TSequence Random(uint64_t seed, size_t steps);

// Drops steps while the sequence still fails.
TSequence Shorten(TSequence seq);

// The sequence as C++ source that replays it.
std::string AsSource(const TSequence& seq);

}  // namespace EditModel
