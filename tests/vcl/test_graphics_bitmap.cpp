// Bitmaps (BMP streams, pixel formats, scan lines, handles), icons and pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "common/TestUtil.h"
#include "vcl/Graphics.h"
#include "vcl/PngImage.h"

namespace {

// Reads through the canvas, so one expected TColor serves every pixel format and also covers the
// conversion back from the stored form.
TColor Px(TBitmap* b, int x, int y) { return b->GetCanvas()->GetPixels(x, y); }

// A small bitmap with distinct corners.
std::unique_ptr<TBitmap> Sample(TPixelFormat f, int w = 7, int h = 5) {
  // The three painted pixels sit in three different corners, so a flipped or mirrored image fails
  // the pixel checks. Everything else is left as SetSize made it, which the tests expect to be
  // white. Width and height must both be at least 2, or the corners paint over each other.
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(f);
  b->SetSize(w, h);
  TCanvas* c = b->GetCanvas();
  c->GetBrush()->SetColor(clBlack);
  c->FillRect(Rect(0, 0, 1, 1));
  c->GetBrush()->SetColor(clRed);
  // Right and bottom edges are exclusive: with w = 7 this fills x = 6 and nothing else.
  c->FillRect(Rect(w - 1, 0, w, 1));
  c->GetBrush()->SetColor(clBlue);
  c->FillRect(Rect(0, h - 1, 1, h));
  return b;
}

// Takes the whole buffer whatever the stream position is, and passes the length explicitly so that
// zero bytes inside the data do not end the string.
std::string Bytes(TMemoryStream& s) {
  return std::string(static_cast<const char*>(s.GetMemory()), size_t(s.GetSize()));
}

void LoadBytes(TGraphic& g, const std::string& bytes) {
  TMemoryStream s;
  // Empty input leaves a stream of size 0, a case that the graphic itself has to handle.
  if (!bytes.empty()) s.WriteBuffer(bytes.data(), Integer(bytes.size()));
  s.SetPosition(0);
  g.LoadFromStream(&s);
}

// A BMP file with a 40-byte header around the given rows (bottom-up unless height < 0).
std::string MakeBmp(int w, int h, int bpp, const std::string& table, const std::string& bits,
                    DWORD compression = BI_RGB, DWORD sizeImage = 0) {
  BITMAPINFOHEADER ih{};
  ih.biSize = sizeof ih;
  ih.biWidth = w;
  ih.biHeight = h;
  ih.biPlanes = 1;
  ih.biBitCount = WORD(bpp);
  ih.biCompression = compression;
  ih.biSizeImage = sizeImage;
  // A table entry takes 4 bytes, so an 8-byte table gives 2 colours. Above 8 bits the table may
  // carry colour masks instead, and the colour count stays 0.
  if (bpp <= 8) ih.biClrUsed = DWORD(table.size() / 4);
  BITMAPFILEHEADER fh{};
  fh.bfType = 0x4D42;
  // The pixel data follows both headers and the table: 14 + 40 + 0 = 54 for a plain 24-bit file,
  // 14 + 40 + 12 = 66 with three masks.
  fh.bfOffBits = DWORD(sizeof fh + sizeof ih + table.size());
  fh.bfSize = DWORD(fh.bfOffBits + bits.size());
  std::string out(reinterpret_cast<const char*>(&fh), sizeof fh);
  out.append(reinterpret_cast<const char*>(&ih), sizeof ih);
  return out + table + bits;
}

}  // namespace

