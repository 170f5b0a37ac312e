// Process-wide state of the grid unit: the call-window hook that keeps the
// focus helper in place, the registered clipboard format and window
// messages, the registration of the grid's classes for streaming, the
// common-controls flag and a few text tables; and the unit's helpers.
// Bodies: grid/model/ZevIrorUnit.cpp.
#pragma once

#include "grid/model/GridTypes.h"

class TIcon;

namespace ZevIror {

extern HHOOK MsgHook;
// The one grid whose focus helper is shown, or nullptr; read by the hook.
extern TZorOdudazEviv* FocusGrid;
extern UINT CF_GRIDCELLS;
extern UINT WM_GRIDEDITDONE;
extern UINT WM_GRIDEDITSHOW;
extern UINT WM_EDITPROP;
extern UINT WM_DTPSHIFTFOCUS;
extern UINT WM_FILTEREDITUPDATE;
// The common-controls library is version 4.70 or later.
extern bool ComCtrlOk;
extern const UnicodeString HyperlinkIdentifiers[7];
extern TCursor crURLcursor;
extern const wchar_t CSVSeparators[10];
extern UnicodeString WideHintFontName;

// The 28 classes registered for streaming at start-up, in this order.
enum TStreamClassSlot {
  scZorOdudazEviv, scDropList, scArrowWindow, scGridCombo, scGridSpin, scGridTransEdit, scGridTransCombo,
  scGridCheckBox, scGridEditBtn, scGridDateTimePicker, scGridUnitEditBtn, scGridTrackbarDropDown,
  scGridMemoDropDown, scGridCalculatorDropDown, scGridTimepickerDropDown, scGridDetailPickerDropDown,
  scGridGridDropDown, scGridColorDropDown, scGridImageDropDown, scGridButton, scGridDatePicker,
  scHeaderDragButton, scControlEdit, scControlCombo, scScrollBar, scZuvRichEdit, scFooterPanel, scSearchPanel,
  StreamClassCount
};
// Each class of the list provides itself from its own unit (a static
// initialiser calling this); the start-up registers the provided classes in
// list order. A class provided after the start-up is registered at once,
// unless the list was stopped before its place.
bool ProvideStreamClass(TStreamClassSlot Slot, TPersistentClass AClass);
#define ZEVIROR_STREAM_CLASS(Slot, Class) \
  static const bool Class##_provided = ZevIror::ProvideStreamClass(ZevIror::Slot, ClassOf<Class>())

// Start-up and shut-down of the unit; each runs once (start-up again only
// after a shut-down). The unit runs them at program start and end; the grid's
// constructor makes sure the start-up has run.
void UnitStartup();
void UnitShutdown();
bool UnitStarted();
// The number of classes of the list registered by the last start-up, and the
// slot at which the registration stopped (StreamClassCount when it did not).
Integer RegisteredStreamClasses();
Integer StreamRegistrationStop();

LRESULT CALLBACK MsgHookProc(int Code, WPARAM CurrentProcess, LPARAM HookStruct);
void SetTranspWindow(HWND Hwnd);
// The most significant 32 bits of a file's version (major in the high word,
// minor in the low word), -1 without a usable version resource.
Integer GetFileVersion(const UnicodeString& FileName);
// Loads the icon resource AName of the module Instance into AIcon; the
// grid's own icons are built in when the module does not carry them.
// Raises EResNotFound when neither exists.
void LoadIconFromRes(TIcon* AIcon, HINSTANCE Instance, const UnicodeString& AName);

wchar_t TimeSeparator();
wchar_t DateSeparator();
wchar_t ThousandSeparator();
wchar_t DecimalSeparator();
UnicodeString ShortDateFormat();
UnicodeString ShortTimeFormat();
UnicodeString LongTimeFormat();
UnicodeString CurrencyString();

}  // namespace ZevIror
