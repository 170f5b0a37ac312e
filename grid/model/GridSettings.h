// The grid's settings classes: sorting, control look, drag-and-drop,
// background, grouping, balloons, modified marks, drag scrolling, progress
// bars, automatic number colours, hover buttons and the floating footer.
// Each is created by the grid's constructor and copied with Assign; setters
// with an effect (repaint, OnChange) are declared as such, the other
// settings are plain fields.
//
// Bodies: grid/model/GridSettings.cpp (sorting, control look, drag-and-drop,
// floating footer) and grid/model/GridAppearance.cpp (the rest); the floating
// footer's panel handling is in grid/view/FooterPanel.cpp.
#pragma once

#include <memory>

#include "grid/model/GridTypes.h"

class THeaderAppearance;
class TFooterAppearance;
class TBitmap;
class TPicture;

// ---- sorting ------------------------------------------------------------------

class TSortSettings : public TPersistent {
 public:
  explicit TSortSettings(TZorOdudazEviv* AGrid);
  ~TSortSettings() override;
  void Assign(TPersistent* Source) override;

  bool GetShow() const { return FShow; }
  void SetShow(bool Value);  // repaints the grid on a change
  TColor GetHeaderColor() const { return FHeaderColor; }
  void SetHeaderColor(TColor Value);
  TColor GetHeaderColorTo() const { return FHeaderColorTo; }
  void SetHeaderColorTo(TColor Value);
  TColor GetHeaderMirrorColor() const { return FHeaderMirrorColor; }
  void SetHeaderMirrorColor(TColor Value);
  TColor GetHeaderMirrorColorTo() const { return FHeaderMirrorColorTo; }
  void SetHeaderMirrorColorTo(TColor Value);
  TBitmap* GetUpGlyph() const { return FUpGlyph.get(); }
  void SetUpGlyph(TBitmap* Value);
  TBitmap* GetDownGlyph() const { return FDownGlyph.get(); }
  void SetDownGlyph(TBitmap* Value);
  TBitmap* GetIndexUpGlyph() const { return FIndexUpGlyph.get(); }
  void SetIndexUpGlyph(TBitmap* Value);
  TBitmap* GetIndexDownGlyph() const { return FIndexDownGlyph.get(); }
  void SetIndexDownGlyph(TBitmap* Value);

  // "i;" and the sort index list for an indexed sort, else "u" or "d" and
  // the column ("u-1" when no column is sorted).
  UnicodeString SaveToString();
  // Shows the sort indicator and sorts by the text of SaveToString; raises
  // for a text of one character.
  void LoadFromString(const UnicodeString& Value);
  // No sorted column, an empty sort index list.
  void Remove();
  void ToggleDirection();
  // Stores the sort row; raises when it lies below the grid's fixed rows.
  void SetRow(Integer Value);

  bool AutoSortForGrouping = true;
  bool AutoColumnMerge = false;
  TSortStyle DefaultFormat = ssAlphabetic;
  Integer Column = -1;  // the real column QSort sorts by
  bool IndexShow = false;
  TColor IndexColor = 0x0000FFFF;
  TIndexSortKey IndexSortKey = ikShift;
  bool Full = true;
  bool SingleColumn = false;
  bool IgnoreBlanks = false;
  TSortBlankPosition BlankPos = blFirst;
  bool AutoFormat = true;
  TSortDirection Direction = sdAscending;
  bool IgnoreCase = false;
  TSortDirection InitSortDirection = sdAscending;
  bool FixedCols = false;
  bool NormalCellsOnly = false;
  Integer Row = 0;  // set through SetRow
  bool UndoSort = false;
  bool SortOnVirtualCells = true;

 private:
  TZorOdudazEviv* FGrid;
  bool FShow = false;
  TColor FHeaderColor = clNone, FHeaderColorTo = clNone, FHeaderMirrorColor = clNone, FHeaderMirrorColorTo = clNone;
  std::unique_ptr<TBitmap> FUpGlyph, FDownGlyph, FIndexUpGlyph, FIndexDownGlyph;
};

