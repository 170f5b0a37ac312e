// Draws every drawing primitive side by side and saves the sheet as a bitmap
// (the source of docs/primitives.png): primitives_sheet [out.bmp]
#include <cstdio>

#include "tools/pictures/PrimitivesSheet.h"

int main(int argc, char** argv) {
  const UnicodeString out = argc > 1 ? Utf8ToWide(argv[1]) : UnicodeString(L"primitives.bmp");
  HWND parent = PrimitivesSheet::FontWindow();
  {
    const PrimitivesSheet::TSheet sheet(parent);
    sheet.Picture()->SaveToFile(out);
  }
  DestroyWindow(parent);
  std::printf("%s\n", WideToUtf8(out).c_str());
  return 0;
}
