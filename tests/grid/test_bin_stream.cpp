// The binary cell stream: texts, properties and graphics written by one grid
// and read by another, partial blocks, the decimal separator, what the
// stream leaves out, and bad or hostile streams.
#include "common/Fuzz.h"
#include "exchange_test_util.h"
#include "grid/model/CellGraphic.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridNodes.h"
#include "grid_test_util.h"
#include "vcl/ImgList.h"
#include "vcl/Jpeg.h"

using namespace ExchangeTest;

namespace {

// A grid with one of each kind of cell the stream carries, and the objects
// its graphics refer to (added by reference: the application owns them).
struct RichGrid {
  GridPtr g = NewGrid(6, 6);
  TBitmap bmp{5, 4};
  TPicture pic;
  TStringList radio;
  TImageList images{16, 16};
  RichGrid() {
    g->SetColWidths(2, 71);
    g->SetRowHeights(3, 33);
    g->SetGridCell(1, 1, L"plain");
    g->SetGridCell(2, 1, L"\x03A9\x6F22");
    TCellProperties* cp = g->GetCellProperties(2, 1);
    cp->FBrushColor = clYellow;
    cp->FBrushColorTo = clRed;
    cp->FFontColor = clBlue;
    cp->FFontName = L"Tahoma";
    cp->FFontHeight = -11;
    cp->FFontStyle = TFontStyles{fsBold, fsItalic};
    cp->FAlignment = taRightJustify;
    cp->FVAlignment = vtaBottom;
    cp->FReadOnly = true;
    cp->FGradientDirection = GradientHorizontal;
    g->MergeCells(3, 1, 2, 2);
    g->SetGridCell(3, 1, L"merged");
    bmp.GetCanvas()->SetPixels(1, 1, clLime);
    g->AddBitmap(1, 2, &bmp, false, haCenter, vaCenter);
    TBitmap src(6, 3);
    TJPEGImage jpeg;
    jpeg.Assign(&src);
    pic.SetGraphic(&jpeg);
    g->AddPicture(2, 2, &pic, false, Stretch, 2, haLeft, vaTop);
    radio.SetCommaText(L"one,two,three");
    g->AddRadio(1, 3, 1, 2, &radio);
    g->SetImages(&images);
    g->AddMultiImage(2, 3, 0, haLeft, vaTop);
    g->GetCellImages(2, 3)->Add(3);
    g->GetCellImages(2, 3)->Add(1);
    g->AddCheckBox(1, 4, true, false);
    g->AddCheckBox(2, 4, cbGrayed);
    g->AddColorComment(3, 4, L"note", clPurple);
    g->AddProgress(4, 4, clGreen, clWhite);
    g->GetCellGraphic(4, 4)->FCellValue = 5;
    g->AddProgress(5, 4, clGreen, clWhite);
    g->SetGridCell(4, 4, L"40");
  }
};

TEST(BinStream, AnotherGridReadsEverything) {
  RichGrid src;
  TMemoryStream ms;
  src.g->SaveToBinStream(&ms);
  ms.SetPosition(0);
  auto g = NewGrid(2, 9);
  g->SetGridCell(1, 8, L"gone");
  g->LoadFromBinStream(&ms);
  EXPECT_EQ(6, g->GetColCount());
  EXPECT_EQ(6, g->GetRowCount());
  EXPECT_EQ(71, g->GetColWidths(2));
  EXPECT_EQ(33, g->GetRowHeights(3));
  EXPECT_EQ(L"", g->GetGridCell(1, 8)) << "a whole grid replaces what was there";
  EXPECT_EQ(L"plain", g->GetGridCell(1, 1));
  EXPECT_EQ(L"\x03A9\x6F22", g->GetGridCell(2, 1));
  const TCellProperties* cp = g->FindCellProperties(2, 1);
  ASSERT_NE(nullptr, cp);
  EXPECT_EQ(clYellow, cp->FBrushColor);
  EXPECT_EQ(clRed, cp->FBrushColorTo);
  EXPECT_EQ(clBlue, cp->FFontColor);
  EXPECT_EQ(L"Tahoma", cp->FFontName);
  EXPECT_EQ(-11, cp->FFontHeight) << "through points and back";
  EXPECT_TRUE(cp->FFontStyle == (TFontStyles{fsBold, fsItalic}));
  EXPECT_EQ(taRightJustify, cp->FAlignment);
  EXPECT_EQ(vtaBottom, cp->FVAlignment);
  EXPECT_TRUE(cp->FReadOnly);
  EXPECT_EQ(GradientHorizontal, cp->FGradientDirection);
  EXPECT_EQ(TPoint(1, 1), g->CellSpan(3, 1));
  EXPECT_EQ(TPoint(3, 1), g->BaseCell(4, 2));
  EXPECT_EQ(L"merged", g->GetCellEx(4, 2));

  TCellGraphic* cg = g->GetCellGraphic(1, 2);
  ASSERT_NE(nullptr, cg);
  EXPECT_EQ(ctBitmap, cg->FCellType);
  ASSERT_NE(nullptr, cg->GetBitmap());
  EXPECT_NE(&src.bmp, cg->GetBitmap()) << "a copy of its own";
  EXPECT_EQ(5, cg->GetBitmap()->GetWidth());
  EXPECT_EQ(clLime, cg->GetBitmap()->GetCanvas()->GetPixels(1, 1));
  EXPECT_EQ(haCenter, cg->FCellHAlign);
  cg = g->GetCellGraphic(2, 2);
  ASSERT_TRUE(cg && cg->GetPicture());
  EXPECT_NE(nullptr, dynamic_cast<TJPEGImage*>(cg->GetPicture()->GetGraphic()));
  EXPECT_EQ(6, cg->GetPicture()->GetWidth());
  cg = g->GetCellGraphic(1, 3);
  ASSERT_TRUE(cg && cg->GetStrings());
  EXPECT_EQ(L"one,two,three", cg->GetStrings()->GetCommaText());
  EXPECT_EQ(2, cg->FCellIndex);
  EXPECT_EQ(nullptr, g->GetCellImages(2, 3)) << "an image list the grid made stays out of a cell stream";
  bool checked = false;
  EXPECT_TRUE(g->GetCheckBoxState(1, 4, checked));
  EXPECT_TRUE(checked);
  TCheckBoxState tri = cbUnchecked;
  g->GetCheckBoxState(2, 4, tri);
  EXPECT_EQ(cbGrayed, tri);
  cg = g->GetCellGraphic(3, 4);
  ASSERT_NE(nullptr, cg);
  EXPECT_EQ(ctNone, cg->FCellType) << "a comment comes back as a comment, with no graphic kind";
  EXPECT_EQ(L"note", cg->FCellComment);
  EXPECT_EQ(clPurple, cg->FCommentColor);
  EXPECT_EQ(L"", cg->FCellText);
  EXPECT_EQ(5, g->GetCellGraphic(4, 4)->FCellValue);
  EXPECT_EQ(0, g->GetCellGraphic(5, 4)->FCellValue) << "no value carried over from the record before";
  EXPECT_EQ(L"40", g->GetGridCell(4, 4));
}

// A covered cell keeps a text of its own under the block; the stream carries
// that text, not the block's, so that splitting the block after a round trip
// shows each text once and loses none. Both on the whole grid and on a block
// written from inside it.
TEST(BinStream, CoveredCellsTravelWithTheirOwnText) {
  for (const bool whole : {true, false}) {
    SCOPED_TRACE(whole ? "whole grid" : "a block of cells");
    auto src = NewGrid(4, 3);
    src->SetGridCell(1, 1, L"base");
    src->SetGridCell(2, 1, L"own");
    src->SetGridCell(1, 2, L"below");
    src->MergeCells(1, 1, 2, 2);
    ASSERT_EQ(L"base", src->GetCellEx(2, 1));
    TMemoryStream ms;
    if (whole) src->SaveToBinStream(&ms);
    else src->SaveRectToBinStream(TRect(1, 1, 3, 2), &ms, false);
    ms.SetPosition(0);
    auto g = NewGrid(4, 3);
    if (whole) g->LoadFromBinStream(&ms);
    else g->LoadAtPointFromBinStream(TPoint(1, 1), &ms);
    EXPECT_EQ(L"base", g->GetCellEx(2, 2)) << "the block is whole again";
    EXPECT_EQ(L"own", g->GetGridCell(2, 1));
    EXPECT_EQ(L"below", g->GetGridCell(1, 2));
    EXPECT_EQ(L"", g->GetGridCell(2, 2)) << "an empty covered cell stays empty";
    g->SplitCells(1, 1);
    EXPECT_EQ(L"base|own|below|", g->GetCellEx(1, 1) + L"|" + g->GetCellEx(2, 1) + L"|" + g->GetCellEx(1, 2) +
                                      L"|" + g->GetCellEx(2, 2));
  }
}

TEST(BinStream, PartialBlockLandsAtThePoint) {
  RichGrid src;
  TMemoryStream ms;
  src.g->SaveRectToBinStream(TRect(1, 1, 2, 2), &ms, false);
  ms.SetPosition(0);
  auto g = NewGrid(10, 10);
  g->SetGridCell(0, 0, L"stays");
  g->LoadAtPointFromBinStream(TPoint(5, 7), &ms);
  EXPECT_EQ(10, g->GetColCount()) << "a partial block does not resize";
  EXPECT_EQ(L"stays", g->GetGridCell(0, 0));
  EXPECT_EQ(L"plain", g->GetGridCell(5, 7));
  EXPECT_EQ(L"\x03A9\x6F22", g->GetGridCell(6, 7));
  EXPECT_EQ(ctBitmap, g->GetCellType(5, 8));
  EXPECT_EQ(ms.GetSize(), ms.GetPosition());
  // Near the edge, cells beyond the counts are kept where the storage keeps them.
  ms.SetPosition(0);
  g->LoadAtPointFromBinStream(TPoint(9, 9), &ms);
  EXPECT_EQ(L"\x03A9\x6F22", g->GetGridCell(10, 9));
}

TEST(BinStream, NumbersTravelWithAPoint) {
  auto g = NewGrid(3, 3);
  TMemoryStream ms;
  {
    PinnedFormatSettings pin(GermanSettings());
    g->SetGridCell(1, 1, L"1,5");
    g->SaveToBinStream(&ms);
  }
  EXPECT_NE(std::string::npos, Bytes(ms).find("1.5"));
  for (const auto& [german, expect] : {std::pair{true, L"1,5"}, std::pair{false, L"1.5"}}) {
    PinnedFormatSettings pin(german ? GermanSettings() : EnglishSettings());
    ms.SetPosition(0);
    auto h = NewGrid(2, 2);
    h->LoadFromBinStream(&ms);
    EXPECT_EQ(expect, h->GetGridCell(1, 1));
  }
}

TEST(BinStream, WhatTheStreamLeavesOut) {
  auto g = NewGrid(4, 3);
  g->CreateBitmap(1, 1, false, haLeft, vaTop)->SetSize(3, 3);
  g->GetCellProperties(2, 1)->FObject = g.get();
  g->AddNode(1, 2);
  TMemoryStream ms;
  g->SaveToBinStream(&ms);
  ms.SetPosition(0);
  auto h = NewGrid(2, 2);
  h->LoadFromBinStream(&ms);
  EXPECT_EQ(ctEmpty, h->GetCellType(1, 1)) << "a bitmap the grid made itself stays out of a cell stream";
  EXPECT_EQ(nullptr, h->GetObjectEx(2, 1)) << "object references never come from a stream that is no transfer";
  EXPECT_EQ(1, h->GetNumNodes());
  g->InWorkbook = true;
  ms.Clear();
  g->SaveToBinStream(&ms);
  ms.SetPosition(0);
  h->LoadFromBinStream(&ms);
  EXPECT_EQ(ctBitmap, h->GetCellType(1, 1)) << "inside a workbook it goes along";
  RichGrid rich;
  rich.g->InWorkbook = true;
  ms.Clear();
  rich.g->SaveToBinStream(&ms);
  ms.SetPosition(0);
  h->LoadFromBinStream(&ms);
  ASSERT_NE(nullptr, h->GetCellImages(2, 3));
  EXPECT_EQ(L"3,1", h->GetCellImages(2, 3)->GetStrValue());
  // A byte after the last record is no record.
  const Byte pad = 0;
  ms.Seek(0, soEnd);
  ms.WriteBuffer(&pad, 1);
  ms.SetPosition(0);
  EXPECT_NO_THROW(h->LoadFromBinStream(&ms));
}

// A node comes back over the rows of its block that were written, no more
// and no fewer: an open block that ends at the last row keeps that row.
TEST(BinStream, NodesComeBackOverTheRowsWritten) {
  struct Case {
    const char* what;
    std::function<void(TZorOdudazEviv*)> arrange;
    UnicodeString nodes;  // "shown row:span" of each node after the load
  };
  const Case cases[] = {
      {"open, to the last row", [](TZorOdudazEviv* g) { g->AddNode(4, 3); }, L"4:3 "},
      {"open, above other rows", [](TZorOdudazEviv* g) { g->AddNode(2, 2); }, L"2:2 "},
      {"open, a row inside hidden",
       [](TZorOdudazEviv* g) {
         g->AddNode(4, 3);
         g->HideRow(5);
       },
       L"4:2 "},
      {"two, the second to the last row",
       [](TZorOdudazEviv* g) {
         g->AddNode(1, 2);
         g->AddNode(3, 4);
       },
       L"1:2 3:4 "},
  };
  const UnicodeString file = TestUtil::TempDir() + L"nodes.bin";
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto g = NewGrid(3, 7);
    for (Integer r = 1; r < 7; ++r) g->SetGridCell(1, r, L"r" + IntToStr(r));
    k.arrange(g.get());
    g->SaveToBinFile(file);
    auto h = NewGrid(2, 2);
    h->LoadFromBinFile(file);
    UnicodeString nodes;
    for (Integer r = 0; r < h->GetRowCount(); ++r)
      if (h->IsNode(r)) nodes += IntToStr(r) + L":" + IntToStr(h->GetNodeSpan(r)) + L" ";
    EXPECT_EQ(k.nodes, nodes);
  }
}

