// Copy, cut, paste and drag of cells while a view is in force: ten records
// under each kind of view, every transfer in text and in the grid's own cell
// format, checked against the records the test computes. The records are
// read once the view has ended, so rows and columns the view hid are read
// too, and covered cells of a merged block by their own stored text.
#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "celldrag_test_util.h"
#include "grid/model/GridFilter.h"
#include "grid/model/UndoRedo.h"

using namespace ClipTest;
using GridTest::Pump;

namespace {

// A record as stored: [0] its id (the fixed column, which no transfer
// writes), then Name, City, Amount and Note.
using TFields = std::array<UnicodeString, 5>;
const wchar_t* const kFieldNames[] = {L"id", L"Name", L"City", L"Amount", L"Note"};

// What a grid holds: the records by id, the rows without an id (added past
// the end) in the order they stand, and the merged blocks as
// "field id spanX spanY" of their base cell.
struct TBook {
  std::map<UnicodeString, TFields> records;
  std::vector<TFields> added;
  std::set<UnicodeString> blocks;
  bool pastEnd = false;  // a text or an object stored below the last row
  bool operator==(const TBook& o) const {
    return records == o.records && added == o.added && blocks == o.blocks && pastEnd == o.pastEnd;
  }
};

void PrintTo(const TBook& b, std::ostream* os) {
  auto line = [&](const TFields& f) {
    *os << "  ";
    for (const UnicodeString& s : f) *os << WideToUtf8(s) << "|";
    *os << "\n";
  };
  *os << "\n";
  for (const auto& [id, f] : b.records) line(f);
  for (const TFields& f : b.added) line(f);
  for (const UnicodeString& s : b.blocks) *os << "  block " << WideToUtf8(s) << "\n";
  if (b.pastEnd) *os << "  cells stored below the last row\n";
}

UnicodeString Block(Integer field, const UnicodeString& id, Integer sx, Integer sy) {
  return UnicodeString(kFieldNames[field]) + L" " + id + L" " + IntToStr(sx) + L"x" + IntToStr(sy);
}

TFields Record(Integer i) {
  static const wchar_t* const names[] = {L"Ann", L"Ben", L"Cleo", L"Dirk", L"Eva",
                                         L"Finn", L"Gus", L"Hal", L"Ida", L"Jon"};
  static const wchar_t* const cities[] = {L"Kiel", L"Lyon", L"Rome", L"Oslo", L"Pisa",
                                          L"Riga", L"Bonn", L"Graz", L"Nice", L"Turin"};
  // Two groups by the note: r3 and r6 are "b".
  return {L"r" + IntToStr(i + 1), names[i], cities[i], IntToStr(10 * (i + 1)), i == 2 || i == 5 ? L"b" : L"a"};
}

// A shown grid of the ten records under a header row, with an undo object.
struct TRecordsGrid : GridTest::ShownGrid {
  TZevIrorUndoRedo* undo;
  explicit TRecordsGrid(Integer left = 10) : ShownGridOf(5, 11) {
    form->SetBounds(left, 10, 500, 400);
    grid->SetFixedCols(1);
    grid->SetFixedRows(1);
    grid->SetOptions(grid->GetOptions() + TGridOptions{goEditing});
    for (Integer c = 1; c <= 4; ++c) grid->SetCellEx(c, 0, kFieldNames[c]);
    for (Integer i = 0; i < 10; ++i) {
      const TFields f = Record(i);
      for (Integer c = 0; c <= 4; ++c) grid->SetCellEx(c, i + 1, f[size_t(c)]);
    }
    grid->GetDragDropSettings()->SetOleDropTarget(true);
    undo = new TZevIrorUndoRedo(form.get());
    grid->SetUndoRedo(undo);
    Pump();
  }
};

// Everything the grid stores, read with no view in force: each cell's own
// text, a covered cell's too.
TBook Read(TZorOdudazEviv* g) {
  TBook b;
  for (Integer r = 1; r < g->GetRowCount(); ++r) {
    TFields f;
    for (Integer c = 0; c <= 4; ++c) f[size_t(c)] = g->GetGridCell(c, r);
    for (Integer c = 1; c <= 4; ++c) {
      const TPoint span = g->CellSpan(c, r);
      if (g->IsBaseCell(c, r) && (span.X > 0 || span.Y > 0)) b.blocks.insert(Block(c, f[0], span.X + 1, span.Y + 1));
    }
    if (f[0].empty())
      b.added.push_back(f);
    else
      b.records[f[0]] = f;
  }
  for (Integer r = g->GetRowCount(); r < g->GetRowCount() + 4; ++r)
    for (Integer c = 0; c <= 4; ++c) b.pastEnd = b.pastEnd || !g->GetGridCell(c, r).empty() || g->GetGridObject(c, r);
  return b;
}

TBook Initial() {
  TBook b;
  for (Integer i = 0; i < 10; ++i) b.records[Record(i)[0]] = Record(i);
  return b;
}

// A view: how it is put in force and ended, the real column shown at each
// normal display column, the column grouped on, and the block it merges.
struct TView {
  const char* name;
  std::function<void(TZorOdudazEviv*)> arrange, end;
  std::vector<Integer> fields{1, 2, 3, 4};
  Integer groupField = 0;
  UnicodeString block;
};

void AddFilter(TZorOdudazEviv* g, Integer col, const wchar_t* condition) {
  TFilterData* f = g->GetFilter()->Add();
  f->Column = SmallInt(col);
  f->Condition = condition;
  g->SetFilterActive(true);
}

const std::vector<TView>& Views() {
  static const std::vector<TView> views = {
      {"plain", [](TZorOdudazEviv*) {}, [](TZorOdudazEviv*) {}},
      {"the program's filter", [](TZorOdudazEviv* g) { AddFilter(g, 1, L"!Ben"); },
       [](TZorOdudazEviv* g) { g->SetFilterActive(false); }},
      {"the search box", [](TZorOdudazEviv* g) { g->NarrowDown(L"a", 4); },
       [](TZorOdudazEviv* g) { g->NarrowDown(L"", 4); }},
      {"rows hidden by the program", [](TZorOdudazEviv* g) { g->HideRows(2, 2), g->HideRow(6); },
       [](TZorOdudazEviv* g) { g->UnHideRowsAll(); }},
      {"a hidden column", [](TZorOdudazEviv* g) { g->HideColumn(2); },
       [](TZorOdudazEviv* g) { g->UnHideColumnsAll(); }, {1, 3, 4}},
      {"a hidden column, hidden cells saved",
       [](TZorOdudazEviv* g) {
         g->HideColumn(2);
         g->SaveHiddenCells = true;
       },
       [](TZorOdudazEviv* g) { g->UnHideColumnsAll(); }, {1, 3, 4}},
      {"a merged block as the source", [](TZorOdudazEviv* g) { g->MergeCells(1, 1, 2, 2); },
       [](TZorOdudazEviv*) {}, {1, 2, 3, 4}, 0, Block(1, L"r1", 2, 2)},
      // The block arrives as the source showed it, over the cells written:
      // the row and the column the target's view hides between them join it.
      {"a merged block as the source, a row and a column hidden at the target",
       [](TZorOdudazEviv* g) { g->MergeCells(1, 1, 2, 2), g->HideRow(6), g->HideColumn(3); },
       [](TZorOdudazEviv* g) { g->UnHideRowsAll(), g->UnHideColumnsAll(); }, {1, 2, 4}, 0, Block(1, L"r1", 2, 2)},
      {"a merged block as the target", [](TZorOdudazEviv* g) { g->MergeCells(2, 5, 2, 1); },
       [](TZorOdudazEviv*) {}, {1, 2, 3, 4}, 0, Block(2, L"r5", 2, 1)},
      {"grouped", [](TZorOdudazEviv* g) { g->Group(4); }, [](TZorOdudazEviv* g) { g->UnGroup(); }, {1, 2, 3}, 4},
      {"a contracted node",
       [](TZorOdudazEviv* g) {
         g->AddNode(1, 3);
         g->ContractNode(1);
       },
       [](TZorOdudazEviv* g) { g->ExpandAll(); }},
      {"sorted", [](TZorOdudazEviv* g) { g->Sort(3, sdDescending); }, [](TZorOdudazEviv*) {}},
  };
  return views;
}

// A transfer of the block of display columns 1 and 2, rows 1 to 3 (the
// rows shown there, whatever the view hid between them).
struct TTransfer {
  const char* name;
  enum TKind { Paste, Drag, Move, Cut } kind;  // Move: a drag whose source goes
  bool cells;          // in the grid's own format, else as text
  bool second;         // into a second grid, without a view
  Integer tc, tr;      // the target's display cell; row -1: the last row shown
  bool grow;           // rows are added past the end
  enum TUndo { NoUndo, UndoInView, UndoAfterView, RedoInView } undo;
};

const TTransfer kTransfers[] = {
    {"text paste", TTransfer::Paste, false, false, 2, 5, true, TTransfer::NoUndo},
    {"cell paste", TTransfer::Paste, true, false, 2, 5, true, TTransfer::NoUndo},
    {"text paste into a second grid", TTransfer::Paste, false, true, 2, 5, true, TTransfer::NoUndo},
    {"cell paste into a second grid", TTransfer::Paste, true, true, 2, 5, true, TTransfer::NoUndo},
    {"text paste past the end, rows added", TTransfer::Paste, false, false, 1, -1, true, TTransfer::NoUndo},
    {"cell paste past the end, rows added", TTransfer::Paste, true, false, 1, -1, true, TTransfer::NoUndo},
    {"cell paste past the end, no rows added", TTransfer::Paste, true, false, 1, -1, false, TTransfer::NoUndo},
    {"text paste at the first row shown", TTransfer::Paste, false, false, 1, 1, true, TTransfer::NoUndo},
    {"text drag", TTransfer::Drag, false, false, 2, 5, true, TTransfer::NoUndo},
    {"cell drag", TTransfer::Drag, true, false, 2, 5, true, TTransfer::NoUndo},
    {"text drag into a second grid", TTransfer::Drag, false, true, 2, 5, true, TTransfer::NoUndo},
    {"cell drag into a second grid", TTransfer::Drag, true, true, 2, 5, true, TTransfer::NoUndo},
    {"text move", TTransfer::Move, false, false, 2, 5, true, TTransfer::NoUndo},
    {"cell move", TTransfer::Move, true, false, 2, 5, true, TTransfer::NoUndo},
    {"cell cut", TTransfer::Cut, true, false, 0, 0, true, TTransfer::NoUndo},
    {"cell cut, undone", TTransfer::Cut, true, false, 0, 0, true, TTransfer::UndoInView},
    {"text paste, undone", TTransfer::Paste, false, false, 2, 5, true, TTransfer::UndoInView},
    {"cell paste, undone", TTransfer::Paste, true, false, 2, 5, true, TTransfer::UndoInView},
    {"cell paste, undone and redone", TTransfer::Paste, true, false, 2, 5, true, TTransfer::RedoInView},
    {"cell cut, undone and redone", TTransfer::Cut, true, false, 0, 0, true, TTransfer::RedoInView},
    {"text paste, undone after the view ended", TTransfer::Paste, false, false, 2, 5, true, TTransfer::UndoAfterView},
    {"cell paste, undone after the view ended", TTransfer::Paste, true, false, 2, 5, true, TTransfer::UndoAfterView},
};

// Where a grid's display cells are in the records: the id of each display
// row ("" for a row that is no record, such as a group header), what it
// shows in display column 1 (a group header its group's value), and the
// real column of each display column.
struct TPlaces {
  std::vector<UnicodeString> ids, shown;
  std::vector<Integer> fields;
  Integer groupField = 0;
  Integer Rows() const { return Integer(ids.size()); }
};

TPlaces PlacesOf(TZorOdudazEviv* g, const std::vector<Integer>& fields, Integer groupField) {
  TPlaces p;
  for (Integer r = 0; r < g->GetRowCount(); ++r) {
    p.ids.push_back(r == 0 ? UnicodeString() : g->GetCellEx(0, r));
    p.shown.push_back(g->GetCellEx(g->RemapCol(1), r));
  }
  p.fields = {0};
  p.fields.insert(p.fields.end(), fields.begin(), fields.end());
  p.groupField = groupField;
  return p;
}

// A text written to display cell (c, r): into its record's cell, or, on a
// group header's value, into the grouped cell of every record of the group
// (the records take it when the grid is ungrouped).
void Write(TBook& b, const TPlaces& p, Integer c, Integer r, const UnicodeString& text) {
  const UnicodeString& id = p.ids[size_t(r)];
  if (!id.empty()) {
    b.records[id][size_t(p.fields[size_t(c)])] = text;
  } else if (r > 0 && c == 1 && p.groupField) {
    for (auto& [key, f] : b.records)
      if (f[size_t(p.groupField)] == p.shown[size_t(r)]) f[size_t(p.groupField)] = text;
  }
}

// The source block's texts as they go: a record's cell gives its own stored
// text (a covered cell's too), any other row what it shows.
std::vector<std::vector<UnicodeString>> SourceTexts(TZorOdudazEviv* g, const TPlaces& p, const TBook& b) {
  std::vector<std::vector<UnicodeString>> t;
  for (Integer r = 1; r <= 3; ++r) {
    t.emplace_back();
    for (Integer c = 1; c <= 2; ++c) {
      const UnicodeString& id = p.ids[size_t(r)];
      const Integer field = p.fields[size_t(c)];
      t.back().push_back(id.empty() ? g->GetCellEx(field, r) : b.records.at(id)[size_t(field)]);
    }
  }
  return t;
}

// The book after the source's texts landed at the target's display cell:
// to the rows and columns shown there, one after another. Rows past the end
// are added when the grid grows (under a grouping they belong to the last
// group), and a block merged in the source arrives merged with the cell
// format.
void Land(TBook& b, const TPlaces& p, const std::vector<std::vector<UnicodeString>>& texts, Integer tc, Integer tr,
          bool grow, bool mergedBlock) {
  for (size_t i = 0; i < texts.size(); ++i)
    for (size_t j = 0; j < texts[i].size(); ++j) {
      const Integer r = tr + Integer(i), c = tc + Integer(j);
      if (r < p.Rows()) {
        Write(b, p, c, r, texts[i][j]);
      } else if (grow) {
        const size_t k = size_t(r - p.Rows());
        if (b.added.size() <= k) b.added.resize(k + 1);
        b.added[k][size_t(p.fields[size_t(c)])] = texts[i][j];
        if (p.groupField) b.added[k][size_t(p.groupField)] = b.records[p.ids.back()][size_t(p.groupField)];
      }
    }
  if (mergedBlock) {
    // As stored, from the first cell written to the last: the rows and
    // columns the view hides between them are the block's too, and cut to
    // the rows written. (Records stand in the order of their ids wherever a
    // block is pasted.)
    const Integer w = p.fields[size_t(tc) + 1] - p.fields[size_t(tc)] + 1;
    auto number = [&](Integer r) { return StrToInt(p.ids[size_t(r)].substr(1)); };
    const Integer h = tr + 1 < p.Rows() ? number(tr + 1) - number(tr) + 1 : grow ? 2 : 1;
    b.blocks.insert(Block(p.fields[size_t(tc)], p.ids[size_t(tr)], w, h));
  }
}

}  // namespace

