// The column-size, HTML export and print settings: defaults and copying.
// Copying takes values, never objects: fonts and title lines are copied
// into the target's own objects.
#include "grid/model/GridIOSettings.h"

#include "grid/model/GridLists.h"
#include "grid/model/ZevIror.h"

// Only bare names are given, so their order has to carry the values: a value added to one of these
// enumerations needs its name here at the same place. All six types are used by properties
// declared below.
VCL_ENUM_INFO(TAutoSizeRows, L"arAll", L"arNormal", L"arFixed")
VCL_ENUM_INFO(TColumnSizeLocation, L"clRegistry", L"clIniFile")
VCL_ENUM_INFO(TPrintPosition, L"ppNone", L"ppTopLeft", L"ppTopRight", L"ppTopCenter", L"ppBottomLeft",
              L"ppBottomRight", L"ppBottomCenter")
VCL_ENUM_INFO(TPrintBorders, L"pbNoborder", L"pbSingle", L"pbDouble", L"pbVertical", L"pbHorizontal", L"pbAround",
              L"pbAroundVertical", L"pbAroundHorizontal", L"pbCustom")
VCL_ENUM_INFO(TFitToPage, L"fpNever", L"fpGrow", L"fpShrink", L"fpAlways", L"fpCustom")
VCL_ENUM_INFO(TPrinterOrientation, L"poPortrait", L"poLandscape")

namespace {

// A text property, left out of a form while it holds its default (which,
// unlike the writer's rule for texts, need not be empty: an emptied
// separator must be stored to come back empty).
template <class C>
void AddText(TPropertyList& P, const wchar_t* Name, UnicodeString C::*Field, const wchar_t* Default = L"") {
  // Default must equal the member's initialiser in the header. ImageFolder starts as "images" in
  // both places; if only one of them changed, a form that leaves the property out would load with
  // a different text. The test holds its own copy of Default, and its cast relies on being asked
  // about objects of class C only.
  P.AddField(Name, Field).SetStored(
      [Field, d = UnicodeString(Default)](TPersistent* o) { return static_cast<C*>(o)->*Field != d; });
}

}  // namespace

// ---- column size ---------------------------------------------------------------

TColumnSize::TColumnSize(TComponent* AOwner) : FOwner(AOwner) {}

// The stretch flag is copied as a value, so copying does not stretch; the
// StretchAll flag and the owner stay the target's own.
void TColumnSize::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TColumnSize*>(Source);
  // A source of another class is ignored without an error, where TPrintSettings::Assign raises
  // one.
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
  // The flag is stored first, so a grid that reads it while stretching sees the new value. An
  // unchanged value is not filtered out: setting true twice calls the grid twice. With an owner
  // that is no grid, the value is only stored.
  FStretch = Value;
  auto* grid = dynamic_cast<TZorOdudazEviv*>(FOwner);
  if (grid && grid->GetParent()) grid->StretchColumn(StretchColumn, -1);
}

void TColumnSize::SetStretchAll(bool Value) {
  if (FStretchAll == Value) return;
  // Only switching on resets the column; switching off leaves StretchColumn at what it holds. The
  // reset comes before the grid is called, so the field and the -1 passed below agree.
  if (Value) StretchColumn = -1;
  FStretchAll = Value;
  // Unlike SetStretch, this does not wait for a parent window, and it passes -1 for either value
  // of the flag.
  if (auto* grid = dynamic_cast<TZorOdudazEviv*>(FOwner)) grid->StretchColumn(-1, -1);
}

void TColumnSize::DeclareProperties(TPropertyList& P) {
  // The base class adds its own properties first; without this call they would be missing from the
  // list.
  TPersistent::DeclareProperties(P);
  using S = TColumnSize;
  // Each default repeats the member's initialiser in the header, because a property left out of a
  // form keeps the value a new object starts with. Change the two together.
  P.AddField(L"Rows", &S::Rows).SetDefault(arAll);
  P.AddField(L"Save", &S::Save).SetDefault(false);
  AddText(P, L"Key", &S::Key);
  AddText(P, L"Section", &S::Section);
  // Both flags are written through their setters, so loading them can already reach the grid.
  // StretchAll also resets StretchColumn, which is declared after it: applied in this order, a
  // stored column survives the reset.
  P.Add(L"Stretch", &S::GetStretch, &S::SetStretch).SetDefault(false);
  P.Add(L"StretchAll", &S::GetStretchAll, &S::SetStretchAll).SetDefault(false);
  P.AddField(L"StretchColumn", &S::StretchColumn).SetDefault(-1);
  P.AddField(L"SynchWithGrid", &S::SynchWithGrid).SetDefault(false);
  P.AddField(L"SynchNormalCellsOnly", &S::SynchNormalCellsOnly).SetDefault(false);
  P.AddField(L"Location", &S::Location).SetDefault(clRegistry);
}

