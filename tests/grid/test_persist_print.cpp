// The grid's exchange and print settings objects (defaults, copying) and the
// print settings file.
#include <memory>

#include "common/TestUtil.h"
#include "grid/model/GridIOSettings.h"
#include "grid/model/GridLists.h"
#include "grid/model/ZevIror.h"
#include "vcl/IniFiles.h"

namespace {

// The grid gets no owner component, so the returned pointer is what frees it. Its destructor saves
// column widths when ColumnSize.Save is set, which a test that turns Save on has to keep in mind.
std::unique_ptr<TZorOdudazEviv> NewGrid() { return std::make_unique<TZorOdudazEviv>(nullptr); }

// Reads the file through a new TMemIniFile, so the result shows what really reached the disk and
// not what some open object still buffers. Each element is a whole "Name=Value" line in file
// order, which lets a test check positions as well as values. The strings are copied out because
// the list is gone when the function returns.
std::vector<UnicodeString> SectionLines(const UnicodeString& File, const UnicodeString& Section) {
  TMemIniFile ini(File);
  TStringList values;
  ini.ReadSectionValues(Section, &values);
  std::vector<UnicodeString> r;
  for (Integer i = 0; i < values.GetCount(); ++i) r.push_back(values.Get(i));
  return r;
}

}  // namespace

// These defaults matter beyond a new grid: the tests below detect a skipped or wrongly applied
// value by its difference from them. A changed default therefore needs a look at those tests too.
TEST(PersistSettings, FreshGridHasTheSettingsDefaults) {
  auto g = NewGrid();
  TColumnSize* cs = g->GetColumnSize();
  EXPECT_EQ(-1, cs->StretchColumn);
  EXPECT_EQ(arAll, cs->Rows);
  EXPECT_EQ(clRegistry, cs->Location);
  EXPECT_FALSE(cs->Save);
  EXPECT_FALSE(cs->GetStretch());
  THTMLSettings* hs = g->GetHTMLSettings();
  EXPECT_EQ(100, hs->Width);
  EXPECT_EQ(L"images", hs->ImageFolder);
  EXPECT_EQ(L"img", hs->ImageBaseName);
  EXPECT_EQ(1, hs->BorderSize);
  EXPECT_TRUE(hs->SaveColor && hs->SaveFonts && hs->ExportImages);
  EXPECT_EQ(0, hs->GetColWidths()->GetCount());
  TPrintSettings* ps = g->GetPrintSettings();
  EXPECT_EQ(L"/", ps->PageNumSep);
  EXPECT_EQ(L"dd/mm/yyyy", ps->DateFormat);
  EXPECT_EQ(pbSingle, ps->Borders);
  EXPECT_TRUE(ps->Centered && ps->UseDisplayFont && ps->PrintComments && ps->ScaleHeader && ps->ScaleFooter);
  EXPECT_FALSE(ps->FixedCellsAlways || ps->RepeatFixedRows || ps->RepeatFixedCols);
  EXPECT_EQ(clBlack, ps->BorderColor);
  EXPECT_EQ(0, ps->GetTitleLines()->GetCount());
}

// The source is moved away from the defaults first, so a field that Assign left out would show its
// default in the target. StretchAll is the exception: it is true in the source and must still be
// false in the target, while Stretch does come across.
TEST(PersistSettings, ColumnSizeAssignCopiesValuesButNotStretchAll) {
  auto a = NewGrid(), b = NewGrid();
  TColumnSize* src = a->GetColumnSize();
  src->SetStretchAll(true);
  src->SetStretch(true);
  src->Key = L"k";
  src->Section = L"s";
  src->Save = true;
  src->StretchColumn = 2;
  src->Location = clIniFile;
  src->Rows = arFixed;
  src->SynchWithGrid = src->SynchNormalCellsOnly = true;
  TColumnSize* dst = b->GetColumnSize();
  dst->Assign(src);
  EXPECT_TRUE(dst->GetStretch());
  EXPECT_FALSE(dst->GetStretchAll());
  EXPECT_EQ(L"k", dst->Key);
  EXPECT_EQ(L"s", dst->Section);
  EXPECT_TRUE(dst->Save);
  EXPECT_EQ(2, dst->StretchColumn);
  EXPECT_EQ(clIniFile, dst->Location);
  EXPECT_EQ(arFixed, dst->Rows);
  EXPECT_TRUE(dst->SynchWithGrid && dst->SynchNormalCellsOnly);
  // The target still belongs to grid b: Assign takes over the values but not the link to the
  // owning grid.
  EXPECT_EQ(b.get(), dst->GetOwnerComponent());
  // Another class is ignored.
  dst->Assign(b->GetHTMLSettings());
  // The key from the first Assign is still there, so a foreign source neither clears the fields
  // nor raises. Print settings behave differently and raise EInvalidCast.
  EXPECT_EQ(L"k", dst->Key);
  // Assign copied Save, Key, Section and the INI location, so without this both destructors would
  // write column widths to an INI file named "k".
  src->Save = dst->Save = false;  // nothing to keep when the grids go
}

