// One form with every standard control of the class library, as Windows
// draws them: the picture of docs/controls-demo.png. The class library's tests
// check the same form.
#pragma once

#include <cstring>

#include "vcl/Buttons.h"
#include "vcl/CheckLst.h"
#include "vcl/ComCtrls.h"
#include "vcl/DateUtils.h"
#include "vcl/ExtCtrlsPanels.h"
#include "vcl/Forms.h"
#include "vcl/Mask.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace DemoForm {

// Creates a control of type T inside parent, at x, y of the parent's client area. A negative w or
// h, the default, keeps the size the control has of itself; 0 is taken literally.
template <class T>
T* Put(TWinControl* parent, Integer x, Integer y, Integer w = -1, Integer h = -1) {
  // A parent that has an owner passes it on: the radio buttons get the group box's owner, not the
  // box. When the form has no owner, as in controls_demo, its controls are owned by the form.
  T* c = new T(parent->GetOwner() ? parent->GetOwner() : parent);
  c->SetParent(parent);
  c->SetBounds(x, y, w < 0 ? c->GetWidth() : w, h < 0 ? c->GetHeight() : h);
  return c;
}

// The form is built wholly in code by the function given to BuildForm. Only the edit field and the
// status bar stay reachable as members.
class TDemoForm : public TForm {
 public:
  explicit TDemoForm(TComponent* AOwner) : TForm(AOwner) {
    BuildForm([this] {
      SetCaption(L"Steuerelemente");
      SetBorderStyle(bsSingle);
      SetBounds(0, 0, 760, 560);
      auto* menu = new TMainMenu(this);
      const wchar_t* tops[] = {L"&Datei", L"&Bearbeiten", L"&Ansicht", L"&Hilfe"};
      for (const wchar_t* t : tops) {
        auto* item = new TMenuItem(this);
        item->SetCaption(t);
        auto* sub = new TMenuItem(this);
        sub->SetCaption(L"&Eintrag");
        item->Add(sub);
        menu->GetItems()->Add(item);
      }
      SetMenu(menu);

      auto* label = Put<TLabel>(this, 12, 12);
      label->SetCaption(L"&Name:");
      Edit = Put<TEdit>(this, 90, 8, 180);
      Edit->SetText(L"Eingabefeld");
      // Alt+N, from the ampersand in the caption, now moves the focus to the edit field, which
      // therefore has to exist by this line.
      label->SetFocusControl(Edit);
      auto* maskLabel = Put<TLabel>(this, 12, 40);
      maskLabel->SetCaption(L"Uhrzeit:");
      auto* mask = Put<TMaskEdit>(this, 90, 36, 80);
      // Two digits on each side of the colon, the first one optional. The 1 keeps the colon as
      // part of the text, so the text set next is 12:30 and not 1230.
      mask->SetEditMask(L"!90:00;1;_");
      mask->SetText(L"12:30");
      auto* button = Put<TButton>(this, 12, 68);
      button->SetCaption(L"OK");
      button->SetDefault(true);
      auto* cancel = Put<TButton>(this, 95, 68);
      cancel->SetCaption(L"Abbrechen");
      auto* check = Put<TCheckBox>(this, 12, 104, 120);
      check->SetCaption(L"Markiert");
      check->SetChecked(true);
      auto* gray = Put<TCheckBox>(this, 140, 104, 130);
      gray->SetAllowGrayed(true);
      gray->SetCaption(L"Unbestimmt");
      gray->SetState(cbGrayed);
      auto* group = Put<TGroupBox>(this, 12, 130, 258, 70);
      group->SetCaption(L"Auswahl");
      // The group box is the parent, so the coordinates count from its corner and the two buttons
      // exclude each other there.
      auto* r1 = Put<TRadioButton>(group, 10, 20, 110);
      r1->SetCaption(L"Erste");
      r1->SetChecked(true);
      auto* r2 = Put<TRadioButton>(group, 10, 42, 110);
      r2->SetCaption(L"Zweite");
      auto* combo = Put<TComboBox>(this, 12, 210, 120);
      combo->GetItems()->SetCommaText(L"Apfel,Birne,Kirsche");
      // Indexes count from 0 and need the items in place: 1 selects Birne.
      combo->SetItemIndex(1);
      auto* list = Put<TComboBox>(this, 150, 210, 120);
      list->SetStyle(csDropDownList);
      list->GetItems()->SetCommaText(L"Liste,Zwei");
      list->SetItemIndex(0);
      auto* listBox = Put<TListBox>(this, 12, 240, 120, 90);
      listBox->GetItems()->SetCommaText(L"Rot,Grün,Blau,Gelb");
      listBox->SetItemIndex(2);
      auto* memo = Put<TMemo>(this, 150, 240, 120, 90);
      memo->GetLines()->SetText(L"Mehrzeiliger\r\nText im\r\nMemo");
      auto* sb = Put<TScrollBar>(this, 12, 340, 258);
      sb->SetParams(30, 0, 100);
      auto* track = Put<TTrackBar>(this, 12, 362, 258, 40);
      track->SetPosition(4);

      auto* panel = Put<TPanel>(this, 290, 8, 200, 60);
      panel->SetCaption(L"Panel");
      panel->SetBevelInner(bvLowered);
      auto* bevel = Put<TBevel>(this, 500, 8, 60, 60);
      bevel->SetShape(bsFrame);
      auto* shape = Put<TShape>(this, 570, 8, 60, 60);
      shape->SetShape(stCircle);
      shape->GetBrush()->SetColor(clAqua);
      auto* image = Put<TImage>(this, 640, 8, 64, 64);
      TBitmap* bmp = image->GetPicture()->GetBitmap();
      bmp->SetSize(64, 64);
      // x and y end at 63, so the red and green parts reach 252 and stay within a byte.
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) bmp->GetCanvas()->SetPixels(x, y, TColor(RGB(x * 4, y * 4, 160)));
      image->GetPicture()->SetBitmap(bmp);
      auto* picker = Put<TDateTimePicker>(this, 290, 80, 200);
      // A fixed date, here and in the calendar, keeps the picture the same on whatever day it is
      // made.
      picker->SetDate(EncodeDate(2026, 12, 12));
      auto* time = Put<TDateTimePicker>(this, 500, 80, 130);
      time->SetKind(dtkTime);
      time->SetTime(EncodeTime(14, 30, 0, 0));
      auto* cal = Put<TMonthCalendar>(this, 290, 112);
      cal->SetDate(EncodeDate(2026, 12, 12));
      auto* rich = Put<TRichEdit>(this, 290, 290, 440, 110);
      // The colour table opens with an empty entry, number 0, so cf1 is the red and cf2 the blue.
      // fs20 counts half points and gives 10 point text.
      const char* rtf =
          "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red200\\green0\\blue0;\\red0\\green0\\blue160;}"
          "\\f0\\fs20 Rich-Edit mit {\\b fett}, {\\i kursiv} und {\\cf1 rot}\\par {\\cf2\\ul blau unterstrichen}}";
      TMemoryStream s;
      s.WriteBuffer(rtf, Integer(strlen(rtf)));
      // Writing leaves the position at the end; without the rewind the load would find nothing to
      // read.
      s.SetPosition(0);
      rich->GetLines()->LoadFromStream(&s);
      auto* checks = Put<TCheckListBox>(this, 12, 410, 258, 70);
      checks->GetItems()->SetCommaText(L"Erster,Zweiter,Dritter,Vierter");
      checks->SetChecked(0, true);
      checks->SetAllowGrayed(true);
      checks->SetState(2, cbGrayed);
      TBitmap glyph;
      glyph.SetPixelFormat(pf24bit);
      glyph.SetSize(16, 16);
      glyph.GetCanvas()->GetBrush()->SetColor(clFuchsia);
      glyph.GetCanvas()->FillRect(TRect(0, 0, 16, 16));
      glyph.GetCanvas()->GetBrush()->SetColor(clNavy);
      glyph.GetCanvas()->Ellipse(2, 2, 14, 14);
      const wchar_t* captions[] = {L"Links", L"Mitte", L"Rechts"};
      for (int i = 0; i < 3; ++i) {
        auto* sb = Put<TSpeedButton>(this, 290 + i * 80, 410, 78, 26);
        sb->SetCaption(captions[i]);
        sb->SetGlyph(&glyph);
        // A speed button can stay down only with a group index other than 0, so this comes before
        // SetDown. The shared index 1 lets one of the three be down at a time.
        sb->SetGroupIndex(1);
        if (i == 1) sb->SetDown(true);
      }
      auto* flat = Put<TSpeedButton>(this, 540, 410, 70, 26);
      flat->SetCaption(L"Flach");
      flat->SetFlat(true);
      Status = new TStatusBar(this);
      Status->SetParent(this);
      Status->GetPanels()->Add()->SetWidth(200);
      Status->GetPanels()->Add()->SetWidth(200);
      Status->GetPanels()->Add();
      // The texts go in by index, so the three panels have to be added first.
      Status->GetPanels()->GetItems(0)->SetText(L"Bereit");
      Status->GetPanels()->GetItems(1)->SetText(L"Zeile 1, Spalte 1");
      Status->GetPanels()->GetItems(2)->SetText(L"Statusleiste");
    });
  }
  // Set to null before the constructor's body runs, so the pointer stored there stays. The control
  // belongs to its owner and must not be deleted through this pointer.
  TEdit* Edit = nullptr;
  TStatusBar* Status = nullptr;
};

}  // namespace DemoForm
