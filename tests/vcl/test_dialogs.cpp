/*
 * Checks message boxes, the text prompt and the file dialogs by two routes. Most tests put a
 * lambda into a hook variable with SeamGuard, which records what the library passes on and returns
 * a chosen answer, so no window appears. The tests of real windows instead start a LaterAction
 * before the blocking call; its timer fires inside the modal loop, looks at the window and posts
 * the input that closes it. The hooks and the LaterAction state are shared by the whole process,
 * so their guards must live exactly as long as one test needs them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "common/TestUtil.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"

namespace {

// Replaces a seam for one test and puts the old one back.
template <class F>
struct SeamGuard {
  // A reference to the global hook, whereas saved is a copy of its old content. The copy is made
  // before the constructor body overwrites the hook.
  F& seam;
  F saved;
  SeamGuard(F& s, F replacement) : seam(s), saved(s) { seam = std::move(replacement); }
  // Runs as well when an ASSERT leaves the test early, so later tests do not call a lambda whose
  // captured locals are gone.
  ~SeamGuard() { seam = saved; }
};

// What one call of the message box hook received.
struct Box {
  UnicodeString text, caption;
  UINT flags;
};

// Runs Action once from the message loop of whatever modal window is up.
struct LaterAction {
  // Static because a timer callback gets no pointer to an object. Hence one LaterAction at a time:
  // a second would overwrite the action and id of the first.
  static inline std::function<void()> action;
  static inline UINT_PTR id = 0;
  static void CALLBACK Fire(HWND, UINT, UINT_PTR, DWORD) {
    // A Windows timer repeats until it is killed, and the action may take longer than one
    // interval.
    KillTimer(nullptr, id);
    // Moved out and cleared before the call, so a further tick that is already queued finds
    // nothing to run.
    auto a = std::move(action);
    action = nullptr;
    if (a) a();
  }
  explicit LaterAction(std::function<void()> a) {
    action = std::move(a);
    // Without a window the timer belongs to the thread and Windows picks the id. The callback is
    // run by whichever loop dispatches the thread's messages, so also by that of a modal box.
    id = SetTimer(nullptr, 0, 30, Fire);
  }
  // Covers a dialog that ended before the timer fired: the action refers to locals of the test and
  // must not run after them.
  ~LaterAction() {
    KillTimer(nullptr, id);
    action = nullptr;
  }
};

// Searches direct children only; a null text matches any caption.
HWND FindChild(HWND parent, const wchar_t* cls, const wchar_t* text = nullptr) {
  return FindWindowExW(parent, nullptr, cls, text);
}

// Longer text is cut to the buffer. As the buffer starts zeroed, a failed call gives an empty
// string.
UnicodeString WindowText(HWND w) {
  wchar_t buf[512] = {};
  GetWindowTextW(w, buf, 511);
  return buf;
}

}  // namespace

TEST(MessageDlg, CaptionIconAndButtonsPerType) {
  std::vector<Box> shown;
  // Captured by reference, so each row can set what the fake box returns without installing a new
  // hook.
  int answer = IDOK;
  SeamGuard<TMessageBoxFunc> guard(MessageBoxHook, [&](HWND, const UnicodeString& t, const UnicodeString& c, UINT f) {
    shown.push_back({t, c, f});
    return answer;
  });
  // mtCustom and ShowMessage take their caption from this title, so it is set to something
  // recognisable and cleared at the end of the test.
  Application->SetTitle(L"ZV_Test");

  // Each row gives the input, the caption and flags the system must receive, the id the box
  // returns and the mr value expected for it. mtCustom has no icon flag, and mbHelp adds MB_HELP
  // to the row instead of choosing another one.
  struct Case {
    TMsgDlgType type;
    TMsgDlgButtons buttons;
    const wchar_t* caption;
    UINT flags;
    int answer;
    Integer result;
  } cases[] = {
      {mtWarning, {mbOK}, L"Warnung", MB_ICONWARNING | MB_OK, IDOK, mrOk},
      {mtError, {mbOK}, L"Fehler", MB_ICONERROR | MB_OK, IDOK, mrOk},
      {mtInformation, {mbOK}, L"Informationen", MB_ICONINFORMATION | MB_OK, IDOK, mrOk},
      {mtConfirmation, mbYesNo, L"Bestätigen", MB_ICONQUESTION | MB_YESNO, IDNO, mrNo},
      {mtConfirmation, mbYesNoCancel, L"Bestätigen", MB_ICONQUESTION | MB_YESNOCANCEL, IDCANCEL, mrCancel},
      {mtCustom, mbOKCancel, L"ZV_Test", MB_OKCANCEL, IDCANCEL, mrCancel},
      {mtWarning, mbAbortRetryIgnore, L"Warnung", MB_ICONWARNING | MB_ABORTRETRYIGNORE, IDRETRY, mrRetry},
      {mtError, {mbRetry, mbCancel}, L"Fehler", MB_ICONERROR | MB_RETRYCANCEL, IDRETRY, mrRetry},
      {mtInformation, {mbOK, mbHelp}, L"Informationen", MB_ICONINFORMATION | MB_OK | MB_HELP, IDOK, mrOk},
      // A box that could not be shown answers nothing, not OK.
      {mtError, {mbOK}, L"Fehler", MB_ICONERROR | MB_OK, 0, mrNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.caption));
    shown.clear();
    answer = c.answer;
    EXPECT_EQ(MessageDlg(L"Windowsregistry acces Error", c.type, c.buttons, 0), c.result);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, L"Windowsregistry acces Error");
    EXPECT_EQ(shown[0].caption, c.caption);
    EXPECT_EQ(shown[0].flags, c.flags);
  }

  shown.clear();
  answer = IDNO;
  EXPECT_EQ(MessageDlg(L"Save?", mtConfirmation, mbYesNoCancel, 0, mbNo), mrNo);
  ASSERT_EQ(shown.size(), 1u);
  // No is the second button of Yes, No, Cancel, so it must become MB_DEFBUTTON2. The mask hides
  // the icon and button bits.
  EXPECT_EQ(shown[0].flags & MB_DEFMASK, UINT(MB_DEFBUTTON2));

  // ShowMessage: the application title, one OK, no icon.
  shown.clear();
  ShowMessage(L"No Help available");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, L"ZV_Test");
  EXPECT_EQ(shown[0].flags, UINT(MB_OK));
  Application->SetTitle(L"");
}

TEST(MessageDlg, ButtonSetsWithoutASystemRowRaiseWithoutShowing) {
  int boxes = 0;
  SeamGuard<TMessageBoxFunc> guard(MessageBoxHook, [&](HWND, const UnicodeString&, const UnicodeString&, UINT) {
    ++boxes;
    return IDOK;
  });
  // No button, help alone, four buttons, and pairs or single ones that match no MB_ constant. The
  // count of boxes staying 0 proves that the error comes before the hook is called.
  const TMsgDlgButtons sets[] = {{}, {mbHelp}, {mbYes, mbNo, mbYesToAll, mbNoToAll}, {mbOK, mbYes}, {mbAll}};
  for (const auto& s : sets) EXPECT_THROW(MessageDlg(L"x", mtWarning, s, 0), EInvalidOperation);
  EXPECT_EQ(boxes, 0);
}

TEST(MessageDlg, RealBoxShowsCaptionAndTakesItsPosition) {
  // The default seam shows the system's message box.
  RECT where{};
  UnicodeString caption;
  // Must exist before MessageDlgPos, which does not return until the box is closed. #32770 is the
  // window class of system dialogs.
  LaterAction later([&] {
    HWND box = FindWindowW(L"#32770", L"Fehler");
    if (!box) return;
    caption = WindowText(box);
    GetWindowRect(box, &where);
    // Stands for a click on No. It is posted after caption and position have been read, since it
    // ends the box.
    PostMessageW(box, WM_COMMAND, IDNO, 0);
  });
  const Integer r = MessageDlgPos(L"Overwrite?", mtError, mbYesNo, 0, 40, 50);
  EXPECT_EQ(r, mrNo);
  EXPECT_EQ(caption, L"Fehler");
  EXPECT_EQ(where.left, 40);
  EXPECT_EQ(where.top, 50);
}

TEST(InputQuery, SeamAnswersOkAndCancel) {
  struct Call {
    UnicodeString caption, prompt, value;
  };
  std::vector<Call> calls;
  bool accept = true;
  SeamGuard<TInputQueryFunc> guard(InputQueryHook, [&](const UnicodeString& c, const UnicodeString& p, UnicodeString& v) {
    calls.push_back({c, p, v});
    // Writes even when the answer is Cancel, which lets the test prove that InputQuery hands text
    // back only on OK.
    v = L"typed";
    return accept;
  });
  UnicodeString value = L"12.12.2026";
  EXPECT_TRUE(InputQuery(L"Parameter set description", L"Please enter a description", value));
  EXPECT_EQ(value, L"typed");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].caption, L"Parameter set description");
  EXPECT_EQ(calls[0].prompt, L"Please enter a description");
  EXPECT_EQ(calls[0].value, L"12.12.2026");

  // Cancel keeps the caller's text even if the answer wrote into it.
  accept = false;
  value = L"kept";
  EXPECT_FALSE(InputQuery(L"c", L"p", value));
  EXPECT_EQ(value, L"kept");
  EXPECT_EQ(InputBox(L"c", L"p", L"default"), L"default");
  accept = true;
  EXPECT_EQ(InputBox(L"c", L"p", L"default"), L"typed");
}

TEST(InputQuery, RealWindowEditsAndAnswersKeysAndButtons) {
  // With a hook in place no window would open, and the rest of the test would check nothing.
  ASSERT_FALSE(InputQueryHook);
  // answer gets the open window and its edit field and triggers one way of closing it. Keys are
  // posted, not sent: a sent message goes straight to the edit's window procedure and bypasses the
  // message loop. Texts typed before a cancel must not come back in value.
  struct Case {
    const char* name;
    std::function<void(HWND wnd, HWND edit)> answer;
    bool result;
    const wchar_t* value;
  } cases[] = {
      {"Enter", [](HWND, HWND edit) {
         SetWindowTextW(edit, L"new text");
         PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
       }, true, L"new text"},
      {"OK button", [](HWND wnd, HWND) { PostMessageW(FindChild(wnd, L"Button", L"OK"), BM_CLICK, 0, 0); }, true,
       L"12.12.2026"},
      {"Escape", [](HWND, HWND edit) {
         SetWindowTextW(edit, L"thrown away");
         PostMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 0);
       }, false, L"12.12.2026"},
      {"Cancel button", [](HWND wnd, HWND) { PostMessageW(FindChild(wnd, L"Button", L"Abbrechen"), BM_CLICK, 0, 0); },
       false, L"12.12.2026"},
      {"close", [](HWND wnd, HWND) { PostMessageW(wnd, WM_CLOSE, 0, 0); }, false, L"12.12.2026"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UnicodeString seenText, prompt;
    // Start values that differ from the expected 0 and 10, so an unanswered EM_GETSEL shows. The
    // text 12.12.2026 has 10 characters, hence 0 to 10 when it is fully selected.
    DWORD selStart = 1, selEnd = 0;
    LRESULT limit = 0;
    bool found = false;
    LaterAction later([&] {
      HWND wnd = FindWindowW(L"TInputQueryForm", L"Parameter set description");
      HWND edit = wnd ? FindChild(wnd, L"Edit") : nullptr;
      // If the window has no edit field it is closed anyway, or InputQuery would wait for ever;
      // found stays false and fails the test afterwards.
      if (!edit) {
        if (wnd) PostMessageW(wnd, WM_CLOSE, 0, 0);
        return;
      }
      found = true;
      prompt = WindowText(FindChild(wnd, L"Static"));
      seenText = WindowText(edit);
      SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
      limit = SendMessageW(edit, EM_GETLIMITTEXT, 0, 0);
      c.answer(wnd, edit);
    });
    UnicodeString value = L"12.12.2026";
    EXPECT_EQ(InputQuery(L"Parameter set description", L"Please enter a description", value), c.result);
    ASSERT_TRUE(found);
    EXPECT_EQ(value, c.value);
    // The box comes up with the value, all selected, and the prompt.
    EXPECT_EQ(seenText, L"12.12.2026");
    EXPECT_EQ(selStart, 0u);
    EXPECT_EQ(selEnd, 10u);
    EXPECT_EQ(limit, 255);
    EXPECT_EQ(prompt, L"Please enter a description");
    EXPECT_EQ(FindWindowW(L"TInputQueryForm", nullptr), nullptr);
  }
}

TEST(FileDialogs, ExecuteHandsTheSettingsToTheSystemAndReadsTheAnswer) {
  struct Seen {
    UnicodeString filter, defExt, initialDir, title, file;
    DWORD filterIndex, flags;
    bool save;
  } seen{};
  UnicodeString answer = L"C:\\data\\set.xml";
  DWORD answerIndex = 2;
  BOOL result = TRUE;
  // Copies the strings out of the structure, as its pointers need to be valid only during the
  // call, and then plays the user: it fills in a file name and filter index and returns result.
  SeamGuard<TFileDialogFunc> guard(FileDialogHook, [&](OPENFILENAMEW& ofn, bool save) {
    const wchar_t* f = ofn.lpstrFilter;
    seen.filter.clear();
    // The filter is a run of zero-terminated strings closed by an empty one. A bar is added after
    // every string, so the collected text ends with one bar more than the filter that was set.
    while (f && *f) {  // the double-zero-ended list, with "|" for each zero
      seen.filter += f;
      seen.filter += L'|';
      f += wcslen(f) + 1;
    }
    seen.defExt = ofn.lpstrDefExt ? ofn.lpstrDefExt : L"(none)";
    seen.initialDir = ofn.lpstrInitialDir ? ofn.lpstrInitialDir : L"";
    seen.title = ofn.lpstrTitle ? ofn.lpstrTitle : L"(default)";
    seen.file = ofn.lpstrFile;
    seen.filterIndex = ofn.nFilterIndex;
    seen.flags = ofn.Flags;
    seen.save = save;
    wcsncpy(ofn.lpstrFile, answer.c_str(), ofn.nMaxFile);
    ofn.nFilterIndex = answerIndex;
    return result;
  });

  TOpenDialog open(nullptr);
  // The leading dot must be gone when it reaches the system, which expects the extension without
  // it.
  open.SetDefaultExt(L".xml");
  open.SetFilter(L"rOrovozeri-Template (.xml)|*.xml;|All files|*.*");
  open.SetInitialDir(L"C:\\Programs\\Tool\\");
  EXPECT_TRUE(open.Execute());
  EXPECT_FALSE(seen.save);
  EXPECT_EQ(seen.filter, L"rOrovozeri-Template (.xml)|*.xml;|All files|*.*|");
  EXPECT_EQ(seen.defExt, L"xml");
  EXPECT_EQ(seen.initialDir, L"C:\\Programs\\Tool\\");
  EXPECT_EQ(seen.title, L"(default)");
  EXPECT_EQ(seen.filterIndex, 1u);
  EXPECT_EQ(seen.flags, DWORD(OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING));
  EXPECT_EQ(open.GetFileName(), L"C:\\data\\set.xml");
  ASSERT_EQ(open.GetFiles()->GetCount(), 1);
  EXPECT_EQ(open.GetFiles()->GetStrings(0), L"C:\\data\\set.xml");
  EXPECT_EQ(open.GetFilterIndex(), 2);

  // Save dialog: the old name is suggested; Cancel changes nothing.
  TSaveDialog save(nullptr);
  save.SetFileName(L"C:\\old.xml");
  save.SetTitle(L"Save parameter set");
  save.SetOptions(save.GetOptions() + TOpenOptions{ofOverwritePrompt});
  // The hook still writes its answer into the buffer, so the unchanged file name below shows that
  // the dialog ignores the buffer after a cancel.
  result = FALSE;
  EXPECT_FALSE(save.Execute());
  EXPECT_TRUE(seen.save);
  EXPECT_EQ(seen.file, L"C:\\old.xml");
  EXPECT_EQ(seen.title, L"Save parameter set");
  EXPECT_EQ(seen.defExt, L"(none)");
  EXPECT_TRUE(seen.flags & OFN_OVERWRITEPROMPT);
  EXPECT_EQ(save.GetFileName(), L"C:\\old.xml");

  // An empty answer is no choice, even when the system says TRUE.
  result = TRUE;
  answer = L"";
  EXPECT_FALSE(save.Execute());
  EXPECT_EQ(save.GetFileName(), L"C:\\old.xml");
}

TEST(FileDialogs, MultipleFilesAndOverlongNamesStayInBounds) {
  SeamGuard<TFileDialogFunc> guard(FileDialogHook, [&](OPENFILENAMEW& ofn, bool) {
    // The 100000 characters set below must have been cut to the buffer, with room for the closing
    // zero.
    EXPECT_LT(wcslen(ofn.lpstrFile), size_t(ofn.nMaxFile));
    // The layout Windows uses for several files: the folder first, then the bare names, then an
    // empty string. The written zero at the end and the one the literal adds make up that double
    // zero. The dialog has to join folder and names into full paths.
    const wchar_t list[] = L"C:\\dir\0a.xml\0b.xml\0";
    memcpy(ofn.lpstrFile, list, sizeof list);
    return TRUE;
  });
  TOpenDialog open(nullptr);
  open.SetOptions(open.GetOptions() + TOpenOptions{ofAllowMultiSelect});
  open.SetFileName(UnicodeString(100000, L'x'));  // longer than any buffer
  ASSERT_TRUE(open.Execute());
  ASSERT_EQ(open.GetFiles()->GetCount(), 2);
  EXPECT_EQ(open.GetFiles()->GetStrings(0), L"C:\\dir\\a.xml");
  EXPECT_EQ(open.GetFiles()->GetStrings(1), L"C:\\dir\\b.xml");
  EXPECT_EQ(open.GetFileName(), L"C:\\dir\\a.xml");
}
