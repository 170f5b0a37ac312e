// Persistence of the grid's column layout (a column-state string, and column
// widths and positions in the registry or an INI file), of its visual
// properties (a name=value text file) and of its print settings (an INI
// section).
//
// Loading never writes the store, and an entry that is missing leaves its
// property as it is: a store written by an older program, or one the user
// trimmed by hand, restores what it holds and nothing else. Malformed values
// are refused with an error; where a malformed value could leave the grid
// half changed (the column-state string), the whole input is checked before
// anything is applied.
#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "grid/io/Exchange_p.h"
#include "grid/model/GridIOSettings.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "render/ZezOdorText.h"
#include "vcl/IniFiles.h"
#include "vcl/Registry.h"
#include "vcl/StrUtils.h"

namespace {

// ---- column sizes and positions ---------------------------------------------

// The column-size store the grid's ColumnSize settings name, or nullptr when
// they name none (or the grid is being designed).
std::unique_ptr<TCustomIniFile> OpenColumnStore(TZorOdudazEviv& Grid) {
  const TColumnSize* cs = Grid.GetColumnSize();
  if (cs->Key.empty() || cs->Section.empty() || Grid.IsDesigning()) return nullptr;
  if (cs->Location == clIniFile) return std::make_unique<TMemIniFile>(cs->Key);
  return std::make_unique<TRegistryIniFile>(cs->Key);
}

// A stored integer; Default when the entry is missing, is no integer, or is
// a value of a kind the store cannot read as one (a registry value of
// another type), so that one unreadable entry costs only itself.
Integer StoredInteger(TCustomIniFile& Store, const UnicodeString& Section, const UnicodeString& Name,
                      Integer Default) {
  try {
    return Store.ReadInteger(Section, Name, Default);
  } catch (const ERegistryException&) {
    return Default;
  }
}

UnicodeString ColName(Integer i) { return L"Col" + IntToStr(i); }
UnicodeString PosName(Integer i) { return L"Pos" + IntToStr(i); }

// Whether Order holds each of 0 .. Count-1 exactly once.
bool IsPermutation(const std::vector<Integer>& Order, Integer Count) {
  if (Integer(Order.size()) != Count) return false;
  std::vector<bool> seen(size_t(Count), false);
  for (Integer v : Order) {
    if (v < 0 || v >= Count || seen[size_t(v)]) return false;
    seen[size_t(v)] = true;
  }
  return true;
}

void SetIntList(TIntList& List, const std::vector<Integer>& Values) {
  List.Clear();
  for (Integer v : Values) List.Add(v);
}

// The column order to save: the order list, with columns added after it was
// recorded at their natural places behind it (they were added at the end);
// the natural order when no order is recorded.
std::vector<Integer> SavedColumnOrder(TZorOdudazEviv& Grid) {
  std::vector<Integer> order;
  for (Integer i = 0; i < Grid.FColumnOrder->GetCount(); ++i) order.push_back(Grid.FColumnOrder->GetInteger(i));
  for (Integer i = Integer(order.size()); i < Grid.GetAllColCount(); ++i) order.push_back(i);
  return order;
}

// A saved order names columns by their natural positions, so a grid whose
// columns were moved goes back to the natural order before one is applied;
// every column is shown afterwards.
void NaturalColumnOrder(TZorOdudazEviv& Grid) {
  if (Grid.FColumnOrder->GetCount() > 0) Grid.ResetColumnOrder();
  Grid.FColumnOrder->Clear();
  Grid.UnHideColumnsAll();
}

// Moves the columns, which stand in their natural order, so that position j
// holds column Saved[j]; afterwards the column order list holds Saved, so
// that ResetColumnOrder brings back the natural order.
void ApplyColumnOrder(TZorOdudazEviv& Grid, const std::vector<Integer>& Saved) {
  // ResetColumnOrder moves the column at position p to the position its
  // order entry names: the inverse of Saved.
  std::vector<Integer> inverse(Saved.size());
  for (size_t j = 0; j < Saved.size(); ++j) inverse[size_t(Saved[j])] = Integer(j);
  SetIntList(*Grid.FColumnOrder, inverse);
  if (!inverse.empty()) Grid.ResetColumnOrder();
  SetIntList(*Grid.FColumnOrder, Saved);
}

// ---- column-state string ----------------------------------------------------

struct TColumnState {
  Integer Count = 0;
  std::vector<Integer> Widths;
  std::vector<Integer> Order;  // empty: keep the natural order
  std::vector<bool> Visible;
};

[[noreturn]] void ColumnStateError(const UnicodeString& Why) {
  throw EListError(L"Invalid column state: " + Why);
}

// Reads the items of a comma list in one pass, handing the first Count of
// them to Take in turn until it refuses one (answers false). Fewer than
// Count items are the list's index error when Whole, reported before any
// refused item (as a list read whole and then taken reports them); answers
// the item refused, if any.
template <class F>
std::optional<UnicodeString> TakeCommaItems(const UnicodeString& Text, Integer Count, bool Whole, F Take) {
  Integer items = 0;
  std::optional<UnicodeString> refused;
  ForEachDelimited(Text, L',', L'"', false, [&](const UnicodeString& Item) {
    if (items++ < Count && !refused && !Take(Item)) refused = Item;
  });
  if (Whole && items < Count) throw EListError(Format(L"Listenindex überschreitet das Maximum (%d)", {items}));
  return refused;
}

// Reads and checks a whole column-state string: count, widths, order and
// visibility, separated by "#".
TColumnState ParseColumnState(const UnicodeString& Value) {
  std::vector<UnicodeString> seg;
  for (size_t start = 0;;) {
    const size_t hash = Value.find(L'#', start);
    seg.push_back(Value.substr(start, hash == UnicodeString::npos ? UnicodeString::npos : hash - start));
    if (hash == UnicodeString::npos) break;
    start = hash + 1;
  }
  if (seg.size() > 4) ColumnStateError(L"more than four parts");
  seg.resize(4);

  TColumnState st;
  st.Count = StrToInt(seg[0]);
  if (st.Count < 1) ColumnStateError(L"column count " + IntToStr(st.Count));
  // A width that is no integer is the conversion error, a negative one the
  // state's.
  if (const auto bad = TakeCommaItems(seg[1], st.Count, true, [&](const UnicodeString& w) {
        Integer width;
        if (!TryStrToInt(w, width) || width < 0) return false;
        st.Widths.push_back(GridExchange::PixelSize(width));
        return true;
      })) {
    StrToInt(*bad);
    ColumnStateError(L"column width " + *bad);
  }
  // Entries beyond the column count belong to columns no longer there.
  if (const auto bad = TakeCommaItems(seg[2], st.Count, false, [&](const UnicodeString& o) {
        Integer v;
        if (!TryStrToInt(o, v)) return false;
        if (v != -1) st.Order.push_back(v);
        return true;
      }))
    StrToInt(*bad);
  if (!st.Order.empty() && !IsPermutation(st.Order, st.Count))
    ColumnStateError(L"the order is no order of the columns 0 to " + IntToStr(st.Count - 1));
  if (const auto bad = TakeCommaItems(seg[3], st.Count, true, [&](const UnicodeString& f) {
        if (f != L"0" && f != L"1") return false;
        st.Visible.push_back(f == L"1");
        return true;
      }))
    ColumnStateError(L"visibility " + *bad);
  return st;
}

// ---- visual properties file -------------------------------------------------

using TNames = std::vector<UnicodeString>;
const TNames kControlStyleNames = {L"csClassic", L"csFlat", L"csWinXP", L"csBorland", L"csWYN", L"csGlyph", L"csTheme"};
const TNames kBackGroundDisplayNames = {L"bdTile", L"bdFixed", L"bdGradientHorz", L"bdGradientVert"};
const TNames kBackGroundCellsNames = {L"bcNormal", L"bcFixed", L"bcAll"};
const wchar_t* const kFontStyleNames[] = {L"fsBold", L"fsItalic", L"fsUnderline", L"fsStrikeOut"};

// Every look but the custom one, which has no name.
const TNames kLookNames = {L"glStandard", L"glSoft", L"glClassic", L"glWYN", L"glXP",
                           L"glListView", L"glVista", L"glWin7", L"glOffice2007"};

UnicodeString EnumIdent(const TNames& Names, Integer Value) {
  return Value >= 0 && Value < Integer(Names.size()) ? Names[size_t(Value)] : L"";
}

UnicodeString BoolText(bool Value) { return Value ? L"true" : L"false"; }

class TVisualPropsWriter {
 public:
  void Color(const wchar_t* Name, TColor Value) { Line(Name, ColorToString(Value)); }
  void Bool(const wchar_t* Name, bool Value) { Line(Name, BoolText(Value)); }
  void Int(const wchar_t* Name, Integer Value) { Line(Name, IntToStr(Value)); }
  void Font(const UnicodeString& Prefix, TFont* F) {
    Line(Prefix + L".Color", ColorToString(F->GetColor()));
    UnicodeString style;
    for (Integer s = fsBold; s <= fsStrikeOut; ++s)
      if (F->GetStyle().Contains(TFontStyle(s))) style += (style.empty() ? L"" : L",") + UnicodeString(kFontStyleNames[s]);
    Line(Prefix + L".Style", style);
    Line(Prefix + L".Size", IntToStr(F->GetSize()));
    Line(Prefix + L".Name", F->GetName());
  }
  void Line(const UnicodeString& Name, const UnicodeString& Value) { FLines.Add(Name + L"=" + Value); }
  TStringList& Lines() { return FLines; }

