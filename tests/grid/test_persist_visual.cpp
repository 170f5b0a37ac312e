// The visual properties file: its lines, and restoring the grid's look from
// it.
#include <memory>

#include "common/TestUtil.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "vcl/test_raises_util.h"

namespace {

// Goes through TStringList, which strips the line breaks and adds no empty entry for a final one,
// so the result holds one element per written line. Checks on the line breaks themselves have to
// read the raw bytes instead.
std::vector<UnicodeString> FileLines(const UnicodeString& File) {
  TStringList l;
  l.LoadFromFile(File);
  std::vector<UnicodeString> r;
  for (Integer i = 0; i < l.GetCount(); ++i) r.push_back(l.Get(i));
  return r;
}

// googletest builds a new fixture object for each test, so every test starts from a grid with its
// default properties and nothing set in one test reaches another.
class VisualProps : public ::testing::Test {
 protected:
  UnicodeString file = TestUtil::TempDir() + L"look.txt";
  std::unique_ptr<TZorOdudazEviv> grid = std::make_unique<TZorOdudazEviv>(nullptr);
  // Bound to *grid, so it has to stay declared after grid: members are initialised in the order of
  // their declaration.
  TZorOdudazEviv& g = *grid;
};

}  // namespace

// The values set here bring out the different written forms: a colour with a name and one without,
// a style set with members and an empty one, enumeration names, numbers and Booleans.
TEST_F(VisualProps, WritesItsEntriesInOrder) {
  g.SetLook(glCustom);
  g.GetControlLook()->SetControlStyle(csWYN);
  // 20 differs from the 16 expected below, so the check can tell the size stored here from the
  // size the getter gives.
  g.GetControlLook()->SetCheckBoxSize(20);
  g.GetFont()->SetStyle(TFontStyles{fsBold, fsUnderline});
  g.GetFixedFont()->SetStyle({});
  g.SetColor(clRed);
  g.SetSelectionColor(TColor(0x123456));
  g.GetBackGround()->SetDisplay(bdGradientVert);
  g.SaveVisualProps(file);

  // Read as bytes because FileLines would hide the line ends. "Color=clRed" is 11 characters and
  // CR LF makes 13, so the first check also shows that no byte order mark comes before the first
  // entry.
  const std::string bytes = TestUtil::ReadFile(file);
  EXPECT_EQ("Color=clRed\r\n", bytes.substr(0, 13));
  EXPECT_EQ("\r\n", bytes.substr(bytes.size() - 2));
  const std::vector<UnicodeString> lines = FileLines(file);
  // This has to be an ASSERT: the loop below indexes names by the number of lines read, and a
  // longer file would run past the end of the array.
  ASSERT_EQ(74u, lines.size());
  // The order of the table is the order of the file. A new entry needs its name at the right place
  // here and a higher count in the check above.
  const wchar_t* const names[] = {
      L"Color", L"HintColor", L"SelectionColor", L"SelectionColorTo", L"SelectionMirrorColor",
      L"SelectionMirrorColorTo", L"SelectionTextColor", L"URLColor", L"URLShow", L"URLShowInText", L"ScrollColor",
      L"ActiveRowColor", L"ActiveRowShow", L"ActiveCellShow", L"Font.Color", L"Font.Style", L"Font.Size",
      L"Font.Name", L"ActiveCellColor", L"ActiveCellColorTo", L"ActiveCellFont.Color", L"ActiveCellFont.Style",
      L"ActiveCellFont.Size", L"ActiveCellFont.Name", L"FixedFont.Color", L"FixedFont.Style", L"FixedFont.Size",
      L"FixedFont.Name", L"Balloon.BackgroundColor", L"Balloon.TextColor", L"Balloon.Transparency",
      L"Bands.PrimaryColor", L"Bands.SecondaryColor", L"Bands.Active", L"SortSettings.IndexColor",
      L"FloatingFooter.Color", L"ControlLook.CheckSize", L"ControlLook.Color", L"ControlLook.CommentColor",
      L"ControlLook.ControlStyle", L"ControlLook.FixedGradientFrom", L"ControlLook.FixedGradientTo",
      L"ControlLook.RadioSize", L"ControlLook.FlatButton", L"ControlLook.ProgressBorderColor",
      L"ControlLook.ProgressXP", L"Look", L"SearchFooter.Color", L"SearchFooter.ColorTo", L"Grouping.HeaderColor",
      L"Grouping.HeaderColorTo", L"Grouping.HeaderTextColor", L"Grouping.HeaderUnderline",
      L"Grouping.HeaderLineColor", L"Grouping.HeaderLineWidth", L"Grouping.SummaryColor",
      L"Grouping.SummaryColorTo", L"Grouping.SummaryTextColor", L"Grouping.SummaryLine",
      L"Grouping.SummaryLineColor", L"Grouping.SummaryLineWidth", L"GridLineColor", L"GridFixedLineColor",
      L"BackGround.Top", L"BackGround.Left", L"BackGround.Display", L"BackGround.Cells", L"BackGround.Color",
      L"BackGround.ColorTo", L"WYNGradFrom", L"WYNGradTo", L"WYNGradMirrorFrom", L"WYNGradMirrorTo",
      L"SelectionStyle"};
  // The equals sign is part of the comparison because some names begin others: without it,
  // SelectionColorTo would pass for SelectionColor.
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(UnicodeString(names[i]) + L"=", lines[i].substr(0, wcslen(names[i]) + 1)) << i;
  // Gives the text after the equals sign. rfind with position 0 matches only at the start of a
  // line, so "Color" does not find "HintColor=". An absent entry answers "(missing)", which keeps
  // it apart from one that is present but empty, as FixedFont.Style and Look are expected to be.
  auto value = [&](const wchar_t* name) {
    for (const UnicodeString& l : lines)
      if (l.rfind(UnicodeString(name) + L"=", 0) == 0) return l.substr(wcslen(name) + 1);
    return UnicodeString(L"(missing)");
  };
  // A colour without a name is written as a dollar sign and eight hexadecimal digits, while clRed
  // above goes out by name.
  EXPECT_EQ(L"$00123456", value(L"SelectionColor"));
  EXPECT_EQ(L"clNone", value(L"SelectionColorTo"));
  EXPECT_EQ(L"false", value(L"URLShow"));
  EXPECT_EQ(L"fsBold,fsUnderline", value(L"Font.Style"));
  EXPECT_EQ(L"", value(L"FixedFont.Style"));
  EXPECT_EQ(L"16", value(L"ControlLook.CheckSize"));  // as the control look answers it for csWYN
  EXPECT_EQ(L"csWYN", value(L"ControlLook.ControlStyle"));
  // glCustom is written as an empty value, not under its own name; the entry itself is still
  // there.
  EXPECT_EQ(L"", value(L"Look"));
  EXPECT_EQ(L"bdGradientVert", value(L"BackGround.Display"));
  EXPECT_EQ(L"bcNormal", value(L"BackGround.Cells"));
  // Written as a number, unlike the control style and the background display, which are written by
  // name.
  EXPECT_EQ(L"0", value(L"SelectionStyle"));
}

