#include "vcl/IniFiles.h"

#include "vcl/DateUtils.h"

// --- TCustomIniFile -------------------------------------------------------------

Integer TCustomIniFile::ReadInteger(const UnicodeString& Section, const UnicodeString& Ident,
                                    Integer Default) {
  UnicodeString s = ReadString(Section, Ident, UnicodeString());
  if (s.size() > 2 && s[0] == L'0' && (s[1] == L'x' || s[1] == L'X'))
    s = L"$" + s.substr(2);
  return StrToIntDef(s, Default);
}

void TCustomIniFile::WriteInteger(const UnicodeString& Section, const UnicodeString& Ident,
                                  Integer Value) {
  WriteString(Section, Ident, IntToStr(Value));
}

bool TCustomIniFile::ReadBool(const UnicodeString& Section, const UnicodeString& Ident,
                              bool Default) {
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const UnicodeString& Section, const UnicodeString& Ident,
                               bool Value) {
  WriteString(Section, Ident, Value ? L"1" : L"0");
}

double TCustomIniFile::ReadFloat(const UnicodeString& Section, const UnicodeString& Ident,
                                 double Default) {
  UnicodeString s = ReadString(Section, Ident, UnicodeString());
  double v;
  return !s.empty() && TryStrToFloat(s, v) ? v : Default;
}

void TCustomIniFile::WriteFloat(const UnicodeString& Section, const UnicodeString& Ident,
                                double Value) {
  WriteString(Section, Ident, FloatToStr(Value));
}

TDateTime TCustomIniFile::ReadDate(const UnicodeString& Section, const UnicodeString& Ident,
                                   TDateTime Default) {
  UnicodeString s = ReadString(Section, Ident, UnicodeString());
  TDateTime v;
  return !s.empty() && TryStrToDate(s, v) ? v : Default;
}

TDateTime TCustomIniFile::ReadDateTime(const UnicodeString& Section, const UnicodeString& Ident,
                                       TDateTime Default) {
  UnicodeString s = ReadString(Section, Ident, UnicodeString());
  TDateTime v;
  return !s.empty() && TryStrToDateTime(s, v) ? v : Default;
}

TDateTime TCustomIniFile::ReadTime(const UnicodeString& Section, const UnicodeString& Ident,
                                   TDateTime Default) {
  UnicodeString s = ReadString(Section, Ident, UnicodeString());
  TDateTime v;
  return !s.empty() && TryStrToTime(s, v) ? v : Default;
}

void TCustomIniFile::WriteDate(const UnicodeString& Section, const UnicodeString& Ident,
                               TDateTime Value) {
  WriteString(Section, Ident, DateToStr(Value));
}

void TCustomIniFile::WriteDateTime(const UnicodeString& Section, const UnicodeString& Ident,
                                   TDateTime Value) {
  WriteString(Section, Ident, DateTimeToStr(Value));
}

void TCustomIniFile::WriteTime(const UnicodeString& Section, const UnicodeString& Ident,
                               TDateTime Value) {
  WriteString(Section, Ident, TimeToStr(Value));
}

bool TCustomIniFile::SectionExists(const UnicodeString& Section) {
  TStringList keys;
  ReadSection(Section, &keys);
  return keys.GetCount() > 0;
}

bool TCustomIniFile::ValueExists(const UnicodeString& Section, const UnicodeString& Ident) {
  TStringList keys;
  ReadSection(Section, &keys);
  return keys.IndexOf(Ident) >= 0;
}

// --- TIniFile -------------------------------------------------------------------

