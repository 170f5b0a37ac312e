// Pictures for the mini-HTML renderer's image tag: THTMLPicture keeps an
// image file's bytes, draws them through GDI+ and knows the frame structure of
// GIF files; THTMLPictureCache holds the pictures a control's renderer loaded
// by address; TPictureContainer holds named pictures that a tag refers to by
// name.
#pragma once

#include <functional>
#include <memory>

#include "render/GDIPicture.h"
#include "vcl/Classes.h"
#include "vcl/Graphics.h"

class THTMLPicture;

using TDownloadErrorEvent = std::function<void(TObject* Sender, const UnicodeString& err)>;
using TDownloadCompleteEvent = std::function<void(TObject* Sender)>;
using TDownloadCancelEvent = std::function<void(TObject* Sender, bool& Cancel)>;
using TDownloadProgressEvent = std::function<void(TObject* Sender, Cardinal dwSize, Cardinal dwTotSize)>;

class THTMLPicture : public TGraphic {
 public:
  THTMLPicture();
  ~THTMLPicture() override;

  void Assign(TPersistent* Source) override;
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  bool GetEmpty() const override { return FIsEmpty; }
  Integer GetWidth() const override { return FWidth; }
  Integer GetHeight() const override { return FHeight; }
  void SetWidth(Integer) override {}
  void SetHeight(Integer) override {}
  void ReadData(TStream* Stream) override;
  void WriteData(TStream* Stream) override;
  void LoadFromFile(const UnicodeString& FileName) override;
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;
  void LoadFromClipboardFormat(Word, HANDLE, HPALETTE) override {}
  void SaveToClipboardFormat(Word&, HANDLE&, HPALETTE&) override {}
  TGraphic* NewOfSameClass() const override { return new THTMLPicture(); }

  void LoadFromResourceName(HINSTANCE Instance, const UnicodeString& ResName);
  void LoadFromResourceID(HINSTANCE Instance, Integer ResID);
  // "RES://name" and "FILE://path" load at once; other addresses are not
  // downloaded, so their pictures stay empty.
  void LoadFromURL(const UnicodeString& URL);

  // GIF frames, numbered from 1. -1 for a picture that is not a GIF.
  Integer GetFrameCount();
  // Delay of frame i in hundredths of a second; -1 when there is no such frame.
  Integer GetFrameTime(Integer i);
  Integer GetFrame() const { return FFrame; }
  void SetFrame(Integer Value);
  void FrameNext();
  void FramePrev();
  // One tick of 100 ms; true when the picture moved on to another frame.
  bool Step();
  Integer GetMaxWidth() const { return FAnimMaxX; }
  Integer GetMaxHeight() const { return FAnimMaxY; }
  Integer GetFrameXPos() const { return FFrameXPos; }
  Integer GetFrameYPos() const { return FFrameYPos; }
  Integer GetFrameXSize() const { return FFrameXSize; }
  Integer GetFrameYSize() const { return FFrameYSize; }
  bool GetStretched() const { return FStretched; }
  void SetStretched(bool Value) { FStretched = Value; }
  bool IsGIF() const;
  bool GetBusy() const { return FThreadBusy; }
  bool GetAsynch() const { return FAsynch; }
  void SetAsynch(bool Value) { FAsynch = Value; }
  const UnicodeString& GetID() const { return FID; }
  void SetID(const UnicodeString& Value) { FID = Value; }
  bool GetIsDB() const { return FIsDB; }
  void SetIsDB(bool Value) { FIsDB = Value; }
  const UnicodeString& GetURL() const { return FURL; }
  TMemoryStream* GetDataStream() const { return FDatastream.get(); }

  TNotifyEvent OnFrameChange;
  // Declared for the address loader; nothing fires them.
  TDownloadProgressEvent OnDownLoadProgress;
  TDownloadCancelEvent OnDownLoadCancel;
  TDownloadCompleteEvent OnDownLoadComplete;
  TDownloadErrorEvent OnDownLoadError;

 private:
  // Calls f(p) for each recognised frame (0-based offset of its control block).
  template <class Fn>
  void ScanFrames(Fn f) const;
  void LoadFrame();

