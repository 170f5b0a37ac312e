// Text marks and cell checking: highlight and error marks in mini-HTML
// around occurrences of a text, their removal, and checking cells through
// the attached cell checker, which may correct a text or mark its errors.
//
// The new text is always computed from the text the cell stores (the base
// cell's for a merged block), never from the text it displays: the display
// hook, links made from URLs and group counts would otherwise be written
// into the cell, once more on every run. Columns are real columns.
#include "grid/model/CellChecker.h"
#include "grid/model/ZevIror.h"
#include "render/RazHTMLE.h"

namespace {
// The tag is all that tells highlight marks from error marks, as both kinds run through the same
// MarkCells and UnMarkCells. A mark set with one tag has to be taken off with the same tag.
const wchar_t* const kHilightTag = L"hi";
const wchar_t* const kErrorTag = L"e";
}  // namespace

// Works on the string alone and touches no cell. The last argument is the one MarkCells fills with
// FullCell, so this call never asks for a full-cell match.
UnicodeString TZorOdudazEviv::HilightText(bool DoCase, const UnicodeString& S, const UnicodeString& Text) {
  return RazHTMLE::HiLight(S, Text, kHilightTag, DoCase, false);
}

UnicodeString TZorOdudazEviv::UnHilightText(const UnicodeString& S) { return RazHTMLE::UnHiLight(S, kHilightTag); }

UnicodeString TZorOdudazEviv::MarkText(bool DoCase, const UnicodeString& S, const UnicodeString& Text) {
  return RazHTMLE::HiLight(S, Text, kErrorTag, DoCase, false);
}

UnicodeString TZorOdudazEviv::UnMarkText(const UnicodeString& S) { return RazHTMLE::UnHiLight(S, kErrorTag); }

// The stored text of a cell: of its base cell when it lies in a merged block.
UnicodeString TZorOdudazEviv::StoredCellText(Integer ACol, Integer ARow) {
  const TPoint b = BaseCell(ACol, ARow);
  return GetGridCell(b.X, b.Y);
}

// Bounds are inclusive real columns and rows. Negative starts are raised to 0 but the ends are
// taken as given, so marking the single cell in column -1 loops from 0 to -1 and does nothing. The
// upper ends are not checked against the grid: callers pass ends that exist, as MarkRange does.
void TZorOdudazEviv::MarkCells(const UnicodeString& s, const UnicodeString& tag, bool DoCase, Integer FromCol,
                               Integer FromRow, Integer ToCol, Integer ToRow, bool FullCell) {
  const UnicodeString h = RazHTMLE::FixMarkup(s, false);
  // Marks what the cells hold, never the user's typing.
  auto follow = FollowEdit();
  for (Integer r = std::max(FromRow, 0); r <= ToRow; ++r)
    for (Integer c = std::max(FromCol, 0); c <= ToCol; ++c) {
      // StoredCellText answers with the base cell's text for every cell of a merged block. Without
      // this test a block of 2 by 2 cells would have its one text processed four times.
      if (!IsBaseCell(c, r)) continue;
      const UnicodeString text = StoredCellText(c, r);
      const UnicodeString t = RazHTMLE::HiLight(text, h, tag, DoCase, FullCell);
      // Cells without a match are not written, so SetCellEx runs just for texts that really
      // change.
      if (t != text) SetCellEx(c, r, t);
    }
}

// Walks the range as MarkCells does, but writes each base cell back without comparing: the text
// goes through UnFixMarkup first, and then the marks of the given tag are removed.
void TZorOdudazEviv::UnMarkCells(const UnicodeString& tag, Integer FromCol, Integer FromRow, Integer ToCol,
                                 Integer ToRow) {
  auto follow = FollowEdit();
  for (Integer r = std::max(FromRow, 0); r <= ToRow; ++r)
    for (Integer c = std::max(FromCol, 0); c <= ToCol; ++c) {
      if (!IsBaseCell(c, r)) continue;
      const UnicodeString text = RazHTMLE::UnFixMarkup(StoredCellText(c, r), false);
      SetCellEx(c, r, RazHTMLE::UnHiLight(text, tag));
    }
}

// ---- ranges ------------------------------------------------------------------------------------
// Whole grid with DoFixed, else the normal area; some operations reach the
// hidden columns too (AllCols).

