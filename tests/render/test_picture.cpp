// Picture classes: format sniffing, loading real files of each kind through
// GDI+, drawing, GIF frames, the picture cache and the picture container.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../common/TestUtil.h"
#include "test_picture_samples.h"
#include "render/GDIPicture.h"
#include "render/PictureContainer.h"
#include "render/RazHTMLE.h"
#include "vcl/PngImage.h"

using namespace GDIPicture;

namespace {

std::string Bytes(const unsigned char* p, size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }

std::string SaveGraphic(TGraphic& g) {
  TMemoryStream ms;
  g.SaveToStream(&ms);
  return std::string(static_cast<const char*>(ms.GetMemory()), size_t(ms.GetSize()));
}

// A 4 x 4 bitmap, red with a white bottom-left pixel.
std::string SmallBmp() {
  TBitmap bmp(4, 4);
  bmp.GetCanvas()->GetBrush()->SetColor(clRed);
  bmp.GetCanvas()->FillRect(Rect(0, 0, 4, 4));
  bmp.GetCanvas()->SetPixels(0, 3, clWhite);
  return SaveGraphic(bmp);
}

std::string SmallPng() {
  TPngImage png;
  png.SetSize(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      png.SetPixels(x, y, clLime);
      png.SetAlpha(x, y, 255);
    }
  return SaveGraphic(png);
}

struct SampleFile {
  const char* name;
  std::string bytes;
  TPictureFormat format;
  TGPImageFormat gdipFormat;
  int width, height;
};

std::vector<SampleFile> SampleFiles() {
  return {
      {"a.bmp", SmallBmp(), pfBMP, ifBMP, 4, 4},
      {"a.png", SmallPng(), pfPNG, ifPNG, 4, 4},
      {"a.jpg", Bytes(Samples::kJpeg4, sizeof(Samples::kJpeg4)), pfJPG, ifJPEG, 4, 4},
      {"a.gif", Bytes(Samples::kGif2, sizeof(Samples::kGif2)), pfGIF, ifGIF, 8, 6},
      {"a.ico", Bytes(Samples::kIco4, sizeof(Samples::kIco4)), pfICO, ifIcon, 4, 4},
  };
}

TColor PixelAt(TBitmap& bmp, int x, int y) { return bmp.GetCanvas()->GetPixels(x, y); }

TBitmap* Surface(int w, int h, TColor bg) {
  auto* bmp = new TBitmap(w, h);
  bmp->GetCanvas()->GetBrush()->SetColor(bg);
  bmp->GetCanvas()->FillRect(Rect(0, 0, w, h));
  return bmp;
}

}  // namespace

TEST(PictureFormat, SniffsTheLeadingBytes) {
  struct Case {
    const char* what;
    std::vector<Byte> head;
    size_t size;
    TPictureFormat expected;
  };
  const Case cases[] = {
      {"BM, 43 bytes: too short", {'B', 'M'}, 43, pfNone},
      {"BM, 44 bytes", {'B', 'M'}, 44, pfBMP},
      {"II 42", {'I', 'I', 42, 0}, 64, pfTiff},
      {"II 43", {'I', 'I', 43, 0}, 64, pfNone},
      {"MM 00 2A", {'M', 'M', 0x00, 0x2A}, 64, pfTiff},
      {"MM 2A 00", {'M', 'M', 0x2A, 0x00}, 64, pfNone},
      {"JPEG", {0xFF, 0xD8, 0xFF}, 64, pfJPG},
      {"PNG", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, 64, pfPNG},
      {"PNG with a damaged signature", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0B}, 64, pfNone},
      {"placeable metafile", {0xD7, 0xCD, 0xC6, 0x9A}, 64, pfMetaFile},
      {"GIF", {'G', 'I', 'F', '8', '9', 'a'}, 64, pfGIF},
      {"ICO: bytes 2..3 are 1, 0", {0x00, 0x00, 0x01, 0x00}, 64, pfICO},
      {"ICO whatever the first two bytes", {'Z', 'Q', 0x01, 0x00}, 64, pfICO},
      {"nothing known", {'Z', 'Q', 0x02, 0x00}, 64, pfNone},
  };
  for (const Case& c : cases) {
    std::vector<Byte> buf(c.size, 0);
    std::copy(c.head.begin(), c.head.end(), buf.begin());
    EXPECT_EQ(c.expected, FindPictureFormat(buf.data(), Int64(buf.size()))) << c.what;
  }
  // An enhanced metafile: record type 1 and " EMF" at offset 40.
  std::vector<Byte> emf(88, 0);
  emf[0] = 1;
  memcpy(&emf[40], " EMF", 4);
  EXPECT_EQ(pfMetaFile, FindPictureFormat(emf.data(), Int64(emf.size())));
  EXPECT_EQ(pfNone, FindPictureFormat(nullptr, 100));
  EXPECT_EQ(pfNone, FindPictureFormat(emf.data(), -1));
}

