// Component streaming: property tables, the binary form, reading back,
// refusing malformed streams.
#include <gtest/gtest.h>

#include <memory>

#include "common/Fuzz.h"
#include "vcl/Graphics.h"
#include "vcl/TypInfo.h"

// Checks component streaming by writing small test components to memory streams and reading them
// back, comparing either values or exact bytes. The components publish getters and setters through
// DeclareProperties, and Blob goes through DefineProperties instead. Fill gives a record awkward
// values for the round trip and for the fuzz corpus, while the refusal tests build streams by hand
// with TWriter. Streams are rewound before reading, because writing leaves the position at the
// end. Class registration is shared by the tests: one registers TTestRecord and removes it again,
// and another counts on it being unknown.
enum TTestShape { tsCircle, tsSquare, tsTriangle };
VCL_ENUM_INFO(TTestShape, L"tsCircle", L"tsSquare", L"tsTriangle")
using TTestShapes = Set<TTestShape, 3>;

namespace {

class TTestLook : public TPersistent {
 public:
  Integer GetSize() const { return FSize; }
  void SetSize(Integer v) { FSize = v; }
  TColor GetColor() const { return FColor; }
  void SetColor(TColor v) { FColor = v; }

 protected:
  void DeclareProperties(TPropertyList& P) override {
    P.Add(L"Size", &TTestLook::GetSize, &TTestLook::SetSize);
    P.AddColor(L"Color", &TTestLook::GetColor, &TTestLook::SetColor);
  }

 private:
  Integer FSize = 0;
  TColor FColor = clBlack;
};

class TTestItem : public TCollectionItem {
 public:
  using TCollectionItem::TCollectionItem;
  Integer GetValue() const { return FValue; }
  void SetValue(Integer v) { FValue = v; }
  UnicodeString GetCaption() const { return FCaption; }
  void SetCaption(const UnicodeString& v) { FCaption = v; }

 protected:
  void DeclareProperties(TPropertyList& P) override {
    P.Add(L"Value", &TTestItem::GetValue, &TTestItem::SetValue);
    P.Add(L"Caption", &TTestItem::GetCaption, &TTestItem::SetCaption);
  }

 private:
  Integer FValue = 0;
  UnicodeString FCaption;
};

// A record with a property of every kind.
class TTestRecord : public TComponent {
 public:
  // Takes the owner because Link is stored by name: the reader finds the target among the
  // components of the same owner.
  explicit TTestRecord(TComponent* AOwner) : TComponent(AOwner) {}
  Integer GetCount() const { return FCount; }
  void SetCount(Integer v) { FCount = v; }
  Word GetCol() const { return FCol; }
  void SetCol(Word v) { FCol = v; }
  Int64 GetBig() const { return FBig; }
  void SetBig(Int64 v) { FBig = v; }
  bool GetFlag() const { return FFlag; }
  void SetFlag(bool v) { FFlag = v; }
  TTestShape GetShape() const { return FShape; }
  void SetShape(TTestShape v) { FShape = v; }
  TTestShapes GetShapes() const { return FShapes; }
  void SetShapes(TTestShapes v) { FShapes = v; }
  TColor GetColor() const { return FColor; }
  void SetColor(TColor v) { FColor = v; }
  double GetValue() const { return FValue; }
  void SetValue(double v) { FValue = v; }
  Extended GetPrecise() const { return FPrecise; }
  void SetPrecise(Extended v) { FPrecise = v; }
  UnicodeString GetText() const { return FText; }
  void SetText(const UnicodeString& v) { FText = v; }
  // Hands out the address of a member, so the record keeps ownership. Look, Lines, Picture and
  // Items all work this way and have no setter; a read fills the existing object in place.
  TTestLook* GetLook() { return &FLook; }
  TStringList* GetLines() { return &FLines; }
  TPicture* GetPicture() { return &FPicture; }
  TCollection* GetItems() { return &FItems; }
  TComponent* GetLink() const { return FLink; }
  void SetLink(TComponent* v) { FLink = v; }
  std::string Blob;

