// The colour picker and its views through real messages: the palette, cube
// and spectrum each give the colour under the pointer, keys move the
// selection, the colour's text forms, cancel, and the edit's colour box.
#include "DropDownTestUtil.h"

#include "dropdowns/ZuvColorPickerDropDown.h"
#include "vcl/ExtCtrls.h"
#include "vcl/ExtCtrlsPanels.h"

using namespace DropDownTest;

namespace {
// Opens a colour picker in one of its views, list, palette, cube or spectrum, sends clicks and
// keys to the control in the popup and checks the colour, entry and text that the picker then
// holds. The views are also tested alone, by the positions of their boxes and cells and by painted
// pixels. The style is chosen before the popup opens, and View asks for the hosted control each
// time, so the same steps serve every view. Colours are TColor values, blue in the high byte and
// red in the low one.
struct PickerFixture {
  ShownForm form{400, 400};
  TZuvColorPickerDropDown* dd;
  TEdit* other;
  int selects = 0;
  explicit PickerFixture(TColorSelectionStyle style = csList) {
    dd = Make<TZuvColorPickerDropDown>(form.get());
    dd->SetBounds(20, 20, 150, 21);
    dd->BeginUpdate();
    // Gives the entries 0 to 15 that the key and text tests count on.
    dd->AddDefaultColors();
    dd->EndUpdate();
    dd->SetColorSelectionStyle(style);
    dd->OnSelect = [this](TObject*) { ++selects; };
    other = Make<TEdit>(form.get());
    other->SetBounds(20, 350, 80, 21);
    dd->SetFocus();
    Pump();
  }
  ~PickerFixture() {
    if (dd->GetDroppedDown()) dd->HideDropDown(true);
    Pump();
  }
  // F4 is posted without a look at the popup's state, so this is for a closed picker only.
  void Open() {
    PostKey(dd->GetHandle(), VK_F4);
    ASSERT_TRUE(PopupOpen(dd));
  }
  // The popup's control differs with the selection style, so its handle is not kept.
  HWND View() { return static_cast<TWinControl*>(dd->GetControl())->GetHandle(); }
};

// Reads from the window's own client area and not from a bitmap, so the control has to be visible
// and painted.
TColor ScreenPixel(HWND h, int x, int y) {
  HDC dc = GetDC(h);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(h, dc);
  return TColor(c);
}
}  // namespace

TEST(ColorPalette, LaysOutSixtyBoxesAndSelectsByColourAndKeys) {
  ShownForm form;
  auto* p = Make<TCustomColorSelector>(form.get());
  p->UpdateRectAndSize();
  // The size of a palette that has no colours yet.
  EXPECT_EQ(p->GetWidth(), 100);
  EXPECT_EQ(p->GetHeight(), 50);
  p->CreateDefaultColors();
  // Needed again after the colours are added, as this call works out the boxes and the size.
  p->UpdateRectAndSize();
  // Ten boxes of 12 pixels step by 16 from a margin of 4: the last begins at 4 + 9 * 16 = 148 and
  // ends at 160, and 5 more make 165. Downwards, the shades begin at 20 and follow each other
  // every 12 pixels, so the last row is at 20 + 4 * 12 = 68 and the height is 68 + 12 + 4 = 84.
  EXPECT_EQ(p->GetWidth(), 165);
  EXPECT_EQ(p->GetHeight(), 84);
  EXPECT_EQ(p->GetItemRect(0), TRect(4, 4, 16, 16));
  EXPECT_EQ(p->GetItemRect(9), TRect(148, 4, 160, 16));
  EXPECT_EQ(p->GetItemRect(10).Top, 20) << "a gap after the row of base colours";
  EXPECT_EQ(p->GetItemRect(59).Top, 68) << "the shades touch";
  p->SetSelectedColor(0x7D491F);
  EXPECT_EQ(p->GetItemIndex(), 3);
  p->SetSelectedColor(0x123456);
  EXPECT_EQ(p->GetItemIndex(), -1);
  p->SetItemIndex(60);
  EXPECT_EQ(p->GetItemIndex(), -1) << "out of range selects nothing";
  // With the popup open, Down moves a whole row, 5 to 15; closed, it moves one box, 5 to 6. Up
  // from the first row and Down from the last stay where they are.
  struct Case {
    Integer from;
    Word key;
    bool open;
    Integer to;
  } cases[] = {
      {15, VK_UP, true, 5},     {3, VK_UP, true, 3},    {55, VK_DOWN, true, 55}, {5, VK_DOWN, true, 15},
      {5, VK_DOWN, false, 6},   {5, VK_LEFT, true, 4},  {5, VK_LEFT, false, 4},  {20, VK_NEXT, true, 59},
      {20, VK_HOME, false, 0},
  };
  for (const Case& c : cases) {
    p->SetItemIndex(c.from);
    p->HandleKey(c.key, false, c.open);
    EXPECT_EQ(p->GetItemIndex(), c.to) << c.from << " key " << c.key;
  }
  p->SetItemIndex(5);
  // The second argument stands for an editable edit, where the caret needs Left and Right.
  p->HandleKey(VK_LEFT, true, false);
  EXPECT_EQ(p->GetItemIndex(), 5) << "an editable closed edit keeps Left and Right";
  p->SetColumns(5);
  // Sixty colours in five columns make twelve rows; the last box still ends 4 pixels above the
  // bottom, 12 + 4 = 16 below its own top.
  EXPECT_EQ(p->GetItemRect(59).Top, p->GetHeight() - 16);
  EXPECT_EQ(p->GetWidth(), 4 + 5 * 16 - 4 + 4 + 1);
}

