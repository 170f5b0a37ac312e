// The base of the edits that carry a control at their right edge (the spin
// edit's arrows, the ellipsis button): a single-line edit in a multi-line
// window, whose formatting rectangle leaves room for the control, that never
// gets lower than its text and whose typing can be switched off.
#pragma once

#include "vcl/Mask.h"

class TButtonEdit : public TCustomMaskEdit {
 public:
  bool GetEditorEnabled() const { return FEditorEnabled; }
  void SetEditorEnabled(bool v) { FEditorEnabled = v; }

  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  // Paste and cut act only while typing is on and the edit is not read-only.
  void Dispatch(TMessage& Message) override;
  void WMSize(TWMSize& Message) override;

 protected:
  explicit TButtonEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {}
  // The control at the right edge; nullptr while the edit is built or freed.
  virtual TControl* EdgeControl() const = 0;
  virtual Integer GetMinHeight() = 0;
  // Applies the formatting rectangle (only while the window exists).
  virtual void SetEditRect() = 0;
  // h: the text height of the control's font; s: the smaller of h and the
  // system font's.
  void FontHeights(Integer& h, Integer& s);
  void SetFormatRect(Integer Left, Integer Top, Integer Right, Integer Bottom);
  // Places the control at the right edge and applies the formatting rectangle.
  void LayoutEdge();

  bool FEditorEnabled = true;
};
