// INI files: the common reader/writer interface, the file-backed TIniFile
// (the system's profile functions) and the in-memory TMemIniFile.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/SysUtils.h"

VCL_EXCEPTION(EIniFileException, Exception);

// Sections and keys of a store; typed values are kept as text by the
// file-based stores (integers in decimal, booleans as "1"/"0", floats and
// dates in the current FormatSettings).
class TCustomIniFile : public TObject {
 public:
  explicit TCustomIniFile(const UnicodeString& FileName) : FFileName(FileName) {}
  ~TCustomIniFile() override = default;
  TCustomIniFile(const TCustomIniFile&) = delete;
  TCustomIniFile& operator=(const TCustomIniFile&) = delete;

  const UnicodeString& GetFileName() const { return FFileName; }

  virtual UnicodeString ReadString(const UnicodeString& Section, const UnicodeString& Ident,
                                   const UnicodeString& Default) = 0;
  virtual void WriteString(const UnicodeString& Section, const UnicodeString& Ident,
                           const UnicodeString& Value) = 0;
  // Decimal, "$" hex or "0x" hex; text that is no integer gives Default.
  virtual Integer ReadInteger(const UnicodeString& Section, const UnicodeString& Ident,
                              Integer Default);
  virtual void WriteInteger(const UnicodeString& Section, const UnicodeString& Ident,
                            Integer Value);
  // Any non-zero integer is true.
  virtual bool ReadBool(const UnicodeString& Section, const UnicodeString& Ident, bool Default);
  virtual void WriteBool(const UnicodeString& Section, const UnicodeString& Ident, bool Value);
  // Text that does not convert gives Default.
  virtual double ReadFloat(const UnicodeString& Section, const UnicodeString& Ident,
                           double Default);
  virtual void WriteFloat(const UnicodeString& Section, const UnicodeString& Ident,
                          double Value);
  virtual TDateTime ReadDate(const UnicodeString& Section, const UnicodeString& Ident,
                             TDateTime Default);
  virtual TDateTime ReadDateTime(const UnicodeString& Section, const UnicodeString& Ident,
                                 TDateTime Default);
  virtual TDateTime ReadTime(const UnicodeString& Section, const UnicodeString& Ident,
                             TDateTime Default);
  virtual void WriteDate(const UnicodeString& Section, const UnicodeString& Ident,
                         TDateTime Value);
  virtual void WriteDateTime(const UnicodeString& Section, const UnicodeString& Ident,
                             TDateTime Value);
  virtual void WriteTime(const UnicodeString& Section, const UnicodeString& Ident,
                         TDateTime Value);

  // The key names of a section, in file order (Strings is cleared first).
  virtual void ReadSection(const UnicodeString& Section, TStrings* Strings) = 0;
  // The section names, in file order.
  virtual void ReadSections(TStrings* Strings) = 0;
  // The section's lines as name=value.
  virtual void ReadSectionValues(const UnicodeString& Section, TStrings* Strings) = 0;
  virtual void EraseSection(const UnicodeString& Section) = 0;
  virtual void DeleteKey(const UnicodeString& Section, const UnicodeString& Ident) = 0;
  // Makes the changes permanent.
  virtual void UpdateFile() = 0;

  // A section exists when it has at least one key.
  virtual bool SectionExists(const UnicodeString& Section);
  virtual bool ValueExists(const UnicodeString& Section, const UnicodeString& Ident);

 protected:
  UnicodeString FFileName;
};

// Reads and writes through GetPrivateProfileString/WritePrivateProfileString:
// every write reaches the file at once. A name without a folder refers to a
// file in the Windows folder; a failed write raises EIniFileException.
class TIniFile : public TCustomIniFile {
 public:
  explicit TIniFile(const UnicodeString& FileName);
  ~TIniFile() override;

  UnicodeString ReadString(const UnicodeString& Section, const UnicodeString& Ident,
                           const UnicodeString& Default) override;
  void WriteString(const UnicodeString& Section, const UnicodeString& Ident,
                   const UnicodeString& Value) override;
  void ReadSection(const UnicodeString& Section, TStrings* Strings) override;
  void ReadSections(TStrings* Strings) override;
  void ReadSectionValues(const UnicodeString& Section, TStrings* Strings) override;
  void EraseSection(const UnicodeString& Section) override;
  void DeleteKey(const UnicodeString& Section, const UnicodeString& Ident) override;
  void UpdateFile() override;
};

