// The binary cell stream: texts, properties and graphics written by one grid
// and read by another, partial blocks, the decimal separator, what the
// stream leaves out, and bad or hostile streams.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/Fuzz.h"
#include "exchange_test_util.h"
#include "grid/io/Exchange_p.h"
#include "grid/model/CellGraphic.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridNodes.h"
#include "grid_test_util.h"
#include "vcl/ImgList.h"
#include "vcl/Jpeg.h"
#include "vcl/TypInfo.h"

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

// Every object a load makes belongs to the loaded grid and goes with its
// cell, whoever owned the object written: loads again and again hold the
// process's memory and GDI objects level. A save of the loaded grid writes
// the copies again, as it read them.
TEST(BinStream, ObjectsALoadMakesGoWithTheirCells) {
  // Every kind of graphic: those with an object lent by the program (a
  // plain file carries them), those whose objects the grid made (a
  // workbook's stream carries them) and the kinds without an object.
  TBitmap bmp(256, 256), glyph(16, 16);
  TPicture pic;
  pic.SetBitmap(&bmp);
  TIcon icon;
  icon.SetHandle(CopyIcon(LoadIconW(nullptr, IDI_APPLICATION)));
  TFilePicture file;
  TStringList radio;
  radio.SetCommaText(L"a,b");
  TImageList images(16, 16);
  auto lent = NewGrid(4, 4), made = NewGrid(4, 4);
  lent->AddBitmap(1, 1, &bmp, false, haLeft, vaTop);
  lent->AddIcon(2, 1, &icon, haLeft, vaTop);
  lent->AddPicture(3, 1, &pic, false, Stretch, 0, haLeft, vaTop);
  lent->AddFilePicture(1, 2, &file, false, Stretch, 0, haLeft, vaTop);
  lent->AddBitButton(2, 2, 30, 16, L"Go", &glyph, haLeft, vaTop);
  lent->AddRadio(3, 2, 0, 0, &radio);
  lent->AddProgress(1, 3, clGreen, clWhite);
  lent->AddProgressPie(2, 3, clGreen, 30);
  lent->AddRangeIndicator(3, 3, 50, clRed, clGreen, true);
  lent->AddShape(1, 0, csCircle, clRed, clBlue, haLeft, vaTop);
  lent->AddRating(2, 0, 5, clYellow, clGray);
  lent->AddCheckBox(3, 0, true, false);
  lent->AddComment(0, 3, L"note");
  made->InWorkbook = true;
  made->CreateBitmap(1, 1, false, haLeft, vaTop)->Assign(&bmp);
  made->CreateIcon(2, 1, haLeft, vaTop)->Assign(&icon);
  made->CreatePicture(3, 1, false, Stretch, 0, haLeft, vaTop)->Assign(&pic);
  made->CreateBitButton(2, 2, 30, 16, L"Go", haLeft, vaTop)->Assign(&glyph);
  made->CreateRadio(3, 2, 0, 0)->Assign(&radio);
  made->SetImages(&images);
  made->AddMultiImage(1, 3, 0, haLeft, vaTop);
  TMemoryStream lentStream, madeStream;
  lent->SaveToBinStream(&lentStream);
  made->SaveToBinStream(&madeStream);
  auto g = NewGrid(1, 1);
  auto load = [&](TMemoryStream& ms) {
    ms.SetPosition(0);
    g->LoadFromBinStream(&ms);
  };

  struct Case {
    Integer col, row;
    TCellType kind;
  } const objects[] = {{1, 1, ctBitmap},      {2, 1, ctIcon},       {3, 1, ctPicture},
                       {1, 2, ctFilePicture}, {2, 2, ctBitButton},  {3, 2, ctRadio}};
  load(lentStream);
  for (const Case& c : objects) {
    SCOPED_TRACE(c.kind);
    const TCellGraphic* cg = g->GetCellGraphic(c.col, c.row);
    ASSERT_TRUE(cg && cg->FCellType == c.kind);
    const TBaseCellGraphic::TOwnedSlots owned = cg->OwnedSlots();
    EXPECT_TRUE(c.kind == ctIcon ? owned.Icon : owned.Bitmap) << "the loaded grid owns the copy";
  }
  TMemoryStream again;
  g->SaveToBinStream(&again);
  auto h = NewGrid(1, 1);
  again.SetPosition(0);
  h->LoadFromBinStream(&again);
  for (const Case& c : objects) EXPECT_EQ(c.kind, h->GetCellType(c.col, c.row)) << "written again by the loaded grid";
  ASSERT_NE(nullptr, h->GetBitmap(1, 1));
  EXPECT_EQ(256, h->GetBitmap(1, 1)->GetWidth());

  // The GDI objects of a load's copies go with the next load.
  load(lentStream);
  auto* pictureBitmap = dynamic_cast<TBitmap*>(g->GetPicture(3, 1)->GetGraphic());
  ASSERT_NE(nullptr, pictureBitmap);
  const HBITMAP bitmap = g->GetBitmap(1, 1)->GetHandle(), picture = pictureBitmap->GetHandle();
  const HICON loadedIcon = g->GetCellGraphic(2, 1)->GetIcon()->GetHandle();
  ASSERT_TRUE(bitmap && picture && loadedIcon);
  load(madeStream);
  ICONINFO ii{};
  EXPECT_EQ(0u, GetObjectType(bitmap));
  EXPECT_EQ(0u, GetObjectType(picture));
  EXPECT_FALSE(GetIconInfo(loadedIcon, &ii));

  // A 256 x 256 bitmap and picture a load: a load that kept them would take
  // half a megabyte each time. The process's committed memory, and its GDI
  // objects where the platform counts them (Wine answers 0), stay level.
  auto usage = [] {
    Int64 committed = 0;
    MEMORY_BASIC_INFORMATION m{};
    for (const char* p = nullptr; VirtualQuery(p, &m, sizeof m) == sizeof m;
         p = static_cast<const char*>(m.BaseAddress) + m.RegionSize)
      if (m.State == MEM_COMMIT && m.Type == MEM_PRIVATE) committed += Int64(m.RegionSize);
    return std::make_pair(committed, Int64(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)));
  };
  for (int i = 0; i < 20; ++i) load(i % 2 ? lentStream : madeStream);
  const auto before = usage();
  for (int i = 0; i < 100; ++i) load(i % 2 ? lentStream : madeStream);
  const auto after = usage();
  std::printf("100 loads: committed memory %lld -> %lld KB, GDI objects %lld -> %lld\n", before.first / 1024,
              after.first / 1024, before.second, after.second);
  EXPECT_LT(after.first - before.first, 4 << 20);
  EXPECT_LE(after.second - before.second, 4);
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

