// The clipboard: text, raw blocks, sessions and the emptying rule, pictures.
#include <gtest/gtest.h>

#include <cstring>

#include "vcl/Clipbrd.h"

namespace {

HGLOBAL Block(const std::string& bytes) {
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes.size());
  std::memcpy(GlobalLock(g), bytes.data(), bytes.size());
  GlobalUnlock(g);
  return g;
}

std::string Read(HANDLE h) {
  if (!h) return "<none>";
  std::string s(static_cast<const char*>(GlobalLock(h)), GlobalSize(h));
  GlobalUnlock(h);
  return s;
}

}  // namespace

TEST(Clipboard, TextRoundTrip) {
  TClipboard* c = Clipboard();
  EXPECT_EQ(c, Clipboard());
  const UnicodeString text = L"Zeile 1\r\nÄÖÜ ß € \u4E2D";
  c->SetAsText(text);
  EXPECT_TRUE(c->HasFormat(CF_UNICODETEXT));
  EXPECT_EQ(c->GetAsText(), text);

  wchar_t buf[6];
  EXPECT_EQ(c->GetTextBuf(buf, 6), 5);
  EXPECT_EQ(UnicodeString(buf), L"Zeile");
  c->SetTextBuf(L"buffer");
  EXPECT_EQ(c->GetAsText(), L"buffer");

  c->Clear();
  EXPECT_FALSE(c->HasFormat(CF_UNICODETEXT));
  EXPECT_EQ(c->GetAsText(), L"");
}

TEST(Clipboard, ForeignTextWithoutTerminatorIsReadWithinItsBlock) {
  TClipboard* c = Clipboard();
  const std::wstring noZero = L"abc";
  c->SetAsHandle(CF_UNICODETEXT, Block(std::string(reinterpret_cast<const char*>(noZero.data()), 6)));
  // The system may put its own terminator over the last character; either way
  // nothing past the block is read.
  const UnicodeString got = c->GetAsText();
  EXPECT_LE(got.size(), 3u);
  EXPECT_EQ(got, noZero.substr(0, got.size()));
}

TEST(Clipboard, OnlyTheFirstAddOfASessionEmpties) {
  TClipboard* c = Clipboard();
  const Word custom = RegisterClipboardFormat(L"Graphics Test Format");
  EXPECT_NE(custom, 0);
  EXPECT_EQ(RegisterClipboardFormat(L"Graphics Test Format"), custom);

  c->SetAsText(L"old");
  // One session, several formats: all stay.
  c->Open();
  c->Open();  // nested: no second OpenClipboard
  c->SetAsHandle(custom, Block("first"));
  c->Close();
  c->SetAsText(L"second");
  c->Close();
  EXPECT_EQ(Read(c->GetAsHandle(custom)).substr(0, 5), "first");
  EXPECT_EQ(c->GetAsText(), L"second");

  // An add outside Open is a session of its own and empties.
  c->SetAsHandle(custom, Block("alone"));
  EXPECT_FALSE(c->HasFormat(CF_UNICODETEXT));
  EXPECT_EQ(Read(c->GetAsHandle(custom)).substr(0, 5), "alone");
  EXPECT_GE(c->GetFormatCount(), 1);

  // Extra Close calls are harmless.
  c->Close();
  c->SetAsText(L"still works");
  EXPECT_EQ(c->GetAsText(), L"still works");
}

TEST(Clipboard, PicturesGoAsBitmapsAndComeBack) {
  TBitmap bmp;
  bmp.SetPixelFormat(pf24bit);
  bmp.SetSize(5, 4);
  bmp.GetCanvas()->SetPixels(4, 3, clRed);
  TClipboard* c = Clipboard();
  c->Assign(&bmp);
  EXPECT_TRUE(c->HasFormat(CF_DIB));
  EXPECT_TRUE(c->HasFormat(CF_BITMAP));  // the system offers the other form

  TBitmap back;
  back.Assign(c);
  EXPECT_EQ(back.GetWidth(), 5);
  EXPECT_EQ(back.GetCanvas()->GetPixels(4, 3), clRed);

  TPicture pic;
  pic.Assign(c);
  ASSERT_NE(pic.GetGraphic(), nullptr);
  EXPECT_EQ(pic.GetHeight(), 4);

  // A picture holding another graphic goes through a bitmap.
  TPicture icon;
  icon.GetBitmap()->SetSize(3, 3);
  c->Assign(&icon);
  back.Assign(c);
  EXPECT_EQ(back.GetWidth(), 3);

  c->SetAsText(L"no picture");
  EXPECT_THROW(back.Assign(c), EInvalidGraphic);
  EXPECT_EQ(back.GetWidth(), 3);
}
