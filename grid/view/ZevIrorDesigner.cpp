// The design-time quick configuration panel: "Allow edit", "Column numbers"
// and "Set look" in the grid's bottom-right corner, with a close mark.
#include "grid/model/ZevIror.h"
#include "grid/view/SearchPanel.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/SysUtils.h"

namespace {

const wchar_t kAllowEdit[] = L"Allow edit";
const wchar_t kColumnNumbers[] = L"Column numbers";

// The panel's measures: the line height h and the panel's top T.
struct TDesignPanel {
  // R is the grid's client rectangle, not the panel's own; the panel is a strip 150 pixels wide
  // along its right edge, from T down to R.Bottom.
  TRect R;
  Integer h, T;
};

// Sets the canvas font before it measures and leaves it set, so the caller's later TextWidth and
// TextOut calls use that font. Painting and hit testing both start here and so agree on the
// geometry. With h = 15 the panel is 4 * 15 + 10 = 70 pixels high.
TDesignPanel Measure(TZorOdudazEviv* g) {
  TCanvas* cv = g->GetCanvas();
  cv->GetFont()->SetName(L"Tahoma");
  cv->GetFont()->SetSize(8);
  TDesignPanel p;
  p.R = g->GetClientRect();
  p.h = cv->TextHeight(L"gh") + 2;
  p.T = p.R.Bottom - (4 * p.h + 10);
  return p;
}

UnicodeString LookText(TZorOdudazEviv* g) {
  return L"Set look: " + TZorOdudazEviv::GetLookAsFriendlyString(g->GetLook());
}

// The four bytes of the version number, highest first.
UnicodeString VersionText(Integer nr) {
  // The shifts run on an unsigned value, so a high top byte can't give a negative part: 0x08020103
  // gives 8.2.1.3.
  const uint32_t v = uint32_t(nr);
  return IntToStr(v >> 24) + L"." + IntToStr((v >> 16) & 0xFF) + L"." + IntToStr((v >> 8) & 0xFF) + L"." +
         IntToStr(v & 0xFF);
}

bool HelperShown(TZorOdudazEviv* g) { return g->IsDesigning() && g->GetShowDesignHelper(); }

}  // namespace

Integer TZorOdudazEviv::MouseOverDesignChoice(Integer X, Integer Y) {
  const TDesignPanel p = Measure(this);
  TCanvas* cv = GetCanvas();
  const Integer right = p.R.Right, T = p.T, h = p.h;
  Integer choice = -1;
  if (X > right - 16 && Y > T && Y < T + 16) choice = 4;
  if (X > right - 150 && X < right - 132 + cv->TextWidth(kAllowEdit) && Y > T + h + 4 && Y < T + 2 * h + 4)
    choice = 1;
  if (X > right - 150 && X < right - 132 + cv->TextWidth(kColumnNumbers) && Y > T + 2 * h + 4 && Y < T + 3 * h + 4)
    choice = 2;
  if (X > right - 150 && X < right - 150 + cv->TextWidth(LookText(this)) && Y > T + 3 * h + 4 && Y < T + 4 * h + 4)
    choice = 3;
  return choice;
}

void TZorOdudazEviv::CMDesignHitTest(TWMMouse& Message) {
  TBaseGrid::CMDesignHitTest(Message);
  if (!HelperShown(this)) return;
  const Integer choice = MouseOverDesignChoice(Message.XPos(), Message.YPos());
  // Repaints when the choice changes, not on every mouse move, so that PaintDesigner can move the
  // underline. The 70 pixels equal the panel height for a line height of 15.
  if (choice != FLastDesignChoice && HandleAllocated()) {
    const TRect c = GetClientRect();
    RECT r{c.Right - 150, c.Bottom - 70, c.Right, c.Bottom};
    InvalidateRect(GetHandle(), &r, TRUE);
  }
  FLastDesignChoice = choice;
  // A nonzero result makes the form designer hand the mouse message to the grid instead of
  // selecting or dragging the control.
  if (choice >= 1) Message.Result = 1;
}

