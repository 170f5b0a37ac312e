// Drop-downs in the component stream: published settings, nested header,
// footer and button settings, and the two integers of their own.
#include "DropDownTestUtil.h"

#include "dropdowns/ZuvItemSelector.h"
#include "dropdowns/ZuvMemoDropDown.h"
#include "dropdowns/ZuvTrackBarDropDown.h"

using namespace DropDownTest;

namespace {
// Passes the component through the binary stream, so a property counts as kept only if the writer
// stores it and the reader can set it again on a second object.
template <class T>
void RoundTrip(T* from, T* to) {
  TMemoryStream ms;
  TWriter w(&ms);
  w.WriteRootComponent(from);
  // The reader starts at the current position, which is behind the last byte after writing.
  ms.SetPosition(0);
  TReader r(&ms);
  r.ReadRootComponent(to);
}
}  // namespace

TEST(DropDownStreaming, SettingsAndStylesComeBackAsTheyWere) {
  TZivEduzAzod a(nullptr), b(nullptr);
  a.SetComponentStyle(tsOffice2016Black);
  a.SetSelectionColorStyle(scWindows7);
  a.SetDropPosition(dpUp);
  a.SetEditorEnabled(false);
  a.SetDropDownButtonHint(L"Open");
  a.SetText(L"value");
  a.GetDropDownHeader()->SetCaption(L"<b>Head</b>");
  a.GetDropDownFooter()->SetVisible(false);
  TFooterButton* ok = a.GetDropDownFooter()->GetButtons()->Add();
  ok->SetCaption(L"OK");
  ok->SetModalResult(mrOk);
  // Set after the component style on purpose, since that preset gives the buttons a hot colour of
  // its own, 0x6A6A6A. Yellow in b shows that loading the style does not overwrite a colour that
  // was changed afterwards.
  a.GetButtonAppearance()->SetColorHot(clYellow);
  RoundTrip(&a, &b);
  EXPECT_EQ(b.GetComponentStyle(), tsOffice2016Black);
  EXPECT_EQ(b.GetSelectionColorStyle(), scWindows7);
  EXPECT_EQ(b.GetDropDownColor(), TColor(0x363636)) << "the preset's colour is stored as such";
  EXPECT_EQ(b.GetDropPosition(), dpUp);
  EXPECT_FALSE(b.GetEditorEnabled());
  EXPECT_EQ(b.GetDropDownButtonHint(), L"Open");
  EXPECT_EQ(b.GetText(), L"value");
  EXPECT_EQ(b.GetDropDownHeader()->GetCaption(), L"<b>Head</b>");
  EXPECT_FALSE(b.GetDropDownFooter()->GetVisible());
  // The button exists in b only if the nested collection was read, so the count is checked before
  // button 0 is used.
  ASSERT_EQ(b.GetDropDownFooter()->GetButtons()->GetCount(), 1);
  EXPECT_EQ(b.GetDropDownFooter()->GetButtons()->GetItems(0)->GetModalResult(), mrOk);
  EXPECT_EQ(b.GetButtonAppearance()->GetColorHot(), clYellow);
}

TEST(DropDownStreaming, MembersStoreTheirValueNotTheirText) {
  TZuvTrackBarDropDown t1(nullptr), t2(nullptr);
  // The maximum is raised first, so that 15 lies inside the range when the position is set. The
  // position must also come back as 15 and not cut to a smaller limit.
  t1.SetMax(20);
  t1.SetPosition(15);
  RoundTrip(&t1, &t2);
  EXPECT_EQ(t2.GetMax(), 20);
  EXPECT_EQ(t2.GetPosition(), 15);

  TZuvMemoDropDown m1(nullptr), m2(nullptr);
  TStringList lines;
  lines.Add(L"One");
  lines.Add(L"Two");
  m1.SetMemoText(&lines);
  m1.SetAutoDrop(true);
  RoundTrip(&m1, &m2);
  // The text of a string list ends every line with a line break, the last one included, so two
  // lines give two breaks.
  EXPECT_EQ(m2.GetMemoText()->GetText(), L"One\r\nTwo\r\n");
  EXPECT_TRUE(m2.GetAutoDrop());
}

TEST(DropDownStreaming, ASelectorKeepsItsItemsAndLook) {
  TZuvCustomItemSelector a(nullptr), b(nullptr);
  a.SetSelectorType(stColor);
  a.SetColumns(3);
  TSelectorItem* it = a.GetItems()->Add();
  it->SetCaption(L"Red");
  it->SetColor(clRed);
  a.GetItemAppearance()->SetColorSelected(clLime);
  RoundTrip(&a, &b);
  EXPECT_EQ(b.GetSelectorType(), stColor);
  EXPECT_EQ(b.GetColumns(), 3);
  // Ends the test if the item was not read, because the next check takes item 0 out of the list.
  ASSERT_EQ(b.GetItems()->GetCount(), 1);
  EXPECT_EQ(b.GetItems()->GetItems(0)->GetColor(), clRed);
  EXPECT_EQ(b.GetItemAppearance()->GetColorSelected(), clLime);
}