 private:
  TStringList FLines;
};

// Looks entries up by name (the first line whose name matches without
// regard to case) and hands present ones to a setter; a missing entry
// leaves the property as it is. The names are indexed once, so a file of
// any length is read in one pass.
class TVisualPropsReader {
 public:
  explicit TVisualPropsReader(TStrings& Lines) : FLines(Lines) {
    for (Integer i = 0; i < FLines.GetCount(); ++i) {
      const UnicodeString line = FLines.Get(i);
      const size_t eq = line.find(L'=');
      if (eq != UnicodeString::npos) FIndex.emplace(AnsiUpperCase(line.substr(0, eq)), i);
    }
  }

  bool Find(const UnicodeString& Name, UnicodeString& Value) const {
    const auto it = FIndex.find(AnsiUpperCase(Name));
    if (it == FIndex.end()) return false;
    Value = FLines.GetValueFromIndex(it->second);
    return true;
  }
  bool Has(const UnicodeString& Name) const {
    UnicodeString v;
    return Find(Name, v) && !v.empty();
  }
  // An empty colour is no colour; a text that is neither a colour name nor
  // a number raises the conversion error.
  template <class F>
  void Color(const UnicodeString& Name, F Set) const {
    UnicodeString v;
    if (Find(Name, v)) Set(v.empty() ? clNone : StringToColor(v));
  }
  template <class F>
  void Bool(const UnicodeString& Name, F Set) const {
    UnicodeString v;
    if (Find(Name, v)) Set(UpperCase(v) == L"TRUE");
  }
  template <class F>
  void Int(const UnicodeString& Name, F Set) const {
    UnicodeString v;
    if (Find(Name, v)) Set(StrToInt(v));
  }
  // An identifier of Names, in any case; anything else changes nothing.
  template <class F>
  void Enum(const UnicodeString& Name, const TNames& Names, F Set) const {
    UnicodeString v;
    if (!Find(Name, v)) return;
    for (size_t i = 0; i < Names.size(); ++i)
      if (SameText(v, Names[i])) return Set(Integer(i));
  }
  // Colour, style, size and name, in this order. The style is the set of
  // style names found in the value (letter case counts).
  void Font(const UnicodeString& Prefix, TFont* F) const {
    Color(Prefix + L".Color", [F](TColor c) { F->SetColor(c); });
    UnicodeString v;
    if (Find(Prefix + L".Style", v)) {
      TFontStyles style;
      for (Integer s = fsBold; s <= fsStrikeOut; ++s)
        if (v.find(kFontStyleNames[s]) != UnicodeString::npos) style.Include(TFontStyle(s));
      F->SetStyle(style);
    }
    Int(Prefix + L".Size", [F](Integer size) { F->SetSize(size); });
    // An empty name would leave the font to the system's choice.
    if (Find(Prefix + L".Name", v) && !v.empty()) F->SetName(v);
  }

