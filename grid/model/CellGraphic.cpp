/*
 * Stores a cell's graphic in a few shared fields whose meaning depends on FCellType, and reads,
 * sizes, copies and frees it by that kind. The setters fill the fields, and the typed views hand a
 * slot back only for a matching kind. OwnedSlots decides from the kind and the ownership flags
 * what FreeOwned deletes and what Copy may duplicate. The setters overwrite slots without freeing
 * them, so FreeOwned has to run before an owning graphic changes its kind.
 */
#include "grid/model/CellGraphic.h"

#include "grid/model/GridLists.h"
#include "vcl/Classes.h"
#include "vcl/Graphics.h"
#include "vcl/Math.h"

// {AA2CBCD5-5E02-4790-B6EC-EAA197D1C3B4}
const GUID IID_ICellGraphicInterface = {
    0xAA2CBCD5, 0x5E02, 0x4790, {0xB6, 0xEC, 0xEA, 0xA1, 0x97, 0xD1, 0xC3, 0xB4}};

TBaseCellGraphic::TBaseCellGraphic() = default;

TBaseCellGraphic::~TBaseCellGraphic() { FreeOwned(); }

// These kinds do not need FCellBitmap for themselves, so a list can sit there, with an angle of 1
// as its mark. The kind is tested as well because elsewhere 1 may be a real angle or a stretch
// mode.
bool TBaseCellGraphic::HasAttachedBalloon() const {
  // A radio button keeps its group in CellAngle, so no balloon is ever
  // attached to one.
  return (FCellType == ctIcon || FCellType == ctCheckBox || FCellType == ctDataCheckBox) && FCellAngle == 1 &&
         FCellBitmap != nullptr;
}

// Kinds not named here own nothing by default. That keeps colours stored in the slots from
// reaching delete, and leaves an interfaced object to whoever supplied it.
TBaseCellGraphic::TOwnedSlots TBaseCellGraphic::OwnedSlots() const {
  TOwnedSlots owned;
  switch (FCellType) {
    case ctImages:
    case ctBalloon: owned.Bitmap = true; break;
    case ctBitmap:
    case ctRadio:
    case ctPicture:
    case ctFilePicture:
    case ctBitButton: owned.Bitmap = FCellCreated || FOwnsSlotCopies; break;
    case ctIcon: owned.Icon = FCellCreated || FOwnsSlotCopies; break;
    default: break;
  }
  // This is independent of the flags above: an icon lent by the program with a balloon attached
  // gives Bitmap true and Icon false, so the list is freed and the icon is left alone.
  if (HasAttachedBalloon()) owned.Bitmap = true;
  return owned;
}

// Owned slots are cleared after the delete, so a later call, such as the destructor's, finds
// nothing to free twice. Slots that are not owned keep their pointers.
void TBaseCellGraphic::FreeOwned() {
  const TOwnedSlots owned = OwnedSlots();
  if (owned.Bitmap) {
    delete FCellBitmap;
    FCellBitmap = nullptr;
  }
  if (owned.Icon) {
    delete FCellIcon;
    FCellIcon = nullptr;
  }
}

// The target's slots stay as they were but are read under the source's kind from now on, so a
// target with empty slots is expected, like the new graphic Copy passes in.
void TBaseCellGraphic::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TBaseCellGraphic*>(Source);
  if (!src) return TPersistent::Assign(Source);
  FCellType = src->FCellType;
  FCellVAlign = src->FCellVAlign;
  FCellHAlign = src->FCellHAlign;
  FCellIndex = src->FCellIndex;
  FCellTransparent = src->FCellTransparent;
  FCellValue = src->FCellValue;
  FCellAngle = src->FCellAngle;
  FCellBoolean = src->FCellBoolean;
  FCellErrFrom = src->FCellErrFrom;
  FCellErrLen = src->FCellErrLen;
  FCellText = src->FCellText;
  FCellCreated = src->FCellCreated;
}

// Each view asks the kind first: the colour kinds keep colours in the same
// slots, and a colour read as an object's address is no object.
TBitmap* TBaseCellGraphic::GetBitmap() const {
  return FCellType == ctBitmap || FCellType == ctBitButton ? dynamic_cast<TBitmap*>(FCellBitmap) : nullptr;
}
TIcon* TBaseCellGraphic::GetIcon() const { return FCellType == ctIcon ? dynamic_cast<TIcon*>(FCellIcon) : nullptr; }
TPicture* TBaseCellGraphic::GetPicture() const {
  return FCellType == ctPicture ? dynamic_cast<TPicture*>(FCellBitmap) : nullptr;
}
TFilePicture* TBaseCellGraphic::GetFilePicture() const {
  return FCellType == ctFilePicture ? dynamic_cast<TFilePicture*>(FCellBitmap) : nullptr;
}
TStrings* TBaseCellGraphic::GetStrings() const {
  // An icon with a balloon attached answers both here and in GetIcon, since the list and the icon
  // lie in different slots.
  return FCellType == ctRadio || FCellType == ctBalloon || HasAttachedBalloon() ? dynamic_cast<TStrings*>(FCellBitmap)
                                                                                : nullptr;
}
TIntList* TBaseCellGraphic::GetImages() const {
  return FCellType == ctImages ? dynamic_cast<TIntList*>(FCellBitmap) : nullptr;
}

