/*
 * Wraps the Windows status bar, track bar, date picker, month calendar and rich edit as
 * components. Each control sets window class and styles in CreateParams, then pushes its stored
 * fields into the fresh window in CreateWnd. Getters read back what the user changed; track bar,
 * picker and rich edit also save it in DestroyWnd, so it survives a rebuilt window. Notifications
 * arrive through Dispatch or CNNotify, which update cached values or fire events, and FSetting
 * mutes the date controls' OnChange while code writes to the window. Rich text moves as bytes
 * through callbacks that share a StreamCookie.
 */
#include "vcl/ComCtrls.h"

#include <algorithm>
#include <cmath>

#include "vcl/DateUtils.h"
#include "vcl/SysUtils.h"

namespace {

// Registers the window classes of a control group. It is called from CreateParams because the
// class must exist before CreateSubClass and window creation refer to it; repeated calls are
// harmless.
void InitCommonControl(DWORD Classes) {
  INITCOMMONCONTROLSEX icc{sizeof(icc), Classes};
  InitCommonControlsEx(&icc);
}

SYSTEMTIME ToSystemTime(TDateTime dt) {
  SYSTEMTIME st{};
  DateTimeToSystemTime(dt, st);
  return st;
}

// Sends a picker's or calendar's range; a bound of 0 means no bound.
void SendDateRange(HWND Handle, UINT Msg, TDateTime MinDate, TDateTime MaxDate) {
  // st[0] is the lower and st[1] the upper bound, and flags tells the control which of them to
  // read. With both dates 0 the flags stay 0, which removes an earlier range, so setting a bound
  // back to 0 takes effect.
  SYSTEMTIME st[2]{};
  DWORD flags = 0;
  if (MinDate != 0) {
    st[0] = ToSystemTime(MinDate);
    flags |= GDTR_MIN;
  }
  if (MaxDate != 0) {
    st[1] = ToSystemTime(MaxDate);
    flags |= GDTR_MAX;
  }
  ::SendMessageW(Handle, Msg, flags, reinterpret_cast<LPARAM>(st));
}

}  // namespace

// ---- TStatusPanel ---------------------------------------------------------------------

void TStatusPanel::SetText(const UnicodeString& v) {
  if (FText == v) return;
  FText = v;
  // A panel that is not in the list gets index -1, which UpdatePanel ignores. This path repaints
  // one panel directly and does not wait for EndUpdate.
  if (FOwner) FOwner->UpdatePanel(GetIndex());
}
void TStatusPanel::SetWidth(Integer v) {
  if (FWidth == v) return;
  FWidth = v;
  // A new width shifts the right edge of the panels after it, so the whole layout is computed
  // again instead of one panel.
  if (FOwner) FOwner->GetPanels()->Changed();
}
void TStatusPanel::SetAlignment(TAlignment v) {
  if (FAlignment == v) return;
  FAlignment = v;
  if (FOwner) FOwner->UpdatePanel(GetIndex());
}
void TStatusPanel::SetBevel(TStatusPanelBevel v) {
  if (FBevel == v) return;
  FBevel = v;
  if (FOwner) FOwner->UpdatePanel(GetIndex());
}
void TStatusPanel::SetStyle(TStatusPanelStyle v) {
  if (FStyle == v) return;
  FStyle = v;
  if (FOwner) FOwner->UpdatePanel(GetIndex());
}

// Searches the owner's list by address, since a panel stores no index that inserts and deletes
// would have to keep up to date. Answers -1 without an owner or when the panel is not in the list.
Integer TStatusPanel::GetIndex() const {
  if (!FOwner) return -1;
  auto& items = FOwner->GetPanels()->FItems;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].get() == this) return Integer(i);
  return -1;
}

// Copies the fields directly rather than through the setters, so the bar is refreshed once at the
// end and not once for every property. Any other source type is left to the base class.
void TStatusPanel::Assign(TPersistent* Source) {
  if (auto* p = dynamic_cast<TStatusPanel*>(Source)) {
    FText = p->FText;
    FWidth = p->FWidth;
    FAlignment = p->FAlignment;
    FBevel = p->FBevel;
    FStyle = p->FStyle;
    if (FOwner) FOwner->GetPanels()->Changed();
    return;
  }
  TPersistent::Assign(Source);
}

// ---- TStatusPanels --------------------------------------------------------------------

TStatusPanel* TStatusPanels::Add() { return Insert(GetCount()); }

// Index may equal the count, which appends; Add relies on that. The list owns the new panel, and
// the returned pointer is valid until the panel is deleted or the list cleared.
TStatusPanel* TStatusPanels::Insert(Integer Index) {
  if (Index < 0 || Index > GetCount())
    throw EListError(L"Listenindex überschreitet das Maximum (" + IntToStr(Index) + L")");
  FItems.insert(FItems.begin() + Index, std::make_unique<TStatusPanel>(FOwner));
  Changed();
  return FItems[size_t(Index)].get();
}

void TStatusPanels::Delete(Integer Index) {
  // Called for its range check alone: it throws on a bad index before the erase could run on an
  // invalid iterator.
  GetItems(Index);
  FItems.erase(FItems.begin() + Index);
  Changed();
}

void TStatusPanels::Clear() {
  FItems.clear();
  Changed();
}

TStatusPanel* TStatusPanels::GetItems(Integer Index) const {
  if (Index < 0 || Index >= GetCount())
    throw EListError(L"Listenindex überschreitet das Maximum (" + IntToStr(Index) + L")");
  return FItems[size_t(Index)].get();
}

// The call that brings the count back to 0 triggers one refresh for all changes made in between. A
// surplus EndUpdate does nothing, as the count does not go below 0.
void TStatusPanels::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0) Changed();
}

void TStatusPanels::Changed() {
  if (FUpdateCount == 0 && FOwner) FOwner->UpdatePanels();
}

// ---- TStatusBar -----------------------------------------------------------------------

