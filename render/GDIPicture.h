// Pictures that keep an image file's bytes unchanged and draw them through
// GDI+, so that every format GDI+ decodes can be shown; format sniffing of
// image bytes; and the hint record that carries such a picture.
#pragma once

#include <memory>

#include "render/ZuvGDIP.h"
#include "vcl/Classes.h"
#include "vcl/Graphics.h"

enum TPictureFormat { pfBMP, pfGIF, pfJPG, pfPNG, pfICO, pfTiff, pfMetaFile, pfNone };

namespace GDIPicture {
// Buffers shorter than this are never recognised.
constexpr Int64 MinGraphicSize = 44;

// The image format from the first bytes of a buffer; pfNone when unknown.
TPictureFormat FindPictureFormat(const void* Buffer, Int64 Size);

// Hands stored image bytes to GDI+: a movable global block with a COM stream
// on it, released together with the image. Image stays nullptr when there is
// nothing to load or the stream cannot be made. Raises EOutOfMemory-like
// Exception("Could not allocate memory for image") when the block cannot be
// allocated.
class TGDIPImageLoad {
 public:
  explicit TGDIPImageLoad(TMemoryStream* Data);
  ~TGDIPImageLoad();
  TGDIPImageLoad(const TGDIPImageLoad&) = delete;
  TGDIPImageLoad& operator=(const TGDIPImageLoad&) = delete;
  TGPImage* Image = nullptr;

 private:
  IStream* FStream = nullptr;
};

// Draws bitmap file bytes stretched into Rect with the colour of the
// bottom-left pixel transparent; false when the class library cannot read them.
bool DrawTransparentBitmap(TMemoryStream* Data, TCanvas* ACanvas, const TRect& Rect);

// Loads an RCDATA resource of Instance into Data; false when there is none.
bool LoadRCData(HINSTANCE Instance, const UnicodeString& ResName, TMemoryStream* Data);
}  // namespace GDIPicture

class TGDIPPicture : public TGraphic {
 public:
  TGDIPPicture();
  ~TGDIPPicture() override;

  void Assign(TPersistent* Source) override;
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  bool GetEmpty() const override { return FIsEmpty; }
  Integer GetWidth() const override { return FWidth; }
  Integer GetHeight() const override { return FHeight; }
  // The picture cannot be resized.
  void SetWidth(Integer) override {}
  void SetHeight(Integer) override {}
  void ReadData(TStream* Stream) override;
  void WriteData(TStream* Stream) override;
  void LoadFromFile(const UnicodeString& FileName) override;
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;
  // No clipboard format.
  void LoadFromClipboardFormat(Word, HANDLE, HPALETTE) override {}
  void SaveToClipboardFormat(Word&, HANDLE&, HPALETTE&) override {}
  TGraphic* NewOfSameClass() const override { return new TGDIPPicture(); }

  void LoadFromResourceName(HINSTANCE Instance, const UnicodeString& ResName);
  // A missing resource raises EResNotFound.
  void LoadFromResourceID(HINSTANCE Instance, Integer ResID);
  // "RES://name" (a resource of the program), "FILE://path"; anything else loads nothing.
  void LoadFromURL(const UnicodeString& URL);

  void DrawImage(TGPGraphics* Graphics, Integer X, Integer Y);
  void DrawImageRect(TGPGraphics* Graphics, Integer X, Integer Y, Integer W, Integer H);
  // Measures FWidth and FHeight; true when measured.
  bool GetImageSizes();
  TPictureFormat GetPictureFormat() const;
  TGDIPPicture* GetGraphic() { return this; }

  bool GetDoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }
  TColor GetBackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(TColor Value) { FBackgroundColor = Value; }
  Integer GetAngle() const { return FAngle; }
  void SetAngle(Integer Value) { FAngle = Value; }
  bool GetTransparentBitmap() const { return FTransparentBitmap; }
  void SetTransparentBitmap(bool Value) { FTransparentBitmap = Value; }
  const UnicodeString& GetFileName() const { return FFileName; }
  TMemoryStream* GetDataStream() const { return FDatastream.get(); }

  TNotifyEvent OnClear;

 private:
  std::unique_ptr<TMemoryStream> FDatastream;
  bool FIsEmpty = true;
  UnicodeString FFileName;
  Integer FWidth = 0, FHeight = 0;
  Integer FAngle = 0;
  bool FTransparentBitmap = true;
  bool FDoubleBuffered = false;
  TColor FBackgroundColor = clWhite;
};

class TZuvHintInfo : public TPersistent {
 public:
  TZuvHintInfo();
  ~TZuvHintInfo() override;
  void Assign(TPersistent* Source) override;
  bool IsEmpty() const;

  UnicodeString GetTitle() const { return FTitle; }
  void SetTitle(const UnicodeString& Value) { FTitle = Value; }
  TStringList* GetNotes() const { return FNotes.get(); }
  void SetNotes(TStrings* Value);
  bool GetShowHelp() const { return FShowHelp; }
  void SetShowHelp(bool Value) { FShowHelp = Value; }
  TGDIPPicture* GetPicture() const { return FPicture.get(); }
  void SetPicture(TGDIPPicture* Value);
  UnicodeString GetWideTitle() const { return FWideTitle; }
  void SetWideTitle(const UnicodeString& Value) { FWideTitle = Value; }
  UnicodeString GetWideNotes() const { return FWideNotes; }
  void SetWideNotes(const UnicodeString& Value) { FWideNotes = Value; }

 private:
  UnicodeString FTitle;
  std::unique_ptr<TStringList> FNotes;
  bool FShowHelp = false;
  std::unique_ptr<TGDIPPicture> FPicture;
  UnicodeString FWideTitle, FWideNotes;
};
