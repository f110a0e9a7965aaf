/*
 * Builds the groups of the set-up tray and sends their units where they belong. The public
 * builders each fill a TSetupLocation and end in AddSetupGroup, which numbers the group, makes its
 * stack the current one and has the designators parsed. TSetupStack::Add then places a unit by the
 * location of its stack. The lists are run both before and after the scrap dialog has opened: the
 * first run leaves only locations at most, the later one also stores stacks and captions. The
 * session owns all this state through TSetupGroups.
 */
#include "game/setup_groups.h"

#include <algorithm>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/setup_tray.h"
#include "setup/unit_designators.h"
#include "units/recording_procedures.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {

TSetupStack::TSetupStack(const TSetupLocation& InitLoc, std::uint16_t InitGroupID)
    : GroupID(InitGroupID), Loc(InitLoc) {
  SetSortType(TUnitSortTypes::usSetup);
}

// Returns the unit's place in the stack, or -1 when the unit was sent elsewhere and the stack did
// not grow. Pools and production always take the second way.
std::int32_t TSetupStack::Add(TUnit* U, std::uint16_t UnitGroupID) {
  Session& session = U->GameSession();
  // A restored unit only rejoins its stack: it gets no new group number and no move is made for
  // it.
  if (session.control.RestoringGame) return TUnitStack::Add(U);
  U->SetSetupGroupIndex(UnitGroupID);
  if (PhaseNow(session) == TPhase::pSetup && !ScrapOffered(session)) {
    // The lists run once before the scrap dialog only to mark the set-up's
    // units; the move travels like every other.
    PlaceUnitInSetup(session, *U);
    return -1;
  }
  using enum TSetupLocationType;
  switch (Loc.LType) {
    case lConstructionPool:
      PlaceUnitInConstruction(session, *U);
      return -1;
    case lRepairPool:
      RecordUnitToRepair(session, *U, true, 0, 0);
      RecordNavalCombatDamage(session, *U);
      return -1;
    case lProduction:
      U->MoveToProduction(Loc.Turn, Loc.ArrivalYear, Loc.FaceDown);
      // A unit in production waits in no tray group, so the number stamped above is taken off
      // again.
      U->SetSetupGroupIndex(0);
      return -1;
    case lTransferPool:
      PlaceUnitInTransferPool(session, *U);
      return -1;
    default:
      PlaceUnitInSetup(session, *U);
      return TUnitStack::Add(U);
  }
}

TSetupGroups::TSetupGroups() = default;
TSetupGroups::~TSetupGroups() = default;

// StartingUnitsStacks is left alone. CurrentSetupStack only borrows its stack, so nothing is
// deleted through it.
void TSetupGroups::Clear() {
  SetupGroupCount = 0;
  CurrentSetupStack = nullptr;
  SetupLocationTable.clear();
  SetupStackTable.clear();
  SetupGroupCaptions.clear();
  SetupErrors = false;
}

TSetupStack* TSetupGroups::StartingStackOf(std::uint16_t GroupID) const {
  // Numbers start again from 1 after Clear, so two stacks may share one; searching from the back
  // finds the one added last. The stack stays owned by the list.
  for (auto it = StartingUnitsStacks.rbegin(); it != StartingUnitsStacks.rend(); ++it) {
    if ((*it)->GroupID == GroupID) return it->get();
  }
  return nullptr;
}

TSetupGroups& SetupGroups(Session& session) {
  // Created at first use, so callers never have to test for null.
  if (!session.setupGroups) session.setupGroups = std::make_unique<TSetupGroups>();
  return *session.setupGroups;
}

TMajorCountry* SetupCountryNow(const Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr ? CurrSetupCountry(session, *game) : nullptr;
}

// False when no power is setting up; otherwise it reads that power's own flag, so the answer can
// change as the next power takes its turn.
bool ScrapOffered(const Session& session) {
  const TMajorCountry* power = SetupCountryNow(session);
  return power != nullptr &&
         session.setup.ScrapDialogOpened[static_cast<std::size_t>(power->Value)];
}

