// The caption label that an edit control carries beside itself, written once
// for every control that has one (the typed edit, the combo box, the
// date-time picker, the drop-down edits).
//
// TVuzEzodLabel is the label itself. TLabelAttachment places it at one of 15
// positions around its control and keeps it there: the owning control holds
// one attachment as a member and calls its follow hooks from its own
// overrides:
//
//   SetParent(p)            -> inherited, then Attachment.ParentChanged()
//   SetBounds(l, t, w, h)   -> Attachment.AdjustBounds(l, t, w, h), inherited,
//                              then Attachment.BoundsChanged()
//   SetEnabled(v)           -> inherited, then Attachment.EnabledChanged()
//   CMVisibleChanged,
//   CMShowingChanged        -> inherited, then Attachment.VisibleChanged()
//   Loaded                  -> inherited, then Attachment.Loaded()
//   CreateWnd               -> inherited, then Attachment.Update()
//
// The label is owned by the control (as a component) and lives on the
// control's parent; the attachment frees it when it goes, and forgets it when
// someone else (a parent freeing its children) frees it first.
//
// Positions are the ordinals of VuzEzod::TLabelPosition. A control with its
// own copy of the enumeration (same names, same order, possibly fewer values)
// uses TAttachedLabel<ItsEnum>.
#pragma once

#include <functional>
#include <optional>

#include "vcl/StdCtrls.h"

namespace VuzEzod {
// "lpRighBottom" is the name stored forms use.
enum TLabelPosition {
  lpLeftTop,
  lpLeftCenter,
  lpLeftBottom,
  lpTopLeft,
  lpBottomLeft,
  lpLeftTopLeft,
  lpLeftCenterLeft,
  lpLeftBottomLeft,
  lpTopCenter,
  lpBottomCenter,
  lpRightTop,
  lpRightCenter,
  lpRighBottom,
  lpTopRight,
  lpBottomRight
};
}  // namespace VuzEzod

class TLabelAttachment;

class TVuzEzodLabel : public TLabel {
 public:
  explicit TVuzEzodLabel(TComponent* AOwner);
  ~TVuzEzodLabel() override;
  // Set: the label enables itself again whenever it is disabled.
  bool GetAlwaysEnable() const { return FAlwaysEnable; }
  void SetAlwaysEnable(bool Value) { FAlwaysEnable = Value; }
  void CMEnabledChanged(TMessage& Message) override;

 private:
  bool FAlwaysEnable = false;
  TLabelAttachment* FAttachment = nullptr;
  friend class TLabelAttachment;
};

class TLabelAttachment {
 public:
  explicit TLabelAttachment(TWinControl* Control);
  virtual ~TLabelAttachment();
  TLabelAttachment(const TLabelAttachment&) = delete;
  TLabelAttachment& operator=(const TLabelAttachment&) = delete;

  TWinControl* GetControl() const { return FControl; }
  // Nullptr until a caption is first set.
  TVuzEzodLabel* GetLabel() const { return FLabel; }

  // Reading gives empty without a label; setting makes the label.
  UnicodeString GetCaption() const;
  void SetCaption(const UnicodeString& Value);
  Integer GetPositionIndex() const { return FPosition; }
  void SetPositionIndex(Integer Value);
  Integer GetMargin() const { return FMargin; }
  void SetMargin(Integer Value);
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool GetAlwaysEnabled() const { return FAlwaysEnabled; }
  void SetAlwaysEnabled(bool Value);
  // The label's own font, used unless the control lends its font.
  TFont* GetFont() const { return FFont.get(); }
  // Copies Value unless the control takes its parent's font.
  void SetFont(TFont* Value);
  // The label font's height before any scaling to the screen.
  Integer GetRecordedFontHeight() const { return FRecordedFontHeight; }
  // Sets the label font's height without recording it (screen scaling).
  void ScaleFontHeight(Integer Height);

  // Lays the label out (font, transparency, position); nothing without a
  // parent for the label.
  void Update();
  // Moves the label to its place and gives it the control's visibility.
  void UpdatePos();

  // Follow hooks (see the top of this file).
  void ParentChanged();
  void AdjustBounds(Integer& ALeft, Integer& ATop, Integer& AWidth, Integer& AHeight);
  void BoundsChanged();
  void EnabledChanged();
  void VisibleChanged();
  void Loaded();

  // Where the label's top-left goes: R is the control's bounds, CaptionWidth
  // the measured caption, LabelSize the label's own size, CenterBorder the
  // border allowance of the centred positions.
  static TPoint Place(Integer Position, const TRect& R, Integer CaptionWidth, const TPoint& LabelSize,
                      Integer Margin, Integer CenterBorder);
  // The caption's width as DrawText measures it on the label's canvas
  // (prefix characters hidden); 0 without a window to measure on.
  Integer MeasureCaption() const;

  // Policies of the owning control.
  // The label shows the control's font instead of its own (default: the
  // control took its parent's font when it was loaded).
  std::function<bool()> UseControlFont;
  // Bold (true) or plain (false) now, for a "focus label" that is bold while
  // the control has the focus; no answer keeps the font's own style.
  std::function<std::optional<bool>()> Bold;
  // Border allowance of the centred positions (default: 2 for a control
  // with a single border, else 0).
  std::function<Integer()> CenterBorder;
  // Extra work when the label font changes (after the layout).
  std::function<void()> OnFontChanged;
  // Clicks on the label; Sender is the control.
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;

  // The control's ParentFont as it was after loading.
  bool GetParentFontAfterLoad() const { return FParentFnt; }
  void SetParentFontAfterLoad(bool Value) { FParentFnt = Value; }

 protected:
  virtual TVuzEzodLabel* CreateLabel();
  void FontChange(TObject* Sender);
  bool ControlHasSingleBorder() const;

  TWinControl* FControl;
  TVuzEzodLabel* FLabel = nullptr;
  std::unique_ptr<TFont> FFont;
  Integer FPosition = VuzEzod::lpLeftTop;
  Integer FMargin = 4;
  bool FTransparent = false;
  bool FAlwaysEnabled = false;
  bool FParentFnt = false;
  bool FFontUpdating = false;
  Integer FRecordedFontHeight = 0;
  friend class TVuzEzodLabel;
};

// An attachment that speaks the control's own position enumeration.
template <class TPosition>
class TAttachedLabel : public TLabelAttachment {
 public:
  using TLabelAttachment::TLabelAttachment;
  TPosition GetPosition() const { return TPosition(FPosition); }
  void SetPosition(TPosition Value) { SetPositionIndex(Integer(Value)); }
};
