// Counts the program's calls into the window system, for tests and
// benchmarks: while a Counting object lives, every function the program
// imports from user32.dll is pointed, in the program's import table, at a
// small stub that adds one to the function's counter and jumps on to the
// function itself, so that a caller sees no difference. Calls that the
// system makes inside its own functions are not counted, nor calls through
// GetProcAddress: what is counted is what the program asks for.
//   WindowCalls::Counting counting;
//   ... the calls ...
//   for (auto& [name, n] : counting.Calls()) ...   // functions called, by name
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace WindowCalls {

using Counts = std::map<std::string, int64_t>;

inline int64_t Total(const Counts& C) {
  int64_t n = 0;
  for (const auto& [name, k] : C) n += k;
  return n;
}

class Counting {
 public:
  explicit Counting(const char* Dll = "user32.dll") {
    auto* base = reinterpret_cast<unsigned char*>(GetModuleHandleW(nullptr));
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); d->Name; ++d) {
      if (_stricmp(reinterpret_cast<const char*>(base + d->Name), Dll) != 0) continue;
      auto* names =
          reinterpret_cast<IMAGE_THUNK_DATA*>(base + (d->OriginalFirstThunk ? d->OriginalFirstThunk : d->FirstThunk));
      auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
      size_t n = 0;
      while (names[n].u1.AddressOfData) ++n;
      auto* pool = static_cast<unsigned char*>(
          VirtualAlloc(nullptr, n * kStubBytes, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
      for (size_t i = 0; i < n; ++i) {
        const auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names[i].u1.AddressOfData);
        auto c = std::make_unique<Counter>();
        c->name = IMAGE_SNAP_BY_ORDINAL(names[i].u1.Ordinal) ? "#" + std::to_string(IMAGE_ORDINAL(names[i].u1.Ordinal))
                                                              : reinterpret_cast<const char*>(byName->Name);
        c->slot = &slots[i].u1.Function;
        c->target = *c->slot;
        Write(c->slot, reinterpret_cast<ULONGLONG>(Stub(pool + i * kStubBytes, &c->count, c->target)));
        counters_.push_back(std::move(c));
      }
    }
    FlushInstructionCache(GetCurrentProcess(), nullptr, 0);
  }
  ~Counting() {
    for (const auto& c : counters_) Write(c->slot, c->target);
    FlushInstructionCache(GetCurrentProcess(), nullptr, 0);
    // The stubs stay: a call that went through one may not have returned.
  }
  Counting(const Counting&) = delete;
  Counting& operator=(const Counting&) = delete;

  // Whether the program imports anything from the library at all.
  bool Installed() const { return !counters_.empty(); }

  // The calls since the counting began (or since Reset), by function;
  // functions not called are left out.
  Counts Calls() const {
    Counts c;
    for (const auto& k : counters_)
      if (k->count) c[k->name] += k->count;
    return c;
  }
  void Reset() {
    for (const auto& k : counters_) k->count = 0;
  }

 private:
  static constexpr size_t kStubBytes = 32;
  struct Counter {
    std::string name;
    volatile int64_t count = 0;
    ULONGLONG* slot = nullptr;
    ULONGLONG target = 0;
  };

  // mov rax, &count; lock inc qword [rax]; mov rax, target; jmp rax. RAX
  // carries no argument in the x64 calling convention, so the call reaches
  // the function unchanged.
  static void* Stub(unsigned char* s, volatile int64_t* Count, ULONGLONG Target) {
    const uint64_t count = reinterpret_cast<uint64_t>(Count), target = Target;
    s[0] = 0x48, s[1] = 0xB8;
    std::memcpy(s + 2, &count, 8);
    s[10] = 0xF0, s[11] = 0x48, s[12] = 0xFF, s[13] = 0x00;
    s[14] = 0x48, s[15] = 0xB8;
    std::memcpy(s + 16, &target, 8);
    s[24] = 0xFF, s[25] = 0xE0;
    return s;
  }
  static void Write(ULONGLONG* Slot, ULONGLONG Value) {
    DWORD old = 0;
    VirtualProtect(Slot, sizeof *Slot, PAGE_READWRITE, &old);
    *Slot = Value;
    VirtualProtect(Slot, sizeof *Slot, old, &old);
  }

  std::vector<std::unique_ptr<Counter>> counters_;
};

}  // namespace WindowCalls
