// Streams: the abstract stream, handle and file streams, memory, bytes and
// string streams, resource streams.
#include <algorithm>
#include <cstring>

#include "vcl/Classes.h"
#include "vcl/ClassesInternal.h"

using namespace ClassesInternal;

// ---------------------------------------------------------------------------
// TStream
// ---------------------------------------------------------------------------

void TStream::ReadBuffer(void* Buffer, Integer Count) {
  if (Count < 0) throw EReadError(L"Stream-Lesefehler");
  if (Count == 0) return;
  Integer got = Read(Buffer, Count);
  // Read is called once, and a short result is an error, not a reason to try again. A negative
  // result is shown as 0 in the message.
  if (got != Count)
    throw EReadError(Fmt(L"Stream-Lesefehler: %d von %d Bytes gelesen",
                         {std::to_wstring(got < 0 ? 0 : got), std::to_wstring(Count)}));
}

void TStream::WriteBuffer(const void* Buffer, Integer Count) {
  if (Count < 0) throw EWriteError(L"Stream-Schreibfehler");
  if (Count == 0) return;
  Integer put = Write(Buffer, Count);
  if (put != Count)
    throw EWriteError(Fmt(L"Stream-Schreibfehler: %d von %d Bytes geschrieben",
                          {std::to_wstring(put < 0 ? 0 : put), std::to_wstring(Count)}));
}

Int64 TStream::GetSize() {
  // The size is found by seeking to the end, so the old position has to be remembered and restored
  // for the caller.
  Int64 pos = Seek(0, soCurrent);
  Int64 size = Seek(0, soEnd);
  Seek(pos, soBeginning);
  return size;
}

void TStream::SetSize(Int64) {}

Int64 TStream::CopyFrom(TStream* Source, Int64 Count) {
  if (!Source) return 0;
  // A count of 0 or less copies the whole source from its beginning; a positive count copies from
  // the source's current position. Callers with a computed count must handle 0 themselves.
  if (Count <= 0) {
    Source->SetPosition(0);
    Count = Source->GetSize();
  }
  const Int64 total = Count;
  // The extra byte is part of the block size: 100000 bytes are copied as 61441 and then 38559.
  // ReadBuffer and WriteBuffer throw on a short transfer, so the loop cannot spin without
  // progress.
  std::vector<Byte> buf(size_t(std::min<Int64>(Count, 0xF000)) + 1);
  while (Count > 0) {
    Integer n = Integer(std::min<Int64>(Count, Int64(buf.size())));
    Source->ReadBuffer(buf.data(), n);
    WriteBuffer(buf.data(), n);
    Count -= n;
  }
  return total;
}

// ---------------------------------------------------------------------------
// THandleStream / TFileStream
// ---------------------------------------------------------------------------

Integer THandleStream::Read(void* Buffer, Integer Count) {
  DWORD got = 0;
  // A failed read gives 0 just like the end of the file. ReadBuffer turns either into an
  // exception; direct callers of Read cannot tell them apart.
  if (Count <= 0 || !ReadFile(FHandle, Buffer, DWORD(Count), &got, nullptr)) return 0;
  return Integer(got);
}

Integer THandleStream::Write(const void* Buffer, Integer Count) {
  DWORD put = 0;
  if (Count <= 0 || !WriteFile(FHandle, Buffer, DWORD(Count), &put, nullptr)) return 0;
  return Integer(put);
}

Int64 THandleStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  LARGE_INTEGER dist, pos;
  dist.QuadPart = Offset;
  DWORD method = Origin == soBeginning ? FILE_BEGIN : Origin == soCurrent ? FILE_CURRENT : FILE_END;
  // Failure is reported as -1, which is never a valid position.
  if (!SetFilePointerEx(FHandle, dist, &pos, method)) return -1;
  return pos.QuadPart;
}

void THandleStream::SetSize(Int64 NewSize) {
  Int64 pos = GetPosition();
  // SetEndOfFile cuts or extends the file at the current file pointer, so the pointer has to move
  // there first.
  Seek(NewSize, soBeginning);
  if (!SetEndOfFile(FHandle)) {
    // The error code is fetched before the Seek, which may overwrite it.
    DWORD err = GetLastError();
    Seek(pos, soBeginning);
    throw EStreamError(SysErrorMessage(err));
  }
  // The old position is restored only if it still lies inside the file: after shrinking to 50
  // bytes, a position of 100 becomes 50.
  if (pos < NewSize) Seek(pos, soBeginning);
}