namespace {

// GetPrivateProfileStringW truncates to the buffer; ask again with a larger
// buffer until the answer fits. Lists (section or key names) end in two
// zeros and report size - 2 when cut short, single values size - 1.
UnicodeString ProfileString(const wchar_t* section, const wchar_t* key, const wchar_t* def,
                            const UnicodeString& file) {
  DWORD size = 2048;
  for (;;) {
    std::wstring buf(size, L'\0');
    DWORD n = GetPrivateProfileStringW(section, key, def, buf.data(), size, file.c_str());
    bool list = section == nullptr || key == nullptr;
    if (n < size - (list ? 2 : 1) || size >= (1u << 24)) {
      buf.resize(n);
      return buf;
    }
    size *= 4;
  }
}

void SplitZeroList(const UnicodeString& list, TStrings* strings) {
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find(L'\0', start);
    if (end == UnicodeString::npos) end = list.size();
    if (end > start) strings->Add(list.substr(start, end - start));
    start = end + 1;
  }
}

[[noreturn]] void IniWriteError(const UnicodeString& file) {
  throw EIniFileException(L"In die Datei " + file + L" kann nicht geschrieben werden");
}

}  // namespace

TIniFile::TIniFile(const UnicodeString& FileName) : TCustomIniFile(FileName) {}

TIniFile::~TIniFile() {
  // Flushes the system's cache of the file; nothing to report from here.
  WritePrivateProfileStringW(nullptr, nullptr, nullptr, FFileName.c_str());
}

UnicodeString TIniFile::ReadString(const UnicodeString& Section, const UnicodeString& Ident,
                                   const UnicodeString& Default) {
  return ProfileString(Section.c_str(), Ident.c_str(), Default.c_str(), FFileName);
}

void TIniFile::WriteString(const UnicodeString& Section, const UnicodeString& Ident,
                           const UnicodeString& Value) {
  if (!WritePrivateProfileStringW(Section.c_str(), Ident.c_str(), Value.c_str(),
                                  FFileName.c_str()))
    IniWriteError(FFileName);
}

void TIniFile::ReadSection(const UnicodeString& Section, TStrings* Strings) {
  Strings->BeginUpdate();
  try {
    Strings->Clear();
    SplitZeroList(ProfileString(Section.c_str(), nullptr, L"", FFileName), Strings);
  } catch (...) {
    Strings->EndUpdate();
    throw;
  }
  Strings->EndUpdate();
}

void TIniFile::ReadSections(TStrings* Strings) {
  Strings->BeginUpdate();
  try {
    Strings->Clear();
    SplitZeroList(ProfileString(nullptr, nullptr, L"", FFileName), Strings);
  } catch (...) {
    Strings->EndUpdate();
    throw;
  }
  Strings->EndUpdate();
}

void TIniFile::ReadSectionValues(const UnicodeString& Section, TStrings* Strings) {
  TStringList keys;
  ReadSection(Section, &keys);
  Strings->BeginUpdate();
  try {
    Strings->Clear();
    for (Integer i = 0; i < keys.GetCount(); ++i) {
      UnicodeString k = keys.Get(i);
      Strings->Add(k + L"=" + ReadString(Section, k, UnicodeString()));
    }
  } catch (...) {
    Strings->EndUpdate();
    throw;
  }
  Strings->EndUpdate();
}

void TIniFile::EraseSection(const UnicodeString& Section) {
  if (!WritePrivateProfileStringW(Section.c_str(), nullptr, nullptr, FFileName.c_str()))
    IniWriteError(FFileName);
}

void TIniFile::DeleteKey(const UnicodeString& Section, const UnicodeString& Ident) {
  WritePrivateProfileStringW(Section.c_str(), Ident.c_str(), nullptr, FFileName.c_str());
}

void TIniFile::UpdateFile() {
  WritePrivateProfileStringW(nullptr, nullptr, nullptr, FFileName.c_str());
}

// --- TMemIniFile ----------------------------------------------------------------

