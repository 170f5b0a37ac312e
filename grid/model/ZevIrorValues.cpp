// Cell values and cell-level operations: the display-text hook (links in
// text, group counts), typed reading and writing of cells, values of form
// controls in cell markup, column and row headers, formatting of a cell
// range, fills, distinct values, swapping cells, print column metrics,
// column merges and the grid's small hooks.
//
// Three ways to a cell: display cell access (GetCellEx/SetCellEx: display
// row, merged cells redirected, display hook applied), all-cells access
// (GetCellsEx/SetCellsEx: real row, hidden rows included) and raw access
// (GetGridCell/SetGridCell: the stored text, nothing else).
#include <cmath>
#include <limits>
#include <typeinfo>

#include "grid/model/GridLists.h"
#include "grid/model/GridNodes.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "render/RazHTMLE.h"
#include "render/ZezOdorText.h"
#include "vcl/DateUtils.h"
#include "vcl/Math.h"
#include "vcl/SysUtils.h"

// ---- display text and URL settings -------------------------------------------------------------

void TZorOdudazEviv::GetDisplText(Integer c, Integer r, UnicodeString& Value) {
  // The base class fills Value first, including whatever its own display hook does. The link
  // markup and the group count are then added to that result, so the count stands after the link
  // and is not part of it.
  TBaseGrid::GetDisplText(c, r, Value);
  if (FURLShowInText) {
    static const wchar_t* const kPrefixes[] = {L"HTTP://",  L"WWW.",     L"MAILTO:", L"HTTPS://",
                                               L"NNTP://", L"FILE://", L"FTP://"};
    // The prefixes are tried in list order, not in the order they appear in the text, and the loop
    // ends at the first success. Value is thus rewritten at most once, and no later prefix is
    // searched for in markup that has just been added.
    for (const wchar_t* prefix : kPrefixes) {
      UnicodeString linked;
      if (ZezOdor::MakeHTMLHyperlink(Value, prefix, linked)) {
        Value = linked;
        break;
      }
    }
  }
  if (FGrouping->ShowGroupCount && c == 1 && IsNode(r)) {
    // The span includes the node row itself and the rows of nested nodes, and neither should count
    // as a member. A span of 8 with 2 sub-nodes gives 8 - 1 - 2 = 5, shown as " (5)" when no
    // format is set.
    const Integer n = GetNodeSpan(r) - 1 - GetSubNodeCount(r);
    if (!FGrouping->GroupCountFormat.empty())
      Value += ::Format(FGrouping->GroupCountFormat, {n});
    else
      Value += L" (" + IntToStr(n) + L")";
  }
}

// In step with GetDisplText above: every change it makes to a text has its
// condition here.
bool TZorOdudazEviv::DisplayLeavesText(Integer c, Integer r) {
  // The type must match exactly, because a derived grid may change the text in its own display
  // hook; such a grid gets false. A true result means that neither a handler, nor link markup, nor
  // a group count alters the cell's text.
  return typeid(*this) == typeid(TZorOdudazEviv) && !OnGetDisplText && !OnGetDisplWideText && !FURLShowInText &&
         !(FGrouping->ShowGroupCount && c == 1 && IsNode(r));
}

void TZorOdudazEviv::SetURLShow(bool Value) {
  if (FURLShow == Value) return;
  FURLShow = Value;
  Invalidate();
}

void TZorOdudazEviv::SetURLShowInText(bool Value) {
  if (FURLShowInText == Value) return;
  FURLShowInText = Value;
  Invalidate();
}

// The colour matters only while links are shown, so the repaint is skipped otherwise. The value is
// stored in both cases and takes effect when links are switched on.
void TZorOdudazEviv::SetURLColor(TColor Value) {
  if (FURLColor == Value) return;
  FURLColor = Value;
  if (FURLShow) Invalidate();
}

void TZorOdudazEviv::SetURLFull(bool Value) {
  FURLFull = Value;
  if (FURLShow) Invalidate();
}

// ---- typed values ------------------------------------------------------------------------------