// ---- control look -------------------------------------------------------------

class TControlLook : public TPersistent {
 public:
  explicit TControlLook(TZorOdudazEviv* AGrid);
  ~TControlLook() override;
  void Assign(TPersistent* Source) override;
  // Colour properties back to their defaults.
  void Init();

  // 16 whenever ControlStyle is csWYN, else the stored size.
  Integer GetCheckBoxSize() const;
  void SetCheckBoxSize(Integer Value);
  Integer GetRadioSize() const { return FRadioSize; }
  void SetRadioSize(Integer Value);
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);
  TColor GetCommentColor() const { return FCommentColor; }
  void SetCommentColor(TColor Value);
  ZevIror::TControlStyle GetControlStyle() const { return FControlStyle; }
  void SetControlStyle(ZevIror::TControlStyle Value);
  bool GetFlatButton() const { return FFlatButton; }
  void SetFlatButton(bool Value);
  bool GetProgressXP() const { return FProgressXP; }
  void SetProgressXP(bool Value);
  bool GetRadioRange() const { return FRadioRange; }
  void SetRadioRange(bool Value);
  bool GetDropDownAlwaysVisible() const { return FDropDownAlwaysVisible; }
  void SetDropDownAlwaysVisible(bool Value);
  Integer GetDropDownButtonWidth() const { return FDropDownButtonWidth; }
  void SetDropDownButtonWidth(Integer Value);
  bool GetSpinButtonsAlwaysVisible() const { return FSpinButtonsAlwaysVisible; }
  void SetSpinButtonsAlwaysVisible(bool Value);
  bool GetNoDisabledCheckRadioLook() const { return FNoDisabledCheckRadioLook; }
  void SetNoDisabledCheckRadioLook(bool Value);
  bool GetNoDisabledButtonLook() const { return FNoDisabledButtonLook; }
  void SetNoDisabledButtonLook(bool Value);
  Integer GetProgressMarginX() const { return FProgressMarginX; }
  void SetProgressMarginX(Integer Value);
  Integer GetProgressMarginY() const { return FProgressMarginY; }
  void SetProgressMarginY(Integer Value);
  TBitmap* GetCheckedGlyph() const { return FCheckedGlyph.get(); }
  void SetCheckedGlyph(TBitmap* Value);
  TBitmap* GetUnCheckedGlyph() const { return FUnCheckedGlyph.get(); }
  void SetUnCheckedGlyph(TBitmap* Value);
  TBitmap* GetRadioOnGlyph() const { return FRadioOnGlyph.get(); }
  void SetRadioOnGlyph(TBitmap* Value);
  TBitmap* GetRadioOffGlyph() const { return FRadioOffGlyph.get(); }
  void SetRadioOffGlyph(TBitmap* Value);
  // The drop-down header and footer come with the drop-down editors, whose
  // unit creates them and defines these two setters (copy by Assign).
  THeaderAppearance* GetDropDownHeader() const { return FDropDownHeader; }
  void SetDropDownHeader(THeaderAppearance* Value);
  TFooterAppearance* GetDropDownFooter() const { return FDropDownFooter; }
  void SetDropDownFooter(TFooterAppearance* Value);

  // The fixed-cell gradient colours pass their colour on to the grid's
  // painting colours of the same name, without repainting: start, end and
  // border only when not clNone, the mirror colours always.
  TColor GetFixedGradientFrom() const { return FFixedGradientFrom; }
  void SetFixedGradientFrom(TColor Value);
  TColor GetFixedGradientTo() const { return FFixedGradientTo; }
  void SetFixedGradientTo(TColor Value);
  TColor GetFixedGradientMirrorFrom() const { return FFixedGradientMirrorFrom; }
  void SetFixedGradientMirrorFrom(TColor Value);
  TColor GetFixedGradientMirrorTo() const { return FFixedGradientMirrorTo; }
  void SetFixedGradientMirrorTo(TColor Value);
  TColor GetFixedGradientHoverFrom() const { return FFixedGradientHoverFrom; }
  void SetFixedGradientHoverFrom(TColor Value);
  TColor GetFixedGradientHoverTo() const { return FFixedGradientHoverTo; }
  void SetFixedGradientHoverTo(TColor Value);
  TColor GetFixedGradientHoverMirrorFrom() const { return FFixedGradientHoverMirrorFrom; }
  void SetFixedGradientHoverMirrorFrom(TColor Value);
  TColor GetFixedGradientHoverMirrorTo() const { return FFixedGradientHoverMirrorTo; }
  void SetFixedGradientHoverMirrorTo(TColor Value);
  TColor GetFixedGradientHoverBorder() const { return FFixedGradientHoverBorder; }
  void SetFixedGradientHoverBorder(TColor Value);
  TColor GetFixedGradientDownFrom() const { return FFixedGradientDownFrom; }
  void SetFixedGradientDownFrom(TColor Value);
  TColor GetFixedGradientDownTo() const { return FFixedGradientDownTo; }
  void SetFixedGradientDownTo(TColor Value);
  TColor GetFixedGradientDownMirrorFrom() const { return FFixedGradientDownMirrorFrom; }
  void SetFixedGradientDownMirrorFrom(TColor Value);
  TColor GetFixedGradientDownMirrorTo() const { return FFixedGradientDownMirrorTo; }
  void SetFixedGradientDownMirrorTo(TColor Value);
  TColor GetFixedGradientDownBorder() const { return FFixedGradientDownBorder; }
  void SetFixedGradientDownBorder(TColor Value);

  bool ButtonPrefix = false;
  bool CheckAlwaysActive = false;
  bool RadioAlwaysActive = false;
  Integer DropDownCount = 8;
  bool FixedDropDownButton = false;
  Integer HintMaxWidth = 0;
  TColor ProgressBorderColor = 0x00808080;

 private:
  void Repaint();
  TZorOdudazEviv* FGrid;
  Integer FCheckSize = 15;
  Integer FRadioSize = 10;
  TColor FColor = 0;
  TColor FCommentColor = 0x000000FF;
  ZevIror::TControlStyle FControlStyle = csTheme;
  bool FFlatButton = false;
  bool FProgressXP = false;
  bool FRadioRange = false;
  bool FDropDownAlwaysVisible = false;
  Integer FDropDownButtonWidth = 16;
  bool FSpinButtonsAlwaysVisible = false;
  bool FNoDisabledCheckRadioLook = false;
  bool FNoDisabledButtonLook = false;
  Integer FProgressMarginX = 2, FProgressMarginY = 2;
  std::unique_ptr<TBitmap> FCheckedGlyph, FUnCheckedGlyph, FRadioOnGlyph, FRadioOffGlyph;
  // Owned; created with the grid as owner once the drop-down editors exist.
  THeaderAppearance* FDropDownHeader = nullptr;
  TFooterAppearance* FDropDownFooter = nullptr;
  TColor FFixedGradientFrom = clNone, FFixedGradientTo = clNone;
  TColor FFixedGradientMirrorFrom = clNone, FFixedGradientMirrorTo = clNone;
  TColor FFixedGradientHoverFrom = 0x00FFFFFF, FFixedGradientHoverTo = 0x00808080;
  TColor FFixedGradientHoverMirrorFrom = clNone, FFixedGradientHoverMirrorTo = clNone;
  TColor FFixedGradientHoverBorder = 0x00C0C0C0;
  TColor FFixedGradientDownFrom = 0x00C0C0C0, FFixedGradientDownTo = 0x00808080;
  TColor FFixedGradientDownMirrorFrom = clNone, FFixedGradientDownMirrorTo = clNone;
  TColor FFixedGradientDownBorder = 0x00808080;
  friend class TZorOdudazEviv;
};

