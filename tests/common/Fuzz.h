// Deterministic mutation fuzzing for the readers of files, markup and
// expressions. A test gives seed inputs and a body that must not crash, hang
// or leave state broken; the loop feeds it mutated inputs for a fixed number
// of rounds from a fixed seed, so a run does the same work and a failure
// repeats exactly, however fast or loaded the machine. The round number and
// the input are reported when the body throws something other than what it
// declares as a clean refusal. Every round runs under a hang guard: its only
// time limit, far above what any round takes on a loaded machine.
//
// Use:
//   Fuzz::Options o; o.Seed = 7; o.Rounds = 20000;
//   o.Tokens = {"<b>", "</b>", "<a href=\"", "&amp;"};
//   Fuzz::Run(seeds, o, [&](const std::string& input) { Parse(input); });
// A long hand-run: set the environment variable PT_FUZZ_ROUNDS (and
// PT_FUZZ_SEED) to override the rounds and seed of every loop.
// For bodies that can take the whole process down (a crash inside a system
// library), PT_FUZZ_CURRENT names a file that holds each input while the body
// runs (and "<file>.round" its round number), and PT_FUZZ_SKIP starts the
// mutated rounds after that many, so a driver can save the input that
// crashed and carry on behind it (scripts/fuzz-run.sh).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/HangGuard.h"

namespace Fuzz {

// xorshift64*: small, fast and the same on every platform.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  uint64_t Next() {
    s_ ^= s_ >> 12;
    s_ ^= s_ << 25;
    s_ ^= s_ >> 27;
    return s_ * 2685821657736338717ull;
  }
  // Uniform in [0, n); n == 0 gives 0.
  size_t Below(size_t n) { return n ? size_t(Next() % n) : 0; }
  bool Chance(unsigned percent) { return Below(100) < percent; }

 private:
  uint64_t s_;
};

struct Options {
  uint64_t Seed = 1;
  int Rounds = 5000;               // mutated inputs, all of them fed
  int HangMs = 10000;              // CPU time a round may take before it counts as a hang
  size_t MaxSize = 64 * 1024;      // inputs are cut to this size
  int MaxMutations = 6;            // mutations stacked on one input
  std::vector<std::string> Tokens; // dictionary spliced into inputs
};

// Applies one random mutation to s.
inline void MutateOnce(std::string& s, Rng& r, const std::vector<std::string>& tokens) {
  static const char* const kInteresting[] = {"0", "-1", "65535", "2147483647", "-2147483648",
                                             "4294967296", "1e308", "NaN", "\"", "'", "<", ">",
                                             "&", ";", "\r\n", "\n", "\t", "\\", "%s", "%d"};
  size_t n = s.size();
  // A position next to a delimiter, where markup and syntax start and end.
  auto boundary = [&]() -> size_t {
    if (!n || r.Chance(10)) return r.Chance(50) ? 0 : n;
    for (int tries = 0; tries < 16; ++tries) {
      const size_t p = r.Below(n);
      if (std::string_view("<>\"'= ;,()[]{}&").find(s[p]) != std::string_view::npos) return p + r.Below(2);
    }
    return r.Below(n + 1);
  };
  switch (r.Below(14)) {
    case 0:  // flip a bit
      if (n) s[r.Below(n)] ^= char(1u << r.Below(8));
      break;
    case 1:  // random byte
      if (n) s[r.Below(n)] = char(r.Below(256));
      break;
    case 2: {  // insert random bytes
      size_t k = 1 + r.Below(8);
      std::string b;
      for (size_t i = 0; i < k; ++i) b += char(r.Below(256));
      s.insert(r.Below(n + 1), b);
      break;
    }
    case 3:  // delete a range
      if (n) {
        size_t p = r.Below(n);
        s.erase(p, 1 + r.Below(std::min<size_t>(n - p, 64)));
      }
      break;
    case 4:  // duplicate a range (deep nesting, long names)
      if (n) {
        size_t p = r.Below(n), k = 1 + r.Below(std::min<size_t>(n - p, 64));
        std::string piece = s.substr(p, k);
        size_t times = 1 + r.Below(r.Chance(10) ? 200 : 4);
        std::string rep;
        for (size_t i = 0; i < times; ++i) rep += piece;
        s.insert(p, rep);
      }
      break;
    case 5:  // truncate
      if (n) s.resize(r.Below(n));
      break;
    case 6:
    case 7:  // splice a dictionary token
      if (!tokens.empty()) s.insert(r.Below(n + 1), tokens[r.Below(tokens.size())]);
      break;
    case 8:  // an interesting value
      s.insert(r.Below(n + 1), kInteresting[r.Below(sizeof kInteresting / sizeof *kInteresting)]);
      break;
    case 9:  // a long run of digits or letters
    {
      std::string run(1 + r.Below(r.Chance(20) ? 4000 : 120), r.Chance(50) ? '9' : 'a');
      s.insert(r.Below(n + 1), run);
      break;
    }
    case 10:  // a dictionary token many times over (deep nesting, long names)
      if (!tokens.empty()) {
        const std::string& t = tokens[r.Below(tokens.size())];
        const size_t times = 2 + r.Below(r.Chance(20) ? 5000 : 50);
        std::string rep;
        rep.reserve(t.size() * times);
        for (size_t i = 0; i < times; ++i) rep += t;
        s.insert(r.Below(n + 1), rep);
      }
      break;
    case 11:  // a dictionary token at a delimiter
      if (!tokens.empty()) s.insert(boundary(), tokens[r.Below(tokens.size())]);
      break;
    case 12: {  // a quoted text replaced by a token, a long run or nothing
      const size_t q = n ? s.find_first_of("\"'", r.Below(n)) : std::string::npos;
      const size_t e = q == std::string::npos ? q : s.find(s[q], q + 1);
      if (e == std::string::npos) break;
      std::string v;
      if (r.Chance(40) && !tokens.empty()) v = tokens[r.Below(tokens.size())];
      else if (r.Chance(70)) v = s.substr(q + 1, e - q - 1) + std::string(1 + r.Below(r.Chance(20) ? 3000 : 60), r.Chance(50) ? '9' : 'x');
      s.replace(q + 1, e - q - 1, v);
      break;
    }
    default:  // swap two bytes
      if (n > 1) std::swap(s[r.Below(n)], s[r.Below(n)]);
      break;
  }
}