TEST(ColorCube, CellsLieOnAHexagonAndAreHitWithinTheirCircle) {
  ShownForm form;
  auto* c = Make<TZuvColorCubePanel>(form.get());
  // Cells are numbered from 1 to 127 in 13 rows of 7 to 13 and back to 7, so 64 is the middle one,
  // halfway between the centres of 1 and 127.
  EXPECT_EQ(c->GetCubeCellColor(64), clWhite);
  EXPECT_EQ(c->GetCubeCellCenter(64), TPoint(91, 80)) << "the middle of row 7";
  EXPECT_EQ(c->GetCubeCellCenter(1), TPoint(55, 20));
  EXPECT_EQ(c->GetCubeCellCenter(127), TPoint(127, 140));
  // Centres in a row are 12 pixels apart. At 97 the point is 6 from both neighbours and goes to
  // cell 64; at 98 it is 5 from cell 65 and goes there.
  EXPECT_EQ(c->IndexOfCellAt(91 + 6, 80), 64);
  EXPECT_EQ(c->IndexOfCellAt(91 + 7, 80), 65) << "the neighbour's circle";
  // A corner of the panel, outside the hexagon.
  EXPECT_EQ(c->IndexOfCellAt(2, 2), -1);
  c->SetSelectedColor(clWhite);
  EXPECT_EQ(c->GetSelectedIndex(), 64);
  c->SetSelectedColor(0x123456);
  EXPECT_EQ(c->GetSelectedIndex(), -1);
  // The hint names the colour under the mouse.
  const TPoint red = c->GetCubeCellCenter(118);
  // The hint below is written for pure red, so the cell must have that colour first.
  ASSERT_EQ(c->GetCubeCellColor(118), TColor(0x0000FF));
  PostMessageW(c->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(red.X, red.Y));
  Pump();
  EXPECT_EQ(c->GetHint(), L"Red: 255,  Green: 0,  Blue: 0");
  EXPECT_EQ(c->GetHotIndex(), 118);
}

TEST(ColorSpectrum, ThePictureRunsThroughTheHuesFromWhiteToBlack) {
  TBitmap b;
  // Paints into a bitmap that was given no size, so the width checked next comes from the
  // painting.
  TZuvColorSpectrumPanel::PaintSpectrum(&b);
  EXPECT_EQ(b.GetWidth(), 128);
  EXPECT_EQ(b.GetCanvas()->GetPixels(0, 64), TColor(0x0000FF)) << "pure red at mid-height";
  // 128 / 3 is about 43. Only the green byte is compared, as the column need not fall exactly on
  // the pure hue.
  EXPECT_EQ(b.GetCanvas()->GetPixels(43, 64) & 0x00FF00, TColor(0x00FF00)) << "green a third across";
  EXPECT_EQ(b.GetCanvas()->GetPixels(70, 0), clWhite);
  EXPECT_EQ(b.GetCanvas()->GetPixels(70, 127), clBlack);
  ShownForm form;
  auto* s = Make<TZuvColorSpectrumPanel>(form.get());
  s->SetItemsPosition();
  // The picture is 128 pixels square; the two colour boxes below it are 63 wide each, with 4
  // pixels between them.
  EXPECT_EQ(s->GetImage()->GetBoundsRect(), TRect(11, 10, 139, 138));
  EXPECT_EQ(s->GetSelectedRect(), TRect(10, 146, 73, 166));
  EXPECT_EQ(s->GetHotRect(), TRect(77, 146, 140, 166));
}

