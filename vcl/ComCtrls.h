// Common controls: status bar, track bar, date-time picker, month calendar and
// the rich edit control, each the system's own window class subclassed.
#pragma once

#include <memory>
#include <vector>

#include "vcl/StdCtrls.h"

// Wraps the system's common controls as classes that keep their settings in fields of their own.
// Plain const getters answer from those fields, while non-const ones, such as the track bar's
// position or the picker's date, are free to refresh them from the window. Every control overrides
// CreateParams and CreateWnd, so settings made before a window exists can be handed over once it
// does. Helper objects such as panels and text attributes are owned by their control through
// unique_ptr and point back to it with raw pointers, so they must not outlive it.
VCL_EXCEPTION(EDateTimeError, Exception);

// ---- Status bar -----------------------------------------------------------------

class TStatusBar;
enum TStatusPanelStyle { psText, psOwnerDraw };
enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };

// One panel's settings; it has no window of its own. FOwner is a raw pointer, so a panel must not
// outlive its bar.
class TStatusPanel : public TPersistent {
 public:
  explicit TStatusPanel(TStatusBar* Owner) : FOwner(Owner) {}
  UnicodeString GetText() const { return FText; }
  void SetText(const UnicodeString& v);
  Integer GetWidth() const { return FWidth; }
  void SetWidth(Integer v);
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);
  TStatusPanelBevel GetBevel() const { return FBevel; }
  void SetBevel(TStatusPanelBevel v);
  TStatusPanelStyle GetStyle() const { return FStyle; }
  void SetStyle(TStatusPanelStyle v);
  // The panel stores no index: its place in the owner's list decides, so a change ahead of it
  // shifts the answer. Of panels A, B and C, deleting A takes C from index 2 to 1.
  Integer GetIndex() const;
  void Assign(TPersistent* Source) override;

 private:
  TStatusBar* FOwner;
  UnicodeString FText;
  // Until a setter changes it, a new panel is 50 wide, lowered, left-aligned and drawn as text.
  Integer FWidth = 50;
  TAlignment FAlignment = taLeftJustify;
  TStatusPanelBevel FBevel = pbLowered;
  TStatusPanelStyle FStyle = psText;
};

// Owns the panels through unique_ptr, so taking an entry out of the vector destroys the panel and
// leaves pointers handed out earlier dangling. Growing the vector moves only the smart pointers;
// the panels keep their addresses across Add and Insert.
class TStatusPanels {
 public:
  explicit TStatusPanels(TStatusBar* Owner) : FOwner(Owner) {}
  // The answered panel stays the property of the collection; a caller must not delete it.
  TStatusPanel* Add();
  TStatusPanel* Insert(Integer Index);
  void Delete(Integer Index);
  void Clear();
  Integer GetCount() const { return Integer(FItems.size()); }
  Integer Count() const { return GetCount(); }
  TStatusPanel* GetItems(Integer Index) const;
  // Forwards to GetItems, so an index out of range is treated alike both ways.
  TStatusPanel* operator[](Integer Index) const { return GetItems(Index); }
  // A count rather than a flag, so updates can nest: two calls bring it to 2, and each needs its
  // own EndUpdate, also when an exception cuts in between.
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();

 private:
  friend class TStatusPanel;
  friend class TStatusBar;
  void Changed();
  TStatusBar* FOwner;
  std::vector<std::unique_ptr<TStatusPanel>> FItems;
  Integer FUpdateCount = 0;
};

using TDrawPanelEvent = std::function<void(TStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect)>;

// Shows either the list of panels or one simple text, as FSimplePanel tells. The two contents sit
// in separate fields, so neither has to be given up when the mode changes.
class TStatusBar : public TWinControl {
 public:
  explicit TStatusBar(TComponent* AOwner);
  ~TStatusBar() override;
  TStatusPanels* GetPanels() { return FPanels.get(); }
  bool GetSimplePanel() const { return FSimplePanel; }
  void SetSimplePanel(bool v);
  UnicodeString GetSimpleText() const { return FSimpleText; }
  void SetSimpleText(const UnicodeString& v);
  bool GetSizeGrip() const { return FSizeGrip; }
  void SetSizeGrip(bool v);
  TCanvas* GetCanvas() { return FCanvas.get(); }
  TCanvas* Canvas() { return FCanvas.get(); }

  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Dispatch(TMessage& Message) override;
  void WMSize(TWMSize& Message) override;
  // Hands widths, texts and styles of the panels to the window.
  void UpdatePanels();
  void UpdatePanel(Integer Index);

  // Calling an empty std::function throws, so test this before each call.
  TDrawPanelEvent OnDrawPanel;