TStatusBar::TStatusBar(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle = TControlStyle{csSetCaption, csDoubleClicks, csOpaque};
  FPanels = std::make_unique<TStatusPanels>(this);
  FCanvas = std::make_unique<TControlCanvas>();
  FCanvas->SetControl(this);
  FColor = clBtnFace;
  FParentColor = false;
  FBrush->SetColor(FColor);
  SetBounds(0, 0, 200, 19);
  SetAlign(alBottom);
}

TStatusBar::~TStatusBar() {
  // The canvas lets go of its device context first, while the control is still attached to its
  // parent.
  FCanvas->FreeHandle();
  if (FParent) FParent->RemoveControl(this);
  DestroyingWindowed();
}

void TStatusBar::CreateParams(TCreateParams& Params) {
  InitCommonControl(ICC_BAR_CLASSES);
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, STATUSCLASSNAMEW);
  // Position and height come from the control's own alignment.
  Params.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE;
  // The grip is shown only on forms whose border can be dragged. Border style and FSizeGrip are
  // read when the window is created, which is why SetSizeGrip rebuilds it.
  TCustomForm* form = GetParentForm(this);
  if (FSizeGrip && form && (form->GetBorderStyle() == bsSizeable || form->GetBorderStyle() == bsSizeToolWin))
    Params.Style |= SBARS_SIZEGRIP;
}

void TStatusBar::CreateWnd() {
  TWinControl::CreateWnd();
  UpdatePanels();
}

void TStatusBar::SetSimplePanel(bool v) {
  if (FSimplePanel == v) return;
  FSimplePanel = v;
  if (HandleAllocated()) ::SendMessageW(FHandle, SB_SIMPLE, v ? TRUE : FALSE, 0);
  UpdatePanels();
}

// There is deliberately no early return for an unchanged text: UpdatePanels passes FSimpleText
// itself to send it to a new window, and a comparison would drop that call.
void TStatusBar::SetSimpleText(const UnicodeString& v) {
  FSimpleText = v;
  if (HandleAllocated())
    ::SendMessageW(FHandle, SB_SETTEXTW, SB_SIMPLEID | SBT_NOBORDERS, reinterpret_cast<LPARAM>(v.c_str()));
}

void TStatusBar::SetSizeGrip(bool v) {
  if (FSizeGrip == v) return;
  FSizeGrip = v;
  RecreateIfAllocated();
}

// Sends one panel's text and look to the window. Without a window, or with an index outside the
// list, it does nothing; CreateWnd sends everything later.
void TStatusBar::UpdatePanel(Integer Index) {
  if (!HandleAllocated() || Index < 0 || Index >= FPanels->GetCount()) return;
  TStatusPanel* p = FPanels->GetItems(Index);
  // The status bar reads leading tabs as alignment: none is left, one is centred, two is right.
  // The table is indexed by TAlignment, so its order must match that enumeration.
  static const wchar_t* kAlign[] = {L"", L"\t\t", L"\t"};
  UnicodeString text = UnicodeString(kAlign[p->GetAlignment()]) + p->GetText();
  WPARAM flags = WPARAM(Index);
  if (p->GetBevel() == pbNone) flags |= SBT_NOBORDERS;
  if (p->GetBevel() == pbRaised) flags |= SBT_POPOUT;
  // For an owner-drawn panel the window gets the panel's address instead of a text and asks for
  // the drawing through CN_DRAWITEM, which CNDrawItem handles.
  if (p->GetStyle() == psOwnerDraw) {
    ::SendMessageW(FHandle, SB_SETTEXTW, flags | SBT_OWNERDRAW, reinterpret_cast<LPARAM>(p));
    return;
  }
  ::SendMessageW(FHandle, SB_SETTEXTW, flags, reinterpret_cast<LPARAM>(text.c_str()));
}

void TStatusBar::UpdatePanels() {
  if (!HandleAllocated()) return;
  ::SendMessageW(FHandle, SB_SIMPLE, FSimplePanel ? TRUE : FALSE, 0);
  // In simple mode the window shows one text, so the parts are not laid out; SetSimplePanel calls
  // this method again when the mode ends.
  if (FSimplePanel) {
    SetSimpleText(FSimpleText);
    return;
  }
  Integer n = FPanels->GetCount();
  // The control wants right edges, not widths, and -1 means up to the border. Widths of 50, 100
  // and 30 give 50, 150 and 180, and the last then becomes -1. An empty list still needs one part,
  // hence the minimum size of 1.
  std::vector<int> rights(size_t(std::max(1, n)), -1);
  Integer x = 0;
  for (Integer i = 0; i < n; ++i) {
    x += FPanels->GetItems(i)->GetWidth();
    rights[size_t(i)] = x;
  }
  // The last panel reaches the right edge.
  if (n > 0) rights[size_t(n - 1)] = -1;
  ::SendMessageW(FHandle, SB_SETPARTS, WPARAM(std::max(1, n)), reinterpret_cast<LPARAM>(rights.data()));
  // With no panels the single remaining part could still show the text of a deleted panel, so it
  // is blanked.
  if (n == 0) ::SendMessageW(FHandle, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L""));
  for (Integer i = 0; i < n; ++i) UpdatePanel(i);
}

void TStatusBar::WMSize(TWMSize& Message) { TWinControl::WMSize(Message); }

void TStatusBar::Dispatch(TMessage& Message) {
  if (Message.Msg == CN_DRAWITEM) {
    CNDrawItem(Message);
    return;
  }
  TWinControl::Dispatch(Message);
}

void TStatusBar::CNDrawItem(TMessage& Message) {
  auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
  if (!d) return;
  FCanvas->FreeHandle();
  // The canvas only borrows the device context of the message. Both the normal and the exception
  // path detach it again, because it must not be used once the message has been handled.
  FCanvas->SetHandle(d->hDC);
  FCanvas->GetFont()->Assign(GetFont());
  FCanvas->GetBrush()->SetColor(clBtnFace);
  try {
    Integer index = Integer(d->itemID);
    TRect r(d->rcItem);
    // itemID comes from the window and is checked against the list before use. Without a handler
    // or a matching panel the area is filled with the button face colour.
    if (OnDrawPanel && index >= 0 && index < FPanels->GetCount())
      OnDrawPanel(this, FPanels->GetItems(index), r);
    else
      FCanvas->FillRect(r);
  } catch (...) {
    FCanvas->SetHandle(nullptr);
    throw;
  }
  FCanvas->SetHandle(nullptr);
  Message.Result = 1;
}

