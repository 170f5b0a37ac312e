// The grid's shared small types: enumerations, sets, small records and the
// event signatures of TZorOdudazEviv, its editors, drop-downs and settings.
// Cheap to include: it brings only the class library's grid header and
// forward declarations of the grid's classes.
#pragma once

#include <functional>

#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

// Forward declarations are enough here because the event signatures below name these classes only
// through pointers; a file that calls their members has to include the defining header as well.
// GridSettings.h also leans on this list: its settings classes store a TZorOdudazEviv* without
// declaring that class themselves.
class TBaseGrid;
class TZorOdudazEviv;
class TCellProperties;
class TBaseCellGraphic;
class TCellGraphic;
class TEditLink;
class TZuvHintInfo;
class TCheckListBox;
class TPopupMenu;
class THoverButtonsCollectionItem;
class TIntList;

// A cell's place in a merged block, as its properties hold it: a base cell
// (the block's top left, or a cell of no block) with its span less one in
// each direction (-1 when it spans nothing), or a covered cell with its
// distance from the base.
struct TCellMerge {
  // Read Base before the spans, since it decides what they mean. The base of a block three columns
  // wide and two rows high holds 2 and 1; the block's bottom right cell lies at distance 2 and 1
  // from it, so Base alone tells the two apart.
  bool Base = true;
  // Together with Base = true these defaults make a freshly constructed record a cell of no block,
  // so nothing needs to be set for an unmerged cell.
  Integer SpanX = -1, SpanY = -1;
  // The defaulted comparison covers Base, SpanX and SpanY, and a field added later joins it by
  // itself. It also gives != under the C++20 rules.
  bool operator==(const TCellMerge&) const = default;
};

// The library's exception for cell-value conversion, index, file and
// automation-server errors.
VCL_EXCEPTION(EZevIrorError, Exception);

// ---- cell look ------------------------------------------------------------

enum TCellGradientDirection { GradientVertical, GradientHorizontal };
// Kept apart from TCellVAlign, whose order differs: vtaCenter is 1 and vtaBottom is 2, while
// vaBottom is 1 and vaCenter is 2. A cast between the two types would swap centre and bottom, so
// map them by name.
enum TVAlignment { vtaTop, vtaCenter, vtaBottom };
// The set type below is declared with size 4, exactly the number of borders here; a further border
// means raising that size too.
enum TCellBorder { cbTop, cbLeft, cbRight, cbBottom };
using TCellBorders = Set<TCellBorder, 4>;

// Enumerators of plain enums all land in the surrounding scope, and the ss prefix is shared with
// TScrollType and TSortStyle. A new name has to be unique across all three or the header stops
// compiling.
enum TGridSelectionStyle { ssDefault, ssVista, ssWin7, ssOffice2007 };
// Five kinds of cell in a set declared with size 8, which leaves three places for further kinds.
enum THoverRowCell { hcNormal, hcFixed, hcSelected, hcGroupHeader, hcGroupSummary };
using THoverRowCells = Set<THoverRowCell, 8>;

enum TGridLook { glStandard, glSoft, glClassic, glWYN, glXP, glListView, glVista, glWin7, glOffice2007, glCustom };

// ---- cell graphics --------------------------------------------------------

enum TCellType {
  // The first value is ctBitmap, not a neutral one: ctNone is 2 and ctEmpty is 10. A zero-filled
  // cell type therefore reads as a bitmap, and code that wants "no graphic" has to assign it
  // explicitly.
  ctBitmap, ctIcon, ctNone, ctImageList, ctCheckBox, ctDataCheckBox, ctRotated, ctDataImage, ctNode,
  // The ct prefix is also used by TColumnType (ctNumeric, ctDate and so on) and TCalcType (ctSum,
  // ctMin and so on), so check those lists before adding a name here.
  ctRadio, ctEmpty, ctImages, ctPicture, ctFilePicture, ctValue, ctProgress, ctComment, ctButton,
  ctBitButton, ctVirtCheckBox, ctRowCheckBox, ctProgressPie, ctSummary, ctRangeIndicator, ctXPProgress,
  // ctExpand has the value 32 and is the first one past bit 31. A set of these kinds cannot be
  // squeezed into a 32-bit mask, and TCellTypes is declared with size 64.
  ctInterface, ctScrollbar, ctRadioButton, ctBalloon, ctShape, ctRating, ctTriStateCheckBox, ctExpand,
  // New kinds belong after this one, value 33: inserting earlier renumbers every later kind, which
  // matters wherever a value is kept or compared as a number.
  ctDataPicture
};
using TCellTypes = Set<TCellType, 64>;

