/*
 * Works out where each window of a new game stands, from the monitor rectangles and the height of
 * the main window. The number of monitors selects the path: one screen is placed by width, while
 * two to four are first given roles (main, map, list, globe) by size, and the placing functions
 * then write positions into the layout. Each placing function returns the point where the map-view
 * lists go. The visibility flags and fixed sizes are written last, for every path that got that
 * far; when no monitor is usable, the build ends early with a message.
 */
#include "mapview/default_screen_layout.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "world/hex_area_geometry.h"

namespace veltrana {

namespace {

using platform::MonitorRect;
using enum TMajorCountries;

// --- The map-view names ------------------------------------------------------------

struct TViewNames {
  TScenarioType Scenario;
  // The power, or none for the common list of the scenario's other powers.
  std::optional<TMajorCountries> Power;
  std::vector<std::string> Names;
};

// Built once, on the first call, and returned by reference; the rows are searched by scenario and
// power.
const std::vector<TViewNames>& ViewNameRows() {
  static const std::vector<TViewNames> rows{
      {TScenarioType::scBarbarossa,
       mcGermany,
       {"Army Group Center", "Army Group North", "Army Group South", "Baltic Sea", "Berlin",
        "Black Sea", "Brest-Litovsk", "Budapest", "Central Front", "Danzig", "East Prussia", "Kiev",
        "Leningrad", "Lvov", "Moscow", "Murmansk", "Northern Front", "Odessa", "Overview", "Poland",
        "Rostov", "Rumania", "Smolensk", "Southern Front", "Vitebsk"}},
      {TScenarioType::scBarbarossa,
       mcUSSR,
       {"Baltic Sea", "Black Sea", "Central Front", "Germany", "Kiev", "Kursk", "Leningrad",
        "Minsk", "Moscow", "Murmansk", "Northern Front", "Odessa", "Overview", "Perm", "Poland",
        "Pripet Marshes", "Riga", "Rostov", "Rumania", "Sevastapol", "Smolensk", "Southern Front",
        "Stalingrad", "Ukraine", "Vilna"}},
      {TScenarioType::scDayOfInfamy, std::nullopt, {"North Manchuria", "Sian", "Vladivostok"}},
      {TScenarioType::scGlobalWar,
       mcCommonwealth,
       {"Aden", "Arabian Sea", "Bay of Biscay", "Calcutta", "Cape St Vincent", "Faeroes Gap",
        "Gibraltar", "India Southern", "London", "South Africa", "Suez"}},
  };
  return rows;
}

// The powers each scenario gives a list of its own; the others share the
// scenario's common list.
TMajorCountrySet OwnListPowers(TScenarioType S) {
  auto set = [](std::initializer_list<TMajorCountries> powers) {
    TMajorCountrySet s = 0;
    // One bit per power, at the position of its enum value; DefaultMapViewNames tests the set the
    // same way.
    for (TMajorCountries p : powers) s |= static_cast<TMajorCountrySet>(1u << static_cast<int>(p));
    return s;
  };
  switch (S) {
    case TScenarioType::scBarbarossa:
      return set({mcGermany, mcUSSR});
    case TScenarioType::scGuadalcanal:
      return set({mcCommonwealth, mcUnitedStates});
    case TScenarioType::scFascistTide:
      return set({mcGermany, mcItaly, mcCommonwealth, mcFrance, mcUnitedStates});
    case TScenarioType::scDayOfInfamy:
      return set({mcJapan, mcChina, mcCommonwealth, mcFrance, mcUnitedStates});
    case TScenarioType::scMissedTheBus:
    case TScenarioType::scLebensraum:
    case TScenarioType::scWakingGiant:
    case TScenarioType::scBruteForce:
      return set({mcGermany, mcItaly, mcJapan, mcVichyFrance, mcChina, mcCommonwealth, mcFrance,
                  mcUnitedStates});
    case TScenarioType::scDarkness:
    case TScenarioType::scGlobalWar:
      return set({mcGermany, mcItaly, mcJapan, mcChina, mcCommonwealth, mcFrance,
                  mcUnitedStates});
    case TScenarioType::scDeclineAndFall:
      return set({mcGermany, mcJapan, mcChina, mcCommonwealth, mcFrance, mcUnitedStates});
  }
  return 0;
}

// --- Monitors ----------------------------------------------------------------------

int Width(const MonitorRect& R) {
  return R.Right - R.Left;
}
int Height(const MonitorRect& R) {
  return R.Bottom - R.Top;
}
// Widened before multiplying, so that the product is not limited to the range of int.
long long Area(const MonitorRect& R) {
  return static_cast<long long>(Width(R)) * Height(R);
}

struct TRoles {
  MonitorRect Main, Map, List, Globe;
};

// Indices ranked by area, largest first; of equal areas the right one
// counts as the larger.
std::vector<int> ByAreaDescending(const std::vector<MonitorRect>& M, std::vector<int> Of) {
  // The tie rule reads a higher index as further right, so the monitors have to arrive ordered
  // from left to right. With equal areas at 0 and 2, index 2 comes first.
  std::stable_sort(Of.begin(), Of.end(), [&](int a, int b) {
    if (Area(M[a]) != Area(M[b])) return Area(M[a]) > Area(M[b]);
    return a > b;
  });
  return Of;
}

// --- Placing the windows -----------------------------------------------------------

void Place(TFormPostion& P, int Left, int Top) {
  P.Left = Left;
  P.Top = Top;
}

// The windows of the map monitor, for two monitors and more.
void PlaceOnMapMonitor(TScreenLayout& L, const MonitorRect& D) {
  // Needs at least one detailed map; BuildNewGameScreenLayout adds one before any placing.
  TDetailedMap& map = L.SLDetailedMaps.front();
  Place(map.ForPos, D.Left, D.Top);
  map.ForSize = {Width(D), Height(D)};
  // 490 is the panel's width, so its right edge touches the left edge of the map monitor and the
  // panel covers none of the map.
  Place(L.UnitPanelFor.ForPos, D.Left - 490, D.Top);
  Place(L.SetupFor.ForPos, D.Left, D.Bottom - 215);
  // Just the width depends on the monitor; the height of 215, already counted in the top above, is
  // written at the end of BuildNewGameScreenLayout.
  L.SetupFor.ForSize.Width = Width(D);
  Place(L.InterActiveTutFor.ForPos, D.Right - 525, D.Bottom - 339);
  Place(L.SelectableUnitsFor.ForPos, D.Left, D.Top);
}

int LandCombatTop(const MonitorRect& P, int Hm) {
  // Puts a window 768 high directly under the main window when both fit, else against the bottom
  // edge, where it may overlap the main window. With Hm 150 and a monitor from 0 to 1080 the top
  // is 150; with one from 0 to 800 it is 32.
  return Height(P) < Hm + 768 ? P.Bottom - 768 : P.Top + Hm;
}

// The three share one corner, which does no harm at the start because the build leaves them
// hidden.
void PlaceDiceChatSequence(TScreenLayout& L, int Left, int Top) {
  Place(L.DiceFor.ForPos, Left, Top);
  Place(L.ChatFor.ForPos, Left, Top);
  Place(L.SequenceOfPlayFor.ForPos, Left, Top);
}

// Positions count from 0, 0. The caller has already raised W and H to at least 1024 by 768, so the
// subtractions below work from those minimums.
TPoint PlaceOneMonitor(TScreenLayout& L, const TDefaultLayoutInputs& In, int W, int H) {
  const int Hm = In.MainHeight;
  // The five widths of screen the table of places distinguishes.
  const int column = W < 1064 ? 0 : W < 1232 ? 1 : W < 1452 ? 2 : W < 1632 ? 3 : 4;
  const int narrowing[5] = {20, 40, 40, 100, 0};
  const int left164 = column >= 2 ? 164 : 0;
  // Windows 768 high start under the main window only if more than that height remains; otherwise
  // they start at the top of the screen.
  const int t = H > Hm + 768 ? Hm : 0;
  Place(L.MainFor.ForPos, left164, 0);
  TDetailedMap& map = L.SLDetailedMaps.front();
  Place(map.ForPos, 0, Hm);
  map.ForSize = {W - narrowing[column], H - Hm};
  if (column == 4) {
    // On the widest screens the globe fills the gap up to the screen-layouts window: at W 1920 it
    // is 688 wide and ends at 1700, which is also W - 220.
    Place(L.GlobalMapFor.ForPos, 1012, 0);
    L.GlobalMapFor.ForSize = {W - 1232, 400};
  } else {
    Place(L.GlobalMapFor.ForPos, W - 600, H - 400);
    L.GlobalMapFor.ForSize = {600, 400};
  }
  L.GlobalMapFor.DoubleSize = W >= 1632;
  const int nrdLeft = column >= 3 ? 164 : 0;
  Place(L.NRDFor.ForPos, nrdLeft, t);
  Place(L.LandCombatResolutionFor.ForPos, nrdLeft, t);
  PlaceDiceChatSequence(L, left164, Hm);
  // From column 2 on, this window uses the 164 units left free beside the main window; on narrower
  // screens the main window starts at 0, so it goes to the right edge.
  Place(L.SelectableUnitsFor.ForPos, column <= 1 ? W - 164 : 0, 0);
  // Amounts to the larger of 848 and W - 220: W 1068 gives 848 by either rule, and W 1069 gives
  // 849.
  const bool at848 = column == 0 || (column == 1 && W <= 1068);
  const int listLeft = at848 ? 848 : W - 220;
  Place(L.ScreenLayoutsFor.ForPos, listLeft, 0);
  // 447 is the panel's height of 232 plus the setup window's 215, so the panel stands exactly on
  // top of the setup window.
  Place(L.UnitPanelFor.ForPos, 0, H - 447);
  Place(L.SetupFor.ForPos, 0, H - 215);
  L.SetupFor.ForSize.Width = W;
  Place(L.InterActiveTutFor.ForPos, W - 525, H - 339);
  return {listLeft, 60};
}

TPoint PlaceTwoMonitors(TScreenLayout& L, const TDefaultLayoutInputs& In, const MonitorRect& P,
                      const MonitorRect& D) {
  const int Hm = In.MainHeight;
  const int m = In.Margin;
  // The 220 units on the left stay free for the screen-layouts window and, 60 below its top, the
  // map-view lists.
  Place(L.MainFor.ForPos, P.Left + 220, P.Top);
  Place(L.ScreenLayoutsFor.ForPos, P.Left, P.Top);
  // The globe has a full size that grows with the margin, cut to what the monitor offers. With a
  // margin of 8 it wants 1524 by 885; the height is further limited to the space under the main
  // window, and the result sits in the bottom right corner.
  const int w = std::min(2 * m + 1508, Width(P));
  const int h = std::min(2 * m + 869, Height(P) - Hm);
  Place(L.GlobalMapFor.ForPos, P.Right - w, P.Bottom - h);
  L.GlobalMapFor.ForSize = {w, h};
  L.GlobalMapFor.DoubleSize = true;
  PlaceDiceChatSequence(L, P.Left, P.Top + Hm);
  Place(L.NRDFor.ForPos, P.Left, LandCombatTop(P, Hm));
  Place(L.LandCombatResolutionFor.ForPos, P.Left, LandCombatTop(P, Hm));
  PlaceOnMapMonitor(L, D);
  return {P.Left, P.Top + 60};
}

// R.Globe is read only when Four is set; the role function for three monitors leaves it unfilled.
TPoint PlaceMoreMonitors(TScreenLayout& L, const TDefaultLayoutInputs& In, const TRoles& R,
                       bool Four) {
  const int Hm = In.MainHeight;
  const int m = In.Margin;
  const MonitorRect& P = R.Main;
  Place(L.MainFor.ForPos, P.Left, P.Top);
  PlaceDiceChatSequence(L, P.Left, P.Top + Hm);
  Place(L.LandCombatResolutionFor.ForPos, P.Left, LandCombatTop(P, Hm));
  PlaceOnMapMonitor(L, R.Map);
  const MonitorRect& Li = R.List;
  Place(L.ScreenLayoutsFor.ForPos, Li.Right - 220, Li.Top);
  Place(L.NRDFor.ForPos, Li.Left, Li.Top);
  L.GlobalMapFor.DoubleSize = true;
  if (Four) {
    const MonitorRect& G = R.Globe;
    const int w = std::min(2 * m + 1508, Width(G));
    const int h = std::min(2 * m + 869, Height(G));
    Place(L.GlobalMapFor.ForPos, G.Left, G.Top);
    L.GlobalMapFor.ForSize = {w, h};
  } else {
    const int w = std::min(2 * m + 1508, Width(Li));
    // With three monitors the globe shares the list monitor, so its height stops at 400 and it
    // stays in the bottom right corner, away from the windows placed along the top.
    const int h = std::min(400, Height(Li));
    Place(L.GlobalMapFor.ForPos, Li.Right - w, Li.Bottom - h);
    L.GlobalMapFor.ForSize = {w, h};
  }
  // 220 to the left of the screen-layouts window, so the lists stand beside it.
  return {Li.Right - 440, Li.Top};
}

// --- The roles ----------------------------------------------------------------------

std::optional<TRoles> TwoMonitorRoles(const std::vector<MonitorRect>& M, int Hm) {
  // Tall means that the main window and a window 768 high fit one under the other. With Hm 150
  // that takes 918: a 1920 by 1080 monitor is tall, a 1366 by 768 one is merely usable.
  auto tall = [&](int i) { return Width(M[i]) >= 1024 && Height(M[i]) >= Hm + 768; };
  auto usable = [&](int i) { return Width(M[i]) >= 1024 && Height(M[i]) >= 768; };
  if (!usable(0) && !usable(1)) return std::nullopt;
  TRoles r;
  auto byArea = [&] {
    // The larger monitor takes the map; on equal areas the second one does, leaving the first for
    // the main window.
    const int map = Area(M[0]) > Area(M[1]) ? 0 : 1;
    r.Map = M[map];
    r.Main = M[1 - map];
  };
  auto mainIs = [&](int i) {
    r.Main = M[i];
    r.Map = M[1 - i];
  };
  if (tall(0) && tall(1)) {
    byArea();
  } else if (tall(0) != tall(1)) {
    // A lone tall monitor becomes the main one even if the other is larger, because the windows
    // under the main window need its height.
    mainIs(tall(0) ? 0 : 1);
  } else if (usable(0) && usable(1)) {
    byArea();
  } else {
    // The other monitor still receives the map, although it is below the minimum size.
    mainIs(usable(0) ? 0 : 1);
  }
  return r;
}

std::optional<TRoles> ThreeMonitorRoles(const std::vector<MonitorRect>& M, int Hm) {
  std::vector<int> tall, usable;
  for (int i = 0; i < 3; ++i) {
    if (Width(M[i]) >= 1024 && Height(M[i]) >= 768) usable.push_back(i);
    if (Width(M[i]) >= 1024 && Height(M[i]) >= Hm + 768) tall.push_back(i);
  }
  if (usable.empty()) return std::nullopt;
  // Usable monitors are considered only when none is tall. The number of candidates then decides
  // the case, and monitors outside Q still receive a role.
  const std::vector<int>& Q = tall.empty() ? usable : tall;
  TRoles r;
  // Of two monitors the larger (equal areas: the right one).
  auto larger = [&](int a, int b) { return Area(M[a]) > Area(M[b]) ? a : b; };
  if (Q.size() == 3) {
    // The first monitor must be strictly larger than both others to take the map; the smaller of
    // those two then becomes the main one.
    if (Area(M[0]) > Area(M[1]) && Area(M[0]) > Area(M[2])) {
      const int list = larger(1, 2);
      r.Map = M[0];
      r.List = M[list];
      r.Main = M[list == 1 ? 2 : 1];
    } else {
      // A fixed order from here, whatever the areas: three equal monitors give main, list and map
      // from left to right.
      r.Map = M[2];
      r.Main = M[0];
      r.List = M[1];
    }
  } else if (Q.size() == 2) {
    // The three indices add up to 3, so subtracting two of them leaves the third: candidates 0 and
    // 2 give 1.
    const int third = 3 - Q[0] - Q[1];
    const int map = larger(Q[0], Q[1]);
    r.List = M[third];
    r.Map = M[map];
    r.Main = M[map == Q[0] ? Q[1] : Q[0]];
  } else {
    const int main = Q[0];
    // Finds the two other indices in ascending order, which the tie rule of larger relies on: main
    // 1 gives 0 and 2.
    const int a = main == 0 ? 1 : 0;
    const int b = main == 2 ? 1 : 2;
    const int map = larger(a, b);
    r.Main = M[main];
    r.Map = M[map];
    r.List = M[map == a ? b : a];
  }
  return r;
}

std::optional<TRoles> FourMonitorRoles(const std::vector<MonitorRect>& M, int Hm) {
  // notTall also takes in monitors below the minimum size, so the two lists together hold all four
  // indices and the fixed indexing below stays in range.
  std::vector<int> tall, notTall, usable;
  for (int i = 0; i < 4; ++i) {
    const bool u = Width(M[i]) >= 1024 && Height(M[i]) >= 768;
    if (u) usable.push_back(i);
    if (Width(M[i]) >= 1024 && Height(M[i]) >= Hm + 768) {
      tall.push_back(i);
    } else {
      notTall.push_back(i);
    }
  }
  if (usable.empty()) return std::nullopt;
  TRoles r;
  // The arguments are monitor indices in the order main, map, list, globe.
  auto set = [&](int main, int map, int list, int globe) {
    r.Main = M[main];
    r.Map = M[map];
    r.List = M[list];
    r.Globe = M[globe];
  };
  if (tall.size() == 4) {
    // The largest takes the map and the smallest the main window. Four equal monitors rank 3, 2,
    // 1, 0, so main is 0, map 3, list 2 and globe 1.
    const std::vector<int> k = ByAreaDescending(M, tall);
    set(k[3], k[0], k[1], k[2]);
  } else if (tall.size() == 3) {
    // The smallest tall monitor is the main one; the single monitor that is not tall holds the
    // globe.
    const std::vector<int> k = ByAreaDescending(M, tall);
    set(k[2], k[0], k[1], notTall[0]);
  } else if (tall.size() == 2) {
    const std::vector<int> t = ByAreaDescending(M, tall);
    const std::vector<int> o = ByAreaDescending(M, notTall);
    set(t[1], t[0], o[0], o[1]);
  } else if (tall.size() == 1) {
    // The only tall monitor has to be the main one; the rest take map, list and globe by falling
    // area.
    const std::vector<int> o = ByAreaDescending(M, notTall);
    set(tall[0], o[0], o[1], o[2]);
  } else {
    // No tall monitor: of equal areas the leftmost takes the main, the
    // globe and the map role.
    int main = usable[0];
    for (int i : usable) {
      if (Area(M[i]) > Area(M[main])) main = i;
    }
    // Drawn from all four monitors, not just the usable ones, so that each role is filled.
    std::vector<int> rest;
    for (int i = 0; i < 4; ++i) {
      if (i != main) rest.push_back(i);
    }
    int globe = rest[0];
    for (int i : rest) {
      if (Area(M[i]) < Area(M[globe])) globe = i;
    }
    // Leaves exactly two indices, still in ascending order, for the map and the list.
    std::erase(rest, globe);
    const int map = Area(M[rest[1]]) > Area(M[rest[0]]) ? rest[1] : rest[0];
    set(main, map, map == rest[0] ? rest[1] : rest[0], globe);
  }
  return r;
}

TLayoutMessage TooSmall(const char* Id, const std::string& Text) {
  return {Id, Text};
}

}  // namespace

std::vector<std::string> DefaultMapViewNames(TScenarioType Scenario, TMajorCountries Power) {
  const bool own = (OwnListPowers(Scenario) & (1u << static_cast<int>(Power))) != 0;
  for (const TViewNames& row : ViewNameRows()) {
    if (row.Scenario != Scenario) continue;
    // A power with a list of its own never falls back to the common row; if no row matches, the
    // result is empty. For scDayOfInfamy, Germany gets the three common names, while Japan, which
    // is in the own-list set, gets none.
    if (own ? row.Power == Power : !row.Power.has_value()) return row.Names;
  }
  return {};
}

TDefaultLayoutResult BuildNewGameScreenLayout(TScreenLayout Base,
                                              const TDefaultLayoutInputs& In) {
  TDefaultLayoutResult result;
  // Base is the function's own copy, so writing through L leaves the caller's layout alone, and
  // any field not set below keeps the value it had in Base.
  TScreenLayout& L = Base;
  L.SLName = "New Game";
  if (L.SLDetailedMaps.empty()) L.SLDetailedMaps.emplace_back();
  L.SLDetailedMapCount = std::max<std::int32_t>(L.SLDetailedMapCount, 1);

  std::vector<MonitorRect> monitors = In.Monitors;
  // Monitors beyond the fourth are ignored; an empty list counts as one monitor and is measured by
  // In.MonitorArea instead.
  if (monitors.size() > 4) monitors.resize(4);
  const int count = std::max<int>(1, static_cast<int>(monitors.size()));
  TPoint viewListsAt{};
  if (count == 1) {
    int W = In.MonitorArea.Right - In.MonitorArea.Left;
    int H = In.MonitorArea.Bottom - In.MonitorArea.Top;
    // A screen whose size the platform never gave is not judged: the layout
    // takes the smallest screen it is made for.
    const bool unknown = W <= 0 && H <= 0 && In.Monitors.empty();
    if (unknown) {
      W = 1024;
      H = 768;
    }
    if (W < 1024) {
      // A single small screen is reported but still laid out as if it had the minimum size. The
      // message is built before W is raised, so it shows the measured width.
      result.Messages.push_back(
          TooSmall(layout_ids::kNotWide, "Monitor is not wide enough (" + std::to_string(W) +
                                             ").  1024 is the minimum."));
      W = 1024;
    }
    if (H < 768) {
      result.Messages.push_back(
          TooSmall(layout_ids::kNotTall, "Monitor is not tall enough (" + std::to_string(H) +
                                             ").  768 is the minimum."));
      H = 768;
    }
    viewListsAt = PlaceOneMonitor(L, In, W, H);
  } else if (count == 2) {
    const std::optional<TRoles> roles = TwoMonitorRoles(monitors, In.MainHeight);
    if (!roles) {
      result.Messages.push_back(TooSmall(layout_ids::kBothTooSmall,
                                         "Both monitors are too small.  1024 by 768 is the "
                                         "minimum."));
      // Returns before the layout is stored in the result, so the message is all the caller
      // receives from this path.
      return result;
    }
    viewListsAt = PlaceTwoMonitors(L, In, roles->Main, roles->Map);
  } else {
    const std::optional<TRoles> roles = count == 3 ? ThreeMonitorRoles(monitors, In.MainHeight)
                                                   : FourMonitorRoles(monitors, In.MainHeight);
    if (!roles) {
      result.Messages.push_back(TooSmall(layout_ids::kAllTooSmall,
                                         "All monitors are too small.  1024 by 768 is the "
                                         "minimum."));
      return result;
    }
    viewListsAt = PlaceMoreMonitors(L, In, *roles, count == 4);
  }

  // The values every case writes.
  L.MainFor.ForPos.Exists = L.MainFor.ForPos.Visible = true;
  L.SLDetailedMaps.front().ForPos.Exists = true;
  L.SLDetailedMaps.front().ForPos.Visible = false;
  L.GlobalMapFor.ForPos.Exists = L.GlobalMapFor.ForPos.Visible = true;
  L.UnitPanelFor.ForPos.Exists = true;
  L.UnitPanelFor.ForPos.Visible = false;
  L.UnitPanelFor.ForSize = {490, 232};
  L.UnitPanelFor.DynamicEnabled = true;
  L.SetupFor.ForPos.Exists = true;
  L.SetupFor.ForPos.Visible = false;
  // Sets the height alone, because the placing functions have already written the width.
  L.SetupFor.ForSize.Height = 215;
  L.NRDFor.ForPos.Exists = true;
  L.NRDFor.ForPos.Visible = false;
  L.NRDFor.ForSize = {555, 768};
  L.NRDFor.CheckBoxes = {true, false, false, false};
  L.TFDFor.ForPos.Exists = false;
  L.TFSFor.ForPos.Exists = false;
  for (TPlacedWindow* w : {&L.LandCombatResolutionFor, &L.DiceFor, &L.InterActiveTutFor,
                           &L.SequenceOfPlayFor, &L.SelectableUnitsFor}) {
    w->ForPos.Exists = true;
    w->ForPos.Visible = false;
  }
  L.ChatFor.ForPos.Exists = true;
  L.ChatFor.ForPos.Visible = false;
  L.ChatFor.ForSize = {980, 418};
  L.ScreenLayoutsFor.ForPos.Exists = L.ScreenLayoutsFor.ForPos.Visible = true;
  for (int mp = 0; mp < kMajorCountryCount; ++mp) {
    TMapViewList& list = L.MapViewsFor[static_cast<std::size_t>(mp)];
    // Bit mp stands for the power with that enum value, as in OwnListPowers.
    if ((In.LegalPowers & (1u << mp)) != 0) {
      list.CurrentMVL = DefaultMapViewNames(In.Scenario, static_cast<TMajorCountries>(mp));
      list.ForPos.Exists = list.ForPos.Visible = true;
      // The lists of all legal powers share one position.
      Place(list.ForPos, viewListsAt.x, viewListsAt.y);
    } else {
      // Base may bring names from an earlier layout, so they are cleared here and the count below
      // becomes 0.
      list.CurrentMVL.clear();
      list.ForPos.Exists = false;
    }
    list.CurrentMVLCount = static_cast<std::int32_t>(list.CurrentMVL.size());
  }
  for (TNRS& n : L.NRSFor) n.ForPos.Exists = false;
  // Moves the contents out of Base, so nothing may read L after this.
  result.Layout = std::move(L);
  return result;
}

}  // namespace veltrana
