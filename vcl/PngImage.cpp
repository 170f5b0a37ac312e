/*
 * Reads and writes PNG images and keeps them as 8-bit RGBA pixels in top-down rows, whatever the
 * file stored. Loading pulls the rest of the stream into memory, checks and collects the chunks,
 * inflates the image data, reverses the row filters and widens the samples; saving runs the other
 * way and emits non-interlaced 8-bit RGB or RGBA. The pixel buffer, the size and the alpha flag
 * belong together: the flag says whether some pixel is not fully opaque, and it decides how the
 * image is drawn, saved and copied to a bitmap. Drawing uses a premultiplied BGRA copy that is
 * built on demand and dropped by Changed, so code that touches pixels has to end with Changed.
 */
#include "vcl/PngImage.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

const Byte kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Largest image we accept; guards memory against forged headers.
constexpr uint32_t kMaxSide = 65535;
// 2^26 pixels is for example 8192 x 8192, or 256 MiB once expanded to four bytes per pixel.
constexpr uint64_t kMaxPixels = uint64_t(1) << 26;

// Does not return, so callers can use it as the last statement of a switch branch or check without
// a break or a fallback value.
[[noreturn]] void Bad(const UnicodeString& why) { throw EInvalidGraphic(L"Ungültiges PNG-Bild: " + why); }

uint32_t BE32(const Byte* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }

// Runs on chunk types that have not been checked yet, so bytes outside printable ASCII become "?"
// to keep the error text readable.
UnicodeString ChunkName(const Byte* t) {
  UnicodeString s;
  for (int i = 0; i < 4; ++i) s += (t[i] >= 0x20 && t[i] < 0x7F) ? wchar_t(t[i]) : L'?';
  return s;
}

struct Header {
  uint32_t width = 0, height = 0;
  int bitDepth = 0, colorType = 0, interlace = 0;
  // Samples per pixel: 3 for RGB, 2 for grey with alpha, 4 for RGBA. Grey and palette images both
  // fall to the default of 1.
  int channels() const {
    switch (colorType) {
      case 2: return 3;
      case 4: return 2;
      case 6: return 4;
      default: return 1;
    }
  }
  int bitsPerPixel() const { return channels() * bitDepth; }
  // Rounds up to whole bytes because rows start on a byte boundary: 10 grey pixels at 1 bit give
  // (10 + 7) / 8 = 2 bytes. The filter byte in front of the row is not included.
  size_t rowBytes(uint32_t w) const { return (size_t(w) * bitsPerPixel() + 7) / 8; }
};

// A pass covers the pixels at columns x0, x0 + dx, ... and rows y0, y0 + dy, ... of the full
// image.
struct Pass {
  int x0, y0, dx, dy;
};
// Together the seven passes hit each pixel once. In an 8 x 8 tile they hold 1, 1, 2, 4, 8, 16 and
// 32 pixels, which adds up to 64.
const Pass kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
const Pass kSinglePass = {0, 0, 1, 1};

// Counts the positions start, start + step, ... below full. With start 4 and step 8, a width of 5
// gives (1 + 7) / 8 = 1 and a width of 4 gives 0. The comparison comes first because full - start
// is unsigned and would wrap.
uint32_t PassSize(uint32_t full, int start, int step) { return full > uint32_t(start) ? (full - start + step - 1) / step : 0; }

