// Cell graphics: every kind added, found and removed through its own
// operations; what a graphic owns; the shared row check box of column 0;
// angles, picture sizes and the room graphics claim on screen and on paper.
#include <functional>
#include <string>

#include "cells_fixture.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "render/PictureContainer.h"
#include "vcl/ImgList.h"

using namespace CellsTest;

namespace {
struct TSizedInterface : TInterfacedPersistent, ICellGraphicInterface {
  Integer w, h;
  TSizedInterface(Integer W, Integer H) : w(W), h(H) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    // The cast picks the ICellGraphicInterface part of an object with more than one base, whose
    // address can differ from the object's own. No reference is counted here, as AddRef and
    // Release keep no count.
    if (riid == IID_ICellGraphicInterface) {
      *ppv = static_cast<ICellGraphicInterface*>(this);
      return S_OK;
    }
    return TInterfacedPersistent::QueryInterface(riid, ppv);
  }
  // The constant -1 means "not reference counted". Neither AddRef nor Release ever deletes, so a
  // grid that lets go of the interface cannot destroy a stack object.
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(-1); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(-1); }
  void STDMETHODCALLTYPE Draw(TCanvas*, const TRect&, Integer, Integer, bool, TZorOdudazEviv*) override {}
  Integer STDMETHODCALLTYPE GetWidth() override { return w; }
  Integer STDMETHODCALLTYPE GetHeight() override { return h; }
  bool STDMETHODCALLTYPE IsFullCell() override { return false; }
};

// Puts a blank w by h bitmap into the container under the given name by way of a stream, the form
// LoadFromStream takes. The picture returned belongs to the container's item, so callers must not
// delete it.
THTMLPicture* AddContainerPicture(TPictureContainer* pc, const UnicodeString& name, Integer w, Integer h) {
  TBitmap bmp(w, h);
  TMemoryStream ms;
  bmp.SaveToStream(&ms);
  // Saving leaves the position at the end of the stream; without the rewind the load would start
  // there and find no data.
  ms.SetPosition(0);
  TPictureItem* item = pc->GetItems()->Add();
  item->SetName(name);
  item->GetPicture()->LoadFromStream(&ms);
  return item->GetPicture();
}
}  // namespace

