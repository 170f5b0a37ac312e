// Nested outlines against a plain reference: random sequences of node calls
// that build outlines three and four levels deep, with contracted nodes
// among them (in some runs with ExpandOne), child rows removed from closed
// blocks and summary rows among the records, and after every step the
// stored rows, the rows shown and every node's span, level, state, parent
// and sub-node count as the reference has them.
#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "RowsFixture.h"

using namespace RowsFixture;

namespace {

// The outline as it should be: rows by id in real order, nodes by the id of
// their header row with their span in real rows. Blocks nest: every node's
// block lies inside its parent's.
struct TRefOutline {
  struct TNode {
    Integer span = 1;
    bool contracted = false;
    // The child rows InsertChildRow put in the block, less those
    // RemoveChildRow took out of it (never below none).
    Integer sub = 0;
  };
  std::vector<Integer> ids;
  std::map<Integer, TNode> nodes;
  std::set<Integer> summaries;  // ids of the rows AddSummary marked

  Integer Pos(Integer id) const { return Integer(std::find(ids.begin(), ids.end(), id) - ids.begin()); }
  Integer Total() const { return Integer(ids.size()); }
  bool IsNode(Integer real) const { return nodes.count(ids[size_t(real)]) > 0; }
  const TNode& NodeAt(Integer real) const { return nodes.at(ids[size_t(real)]); }
  TNode& NodeAt(Integer real) { return nodes.at(ids[size_t(real)]); }
  Integer End(Integer real) const { return real + NodeAt(real).span - 1; }

  // The header rows of the nodes whose block holds the real row below their
  // header, outermost first.
  std::vector<Integer> Holders(Integer real) const {
    std::vector<Integer> h;
    for (Integer s = 0; s < real; ++s)
      if (IsNode(s) && real <= End(s)) h.push_back(s);
    return h;
  }
  Integer Level(Integer real) const { return Integer(Holders(real).size()) + 1; }
  // The innermost node over the row, -1 for none.
  Integer Container(Integer real) const {
    const auto h = Holders(real);
    return h.empty() ? -1 : h.back();
  }
  bool Shown(Integer real) const {
    for (Integer s : Holders(real))
      if (NodeAt(s).contracted) return false;
    return true;
  }
  std::vector<Integer> ShownReal() const {
    std::vector<Integer> v;
    for (Integer k = 0; k < Total(); ++k)
      if (Shown(k)) v.push_back(k);
    return v;
  }
  std::vector<Integer> ShownIds() const {
    std::vector<Integer> v;
    for (Integer k : ShownReal()) v.push_back(ids[size_t(k)]);
    return v;
  }
  Integer Display(Integer real) const {
    const auto v = ShownReal();
    return Integer(std::find(v.begin(), v.end(), real) - v.begin());
  }
  // The parent as the grid answers it for a display row: a node's enclosing
  // node (a top-level node is its own), a row's innermost node, else -1.
  Integer ParentDisplay(Integer real) const {
    if (nodes.empty()) return -1;
    const Integer c = Container(real);
    if (c >= 0) return Display(c);
    return IsNode(real) ? Display(real) : -1;
  }
  // The outline, one row a line: id, indented by level, node span and state.
  std::string Describe() const {
    std::ostringstream o;
    for (Integer k = 0; k < Total(); ++k) {
      o << "    " << k << ": " << std::string(size_t(Holders(k).size()) * 2, ' ') << ids[size_t(k)];
      if (IsNode(k)) o << " node span " << NodeAt(k).span << (NodeAt(k).contracted ? " contracted" : "");
      o << "\n";
    }
    return o.str();
  }
  Integer MaxDepthIn(Integer from, Integer to) const {
    Integer d = 0;
    for (Integer k = from; k <= to; ++k)
      if (IsNode(k)) d = std::max(d, Level(k));
    return d;
  }
  // A new row at real position k; the nodes whose header rows are in grow
  // take it into their blocks.
  void InsertAt(Integer k, Integer id, const std::vector<Integer>& grow) {
    for (Integer s : grow) {
      NodeAt(s).span += 1;
      NodeAt(s).sub += 1;
    }
    ids.insert(ids.begin() + k, id);
  }
};

// How often the sequences met the cases that matter, so that the generator
// is seen to reach them.
struct TCoverage {
  Integer fourLevels = 0;         // steps over an outline four levels deep
  Integer closedOverClosed = 0;   // a node contracted over a contracted sub-node
  Integer intoHeader = 0;         // InsertChildRow(node row, 0)
  Integer intoSubNode = 0;        // a child row placed inside a node below its parent
  Integer overHidden = 0;         // a node added or removed over hidden rows
  Integer hiddenChild = 0;        // RemoveChildRow on a row a contracted node hides
  Integer oneInParent = 0;        // ExpandOne opening a node inside an open node
  Integer summaryInBlock = 0;     // a summary row inside a node's block
};

struct TNestedRun {
  TIdGrid t;
  TRefOutline ref;
  std::mt19937 rng;
  std::vector<std::string> steps;
  TCoverage* cover = nullptr;

