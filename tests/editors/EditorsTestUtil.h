// A shown form with a typed edit and a second control to take the focus, and
// input posted through the message loop as a keyboard and the clipboard
// deliver it.
#pragma once

#include "vcl/test_controls_util.h"

#include "common/PinnedSettings.h"
#include "editors/VuzEzod.h"
#include "vcl/Clipbrd.h"
#include "vcl/StdCtrls.h"

namespace EditorsTest {

using namespace ControlsTest;

// Characters as the keyboard delivers them after translation.
inline void Type(TWinControl* c, const std::wstring& text) {
  for (wchar_t ch : text) PostMessageW(c->Handle(), WM_CHAR, WPARAM(ch), 1);
  Pump();
}

// A key pressed and released; the message loop translates it (Backspace,
// Enter and Escape also arrive as characters).
inline void Key(TWinControl* c, WORD vk) {
  PostMessageW(c->Handle(), WM_KEYDOWN, vk, 1);
  PostMessageW(c->Handle(), WM_KEYUP, vk, LPARAM(0xC0000001));
  Pump();
}

inline void Paste(TWinControl* c, const UnicodeString& text) {
  Clipboard()->SetAsText(text);
  PostMessageW(c->Handle(), WM_PASTE, 0, 0);
  Pump();
}

inline void Caret(TVuzEzod* e, int start, int length = 0) {
  SendMessageW(e->Handle(), EM_SETSEL, WPARAM(start), LPARAM(start + length));
}

struct EditForm {
  ShownForm form;
  TVuzEzod* edit;
  TEdit* other;
  EditForm() {
    edit = Make<TVuzEzod>(form.get());
    edit->SetName(L"Edit1");
    edit->SetBounds(10, 10, 150, 21);
    other = Make<TEdit>(form.get());
    other->SetBounds(10, 60, 150, 21);
    Pump();
  }
  void Focus() {
    edit->SetFocus();
    Pump();
  }
  void Leave() {
    other->SetFocus();
    Pump();
  }
  TVuzEzod* operator->() { return edit; }
};

}  // namespace EditorsTest
