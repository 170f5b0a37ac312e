// Draws an image tag and nothing else. The build links this program twice,
// with the renderer's units and the picture units in opposite orders; the
// picture must be drawn either way. Exit code 0: it was.
#include <memory>

#include "render/PictureContainer.h"
#include "render/RazHTMLE.h"

int main() {
  // A 4 x 4 red bitmap as picture "dot"; its bottom-left pixel is the
  // transparent colour of a bitmap, so it is white.
  TBitmap bmp(4, 4);
  bmp.GetCanvas()->GetBrush()->SetColor(clRed);
  bmp.GetCanvas()->FillRect(TRect(0, 0, 4, 4));
  bmp.GetCanvas()->SetPixels(0, 3, clWhite);
  TMemoryStream bytes;
  bmp.SaveToStream(&bytes);
  bytes.SetPosition(0);
  auto pc = std::make_unique<TPictureContainer>(nullptr);
  TPictureItem* item = pc->GetItems()->Add();
  item->SetName(L"dot");
  item->GetPicture()->LoadFromStream(&bytes);

  TBitmap surface(40, 20);
  TCanvas* c = surface.GetCanvas();
  c->GetBrush()->SetColor(clWhite);
  c->FillRect(TRect(0, 0, 40, 20));
  UnicodeString anchor, strip, focus, hint, cid, cv, ct;
  int xs = 0, ys = 0, links = 0, mouse = 0;
  TRect hover, ctrl;
  RazHTMLE::HTMLDrawEx(c, L"<img src=\"dot\">", TRect(0, 0, 40, 20), nullptr, -1, -1, -1, 0, 1, false, false,
                       false, false, true, false, false, false, L"", 1.0, clBlue, clNone, clNone, clGray, anchor,
                       strip, focus, hint, xs, ys, links, mouse, hover, ctrl, cid, cv, ct, nullptr, pc.get(),
                       nullptr, bdLeftToRight);
  // The picture stands at the left of the layout area, one pixel in.
  return c->GetPixels(3, 1) == clRed && xs >= 4 ? 0 : 1;
}
