// The one place that includes the Windows headers. Everything else includes
// this file instead of <windows.h>, so the macros whose names collide with the
// component model's method names are gone everywhere.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef STRICT
#define STRICT
#endif
#include <windows.h>
#include <windowsx.h>
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <shlwapi.h>
#include <ole2.h>
#include <oleauto.h>
#include <olectl.h>
#include <richedit.h>
#include <uxtheme.h>
#include <vssym32.h>

#undef DrawText
#undef TextOut
#undef GetObject
#undef SendMessage
#undef PostMessage
#undef MessageBox
#undef CreateWindow
#undef LoadBitmap
#undef LoadIcon
#undef LoadCursor
#undef LoadImage
#undef GetClassName
#undef DeleteFile
#undef CopyFile
#undef MoveFile
#undef FindText
#undef DrawState
#undef CreateFont
#undef GetCharWidth
#undef ReplaceText
#undef GetMessage
#undef Yield
#undef CreateDialog
#undef GetCurrentTime
#undef GetUserName
#undef GetComputerName
#undef StartDoc
#undef GetProp
#undef SetProp
#undef RemoveProp
#undef EnumFonts
#undef CreateMutex
#undef CreateEvent
#undef GetFileAttributes
#undef FindWindow
#undef RegisterClass
#undef UnregisterClass
#undef GetTextMetrics
#undef ExtractIcon
#undef CreateFile
#undef FormatMessage
#undef GetModuleFileName
#undef GetVersion
#undef GetKeyboardLayoutName
#undef DrawTextEx
#undef SetPort
#undef GetFreeSpace
#undef StrToInt
#undef RegisterClipboardFormat
#undef GetNextSibling
#undef CreateDC
#undef ShellExecute
