// The clock control: time model, geometry, clicks and keys, animation, the
// live mode and the paint pipeline over a cached face.
#include <cmath>

#include "dropdowns/ZuvTimePickerDropDown.h"
#include "render/ZuvGDIP.h"
#include "vcl/DateUtils.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Math.h"
#include "vcl/SysUtils.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
Integer Nearest(double v) { return Integer(Round(v)); }

// Start moves towards Stop by at least Margin; false once it is there.
bool AnimateDouble(Integer& Start, Integer Stop, Integer Delta, Integer Margin) {
  // Start within less than Margin of Stop snaps to it. The timer passes a Margin of 1, so this
  // means equality, and the false result is its signal to stop.
  if (Stop - Margin < Start && Start < Stop + Margin) {
    Start = Stop;
    return false;
  }
  // Without this minimum a Delta that rounds to 0 close to the target would leave Start where it
  // is for ever.
  Delta = std::max(Delta, Margin);
  Start += Start < Stop ? Delta : -Delta;
  return true;
}

// A minute on its way to 0 from the second half of the hour runs forwards
// through 59.
bool AnimateMinute(Integer& Start, Integer Stop, Integer Delta, Integer Margin) {
  // With Start at 50 and Stop at 0 the minute climbs towards 60 and becomes 0, instead of sweeping
  // back through 49 and 48. The step that wraps still returns true; the next call finds Start
  // equal to Stop and ends the run.
  if (Stop == 0 && Start >= 31) {
    Delta = std::max(Delta, Margin);
    Start += Delta;
    if (Start >= 60) Start = 0;
    return true;
  }
  return AnimateDouble(Start, Stop, Delta, Margin);
}

void DecodeShown(TDateTime t, Word& h, Word& m, Word& s, Word& ms) { DecodeTime(t, h, m, s, ms); }
}  // namespace

TZuvWatch::TZuvWatch(TComponent* AOwner)
    : TCustomControl(AOwner),
      FAppearance(std::make_unique<TWatchAppearance>()),
      FSettings(std::make_unique<TWatchSettings>()),
      FBKGCache(std::make_unique<TBitmap>()) {
  // The handlers capture this, which is why the destructor clears every one of them. FWatchTimer
  // repaints the live time ten times a second and runs only in auto mode; FAnimationTimer stays
  // off until SetHour or SetMinute starts a move.
  FAppearance->OnChange = [this](TObject* s) { AppearanceChanged(s); };
  FSettings->OnChange = [this](TObject* s) { OnSettingsChanged(s); };
  FWatchTimer = new TTimer(this);
  FWatchTimer->SetEnabled(false);
  FWatchTimer->SetInterval(100);
  FWatchTimer->OnTimer = [this](TObject*) { RepaintTime(); };
  FWatchTimer->SetEnabled(FSettings->GetAuto());
  FAnimationTimer = new TTimer(this);
  FAnimationTimer->SetEnabled(false);
  FAnimationTimer->SetInterval(1);
  FAnimationTimer->OnTimer = [this](TObject* s) { OnAnimationTimerTime(s); };
  SetBounds(GetLeft(), GetTop(), 180, 180);
  FBKGCache->SetSize(180, 180);
}

TZuvWatch::~TZuvWatch() {
  // Both timers belong to the component as owned objects, not to smart pointers here. They are
  // stopped and unhooked first, so that no tick or change event reaches the control while it is
  // being taken down.
  FAnimationTimer->SetEnabled(false);
  FWatchTimer->SetEnabled(false);
  FAnimationTimer->OnTimer = nullptr;
  FWatchTimer->OnTimer = nullptr;
  FAppearance->OnChange = nullptr;
  FSettings->OnChange = nullptr;
  DestroyingWindowed();
}

UnicodeString TZuvWatch::GetVersion() {
  // The number holds one part per byte, the highest first: 0x01020304 gives 1.2.3.4. The unsigned
  // copy keeps the top byte from being shifted as a signed value.
  const auto v = unsigned(GetVersionNr());
  return IntToStr(Integer(v >> 24)) + L"." + IntToStr(Integer((v >> 16) & 0xFF)) + L"." +
         IntToStr(Integer((v >> 8) & 0xFF)) + L"." + IntToStr(Integer(v & 0xFF));
}