TEST(GraphicsBitmap, BmpStreamRoundTripKeepsFormatAndPixels) {
  for (TPixelFormat f : {pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit}) {
    auto b = Sample(f);
    TMemoryStream s;
    b->SaveToStream(&s);
    const std::string bytes = Bytes(s);
    // 54 bytes are the two headers alone, so anything longer has pixel data too.
    ASSERT_GT(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");

    TBitmap r;
    LoadBytes(r, bytes);
    // 15 and 16 bit images both store 16 bits per pixel, so the file must also carry the channel
    // layout for the two to be told apart here.
    EXPECT_EQ(r.GetPixelFormat(), f) << f;
    EXPECT_EQ(r.GetWidth(), 7);
    EXPECT_EQ(r.GetHeight(), 5);
    EXPECT_EQ(Px(&r, 0, 0), clBlack) << f;
    EXPECT_EQ(Px(&r, 3, 2), clWhite) << f;
    // One bit per pixel leaves two colours, so red and blue cannot survive in that format.
    if (f != pf1bit) {
      EXPECT_EQ(Px(&r, 6, 0), clRed) << f;
      EXPECT_EQ(Px(&r, 0, 4), clBlue) << f;
    }
  }
}

TEST(GraphicsBitmap, ReadsTopDownRunLengthAndBitfieldFiles) {
  // 2x2 top-down 24-bit: red, green / blue, white (rows padded to 8 bytes).
  const std::string topDown =
      MakeBmp(2, -2, 24, "", std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8) +
                                 std::string("\xFF\x00\x00\xFF\xFF\xFF\x00\x00", 8));
  TBitmap a;
  LoadBytes(a, topDown);
  EXPECT_EQ(Px(&a, 0, 0), clRed);
  EXPECT_EQ(Px(&a, 1, 0), clLime);
  EXPECT_EQ(Px(&a, 0, 1), clBlue);
  EXPECT_EQ(Px(&a, 1, 1), clWhite);

  // 4x2 RLE8: bottom row four times index 1, top row index 0 twice and 1 twice.
  const std::string table = std::string("\x00\x00\x00\x00", 4) + std::string("\x00\x00\xFF\x00", 4);
  // The explicit length is needed because the data contains zero bytes. Pairs are a run length and
  // an index; 00 00 ends a row and 00 01 ends the bitmap.
  const std::string rle = std::string("\x04\x01\x00\x00\x02\x00\x02\x01\x00\x01", 10);
  TBitmap b;
  // The compressed size does not follow from width and height, so the header has to state it.
  LoadBytes(b, MakeBmp(4, 2, 8, table, rle, BI_RLE8, DWORD(rle.size())));
  // Rows are stored bottom-up here, so the first encoded row appears at y = 1.
  EXPECT_EQ(Px(&b, 0, 1), clRed);
  EXPECT_EQ(Px(&b, 0, 0), clBlack);
  EXPECT_EQ(Px(&b, 3, 0), clRed);

  // 16-bit 5-6-5 bit fields: one pure red pixel.
  const std::string masks = std::string("\x00\xF8\x00\x00\xE0\x07\x00\x00\x1F\x00\x00\x00", 12);
  // The masks travel as the table, directly behind the 40-byte header. The pixel is 0xF800, all
  // five red bits set, and must widen to a full 255; its two bytes are padded to a 4-byte row.
  const std::string bf = MakeBmp(1, 1, 16, masks, std::string("\x00\xF8\x00\x00", 4), BI_BITFIELDS);
  TBitmap c;
  LoadBytes(c, bf);
  EXPECT_EQ(c.GetPixelFormat(), pf16bit);
  EXPECT_EQ(Px(&c, 0, 0), clRed);
}

TEST(GraphicsBitmap, DamagedFilesRaiseAndKeepTheOldImage) {
  const std::string row = std::string("\x00\x00\xFF\x00", 4);
  // Starts from a valid 1x1 file and changes the info header, which begins at offset 14 behind the
  // file header. The header is copied out and back with memcpy because that offset is not aligned
  // for direct access through a struct pointer.
  auto withHeader = [&](auto edit) {
    std::string f = MakeBmp(1, 1, 24, "", row);
    BITMAPINFOHEADER ih;
    std::memcpy(&ih, f.data() + 14, sizeof ih);
    edit(ih);
    std::memcpy(f.data() + 14, &ih, sizeof ih);
    return f;
  };
  // The sizes are chosen to fail at different points. "header cut" keeps 16 of the 40 info header
  // bytes. "bits cut" supplies 20 bytes where 4 rows of 12 need 48. "huge" would need 60000 * 3 *
  // 60000 = 10.8 billion bytes, more than 32-bit arithmetic can hold.
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"not a bitmap", "PK\x03\x04 some zip"},
      {"header cut", MakeBmp(1, 1, 24, "", row).substr(0, 30)},
      {"bits cut", MakeBmp(4, 4, 24, "", std::string(20, '\0'))},
      {"bad depth", withHeader([](BITMAPINFOHEADER& h) { h.biBitCount = 7; })},
      {"zero width", withHeader([](BITMAPINFOHEADER& h) { h.biWidth = 0; })},
      {"huge", withHeader([](BITMAPINFOHEADER& h) { h.biWidth = 60000; h.biHeight = 60000; })},
      {"negative width", withHeader([](BITMAPINFOHEADER& h) { h.biWidth = -5; })},
      {"unknown compression", withHeader([](BITMAPINFOHEADER& h) { h.biCompression = 77; })},
      {"palette too long", withHeader([](BITMAPINFOHEADER& h) { h.biBitCount = 8; h.biClrUsed = 100000; })},
      {"header size", withHeader([](BITMAPINFOHEADER& h) { h.biSize = 9999; })},
  };
  for (const auto& c : cases) {
    // A fresh bitmap for each case, so that one failed load cannot affect the next check.
    auto b = Sample(pf24bit);
    TMemoryStream s;
    s.WriteBuffer(c.bytes.data(), Integer(c.bytes.size()));
    s.SetPosition(0);
    EXPECT_THROW(b->LoadFromStream(&s), EInvalidGraphic) << c.name;
    // A failed load must put the stream back where it started.
    EXPECT_EQ(s.GetPosition(), 0) << c.name;
    // The damaged files declare other widths than 7, so a half-replaced image would show here.
    EXPECT_EQ(b->GetWidth(), 7) << c.name;
    EXPECT_EQ(Px(b.get(), 6, 0), clRed) << c.name;
  }
}

