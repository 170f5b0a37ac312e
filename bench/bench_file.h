// What the benchmarks of files share: a file's bytes as they lie on disk.
#pragma once

#include <windows.h>

#include <string>

namespace BenchFile {

// The file's bytes; empty when it cannot be read.
inline std::string ReadBytes(const std::wstring& path) {
  std::string b;
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return b;
  LARGE_INTEGER size{};
  GetFileSizeEx(h, &size);
  b.resize(size_t(size.QuadPart));
  DWORD got = 0;
  if (!b.empty()) ReadFile(h, b.data(), DWORD(b.size()), &got, nullptr);
  CloseHandle(h);
  b.resize(got);
  return b;
}

}  // namespace BenchFile