// ---- HTML export -----------------------------------------------------------------

THTMLSettings::THTMLSettings() : FColWidths(new TIntList()) {}
// Defined here, where TIntList is a complete type, as unique_ptr needs it to delete the list.
THTMLSettings::~THTMLSettings() = default;

// ExportImages and the column widths of the last export stay the target's.
void THTMLSettings::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<THTMLSettings*>(Source);
  // As in TColumnSize, another kind of source changes nothing and raises nothing.
  if (!src) return;
  BorderSize = src->BorderSize;
  CellSpacing = src->CellSpacing;
  CellPadding = src->CellPadding;
  SaveColor = src->SaveColor;
  SaveFonts = src->SaveFonts;
  // The file settings are copied as names; no file is opened here.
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

void THTMLSettings::DeclareProperties(TPropertyList& P) {
  TPersistent::DeclareProperties(P);
  using S = THTMLSettings;
  // The defaults that are neither empty, zero nor false need the most care to keep equal to the
  // header: BorderSize 1, Width 100, the two image names, and true for ExportImages, SaveColor and
  // SaveFonts. The column widths are not declared, so they stay out of forms.
  P.AddField(L"AutoPreview", &S::AutoPreview).SetDefault(false);
  P.AddField(L"BorderSize", &S::BorderSize).SetDefault(1);
  P.AddField(L"CellSpacing", &S::CellSpacing).SetDefault(0);
  P.AddField(L"CellPadding", &S::CellPadding).SetDefault(0);
  P.AddField(L"ConvertSpecialChars", &S::ConvertSpecialChars).SetDefault(false);
  P.AddField(L"ExportImages", &S::ExportImages).SetDefault(true);
  AddText(P, L"FooterFile", &S::FooterFile);
  AddText(P, L"FooterText", &S::FooterText);
  AddText(P, L"HeaderFile", &S::HeaderFile);
  AddText(P, L"HeaderText", &S::HeaderText);
  // Emptying one of these two names makes it differ from its default, so the empty text is stored.
  // For FooterFile the empty text is itself the default and is left out.
  AddText(P, L"ImageFolder", &S::ImageFolder, L"images");
  AddText(P, L"ImageBaseName", &S::ImageBaseName, L"img");
  P.AddField(L"NonBreakingText", &S::NonBreakingText).SetDefault(false);
  AddText(P, L"PrefixTag", &S::PrefixTag);
  P.AddField(L"SaveColor", &S::SaveColor).SetDefault(true);
  P.AddField(L"SaveFonts", &S::SaveFonts).SetDefault(true);
  AddText(P, L"SuffixTag", &S::SuffixTag);
  AddText(P, L"Summary", &S::Summary);
  AddText(P, L"TableStyle", &S::TableStyle);
  P.AddField(L"Width", &S::Width).SetDefault(100);
  P.AddField(L"XHTML", &S::XHTML).SetDefault(false);
}

// ---- printing --------------------------------------------------------------------

TPrintSettings::TPrintSettings(TComponent*)
    : FFont(new TFont()), FHeaderFont(new TFont()), FFooterFont(new TFont()), FFixedFont(new TFont()),
      FTitleLines(new TStringList()) {}
TPrintSettings::~TPrintSettings() = default;

// The setters copy into the objects made by the constructor and do not take over the caller's,
// which the caller still has to free. Pointers handed out earlier by the getters stay valid.
void TPrintSettings::SetPrintFont(TFont* Value) { FFont->Assign(Value); }
void TPrintSettings::SetFixedFont(TFont* Value) { FFixedFont->Assign(Value); }
void TPrintSettings::SetPrintHeaderFont(TFont* Value) { FHeaderFont->Assign(Value); }
void TPrintSettings::SetPrintFooterFont(TFont* Value) { FFooterFont->Assign(Value); }
void TPrintSettings::SetTitleLines(TStrings* Value) { FTitleLines->Assign(Value); }