 protected:
  void CNDrawItem(TMessage& Message);
  std::unique_ptr<TStatusPanels> FPanels;
  // Members are destroyed in reverse order of declaration, so the canvas goes before the panels,
  // and both before the TWinControl base.
  std::unique_ptr<TControlCanvas> FCanvas;
  bool FSimplePanel = false;
  UnicodeString FSimpleText;
  bool FSizeGrip = true;
};

// ---- Track bar ------------------------------------------------------------------

enum TTrackBarOrientation { trHorizontal, trVertical };
enum TTickMark { tmBottomRight, tmTopLeft, tmBoth };
enum TTickStyle { tsNone, tsAuto, tsManual };

class TTrackBar : public TWinControl {
 public:
  explicit TTrackBar(TComponent* AOwner);
  Integer GetMin() const { return FMin; }
  void SetMin(Integer v);
  Integer GetMax() const { return FMax; }
  void SetMax(Integer v);
  // Kept within Min..Max; reads back what the window holds.
  Integer GetPosition();
  void SetPosition(Integer v);
  Integer GetPageSize() const { return FPageSize; }
  void SetPageSize(Integer v);
  Integer GetLineSize() const { return FLineSize; }
  void SetLineSize(Integer v);
  Integer GetFrequency() const { return FFrequency; }
  void SetFrequency(Integer v);
  TTrackBarOrientation GetOrientation() const { return FOrientation; }
  void SetOrientation(TTrackBarOrientation v);
  TTickMark GetTickMarks() const { return FTickMarks; }
  void SetTickMarks(TTickMark v);
  TTickStyle GetTickStyle() const { return FTickStyle; }
  void SetTickStyle(TTickStyle v);

  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Dispatch(TMessage& Message) override;
  // Virtual, so a derived class can react to a move without occupying the OnChange event.
  virtual void Changed();

  TNotifyEvent OnChange;

 protected:
  // With the starting range of 0 to 10, a page of 2 takes five steps from end to end and a line of
  // 1 takes ten. FPosition starts inside that range, at its lower end.
  Integer FMin = 0, FMax = 10, FPosition = 0, FPageSize = 2, FLineSize = 1, FFrequency = 1;
  TTrackBarOrientation FOrientation = trHorizontal;
  TTickMark FTickMarks = tmBottomRight;
  TTickStyle FTickStyle = tsAuto;
};

// ---- Date-time picker and month calendar ---------------------------------------------

enum TDateTimeKind { dtkDate, dtkTime };
enum TDTDateMode { dmComboBox, dmUpDown };
enum TDTDateFormat { dfShort, dfLong };

using TDTParseInputEvent = std::function<void(TObject* Sender, const UnicodeString& UserString,
                                              TDateTime& DateAndTime, bool& AllowChange)>;

class TDateTimePicker : public TWinControl {
 public:
  explicit TDateTimePicker(TComponent* AOwner);

  TDateTimeKind GetKind() const { return FKind; }
  void SetKind(TDateTimeKind v);
  TDTDateMode GetDateMode() const { return FDateMode; }
  void SetDateMode(TDTDateMode v);
  TDTDateFormat GetDateFormat() const { return FDateFormat; }
  void SetDateFormat(TDTDateFormat v);
  // The control's own picture language ("dd.MM.yyyy", "HH:mm"); empty = default.
  UnicodeString GetFormat() const { return FFormat; }
  void SetFormat(const UnicodeString& v);
  TDateTime GetDateTime();
  // Raises EDateTimeError outside MinDate..MaxDate.
  virtual void SetDateTime(TDateTime v);
  TDateTime GetDate();
  void SetDate(TDateTime v);
  TDateTime GetTime();
  void SetTime(TDateTime v);
  // 0 = no limit.
  TDateTime GetMinDate() const { return FMinDate; }
  void SetMinDate(TDateTime v);
  TDateTime GetMaxDate() const { return FMaxDate; }
  void SetMaxDate(TDateTime v);
  bool GetShowCheckbox() const { return FShowCheckbox; }
  void SetShowCheckbox(bool v);
  bool GetChecked();
  void SetChecked(bool v);
  bool GetDroppedDown();
  HWND GetCalendarHandle();

  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void CNNotify(TWMNotify& Message) override;
  virtual void Change();

  TNotifyEvent OnChange;
  TNotifyEvent OnCloseUp;
  TNotifyEvent OnDropDown;
  // The handler answers through its reference parameters: the value in DateAndTime, the verdict in
  // AllowChange.
  TDTParseInputEvent OnUserInput;

 protected:
  void ReadFromWindow();
  void WriteToWindow();
  void UpdateRange();
  TDateTimeKind FKind = dtkDate;
  TDTDateMode FDateMode = dmComboBox;
  TDTDateFormat FDateFormat = dfShort;
  UnicodeString FFormat;
  // One value carries both parts: whole days before the point, the time of day as the fraction.
  // 2.75 is day 2 at 18:00, which is why date and time can be read and set separately.
  TDateTime FDateTime = 0;
  TDateTime FMinDate = 0, FMaxDate = 0;
  bool FShowCheckbox = false;
  bool FChecked = true;
  bool FSetting = false;
};

