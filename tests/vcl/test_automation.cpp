/*
 * Drives automation objects by name through the Ole helper functions and checks what arrives at
 * the object and what comes back. The fixture builds fake objects whose members are lambdas and
 * whose calls are written to a shared log, so a test can compare both the returned value and the
 * recorded call. Failures are told apart by exception class: unknown name, error raised by the
 * server, or error code from the system. Object creation is tested first through replaceable hooks
 * and then through the system with a registered server, which has to be set active before it can
 * be found running.
 */
#include <gtest/gtest.h>

#include "common/FakeAutomation.h"
#include "vcl/ComObjAuto.h"

using namespace FakeAuto;

namespace {

// {6B1F3C1E-2D47-4C55-9A1B-5E0F7A3D2C10}
const CLSID kServerId = {0x6b1f3c1e, 0x2d47, 0x4c55, {0x9a, 0x1b, 0x5e, 0x0f, 0x7a, 0x3d, 0x2c, 0x10}};

// Each test gets a fresh log. The objects share the pointer, so calls to the collection and to its
// parent land in one list in the order they happen.
struct Automation : ::testing::Test {
  std::shared_ptr<TLog> log = std::make_shared<TLog>();

  // An object with a value property, a method adding its arguments, an
  // indexed property, a strict collection and a method taking named
  // arguments.
  Variant MakeObject() {
    // Built first, because the parent's Items getter captures the finished collection as a
    // Variant.
    auto* items = NewObject(L"items", log);
    items->Member(L"Count", [](const TCall&) { return Variant(3); })
        ->Member(L"Item", [](const TCall& c) { return Variant(L"item " + VarToStr(c.Arg(0))); })
        ->Default(L"Item");
    const Variant itemsV = items->AsVariant();
    // The getter and the setter of Cell capture the same map, and the shared pointer keeps it
    // alive after MakeObject returns. The key is the text of both indexes joined by a comma.
    // Reading a cell that was not written adds an empty Variant.
    auto cells = std::make_shared<std::map<std::wstring, Variant>>();
    auto* o = NewObject(L"obj", log);
    o->Prop(L"Caption", L"start")
        ->Member(L"Add", [](const TCall& c) { return Variant(c.Arg(0).AsInteger() * 10 + c.Arg(1).AsInteger()); })
        ->Member(
            L"Cell", [cells](const TCall& c) { return (*cells)[Show(c.Arg(0)) + L"," + Show(c.Arg(1))]; },
            [cells](const TCall& c, const Variant& v) { (*cells)[Show(c.Arg(0)) + L"," + Show(c.Arg(1))] = v; })
        ->Member(L"Items", [itemsV](const TCall&) { return itemsV; }, nullptr, /*Strict=*/true)
        ->Member(L"Goto",
                 [](const TCall& c) {
                   UnicodeString s;
                   // The text follows the order of c.Named, not that of the call: What is passed
                   // before Name, yet the result is name=mark;what=-1;.
                   for (const auto& [n, v] : c.Named) s += n + L"=" + VarToStr(v) + L";";
                   return Variant(s);
                 })
        ->Member(L"Fail", [](const TCall&) -> Variant { throw TServerError{L"Das ging schief. "}; })
        ->Member(L"ReadOnly", [](const TCall&) { return Variant(1); })
        ->Default(L"Caption");
    return o->AsVariant();
  }
};

}  // namespace

