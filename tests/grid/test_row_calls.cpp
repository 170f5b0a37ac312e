// A program's calls one record at a time (AddRow with SetCells, InsertRows,
// RemoveRows, HideRow, UnHideRow) in a random order on a shown grid with two
// contracted nodes and a footer row that sums the shown rows, with and
// without an update lock held over all of them, with and without a narrowing
// in force: after every call the rows shown, every record by its real row and
// the footer agree with a plain list of the records.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/PinnedSettings.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "grid_test_util.h"

namespace {

struct TRecord {
  int id, value;
  bool odd;
  bool program = false, narrowed = false, node = false;  // what hides it
  bool Shown() const { return !program && !narrowed && !node; }
  UnicodeString Text() const { return L"r" + std::to_wstring(id) + (odd ? L" odd" : L" even"); }
};

// The records in real order, below the heading row and above the footer row.
struct TRecords {
  std::vector<TRecord> r;
  int next = 0;
  // What the footer shows: the sum of the shown rows as the last call that
  // changed which rows show left it (cells a program writes afterwards are
  // summed when the footer is calculated next).
  int footer = 0;
  void Sum() {
    footer = 0;
    for (const TRecord& rec : r)
      if (rec.Shown()) footer += rec.value;
  }
  TRecord Make(bool odd) {
    ++next;
    return {next, next % 7 + 1, odd};
  }
  std::vector<size_t> ShownAt() const {
    std::vector<size_t> at;
    for (size_t i = 0; i < r.size(); ++i)
      if (r[i].Shown()) at.push_back(i);
    return at;
  }
};

// The first disagreement between the grid and the records, "" if none.
std::string Compare(TZorOdudazEviv* g, const TRecords& m) {
  std::ostringstream out;
  const std::vector<size_t> shown = m.ShownAt();
  if (g->GetRowCount() != Integer(shown.size()) + 2) {
    out << "shown rows " << g->GetRowCount() << ", want " << shown.size() + 2;
    return out.str();
  }
  if (g->GetAllRowCount() != Integer(m.r.size()) + 2) {
    out << "rows " << g->GetAllRowCount() << ", want " << m.r.size() + 2;
    return out.str();
  }
  for (size_t d = 0; d < shown.size(); ++d) {
    const Integer real = g->RealRowIndex(Integer(d) + 1);
    if (real != Integer(shown[d]) + 1 || g->GetCells(1, real) != m.r[shown[d]].Text()) {
      out << "shown row " << d + 1 << " is real row " << real << ", want " << shown[d] + 1;
      return out.str();
    }
  }
  for (size_t i = 0; i < m.r.size(); ++i) {
    const TRecord& rec = m.r[i];
    const Integer real = Integer(i) + 1;
    if (g->GetCells(1, real) != rec.Text() || g->GetCells(2, real) != std::to_wstring(rec.value) ||
        g->IsHiddenRow(real) == rec.Shown()) {
      out << "record " << rec.id << " at real row " << real;
      return out.str();
    }
  }
  const Integer footer = g->RealRowIndex(g->GetRowCount() - 1);
  const UnicodeString sum = g->GetCells(2, footer);
  if (footer != Integer(m.r.size()) + 1 || sum != std::to_wstring(m.footer) + L".00") {
    out << "footer at real row " << footer << " holds \"" << std::string(sum.begin(), sum.end()) << "\", want "
        << m.footer;
    return out.str();
  }
  return "";
}

void Write(TZorOdudazEviv* g, Integer Real, const TRecord& rec) {
  g->SetCells(1, Real, rec.Text());
  g->SetCells(2, Real, std::to_wstring(rec.value));
}

// The calls touch the records after the two nodes: the nodes' blocks keep
// rows hidden before every row the calls reach.
constexpr size_t kNodeRecords = 8;

void RunCalls(bool Lock, bool Narrowing, uint32_t Seed) {
  PinnedFormatSettings en(EnglishSettings());
  GridTest::ShownGrid s(3, 2);
  TZorOdudazEviv* g = s.grid;
  TRecords m;
  // Records 0..2 and 4..7 are two nodes; the nodes' rows hold "odd", so
  // that a narrowing to it keeps them.
  for (int i = 0; i < 30; ++i) m.r.push_back(m.Make(size_t(i) < kNodeRecords || i % 3 != 0));
  g->SetRowCount(Integer(m.r.size()) + 2);  // the last row becomes the footer
  for (size_t i = 0; i < m.r.size(); ++i) Write(g, Integer(i) + 1, m.r[i]);
  TFloatingFooter* ff = g->GetFloatingFooter();
  ff->CalculateHiddenRows = false;
  ff->SetVisible(true);
  ff->SetColumnCalc(2, acSUM);
  g->AddNode(1, 3);
  g->AddNode(5, 4);
  g->ContractNode(1);
  g->ContractNode(5);
  for (size_t i : {1, 2, 5, 6, 7}) m.r[i].node = true;
  if (Narrowing) {
    g->NarrowDown(L"odd", 1);
    for (TRecord& rec : m.r) rec.narrowed = !rec.odd && !rec.node;
  }
  g->CalcFooter(-1);
  m.Sum();
  ASSERT_EQ("", Compare(g, m)) << "before the calls";

  std::mt19937 rnd(Seed);
  const auto pick = [&](size_t n) { return size_t(rnd() % n); };
  if (Lock) g->BeginUpdate();
  for (int step = 0; step < 160; ++step) {
    std::ostringstream what;
    std::vector<size_t> shown = m.ShownAt(), hidden, hideable;
    for (size_t i = kNodeRecords; i < m.r.size(); ++i) (m.r[i].program ? hidden : hideable).push_back(i);
    // The shown rows the calls may reach: after the nodes.
    while (!shown.empty() && shown.front() < kNodeRecords) shown.erase(shown.begin());
    const Integer firstReachable = g->GetRowCount() - 1 - Integer(shown.size());
    switch (rnd() % 5) {
      case 0: {
        TRecord rec = m.Make(rnd() % 2 == 0);
        g->AddRow();
        m.Sum();
        Write(g, g->RealRowIndex(g->GetRowCount() - 2), rec);
        m.r.push_back(rec);
        what << "AddRow " << rec.id;
        break;
      }
      case 1: {
        // Before a shown row, or before the footer row (at the end).
        const size_t k = pick(shown.size() + 1);
        const Integer at = firstReachable + Integer(k);
        const size_t before = k < shown.size() ? shown[k] : m.r.size();
        TRecord rec = m.Make(rnd() % 2 == 0);
        g->InsertRows(at, 1);
        m.Sum();
        Write(g, Integer(before) + 1, rec);
        m.r.insert(m.r.begin() + std::ptrdiff_t(before), rec);
        what << "InsertRows(" << at << ") " << rec.id;
        break;
      }
      case 2: {
        if (shown.size() < 2) continue;
        const size_t k = pick(shown.size());
        g->RemoveRows(firstReachable + Integer(k), 1);
        what << "RemoveRows(" << firstReachable + Integer(k) << ") " << m.r[shown[k]].id;
        m.r.erase(m.r.begin() + std::ptrdiff_t(shown[k]));
        m.Sum();
        break;
      }
      case 3: {
        if (hideable.size() < 2) continue;
        const size_t i = hideable[pick(hideable.size())];
        g->HideRow(Integer(i) + 1);
        // A row the narrowing hid becomes the program's: nothing shows
        // differently, and the footer stays.
        if (m.r[i].Shown()) {
          m.r[i].program = true;
          m.Sum();
        }
        m.r[i].program = true;
        m.r[i].narrowed = false;
        what << "HideRow(" << i + 1 << ") " << m.r[i].id;
        break;
      }
      default: {
        if (hidden.empty()) continue;
        const size_t i = hidden[pick(hidden.size())];
        g->UnHideRow(Integer(i) + 1);
        m.r[i].program = false;
        m.Sum();
        what << "UnHideRow(" << i + 1 << ") " << m.r[i].id;
        break;
      }
    }
    const std::string wrong = Compare(g, m);
    ASSERT_EQ("", wrong) << "step " << step << ", " << what.str();
    if (!Lock && step % 16 == 0) GridTest::Pump();
  }
  if (Lock) g->EndUpdate();
  GridTest::Pump();
  EXPECT_EQ("", Compare(g, m)) << "at the end";
}

}  // namespace

TEST(RowCalls, OneCallAtATimeMatchesTheRecords) {
  const struct {
    bool lock, narrowing;
    uint32_t seed;
  } cases[] = {{false, false, 1}, {true, false, 2}, {false, true, 3}, {true, true, 4}, {false, true, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.lock ? "locked" : "unlocked") + (c.narrowing ? ", narrowed" : "") + ", seed " +
                 std::to_string(c.seed));
    RunCalls(c.lock, c.narrowing, c.seed);
  }
}
