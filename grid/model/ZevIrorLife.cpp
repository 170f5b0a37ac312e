// The grid's construction with every sub-object and default, window
// creation, Loaded, Assign, destruction and the small life-cycle overrides.
#include <memory>

#include "grid/model/CellGraphic.h"
#include "grid/model/GridFilter.h"
#include "grid/model/GridIOSettings.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridNodes.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "render/GDIPicture.h"
#include "render/PictureContainer.h"
#include "render/RedOVIR.h"
#include "vcl/Forms.h"
#include "vcl/ImgList.h"
#include "vcl/Menus.h"
#include "vcl/SysUtils.h"

namespace {
// Takes a grid from construction to destruction. The constructor makes the helper objects and ties
// their change events back to the grid, then InitDefaults adds what depends on the system.
// CreateWnd does the work that needs a window and may run before loading has finished, so some
// steps wait for Loaded, which runs once the stored properties are in. FDesignTime, settled early
// in the constructor, decides whether editors and auxiliary windows exist at all. The destructor
// brings hidden lines back and clears cells before the owned components go, while Assign copies
// settings first and cell contents last.
constexpr UINT_PTR kGridTimer = 111;

OSVERSIONINFOW SystemVersion() {
  OSVERSIONINFOW vi{};
  // The call needs the structure's size filled in first and fails without it. After a failure the
  // version fields stay zero, and VersionAtLeast then answers false for the versions tested here.
  vi.dwOSVersionInfoSize = sizeof(vi);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  GetVersionExW(&vi);
#pragma GCC diagnostic pop
  return vi;
}

bool VersionAtLeast(const OSVERSIONINFOW& vi, DWORD major, DWORD minor) {
  // The minor number matters only when the major ones are equal: 6.0 passes a test for 5.1 because
  // 6 > 5, while 5.0 fails it because 0 < 1.
  return vi.dwMajorVersion > major || (vi.dwMajorVersion == major && vi.dwMinorVersion >= minor);
}

// The position in this array becomes the image index and menu Tag of a filter type, so the order
// has to match the type names of the filter edit.
const wchar_t* const kFilterIcons[9] = {L"WYNGRDSTARTSWITH", L"WYNGRDENDSWITH", L"WYNGRDCONTAINS",
                                        L"WYNGRDNOTCONTAINS", L"WYNGRDEQUAL",    L"WYNGRDNOTEQUAL",
                                        L"WYNGRDLARGER",      L"WYNGRDSMALLER",  L"WYNGRDCLEAR"};

// The widths the grid restores by itself when its window is made or it is
// loaded: neither may fail on what a store holds, so a store that cannot be
// read leaves the widths as they are.
void RestoreColSizes(TZorOdudazEviv& Grid) {
  try {
    Grid.LoadColSizes();
  } catch (const Exception&) {
  }
}
}  // namespace

