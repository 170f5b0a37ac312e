/*
 * Turns requests for message boxes, a text prompt and file selection into Win32 calls and brings
 * the answers back as plain values. The message box functions end in ShowBox, most of them by way
 * of DoMessageDlg, which maps a button set to a fixed system style. InputQuery either asks its
 * hook or runs a window with a message loop of its own, and the loop and the window procedure
 * share one InputState on the stack. The file dialogs fill an OPENFILENAMEW from the component's
 * fields, run it, then parse the returned buffer back into those fields.
 */
#include "vcl/Dialogs.h"

#include "vcl/Forms.h"

TInputQueryFunc InputQueryHook;
TFileDialogFunc FileDialogHook;

// ---------------------------------------------------------------------------
// Message boxes
// ---------------------------------------------------------------------------

namespace {

// Indexed by TMsgDlgType, so the order must follow the enumeration: mtError is 1 and gives
// "Fehler". The slot of mtCustom is not read, because DoMessageDlg takes the application title for
// it.
const wchar_t* const kCaptions[] = {L"Warnung", L"Fehler", L"Informationen", L"Bestätigen", L""};
// Indexed like kCaptions; mtCustom adds no icon.
const UINT kIcons[] = {MB_ICONWARNING, MB_ICONERROR, MB_ICONINFORMATION, MB_ICONQUESTION, 0};

// One button row the system can show. Buttons is compared with the request, and Order gives the
// positions from which the default button is found. Entries of Order past Count are zero, which
// equals mbYes, so loops must stop at Count.
struct ButtonRow {
  UINT Style;
  TMsgDlgButtons Buttons;
  TMsgDlgBtn Order[3];
  int Count;
};

const ButtonRow kRows[] = {
    {MB_OK, {mbOK}, {mbOK}, 1},
    {MB_OKCANCEL, {mbOK, mbCancel}, {mbOK, mbCancel}, 2},
    {MB_YESNO, {mbYes, mbNo}, {mbYes, mbNo}, 2},
    {MB_YESNOCANCEL, {mbYes, mbNo, mbCancel}, {mbYes, mbNo, mbCancel}, 3},
    {MB_ABORTRETRYIGNORE, {mbAbort, mbRetry, mbIgnore}, {mbAbort, mbRetry, mbIgnore}, 3},
    {MB_RETRYCANCEL, {mbRetry, mbCancel}, {mbRetry, mbCancel}, 2},
};

// Indexed by a button's position in ButtonRow::Order, not by TMsgDlgBtn.
const UINT kDefButton[] = {MB_DEFBUTTON1, MB_DEFBUTTON2, MB_DEFBUTTON3, MB_DEFBUTTON4};

// Moves the next window this thread activates (the message box) to X, Y.
thread_local HHOOK tPosHook = nullptr;
// Kept per thread because a hook procedure gets no user data and the hook covers just the
// installing thread.
thread_local int tPosX = -1, tPosY = -1;

// One-shot hook: the first activation after ShowBox installs it moves that window and removes the
// hook, so later windows stay where they are.
LRESULT CALLBACK PlaceBoxProc(int code, WPARAM wParam, LPARAM lParam) {
  // Copied first, because tPosHook is already null when the call is passed on below.
  const HHOOK hook = tPosHook;
  if (code == HCBT_ACTIVATE && hook) {
    SetWindowPos(reinterpret_cast<HWND>(wParam), nullptr, tPosX, tPosY, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    UnhookWindowsHookEx(hook);
    tPosHook = nullptr;
  }
  return CallNextHookEx(hook, code, wParam, lParam);
}

// Both coordinates must be zero or more to place the box. X = -5, Y = 100 counts as no position
// and leaves the placement to the system.
Integer ShowBox(const UnicodeString& Msg, const UnicodeString& Caption, UINT Flags, Integer X, Integer Y) {
  if (X >= 0 && Y >= 0) {
    tPosX = X;
    tPosY = Y;
    tPosHook = SetWindowsHookExW(WH_CBT, PlaceBoxProc, nullptr, GetCurrentThreadId());
  }
  // Removes the hook when no window was activated or the call threw. Left installed, it would move
  // the next unrelated window of this thread.
  struct Unhook {
    ~Unhook() {
      if (tPosHook) UnhookWindowsHookEx(tPosHook);
      tPosHook = nullptr;
    }
  } unhook;
  const int r = Application->MessageBox(Msg, Caption, Flags);
  // IDOK..IDNO are mrOk..mrNo; anything else (a failed box) is no answer.
  return r >= IDOK && r <= IDNO ? Integer(r) : mrNone;
}

// Builds the flags from type, button row and default button. For {mbYes, mbNo, mbHelp} with
// default mbNo, mbHelp becomes MB_HELP, the rest matches MB_YESNO, and mbNo at index 1 adds
// MB_DEFBUTTON2.
Integer DoMessageDlg(const UnicodeString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx,
                     const TMsgDlgBtn* DefaultButton, Integer X, Integer Y) {
  // Must come before DlgType is used as an index into kIcons and kCaptions.
  if (DlgType < mtWarning || DlgType > mtCustom) throw EInvalidOperation(L"Ungültiger Meldungstyp");
  UINT flags = kIcons[DlgType];
  if (Buttons.Contains(mbHelp)) flags |= MB_HELP;
  // No row contains mbHelp, so it has to leave the set before the comparison.
  const TMsgDlgButtons row = Buttons - TMsgDlgButtons{mbHelp};
  const ButtonRow* found = nullptr;
  for (const auto& r : kRows)
    if (r.Buttons == row) found = &r;
  // The match is exact: {mbYes, mbCancel} raises, and so does mbHelp alone, which leaves an empty
  // set.
  if (!found)
    throw EInvalidOperation(L"Diese Kombination von Schaltflächen kann ein Meldungsfenster nicht anzeigen");
  flags |= found->Style;
  // Without a default button, or with one that is not in the row, no flag is added and the first
  // button is the default.
  if (DefaultButton) {
    for (int i = 0; i < found->Count; ++i)
      if (found->Order[i] == *DefaultButton) flags |= kDefButton[i];
  }
  const UnicodeString caption = DlgType == mtCustom ? Application->GetTitle() : UnicodeString(kCaptions[DlgType]);
  return ShowBox(Msg, caption, flags, X, Y);
}

}  // namespace

Integer MessageDlg(const UnicodeString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx) {
  return DoMessageDlg(Msg, DlgType, Buttons, HelpCtx, nullptr, -1, -1);
}

Integer MessageDlg(const UnicodeString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx,
                   TMsgDlgBtn DefaultButton) {
  // The address of the parameter is enough, since the box has been answered before this call
  // returns.
  return DoMessageDlg(Msg, DlgType, Buttons, HelpCtx, &DefaultButton, -1, -1);
}

Integer MessageDlgPos(const UnicodeString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer HelpCtx,
                      Integer X, Integer Y) {
  return DoMessageDlg(Msg, DlgType, Buttons, HelpCtx, nullptr, X, Y);
}

void ShowMessage(const UnicodeString& Msg) { ShowBox(Msg, Application->GetTitle(), MB_OK, -1, -1); }

void ShowMessagePos(const UnicodeString& Msg, Integer X, Integer Y) {
  ShowBox(Msg, Application->GetTitle(), MB_OK, X, Y);
}

// ---------------------------------------------------------------------------
// Input box
// ---------------------------------------------------------------------------

namespace {

const wchar_t kInputClass[] = L"TInputQueryForm";

// Lives on the stack of RunInputWindow, and the window holds a pointer to it. Done ends the
// message loop; Ok tells OK from the other ways out.
struct InputState {
  HWND Edit = nullptr;
  bool Done = false;
  bool Ok = false;
};

LRESULT CALLBACK InputWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Stores the InputState passed to CreateWindowExW. Messages before this one find a null pointer,
  // hence the checks of st. The message still goes on to DefWindowProcW, because a zero result
  // would abort the creation.
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  auto* st = reinterpret_cast<InputState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_COMMAND:
      // Clicks and keys share this path: IsDialogMessageW reports Esc as IDCANCEL, and Enter in
      // the edit as IDOK, with BN_CLICKED in the high word.
      if (st && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) && HIWORD(wParam) == BN_CLICKED) {
        st->Ok = LOWORD(wParam) == IDOK;
        // Only marks the end. The window must live on until RunInputWindow has read the edit.
        st->Done = true;
        return 0;
      }
      break;
    // Leaves Ok false, so closing counts as Cancel. Returning 0 keeps DefWindowProcW from
    // destroying the window here.
    case WM_CLOSE:
      if (st) st->Done = true;
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Registers on the first call only, as a second registration under the same name would fail.
void RegisterInputClass() {
  static bool done = false;
  if (done) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = InputWndProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  // Windows expects a system colour plus one when it stands in for a brush handle.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kInputClass;
  RegisterClassExW(&wc);
  done = true;
}

// Deletes the font on each way out, including the throw when the window cannot be created. The
// controls use the font, so it has to outlive them.
struct FontHolder {
  HFONT Font;
  ~FontHolder() { DeleteObject(Font); }
};

// Measures the font, builds the window and its controls, then pumps messages until InputWndProc
// sets Done. Value is written only after OK.
bool RunInputWindow(const UnicodeString& Caption, const UnicodeString& Prompt, UnicodeString& Value) {
  RegisterInputClass();
  FontHolder font{CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Tahoma")};

  HDC dc = GetDC(nullptr);
  // The layout depends on this font, so it is selected for measuring, and the old one is put back
  // before the DC is released.
  HGDIOBJ old = SelectObject(dc, font.Font);
  const TInputBoxLayout lay = InputBoxLayout(AverageCharSize(dc));
  SIZE prompt{};
  GetTextExtentPoint32W(dc, Prompt.c_str(), int(Prompt.size()), &prompt);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);

  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
  RECT frame{0, 0, lay.ClientWidth, lay.ClientHeight};
  // The layout gives client sizes; this adds caption and borders. Left and top become negative, so
  // the outer size is right minus left and bottom minus top.
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  const int sx = (GetSystemMetrics(SM_CXSCREEN) - w) / 2, sy = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;

  // Asked before the box exists, since showing the box changes the active window. It may be null.
  HWND owner = GetActiveWindow();
  InputState st;
  HINSTANCE inst = GetModuleHandleW(nullptr);
  HWND wnd = CreateWindowExW(exStyle, kInputClass, Caption.c_str(), style, sx, sy, w, h, owner, nullptr, inst, &st);
  // Thrown before the owner is disabled, so there is no state to restore.
  if (!wnd) throw EOutOfResources(L"Das Eingabefenster kann nicht erzeugt werden");
  auto child = [&](const wchar_t* cls, const wchar_t* text, DWORD s, DWORD ex, int l, int t, int cw, int ch, int id) {
    HWND c = CreateWindowExW(ex, cls, text, WS_CHILD | WS_VISIBLE | s, l, t, cw, ch, wnd,
                             reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), inst, nullptr);
    SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font.Font), FALSE);
    return c;
  };
  auto place = [&](const wchar_t* cls, const wchar_t* text, DWORD s, DWORD ex, const TRect& r, int id) {
    return child(cls, text, s, ex, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, id);
  };
  // SS_NOPREFIX shows an "&" in the prompt as it is instead of underlining the next letter.
  child(L"STATIC", Prompt.c_str(), SS_LEFT | SS_NOPREFIX, 0, lay.Prompt.X, lay.Prompt.Y, prompt.cx, prompt.cy, -1);
  st.Edit = place(L"EDIT", Value.c_str(), WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, lay.Edit, 100);
  // The limit holds for typing; a longer Value already in the edit is not cut.
  SendMessageW(st.Edit, EM_LIMITTEXT, 255, 0);
  place(L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, lay.OkButton, IDOK);
  place(L"BUTTON", L"Abbrechen", WS_TABSTOP | BS_PUSHBUTTON, 0, lay.CancelButton, IDCANCEL);

  // Modal: the owner is disabled while the box is up.
  const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  ShowWindow(wnd, SW_SHOWNORMAL);
  SetFocus(st.Edit);
  SendMessageW(st.Edit, EM_SETSEL, 0, -1);

  MSG msg;
  bool quit = false;
  // Takes messages for all windows of the thread, so painting and timers go on while the box is
  // open.
  while (!st.Done) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    // 0 means WM_QUIT and -1 an error. Both end the box without OK, but only WM_QUIT is posted
    // again below.
    if (got <= 0) {
      quit = got == 0;
      break;
    }
    // Handles Tab, Enter and Esc. A message it has processed must not be dispatched a second time.
    if (!IsDialogMessageW(wnd, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  bool ok = st.Ok && st.Done;
  if (ok) {
    // Has to happen before DestroyWindow, which takes the edit with it.
    const int len = GetWindowTextLengthW(st.Edit);
    UnicodeString text(size_t(len) + 1, L'\0');
    GetWindowTextW(st.Edit, text.data(), len + 1);
    // The reported length may exceed the real one, so the string is cut at the terminating zero.
    text.resize(wcslen(text.c_str()));
    Value = text;
  }
  // The owner is enabled before the box goes away; a disabled owner could not be activated, and
  // another program's window might come to the front.
  if (ownerWasEnabled) EnableWindow(owner, TRUE);
  DestroyWindow(wnd);
  if (owner && ownerWasEnabled) SetActiveWindow(owner);
  if (quit) PostQuitMessage(int(msg.wParam));  // the program is ending: let its loop see it
  return ok;
}

}  // namespace