// The whole file held in memory: read once on creation (a missing file is an
// empty store), written as a whole by UpdateFile. Section and key names are
// compared without regard to letter case (two names are the same when their
// upper-case forms are), and found through an index, so reading or writing
// every key of a large section takes time in proportion to its keys. Blanks
// around names, values and the "=" are dropped when reading; comment lines
// (";") are kept in place.
//
// Encoding: the one given, else the one found by the file's byte-order mark,
// else the ANSI code page; text the ANSI code page cannot hold is written as
// UTF-8 with a byte-order mark instead, so nothing is lost.
class TMemIniFile : public TCustomIniFile {
 public:
  explicit TMemIniFile(const UnicodeString& FileName, TEncoding* Encoding = nullptr);
  ~TMemIniFile() override;

  UnicodeString ReadString(const UnicodeString& Section, const UnicodeString& Ident,
                           const UnicodeString& Default) override;
  void WriteString(const UnicodeString& Section, const UnicodeString& Ident,
                   const UnicodeString& Value) override;
  void ReadSection(const UnicodeString& Section, TStrings* Strings) override;
  void ReadSections(TStrings* Strings) override;
  void ReadSectionValues(const UnicodeString& Section, TStrings* Strings) override;
  void EraseSection(const UnicodeString& Section) override;
  void DeleteKey(const UnicodeString& Section, const UnicodeString& Ident) override;
  void UpdateFile() override;
  bool SectionExists(const UnicodeString& Section) override;
  bool ValueExists(const UnicodeString& Section, const UnicodeString& Ident) override;

  // Empties the store (the file is untouched until UpdateFile).
  void Clear();
  // The store as the lines UpdateFile writes, and back.
  void GetStrings(TStrings* List) const;
  void SetStrings(TStrings* List);
  TEncoding* GetEncoding() const { return FEncoding; }
  void SetEncoding(TEncoding* Value) { FEncoding = Value; }

 private:
  struct TLine {
    UnicodeString Name;   // empty for a kept line (comment or text without "=")
    UnicodeString Value;  // the value, or the whole kept line
    bool Kept = false;
    size_t Hash = 0;  // of the name's upper-case form
  };
  struct TSection {
    UnicodeString Name;
    // In blocks of a few lines: a section that grows never moves its lines
    // nor asks for one large block, which the system's heap maps afresh
    // (every page faulted in again) each time a large store is read.
    std::deque<TLine> Lines;
    // Each key's first line (the one read), by the key's upper-case form:
    // an open-addressed table of line numbers + 1 (0 an empty slot) beside
    // the hashes they were placed by, a power of two in size and at most
    // half full. It lives in one block, so a store of many keys makes no
    // allocation for each of them, and a probe reads a line only when its
    // hash matches.
    struct TSlot {
      uint32_t Line = 0;
      uint32_t Hash = 0;
    };
    std::vector<TSlot> Slots;
    size_t Keys = 0;
    // The line of the key (by its upper-case form), or nullptr.
    TLine* Find(const UnicodeString& Key);
    void Add(TLine Line);
    void Reindex();

   private:
    // The slot where the key's line is, or the empty one where it goes.
    TSlot& SlotOf(const UnicodeString& Key, size_t Hash);
    // The same, the key's line told by IsKey(line) among those of its hash.
    template <class Same>
    TSlot& SlotOf(size_t Hash, Same IsKey);
  };
  TSection* FindSection(const UnicodeString& Section);
  TSection* AddSection(const UnicodeString& Section);
  TLine* FindLine(TSection* S, const UnicodeString& Ident);
  void LoadValues();
  // One line of the file into the store (Text is taken): a heading makes
  // its section Current, a name=value line in a section is a key, any
  // other line is kept as written.
  void AddLine(UnicodeString& Text, TSection*& Current);
  // The lines UpdateFile writes, in turn; Line may take the text.
  void ForEachLine(const std::function<void(UnicodeString& Line)>& Line) const;

  std::vector<TLine> FPreamble;  // kept lines before the first section
  std::vector<std::unique_ptr<TSection>> FSections;
  // Each section by the upper-case form of its name.
  std::unordered_map<UnicodeString, TSection*> FSectionIndex;
  TEncoding* FEncoding = nullptr;
};
