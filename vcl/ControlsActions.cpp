// Actions and the link between an action and the control that shows it.
#include "vcl/Controls.h"

#include <algorithm>

#include "vcl/ControlsInternal.h"
#include "vcl/Forms.h"

using namespace ControlsInternal;

// ---- Actions --------------------------------------------------------------------

TBasicAction::~TBasicAction() {
  // A link can outlive its action. Clearing its pointer here makes the link's destructor and
  // SetAction skip UnRegisterLink, which would otherwise run on a destroyed object.
  auto clients = FClients;
  for (TActionLink* l : clients) l->FAction = nullptr;
  FClients.clear();
}

bool TBasicAction::Execute() {
  // The result tells whether a handler was assigned, not whether it achieved anything.
  if (!OnExecute) return false;
  OnExecute(this);
  return true;
}

void TBasicAction::RegisterLink(TActionLink* Link) {
  // The search keeps the list free of duplicates; a link listed twice would be visited twice by
  // SetLinked.
  if (std::find(FClients.begin(), FClients.end(), Link) == FClients.end()) FClients.push_back(Link);
}

void TBasicAction::UnRegisterLink(TActionLink* Link) {
  FClients.erase(std::remove(FClients.begin(), FClients.end(), Link), FClients.end());
}

void TBasicAction::Change() {
  if (OnChange) OnChange(this);
}

// Each setter passes the value to the clients that still show the old one,
// then takes it.
template <class T, class A>
void TCustomAction::SetLinked(T& Field, const T& Value, bool (TActionLink::*IsLinked)(),
                              void (TActionLink::*Set)(A)) {
  if (Value == Field) return;
  // Clients are asked before Field changes, because IsLinked compares the client's value with the
  // action's present one. With the caption going from "Open" to "Save", a button reading "Open"
  // follows and one reading "Go" keeps its text; with Field set first, neither would match. The
  // loop walks a copy, so a link that registers or unregisters meanwhile does not invalidate the
  // iterators.
  for (TActionLink* l : std::vector<TActionLink*>(FClients))
    if ((l->*IsLinked)()) (l->*Set)(Value);
  Field = Value;
  // Runs after the assignment, so an OnChange handler reads the new value.
  Change();
}

void TCustomAction::SetCaption(const UnicodeString& v) {
  SetLinked(FCaption, v, &TActionLink::IsCaptionLinked, &TActionLink::SetCaption);
}

void TCustomAction::SetChecked(bool v) {
  SetLinked(FChecked, v, &TActionLink::IsCheckedLinked, &TActionLink::SetChecked);
}

void TCustomAction::SetGroupIndex(Integer v) {
  SetLinked(FGroupIndex, v, &TActionLink::IsGroupIndexLinked, &TActionLink::SetGroupIndex);
}

void TCustomAction::SetEnabled(bool v) {
  SetLinked(FEnabled, v, &TActionLink::IsEnabledLinked, &TActionLink::SetEnabled);
}

void TCustomAction::SetVisible(bool v) {
  SetLinked(FVisible, v, &TActionLink::IsVisibleLinked, &TActionLink::SetVisible);
}

void TCustomAction::SetHint(const UnicodeString& v) {
  SetLinked(FHint, v, &TActionLink::IsHintLinked, &TActionLink::SetHint);
}

void TCustomAction::SetImageIndex(Integer v) {
  SetLinked(FImageIndex, v, &TActionLink::IsImageIndexLinked, &TActionLink::SetImageIndex);
}

TActionLink::~TActionLink() {
  // FAction is null if the action was destroyed first; otherwise the action still lists this link
  // and must forget it.
  if (FAction) FAction->UnRegisterLink(this);
}

void TActionLink::SetAction(TBasicAction* Value) {
  if (Value == FAction) return;
  if (FAction) FAction->UnRegisterLink(this);
  FAction = Value;
  if (FAction) FAction->RegisterLink(this);
}

bool TActionLink::Execute(TComponent*) { return FAction && FAction->Execute(); }

static TCustomAction* CustomActionOf(TActionLink* l) { return dynamic_cast<TCustomAction*>(l->GetAction()); }

bool TControlActionLink::IsCaptionLinked() {
  return TActionLink::IsCaptionLinked() && FClient->GetCaption() == CustomActionOf(this)->GetCaption();
}
bool TControlActionLink::IsEnabledLinked() {
  return TActionLink::IsEnabledLinked() && FClient->GetEnabled() == CustomActionOf(this)->GetEnabled();
}
bool TControlActionLink::IsHintLinked() {
  return TActionLink::IsHintLinked() && FClient->GetHint() == CustomActionOf(this)->GetHint();
}
bool TControlActionLink::IsVisibleLinked() {
  return TActionLink::IsVisibleLinked() && FClient->GetVisible() == CustomActionOf(this)->GetVisible();
}
void TControlActionLink::SetCaption(const UnicodeString& Value) {
  // The test is repeated here so that a direct call also spares a client whose caption differs.
  // Inside SetLinked it still holds, as the action has not taken the new caption yet.
  if (IsCaptionLinked()) FClient->SetCaption(Value);
}
void TControlActionLink::SetEnabled(bool Value) {
  if (IsEnabledLinked()) FClient->SetEnabled(Value);
}
void TControlActionLink::SetHint(const UnicodeString& Value) {
  if (IsHintLinked()) FClient->SetHint(Value);
}
void TControlActionLink::SetVisible(bool Value) {
  if (IsVisibleLinked()) FClient->SetVisible(Value);
}

TBasicAction* TControl::GetAction() const { return FActionLink ? FActionLink->GetAction() : nullptr; }

TControl::TControlActionLinkClass TControl::GetActionLinkClass() {
  return [](TControl* c) { return new TControlActionLink(c); };
}

void TControl::SetAction(TBasicAction* Value) {
  if (!Value) {
    // Destroying the link unregisters it from the action. The control keeps the caption, hint and
    // states it last took over.
    FActionLink.reset();
    return;
  }
  if (!FActionLink) FActionLink.reset(GetActionLinkClass()(this));
  FActionLink->SetAction(Value);
  // While the action is still loading, only values the control has left at their defaults are
  // replaced.
  ActionChange(Value, Value->GetComponentState().Contains(csLoading));
  // Asks for the opRemove notice on which Notification drops the link.
  Value->FreeNotification(this);
}

void TControl::ActionChange(TObject* Sender, bool CheckDefaults) {
  auto* a = dynamic_cast<TCustomAction*>(Sender);
  if (!a) return;
  UnicodeString caption = GetCaption();
  // With CheckDefaults, an empty caption or one equal to the control's name counts as unset:
  // "Button1" on Button1 is replaced, "Save all" stays. In the same way, a control already
  // disabled or hidden is not switched back on.
  if (!CheckDefaults || caption.empty() || caption == GetName()) SetCaption(a->GetCaption());
  if (!CheckDefaults || FEnabled) SetEnabled(a->GetEnabled());
  if (!CheckDefaults || FHint.empty()) SetHint(a->GetHint());
  if (!CheckDefaults || FVisible) SetVisible(a->GetVisible());
}