 protected:
  void DeclareProperties(TPropertyList& P) override {
    // The base table is asked first, yet Count is expected at index 0 and the total at 15, so
    // these fifteen entries are the whole table. Adding a property here, or one in the base,
    // changes the numbers in PropertyTablesFollowDeclarationOrder.
    TComponent::DeclareProperties(P);
    P.Add(L"Count", &TTestRecord::GetCount, &TTestRecord::SetCount);
    P.Add(L"Col", &TTestRecord::GetCol, &TTestRecord::SetCol);
    P.Add(L"Big", &TTestRecord::GetBig, &TTestRecord::SetBig);
    P.Add(L"Flag", &TTestRecord::GetFlag, &TTestRecord::SetFlag);
    P.Add(L"Shape", &TTestRecord::GetShape, &TTestRecord::SetShape);
    P.Add(L"Shapes", &TTestRecord::GetShapes, &TTestRecord::SetShapes);
    // AddColor rather than Add, so that the value can travel as a colour name; an unknown name
    // such as clPlaid is refused while reading.
    P.AddColor(L"Color", &TTestRecord::GetColor, &TTestRecord::SetColor);
    P.Add(L"Value", &TTestRecord::GetValue, &TTestRecord::SetValue);
    P.Add(L"Precise", &TTestRecord::GetPrecise, &TTestRecord::SetPrecise);
    P.Add(L"Text", &TTestRecord::GetText, &TTestRecord::SetText);
    P.Add(L"Look", &TTestRecord::GetLook);
    P.Add(L"Lines", &TTestRecord::GetLines);
    P.Add(L"Picture", &TTestRecord::GetPicture);
    P.Add(L"Items", &TTestRecord::GetItems);
    // Unlike the object properties above, Link has a setter: it refers to a component the record
    // doesn't own, so the reader must assign the pointer once it has found the name.
    P.Add(L"Link", &TTestRecord::GetLink, &TTestRecord::SetLink);
  }
  // Blob has no getter or setter in the property table; it streams as raw bytes through these two
  // callbacks. The last argument says whether there is anything to write, so an empty Blob leaves
  // no entry.
  void DefineProperties(TFiler* Filer) override {
    Filer->DefineBinaryProperty(
        L"Blob",
        [this](TStream* s) {
          // The stream passed in holds just this property's data, so its size is the length of the
          // blob. The string must have that size before ReadBuffer writes into it.
          Blob.assign(size_t(s->GetSize()), '\0');
          s->ReadBuffer(Blob.data(), Integer(Blob.size()));
        },
        [this](TStream* s) { s->WriteBuffer(Blob.data(), Integer(Blob.size())); }, !Blob.empty());
  }

 private:
  Integer FCount = 0;
  Word FCol = 0;
  Int64 FBig = 0;
  bool FFlag = false;
  TTestShape FShape = tsCircle;
  TTestShapes FShapes;
  TColor FColor = clBlack;
  double FValue = 0;
  Extended FPrecise = 0;
  UnicodeString FText;
  TTestLook FLook;
  TStringList FLines;
  TPicture FPicture;
  // The collection gets the record as owner and TTestItem as item class. Fill and the round-trip
  // test cast its items to TTestItem without a check, so the class given here must stay the same.
  TOwnedCollection FItems{this, CollectionItemClass<TTestItem>()};
  TComponent* FLink = nullptr;
};

// A record with three fields, for the exact bytes.
class TCellRec : public TComponent {
 public:
  using TComponent::TComponent;
  Word GetCol() const { return FCol; }
  void SetCol(Word v) { FCol = v; }
  Integer GetRow() const { return FRow; }
  void SetRow(Integer v) { FRow = v; }
  UnicodeString GetCell() const { return FCell; }
  void SetCell(const UnicodeString& v) { FCell = v; }
  bool GetHasProp() const { return FHasProp; }
  void SetHasProp(bool v) { FHasProp = v; }

