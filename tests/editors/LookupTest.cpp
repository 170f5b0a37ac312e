// The lookup list that completes what is typed, and the value and lookup
// history kept in an INI file or the registry between runs.
#include "EditorsTestUtil.h"

#include "vcl/IniFiles.h"
#include "vcl/Registry.h"
#include "vcl/SysUtils.h"

using namespace EditorsTest;
using namespace VuzEzod;

namespace {

// Covers the lookup list and the stored state of the typed edit. LookupForm is an EditForm with
// three entries and the focus already set, so tests can type at once and read the offered rows
// through Rows. The persistence tests work in pairs of forms: BuildEdit creates an edit inside the
// form's build step, freeing the form writes its state, and a second form or a direct look into
// the store shows what was kept.
struct LookupForm : EditForm {
  LookupForm() {
    edit->GetLookup()->Enabled = true;
    for (const wchar_t* s : {L"Berlin", L"Bern", L"Bonn"}) edit->GetLookup()->GetDisplayList()->Add(s);
    Focus();
  }
  // Returns the shown rows in list order. A hidden list gives an empty result, so comparing with
  // Rows{} means that nothing is on offer.
  std::vector<UnicodeString> Rows() {
    std::vector<UnicodeString> r;
    if (!edit->GetLookupVisible()) return r;
    TStrings* items = edit->GetLookupList()->GetItems();
    for (Integer i = 0; i < items->GetCount(); ++i) r.push_back(items->Get(i));
    return r;
  }
};

using Rows = std::vector<UnicodeString>;

}  // namespace

// One letter is not enough for this list, two are. Each later step selects both characters and
// types over them, so the value never grows beyond two.
TEST(TypedEditLookup, OffersMatchesOnceEnoughIsTyped) {
  LookupForm f;
  Type(f.edit, L"b");
  EXPECT_EQ(f.Rows(), Rows{});
  Type(f.edit, L"e");
  EXPECT_EQ(f.Rows(), (Rows{L"Berlin", L"Bern"}));
  Caret(f.edit, 0, 2);
  Type(f.edit, L"er");
  EXPECT_EQ(f.Rows(), Rows{}) << "a prefix match unless full-text search";
  f->SetFullTextSearch(true);
  Caret(f.edit, 0, 2);
  Type(f.edit, L"er");
  // With full-text search er is found inside Berlin and Bern, but not in Bonn.
  EXPECT_EQ(f.Rows(), (Rows{L"Berlin", L"Bern"}));
  f->GetLookup()->CaseSensitive = true;
  Caret(f.edit, 0, 2);
  Type(f.edit, L"BE");
  // With case taken into account BE no longer matches Be, although be did at the start.
  EXPECT_EQ(f.Rows(), Rows{});
}

// Typing be offers Berlin at row 0 and Bern at row 1. While the list is open, the arrow, Home,
// End, Enter and Escape keys work on the list and not on the text.
TEST(TypedEditLookup, KeysWalkTheListAndEnterAccepts) {
  LookupForm f;
  int selects = 0;
  f->OnLookupSelect = [&](TObject*, UnicodeString&) { ++selects; };
  Type(f.edit, L"be");
  ASSERT_TRUE(f->GetLookupVisible());
  EXPECT_EQ(f->GetLookupList()->GetItemIndex(), 0);
  Key(f.edit, VK_DOWN);
  EXPECT_EQ(f->GetLookupList()->GetItemIndex(), 1);
  Key(f.edit, VK_DOWN);
  EXPECT_EQ(f->GetLookupList()->GetItemIndex(), 1) << "stays on the last row";
  Key(f.edit, VK_HOME);
  EXPECT_EQ(f->GetLookupList()->GetItemIndex(), 0);
  Key(f.edit, VK_END);
  Key(f.edit, VK_RETURN);
  EXPECT_FALSE(f->GetLookupVisible());
  EXPECT_EQ(f->GetText(), L"Bern");
  EXPECT_EQ(selects, 1);
  EXPECT_TRUE(f->Focused());
  EXPECT_EQ(f->GetSelLength(), 4) << "the accepted value is selected";
  Caret(f.edit, 4);
  // Deletes the n and types it again, which brings the list back for the same value.
  Type(f.edit, L"\bn");
  ASSERT_TRUE(f->GetLookupVisible());
  Key(f.edit, VK_ESCAPE);
  EXPECT_FALSE(f->GetLookupVisible()) << "Escape hides the list";
  // Without an open list Escape would bring back the value from focus-in, so this key press must
  // end with the list.
  EXPECT_EQ(f->GetText(), L"Bern") << "... and leaves the value";
}

