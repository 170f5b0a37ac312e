// Component streaming of records whose property names (or dotted paths) are
// longer than any value tag: the reader tells a name from the end marker.
#include <gtest/gtest.h>

#include <memory>

#include "vcl/TypInfo.h"

namespace {

class TLongNamed : public TComponent {
 public:
  explicit TLongNamed(TComponent* AOwner) : TComponent(AOwner) {}
  Integer GetValue() const { return FValue; }
  void SetValue(Integer v) { FValue = v; }
  Integer FValue = 0, FOther = 0;
  Integer GetOther() const { return FOther; }
  void SetOther(Integer v) { FOther = v; }

 protected:
  void DeclareProperties(TPropertyList& P) override {
    TComponent::DeclareProperties(P);
    // 22 and 64 characters: length bytes 0x16 and 0x40, past every value tag.
    P.Add(L"AVeryLongPropertyName1", &TLongNamed::GetValue, &TLongNamed::SetValue);
    P.Add(UnicodeString(63, L'x') + L"y", &TLongNamed::GetOther, &TLongNamed::SetOther);
  }
};

TEST(FilerNames, LongPropertyNamesReadBack) {
  TLongNamed a(nullptr);
  a.FValue = 7;
  a.FOther = -3;
  TMemoryStream ms;
  ms.WriteComponent(&a);
  ms.SetPosition(0);
  TLongNamed b(nullptr);
  ms.ReadComponent(&b);
  EXPECT_EQ(7, b.FValue);
  EXPECT_EQ(-3, b.FOther);
  EXPECT_EQ(ms.GetSize(), ms.GetPosition());
}

}  // namespace
