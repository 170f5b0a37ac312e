// Pictures and form controls inside mini-HTML.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "test_html_fixture.h"

using namespace htmltest;
using namespace RazHTMLE;

namespace {

const COLORREF kWhite = RGB(255, 255, 255);

// A picture container of fake pictures that records where they are drawn.
struct FakePic {
  // w and h are what the Info hook reports; a width of 0 makes that hook answer false. draws and
  // stretched grow by one entry per drawing call, in step with each other.
  int w, h;
  bool animated = false;
  int maxW = 0, maxH = 0;
  std::vector<TRect> draws;
  std::vector<bool> stretched;
};

struct FakeContainer {
  std::map<UnicodeString, FakePic> pics;
};

// The hooks are shared by the whole process, so each test replaces them in SetUp and TearDown
// restores the saved set, even after a failed assertion. Tests fill container_ and pass Pc() in
// their options to reach it.
class PictureHooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = PictureHooks();
    PictureHooks().FindInContainer = [](TPictureContainer* pc, const UnicodeString& name) -> void* {
      // Undoes the cast made in Pc(); the pointer refers to a FakeContainer and must not be used
      // as a real TPictureContainer.
      auto* c = reinterpret_cast<FakeContainer*>(pc);
      auto it = c->pics.find(name);
      // Hands out the address of the map's own element, so what Draw records is visible to the
      // test afterwards. Adding further pictures to a std::map does not move it.
      return it == c->pics.end() ? nullptr : &it->second;
    };
    PictureHooks().Info = [](void* p, TRazPictureInfo& info) {
      auto* f = static_cast<FakePic*>(p);
      info.Width = f->w;
      info.Height = f->h;
      info.Animated = f->animated;
      info.MaxWidth = f->maxW;
      info.MaxHeight = f->maxH;
      return f->w > 0;
    };
    PictureHooks().Draw = [](void* p, HDC dc, const TRect& r, bool stretch) {
      auto* f = static_cast<FakePic*>(p);
      // Records the rectangle and then fills it with red, so a test can check either the call or
      // the pixels.
      f->draws.push_back(r);
      f->stretched.push_back(stretch);
      HBRUSH b = CreateSolidBrush(RGB(255, 0, 0));
      RECT rc = r;
      FillRect(dc, &rc, b);
      DeleteObject(b);
    };
  }
  void TearDown() override { PictureHooks() = saved_; }
  TPictureContainer* Pc() { return reinterpret_cast<TPictureContainer*>(&container_); }
  FakeContainer container_;

 private:
  TRazPictureHooks saved_;
};

// Builds a list with one solid red image; the caller destroys it.
HIMAGELIST RedImageList(int size) {
  HIMAGELIST il = ImageList_Create(size, size, ILC_COLOR32, 1, 1);
  HDC screen = GetDC(nullptr);
  HDC mdc = CreateCompatibleDC(screen);
  // The bitmap is made from the screen DC because a new memory DC holds a monochrome bitmap and
  // would give another one.
  HBITMAP bmp = CreateCompatibleBitmap(screen, size, size);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(mdc, bmp);
  RECT r{0, 0, size, size};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(mdc, &r, red);
  DeleteObject(red);
  // The bitmap has to be out of the DC before ImageList_Add may use it. The list keeps a copy, so
  // the bitmap can be deleted afterwards.
  SelectObject(mdc, old);
  DeleteDC(mdc);
  ImageList_Add(il, bmp, nullptr);
  DeleteObject(bmp);
  return il;
}

}  // namespace