// Picks the neighbour (a left, b above, c above left) closest to a + b - c. For 10, 20, 15 the
// estimate is 15, so c wins. Ties go to a, then b; encoder and decoder must agree on that order or
// the rows no longer match.
int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Reverses the row filters in place: data holds rows of (1 + rowBytes) bytes.
void Unfilter(Byte* data, uint32_t rows, size_t rowBytes, int bpp) {
  // Stays null for the first row of a pass, whose upper neighbours count as 0. Passes are
  // therefore unfiltered in separate calls.
  Byte* prev = nullptr;
  for (uint32_t y = 0; y < rows; ++y) {
    Byte* row = data + size_t(y) * (rowBytes + 1);
    const int type = row[0];
    Byte* cur = row + 1;
    switch (type) {
      case 0: break;
      case 1:
        // Runs left to right, because the byte bpp places back must already be restored. The first
        // bpp bytes have no left neighbour and stay as they are. Sums wrap modulo 256, which is
        // how the filter is defined.
        for (size_t i = bpp; i < rowBytes; ++i) cur[i] = Byte(cur[i] + cur[i - bpp]);
        break;
      case 2:
        if (prev)
          for (size_t i = 0; i < rowBytes; ++i) cur[i] = Byte(cur[i] + prev[i]);
        break;
      case 3:
        for (size_t i = 0; i < rowBytes; ++i) {
          const int left = i >= size_t(bpp) ? cur[i - bpp] : 0;
          const int up = prev ? prev[i] : 0;
          // The sum is taken as int before halving, so it does not wrap at 256: left 200 and up
          // 101 give 301 >> 1 = 150.
          cur[i] = Byte(cur[i] + ((left + up) >> 1));
        }
        break;
      case 4:
        for (size_t i = 0; i < rowBytes; ++i) {
          const int left = i >= size_t(bpp) ? cur[i - bpp] : 0;
          const int up = prev ? prev[i] : 0;
          const int upLeft = (prev && i >= size_t(bpp)) ? prev[i - bpp] : 0;
          cur[i] = Byte(cur[i] + Paeth(left, up, upLeft));
        }
        break;
      default: Bad(L"ungültiger Zeilenfilter " + std::to_wstring(type));
    }
    // The next row predicts from this one in its restored form, so rows have to be handled from
    // top to bottom.
    prev = cur;
  }
}

// Sample x (in samples, not pixels) of a row at the given depth.
inline unsigned Sample(const Byte* row, size_t index, int depth) {
  switch (depth) {
    case 16: return (unsigned(row[index * 2]) << 8) | row[index * 2 + 1];
    case 8: return row[index];
    default: {
      // Small samples are packed from the high bit down. Sample 5 at depth 2 starts at bit 10:
      // byte 1, shift 8 - 2 - 2 = 4, mask 3.
      const size_t bit = index * depth;
      const unsigned byte = row[bit / 8];
      const int shift = 8 - depth - int(bit % 8);
      return (byte >> shift) & ((1u << depth) - 1);
    }
  }
}

// Spreads a sample over 0..255 so that the largest value becomes 255: 3 * 85 at depth 2 and 15 *
// 17 at depth 4. 16-bit samples keep only their high byte.
inline Byte To8(unsigned v, int depth) {
  switch (depth) {
    case 1: return v ? 255 : 0;
    case 2: return Byte(v * 85);
    case 4: return Byte(v * 17);
    case 8: return Byte(v);
    default: return Byte(v >> 8);
  }
}

struct Decoded {
  Header h;
  std::vector<Byte> rgba;
  bool hasAlpha = false;
};

