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

void TSizeWhileTyping::Assign(TPersistent* Source) {
  if (auto* src = dynamic_cast<TSizeWhileTyping*>(Source)) {
    Height = src->Height;
    Width = src->Width;
  }
}

TGridItem::TGridItem(TCollection* Collection) : TCollectionItem(Collection), FItems(new TStringList()) {}
TGridItem::~TGridItem() = default;
void TGridItem::SetItems(TStringList* Value) { FItems->Assign(Value); }