// Beyond top, bottom and centre this type also places a graphic relative to the cell's text or
// over the full cell, which TVAlignment has no values for.
enum TCellVAlign { vaTop, vaBottom, vaCenter, vaUnderText, vaAboveText, vaFull };
// The first three follow the order of the VCL's TAlignment (left, right, centre); haBeforeText,
// haAfterText and haFull have no counterpart there, so a conversion to TAlignment has to deal with
// them separately.
enum TCellHAlign { haLeft, haRight, haCenter, haBeforeText, haAfterText, haFull };
// Stretch and Shrink carry no prefix and are visible in the whole scope. A member or local
// variable of the same name hides them, in which case the enumerator has to be qualified, as in
// TStretchMode::Stretch.
enum TStretchMode { noStretch, Stretch, StretchWithAspectRatio, Shrink, ShrinkWithAspectRatio };
enum TRadioButtonGroup { rgNone, rgCol, rgRow };
// The values 0 to 3 run in the same order as the Windows tooltip icons TTI_NONE, TTI_INFO,
// TTI_WARNING and TTI_ERROR, so keep that order. TGridBalloonEvent hands its icon over as an
// Integer&, to which a handler can assign one of these names directly.
enum TBalloonIcon { biNone, biInfo, biWarning, biError };

// The page size and range of a cell's scroll bar.
struct TScrollProp {
  // Both fields start at 0, so a computation that divides by the range has to deal with 0 first.
  Integer PageSize = 0;
  Integer Range = 0;
};

// ---- editing ----------------------------------------------------------------

enum TEditorType {
  // edNormal is 0, so a zero-initialised editor type means the normal editor; having no editor is
  // a separate value, edNone, which is 27.
  edNormal, edSpinEdit, edComboEdit, edComboList, edEditBtn, edCheckBox, edDateEdit, edDateEditUpDown,
  edTimeEdit, edButton, edDataCheckBox, edNumeric, edPositiveNumeric, edFloat, edCapital, edMixedCase,
  edPassword, edUnitEditBtn, edLowerCase, edUpperCase, edFloatSpinEdit, edTimeSpinEdit, edDateSpinEdit,
  edNumericEditBtn, edFloatEditBtn, edCustom, edRichEdit, edNone, edDateTimeEdit, edValidChars,
  // The names ending in DropDown form one unbroken run, from edTrackbarDropDown (30) to
  // edControlDropDown (39). Putting another kind of editor between them would break code that
  // tests for the run by its ends.
  edTrackbarDropDown, edMemoDropDown, edCalculatorDropDown, edTimePickerDropDown, edDetailDropDown,
  edGridDropDown, edColorPickerDropDown, edImagePickerDropDown, edZevIrorDropDown, edControlDropDown,
  // These four came after the drop-downs, so related editors are not neighbours: edFloat is 13 and
  // edPositiveFloat is 40. Test for numeric editors by name, not by a range.
  edPositiveFloat, edNumericUnitEditBtn, edFloatUnitEditBtn, edMaskEditBtn
};
// Has to be kept in step by hand: the last value, edMaskEditBtn, is 43, and counting from 0 makes
// 44. An editor type added without raising this number would leave an array sized by it one entry
// short, and the compiler would not notice.
constexpr int EditorTypeCount = 44;

// A listener told of every cell about to become current
// (TZorOdudazEviv::RegisterSelListener).
struct ITZorOdudazEvivSelect : public IUnknown {
  // This is the fourth entry of the interface's function table, after the three of IUnknown, and
  // its position and calling convention are part of the binary contract. It returns nothing, so a
  // listener cannot veto the move or report a failure. The column comes first, the reverse of
  // TClickCellEvent; both are Integers, so the compiler will not catch a swap.
  virtual void STDMETHODCALLTYPE CellSelected(Integer ACol, Integer ARow) = 0;
};
// Ties the interface identifier to the type for __uuidof in MinGW-w64 builds. It specialises a
// global template, so it has to stay at global scope, after the interface's declaration. The
// identifier stands for exactly this function table: an interface with changed or added methods
// needs a new one.
__CRT_UUID_DECL(ITZorOdudazEvivSelect, 0x22F8CDA9, 0x2464, 0x4086, 0xAC, 0xA4, 0x8B, 0xE2, 0x2D, 0x92, 0xB3, 0xAB)

enum TEditStyle { esInplace, esPopup };
// Same order as TBalloonIcon, but a type of its own: C++ does not convert one enum to the other
// without a cast.
enum TInvalidEntryIcon { ieNone, ieInfo, ieWarning, ieError };
// Names the mouse gesture, while TGridFixedCellEditor below names the editor. They are separate
// types sharing the fce prefix, so a new name must differ from those in both.
enum TGridFixedCellEdit { fceNone, fceDblClick, fceLeftClick, fceRightClick };
// TFixedEditEvent passes this by reference together with a string list, so a handler can pick the
// editor and supply its values in one call.
enum TGridFixedCellEditor { fceEdit, fceComboEdit, fceComboList };