namespace {
const wchar_t* const kNoInteger = L"Cell does not contain integer value";
const wchar_t* const kNoFloat = L"Cell does not contain a float value";

// An empty text and a lone minus sign count as zero instead of raising. The test is exact, so a
// caller that wants blanks around the text ignored must trim it first.
bool ReadsAsZero(const UnicodeString& s) { return s.empty() || s == L"-"; }

// A number written with the locale's separators, read in full: thousand
// separators dropped, the decimal separator taken as the decimal point.
// Raises Error when the text holds no number.
double ReadLocaleFloat(const UnicodeString& s, const wchar_t* Error) {
  // With a comma for thousands and a point for decimals, "1,234.5" becomes "1234.5" before Val
  // sees it. Val leaves code at 0 only when the whole text was read. The test for an empty n also
  // catches a text that consisted of nothing but dropped separators.
  const UnicodeString n = ZezOdor::RemoveSeps(s);
  double v = 0;
  Integer code = 0;
  Val(n, v, code);
  if (n.empty() || code != 0 || !std::isfinite(v)) throw EZevIrorError(Error);
  return v;
}

// An integer from a text: a text with the locale's separators is read as a
// number and rounded (halves to even), anything else as a plain integer.
Integer ReadInteger(const UnicodeString& s, bool separatorsAllowed) {
  if (ReadsAsZero(s)) return 0;
  if (separatorsAllowed && (s.find(ZevIror::DecimalSeparator()) != UnicodeString::npos ||
                            s.find(ZevIror::ThousandSeparator()) != UnicodeString::npos)) {
    // The integer wording is passed on, so a bad text raises the same message whichever branch
    // reads it.
    const double v = ReadLocaleFloat(s, kNoInteger);
    if (v < double(std::numeric_limits<Integer>::min()) - 0.5 || v > double(std::numeric_limits<Integer>::max()) + 0.5)
      throw EZevIrorError(kNoInteger);
    return Integer(Round(v));
  }
  // Without separators the text must be an integer from end to end; trailing characters leave code
  // non-zero and raise.
  Integer v = 0, code = 0;
  Val(s, v, code);
  if (code != 0) throw EZevIrorError(kNoInteger);
  return v;
}

double ReadFloat(const UnicodeString& s) { return ReadsAsZero(s) ? 0.0 : ReadLocaleFloat(s, kNoFloat); }
}  // namespace

// Markup is stripped before trimming, so blanks that stood inside the tags are dropped too.
// Separators are allowed here, so with a point as decimal separator "2.5" reads as 2 and "3.5" as
// 4.
Integer TZorOdudazEviv::GetInts(Integer ACol, Integer ARow) {
  return ReadInteger(Trim(RazHTMLE::HTMLStrip(GetCellEx(ACol, ARow))), true);
}

void TZorOdudazEviv::SetInts(Integer ACol, Integer ARow, Integer Value) {
  SetCellEx(ACol, ARow, IntToStr(Value));
  // With hidden columns the number of a column and its place on screen can differ, so ACol is
  // mapped back before the repaint.
  if (FNumHidden > 0) RepaintCell(RemapColInv(ACol), ARow);
}

// This is stricter than GetInts: markup is not stripped and separators are not accepted, so a text
// such as "1,234" raises instead of reading as 1234.
Integer TZorOdudazEviv::GetAllInts(Integer ACol, Integer ARow) {
  return ReadInteger(Trim(GetCellsEx(ACol, ARow)), false);
}

void TZorOdudazEviv::SetAllInts(Integer ACol, Integer ARow, Integer Value) {
  SetCellsEx(ACol, ARow, IntToStr(Value));
}

double TZorOdudazEviv::GetFloats(Integer ACol, Integer ARow) {
  return ReadFloat(RazHTMLE::HTMLStrip(GetCellEx(ACol, ARow)));
}

void TZorOdudazEviv::SetFloats(Integer ACol, Integer ARow, double Value) {
  // The text keeps only the digits that FloatFormat writes, and reading it back gives the rounded
  // number: with "%.2f", 3.14159 is stored as 3.14. The grid-wide format is used here, not the one
  // OnGetFloatFormat may supply for the cell.
  SetCellEx(ACol, ARow, ::Format(FloatFormat, {Value}));
}

double TZorOdudazEviv::GetAllFloats(Integer ACol, Integer ARow) { return ReadFloat(GetCellsEx(ACol, ARow)); }

