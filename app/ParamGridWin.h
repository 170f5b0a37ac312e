// A small two-column cell table window that serves the parameter table
// interface until the library grid takes its place: a fixed header row, cells
// with a background gradient, a current cell, an inplace text editor or
// drop-down list, validation with a refusal balloon, and a vertical scroll bar.
#pragma once

#include <map>
#include <vector>

#include "app/ParamTableIntf.h"
#include "vcl/WinApi.h"

class TParamGridWin : public IParamTable {
 public:
  TParamGridWin(HWND Parent, int Left, int Top, int Width, int Height, HFONT Font, HFONT BoldFont);
  ~TParamGridWin() override;
  TParamGridWin(const TParamGridWin&) = delete;
  TParamGridWin& operator=(const TParamGridWin&) = delete;

  // IParamTable
  UnicodeString GetCells(int ACol, int ARow) const override;
  void SetCells(int ACol, int ARow, const UnicodeString& Value) override;
  int GetRowCount() const override { return static_cast<int>(FCells.size()); }
  void SetRowCount(int Value) override;
  int GetRow() const override { return FRow; }
  void SetRow(int Value) override;
  int GetCol() const override { return FCol; }
  void SetCol(int Value) override;
  void SetColorsTo(int ACol, int ARow, int32_t AColor) override;
  bool GetEditing() const override { return FEditing; }
  void SetEditing(bool Value) override { FEditing = Value; }
  bool GetEnabled() const override { return IsWindowEnabled(FHandle) != FALSE; }
  void ClearComboString() override { FComboItems.clear(); }
  void AddComboString(const UnicodeString& Item) override { FComboItems.push_back(Item); }
  void SetInvalidEntryTitle(const UnicodeString& Value) override { FInvalidTitle = Value; }
  void SetInvalidEntryText(const UnicodeString& Value) override { FInvalidText = Value; }
  UnicodeString GetInvalidEntryTitle() const override { return FInvalidTitle; }
  UnicodeString GetInvalidEntryText() const override { return FInvalidText; }

  HWND Handle() const { return FHandle; }
  int32_t GetColorsTo(int ACol, int ARow) const;
  // The open inplace editor (an edit or a drop-down list), nullptr when none.
  HWND EditorHandle() const { return FEditorOpen ? FEditor : nullptr; }
  bool EditorIsList() const { return FEditorOpen && FEditorIsList; }
  // Starts editing the current cell as a user would (F2).
  void ShowEditor();
  // Ends the open edit as Enter does; false when the value was refused.
  bool EndEdit();
  void CancelEdit();
  // The refusal balloon's window and whether it shows.
  HWND BalloonHandle() const { return FBalloon; }
  bool BalloonVisible() const { return FBalloonShown; }
  TRect CellRect(int ACol, int ARow) const;
  int TopRow() const { return FTopRow; }
  void SetColWidths(int c, int w) { FColWidths[c] = w; }

  static constexpr int32_t ActiveCellColor = 0xEACAB6;

 private:
  static LRESULT CALLBACK WndProcStatic(HWND h, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK EditorProc(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR data);
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp);
  void Paint(HDC dc);
  void PaintCell(HDC dc, int c, int r, const RECT& rc);
  int VisibleRows() const;
  void UpdateScroll();
  void ScrollTo(int top);
  void MakeVisible(int r);
  void MoveTo(int c, int r);
  bool HitTest(int x, int y, int& c, int& r) const;
  void ShowBalloon();
  void HideBalloon();
  void InvalidateCell(int c, int r);

  HWND FHandle = nullptr;
  HWND FEditor = nullptr;
  HWND FEdit = nullptr, FList = nullptr;
  HWND FBalloon = nullptr;
  bool FBalloonShown = false;
  bool FEditorOpen = false, FEditorIsList = false;
  int FEditCol = 1, FEditRow = 1;
  UnicodeString FEditOldText;
  bool FInEndEdit = false;
  HFONT FFont, FBoldFont;
  std::vector<std::vector<UnicodeString>> FCells;
  std::map<std::pair<int, int>, int32_t> FColorsTo;
  std::vector<UnicodeString> FComboItems;
  UnicodeString FInvalidTitle, FInvalidText;
  int FColWidths[2] = {367, 100};
  int FHeaderHeight = 22, FRowHeight = 22;
  int FRow = 1, FCol = 0, FTopRow = 1;
  bool FEditing = true;
  bool FClickOnCurrent = false;
};
