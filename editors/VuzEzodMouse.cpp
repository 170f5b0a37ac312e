// The typed edit's mouse handling: text drag-and-drop in and out of the
// control with a drop caret, the click on a shown link, and the caret limits
// of prefix and suffix after a click.
#include <algorithm>

#include "editors/DuvArez.h"
#include "editors/VuzEzod.h"
#include "vcl/ShellAPI.h"
#include "vcl/SysUtils.h"

using namespace VuzEzod;

// The edit's drop target: shows a drop caret under the mouse and inserts a
// dropped text (its first line) at the character there.
class TEditDropTarget : public TAEDropTarget {
 public:
  explicit TEditDropTarget(TVuzEzod* aEdit) : FVuzEzod(aEdit) {}
  void DragMouseMove(const TPoint& pt, bool& Allow) override {
    TAEDropTarget::DragMouseMove(pt, Allow);
    FVuzEzod->DrawCaretByCursor();
  }
  HRESULT STDMETHODCALLTYPE DragLeave() override {
    HRESULT r = TAEDropTarget::DragLeave();
    ComCallback([&] { FVuzEzod->EraseCaret(); });
    return r;
  }
  void DropText(const TPoint& pt, const UnicodeString& s) override;

 private:
  TVuzEzod* FVuzEzod;
};

void TEditDropTarget::DropText(const TPoint& pt, const UnicodeString& s) {
  TAEDropTarget::DropText(pt, s);
  UnicodeString t = s.substr(0, s.find(L'\r'));
  t = t.substr(0, t.find(L'\n'));
  TVuzEzod* e = FVuzEzod;
  TPoint client = e->ScreenToClient(pt);
  Integer at = e->CharFromPos(client);
  const Integer selStart = e->GetSelStart(), selLen = e->GetSelLength();
  if (e->FIsDragSource) {
    if (at >= selStart && at <= selStart + selLen) {
      // Dropped onto itself: nothing changes, and the source keeps its text.
      e->EraseCaret();
      FDropDeclined = true;
      return;
    }
    if (!(FDropKeys & MK_CONTROL)) {
      // A move: the place is taken before the selection goes, and moves
      // with the text behind it.
      if (at > selStart + selLen) at -= selLen;
      e->SetSelText(UnicodeString());
    }
  }
  e->EraseCaret();
  ::SendMessageW(e->Handle(), EM_SETSEL, WPARAM(at), LPARAM(at));
  // Inserted in place of the (empty) selection, the caret after it: the
  // source's own delete after a move then finds nothing selected.
  e->SetSelText(t);
  e->Invalidate();
}

void TVuzEzod::SetOleDropTarget(bool Value) {
  FOleDropTarget = Value;
  if (IsDesigning()) return;
  if (Value) {
    if (!FOleDropTargetAssigned && HandleAllocated()) {
      auto* target = new TEditDropTarget(this);
      target->AddRef();
      FOleDropTargetAssigned = RegisterDragDrop(FHandle, target) == S_OK;
      target->Release();
    }
  } else if (FOleDropTargetAssigned) {
    RevokeDragDrop(FHandle);
    FOleDropTargetAssigned = false;
  }
}

// ---- Caret operations ----------------------------------------------------------------

Integer TVuzEzod::CharFromPos(const TPoint& pt) {
  LRESULT r = ::SendMessageW(GetHandle(), EM_CHARFROMPOS, 0, MAKELPARAM(Word(pt.X), Word(pt.Y)));
  return Integer(LOWORD(r));
}

TPoint TVuzEzod::PosFromChar(Integer Index) {
  const UnicodeString d = GetTextValue();
  const Integer n = Length(d);
  Index = std::clamp(Index, 0, n);
  if (Index == 0 && n == 0) return TPoint(0, 0);
  if (Index < n) {
    LRESULT r = ::SendMessageW(GetHandle(), EM_POSFROMCHAR, WPARAM(Index), 0);
    return TPoint(SmallInt(LOWORD(r)), SmallInt(HIWORD(r)));
  }
  // Past the last character: its position moved right by its width.
  LRESULT r = ::SendMessageW(GetHandle(), EM_POSFROMCHAR, WPARAM(n - 1), 0);
  TPoint p(SmallInt(LOWORD(r)), SmallInt(HIWORD(r)));
  HDC dc = ::GetDC(FHandle);
  HGDIOBJ old = SelectObject(dc, GetFont()->GetHandle());
  wchar_t pair[2] = {L'w', d[size_t(n - 1)]};
  SIZE two{}, one{};
  GetTextExtentPoint32W(dc, pair, 2, &two);
  GetTextExtentPoint32W(dc, pair, 1, &one);
  SelectObject(dc, old);
  ::ReleaseDC(FHandle, dc);
  p.X += two.cx - one.cx;
  return p;
}