ICellGraphicInterface* TBaseCellGraphic::GetCellInterface() const {
  if (FCellType != ctInterface) return nullptr;
  auto* obj = dynamic_cast<TInterfacedPersistent*>(FCellBitmap);
  if (!obj) return nullptr;
  void* p = nullptr;
  if (FAILED(obj->QueryInterface(IID_ICellGraphicInterface, &p))) return nullptr;
  // The cast from void* is right only because QueryInterface has stored a pointer of exactly this
  // interface; casting the object's own address this way would not be.
  return static_cast<ICellGraphicInterface*>(p);
}

// ---- setters: each makes the graphic its kind and stores its arguments -----------------------

void TBaseCellGraphic::SetInterfacedCell(TObject* AObject) {
  // SetKind is not used, so the alignments keep their earlier values.
  FCellType = ctInterface;
  FCellBitmap = AObject;
}

void TBaseCellGraphic::SetBitmap(TBitmap* ABmp, bool Transparent, TCellHAlign hal, TCellVAlign val) {
  SetKind(ctBitmap, hal, val);
  FCellBitmap = ABmp;
  FCellTransparent = Transparent;
}

void TBaseCellGraphic::SetButton(Integer bw, Integer bh, const UnicodeString& caption, TCellHAlign hal,
                                 TCellVAlign val) {
  SetKind(ctButton, hal, val);
  // Width goes in the low 16 bits and height in the high 16: 80 x 25 becomes 25 * 65536 + 80 =
  // 1638480, which GetButtonWidth and GetButtonHeight split again. The masks keep a negative or
  // oversized width from spilling into the height, and the unsigned shift avoids signed overflow
  // for tall values.
  FCellIndex = Integer((uint32_t(bh & 0xFFFF) << 16) | uint32_t(bw & 0xFFFF));
  FCellText = caption;
  FCellBoolean = false;
}

void TBaseCellGraphic::SetBitButton(Integer bw, Integer bh, const UnicodeString& caption, TBitmap* Glyph,
                                    TCellHAlign hal, TCellVAlign val) {
  SetButton(bw, bh, caption, hal, val);
  // The kind is set after SetButton, which makes it ctButton; in the other order GetBitmap would
  // refuse to return the glyph.
  FCellType = ctBitButton;
  FCellBitmap = Glyph;
}

namespace {
// Both picture kinds share this layout, which GetPictureSize relies on: the stretch mode in
// FCellAngle and the padding in FCellIndex.
void SetPictureFields(TBaseCellGraphic* g, TCellType kind, TObject* pic, bool Transparent,
                      TStretchMode StretchMode, Integer padding, TCellHAlign hal, TCellVAlign val) {
  g->SetKind(kind, hal, val);
  g->FCellBitmap = pic;
  g->FCellTransparent = Transparent;
  g->FCellAngle = Integer(StretchMode);
  g->FCellIndex = padding;
}
}  // namespace

void TBaseCellGraphic::SetPicture(TPicture* APicture, bool Transparent, TStretchMode StretchMode, Integer padding,
                                  TCellHAlign hal, TCellVAlign val) {
  SetPictureFields(this, ctPicture, APicture, Transparent, StretchMode, padding, hal, val);
}

void TBaseCellGraphic::SetFilePicture(TFilePicture* APicture, bool Transparent, TStretchMode StretchMode,
                                      Integer padding, TCellHAlign hal, TCellVAlign val) {
  SetPictureFields(this, ctFilePicture, APicture, Transparent, StretchMode, padding, hal, val);
}

void TBaseCellGraphic::SetCheckBox(bool Value, bool Data, bool Flat, TCellHAlign hal, TCellVAlign val) {
  SetKind(Data ? ctDataCheckBox : ctCheckBox, hal, val);
  FCellBoolean = Value;
  FCellTransparent = Flat;
  // Clears the balloon mark. A 1 left from an earlier kind, together with a filled FCellBitmap,
  // would be taken for an attached balloon and the object freed as one.
  FCellAngle = 0;
}

