// Counts the program's calls into the window system: every function the
// program imports from user32.dll is pointed, in its import table, at a
// small stub that adds one to the function's counter and jumps on to the
// function itself, so that a caller sees no difference. Calls that the
// system makes inside its own functions are not counted, nor calls through
// GetProcAddress: what is counted is what the program asks for.
//   WindowCalls::Install();            // once, before the calls to count
//   const auto before = WindowCalls::Snapshot();
//   ... the calls ...
//   for (auto& [name, n] : WindowCalls::Since(before)) ...
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>

namespace WindowCalls {

struct Counter {
  std::string name;
  volatile int64_t count = 0;
};

inline std::map<std::string, Counter*>& Counters() {
  static std::map<std::string, Counter*> counters;
  return counters;
}

// A stub of 24 bytes: mov rax, &counter; lock inc qword [rax];
// mov rax, target; jmp rax. RAX carries no argument in the x64 calling
// convention, so the call reaches the function unchanged.
inline void* MakeStub(unsigned char*& Pool, volatile int64_t* Count, void* Target) {
  unsigned char* s = Pool;
  const uint64_t count = reinterpret_cast<uint64_t>(Count), target = reinterpret_cast<uint64_t>(Target);
  s[0] = 0x48, s[1] = 0xB8;
  std::memcpy(s + 2, &count, 8);
  s[10] = 0xF0, s[11] = 0x48, s[12] = 0xFF, s[13] = 0x00;
  s[14] = 0x48, s[15] = 0xB8;
  std::memcpy(s + 16, &target, 8);
  s[24] = 0xFF, s[25] = 0xE0;
  Pool += 32;
  return s;
}

// Points the program's imports of Dll at counting stubs; false when the
// program imports nothing from it. Installing twice changes nothing more.
inline bool Install(const char* Dll = "user32.dll") {
  static std::map<std::string, bool> done;
  if (done.count(Dll)) return done[Dll];
  auto* base = reinterpret_cast<unsigned char*>(GetModuleHandleW(nullptr));
  auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  bool found = false;
  for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); d->Name; ++d) {
    if (_stricmp(reinterpret_cast<const char*>(base + d->Name), Dll) != 0) continue;
    found = true;
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + (d->OriginalFirstThunk ? d->OriginalFirstThunk : d->FirstThunk));
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
    size_t n = 0;
    while (names[n].u1.AddressOfData) ++n;
    auto* pool = static_cast<unsigned char*>(VirtualAlloc(nullptr, n * 32 + 32, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
    DWORD old = 0;
    VirtualProtect(slots, n * sizeof(IMAGE_THUNK_DATA), PAGE_READWRITE, &old);
    for (size_t i = 0; i < n; ++i) {
      std::string name = IMAGE_SNAP_BY_ORDINAL(names[i].u1.Ordinal)
                             ? "#" + std::to_string(IMAGE_ORDINAL(names[i].u1.Ordinal))
                             : reinterpret_cast<const char*>(reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names[i].u1.AddressOfData)->Name);
      auto* c = new Counter{name};
      Counters()[name] = c;
      slots[i].u1.Function = reinterpret_cast<ULONGLONG>(MakeStub(pool, &c->count, reinterpret_cast<void*>(slots[i].u1.Function)));
    }
    VirtualProtect(slots, n * sizeof(IMAGE_THUNK_DATA), old, &old);
    FlushInstructionCache(GetCurrentProcess(), nullptr, 0);
  }
  return done[Dll] = found;
}

using Counts = std::map<std::string, int64_t>;

inline Counts Snapshot() {
  Counts c;
  for (const auto& [name, counter] : Counters()) c[name] = counter->count;
  return c;
}

// The calls made since Before, by function; functions not called are left out.
inline Counts Since(const Counts& Before) {
  Counts c;
  for (const auto& [name, counter] : Counters()) {
    const auto it = Before.find(name);
    const int64_t n = counter->count - (it == Before.end() ? 0 : it->second);
    if (n) c[name] = n;
  }
  return c;
}

inline int64_t Total(const Counts& C) {
  int64_t n = 0;
  for (const auto& [name, k] : C) n += k;
  return n;
}

}  // namespace WindowCalls
