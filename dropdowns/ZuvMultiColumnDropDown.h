// The multi-column drop-down: an edit whose popup lists items in several
// columns under a header row. The edit shows an item's text of the lookup
// column; typing completes it from that column's entries, and typing in the
// open list searches the same column.
//
// The list is TZuvColGrid, a platform string grid that paints everything
// itself and reads the texts from the drop-down's items. The column and item
// classes, the list and the unit's two routines live in the unit's scope, so
// the grid drop-down's classes of the same names do not collide with them.
#pragma once

#include <functional>
#include <memory>

#include "dropdowns/ZivEduzAzod.h"
#include "render/ZezOdorSelection.h"
#include "vcl/Classes.h"
#include "vcl/Grids.h"
#include "vcl/Math.h"

class TZuvMultiColumnDropDown;

namespace ZuvMultiColumnDropDown {

enum TColumnType { ctText, ctImage };

using TGetCellTextEvent = std::function<void(TObject* Sender, Integer Column, Integer Row, UnicodeString& Text)>;
using TDrawCellEvent = std::function<void(TObject* Sender, Integer Column, Integer Row, TCanvas* ACanvas, TRect ARect)>;
using TGetCellPropEvent =
    std::function<void(TObject* Sender, Integer Column, Integer Row, TFont* Font, TColor& AColor, TColor& AColorTo)>;

class TDropDownColumn : public TCollectionItem {
 public:
  explicit TDropDownColumn(TCollection* Collection);
  ~TDropDownColumn() override;
  void Assign(TPersistent* Source) override;

  bool GetWordwrap() const { return FWordwrap; }
  void SetWordwrap(bool Value) { FWordwrap = Value; }
  Integer GetWidth() const { return FWidth; }
  void SetWidth(Integer Value) { FWidth = Value; }
  bool GetAutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value) { FAutoSize = Value; }
  UnicodeString GetHeader() const { return FHeader; }
  void SetHeader(const UnicodeString& Value) { FHeader = Value; }
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value) { FAlignment = Value; }
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  TColumnType GetColumnType() const { return FColumnType; }
  void SetColumnType(TColumnType Value) { FColumnType = Value; }
  TFont* GetFont() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  bool GetEllipsis() const { return FEllipsis; }
  void SetEllipsis(bool Value) { FEllipsis = Value; }

 protected:
  void DeclareProperties(TPropertyList& P) override;

 private:
  bool FWordwrap = false;
  Integer FWidth = 80;
  bool FAutoSize = false;
  UnicodeString FHeader;
  TAlignment FAlignment = taLeftJustify;
  TColor FColor = clWhite;
  TColumnType FColumnType = ctText;
  std::unique_ptr<TFont> FFont;
  bool FEllipsis = false;
};

class TDropDownItem : public TCollectionItem {
 public:
  explicit TDropDownItem(TCollection* Collection);
  ~TDropDownItem() override;
  void Assign(TPersistent* Source) override;

  Integer GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(Integer Value) { FImageIndex = Value; }
  // One string per column.
  TStringList* GetText() const { return FText.get(); }
  void SetText(TStrings* Value) { FText->Assign(Value); }
  Integer GetTag() const { return FTag; }
  void SetTag(Integer Value) { FTag = Value; }
  // The item's text of a column; empty when it has none.
  UnicodeString Column(Integer Index) const;
  bool HasColumn(Integer Index) const { return Index >= 0 && Index < FText->GetCount(); }

 protected:
  void DeclareProperties(TPropertyList& P) override;

 private:
  Integer FImageIndex = -1;
  std::unique_ptr<TStringList> FText;
  Integer FTag = 0;
};

class TDropDownColumns : public TCollection {
 public:
  explicit TDropDownColumns(TPersistent* AOwner);
  TPersistent* GetOwner() const override { return FOwner; }
  TDropDownColumn* Add() { return static_cast<TDropDownColumn*>(TCollection::Add()); }
  TDropDownColumn* Insert(Integer Index) { return static_cast<TDropDownColumn*>(TCollection::Insert(Index)); }
  TDropDownColumn* GetItems(Integer Index) const { return static_cast<TDropDownColumn*>(GetItem(Index)); }
  void SetItems(Integer Index, TDropDownColumn* Value) { SetItem(Index, Value); }
  TNotifyEvent OnChange;