// ---- navigation and mouse ---------------------------------------------------

enum TArrowDirection { arrUp, arrDown, arrLeft, arrRight };
// heDefault is the last value, 3, not 0; a zero-initialised variable means heFirstLastColumn.
enum THomeEndAction { heFirstLastColumn, heFirstLastRow, heFirstLastCell, heDefault };
enum TClipboardPasteAction { paReplace, paInsert };
enum TClipboardCutAction { caClear, caRemove };
enum TAdvanceDirection { adLeftRight, adTopBottom, adLeftRightInRow, adTopBottomInCol };
enum TInsertPosition { pInsertBefore, pInsertAfter };
// Shares the ca prefix with TClipboardCutAction (caClear, caRemove), though the two have nothing
// to do with each other.
enum TCursorAdvance { caDefault, caSnake, caLoop };
enum TToggleTriStateCheck { tsAllStates, tsCheckUnCheck };
enum TWheelAction { waMoveSelection, waScroll };
enum TWheelActive { waFocus, waMouseOver };
enum TMouseSelectMode { msNormal, msColumn, msRow, msAll, msURL, msResize };
// The values cannot be combined as bits: hfAll is 1, hfFixedRows 2 and hfFixedColumns 3, so or-ing
// all with rows would give columns. Compare against each name.
enum THoverFixedCells { hfNone, hfAll, hfFixedRows, hfFixedColumns };
enum THintPosition { hpCell, hpMouse };
// ipNone stands last, with the value 3, so zero means vertical panning, unlike TScrollHintType,
// whose first value is shNone. Set it explicitly to turn panning off.
enum TIntelliPan { ipVertical, ipHorizontal, ipBoth, ipNone };
// As with TIntelliPan, the off value tbNone comes last; zero is tbActiveCell.
enum TPopupToolBarMode { tbActiveCell, tbHoverCell, tbHoverNormalCell, tbNone };
enum TScrollPosition { spMiddle, spTrailing, spLeading };

// ---- scrolling ----------------------------------------------------------------

enum TScrollType { ssNormal, ssFlat, ssEncarta, ssMetro };
// The numbers happen to work as bits: saVert is 1, saHorz is 2 and saBoth is 3. Reordering them or
// inserting a value would break that property.
enum TScrollBarAlways { saNone, saVert, saHorz, saBoth };
// Numbered like TScrollBarAlways: none 0, vertical 1, horizontal 2, both 3.
enum TScrollHintType { shNone, shVertical, shHorizontal, shBoth };
// Used as a set so that one TDragScrollEvent can report two directions at once, such as dsdUp with
// dsdLeft when the pointer is near a corner. The set's size, 4, equals the number of directions.
enum TDragScrollDirection { dsdUp, dsdDown, dsdLeft, dsdRight };
using TDragScrollDirections = Set<TDragScrollDirection, 4>;
// TSortDirection and TSearchDirection use the sd prefix too, and each starts at 0. sdVertical,
// sdAscending and sdTopBottom are thus equal as numbers, so a mix-up that goes through Integer
// stays unnoticed.
enum TScrollDirection { sdVertical, sdHorizontal };

// ---- sorting, searching and filtering -------------------------------------------