// ---- TTrackBar ------------------------------------------------------------------------

TTrackBar::TTrackBar(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle = TControlStyle{csSetCaption, csDoubleClicks, csOpaque};
  FTabStop = true;
  FColor = clBtnFace;
  FBrush->SetColor(FColor);
  SetBounds(0, 0, 150, 45);
}

void TTrackBar::CreateParams(TCreateParams& Params) {
  InitCommonControl(ICC_BAR_CLASSES);
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, TRACKBAR_CLASSW);
  Params.Style |= FOrientation == trHorizontal ? TBS_HORZ : TBS_VERT;
  // Indexed by TTickMark, so the order must follow that enumeration. The same bits serve a
  // vertical bar, where bottom stands for right and top for left.
  static const DWORD kMarks[] = {TBS_BOTTOM, TBS_TOP, TBS_BOTH};
  Params.Style |= kMarks[FTickMarks];
  if (FTickStyle == tsAuto) Params.Style |= TBS_AUTOTICKS;
  if (FTickStyle == tsNone) Params.Style |= TBS_NOTICKS;
}

// The range goes in before the position, because the control limits a position to the range it has
// at that moment. The earlier messages suppress redrawing where they can, and the final one
// repaints.
void TTrackBar::CreateWnd() {
  TWinControl::CreateWnd();
  HWND h = FHandle;
  ::SendMessageW(h, TBM_SETRANGEMIN, FALSE, FMin);
  ::SendMessageW(h, TBM_SETRANGEMAX, FALSE, FMax);
  ::SendMessageW(h, TBM_SETPAGESIZE, 0, FPageSize);
  ::SendMessageW(h, TBM_SETLINESIZE, 0, FLineSize);
  ::SendMessageW(h, TBM_SETTICFREQ, WPARAM(FFrequency), 0);
  ::SendMessageW(h, TBM_SETPOS, TRUE, FPosition);
}

void TTrackBar::DestroyWnd() {
  // Keeps the slider where the user left it, so that CreateWnd can restore it when a style change
  // rebuilds the window.
  if (FHandle) FPosition = Integer(::SendMessageW(FHandle, TBM_GETPOS, 0, 0));
  TWinControl::DestroyWnd();
}

void TTrackBar::SetMin(Integer v) {
  // The minimum may equal the maximum but not pass it. To move a range of 0 to 10 up to 20 to 30,
  // set the maximum first.
  if (v > FMax) throw EInvalidOperation(L"Eigenschaft außerhalb des gültigen Bereichs");
  FMin = v;
  if (HandleAllocated()) ::SendMessageW(FHandle, TBM_SETRANGEMIN, TRUE, v);
  if (FPosition < v) SetPosition(v);
}

void TTrackBar::SetMax(Integer v) {
  if (v < FMin) throw EInvalidOperation(L"Eigenschaft außerhalb des gültigen Bereichs");
  FMax = v;
  if (HandleAllocated()) ::SendMessageW(FHandle, TBM_SETRANGEMAX, TRUE, v);
  if (FPosition > v) SetPosition(v);
}

Integer TTrackBar::GetPosition() {
  if (HandleAllocated()) FPosition = Integer(::SendMessageW(FHandle, TBM_GETPOS, 0, 0));
  return FPosition;
}

// Limits the value to the range, sends it and reads back what the control accepted. OnChange fires
// only on a real difference: with a range of 0 to 10, setting 15 gives 10, and setting 15 again
// fires nothing.
void TTrackBar::SetPosition(Integer v) {
  v = std::clamp(v, FMin, FMax);
  Integer old = GetPosition();
  FPosition = v;
  if (HandleAllocated()) {
    ::SendMessageW(FHandle, TBM_SETPOS, TRUE, v);
    FPosition = Integer(::SendMessageW(FHandle, TBM_GETPOS, 0, 0));
  }
  if (FPosition != old) Changed();
}

void TTrackBar::SetPageSize(Integer v) {
  FPageSize = v;
  if (HandleAllocated()) ::SendMessageW(FHandle, TBM_SETPAGESIZE, 0, v);
}
void TTrackBar::SetLineSize(Integer v) {
  FLineSize = v;
  if (HandleAllocated()) ::SendMessageW(FHandle, TBM_SETLINESIZE, 0, v);
}
void TTrackBar::SetFrequency(Integer v) {
  FFrequency = v;
  if (HandleAllocated()) ::SendMessageW(FHandle, TBM_SETTICFREQ, WPARAM(v), 0);
}
void TTrackBar::SetOrientation(TTrackBarOrientation v) {
  if (FOrientation == v) return;
  FOrientation = v;
  // Swaps width and height so that the bar keeps its proportions when turned: 150 by 45 becomes 45
  // by 150. While loading this is skipped, so bounds being loaded are not swapped.
  if (!IsLoading()) SetBounds(FLeft, FTop, FHeight, FWidth);
  RecreateIfAllocated();
}
void TTrackBar::SetTickMarks(TTickMark v) {
  if (FTickMarks == v) return;
  FTickMarks = v;
  RecreateIfAllocated();
}
void TTrackBar::SetTickStyle(TTickStyle v) {
  if (FTickStyle == v) return;
  FTickStyle = v;
  RecreateIfAllocated();
}

void TTrackBar::Dispatch(TMessage& Message) {
  if (Message.Msg == CN_HSCROLL || Message.Msg == CN_VSCROLL) {
    // The position is asked from the control rather than taken from the message. Comparing it with
    // the cached value turns several scroll messages for one position into a single OnChange.
    Integer pos = Integer(::SendMessageW(FHandle, TBM_GETPOS, 0, 0));
    if (pos != FPosition) {
      FPosition = pos;
      Changed();
    }
    Message.Result = 0;
    return;
  }
  TWinControl::Dispatch(Message);
}

