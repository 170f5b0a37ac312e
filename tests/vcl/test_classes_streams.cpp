// Streams, encodings, the pointer list and threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>

#include "common/TestUtil.h"
#include "test_controls_util.h"
#include "test_raises_util.h"
#include "vcl/Classes.h"

namespace {

// Exercises the runtime classes below the controls: memory, file, string and resource streams,
// text encodings, the pointer list and threads. Most stream checks follow the position from one
// call to the next, so their statements can't be reordered. The conversions are compared with
// fixed bytes and with the Windows functions. The thread tests share TCounterThread, whose Execute
// first hands a call to the main thread and then counts until it is told to stop; the main thread
// has to serve that call before the counter can move.
std::string Contents(TCustomMemoryStream& s) {
  return std::string(static_cast<const char*>(s.GetMemory()), size_t(s.GetSize()));
}

bool Contains(const UnicodeString& text, const UnicodeString& part) { return text.find(part) != UnicodeString::npos; }

}  // namespace

// --- Memory streams ------------------------------------------------------------

TEST(MemoryStream, WriteReadSeekAndSize) {
  TMemoryStream ms;
  ms.WriteBuffer("hello", 5);
  EXPECT_EQ(ms.GetPosition(), 5);
  EXPECT_EQ(ms.GetSize(), 5);
  ms.SetPosition(1);
  // Filled with zeros so that the four bytes read from position 1 end in a terminator and can be
  // compared as a C string.
  char buf[8] = {};
  EXPECT_EQ(ms.Read(buf, 8), 4);  // Read answers what it got
  EXPECT_STREQ(buf, "ello");
  EXPECT_EQ(ms.Read(buf, 8), 0);

  // Writing past the end fills the gap with zeros.
  ms.Seek(2, soEnd);
  // The size was 5, so seeking 2 past the end gives position 7. Bytes 5 and 6 become zeros, and
  // the new size is 8.
  ms.WriteBuffer("!", 1);
  EXPECT_EQ(Contents(ms), std::string("hello\0\0!", 8));

  // Growing zero-fills, shrinking clamps the position.
  ms.SetSize(3);
  // The position was 8 and is pulled back to the new end. Growing again leaves it at 3, which is
  // why seeking back by 2 gives 1 below; a seek before the start stops at 0.
  EXPECT_EQ(ms.GetPosition(), 3);
  ms.SetSize(5);
  EXPECT_EQ(Contents(ms), std::string("hel\0\0", 5));
  EXPECT_EQ(ms.Seek(-2, soCurrent), 1);
  EXPECT_EQ(ms.Seek(-10, soBeginning), 0);

  ms.Clear();
  EXPECT_EQ(ms.GetSize(), 0);
  EXPECT_EQ(ms.GetPosition(), 0);
  EXPECT_EQ(ms.GetMemory(), nullptr);
}

TEST(MemoryStream, ShortReadRaisesAndCopyFromCopiesAll) {
  TMemoryStream src;
  src.WriteBuffer("abcdef", 6);
  // Leaves two of the six bytes, which are the 2 of 4 named in the message.
  src.SetPosition(4);
  char buf[4];
  EXPECT_EQ(MessageOf<EReadError>([&] { src.ReadBuffer(buf, 4); }), L"Stream-Lesefehler: 2 von 4 Bytes gelesen");

  TMemoryStream dst;
  dst.WriteBuffer(">", 1);
  EXPECT_EQ(dst.CopyFrom(&src, 0), 6);  // 0 = everything, from the start
  EXPECT_EQ(Contents(dst), ">abcdef");
  // A count other than 0 copies from the current position: two bytes from 1 are bc, and the
  // position is then 3. The request for 10 finds just three bytes and raises.
  src.SetPosition(1);
  EXPECT_EQ(dst.CopyFrom(&src, 2), 2);
  EXPECT_EQ(Contents(dst), ">abcdefbc");
  EXPECT_THROW(dst.CopyFrom(&src, 10), EReadError);

  TBytesStream bytes(TBytes{1, 2, 3});
  EXPECT_EQ(bytes.GetPosition(), 0);
  // A stream built from bytes starts at position 0, so without this seek the write would replace
  // the 1 and not append.
  bytes.Seek(0, soEnd);
  bytes.WriteBuffer("\x04", 1);
  EXPECT_EQ(bytes.GetBytes(), (TBytes{1, 2, 3, 4}));  // exactly Size bytes
}

