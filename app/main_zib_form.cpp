// The main window: its controls, menu and the commands they start.
#include "app/AppDialogs.h"
#include "app/AppRtl.h"
#include "app/LabeledEdit.h"
#include "app/ParamGridWin.h"
#include "app/algFunctionen.h"
#include "app/info_zib.h"
#include "app/main_zib.h"

namespace {

const wchar_t* const kMainClass = L"TForm_Main_zib";

HWND MakeLabel(HWND parent, const wchar_t* text, int x, int y, HFONT font) {
  HDC dc = GetDC(parent);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE s{};
  GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &s);
  SelectObject(dc, old);
  ReleaseDC(parent, dc);
  HWND h = CreateWindowExW(0, L"STATIC", text, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, x, y, s.cx + 2, s.cy,
                           parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return h;
}

}  // namespace

TForm_Main_zib::TForm_Main_zib() {
  HINSTANCE inst = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  if (!GetClassInfoExW(inst, kMainClass, &wc)) {
    wc = WNDCLASSEXW{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = WndProcStatic;
    wc.hInstance = inst;
    wc.hIcon = LoadIconW(inst, L"MAINICON");
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kMainClass;
    RegisterClassExW(&wc);
  }
  FFont = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
  FBoldFont = CreateFontW(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");

  MainMenu1 = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenuW(file, MF_STRING, cmVorlageoeffnen, L"Open XML template");
  AppendMenuW(file, MF_STRING, cmParametersatzoeffnen, L"Open parameter set");
  AppendMenuW(file, MF_STRING, cmParametersatzspeichern1, L"Save parameter set");
  AppendMenuW(file, MF_STRING, cmbeenden1, L"End");
  HMENU info = CreatePopupMenu();
  AppendMenuW(info, MF_STRING, cmHilfe1, L"Help");
  AppendMenuW(info, MF_STRING, cmanzeigen1, L"about QVK_rOrovozeri");
  AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"File");
  AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(info), L"Info");

  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  RECT r{0, 0, 489, 395};
  AdjustWindowRectEx(&r, style, TRUE, 0);
  FHandle = CreateWindowExW(0, kMainClass, L"QVK_rOrovozeri", style, CW_USEDEFAULT, CW_USEDEFAULT, r.right - r.left,
                            r.bottom - r.top, nullptr, MainMenu1, inst, this);

  Tabelle1 = new TParamGridWin(FHandle, 0, 0, 489, 249, FFont, FBoldFont);
  Label1 = MakeLabel(FHandle, L"Tool information:", 2, 259, FFont);
  Edit_Tooltip = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"-", WS_CHILD | WS_VISIBLE | ES_READONLY | ES_AUTOHSCROLL,
                                 0, 275, 486, 21, FHandle, nullptr, inst, nullptr);
  SendMessageW(Edit_Tooltip, WM_SETFONT, reinterpret_cast<WPARAM>(FFont), FALSE);
  Label3 = MakeLabel(FHandle, L"Parameter set description", 3, 302, FFont);
  Label_Comment = CreateWindowExW(0, L"STATIC", L"-", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 2, 318, 480, 14,
                                  FHandle, nullptr, inst, nullptr);
  SendMessageW(Label_Comment, WM_SETFONT, reinterpret_cast<WPARAM>(FFont), FALSE);
  ComboBox_Format = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 220, 348,
                                    49, 120, FHandle, reinterpret_cast<HMENU>(static_cast<intptr_t>(cmComboBox_Format)),
                                    inst, nullptr);
  SendMessageW(ComboBox_Format, WM_SETFONT, reinterpret_cast<WPARAM>(FFont), FALSE);
  SendMessageW(ComboBox_Format, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"DEC"));
  SendMessageW(ComboBox_Format, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"HEX"));
  SendMessageW(ComboBox_Format, CB_SETCURSEL, 0, 0);
  Edit_CRC = new TLabeledEdit(FHandle, 275, 348, 121, 21, FFont, FBoldFont, L"F_dOro_CRC", lpAbove);
  Edit_CRC->SetReadOnly(true);
  Button_berechnen = CreateWindowExW(0, L"BUTTON", L"Generate CRC", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 402, 344, 76,
                                     25, FHandle, reinterpret_cast<HMENU>(static_cast<intptr_t>(cmButton_berechnen)),
                                     inst, nullptr);
  SendMessageW(Button_berechnen, WM_SETFONT, reinterpret_cast<WPARAM>(FFont), FALSE);
  StatusBar = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 376, 489, 19, FHandle, nullptr, inst,
                              nullptr);
  SendMessageW(StatusBar, WM_SETFONT, reinterpret_cast<WPARAM>(FFont), FALSE);
  int parts[1] = {-1};
  SendMessageW(StatusBar, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(parts));
  SetStatusText(L"Open XML template!");

  Tool = new TParamTool(*Tabelle1, *Edit_CRC, *this);
  FormCreate();
}