 protected:
  // The base isn't called here, so the table consists of these four entries in this order.
  // BinaryFormOfARecord compares the stream byte for byte and depends on that.
  void DeclareProperties(TPropertyList& P) override {
    P.Add(L"Col", &TCellRec::GetCol, &TCellRec::SetCol);
    P.Add(L"Row", &TCellRec::GetRow, &TCellRec::SetRow);
    P.Add(L"Cell", &TCellRec::GetCell, &TCellRec::SetCell);
    P.Add(L"HasProp", &TCellRec::GetHasProp, &TCellRec::SetHasProp);
  }

 private:
  Word FCol = 0;
  Integer FRow = 0;
  UnicodeString FCell;
  bool FHasProp = false;
};

// Takes the size from the stream instead of looking for a terminator, as streamed data is full of
// zero bytes.
std::string BytesOf(TMemoryStream& s) {
  return std::string(static_cast<const char*>(s.GetMemory()), size_t(s.GetSize()));
}

// Picks values that strain the format: -70000 needs more than 16 bits, 65535 is the top of Word
// and too big for a signed 16-bit integer, and 1 << 40 needs 64 bits. A null link is allowed and
// leaves the reader no reference to resolve.
void Fill(TTestRecord& r, TComponent* link) {
  r.SetCount(-70000);
  r.SetCol(65535);
  r.SetBig(Int64(1) << 40);
  r.SetFlag(true);
  r.SetShape(tsTriangle);
  // Leaves out tsSquare, so a set read back as a plain range from first to last member would show.
  r.SetShapes({tsCircle, tsTriangle});
  r.SetColor(clBtnFace);
  r.SetValue(-2.5e-7);
  r.SetPrecise(1.0L / 3);
  r.SetText(L"Größe \u20AC");
  r.GetLook()->SetSize(-11);
  r.GetLook()->SetColor(0x123456);
  // The 300 x characters exceed what a one-byte length can hold, and the empty line in the middle
  // must survive as a line of its own.
  r.GetLines()->SetText(L"one\r\n\r\n" + UnicodeString(300, L'x') + L"\r\n");
  TBitmap bmp;
  bmp.SetSize(3, 2);
  bmp.GetCanvas()->SetPixels(1, 1, clRed);
  // bmp dies when Fill returns, while the record is streamed later, so the picture has to hold a
  // graphic of its own by then.
  r.GetPicture()->SetGraphic(&bmp);
  for (int i = 0; i < 3; ++i) {
    auto* item = static_cast<TTestItem*>(r.GetItems()->Add());
    item->SetValue(i * 100);
    // The middle item gets an empty caption. As empty strings are left out of the stream, its
    // neighbours' captions must not slip into it on reading.
    item->SetCaption(i == 1 ? UnicodeString() : L"item " + std::to_wstring(i));
  }
  r.SetLink(link);
  // The explicit length 5 is needed because the data starts with a zero byte; without it the
  // string would be empty.
  r.Blob = std::string("\0\x01\xFFzz", 5);
}

}  // namespace

