// What the grid and the drop-down controls share about looks: the component
// style presets, colour tones and the interfaces through which a control
// receives them; detection of the Windows version, the XP colour scheme and
// the installed Office version and colour theme; and a notifier that tells
// registered windows when the Office theme changes.
#pragma once

#include <functional>
#include <memory>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"
#include "vcl/Registry.h"

enum TWYNStyle {
  tsOffice2003Blue, tsOffice2003Silver, tsOffice2003Olive, tsOffice2003Classic, tsOffice2007Luna,
  tsOffice2007Obsidian, tsWindowsXP, tsWhidbey, tsCustom, tsOffice2007Silver, tsWindowsVista,
  tsWindows7, tsTerminal, tsOffice2010Blue, tsOffice2010Silver, tsOffice2010Black, tsWindows8,
  tsOffice2013White, tsOffice2013LightGray, tsOffice2013Gray, tsWindows10, tsOffice2016White,
  tsOffice2016Gray, tsOffice2016Black
};
constexpr int WYNStyleCount = 24;

enum TOfficeTheme {
  ot2003Blue, ot2003Silver, ot2003Olive, ot2003Classic, ot2007Blue, ot2007Silver, ot2007Black,
  ot2010Blue, ot2010Silver, ot2010Black, ot2013White, ot2013Silver, ot2013Gray, ot2016White,
  ot2016Gray, ot2016Black, otUnknown
};
enum TOfficeVersion { ov2003, ov2007, ov2010, ov2013, ov2016 };
enum XPColorScheme { xpNone, xpBlue, xpGreen, xpGray };
enum TMetroStyle { msLight, msDark };

struct TColorTone {
  TColor BrushColor = clNone;
  TColor BorderColor = clNone;
  TColor TextColor = clNone;
};
struct TColorTones {
  TColorTone Background, Foreground, Selected, Hover, Disabled;
};

// Style interfaces. The controls that implement them are components, so the
// reference counting never frees them.
struct IWYNTones : public IUnknown {
  virtual void STDMETHODCALLTYPE SetColorTones(const TColorTones& ATones) = 0;
};
struct IWYNStyle : public IUnknown {
  virtual void STDMETHODCALLTYPE SetComponentStyle(TWYNStyle AStyle) = 0;
};
struct IWYNStyleEx : public IWYNStyle {
  virtual void STDMETHODCALLTYPE SetComponentStyleAndAppColor(TWYNStyle AStyle, TColor AppColor) = 0;
};

constexpr UINT WM_OFFICETHEMECHANGED = 2993;

namespace ZuvStyleIF {
extern const GUID IID_IWYNTones;
extern const GUID IID_IWYNStyle;
extern const GUID IID_IWYNStyleEx;

bool IsWinXP();
bool IsVista();
// Common controls version 6 or later.
bool IsThemedApp();
XPColorScheme CurrentXPTheme();
TOfficeVersion GetOfficeVersion();
// -1 when the key or the value does not exist.
Integer GetOfficeThemeValue(TRegistry* reg, const UnicodeString& key);
Integer GetOfficeUIThemeValue(TRegistry* reg, const UnicodeString& key);
// Never otUnknown.
TOfficeTheme GetOfficeTheme();

// Each of red, green and blue times (100 - Perc) / 100, kept within 0..255;
// a negative Perc lightens. System colours are resolved first.
TColor DarkenColor(TColor Color, Integer Perc);
TColor ChangeColor(TColor Color, Integer Perc);
// "Segoe UI" from Windows Vista on, else "Tahoma".
UnicodeString GetMetroFont();

// How the XP colour scheme is read: the visual-styles library is loaded, its
// functions looked up, and freed again. Replaceable so that the themed
// answers can be tried on a system without an active theme.
struct TThemeLibraryAccess {
  std::function<HMODULE()> Load;
  std::function<FARPROC(HMODULE, const char*)> GetProc;
  std::function<void(HMODULE)> Free;
  std::function<bool()> IsThemedApp;
};
extern TThemeLibraryAccess ThemeLibrary;
// The system's own access (what ThemeLibrary starts as).
TThemeLibraryAccess SystemThemeLibrary();
}  // namespace ZuvStyleIF