// Runs one table of kinds through the same steps in a single cell, (2, 3) of a single grid. Each
// round must therefore leave the cell as empty as it found it, or the next kind starts from a
// false state.
TEST(CellGraphics, EachKindIsAddedFoundAndRemoved) {
  auto g = BareGrid();
  TImageList images(16, 16);
  TPictureContainer container(nullptr);
  AddContainerPicture(&container, L"logo", 8, 8);
  g->GridImages = &images;
  g->PictureContainer = &container;
  TBitmap bmp(4, 4);
  TPicture pic;
  TFilePicture filePic;
  TIcon icon;
  TSizedInterface obj(10, 10);
  TStringList options;
  options.Add(L"a");
  using G = TZorOdudazEviv;
  // One row per kind. Member function pointers fit the std::function fields because the grid
  // pointer is their first argument. Lambdas that capture do so by reference, so the bitmap,
  // pictures, icon, object and option list above must outlive the loop.
  struct Case {
    const char* name;
    std::function<void(G*, Integer, Integer)> add;
    TCellType kind;
    std::function<bool(G*, Integer, Integer)> has;  // nullptr: the kind has no Has
    std::function<void(G*, Integer, Integer)> remove;
    // Most kinds leave the cell text alone and expect an empty string. The data kinds keep their
    // value in the text: image 2 gives "2", a ticked data check box gives "Y", a data picture
    // gives its name. Rotated text is the cell text as well.
    const wchar_t* textAfterAdd;
  };
  const Case cases[] = {
      {"bitmap", [&](G* g, Integer c, Integer r) { g->AddBitmap(c, r, &bmp, true, haLeft, vaTop); }, ctBitmap,
       &G::HasBitmap, &G::RemoveBitmap, L""},
      {"created bitmap", [](G* g, Integer c, Integer r) { g->CreateBitmap(c, r, false, haLeft, vaTop); }, ctBitmap,
       &G::HasBitmap, &G::RemoveBitmap, L""},
      {"picture", [&](G* g, Integer c, Integer r) { g->AddPicture(c, r, &pic, false, Stretch, 0, haLeft, vaTop); },
       ctPicture, &G::HasPicture, &G::RemovePicture, L""},
      {"file picture",
       [&](G* g, Integer c, Integer r) { g->AddFilePicture(c, r, &filePic, false, noStretch, 0, haLeft, vaTop); },
       ctFilePicture, &G::HasFilePicture, &G::RemoveFilePicture, L""},
      {"icon", [&](G* g, Integer c, Integer r) { g->AddIcon(c, r, &icon, haLeft, vaTop); }, ctIcon, nullptr,
       &G::RemoveIcon, L""},
      {"progress", [](G* g, Integer c, Integer r) { g->AddProgress(c, r, clRed, clWhite); }, ctProgress,
       &G::HasProgress, &G::RemoveProgress, L""},
      {"themed progress", [](G* g, Integer c, Integer r) { g->AddZuvProgress(c, r, 0, 10); }, ctXPProgress,
       nullptr, &G::RemoveZuvProgress, L""},
      {"pie", [](G* g, Integer c, Integer r) { g->AddProgressPie(c, r, clRed, 40); }, ctProgressPie, nullptr,
       &G::RemoveProgressPie, L""},
      {"range", [](G* g, Integer c, Integer r) { g->AddRangeIndicator(c, r, 50, clRed, clGreen, true); },
       ctRangeIndicator, nullptr, &G::RemoveRangeIndicator, L""},
      {"shape", [](G* g, Integer c, Integer r) { g->AddShape(c, r, csCircle, clRed, clBlack, haLeft, vaTop); },
       ctShape, &G::HasShape, &G::RemoveShape, L""},
      {"rating", [](G* g, Integer c, Integer r) { g->AddRating(c, r, 5, clYellow, clGray); }, ctRating,
       &G::HasRating, &G::RemoveRating, L""},
      {"scroll bar", [](G* g, Integer c, Integer r) { g->AddScrollBar(c, r, false); }, ctScrollbar,
       &G::HasScrollBar, &G::RemoveScrollBar, L""},
      {"button", [](G* g, Integer c, Integer r) { g->AddButton(c, r, 30, 16, L"Go", haLeft, vaTop); }, ctButton,
       &G::HasButton, &G::RemoveButton, L""},
      {"bit button", [](G* g, Integer c, Integer r) { g->CreateBitButton(c, r, 30, 16, L"Go", haLeft, vaTop); },
       ctBitButton, &G::HasButton, &G::RemoveBitButton, L""},
      {"image-list image", [](G* g, Integer c, Integer r) { g->AddImageIdx(c, r, 3, haLeft, vaTop); },
       ctImageList, nullptr, &G::RemoveImageIdx, L""},
      {"data image", [](G* g, Integer c, Integer r) { g->AddDataImage(c, r, 2, haLeft, vaTop); }, ctDataImage,
       &G::HasDataImage, &G::RemoveDataImage, L"2"},
      {"data picture", [](G* g, Integer c, Integer r) { g->AddDataPicture(c, r, L"logo", haLeft, vaTop); },
       ctDataPicture, &G::HasDataPicture, &G::RemoveDataPicture, L"logo"},
      {"image strip", [](G* g, Integer c, Integer r) { g->AddMultiImage(c, r, 0, haLeft, vaTop); }, ctImages,
       nullptr, &G::RemoveMultiImage, L""},
      {"rotated", [](G* g, Integer c, Integer r) { g->AddRotated(c, r, 90, L"up"); }, ctRotated, nullptr,
       &G::RemoveRotated, L"up"},
      {"interfaced", [&](G* g, Integer c, Integer r) { g->AddInterfacedCell(c, r, &obj); }, ctInterface, nullptr,
       &G::RemoveInterfacedCell, L""},
      {"check box", [](G* g, Integer c, Integer r) { g->AddCheckBox(c, r, true, false); }, ctCheckBox,
       &G::HasCheckBox, &G::RemoveCheckBox, L""},
      {"data check box", [](G* g, Integer c, Integer r) { g->AddCheckBox(c, r, true, true); }, ctDataCheckBox,
       &G::HasDataCheckBox, &G::RemoveCheckBox, L"Y"},
      {"tri-state check box", [](G* g, Integer c, Integer r) { g->AddCheckBox(c, r, cbGrayed); },
       ctTriStateCheckBox, &G::HasCheckBox, &G::RemoveCheckBox, L""},
      {"radio button", [](G* g, Integer c, Integer r) { g->AddRadioButton(c, r, true); }, ctRadioButton,
       &G::HasRadioButton, &G::RemoveRadioButton, L""},
      {"radio group", [&](G* g, Integer c, Integer r) { g->AddRadio(c, r, 0, 0, &options); }, ctRadio, &G::IsRadio,
       &G::RemoveRadio, L""},
      {"balloon", [](G* g, Integer c, Integer r) { g->AddBalloon(c, r, L"T", L"x", biInfo); }, ctBalloon,
       &G::HasBalloon, &G::RemoveBalloon, L""},
      {"expand sign", [](G* g, Integer c, Integer r) { g->AddExpand(c, r, 60); }, ctExpand, &G::HasExpand,
       &G::RemoveExpand, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.add(g.get(), 2, 3);
    EXPECT_EQ(c.kind, g->GetCellType(2, 3));
    EXPECT_TRUE(g->IsCellGraphic(2, 3, {c.kind}));
    EXPECT_FALSE(g->GetCellEmpty(2, 3));
    // Compared as UnicodeString so that the contents are checked and not the pointer held in the
    // table.
    EXPECT_EQ(UnicodeString(c.textAfterAdd), g->GetCellEx(2, 3));
    // A typed view answers for its own kind only: the other kinds keep
    // other objects, or colours, in the same slots.
    const TCellGraphic* cg = g->GetCellGraphic(2, 3);
    // GetBitmap is the one view that answers for two kinds, since a bit button carries a bitmap
    // too. CreateBitButton must therefore have made one even though the test hands none in.
    EXPECT_EQ(c.kind == ctBitmap || c.kind == ctBitButton, cg->GetBitmap() != nullptr);
    EXPECT_EQ(c.kind == ctIcon, cg->GetIcon() != nullptr);
    EXPECT_EQ(c.kind == ctPicture, cg->GetPicture() != nullptr);
    EXPECT_EQ(c.kind == ctFilePicture, cg->GetFilePicture() != nullptr);
    if (c.has) {
      EXPECT_TRUE(c.has(g.get(), 2, 3));
      // The cell one row below was never given a graphic, so a Has that ignored its coordinates
      // would fail here.
      EXPECT_FALSE(c.has(g.get(), 2, 4));
    }
    // A Remove of another kind leaves the graphic alone.
    if (c.kind == ctShape)
      g->RemoveRating(2, 3);
    else
      g->RemoveShape(2, 3);
    EXPECT_EQ(c.kind, g->GetCellType(2, 3));
    c.remove(g.get(), 2, 3);
    EXPECT_EQ(ctEmpty, g->GetCellType(2, 3));
    // Removal must take the graphic object away, not just reset its kind: GetCellType alone would
    // not show an object left behind.
    EXPECT_EQ(nullptr, g->GetCellGraphic(2, 3));
    // Clears whatever text a data kind or rotated text may have left, because the next row checks
    // the text right after its own add.
    g->SetCellEx(2, 3, UnicodeString());
  }
  // Kinds that need the grid's images or a picture container do nothing without them.
  g->GridImages = nullptr;
  g->PictureContainer = nullptr;
  g->AddImageIdx(1, 1, 0, haLeft, vaTop);
  g->AddDataImage(1, 1, 0, haLeft, vaTop);
  g->AddMultiImage(1, 1, 0, haLeft, vaTop);
  g->AddDataPicture(1, 1, L"logo", haLeft, vaTop);
  EXPECT_EQ(ctEmpty, g->GetCellType(1, 1));
  // The data kinds must give up before they write their value: a "0" or "logo" left in the cell
  // would show up as plain text with no graphic behind it.
  EXPECT_EQ(L"", g->GetCellEx(1, 1));
}

// Checks ownership twice: first through the grid, when a graphic is replaced and removed, then on
// bare TCellGraphic objects as they are destroyed. The tracked object's flag tells whether it was
// freed.
TEST(CellGraphics, ReplacingAGraphicFreesOnlyWhatTheGridCreated) {
  auto g = BareGrid();
  bool gone = false;
  // A handed-in object stays the caller's.
  auto* mine = new TTracked(&gone);
  // The object goes straight into the slot and FCellCreated is not set, which is what marks it as
  // the caller's. The second CreateCellGraphic on this cell then replaces the graphic that holds
  // it.
  g->CreateCellGraphic(1, 1)->FCellBitmap = mine;
  g->GetCellGraphic(1, 1)->FCellType = ctBitmap;
  g->CreateCellGraphic(1, 1);
  EXPECT_FALSE(gone);
  g->RemoveCellGraphic(1, 1, ctNone);
  EXPECT_FALSE(gone);
  delete mine;

  // What a graphic owns goes with it.
  struct Case {
    const char* name;
    TCellType kind;
    bool created;
    Integer angle;
    bool freed;
  };
  // FCellBitmap holds different objects for different kinds, so the kind decides how ownership is
  // read. Bitmaps and radio options follow FCellCreated; image strips and balloons go with the
  // graphic even when that flag is false; a check box goes by FCellAngle, where 1 marks an
  // attached balloon.
  const Case cases[] = {
      {"bitmap handed in", ctBitmap, false, 0, false}, {"bitmap created", ctBitmap, true, 0, true},
      {"image strip", ctImages, false, 0, true},       {"balloon", ctBalloon, false, 0, true},
      {"radio options created", ctRadio, true, 0, true}, {"radio options handed in", ctRadio, false, 0, false},
      {"check box with balloon", ctCheckBox, false, 1, true},
      // A radio button of group rgCol keeps 1 in the balloon mark's field.
      {"radio button of a column group", ctRadioButton, false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool freed = false;
    auto* obj = new TTracked(&freed);
    {
      // The inner scope ends the graphic's life before the flag is read, as the freeing happens in
      // its destructor.
      TCellGraphic cg;
      cg.FCellType = c.kind;
      cg.FCellCreated = c.created;
      cg.FCellAngle = c.angle;
      cg.FCellBitmap = obj;
    }
    EXPECT_EQ(c.freed, freed);
    // Only an object the graphic left alone is deleted here; deleting one that it had already
    // freed would be a double delete.
    if (!freed) delete obj;
  }
}

// With this row selection on, cells of column 0 answer with one graphic that belongs to the grid.
// Freeing it through any single cell would leave the other rows with a dangling pointer.
TEST(CellGraphics, TheSharedRowCheckBoxIsNeverFreedByACell) {
  auto g = BareGrid();
  g->GetMouseActions()->SetHotmailRowSelect(true);
  TCellGraphic* shared = g->GetSharedCellGraphic();
  for (Integer r = 0; r < g->GetRowCount(); ++r) EXPECT_EQ(ctRowCheckBox, g->GetCellType(0, r));
  // Graphics made and freed in column 0 are the cells' own.
  g->AddComment(0, 2, L"note");
  g->AddBitmap(0, 3, nullptr, false, haLeft, vaTop);
  // Row 3 now has a bitmap graphic of its own, and creating again replaces that one. The shared
  // object must not be mistaken for the old graphic.
  g->CreateCellGraphic(0, 3);
  EXPECT_TRUE(g->FreeCellGraphic(0, 3));
  // Row 4 never got a graphic of its own, yet the call still reports true. The checks on row 5
  // that follow show that the shared object survived it.
  EXPECT_TRUE(g->FreeCellGraphic(0, 4));
  EXPECT_EQ(shared, g->GetCellGraphic(0, 5));
  EXPECT_EQ(ctRowCheckBox, g->GetCellGraphic(0, 5)->FCellType);
  // Row 0 tells a partial selection.
  g->SetRowSelect(2, true);
  // Only row 2 is selected, so row 0 shows the partial state as 1 in FCellAngle with FCellBoolean
  // false. Each state is read straight after its own GetCellGraphic call, because a shared object
  // can stand for more than one row and a kept pointer may not describe the row meant.
  EXPECT_EQ(1, g->GetCellGraphic(0, 0)->FCellAngle);
  EXPECT_FALSE(g->GetCellGraphic(0, 0)->FCellBoolean);
  EXPECT_TRUE(g->GetCellGraphic(0, 2)->FCellBoolean);
  EXPECT_FALSE(g->GetCellGraphic(0, 3)->FCellBoolean);
}

TEST(CellGraphics, AnglesAndPictureSizes) {
  // Negative angles are brought up by 360, so -90 is stored as 270 and -360 as 0. A full turn
  // stays 360 and does not fold to 0, which is also where 720 ends up.
  const std::pair<SmallInt, Integer> angles[] = {{-90, 270}, {720, 360}, {360, 360}, {0, 0}, {-360, 0}, {45, 45}};
  for (auto [in, stored] : angles) {
    TCellGraphic cg;
    cg.SetAngle(in);
    EXPECT_EQ(ctRotated, cg.FCellType);
    EXPECT_EQ(stored, cg.FCellAngle) << in;
  }
  struct Case {
    TStretchMode mode;
    // In order: the padding, the picture's width and height, then the width and height of the cell
    // it has to fit.
    Integer padding, pw, ph, cw, rh;
    TPoint size;
  };
  // The ratio modes use the smaller scale of the two sides. For 100 x 50 in 40 x 40 that is 40/100
  // = 0.4, giving 40 x 20; for 10 x 20 in 40 x 30 it is 30/20 = 1.5, giving 15 x 30. Plain Shrink
  // cuts each side on its own, so 100 x 50 becomes 40 x 40. Neither Shrink mode enlarges a picture
  // that fits. The 0 x 0 row guards the division by the picture's size.
  const Case cases[] = {
      {noStretch, 0, 100, 50, 40, 40, TPoint(100, 50)},
      {Stretch, 2, 10, 10, 40, 20, TPoint(38, 18)},  // padding once per side
      {StretchWithAspectRatio, 0, 100, 50, 40, 40, TPoint(40, 20)},
      {StretchWithAspectRatio, 0, 10, 20, 40, 30, TPoint(15, 30)},
      {Shrink, 0, 100, 50, 40, 40, TPoint(40, 40)},
      {Shrink, 0, 10, 10, 40, 40, TPoint(10, 10)},
      {ShrinkWithAspectRatio, 0, 100, 50, 40, 40, TPoint(40, 20)},
      {ShrinkWithAspectRatio, 0, 10, 5, 40, 40, TPoint(10, 5)},
      {StretchWithAspectRatio, 0, 0, 0, 40, 30, TPoint(0, 30)},  // an empty picture
  };
  for (const Case& c : cases) {
    TCellGraphic cg;
    // Picture kinds reuse the general fields: the stretch mode sits in FCellAngle and the padding
    // in FCellIndex. A change to how either field is stored affects the other kinds that use it.
    cg.FCellAngle = c.mode;
    cg.FCellIndex = c.padding;
    TBitmap bmp(c.pw, c.ph);
    const TPoint s = cg.GetPictureSize(c.cw, c.rh, &bmp, false);
    EXPECT_EQ(c.size.X, s.X) << int(c.mode) << " " << c.pw << "x" << c.ph;
    EXPECT_EQ(c.size.Y, s.Y) << int(c.mode) << " " << c.pw << "x" << c.ph;
  }
}

TEST(CellGraphics, KindOperationsReadAndWriteTheirFields) {
  auto g = BareGrid();
  TImageList images(16, 16);
  g->GridImages = &images;
  g->AddImageIdx(1, 1, 3, haLeft, vaTop);
  EXPECT_EQ(3, g->GetCellImageIdx(1, 1));
  // -1 means that the cell has no image index, which keeps it apart from index 0, a valid image.
  EXPECT_EQ(-1, g->GetCellImageIdx(1, 2));
  g->SetImageIdx(1, 1, 5);
  Integer idx = 0;
  EXPECT_TRUE(g->GetImageIdx(1, 1, idx));
  EXPECT_EQ(5, idx);

  g->AddShape(2, 1, csStar, clRed, clBlack, haLeft, vaTop);
  g->SetShapeColor(2, 1, clBlue);
  EXPECT_EQ(clBlue, g->GetShapeColor(2, 1));
  g->SetShapeColor(1, 1, clBlue);  // not a shape: ignored
  EXPECT_EQ(clNone, g->GetShapeColor(1, 1));
  // The colour call above was aimed at an image cell. That the index can still be read shows it
  // did not turn the cell into another kind.
  EXPECT_TRUE(g->GetImageIdx(1, 1, idx));

  g->AddScrollBar(3, 1, false);
  EXPECT_EQ(100, g->GetScrollProp(3, 1).Range);
  EXPECT_EQ(0, g->GetScrollProp(3, 1).PageSize);
  g->SetScrollPosition(3, 1, 7);
  EXPECT_EQ(7, g->GetScrollPosition(3, 1));
  // Cell (2, 1) holds a shape, so the scroll calls answer -1 throughout. A real scroll bar starts
  // with range 100 and page size 0, so -1 cannot be confused with its defaults.
  EXPECT_EQ(-1, g->GetScrollPosition(2, 1));
  EXPECT_EQ(-1, g->GetScrollProp(2, 1).PageSize);
  EXPECT_EQ(-1, g->GetScrollProp(2, 1).Range);

  // Comments ride on any graphic, or on one of their own.
  g->AddComment(2, 1, L"round");
  EXPECT_EQ(ctShape, g->GetCellType(2, 1));
  g->SetComment(4, 4, L"new");
  // With no graphic in the cell, the comment makes one of kind ctNone to carry it. Since
  // SetComment takes no colour, the grid's look supplies it.
  EXPECT_EQ(ctNone, g->GetCellType(4, 4));
  EXPECT_EQ(g->GetControlLook()->GetCommentColor(), g->GetCellGraphic(4, 4)->FCommentColor);
  UnicodeString comment;
  EXPECT_TRUE(g->IsComment(4, 4, comment));
  EXPECT_EQ(L"new", comment);
  g->RemoveComment(4, 4);
  EXPECT_FALSE(g->IsComment(4, 4, comment));
  EXPECT_TRUE(g->GetCellEmpty(4, 4));  // an empty graphic of kind ctNone
  EXPECT_NE(nullptr, g->GetCellGraphic(4, 4));
  // Only the comment is cleared: the shape in (2, 1) must outlive it.
  g->RemoveAllComments();
  EXPECT_EQ(L"", g->GetComment(2, 1));
  EXPECT_EQ(ctShape, g->GetCellType(2, 1));

  // Error markers: a graphic of their own, or the fields of another.
  Integer pos = -1, len = -1;
  // Both values start at -1, so a sum of 0 shows that GetMarker writes its results even for a cell
  // that has no marker.
  g->GetMarker(3, 3, pos, len);
  EXPECT_EQ(0, pos + len);
  g->AddMarker(3, 3, 2, 4);
  // A graphic made just for a marker has kind ctEmpty, unlike one made for a comment, which has
  // ctNone.
  EXPECT_EQ(ctEmpty, g->GetCellGraphic(3, 3)->FCellType);
  g->AddMarker(2, 1, 1, 1);
  g->GetMarker(3, 3, pos, len);
  EXPECT_EQ(2, pos);
  EXPECT_EQ(4, len);
  // The two cells take different paths: the graphic in (3, 3) existed only for its marker and is
  // removed, while the shape in (2, 1) just has its marker fields reset.
  g->RemoveAllMarkers();
  EXPECT_EQ(nullptr, g->GetCellGraphic(3, 3));
  g->GetMarker(2, 1, pos, len);
  EXPECT_EQ(0, pos + len);
  EXPECT_EQ(ctShape, g->GetCellType(2, 1));

  // Buttons keep their caption; a node cell is no button to push.
  g->AddButton(1, 2, 30, 16, L"Go", haLeft, vaTop);
  g->SetButtonText(1, 2, L"Stop");
  EXPECT_EQ(L"Stop", g->GetButtonText(1, 2));
  g->PushButton(1, 2, true);
  EXPECT_TRUE(g->GetCellGraphic(1, 2)->FCellBoolean);
  g->RemoveAllButtons();
  EXPECT_FALSE(g->HasButton(1, 2));

  // A pie's value changes only on a pie.
  g->AddProgressPie(1, 3, clRed, 10);
  g->SetProgressPie(1, 3, 90);
  // A pie keeps its value in FCellAngle, the field that rotated text uses for its angle.
  EXPECT_EQ(90, g->GetCellGraphic(1, 3)->FCellAngle);
  // Unlike the pie and shape setters, SetRotated takes over a cell that holds another kind. The
  // angle goes through the same range rule as SetAngle: -90 + 360 = 270.
  g->SetRotated(1, 3, -90);
  Integer angle = 0;
  EXPECT_TRUE(g->IsRotated(1, 3, angle));
  EXPECT_EQ(270, angle);
}

// Compares the room a graphic claims on screen with the room it claims on paper. The sizes are in
// exact pixels, so the scale must be 1.0 except where a step sets it otherwise.
TEST(CellGraphicSizes, ScreenAndPaper) {
  ShownGrid sg;
  TZorOdudazEviv* g = sg.grid;
  EXPECT_EQ(TPoint(0, 0), g->GetCellGraphicSize(1, 1));
  EXPECT_EQ(TPoint(0, 0), g->GetPrintGraphicSize(1, 1, 100, 20, 1.0));

  // A check box at 150 %: 15 x 1.5 = 22.5, halves to even.
  ASSERT_EQ(15, g->GetControlLook()->GetCheckBoxSize());
  g->FDPIScale = 1.5;
  g->AddCheckBox(1, 1, false, false);
  EXPECT_EQ(TPoint(22, 22), g->GetCellGraphicSize(1, 1));
  // Put back at once, as every size checked from here on is for an unscaled grid.
  g->FDPIScale = 1.0;

  // Five stars whatever the alignments.
  g->AddRating(1, 2, 5, clYellow, clGray);
  g->GetCellGraphic(1, 2)->FCellVAlign = vaFull;
  // The width comes to 18 pixels for each star, 5 x 18 = 90. With vaFull set, a rating that
  // followed its alignment would report the cell's height in place of 16.
  EXPECT_EQ(TPoint(90, 16), g->GetCellGraphicSize(1, 2));

  // A container picture named by the cell text, no stretch, no padding.
  TPictureContainer container(nullptr);
  AddContainerPicture(&container, L"pic", 32, 16);
  g->PictureContainer = &container;
  g->AddDataPicture(1, 3, L"pic", haLeft, vaTop);
  EXPECT_EQ(TPoint(32, 16), g->GetCellGraphicSize(1, 3));
  EXPECT_EQ(TPoint(32, 16), g->GetPrintGraphicSize(1, 3, 100, 100, 1.0));
  // The picture is looked up by the current cell text each time the size is asked for. Changing
  // the text is enough to lose it, and an unknown name gives a zero size.
  g->SetCellEx(1, 3, L"missing");
  EXPECT_EQ(TPoint(0, 0), g->GetCellGraphicSize(1, 3));

  // An interfaced object answers its own size. A 0 takes the cell's size: on
  // screen for both sides, on paper for that side.
  TSizedInterface sized(12, 8), unsized(0, 8);
  g->AddInterfacedCell(2, 1, &sized);
  EXPECT_EQ(TPoint(12, 8), g->GetCellGraphicSize(2, 1));
  g->AddInterfacedCell(2, 2, &unsized);
  // The object answers 0 x 8, and on screen the single 0 discards the 8 as well. On paper only the
  // width is replaced, so the 8 stays.
  EXPECT_EQ(g->CellSize(2, 2), g->GetCellGraphicSize(2, 2));
  EXPECT_EQ(TPoint(g->CellRect(2, 2).Width(), 8), g->GetPrintGraphicSize(2, 2, 50, 50, 1.0));

  // A bitmap beside the text, and under it.
  TBitmap bmp(10, 6);
  g->AddBitmap(3, 1, &bmp, false, haBeforeText, vaTop);
  g->SetCellEx(3, 1, L"text");
  // Beside the text the bitmap claims width only, 10 and 0; under the text it claims height only,
  // 0 and 6. The text shares the other direction, so no extra room is needed there. On paper the
  // same bitmap reports both sides.
  EXPECT_EQ(TPoint(10, 0), g->GetCellGraphicSize(3, 1));
  g->GetCellGraphic(3, 1)->FCellHAlign = haLeft;
  g->GetCellGraphic(3, 1)->FCellVAlign = vaUnderText;
  EXPECT_EQ(TPoint(0, 6), g->GetCellGraphicSize(3, 1));
  EXPECT_EQ(TPoint(10, 6), g->GetPrintGraphicSize(3, 1, 100, 100, 1.0));
  g->GetCellGraphic(3, 1)->FCellHAlign = haFull;
  EXPECT_EQ(g->CellRect(3, 1).Width(), g->GetCellGraphicSize(3, 1).X);

  // Radio buttons, pies and shapes.
  g->AddRadioButton(4, 1, false);
  const Integer rs = g->GetControlLook()->GetRadioSize();
  EXPECT_EQ(TPoint(rs, rs), g->GetCellGraphicSize(4, 1));
  EXPECT_EQ(TPoint(rs, rs), g->GetPrintGraphicSize(4, 1, 50, 50, 1.0));
  g->AddProgressPie(4, 2, clRed, 10);
  EXPECT_EQ(TPoint(20, 20), g->GetCellGraphicSize(4, 2));
  g->AddShape(4, 3, csCircle, clRed, clBlack, haLeft, vaTop);
  // A shape is square and follows the default row height less 4, so the expected value is computed
  // and not fixed.
  const Integer s = g->GetDefaultRowHeight() - 4;
  EXPECT_EQ(TPoint(s, s), g->GetCellGraphicSize(4, 3));
}

// Nothing is painted to place the button: the test writes the position into the graphic by hand
// and checks that ButtonRect reads it back.
TEST(CellGraphics, ButtonRectangleFollowsWherePaintingPutTheButton) {
  ShownGrid sg;
  TZorOdudazEviv* g = sg.grid;
  g->AddButton(1, 1, 30, 16, L"Go", haLeft, vaTop);
  // The offset inside the cell is packed into one number, x in the low 16 bits and y above them: 3
  // + 2 x 65536 = 131075. With a 30 x 16 button the right edge is 3 + 30 = 33 and the bottom 2 +
  // 16 = 18, both from the cell's corner.
  g->GetCellGraphic(1, 1)->FCellValue = 3 + (2 << 16);
  const TRect cell = g->CellRect(1, 1);
  EXPECT_EQ(TRect(cell.Left + 3, cell.Top + 2, cell.Left + 33, cell.Top + 18), g->ButtonRect(1, 1));
  g->GetCellGraphic(1, 1)->FCellVAlign = vaFull;
  g->GetCellGraphic(1, 1)->FCellHAlign = haFull;
  // Full alignment both ways makes the button the whole cell, and the packed offset no longer
  // counts.
  EXPECT_EQ(cell, g->ButtonRect(1, 1));
  EXPECT_EQ(TRect(0, 0, 0, 0), g->ButtonRect(2, 2));
  g->AddExpand(2, 2, 60);
  const TRect c2 = g->CellRect(2, 2);
  // The sign is an 11 x 11 square set 2 pixels in from the top right corner: 13 - 2 = 11 in both
  // directions.
  EXPECT_EQ(TRect(c2.Right - 13, c2.Top + 2, c2.Right - 2, c2.Top + 13), g->ExpandRect(2, 2));
}
