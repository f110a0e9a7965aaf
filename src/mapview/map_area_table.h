#pragma once
// The table of the open map windows' map areas. Every request of the rules
// to redraw a hex, a stack or all units, to centre the selected map or to
// set the cursors goes through it to the windows that can show it; it knows
// the map area with the focus (SelectedMapArea), the one the moving stack's
// picture follows the mouse in (StackWindow), and the land-combat hex
// shown. It is this computer's view: nothing here is saved or hashed.

#include <vector>

#include "mapview/map_window.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;

class TMapAreaTable {
 public:
  explicit TMapAreaTable(Session& S) : FSession(S) {}

  // Registers the window's map area with the next serial number; removing
  // it also makes it no longer the stack window or the selected one.
  void Add(IMapWindow* Window);
  void Delete(IMapWindow* Window);
  int Count() const { return static_cast<int>(FItems.size()); }
  IMapWindow* GetItem(int Index) const { return FItems[static_cast<std::size_t>(Index)]; }
  // By serial number; -1 when not registered.
  int IndexOf(const IMapWindow* Window) const;

  IMapWindow* SelectedMapArea() const { return FSelectedMapArea; }
  void SetSelectedMapArea(IMapWindow* Value);
  IMapWindow* StackWindow() const { return FStackWindow; }
  // Ignored while the moving stack is empty.
  void SetStackWindow(IMapWindow* Value);
  // The detailed map window under the mouse becomes the stack window.
  void FindStackWindow(const std::vector<IMapWindow*>& DetailedMaps);

  bool ShowMovingStack() const { return FShowMovingStack; }
  void SetShowMovingStack(bool Value);
  // Takes the picture off at its last place and/or draws it at the mouse.
  void DrawMovingStack(bool DoRestore, bool DoDraw);
  TPoint LastPos() const { return FLastPos; }

  // False for a hex off the map; true otherwise, even when no window shows it.
  bool RedrawHex(int Column, int Row);
  bool RedrawHexControl(int Column, int Row) { return RedrawHex(Column, Row); }
  // Paints the hex's stack at once in every window that shows it.
  bool RedrawStack(int Column, int Row);
  void RedrawUnits();
  void Invalidate();
  void Validate();
  void Update();
  void UpdateCursor();
  // Centres the selected map area; (0, 0) and hexes off the map are ignored.
  void CenterOnHex(int Column, int Row);

  TSmallPoint CombatHex() const { return FCombatHex; }
  void SetCombatHex(TSmallPoint Value);

 private:
  // Only a detailed map window that is not minimised takes part in redraws.
  static bool TakesPart(const IMapWindow& W);
  bool MovingStackEmpty() const;
  // Every registered map area, in index order.
  void ForEach(void (IMapWindow::*Call)());

  Session& FSession;
  std::vector<IMapWindow*> FItems;
  IMapWindow* FSelectedMapArea = nullptr;
  IMapWindow* FStackWindow = nullptr;
  TSmallPoint FCombatHex{-1, -1};
  TPoint FLastPos{-1000, -1000};
  bool FShowMovingStack = false;
};

}  // namespace veltrana
