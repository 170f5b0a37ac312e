// A library grid shown on a form, with input posted through the message loop,
// and small helpers shared by the grid tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "grid/model/ZevIror.h"
#include "vcl/test_controls_util.h"
#include "vcl/test_raises_util.h"

// Cells and points print as (x, y) in test failures.
inline void PrintTo(const TPoint& p, std::ostream* os) { *os << "(" << p.X << ", " << p.Y << ")"; }

namespace GridTest {

using ControlsTest::Pump;

// A key pressed and released at window w while modifier keys are held. Both
// the state the grid reads and the thread's keyboard state show them down,
// so the message loop turns Ctrl plus a letter into its control character
// as a keyboard does; with Alt held it is a system key.
inline void PostKeyHeldTo(HWND w, std::vector<int> held, Word vk) {
  BYTE saved[256], ks[256];
  GetKeyboardState(saved);
  std::copy(saved, saved + 256, ks);
  for (int m : held) ks[m] |= 0x80;
  SetKeyboardState(ks);
  {
    ControlsTest::KeyStateScope scope(held);
    const bool alt = std::find(held.begin(), held.end(), VK_MENU) != held.end();
    const LPARAM scan = LPARAM(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16 | (alt ? LPARAM(1) << 29 : 0);
    PostMessageW(w, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, scan | 1);
    Pump();
    PostMessageW(w, alt ? WM_SYSKEYUP : WM_KEYUP, vk, scan | 1 | (LPARAM(1) << 30) | (LPARAM(1) << 31));
    Pump();
  }
  SetKeyboardState(saved);
}

// Keys pressed and released one after another before the loop takes any,
// as a quick typist's keys queue up: each goes to the window with the focus
// when the loop takes it, the loop translates it into its character, and
// the modifiers held for it are down only from its press to its release, as
// the keyboard's state follows the keys taken.
struct TQueuedKey {
  Word vk;
  std::vector<int> held;
};
inline void PostQueuedKeys(const std::vector<TQueuedKey>& keys) {
  BYTE saved[256];
  GetKeyboardState(saved);
  const auto savedHook = Application->OnMessage;
  const auto savedState = GetKeyStateFunc;
  size_t at = 0;
  Application->OnMessage = [&](MSG& m, bool&) {
    if (m.hwnd || (m.message != WM_KEYDOWN && m.message != WM_KEYUP) || at >= keys.size()) return;
    m.hwnd = GetFocus();
    if (m.message == WM_KEYUP) {
      ++at;
      SetKeyboardState(saved);
      GetKeyStateFunc = savedState;
      return;
    }
    BYTE down[256];
    std::copy(saved, saved + 256, down);
    for (int k : keys[at].held) down[k] |= 0x80;
    SetKeyboardState(down);
    GetKeyStateFunc = [held = keys[at].held](int vk) -> SHORT {
      return std::find(held.begin(), held.end(), vk) != held.end() ? SHORT(0x8000) : SHORT(0);
    };
  };
  for (const TQueuedKey& k : keys) {
    const LPARAM scan = LPARAM(MapVirtualKeyW(k.vk, MAPVK_VK_TO_VSC)) << 16;
    PostThreadMessageW(GetCurrentThreadId(), WM_KEYDOWN, k.vk, scan | 1);
    PostThreadMessageW(GetCurrentThreadId(), WM_KEYUP, k.vk, scan | 1 | (LPARAM(1) << 30) | (LPARAM(1) << 31));
  }
  Pump();
  SetKeyboardState(saved);
  GetKeyStateFunc = savedState;
  Application->OnMessage = savedHook;
}

// A number from the environment (a seed, a count), Fallback when unset.
inline uint64_t EnvNumber(const char* name, uint64_t fallback) {
  const char* e = std::getenv(name);
  return e && *e ? std::strtoull(e, nullptr, 10) : fallback;
}

// Runs one random sequence of a model (Run(seq, log) answers the first
// disagreement, "" when none) and reports a failure: shrunk by Shorten to
// its shortest and printed with the steps done and a pasteable
// reproduction (Source). A failure that does not come again depends on
// more than the steps (a display shared with another run takes the focus),
// so it is shown as it was. Answers whether the sequence failed.
template <class Seq, class RunF, class ShortenF, class SourceF>
bool ReportFailure(const char* what, uint64_t seed, const Seq& seq, size_t (*Count)(const Seq&), RunF Run,
                   ShortenF Shorten, SourceF Source) {
  const std::string failure = Run(seq, nullptr);
  if (failure.empty()) return false;
  if (Run(seq, nullptr).empty()) {
    ADD_FAILURE() << what << " seed " << seed << " failed once and passed when run again:\n"
                  << failure << "\nreproduction:\n"
                  << Source(seq);
    return true;
  }
  const Seq small = Shorten(seq);
  std::string log;
  const std::string why = Run(small, &log);
  ADD_FAILURE() << what << " seed " << seed << " fails; shortest found (" << Count(small) << " of " << Count(seq)
                << " steps):\n"
                << log << (why.empty() ? "passed when run again; the whole sequence failed " + failure : why)
                << "\nreproduction:\n"
                << Source(small);
  return true;
}

// A failing random sequence with steps dropped while it still fails (Fails
// runs it): what the models print as their reproduction.
template <class Seq, class Steps, class Fails>
Seq ShortenSequence(Seq seq, Steps Seq::*steps, Fails fails) {
  for (bool progress = true; progress;) {
    progress = false;
    for (size_t i = (seq.*steps).size(); i-- > 0;) {
      Seq shorter = seq;
      (shorter.*steps).erase((shorter.*steps).begin() + std::ptrdiff_t(i));
      if (fails(shorter)) {
        seq = std::move(shorter);
        progress = true;
      }
    }
  }
  return seq;
}

// A focused grid of 6 columns and 12 rows on a shown form.
template <class G = TZorOdudazEviv>
struct ShownGridOf {
  ControlsTest::ShownForm form{520, 400};
  G* grid;
  HWND h;
  explicit ShownGridOf(Integer cols = 6, Integer rows = 12) {
    grid = new G(form.get());
    grid->SetParent(form.get());
    grid->SetColCount(cols);
    grid->SetRowCount(rows);
    grid->SetBounds(0, 0, 480, 360);
    h = grid->GetHandle();
    grid->SetFocus();
    Pump();
  }
  void PostKey(Word vk) {
    PostMessageW(h, WM_KEYDOWN, vk, 1);
    PostMessageW(h, WM_KEYUP, vk, 0xC0000001);
    Pump();
  }
  // A key pressed while modifier keys are held (see GridTest::PostKeyHeldTo).
  void PostKeyHeld(std::vector<int> held, Word vk) { PostKeyHeldTo(h, std::move(held), vk); }
  TPoint Cur() const { return TPoint(grid->TStringGrid::GetCol(), grid->TStringGrid::GetRow()); }
};
using ShownGrid = ShownGridOf<>;

// Errors that would reach the user (the application's handler), collected
// instead while it lives.
struct ErrorLog {
  std::vector<UnicodeString> errors;
  decltype(Application->OnException) saved = Application->OnException;
  ErrorLog() {
    Application->OnException = [this](TObject*, Exception* e) { errors.push_back(e->Message); };
  }
  ~ErrorLog() { Application->OnException = saved; }
};

// A grid that counts the requests to repaint it.
class TRepaintCountingGrid : public TZorOdudazEviv {
 public:
  using TZorOdudazEviv::TZorOdudazEviv;
  void Invalidate() override {
    ++Repaints;
    TZorOdudazEviv::Invalidate();
  }
  int Repaints = 0;
};

}  // namespace GridTest
