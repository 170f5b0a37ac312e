/*
 * Keeps the bytes of image files in memory, measures and draws them through GDI+, and plays GIF
 * animations by finding the frame headers in those bytes. Pictures live either in a cache that
 * owns them and looks them up by ID, or in the named items of a container component that keeps a
 * list of registered controls. Loading bytes ends in LoadFrame, which refreshes the size and the
 * current frame's rectangle; frames are numbered from 1. Repeated Animate calls advance each
 * picture by its own delays. The HTML renderer reaches pictures through the function table built
 * at the end.
 */
#include "render/PictureContainer.h"

#include "render/RazHTMLE.h"
#include "vcl/SysUtils.h"

using namespace GDIPicture;

// ---------------------------------------------------------------------------
THTMLPicture::THTMLPicture() : FDatastream(std::make_unique<TMemoryStream>()) {}
THTMLPicture::~THTMLPicture() = default;

bool THTMLPicture::IsGIF() const {
  const Byte* b = static_cast<const Byte*>(FDatastream->GetMemory());
  // The size test runs first, so memcmp never sees a missing or shorter buffer. The four letters
  // match both GIF87a and GIF89a.
  return FDatastream->GetSize() > 4 && memcmp(b, "GIF8", 4) == 0;
}

// A frame starts with a graphic control extension of block size 4 that is
// followed directly by an image descriptor.
template <class Fn>
void THTMLPicture::ScanFrames(Fn f) const {
  const Byte* b = static_cast<const Byte*>(FDatastream->GetMemory());
  const Int64 size = FDatastream->GetSize();
  // The bound keeps every byte tested, up to p + 8, inside the data. From a match at p, the delay
  // is the 16-bit value at p + 4, and the image's left, top, width and height follow at p + 9, p +
  // 11, p + 13 and p + 15.
  for (Int64 p = 0; p + 9 < size; ++p)
    if (b[p] == 0x21 && b[p + 1] == 0xF9 && b[p + 2] == 4 && b[p + 8] == 0x2C) {
      // The callback returns false to end the scan early.
      if (!f(p)) return;
    }
}

Integer THTMLPicture::GetFrameCount() {
  // -1 stands for "not counted yet"; any other value is the cached result of an earlier scan.
  if (FFrameCount != -1) return FFrameCount;
  if (!IsGIF()) return -1;
  Integer n = 0;
  ScanFrames([&n](Int64) { ++n; return true; });
  FFrameCount = n;
  FDatastream->SetPosition(0);
  return FFrameCount;
}

// Gives the delay of frame i, counted from 1, in hundredths of a second as GIF stores it: bytes
// 0x14 0x00 give 20, or 0.2 s. The result is -1 for other formats and for a frame number that is
// not found.
Integer THTMLPicture::GetFrameTime(Integer i) {
  if (!IsGIF()) return -1;
  const Byte* b = static_cast<const Byte*>(FDatastream->GetMemory());
  Integer n = 0, result = -1;
  ScanFrames([&](Int64 p) {
    if (++n != i) return true;
    result = b[p + 4] | (b[p + 5] << 8);
    return false;
  });
  return result;
}

void THTMLPicture::LoadFrame() {
  const Int64 size = FDatastream->GetSize();
  // Clearing first means that bytes which do not decode, or a frame number with no match, leave
  // zeros rather than the values of the previous image.
  if (size > 0) {
    FWidth = FHeight = 0;
    FFrameXPos = FFrameYPos = FFrameXSize = FFrameYSize = 0;
    FAnimMaxX = FAnimMaxY = 0;
  }
  // Calling GetFrameCount here also fills FFrameCount, which Step, FrameNext and FramePrev read
  // directly.
  if (IsGIF() && GetFrameCount() > 0) {
    const Byte* b = static_cast<const Byte*>(FDatastream->GetMemory());
    if (size >= 10) {
      // The GIF header holds the size of the whole canvas, low byte first: bytes 0x40 0x01 give
      // 320. A single frame may cover only part of it.
      FAnimMaxX = Word(b[6] | (b[7] << 8));
      FAnimMaxY = Word(b[8] | (b[9] << 8));
    }
    // A descriptor cut off by the end of the data reads as zeros.
    auto w16 = [&](Int64 at) -> Word {
      Word lo = at < size ? b[at] : 0, hi = at + 1 < size ? b[at + 1] : 0;
      return Word(lo | (hi << 8));
    };
    Integer n = 0;
    ScanFrames([&](Int64 p) {
      if (++n != FFrame) return true;
      FFrameXPos = w16(p + 9);
      FFrameYPos = w16(p + 11);
      FFrameXSize = w16(p + 13);
      FFrameYSize = w16(p + 15);
      return false;
    });
  }
  // The decode is skipped for a picture marked empty, even if the stream still holds bytes, as
  // happens when Assign resets the frame.
  if (FIsEmpty) return;
  TGDIPImageLoad load(FDatastream.get());
  if (load.Image) {
    FWidth = Integer(load.Image->GetWidth());
    FHeight = Integer(load.Image->GetHeight());
  }
}

