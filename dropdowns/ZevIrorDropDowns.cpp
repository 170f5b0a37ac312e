// The grid's drop-down editors: the accessors that make them on first use,
// how each kind is shown over a cell and read back, and the grid's handlers
// they report to.
#include "dropdowns/GridDropDowns.h"

#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "vcl/SysUtils.h"

namespace {

// The accessors' common part: made once with the grid as owner and parent,
// hidden, in the grid's style and tones.
template <class T, class F>
T* Editor(TZorOdudazEviv* Grid, T*& Field, F Setup) {
  // Field is a reference to the grid's own pointer, so the first call fills it and later calls
  // return the same object. Setup runs only on that first call: what an accessor does there is a
  // starting state and does not undo settings changed later.
  if (Field) return Field;
  Field = new T(Grid);
  Field->SetParent(Grid);
  Field->SetVisible(false);
  Field->SetComponentStyle(Grid->GetComponentStyle());
  Field->SetColorTones(Grid->GetTones());
  Setup(Field);
  return Field;
}

// Goes through the accessors, so asking for a kind also makes its editor if the grid has none yet.
// A kind outside the list gives nullptr, which Show and Hide both take as nothing to do.
TZuvCustomDropDown* EditorOf(TZorOdudazEviv* g, TEditorType Kind) {
  switch (Kind) {
    case edTrackbarDropDown: return g->EditTrackBar();
    case edMemoDropDown: return g->EditMemo();
    case edCalculatorDropDown: return g->EditCalculator();
    case edTimePickerDropDown: return g->EditTimePicker();
    case edDetailDropDown: return g->EditDetailPicker();
    case edGridDropDown: return g->EditGridPicker();
    case edColorPickerDropDown: return g->EditColorPicker();
    case edImagePickerDropDown: return g->EditImagePicker();
    case edZevIrorDropDown: return g->EditZevIrorPicker();
    case edControlDropDown: return g->EditControlPicker();
    default: return nullptr;
  }
}

// Whether the editor's Esc asked to leave the cell as it was.
bool WasReset(TZuvCustomDropDown* e) {
  // The flag sits in TGridDropDownState, which the static type of e does not show, hence the cast.
  // An editor without that type counts as not reset.
  auto* st = dynamic_cast<TGridDropDownState*>(e);
  return st && st->FReset;
}

// One object without state of its own serves all ten kinds; what belongs to an edit is kept in the
// grid and in the editor. Show fills the editor and puts it over the cell, Hide takes its value
// back and puts it away. EditMode, set by the one and cleared by the other, pairs the two.
class TDropDownKind : public TGridEditorKind {
 public:
  void Show(TZorOdudazEviv* g, TEditorType Kind, const TEditorPlacement& P) override {
    TZuvCustomDropDown* e = EditorOf(g, Kind);
    if (!e) return;
    // The editor is reused from cell to cell, so an Esc from an earlier edit must be wiped here.
    // Left set, it would make Hide put back the old text and drop what was entered this time.
    SetReset(e, false);
    g->EditMode = true;
    TControlLook* look = g->GetControlLook();
    e->GetDropDownFooter()->Assign(look->GetDropDownFooter());
    e->GetDropDownHeader()->Assign(look->GetDropDownHeader());
    e->SetComponentStyle(g->GetComponentStyle());
    e->OnDropDownHeaderButtonClick = [g](TObject* s, Integer i) { g->DoHeaderButtonClick(s, i); };
    e->OnDropDownFooterButtonClick = [g](TObject* s, Integer i) { g->DoFooterButtonClick(s, i); };
    // These three kinds get the cell colour before DoGetEditorProp, so a colour set during that
    // call stands. The others get it after Load, which replaces such a colour, and the colour and
    // image pickers do not get it at all.
    const bool colourFirst = Kind == edGridDropDown || Kind == edZevIrorDropDown || Kind == edControlDropDown;
    if (colourFirst) e->SetColor(P.EditColor);
    g->DoGetEditorProp(P.ACol, P.ARow, g->GetEditLink());
    e->SetBounds(P.R.Left, P.R.Top, P.CellWidth, P.CellHeight);
    e->SetEnabled(true);
    e->SetBorderStyle(bsNone);
    Load(g, Kind, e, P);
    if (!colourFirst && Kind != edColorPickerDropDown && Kind != edImagePickerDropDown) e->SetColor(P.EditColor);
    e->SetVisible(true);
    // LButFlg is read before SetFocus and tested again after it. Set before and cleared after
    // means the click was used up while the memo took the focus, so the caret it placed has to
    // stay.
    const bool clicked = g->LButFlg;
    if (e->CanFocus()) e->SetFocus();
    // The memo starts with nothing selected, unless the click that started
    // the edit put the caret where it pointed. As in the text editor, a
    // character typed on the cell starts a new text (it takes the place of
    // the whole note) and F2 puts the caret after the note.
    if (Kind == edMemoDropDown && !(clicked && !g->LButFlg)) {
      if (g->Edit().HasStartChar()) {
        e->SelectAll();
      } else {
        // With a note of 12 characters F2 puts the caret at 12; any other start without a typed
        // character puts it at 0.
        e->SetSelStart(g->Edit().OpenedByF2() ? Integer(e->GetText().size()) : 0);
        e->SetSelLength(0);
      }
    }
    if (Kind == edDetailDropDown) {
      auto* d = g->EditDetailPicker();
      // Text that is not in the list gives -1, and the item index is then left alone, so the
      // cell's own text stays in the editor.
      const Integer i = d->GetItems()->IndexOf(d->GetText());
      if (i >= 0) d->SetItemIndex(i);
    }
    // Must follow the selection code above: the typed character replaces the memo's selected text,
    // so selecting afterwards would mark the new character instead.
    g->Edit().TypeStartChar(e);
    if (g->GetMouseActions()->DirectComboDrop) e->ShowDropDown();
    g->EditCtrl = e;
  }