// Saves from g and loads into a second grid, so that what g still holds in memory cannot stand in
// for a value the file failed to carry. A property added to the file needs a setter in the first
// half and a check in the second.
TEST_F(VisualProps, SaveChangeLoadRestoresTheLook) {
  g.SetLook(glCustom);  // written as no look: loading runs no preset
  TControlLook* look = g.GetControlLook();
  TGrouping* grp = g.GetGrouping();
  TBackGround* bg = g.GetBackGround();
  // Three different bytes, so a mix-up of the colour channels on the way through the file would
  // show.
  g.SetColor(TColor(0x010203));
  g.HintColor = clYellow;
  g.SetSelectionColor(clLime);
  g.SetSelectionColorTo(clGreen);
  g.SetSelectionMirrorColor(clTeal);
  g.SetSelectionMirrorColorTo(clNavy);
  g.SetSelectionTextColor(clWhite);
  g.SetURLColor(clFuchsia);
  g.SetURLShow(true);
  g.SetURLShowInText(true);
  g.SetScrollColor(clMaroon);
  g.SetActiveRowColor(clAqua);
  g.SetActiveRowShow(true);
  g.SetActiveCellShow(true);
  g.GetFont()->SetName(L"Courier New");
  g.GetFont()->SetSize(13);
  // A system colour has to come back as the same constant, not as the RGB value it stands for at
  // the moment; the balloon's clInfoBk and clInfoText below are checked the same way.
  g.GetFont()->SetColor(clBtnText);
  g.GetFont()->SetStyle(TFontStyles{fsItalic, fsStrikeOut});
  g.SetActiveCellColor(clOlive);
  g.SetActiveCellColorTo(clPurple);
  g.GetActiveCellFont()->SetStyle(TFontStyles{fsBold});
  g.GetFixedFont()->SetSize(15);
  g.GetBalloon()->BackgroundColor = clInfoBk;
  g.GetBalloon()->TextColor = clInfoText;
  g.GetBalloon()->Transparency = 200;
  g.GetBands()->SetPrimaryColor(clSilver);
  g.GetBands()->SetSecondaryColor(clGray);
  g.GetBands()->SetActive(true);
  g.GetSortSettings()->IndexColor = clRed;
  g.GetFloatingFooter()->SetColor(clGreen);
  look->SetCheckBoxSize(18);
  look->SetColor(clBlue);
  look->SetCommentColor(clLime);
  // With this style the stored check box size of 18 comes back unchanged, whereas csWYN answers 16
  // for a stored 20 in the test above.
  look->SetControlStyle(csFlat);
  look->SetRadioSize(12);
  look->SetFlatButton(true);
  look->ProgressBorderColor = clRed;
  look->SetProgressXP(true);
  g.GetSearchFooter()->SetColor(clYellow);
  g.GetSearchFooter()->SetColorTo(clWhite);
  grp->HeaderColor = clRed;
  grp->HeaderColorTo = clBlue;
  grp->HeaderTextColor = clWhite;
  grp->HeaderUnderline = true;
  grp->HeaderLineColor = clLime;
  grp->HeaderLineWidth = 4;
  grp->SummaryColor = clGray;
  grp->SummaryColorTo = clSilver;
  grp->SummaryTextColor = clBlack;
  grp->SummaryLine = true;
  grp->SummaryLineColor = clTeal;
  grp->SummaryLineWidth = 3;
  g.SetGridLineColor(clNavy);
  g.SetGridFixedLineColor(clMaroon);
  bg->SetTop(7);
  bg->SetLeft(9);
  bg->SetDisplay(bdFixed);
  bg->SetBackGroundCells(bcAll);
  bg->SetColor(clAqua);
  bg->SetColorTo(clOlive);
  g.SetWYNGradFrom(TColor(0x102030));
  g.SetWYNGradTo(TColor(0x405060));
  g.SetWYNGradMirrorFrom(TColor(0x708090));
  g.SetWYNGradMirrorTo(TColor(0xA0B0C0));
  g.SetSelectionStyle(ssWin7);
  g.SaveVisualProps(file);

  TZorOdudazEviv h(nullptr);
  h.SetLook(glCustom);  // the file's look is custom too: no preset runs
  h.LoadVisualProps(file);
  EXPECT_EQ(TColor(0x010203), h.GetColor());
  EXPECT_EQ(clYellow, h.HintColor);
  EXPECT_EQ(clLime, h.GetSelectionColor());
  EXPECT_EQ(clGreen, h.GetSelectionColorTo());
  EXPECT_EQ(clTeal, h.GetSelectionMirrorColor());
  EXPECT_EQ(clNavy, h.GetSelectionMirrorColorTo());
  EXPECT_EQ(clWhite, h.GetSelectionTextColor());
  EXPECT_EQ(clFuchsia, h.GetURLColor());
  EXPECT_TRUE(h.GetURLShow() && h.GetURLShowInText());
  EXPECT_EQ(clMaroon, h.GetScrollColor());
  EXPECT_EQ(clAqua, h.GetActiveRowColor());
  EXPECT_TRUE(h.GetActiveRowShow() && h.GetActiveCellShow());
  EXPECT_EQ(L"Courier New", h.GetFont()->GetName());
  EXPECT_EQ(13, h.GetFont()->GetSize());
  EXPECT_EQ(clBtnText, h.GetFont()->GetColor());
  // The extra parentheses keep the comma inside the braces from splitting the macro's argument in
  // two. The single-style check on the active cell font does without them.
  EXPECT_TRUE((h.GetFont()->GetStyle() == TFontStyles{fsItalic, fsStrikeOut}));
  EXPECT_EQ(clOlive, h.GetActiveCellColor());
  EXPECT_EQ(clPurple, h.GetActiveCellColorTo());
  EXPECT_TRUE(h.GetActiveCellFont()->GetStyle() == TFontStyles{fsBold});
  EXPECT_EQ(15, h.GetFixedFont()->GetSize());
  EXPECT_EQ(clInfoBk, h.GetBalloon()->BackgroundColor);
  EXPECT_EQ(clInfoText, h.GetBalloon()->TextColor);
  EXPECT_EQ(200, h.GetBalloon()->Transparency);
  EXPECT_EQ(clSilver, h.GetBands()->GetPrimaryColor());
  EXPECT_EQ(clGray, h.GetBands()->GetSecondaryColor());
  EXPECT_TRUE(h.GetBands()->GetActive());
  EXPECT_EQ(clRed, h.GetSortSettings()->IndexColor);
  EXPECT_EQ(clGreen, h.GetFloatingFooter()->GetColor());
  TControlLook* hl = h.GetControlLook();
  EXPECT_EQ(18, hl->GetCheckBoxSize());
  EXPECT_EQ(clBlue, hl->GetColor());
  EXPECT_EQ(clLime, hl->GetCommentColor());
  EXPECT_EQ(csFlat, hl->GetControlStyle());
  EXPECT_EQ(12, hl->GetRadioSize());
  EXPECT_TRUE(hl->GetFlatButton() && hl->GetProgressXP());
  EXPECT_EQ(clRed, hl->ProgressBorderColor);
  EXPECT_EQ(clYellow, h.GetSearchFooter()->GetColor());
  EXPECT_EQ(clWhite, h.GetSearchFooter()->GetColorTo());
  TGrouping* hg = h.GetGrouping();
  EXPECT_EQ(clRed, hg->HeaderColor);
  EXPECT_EQ(clBlue, hg->HeaderColorTo);
  EXPECT_EQ(clWhite, hg->HeaderTextColor);
  EXPECT_TRUE(hg->HeaderUnderline && hg->SummaryLine);
  EXPECT_EQ(clLime, hg->HeaderLineColor);
  EXPECT_EQ(4, hg->HeaderLineWidth);
  EXPECT_EQ(clGray, hg->SummaryColor);
  EXPECT_EQ(clSilver, hg->SummaryColorTo);
  EXPECT_EQ(clBlack, hg->SummaryTextColor);
  EXPECT_EQ(clTeal, hg->SummaryLineColor);
  EXPECT_EQ(3, hg->SummaryLineWidth);
  EXPECT_EQ(clNavy, h.GetGridLineColor());
  EXPECT_EQ(clMaroon, h.GetGridFixedLineColor());
  TBackGround* hb = h.GetBackGround();
  EXPECT_EQ(7, hb->GetTop());
  EXPECT_EQ(9, hb->GetLeft());
  EXPECT_EQ(bdFixed, hb->GetDisplay());
  EXPECT_EQ(bcAll, hb->GetCells());
  EXPECT_EQ(clAqua, hb->GetColor());
  EXPECT_EQ(clOlive, hb->GetColorTo());
  EXPECT_EQ(TColor(0x102030), h.GetWYNGradFrom());
  EXPECT_EQ(TColor(0x405060), h.GetWYNGradTo());
  EXPECT_EQ(TColor(0x708090), h.GetWYNGradMirrorFrom());
  EXPECT_EQ(TColor(0xA0B0C0), h.GetWYNGradMirrorTo());
  // The test never sets the control look's own gradient, yet it equals the grid's WYN gradient
  // after loading. The file has no entry for FixedGradientMirrorTo, so the value checked on the
  // next line can only have arrived through WYNGradMirrorTo.
  EXPECT_EQ(TColor(0x102030), hl->GetFixedGradientFrom());
  EXPECT_EQ(TColor(0xA0B0C0), hl->GetFixedGradientMirrorTo());
  EXPECT_EQ(ssWin7, h.GetSelectionStyle());
  EXPECT_EQ(glCustom, h.GetLook());
}