TPoint AverageCharSize(HDC DC) {
  static const wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE letters{};
  GetTextExtentPoint32W(DC, kLetters, 52, &letters);
  return TPoint{letters.cx / 52, letters.cy};
}

// MulDiv rounds to the nearest pixel. For a character of 6 by 13 the client area is 180 * 6 / 4 =
// 270 wide and 63 * 13 / 8 = 102 high.
TInputBoxLayout InputBoxLayout(TPoint AveChar) {
  auto X = [&](int v) { return MulDiv(v, AveChar.X, 4); };
  auto Y = [&](int v) { return MulDiv(v, AveChar.Y, 8); };
  TInputBoxLayout l;
  l.ClientWidth = X(180);
  l.ClientHeight = Y(63);
  l.Prompt = TPoint{X(8), Y(8)};
  // Positions and sizes are rounded separately and then added, which keeps both buttons equal in
  // size. At 6 by 13 the edit runs from 31 to 31 + 13 + 8 = 52.
  l.Edit = TRect{X(8), Y(19), X(8) + X(164), Y(19) + AveChar.Y + 8};
  l.OkButton = TRect{X(38), Y(41), X(38) + X(50), Y(41) + Y(14)};
  l.CancelButton = TRect{X(92), Y(41), X(92) + X(50), Y(41) + Y(14)};
  return l;
}