// Decodes a whole PNG file held in memory; answers the bytes used.
size_t Decode(const Byte* p, size_t n, Decoded& out) {
  if (n < 8 || std::memcmp(p, kSignature, 8) != 0) Bad(L"keine PNG-Signatur");
  size_t pos = 8;
  Header& h = out.h;
  bool haveHeader = false, haveEnd = false;
  std::vector<Byte> palette;  // RGB triples
  std::vector<Byte> paletteAlpha;
  bool haveKey = false;
  unsigned keyR = 0, keyG = 0, keyB = 0;
  std::string idat;
  while (!haveEnd) {
    // A chunk takes at least 12 bytes: length, type and checksum at 4 each. pos never passes n, so
    // the unsigned subtraction cannot wrap.
    if (n - pos < 12) Bad(L"Datei ist abgeschnitten");
    const uint32_t len = BE32(p + pos);
    const Byte* type = p + pos + 4;
    // Must precede any access to the data or the checksum, because len comes straight from the
    // file.
    if (len > 0x7FFFFFFFu || len > n - pos - 12) Bad(L"Datei ist abgeschnitten (Block " + ChunkName(type) + L")");
    for (int i = 0; i < 4; ++i)
      if (!((type[i] >= 'A' && type[i] <= 'Z') || (type[i] >= 'a' && type[i] <= 'z'))) Bad(L"ungültiger Blockname");
    const Byte* data = p + pos + 8;
    // The checksum covers the 4 type bytes and the data, but not the length field.
    const uint32_t crc = uint32_t(crc32(crc32(0, nullptr, 0), type, len + 4));
    if (crc != BE32(data + len)) Bad(L"Prüfsummenfehler im Block " + ChunkName(type));
    const std::string name(reinterpret_cast<const char*>(type), 4);
    if (!haveHeader && name != "IHDR") Bad(L"der Block IHDR fehlt am Anfang");
    if (name == "IHDR") {
      if (haveHeader || len != 13) Bad(L"ungültiger Block IHDR");
      h.width = BE32(data);
      h.height = BE32(data + 4);
      h.bitDepth = data[8];
      h.colorType = data[9];
      h.interlace = data[12];
      if (data[10] != 0 || data[11] != 0 || h.interlace > 1) Bad(L"unbekanntes Kompressions-, Filter- oder Zeilensprungverfahren");
      // The allowed depths depend on the colour type; Sample and To8 rely on getting only 1, 2, 4,
      // 8 or 16 here.
      bool depthOk = false;
      switch (h.colorType) {
        case 0: depthOk = h.bitDepth == 1 || h.bitDepth == 2 || h.bitDepth == 4 || h.bitDepth == 8 || h.bitDepth == 16; break;
        case 3: depthOk = h.bitDepth == 1 || h.bitDepth == 2 || h.bitDepth == 4 || h.bitDepth == 8; break;
        case 2:
        case 4:
        case 6: depthOk = h.bitDepth == 8 || h.bitDepth == 16; break;
        default: Bad(L"unbekannter Farbtyp " + std::to_wstring(h.colorType));
      }
      if (!depthOk) Bad(L"ungültige Farbtiefe " + std::to_wstring(h.bitDepth));
      if (h.width == 0 || h.height == 0) Bad(L"Breite oder Höhe ist 0");
      if (h.width > kMaxSide || h.height > kMaxSide || uint64_t(h.width) * h.height > kMaxPixels)
        Bad(L"Bild ist zu groß (" + std::to_wstring(h.width) + L" x " + std::to_wstring(h.height) + L")");
      haveHeader = true;
    } else if (name == "PLTE") {
      // One palette at most, before the image data, with 1 to 256 entries of three bytes.
      if (len == 0 || len % 3 != 0 || len / 3 > 256 || !palette.empty() || !idat.empty()) Bad(L"ungültiger Block PLTE");
      if (h.colorType == 0 || h.colorType == 4) Bad(L"Palette bei einem Graustufenbild");
      palette.assign(data, data + len);
    } else if (name == "tRNS") {
      if (!idat.empty()) Bad(L"Block tRNS nach den Bilddaten");
      if (h.colorType == 3) {
        if (palette.empty()) Bad(L"Block tRNS vor der Palette");
        // Entries beyond the palette are ignored, as common readers do.
        paletteAlpha.assign(data, data + std::min<size_t>(len, palette.size() / 3));
      } else if (h.colorType == 0) {
        if (len != 2) Bad(L"ungültiger Block tRNS");
        haveKey = true;
        // Kept at the file's own depth, since it is compared with raw samples. Comparing after To8
        // would make different 16-bit colours look equal.
        keyR = keyG = keyB = (unsigned(data[0]) << 8) | data[1];
      } else if (h.colorType == 2) {
        if (len != 6) Bad(L"ungültiger Block tRNS");
        haveKey = true;
        keyR = (unsigned(data[0]) << 8) | data[1];
        keyG = (unsigned(data[2]) << 8) | data[3];
        keyB = (unsigned(data[4]) << 8) | data[5];
      }
      // Images with an alpha channel must not have tRNS; it is ignored then.
    } else if (name == "IDAT") {
      // Image data may be split over several chunks at arbitrary places; only the joined bytes
      // form a zlib stream.
      idat.append(reinterpret_cast<const char*>(data), len);
    } else if (name == "IEND") {
      haveEnd = true;
    } else if (!(type[0] & 0x20)) {
      Bad(L"unbekannter kritischer Block " + ChunkName(type));
    }
    pos += size_t(len) + 12;
  }
  if (h.colorType == 3 && palette.empty()) Bad(L"die Palette fehlt");
  // Bit depth 2, for example, can address only 4 entries.
  if (h.colorType == 3 && palette.size() / 3 > (size_t(1) << h.bitDepth)) Bad(L"die Palette ist zu groß");
  if (idat.empty()) Bad(L"keine Bilddaten");

  // Size of the filtered image data, per pass.
  const Pass* passes = h.interlace ? kAdam7 : &kSinglePass;
  const int passCount = h.interlace ? 7 : 1;
  uint64_t expected = 0;
  for (int i = 0; i < passCount; ++i) {
    const uint32_t pw = PassSize(h.width, passes[i].x0, passes[i].dx);
    const uint32_t ph = PassSize(h.height, passes[i].y0, passes[i].dy);
    // Empty passes have no rows and no filter bytes. A 10 x 10 RGB image at 8 bits without
    // interlace needs 10 * (30 + 1) = 310 bytes. The decoding loop below has to walk the same
    // layout.
    if (pw && ph) expected += uint64_t(ph) * (h.rowBytes(pw) + 1);
  }
  // Deflate cannot expand by more than about 1032:1; a header that promises
  // more than the data can hold is damaged (and must not make us allocate).
  if (expected > uint64_t(idat.size()) * 1032 + 1024) Bad(L"Bilddaten sind unvollständig");

  std::vector<Byte> raw(static_cast<size_t>(expected));
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) Bad(L"zlib kann nicht gestartet werden");
  zs.next_in = reinterpret_cast<Bytef*>(idat.data());
  zs.avail_in = uInt(idat.size());
  zs.next_out = raw.data();
  zs.avail_out = uInt(raw.size());
  // Inflate to the end of the stream so its checksum is verified; output
  // beyond the image is discarded.
  Byte scratch[4096];
  int rc = Z_OK;
  while (rc == Z_OK) {
    // Once the image buffer is full, further output goes to scratch, which is reused from its
    // start each time it fills up.
    if (zs.avail_out == 0) {
      zs.next_out = scratch;
      zs.avail_out = sizeof scratch;
    }
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc == Z_BUF_ERROR && zs.avail_in == 0) break;  // data ends early
  }
  // total_out also counts what went to scratch, so it is capped at the image size.
  const size_t produced = zs.total_out < raw.size() ? size_t(zs.total_out) : raw.size();
  const std::string zmsg = zs.msg ? zs.msg : "";
  inflateEnd(&zs);
  if (rc == Z_DATA_ERROR || rc == Z_NEED_DICT || rc == Z_STREAM_ERROR || rc == Z_MEM_ERROR)
    Bad(L"Bilddaten sind beschädigt" + (zmsg.empty() ? UnicodeString() : L" (" + AnsiToWide(zmsg) + L")"));
  // Missing pixels are an error, while a stream that breaks off after the last pixel is still
  // accepted.
  if (produced < raw.size()) Bad(L"Bilddaten sind unvollständig");

  out.rgba.assign(size_t(h.width) * h.height * 4, 0);
  // Filters work on whole bytes: pixels smaller than a byte use a distance of 1, 16-bit RGB uses
  // 6.
  const int bppBytes = std::max(1, h.bitsPerPixel() / 8);
  const int depth = h.bitDepth;
  const size_t paletteEntries = palette.size() / 3;
  bool hasAlpha = false;
  size_t offset = 0;
  for (int i = 0; i < passCount; ++i) {
    const Pass& ps = passes[i];
    const uint32_t pw = PassSize(h.width, ps.x0, ps.dx);
    const uint32_t ph = PassSize(h.height, ps.y0, ps.dy);
    if (!pw || !ph) continue;
    const size_t rb = h.rowBytes(pw);
    Byte* data = raw.data() + offset;
    Unfilter(data, ph, rb, bppBytes);
    // Moves to the next pass, whose rows follow directly in the inflated data.
    offset += size_t(ph) * (rb + 1);
    for (uint32_t y = 0; y < ph; ++y) {
      const Byte* row = data + size_t(y) * (rb + 1) + 1;
      Byte* dst = out.rgba.data() + (size_t(ps.y0 + y * ps.dy) * h.width) * 4;
      for (uint32_t x = 0; x < pw; ++x) {
        // Maps the pass column to the image column: in the second Adam7 pass x = 1 lands on 4 + 1
        // * 8 = 12.
        Byte* px = dst + size_t(ps.x0 + x * ps.dx) * 4;
        unsigned r, g, b, a;
        switch (h.colorType) {
          case 0: {
            const unsigned v = Sample(row, x, depth);
            r = g = b = To8(v, depth);
            a = (haveKey && v == keyR) ? 0 : 255;
            break;
          }
          case 2: {
            const unsigned vr = Sample(row, x * 3, depth), vg = Sample(row, x * 3 + 1, depth),
                           vb = Sample(row, x * 3 + 2, depth);
            r = To8(vr, depth);
            g = To8(vg, depth);
            b = To8(vb, depth);
            a = (haveKey && vr == keyR && vg == keyG && vb == keyB) ? 0 : 255;
            break;
          }
          case 3: {
            const unsigned idx = Sample(row, x, depth);
            if (idx < paletteEntries) {
              r = palette[idx * 3];
              g = palette[idx * 3 + 1];
              b = palette[idx * 3 + 2];
            } else {
              r = g = b = 0;  // index outside the palette: black
            }
            // The alpha list may be shorter than the palette; the remaining entries are opaque.
            a = idx < paletteAlpha.size() ? paletteAlpha[idx] : 255;
            break;
          }
          case 4:
            r = g = b = To8(Sample(row, x * 2, depth), depth);
            a = To8(Sample(row, x * 2 + 1, depth), depth);
            break;
          default:
            r = To8(Sample(row, x * 4, depth), depth);
            g = To8(Sample(row, x * 4 + 1, depth), depth);
            b = To8(Sample(row, x * 4 + 2, depth), depth);
            a = To8(Sample(row, x * 4 + 3, depth), depth);
            break;
        }
        px[0] = Byte(r);
        px[1] = Byte(g);
        px[2] = Byte(b);
        px[3] = Byte(a);
        // Taken from the pixels and not from the colour type, so an RGBA file with only opaque
        // pixels counts as having no alpha.
        if (a != 255) hasAlpha = true;
      }
    }
  }
  out.hasAlpha = hasAlpha;
  return pos;
}