// ---- drag and drop --------------------------------------------------------------

// The OLE drag-and-drop switches. Each is read from one grid: the source (the
// grid a drag starts in), the target (the grid it is dropped on), or both; a
// drag within one grid reads both from it. A drag is a move unless Ctrl is
// held at the drop. It carries the selected cells as text (as a copy gives
// them) and, with the source's Navigation.AllowFmtClipboard, in the grid's
// cell format, which a grid target takes instead: over the cells from the
// one under the pointer, into no new rows. A text drop writes from the cell
// under the pointer into a grid that takes a paste (goEditing or
// Navigation.AllowClipboardAlways), the rows and columns shown only.
class TDragDropSettings : public TPersistent {
 public:
  explicit TDragDropSettings(TZorOdudazEviv* AGrid);
  void Assign(TPersistent* Source) override;

  bool GetOleDropTarget() const { return FOleDropTarget; }
  // Target. True registers the grid's drop target for its window (once the
  // window exists; the grid sets it again whenever its window is created),
  // false revokes it: without it the grid takes no drop. The target reads
  // the OleAccept* switches as it is made.
  void SetOleDropTarget(bool Value);
  bool GetOleDropRTF() const { return FOleDropRTF; }
  // Target: rich text is taken as such, into the cell under the pointer.
  // Also the drag-and-drop layer's process-wide rich-text flag.
  void SetOleDropRTF(bool Value);