TZorOdudazEviv::TZorOdudazEviv(TComponent* AOwner) : TBaseGrid(AOwner) {
  ZevIror::UnitStartup();
  SetControlStyle(GetControlStyle() + TControlStyle{csAcceptsControls});
  const TComponent* owner = GetOwner();
  // A grid whose owner is still being read counts as not design-time even in the designer. It
  // therefore gets its editors and windows, and no design-time captions or fonts.
  FDesignTime = IsDesigning() && !(owner && (owner->GetComponentState().Contains(csReading) ||
                                              owner->GetComponentState().Contains(csLoading)));
  SetDrawingStyle(gdsClassic);
  FToolTipBuffer.assign(4099, L'\0');

  CreatePanels();
  FAutoColor.reset(new TAutoColor());
  cf.reset(new TFont());
  FFocusHelper.reset(new TFocusHelper());
  FSearchFooter.reset(new TSearchFooter(this, FDesignTime));
  // The handlers capture the grid itself, and each is attached after its object is made, so
  // nothing calls back into the grid while that object is being constructed.
  FSearchFooter->OnChange = [this](TObject* s) { SearchChanged(s); };
  FFloatingFooter.reset(new TFloatingFooter(this));
  FPrintSettings.reset(new TPrintSettings(this));
  FHTMLSettings.reset(new THTMLSettings());
  FSortSettings.reset(new TSortSettings(this));
  FDragDropSettings.reset(new TDragDropSettings(this));
  FDragScrollOptions.reset(new TDragScrollOptions());
  FControlLook.reset(new TControlLook(this));
  FNavigation.reset(new TNavigation());
  FNavigation->OnChange = [this](TObject* s) { OnNavigationChanged(s); };
  FColumnSize.reset(new TColumnSize(this));
  FCellNode.reset(new TCellNode(this));
  FBands.reset(new TBands());
  FBands->OnChange = [this](TObject* s) { BandsChanged(s); };
  FSizeWhileTyping.reset(new TSizeWhileTyping());
  FMouseActions.reset(new TMouseActions());
  FMouseActions->OnChange = [this](TObject* s) { OnMouseActionsChanged(s); };
  FMouseActions->OnIsDesigning = [this](TObject* s, bool& d) { OnMouseActionsIsDesigning(s, d); };
  FMouseActions->OnInvalidate = [this](TObject* s) { OnMouseActionsInvalidate(s); };
  FGrouping.reset(new TGrouping());
  FColumnHeaders.reset(new TStringList());
  FColumnHeaders->OnChange = [this](TObject* s) { ColHeaderChanged(s); };
  FCacheRowHeights.reset(new TIntList(-1, -1));
  FImageCache.reset(new THTMLPictureCache());
  FOrigColSizes.reset(new TIntList(-1, -1));
  FSuppressColSizes.reset(new TIntList(-1, -1));
  FSuppressRowSizes.reset(new TIntList(-1, -1));
  FFixedFont.reset(new TFont());
  FFixedFont->SetName(L"Tahoma");
  FFixedFont->SetStyle(TFontStyles{fsBold});
  // Name and style were set before this line on purpose: once the handler is attached, a font
  // change calls FixedFontChanged, and much of what the grid consists of does not exist yet.
  FFixedFont->OnChange = [this](TObject* s) { FixedFontChanged(s); };
  FActiveCellFont.reset(new TFont());
  FActiveCellFont->SetStyle(TFontStyles{fsBold});
  if (FDesignTime) FActiveCellFont->SetName(L"Tahoma");
  FActiveCellFont->OnChange = [this](TObject* s) { FixedFontChanged(s); };
  FRowHeaders.reset(new TStringList());
  FRowHeaders->OnChange = [this](TObject* s) { RowHeaderChanged(s); };
  Sortlist.reset(new TStringList());
  FLookupItems.reset(new TStringList());
  FRowSelect.reset(new TList());
  FColSelect.reset(new TList());
  FSortIndexes.reset(new TSortIndexList(0, 0));
  FSortRowXRef.reset(new TIntList(0, 0));
  FUnSortRowXRef.reset(new TIntList(0, 0));
  FMergedColumns.reset(new TIntList(0, 0));
  FMergedColumns->OnChange = [this](TObject* s, Integer c, Integer r) { MergedColumnsChanged(s, c, r); };
  FSelectedCells.reset(new TIntList(0, 0));
  FSelectedRows.reset(new TIntList(0, 0));
  FModifiedRows.reset(new TIntList(0, 0));
  FEnabledRows.reset(new TIntList(0, 0));
  FRowIndicator.reset(new TBitmap());
  FBackGround.reset(new TBackGround(this));
  FControlList.reset(new TControlList());
  FProgressAppearance.reset(new TGridProgressAppearance());
  FProgressAppearance->OnChange = [this](TObject* s) { FixedFontChanged(s); };
  FSyncGrid.reset(new TSyncGrid(this));

  SetRowCountEx(10);
  SetWidth(400);
  SetHeight(250);

  FGridItems.reset(new THiddenRowStore());
  FFilter.reset(new TFilter(this));
  FBalloonSettings.reset(new TBalloonSettings());
  FBalloonSettings->OnEnableChange = [this](TObject* s) { BalloonChange(s); };
  FShowModified.reset(new TShowModified());
  FShowModified->OnChange = [this](TObject* s) { ModifiedChanged(s); };
  ResizeColumnArrays();
  SetDefRowHeightEx(22);
  // Read back after the default height is set, so that fixed rows start out as high as the others.
  FFixedRowHeight = GetDefRowHeightEx();
  FNotifierList.reset(new TList());
  FColumnOrder.reset(new TIntList(0, 0));
  FCellGraphic.reset(new TCellGraphic());
  FOfficeHint.reset(new TZuvHintInfo());
  FIgnoreColumns.reset(new TIntList(-1, -1));
  FFilterDropDown.reset(new TFilterDropDown());
  if (FDesignTime) {
    // GetFilter offers the two check entries only when both captions are non-empty, so these
    // values turn that on for a grid placed in the designer.
    FFilterDropDown->TextChecked = L"Checked";
    FFilterDropDown->TextUnChecked = L"Unchecked";
  }
  FFilterDropDown->OnChange = [this](TObject* s) { FilterDropDownChanged(s); };
  CreateFilterControls();
  FFilterList.reset(new TStringList());
  // Ignoring duplicates works on a sorted list only. GetFilter switches sorting on and off as it
  // fills the list, and this setting stays in force throughout.
  FFilterList->SetDuplicates(dupIgnore);
  FFilterList->SetSorted(true);
  // Must exist before the menu below is built, because the captions come from its type names.
  FFilterEdit.reset(new TFilterEdit(this));

  // The filter-type icons and the menu of the filter-edit row.
  FFltrList = new TImageList(this);
  {
    std::unique_ptr<TIcon> icon(new TIcon());
    for (const wchar_t* name : kFilterIcons) {
      // One icon object is reused for all the names, since the image list keeps its own copy. The
      // resources are looked up in the program's executable, so they have to be linked into it.
      ZevIror::LoadIconFromRes(icon.get(), GetModuleHandleW(nullptr), name);
      FFltrList->AddIcon(icon.get());
    }
  }
  FFltrPopup = new TPopupMenu(this);
  FFltrPopup->SetImages(FFltrList);
  for (Integer v = 0; v < 9; ++v) {
    auto* item = new TMenuItem(this);
    // An item enters the menu only if the filter edit has a name for its number. With seven names,
    // items 0 to 6 would appear. Tag carries the number so that DoFilterType can tell which item
    // was clicked.
    if (v < FFilterEdit->GetTypeNames()->GetCount()) {
      item->SetCaption(FFilterEdit->GetTypeNames()->Get(v));
      item->SetImageIndex(v);
      item->SetTag(v);
      item->OnClick = [this](TObject* s) { DoFilterType(s); };
      FFltrPopup->Items()->Add(item);
    }
  }

  FHoverButtons.reset(new THoverButtons(this));
  // None of these controls is made at design time, so later code has to allow for that, as
  // CreateWnd does when it tests the two scroll bars for null.
  if (!FDesignTime) {
    CreateAuxWindows();
    CreateEditorControls();
    CreateFixedEditors();
    CreateEditorControlsEx();
    CreateDropDownEditors();
    CreateAuxControls();
    CreateControlEditors();
    FScrollBar = new TScrollBar(this);
    FScrollBar->OnMouseLeave = [this](TObject* s) { ScrollbarMouseLeave(s); };
    FPaintScrollBar = new TScrollBar(this);
  }
  ZevIror::crURLcursor = -21;
  InitDefaults();
}

