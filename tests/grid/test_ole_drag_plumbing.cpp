// The grid's OLE drag-and-drop plumbing: how the drop target classifies a
// drag and which hook a drop reaches, the reader against foreign and broken
// data, the data object of a grid drag, the drop source's answers, and real
// drags through the system's drag loop.
#include "grid_test_util.h"

#include <shlobj.h>

#include "common/TestDataObject.h"
#include "editors/zogdd.h"
#include "vcl/Classes.h"

using namespace TestOle;
using namespace zogdd;

namespace {

// FORMATETC holds a format in 16 bits, hence the casts. The ids are read once, at program start,
// so the formats must have been registered by then; a later registration would leave these
// constants stale.
const CLIPFORMAT cfRTF = CLIPFORMAT(DuvArez::CF_RICHTEXT);
const CLIPFORMAT cfCol = CLIPFORMAT(CF_COL);
const CLIPFORMAT cfCells = CLIPFORMAT(CF_GRIDCELLS);
const CLIPFORMAT cfURL = CLIPFORMAT(CF_URL);

std::string Int32(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
// A cell block as a drag carries it: length, four zero bytes, the bytes.
std::string CellBlock(const std::string& bytes, uint32_t length) {
  // length is passed apart from bytes so that a case can lie about it: CellBlock("hello", 6)
  // announces six bytes and carries five. The header takes 4 + 4 = 8 bytes, the size the data
  // object test counts on too.
  return std::string(reinterpret_cast<const char*>(&length), 4) + std::string(4, '\0') + bytes;
}

// A drop target that logs what reaches its hooks.
class TLogTarget : public TZOGDropTarget {
 public:
  std::vector<std::string> log;
  bool refuseMove = false, raise = false;
  // Logs before it throws, so with raise set the log still shows which hook was reached. The enter
  // and leave hooks bypass it and do not raise.
  void Add(const std::string& s) {
    log.push_back(s);
    if (raise) throw Exception(L"broken hook");
  }
  void DropText(const TPoint&, const UnicodeString& s) override { Add("text " + AnsiString(s)); }
  // Reads from wherever the stream stands, without a seek, so it depends on the stream arriving at
  // position 0.
  void DropStream(const TPoint&, TMemoryStream* ms) override {
    std::string b(size_t(ms->GetSize()), '\0');
    ms->Read(b.data(), Integer(b.size()));
    Add("stream " + b);
  }
  void DropCol(const TPoint&, Integer Col) override { Add("col " + std::to_string(Col)); }
  void DropRTF(const TPoint&, const UnicodeString& s) override { Add("rtf " + AnsiString(s)); }
  void DropFiles(const TPoint&, TStrings* Files) override { Add("files " + AnsiString(Files->GetText())); }
  void DropURL(const TPoint&, const UnicodeString& s) override { Add("url " + AnsiString(s)); }
  void DragMouseMove(const TPoint&, bool& Allow, TDropFormats) override {
    if (refuseMove) Allow = false;
  }
  void DragMouseEnter() override { log.push_back("enter"); }
  void DragMouseLeave() override { log.push_back("leave"); }

  static std::string AnsiString(const UnicodeString& s) { return std::string(s.begin(), s.end()); }
};

class TLogSource : public TZOGDropSource {
 public:
  int stops = 0, queries = 0;
  std::vector<DWORD> effects;
  void DragDropStop() override { ++stops; }
  void QueryDrag() override { ++queries; }
  void CurrentEffect(DWORD e) override { effects.push_back(e); }
};

// The destructor sets false, not the value found before, so scopes must not be nested: the end of
// the inner one would switch the outer one off.
struct RTFAwareScope {
  explicit RTFAwareScope(bool v) { SetRTFAware(v); }
  ~RTFAwareScope() { SetRTFAware(false); }
};

const DWORD kCopyMove = DROPEFFECT_COPY | DROPEFFECT_MOVE;

}  // namespace

TEST(GridOleDrag, TargetClassifiesADragAndDropsThroughOneHook) {
  // A CF_HDROP block built by hand: pFiles is the offset from the start of the header to the
  // names, fWide says they are UTF-16, and the two zero bytes at the end are one more UTF-16 null,
  // which closes the list.
  const std::string text = Wide(L"abc"), file = [] {
    DROPFILES df{};
    df.pFiles = sizeof(DROPFILES);
    df.fWide = TRUE;
    return std::string(reinterpret_cast<const char*>(&df), sizeof(df)) + Wide(L"C:\\f.txt") + std::string(2, '\0');
  }();
  // allowed is what the source permits, effect what the target must answer on enter, over and drop
  // alike. With copy and move allowed, text gives a move, and holding Ctrl a copy; with only copy
  // allowed it is a copy without any key. A null set leaves the target at its defaults.
  struct Case {
    const char* name;
    std::function<void(TTestData*)> fill;
    std::function<void(TLogTarget*)> set;
    bool rtfAware;
    DWORD allowed, keys, effect;
    const char* drop;  // what the drop delivers, "|"-separated
  } cases[] = {
      {"a URL alone is a link, its text from CF_UNICODETEXT (none here)", [](TTestData* d) { d->Add(cfURL, "x", 2); },
       nullptr, false, kCopyMove | DROPEFFECT_LINK, 0, DROPEFFECT_LINK, "url "},
      {"a URL with text", [&](TTestData* d) { d->Add(cfURL, "x", 2), d->Add(CF_UNICODETEXT, text); }, nullptr,
       false, kCopyMove | DROPEFFECT_LINK, 0, DROPEFFECT_LINK, "url abc"},
      {"a URL from a source without links is copied", [&](TTestData* d) { d->Add(cfURL, "x", 2); }, nullptr, false,
       DROPEFFECT_COPY, 0, DROPEFFECT_COPY, "url "},
      {"plain CF_TEXT is no text to the grid", [](TTestData* d) { d->Add(CF_TEXT, "abc", 4); }, nullptr, false,
       kCopyMove, 0, DROPEFFECT_NONE, ""},
      {"text moves", [&](TTestData* d) { d->Add(CF_UNICODETEXT, text); }, nullptr, false, kCopyMove, 0,
       DROPEFFECT_MOVE, "text abc"},
      {"Ctrl copies", [&](TTestData* d) { d->Add(CF_UNICODETEXT, text); }, nullptr, false, kCopyMove, MK_CONTROL,
       DROPEFFECT_COPY, "text abc"},
      {"a source that only copies is copied from", [&](TTestData* d) { d->Add(CF_UNICODETEXT, text); }, nullptr,
       false, DROPEFFECT_COPY, 0, DROPEFFECT_COPY, "text abc"},
      {"a source that allows nothing", [&](TTestData* d) { d->Add(CF_UNICODETEXT, text); }, nullptr, false, 0, 0,
       DROPEFFECT_NONE, ""},
      {"files and text with AcceptText off deliver only the files",
       [&](TTestData* d) { d->Add(CF_UNICODETEXT, text), d->Add(CF_HDROP, file); },
       [](TLogTarget* t) { t->SetAcceptText(false); }, false, kCopyMove, 0, DROPEFFECT_MOVE, "files C:\\f.txt\r\n"},
      {"text then files", [&](TTestData* d) { d->Add(CF_UNICODETEXT, text), d->Add(CF_HDROP, file); }, nullptr,
       false, kCopyMove, 0, DROPEFFECT_MOVE, "text abc|files C:\\f.txt\r\n"},
      {"a column and cells with AcceptCols drop the column",
       [](TTestData* d) { d->Add(cfCol, Int32(3)), d->Add(cfCells, CellBlock("xy", 2)); },
       [](TLogTarget* t) { t->SetAcceptCols(true); }, false, kCopyMove, 0, DROPEFFECT_MOVE, "col 3"},
      {"a column without AcceptCols drops the cells",
       [](TTestData* d) { d->Add(cfCol, Int32(3)), d->Add(cfCells, CellBlock("xy", 2)); }, nullptr, false,
       kCopyMove, 0, DROPEFFECT_MOVE, "stream xy"},
      {"a column alone without AcceptCols", [](TTestData* d) { d->Add(cfCol, Int32(3)); }, nullptr, false, kCopyMove,
       0, DROPEFFECT_NONE, ""},
      {"RTF and text, not RTF-aware", [&](TTestData* d) { d->Add(cfRTF, "{\\rtf1}", 8), d->Add(CF_UNICODETEXT, text); },
       nullptr, false, kCopyMove, 0, DROPEFFECT_MOVE, "text abc"},
      {"RTF and text, RTF-aware", [&](TTestData* d) { d->Add(cfRTF, "{\\rtf1}", 8), d->Add(CF_UNICODETEXT, text); },
       nullptr, true, kCopyMove, 0, DROPEFFECT_MOVE, "rtf {\\rtf1}"},
      {"no formats", [](TTestData*) {}, nullptr, false, kCopyMove, 0, DROPEFFECT_NONE, ""},
      {"no format enumerator", [](TTestData* d) { d->noEnumerator = true; }, nullptr, false, kCopyMove, 0,
       DROPEFFECT_NONE, ""},
      {"a hook that raises drops nothing", [&](TTestData* d) { d->Add(CF_UNICODETEXT, text); },
       [](TLogTarget* t) { t->raise = true; }, false, kCopyMove, 0, DROPEFFECT_MOVE, "text abc"},
  };
  for (const Case& c : cases) {
    RTFAwareScope aware(c.rtfAware);
    Ref<TTestData> data;
    c.fill(data.p);
    Ref<TLogTarget> t;
    if (c.set) c.set(t.p);
    const bool raise = t->raise;
    // raise is held back until the drop, so that entering and moving are checked on a target that
    // works, as in the other cases.
    t->raise = false;
    DWORD effect = c.allowed;
    EXPECT_EQ(t->DragEnter(data.p, c.keys, {0, 0}, &effect), S_OK) << c.name;
    EXPECT_EQ(effect, c.effect) << c.name;
    // The effect goes in as what the source allows and comes out as the target's choice, so it is
    // filled anew before each call; otherwise DragOver would see only the effect DragEnter picked.
    effect = c.allowed;
    EXPECT_EQ(t->DragOver(c.keys, {5, 5}, &effect), S_OK) << c.name;
    EXPECT_EQ(effect, c.effect) << c.name;
    t->raise = raise;
    // Removes the enter entry, so that got holds what the drop itself delivered and can be
    // compared whole with c.drop.
    t->log.clear();
    effect = c.allowed;
    EXPECT_EQ(t->Drop(data.p, c.keys, {5, 5}, &effect), S_OK) << c.name;
    std::string got;
    for (const std::string& s : t->log) got += (got.empty() ? "" : "|") + s;
    EXPECT_EQ(got, c.drop) << c.name;
    // An exception from a hook does not escape Drop, which still returns S_OK but reports no
    // effect. That matters for a move, where a source may delete its data once told that the move
    // took place.
    EXPECT_EQ(effect, raise ? DWORD(DROPEFFECT_NONE) : c.effect) << c.name;
  }
  // A move hook that clears Allow shows the no-drop cursor whatever the keys.
  Ref<TTestData> data;
  data->Add(CF_UNICODETEXT, text);
  Ref<TLogTarget> t;
  t->refuseMove = true;
  for (DWORD keys : {DWORD(0), DWORD(MK_CONTROL)}) {
    DWORD effect = kCopyMove;
    t->DragEnter(data.p, keys, {0, 0}, &effect);
    effect = kCopyMove;
    t->DragOver(keys, {0, 0}, &effect);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
  }
}

TEST(GridOleDrag, ADragOfferingAURLCarriesBothURLFormatsAndLeavingClearsTheLink) {
  Ref<TTestData> data;
  data->Add(cfURL, "x", 2);
  Ref<TLogTarget> t;
  DWORD effect = DROPEFFECT_LINK | DROPEFFECT_COPY;
  t->DragEnter(data.p, 0, {0, 0}, &effect);
  // Only cfURL was added, yet both members appear, since CF_URL and CF_URI are the same registered
  // format.
  EXPECT_TRUE(t->GetDropFormats().Contains(dfURL));
  EXPECT_TRUE(t->GetDropFormats().Contains(dfURI));
  EXPECT_TRUE(t->GetIsURI());
  t->DragLeave();
  EXPECT_FALSE(t->GetIsURI());
  EXPECT_EQ(t->log, (std::vector<std::string>{"enter", "leave"}));
}

TEST(GridOleDrag, ReaderReadsNoFurtherThanTheData) {
  // stream says whether the reader returns one at all. A length of 3 over five bytes cuts the
  // result to hel, while 6 over five bytes gives no stream rather than a shortened one. 0xFFFFFFF0
  // is -16 as a signed 32-bit number, so a signed comparison would let it through.
  struct Case {
    const char* name;
    std::string block;
    bool stream;
    std::string bytes;
  } cases[] = {
      {"exact", CellBlock("hello", 5), true, "hello"},
      {"more room than the length", CellBlock("hello", 3), true, "hel"},
      {"empty block of cells", CellBlock("", 0), true, ""},
      {"a length past the block", CellBlock("hello", 6), false, ""},
      {"a huge length", CellBlock("hello", 0xFFFFFFF0u), false, ""},
      {"shorter than the header", std::string(7, '\0'), false, ""},
  };
  for (const Case& c : cases) {
    Ref<TTestData> data;
    data->Add(cfCells, c.block);
    TEnumFormats r(data.p);
    std::unique_ptr<TMemoryStream> ms = r.Stream();
    ASSERT_EQ(ms != nullptr, c.stream) << c.name;
    if (!ms) continue;
    // Users such as TLogTarget::DropStream read without seeking first, so the reader has to hand
    // the stream over rewound.
    EXPECT_EQ(ms->GetPosition(), 0) << c.name;
    std::string b(size_t(ms->GetSize()), '\0');
    ms->Read(b.data(), Integer(b.size()));
    EXPECT_EQ(b, c.bytes) << c.name;
  }
  Ref<TTestData> data;
  data->Add(cfCol, "\x07\x00", 2);                                    // too short for an integer
  // Six bytes hold three UTF-16 characters, so the reader must stop at abc: the d lies past the
  // block, and so would any terminator it went looking for.
  data->Add(CF_UNICODETEXT, reinterpret_cast<const char*>(L"abcd"), 6);  // no terminator
  data->Add(cfRTF, "{\\rtf1 caf\xE9", 11);                           // no terminator
  TEnumFormats r(data.p);
  EXPECT_EQ(r.Col(), -1);
  EXPECT_EQ(r.Text(), L"abc");
  EXPECT_EQ(r.RTF(), L"{\\rtf1 caf\u00E9");
  EXPECT_EQ(r.Stream(), nullptr) << "absent";
  EXPECT_FALSE(r.HasURI());
}

TEST(GridOleDrag, DataObjectListsAndServesTheFormatsOfItsDrag) {
  ASSERT_NE(CF_COL, 0u) << "registered before any reader";
  ASSERT_NE(CF_GRIDCELLS, 0u);
  ASSERT_NE(CF_URL, 0u);
  EXPECT_EQ(CF_URL, CF_URI);
  TMemoryStream cells;
  cells.Write("cells!", 6);
  struct Case {
    const char* name;
    UnicodeString text, rtf;
    Integer col;
    TMemoryStream* ms;
    bool rtfAware;
    // listed is what the enumerator offers, served what QueryGetData accepts, and the two can
    // differ: a column drag lists the text formats and RTF but serves cfCol alone. A reader
    // therefore cannot take a listed format as a promise of data.
    std::vector<CLIPFORMAT> listed;
    std::vector<CLIPFORMAT> served;
  } cases[] = {
      {"column", L"", L"", 4, nullptr, true, {CF_TEXT, CF_UNICODETEXT, cfRTF, cfCol}, {cfCol}},
      {"text", L"a\tb", L"{\\rtf1 x}", -1, nullptr, false, {CF_TEXT, CF_UNICODETEXT, cfRTF},
       {CF_TEXT, CF_UNICODETEXT}},
      {"text, RTF-aware", L"a\tb", L"{\\rtf1 x}", -1, nullptr, true, {CF_TEXT, CF_UNICODETEXT, cfRTF},
       {CF_TEXT, CF_UNICODETEXT, cfRTF}},
      {"text with cells", L"a", L"", -1, &cells, true, {CF_TEXT, CF_UNICODETEXT, cfRTF, cfCells},
       {CF_TEXT, CF_UNICODETEXT, cfRTF, cfCells}},
      {"cells without text", L"", L"", -1, &cells, true, {CF_TEXT, CF_UNICODETEXT, cfRTF, cfCells}, {cfCells}},
  };
  for (const Case& c : cases) {
    RTFAwareScope aware(c.rtfAware);
    Ref<TSourceDataObject> d(c.text, c.rtf, c.col, c.ms);
    IEnumFORMATETC* e = nullptr;
    ASSERT_EQ(d->EnumFormatEtc(DATADIR_GET, &e), S_OK);
    FORMATETC all[6];
    ULONG got = 0;
    // Asking for exactly the number listed must give S_OK. After the Reset, asking for six must
    // give S_FALSE, as the longest list has four entries.
    EXPECT_EQ(e->Next(ULONG(c.listed.size()), all, &got), S_OK) << c.name;
    EXPECT_EQ(got, c.listed.size());
    for (size_t i = 0; i < c.listed.size(); ++i) EXPECT_EQ(all[i].cfFormat, c.listed[i]) << c.name << " " << i;
    e->Reset();
    EXPECT_EQ(e->Next(6, all, &got), S_FALSE) << "fewer entries than asked for";
    e->Release();
    for (CLIPFORMAT f : {CLIPFORMAT(CF_TEXT), CLIPFORMAT(CF_UNICODETEXT), cfRTF, cfCol, cfCells}) {
      FORMATETC fe{f, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
      const bool served = std::find(c.served.begin(), c.served.end(), f) != c.served.end();
      EXPECT_EQ(d->QueryGetData(&fe), served ? S_OK : DV_E_FORMATETC) << c.name << " " << f;
    }
  }
  // The blocks, read back through the grid's reader.
  RTFAwareScope aware(true);
  Ref<TSourceDataObject> d(L"Größe", L"", -1, &cells);
  FORMATETC fe{cfCells, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM m{};
  ASSERT_EQ(d->GetData(&fe, &m), S_OK);
  EXPECT_EQ(GlobalSize(m.hGlobal), 6u + 8u);
  // The caller owns the medium that GetData filled, and m is used again below, so it is freed
  // first or the block would leak.
  ReleaseStgMedium(&m);
  fe.cfFormat = cfRTF;
  ASSERT_EQ(d->GetData(&fe, &m), S_OK);
  EXPECT_EQ(GlobalSize(m.hGlobal), 1u) << "an empty RTF text is one zero byte";
  ReleaseStgMedium(&m);
  fe.tymed = TYMED_ISTREAM;
  EXPECT_EQ(d->GetData(&fe, &m), DV_E_FORMATETC);
  TEnumFormats r(d.p);
  std::unique_ptr<TMemoryStream> ms = r.Stream();
  ASSERT_TRUE(ms);
  std::string b(size_t(ms->GetSize()), '\0');
  ms->Read(b.data(), Integer(b.size()));
  EXPECT_EQ(b, "cells!");
  EXPECT_EQ(r.Text(), L"Größe");
  Ref<TSourceDataObject> col(L"", L"", 7, nullptr);
  TEnumFormats rc(col.p);
  EXPECT_EQ(rc.Col(), 7);
  // HasText may be true, because a column drag lists the text formats without serving them. What
  // must not happen is that the reader gets a text out of it.
  EXPECT_FALSE(rc.HasText() && !rc.Text().empty());
}

TEST(GridOleDrag, SourceStopsOnceOnEscapeOrRelease) {
  // The first row has the button still down, so it shows that Escape ends the drag by itself. In
  // the last two the button is held, with or without Ctrl, and the drag goes on without a stop.
  struct Case {
    BOOL escape;
    DWORD keys;
    HRESULT answer;
    int stops;
  } cases[] = {{TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL, 1},
               {FALSE, 0, DRAGDROP_S_DROP, 1},
               {FALSE, MK_LBUTTON, S_OK, 0},
               {FALSE, MK_LBUTTON | MK_CONTROL, S_OK, 0}};
  for (const Case& c : cases) {
    Ref<TLogSource> s;
    EXPECT_EQ(s->QueryContinueDrag(c.escape, c.keys), c.answer);
    EXPECT_EQ(s->stops, c.stops);
    EXPECT_EQ(s->queries, 1);
  }
  Ref<TLogSource> s;
  EXPECT_EQ(s->GiveFeedback(DROPEFFECT_MOVE), DRAGDROP_S_USEDEFAULTCURSORS);
  EXPECT_FALSE(s->FNoAccept);
  s->GiveFeedback(DROPEFFECT_NONE);
  EXPECT_TRUE(s->FNoAccept);
  EXPECT_EQ(s->effects, (std::vector<DWORD>{DROPEFFECT_MOVE, DROPEFFECT_NONE}));
}

// ---- real drags through the system's drag loop ------------------------------------------

namespace {

// A shown window registered as a drop target, with the mouse over it; no
// button is held, so the system's drag loop drops at once unless Escape is
// waiting in the queue.
struct DropWindow {
  ControlsTest::ShownForm form{200, 120};
  TLogTarget* target = new TLogTarget;
  DropWindow() {
    // The test's own reference, beside the one RegisterDragDrop takes, so the target and its log
    // stay valid until the destructor's Release.
    target->AddRef();
    EXPECT_EQ(RegisterDragDrop(form->GetHandle(), target), S_OK);
    RECT r;
    GetWindowRect(form->GetHandle(), &r);
    SetCursorPos(r.left + 50, r.top + 40);
    ControlsTest::Pump();
  }
  ~DropWindow() {
    // Revoked while the window still exists: the form is a member and is destroyed only after this
    // body.
    RevokeDragDrop(form->GetHandle());
    target->Release();
  }
};

}  // namespace

TEST(GridOleDrag, RealDragsDropOrCancel) {
  DropWindow w;
  auto* source = new TLogSource;
  // Holds the source across the drags below; without it, the release at the end of the first drag
  // could delete it.
  source->AddRef();
  DWORD effect = 0;
  TMemoryStream cells;
  cells.Write("blk", 3);
  EXPECT_EQ(StartTextDoDragDrop(source, L"dragged", L"", &cells, kCopyMove, effect), DRAGDROP_S_DROP);
  EXPECT_EQ(effect, DWORD(DROPEFFECT_MOVE));
  EXPECT_EQ(source->stops, 1);
  // The log is searched rather than compared whole, since it also holds entries such as enter.
  EXPECT_NE(std::find(w.target->log.begin(), w.target->log.end(), "stream blk"), w.target->log.end());

  w.target->log.clear();
  // The target does not take columns yet, and the text formats that the column object lists are
  // not served, so nothing is left to drop.
  StartColDoDragDrop(source, 2, DROPEFFECT_COPY, effect);
  EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE)) << "a column is not acceptable here, nor is it text";
  EXPECT_EQ(w.target->log, (std::vector<std::string>{"enter", "leave"}));
  w.target->SetAcceptCols(true);
  EXPECT_EQ(StartColDoDragDrop(source, 2, DROPEFFECT_COPY, effect), DRAGDROP_S_DROP);
  EXPECT_EQ(effect, DWORD(DROPEFFECT_COPY));
  EXPECT_NE(std::find(w.target->log.begin(), w.target->log.end(), "col 2"), w.target->log.end());

  // Escape, as the keyboard delivers it while the drag loop runs.
  w.target->log.clear();
  source->stops = 0;
  // Posted before the call, because StartTextDoDragDrop does not return until the drag is over.
  // The key waits in the thread's message queue, where the drag loop finds it.
  PostMessageW(w.form->GetHandle(), WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_EQ(StartTextDoDragDrop(source, L"dragged", L"", nullptr, kCopyMove, effect), DRAGDROP_S_CANCEL);
  EXPECT_EQ(source->stops, 1);
  EXPECT_EQ(std::count(w.target->log.begin(), w.target->log.end(), "text dragged"), 0);
  source->Release();
}
