// OLE text drag-and-drop of edit controls: the drop target, source and data
// object against foreign data, and real drags between and within typed
// edits, driven by mouse input through the system's drag loop.
#include "EditorsTestUtil.h"

#include <shlobj.h>

#include <atomic>
#include <thread>

#include "common/TestDataObject.h"
#include "editors/DuvArez.h"

using namespace EditorsTest;
using namespace DuvArez;
using namespace TestOle;

namespace {

// A drop target that records what reaches its hooks.
class TRecordingTarget : public TAEDropTarget {
 public:
  std::vector<std::string> calls;
  UnicodeString text;
  std::vector<UnicodeString> files;
  // Set to make DropText throw after it has recorded the call and the text, so both can still be
  // checked afterwards.
  bool raise = false;
  void DropText(const TPoint&, const UnicodeString& s) override {
    calls.push_back("text");
    text = s;
    if (raise) throw Exception(L"broken hook");
  }
  void DropFiles(const TPoint&, TStrings* f) override {
    calls.push_back("files");
    // The names are copied out, so they can be compared after the Drop call has returned.
    for (Integer i = 0; i < f->GetCount(); ++i) files.push_back(f->Get(i));
  }
};

}  // namespace

// Each case runs DragEnter, DragOver and Drop on a fresh target and expects the same effect from
// all three.
TEST(EditDragDrop, TargetAcceptsTextAndFilesOnly) {
  struct Case {
    const char* name;
    std::function<void(TTestData*)> fill;
    // `allowed` is the mask the source offers and `effect` the one value the target should choose
    // from it for the given `keys`.
    DWORD allowed, keys, effect;
  } cases[] = {
      {"plain ANSI text", [](TTestData* d) { d->Add(CF_TEXT, "abc", 4); }, DROPEFFECT_COPY | DROPEFFECT_MOVE, 0,
       DROPEFFECT_MOVE},
      {"Ctrl copies", [](TTestData* d) { d->Add(CF_TEXT, "abc", 4); }, DROPEFFECT_COPY | DROPEFFECT_MOVE,
       MK_CONTROL, DROPEFFECT_COPY},
      {"a source that only copies is not moved from", [](TTestData* d) { d->Add(CF_TEXT, "abc", 4); },
       DROPEFFECT_COPY, 0, DROPEFFECT_COPY},
      {"a source that only moves", [](TTestData* d) { d->Add(CF_TEXT, "abc", 4); }, DROPEFFECT_MOVE, MK_CONTROL,
       DROPEFFECT_MOVE},
      {"rich text alone", [](TTestData* d) { d->Add(CLIPFORMAT(CF_RICHTEXT), "{\\rtf1}", 8); },
       DROPEFFECT_COPY | DROPEFFECT_MOVE, 0, DROPEFFECT_NONE},
      {"no formats", [](TTestData*) {}, DROPEFFECT_COPY, 0, DROPEFFECT_NONE},
      {"no enumerator", [](TTestData* d) { d->noEnumerator = true; }, DROPEFFECT_COPY, 0, DROPEFFECT_NONE},
  };
  for (const Case& c : cases) {
    Ref<TTestData> data;
    c.fill(data.p);
    Ref<TRecordingTarget> t;
    DWORD effect = c.allowed;
    EXPECT_EQ(t->DragEnter(data.p, c.keys, {0, 0}, &effect), S_OK) << c.name;
    EXPECT_EQ(effect, c.effect) << c.name;
    // The effect argument goes in as the offer and comes out as the choice, so it is refilled
    // before each call. In "Ctrl copies" DragEnter turns copy-or-move into copy; without the reset
    // DragOver would be offered copy alone.
    effect = c.allowed;
    // DragOver is handed no data object, so its answer has to rest on what DragEnter learned.
    EXPECT_EQ(t->DragOver(c.keys, {0, 0}, &effect), S_OK);
    EXPECT_EQ(effect, c.effect) << c.name;
    effect = c.allowed;
    EXPECT_EQ(t->Drop(data.p, c.keys, {0, 0}, &effect), S_OK);
    EXPECT_EQ(effect, c.effect) << c.name;
    // A hook must have run exactly when the effect is not none: a refused drop reaches neither
    // hook.
    EXPECT_EQ(t->calls.empty(), c.effect == DROPEFFECT_NONE) << c.name;
  }
}

