// Basic types of the run-time library: integer and string aliases, sets,
// points and rectangles, the root object and the exception family.
#pragma once

#include <cstdint>
#include <string>
#include <exception>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "vcl/WinApi.h"

using Integer = int32_t;
using Cardinal = uint32_t;
using LongInt = int32_t;
using LongWord = uint32_t;
using ShortInt = int8_t;
using SmallInt = int16_t;
using Int64 = int64_t;
using UInt64 = uint64_t;
using Word = uint16_t;
using Byte = uint8_t;
using Boolean = bool;
using Single = float;
using Double = double;
using Extended = long double;
using Currency = double;
using NativeInt = intptr_t;
using NativeUInt = uintptr_t;
using Pointer = void*;
using WideChar = wchar_t;
using Char = wchar_t;
using AnsiChar = char;
using UnicodeString = std::wstring;
using String = std::wstring;
using WideString = std::wstring;
using AnsiString = std::string;
using RawByteString = std::string;
using UTF8String = std::string;
using TDateTime = double;  // days since 1899-12-30, fraction = time of day
using TDate = double;
using TTime = double;
using THandle = HANDLE;

// Pascal-style set over an enumeration (or any small integral type).
// N is the number of representable members, values 0..N-1.
template <class E, int N = 64>
class Set {
 public:
  Set() = default;
  Set(std::initializer_list<E> items) {
    for (E e : items) Include(e);
  }
  bool Contains(E e) const {
    const unsigned i = static_cast<unsigned>(e);
    return i < N && (bits_[i / 64] >> (i % 64)) & 1u;
  }
  Set& Include(E e) {
    const unsigned i = static_cast<unsigned>(e);
    if (i < N) bits_[i / 64] |= uint64_t(1) << (i % 64);
    return *this;
  }
  Set& Exclude(E e) {
    const unsigned i = static_cast<unsigned>(e);
    if (i < N) bits_[i / 64] &= ~(uint64_t(1) << (i % 64));
    return *this;
  }
  Set& operator<<(E e) { return Include(e); }
  Set& operator>>(E e) { return Exclude(e); }
  bool Empty() const {
    for (auto w : bits_)
      if (w) return false;
    return true;
  }
  void Clear() {
    for (auto& w : bits_) w = 0;
  }
  friend Set operator+(Set a, const Set& b) {
    for (int i = 0; i < kWords; ++i) a.bits_[i] |= b.bits_[i];
    return a;
  }
  friend Set operator-(Set a, const Set& b) {
    for (int i = 0; i < kWords; ++i) a.bits_[i] &= ~b.bits_[i];
    return a;
  }
  friend Set operator*(Set a, const Set& b) {
    for (int i = 0; i < kWords; ++i) a.bits_[i] &= b.bits_[i];
    return a;
  }
  Set& operator+=(const Set& b) { return *this = *this + b; }
  Set& operator-=(const Set& b) { return *this = *this - b; }
  Set& operator*=(const Set& b) { return *this = *this * b; }
  friend bool operator==(const Set& a, const Set& b) {
    for (int i = 0; i < kWords; ++i)
      if (a.bits_[i] != b.bits_[i]) return false;
    return true;
  }
  friend bool operator!=(const Set& a, const Set& b) { return !(a == b); }
  // a <= b: every member of a is in b.
  friend bool operator<=(const Set& a, const Set& b) { return (a - b).Empty(); }
  // Low 64 members as bits, for storage and streaming.
  uint64_t ToInt() const { return bits_[0]; }
  static Set FromInt(uint64_t v) {
    Set s;
    s.bits_[0] = v;
    return s;
  }

 private:
  static constexpr int kWords = (N + 63) / 64;
  uint64_t bits_[kWords] = {};
};

struct TPoint {
  LONG X = 0, Y = 0;
  TPoint() = default;
  TPoint(LONG x, LONG y) : X(x), Y(y) {}
  TPoint(const POINT& p) : X(p.x), Y(p.y) {}
  operator POINT() const { return POINT{X, Y}; }
  POINT* ptr() { return reinterpret_cast<POINT*>(this); }
  friend bool operator==(const TPoint& a, const TPoint& b) { return a.X == b.X && a.Y == b.Y; }
  friend bool operator!=(const TPoint& a, const TPoint& b) { return !(a == b); }
};
static_assert(sizeof(TPoint) == sizeof(POINT));