void PutBE32(std::string& s, uint32_t v) {
  s += char(v >> 24);
  s += char(v >> 16);
  s += char(v >> 8);
  s += char(v);
}

// The length field counts the data alone, while the checksum runs from the type onwards, hence the
// start mark after the length.
void PutChunk(std::string& out, const char* type, const std::string& data) {
  PutBE32(out, uint32_t(data.size()));
  const size_t start = out.size();
  out.append(type, 4);
  out += data;
  const uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(out.data() + start), uInt(data.size() + 4));
  PutBE32(out, uint32_t(crc));
}

}  // namespace

TGraphicClass PngGraphicClass() { return GraphicClassOf<TPngImage>(); }

TPngImage::TPngImage() = default;
TPngImage::~TPngImage() = default;

// Only peeks: the stream position is put back, so the caller can load from the same place. Fewer
// than 8 remaining bytes answer false.
bool TPngImage::CanLoadFromStream(TStream* Stream) {
  const Int64 pos = Stream->GetPosition();
  Byte sig[8] = {};
  const Integer got = Stream->Read(sig, 8);
  Stream->SetPosition(pos);
  return got == 8 && std::memcmp(sig, kSignature, 8) == 0;
}

void TPngImage::Changed(TObject* Sender) {
  // Cleared before the inherited call, so that a redraw during the notification cannot pick up the
  // old pixels. An empty cache tells Draw to rebuild it.
  FPremultiplied.clear();
  TGraphic::Changed(Sender);
}