TEST(TypedEditLookup, ValuesAreShownAndAcceptedInsteadOfEntries) {
  LookupForm f;
  TLookupSettings* l = f->GetLookup();
  // Removes the entries of LookupForm, which have no values, so that the pairs added next stand at
  // the same index in both lists.
  l->GetDisplayList()->Clear();
  l->AddPair(L"Berlin", L"BE");
  l->AddPair(L"Bonn", L"BN");
  l->ShowValue = true;
  l->ValueSeparator = vsSquareBracket;
  int index = -1;
  f->OnLookupIndexSelect = [&](TObject*, Integer i, UnicodeString&) { index = i; };
  Type(f.edit, L"be");
  EXPECT_EQ(f.Rows(), Rows{L"Berlin [BE]"});
  Key(f.edit, VK_RETURN);
  EXPECT_EQ(f->GetText(), L"BE");
  // The index is that of the entry in the lookup settings: Berlin was the first pair added.
  EXPECT_EQ(index, 0);
  l->SearchValue = true;
  l->ShowValue = false;
  Caret(f.edit, 0, 2);
  // The typed bn matches the value BN, while the row shows only Bonn because values are no longer
  // displayed.
  Type(f.edit, L"bn");
  EXPECT_EQ(f.Rows(), Rows{L"Bonn"}) << "matched by its value";
}

// Only the text behind the last semicolon is looked up and replaced. Accepting adds another
// semicolon, so Bonn;Bern; is ten characters long and the caret waits at 10 for the next part.
TEST(TypedEditLookup, MultiValuesCompleteTheirLastPart) {
  LookupForm f;
  f->GetLookup()->Multi = true;
  f->SetText(L"Bonn;");
  Caret(f.edit, 5);
  Type(f.edit, L"be");
  EXPECT_EQ(f.Rows(), (Rows{L"Berlin", L"Bern"}));
  Key(f.edit, VK_DOWN);
  Key(f.edit, VK_RETURN);
  EXPECT_EQ(f->GetText(), L"Bonn;Bern;");
  EXPECT_EQ(f->GetSelStart(), 10);
}

TEST(TypedEditLookup, PopupSizeFollowsTheRows) {
  LookupForm f;
  TStringList* d = f->GetLookup()->GetDisplayList();
  d->Clear();
  for (int i = 0; i < 10; ++i) d->Add(L"Item " + IntToStr(i));
  Type(f.edit, L"it");
  ASSERT_EQ(f.Rows().size(), 10u);
  TListHintWindow* w = f->GetLookupWindow();
  Integer row = f->GetLookupList()->GetItemHeight();
  // Ten rows match, but the window is only four rows high plus 4 pixels, so the rest must be
  // scrolled to.
  EXPECT_EQ(w->GetHeight(), row * 4 + 4);
  HDC dc = GetDC(nullptr);
  // Measures with the lookup list's own font, since the window's width follows from it. The old
  // font has to be selected back before the device context is released.
  HGDIOBJ old = SelectObject(dc, f->GetLookup()->GetFont()->GetHandle());
  SIZE sz{};
  GetTextExtentPoint32W(dc, L"Item 0", 6, &sz);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // The text counts as at least 50 wide; 8 pixels and the width of a scroll bar come on top.
  EXPECT_EQ(w->GetWidth(), std::max<LONG>(sz.cx, 50) + 8 + GetSystemMetrics(SM_CXHSCROLL));
  RECT er;
  GetWindowRect(f->Handle(), &er);
  EXPECT_EQ(w->GetTop(), er.top + f->GetHeight() - 4) << "just below the edit";
}

TEST(TypedEditLookup, TheApplicationCanFillTheListAndChooseTheRow) {
  LookupForm f;
  f->OnLookupNeedData = [](TObject*, const UnicodeString& v, TStrings* list, Integer& index) {
    list->Add(v + L" (new)");
    // Chooses the row just added by its index at this moment, which no longer needs to hold once
    // the list is sorted.
    index = list->GetCount() - 1;
  };
  Type(f.edit, L"be");
  EXPECT_EQ(f.Rows(), (Rows{L"be (new)", L"Berlin", L"Bern"}));
  // The chosen row is found again after the list sorted itself.
  EXPECT_EQ(f->GetLookupList()->GetItems()->Get(f->GetLookupList()->GetItemIndex()), L"be (new)");
}