void TZuvWatch::AppearanceChanged(TObject*) { Invalidate(); }

void TZuvWatch::SetShowAMPM(bool Value) {
  if (FShowAMPM == Value) return;
  FShowAMPM = Value;
  InvalidateWatch();
}

void TZuvWatch::SetShowNumbers(bool Value) {
  if (FShowNumbers == Value) return;
  FShowNumbers = Value;
  InvalidateWatch();
}

// ---- Time --------------------------------------------------------------------------------

TDateTime TZuvWatch::GetDisplayTime() {
  // In auto mode FTime is ignored and the system clock is read on each call. A TDateTime counts
  // days, so the offset is in minutes: 90 / 1440 adds 0.0625 of a day, an hour and a half.
  if (FSettings->GetAuto()) return Now() + FSettings->GetTimeOffset() / 1440.0;
  return FTime;
}

void TZuvWatch::SetTime(TDateTime Value) {
  if (Value == FTime) return;
  SetTimeDirect(Value);
  RepaintTime();
}

// Stores the time and brings FAM into line with it, without OnChange and without repainting the
// needles; callers that need those do them afterwards.
void TZuvWatch::SetTimeDirect(TDateTime Value) {
  if (Value == FTime) return;
  FTime = Value;
  Word h, m, s, ms;
  DecodeShown(Value, h, m, s, ms);
  // FInternalSet keeps SetAM from playing the blocking slide when the half of the day changes
  // merely because the time did.
  FInternalSet = true;
  SetAM(h < 12);
  FInternalSet = false;
}

// Works in two modes. A call from outside with animation on just records the target and starts the
// timer; the timer then calls back with FInternalCall set, and each of those calls stores one
// intermediate minute.
void TZuvWatch::SetMinute(Byte Value) {
  Word h, m, s, ms;
  DecodeShown(GetDisplayTime(), h, m, s, ms);
  if (Value >= 60) throw Exception(L"Invalid time");
  if (Value == m) return;
  if (FAnimation && !FInternalCall && !IsLoading() && !IsDesigning()) {
    FCurrentMinuteTo = Value;
    FHourAnimating = false;
    FMinuteFrom = Byte(m);
    FAnimationTimer->SetEnabled(true);
    return;
  }
  // During an animation FMinuteFrom keeps the minute the move started from, so it must not be
  // overwritten by the intermediate steps. Without animation the current minute is the start.
  if (!FAnimation) FMinuteFrom = Byte(m);
  // Reaching 0 from the second half of the hour counts as passing the full hour: 10:45 becomes
  // 11:00, and 23:45 becomes 0:00, while 10:20 goes back to 10:00. Clearing FMinuteFrom prevents a
  // second carry.
  if (Value == 0 && FMinuteFrom > 30) {
    h = h == 23 ? 0 : h + 1;
    FMinuteFrom = 0;
  }
  SetTimeDirect(EncodeTime(h, Value, s, ms));
  RepaintTime();
  // Intermediate steps differ from the target, so listeners hear of the move once, when it
  // arrives. Direct callers must therefore set FCurrentMinuteTo beforehand.
  if (OnChange && Value == FCurrentMinuteTo) OnChange(this);
}

// Follows the same two modes as SetMinute, with FHourAnimating telling the shared timer which
// needle to move. Hours have no carry, so a move from 22 to 2 runs backwards through the hours
// between.
void TZuvWatch::SetHour(Byte Value) {
  Word h, m, s, ms;
  DecodeShown(GetDisplayTime(), h, m, s, ms);
  if (Value == h) return;
  if (FAnimation && !FInternalCall && !IsLoading() && !IsDesigning()) {
    FCurrentHourTo = Value;
    FHourAnimating = true;
    FAnimationTimer->SetEnabled(true);
    return;
  }
  SetTimeDirect(EncodeTime(Value, m, s, ms));
  RepaintTime();
  if (OnChange && Value == FCurrentHourTo) OnChange(this);
}