// Keeps the input of the running round in a file (see PT_FUZZ_CURRENT).
inline void Record(const char* path, int round, const std::string& input) {
  if (!path || !*path) return;
  if (FILE* f = std::fopen(path, "wb")) {
    std::fwrite(input.data(), 1, input.size(), f);
    std::fclose(f);
  }
  const std::string roundFile = std::string(path) + ".round";
  if (FILE* f = std::fopen(roundFile.c_str(), "wb")) {
    std::fprintf(f, "%d\n", round);
    std::fclose(f);
  }
}

// Tokens for XML readers: declarations and encodings, entities and
// character references, markup of every kind, namespaces, byte-order marks
// and byte sequences that are not valid UTF-8. Add the reader's own element
// names to these.
inline const std::vector<std::string>& XmlTokens() {
  static const std::vector<std::string> t = {
      "<?xml version=\"1.0\"?>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
      "<?xml version=\"1.0\" encoding=\"UTF-16\"?>", "<?xml version=\"1.1\" standalone=\"yes\"?>",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"no\"?>", "<?xml ", "?>",
      "<?xml version=\"1.09999999999999999999999999999999999\" encoding=\"UTF-8\"?>",
      "<?xml version=\"1.0\" encoding=\"Extended_UNIX_Code_Packed_Format_for_Japanese\" standalone=\"yes\"?>",
      " version=\"", " encoding=\"", " standalone=\"", "1.0", "1.0999999999999999999999999", "2.0",
      "UTF-8", "utf-16le", "windows-1252", "ISO-8859-15", "us-ascii", "Shift_JIS", "EBCDIC-US", "x-unknown",
      "ISO-10646-UCS-4", "Extended_UNIX_Code_Packed_Format_for_Japanese", "&amp;", "&lt;", "&gt;", "&quot;",
      "&apos;", "&#65;", "&#x41;", "&#0;", "&#x1F;", "&#xFFFE;", "&#xD800;", "&#1114112;", "&#99999999999;",
      "&nbsp;", "&", "&#", "<![CDATA[", "]]>", "<!--", "-->", "<?pi data?>", "<!DOCTYPE r [<!ENTITY e \"x\">]>",
      "<!DOCTYPE r SYSTEM \"r.dtd\">", "<!ENTITY", "<a>", "</a>", "<a/>", "<a x=\"1\">", " x=\"1\"", " x='",
      " xmlns=\"urn:x\"", " xmlns:p=\"urn:p\"", "<p:a>", "</p:a>", " xml:lang=\"de\"", " xml:space=\"preserve\"",
      "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF", "\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xC0\x80",
      "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF", "\x01", std::string(1, '\0'), " ", "\r\n"};
  return t;
}

// Bytes as UTF-16 units for readers of text; a 0xFF byte makes the unit
// after it a high one, so characters beyond Latin-1 turn up too.
inline std::wstring Widen(const std::string& bytes) {
  std::wstring s;
  s.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b == 0xFF && i + 1 < bytes.size()) s += wchar_t(0x2000 + static_cast<unsigned char>(bytes[++i]) * 16);
    else s += wchar_t(b);
  }
  return s;
}

inline std::string Mutate(const std::string& seed, Rng& r, const Options& o) {
  std::string s = seed;
  int k = 1 + int(r.Below(size_t(o.MaxMutations)));
  for (int i = 0; i < k; ++i) MutateOnce(s, r, o.Tokens);
  if (s.size() > o.MaxSize) s.resize(o.MaxSize);
  return s;
}

struct Result {
  int Rounds = 0;  // inputs fed to the body
};

// Feeds the seeds unchanged, then mutated inputs, to body. The body decides
// what a clean refusal is (catch it inside); anything escaping it is a fault
// and propagates to the test with the round's input attached by the caller's
// SCOPED_TRACE if it wants one. PT_FUZZ_ROUNDS / PT_FUZZ_SEED override.
inline Result Run(const std::vector<std::string>& seeds, Options o,
                  const std::function<void(const std::string&)>& body) {
  if (const char* e = std::getenv("PT_FUZZ_ROUNDS")) o.Rounds = std::atoi(e);
  if (const char* e = std::getenv("PT_FUZZ_SEED")) o.Seed = std::strtoull(e, nullptr, 10);
  const char* current = std::getenv("PT_FUZZ_CURRENT");
  const int skip = std::getenv("PT_FUZZ_SKIP") ? std::atoi(std::getenv("PT_FUZZ_SKIP")) : 0;
  HangGuard guard("a fuzz round", o.HangMs);
  Result res;
  for (const auto& s : seeds) {
    Record(current, -1, s);
    guard.Arm();
    body(s);
    ++res.Rounds;
  }
  if (seeds.empty()) return res;
  Rng r(o.Seed);
  for (int i = 0; i < o.Rounds; ++i) {
    // Skipped rounds still draw their mutations, so round i is the same input
    // whether or not the rounds before it ran.
    std::string input = Mutate(seeds[r.Below(seeds.size())], r, o);
    if (i < skip) continue;
    Record(current, i, input);
    guard.Arm();
    body(input);
    ++res.Rounds;
  }
  return res;
}

}  // namespace Fuzz