// ExportImages is set to false and one width is added because the target starts with true and an
// empty list; if either were copied, the checks on the target would fail.
TEST(PersistSettings, HTMLSettingsAssignLeavesExportImagesAndWidths) {
  THTMLSettings src, dst;
  src.ExportImages = false;
  src.GetColWidths()->Add(40);
  src.BorderSize = 3;
  src.Width = 80;
  src.XHTML = true;
  src.TableStyle = L"style";
  src.ImageFolder = L"pics";
  src.NonBreakingText = true;
  dst.Assign(&src);
  EXPECT_TRUE(dst.ExportImages);
  EXPECT_EQ(0, dst.GetColWidths()->GetCount());
  EXPECT_EQ(3, dst.BorderSize);
  EXPECT_EQ(80, dst.Width);
  EXPECT_TRUE(dst.XHTML && dst.NonBreakingText);
  EXPECT_EQ(L"style", dst.TableStyle);
  EXPECT_EQ(L"pics", dst.ImageFolder);
  TStringList other;
  dst.Assign(&other);
  // The string list is not an HTML settings object, so the width of 80 copied before must remain.
  EXPECT_EQ(80, dst.Width);
}

// Fonts and title lines are objects, so copying has to duplicate their contents. Sharing a pointer
// would let one settings object change the other's font, or leave it with a freed one.
TEST(PersistSettings, PrintSettingsCopyObjectsByValue) {
  TPrintSettings src(nullptr), dst(nullptr);
  auto font = std::make_unique<TFont>();
  font->SetName(L"Courier New");
  font->SetStyle(TFontStyles{fsBold});
  src.SetPrintFont(font.get());
  font->SetName(L"Arial");  // the settings keep their own copy
  EXPECT_EQ(L"Courier New", src.GetFont()->GetName());
  font.reset();             // and the caller frees its own font
  EXPECT_EQ(L"Courier New", src.GetFont()->GetName());

  src.GetTitleLines()->Add(L"Title");
  src.PrintComments = false;
  // These two flags and FixedCellsAlways are set against their defaults on purpose: Assign does
  // not carry them, so the target below still has true, true and false. PrintComments, set just
  // before, is carried.
  src.ScaleHeader = src.ScaleFooter = false;
  src.FixedCellsAlways = true;
  src.PageNumberOffset = 4;
  src.Orientation = poLandscape;
  src.BorderColor = clRed;
  dst.Assign(&src);
  EXPECT_EQ(L"Courier New", dst.GetFont()->GetName());
  // Equal names but different addresses: the target filled its own font object.
  EXPECT_NE(src.GetFont(), dst.GetFont());
  EXPECT_EQ(1, dst.GetTitleLines()->GetCount());
  EXPECT_FALSE(dst.PrintComments);
  EXPECT_TRUE(dst.ScaleHeader && dst.ScaleFooter);
  EXPECT_FALSE(dst.FixedCellsAlways);
  EXPECT_EQ(4, dst.PageNumberOffset);
  EXPECT_EQ(poLandscape, dst.Orientation);
  EXPECT_EQ(clRed, dst.BorderColor);

  THTMLSettings other;
  // Centered is true by default, so false here would reveal an Assign that reset fields before
  // raising.
  dst.Centered = false;
  EXPECT_THROW(dst.Assign(&other), EInvalidCast);
  EXPECT_FALSE(dst.Centered);
}

// ---- print settings file ----------------------------------------------------------

class PrintSettingsFile : public ::testing::Test {
 protected:
  // The members are initialised in the order they are declared: file needs dir, and ps refers into
  // grid. Moving one above the member it depends on would use an object that is not built yet.
  UnicodeString dir = TestUtil::TempDir();
  UnicodeString file = dir + L"print.ini";
  std::unique_ptr<TZorOdudazEviv> grid = NewGrid();
  // These are the very settings the grid saves and loads, so the tests change ps and then call the
  // grid. The reference is valid as long as grid is alive.
  TPrintSettings& ps = *grid->GetPrintSettings();
};

