/*
 * Keeps range, step and position in its own fields and mirrors them into a TTrackBar on the
 * drop-down form, when there is one. SetMin, SetMax and SetPosition store the value, hand it to
 * the bar and read back what the bar accepted. BeforeDropDown loads all the fields into the bar
 * again before the popup shows. In the other direction, a moved bar reaches FPosition and the text
 * through TrackBarChanged, and an edited text arrives through Change.
 */
#include "dropdowns/ZuvTrackBarDropDown.h"

#include "dropdowns/ZuvPickerKeys.h"
#include "vcl/SysUtils.h"

TZuvTrackBarDropDown::TZuvTrackBarDropDown(TComponent* AOwner) : TZuvCustomDropDown(AOwner) {
  // At design time no bar is created here, so the setters must cope with a null FTrackBar.
  if (!IsDesigning()) CreateDropDownForm();
  SetEditorEnabled(false);
  SetDropDownEnabled(true);
  SetEditType(etNumeric);
  FDropDownHeader->SetVisible(false);
  FDropDownFooter->SetVisible(false);
  FForceShadow = true;
}

TZuvTrackBarDropDown::~TZuvTrackBarDropDown() {
  DestroyingWindowed();
  // The handler captures this. Notification has already nulled the pointer if the bar went first.
  if (FTrackBar) FTrackBar->OnChange = nullptr;
}

void TZuvTrackBarDropDown::CreateDropDownForm() {
  TZuvCustomDropDown::CreateDropDownForm();
  // May run again: an existing bar is kept, and just its handler is assigned anew.
  if (!FTrackBar && FDropDownForm) {
    FTrackBar = new TTrackBar(this);
    FTrackBar->SetParent(FDropDownForm);
    FTrackBar->SetBounds(0, 0, FTrackBar->GetWidth(), 40);
  }
  if (FTrackBar) FTrackBar->OnChange = [this](TObject* s) { TrackBarChanged(s); };
}

void TZuvTrackBarDropDown::Notification(TComponent* AComponent, TOperation Operation) {
  TZuvCustomDropDown::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FTrackBar) FTrackBar = nullptr;
}

void TZuvTrackBarDropDown::SetMin(Integer Value) {
  FMin = Value;
  if (!FTrackBar) return;
  // A TTrackBar refuses a minimum above its maximum, so the maximum is raised first: on a range of
  // 0 to 10, a minimum of 20 lifts it to 20.
  if (Value > FTrackBar->GetMax()) FTrackBar->SetMax(Value);
  FTrackBar->SetMin(Value);
  FMin = FTrackBar->GetMin();
}

void TZuvTrackBarDropDown::SetMax(Integer Value) {
  FMax = Value;
  if (!FTrackBar) return;
  if (Value < FTrackBar->GetMin()) FTrackBar->SetMin(Value);
  FTrackBar->SetMax(Value);
  FMax = FTrackBar->GetMax();
}

void TZuvTrackBarDropDown::SetFrequency(Integer Value) {
  FFrequency = Value;
  if (FTrackBar) FTrackBar->SetFrequency(Value);
}

void TZuvTrackBarDropDown::SetPosition(Integer Value) {
  FPosition = Value;
  if (!FTrackBar) return;
  FTrackBar->SetPosition(Value);
  // The bar clamps to its range, so 15 on a range of 0 to 10 is stored as 10. Without a bar the
  // value stays as given.
  FPosition = FTrackBar->GetPosition();
}

void TZuvTrackBarDropDown::SetPageSize(Integer Value) {
  FPageSize = Value;
  if (FTrackBar) FTrackBar->SetPageSize(Value);
}