  void Hide(TZorOdudazEviv* g, TEditorType Kind, Integer ACol, Integer ARow) override {
    TZuvCustomDropDown* e = EditorOf(g, Kind);
    // EditMode guards against a second run. It is cleared further down, after the cell has been
    // updated, so a repeated call finds it false and does not write the cell again.
    if (!e || !g->EditMode) return;
    // Esc leaves the cell as it was (the memo wrote every change into it);
    // otherwise the editor's value goes in through validation.
    const bool reset = WasReset(e) || g->Edit().Cancelled();
    // The reset decision is made before the popup closes and is then used for the closing, the
    // cancel and the value written, so the three agree.
    if (e->GetDroppedDown()) e->HideDropDown(reset);
    if (reset) g->Edit().Cancel();
    // An editor that is not an IGridCellEditor writes nothing into the cell, but it is still
    // hidden and the edit still ends.
    if (auto* ce = dynamic_cast<IGridCellEditor*>(e))
      g->UpdateEditingCell(ACol, ARow, reset ? g->Edit().TextBefore() : g->Edit().ValueOf(*ce));
    g->EditMode = false;
    e->SetVisible(false);
    e->SetEnabled(false);
  }

 private:
  static void SetReset(TZuvCustomDropDown* e, bool Value) {
    if (auto* st = dynamic_cast<TGridDropDownState*>(e)) st->FReset = Value;
  }

