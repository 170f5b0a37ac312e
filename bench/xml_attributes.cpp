// The plain XML reader on one element of many attributes, `<r a0="v" ...
// aN="v"/>`, at N and at four times N attributes in the same run: the time
// per attribute at four times the attributes against the time per attribute
// at N. A reader linear in the document keeps it near 1; one that compares
// each name with every earlier one makes it near 4.
//   bench_xml_attributes.exe [attributes]   (default 15000)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_goal.h"
#include "vcl/XMLDoc.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string Element(int n) {
  std::string s = "<r";
  for (int i = 0; i < n; ++i) s += " a" + std::to_string(i) + "=\"v\"";
  return s + "/>";
}

// The best of three reads, in seconds; the attributes read as a check.
double Read(const std::string& doc, size_t& attributes) {
  double best = 1e9;
  for (int round = 0; round < 3; ++round) {
    TXMLNodeCopy root;
    const auto t0 = Clock::now();
    const bool read = XMLDoc::ReadPlainDocument(doc, root);
    const auto t1 = Clock::now();
    attributes = read ? root.Attributes.size() : 0;
    best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15000;
  const std::string small = Element(n), large = Element(4 * n);
  size_t readSmall = 0, readLarge = 0;
  const double tSmall = Read(small, readSmall);
  const double tLarge = Read(large, readLarge);
  std::printf("%d attributes (%zu KB): %.4f s, %zu read\n", n, small.size() / 1024, tSmall, readSmall);
  std::printf("%d attributes (%zu KB): %.4f s, %zu read\n", 4 * n, large.size() / 1024, tLarge, readLarge);
  const bool met = BenchGoal::Print("time per attribute at four times the attributes", tLarge / (4 * tSmall), 2.0);
  return met && readSmall == size_t(n) && readLarge == size_t(4 * n) ? 0 : 1;
}
