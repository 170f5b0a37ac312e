// Persistent objects, component ownership and notifications, the class
// registry and collections.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "test_raises_util.h"
#include "vcl/Classes.h"

namespace {

// A component that writes what happens to it into a shared log.
struct Event {
  // Names are kept as text and not as pointers, so an entry can still be read after its components
  // are freed.
  std::wstring receiver;
  std::wstring subject;
  TOperation op;
  bool operator==(const Event& o) const { return receiver == o.receiver && subject == o.subject && op == o.op; }
  // googletest finds this function by argument lookup and prints events as text when a comparison
  // fails.
  friend void PrintTo(const Event& e, std::ostream* os) {
    *os << WideToUtf8(e.receiver) << "<-" << WideToUtf8(e.subject) << (e.op == opInsert ? " insert" : " remove");
  }
};
std::vector<Event> gEvents;
// One entry per destroyed component: its name, then + if csDestroying was already set when its
// destructor began, else -.
std::vector<std::wstring> gDestroyed;
// Addresses of the TLogged objects that exist at the moment. ComponentTest does not clear the set,
// as each destructor takes its own entry out.
std::set<const void*> gAlive;
int gCallsOnDeadObjects = 0;

class TLogged : public TComponent {
 public:
  TLogged(TComponent* AOwner, const wchar_t* name, bool callInherited = true)
      : TComponent(AOwner), callInherited_(callInherited) {
    // The base constructor has already joined the owner at this point, so an insert event from
    // construction would carry an empty name. The tests clear gEvents once their components are
    // built.
    SetName(name);
    gAlive.insert(this);
  }
  ~TLogged() override {
    // Read here because the base destructor runs later. A component deleted directly does not have
    // the flag yet, while one freed by its owner does.
    destroyingSeen = GetComponentState().Contains(csDestroying);
    gDestroyed.push_back(GetName() + (destroyingSeen ? L"+" : L"-"));
    gAlive.erase(this);
  }
  void Notification(TComponent* AComponent, TOperation Operation) override {
    // This check stands before any use of a member, since the members of a destroyed object must
    // not be read.
    if (!gAlive.count(this)) {
      ++gCallsOnDeadObjects;
      return;
    }
    // Logged before the inherited call, which passes the news on to owned components. The
    // receiver's entry therefore precedes theirs.
    gEvents.push_back({GetName(), AComponent ? AComponent->GetName() : L"?", Operation});
    if (callInherited_) TComponent::Notification(AComponent, Operation);
  }
  bool destroyingSeen = false;

 private:
  // False imitates a component that overrides Notification without calling the base class.
  bool callInherited_;
};

class ComponentTest : public testing::Test {
 protected:
  void SetUp() override {
    gEvents.clear();
    gDestroyed.clear();
    gCallsOnDeadObjects = 0;
  }
};

}  // namespace

TEST_F(ComponentTest, OwnerFreesWhatItOwnsAndMarksItDestroying) {
  auto* form = new TLogged(nullptr, L"Form");
  auto* panel = new TLogged(form, L"Panel");
  auto* button = new TLogged(panel, L"Button");
  new TLogged(form, L"Label");
  EXPECT_EQ(form->GetComponentCount(), 2);
  EXPECT_EQ(form->GetComponents(0), panel);
  EXPECT_EQ(panel->GetOwner(), form);
  EXPECT_EQ(button->GetComponentIndex(), 0);
  // Two components are owned, so 0 and 1 are the valid indexes and 2 is the first one out of
  // range.
  EXPECT_THROW(form->GetComponents(2), EListError);
  gEvents.clear();

  // The form logs itself before its base destructor frees what it owns, hence Form first and
  // without the flag. Label was added last and goes next. Panel then logs itself before its own
  // base destructor frees Button.
  delete form;
  // Everything went, last owned first; each saw csDestroying already set.
  EXPECT_EQ(gDestroyed, (std::vector<std::wstring>{L"Form-", L"Label+", L"Panel+", L"Button+"}));
  // Freeing the whole tree sends no opRemove among the dying.
  EXPECT_TRUE(gEvents.empty());
}

