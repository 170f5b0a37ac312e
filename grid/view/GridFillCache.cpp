// The cache of fills that depend only on their size and parameters: the
// gradient of every header cell of one size is drawn once and copied.
#include <algorithm>
#include <cstdint>
#include <list>
#include <memory>

#include "grid/view/GridPaint_p.h"

namespace GridPaint {

bool TFillKey::operator==(const TFillKey& o) const {
  return Kind == o.Kind && Flags == o.Flags && std::equal(std::begin(C), std::end(C), std::begin(o.C));
}

namespace {

struct TEntry {
  TFillKey Key;
  Integer W = 0, H = 0;
  std::unique_ptr<TBitmap> Bitmap;
};

constexpr size_t kEntries = 32;
constexpr Integer kMaxArea = 256 * 1024;

}  // namespace

void CachedFill(TCanvas* Canvas, const TRect& R, const TFillKey& Key,
                const std::function<void(TCanvas* Canvas, const TRect& R)>& Draw) {
  const Integer w = R.Width(), h = R.Height();
  if (w <= 0 || h <= 0) return;
  // A cell of any size a program sets: the area of a wide cell is beyond an
  // Integer, and it is drawn straight onto the canvas.
  if (int64_t(w) * h > kMaxArea) {
    Draw(Canvas, R);
    return;
  }
  static std::list<TEntry> cache;  // most recently used first
  auto it = std::find_if(cache.begin(), cache.end(),
                         [&](const TEntry& e) { return e.W == w && e.H == h && e.Key == Key; });
  if (it == cache.end()) {
    if (cache.size() >= kEntries) cache.pop_back();
    TEntry e;
    e.Key = Key;
    e.W = w;
    e.H = h;
    e.Bitmap = std::make_unique<TBitmap>();
    e.Bitmap->SetPixelFormat(pf32bit);
    e.Bitmap->SetSize(w, h);
    Draw(e.Bitmap->GetCanvas(), TRect(0, 0, w, h));
    cache.push_front(std::move(e));
    it = cache.begin();
  } else if (it != cache.begin()) {
    cache.splice(cache.begin(), cache, it);
    it = cache.begin();
  }
  BitBlt(Canvas->GetHandle(), R.Left, R.Top, w, h, it->Bitmap->GetCanvas()->GetHandle(), 0, 0, SRCCOPY);
}

}  // namespace GridPaint
