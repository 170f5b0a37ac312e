// What the control units (Controls*.cpp) share among themselves and nobody
// else may touch.
#pragma once

#include <vector>

#include "vcl/Controls.h"

// The window procedure of every window a control creates.
LRESULT CALLBACK StdWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

namespace ControlsInternal {

// The window property that leads from a window to its control.
extern const wchar_t kControlProp[];
// The control whose window is being created: the first messages of a new
// window arrive before CreateWindowExW returns its handle.
extern thread_local TWinControl* gCreationControl;
// Canvases holding a window DC, released when the outermost message is done.
extern std::vector<TControlCanvas*> gCanvasesWithDC;
// The control that captured the mouse, and the one under the mouse (enter/leave).
extern TControl* gCaptureControl;
extern TControl* gMouseControl;

}  // namespace ControlsInternal
