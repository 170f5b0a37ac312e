// An editable grid on a shown form, with keys and characters posted to the
// window that has the focus, as a keyboard delivers them.
#pragma once

#include <functional>
#include <string>

#include "editors/ZuvInplaceEdit.h"
#include "grid/model/GridOptions.h"
#include "grid_test_util.h"

namespace EditingTest {

using GridTest::Pump;

// A key pressed and released as a keyboard delivers it: the press to the
// focused window (the message loop translates it into its character), the
// release to the window focused by then.
inline void Key(Word vk) {
  const LPARAM scan = LPARAM(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16;
  PostMessageW(GetFocus(), WM_KEYDOWN, vk, scan | 1);
  Pump();
  PostMessageW(GetFocus(), WM_KEYUP, vk, scan | 1 | (LPARAM(1) << 30) | (LPARAM(1) << 31));
  Pump();
}

// Characters typed into the focused window, one after the other (the first
// may open an editor that takes the focus for the rest).
inline void Type(const std::wstring& text) {
  for (wchar_t c : text) {
    PostMessageW(GetFocus(), WM_CHAR, c, 1);
    Pump();
  }
}

namespace Detail {
// The call a timer of the thread runs once, and the timer.
inline const std::function<void()>*& PendingCall() {
  static const std::function<void()>* pending = nullptr;
  return pending;
}
inline UINT_PTR& CallTimer() {
  static UINT_PTR timer = 0;
  return timer;
}
inline VOID CALLBACK RunPendingCall(HWND, UINT, UINT_PTR, DWORD) {
  KillTimer(nullptr, CallTimer());
  if (const std::function<void()>* f = PendingCall()) {
    PendingCall() = nullptr;
    (*f)();
  }
}
}  // namespace Detail

// Runs Call from a timer of the thread, as the program's timer or event
// handler runs between two keys of the user, and what it posted; false when
// the timer never ran. It waits for the call, however long a loaded machine
// keeps the timer back (up to the hang cut), never for a time.
inline bool FromTimer(const std::function<void()>& Call) {
  Detail::PendingCall() = &Call;
  Detail::CallTimer() = SetTimer(nullptr, 0, 1, Detail::RunPendingCall);
  const bool ran = ControlsTest::PumpUntil([] { return Detail::PendingCall() == nullptr; });
  if (!ran) KillTimer(nullptr, Detail::CallTimer());
  Detail::PendingCall() = nullptr;
  Pump();
  return ran;
}

// A 4 x 6 grid with one fixed row and column, editing on, every normal cell
// holding "c<col><row>".
struct EditGrid : GridTest::ShownGrid {
  EditGrid() : GridTest::ShownGrid(4, 6) {
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    grid->SetOptions(grid->GetOptions() + TGridOptions{goEditing});
    for (Integer c = 1; c < 4; ++c)
      for (Integer r = 1; r < 6; ++r) grid->SetCells(c, r, L"c" + IntToStr(c) + IntToStr(r));
    grid->FocusCell(1, 1);
    grid->SetFocus();
    Pump();
  }
  TZuvInplaceEdit* Editor() const { return grid->GetInplaceEditor(); }
  bool EditorOpen() const { return grid->EditMode && Editor() && Editor()->GetVisible(); }
  UnicodeString EditorText() const { return Editor() ? Editor()->GetText() : UnicodeString(); }
};

}  // namespace EditingTest