  // Target: the drops taken (another grid's cell format always is): text;
  // one file (a .csv loaded with LoadFromCSV, a spreadsheet with
  // LoadFromXLS) or several (to OnOleDropFiles); a link, into the cell under
  // the pointer. Set before SetOleDropTarget(true).
  bool OleAcceptText = true;
  bool OleAcceptFiles = true;
  bool OleAcceptURLs = true;
  // Source: the drag carries the selected rows whole, every column shown.
  // Target: a text drop lands from column 0 whatever column the pointer is
  // over (without it, from the column under the pointer, the fields after
  // the first in the columns after it).
  bool OleEntireRows = false;
  // Source: a press in the selection that moves more than 3 pixels with
  // the left button held (AsyncKeyState) starts a drag.
  bool OleDropSource = false;
  // Source, with goRowSelect only: a move removes the dragged rows (without
  // goRowSelect, or without this, a move empties the dragged cells).
  bool OleRemoveRows = false;
  // Target: a text drop goes into new rows, as many as it carries, inserted
  // at the row under the pointer (before the record shown there, after the
  // hidden rows above it), not over the rows there.
  bool OleInsertRows = false;
  // Target, with OleEntireRows: a drop below the last row goes after it,
  // into new rows with OleInsertRows, else over the last row.
  bool OleAppendRows = false;
  // Source: a move leaves the source as a copy does.
  bool OleCopyAlways = false;
  // Source: a drag from a heading cell drags its column.
  bool OleColumnDragDrop = false;
  // Target: a column dragged onto the heading row moves there (right of the
  // last column: to the last place).
  bool OleColumnReorder = false;
  // Source: only heading cells start a drag, a press in a normal row never.
  bool OleColumnsOnly = false;
  // Source: a column or row moved by its heading shows a picture of its
  // cells at the pointer; off, a button with its heading's text (as an OLE
  // column drag does then).
  bool ShowCells = true;
  // Kept with the others (stored, assigned); nothing reads it.
  bool OleColumnPicker = false;

 private:
  TZorOdudazEviv* FGrid;
  bool FOleDropTarget = false;
  bool FOleDropRTF = false;
};

// ---- appearance (grid/model/GridAppearance.cpp) --------------------------------

class TBackGround : public TPersistent {
 public:
  explicit TBackGround(TZorOdudazEviv* AGrid);
  ~TBackGround() override;
  void Assign(TPersistent* Source) override;
  // Every setter stores and repaints the grid.
  Integer GetTop() const { return FTop; }
  void SetTop(Integer Value);
  Integer GetLeft() const { return FLeft; }
  void SetLeft(Integer Value);
  TBackGroundDisplay GetDisplay() const { return FDisplay; }
  void SetDisplay(TBackGroundDisplay Value);
  TBitmap* GetBitmap() const { return FBitmap.get(); }
  void SetBitmap(TBitmap* Value);
  TBackGroundCells GetCells() const { return FCells; }
  void SetBackGroundCells(TBackGroundCells Value);
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);
  TColor GetColorTo() const { return FColorTo; }
  void SetColorTo(TColor Value);

 private:
  TZorOdudazEviv* FGrid;
  Integer FTop = 0, FLeft = 0;
  TBackGroundDisplay FDisplay = bdTile;
  std::unique_ptr<TBitmap> FBitmap;
  TBackGroundCells FCells = bcNormal;
  TColor FColor = clWindow, FColorTo = clBtnFace;
};