 private:
  TStrings& FLines;
  std::unordered_map<UnicodeString, Integer> FIndex;  // each name's first line, by its upper-case form
};

// ---- print settings file ----------------------------------------------------

// The print file's style: 1 bold, 2 italic, 4 underline, 8 strike-out.
Integer StyleBits(TFontStyles Style) { return Integer(Style.ToInt() & 15); }
TFontStyles StyleFromBits(Integer Bits) { return TFontStyles::FromInt(uint64_t(Bits) & 15); }

UnicodeString FlagText(bool Value) { return Value ? L"Y" : L"N"; }

// The INI store drops blanks around a value, so a text that starts or ends
// with one (a page prefix "Page ") is written in double quotes, as the
// system's own profile functions read it; so is a text that is quoted
// itself, so that reading takes off exactly the quotes writing added.
UnicodeString QuoteIniText(const UnicodeString& Value) {
  const bool blanks = !Value.empty() && (Value.front() <= L' ' || Value.back() <= L' ');
  const bool quoted = Value.size() >= 2 && Value.front() == L'"' && Value.back() == L'"';
  return blanks || quoted ? L"\"" + Value + L"\"" : Value;
}
UnicodeString UnquoteIniText(const UnicodeString& Value) {
  const bool quoted = Value.size() >= 2 && Value.front() == L'"' && Value.back() == L'"';
  return quoted ? Value.substr(1, Value.size() - 2) : Value;
}

// Reads one section; every reader takes the current value as its default,
// so a missing entry changes nothing.
class TPrintSettingsReader {
 public:
  TPrintSettingsReader(TCustomIniFile& Ini, const UnicodeString& Section) : FIni(Ini), FSection(Section) {}

  void Int(const UnicodeString& Name, Integer& Value) { Value = FIni.ReadInteger(FSection, Name, Value); }
  bool Str(const UnicodeString& Name, UnicodeString& Value) {
    if (!FIni.ValueExists(FSection, Name)) return false;
    Value = UnquoteIniText(FIni.ReadString(FSection, Name, L""));
    return true;
  }
  // "Y" is true, any other text false.
  void Flag(const wchar_t* Name, bool& Value) {
    if (FIni.ValueExists(FSection, Name)) Value = FIni.ReadString(FSection, Name, L"") == L"Y";
  }
  // An ordinal outside 0 .. Last leaves the value as it is.
  template <class E>
  void Ordinal(const wchar_t* Name, E& Value, E Last) {
    const Integer v = FIni.ReadInteger(FSection, Name, Integer(Value));
    if (v >= 0 && v <= Integer(Last)) Value = E(v);
  }
  // A position outside the printed ones means none.
  void Position(const wchar_t* Name, TPrintPosition& Value) {
    const Integer v = FIni.ReadInteger(FSection, Name, Integer(Value));
    Value = v >= ppTopLeft && v <= ppBottomCenter ? TPrintPosition(v) : ppNone;
  }
  // The loaded style replaces the font's, so a plain style restores onto a
  // bold font.
  void Font(const UnicodeString& Prefix, TFont* F) {
    UnicodeString name;
    if (Str(Prefix + L"Name", name) && !name.empty()) F->SetName(name);
    F->SetSize(FIni.ReadInteger(FSection, Prefix + L"Size", F->GetSize()));
    F->SetStyle(StyleFromBits(FIni.ReadInteger(FSection, Prefix + L"Style", StyleBits(F->GetStyle()))));
    F->SetColor(FIni.ReadInteger(FSection, Prefix + L"Color", F->GetColor()));
  }

