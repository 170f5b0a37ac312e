// The grid's settings for exchange, persistence and printing: column-size
// persistence and stretching, HTML export and print settings.
// Bodies: grid/model/GridIOSettings.cpp.
#pragma once

#include <memory>

#include "grid/model/GridTypes.h"
#include "vcl/TypInfo.h"
#include "vcl/Printers.h"

// Holds the column-size choices and, through its two stretch setters, drives the owner grid. The
// other settings are plain fields, so writing one of them does not touch the grid by itself.
class TColumnSize : public TPersistent {
 public:
  explicit TColumnSize(TComponent* AOwner);
  void Assign(TPersistent* Source) override;
  TComponent* GetOwnerComponent() const { return FOwner; }
  bool GetStretch() const { return FStretch; }
  // Stores; when the grid has a parent window, stretches StretchColumn at once.
  void SetStretch(bool Value);
  bool GetStretchAll() const { return FStretchAll; }
  // On a change: true resets StretchColumn to -1; stores; re-stretches.
  void SetStretchAll(bool Value);

  TAutoSizeRows Rows = arAll;
  bool Save = false;
  UnicodeString Key;
  UnicodeString Section;
  // Switching StretchAll on puts this back to -1, so choose a column after switching that flag on,
  // not before.
  Integer StretchColumn = -1;
  bool SynchWithGrid = false;
  bool SynchNormalCellsOnly = false;
  TColumnSizeLocation Location = clRegistry;

 protected:
  void DeclareProperties(TPropertyList& P) override;

 private:
  // Not owned. It may be any component; the setters check that it is a grid before they use it.
  TComponent* FOwner;
  bool FStretch = false;
  bool FStretchAll = false;
};

// The values have no setters, so changing one notifies nobody.
class THTMLSettings : public TPersistent {
 public:
  THTMLSettings();
  ~THTMLSettings() override;
  void Assign(TPersistent* Source) override;
  // The list stays owned by this object; callers may read or fill it but must not delete it.
  TIntList* GetColWidths() const { return FColWidths.get(); }

  bool AutoPreview = false;
  bool ConvertSpecialChars = false;
  bool NonBreakingText = false;
  bool SaveColor = true;
  bool SaveFonts = true;
  UnicodeString FooterFile;
  UnicodeString HeaderFile;
  Integer BorderSize = 1;
  Integer CellSpacing = 0;
  Integer CellPadding = 0;
  UnicodeString TableStyle;
  UnicodeString PrefixTag;
  UnicodeString SuffixTag;
  UnicodeString Summary;
  UnicodeString HeaderText;
  UnicodeString FooterText;
  Integer Width = 100;
  bool XHTML = false;
  bool ExportImages = true;
  UnicodeString ImageBaseName = L"img";
  UnicodeString ImageFolder = L"images";

 protected:
  void DeclareProperties(TPropertyList& P) override;

 private:
  std::unique_ptr<TIntList> FColWidths;
};

// Plain print values plus five owned objects: four fonts and the title lines. Getters give access
// to the owned objects themselves, while setters copy contents into them.
class TPrintSettings : public TPersistent {
 public:
  // AOwner is accepted but not kept, so the settings hold no link to the component they were made
  // for.
  explicit TPrintSettings(TComponent* AOwner);
  ~TPrintSettings() override;
  void Assign(TPersistent* Source) override;

  // A change made through the returned pointer acts on these settings directly, without a setter
  // call.
  TFont* GetFont() const { return FFont.get(); }
  void SetPrintFont(TFont* Value);
  TFont* GetFixedFont() const { return FFixedFont.get(); }
  void SetFixedFont(TFont* Value);
  TFont* GetHeaderFont() const { return FHeaderFont.get(); }
  void SetPrintHeaderFont(TFont* Value);
  TFont* GetFooterFont() const { return FFooterFont.get(); }
  void SetPrintFooterFont(TFont* Value);
  TStringList* GetTitleLines() const { return FTitleLines.get(); }
  void SetTitleLines(TStrings* Value);

  TPrintPosition Time = ppNone;
  TPrintPosition Date = ppNone;
  TPrintPosition PageNr = ppNone;
  UnicodeString PageNumSep = L"/";
  UnicodeString DateFormat = L"dd/mm/yyyy";
  TPrintPosition Title = ppNone;
  TPrintBorders Borders = pbSingle;
  TPenStyle BorderStyle = psSolid;
  UnicodeString TitleText;
  bool Centered = true;
  bool RepeatFixedRows = false;
  bool RepeatFixedCols = false;
  Integer FooterSize = 0;
  Integer HeaderSize = 0;
  Integer LeftSize = 0;
  Integer RightSize = 0;
  Integer ColumnSpacing = 0;
  Integer RowSpacing = 0;
  Integer TitleSpacing = 0;
  TPrinterOrientation Orientation = poPortrait;
  UnicodeString PagePrefix;
  UnicodeString PageSuffix;
  Integer FixedHeight = 0;
  bool UseFixedHeight = false;
  Integer FixedWidth = 0;
  bool UseFixedWidth = false;
  TFitToPage FitToPage = fpNever;
  bool NoAutoSize = false;
  bool PrintGraphics = false;
  UnicodeString JobName;
  bool NoAutoSizeRow = false;
  Integer PageNumberOffset = 0;
  Integer MaxPagesOffset = 0;
  bool UseDisplayFont = true;
  bool UseDefaultOrientation = false;
  // Neither kept in a form nor copied by Assign, so code has to set it on each object; the same
  // holds for ScaleHeader and ScaleFooter.
  bool FixedCellsAlways = false;
  TColor BorderColor = clBlack;
  bool PrintComments = true;
  bool ScaleHeader = true;
  bool ScaleFooter = true;

 protected:
  void DeclareProperties(TPropertyList& P) override;

 private:
  // Made in the constructor and not replaced afterwards, so the getters do not return null.
  std::unique_ptr<TFont> FFont, FHeaderFont, FFooterFont, FFixedFont;
  std::unique_ptr<TStringList> FTitleLines;
};