double TZorOdudazEviv::TextFloat(const UnicodeString& s) { return ReadFloat(s); }
Integer TZorOdudazEviv::TextInt(const UnicodeString& s) { return ReadInteger(Trim(s), true); }

void TZorOdudazEviv::SetAllFloats(Integer ACol, Integer ARow, double Value) {
  SetCellsEx(ACol, ARow, ::Format(FloatFormat, {Value}));
}

TDateTime TZorOdudazEviv::GetDates(Integer ACol, Integer ARow) { return StrToDate(GetCellEx(ACol, ARow)); }

void TZorOdudazEviv::SetDates(Integer ACol, Integer ARow, TDateTime Value) {
  // A TDateTime of zero is 30 December 1899 and earlier dates are negative, so that day and all
  // before it leave the cell empty unless ShowNullDates is set.
  SetCellEx(ACol, ARow, Value > 0.0 || ShowNullDates ? DateToStr(Value) : UnicodeString());
}

TDateTime TZorOdudazEviv::GetTimes(Integer ACol, Integer ARow) { return StrToTime(GetCellEx(ACol, ARow)); }
void TZorOdudazEviv::SetTimes(Integer ACol, Integer ARow, TDateTime Value) { SetCellEx(ACol, ARow, TimeToStr(Value)); }

UnicodeString TZorOdudazEviv::GetCellFloatFormat(Integer ACol, Integer ARow) {
  if (!OnGetFloatFormat) return FloatFormat;
  // The grid's format stands unless the handler opts in.
  bool isFloat = false;
  UnicodeString fmt;
  // Once the handler sets isFloat, its fmt is returned as it stands, even when left empty. A
  // format set without isFloat is ignored.
  OnGetFloatFormat(this, ACol, ARow, isFloat, fmt);
  return isFloat ? fmt : FloatFormat;
}

UnicodeString TZorOdudazEviv::GetCtrlVal(Integer ACol, Integer ARow, const UnicodeString& ID) {
  UnicodeString value;
  // The value is cleared on failure, so a missing control gives an empty text and the caller
  // cannot tell it from an empty value.
  if (!RazHTMLE::GetControlValue(GetCellEx(ACol, ARow), ID, value)) value.clear();
  return value;
}

void TZorOdudazEviv::SetCtrlVal(Integer ACol, Integer ARow, const UnicodeString& ID, const UnicodeString& Value) {
  // Sets the value in what the cell holds, never in the user's typing.
  auto follow = FollowEdit();
  UnicodeString html = GetCellEx(ACol, ARow);
  // SetControlValue works on a local copy, and the cell is written only when it reports success;
  // otherwise nothing is stored.
  if (RazHTMLE::SetControlValue(html, ID, Value)) SetCellEx(ACol, ARow, html);
}

// ---- header lists ------------------------------------------------------------------------------

void TZorOdudazEviv::SetColumnHeaders(TStringList* Value) {
  FColumnHeaders->Assign(Value);
  // Row 0 is emptied first because the new list may be shorter than the old one: with five columns
  // and three new headers, the last two would otherwise keep their old texts. The check on fixed
  // rows keeps a grid without a header row from losing its first data row.
  if (GetFixedRowsEx() > 0) ClearColumnHeaders();
  ShowColumnHeaders();
}

void TZorOdudazEviv::ClearColumnHeaders() {
  for (Integer c = 0; c < GetColCountEx(); ++c) SetCellEx(c, 0, UnicodeString());
}

void TZorOdudazEviv::ShowColumnHeaders() {
  if (GetFixedRowsEx() <= 0) return;
  // The smaller count wins, so surplus headers are ignored and columns without a header are left
  // untouched.
  const Integer n = std::min(FColumnHeaders->GetCount(), TotalColCount());
  for (Integer i = 0; i < n; ++i) SetCellEx(i, 0, ZezOdor::CLFToLF(FColumnHeaders->GetStrings(i)));
}

void TZorOdudazEviv::SetRowHeaders(TStringList* Value) {
  FRowHeaders->Assign(Value);
  // Only at design time is column 0 emptied first. At run time, rows beyond the end of a shorter
  // list keep the text they have.
  if (FDesignTime && GetFixedColsEx() > 0) ClearRowHeaders();
  ShowRowHeaders();
}