void TZorOdudazEviv::InitDefaults() {
  SetScrollBars(ssBoth);
  FScrollBarsEx = ssBoth;
  FScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
  Encoding = TEncoding::UTF8();
  // The system colour is resolved to a fixed RGB value here, so it does not follow a later change
  // of the system colours by itself.
  FWYNGradTo = ColorToRGB(clBtnFace);
  if (!FDesignTime) FStyle = tsWindowsXP;
  const OSVERSIONINFOW vi = SystemVersion();
  // For now this flag reflects the system version alone. CreateWnd narrows it to whether theming
  // is active.
  FIsWinXP = VersionAtLeast(vi, 5, 1);
  FIsWin7 = VersionAtLeast(vi, 6, 1);
  FIsWinVista = ZuvStyleIF::IsVista();
  // The major version is read from the low byte of the upper half: 0x0006000A shifted right by 16
  // gives 6, which passes, while 0x00050052 gives 5 and does not. The unsigned cast keeps the
  // shift from dragging in a sign bit.
  FIsComCtl6 = ((uint32_t(ZevIror::GetFileVersion(L"COMCTL32.DLL")) >> 16) & 0xFF) > 5;
  // A TColor holds blue, green and red from high to low, so 0xB99D7F means red 7F, green 9D and
  // blue B9.
  FBorderColor = FIsWinXP ? TColor(0xB99D7F) : TColor(0x808080);
}