// The values set first are markers: after loading, each one shows whether its entry was applied,
// ignored or absent from the file.
TEST_F(VisualProps, ReadsOnlyWhatTheFileHolds) {
  // Any look other than glCustom serves here: the last check shows that loading leaves the look at
  // glCustom even when the file has no Look line.
  g.SetLook(glSoft);
  g.SetColor(clRed);
  g.SetURLShow(true);
  g.GetFont()->SetName(L"Courier New");
  g.GetFont()->SetStyle(TFontStyles{fsBold});
  g.GetControlLook()->SetControlStyle(csFlat);
  g.SetSelectionStyle(ssVista);
  g.GetBackGround()->SetDisplay(bdFixed);
  TestUtil::WriteFile(file,
                      "hintcolor=clLime\r\n"              // names match in any case
                      "HintColor=clRed\r\n"               // the first line wins
                      "SelectionColor=\r\n"               // empty: no colour
                      "ScrollColor=255\r\n"               // decimal
                      "URLShowInText=TrUe\r\n"            // Booleans in any case
                      "Font.Style=FSBOLD,fsUnderline\r\n" // style names only as written
                      "ControlLook.ControlStyle=CSGLYPH\r\n"
                      "BackGround.Display=bdSideways\r\n" // no such display: unchanged
                      "Balloon.BackGroundColor=clBlue\r\n"
                      "Balloon.Transparency=300\r\n"      // a byte
                      "WYNGradTo=clRed\r\n"               // without WYNGradFrom: not read
                      "SelectionStyle=2\r\n");
  g.LoadVisualProps(file);
  EXPECT_EQ(clLime, g.HintColor);
  // An empty colour is accepted and means clNone; an empty font size, in contrast, raises
  // EConvertError in a later test.
  EXPECT_EQ(clNone, g.GetSelectionColor());
  EXPECT_EQ(TColor(255), g.GetScrollColor());
  EXPECT_TRUE(g.GetURLShowInText());
  // The style set is replaced, not merged: the fsBold set before loading is gone, and the misspelt
  // FSBOLD is skipped without an error while fsUnderline beside it still counts.
  EXPECT_TRUE(g.GetFont()->GetStyle() == TFontStyles{fsUnderline});
  EXPECT_EQ(csGlyph, g.GetControlLook()->GetControlStyle());
  // An unknown enumeration name is passed over silently, whereas an unreadable colour or number
  // stops the load with an exception.
  EXPECT_EQ(bdFixed, g.GetBackGround()->GetDisplay());
  EXPECT_EQ(clBlue, g.GetBalloon()->BackgroundColor);
  // Only the low byte is kept: 300 - 256 = 44.
  EXPECT_EQ(300 & 0xFF, g.GetBalloon()->Transparency);
  EXPECT_NE(clRed, g.GetWYNGradTo());
  EXPECT_EQ(ssVista, g.GetSelectionStyle());
  // Entries the file lacks keep their values.
  EXPECT_EQ(clRed, g.GetColor());
  EXPECT_TRUE(g.GetURLShow());
  EXPECT_EQ(L"Courier New", g.GetFont()->GetName());
  EXPECT_EQ(glCustom, g.GetLook());
}

