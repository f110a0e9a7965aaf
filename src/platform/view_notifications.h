#pragma once
// What the rules tell the views when something they show has changed. The
// rules never draw: a view that does not show what changed ignores the call,
// and without views nothing happens at all.

#include <cstdint>
#include <string_view>

namespace veltrana::platform {

class ViewNotifications {
 public:
  virtual ~ViewNotifications() = default;
  // Every map window that shows the hex draws it anew.
  virtual void RedrawHex(int column, int row) = 0;
  // The global map, when it is shown, draws the country anew.
  virtual void ChangeDisplayedCountry(int countryId) = 0;
  // The production planning dialog, when it is open, offers its Recompute
  // button: what it planned on no longer holds.
  virtual void EnableRecompute() = 0;

  // The global map's picture of the units paints the hex in the colour
  // ($00BBGGRR) of the major power with the most units there.
  virtual void UnitsMapHexColor(int /*column*/, int /*row*/, std::uint32_t /*color*/) {}
  // Which major power controls some units changed (a country's controller,
  // a unit's country): the picture of the units colours its hexes anew.
  virtual void UnitsControllersChanged() {}
  // The global map, when it shows the convoy map, draws it anew for the
  // major power (its TMajorCountries ordinal).
  virtual void RedrawConvoyMap(int /*majorPower*/) {}
  // Every map window that shows the hex paints its stack at once.
  virtual void RedrawStack(int /*column*/, int /*row*/) {}
  // The selected map window centres on the hex.
  virtual void CenterOnHex(int /*column*/, int /*row*/) {}
  // Every map window that shows the hex draws its control anew.
  virtual void RedrawHexControl(int /*column*/, int /*row*/) {}
  // The global map's picture of control paints the hex in the colour.
  virtual void ControlMapHexColor(int /*column*/, int /*row*/, std::uint32_t /*color*/) {}
  // The global map's picture of production is coloured anew: the
  // factories' and resources' figures changed in bulk (a production
  // computation, a planning decision).
  virtual void RefreshProductionMap() {}
  // Every map window draws itself anew.
  virtual void InvalidateMaps() {}
  // The global map's picture of the weather paints the hex in the colour
  // of its weather.
  virtual void WeatherMapHexColor(int /*column*/, int /*row*/, std::uint32_t /*color*/) {}
  // Units are being changed (true) or are done (false): the unit list window
  // holds its refresh meanwhile.
  virtual void UnitsChanging(bool /*changing*/) {}
  // The units that may act changed: the main window's previous and next
  // unit commands are fixed, and the selectable-units window refills.
  virtual void FixPreviousNext() {}
  virtual void RefreshSelectableUnits() {}
  // The unit list window, when shown, repaints its units.
  virtual void RepaintUnitList() {}
  // The lend-lease form for air units, when open, shows its lists again.
  virtual void RefreshLendLeaseAir() {}
  // The lending form, when open, fills its list of trade agreements anew.
  virtual void RefreshTradeList() {}
  // The main window moves to the next unit that may act: automatically
  // (when the player asked for it) or at once.
  virtual void AutoCycle() {}
  virtual void GoToNextSelectableUnit() {}
  // The main window sorts its units by whether they may act.
  virtual void SortSelectable() {}
  // A unit's state shown in the unit panels changed.
  virtual void UnitChanged() {}
  // Units changed hexes or boxes: the Units-in-Hex window, the flyout and
  // the naval review details show them anew when they are up.
  virtual void UnitsMoved() {}
  // The historical video of that number plays when the player has them on.
  virtual void PlayHistoricalVideo(int /*number*/) {}
  // The selected map window, if any, centres on the hex when the hex lies
  // outside its visible columns or rows.
  virtual void CenterSelectedMapOn(int /*column*/, int /*row*/) {}
  // The main window's selected hex becomes the hex.
  virtual void SelectHex(int /*column*/, int /*row*/) {}
  // The map windows show hex control, if they do not yet.
  virtual void ShowHexControl() {}
  // The map windows (and the global map) set their cursors anew: what the
  // moving stack may do under the mouse changed.
  virtual void UpdateCursors() {}
  // The map windows show the moving stack anew (off, then on again).
  virtual void ReshowMovingStack() {}
  // The map windows show the picture of the moving stack under the mouse,
  // or stop showing it.
  virtual void ShowMovingStack(bool /*show*/) {}
  // The sound effect that plays, if any, stops.
  virtual void StopSoundEffect() {}
  // A sound effect of the game's sounds ("Click", "TanksMoving"), looping
  // while Loop is set; the player plays it when sound effects are on.
  virtual void PlaySoundEffect(std::string_view /*name*/, bool /*loop*/) {}
  // The Units-in-Hex window, when shown, is no longer locked to its hex.
  virtual void ClearLockedStack() {}
  // The main window shows the local major power's activities left anew.
  virtual void ShowActivities() {}
  // The map windows that follow moves scroll the hex into view.
  virtual void FollowMovedHex(int /*column*/, int /*row*/) {}
};

}  // namespace veltrana::platform