 private:
  TPersistent* FOwner;
};

class TDropDownItems : public TCollection {
 public:
  explicit TDropDownItems(TPersistent* AOwner);
  TPersistent* GetOwner() const override { return FOwner; }
  TDropDownItem* Add() { return static_cast<TDropDownItem*>(TCollection::Add()); }
  TDropDownItem* Insert(Integer Index) { return static_cast<TDropDownItem*>(TCollection::Insert(Index)); }
  TDropDownItem* GetItems(Integer Index) const { return static_cast<TDropDownItem*>(GetItem(Index)); }
  void SetItems(Integer Index, TDropDownItem* Value) { SetItem(Index, Value); }
  // The first item whose text of Column is exactly Value; items without a
  // text for the column are skipped.
  Integer IndexInColumn(Integer Column, const UnicodeString& Value) const;
  TNotifyEvent OnChange;

 private:
  TPersistent* FOwner;
};

// The popup's list.
class TZuvColGrid : public TStringGrid {
 public:
  explicit TZuvColGrid(TComponent* AOwner);
  ~TZuvColGrid() override;

  // Refills the grid from the drop-down: columns, row count, sizes, colours.
  void Initialize(TZuvMultiColumnDropDown* ADropDown);
  Integer GetDesiredWidth();
  void AutoSizeColumns();
  void AutoSizeColumn(Integer Index);
  void DoWordWrap();
  TRect CellRect(Integer ACol, Integer ARow);
  virtual void SelectionChanged();

  TZuvMultiColumnDropDown* GetZivEduzAzod() const { return FZivEduzAzod; }
  void SetZivEduzAzod(TZuvMultiColumnDropDown* Value) { FZivEduzAzod = Value; }
  TDropDownColumns* GetColumns() const { return FColumns.get(); }
  void SetColumns(TDropDownColumns* Value) { FColumns->Assign(Value); }
  TColor GetHeaderColor() const { return FHeaderColor; }
  void SetHeaderColor(TColor Value) { FHeaderColor = Value; }
  TColor GetHeaderColorTo() const { return FHeaderColorTo; }
  void SetHeaderColorTo(TColor Value) { FHeaderColorTo = Value; }
  TColor GetLineColor() const { return FLineColor; }
  void SetLineColor(TColor Value) { FLineColor = Value; }
  TColor GetFixedLineColor() const { return FFixedLineColor; }
  void SetFixedLineColor(TColor Value) { FFixedLineColor = Value; }
  TCustomImageList* GetImages() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  Integer GetHeaderHeight() const { return FHeaderHeight; }
  void SetHeaderHeight(Integer Value) { FHeaderHeight = Value; }
  TFont* GetHeaderFont() const { return FHeaderFont.get(); }
  void SetHeaderFont(TFont* Value) { FHeaderFont->Assign(Value); }
  // The grid's own line width; the platform grid's stays 0.
  Integer GetGridLineWidth() const { return FGridLineWidthOwn; }
  void SetGridLineWidth(Integer Value);
  bool GetMouseWheelFlag() const { return FMouseWheel; }
  bool GetConfirmFlag() const { return FConfirm; }

  TNotifyEvent OnSelect;
  // Stored, never raised: the drop-down's events paint and answer instead.
  TDrawCellEvent OnDrawCell;
  TGetCellTextEvent OnGetCellText;
  TGetCellPropEvent OnGetCellProp;

  void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  bool DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WMLButtonDown(TWMMouse& Message) override;
  void WMGetDlgCode(TWMGetDlgCode& Message) override;

 private:
  // The measuring canvas of the popup window, or none.
  TCanvas* PopupCanvas();
  // The item's text and image index for a column, as painting and measuring read them.
  void CellContent(Integer Col, Integer Item, UnicodeString& Text, Integer& ImageIndex);

