// The mini-HTML sample of docs/html-sample.png: one cell text using most of
// the markup, drawn through a bitmap's canvas. The renderer's tests check the
// same picture.
#pragma once

#include <memory>

#include "render/RazHTMLE.h"
#include "vcl/ImgList.h"

namespace HtmlSample {

inline const wchar_t* const Text =
    L"<body bgcolor=\"#FFFFF4\"><p align=\"center\"><font size=\"4\" color=\"clNavy\"><b>Mini-HTML</b></font>"
    L" <i>in one cell</i></p>"
    L"<b>bold</b>, <i>italic</i>, <u>underline</u>, <s>strike</s>, "
    L"<font face=\"Courier New\" color=\"#C00000\">Courier red</font>, x<sup>2</sup> H<sub>2</sub>O<br>"
    L"<shad>shadow</shad>, <hi>highlight</hi>, <e>speling</e>, <font bgcolor=\"clYellow\">marked</font>, "
    L"<span style=\"background-color:#C0FFC0\">span</span>, <blink>blink</blink><z> hidden</z><br>"
    L"<a href=\"http://example.invalid\" title=\"tip\">a link</a> &amp; &lt;tags&gt; &euro; &copy; "
    L"&Eacute;t&eacute; &laquo;quoted&raquo;"
    L"<ul><li>first item</li><li>second item</li></ul><ol><li>one</li><li>two</li></ol>"
    L"<hr><img src=\"idx:0\"> <control type=\"CHECK\" id=\"c\" width=\"20\" value=\"true\">"
    L"<control type=\"RADIO\" id=\"r\" width=\"20\" value=\"false\">"
    L" <control type=\"EDIT\" id=\"e\" width=\"70\" value=\"edit\">"
    L" <control type=\"COMBO\" id=\"k\" width=\"80\" value=\"combo\">"
    L" <control type=\"BUTTON\" id=\"b\" width=\"50\" value=\"OK\"><br>"
    L"<ind x=\"30\">indented, <font size=\"1\">small</font> and <font size=\"5\">large</font>"
    L"<br><p align=\"right\">right aligned</p>";

constexpr int Width = 420, Height = 300;
inline TRect Area() { return TRect(4, 4, Width - 4, Height - 4); }

// The picture "idx:0" of the sample: a teal square with a yellow one inside.
inline std::unique_ptr<TImageList> Images() {
  auto images = std::make_unique<TImageList>(16, 16);
  TBitmap icon(16, 16);
  icon.GetCanvas()->GetBrush()->SetColor(clTeal);
  icon.GetCanvas()->FillRect(TRect(0, 0, 16, 16));
  icon.GetCanvas()->GetBrush()->SetColor(clYellow);
  icon.GetCanvas()->FillRect(TRect(4, 4, 12, 12));
  images->Add(&icon, nullptr);
  return images;
}

// A white bitmap whose canvas has the sample's starting style.
inline std::unique_ptr<TBitmap> Surface() {
  auto bmp = std::make_unique<TBitmap>(Width, Height);
  TCanvas* c = bmp->GetCanvas();
  c->GetBrush()->SetColor(clWhite);
  c->FillRect(TRect(0, 0, Width, Height));
  c->GetFont()->SetName(L"Tahoma");
  c->GetFont()->SetSize(9);
  c->GetFont()->SetColor(clBlack);
  return bmp;
}

struct Result {
  int XSize = 0, YSize = 0, Links = 0;
};

// Draws the sample into the area of c.
inline Result Draw(TCanvas* c, TImageList* images) {
  UnicodeString anchor, strip, focus, hint, cid, cv, ct;
  int mouse = 0;
  TRect hover, ctrl;
  Result r;
  RazHTMLE::HTMLDrawEx(c, Text, Area(), images, -1, -1, -1, 0, 1, false, false, false, false, true, false, true,
                       false, L"", 1.0, clBlue, clNone, clNone, clGray, anchor, strip, focus, hint, r.XSize, r.YSize,
                       r.Links, mouse, hover, ctrl, cid, cv, ct, nullptr, nullptr, nullptr, bdLeftToRight);
  return r;
}

}  // namespace HtmlSample
