// Measuring 10,000 typical cell texts with light markup through the mini-HTML
// renderer, against DrawTextW measuring the same texts stripped of markup, in
// the same run. Prints both times and their ratio.
#include <chrono>
#include <cstdio>
#include <vector>

#include "render/RazHTMLE.h"

namespace {

// The texts are the same in every run. Steps 7 and 5 share no factor with 12, so b and c each pass
// through all twelve words, and the sequence repeats after 60 texts. For i = 2 the words are 2, 5
// and 11 and the pattern is 2, giving "<i>limit</i> offset<br>max".
std::vector<UnicodeString> CellTexts(int n) {
  static const wchar_t* words[] = {L"Parameter", L"value", L"limit", L"12.5", L"mA", L"offset", L"Gain",
                                   L"channel", L"3", L"enabled", L"Temperature", L"max"};
  std::vector<UnicodeString> texts;
  texts.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    const UnicodeString a = words[i % 12], b = words[(i * 7 + 3) % 12], c = words[(i * 5 + 1) % 12];
    switch (i % 5) {
      case 0: texts.push_back(L"<b>" + a + L"</b> " + b + L" " + c); break;
      case 1: texts.push_back(a + L" <font color=\"clRed\">" + b + L"</font>"); break;
      case 2: texts.push_back(L"<i>" + a + L"</i> " + b + L"<br>" + c); break;
      case 3: texts.push_back(a + L" " + b + L" &amp; " + c); break;
      default: texts.push_back(L"<u>" + a + L"</u> <b>" + b + L"</b> " + c); break;
    }
  }
  return texts;
}

}  // namespace

int main() {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  LOGFONTW lf{};
  // A negative height asks for the character height without internal leading. 8 points at 96 dpi
  // give 8 * 96 / 72, rounded to 11, so -11.
  lf.lfHeight = -MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72);
  wcscpy(lf.lfFaceName, L"Tahoma");
  HFONT font = CreateFontIndirectW(&lf);
  SelectObject(dc, font);

  const std::vector<UnicodeString> texts = CellTexts(10000);
  std::vector<UnicodeString> plain;
  plain.reserve(texts.size());
  // Stripped ahead of the rounds, so the baseline's time holds the measuring alone.
  for (const auto& t : texts) plain.push_back(RazHTMLE::HTMLStrip(RazHTMLE::UnFixMarkup(t, false)));

  const TRect cell(0, 0, 200, 40);
  using Clock = std::chrono::steady_clock;
  // Printed at the end, so the measured sizes are used and the compiler cannot drop the work.
  long long sumHtml = 0, sumPlain = 0;
  double bestHtml = 1e9, bestPlain = 1e9;
  for (int round = 0; round < 9; ++round) {
    auto t0 = Clock::now();
    for (const auto& t : texts) {
      // Built afresh for each text inside the timed span, so setting up and freeing these results
      // counts towards the HTML time.
      UnicodeString anchor, strip, focus, hint, cid, cv, ct;
      int xs = 0, ys = 0, links = 0, mouse = 0;
      TRect hover, ctrl;
      RazHTMLE::HTMLDrawEx(dc, t, cell, nullptr, -1, -1, -1, 0, 1, false, true, false, true, true, false, false,
                           false, L"", 1.0, clBlue, clNone, clNone, clGray, anchor, strip, focus, hint, xs, ys,
                           links, mouse, hover, ctrl, cid, cv, ct, nullptr, nullptr, nullptr, 0);
      sumHtml += xs + ys;
    }
    auto t1 = Clock::now();
    for (const auto& p : plain) {
      // DT_CALCRECT overwrites the rectangle, so each text needs a new one. Without DT_WORDBREAK
      // the width of 200 wraps nothing.
      RECT r{0, 0, 200, 40};
      DrawTextW(dc, p.c_str(), int(p.size()), &r, DT_CALCRECT | DT_NOPREFIX);
      sumPlain += r.right + r.bottom;
    }
    auto t2 = Clock::now();
    // The smallest of the nine rounds is kept for each side separately, so the two may come from
    // different rounds.
    bestHtml = Min(bestHtml, std::chrono::duration<double, std::milli>(t1 - t0).count());
    bestPlain = Min(bestPlain, std::chrono::duration<double, std::milli>(t2 - t1).count());
  }
  std::printf("texts: %zu (best of 9 rounds)\n", texts.size());
  std::printf("HTMLDrawEx measuring marked-up texts: %8.2f ms\n", bestHtml);
  std::printf("DrawTextW measuring stripped texts:   %8.2f ms\n", bestPlain);
  std::printf("ratio HTMLDrawEx / DrawTextW:         %8.2f\n", bestHtml / bestPlain);
  std::printf("(checksums %lld %lld)\n", sumHtml, sumPlain);
  // The DC goes first because the font is still selected into it.
  DeleteDC(dc);
  DeleteObject(font);
  return 0;
}