TEST(GDIPPicture, LoadsAndMeasuresRealFilesOfEachKind) {
  const UnicodeString dir = TestUtil::TempDir();
  for (const SampleFile& f : SampleFiles()) {
    const UnicodeString path = dir + L"\\" + Utf8ToWide(f.name);
    TestUtil::WriteFile(path, f.bytes);
    TGDIPPicture pic;
    pic.LoadFromFile(path);
    EXPECT_FALSE(pic.GetEmpty()) << f.name;
    EXPECT_EQ(f.format, pic.GetPictureFormat()) << f.name;
    EXPECT_EQ(f.width, pic.GetWidth()) << f.name;
    EXPECT_EQ(f.height, pic.GetHeight()) << f.name;
    EXPECT_EQ(path, pic.GetFileName());
    // The bytes are kept exactly as loaded.
    EXPECT_EQ(f.bytes, SaveGraphic(pic)) << f.name;
    TMemoryStream data;
    data.LoadFromFile(path);
    TGDIPImageLoad load(&data);
    ASSERT_NE(nullptr, load.Image) << f.name;
    // Wine's decoder names icons as bitmaps, so only the others are compared.
    if (f.format != pfICO) {
      EXPECT_EQ(f.gdipFormat, load.Image->GetFormat()) << f.name;
    }
    // Drawing works for every kind, icons included.
    std::unique_ptr<TBitmap> surface(Surface(f.width, f.height, clWhite));
    pic.Draw(surface->GetCanvas(), Rect(0, 0, f.width, f.height));
  }
}

TEST(GDIPPicture, LoadEventsAndFailures) {
  const UnicodeString dir = TestUtil::TempDir();
  const UnicodeString path = dir + L"\\p.png";
  TestUtil::WriteFile(path, SmallPng());
  TGDIPPicture pic;
  std::vector<std::string> events;
  pic.OnChange = [&](TObject*) { events.push_back("change"); };
  pic.OnClear = [&](TObject*) { events.push_back("clear"); };
  pic.LoadFromFile(path);
  EXPECT_EQ((std::vector<std::string>{"clear", "change"}), events);

  // A missing file raises nothing and leaves the picture empty.
  pic.LoadFromFile(dir + L"\\missing.png");
  EXPECT_TRUE(pic.GetEmpty());
  EXPECT_EQ(0, pic.GetWidth());

  // Clearing by assigning nothing: change first, then clear.
  events.clear();
  pic.LoadFromFile(path);
  events.clear();
  pic.Assign(nullptr);
  EXPECT_EQ((std::vector<std::string>{"change", "clear"}), events);
  EXPECT_TRUE(pic.GetEmpty());

  // Bytes GDI+ cannot decode: no size and no drawing, but no failure either.
  pic.LoadFromFile(path);
  ASSERT_GT(pic.GetWidth(), 0);
  TStringStream junk(UnicodeString(60, L'x'));
  pic.LoadFromStream(&junk);
  EXPECT_EQ(pfNone, pic.GetPictureFormat());
  EXPECT_EQ(0, pic.GetWidth());
  EXPECT_EQ(0, pic.GetHeight());
  std::unique_ptr<TBitmap> surface(Surface(8, 8, clBlue));
  pic.Draw(surface->GetCanvas(), Rect(0, 0, 8, 8));
  EXPECT_EQ(clBlue, PixelAt(*surface, 4, 4));
  EXPECT_FALSE(pic.GetImageSizes());
  THTMLPicture html;
  html.LoadFromFile(path);
  ASSERT_GT(html.GetWidth(), 0);
  junk.SetPosition(0);
  html.LoadFromStream(&junk);
  EXPECT_EQ(0, html.GetWidth());
  EXPECT_EQ(0, html.GetHeight());
}