TEST(ClassesFiler, AStreamedComponentReadsBackEqual) {
  TComponent owner(nullptr);
  auto* other = new TComponent(&owner);
  other->SetName(L"Other");
  auto* src = new TTestRecord(&owner);
  src->SetName(L"Rec");
  Fill(*src, other);
  TMemoryStream ms;
  ms.WriteComponent(src);

  TComponent owner2(nullptr);
  auto* other2 = new TComponent(&owner2);
  // A separate owner with its own component named Other shows that Link is looked up by name on
  // the reading side: the expected result is other2, not the object that was written.
  other2->SetName(L"Other");
  auto* dst = new TTestRecord(&owner2);
  ms.SetPosition(0);
  EXPECT_EQ(ms.ReadComponent(dst), dst);
  // The end marks must be consumed too; a reader that stopped after the last property would leave
  // the position short of the size.
  EXPECT_EQ(ms.GetPosition(), ms.GetSize());
  EXPECT_EQ(dst->GetName(), L"Rec");
  EXPECT_FALSE(dst->GetComponentState().Contains(csLoading));
  EXPECT_FALSE(dst->GetComponentState().Contains(csReading));
  EXPECT_EQ(dst->GetCount(), -70000);
  EXPECT_EQ(dst->GetCol(), 65535);
  EXPECT_EQ(dst->GetBig(), Int64(1) << 40);
  EXPECT_TRUE(dst->GetFlag());
  EXPECT_EQ(dst->GetShape(), tsTriangle);
  EXPECT_EQ(dst->GetShapes(), (TTestShapes{tsCircle, tsTriangle}));
  EXPECT_EQ(dst->GetColor(), clBtnFace);
  EXPECT_EQ(dst->GetValue(), -2.5e-7);
  EXPECT_EQ(dst->GetPrecise(), 1.0L / 3);  // all 64 bits of the extended survive
  EXPECT_EQ(dst->GetText(), L"Größe \u20AC");
  EXPECT_EQ(dst->GetLook()->GetSize(), -11);
  EXPECT_EQ(dst->GetLook()->GetColor(), 0x123456);
  EXPECT_EQ(dst->GetLines()->GetText(), src->GetLines()->GetText());
  auto* bmp = dynamic_cast<TBitmap*>(dst->GetPicture()->GetGraphic());
  ASSERT_TRUE(bmp);
  EXPECT_EQ(bmp->GetWidth(), 3);
  EXPECT_EQ(bmp->GetHeight(), 2);
  EXPECT_EQ(bmp->GetCanvas()->GetPixels(1, 1), clRed);
  ASSERT_EQ(dst->GetItems()->GetCount(), 3);
  for (int i = 0; i < 3; ++i) {
    auto* a = static_cast<TTestItem*>(src->GetItems()->GetItem(i));
    auto* b = static_cast<TTestItem*>(dst->GetItems()->GetItem(i));
    EXPECT_EQ(b->GetValue(), a->GetValue());
    EXPECT_EQ(b->GetCaption(), a->GetCaption());
  }
  EXPECT_EQ(dst->GetLink(), other2);  // references resolve among the reader's components
  EXPECT_EQ(dst->Blob, src->Blob);

  // Without an instance the stream's registered class is created.
  RegisterClass<TTestRecord>();
  ms.SetPosition(0);
  // With no owner given, the created component belongs to the caller, and the unique_ptr frees it.
  std::unique_ptr<TComponent> made(ms.ReadComponent(nullptr));
  auto* rec = dynamic_cast<TTestRecord*>(made.get());
  ASSERT_TRUE(rec);
  EXPECT_EQ(rec->GetText(), L"Größe \u20AC");
  // Takes the registration back, as MalformedStreamsAreRefusedWithReadErrors expects
  // EClassNotFound for this very class name.
  UnRegisterClass(ClassOf<TTestRecord>());
}