TZorOdudazEviv::~TZorOdudazEviv() {
  // Destroying from the start, as the class library marks a component before
  // its destructors run: what the grid does on its way out (showing hidden
  // lines, clearing) ends an open edit without validating or writing it.
  Destroying();
  // A hook call arriving now must not reach this grid any more.
  if (ZevIror::FocusGrid == this) ZevIror::FocusGrid = nullptr;
  // Nodes are opened and filters removed first, so that rows folded away or filtered out are back
  // in the grid when it is cleared further down.
  if (HasNodes()) ExpandAll();
  RemoveAllFilters();
  DestroyMetroScrollers();
  if (!FDesignTime) BalloonDone();
  // The widths are saved before the hidden columns are brought back, so the stored layout is the
  // one the grid had in use.
  if (FColumnSize->Save) {
    // Nobody is left to hear of a failed save (a store that cannot be
    // written), and an error leaving a destructor ends the program: the
    // grid goes anyway, and so does what it owns.
    try {
      SaveColSizes();
    } catch (...) {
    }
  }
  ClearTextOnly = false;
  SaveHiddenCells = false;
  Integer rows = GetRowCountEx(), cols = GetColCountEx();
  UnHideColumnsAll();
  UnHideRowsAll();
  // With nothing hidden any more, the area to clear grows to the recorded maximum counts. If 8
  // rows are left of a recorded 10, all 10 are cleared, including the cells beyond the present
  // size.
  if (NumHiddenRows() == 0 && !HasNodes()) {
    rows = std::max(rows, FMaxRowCount);
    cols = std::max(cols, FMaxColCount);
  }
  // The last two arguments are the last column and row, so counts of zero would give -1 and are
  // kept out. A grid that has no cell properties skips the clearing.
  if (rows > 0 && cols > 0 && FHasCellProps) ClearRect(0, 0, cols - 1, rows - 1);
  DestroyHiddenRowLookup();
  SetCursor(FOldCursor);
  // The components the grid owns (panels, editors, auxiliary windows) go
  // while the settings they read still exist.
  DestroyComponents();
  // The objects behind these pointers have just been deleted. Setting them to null lets code that
  // still runs during the rest of the destruction see that they are gone.
  FScrollTimer = nullptr;
  FDragTmr = nullptr;
  FFltrList = nullptr;
  FFltrPopup = nullptr;
  // Tested a second time because the steps since the first test still ran grid code with its
  // windows in place, and the hook must not be left with a pointer to a dead grid.
  if (ZevIror::FocusGrid == this) ZevIror::FocusGrid = nullptr;
}

// ---- window ----------------------------------------------------------------------

void TZorOdudazEviv::CreateHandle() {
  TBaseGrid::CreateHandle();
  // Writing the setting back to itself has a purpose: drop registration belongs to a window
  // handle, so the setter has to run again for each new handle.
  FDragDropSettings->SetOleDropTarget(FDragDropSettings->GetOleDropTarget());
  if (FBalloonSettings->GetEnable()) BalloonInit();
}

void TZorOdudazEviv::CreateWnd() {
  // A late request for the handle during destruction must not build a new window on a grid that is
  // being taken apart.
  if (GetComponentState().Contains(csDestroying)) return;
  TBaseGrid::CreateWnd();
  if (!GetParent()) return;
  if (!FDesignTime) {
    // While the grid is loading this is left to Loaded, which makes the same call as its last
    // step, when the stored properties are known.
    if (!IsLoading()) InitVCLStyle(false);
    // The window can be created more than once in the grid's life, so the hint window is made only
    // if there is none yet.
    if (FScrollHints != shNone && !FScrollHintWnd) CreateScrollHintWindow();
    if (FScrollType == ssMetro) CreateMetroScrollers();
    for (TScrollBar* sb : {FScrollBar, FPaintScrollBar}) {
      // At design time the constructor made neither bar. Those that exist are hidden before they
      // get a parent, so they do not show up in the grid for a moment.
      if (!sb) continue;
      sb->SetVisible(false);
      sb->SetParent(this);
      sb->SetTabStop(false);
      sb->SetKind(sbVertical);
      sb->SetWidth(17);
    }
    HDC dc = GetDC(GetHandle());
    // The factor is relative to 96 dots per inch: a display reporting 144 gives 1.5. Dividing by
    // 96.0 and not by 96 keeps the fraction.
    FDPIScale = GetDeviceCaps(dc, LOGPIXELSY) / 96.0;
    ReleaseDC(GetHandle(), dc);
    if (FBalloonSettings->GetEnable()) BalloonInit();
  }
  ParentPanels();
  if (FColumnSize->Save) RestoreColSizes(*this);
  // The timer is tied to this window handle and sends it a message every 500 milliseconds. It goes
  // with the window, so it has to be started again whenever a new one is created.
  FGridTimerID = Integer(SetTimer(GetHandle(), kGridTimer, 500, nullptr));
  // Neither loaded nor loading means that the grid was just placed in the designer. A font that
  // came from a form is left alone.
  if (FDesignTime && !FLoaded && !IsLoading()) GetFont()->SetName(L"Tahoma");
  // From here on the flag means that themes are in use, not just that the system is recent enough.
  // IsThemeActive is asked only when its library was loaded, and a flag once false is not raised
  // again here.
  if (FIsWinXP) FIsWinXP = RedOVIR::DLLLoaded && RedOVIR::IsThemeActive();
  InitScroll(true);
  if (FScrollType != ssNormal && !IsLoading()) {
    FlatInit();
    UpdateWidth();
    UpdateColor();
  }
}