class TGrouping : public TPersistent {
 public:
  void Assign(TPersistent* Source) override;
  bool AutoSelectGroup = false;
  bool AutoCheckGroup = false;
  UnicodeString GroupCountFormat;
  TColor HeaderColor = clNone, HeaderColorTo = clNone, HeaderTextColor = clNone;
  bool HeaderUnderline = false;
  TColor HeaderLineColor = 0x00FF0000;
  Integer HeaderLineWidth = 2;
  bool MergeHeader = false;
  bool MergeSummary = false;
  bool ShowGroupCount = false;
  bool Summary = false;
  TColor SummaryColor = clNone, SummaryColorTo = clNone, SummaryTextColor = clNone;
  bool SummaryLine = false;
  TColor SummaryLineColor = 0x00FF0000;
  Integer SummaryLineWidth = 2;
};

class TBalloonSettings : public TPersistent {
 public:
  void Assign(TPersistent* Source) override;
  bool GetEnable() const { return FEnable; }
  void SetEnable(bool Value);  // fires OnEnableChange on a change

  TColor TextColor = clNone;
  TColor BackgroundColor = clNone;
  Integer InitialDelay = -1;
  Integer ReshowDelay = -1;
  Integer AutoHideDelay = -1;
  Byte Transparency = 0;
  bool ShowCell = true;
  // True while the balloon tooltip window exists.
  bool FInit = false;

  TNotifyEvent OnEnableChange;

 private:
  bool FEnable = false;
};

class TShowModified : public TPersistent {
 public:
  void Assign(TPersistent* Source) override;
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);  // fires OnChange
  bool Enabled = false;
  TNotifyEvent OnChange;

 private:
  TColor FColor = 0x0000FFFF;
};

class TDragScrollDelays : public TPersistent {
 public:
  void Assign(TPersistent* Source) override;
  Integer InitialDelay = 1000;
  Integer RepeatDelay = 250;
};

class TDragScrollMargins : public TPersistent {
 public:
  void Assign(TPersistent* Source) override;
  Integer TopMargin = 50, BottomMargin = 50, LeftMargin = 50, RightMargin = 50;
};

class TDragScrollOptions : public TPersistent {
 public:
  TDragScrollOptions();
  ~TDragScrollOptions() override;
  void Assign(TPersistent* Source) override;
  TDragScrollDelays* GetDelays() const { return FDelays.get(); }
  TDragScrollMargins* GetMargins() const { return FMargins.get(); }
  bool Active = false;

 private:
  std::unique_ptr<TDragScrollDelays> FDelays;
  std::unique_ptr<TDragScrollMargins> FMargins;
};

