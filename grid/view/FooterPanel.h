// The floating footer's panel: a strip along the grid's bottom edge that
// stays in place while the rows scroll, painted by the footer's style.
#pragma once

#include "vcl/ExtCtrlsPanels.h"

class TZorOdudazEviv;

class TFooterPanel : public TCustomPanel {
 public:
  // AOwner must be a grid (EInvalidCast otherwise).
  explicit TFooterPanel(TComponent* AOwner);
  ~TFooterPanel() override;
  void Paint() override;
  void CreateWnd() override;
  void CMHintShow(TMessage& Message) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void CMMouseLeave(TMessage& Message) override;

  // The template with every <#n> replaced by the text of column n in the
  // grid's current row; a reference that is not a number is dropped.
  UnicodeString HTMLColReplace(const UnicodeString& s);
  // The display column under x as the columns are painted (fixed columns,
  // then from the grid's left column on), -1 beyond the last one.
  Integer ColumnAt(Integer X);
  Integer GetLastHintCol() const { return FLastHintCol; }

 private:
  // Each painter answers the width up to which it painted.
  Integer PaintFixedLastRow(Integer W);
  Integer PaintPreview(Integer W, bool Template);
  // The sum of the widths of the painted columns.
  Integer ColumnsWidth();
  // A mirrored rectangle under right-to-left alignment.
  TRect Mirrored(const TRect& R);
  TZorOdudazEviv* FGrid;
  Integer FLastHintCol = -1;
};