  bool expandOne;

  TNestedRun(unsigned seed, Integer rows, TCoverage* c) : t(rows, 3), rng(seed), cover(c), expandOne(seed % 3 == 0) {
    ref.ids = t.Ids();
    t.g->GetCellNode()->ExpandOne = expandOne;
    steps.push_back("seed " + std::to_string(seed) + ", " + std::to_string(rows) + " rows" +
                    (expandOne ? ", ExpandOne" : ""));
  }

  // The reference's node at real row n contracted: contracted sub-nodes go
  // into the block, and read as expanded.
  void ContractRef(Integer n) {
    if (ref.NodeAt(n).contracted) return;
    ref.NodeAt(n).contracted = true;
    for (Integer k = n + 1; k <= ref.End(n); ++k)
      if (ref.IsNode(k) && ref.NodeAt(k).contracted) {
        ref.NodeAt(k).contracted = false;
        ++cover->closedOverClosed;
      }
  }

  // The reference's node at real row n expanded, as ExpandNode does it for
  // every caller: with ExpandOne every other open node shown closes first,
  // top down, but those whose blocks hold n.
  void ExpandRef(Integer n) {
    if (!ref.NodeAt(n).contracted) return;
    if (expandOne) {
      if (!ref.Holders(n).empty()) ++cover->oneInParent;
      for (Integer k = 0; k < ref.Total(); ++k)
        if (k != n && ref.IsNode(k) && ref.Shown(k) && !ref.NodeAt(k).contracted && !(k < n && n <= ref.End(k)))
          ContractRef(k);
    }
    ref.NodeAt(n).contracted = false;
  }

  Integer Rand(Integer lo, Integer hi) { return std::uniform_int_distribution<Integer>(lo, hi)(rng); }

  std::string Log() const {
    std::ostringstream o;
    for (size_t i = 0; i < steps.size(); ++i) o << "  " << i << ": " << steps[i] << "\n";
    return o.str();
  }

  // A shown real row past the fixed row that passes the test, -1 for none.
  template <class F>
  Integer PickShown(F&& ok) {
    std::vector<Integer> c;
    for (Integer k : ref.ShownReal())
      if (k >= 1 && ok(k)) c.push_back(k);
    return c.empty() ? -1 : c[size_t(Rand(0, Integer(c.size()) - 1))];
  }

  // The row the grid inserted (the one without an id) gets the next id.
  Integer StampNewRow() {
    const std::vector<Integer> now = t.Ids();
    const auto it = std::find(now.begin(), now.end(), -1);
    if (it == now.end()) return -1;
    return t.Stamp(Integer(it - now.begin()));
  }

