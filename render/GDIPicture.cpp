#include "render/GDIPicture.h"

#include <algorithm>
#include <cstdlib>

#include "vcl/PngImage.h"
#include "vcl/SysUtils.h"

namespace GDIPicture {

TPictureFormat FindPictureFormat(const void* Buffer, Int64 Size) {
  if (!Buffer || Size < MinGraphicSize) return pfNone;
  const Byte* b = static_cast<const Byte*>(Buffer);
  auto w16 = [b](int at) { return Word(b[at] | (b[at + 1] << 8)); };
  auto d32 = [b](int at) { return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) |
                                  (uint32_t(b[at + 3]) << 24); };
  if (b[0] == 'I' && b[1] == 'I') return w16(2) == 42 ? pfTiff : pfNone;
  if (b[0] == 'B' && b[1] == 'M') return pfBMP;
  if (b[0] == 'M' && b[1] == 'M') return (b[2] == 0 && b[3] == 0x2A) ? pfTiff : pfNone;
  if (b[0] == 0xFF && b[1] == 0xD8) return pfJPG;
  static const Byte png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (memcmp(b, png, 8) == 0) return pfPNG;
  if (d32(0) == 0x9AC6CDD7u || (d32(0) == 1 && memcmp(b + 40, " EMF", 4) == 0)) return pfMetaFile;
  if (b[0] == 'G' && b[1] == 'I' && b[2] == 'F') return pfGIF;
  if (w16(2) == 1) return pfICO;
  return pfNone;
}

namespace {

// Whether the first image of a GIF, the one the system decodes, has neither
// a global nor a local colour table. The system's GIF decoder reads through a
// null palette on such an image and takes the whole process down (seen under
// Wine); the image has no colours to show anyway, so the file is not handed
// over. Later images are left to the decoder: it reads their palettes only
// when their frame is chosen, which nothing here does.
bool GifFirstImageWithoutColours(const Byte* b, size_t n) {
  if (n < 13 || memcmp(b, "GIF", 3) != 0) return false;
  if (b[10] & 0x80) return false;  // a global colour table serves every image
  size_t p = 13;
  while (p < n && b[p] == 0x21) {  // extensions: label, then sub-blocks
    p += 2;
    while (p < n && b[p] != 0) p += size_t(b[p]) + 1;
    ++p;
  }
  return n - std::min(p, n) >= 10 && b[p] == 0x2C && !(b[p + 9] & 0x80);
}

// Whether an icon file has a bitmap image whose header promises more rows
// than the bytes its directory entry gives it can hold. Such a header (a row
// count near the largest number) made the system's icon decoder write past
// its buffer and end the process (seen under Wine); the image cannot be shown
// anyway, so the file is not handed over. Images in PNG form, and entries
// pointing outside the data, are left to the decoder.
bool IconImageLargerThanItsData(const Byte* b, size_t n) {
  auto u16 = [b](size_t at) { return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8; };
  auto u32 = [b](size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
  };
  if (n < 6 || u16(0) != 0 || u16(2) != 1) return false;
  const size_t count = u16(4);
  for (size_t i = 0; i < count && 6 + 16 * (i + 1) <= n; ++i) {
    const size_t entry = 6 + 16 * i;
    const size_t bytes = u32(entry + 8), offset = u32(entry + 12);
    if (offset >= n || n - offset < 40 || memcmp(b + offset, "\x89PNG", 4) == 0) continue;
    // The bitmap header: its size, width, height (the colour rows and the
    // mask rows), bits per pixel and colours used.
    const int64_t width = std::abs(int64_t(int32_t(u32(offset + 4))));
    const int64_t rows = std::abs(int64_t(int32_t(u32(offset + 8)))) / 2;
    const uint32_t bpp = u16(offset + 14), used = u32(offset + 32);
    if (width > 0xFFFF || rows > 0xFFFF) return true;
    const uint64_t colours = bpp > 8 ? 0 : used && used <= (1u << bpp) ? used : (1u << bpp);
    const uint64_t stride = (uint64_t(width) * bpp + 31) / 32 * 4;
    const uint64_t need = uint64_t(u32(offset)) + colours * 4 + stride * uint64_t(rows);
    if (need > std::min<uint64_t>(bytes, n - offset)) return true;
  }
  return false;
}

// Whether a bitmap file is larger than the library's own bitmap reader takes
// (a side over 65535 pixels, or more than 2^28 pixels). The system's bitmap
// decoder ended the process when it could not get the memory for such an
// image (seen under Wine: a null pointer after the failed allocation).
bool BitmapLargerThanTheLibraryReads(const Byte* b, size_t n) {
  if (n < 26 || b[0] != 'B' || b[1] != 'M') return false;
  const uint32_t headerSize = uint32_t(b[14]) | uint32_t(b[15]) << 8 | uint32_t(b[16]) << 16 | uint32_t(b[17]) << 24;
  auto s32 = [b](size_t at) {
    return int64_t(int32_t(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
                           uint32_t(b[at + 3]) << 24));
  };
  int64_t width, height;
  if (headerSize == 12) {  // the old core header: 16-bit sizes
    width = uint32_t(b[18]) | uint32_t(b[19]) << 8;
    height = int16_t(uint16_t(b[20] | b[21] << 8));
  } else {
    width = s32(18);
    height = s32(22);
  }
  width = std::abs(width);
  height = std::abs(height);
  return width > 65535 || height > 65535 || width * height > (int64_t(1) << 28);
}

}  // namespace