TEST(MemoryStream, FilesRoundTripAndErrorsNameTheFile) {
  UnicodeString dir = TestUtil::TempDir();
  TMemoryStream ms;
  ms.WriteBuffer("data\0more", 9);
  ms.SaveToFile(dir + L"m.bin");
  EXPECT_EQ(TestUtil::ReadFile(dir + L"m.bin"), std::string("data\0more", 9));

  TMemoryStream back;
  // Longer than the 9 bytes in the file, so a load that failed to shrink the stream would leave a
  // visible tail.
  back.WriteBuffer("old contents", 12);
  back.LoadFromFile(dir + L"m.bin");
  EXPECT_EQ(Contents(back), std::string("data\0more", 9));
  EXPECT_EQ(back.GetPosition(), 0);

  UnicodeString missing = dir + L"nope.bin";
  // Looks for a part of the message, leaving room for further text around it.
  UnicodeString msg = MessageOf<EFOpenError>([&] { back.LoadFromFile(missing); });
  EXPECT_TRUE(Contains(msg, L"Datei \"" + missing + L"\" kann nicht geöffnet werden.")) << WideToUtf8(msg);
  EXPECT_EQ(Contents(back), std::string("data\0more", 9));  // nothing lost

  UnicodeString badDir = dir + L"no\\such\\folder\\x.bin";
  msg = MessageOf<EFCreateError>([&] { ms.SaveToFile(badDir); });
  EXPECT_TRUE(Contains(msg, L"Datei \"" + badDir + L"\" kann nicht erstellt werden.")) << WideToUtf8(msg);
}

// --- File streams ----------------------------------------------------------------

TEST(FileStream, ModesAndSharing) {
  UnicodeString path = TestUtil::TempDir() + L"f.bin";
  {
    // Each block closes its stream before the next begins. Otherwise its sharing mode would still
    // count when the file is opened again.
    TFileStream f(path, fmCreate);
    f.WriteBuffer("0123456789", 10);
    EXPECT_EQ(f.GetSize(), 10);
    f.SetSize(4);
    EXPECT_EQ(f.GetSize(), 4);
    EXPECT_EQ(f.GetFileName(), path);
  }
  {
    TFileStream f(path, fmOpenRead | fmShareDenyNone);
    char buf[8] = {};
    EXPECT_EQ(f.Read(buf, 8), 4);
    EXPECT_STREQ(buf, "0123");
    // Write reports the refusal as a count of 0 and doesn't raise.
    EXPECT_EQ(f.Write("x", 1), 0);  // opened for reading only
    // Others may read and write beside it.
    EXPECT_NO_THROW(TFileStream(path, fmOpenReadWrite | fmShareDenyNone));
  }
  {
    TFileStream f(path, fmOpenWrite);
    // fmOpenWrite keeps the contents and starts at the beginning, so the seek is what turns the
    // write into an append.
    f.Seek(0, soEnd);
    f.WriteBuffer("AB", 2);
  }
  EXPECT_EQ(TestUtil::ReadFile(path), "0123AB");
  for (Word share : {fmShareExclusive, fmShareCompat}) {
    TFileStream excl(path, fmOpenReadWrite | share);
    // The second opening allows all sharing and is refused even so, because the first stream's
    // mode decides.
    EXPECT_THROW(TFileStream(path, fmOpenRead | fmShareDenyNone), EFOpenError);
  }
  {
    // Denying writers lets a second reader in and keeps a writer out. The temporaries close at the
    // end of their statements and don't disturb each other.
    TFileStream reader(path, fmOpenRead | fmShareDenyWrite);
    EXPECT_NO_THROW(TFileStream(path, fmOpenRead | fmShareDenyNone));
    EXPECT_THROW(TFileStream(path, fmOpenWrite | fmShareDenyNone), EFOpenError);
  }
  {
    // fmCreate truncates an existing file.
    TFileStream f(path, fmCreate);
  }
  EXPECT_EQ(TestUtil::ReadFile(path), "");
}

