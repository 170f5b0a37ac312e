// The search bar along the grid's bottom edge: a close button, a search
// edit, find-next and find-previous buttons, a highlight toggle, a
// match-case box and a result label. The panel lays out and paints them and
// turns their actions into its own events; the grid connects those to its
// search and configures the bar from its search footer settings.
#pragma once

#include "vcl/ExtCtrlsPanels.h"
#include "vcl/StdCtrls.h"

class TZevIrorButton;
class TZorOdudazEviv;
class TZuvCheckBox;

// An edit that turns Enter into OnReturn and Ctrl+Enter into OnCtrlReturn.
class TRetEdit : public TEdit {
 public:
  explicit TRetEdit(TComponent* AOwner) : TEdit(AOwner) {}
  void CreateParams(TCreateParams& Params) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void WMChar(TWMChar& Message) override;
  void CMWantSpecialKey(TWMKey& Message) override;
  TNotifyEvent OnReturn;
  TNotifyEvent OnCtrlReturn;
};

class TSearchPanel : public TPanel {
 public:
  // AOwner must be a grid (EInvalidCast otherwise).
  explicit TSearchPanel(TComponent* AOwner);
  ~TSearchPanel() override;
  void CreateWnd() override;
  void Paint() override;

  TRetEdit* GetEditControl() const { return FEdit; }
  TZevIrorButton* GetExitButton() const { return FExitButton; }
  TZevIrorButton* GetForwardButton() const { return FForwardButton; }
  TZevIrorButton* GetBackwardButton() const { return FBackwardButton; }
  TZevIrorButton* GetHiliteButton() const { return FHiliteButton; }
  TZuvCheckBox* GetMatchCase() const { return FMatchCase; }
  TLabel* GetResultLabel() const { return FResultLabel; }
  TColor GetColorTo() const { return FColorTo; }
  void SetColorTo(TColor Value);

  // Set by the grid from its search footer settings.
  UnicodeString FindNextCaption, FindPrevCaption, HighLightCaption, MatchCaseCaption;
  UnicodeString HintFindNext, HintFindPrev, HintHighlight, HintClose;

  TNotifyEvent OnEditChange;
  TNotifyEvent OnForwardClick;
  TNotifyEvent OnBackwardClick;
  TNotifyEvent OnHighlightClick;
  TNotifyEvent OnMatchCaseClick;
  TNotifyEvent OnExitClick;

 private:
  void EditChanged(TObject* Sender);
  // Left edge with right-to-left alignment mirrored.
  Integer Mirror(Integer Left, Integer Width);
  TZorOdudazEviv* FGrid;
  TRetEdit* FEdit;
  TZevIrorButton* FExitButton;
  TZevIrorButton* FForwardButton;
  TZevIrorButton* FBackwardButton;
  TZevIrorButton* FHiliteButton;
  TZuvCheckBox* FMatchCase;
  TLabel* FResultLabel;
  TColor FColorTo = clNone;
};

namespace SearchPanelGlyphs {
// The panel's pictures ("ZOGARDOWN", "ZOGARUP", "ZOGCLOSE", "ZOGHI" and
// their hot, pressed and disabled forms): the module's bitmap resource of
// that name, else the panel's own drawing; kept for the process.
TBitmap* Glyph(const UnicodeString& Name);
}  // namespace SearchPanelGlyphs