void TZuvTrackBarDropDown::BeforeDropDown() {
  TZuvCustomDropDown::BeforeDropDown();
  FDropDownForm->SetCancelOnDeActivate(false);
  if (FTrackBar) {
    // The range goes in before the position, which would otherwise be clamped to the old limits.
    if (FMin > FTrackBar->GetMax()) FTrackBar->SetMax(FMin);
    FTrackBar->SetMin(FMin);
    FTrackBar->SetMax(FMax);
    FTrackBar->SetPosition(FPosition);
    FTrackBar->SetPageSize(FPageSize);
    FTrackBar->SetFrequency(FFrequency);
    FTrackBar->SetWidth(GetWidth());
  }
  SetControl(FTrackBar);
}

void TZuvTrackBarDropDown::TrackBarChanged(TObject*) {
  if (!FTrackBar) return;
  FPosition = FTrackBar->GetPosition();
  // Raw, so a cancel still brings back the value from the opening.
  SetTextDirect(IntToStr(FPosition));
  if (OnTrackChange) OnTrackChange(this);
}

void TZuvTrackBarDropDown::Change() {
  TCustomMaskEdit::Change();
  const UnicodeString t = GetText();
  if (t.empty()) {
    // An emptied text counts as the minimum.
    SetPosition(FMin);
    return;
  }
  // A text that is no integer (yet) leaves the position alone.
  Integer v = 0;
  if (TryStrToInt(t, v)) SetPosition(v);
}

void TZuvTrackBarDropDown::WMKeyDown(TWMKey& Message) {
  const Word key = Message.CharCode();
  TZuvCustomDropDown::WMKeyDown(Message);
  // Steps apply just while typing is disabled, and Alt combinations are left to the base class.
  if (FEditorEnabled || KeyState(VK_MENU) < 0) return;
  // Up lowers the value and Down raises it. A step that would leave the range is dropped whole:
  // with frequency 3 and maximum 10, Down at 9 does nothing.
  if (key == VK_UP && FPosition - FFrequency >= FMin) SetPosition(FPosition - FFrequency);
  if (key == VK_DOWN && FPosition + FFrequency <= FMax) SetPosition(FPosition + FFrequency);
}

void TZuvTrackBarDropDown::OnDropDownControlKeyDown(Word& Key, TShiftState Shift) {
  if (!StaysInPopup(Key, Shift)) TZuvCustomDropDown::OnDropDownControlKeyDown(Key, Shift);
}

void TZuvTrackBarDropDown::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TZuvCustomDropDown::MouseDown(Button, Shift, X, Y);
  if (!FDropDownEnabled || FEditorEnabled) return;
  FMouseX = X;
  FDragging = true;
}

void TZuvTrackBarDropDown::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TZuvCustomDropDown::MouseMove(Shift, X, Y);
  // Distance is measured from the previous move event, not from the press: 7 pixels to the right
  // at page size 2 make 3 steps up, and to the left 3 down.
  if (!FDragging || !FDropDownEnabled || FEditorEnabled) return;
  // Steps of PageSize pixels; a page size of 0 or less steps by each pixel.
  const Integer step = (X - FMouseX) / std::max(1, FPageSize);
  FMouseX = X;
  if (step != 0) SetPosition(FPosition + step);
}

void TZuvTrackBarDropDown::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TZuvCustomDropDown::MouseUp(Button, Shift, X, Y);
  FDragging = false;
}

void TZuvTrackBarDropDown::DeclareProperties(TPropertyList& P) {
  TZuvCustomDropDown::DeclareProperties(P);
  using T = TZuvTrackBarDropDown;
  // These defaults repeat the initial values of the fields in the class; change both together.
  P.Add(L"Max", &T::GetMax, &T::SetMax).SetDefault(10);
  P.Add(L"Min", &T::GetMin, &T::SetMin).SetDefault(0);
  P.Add(L"Frequency", &T::GetFrequency, &T::SetFrequency).SetDefault(1);
  P.Add(L"Position", &T::GetPosition, &T::SetPosition).SetDefault(0);
  P.Add(L"PageSize", &T::GetPageSize, &T::SetPageSize).SetDefault(2);
}