TEST(GraphicsBitmap, StreamsHoldSeveralBitmapsBackToBack) {
  auto a = Sample(pf24bit, 3, 3);
  auto b = Sample(pf8bit, 5, 2);
  TMemoryStream s;
  // This form has no size prefix, so the loader must find the end of the image from its own
  // headers and stop there.
  a->SaveToStream(&s);
  b->WriteData(&s);  // size-prefixed form of form streaming
  const std::string tail = "tail";
  s.WriteBuffer(tail.data(), 4);
  s.SetPosition(0);
  TBitmap x, y;
  // Reads must mirror the writes: LoadFromStream for the plain form, ReadData for the prefixed
  // one.
  x.LoadFromStream(&s);
  EXPECT_EQ(x.GetWidth(), 3);
  y.ReadData(&s);
  EXPECT_EQ(y.GetWidth(), 5);
  EXPECT_EQ(y.GetPixelFormat(), pf8bit);
  char rest[4];
  // The tail comes out intact only if both loads consumed exactly their own bytes.
  s.ReadBuffer(rest, 4);
  EXPECT_EQ(std::string(rest, 4), tail);

  // An empty bitmap writes nothing and reads back empty.
  TBitmap empty;
  TMemoryStream e;
  empty.SaveToStream(&e);
  EXPECT_EQ(e.GetSize(), 0);
  TBitmap z;
  LoadBytes(z, "");
  EXPECT_TRUE(z.Empty());
}

TEST(GraphicsBitmap, ResizingKeepsTheImageAndFillsNewAreaWhite) {
  auto b = Sample(pf24bit, 4, 4);
  b->SetWidth(8);
  // The old pixels stay at their coordinates, anchored at the top left; they are not stretched to
  // the new width.
  EXPECT_EQ(Px(b.get(), 3, 0), clRed);
  EXPECT_EQ(Px(b.get(), 7, 0), clWhite);
  b->SetSize(2, 2);
  EXPECT_EQ(Px(b.get(), 0, 0), clBlack);
  // Width and height set one after the other, as forms do.
  TBitmap c;
  c.SetWidth(5);
  // With the height still 0 there is no image yet, but the width of 5 must be remembered until the
  // height arrives.
  EXPECT_TRUE(c.Empty());
  c.SetHeight(6);
  EXPECT_FALSE(c.Empty());
  EXPECT_EQ(Px(&c, 4, 5), clWhite);
  EXPECT_THROW(c.SetSize(-1, 4), EInvalidGraphicOperation);

  // Changing the format converts the pixels.
  auto d = Sample(pf24bit);
  d->SetPixelFormat(pf8bit);
  EXPECT_EQ(Px(d.get(), 6, 0), clRed);
  d->SetPixelFormat(pf32bit);
  // Blue has passed through the 8-bit palette as well by now, so that step must have kept both
  // colours.
  EXPECT_EQ(Px(d.get(), 0, 4), clBlue);
}