// --- String and resource streams -------------------------------------------------

TEST(StringStream, EncodesWithItsEncoding) {
  // One byte for a and two for ä make the size 3.
  TStringStream utf8(L"aä", TEncoding::UTF8());
  EXPECT_EQ(utf8.GetSize(), 3);
  EXPECT_EQ(utf8.GetDataString(), L"aä");
  utf8.Seek(0, soEnd);
  utf8.WriteString(L"€");
  EXPECT_EQ(utf8.GetDataString(), L"aä€");
  utf8.SetPosition(1);
  // The count is in bytes: from position 1, two bytes are the one character ä.
  EXPECT_EQ(utf8.ReadString(2), L"ä");

  TStringStream utf16(L"xy", TEncoding::Unicode());
  EXPECT_EQ(utf16.GetSize(), 4);
  EXPECT_EQ(utf16.GetBytes(), (TBytes{'x', 0, 'y', 0}));
}

TEST(ResourceStream, ReadsResourcesAndNamesMissingOnes) {
  // kernel32.dll is loaded in every Windows process, so the version resource is at hand, and the
  // handle needs no release.
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  TResourceStream version(kernel, 1, RT_VERSION);
  ASSERT_GT(version.GetSize(), 6);
  WORD length = 0;
  version.ReadBuffer(&length, 2);
  EXPECT_EQ(length, version.GetSize());  // a version block starts with its own length
  EXPECT_THROW(version.Write("x", 1), EStreamError);

  EXPECT_EQ(MessageOf<EResNotFound>([&] { TResourceStream(kernel, L"NO_SUCH_RESOURCE", RT_RCDATA); }),
            L"Ressource NO_SUCH_RESOURCE nicht gefunden");
  EXPECT_EQ(MessageOf<EResNotFound>([&] { TResourceStream(GetModuleHandleW(nullptr), 4711, RT_RCDATA); }),
            L"Ressource 4711 nicht gefunden");
}

// --- Encodings -----------------------------------------------------------------

TEST(Encoding, BytesAndPreamblesTable) {
  const UnicodeString text = L"aä€";
  struct Case {
    TEncoding* enc;
    TBytes preamble;
    TBytes bytes;
    // Kept apart from the text because ASCII loses characters: ä and € are encoded as question
    // marks and come back as such.
    UnicodeString decoded;
  } cases[] = {
      {TEncoding::UTF8(), {0xEF, 0xBB, 0xBF}, {'a', 0xC3, 0xA4, 0xE2, 0x82, 0xAC}, text},
      {TEncoding::Unicode(), {0xFF, 0xFE}, {'a', 0, 0xE4, 0, 0xAC, 0x20}, text},
      {TEncoding::BigEndianUnicode(), {0xFE, 0xFF}, {0, 'a', 0, 0xE4, 0x20, 0xAC}, text},
      {TEncoding::ASCII(), {}, {'a', '?', '?'}, L"a??"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.enc->GetCodePage());
    EXPECT_EQ(c.enc->GetPreamble(), c.preamble);
    EXPECT_EQ(c.enc->GetBytes(text), c.bytes);
    EXPECT_EQ(c.enc->GetString(c.enc->GetBytes(text)), c.decoded);
  }
  auto cp1252 = TEncoding::GetEncoding(1252);
  EXPECT_EQ(cp1252->GetBytes(text), (TBytes{'a', 0xE4, 0x80}));
  EXPECT_EQ(cp1252->GetString(TBytes{0x80}), L"€");
  EXPECT_TRUE(cp1252->GetPreamble().empty());
  EXPECT_EQ(TEncoding::GetEncoding(65001)->GetPreamble(), TEncoding::UTF8()->GetPreamble());
  EXPECT_THROW(TEncoding::GetEncoding(98765), EEncodingError);
  // A broken UTF-16 tail is not dropped silently.
  EXPECT_EQ(TEncoding::Unicode()->GetString(TBytes{'a', 0, 'b'}), UnicodeString(L"a\xFFFD"));
  // Index 1 plus count 2 reaches one past the two bytes given.
  EXPECT_THROW(TEncoding::UTF8()->GetString(TBytes{1, 2}, 1, 2), EEncodingError);
}

