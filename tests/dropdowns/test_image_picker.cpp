// The image picker: items from a folder of picture files and from an image
// list, choosing with keys, clicks and the wheel, cancelling, and the
// chosen image painted in the edit; the control drop-down hosting a
// control of the application.
#include "DropDownTestUtil.h"

#include "common/TestUtil.h"
#include "dropdowns/ZuvControlDropDown.h"
#include "dropdowns/ZuvImagePickerDropDown.h"
#include "vcl/ImgList.h"
#include "vcl/Jpeg.h"
#include "vcl/PngImage.h"

using namespace DropDownTest;

namespace {
// A bitmap of one colour, owned by the caller. The default width of 12 is what the folder test
// expects of the loaded images.
std::unique_ptr<TBitmap> Filled(TColor c, int w = 12, int h = 10) {
  auto b = std::make_unique<TBitmap>(w, h);
  b->GetCanvas()->GetBrush()->SetColor(c);
  b->GetCanvas()->FillRect(TRect(0, 0, w, h));
  return b;
}

// A folder with a bitmap, a PNG, a JPEG, a damaged JPEG, a text file and a
// subfolder whose name matches the pattern.
UnicodeString PictureFolder() {
  const UnicodeString dir = TestUtil::TempDir();
  Filled(clRed)->SaveToFile(dir + L"red.bmp");
  TPngImage png;
  png.Assign(Filled(clLime).get());
  png.SaveToFile(dir + L"lime.png");
  TJPEGImage jpg;
  jpg.Assign(Filled(clBlue).get());
  jpg.SaveToFile(dir + L"blue.jpg");
  // The damaged file is made from the good JPEG, so it still begins like one and cannot be told
  // apart by its name or its first bytes. Cutting it to a third and overwriting every seventh byte
  // from 200 on spoils the rest.
  std::string broken = TestUtil::ReadFile(dir + L"blue.jpg");
  broken.resize(broken.size() / 3);
  for (size_t i = 200; i < broken.size(); i += 7) broken[i] = '\x55';
  TestUtil::WriteFile(dir + L"broken.jpg", broken);
  TestUtil::WriteFile(dir + L"notes.txt", "not a picture");
  // A directory matches "*.png" as well, so a search that looks at names only would take it for a
  // picture.
  CreateDirectoryW((dir + L"folder.png").c_str(), nullptr);
  return dir;
}

// Counts OnChange and OnSelect separately and starts with the focus on the picker. The second edit
// is there to take the focus away.
struct PickerFixture {
  ShownForm form{400, 300};
  TZuvImagePickerDropDown* dd;
  TEdit* other;
  int changes = 0, selects = 0;
  PickerFixture() {
    dd = Make<TZuvImagePickerDropDown>(form.get());
    dd->SetBounds(20, 20, 120, 24);
    dd->OnChange = [this](TObject*) { ++changes; };
    dd->OnSelect = [this](TObject*) { ++selects; };
    other = Make<TEdit>(form.get());
    other->SetBounds(20, 250, 80, 21);
    dd->SetFocus();
    Pump();
  }
  // Closes an open popup while the form member still exists.
  ~PickerFixture() {
    if (dd->GetDroppedDown()) dd->HideDropDown(true);
    Pump();
  }
  // A failed ASSERT_TRUE leaves only this helper; the calling test goes on.
  void Open() {
    PostKey(dd->GetHandle(), VK_F4);
    ASSERT_TRUE(PopupOpen(dd));
  }
  // WM_MOUSEWHEEL carries screen coordinates, hence the window rectangle and not client positions.
  // A negative delta in the high word turns the wheel down.
  void Wheel(HWND h, bool down) {
    RECT r{};
    GetWindowRect(h, &r);
    PostMessageW(h, WM_MOUSEWHEEL, MAKEWPARAM(0, down ? -WHEEL_DELTA : WHEEL_DELTA),
                 MAKELPARAM(r.left + 5, r.top + 5));
    Pump();
  }
};

// Sorted, so that the comparison does not depend on the order in which the folder lists its files.
std::vector<std::wstring> Captions(TZuvImagePickerDropDown* dd) {
  std::vector<std::wstring> c;
  for (Integer i = 0; i < dd->GetItems()->GetCount(); ++i) c.push_back(dd->GetItems()->GetItems(i)->GetCaption());
  std::sort(c.begin(), c.end());
  return c;
}
}  // namespace

