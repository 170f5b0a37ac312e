// An editor link over a plain edit, made once: the tests' user link.
#pragma once

#include "grid/model/RichEditLink.h"
#include "vcl/StdCtrls.h"

class TLinkedEdit : public TEditLink {
 public:
  using TEditLink::TEditLink;
  TEdit* Edit = nullptr;
  void CreateEditor(TWinControl* AParent) override {
    if (!Edit) {
      Edit = new TEdit(this);
      Edit->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { EditKeyDown(s, k, sh); };
    }
    Edit->SetParent(AParent);
  }
  TWinControl* GetEditControl() override { return Edit; }
  UnicodeString GetEditorValue() override { return Edit ? Edit->GetText() : UnicodeString(); }
  void SetEditorValue(const UnicodeString& v) override {
    if (Edit) Edit->SetText(v);
  }
};
