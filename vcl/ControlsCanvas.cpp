// TControlCanvas, TGraphicControl and TCustomControl.
#include "vcl/Controls.h"

#include <algorithm>

#include "vcl/ControlsInternal.h"
#include "vcl/Forms.h"

using namespace ControlsInternal;

// ---- TControlCanvas -----------------------------------------------------------

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::SetControl(TControl* v) {
  if (FControl == v) return;
  // The held DC belongs to the old control's window, so it is released before the control changes.
  FreeHandle();
  FControl = v;
}

void TControlCanvas::CreateHandle() {
  if (!FControl) return;
  // A DC already held is set again; fetching a second one would lose the first before its
  // ReleaseDC.
  if (FDeviceContext) {
    SetHandle(FDeviceContext);
    return;
  }
  HDC dc = nullptr;
  auto* w = dynamic_cast<TWinControl*>(FControl);
  if (w && !w->HandleAllocated() && !w->GetParent() && !w->GetParentWindow()) {
    // No window can be made yet (no parent): measuring still works on the screen.
    FWindowHandle = nullptr;
    dc = GetDC(nullptr);
  } else if (w) {
    FWindowHandle = w->GetHandle();
    dc = GetDCEx(FWindowHandle, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
  } else if (TWinControl* p = FControl->GetParent()) {
    FWindowHandle = p->GetHandle();
    dc = GetDCEx(FWindowHandle, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
    if (dc) {
      // The parent's DC is shifted so that the control paints in its own coordinates: with Left 20
      // and Top 10, its point (0, 0) lands on (20, 10) of the parent. The clip rectangle is in
      // logical units, so the origin has to be set first.
      SetViewportOrgEx(dc, FControl->GetLeft(), FControl->GetTop(), nullptr);
      IntersectClipRect(dc, 0, 0, FControl->GetWidth(), FControl->GetHeight());
    }
  } else {
    // A control without window or parent still measures text: screen DC.
    FWindowHandle = nullptr;
    dc = GetDC(nullptr);
  }
  // Thrown before FDeviceContext is set, so FreeHandle has nothing to release afterwards.
  if (!dc) throw EOutOfResources(L"Gerätekontext für das Steuerelement nicht verfügbar");
  FDeviceContext = dc;
  gCanvasesWithDC.push_back(this);
  SetHandle(dc);
}

void TControlCanvas::PaintWith(HDC DC, const std::function<void()>& Paint) {
  // Gives up the canvas's own DC first. The DC passed in is only borrowed: FDeviceContext stays
  // null, so FreeHandle does not release it, and both exits below detach it again.
  FreeHandle();
  Lock();
  try {
    SetHandle(DC);
    Paint();
  } catch (...) {
    SetHandle(nullptr);
    Unlock();
    throw;
  }
  SetHandle(nullptr);
  Unlock();
}

void TControlCanvas::FreeHandle() {
  // Only CreateHandle sets FDeviceContext, so this also leaves a DC borrowed by PaintWith alone.
  if (!FDeviceContext) return;
  SetHandle(nullptr);
  ReleaseDC(FWindowHandle, FDeviceContext);
  FDeviceContext = nullptr;
  FWindowHandle = nullptr;
  gCanvasesWithDC.erase(std::remove(gCanvasesWithDC.begin(), gCanvasesWithDC.end(), this), gCanvasesWithDC.end());
}

// ---- TGraphicControl ----------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {
  FCanvas = std::make_unique<TControlCanvas>();
  FCanvas->SetControl(this);
}

TGraphicControl::~TGraphicControl() { FCanvas->FreeHandle(); }

void TGraphicControl::Dispatch(TMessage& Message) {
  // The control has no window of its own, so this message is handed to it together with the DC to
  // paint on.
  if (Message.Msg == WM_PAINT) {
    TWMPaint v(Message);
    WMPaint(v);
    return;
  }
  TControl::Dispatch(Message);
}

void TGraphicControl::WMPaint(TWMPaint& Message) {
  if (!Message.DC()) return;
  FCanvas->PaintWith(Message.DC(), [this] { Paint(); });
}

// ---- TCustomControl -----------------------------------------------------------

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {
  FCanvas = std::make_unique<TControlCanvas>();
  FCanvas->SetControl(this);
}

TCustomControl::~TCustomControl() {
  // The DC is returned first, then the control leaves its parent while virtual calls still reach
  // this class.
  FCanvas->FreeHandle();
  if (FParent) FParent->RemoveControl(this);
  DestroyingWindowed();
}

void TCustomControl::PaintWindow(HDC DC) {
  FCanvas->PaintWith(DC, [this] { Paint(); });
}

void TCustomControl::WMPaint(TWMPaint& Message) {
  CustomWMPaint(Message);
}

void TCustomControl::CreateWnd() {
  FCanvas->FreeHandle();  // it may hold the screen DC used before there was a window
  TWinControl::CreateWnd();
}

void TCustomControl::DestroyWnd() {
  // The DC belongs to the window that is about to go, so it is released first.
  FCanvas->FreeHandle();
  TWinControl::DestroyWnd();
}