 private:
  TCustomIniFile& FIni;
  const UnicodeString& FSection;
};

void WritePrintFont(TCustomIniFile& Ini, const UnicodeString& Section, const UnicodeString& Prefix, TFont* F) {
  Ini.WriteString(Section, Prefix + L"Name", QuoteIniText(F->GetName()));
  Ini.WriteInteger(Section, Prefix + L"Size", F->GetSize());
  Ini.WriteInteger(Section, Prefix + L"Style", StyleBits(F->GetStyle()));
  Ini.WriteInteger(Section, Prefix + L"Color", F->GetColor());
}

}  // namespace

// ---- column-state string --------------------------------------------------------

UnicodeString TZorOdudazEviv::ColumnStatesToString() {
  const Integer n = GetAllColCount();
  UnicodeString widths, visible, order;
  for (Integer i = 0; i < n; ++i) {
    const UnicodeString sep = i ? L"," : L"";
    widths += sep + IntToStr(GetColWidths(i));
    visible += sep + (IsHiddenColumn(i) ? L"0" : L"1");
  }
  const std::vector<Integer> saved = SavedColumnOrder(*this);
  for (size_t i = 0; i < saved.size(); ++i) order += (i ? L"," : L"") + IntToStr(saved[i]);
  return IntToStr(n) + L"#" + widths + L"#" + order + L"#" + visible;
}

void TZorOdudazEviv::StringToColumnStates(const UnicodeString& Value) {
  if (Value.find(L'#') == UnicodeString::npos) return;
  const TColumnState st = ParseColumnState(Value);

  NaturalColumnOrder(*this);
  SetColCountEx(st.Count);
  if (!st.Order.empty()) ApplyColumnOrder(*this, st.Order);
  // From the last column back, so that the first stays should every column
  // be hidden.
  std::vector<Integer> hidden;
  for (Integer i = std::min(GetColCountEx(), st.Count) - 1; i >= 0; --i)
    if (!st.Visible[size_t(i)]) hidden.push_back(i);
  HideColumnList(hidden);

  // Widths go on with stretching off, so that the stored widths are what
  // the columns get; stretching then runs once over them.
  TColumnSize* cs = FColumnSize.get();
  const bool stretch = cs->GetStretch();
  cs->SetStretch(false);
  if (stretch) SetDefaultColWidth(GetColWidths(cs->StretchColumn == -1 ? GetColCountEx() - 1 : cs->StretchColumn));
  SetColWidthList(st.Widths, true);
  cs->SetStretch(stretch);
}

// ---- column sizes and positions in the store ----------------------------------

void TZorOdudazEviv::SaveColSizes() {
  auto store = OpenColumnStore(*this);
  if (!store) return;
  for (Integer i = 0; i < GetColCountEx(); ++i) store->WriteInteger(FColumnSize->Section, ColName(i), GetColWidths(i));
  store->UpdateFile();
}

void TZorOdudazEviv::LoadColSizes() {
  auto store = OpenColumnStore(*this);
  if (!store) return;
  // Held to the widths the grid's files may set; a width not stored stays.
  std::vector<Integer> widths;
  for (Integer i = 0; i < GetColCountEx(); ++i)
    widths.push_back(GridExchange::PixelSize(StoredInteger(*store, FColumnSize->Section, ColName(i), -1)));
  SetColWidthList(widths, false);
}

void TZorOdudazEviv::SaveColPositions() {
  if (FColumnOrder->GetCount() == 0) return;  // no order recorded: nothing to keep
  auto store = OpenColumnStore(*this);
  if (!store) return;
  const std::vector<Integer> saved = SavedColumnOrder(*this);
  for (size_t i = 0; i < saved.size(); ++i) store->WriteInteger(FColumnSize->Section, PosName(Integer(i)), saved[i]);
  store->UpdateFile();
}

void TZorOdudazEviv::LoadColPositions() {
  auto store = OpenColumnStore(*this);
  if (!store) return;
  const UnicodeString& section = FColumnSize->Section;
  if (StoredInteger(*store, section, PosName(0), -1) == -1) return;
  const Integer n = GetAllColCount();
  std::vector<Integer> saved;
  for (Integer i = 0; i < n; ++i)
    if (const Integer v = StoredInteger(*store, section, PosName(i), -1); v != -1) saved.push_back(v);
  // Positions of another column count, or with a column twice, are no order
  // of these columns.
  if (!IsPermutation(saved, n)) return;

  std::vector<Integer> hidden;
  for (Integer c = 0; c < n; ++c)
    if (IsHiddenColumn(c)) hidden.push_back(c);
  NaturalColumnOrder(*this);
  ApplyColumnOrder(*this, saved);
  HideColumnList(hidden);
}