// Pins the names, order and text form of the entries. Some names differ from the fields, such as
// UseDisplFont for UseDisplayFont, and renaming one would make existing files lose that value on
// loading.
TEST_F(PrintSettingsFile, DefaultSettingsWriteTheseLines) {
  grid->SavePrintSettings(file, L"Print");
  const std::vector<UnicodeString> lines = SectionLines(file, L"Print");
  // The 46 lines are 32 in the first list (0 to 31), 8 for the header and footer fonts (32 to 39)
  // and 6 in the tail (40 to 45). The assertion stops the test before a shorter result is indexed
  // out of range.
  ASSERT_EQ(46u, lines.size());
  // Font names, sizes and colours are taken from the live settings, so the test does not depend on
  // which default font is in use.
  const TFont* f = ps.GetFont();
  const UnicodeString font = L"FontName=" + f->GetName();
  const std::vector<UnicodeString> expected = {
      L"ColumnSpacing=0", L"RowSpacing=0", L"TitleSpacing=0", L"FixedHeight=0", L"FixedWidth=0",
      L"Centered=Y", L"NoAutoSize=N", L"NoAutoSizeRow=N", L"UseFixedHeight=N", L"UseFixedWidth=N",
      L"RepeatFixedRows=N", L"RepeatFixedCols=N", L"UseDisplFont=Y", L"UseDefOrientation=N", L"Borders=1",
      L"BorderColor=0", L"BorderStyle=0", L"Date=0", L"PageNr=0", L"Title=0", L"Time=0",
      L"DateFormat=dd/mm/yyyy", L"TitleText=", L"FooterSize=0", L"HeaderSize=0", L"LeftSize=0",
      L"RightSize=0", L"FitToPage=0", font, L"FontSize=" + IntToStr(f->GetSize()), L"FontStyle=0",
      L"FontColor=" + IntToStr(f->GetColor())};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(expected[i], lines[i]) << i;
  const std::vector<UnicodeString> tail = {L"PageNumSep=/", L"PageSuffix=", L"PagePrefix=", L"Orientation=0",
                                           L"TitleLines=", L"PrintGraphics=N"};
  for (size_t i = 0; i < tail.size(); ++i) EXPECT_EQ(tail[i], lines[40 + i]) << i;
  // Only the ends of the header and footer block are checked: its first line, 32, and its last,
  // 39.
  EXPECT_EQ(L"HeaderFontName=" + ps.GetHeaderFont()->GetName(), lines[32]);
  EXPECT_EQ(L"FooterFontColor=" + IntToStr(ps.GetFooterFont()->GetColor()), lines[39]);
}