TEST(GraphicsBitmap, ScanLinesAreRowsFromTheTop) {
  auto b = Sample(pf24bit, 4, 3);
  const Byte* top = static_cast<const Byte*>(b->GetScanLine(0));
  // Three bytes per pixel, so the red byte of x = 3 is at 3 * 3 + 2 = 11.
  EXPECT_EQ(top[3 * 3 + 2], 0xFF);  // red at (3,0): B, G, R
  EXPECT_EQ(top[3 * 3 + 0], 0x00);
  Byte* bottom = static_cast<Byte*>(b->GetScanLine(2));
  EXPECT_EQ(bottom[0], 0xFF);  // blue at (0,2)
  bottom[3] = 0;
  bottom[4] = 0xFF;
  bottom[5] = 0;  // (1,2) green through the scan line
  // Scan line and canvas must work on the same memory: a write through the pointer shows up in the
  // next canvas read.
  EXPECT_EQ(Px(b.get(), 1, 2), clLime);
  // Valid rows run from 0 to height - 1, here 0 to 2.
  EXPECT_THROW(b->GetScanLine(3), EInvalidGraphicOperation);
  EXPECT_THROW(b->GetScanLine(-1), EInvalidGraphicOperation);
  TBitmap empty;
  EXPECT_THROW(empty.GetScanLine(0), EInvalidGraphicOperation);
}

TEST(GraphicsBitmap, HandlesAreAdoptedAndHandedOutUnselected) {
  HDC screen = GetDC(nullptr);
  HBITMAP ddb = CreateCompatibleBitmap(screen, 6, 3);
  {
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, ddb);
    RECT r{0, 0, 6, 3};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &r, red);
    DeleteObject(red);
    // The bitmap has to leave this device context before it is handed over, since GDI lets a
    // bitmap be selected into one context at a time.
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  ReleaseDC(nullptr, screen);
  TBitmap b;
  // The bitmap object takes the handle over, which is why the test does not delete ddb itself.
  b.SetHandle(ddb);
  EXPECT_EQ(b.GetWidth(), 6);
  EXPECT_EQ(b.GetHeight(), 3);
  EXPECT_EQ(Px(&b, 5, 2), clRed);

  // The handle can be selected elsewhere while the canvas is in use.
  HBITMAP h = b.GetHandle();
  HDC dc = CreateCompatibleDC(nullptr);
  // The pixel read above used the canvas. Selecting succeeds only if GetHandle has released the
  // bitmap from the canvas's own device context.
  EXPECT_NE(SelectObject(dc, h), nullptr);
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 0, 0));
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  DeleteDC(dc);

  DWORD infoSize = 0, imageSize = 0;
  // Two steps: ask for the sizes first, then pass buffers of exactly those sizes to GetDIB.
  GetDIBSizes(b.GetHandle(), infoSize, imageSize);
  std::vector<Byte> info(infoSize), bits(imageSize);
  ASSERT_TRUE(GetDIB(b.GetHandle(), nullptr, info.data(), bits.data()));
  const auto* ih = reinterpret_cast<const BITMAPINFOHEADER*>(info.data());
  EXPECT_EQ(ih->biWidth, 6);
  EXPECT_EQ(bits[2], 0xFF);  // first pixel red (B, G, R)
}

TEST(GraphicsBitmap, AssignCopiesAndClipboardFormatRoundTrips) {
  auto a = Sample(pf8bit);
  a->SetTransparent(true);
  TBitmap b;
  b.Assign(a.get());
  // Changing the source after the copy shows whether the two share pixels; b must still be red
  // here.
  a->GetCanvas()->SetPixels(6, 0, clLime);  // the copy is independent
  EXPECT_EQ(b.GetPixelFormat(), pf8bit);
  EXPECT_TRUE(b.GetTransparent());
  EXPECT_EQ(Px(&b, 6, 0), clRed);

  Word format = 0;
  HANDLE data = nullptr;
  HPALETTE pal = nullptr;
  b.SaveToClipboardFormat(format, data, pal);
  EXPECT_EQ(format, CF_DIB);
  TBitmap c;
  c.LoadFromClipboardFormat(format, data, pal);
  // The caller frees the memory block. Doing so before c is read shows that c holds its own copy
  // of the pixels.
  GlobalFree(data);
  EXPECT_EQ(Px(&c, 6, 0), clRed);
  EXPECT_THROW(c.LoadFromClipboardFormat(CF_TEXT, data, nullptr), EInvalidGraphic);

  b.Assign(nullptr);
  EXPECT_TRUE(b.Empty());
}