TEST(GDIPPicture, AssignTakesTheBytesOfOtherGraphics) {
  TBitmap bmp(3, 2);
  TGDIPPicture fromBitmap;
  fromBitmap.Assign(&bmp);
  EXPECT_FALSE(fromBitmap.GetEmpty());
  EXPECT_EQ(pfBMP, fromBitmap.GetPictureFormat());
  EXPECT_EQ(3, fromBitmap.GetWidth());
  EXPECT_EQ(2, fromBitmap.GetHeight());

  TGDIPPicture copy;
  copy.Assign(&fromBitmap);
  EXPECT_EQ(SaveGraphic(fromBitmap), SaveGraphic(copy));

  TPngImage png;
  std::string s = SmallPng();
  TMemoryStream ms;
  ms.WriteBuffer(s.data(), Integer(s.size()));
  ms.SetPosition(0);
  png.LoadFromStream(&ms);
  TPicture holder;
  holder.SetGraphic(&png);
  TGDIPPicture fromPicture;
  fromPicture.Assign(&holder);
  EXPECT_EQ(pfPNG, fromPicture.GetPictureFormat());
  EXPECT_EQ(4, fromPicture.GetWidth());

  // A picture holding a TGDIPPicture copies it through the graphic class.
  TPicture p2;
  p2.SetGraphic(&fromPicture);
  EXPECT_EQ(4, p2.GetWidth());
}

TEST(GDIPPicture, DrawsScaledAndBitmapsWithAutomaticTransparency) {
  TGDIPPicture png;
  TMemoryStream ms;
  const std::string s = SmallPng();
  ms.WriteBuffer(s.data(), Integer(s.size()));
  png.LoadFromStream(&ms);
  std::unique_ptr<TBitmap> surface(Surface(40, 40, clBlue));
  png.Draw(surface->GetCanvas(), Rect(10, 10, 30, 30));
  EXPECT_EQ(clLime, PixelAt(*surface, 20, 20));
  EXPECT_EQ(clLime, PixelAt(*surface, 15, 25));
  EXPECT_EQ(clBlue, PixelAt(*surface, 5, 5));
  EXPECT_EQ(clBlue, PixelAt(*surface, 35, 35));

  // A stored bitmap keeps its bottom-left colour transparent and ignores the angle.
  TGDIPPicture bmp;
  const std::string b = SmallBmp();
  TMemoryStream bs;
  bs.WriteBuffer(b.data(), Integer(b.size()));
  bmp.LoadFromStream(&bs);
  bmp.SetAngle(90);
  std::unique_ptr<TBitmap> s2(Surface(8, 8, clBlue));
  bmp.Draw(s2->GetCanvas(), Rect(0, 0, 8, 8));
  EXPECT_EQ(clBlue, PixelAt(*s2, 0, 7));  // was white
  EXPECT_EQ(clRed, PixelAt(*s2, 7, 0));
  EXPECT_EQ(clRed, PixelAt(*s2, 7, 7));
}

TEST(GDIPPicture, AngleTurnsTheImageAboutItsCentre) {
  TPngImage png;
  png.SetSize(8, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 8; ++x) {
      png.SetPixels(x, y, clLime);
      png.SetAlpha(x, y, 255);
    }
  TGDIPPicture pic;
  const std::string bytes = SaveGraphic(png);
  TMemoryStream ms;
  ms.WriteBuffer(bytes.data(), Integer(bytes.size()));
  pic.LoadFromStream(&ms);
  pic.SetAngle(90);
  // An 8 x 2 bar at (10, 10) turned a quarter about (14, 11) stands upright.
  std::unique_ptr<TBitmap> surface(Surface(30, 30, clBlue));
  pic.Draw(surface->GetCanvas(), Rect(10, 10, 18, 12));
  EXPECT_EQ(clLime, PixelAt(*surface, 14, 8));
  EXPECT_EQ(clLime, PixelAt(*surface, 14, 14));
  EXPECT_EQ(clBlue, PixelAt(*surface, 11, 11));
  EXPECT_EQ(clBlue, PixelAt(*surface, 17, 11));
}