TEST(ClipboardViews, TransfersUnderEveryViewKeepTheRecords) {
  PinnedFormatSettings en(EnglishSettings());
  Integer failing = 0;
  for (const TView& view : Views()) {
    for (const TTransfer& t : kTransfers) {
      SCOPED_TRACE(std::string(view.name) + " / " + t.name);
      TRecordsGrid a(10);
      std::unique_ptr<TRecordsGrid> b;
      if (t.second) b = std::make_unique<TRecordsGrid>(520);
      TZorOdudazEviv* g = a.grid;
      TZorOdudazEviv* target = b ? b->grid : g;
      for (TZorOdudazEviv* x : {g, target}) {
        x->GetNavigation()->AllowFmtClipboard = t.cells;
        x->GetNavigation()->AllowClipboardRowGrow = t.grow;
      }
      view.arrange(g);
      TBook expect = Initial();
      if (!view.block.empty()) expect.blocks.insert(view.block);
      const TBook original = expect;
      TBook expectTarget = Initial();

      const TPlaces src = PlacesOf(g, view.fields, view.groupField);
      const TPlaces dst = b ? PlacesOf(target, {1, 2, 3, 4}, 0) : src;
      const auto texts = SourceTexts(g, src, expect);
      const UnicodeString sourceBlock = Block(1, L"r1", 2, 2);
      const bool mergedBlock = t.cells && expect.blocks.count(sourceBlock) > 0;
      const Integer tr = t.tr < 0 ? dst.Rows() - 1 : t.tr;

      Select(g, 1, 1, 2, 3);
      // The source's cells emptied; a move takes its merged block along, a
      // cut leaves it standing over the cells emptied.
      auto emptySource = [&] {
        for (Integer r = 1; r <= 3; ++r)
          for (Integer c = 1; c <= 2; ++c) Write(expect, src, c, r, L"");
        if (t.kind == TTransfer::Move) expect.blocks.erase(sourceBlock);
      };
      if (t.kind == TTransfer::Cut) {
        g->CutSelectionToClipboard();
        emptySource();
      } else if (t.kind == TTransfer::Drag || t.kind == TTransfer::Move) {
        // Near the cell's top left corner: the centre of a merged block's
        // base cell lies in the cell beside it.
        const TRect cr = target->CellRect(t.tc, tr);
        const TPoint at = target->ClientToScreen(TPoint(cr.Left + 4, cr.Top + 4));
        const DWORD effect = t.kind == TTransfer::Move ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
        EXPECT_EQ(effect, DragSelection(g, at, effect));
        Land(b ? expectTarget : expect, dst, texts, t.tc, tr, t.grow, mergedBlock);
        if (t.kind == TTransfer::Move) emptySource();
      } else {
        g->CopySelectionToClipboard();
        Select(target, t.tc, tr, t.tc, tr);
        target->PasteSelectionFromClipboard();
        Land(b ? expectTarget : expect, dst, texts, t.tc, tr, t.grow, mergedBlock);
      }
      if (t.undo == TTransfer::UndoInView || t.undo == TTransfer::RedoInView) a.undo->Undo();
      if (t.undo == TTransfer::RedoInView) a.undo->Redo();
      view.end(g);
      if (t.undo == TTransfer::UndoAfterView) a.undo->Undo();
      if (t.undo == TTransfer::UndoInView || t.undo == TTransfer::UndoAfterView) expect = original;

      const TBook got = Read(g);
      bool ok = got == expect;
      EXPECT_EQ(expect, got);
      if (b) {
        const TBook gotTarget = Read(target);
        ok = ok && gotTarget == expectTarget;
        EXPECT_EQ(expectTarget, gotTarget) << "the second grid";
      }
      if (!ok) ++failing;
    }
  }
  EXPECT_EQ(0, failing) << "cases failing of " << Views().size() * std::size(kTransfers);
}