void TZuvWatch::OnAnimationTimerTime(TObject*) {
  if (!FAnimation || IsLoading() || IsDesigning()) return;
  Word h, m, s, ms;
  DecodeShown(GetDisplayTime(), h, m, s, ms);
  // The step is recomputed from the remaining distance on every tick, so the needle slows down as
  // it nears the target. With a factor of 10, a move from minute 0 to 40 goes 4, 8, 11. The lower
  // bound of 1 avoids a division by zero.
  const Integer factor = std::max(1, FAnimationFactor);
  auto apply = [this](bool hour, Integer v) {
    // Marks the call as coming from the timer; otherwise the setter would take the step for a new
    // target and start over.
    auto internal = SetForScope(FInternalCall, true);
    if (hour)
      SetHour(Byte(v));
    else
      SetMinute(Byte(v));
  };
  if (FHourAnimating) {
    Integer start = h;
    const Integer delta = Nearest(std::abs(Integer(FCurrentHourTo) - Integer(h)) / double(factor));
    if (AnimateDouble(start, FCurrentHourTo, delta, 1)) {
      apply(true, start);
    } else {
      apply(true, FCurrentHourTo);
      FAnimationTimer->SetEnabled(false);
    }
  } else {
    Integer start = m;
    // The distance has to follow the direction AnimateMinute takes: from 50 to 0 it is 10
    // forwards, not 50 backwards. Both tests must keep the same limit, above 30 here and from 31
    // there.
    const Integer delta = FCurrentMinuteTo == 0 && m > 30
                              ? Nearest((60 - m) / double(factor))
                              : Nearest(std::abs(Integer(FCurrentMinuteTo) - Integer(m)) / double(factor));
    if (AnimateMinute(start, FCurrentMinuteTo, delta, 1)) {
      apply(false, start);
    } else {
      apply(false, FCurrentMinuteTo);
      FAnimationTimer->SetEnabled(false);
    }
  }
}

// Changes the displayed half of the day but not FTime. The slide runs before the invalidation, and
// its last frame is one pixel short, so the repaint puts the box in its final place.
void TZuvWatch::SetAM(bool Value) {
  if (FAM == Value) return;
  FAM = Value;
  if (FAnimation && FShowAMPM && FAppearance->GetAMPMColor() != clNone && !FInternalSet) SlideAMPM(Value);
  InvalidateWatch();
}

void TZuvWatch::OnSettingsChanged(TObject*) {
  FWatchTimer->SetEnabled(FSettings->GetAuto());
  if (FSettings->GetAuto()) SetTimeDirect(Now());
  Invalidate();
}

// ---- Geometry ----------------------------------------------------------------------------

TRect TZuvWatch::GetWatchRect() {
  // The face is a centred square. A positive size is capped at the smaller client side; otherwise
  // 20 pixels are left over, so a client area of 180 by 180 gives a face from 10 to 170.
  const TRect cr = GetClientRect();
  const Integer w = cr.Width(), h = cr.Height();
  Integer side = FAppearance->GetSize();
  if (side > 0)
    side = std::min(side, std::min(w, h));
  else
    side = std::min(w, h) - 20;
  const Integer l = cr.Left + (w - side) / 2, t = cr.Top + (h - side) / 2;
  return TRect(l, t, l + side, t + side);
}

TPoint TZuvWatch::GetCenterPoint() {
  const TRect r = GetWatchRect();
  return TPoint(r.Left + r.Width() / 2, r.Top + r.Width() / 2);
}

double TZuvWatch::GetRadius() { return double(GetWatchRect().Width() / 2); }

TRect TZuvWatch::GetAMPMRect() {
  // This rectangle is empty, so no point tests as inside it and a hidden box takes neither clicks
  // nor the hand cursor.
  if (!FShowAMPM) return TRect(-1, -1, -1, -1);
  RECT r{0, 0, 200, 200};
  // Measuring on the screen's device context works before the control has a window. The old font
  // goes back in before the context is released.
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, FAppearance->GetAMPMFont()->GetHandle());
  DrawTextW(dc, L"AM", 2, &r, DT_CALCRECT);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  const Integer w = r.right - r.left + 8, h = r.bottom - r.top;
  const TPoint c = GetCenterPoint();
  // The box sits below the centre by a third of what the radius leaves over: with radius 80 and
  // text height 20 that is 20 pixels.
  const Integer l = c.X - w / 2, t = c.Y + Nearest((GetRadius() - h) / 3);
  return TRect(l, t, l + w, t + h);
}