void TTrackBar::Changed() {
  if (OnChange) OnChange(this);
}

// ---- TDateTimePicker ------------------------------------------------------------------

TDateTimePicker::TDateTimePicker(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle = TControlStyle{csClickEvents, csSetCaption, csDoubleClicks, csOpaque};
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  FBrush->SetColor(FColor);
  FDateTime = Now();
  SetBounds(0, 0, 186, 21);
}

void TDateTimePicker::CreateParams(TCreateParams& Params) {
  InitCommonControl(ICC_DATE_CLASSES);
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, DATETIMEPICK_CLASSW);
  if (FKind == dtkTime) Params.Style |= DTS_TIMEFORMAT;
  else if (FDateFormat == dfLong) Params.Style |= DTS_LONGDATEFORMAT;
  else Params.Style |= DTS_SHORTDATEFORMAT;
  // Time has no calendar to drop down, so that kind uses the up-down arrows whatever FDateMode
  // says.
  if (FDateMode == dmUpDown || FKind == dtkTime) Params.Style |= DTS_UPDOWN;
  if (FShowCheckbox) Params.Style |= DTS_SHOWNONE;
  // The control sends typed text for parsing only with this style. The handler is looked at when
  // the window is created, so it has to be assigned by then.
  if (OnUserInput) Params.Style |= DTS_APPCANPARSE;
}

void TDateTimePicker::CreateWnd() {
  TWinControl::CreateWnd();
  // Setting up the window must not look like user input, so CNNotify holds back OnChange
  // meanwhile. The flag is also reset on an exception; otherwise the event would stay muted.
  FSetting = true;
  try {
    if (!FFormat.empty()) ::SendMessageW(FHandle, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(FFormat.c_str()));
    UpdateRange();
    WriteToWindow();
  } catch (...) {
    FSetting = false;
    throw;
  }
  FSetting = false;
}

void TDateTimePicker::DestroyWnd() {
  if (FHandle) ReadFromWindow();
  TWinControl::DestroyWnd();
}