TEST(GraphicsBitmap, MissingResourcesRaise) {
  TBitmap b;
  EXPECT_THROW(b.LoadFromResourceName(GetModuleHandleW(nullptr), L"NO_SUCH_BITMAP"), EResNotFound);
  EXPECT_THROW(b.LoadFromResourceID(GetModuleHandleW(nullptr), 31999), EResNotFound);
}

namespace {
// A 16x16 icon: red square with a transparent border of 4 pixels.
HICON MakeIcon() {
  auto color = std::make_unique<TBitmap>();
  color->SetPixelFormat(pf24bit);
  color->SetSize(16, 16);
  // Colour pixels under the transparent part of the mask must be black, because they are XORed
  // onto the background; any other colour would alter it.
  color->GetCanvas()->GetBrush()->SetColor(clBlack);
  color->GetCanvas()->FillRect(Rect(0, 0, 16, 16));
  color->GetCanvas()->GetBrush()->SetColor(clRed);
  color->GetCanvas()->FillRect(Rect(4, 4, 12, 12));
  HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, mask);
  // White mask bits keep the background and black ones let the icon cover it. The opaque hole
  // starts at 4 and is 8 wide, matching the red Rect(4, 4, 12, 12).
  PatBlt(dc, 0, 0, 16, 16, WHITENESS);
  PatBlt(dc, 4, 4, 8, 8, BLACKNESS);
  SelectObject(dc, old);
  DeleteDC(dc);
  ICONINFO ii{TRUE, 0, 0, mask, color->GetHandle()};
  HICON icon = CreateIconIndirect(&ii);
  // CreateIconIndirect copies both bitmaps, so the mask can go now and the colour bitmap goes with
  // its unique_ptr.
  DeleteObject(mask);
  return icon;
}
}  // namespace

TEST(GraphicsIcon, HandleSavesAsIcoAndLoadsBack) {
  TIcon icon;
  icon.SetHandle(MakeIcon());
  EXPECT_EQ(icon.GetWidth(), 16);
  TMemoryStream s;
  icon.SaveToStream(&s);
  s.SetPosition(0);
  // The check must only peek: the load below starts from the same position without another rewind.
  EXPECT_TRUE(TIcon::CanLoadFromStream(&s));
  TIcon back;
  // An empty icon accepts a size; once an image is loaded, changing it raises, as checked further
  // down.
  back.SetSize(16, 16);
  back.LoadFromStream(&s);
  EXPECT_EQ(back.GetWidth(), 16);
  EXPECT_EQ(s.GetPosition(), s.GetSize());

  // Drawn on green: the border stays green, the middle is red.
  TBitmap dst;
  dst.SetSize(20, 20);
  dst.GetCanvas()->GetBrush()->SetColor(clGreen);
  dst.GetCanvas()->FillRect(Rect(0, 0, 20, 20));
  dst.GetCanvas()->Draw(2, 2, &back);
  // The icon is drawn at (2, 2), so this is icon pixel (1, 1) in the transparent border, and (10,
  // 10) is icon pixel (8, 8) in the red square.
  EXPECT_EQ(Px(&dst, 3, 3), clGreen);
  EXPECT_EQ(Px(&dst, 10, 10), clRed);

  EXPECT_THROW(back.SetWidth(32), EInvalidGraphicOperation);
  TIcon copy;
  copy.Assign(&back);
  EXPECT_NE(copy.GetHandle(), nullptr);
  EXPECT_NE(copy.GetHandle(), back.GetHandle());
}

TEST(GraphicsIcon, DamagedIconFilesRaise) {
  TIcon good;
  good.SetHandle(MakeIcon());
  TMemoryStream s;
  good.SaveToStream(&s);
  const std::string ico = Bytes(s);
  // Overwrites bytes in place without changing the length, so all other offsets in the file stay
  // valid.
  auto patched = [&](size_t at, const std::string& with) {
    std::string b = ico;
    b.replace(at, with.size(), with);
    return b;
  };
  // Offsets follow the ICO layout: a 6-byte header with the image count at 4, then a 16-byte entry
  // whose image offset is at 6 + 12 = 18. The first image starts at 6 + 16 = 22, with its bit
  // count 14 bytes in.
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"cut directory", ico.substr(0, 10)},
      {"cut image", ico.substr(0, ico.size() - 40)},
      {"no images", patched(4, std::string("\0\0", 2))},
      {"offset outside", patched(18, std::string("\xFF\xFF\x00\x00", 4))},
      {"image header", patched(22 + 14, std::string("\x09\x00", 2))},  // bit count 9
  };
  for (const auto& c : cases) {
    TIcon i;
    TMemoryStream m;
    if (!c.bytes.empty()) m.WriteBuffer(c.bytes.data(), Integer(c.bytes.size()));
    m.SetPosition(0);
    EXPECT_THROW(i.LoadFromStream(&m), EInvalidGraphic) << c.name;
    EXPECT_TRUE(i.Empty()) << c.name;
  }
}

