// The drop-down family's colour, text and gradient helpers.
#include <gtest/gtest.h>

#include "dropdowns/ZivEduzAzodHelpers.h"

using namespace ZivEduzAzod;

TEST(DropDownHelpers, BlendColorMixesChannels) {
  EXPECT_EQ(BlendColor(clBtnFace, clWhite, 100), clBtnFace);
  EXPECT_EQ(BlendColor(clBlack, clWhite, 0), clWhite);
  EXPECT_EQ(BlendColor(0x000000, 0x646464, 50), 0x323232);
}