TEST_F(ComponentTest, FreeingOneComponentTellsOwnerAndSiblings) {
  TLogged form(nullptr, L"Form");
  auto* edit = new TLogged(&form, L"Edit");
  new TLogged(&form, L"Label");
  gEvents.clear();
  delete edit;
  EXPECT_EQ(form.GetComponentCount(), 1);
  EXPECT_EQ(form.FindComponent(L"Edit"), nullptr);
  // Form logs first and then passes the news to Label. Edit gets no entry, because its TLogged
  // part is already destroyed when the removal is announced.
  EXPECT_EQ(gEvents, (std::vector<Event>{{L"Form", L"Edit", opRemove}, {L"Label", L"Edit", opRemove}}));
}

TEST_F(ComponentTest, FreeNotificationAcrossOwners) {
  auto* formA = new TLogged(nullptr, L"FormA");
  auto* formB = new TLogged(nullptr, L"FormB");
  auto* source = new TLogged(formA, L"Source");
  auto* client = new TLogged(formB, L"Client");
  // The two components have different owners, so neither form would tell the other's component.
  // This call links them directly.
  source->FreeNotification(client);
  EXPECT_TRUE(source->GetComponentState().Contains(csFreeNotification));
  gEvents.clear();

  delete source;
  // The client hears of it first, then the owner (who passes it on).
  ASSERT_FALSE(gEvents.empty());
  EXPECT_EQ(gEvents.front(), (Event{L"Client", L"Source", opRemove}));
  EXPECT_NE(std::find(gEvents.begin(), gEvents.end(), Event{L"FormA", L"Source", opRemove}), gEvents.end());

  // The link went both ways and is gone both ways.
  gEvents.clear();
  // Frees Client along with its form. If Client still held its link to Source, it would now reach
  // into freed memory.
  delete formB;
  EXPECT_TRUE(gEvents.empty());
  delete formA;
  EXPECT_EQ(gCallsOnDeadObjects, 0);
}

TEST_F(ComponentTest, PartnerThatSkipsInheritedNotificationKeepsNoDanglingLink) {
  auto* source = new TLogged(nullptr, L"Source");
  auto* client = new TLogged(nullptr, L"Client", /*callInherited=*/false);
  source->FreeNotification(client);
  // Client does not call the inherited Notification, so Source cannot rely on it to drop the link
  // and has to cut both ends itself.
  delete source;
  EXPECT_EQ(gEvents, (std::vector<Event>{{L"Client", L"Source", opRemove}}));
  delete client;  // must not reach back to the freed source
  EXPECT_EQ(gCallsOnDeadObjects, 0);
}

TEST_F(ComponentTest, RemoveFreeNotificationStopsTheNews) {
  auto* source = new TLogged(nullptr, L"Source");
  TLogged client(nullptr, L"Client");
  source->FreeNotification(&client);
  source->RemoveFreeNotification(&client);
  // Neither component has an owner, so the removed link was the one way the news could have
  // travelled.
  delete source;
  EXPECT_TRUE(gEvents.empty());
}

TEST_F(ComponentTest, InsertComponentMovesBetweenOwners) {
  TLogged a(nullptr, L"A");
  TLogged b(nullptr, L"B");
  auto* item = new TLogged(&a, L"Item");
  gEvents.clear();
  b.InsertComponent(item);
  EXPECT_EQ(a.GetComponentCount(), 0);
  EXPECT_EQ(b.GetComponents(0), item);
  EXPECT_EQ(item->GetOwner(), &b);
  // Owners pass the news on to what they own, the moving item included.
  EXPECT_EQ(gEvents, (std::vector<Event>{{L"A", L"Item", opRemove},
                                         {L"Item", L"Item", opRemove},
                                         {L"B", L"Item", opInsert},
                                         {L"Item", L"Item", opInsert}}));

  // A name taken in the new owner blocks the move.
  auto* other = new TLogged(&a, L"Item");
  // The name was free in A again because the first Item had moved to B, where it now blocks this
  // one. The refused component must stay with its old owner.
  EXPECT_THROW(b.InsertComponent(other), EComponentError);
  EXPECT_EQ(other->GetOwner(), &a);
}