// Brings the window's date and check mark into the fields. An unchecked picker reports no date, so
// FDateTime keeps the last one for when it is checked again. Any other answer, such as an error,
// leaves both fields alone.
void TDateTimePicker::ReadFromWindow() {
  if (!HandleAllocated()) return;
  SYSTEMTIME st{};
  LRESULT r = ::SendMessageW(FHandle, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
  if (r == GDT_VALID) {
    try {
      FDateTime = SystemTimeToDateTime(st);
    } catch (const EConvertError&) {
      // The window holds no usable date: keep ours.
    }
    FChecked = true;
  } else if (r == GDT_NONE) {
    FChecked = false;
  }
}

void TDateTimePicker::WriteToWindow() {
  if (!HandleAllocated()) return;
  // The old flag is restored rather than cleared, because CreateWnd calls this with FSetting
  // already set and needs it to stay set.
  bool saved = FSetting;
  FSetting = true;
  if (FShowCheckbox && !FChecked) {
    // Some versions refuse GDT_NONE without a time to go with it.
    SYSTEMTIME st = ToSystemTime(FDateTime);
    ::SendMessageW(FHandle, DTM_SETSYSTEMTIME, GDT_NONE, reinterpret_cast<LPARAM>(&st));
  } else {
    SYSTEMTIME st = ToSystemTime(FDateTime);
    ::SendMessageW(FHandle, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
  }
  FSetting = saved;
}

void TDateTimePicker::UpdateRange() {
  if (!HandleAllocated()) return;
  SendDateRange(FHandle, DTM_SETRANGE, FMinDate, FMaxDate);
}

TDateTime TDateTimePicker::GetDateTime() {
  ReadFromWindow();
  return FDateTime;
}

void TDateTimePicker::SetDateTime(TDateTime v) {
  // This test must come first: NaN compares false with everything and would slip through both
  // range checks below.
  if (!std::isfinite(double(v))) throw EDateTimeError(L"Ungültiger Datums- oder Zeitwert");
  // Dates compare by day: a time of day never puts a date out of range.
  if (FKind == dtkDate) {
    // With a minimum of 45000.5, a value of 45000.25 passes, since both truncate to 45000. The
    // checks come before the assignment, so a refused value leaves the picker unchanged.
    if (FMinDate != 0 && std::trunc(v) < std::trunc(FMinDate))
      throw EDateTimeError(L"Datum " + DateToStr(v) + L" liegt vor dem Mindestdatum " + DateToStr(FMinDate));
    if (FMaxDate != 0 && std::trunc(v) > std::trunc(FMaxDate))
      throw EDateTimeError(L"Datum " + DateToStr(v) + L" liegt nach dem Höchstdatum " + DateToStr(FMaxDate));
  }
  FDateTime = v;
  WriteToWindow();
}

TDateTime TDateTimePicker::GetDate() { return DateOf(GetDateTime()); }
// Replaces the day and keeps the time of day: 45100.75 set over 45000.25 gives 45100.25. SetTime
// does the reverse, and both go through the checks of SetDateTime.
void TDateTimePicker::SetDate(TDateTime v) { SetDateTime(DateOf(v) + TimeOf(GetDateTime())); }
TDateTime TDateTimePicker::GetTime() { return TimeOf(GetDateTime()); }
void TDateTimePicker::SetTime(TDateTime v) { SetDateTime(DateOf(GetDateTime()) + TimeOf(v)); }

void TDateTimePicker::SetKind(TDateTimeKind v) {
  if (FKind == v) return;
  // Takes over what the user entered while the old settings still apply. The style is fixed when
  // the window is created, so the window is rebuilt; the setters below follow the same order.
  ReadFromWindow();
  FKind = v;
  RecreateIfAllocated();
}
void TDateTimePicker::SetDateMode(TDTDateMode v) {
  if (FDateMode == v) return;
  ReadFromWindow();
  FDateMode = v;
  RecreateIfAllocated();
}
void TDateTimePicker::SetDateFormat(TDTDateFormat v) {
  if (FDateFormat == v) return;
  ReadFromWindow();
  FDateFormat = v;
  RecreateIfAllocated();
}
// An empty format sends a null pointer, which returns the control to the default format of its
// style. The pointer comes from FFormat, not from the argument.
void TDateTimePicker::SetFormat(const UnicodeString& v) {
  FFormat = v;
  if (HandleAllocated())
    ::SendMessageW(FHandle, DTM_SETFORMATW, 0, v.empty() ? 0 : reinterpret_cast<LPARAM>(FFormat.c_str()));
}

void TDateTimePicker::SetMinDate(TDateTime v) {
  // Equal days are allowed, and 0 means no bound. To move a range upwards past its old end, set
  // the maximum first; to move it downwards, the minimum.
  if (v != 0 && FMaxDate != 0 && std::trunc(v) > std::trunc(FMaxDate))
    throw EDateTimeError(L"Das Mindestdatum muss vor dem Höchstdatum liegen");
  FMinDate = v;
  UpdateRange();
  // Pulls a date that is now too early up to the bound and keeps its time: without a window,
  // 45000.25 with a new minimum of 45010 becomes 45010.25. GetDateTime has just refreshed
  // FDateTime, so the time used is current.
  if (v != 0 && FKind == dtkDate && std::trunc(GetDateTime()) < std::trunc(v)) SetDateTime(DateOf(v) + TimeOf(FDateTime));
}

void TDateTimePicker::SetMaxDate(TDateTime v) {
  if (v != 0 && FMinDate != 0 && std::trunc(v) < std::trunc(FMinDate))
    throw EDateTimeError(L"Das Höchstdatum muss nach dem Mindestdatum liegen");
  FMaxDate = v;
  UpdateRange();
  if (v != 0 && FKind == dtkDate && std::trunc(GetDateTime()) > std::trunc(v)) SetDateTime(DateOf(v) + TimeOf(FDateTime));
}

void TDateTimePicker::SetShowCheckbox(bool v) {
  if (FShowCheckbox == v) return;
  ReadFromWindow();
  FShowCheckbox = v;
  RecreateIfAllocated();
}

bool TDateTimePicker::GetChecked() {
  ReadFromWindow();
  return FChecked;
}

void TDateTimePicker::SetChecked(bool v) {
  // WriteToWindow sends the date together with the check mark, so the user's date is fetched
  // first; otherwise an older one would overwrite it. Without the checkbox a false value still
  // writes a valid date.
  ReadFromWindow();
  FChecked = v;
  WriteToWindow();
}

bool TDateTimePicker::GetDroppedDown() {
  // Some versions keep the calendar window while it is closed.
  HWND cal = GetCalendarHandle();
  return cal && IsWindowVisible(cal);
}

HWND TDateTimePicker::GetCalendarHandle() {
  if (!HandleAllocated()) return nullptr;
  return reinterpret_cast<HWND>(::SendMessageW(FHandle, DTM_GETMONTHCAL, 0, 0));
}

void TDateTimePicker::CNNotify(TWMNotify& Message) {
  NMHDR* h = Message.NMHdr();
  Message.Result = 0;
  if (!h) return;
  switch (h->code) {
    case DTN_DATETIMECHANGE: {
      auto* n = reinterpret_cast<NMDATETIMECHANGE*>(h);
      // The notification carries a usable time only when the flag is not GDT_NONE, so an unchecked
      // picker keeps its last date.
      if (n->dwFlags == GDT_NONE) {
        FChecked = false;
      } else {
        FChecked = true;
        try {
          FDateTime = SystemTimeToDateTime(n->st);
        } catch (const EConvertError&) {
        }
      }
      // The fields are updated in any case; only the event is held back while code is writing to
      // the window.
      if (!FSetting) Change();
      break;
    }
    case DTN_DROPDOWN:
      if (OnDropDown) OnDropDown(this);
      break;
    case DTN_CLOSEUP:
      if (OnCloseUp) OnCloseUp(this);
      break;
    case DTN_USERSTRINGW: {
      auto* n = reinterpret_cast<NMDATETIMESTRINGW*>(h);
      // The handler starts with the current date and with allow set to true. If it refuses the
      // text, or no handler exists, the current date goes back to the control, which drops the
      // typed text. FDateTime is not written here.
      TDateTime dt = FDateTime;
      bool allow = OnUserInput != nullptr;
      if (OnUserInput) OnUserInput(this, n->pszUserString ? n->pszUserString : L"", dt, allow);
      if (!allow) dt = FDateTime;
      n->st = ToSystemTime(dt);
      n->dwFlags = GDT_VALID;
      break;
    }
  }
}

void TDateTimePicker::Change() {
  if (OnChange) OnChange(this);
}

// ---- TMonthCalendar -------------------------------------------------------------------

TMonthCalendar::TMonthCalendar(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle = TControlStyle{csClickEvents, csSetCaption, csDoubleClicks, csOpaque};
  FTabStop = true;
  FDate = ::Date();
  FColor = clWindow;
  FBrush->SetColor(FColor);
  SetBounds(0, 0, 191, 154);
}

void TMonthCalendar::CreateParams(TCreateParams& Params) {
  InitCommonControl(ICC_DATE_CLASSES);
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, MONTHCAL_CLASSW);
}

void TMonthCalendar::CreateWnd() {
  TWinControl::CreateWnd();
  // Range first, then the selection, both with OnChange held back, as in the picker.
  FSetting = true;
  UpdateRange();
  SYSTEMTIME st = ToSystemTime(FDate);
  ::SendMessageW(FHandle, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&st));
  FSetting = false;
  // The calendar needs a certain size to show one month.
  RECT r{};
  if (::SendMessageW(FHandle, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&r)) && r.right > 0 &&
      (FWidth < r.right || FHeight < r.bottom))
    SetBounds(FLeft, FTop, std::max<Integer>(FWidth, r.right), std::max<Integer>(FHeight, r.bottom));
}