enum TSortStyle {
  // Zero is ssAutomatic, but TSortSettings::DefaultFormat starts at ssAlphabetic, so a default
  // sort setting and a zero-initialised style differ. TGridFormatEvent passes the style by
  // reference with a prefix and a suffix, which lets a handler choose all three for each column.
  ssAutomatic, ssAlphabetic, ssNumeric, ssDate, ssAlphaNoCase, ssAlphaCase, ssShortDateEU, ssShortDateUS,
  ssCustom, ssFinancial, ssAnsiAlphaCase, ssAnsiAlphaNoCase, ssRaw, ssHTML, ssImages, ssCheckBox,
  ssDateTime, ssTime, ssAlphaNumeric, ssAlphaNumericNoCase, ssNatural, ssVarDate
};
// For a sort without an index, TSortSettings::SaveToString writes the direction as the letter "u"
// or "d" before the column and not as a number, as in "u-1" when no column is sorted.
enum TSortDirection { sdAscending, sdDescending };
enum TSortBlankPosition { blFirst, blLast };
enum TIndexSortKey { ikShift, ikCtrl };
// Describes the data of a column, whereas TCellType describes the graphic in a cell; only the
// prefix is common to them.
enum TColumnType { ctNumeric, ctFloat, ctAlpha, ctDate, ctTime, ctBoolean };
enum TSearchDirection { sdTopBottom, sdLeftRight };
enum THighlightType { hMatchingText, hFullCell };
// Looks like TFilterType but is ordered differently after the third value: stEqual is 3, where
// TFilterType has ftNotContains, and ftEqual is 4. Translate between the two with a switch, not a
// cast.
enum TSearchType { stStartsWith, stEndsWith, stContains, stEqual, stNotEqual, stNotContains };
enum TSearchAction { saFindFirst, saFindPrevious, saFindNext };
enum TFindParameters {
  // Each value is one switch of a TFindParams set, so several can be given together and an empty
  // set turns none of them on.
  fnMatchCase, fnMatchFull, fnMatchRegular, fnDirectionLeftRight, fnMatchStart, fnFindInCurrentRow,
  fnFindInCurrentCol, fnIncludeFixed, fnAutoGoto, fnIgnoreHTMLTags, fnBackward, fnIncludeHiddenColumns,
  // fnIgnoreAccents is the seventeenth value, number 16; the set is declared with size 24, which
  // leaves seven places.
  fnFindInPresetCol, fnFindInPresetRow, fnSelectedCells, fnIncludeHiddenRows, fnIgnoreAccents
};
using TFindParams = Set<TFindParameters, 24>;
// foNONE is 1, not 0. A zero-initialised operation is foSHORT, so an operation that should be none
// has to be set to foNONE.
enum TFilterOperation { foSHORT, foNONE, foAND, foXOR, foOR };
enum TFilterCells { fcVirtual, fcNormal, fcStripHTML, fcCalculated, fcRow };
// Who hid a row. Each kind of showing takes back only the rows of its own
// kind (TZorOdudazEviv::ShowsHiddenRow): taking a filter level back shows
// the filters' rows, expanding a node the rows contraction hid, and only the
// program's own showing (UnHideRow and kin) shows any row, its own included.
enum class THiddenBy : unsigned char { Node, Filter, Program };
enum TFilterMethod { fmExpression, fmLiteral };
enum TFilterType {
  // The first three match TSearchType in number, the rest do not. The ft prefix is shared with
  // TFormatType (ftVCL, ftExcel).
  ftStartsWith, ftEndsWith, ftContains, ftNotContains, ftEqual, ftNotEqual, ftLargerThan, ftSmallerThan,
  ftClear, ftNone
};
enum TFilterDropDownColumns { fdNormal, fdAll };

// ---- calculations and footer ---------------------------------------------------

enum TCalcType { ctSum, ctAvg, ctMin, ctMax };
// Not numbered in step with TCalcType: ctSum and ctAvg are 0 and 1 against acSUM and acAVG at 1
// and 2, but ctMin is 2 against acMIN at 4, because acCOUNT comes between. Adding one to convert
// would turn a minimum into a count.
enum TColumnCalcType { acNONE, acSUM, acAVG, acCOUNT, acMIN, acMAX, acSPREAD, acCUSTOM, acDISTINCT, acSTDDEV };
// TFloatingFooter treats fsFixedLastRow as the special case: the other styles keep one extra row
// under the panel while it is shown. A style added here would fall on the extra-row side of that
// rule unless it is handled separately.
enum TFooterStyle { fsFixedLastRow, fsColumnPreview, fsCustomPreview, fsCustomPaint };
enum TAutoSizeRows { arAll, arNormal, arFixed };

// ---- settings ---------------------------------------------------------------

// The drawing style of in-cell check boxes, radio buttons and buttons. Kept
// in the unit's namespace: the class library has a type of this name too.
namespace ZevIror {
// TControlLook starts with csTheme, the last value, rather than the zero value csClassic. csWYN
// also affects size: TControlLook::GetCheckBoxSize then answers 16 whatever size is stored. Each
// enumerator is brought out of the namespace by its own using-declaration below, so a new style
// needs one too before it can be written unqualified; the type name itself stays qualified.
enum TControlStyle { csClassic, csFlat, csWinXP, csBorland, csWYN, csGlyph, csTheme };
// These have no using-declarations below, so outside the namespace they are written in full, such
// as ZevIror::xpBlue.
enum TXPColorScheme { xpNone, xpBlue, xpGreen, xpGray, vistaAero };
}  // namespace ZevIror
using ZevIror::csClassic;
using ZevIror::csFlat;
using ZevIror::csWinXP;
using ZevIror::csBorland;
using ZevIror::csWYN;
using ZevIror::csGlyph;
using ZevIror::csTheme;

