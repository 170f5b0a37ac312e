// HTML export: the cells as a table with one style class per distinct look,
// merged cells as spans, links from addresses, and cell pictures written as
// JPEG files in a folder beside the document.
// The style classes stand before the table but are known only once every
// cell was looked at, so the table is made first. The file form writes it a
// piece at a time into a file of its own beside the target, then the
// document's start, that table and the document's end into another, which
// takes the target's place only once it is whole: memory holds a piece of
// the text, never the document, and a failed export leaves the target as it
// was.
#include <functional>
#include <memory>
#include <unordered_map>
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

// The document's text as it is made, in lines each ended by CR LF. Without a
// sink it is kept whole; with one, the lines held go to the sink whenever
// they make a piece. A piece ends at a line's end, where every encoding is
// back in its plain state: pieces encoded one by one make the bytes the
// whole text would.
class THTMLText {
 public:
  using TSink = std::function<void(const UnicodeString&)>;
  explicit THTMLText(TSink Sink = nullptr) : FSink(std::move(Sink)) {}
  // The text held; a line's parts go at its end.
  UnicodeString& Text() { return FText; }
  void EndLine() {
    FText += L"\r\n";
    if (FSink && FText.size() >= kPiece) Flush();
  }
  void Line(std::wstring_view s) {
    FText += s;
    EndLine();
  }
  // The lines held go to the sink.
  void Flush() {
    if (!FSink || FText.empty()) return;
    FSink(FText);
    FText.clear();
  }

 private:
  static constexpr size_t kPiece = size_t(1) << 16;
  TSink FSink;
  UnicodeString FText;
};

// What a cell's style class says: its colours, font and alignments.
struct TCellLook {
  TColor Color = kMarker, FontColor = kMarker;
  Integer Size = 0;
  bool Italic = false, Bold = false;
  UnicodeString Name;
  TAlignment HA = taLeftJustify;
  TVAlignment VA = vtaTop;
  bool operator==(const TCellLook&) const = default;
};

// IntToStr(v) at the end of s.
void AppendInt(UnicodeString& s, Integer v) {
  wchar_t digits[12];
  wchar_t* p = digits + 12;
  unsigned u = v < 0 ? 0u - unsigned(v) : unsigned(v);
  do *--p = wchar_t(L'0' + u % 10);
  while (u /= 10);
  if (v < 0) *--p = L'-';
  s.append(p, size_t(digits + 12 - p));
}

// One export: its styles, pictures and target folder.
struct THTMLExport {
  THTMLExport(TZorOdudazEviv* AGrid, const UnicodeString& ADir)
      : Grid(AGrid), Settings(AGrid->GetHTMLSettings()), Dir(ADir) {}

  TZorOdudazEviv* Grid;
  THTMLSettings* Settings;
  UnicodeString Dir;
  Integer Pictures = 0;
  std::vector<UnicodeString> Styles;
  std::unordered_map<UnicodeString, Integer> StyleIndex;
  // The look of the cell before and its class: a run of cells in one look
  // makes its style once.
  TCellLook LastLook;
  Integer LastClass = -1;
  // The cell being written: its look, its text and a second buffer for the
  // text's conversions, kept from cell to cell.
  TFont Font;
  TBrush Brush;
  TCellLook Look;
  UnicodeString Cell, Converted;

  static void AppendStr(UnicodeString& s, const UnicodeString& part) {
    if (!s.empty()) s += L";";
    s += part;
  }

  UnicodeString CSS(const TCellLook& l) const {
    UnicodeString s;
    if (l.Color != kMarker && Settings->SaveColor)
      AppendStr(s, L"background-color: #" + ZezOdor::HTMLColor(ColorToRGB(l.Color)));
    if (l.FontColor != kMarker && Settings->SaveColor)
      AppendStr(s, L"color: #" + ZezOdor::HTMLColor(ColorToRGB(l.FontColor)));
    AppendStr(s, L"font-size:" + IntToStr(l.Size) + L"pt");
    if (l.Italic) AppendStr(s, L"font-style: italic");
    if (l.Bold) AppendStr(s, L"font-weight: bold");
    AppendStr(s, L"font-family: " + l.Name);
    if (l.HA == taRightJustify) AppendStr(s, L"text-align: right");
    if (l.HA == taCenter) AppendStr(s, L"text-align: center");
    AppendStr(s, l.VA == vtaTop ? L"vertical-align: top" : l.VA == vtaCenter ? L"vertical-align: middle"
                                                                              : L"vertical-align: bottom");
    return s;
  }

  // The class of a look: the first style gets c0, a style seen before its
  // own (looks that make the same style share it).
  Integer ClassOf(const TCellLook& l) {
    if (LastClass >= 0 && l == LastLook) return LastClass;
    const UnicodeString style = CSS(l);
    const auto [at, added] = StyleIndex.emplace(style, Integer(Styles.size()));
    if (added) Styles.push_back(style);
    LastLook = l;
    LastClass = at->second;
    return LastClass;
  }