void TZorOdudazEviv::Loaded() {
  TBaseGrid::Loaded();
  // Kept for the destructor, which puts this cursor back.
  FOldCursor = GetCursor();
  ShowColumnHeaders();
  ShowRowHeaders();
  if (FGridDropTarget) FDragDropSettings->SetOleDropTarget(true);
  if (FLook == glWYN) {
    // FLook already holds the wanted value after loading. Moving it away first makes the call a
    // real change of look and not a repeat of the current one.
    FLook = glCustom;
    SetLook(glWYN);
  }
  if (FAutoSize) AutoSizeColumns(false, 4);
  // Restoring comes after automatic sizing, so stored widths win over calculated ones.
  if (FColumnSize->Save) RestoreColSizes(*this);
  // The fixed counts as loaded become the minimum that GetCellFixed compares with when the
  // platform grid later keeps fewer because rows or columns have run out.
  FFixedRowsMin = TStringGrid::GetFixedRows();
  FFixedColsMin = TStringGrid::GetFixedCols();
  FMinRowHeight = GetDefRowHeightEx();
  FMinColWidth = 10;
  // The destructor uses these counts to reach cells beyond the size the grid has by then.
  FMaxColCount = GetColCountEx();
  FMaxRowCount = GetRowCountEx();
  FLoaded = true;
  TGridOptions opts = GetOptions();
  if (opts.Contains(goAlwaysShowEditor)) {
    // The platform's option is turned into the grid's own AlwaysEdit and then removed, so that the
    // two do not both try to keep an editor open.
    FNavigation->AlwaysEdit = true;
    SetOptions(opts - TGridOptions{goAlwaysShowEditor});
  }
  if (!FIsWinXP && FControlLook->GetControlStyle() == csTheme && !FDesignTime)
    FControlLook->SetControlStyle(csClassic);
  FSearchFooter->SetAutoThemeAdapt(FAutoThemeAdapt);
  SearchChanged(this);
  UpdateScrollBars(false);
  // Registration needs a window handle, and asking for it creates the window if there is none yet.
  // The designer and code running inside a library are left out.
  if (FAutoThemeAdapt && !FDesignTime && !IsLibrary) {
    ThemeAdapt();
    ThemeNotifier(this)->RegisterWindow(GetHandle());
  }
  // A corner of -1 lies outside every cell, so the rectangle starts out covering nothing.
  FDisSelection = TGridRect{-1, -1, -1, -1};
  // The original widths are recorded after automatic sizing and restoring, so they reflect the
  // columns as they first appear.
  InitOrigColSizes();
  SetColumnOrder();
  if (FBalloonSettings->GetEnable()) BalloonInit();
  InitVCLStyle(false);
}

void TZorOdudazEviv::Notification(TComponent* AComponent, TOperation Operation) {
  // These components belong to others. When one of them is removed, its pointer is cleared here,
  // or the grid would go on using a deleted object.
  if (Operation == opRemove) {
    if (AComponent == GridImages) GridImages = nullptr;
    if (AComponent == reinterpret_cast<TComponent*>(PictureContainer)) PictureContainer = nullptr;
    if (AComponent == reinterpret_cast<TComponent*>(FCellChecker)) FCellChecker = nullptr;
    if (AComponent == FixedDropDownMenu) FixedDropDownMenu = nullptr;
    if (AComponent == reinterpret_cast<TComponent*>(FPopupToolBar)) FPopupToolBar = nullptr;
    // Notices also arrive while the grid is being built or destroyed, when FSyncGrid may not
    // exist. The tests therefore come before its partner grid is read, and their order matters.
    if (!GetComponentState().Contains(csDestroying) && FSyncGrid &&
        AComponent == static_cast<TComponent*>(FSyncGrid->GetGrid()))
      FSyncGrid->SetGrid(nullptr);
  }
  TBaseGrid::Notification(AComponent, Operation);
}