void TZorOdudazEviv::ClearRowHeaders() {
  for (Integer r = 0; r < GetRowCountEx(); ++r) SetCellEx(0, r, UnicodeString());
}

void TZorOdudazEviv::ShowRowHeaders() {
  if (GetFixedColsEx() <= 0) return;
  const Integer n = std::min(FRowHeaders->GetCount(), GetRowCountEx());
  for (Integer i = 0; i < n; ++i) SetCellEx(0, i, ZezOdor::CLFToLF(FRowHeaders->GetStrings(i)));
}

void TZorOdudazEviv::ColHeaderChanged(TObject*) {
  UpdateColHeaders();
  ShowColumnHeaders();
}

void TZorOdudazEviv::RowHeaderChanged(TObject*) { ShowRowHeaders(); }

// ---- range formatting --------------------------------------------------------------------------

namespace {
// Every cell of the range, columns outer; false from Visit stops the walk.
template <class F>
bool EveryCell(const TGridRect& R, F Visit) {
  // Both ends of the range are included. A range with Right below Left, or Bottom below Top,
  // visits nothing and returns true, so IsFontStyle and IsAlignment answer true for an empty
  // range.
  for (Integer c = R.Left; c <= R.Right; ++c)
    for (Integer r = R.Top; r <= R.Bottom; ++r)
      if (!Visit(c, r)) return false;
  return true;
}
}  // namespace

void TZorOdudazEviv::SetFontStyle(const TGridRect& GridRect, TFontStyle AStyle, bool DoSet) {
  EveryCell(GridRect, [&](Integer c, Integer r) {
    // Each cell's own set is read, changed in one style and written back, so its other styles
    // survive and cells of the range may still differ.
    TFontStyles s = GetFontStyles(c, r);
    if (DoSet)
      s.Include(AStyle);
    else
      s.Exclude(AStyle);
    SetFontStyles(c, r, s);
    return true;
  });
}

bool TZorOdudazEviv::IsFontStyle(const TGridRect& GridRect, TFontStyle AStyle) {
  return EveryCell(GridRect, [&](Integer c, Integer r) { return GetFontStyles(c, r).Contains(AStyle); });
}

void TZorOdudazEviv::SetCellColor(const TGridRect& GridRect, TColor AColor) {
  // The comma expression makes the visitor return true after the setter, so the walk does not stop
  // early. The setters below use the same form.
  EveryCell(GridRect, [&](Integer c, Integer r) { return SetColors(c, r, AColor), true; });
}

void TZorOdudazEviv::SetCellTextColor(const TGridRect& GridRect, TColor AColor) {
  EveryCell(GridRect, [&](Integer c, Integer r) { return SetFontColors(c, r, AColor), true; });
}

void TZorOdudazEviv::SetCellFontName(const TGridRect& GridRect, const UnicodeString& AFontName) {
  EveryCell(GridRect, [&](Integer c, Integer r) { return SetFontNames(c, r, AFontName), true; });
}

void TZorOdudazEviv::SetCellFontSize(const TGridRect& GridRect, Integer AFontSize) {
  EveryCell(GridRect, [&](Integer c, Integer r) { return SetFontSizes(c, r, AFontSize), true; });
}

void TZorOdudazEviv::SetAlignment(const TGridRect& GridRect, TAlignment AAlignment) {
  EveryCell(GridRect, [&](Integer c, Integer r) { return SetAlignments(c, r, AAlignment), true; });
}

bool TZorOdudazEviv::IsAlignment(const TGridRect& GridRect, TAlignment AAlignment) {
  return EveryCell(GridRect, [&](Integer c, Integer r) { return GetAlignments(c, r) == AAlignment; });
}

// ---- fills -------------------------------------------------------------------------------------

void TZorOdudazEviv::FillCells(bool DoFixed, const std::function<void(Integer c, Integer r)>& Fill) {
  // Without DoFixed the fixed cells on all four sides are left out. Ten columns with one fixed at
  // the left and one at the right give c0 = 1 and c1 = 10 - 1 - 1 = 8. When nothing lies between
  // them the loops do not run, but CellsLoaded is still called.
  const Integer c0 = DoFixed ? 0 : GetFixedColsEx(), c1 = DoFixed ? GetColCountEx() - 1 : GetColCountEx() - FFixedRightCols - 1;
  const Integer r0 = DoFixed ? 0 : GetFixedRowsEx(), r1 = DoFixed ? GetRowCountEx() - 1 : GetRowCountEx() - FFixedFooters - 1;
  for (Integer r = r0; r <= r1; ++r)
    for (Integer c = c0; c <= c1; ++c) Fill(c, r);
  // Called once after the whole fill, not once per cell.
  CellsLoaded();
}