  // Takes the look of a cell into Look (its colour as the brush has it) and
  // answers whether its text wraps.
  bool TakeLook(Integer c, Integer r) {
    TGridDrawState state;
    TColor to = clNone, mirror = clNone, mirrorTo = clNone;
    TCellGradientDirection gd = GradientVertical;
    Font.SetColor(kMarker);
    Font.SetStyle(TFontStyles());
    Brush.SetColor(kMarker);
    bool ww = true;
    Grid->GetVisualProperties(c, r, state, false, false, true, &Brush, to, mirror, mirrorTo, &Font, Look.HA, Look.VA,
                              ww, gd);
    Look.Color = Brush.GetColor();
    Look.FontColor = Font.GetColor();
    Look.Size = Font.GetSize();
    Look.Italic = Font.GetStyle().Contains(fsItalic);
    Look.Bold = Font.GetStyle().Contains(fsBold);
    Look.Name = Font.GetName();
    return ww;
  }

  // A link for a text that is a web or mail address, when links are shown.
  // The target is quoted, so blanks and ">" in it cannot break the markup.
  void MakeHREF(UnicodeString& s) const {
    if (!Grid->GetURLShow() || s.find(L"</") != UnicodeString::npos) return;
    auto link = [&](const UnicodeString& shown) {
      return L"<a href=\"" + StringReplace(s, L"\"", L"&quot;", {rfReplaceAll}) + L"\">" + shown + L"</a>";
    };
    UnicodeString r = s;
    size_t p = s.find(L"://");
    if (p != UnicodeString::npos) r = link(Grid->GetURLFull() ? s : s.substr(p + 3, 255));
    p = s.find(L"mailto:");
    if (p != UnicodeString::npos) r = link(Grid->GetURLFull() ? s : s.substr(p + 7, 255));
    s = std::move(r);
  }