void THTMLPicture::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (FIsEmpty) return;
  TGDIPImageLoad load(FDatastream.get());
  if (!load.Image) return;
  // Both tests must hold, because a decoder may report another format as a bitmap. If the class
  // library cannot read the file, drawing goes on with GDI+ below.
  if (load.Image->GetFormat() == ifBMP &&
      FindPictureFormat(FDatastream->GetMemory(), FDatastream->GetSize()) == pfBMP) {
    if (DrawTransparentBitmap(FDatastream.get(), ACanvas, Rect)) return;
  }
  // GDI+ shows a GIF by its first frame.
  TGPGraphics graphics(ACanvas->GetHandle());
  graphics.DrawImageRect(load.Image, Rect.Left, Rect.Top, Rect.Right - Rect.Left, Rect.Bottom - Rect.Top);
}

// The value is stored without a range check; a number that matches no frame leaves the frame
// rectangle at zero. The event fires only when there are bytes.
void THTMLPicture::SetFrame(Integer Value) {
  FFrame = Value;
  if (FDatastream->GetSize() > 0) {
    LoadFrame();
    if (OnFrameChange) OnFrameChange(this);
  }
}

// Both moves wrap around: with 3 frames, next goes from 3 to 1 and previous from 1 to 3. They
// change only the number, so LoadFrame must follow to refresh the rectangle.
void THTMLPicture::FrameNext() { FFrame = FFrame < FFrameCount ? FFrame + 1 : 1; }
void THTMLPicture::FramePrev() { FFrame = FFrame < 2 ? FFrameCount : FFrame - 1; }

// Each call counts as 10 hundredths of a second, and FNextCount is the running sum of the delays
// at which the next move is due. With a delay of 20 and FTimerCount at 0, the calls compare 0, 10
// and 20, so the third one moves. At most one frame is passed per call, even when delays are zero.
bool THTMLPicture::Step() {
  if (FFrameCount < 2 || FIsEmpty) return false;
  bool moved = false;
  if (FNextCount == -1) FNextCount = GetFrameTime(FFrame);
  if (FTimerCount * 10 >= FNextCount) {
    FrameNext();
    LoadFrame();
    FNextCount += GetFrameTime(FFrame);
    moved = true;
  }
  ++FTimerCount;
  return moved;
}

void THTMLPicture::Assign(TPersistent* Source) {
  // Marked empty before SetFrame, so that LoadFrame does not decode the bytes about to be
  // replaced.
  FIsEmpty = true;
  FFrameCount = FNextCount = FTimerCount = -1;
  SetFrame(1);
  if (!Source) {
    FDatastream->Clear();
    return;
  }
  if (auto* p = dynamic_cast<THTMLPicture*>(Source)) {
    // The stretch flag, frame number and ID exist only on this class, so the general TGraphic path
    // below cannot carry them over.
    FStretched = p->FStretched;
    FFrame = p->FFrame;
    FID = p->FID;
    FDatastream->LoadFromStream(p->FDatastream.get());
    FIsEmpty = false;
    LoadFrame();
    Changed(this);
  }
  if (auto* pic = dynamic_cast<TPicture*>(Source)) {
    TMemoryStream ms;
    if (pic->GetGraphic()) pic->GetGraphic()->SaveToStream(&ms);
    LoadFromStream(&ms);
  } else if (auto* g = dynamic_cast<TGraphic*>(Source)) {
    // A THTMLPicture source comes through here too and is loaded again.
    TMemoryStream ms;
    g->SaveToStream(&ms);
    LoadFromStream(&ms);
  }
}

void THTMLPicture::LoadFromFile(const UnicodeString& FileName) {
  try {
    FDatastream->LoadFromFile(FileName);
    FIsEmpty = false;
    LoadFrame();
    Changed(this);
  } catch (...) {
    // Any failure is swallowed here: the caller gets an empty picture of zero size, and Changed is
    // not called from this path.
    FDatastream->Clear();
    FIsEmpty = true;
    FWidth = FHeight = 0;
  }
}

void THTMLPicture::LoadFromStream(TStream* Stream) {
  if (!Stream) return;
  FDatastream->LoadFromStream(Stream);
  FIsEmpty = false;
  LoadFrame();
  Changed(this);
}

// Works like LoadFromStream but does not call Changed.
void THTMLPicture::ReadData(TStream* Stream) {
  if (!Stream) return;
  FDatastream->LoadFromStream(Stream);
  FIsEmpty = false;
  LoadFrame();
}

void THTMLPicture::WriteData(TStream* Stream) { SaveToStream(Stream); }