TEST(EditDragDrop, DropsTextThenFilesReadingNoFurtherThanTheData) {
  Ref<TTestData> data;
  // Unicode text without its terminating zero, and a file list whose last
  // name runs to the end of the block.
  std::wstring text = L"Größe";
  // The size counts the five characters only, ten bytes, so a reader that looks for a terminating
  // zero would run past the data.
  data->Add(CF_UNICODETEXT, text.c_str(), text.size() * 2);
  // The block starts with room for the header; the names are appended right behind it, which is
  // the offset pFiles gives.
  std::string drop(sizeof(DROPFILES), '\0');
  DROPFILES df{};
  df.pFiles = sizeof(DROPFILES);
  df.fWide = TRUE;
  memcpy(&drop[0], &df, sizeof(df));
  drop += Wide(L"C:\\a.txt") + Wide(L"C:\\b.txt") + std::string("\0", 1);
  // Only eight bytes, four wide characters of the literal, go in and no terminator follows. The
  // expected list below leaves this fragment out.
  drop += std::string(reinterpret_cast<const char*>(L"C:\\runaway"), 8);
  data->Add(CF_HDROP, drop.data(), drop.size());
  Ref<TRecordingTarget> t;
  DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  t->DragEnter(data.p, 0, {0, 0}, &effect);
  effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  t->Drop(data.p, 0, {0, 0}, &effect);
  // One drop that carries both formats calls both hooks, text first.
  EXPECT_EQ(t->calls, (std::vector<std::string>{"text", "files"}));
  EXPECT_EQ(t->text, L"Größe");
  EXPECT_EQ(t->files, (std::vector<UnicodeString>{L"C:\\a.txt", L"C:\\b.txt"}));

  // A hook that raises turns the drop down; nothing leaves the callback.
  t->raise = true;
  effect = DROPEFFECT_COPY;
  EXPECT_EQ(t->Drop(data.p, 0, {0, 0}, &effect), S_OK);
  EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
}

TEST(EditDragDrop, ReaderOfANSIText) {
  Ref<TTestData> data;
  // Eight bytes end just after "und". The expected é depends on a code page that maps 0xE9 to it,
  // as Windows-1252 does.
  data->Add(CF_TEXT, "caf\xE9 und mehr", 8);  // cut inside the block, no terminator
  TEnumFormats r(data.p);
  EXPECT_TRUE(r.HasText());
  EXPECT_FALSE(r.HasFile());
  EXPECT_EQ(r.Text(), L"café und");
}

TEST(EditDragDrop, SourceServesTextAndListsItsFormats) {
  struct Case {
    const wchar_t* text;
  } cases[] = {{L"abc"}, {L""}};
  for (const Case& c : cases) {
    auto* d = new TSourceDataObject(c.text, UnicodeString());
    // The object lives by its reference count: this AddRef is paired with the Release that ends
    // the loop body.
    d->AddRef();
    FORMATETC fe{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM m{};
    ASSERT_EQ(d->GetData(&fe, &m), S_OK);
    // The block has exactly the text and its terminator: 8 bytes for "abc", 2 for the empty text,
    // which is still served.
    EXPECT_EQ(GlobalSize(m.hGlobal), (wcslen(c.text) + 1) * 2);
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(GlobalLock(m.hGlobal))), c.text);
    GlobalUnlock(m.hGlobal);
    ReleaseStgMedium(&m);
    fe.cfFormat = CF_TEXT;
    ASSERT_EQ(d->GetData(&fe, &m), S_OK);
    EXPECT_EQ(GlobalSize(m.hGlobal), wcslen(c.text) + 1);
    ReleaseStgMedium(&m);
    fe.cfFormat = CLIPFORMAT(CF_RICHTEXT);
    EXPECT_EQ(d->GetData(&fe, &m), DV_E_FORMATETC) << "listed, never served";
    fe.cfFormat = CF_TEXT;
    // A listed clipboard format is not enough; the same CF_TEXT asked for as a stream is turned
    // down.
    fe.tymed = TYMED_ISTREAM;
    EXPECT_EQ(d->QueryGetData(&fe), DV_E_FORMATETC);

    IEnumFORMATETC* e = nullptr;
    EXPECT_EQ(d->EnumFormatEtc(DATADIR_SET, &e), E_NOTIMPL);
    EXPECT_EQ(e, nullptr);
    ASSERT_EQ(d->EnumFormatEtc(DATADIR_GET, &e), S_OK);
    FORMATETC all[4];
    ULONG got = 0;
    // Asking for four when three are listed gives S_FALSE, with the count telling how many entries
    // were filled in.
    EXPECT_EQ(e->Next(4, all, &got), S_FALSE);
    EXPECT_EQ(got, 3u);
    EXPECT_EQ(all[0].cfFormat, CF_TEXT);
    EXPECT_EQ(all[1].cfFormat, CF_UNICODETEXT);
    EXPECT_EQ(all[2].cfFormat, CLIPFORMAT(CF_RICHTEXT));
    EXPECT_NE(CF_RICHTEXT, 0u) << "registered before any drag";
    e->Reset();
    EXPECT_EQ(e->Skip(5), S_FALSE);
    e->Reset();
    EXPECT_EQ(e->Skip(1), S_OK);
    IEnumFORMATETC* clone = nullptr;
    ASSERT_EQ(e->Clone(&clone), S_OK);
    // The clone takes over the position, one entry in, so it starts at the second format. A null
    // count is allowed only because a single entry is requested.
    EXPECT_EQ(clone->Next(1, all, nullptr), S_OK);
    EXPECT_EQ(all[0].cfFormat, CF_UNICODETEXT);
    clone->Release();
    e->Release();
    d->Release();
  }
  auto* s = new TAEDropSource;
  s->AddRef();
  // Escape cancels even while the button is down; without it, the released button means drop and a
  // held one means carry on.
  EXPECT_EQ(s->QueryContinueDrag(TRUE, MK_LBUTTON), DRAGDROP_S_CANCEL);
  EXPECT_EQ(s->QueryContinueDrag(FALSE, 0), DRAGDROP_S_DROP);
  EXPECT_EQ(s->QueryContinueDrag(FALSE, MK_LBUTTON), S_OK);
  EXPECT_EQ(s->GiveFeedback(DROPEFFECT_NONE), DRAGDROP_S_USEDEFAULTCURSORS);
  EXPECT_TRUE(s->FNoAccept);
  s->Release();
}