TEST_F(ComponentTest, NamesAreIdentifiersAndUniqueAmongSiblings) {
  TComponent owner(nullptr);
  auto* first = new TComponent(&owner);
  auto* second = new TComponent(&owner);
  first->SetName(L"Edit1");
  EXPECT_EQ(owner.FindComponent(L"EDIT1"), first);
  // The second component is still unnamed, yet an empty search text must not find it.
  EXPECT_EQ(owner.FindComponent(L""), nullptr);

  struct Case {
    const wchar_t* name;
    const wchar_t* message;  // nullptr: accepted
  } cases[] = {
      {L"edit1", L"Eine Komponente mit der Bezeichnung edit1 existiert bereits"},
      {L"1Edit", L"'1Edit' ist kein gültiger Komponentenname"},
      {L"Edit 2", L"'Edit 2' ist kein gültiger Komponentenname"},
      {L"Édit", L"'Édit' ist kein gültiger Komponentenname"},
      {L"_Edit2", nullptr},
      {L"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.name));
    // Each case starts from a valid name, so that a rejected one can be seen to leave the old name
    // in place.
    second->SetName(L"Start");
    if (c.message) {
      EXPECT_EQ(MessageOf<EComponentError>([&] { second->SetName(c.name); }), c.message);
      EXPECT_EQ(second->GetName(), L"Start");
    } else {
      second->SetName(c.name);
      EXPECT_EQ(second->GetName(), c.name);
    }
  }
  // Unnamed siblings do not clash, and a component may change its own case.
  auto* third = new TComponent(&owner);
  EXPECT_NO_THROW(third->SetName(L""));
  // The check for duplicates has to skip the component itself, or EDIT1 would clash with its own
  // Edit1.
  EXPECT_NO_THROW(first->SetName(L"EDIT1"));
  third->SetTag(-7);
  EXPECT_EQ(third->GetTag(), -7);
}

TEST_F(ComponentTest, StateDesigningAndLoaded) {
  TComponent form(nullptr);
  auto* child = new TComponent(&form);
  // Designing is passed down to the components already owned.
  form.SetDesigning(true);
  EXPECT_TRUE(child->GetComponentState().Contains(csDesigning));
  auto* late = new TComponent(&form);  // joins a designing owner
  EXPECT_TRUE(late->GetComponentState().Contains(csDesigning));

  // Replaces the whole state, csDesigning included. ExcludeComponentState then takes out csReading
  // and Loaded takes out csLoading, which leaves the set empty.
  child->SetComponentState(TComponentState{csLoading, csReading});
  child->ExcludeComponentState(csReading);
  child->Loaded();
  EXPECT_TRUE(child->GetComponentState().Empty());
}

// --- Persistent objects and assignment --------------------------------------

namespace {
class TPen2 : public TPersistent {
 public:
  int width = 1;
  // Copies from its own class and leaves any other source to the base class, which asks the source
  // to write itself into this object through AssignTo. A null source fails the cast too and takes
  // the same path.
  void Assign(TPersistent* Source) override {
    if (auto* p = dynamic_cast<TPen2*>(Source)) {
      width = p->width;
      return;
    }
    TPersistent::Assign(Source);
  }
};
// Knows how to copy itself into a TPen2, which does not know it.
class TPenTemplate : public TPersistent {
 public:
  // Differs from the pen's initial 1 and from the 3 assigned first in the test, so a 9 in the pen
  // can have come from here alone.
  int width = 9;

 protected:
  void AssignTo(TPersistent* Dest) override {
    if (auto* p = dynamic_cast<TPen2*>(Dest)) {
      p->width = width;
      return;
    }
    // A target of another class ends in the base class, which raises the conversion error.
    TPersistent::AssignTo(Dest);
  }
};
// Overrides neither Assign nor AssignTo, so assigning it to a pen runs through both attempts and
// raises.
class TBrush2 : public TPersistent {};
}  // namespace

TEST(Persistent, AssignFallsBackToAssignToThenRaises) {
  TPen2 a, b;
  b.width = 3;
  a.Assign(&b);
  EXPECT_EQ(a.width, 3);
  TPenTemplate t;
  a.Assign(&t);
  EXPECT_EQ(a.width, 9);
  TBrush2 brush;
  EXPECT_EQ(MessageOf<EConvertError>([&] { a.Assign(&brush); }), L"TBrush2 kann nicht zu TPen2 zugewiesen werden");
  EXPECT_EQ(MessageOf<EConvertError>([&] { a.Assign(nullptr); }), L"nil kann nicht zu TPen2 zugewiesen werden");
  // The two failed assignments have left the earlier value alone.
  EXPECT_EQ(a.width, 9);
}

// --- Class registry ----------------------------------------------------------

namespace {
class TRegButton : public TComponent {
 public:
  using TComponent::TComponent;
};
class TRegFont : public TPersistent {};
class TRegAbstract : public TComponent {
 public:
  using TComponent::TComponent;
  // Keeps the class abstract: it can be registered, but no object of it can be made.
  virtual void Paint() = 0;
};
namespace first {
class TRegTwin : public TComponent {
 public:
  using TComponent::TComponent;
};
}  // namespace first
namespace second {
// Same name as the class in the other namespace. The registry goes by the bare class name, so the
// two collide.
class TRegTwin : public TComponent {
 public:
  using TComponent::TComponent;
};
}  // namespace second
}  // namespace

TEST(ClassRegistry, CreateByNameWithOwner) {
  RegisterClasses({ClassOf<TRegButton>(), ClassOf<TRegFont>()});
  RegisterClass<TRegButton>();  // again: harmless
  TComponent owner(nullptr);
  // Class names are looked up without regard to case.
  TComponentClass cls = FindClass(L"tregbutton");
  EXPECT_EQ(cls, ClassOf<TRegButton>());
  EXPECT_EQ(cls->ClassName(), L"TRegButton");
  // The new component belongs to owner, which frees it, so the test must not delete it.
  TPersistent* made = cls->Create(&owner);
  ASSERT_TRUE(Is<TRegButton>(made));
  EXPECT_EQ(owner.GetComponentCount(), 1);
  EXPECT_EQ(owner.GetComponents(0), made);
  EXPECT_TRUE(cls->IsInstance(made));
  EXPECT_FALSE(ClassOf<TRegFont>()->IsInstance(made));

  // Created without an owner, so the caller holds the object and has to free it.
  std::unique_ptr<TPersistent> font(FindClass(L"TRegFont")->Create());
  EXPECT_EQ(font->ClassName(), L"TRegFont");
  UnRegisterClass(ClassOf<TRegFont>());
  EXPECT_EQ(GetClass(L"TRegFont"), nullptr);
}

TEST(ClassRegistry, UnknownAndDuplicateNames) {
  // GetClass answers null for an unknown name, whereas FindClass raises.
  EXPECT_EQ(GetClass(L"TNoSuchClass"), nullptr);
  EXPECT_EQ(MessageOf<EClassNotFound>([] { FindClass(L"TNoSuchClass"); }), L"Klasse TNoSuchClass nicht gefunden");

  RegisterClass<first::TRegTwin>();
  EXPECT_EQ(MessageOf<EFilerError>([] { RegisterClass<second::TRegTwin>(); }),
            L"Eine Klasse mit der Bezeichnung TRegTwin existiert bereits");
  // The refused registration must not displace the class that was there first.
  EXPECT_EQ(FindClass(L"TRegTwin"), ClassOf<first::TRegTwin>());

  // An abstract class can be registered and looked up, not created.
  RegisterClass<TRegAbstract>();
  EXPECT_FALSE(FindClass(L"TRegAbstract")->CanCreate());
  EXPECT_THROW(FindClass(L"TRegAbstract")->Create(nullptr), EInvalidOperation);
}

// --- Collections -------------------------------------------------------------

namespace {
int gItemsAlive = 0;

class TColumn : public TCollectionItem {
 public:
  // The base constructor receives the collection before width is set. An update sent from inside
  // it would read an unset width, which is why the first test expects "* 64" after Add.
  explicit TColumn(TCollection* c) : TCollectionItem(c), width(64) { ++gItemsAlive; }
  ~TColumn() override { --gItemsAlive; }
  void Assign(TPersistent* Source) override {
    if (auto* s = dynamic_cast<TColumn*>(Source)) {
      width = s->width;
      // False reports a change of this one item, so Update receives the item and not null.
      Changed(false);
      return;
    }
    TCollectionItem::Assign(Source);
  }
  void SetWidth(int w) {
    width = w;
    Changed(false);
  }
  int width;
};

class TColumns : public TOwnedCollection {
 public:
  explicit TColumns(TPersistent* owner) : TOwnedCollection(owner, CollectionItemClass<TColumn>()) {}
  // The cast is unchecked and relies on this collection holding TColumn items and nothing else.
  TColumn* Col(int i) const { return static_cast<TColumn*>(GetItem(i)); }
  // "*" for a whole-list update, else the index; widths read at update time.
  std::vector<std::string> updates;

 protected:
  void Update(TCollectionItem* Item) override {
    if (!Item) {
      std::string s = "*";
      for (int i = 0; i < GetCount(); ++i) s += " " + std::to_string(Col(i)->width);
      updates.push_back(s);
    } else {
      updates.push_back(std::to_string(Item->GetIndex()));
    }
  }
};
}  // namespace

TEST(Collection, AddReportsFinishedItemsAndUpdateBracketsMerge) {
  // Reset because the counter is global and other tests may have run before.
  gItemsAlive = 0;
  TComponent owner(nullptr);
  owner.SetName(L"Grid");
  {
    // The inner block ends the collection's life before the final count and while its owner still
    // exists.
    TColumns cols(&owner);
    EXPECT_EQ(cols.GetOwner(), &owner);
    TCollectionItem* first = cols.Add();
    EXPECT_TRUE(Is<TColumn>(first));
    EXPECT_EQ(first->GetCollection(), &cols);
    // Update ran once the item was complete (its width already set).
    EXPECT_EQ(cols.updates, (std::vector<std::string>{"* 64"}));

    cols.updates.clear();
    // Two additions and one width change inside the bracket give a single update when it closes.
    // It covers the whole list, although the width change alone would have named one item.
    cols.BeginUpdate();
    cols.Add();
    cols.Add();
    cols.Col(1)->SetWidth(10);
    cols.EndUpdate();
    EXPECT_EQ(cols.updates, (std::vector<std::string>{"* 64 10 64"}));

    cols.updates.clear();
    cols.Col(2)->SetWidth(5);
    EXPECT_EQ(cols.updates, (std::vector<std::string>{"2"}));

    // Moving an item by its index.
    cols.updates.clear();
    // Widths 64 10 5 become 5 64 10: the item moves to the front and the others shift up by one.
    cols.Col(2)->SetIndex(0);
    EXPECT_EQ(cols.Col(0)->width, 5);
    EXPECT_EQ(cols.Col(1)->width, 64);
    EXPECT_EQ(cols.updates, (std::vector<std::string>{"* 5 64 10"}));
    // The path is the owner's name followed by the item's current index.
    EXPECT_EQ(cols.Col(1)->GetNamePath(), L"Grid[1]");

    // The widths are now 64 5 64 10, so the item deleted below at index 1 is the one with width 5.
    TCollectionItem* front = cols.Insert(0);
    EXPECT_EQ(front->GetIndex(), 0);
    EXPECT_EQ(cols.FindItemID(front->GetID()), front);
    EXPECT_EQ(gItemsAlive, 4);

    // Freeing an item takes it out of the collection.
    cols.updates.clear();
    delete cols.Col(1);
    EXPECT_EQ(cols.GetCount(), 3);
    EXPECT_EQ(cols.updates, (std::vector<std::string>{"* 64 64 10"}));
    cols.Delete(0);
    // Delete frees the item as well as removing it: four were alive, and two removals leave two.
    EXPECT_EQ(gItemsAlive, 2);
    EXPECT_EQ(MessageOf<EListError>([&] { cols.Delete(5); }), L"Listenindex überschreitet das Maximum (5)");
    EXPECT_THROW(cols.Insert(-1), EListError);
    EXPECT_EQ(cols.GetCount(), 2);
  }
  // The collection owned its items.
  EXPECT_EQ(gItemsAlive, 0);
}

TEST(Collection, AssignCopiesItemsAndItemsMoveBetweenCollections) {
  gItemsAlive = 0;
  TColumns a(nullptr), b(nullptr);
  a.Add();
  a.Add();
  a.Col(1)->SetWidth(20);
  b.Add();
  b.updates.clear();
  // The one item already in b is replaced, not kept, and the whole copy is reported as a single
  // update.
  b.Assign(&a);
  ASSERT_EQ(b.GetCount(), 2);
  EXPECT_EQ(b.Col(1)->width, 20);
  // The items are copies, so changing one collection does not change the other.
  EXPECT_NE(b.Col(1), a.Col(1));
  EXPECT_EQ(b.updates, (std::vector<std::string>{"* 64 20"}));

  TCollectionItem* moved = a.Col(0);
  moved->SetCollection(&b);
  EXPECT_EQ(a.GetCount(), 1);
  EXPECT_EQ(b.GetCount(), 3);
  // A moved item joins at the end: b held two, so it gets index 2.
  EXPECT_EQ(moved->GetIndex(), 2);

  b.Clear();
  EXPECT_EQ(b.GetCount(), 0);
  // Clear has freed the three items of b, the moved one included. The one left alive is the item
  // with width 20 in a.
  EXPECT_EQ(gItemsAlive, 1);
  TStringList notAColl;
  // A string list is persistent but no collection, so the assignment falls through to the
  // conversion error.
  EXPECT_THROW(a.Assign(&notAColl), EConvertError);
}