TEST(GDIPPicture, LoadFromURLTakesFileAddressesInAnyCase) {
  const UnicodeString dir = TestUtil::TempDir();
  const UnicodeString path = dir + L"\\u.png";
  TestUtil::WriteFile(path, SmallPng());
  TGDIPPicture pic;
  pic.LoadFromURL(L"file://" + path);
  EXPECT_EQ(pfPNG, pic.GetPictureFormat());
  // A web address or an unknown resource leaves the picture as it was.
  pic.LoadFromURL(L"http://example.invalid/x.png");
  pic.LoadFromURL(L"res://NO_SUCH_RESOURCE");
  pic.LoadFromURL(L"FILE://");
  EXPECT_EQ(pfPNG, pic.GetPictureFormat());
  EXPECT_FALSE(pic.GetEmpty());
  EXPECT_THROW(pic.LoadFromResourceID(GetModuleHandleW(nullptr), 4242), EResNotFound);
}

TEST(ZuvHintInfo, AssignCopiesEverythingAndEmptinessLooksAtTextOnly) {
  TZuvHintInfo a;
  EXPECT_TRUE(a.IsEmpty());
  a.GetNotes()->Add(L"note");
  EXPECT_FALSE(a.IsEmpty());
  a.SetTitle(L"T");
  a.SetShowHelp(true);
  a.SetWideTitle(L"W");
  TBitmap bmp(2, 2);
  a.GetPicture()->Assign(&bmp);
  TZuvHintInfo b;
  b.Assign(&a);
  EXPECT_EQ(L"T", b.GetTitle());
  EXPECT_EQ(a.GetNotes()->GetText(), b.GetNotes()->GetText());
  EXPECT_TRUE(b.GetShowHelp());
  EXPECT_EQ(L"W", b.GetWideTitle());
  EXPECT_EQ(2, b.GetPicture()->GetWidth());
  TBitmap other;
  b.Assign(&other);  // ignored
  EXPECT_EQ(L"T", b.GetTitle());
}

// ---------------------------------------------------------------------------
namespace {
void LoadBytes(THTMLPicture& pic, const std::string& bytes) {
  TMemoryStream ms;
  ms.WriteBuffer(bytes.data(), Integer(bytes.size()));
  pic.LoadFromStream(&ms);
}
const std::string kGif = Bytes(Samples::kGif2, sizeof(Samples::kGif2));

// Bytes both picture classes keep as they came without decoding them: no
// size, nothing drawn, the same bytes saved again.
void ExpectKeptButNotDecoded(const std::string& bytes) {
  std::unique_ptr<TBitmap> surface(Surface(4, 4, clBlue));
  THTMLPicture html;
  LoadBytes(html, bytes);
  EXPECT_EQ(0, html.GetWidth());
  html.Draw(surface->GetCanvas(), Rect(0, 0, 4, 4));
  EXPECT_EQ(bytes, SaveGraphic(html));
  TGDIPPicture gdip;
  TMemoryStream ms;
  ms.WriteBuffer(bytes.data(), Integer(bytes.size()));
  ms.SetPosition(0);
  gdip.LoadFromStream(&ms);
  EXPECT_FALSE(gdip.GetImageSizes());
  gdip.Draw(surface->GetCanvas(), Rect(0, 0, 4, 4));
  EXPECT_EQ(bytes, SaveGraphic(gdip));
  EXPECT_EQ(clBlue, PixelAt(*surface, 2, 2));
}
}  // namespace

