// The grid's settings objects: defaults, what Assign copies, what a change
// repaints or reports, the sort state's text form, the control look's
// hand-over of colours to the grid and the OLE drop target registration.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editors/zogdd.h"
#include "grid/model/GridIOSettings.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridSettings.h"
#include "grid_test_util.h"
#include "vcl/TypInfo.h"
#include "vcl/test_raises_util.h"

namespace {

// A grid that counts the requests to repaint it and the sorts it is asked for.
class TCountingGrid : public GridTest::TRepaintCountingGrid {
 public:
  using TRepaintCountingGrid::TRepaintCountingGrid;
  // Counts the request and does not call the inherited sort, so a test can tell which of the two
  // sorts was asked for without any rows being moved.
  void QSort() override { ++Sorts; }
  void QSortIndexed() override { ++IndexedSorts; }
  int Sorts = 0, IndexedSorts = 0;
};

// One property of a settings class T: its default, a change to another
// value, how to read it as a number, and whether Assign copies it.
template <class T>
struct Prop {
  // Appears in the failure messages, since the checks run in a loop and the line number alone
  // would not tell which property failed.
  const char* Name;
  // Held as a 64-bit number so that booleans, enums, colours, counts and sizes can all go through
  // the same comparison.
  int64_t Default;
  std::function<void(T&)> Change;
  // Must yield a number. For a bitmap the tables read its width, for a text its length and for a
  // collection its item count, so only that aspect is compared.
  std::function<int64_t(T&)> Read;
  // False marks a property that Assign leaves alone; the target is then expected to still have its
  // default.
  bool Copied = true;
};
// Both change and read are expressions on an object that must be called o, and the lambdas capture
// nothing, so they cannot use locals of the test. An optional last argument sets Copied; without
// it the ## removes the comma and Copied keeps its initial true.
#define PROP(T, name, def, change, read, ...) \
  Prop<T> { name, int64_t(def), [](T& o) { change; }, [](T& o) { return int64_t(read); }, ##__VA_ARGS__ }

// Three grids for the objects that act on one: each object gets its own.
struct Grids {
  // With separate grids, a setter that acts on its grid while the source is changed cannot disturb
  // the object that shows the defaults or the one being assigned to. The grids must outlive the
  // settings objects, which they do because those are local to the check.
  TCountingGrid g[3]{TCountingGrid(nullptr), TCountingGrid(nullptr), TCountingGrid(nullptr)};
};

// Checks the defaults of a new object, then changes every property of one
// object and assigns it to another: the copied properties follow, the others
// keep their defaults.
template <class T, class Make>
void CheckDefaultsAndAssign(Grids& grids, const std::vector<Prop<T>>& props, Make make) {
  // The three objects are deleted at the end of this function, so one set of grids can serve
  // several classes in turn.
  std::unique_ptr<T> fresh(make(&grids.g[0])), src(make(&grids.g[1])), dst(make(&grids.g[2]));
  for (const auto& p : props) {
    EXPECT_EQ(p.Default, p.Read(*fresh)) << p.Name << " default";
    // The change is made on src only. The check after it makes sure the new value really differs
    // from the default, since otherwise the comparison after Assign would prove nothing.
    p.Change(*src);
    EXPECT_NE(p.Default, p.Read(*src)) << p.Name << " change";
  }
  dst->Assign(src.get());
  // The expected value is read from src again and not remembered from the loop above, so a
  // property that a later change has influenced is still compared with what src holds now.
  for (const auto& p : props) EXPECT_EQ(p.Copied ? p.Read(*src) : p.Default, p.Read(*dst)) << p.Name << " assign";
  // An object of another class is ignored.
  TFont other;
  // The same expectations must hold a second time: the foreign object must neither reset the
  // copied values nor touch those left at their defaults.
  dst->Assign(&other);
  for (const auto& p : props) EXPECT_EQ(p.Copied ? p.Read(*src) : p.Default, p.Read(*dst)) << p.Name;
}

// Every call returns the same static bitmap, resized. The caller must not delete it, and a pointer
// from an earlier call shows the newest width. Tests tell glyphs apart by giving each a width of
// its own.
TBitmap* Bitmap(Integer w) {
  static TBitmap b;
  b.SetSize(w, 3);
  return &b;
}

TEST(SettingsClasses, SortSettingsDefaultsAndAssign) {
  Grids grids;
  using T = TSortSettings;
  // IgnoreCase and SortOnVirtualCells are the two that Assign skips here. Row is changed through
  // its setter, which refuses a row above the number of fixed rows, so the test value has to stay
  // as low as 1. A glyph that was never set reads as width 0.
  CheckDefaultsAndAssign<T>(grids,
      {
          PROP(T, "AutoSortForGrouping", 1, o.AutoSortForGrouping = false, o.AutoSortForGrouping),
          PROP(T, "AutoColumnMerge", 0, o.AutoColumnMerge = true, o.AutoColumnMerge),
          PROP(T, "DefaultFormat", ssAlphabetic, o.DefaultFormat = ssNumeric, o.DefaultFormat),
          PROP(T, "Column", -1, o.Column = 3, o.Column),
          PROP(T, "Show", 0, o.SetShow(true), o.GetShow()),
          PROP(T, "IndexShow", 0, o.IndexShow = true, o.IndexShow),
          PROP(T, "IndexColor", 0x0000FFFF, o.IndexColor = 5, o.IndexColor),
          PROP(T, "IndexSortKey", ikShift, o.IndexSortKey = ikCtrl, o.IndexSortKey),
          PROP(T, "Full", 1, o.Full = false, o.Full),
          PROP(T, "SingleColumn", 0, o.SingleColumn = true, o.SingleColumn),
          PROP(T, "IgnoreBlanks", 0, o.IgnoreBlanks = true, o.IgnoreBlanks),
          PROP(T, "BlankPos", blFirst, o.BlankPos = blLast, o.BlankPos),
          PROP(T, "AutoFormat", 1, o.AutoFormat = false, o.AutoFormat),
          PROP(T, "Direction", sdAscending, o.Direction = sdDescending, o.Direction),
          PROP(T, "UpGlyph", 0, o.SetUpGlyph(Bitmap(4)), o.GetUpGlyph()->GetWidth()),
          PROP(T, "DownGlyph", 0, o.SetDownGlyph(Bitmap(5)), o.GetDownGlyph()->GetWidth()),
          PROP(T, "IgnoreCase", 0, o.IgnoreCase = true, o.IgnoreCase, false),
          PROP(T, "IndexUpGlyph", 0, o.SetIndexUpGlyph(Bitmap(6)), o.GetIndexUpGlyph()->GetWidth()),
          PROP(T, "IndexDownGlyph", 0, o.SetIndexDownGlyph(Bitmap(7)), o.GetIndexDownGlyph()->GetWidth()),
          PROP(T, "InitSortDirection", sdAscending, o.InitSortDirection = sdDescending, o.InitSortDirection),
          PROP(T, "FixedCols", 0, o.FixedCols = true, o.FixedCols),
          PROP(T, "NormalCellsOnly", 0, o.NormalCellsOnly = true, o.NormalCellsOnly),
          PROP(T, "Row", 0, o.SetRow(1), o.Row),
          PROP(T, "UndoSort", 0, o.UndoSort = true, o.UndoSort),
          PROP(T, "SortOnVirtualCells", 1, o.SortOnVirtualCells = false, o.SortOnVirtualCells, false),
          PROP(T, "HeaderColor", clNone, o.SetHeaderColor(1), o.GetHeaderColor()),
          PROP(T, "HeaderColorTo", clNone, o.SetHeaderColorTo(2), o.GetHeaderColorTo()),
          PROP(T, "HeaderMirrorColor", clNone, o.SetHeaderMirrorColor(3), o.GetHeaderMirrorColor()),
          PROP(T, "HeaderMirrorColorTo", clNone, o.SetHeaderMirrorColorTo(4), o.GetHeaderMirrorColorTo()),
      },
      [](TZorOdudazEviv* g) { return new T(g); });
}

TEST(SettingsClasses, ControlLookDefaultsAndAssign) {
  Grids grids;
  using T = TControlLook;
  // The fixed gradient colours are given the numbers 1 to 14, each a different one, so an Assign
  // that mixes up two of them fails. The style is changed to csFlat and not csWYN, because a csWYN
  // source hands over a check size of 16 whatever was set. Five properties are marked as not
  // copied, from FlatButton to ProgressXP.
  CheckDefaultsAndAssign<T>(grids,
      {
          PROP(T, "ButtonPrefix", 0, o.ButtonPrefix = true, o.ButtonPrefix),
          PROP(T, "Color", 0, o.SetColor(9), o.GetColor()),
          PROP(T, "CommentColor", 0x000000FF, o.SetCommentColor(9), o.GetCommentColor()),
          PROP(T, "CheckedGlyph", 0, o.SetCheckedGlyph(Bitmap(4)), o.GetCheckedGlyph()->GetWidth()),
          PROP(T, "UnCheckedGlyph", 0, o.SetUnCheckedGlyph(Bitmap(5)), o.GetUnCheckedGlyph()->GetWidth()),
          PROP(T, "RadioOnGlyph", 0, o.SetRadioOnGlyph(Bitmap(6)), o.GetRadioOnGlyph()->GetWidth()),
          PROP(T, "RadioOffGlyph", 0, o.SetRadioOffGlyph(Bitmap(7)), o.GetRadioOffGlyph()->GetWidth()),
          PROP(T, "CheckSize", 15, o.SetCheckBoxSize(20), o.GetCheckBoxSize()),
          PROP(T, "CheckAlwaysActive", 0, o.CheckAlwaysActive = true, o.CheckAlwaysActive),
          PROP(T, "RadioSize", 10, o.SetRadioSize(12), o.GetRadioSize()),
          PROP(T, "RadioAlwaysActive", 0, o.RadioAlwaysActive = true, o.RadioAlwaysActive),
          PROP(T, "RadioRange", 0, o.SetRadioRange(true), o.GetRadioRange()),
          PROP(T, "ControlStyle", csTheme, o.SetControlStyle(csFlat), o.GetControlStyle()),
          PROP(T, "DropDownAlwaysVisible", 0, o.SetDropDownAlwaysVisible(true), o.GetDropDownAlwaysVisible()),
          PROP(T, "DropDownButtonWidth", 16, o.SetDropDownButtonWidth(20), o.GetDropDownButtonWidth()),
          PROP(T, "DropDownCount", 8, o.DropDownCount = 12, o.DropDownCount),
          PROP(T, "SpinButtonsAlwaysVisible", 0, o.SetSpinButtonsAlwaysVisible(true), o.GetSpinButtonsAlwaysVisible()),
          PROP(T, "FlatButton", 0, o.SetFlatButton(true), o.GetFlatButton(), false),
          PROP(T, "NoDisabledCheckRadioLook", 0, o.SetNoDisabledCheckRadioLook(true), o.GetNoDisabledCheckRadioLook(),
               false),
          PROP(T, "NoDisabledButtonLook", 0, o.SetNoDisabledButtonLook(true), o.GetNoDisabledButtonLook(), false),
          PROP(T, "FixedDropDownButton", 0, o.FixedDropDownButton = true, o.FixedDropDownButton, false),
          PROP(T, "HintMaxWidth", 0, o.HintMaxWidth = 300, o.HintMaxWidth),
          PROP(T, "ProgressBorderColor", 0x00808080, o.ProgressBorderColor = 1, o.ProgressBorderColor),
          PROP(T, "ProgressMarginX", 2, o.SetProgressMarginX(3), o.GetProgressMarginX()),
          PROP(T, "ProgressMarginY", 2, o.SetProgressMarginY(4), o.GetProgressMarginY()),
          PROP(T, "ProgressXP", 0, o.SetProgressXP(true), o.GetProgressXP(), false),
          PROP(T, "FixedGradientFrom", clNone, o.SetFixedGradientFrom(1), o.GetFixedGradientFrom()),
          PROP(T, "FixedGradientTo", clNone, o.SetFixedGradientTo(2), o.GetFixedGradientTo()),
          PROP(T, "FixedGradientMirrorFrom", clNone, o.SetFixedGradientMirrorFrom(3), o.GetFixedGradientMirrorFrom()),
          PROP(T, "FixedGradientMirrorTo", clNone, o.SetFixedGradientMirrorTo(4), o.GetFixedGradientMirrorTo()),
          PROP(T, "FixedGradientHoverFrom", 0x00FFFFFF, o.SetFixedGradientHoverFrom(5), o.GetFixedGradientHoverFrom()),
          PROP(T, "FixedGradientHoverTo", 0x00808080, o.SetFixedGradientHoverTo(6), o.GetFixedGradientHoverTo()),
          PROP(T, "FixedGradientHoverMirrorFrom", clNone, o.SetFixedGradientHoverMirrorFrom(7),
               o.GetFixedGradientHoverMirrorFrom()),
          PROP(T, "FixedGradientHoverMirrorTo", clNone, o.SetFixedGradientHoverMirrorTo(8),
               o.GetFixedGradientHoverMirrorTo()),
          PROP(T, "FixedGradientHoverBorder", 0x00C0C0C0, o.SetFixedGradientHoverBorder(9),
               o.GetFixedGradientHoverBorder()),
          PROP(T, "FixedGradientDownFrom", 0x00C0C0C0, o.SetFixedGradientDownFrom(10), o.GetFixedGradientDownFrom()),
          PROP(T, "FixedGradientDownTo", 0x00808080, o.SetFixedGradientDownTo(11), o.GetFixedGradientDownTo()),
          PROP(T, "FixedGradientDownMirrorFrom", clNone, o.SetFixedGradientDownMirrorFrom(12),
               o.GetFixedGradientDownMirrorFrom()),
          PROP(T, "FixedGradientDownMirrorTo", clNone, o.SetFixedGradientDownMirrorTo(13),
               o.GetFixedGradientDownMirrorTo()),
          PROP(T, "FixedGradientDownBorder", 0x00808080, o.SetFixedGradientDownBorder(14),
               o.GetFixedGradientDownBorder()),
      },
      [](TZorOdudazEviv* g) { return new T(g); });
}

TEST(SettingsClasses, DragDropAndFloatingFooterDefaultsAndAssign) {
  // OleDropRTF switches rich text on for every drop target of the process;
  // the drag tests that follow expect it off.
  auto rtf = ScopeExit([aware = zogdd::GetRTFAware()] { zogdd::SetRTFAware(aware); });
  // Declared after the guard that restores the rich text flag, so the grids are destroyed first
  // and the flag is put back last. The guard took its copy of the flag before anything here could
  // change it.
  Grids grids;
  using D = TDragDropSettings;
  // Every property in this table is expected to be copied. Setting OleDropRTF on the source is
  // what changes the flag of the whole process.
  CheckDefaultsAndAssign<D>(grids,
      {
          PROP(D, "OleDropRTF", 0, o.SetOleDropRTF(true), o.GetOleDropRTF()),
          PROP(D, "OleAcceptText", 1, o.OleAcceptText = false, o.OleAcceptText),
          PROP(D, "OleAcceptFiles", 1, o.OleAcceptFiles = false, o.OleAcceptFiles),
          PROP(D, "OleAcceptURLs", 1, o.OleAcceptURLs = false, o.OleAcceptURLs),
          PROP(D, "OleEntireRows", 0, o.OleEntireRows = true, o.OleEntireRows),
          PROP(D, "OleDropSource", 0, o.OleDropSource = true, o.OleDropSource),
          PROP(D, "OleRemoveRows", 0, o.OleRemoveRows = true, o.OleRemoveRows),
          PROP(D, "OleInsertRows", 0, o.OleInsertRows = true, o.OleInsertRows),
          PROP(D, "OleAppendRows", 0, o.OleAppendRows = true, o.OleAppendRows),
          PROP(D, "OleCopyAlways", 0, o.OleCopyAlways = true, o.OleCopyAlways),
          PROP(D, "OleColumnDragDrop", 0, o.OleColumnDragDrop = true, o.OleColumnDragDrop),
          PROP(D, "OleColumnReorder", 0, o.OleColumnReorder = true, o.OleColumnReorder),
          PROP(D, "OleColumnsOnly", 0, o.OleColumnsOnly = true, o.OleColumnsOnly),
          PROP(D, "OleDropTarget", 0, o.SetOleDropTarget(true), o.GetOleDropTarget()),
          PROP(D, "ShowCells", 1, o.ShowCells = false, o.ShowCells),
          PROP(D, "OleColumnPicker", 0, o.OleColumnPicker = true, o.OleColumnPicker),
      },
      [](TZorOdudazEviv* g) { return new D(g); });
  using F = TFloatingFooter;
  // Uses the grids a second time, after the drag and drop objects on them are gone. The template
  // is compared by length, 0 before and 4 for the text set here. BorderColor, Height and
  // EnableCalculation must stay at their defaults in the target.
  CheckDefaultsAndAssign<F>(grids,
      {
          PROP(F, "Visible", 0, o.SetVisible(true), o.GetVisible()),
          PROP(F, "FooterStyle", fsFixedLastRow, o.SetFooterStyle(fsCustomPaint), o.GetFooterStyle()),
          PROP(F, "Color", clBtnFace, o.SetColor(1), o.GetColor()),
          PROP(F, "BorderColor", clNone, o.SetBorderColor(2), o.GetBorderColor(), false),
          PROP(F, "Column", 0, o.SetColumn(3), o.GetColumn()),
          PROP(F, "CustomTemplate", 0, o.SetCustomTemplate(L"<#1>"), o.GetCustomTemplate().size()),
          PROP(F, "ShowHint", 0, o.SetShowHint(true), o.GetShowHint()),
          PROP(F, "CalculateHiddenRows", 1, o.CalculateHiddenRows = false, o.CalculateHiddenRows),
          PROP(F, "Height", 0, o.SetHeight(30), o.GetHeight(), false),
          PROP(F, "EnableCalculation", 1, o.EnableCalculation = false, o.EnableCalculation, false),
      },
      [](TZorOdudazEviv* g) { return new F(g); });
}

TEST(SettingsClasses, AppearanceDefaultsAndAssign) {
  Grids grids;
  using B = TBackGround;
  // All seven properties are copied. The bitmap goes by its width, so 0 stands for an empty one
  // and 8 for the one assigned.
  CheckDefaultsAndAssign<B>(grids,
      {
          PROP(B, "Top", 0, o.SetTop(3), o.GetTop()),
          PROP(B, "Left", 0, o.SetLeft(4), o.GetLeft()),
          PROP(B, "Display", bdTile, o.SetDisplay(bdGradientVert), o.GetDisplay()),
          PROP(B, "Bitmap", 0, o.SetBitmap(Bitmap(8)), o.GetBitmap()->GetWidth()),
          PROP(B, "Cells", bcNormal, o.SetBackGroundCells(bcAll), o.GetCells()),
          PROP(B, "Color", clWindow, o.SetColor(1), o.GetColor()),
          PROP(B, "ColorTo", clBtnFace, o.SetColorTo(2), o.GetColorTo()),
      },
      [](TZorOdudazEviv* g) { return new B(g); });
  using G = TGrouping;
  // These objects are made without a grid, so the factory ignores its argument. Assign takes the
  // colours of headers and summaries but not the colour and width of their lines, and it also
  // leaves out Summary itself while copying SummaryLine.
  CheckDefaultsAndAssign<G>(grids,
      {
          PROP(G, "AutoSelectGroup", 0, o.AutoSelectGroup = true, o.AutoSelectGroup),
          PROP(G, "AutoCheckGroup", 0, o.AutoCheckGroup = true, o.AutoCheckGroup),
          PROP(G, "GroupCountFormat", 0, o.GroupCountFormat = L"(%d)", o.GroupCountFormat.size()),
          PROP(G, "HeaderColor", clNone, o.HeaderColor = 1, o.HeaderColor),
          PROP(G, "HeaderColorTo", clNone, o.HeaderColorTo = 2, o.HeaderColorTo),
          PROP(G, "HeaderTextColor", clNone, o.HeaderTextColor = 3, o.HeaderTextColor),
          PROP(G, "HeaderUnderline", 0, o.HeaderUnderline = true, o.HeaderUnderline),
          PROP(G, "HeaderLineColor", 0x00FF0000, o.HeaderLineColor = 4, o.HeaderLineColor, false),
          PROP(G, "HeaderLineWidth", 2, o.HeaderLineWidth = 3, o.HeaderLineWidth, false),
          PROP(G, "MergeHeader", 0, o.MergeHeader = true, o.MergeHeader),
          PROP(G, "MergeSummary", 0, o.MergeSummary = true, o.MergeSummary),
          PROP(G, "ShowGroupCount", 0, o.ShowGroupCount = true, o.ShowGroupCount),
          PROP(G, "Summary", 0, o.Summary = true, o.Summary, false),
          PROP(G, "SummaryColor", clNone, o.SummaryColor = 5, o.SummaryColor),
          PROP(G, "SummaryColorTo", clNone, o.SummaryColorTo = 6, o.SummaryColorTo),
          PROP(G, "SummaryTextColor", clNone, o.SummaryTextColor = 7, o.SummaryTextColor),
          PROP(G, "SummaryLine", 0, o.SummaryLine = true, o.SummaryLine),
          PROP(G, "SummaryLineColor", 0x00FF0000, o.SummaryLineColor = 8, o.SummaryLineColor, false),
          PROP(G, "SummaryLineWidth", 2, o.SummaryLineWidth = 4, o.SummaryLineWidth, false),
      },
      [](TZorOdudazEviv*) { return new G(); });
  using L = TBalloonSettings;
  // Transparency is the only property not copied. Enable is changed through its setter, which can
  // raise an event, but no handler is attached here.
  CheckDefaultsAndAssign<L>(grids,
      {
          PROP(L, "Enable", 0, o.SetEnable(true), o.GetEnable()),
          PROP(L, "TextColor", clNone, o.TextColor = 1, o.TextColor),
          PROP(L, "BackgroundColor", clNone, o.BackgroundColor = 2, o.BackgroundColor),
          PROP(L, "InitialDelay", -1, o.InitialDelay = 10, o.InitialDelay),
          PROP(L, "ReshowDelay", -1, o.ReshowDelay = 20, o.ReshowDelay),
          PROP(L, "AutoHideDelay", -1, o.AutoHideDelay = 30, o.AutoHideDelay),
          PROP(L, "Transparency", 0, o.Transparency = 40, o.Transparency, false),
          PROP(L, "ShowCell", 1, o.ShowCell = false, o.ShowCell),
      },
      [](TZorOdudazEviv*) { return new L(); });
  using M = TShowModified;
  CheckDefaultsAndAssign<M>(grids,
      {
          PROP(M, "Enabled", 0, o.Enabled = true, o.Enabled),
          PROP(M, "Color", 0x0000FFFF, o.SetColor(1), o.GetColor()),
      },
      [](TZorOdudazEviv*) { return new M(); });
  using S = TDragScrollOptions;
  // Delays and margins sit in objects nested inside the options, so this also checks that the
  // outer Assign carries the nested values along.
  CheckDefaultsAndAssign<S>(grids,
      {
          PROP(S, "Active", 0, o.Active = true, o.Active),
          PROP(S, "InitialDelay", 1000, o.GetDelays()->InitialDelay = 1, o.GetDelays()->InitialDelay),
          PROP(S, "RepeatDelay", 250, o.GetDelays()->RepeatDelay = 2, o.GetDelays()->RepeatDelay),
          PROP(S, "TopMargin", 50, o.GetMargins()->TopMargin = 3, o.GetMargins()->TopMargin),
          PROP(S, "BottomMargin", 50, o.GetMargins()->BottomMargin = 4, o.GetMargins()->BottomMargin),
          PROP(S, "LeftMargin", 50, o.GetMargins()->LeftMargin = 5, o.GetMargins()->LeftMargin),
          PROP(S, "RightMargin", 50, o.GetMargins()->RightMargin = 6, o.GetMargins()->RightMargin),
      },
      [](TZorOdudazEviv*) { return new S(); });
  using A = TAutoColor;
  // The four colours belong to two nested objects, one for negative and one for positive numbers.
  // Distinct values from 1 to 4 would show a text colour landing in a background or a copy between
  // the wrong pair.
  CheckDefaultsAndAssign<A>(grids,
      {
          PROP(A, "NegativeText", clNone, o.GetNegativeNumber()->SetTextColor(1), o.GetNegativeNumber()->GetTextColor()),
          PROP(A, "NegativeBkg", clNone, o.GetNegativeNumber()->SetBkgColor(2), o.GetNegativeNumber()->GetBkgColor()),
          PROP(A, "PositiveText", clNone, o.GetPositiveNumber()->SetTextColor(3), o.GetPositiveNumber()->GetTextColor()),
          PROP(A, "PositiveBkg", clNone, o.GetPositiveNumber()->SetBkgColor(4), o.GetPositiveNumber()->GetBkgColor()),
      },
      [](TZorOdudazEviv*) { return new A(); });
  using H = THoverButtons;
  // The collection is compared by count only: 0 before and 1 after the Add. What an item copies is
  // checked separately, on the collection itself.
  CheckDefaultsAndAssign<H>(grids,
      {
          PROP(H, "Enabled", 0, o.Enabled = true, o.Enabled),
          PROP(H, "Buttons", 0, o.GetButtons()->Add()->SetCaption(L"x"), o.GetButtons()->GetCount()),
          PROP(H, "Column", 0, o.Column = 2, o.Column),
          PROP(H, "MoveActiveRow", 1, o.MoveActiveRow = false, o.MoveActiveRow),
          PROP(H, "Position", hbRightFromColumnRight, o.Position = hbLeftFromColumnLeft, o.Position),
          PROP(H, "Rows", hrNormal, o.Rows = hrAll, o.Rows),
      },
      [](TZorOdudazEviv* g) { return new H(g); });
}

TEST(SettingsClasses, ProgressAppearanceAndHoverItemCopies) {
  Grids grids;
  using P = TGridProgressAppearance;
  // The level colours and the two percentages have different defaults and different test values,
  // so an exchange between neighbouring levels would show up. The properties go through setters,
  // and with no OnChange attached the changes stay silent.
  CheckDefaultsAndAssign<P>(grids,
      {
          PROP(P, "CompleteColor", 0x000000FF, o.SetCompleteColor(1), o.GetCompleteColor()),
          PROP(P, "CompleteFontColor", 0x00FF0000, o.SetCompleteFontColor(2), o.GetCompleteFontColor()),
          PROP(P, "UnCompleteColor", clNone, o.SetUnCompleteColor(3), o.GetUnCompleteColor()),
          PROP(P, "UnCompleteFontColor", clWindowText, o.SetUnCompleteFontColor(4), o.GetUnCompleteFontColor()),
          PROP(P, "Level0Color", 0x0000FF00, o.SetLevel0Color(5), o.GetLevel0Color()),
          PROP(P, "Level0ColorTo", 0x00E1FFE1, o.SetLevel0ColorTo(6), o.GetLevel0ColorTo()),
          PROP(P, "Level1Color", 0x0000FFFF, o.SetLevel1Color(7), o.GetLevel1Color()),
          PROP(P, "Level1ColorTo", 0x00CAFFFF, o.SetLevel1ColorTo(8), o.GetLevel1ColorTo()),
          PROP(P, "Level2Color", 0x0053A9FF, o.SetLevel2Color(9), o.GetLevel2Color()),
          PROP(P, "Level2ColorTo", 0x00A8D3FF, o.SetLevel2ColorTo(10), o.GetLevel2ColorTo()),
          PROP(P, "Level3Color", 0x000000FF, o.SetLevel3Color(11), o.GetLevel3Color()),
          PROP(P, "Level3ColorTo", 0x00CACAFF, o.SetLevel3ColorTo(12), o.GetLevel3ColorTo()),
          PROP(P, "Level1Perc", 70, o.SetLevel1Perc(60), o.GetLevel1Perc()),
          PROP(P, "Level2Perc", 90, o.SetLevel2Perc(80), o.GetLevel2Perc()),
          PROP(P, "BorderColor", 0, o.SetBorderColor(13), o.GetBorderColor()),
          PROP(P, "ShowBorder", 0, o.SetShowBorder(true), o.GetShowBorder()),
          PROP(P, "Stacked", 0, o.SetStacked(true), o.GetStacked()),
          PROP(P, "ShowPercentage", 1, o.SetShowPercentage(false), o.GetShowPercentage()),
          PROP(P, "CompletionSmooth", 1, o.SetCompletionSmooth(false), o.GetCompletionSmooth()),
          PROP(P, "ShowGradient", 1, o.SetShowGradient(false), o.GetShowGradient()),
          PROP(P, "Steps", 11, o.SetSteps(5), o.GetSteps()),
          PROP(P, "Style", psXP, o.SetStyle(psClassic), o.GetStyle()),
      },
      [](TZorOdudazEviv*) { return new P(); });

  // A hover button copies all but its image index.
  THoverButtonsCollection buttons(nullptr);
  // The first item gets index 0 and the second index 1, which is the slot written to further down.
  THoverButtonsCollectionItem* a = buttons.Add();
  THoverButtonsCollectionItem* b = buttons.Add();
  // Each value set on a differs from what b is expected to hold at the start, so a property that
  // is not copied would be noticed.
  a->Tag = 4;
  a->Width = 30;
  a->SetFlat(true);
  a->SetEnabled(false);
  a->SetCaption(L"Go");
  a->SetHint(L"Run it");
  a->SetImageIndex(3);
  a->GetPicture()->SetGraphic(Bitmap(9));
  // Assigns the contents of a to the item at index 1. That item is not replaced, so the pointer b
  // stays valid and shows the copied values.
  buttons.SetItems(1, a);
  EXPECT_EQ(4, b->Tag);
  EXPECT_EQ(30, b->Width);
  EXPECT_TRUE(b->GetFlat());
  EXPECT_FALSE(b->GetEnabled());
  EXPECT_EQ(L"Go", b->GetCaption());
  EXPECT_EQ(L"Run it", b->GetHint());
  // The source has index 3; -1 is the value of an item whose image index was never set.
  EXPECT_EQ(-1, b->GetImageIndex());
  EXPECT_EQ(9, b->GetPicture()->GetWidth());
}

// What a change repaints or reports, and what it does not.
TEST(SettingsClasses, ChangesRepaintOrReportAsEachSetterSays) {
  TCountingGrid g(nullptr);
  TSortSettings* ss = g.GetSortSettings();
  TControlLook* cl = g.GetControlLook();
  TBackGround* bg = g.GetBackGround();
  TFloatingFooter* ff = g.GetFloatingFooter();
  // Describes one setter call and whether at least one repaint request must follow. How many
  // requests are made is not checked.
  struct Case {
    const char* what;
    std::function<void()> act;
    bool repaints;
  };
  // The order matters, as all the cases act on one grid: showing again needs the case before it,
  // and the calls with the same value rely on the state left so far. Setters differ on purpose in
  // the table: some request a repaint even for an unchanged value, such as the check size of 15,
  // and others only on a real change.
  const Case cases[] = {
      {"sort indicator shown", [&] { ss->SetShow(true); }, true},
      {"sort indicator shown again", [&] { ss->SetShow(true); }, false},
      {"in-cell control colour, same value", [&] { cl->SetColor(cl->GetColor()); }, true},
      {"control style, same value", [&] { cl->SetControlStyle(cl->GetControlStyle()); }, false},
      {"control style changed", [&] { cl->SetControlStyle(csFlat); }, true},
      {"drop-down button width, same value", [&] { cl->SetDropDownButtonWidth(16); }, false},
      {"radio range changed", [&] { cl->SetRadioRange(true); }, true},
      {"check size", [&] { cl->SetCheckBoxSize(15); }, true},
      {"hover gradient colour", [&] { cl->SetFixedGradientHoverFrom(0x123456); }, false},
      {"background offset, same value", [&] { bg->SetTop(bg->GetTop()); }, true},
      {"background bitmap", [&] { bg->SetBitmap(Bitmap(2)); }, true},
      {"footer shown", [&] { ff->SetVisible(true); }, true},
      {"footer shown again", [&] { ff->SetVisible(true); }, false},
  };
  for (const Case& c : cases) {
    // Reset before each case, so that a request from an earlier setter is not counted for the next
    // one.
    g.Repaints = 0;
    c.act();
    EXPECT_EQ(c.repaints, g.Repaints > 0) << c.what;
  }

  // Objects without a grid report through their own events.
  int fired = 0;
  TGridProgressAppearance pa;
  pa.OnChange = [&](TObject*) { ++fired; };
  // 11 is the default number of steps, so this is an unchanged value and must stay silent; 12 is
  // the first real change.
  pa.SetSteps(11);
  EXPECT_EQ(0, fired) << "progress setter with the current value";
  pa.SetSteps(12);
  EXPECT_EQ(1, fired);
  TGridProgressAppearance other;
  // Copying from a default object takes the steps from 12 back to 11. However many properties are
  // assigned, the handler runs once, from 1 to 2.
  pa.Assign(&other);
  EXPECT_EQ(2, fired) << "Assign reports once";

  fired = 0;
  TShowModified sm;
  sm.OnChange = [&](TObject*) { ++fired; };
  sm.SetColor(sm.GetColor());
  EXPECT_EQ(1, fired) << "modified colour reports even unchanged";
  // Enabled is a plain field, so writing it raises no event and the count stays at 1.
  sm.Enabled = true;
  EXPECT_EQ(1, fired);

  fired = 0;
  TBalloonSettings bs;
  bs.OnEnableChange = [&](TObject*) { ++fired; };
  bs.SetEnable(false);
  EXPECT_EQ(0, fired);
  bs.SetEnable(true);
  EXPECT_EQ(1, fired);
  // By the time of the Assign the count is 2, one for switching on and one for switching off
  // again. Assign then turns Enable back on without adding to it, so code that relies on
  // OnEnableChange does not hear of a copied value.
  TBalloonSettings enabled;
  enabled.SetEnable(true);
  bs.SetEnable(false);
  bs.Assign(&enabled);
  EXPECT_TRUE(bs.GetEnable());
  EXPECT_EQ(2, fired) << "Assign sets Enable silently";

  fired = 0;
  TAutoColor ac;
  ac.OnChange = [&](TObject*) { ++fired; };
  // With all four colours at clNone nothing counts as defined; setting a single one is enough to
  // change the answer.
  EXPECT_FALSE(ac.ColorsDefined());
  ac.GetNegativeNumber()->SetTextColor(clRed);
  // The repeated colour is the same value, so the nested object does not report it and the count
  // stays at 1.
  ac.GetNegativeNumber()->SetTextColor(clRed);
  EXPECT_EQ(1, fired) << "a number colour reaches the automatic colours once";
  EXPECT_TRUE(ac.ColorsDefined());

  // Declared after the grid it is given, so it is destroyed before that grid.
  THoverButtons hb(&g);
  THoverButtonsCollectionItem* item = hb.GetButtons()->Add();
  item->SetCaption(L"A");
  // The flag was raised while the item was being set up. It is cleared by hand here so that the
  // two caption changes below can be judged separately: the same text leaves it false, another
  // text sets it.
  hb.GetButtons()->FUpdated = false;
  item->SetCaption(L"A");
  EXPECT_FALSE(hb.GetButtons()->FUpdated) << "same caption";
  item->SetCaption(L"B");
  EXPECT_TRUE(hb.GetButtons()->FUpdated);
  EXPECT_EQ(&hb, hb.GetButtons()->GetOwner());
}

TEST(SettingsClasses, SortHeaderColoursRepaintTheLastFixedRow) {
  GridTest::ShownGrid sg;
  TZorOdudazEviv* g = sg.grid;
  // The fixed rows are now 0 and 1, so row 1 is the one a header colour should repaint.
  g->SetFixedRows(2);
  GridTest::Pump();
  RECT upd{};
  // Anything still invalid from changing the fixed rows would widen the update rectangle, so it is
  // cleared before the colour is set.
  ValidateRect(sg.h, nullptr);
  g->GetSortSettings()->SetHeaderColor(clRed);
  ASSERT_TRUE(GetUpdateRect(sg.h, &upd, FALSE));
  const TRect row1 = g->CellRect(1, 1);
  // Equal top and bottom edges show that this row alone was invalidated, with neither row 0 nor
  // the cells below it.
  EXPECT_EQ(row1.Top, upd.top);
  EXPECT_EQ(row1.Bottom, upd.bottom);
  // Without this the region left by the first change would still be there, and the check for the
  // unchanged colour would fail.
  ValidateRect(sg.h, nullptr);
  g->GetSortSettings()->SetHeaderColor(clRed);
  EXPECT_FALSE(GetUpdateRect(sg.h, &upd, FALSE)) << "same colour";
}

TEST(SortSettings, TextForm) {
  // One text to load, the state expected after it, the number of plain and indexed sorts
  // requested, and the text that saving gives back, which need not equal the input.
  struct Case {
    const wchar_t* text;
    bool indexShow;
    TSortDirection dir;
    Integer column;
    int sorts, indexedSorts;
    const wchar_t* saved;
  };
  // Each load starts from column 7 ascending.
  const Case cases[] = {
      {L"u-1", false, sdAscending, -1, 1, 0, L"u-1"},
      {L"d12", false, sdDescending, 12, 1, 0, L"d12"},
      {L"x5", false, sdDescending, 5, 1, 0, L"d5"},
      {L"ux", false, sdAscending, 7, 0, 0, L"u7"},
      {L"i;", true, sdAscending, 7, 0, 0, L"i;"},
      {L"i;u2;d0", true, sdAscending, 7, 0, 1, L"i;u2;d0"},
  };
  for (const Case& k : cases) {
    // Narrows the text one character at a time, which is enough because the test texts are plain
    // ASCII.
    SCOPED_TRACE(testing::Message() << std::string(k.text, k.text + wcslen(k.text)));
    // A new grid for each case makes the sort counters and the index list start empty.
    TCountingGrid g(nullptr);
    TSortSettings* ss = g.GetSortSettings();
    // Differs from the default of -1, so a column that the text leaves alone can be told from one
    // that was reset.
    ss->Column = 7;
    ss->LoadFromString(k.text);
    EXPECT_TRUE(ss->GetShow());
    EXPECT_EQ(k.indexShow, ss->IndexShow);
    EXPECT_EQ(k.dir, ss->Direction);
    EXPECT_EQ(k.column, ss->Column);
    EXPECT_EQ(k.sorts, g.Sorts);
    EXPECT_EQ(k.indexedSorts, g.IndexedSorts);
    EXPECT_EQ(k.saved, ss->SaveToString());
  }
  TCountingGrid g(nullptr);
  TSortSettings* ss = g.GetSortSettings();
  ss->LoadFromString(L"");
  EXPECT_FALSE(ss->GetShow()) << "an empty text changes nothing";
  // A letter alone is too short to be a specifier and raises. Callers must expect a partial change
  // here, because Show has already been switched on when the exception comes.
  EXPECT_EQ(L"Invalid sort settings specifier", MessageOf<Exception>([&] { ss->LoadFromString(L"u"); }));
  EXPECT_TRUE(ss->GetShow()) << "shown before the error";

  // Column 3 is both the sort column and the one entry in the index list, so Remove can be seen to
  // clear both: the column goes to -1 and the list becomes empty.
  g.GetSortIndexes()->AddIndex(3, true);
  ss->Column = 3;
  ss->ToggleDirection();
  EXPECT_EQ(sdDescending, ss->Direction);
  ss->Remove();
  EXPECT_EQ(-1, ss->Column);
  EXPECT_EQ(0, g.GetSortIndexes()->GetCount());
}

TEST(SortSettings, SortRowMustNotLieBelowTheFixedRows) {
  TZorOdudazEviv g(nullptr);
  g.SetFixedRows(2);
  TSortSettings* ss = g.GetSortSettings();
  ss->SetRow(2);
  EXPECT_EQ(2, ss->Row) << "equal to the fixed rows is accepted";
  EXPECT_EQ(L"Sort row should be smaller than number of fixed rows",
            MessageOf<Exception>([&] { ss->SetRow(3); }));
  // The refused value is not stored: the exception leaves the earlier row in place.
  EXPECT_EQ(2, ss->Row);
}

TEST(ControlLook, CheckSizeAndColourHandOver) {
  TZorOdudazEviv g(nullptr);
  TControlLook* cl = g.GetControlLook();
  // The size is set while another style is active. After the switch to csWYN the getter reports 16
  // in place of the 20.
  cl->SetCheckBoxSize(20);
  cl->SetControlStyle(csWYN);
  EXPECT_EQ(16, cl->GetCheckBoxSize());
  TControlLook copy(nullptr);
  copy.Assign(cl);
  // The copy leaves csWYN, so its getter reports the size it holds. That is 16, which shows that
  // Assign took over the reported size and not the 20 set before. A look with a null grid can be
  // used for this.
  copy.SetControlStyle(csClassic);
  EXPECT_EQ(16, copy.GetCheckBoxSize()) << "a csWYN source hands over 16";

  // Start, end and border colours reach the grid only when set; mirror
  // colours always.
  g.SetWYNGradFrom(0x111111);
  g.SetWYNGradMirrorFrom(0x222222);
  g.FWYNGradHoverFrom = 0x333333;
  g.FWYNGradDownMirrorTo = 0x444444;
  cl->SetFixedGradientFrom(clNone);
  // Unlike the start colour before it, this clNone is passed on and wipes the 0x222222 in the
  // grid.
  cl->SetFixedGradientMirrorFrom(clNone);
  cl->SetFixedGradientHoverFrom(clNone);
  EXPECT_EQ(0x111111, g.GetWYNGradFrom());
  EXPECT_EQ(clNone, g.GetWYNGradMirrorFrom());
  EXPECT_EQ(0x333333, g.FWYNGradHoverFrom);
  // Real colours are handed over for start, end, border and pressed states, each arriving in the
  // matching value of the grid.
  cl->SetFixedGradientFrom(0x0A0B0C);
  cl->SetFixedGradientTo(0x0D0E0F);
  cl->SetFixedGradientHoverBorder(0x101010);
  cl->SetFixedGradientDownFrom(0x202020);
  EXPECT_EQ(0x0A0B0C, g.GetWYNGradFrom());
  EXPECT_EQ(0x0D0E0F, g.GetWYNGradTo());
  EXPECT_EQ(0x101010, g.FWYNGradHoverBorder);
  EXPECT_EQ(0x202020, g.FWYNGradDownFrom);

  // Assign stores without handing on; Init resets the colours and clears the
  // grid's hover and pressed mirrors.
  TControlLook src(nullptr);
  src.SetFixedGradientFrom(0x555555);
  // After this the look and the grid disagree: the look holds 0x555555 while the grid still paints
  // from 0x0A0B0C, which was handed over by the setter above.
  cl->Assign(&src);
  EXPECT_EQ(0x555555, cl->GetFixedGradientFrom());
  EXPECT_EQ(0x0A0B0C, g.GetWYNGradFrom());
  // Written straight to the grid so that a value other than clNone is there for Init to clear.
  g.FWYNGradHoverMirrorFrom = 0x666666;
  cl->SetColor(0x777777);
  cl->Init();
  EXPECT_EQ(0, cl->GetColor());
  EXPECT_EQ(clNone, cl->GetFixedGradientFrom());
  // Init goes back to each colour's own default, which for this one is not clNone.
  EXPECT_EQ(0x00FFFFFF, cl->GetFixedGradientHoverFrom());
  EXPECT_EQ(clNone, g.FWYNGradHoverMirrorFrom);
  EXPECT_EQ(clNone, g.FWYNGradDownMirrorTo);
}

TEST(DragDropSettings, DropTargetFollowsTheSettingAndTheWindow) {
  GridTest::ShownGrid sg;
  TDragDropSettings* dd = sg.grid->GetDragDropSettings();
  // Tells whether the window has a drop target by trying to register another one. Only the code
  // for an existing registration counts as yes; any other result, S_OK included, counts as no.
  auto registered = [&] {
    // A second registration is refused while one is in place.
    IDropTarget* probe = sg.grid->NewGridDropTarget();
    // The probe holds a reference of its own for the length of the call, so that the Release at
    // the end can free it whether or not OLE took a reference too.
    probe->AddRef();
    const HRESULT hr = RegisterDragDrop(sg.h, probe);
    // A successful registration belongs to the probe and is revoked at once, so that asking the
    // question leaves the window as it was.
    if (hr == S_OK) RevokeDragDrop(sg.h);
    probe->Release();
    return hr == DRAGDROP_E_ALREADYREGISTERED;
  };
  EXPECT_FALSE(registered());
  dd->SetOleDropTarget(true);
  EXPECT_TRUE(registered());
  dd->SetOleDropTarget(true);
  EXPECT_TRUE(registered()) << "setting it again keeps one registration";
  dd->SetOleDropTarget(false);
  EXPECT_FALSE(registered());
  // Asks OLE directly, without the probe: revoking fails when nothing is registered. Switching the
  // setting off once more after that must also be harmless.
  EXPECT_EQ(DRAGDROP_E_NOTREGISTERED, RevokeDragDrop(sg.h));
  dd->SetOleDropTarget(false);
  EXPECT_FALSE(registered());
}

}  // namespace

namespace {

// A component carrying the exchange and print settings as a form streams
// them, under the names the grid publishes them by.
class TSettingsHolder : public TComponent {
 public:
  explicit TSettingsHolder(TComponent* AOwner) : TComponent(AOwner) {}
  // The three settings objects are members of the holder, so the pointers returned here are valid
  // only as long as the holder and must not be deleted.
  TColumnSize* GetColumnSize() { return &FColumnSize; }
  THTMLSettings* GetHTMLSettings() { return &FHTML; }
  TPrintSettings* GetPrintSettings() { return &FPrint; }

