// The base of the toolbar popup a grid shows over a cell: the grid's mouse
// handling sets the grid and cell and calls Show and Hide; a descendant owns
// the window and its content.
#pragma once

#include "grid/model/GridTypes.h"

class TZevIrorPopup : public TComponent {
 public:
  explicit TZevIrorPopup(TComponent* AOwner) : TComponent(AOwner) {}
  // Marks the popup shown; a descendant places its window at the screen
  // point PT.
  virtual void Show(const TPoint& PT);
  virtual void Hide();
  // Whether the screen point PT lies on the popup.
  virtual bool MouseInPopup(const TPoint& PT) = 0;
  bool GetVisible() const { return FVisible; }

  TZorOdudazEviv* FGrid = nullptr;
  TGridCoord FGridCell;
  bool FVisible = false;
};
