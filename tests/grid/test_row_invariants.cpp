// Random sequences of row operations (insert, remove, hide, unhide, move,
// group, ungroup, nodes added, removed, expanded and contracted) on a small
// grid, each step followed by the data checks: every row keeps its cells and
// properties and is found once, at the index the mapping gives; every object
// has one home; the node count is true; rows keep their order except where
// an operation moves them.
#include <random>

#include "RowsFixture.h"
#include "grid/model/GridSettings.h"
#include "grid/model/HiddenLines.h"

using namespace RowsFixture;

namespace {
constexpr Integer kKeyCol = 2;
const wchar_t* const kKeys[] = {L"A", L"B", L"C"};

std::vector<Integer> IdsOnly(const std::vector<Integer>& v) {
  std::vector<Integer> out;
  for (Integer id : v)
    if (id >= 0) out.push_back(id);
  return out;
}

std::vector<Integer> HiddenReal(TZorOdudazEviv* g) {
  std::vector<Integer> h;
  for (Integer k = 0; k < g->GetAllRowCount(); ++k)
    if (g->IsHiddenRow(k)) h.push_back(k);
  return h;
}

struct TRun {
  std::mt19937& rng;
  TIdGrid t;
  bool grouped = false;
  std::string log;

  TRun(std::mt19937& r) : rng(r), t(2, 4) { t.g->GetSortSettings()->AutoSortForGrouping = false; }

  // A fresh sequence on the same grid: everything shown, no nodes, new ids.
  void Reset(Integer rows) {
    TZorOdudazEviv* g = G();
    if (grouped) g->UnGroup();
    grouped = false;
    g->UnHideRowsAll();
    g->FFilterLevel = 0;
    g->Clear();
    g->SetRowCount(rows);
    for (Integer k = 0; k < rows; ++k) Stamp(k);
    log.clear();
  }

  Integer Pick(Integer n) { return n <= 0 ? 0 : Integer(rng() % uint32_t(n)); }
  Integer NormalRow() { return 1 + Pick(t.g->GetRowCount() - 1); }
  TZorOdudazEviv* G() { return t.g.get(); }

  std::vector<Integer> NodeRows() {
    std::vector<Integer> v;
    for (Integer r = 1; r < G()->GetRowCount(); ++r)
      if (G()->IsNode(r)) v.push_back(r);
    return v;
  }

