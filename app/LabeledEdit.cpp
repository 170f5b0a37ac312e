/*
 * Creates an edit and a static label as sibling windows in the same parent and keeps the label
 * aligned to the edit. The texts live in the windows themselves, and the getters read them back
 * through WindowText. Each caption change measures the new text and moves the label.
 */
#include "app/LabeledEdit.h"

UnicodeString WindowText(HWND h) {
  const int n = GetWindowTextLengthW(h);
  // Makes room for the terminating null that GetWindowTextW writes; the resize below cuts the
  // string back to the text before it.
  UnicodeString s(static_cast<size_t>(n) + 1, L'\0');
  GetWindowTextW(h, s.data(), n + 1);
  s.resize(wcslen(s.c_str()));
  return s;
}

TLabeledEdit::TLabeledEdit(HWND Parent, int Left, int Top, int Width, int Height, HFONT Font, HFONT LabelFont,
                           const UnicodeString& LabelCaption, TLabelPosition Position)
    : FLabelFont(LabelFont), FPosition(Position) {
  HINSTANCE inst = GetModuleHandleW(nullptr);
  FEdit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, Left, Top,
                          Width, Height, Parent, nullptr, inst, nullptr);
  SendMessageW(FEdit, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
  FLabel = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 10, 10, Parent,
                           nullptr, inst, nullptr);
  SendMessageW(FLabel, WM_SETFONT, reinterpret_cast<WPARAM>(LabelFont), FALSE);
  // Comes last, because placing the label needs both windows to exist.
  SetLabelCaption(LabelCaption);
}

// Sizes the label to its caption and sets it beside or above the edit. On the left, an edit at x =
// 100 and a text 40 wide give a label at 55 with width 42, leaving a gap of 3. Above, an edit at y
// = 50 and a text 13 high give y = 34.
void TLabeledEdit::PlaceLabel() {
  HWND parent = GetParent(FEdit);
  RECT er{};
  GetWindowRect(FEdit, &er);
  // Converts both corners from screen to parent coordinates, which MoveWindow expects for a child.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&er), 2);
  const UnicodeString caption = GetLabelCaption();
  HDC dc = GetDC(FLabel);
  // A device context does not take over the font set by WM_SETFONT, so the font is selected for
  // measuring.
  HGDIOBJ old = SelectObject(dc, FLabelFont);
  SIZE s{};
  GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &s);
  SelectObject(dc, old);
  ReleaseDC(FLabel, dc);
  if (FPosition == lpAbove)
    MoveWindow(FLabel, er.left, er.top - s.cy - 3, s.cx + 2, s.cy, TRUE);
  else
    MoveWindow(FLabel, er.left - s.cx - 5, er.top + (er.bottom - er.top - s.cy) / 2, s.cx + 2, s.cy, TRUE);
}

void TLabeledEdit::SetText(const UnicodeString& Value) {
  SetWindowTextW(FEdit, Value.c_str());
  // Text set by the program does not count as a change by the user.
  SendMessageW(FEdit, EM_SETMODIFY, FALSE, 0);
}

UnicodeString TLabeledEdit::GetText() const { return WindowText(FEdit); }

void TLabeledEdit::SetReadOnly(bool Value) { SendMessageW(FEdit, EM_SETREADONLY, Value, 0); }

bool TLabeledEdit::GetReadOnly() const { return (GetWindowLongW(FEdit, GWL_STYLE) & ES_READONLY) != 0; }

void TLabeledEdit::SetLabelCaption(const UnicodeString& Value) {
  SetWindowTextW(FLabel, Value.c_str());
  PlaceLabel();
}

UnicodeString TLabeledEdit::GetLabelCaption() const { return WindowText(FLabel); }