namespace {

bool IsComment(const UnicodeString& line) { return !line.empty() && line[0] == L';'; }

bool IsAscii(const UnicodeString& s) {
  for (wchar_t c : s)
    if (c >= 0x80) return false;
  return true;
}

wchar_t AsciiUpper(wchar_t c) { return c >= L'a' && c <= L'z' ? wchar_t(c - 32) : c; }

// What a section or key name is found by: names that differ only in letter
// case are one name. The system's case mapping and the plain one agree on
// ASCII names (most of a store's), which are upper-cased here without a
// call into the system.
UnicodeString NameKey(const UnicodeString& Name) {
  if (!IsAscii(Name)) return AnsiUpperCase(Name);
  UnicodeString key = Name;
  for (wchar_t& c : key) c = AsciiUpper(c);
  return key;
}

// Whether Name's upper-case form is Key, with no string made for an ASCII
// name. A name with another character may still map onto an ASCII key (a
// dotless i onto "I"), so that one goes through the system's mapping.
bool HasNameKey(const UnicodeString& Name, const UnicodeString& Key) {
  if (Name.size() != Key.size()) return false;
  for (size_t i = 0; i < Name.size(); ++i) {
    if (Name[i] >= 0x80) return NameKey(Name) == Key;
    if (AsciiUpper(Name[i]) != Key[i]) return false;
  }
  return true;
}

// The hash a key's lines are placed by, of its upper-case form.
size_t KeyHash(const UnicodeString& Key) { return std::hash<UnicodeString>()(Key); }

// Blanks and control characters off both ends, as Trim takes them.
void TrimInPlace(UnicodeString& s) {
  size_t end = s.size();
  while (end > 0 && s[end - 1] <= L' ') --end;
  s.resize(end);
  size_t start = 0;
  while (start < s.size() && s[start] <= L' ') ++start;
  s.erase(0, start);
}

// True when the ANSI code page holds every character of s.
bool FitsAnsi(const UnicodeString& s) {
  if (s.empty()) return true;
  BOOL usedDefault = FALSE;
  int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, s.c_str(), static_cast<int>(s.size()),
                              nullptr, 0, nullptr, &usedDefault);
  return n > 0 && !usedDefault;
}

}  // namespace

TMemIniFile::TMemIniFile(const UnicodeString& FileName, TEncoding* Encoding)
    : TCustomIniFile(FileName), FEncoding(Encoding) {
  LoadValues();
}

TMemIniFile::~TMemIniFile() = default;

void TMemIniFile::LoadValues() {
  Clear();
  if (FFileName.empty() || !FileExists(FFileName)) return;
  TEncoding* used = nullptr;
  UnicodeString text;
  {
    TFileStream f(FFileName, fmOpenRead | fmShareDenyWrite);
    text = TStrings::ReadText(&f, FEncoding, used);
  }
  if (!FEncoding) FEncoding = used;
  // Each line is read through one buffer: a store of many short keys makes
  // no string of its own for every line on the way.
  TSection* current = nullptr;
  UnicodeString line;
  TStrings::ForEachLine(text, [&](size_t start, size_t length) {
    line.assign(text, start, length);
    AddLine(line, current);
  });
}

void TMemIniFile::Clear() {
  FPreamble.clear();
  FSections.clear();
  FSectionIndex.clear();
}

template <class Same>
TMemIniFile::TSection::TSlot& TMemIniFile::TSection::SlotOf(size_t Hash, Same IsKey) {
  const size_t mask = Slots.size() - 1;
  for (size_t i = Hash & mask;; i = (i + 1) & mask) {
    TSlot& slot = Slots[i];
    if (slot.Line == 0) return slot;
    if (slot.Hash == uint32_t(Hash) && IsKey(Lines[slot.Line - 1])) return slot;
  }
}

TMemIniFile::TSection::TSlot& TMemIniFile::TSection::SlotOf(const UnicodeString& Key, size_t Hash) {
  return SlotOf(Hash, [&Key](const TLine& l) { return HasNameKey(l.Name, Key); });
}

TMemIniFile::TLine* TMemIniFile::TSection::Find(const UnicodeString& Key) {
  if (Keys == 0) return nullptr;
  const TSlot& slot = SlotOf(Key, KeyHash(Key));
  return slot.Line ? &Lines[slot.Line - 1] : nullptr;
}