enum TZevIrorButtonStyle { tasButton, tasCheck };
enum TNodeType { cnFlat, cn3D, cnGlyph, cnLeaf, cnXP };
enum TBackGroundDisplay { bdTile, bdFixed, bdGradientHorz, bdGradientVert };
enum TBackGroundCells { bcNormal, bcFixed, bcAll };
enum TProgressStyle { psXP, psClassic };
// Each name gives the side first and the column edge second. Numerically the edge counts 2 and the
// side 1: right side (1) of the right edge (2) is 3, hbRightFromColumnRight, which is the default
// in THoverButtons.
enum THoverButtonPosition { hbLeftFromColumnLeft, hbRightFromColumnLeft, hbLeftFromColumnRight, hbRightFromColumnRight };
// Zero is hrAll, while THoverButtons::Rows starts at hrNormal.
enum THoverRows { hrAll, hrNormal };
enum TFormatType { ftVCL, ftExcel };
enum TColumnSizeLocation { clRegistry, clIniFile };

// ---- exchange and printing ---------------------------------------------------------

enum TGridExportState {
  // The numbers do not follow the course of an export: esExportDone is 2, yet esExportSelRow,
  // esExportFail, esExportNextRow and esExportFindRow come after it. Test for single states, never
  // for "less than done".
  esExportStart, esExportNewRow, esExportDone, esExportSelRow, esExportFail, esExportNextRow, esExportFindRow
};
// The four states have the same numbers as their export namesakes, but there is no import state
// for a failure.
enum TGridImportState { isImportStart, isImportNewRow, isImportDone, isImportSelRow };
enum TClipOperation { coCut, coCopy };
// The calculating variants are in the opposite order to the plain ones: prPreview 0 and prPrint 1,
// then prCalcPrint 2 and prCalcPreview 3. Adding 2 to a plain method would therefore exchange
// preview and print.
enum TPrintMethod { prPreview, prPrint, prCalcPrint, prCalcPreview };
// Centre comes after right in both groups, and a bottom position is its top counterpart plus 3:
// ppTopRight is 2, ppBottomRight is 5.
enum TPrintPosition { ppNone, ppTopLeft, ppTopRight, ppTopCenter, ppBottomLeft, ppBottomRight, ppBottomCenter };
enum TPrintBorders {
  // One value selects a whole border scheme; these are alternatives, not flags to be combined,
  // which is why pbAroundVertical and pbAroundHorizontal have values of their own.
  pbNoborder, pbSingle, pbDouble, pbVertical, pbHorizontal, pbAround, pbAroundVertical, pbAroundHorizontal, pbCustom
};
enum TFitToPage { fpNever, fpGrow, fpShrink, fpAlways, fpCustom };

// ---- event signatures ------------------------------------------------------------
// Sender is the grid unless the event says otherwise; references carry
// the handler's answer.

using TGetDisplTextEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, UnicodeString& Value)>;
using TGetDisplWideTextEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, WideString& Value)>;
using TFloatFormatEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, bool& IsFloat, UnicodeString& FloatFormat)>;
using TOnResizeEvent = std::function<void(TObject* Sender)>;
using TColumnSizeEvent = std::function<void(TObject* Sender, Integer ACol, bool& Allow)>;
using TColumnSizingEvent = std::function<void(TObject* Sender, Integer ACol, Integer ColumnSize)>;
using TRowSizingEvent = std::function<void(TObject* Sender, Integer ARow, Integer RowSize)>;
using TRowSizeEvent = std::function<void(TObject* Sender, Integer ARow, bool& Allow)>;
using TEndColumnSizeEvent = std::function<void(TObject* Sender, Integer ACol)>;
using TUpdateColumnSizeEvent = std::function<void(TObject* Sender, Integer ACol, Integer& AWidth)>;
using TEndRowSizeEvent = std::function<void(TObject* Sender, Integer ARow)>;
using TClickCellEvent = std::function<void(TObject* Sender, Integer ARow, Integer ACol)>;
using TDblClickCellEvent = TClickCellEvent;
using TCanClickCellEvent = std::function<void(TObject* Sender, Integer ARow, Integer ACol, bool& Allow)>;
using TCanEditCellEvent = std::function<void(TObject* Sender, Integer ARow, Integer ACol, bool& CanEdit)>;
using TScrollHintEvent = std::function<void(TObject* Sender, Integer ARow, UnicodeString& hintstr)>;
using TButtonClickEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow)>;
using TFixedCellClickEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow)>;
using TExpandClickEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, bool Expanded)>;
using TCheckBoxClickEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, bool State)>;
using TCheckBoxCanToggleEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, bool State, bool& Allow)>;
using TGetEditorTypeEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, TEditorType& AEditor)>;
using TGetEditorPropEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, TEditLink* AEditLink)>;
using TCustomCellDrawEvent = std::function<void(TObject* Sender, TCanvas* Canvas, Integer ACol, Integer ARow,
                                                TGridDrawState AState, TRect& ARect, bool Printing)>;
using TCustomCellSizeEvent = std::function<void(TObject* Sender, TCanvas* Canvas, Integer ACol, Integer ARow,
                                                TPoint& ASize, bool Printing)>;