void TPngImage::UpdateAlphaFlag() {
  FHasAlpha = false;
  // Starts at 3 and steps by 4 to visit the alpha bytes only; an image without pixels ends up with
  // no alpha.
  for (size_t i = 3; i < FRGBA.size(); i += 4)
    if (FRGBA[i] != 255) {
      FHasAlpha = true;
      break;
    }
}

void TPngImage::LoadFromStream(TStream* Stream) {
  const Int64 start = Stream->GetPosition();
  const Int64 size = Stream->GetSize();
  const Int64 n = size > start ? size - start : 0;
  // Keeps the length within the Integer that ReadBuffer takes.
  if (n > 0x7FFFFFF0) Bad(L"Datei ist zu groß");
  std::string data(size_t(n), '\0');
  if (n) Stream->ReadBuffer(data.data(), Integer(n));
  // Decoding goes into a local result, so a damaged file leaves the current image untouched; the
  // handlers below also rewind the stream to where it stood.
  Decoded d;
  size_t used;
  try {
    used = Decode(reinterpret_cast<const Byte*>(data.data()), data.size(), d);
  } catch (const std::bad_alloc&) {
    Stream->SetPosition(start);
    Bad(L"nicht genügend Speicher für das Bild");
  } catch (...) {
    Stream->SetPosition(start);
    throw;
  }
  // The whole remainder was read, but the position is set right behind the IEND chunk so that data
  // following the image can still be read.
  Stream->SetPosition(start + Int64(used));
  FWidth = Integer(d.h.width);
  FHeight = Integer(d.h.height);
  FRGBA.swap(d.rgba);
  FHasAlpha = d.hasAlpha;
  // These three describe the loaded file; the pixels themselves are already 8-bit RGBA.
  FColorType = Byte(d.h.colorType);
  FBitDepth = Byte(d.h.bitDepth);
  FInterlaced = d.h.interlace != 0;
  Changed(this);
}