TEST_F(VisualProps, ANamedLookRunsItsPresetBeneathTheFilesColours) {
  // preset records what glXP sets, and plain keeps the defaults to compare it with. preset goes
  // from glCustom to glXP, the same change of look that loading makes on g.
  TZorOdudazEviv preset(nullptr), plain(nullptr);
  preset.SetLook(glCustom);
  preset.SetLook(glXP);
  // If glXP leaves this colour at its default, no preset has run and the comparisons below would
  // have nothing to show.
  if (preset.GetActiveCellColor() == plain.GetActiveCellColor()) GTEST_SKIP() << "look presets are not built in";
  g.SetLook(glCustom);
  g.SetActiveCellColor(clRed);
  g.SetSelectionColor(clLime);
  g.SetGridLineColor(clFuchsia);
  g.GetSearchFooter()->SetColor(clAqua);
  g.SaveVisualProps(file);
  TStringList lines;
  lines.LoadFromFile(file);
  // Puts a look name into the otherwise unchanged saved file; the lower case shows that look names
  // are matched in any case.
  lines.SetValues(L"Look", L"glxp");
  lines.SaveToFile(file);

  g.LoadVisualProps(file);  // the grid's look was custom: the preset runs
  // The red saved for the active cell loses to the preset, while the selection colour survives it.
  // Both entries stand before Look in the file, so their position there does not decide which one
  // wins.
  EXPECT_EQ(preset.GetActiveCellColor(), g.GetActiveCellColor());
  EXPECT_EQ(preset.GetActiveCellColorTo(), g.GetActiveCellColorTo());
  EXPECT_EQ(clLime, g.GetSelectionColor());
  EXPECT_EQ(clFuchsia, g.GetGridLineColor());
  EXPECT_EQ(clAqua, g.GetSearchFooter()->GetColor());
  // The name in the file only selects the preset to run; the grid's look ends as custom, not as
  // glXP.
  EXPECT_EQ(glCustom, g.GetLook());
}

