// PNG pictures: reads every colour type and bit depth (palette, transparency
// chunk, 16-bit samples, interlacing); writes 8-bit RGB or RGBA.
#pragma once

#include <vector>

#include "vcl/Graphics.h"

class TPngImage : public TGraphic {
 public:
  TPngImage();
  ~TPngImage() override;

  static bool CanLoadFromStream(TStream* Stream);

  void Assign(TPersistent* Source) override;
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  bool GetEmpty() const override { return FWidth == 0 || FHeight == 0; }
  Integer GetWidth() const override { return FWidth; }
  Integer GetHeight() const override { return FHeight; }
  // Resizing keeps the top-left part; new pixels are transparent black.
  void SetWidth(Integer Value) override { SetSize(Value, FHeight); }
  void SetHeight(Integer Value) override { SetSize(FWidth, Value); }
  void SetSize(Integer AWidth, Integer AHeight) override;
  // True when any pixel is not fully opaque.
  bool GetTransparent() const override { return FHasAlpha; }

  void LoadFromStream(TStream* Stream) override;
  // Writes 8-bit RGBA when any pixel is not fully opaque, else 8-bit RGB.
  void SaveToStream(TStream* Stream) override;
  TGraphic* NewOfSameClass() const override { return new TPngImage(); }

  // Pixel colour (alpha left out) and alpha (255 = opaque); clNone / 0 outside the image.
  TColor GetPixels(Integer X, Integer Y) const;
  void SetPixels(Integer X, Integer Y, TColor Value);
  Byte GetAlpha(Integer X, Integer Y) const;
  void SetAlpha(Integer X, Integer Y, Byte Value);
  // Header of the file the image was read from (6/8 for images not read from a file).
  Byte GetColorType() const { return FColorType; }
  Byte GetBitDepth() const { return FBitDepth; }
  bool GetInterlaced() const { return FInterlaced; }

 protected:
  // To a bitmap: 24-bit when opaque, else 32-bit with straight alpha (afDefined).
  void AssignTo(TPersistent* Dest) override;
  void Changed(TObject* Sender) override;

 private:
  void AssignBitmap(TBitmap* Bitmap);
  void UpdateAlphaFlag();

  Integer FWidth = 0, FHeight = 0;
  std::vector<Byte> FRGBA;  // straight RGBA, top row first
  bool FHasAlpha = false;
  Byte FColorType = 6, FBitDepth = 8;
  bool FInterlaced = false;
  std::vector<Byte> FPremultiplied;  // BGRA cache for drawing
};