  bool AddNode() {
    for (int attempt = 0; attempt < 20; ++attempt) {
      const Integer s =
          PickShown([this](Integer k) { return !ref.IsNode(k) && !ref.summaries.count(ref.ids[size_t(k)]); });
      if (s < 0) return false;
      const Integer c = ref.Container(s);
      const Integer limit = c >= 0 ? ref.End(c) : ref.Total() - 1;
      const Integer e = Rand(s, std::min(limit, s + 7));
      // Nested: no node may reach out of the new block.
      bool nests = true;
      for (Integer k = s + 1; k <= e && nests; ++k)
        if (ref.IsNode(k) && ref.End(k) > e) nests = false;
      if (!nests) continue;
      const Integer inner = ref.MaxDepthIn(s + 1, e);
      // At most four levels: the new node's, and one more for each node in it.
      if (std::max(ref.Level(s), inner + 1) > 4) continue;
      steps.push_back("AddNode(" + std::to_string(s) + ", " + std::to_string(e - s + 1) + ")");
      for (Integer k = s + 1; k <= e; ++k)
        if (!ref.Shown(k)) {
          ++cover->overHidden;
          break;
        }
      t.g->AddNode(s, e - s + 1);
      ref.nodes[ref.ids[size_t(s)]] = {e - s + 1, false};
      return true;
    }
    return false;
  }

  // By real row, or by display row through SetNodeState.
  void Contract(bool expand) {
    const Integer n = PickShown([this](Integer k) { return ref.IsNode(k); });
    if (n < 0) return;
    if (Rand(0, 2) == 0) {
      const Integer d = ref.Display(n);
      steps.push_back("SetNodeState(" + std::to_string(d) + ", " + (expand ? "false" : "true") + ")");
      t.g->SetNodeState(d, !expand);
    } else {
      steps.push_back(std::string(expand ? "ExpandNode(" : "ContractNode(") + std::to_string(n) + ")");
      if (expand)
        t.g->ExpandNode(n);
      else
        t.g->ContractNode(n);
    }
    if (expand)
      ExpandRef(n);
    else
      ContractRef(n);
  }

  // A node taken away: it is expanded first; its sub-nodes stay as they are.
  void RemoveNode() {
    const Integer n = PickShown([this](Integer k) { return ref.IsNode(k); });
    if (n < 0) return;
    steps.push_back("RemoveNode(" + std::to_string(n) + ")");
    t.g->RemoveNode(n);
    ref.NodeAt(n).contracted = false;
    for (Integer k = n + 1; k <= ref.End(n); ++k)
      if (!ref.Shown(k)) {
        ++cover->overHidden;
        break;
      }
    ref.nodes.erase(ref.ids[size_t(n)]);
  }

  void ContractAll() {
    steps.push_back("ContractAll()");
    t.g->ContractAll();
    bool anyExpanded = false;
    for (Integer k : ref.ShownReal()) anyExpanded = anyExpanded || (ref.IsNode(k) && !ref.NodeAt(k).contracted);
    if (!anyExpanded) return;
    for (auto& n : ref.nodes) n.second.contracted = ref.Container(ref.Pos(n.first)) < 0;
  }

  void ExpandAll() {
    steps.push_back("ExpandAll()");
    t.g->ExpandAll();
    for (auto& n : ref.nodes) n.second.contracted = false;
  }

  void InsertChildRow() {
    // A node row, or a row inside or outside the nodes; a shown one.
    const Integer a = PickShown([](Integer) { return true; });
    if (a < 0) return;
    const bool header = ref.IsNode(a);
    const Integer p = header ? a : ref.Container(a);
    if (header) ExpandRef(a);
    const std::vector<Integer> shown = ref.ShownReal();
    const Integer r = ref.Display(a);
    // The display row after the parent's block (or a few rows on outside
    // the nodes); the offset lands between the row and that end.
    Integer end;
    if (p >= 0) {
      end = r;
      while (end < Integer(shown.size()) && shown[size_t(end)] <= ref.End(p)) ++end;
    } else {
      end = std::min(r + 3, Integer(shown.size()));
    }
    const Integer at = Rand(0, std::max(end - r, Integer(0)));
    steps.push_back("InsertChildRow(" + std::to_string(a) + ", " + std::to_string(at) + ")");
    t.g->InsertChildRow(a, at);
    if (header && at == 0) {
      ++cover->intoHeader;
      // The header's content moves into the new first child; the header,
      // emptied, gets an id of its own.
      const Integer id = ref.ids[size_t(a)];
      const TRefOutline::TNode node = ref.nodes.at(id);
      ref.nodes.erase(id);
      std::vector<Integer> grow = ref.Holders(a);
      const Integer newId = t.Stamp(a);
      ref.ids[size_t(a)] = newId;
      ref.nodes[newId] = node;
      grow.push_back(a);
      ref.InsertAt(a + 1, id, grow);
      return;
    }
    const Integer pos = r + at;
    const Integer k = pos < Integer(shown.size()) ? shown[size_t(pos)] : ref.Total();
    // Every block that holds the place grows, and the parent's chain.
    std::vector<Integer> grow = ref.Holders(k);
    if (!grow.empty() && grow.back() != p) ++cover->intoSubNode;
    if (p >= 0) {
      std::vector<Integer> chain = ref.Holders(p);
      chain.push_back(p);
      for (Integer s : chain)
        if (std::find(grow.begin(), grow.end(), s) == grow.end()) grow.push_back(s);
    }
    ref.InsertAt(k, StampNewRow(), grow);
  }