TGDIPImageLoad::TGDIPImageLoad(TMemoryStream* Data) {
  if (!Data) return;
  const Int64 size = Data->GetSize();
  if (size <= 0) return;
  const Byte* bytes = static_cast<const Byte*>(Data->GetMemory());
  if (GifFirstImageWithoutColours(bytes, size_t(size)) || IconImageLargerThanItsData(bytes, size_t(size)) ||
      BitmapLargerThanTheLibraryReads(bytes, size_t(size)))
    return;  // nothing to draw or measure
  // A memory stream that reads nothing past its end. Decoders seek to
  // offsets the file names (a bitmap's bits, an icon's images); a stream on
  // a global memory block read on past its end there instead (seen under
  // Wine), out of the block and into whatever lies behind it.
  if (size > 0x7FFFFFFF) throw Exception(L"Could not allocate memory for image");
  FStream = SHCreateMemStream(static_cast<const BYTE*>(Data->GetMemory()), UINT(size));
  if (!FStream) throw Exception(L"Could not allocate memory for image");
  Image = new TGPImage(FStream, false);
  if (Image->GetLastStatus() != Gdiplus::Ok) {
    // Bytes GDI+ cannot decode: nothing to draw or measure.
    delete Image;
    Image = nullptr;
  }
}

TGDIPImageLoad::~TGDIPImageLoad() {
  delete Image;  // before the stream it reads from
  if (FStream) FStream->Release();
}

bool DrawTransparentBitmap(TMemoryStream* Data, TCanvas* ACanvas, const TRect& Rect) {
  try {
    TBitmap bmp;
    Data->SetPosition(0);
    bmp.LoadFromStream(Data);
    bmp.SetTransparentMode(tmAuto);
    bmp.SetTransparent(true);
    ACanvas->StretchDraw(Rect, &bmp);
    return true;
  } catch (const Exception&) {
    // A bitmap variant the class library does not read: GDI+ draws it instead.
    return false;
  }
}

bool LoadRCData(HINSTANCE Instance, const UnicodeString& ResName, TMemoryStream* Data) {
  if (!FindResourceW(Instance, ResName.c_str(), RT_RCDATA)) return false;
  TResourceStream rs(Instance, ResName, RT_RCDATA);
  Data->LoadFromStream(&rs);
  return true;
}

}  // namespace GDIPicture

using namespace GDIPicture;

// ---------------------------------------------------------------------------
TGDIPPicture::TGDIPPicture() : FDatastream(std::make_unique<TMemoryStream>()) {}
TGDIPPicture::~TGDIPPicture() = default;

TPictureFormat TGDIPPicture::GetPictureFormat() const {
  return FindPictureFormat(FDatastream->GetMemory(), FDatastream->GetSize());
}

bool TGDIPPicture::GetImageSizes() {
  if (FIsEmpty) return false;
  TGDIPImageLoad load(FDatastream.get());
  if (!load.Image) {
    // Bytes that do not decode have no size.
    FWidth = FHeight = 0;
    return false;
  }
  FWidth = Integer(load.Image->GetWidth());
  FHeight = Integer(load.Image->GetHeight());
  return true;
}

void TGDIPPicture::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (FIsEmpty) return;
  TGDIPImageLoad load(FDatastream.get());
  if (!load.Image) return;
  TGPGraphics graphics(ACanvas->GetHandle());
  // Only a real bitmap file goes to the class library's bitmap (a decoder may
  // call other formats bitmaps too).
  if (load.Image->GetFormat() == ifBMP && FTransparentBitmap && GetPictureFormat() == pfBMP) {
    // Bitmaps get the class library's transparency (bottom-left pixel), not GDI+.
    if (DrawTransparentBitmap(FDatastream.get(), ACanvas, Rect)) return;
  }
  FWidth = Integer(load.Image->GetWidth());
  FHeight = Integer(load.Image->GetHeight());
  TGPMatrix* matrix = nullptr;
  if (FAngle != 0) {
    matrix = new TGPMatrix();
    matrix->RotateAt(float(FAngle), TGPPointF{Rect.Left + FWidth / 2.0f, Rect.Top + FHeight / 2.0f},
                     Gdiplus::MatrixOrderPrepend);
    graphics.SetTransform(matrix);
  }
  graphics.DrawImageRect(load.Image, Rect.Left, Rect.Top, Rect.Right - Rect.Left, Rect.Bottom - Rect.Top);
  if (matrix) {
    graphics.ResetTransform();
    delete matrix;
  }
}

