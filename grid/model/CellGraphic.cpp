#include "grid/model/CellGraphic.h"

// {AA2CBCD5-5E02-4790-B6EC-EAA197D1C3B4}
const GUID IID_ICellGraphicInterface = {
    0xAA2CBCD5, 0x5E02, 0x4790, {0xB6, 0xEC, 0xEA, 0xA1, 0x97, 0xD1, 0xC3, 0xB4}};

TBaseCellGraphic::TBaseCellGraphic() = default;
TBaseCellGraphic::~TBaseCellGraphic() = default;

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

void TBaseCellGraphic::SetCheckBox(bool Value, bool Data, bool Flat, TCellHAlign hal, TCellVAlign val) {
  FCellType = Data ? ctDataCheckBox : ctCheckBox;
  FCellBoolean = Value;
  FCellTransparent = Flat;
  FCellHAlign = hal;
  FCellVAlign = val;
  FCellAngle = 0;
}

void TBaseCellGraphic::SetCheckBox(TCheckBoxState Value, bool Flat, TCellHAlign hal, TCellVAlign val) {
  FCellType = ctTriStateCheckBox;
  FCellCheckBoxState = Value;
  FCellBoolean = false;
  FCellTransparent = Flat;
  FCellHAlign = hal;
  FCellVAlign = val;
}

void TCellGraphic::Assign(TPersistent* Source) {
  TBaseCellGraphic::Assign(Source);
  if (auto* src = dynamic_cast<TCellGraphic*>(Source)) {
    FCommentColor = src->FCommentColor;
    FCellComment = src->FCellComment;
  }
}