bool InputQuery(const UnicodeString& ACaption, const UnicodeString& APrompt, UnicodeString& Value) {
  if (InputQueryHook) {
    // The hook works on a copy, so changes it makes before returning false do not reach Value.
    UnicodeString v = Value;
    if (!InputQueryHook(ACaption, APrompt, v)) return false;
    Value = v;
    return true;
  }
  return RunInputWindow(ACaption, APrompt, Value);
}

UnicodeString InputBox(const UnicodeString& ACaption, const UnicodeString& APrompt, const UnicodeString& ADefault) {
  UnicodeString v = ADefault;
  // The result can be ignored: without OK, v still holds ADefault.
  InputQuery(ACaption, APrompt, v);
  return v;
}

// ---------------------------------------------------------------------------
// Open and save dialogs
// ---------------------------------------------------------------------------

namespace {

// OFN_* flag of each TOpenOption, in the enumeration's order (0: none).
const DWORD kOfnFlags[] = {
    OFN_READONLY,       OFN_OVERWRITEPROMPT, OFN_HIDEREADONLY,         OFN_NOCHANGEDIR,       OFN_SHOWHELP,
    OFN_NOVALIDATE,     OFN_ALLOWMULTISELECT, OFN_EXTENSIONDIFFERENT,  OFN_PATHMUSTEXIST,     OFN_FILEMUSTEXIST,
    OFN_CREATEPROMPT,   OFN_SHAREAWARE,      OFN_NOREADONLYRETURN,     OFN_NOTESTFILECREATE,  OFN_NONETWORKBUTTON,
    OFN_NOLONGNAMES,    0 /* old style */,   OFN_NODEREFERENCELINKS,   OFN_ENABLEINCLUDENOTIFY, OFN_ENABLESIZING,
    OFN_DONTADDTORECENT, OFN_FORCESHOWHIDDEN};
// Stops the build when an option is added without its flag, which would make DoExecute read past
// the table.
static_assert(sizeof(kOfnFlags) / sizeof(kOfnFlags[0]) == ofForceShowHidden + 1);

// Room for many selected files, or one very long path.
constexpr DWORD kFileBufferChars = 65536;

}  // namespace

