// Draws the mini-HTML sample and saves it as a bitmap (the source of
// docs/html-sample.png): html_sample [out.bmp]
#include <cstdio>

#include "tools/pictures/HtmlSample.h"

int main(int argc, char** argv) {
  const UnicodeString out = argc > 1 ? Utf8ToWide(argv[1]) : UnicodeString(L"html-sample.bmp");
  auto bmp = HtmlSample::Surface();
  auto images = HtmlSample::Images();
  HtmlSample::Draw(bmp->GetCanvas(), images.get());
  bmp->SaveToFile(out);
  std::printf("%s\n", WideToUtf8(out).c_str());
  return 0;
}