// A list of window handles.
class THandleList : public TList {
 public:
  void Add(intptr_t Value) { TList::Add(reinterpret_cast<void*>(Value)); }
  void Insert(Integer Index, intptr_t Value) { TList::Insert(Index, reinterpret_cast<void*>(Value)); }
  void Delete(Integer Index) { TList::Delete(Index); }
  // Removes the first occurrence; nothing when absent.
  void DeleteValue(intptr_t Value);
  bool HasValue(intptr_t Value) const { return IndexOf(reinterpret_cast<void*>(Value)) >= 0; }
  intptr_t GetInteger(Integer Index) const { return reinterpret_cast<intptr_t>(GetItems(Index)); }
  void SetInteger(Integer Index, intptr_t Value) { SetItems(Index, reinterpret_cast<void*>(Value)); }
};

// What the watcher and its notifier share. The watcher frees itself when it
// ends, so the notifier reaches it only through this block.
struct TRegMonitorShared;

// Watches a registry key on its own thread and sends WM_OFFICETHEMECHANGED to
// a window, then to every registered window, when a value under it changes.
class TRegMonitorThread : public TThread {
 public:
  TRegMonitorThread();
  ~TRegMonitorThread() override;
  HKEY FRootKey = HKEY_CURRENT_USER;
  UnicodeString FKey;
  bool FWatchSub = true;
  HWND FWnd = nullptr;
  DWORD GetFilter();
  void SetFilter(DWORD Value) { FFilter = Value; }
  // Ends the waiting loop; the thread then frees itself when FreeOnTerminate.
  void Stop();
  std::shared_ptr<TRegMonitorShared> GetShared() const { return FShared; }
  void RegisterWindow(HWND Wnd);
  void UnRegisterWindow(HWND Wnd);

 protected:
  void Execute() override;

 private:
  void InitThread();
  std::unique_ptr<TRegistry> FReg;
  DWORD FFilter = 0;
  std::shared_ptr<TRegMonitorShared> FShared;
};

// An invisible window that turns the watcher's message into an event.
class TThemeNotifierWindow : public TComponent {
 public:
  explicit TThemeNotifierWindow(TComponent* AOwner);
  ~TThemeNotifierWindow() override;
  HWND GetHandle() const { return FHandle; }
  TNotifyEvent OnOfficeThemeChange;

 protected:
  virtual LRESULT WndProc(UINT Msg, WPARAM wParam, LPARAM lParam);

 private:
  static LRESULT CALLBACK StaticWndProc(HWND, UINT, WPARAM, LPARAM);
  HWND FHandle = nullptr;
};

class TThemeNotifier : public TComponent {
 public:
  explicit TThemeNotifier(TComponent* AOwner);
  ~TThemeNotifier() override;
  // Adds a window to those told of theme changes (once); nothing when no watcher runs.
  void RegisterWindow(HWND Hwnd);
  void UnRegisterWindow(HWND Hwnd);
  bool IsWatching() const { return bool(FShared); }
  // Whether the watcher has begun to watch: a change before then goes unseen.
  bool IsArmed() const;
  // The handles told of changes (empty when no watcher runs).
  std::vector<HWND> GetWindows() const;
  TThemeNotifierWindow* GetNotifierWindow() const { return FNotifier; }
  TNotifyEvent OnOfficeThemeChange;

 private:
  void OfficeThemeChanged(TObject* Sender);
  TThemeNotifierWindow* FNotifier = nullptr;
  std::shared_ptr<TRegMonitorShared> FShared;
};

namespace ZuvStyleIF {
extern TThemeNotifier* ThemeNotifierInstance;
}
// The process's one notifier, created with AParent as owner on the first call.
TThemeNotifier* ThemeNotifier(TComponent* AParent);
