/*
 * Turns JPEG files into 24-bit bitmaps and back through libjpeg, and wraps both directions in a
 * graphic class. Decoding and encoding are plain functions that take a work struct and answer an
 * error code, because libjpeg's errors jump out of them; the class methods turn a non-zero code
 * into EJPEG only after the jump is over. The image can hold file bytes, pixels or both: loading
 * fills both, assigning another kind of graphic leaves only pixels, and saving compresses those
 * first when no bytes exist.
 */
#include "vcl/Jpeg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "vcl/SysUtils.h"

extern "C" {
#include <jpeglib.h>
#include <jerror.h>
}

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not
// return: it jumps back to the routine that started the work. Warnings
// about corrupt data are fatal too, so a damaged file is refused instead of
// shown half grey. The jump uses GCC's own setjmp, which unwinds nothing
// and so is safe through libjpeg's C frames; the routines below keep no
// object with a destructor in the frames it jumps over.
struct ErrorMgr {
  // Must stay the first member: libjpeg knows only this part, and ErrorExit casts its address back
  // to the whole ErrorMgr.
  jpeg_error_mgr pub;
  void* jump[5];
  int code;
};

// A message code of 0 becomes -1, since the decode and encode routines answer 0 for success.
[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
  ErrorMgr* e = reinterpret_cast<ErrorMgr*>(cinfo->err);
  e->code = cinfo->err->msg_code ? cinfo->err->msg_code : -1;
  __builtin_longjmp(e->jump, 1);
}

// Negative levels are libjpeg's warnings about corrupt data and end the work; trace messages, at 0
// and above, are dropped.
void EmitMessage(j_common_ptr cinfo, int level) {
  if (level < 0) ErrorExit(cinfo);
}

void OutputMessage(j_common_ptr) {}

void InitErrors(ErrorMgr& err) {
  // Fills in the whole table, so the three handlers have to be replaced after it.
  jpeg_std_error(&err.pub);
  err.pub.error_exit = ErrorExit;
  err.pub.emit_message = EmitMessage;
  err.pub.output_message = OutputMessage;
  err.code = 0;
}

// Pictures larger than this are refused before any pixel memory is taken
// (a hostile header can claim 65500 x 65500).
constexpr unsigned long long kMaxPixels = 1ull << 26;
// Negative, so it cannot collide with libjpeg's own message codes, and different from ErrorExit's
// -1.
constexpr int kTooLarge = -2;

// Belongs to the caller, outside the frames the jump skips, so its vectors are released normally
// after a failed decode too.
struct DecodeWork {
  const Byte* data;
  size_t size;
  int width = 0, height = 0;
  std::vector<Byte> bgr;  // top row first, 3 bytes per pixel
  std::vector<Byte> row;  // one CMYK row
};

