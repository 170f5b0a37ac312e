// Image lists over the common controls' lists.
#include <gtest/gtest.h>

#include <memory>

#include "vcl/ImgList.h"

namespace {
// A w x h bitmap: fuchsia background with a filled square of the given colour.
std::unique_ptr<TBitmap> Glyph(int w, int h, TColor color) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf24bit);
  b->SetSize(w, h);
  b->GetCanvas()->GetBrush()->SetColor(clFuchsia);
  b->GetCanvas()->FillRect(Rect(0, 0, w, h));
  b->GetCanvas()->GetBrush()->SetColor(color);
  b->GetCanvas()->FillRect(Rect(4, 4, w - 4, h - 4));
  return b;
}

std::unique_ptr<TBitmap> Target(TColor background) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf24bit);
  b->SetSize(40, 20);
  b->GetCanvas()->GetBrush()->SetColor(background);
  b->GetCanvas()->FillRect(Rect(0, 0, 40, 20));
  return b;
}
}  // namespace

TEST(ImageList, DrawsAddedBitmapsWithTheirMasks) {
  TImageList list(nullptr);
  EXPECT_EQ(list.GetWidth(), 16);
  EXPECT_EQ(list.GetCount(), 0);
  int changes = 0;
  list.OnChange = [&](TObject*) { ++changes; };

  auto red = Glyph(16, 16, clRed);
  auto blue = Glyph(16, 16, clBlue);
  EXPECT_EQ(list.AddMasked(red.get(), clFuchsia), 0);
  EXPECT_EQ(list.Add(blue.get(), nullptr), 1);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(changes, 2);

  auto dst = Target(clGreen);
  list.Draw(dst->GetCanvas(), 0, 0, 0);
  list.Draw(dst->GetCanvas(), 20, 0, 1);
  TCanvas* c = dst->GetCanvas();
  EXPECT_EQ(c->GetPixels(8, 8), clRed);
  EXPECT_EQ(c->GetPixels(1, 1), clGreen);  // masked background shows through
  EXPECT_EQ(c->GetPixels(28, 8), clBlue);
  EXPECT_EQ(c->GetPixels(21, 1), clFuchsia);  // no mask: drawn as is

  // The image comes back as a bitmap of the list's size.
  TBitmap out;
  EXPECT_TRUE(list.GetBitmap(1, &out));
  EXPECT_EQ(out.GetWidth(), 16);
  EXPECT_EQ(out.GetCanvas()->GetPixels(8, 8), clBlue);
  EXPECT_FALSE(list.GetBitmap(5, &out));

  list.Delete(0);
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_THROW(list.Delete(3), EInvalidOperation);
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
  list.Draw(dst->GetCanvas(), 0, 0, 0);  // bad index: nothing drawn, no error
}

TEST(ImageList, DisabledImagesAreDrawnGreyed) {
  TImageList list(16, 16);
  auto red = Glyph(16, 16, clRed);
  list.AddMasked(red.get(), clFuchsia);
  auto dst = Target(clWhite);
  list.Draw(dst->GetCanvas(), 0, 0, 0, false);
  const TColor inside = dst->GetCanvas()->GetPixels(8, 8);
  EXPECT_NE(inside, clRed);
  EXPECT_EQ(inside, ColorToRGB(clBtnShadow));
  EXPECT_EQ(dst->GetCanvas()->GetPixels(1, 1), clWhite);
}

TEST(ImageList, WideStripsAddSeveralImagesAndIconsAreAccepted) {
  TImageList list(8, 8);
  auto strip = Glyph(24, 8, clNavy);
  EXPECT_EQ(list.Add(strip.get(), nullptr), 0);
  EXPECT_EQ(list.GetCount(), 3);

  TIcon icon;
  icon.SetHandle(ImageList_GetIcon(list.GetHandle(), 1, ILD_NORMAL));
  EXPECT_EQ(list.AddIcon(&icon), 3);

  // A new image size empties the list.
  list.SetSize(16, 16);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_THROW(list.SetWidth(0), EInvalidOperation);
}