void THTMLPicture::SaveToStream(TStream* Stream) {
  if (Stream && FDatastream->GetSize() > 0)
    Stream->WriteBuffer(FDatastream->GetMemory(), Integer(FDatastream->GetSize()));
}

void THTMLPicture::LoadFromResourceName(HINSTANCE Instance, const UnicodeString& ResName) {
  // Looking the resource up first makes a missing name do nothing, whereas LoadFromResourceID lets
  // the stream constructor raise.
  if (!FindResourceW(Instance, ResName.c_str(), RT_RCDATA)) return;
  TResourceStream rs(Instance, ResName, RT_RCDATA);
  LoadFromStream(&rs);
}

void THTMLPicture::LoadFromResourceID(HINSTANCE Instance, Integer ResID) {
  TResourceStream rs(Instance, ResID, RT_RCDATA);
  LoadFromStream(&rs);
}

void THTMLPicture::LoadFromURL(const UnicodeString& URL) {
  const UnicodeString up = UpperCase(URL);
  if (up.rfind(L"RES://", 0) == 0) {
    // The ID is set before loading, so a cache lookup finds the picture even when the load fails.
    FID = URL;
    const UnicodeString name = URL.substr(6);
    if (!name.empty()) LoadFromResourceName(GetModuleHandleW(nullptr), name);
  } else if (up.rfind(L"FILE://", 0) == 0) {
    FID = URL;
    const UnicodeString path = URL.substr(7);
    if (!path.empty()) LoadFromFile(path);
  } else if (!FAsynch) {
    FURL = URL;
    FID = URL;
  } else if (!FThreadBusy) {
    // Downloads are not made: the picture stays empty and busy, so later
    // requests of this kind do nothing either.
    FURL = URL;
    FThreadBusy = true;
  }
}

// ---------------------------------------------------------------------------
THTMLPictureCache::~THTMLPictureCache() { ClearPictures(); }

void THTMLPictureCache::SetPicture(Integer Index, THTMLPicture* Value) {
  THTMLPicture* old = GetPicture(Index);
  SetItems(Index, Value);
  // The cache owns its entries, so the replaced picture is freed, unless the same pointer is put
  // back.
  if (old != Value) delete old;
}

THTMLPicture* THTMLPictureCache::AddPicture() {
  auto* p = new THTMLPicture();
  Add(p);
  return p;
}

THTMLPicture* THTMLPictureCache::FindPicture(const UnicodeString& ID) const {
  // IDs are compared exactly, so the same address in different letter case makes separate entries.
  for (Integer i = 0; i < GetCount(); ++i)
    if (GetPicture(i)->GetID() == ID) return GetPicture(i);
  return nullptr;
}

void THTMLPictureCache::ClearPictures() {
  // The pictures are freed before Clear drops the pointers to them.
  for (Integer i = 0; i < GetCount(); ++i) delete GetPicture(i);
  Clear();
}

bool THTMLPictureCache::Animate() {
  bool any = false;
  // The loop does not stop at the first move, because each Step call also advances that picture's
  // own timer.
  for (Integer i = 0; i < GetCount(); ++i)
    if (GetPicture(i)->Step()) any = true;
  return any;
}

// ---------------------------------------------------------------------------
TPictureItem::TPictureItem(TCollection* Collection) : TCollectionItem(Collection) {}
TPictureItem::~TPictureItem() = default;

THTMLPicture* TPictureItem::GetPicture() const {
  // The picture is made on first request and stays owned by the item.
  if (!FPicture) FPicture.reset(const_cast<TPictureItem*>(this)->CreatePicture());
  return FPicture.get();
}

void TPictureItem::Assign(TPersistent* Source) {
  if (auto* src = dynamic_cast<TPictureItem*>(Source)) {
    FName = src->FName;
    FTag = src->FTag;
    GetPicture()->Assign(src->GetPicture());
    return;
  }
  TCollectionItem::Assign(Source);
}

TPictureCollection::TPictureCollection(TPictureContainer* AOwner, TCollectionItemClass ItemClass)
    : TOwnedCollection(AOwner, std::move(ItemClass)) {}

bool TPictureCollection::Animate() {
  bool any = false;
  for (Integer i = 0; i < GetCount(); ++i)
    if (GetItems(i)->GetPicture()->Step()) any = true;
  return any;
}

// ---------------------------------------------------------------------------
std::function<void(TComponent*)> TPictureContainer::InvalidateControl;

TPictureContainer::TPictureContainer(TComponent* AOwner) : TComponent(AOwner) {}

TPictureCollection* TPictureContainer::GetItems() const {
  if (!FItems) FItems.reset(const_cast<TPictureContainer*>(this)->CreateItems());
  return FItems.get();
}

