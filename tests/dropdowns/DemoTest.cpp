// A form with drop-down edits, one of them open over its popup: header with
// caption and button, an item selector of colours, footer with buttons and
// size grip. With the environment variable PT_SCREENSHOT_DIR set, the form
// with the popup over it is copied into dropdowns-demo.bmp there.
#include "DropDownTestUtil.h"

#include "dropdowns/ZivEduzAzodBars.h"
#include "dropdowns/ZuvMemoDropDown.h"
#include "dropdowns/ZuvTrackBarDropDown.h"

using namespace DropDownTest;

TEST(DropDownDemo, AnOpenDropDownShowsHeaderSelectorAndFooter) {
  TForm form(nullptr);
  form.SetBorderStyle(bsNone);
  form.SetBounds(20, 20, 300, 290);
  form.SetColor(clBtnFace);
  form.Show();
  Pump();

  auto* size = Make<TZuvTrackBarDropDown>(&form);
  size->SetBounds(110, 200, 160, 21);
  size->SetLabelPosition(VuzEzod::lpLeftCenter);
  size->SetLabelCaption(L"Size");
  size->SetPosition(4);
  auto* note = Make<TZuvMemoDropDown>(&form);
  note->SetBounds(110, 240, 160, 21);
  note->SetEditorEnabled(false);
  note->SetLabelPosition(VuzEzod::lpLeftCenter);
  note->SetLabelCaption(L"Note");
  TStringList lines;
  lines.Add(L"First line of the note");
  lines.Add(L"Second line");
  note->SetMemoText(&lines);

  auto* dd = Make<TTestSelectorDropDown>(&form);
  dd->SetBounds(110, 20, 160, 21);
  dd->SetLabelPosition(VuzEzod::lpLeftCenter);
  dd->SetLabelCaption(L"Colour");
  TZuvCustomItemSelector* s = dd->Selector;
  s->GetItems()->Clear();
  const struct {
    const wchar_t* name;
    TColor color;
  } colours[] = {{L"Red", clRed},      {L"Green", clGreen},   {L"Blue", clBlue},   {L"Yellow", clYellow},
                 {L"Teal", clTeal},    {L"Purple", clPurple}, {L"Gray", clGray},   {L"Navy", clNavy}};
  for (auto& c : colours) {
    TSelectorItem* it = s->GetItems()->Add();
    it->SetCaption(c.name);
    it->SetColor(c.color);
  }
  s->SetSelectorType(stColor);
  s->SetColumns(2);
  TZuvCustomDropDown::SetAppearanceStyle(s->GetItemAppearance(), dd->GetComponentStyle());
  // The popup is as wide as its control and its frame takes a pixel on each side.
  s->SetBounds(0, 0, s->GetItemPanelSize().cx + 2, s->GetItemPanelSize().cy);
  dd->GetDropDownHeader()->SetCaption(L"<b>Pick a colour</b>");
  dd->GetDropDownHeader()->GetButtons()->Add()->SetCaption(L"Clear");
  dd->GetDropDownFooter()->SetCaption(L"<i>8 colours</i>");
  TFooterButton* ok = dd->GetDropDownFooter()->GetButtons()->Add();
  ok->SetCaption(L"OK");
  ok->SetModalResult(mrOk);
  dd->SetText(L"Teal");
  dd->SetFocus();
  Pump();
  PostKey(dd->GetHandle(), VK_F4);
  ASSERT_TRUE(PopupOpen(dd));

  // Header above, footer below, the selector between them, all inside the popup.
  TDropDownForm* popup = dd->GetDropDownForm();
  TZuvHeader* header = popup->GetHeader();
  TZuvFooter* footer = popup->GetFooter();
  ASSERT_NE(header, nullptr);
  ASSERT_NE(footer, nullptr);
  EXPECT_EQ(header->GetTop(), 1);
  EXPECT_EQ(s->GetTop(), header->GetTop() + header->GetHeight());
  EXPECT_EQ(footer->GetTop(), s->GetTop() + s->GetHeight());
  EXPECT_EQ(footer->GetTop() + footer->GetHeight(), popup->GetClientHeight() - 1);
  EXPECT_EQ(s->GetItemIndex(), 4);
  EXPECT_TRUE(footer->HasSizeGrip());

  // The popup lies over the form, so the form's rectangle holds both.
  ScreenshotIfAsked(form.GetHandle(), L"dropdowns-demo.bmp");
  dd->HideDropDown(true);
  Pump();
}