// Each code page's conversions give what the system's two-pass conversion
// (counted first, then converted) gives, also added to a text, whatever
// room the text needs: one byte per character, up to two (a double-byte
// code page), up to three per UTF-16 unit and four bytes for two units
// (UTF-8), invalid bytes too.
TEST(Encoding, ConversionsOfEveryWidthMatchTheSystems) {
  auto bytesOf = [](UINT cp, const UnicodeString& s) {
    // The first call, without a buffer, answers the size needed. An empty text gives 0, and then
    // the second call is skipped and the result stays empty.
    const int n = WideCharToMultiByte(cp, 0, s.data(), int(s.size()), nullptr, 0, nullptr, nullptr);
    TBytes b(size_t(std::max(n, 0)));
    if (n > 0) WideCharToMultiByte(cp, 0, s.data(), int(s.size()), reinterpret_cast<char*>(b.data()), n, nullptr, nullptr);
    return b;
  };
  auto textOf = [](UINT cp, const TBytes& b) {
    const char* p = reinterpret_cast<const char*>(b.data());
    const int n = MultiByteToWideChar(cp, 0, p, int(b.size()), nullptr, 0);
    UnicodeString s(size_t(std::max(n, 0)), L'\0');
    if (n > 0) MultiByteToWideChar(cp, 0, p, int(b.size()), s.data(), n);
    return s;
  };
  // The third text mixes widths: U+1F600 takes two UTF-16 units and four UTF-8 bytes, and
  // characters missing from a code page go through its replacement.
  const UnicodeString texts[] = {L"", L"plain", L"a\x00E4\x20AC\x3042\x6F22\U0001F600\x03A9 end"};
  // Mostly broken input: lead bytes without their continuation, as in C3 or E2 82, and bytes that
  // can't occur in UTF-8. The third entry is a complete four-byte character followed by x.
  const TBytes raw[] = {{0xC3}, {0xE2, 0x82}, {0xF0, 0x9F, 0x98, 0x80, 'x'}, {0x82, 0xA0, 0x81}, {0xFF, 0xFE, 0x80}};
  for (const UINT cp : {1252u, 932u, 65001u, 1251u}) {
    SCOPED_TRACE(cp);
    auto e = TEncoding::GetEncoding(cp);
    for (const UnicodeString& t : texts) {
      EXPECT_EQ(bytesOf(cp, t), e->GetBytes(t));
      EXPECT_TRUE(textOf(cp, bytesOf(cp, t)) == e->GetString(bytesOf(cp, t)));
    }
    for (const TBytes& b : raw) EXPECT_TRUE(textOf(cp, b) == e->GetString(b));
    // Added to a text (as a reader adds its pieces), the conversion leaves
    // the text before it alone, with room to spare or none.
    for (const TBytes& b : {bytesOf(cp, texts[2]), raw[0], raw[2], raw[3], raw[4]})
      for (const bool spare : {false, true}) {
        UnicodeString s = L"kept \x00E4\x3042";
        // One unit per byte is room enough, as these code pages yield no more than that; four
        // UTF-8 bytes, for instance, give two units.
        if (spare) s.reserve(s.size() + b.size());
        e->AppendString(b.data(), b.size(), s);
        EXPECT_TRUE(L"kept \x00E4\x3042" + textOf(cp, b) == s) << spare;
      }
  }
}