// A merged block is written over the cells written and no others: cut by
// the rectangle written, and with the hidden columns written, over them
// too (the rows the view hides are never written).
TEST(BinStream, BlocksComeBackOverTheCellsWritten) {
  struct Case {
    const char* what;
    std::function<void(TZorOdudazEviv*)> arrange;
    TRect rect;           // written with SaveRectToBinStream; empty: the whole grid
    UnicodeString blocks;  // "base column,row +span x,y" of each block loaded
  };
  const Case cases[] = {
      {"a rectangle cutting a block", [](TZorOdudazEviv* g) { g->MergeCells(1, 1, 3, 2); }, TRect(2, 2, 4, 4),
       L"1,1 +1,0 "},
      {"a rectangle ending inside a block", [](TZorOdudazEviv* g) { g->MergeCells(1, 1, 3, 3); }, TRect(0, 0, 4, 2),
       L"2,2 +2,1 "},
      {"a block right of a hidden column, the hidden columns written",
       [](TZorOdudazEviv* g) {
         g->MergeCells(2, 1, 2, 2);
         g->HideColumn(1);
         g->SaveHiddenCells = true;
       },
       TRect(), L"2,1 +1,1 "},
      {"the hidden columns written",
       [](TZorOdudazEviv* g) {
         g->MergeCells(1, 1, 2, 3);
         g->HideRow(2);
         g->HideColumn(2);
         g->SaveHiddenCells = true;
       },
       TRect(), L"1,1 +1,1 "},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto g = NewGrid(5, 5);
    k.arrange(g.get());
    TMemoryStream ms;
    const bool whole = k.rect == TRect();
    if (whole) g->SaveToBinStream(&ms);
    else g->SaveRectToBinStream(k.rect, &ms, false);
    ms.SetPosition(0);
    auto h = NewGrid(5, 5);
    if (whole) h->LoadFromBinStream(&ms);
    else h->LoadAtPointFromBinStream(TPoint(1, 1), &ms);
    UnicodeString blocks;
    for (Integer r = 0; r < h->GetRowCount(); ++r)
      for (Integer c = 0; c < h->GetColCount(); ++c)
        if (h->IsMergedCell(c, r) && h->IsBaseCell(c, r))
          blocks += IntToStr(c) + L"," + IntToStr(r) + L" +" + IntToStr(h->CellSpan(c, r).X) + L"," +
                    IntToStr(h->CellSpan(c, r).Y) + L" ";
    EXPECT_EQ(k.blocks, blocks);
  }
}