class TGridProgressAppearance : public TPersistent {
 public:
  void Assign(TPersistent* Source) override;
  // Every setter stores a changed value and calls Changed (fires OnChange).
  void Changed();
  TColor GetCompleteColor() const { return FCompleteColor; }
  void SetCompleteColor(TColor Value);
  TColor GetCompleteFontColor() const { return FCompleteFontColor; }
  void SetCompleteFontColor(TColor Value);
  TColor GetUnCompleteColor() const { return FUnCompleteColor; }
  void SetUnCompleteColor(TColor Value);
  TColor GetUnCompleteFontColor() const { return FUnCompleteFontColor; }
  void SetUnCompleteFontColor(TColor Value);
  TColor GetLevel0Color() const { return FLevel0Color; }
  void SetLevel0Color(TColor Value);
  TColor GetLevel0ColorTo() const { return FLevel0ColorTo; }
  void SetLevel0ColorTo(TColor Value);
  TColor GetLevel1Color() const { return FLevel1Color; }
  void SetLevel1Color(TColor Value);
  TColor GetLevel1ColorTo() const { return FLevel1ColorTo; }
  void SetLevel1ColorTo(TColor Value);
  TColor GetLevel2Color() const { return FLevel2Color; }
  void SetLevel2Color(TColor Value);
  TColor GetLevel2ColorTo() const { return FLevel2ColorTo; }
  void SetLevel2ColorTo(TColor Value);
  TColor GetLevel3Color() const { return FLevel3Color; }
  void SetLevel3Color(TColor Value);
  TColor GetLevel3ColorTo() const { return FLevel3ColorTo; }
  void SetLevel3ColorTo(TColor Value);
  Integer GetLevel1Perc() const { return FLevel1Perc; }
  void SetLevel1Perc(Integer Value);
  Integer GetLevel2Perc() const { return FLevel2Perc; }
  void SetLevel2Perc(Integer Value);
  TColor GetBorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value);
  bool GetShowBorder() const { return FShowBorder; }
  void SetShowBorder(bool Value);
  bool GetStacked() const { return FStacked; }
  void SetStacked(bool Value);
  bool GetShowPercentage() const { return FShowPercentage; }
  void SetShowPercentage(bool Value);
  bool GetCompletionSmooth() const { return FCompletionSmooth; }
  void SetCompletionSmooth(bool Value);
  bool GetShowGradient() const { return FShowGradient; }
  void SetShowGradient(bool Value);
  Integer GetSteps() const { return FSteps; }
  void SetSteps(Integer Value);
  TProgressStyle GetStyle() const { return FStyle; }
  void SetStyle(TProgressStyle Value);

  TNotifyEvent OnChange;

 private:
  TColor FCompleteColor = 0x000000FF, FCompleteFontColor = 0x00FF0000;
  TColor FUnCompleteColor = clNone, FUnCompleteFontColor = clWindowText;
  TColor FLevel0Color = 0x0000FF00, FLevel0ColorTo = 0x00E1FFE1;
  TColor FLevel1Color = 0x0000FFFF, FLevel1ColorTo = 0x00CAFFFF;
  TColor FLevel2Color = 0x0053A9FF, FLevel2ColorTo = 0x00A8D3FF;
  TColor FLevel3Color = 0x000000FF, FLevel3ColorTo = 0x00CACAFF;
  Integer FLevel1Perc = 70, FLevel2Perc = 90;
  TColor FBorderColor = 0x00000000;
  bool FShowBorder = false, FStacked = false, FShowPercentage = true, FCompletionSmooth = true;
  bool FShowGradient = true;
  Integer FSteps = 11;
  TProgressStyle FStyle = psXP;
};

class TColorSetting : public TPersistent {
 public:
  void Assign(TPersistent* Source) override;
  virtual void Changed();
  TColor GetTextColor() const { return FTextColor; }
  void SetTextColor(TColor Value);
  TColor GetBkgColor() const { return FBkgColor; }
  void SetBkgColor(TColor Value);
  TNotifyEvent OnChange;

 private:
  TColor FTextColor = clNone, FBkgColor = clNone;
};

class TAutoColor : public TPersistent {
 public:
  TAutoColor();
  ~TAutoColor() override;
  void Assign(TPersistent* Source) override;
  virtual void Changed();
  // Any of the four colours differs from clNone.
  bool ColorsDefined() const;
  TColorSetting* GetNegativeNumber() const { return FNegativeNumber.get(); }
  void SetNegativeNumber(TColorSetting* Value);
  TColorSetting* GetPositiveNumber() const { return FPositiveNumber.get(); }
  void SetPositiveNumber(TColorSetting* Value);
  TNotifyEvent OnChange;

 private:
  std::unique_ptr<TColorSetting> FNegativeNumber, FPositiveNumber;
};

class THoverButtonsCollection;

