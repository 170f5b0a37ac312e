// Helpers shared by the Grids*.cpp units only: texts, timer and scroll
// constants, the walk over one axis's drawn cells, and index moves.
#pragma once

#include <algorithm>
#include <vector>

#include "vcl/Grids.h"

namespace GridsInternal {

inline const wchar_t* const kIndexOutOfRange = L"Gitterindex außerhalb des gültigen Bereichs";
inline const wchar_t* const kFixedColTooBig = L"Die Anzahl der festen Spalten muss kleiner als die Spaltenanzahl sein";
inline const wchar_t* const kFixedRowTooBig = L"Die Anzahl der festen Zeilen muss kleiner als die Zeilenanzahl sein";
inline const wchar_t* const kFixedNegative = L"Die Anzahl der festen Spalten oder Zeilen darf nicht negativ sein";
inline const wchar_t* const kNoInsertDelete = L"In Zeilen und Spalten eines Gitters kann nicht eingefügt oder gelöscht werden";

inline constexpr UINT_PTR kScrollTimer = 1;
inline constexpr UINT kScrollTimerInterval = 10;
inline constexpr Integer kScrollScale = 127;

inline Integer Step(const TGridAxisDrawInfo& a, Integer i) { return std::max(0, a.GetExtent(i) + a.EffectiveLineWidth); }

// Calls Visit(index, start) for every cell drawn on the axis: the fixed ones,
// then from the first scrolled-in cell until the client edge.
template <class F>
inline void ForVisible(const TGridAxisDrawInfo& a, F Visit) {
  Integer pos = 0;
  for (Integer i = 0; i < a.FixedCellCount && i < a.GridCellCount; ++i) {
    if (!Visit(i, pos)) return;
    pos += Step(a, i);
  }
  for (Integer i = a.FirstGridCell; i < a.GridCellCount && pos < a.GridExtent; ++i) {
    if (!Visit(i, pos)) return;
    pos += Step(a, i);
  }
}

inline TGridRect GridRect(TGridCoord A, TGridCoord B) {
  return {std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y)};
}

// The current position on the fixed 0..127 scale.
inline Integer ScalePos(Integer First, Integer Fixed, Integer Count, Integer Visible) {
  Integer range = Count - Visible - Fixed;
  if (range <= 0) return First > Fixed ? kScrollScale : 0;
  return std::clamp(MulDiv(First - Fixed, kScrollScale, range), 0, kScrollScale);
}

template <class T>
inline void MoveItem(std::vector<T>& v, Integer From, Integer To) {
  if (From < To)
    std::rotate(v.begin() + From, v.begin() + From + 1, v.begin() + To + 1);
  else if (To < From)
    std::rotate(v.begin() + To, v.begin() + From, v.begin() + From + 1);
}
template <class T>
inline void MoveItem(TGapVector<T>& v, Integer From, Integer To) {
  if (From < To)
    v.Rotate(size_t(From), size_t(From + 1), size_t(To + 1));
  else if (To < From)
    v.Rotate(size_t(To), size_t(From), size_t(From + 1));
}

// Moves the Count items from From past the end of the first Size items, the
// last of them first: where Count moves of item From to Size - 1, Size - 2,
// ... put them.
template <class T>
inline void MoveToEnd(std::vector<T>& v, Integer From, Integer Count, Integer Size) {
  std::rotate(v.begin() + From, v.begin() + From + Count, v.begin() + Size);
  std::reverse(v.begin() + Size - Count, v.begin() + Size);
}
template <class T>
inline void MoveToEnd(TGapVector<T>& v, Integer From, Integer Count, Integer Size) {
  v.Rotate(size_t(From), size_t(From + Count), size_t(Size));
  for (Integer a = Size - Count, b = Size - 1; a < b; ++a, --b) v.Swap(size_t(a), size_t(b));
}

// Where an index ends up when the line From moves to To.
inline Integer MovedIndex(Integer I, Integer From, Integer To) {
  if (I == From) return To;
  if (From < To && I > From && I <= To) return I - 1;
  if (To < From && I >= To && I < From) return I + 1;
  return I;
}

}  // namespace GridsInternal