void TBaseCellGraphic::SetCheckBox(TCheckBoxState Value, bool Flat, TCellHAlign hal, TCellVAlign val) {
  SetKind(ctTriStateCheckBox, hal, val);
  // The state has a field of its own that Assign does not carry over; Copy transfers it
  // separately.
  FCellCheckBoxState = Value;
  FCellBoolean = false;
  FCellTransparent = Flat;
}

void TBaseCellGraphic::SetRadioButton(bool Value, bool Flat, TCellHAlign hal, TCellVAlign val,
                                      TRadioButtonGroup Group) {
  SetKind(ctRadioButton, hal, val);
  FCellBoolean = Value;
  FCellTransparent = Flat;
  FCellAngle = Integer(Group);
}

void TBaseCellGraphic::SetIcon(TIcon* aicon, TCellHAlign hal, TCellVAlign val) {
  SetKind(ctIcon, hal, val);
  // The icon has its own slot, which leaves FCellBitmap available for a balloon list.
  FCellIcon = aicon;
}

void TBaseCellGraphic::SetDataImage(Integer idx, TCellHAlign hal, TCellVAlign val) {
  SetKind(ctDataImage, hal, val);
  FCellIndex = idx;
}

void TBaseCellGraphic::SetDataPicture(TCellHAlign hal, TCellVAlign val) {
  SetKind(ctDataPicture, hal, val);
}

void TBaseCellGraphic::SetMultiImage(Integer Col, Integer Row, Integer dir, TCellHAlign hal, TCellVAlign val,
                                     const TImageChangeEvent& Notifier) {
  SetKind(ctImages, hal, val);
  // The list is created here and belongs to the graphic: ctImages owns its slot whatever the flags
  // say.
  auto* list = new TIntList(Col, Row);
  list->OnChange = Notifier;
  FCellBitmap = list;
  FCellCreated = true;
  // Only a dir of 0 is told apart; every other value is stored as false.
  FCellBoolean = dir == 0;
}

void TBaseCellGraphic::SetImageIdx(Integer idx, TCellHAlign hal, TCellVAlign val) {
  SetKind(ctImageList, hal, val);
  FCellIndex = idx;
}

// Only the kind and the angle change. For example, -90 becomes 270, 725 becomes 5, and 720 stops
// at 360 because the second loop runs only above 360.
void TBaseCellGraphic::SetAngle(SmallInt AAngle) {
  FCellType = ctRotated;
  Integer a = AAngle;
  while (a < 0) a += 360;
  while (a > 360) a -= 360;
  FCellAngle = a;
}

TPoint TBaseCellGraphic::GetPictureSize(Integer cw, Integer rh, TGraphic* Graph, bool /*hastext*/) {
  // The size stays 0 x 0 when there is neither a picture of the right kind nor a Graph, and the
  // scaling below has to cope with that.
  Integer pw = 0, ph = 0;
  if (FCellType == ctPicture) {
    if (TPicture* p = GetPicture()) {
      pw = p->GetWidth();
      ph = p->GetHeight();
    }
  } else if (FCellType == ctFilePicture) {
    if (TFilePicture* p = GetFilePicture()) {
      pw = p->GetWidth();
      ph = p->GetHeight();
    }
  } else if (Graph) {
    pw = Graph->GetWidth();
    ph = Graph->GetHeight();
  }
  // The padding comes off each dimension once, not once per side: a width of 100 with padding 4
  // leaves 96.
  cw -= FCellIndex;
  rh -= FCellIndex;
  const bool larger = pw > cw || ph > rh;
  // The scale that fits the picture's longer side, keeping its aspect ratio.
  auto aspect = [&](bool capAtOne) {
    // An empty dimension gets scale 1 instead of a division by zero.
    double hs = pw > 0 ? double(cw) / pw : 1.0;
    double vs = ph > 0 ? double(rh) / ph : 1.0;
    if (capAtOne) {
      hs = std::min(hs, 1.0);
      vs = std::min(vs, 1.0);
    }
    // The smaller scale wins so that both sides fit. A 200 x 100 picture in a 100 x 100 area has
    // scales 0.5 and 1 and gives 100 x 50; a 100 x 200 one gives 50 x 100. The limiting side takes
    // the area's size directly, free of rounding.
    if (hs < vs) return TPoint(cw, Integer(Round(ph * hs)));
    return TPoint(Integer(Round(pw * vs)), rh);
  };
  // One side being too long is enough for the shrinking modes to act; a picture that fits keeps
  // its own size in them.
  switch (TStretchMode(FCellAngle)) {
    case Stretch: return TPoint(cw, rh);
    case Shrink: return larger ? TPoint(cw, rh) : TPoint(pw, ph);
    case StretchWithAspectRatio: return aspect(false);
    case ShrinkWithAspectRatio: return larger ? aspect(true) : TPoint(pw, ph);
    default: return TPoint(pw, ph);
  }
}

