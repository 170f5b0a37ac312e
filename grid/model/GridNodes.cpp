#include "grid/model/GridNodes.h"
#include <algorithm>

#include "grid/model/ZevIror.h"

TCellNode::TCellNode(TZorOdudazEviv* AOwner)
    : FOwner(AOwner), FExpandGlyph(new TBitmap()), FContractGlyph(new TBitmap()) {}
TCellNode::~TCellNode() = default;

void TCellNode::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TCellNode*>(Source);
  if (!src) return;
  Color = src->Color;
  ExpandOne = src->ExpandOne;
  FNodeType = src->FNodeType;
  NodeColor = src->NodeColor;
  FNodeColumn = src->FNodeColumn;
  FNodeIndent = src->FNodeIndent;
  FExpandGlyph->Assign(src->FExpandGlyph.get());
  FContractGlyph->Assign(src->FContractGlyph.get());
  FShowTree = src->FShowTree;
  FShowTreeFull = src->FShowTreeFull;
  FTreeColor = src->FTreeColor;
}

namespace {
// Stores a setting and repaints the grid when it changed.
template <class T>
void SetAndRepaint(T& field, const T& value, TZorOdudazEviv* grid) {
  if (field == value) return;
  field = value;
  if (grid) grid->Invalidate();
}
}  // namespace

void TCellNode::SetNodeType(TNodeType Value) { SetAndRepaint(FNodeType, Value, FOwner); }
void TCellNode::SetNodeIndent(Integer Value) { SetAndRepaint(FNodeIndent, Value, FOwner); }
void TCellNode::SetShowTree(bool Value) { SetAndRepaint(FShowTree, Value, FOwner); }
void TCellNode::SetShowTreeFull(bool Value) { SetAndRepaint(FShowTreeFull, Value, FOwner); }
void TCellNode::SetTreeColor(TColor Value) { SetAndRepaint(FTreeColor, Value, FOwner); }

void TCellNode::SetNodeColumn(Integer Value) {
  if (Value == FNodeColumn) return;
  if (FOwner && FOwner->HasNodes()) throw Exception(L"Cannot change node column when grid has nodes");
  FNodeColumn = Value;
}

void TCellNode::SetExpandGlyph(TBitmap* Value) { FExpandGlyph->Assign(Value); }
void TCellNode::SetContractGlyph(TBitmap* Value) { FContractGlyph->Assign(Value); }

void TSizeWhileTyping::Assign(TPersistent* Source) {
  if (auto* src = dynamic_cast<TSizeWhileTyping*>(Source)) {
    Height = src->Height;
    Width = src->Width;
  }
}

THiddenRowStore::THiddenRowStore() : TCollection(CollectionItemClass<TGridItem>()) {}
void THiddenRowStore::Notify(TCollectionItem*, TCollectionNotification) { ++FChanges; }

TGridItem::TGridItem(TCollection* Collection) : TCollectionItem(Collection) {}
TGridItem::~TGridItem() = default;
void TGridItem::SetItems(TStringList* Value) {
  std::vector<UnicodeString>().swap(FTexts);
  std::vector<TObject*>().swap(FObjects);
  FTaken = false;
  FItems.Assign(Value);
}

void TGridItem::TakeCells(std::vector<UnicodeString>&& Texts, std::vector<TObject*>&& Objects, Integer Count) {
  FItems.Clear();
  FTexts = std::move(Texts);
  FObjects = std::move(Objects);
  FCount = std::max<Integer>(Count, Integer(std::max(FTexts.size(), FObjects.size())));
  FTaken = true;
}

bool TGridItem::GiveCells(std::vector<UnicodeString>& Texts, std::vector<TObject*>& Objects) {
  if (!FTaken) return false;
  Texts = std::move(FTexts);
  Objects = std::move(FObjects);
  FTexts.clear();
  FObjects.clear();
  FTaken = false;
  return true;
}

void TGridItem::MakeList() const {
  FTaken = false;
  FItems.Clear();
  FItems.SetCapacity(FCount);
  for (Integer c = 0; c < FCount; ++c) {
    const size_t i = size_t(c);
    TObject* o = i < FObjects.size() ? FObjects[i] : nullptr;
    if (i < FTexts.size())
      FItems.AddObjectMoved(FTexts[i], o);
    else
      FItems.AddObject(UnicodeString(), o);
  }
  std::vector<UnicodeString>().swap(FTexts);
  std::vector<TObject*>().swap(FObjects);
}