TEST(HTMLPicture, ParsesGifFrames) {
  THTMLPicture pic;
  LoadBytes(pic, kGif);
  EXPECT_TRUE(pic.IsGIF());
  EXPECT_EQ(2, pic.GetFrameCount());
  EXPECT_EQ(10, pic.GetFrameTime(1));
  EXPECT_EQ(20, pic.GetFrameTime(2));
  EXPECT_EQ(-1, pic.GetFrameTime(3));
  EXPECT_EQ(8, pic.GetMaxWidth());
  EXPECT_EQ(6, pic.GetMaxHeight());
  EXPECT_EQ(8, pic.GetWidth());
  EXPECT_EQ(6, pic.GetHeight());
  EXPECT_EQ(0, pic.GetFrameXPos());
  EXPECT_EQ(8, pic.GetFrameXSize());

  int changes = 0;
  pic.OnFrameChange = [&](TObject*) { ++changes; };
  pic.SetFrame(2);
  EXPECT_EQ(1, changes);
  EXPECT_EQ(2, pic.GetFrameXPos());
  EXPECT_EQ(1, pic.GetFrameYPos());
  EXPECT_EQ(4, pic.GetFrameXSize());
  EXPECT_EQ(3, pic.GetFrameYSize());
  pic.FrameNext();
  EXPECT_EQ(1, pic.GetFrame());
  pic.FramePrev();
  EXPECT_EQ(2, pic.GetFrame());

  // GDI+ draws the first frame.
  std::unique_ptr<TBitmap> surface(Surface(8, 6, clBlue));
  pic.Draw(surface->GetCanvas(), Rect(0, 0, 8, 6));
  EXPECT_EQ(clRed, PixelAt(*surface, 4, 3));
}

TEST(HTMLPicture, StepAdvancesByTheFrameDelays) {
  THTMLPicture pic;
  LoadBytes(pic, kGif);
  // Ticks of 100 ms; the first frame lasts 10/100 s, the second 20/100 s.
  std::vector<int> frames;
  for (int i = 0; i < 6; ++i) {
    pic.Step();
    frames.push_back(pic.GetFrame());
  }
  EXPECT_EQ((std::vector<int>{1, 1, 2, 2, 1, 2}), frames);
  // The frame fields follow the animation.
  EXPECT_EQ(2, pic.GetFrameXPos());
}

TEST(HTMLPicture, FrameCountEdgeCases) {
  // One frame: the second frame's control block is cut off.
  THTMLPicture one;
  std::string oneFrame = kGif.substr(0, 46) + ";";
  LoadBytes(one, oneFrame);
  EXPECT_EQ(1, one.GetFrameCount());
  EXPECT_FALSE(one.Step());

  // Not a GIF at all.
  THTMLPicture png;
  LoadBytes(png, SmallPng());
  EXPECT_EQ(-1, png.GetFrameCount());
  EXPECT_EQ(-1, png.GetFrameTime(1));
  EXPECT_FALSE(png.Step());

  // The byte pattern counts as a frame wherever it stands, even in image data.
  std::string fake = "GIF89a" + std::string(40, '\0');
  const char block[] = {0x21, char(0xF9), 0x04, 0x00, 0x05, 0x00, 0x00, 0x00, 0x2C, 0x00};
  fake += std::string(block, sizeof(block)) + std::string(20, '\0');
  THTMLPicture f;
  LoadBytes(f, fake);
  EXPECT_EQ(1, f.GetFrameCount());
  EXPECT_EQ(5, f.GetFrameTime(1));

  // A control block at the very end: a descriptor cut off reads as zeros.
  std::string cut = "GIF89a" + std::string(40, '\0') + std::string(block, sizeof(block));
  THTMLPicture c;
  LoadBytes(c, cut);
  EXPECT_EQ(1, c.GetFrameCount());
  EXPECT_EQ(0, c.GetFrameXSize());
}

// The offsets a file names (where a bitmap's bits start, where an icon's
// image is) are where decoders seek to. Pointing far past the data, they
// made the stream read on behind its memory and end the process; now the
// read finds nothing there and the file is kept as it came.
TEST(GDIPPicture, OffsetsPastTheDataReadNothingBehindIt) {
  auto withOffset = [](std::string bytes, size_t at) {
    const uint32_t offset = 0x7FFFFF00;
    std::memcpy(&bytes[at], &offset, 4);
    return bytes;
  };
  const std::string files[] = {withOffset(SmallBmp(), 10),
                               withOffset(Bytes(Samples::kIco4, sizeof(Samples::kIco4)), 18)};
  for (const std::string& bytes : files) {
    SCOPED_TRACE(bytes.substr(0, 2));
    std::unique_ptr<TBitmap> surface(Surface(8, 8, clBlue));
    TMemoryStream ms;
    ms.WriteBuffer(bytes.data(), Integer(bytes.size()));
    ms.SetPosition(0);
    TGDIPPicture gdip;
    gdip.LoadFromStream(&ms);
    gdip.GetImageSizes();
    gdip.Draw(surface->GetCanvas(), Rect(0, 0, 8, 8));
    EXPECT_EQ(bytes, SaveGraphic(gdip));
    THTMLPicture html;
    LoadBytes(html, bytes);
    html.Draw(surface->GetCanvas(), Rect(0, 0, 8, 8));
    EXPECT_EQ(bytes, SaveGraphic(html));
  }
}

