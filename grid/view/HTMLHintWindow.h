// The hint window that shows mini-HTML and the grid's wide-text hints: a
// flat tooltip with a thin 3D frame, sized to its rendered text and kept on
// the monitor, shown without taking the activation.
#pragma once

#include "vcl/Forms.h"

class TCustomImageList;
class TPictureContainer;

class THTMLHintWindow : public THintWindow {
 public:
  explicit THTMLHintWindow(TComponent* AOwner) : THintWindow(AOwner) {}
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void ActivateHint(TRect Rect, const UnicodeString& AHint) override;
  // A grid as data lends the hint its images and picture container; any
  // other data leaves the hint without them.
  void ActivateHintData(const TRect& Rect, const UnicodeString& AHint, void* AData) override;
  TRect CalcHintRect(Integer MaxWidth, const UnicodeString& AHint, void* AData) override;
  void CMTextChanged(TMessage& Message) override;

  TCustomImageList* GetImages() const { return FImages; }
  TPictureContainer* GetPictureContainer() const { return FContainer; }
  // The text's size as last measured.
  Integer GetTextWidth() const { return FTextWidth; }
  Integer GetTextHeight() const { return FTextHeight; }

  // The font of wide-text hints, shared by every hint window; the grid sets
  // it to its own font before each hint.
  static UnicodeString WideFontName;

 private:
  // Measures AHint laid out from a rectangle MaxWidth wide into the text size.
  void Measure(Integer MaxWidth, const UnicodeString& AHint);
  TCustomImageList* FImages = nullptr;
  TPictureContainer* FContainer = nullptr;
  Integer FTextWidth = 0, FTextHeight = 0;
  WideString FWideCaption;
};