// ---- Real drags -------------------------------------------------------------------------

namespace {

// Screen point of a client point of c.
POINT ScreenOf(TWinControl* c, int x, int y) {
  POINT p{x, y};
  ClientToScreen(c->Handle(), &p);
  return p;
}

void MouseTo(POINT p, DWORD extra = 0) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  // Absolute mouse input runs from 0 to 65535 across the primary screen whatever its size: at a
  // width of 1920, pixel 1919 becomes 65535.
  in.mi.dx = LONG(p.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1));
  in.mi.dy = LONG(p.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1));
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | extra;
  SendInput(1, &in, sizeof(in));
}

void Keyboard(WORD vk, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &in, sizeof(in));
}

// The client x of a character of the edit.
int XOf(TVuzEzod* e, int i) { return e->PosFromChar(i).X; }

// Drags from character `from` of source to character `to` of target, as a
// hand on the mouse would: press, move a little (the drag starts and the
// system's drag loop runs inside the message loop), then, from another
// thread once that loop holds the mouse, move to the target and release. A
// watchdog presses Escape if the loop does not end.
void Drag(TVuzEzod* source, int from, TVuzEzod* target, int to, bool ctrl) {
  // `from` has to lie inside the current selection, since a press there is what can start a drag.
  // The point `aside` is five pixels further right.
  const POINT press = ScreenOf(source, XOf(source, from) + 1, source->GetClientHeight() / 2);
  const POINT aside = ScreenOf(source, XOf(source, from) + 6, source->GetClientHeight() / 2);
  const POINT drop = ScreenOf(target, XOf(target, to) + 1, target->GetClientHeight() / 2);
  MouseTo(press);
  MouseTo(press, MOUSEEVENTF_LEFTDOWN);
  // The edit has to handle the press before the move to `aside` arrives.
  Pump();
  Pump();
  // `released` lets the window thread stop pumping; `done` tells the other thread that no Escape
  // is needed.
  std::atomic<bool> done{false}, released{false};
  // Taken out here because inside the lambda the call would return the id of the helper thread.
  const DWORD gui = GetCurrentThreadId();
  std::thread hand([&] {
    // The drag loop captures the mouse when it starts.
    for (DWORD start = GetTickCount(); GetTickCount() - start < kHangCutMs; Sleep(20)) {
      GUITHREADINFO info{sizeof info};
      if (GetGUIThreadInfo(gui, &info) && info.hwndCapture) break;
    }
    Sleep(100);
    MouseTo(drop);
    Sleep(150);
    MouseTo(POINT{drop.x + 1, drop.y});
    Sleep(150);
    // Ctrl goes down after the last move: a move would bring the display's
    // own keyboard state (no Ctrl) back into the system.
    if (ctrl) Keyboard(VK_CONTROL, false);
    Sleep(150);
    INPUT up{};
    up.type = INPUT_MOUSE;
    up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    // The release carries no move, so it drops where the cursor already is and leaves the Ctrl
    // state alone.
    SendInput(1, &up, sizeof(up));
    // Ctrl stays down for a while after the release, so that it still counts when the drop is
    // carried out, and is then lifted so that it does not stay pressed for later input.
    Sleep(300);
    if (ctrl) Keyboard(VK_CONTROL, true);
    released = true;
    for (DWORD start = GetTickCount(); !done && GetTickCount() - start < kHangCutMs;) Sleep(50);
    if (!done) PostThreadMessageW(gui, WM_KEYDOWN, VK_ESCAPE, 0);
  });
  // The helper must already be running: once this move starts the drag, the pump below does not
  // return until the system's loop ends.
  MouseTo(aside);
  PumpUntil([&] { return released.load(); });
  PumpFor(150);
  done = true;
  // The thread uses this function's locals by reference, so it must end before they go out of
  // scope.
  hand.join();
  Pump();
}