Integer TZuvWatch::XYToMinute(Integer X, Integer Y) {
  // The angle is taken within one quadrant, at 6 degrees a minute, and then placed by the
  // quadrant. A point 30 right of and 52 above the centre gives 60 degrees, v = 10, and minute 15
  // - 10 = 5.
  const TPoint c = GetCenterPoint();
  double dy = std::abs(double(c.Y - Y)), dx = std::abs(double(c.X - X));
  // Keeps the quotient defined for points on an axis and for the centre itself.
  if (dy == 0) dy = 1;
  if (dx == 0) dx = 1;
  const Integer v = Nearest(std::atan(dy / dx) * 180 / kPi / 6);
  Integer r;
  if (X >= c.X && Y >= c.Y)
    r = v + 15;
  else if (X <= c.X && Y >= c.Y)
    r = 45 - v;
  else if (X <= c.X && Y <= c.Y)
    r = v + 45;
  else
    r = 15 - v;
  // Straight above the centre the third branch yields 15 + 45 = 60, which is minute 0.
  if (r < 0 || r > 59) r = 0;
  // Snaps to multiples of the resolution: with 5, minute 33 becomes 35, and 58 becomes 60 and so
  // 0.
  if (FResolution > 1) {
    r = Nearest(r / double(FResolution)) * FResolution;
    if (r >= 60) r = 0;
  }
  return r;
}

Integer TZuvWatch::XYToHour(Integer X, Integer Y) {
  // Five minutes of the dial make one hour, so minute 15 is hour 3, or 15 when FAM is false. The
  // minute has already been snapped to FResolution.
  Integer a = Nearest(XYToMinute(X, Y) / 5.0);
  if (a <= 0) return FAM ? 0 : 12;
  if (!FAM) a += 12;
  return a == 24 ? 0 : a;
}

// ---- Input ----------------------------------------------------------------------------------

void TZuvWatch::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (FReadOnly || FSettings->GetAuto()) return;
  const TPoint p(X, Y);
  // Every click is a change of its own: its value becomes the needle's
  // target first, so OnChange reports it once, animated or not.
  if (!ZuvTimePickerDropDown::PtInEllipse(p, GetWatchRect())) {
    // Clicks outside the ellipse of the face set the minute; those inside set the hour, apart from
    // the AM/PM box.
    const Integer v = XYToMinute(X, Y);
    FCurrentMinuteTo = Byte(v);
    SetMinute(Byte(v));
  } else if (PtInRect(GetAMPMRect().ptr(), POINT(p))) {
    // Called without FInternalSet, so the slide plays here, before the time changes. SetTimeDirect
    // then finds FAM already right and does not touch it again.
    if (FAnimation) SetAM(!FAM);
    Word h, m, s, ms;
    DecodeShown(GetDisplayTime(), h, m, s, ms);
    // The hour jumps by 12 at once, 15 to 3 for example, rather than running through the hours
    // between.
    auto internal = SetForScope(FInternalCall, true);
    FCurrentHourTo = Byte(h < 12 ? h + 12 : h - 12);
    SetHour(FCurrentHourTo);
  } else {
    const Integer v = XYToHour(X, Y);
    FCurrentHourTo = Byte(v);
    SetHour(Byte(v));
  }
}

