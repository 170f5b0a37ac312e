// The about box: logo, program name and description, file version and the
// version history.
#pragma once

#include "vcl/System.h"
#include "vcl/WinApi.h"

class TLabeledEdit;
class TStream;

// Decodes a PNG picture into a 32-bit premultiplied bitmap for AlphaBlend.
HBITMAP LoadPngAsBitmap(TStream* Stream, int& Width, int& Height);

class TForm_Info_zib {
 public:
  // Creates the box hidden and runs FormCreate.
  explicit TForm_Info_zib(HWND Owner);
  ~TForm_Info_zib();
  TForm_Info_zib(const TForm_Info_zib&) = delete;
  TForm_Info_zib& operator=(const TForm_Info_zib&) = delete;

  void FormCreate();
  void Button1Click();
  // Shows the box modally over its owner; returns when it is closed.
  void ShowModal();
  HWND Handle() const { return FHandle; }

  TLabeledEdit* EditVersion_zib = nullptr;
  HWND Image1 = nullptr, Label5 = nullptr, Label1 = nullptr, Label2 = nullptr, Memo_zib = nullptr, Button1 = nullptr;
  // The logo as decoded from the program's resources; nullptr when missing.
  HBITMAP Logo = nullptr;
  int LogoWidth = 0, LogoHeight = 0;

 private:
  static LRESULT CALLBACK WndProcStatic(HWND h, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp);
  HWND FHandle = nullptr, FOwner = nullptr;
  HFONT FFont = nullptr, FBoldFont = nullptr;
  bool FModal = false;
};