TEST(ImagePicker, FillsFromAFolderOfPicturesAndLeavesOutWhatIsNone) {
  const UnicodeString dir = PictureFolder();
  {
    // Makes sure the damaged file really cannot be loaded; otherwise its absence from the items
    // below would prove nothing.
    TPicture p;
    EXPECT_THROW(p.LoadFromFile(dir + L"broken.jpg"), EInvalidGraphic) << "the damaged file is refused";
  }
  PickerFixture f;
  f.dd->AddImagesFromFolder(dir + L"*.*", true);
  // Of the six entries in the folder, the damaged JPEG, the text file and the subfolder are left
  // out, and none of them stops the others from loading.
  EXPECT_EQ(Captions(f.dd), (std::vector<std::wstring>{L"blue.jpg", L"lime.png", L"red.bmp"}));
  for (Integer i = 0; i < f.dd->GetItems()->GetCount(); ++i)
    EXPECT_EQ(f.dd->GetItems()->GetItems(i)->GetImage()->GetWidth(), 12) << i;
  // Without captions, and with a pattern for one kind only.
  f.dd->GetItems()->Clear();
  f.dd->AddImagesFromFolder(dir + L"*.png", false);
  ASSERT_EQ(f.dd->GetItems()->GetCount(), 1) << "the folder named like a picture is no item";
  EXPECT_TRUE(f.dd->GetItems()->GetItems(0)->GetCaption().empty());
  // A folder that does not exist adds nothing and leaves the item already there.
  f.dd->AddImagesFromFolder(dir + L"missing\\*.*", true);
  EXPECT_EQ(f.dd->GetItems()->GetCount(), 1);

  // The picker stays usable: a click in the popup chooses and closes.
  f.dd->GetItems()->Clear();
  f.dd->AddImagesFromFolder(dir + L"*.*", true);
  f.Open();
  TZuvCustomItemSelector* sel = f.dd->GetItemSelector();
  ASSERT_EQ(sel->GetItems()->GetCount(), 3);
  // Item rectangles are relative to the panel, so the click goes to the panel's window and not to
  // the selector's.
  const TRect r = sel->GetPanel()->GetItemRect(1);
  PostClick(sel->GetPanel()->GetHandle(), r.Left + 3, r.Top + 3);
  EXPECT_FALSE(PopupOpen(f.dd));
  EXPECT_EQ(f.dd->GetItemIndex(), 1);
  EXPECT_EQ(f.selects, 1);
}