TEST_F(Automation, PropertiesMethodsAndIndexesReachTheObjectByName) {
  const Variant o = MakeObject();
  // The lower-case name must find Caption, as member names are matched without regard to case.
  EXPECT_EQ(VarToStr(OlePropertyGet(o, L"caption")), L"start");
  OlePropertySet(o, L"Caption", L"changed");
  EXPECT_EQ(VarToStr(OlePropertyGet(o, L"Caption")), L"changed");
  EXPECT_EQ(VarToStr(OleDefaultValue(o)), L"changed");
  // A value that is no object has no default member and comes back as it is.
  EXPECT_EQ(OleDefaultValue(Variant(5)).AsInteger(), 5);
  // Positional arguments arrive in order.
  EXPECT_EQ(OleFunction(o, L"Add", {4, 2}).AsInteger(), 42);
  // Indexed property, written and read.
  OlePropertySet(o, L"Cell", {2, L"B"}, 7.5);
  EXPECT_EQ(OlePropertyGet(o, L"Cell", {2, L"B"}).AsDouble(), 7.5);
  // Named arguments by their names, after the positional ones.
  EXPECT_EQ(VarToStr(OleFunction(o, L"Goto", {OleNamed(L"What", -1), OleNamed(L"Name", L"mark")})),
            L"name=mark;what=-1;");
  EXPECT_EQ(log->back(), L"obj.Goto(name=mark, what=-1)");
  OleProcedure(o, L"Add", {1, 1});
  // OleProcedure returns nothing, so the log is the evidence that the call arrived with both
  // arguments.
  EXPECT_EQ(log->back(), L"obj.Add(1, 1)");
}

TEST_F(Automation, AnIndexOnAPropertyWithoutParametersGoesToItsDefaultMember) {
  const Variant o = MakeObject();
  // Items takes no index itself, so the 2 is applied to the collection it returns, whose default
  // member Item answers "item 2".
  EXPECT_EQ(VarToStr(OlePropertyGet(o, L"Items", {2})), L"item 2");
  EXPECT_EQ(OlePropertyGet(OlePropertyGet(o, L"Items"), L"Count").AsInteger(), 3);
  // However the index finds its way there, Item must run exactly once, since a repeated call could
  // repeat a side effect in a real server.
  EXPECT_EQ(std::count(log->begin(), log->end(), L"items.Item(2)"), 1);
}

TEST_F(Automation, ValuesKeepTheirKindsAndArraysCrossWhole) {
  Variant got;
  auto* o = NewObject(L"obj", log);
  // Echo keeps what the server received and also returns it, so both directions of the crossing
  // can be checked.
  o->Member(L"Echo", [&](const TCall& c) {
    got = c.Arg(0);
    return c.Arg(0);
  });
  const Variant ov = o->AsVariant();
  // The bounds come in pairs, low then high: rows 1 to 2 and columns 1 to 3, six elements in all.
  Variant a = VarArrayCreate({1, 2, 1, 3}, varVariant);
  VarArrayPut(a, L"x", {1, 1});
  VarArrayPut(a, 2.5, {2, 3});
  const Variant back = OleFunction(ov, L"Echo", {a});
  EXPECT_EQ(VarArrayHighBound(got, 1), 2);
  EXPECT_EQ(VarArrayHighBound(back, 2), 3);
  EXPECT_EQ(VarToStr(VarArrayGet(back, {1, 1})), L"x");
  EXPECT_EQ(VarArrayGet(back, {2, 3}).AsDouble(), 2.5);
  // This element was not assigned and must arrive empty, not as zero or as an empty string.
  EXPECT_TRUE(VarIsEmpty(VarArrayGet(back, {2, 2})));
  // The object comes last, so that got still holds it for the identity check after the loop.
  for (const Variant& v : {Variant(true), Variant(7), Variant(L"t"), Variant::Null(), ov}) {
    OleFunction(ov, L"Echo", {v});
    // Automation carries strings as BSTR, so a varUString arrives as varOleStr. The other kinds
    // arrive unchanged.
    EXPECT_EQ(got.Type(), v.Type() == varUString ? varOleStr : v.Type());
  }
  EXPECT_EQ(got.AsDispatch(), ov.AsDispatch());
}

