// Sorting: comparisons, single-column, indexed and group sorts, unsorting.
//
// A sort reads each compared cell once (text, kind, number or date), orders
// the rows with a stable merge sort over those keys, and then puts every row
// at its new place in one pass: cells, objects, heights and the per-row
// states move with their rows. The comparison rules are the same whether a
// pair is compared during a sort or through Compare, since both go through
// one TSorter.
#include <oleauto.h>

#include <algorithm>
#include <optional>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "grid/model/CellGraphic.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridNodes.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/UndoRedo.h"
#include "grid/model/ZevIror.h"
#include "render/RazHTMLE.h"
#include "render/ZezOdorText.h"
#include "vcl/DateUtils.h"
#include "vcl/SysUtils.h"

namespace {

// ---- facts about one cell ---------------------------------------------------------------

// What a cell says about the style of a pair in which it comes first
// (automatic detection).
enum TCellKind : uint32_t { kAlpha = 0, kNumeric = 1, kDateCandidate = 2, kTimeCandidate = 3, kCheck = 4 };

constexpr uint32_t kKindMask = 7;
constexpr uint32_t kNumType = 1u << 3;   // IsType is numeric, float or scientific
constexpr uint32_t kDateSep = 1u << 4;   // contains the date separator
constexpr uint32_t kTimeSep = 1u << 5;   // contains the time separator
constexpr uint32_t kNumConv = 1u << 6;   // the number rule converted the text
constexpr uint32_t kNumEmpty = 1u << 7;  // nothing left after prefix, suffix and currency
constexpr uint32_t kChecked = 1u << 8;
// Which parts of a cell are read.
constexpr uint32_t kHaveText = 1u << 16;
constexpr uint32_t kHaveFacts = 1u << 17;
constexpr uint32_t kHaveNum = 1u << 18;
constexpr uint32_t kHaveDate = 1u << 19;
constexpr uint32_t kHaveTime = 1u << 20;
constexpr uint32_t kHaveStrip = 1u << 21;
constexpr uint32_t kHaveImage = 1u << 22;
constexpr uint32_t kHaveCheck = 1u << 23;

template <class T>
int Sign(T a, T b) {
  return a > b ? 1 : a < b ? -1 : 0;
}
int Sign(Integer v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

int CompareOrdinal(const UnicodeString& a, const UnicodeString& b) { return Sign(Integer(a.compare(b))); }

// Upper case in the ASCII range only, then ordinal.
int CompareAsciiNoCase(const UnicodeString& a, const UnicodeString& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    wchar_t x = a[i], y = b[i];
    if (x >= L'a' && x <= L'z') x = wchar_t(x - 32);
    if (y >= L'a' && y <= L'z') y = wchar_t(y - 32);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// Two texts that both failed to convert are equal; otherwise the values
// decide (a failed side keeps what Val read).
int CompareNumbers(double a, bool aConv, double b, bool bConv) {
  if (!aConv && !bConv) return 0;
  return Sign(a, b);
}

// The forced result of a pair in which exactly one text is empty: blanks
// first or last whatever the direction.
int BlankResult(bool firstEmpty, TSortDirection sd, TSortBlankPosition pos) {
  int r = firstEmpty ? -1 : 1;
  if (pos == blLast) r = -r;
  return sd == sdDescending ? -r : r;
}

bool IsNumberType(TAutoType t) { return t == atNumeric || t == atFloat || t == atScientific; }

// Removes the first occurrence of part (when not empty).
void RemoveFirst(UnicodeString& s, const UnicodeString& part) {
  if (part.empty()) return;
  const size_t p = s.find(part);
  if (p != UnicodeString::npos) s.erase(p, part.size());
}

// The number rule of numeric and financial comparisons.
void NumberRule(const UnicodeString& text, const UnicodeString& prefix, const UnicodeString& suffix,
                bool financial, double& value, uint32_t& bits) {
  const wchar_t tsep = ZezOdor::ThousandSeparator(), dsep = ZezOdor::DecimalSeparator();
  UnicodeString s;
  const bool plain = prefix.empty() && suffix.empty() && !financial &&
                     (dsep == L'.' || text.find(dsep) == UnicodeString::npos) &&
                     text.find(tsep) == UnicodeString::npos;
  const UnicodeString* t = &text;
  if (!plain) {
    s = text;
    RemoveFirst(s, suffix);
    RemoveFirst(s, prefix);
    if (financial) {
      const UnicodeString& cur = FormatSettings.CurrencyString;
      for (size_t p; !cur.empty() && (p = s.find(cur)) != UnicodeString::npos;) {
        s.erase(p, cur.size());
        s = Trim(s);
      }
    }
    s.erase(std::remove(s.begin(), s.end(), tsep), s.end());
    if (dsep != L'.') {
      const size_t p = s.find(dsep);
      if (p != UnicodeString::npos) s[p] = L'.';
    }
    t = &s;
  }
  if (t->empty()) bits |= kNumEmpty;
  Integer code = 0;
  value = 0;
  try {
    Val(*t, value, code);
  } catch (...) {
    value = 0;
  }
  if (code == 0 || text.empty()) {
    if (code != 0) value = 0;
    bits |= kNumConv;
  }
}

TDateTime DateByStyle(const UnicodeString& s, TSortStyle style) {
  TDateTime v = 0;
  try {
    switch (style) {
      case ssTime:
        if (!TryStrToTime(s, v)) v = 0;
        break;
      case ssShortDateEU: v = ZezOdor::StrToShortDateEU(s); break;
      case ssShortDateUS: v = ZezOdor::StrToShortdateUS(s); break;
      case ssVarDate: {
        DATE d = 0;
        if (s.empty() || FAILED(VarDateFromStr(const_cast<OLECHAR*>(s.c_str()), 1033, 0, &d))) d = 0;
        v = d;
        break;
      }
      default:
        if (s.empty() || !TryStrToDateTime(s, v)) v = 0;
        break;
    }
  } catch (...) {
    v = 0;
  }
  return v;
}

// ---- the sorter ---------------------------------------------------------------------------

// The separators a sort reads once, and whether a text of digits with one
// decimal separator can be read without the general rules.
struct TSeparators {
  wchar_t dsep, tsep, date, time;
  bool plainNumbers;
  TSeparators()
      : dsep(ZezOdor::DecimalSeparator()),
        tsep(ZezOdor::ThousandSeparator()),
        date(ZezOdor::DateSeparator()),
        time(ZezOdor::TimeSeparator()) {
    auto special = [](wchar_t ch) { return ch == L'-' || ch == L'+' || ch == L' ' || (ch >= L'0' && ch <= L'9'); };
    plainNumbers = !special(dsep) && !special(tsep) && dsep != date && dsep != time && dsep != tsep;
  }
};

// A text of an optional minus, digits and optionally the decimal separator
// and digits: its value exactly as the number rule reads it (the same
// conversion as Val), and true. Anything else: false, for the general rules.
bool PlainNumber(const UnicodeString& s, const TSeparators& seps, double& v) {
  const size_t n = s.size();
  if (!seps.plainNumbers || n == 0 || n > 48) return false;
  char buf[50];
  size_t i = 0, k = 0, fraction = 0;
  uint64_t mantissa = 0;
  const bool negative = s[0] == L'-';
  if (negative) ++i;
  const size_t digits0 = i;
  for (; i < n && s[i] >= L'0' && s[i] <= L'9'; ++i) {
    buf[k++] = char(s[i]);
    mantissa = mantissa * 10 + uint64_t(s[i] - L'0');
  }
  if (i == digits0) return false;
  if (i < n && s[i] == seps.dsep) {
    buf[k++] = '.';
    const size_t frac0 = ++i;
    for (; i < n && s[i] >= L'0' && s[i] <= L'9'; ++i) {
      buf[k++] = char(s[i]);
      mantissa = mantissa * 10 + uint64_t(s[i] - L'0');
    }
    fraction = i - frac0;
    if (fraction == 0) return false;
  }
  if (i != n) return false;
  // Up to 15 digits and 22 decimals the quotient of two exact numbers is the
  // correctly rounded value, which the full conversion gives too.
  static const double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (k - (fraction ? 1 : 0) <= 15) {
    v = double(mantissa) / kTens[fraction];
  } else {
    auto [p, ec] = std::from_chars(buf, buf + k, v);
    if (ec != std::errc() || p != buf + k || !std::isfinite(v)) return false;
  }
  if (negative) v = -v;
  return true;
}

// One entry of a sort: the row and what its cell in the first sort column
// says, kept together so that most comparisons touch nothing else.
struct TSortEntry {
  double num;
  const UnicodeString* text;
  Integer row;
  uint32_t bits;
};

// A stable merge sort that stays inside its arrays whatever the comparison
// answers (a handler may answer inconsistently).
template <class T, class Less>
void StableSort(std::vector<T>& v, Less less) {
  const size_t n = v.size();
  constexpr size_t kRun = 12;
  for (size_t lo = 0; lo < n; lo += kRun) {
    const size_t hi = std::min(n, lo + kRun);
    for (size_t i = lo + 1; i < hi; ++i) {
      T x = v[i];
      size_t j = i;
      for (; j > lo && less(x, v[j - 1]); --j) v[j] = v[j - 1];
      v[j] = x;
    }
  }
  if (n <= kRun) return;
  std::vector<T> buf(n);
  std::vector<T>*src = &v, *dst = &buf;
  for (size_t w = kRun; w < n; w *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * w) {
      const size_t mid = std::min(n, lo + w), hi = std::min(n, lo + 2 * w);
      T* s = src->data();
      T* d = dst->data();
      size_t i = lo, j = mid, k = lo;
      if (mid >= hi || !less(s[mid], s[mid - 1])) {
        std::copy(s + lo, s + hi, d + lo);  // already in order
        continue;
      }
      while (i < mid && j < hi) d[k++] = less(s[j], s[i]) ? s[j++] : s[i++];
      while (i < mid) d[k++] = s[i++];
      while (j < hi) d[k++] = s[j++];
    }
    std::swap(src, dst);
  }
  if (src != &v) v.swap(buf);
}

// A kept list, empty and with its room (a new list when none is kept).
template <class T>
std::vector<T> TakeList(std::vector<T>* kept) {
  std::vector<T> v;
  if (kept) v.swap(*kept);
  v.clear();
  return v;
}

// Keeps a list for the next work, unless its room is far more than the
// Served rows needed (the room of a large sort goes after a small one).
template <class T>
void KeepList(std::vector<T>* kept, std::vector<T>& v, size_t Served) {
  if (kept && v.capacity() <= 2 * Served && v.capacity() > kept->capacity()) kept->swap(v);
}

// A number as bits that order as the numbers do (0 and -0 alike).
uint64_t OrderedBits(double v) {
  if (v == 0) v = 0;
  uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  return (u >> 63) ? ~u : u | (uint64_t(1) << 63);
}

// Sorts N values in place by the bits below Top (the bits above are the
// same in all): the values go to the buckets of their highest bits (up to
// 11, about four values a bucket) by swaps along the buckets, with no second
// array (fresh memory is what a large sort costs most under Wine), then
// each bucket by the bits below; a few values are compared. A digit that
// every value shares is skipped.
void RadixSort(uint64_t* V, size_t N, int Top) {
  constexpr int kMaxBits = 11;
  constexpr size_t kFew = 256;
  while (N > kFew && Top > 0) {
    // About four values a bucket, at most 2048 buckets.
    int bits = 1;
    while (bits < kMaxBits && (size_t(1) << (bits + 2)) < N) ++bits;
    bits = std::min(bits, Top);
    const int shift = Top - bits;
    const size_t buckets = size_t(1) << bits;
    const uint64_t mask = buckets - 1;
    std::array<size_t, (size_t(1) << kMaxBits) + 1> start;
    std::fill_n(start.begin(), buckets + 1, size_t(0));
    for (size_t i = 0; i < N; ++i) ++start[size_t((V[i] >> shift) & mask) + 1];
    if (std::any_of(start.begin() + 1, start.begin() + 1 + std::ptrdiff_t(buckets), [N](size_t k) { return k == N; })) {
      Top = shift;
      continue;
    }
    for (size_t b = 1; b <= buckets; ++b) start[b] += start[b - 1];
    std::array<size_t, size_t(1) << kMaxBits> next;
    std::copy_n(start.begin(), buckets, next.begin());
    for (size_t b = 0; b < buckets; ++b)
      while (next[b] < start[b + 1]) {
        uint64_t x = V[next[b]];
        for (size_t d = size_t((x >> shift) & mask); d != b; d = size_t((x >> shift) & mask)) std::swap(x, V[next[d]++]);
        V[next[b]++] = x;
      }
    for (size_t b = 0; b < buckets; ++b) RadixSort(V + start[b], start[b + 1] - start[b], shift);
    return;
  }
  std::sort(V, V + N);
}

class TSorter {
 public:
  // What is read of a cell is kept for the sorter's life.
  // Kept: the lists a sort works in, to take and give back (or none).
  explicit TSorter(TZorOdudazEviv& g, TZorOdudazEviv::TSortLists* kept = nullptr)
      : g_(g), s_(*g.GetSortSettings()), kept_(kept) {
    lastCol_ = g.GetColCountEx() + g.NumHiddenColumns() - 1;
    rows_ = g.GetRowCountEx();
  }

  // The comparison of the two cells: 1 when the first sorts after the
  // second, -1 before, 0 equal (a handler's answer unchanged).
  Integer Compare(Integer col, Integer r1, Integer r2, TSortDirection sd) {
    TColumn& c = Column(col);
    const Integer a = SlotOf(c, r1), b = SlotOf(c, r2);
    const uint32_t need = NeedsFacts(c.style) ? kHaveFacts : 0;
    Read(c, col, r1, a, need);
    Read(c, col, r2, b, need);
    return StyleCompare(c, col, r1, r2, a, b, Resolve(c.style, c.bits[size_t(a)], c.bits[size_t(b)]), sd);
  }

  // Ties fall through to the next columns (Full) up to the last one.
  Integer CompareLine(Integer col, Integer r1, Integer r2, Integer last) {
    for (;;) {
      const Integer r = g_.IsIgnoredColumn(col) ? 0 : Compare(col, r1, r2, s_.Direction);
      if (r != 0 || !s_.Full || col > last - 1) return r;
      ++col;
    }
  }

  Integer CompareLineIndexed(Integer idx, Integer r1, Integer r2) {
    TSortIndexList& list = *g_.GetSortIndexes();
    for (;; ++idx) {
      const Integer col = list.GetSortColumns(idx);
      const bool desc = !list.GetSortDirections(idx);
      const Integer r = g_.IsIgnoredColumn(col) ? 0 : Compare(col, r1, r2, desc ? sdDescending : sdAscending);
      if (r == 0 && s_.Full && idx + 1 < list.GetCount()) continue;
      return desc ? -r : r;
    }
  }

  // The rows in sorted order, by column col (single column with SortDir), or
  // by the sort index list.
  std::vector<Integer> Order(const std::vector<Integer>& rows, bool indexed, Integer col) {
    if (rows.size() < 2) return rows;
    TSortIndexList& list = *g_.GetSortIndexes();
    indexed_ = indexed;
    primaryCol_ = indexed ? list.GetSortColumns(0) : col;
    primaryDesc_ = indexed && !list.GetSortDirections(0);
    primarySd_ = indexed ? (primaryDesc_ ? sdDescending : sdAscending) : s_.Direction;
    primaryIgnored_ = g_.IsIgnoredColumn(primaryCol_);
    if (!primaryIgnored_)
      if (std::optional<std::vector<Integer>> order = PlainNumberOrder(Column(primaryCol_), rows)) return std::move(*order);
    TColumn& c = DirectColumn(primaryCol_);
    const bool facts = NeedsFacts(c.style);
    const bool numeric = c.style == ssNumeric || c.style == ssFinancial;
    // What the rows say: which styles their pairs may take.
    bool anyNumeric = numeric, allNumeric = true, allAlpha = true, anyEmpty = false, unread = false;
    for (Integer r : rows) {
      Read(c, primaryCol_, r, r, (facts ? kHaveFacts : 0) | (numeric ? kHaveNum : 0));
      const uint32_t b = c.bits[size_t(r)];
      const bool num = c.style == ssAutomatic ? (b & kKindMask) == kNumeric : (b & kNumType) != 0;
      anyNumeric = anyNumeric || (facts && num);
      allNumeric = allNumeric && (numeric || (facts && num)) && UsableNumber(b);
      allAlpha = allAlpha && (c.style == ssAutomatic ? (b & kKindMask) == kAlpha : !(b & kNumType));
      anyEmpty = anyEmpty || c.text[size_t(r)]->empty();
      unread = unread || !(b & kHaveNum);
    }
    if (anyNumeric && unread)
      for (Integer r : rows) {
        Read(c, primaryCol_, r, r, kHaveNum);
        allNumeric = allNumeric && UsableNumber(c.bits[size_t(r)]);
      }
    if (!primaryIgnored_ && allNumeric) {
      std::vector<uint64_t> keys = TakeList(kept_ ? &kept_->Words : nullptr);
      keys.reserve(rows.size());
      for (Integer r : rows) keys.push_back(SortKey(c.num[size_t(r)]));
      return NumericOrder(keys, rows, [&](uint32_t i) { return SortKey(c.num[size_t(rows[i])]); });
    }
    const bool plainText = c.style == ssAlphabetic || c.style == ssAlphaCase || c.style == ssAlphaNoCase ||
                           (facts && allAlpha);
    if (!primaryIgnored_ && plainText && !(s_.IgnoreBlanks && anyEmpty)) return TextOrder(c, rows);
    std::vector<TSortEntry> entries;
    entries.reserve(rows.size());
    for (Integer r : rows)
      entries.push_back({anyNumeric ? c.num[size_t(r)] : 0.0, c.text[size_t(r)], r, c.bits[size_t(r)]});
    StableSort(entries, [this, &c](const TSortEntry& x, const TSortEntry& y) { return OrderOf(c, x, y) < 0; });
    return RowsOf(entries);
  }

 private:
  struct TColumn {
    bool ready = false, direct = false;
    std::unordered_map<Integer, Integer> slots;
    TSortStyle style = ssAutomatic;
    UnicodeString prefix, suffix;
    // The compared texts: the stored ones where the display leaves them
    // alone, else the displayed ones kept in owned.
    std::vector<const UnicodeString*> text;
    std::deque<UnicodeString> owned;
    std::vector<UnicodeString> strip;
    std::vector<uint32_t> bits;
    std::vector<double> num, date, time;
    std::vector<int64_t> image;
  };

  template <class E>
  static std::vector<Integer> RowsOf(const std::vector<E>& entries) {
    std::vector<Integer> rows;
    rows.reserve(entries.size());
    for (const E& e : entries) rows.push_back(e.row);
    return rows;
  }

  // A column of plain numbers only (an optional minus, digits, the decimal
  // separator and digits; no check box) in a style that compares them by
  // value: the order straight from the cells, each read once into its sort
  // key, with none of what the general way keeps per row (the texts, the
  // facts, the values). Nothing when a cell is anything else: the general
  // way decides then.
  std::optional<std::vector<Integer>> PlainNumberOrder(TColumn& c, const std::vector<Integer>& rows) {
    const bool byValue = NeedsFacts(c.style) || c.style == ssNumeric;
    if (!byValue || !c.prefix.empty() || !c.suffix.empty() || !seps_.plainNumbers) return std::nullopt;
    const bool blocks = g_.ViewShowsColumn(primaryCol_);
    auto valueOf = [&](Integer row, double& v) {
      const UnicodeString& t = g_.CellTextRef(primaryCol_, row, buffer_, s_.SortOnVirtualCells, blocks);
      return PlainNumber(t, seps_, v) && !IsCheck(primaryCol_, row);
    };
    std::vector<uint64_t> keys = TakeList(kept_ ? &kept_->Words : nullptr);
    keys.reserve(rows.size());
    for (Integer r : rows) {
      double v = 0;
      if (!valueOf(r, v)) {
        KeepList(kept_ ? &kept_->Words : nullptr, keys, rows.size());
        return std::nullopt;
      }
      keys.push_back(SortKey(v));
    }
    return NumericOrder(keys, rows, [&](uint32_t i) {
      double v = 0;
      valueOf(rows[i], v);
      return SortKey(v);
    });
  }

  // The bits of a value that order as the sort does (descending: reversed).
  uint64_t SortKey(double v) const {
    const uint64_t k = OrderedBits(v);
    return (indexed_ ? primaryDesc_ : g_.SortDir < 0) ? ~k : k;
  }

  // Every pair compares as two converted numbers, Keys[i] (SortKey) the
  // value of rows[i], KeyOf(i) the same again: a radix sort by value, then
  // runs of equal values ordered by the later columns. The radix sort runs
  // on the value's high bits with the entry's place in the low bits, in
  // place of the keys, so that equal high bits keep their order; the rare
  // runs that share the high bits are then ordered by the whole value.
  template <class KeyOf>
  std::vector<Integer> NumericOrder(std::vector<uint64_t>& Keys, const std::vector<Integer>& rows, KeyOf keyOf) {
    const size_t n = rows.size();
    int placeBits = 1;
    while ((size_t(1) << placeBits) < n) ++placeBits;
    const uint64_t low = (uint64_t(1) << placeBits) - 1;
    uint64_t differ = 0;
    for (size_t i = 0; i < n; ++i) {
      Keys[i] = (Keys[i] & ~low) | i;
      differ |= Keys[i] ^ Keys[0];
    }
    int top = 0;
    while (top < 64 && (differ >> top) != 0) ++top;
    RadixSort(Keys.data(), n, top);
    // Equal values share their high bits, so ties are looked for only there.
    const bool ties = HasTies();
    std::vector<uint32_t> run;
    std::vector<std::pair<uint64_t, uint32_t>> byValue;
    for (size_t a = 0; a < n;) {
      size_t b = a + 1;
      while (b < n && (Keys[b] & ~low) == (Keys[a] & ~low)) ++b;
      if (b - a > 1) {
        byValue.clear();
        for (size_t k = a; k < b; ++k) byValue.emplace_back(keyOf(uint32_t(Keys[k] & low)), uint32_t(Keys[k] & low));
        std::stable_sort(byValue.begin(), byValue.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        run.clear();
        for (const auto& e : byValue) run.push_back(e.second);
        if (ties)
          Runs(run, [&](size_t x, size_t y) { return byValue[x].first == byValue[y].first; },
               [&](std::vector<uint32_t>& same) {
                 // Places in rows by row, to put the ordered rows back as places.
                 std::vector<std::pair<Integer, uint32_t>> placeOf;
                 std::vector<Integer> tied;
                 for (uint32_t x : same) {
                   placeOf.emplace_back(rows[x], x);
                   tied.push_back(rows[x]);
                 }
                 std::sort(placeOf.begin(), placeOf.end());
                 tied = OrderTied(std::move(tied));
                 for (size_t k = 0; k < same.size(); ++k)
                   same[k] = std::lower_bound(placeOf.begin(), placeOf.end(), std::pair{tied[k], uint32_t(0)})->second;
               });
        for (size_t k = a; k < b; ++k) Keys[k] = (Keys[k] & ~low) | run[k - a];
      }
      a = b;
    }
    std::vector<Integer> result = TakeList(kept_ ? &kept_->From : nullptr);
    result.reserve(n);
    for (size_t i = 0; i < n; ++i) result.push_back(rows[size_t(Keys[i] & low)]);
    KeepList(kept_ ? &kept_->Words : nullptr, Keys, n);
    return result;
  }

  // Each run of two or more entries that Same joins (by their places in v)
  // is handed to OrderRun.
  template <class E, class Same, class OrderRun>
  static void Runs(std::vector<E>& v, Same same, OrderRun orderRun) {
    for (size_t i = 0; i < v.size();) {
      size_t j = i + 1;
      while (j < v.size() && same(i, j)) ++j;
      if (j - i > 1) {
        std::vector<E> run(v.begin() + std::ptrdiff_t(i), v.begin() + std::ptrdiff_t(j));
        orderRun(run);
        std::copy(run.begin(), run.end(), v.begin() + std::ptrdiff_t(i));
      }
      i = j;
    }
  }

  // A text entry: the first twelve characters packed so that comparing the
  // packs orders as comparing the texts does as far as they reach, and
  // where the rest of the text is. Most texts of a column differ within
  // them, so most comparisons never read the texts themselves, which lie
  // scattered over the heap.
  static constexpr size_t kHeadChars = 12;
  struct TTextRow {
    uint64_t head[kHeadChars / 4];
    const wchar_t* chars;
    uint32_t size;
    Integer row;
  };

  static TTextRow TextRow(const UnicodeString& t, Integer row, bool noCase) {
    TTextRow e{{}, t.data(), uint32_t(t.size()), row};
    const size_t n = std::min(t.size(), kHeadChars);
    for (size_t i = 0; i < n; ++i) {
      uint64_t ch = t[i];
      if (noCase && ch >= L'a' && ch <= L'z') ch -= 32;
      e.head[i / 4] |= ch << (48 - 16 * (i % 4));
    }
    return e;
  }

  // Two texts whose packs are equal, compared from where the packs end.
  static int CompareRest(const TTextRow& x, const TTextRow& y, bool noCase) {
    const uint32_t n = std::min(x.size, y.size);
    for (uint32_t i = std::min<uint32_t>(kHeadChars, n); i < n; ++i) {
      wchar_t a = x.chars[i], b = y.chars[i];
      if (noCase) {
        if (a >= L'a' && a <= L'z') a = wchar_t(a - 32);
        if (b >= L'a' && b <= L'z') b = wchar_t(b - 32);
      }
      if (a != b) return a < b ? -1 : 1;
    }
    return x.size == y.size ? 0 : x.size < y.size ? -1 : 1;
  }

  // Every pair compares as text, ordinally or without ASCII case: ordered
  // by text and then by the row's place, which is a strict order, so the
  // fast unstable sort gives the stable result; runs of equal texts are then
  // ordered by the later columns.
  std::vector<Integer> TextOrder(TColumn& c, const std::vector<Integer>& rows) {
    const bool noCase = c.style == ssAlphaNoCase || c.style == ssAlphaNumericNoCase ||
                        (c.style == ssAutomatic && s_.IgnoreCase);
    const Integer dir = indexed_ ? (primaryDesc_ ? -1 : 1) : g_.SortDir;
    auto compare = [noCase](const TTextRow& x, const TTextRow& y) {
      if (x.head[0] != y.head[0]) return x.head[0] < y.head[0] ? -1 : 1;
      if (x.head[1] != y.head[1]) return x.head[1] < y.head[1] ? -1 : 1;
      if (x.head[2] != y.head[2]) return x.head[2] < y.head[2] ? -1 : 1;
      return CompareRest(x, y, noCase);
    };
    if (std::optional<std::vector<Integer>> order = FewTextsOrder(c, rows, noCase, dir, compare))
      return std::move(*order);
    std::vector<TTextRow> entries;
    entries.reserve(rows.size());
    for (Integer r : rows) entries.push_back(TextRow(*c.text[size_t(r)], r, noCase));
    std::sort(entries.begin(), entries.end(), [&compare, dir](const TTextRow& x, const TTextRow& y) {
      const int r = dir * compare(x, y);
      return r != 0 ? r < 0 : x.row < y.row;
    });
    if (HasTies())
      Runs(entries, [&](size_t a, size_t b) { return compare(entries[a], entries[b]) == 0; },
           [this](std::vector<TTextRow>& run) {
             // Only the rows are read from here on: the texts of a run are equal.
             std::vector<Integer> tied;
             for (const TTextRow& e : run) tied.push_back(e.row);
             tied = OrderTied(std::move(tied));
             for (size_t k = 0; k < run.size(); ++k) run[k].row = tied[k];
           });
    return RowsOf(entries);
  }

  // The same order for a column of few distinct texts (a column a grid is
  // grouped by): each row's text is looked up once among the texts met so
  // far (equal as the comparison takes them: the same length and the same
  // characters, ASCII case aside without case), only the distinct texts are
  // sorted, and the rows are counted into their texts' places in their own
  // order, which is the order of the rows ascending (the rows come so) that
  // the sort by text and row gives; each text's rows are then ordered by the
  // later columns as runs of equal texts are. Nothing when the texts are not
  // few (a glance at the first rows tells most columns) or the rows do not
  // ascend: the sort decides then.
  template <class Compare>
  std::optional<std::vector<Integer>> FewTextsOrder(TColumn& c, const std::vector<Integer>& rows, bool noCase,
                                                    Integer dir, const Compare& compare) {
    const size_t n = rows.size();
    constexpr size_t kLeastRows = 256, kGlance = 1024;
    if (n < kLeastRows) return std::nullopt;
    for (size_t i = 1; i < n; ++i)
      if (rows[i] <= rows[i - 1]) return std::nullopt;
    // Texts no more than a sixteenth of the rows; in the first rows a quarter.
    const size_t most = n / 16;
    size_t slots = 64;
    while (slots < 2 * most) slots *= 2;
    std::vector<uint32_t> table(slots, 0);  // a distinct text's number + 1
    std::vector<TTextRow> distinct;
    std::vector<uint32_t> textOf(n);
    auto norm = [noCase](wchar_t ch) { return noCase && ch >= L'a' && ch <= L'z' ? wchar_t(ch - 32) : ch; };
    for (size_t i = 0; i < n; ++i) {
      const UnicodeString& t = *c.text[size_t(rows[i])];
      uint64_t h = 14695981039346656037ull ^ t.size();
      for (wchar_t ch : t) h = (h ^ uint64_t(norm(ch))) * 1099511628211ull;
      for (size_t at = size_t(h ^ (h >> 32)) & (slots - 1);; at = (at + 1) & (slots - 1)) {
        const uint32_t e = table[at];
        if (e == 0) {
          if (distinct.size() >= most || (i < kGlance && distinct.size() >= kGlance / 4)) return std::nullopt;
          distinct.push_back(TextRow(t, Integer(i), noCase));
          table[at] = uint32_t(distinct.size());
          textOf[i] = uint32_t(distinct.size() - 1);
          break;
        }
        const TTextRow& d = distinct[e - 1];
        if (d.size != t.size()) continue;
        size_t k = 0;
        while (k < t.size() && norm(d.chars[k]) == norm(t[k])) ++k;
        if (k == t.size()) {
          textOf[i] = e - 1;
          break;
        }
      }
    }
    std::vector<uint32_t> byText(distinct.size());
    for (size_t k = 0; k < byText.size(); ++k) byText[k] = uint32_t(k);
    // Distinct texts never compare equal.
    std::sort(byText.begin(), byText.end(),
              [&](uint32_t x, uint32_t y) { return dir * compare(distinct[x], distinct[y]) < 0; });
    std::vector<uint32_t> place(distinct.size()), start(distinct.size() + 1, 0);
    for (size_t k = 0; k < byText.size(); ++k) place[byText[k]] = uint32_t(k);
    for (size_t i = 0; i < n; ++i) ++start[place[textOf[i]] + 1];
    for (size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
    std::vector<Integer> order(n);
    {
      std::vector<uint32_t> next(start.begin(), start.end() - 1);
      for (size_t i = 0; i < n; ++i) order[next[place[textOf[i]]]++] = rows[i];
    }
    if (HasTies())
      for (size_t k = 0; k + 1 < start.size(); ++k) {
        if (start[k + 1] - start[k] < 2) continue;
        const auto b = order.begin() + std::ptrdiff_t(start[k]), e = order.begin() + std::ptrdiff_t(start[k + 1]);
        const std::vector<Integer> tied = OrderTied(std::vector<Integer>(b, e));
        std::copy(tied.begin(), tied.end(), b);
      }
    return order;
  }

  // Rows whose first sort column compares equal, in the order of the later
  // columns. A sort by one column orders them as a sort by the next column
  // would, with its fast ways (and its own ties by the columns after it):
  // the same order as comparing the pairs through the columns, in time that
  // grows with the rows as a sort does. The indexed sort, and a few rows
  // (where a sort's set-up costs more than the comparisons), compare the pairs.
  std::vector<Integer> OrderTied(std::vector<Integer> rows) {
    constexpr size_t kFewRows = 8;
    if (indexed_ || rows.size() < kFewRows) {
      StableSort(rows, [this](Integer x, Integer y) { return TieOrder(x, y) < 0; });
      return rows;
    }
    const bool indexed = indexed_, desc = primaryDesc_, ignored = primaryIgnored_;
    const Integer col = primaryCol_;
    const TSortDirection sd = primarySd_;
    // The kept lists serve the sort of all rows; a run works in its own.
    TZorOdudazEviv::TSortLists* kept = std::exchange(kept_, nullptr);
    rows = Order(rows, false, col + 1);
    kept_ = kept;
    indexed_ = indexed;
    primaryDesc_ = desc;
    primaryIgnored_ = ignored;
    primaryCol_ = col;
    primarySd_ = sd;
    return rows;
  }

  // A number that compares by its value alone (read, converted, no blank to
  // place); an unread one is checked once it is read.
  bool UsableNumber(uint32_t b) const {
    return !(b & kHaveNum) || ((b & kNumConv) && !(s_.IgnoreBlanks && (b & kNumEmpty)));
  }

  // Automatic detection and the alphanumeric styles decide per pair.
  static bool NeedsFacts(TSortStyle st) {
    return st == ssAutomatic || st == ssAlphaNumeric || st == ssAlphaNumericNoCase;
  }

  TSortStyle Alpha() const { return s_.IgnoreCase ? ssAlphaNoCase : ssAlphabetic; }

  // The style of a pair, decided on the first cell with one look at the
  // second.
  TSortStyle Resolve(TSortStyle st, uint32_t a, uint32_t b) const {
    if (st == ssAutomatic) {
      switch (a & kKindMask) {
        case kCheck: return ssCheckBox;
        case kNumeric: return ssNumeric;
        case kDateCandidate: return (b & kDateSep) ? ((a & kTimeSep) ? ssDateTime : ssDate) : Alpha();
        case kTimeCandidate: return (b & kTimeSep) ? ssTime : Alpha();
        default: return Alpha();
      }
    }
    if (st == ssAlphaNumeric || st == ssAlphaNumericNoCase) {
      if ((a & kNumType) && (b & kNumType)) return ssNumeric;
      return st == ssAlphaNumeric ? ssAlphabetic : ssAlphaNoCase;
    }
    return st;
  }

  // Where a row's facts are kept: by row in the first sort column, else in
  // slots handed out as rows come up.
  Integer SlotOf(TColumn& c, Integer row) {
    if (c.direct) return row;
    const auto [it, added] = c.slots.try_emplace(row, Integer(c.bits.size()));
    if (added) {
      c.text.push_back(nullptr);
      c.bits.push_back(0);
    }
    return it->second;
  }

  TColumn& Column(Integer col) {
    if (col < 0) col = -1;
    // The grid's own columns by index; a column far past them (a sort
    // settings text may name any number) by look-up, so that it costs no
    // room for the columns between.
    std::unique_ptr<TColumn>* slot;
    if (col <= lastCol_) {
      const size_t i = size_t(col + 1);
      if (columns_.size() <= i) columns_.resize(i + 1);
      slot = &columns_[i];
    } else {
      slot = &farColumns_[col];
    }
    if (!*slot) *slot = std::make_unique<TColumn>();
    TColumn& c = **slot;
    if (c.ready) return c;
    c.ready = true;
    c.style = s_.AutoFormat ? ssAutomatic : s_.IgnoreCase ? ssAlphaNoCase : s_.DefaultFormat;
    g_.GetColFormat(col, c.style, c.prefix, c.suffix);
    return c;
  }

  // The first sort column keeps its facts by row.
  TColumn& DirectColumn(Integer col) {
    TColumn& c = Column(col);
    if (c.direct) return c;
    TColumn fresh;
    fresh.ready = true;
    fresh.direct = true;
    fresh.style = c.style;
    fresh.prefix = c.prefix;
    fresh.suffix = c.suffix;
    fresh.text.assign(size_t(std::max(rows_, 0)), nullptr);
    fresh.bits.assign(fresh.text.size(), 0);
    c = std::move(fresh);
    return c;
  }

  void Read(TColumn& c, Integer col, Integer row, Integer slot, uint32_t need) {
    const size_t i = size_t(slot);
    uint32_t& b = c.bits[i];
    if (!(b & kHaveText)) {
      // A hidden column shows no block: each record is sorted by its own text there.
      const UnicodeString& t = g_.CellTextRef(col, row, buffer_, s_.SortOnVirtualCells, g_.ViewShowsColumn(col));
      if (&t == &buffer_) {
        c.owned.push_back(buffer_);
        c.text[i] = &c.owned.back();
      } else {
        c.text[i] = &t;
      }
      b |= kHaveText;
    }
    const UnicodeString& s = *c.text[i];
    if (!(need & ~b & (kHaveFacts | kHaveNum))) return;
    // The values are kept once a number is read (a column of texts needs none).
    auto values = [&c] {
      if (c.num.size() < c.text.size()) c.num.resize(c.text.size());
    };
    // A plain number tells its facts and its value in one reading.
    double v = 0;
    const bool plainRule = c.prefix.empty() && c.suffix.empty() && c.style != ssFinancial;
    if (!(b & kHaveFacts) && plainRule && PlainNumber(s, seps_, v)) {
      values();
      b |= kHaveFacts | kNumType | kNumeric | kHaveNum | kNumConv;
      // Only a minus can be a separator in a plain number.
      if (s[0] == L'-' && seps_.date == L'-') b |= kDateSep;
      if (s[0] == L'-' && seps_.time == L'-') b |= kTimeSep;
      c.num[i] = v;
      if (IsCheck(col, row)) b = (b & ~kKindMask) | kCheck;
      return;
    }
    if ((need & kHaveFacts) && !(b & kHaveFacts)) b |= kHaveFacts | Facts(col, row, s);
    if ((need & kHaveNum) && !(b & kHaveNum)) {
      values();
      NumberRule(s, c.prefix, c.suffix, c.style == ssFinancial, c.num[i], b);
      b |= kHaveNum;
    }
  }

  bool IsCheck(Integer col, Integer row) {
    if (!g_.FindCellProperties(col, row)) return false;
    const TCellType t = g_.GetCellType(col, row);
    return t == ctCheckBox || t == ctDataCheckBox || t == ctVirtCheckBox || t == ctRowCheckBox;
  }

  uint32_t Facts(Integer col, Integer row, const UnicodeString& s) {
    uint32_t f = 0;
    const size_t datePos = s.find(seps_.date), timePos = s.find(seps_.time);
    if (datePos != UnicodeString::npos) f |= kDateSep;
    if (timePos != UnicodeString::npos) f |= kTimeSep;
    // A text that starts with none of the characters a number starts with is
    // no number (IsType answers atString for it).
    const wchar_t c0 = s.empty() ? L' ' : s[0];
    const bool mayBeNumber = ZezOdor::IsNumChar(c0) || c0 == L'-' || c0 == L'+' || c0 == seps_.tsep || c0 == seps_.dsep;
    if (mayBeNumber && IsNumberType(ZezOdor::IsType(s))) f |= kNumType;
    if (IsCheck(col, row)) return f | kCheck;
    if (f & kNumType) return f | kNumeric;
    // A separator at position 2 or 3 (1-based) with numbers on both sides.
    auto inPlace = [&s](size_t p, bool& numbersAround) {
      if (p == UnicodeString::npos || p < 1 || p > 2 || s.size() <= p + 1) return false;
      numbersAround = ZezOdor::IsNumChar(s[p - 1]) && ZezOdor::IsNumChar(s[p + 1]);
      return true;
    };
    bool around = false;
    if (inPlace(datePos, around)) return f | (around ? kDateCandidate : kAlpha);
    if (inPlace(timePos, around) && around) return f | kTimeCandidate;
    return f | kAlpha;
  }

  double& Dated(TColumn& c, Integer slot, TSortStyle st) {
    const size_t i = size_t(slot);
    const bool time = st == ssTime;
    std::vector<double>& v = time ? c.time : c.date;
    const uint32_t have = time ? kHaveTime : kHaveDate;
    if (v.size() < c.text.size()) v.resize(c.text.size());
    if (!(c.bits[i] & have)) {
      v[i] = DateByStyle(*c.text[i], st);
      c.bits[i] |= have;
    }
    return v[i];
  }

  const UnicodeString& Stripped(TColumn& c, Integer col, Integer row, Integer slot) {
    const size_t i = size_t(slot);
    if (c.strip.size() < c.text.size()) c.strip.resize(c.text.size());
    if (!(c.bits[i] & kHaveStrip)) {
      c.strip[i] = g_.GetStrippedCell(col, g_.RemapRowInv(row));
      c.bits[i] |= kHaveStrip;
    }
    return c.strip[i];
  }

  int64_t ImageOf(TColumn& c, Integer col, Integer row, Integer slot) {
    const size_t i = size_t(slot);
    if (c.image.size() < c.text.size()) c.image.resize(c.text.size());
    if (!(c.bits[i] & kHaveImage)) {
      c.image[i] = g_.GetCellImageIdx(col, row);
      c.bits[i] |= kHaveImage;
    }
    return c.image[i];
  }

  bool CheckedOf(TColumn& c, Integer col, Integer row, Integer slot) {
    uint32_t& b = c.bits[size_t(slot)];
    if (!(b & kHaveCheck)) {
      bool state = false;
      if (!g_.GetCheckBoxState(col, g_.RemapRowInv(row), state)) state = false;
      b |= kHaveCheck | (state ? kChecked : 0);
    }
    return b & kChecked;
  }

  // The comparison of two read cells in a decided style.
  Integer StyleCompare(TColumn& c, Integer col, Integer r1, Integer r2, Integer a, Integer b, TSortStyle st,
                       TSortDirection sd) {
    const UnicodeString& s1 = *c.text[size_t(a)];
    const UnicodeString& s2 = *c.text[size_t(b)];
    bool e1 = s1.empty(), e2 = s2.empty();
    switch (st) {
      case ssNumeric:
      case ssFinancial:
        Read(c, col, r1, a, kHaveNum);
        Read(c, col, r2, b, kHaveNum);
        e1 = c.bits[size_t(a)] & kNumEmpty;
        e2 = c.bits[size_t(b)] & kNumEmpty;
        break;
      case ssHTML:
        e1 = Stripped(c, col, r1, a).empty();
        e2 = Stripped(c, col, r2, b).empty();
        break;
      default: break;
    }
    if (s_.IgnoreBlanks && e1 != e2) return BlankResult(e1, sd, s_.BlankPos);
    switch (st) {
      case ssNumeric:
      case ssFinancial:
        return CompareNumbers(c.num[size_t(a)], c.bits[size_t(a)] & kNumConv, c.num[size_t(b)],
                              c.bits[size_t(b)] & kNumConv);
      case ssAlphaNoCase: return CompareAsciiNoCase(s1, s2);
      case ssAnsiAlphaCase: return Sign(AnsiCompareStr(s1, s2));
      case ssAnsiAlphaNoCase: return Sign(AnsiCompareText(s1, s2));
      case ssNatural: return Sign(ZezOdor::StrCmpLogicalW(s1.c_str(), s2.c_str()));
      case ssHTML: return CompareOrdinal(c.strip[size_t(a)], c.strip[size_t(b)]);
      case ssDate:
      case ssDateTime:
      case ssTime:
      case ssShortDateEU:
      case ssShortDateUS:
      case ssVarDate: {
        const double d1 = Dated(c, a, st), d2 = Dated(c, b, st);
        return Sign(d1, d2);
      }
      case ssImages: return Sign(ImageOf(c, col, r1, a), ImageOf(c, col, r2, b));
      case ssCheckBox: return Integer(CheckedOf(c, col, r1, a)) - Integer(CheckedOf(c, col, r2, b));
      case ssCustom: {
        Integer res = 0;
        if (g_.OnCustomCompare) g_.OnCustomCompare(&g_, s1, s2, res);
        return res;
      }
      case ssRaw: {
        Integer res = 0;
        if (g_.OnRawCompare) g_.OnRawCompare(&g_, col, r1, r2, res);
        return res;
      }
      default: return CompareOrdinal(s1, s2);
    }
  }

  // Compare of the first sort column from the entries themselves where the
  // pair takes a plain style.
  Integer PrimaryCompare(TColumn& c, const TSortEntry& x, const TSortEntry& y) {
    const TSortStyle st = Resolve(c.style, x.bits, y.bits);
    switch (st) {
      case ssNumeric:
      case ssFinancial:
        if (!((x.bits & y.bits) & kHaveNum)) break;
        {
          const bool e1 = x.bits & kNumEmpty, e2 = y.bits & kNumEmpty;
          if (s_.IgnoreBlanks && e1 != e2) return BlankResult(e1, primarySd_, s_.BlankPos);
          return CompareNumbers(x.num, x.bits & kNumConv, y.num, y.bits & kNumConv);
        }
      case ssAlphabetic:
      case ssAlphaCase: {
        const bool e1 = x.text->empty(), e2 = y.text->empty();
        if (s_.IgnoreBlanks && e1 != e2) return BlankResult(e1, primarySd_, s_.BlankPos);
        return CompareOrdinal(*x.text, *y.text);
      }
      default: break;
    }
    return StyleCompare(c, primaryCol_, x.row, y.row, x.row, y.row, st, primarySd_);
  }

  bool HasTies() const {
    return s_.Full && (indexed_ ? g_.GetSortIndexes()->GetCount() > 1 : primaryCol_ <= lastCol_ - 1);
  }

  // The order of two rows whose first sort column compares equal.
  Integer TieOrder(Integer r1, Integer r2) {
    if (!HasTies()) return 0;
    if (indexed_) return Sign(CompareLineIndexed(1, r1, r2));
    return g_.SortDir * Sign(CompareLine(primaryCol_ + 1, r1, r2, lastCol_));
  }

  // Negative when x sorts before y.
  Integer OrderOf(TColumn& c, const TSortEntry& x, const TSortEntry& y) {
    const Integer r = primaryIgnored_ ? 0 : Sign(PrimaryCompare(c, x, y));
    if (r == 0) return TieOrder(x.row, y.row);
    return indexed_ ? (primaryDesc_ ? -r : r) : g_.SortDir * r;
  }

  TZorOdudazEviv& g_;
  TSortSettings& s_;
  TSeparators seps_;
  UnicodeString buffer_;
  Integer lastCol_ = 0, rows_ = 0;
  std::vector<std::unique_ptr<TColumn>> columns_;  // by column + 1; they stay where they are
  std::map<Integer, std::unique_ptr<TColumn>> farColumns_;  // columns past the grid's
  bool indexed_ = false, primaryDesc_ = false, primaryIgnored_ = false;
  Integer primaryCol_ = -1;
  TSortDirection primarySd_ = sdAscending;
  TZorOdudazEviv::TSortLists* kept_;
};

}  // namespace

// ---- comparisons -------------------------------------------------------------------------

const UnicodeString& TZorOdudazEviv::CellTextRef(Integer c, Integer r, UnicodeString& Buffer, bool Display,
                                                 bool Blocks) {
  static const UnicodeString empty;
  if (c < 0 || r < 0) return empty;
  if (!Display) return TStringGrid::GetCells(c, r);
  // A covered cell reads its block as the view shows it, as GetCellEx does:
  // its offsets count real rows, and the stored base may be hidden.
  if (TCellProperties* cp = Blocks ? FindCellProperties(c, r) : nullptr; cp && !cp->FIsBaseCell) {
    const TPoint b = ShownBlock(c, r).Base;
    c = b.X;
    r = b.Y;
  }
  const UnicodeString& stored = TStringGrid::GetCells(c, r);
  if (r >= FNormalRowCount || DisplayLeavesText(c, r)) return stored;
  Buffer.assign(stored);
  DisplayText(c, r, Buffer);
  return Buffer == stored ? stored : Buffer;
}

Integer TZorOdudazEviv::Compare(Integer Col, Integer ARow1, Integer ARow2, TSortDirection sd) {
  return TSorter(*this).Compare(Col, ARow1, ARow2, sd);
}

Integer TZorOdudazEviv::CompareLine(Integer Col, Integer ARow1, Integer ARow2) {
  return TSorter(*this).CompareLine(Col, ARow1, ARow2, GetColCountEx() - 1);
}

Integer TZorOdudazEviv::CompareLineIndexed(Integer Colidx, Integer ARow1, Integer ARow2) {
  if (Colidx < 0 || Colidx >= FSortIndexes->GetCount()) return 0;
  return TSorter(*this).CompareLineIndexed(Colidx, ARow1, ARow2);
}

TColumnType TZorOdudazEviv::ColumnType(Integer Col) {
  const Integer r = TStringGrid::GetFixedRows();
  if (HasCheckBox(Col, r) && HasCheckBox(Col, r + 1)) return ctBoolean;
  const TAutoType t1 = ZezOdor::IsType(GetCellEx(Col, r)), t2 = ZezOdor::IsType(GetCellEx(Col, r + 1));
  if (t1 != t2) return ctAlpha;
  switch (t1) {
    case atNumeric: return ctNumeric;
    case atFloat: return ctFloat;
    case atDate: return ctDate;
    case atTime: return ctTime;
    default: return ctAlpha;
  }
}

bool TZorOdudazEviv::SortLine(Integer Col, Integer ARow1, Integer ARow2) {
  SortDir = FSortSettings->Direction == sdAscending ? 1 : -1;
  const Integer last = GetColCountEx() + FNumHidden - 1;
  TSorter sorter(*this);
  for (; Col <= last; ++Col) {
    const Integer r = sorter.Compare(Col, ARow1, ARow2, FSortSettings->Direction);
    if (r == SortDir) {
      SortSwapRows(ARow1, ARow2);
      return true;
    }
    if (r != 0) return false;
  }
  return false;
}

// ---- moving rows into their sorted places ---------------------------------------------------

namespace {
// A placing of rows: the row From[i] goes to At[i] (From holds the same
// rows as At, in another order).
struct TPlacing {
  const std::vector<Integer>& At;
  const std::vector<Integer>& From;
  std::vector<uint64_t>* kept;  // a list to work in (or none)
  Integer lo, hi;
  bool contiguous;  // At is every row of lo .. hi
  TPlacing(const std::vector<Integer>& at, const std::vector<Integer>& from, std::vector<uint64_t>* Kept = nullptr)
      : At(at), From(from), kept(Kept) {
    const auto [mn, mx] = std::minmax_element(At.begin(), At.end());
    lo = *mn;
    hi = *mx;
    contiguous = At.size() == size_t(hi - lo + 1);
  }

  // New value at At[i] := old value at From[i], for any indexable list.
  template <class Get, class Put>
  void Move(Get get, Put put) const {
    using T = decltype(get(0));
    std::vector<T> tmp;
    tmp.reserve(From.size());
    for (Integer r : From) tmp.push_back(get(r));
    for (size_t i = 0; i < At.size(); ++i) put(At[i], std::move(tmp[i]));
  }

  // The same for a whole vector. Places in order (a sort's) are filled in
  // place (a new list of the rows' size costs more in fresh memory under
  // Wine than the moves); other places that fill most of it by one pass that
  // gathers each place's row into a new list, reading ahead so that the
  // reads overlap.
  template <class T>
  void MoveAll(std::vector<T>& v) const {
    if (!contiguous || At.size() * 2 < v.size() || size_t(hi) >= v.size()) {
      Move([&v](Integer r) { return std::move(v[size_t(r)]); }, [&v](Integer r, T x) { v[size_t(r)] = std::move(x); });
      return;
    }
    if (std::adjacent_find(At.begin(), At.end(), [](Integer a, Integer b) { return b != a + 1; }) == At.end()) {
      Permute(v);
      return;
    }
    std::vector<T> moved(v.size());
    for (size_t r = 0; r < v.size(); ++r)
      if (r < size_t(lo) || r > size_t(hi)) moved[r] = std::move(v[r]);
    constexpr size_t kAhead = 24;
    for (size_t i = 0; i < At.size(); ++i) {
      if (i + kAhead < From.size()) Prefetch(&v[size_t(From[i + kAhead])]);
      moved[size_t(At[i])] = std::move(v[size_t(From[i])]);
    }
    v.swap(moved);
  }

  // Asks for both cache lines a value may straddle.
  template <class T>
  static void Prefetch(const T* x) {
    const char* p = reinterpret_cast<const char*>(x);
    __builtin_prefetch(p);
    if (sizeof(T) > 1) __builtin_prefetch(p + sizeof(T) - 1);
  }

  // The places lo + i, each taking the value at From[i], in place. Walking
  // the permutation's cycles reads the values scattered, one after another
  // (each step waits for the last); instead each value first goes to its
  // group of 1024 places by swaps along the groups (each group fills from
  // its start, so the next free place of every group is asked for ahead and
  // close at hand when a value comes), then to its place within its group,
  // whose values are near each other. Each value carries its new place
  // along, in a kept list.
  template <class T>
  void Permute(std::vector<T>& v) const {
    const size_t n = From.size();
    T* w = v.data() + lo;
    std::vector<uint64_t> scratch = TakeList(kept);
    scratch.resize(n);
    uint64_t* to = scratch.data();
    for (size_t i = 0; i < n; ++i) to[size_t(From[i] - lo)] = i;
    constexpr int kGroupBits = 10;
    constexpr size_t kGroup = size_t(1) << kGroupBits;
    if (n > 2 * kGroup) {
      const size_t groups = (n + kGroup - 1) / kGroup;
      std::vector<size_t> next(groups);
      for (size_t g = 0; g < groups; ++g) next[g] = g * kGroup;
      for (size_t g = 0; g < groups; ++g) {
        const size_t end = std::min(n, (g + 1) * kGroup);
        for (size_t& i = next[g]; i < end; ++i) {
          size_t d = size_t(to[i] >> kGroupBits);
          if (d == g) continue;
          T x = std::move(w[i]);
          uint64_t tx = to[i];
          do {
            const size_t j = next[d]++;
            if (j + 1 < n) {
              Prefetch(&w[j + 1]);
              Prefetch(&to[j + 1]);
            }
            std::swap(x, w[j]);
            std::swap(tx, to[j]);
            d = size_t(tx >> kGroupBits);
          } while (d != g);
          w[i] = std::move(x);
          to[i] = tx;
        }
      }
    }
    // Within the groups; the next group is asked for while this one moves.
    for (size_t i = 0; i < n; ++i) {
      if (i + kGroup < n) {
        Prefetch(&w[i + kGroup]);
        Prefetch(&to[i + kGroup]);
      }
      while (to[i] != i) {
        const size_t j = size_t(to[i]);
        std::swap(w[i], w[j]);
        std::swap(to[i], to[j]);
      }
    }
    KeepList(kept, scratch, n);
  }

  // The same for a list whose rows hold their own places (the
  // cross-reference before the first sort, and after an unsort): the rows
  // take From as it is, read in order, where moving them along the
  // permutation's cycles reads them scattered. False (and nothing moved)
  // for any other list.
  bool MoveIfOwnPlaces(std::vector<Integer>& v) const {
    for (Integer r : At)
      if (size_t(r) >= v.size() || v[size_t(r)] != r) return false;
    for (size_t i = 0; i < At.size(); ++i) v[size_t(At[i])] = From[i];
    return true;
  }

  // Whether the placing changes anything in v (not when the values of its
  // rows are all equal).
  template <class T>
  bool Changes(const std::vector<T>& v) const {
    for (size_t i = 1; i < At.size(); ++i)
      if (v[size_t(At[i])] != v[size_t(At[0])]) return true;
    return false;
  }
};
}  // namespace

void TZorOdudazEviv::PlaceSortedRows(const std::vector<Integer>& At, const std::vector<Integer>& From) {
  if (At.empty() || At == From) return;
  // Every sort places its rows here, also one the program calls by itself
  // (QuickSort): an open edit goes with its record.
  auto follow = FollowEdit();
  NoteContentChange();
  const TPlacing placing(At, From, &FSortLists.Words);
  const Integer top = placing.hi;
  if (FSortRowXRef->GetCount() > top)
    FSortRowXRef->EditAll([&](std::vector<Integer>& v) {
      if (!placing.MoveIfOwnPlaces(v)) placing.MoveAll(v);
    });
  if (FUseEnabledRows) {
    if (FEnabledRows->GetCount() <= top) FEnabledRows->SetCount(top + 1);
    placing.Move([this](Integer r) { return FEnabledRows->GetInteger(r); },
            [this](Integer r, Integer v) { FEnabledRows->SetInteger(r, v); });
  }
  if (FData.size() <= size_t(top)) FData.resize(size_t(top) + 1);
  if (FSortSettings->SingleColumn) {
    const size_t col = size_t(std::max(FSortSettings->Column, 0));
    // The column's cells go to other records: an edit open on one of them
    // goes with its cell, so its text lands where the cell's text went.
    if (EditMode && FEdit.IsOpen() && FEdit.Col() == Integer(col)) {
      const Integer r = EditRecordRow();
      for (size_t i = 0; i < From.size(); ++i)
        if (From[i] == r) {
          FEdit.CellMovedTo(At[i], RowKey(At[i]));
          break;
        }
    }
    // A node is the graphic of its row's cell in the node column: sorting
    // that column moves it, and a row that gets or loses a contracted node
    // folds or unfolds its merged blocks as contracting does.
    const bool nodes = FNumNodes > 0 && Integer(col) == FCellNode->GetNodeColumn();
    auto folded = [this](Integer r) { return IsNode(r) && GetNodeState(r); };
    std::vector<bool> before;
    if (nodes)
      for (Integer r : At) before.push_back(folded(r));
    // The column's objects move on their own: pending levels are made the
    // properties they stand for first.
    if (Integer(col) == FPendingCol) MakeAllPendingProperties();
    for (Integer r : At) {
      if (FData[size_t(r)].Texts.size() <= col) FData[size_t(r)].Texts.resize(col + 1);
      if (FData[size_t(r)].Objects.size() <= col) FData[size_t(r)].Objects.resize(col + 1);
    }
    placing.Move([&](Integer r) { return std::move(FData[size_t(r)].Texts[col]); },
            [&](Integer r, UnicodeString v) { FData[size_t(r)].Texts[col] = std::move(v); });
    placing.Move([&](Integer r) { return FData[size_t(r)].Objects[col]; },
            [&](Integer r, TObject* v) { FData[size_t(r)].Objects[col] = v; });
    for (size_t i = 0; i < before.size(); ++i)
      if (const bool now = folded(At[i]); now != before[i])
        for (Integer c = 0; c < GetAllColCount(); ++c)
          if (TCellProperties* cp = FindCellProperties(c, At[i])) cp->FMergeCollaps = now;
    if (FUndoRedo) FUndoRedo->CellsMoved(Integer(col), At, From);
    InvalidateGrid();
    return;
  }
  placing.MoveAll(FData.Flat());
  const bool heights = placing.Changes(FRowHeights);
  if (heights) placing.MoveAll(FRowHeights);
  if (heights) {
    LayoutChanged();
    RowHeightsChanged();
  }
  // Old place to new place, for the lists that hold row numbers.
  auto newPlaces = [&] {
    std::vector<Integer> to(size_t(GetRowCountEx()), -1);
    for (size_t i = 0; i < At.size(); ++i) to[size_t(From[i])] = At[i];
    return to;
  };
  if (FMouseActions->DisjunctRowSelect && FNavigation->MoveRowOnSort) {
    const bool real = NumHiddenRows() > 0;
    auto index = [&](Integer r) { return real ? RemapRowInv(r) : r; };
    if (FRowSelect->GetCount() <= index(top)) FRowSelect->SetCount(index(top) + 1);
    placing.Move([&](Integer r) { return FRowSelect->GetItems(index(r)); },
            [&](Integer r, void* v) { FRowSelect->SetItems(index(r), v); });
    const std::vector<Integer> to = newPlaces();
    for (Integer i = 0; i < FSelectedRows->GetCount(); ++i) {
      const Integer v = FSelectedRows->GetInteger(i);
      if (v >= 0 && v < Integer(to.size()) && to[size_t(v)] >= 0) FSelectedRows->SetInteger(i, to[size_t(v)]);
    }
  }
  if (FShowModified->Enabled) {
    if (FModifiedRows->GetCount() <= top) FModifiedRows->SetCount(top + 1);
    placing.Move([this](Integer r) { return FModifiedRows->GetInteger(r); },
            [this](Integer r, Integer v) { FModifiedRows->SetInteger(r, v); });
  }
  // Controls placed in cells go with their rows; the list holds real rows,
  // and hidden rows keep their places.
  if (FNumCellControls > 0) {
    const std::vector<Integer> to = newPlaces();
    ForEachCellControl([&](Integer, TControlItem* item, TControl*) {
      if (IsHiddenRow(item->FY)) return;
      const Integer d = RemapRow(item->FY);
      if (d >= 0 && d < Integer(to.size()) && to[size_t(d)] >= 0) item->FY = RemapRowInv(to[size_t(d)]);
    });
    CellControlsUpdate(false);
  }
  for (size_t i = 0; i < At.size(); ++i)
    if (From[i] == SortRow) {
      SortRow = At[i];
      break;
    }
  InvalidateGrid();
}

void TZorOdudazEviv::SortSwapRows(Integer ARow1, Integer ARow2) {
  if (ARow1 < 0 || ARow2 < 0 || ARow1 == ARow2 || ARow1 >= GetRowCountEx() || ARow2 >= GetRowCountEx()) return;
  PlaceSortedRows({ARow1, ARow2}, {ARow2, ARow1});
}

void TZorOdudazEviv::InitSortXRef() {
  FSortRowXRef->Clear();
  for (Integer r = 0; r < GetRowCountEx(); ++r) FSortRowXRef->Insert(r, r);
}

// ---- the sorts ------------------------------------------------------------------------------

namespace {
std::vector<Integer> Span(Integer Left, Integer Right, std::vector<Integer> rows = {}) {
  rows.clear();
  if (Right >= Left) rows.reserve(size_t(Right - Left + 1));
  for (Integer r = Left; r <= Right; ++r) rows.push_back(r);
  return rows;
}
}  // namespace

void TZorOdudazEviv::SortRanges(const std::vector<std::pair<Integer, Integer>>& Ranges, bool Indexed, Integer Col) {
  SortDir = FSortSettings->Direction == sdAscending ? 1 : -1;
  TSorter sorter(*this, &FSortLists);
  std::vector<Integer> at, from;
  for (const auto& [left, right] : Ranges) {
    std::vector<Integer> rows = Span(std::max(left, 0), std::min(right, GetRowCountEx() - 1),
                                     at.empty() ? TakeList(&FSortLists.At) : std::vector<Integer>());
    std::vector<Integer> order = sorter.Order(rows, Indexed, Col);
    // One range (a whole sort) hands its lists over rather than copy them.
    if (at.empty()) {
      at = std::move(rows);
      from = std::move(order);
      continue;
    }
    at.insert(at.end(), rows.begin(), rows.end());
    from.insert(from.end(), order.begin(), order.end());
  }
  // Column 0 keeps its place with NormalCellsOnly and fixed columns.
  std::vector<std::pair<UnicodeString, TObject*>> col0;
  const bool keep0 = FSortSettings->NormalCellsOnly && TStringGrid::GetFixedCols() > 0;
  // Column 0's objects stay while the rows move: its pending levels too.
  if (keep0 && FPendingCol == 0) MakeAllPendingProperties();
  if (keep0)
    for (Integer r : at) col0.emplace_back(GetGridCell(0, r), GetGridObject(0, r));
  SplitBlocksPartedBy(at, from, keep0);
  PlaceSortedRows(at, from);
  if (keep0) {
    for (size_t i = 0; i < at.size(); ++i) {
      SetGridCell(0, at[i], col0[i].first);
      SetGridObject(0, at[i], col0[i].second);
    }
    // Column 0 stayed: changes there stay with their cells.
    if (FUndoRedo && (!FSortSettings->SingleColumn || FSortSettings->Column <= 0)) FUndoRedo->CellsMoved(0, from, at);
  }
  KeepList(&FSortLists.At, at, at.size());
  KeepList(&FSortLists.From, from, from.size());
}

void TZorOdudazEviv::SplitBlocksPartedBy(const std::vector<Integer>& At, const std::vector<Integer>& From, bool Keep0) {
  if (GetMergeCount() <= 0 || At == From) return;
  // Where each display row goes; rows the sort leaves stay.
  std::vector<Integer> to(static_cast<size_t>(GetRowCountEx()));
  for (size_t r = 0; r < to.size(); ++r) to[r] = Integer(r);
  std::vector<Integer> real;
  for (size_t i = 0; i < At.size(); ++i) {
    to[size_t(From[i])] = At[i];
    if (At[i] != From[i]) real.push_back(ViewRealRow(From[i]));
  }
  // The columns that move with their rows: one with SingleColumn, and
  // never column 0 while it keeps its place.
  const bool single = FSortSettings->SingleColumn;
  const Integer only = std::max(FSortSettings->Column, 0);
  auto moves = [&](Integer c) { return single ? c == only : !(Keep0 && c == 0); };
  // A block goes with the sort when all of it moves as one: all its columns
  // moving or none, every row of it shown and carried by the same distance
  // onto real rows one after another (hidden rows keep their places). Any
  // other block the sort would cut is split first, hidden cells too, every
  // cell keeping its own text.
  SplitBlocksOfRows(real, moves, [&](TPoint b, Integer sx, Integer sy) {
    // With SingleColumn the cells move to other records: a block over them
    // would stand over records it was never merged over.
    if (single) return false;
    for (Integer j = b.X; j <= b.X + sx; ++j)
      if (moves(j) != moves(b.X)) return false;
    const Integer top = ViewShowsRow(b.Y) ? ViewShownRow(b.Y) : -1;
    for (Integer k = 0; k <= sy; ++k) {
      const Integer d = top + k;
      if (top < 0 || !ViewShowsRow(b.Y + k) || ViewShownRow(b.Y + k) != d || d >= Integer(to.size()) ||
          to[size_t(d)] - d != to[size_t(top)] - top || ViewRealRow(to[size_t(d)]) != ViewRealRow(to[size_t(top)]) + k)
        return false;
    }
    return true;
  });
}

void TZorOdudazEviv::QuickSort(Integer Col, Integer Left, Integer Right) { SortRanges({{Left, Right}}, false, Col); }

void TZorOdudazEviv::QuickSortIndexed(Integer Left, Integer Right) {
  if (FSortIndexes->GetCount() > 0) SortRanges({{Left, Right}}, true, -1);
}

void TZorOdudazEviv::SortByColumn(Integer Col) {
  if (GetRowCountEx() < 2) return;
  FSortSettings->Column = Col;
  QSort();
}

void TZorOdudazEviv::Sort(Integer Column, TSortDirection Direction) {
  FSortSettings->Column = Column;
  FSortSettings->Direction = Direction;
  QSort();
  if (FNumCellControls > 0) CellControlsUpdate(false);
}

// The frame of every sort: the cross-reference, the update lock, the current
// row (which follows its data with MoveRowOnSort) and the top row.
void TZorOdudazEviv::RunSort(TSortKind Kind, const std::function<void()>& Body) {
  // The edit ends in its own record before the rows move.
  auto follow = FollowEdit();
  if (FSortRowXRef->GetCount() != GetRowCountEx()) InitSortXRef();
  const Integer topRow = GetTopRowEx(), oldRow = GetRowEx();
  const bool disjunct = FMouseActions->DisjunctRowSelect, move = FNavigation->MoveRowOnSort;
  BeginUpdate();
  auto done = ScopeExit([&] {
    if (FNavigation->KeepScrollOnSort) SetTopRowEx(topRow);
    EndUpdate();
    if (FFloatingFooter->GetVisible()) UpdateFooter();
    if (FSearchFooter->GetVisible() && FSearchPanel) UpdateSearchPanel();
  });
  SortRow = oldRow;
  Body();
  if (move && (Kind == skIndexed || !disjunct)) {
    auto entered = SetForScope(FEntered, false);
    {
      auto blocked = SetForScope(FBlockCellChanging, true);
      if (SortRow != GetRowEx()) SetRowEx(SortRow);
    }
    if (Kind != skIndexed && SortRow != oldRow && OnRowChanging) {
      bool allow = true;
      OnRowChanging(this, oldRow, SortRow, allow);
    }
    FOldRowSel = -1;
  }
  if (Kind == skSingle && !move && OnRowUpdate) OnRowUpdate(this, oldRow, GetRowEx());
}

void TZorOdudazEviv::QSort() {
  if (FSortSettings->Column < 0) return;
  FSortIndexes->Clear();
  if (SortsWithinGroups()) {
    QSortGroupInt(false);
    return;
  }
  RunSort(skSingle, [this] {
    SortRanges({{TStringGrid::GetFixedRows(), GetRowCountEx() - FFixedFooters - 1}}, false, FSortSettings->Column);
  });
}

void TZorOdudazEviv::QSortIndexed() {
  if (FSortIndexes->GetCount() == 0) throw EZevIrorError(L"No indexes specified for indexed sort");
  if (SortsWithinGroups()) {
    QSortGroupInt(true);
    return;
  }
  RunSort(skIndexed, [this] {
    SortRanges({{TStringGrid::GetFixedRows(), GetRowCountEx() - FFixedFooters - 1}}, true, -1);
  });
}

// A grouped grid is sorted within its groups, whoever sorts it: a header
// or summary row sorted among the records would stand over other records,
// which UnGroup would give its value. Grouping's own sort runs before the
// headers stand.
bool TZorOdudazEviv::SortsWithinGroups() const { return FGroupColumn >= 0 && !FIsGrouping; }

void TZorOdudazEviv::QSortGroup() { QSortGroupInt(false); }
void TZorOdudazEviv::QSortGroupIndexed() { QSortGroupInt(true); }

void TZorOdudazEviv::QSortGroupInt(bool Indexed) {
  if (Indexed && FSortIndexes->GetCount() == 0) return;
  if (!Indexed && FSortSettings->Column < 0) return;
  RunSort(skGroup, [this, Indexed] {
    const Integer first = TStringGrid::GetFixedRows(), last = GetRowCountEx() - FFixedFooters - 1;
    Integer level = -1;
    for (Integer r = first; r <= last; ++r)
      if (IsNode(r)) level = std::max(level, GetNodeLevel(r));
    if (level < 0) return;
    // The children of every expanded node of the deepest level.
    std::vector<std::pair<Integer, Integer>> ranges;
    for (Integer r = first; r <= last; ++r) {
      if (!IsNode(r) || GetNodeLevel(r) != level || GetNodeState(r)) continue;
      const Integer to = std::min(NodeBlockEnd(r) - 1, last);
      if (to - r >= 2) ranges.emplace_back(r + 1, to);
    }
    SortRanges(ranges, Indexed, FSortSettings->Column);
  });
}

void TZorOdudazEviv::QUnSort() {
  auto follow = FollowEdit();  // as in a sort
  if (FSortRowXRef->GetCount() != GetRowCountEx()) {
    InitSortXRef();
  } else {
    BeginUpdate();
    auto done = ScopeExit([this] { EndUpdate(); });
    FUnSortRowXRef->Assign(*FSortRowXRef);
    // Every row back at the place its cross-reference entry names.
    const Integer n = GetRowCountEx();
    std::vector<Integer> at = Span(0, n - 1), from = at;
    std::stable_sort(from.begin(), from.end(),
                     [this](Integer a, Integer b) { return FUnSortRowXRef->GetInteger(a) < FUnSortRowXRef->GetInteger(b); });
    std::vector<std::pair<UnicodeString, TObject*>> col0;
    const bool keep0 = FSortSettings->NormalCellsOnly && TStringGrid::GetFixedCols() > 0;
    if (keep0 && FPendingCol == 0) MakeAllPendingProperties();
    if (keep0)
      for (Integer r : at) col0.emplace_back(GetGridCell(0, r), GetGridObject(0, r));
    // A sort of one column moved that column only; so does its way back.
    SplitBlocksPartedBy(at, from, keep0);
    PlaceSortedRows(at, from);
    if (keep0) {
      for (Integer r : at) {
        SetGridCell(0, r, col0[size_t(r)].first);
        SetGridObject(0, r, col0[size_t(r)].second);
      }
      if (FUndoRedo && (!FSortSettings->SingleColumn || FSortSettings->Column <= 0)) FUndoRedo->CellsMoved(0, from, at);
    }
  }
  if (FSortSettings->IndexShow) FSortIndexes->Clear();
  FSortSettings->Column = -1;
}