// Neighbouring numbers differ (7, 8, 9, then 21, 22, then 31 to 34), so two entries swapped in
// saving or loading would be noticed.
TEST_F(PrintSettingsFile, SaveChangeLoadRestoresEverySavedValue) {
  ps.ColumnSpacing = 7;
  ps.RowSpacing = 8;
  ps.TitleSpacing = 9;
  ps.FixedHeight = 21;
  ps.FixedWidth = 22;
  ps.Centered = false;
  ps.NoAutoSize = ps.NoAutoSizeRow = ps.UseFixedHeight = ps.UseFixedWidth = true;
  ps.RepeatFixedRows = ps.RepeatFixedCols = true;
  ps.UseDisplayFont = false;
  ps.UseDefaultOrientation = true;
  ps.Borders = pbAroundVertical;
  ps.BorderColor = clBtnFace;  // a system colour is stored as a negative number
  ps.BorderStyle = psDashDot;
  ps.Date = ppTopLeft;
  ps.PageNr = ppBottomCenter;
  ps.Title = ppTopCenter;
  ps.Time = ppBottomRight;
  ps.DateFormat = L"yyyy-mm-dd";
  ps.TitleText = L"\"Report\"";  // quotes of its own stay
  ps.FooterSize = 31;
  ps.HeaderSize = 32;
  ps.LeftSize = 33;
  ps.RightSize = 34;
  ps.FitToPage = fpShrink;
  ps.GetFont()->SetName(L"Courier New");
  ps.GetFont()->SetSize(12);
  ps.GetFont()->SetStyle(TFontStyles{fsItalic, fsStrikeOut});
  ps.GetFont()->SetColor(clRed);
  ps.GetHeaderFont()->SetName(L"Times New Roman");
  ps.GetHeaderFont()->SetStyle(TFontStyles{fsUnderline});
  ps.GetFooterFont()->SetSize(7);
  ps.GetFooterFont()->SetColor(clBlue);
  ps.PageNumSep = L" of ";
  ps.PageSuffix = L")";
  ps.PagePrefix = L"(";
  ps.Orientation = poLandscape;
  ps.GetTitleLines()->SetText(L"A\r\nB\r\n");
  ps.PrintGraphics = true;
  grid->SavePrintSettings(file, L"P");
  EXPECT_EQ(std::to_wstring(Integer(clBtnFace)), TMemIniFile(file).ReadString(L"P", L"BorderColor", L""));
  // Each line break is stored as the two characters backslash and n, which keeps a list of several
  // lines within one INI value.
  EXPECT_EQ(L"A\\nB\\n", TMemIniFile(file).ReadString(L"P", L"TitleLines", L""));
  // Blanks at the ends of a text survive the INI file, which trims values.
  EXPECT_EQ(L"\" of \"", TMemIniFile(file).ReadString(L"P", L"PageNumSep", L""));

  // A separate copy is needed because ps is reset next; the font checks at the end compare against
  // it.
  TPrintSettings saved(nullptr);
  saved.Assign(&ps);
  TPrintSettings fresh(nullptr);
  ps.Assign(&fresh);
  // This must come after the reset, since Assign copies PageNumberOffset and would overwrite the
  // 5.
  ps.PageNumberOffset = 5;  // not in the file: a load keeps it
  grid->LoadPrintSettings(file, L"P");

  EXPECT_EQ(5, ps.PageNumberOffset);
  EXPECT_EQ(7, ps.ColumnSpacing);
  EXPECT_EQ(8, ps.RowSpacing);
  EXPECT_EQ(9, ps.TitleSpacing);
  EXPECT_EQ(21, ps.FixedHeight);
  EXPECT_EQ(22, ps.FixedWidth);
  EXPECT_FALSE(ps.Centered);
  EXPECT_TRUE(ps.NoAutoSize && ps.NoAutoSizeRow && ps.UseFixedHeight && ps.UseFixedWidth);
  EXPECT_TRUE(ps.RepeatFixedRows && ps.RepeatFixedCols);
  EXPECT_FALSE(ps.UseDisplayFont);
  EXPECT_TRUE(ps.UseDefaultOrientation);
  EXPECT_EQ(pbAroundVertical, ps.Borders);
  EXPECT_EQ(clBtnFace, ps.BorderColor);
  EXPECT_EQ(psDashDot, ps.BorderStyle);
  EXPECT_EQ(ppTopLeft, ps.Date);
  EXPECT_EQ(ppBottomCenter, ps.PageNr);
  EXPECT_EQ(ppTopCenter, ps.Title);
  EXPECT_EQ(ppBottomRight, ps.Time);
  EXPECT_EQ(L"yyyy-mm-dd", ps.DateFormat);
  // Loading removes the quotes that saving put around " of " to protect its blanks, but must not
  // strip quotes that are part of the text.
  EXPECT_EQ(L"\"Report\"", ps.TitleText);
  EXPECT_EQ(31, ps.FooterSize);
  EXPECT_EQ(32, ps.HeaderSize);
  EXPECT_EQ(33, ps.LeftSize);
  EXPECT_EQ(34, ps.RightSize);
  EXPECT_EQ(fpShrink, ps.FitToPage);
  for (auto [got, want] : {std::pair{ps.GetFont(), saved.GetFont()},
                           std::pair{ps.GetHeaderFont(), saved.GetHeaderFont()},
                           std::pair{ps.GetFooterFont(), saved.GetFooterFont()}}) {
    // The four stored attributes are compared for all three fonts, including ones not set above,
    // such as the size of the header font.
    EXPECT_EQ(want->GetName(), got->GetName());
    EXPECT_EQ(want->GetSize(), got->GetSize());
    EXPECT_TRUE(want->GetStyle() == got->GetStyle());
    EXPECT_EQ(want->GetColor(), got->GetColor());
  }
  EXPECT_EQ(L" of ", ps.PageNumSep);
  EXPECT_EQ(L")", ps.PageSuffix);
  EXPECT_EQ(L"(", ps.PagePrefix);
  EXPECT_EQ(poLandscape, ps.Orientation);
  // The stored text ends with a line break, yet that must not produce a third, empty line.
  ASSERT_EQ(2, ps.GetTitleLines()->GetCount());
  EXPECT_EQ(L"A", ps.GetTitleLines()->Get(0));
  EXPECT_EQ(L"B", ps.GetTitleLines()->Get(1));
  EXPECT_TRUE(ps.PrintGraphics);
}