// Answers 0, or libjpeg's message code (kTooLarge for a picture too big).
int DecodeJpeg(DecodeWork* w) {
  jpeg_decompress_struct cinfo;
  std::memset(&cinfo, 0, sizeof cinfo);
  ErrorMgr err;
  InitErrors(err);
  cinfo.err = &err.pub;
  // Gives 0 when the jump point is set and 1 when ErrorExit comes back here. The struct was zeroed
  // and given its error manager beforehand, so destroying it works even if creation itself failed.
  if (__builtin_setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return err.code;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, const_cast<Byte*>(w->data), static_cast<unsigned long>(w->size));
  jpeg_read_header(&cinfo, TRUE);
  // The limit is inclusive: 8192 x 8192 is exactly 2^26 pixels and passes, 8193 x 8192 is refused.
  if (static_cast<unsigned long long>(cinfo.image_width) * cinfo.image_height > kMaxPixels) {
    jpeg_destroy_decompress(&cinfo);
    return kTooLarge;
  }
  // libjpeg converts YCCK to CMYK but neither of them to RGB, so these files are decoded as CMYK
  // and converted by hand below.
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
  jpeg_start_decompress(&cinfo);
  w->width = int(cinfo.output_width);
  w->height = int(cinfo.output_height);
  const size_t stride = size_t(w->width) * 3;
  w->bgr.assign(stride * size_t(w->height), 0);
  if (cmyk) w->row.assign(size_t(w->width) * 4, 0);
  // Adobe writes CMYK inverted (0 = full ink).
  const bool inverted = cmyk && cinfo.saw_Adobe_marker;
  while (cinfo.output_scanline < cinfo.output_height) {
    Byte* out = w->bgr.data() + stride * cinfo.output_scanline;
    JSAMPROW target = cmyk ? w->row.data() : out;
    if (jpeg_read_scanlines(&cinfo, &target, 1) != 1) break;
    if (cmyk)
      for (int x = 0; x < w->width; ++x) {
        const Byte* p = w->row.data() + 4 * x;
        int c = p[0], m = p[1], y = p[2], k = p[3];
        // From here on 255 means no ink in every channel, so colour times black gives the light
        // left. With y = 200 and k = 128, blue is 200 * 128 / 255 = 100.
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        out[3 * x + 0] = Byte(y * k / 255);
        out[3 * x + 1] = Byte(m * k / 255);
        out[3 * x + 2] = Byte(c * k / 255);
      }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return 0;
}

struct EncodeWork {
  // One pointer per row, top row first, into the bitmap's own memory, which must outlive the
  // encoding.
  std::vector<const Byte*> rows;
  int width = 0, height = 0, quality = 90;
  unsigned char* out = nullptr;  // libjpeg's buffer: freed by the caller
  unsigned long outSize = 0;
};

int EncodeJpeg(EncodeWork* w) {
  jpeg_compress_struct cinfo;
  std::memset(&cinfo, 0, sizeof cinfo);
  ErrorMgr err;
  InitErrors(err);
  cinfo.err = &err.pub;
  if (__builtin_setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    return err.code;
  }
  jpeg_create_compress(&cinfo);
  // With a null pointer passed in, libjpeg allocates the buffer with malloc and enlarges it as
  // needed.
  jpeg_mem_dest(&cinfo, &w->out, &w->outSize);
  cinfo.image_width = JDIMENSION(w->width);
  cinfo.image_height = JDIMENSION(w->height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_EXT_BGR;
  // Derives its settings from the input colour space, which must be set before; it also resets the
  // quality, so the chosen one comes after.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, w->quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<Byte*>(w->rows[cinfo.next_scanline]);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return 0;
}

[[noreturn]] void RaiseJpeg(int code) {
  if (code == kTooLarge) throw EJPEG(L"JPEG-Fehler #" + IntToStr(code) + L": Das Bild ist zu groß");
  throw EJPEG(L"JPEG-Fehler #" + IntToStr(code));
}

}  // namespace

// The picture class's entry for JPEG files.
TGraphicClass JpegGraphicClass() { return GraphicClassOf<TJPEGImage>(); }

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

bool TJPEGImage::CanLoadFromStream(TStream* Stream) {
  const Int64 pos = Stream->GetPosition();
  Byte sig[3] = {};
  const Integer n = Stream->Read(sig, 3);
  Stream->SetPosition(pos);
  return n == 3 && sig[0] == 0xFF && sig[1] == 0xD8 && sig[2] == 0xFF;
}

// Sends no change notice; callers do that once the new content is in place.
void TJPEGImage::Clear() {
  FData.clear();
  FBitmap.reset();
  FWidth = FHeight = 0;
}

void TJPEGImage::Assign(TPersistent* Source) {
  if (!Source) {
    Clear();
    Changed(this);
    return;
  }
  if (auto* j = dynamic_cast<TJPEGImage*>(Source)) {
    if (j == this) return;
    FData = j->FData;
    FWidth = j->FWidth;
    FHeight = j->FHeight;
    FQuality = j->FQuality;
    FBitmap.reset();
    // Pixels are copied only when the source has no file bytes.
    if (FData.empty() && j->FBitmap) {
      FBitmap = std::make_unique<TBitmap>();
      FBitmap->Assign(j->FBitmap.get());
    }
    Changed(this);
    return;
  }
  if (auto* g = dynamic_cast<TGraphic*>(Source)) {
    auto bmp = std::make_unique<TBitmap>();
    if (!g->Empty()) {
      bmp->Assign(g);
      bmp->SetPixelFormat(pf24bit);
    }
    // The old content goes only after the conversion has succeeded, so an exception there leaves
    // this image intact.
    Clear();
    if (!bmp->Empty()) {
      FWidth = bmp->GetWidth();
      FHeight = bmp->GetHeight();
      FBitmap = std::move(bmp);
    }
    Changed(this);
    return;
  }
  TGraphic::Assign(Source);
}

void TJPEGImage::AssignTo(TPersistent* Dest) {
  if (auto* b = dynamic_cast<TBitmap*>(Dest)) {
    if (GetEmpty())
      b->SetSize(0, 0);
    else
      b->Assign(GetBitmap());
    return;
  }
  TGraphic::AssignTo(Dest);
}

void TJPEGImage::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (GetEmpty()) return;
  ACanvas->StretchDraw(Rect, GetBitmap());
}