void TZuvWatch::HandleKey(wchar_t Key) {
  if (FSettings->GetAuto()) return;
  Word h, m, s, ms;
  DecodeShown(GetDisplayTime(), h, m, s, ms);
  // The target is set first because an internal call to SetHour skips recording it, and OnChange
  // would then not fire. Passing true for internal makes the needle jump, as the wraps between 23
  // and 0 do.
  auto hour = [this](Integer v, bool internal) {
    FCurrentHourTo = Byte(v);
    auto scope = SetForScope(FInternalCall, internal);
    SetHour(Byte(v));
  };
  auto minute = [this](Integer v) {
    FCurrentMinuteTo = Byte(v);
    SetMinute(Byte(v));
  };
  switch (Key) {
    case L'A':
      if (h > 11) hour(h - 12, false);
      break;
    case L'P':
      if (h < 12) hour(h + 12, false);
      break;
    case VK_PRIOR:
      if (h < 23)
        hour(h + 1, false);
      else
        hour(0, true);
      break;
    case VK_NEXT:
      if (h > 0)
        hour(h - 1, false);
      else
        hour(23, true);
      break;
    case VK_HOME: hour(12, true); break;
    case VK_END: minute(0); break;
    case VK_LEFT:
      if (m > 0) {
        minute(m - 1);
      } else {
        // SetMinute has no way to borrow an hour, so 10:00 goes to 9:59 through SetTime, which
        // raises no OnChange of its own.
        SetTime(EncodeTime(h == 0 ? 23 : h - 1, 59, s, ms));
        if (OnChange) OnChange(this);
      }
      break;
    case VK_RIGHT:
      if (m < 59)
        minute(m + 1);
      else
        minute(0);
      break;
    default: break;
  }
}

void TZuvWatch::WMGetDlgCode(TWMGetDlgCode& Message) { Message.Result = GetTabStop() ? 5 : 0; }

void TZuvWatch::WMSetCursor(TWMSetCursor& Message) {
  TCustomControl::WMSetCursor(Message);
  if (IsDesigning() || !HandleAllocated()) return;
  POINT p{};
  ::GetCursorPos(&p);
  ::ScreenToClient(FHandle, &p);
  const bool overBox = PtInRect(GetAMPMRect().ptr(), p) != 0;
  ::SetCursor(Screen->GetCursors(overBox ? crHandPoint : crDefault));
  // A nonzero result tells Windows that the cursor has been set and ends further handling.
  Message.Result = 1;
}

// ---- Painting ------------------------------------------------------------------------------

void TZuvWatch::Paint() {
  TCustomControl::Paint();
  UpdateCache();
}

// Renders everything except the needles into FBKGCache and then draws the needles on the canvas
// alone. RepaintTime and SlideAMPM rely on the cache staying free of needles.
void TZuvWatch::UpdateCache() {
  const TRect cr = GetClientRect();
  FBKGCache->SetSize(cr.Width(), cr.Height());
  TCanvas* cache = FBKGCache->GetCanvas();
  TCanvas* canvas = GetCanvas();
  // The surroundings of the face keep what lies under the control.
  cache->SetCopyMode(cmSrcCopy);
  cache->CopyRect(cr, canvas, cr);
  {
    // The block ends the graphics object's life before plain GDI copies the bitmap.
    TGPGraphics g(cache->GetHandle());
    g.SetSmoothingMode(4);
    DrawBackground(&g, cache, cr);
    DrawContent(&g, cache);
    DrawAMPM(&g, cache);
  }
  canvas->Draw(0, 0, FBKGCache.get());
  TGPGraphics g(canvas->GetHandle());
  g.SetSmoothingMode(4);
  DrawNeedles(&g, canvas);
}

void TZuvWatch::RepaintTime() {
  if (!HandleAllocated() || !IsWindowVisible(FHandle)) return;
  const TRect cr = GetClientRect();
  // A cache of another size belongs to an older layout; a full paint rebuilds it.
  if (FBKGCache->GetWidth() != cr.Width() || FBKGCache->GetHeight() != cr.Height()) {
    Invalidate();
    return;
  }
  // The frame is composed off screen and copied in one go, so the needles do not flicker.
  TBitmap frame(cr.Width(), cr.Height());
  frame.GetCanvas()->Draw(0, 0, FBKGCache.get());
  {
    TGPGraphics g(frame.GetCanvas()->GetHandle());
    g.SetSmoothingMode(4);
    DrawNeedles(&g, frame.GetCanvas());
  }
  HDC dc = GetDC(FHandle);
  BitBlt(dc, 0, 0, cr.Width(), cr.Height(), frame.GetCanvas()->GetHandle(), 0, 0, SRCCOPY);
  ReleaseDC(FHandle, dc);
}

