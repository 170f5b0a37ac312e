// HTML export: the cells as a table with one style class per distinct look,
// merged cells as spans, links from addresses, and cell pictures written as
// JPEG files in a folder beside the document.
#include <memory>
#include <vector>

#include "grid/io/Exchange_p.h"
#include "grid/model/CellGraphic.h"
#include "grid/model/GridIOSettings.h"
#include "grid/model/GridLists.h"
#include "render/RazHTMLE.h"
#include "render/ZezOdorText.h"
#include "vcl/Forms.h"
#include "vcl/ImgList.h"
#include "vcl/Jpeg.h"
#include "vcl/ShellAPI.h"

using namespace GridExchange;

namespace {

// The colour that stands for "not set" while the look of a cell is taken.
constexpr TColor kMarker = TColor(0x7FFFFFFF);

// One SaveToHTMLString call: its styles, pictures and target folder.
struct THTMLExport {
  TZorOdudazEviv* Grid;
  THTMLSettings* Settings;
  UnicodeString Dir;
  Integer Pictures = 0;
  std::vector<UnicodeString> Styles;

  static void AppendStr(UnicodeString& s, const UnicodeString& part) {
    if (!s.empty()) s += L";";
    s += part;
  }

  UnicodeString CSS(TFont* Font, TColor Color, TAlignment HA, TVAlignment VA) const {
    UnicodeString s;
    if (Color != kMarker && Settings->SaveColor)
      AppendStr(s, L"background-color: #" + ZezOdor::HTMLColor(ColorToRGB(Color)));
    if (Font->GetColor() != kMarker && Settings->SaveColor)
      AppendStr(s, L"color: #" + ZezOdor::HTMLColor(ColorToRGB(Font->GetColor())));
    AppendStr(s, L"font-size:" + IntToStr(Font->GetSize()) + L"pt");
    if (Font->GetStyle().Contains(fsItalic)) AppendStr(s, L"font-style: italic");
    if (Font->GetStyle().Contains(fsBold)) AppendStr(s, L"font-weight: bold");
    AppendStr(s, L"font-family: " + Font->GetName());
    if (HA == taRightJustify) AppendStr(s, L"text-align: right");
    if (HA == taCenter) AppendStr(s, L"text-align: center");
    AppendStr(s, VA == vtaTop ? L"vertical-align: top" : VA == vtaCenter ? L"vertical-align: middle"
                                                                          : L"vertical-align: bottom");
    return s;
  }

  // The class of a style: the first look gets c0, a look seen before its own.
  UnicodeString ClassOf(const UnicodeString& Style) {
    size_t i = 0;
    while (i < Styles.size() && Styles[i] != Style) ++i;
    if (i == Styles.size()) Styles.push_back(Style);
    return L"c" + IntToStr(Integer(i));
  }

  // A link for a text that is a web or mail address, when links are shown.
  // The target is quoted, so blanks and ">" in it cannot break the markup.
  UnicodeString MakeHREF(const UnicodeString& s) const {
    if (!Grid->GetURLShow() || s.find(L"</") != UnicodeString::npos) return s;
    auto link = [&](const UnicodeString& shown) {
      return L"<a href=\"" + StringReplace(s, L"\"", L"&quot;", {rfReplaceAll}) + L"\">" + shown + L"</a>";
    };
    UnicodeString r = s;
    size_t p = s.find(L"://");
    if (p != UnicodeString::npos) r = link(Grid->GetURLFull() ? s : s.substr(p + 3, 255));
    p = s.find(L"mailto:");
    if (p != UnicodeString::npos) r = link(Grid->GetURLFull() ? s : s.substr(p + 7, 255));
    return r;
  }

  UnicodeString Content(Integer c, Integer r) const {
    UnicodeString t = Grid->SaveCell(Grid->RemapCol(c), r);
    if (Settings->ConvertSpecialChars) t = RazHTMLE::FixMarkup(t, true);
    if (Settings->NonBreakingText) t = RazHTMLE::FixNonBreaking(t);
    t = ZezOdor::HTMLLineBreaks(t);
    return MakeHREF(t);
  }

  // Writes a picture as the next JPEG file of the folder and answers its name.
  UnicodeString AddImage(TGraphic* Pic) {
    const UnicodeString folder = Dir + Settings->ImageFolder;
    if (!DirectoryExists(folder) && !ForceDirectories(folder))
      throw Exception(L"Cannot create " + Dir + L"images");
    const UnicodeString name = folder + L"/" + Settings->ImageBaseName + IntToStr(Pictures++) + L".jpg";
    if (auto* j = dynamic_cast<TJPEGImage*>(Pic)) {
      j->SaveToFile(name);
      return name;
    }
    TBitmap bmp(Pic->GetWidth(), Pic->GetHeight());
    bmp.GetCanvas()->Draw(0, 0, Pic);
    TJPEGImage jpeg;
    jpeg.Assign(&bmp);
    jpeg.SaveToFile(name);
    return name;
  }

