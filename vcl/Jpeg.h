// JPEG pictures over libjpeg: reads baseline and progressive JPEG files
// (grey, RGB, CMYK), writes baseline RGB files at a chosen quality.
// Registered with TPicture for ".jpg" and ".jpeg".
#pragma once

#include <memory>
#include <vector>

#include "vcl/Graphics.h"

// Raised for data libjpeg refuses (a damaged, truncated or unsupported
// file): "JPEG-Fehler #n", n being libjpeg's message code.
VCL_EXCEPTION(EJPEG, EInvalidGraphic);

class TJPEGImage : public TGraphic {
 public:
  TJPEGImage();
  ~TJPEGImage() override;

  // FF D8 FF at the stream's position (which is kept).
  static bool CanLoadFromStream(TStream* Stream);

  // From a JPEG image: its data; from any other graphic: its pixels, drawn
  // onto white and compressed when the image is saved.
  void Assign(TPersistent* Source) override;
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  bool GetEmpty() const override { return FWidth == 0 || FHeight == 0; }
  Integer GetWidth() const override { return FWidth; }
  Integer GetHeight() const override { return FHeight; }
  // The size of a JPEG image cannot be changed: both raise
  // EInvalidGraphicOperation (a picture takes a new size by assigning a
  // bitmap of that size).
  void SetWidth(Integer Value) override;
  void SetHeight(Integer Value) override;

  // Reads the file to its end; data libjpeg refuses raise EJPEG and leave
  // the image as it was.
  void LoadFromStream(TStream* Stream) override;
  // The file as it was read, or the pixels compressed at CompressionQuality.
  void SaveToStream(TStream* Stream) override;
  TGraphic* NewOfSameClass() const override { return new TJPEGImage(); }

  // 1..100 (values outside are brought into it); 90 by default. Applies to
  // pixels compressed from now on.
  Integer GetCompressionQuality() const { return FQuality; }
  void SetCompressionQuality(Integer Value);
  // The decoded pixels as a 24-bit bitmap (owned by the image).
  TBitmap* GetBitmap();
  // Compresses pixels taken from a bitmap now (saving does it otherwise).
  void Compress();

 protected:
  // To a bitmap: the decoded pixels.
  void AssignTo(TPersistent* Dest) override;

 private:
  void Clear();

  std::vector<Byte> FData;           // the JPEG file; empty while only pixels exist
  std::unique_ptr<TBitmap> FBitmap;  // decoded or assigned pixels, made on demand
  Integer FWidth = 0, FHeight = 0;
  Integer FQuality = 90;
  bool FFromPixels = false;          // FData was compressed from FBitmap
};