void TZorOdudazEviv::TextFill(bool DoFixed, const UnicodeString& Txt) {
  FillCells(DoFixed, [&](Integer c, Integer r) { SetCellEx(c, r, Txt); });
}

void TZorOdudazEviv::FormatFill(bool DoFixed, const UnicodeString& Fmt) {
  // The column is passed before the row, so "%d/%d" gives "2/5" in column 2, row 5.
  FillCells(DoFixed, [&](Integer c, Integer r) { SetCellEx(c, r, ::Format(Fmt, {c, r})); });
}

void TZorOdudazEviv::RandomFill(bool DoFixed, Integer Rnd) {
  FillCells(DoFixed, [&](Integer c, Integer r) { SetInts(c, r, Random(Rnd)); });
}

void TZorOdudazEviv::LinearFill(bool DoFixed) {
  FillCells(DoFixed, [&](Integer c, Integer r) { SetCellEx(c, r, IntToStr(c) + L":" + IntToStr(r)); });
}

// ---- distinct values, swapping, print metrics ---------------------------------------------------------

TStrings* TZorOdudazEviv::DistinctValues(Integer ACol, bool CaseSensitive) {
  // The list is held by a unique_ptr until the end, so it is freed if reading a cell raises. After
  // release the caller owns it and must delete it.
  auto result = std::make_unique<TStringList>();
  result->SetCaseSensitive(CaseSensitive);
  result->SetSorted(true);
  result->SetDuplicates(dupIgnore);
  // The keys hold the form used for comparing, the result the text as first met. Case has already
  // been folded into the key, so this list compares exactly: without CaseSensitive, "Paris"
  // followed by "PARIS" keeps only "Paris".
  TStringList keys;
  keys.SetCaseSensitive(true);
  keys.SetSorted(true);
  auto add = [&](const UnicodeString& value) {
    const UnicodeString key = CaseSensitive ? value : AnsiUpperCase(value);
    if (keys.IndexOf(key) >= 0) return;
    keys.Add(key);
    result->Add(value);
  };
  for (Integer r = GetFixedRowsEx(); r <= GetRowCountEx() - FFixedFooters - 1; ++r) add(SaveCell(ACol, r));
  for (Integer i = 0; i < FGridItems->GetCount(); ++i) {
    TStringList* items = static_cast<TGridItem*>(FGridItems->GetItem(i))->GetItems();
    // An item may hold fewer texts than the grid has columns, so ACol is checked against each one.
    // These texts are trimmed, while those from SaveCell are taken as they come.
    if (items && ACol >= 0 && ACol < items->GetCount()) add(Trim(items->GetStrings(ACol)));
  }
  return result.release();
}

void TZorOdudazEviv::SwapCells(TGridCoord FromCell, TGridCoord ToCell) {
  if (FromCell.X < 0 || FromCell.Y < 0 || ToCell.X < 0 || ToCell.Y < 0) return;
  // The values the cells hold change places, never the user's typing.
  auto follow = FollowEdit();
  // The objects go with their cells: pending properties are made first.
  FindCellProperties(FromCell.X, FromCell.Y);
  FindCellProperties(ToCell.X, ToCell.Y);
  // Text and object of the first cell are kept aside before it is overwritten. Raw access is used
  // so that the stored text moves, without display changes or redirection to a merged cell.
  // Objects change places by pointer; none is copied or freed.
  const UnicodeString text = GetGridCell(FromCell.X, FromCell.Y);
  TObject* obj = GetGridObject(FromCell.X, FromCell.Y);
  SetGridCell(FromCell.X, FromCell.Y, GetGridCell(ToCell.X, ToCell.Y));
  SetGridObject(FromCell.X, FromCell.Y, GetGridObject(ToCell.X, ToCell.Y));
  SetGridCell(ToCell.X, ToCell.Y, text);
  SetGridObject(ToCell.X, ToCell.Y, obj);
}

