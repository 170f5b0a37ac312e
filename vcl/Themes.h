// Style services. The active style is always the system's own ("Windows"):
// code asks whether a custom style is active and takes its plain drawing
// paths. Tests can install another style object to reach the styled paths.
#pragma once

#include "vcl/Graphics.h"

enum TThemedGrid {
  tgCellNormal,
  tgCellSelected,
  tgFixedCellNormal,
  tgFixedCellHot,
  tgFixedCellPressed,
};

enum TElementColor { ecFillColor, ecBorderColor, ecTextColor };
enum TStyleColor { scGrid, scGenericGradientBase, scGenericGradientEnd, scWindow, scBorder };
enum TStyleFont { sfGridItemNormal, sfGridItemSelected, sfGridItemFixedNormal };

struct TThemedElementDetails {
  Integer Element = 0;
  Integer Part = 0;
  Integer State = 0;
};

class TCustomStyleServices {
 public:
  virtual ~TCustomStyleServices() = default;
  virtual UnicodeString Name() const { return L"Windows"; }
  virtual bool Enabled() const { return true; }
  virtual bool Available() const { return true; }
  virtual bool IsSystemStyle() const { return Name() == L"Windows"; }
  virtual TThemedElementDetails GetElementDetails(TThemedGrid Detail) const {
    TThemedElementDetails d;
    d.Element = 1;
    d.Part = Integer(Detail);
    return d;
  }
  // False: the system style has no colour of its own for the element.
  virtual bool GetElementColor(const TThemedElementDetails&, TElementColor, TColor& Color) const {
    Color = clNone;
    return false;
  }
  virtual bool DrawElement(HDC, const TThemedElementDetails&, const TRect&) const { return false; }
  virtual TColor GetSystemColor(TColor Color) const { return Color; }
  virtual TColor GetStyleColor(TStyleColor) const { return clNone; }
  virtual TColor GetStyleFontColor(TStyleFont) const { return clNone; }
};

// The active style services; never null.
TCustomStyleServices* StyleServices();
// Installs another style object (tests); nullptr restores the system style.
// The caller keeps ownership. Every form and its controls get
// CM_STYLECHANGED when the style changes.
void SetStyleServices(TCustomStyleServices* Services);