TEST(HTMLImages, ImageListPictures) {
  Surface s;
  HIMAGELIST il = RedImageList(16);
  Opt o;
  o.images = il;
  const Out m = Measure(s, L"<img src=\"idx:0\">", o);
  // An image takes its own width plus a gap of 2 pixels.
  EXPECT_EQ(m.xs, 16 + 2);
  EXPECT_EQ(m.ys, Max(16, s.Gh()));
  Html(s, L"<img src=\"idx:0\">x", o);
  // One pixel of the gap lies to the left, so the image fills columns 1 to 16 and all 16 * 16 =
  // 256 pixels are red.
  EXPECT_EQ(s.Count(RGB(255, 0, 0), TRect(1, 0, 17, 16)), 256);
  // No image list, or an index outside it: only the 2-pixel gap.
  EXPECT_EQ(Measure(s, L"<img src=\"idx:0\">").xs, 2);
  EXPECT_EQ(Measure(s, L"<img src=\"idx:5\">", o).xs, 2);
  // An image inside a link is hit-tested.
  const Out h = HitTest(s, L"<a href=\"go\"><img src=\"idx:0\"></a>", 8, 8, o);
  // The point (8, 8) lies within the image, which is the only content of the link.
  EXPECT_TRUE(h.result);
  EXPECT_EQ(h.anchor, L"go");
  ImageList_Destroy(il);
}

TEST_F(PictureHooksTest, NamedPicturesAreSizedAndPlaced) {
  container_.pics[L"PIC"] = FakePic{100, 40};
  Surface s;
  Opt o;
  o.pc = Pc();
  // Only WIDTH: the height follows the aspect ratio (names are upper-cased).
  Html(s, L"<img src=\"pic\" width=\"50\">", o);
  ASSERT_EQ(container_.pics[L"PIC"].draws.size(), 1u);
  // 50 wide out of 100 by 40 gives a height of 40 * 50 / 100 = 20.
  EXPECT_EQ(container_.pics[L"PIC"].draws[0], Bounds(1, 0, 50, 20));
  EXPECT_TRUE(container_.pics[L"PIC"].stretched[0]);
  // The reverse way, 100 * 20 / 40 = 50 wide. With both sizes given, as in the next check, the
  // aspect ratio is not kept.
  EXPECT_EQ(Measure(s, L"<img src=\"pic\" height=\"20\">", o).xs, 50 + 2);
  EXPECT_EQ(Measure(s, L"<img src=\"pic\" width=\"30\" height=\"30\">", o).xs, 30 + 2);
  const Out own = Measure(s, L"<img src=\"pic\">", o);
  EXPECT_EQ(own.xs, 102);
  EXPECT_EQ(own.ys, 40);
  // Unknown names take no room but the gap.
  EXPECT_EQ(Measure(s, L"<img src=\"nope\">", o).xs, 2);
  // Image-list names are not looked up in the container as well.
  container_.pics[L"IDX:0"] = FakePic{10, 10};
  // Registers the name both with and without its prefix, so a fallback to the container would show
  // up as a width other than the bare gap of 2.
  container_.pics[L"0"] = FakePic{10, 10};
  EXPECT_EQ(Measure(s, L"<img src=\"idx:0\">", o).xs, 2);
}

TEST_F(PictureHooksTest, PlacementOnTheLine) {
  container_.pics[L"BIG"] = FakePic{200, 10};
  container_.pics[L"MID"] = FakePic{60, 10};
  Surface s;
  Opt o;
  o.pc = Pc();
  // At 81 pixels the line is narrower than the 200-pixel picture but wider than the 60-pixel one,
  // which fits alone but not behind six letters.
  o.rect = TRect(0, 0, 81, 200);
  // Wider than the whole line: stays on the line, no object break.
  EXPECT_EQ(Measure(s, L"a<img src=\"big\">", o).ys, s.Gh());
  // Narrower than the line but not fitting behind the text: next line.
  EXPECT_EQ(Measure(s, L"aaaaaa<img src=\"mid\">", o).ys, s.Gh() + Max(10, s.Gh()));
}

