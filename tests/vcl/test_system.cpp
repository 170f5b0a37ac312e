/*
 * Exercises the runtime basics: set algebra, run-time class names and checked casts, assertion
 * errors, and guards that run or undo something when a scope ends. The tests are independent and
 * share just the small enum and the empty class declared first. Several throw on purpose, because
 * the behaviour during stack unwinding is what they check.
 */
#include <gtest/gtest.h>

#include "common/TestUtil.h"
#include "vcl/System.h"

namespace {
enum TColorChannel { ccRed, ccGreen, ccBlue, ccAlpha };
class TCellGraphic : public TObject {};
}  // namespace

TEST(Set, MembershipAndAlgebra) {
  Set<TColorChannel> a{ccRed, ccBlue};
  Set<TColorChannel> b{ccBlue, ccAlpha};
  EXPECT_TRUE(a.Contains(ccRed));
  EXPECT_FALSE(a.Contains(ccGreen));
  EXPECT_EQ((a + b), (Set<TColorChannel>{ccRed, ccBlue, ccAlpha}));
  EXPECT_EQ((a - b), (Set<TColorChannel>{ccRed}));
  EXPECT_EQ((a * b), (Set<TColorChannel>{ccBlue}));
  EXPECT_TRUE((a * b) <= a);
  EXPECT_TRUE(Set<TColorChannel>().Empty());
}

TEST(Object, ClassNameAndCasts) {
  TCellGraphic g;
  EXPECT_EQ(g.ClassName(), L"TCellGraphic");
  TObject* o = &g;
  EXPECT_TRUE(Is<TCellGraphic>(o));
  EXPECT_EQ(As<TCellGraphic>(o), &g);
  TObject plain;
  EXPECT_THROW(As<TCellGraphic>(&plain), EInvalidCast);
  // Null casts to null, while a live object of the wrong class raises.
  EXPECT_EQ(As<TCellGraphic>(static_cast<TObject*>(nullptr)), nullptr);
}

TEST(Exception, AssertCarriesPlatformText) {
  try {
    Assert(1 == 2);
    FAIL();
  } catch (const EAssertionFailed& e) {
    // With a start position of 0, rfind can match only at index 0, which makes this a prefix test.
    EXPECT_EQ(e.Message.rfind(L"Assertion fehlgeschlagen (", 0), 0u);
    EXPECT_NE(e.Message.find(L"Zeile"), UnicodeString::npos);
  }
}

TEST(ScopeGuard, CleansUpOnEveryWayOut) {
  int runs = 0;
  { auto g = ScopeExit([&] { ++runs; }); }
  EXPECT_EQ(runs, 1);
  EXPECT_THROW(
      {
        auto g = ScopeExit([&] { ++runs; });
        throw Exception(L"x");
      },
      Exception);
  EXPECT_EQ(runs, 2);
  {
    auto g = ScopeExit([&] { ++runs; });
    g.Dismiss();
  }
  EXPECT_EQ(runs, 2);

  bool updating = false;
  UnicodeString text = L"old";
  try {
    // Both guards are destroyed during unwinding, before the handler is entered, so the checks
    // after it see the old values.
    auto a = SetForScope(updating, true);
    auto b = SetForScope(text, L"new");
    EXPECT_TRUE(updating);
    EXPECT_EQ(text, L"new");
    throw Exception(L"x");
  } catch (const Exception&) {
  }
  EXPECT_FALSE(updating);
  EXPECT_EQ(text, L"old");
}

TEST(ScopeGuard, TheFirstExceptionWins) {
  // A clean-up that raises while an exception is on its way is dropped...
  try {
    // This guard fires while the body's exception is unwinding; letting a second one escape its
    // destructor would end in std::terminate.
    auto g = ScopeExit([] { throw Exception(L"clean-up"); });
    throw Exception(L"body");
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, L"body");
  }
  // ... and reaches the caller when the body ended normally.
  try {
    auto g = ScopeExit([] { throw Exception(L"clean-up"); });
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, L"clean-up");
  }
}