  // A row shown or hidden by a contracted node: the node that hides it opens.
  void RemoveChildRow() {
    std::vector<Integer> c;
    for (Integer k = 1; k < ref.Total(); ++k)
      if (!ref.IsNode(k)) c.push_back(k);
    if (c.empty()) return;
    const Integer a = c[size_t(Rand(0, Integer(c.size()) - 1))];
    steps.push_back("RemoveChildRow(" + std::to_string(a) + ")");
    t.g->RemoveChildRow(a);
    const std::vector<Integer> holders = ref.Holders(a);
    if (!ref.Shown(a)) {
      ++cover->hiddenChild;
      for (Integer s : holders)
        if (ref.NodeAt(s).contracted) {
          ExpandRef(s);
          break;
        }
    }
    for (Integer s : holders) {
      ref.NodeAt(s).span -= 1;
      ref.NodeAt(s).sub = std::max(ref.NodeAt(s).sub - 1, Integer(0));
    }
    ref.summaries.erase(ref.ids[size_t(a)]);
    ref.ids.erase(ref.ids.begin() + a);
  }

  void AddSummary() {
    const Integer a = PickShown([this](Integer k) { return !ref.IsNode(k); });
    if (a < 0) return;
    steps.push_back("AddSummary(" + std::to_string(a) + ")");
    t.g->AddSummary(a);
    if (ref.Container(a) >= 0) ++cover->summaryInBlock;
    ref.summaries.insert(ref.ids[size_t(a)]);
  }

  // Rows outside every node: a new one above a top-level row, or one taken out.
  void NormalRow(bool insert) {
    if (insert) {
      const Integer a = PickShown([this](Integer k) { return ref.Container(k) < 0; });
      if (a < 0) return;
      steps.push_back("InsertNormalRow(" + std::to_string(a) + ")");
      t.g->InsertNormalRow(a);
      ref.InsertAt(a, StampNewRow(), {});
      return;
    }
    const Integer a = PickShown([this](Integer k) { return ref.Container(k) < 0 && !ref.IsNode(k); });
    if (a < 0) return;
    steps.push_back("RemoveNormalRow(" + std::to_string(ref.Display(a)) + ")");
    t.g->RemoveNormalRow(ref.Display(a));
    ref.summaries.erase(ref.ids[size_t(a)]);
    ref.ids.erase(ref.ids.begin() + a);
  }