TEST_F(PictureHooksTest, FloatingPicturesNarrowTheFollowingLines) {
  container_.pics[L"PIC"] = FakePic{40, 40};
  Surface s;
  Opt o;
  o.pc = Pc();
  // Each letter gets its own line. The line from gh to 2 * gh still lies beside the picture, and
  // the last check relies on three lines being taller than its 40 pixels.
  const UnicodeString text = L"<img src=\"pic\" float=\"LEFT\">a<br>b<br>c<br>d<br>e<br>f";
  Html(s, text, o);
  const int gh = s.Gh();
  // Lines beside the picture start right of it; the picture is 40 high.
  EXPECT_EQ(s.NotCount(kWhite, TRect(41, gh, 43, 2 * gh)), 0);
  // The picture ends at column 40, so text beside it may begin at 43, behind the gap.
  EXPECT_GT(s.NotCount(kWhite, TRect(43, gh, 60, 2 * gh)), 0);
  EXPECT_EQ(s.Count(RGB(255, 0, 0), TRect(1, 0, 41, 40)), 40 * 40);
  // Below it the lines start at the left edge again.
  EXPECT_GT(s.NotCount(kWhite, TRect(1, 3 * gh, 12, 6 * gh)), 0);
}

TEST_F(PictureHooksTest, AlignedPicturesLiftTheText) {
  container_.pics[L"PIC"] = FakePic{20, 40};
  Surface plain, top;
  Opt o;
  o.pc = Pc();
  Html(plain, L"<img src=\"pic\">MMMM", o);
  Html(top, L"<img src=\"pic\" align=\"top\">MMMM", o);
  // 60 stands for no text found. The scan runs upwards, so the last row stored is the topmost one
  // with ink, and starting at column 25 keeps the 20-pixel picture out of it.
  int plainTop = 60, topTop = 60;
  for (int y = 59; y >= 0; --y) {
    if (plain.NotCount(kWhite, TRect(25, y, 200, y + 1)) > 0) plainTop = y;
    if (top.NotCount(kWhite, TRect(25, y, 200, y + 1)) > 0) topTop = y;
  }
  EXPECT_GT(plainTop, 20);  // at the bottom of the 40-pixel line
  EXPECT_LT(topTop, 10);    // lifted to the top
}

TEST_F(PictureHooksTest, AnimatedPicturesGetTheStartingBackground) {
  FakePic anim{20, 20};
  anim.animated = true;
  // The largest frame is bigger than the current one, which makes the two areas distinguishable.
  anim.maxW = 30;
  anim.maxH = 30;
  container_.pics[L"ANI"] = anim;
  Surface s;
  HBRUSH lime = CreateSolidBrush(RGB(0, 255, 0));
  // The brush selected on entry supplies the background colour, so it has to be in the DC before
  // Html is called.
  HGDIOBJ old = SelectObject(s.dc, lime);
  Opt o;
  o.pc = Pc();
  Html(s, L"<img src=\"ani\">", o);
  // The lime brush must leave the DC before it is deleted.
  SelectObject(s.dc, old);
  DeleteObject(lime);
  // The largest frame's area in the start colour, the frame over it.
  EXPECT_EQ(s.Count(RGB(0, 255, 0), TRect(1, 0, 31, 30)), 30 * 30 - 20 * 20);
  // The width is that of the largest frame, 30 + 2, not of the current 20-pixel one.
  EXPECT_EQ(Measure(s, L"<img src=\"ani\">", o).xs, 32);
}

TEST(HTMLImages, PrintingGoesThroughADeviceIndependentBitmap) {
  Surface s;
  HIMAGELIST il = RedImageList(8);
  Opt o;
  o.images = il;
  o.print = true;
  // The resolution factor scales the image: 8 by 8 becomes 16 by 16 on the output.
  o.res = 2.0;
  Html(s, L"<img src=\"idx:0\">", o);
  EXPECT_EQ(s.Count(RGB(255, 0, 0)), 16 * 16);
  ImageList_Destroy(il);
}