void TZorOdudazEviv::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TZorOdudazEviv*>(Source);
  // A source of another type is ignored without an error and is not passed on to the base class.
  if (!src) return;
  GetFont()->Assign(src->GetFont());
  FActiveCellColor = src->FActiveCellColor;
  FActiveCellColorTo = src->FActiveCellColorTo;
  FActiveCellFont->Assign(src->FActiveCellFont.get());
  FActiveCellShow = src->FActiveCellShow;
  SetActiveRowShow(src->GetActiveRowShow());
  SetAlign(src->GetAlign());
  AnchorHint = src->AnchorHint;
  FAutoSize = src->FAutoSize;
  FAutoColor->Assign(src->FAutoColor.get());
  FMouseActions->Assign(src->FMouseActions.get());
  FNavigation->Assign(src->FNavigation.get());
  FGrouping->Assign(src->FGrouping.get());
  FSearchFooter->Assign(src->FSearchFooter.get());
  FPrintSettings->Assign(src->FPrintSettings.get());
  FFilter->Assign(src->FFilter.get());
  FHTMLSettings->Assign(src->FHTMLSettings.get());
  FBands->Assign(src->FBands.get());
  FBackGround->Assign(src->FBackGround.get());
  FCellNode->Assign(src->FCellNode.get());
  FSortSettings->Assign(src->FSortSettings.get());
  FDragScrollOptions->Assign(src->FDragScrollOptions.get());
  FDragDropSettings->Assign(src->FDragDropSettings.get());
  FProgressAppearance->Assign(src->FProgressAppearance.get());
  FColumnSize->Assign(src->FColumnSize.get());
  FSyncGrid->Assign(src->FSyncGrid.get());
  FFocusHelper->Assign(src->FFocusHelper.get());
  FFilterEdit->Assign(src->FFilterEdit.get());
  FFilterDropDown->Assign(src->FFilterDropDown.get());
  FHoverButtons->Assign(src->FHoverButtons.get());
  FShowModified->Assign(src->FShowModified.get());
  FControlLook->Assign(src->FControlLook.get());
  FBalloonSettings->Assign(src->FBalloonSettings.get());
  FOfficeHint->Assign(src->FOfficeHint.get());
  FFixedRowAlways = src->FFixedRowAlways;
  // The total counts go first: the platform grid wants fewer fixed rows and columns than it has in
  // total, and the size loops below run over this grid's new counts.
  SetColCountEx(src->GetColCountEx());
  SetRowCountEx(src->GetRowCountEx());
  SetFixedRowsEx(src->TStringGrid::GetFixedRows());
  SetFixedColsEx(src->TStringGrid::GetFixedCols());
  // Setting a default size in the platform grid resets the sizes of individual columns and rows,
  // so the defaults have to be copied before those.
  SetDefaultColWidth(src->GetDefaultColWidth());
  SetDefRowHeightEx(src->GetDefRowHeightEx());
  SetFixedRowHeight(src->FFixedRowHeight);
  SetFixedColWidth(src->GetFixedColWidth());
  InvalidEntryTitle = src->InvalidEntryTitle;
  InvalidEntryIcon = src->InvalidEntryIcon;
  InvalidEntryText = src->InvalidEntryText;
  SetOptions(src->GetOptions());
  {
    // The lock lasts until the closing brace, so the many single size changes are held together
    // and updating resumes before the remaining settings are copied.
    auto lock = UpdateLockScope();
    for (Integer c = 0; c < GetColCountEx(); ++c) SetColWidths(c, src->GetColWidths(c));
    for (Integer r = 0; r < GetRowCountEx(); ++r) SetRowHeights(r, src->GetRowHeights(r));
  }
  FColumnHeaders->Assign(src->FColumnHeaders.get());
  FScrollProportional = src->FScrollProportional;
  FScrollSynch = src->FScrollSynch;
  FScrollWidth = src->FScrollWidth;
  FScrollHints = src->FScrollHints;
  FScrollBarAlways = src->FScrollBarAlways;
  SetScrollBars(src->GetScrollBars());
  FScrollBarsEx = src->FScrollBarsEx;
  FScrollColor = src->FScrollColor;
  FScrollType = src->FScrollType;
  // The look is set before the border and selection colours, so colours the source had changed by
  // hand replace those that come with the look.
  SetLook(src->FLook);
  SetBorderColor(src->FBorderColor);
  FSelectionColor = src->FSelectionColor;
  FSelectionColorTo = src->FSelectionColorTo;
  FSelectionMirrorColor = src->FSelectionMirrorColor;
  FSelectionMirrorColorTo = src->FSelectionMirrorColorTo;
  FSelectionTextColor = src->FSelectionTextColor;
  FSelectionColorMixer = src->FSelectionColorMixer;
  FSelectionColorMixerFactor = src->FSelectionColorMixerFactor;
  SelectionRectangle = src->SelectionRectangle;
  SelectionResizer = src->SelectionResizer;
  SelectionRTFKeep = src->SelectionRTFKeep;
  FShowSelection = src->FShowSelection;
  FShowSel = src->FShowSel;
  AutoFilterUpdate = src->AutoFilterUpdate;
  AutoHideSelection = src->AutoHideSelection;
  AutoNumAlign = src->AutoNumAlign;
  FAutoThemeAdapt = src->FAutoThemeAdapt;
  DefaultEditor = src->DefaultEditor;
  DisabledFontColor = src->DisabledFontColor;
  EditWithTags = src->EditWithTags;
  EnableHTML = src->EnableHTML;
  EnableBlink = src->EnableBlink;
  EnhRowColMove = src->EnhRowColMove;
  EnhTextSize = src->EnhTextSize;
  ExcelStyleDecimalSeparator = src->ExcelStyleDecimalSeparator;
  FFilterDropDownAuto = src->FFilterDropDownAuto;
  FilterDropDownCheck = src->FilterDropDownCheck;
  FilterDropDownCheckUnCheckAll = src->FilterDropDownCheckUnCheckAll;
  FilterDropDownClear = src->FilterDropDownClear;
  FilterDropDownColumns = src->FilterDropDownColumns;
  FilterDropDownMultiCol = src->FilterDropDownMultiCol;
  FFilterDropDownRow = src->FFilterDropDownRow;
  FixedAsButtons = src->FixedAsButtons;
  FFixedFooters = src->FFixedFooters;
  FFixedRightCols = src->FFixedRightCols;
  SetGridLineColor(src->GetGridLineColor());
  SetGridLineWidth(src->GetGridLineWidth());
  HighlightColor = src->HighlightColor;
  HighlightTextColor = src->HighlightTextColor;
  HintColor = src->HintColor;
  HintShowCells = src->HintShowCells;
  HintShowLargeText = src->HintShowLargeText;
  HintShowLargeTextPos = src->HintShowLargeTextPos;
  HintShowSizing = src->HintShowSizing;
  Hovering = src->Hovering;
  SetHoverRow(src->GetHoverRow());
  SetHoverRowColor(src->GetHoverRowColor());
  SetHoverRowColorTo(src->GetHoverRowColorTo());
  IntelliZoom = src->IntelliZoom;
  IntelliPan = src->IntelliPan;
  FIntegralHeight = src->FIntegralHeight;
  HTMLHint = src->HTMLHint;
  HTMLKeepLineBreak = src->HTMLKeepLineBreak;
  Lookup = src->Lookup;
  LookupCaseSensitive = src->LookupCaseSensitive;
  LookupHistory = src->LookupHistory;
  FLookupItems->Assign(src->FLookupItems.get());
  MaxComboLength = src->MaxComboLength;
  MaxEditLength = src->MaxEditLength;
  Multilinecells = src->Multilinecells;
  // The contents come last, when the counts, fixed parts and options they depend on are in place.
  AssignCells(Source);
}