TEST(ColorPickerDropDown, EachViewPicksTheColourUnderThePointer) {
  struct Case {
    TColorSelectionStyle style;
  } cases[] = {{csDiscrete}, {csColorCube}, {csSpectrum}};
  for (const Case& c : cases) {
    PickerFixture f(c.style);
    f.Open();
    TPoint at;
    // Both are filled in before the click, because the click closes the popup and the view can no
    // longer be read.
    TColor expect = clNone;
    switch (c.style) {
      case csDiscrete: {
        TCustomColorSelector* p = f.dd->GetColorSelector();
        const TRect r = p->GetItemRect(14);
        at = TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        // Palette and cube can be asked for the colour, so the screen check after the switch
        // compares the painting with it.
        expect = p->GetItems()->GetItems(14)->GetColor();
        break;
      }
      case csColorCube:
        at = f.dd->GetCubePanel()->GetCubeCellCenter(30);
        expect = f.dd->GetCubePanel()->GetCubeCellColor(30);
        break;
      default: {
        TImage* img = f.dd->GetSpectrumPanel()->GetImage();
        at = TPoint(img->GetLeft() + 20, img->GetTop() + 40);
        // The expected colour is taken from the screen here, so for this view the real test is
        // what the click selects.
        expect = ScreenPixel(f.View(), at.X, at.Y);
        break;
      }
    }
    EXPECT_EQ(ScreenPixel(f.View(), at.X, at.Y), expect) << "painted on the screen";
    PostClick(f.View(), at.X, at.Y);
    EXPECT_FALSE(PopupOpen(f.dd)) << int(c.style);
    EXPECT_EQ(f.dd->GetSelectedColor(), ColorToRGB(expect)) << int(c.style);
    // A colour picked in these views is not an entry of the list.
    EXPECT_EQ(f.dd->GetItemIndex(), -1);
    EXPECT_GE(f.selects, 1);
  }
}

TEST(ColorPickerDropDown, ThePopupFitsThePanelOfItsView) {
  PickerFixture f(csDiscrete);
  f.dd->SetDropDownWidth(300);
  f.Open();
  // The width of 300 asked for gives way to the palette's 165 by 84, with 2 pixels added each way.
  EXPECT_EQ(PopupRect(f.dd).Width(), 165 + 2);
  EXPECT_EQ(PopupRect(f.dd).Height(), 84 + 2);
  EXPECT_FALSE(f.dd->GetDropDownForm()->GetSizeable());
}

TEST(ColorPickerDropDown, KeysMoveTheSelectionInTheListAndThePalette) {
  PickerFixture f;
  f.dd->SetItemIndex(12);
  f.Open();
  PostKey(f.View(), VK_DOWN);
  EXPECT_TRUE(PopupOpen(f.dd));
  // Down selects the next entry and its colour at once, with the popup still open.
  EXPECT_EQ(f.dd->GetItemIndex(), 13);
  EXPECT_EQ(f.dd->GetSelectedColor(), TColor(0xFF00FF));
  PostKey(f.View(), VK_END);
  EXPECT_EQ(f.dd->GetItemIndex(), 15);
  PostKey(f.View(), VK_HOME);
  EXPECT_EQ(f.dd->GetItemIndex(), 0);
  EXPECT_FALSE(f.dd->GetKeyTimer()->GetEnabled()) << "F4 and the arrows do not search";
  // Letters look captions up: R, then E, find Red; after the burst, B finds
  // the next caption with B from there.
  PostKey(f.View(), 'R');
  PostKey(f.View(), 'E');
  EXPECT_EQ(f.dd->GetSelectedColorTextValue(), L"Red");
  // Ends the burst without waiting for the timer; otherwise the B would be added to the letters
  // already typed.
  PostMessageW(f.dd->GetKeyTimer()->GetWindowHandle(), WM_TIMER, 1, 0);
  Pump();
  PostKey(f.View(), 'B');
  EXPECT_EQ(f.dd->GetSelectedColorTextValue(), L"Blue");
  // Esc goes back to the entry and colour of the opening.
  PostKey(f.View(), VK_ESCAPE);
  EXPECT_FALSE(PopupOpen(f.dd));
  // The entry of the opening, after moves to 13, 15, 0 and the two captions found.
  EXPECT_EQ(f.dd->GetItemIndex(), 12);
  EXPECT_EQ(f.dd->GetSelectedColor(), TColor(0xFF0000));
  // Closed: Up and Down step the entries.
  PostKey(f.dd->GetHandle(), VK_UP);
  EXPECT_EQ(f.dd->GetItemIndex(), 11);

  PickerFixture p(csDiscrete);
  p.Open();
  PostKey(p.View(), VK_DOWN);
  // Nothing was selected, so the first Down goes to the first box; only the next one moves by a
  // row of ten.
  EXPECT_EQ(p.dd->GetColorSelector()->GetItemIndex(), 0);
  PostKey(p.View(), VK_DOWN);
  EXPECT_EQ(p.dd->GetColorSelector()->GetItemIndex(), 10) << "a row down";
  EXPECT_EQ(p.dd->GetSelectedColor(), TColor(0xF2F2F2));
  EXPECT_TRUE(PopupOpen(p.dd));
  PostKey(p.View(), VK_ESCAPE);
  EXPECT_EQ(p.dd->GetSelectedColor(), clNone) << "cancel keeps the colour of the opening";
}