TEST(HTMLControls, SizesOfTheControls) {
  Surface s;
  struct Case {
    const wchar_t* markup;
    int xs, ys;
  } cases[] = {
      {L"<control type=\"COMBO\" id=\"c\" width=\"100\" value=\"x\">", 100, 25},
      {L"<control type=\"EDIT\" id=\"e\" width=\"80\" value=\"x\">", 80, Max(23, s.Gh() + 10)},
      {L"<control type=\"BUTTON\" id=\"b\" width=\"60\" value=\"Go\">", 60, 25},
      {L"<control type=\"CHECK\" id=\"k\" width=\"60\" value=\"true\">", 16, 16},
      {L"<control type=\"RADIO\" id=\"r\" width=\"60\" value=\"true\">", 16, 16},
      {L"<control type=\"EDIT\" id=\"n\" value=\"no width\">", 0, s.Gh()},
      {L"<control type=\"EDIT\" id=\"n\" width=\"wide\">", 0, s.Gh()},
  };
  // Edit fields grow with the font, from a minimum of 23 up to the text height plus 10, while
  // check boxes and radio buttons stay 16 by 16 whatever WIDTH says. A width that is missing or
  // not a number leaves the control without any width, and only the line height remains.
  for (const auto& c : cases) {
    // Drawing lays the controls out with their final sizes.
    const Out d = Html(s, c.markup);
    EXPECT_EQ(d.xs, c.xs) << WideToUtf8(c.markup);
    EXPECT_EQ(d.ys, c.ys) << WideToUtf8(c.markup);
  }
}

TEST(HTMLControls, CheckBoxesDrawTheirState) {
  Surface on, off, on2;
  Html(on, L"<control type=\"CHECK\" id=\"k\" width=\"20\" value=\"true\">");
  Html(on2, L"<control type=\"CHECK\" id=\"k\" width=\"20\" value=\"TrUe\">");
  Html(off, L"<control type=\"CHECK\" id=\"k\" width=\"20\" value=\"false\">");
  const TRect box(0, 0, 20, 20);
  EXPECT_GT(off.NotCount(kWhite, box), 0);
  // The set box shows more ink than the empty one, because the mark adds to the frame that both
  // have. The equal count below shows that the case of the value does not matter.
  EXPECT_GT(on.NotCount(kWhite, box), off.NotCount(kWhite, box));
  EXPECT_EQ(on.NotCount(kWhite, box), on2.NotCount(kWhite, box));
}

TEST(HTMLControls, HitTestingByPointAndById) {
  Surface s;
  const UnicodeString form =
      L"A <control type=\"EDIT\" id=\"e1\" width=\"50\" value=\"one\"> "
      L"<control type=\"COMBO\" id=\"e2\" width=\"60\" value=\"two\">";
  Opt o;
  // With the point at (-1, -1) no control can be hit by position, so the id alone has to find it.
  o.cid = L"e2";
  const Out byId = HitTest(s, form, -1, -1, o);
  EXPECT_TRUE(byId.result);
  // A hit on a control is reported with the fixed anchor text ctrl; its id, value and type come in
  // their own fields.
  EXPECT_EQ(byId.anchor, L"ctrl");
  EXPECT_EQ(byId.cid, L"e2");
  EXPECT_EQ(byId.cv, L"two");
  EXPECT_EQ(byId.ct, L"COMBO");
  // The second control follows the first text, the 50-pixel edit field and one space; the line
  // itself starts at x = 1.
  const int x0 = s.Extent(L"A ").cx + 50 + s.Extent(L" ").cx;
  EXPECT_EQ(byId.ctrl.Left, 1 + x0);
  EXPECT_EQ(byId.ctrl.Width(), 60);
  EXPECT_EQ(byId.ctrl.Height(), 25);

  // Ten pixels into the edit field, clear of its left border.
  const int ex = 1 + s.Extent(L"A ").cx + 10;
  const Out byPoint = HitTest(s, form, ex, 10);
  EXPECT_TRUE(byPoint.result);
  EXPECT_EQ(byPoint.cid, L"e1");
  EXPECT_EQ(byPoint.cv, L"one");
  EXPECT_EQ(byPoint.ct, L"EDIT");

  // The form takes a single line, so a point at y = 100 is below everything.
  const Out miss = HitTest(s, form, 2, 100);
  EXPECT_FALSE(miss.result);
  EXPECT_EQ(miss.cid, L"");
  // Drawing clears the control id on entry.
  Opt d;
  // The id names an existing control, so the empty result is due to the clearing and not to a
  // failed search.
  d.cid = L"e2";
  EXPECT_EQ(Html(s, form, d).cid, L"");
}

