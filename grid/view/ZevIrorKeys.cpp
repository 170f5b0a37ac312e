// Keyboard navigation and key commands; typing into cells and advancing
// after Enter.
// Placeholder bodies: each does the least its contract asks until this topic
// is built.
#include "grid/model/ZevIror.h"

void TZorOdudazEviv::WMKeyDown(TWMKey& Msg) { TBaseGrid::WMKeyDown(Msg); }
void TZorOdudazEviv::KeyDown(Word& Key, TShiftState Shift) { TBaseGrid::KeyDown(Key, Shift); }
void TZorOdudazEviv::WMChar(TWMChar& Msg) { TBaseGrid::WMChar(Msg); }
void TZorOdudazEviv::KeyPress(wchar_t& Key) { TBaseGrid::KeyPress(Key); }
void TZorOdudazEviv::WMKeyUp(TWMKey& Msg) { TBaseGrid::WMKeyUp(Msg); }
// Hooks for descendants that watch the keys typed into the text editor.
void TZorOdudazEviv::EditKeyDown(Word&, TShiftState) {}
void TZorOdudazEviv::Edit_WMKeyDown(TWMKey&) {}
void TZorOdudazEviv::AdvanceEdit(Integer, Integer, bool, bool, bool, bool, bool) {}
void TZorOdudazEviv::AdvanceHTMLEdit(Integer, Integer, const UnicodeString&) {}
