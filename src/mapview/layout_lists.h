#pragma once
// The two small list windows, always on top: the screen-layout list ("S L",
// LayoutListModel), the current layout first, whose other rows load their
// layout at a left click; and the map-view list ("M V", MapViewListModel),
// the deciding power's views, a left click showing the selected view in
// the map window in use and the arrow keys reordering them. Their pop-up
// menus save, restore, add, redefine, rename, reorder and remove; every
// change to a list is written back at once into the current layout's file,
// which carries both lists. And the View menu's six commands that list,
// save and retrieve layouts and views.
//
// View state only: nothing of it is saved in a game, hashed or sent. Files
// are written through the file store's Replace, a rename as a read, a
// Replace of the new file and a removal of the old, so a failed write keeps
// the old file and is reported with its name.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "countries/unit_colors.h"
#include "mapview/screen_layout.h"

namespace veltrana {

class Session;
class TMapWindowHost;

// One row: a name, as its label shows it.
struct TListRow {
  std::string Caption;
  bool Bold = false;
  bool Underlined = false;
  friend bool operator==(const TListRow&, const TListRow&) = default;
};

// The view of a list window: it shows or hides itself, and takes the
// model's rows, size and place when told.
class TListWindowView {
 public:
  virtual ~TListWindowView() = default;
  virtual void SetVisible(bool Value) = 0;
  virtual void Changed() = 0;
};

enum class TListKey : std::uint8_t { Up, Down, Other };

// What both windows share: rows, place, size, colours and the view.
class TListWindowModel {
 public:
  TListWindowModel(Session& S, std::string Caption, int Left, int Top);
  virtual ~TListWindowModel();
  TListWindowModel(const TListWindowModel&) = delete;
  TListWindowModel& operator=(const TListWindowModel&) = delete;

  Session& Owner() const { return FSession; }
  const std::string Caption;
  int Left = 0;
  int Top = 0;
  int Width = 220;
  int Height = 60;
  bool Visible = false;
  std::vector<TListRow> Rows;
  // The height of one row; every row is as wide as the widest.
  int RowHeight = 10;
  int RowWidth = 220;
  // The rows' font colour ($00BBGGRR).
  TColor FontColour = 0;
  // The size a label takes for a text (bold or not); the view measures
  // with its font, tests with a plain rule.
  std::function<TFormSize(const std::string&, bool)> Measure;
  TListWindowView* View = nullptr;
  TMapWindowHost* Host = nullptr;

  // Shown: placed from the current layout's record, rebuilt, shown.
  void Show();
  // Closing only hides the window.
  void Close();
  // The player resized the window: the width is held in its bounds.
  void Resized(int NewWidth);
  virtual void RefreshRows() = 0;
  // The mouse on row Row (-1: the window's background).
  virtual void MouseEnter(int Row) = 0;
  virtual void MouseLeave(int Row) = 0;
  virtual void MouseMove(int /*Row*/) {}
  virtual void MouseDown(int Row, bool Left, int ScreenX, int ScreenY) = 0;
  virtual void KeyDown(TListKey /*Key*/, bool /*Ctrl*/) {}
  // The window's help text, written for this program.
  virtual std::string HelpText() const = 0;

 protected:
  // Rows made from the names (empty ones left out), the window 220 by 60
  // until the caller sizes it; answers the widest row.
  int BuildRows(const std::vector<std::string>& Names);
  void SizeToRows(int Widest, int MaxWidth);
  void Notify();
  virtual const TFormPostion* LayoutPlace() const = 0;
  virtual int MinWidth() const { return 220; }
  virtual int MaxWidth() const { return 1 << 20; }

 private:
  Session& FSession;
};

class LayoutListModel : public TListWindowModel {
 public:
  explicit LayoutListModel(Session& S);
  std::string SelectedSL;
  std::string OtherSL;
  int OtherPosition = 0;
  bool BusyUpdating = false;

  void RefreshRows() override { RefreshListDisplay(); }
  void RefreshListDisplay();
  void MouseEnter(int Row) override;
  void MouseLeave(int Row) override;
  void MouseDown(int Row, bool Left, int ScreenX, int ScreenY) override;
  // A command of the pop-up menus, by its item's name.
  void Command(const std::string& Name);
  std::string HelpText() const override;

 private:
  const TFormPostion* LayoutPlace() const override;
  void LoadPressed();
  void Rename();
  void Add();
  void Delete();
  void ChangePosition(int N);
};

class MapViewListModel : public TListWindowModel {
 public:
  explicit MapViewListModel(Session& S);
  bool MouseEnterEnabled = true;
  int PopPosition = 0;
  std::string PopView;
  int SelectedPosition = 0;
  std::string SelectedView;

  void RefreshRows() override { RefreshListDisplay(false); }
  void RefreshListDisplay(bool KeepSelectedView);
  void MouseEnter(int Row) override;
  void MouseLeave(int Row) override;
  void MouseMove(int Row) override;
  void MouseDown(int Row, bool Left, int ScreenX, int ScreenY) override;
  void KeyDown(TListKey Key, bool Ctrl) override;
  void Command(const std::string& Name);
  std::string HelpText() const override;

 private:
  const TFormPostion* LayoutPlace() const override;
  int MaxWidth() const override { return 256; }
  void Select(int Row);
  void Restore();
  void Redefine();
  void Rename();
  void Delete();
};

// The windows, made (hidden) when absent; null while none is made.
LayoutListModel& CreateLayoutList(Session& S);
MapViewListModel& CreateMapViewList(Session& S);
LayoutListModel* LayoutListOf(Session& S);
MapViewListModel* MapViewListOf(Session& S);
// Frees both windows (the end of a game).
void FreeLayoutLists(Session& S);

// The current layout's file ("<SLName>.SLY" in MapViewsFolder) written
// with the windows as they stand; nothing without a current layout.
void WriteCurrentLayoutFile(Session& S);

// The View menu's commands; each does nothing while the game is busy.
void ShowScreenLayoutsExecute(Session& S);
void ASaveScreenLayoutExecute(Session& S);
void ARestoreScreenLayoutExecute(Session& S);
void ShowMapViewsExecute(Session& S);
void ASaveMapViewExecute(Session& S);
void ARestoreMapViewExecute(Session& S);

namespace layout_list_ids {
inline constexpr const char* kMoveFailed = "layout_list.move_failed";
}  // namespace layout_list_ids

}  // namespace veltrana