void TPngImage::SaveToStream(TStream* Stream) {
  if (GetEmpty()) throw EInvalidGraphicOperation(L"Ein leeres PNG-Bild kann nicht gespeichert werden");
  const int channels = FHasAlpha ? 4 : 3;
  const size_t rowBytes = size_t(FWidth) * channels;
  // Each row gets the filter with the smallest sum of absolute differences.
  std::vector<Byte> filtered;
  filtered.reserve((rowBytes + 1) * FHeight);
  std::vector<Byte> prev(rowBytes, 0), cur(rowBytes), trial(rowBytes), best(rowBytes);
  for (Integer y = 0; y < FHeight; ++y) {
    const Byte* src = FRGBA.data() + size_t(y) * FWidth * 4;
    for (Integer x = 0; x < FWidth; ++x)
      for (int c = 0; c < channels; ++c) cur[size_t(x) * channels + c] = src[size_t(x) * 4 + c];
    long bestSum = -1;
    int bestType = 0;
    for (int type = 0; type <= 4; ++type) {
      long sum = 0;
      for (size_t i = 0; i < rowBytes; ++i) {
        const int left = i >= size_t(channels) ? cur[i - channels] : 0;
        const int up = y > 0 ? prev[i] : 0;
        const int upLeft = (y > 0 && i >= size_t(channels)) ? prev[i - channels] : 0;
        int pred = 0;
        switch (type) {
          case 1: pred = left; break;
          case 2: pred = up; break;
          case 3: pred = (left + up) >> 1; break;
          case 4: pred = Paeth(left, up, upLeft); break;
        }
        trial[i] = Byte(cur[i] - pred);
        // Reads the byte as a signed difference: 250 stands for -6 and adds 6. Small sums tend to
        // compress better.
        sum += trial[i] < 128 ? trial[i] : 256 - trial[i];
      }
      // Strictly smaller, so on a tie the lower filter number stays.
      if (bestSum < 0 || sum < bestSum) {
        bestSum = sum;
        bestType = type;
        // Swapping avoids a copy; trial then holds old bytes, which the next filter overwrites
        // completely.
        best.swap(trial);
      }
    }
    filtered.push_back(Byte(bestType));
    filtered.insert(filtered.end(), best.begin(), best.end());
    // The next row predicts from the unfiltered bytes, as Unfilter does, so cur is kept and not
    // the filtered row.
    prev.swap(cur);
    cur.resize(rowBytes);
  }
  // First an upper bound for the buffer; compress2 replaces it with the real length, to which z is
  // then cut.
  uLongf zsize = compressBound(uLong(filtered.size()));
  std::string z(zsize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(z.data()), &zsize, filtered.data(), uLong(filtered.size()), 9) != Z_OK)
    throw EInvalidGraphicOperation(L"PNG-Bild kann nicht komprimiert werden");
  z.resize(zsize);

  std::string out(reinterpret_cast<const char*>(kSignature), 8);
  std::string ihdr;
  PutBE32(ihdr, uint32_t(FWidth));
  PutBE32(ihdr, uint32_t(FHeight));
  ihdr += char(8);
  ihdr += char(FHasAlpha ? 6 : 2);
  // Compression method, filter method and interlace are all 0, which completes the 13 bytes of the
  // header: 4 + 4 + 1 + 1 + 3.
  ihdr += std::string(3, '\0');
  PutChunk(out, "IHDR", ihdr);
  // Image data in blocks of at most 64 KiB, as most writers do.
  for (size_t at = 0; at < z.size(); at += 65536) PutChunk(out, "IDAT", z.substr(at, 65536));
  PutChunk(out, "IEND", std::string());
  // The file is built in memory and written in one go, so a failed compression leaves the stream
  // unwritten.
  Stream->WriteBuffer(out.data(), Integer(out.size()));
}

void TPngImage::SetSize(Integer AWidth, Integer AHeight) {
  // Negative sizes are caught first, because the casts would turn them into huge numbers.
  if (AWidth < 0 || AHeight < 0 || uint64_t(AWidth) * uint64_t(AHeight) > kMaxPixels)
    throw EInvalidGraphicOperation(L"Ungültige Bildgröße");
  if (AWidth == FWidth && AHeight == FHeight) return;
  // New area is transparent black (all four bytes 0), so enlarging an opaque image gives it alpha.
  // The overlapping top left part is kept.
  std::vector<Byte> n(size_t(AWidth) * AHeight * 4, 0);
  for (Integer y = 0; y < std::min(AHeight, FHeight); ++y)
    std::memcpy(n.data() + size_t(y) * AWidth * 4, FRGBA.data() + size_t(y) * FWidth * 4,
                size_t(std::min(AWidth, FWidth)) * 4);
  FRGBA.swap(n);
  FWidth = AWidth;
  FHeight = AHeight;
  UpdateAlphaFlag();
  Changed(this);
}

