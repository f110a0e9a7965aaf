/*
 * Works out a layout's starting values by arithmetic on the desktop rectangle and the main
 * window's height; it opens no window. NewScreenLayout fills one record after another and leaves
 * the detailed maps empty, while DefaultDetailedMap builds such a record separately. Records not
 * set here keep their member defaults, so they count as not existing.
 */
#include "mapview/screen_layout.h"

#include <algorithm>

#include "tables/file_names.h"

namespace veltrana {

std::string LayoutNameOf(const std::string& FileName) {
  return FileNameUpToFirstPeriod(FileName);
}

TScreenLayout NewScreenLayout(const std::string& FileName, const TLayoutScreen& Screen) {
  TScreenLayout L;
  L.SLName = LayoutNameOf(FileName);
  const std::int32_t left = Screen.DesktopLeft;
  const std::int32_t top = Screen.DesktopTop;
  const std::int32_t width = Screen.DesktopWidth;
  const std::int32_t height = Screen.DesktopHeight;
  L.MainFor.ForPos = {true, true, 0, 0};
  // Exists but starts hidden. With a desktop left of -1920 and width of 3840, Left is -1920 + 1670
  // = -250.
  L.GlobalMapFor.ForPos = {true, false, left + (width - 500) / 2,
                           top + Screen.MainHeight + (height - 300) / 2};
  L.GlobalMapFor.ForSize = {500, 300};
  L.GlobalMapFor.DoubleSize = true;
  L.UnitPanelFor.ForPos = {true, true, left + width - 456, top + Screen.MainHeight};
  L.UnitPanelFor.ForSize = {456, 330};
  // The set-up tray lies along the desktop's bottom edge, across it: inside
  // the desktop wherever its top and left edges are.
  L.SetupFor.ForPos = {false, false, left, top + height - 215};
  L.SetupFor.ForSize = {width, 215};
  L.ScreenLayoutsFor.ForPos = {true, true, left + width - 220, top + Screen.MainHeight + 330};
  // Every power's list gets the same place, 300 below the layout list's top.
  for (TMapViewList& list : L.MapViewsFor) {
    list.ForPos = {true, true, left + width - 220, top + Screen.MainHeight + 630};
  }
  return L;
}

TDetailedMap DefaultDetailedMap(const TLayoutScreen& Screen, TSmallPoint Capital) {
  TDetailedMap D;
  D.ForPos = {true, true, 0, Screen.MainHeight};
  // Only the width has a floor: an 800 by 600 desktop with a main height of 100 gives 1024 by 500.
  D.ForSize = {std::max(Screen.DesktopWidth, 1024), Screen.DesktopHeight - Screen.MainHeight};
  TMapSettings& s = D.DMMapSettings;
  s.MSCenterHex = Capital;
  s.MSZoom = 4;
  s.MSResolution = TUnitResolution::urHigh;
  s.MSHexControl = false;
  s.MSText = true;
  s.MSUnits = true;
  s.MSMoves = false;
  s.MSRailLines = true;
  s.MSWeather = false;
  s.MSWeatherZones = false;
  return D;
}

}  // namespace veltrana