TOpenDialog::TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner), FFiles(std::make_unique<TStringList>()) {}

TOpenDialog::~TOpenDialog() = default;

bool TOpenDialog::Execute(HWND ParentWnd) { return DoExecute(ParentWnd, false); }

// Runs the open or the save dialog on the same structure. A cancel returns before any field is
// changed, so the earlier name, files, filter index and options remain.
bool TOpenDialog::DoExecute(HWND ParentWnd, bool Save) {
  // "a|b|c|d" -> "a\0b\0c\0d\0\0"
  UnicodeString filter = FFilter;
  for (auto& c : filter)
    if (c == L'|') c = L'\0';
  // One zero ends the last string, the second ends the list.
  filter.push_back(L'\0');
  filter.push_back(L'\0');
  // The system wants the extension without its dot.
  UnicodeString defExt = FDefaultExt;
  while (!defExt.empty() && defExt.front() == L'.') defExt.erase(0, 1);

  std::vector<wchar_t> buffer(kFileBufferChars, L'\0');
  // Copies at most one character less than the buffer holds, so a long name still ends in a zero.
  wcsncpy(buffer.data(), FFileName.c_str(), kFileBufferChars - 1);

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = ParentWnd;
  // Tests FFilter, because filter holds at least the two added zeros and is never empty. The
  // strings behind these pointers must live until the dialog returns.
  ofn.lpstrFilter = FFilter.empty() ? nullptr : filter.c_str();
  // Filters count from 1. A negative index becomes 0 rather than a huge DWORD.
  ofn.nFilterIndex = DWORD(FFilterIndex < 0 ? 0 : FFilterIndex);
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = kFileBufferChars;
  ofn.lpstrInitialDir = FInitialDir.empty() ? nullptr : FInitialDir.c_str();
  ofn.lpstrTitle = FTitle.empty() ? nullptr : FTitle.c_str();
  ofn.lpstrDefExt = defExt.empty() ? nullptr : defExt.c_str();
  // ofOldStyleDialog adds nothing here; it takes effect below by leaving out OFN_EXPLORER.
  for (int i = 0; i <= ofForceShowHidden; ++i)
    if (FOptions.Contains(TOpenOption(i))) ofn.Flags |= kOfnFlags[i];
  if (!FOptions.Contains(ofOldStyleDialog)) ofn.Flags |= OFN_EXPLORER;

  BOOL ok;
  if (FileDialogHook) ok = FileDialogHook(ofn, Save);
  else ok = Save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
  if (!ok) return false;

  buffer.back() = L'\0';  // whatever the answer wrote, the list ends here
  FFiles->Clear();
  // With several files, "C:\Dir", "a.txt" and "b.txt" stand one after another, each with its zero,
  // and give "C:\Dir\a.txt" and "C:\Dir\b.txt". With one file a second zero follows the full path,
  // so the else branch takes it.
  const wchar_t* p = buffer.data();
  const UnicodeString first = p;
  if (first.empty()) return false;  // no file chosen is no success
  p += first.size() + 1;
  if (FOptions.Contains(ofAllowMultiSelect) && *p) {
    // Several files: the folder, then the names, each ended by a zero.
    UnicodeString dir = first;
    // A root such as "C:\" already ends in a backslash.
    if (!dir.empty() && dir.back() != L'\\') dir += L'\\';
    while (p < buffer.data() + buffer.size() && *p) {
      const UnicodeString name = p;
      FFiles->Add(dir + name);
      p += name.size() + 1;
    }
  } else {
    FFiles->Add(first);
  }
  // Index 0 exists, since both branches have added at least one name.
  FFileName = FFiles->GetStrings(0);
  FFilterIndex = Integer(ofn.nFilterIndex);
  // The answer is written back into the options, so it also becomes the starting state of the next
  // Execute.
  if (ofn.Flags & OFN_READONLY) FOptions.Include(ofReadOnly);
  else FOptions.Exclude(ofReadOnly);
  if (ofn.Flags & OFN_EXTENSIONDIFFERENT) FOptions.Include(ofExtensionDifferent);
  else FOptions.Exclude(ofExtensionDifferent);
  return true;
}