TEST(ImagePicker, FillsFromTheImageListAndSelectsByImageIndex) {
  PickerFixture f;
  TImageList images(16, 16);
  // The image indexes follow this order: 0 is red, 1 lime, 2 blue, 3 yellow and 4 fuchsia.
  for (TColor c : {clRed, clLime, clBlue, clYellow, clFuchsia}) images.Add(Filled(c, 16, 16).get(), nullptr);
  f.dd->AddImagesFromImageList();
  EXPECT_EQ(f.dd->GetItems()->GetCount(), 0) << "no list, no items";
  f.dd->SetImages(&images);
  f.dd->AddImagesFromImageList();
  // A second call appends and does not replace, giving 5 + 5 = 10 items; item 7 then shows image 7
  // - 5 = 2.
  f.dd->AddImagesFromImageList();
  ASSERT_EQ(f.dd->GetItems()->GetCount(), 10);
  EXPECT_EQ(f.dd->GetItems()->GetItems(7)->GetImageIndex(), 2);
  // Items 3 and 8 both have image 3; the first match is selected.
  f.dd->SetImageIndex(3);
  EXPECT_EQ(f.dd->GetItemIndex(), 3);
  EXPECT_EQ(f.dd->GetImageIndex(), 3);
  EXPECT_EQ(f.changes, 1);
  // The argument is an image index, not an item index: item 7 exists, but no item has image 7, so
  // the selection is cleared.
  f.dd->SetImageIndex(7);
  EXPECT_EQ(f.dd->GetItemIndex(), -1);
  EXPECT_EQ(f.dd->GetImageIndex(), -1);
  f.dd->SetItemIndex(10);
  EXPECT_EQ(f.dd->GetItemIndex(), -1) << "beyond the items: ignored";

  // The chosen image shows centred in the edit.
  f.dd->SetImageIndex(1);
  f.other->SetFocus();
  f.dd->Invalidate();
  Pump();
  const TRect er = f.dd->GetEditRect();
  HDC dc = GetWindowDC(f.dd->GetHandle());
  // The image is centred, so the middle pixel of the edit rectangle has to show its colour, here
  // lime for image 1.
  const COLORREF c = GetPixel(dc, er.Left + er.Width() / 2, er.Top + er.Height() / 2);
  ReleaseDC(f.dd->GetHandle(), dc);
  EXPECT_EQ(TColor(c), clLime);
}

TEST(ImagePicker, KeysMoveByRowsAndEscRestoresTheItemOfTheOpening) {
  PickerFixture f;
  // Items with an odd index are captioned "Odd1", "Odd3" and so on, the others "Even", so the
  // letter search below can be checked by the parity of the index.
  for (int i = 0; i < 10; ++i) f.dd->GetItems()->Add()->SetCaption(i % 2 ? L"Odd" + std::to_wstring(i) : L"Even");
  // Ten items in four columns make the rows 0-3, 4-7 and 8-9. Down goes 1, 5, 9, and the next step
  // would be 13, which does not exist.
  f.dd->SetColumns(4);
  f.dd->SetItemIndex(1);
  f.Open();
  // This handle is used again after the popup was closed and reopened, so the selector has to keep
  // its window in between.
  HWND sel = f.dd->GetItemSelector()->GetHandle();
  PostKey(sel, VK_DOWN);
  EXPECT_EQ(f.dd->GetItemIndex(), 5) << "one row down is four items on";
  EXPECT_TRUE(PopupOpen(f.dd)) << "browsing keeps the popup open";
  PostKey(sel, VK_DOWN);
  EXPECT_EQ(f.dd->GetItemIndex(), 9);
  PostKey(sel, VK_DOWN);
  EXPECT_EQ(f.dd->GetItemIndex(), 9) << "no row below";
  PostKey(sel, VK_HOME);
  EXPECT_EQ(f.dd->GetItemIndex(), 0);
  PostKey(sel, VK_ESCAPE);
  EXPECT_FALSE(PopupOpen(f.dd));
  EXPECT_EQ(f.dd->GetItemIndex(), 1) << "the item chosen before the popup opened";

  // Closed: the arrows step item by item; letters search the captions.
  HWND edit = f.dd->GetHandle();
  PostKey(edit, VK_DOWN);
  EXPECT_EQ(f.dd->GetItemIndex(), 2);
  PostKey(edit, VK_END);
  EXPECT_EQ(f.dd->GetItemIndex(), 9);
  f.Open();
  // The remainder is 1 only for an odd item; with nothing selected, -1 % 2 is -1 and the check
  // fails too.
  PostKey(sel, 'O');
  EXPECT_EQ(f.dd->GetItemSelector()->GetItemIndex() % 2, 1) << "an item whose caption starts with O";
  PostKey(sel, VK_RETURN);
  EXPECT_FALSE(PopupOpen(f.dd));
}