void TMonthCalendar::UpdateRange() {
  if (!HandleAllocated()) return;
  SendDateRange(FHandle, MCM_SETRANGE, FMinDate, FMaxDate);
}

TDateTime TMonthCalendar::GetDate() {
  if (HandleAllocated()) {
    SYSTEMTIME st{};
    if (::SendMessageW(FHandle, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&st))) {
      // The calendar deals in whole days, so the time fields are cleared; otherwise the comparison
      // of dates in CNNotify could see a change within one day.
      st.wHour = st.wMinute = st.wSecond = st.wMilliseconds = 0;
      try {
        FDate = SystemTimeToDateTime(st);
      } catch (const EConvertError&) {
      }
    }
  }
  return FDate;
}

void TMonthCalendar::SetDate(TDateTime v) {
  // The value and both bounds are reduced to whole days, so 45000.75 is stored as 45000 and passes
  // a maximum of 45000.25. A refused date leaves FDate unchanged.
  v = DateOf(v);
  if ((FMinDate != 0 && v < DateOf(FMinDate)) || (FMaxDate != 0 && v > DateOf(FMaxDate)))
    throw EDateTimeError(L"Datum " + DateToStr(v) + L" liegt außerhalb des erlaubten Bereichs");
  FDate = v;
  if (HandleAllocated()) {
    FSetting = true;
    SYSTEMTIME st = ToSystemTime(v);
    ::SendMessageW(FHandle, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&st));
    FSetting = false;
  }
}

void TMonthCalendar::SetMinDate(TDateTime v) {
  FMinDate = v;
  UpdateRange();
}
void TMonthCalendar::SetMaxDate(TDateTime v) {
  FMaxDate = v;
  UpdateRange();
}

void TMonthCalendar::CNNotify(TWMNotify& Message) {
  NMHDR* h = Message.NMHdr();
  Message.Result = 0;
  if (!h) return;
  // One click can send both notifications. The first updates FDate and the second then finds it
  // equal to the old value, so OnChange fires once per new date.
  if (h->code == MCN_SELCHANGE || h->code == MCN_SELECT) {
    auto* n = reinterpret_cast<NMSELCHANGE*>(h);
    SYSTEMTIME st = n->stSelStart;
    st.wHour = st.wMinute = st.wSecond = st.wMilliseconds = 0;
    TDateTime old = FDate;
    try {
      FDate = SystemTimeToDateTime(st);
    } catch (const EConvertError&) {
    }
    if (!FSetting && FDate != old && OnChange) OnChange(this);
  }
}

// ---- TTextAttributes ------------------------------------------------------------------

CHARFORMAT2W TTextAttributes::Get() {
  // cbSize tells the rich edit which version of the structure it receives and must be set before
  // the message. FType decides between the selection and the default format.
  CHARFORMAT2W f{};
  f.cbSize = sizeof(f);
  ::SendMessageW(FRichEdit->GetHandle(), EM_GETCHARFORMAT, FType == atSelected ? SCF_SELECTION : SCF_DEFAULT,
                 reinterpret_cast<LPARAM>(&f));
  return f;
}

// The rich edit changes just the attributes named in dwMask, so each setter starts from a zeroed
// structure and names its own. The size is filled in here for all callers.
void TTextAttributes::Set(CHARFORMAT2W& f) {
  f.cbSize = sizeof(f);
  ::SendMessageW(FRichEdit->GetHandle(), EM_SETCHARFORMAT, FType == atSelected ? SCF_SELECTION : SCF_DEFAULT,
                 reinterpret_cast<LPARAM>(&f));
}

TColor TTextAttributes::GetColor() {
  CHARFORMAT2W f = Get();
  // Automatic colour follows the system's text colour and makes crTextColor meaningless, so it is
  // reported as clWindowText. SetColor maps clWindowText and clDefault back to the same flag.
  if (f.dwEffects & CFE_AUTOCOLOR) return clWindowText;
  return TColor(f.crTextColor);
}

void TTextAttributes::SetColor(TColor v) {
  CHARFORMAT2W f{};
  f.dwMask = CFM_COLOR;
  if (v == clWindowText || v == clDefault)
    f.dwEffects = CFE_AUTOCOLOR;
  else
    f.crTextColor = COLORREF(ColorToRGB(v));
  Set(f);
}

UnicodeString TTextAttributes::GetName() { return Get().szFaceName; }

void TTextAttributes::SetName(const UnicodeString& v) {
  CHARFORMAT2W f{};
  f.dwMask = CFM_FACE;
  // At most 31 characters are copied; the zeroed structure supplies the terminator, which wcsncpy
  // does not write for a longer name.
  wcsncpy(f.szFaceName, v.c_str(), LF_FACESIZE - 1);
  Set(f);
}

// Heights are in twips, 20 to a point: 240 reads as 12. Half points are cut off, so 210 reads as
// 10.
Integer TTextAttributes::GetSize() { return Integer(Get().yHeight / 20); }

void TTextAttributes::SetSize(Integer v) {
  CHARFORMAT2W f{};
  f.dwMask = CFM_SIZE;
  f.yHeight = LONG(v) * 20;
  Set(f);
}

TFontStyles TTextAttributes::GetStyle() {
  CHARFORMAT2W f = Get();
  TFontStyles s;
  if (f.dwEffects & CFE_BOLD) s.Include(fsBold);
  if (f.dwEffects & CFE_ITALIC) s.Include(fsItalic);
  if (f.dwEffects & CFE_UNDERLINE) s.Include(fsUnderline);
  if (f.dwEffects & CFE_STRIKEOUT) s.Include(fsStrikeOut);
  return s;
}

void TTextAttributes::SetStyle(TFontStyles v) {
  CHARFORMAT2W f{};
  // The mask names all four styles, so those missing from v are switched off: a set holding just
  // fsBold also clears italic, underline and strikeout.
  f.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
  if (v.Contains(fsBold)) f.dwEffects |= CFE_BOLD;
  if (v.Contains(fsItalic)) f.dwEffects |= CFE_ITALIC;
  if (v.Contains(fsUnderline)) f.dwEffects |= CFE_UNDERLINE;
  if (v.Contains(fsStrikeOut)) f.dwEffects |= CFE_STRIKEOUT;
  Set(f);
}