void TGDIPPicture::DrawImage(TGPGraphics* Graphics, Integer X, Integer Y) {
  if (FIsEmpty || !Graphics) return;
  TGDIPImageLoad load(FDatastream.get());
  if (load.Image) Graphics->DrawImage(load.Image, X, Y);
}

void TGDIPPicture::DrawImageRect(TGPGraphics* Graphics, Integer X, Integer Y, Integer W, Integer H) {
  if (FIsEmpty || !Graphics) return;
  TGDIPImageLoad load(FDatastream.get());
  if (load.Image) Graphics->DrawImageRect(load.Image, X, Y, W, H);
}

void TGDIPPicture::Assign(TPersistent* Source) {
  FIsEmpty = true;
  if (!Source) {
    FDatastream->Clear();
    Changed(this);
    if (OnClear) OnClear(this);
    return;
  }
  if (auto* p = dynamic_cast<TGDIPPicture*>(Source)) {
    FDatastream->LoadFromStream(p->FDatastream.get());
    FIsEmpty = FDatastream->GetSize() == 0;
  } else if (auto* bmp = dynamic_cast<TBitmap*>(Source)) {
    TMemoryStream ms;
    bmp->SaveToStream(&ms);
    FDatastream->LoadFromStream(&ms);
    FIsEmpty = FDatastream->GetSize() == 0;
  } else if (auto* pic = dynamic_cast<TPicture*>(Source)) {
    TMemoryStream ms;
    if (pic->GetGraphic()) pic->GetGraphic()->SaveToStream(&ms);
    FDatastream->LoadFromStream(&ms);
    FIsEmpty = false;
  } else if (auto* g = dynamic_cast<TGraphic*>(Source)) {
    TMemoryStream ms;
    g->SaveToStream(&ms);
    FDatastream->LoadFromStream(&ms);
    FIsEmpty = false;
  } else {
    GetImageSizes();
    return;
  }
  Changed(this);
  GetImageSizes();
}

void TGDIPPicture::LoadFromFile(const UnicodeString& FileName) {
  try {
    FDatastream->LoadFromFile(FileName);
    FIsEmpty = false;
    FFileName = FileName;
    if (OnClear) OnClear(this);
    GetImageSizes();
    Changed(this);
  } catch (...) {
    // A missing or unreadable file leaves the picture empty.
    FDatastream->Clear();
    FIsEmpty = true;
    FWidth = FHeight = 0;
  }
}

void TGDIPPicture::LoadFromStream(TStream* Stream) {
  if (!Stream) return;
  FDatastream->LoadFromStream(Stream);
  FIsEmpty = false;
  GetImageSizes();
  Changed(this);
}

void TGDIPPicture::ReadData(TStream* Stream) {
  if (!Stream) return;
  FDatastream->LoadFromStream(Stream);
  FIsEmpty = false;
}

void TGDIPPicture::WriteData(TStream* Stream) { SaveToStream(Stream); }

void TGDIPPicture::SaveToStream(TStream* Stream) {
  if (Stream && FDatastream->GetSize() > 0)
    Stream->WriteBuffer(FDatastream->GetMemory(), Integer(FDatastream->GetSize()));
}

void TGDIPPicture::LoadFromResourceName(HINSTANCE Instance, const UnicodeString& ResName) {
  if (!FindResourceW(Instance, ResName.c_str(), RT_RCDATA)) return;
  TResourceStream rs(Instance, ResName, RT_RCDATA);
  LoadFromStream(&rs);
}

void TGDIPPicture::LoadFromResourceID(HINSTANCE Instance, Integer ResID) {
  TResourceStream rs(Instance, ResID, RT_RCDATA);
  LoadFromStream(&rs);
}

void TGDIPPicture::LoadFromURL(const UnicodeString& URL) {
  const UnicodeString up = UpperCase(URL);
  if (up.rfind(L"RES://", 0) == 0) {
    const UnicodeString name = URL.substr(6);
    if (!name.empty()) LoadFromResourceName(GetModuleHandleW(nullptr), name);
  } else if (up.rfind(L"FILE://", 0) == 0) {
    const UnicodeString path = URL.substr(7);
    if (!path.empty()) LoadFromFile(path);
  }
}

// ---------------------------------------------------------------------------
TZuvHintInfo::TZuvHintInfo()
    : FNotes(std::make_unique<TStringList>()), FPicture(std::make_unique<TGDIPPicture>()) {}
TZuvHintInfo::~TZuvHintInfo() = default;

void TZuvHintInfo::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TZuvHintInfo*>(Source);
  if (!src) return;  // other sources are ignored
  FTitle = src->FTitle;
  FNotes->Assign(src->FNotes.get());
  FShowHelp = src->FShowHelp;
  FPicture->Assign(src->FPicture.get());
  FWideTitle = src->FWideTitle;
  FWideNotes = src->FWideNotes;
}

bool TZuvHintInfo::IsEmpty() const { return FTitle.empty() && FNotes->GetText().empty(); }

void TZuvHintInfo::SetNotes(TStrings* Value) { FNotes->Assign(Value); }

void TZuvHintInfo::SetPicture(TGDIPPicture* Value) { FPicture->Assign(Value); }