HRESULT STDMETHODCALLTYPE TZorOdudazEviv::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  // IUnknown is answered with the same base pointer each time, because COM tells whether two
  // interfaces belong to one object by comparing that address. IWYNTones is a separate base and
  // needs its own cast below.
  if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, ZuvStyleIF::IID_IWYNStyle) ||
      IsEqualGUID(riid, ZuvStyleIF::IID_IWYNStyleEx)) {
    *ppv = static_cast<IWYNStyleEx*>(this);
    return S_OK;
  }
  if (IsEqualGUID(riid, ZuvStyleIF::IID_IWYNTones)) {
    *ppv = static_cast<IWYNTones*>(this);
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

void TZorOdudazEviv::Invalidate() {
  // The flag works once: it swallows the next repaint request and clears itself, so the one after
  // that goes through again.
  if (FEditChange) {
    FEditChange = false;
    return;
  }
  TBaseGrid::Invalidate();
  // The footer pointer is tested because a repaint can be requested before the constructor has
  // made the footer.
  if (!IsLoading() && FFloatingFooter && FFloatingFooter->GetVisible()) FFloatingFooter->Invalidate();
}

void TZorOdudazEviv::Resize() {
  TBaseGrid::Resize();
  if (OnResize) OnResize(this);
  const TBackGroundDisplay d = FBackGround->GetDisplay();
  // A gradient is stretched over the whole area, so a new size changes it everywhere and not just
  // in the strip that was uncovered. Without an end colour there is no gradient to redraw.
  if ((d == bdGradientHorz || d == bdGradientVert) && FBackGround->GetColorTo() != clNone) Invalidate();
  UpdateScrollBars(false);
  CellControlsUpdate(false);
  InitScroll(false);
  if (FDesignTime) Invalidate();
}

void TZorOdudazEviv::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  const Integer drh = GetDefRowHeightEx();
  // The height is cut to whole rows. With rows of 22, a requested 250, a single border and no
  // horizontal scroll bar, h is 248, less the remainder 6 makes 242, and 242 + 2 * 2 gives 246.
  // The test for a positive row height keeps the remainder from dividing by zero.
  if (FIntegralHeight && !IsUpdating() && drh > 0) {
    Integer widths = 0;
    for (Integer c = 0; c < GetColCountEx(); ++c) widths += GetColWidths(c);
    const Integer scrollSize = widths > AWidth ? GetSystemMetrics(SM_CYHSCROLL) : 0;
    const Integer borderSize = GetBorderStyle() == bsSingle ? 2 : 0;
    Integer h = AHeight - scrollSize - borderSize;
    h -= h % drh;
    AHeight = h + scrollSize + 2 * borderSize;
  }
  TBaseGrid::SetBounds(ALeft, ATop, AWidth, AHeight);
  // The constructor already gets here when it sets width and height, before there is a parent, so
  // the border is painted only once the parent has a window.
  if (GetParent() && GetParent()->HandleAllocated()) NCPaintProc();
}