using TAnchorClickEvent = std::function<void(TObject* Sender, Integer ARow, Integer ACol,
                                             const UnicodeString& Anchor, bool& AutoHandle)>;
using TAnchorHintEvent = std::function<void(TObject* Sender, Integer ARow, Integer ACol, UnicodeString& Anchor)>;
using TAnchorEvent = std::function<void(TObject* Sender, Integer ARow, Integer ACol, const UnicodeString& Anchor)>;
using TClickSortEvent = std::function<void(TObject* Sender, Integer ACol)>;
using TCanSortEvent = std::function<void(TObject* Sender, Integer ACol, bool& DoSort)>;
using TCustomCompareEvent =
    std::function<void(TObject* Sender, const UnicodeString& str1, const UnicodeString& str2, Integer& Res)>;
using TRawCompareEvent = std::function<void(TObject* Sender, Integer ACol, Integer Row1, Integer Row2, Integer& Res)>;
using TGridFormatEvent = std::function<void(TObject* Sender, Integer ACol, TSortStyle& AStyle,
                                            UnicodeString& aPrefix, UnicodeString& aSuffix)>;
using TGridColorEvent = std::function<void(TObject* Sender, Integer ARow, Integer ACol, TGridDrawState AState,
                                           TBrush* ABrush, TFont* AFont)>;
using TGridGradientEvent =
    std::function<void(TObject* Sender, Integer ARow, Integer ACol, TColor& Color, TColor& ColorTo,
                       TColor& ColorMirror, TColor& ColorMirrorTo, TCellGradientDirection& GD)>;
using TGridBorderEvent =
    std::function<void(TObject* Sender, Integer ARow, Integer ACol, TPen* APen, TCellBorders& Borders)>;
using TGridBorderPropEvent = std::function<void(TObject* Sender, Integer ARow, Integer ACol, TPen* LeftPen,
                                                TPen* TopPen, TPen* RightPen, TPen* BottomPen)>;
using TGridAlignEvent =
    std::function<void(TObject* Sender, Integer ARow, Integer ACol, TAlignment& HAlign, TVAlignment& VAlign)>;
using TGridHintEvent = std::function<void(TObject* Sender, Integer ARow, Integer ACol, UnicodeString& hintstr)>;
using TGridWideHintEvent = std::function<void(TObject* Sender, Integer ARow, Integer ACol, WideString& hintstr)>;
using TOfficeHintEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, TZuvHintInfo* OfficeHint)>;
using TEllipsClickEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, UnicodeString& S)>;
using TGridBalloonEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, UnicodeString& ATitle,
                                             UnicodeString& AText, Integer& AIcon)>;
using TCanInsertRowEvent = std::function<void(TObject* Sender, Integer ARow, bool& CanInsert)>;
using TAutoInsertRowEvent = std::function<void(TObject* Sender, Integer ARow)>;
using TAutoAddRowEvent = TAutoInsertRowEvent;
using TAutoDeleteRowEvent = TAutoInsertRowEvent;
using TCanAddRowEvent = std::function<void(TObject* Sender, bool& CanAdd)>;
using TCanAddColEvent = TCanAddRowEvent;
using TCanDeleteRowEvent = std::function<void(TObject* Sender, Integer ARow, bool& CanDelete)>;
using TAutoInsertColEvent = std::function<void(TObject* Sender, Integer ACol)>;
using TSearchEditChangeEvent = std::function<void(TObject* Sender, const UnicodeString& Value, bool& DefaultSearch)>;
using TSearchFooterActionEvent = std::function<void(TObject* Sender, const UnicodeString& Value, Integer ACol,
                                                    Integer ARow, TSearchAction SearchAction)>;
using TSearchFooterSearchEndEvent = std::function<void(TObject* Sender, bool& ContinueFromStart)>;
using TSpinClickEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, Integer AValue, bool UpDown)>;
using TFloatSpinClickEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, double AValue, bool UpDown)>;
using TDateTimeSpinClickEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, TDateTime AValue, bool UpDown)>;
using TImageChangeEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow)>;
using TIsDesigningEvent = std::function<void(TObject* Sender, bool& IsDesigning)>;
using THasComboEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, bool& HasComboBox)>;
using THasEditBtnEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, bool& HasEditBtn)>;
using THasSpinEditEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, bool& HasSpinEdit)>;
using THasFilterEditEvent = std::function<void(TObject* Sender, Integer ACol, bool& HasFilter)>;
using TFilterEditUpdateEvent =
    std::function<void(TObject* Sender, Integer ACol, const UnicodeString& Condition, TFilterType FilterType)>;
