// File names, folders, directory search, text files, system errors and the
// process environment.
#include "vcl/SysUtils.h"

#include <vector>

// ---------------------------------------------------------------------------
// Command line

namespace {
// Splits the command line as the class library does: blanks separate
// parameters, double quotes group (and are removed), no escapes.
std::vector<UnicodeString> CommandLineParams() {
  // Every call parses the line afresh. Quotes toggle in the middle of a word too, so a"b c"d
  // becomes the single parameter ab cd, and an unclosed quote runs to the end of the line.
  std::vector<UnicodeString> r;
  const wchar_t* p = GetCommandLineW();
  while (p && *p) {
    while (*p && *p <= L' ') ++p;
    if (!*p) break;
    UnicodeString param;
    bool quoted = false;
    while (*p && (quoted || *p > L' ')) {
      if (*p == L'"')
        quoted = !quoted;
      else
        param += *p;
      ++p;
    }
    // Pushed even when empty, so a bare "" on the command line still counts as a parameter and
    // keeps the indexes of those after it.
    r.push_back(param);
  }
  return r;
}
}  // namespace

// Index 0 asks the system for the module's path instead of using the first word of the command
// line. Other indexes go to the parsed list, and one outside it yields an empty string.
UnicodeString ParamStr(Integer index) {
  if (index == 0) {
    std::vector<wchar_t> buf(MAX_PATH);
    for (;;) {
      // A buffer that is too small gives a truncated path and a result equal to the buffer size,
      // so only a smaller result is accepted. Otherwise the buffer doubles and the call repeats. A
      // failure returns 0 and ends as an empty string.
      DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
      if (n < buf.size()) return UnicodeString(buf.data(), n);
      buf.resize(buf.size() * 2);
    }
  }
  std::vector<UnicodeString> params = CommandLineParams();
  if (index < 0 || index >= static_cast<Integer>(params.size())) return UnicodeString();
  return params[index];
}

Integer ParamCount() {
  std::vector<UnicodeString> params = CommandLineParams();
  // The first entry is the program name and is not counted. The test for empty avoids an answer of
  // -1.
  return params.empty() ? 0 : static_cast<Integer>(params.size()) - 1;
}

// ---------------------------------------------------------------------------
// File names

Integer LastDelimiter(const UnicodeString& delimiters, const UnicodeString& s) {
  for (Integer i = Length(s); i >= 1; --i)
    if (delimiters.find(s[i - 1]) != UnicodeString::npos) return i;
  return 0;
}

UnicodeString ExtractFilePath(const UnicodeString& fileName) {
  return Copy(fileName, 1, LastDelimiter(L"\\:", fileName));
}

UnicodeString ExtractFileDir(const UnicodeString& fileName) {
  Integer i = LastDelimiter(L"\\:", fileName);
  if (i > 1 && fileName[i - 1] == L'\\' && fileName[i - 2] != L'\\' && fileName[i - 2] != L':') --i;
  return Copy(fileName, 1, i);
}

UnicodeString ExtractFileName(const UnicodeString& fileName) {
  // Without a delimiter the start is 0 + 1, which is the whole name.
  return Copy(fileName, LastDelimiter(L"\\:", fileName) + 1);
}

UnicodeString ExtractFileExt(const UnicodeString& fileName) {
  // Backslash and colon are in the set so that a dot in a folder name does not count: C:\a.b\c
  // stops at the last backslash and has no extension. The result includes the dot.
  Integer i = LastDelimiter(L".\\:", fileName);
  if (i > 0 && fileName[i - 1] == L'.') return Copy(fileName, i);
  return UnicodeString();
}

UnicodeString ChangeFileExt(const UnicodeString& fileName, const UnicodeString& ext) {
  Integer i = LastDelimiter(L".\\:", fileName);
  // With no extension, i moves just past the end, so the copy keeps the whole name and ext is
  // appended. ext must bring its own dot; an empty one strips the extension.
  if (i == 0 || fileName[i - 1] != L'.') i = Length(fileName) + 1;
  return Copy(fileName, 1, i - 1) + ext;
}

UnicodeString IncludeTrailingPathDelimiter(const UnicodeString& s) {
  if (!s.empty() && s.back() == PathDelim) return s;
  return s + PathDelim;
}

UnicodeString ExcludeTrailingPathDelimiter(const UnicodeString& s) {
  // Removes a single delimiter, so a doubled one at the end leaves one behind.
  if (!s.empty() && s.back() == PathDelim) return s.substr(0, s.size() - 1);
  return s;
}

// ---------------------------------------------------------------------------
// Files and folders