TEST(ClassesFiler, BinaryFormOfARecord) {
  TCellRec r(nullptr);
  r.SetCol(5);
  r.SetRow(300);
  r.SetCell(L"ab");
  r.SetHasProp(true);
  TMemoryStream ms;
  ms.WriteComponent(&r);
  // Names carry a length byte, and each value starts with a tag. The component has no name, hence
  // the single zero after TCellRec; 300 is 0x012C and is stored low byte first as 2C 01. Of the
  // two closing zeros, one ends the properties and the other the child components. Literals are
  // split where the next letter, such as the C of Col, would be read as part of the hex escape.
  const std::string expected = std::string("TPF0") + "\x08TCellRec" + std::string(1, '\0') +  //
                               "\x03" "Col" "\x02\x05" +                                       // Int8
                               "\x03" "Row" "\x03\x2C\x01" +                                   // Int16
                               "\x04" "Cell" "\x06\x02" "ab" +                                  // String
                               "\x07" "HasProp" "\x09" +                                        // True
                               std::string(2, '\0');                                           // ends
  EXPECT_EQ(BytesOf(ms), expected);

  // Empty strings are left out; values pick their smallest integer form.
  struct Case {
    // The rows sit on the edges of the integer forms. -128 still fits one byte, 0x80; 70000 is
    // 0x00011170 and takes four; -32769 is one below the 16-bit minimum, so 0xFFFF7FFF takes four
    // as well.
    Integer row;
    std::string bytes;
  } cases[] = {
      {-128, std::string("\x02\x80", 2)},
      {70000, std::string("\x04\x70\x11\x01\x00", 5)},
      {-32769, std::string("\x04\xFF\x7F\xFF\xFF", 5)},
  };
  for (const Case& c : cases) {
    TCellRec e(nullptr);
    e.SetRow(c.row);
    TMemoryStream s;
    s.WriteComponent(&e);
    const std::string b = BytesOf(s);
    // Looks for the name together with tag and value, since the other properties of the record
    // surround it in the stream.
    const std::string row = std::string("\x03Row") + c.bytes;
    EXPECT_NE(b.find(row), std::string::npos) << c.row;
    EXPECT_EQ(b.find("\x04" "Cell"), std::string::npos);
  }
}

TEST(ClassesFiler, PropertyTablesFollowDeclarationOrder) {
  TTestRecord r(nullptr);
  const TPropertyList& props = PropertiesOf(&r);
  ASSERT_EQ(props.Count(), 15);
  EXPECT_EQ(props.Items(0).Name(), L"Count");
  EXPECT_EQ(props.Items(14).Name(), L"Link");
  EXPECT_EQ(&PropertiesOf(&r), &props);  // built once per class
  // The name is looked up without regard to case: SHAPE finds Shape.
  const TPropInfo* shape = GetPropInfo(&r, L"SHAPE");
  ASSERT_TRUE(shape);
  EXPECT_EQ(shape->Kind(), pkEnumeration);
  // The entry belongs to the class and not to an object, so the instance to change is passed with
  // the call.
  shape->SetOrd(&r, tsSquare);
  EXPECT_EQ(r.GetShape(), tsSquare);
  EXPECT_EQ(GetEnumName(tsSquare), L"tsSquare");
  TTestShape s = tsCircle;
  EXPECT_TRUE(TryGetEnumValue(L"TSTRIANGLE", s));
  EXPECT_EQ(s, tsTriangle);
  EXPECT_FALSE(TryGetEnumValue(L"tsHexagon", s));
  EXPECT_EQ(GetEnumValue(EnumInfo<TAlignment>(), L"taCenter"), taCenter);
  // A value without a name gives an empty string and no error, whereas an unknown name makes
  // TryGetEnumValue answer false.
  EXPECT_EQ(GetEnumName(EnumInfo<TAlignment>(), 7), L"");
  EXPECT_EQ(GetPropInfo(&r, L"Missing"), nullptr);
}