// An icon image whose bitmap header promises far more rows than its bytes
// hold made the system's icon decoder write past its buffer and end the
// process. Such a file is kept as it came but not decoded; an icon whose
// header merely disagrees with its directory entry, but whose bytes hold what
// the header promises, still shows.
TEST(GDIPPicture, AnIconImageLargerThanItsDataIsKeptButNotDecoded) {
  const std::string ico = Bytes(Samples::kIco4, sizeof(Samples::kIco4));
  auto withHeight = [&](uint32_t height) {
    std::string bytes = ico;
    std::memcpy(&bytes[22 + 8], &height, 4);
    return bytes;
  };
  for (uint32_t height : {0x20000008u, 0x7FFFFFFEu, 0x80000000u, 40u}) {
    SCOPED_TRACE(height);
    ExpectKeptButNotDecoded(withHeight(height));
  }
  // Two rows (height 4 with its mask) where the entry says four: the bytes
  // hold them, and the picture takes the header's size.
  THTMLPicture shorter;
  LoadBytes(shorter, withHeight(4));
  EXPECT_EQ(4, shorter.GetWidth());
  EXPECT_EQ(2, shorter.GetHeight());
}

// A bitmap file far larger than the library's own reader takes made the
// system's decoder fail to get the memory and end the process on the null
// pointer. Such a file is kept as it came but not decoded.
TEST(GDIPPicture, ABitmapTooLargeForTheLibraryIsKeptButNotDecoded) {
  struct Case {
    TPixelFormat format;
    int32_t width, height;
  } cases[] = {{pf8bit, 5, 0x20000003}, {pf8bit, 70000, 1}, {pf24bit, 1, -70000}, {pf4bit, 20000, 20000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    TBitmap bmp;
    bmp.SetPixelFormat(c.format);
    bmp.SetSize(5, 3);
    std::string bytes = SaveGraphic(bmp);
    std::memcpy(&bytes[18], &c.width, 4);
    std::memcpy(&bytes[22], &c.height, 4);
    ExpectKeptButNotDecoded(bytes);
  }
}

// A GIF whose first image has neither a global nor a local colour table made
// the system's decoder read through a null palette and end the process. Such
// a file is kept as it came but not decoded: no size, nothing drawn.
TEST(HTMLPicture, AGifWhoseFirstImageHasNoColoursIsKeptButNotDecoded) {
  // The sample (two images, the second with a local colour table) without its
  // global colour table, so that the first image has no colours; or with it,
  // but the second image's local one taken away.
  auto withoutColours = [](int image) {
    std::string g = kGif;
    if (image == 1) {
      g[10] = 0;
      g.erase(13, 6);
    } else {
      const size_t d = g.rfind('\x2C');
      g[d + 9] = 0;
      g.erase(d + 10, 6);
    }
    return g;
  };
  // One 1 x 1 image, shorter than the sniffing of picture formats looks at.
  const std::string tiny("GIF89a\1\0\1\0\0\0\0\x2C\0\0\0\0\1\0\1\0\0\2\2\x44\1\0\x3B", 29);
  for (const std::string& bytes : {withoutColours(1), tiny}) {
    SCOPED_TRACE(bytes.size());
    ExpectKeptButNotDecoded(bytes);
  }
  // A later image without colours keeps nothing from the first: it shows.
  THTMLPicture shown;
  LoadBytes(shown, withoutColours(2));
  EXPECT_EQ(8, shown.GetWidth());
  std::unique_ptr<TBitmap> surface(Surface(8, 6, clBlue));
  shown.Draw(surface->GetCanvas(), Rect(0, 0, 8, 6));
  EXPECT_EQ(clRed, PixelAt(*surface, 4, 3));
}

TEST(HTMLPicture, AssignCopiesBytesFrameAndID) {
  THTMLPicture a;
  LoadBytes(a, kGif);
  a.SetID(L"file://x.gif");
  a.SetFrame(2);
  a.SetStretched(true);
  THTMLPicture b;
  int changes = 0;
  b.OnChange = [&](TObject*) { ++changes; };
  b.Assign(&a);
  EXPECT_EQ(L"file://x.gif", b.GetID());
  EXPECT_EQ(2, b.GetFrame());
  EXPECT_TRUE(b.GetStretched());
  EXPECT_EQ(2, b.GetFrameCount());
  EXPECT_EQ(2, changes);  // the bytes are taken twice
  b.Assign(nullptr);
  EXPECT_TRUE(b.GetEmpty());
}

TEST(HTMLPictureCache, FindsByExactAddressAndLoadsThroughTheRendererHook) {
  const UnicodeString dir = TestUtil::TempDir();
  const UnicodeString path = dir + L"\\c.gif";
  TestUtil::WriteFile(path, kGif);
  THTMLPictureCache cache;
  const UnicodeString url = L"file://" + path;
  void* found = RazHTMLE::PictureHooks().FindInCache(&cache, url);
  ASSERT_NE(nullptr, found);
  EXPECT_EQ(1, cache.GetCount());
  RazHTMLE::TRazPictureInfo info;
  ASSERT_TRUE(RazHTMLE::PictureHooks().Info(found, info));
  EXPECT_EQ(8, info.Width);
  EXPECT_TRUE(info.Animated);
  // Asked again: the same picture, nothing added.
  EXPECT_EQ(found, RazHTMLE::PictureHooks().FindInCache(&cache, url));
  EXPECT_EQ(1, cache.GetCount());
  // Letter case makes another address.
  EXPECT_EQ(nullptr, cache.FindPicture(L"FILE://" + path));
  EXPECT_EQ(found, cache.FindPicture(url));

  // A web address loads nothing: an empty picture the renderer does not draw.
  void* web = RazHTMLE::PictureHooks().FindInCache(&cache, L"http://example.invalid/a.png");
  ASSERT_NE(nullptr, web);
  EXPECT_TRUE(static_cast<THTMLPicture*>(web)->GetEmpty());
  EXPECT_FALSE(RazHTMLE::PictureHooks().Info(web, info));

  cache.ClearPictures();
  EXPECT_EQ(0, cache.GetCount());
}

TEST(HTMLPicture, AddressesOtherThanFilesAndResources) {
  THTMLPicture sync;
  sync.SetAsynch(false);
  sync.LoadFromURL(L"http://example.invalid/a.png");
  EXPECT_EQ(L"http://example.invalid/a.png", sync.GetID());
  EXPECT_TRUE(sync.GetEmpty());

  THTMLPicture async;
  async.LoadFromURL(L"http://example.invalid/b.png");
  EXPECT_TRUE(async.GetBusy());
  EXPECT_EQ(L"", async.GetID());
  EXPECT_TRUE(async.GetEmpty());
}

TEST(PictureContainer, FindsPicturesByNameInAnyCase) {
  std::unique_ptr<TPictureContainer> pc(new TPictureContainer(nullptr));
  TPictureItem* item = pc->GetItems()->Add();
  item->SetName(L"Logo");
  LoadBytes(*item->GetPicture(), kGif);
  TPictureItem* other = pc->GetItems()->Add();
  other->SetName(L"logo");  // shadowed by the first
  EXPECT_EQ(item->GetPicture(), pc->FindPicture(L"LOGO"));
  EXPECT_EQ(nullptr, pc->FindPicture(L"none"));
  EXPECT_EQ(item->GetPicture(), RazHTMLE::PictureHooks().FindInContainer(pc.get(), L"logo"));

  TPicture* first = pc->FindBitmap(L"logo");
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(8, first->GetWidth());
  TPicture* second = pc->FindBitmap(L"Logo");
  ASSERT_NE(nullptr, second);
  EXPECT_EQ(8, second->GetWidth());
  EXPECT_EQ(nullptr, pc->FindBitmap(L"none"));

  EXPECT_EQ(0x02000000u, pc->GetVersionNr());
  EXPECT_EQ(L"2.0.0.0", pc->GetVersion());

  std::unique_ptr<TPictureContainer> pc2(new TPictureContainer(nullptr));
  TPictureItem* copy = pc2->GetItems()->Add();
  copy->Assign(item);
  EXPECT_EQ(L"Logo", copy->GetName());
  EXPECT_EQ(2, copy->GetPicture()->GetFrameCount());
}

namespace {
// A container whose items make pictures of their own class.
class TMarkedPicture : public THTMLPicture {};
class TMarkedItem : public TPictureItem {
 public:
  using TPictureItem::TPictureItem;

 protected:
  THTMLPicture* CreatePicture() override { return new TMarkedPicture(); }
};
class TMarkedContainer : public TPictureContainer {
 public:
  using TPictureContainer::TPictureContainer;

 protected:
  TPictureCollection* CreateItems() override {
    return new TPictureCollection(this, CollectionItemClass<TMarkedItem>());
  }
};
}  // namespace

TEST(PictureContainer, DescendantsMakeTheirOwnItemsAndPictures) {
  TMarkedContainer pc(nullptr);
  TPictureItem* item = pc.GetItems()->Add();
  EXPECT_NE(nullptr, dynamic_cast<TMarkedItem*>(item));
  EXPECT_NE(nullptr, dynamic_cast<TMarkedPicture*>(item->GetPicture()));
  item->SetName(L"m");
  EXPECT_EQ(item->GetPicture(), pc.FindPicture(L"M"));
}

TEST(PictureContainer, ForgetsRegisteredControlsThatGoAway) {
  std::unique_ptr<TPictureContainer> pc(new TPictureContainer(nullptr));
  auto* control = new TComponent(nullptr);
  pc->RegisterControl(control);
  pc->RegisterControl(control);
  EXPECT_EQ(2, pc->GetControlCount());
  std::vector<TComponent*> invalidated;
  TPictureContainer::InvalidateControl = [&](TComponent* c) { invalidated.push_back(c); };
  int changes = 0;
  pc->OnChange = [&](TObject*) { ++changes; };
  pc->Changed();
  EXPECT_EQ(2u, invalidated.size());
  EXPECT_EQ(1, changes);
  delete control;
  EXPECT_EQ(0, pc->GetControlCount());
  pc->Changed();
  EXPECT_EQ(2u, invalidated.size());
  TPictureContainer::InvalidateControl = nullptr;
}

// The renderer's image tag reaches the container by name and the cache by address.
TEST(PictureContainer, RendererDrawsNamedAndAddressedPictures) {
  std::unique_ptr<TPictureContainer> pc(new TPictureContainer(nullptr));
  TPictureItem* item = pc->GetItems()->Add();
  item->SetName(L"logo");
  LoadBytes(*item->GetPicture(), SmallPng());
  const UnicodeString dir = TestUtil::TempDir();
  const UnicodeString path = dir + L"\\anim.gif";
  TestUtil::WriteFile(path, kGif);
  THTMLPictureCache cache;

  auto draw = [&](const UnicodeString& html, TColor color) {
    std::unique_ptr<TBitmap> s(Surface(120, 40, clWhite));
    UnicodeString anchor, strip, focus, hint, cid, cv, ct;
    int xs = 0, ys = 0, links = 0, mouse = 0;
    TRect hover, control;
    RazHTMLE::HTMLDrawEx(s->GetCanvas()->GetHandle(), html, Rect(0, 0, 120, 40), nullptr, 0, 0, -1, -1, 1, false,
                         false, false, false, false, false, false, false, L"", 1.0, clBlue, clNone, clNone, clGray,
                         anchor, strip, focus, hint, xs, ys, links, mouse, hover, control, cid, cv, ct, &cache,
                         pc.get(), nullptr, 0);
    int n = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 120; ++x)
        if (PixelAt(*s, x, y) == color) ++n;
    return n;
  };
  EXPECT_EQ(16, draw(L"<IMG src=\"LOGO\">", clLime));
  EXPECT_EQ(0, draw(L"<IMG src=\"other\">", clLime));
  EXPECT_EQ(48, draw(L"<IMG src=\"file://" + path + L"\">", clRed));
  EXPECT_EQ(1, cache.GetCount());
}
