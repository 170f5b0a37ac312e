/*
 * Gives tests a count of GDI objects, new temporary folders, whole-file reading and writing,
 * window marks and a message pump. The helpers work independently, and the folder counter is the
 * only variable kept between calls. A file that cannot be opened is not reported: writing does
 * nothing and reading gives an empty string.
 */
#include "common/TestUtil.h"

#include <atomic>
#include <cstdio>

namespace TestUtil {

int LiveGdiObjects() {
  if (const DWORD n = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) return int(n);
  // Reached when the system reports zero: probes the handle values 1 to 65535 and counts those
  // with an object type.
  int n = 0;
  for (ULONG_PTR i = 1; i < 0x10000; ++i) n += GetObjectType(reinterpret_cast<HGDIOBJ>(i)) != 0;
  return n;
}

UnicodeString TempDir() {
  // Wine reuses process ids, so a name can already exist from an earlier run:
  // keep counting until a folder is really new, so every caller starts empty.
  static std::atomic<unsigned> counter{0};
  wchar_t base[MAX_PATH];
  GetTempPathW(MAX_PATH, base);
  for (;;) {
    UnicodeString dir = UnicodeString(base) + L"pt_test_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                        std::to_wstring(GetTickCount()) + L"_" + std::to_wstring(counter++);
    if (CreateDirectoryW(dir.c_str(), nullptr)) return dir + L"\\";
    // Another error would repeat on every try, so the loop ends with the shared temporary folder
    // itself.
    if (GetLastError() != ERROR_ALREADY_EXISTS) return UnicodeString(base);
  }
}

void WriteFile(const UnicodeString& path, const std::string& bytes) {
  FILE* f = _wfopen(path.c_str(), L"wb");
  if (!f) return;
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

std::string ReadFile(const UnicodeString& path) {
  std::string r;
  FILE* f = _wfopen(path.c_str(), L"rb");
  if (!f) return r;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) r.append(buf, n);
  fclose(f);
  return r;
}

static const wchar_t kMark[] = L"PT.TestUtil.Marked";

// The value only has to be non-null, because GetPropW returns null for a missing property.
void MarkWindow(HWND Window) { SetPropW(Window, kMark, reinterpret_cast<HANDLE>(1)); }

bool IsMarkedWindow(HWND Handle) { return IsWindow(Handle) && GetPropW(Handle, kMark) != nullptr; }

// Returns once the queue is empty, without waiting; messages posted by a handler meanwhile are
// dispatched too.
void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace TestUtil