  static void Load(TZorOdudazEviv* g, TEditorType Kind, TZuvCustomDropDown* e, const TEditorPlacement& P) {
    const UnicodeString& v = P.Value;
    switch (Kind) {
      case edTrackbarDropDown: g->EditTrackBar()->ShowValue(v); break;
      case edTimePickerDropDown:
      case edControlDropDown:
        e->SetEditorEnabled(true);
        e->SetText(v);
        break;
      case edDetailDropDown:
        e->SetEditorEnabled(true);
        e->SetText(v);
        break;
      case edGridDropDown: {
        auto* m = g->EditGridPicker();
        m->SetEditorEnabled(true);
        m->BeginUpdate();
        m->EndUpdate();
        // An empty cell selects the first row. The text is set after the index, so the cell's own
        // value is what the editor ends up with, whatever selecting a row did to it.
        m->SetItemIndex(v.empty() ? 0 : m->GetItemIndex(v));
        m->SetText(v);
        break;
      }
      case edColorPickerDropDown: {
        auto* c = g->EditColorPicker();
        c->ForgetChoice();
        c->BeginUpdate();
        c->EndUpdate();
        // A shape cell offers its shape colour, other cells their background. GetColors takes the
        // real row, hence the conversion, while GetShapeColor takes the row as it is. A cell
        // without a colour starts from the grid's own, so clNone is replaced before it reaches the
        // picker.
        TColor colour = g->GetCellType(P.ACol, P.ARow) == ctShape ? g->GetShapeColor(P.ACol, P.ARow)
                                                                  : g->GetColors(P.ACol, g->RealRowIndex(P.ARow));
        if (colour == clNone) colour = g->GetColor();
        c->SetSelectedColor(colour);
        break;
      }
      case edImagePickerDropDown: {
        auto* im = g->EditImagePicker();
        im->ForgetChoice();
        const TCellType t = g->GetCellType(P.ACol, P.ARow);
        if (t == ctImageList || t == ctDataImage) {
          im->SetImages(g->GridImages);
          // The items are built from the image list only while the picker has none; later cells
          // reuse them.
          if (im->GetItems()->GetCount() == 0) im->AddImagesFromImageList();
          Integer idx = -1;
          if (t == ctImageList)
            g->GetImageIdx(P.ACol, P.ARow, idx);
          else
            idx = StrToIntDef(g->GetCellEx(P.ACol, P.ARow), -1);
          im->SetImageIndex(idx);
        }
        // The caption is looked up by item index, not image index, and both must be 0 or more;
        // otherwise the text is emptied rather than read from a missing item.
        const Integer i = im->GetImageIndex();
        im->SetTextDirect(i < 0 || im->GetItemIndex() < 0 ? UnicodeString()
                                                          : im->GetItems()->GetItems(im->GetItemIndex())->GetCaption());
        break;
      }
      case edZevIrorDropDown: {
        auto* z = g->EditZevIrorPicker();
        z->SetEditorEnabled(true);
        if (z->GetGrid()) z->GetGrid()->SetFixedRowAlways(true);
        z->BeginUpdate();
        z->EndUpdate();
        // The lookup turns the cell's value into a row. An empty value, or one the column does not
        // hold, selects row 0, and SetText below still shows the cell's own text.
        if (z->GetUseItems()) {
          UnicodeString full;
          Integer row = -1;
          if (!v.empty() && z->LookupInColumn(v, full, row))
            z->SetItemIndex(row);
          else
            z->SetItemIndex(0);
        }
        z->SetText(v);
        break;
      }
      default:
        e->SetText(v);
        break;
    }
    if (Kind == edTrackbarDropDown || Kind == edCalculatorDropDown) e->SetEditorEnabled(true);
    if (Kind == edCalculatorDropDown || Kind == edMemoDropDown) e->SetText(v);
  }
};

}  // namespace

// Makes no editor; it only registers the handler for the ten kinds. Both statics are set up once
// for the whole program, so further grids calling this do not register again, and the address
// given to Register stays valid after the call returns.
void TZorOdudazEviv::CreateDropDownEditors() {
  static TDropDownKind kind;
  static const bool registered =
      (GridEditorKinds::Register({edTrackbarDropDown, edMemoDropDown, edCalculatorDropDown, edTimePickerDropDown,
                                  edDetailDropDown, edGridDropDown, edColorPickerDropDown, edImagePickerDropDown,
                                  edZevIrorDropDown, edControlDropDown},
                                 &kind),
       true);
  (void)registered;
}

// ---- Accessors ----------------------------------------------------------------------------------

TGridTrackbarDropDown* TZorOdudazEviv::EditTrackBar() {
  return Editor(this, FEditTrackBar, [](TGridTrackbarDropDown* e) { e->SetEditorEnabled(true); });
}

