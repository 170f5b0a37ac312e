// The column-size, HTML export and print settings: defaults and copying.
// Copying takes values, never objects: fonts and title lines are copied
// into the target's own objects.
#include "grid/model/GridIOSettings.h"

#include "grid/model/GridLists.h"
#include "grid/model/ZevIror.h"

// ---- column size ---------------------------------------------------------------

TColumnSize::TColumnSize(TComponent* AOwner) : FOwner(AOwner) {}

// The stretch flag is copied as a value, so copying does not stretch; the
// StretchAll flag and the owner stay the target's own.
void TColumnSize::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TColumnSize*>(Source);
  if (!src) return;
  Rows = src->Rows;
  Save = src->Save;
  Key = src->Key;
  Section = src->Section;
  FStretch = src->FStretch;
  StretchColumn = src->StretchColumn;
  SynchWithGrid = src->SynchWithGrid;
  SynchNormalCellsOnly = src->SynchNormalCellsOnly;
  Location = src->Location;
}

void TColumnSize::SetStretch(bool Value) {
  FStretch = Value;
  auto* grid = dynamic_cast<TZorOdudazEviv*>(FOwner);
  if (grid && grid->GetParent()) grid->StretchColumn(StretchColumn, -1);
}

void TColumnSize::SetStretchAll(bool Value) {
  if (FStretchAll == Value) return;
  if (Value) StretchColumn = -1;
  FStretchAll = Value;
  if (auto* grid = dynamic_cast<TZorOdudazEviv*>(FOwner)) grid->StretchColumn(-1, -1);
}

// ---- HTML export -----------------------------------------------------------------

THTMLSettings::THTMLSettings() : FColWidths(new TIntList()) {}
THTMLSettings::~THTMLSettings() = default;

// ExportImages and the column widths of the last export stay the target's.
void THTMLSettings::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<THTMLSettings*>(Source);
  if (!src) return;
  BorderSize = src->BorderSize;
  CellSpacing = src->CellSpacing;
  CellPadding = src->CellPadding;
  SaveColor = src->SaveColor;
  SaveFonts = src->SaveFonts;
  FooterFile = src->FooterFile;
  FooterText = src->FooterText;
  HeaderFile = src->HeaderFile;
  HeaderText = src->HeaderText;
  TableStyle = src->TableStyle;
  PrefixTag = src->PrefixTag;
  SuffixTag = src->SuffixTag;
  Summary = src->Summary;
  Width = src->Width;
  XHTML = src->XHTML;
  ConvertSpecialChars = src->ConvertSpecialChars;
  AutoPreview = src->AutoPreview;
  NonBreakingText = src->NonBreakingText;
  ImageBaseName = src->ImageBaseName;
  ImageFolder = src->ImageFolder;
}

// ---- printing --------------------------------------------------------------------

TPrintSettings::TPrintSettings(TComponent*)
    : FFont(new TFont()), FHeaderFont(new TFont()), FFooterFont(new TFont()), FFixedFont(new TFont()),
      FTitleLines(new TStringList()) {}
TPrintSettings::~TPrintSettings() = default;

void TPrintSettings::SetPrintFont(TFont* Value) { FFont->Assign(Value); }
void TPrintSettings::SetFixedFont(TFont* Value) { FFixedFont->Assign(Value); }
void TPrintSettings::SetPrintHeaderFont(TFont* Value) { FHeaderFont->Assign(Value); }
void TPrintSettings::SetPrintFooterFont(TFont* Value) { FFooterFont->Assign(Value); }
void TPrintSettings::SetTitleLines(TStrings* Value) { FTitleLines->Assign(Value); }

// Any other source is an invalid cast, raised before anything is copied.
// FixedCellsAlways, ScaleHeader and ScaleFooter stay the target's.
void TPrintSettings::Assign(TPersistent* Source) {
  auto* src = As<TPrintSettings>(Source);
  FooterSize = src->FooterSize;
  HeaderSize = src->HeaderSize;
  Time = src->Time;
  Date = src->Date;
  DateFormat = src->DateFormat;
  PageNr = src->PageNr;
  Title = src->Title;
  TitleText = src->TitleText;
  FTitleLines->Assign(src->FTitleLines.get());
  FFont->Assign(src->FFont.get());
  FFixedFont->Assign(src->FFixedFont.get());
  FHeaderFont->Assign(src->FHeaderFont.get());
  FFooterFont->Assign(src->FFooterFont.get());
  Borders = src->Borders;
  BorderStyle = src->BorderStyle;
  Centered = src->Centered;
  RepeatFixedRows = src->RepeatFixedRows;
  RepeatFixedCols = src->RepeatFixedCols;
  LeftSize = src->LeftSize;
  RightSize = src->RightSize;
  ColumnSpacing = src->ColumnSpacing;
  RowSpacing = src->RowSpacing;
  TitleSpacing = src->TitleSpacing;
  Orientation = src->Orientation;
  PagePrefix = src->PagePrefix;
  PageSuffix = src->PageSuffix;
  PageNumberOffset = src->PageNumberOffset;
  MaxPagesOffset = src->MaxPagesOffset;
  FixedWidth = src->FixedWidth;
  FixedHeight = src->FixedHeight;
  UseFixedHeight = src->UseFixedHeight;
  UseFixedWidth = src->UseFixedWidth;
  FitToPage = src->FitToPage;
  JobName = src->JobName;
  PageNumSep = src->PageNumSep;
  NoAutoSize = src->NoAutoSize;
  NoAutoSizeRow = src->NoAutoSizeRow;
  PrintGraphics = src->PrintGraphics;
  UseDisplayFont = src->UseDisplayFont;
  UseDefaultOrientation = src->UseDefaultOrientation;
  BorderColor = src->BorderColor;
  PrintComments = src->PrintComments;
}
