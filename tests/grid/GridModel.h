// A plain model of the grid's data next to a real grid: records with their
// cells and colour objects in real order, hidden flags with the filter level
// that hid them, nodes and their state, the columns with their kinds and
// visibility, the grouping, the sort cross-reference, the filter list and
// levels, the narrow-down text and the undo history. Random operations
// (sorts of each kind, unsort, filter levels, narrowing down, hiding and
// showing rows and columns, inserting, removing and moving rows and columns,
// swapping columns, edits, undo and redo, nodes, grouping with or without
// summary rows, whole rows dragged and dropped within the grid and between
// it and a second one (moved or copied, into inserted, appended or existing
// rows), copy and paste of blocks, find and replace, group
// calculations into the group headers or summary rows, the floating
// footer's calculations, merging and splitting cells, data check-box columns
// and their states set by real row, cuts of a selection and pastes in the
// grid's cell format, CSV files loaded over the grid, with an encoding or
// not, a grouped one too (the load ends the grouping), and appended after
// its last row, and the grid saved in a text format and read back into a
// grid of its own) are applied to both; the sorts of a grouped grid sort
// within its groups;
// rows hidden and shown by the program meet filters, the search box, nodes,
// grouping and group calculations, and each kind of hiding shows only its
// own rows: the rows the program hid stay hidden through every filter and
// node operation until the program shows them, and node operations never
// show the rows the search box hides. After
// every step the grid must hold exactly the model's records, in the model's
// order, each cell and object in its record; the column sums, minimum and
// maximum are read against the model's numbers.
//
// Operations carry raw random numbers that are read against the state they
// meet (a row number modulo the rows shown, ...), so that a sequence can be
// replayed without some of its steps; that is how a failing sequence is
// shrunk to a short reproduction.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace GridModel {

enum TOpKind {
  opSort,
  opSortIndexed,
  opUnSort,
  opFilterAdd,
  opFilterApply,
  opFilterOff,
  opFilterRemoveLast,
  opFilterRemoveAll,
  opNarrow,
  opHide,
  opUnhide,
  opUnhideAll,
  opInsert,
  opRemove,
  opMove,
  opEdit,
  opEditSequence,
  opUndo,
  opRedo,
  opNode,
  opColumn,
  opGroup,
  opPaste,
  opReplace,
  opGroupCalc,
  opFooter,
  opMerge,
  opCheck,
  opCut,
  opCellPaste,
  opDrag,
  opLoad,
  opKindCount
};

struct TOp {
  TOpKind kind;
  uint32_t a, b, c, d;
};

struct TSequence {
  uint32_t rows;   // normal rows at the start
  uint32_t setup;  // undo depth and the first column kinds
  std::vector<TOp> ops;
  bool editor = false;  // edits typed into the editor of a grid on a shown form
  // Whole rows dragged by the mouse within the grid and to and from a
  // second grid beside it, both shown (undo and redo act on either).
  bool drags = false;
};

// Runs the sequence on a fresh grid and model; answers the first
// disagreement ("" when none). The steps done are appended to log when given.
std::string Run(const TSequence& seq, std::string* log = nullptr);

// A random sequence of the given length (with drags among its steps).
TSequence Random(uint64_t seed, size_t steps, bool drags = false);

// Drops steps while the sequence still fails.
TSequence Shorten(TSequence seq);

// The sequence as C++ source that replays it.
std::string AsSource(const TSequence& seq);

}  // namespace GridModel