  // The cell's text as the document shows it, into Cell.
  void Content(Integer c, Integer r) {
    Cell = Grid->SaveCell(Grid->RemapCol(c), r);
    if (Settings->ConvertSpecialChars) {
      RazHTMLE::FixMarkupTo(Cell, true, Converted);
      Cell.swap(Converted);
    }
    if (Settings->NonBreakingText && Cell.find(L' ') != UnicodeString::npos) Cell = RazHTMLE::FixNonBreaking(Cell);
    if (Cell.find(L'\r') != UnicodeString::npos) Cell = ZezOdor::HTMLLineBreaks(Cell);
    MakeHREF(Cell);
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

  // The cell's text s with the cell's picture, by the graphic's kind, into
  // Content, and the cell's end tag into End.
  void WithPicture(const UnicodeString& s, TCellGraphic* Pic, Integer k, Integer r, UnicodeString& content,
                   UnicodeString& end) {
    content = s;
    end = L"</td>";
    {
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
  }


  // The cell's line: its class and attributes, its text (Cell) and its
  // picture. WidthIndex is the column width's index in the settings' list,
  // -1 for none.
  void CellLine(THTMLText& out, Integer Class, Integer k, Integer r, bool ww, Integer WidthIndex) {
    UnicodeString& o = out.Text();
    o += L"<td class=\"c";
    AppendInt(o, Class);
    o += L'"';
    const TPoint span = Grid->CellSpan(k, r);
    if (span.X > 0) {
      o += L" colspan=\"";
      AppendInt(o, span.X + 1);
      o += L'"';
    }
    if (span.Y > 0) {
      o += L" rowspan=\"";
      AppendInt(o, span.Y + 1);
      o += L'"';
    }
    if (!ww) o += L" nowrap=\"nowrap\"";
    TIntList* widths = Settings->GetColWidths();
    if (WidthIndex >= 0 && WidthIndex < widths->GetCount()) {
      o += L" width=";
      AppendInt(o, widths->GetInteger(WidthIndex));
      o += L"px";
    }
    o += L'>';
    TCellGraphic* pic = Settings->ExportImages ? Grid->GetCellGraphic(k, r) : nullptr;
    if (pic) {
      UnicodeString content, end;
      WithPicture(Cell, pic, k, r, content, end);
      o += content;
      o += end;
    } else {
      o += Cell;
      o += L"</td>";
    }
    out.EndLine();
  }

  // The table, from its tag to the document's end, into out.
  void WriteTable(THTMLText& out) {
    TZorOdudazEviv* g = Grid;
    THTMLSettings* hs = Settings;
    const Integer firstCol = g->SaveFixedCells || g->SaveFixedCols ? 0 : g->TStringGrid::GetFixedCols();
    const Integer firstRow = g->SaveFixedCells || g->SaveFixedRows ? 0 : g->TStringGrid::GetFixedRows();
    UnicodeString& o = out.Text();
    o += L"<table border=\"" + IntToStr(hs->BorderSize) + L"\" cellspacing=\"" + IntToStr(hs->CellSpacing) +
         L"\" cellpadding=\"" + IntToStr(hs->CellPadding) + L"\" ";
    if (!hs->Summary.empty()) o += L"summary=\"" + hs->Summary + L"\" ";
    if (!hs->TableStyle.empty()) o += L" " + hs->TableStyle + L" ";
    o += L" width=\"" + IntToStr(hs->Width) + L"%\">";
    out.EndLine();

    Integer dataRow = firstRow;
    const bool headerRow = g->TStringGrid::GetFixedRows() > 0 && (g->SaveFixedCells || g->SaveFixedRows);
    Integer bc = 0, br = 0;
    if (headerRow) {
      out.Line(L"<tr>");
      for (Integer c = firstCol; c < g->GetColCount(); ++c) {
        const Integer k = g->RemapCol(c);
        if (!g->IsBaseCellEx(k, 0, bc, br)) continue;
        Content(c, 0);
        if (Cell.empty()) Cell = L"&nbsp;";
        const bool ww = TakeLook(c, 0);
        Look.Color = g->GetFixedColor();
        CellLine(out, ClassOf(Look), k, 0, ww, c - firstCol);
      }
      out.Line(L"</tr>");
      dataRow = 1;
    }

    TExportScope notes(g, dataRow);
    for (Integer r = dataRow; r < g->GetRowCount(); ++r) {
      notes.Row(r);
      out.Line(L"<tr>");
      for (Integer c = firstCol; c < g->GetColCount(); ++c) {
        const Integer k = g->RemapCol(c);
        if (!g->IsBaseCellEx(k, r, bc, br)) continue;
        Content(c, r);
        const bool ww = TakeLook(c, r);
        if (g->IsFixed(c, r)) Look.Color = g->GetFixedColor();
        const Integer cls = ClassOf(Look);
        if (std::all_of(Cell.begin(), Cell.end(), [](wchar_t ch) { return ch <= L' '; })) Cell = L"&nbsp;";
        CellLine(out, cls, k, r, ww, headerRow ? -1 : c - firstCol);
      }
      out.Line(L"</tr>");
    }
    notes.Done();
    out.Line(L"</table>");
    if (!hs->SuffixTag.empty()) out.Line(hs->SuffixTag);
    if (!hs->FooterText.empty()) out.Line(hs->FooterText);
    if (hs->XHTML) out.Line(L"</HTML>");
  }

  // The document's start up to the table: the XHTML prologue, the header
  // text and prefix tag, and the style classes of the table made.
  UnicodeString Head() const {
    const THTMLSettings* hs = Settings;
    UnicodeString head;
    if (hs->XHTML)
      head = L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
             L"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\"\r\n"
             L"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\r\n"
             L"<HTML xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">\r\n";
    head += hs->HeaderText;
    head += hs->PrefixTag;
    head += L"<style>\r\n";
    for (size_t i = 0; i < Styles.size(); ++i) head += L".c" + IntToStr(Integer(i)) + L" {" + Styles[i] + L"}\r\n";
    head += L"</style>\r\n";
    return head;
  }
};

// What making a file that cannot be made raises.
[[noreturn]] void CreateError(const UnicodeString& FileName, DWORD Err) {
  throw EFCreateError(L"Datei \"" + FileName + L"\" kann nicht erstellt werden. " + SysErrorMessage(Err));
}

// A file beside the target: the target's name with this process's id and a
// suffix of its own, made new, removed when the object goes unless it took
// the target's place. A file that cannot be made, or cannot take the
// target's place, raises what making the target would (EFCreateError naming
// the target); a write that fails raises the stream's EWriteError.
class TSideFile {
 public:
  TSideFile(const UnicodeString& Target, const wchar_t* Suffix)
      : FName(Target + L"." + IntToStr(Integer(GetCurrentProcessId())) + Suffix), FTarget(Target) {
    FStream.reset(new THandleStream(CreateFileW(FName.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)));
    if (FStream->GetHandle() == INVALID_HANDLE_VALUE) {
      const DWORD err = GetLastError();
      FName.clear();
      CreateError(FTarget, err);
    }
  }
  ~TSideFile() {
    Close();
    if (!FName.empty()) DeleteFileW(FName.c_str());
  }
  TSideFile(const TSideFile&) = delete;
  TSideFile& operator=(const TSideFile&) = delete;

  void Write(const TBytes& Bytes) {
    if (!Bytes.empty()) FStream->WriteBuffer(Bytes.data(), Integer(Bytes.size()));
  }

  // All of From's bytes, from its start.
  void CopyFrom(TSideFile& From) {
    THandleStream* in = From.FStream.get();
    Int64 left = in->GetSize();
    in->Seek(0, soBeginning);
    TBytes buf(size_t(std::min<Int64>(left, Int64(1) << 18)));
    while (left > 0) {
      const Integer n = Integer(std::min<Int64>(left, Int64(buf.size())));
      in->ReadBuffer(buf.data(), n);
      FStream->WriteBuffer(buf.data(), n);
      left -= n;
    }
  }

  // The file, whole, takes the target's place.
  void Replace() {
    Close();
    if (!MoveFileExW(FName.c_str(), FTarget.c_str(), MOVEFILE_REPLACE_EXISTING)) CreateError(FTarget, GetLastError());
    FName.clear();
  }

 private:
  void Close() {
    if (FStream && FStream->GetHandle() != INVALID_HANDLE_VALUE) CloseHandle(FStream->GetHandle());
    FStream.reset();
  }
  UnicodeString FName, FTarget;
  std::unique_ptr<THandleStream> FStream;
};

}  // namespace

UnicodeString TZorOdudazEviv::SaveToHTMLString(const UnicodeString& dir) {
  auto valuesBeforeEdit = OutputBeforeEdit();
  THTMLExport ex(this, dir);
  THTMLText table;
  ex.WriteTable(table);
  UnicodeString doc = ex.Head();
  doc += table.Text();
  return doc;
}

void TZorOdudazEviv::SaveToHTML(const UnicodeString& FileName, bool Show, bool Unicode) {
  OutputToHTML(FileName, false, Show, Unicode);
}

void TZorOdudazEviv::AppendToHTML(const UnicodeString& FileName, bool Show, bool Unicode) {
  OutputToHTML(FileName, true, Show, Unicode);
}

// The file holds, in the encoding, the lines of the file before (appending),
// of the header file, the document, an empty line and the lines of the
// footer file, each ended by CR LF: what a string list of them would save.
void TZorOdudazEviv::OutputToHTML(const UnicodeString& FileName, bool appendmode, bool Show, bool Unicode) {
  auto valuesBeforeEdit = OutputBeforeEdit();
  THTMLSettings* hs = FHTMLSettings.get();
  // The file before, when there is one to append to, is read as a string
  // list would load it, a piece at a time as its lines are written.
  std::unique_ptr<TFileStream> before;
  std::unique_ptr<TStreamLines> beforeLines;
  if (appendmode) {
    try {
      before = std::make_unique<TFileStream>(FileName, fmOpenRead | fmShareDenyWrite);
      beforeLines = std::make_unique<TStreamLines>(before.get(), nullptr);
    } catch (const Exception&) {
      beforeLines.reset();
      before.reset();
    }
  }
  TEncoding* encoding = Unicode ? Encoding : TEncoding::ASCII();
  // Without an encoding a string list saves in the one it loaded, else in ANSI.
  if (!encoding) encoding = beforeLines ? beforeLines->Encoding() : TEncoding::Default();
  TStringList header;
  if (!hs->HeaderFile.empty()) header.LoadFromFile(hs->HeaderFile);

  THTMLExport ex(this, StringReplace(ExtractFilePath(FileName), L"\\", L"/", {rfReplaceAll}));
  TSideFile table(FileName, L".table.tmp");
  {
    THTMLText out([&](const UnicodeString& piece) { table.Write(encoding->GetBytes(piece)); });
    ex.WriteTable(out);
    out.Flush();
  }
  TStringList footer;
  if (!hs->FooterFile.empty()) footer.LoadFromFile(hs->FooterFile);

  TSideFile doc(FileName, L".tmp");
  doc.Write(encoding->GetPreamble());
  THTMLText out([&](const UnicodeString& piece) { doc.Write(encoding->GetBytes(piece)); });
  if (beforeLines)
    for (std::wstring_view line; beforeLines->Next(line);) out.Line(line);
  beforeLines.reset();
  before.reset();
  for (Integer i = 0; i < header.GetCount(); ++i) out.Line(header.Get(i));
  out.Text() += ex.Head();
  out.Flush();
  doc.CopyFrom(table);
  out.Line(L"");
  for (Integer i = 0; i < footer.GetCount(); ++i) out.Line(footer.Get(i));
  out.Flush();
  doc.Replace();
  if (Show || hs->AutoPreview) {
    HWND wnd = Application->GetMainForm() && Application->GetMainForm()->HandleAllocated()
                   ? Application->GetMainForm()->GetHandle()
                   : nullptr;
    ShellExecute(wnd, L"open", FileName, UnicodeString(), UnicodeString(), SW_SHOWNORMAL);
  }
}