// Answers the stored colour without regard to alpha; clNone outside the image.
TColor TPngImage::GetPixels(Integer X, Integer Y) const {
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return clNone;
  const Byte* p = FRGBA.data() + (size_t(Y) * FWidth + X) * 4;
  return RGBToColor(p[0], p[1], p[2]);
}

void TPngImage::SetPixels(Integer X, Integer Y, TColor Value) {
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return;
  // Resolves system colours to real RGB before the channels are taken apart. The alpha of the
  // pixel is left as it is.
  const TColor c = ColorToRGB(Value);
  Byte* p = FRGBA.data() + (size_t(Y) * FWidth + X) * 4;
  p[0] = GetRValue(c);
  p[1] = GetGValue(c);
  p[2] = GetBValue(c);
  Changed(this);
}

Byte TPngImage::GetAlpha(Integer X, Integer Y) const {
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return 0;
  return FRGBA[(size_t(Y) * FWidth + X) * 4 + 3];
}

void TPngImage::SetAlpha(Integer X, Integer Y, Byte Value) {
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return;
  FRGBA[(size_t(Y) * FWidth + X) * 4 + 3] = Value;
  // A value below 255 settles the flag at once. Setting 255 may have removed the last transparent
  // pixel, which only a scan of the image can tell.
  if (Value != 255) FHasAlpha = true;
  else UpdateAlphaFlag();
  Changed(this);
}

void TPngImage::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (GetEmpty() || !ACanvas) return;
  HDC dc = ACanvas->GetHandle();
  const size_t n = size_t(FWidth) * FHeight;
  // True after Changed has emptied the cache, and on the first drawing.
  if (FPremultiplied.size() != n * 4) {
    FPremultiplied.resize(n * 4);
    for (size_t i = 0; i < n; ++i) {
      const Byte* s = &FRGBA[i * 4];
      Byte* d = &FPremultiplied[i * 4];
      const unsigned a = s[3];
      // Swaps red and blue and scales by alpha with rounding: 200 at alpha 128 gives (25600 + 127)
      // / 255 = 100. At alpha 255 the value is unchanged, so the opaque path below can use the
      // same buffer.
      d[0] = Byte((s[2] * a + 127) / 255);
      d[1] = Byte((s[1] * a + 127) / 255);
      d[2] = Byte((s[0] * a + 127) / 255);
      d[3] = Byte(a);
    }
  }
  if (FHasAlpha) {
    AlphaDrawBGRA(dc, Rect, FPremultiplied.data(), FWidth, FHeight);
    return;
  }
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = FWidth;
  // A negative height tells GDI that the first row in memory is the top one.
  bi.bmiHeader.biHeight = -FHeight;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  SetStretchBltMode(dc, STRETCH_DELETESCANS);
  StretchDIBits(dc, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), 0, 0, FWidth, FHeight, FPremultiplied.data(), &bi,
                DIB_RGB_COLORS, DWORD(ACanvas->GetCopyMode()));
}