// Blocks the calling thread for the whole slide, about 10 ms per pixel of box height, and paints
// straight to the window.
void TZuvWatch::SlideAMPM(bool ToAM) {
  if (!HandleAllocated() || !IsWindowVisible(FHandle)) return;
  const TWatchAppearance* a = FAppearance.get();
  const TRect r = GetAMPMRect();
  const TRect inner(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
  const Integer w = inner.Width(), h = inner.Height();
  const TRect cr = GetClientRect();
  if (w <= 0 || h <= 0 || FBKGCache->GetWidth() != cr.Width() || FBKGCache->GetHeight() != cr.Height()) return;
  // AM fills the upper half of the strip and PM the lower. A window of height h moves over it,
  // from h upwards for AM and from 0 downwards for PM.
  TBitmap strip(w, 2 * h);
  TCanvas* sc = strip.GetCanvas();
  sc->GetBrush()->SetColor(a->GetAMPMColor());
  sc->GetPen()->SetColor(a->GetAMPMColor());
  sc->Rectangle(0, 0, w, 2 * h);
  sc->GetBrush()->SetStyle(bsClear);
  ZuvTimePickerDropDown::DrawGDIPText(sc, nullptr, taCenter, TRect(0, 0, w, h), L"AM", UnicodeString(),
                                      a->GetAMPMFont(), true, true, aaAntiAlias);
  ZuvTimePickerDropDown::DrawGDIPText(sc, nullptr, taCenter, TRect(0, h, w, 2 * h), L"PM", UnicodeString(),
                                      a->GetAMPMFont(), true, true, aaAntiAlias);
  Integer offset = ToAM ? h : 0;
  for (Integer i = 0; i < h; ++i) {
    TBitmap frame(cr.Width(), cr.Height());
    TCanvas* fc = frame.GetCanvas();
    fc->Draw(0, 0, FBKGCache.get());
    BitBlt(fc->GetHandle(), inner.Left, inner.Top, w, h, sc->GetHandle(), 0, offset, SRCCOPY);
    fc->GetBrush()->SetStyle(bsClear);
    fc->GetPen()->SetColor(a->GetAMPMBorderColor() == clNone ? a->GetAMPMColor() : a->GetAMPMBorderColor());
    if (a->GetAMPMFrame() == apRect)
      fc->Rectangle(r);
    else
      fc->RoundRect(r, 5, 5);
    {
      TGPGraphics g(fc->GetHandle());
      g.SetSmoothingMode(4);
      DrawNeedles(&g, fc);
    }
    HDC dc = GetDC(FHandle);
    BitBlt(dc, 0, 0, cr.Width(), cr.Height(), fc->GetHandle(), 0, 0, SRCCOPY);
    ReleaseDC(FHandle, dc);
    offset += ToAM ? -1 : 1;
    Sleep(10);
  }
}

// ---- Streaming --------------------------------------------------------------------------------

void TZuvWatch::DeclareProperties(TPropertyList& P) {
  TCustomControl::DeclareProperties(P);
  using W = TZuvWatch;
  P.Add(L"Animation", &W::GetAnimation, &W::SetAnimation).SetDefault(1);
  P.Add(L"AnimationFactor", &W::GetAnimationFactor, &W::SetAnimationFactor).SetDefault(10);
  // Appearance and Settings have no setter: the control owns these objects, and they are edited in
  // place.
  P.Add(L"Appearance", &W::GetAppearance);
  P.Add(L"ReadOnly", &W::GetReadOnly, &W::SetReadOnly).SetDefault(0);
  P.Add(L"Resolution", &W::GetResolution, &W::SetResolution).SetDefault(1);
  P.Add(L"Settings", &W::GetSettings);
  P.Add(L"Time", &W::GetTime, &W::SetTime);
  P.Add(L"ShowAMPM", &W::GetShowAMPM, &W::SetShowAMPM).SetDefault(1);
  P.Add(L"ShowNumbers", &W::GetShowNumbers, &W::SetShowNumbers).SetDefault(1);
  P.Add(L"Style", &W::GetStyle, &W::SetStyle).SetDefault(wsClassic);
}
