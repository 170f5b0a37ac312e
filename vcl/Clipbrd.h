// The system clipboard.
#pragma once

#include "vcl/Classes.h"
#include "vcl/Graphics.h"

// Open/Close nest: only the outermost pair opens and closes the system
// clipboard. The first add of an open session empties the clipboard, later
// adds of the same session append; an add outside Open is a session of its own.
class TClipboard : public TPersistent {
 public:
  TClipboard();
  ~TClipboard() override;

  void Open();
  void Close();
  void Clear();
  bool HasFormat(Word Format) const;

  // CF_UNICODETEXT; an absent text reads as "".
  UnicodeString GetAsText();
  void SetAsText(const UnicodeString& Value);
  // Copies at most BufSize - 1 characters and a terminating 0; answers the count copied.
  Integer GetTextBuf(wchar_t* Buffer, Integer BufSize);
  void SetTextBuf(const wchar_t* Buffer);

  // The clipboard's own block for a format (nullptr when absent); do not free it.
  HANDLE GetAsHandle(Word Format);
  // Hands a block (GMEM_MOVEABLE) to the clipboard, which owns it afterwards.
  void SetAsHandle(Word Format, HANDLE Value);
  // Copies Size bytes into a new block of the given format.
  void SetBuffer(Word Format, const void* Buffer, size_t Size);

  Integer GetFormatCount();
  Word GetFormats(Integer Index);

  // Puts a picture or graphic on the clipboard (as a device-independent bitmap).
  void Assign(TPersistent* Source) override;

 protected:
  // Reads the clipboard's bitmap into a TPicture or TBitmap.
  void AssignTo(TPersistent* Dest) override;

 private:
  void Adding();
  void AssignGraphic(TGraphic* Graphic);
  HWND FWindow = nullptr;
  Integer FOpenRefCount = 0;
  bool FEmptied = false;
};

// The global clipboard object (created on first use).
TClipboard* Clipboard();
// Replaces the global object (tests); answers the old one, which the caller then owns.
TClipboard* SetClipboard(TClipboard* NewClipboard);
// Id of a named clipboard format (RegisterClipboardFormatW); the same name always gives the same id.
Word RegisterClipboardFormat(const UnicodeString& Name);