void TZorOdudazEviv::SetBorderColor(TColor Value) {
  if (FBorderColor == Value) return;
  FBorderColor = Value;
  if (GetParent() && GetParent()->HandleAllocated()) NCPaintProc();
}

void TZorOdudazEviv::InitScroll(bool) {
  wheelmsg = 0;
  wheelscrl = 0;
  wheelpan = false;
  // The value 3 stays in use if the system query fails.
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  // One page per notch when the system asks for page-wise scrolling.
  wheelscrl = lines == WHEEL_PAGESCROLL ? GetVisibleRowCount() : Integer(lines);
  wheelmsg = WM_MOUSEWHEEL;
}

TCustomForm* TZorOdudazEviv::GetParentForm(TControl* Control) {
  // The search begins with the control itself, so a form passed in is returned unchanged. With
  // nested forms the innermost one is found, and a null control or a chain without a form gives
  // null.
  for (TControl* c = Control; c; c = c->GetParent())
    if (auto* f = dynamic_cast<TCustomForm*>(c)) return f;
  return nullptr;
}

UnicodeString TZorOdudazEviv::GetEditMask(Integer ACol, Integer ARow) {
  // The grid-wide mask applies to the cell unless the handler changes it.
  UnicodeString value = EditMask;
  // Asked by display column, as every editor asks; the event names the cell
  // the edit writes, by real column, as the event of the editor's kind
  // does: a hidden column before it must not hand the mask to another.
  const TPoint b = EditedCell(RemapCol(ACol), ARow);
  if (OnGetEditMask) OnGetEditMask(this, b.X, b.Y, value);
  return value;
}

// ---- settings readers and setters that copy ---------------------------------------

void TZorOdudazEviv::SetNavigation(TNavigation* Value) { FNavigation->Assign(Value); }
void TZorOdudazEviv::SetMouseActions(TMouseActions* Value) { FMouseActions->Assign(Value); }
void TZorOdudazEviv::SetFocusHelper(TFocusHelper* Value) { FFocusHelper->Assign(Value); }
void TZorOdudazEviv::SetFilterEdit(TFilterEdit* Value) { FFilterEdit->Assign(Value); }
// The copy triggers the font's change handler, so FixedFontChanged runs for this font and for the
// active-cell font below without a call here.
void TZorOdudazEviv::SetFixedFont(TFont* Value) { FFixedFont->Assign(Value); }
void TZorOdudazEviv::SetActiveCellFont(TFont* Value) { FActiveCellFont->Assign(Value); }
void TZorOdudazEviv::SetRowIndicator(TBitmap* Value) { FRowIndicator->Assign(Value); }