struct TRect {
  LONG Left = 0, Top = 0, Right = 0, Bottom = 0;
  TRect() = default;
  TRect(LONG l, LONG t, LONG r, LONG b) : Left(l), Top(t), Right(r), Bottom(b) {}
  TRect(const RECT& r) : Left(r.left), Top(r.top), Right(r.right), Bottom(r.bottom) {}
  operator RECT() const { return RECT{Left, Top, Right, Bottom}; }
  // For Win32 calls that take RECT*: the layouts are identical.
  RECT* ptr() { return reinterpret_cast<RECT*>(this); }
  const RECT* ptr() const { return reinterpret_cast<const RECT*>(this); }
  LONG Width() const { return Right - Left; }
  LONG Height() const { return Bottom - Top; }
  TPoint TopLeft() const { return TPoint(Left, Top); }
  TPoint BottomRight() const { return TPoint(Right, Bottom); }
  friend bool operator==(const TRect& a, const TRect& b) {
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
  }
  friend bool operator!=(const TRect& a, const TRect& b) { return !(a == b); }
};
static_assert(sizeof(TRect) == sizeof(RECT));

struct TSize {
  LONG cx = 0, cy = 0;
};

inline TRect Rect(LONG l, LONG t, LONG r, LONG b) { return TRect(l, t, r, b); }
inline TPoint Point(LONG x, LONG y) { return TPoint(x, y); }
inline TRect Bounds(LONG l, LONG t, LONG w, LONG h) { return TRect(l, t, l + w, t + h); }

// Root of the class hierarchy. ClassName() answers the class's own name
// (taken from the C++ type, so "TCellGraphic" for class TCellGraphic).
class TObject {
 public:
  TObject() = default;
  virtual ~TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  // Worked out once per class.
  const UnicodeString& ClassName() const;
  template <class T>
  bool InheritsFrom() const {
    return dynamic_cast<const T*>(this) != nullptr;
  }
  void Free() { delete this; }
};

// Name of a C++ type as the class library would print it (demangled, no namespace).
// Worked out once per type; the text lives as long as the program.
const UnicodeString& TypeNameOf(const std::type_info& ti);

// Exceptions. Message is UTF-16; what() gives it as UTF-8.
class Exception : public std::exception {
 public:
  explicit Exception(const UnicodeString& msg = UnicodeString()) : Message(msg) {}
  virtual ~Exception() = default;
  const char* what() const noexcept override;
  const UnicodeString& ClassName() const { return TypeNameOf(typeid(*this)); }
  UnicodeString Message;
  int HelpContext = 0;

 private:
  mutable std::string what_;
};

#define VCL_EXCEPTION(Name, Base)                                                \
  class Name : public Base {                                                     \
   public:                                                                       \
    explicit Name(const UnicodeString& msg = UnicodeString()) : Base(msg) {}    \
  }

VCL_EXCEPTION(EAbort, Exception);
VCL_EXCEPTION(EConvertError, Exception);
VCL_EXCEPTION(EListError, Exception);
VCL_EXCEPTION(EStringListError, EListError);
VCL_EXCEPTION(EInvalidCast, Exception);
VCL_EXCEPTION(EAbstractError, Exception);
VCL_EXCEPTION(EAssertionFailed, Exception);
VCL_EXCEPTION(EInOutError, Exception);
VCL_EXCEPTION(EStreamError, Exception);
VCL_EXCEPTION(EFilerError, EStreamError);
VCL_EXCEPTION(EReadError, EFilerError);
VCL_EXCEPTION(EWriteError, EFilerError);
VCL_EXCEPTION(EClassNotFound, EFilerError);
VCL_EXCEPTION(EFOpenError, EStreamError);
VCL_EXCEPTION(EFCreateError, EStreamError);
VCL_EXCEPTION(EResNotFound, Exception);
VCL_EXCEPTION(EInvalidOperation, Exception);
VCL_EXCEPTION(EInvalidGridOperation, Exception);
VCL_EXCEPTION(EInvalidOp, Exception);
VCL_EXCEPTION(EZeroDivide, Exception);
VCL_EXCEPTION(ERangeError, Exception);
VCL_EXCEPTION(EIntOverflow, Exception);
VCL_EXCEPTION(EOutOfResources, Exception);
VCL_EXCEPTION(EOSError, Exception);
VCL_EXCEPTION(EOleError, Exception);
// A failed OLE call; ErrorCode is its HRESULT.
class EOleSysError : public EOleError {
 public:
  explicit EOleSysError(const UnicodeString& msg = UnicodeString(), HRESULT AErrorCode = E_FAIL)
      : EOleError(msg), ErrorCode(AErrorCode) {}
  HRESULT ErrorCode;
};
// An exception an automation server raised, with its source and help file.
class EOleException : public EOleSysError {
 public:
  explicit EOleException(const UnicodeString& msg = UnicodeString(), HRESULT AErrorCode = E_FAIL,
                         const UnicodeString& ASource = UnicodeString(),
                         const UnicodeString& AHelpFile = UnicodeString())
      : EOleSysError(msg, AErrorCode), Source(ASource), HelpFile(AHelpFile) {}
  UnicodeString Source, HelpFile;
};
VCL_EXCEPTION(ERegistryException, Exception);
VCL_EXCEPTION(EPrinter, Exception);
VCL_EXCEPTION(EInvalidGraphic, Exception);
VCL_EXCEPTION(EInvalidGraphicOperation, Exception);
VCL_EXCEPTION(EComponentError, Exception);
// A document the XML parser refused: its error code (the parser's, or
// E_FAIL for what the component's own checks refuse; 0 for a file that
// cannot be read) and line (0 when unknown) beside the message.
class EDOMParseError : public Exception {
 public:
  explicit EDOMParseError(const UnicodeString& msg = UnicodeString(), Integer ACode = 0, Integer ALine = 0)
      : Exception(msg), ErrorCode(ACode), Line(ALine) {}
  Integer ErrorCode;
  Integer Line;
};
VCL_EXCEPTION(EXMLDocError, Exception);
VCL_EXCEPTION(EThread, Exception);