TEST(BinStream, ReferencesHoldOnlyInATransferFromALiveGrid) {
  GridTest::ShownGrid src;
  src.grid->GetCellProperties(2, 2)->FObject = src.grid;
  src.grid->SetGridCell(2, 2, L"ref");
  TMemoryStream ms;
  src.grid->SaveRectToBinStream(TRect(2, 2, 2, 2), &ms, false);
  auto g = NewGrid(4, 4);
  ms.SetPosition(0);
  g->LoadAtPointFromBinStream(TPoint(1, 1), &ms);
  EXPECT_EQ(src.grid, g->GetObjectEx(1, 1)) << "a block from a grid of this process";
  const UnicodeString f = TestUtil::TempDir() + L"cells.bin";
  ms.SaveToFile(f);
  auto h = NewGrid(4, 4);
  h->SaveFixedCells = true;
  src.grid->SaveToBinFile(f);
  h->LoadFromBinFile(f);
  EXPECT_EQ(L"ref", h->GetGridCell(2, 2));
  EXPECT_EQ(nullptr, h->GetObjectEx(2, 2)) << "never from a file";
}

TEST(BinStream, BadHeadersLeaveTheGridAsItWas) {
  auto src = NewGrid(3, 3);
  src->SetGridCell(1, 1, L"x");
  TMemoryStream ms;
  src->SaveToBinStream(&ms);
  const std::string good = Bytes(ms);
  // The width list "64,64,64" of the header, made short or not a number.
  const size_t at = good.find("64,64,64");
  ASSERT_NE(std::string::npos, at);
  struct Case {
    const char* name;
    std::string list;
  } cases[] = {{"short list", "64,64\0\0"}, {"not a number", "64,6x,64"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bad = good;
    std::string list(c.list, 0, 8);
    if (c.name == std::string("short list")) {
      bad.replace(at - 1, 9, std::string(1, char(5)) + "64,64");  // length byte and text
    } else {
      bad.replace(at, 8, list);
    }
    auto g = NewGrid(2, 2);
    g->SetGridCell(1, 1, L"keep");
    const Snapshot before(g.get());
    Fill(ms, bad);
    EXPECT_ANY_THROW(g->LoadFromBinStream(&ms));
    EXPECT_TRUE(before == Snapshot(g.get()));
  }
  auto g = NewGrid(2, 2);
  EXPECT_THROW(g->LoadFromBinFile(TestUtil::TempDir() + L"missing.bin"), EFOpenError);
  Fill(ms, "not a stream at all");
  EXPECT_THROW(g->LoadFromBinStream(&ms), EReadError);
}

TEST(BinStream, MutatedStreams) {
  RichGrid src;
  TMemoryStream ms;
  src.g->SaveToBinStream(&ms);
  const std::string whole = Bytes(ms);
  ms.Clear();
  src.g->SaveRectToBinStream(TRect(1, 1, 3, 4), &ms, false);
  const std::string part = Bytes(ms);
  Fuzz::Options o;
  o.Seed = 102;
  o.Rounds = 4000;
  o.Budget = 2500;
  o.Tokens = {"TPF0", "TGridCellIO", "TGridGraphicIO", "CellType", "ctBitmap", "ctRadio", "ctImages", "ctComment",
              "HasProp", "HasGraphic", "FullGrid", "\x02\xFF\xFF", "\x03\xFF\xFF\xFF\x7F", "\x09", "\x08"};
  auto g = NewGrid(4, 4);
  Fuzz::Run({whole, part}, o, [&](const std::string& input) {
    TMemoryStream in;
    Fill(in, input);
    try {
      g->LoadAtPointFromBinStream(TPoint(1, 1), &in);
    } catch (const Exception&) {
    }
    ASSERT_LE(g->GetColCount(), 65536);
    ASSERT_LE(g->GetRowCount(), 1 << 22);
  });
}

}  // namespace
