// The grid unit's process-wide state: what start-up registers, a second
// module's class of the same name, the call-window hook, file versions and
// the icons the grid carries.
#include <memory>

#include "grid/model/ZevIrorUnit.h"
#include "grid_test_util.h"

// Another module's class with the name of one of the grid unit's classes.
namespace foreign {
// Checks what the grid unit sets up for the whole process by asking the system and the class
// registry again and comparing the answers with the unit's own variables. The class here bears a
// name the unit also registers, so it can occupy that name before a start-up. Two tests shut the
// unit down and start it again to control what is already in place when it starts. They share one
// process-wide state, so each of them leaves the unit started and working for whatever runs next.
class TScrollBar : public TPersistent {};
}  // namespace foreign

namespace {

TEST(GridUnit, StartupRegistersTheFormatAndTheMessages) {
  ASSERT_TRUE(ZevIror::UnitStarted());
  const std::pair<UINT, const wchar_t*> messages[] = {
      {ZevIror::WM_GRIDEDITDONE, L"GridEditDone"}, {ZevIror::WM_GRIDEDITSHOW, L"GridEditShow"},
      {ZevIror::WM_EDITPROP, L"GridEditProp"},     {ZevIror::WM_DTPSHIFTFOCUS, L"DTPShiftFocus"},
      {ZevIror::WM_FILTEREDITUPDATE, L"FilterEditUpdate"}};
  for (auto [id, name] : messages) {
    EXPECT_NE(0u, id) << WideToUtf8(name);
    // Windows gives the same number for the same string, so registering the name again shows that
    // the unit used exactly this one.
    EXPECT_EQ(RegisterWindowMessageW(name), id) << WideToUtf8(name);
  }
  EXPECT_EQ(RegisterClipboardFormatW(L"TZorOdudazEviv Cells"), ZevIror::CF_GRIDCELLS);
  EXPECT_NE(nullptr, ZevIror::MsgHook);
  EXPECT_TRUE(ZevIror::ComCtrlOk);
  EXPECT_EQ(ClassOf<TZorOdudazEviv>(), GetClass(L"TZorOdudazEviv"));
  // This tells how far the class registration got: the full count here, the position of the
  // clashing class in the next test.
  EXPECT_EQ(Integer(ZevIror::StreamClassCount), ZevIror::StreamRegistrationStop());
  ZevIror::UnitStartup();  // a second start-up changes nothing
  EXPECT_EQ(Integer(ZevIror::StreamClassCount), ZevIror::StreamRegistrationStop());
}

TEST(GridUnit, AForeignClassOfTheSameNameStopsTheRegistrationThere) {
  const TPersistentClass own = GetClass(L"TScrollBar");
  ASSERT_NE(nullptr, own);
  // The unit has to be down while the classes are swapped, because a clash shows only when
  // start-up registers its classes. A name stands for one class at a time, so the own class goes
  // out before the foreign one comes in.
  ZevIror::UnitShutdown();
  EXPECT_EQ(nullptr, ZevIror::MsgHook);
  UnRegisterClass(own);
  RegisterClass(ClassOf<foreign::TScrollBar>());
  ZevIror::UnitStartup();
  EXPECT_EQ(Integer(ZevIror::scScrollBar), ZevIror::StreamRegistrationStop());
  EXPECT_EQ(ClassOf<foreign::TScrollBar>(), GetClass(L"TScrollBar")) << "the other module's class stays";
  // Only the class registration stops short; the format, the messages and the hook must still be
  // set up.
  EXPECT_EQ(ClassOf<TZorOdudazEviv>(), GetClass(L"TZorOdudazEviv"));
  EXPECT_EQ(RegisterClipboardFormatW(L"TZorOdudazEviv Cells"), ZevIror::CF_GRIDCELLS);
  EXPECT_EQ(RegisterWindowMessageW(L"FilterEditUpdate"), ZevIror::WM_FILTEREDITUPDATE);
  EXPECT_NE(nullptr, ZevIror::MsgHook);

  // As it was: the grid unit's own class registered again.
  ZevIror::UnitShutdown();
  // Left registered, the foreign class would stop this start-up at the same place.
  UnRegisterClass(ClassOf<foreign::TScrollBar>());
  ZevIror::UnitStartup();
  EXPECT_EQ(own, GetClass(L"TScrollBar"));
  EXPECT_EQ(Integer(ZevIror::StreamClassCount), ZevIror::StreamRegistrationStop());
}

// A hook installed before the unit's: it sees only what the unit's hook
// passes on.
std::vector<UINT> gSeen;
HHOOK gOuter = nullptr;
LRESULT CALLBACK Outer(int code, WPARAM w, LPARAM l) {
  // Windows asks a hook to pass on a negative code without processing it; otherwise l points to a
  // CWPSTRUCT.
  if (code >= 0) gSeen.push_back(reinterpret_cast<const CWPSTRUCT*>(l)->message);
  return CallNextHookEx(gOuter, code, w, l);
}

TEST(GridUnit, TheHookPassesEveryCallOn) {
  // The hook installed last is called first. The unit's hook therefore comes out before Outer goes
  // in; left in place it would run after Outer, and a call it swallowed would go unnoticed.
  ZevIror::UnitShutdown();
  gOuter = SetWindowsHookExW(WH_CALLWNDPROC, Outer, nullptr, GetCurrentThreadId());
  ZevIror::UnitStartup();  // the unit's hook now runs first
  GridTest::ShownGrid s;
  int width = 300;
  for (TZorOdudazEviv* focus : {static_cast<TZorOdudazEviv*>(nullptr), s.grid}) {
    SCOPED_TRACE(focus ? "with a focus grid" : "without a focus grid");
    ZevIror::FocusGrid = focus;
    gSeen.clear();
    SendMessageW(s.h, WM_WINDOWPOSCHANGING, 0, 0);
    SendMessageW(s.h, WM_NULL, 0, 0);
    SetWindowPos(s.h, nullptr, 0, 0, width += 20, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    auto count = [](UINT m) { return std::count(gSeen.begin(), gSeen.end(), m); };
    // One message was sent by hand and at least one comes from SetWindowPos, which has a real
    // change to make as the width goes from 320 to 340. WM_NULL is sent only once, so its count is
    // exact.
    EXPECT_GE(count(WM_WINDOWPOSCHANGING), 2);
    EXPECT_GE(count(WM_WINDOWPOSCHANGED), 1);
    EXPECT_EQ(1, count(WM_NULL));
  }
  // The grid goes with this test, so the process-wide pointer must not keep it.
  ZevIror::FocusGrid = nullptr;
  UnhookWindowsHookEx(gOuter);
}

TEST(GridUnit, FileVersions) {
  const Integer v = ZevIror::GetFileVersion(L"comctl32.dll");
  // A failed lookup gives -1 and would fail this bound too.
  EXPECT_GE(v, 0x00040046);
  EXPECT_EQ(5, v >> 16) << "major version in the high word";
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  EXPECT_EQ(-1, ZevIror::GetFileVersion(self)) << "no version resource";
  EXPECT_EQ(-1, ZevIror::GetFileVersion(L"Z:\\no\\such\\file.dll"));
  // 600 characters go far beyond MAX_PATH, which is 260.
  EXPECT_EQ(-1, ZevIror::GetFileVersion(UnicodeString(600, L'a'))) << "a long name is no fault";
}

TEST(GridUnit, FilterIconsAreBuiltIn) {
  TIcon icon;
  ZevIror::LoadIconFromRes(&icon, GetModuleHandleW(nullptr), L"WYNGRDCONTAINS");
  EXPECT_FALSE(icon.Empty());
  // A missing icon raises instead of quietly leaving the old one.
  EXPECT_THROW(ZevIror::LoadIconFromRes(&icon, GetModuleHandleW(nullptr), L"NOSUCHICON"), EResNotFound);
}

TEST(GridUnit, TransparentWindow) {
  GridTest::ShownGrid s;
  ZevIror::SetTranspWindow(s.h);
  EXPECT_NE(0, GetWindowLongW(s.h, GWL_EXSTYLE) & WS_EX_TRANSPARENT);
}

}  // namespace