bool FileExists(const UnicodeString& fileName) {
  DWORD a = GetFileAttributesW(fileName.c_str());
  // INVALID_FILE_ATTRIBUTES has all bits set, including the directory bit, so it must be ruled out
  // before a bit is tested. The same holds in DirectoryExists.
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const UnicodeString& dir) {
  DWORD a = GetFileAttributesW(dir.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateDir(const UnicodeString& dir) { return CreateDirectoryW(dir.c_str(), nullptr) != 0; }

// Creates missing parents first by calling itself on the parent path. For C:\a\b it descends to
// C:\a and then C:, where the parent equals the path, and creates the folders on the way back. An
// empty argument throws, whereas an empty parent is simply skipped.
bool ForceDirectories(const UnicodeString& dir) {
  if (dir.empty()) throw EInOutError(L"Verzeichnis kann nicht erstellt werden");
  const UnicodeString d = ExcludeTrailingPathDelimiter(dir);
  const UnicodeString parent = ExtractFilePath(d);
  // The root of a path ("\\", "C:", "C:\") ends the recursion.
  if (d.empty() || parent == d || DirectoryExists(d)) return true;
  if (!parent.empty() && !ForceDirectories(parent)) return false;
  // The second check accepts a folder that came into being since the first one, for example
  // through another process.
  return CreateDir(d) || DirectoryExists(d);
}

bool DeleteFile(const UnicodeString& fileName) { return DeleteFileW(fileName.c_str()) != 0; }

bool RenameFile(const UnicodeString& oldName, const UnicodeString& newName) {
  // MoveFileW does not replace an existing target; that case answers false.
  return MoveFileW(oldName.c_str(), newName.c_str()) != 0;
}

UnicodeString GetCurrentDir() {
  // The sizing call counts the terminating null, while the second call returns the length without
  // it, hence the resize afterwards.
  DWORD n = GetCurrentDirectoryW(0, nullptr);
  UnicodeString r(n, L'\0');
  n = GetCurrentDirectoryW(n, r.data());
  r.resize(n);
  return r;
}

// ---------------------------------------------------------------------------
// Directory search

namespace {
// Entries with one of these attributes are skipped unless the caller asks for them; other
// attributes, such as read-only, do not filter.
const Integer faSpecial = faHidden | faSysFile | faDirectory;

Integer FindMatching(TSearchRec& f) {
  // Starts with the entry already in FindData and moves on until none of the excluded bits is set.
  // The result is 0 or the system error that ended the search.
  while (f.FindData.dwFileAttributes & f.ExcludeAttr) {
    if (!FindNextFileW(f.FindHandle, &f.FindData)) return static_cast<Integer>(GetLastError());
  }
  FILETIME local;
  WORD date = 0, time = 0;
  FileTimeToLocalFileTime(&f.FindData.ftLastWriteTime, &local);
  FileTimeToDosDateTime(&local, &date, &time);
  // Packs the local write time in DOS form, date in the high word and time in the low word, so
  // values compare in time order at a resolution of two seconds.
  f.Time = static_cast<Integer>((static_cast<DWORD>(date) << 16) | time);
  f.Size = (static_cast<Int64>(f.FindData.nFileSizeHigh) << 32) | f.FindData.nFileSizeLow;
  f.Attr = static_cast<Integer>(f.FindData.dwFileAttributes);
  f.Name = f.FindData.cFileName;
  return 0;
}
}  // namespace

Integer FindFirst(const UnicodeString& path, Integer attr, TSearchRec& f) {
  // Keeps the special attributes the caller did not name: asking for faDirectory alone still
  // excludes hidden and system entries.
  f.ExcludeAttr = ~attr & faSpecial;
  f.FindHandle = FindFirstFileW(path.c_str(), &f.FindData);
  if (f.FindHandle == INVALID_HANDLE_VALUE) return static_cast<Integer>(GetLastError());
  Integer r = FindMatching(f);
  // When every entry was filtered out the handle is closed here, so a caller has to close only
  // after a result of 0.
  if (r != 0) FindClose(f);
  return r;
}

Integer FindNext(TSearchRec& f) {
  if (f.FindHandle == INVALID_HANDLE_VALUE) return ERROR_INVALID_HANDLE;
  if (!FindNextFileW(f.FindHandle, &f.FindData)) return static_cast<Integer>(GetLastError());
  return FindMatching(f);
}

void FindClose(TSearchRec& f) {
  if (f.FindHandle != INVALID_HANDLE_VALUE) ::FindClose(f.FindHandle);
  // Resetting the handle makes a second close harmless and lets FindNext report an invalid handle.
  f.FindHandle = INVALID_HANDLE_VALUE;
}

// ---------------------------------------------------------------------------
// Text files

namespace {
UnicodeString IoErrorText(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND: return L"Datei nicht gefunden";
    case ERROR_PATH_NOT_FOUND: return L"Ungültiger Dateiname";
    case ERROR_TOO_MANY_OPEN_FILES: return L"Zu viele geöffnete Dateien";
    case ERROR_ACCESS_DENIED: return L"Dateizugriff verweigert";
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: return L"Kein Platz mehr auf dem Datenträger";
    // Codes 102 to 105 are raised by the text file routines themselves for calls in the wrong
    // state; the cases above are Win32 codes.
    case 102: return L"Datei nicht zugewiesen";
    case 103: return L"Datei nicht geöffnet";
    case 104: return L"Datei nicht für Eingabe geöffnet";
    case 105: return L"Datei nicht für Ausgabe geöffnet";
    default: return L"E/A-Fehler " + IntToStr(code);
  }
}
}  // namespace

TextFile::~TextFile() {
  if (h_ != INVALID_HANDLE_VALUE) {
    try {
      FlushOut();
    } catch (...) {
      // A destructor cannot report; CloseFile is where write errors surface.
    }
    CloseHandle(h_);
  }
}

// Does not return: callers rely on the exception to leave their own function.
void TextFile::Fail(DWORD error) const {
  UnicodeString msg = IoErrorText(error);
  if (!name_.empty()) msg += L": " + name_;
  throw EInOutError(msg);
}

void TextFile::Open(DWORD access, DWORD disposition, bool append) {
  if (!assigned_) Fail(102);
  // Reopening first closes the current file, which writes its pending output and may throw before
  // the new open is tried.
  if (h_ != INVALID_HANDLE_VALUE) CloseFile(*this);
  h_ = CreateFileW(name_.c_str(), access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                   nullptr);
  if (h_ == INVALID_HANDLE_VALUE) Fail(GetLastError());
  if (append) SetFilePointer(h_, 0, nullptr, FILE_END);
  mode_ = access == GENERIC_READ ? fmInput : fmOutput;
  // buf_ serves both directions: pending bytes when writing, the last chunk read when reading,
  // with pos_ at the next unread byte.
  buf_.clear();
  pos_ = 0;
}

void TextFile::FlushOut() {
  if (mode_ != fmOutput || buf_.empty()) return;
  DWORD written = 0;
  BOOL ok = WriteFile(h_, buf_.data(), static_cast<DWORD>(buf_.size()), &written, nullptr);
  // A write that succeeds but stores fewer bytes than asked is reported as a full disk.
  const DWORD err = ok ? ERROR_DISK_FULL : GetLastError();
  const bool complete = ok && written == buf_.size();
  // Cleared before Fail throws, so the destructor does not try to write the same bytes again.
  buf_.clear();
  if (!complete) Fail(err);
}

bool TextFile::Fill() {
  // True means at least one unread byte is at pos_. The disk is read only once the chunk is used
  // up, and false means end of file.
  if (pos_ < buf_.size()) return true;
  buf_.resize(65536);
  DWORD read = 0;
  if (!ReadFile(h_, buf_.data(), static_cast<DWORD>(buf_.size()), &read, nullptr)) {
    buf_.clear();
    Fail(GetLastError());
  }
  buf_.resize(read);
  pos_ = 0;
  return read > 0;
}

void AssignFile(TextFile& f, const UnicodeString& fileName) {
  if (f.h_ != INVALID_HANDLE_VALUE) CloseFile(f);
  f.name_ = fileName;
  f.assigned_ = true;
}

void Rewrite(TextFile& f) { f.Open(GENERIC_WRITE, CREATE_ALWAYS, false); }
// OPEN_EXISTING makes Append fail on a missing file, whereas Rewrite creates it or empties an
// existing one.
void Append(TextFile& f) { f.Open(GENERIC_WRITE, OPEN_EXISTING, true); }
void Reset(TextFile& f) { f.Open(GENERIC_READ, OPEN_EXISTING, false); }

void Write(TextFile& f, const UnicodeString& s) {
  if (f.mode_ != TextFile::fmOutput) f.Fail(f.mode_ == TextFile::fmClosed ? 103 : 105);
  // Text is converted before it is buffered, so the flush limit counts bytes, not characters.
  f.buf_ += WideToAnsi(s);
  if (f.buf_.size() >= 65536) f.FlushOut();
}

void Writeln(TextFile& f, const UnicodeString& s) { Write(f, s + L"\r\n"); }

void Readln(TextFile& f, UnicodeString& s) {
  if (f.mode_ != TextFile::fmInput) f.Fail(f.mode_ == TextFile::fmClosed ? 103 : 104);
  std::string line;
  while (f.Fill()) {
    const char c = f.buf_[f.pos_++];
    if (c == '\n') break;
    if (c == '\r') {
      // CR, LF and CR LF each end a line. Fill runs again before the look ahead because the LF may
      // be the first byte of the next chunk.
      if (f.Fill() && f.buf_[f.pos_] == '\n') ++f.pos_;
      break;
    }
    line += c;
  }
  // Converting the collected bytes in one go keeps multi-byte characters whole. At end of file the
  // result is an empty string without an error, so callers test Eof first.
  s = AnsiToWide(line);
}

bool Eof(TextFile& f) {
  if (f.mode_ == TextFile::fmClosed) f.Fail(103);
  if (f.mode_ == TextFile::fmOutput) f.Fail(104);
  return !f.Fill();
}

void CloseFile(TextFile& f) {
  if (f.h_ == INVALID_HANDLE_VALUE) return;
  HANDLE h = f.h_;
  // The object is marked closed before the last write, and closer releases the handle on leaving.
  // If Fail throws, f is thus already closed. FlushOut would not work here because it writes
  // through h_.
  f.h_ = INVALID_HANDLE_VALUE;
  struct TCloser {
    HANDLE h;
    ~TCloser() { CloseHandle(h); }
  } closer{h};
  const TextFile::TMode mode = f.mode_;
  f.mode_ = TextFile::fmClosed;
  if (mode == TextFile::fmOutput && !f.buf_.empty()) {
    DWORD written = 0;
    const BOOL ok = WriteFile(h, f.buf_.data(), static_cast<DWORD>(f.buf_.size()), &written, nullptr);
    const DWORD err = ok ? ERROR_DISK_FULL : GetLastError();
    const bool complete = ok && written == f.buf_.size();
    f.buf_.clear();
    if (!complete) f.Fail(err);
  }
  f.buf_.clear();
  f.pos_ = 0;
}

// ---------------------------------------------------------------------------
// System errors

UnicodeString SysErrorMessage(DWORD errorCode) {
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system stores a pointer here, hence the cast in the
  // call and LocalFree below. It stays null on failure, which gives an empty text.
  wchar_t* buf = nullptr;
  DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                               FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ARGUMENT_ARRAY,
                           nullptr, errorCode, 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
  UnicodeString r = buf ? UnicodeString(buf, n) : UnicodeString();
  if (buf) LocalFree(buf);
  // The system text ends with a line break (and often a full stop before it).
  while (!r.empty() && (r.back() == L'\n' || r.back() == L'\r' || r.back() == L' ')) r.pop_back();
  return r;
}

void RaiseLastOSError() { RaiseLastOSError(GetLastError()); }

void RaiseLastOSError(DWORD errorCode) {
  if (errorCode != 0)
    throw EOSError(L"Systemfehler. Code: " + IntToStr(errorCode) + L".\r\n" + SysErrorMessage(errorCode));
  throw EOSError(L"Ein Aufruf einer Betriebssystemfunktion ist fehlgeschlagen");
}

// ---------------------------------------------------------------------------
// Environment

extern "C" IMAGE_DOS_HEADER __ImageBase;

// __ImageBase is the module holding this code and GetModuleHandleW(nullptr) the program's; they
// differ when the code runs inside a DLL.
bool IsLibrary = reinterpret_cast<HMODULE>(&__ImageBase) != GetModuleHandleW(nullptr);

OSVERSIONINFOW QueryVersion() {
  OSVERSIONINFOW v{};
  v.dwOSVersionInfoSize = sizeof(v);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  GetVersionExW(&v);
#pragma GCC diagnostic pop
  return v;
}

namespace {
// Must stay above the variables that read it, since dynamic initialisation within a source file
// runs from top to bottom.
const OSVERSIONINFOW kVersion = QueryVersion();
}  // namespace

Integer Win32Platform = static_cast<Integer>(kVersion.dwPlatformId);
Integer Win32MajorVersion = static_cast<Integer>(kVersion.dwMajorVersion);
Integer Win32MinorVersion = static_cast<Integer>(kVersion.dwMinorVersion);

std::function<DWORD()> TickCountHook;

DWORD TickCount() { return TickCountHook ? TickCountHook() : GetTickCount(); }

std::function<void()> BeepHook;

void Beep() {
  if (BeepHook)
    BeepHook();
  else
    MessageBeep(MB_OK);
}