void TCellGraphic::Assign(TPersistent* Source) {
  TBaseCellGraphic::Assign(Source);
  // A source that is only a TBaseCellGraphic leaves the comment and its colour untouched.
  if (auto* src = dynamic_cast<TCellGraphic*>(Source)) {
    FCommentColor = src->FCommentColor;
    FCellComment = src->FCellComment;
  }
}

namespace {
// A copy of o as a new T (of kind From), nil when o is no From.
template <class From, class T = From>
TObject* CopyAs(TObject* o) {
  // T differs from From where From cannot itself be created, as with the abstract TStrings, whose
  // copy is a TStringList.
  auto* f = dynamic_cast<From*>(o);
  if (!f) return nullptr;
  auto* c = new T();
  c->Assign(f);
  return c;
}

// A copy of an object a graphic keeps in a slot; nil when it is of no kind
// a graphic copies.
TObject* CopySlotObject(TObject* o, Integer Col, Integer Row, const TImageChangeEvent& Notifier) {
  // Image lists are handled apart from the others because their copy needs a cell and a notifier.
  if (auto* l = dynamic_cast<TIntList*>(o)) {
    auto* c = new TIntList(Col, Row);
    c->Assign(*l);
    // Attached after Assign, so filling the copy cannot be reported as a change.
    c->OnChange = Notifier;
    return c;
  }
  // Each copier returns nullptr for an object of another class, so the first one to yield a copy
  // ends the search.
  for (TObject* (*copy)(TObject*) : {&CopyAs<TBitmap>, &CopyAs<TIcon>, &CopyAs<TPicture>, &CopyAs<TFilePicture>,
                                      &CopyAs<TStrings, TStringList>})
    if (TObject* c = copy(o)) return c;
  return nullptr;
}
}  // namespace

namespace {
// The option a radio group's text chooses, -1 for none.
Integer OptionOf(const TCellGraphic* cg, const UnicodeString& Text) {
  TStrings* options = cg->GetStrings();
  return options ? options->IndexOf(Text) : -1;
}
}  // namespace

// An index of -1 follows the text already; one below keeps its own.
void TCellGraphic::FollowOption(const UnicodeString& Text) {
  // With options Yes and No and index 0, the text No gives 1. The text Maybe gives -1, after which
  // further calls leave the group alone.
  if (FCellType == ctRadio && FCellIndex >= 0) FCellIndex = OptionOf(this, Text);
}

bool TCellGraphic::FollowsOption(const UnicodeString& Text) const {
  return FCellType != ctRadio || FCellIndex < 0 || FCellIndex == OptionOf(this, Text);
}

std::unique_ptr<TCellGraphic> TCellGraphic::Copy(Integer Col, Integer Row, const TImageChangeEvent& Notifier) const {
  if (FCellType == ctNode) return nullptr;
  auto g = std::make_unique<TCellGraphic>();
  // Assign takes a non-const source but only reads from it, so the cast does not let this graphic
  // change.
  g->Assign(const_cast<TCellGraphic*>(this));
  g->FCellVar = FCellVar;
  g->FCellCheckBoxState = FCellCheckBoxState;
  // The colour kinds must return before CopySlotObject is reached, where dynamic_cast would follow
  // a colour as if it were an address.
  switch (FCellType) {
    case ctProgress:
    case ctProgressPie:
    case ctRangeIndicator:
    case ctShape:
    case ctRating:
      // Colours, not objects.
      g->FCellBitmap = FCellBitmap;
      g->FCellIcon = FCellIcon;
      return g;
    default: break;
  }
  // The copy owns the copies of its objects. CellCreated stays as it was:
  // it also tells the writer which objects the program lent and a file keeps,
  // so a lent bitmap given back by undo is saved as the lent one was.
  if (FCellBitmap || FCellIcon) g->FOwnsSlotCopies = true;
  // Asked after FOwnsSlotCopies is set: for a lent bitmap FCellCreated is false, and only that
  // flag makes the slot count as owned.
  const TOwnedSlots owned = g->OwnedSlots();
  auto copySlot = [&](TObject* from, TObject*& to, bool owns) {
    // An empty slot counts as copied, so a graphic without objects still yields a copy.
    if (!from) return true;
    // An object the copy would not free is not one to copy.
    return owns && (to = CopySlotObject(from, Col, Row, Notifier)) != nullptr;
  };
  // An interfaced cell fails here because its kind owns no slot. On failure g is destroyed, and
  // its destructor frees what it already owns.
  if (!copySlot(FCellBitmap, g->FCellBitmap, owned.Bitmap) || !copySlot(FCellIcon, g->FCellIcon, owned.Icon))
    return nullptr;
  return g;
}