void TMemIniFile::TSection::Add(TLine Line) {
  Lines.push_back(std::move(Line));
  TLine& l = Lines.back();
  if (l.Kept) return;
  const UnicodeString key = NameKey(l.Name);
  l.Hash = KeyHash(key);
  if ((Keys + 1) * 2 > Slots.size()) {
    Reindex();
    return;
  }
  // A repeated key is kept; the first one is the one read.
  if (TSlot& slot = SlotOf(key, l.Hash); slot.Line == 0) {
    slot = {uint32_t(Lines.size()), uint32_t(l.Hash)};
    ++Keys;
  }
}

void TMemIniFile::TSection::Reindex() {
  size_t size = 16;
  while (size < Lines.size() * 2 + 2) size *= 2;
  Slots.assign(size, TSlot());
  Keys = 0;
  for (size_t i = 0; i < Lines.size(); ++i) {
    const TLine& l = Lines[i];
    if (l.Kept) continue;
    // The names are upper-cased only for a hash that matches, which is
    // rare but for a repeated key.
    TSlot& slot = SlotOf(l.Hash, [&l](const TLine& other) { return HasNameKey(l.Name, NameKey(other.Name)); });
    if (slot.Line == 0) {
      slot = {uint32_t(i + 1), uint32_t(l.Hash)};
      ++Keys;
    }
  }
}

TMemIniFile::TSection* TMemIniFile::FindSection(const UnicodeString& Section) {
  const auto it = FSectionIndex.find(NameKey(Section));
  return it == FSectionIndex.end() ? nullptr : it->second;
}

TMemIniFile::TSection* TMemIniFile::AddSection(const UnicodeString& Section) {
  FSections.push_back(std::make_unique<TSection>());
  TSection* s = FSections.back().get();
  s->Name = Section;
  FSectionIndex.emplace(NameKey(Section), s);
  return s;
}

TMemIniFile::TLine* TMemIniFile::FindLine(TSection* S, const UnicodeString& Ident) {
  if (!S) return nullptr;
  return S->Find(NameKey(Ident));
}

void TMemIniFile::SetStrings(TStrings* List) {
  Clear();
  TSection* current = nullptr;
  for (Integer i = 0; i < List->GetCount(); ++i) {
    UnicodeString line = List->Get(i);
    AddLine(line, current);
  }
}

void TMemIniFile::AddLine(UnicodeString& Text, TSection*& Current) {
  TrimInPlace(Text);
  if (Text.empty()) return;
  if (!IsComment(Text) && Text.size() >= 2 && Text.front() == L'[' && Text.back() == L']') {
    UnicodeString name = Text.substr(1, Text.size() - 2);
    TrimInPlace(name);
    // A section that appears twice is one section: its keys are merged,
    // so that none of them becomes unreachable.
    Current = FindSection(name);
    if (!Current) Current = AddSection(name);
    return;
  }
  TLine line;
  const size_t eq = IsComment(Text) ? UnicodeString::npos : Text.find(L'=');
  if (Current && eq != UnicodeString::npos && eq > 0) {
    line.Name.assign(Text, 0, eq);
    TrimInPlace(line.Name);
    line.Value.assign(Text, eq + 1);
    TrimInPlace(line.Value);
    Current->Add(std::move(line));
    return;
  }
  // Nothing before the first section can be read as a value, nor a comment
  // or a line without a name: such a line is kept as written.
  line.Kept = true;
  line.Value = std::move(Text);
  if (Current)
    Current->Add(std::move(line));
  else
    FPreamble.push_back(std::move(line));
}

