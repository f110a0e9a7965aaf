#pragma once
// The groups of the set-up tray: a group is a location and the units that
// may set up there. The builders make one group each from a location and a
// list of unit designators, and keep it only when it has a caption and a
// unit; the groups kept are numbered 1, 2, 3 ... in the order made.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/setup_location.h"
#include "units/unit_stack.h"

namespace veltrana {

class Session;
class TMajorCountry;
class TSetupForm;

inline constexpr int kSetupAirUnitTypeCount = 13;

class TSetupStack : public TUnitStack {
 public:
  TSetupStack(const TSetupLocation& InitLoc, std::uint16_t InitGroupID);

  // U joins the group: before the scrap dialog it only goes to set-up; a
  // pool or production group sends it there at once (answering -1); any
  // other group takes it back to set-up and answers its place in the stack.
  std::int32_t Add(TUnit* U, std::uint16_t UnitGroupID);
  using TUnitStack::Add;

  // The hex the map goes to when the group is picked in the tray, chosen by
  // the group's first unit and its location; kNoHex when the map stays.
  // ViewerListsUnits: the tray's list the group was picked from shows a unit.
  TSmallPoint CenterMapHex(bool ViewerListsUnits) const;
  // The selected map window centres on that hex when it does not show it.
  void CenterMap(bool ViewerListsUnits) const;

  std::uint16_t GroupID = 0;
  TSetupLocation Loc;
  std::int32_t TotalPilots = 0;
  // How many air units of each set-up air kind the player chooses here.
  std::array<std::uint8_t, kSetupAirUnitTypeCount> AirUnitType{};
};

// The tray being built and shown, on the computer of the power setting up.
struct TSetupGroups {
  TSetupGroups();
  ~TSetupGroups();

  std::uint16_t SetupGroupCount = 0;
  TSetupStack* CurrentSetupStack = nullptr;
  std::vector<TSetupLocation> SetupLocationTable;
  std::vector<std::unique_ptr<TSetupStack>> SetupStackTable;
  // Entry n - 1 is the caption of group n.
  std::vector<std::string> SetupGroupCaptions;
  // A designator could not be satisfied while the tray was built.
  bool SetupErrors = false;
  // The set-up count of the forces of a minor country entering the war,
  // rounded half up, for the check of that minor's set-up.
  double MinorSetupCount = 0;
  // Off-city arrival of each major power's reinforcements: per group
  // (group n at n - 1) the hexes next to its cities where its units may
  // arrive instead, absent until the arrival check makes them; and the
  // hexes already taken.
  std::array<std::optional<std::vector<std::vector<TSmallPoint>>>, kMajorCountryCount> OffCity;
  std::array<std::vector<TSmallPoint>, kMajorCountryCount> OffCityUsed;
  // Set while the arrival check collects off-city hexes: the set-up test
  // then answers for the groups' own locations.
  bool CollectingOffCity = false;
  // The cities whose militia arrive now (absent outside the placing of
  // reinforcements and reserves): other land units wait for them.
  std::optional<std::vector<TSmallPoint>> MilitiaCityHexes;

  // Every group as the tray was built, keeping its units when they are
  // placed: the upper bound of the air slots, and what a set-up file holds.
  // Emptied when a power's set-up ends.
  std::vector<std::unique_ptr<TSetupStack>> StartingUnitsStacks;
  // The group of the tray in hand with that id as it was built: trays placed
  // before it in the phase left their groups ahead of its own, with the same
  // ids, so the last of that id is this tray's. Null when there is none.
  TSetupStack* StartingStackOf(std::uint16_t GroupID) const;
  // The tray window's model while it exists (setup_tray.h).
  std::unique_ptr<TSetupForm> SetupForm;
  // Internet play: the tray shows at the next control step, once the save
  // that opens a power's set-up is done.
  bool TrayWaitingForSave = false;
  // The scenario's one-time start adjustments were made (on the master
  // computer; a restored game counts them as made).
  bool StartAdjustmentsDone = false;
  // One build's work: a one-point convoy was split off for the power.
  std::array<bool, kMajorCountryCount> ConvoyPointSplit{};

  // Before a tray is built: no group, no error.
  void Clear();
};

// A hex near the middle of the major power setting up: the weighted mean of
// its hexes (cities and ports weigh more), or its capital when it has none
// or spreads too wide.
TSmallPoint CountryCentre(const Session& session);

// The session's tray, made when first asked for.
TSetupGroups& SetupGroups(Session& session);

// The major power setting up now; null outside a game.
TMajorCountry* SetupCountryNow(const Session& session);
// The scrap dialog of the power setting up now has been shown.
bool ScrapOffered(const Session& session);

using TDesignators = std::span<const std::string>;

void AddSetupGroup(Session& session, const TSetupLocation& Loc, TDesignators Units);
void AddLocationSetupGroup(Session& session, TSetupLocationType Kind, TDesignators Units);
void AddConstructionPoolGroup(Session& session, TDesignators Units);
void AddRepairPoolGroup(Session& session, TDesignators Units);
void AddTransferPoolGroup(Session& session, TDesignators Units);
void AddPortsSetupGroup(Session& session, const std::string& SeaArea, TDesignators Units);
void AddProductionSetupGroup(Session& session, TTurn Turn, std::uint16_t Year, bool FaceDown,
                             TDesignators Units);
// "NOT " before a name excludes that country; naming a country admits its
// dependent countries too.
void AddCountrySetupGroup(Session& session, std::span<const std::string> Countries,
                          TDesignators Units);
// CityCountry empty: the city is looked up among all countries.
void AddCitySetupGroup(Session& session, const std::string& City, const std::string& CityCountry,
                       TDesignators Units);
void AddCountryCitySetupGroup(Session& session, std::span<const std::string> Countries,
                              const std::string& City, const std::string& CityCountry,
                              TDesignators Units);

}  // namespace veltrana