// FixedCellsAlways, PrintComments, ScaleHeader and ScaleFooter are set by
// code only and stay out of forms.
void TPrintSettings::DeclareProperties(TPropertyList& P) {
  // A new setting needs an initialiser in the header, a line here with the same default, and a
  // line in Assign if copies are to carry it. Nothing in the code ties the three together.
  TPersistent::DeclareProperties(P);
  using S = TPrintSettings;
  P.AddField(L"FooterSize", &S::FooterSize).SetDefault(0);
  P.AddField(L"HeaderSize", &S::HeaderSize).SetDefault(0);
  P.AddField(L"Time", &S::Time).SetDefault(ppNone);
  P.AddField(L"Date", &S::Date).SetDefault(ppNone);
  AddText(P, L"DateFormat", &S::DateFormat, L"dd/mm/yyyy");
  P.AddField(L"PageNr", &S::PageNr).SetDefault(ppNone);
  P.AddField(L"Title", &S::Title).SetDefault(ppNone);
  AddText(P, L"TitleText", &S::TitleText);
  // The title lines and the fonts are registered by their getters alone, so a loader can only fill
  // the objects owned here and cannot put others in their place.
  P.Add(L"TitleLines", &S::GetTitleLines);
  P.Add(L"Font", &S::GetFont);
  P.Add(L"FixedFont", &S::GetFixedFont);
  P.Add(L"HeaderFont", &S::GetHeaderFont);
  P.Add(L"FooterFont", &S::GetFooterFont);
  P.AddField(L"Borders", &S::Borders).SetDefault(pbSingle);
  P.AddField(L"BorderStyle", &S::BorderStyle).SetDefault(psSolid);
  P.AddColor(L"BorderColor", &S::BorderColor, &S::BorderColor).SetDefault(clBlack);
  // The default is true, so a form needs to mention Centered only when it is false; UseDisplayFont
  // below works the same way.
  P.AddField(L"Centered", &S::Centered).SetDefault(true);
  P.AddField(L"RepeatFixedRows", &S::RepeatFixedRows).SetDefault(false);
  P.AddField(L"RepeatFixedCols", &S::RepeatFixedCols).SetDefault(false);
  P.AddField(L"LeftSize", &S::LeftSize).SetDefault(0);
  P.AddField(L"RightSize", &S::RightSize).SetDefault(0);
  P.AddField(L"ColumnSpacing", &S::ColumnSpacing).SetDefault(0);
  P.AddField(L"RowSpacing", &S::RowSpacing).SetDefault(0);
  P.AddField(L"TitleSpacing", &S::TitleSpacing).SetDefault(0);
  P.AddField(L"Orientation", &S::Orientation).SetDefault(poPortrait);
  AddText(P, L"PagePrefix", &S::PagePrefix);
  AddText(P, L"PageSuffix", &S::PageSuffix);
  P.AddField(L"PageNumberOffset", &S::PageNumberOffset).SetDefault(0);
  P.AddField(L"MaxPagesOffset", &S::MaxPagesOffset).SetDefault(0);
  P.AddField(L"FixedWidth", &S::FixedWidth).SetDefault(0);
  P.AddField(L"FixedHeight", &S::FixedHeight).SetDefault(0);
  P.AddField(L"UseFixedHeight", &S::UseFixedHeight).SetDefault(false);
  P.AddField(L"UseFixedWidth", &S::UseFixedWidth).SetDefault(false);
  P.AddField(L"FitToPage", &S::FitToPage).SetDefault(fpNever);
  AddText(P, L"JobName", &S::JobName);
  AddText(P, L"PageNumSep", &S::PageNumSep, L"/");
  P.AddField(L"NoAutoSize", &S::NoAutoSize).SetDefault(false);
  P.AddField(L"NoAutoSizeRow", &S::NoAutoSizeRow).SetDefault(false);
  P.AddField(L"PrintGraphics", &S::PrintGraphics).SetDefault(false);
  P.AddField(L"UseDisplayFont", &S::UseDisplayFont).SetDefault(true);
  P.AddField(L"UseDefaultOrientation", &S::UseDefaultOrientation).SetDefault(false);
}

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
  // The owned objects are filled, not replaced: a unique_ptr cannot be copied, and pointers from
  // GetTitleLines and the font getters must go on pointing at this object's lines and fonts.
  FTitleLines->Assign(src->FTitleLines.get());
  FFont->Assign(src->FFont.get());
  FFixedFont->Assign(src->FFixedFont.get());
  FHeaderFont->Assign(src->FHeaderFont.get());
  FFooterFont->Assign(src->FFooterFont.get());
  // The remaining members are plain fields without setters, so nothing is recalculated or
  // repainted here and the order of these lines does not matter.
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
  // Sizes and their switches are copied separately, so a fixed width is carried over even while
  // UseFixedWidth is false.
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
  // PrintComments stays out of forms, yet a copy does carry it over.
  PrintComments = src->PrintComments;
}