TEST(Encoding, BufferEncodingDetection) {
  struct Case {
    TBytes buffer;
    TEncoding* found;
    // The number of bytes the mark takes, which a caller skips before decoding; 0 when there is no
    // complete mark.
    Integer preamble;
  } cases[] = {
      {{0xEF, 0xBB, 0xBF, 'x'}, TEncoding::UTF8(), 3},
      {{0xFF, 0xFE, 'x', 0}, TEncoding::Unicode(), 2},
      {{0xFE, 0xFF, 0, 'x'}, TEncoding::BigEndianUnicode(), 2},
      {{0xEF, 0xBB}, TEncoding::Default(), 0},  // cut-off mark
      {{}, TEncoding::Default(), 0},
      {{'x', 'y'}, TEncoding::Default(), 0},
  };
  for (const auto& c : cases) {
    // A null pointer asks for detection and receives the encoding found. A pointer already set is
    // kept, as the check after the loop shows.
    TEncoding* enc = nullptr;
    EXPECT_EQ(TEncoding::GetBufferEncoding(c.buffer, enc), c.preamble);
    EXPECT_EQ(enc, c.found);
  }
  // With an encoding given, only its own preamble counts.
  TEncoding* utf8 = TEncoding::UTF8();
  EXPECT_EQ(TEncoding::GetBufferEncoding(TBytes{0xFF, 0xFE}, utf8), 0);
  EXPECT_EQ(utf8, TEncoding::UTF8());
}

// --- TList -----------------------------------------------------------------------

TEST(List, PointersAndSmallIntegers) {
  TList list;
  int a = 1, b = 2;
  list.Add(&a);
  // The list stores the pointer without following it, so a small integer can be kept in its place.
  list.Add(reinterpret_cast<void*>(intptr_t(42)));
  // The list is now b, a, 42. Removing a answers its old index 1, and Pack later drops the null
  // entry, leaving b and 42.
  list.Insert(0, &b);
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetItems(0), &b);
  EXPECT_EQ(reinterpret_cast<intptr_t>(list.Last()), 42);
  EXPECT_EQ(list.IndexOf(&a), 1);
  EXPECT_EQ(list.Remove(&a), 1);
  EXPECT_EQ(list.Remove(&a), -1);
  list.Add(nullptr);
  list.Pack();
  EXPECT_EQ(list.GetCount(), 2);
  list.Move(0, 1);
  EXPECT_EQ(list.GetItems(1), &b);
  list.Sort([](void* x, void* y) { return x < y ? -1 : x > y ? 1 : 0; });
  EXPECT_LE(list.GetItems(0), list.GetItems(1));

  struct Case {
    const char* what;
    std::function<void()> op;
    // With two entries, reading is refused from index 2 on, but inserting from 3 on, since 2 means
    // appending. Exchange names the index that is out of range, 9, and not the valid 0.
    int index;
  } errors[] = {
      {"get", [&] { list.GetItems(2); }, 2},
      {"set", [&] { list.SetItems(-1, nullptr); }, -1},
      {"delete", [&] { list.Delete(5); }, 5},
      {"insert", [&] { list.Insert(3, nullptr); }, 3},
      {"exchange", [&] { list.Exchange(0, 9); }, 9},
  };
  for (const auto& e : errors) {
    SCOPED_TRACE(e.what);
    EXPECT_EQ(MessageOf<EListError>(e.op), L"Listenindex überschreitet das Maximum (" + std::to_wstring(e.index) + L")");
  }
  // The refused calls must not have changed the list, not even the insertion.
  EXPECT_EQ(list.GetCount(), 2);
  list.Clear();
  EXPECT_THROW(list.First(), EListError);
}

// --- Threads ----------------------------------------------------------------------

namespace {
class TCounterThread : public TThread {
 public:
  // Atomic because the worker counts while the main thread polls it.
  std::atomic<int> loops{0};
  // Needs no atomic: it is written inside Synchronize, on the main thread, which is also where the
  // tests read it.
  DWORD syncThread = 0;
  bool fail = false;
  // Points outside the object, as the flag has to be readable after the thread has deleted itself.
  std::atomic<bool>* destroyed = nullptr;
  ~TCounterThread() override {
    // Execute uses this object's members: stop it while they still exist.
    if (GetStarted() && !GetFinished()) {
      Terminate();
      WaitFor();
    }
    // Set after the wait, so a true flag also means that Execute is no longer running.
    if (destroyed) *destroyed = true;
  }