TFileStream::TFileStream(const UnicodeString& AFileName, Word Mode) : THandleStream(INVALID_HANDLE_VALUE), FFileName(AFileName) {
  static const DWORD kAccess[3] = {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE};
  // "Compatible" sharing is exclusive on Windows, as in the class library:
  // readers that want to share say fmShareDenyNone or fmShareDenyWrite.
  static const DWORD kShare[5] = {0,                                   // compatible
                                  0,                                   // exclusive
                                  FILE_SHARE_READ,                     // deny write
                                  FILE_SHARE_WRITE,                    // deny read
                                  FILE_SHARE_READ | FILE_SHARE_WRITE}; // deny none
  // The comparison with the full fmCreate value keeps a mode that shares only some of its bits
  // from overwriting an existing file.
  const bool create = (Mode & fmCreate) == fmCreate;
  // The sharing mode sits in bits 4 to 7: 0x20 gives index 2, deny write. Unknown values fall back
  // to exclusive access.
  unsigned shareIdx = (Mode & 0xF0) >> 4;
  if (shareIdx > 4) shareIdx = 0;
  HANDLE h;
  if (create) {
    // fmCreate alone gives exclusive access, as the class library does.
    DWORD share = (Mode & 0xF0) ? kShare[shareIdx] : 0;
    h = CreateFileW(AFileName.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, CREATE_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      DWORD err = GetLastError();
      throw EFCreateError(Fmt(L"Datei \"%s\" kann nicht erstellt werden. %s", {AFileName, SysErrorMessage(err)}));
    }
  } else {
    unsigned access = Mode & 3;
    // The two low bits can also give 3, which has no entry in kAccess; such a mode opens for
    // reading.
    if (access > 2) access = 0;
    h = CreateFileW(AFileName.c_str(), kAccess[access], kShare[shareIdx], nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      DWORD err = GetLastError();
      throw EFOpenError(Fmt(L"Datei \"%s\" kann nicht geöffnet werden. %s", {AFileName, SysErrorMessage(err)}));
    }
  }
  // Set only after success. When the constructor throws, the destructor does not run, so there
  // must be no open handle at that point.
  FHandle = h;
}

TFileStream::~TFileStream() {
  if (FHandle != INVALID_HANDLE_VALUE && FHandle) CloseHandle(FHandle);
}

// ---------------------------------------------------------------------------
// Memory streams
// ---------------------------------------------------------------------------

void TCustomMemoryStream::SetPointer(void* Ptr, Int64 Size) {
  // Only the address is kept, so the memory has to stay valid as long as the stream uses it.
  FMemory = Ptr;
  FSize = Size;
}

Integer TCustomMemoryStream::Read(void* Buffer, Integer Count) {
  // Seek allows positions past the end; reading there gives 0 bytes.
  if (Count <= 0 || FPosition < 0 || FPosition >= FSize) return 0;
  Int64 n = std::min<Int64>(Count, FSize - FPosition);
  std::memcpy(Buffer, static_cast<const Byte*>(FMemory) + FPosition, size_t(n));
  FPosition += n;
  return Integer(n);
}

Int64 TCustomMemoryStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  switch (Origin) {
    case soBeginning:
      FPosition = Offset;
      break;
    case soCurrent:
      FPosition += Offset;
      break;
    case soEnd:
      FPosition = FSize + Offset;
      break;
  }
  // Only the lower end is limited. A position past the end is kept, and TMemoryStream::Write later
  // fills the gap.
  if (FPosition < 0) FPosition = 0;
  return FPosition;
}

void TCustomMemoryStream::SaveToStream(TStream* Stream) {
  // Writes the whole content whatever the position is, and leaves the position alone.
  if (FSize > 0) Stream->WriteBuffer(FMemory, Integer(FSize));
}

void TCustomMemoryStream::SaveToFile(const UnicodeString& FileName) {
  TFileStream f(FileName, fmCreate);
  SaveToStream(&f);
}

static const wchar_t* const kOutOfMemory = L"Nicht genügend Speicher für Memory-Stream";

void TMemoryStream::SetCapacity(Int64 NewCapacity) {
  // The capacity never drops below the content, so shrinking it cannot lose data.
  if (NewCapacity < FSize) NewCapacity = FSize;
  if (NewCapacity < 0 || NewCapacity > Int64(0x7FFFFFFF)) throw EStreamError(kOutOfMemory);
  try {
    FBuffer.resize(size_t(NewCapacity));
  } catch (const std::bad_alloc&) {
    throw EStreamError(kOutOfMemory);
  }
  // Resizing may move the buffer, so the pointer the base class reads through must be renewed each
  // time.
  FMemory = FBuffer.empty() ? nullptr : FBuffer.data();
}

void TMemoryStream::SetSize(Int64 NewSize) {
  if (NewSize < 0) NewSize = 0;
  Int64 old = FSize;
  if (NewSize > GetCapacity()) {
    FSize = old;
    SetCapacity(NewSize);
  }
  // Bytes that come into use again start out as zeros.
  if (NewSize > old) std::fill(FBuffer.begin() + old, FBuffer.begin() + NewSize, Byte(0));
  FSize = NewSize;
  // After shrinking, the position is pulled back to the new end.
  if (FPosition > NewSize) FPosition = NewSize;
}