void TPngImage::AssignBitmap(TBitmap* Bitmap) {
  const Integer w = Bitmap->GetWidth(), h = Bitmap->GetHeight();
  std::vector<Byte> rgba(size_t(w) * h * 4);
  if (!Bitmap->Empty()) {
    // Read the pixels as 32-bit BGRA through a copy, whatever the source format.
    const bool useAlpha = Bitmap->GetAlphaFormat() != afIgnored &&
                          (Bitmap->GetPixelFormat() == pf32bit || Bitmap->GetPixelFormat() == pfDevice);
    const bool premultiplied = Bitmap->GetAlphaFormat() == afPremultiplied;
    TBitmap copy;
    copy.Assign(Bitmap);
    copy.SetPixelFormat(pf32bit);
    // A transparent colour counts only when the bitmap has no usable alpha channel; matching
    // pixels then become fully transparent.
    const bool keyed = Bitmap->GetTransparent() && !useAlpha;
    // The top byte is masked off so that the key compares equal to a plain RGB value.
    const TColor key = keyed ? ColorToRGB(Bitmap->GetTransparentColor()) & 0xFFFFFF : 0;
    for (Integer y = 0; y < h; ++y) {
      const Byte* src = static_cast<const Byte*>(copy.GetScanLine(y));
      Byte* dst = rgba.data() + size_t(y) * w * 4;
      for (Integer x = 0; x < w; ++x) {
        const Byte* s = src + size_t(x) * 4;
        Byte* d = dst + size_t(x) * 4;
        Byte a = useAlpha ? s[3] : 255;
        Byte r = s[2], g = s[1], b = s[0];
        // Undoes the multiplication: 100 at alpha 128 becomes (25500 + 64) / 128 = 199. Alpha 0
        // would divide by zero and 255 needs no change. The cap at 255 catches colours larger than
        // their alpha.
        if (useAlpha && premultiplied && a != 0 && a != 255) {
          r = Byte(std::min(255, (r * 255 + a / 2) / a));
          g = Byte(std::min(255, (g * 255 + a / 2) / a));
          b = Byte(std::min(255, (b * 255 + a / 2) / a));
        }
        if (keyed && RGBToColor(r, g, b) == key) a = 0;
        d[0] = r;
        d[1] = g;
        d[2] = b;
        d[3] = a;
      }
    }
  }
  FRGBA.swap(rgba);
  FWidth = w;
  FHeight = h;
  // The pixels no longer come from a PNG file, so the format fields are set to what is held now:
  // RGBA at 8 bits, not interlaced.
  FColorType = 6;
  FBitDepth = 8;
  FInterlaced = false;
  UpdateAlphaFlag();
  Changed(this);
}

void TPngImage::Assign(TPersistent* Source) {
  if (Source == this) return;
  if (!Source) {
    FRGBA.clear();
    FWidth = FHeight = 0;
    FHasAlpha = false;
    Changed(this);
    return;
  }
  // Has to come before the general TGraphic case, which would match a PNG too and send it through
  // a bitmap instead of copying pixels and format fields directly.
  if (auto* png = dynamic_cast<TPngImage*>(Source)) {
    FRGBA = png->FRGBA;
    FWidth = png->FWidth;
    FHeight = png->FHeight;
    FHasAlpha = png->FHasAlpha;
    FColorType = png->FColorType;
    FBitDepth = png->FBitDepth;
    FInterlaced = png->FInterlaced;
    Changed(this);
    return;
  }
  if (auto* bmp = dynamic_cast<TBitmap*>(Source)) {
    AssignBitmap(bmp);
    return;
  }
  if (auto* g = dynamic_cast<TGraphic*>(Source)) {
    // Other graphics go through a bitmap.
    TBitmap bmp;
    bmp.Assign(g);
    AssignBitmap(&bmp);
    return;
  }
  TGraphic::Assign(Source);
}

void TPngImage::AssignTo(TPersistent* Dest) {
  auto* bmp = dynamic_cast<TBitmap*>(Dest);
  if (!bmp) {
    TGraphic::AssignTo(Dest);
    return;
  }
  // The bitmap is emptied before its format is changed and gets its size afterwards; the loop then
  // fills in all pixels.
  bmp->SetSize(0, 0);
  bmp->SetTransparent(false);
  bmp->SetPixelFormat(FHasAlpha ? pf32bit : pf24bit);
  // The colours are written without premultiplication, so the alpha is declared as afDefined.
  bmp->SetAlphaFormat(FHasAlpha ? afDefined : afIgnored);
  bmp->SetSize(FWidth, FHeight);
  for (Integer y = 0; y < FHeight; ++y) {
    // Fetched per row, because bitmap rows are padded and need not follow each other like those of
    // the pixel buffer.
    Byte* dst = static_cast<Byte*>(bmp->GetScanLine(y));
    const Byte* src = FRGBA.data() + size_t(y) * FWidth * 4;
    for (Integer x = 0; x < FWidth; ++x) {
      const Byte* s = src + size_t(x) * 4;
      if (FHasAlpha) {
        Byte* d = dst + size_t(x) * 4;
        d[0] = s[2];
        d[1] = s[1];
        d[2] = s[0];
        d[3] = s[3];
      } else {
        // 24-bit rows advance by 3 bytes per pixel, while the source still advances by 4.
        Byte* d = dst + size_t(x) * 3;
        d[0] = s[2];
        d[1] = s[1];
        d[2] = s[0];
      }
    }
  }
  bmp->SetModified(true);
}
