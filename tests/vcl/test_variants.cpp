/*
 * Exercises Variant from creation to exchange with OLE: which kind a value gets, how it converts
 * and compares, which exception a failure raises, how interfaces are counted and how arrays are
 * addressed. Tests whose results depend on number or date text pin German settings first, because
 * both parsing and printing follow them. CountingUnknown makes copies and releases of an interface
 * visible as a number. Where a VARIANT receives allocated content it is released with
 * VariantClear, after the needed value has been read or copied.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/PinnedSettings.h"
#include "test_raises_util.h"
#include "vcl/DateUtils.h"
#include "vcl/Variants.h"

namespace {

// A COM object that only counts its references.
struct CountingUnknown : IUnknown {
  // Starts at 1 for the reference the test itself holds.
  LONG Refs = 1;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (riid == IID_IUnknown) {
      *ppv = this;
      // The pointer handed out counts as a new reference, which the receiver has to release. For
      // other interfaces COM wants the pointer nulled along with the error.
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++Refs; }
  // Does not delete at zero: the object lives on the test's stack and must outlive each Variant
  // that holds it.
  ULONG STDMETHODCALLTYPE Release() override { return --Refs; }
};

}  // namespace

TEST(Variants, EachValueKeepsItsKind) {
  struct Case {
    Variant v;
    // Extended has no kind of its own and is stored as a double. Wide text becomes varUString
    // while an AnsiString stays varString. Currency, dates and error codes come from named
    // functions, since a plain number passed to the constructor gets a numeric kind.
    TVarType type;
  } cases[] = {
      {Variant(), varEmpty},
      {Variant::Null(), varNull},
      {Variant(42), varInteger},
      {Variant(Int64(1) << 40), varInt64},
      {Variant(UInt64(7)), varUInt64},
      {Variant(Byte(7)), varByte},
      {Variant(Word(7)), varWord},
      {Variant(SmallInt(-7)), varSmallint},
      {Variant(Cardinal(7)), varLongWord},
      {Variant(1.5f), varSingle},
      {Variant(1.5), varDouble},
      {Variant(Extended(1.5)), varDouble},
      {Variant::FromCurrency(1.5), varCurrency},
      {Variant::FromDateTime(45000.5), varDate},
      {Variant(true), varBoolean},
      {Variant(L"abc"), varUString},
      {Variant(UnicodeString(L"abc")), varUString},
      {Variant(AnsiString("abc")), varString},
      {Variant::FromError(DISP_E_PARAMNOTFOUND), varError},
  };
  for (const auto& c : cases) EXPECT_EQ(VarType(c.v), c.type) << WideToUtf8(VarTypeAsText(c.type));
  EXPECT_TRUE(VarIsEmpty(Variant()));
  EXPECT_TRUE(VarIsNull(Null()));
  // Empty and Null are different states: one was never set, the other says there is no value.
  EXPECT_FALSE(VarIsNull(Variant()));
  EXPECT_TRUE(VarIsClear(Unassigned()));
  // A dispatch variant that holds no object counts as clear too.
  EXPECT_TRUE(VarIsClear(Variant().AsType(varDispatch)));
  EXPECT_TRUE(VarIsStr(Variant(AnsiString("x"))));
  EXPECT_TRUE(VarIsOrdinal(Variant(true)));
  // Currency counts as a float, but a date is not numeric although it is made from a number.
  EXPECT_TRUE(VarIsFloat(Variant::FromCurrency(1)));
  EXPECT_FALSE(VarIsNumeric(Variant::FromDateTime(1)));
  EXPECT_TRUE(VarIsType(Variant(1.5), {varSingle, varDouble}));
}

TEST(Variants, ConversionsFollowTheSettingsInForce) {
  PinnedFormatSettings pin(GermanSettings());
  // Text of each kind.
  struct Text {
    Variant v;
    // Currency is rounded to four decimals, so 1.23456 prints as "1,2346". A single prints with
    // its own few digits, not with the tail that 0.1f shows as a double. True and False stay
    // English under German settings.
    const wchar_t* text;
  } texts[] = {
      {Variant(), L""},
      {Variant(-12), L"-12"},
      {Variant(UInt64(18446744073709551615ull)), L"18446744073709551615"},
      {Variant(2.5), L"2,5"},
      {Variant(0.1f), L"0,1"},
      {Variant::FromCurrency(1.23456), L"1,2346"},
      {Variant(true), L"True"},
      {Variant(false), L"False"},
      {Variant::FromDateTime(EncodeDate(2024, 2, 1) + EncodeTime(10, 30, 0, 0)), L"01.02.2024 10:30:00"},
      {Variant(AnsiString("abc")), L"abc"},
  };
  for (const auto& t : texts) EXPECT_EQ(VarToStr(t.v), t.text);

  // Numbers from each kind; floats round halves to even, true is -1.
  struct Number {
    Variant v;
    // Text is read as a number first and then rounded, so "2,5" gives 2 just like 2.5. Blanks
    // around it are allowed, a dollar sign marks hexadecimal ("$10" is 16), and the word "false"
    // reads as 0.
    Integer i;
    double d;
  } numbers[] = {
      {Variant(), 0, 0},
      {Variant(2.5), 2, 2.5},
      {Variant(3.5), 4, 3.5},
      {Variant(-2.5), -2, -2.5},
      {Variant(true), -1, -1},
      {Variant(L" 7 "), 7, 7},
      {Variant(L"$10"), 16, 16},
      {Variant(L"2,5"), 2, 2.5},
      {Variant(L"false"), 0, 0},
      {Variant::FromCurrency(-1.5), -2, -1.5},
  };
  for (const auto& n : numbers) {
    EXPECT_EQ(n.v.AsInteger(), n.i) << WideToUtf8(VarToStr(n.v));
    EXPECT_EQ(n.v.AsDouble(), n.d) << WideToUtf8(VarToStr(n.v));
  }
  EXPECT_TRUE(Variant(L"TRUE").AsBoolean());
  // Any number but zero is true. Going through an integer would be wrong here, as 0.5 rounds to 0.
  EXPECT_TRUE(Variant(L"0,5").AsBoolean());
  EXPECT_FALSE(Variant(0).AsBoolean());
  EXPECT_EQ(Variant(L"01.02.2024").AsDateTime(), EncodeDate(2024, 2, 1));
  // Scaled by 10000 this is 20000.5, which goes to the even 20000.
  EXPECT_EQ(Variant(2.00005).AsCurrency(), 2.0);  // four decimals, half to even
  EXPECT_EQ(Variant(L"1,5").AsType(varDouble).AsDouble(), 1.5);
  EXPECT_EQ(VarType(Variant(300).AsType(varWord)), varWord);
  EXPECT_EQ(VarType(Variant(12).AsType(varUString)), varUString);
  // The default stands in for Null. VarToStr turns Null into empty text, while AsString on Null
  // raises, as the next test shows.
  EXPECT_EQ(VarToStrDef(Null(), L"-"), L"-");
  EXPECT_EQ(VarToStr(Null()), L"");
}

TEST(Variants, FailedConversionsRaiseThePlatformTexts) {
  PinnedFormatSettings pin(GermanSettings());
  EXPECT_EQ(MessageOf<EVariantTypeCastError>([] { Variant(L"abc").AsInteger(); }),
            L"Variante des Typs (UnicodeString) konnte nicht in Typ (Integer) konvertiert werden");
  EXPECT_EQ(MessageOf<EVariantTypeCastError>([] { Null().AsDouble(); }),
            L"Variante des Typs (Null) konnte nicht in Typ (Double) konvertiert werden");
  // The dot is not the decimal separator in the pinned settings, so this text is no number.
  EXPECT_EQ(MessageOf<EVariantTypeCastError>([] { Variant(L"1.5").AsDouble(); }),
            L"Variante des Typs (UnicodeString) konnte nicht in Typ (Double) konvertiert werden");
  EXPECT_EQ(MessageOf<EVariantTypeCastError>([] { Variant(L"morgen").AsDateTime(); }),
            L"Variante des Typs (UnicodeString) konnte nicht in Typ (Date) konvertiert werden");
  EXPECT_EQ(MessageOf<EVariantTypeCastError>([] { Variant::FromError(E_FAIL).AsString(); }),
            L"Variante des Typs (Error) konnte nicht in Typ (UnicodeString) konvertiert werden");
  EXPECT_EQ(MessageOf<EVariantTypeCastError>([] { Null().AsString(); }),
            L"Variante des Typs (Null) konnte nicht in Typ (UnicodeString) konvertiert werden");
  // 2 to the 40th is a valid number that does not fit, so this is an overflow and not a cast
  // error.
  EXPECT_EQ(MessageOf<EVariantOverflowError>([] { Variant(Int64(1) << 40).AsInteger(); }),
            L"Überlauf bei Konvertierung einer Variante des Typs (Int64) in Typ (Integer)");
  EXPECT_EQ(MessageOf<EVariantOverflowError>([] { Variant(300).AsType(varByte); }),
            L"Überlauf bei Konvertierung einer Variante des Typs (Integer) in Typ (Byte)");
  EXPECT_THROW(Variant(1e300).AsInt64(), EVariantOverflowError);
  // Not-a-number counts as an overflow as well.
  EXPECT_THROW(Variant(NAN).AsInteger(), EVariantOverflowError);
  // A negative value is refused and does not wrap to a large unsigned one.
  EXPECT_THROW(Variant(-1).AsType(varUInt64), EVariantOverflowError);
  EXPECT_THROW(Variant(1e300).AsCurrency(), EVariantOverflowError);
  // A type code that does not exist has its own exception, apart from a known type that cannot be
  // reached.
  EXPECT_THROW(Variant(1).AsType(0x0FFF), EVariantBadVarTypeError);
  EXPECT_THROW(Variant(1).AsDispatch(), EVariantTypeCastError);
}

TEST(Variants, ComparisonByKind) {
  PinnedFormatSettings pin(GermanSettings());
  struct Case {
    // 2 to the 62nd and its successor are the same double, so two integers must be compared as
    // integers. 2 to the 63rd has the bits of a negative Int64, so the unsigned kind must be
    // respected against -1. Empty equals 0, empty text and false, but Null equals none of them.
    Variant a, b;
    TVariantRelationship r;
  } cases[] = {
      {Variant(1), Variant(2.5), vrLessThan},
      {Variant(Int64(1) << 62), Variant((Int64(1) << 62) + 1), vrLessThan},
      {Variant(UInt64(1) << 63), Variant(-1), vrGreaterThan},
      {Variant(L"10"), Variant(9), vrGreaterThan},  // a number against a text: as numbers
      {Variant(L"10"), Variant(L"9"), vrLessThan},  // two texts: as texts
      {Variant(L"abc"), Variant(L"abc"), vrEqual},
      {Variant(), Variant(0), vrEqual},
      {Variant(), Variant(L""), vrEqual},
      {Variant(), Variant(false), vrEqual},
      {Variant(false), Variant(true), vrLessThan},
      {Variant(true), Variant(-1), vrEqual},
      {Null(), Null(), vrEqual},
      {Null(), Variant(), vrNotEqual},
      {Null(), Variant(0), vrNotEqual},
      {Variant::FromDateTime(EncodeDate(2024, 2, 1)), Variant(L"02.02.2024"), vrLessThan},
      {Variant::FromCurrency(1.5), Variant(1.5), vrEqual},
  };
  for (const auto& c : cases)
    EXPECT_EQ(VarCompareValue(c.a, c.b), c.r) << WideToUtf8(VarToStr(c.a)) << " vs " << WideToUtf8(VarToStr(c.b));
  EXPECT_TRUE(Variant(3) == 3);
  EXPECT_TRUE(Variant(L"a") != Variant(L"b"));
  // Against Null the result is only "not equal", so both < and >= are false. Code must not take
  // the failure of one for the other.
  EXPECT_FALSE(Null() < Variant(1));
  EXPECT_FALSE(Null() >= Variant(1));
  // Text that is no number raises when compared with a number; it does not simply count as
  // different.
  EXPECT_THROW((void)(Variant(L"abc") == Variant(1)), EVariantTypeCastError);
  EXPECT_THROW((void)(VarArrayCreate({0, 1}, varVariant) == Variant(1)), EVariantInvalidOpError);
}

TEST(Variants, OleRoundTripKeepsTypeAndValue) {
  // Declared before the samples, so it is destroyed after the Variant that refers to it.
  CountingUnknown unk;
  const Variant samples[] = {
      Variant(),          Null(),          Variant(SmallInt(-3)),      Variant(-70000),
      Variant(1.25f),     Variant(1e-300), Variant::FromCurrency(-1.2345),
      Variant::FromDateTime(45000.25), Variant(UnicodeString(L"a\0b", 3)),             Variant(true),
      Variant(ShortInt(-5)), Variant(Byte(200)), Variant(Word(60000)), Variant(Cardinal(4000000000u)),
      Variant(Int64(-1) << 50), Variant(UInt64(1) << 63), Variant::FromError(DISP_E_PARAMNOTFOUND),
      Variant(&unk),
  };
  for (const Variant& s : samples) {
    VARIANT o;
    VariantInit(&o);
    s.ToOle(o);
    Variant back = Variant::FromOle(o);
    // Cleared before the comparison, so the Variant read back must own its content.
    VariantClear(&o);
    // OLE has one string type, so a varUString returns as varOleStr. The sample with a zero
    // character inside shows that its length survives.
    EXPECT_EQ(VarType(back), VarType(s) == varUString ? varOleStr : VarType(s)) << WideToUtf8(VarTypeAsText(VarType(s)));
    EXPECT_EQ(VarCompareValue(back, s), vrEqual) << WideToUtf8(VarTypeAsText(VarType(s)));
  }
  // The OLE encodings the other side expects.
  VARIANT o;
  VariantInit(&o);
  Variant(true).ToOle(o);
  EXPECT_EQ(o.vt, VT_BOOL);
  // True is -1 in OLE, not 1.
  EXPECT_EQ(o.boolVal, VARIANT_TRUE);
  Variant::FromCurrency(1.2345).ToOle(o);
  EXPECT_EQ(o.vt, VT_CY);
  // OLE currency is a whole number scaled by 10000.
  EXPECT_EQ(o.cyVal.int64, 12345);
  Variant(AnsiString("x")).ToOle(o);
  ASSERT_EQ(o.vt, VT_BSTR);
  EXPECT_EQ(UnicodeString(o.bstrVal), L"x");
  // The boolean and the currency held here before owned nothing; the string does.
  VariantClear(&o);
  // By-reference values are read through.
  LONG target = 17;
  VARIANT ref;
  VariantInit(&ref);
  // The value lies in the variable pointed to, which must still exist when it is read.
  ref.vt = VT_BYREF | VT_I4;
  ref.plVal = &target;
  EXPECT_EQ(Variant::FromOle(ref).AsInteger(), 17);
  VARIANT odd;
  VariantInit(&odd);
  // A record has no counterpart among the kinds and is refused.
  odd.vt = VT_RECORD;
  EXPECT_THROW(Variant::FromOle(odd), EVariantBadVarTypeError);
}

TEST(Variants, InterfacesAreCountedOncePerVariant) {
  CountingUnknown unk;
  {
    Variant a(&unk);
    EXPECT_EQ(VarType(a), varUnknown);
    // One reference for the test and one for the Variant.
    EXPECT_EQ(unk.Refs, 2);
    Variant b = a;
    EXPECT_EQ(unk.Refs, 3);
    Variant c = std::move(b);
    // Moving passes the reference on, so the count stays. The emptied source can be assigned
    // again.
    EXPECT_EQ(unk.Refs, 3);
    b = Variant(1);
    c = a;
    // The assignment takes a new reference and gives up the old one to the same object, so three
    // remain: the test, a and c.
    EXPECT_EQ(unk.Refs, 3);
    EXPECT_EQ(a.AsUnknown(), &unk);
    EXPECT_TRUE(a == c);
  }
  // Each reference taken was given back, which also shows that AsUnknown left none behind.
  EXPECT_EQ(unk.Refs, 1);
}

TEST(Variants, TwoDimensionalArrays) {
  // Three rows by two columns, 1-based, as a spreadsheet range gives them.
  Variant a = VarArrayCreate({1, 3, 1, 2}, varVariant);
  EXPECT_EQ(VarType(a), varArray | varVariant);
  EXPECT_TRUE(VarIsArray(a));
  EXPECT_EQ(VarArrayDimCount(a), 2);
  // Dimensions are numbered from 1. The bounds given at creation are pairs of low and high, first
  // dimension first.
  EXPECT_EQ(VarArrayLowBound(a, 1), 1);
  EXPECT_EQ(VarArrayHighBound(a, 1), 3);
  EXPECT_EQ(VarArrayHighBound(a, 2), 2);
  // Cells of a new variant array are Empty until they are set.
  EXPECT_TRUE(VarIsEmpty(VarArrayGet(a, {1, 1})));
  // Each value spells its own cell, row 2 and column 1 being 21, so mixed-up indexes show at once.
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 2; ++c) VarArrayPut(a, Variant(r * 10 + c), {r, c});
  VarArrayPut(a, Variant(L"text"), {3, 2});
  EXPECT_EQ(VarArrayGet(a, {2, 1}).AsInteger(), 21);
  EXPECT_EQ(VarArrayGet(a, {3, 2}).AsString(), L"text");
  // The OLE array addresses the same cells: the first index is the first dimension.
  VARIANT o;
  VariantInit(&o);
  a.ToOle(o);
  ASSERT_EQ(o.vt, VT_ARRAY | VT_VARIANT);
  // Row 2, column 1. With the dimensions swapped the read would give 12.
  LONG idx[2] = {2, 1};
  VARIANT e;
  VariantInit(&e);
  ASSERT_EQ(SafeArrayGetElement(o.parray, idx, &e), S_OK);
  EXPECT_EQ(e.lVal, 21);
  // The element was fetched as a copy and is released apart from the array.
  VariantClear(&e);
  Variant back = Variant::FromOle(o);
  VariantClear(&o);
  EXPECT_EQ(VarArrayGet(back, {1, 2}).AsInteger(), 12);
  // Copies are independent.
  Variant copy = a;
  VarArrayPut(copy, Variant(0), {1, 1});
  EXPECT_EQ(VarArrayGet(a, {1, 1}).AsInteger(), 11);
  // Typed arrays convert on the way in.
  Variant ints = VarArrayCreate({0, 4}, varInteger);
  VarArrayPut(ints, Variant(L"42"), {4});
  // The text was converted to the element type when stored, so a number comes out.
  EXPECT_EQ(VarType(VarArrayGet(ints, {4})), varInteger);
  EXPECT_EQ(VarArrayGet(ints, {4}).AsInteger(), 42);
  Variant texts = VarArrayCreate({0, 1}, varOleStr);
  VarArrayPut(texts, Variant(5), {1});
  EXPECT_EQ(VarArrayGet(texts, {1}).AsString(), L"5");

  // Outside the bounds, too few indexes and a dimension that does not exist all raise the same
  // exception.
  EXPECT_THROW(VarArrayGet(a, {4, 1}), EVariantBadIndexError);
  EXPECT_THROW(VarArrayGet(a, {1}), EVariantBadIndexError);
  EXPECT_THROW(VarArrayHighBound(a, 3), EVariantBadIndexError);
  EXPECT_THROW(VarArrayGet(Variant(1), {0}), EVariantNotArrayError);
  // The upper bound may not lie below the lower one, so an array without elements cannot be made
  // this way. The next two fail on an unpaired bound and on an element type that holds no value.
  EXPECT_THROW(VarArrayCreate({1, 0}, varVariant), EVariantArrayCreateError);
  EXPECT_THROW(VarArrayCreate({1, 2, 3}, varVariant), EVariantArrayCreateError);
  EXPECT_THROW(VarArrayCreate({0, 1}, varNull), EVariantArrayCreateError);
  EXPECT_THROW(Variant(1).AsType(varVariant).AsType(varArray), EVariantBadVarTypeError);
}