void TJPEGImage::SetWidth(Integer) {
  throw EInvalidGraphicOperation(L"Die Größe eines JPEG-Bildes kann nicht geändert werden");
}

void TJPEGImage::SetHeight(Integer) {
  throw EInvalidGraphicOperation(L"Die Größe eines JPEG-Bildes kann nicht geändert werden");
}

// Bytes read by LoadFromStream stay untouched by a new quality; only bytes that Compress made are
// dropped, for the next save to rebuild.
void TJPEGImage::SetCompressionQuality(Integer Value) {
  Value = std::clamp(Value, 1, 100);
  if (Value == FQuality) return;
  FQuality = Value;
  // Pixels that came from a bitmap are compressed again at the new quality.
  if (FBitmap && !FData.empty() && FFromPixels) FData.clear();
}

void TJPEGImage::LoadFromStream(TStream* Stream) {
  const Int64 left = Stream->GetSize() - Stream->GetPosition();
  // The upper bound keeps the size within the Integer that ReadBuffer takes.
  if (left <= 0 || left > 0x7FFFFFF0) RaiseJpeg(int(JERR_INPUT_EMPTY));
  std::vector<Byte> data(static_cast<size_t>(left));
  Stream->ReadBuffer(data.data(), Integer(left));
  DecodeWork w;
  w.data = data.data();
  w.size = data.size();
  if (const int code = DecodeJpeg(&w)) RaiseJpeg(code);
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetPixelFormat(pf24bit);
  bmp->SetSize(w.width, w.height);
  // Copied row by row because the decoded rows are packed while bitmap rows are padded to four
  // bytes: at width 5, 15 bytes of pixels fill a 16-byte row.
  for (int y = 0; y < w.height; ++y)
    std::memcpy(bmp->GetScanLine(y), w.bgr.data() + size_t(y) * size_t(w.width) * 3, size_t(w.width) * 3);
  // Members change only from here on, after everything that can raise.
  FData = std::move(data);
  FBitmap = std::move(bmp);
  FWidth = w.width;
  FHeight = w.height;
  FFromPixels = false;
  Changed(this);
}

void TJPEGImage::Compress() {
  if (!FData.empty() || !FBitmap || FBitmap->Empty()) return;
  TBitmap* src = FBitmap.get();
  std::unique_ptr<TBitmap> copy;
  // The encoder expects three bytes per pixel. A copy is converted, so the image's own bitmap
  // keeps its format, and it lives until the rows have been read.
  if (src->GetPixelFormat() != pf24bit) {
    copy = std::make_unique<TBitmap>();
    copy->Assign(src);
    copy->SetPixelFormat(pf24bit);
    src = copy.get();
  }
  EncodeWork w;
  w.width = src->GetWidth();
  w.height = src->GetHeight();
  w.quality = FQuality;
  w.rows.resize(size_t(w.height));
  for (int y = 0; y < w.height; ++y) w.rows[size_t(y)] = static_cast<const Byte*>(src->GetScanLine(y));
  const int code = EncodeJpeg(&w);
  if (code == 0) FData.assign(w.out, w.out + w.outSize);
  // The buffer came from malloc, and it has to be released before RaiseJpeg leaves the method.
  std::free(w.out);
  if (code) RaiseJpeg(code);
  FFromPixels = true;
}

// An empty image writes nothing.
void TJPEGImage::SaveToStream(TStream* Stream) {
  Compress();
  if (!FData.empty()) Stream->WriteBuffer(FData.data(), Integer(FData.size()));
}

TBitmap* TJPEGImage::GetBitmap() {
  if (!FBitmap) {
    FBitmap = std::make_unique<TBitmap>();
    FBitmap->SetPixelFormat(pf24bit);
  }
  return FBitmap.get();
}
