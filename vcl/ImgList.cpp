/*
 * Wraps a common controls image list whose system handle is made only when first needed. The add
 * methods go through GetHandle, which creates the list from the stored size, while counting,
 * drawing and deleting work on the handle as it is and treat none as an empty list. Whatever
 * handle is held belongs to the object, so replacing it, resizing or destruction frees it. Changes
 * to the images end in Change, which fires OnChange if it is set.
 */
#include "vcl/ImgList.h"

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList::TCustomImageList(Integer AWidth, Integer AHeight) : TComponent(nullptr) {
  // No handle exists yet, so this only checks and stores the size, or throws.
  SetSize(AWidth, AHeight);
}

TCustomImageList::~TCustomImageList() {
  if (FHandle) ImageList_Destroy(FHandle);
}

void TCustomImageList::CreateList() {
  if (FHandle) return;
  // The last two arguments are the initial room and the growth step: with FAllocBy at 4, the list
  // starts with room for four images.
  FHandle = ImageList_Create(FWidth, FHeight, ILC_COLOR32 | ILC_MASK, FAllocBy, FAllocBy);
  if (!FHandle) throw EInvalidOperation(L"Die Bildliste kann nicht erzeugt werden");
}

HIMAGELIST TCustomImageList::GetHandle() {
  CreateList();
  return FHandle;
}

void TCustomImageList::SetHandle(HIMAGELIST Value) {
  // Setting the handle already held must stop here, or the list would be destroyed and then kept
  // as a dangling handle.
  if (Value == FHandle) return;
  if (FHandle) ImageList_Destroy(FHandle);
  FHandle = Value;
  // A null handle leaves the size alone, and the next GetHandle creates an empty list of that
  // size.
  if (Value) {
    int w = 0, h = 0;
    ImageList_GetIconSize(Value, &w, &h);
    FWidth = w;
    FHeight = h;
  }
  Change();
}

void TCustomImageList::SetSize(Integer AWidth, Integer AHeight) {
  if (AWidth <= 0 || AHeight <= 0) throw EInvalidOperation(L"Ungültige Bildgröße für die Bildliste");
  // An unchanged size keeps the existing images.
  if (AWidth == FWidth && AHeight == FHeight && FHandle) return;
  FWidth = AWidth;
  FHeight = AHeight;
  if (FHandle) {
    ImageList_Destroy(FHandle);
    FHandle = nullptr;
    Change();
  }
}

Integer TCustomImageList::GetCount() { return FHandle ? ImageList_GetImageCount(FHandle) : 0; }

void TCustomImageList::CheckIndex(Integer Index) {
  // Without a handle the count is 0, so every index throws; Delete can therefore use FHandle
  // directly afterwards.
  if (Index < 0 || Index >= GetCount())
    throw EInvalidOperation(L"Ungültiger Bildindex " + std::to_wstring(Index));
}

void TCustomImageList::Change() {
  if (OnChange) OnChange(this);
}

Integer TCustomImageList::Add(TBitmap* Image, TBitmap* Mask) {
  // A missing or empty image gives -1 without an exception; only a refusal by the system list
  // throws.
  if (!Image || Image->Empty()) return -1;
  HIMAGELIST h = GetHandle();
  const int index = ImageList_Add(h, Image->GetHandle(), Mask && !Mask->Empty() ? Mask->GetHandle() : nullptr);
  if (index < 0) throw EInvalidOperation(L"Das Bild kann der Bildliste nicht hinzugefügt werden");
  Change();
  return index;
}

Integer TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
  if (!Image || Image->Empty()) return -1;
  HIMAGELIST h = GetHandle();
  // clDefault: the bottom-left pixel, as for transparent bitmaps.
  const TColor key = MaskColor == clDefault ? Image->GetCanvas()->GetPixels(0, Image->GetHeight() - 1) : MaskColor;
  const int index = ImageList_AddMasked(h, Image->GetHandle(), COLORREF(ColorToRGB(key)) & 0xFFFFFF);
  if (index < 0) throw EInvalidOperation(L"Das Bild kann der Bildliste nicht hinzugefügt werden");
  Change();
  return index;
}