namespace {
// A column outside the grid raises, but a valid column for which no metric is stored gives 0.
// AllCols includes hidden columns: with 6 shown and 2 hidden, 0 to 7 are accepted.
Integer PrintColumnMetric(const std::vector<Integer>& values, Integer ACol, Integer AllCols) {
  if (ACol < 0 || ACol >= AllCols) throw EZevIrorError(L"Columns is not in valid range");
  return ACol < Integer(values.size()) ? values[size_t(ACol)] : 0;
}
}  // namespace

Integer TZorOdudazEviv::GetPrintColWidth(Integer ACol) {
  return PrintColumnMetric(MaxWidths, ACol, GetColCountEx() + FNumHidden);
}

Integer TZorOdudazEviv::GetPrintColOffset(Integer ACol) {
  return PrintColumnMetric(Indents, ACol, GetColCountEx() + FNumHidden);
}

// ---- column merges -----------------------------------------------------------------------------

void TZorOdudazEviv::UndoColumnMerge() {
  // Every column is split, not just those in FMergedColumns, since a column taken out of that list
  // is no longer named there and would stay merged.
  for (Integer c = 0; c < GetColCountEx(); ++c) SplitColumnCells(c);
}

void TZorOdudazEviv::ApplyColumnMerge() {
  for (Integer i = 0; i < FMergedColumns->GetCount(); ++i) MergeColumnCells(FMergedColumns->GetInteger(i), i == 0);
}

void TZorOdudazEviv::MergedColumnsChanged(TObject*, Integer, Integer) {
  // The split must come first; in the other order it would undo the merges just made.
  UndoColumnMerge();
  ApplyColumnMerge();
}

// ---- small hooks -------------------------------------------------------------------------------

bool TZorOdudazEviv::ShouldDrawSortIndicator(Integer ACol, Integer ARow) {
  // For a merged cell the row is moved down by the cell's vertical span before the comparison. A
  // cell at row 0 with a span of 1 is therefore matched against sort row 1.
  if (IsMergedCell(ACol, ARow)) ARow += CellSpan(ACol, ARow).Y;
  // At least two rows must follow the fixed ones: with one fixed row, a grid of two rows shows no
  // indicator and one of three does.
  return ARow == FSortSettings->Row && FSortSettings->GetShow() && GetFixedRowsEx() + 1 < GetRowCountEx();
}

bool TZorOdudazEviv::HasColumnsProp() { return false; }
UnicodeString TZorOdudazEviv::GetColumnCheckFalse(Integer) { return CheckFalse; }

UnicodeString TZorOdudazEviv::GetVersion() {
  const uint32_t v = uint32_t(GetVersionNr());
  return IntToStr(Integer(v >> 24)) + L"." + IntToStr(Integer((v >> 16) & 0xFF)) + L"." +
         IntToStr(Integer((v >> 8) & 0xFF)) + L"." + IntToStr(Integer(v & 0xFF));
}

void TZorOdudazEviv::SetLookupItems(TStringList* Value) {
  // The items are copied into the grid's own list, and the caller keeps Value. A null leaves the
  // present items as they are.
  if (Value) FLookupItems->Assign(Value);
}

void TZorOdudazEviv::FixedFontChanged(TObject*) { Invalidate(); }

void TZorOdudazEviv::RichSelChange(TObject*) {
  if (OnRichEditSelectionChange) OnRichEditSelectionChange(this);
}

// Without a handler AllowAdd keeps the value the caller gave it, so the caller must set its
// default before the call. The two queries below work the same way.
void TZorOdudazEviv::QueryAddRow(bool& AllowAdd) {
  if (OnCanAddRow) OnCanAddRow(this, AllowAdd);
}

void TZorOdudazEviv::QueryAddCol(bool& AllowAdd) {
  if (OnCanAddCol) OnCanAddCol(this, AllowAdd);
}

void TZorOdudazEviv::QueryInsertRow(Integer ARow, bool& AllowInsert) {
  if (OnCanInsertRow) OnCanInsertRow(this, ARow, AllowInsert);
}

void TZorOdudazEviv::ButtonFormMouseLeave(TObject*) {}