  // An empty string when the grid and the reference agree.
  std::string Compare() {
    std::ostringstream o;
    const auto list = [](const std::vector<Integer>& v) {
      std::ostringstream s;
      for (Integer x : v) s << x << " ";
      return s.str();
    };
    if (t.Ids() != ref.ids) o << "stored rows: grid " << list(t.Ids()) << "; expected " << list(ref.ids) << "\n";
    if (t.ShownIds() != ref.ShownIds())
      o << "shown rows: grid " << list(t.ShownIds()) << "; expected " << list(ref.ShownIds()) << "\n";
    if (!o.str().empty()) return o.str();
    const std::vector<Integer> shown = ref.ShownReal();
    for (Integer d = 0; d < Integer(shown.size()); ++d) {
      const Integer k = shown[size_t(d)];
      const Integer id = ref.ids[size_t(k)];
      const bool node = ref.IsNode(k);
      const Integer span = node ? ref.NodeAt(k).span : -1, level = node ? ref.Level(k) : -1;
      const bool state = node && ref.NodeAt(k).contracted;
      if (t.g->GetNodeSpan(d) != span || t.g->GetNodeLevel(d) != level || t.g->GetNodeState(d) != state)
        o << "row " << id << " (display " << d << "): span/level/contracted " << t.g->GetNodeSpan(d) << "/"
          << t.g->GetNodeLevel(d) << "/" << t.g->GetNodeState(d) << ", expected " << span << "/" << level << "/"
          << state << "\n";
      // The level every row of a block carries in the node column.
      const Integer rowLevel = node ? level : Integer(ref.Holders(k).size());
      if (t.g->RowNodeLevel(d) != rowLevel)
        o << "row " << id << " (display " << d << "): row level " << t.g->RowNodeLevel(d) << ", expected " << rowLevel
          << "\n";
      if (t.g->GetParentRow(d) != ref.ParentDisplay(k))
        o << "row " << id << " (display " << d << "): parent " << t.g->GetParentRow(d) << ", expected "
          << ref.ParentDisplay(k) << "\n";
      const Integer sub = node ? ref.NodeAt(k).sub : 0;
      if (t.g->GetSubNodeCount(d) != sub)
        o << "row " << id << " (display " << d << "): sub-nodes " << t.g->GetSubNodeCount(d) << ", expected " << sub
          << "\n";
      if (t.g->IsSummary(d) != (ref.summaries.count(id) > 0))
        o << "row " << id << " (display " << d << "): summary " << t.g->IsSummary(d) << "\n";
    }
    if (t.g->GetNumNodes() != Integer(ref.nodes.size()))
      o << "node count " << t.g->GetNumNodes() << ", expected " << ref.nodes.size() << "\n";
    return o.str();
  }

  void Step() {
    const Integer op = Rand(0, 99);
    if (ref.MaxDepthIn(0, ref.Total() - 1) >= 4) ++cover->fourLevels;
    if (op < 18)
      AddNode();
    else if (op < 36)
      InsertChildRow();
    else if (op < 46)
      RemoveChildRow();
    else if (op < 60)
      Contract(false);
    else if (op < 70)
      Contract(true);
    else if (op < 76)
      ContractAll();
    else if (op < 80)
      ExpandAll();
    else if (op < 86)
      NormalRow(true);
    else if (op < 90)
      NormalRow(false);
    else if (op < 94)
      RemoveNode();
    else if (op < 97)
      AddSummary();
    else
      AddNode();
  }
};

}  // namespace

// Random sequences over nested outlines; a disagreement prints the steps
// that lead to it.
TEST(Nodes, NestedOutlinesAgreeWithAReference) {
  TCoverage cover;
  for (unsigned seed = 1; seed <= 120; ++seed) {
    TNestedRun run(seed, 14 + Integer(seed % 7), &cover);
    // A few nodes first, so that the outline is deep from the start.
    for (int i = 0; i < 6; ++i) run.AddNode();
    std::string diff = run.Compare(), before;
    for (int step = 0; step < 40 && diff.empty(); ++step) {
      before = run.ref.Describe();
      run.Step();
      diff = run.Compare();
      if (diff.empty() && run.t.g->GetAllRowCount() > 40) break;
    }
    if (!diff.empty()) {
      ADD_FAILURE() << "seed " << seed << ":\n" << diff << "after\n" << run.Log() << "the last step on\n" << before;
      continue;
    }
    CheckRows(run.t.g.get(), PlainColumns(run.t.g.get()), "seed " + std::to_string(seed) + "\n" + run.Log());
  }

  EXPECT_GT(cover.fourLevels, 0);
  EXPECT_GT(cover.closedOverClosed, 0);
  EXPECT_GT(cover.intoHeader, 0);
  EXPECT_GT(cover.intoSubNode, 0);
  EXPECT_GT(cover.overHidden, 0);
  EXPECT_GT(cover.hiddenChild, 0);
  EXPECT_GT(cover.oneInParent, 0);
  EXPECT_GT(cover.summaryInBlock, 0);
}