TEST(ColorPickerDropDown, TheColourIsWrittenAsTheTextFormAsks) {
  PickerFixture f;
  // The list view would answer with the entry's caption, which hides the text form.
  f.dd->SetColorSelectionStyle(csDiscrete);
  // Red. The hex form writes the TColor as it stands, 0000FF, while the HTML form puts red first,
  // #FF0000.
  f.dd->SetSelectedColor(0x0000FF);
  struct Case {
    TColorValueText form;
    const wchar_t* text;
  } cases[] = {
      {cvtNone, L""},
      {cvtHex, L"0000FF"},
      {cvtWebName, L"red"},
      {cvtRGB, L"Red:255,Green:0,Blue:0"},
      {cvtHTML, L"#FF0000"},
  };
  for (const Case& c : cases) {
    f.dd->SetColorValueText(c.form);
    EXPECT_EQ(f.dd->GetSelectedColorTextValue(), c.text) << int(c.form);
  }
  // In the list view an entry's caption wins; an unlisted colour has none.
  f.dd->SetColorSelectionStyle(csList);
  f.dd->SetColorValueText(cvtHTML);
  EXPECT_EQ(f.dd->GetSelectedColorTextValue(), L"Red");
  f.dd->SetSelectedColor(0x123456);
  EXPECT_EQ(f.dd->GetItemIndex(), -1);
  // 0x123456 has red 56, green 34 and blue 12, which HTML writes in that order.
  EXPECT_EQ(f.dd->GetSelectedColorTextValue(), L"#563412");
  // System colours: set as a colour they are resolved; an entry keeps its own.
  f.dd->SetSelectedColor(clBtnFace);
  EXPECT_EQ(f.dd->GetSelectedColor(), ColorToRGB(clBtnFace));
  f.dd->GetColors()->Add()->SetColor(clBtnFace);
  // The entry just added, after the sixteen default ones.
  f.dd->SetItemIndex(16);
  f.dd->SetColorValueText(cvtHex);
  f.dd->SetColorSelectionStyle(csDiscrete);
  // Eight digits, as the entry keeps the system colour's own constant and not the colour it stands
  // for.
  EXPECT_EQ(f.dd->GetSelectedColorTextValue(), L"FF00000F");
}

TEST(ColorPickerDropDown, TheEditShowsTheColourBox) {
  PickerFixture f;
  // Takes the focus away so that the edit is drawn in its unfocused state.
  f.other->SetFocus();
  f.dd->SetSelectedColor(0x00FF00);
  f.dd->Invalidate();
  Pump();
  // A window DC counts from the window's outer corner, so the border is part of the x of 12 read
  // below.
  HDC dc = GetWindowDC(f.dd->GetHandle());
  const int y = f.dd->GetHeight() / 2;
  const COLORREF c = GetPixel(dc, 1 + 4 + 7, y);
  ReleaseDC(f.dd->GetHandle(), dc);
  EXPECT_EQ(TColor(c), TColor(0x00FF00));
}