TEST(ClassesFiler, MalformedStreamsAreRefusedWithReadErrors) {
  // Streams written by hand: header, then what the case adds.
  auto stream = [](const std::function<void(TWriter&)>& props, bool children = false) {
    // Order matters: signature, class name, empty component name, properties, end mark, child
    // components, end mark. Rewinding at the end lets the caller read at once.
    auto ms = std::make_unique<TMemoryStream>();
    TWriter w(ms.get());
    w.WriteSignature();
    w.WriteStr(L"TTestRecord");
    w.WriteStr(L"");
    props(w);
    w.WriteListEnd();
    // The child is complete in itself: class, empty name, and one end mark each for its properties
    // and its own children. So the refusal comes from its presence and not from a broken child.
    if (children) {
      w.WriteStr(L"TTestRecord");
      w.WriteStr(L"");
      w.WriteListEnd();
      w.WriteListEnd();
    }
    w.WriteListEnd();
    ms->SetPosition(0);
    return ms;
  };
  struct Case {
    const char* what;
    // Writes a property name and a value that doesn't suit it. For example, 70000 for Col is above
    // the Word limit of 65535, and Count.Size tries to step into an integer as if it were an
    // object.
    std::function<void(TWriter&)> props;
    // The exact text is compared, because several cases raise the same exception type and differ
    // in the message alone.
    const wchar_t* message;
    bool children = false;
  } cases[] = {
      {"unknown property", [](TWriter& w) { w.WriteStr(L"Nope"); w.WriteInteger(1); },
       L"Eigenschaft Nope existiert nicht"},
      {"unknown nested property", [](TWriter& w) { w.WriteStr(L"Look.Nope"); w.WriteInteger(1); },
       L"Eigenschaft Look.Nope existiert nicht"},
      {"path through a value", [](TWriter& w) { w.WriteStr(L"Count.Size"); w.WriteInteger(1); },
       L"Eigenschaft Count.Size existiert nicht"},
      {"unknown identifier", [](TWriter& w) { w.WriteStr(L"Shape"); w.WriteIdent(L"tsHexagon"); },
       L"Ungültiger Eigenschaftswert"},
      {"unknown set member", [](TWriter& w) {
         w.WriteStr(L"Shapes");
         // A set is its tag, then member names, then an empty name as the end. The list is well
         // formed here, so the unknown member is the one thing left to refuse.
         w.WriteValue(vaSet);
         w.WriteStr(L"tsBlob");
         w.WriteStr(L"");
       }, L"Ungültiger Eigenschaftswert"},
      {"value out of the type's range", [](TWriter& w) { w.WriteStr(L"Col"); w.WriteInteger(70000); },
       L"Ungültiger Eigenschaftswert"},
      {"text for a number", [](TWriter& w) { w.WriteStr(L"Count"); w.WriteString(L"12"); },
       L"Ungültiger Eigenschaftswert"},
      {"unknown colour", [](TWriter& w) { w.WriteStr(L"Color"); w.WriteIdent(L"clPlaid"); },
       L"Ungültiger Eigenschaftswert"},
      {"value for a nested object", [](TWriter& w) { w.WriteStr(L"Look"); w.WriteInteger(1); },
       L"Ungültiger Eigenschaftswert"},
      {"unknown tag", [](TWriter& w) { w.WriteStr(L"Count"); w.WriteValue(TValueType(77)); },
       L"Ungültiges Stream-Format"},
      {"length beyond the end", [](TWriter& w) {
         w.WriteStr(L"Blob");
         w.WriteValue(vaBinary);
         const int32_t length = 1000;
         // The length goes straight to the stream behind the tag, which works as long as the
         // writer has held nothing back. It claims 1000 bytes while just the two end marks follow.
         w.GetStream()->WriteBuffer(&length, 4);
       }, L"Ungültiges Stream-Format"},
      {"components inside", [](TWriter&) {}, L"Ungültiges Stream-Format", true},
  };
  for (const Case& c : cases) {
    auto ms = stream(c.props, c.children);
    TTestRecord r(nullptr);
    // A try block in place of EXPECT_THROW, since the message is compared too. An exception of
    // another type passes the handler and fails the test.
    try {
      ms->ReadComponent(&r);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message, c.message) << c.what;
    }
    // A failed read has to clear the state flags as well, or the component would go on behaving as
    // if it were still loading.
    EXPECT_FALSE(r.GetComponentState().Contains(csReading)) << c.what;
    EXPECT_FALSE(r.GetComponentState().Contains(csLoading)) << c.what;
  }
  TMemoryStream bad;
  // Differs from a valid signature in the last character; the zeros behind it make sure that the
  // refusal isn't simply due to missing bytes.
  bad.WriteBuffer("TPF1\x00\x00\x00\x00", 8);
  bad.SetPosition(0);
  TTestRecord r(nullptr);
  EXPECT_THROW(bad.ReadComponent(&r), EReadError);
  TMemoryStream empty;
  EXPECT_THROW(empty.ReadComponent(&r), EReadError);
  // The stream is well formed and empty of properties. With no instance passed, the reader has to
  // create one, and the class isn't registered.
  auto unknownClass = stream([](TWriter&) {});
  EXPECT_THROW(unknownClass->ReadComponent(nullptr), EClassNotFound);
}