 protected:
  // The inherited properties are declared first and then the three settings. The names given here
  // become the prefixes in the stream, as in ColumnSize.Rows, and the reading side needs the same
  // names to find the objects again.
  void DeclareProperties(TPropertyList& P) override {
    TComponent::DeclareProperties(P);
    P.Add(L"ColumnSize", &TSettingsHolder::GetColumnSize);
    P.Add(L"HTMLSettings", &TSettingsHolder::GetHTMLSettings);
    P.Add(L"PrintSettings", &TSettingsHolder::GetPrintSettings);
  }

 private:
  // The column and print settings are given the holder as their owner, while the HTML settings
  // stand alone.
  TColumnSize FColumnSize{this};
  THTMLSettings FHTML;
  TPrintSettings FPrint{this};
};

// Returns the binary stream as a string so that the tests can search it for property names. The
// length is passed explicitly because the data can contain zero bytes, at which a plain C string
// would end.
std::string Streamed(TComponent* c) {
  TMemoryStream ms;
  ms.WriteComponent(c);
  return std::string(static_cast<const char*>(ms.GetMemory()), size_t(ms.GetSize()));
}

}  // namespace

// The settings' published properties go through the component stream; a
// property at its default is left out, also a text whose default is not
// empty, and one emptied comes back empty.
TEST(SettingsClasses, ExchangeAndPrintSettingsStreamWithoutTheirDefaults) {
  TSettingsHolder fresh(nullptr);
  // With everything at its default no property path may appear. The dot at the end of each name
  // makes the search match a property below the object.
  const std::string plain = Streamed(&fresh);
  for (const char* name : {"ColumnSize.", "HTMLSettings.", "PrintSettings."})
    EXPECT_EQ(plain.find(name), std::string::npos) << name;

  TSettingsHolder src(nullptr);
  TColumnSize* cs = src.GetColumnSize();
  // Every value set from here on differs from its default, so that each published one has to be
  // written. Those with an empty text are the special case: their defaults are not empty, so the
  // emptied text itself must go into the stream.
  cs->Rows = arFixed;
  cs->Key = L"Software\\Tool";
  cs->StretchColumn = 2;
  cs->Location = clIniFile;
  THTMLSettings* hs = src.GetHTMLSettings();
  hs->ExportImages = false;
  hs->ImageFolder = L"";
  hs->Width = 80;
  TPrintSettings* ps = src.GetPrintSettings();
  ps->Centered = false;
  ps->PageNumSep = L"";
  ps->DateFormat = L"yyyy-mm-dd";
  ps->Time = ppBottomRight;
  ps->Borders = pbNoborder;
  ps->BorderStyle = psDot;
  ps->BorderColor = clRed;
  ps->Orientation = poLandscape;
  ps->FitToPage = fpShrink;
  ps->UseDisplayFont = false;
  ps->GetTitleLines()->Add(L"Title");
  ps->PrintComments = false;  // not published: stays out
  const std::string bytes = Streamed(&src);
  for (const char* name : {"ColumnSize.Rows", "ColumnSize.StretchColumn", "HTMLSettings.ImageFolder",
                           "PrintSettings.PageNumSep", "PrintSettings.BorderColor", "PrintSettings.TitleLines.Strings"})
    EXPECT_NE(bytes.find(name), std::string::npos) << name;
  // The first four were never changed and so are absent because they are at their defaults.
  // PrintComments was changed, and is absent because it is not published.
  for (const char* name : {"ColumnSize.Save", "HTMLSettings.BorderSize", "HTMLSettings.ImageBaseName",
                           "PrintSettings.LeftSize", "PrintSettings.PrintComments"})
    EXPECT_EQ(bytes.find(name), std::string::npos) << name;

  TSettingsHolder dst(nullptr);
  TMemoryStream ms;
  ms.WriteBuffer(bytes.data(), Integer(bytes.size()));
  // Writing leaves the position at the end, so the stream has to be rewound before the component
  // is read from it.
  ms.SetPosition(0);
  // Loads into an existing holder. Whatever the stream does not mention keeps the value that
  // holder was created with.
  ms.ReadComponent(&dst);
  const TColumnSize* dc = dst.GetColumnSize();
  EXPECT_EQ(dc->Rows, arFixed);
  EXPECT_EQ(dc->Key, L"Software\\Tool");
  EXPECT_EQ(dc->StretchColumn, 2);
  EXPECT_EQ(dc->Location, clIniFile);
  // Neither this nor the image base name below was in the stream, so both show the defaults of the
  // new holder.
  EXPECT_FALSE(dc->Save);
  const THTMLSettings* dh = dst.GetHTMLSettings();
  EXPECT_FALSE(dh->ExportImages);
  EXPECT_EQ(dh->ImageFolder, L"");
  EXPECT_EQ(dh->ImageBaseName, L"img");
  EXPECT_EQ(dh->Width, 80);
  const TPrintSettings* dp = dst.GetPrintSettings();
  EXPECT_FALSE(dp->Centered);
  EXPECT_EQ(dp->PageNumSep, L"");
  EXPECT_EQ(dp->DateFormat, L"yyyy-mm-dd");
  EXPECT_EQ(dp->Time, ppBottomRight);
  EXPECT_EQ(dp->Borders, pbNoborder);
  EXPECT_EQ(dp->BorderStyle, psDot);
  EXPECT_EQ(dp->BorderColor, clRed);
  EXPECT_EQ(dp->Orientation, poLandscape);
  EXPECT_EQ(dp->FitToPage, fpShrink);
  EXPECT_FALSE(dp->UseDisplayFont);
  // The text form of a string list ends every line with a line break, also the last one.
  EXPECT_EQ(dp->GetTitleLines()->GetText(), L"Title\r\n");
  // The source had false. Reading true here shows that the change stayed behind and that the
  // default of the new object was left in place.
  EXPECT_TRUE(dp->PrintComments);
}

// The print settings' fonts stream their contents: changed ones come back,
// an unchanged one writes nothing.
TEST(SettingsClasses, PrintSettingsFontsStreamTheirContents) {
  TSettingsHolder src(nullptr);
  TPrintSettings* ps = src.GetPrintSettings();
  // Each font gets a different set of changes: name and size, colour and style, style alone, and
  // nothing at all for the fixed font.
  ps->GetFont()->SetName(L"Arial");
  ps->GetFont()->SetSize(12);
  ps->GetHeaderFont()->SetColor(clMaroon);
  ps->GetHeaderFont()->SetStyle({fsBold, fsItalic});
  ps->GetFooterFont()->SetStyle({fsStrikeOut});
  const std::string bytes = Streamed(&src);
  EXPECT_NE(bytes.find("PrintSettings.Font.Name"), std::string::npos);
  EXPECT_NE(bytes.find("PrintSettings.HeaderFont.Style"), std::string::npos);
  // Defaults are left out per property and not per font: the header font writes its style but no
  // name, and the unchanged fixed font writes nothing.
  EXPECT_EQ(bytes.find("PrintSettings.FixedFont."), std::string::npos);
  EXPECT_EQ(bytes.find("PrintSettings.HeaderFont.Name"), std::string::npos);

  TSettingsHolder dst(nullptr);
  TPrintSettings* dp = dst.GetPrintSettings();
  dp->GetFixedFont()->SetColor(clGreen);  // left as it is: the stream says nothing of it
  TMemoryStream ms;
  ms.WriteBuffer(bytes.data(), Integer(bytes.size()));
  ms.SetPosition(0);
  ms.ReadComponent(&dst);
  EXPECT_EQ(dp->GetFont()->GetName(), L"Arial");
  EXPECT_EQ(dp->GetFont()->GetSize(), 12);
  // The colour of this font was not changed in the source, so the name and size arrive and the
  // colour stays at its default.
  EXPECT_EQ(dp->GetFont()->GetColor(), clWindowText);
  EXPECT_EQ(dp->GetHeaderFont()->GetColor(), clMaroon);
  EXPECT_EQ(dp->GetHeaderFont()->GetStyle(), (TFontStyles{fsBold, fsItalic}));
  EXPECT_EQ(dp->GetHeaderFont()->GetName(), TFont::DefaultName);
  EXPECT_EQ(dp->GetFooterFont()->GetStyle(), TFontStyles{fsStrikeOut});
  EXPECT_EQ(dp->GetFooterFont()->GetSize(), TFont::DefaultSize);
  // The green set before loading survives, so reading does not reset a font that the stream leaves
  // out.
  EXPECT_EQ(dp->GetFixedFont()->GetColor(), clGreen);
}