using TIsFixedCellEvent = std::function<void(TObject* Sender, Integer ARow, Integer ACol, bool& IsFixed)>;
using TIsPasswordCellEvent = std::function<void(TObject* Sender, Integer ARow, Integer ACol, bool& IsPassword)>;
using TWordWrapEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, bool& WordWrap)>;
using TGetCheckEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, UnicodeString& Value)>;
using TCellCursorEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, Integer X, Integer Y, TCursor& ACursor)>;
using TEditChangeEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, const UnicodeString& Value)>;
using TDateTimeChangeEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, TDateTime ADateTime)>;
using TGetColumnFilterEvent = std::function<void(TObject* Sender, Integer Column, TStrings* Filter)>;
using TAutoAdvanceEvent = std::function<void(TObject* Sender, Integer OldRow, Integer OldCol, Integer& NewRow,
                                             Integer& NewCol, bool& Allow)>;
using TCustomFilterEvent = std::function<void(TObject* Sender, Integer ARow, bool& AcceptRow)>;
using TFilterSelectEvent = std::function<void(TObject* Sender, Integer Column, Integer ItemIndex,
                                              const UnicodeString& FriendlyName, UnicodeString& FilterCondition)>;
using TFilterCheckEvent =
    std::function<void(TObject* Sender, Integer Column, Integer ItemIndex, const UnicodeString& FriendlyName,
                       UnicodeString& FilterCondition, TCheckListBox* CheckList)>;
using TFilterCheckClickEvent =
    std::function<void(TObject* Sender, Integer Column, Integer ItemIndex, bool State, TCheckListBox* CheckList)>;
using TFilterShowEvent = std::function<void(TObject* Sender, Integer ACol, bool& Allow)>;
using TFilterCloseEvent = std::function<void(TObject* Sender, Integer ACol)>;
using TGroupCalcEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer FromRow, Integer ToRow, double& Res)>;
using TRowChangedEvent = std::function<void(TObject* Sender, Integer OldRow, Integer NewRow)>;
using TRowChangingEvent = std::function<void(TObject* Sender, Integer OldRow, Integer NewRow, bool& Allow)>;
using TColChangingEvent = std::function<void(TObject* Sender, Integer OldCol, Integer NewCol, bool& Allow)>;
using TCellChangingEvent = std::function<void(TObject* Sender, Integer OldRow, Integer OldCol, Integer NewRow,
                                              Integer NewCol, bool& Allow)>;
using TCustomStrToDateEvent = std::function<void(TObject* Sender, const UnicodeString& Value, TDateTime& ADate)>;
using TGridPrintPageEvent =
    std::function<void(TObject* Sender, TCanvas* Canvas, Integer PageNr, Integer PageXSize, Integer PageYSize)>;
using TGridPrintPageNumEvent =
    std::function<void(TObject* Sender, Integer PageNum, Integer PageColNum, UnicodeString& PageNumString)>;
using TGridPrintPageDoneEvent =
    std::function<void(TObject* Sender, TCanvas* Canvas, Integer LastRow, Integer LastRowOffset, Integer LastPage,
                       Integer PageXSize, Integer PageYSize)>;
using TGridPrintStartEvent =
    std::function<void(TObject* Sender, Integer NrOfPages, Integer& FromPage, Integer& ToPage)>;
using TGridPrintCancelEvent = std::function<void(TObject* Sender, Integer PageNr, bool& Cancel)>;
using TDoFitToPageEvent = std::function<void(TObject* Sender, double& ScaleFactor, bool& Allow)>;
using TGridPrintNewPageEvent = std::function<void(TObject* Sender, Integer ARow, bool& NewPage)>;
using TGridPrintColumnWidthEvent = std::function<void(TObject* Sender, Integer ACol, Integer& Width)>;
using TGridPrintRowHeightEvent = std::function<void(TObject* Sender, Integer ARow, Integer& Height)>;
using TNodeClickEvent = std::function<void(TObject* Sender, Integer ARow, Integer ARowReal)>;
using TNodeAllowEvent = std::function<void(TObject* Sender, Integer ARow, Integer ARowReal, bool& Allow)>;
using TDropDownButtonClickEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, Integer ButtonIndex)>;
using TCanShowFixedDropDownEvent = std::function<void(TObject* Sender, Integer ACol, bool& CanShow)>;
using TFixedDropDownEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, TPopupMenu*& AMenu,
                                               bool& KeepFixedCellHighlighted)>;
using TFixedEditEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, TGridFixedCellEditor& AEditor,
                                           TStrings* Values)>;
using TCellControlEvent =
    std::function<void(TObject* Sender, Integer ARow, Integer ACol, const UnicodeString& CtrlID,
                       const UnicodeString& CtrlType, const UnicodeString& CtrlVal)>;
using TCellComboControlEvent =
    std::function<void(TObject* Sender, Integer ARow, Integer ACol, const UnicodeString& CtrlID,
                       const UnicodeString& CtrlType, const UnicodeString& CtrlVal, TStrings* Values, bool& Edit,
                       Integer& DropCount)>;