Integer TCustomImageList::AddIcon(TIcon* Image) {
  if (!Image || !Image->GetHandle()) return -1;
  // Index -1 appends the icon instead of replacing an image.
  const int index = ImageList_ReplaceIcon(GetHandle(), -1, Image->GetHandle());
  if (index < 0) throw EInvalidOperation(L"Das Symbol kann der Bildliste nicht hinzugefügt werden");
  Change();
  return index;
}

void TCustomImageList::Delete(Integer Index) {
  CheckIndex(Index);
  ImageList_Remove(FHandle, Index);
  Change();
}

void TCustomImageList::Clear() {
  // Index -1 removes all images; the handle and image size stay.
  if (FHandle) ImageList_Remove(FHandle, -1);
  Change();
}

void TCustomImageList::Draw(TCanvas* Canvas, Integer X, Integer Y, Integer Index, bool Enabled) {
  // Unlike Delete, a bad index is silently ignored here.
  if (!Canvas || !FHandle || Index < 0 || Index >= GetCount()) return;
  HDC dc = Canvas->GetHandle();
  if (Enabled) {
    ImageList_DrawEx(FHandle, Index, dc, X, Y, 0, 0, CLR_NONE, CLR_DEFAULT, ILD_TRANSPARENT);
    return;
  }
  // Disabled: a one-bit silhouette of the image's dark, visible pixels, drawn
  // once in the highlight colour (offset by one) and once in the shadow colour.
  HBITMAP mono = CreateBitmap(FWidth, FHeight, 1, 1, nullptr);
  HDC monoDC = CreateCompatibleDC(dc);
  HGDIOBJ oldMono = SelectObject(monoDC, mono);
  PatBlt(monoDC, 0, 0, FWidth, FHeight, WHITENESS);
  // Image over white; in the one-bit copy white stays 1, everything darker is 0.
  HBITMAP color = CreateCompatibleBitmap(dc, FWidth, FHeight);
  HDC colorDC = CreateCompatibleDC(dc);
  HGDIOBJ oldColor = SelectObject(colorDC, color);
  PatBlt(colorDC, 0, 0, FWidth, FHeight, WHITENESS);
  ImageList_DrawEx(FHandle, Index, colorDC, 0, 0, 0, 0, CLR_NONE, CLR_DEFAULT, ILD_TRANSPARENT);
  // A colour to one-bit copy turns pixels equal to the source's background colour into 1 and all
  // others into 0, so this must precede the BitBlt.
  SetBkColor(colorDC, RGB(255, 255, 255));
  BitBlt(monoDC, 0, 0, FWidth, FHeight, colorDC, 0, 0, SRCCOPY);
  // Going back to colour, 0 bits take the destination's text colour and 1 bits its background
  // colour; black and white give the raster operation clean all-zero and all-one masks.
  const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
  const COLORREF oldBk = SetBkColor(dc, RGB(255, 255, 255));
  const TColor colors[2] = {clBtnHighlight, clBtnShadow};
  // The highlight goes first, shifted to X + 1, Y + 1, so that the shadow at X, Y covers it where
  // they overlap.
  for (int pass = 0; pass < 2; ++pass) {
    HBRUSH brush = CreateSolidBrush(COLORREF(ColorToRGB(colors[pass])) & 0xFFFFFF);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    const int offset = pass == 0 ? 1 : 0;
    // Brush where the silhouette is 0, destination elsewhere.
    BitBlt(dc, X + offset, Y + offset, FWidth, FHeight, monoDC, 0, 0, 0x00B8074A);
    // A brush must be out of the DC before it is deleted; the bitmaps below follow the same order.
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
  }
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBk);
  SelectObject(colorDC, oldColor);
  DeleteDC(colorDC);
  DeleteObject(color);
  SelectObject(monoDC, oldMono);
  DeleteDC(monoDC);
  DeleteObject(mono);
}

bool TCustomImageList::GetBitmap(Integer Index, TBitmap* Image) {
  if (!Image || !FHandle || Index < 0 || Index >= GetCount()) return false;
  Image->SetSize(FWidth, FHeight);
  ImageList_DrawEx(FHandle, Index, Image->GetCanvas()->GetHandle(), 0, 0, 0, 0, CLR_NONE, CLR_DEFAULT, ILD_NORMAL);
  Image->SetModified(true);
  return true;
}