TForm_Main_zib::~TForm_Main_zib() {
  delete Tool;
  Tool = nullptr;
  delete Tabelle1;
  Tabelle1 = nullptr;
  delete Edit_CRC;
  Edit_CRC = nullptr;
  if (FHandle && IsWindow(FHandle)) {
    SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
    DestroyWindow(FHandle);
  }
  DeleteObject(FFont);
  DeleteObject(FBoldFont);
}

void TForm_Main_zib::FormCreate() {
  // Looked up by the program's own file name, not by the running path.
  TalgFunc::GetFileInfo(FileName_zib, FileVers_zib, L"QVK_rOrovozeri.exe");
  if (!TalgFunc::IsWow64()) {
    bool ok = false;
    try {
      ok = RegistryProbe ? RegistryProbe() : TalgFunc::ProbeRegistry();
    } catch (...) {
      ok = false;
    }
    if (ok) {
      RegFehler = 0;
    } else {
      AppDialogs::MessageBox(FHandle, L"Windowsregistry acces Error", L"Fehler", MB_OK | MB_ICONERROR);
      RegFehler = 1;
    }
  }
}

void TForm_Main_zib::Show() {
  ShowWindow(FHandle, SW_SHOW);
  UpdateWindow(FHandle);
  FormShow();
}

void TForm_Main_zib::FormShow() {
  if (RegFehler == 1) Close();
}

void TForm_Main_zib::Close() {
  if (FHandle) PostMessageW(FHandle, WM_CLOSE, 0, 0);
}

void TForm_Main_zib::beenden1Click() { Close(); }

void TForm_Main_zib::anzeigen1Click() {
  if (Form_Info_zib) Form_Info_zib->ShowModal();
}

void TForm_Main_zib::Hilfe1Click() { Tool->Hilfe1Click(); }

// ---------------------------------------------------------------------------
// IParamWindow

void TForm_Main_zib::ShowMsg(const UnicodeString& Text, TParamMsgKind Kind) {
  switch (Kind) {
    case pmkInformation:
      AppDialogs::MessageBox(FHandle, Text, L"Informationen", MB_OK | MB_ICONINFORMATION);
      break;
    case pmkError:
      AppDialogs::MessageBox(FHandle, Text, L"Fehler", MB_OK | MB_ICONERROR);
      break;
    default:
      AppDialogs::MessageBox(FHandle, Text, AppDialogs::ApplicationTitle, MB_OK);
  }
}

void TForm_Main_zib::ShowException(const Exception& E) { AppDialogs::ShowException(FHandle, E); }

bool TForm_Main_zib::ExecuteOpenTemplate(const UnicodeString& InitialDir, UnicodeString& FileName) {
  AppDialogs::TFileDialogRequest req{false, L"rOrovozeri-Template (.xml)|*.xml;", L".xml", InitialDir};
  return AppDialogs::ExecuteFileDialog(FHandle, req, FileName);
}