TPictureContainer::~TPictureContainer() {
  FPicture.reset();
  // Controls may outlive the container, so each one must stop notifying it before it goes.
  for (Integer i = 0; i < FControls.GetCount(); ++i)
    static_cast<TComponent*>(FControls.GetItems(i))->RemoveFreeNotification(this);
  FControls.Clear();
  FItems.reset();
}

THTMLPicture* TPictureContainer::FindPicture(const UnicodeString& Name) {
  const UnicodeString up = UpperCase(Name);
  TPictureCollection* items = GetItems();
  for (Integer i = 0; i < items->GetCount(); ++i)
    if (UpperCase(items->GetItems(i)->GetName()) == up) return items->GetItems(i)->GetPicture();
  return nullptr;
}

TPicture* TPictureContainer::FindBitmap(const UnicodeString& Name) {
  // The previous result is freed on every call, even when the name is not found, so a returned
  // pointer lasts only until the next call or the container's end.
  FPicture.reset();
  THTMLPicture* pic = FindPicture(Name);
  if (!pic) return nullptr;
  FPicture = std::make_unique<TPicture>();
  FPicture->Assign(pic);
  return FPicture.get();
}

void TPictureContainer::RegisterControl(TComponent* AControl) {
  if (!AControl) return;
  FControls.Add(AControl);
  // Hear of the control's end so the list never keeps a freed control.
  AControl->FreeNotification(this);
}

Cardinal TPictureContainer::GetVersionNr() { return Cardinal(2) << 24; }

UnicodeString TPictureContainer::GetVersion() {
  const Cardinal v = GetVersionNr();
  return IntToStr(Integer(v >> 24)) + L"." + IntToStr(Integer((v >> 16) & 0xFF)) + L"." +
         IntToStr(Integer((v >> 8) & 0xFF)) + L"." + IntToStr(Integer(v & 0xFF));
}

void TPictureContainer::Notification(TComponent* AComponent, TOperation Operation) {
  // Counting down keeps the indexes still to be visited valid after a Delete, and removes a
  // control that was registered more than once.
  if (Operation == opRemove)
    for (Integer i = FControls.GetCount() - 1; i >= 0; --i)
      if (FControls.GetItems(i) == AComponent) FControls.Delete(i);
  TComponent::Notification(AComponent, Operation);
}

void TPictureContainer::Changed() {
  for (Integer i = 0; i < FControls.GetCount(); ++i)
    if (InvalidateControl) InvalidateControl(static_cast<TComponent*>(FControls.GetItems(i)));
  if (OnChange) OnChange(this);
}

// ---------------------------------------------------------------------------
// The renderer reaches pictures through these hooks; they are made on first
// use, so they are there whatever order the units start in.
RazHTMLE::TRazPictureHooks& RazHTMLE::PictureHooks() {
  static TRazPictureHooks hooks = [] {
    TRazPictureHooks h;
    // Pictures cross this table as void pointers made from THTMLPicture*, and Info and Draw cast
    // them back to exactly that type.
    h.FindInContainer = [](TPictureContainer* pc, const UnicodeString& name) -> void* {
      return pc ? pc->FindPicture(name) : nullptr;
    };
    h.FindInCache = [](THTMLPictureCache* ic, const UnicodeString& url) -> void* {
      if (!ic) return nullptr;
      THTMLPicture* p = ic->FindPicture(url);
      if (!p) {
        THTMLPicture* n = ic->AddPicture();
        // With asynchronous loading off, LoadFromURL records the ID for every kind of address.
        // Without it, a web address would get no ID, the second lookup would miss, and each
        // request would add another entry.
        n->SetAsynch(false);
        n->LoadFromURL(url);
        p = ic->FindPicture(url);
      }
      return p;
    };
    h.Info = [](void* pic, RazHTMLE::TRazPictureInfo& info) -> bool {
      auto* p = static_cast<THTMLPicture*>(pic);
      // On false the caller's record is left untouched.
      if (!p || p->GetEmpty()) return false;
      info.Width = p->GetWidth();
      info.Height = p->GetHeight();
      info.Animated = p->GetFrameCount() > 1;
      info.MaxWidth = p->GetMaxWidth();
      info.MaxHeight = p->GetMaxHeight();
      info.FrameX = p->GetFrameXPos();
      info.FrameY = p->GetFrameYPos();
      return true;
    };
    h.Draw = [](void* pic, HDC dc, const TRect& dest, bool stretch) {
      auto* p = static_cast<THTMLPicture*>(pic);
      if (!p || !dc) return;
      TCanvas canvas;
      canvas.SetHandle(dc);
      p->SetStretched(stretch);
      p->Draw(&canvas, dest);
      // The device context belongs to the caller, so the canvas lets go of it before being
      // destroyed.
      canvas.SetHandle(nullptr);
    };
    return h;
  }();
  return hooks;
}