// Either keeps the group or leaves the count as it found it. The number is taken before parsing
// because the stack carries it from the start.
void AddSetupGroup(Session& session, const TSetupLocation& Loc, TDesignators Units) {
  TSetupGroups& groups = SetupGroups(session);
  TSetupLocation copy = Loc;
  ++groups.SetupGroupCount;
  auto stack = std::make_unique<TSetupStack>(copy, groups.SetupGroupCount);
  // A borrowed pointer to a stack owned by this method. It has to be cleared on each way out, or
  // it would outlive the stack or still point at it once the group is finished.
  groups.CurrentSetupStack = stack.get();
  try {
    ParseUnitDesignators(session, Units);
    const std::string text = SetupLocationText(session, copy);
    groups.CurrentSetupStack = nullptr;
    // Units sent to a pool or to production do not enter the stack, so such a group ends here once
    // its units are placed.
    if (text.empty() || stack->Count() == 0) {
      // The number goes to the next group.
      --groups.SetupGroupCount;
      return;
    }
    groups.SetupLocationTable.push_back(copy);
    if (ScrapOffered(session)) {
      groups.SetupStackTable.push_back(std::move(stack));
      const std::size_t index = groups.SetupGroupCount - 1u;
      // A caption sits at its group's number less one: group 3 uses index 2, and any gap before it
      // is filled with empty texts.
      if (groups.SetupGroupCaptions.size() <= index) groups.SetupGroupCaptions.resize(index + 1);
      groups.SetupGroupCaptions[index] = text;
    }
  } catch (...) {
    // Undoes the pointer and the number before passing the error on, so the next group starts from
    // a sound state.
    groups.CurrentSetupStack = nullptr;
    --groups.SetupGroupCount;
    throw;
  }
}

void AddLocationSetupGroup(Session& session, TSetupLocationType Kind, TDesignators Units) {
  TSetupLocation loc;
  loc.LType = Kind;
  AddSetupGroup(session, loc, Units);
}

void AddConstructionPoolGroup(Session& session, TDesignators Units) {
  AddLocationSetupGroup(session, TSetupLocationType::lConstructionPool, Units);
}
void AddRepairPoolGroup(Session& session, TDesignators Units) {
  AddLocationSetupGroup(session, TSetupLocationType::lRepairPool, Units);
}
void AddTransferPoolGroup(Session& session, TDesignators Units) {
  AddLocationSetupGroup(session, TSetupLocationType::lTransferPool, Units);
}

void AddPortsSetupGroup(Session& session, const std::string& SeaArea, TDesignators Units) {
  // A session without sea areas is handled like an unknown name.
  const std::int32_t id = session.seaAreas ? session.seaAreas->FindSAID(SeaArea) : -1;
  if (id < 0) {
    session.Trace().Line("Sea area " + SeaArea + " not found.");
    SetupGroups(session).SetupErrors = true;
    return;
  }
  TSetupLocation loc;
  loc.LType = TSetupLocationType::lPorts;
  loc.SeaAreaID = static_cast<std::uint8_t>(id);
  AddSetupGroup(session, loc, Units);
}

// Turn, year and face-down state travel in the location, from which TSetupStack::Add passes them
// to MoveToProduction.
void AddProductionSetupGroup(Session& session, TTurn Turn, std::uint16_t Year, bool FaceDown,
                             TDesignators Units) {
  TSetupLocation loc;
  loc.LType = TSetupLocationType::lProduction;
  loc.Turn = Turn;
  loc.ArrivalYear = Year;
  loc.FaceDown = FaceDown;
  AddSetupGroup(session, loc, Units);
}

void AddCountrySetupGroup(Session& session, std::span<const std::string> Countries,
                          TDesignators Units) {
  AddCountryCitySetupGroup(session, Countries, "", "", Units);
}