  // One random step; answers the ids expected in real order afterwards.
  std::vector<Integer> Step() {
    std::vector<Integer> ids = t.Ids();
    TZorOdudazEviv* g = G();
    const Integer shown = g->GetRowCount(), total = g->GetAllRowCount();
    switch (Pick(12)) {
      case 0:
      case 1: {  // insert at a display row (the end included)
        const Integer d = 1 + Pick(shown);
        const Integer at = g->RemapRowInv(d);
        log += " ins" + std::to_string(d);
        g->InsertRows(d, 1);
        const Integer id = Stamp(g->RemapRowInv(d));
        ids.insert(ids.begin() + at, id);
        break;
      }
      case 2: {  // remove a display row
        if (shown <= 3) break;
        const Integer d = NormalRow();
        log += " rem" + std::to_string(d);
        ids.erase(ids.begin() + g->RemapRowInv(d));
        g->RemoveRows(d, 1);
        break;
      }
      case 3: {  // hide a real range
        const Integer a = 1 + Pick(total - 1), b = a + Pick(3);
        log += " hide" + std::to_string(a) + "-" + std::to_string(b);
        g->HideRows(a, b);
        break;
      }
      case 4: {  // unhide from a hidden row
        const std::vector<Integer> h = HiddenReal(g);
        if (h.empty()) break;
        const Integer a = h[size_t(Pick(Integer(h.size())))];
        log += " unhide" + std::to_string(a);
        g->UnHideRows(a, a + Pick(4));
        break;
      }
      case 5: {  // move a display row
        if (shown <= 2) break;
        const Integer from = NormalRow(), to = NormalRow();
        log += " mv" + std::to_string(from) + ">" + std::to_string(to);
        if (from == to) break;
        const Integer k = g->RemapRowInv(from);
        std::vector<Integer> reduced = HiddenReal(g);
        for (Integer& h : reduced) h -= h > k ? 1 : 0;
        const Integer id = ids[size_t(k)];
        ids.erase(ids.begin() + k);
        ids.insert(ids.begin() + HiddenLines::ToReal(reduced, to), id);
        g->MoveRow(from, to);
        break;
      }
      case 6: {  // group or ungroup
        if (grouped) {
          log += " ungroup";
          g->UnGroup();
          grouped = false;
          ids = IdsOnly(ids);
        } else if (NodeRows().empty() && g->GetNumNodes() == 0) {
          log += " group";
          g->Group(kKeyCol);
          grouped = true;
          ids = IdsOnly(ids);
        }
        break;
      }
      case 7: {  // add a node
        if (grouped) break;
        const Integer d = NormalRow(), span = 1 + Pick(4);
        log += " node" + std::to_string(d) + "/" + std::to_string(span);
        g->AddNode(g->RemapRowInv(d), span);
        break;
      }
      case 8:
      case 9: {  // contract or expand a node
        const std::vector<Integer> nodes = NodeRows();
        if (nodes.empty()) break;
        const Integer d = nodes[size_t(Pick(Integer(nodes.size())))];
        const bool contract = !g->GetNodeState(d);
        log += (contract ? " contract" : " expand") + std::to_string(d);
        if (contract)
          g->ContractNode(g->RemapRowInv(d));
        else
          g->ExpandNode(g->RemapRowInv(d));
        break;
      }
      case 10: {  // remove a node, or every node
        if (grouped) break;
        const std::vector<Integer> nodes = NodeRows();
        if (nodes.empty()) break;
        if (Pick(4) == 0) {
          log += " removeall";
          g->RemoveAllNodes();
        } else {
          const Integer d = nodes[size_t(Pick(Integer(nodes.size())))];
          log += " removenode" + std::to_string(d);
          g->RemoveNode(g->RemapRowInv(d));
        }
        break;
      }
      default: {  // all at once
        const bool contract = Pick(2) == 0;
        log += contract ? " contractall" : " expandall";
        if (contract)
          g->ContractAll();
        else
          g->ExpandAll();
        break;
      }
    }
    return IdsOnly(ids);
  }

  // The column each real column's texts were written with; the key column
  // is gone while grouped.
  std::vector<Integer> TextColumns() const {
    return grouped ? std::vector<Integer>{0, 1, 3} : std::vector<Integer>{0, 1, -1, 3};
  }

  Integer Stamp(Integer realRow) {
    const Integer id = t.nextId++;
    const std::vector<Integer> cols = TextColumns();
    for (size_t c = 0; c < cols.size(); ++c)
      G()->SetCellsEx(Integer(c), realRow, cols[c] >= 0 ? CellText(id, cols[c]) : UnicodeString(kKeys[Pick(3)]));
    G()->SetColors(1, realRow, TColor(id));
    return id;
  }

  void Check() { CheckRows(G(), TextColumns(), log); }
};
}  // namespace

TEST(RowInvariants, RandomSequencesKeepEveryRowOnce) {
  std::mt19937 rng(20240611);
  const int sequences = 3000, steps = 16;
  // A grid serves many sequences: building one costs more than a sequence.
  std::unique_ptr<TRun> run;
  for (int s = 0; s < sequences && !HasFailure(); ++s) {
    if (s % 250 == 0) run.reset(new TRun(rng));
    run->Reset(6 + Integer(rng() % 6));
    run->Check();
    for (int i = 0; i < steps && !HasFailure(); ++i) {
      const std::vector<Integer> expected = run->Step();
      run->Check();
      EXPECT_EQ(expected, IdsOnly(run->t.Ids())) << "sequence " << s << ":" << run->log;
    }
  }
}