// "as" cast: a failed cast raises EInvalidCast like the class library's.
template <class T, class U>
T* As(U* p) {
  if (!p) return nullptr;
  T* r = dynamic_cast<T*>(p);
  if (!r) throw EInvalidCast(L"Ungültige Typumwandlung");
  return r;
}
template <class T, class U>
bool Is(const U* p) {
  return p && dynamic_cast<const T*>(p) != nullptr;
}

// Assert with the platform's text ("Assertion fehlgeschlagen (file, Zeile n)").
void AssertFailed(const UnicodeString& msg, const char* file, int line);
#define Assert(cond, ...) \
  ((cond) ? (void)0 : ::AssertFailed(UnicodeString(__VA_ARGS__), __FILE__, __LINE__))

// UTF-16 <-> UTF-8 / ANSI helpers used at the edges (what(), files).
std::string WideToUtf8(const UnicodeString& s);
UnicodeString Utf8ToWide(const std::string& s);
AnsiString WideToAnsi(const UnicodeString& s, UINT codePage = CP_ACP);
UnicodeString AnsiToWide(const AnsiString& s, UINT codePage = CP_ACP);

template <class T>
inline T Min(T a, T b) { return b < a ? b : a; }
template <class T>
inline T Max(T a, T b) { return a < b ? b : a; }

// Runs a clean-up when the scope ends, also when it ends by an exception, as
// a try/finally block would:
//   FUpdating = true;
//   auto done = ScopeExit([&] { FUpdating = false; });
// Dismiss() cancels the clean-up. An exception the clean-up raises while
// another one is already on its way is dropped (the first one wins); on a
// normal exit it propagates.
template <class F>
class [[nodiscard]] TScopeExit {
 public:
  explicit TScopeExit(F f) : f_(std::move(f)), uncaught_(std::uncaught_exceptions()) {}
  TScopeExit(TScopeExit&& o) noexcept(std::is_nothrow_move_constructible_v<F>)
      : f_(std::move(o.f_)), uncaught_(o.uncaught_), active_(o.active_) {
    o.active_ = false;
  }
  TScopeExit(const TScopeExit&) = delete;
  TScopeExit& operator=(const TScopeExit&) = delete;
  ~TScopeExit() noexcept(false) {
    if (!active_) return;
    if (std::uncaught_exceptions() > uncaught_) {
      try {
        f_();
      } catch (...) {
      }
    } else {
      f_();
    }
  }
  void Dismiss() { active_ = false; }

 private:
  F f_;
  int uncaught_;
  bool active_ = true;
};
template <class F>
[[nodiscard]] TScopeExit<F> ScopeExit(F f) {
  return TScopeExit<F>(std::move(f));
}

// Gives Var the value Value for the rest of the scope and its old value back
// at the end (also on an exception):
//   auto guard = SetForScope(FInSizeChange, true);
template <class T, class U>
[[nodiscard]] auto SetForScope(T& Var, U&& Value) {
  T old = std::move(Var);
  Var = std::forward<U>(Value);
  return ScopeExit([&Var, old = std::move(old)]() mutable { Var = std::move(old); });
}
