// The mini-HTML renderer and the text operations on the same markup.
//
// HTMLDrawEx lays a marked-up text out line by line inside a rectangle and,
// depending on its flags, draws it, only measures it, or hit-tests a point
// against it. The markup utilities strip, highlight, escape and edit the
// <CONTROL> tags of such texts without drawing them.
#pragma once

#include <functional>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"

class TCustomImageList;
class THTMLPictureCache;
class TPictureContainer;

namespace RazHTMLE {

// ---- Module settings (read by every call) --------------------------------

// Character that encloses attribute values in tags.
extern wchar_t RAZ_ATTR_DELIM;
// True: a CR in the text is a line break; false: a CR is a blank.
extern bool RAZ_KEEP_LINEBREAKS;
// Background and font colour of <HI> text.
extern TColor HTMLHighlightColor;
extern TColor HTMLHighlightTextColor;
// Windows XP or later; set at start-up.
extern bool IsWinXP;
void SetWinXP();
void SetHighLightColors(TColor AColor, TColor ATextColor);

// ---- Pictures --------------------------------------------------------------
// The renderer reaches the picture container and the picture cache through
// these hooks. They are filled with the picture unit's own functions the first
// time they are asked for (no start-up code, so the order in which units are
// linked does not matter); a caller may replace them, and a hook left empty
// finds no picture (size 0 x 0).
struct TRazPictureInfo {
  int Width = 0, Height = 0;          // the picture's own size
  bool Animated = false;              // an animated picture with more than one frame
  int MaxWidth = 0, MaxHeight = 0;    // largest frame (animated pictures)
  int FrameX = 0, FrameY = 0;         // offset of the current frame (animated pictures)
};
struct TRazPictureHooks {
  // A named picture of the container, or nullptr. The result is opaque to
  // the renderer and handed back to Info and Draw.
  std::function<void*(TPictureContainer* pc, const UnicodeString& name)> FindInContainer;
  // The cache's picture for an address; when the cache has none, a picture is
  // added and loaded synchronously first.
  std::function<void*(THTMLPictureCache* ic, const UnicodeString& url)> FindInCache;
  // False for an empty picture.
  std::function<bool(void* pic, TRazPictureInfo& info)> Info;
  // Draws the picture into dest on dc; stretch is true when the tag gave a size.
  std::function<void(void* pic, HDC dc, const TRect& dest, bool stretch)> Draw;
};
TRazPictureHooks& PictureHooks();

// ---- The renderer ---------------------------------------------------------
// Device-context form: the font, brush and text colour selected into the DC
// are the starting style. BidiMode: 0 left to right, 1 right to left, 2 right to left without
// alignment, 3 right to left reading only (the class library's order).
bool HTMLDrawEx(HDC Canvas, const UnicodeString& s, const TRect& fr, HIMAGELIST FImages, int XPos,
                int YPos, int FocusLink, int HoverLink, int ShadowOffset, bool CheckHotSpot,
                bool CheckHeight, bool Print, bool Selected, bool Blink, bool HoverStyle,
                bool WordWrap, bool Down, const UnicodeString& DownID, double ResFactor,
                TColor URLColor, TColor HoverColor, TColor HoverFontColor, TColor ShadowColor,
                UnicodeString& AnchorVal, UnicodeString& StripVal, UnicodeString& FocusAnchor,
                UnicodeString& AnchorHint, int& XSize, int& YSize, int& HyperLinks,
                int& MouseLink, TRect& HoverRect, TRect& ControlRect, UnicodeString& CID,
                UnicodeString& CV, UnicodeString& CT, THTMLPictureCache* ic,
                TPictureContainer* pc, HWND WinHandle, int BidiMode);

// Canvas form: the canvas's font, pen and brush are the starting style and
// are restored on return.
bool HTMLDrawEx(TCanvas* Canvas, const UnicodeString& s, const TRect& fr, TCustomImageList* FImages,
                int XPos, int YPos, int FocusLink, int HoverLink, int ShadowOffset, bool CheckHotSpot,
                bool CheckHeight, bool Print, bool Selected, bool Blink, bool HoverStyle,
                bool WordWrap, bool Down, const UnicodeString& DownID, double ResFactor,
                TColor URLColor, TColor HoverColor, TColor HoverFontColor, TColor ShadowColor,
                UnicodeString& AnchorVal, UnicodeString& StripVal, UnicodeString& FocusAnchor,
                UnicodeString& AnchorHint, int& XSize, int& YSize, int& HyperLinks,
                int& MouseLink, TRect& HoverRect, TRect& ControlRect, UnicodeString& CID,
                UnicodeString& CV, UnicodeString& CT, THTMLPictureCache* ic,
                TPictureContainer* pc, HWND WinHandle, TBiDiMode BidiMode);

// ---- Supporting routines ---------------------------------------------------
// True when the system locale is a Middle-East one (Arabic, Hebrew, Farsi,
// Urdu), where right-to-left bidirectional modes take effect. Replaceable, so
// right-to-left layout can be tried on any system.
extern bool (*SysLocaleMiddleEast)();
// Right-to-left mode on a Middle-East system: the horizontal alignment flips
// and DT_RTLREADING is added.
UINT DrawTextBidimodeFlags(UINT DrawStyle, int BidiMode);
UnicodeString DBTagStrip(UnicodeString s);
UnicodeString CRLFStrip(const UnicodeString& s, bool Break);
bool TagReplaceString(const UnicodeString& Srch, const UnicodeString& Repl, UnicodeString& Dest);
int IPos(const UnicodeString& su, const UnicodeString& s);
int IStrToInt(const UnicodeString& s);
TColor Text2Color(const UnicodeString& s);
TColor Hex2Color(const UnicodeString& s);
// Rotated text: selects a font like the current one turned by Angle degrees;
// EndRotated selects the previous font back and deletes the rotated one.
void StartRotated(HDC Canvas, int Angle);
void EndRotated(HDC Canvas);

// Entity table shared by the renderer and FixMarkup/UnFixMarkup.
struct TRazEntity {
  const wchar_t* Name;
  wchar_t Char;
};
extern const TRazEntity HTMLEntities[51];

// ---- Markup utilities -----------------------------------------------------
UnicodeString HTMLStrip(UnicodeString s);
UnicodeString HTMLStripAll(const UnicodeString& s);
UnicodeString HiLight(UnicodeString s, UnicodeString h, UnicodeString tag, bool DoCase,
                      bool FullText);
UnicodeString UnHiLight(UnicodeString s, UnicodeString tag);
UnicodeString FixMarkup(const UnicodeString& su, bool SpecialChars = true);
// FixMarkup's text into To (its room kept from call to call).
void FixMarkupTo(const UnicodeString& su, bool SpecialChars, UnicodeString& To);
UnicodeString UnFixMarkup(const UnicodeString& su, bool SpecialChars = true);
UnicodeString FixNonBreaking(const UnicodeString& su);
UnicodeString ConvertToPassword(const UnicodeString& s);
int VarIPos(const UnicodeString& su, const UnicodeString& s, int& Res);
bool HasHTMLControl(const UnicodeString& HTML);
UnicodeString GetNextControlID(const UnicodeString& HTML, const UnicodeString& ControlID);
bool GetControlValue(const UnicodeString& HTML, const UnicodeString& ControlID,
                     UnicodeString& ControlValue);
UnicodeString GetControlProp(const UnicodeString& HTML, const UnicodeString& ControlID);
int GetControlMaxLen(const UnicodeString& HTML, const UnicodeString& ControlID);
bool SetControlValue(UnicodeString& HTML, const UnicodeString& ControlID,
                     const UnicodeString& ControlValue);
UnicodeString ClearRadioControls(const UnicodeString& HTML);

// ---- Images and form controls ---------------------------------------------
void ParseControl(const UnicodeString& Tag, UnicodeString& ControlType, UnicodeString& ControlID,
                  UnicodeString& ControlValue, UnicodeString& ControlWidth,
                  UnicodeString& ControlHeight, UnicodeString& ControlProp,
                  UnicodeString& ControlLen);
// Size of the system icon of a path (or of an icon index given as a number).
TSize SysImage(HDC Canvas, int x, int y, const UnicodeString& APath, bool large, bool draw,
               bool print, double resfactor);
// Draws a bitmap stretched into DestRect through a device-independent bitmap.
void PrintBitmap(HDC Canvas, const TRect& DestRect, HBITMAP Bitmap);

}  // namespace RazHTMLE
