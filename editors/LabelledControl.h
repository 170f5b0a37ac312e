// The properties of the caption label that a control attaches (see
// VuzEzodLabel.h), for a control that takes them in as a second base.
#pragma once

#include "editors/VuzEzodLabel.h"

template <class TPosition>
class TLabelledControl {
 public:
  UnicodeString GetLabelCaption() const { return FLabel.GetCaption(); }
  void SetLabelCaption(const UnicodeString& v) { FLabel.SetCaption(v); }
  TPosition GetLabelPosition() const { return FLabel.GetPosition(); }
  void SetLabelPosition(TPosition v) { FLabel.SetPosition(v); }
  Integer GetLabelMargin() const { return FLabel.GetMargin(); }
  void SetLabelMargin(Integer v) { FLabel.SetMargin(v); }
  bool GetLabelTransparent() const { return FLabel.GetTransparent(); }
  void SetLabelTransparent(bool v) { FLabel.SetTransparent(v); }
  bool GetLabelAlwaysEnabled() const { return FLabel.GetAlwaysEnabled(); }
  void SetLabelAlwaysEnabled(bool v) { FLabel.SetAlwaysEnabled(v); }
  TFont* GetLabelFont() const { return FLabel.GetFont(); }
  void SetLabelFont(TFont* v) { FLabel.SetFont(v); }
  // Bold while the control has the focus.
  bool GetFocusLabel() const { return FFocusLabel; }
  void SetFocusLabel(bool v) { FFocusLabel = v; }
  // The label; nullptr until a caption is set.
  TLabel* GetLabel() const { return FLabel.GetLabel(); }

 protected:
  explicit TLabelledControl(TWinControl* Control) : FLabel(Control) {}
  TAttachedLabel<TPosition> FLabel;
  bool FFocusLabel = false;
};