void TTextAttributes::Assign(TPersistent* Source) {
  if (auto* a = dynamic_cast<TTextAttributes*>(Source)) {
    CHARFORMAT2W f = a->Get();
    // Narrows the copy to the attributes this class exposes; anything else in the source's format
    // stays out. Automatic colour comes along, as CFM_COLOR also covers its flag.
    f.dwMask = CFM_COLOR | CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
    Set(f);
    return;
  }
  if (auto* font = dynamic_cast<TFont*>(Source)) {
    SetColor(font->GetColor());
    SetName(font->GetName());
    SetSize(font->GetSize());
    SetStyle(font->GetStyle());
    return;
  }
  TPersistent::Assign(Source);
}

// ---- TRichEditStrings -----------------------------------------------------------------

namespace {

// State for one transfer: Data, Size and Pos feed StreamInCallback, and Out collects for
// StreamOutCallback. It owns nothing, so the buffers must live until EM_STREAMIN or EM_STREAMOUT
// returns.
struct StreamCookie {
  const Byte* Data = nullptr;
  size_t Size = 0, Pos = 0;
  std::string* Out = nullptr;
};

// Hands out the next piece, never more than asked for or left over. For 10000 bytes and requests
// of 4096 it gives 4096, 4096, 1808 and then 0, which marks the end. Returning 0 means no error.
DWORD CALLBACK StreamInCallback(DWORD_PTR Cookie, LPBYTE Buffer, LONG Count, LONG* Done) {
  auto* c = reinterpret_cast<StreamCookie*>(Cookie);
  size_t n = std::min(size_t(std::max<LONG>(Count, 0)), c->Size - c->Pos);
  if (n) memcpy(Buffer, c->Data + c->Pos, n);
  c->Pos += n;
  *Done = LONG(n);
  return 0;
}

DWORD CALLBACK StreamOutCallback(DWORD_PTR Cookie, LPBYTE Buffer, LONG Count, LONG* Done) {
  auto* c = reinterpret_cast<StreamCookie*>(Cookie);
  c->Out->append(reinterpret_cast<const char*>(Buffer), size_t(std::max<LONG>(Count, 0)));
  *Done = Count;
  return 0;
}

std::string ReadAll(TStream* Stream) {
  // Reads from the current position, not from the start, and leaves the stream at its end. A
  // position past the end yields an empty string.
  Int64 size = Stream->GetSize() - Stream->GetPosition();
  std::string data(size_t(std::max<Int64>(size, 0)), '\0');
  if (!data.empty()) Stream->ReadBuffer(&data[0], Integer(data.size()));
  return data;
}

// Data shorter than five bytes simply compares unequal, and an empty string is allowed too.
bool LooksLikeRtf(const std::string& s) { return s.compare(0, 5, "{\\rtf") == 0; }

}  // namespace

TRichEditStrings::TRichEditStrings(TCustomRichEdit* RichEdit) : TMemoStrings(RichEdit), FRichEdit(RichEdit) {}

void TRichEditStrings::LoadFromStream(TStream* Stream, TEncoding* Encoding) {
  if (!Stream) throw EStreamError(L"Kein Stream angegeben");
  // Recognising RTF consumes the caller's stream, so the bytes are replayed from a memory stream
  // in either branch. Encoding matters only for plain text; RTF describes its own characters.
  std::string data = ReadAll(Stream);
  if (!FRichEdit->GetPlainText() && LooksLikeRtf(data)) {
    TMemoryStream m;
    if (!data.empty()) m.WriteBuffer(data.data(), Integer(data.size()));
    m.SetPosition(0);
    FRichEdit->StreamIn(&m, true);
    return;
  }
  TMemoryStream m;
  if (!data.empty()) m.WriteBuffer(data.data(), Integer(data.size()));
  m.SetPosition(0);
  TMemoStrings::LoadFromStream(&m, Encoding);
}

void TRichEditStrings::SaveToStream(TStream* Stream, TEncoding* Encoding) const {
  if (!Stream) throw EStreamError(L"Kein Stream angegeben");
  if (FRichEdit->GetPlainText()) {
    TMemoStrings::SaveToStream(Stream, Encoding);
    return;
  }
  FRichEdit->StreamOut(Stream, true);
}

// ---- TCustomRichEdit ------------------------------------------------------------------

TCustomRichEdit::TCustomRichEdit(TComponent* AOwner) : TCustomMemo(AOwner) {
  // This strings object routes loading and saving of the lines through StreamIn and StreamOut,
  // which keeps the formatting.
  FLines = std::make_unique<TRichEditStrings>(this);
  FSelAttributes = std::make_unique<TTextAttributes>(this, atSelected);
  FDefAttributes = std::make_unique<TTextAttributes>(this, atDefaultText);
}

TCustomRichEdit::~TCustomRichEdit() {
  if (FParent) FParent->RemoveControl(this);
  DestroyingWindowed();
}

void TCustomRichEdit::CreateParams(TCreateParams& Params) {
  TCustomMemo::CreateParams(Params);
  // Riched20.dll registers this class, so the library must be loaded before the window is created.
  CreateSubClass(Params, L"RichEdit20W");
  if (!FHideSelection) Params.Style |= ES_NOHIDESEL;
}