// Keeps the date and its two limits in fields, so they outlast any one window. Unlike the picker
// it has no kind, format or check box.
class TMonthCalendar : public TWinControl {
 public:
  explicit TMonthCalendar(TComponent* AOwner);
  TDateTime GetDate();
  void SetDate(TDateTime v);
  TDateTime GetMinDate() const { return FMinDate; }
  void SetMinDate(TDateTime v);
  TDateTime GetMaxDate() const { return FMaxDate; }
  void SetMaxDate(TDateTime v);
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void CNNotify(TWMNotify& Message) override;

  TNotifyEvent OnChange;

 protected:
  void UpdateRange();
  TDateTime FDate = 0;
  TDateTime FMinDate = 0, FMaxDate = 0;
  bool FSetting = false;
};

// ---- Rich edit --------------------------------------------------------------------

class TCustomRichEdit;
enum TAttributeType { atSelected, atDefaultText };

// Character format of the selection (or of the default text).
class TTextAttributes : public TPersistent {
 public:
  // One class serves both the selection and the default text; Type tells the two apart. Owner is
  // held as a raw pointer and has to outlive this object.
  TTextAttributes(TCustomRichEdit* Owner, TAttributeType Type) : FRichEdit(Owner), FType(Type) {}
  TColor GetColor();
  void SetColor(TColor v);
  UnicodeString GetName();
  void SetName(const UnicodeString& v);
  Integer GetSize();
  void SetSize(Integer v);
  TFontStyles GetStyle();
  void SetStyle(TFontStyles v);
  void Assign(TPersistent* Source) override;

 private:
  CHARFORMAT2W Get();
  // CHARFORMAT2W has a mask, and the window applies just the attributes whose mask bit is set, so
  // one attribute can change while the others stay. The reference is not const: do not count on f
  // being unchanged afterwards.
  void Set(CHARFORMAT2W& f);
  TCustomRichEdit* FRichEdit;
  TAttributeType FType;
};

// The lines of a rich edit; streams carry RTF unless PlainText is set.
class TRichEditStrings : public TMemoStrings {
 public:
  explicit TRichEditStrings(TCustomRichEdit* RichEdit);
  void LoadFromStream(TStream* Stream, TEncoding* Encoding = nullptr) override;
  void SaveToStream(TStream* Stream, TEncoding* Encoding = nullptr) const override;

 private:
  // Borrowed, not owned; the edit has to outlive its strings.
  TCustomRichEdit* FRichEdit;
};

using TRichEditResizeEvent = std::function<void(TObject* Sender, const TRect& Rect)>;

// A memo whose window holds formatting as well as text. Formatting would be lost if only the text
// were carried over to a new window, hence the RTF kept in FSavedRtf.
class TCustomRichEdit : public TCustomMemo {
 public:
  explicit TCustomRichEdit(TComponent* AOwner);
  ~TCustomRichEdit() override;
  bool GetPlainText() const { return FPlainText; }
  // Only stores the flag. Text already in the control is not converted.
  void SetPlainText(bool v) { FPlainText = v; }
  TTextAttributes* GetSelAttributes() { return FSelAttributes.get(); }
  TTextAttributes* GetDefAttributes() { return FDefAttributes.get(); }
  // Replaces the whole text from a stream with RTF (or plain text), and
  // writes it out; a damaged RTF stream raises and leaves the text as it was.
  void StreamIn(TStream* Stream, bool Rtf);
  void StreamOut(TStream* Stream, bool Rtf);

  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void CNNotify(TWMNotify& Message) override;
  void CNCommand(TWMCommand& Message) override;
  UnicodeString GetTextValue() override;
  void SetTextValue(const UnicodeString& v) override;
  UnicodeString GetSelText() override;
  virtual void SelectionChange();

  TNotifyEvent OnSelectionChange;
  TRichEditResizeEvent OnResizeRequest;

 protected:
  bool FPlainText = false;
  std::unique_ptr<TTextAttributes> FSelAttributes;
  std::unique_ptr<TTextAttributes> FDefAttributes;
  std::string FSavedRtf;  // over a re-created window
  // Kept apart from the string, so saved but empty content can be told from nothing saved.
  bool FHasSavedRtf = false;
};

// Adds only the constructor; all behaviour is in TCustomRichEdit.
class TRichEdit : public TCustomRichEdit {
 public:
  explicit TRichEdit(TComponent* AOwner) : TCustomRichEdit(AOwner) {}
};