// ---- visual properties file -------------------------------------------------------

void TZorOdudazEviv::SaveVisualProps(const UnicodeString& FileName) {
  TVisualPropsWriter w;
  w.Color(L"Color", GetColor());
  w.Color(L"HintColor", HintColor);
  w.Color(L"SelectionColor", GetSelectionColor());
  w.Color(L"SelectionColorTo", GetSelectionColorTo());
  w.Color(L"SelectionMirrorColor", GetSelectionMirrorColor());
  w.Color(L"SelectionMirrorColorTo", GetSelectionMirrorColorTo());
  w.Color(L"SelectionTextColor", GetSelectionTextColor());
  w.Color(L"URLColor", GetURLColor());
  w.Bool(L"URLShow", GetURLShow());
  w.Bool(L"URLShowInText", GetURLShowInText());
  w.Color(L"ScrollColor", GetScrollColor());
  w.Color(L"ActiveRowColor", GetActiveRowColor());
  w.Bool(L"ActiveRowShow", GetActiveRowShow());
  w.Bool(L"ActiveCellShow", GetActiveCellShow());
  w.Font(L"Font", GetFont());
  w.Color(L"ActiveCellColor", GetActiveCellColor());
  w.Color(L"ActiveCellColorTo", GetActiveCellColorTo());
  w.Font(L"ActiveCellFont", GetActiveCellFont());
  w.Font(L"FixedFont", GetFixedFont());
  TBalloonSettings* balloon = GetBalloon();
  w.Color(L"Balloon.BackgroundColor", balloon->BackgroundColor);
  w.Color(L"Balloon.TextColor", balloon->TextColor);
  w.Int(L"Balloon.Transparency", balloon->Transparency);
  w.Color(L"Bands.PrimaryColor", FBands->GetPrimaryColor());
  w.Color(L"Bands.SecondaryColor", FBands->GetSecondaryColor());
  w.Bool(L"Bands.Active", FBands->GetActive());
  w.Color(L"SortSettings.IndexColor", FSortSettings->IndexColor);
  w.Color(L"FloatingFooter.Color", FFloatingFooter->GetColor());
  TControlLook* look = FControlLook.get();
  w.Int(L"ControlLook.CheckSize", look->GetCheckBoxSize());
  w.Color(L"ControlLook.Color", look->GetColor());
  w.Color(L"ControlLook.CommentColor", look->GetCommentColor());
  w.Line(L"ControlLook.ControlStyle", EnumIdent(kControlStyleNames, look->GetControlStyle()));
  w.Color(L"ControlLook.FixedGradientFrom", look->GetFixedGradientFrom());
  w.Color(L"ControlLook.FixedGradientTo", look->GetFixedGradientTo());
  w.Int(L"ControlLook.RadioSize", look->GetRadioSize());
  w.Bool(L"ControlLook.FlatButton", look->GetFlatButton());
  w.Color(L"ControlLook.ProgressBorderColor", look->ProgressBorderColor);
  w.Bool(L"ControlLook.ProgressXP", look->GetProgressXP());
  w.Line(L"Look", EnumIdent(kLookNames, FLook));
  w.Color(L"SearchFooter.Color", FSearchFooter->GetColor());
  w.Color(L"SearchFooter.ColorTo", FSearchFooter->GetColorTo());
  TGrouping* g = FGrouping.get();
  w.Color(L"Grouping.HeaderColor", g->HeaderColor);
  w.Color(L"Grouping.HeaderColorTo", g->HeaderColorTo);
  w.Color(L"Grouping.HeaderTextColor", g->HeaderTextColor);
  w.Bool(L"Grouping.HeaderUnderline", g->HeaderUnderline);
  w.Color(L"Grouping.HeaderLineColor", g->HeaderLineColor);
  w.Int(L"Grouping.HeaderLineWidth", g->HeaderLineWidth);
  w.Color(L"Grouping.SummaryColor", g->SummaryColor);
  w.Color(L"Grouping.SummaryColorTo", g->SummaryColorTo);
  w.Color(L"Grouping.SummaryTextColor", g->SummaryTextColor);
  w.Bool(L"Grouping.SummaryLine", g->SummaryLine);
  w.Color(L"Grouping.SummaryLineColor", g->SummaryLineColor);
  w.Int(L"Grouping.SummaryLineWidth", g->SummaryLineWidth);
  w.Color(L"GridLineColor", GetGridLineColor());
  w.Color(L"GridFixedLineColor", GetGridFixedLineColor());
  TBackGround* bg = FBackGround.get();
  w.Int(L"BackGround.Top", bg->GetTop());
  w.Int(L"BackGround.Left", bg->GetLeft());
  w.Line(L"BackGround.Display", EnumIdent(kBackGroundDisplayNames, bg->GetDisplay()));
  w.Line(L"BackGround.Cells", EnumIdent(kBackGroundCellsNames, bg->GetCells()));
  w.Color(L"BackGround.Color", bg->GetColor());
  w.Color(L"BackGround.ColorTo", bg->GetColorTo());
  w.Color(L"WYNGradFrom", FWYNGradFrom);
  w.Color(L"WYNGradTo", FWYNGradTo);
  w.Color(L"WYNGradMirrorFrom", FWYNGradMirrorFrom);
  w.Color(L"WYNGradMirrorTo", FWYNGradMirrorTo);
  w.Int(L"SelectionStyle", GetSelectionStyle());

  std::unique_ptr<TFileStream> file;
  try {
    file = std::make_unique<TFileStream>(FileName, fmCreate);
  } catch (const EFCreateError&) {
    throw Exception(L"Cannot Create " + FileName);
  }
  w.Lines().SaveToStream(file.get(), TEncoding::ANSI());
}

