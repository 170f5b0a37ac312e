/*
 * Supplies type names, exception texts and conversions between UTF-16 and byte strings. ClassName
 * goes through TypeNameOf, which demangles a name on first use and then serves it from a table
 * shared by all threads. The conversions call Windows twice, first for the size and then to fill
 * the buffer; they pass explicit lengths, so embedded zeros survive and no terminator is counted.
 */
#include "vcl/System.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <typeindex>
#include <unordered_map>

namespace {
UnicodeString Demangled(const std::type_info& ti) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> dem(abi::__cxa_demangle(ti.name(), nullptr, nullptr, &status),
                                             std::free);
  std::string name = (status == 0 && dem) ? dem.get() : ti.name();
  // Drop namespaces and template arguments: the class library knows plain names.
  auto lt = name.find('<');
  if (lt != std::string::npos) name.erase(lt);
  // The template arguments must be gone by now, or rfind could hit a "::" inside them:
  // ns::TList<ns::TItem> becomes ns::TList, then TList.
  auto colon = name.rfind("::");
  if (colon != std::string::npos) name.erase(0, colon + 2);
  return UnicodeString(name.begin(), name.end());
}
}  // namespace

const UnicodeString& TypeNameOf(const std::type_info& ti) {
  static std::shared_mutex lock;
  static std::unordered_map<std::type_index, UnicodeString> names;
  const std::type_index key(ti);
  {
    std::shared_lock<std::shared_mutex> read(lock);
    auto it = names.find(key);
    if (it != names.end()) return it->second;
  }
  UnicodeString name = Demangled(ti);
  std::unique_lock<std::shared_mutex> write(lock);
  // Another thread may have added the name between the two locks; emplace then keeps the first
  // entry. Entries are not erased and rehashing does not move them, so the reference outlives the
  // lock.
  return names.emplace(key, std::move(name)).first->second;
}

const UnicodeString& TObject::ClassName() const { return TypeNameOf(typeid(*this)); }

const char* Exception::what() const noexcept {
  // The text is kept in the object because the caller gets a bare pointer, valid until the next
  // what() call or the exception's end.
  what_ = WideToUtf8(Message);
  return what_.c_str();
}

void AssertFailed(const UnicodeString& msg, const char* file, int line) {
  UnicodeString text = msg.empty() ? UnicodeString(L"Assertion fehlgeschlagen") : msg;
  text += L" (" + AnsiToWide(file ? file : "") + L", Zeile " + std::to_wstring(line) + L")";
  throw EAssertionFailed(text);
}

std::string WideToUtf8(const UnicodeString& s) {
  if (s.empty()) return std::string();
  int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), (int)s.size(), nullptr, 0, nullptr, nullptr);
  std::string r(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, s.data(), (int)s.size(), r.data(), n, nullptr, nullptr);
  return r;
}

UnicodeString Utf8ToWide(const std::string& s) {
  if (s.empty()) return UnicodeString();
  int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), (int)s.size(), nullptr, 0);
  UnicodeString r(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), (int)s.size(), r.data(), n);
  return r;
}

AnsiString WideToAnsi(const UnicodeString& s, UINT codePage) {
  if (s.empty()) return AnsiString();
  int n = WideCharToMultiByte(codePage, 0, s.data(), (int)s.size(), nullptr, 0, nullptr, nullptr);
  AnsiString r(n, '\0');
  WideCharToMultiByte(codePage, 0, s.data(), (int)s.size(), r.data(), n, nullptr, nullptr);
  return r;
}

UnicodeString AnsiToWide(const AnsiString& s, UINT codePage) {
  if (s.empty()) return UnicodeString();
  int n = MultiByteToWideChar(codePage, 0, s.data(), (int)s.size(), nullptr, 0);
  UnicodeString r(n, L'\0');
  MultiByteToWideChar(codePage, 0, s.data(), (int)s.size(), r.data(), n);
  return r;
}