TRect TZorOdudazEviv::MarkRange(bool DoFixed, bool AllCols, bool AllColsWithFixed) {
  // Gives inclusive bounds, hence the -1 on each end. GetColCountEx() leaves hidden columns out,
  // so they are added on request. With a count of 10, 2 hidden, 1 fixed column on the left and
  // none on the right, the normal area runs from 1 to 9, or to 11 with AllCols. AllCols counts
  // only without DoFixed, AllColsWithFixed only with it. When fixed parts fill the grid, the end
  // falls below the start and the callers' loops do nothing.
  const Integer h = FNumHidden;
  TRect R;
  if (DoFixed) {
    R.Left = 0;
    R.Right = GetColCountEx() + (AllColsWithFixed ? h : 0) - 1;
    R.Top = 0;
    R.Bottom = GetRowCountEx() - 1;
  } else {
    R.Left = GetFixedColsEx();
    R.Right = GetColCountEx() + (AllCols ? h : 0) - FFixedRightCols - 1;
    R.Top = GetFixedRowsEx();
    R.Bottom = GetRowCountEx() - FFixedFooters - 1;
  }
  return R;
}

void TZorOdudazEviv::HilightInCell(bool DoCase, Integer Col, Integer Row, const UnicodeString& HiText,
                                   bool FullText) {
  MarkCells(HiText, kHilightTag, DoCase, Col, Row, Col, Row, FullText);
}

void TZorOdudazEviv::HilightInCol(bool DoFixed, bool DoCase, Integer Col, const UnicodeString& HiText,
                                  bool FullText) {
  // Only the top and bottom of the range are used. DoFixed therefore decides about fixed rows,
  // while Col is taken as it is, even when it is a fixed column.
  const TRect R = MarkRange(DoFixed, false, false);
  MarkCells(HiText, kHilightTag, DoCase, Col, R.Top, Col, R.Bottom, FullText);
}

void TZorOdudazEviv::HilightInRow(bool DoFixed, bool DoCase, Integer Row, const UnicodeString& HiText,
                                  bool FullText) {
  const TRect R = MarkRange(DoFixed, false, false);
  MarkCells(HiText, kHilightTag, DoCase, R.Left, Row, R.Right, Row, FullText);
}

void TZorOdudazEviv::HilightInGrid(bool DoFixed, bool DoCase, const UnicodeString& HiText, bool FullText) {
  // Hidden columns are included here only without DoFixed; with it the range ends at the last
  // column GetColCountEx() counts.
  const TRect R = MarkRange(DoFixed, true, false);
  MarkCells(HiText, kHilightTag, DoCase, R.Left, R.Top, R.Right, R.Bottom, FullText);
}

void TZorOdudazEviv::UnHilightInCell(Integer Col, Integer Row) { UnMarkCells(kHilightTag, Col, Row, Col, Row); }

void TZorOdudazEviv::UnHilightInCol(bool DoFixed, Integer Col) {
  const TRect R = MarkRange(DoFixed, false, false);
  UnMarkCells(kHilightTag, Col, R.Top, Col, R.Bottom);
}

void TZorOdudazEviv::UnHilightInRow(bool DoFixed, Integer Row) {
  // Both flags are set, so that marks in columns hidden after they were marked are removed too,
  // with or without DoFixed.
  const TRect R = MarkRange(DoFixed, true, true);
  UnMarkCells(kHilightTag, R.Left, Row, R.Right, Row);
}

void TZorOdudazEviv::UnHilightInGrid(bool DoFixed) {
  const TRect R = MarkRange(DoFixed, true, true);
  UnMarkCells(kHilightTag, R.Left, R.Top, R.Right, R.Bottom);
}

void TZorOdudazEviv::MarkInCell(bool DoCase, Integer Col, Integer Row, const UnicodeString& HiText) {
  MarkCells(HiText, kErrorTag, DoCase, Col, Row, Col, Row, false);
}

void TZorOdudazEviv::MarkInCol(bool DoFixed, bool DoCase, Integer Col, const UnicodeString& HiText) {
  const TRect R = MarkRange(DoFixed, false, false);
  MarkCells(HiText, kErrorTag, DoCase, Col, R.Top, Col, R.Bottom, false);
}

void TZorOdudazEviv::MarkInRow(bool DoFixed, bool DoCase, Integer Row, const UnicodeString& HiText) {
  const TRect R = MarkRange(DoFixed, false, false);
  MarkCells(HiText, kErrorTag, DoCase, R.Left, Row, R.Right, Row, false);
}

