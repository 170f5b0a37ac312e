// Look presets: one property that applies a whole colour scheme (fixed-cell
// gradients, grid lines, active cell, selection, search footer, border and,
// for the newest looks, a style preset), and the looks' names.
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"

namespace {

struct TLookNames {
  const wchar_t* Id;
  const wchar_t* Friendly;
};

const TLookNames kLookNames[] = {
    {L"glStandard", L"Standard"},  {L"glSoft", L"Soft"},         {L"glClassic", L"Classic"},
    {L"glWYN", L"WYN"},            {L"glXP", L"Windows XP"},     {L"glListView", L"ListView"},
    {L"glVista", L"Windows Vista"}, {L"glWin7", L"Windows 7"},   {L"glOffice2007", L"Office2007"},
};

}  // namespace

UnicodeString TZorOdudazEviv::GetLookAsString(TGridLook Value) {
  return Value >= glStandard && Value < glCustom ? kLookNames[Value].Id : L"";
}

UnicodeString TZorOdudazEviv::GetLookAsFriendlyString(TGridLook Value) {
  return Value >= glStandard && Value < glCustom ? kLookNames[Value].Friendly : L"";
}

void TZorOdudazEviv::SetLook(TGridLook Value) {
  if (FLook == Value) return;
  // Stored first: a style preset that sets the same look again returns at once.
  FLook = Value;
  const bool loading = GetComponentState().Contains(csLoading);
  TControlLook* cl = FControlLook.get();

  // The control look's fixed gradients hand their colour on to the grid's
  // painting colours: start and end only when set, the mirror colours always.
  auto fixedFrom = [&](TColor v) {
    cl->FFixedGradientFrom = v;
    if (v != clNone) SetWYNGradFrom(v);
  };
  auto fixedTo = [&](TColor v) {
    cl->FFixedGradientTo = v;
    if (v != clNone) SetWYNGradTo(v);
  };
  auto fixedMirrors = [&](TColor from, TColor to) {
    cl->FFixedGradientMirrorFrom = from;
    cl->FFixedGradientMirrorTo = to;
    SetWYNGradMirrorFrom(from);
    SetWYNGradMirrorTo(to);
  };

  // A stored form keeps its loaded colours: the old scheme is not cleared then.
  if (Value != glCustom && !loading) {
    fixedMirrors(clNone, clNone);
    fixedFrom(clNone);
    fixedTo(clNone);
    FWYNGradFrom = FWYNGradTo = FWYNGradMirrorFrom = FWYNGradMirrorTo = clNone;
    FSortSettings->SetHeaderColor(clNone);
  }

  switch (Value) {
    case glVista:
      SetStyle(tsWindowsVista);
      FStyle = tsWindowsVista;
      SetSelectionStyle(ssVista);
      break;
    case glWin7:
      SetStyle(tsWindows7);
      FStyle = tsWindows7;
      SetSelectionStyle(ssWin7);
      break;
    case glOffice2007:
      SetStyle(tsOffice2007Luna);
      FStyle = tsOffice2007Luna;
      SetSelectionStyle(ssOffice2007);
      break;
    case glCustom:
      break;
    default: {
      if (!FDesignTime) SetEditorsStyle(tsWindowsXP);
      SetSelectionStyle(ssDefault);
      if (loading) break;
      const bool flat = Value == glStandard || Value == glSoft || Value == glClassic;
      if (flat) {
        SetFixedColor(clBtnFace);
        fixedFrom(clBtnFace);
        fixedTo(clNone);
      } else {
        fixedFrom(clWhite);
        fixedTo(clBtnFace);
      }
      SetGridFixedLineColor(0x00808080);
      fixedMirrors(clNone, clNone);
      SetGridLineColor(0x00C0C0C0);
      if (flat || Value == glListView) {
        SetActiveCellColor(0x00808080);
        SetActiveCellColorTo(clNone);
        SetSelectionColor(clHighlight);
        SetSelectionTextColor(clHighlightText);
        FSearchFooter->SetColor(clBtnFace);
        FSearchFooter->SetColorTo(clBtnFace);
      } else {
        // glWYN and glXP differ only in the end colour of the fixed gradient.
        SetActiveCellColor(0x00EACAB6);
        SetActiveCellColorTo(clNone);
        SetSelectionColor(0x00EACAB6);
        SetSelectionColorTo(clNone);
        SetSelectionTextColor(clBlack);
        FSearchFooter->SetColor(clWhite);
        FSearchFooter->SetColorTo(ColorToRGB(clBtnFace));
        fixedFrom(clWhite);
        fixedTo(Value == glWYN ? TColor(0x00C0C0C0) : TColor(clBtnFace));
        auto hand = [](TColor& field, TColor& gridField, TColor v, bool always) {
          field = v;
          if (always || v != clNone) gridField = v;
        };
        hand(cl->FFixedGradientHoverFrom, FWYNGradHoverFrom, 0x00CFD0D1, false);
        hand(cl->FFixedGradientHoverTo, FWYNGradHoverTo, 0x00BEC6C8, false);
        hand(cl->FFixedGradientHoverMirrorFrom, FWYNGradHoverMirrorFrom, 0x00BEC6C8, true);
        hand(cl->FFixedGradientHoverMirrorTo, FWYNGradHoverMirrorTo, 0x00ABBCBF, true);
        hand(cl->FFixedGradientDownFrom, FWYNGradDownFrom, 0x00868788, false);
        hand(cl->FFixedGradientDownTo, FWYNGradDownTo, 0x00737C7E, false);
        hand(cl->FFixedGradientDownMirrorFrom, FWYNGradDownMirrorFrom, 0x00737C7E, true);
        hand(cl->FFixedGradientDownMirrorTo, FWYNGradDownMirrorTo, 0x00627376, true);
      }
      break;
    }
  }

  SetScrollType(ssNormal);
  if (Value != glCustom) SetBorderColor(0x00B99D7F);
  if (HandleAllocated()) {
    Repaint();
    if (!loading) UpdateFooter();
  }
}