TEST(ClassesFiler, MutatedStreamsNeverCrash) {
  TComponent owner(nullptr);
  auto* src = new TTestRecord(&owner);
  Fill(*src, nullptr);
  TMemoryStream ms;
  ms.WriteComponent(src);
  Fuzz::Options o;
  o.Seed = 11;
  o.Rounds = 20000;
  // Fragments of the format itself, such as the signature and names with their length byte.
  // Lengths are given explicitly where bytes follow that a reader might take for text.
  o.Tokens = {"TPF0", std::string("\x04Text\x0C\xFF\xFF\xFF\x7F", 10), std::string("\x0E\x01", 2),
              std::string("\x0A\xF0\xFF\xFF\xFF", 5), std::string("\x05Items", 6)};
  Fuzz::Run({BytesOf(ms)}, o, [](const std::string& input) {
    TMemoryStream s;
    if (!input.empty()) s.WriteBuffer(input.data(), Integer(input.size()));
    s.SetPosition(0);
    // A new record for each input keeps damage from one round out of the next. A refusal derived
    // from Exception is accepted; other exception types leave the callback.
    TTestRecord r(nullptr);
    try {
      s.ReadComponent(&r);
    } catch (const Exception&) {
      // a clean refusal
    }
  });
}

namespace {

// A component with a published font, as forms and settings hold them.
class TFontHolder : public TComponent {
 public:
  using TComponent::TComponent;
  TFont* GetFont() { return &FFont; }

 protected:
  void DeclareProperties(TPropertyList& P) override {
    TComponent::DeclareProperties(P);
    // With no setter, the reader resolves names such as Font.Color by stepping into the holder's
    // own font.
    P.Add(L"Font", &TFontHolder::GetFont);
  }

 private:
  TFont FFont;
};

}  // namespace