void TZorOdudazEviv::LoadVisualProps(const UnicodeString& FileName) {
  TStringList lines;
  {
    std::unique_ptr<TFileStream> file;
    try {
      file = std::make_unique<TFileStream>(FileName, fmOpenRead | fmShareDenyWrite);
    } catch (const EFOpenError&) {
      throw Exception(L"Cannot open file " + FileName);
    }
    lines.LoadFromStream(file.get());
  }
  const TVisualPropsReader r(lines);
  auto selectionColors = [&] {
    r.Color(L"SelectionColor", [this](TColor c) { SetSelectionColor(c); });
    r.Color(L"SelectionColorTo", [this](TColor c) { SetSelectionColorTo(c); });
    r.Color(L"SelectionMirrorColor", [this](TColor c) { SetSelectionMirrorColor(c); });
    r.Color(L"SelectionMirrorColorTo", [this](TColor c) { SetSelectionMirrorColorTo(c); });
    r.Color(L"SelectionTextColor", [this](TColor c) { SetSelectionTextColor(c); });
  };

  r.Color(L"Color", [this](TColor c) { SetColor(c); });
  r.Color(L"HintColor", [this](TColor c) { HintColor = c; });
  selectionColors();
  r.Color(L"URLColor", [this](TColor c) { SetURLColor(c); });
  r.Bool(L"URLShow", [this](bool b) { SetURLShow(b); });
  r.Bool(L"URLShowInText", [this](bool b) { SetURLShowInText(b); });
  r.Color(L"ScrollColor", [this](TColor c) { SetScrollColor(c); });
  r.Color(L"ActiveRowColor", [this](TColor c) { SetActiveRowColor(c); });
  r.Bool(L"ActiveRowShow", [this](bool b) { SetActiveRowShow(b); });
  r.Bool(L"ActiveCellShow", [this](bool b) { SetActiveCellShow(b); });
  r.Font(L"Font", GetFont());
  r.Color(L"ActiveCellColor", [this](TColor c) { SetActiveCellColor(c); });
  r.Color(L"ActiveCellColorTo", [this](TColor c) { SetActiveCellColorTo(c); });
  r.Font(L"ActiveCellFont", GetActiveCellFont());
  r.Font(L"FixedFont", GetFixedFont());
  TBalloonSettings* balloon = GetBalloon();
  r.Color(L"Balloon.BackGroundColor", [balloon](TColor c) { balloon->BackgroundColor = c; });
  r.Color(L"Balloon.TextColor", [balloon](TColor c) { balloon->TextColor = c; });
  r.Int(L"Balloon.Transparency", [balloon](Integer v) { balloon->Transparency = Byte(v & 0xFF); });
  TBands* bands = FBands.get();
  r.Color(L"Bands.PrimaryColor", [bands](TColor c) { bands->SetPrimaryColor(c); });
  r.Color(L"Bands.SecondaryColor", [bands](TColor c) { bands->SetSecondaryColor(c); });
  r.Bool(L"Bands.Active", [bands](bool b) { bands->SetActive(b); });
  r.Color(L"SortSettings.IndexColor", [this](TColor c) { FSortSettings->IndexColor = c; });
  r.Color(L"FloatingFooter.Color", [this](TColor c) { FFloatingFooter->SetColor(c); });
  TControlLook* look = FControlLook.get();
  // Box sizes are held as widths are: far larger boxes take seconds to
  // paint, or end the program, in the system's drawing of them.
  auto boxSize = [](Integer v) { return std::clamp(v, 0, GridExchange::kMaxPixelSize); };
  r.Int(L"ControlLook.CheckSize", [&](Integer v) { look->SetCheckBoxSize(boxSize(v)); });
  r.Color(L"ControlLook.Color", [look](TColor c) { look->SetColor(c); });
  r.Color(L"ControlLook.CommentColor", [look](TColor c) { look->SetCommentColor(c); });
  r.Enum(L"ControlLook.ControlStyle", kControlStyleNames,
         [look](Integer v) { look->SetControlStyle(ZevIror::TControlStyle(v)); });
  r.Color(L"ControlLook.FixedGradientFrom", [look](TColor c) { look->SetFixedGradientFrom(c); });
  r.Color(L"ControlLook.FixedGradientTo", [look](TColor c) { look->SetFixedGradientTo(c); });
  r.Int(L"ControlLook.RadioSize", [&](Integer v) { look->SetRadioSize(boxSize(v)); });
  r.Bool(L"ControlLook.FlatButton", [look](bool b) { look->SetFlatButton(b); });
  r.Color(L"ControlLook.ProgressBorderColor", [look](TColor c) { look->ProgressBorderColor = c; });
  r.Bool(L"ControlLook.ProgressXP", [look](bool b) { look->SetProgressXP(b); });
  r.Enum(L"Look", kLookNames, [this](Integer v) { SetLook(TGridLook(v)); });
  r.Color(L"SearchFooter.Color", [this](TColor c) { FSearchFooter->SetColor(c); });
  r.Color(L"SearchFooter.ColorTo", [this](TColor c) { FSearchFooter->SetColorTo(c); });
  r.Color(L"GridLineColor", [this](TColor c) { SetGridLineColor(c); });
  r.Color(L"GridFixedLineColor", [this](TColor c) { SetGridFixedLineColor(c); });
  TGrouping* g = FGrouping.get();
  r.Color(L"Grouping.HeaderColor", [g](TColor c) { g->HeaderColor = c; });
  r.Color(L"Grouping.HeaderColorTo", [g](TColor c) { g->HeaderColorTo = c; });
  r.Color(L"Grouping.HeaderTextColor", [g](TColor c) { g->HeaderTextColor = c; });
  r.Bool(L"Grouping.HeaderUnderline", [g](bool b) { g->HeaderUnderline = b; });
  r.Color(L"Grouping.HeaderLineColor", [g](TColor c) { g->HeaderLineColor = c; });
  r.Int(L"Grouping.HeaderLineWidth", [g](Integer v) { g->HeaderLineWidth = v; });
  r.Color(L"Grouping.SummaryColor", [g](TColor c) { g->SummaryColor = c; });
  r.Color(L"Grouping.SummaryColorTo", [g](TColor c) { g->SummaryColorTo = c; });
  r.Color(L"Grouping.SummaryTextColor", [g](TColor c) { g->SummaryTextColor = c; });
  r.Bool(L"Grouping.SummaryLine", [g](bool b) { g->SummaryLine = b; });
  r.Color(L"Grouping.SummaryLineColor", [g](TColor c) { g->SummaryLineColor = c; });
  r.Int(L"Grouping.SummaryLineWidth", [g](Integer v) { g->SummaryLineWidth = v; });
  TBackGround* bg = FBackGround.get();
  r.Int(L"BackGround.Top", [bg](Integer v) { bg->SetTop(v); });
  r.Int(L"BackGround.Left", [bg](Integer v) { bg->SetLeft(v); });
  r.Enum(L"BackGround.Display", kBackGroundDisplayNames, [bg](Integer v) { bg->SetDisplay(TBackGroundDisplay(v)); });
  r.Enum(L"BackGround.Cells", kBackGroundCellsNames, [bg](Integer v) { bg->SetBackGroundCells(TBackGroundCells(v)); });
  r.Color(L"BackGround.Color", [bg](TColor c) { bg->SetColor(c); });
  r.Color(L"BackGround.ColorTo", [bg](TColor c) { bg->SetColorTo(c); });

  // The gradient colours go to the grid and, through the control look's
  // setters, to the fixed cells' gradient.
  if (r.Has(L"WYNGradFrom")) {
    r.Color(L"WYNGradFrom", [this](TColor c) { FWYNGradFrom = c; });
    r.Color(L"WYNGradTo", [this](TColor c) { FWYNGradTo = c; });
    r.Color(L"WYNGradMirrorTo", [this](TColor c) { FWYNGradMirrorTo = c; });
    r.Color(L"WYNGradMirrorFrom", [this](TColor c) { FWYNGradMirrorFrom = c; });
    look->SetFixedGradientFrom(FWYNGradFrom);
    look->SetFixedGradientTo(FWYNGradTo);
    look->SetFixedGradientMirrorFrom(FWYNGradMirrorFrom);
    look->SetFixedGradientMirrorTo(FWYNGradMirrorTo);
    r.Int(L"SelectionStyle", [this](Integer v) {
      if (v >= ssDefault && v <= ssOffice2007) SetSelectionStyle(TGridSelectionStyle(v));
    });
  }
  // The look's preset may have replaced the selection colours.
  selectionColors();
  FLook = glCustom;
}