void TVuzEzod::InvalidateCaret(const TPoint& pt) {
  if (!HandleAllocated()) return;
  HDC dc = ::GetDC(FHandle);
  HGDIOBJ old = SelectObject(dc, GetFont()->GetHandle());
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ::ReleaseDC(FHandle, dc);
  RECT r{pt.X, pt.Y, pt.X + 1, pt.Y + tm.tmHeight};
  InvalidateRect(FHandle, &r, TRUE);
}

void TVuzEzod::EraseCaret() {
  if (FCaretPos.X != -1 || FCaretPos.Y != -1) InvalidateCaret(FCaretPos);
  FCaretPos = TPoint(-1, -1);
}

void TVuzEzod::DrawCaretByCursor() {
  TPoint p = PosFromChar(CharFromPos(ScreenToClient(Mouse->GetCursorPos())));
  if (p.X == FCaretPos.X && p.Y == FCaretPos.Y) return;
  if (FCaretPos.X != -1 || FCaretPos.Y != -1) InvalidateCaret(FCaretPos);
  InvalidateCaret(p);
  FCaretPos = p;
}

void TVuzEzod::SetCaretByCursor() {
  Integer i = CharFromPos(ScreenToClient(Mouse->GetCursorPos()));
  ::SendMessageW(GetHandle(), EM_SETSEL, WPARAM(i), LPARAM(i));
}

// ---- Mouse ------------------------------------------------------------------------------

void TVuzEzod::WMLButtonDown(TWMMouse& Message) {
  const Integer selStart = GetSelStart(), selLen = GetSelLength();
  if (selLen > 0 && FocusedNow()) {
    Integer i = CharFromPos(Message.Pos());
    if (i >= selStart && i <= selStart + selLen) {
      FButtonDown = true;  // may become a drag; the selection stays
      return;
    }
  }
  TCustomEdit::WMLButtonDown(Message);
}

void TVuzEzod::WMMouseMove(TWMMouse& Message) {
  TCustomEdit::WMMouseMove(Message);
  if (GetSelLength() > 0 && FButtonDown && FOleDropSource) {
    UnicodeString s = GetSelText();
    DWORD effect = DROPEFFECT_NONE;
    HRESULT r;
    {
      FIsDragSource = true;
      auto done = ScopeExit([&] { FIsDragSource = false; });
      r = DuvArez::StartTextDoDragDrop(s, UnicodeString(), DROPEFFECT_COPY | DROPEFFECT_MOVE, effect);
    }
    // Only a drop that moved the text takes it away here: a target that
    // copied leaves the source as it was.
    if (r == DRAGDROP_S_DROP && effect == DROPEFFECT_MOVE) {
      SetSelText(UnicodeString());
      EraseCaret();
      Invalidate();
    }
    FButtonDown = false;
  }
}

void TVuzEzod::WMLButtonUp(TWMMouse& Message) {
  if (FButtonDown) {
    Integer i = CharFromPos(Message.Pos());
    ::SendMessageW(GetHandle(), EM_SETSEL, WPARAM(i), LPARAM(i));
    Click();
  }
  FButtonDown = false;
  TCustomEdit::WMLButtonUp(Message);
  if (!HandleAllocated()) return;
  if (FIsUrl && FShowURL && FocusedNow()) {
    UnicodeString url = GetText();
    bool show = true;
    if (OnURLClick) OnURLClick(this, url, show);
    // Only web, file-transfer and mail targets: a value is no program to run.
    if (show) OpenURL(FHandle, url);
    return;
  }
  const Integer selStart = GetSelStart(), selEnd = selStart + GetSelLength();
  if (!FPrefix.empty() && selStart < ValueStart()) {
    SelectAll();
    return;
  }
  if (!FSuffix.empty()) {
    const Integer valueEnd = ValueEnd();
    if (selStart > valueEnd)
      ::SendMessageW(FHandle, EM_SETSEL, WPARAM(valueEnd), LPARAM(valueEnd));
    else if (selEnd > valueEnd)
      ::SendMessageW(FHandle, EM_SETSEL, WPARAM(selStart), LPARAM(valueEnd));
  }
}