// A font streams as nested "Font.*" properties, each only where it differs
// from a new font; the charset by its constant's name.
TEST(ClassesFiler, AFontStreamsWhatDiffersFromANewFont) {
  TFontHolder fresh(nullptr);
  TMemoryStream plain;
  plain.WriteComponent(&fresh);
  EXPECT_EQ(BytesOf(plain).find("Font."), std::string::npos);

  TFontHolder src(nullptr);
  TFont* f = src.GetFont();
  f->SetName(L"Courier New");
  // Size and height are two views of one value. The stream carries the height, and the size of 14
  // checked further down is worked out from it after reading.
  f->SetSize(14);
  f->SetColor(clNavy);
  f->SetStyle({fsBold, fsUnderline});
  f->SetCharset(RUSSIAN_CHARSET);
  f->SetPitch(fpFixed);
  f->SetOrientation(900);
  TMemoryStream ms;
  ms.WriteComponent(&src);
  const std::string bytes = BytesOf(ms);
  // 0x0C is the length of Font.Charset, 0x07 the tag of an identifier and 0x0F the length of
  // RUSSIAN_CHARSET.
  EXPECT_NE(bytes.find("\x0C" "Font.Charset" "\x07\x0F" "RUSSIAN_CHARSET"), std::string::npos);
  EXPECT_NE(bytes.find("\x0A" "Font.Color" "\x07\x06" "clNavy"), std::string::npos);
  // 0x0B occurs in two roles: first as the tag of a set, then as the length of fsUnderline. The
  // written zero ends the set, and sizeof style - 1 keeps it while dropping the terminator the
  // compiler adds.
  const char style[] = "\x0A" "Font.Style" "\x0B\x06" "fsBold" "\x0B" "fsUnderline" "\x00";
  EXPECT_NE(bytes.find(std::string(style, sizeof style - 1)), std::string::npos);
  EXPECT_EQ(bytes.find("Font.Size"), std::string::npos);  // the height holds it
  TFontHolder dst(nullptr);
  ms.SetPosition(0);
  ms.ReadComponent(&dst);
  const TFont* d = dst.GetFont();
  EXPECT_EQ(d->GetName(), L"Courier New");
  EXPECT_EQ(d->GetHeight(), f->GetHeight());
  EXPECT_EQ(d->GetSize(), 14);
  EXPECT_EQ(d->GetColor(), clNavy);
  EXPECT_EQ(d->GetStyle(), (TFontStyles{fsBold, fsUnderline}));
  EXPECT_EQ(d->GetCharset(), RUSSIAN_CHARSET);
  EXPECT_EQ(d->GetPitch(), fpFixed);
  EXPECT_EQ(d->GetOrientation(), 900);

  // One attribute changed writes that one only.
  TFontHolder colourOnly(nullptr);
  colourOnly.GetFont()->SetColor(clRed);
  TMemoryStream one;
  one.WriteComponent(&colourOnly);
  const std::string oneBytes = BytesOf(one);
  EXPECT_NE(oneBytes.find("Font.Color"), std::string::npos);
  for (const char* name : {"Font.Charset", "Font.Height", "Font.Name", "Font.Orientation", "Font.Pitch", "Font.Style"})
    EXPECT_EQ(oneBytes.find(name), std::string::npos) << name;

  // Streams written elsewhere: a size instead of a height, a charset as a
  // number or in other case; a charset that is no byte or has no name is refused.
  struct Case {
    const char* what;
    std::function<void(TWriter&)> prop;
    // Accepted cases look at the resulting font: at 96 dots per inch, 12 points are 12 * 96 / 72 =
    // 16 pixels, stored as height -16. The refused numbers lie just outside their range, 256 for a
    // byte and 3 for the pitches 0 to 2.
    std::function<bool(const TFont&)> check;  // nullptr: refused
  } cases[] = {
      {"size", [](TWriter& w) { w.WriteStr(L"Font.Size"); w.WriteInteger(12); },
       [](const TFont& t) { return t.GetSize() == 12 && t.GetHeight() == -16; }},
      {"charset number", [](TWriter& w) { w.WriteStr(L"Font.Charset"); w.WriteInteger(GREEK_CHARSET); },
       [](const TFont& t) { return t.GetCharset() == GREEK_CHARSET; }},
      {"charset in lower case", [](TWriter& w) { w.WriteStr(L"Font.Charset"); w.WriteIdent(L"oem_charset"); },
       [](const TFont& t) { return t.GetCharset() == OEM_CHARSET; }},
      {"charset beyond a byte", [](TWriter& w) { w.WriteStr(L"Font.Charset"); w.WriteInteger(256); }, nullptr},
      {"unknown charset", [](TWriter& w) { w.WriteStr(L"Font.Charset"); w.WriteIdent(L"KLINGON_CHARSET"); },
       nullptr},
      {"pitch beyond its names", [](TWriter& w) { w.WriteStr(L"Font.Pitch"); w.WriteInteger(3); }, nullptr},
  };
  for (const Case& c : cases) {
    TMemoryStream s;
    TWriter w(&s);
    w.WriteSignature();
    w.WriteStr(L"TFontHolder");
    w.WriteStr(L"");
    c.prop(w);
    w.WriteListEnd();
    w.WriteListEnd();
    s.SetPosition(0);
    TFontHolder h(nullptr);
    // A case built with nullptr holds an empty function, which tests as false and selects the
    // branch that expects EReadError.
    if (c.check) {
      EXPECT_NO_THROW(s.ReadComponent(&h)) << c.what;
      EXPECT_TRUE(c.check(*h.GetFont())) << c.what;
    } else {
      EXPECT_THROW(s.ReadComponent(&h), EReadError) << c.what;
    }
  }
}