void TZorOdudazEviv::PaintDesigner() {
  if (!HelperShown(this)) return;
  const TDesignPanel p = Measure(this);
  TCanvas* cv = GetCanvas();
  const Integer right = p.R.Right, T = p.T, h = p.h;
  TFont* font = cv->GetFont();
  font->SetColor(0x800000);
  font->SetStyle(TFontStyles{fsUnderline});
  cv->GetBrush()->SetStyle(bsSolid);
  cv->GetBrush()->SetColor(clInfoBk);
  cv->GetPen()->SetColor(0x808080);
  cv->Rectangle(right - 150, T, right, p.R.Bottom);
  cv->TextOut(right - 146, T + 4, L"Quick config [v" + VersionText(GetVersionNr()) + L"]");
  cv->Draw(right - 16, T + 2, SearchPanelGlyphs::Glyph(L"ZOGCLOSE"));

  // Painting gets no mouse position, so the cursor is read here to find the line to underline.
  POINT cursor{};
  GetCursorPos(&cursor);
  const TPoint at = HandleAllocated() ? ScreenToClient(TPoint(cursor.x, cursor.y)) : TPoint(-1, -1);
  const Integer choice = MouseOverDesignChoice(at.X, at.Y);
  // The clear brush keeps the text from filling its background; the solid style is put back for
  // the drawing that follows.
  auto line = [&](Integer n, Integer x, Integer y, const UnicodeString& text) {
    font->SetStyle(choice == n ? TFontStyles{fsUnderline} : TFontStyles());
    cv->GetBrush()->SetStyle(bsClear);
    cv->TextOut(x, y, text);
    cv->GetBrush()->SetStyle(bsSolid);
  };
  DrawCheck(TRect(right - 146, T + h + 2, right - 130, T + h + 18), GetOptions().Contains(goEditing), true, false,
            csWinXP, false, cbUnchecked);
  line(1, right - 128, T + h + 4, kAllowEdit);
  DrawCheck(TRect(right - 146, T + 2 * h + 2, right - 130, T + 2 * h + 18), FShowColNrs, true, false, csWinXP, false,
            cbUnchecked);
  line(2, right - 128, T + 2 * h + 4, kColumnNumbers);
  line(3, right - 146, T + 3 * h + 4, LookText(this));
}

void TZorOdudazEviv::HandleDesignChoice(Integer X, Integer Y) {
  const Integer choice = MouseOverDesignChoice(X, Y);
  switch (choice) {
    case 1: {
      TGridOptions opts = GetOptions();
      if (opts.Contains(goEditing))
        opts.Exclude(goEditing);
      else
        opts.Include(goEditing);
      SetOptions(opts);
      // Reads the option back after SetOptions, so the hook is told the state the grid really has.
      HandleDesignEditing(GetOptions().Contains(goEditing));
      break;
    }
    case 2:
      FShowColNrs = !FShowColNrs;
      Invalidate();
      break;
    case 3: {
      struct TItem {
        const wchar_t* Text;
        UINT Command;
      };
      // Each command is the look's ordinal plus 1, because TrackPopupMenu returns 0 when the menu
      // is dismissed. The array order is just the menu order: Office 2007 has command 9 and
      // becomes TGridLook(8) below.
      static const TItem kItems[] = {{L"Standard", 1},      {L"Soft", 2},          {L"Classic", 3},
                                     {L"WYN", 4},           {L"ListView", 6},      {L"Office 2007", 9},
                                     {L"Windows XP", 5},    {L"Windows Vista", 7}, {L"Windows 7", 8}};
      HMENU menu = CreatePopupMenu();
      for (const TItem& item : kItems) {
        // A custom look has no entry here, so no item is ticked for it.
        const bool current = FLook != glCustom && item.Command == UINT(FLook) + 1;
        AppendMenuW(menu, MF_STRING | (current ? MF_CHECKED : 0), item.Command, item.Text);
      }
      const TPoint at = ClientToScreen(TPoint(X, Y));
      const UINT command =
          TrackPopupMenuFunc(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, at.X, at.Y, GetHandle());
      DestroyMenu(menu);
      if (command > 0) SetLook(TGridLook(command - 1));
      break;
    }
    case 4:
      SetShowDesignHelper(false);
      break;
    default:
      return;
  }
  // Hiding the helper skips the form resize below, which the other three choices go through.
  if (choice == 4) return;
  // The designer takes the change in when its form is resized.
  if (TCustomForm* form = GetParentForm(this)) {
    const Integer w = form->GetWidth();
    form->SetWidth(w - 1);
    form->SetWidth(w);
  }
}

// A hook for descendants; the grid itself does nothing.
void TZorOdudazEviv::HandleDesignEditing(bool) {}

void TZorOdudazEviv::SetShowDesignHelper(bool Value) {
  if (FShowDesignHelper == Value) return;
  FShowDesignHelper = Value;
  Invalidate();
}