void TMemIniFile::ForEachLine(const std::function<void(UnicodeString& Line)>& Line) const {
  // One buffer for every line (the caller may take its text).
  UnicodeString text;
  for (const auto& l : FPreamble) {
    text = l.Value;
    Line(text);
  }
  if (!FPreamble.empty() && !FSections.empty()) Line(text = UnicodeString());
  for (const auto& s : FSections) {
    text.assign(1, L'[');
    text += s->Name;
    text += L']';
    Line(text);
    for (const auto& l : s->Lines) {
      if (l.Kept) {
        text = l.Value;
      } else {
        text = l.Name;
        text += L'=';
        text += l.Value;
      }
      Line(text);
    }
    Line(text = UnicodeString());
  }
}

void TMemIniFile::GetStrings(TStrings* List) const {
  List->BeginUpdate();
  List->Clear();
  ForEachLine([List](UnicodeString& Line) { List->Add(Line); });
  List->EndUpdate();
}

UnicodeString TMemIniFile::ReadString(const UnicodeString& Section, const UnicodeString& Ident,
                                      const UnicodeString& Default) {
  TLine* l = FindLine(FindSection(Section), Ident);
  return l ? l->Value : Default;
}

void TMemIniFile::WriteString(const UnicodeString& Section, const UnicodeString& Ident,
                              const UnicodeString& Value) {
  TSection* s = FindSection(Section);
  if (!s) s = AddSection(Section);
  if (TLine* l = FindLine(s, Ident)) {
    l->Value = Value;
    return;
  }
  TLine line;
  line.Name = Ident;
  line.Value = Value;
  s->Add(std::move(line));
}

void TMemIniFile::ReadSection(const UnicodeString& Section, TStrings* Strings) {
  Strings->BeginUpdate();
  Strings->Clear();
  if (TSection* s = FindSection(Section))
    for (const auto& l : s->Lines)
      if (!l.Kept) Strings->Add(l.Name);
  Strings->EndUpdate();
}

void TMemIniFile::ReadSections(TStrings* Strings) {
  Strings->BeginUpdate();
  Strings->Clear();
  for (const auto& s : FSections) Strings->Add(s->Name);
  Strings->EndUpdate();
}

void TMemIniFile::ReadSectionValues(const UnicodeString& Section, TStrings* Strings) {
  Strings->BeginUpdate();
  Strings->Clear();
  if (TSection* s = FindSection(Section))
    for (const auto& l : s->Lines)
      if (!l.Kept) Strings->Add(l.Name + L"=" + l.Value);
  Strings->EndUpdate();
}

void TMemIniFile::EraseSection(const UnicodeString& Section) {
  TSection* s = FindSection(Section);
  if (!s) return;
  FSectionIndex.erase(NameKey(Section));
  std::erase_if(FSections, [s](const std::unique_ptr<TSection>& p) { return p.get() == s; });
}

void TMemIniFile::DeleteKey(const UnicodeString& Section, const UnicodeString& Ident) {
  TSection* s = FindSection(Section);
  if (!s) return;
  // Every line of the key goes, repeated ones too, so that the key does not
  // come back when the file is read again.
  const UnicodeString key = NameKey(Ident);
  if (!s->Find(key)) return;
  std::erase_if(s->Lines, [&](const TLine& l) { return !l.Kept && HasNameKey(l.Name, key); });
  s->Reindex();
}

bool TMemIniFile::SectionExists(const UnicodeString& Section) {
  const TSection* s = FindSection(Section);
  return s && s->Keys > 0;
}

bool TMemIniFile::ValueExists(const UnicodeString& Section, const UnicodeString& Ident) {
  return FindLine(FindSection(Section), Ident) != nullptr;
}

void TMemIniFile::UpdateFile() {
  // The file's text in one string, each line ended by CR LF as a list
  // writes it.
  UnicodeString text;
  ForEachLine([&text](UnicodeString& Line) {
    text += Line;
    text += L"\r\n";
  });
  TEncoding* enc = FEncoding;
  if (!enc || enc == TEncoding::Default()) enc = FitsAnsi(text) ? TEncoding::Default() : TEncoding::UTF8();
  TFileStream f(FFileName, fmCreate);
  TStrings::WriteText(&f, text, enc);
}