TGridMemoDropDown* TZorOdudazEviv::EditMemo() {
  return Editor(this, FEditMemo, [this](TGridMemoDropDown* e) { e->OnChange = [this](TObject* s) { DoMemoChanged(s); }; });
}

TGridCalculatorDropDown* TZorOdudazEviv::EditCalculator() {
  return Editor(this, FEditCalculator, [](TGridCalculatorDropDown* e) { e->SetEditorEnabled(true); });
}

TGridTimepickerDropDown* TZorOdudazEviv::EditTimePicker() {
  return Editor(this, FEditTimePicker, [](TGridTimepickerDropDown*) {});
}

TGridDetailPickerDropDown* TZorOdudazEviv::EditDetailPicker() {
  return Editor(this, FEditDetailPicker, [](TGridDetailPickerDropDown*) {});
}

TGridGridDropDown* TZorOdudazEviv::EditGridPicker() {
  return Editor(this, FEditGridPicker, [](TGridGridDropDown*) {});
}

TGridColorDropDown* TZorOdudazEviv::EditColorPicker() {
  return Editor(this, FEditColorPicker, [this](TGridColorDropDown* e) {
    e->AddDefaultColors();
    e->OnSelect = [this](TObject* s) { DoColorSelect(s); };
  });
}

TGridImageDropDown* TZorOdudazEviv::EditImagePicker() {
  return Editor(this, FEditImagePicker,
                [this](TGridImageDropDown* e) { e->OnSelect = [this](TObject* s) { DoImageSelect(s); }; });
}

TGridZevIrorDropDown* TZorOdudazEviv::EditZevIrorPicker() {
  return Editor(this, FEditZevIrorPicker, [](TGridZevIrorDropDown*) {});
}

TGridControlDropDown* TZorOdudazEviv::EditControlPicker() {
  return Editor(this, FEditControlPicker, [](TGridControlDropDown*) {});
}

// ---- The grid's handlers ------------------------------------------------------------------------

void TZorOdudazEviv::DoHeaderButtonClick(TObject*, Integer ButtonIndex) {
  // The bar's own sender is dropped: the application's event gets the grid and the current cell
  // along with the button index.
  if (OnDropDownHeaderButtonClick) OnDropDownHeaderButtonClick(this, GetColEx(), GetRowEx(), ButtonIndex);
}

void TZorOdudazEviv::DoFooterButtonClick(TObject*, Integer ButtonIndex) {
  if (OnDropDownFooterButtonClick) OnDropDownFooterButtonClick(this, GetColEx(), GetRowEx(), ButtonIndex);
}

void TZorOdudazEviv::DoMemoChanged(TObject*) {
  // The memo writes into its cell as it is typed into, not while the grid
  // itself fills it (a refused value shown again for correcting).
  if (FEditMemo && !FEditStart) SetEditText(GetColEx(), GetRowEx(), FEdit.CellForm(FEditMemo->EditorValue()));
}

void TZorOdudazEviv::DoColorSelect(TObject*) {
  if (OnColorSelect && FEditColorPicker)
    OnColorSelect(this, GetColEx(), GetRowEx(), FEditColorPicker->GetSelectedColor(),
                  FEditColorPicker->GetSelectedColorTextValue());
}

void TZorOdudazEviv::DoImageSelect(TObject*) {
  // What is reported is the position in the picker's item list, not the image index that Load sets
  // for the cell.
  if (OnImageSelect && FEditImagePicker)
    OnImageSelect(this, GetColEx(), GetRowEx(), FEditImagePicker->GetItemIndex());
}

// The preset reaches the drop-down editors made so far; the others take the
// grid's style when they are made.
void TZorOdudazEviv::SetEditorsStyle(TWYNStyle AStyle) {
  // A null entry is an editor not made yet. Show also applies the grid's style each time, so this
  // loop matters for an editor that is on screen now.
  TZuvCustomDropDown* editors[] = {FEditColorPicker, FEditImagePicker, FEditGridPicker, FEditDetailPicker,
                                   FEditTimePicker,  FEditCalculator,  FEditMemo};
  for (TZuvCustomDropDown* e : editors)
    if (e) e->SetComponentStyle(AStyle);
}