TEST_F(Automation, FailuresRaiseTheirOwnExceptions) {
  const Variant o = MakeObject();
  try {
    OlePropertyGet(o, L"NoSuchThing");
    FAIL();
  } catch (const EOleSysError&) {
    // EOleSysError is caught ahead of the more general EOleError, which would otherwise take it as
    // well.
    FAIL() << "an unknown name is no system error";
  } catch (const EOleError& e) {
    EXPECT_EQ(e.Message, L"Methode 'NoSuchThing' wird vom Automatisierungsobjekt nicht unterstützt");
  }
  try {
    OleProcedure(o, L"Fail");
    FAIL();
  } catch (const EOleException& e) {
    // The server's text ends in a blank, which is trimmed from the message.
    EXPECT_EQ(e.Message, L"Das ging schief.");
    EXPECT_EQ(e.Source, L"obj");
    EXPECT_EQ(e.ErrorCode, E_FAIL);
  }
  try {
    OlePropertySet(o, L"ReadOnly", 2);
    FAIL();
  } catch (const EOleException&) {
    // EOleException is for errors the server describes itself. ReadOnly has no setter, so the
    // refusal is a bare error code and must arrive as EOleSysError.
    FAIL() << "the server raised nothing";
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.ErrorCode, DISP_E_MEMBERNOTFOUND);
    EXPECT_FALSE(e.Message.empty());
  }
  // Neither an empty Variant nor a number holds an object to call, so this fails before any name
  // is looked up.
  EXPECT_THROW(OlePropertyGet(Variant(), L"Caption"), EVariantInvalidOpError);
  EXPECT_THROW(OleFunction(Variant(3), L"Add"), EVariantInvalidOpError);
}

TEST_F(Automation, TheFactoryHooksServeObjectsByProgID) {
  std::vector<UnicodeString> asked;
  CreateOleObjectHook = [&](const UnicodeString& n) {
    asked.push_back(L"create " + n);
    return MakeObject();
  };
  GetActiveOleObjectHook = [&](const UnicodeString& n) -> Variant {
    asked.push_back(L"active " + n);
    throw EOleSysError(L"not running", MK_E_UNAVAILABLE);
  };
  // The hooks are global and capture locals by reference, so they must be cleared even when an
  // assertion leaves the test early.
  auto reset = ScopeExit([] {
    CreateOleObjectHook = nullptr;
    GetActiveOleObjectHook = nullptr;
  });
  EXPECT_EQ(VarToStr(OlePropertyGet(CreateOleObject(L"Some.Server"), L"Caption")), L"start");
  EXPECT_THROW(GetActiveOleObject(L"Some.Server"), EOleSysError);
  EXPECT_EQ(asked, (std::vector<UnicodeString>{L"create Some.Server", L"active Some.Server"}));
}

TEST(AutomationServer, AProgIDWithoutServerIsNotFound) {
  // With no hook set, both functions ask the system, and the unknown ProgID fails there with the
  // same code.
  for (auto make : {&CreateOleObject, &GetActiveOleObject}) {
    try {
      make(L"PtTest.NoSuchServer");
      FAIL();
    } catch (const EOleSysError& e) {
      EXPECT_EQ(e.ErrorCode, CO_E_CLASSSTRING);
      EXPECT_FALSE(e.Message.empty());
    }
  }
}

TEST(AutomationServer, ARegisteredServerIsCreatedAndFoundRunningThroughTheSystem) {
  auto log = std::make_shared<TLog>();
  // Counts the objects made and numbers their names, so the log tells which one was called.
  int made = 0;
  TRegisteredServer server(L"PtTest.Automation", kServerId, [&] {
    ++made;
    auto* o = NewObject(L"server" + std::to_wstring(made), log);
    o->Prop(L"Name", L"tiny server")->Method(L"Quit");
    return o->AsVariant();
  });
  ASSERT_EQ(server.Result, S_OK);
  const Variant app = CreateOleObject(L"PtTest.Automation");
  EXPECT_EQ(made, 1);
  EXPECT_EQ(VarToStr(OlePropertyGet(app, L"Name")), L"tiny server");
  OleProcedure(app, L"Quit");
  EXPECT_EQ(*log, (TLog{L"server1.Name", L"server1.Quit"}));

  // Not running until it says so.
  try {
    // An object that exists is not yet a running one: the lookup fails until SetActive has entered
    // it.
    GetActiveOleObject(L"PtTest.Automation");
    FAIL();
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.ErrorCode, MK_E_UNAVAILABLE);
  }
  ASSERT_EQ(server.SetActive(app), S_OK);
  const Variant running = GetActiveOleObject(L"PtTest.Automation");
  EXPECT_EQ(VarToStr(OlePropertyGet(running, L"Name")), L"tiny server");
  // The running object was fetched, not made anew, so the count stays at 1.
  EXPECT_EQ(made, 1);
}