struct DragForm : EditForm {
  TVuzEzod* second;
  DragForm() {
    second = Make<TVuzEzod>(form.get());
    second->SetBounds(10, 110, 150, 21);
    // Both edits are source and target, so a drag can go either way or stay within one edit.
    for (TVuzEzod* e : {edit, second}) {
      e->SetOleDropSource(true);
      e->SetOleDropTarget(true);
    }
    // Simulated keys go to the foreground window, so the form has to be in front before a drag
    // with Ctrl.
    SetForegroundWindow(form->Handle());
    Pump();
  }
};

}  // namespace

TEST(EditDragDrop, TextMovesOrCopiesBetweenTwoEdits) {
  DragForm f;
  ASSERT_TRUE(f->GetOleDropTargetAssigned());
  f->SetText(L"abcdef");
  f.second->SetText(L"xy");
  f.Focus();
  // Selects "abc"; the drag then starts at character 1, inside it, and ends behind "xy".
  Caret(f.edit, 0, 3);
  Drag(f.edit, 1, f.second, 2, false);
  EXPECT_EQ(f.second->GetText(), L"xyabc");
  EXPECT_EQ(f->GetText(), L"def") << "a move takes the text away";

  f->SetText(L"abcdef");
  f.Focus();
  // The last argument is a length, not an end: 3 and 3 select "def". The second edit still holds
  // "xyabc", so a copy dropped at 0 gives "defxyabc".
  Caret(f.edit, 3, 3);
  Drag(f.edit, 4, f.second, 0, true);
  EXPECT_EQ(f.second->GetText(), L"defxyabc");
  EXPECT_EQ(f->GetText(), L"abcdef") << "Ctrl copies";
  EXPECT_EQ(f.second->GetDropCaretPos().X, -1) << "the drop caret is gone";
}

TEST(EditDragDrop, TextMovesWithinOneEdit) {
  struct Case {
    bool ctrl;
    int to;
    const wchar_t* result;
  } cases[] = {{false, 6, L"defabc"}, {true, 6, L"abcdefabc"}, {false, 2, L"abcdef"}};
  // Moving "abc" to 6 gives "defabc", as the insertion point slides back by the three characters
  // removed; with Ctrl nothing is removed. A drop at 2 falls inside the selection and changes
  // nothing.
  for (const Case& c : cases) {
    DragForm f;
    f->SetText(L"abcdef");
    f.Focus();
    Caret(f.edit, 0, 3);
    Drag(f.edit, 1, f.edit, c.to, c.ctrl);
    EXPECT_EQ(f->GetText(), c.result) << "to " << c.to << (c.ctrl ? " with Ctrl" : "");
  }
}

TEST(EditDragDrop, AClickInTheSelectionPlacesTheCaret) {
  EditForm f;
  f->SetText(L"abcdef");
  f.Focus();
  Caret(f.edit, 0, 4);
  int clicks = 0;
  f->OnClick = [&](TObject*) { ++clicks; };
  const int x = XOf(f.edit, 2) + 1;
  // Posted messages are enough here, as no drag loop runs and the real cursor plays no part.
  PostMessageW(f->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 5));
  Pump();
  EXPECT_EQ(f->GetSelLength(), 4) << "the press keeps the selection for a drag";
  PostMessageW(f->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(x, 5));
  Pump();
  // With no move between press and release the gesture was a click, so the selection collapses to
  // a caret before character 2.
  EXPECT_EQ(f->GetSelLength(), 0);
  EXPECT_EQ(f->GetSelStart(), 2);
  EXPECT_EQ(clicks, 1);
}

TEST(EditDragDrop, DropTargetGoesWithTheWindowAndComesBackWithANewOne) {
  EditForm f;
  f->SetOleDropTarget(true);
  EXPECT_TRUE(f->GetOleDropTargetAssigned());
  f->SetEditAlign(VuzEzod::eaRight);  // re-creates the window
  EXPECT_TRUE(f->GetOleDropTargetAssigned());
  Ref<TRecordingTarget> other;
  // The refusal shows that the new window handle is itself registered with OLE, beyond what the
  // property reports. `other` never gets registered, so it needs no revoking.
  EXPECT_EQ(RegisterDragDrop(f->Handle(), other.p), DRAGDROP_E_ALREADYREGISTERED);
  f->SetOleDropTarget(false);
  EXPECT_FALSE(f->GetOleDropTargetAssigned());
}
