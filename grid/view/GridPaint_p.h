// Internals of the grid's painting shared by its painting files: cheap font
// copies and a clip guard. Not for use outside grid/view/.
#pragma once

#include <functional>

#include "vcl/Graphics.h"

namespace GridPaint {

// Copies src into dst attribute by attribute. Unlike TFont::Assign it keeps
// dst's font handle when nothing but the colour differs, so a paint that
// gives every cell the same font creates the font once.
inline void CopyFont(TFont* dst, const TFont* src) {
  if (dst == src) return;
  dst->SetPixelsPerInch(src->GetPixelsPerInch());
  dst->SetName(src->GetName());
  dst->SetHeight(src->GetHeight());
  dst->SetStyle(src->GetStyle());
  dst->SetCharset(src->GetCharset());
  dst->SetPitch(src->GetPitch());
  dst->SetOrientation(src->GetOrientation());
  dst->SetColor(src->GetColor());
}

// Stores a painting setting and repaints the control when it changed.
template <class C, class T>
void StoreAndInvalidate(C* Control, T& Field, T Value) {
  if (Field == Value) return;
  Field = Value;
  if (Control) Control->Invalidate();
}

// Fills r with the canvas's brush: a plain PatBlt while that brush is the
// one selected into the DC (every cell of a page in one colour), else
// through the canvas, which selects it.
inline void FillSolid(TCanvas* Canvas, const TRect& r) {
  const HDC dc = Canvas->GetHandle();
  if (GetCurrentObject(dc, OBJ_BRUSH) == Canvas->GetBrush()->GetHandle())
    PatBlt(dc, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, PATCOPY);
  else
    Canvas->FillRect(r);
}

// Narrows a DC's clipping to a rectangle (logical units) for the life of the
// guard and gives the DC its former clipping back on every way out.
class TClipGuard {
 public:
  TClipGuard() = default;
  TClipGuard(const TClipGuard&) = delete;
  TClipGuard& operator=(const TClipGuard&) = delete;
  ~TClipGuard() { Release(); }

  void Intersect(HDC dc, const TRect& r) {
    if (!FDC) {
      FDC = dc;
      FSaved = CreateRectRgn(0, 0, 0, 0);
      FHadClip = GetClipRgn(dc, FSaved) == 1;
    }
    IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
  }
  void Release() {
    if (!FDC) return;
    SelectClipRgn(FDC, FHadClip ? FSaved : nullptr);
    DeleteObject(FSaved);
    FDC = nullptr;
  }

 private:
  HDC FDC = nullptr;
  HRGN FSaved = nullptr;
  bool FHadClip = false;
};

// One line of plain text that needs no layout (no tabs or line breaks; in
// word-wrap mode one that fits) comes out of DrawTextEx exactly as
// ExtTextOut draws it at the aligned position; drawing it so saves the
// layout pass on every plain cell. False: nothing drawn, lay it out.
// Font: the font the caller knows to be selected into dc, or null. With it,
// during a paint pass, a left-aligned line takes its height and whether it
// fits from metrics read once per font instead of measuring every line.
bool DrawLineFast(HDC dc, const wchar_t* s, Integer n, const TRect& r, UINT flags, HFONT font = nullptr);

// A grid's paint pass, for the answers painting may keep for its length
// (the metrics of a font). Passes may nest; each start and end forgets
// what was kept, so a hook that paints another grid costs only a measure.
class TPaintPass {
 public:
  TPaintPass();
  ~TPaintPass();
  TPaintPass(const TPaintPass&) = delete;
  TPaintPass& operator=(const TPaintPass&) = delete;
};

// A fill that depends only on its size and its parameters (gradients, the
// selection box): drawn once into a bitmap and copied to every rectangle of
// the same size and parameters, with the same pixels as drawing it there.
// Draw must stay inside the rectangle it is given. Key holds the
// parameters (colours, directions, kinds) that tell fills apart.
struct TFillKey {
  Integer Kind = 0;
  TColor C[8] = {};
  Integer Flags = 0;
  bool operator==(const TFillKey& o) const;
};
void CachedFill(TCanvas* Canvas, const TRect& R, const TFillKey& Key,
                const std::function<void(TCanvas* Canvas, const TRect& R)>& Draw);

}  // namespace GridPaint