// ---- print settings file -------------------------------------------------------

void TZorOdudazEviv::SavePrintSettings(const UnicodeString& Key, const UnicodeString& Section) {
  const TPrintSettings& ps = *FPrintSettings;
  TMemIniFile ini(Key);
  auto writeInt = [&](const wchar_t* name, Integer v) { ini.WriteInteger(Section, name, v); };
  auto writeFlag = [&](const wchar_t* name, bool v) { ini.WriteString(Section, name, FlagText(v)); };
  auto writeStr = [&](const wchar_t* name, const UnicodeString& v) { ini.WriteString(Section, name, QuoteIniText(v)); };
  writeInt(L"ColumnSpacing", ps.ColumnSpacing);
  writeInt(L"RowSpacing", ps.RowSpacing);
  writeInt(L"TitleSpacing", ps.TitleSpacing);
  writeInt(L"FixedHeight", ps.FixedHeight);
  writeInt(L"FixedWidth", ps.FixedWidth);
  writeFlag(L"Centered", ps.Centered);
  writeFlag(L"NoAutoSize", ps.NoAutoSize);
  writeFlag(L"NoAutoSizeRow", ps.NoAutoSizeRow);
  writeFlag(L"UseFixedHeight", ps.UseFixedHeight);
  writeFlag(L"UseFixedWidth", ps.UseFixedWidth);
  writeFlag(L"RepeatFixedRows", ps.RepeatFixedRows);
  writeFlag(L"RepeatFixedCols", ps.RepeatFixedCols);
  writeFlag(L"UseDisplFont", ps.UseDisplayFont);
  writeFlag(L"UseDefOrientation", ps.UseDefaultOrientation);
  writeInt(L"Borders", ps.Borders);
  writeInt(L"BorderColor", ps.BorderColor);
  writeInt(L"BorderStyle", ps.BorderStyle);
  writeInt(L"Date", ps.Date);
  writeInt(L"PageNr", ps.PageNr);
  writeInt(L"Title", ps.Title);
  writeInt(L"Time", ps.Time);
  writeStr(L"DateFormat", ps.DateFormat);
  writeStr(L"TitleText", ps.TitleText);
  writeInt(L"FooterSize", ps.FooterSize);
  writeInt(L"HeaderSize", ps.HeaderSize);
  writeInt(L"LeftSize", ps.LeftSize);
  writeInt(L"RightSize", ps.RightSize);
  writeInt(L"FitToPage", ps.FitToPage);
  WritePrintFont(ini, Section, L"Font", ps.GetFont());
  WritePrintFont(ini, Section, L"HeaderFont", ps.GetHeaderFont());
  WritePrintFont(ini, Section, L"FooterFont", ps.GetFooterFont());
  writeStr(L"PageNumSep", ps.PageNumSep);
  writeStr(L"PageSuffix", ps.PageSuffix);
  writeStr(L"PagePrefix", ps.PagePrefix);
  writeInt(L"Orientation", ps.Orientation);
  writeStr(L"TitleLines", ZezOdor::LFToCLF(ps.GetTitleLines()->GetText()));
  writeFlag(L"PrintGraphics", ps.PrintGraphics);
  ini.UpdateFile();
}