void TZorOdudazEviv::MarkInGrid(bool DoFixed, bool DoCase, const UnicodeString& HiText) {
  // Unlike HilightInGrid, error marks leave the hidden columns out in both cases.
  const TRect R = MarkRange(DoFixed, false, false);
  MarkCells(HiText, kErrorTag, DoCase, R.Left, R.Top, R.Right, R.Bottom, false);
}

void TZorOdudazEviv::UnMarkInCell(Integer Col, Integer Row) { UnMarkCells(kErrorTag, Col, Row, Col, Row); }

void TZorOdudazEviv::UnMarkInCol(bool DoFixed, Integer Col) {
  const TRect R = MarkRange(DoFixed, false, false);
  UnMarkCells(kErrorTag, Col, R.Top, Col, R.Bottom);
}

void TZorOdudazEviv::UnMarkInRow(bool DoFixed, Integer Row) {
  const TRect R = MarkRange(DoFixed, true, true);
  UnMarkCells(kErrorTag, R.Left, Row, R.Right, Row);
}

void TZorOdudazEviv::UnMarkInGrid(bool DoFixed) {
  const TRect R = MarkRange(DoFixed, true, true);
  UnMarkCells(kErrorTag, R.Left, R.Top, R.Right, R.Bottom);
}

// ---- cell checking -----------------------------------------------------------------------------

bool TZorOdudazEviv::CheckCell(Integer Col, Integer Row) {
  // True means the checker left the text as it was, or that no checker is attached.
  TZorOdudazEvivCheck* checker = FCellChecker;
  if (!checker) return true;
  // Old error marks come off before the check, so the checker sees the plain text and repeated
  // checks do not pile up marks.
  const UnicodeString orig = UnMarkText(StoredCellText(Col, Row));
  // Col is a real column while MoveColRow takes a displayed one, hence the conversion.
  if (checker->GotoCell) MoveColRow(DisplColIndex(Col), Row, true, true);
  UnicodeString result = orig;
  if (checker->UseCorrect) result = checker->Correct(Col, Row, orig);
  if (checker->UseMarkError) result = checker->MarkError(Col, Row, orig);
  // Written even when result equals orig, because the cell may still store old marks that orig no
  // longer has.
  SetCellEx(Col, Row, result);
  return result == orig;
}

// StartCheck and StopCheck enclose the walk, also for an empty range, so a new early return must
// not come between them. The result covers only the cells visited: a walk that stops early can
// return true with cells left unchecked.
bool TZorOdudazEviv::CheckCells(Integer FromCol, Integer FromRow, Integer ToCol, Integer ToRow) {
  TZorOdudazEvivCheck* checker = FCellChecker;
  if (!checker) return true;
  checker->StartCheck();
  // Noted before the walk, since CheckCell moves the current cell when GotoCell is set.
  const Integer oldRow = GetRowEx(), oldCol = GetColEx();
  bool result = true;
  for (Integer r = FromRow; r <= ToRow; ++r) {
    for (Integer c = FromCol; c <= ToCol; ++c) {
      // A changed cell makes the result false but does not end the walk; only LastResult does
      // that.
      if (!CheckCell(c, r)) result = false;
      if (checker->LastResult != 1) break;
    }
    // The break above leaves just the row, so the same test is needed again to leave the outer
    // loop.
    if (checker->LastResult != 1) break;
  }
  checker->StopCheck();
  if (checker->GotoCell) {
    SetRowEx(oldRow);
    SetColEx(oldCol);
  }
  return result;
}

bool TZorOdudazEviv::CheckCol(bool DoFixed, Integer Col) {
  const TRect R = MarkRange(DoFixed, false, false);
  return CheckCells(Col, R.Top, Col, R.Bottom);
}

bool TZorOdudazEviv::CheckRow(bool DoFixed, Integer Row) {
  const TRect R = MarkRange(DoFixed, false, false);
  return CheckCells(R.Left, Row, R.Right, Row);
}

bool TZorOdudazEviv::CheckGrid(bool DoFixed) {
  // Hidden columns are not checked, as neither flag is set.
  const TRect R = MarkRange(DoFixed, false, false);
  return CheckCells(R.Left, R.Top, R.Right, R.Bottom);
}