void TCustomRichEdit::CreateWnd() {
  TCustomMemo::CreateWnd();
  // A rich edit has a small text limit by default, so FMaxLength 0 is sent as a very large one. It
  // also sends no such notifications unless the event mask asks for them; without it CNNotify
  // would not see selection changes or resize requests.
  HWND h = FHandle;
  ::SendMessageW(h, EM_EXLIMITTEXT, 0, FMaxLength > 0 ? FMaxLength : 0x7FFFFFF0);
  ::SendMessageW(h, EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_SELCHANGE | ENM_REQUESTRESIZE);
  ::SendMessageW(h, EM_SETBKGNDCOLOR, 0, LPARAM(ColorToRGB(FColor)));
  // Restores what DestroyWnd saved. The saved copy is cleared before loading, so it is used once.
  // Loading affects the modified flag, which is therefore set from FModified afterwards.
  if (FHasSavedRtf) {
    TMemoryStream m;
    if (!FSavedRtf.empty()) m.WriteBuffer(FSavedRtf.data(), Integer(FSavedRtf.size()));
    m.SetPosition(0);
    FHasSavedRtf = false;
    FSavedRtf.clear();
    StreamIn(&m, true);
    ::SendMessageW(h, EM_SETMODIFY, FModified ? TRUE : FALSE, 0);
  }
}

void TCustomRichEdit::DestroyWnd() {
  if (FHandle) {
    // The formatting survives a re-created window.
    FSavedRtf.clear();
    StreamCookie c;
    c.Out = &FSavedRtf;
    EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&c), 0, StreamOutCallback};
    ::SendMessageW(FHandle, EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&es));
    // Only a complete transfer counts; after an error CreateWnd does not load the partial text.
    FHasSavedRtf = es.dwError == 0;
  }
  TCustomMemo::DestroyWnd();
}

void TCustomRichEdit::StreamIn(TStream* Stream, bool Rtf) {
  std::string data = ReadAll(Stream);
  StreamCookie c;
  c.Data = reinterpret_cast<const Byte*>(data.data());
  c.Size = data.size();
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&c), 0, StreamInCallback};
  // Rtf merely permits RTF: data without its header is loaded as plain text. Without a selection
  // flag the transfer replaces the whole content.
  UINT format = (Rtf && LooksLikeRtf(data)) ? SF_RTF : SF_TEXT;
  ::SendMessageW(GetHandle(), EM_STREAMIN, format, reinterpret_cast<LPARAM>(&es));
  if (es.dwError != 0) throw EReadError(L"Der Text konnte nicht gelesen werden (Fehler " + IntToStr(Integer(es.dwError)) + L")");
}

void TCustomRichEdit::StreamOut(TStream* Stream, bool Rtf) {
  // The text is collected in memory first, so an error in the rich edit throws before a single
  // byte reaches the stream.
  std::string out;
  StreamCookie c;
  c.Out = &out;
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&c), 0, StreamOutCallback};
  ::SendMessageW(GetHandle(), EM_STREAMOUT, Rtf ? SF_RTF : SF_TEXT, reinterpret_cast<LPARAM>(&es));
  if (es.dwError != 0) throw EWriteError(L"Der Text konnte nicht geschrieben werden (Fehler " + IntToStr(Integer(es.dwError)) + L")");
  if (!out.empty()) Stream->WriteBuffer(out.data(), Integer(out.size()));
}

UnicodeString TCustomRichEdit::GetTextValue() {
  if (!HandleAllocated()) return TCustomMemo::GetTextValue();
  // 1200 is the code page for UTF-16. Both calls ask for CR LF breaks; if just the second did, the
  // buffer would be too short. Two letters on two lines count as 4 characters, so the buffer holds
  // 5 with the terminator, and cb is 10 bytes.
  GETTEXTLENGTHEX gl{GTL_USECRLF | GTL_NUMCHARS, 1200};
  LRESULT len = ::SendMessageW(FHandle, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&gl), 0);
  if (len <= 0) return UnicodeString();
  std::wstring buf(size_t(len) + 1, L'\0');
  GETTEXTEX gt{};
  gt.cb = DWORD(buf.size() * sizeof(wchar_t));
  gt.flags = GT_USECRLF;
  gt.codepage = 1200;
  LRESULT got = ::SendMessageW(FHandle, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&gt), reinterpret_cast<LPARAM>(&buf[0]));
  buf.resize(size_t(std::clamp<LRESULT>(got, 0, len)));
  return buf;
}

void TCustomRichEdit::SetTextValue(const UnicodeString& v) {
  if (!HandleAllocated()) {
    TCustomMemo::SetTextValue(v);
    return;
  }
  // ST_DEFAULT replaces the whole text, and 1200 marks it as UTF-16. The change is then announced
  // through CM_TEXTCHANGED.
  SETTEXTEX st{ST_DEFAULT, 1200};
  ::SendMessageW(FHandle, EM_SETTEXTEX, reinterpret_cast<WPARAM>(&st), reinterpret_cast<LPARAM>(v.c_str()));
  Perform(CM_TEXTCHANGED);
}

UnicodeString TCustomRichEdit::GetSelText() {
  // Selection positions count one character per line break here.
  CHARRANGE cr{};
  ::SendMessageW(GetHandle(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr));
  if (cr.cpMax <= cr.cpMin) return UnicodeString();
  // One extra character makes room for the terminator that the control writes: a selection from 3
  // to 8 needs 6 and answers at most 5. An empty selection has already returned.
  std::wstring buf(size_t(cr.cpMax - cr.cpMin) + 1, L'\0');
  LRESULT got = ::SendMessageW(FHandle, EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(&buf[0]));
  buf.resize(size_t(std::clamp<LRESULT>(got, 0, cr.cpMax - cr.cpMin)));
  return buf;
}

void TCustomRichEdit::CNCommand(TWMCommand& Message) { TCustomMemo::CNCommand(Message); }

// Turns the notifications enabled in CreateWnd into events. Codes not listed are ignored with
// result 0.
void TCustomRichEdit::CNNotify(TWMNotify& Message) {
  NMHDR* h = Message.NMHdr();
  Message.Result = 0;
  if (!h) return;
  switch (h->code) {
    case EN_SELCHANGE: SelectionChange(); break;
    case EN_REQUESTRESIZE:
      if (OnResizeRequest) OnResizeRequest(this, TRect(reinterpret_cast<REQRESIZE*>(h)->rc));
      break;
  }
}

void TCustomRichEdit::SelectionChange() {
  if (OnSelectionChange) OnSelectionChange(this);
}