TEST_F(VisualProps, MalformedValuesStopTheLoadWhereTheyStand) {
  TestUtil::WriteFile(file, "Color=clRed\r\nURLColor=notacolour\r\nScrollColor=clBlue\r\n");
  // Text that is no colour name is converted as an integer, which is why ScrollColor=255 works
  // above and why this message speaks of an integer. The expected text is German, so the check
  // depends on the language of the runtime's messages.
  EXPECT_EQ(L"'notacolour' ist kein gültiger Integer-Wert", MessageOf<EConvertError>([&] { g.LoadVisualProps(file); }));
  // Nothing is rolled back: Color, read before the bad entry, keeps its new value, and ScrollColor
  // after it is never reached.
  EXPECT_EQ(clRed, g.GetColor());
  EXPECT_NE(clBlue, g.GetScrollColor());

  TestUtil::WriteFile(file, "Font.Size=\r\n");
  EXPECT_THROW(g.LoadVisualProps(file), EConvertError);
  // clRed is a valid colour, so the exception can come only from the x, which is not a number.
  TestUtil::WriteFile(file, "WYNGradFrom=clRed\r\nSelectionStyle=x\r\n");
  EXPECT_THROW(g.LoadVisualProps(file), EConvertError);
}

TEST_F(VisualProps, UnopenableFilesRaiseTheirMessages) {
  const UnicodeString missing = TestUtil::TempDir() + L"none.txt";
  g.SetColor(clRed);
  EXPECT_EQ(L"Cannot open file " + missing, MessageOf<Exception>([&] { g.LoadVisualProps(missing); }));
  // A file that cannot be opened changes nothing in the grid, unlike a malformed one, which may
  // leave it partly loaded.
  EXPECT_EQ(clRed, g.GetColor());
  // The folders do not exist and saving does not create them, so creating the file fails.
  const UnicodeString bad = TestUtil::TempDir() + L"no\\such\\folder\\look.txt";
  EXPECT_EQ(L"Cannot Create " + bad, MessageOf<Exception>([&] { g.SaveVisualProps(bad); }));
}