TEST(ImagePicker, TheWheelMovesTheSelectionOnlyOnceThePopupWasFilled) {
  PickerFixture f;
  for (int i = 0; i < 4; ++i) f.dd->GetItems()->Add()->SetCaption(L"Item" + std::to_wstring(i));
  f.Wheel(f.dd->GetHandle(), true);
  EXPECT_EQ(f.dd->GetItemIndex(), -1) << "the selector is empty before the first opening";
  f.Open();
  // Opening fills the selector, and Esc closes it again without choosing, so the wheel starts from
  // -1.
  PostKey(f.dd->GetItemSelector()->GetHandle(), VK_ESCAPE);
  f.changes = f.selects = 0;
  f.Wheel(f.dd->GetHandle(), true);
  // Two notches go from -1 to 0 and then to 1, and each raises both OnChange and OnSelect with the
  // popup closed.
  f.Wheel(f.dd->GetHandle(), true);
  EXPECT_EQ(f.dd->GetItemIndex(), 1);
  EXPECT_EQ(f.changes, 2);
  EXPECT_EQ(f.selects, 2);
  EXPECT_FALSE(PopupOpen(f.dd));
}

TEST(ControlDropDown, HostsTheApplicationsControlInThePopup) {
  ShownForm form{400, 300};
  auto* dd = Make<TZuvControlDropDown>(form.get());
  dd->SetBounds(20, 20, 120, 21);
  auto* first = Make<TListBox>(form.get());
  first->SetBounds(200, 20, 100, 80);
  first->GetItems()->Add(L"One");
  int appKeys = 0;
  // The application's own key handler must still be called for Esc, although the drop-down uses
  // the same key to close.
  first->OnKeyDown = [&](TObject*, Word&, TShiftState) { ++appKeys; };
  // Moves the list box from the form into the popup's form right away, without waiting for the
  // first opening.
  dd->SetControl(first);
  EXPECT_EQ(first->GetParent(), dd->GetDropDownForm()) << "in the popup at once";
  dd->SetFocus();
  Pump();
  PostKey(dd->GetHandle(), VK_F4);
  ASSERT_TRUE(PopupOpen(dd));
  EXPECT_TRUE(first->Focused());
  PostKey(first->GetHandle(), VK_ESCAPE);
  EXPECT_FALSE(PopupOpen(dd)) << "Esc in the control reaches the drop-down";
  EXPECT_EQ(appKeys, 1);

  // A second control takes the place of the first.
  auto* second = Make<TEdit>(form.get());
  // The replaced control is given back without alignment and hidden, so it does not cover the new
  // one or fill its parent.
  dd->SetControl(second);
  EXPECT_EQ(first->GetAlign(), alNone);
  EXPECT_FALSE(first->GetVisible());
  EXPECT_EQ(dd->GetControl(), second);
  // Freeing it leaves the drop-down without control; it still opens.
  delete second;
  EXPECT_EQ(dd->GetControl(), nullptr);
  PostKey(dd->GetHandle(), VK_F4);
  EXPECT_TRUE(PopupOpen(dd));
  dd->HideDropDown(true);
  Pump();
}

TEST(ControlDropDown, AControlFromAFormFileMovesIntoThePopupWhenLoaded) {
  ShownForm form{400, 300};
  auto* dd = Make<TZuvControlDropDown>(form.get());
  auto* list = Make<TListBox>(form.get());
  list->SetBounds(200, 20, 100, 80);
  // In design mode SetControl only remembers the control and does not change its parent.
  dd->SetDesigning(true, false);
  dd->SetControl(list);
  EXPECT_EQ(list->GetParent(), form.get()) << "a designer leaves it where it is";
  dd->SetDesigning(false, false);
  // Sets the loading state by hand, as it is while a form file is read. Loaded then has to make
  // the move that SetControl left out.
  dd->IncludeComponentState(csLoading);
  dd->Loaded();
  EXPECT_EQ(list->GetParent(), dd->GetDropDownForm());
}