  TZuvMultiColumnDropDown* FZivEduzAzod = nullptr;
  std::unique_ptr<TDropDownColumns> FColumns;
  TColor FHeaderColor = clWhite, FHeaderColorTo = 0x808080;
  TColor FLineColor = 0x808080;
  TCustomImageList* FImages = nullptr;
  Integer FHeaderHeight = 25;
  std::unique_ptr<TFont> FHeaderFont;
  TColor FFixedLineColor = clBlack;
  Integer FGridLineWidthOwn = 1;
  bool FMouseWheel = false;
  bool FConfirm = false;
};

// The list colours of a component style; the grid drop-down shares them.
constexpr TColor kKeep = 0x7FFFFFFF;
enum TSelectionKind { skKeep, skStyle, skColour };
struct TListPreset {
  TColor HeaderColor, HeaderColorTo, HeaderFontColor;
  TSelectionKind Kind;
  Integer Selection;  // a TSelectionColorStyle or a colour
  TColor SelectionText, Line, FixedLine;
};
// nullptr for a style beyond the table.
const TListPreset* ListPreset(TWYNStyle AStyle);
template <class TDropDownList>
void ApplyListStyle(TDropDownList* List, TWYNStyle AStyle) {
  const TListPreset* p = ListPreset(AStyle);
  if (!p) return;
  if (p->HeaderColor != kKeep) List->SetHeaderColor(p->HeaderColor);
  if (p->HeaderColorTo != kKeep) List->SetHeaderColorTo(p->HeaderColorTo);
  if (p->HeaderFontColor != kKeep) List->GetHeaderFont()->SetColor(p->HeaderFontColor);
  if (p->Kind == skStyle) {
    List->SetSelectionColorStyle(TSelectionColorStyle(p->Selection));
  } else if (p->Kind == skColour) {
    List->SetSelectionColor(TColor(p->Selection));
    List->SetSelectionColorTo(TColor(p->Selection));
  }
  if (p->SelectionText != kKeep) List->SetSelectionTextColor(p->SelectionText);
  if (p->Line != kKeep) List->SetLineColor(p->Line);
  if (p->FixedLine != kKeep) List->SetFixedLineColor(p->FixedLine);
}

// The list grids of the multi-column and the grid drop-down size alike.
// The columns' widths scaled so that together they fill the popup's width
// (less a vertical scroll bar when not all rows show); a pixel is added only
// once the rounding remainders pass a whole pixel.
template <class TListGrid>
void ScaleColumnWidths(TListGrid* Grid, TDropDownColumns* Columns, Integer PopupWidth) {
  Grid->SetScrollBars(ssVertical);
  if (Columns->GetCount() == 0) return;
  Integer total = 1;
  for (Integer i = 0; i < Columns->GetCount(); ++i) total += Columns->GetItems(i)->GetWidth();
  if (Grid->GetVisibleRowCount() < Grid->GetRowCount() - Grid->GetFixedRows())
    PopupWidth -= GetSystemMetrics(SM_CXVSCROLL);
  const double f = double(PopupWidth) / total;
  double carry = 0;
  for (Integer i = 0; i < Grid->GetColCount() && i < Columns->GetCount(); ++i) {
    const double scaled = Columns->GetItems(i)->GetWidth() * f;
    const Integer r = Integer(Round(scaled));
    carry += scaled - r;
    Integer w = r;
    if (carry > 1) {
      ++w;
      carry -= 1;
    }
    Grid->SetColWidths(i, w);
  }
}
// The popup as wide as the list grid wants to be.
template <class TListGrid>
void FitPopupToGrid(TListGrid* Grid, TForm* Popup, Integer BorderWidth) {
  const Integer w = Grid->GetDesiredWidth();
  Grid->SetAlign(alNone);
  Grid->SetWidth(w);
  Popup->SetWidth(Grid->GetWidth() + 2 * BorderWidth);
  Grid->SetAlign(alClient);
}