using TCellComboControlSelectEvent =
    std::function<void(TObject* Sender, Integer ARow, Integer ACol, Integer ItemIndex, const UnicodeString& CtrlID,
                       const UnicodeString& CtrlValue)>;
using TClipboardEvent = std::function<void(TObject* Sender, bool& Allow)>;
using TClipboardPasteDoneEvent = std::function<void(TObject* Sender, const TGridRect& CellRect)>;
using TAfterCellPasteEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, const UnicodeString& Value)>;
using TAfterCellPasteWideEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, const WideString& Value)>;
using TBeforeCellPasteEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, UnicodeString& Value, bool& Allow)>;
using TBeforeCellPasteWideEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, WideString& Value, bool& Allow)>;
using TCellValidateEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, UnicodeString& Value, bool& Valid)>;
using TCellValidateWideEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, WideString& Value, bool& Valid)>;
using TCellsChangedEvent = std::function<void(TObject* Sender, TRect& R)>;
using TGridProgressEvent = std::function<void(TObject* Sender, SmallInt Progress)>;
using THoverButtonsShowEvent = std::function<void(TObject* Sender, Integer X, Integer Y, bool& Allow)>;
using TColorSelectedEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, TColor& Color, UnicodeString& Value)>;
using TColorSelectEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, TColor Color, const UnicodeString& Value)>;
using TRowDisjunctSelectEvent = std::function<void(TObject* Sender, Integer ARow, bool AState, bool& Allow)>;
using TColDisjunctSelectEvent = std::function<void(TObject* Sender, Integer ACol, bool AState, bool& Allow)>;
using TColDisjunctSelectedEvent = std::function<void(TObject* Sender, Integer ACol)>;
using TImageSelectedEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, Integer& Index)>;
using TImageSelectEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, Integer Index)>;
using TRadioClickEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, Integer AIdx)>;
using TRadioButtonClickEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow)>;
using TComboChangeEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, Integer AItemIndex,
                                             const UnicodeString& ASelection)>;
using TComboObjectChangeEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, Integer AItemIndex,
                                                   const UnicodeString& ASelection, TObject* AObject)>;
using TDragScrollEvent = std::function<void(TObject* Sender, Integer TopRow, Integer LeftCol,
                                            TDragScrollDirections Dir, bool& CanScroll)>;
using TEditCellDoneEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow)>;
using TFooterPaintEvent =
    std::function<void(TObject* Sender, Integer AColumn, TCanvas* Canvas, const TRect& ARect)>;
using TCalcFooterEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, UnicodeString& Value)>;
using THoverButtonClickEvent =
    std::function<void(TObject* Sender, Integer ARow, THoverButtonsCollectionItem* AButton)>;
using TSelectionChanged =
    std::function<void(TObject* Sender, Integer ALeft, Integer ATop, Integer ARight, Integer ABottom)>;
using TUnitChangedEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, const UnicodeString& NewUnit)>;
using TOleDragDropEvent =
    std::function<void(TObject* Sender, Integer ARow, Integer ACol, const UnicodeString& data, bool& Allow)>;
using TOleDroppedEvent = std::function<void(TObject* Sender, const TGridRect& ARect)>;
using TOleDragOverEvent = std::function<void(TObject* Sender, Integer ARow, Integer ACol, bool& Allow)>;
using TOleDragStartEvent = std::function<void(TObject* Sender, Integer ARow, Integer ACol)>;
using TOleDragStopEvent = std::function<void(TObject* Sender, Integer OLEEffect)>;
using TOleDropColEvent = std::function<void(TObject* Sender, Integer ARow, Integer ACol, Integer DropCol)>;
using TOleDropFileEvent =
    std::function<void(TObject* Sender, Integer ARow, Integer ACol, const UnicodeString& FileName, bool& Allow)>;
using TOleDropFilesEvent = std::function<void(TObject* Sender, Integer ARow, Integer ACol, TStrings* Files)>;
using TOleDropURLEvent =
    std::function<void(TObject* Sender, Integer ARow, Integer ACol, const UnicodeString& URL, bool& Allow)>;
using TRatingChangeEvent =
    std::function<void(TObject* Sender, Integer ACol, Integer ARow, double& NewRate, bool& Allow)>;
using TScrollCellEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, Integer ScrollPosition,
                                            Integer ScrollMin, Integer ScrollMax)>;
using TSelectionResizeEvent =
    std::function<void(TObject* Sender, const TGridRect& OrigSelection, const TGridRect& NewSelection)>;
using TCellSaveLoadEvent = std::function<void(TObject* Sender, Integer ACol, Integer ARow, UnicodeString& Value)>;