// The blanks around the name are dropped before it is stored, and it is added behind the three
// entries already there. Leaving a second time with the same value adds nothing.
TEST(TypedEditLookup, HistoryTakesValuesOnExit) {
  LookupForm f;
  f->GetLookup()->History = true;
  Type(f.edit, L"  Paris ");
  f.Leave();
  TStringList* d = f->GetLookup()->GetDisplayList();
  EXPECT_EQ(d->GetCount(), 4);
  EXPECT_EQ(d->Get(3), L"Paris");
  f.Focus();
  f.Leave();
  EXPECT_EQ(d->GetCount(), 4) << "once";
}

// ---- Persistence ----------------------------------------------------------------------

namespace {

// An edit built as a stored form builds it, so that it loads its persistent
// value; freeing the form saves it.
TVuzEzod* BuildEdit(TForm* form, const std::function<void(TVuzEzod*)>& setup) {
  TVuzEzod* e = nullptr;
  // Name and settings are given inside the build step, so they are in place when the edit loads
  // its value at the end of it.
  form->BuildForm([&] {
    e = new TVuzEzod(form);
    e->SetParent(form);
    e->SetName(L"Customer");
    setup(e);
  });
  form->SetBorderStyle(bsNone);
  form->Show();
  return e;
}

void History(TVuzEzod* e) {
  e->GetLookup()->Enabled = true;
  e->GetLookup()->History = true;
}

}  // namespace

// The first block writes the file by letting its form go out of scope; only after that is the file
// opened and checked. The value is stored with its prefix, and the history is numbered from 1, so
// LOOKUPDISPL3 is Crane.
TEST(TypedEditPersistence, IniFileKeepsValueAndHistory) {
  UnicodeString ini = TestUtil::TempDir() + L"\\edit.ini";
  auto setup = [&](TVuzEzod* e) {
    e->GetPersistence()->Enable = true;
    e->GetPersistence()->Key = ini;
    e->GetPersistence()->Section = L"Edits";
    e->SetPrefix(L"#");
    History(e);
  };
  {
    auto form = std::make_unique<TForm>(nullptr);
    TVuzEzod* e = BuildEdit(form.get(), setup);
    e->SetText(L"Acme");
    for (auto [d, v] : {std::pair{L"Acme", L"1"}, {L"Bolt", L""}, {L"Crane", L"3"}}) e->GetLookup()->AddPair(d, v);
  }
  TMemIniFile check(ini);
  EXPECT_EQ(check.ReadString(L"Edits", L"Customer", L""), L"#Acme");
  EXPECT_EQ(check.ReadInteger(L"Edits", L"LOOKUPCOUNT", 0), 3);
  EXPECT_EQ(check.ReadString(L"Edits", L"LOOKUPDISPL3", L""), L"Crane");
  EXPECT_EQ(check.ReadString(L"Edits", L"LOOKUPVAL3", L""), L"3");

  // Two rounds are needed because each form also saves when it is freed. If loading added to the
  // designed entry instead of replacing it, the count would be wrong in the first round and grow
  // in the second.
  for (int run = 0; run < 2; ++run) {
    auto form = std::make_unique<TForm>(nullptr);
    TVuzEzod* e = BuildEdit(form.get(), [&](TVuzEzod* x) {
      setup(x);
      x->GetLookup()->AddPair(L"Designed", L"D");  // an entry the form brought along
    });
    EXPECT_EQ(e->GetTextValue(), L"#Acme");
    TStringList* d = e->GetLookup()->GetDisplayList();
    TStringList* v = e->GetLookup()->GetValueList();
    ASSERT_EQ(d->GetCount(), 3) << "the stored history replaces, it does not pile up (run " << run << ")";
    ASSERT_EQ(v->GetCount(), 3) << "an empty value keeps its place";
    EXPECT_EQ(d->Get(2), L"Crane");
    // Bolt has no value, yet its empty entry must be kept, otherwise the 3 that belongs to Crane
    // would move up to Bolt.
    EXPECT_EQ(v->Get(1), L"");
    EXPECT_EQ(v->Get(2), L"3");
  }
}