class THoverButtonsCollectionItem : public TCollectionItem {
 public:
  explicit THoverButtonsCollectionItem(TCollection* Collection);
  ~THoverButtonsCollectionItem() override;
  void Assign(TPersistent* Source) override;
  UnicodeString GetCaption() const { return FCaption; }
  void SetCaption(const UnicodeString& Value);
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  bool GetFlat() const { return FFlat; }
  void SetFlat(bool Value);
  UnicodeString GetHint() const { return FHint; }
  void SetHint(const UnicodeString& Value);
  Integer GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer Value);
  TPicture* GetPicture() const { return FPicture.get(); }
  void SetPicture(TPicture* Value);
  Integer Tag = 0;
  Integer Width = 0;

 private:
  UnicodeString FCaption, FHint;
  bool FEnabled = true, FFlat = false;
  Integer FImageIndex = -1;
  std::unique_ptr<TPicture> FPicture;
};

class THoverButtonsCollection : public TOwnedCollection {
 public:
  explicit THoverButtonsCollection(TPersistent* AOwner);
  THoverButtonsCollectionItem* Add();
  THoverButtonsCollectionItem* Insert(Integer Index);
  THoverButtonsCollectionItem* GetItems(Integer Index) const;
  void SetItems(Integer Index, THoverButtonsCollectionItem* Value);
  // Set by Update; the painter reads and clears it.
  bool FUpdated = false;

 protected:
  void Update(TCollectionItem* Item) override;
};

class THoverButtons : public TPersistent {
 public:
  explicit THoverButtons(TComponent* AOwner);
  ~THoverButtons() override;
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override { return FOwner; }
  THoverButtonsCollection* GetButtons() const { return FButtons.get(); }
  void SetButtons(THoverButtonsCollection* Value);
  bool Enabled = false;
  Integer Column = 0;
  bool MoveActiveRow = true;
  THoverButtonPosition Position = hbRightFromColumnRight;
  THoverRows Rows = hrNormal;

 private:
  TComponent* FOwner;
  std::unique_ptr<THoverButtonsCollection> FButtons;
};

// ---- floating footer (3.176 settings) --------------------------------------------

class TFloatingFooter : public TPersistent {
 public:
  explicit TFloatingFooter(TZorOdudazEviv* AGrid);
  void Assign(TPersistent* Source) override;
  bool GetVisible() const { return FVisible; }
  // Shows or hides the panel; the styles other than fsFixedLastRow keep one
  // extra row under it while shown.
  void SetVisible(bool Value);
  TFooterStyle GetFooterStyle() const { return FFooterStyle; }
  void SetFooterStyle(TFooterStyle Value);
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value);
  TColor GetBorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value);
  Integer GetColumn() const { return FColumn; }
  void SetColumn(Integer Value);
  UnicodeString GetCustomTemplate() const { return FCustomTemplate; }
  void SetCustomTemplate(const UnicodeString& Value);
  bool GetShowHint() const { return FShowHint; }
  // Also the panel's ShowHint (grid/view/FooterPanel.cpp).
  void SetShowHint(bool Value);
  Integer GetHeight() const { return FHeight; }
  void SetHeight(Integer Value);
  // Repaints the footer panel (grid/view/FooterPanel.cpp).
  void Invalidate();
  // The calculation of a column's footer cell (the grid's last row).
  TColumnCalcType GetColumnCalc(Integer Col);
  void SetColumnCalc(Integer Col, TColumnCalcType Value);

  bool CalculateHiddenRows = true;
  bool EnableCalculation = true;
  // Whether showing the footer added a row to the grid.
  bool FAddedRow = false;
  TCalcFooterEvent OnCalcFooter;

 private:
  // Adds or takes back the extra row of the preview styles.
  void UpdateAddedRow();
  // The panel's height and visibility (grid/view/FooterPanel.cpp).
  void PlacePanel(Integer AHeight, bool AVisible);
  TZorOdudazEviv* FGrid;
  bool FVisible = false;
  TFooterStyle FFooterStyle = fsFixedLastRow;
  TColor FColor = clBtnFace;
  TColor FBorderColor = clNone;
  Integer FColumn = 0;
  UnicodeString FCustomTemplate;
  bool FShowHint = false;
  Integer FHeight = 0;
};