TEST(GraphicsPicture, ChoosesTheClassBySignatureAndExtension) {
  auto bmp = Sample(pf24bit);
  TMemoryStream bmpBytes;
  bmp->SaveToStream(&bmpBytes);
  TIcon icon;
  icon.SetHandle(MakeIcon());
  TMemoryStream icoBytes;
  icon.SaveToStream(&icoBytes);
  TPngImage png;
  png.Assign(bmp.get());
  TMemoryStream pngBytes;
  png.SaveToStream(&pngBytes);

  struct Case {
    TMemoryStream* bytes;
    const wchar_t* ext;
    const std::type_info& type;
  } cases[] = {
      {&bmpBytes, L"bmp", typeid(TBitmap)}, {&icoBytes, L"ico", typeid(TIcon)}, {&pngBytes, L"PNG", typeid(TPngImage)}};
  const UnicodeString dir = TestUtil::TempDir();
  for (const auto& c : cases) {
    TPicture p;
    int changes = 0;
    p.OnChange = [&](TObject*) { ++changes; };
    c.bytes->SetPosition(0);
    // A stream has no name, so the class can be chosen from the leading bytes alone.
    p.LoadFromStream(c.bytes);
    ASSERT_NE(p.GetGraphic(), nullptr);
    EXPECT_EQ(typeid(*p.GetGraphic()), c.type) << WideToUtf8(c.ext);
    EXPECT_GT(changes, 0);

    // The upper-case PNG entry also checks that extensions match without regard to case.
    const UnicodeString file = dir + L"picture." + c.ext;
    TestUtil::WriteFile(file, Bytes(*c.bytes));
    TPicture q;
    q.LoadFromFile(file);
    EXPECT_EQ(typeid(*q.GetGraphic()), c.type) << WideToUtf8(c.ext);
    EXPECT_EQ(q.GetWidth(), c.type == typeid(TIcon) ? 16 : 7);
  }

  TPicture p;
  TMemoryStream junk;
  junk.WriteBuffer("GIF89a....", 10);
  junk.SetPosition(0);
  EXPECT_THROW(p.LoadFromStream(&junk), EInvalidGraphic);
  TestUtil::WriteFile(dir + L"x.xyz", "abc");
  // A plain EXPECT_THROW could not look at the message, which has to name the extension.
  try {
    p.LoadFromFile(dir + L"x.xyz");
    ADD_FAILURE() << "unknown extension accepted";
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(e.Message.find(L".xyz"), UnicodeString::npos);
  }
  // The extension is known here, so the error comes from opening the file and has a different
  // type.
  EXPECT_THROW(p.LoadFromFile(dir + L"missing.bmp"), EFOpenError);
  // A damaged file keeps the picture's current graphic.
  bmpBytes.SetPosition(0);
  p.LoadFromStream(&bmpBytes);
  // The signature stays whole, so the PNG class is chosen and fails only while loading. 20 bytes
  // remove the 12-byte end chunk and part of what precedes it.
  const std::string cut = Bytes(pngBytes).substr(0, size_t(pngBytes.GetSize()) - 20);
  TMemoryStream broken;
  broken.WriteBuffer(cut.data(), Integer(cut.size()));
  broken.SetPosition(0);
  EXPECT_THROW(p.LoadFromStream(&broken), EInvalidGraphic);
  EXPECT_NE(dynamic_cast<TBitmap*>(p.GetGraphic()), nullptr);
}