bool TForm_Main_zib::ExecuteOpenParameterSet(const UnicodeString& InitialDir, UnicodeString& FileName) {
  AppDialogs::TFileDialogRequest req{false, L"rOrovozeri-Parameters (.xml)|*.xml;", L"", InitialDir};
  return AppDialogs::ExecuteFileDialog(FHandle, req, FileName);
}

bool TForm_Main_zib::ExecuteSave(const UnicodeString& InitialDir, UnicodeString& FileName) {
  AppDialogs::TFileDialogRequest req{true, L"rOrovozeri (.xml)|*.xml", L".xml", InitialDir};
  return AppDialogs::ExecuteFileDialog(FHandle, req, FileName);
}

bool TForm_Main_zib::InputBox(const UnicodeString& ACaption, const UnicodeString& APrompt, UnicodeString& Value) {
  return AppDialogs::InputBox(FHandle, ACaption, APrompt, Value);
}

void TForm_Main_zib::SetStatusText(const UnicodeString& Value) {
  SendMessageW(StatusBar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(Value.c_str()));
}

void TForm_Main_zib::SetCaption(const UnicodeString& Value) { SetWindowTextW(FHandle, Value.c_str()); }

void TForm_Main_zib::SetTooltipText(const UnicodeString& Value) { SetWindowTextW(Edit_Tooltip, Value.c_str()); }

void TForm_Main_zib::SetCommentText(const UnicodeString& Value) { SetWindowTextW(Label_Comment, Value.c_str()); }

UnicodeString TForm_Main_zib::GetFormatText() const { return WindowText(ComboBox_Format); }

// ---------------------------------------------------------------------------
// Messages

void TForm_Main_zib::Command(int id, int code) {
  try {
    switch (id) {
      case cmVorlageoeffnen: Tool->VorlageoeffnenClick(); break;
      case cmParametersatzoeffnen: Tool->ParametersatzoeffnenClick(); break;
      case cmParametersatzspeichern1: Tool->Parametersatzspeichern1Click(); break;
      case cmbeenden1: beenden1Click(); break;
      case cmHilfe1: Hilfe1Click(); break;
      case cmanzeigen1: anzeigen1Click(); break;
      case cmButton_berechnen:
        if (code == BN_CLICKED) Tool->Button_berechnenClick();
        break;
      case cmComboBox_Format:
        if (code == CBN_SELCHANGE) Tool->ComboBox_FormatClick();
        break;
    }
  } catch (const Exception& e) {
    ShowException(e);
  } catch (const std::exception& e) {
    ShowException(Exception(Utf8ToWide(e.what())));
  }
}

LRESULT CALLBACK TForm_Main_zib::WndProcStatic(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<TForm_Main_zib*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->FHandle = h;
  }
  auto* self = reinterpret_cast<TForm_Main_zib*>(GetWindowLongPtrW(h, GWLP_USERDATA));
  return self ? self->WndProc(msg, wp, lp) : DefWindowProcW(h, msg, wp, lp);
}

LRESULT TForm_Main_zib::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      Command(LOWORD(wp), HIWORD(wp));
      return 0;
    case WM_CTLCOLORSTATIC:
      // Read-only edits keep the window colour; labels take the face colour.
      if (reinterpret_cast<HWND>(lp) == Edit_Tooltip || (Edit_CRC && reinterpret_cast<HWND>(lp) == Edit_CRC->Handle())) {
        SetBkColor(reinterpret_cast<HDC>(wp), GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
      }
      break;
    case WM_CLOSE:
      DestroyWindow(FHandle);
      return 0;
    case WM_DESTROY:
      if (QuitOnClose) PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY: {
      HWND h = FHandle;
      FHandle = nullptr;
      return DefWindowProcW(h, msg, wp, lp);
    }
  }
  return DefWindowProcW(FHandle, msg, wp, lp);
}