// The cells of a contracted node's row that belong to no block (the node
// folds the row's blocks one row high) arrive in no block: a cell with
// properties of its own keeps them, not a block's marks.
TEST(BinStream, CellsOfAClosedNodesRowArriveInNoBlock) {
  auto g = NewGrid(5, 5);
  g->SetColors(1, 2, clYellow);
  g->MergeCells(2, 2, 2, 2);
  g->AddNode(2, 3);
  g->ContractNode(2);
  TMemoryStream ms;
  g->SaveRectToBinStream(TRect(1, 2, 3, 2), &ms, false);
  ms.SetPosition(0);
  auto h = NewGrid(5, 5);
  h->LoadAtPointFromBinStream(TPoint(1, 1), &ms);
  const TCellProperties* cp = h->FindCellProperties(1, 1);
  ASSERT_NE(nullptr, cp);
  EXPECT_EQ(clYellow, cp->FBrushColor);
  EXPECT_TRUE(cp->FIsBaseCell);
  EXPECT_EQ(-1, cp->FCellSpanX);
  EXPECT_EQ(-1, cp->FCellSpanY);
  EXPECT_EQ(TPoint(1, 0), h->CellSpan(2, 1)) << "the block as the closed row showed it";
}

// A block loaded from the file is one the grid guards as it guards a block
// merged in place: rows and columns inserted or removed through it, or a
// clear of part of it, leave what they leave the merged one.
TEST(BinStream, ALoadedBlockIsGuardedAsOneMergedInPlace) {
  const struct {
    const char* name;
    std::function<void(TZorOdudazEviv*)> op;
  } ops[] = {
      {"a row inserted inside", [](TZorOdudazEviv* g) { g->InsertRows(2, 1); }},
      {"a row removed inside", [](TZorOdudazEviv* g) { g->RemoveRows(2, 1); }},
      {"a column inserted inside", [](TZorOdudazEviv* g) { g->InsertCols(2, 1); }},
      {"its lower part cleared", [](TZorOdudazEviv* g) { g->ClearRect(1, 3, 4, 5); }},
  };
  auto blocks = [](TZorOdudazEviv* h) {
    UnicodeString s;
    for (Integer r = 0; r < h->GetRowCount(); ++r)
      for (Integer c = 0; c < h->GetColCount(); ++c) {
        s += h->GetCells(c, r) + L" ";
        if (h->IsMergedCell(c, r) && h->IsBaseCell(c, r))
          s += L"[+" + IntToStr(h->CellSpan(c, r).X) + L"," + IntToStr(h->CellSpan(c, r).Y) + L"] ";
      }
    return s;
  };
  for (const auto& o : ops) {
    SCOPED_TRACE(o.name);
    auto placed = NewGrid(5, 6);
    for (Integer r = 0; r < 6; ++r)
      for (Integer c = 0; c < 5; ++c) placed->SetCells(c, r, IntToStr(c) + L"/" + IntToStr(r));
    placed->MergeCells(1, 1, 2, 3);
    TMemoryStream ms;
    placed->SaveToBinStream(&ms);
    ms.SetPosition(0);
    auto loaded = NewGrid(5, 6);
    loaded->LoadFromBinStream(&ms);
    ASSERT_EQ(blocks(placed.get()), blocks(loaded.get()));
    o.op(placed.get());
    o.op(loaded.get());
    EXPECT_EQ(blocks(placed.get()), blocks(loaded.get()));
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

// The grid's header and cell records as the component reader and writer
// see them: classes of the records' names and properties.
class TGridPropIO : public TComponent {
 public:
  using TComponent::TComponent;
  Integer ColCount = 0, RowCount = 0, ID = 0;
  UnicodeString ColWidths, RowHeights;
  bool FullGrid = false;

 protected:
  void DeclareProperties(TPropertyList& P) override {
    P.AddField(L"ColCount", &TGridPropIO::ColCount);
    P.AddField(L"RowCount", &TGridPropIO::RowCount);
    P.AddField(L"ColWidths", &TGridPropIO::ColWidths);
    P.AddField(L"RowHeights", &TGridPropIO::RowHeights);
    P.AddField(L"FullGrid", &TGridPropIO::FullGrid);
    P.AddField(L"ID", &TGridPropIO::ID);
  }
};
class TGridCellIO : public TComponent {
 public:
  using TComponent::TComponent;
  Word Col = 0, Row = 0;
  UnicodeString Cell;
  bool HasProp = false;

 protected:
  void DeclareProperties(TPropertyList& P) override {
    P.AddField(L"Col", &TGridCellIO::Col);
    P.AddField(L"Row", &TGridCellIO::Row);
    P.AddField(L"Cell", &TGridCellIO::Cell);
    P.AddField(L"HasProp", &TGridCellIO::HasProp);
  }
};

// Cell records are written in the very bytes the component writer gives
// them (names, value kinds and lengths at their limits), and read back.
TEST(BinStream, CellRecordsAreTheComponentWritersBytes) {
  auto g = NewGrid(4, 200);
  const UnicodeString texts[] = {L"", L"abc", UnicodeString(255, L'x'), UnicodeString(256, L'y'), L"Gr\x00FC\x00DFe",
                                 L"\xD83D\xDE00 smile", L"1.5", L"line\r\nnext"};
  for (Integer i = 0; i < 8; ++i) g->SetGridCell(i % 4, 126 + i / 4, texts[i]);
  TMemoryStream ms;
  g->SaveRectToBinStream(TRect(0, 126, 3, 129), &ms, false);
  ms.SetPosition(0);
  TMemoryStream again;
  TGridPropIO header(nullptr);
  ms.ReadComponent(&header);
  again.WriteComponent(&header);
  std::vector<UnicodeString> read;
  while (ms.GetPosition() < ms.GetSize() - 1) {
    TGridCellIO cell(nullptr);
    ms.ReadComponent(&cell);
    again.WriteComponent(&cell);
    read.push_back(cell.Cell);
  }
  EXPECT_EQ(Bytes(ms), Bytes(again));
  ASSERT_EQ(16u, read.size());
  for (Integer i = 0; i < 8; ++i) EXPECT_EQ(texts[i], read[size_t(i)]) << i;
  auto h = NewGrid(4, 4);
  ms.SetPosition(0);
  h->LoadAtPointFromBinStream(TPoint(0, 0), &ms);
  for (Integer i = 0; i < 8; ++i) EXPECT_EQ(texts[i], h->GetGridCell(i % 4, i / 4)) << i;
}

// Records in other forms than the grid writes (properties in another order
// or case, texts as UTF-16, a position left out) read as they always did.
TEST(BinStream, RecordsInOtherFormsReadAsBefore) {
  TMemoryStream ms;
  TGridPropIO header(nullptr);
  header.ColCount = 3;
  header.RowCount = 2;
  header.ColWidths = L"64,64,64";
  header.RowHeights = L"24,24";
  ms.WriteComponent(&header);
  TWriter w(&ms);
  auto record = [&](const std::function<void()>& properties) {
    w.WriteSignature();
    w.WriteStr(L"TGridCellIO");
    w.WriteStr(UnicodeString());
    properties();
    w.WriteListEnd();
    w.WriteListEnd();
  };
  record([&] {
    w.WriteStr(L"Row"), w.WriteInteger(0), w.WriteStr(L"Cell"), w.WriteString(L"first");
    w.WriteStr(L"Col"), w.WriteInteger(0), w.WriteStr(L"HasProp"), w.WriteBoolean(false);
  });
  record([&] {
    w.WriteStr(L"col"), w.WriteInteger(2), w.WriteStr(L"cell"), w.WriteString(L"by any case");
  });
  // Texts of one byte a character (short and long) are in the ANSI code
  // page, as the platform's writer wrote them.
  const std::string longAnsi = std::string(300, 'x') + "\xE4";
  for (const auto& [col, text] : {std::pair<Integer, std::string>{0, "Gr\xFCn"}, {2, longAnsi}})
    record([&, col = col, text = text] {
      w.WriteStr(L"Col"), w.WriteInteger(col), w.WriteStr(L"Row"), w.WriteInteger(1), w.WriteStr(L"Cell");
      if (text.size() <= 255) {
        w.WriteValue(vaString);
        const uint8_t n = uint8_t(text.size());
        ms.WriteBuffer(&n, 1);
      } else {
        w.WriteValue(vaLString);
        const int32_t n = int32_t(text.size());
        ms.WriteBuffer(&n, 4);
      }
      ms.WriteBuffer(text.data(), Integer(text.size()));
    });
  record([&] {
    w.WriteStr(L"Col"), w.WriteInteger(1), w.WriteStr(L"Row"), w.WriteInteger(1), w.WriteStr(L"Cell");
    const UnicodeString wide = L"\x03A9 wide";
    w.WriteValue(vaWString);
    const int32_t n = int32_t(wide.size());
    ms.WriteBuffer(&n, 4);
    ms.WriteBuffer(wide.data(), Integer(wide.size() * 2));
  });
  record([&] { w.WriteStr(L"Cell"), w.WriteString(L"where the last one was"); });
  auto g = NewGrid(3, 2);
  ms.SetPosition(0);
  g->LoadAtPointFromBinStream(TPoint(0, 0), &ms);
  EXPECT_EQ(L"first", g->GetGridCell(0, 0));
  EXPECT_EQ(L"by any case", g->GetGridCell(2, 0));
  EXPECT_EQ(L"Gr\x00FCn", g->GetGridCell(0, 1));
  EXPECT_EQ(UnicodeString(300, L'x') + L"\x00E4", g->GetGridCell(2, 1));
  EXPECT_EQ(L"where the last one was", g->GetGridCell(1, 1)) << "Col and Row as the record before";
}

// A whole-grid file announces its cells (columns x rows): one cut at a
// record's end, or one byte into the next, raises the stream error. The grid
// is cleared and keeps the cells read before the cut, as after any failed
// load; the file whole loads them all.
TEST(BinStream, AWholeGridFileCutShortRaises) {
  auto src = NewGrid(3, 3);
  for (Integer r = 0; r < 3; ++r)
    for (Integer c = 0; c < 3; ++c) src->SetGridCell(c, r, IntToStr(c) + L":" + IntToStr(r));
  TMemoryStream ms;
  src->SaveToBinStream(&ms);
  const std::string whole = Bytes(ms);
  {
    TGridPropIO header(nullptr);
    ms.SetPosition(0);
    ms.ReadComponent(&header);
    ASSERT_TRUE(header.FullGrid);
    ASSERT_EQ(9, header.ColCount * header.RowCount);
  }
  // Where each record starts: the header, then the nine cells.
  std::vector<size_t> starts;
  for (size_t at = whole.find("TPF0"); at != std::string::npos; at = whole.find("TPF0", at + 1)) starts.push_back(at);
  ASSERT_EQ(10u, starts.size());
  auto loaded = [](TZorOdudazEviv* g) {
    UnicodeString s;
    for (Integer r = 0; r < g->GetRowCount(); ++r)
      for (Integer c = 0; c < g->GetColCount(); ++c) s += g->GetGridCell(c, r) + L"|";
    return std::to_wstring(g->GetColCount()) + L"x" + std::to_wstring(g->GetRowCount()) + L" " + s;
  };
  const struct {
    const char* what;
    size_t bytes;
    const wchar_t* grid;  // what the grid holds afterwards
  } cases[] = {
      {"after the header", starts[1], L"3x3 |||||||||"},
      {"after four cells", starts[5], L"3x3 0:0|1:0|2:0|0:1||||||"},
      {"after eight cells", starts[9], L"3x3 0:0|1:0|2:0|0:1|1:1|2:1|0:2|1:2||"},
      {"one byte into the last cell", starts[9] + 1, L"3x3 0:0|1:0|2:0|0:1|1:1|2:1|0:2|1:2||"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto g = NewGrid(2, 2);
    g->SetGridCell(1, 1, L"old");
    Fill(ms, whole.substr(0, c.bytes));
    EXPECT_THROW(g->LoadFromBinStream(&ms), EReadError);
    EXPECT_EQ(c.grid, loaded(g.get()));
  }
  auto g = NewGrid(2, 2);
  Fill(ms, whole);
  g->LoadFromBinStream(&ms);
  EXPECT_EQ(L"3x3 0:0|1:0|2:0|0:1|1:1|2:1|0:2|1:2|2:2|", loaded(g.get()));
  // A node among the cells read before the break is a node of the grid.
  src->AddNode(1, 2);
  ms.Clear();
  src->SaveToBinStream(&ms);
  const std::string withNode = Bytes(ms);
  auto h = NewGrid(2, 2);
  Fill(ms, withNode.substr(0, withNode.rfind("TPF0")));
  EXPECT_THROW(h->LoadFromBinStream(&ms), EReadError);
  EXPECT_TRUE(h->HasNodes());
  EXPECT_TRUE(h->IsNode(1));
}

// Bytes read as a stream that is not a memory stream: the grid reads every
// record of it through the component reader.
class TOtherStream : public TStream {
 public:
  explicit TOtherStream(std::string b) : b_(std::move(b)) {}
  Integer Read(void* Buffer, Integer Count) override {
    const Integer n = std::max(0, std::min(Count, Integer(b_.size()) - Integer(at_)));
    if (n > 0) std::memcpy(Buffer, b_.data() + at_, size_t(n));
    at_ += size_t(n);
    return n;
  }
  Integer Write(const void*, Integer) override { return 0; }
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override {
    const Int64 base = Origin == soBeginning ? 0 : Origin == soCurrent ? Int64(at_) : Int64(b_.size());
    at_ = size_t(std::clamp<Int64>(base + Offset, 0, Int64(b_.size())));
    return Int64(at_);
  }

 private:
  std::string b_;
  size_t at_ = 0;
};

// Mutated streams read from memory (where the cell records are read field
// by field) give what the same bytes give read record by record by the
// component reader: the same cells, or the same refusal.
TEST(BinStream, MutatedCellRecordsReadAsTheComponentReaderReadsThem) {
  auto src = NewGrid(4, 3);
  const wchar_t* texts[] = {L"a", L"", L"Gr\x00FC\x00DFe", L"\xD83D\xDE00", L"2.5", L"x y", L"", L"end"};
  for (Integer i = 0; i < 8; ++i) src->SetGridCell(i % 4, 1 + i / 4, texts[i]);
  TMemoryStream ms;
  src->SaveRectToBinStream(TRect(0, 1, 3, 2), &ms, false);
  const std::string seed = Bytes(ms);
  Fuzz::Options o;
  o.Seed = 67;
  o.Rounds = 3000;
  o.Tokens = {"\x03" "Col", "\x03Row", "\x04" "Cell", "\x07HasProp", "\x02", "\x03", "\x04", "\x06", "\x09", "\x0C",
              "\x12", "\x13", "\x14", "\x08", std::string(1, '\0'), "\xFF\xFF", "TPF0", "\x0BTGridCellIO"};
  int same = 0;
  // The two grids hold the same before every round (after one that passed).
  auto a = NewGrid(4, 4), b = NewGrid(4, 4);
  Fuzz::Run({seed}, o, [&](const std::string& input) {
    for (TZorOdudazEviv* g : {a.get(), b.get()}) {
      g->SetColCount(4);
      g->SetRowCount(4);
    }
    TMemoryStream in;
    Fill(in, input);
    std::string errorA = "", errorB = "";
    try {
      a->LoadAtPointFromBinStream(TPoint(0, 0), &in);
    } catch (const Exception& e) {
      errorA = WideToUtf8(e.Message);
    }
    TOtherStream other(input);
    try {
      b->LoadAtPointFromBinStream(TPoint(0, 0), &other);
    } catch (const Exception& e) {
      errorB = WideToUtf8(e.Message);
    }
    ASSERT_EQ(errorB, errorA);
    ASSERT_TRUE(Snapshot(a.get()) == Snapshot(b.get())) << Narrowed(Dump(a.get())) << "--\n" << Narrowed(Dump(b.get()));
    ++same;
  });
  EXPECT_GT(same, 300);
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

// Every cell as a reader left it: text, kind of graphic and its state, and
// the properties the stream carries.
std::string CellLooks(TZorOdudazEviv* g) {
  std::string s = std::to_string(g->GetColCount()) + "x" + std::to_string(g->GetRowCount()) + "\n";
  if (Int64(g->GetColCount()) * g->GetRowCount() > 5000) return s;  // a mutated header's size: the count tells
  for (Integer r = 0; r < g->GetRowCount(); ++r)
    for (Integer c = 0; c < g->GetColCount(); ++c) {
      s += std::to_string(c) + "," + std::to_string(r) + " " + Narrowed(g->GetGridCell(c, r));
      if (const TCellProperties* cp = g->FindCellProperties(c, r))
        s += " base" + std::to_string(cp->FIsBaseCell) + " span" + std::to_string(cp->FCellSpanX) + "/" +
             std::to_string(cp->GetCellSpanY()) + " brush" + std::to_string(cp->FBrushColor) + "/" +
             std::to_string(cp->FBrushColorTo) + " font" + Narrowed(cp->FFontName) + "/" +
             std::to_string(cp->FFontHeight) + "/" + std::to_string(cp->FFontColor) + "/" +
             std::to_string(cp->FFontStyle.ToInt()) + " align" + std::to_string(cp->FAlignment) + "/" +
             std::to_string(cp->FVAlignment) + " ro" + std::to_string(cp->FReadOnly) + " wrap" +
             std::to_string(cp->FWordWrap) + " level" + std::to_string(cp->GetNodeLevel());
      if (const TCellGraphic* cg = g->GetCellGraphic(c, r))
        s += " kind" + std::to_string(cg->FCellType) + " bool" + std::to_string(cg->FCellBoolean) + " state" +
             std::to_string(cg->FCellCheckBoxState) + " index" + std::to_string(cg->FCellIndex) + " value" +
             std::to_string(cg->FCellValue) + " note" + Narrowed(cg->FCellComment);
      s += "\n";
    }
  return s;
}

// Properties and graphics travel in records the grid writes and reads by
// their plans: the bytes are the component writer's, and a stream reads
// into the same cells either way, also when mutated (or the same refusal).
TEST(BinStream, PlannedRecordsAreTheComponentWritersBytesAndReadAlike) {
  RichGrid src;
  src.g->SetRowCount(8);
  src.g->AddCheckBoxColumn(5, true, true);
  src.g->AddCheckBox(1, 5, cbGrayed);
  src.g->GetCellProperties(3, 6)->FFontName = L"\x03A9mega Sans";
  src.g->GetCellProperties(3, 6)->FFontStyle = TFontStyles{fsUnderline, fsStrikeOut};
  src.g->GetCellProperties(3, 6)->FBrushColor = TColor(0x123456);
  auto save = [&](bool plans) {
    auto back = SetForScope(GridExchange::RecordPlans, plans);
    TMemoryStream ms;
    src.g->SaveToBinStream(&ms);
    return Bytes(ms);
  };
  const std::string planned = save(true);
  ASSERT_EQ(save(false), planned);
  auto load = [&](const std::string& bytes, bool plans, TZorOdudazEviv* g) {
    auto back = SetForScope(GridExchange::RecordPlans, plans);
    TMemoryStream in;
    Fill(in, bytes);
    try {
      g->LoadFromBinStream(&in);
    } catch (const Exception& e) {
      return WideToUtf8(e.Message);
    }
    return std::string();
  };
  auto a = NewGrid(2, 2), b = NewGrid(2, 2);
  EXPECT_EQ("", load(planned, true, a.get()));
  EXPECT_EQ("", load(planned, false, b.get()));
  EXPECT_EQ(CellLooks(b.get()), CellLooks(a.get()));
  EXPECT_TRUE(a->IsChecked(5, 2));
  EXPECT_EQ(L"\x03A9mega Sans", a->FindCellProperties(3, 6)->FFontName);

  Fuzz::Options o;
  o.Seed = 72;
  o.Rounds = 300;
  o.Tokens = {"CellProperties.BrushColor", "CellGraphic.CellType", "\x07", "\x02", "\x05", "\x0B", "\x13", "\x14",
              "clNone", "clWindow", "ctDataCheckBox", "taCenter", "fsBold", "HasGraphic", std::string(1, '\0')};
  int same = 0;
  Fuzz::Run({planned}, o, [&](const std::string& input) {
    auto x = NewGrid(2, 2), y = NewGrid(2, 2);
    const std::string errorX = load(input, true, x.get()), errorY = load(input, false, y.get());
    ASSERT_EQ(errorY, errorX);
    ASSERT_EQ(CellLooks(y.get()), CellLooks(x.get()));
    ++same;
  });
  EXPECT_GT(same, 0);  // every round that ran agreed
}

}  // namespace