TEST(GraphicsPicture, GraphicsAreCopiedAndForcedToTheAskedType) {
  auto bmp = Sample(pf24bit);
  TPicture p;
  p.SetGraphic(bmp.get());
  EXPECT_NE(p.GetGraphic(), bmp.get());
  EXPECT_EQ(p.GetWidth(), 7);
  int changes = 0;
  // Attached after SetGraphic, so the count covers the edit alone.
  p.OnChange = [&](TObject*) { ++changes; };
  p.GetBitmap()->GetCanvas()->SetPixels(0, 0, clRed);  // editing the graphic reaches the picture
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Px(bmp.get(), 0, 0), clBlack);

  // This getter has a side effect: asking for another type discards the current graphic.
  TIcon* icon = p.GetIcon();  // replaces the bitmap by an empty icon
  EXPECT_TRUE(icon->Empty());
  TPicture q;
  q.Assign(&p);
  EXPECT_NE(dynamic_cast<TIcon*>(q.GetGraphic()), nullptr);
  q.Assign(nullptr);
  EXPECT_EQ(q.GetGraphic(), nullptr);
  EXPECT_EQ(q.GetWidth(), 0);

  // Any graphic converts to a bitmap.
  TBitmap fromIcon;
  TIcon i;
  i.SetHandle(MakeIcon());
  fromIcon.Assign(&i);
  EXPECT_EQ(fromIcon.GetWidth(), 16);
  EXPECT_EQ(Px(&fromIcon, 8, 8), clRed);
  // The transparent border lets the white of the newly made bitmap show through.
  EXPECT_EQ(Px(&fromIcon, 1, 1), clWhite);
}

namespace {
// A graphic class of its own: "TG1" and one size byte.
class TTestGraphic : public TGraphic {
 public:
  // Restores the position before answering, so that another class can be asked or the chosen one
  // can load from the start. The count check rejects streams shorter than three bytes.
  static bool CanLoadFromStream(TStream* Stream) {
    char sig[3] = {};
    const Int64 pos = Stream->GetPosition();
    const Integer got = Stream->Read(sig, 3);
    Stream->SetPosition(pos);
    return got == 3 && std::string(sig, 3) == "TG1";
  }
  void Draw(TCanvas*, const TRect&) override {}
  bool GetEmpty() const override { return FSize == 0; }
  Integer GetWidth() const override { return FSize; }
  Integer GetHeight() const override { return FSize; }
  // Width and height share one field, so setting either changes both.
  void SetWidth(Integer v) override { FSize = v; }
  void SetHeight(Integer v) override { FSize = v; }
  void LoadFromStream(TStream* Stream) override {
    char b[4];
    Stream->ReadBuffer(b, 4);
    // The cast to Byte matters where char is signed: a stored 200 would otherwise load as -56.
    FSize = Byte(b[3]);
  }
  void SaveToStream(TStream* Stream) override {
    const char b[4] = {'T', 'G', '1', char(FSize)};
    Stream->WriteBuffer(b, 4);
  }
  void Assign(TPersistent* Source) override {
    // Copies from its own class directly and leaves every other source, null included, to the base
    // class.
    if (auto* t = dynamic_cast<TTestGraphic*>(Source)) FSize = t->FSize;
    else TGraphic::Assign(Source);
  }
  Integer FSize = 0;
};
}  // namespace

TEST(GraphicsPicture, RegisteredClassesAreFoundAndCopied) {
  // The registration is static and outlives this test's pictures, so it is taken back below.
  TPicture::RegisterFileFormat(L".tg1", L"Test graphics", GraphicClassOf<TTestGraphic>());
  // Registered as ".tg1" but found without the dot and in upper case.
  EXPECT_TRUE(TPicture::GraphicClassForExtension(L"TG1"));
  TMemoryStream s;
  s.WriteBuffer("TG1\x09", 4);
  s.SetPosition(0);
  TPicture p;
  p.LoadFromStream(&s);
  ASSERT_NE(dynamic_cast<TTestGraphic*>(p.GetGraphic()), nullptr);
  EXPECT_EQ(p.GetWidth(), 9);
  TPicture q;
  q.Assign(&p);  // copied through the registered class
  ASSERT_NE(dynamic_cast<TTestGraphic*>(q.GetGraphic()), nullptr);
  EXPECT_NE(q.GetGraphic(), p.GetGraphic());
  EXPECT_EQ(q.GetWidth(), 9);

  TPicture::UnregisterGraphicClass(typeid(TTestGraphic));
  EXPECT_FALSE(TPicture::GraphicClassForExtension(L"tg1"));
  // p still holds its graphic, but copying goes through the registered class, so it fails once
  // that is gone.
  EXPECT_THROW(q.Assign(&p), EInvalidGraphicOperation);
  // The built-in formats stay.
  EXPECT_TRUE(TPicture::GraphicClassForExtension(L"bmp"));
}