// Spacing 3 and the bold font are not defaults, so a load that fell back to defaults would fail
// here just as one that cleared the fields would.
TEST_F(PrintSettingsFile, MissingFileOrSectionChangesAndWritesNothing) {
  ps.ColumnSpacing = 3;
  ps.GetFont()->SetStyle(TFontStyles{fsBold});
  grid->LoadPrintSettings(file, L"Print");
  EXPECT_FALSE(FileExists(file));
  EXPECT_EQ(3, ps.ColumnSpacing);
  EXPECT_TRUE(ps.UseDisplayFont);
  EXPECT_TRUE(ps.Centered);
  EXPECT_EQ(pbSingle, ps.Borders);
  EXPECT_EQ(L"/", ps.PageNumSep);
  EXPECT_TRUE(ps.GetFont()->GetStyle().Contains(fsBold));

  // The other section holds the same entry name with 40, which must not be picked up. The comment
  // line and the blanks around "=" would probably not survive a rewrite, so comparing the text
  // shows that loading left the file alone.
  const std::string other = "; kept as written\r\n[Other]\r\nColumnSpacing = 40\r\n";
  TestUtil::WriteFile(file, other);
  grid->LoadPrintSettings(file, L"Print");
  EXPECT_EQ(3, ps.ColumnSpacing);
  EXPECT_EQ(other, TestUtil::ReadFile(file));
}

// One bad entry must not stop the others from loading. The starting values differ from the
// defaults where "unchanged" is expected, so keeping a value can be told from resetting it.
TEST_F(PrintSettingsFile, EntriesAreAppliedOneByOne) {
  ps.GetFont()->SetStyle(TFontStyles{fsBold});
  ps.GetHeaderFont()->SetStyle({});
  ps.BorderStyle = psDot;
  ps.Borders = pbDouble;
  ps.Date = ppTopRight;
  ps.PageNr = ppTopRight;
  ps.Orientation = poLandscape;
  ps.FitToPage = fpGrow;
  ps.RowSpacing = 6;
  const std::string text =
      "[Print]\r\n"
      "FontStyle=0\r\n"           // a plain style restores onto a bold font
      "HeaderFontStyle=3\r\n"     // bold italic
      "BorderStyle=7\r\n"         // no pen style to print with: unchanged
      "Borders=9\r\n"             // unchanged
      "Date=9\r\n"                // no position: none
      "PageNr=abc\r\n"            // not a number: unchanged
      "Orientation=2\r\n"         // unchanged
      "FitToPage=4\r\n"
      "Centered=y\r\n"            // only "Y" is true
      "RepeatFixedRows=Y\r\n"
      "TitleLines=one\\ntwo\r\n";
  TestUtil::WriteFile(file, text);
  grid->LoadPrintSettings(file, L"Print");
  EXPECT_TRUE(ps.GetFont()->GetStyle() == TFontStyles{});
  EXPECT_TRUE((ps.GetHeaderFont()->GetStyle() == TFontStyles{fsBold, fsItalic}));
  EXPECT_EQ(psDot, ps.BorderStyle);
  EXPECT_EQ(pbDouble, ps.Borders);
  // A number out of range is treated differently by field: Date=9 becomes no position, while
  // Borders=9 above leaves pbDouble. Text that is no number leaves the position as it was.
  EXPECT_EQ(ppNone, ps.Date);
  EXPECT_EQ(ppTopRight, ps.PageNr);
  EXPECT_EQ(poLandscape, ps.Orientation);
  EXPECT_EQ(fpCustom, ps.FitToPage);
  // Centered was true before the load, so the lower-case "y" was read as false and not skipped as
  // invalid.
  EXPECT_FALSE(ps.Centered);
  EXPECT_TRUE(ps.RepeatFixedRows);
  // RowSpacing and UseDisplayFont have no entry in the file; a missing number is not read as 0,
  // nor a missing flag as false.
  EXPECT_EQ(6, ps.RowSpacing);
  EXPECT_TRUE(ps.UseDisplayFont);
  // Here the value has no line break at its end, and it still gives two lines.
  ASSERT_EQ(2, ps.GetTitleLines()->GetCount());
  EXPECT_EQ(L"two", ps.GetTitleLines()->Get(1));
  EXPECT_EQ(text, TestUtil::ReadFile(file));
}