TEST(HTMLControls, EditFieldsShowTheirValue) {
  Surface plain, pw;
  Html(plain, L"<control type=\"EDIT\" id=\"e\" width=\"80\" value=\"WWW\">");
  Html(pw, L"<control type=\"PASSWORD\" id=\"e\" width=\"80\" value=\"WWW\">");
  EXPECT_GT(plain.NotCount(kWhite, TRect(0, 0, 80, 30)), 0);
  // Both fields have the same size and value, so a different amount of ink means that the password
  // text is drawn in another way.
  EXPECT_NE(plain.NotCount(kWhite, TRect(0, 0, 80, 30)), pw.NotCount(kWhite, TRect(0, 0, 80, 30)));
}

TEST(HTMLObjects, PrintBitmapStretchesThroughADib) {
  Surface s;
  HDC screen = GetDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(screen, 4, 4);
  HDC mdc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(mdc, bmp);
  RECT r{0, 0, 4, 4};
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(mdc, &r, blue);
  DeleteObject(blue);
  // The bitmap is taken out of the helper DC before it is handed on, since a bitmap can be
  // selected into only one DC at a time.
  SelectObject(mdc, old);
  DeleteDC(mdc);
  PrintBitmap(s.dc, Bounds(10, 10, 20, 12), bmp);
  // The two counts are the same, so the 4 by 4 source fills the 20 by 12 target completely and
  // nothing is painted outside it.
  EXPECT_EQ(s.Count(RGB(0, 0, 255)), 20 * 12);
  EXPECT_EQ(s.Count(RGB(0, 0, 255), Bounds(10, 10, 20, 12)), 20 * 12);
  PrintBitmap(s.dc, Bounds(0, 0, 5, 5), nullptr);  // nothing, no crash
  DeleteObject(bmp);
}

TEST(HTMLObjects, SystemIconsHaveTheSystemSize) {
  Surface s;
  const TSize small = SysImage(s.dc, 0, 0, L"x.txt", false, false, false, 1.0);
  const TSize large = SysImage(s.dc, 0, 0, L"x.txt", true, false, false, 1.0);
  EXPECT_GT(small.cx, 0);
  // Only the order of the sizes is checked, because the actual ones depend on the system.
  EXPECT_GE(large.cx, small.cx);
  // An empty file name has no icon and takes no width.
  EXPECT_EQ(SysImage(s.dc, 0, 0, L"", false, true, false, 1.0).cx, 0);
}

TEST(HTMLImages, DrawWhateverOrderTheUnitsAreLinkedIn) {
  // Two programs link the renderer and the picture units in opposite orders
  // and draw an image tag; each reports by its exit code.
  wchar_t self[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
  ASSERT_GT(n, 0u);
  UnicodeString dir(self, n);
  // Keeps the folder with its trailing separator; both programs are expected next to the test
  // program.
  dir.erase(dir.find_last_of(L"\\/") + 1);
  for (const wchar_t* name : {L"render_linkorder_a.exe", L"render_linkorder_b.exe"}) {
    // The quotes keep a path with spaces together as one argument.
    UnicodeString cmd = L"\"" + dir + name + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        << WideToUtf8(cmd);
    // The wait is limited to a minute so that a program which hangs fails the test instead of
    // blocking it. A program still running then has no exit code of 0 either.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pi.hProcess, 60000));
    // Preset to a failing value, so a failed query cannot pass for success.
    DWORD code = 99;
    GetExitCodeProcess(pi.hProcess, &code);
    EXPECT_EQ(0u, code) << WideToUtf8(name);
    // CreateProcessW returns a thread handle and a process handle, and both have to be closed.
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
}
