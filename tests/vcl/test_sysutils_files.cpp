/*
 * Runs the path helpers, folder and file calls, masked search, text files and system error helpers
 * against a real disk and compares exact results. Tests that create files first take a folder from
 * FreshDir, so exact listings and "not there yet" checks hold whatever earlier tests left behind.
 * The text file tests keep one order: AssignFile binds a name, Reset, Rewrite or Append opens it,
 * lines are read or written, and CloseFile ends it. The name stays bound after closing, so the
 * same variable can be opened again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/TestUtil.h"
#include "vcl/SysUtils.h"

namespace {
// TempDir's names repeat between runs (Wine reuses process ids), so each test
// works in a new folder of its own below it.
UnicodeString FreshDir() {
  // Tells apart two folders made in one process even if both calls read the same performance
  // counter value.
  static int counter = 0;
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  // The name ends in a backslash, so callers append a bare file name or mask to it.
  const UnicodeString d = TestUtil::TempDir() + L"run" + IntToStr(c.QuadPart) + L"_" + IntToStr(counter++) + L"\\";
  CreateDirectoryW(d.c_str(), nullptr);
  return d;
}
}  // namespace

TEST(SysUtilsFiles, PathHelpers) {
  // In each row path plus file gives the name back. The dir column drops the trailing backslash
  // except at a root: "C:\b.txt" keeps "C:\", because "C:" alone means the current folder of that
  // drive.
  struct Case {
    const wchar_t* name;
    const wchar_t *path, *dir, *file, *ext;
  } cases[] = {
      {L"C:\\a\\b.txt", L"C:\\a\\", L"C:\\a", L"b.txt", L".txt"},
      {L"C:\\b.txt", L"C:\\", L"C:\\", L"b.txt", L".txt"},
      {L"b.txt", L"", L"", L"b.txt", L".txt"},
      {L"C:b.txt", L"C:", L"C:", L"b.txt", L".txt"},
      {L"C:\\a.dir\\b", L"C:\\a.dir\\", L"C:\\a.dir", L"b", L""},  // dot in a folder name
      {L"C:\\a\\b.tar.gz", L"C:\\a\\", L"C:\\a", L"b.tar.gz", L".gz"},
      {L"C:\\a\\.cfg", L"C:\\a\\", L"C:\\a", L".cfg", L".cfg"},
      {L"C:\\a\\b.", L"C:\\a\\", L"C:\\a", L"b.", L"."},
      {L"C:\\a\\", L"C:\\a\\", L"C:\\a", L"", L""},
      {L"\\\\srv\\share\\f.xml", L"\\\\srv\\share\\", L"\\\\srv\\share", L"f.xml", L".xml"},
      {L"", L"", L"", L"", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.name));
    EXPECT_EQ(ExtractFilePath(c.name), c.path);
    EXPECT_EQ(ExtractFileDir(c.name), c.dir);
    EXPECT_EQ(ExtractFileName(c.name), c.file);
    EXPECT_EQ(ExtractFileExt(c.name), c.ext);
  }
  // The new extension brings its own dot and replaces the text from the last dot of the file name
  // on, so an empty one turns "b.tar.gz" into "b.tar".
  struct ChangeCase {
    const wchar_t *name, *ext, *result;
  } changes[] = {
      {L"C:\\a\\b.txt", L".xml", L"C:\\a\\b.xml"},
      {L"C:\\a.dir\\b", L".xml", L"C:\\a.dir\\b.xml"},  // only the file name's extension
      {L"b.tar.gz", L"", L"b.tar"},
      {L"b", L".bak", L"b.bak"},
      {L"", L".x", L".x"},
  };
  for (const auto& c : changes) EXPECT_EQ(ChangeFileExt(c.name, c.ext), c.result) << WideToUtf8(c.name);
  EXPECT_EQ(IncludeTrailingPathDelimiter(L"C:\\a"), L"C:\\a\\");
  EXPECT_EQ(IncludeTrailingPathDelimiter(L"C:\\a\\"), L"C:\\a\\");
  // An empty path gains the delimiter too, which turns "no folder" into a root.
  EXPECT_EQ(IncludeTrailingPathDelimiter(L""), L"\\");
  EXPECT_EQ(ExcludeTrailingPathDelimiter(L"C:\\a\\"), L"C:\\a");
  EXPECT_EQ(ExcludeTrailingPathDelimiter(L"C:\\a"), L"C:\\a");
  // The first argument is a set of characters, not a substring. In "a\b.c" the backslash is at 2
  // and the dot at 4, so the later one wins; 0 means none was found.
  EXPECT_EQ(LastDelimiter(L"\\.", L"a\\b.c"), 4);
  EXPECT_EQ(LastDelimiter(L"/", L"a\\b.c"), 0);
}

TEST(SysUtilsFiles, FoldersAndFiles) {
  const UnicodeString dir = FreshDir();
  const UnicodeString deep = dir + L"x\\y\\z";
  EXPECT_FALSE(DirectoryExists(deep));
  EXPECT_FALSE(CreateDir(deep));  // parents are missing
  // Creates x, then y, then z, and accepts a trailing backslash.
  EXPECT_TRUE(ForceDirectories(deep + L"\\"));
  EXPECT_TRUE(DirectoryExists(deep));
  // The two existence checks exclude each other: a folder is not a file here, and a file is not a
  // folder below.
  EXPECT_FALSE(FileExists(deep));
  EXPECT_TRUE(ForceDirectories(deep));  // already there
  EXPECT_THROW(ForceDirectories(L""), EInOutError);

  // Relative names are created below the current folder, a single level too.
  const UnicodeString saved = GetCurrentDir();
  // An assertion, because the relative names below would otherwise be created in the wrong place.
  // The current folder belongs to the whole process, so it is put back before the checks, which
  // use full names.
  ASSERT_TRUE(SetCurrentDirectoryW(dir.c_str()));
  EXPECT_TRUE(ForceDirectories(L"r"));
  EXPECT_TRUE(ForceDirectories(L"rel2\\inner"));
  SetCurrentDirectoryW(saved.c_str());
  EXPECT_TRUE(DirectoryExists(dir + L"r"));
  EXPECT_TRUE(DirectoryExists(dir + L"rel2\\inner"));

  const UnicodeString f = dir + L"a.txt";
  EXPECT_FALSE(FileExists(f));
  TestUtil::WriteFile(f, "data");
  EXPECT_TRUE(FileExists(f));
  EXPECT_FALSE(DirectoryExists(f));
  EXPECT_TRUE(RenameFile(f, dir + L"b.txt"));
  EXPECT_FALSE(FileExists(f));
  EXPECT_TRUE(FileExists(dir + L"b.txt"));
  EXPECT_TRUE(DeleteFile(dir + L"b.txt"));
  // Deleting a missing file reports false and does not raise.
  EXPECT_FALSE(DeleteFile(dir + L"b.txt"));
  EXPECT_FALSE(GetCurrentDir().empty());
}

TEST(SysUtilsFiles, FindFirstFiltersByAttributes) {
  const UnicodeString dir = FreshDir();
  TestUtil::WriteFile(dir + L"one.txt", "1");
  TestUtil::WriteFile(dir + L"two.txt", "22");
  TestUtil::WriteFile(dir + L"other.dat", "");
  CreateDir(dir + L"sub.txt");
  // Renders each hit as name, a slash for a folder, a colon and the size, so one comparison covers
  // all three. The result is sorted because the search order depends on the file system.
  auto collect = [&](const UnicodeString& mask, Integer attr) {
    std::vector<UnicodeString> names;
    TSearchRec sr;
    // Zero means a hit, and the record then already holds the first one, hence the do-while loop.
    if (FindFirst(dir + mask, attr, sr) == 0) {
      do {
        names.push_back(sr.Name + ((sr.Attr & faDirectory) ? L"/" : L"") + L":" + IntToStr(sr.Size));
      } while (FindNext(sr) == 0);
      FindClose(sr);
    }
    std::sort(names.begin(), names.end());
    return names;
  };
  // Taking out the folder bit drops "sub.txt" although its name matches the mask.
  EXPECT_EQ(collect(L"*.txt", faAnyFile & ~faDirectory),
            (std::vector<UnicodeString>{L"one.txt:1", L"two.txt:2"}));
  EXPECT_EQ(collect(L"*.txt", faAnyFile),
            (std::vector<UnicodeString>{L"one.txt:1", L"sub.txt/:0", L"two.txt:2"}));
  EXPECT_EQ(collect(L"*.none", faAnyFile), std::vector<UnicodeString>{});
  TSearchRec sr;
  EXPECT_NE(FindFirst(dir + L"missing\\*", faAnyFile, sr), 0);
  FindClose(sr);  // harmless after a failed search
}

TEST(SysUtilsFiles, ParamStrZeroIsTheExecutable) {
  const UnicodeString exe = ParamStr(0);
  // Compared without case, as Windows treats file names. The test expects to run from a binary of
  // this name.
  EXPECT_TRUE(SameText(ExtractFileName(exe), L"vcl_tests.exe")) << WideToUtf8(exe);
  EXPECT_TRUE(FileExists(exe));
  EXPECT_GE(ParamCount(), 0);
  // One past the last argument and a negative index both give empty text and raise nothing.
  EXPECT_EQ(ParamStr(ParamCount() + 1), L"");
  EXPECT_EQ(ParamStr(-1), L"");
}

TEST(SysUtilsTextFile, RoundTripInAnsiWithCrLf) {
  const UnicodeString name = FreshDir() + L"lines.txt";
  const UnicodeString umlauts = L"äöü ß";
  TextFile f;
  AssignFile(f, name);
  Rewrite(f);
  Writeln(f, L"Zeile 1");
  Write(f, L"part ");
  Writeln(f, umlauts);
  Writeln(f);
  CloseFile(f);
  // Write adds no line end, so "part " and the umlauts share a line, and Writeln without text adds
  // an empty one. The text goes out in the ANSI code page, not in UTF-8.
  EXPECT_EQ(TestUtil::ReadFile(name), "Zeile 1\r\npart " + WideToAnsi(umlauts) + "\r\n\r\n");
  // The literal bytes hold for this code page only; others encode umlauts differently or not at
  // all.
  if (GetACP() == 1252) {
    EXPECT_EQ(WideToAnsi(umlauts), "\xE4\xF6\xFC \xDF");
  }

  Append(f);
  Writeln(f, L"added");
  CloseFile(f);

  std::vector<UnicodeString> lines;
  Reset(f);
  // Eof is asked before each read. The final line end does not count as a further empty line, so
  // four lines come back.
  while (!Eof(f)) {
    UnicodeString s;
    Readln(f, s);
    lines.push_back(s);
  }
  CloseFile(f);
  EXPECT_EQ(lines, (std::vector<UnicodeString>{L"Zeile 1", L"part " + umlauts, L"", L"added"}));
}

TEST(SysUtilsTextFile, ReadsEveryLineEnd) {
  const UnicodeString name = FreshDir() + L"mixed.txt";
  // One line each for LF, CRLF and CR, then a last line without an end. Taking CRLF as two ends
  // would add an empty line after "b".
  TestUtil::WriteFile(name, "a\nb\r\nc\rd");
  TextFile f;
  AssignFile(f, name);
  Reset(f);
  std::vector<UnicodeString> lines;
  while (!Eof(f)) {
    UnicodeString s;
    Readln(f, s);
    lines.push_back(s);
  }
  // Filled beforehand to show that reading past the end empties the variable and does not leave it
  // as it was.
  UnicodeString past = L"x";
  Readln(f, past);
  EXPECT_EQ(past, L"");
  CloseFile(f);
  EXPECT_EQ(lines, (std::vector<UnicodeString>{L"a", L"b", L"c", L"d"}));
}

TEST(SysUtilsTextFile, ErrorsRaiseInOutErrorNamingTheFile) {
  const UnicodeString dir = FreshDir();
  TextFile f;
  AssignFile(f, dir + L"missing.txt");
  try {
    Reset(f);
    ADD_FAILURE() << "Reset of a missing file succeeded";
  } catch (const EInOutError& e) {
    EXPECT_NE(e.Message.find(L"missing.txt"), UnicodeString::npos) << WideToUtf8(e.Message);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(e.Message.rfind(L"Datei nicht gefunden", 0), 0u) << WideToUtf8(e.Message);
  }
  // Append needs an existing file, unlike Rewrite. The failed Reset above also leaves the variable
  // closed, which the next two checks rely on.
  EXPECT_THROW(Append(f), EInOutError);
  EXPECT_THROW(Writeln(f, L"x"), EInOutError);  // not open
  EXPECT_THROW(Eof(f), EInOutError);

  AssignFile(f, dir + L"no\\such\\folder\\x.txt");
  // Rewrite creates the file but not the folders above it.
  EXPECT_THROW(Rewrite(f), EInOutError);

  TextFile unassigned;
  EXPECT_THROW(Rewrite(unassigned), EInOutError);

  AssignFile(f, dir + L"out.txt");
  Rewrite(f);
  UnicodeString s;
  EXPECT_THROW(Readln(f, s), EInOutError);  // opened for output
  EXPECT_THROW(Eof(f), EInOutError);
  CloseFile(f);
  CloseFile(f);  // closing twice is harmless
}

TEST(SysUtilsSystem, ErrorsVersionAndTicks) {
  EXPECT_FALSE(SysErrorMessage(ERROR_FILE_NOT_FOUND).empty());
  // The system's own texts end in a line break, which has to go before the text is put inside a
  // longer message.
  EXPECT_NE(SysErrorMessage(ERROR_FILE_NOT_FOUND).back(), L'\n');
  try {
    RaiseLastOSError(ERROR_ACCESS_DENIED);
    ADD_FAILURE();
  } catch (const EOSError& e) {
    EXPECT_NE(e.Message.find(L"Code: 5."), UnicodeString::npos) << WideToUtf8(e.Message);
    EXPECT_NE(e.Message.find(SysErrorMessage(ERROR_ACCESS_DENIED)), UnicodeString::npos);
  }
  // Without an argument the thread's last error is used, so no other call may come between these
  // two lines.
  SetLastError(ERROR_PATH_NOT_FOUND);
  EXPECT_THROW(RaiseLastOSError(), EOSError);

  EXPECT_FALSE(IsLibrary);
  EXPECT_EQ(Win32Platform, VER_PLATFORM_WIN32_NT);
  EXPECT_GE(Win32MajorVersion, 5);

  TickCountHook = [] { return DWORD(1234); };
  EXPECT_EQ(TickCount(), 1234u);
  // The hook is global and would freeze the clock for later tests if it stayed set.
  TickCountHook = nullptr;
  const DWORD before = GetTickCount();
  const DWORD tick = TickCount();
  const DWORD after = GetTickCount();
  // Unsigned differences stay right when the counter wraps: from 0xFFFFFFFE to 1 is 3 ticks.
  EXPECT_LE(tick - before, after - before) << "the system's clock, read between two readings of it";
}