void TZorOdudazEviv::LoadPrintSettings(const UnicodeString& Key, const UnicodeString& Section) {
  TPrintSettings& ps = *FPrintSettings;
  TMemIniFile ini(Key);
  TPrintSettingsReader r(ini, Section);
  r.Int(L"ColumnSpacing", ps.ColumnSpacing);
  r.Int(L"RowSpacing", ps.RowSpacing);
  r.Int(L"TitleSpacing", ps.TitleSpacing);
  r.Int(L"FixedHeight", ps.FixedHeight);
  r.Int(L"FixedWidth", ps.FixedWidth);
  r.Flag(L"Centered", ps.Centered);
  r.Flag(L"NoAutoSize", ps.NoAutoSize);
  r.Flag(L"NoAutoSizeRow", ps.NoAutoSizeRow);
  r.Flag(L"UseFixedHeight", ps.UseFixedHeight);
  r.Flag(L"UseFixedWidth", ps.UseFixedWidth);
  r.Flag(L"RepeatFixedRows", ps.RepeatFixedRows);
  r.Flag(L"RepeatFixedCols", ps.RepeatFixedCols);
  r.Flag(L"UseDisplFont", ps.UseDisplayFont);
  r.Flag(L"UseDefOrientation", ps.UseDefaultOrientation);
  r.Str(L"DateFormat", ps.DateFormat);
  r.Str(L"TitleText", ps.TitleText);
  r.Int(L"FooterSize", ps.FooterSize);
  r.Int(L"HeaderSize", ps.HeaderSize);
  r.Int(L"LeftSize", ps.LeftSize);
  r.Int(L"RightSize", ps.RightSize);
  r.Str(L"PageNumSep", ps.PageNumSep);
  r.Str(L"PageSuffix", ps.PageSuffix);
  r.Str(L"PagePrefix", ps.PagePrefix);
  r.Flag(L"PrintGraphics", ps.PrintGraphics);
  r.Ordinal(L"Borders", ps.Borders, pbCustom);
  r.Ordinal(L"BorderStyle", ps.BorderStyle, psInsideFrame);
  r.Int(L"BorderColor", ps.BorderColor);
  r.Position(L"Date", ps.Date);
  r.Position(L"PageNr", ps.PageNr);
  r.Position(L"Title", ps.Title);
  r.Position(L"Time", ps.Time);
  r.Ordinal(L"FitToPage", ps.FitToPage, fpCustom);
  r.Font(L"Font", ps.GetFont());
  r.Font(L"HeaderFont", ps.GetHeaderFont());
  r.Font(L"FooterFont", ps.GetFooterFont());
  if (UnicodeString lines; r.Str(L"TitleLines", lines)) ps.GetTitleLines()->SetText(ZezOdor::CLFToLF(lines));
  r.Ordinal(L"Orientation", ps.Orientation, poLandscape);
}