 protected:
  void Execute() override {
    // Blocks the worker until the main thread serves the call. A test that neither calls
    // CheckSynchronize nor waits would never see loops rise.
    Synchronize([this] { syncThread = GetCurrentThreadId(); });
    if (fail) throw EConvertError(L"kaputt");
    while (!Terminated()) {
      ++loops;
      Sleep(1);
    }
    // Reached when the loop ends on request, not when fail makes Execute throw; WaitFor hands the
    // 7 to its caller.
    ReturnValue = 7;
  }
};
}  // namespace

TEST(Thread, RunsSynchronizesAndStopsOnRequest) {
  TCounterThread t;
  EXPECT_FALSE(t.GetStarted());
  t.Start();
  EXPECT_THROW(t.Start(), EThread);
  while (t.loops < 3) CheckSynchronize(5);
  EXPECT_EQ(t.syncThread, GetCurrentThreadId());  // ran on the main thread
  t.Terminate();
  EXPECT_EQ(t.WaitFor(), 7u);
  EXPECT_TRUE(t.GetFinished());
  EXPECT_EQ(t.GetFatalMessage(), L"");
}

TEST(Thread, WaitForServesSynchronizeAndKeepsTheFailure) {
  TCounterThread t;
  // Set before Start, since the worker reads it without any locking.
  t.fail = true;
  // A plain int will do, because OnTerminate runs on the main thread, as the handler itself
  // checks.
  int terminated = 0;
  t.OnTerminate = [&](TObject* sender) {
    EXPECT_EQ(sender, &t);
    EXPECT_EQ(GetCurrentThreadId(), MainThreadID);
    ++terminated;
  };
  t.Start();
  t.WaitFor();  // would deadlock if the main thread did not serve the queue
  EXPECT_EQ(t.syncThread, GetCurrentThreadId());
  EXPECT_EQ(t.GetFatalMessage(), L"kaputt");
  EXPECT_TRUE(t.GetFatalException() != nullptr);
  EXPECT_EQ(terminated, 1);
}

TEST(Thread, SynchronizeWakesAMessageLoop) {
  // What an application does: WakeMainThread posts a message, the message
  // loop answers it with CheckSynchronize.
  WakeMainThread = [] { PostThreadMessageW(MainThreadID, WM_NULL, 0, 0); };
  TCounterThread t;
  t.Start();
  // GetMessageW sleeps without a time limit, so the loop moves on just because the hook posts a
  // message. WM_NULL carries no meaning of its own; its arrival is what counts.
  MSG msg;
  while (t.syncThread == 0 && GetMessageW(&msg, nullptr, 0, 0)) CheckSynchronize();
  // The hook is global and would otherwise go on posting messages in later tests.
  WakeMainThread = nullptr;
  EXPECT_EQ(t.syncThread, GetCurrentThreadId());
  t.Terminate();
  t.WaitFor();
}

TEST(Thread, FreeOnTerminateDeletesItself) {
  std::atomic<bool> destroyed{false};
  auto* t = new TCounterThread;
  t->destroyed = &destroyed;
  // Must be set before Start. From then on the thread owns itself, so the pointer is not deleted
  // here and not used after Terminate.
  t->SetFreeOnTerminate(true);
  t->Start();
  while (t->loops < 1) CheckSynchronize(5);
  t->Terminate();
  // Until it is gone, however long a loaded machine keeps it (up to the
  // hang cut).
  for (const DWORD start = GetTickCount(); !destroyed && GetTickCount() - start < ControlsTest::kHangCutMs;)
    CheckSynchronize(10);
  EXPECT_TRUE(destroyed);
}

TEST(Thread, DestroyingARunningThreadStopsIt) {
  // Waiting for the first count makes sure that Execute is past its Synchronize call and inside
  // the loop when the object is destroyed.
  auto t = std::make_unique<TCounterThread>();
  t->Start();
  while (t->loops < 1) CheckSynchronize(5);
  t.reset();  // terminates and waits; must not hang
  SUCCEED();
}