// s as given when docase, else upper-cased by the locale's rules.
UnicodeString upstr(const UnicodeString& s, bool docase);
void DrawGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, Integer Steps, const TRect& r, bool Direction);

}  // namespace ZuvMultiColumnDropDown

VCL_ENUM_INFO(ZuvMultiColumnDropDown::TColumnType, L"ctText", L"ctImage")

class TZuvMultiColumnDropDown : public TZuvCustomDropDown {
 public:
  using TDropDownColumns = ZuvMultiColumnDropDown::TDropDownColumns;
  using TDropDownItems = ZuvMultiColumnDropDown::TDropDownItems;
  using TZuvColGrid = ZuvMultiColumnDropDown::TZuvColGrid;

  explicit TZuvMultiColumnDropDown(TComponent* AOwner);
  ~TZuvMultiColumnDropDown() override;

  TDropDownColumns* GetColumns() const { return FColumns.get(); }
  void SetColumns(TDropDownColumns* Value) { FColumns->Assign(Value); }
  TDropDownItems* GetItems() const { return FItems.get(); }
  void SetItems(TDropDownItems* Value) { FItems->Assign(Value); }
  Integer GetLookupColumn() const { return FLookupColumn; }
  void SetLookupColumn(Integer Value);
  Integer GetItemIndex() const { return FItemIndex; }
  void SetItemIndex(Integer Value);
  // The index of the first item whose lookup text is exactly Value, or -1.
  Integer GetItemIndex(const UnicodeString& Value);
  bool GetCaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value) { FCaseSensitive = Value; }
  TColor GetHeaderColor() const { return FHeaderColor; }
  void SetHeaderColor(TColor Value) { FHeaderColor = Value; }
  TColor GetHeaderColorTo() const { return FHeaderColorTo; }
  void SetHeaderColorTo(TColor Value) { FHeaderColorTo = Value; }
  Integer GetHeaderHeight() const { return FHeaderHeight; }
  void SetHeaderHeight(Integer Value) { FHeaderHeight = Value; }
  TFont* GetHeaderFont() const { return FHeaderFont.get(); }
  void SetHeaderFont(TFont* Value) { FHeaderFont->Assign(Value); }
  TColor GetLineColor() const { return FLineColor; }
  void SetLineColor(TColor Value) { FLineColor = Value; }
  TColor GetFixedLineColor() const { return FFixedLineColor; }
  void SetFixedLineColor(TColor Value) { FFixedLineColor = Value; }
  TColor GetSelectionTextColor() const { return FSelectionTextColor; }
  void SetSelectionTextColor(TColor Value) { FSelectionTextColor = Value; }
  bool GetColumnSizing() const { return FColumnSizing; }
  void SetColumnSizing(bool Value) { FColumnSizing = Value; }
  bool GetColumnSizeWithDropDown() const { return FColumnSizeWithDropDown; }
  void SetColumnSizeWithDropDown(bool Value) { FColumnSizeWithDropDown = Value; }
  bool GetDropDownAutoWidth() const { return FDropDownAutoWidth; }
  void SetDropDownAutoWidth(bool Value) { FDropDownAutoWidth = Value; }
  Integer GetDropDownRowHeight() const { return FDropDownRowHeight; }
  // Heights below 1 are refused: the popup's height is divided by it.
  void SetDropDownRowHeight(Integer Value) {
    if (Value >= 1) FDropDownRowHeight = Value;
  }
  Integer GetRowCount() const { return FItems->GetCount(); }
  UnicodeString GetTextEx() { return GetText(); }
  void SetTextEx(const UnicodeString& Value) { SetText(Value); }
  // The class's own flag, read by its own key handlers.
  bool GetReturnIsTab() const { return FReturnIsTab; }
  void SetReturnIsTab(bool Value) { FReturnIsTab = Value; }
  bool GetMatchCase() const { return FMatchCase; }
  void SetMatchCase(bool Value) { FMatchCase = Value; }
  bool GetMatchStart() const { return FMatchStart; }
  void SetMatchStart(bool Value) { FMatchStart = Value; }
  TZuvColGrid* GetListGrid() const { return FGrid; }

  void BeginUpdate() {}
  void EndUpdate() { UpdateLookupList(); }
  void UpdateLookupList();

  void SelectFirst();
  void SelectLast();
  void SelectNext();
  void SelectPrevious();
  void SelectNextPage();
  void SelectPrevPage();
  bool LookupInColumn(const UnicodeString& Value, UnicodeString& Lookup, Integer& Row);
  Integer DoKeyLookup(wchar_t Key);

  TNotifyEvent OnSelect;
  ZuvMultiColumnDropDown::TGetCellTextEvent OnDropDownGetItemText;
  ZuvMultiColumnDropDown::TDrawCellEvent OnDropDownDrawItem;
  // Kept and never raised.
  ZuvMultiColumnDropDown::TGetCellPropEvent OnDropDownGetItemProp;

  void SetSelectionColorStyle(TSelectionColorStyle Value) override;
  void SetComponentStyle(TWYNStyle AStyle) override;
  void Assign(TPersistent* Source) override;
  void Loaded() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(wchar_t& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void Change() override;

 protected:
  void DeclareProperties(TPropertyList& P) override;
  // The value is stored as ItemIndex, not as text.
  bool IsTextStored() override { return false; }
  void CreateDropDownForm() override;
  void BeforeDropDown() override;
  void AdaptDropDownSize(Integer& Height) override;
  void DoShowDropDown() override;
  void SetCenterControl() override;
  void UpdateDropDownSize() override;
  void DoHideDropDown(bool Cancel) override;
  void OnDropDownControlKeyDown(Word& Key, TShiftState Shift) override;
  void OnDropDownControlKeyUp(Word& Key, TShiftState Shift) override;
  void OnDropDownControlKeyPress(wchar_t& Key) override;
  void OnDropDownSizing() override;
  void HandleMouseWheelDown() override;
  void HandleMouseWheelUp() override;
  void WMKeyDown(TWMKey& Message) override;

  void DoSelect() {
    if (OnSelect) OnSelect(this);
  }
  void SyncColWidths();
  void OnColGridSelectCell(TObject* Sender, Integer ACol, Integer ARow, bool& CanSelect);
  void OnColGridSelect(TObject* Sender);
  void OnColGridKeyDown(TObject* Sender, Word& Key, TShiftState Shift);

 private:
  // Moves the list's row without selecting an item.
  void SetListRow(Integer Row);
  void ApplyListStyle(TWYNStyle AStyle);

  std::unique_ptr<TDropDownColumns> FColumns;
  std::unique_ptr<TDropDownItems> FItems;
  Integer FLookupColumn = 0;
  Integer FItemIndex = -1;
  bool FCaseSensitive = false;
  TColor FHeaderColor = clWhite, FHeaderColorTo = 0x808080;
  Integer FHeaderHeight = 25;
  std::unique_ptr<TFont> FHeaderFont;
  TColor FLineColor = 0xF1EDEB, FFixedLineColor = 0xD1BBA4;
  TColor FSelectionTextColor = clBlack;
  bool FColumnSizing = false;
  bool FColumnSizeWithDropDown = true;
  bool FDropDownAutoWidth = true;
  Integer FDropDownRowHeight = 22;
  bool FReturnIsTab = false;
  bool FMatchCase = false;
  bool FMatchStart = true;

  TZuvColGrid* FGrid = nullptr;
  std::unique_ptr<TStringList> FLookupList;
  Integer FOldItemIndex = -1;
  // The selection when the popup last opened; none before the first opening.
  static constexpr Integer kNeverOpened = -2;
  Integer FStartIndex = kNeverOpened;
  bool FShowing = false;
  bool FListSync = false;
  UnicodeString FLookupEntry;
  bool FPending = false;
  Integer FPendingIndex = -1, FPendingLength = 0;
};