  UnicodeString ImageTag(TGraphic* Pic) { return L"<img src= \"file://" + AddImage(Pic) + L"\">"; }

  UnicodeString ListImageTag(TCustomImageList* List, Integer Index) {
    TBitmap bmp;
    List->GetBitmap(Index, &bmp);
    return ImageTag(&bmp);
  }

  // The cell line with the cell's picture, by the graphic's kind.
  UnicodeString CellLine(const UnicodeString& Attrs, const UnicodeString& s, TCellGraphic* Pic, Integer k, Integer r) {
    UnicodeString content = s, end = L"</td>";
    if (Pic) {
      TCustomImageList* list = Grid->GetCellImageList(k, r);
      TCustomImageList* images = Grid->GetImages();
      const Integer imageCount = images ? images->GetCount() : 0;
      switch (Pic->FCellType) {
        case ctBitmap:
          if (TBitmap* b = Pic->GetBitmap()) content = s + ImageTag(b);
          break;
        case ctImageList:
          if (list && Pic->FCellIndex >= 0 && Pic->FCellIndex < imageCount)
            content = ListImageTag(list, Pic->FCellIndex) + s;
          else
            end = L"</TD>";
          break;
        case ctDataImage: {
          Integer idx = -1;
          content.clear();
          if (TryStrToInt(Trim(Grid->GetGridCell(k, r)), idx) && idx >= 0 && idx < imageCount && list)
            content = ListImageTag(list, idx);
          break;
        }
        case ctNode:
          content = L"+" + s;
          break;
        case ctImages:
          if (list) {
            content.clear();
            if (TIntList* l = Pic->GetImages())
              for (Integer i : l->Items()) content += ListImageTag(list, i);
            content += s;
          }
          break;
        case ctPicture:
          if (TPicture* p = Pic->GetPicture())
            if (p->GetGraphic()) content = s + ImageTag(p->GetGraphic());
          break;
        default:
          break;
      }
    }
    return L"<td class=" + Attrs + L">" + content + end;
  }

  UnicodeString SpanText(Integer k, Integer r) const {
    const TPoint span = Grid->CellSpan(k, r);
    UnicodeString s;
    if (span.X > 0) s += L" colspan=\"" + IntToStr(span.X + 1) + L"\"";
    if (span.Y > 0) s += L" rowspan=\"" + IntToStr(span.Y + 1) + L"\"";
    return s;
  }

  UnicodeString WidthText(Integer Index) const {
    TIntList* w = Settings->GetColWidths();
    if (Index < 0 || Index >= w->GetCount()) return UnicodeString();
    return L" width=" + IntToStr(w->GetInteger(Index)) + L"px";
  }
};

}  // namespace