void AddCitySetupGroup(Session& session, const std::string& City, const std::string& CityCountry,
                       TDesignators Units) {
  const std::string none[] = {""};
  AddCountryCitySetupGroup(session, none, City, CityCountry, Units);
}

namespace {

// The dependent countries of a country named in a list are admitted too.
void AddDependentCountries(const TGovernedArea& Named, TSetupLocation& Loc) {
  const TCountryTable& all = Countries().AllCountries;
  for (int i = 0; i < all.Count(); ++i) {
    const TGovernedArea* area = all.GetItem(i);
    if (area == nullptr || area == &Named || area->AsSubCountry() == nullptr ||
        area->HomeCountry() != &Named) {
      continue;
    }
    // A country already listed keeps its entry, so an exclusion made earlier is not undone by the
    // country it depends on.
    const bool listed =
        std::any_of(Loc.CountryInfo.begin(), Loc.CountryInfo.end(),
                    [area](const TSetupCountryInfo& e) { return e.Country == area->ID; });
    if (!listed) Loc.CountryInfo.push_back({area->ID, false, true});
  }
}

}  // namespace

// Countries and city may be given together or alone. Entries are worked through in order, and one
// unknown country drops the whole group.
void AddCountryCitySetupGroup(Session& session, std::span<const std::string> Countries,
                              const std::string& City, const std::string& CityCountry,
                              TDesignators Units) {
  TSetupLocation loc;
  loc.LType = TSetupLocationType::lCountryCity;
  TSetupGroups& groups = SetupGroups(session);
  const TCountryTable& all = veltrana::Countries().AllCountries;
  if (!Countries.empty() && !Countries.front().empty()) {
    for (const std::string& entry : Countries) {
      const bool excluded = entry.starts_with("NOT ");
      // Cuts off the four characters of "NOT ", the space included.
      const std::string name = excluded ? entry.substr(4) : entry;
      TGovernedArea* area = all.FindData(name);
      if (area == nullptr) {
        // An unknown name would admit the wrong country: no group.
        session.Trace().Line("Country " + name + " not found.");
        groups.SetupErrors = true;
        return;
      }
      if (excluded) {
        const auto found =
            std::find_if(loc.CountryInfo.begin(), loc.CountryInfo.end(),
                         [area](const TSetupCountryInfo& e) { return e.Country == area->ID; });
        // The country may already be admitted as a dependent of an earlier entry. For X with a
        // dependent Y, the list "X", "NOT Y" gives three entries: X, Y switched off, and Y as an
        // exclusion.
        if (found != loc.CountryInfo.end()) found->Allowed = false;
        loc.CountryInfo.push_back({area->ID, true, false});
      } else {
        loc.CountryInfo.push_back({area->ID, true, true});
        AddDependentCountries(*area, loc);
      }
    }
    // The count is one byte. Without the limit 256 entries would wrap to 0, which CountryCityHex
    // reads as a group naming only a city.
    loc.CountryCount =
        static_cast<std::uint8_t>(std::min<std::size_t>(loc.CountryInfo.size(), 255));
  }
  loc.CityName = City.substr(0, 255);
  if (!City.empty()) {
    const TGovernedArea* cityCountry = CityCountry.empty() ? nullptr : all.FindData(CityCountry);
    // With no country given, or an unknown one, the city is searched for in any country.
    loc.CityCountry = cityCountry != nullptr ? cityCountry->ID : kNoCountryID;
    std::int32_t column = 0, row = 0;
    if (session.map == nullptr ||
        !session.map->FindCityInCountry(City, loc.CityCountry, column, row, false)) {
      session.Trace().Line("City " + City + " not found.");
      return;
    }
    // For a city alone, the country of its hex is recorded, but CountryCount stays 0 because it
    // was set above only for named countries.
    if (loc.CountryInfo.empty()) {
      loc.CountryInfo.push_back({session.map->GetHexCountryID(column, row), false, false});
    }
  }
  AddSetupGroup(session, loc, Units);
}

}  // namespace veltrana
