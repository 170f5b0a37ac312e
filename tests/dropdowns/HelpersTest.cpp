// The drop-down family's colour, text, gradient and button-face helpers.
#include "DropDownTestUtil.h"

#include "vcl/ImgList.h"

using namespace ZivEduzAzod;

TEST(DropDownHelpers, BlendAndBrightnessMixChannels) {
  EXPECT_EQ(BlendColor(clBtnFace, clWhite, 100), clBtnFace) << "100 gives the first colour as it is";
  // At 0 and 100 a system colour comes back as the constant itself, not resolved to its RGB value.
  EXPECT_EQ(BlendColor(clBlack, clBtnFace, 0), clBtnFace);
  // Each channel is 0 or 100 (0x64), and half of each gives 50, which is 0x32.
  EXPECT_EQ(BlendColor(0x000000, 0x646464, 50), 0x323232);
  // The percentage is the weight of the first colour: 20 percent black and 80 percent white give
  // 204, or 0xCC.
  EXPECT_EQ(BlendColor(clBlack, clWhite, 20), 0xCCCCCC);
  EXPECT_EQ(BrightnessColor(clBlack, 10, 10, 10), 0x0A0A0A) << "zero channels take the percentage";
  EXPECT_EQ(BrightnessColor(0x808080, 20, 0, 5), 0x808080) << "positive percentages keep a channel";
  EXPECT_EQ(BrightnessColor(0x64C8FF, -100, -100, -100), 0x000000);
  // The percentages go red, green, blue, while the colour is written 0xBBGGRR. Red 225 less 10
  // percent is 202.5 and becomes 202 (0xCA), green 240 becomes 216 (0xD8), and blue 0xF5 stays.
  EXPECT_EQ(BrightnessColor(0xF5F0E1, -10, -10, 0), 0xF5D8CA) << "ties round to even";
}

TEST(DropDownHelpers, TextIsMeasuredAndCutToAWidth) {
  TBitmap bmp(10, 10);
  TCanvas* c = bmp.GetCanvas();
  EXPECT_EQ(GetTextSize(c, UnicodeString()), TPoint(0, 0));
  const Integer full = GetTextSize(c, L"Hello world").X;
  EXPECT_EQ(GetTextOfSize(c, L"Hello world", full, true), L"Hello world") << "fits as it is";
  // One pixel less than the full width is the smallest shortage that forces a cut.
  const UnicodeString cut = GetTextOfSize(c, L"Hello world", full - 1, true);
  EXPECT_EQ(cut.substr(cut.size() - 3), L"...");
  EXPECT_LT(GetTextSize(c, cut).X, full - 1);
  // When not even the dots fit, the whole text comes back, so a result can be wider than the width
  // asked for.
  EXPECT_EQ(GetTextOfSize(c, L"Hello world", 2, true), L"Hello world") << "even ... does not fit";
  EXPECT_EQ(upstr(L"Grün", false), L"GRÜN");
  EXPECT_EQ(upstr(L"Grün", true), L"Grün");
  const TPoint html = DrawHTMLEX(c, L"<b>Hi</b>", TRect(0, 0, 1000, 500), nullptr, false, nullptr);
  EXPECT_GT(html.X, 0);
  EXPECT_EQ(DrawHTMLEX(c, UnicodeString(), TRect(0, 0, 100, 100), nullptr, true, nullptr), TPoint(0, 0));
}

TEST(DropDownHelpers, BackgroundAndButtonFaces) {
  TBitmap bmp(60, 20);
  TCanvas* c = bmp.GetCanvas();
  c->GetBrush()->SetColor(clLime);
  c->FillRect(TRect(0, 0, 60, 20));
  // Without a first colour nothing is filled, so the lime painted before must show inside the red
  // one-pixel frame.
  DrawGradientBackGround(c, TRect(0, 0, 60, 20), clNone, clNone, clRed, 1, gdVertical);
  EXPECT_EQ(c->GetPixels(30, 10), clLime) << "no colours: only the frame";
  EXPECT_EQ(c->GetPixels(0, 10), clRed);
  DrawGradientBackGround(c, TRect(0, 0, 60, 20), clBlue, clNone, clNone, 1, gdVertical);
  EXPECT_EQ(c->GetPixels(30, 10), clBlue);
  // The low byte is red, which rises from black to white. Columns 2 and 57 lie equally far from
  // the two edges.
  DrawGradientBackGround(c, TRect(0, 0, 60, 20), clBlack, clWhite, clNone, 0, gdHorizontal);
  EXPECT_LT(c->GetPixels(2, 10) & 0xFF, c->GetPixels(57, 10) & 0xFF) << "left to right";

  // The caption is centred without an image, left-aligned 8 pixels after it.
  TImageList images(16, 16);
  TBitmap glyph(16, 16);
  glyph.GetCanvas()->GetBrush()->SetColor(clRed);
  glyph.GetCanvas()->FillRect(TRect(0, 0, 16, 16));
  images.Add(&glyph, nullptr);
  // Finds where the caption starts. The scan goes column by column, so the first black pixel has
  // the smallest x. The glyph is red so that it can't be taken for text, and -1 means that no pure
  // black was found.
  auto firstInk = [&](Integer imageIndex) {
    TBitmap b(120, 20);
    b.GetCanvas()->GetBrush()->SetColor(clWhite);
    b.GetCanvas()->FillRect(TRect(0, 0, 120, 20));
    b.GetCanvas()->GetBrush()->SetStyle(bsClear);
    b.GetCanvas()->GetFont()->SetColor(clBlack);
    DrawButtonContent(b.GetCanvas(), TRect(0, 0, 120, 20), L"Go", &images, imageIndex);
    for (int x = 0; x < 120; ++x)
      for (int y = 0; y < 20; ++y)
        if (b.GetCanvas()->GetPixels(x, y) == clBlack) return x;
    return -1;
  };
  EXPECT_GT(firstInk(-1), 40) << "centred";
  // 16 pixels of image and a gap of 8 put the earliest start of the text at 24.
  EXPECT_EQ(firstInk(0) >= 24 && firstInk(0) < 30, true) << "after the image: " << firstInk(0);
}