Integer TMemoryStream::Write(const void* Buffer, Integer Count) {
  if (Count <= 0 || FPosition < 0) return 0;
  Int64 end = FPosition + Count;
  if (end > FSize) {
    if (end > GetCapacity()) {
      // Grow in steps so that many small writes stay cheap.
      Int64 cap = std::max<Int64>(end, GetCapacity() + GetCapacity() / 2);
      // Rounds up to a multiple of 8192. With a capacity of 8192 and end = 8200, half as much
      // again gives 12288, which becomes 16384.
      cap = (cap + 0x1FFF) & ~Int64(0x1FFF);
      // Near the 2 GB limit the spare room is given up and exactly the needed size is requested;
      // SetCapacity refuses it if that is still too much.
      if (cap > 0x7FFFFFFF) cap = end;
      SetCapacity(cap);
    }
    // After a seek past the end, the gap is cleared, as the buffer may hold bytes from before a
    // shrink. With size 10 and position 15, bytes 10 to 14 become zero.
    if (FPosition > FSize) std::fill(FBuffer.begin() + FSize, FBuffer.begin() + FPosition, Byte(0));
    // Raised only after the buffer has grown, so a failed allocation leaves size and content as
    // they were.
    FSize = end;
  }
  std::memcpy(FBuffer.data() + FPosition, Buffer, size_t(Count));
  FPosition = end;
  return Count;
}

void TMemoryStream::Clear() {
  FBuffer.clear();
  // clear alone would keep the memory allocated.
  FBuffer.shrink_to_fit();
  FMemory = nullptr;
  FSize = 0;
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream* Stream) {
  Stream->SetPosition(0);
  Int64 n = Stream->GetSize();
  // Must come before the read, since it may move the buffer FMemory points to.
  SetSize(n);
  if (n) Stream->ReadBuffer(FMemory, Integer(n));
  FPosition = 0;
}

void TMemoryStream::LoadFromFile(const UnicodeString& FileName) {
  TFileStream f(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&f);
}

TBytesStream::TBytesStream(const TBytes& ABytes) {
  if (!ABytes.empty()) {
    WriteBuffer(ABytes.data(), Integer(ABytes.size()));
    // Writing leaves the position at the end; readers expect to start at the beginning.
    SetPosition(0);
  }
}

TBytes TBytesStream::GetBytes() const {
  const Byte* p = static_cast<const Byte*>(FMemory);
  // Returns a copy of the whole content, independent of the position.
  return p ? TBytes(p, p + FSize) : TBytes();
}

TStringStream::TStringStream(const UnicodeString& AString, TEncoding* AEncoding)
    : TBytesStream(), FEncoding(AEncoding ? AEncoding : TEncoding::Default()) {
  TBytes b = FEncoding->GetBytes(AString);
  if (!b.empty()) {
    WriteBuffer(b.data(), Integer(b.size()));
    SetPosition(0);
  }
}

UnicodeString TStringStream::GetDataString() const {
  return FEncoding->GetString(static_cast<const Byte*>(FMemory), size_t(FSize));
}

UnicodeString TStringStream::ReadString(Integer Count) {
  if (Count <= 0 || FPosition >= FSize) return UnicodeString();
  // Count is in bytes of the encoding, not characters: in UTF-8, "äb" takes 3 bytes, and a count
  // of 1 would split the "ä".
  Int64 n = std::min<Int64>(Count, FSize - FPosition);
  UnicodeString r = FEncoding->GetString(static_cast<const Byte*>(FMemory) + FPosition, size_t(n));
  FPosition += n;
  return r;
}

void TStringStream::WriteString(const UnicodeString& AString) {
  TBytes b = FEncoding->GetBytes(AString);
  if (!b.empty()) WriteBuffer(b.data(), Integer(b.size()));
}

// ---------------------------------------------------------------------------
// TResourceStream
// ---------------------------------------------------------------------------

TResourceStream::TResourceStream(HINSTANCE Instance, const UnicodeString& ResName, LPCWSTR ResType) {
  Initialize(Instance, ResName.c_str(), ResType, ResName);
}

TResourceStream::TResourceStream(HINSTANCE Instance, Integer ResID, LPCWSTR ResType) {
  // MAKEINTRESOURCEW packs the number into a pointer that is no readable string, so the text for
  // the error message is passed separately.
  Initialize(Instance, MAKEINTRESOURCEW(ResID), ResType, std::to_wstring(ResID));
}

void TResourceStream::Initialize(HINSTANCE Instance, LPCWSTR Name, LPCWSTR ResType, const UnicodeString& ShownName) {
  // Each step runs only if the one before it succeeded, so a single test of p covers all three
  // failures.
  HRSRC res = FindResourceW(Instance, Name, ResType);
  HGLOBAL data = res ? LoadResource(Instance, res) : nullptr;
  void* p = data ? LockResource(data) : nullptr;
  if (!p) throw EResNotFound(Fmt(L"Ressource %s nicht gefunden", {ShownName}));
  // The stream reads the resource in place without copying it, so the module must stay loaded
  // while the stream is in use.
  SetPointer(p, SizeofResource(Instance, res));
}

Integer TResourceStream::Write(const void*, Integer) {
  // Reached through WriteBuffer only for a positive count; a count of 0 returns there without an
  // error.
  throw EStreamError(L"Ein Ressourcen-Stream kann nicht bearbeitet werden");
}