TEST(TypedEditPersistence, DefaultsAreTheProgramsIniAndTheEditsName) {
  UnicodeString ini = ChangeFileExt(ParamStr(0), L".INI");
  // A file left by an earlier run would be loaded into the first form.
  DeleteFile(ini);
  {
    auto form = std::make_unique<TForm>(nullptr);
    TVuzEzod* e = BuildEdit(form.get(), [](TVuzEzod* x) { x->GetPersistence()->Enable = true; });
    e->SetText(L"kept");
    // Only Enable was set, so Key and Section must have been filled in by the edit itself.
    EXPECT_EQ(e->GetPersistence()->Key, ini);
    EXPECT_EQ(e->GetPersistence()->Section, L"Customer");
  }
  {
    TMemIniFile check(ini);
    // The edit's name serves twice, as the section and as the entry in it.
    EXPECT_EQ(check.ReadString(L"Customer", L"Customer", L""), L"kept");
  }
  // A stored "@" leaves the edit's own text.
  TIniFile(ini).WriteString(L"Customer", L"Customer", L"@");
  {
    auto form = std::make_unique<TForm>(nullptr);
    TVuzEzod* e = BuildEdit(form.get(), [](TVuzEzod* x) {
      x->GetPersistence()->Enable = true;
      x->SetText(L"own");
    });
    EXPECT_EQ(e->GetText(), L"own");
    e->GetPersistence()->Enable = false;
  }
  DeleteFile(ini);
}

TEST(TypedEditPersistence, RegistryKeepsValueAndHistory) {
  const UnicodeString key = L"Software\\TypedEditTests\\Persistence";
  // Removes what an aborted run may have left; the result is not looked at, because the key may
  // well not exist.
  RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
  auto setup = [&](TVuzEzod* e) {
    e->GetPersistence()->Enable = true;
    // The same settings as for a file, but Key now names a registry path and Section a part below
    // it.
    e->GetPersistence()->Location = plRegistry;
    e->GetPersistence()->Key = key;
    e->GetPersistence()->Section = L"Form1";
    History(e);
  };
  {
    auto form = std::make_unique<TForm>(nullptr);
    TVuzEzod* e = BuildEdit(form.get(), setup);
    e->SetText(L"Zeta");
    e->GetLookup()->AddPair(L"Zeta", L"Z");
    e->GetLookup()->AddPair(L"Eta", L"E");
  }
  {
    TRegistryIniFile check(key);
    EXPECT_EQ(check.ReadString(L"Form1", L"Customer", L""), L"Zeta");
    // The entries carry the same names as in the INI file.
    EXPECT_EQ(check.ReadInteger(L"Form1", L"LOOKUPCOUNT", 0), 2);
  }
  {
    auto form = std::make_unique<TForm>(nullptr);
    TVuzEzod* e = BuildEdit(form.get(), setup);
    EXPECT_EQ(e->GetText(), L"Zeta");
    ASSERT_EQ(e->GetLookup()->GetDisplayList()->GetCount(), 2);
    EXPECT_EQ(e->GetLookup()->GetDisplayList()->Get(1), L"Eta");
    EXPECT_EQ(e->GetLookup()->GetValueList()->Get(1), L"E");
    // Switched off before the form is freed, as the keys are deleted right after this block.
    e->GetPersistence()->Enable = false;
  }
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\TypedEditTests");
}

TEST(TypedEditPersistence, DamagedStoresReadAsDefaults) {
  UnicodeString ini = TestUtil::TempDir() + L"\\bad.ini";
  // The count claims 2147483647 entries, the largest value of a 32-bit integer, but only the first
  // one exists. Loading must neither run through all of them nor add blank ones, so exactly one
  // entry is expected.
  TestUtil::WriteFile(ini, "[S]\r\nLOOKUPCOUNT=2147483647\r\nLOOKUPDISPL1=One\r\nCustomer=v\r\n");
  auto form = std::make_unique<TForm>(nullptr);
  TVuzEzod* e = BuildEdit(form.get(), [&](TVuzEzod* x) {
    x->GetPersistence()->Enable = true;
    x->GetPersistence()->Key = ini;
    x->GetPersistence()->Section = L"S";
    History(x);
  });
  EXPECT_EQ(e->GetText(), L"v");
  EXPECT_EQ(e->GetLookup()->GetDisplayList()->GetCount(), 1);
  // The form is freed at the end of the test and then saves into a directory that does not exist.
  // No expectation follows: the test passes if this failure does not escape.
  e->GetPersistence()->Key = TestUtil::TempDir() + L"\\missing\\dir\\x.ini";
}
