#include "grid/model/GridNodes.h"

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

TGridItem::TGridItem(TCollection* Collection) : TCollectionItem(Collection) {}
TGridItem::~TGridItem() = default;
void TGridItem::SetItems(TStringList* Value) { FItems.Assign(Value); }
