// A model of the editing path beside a real grid, driven as a user drives
// it: random sequences of keys and clicks (arrows, Tab, clicks on cells and
// headers, F2, F4, Alt+Down, characters, Backspace, Delete, Enter, Esc,
// Space, Ctrl+Z, Ctrl+Y) posted through the message loop to a grid on a
// shown form with one column per editor kind (plain, numeric, mask, spin,
// combo list, combo edit, edit button, date, time, calculator, colour,
// memo, multi-column and grid drop-downs, data check boxes, radio groups),
// a validation that records what it is handed and refuses any value with a
// "!", and an undo component on Ctrl+Z and Ctrl+Y. Between the keys the
// program merges the current cell with the one above or below into a block
// or splits its block again: a key on a covered cell edits the block, in
// its first cell.
//
// The model keeps each cell's text, the colour column's colours, the undo
// history and the values validation saw. It follows where the user is (the
// current cell, whether an editor is open, what it shows, whether its popup
// is open) by looking, as the user does, and decides from that and the
// keys what the grid must do with the data: an edit the user did not touch
// commits nothing; Esc leaves the cell as it was; any other ending hands
// validation the text the cell will hold (what the editor shows, as the
// kind writes it) once, a refused text reaches no cell and keeps the
// editor open, an accepted one is the cell's text and one step of the
// history with everything the edit changed (the colour with the colour
// picker's name); undo and redo give back the texts and colours of the
// step. After every step the grid must hold the model's cells, colours and
// history, and validation must have seen the model's values.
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
  kMerge,  // the program merges the current cell with the one above or below, or splits its block
  kKeyKindCount
};

struct TStep {
  TKeyKind kind;
  uint32_t a, b;
};

struct TSequence {
  std::vector<TStep> steps;
};

// Runs the sequence on a fresh grid and model; answers the first
// disagreement ("" when none). The steps done are appended to log.
std::string Run(const TSequence& seq, std::string* log = nullptr);

// A random sequence of the given length.
TSequence Random(uint64_t seed, size_t steps);

// Drops steps while the sequence still fails.
TSequence Shorten(TSequence seq);

// The sequence as C++ source that replays it.
std::string AsSource(const TSequence& seq);

}  // namespace EditModel
