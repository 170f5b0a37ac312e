// The about box: logo, program name and description, file version and the
// version history.
#pragma once

#include "vcl/Forms.h"

class TVuzEzod;
class TImage;
class TLabel;
class TMemo;
class TButton;

class TForm_Info_zib : public TForm {
 public:
  // Builds the box hidden and runs FormCreate.
  explicit TForm_Info_zib(TComponent* AOwner);

  void FormCreate(TObject* Sender);
  void Button1Click(TObject* Sender);

  TImage* Image1 = nullptr;
  TVuzEzod* EditVersion_zib = nullptr;
  TLabel *Label5 = nullptr, *Label1 = nullptr, *Label2 = nullptr;
  TMemo* Memo_zib = nullptr;
  TButton* Button1 = nullptr;
};