UnicodeString TZorOdudazEviv::SaveToHTMLString(const UnicodeString& dir) {
  THTMLExport ex{this, FHTMLSettings.get(), dir};
  THTMLSettings* hs = ex.Settings;
  const Integer firstCol = SaveFixedCells || SaveFixedCols ? 0 : TStringGrid::GetFixedCols();
  const Integer firstRow = SaveFixedCells || SaveFixedRows ? 0 : TStringGrid::GetFixedRows();
  UnicodeString head;
  if (hs->XHTML)
    head = L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
           L"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\"\r\n"
           L"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\r\n"
           L"<HTML xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">\r\n";
  head += hs->HeaderText;
  head += hs->PrefixTag;

  std::vector<UnicodeString> table;
  UnicodeString tag = L"<table border=\"" + IntToStr(hs->BorderSize) + L"\" cellspacing=\"" +
                      IntToStr(hs->CellSpacing) + L"\" cellpadding=\"" + IntToStr(hs->CellPadding) + L"\" ";
  if (!hs->Summary.empty()) tag += L"summary=\"" + hs->Summary + L"\" ";
  if (!hs->TableStyle.empty()) tag += L" " + hs->TableStyle + L" ";
  tag += L" width=\"" + IntToStr(hs->Width) + L"%\">";
  table.push_back(tag);

  TFont font;
  TBrush brush;
  auto look = [&](Integer c, Integer r, TColor& colour, TAlignment& ha, TVAlignment& va, bool& ww) {
    TGridDrawState state;
    TColor to = clNone, mirror = clNone, mirrorTo = clNone;
    TCellGradientDirection gd = GradientVertical;
    font.SetColor(kMarker);
    font.SetStyle(TFontStyles());
    brush.SetColor(kMarker);
    ww = true;
    GetVisualProperties(c, r, state, false, false, true, &brush, to, mirror, mirrorTo, &font, ha, va, ww, gd);
    colour = brush.GetColor();
  };

  Integer dataRow = firstRow;
  const bool headerRow = TStringGrid::GetFixedRows() > 0 && (SaveFixedCells || SaveFixedRows);
  if (headerRow) {
    table.push_back(L"<tr>");
    for (Integer c = firstCol; c < GetColCount(); ++c) {
      const Integer k = RemapCol(c);
      Integer bc = 0, br = 0;
      if (!IsBaseCellEx(k, 0, bc, br)) continue;
      UnicodeString s = ex.Content(c, 0);
      if (s.empty()) s = L"&nbsp;";
      TColor colour;
      TAlignment ha;
      TVAlignment va;
      bool ww;
      look(c, 0, colour, ha, va, ww);
      const UnicodeString style = ex.CSS(&font, GetFixedColor(), ha, va);
      const UnicodeString attrs = L"\"" + ex.ClassOf(style) + L"\"" + ex.SpanText(k, 0) +
                                  (ww ? L"" : L" nowrap=\"nowrap\"") + ex.WidthText(c - firstCol);
      table.push_back(ex.CellLine(attrs, s, hs->ExportImages ? GetCellGraphic(k, 0) : nullptr, k, 0));
    }
    table.push_back(L"</tr>");
    dataRow = 1;
  }

  TExportScope notes(this, dataRow);
  for (Integer r = dataRow; r < GetRowCount(); ++r) {
    notes.Row(r);
    table.push_back(L"<tr>");
    for (Integer c = firstCol; c < GetColCount(); ++c) {
      const Integer k = RemapCol(c);
      Integer bc = 0, br = 0;
      if (!IsBaseCellEx(k, r, bc, br)) continue;
      UnicodeString s = ex.Content(c, r);
      TColor colour;
      TAlignment ha;
      TVAlignment va;
      bool ww;
      look(c, r, colour, ha, va, ww);
      if (IsFixed(c, r)) colour = GetFixedColor();
      const UnicodeString style = ex.CSS(&font, colour, ha, va);
      if (Trim(s).empty()) s = L"&nbsp;";
      const UnicodeString attrs = L"\"" + ex.ClassOf(style) + L"\"" + ex.SpanText(k, r) +
                                  (ww ? L"" : L" nowrap=\"nowrap\"") +
                                  (headerRow ? UnicodeString() : ex.WidthText(c - firstCol));
      table.push_back(ex.CellLine(attrs, s, hs->ExportImages ? GetCellGraphic(k, r) : nullptr, k, r));
    }
    table.push_back(L"</tr>");
  }
  notes.Done();
  table.push_back(L"</table>");
  if (!hs->SuffixTag.empty()) table.push_back(hs->SuffixTag);
  if (!hs->FooterText.empty()) table.push_back(hs->FooterText);
  if (hs->XHTML) table.push_back(L"</HTML>");

  UnicodeString doc = head + L"<style>\r\n";
  for (size_t i = 0; i < ex.Styles.size(); ++i)
    doc += L".c" + IntToStr(Integer(i)) + L" {" + ex.Styles[i] + L"}\r\n";
  doc += L"</style>\r\n";
  for (const auto& line : table) doc += line + L"\r\n";
  return doc;
}

void TZorOdudazEviv::SaveToHTML(const UnicodeString& FileName, bool Show, bool Unicode) {
  OutputToHTML(FileName, false, Show, Unicode);
}

void TZorOdudazEviv::AppendToHTML(const UnicodeString& FileName, bool Show, bool Unicode) {
  OutputToHTML(FileName, true, Show, Unicode);
}

void TZorOdudazEviv::OutputToHTML(const UnicodeString& FileName, bool appendmode, bool Show, bool Unicode) {
  THTMLSettings* hs = FHTMLSettings.get();
  TStringList lines;
  if (appendmode) {
    try {
      lines.LoadFromFile(FileName);
    } catch (const Exception&) {
    }
  }
  if (!hs->HeaderFile.empty()) {
    TStringList header;
    header.LoadFromFile(hs->HeaderFile);
    lines.AddStrings(&header);
  }
  const UnicodeString dir = StringReplace(ExtractFilePath(FileName), L"\\", L"/", {rfReplaceAll});
  lines.Add(SaveToHTMLString(dir));
  if (!hs->FooterFile.empty()) {
    TStringList footer;
    footer.LoadFromFile(hs->FooterFile);
    lines.AddStrings(&footer);
  }
  lines.SaveToFile(FileName, Unicode ? Encoding : TEncoding::ASCII());
  if (Show || hs->AutoPreview) {
    HWND wnd = Application->GetMainForm() && Application->GetMainForm()->HandleAllocated()
                   ? Application->GetMainForm()->GetHandle()
                   : nullptr;
    ShellExecute(wnd, L"open", FileName, UnicodeString(), UnicodeString(), SW_SHOWNORMAL);
  }
}