  std::unique_ptr<TMemoryStream> FDatastream;
  bool FIsEmpty = true;
  bool FStretched = false;
  Integer FLogPixX = 96, FLogPixY = 96;
  UnicodeString FURL, FID;
  Integer FHeight = 0, FWidth = 0;
  bool FIsDB = false, FAsynch = true, FThreadBusy = false;
  Integer FFrame = 1, FFrameCount = -1;
  Word FFrameXPos = 0, FFrameYPos = 0, FFrameXSize = 0, FFrameYSize = 0;
  Word FAnimMaxX = 0, FAnimMaxY = 0;
  Integer FNextCount = -1, FTimerCount = -1;
};

// The pictures one control's renderer loaded by address; owns them.
class THTMLPictureCache : public TList {
 public:
  THTMLPictureCache() = default;
  ~THTMLPictureCache() override;
  THTMLPicture* GetPicture(Integer Index) const { return static_cast<THTMLPicture*>(GetItems(Index)); }
  // The cache owns its pictures: a replaced one is freed.
  void SetPicture(Integer Index, THTMLPicture* Value);
  // A new empty picture, added and owned.
  THTMLPicture* AddPicture();
  // The first picture whose ID equals ID exactly (letter case counts), else nullptr.
  THTMLPicture* FindPicture(const UnicodeString& ID) const;
  void ClearPictures();
  bool Animate();
};

class TPictureItem : public TCollectionItem {
 public:
  explicit TPictureItem(TCollection* Collection);
  ~TPictureItem() override;
  void Assign(TPersistent* Source) override;
  const UnicodeString& GetName() const { return FName; }
  void SetName(const UnicodeString& Value) { FName = Value; }
  Integer GetTag() const { return FTag; }
  void SetTag(Integer Value) { FTag = Value; }
  // The picture is made by CreatePicture on first use, after construction,
  // so a descendant's factory is the one that runs.
  THTMLPicture* GetPicture() const;
  void SetPicture(THTMLPicture* Value) { GetPicture()->Assign(Value); }

 protected:
  virtual THTMLPicture* CreatePicture() { return new THTMLPicture(); }

 private:
  UnicodeString FName;
  Integer FTag = 0;
  mutable std::unique_ptr<THTMLPicture> FPicture;
};

class TPictureContainer;

class TPictureCollection : public TOwnedCollection {
 public:
  // Items of ItemClass: TPictureItem, or a descendant of it.
  explicit TPictureCollection(TPictureContainer* AOwner,
                              TCollectionItemClass ItemClass = CollectionItemClass<TPictureItem>());
  TPictureItem* Add() { return static_cast<TPictureItem*>(TCollection::Add()); }
  TPictureItem* Insert(Integer Index) { return static_cast<TPictureItem*>(TCollection::Insert(Index)); }
  TPictureItem* GetItems(Integer Index) const { return static_cast<TPictureItem*>(GetItem(Index)); }
  bool Animate();
};

class TPictureContainer : public TComponent {
 public:
  explicit TPictureContainer(TComponent* AOwner);
  ~TPictureContainer() override;

  // The items are made by CreateItems on first use, after construction, so a
  // descendant's factory is the one that runs.
  TPictureCollection* GetItems() const;
  void SetItems(TPictureCollection* Value) { GetItems()->Assign(Value); }
  // The item's picture by name (letter case ignored), else nullptr.
  virtual THTMLPicture* FindPicture(const UnicodeString& Name);
  // A copy of the named picture, kept until the next call; nullptr when not found.
  virtual TPicture* FindBitmap(const UnicodeString& Name);
  // Registered controls are repainted when the pictures change.
  void RegisterControl(TComponent* AControl);
  Integer GetControlCount() const { return FControls.GetCount(); }
  virtual Cardinal GetVersionNr();
  UnicodeString GetVersion();
  void SetVersion(const UnicodeString&) {}
  void Notification(TComponent* AComponent, TOperation Operation) override;
  virtual void Changed();

  TNotifyEvent OnChange;
  // Repaints one registered control (set by the control layer).
  static std::function<void(TComponent*)> InvalidateControl;

 protected:
  virtual TPictureCollection* CreateItems() { return new TPictureCollection(this); }

 private:
  mutable std::unique_ptr<TPictureCollection> FItems;
  TList FControls;
  std::unique_ptr<TPicture> FPicture;
};
