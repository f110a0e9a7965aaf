#include "movement/rail_supply_path.h"

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/session.h"
#include "movement/rail_search_run.h"
#include "movement/supply_search.h"
#include "game/supply_tables.h"
#include "movement/supply_validation.h"
#include "world/map.h"

namespace veltrana {

namespace {

// Europe 1, Africa 2, Asia 4, America 8, Pacific 16; Europe brings Africa
// and Asia with it.
int RegionsOf(const TGovernedArea* Area) {
  if (Area == nullptr) return 0;
  int maps = (Area->Europe ? 1 : 0) | (Area->Africa ? 2 : 0) | (Area->Asia ? 4 : 0) |
             (Area->America ? 8 : 0) | (Area->Pacific ? 16 : 0);
  if ((maps & 1) != 0) maps |= 2 | 4;
  return maps;
}

// Who searches for a secondary source of SubC: the power whose lists and
// hexes count, and whether SubC counts as that power.
struct TRailRoles {
  TMajorCountry* MajPow = nullptr;
  bool IsMajor = false;
};

TRailRoles RolesOf(const CountryState& Countries, TGovernedArea& SubC) {
  TRailRoles roles;
  const bool nationalist = Countries.Is(&SubC, TNamedCountry::ncNationalistChina);
  if (nationalist || Countries.Is(&SubC, TNamedCountry::ncCommunistChina)) {
    roles.MajPow = Countries.Major(TMajorCountries::mcChina);
  } else if (TMajorCountry* major = SubC.AsMajorCountry()) {
    roles.MajPow = major;
  } else {
    roles.MajPow = SubC.ControllingMajorPower();
  }
  roles.IsMajor = SubC.IsExactly(TCountryClass::MajorCountry) || nationalist;
  return roles;
}

// A kept path still holds: the first of the source's defined paths that SubC
// may use and that validates. A path that does not is undefined.
bool RailPathStillValid(Session& session, TGovernedArea& SubC, const TRailRoles& Roles,
                        TSupply_Source& Source) {
  TSupplyTables& tables = SupplyTables(session);
  TSubCountry* country = SubC.AsSubCountry();
  const TMap& map = *session.map;
  const TSmallPoint at{static_cast<std::int16_t>(Source.Column),
                       static_cast<std::int16_t>(Source.Row)};
  const auto validate = [&](std::int32_t Index) {
    TSupplyPath* path = tables.Paths.GetItem(Index);
    if (path == nullptr) return false;
    bool valid = false;
    // A path of an aligned or minor kind is not the major power's to keep,
    // unless a restored game's file kept it: the build that saved the game
    // had just found it by rail, and the restore stands where that build did.
    if (!Roles.IsMajor || path->KeptFromFile ||
        (path->SPType != TSupplyPathTypes::sptAligned &&
         path->SPType != TSupplyPathTypes::sptMinor)) {
      const TSupplyConnection* conn =
          path->Connection >= 0 ? tables.Connections.GetItem(path->Connection) : nullptr;
      valid = conn != nullptr && conn->Links.Count() > 0 && country != nullptr &&
              ValidateSupplyPath(session, *path, *country, false,
                                 map.MaximumBasicPathHexes(at.x, at.y), at);
    }
    if (!valid) path->Defined = false;
    return valid;
  };
  const auto defined = [&](std::int32_t Index) {
    const TSupplyPath* path = tables.Paths.GetItem(Index);
    return path != nullptr && path->Defined ? path : nullptr;
  };
  if (defined(Source.PurePathIndex) != nullptr && validate(Source.PurePathIndex)) return true;
  if (!Roles.IsMajor) {
    for (std::size_t slot = 0; slot < Source.AlignedPath.size(); ++slot)
      if (Source.AlignedMinC[slot] == SubC.ID && defined(Source.AlignedPath[slot]) != nullptr &&
          validate(Source.AlignedPath[slot]))
        return true;
    return false;
  }
  if (Roles.MajPow == nullptr) return false;
  const TMajorCountries power = Roles.MajPow->Value;
  for (std::int32_t index : Source.CoopPath) {
    const TSupplyPath* path = defined(index);
    if (path != nullptr && (path->CoopMP1 == power || path->CoopMP2 == power) && validate(index))
      return true;
  }
  for (std::int32_t index : Source.AlignedPath) {
    const TSupplyPath* path = defined(index);
    if (path != nullptr && path->CoopMP1 == power && validate(index)) return true;
  }
  return defined(Source.MixedPathIndex) != nullptr && validate(Source.MixedPathIndex);
}

}  // namespace

bool RailSearchScope(Session& session, TMajorCountries Power, TSmallPoint Hex, bool UseSearchMaps) {
  TSupplySearch& search = SupplyTables(session).Search();
  search.RailSearchRange = 400;
  if (!session.countries || !session.map) return false;
  const CountryState& countries = *session.countries;
  const TMajorCountry* power = countries.Major(Power);
  if (power == nullptr) return false;
  const TGovernedArea* country = session.map->GetHexCountry(Hex.x, Hex.y);
  using enum TMajorCountries;
  if (UseSearchMaps && Power != mcCommonwealth && (RegionsOf(country) & power->SearchMaps) == 0)
    return false;
  const bool hqs = !power->PriSupHQsTurn.Empty() || !power->PriSupAlignHQsTurn.Empty();
  const bool europe = country != nullptr && country->Europe;
  const bool africa = country != nullptr && country->Africa;
  const bool asia = country != nullptr && country->Asia;
  const bool america = country != nullptr && country->America;
  const bool pacific = country != nullptr && country->Pacific;
  switch (Power) {
    case mcGermany:
    case mcItaly:
    case mcUSSR:
      return europe || asia || hqs;
    case mcJapan:
      search.RailSearchRange = 60;
      return country == power || hqs;
    case mcVichyFrance:
      search.RailSearchRange = 40;
      return europe || asia || hqs;
    case mcChina:
      search.RailSearchRange = 80;
      return asia || hqs;
    case mcCommonwealth:
      search.RailSearchRange = countries.Is(country, TNamedCountry::ncIraq) ||
                                       countries.Is(country, TNamedCountry::ncPersia)
                                   ? 20
                                   : 40;
      return true;
    case mcFrance: {
      search.RailSearchRange = 40;
      const TMajorCountry* vichy = countries.Major(mcVichyFrance);
      const TGovernedArea* home = power->NewHomeCountry;
      if (vichy != nullptr && vichy->LegalMajorCountry() && home != nullptr) {
        const bool oldWorld = europe || asia || africa;
        const bool homeOldWorld = home->Europe || home->Asia || home->Africa;
        return (america && home->America) || (pacific && home->Pacific) ||
               (oldWorld && homeOldWorld) || hqs;
      }
      return europe || asia || hqs;
    }
    case mcUnitedStates:
      search.RailSearchRange = 60;
      return america || countries.Is(country, TNamedCountry::ncNorthernIreland) || hqs;
  }
  return false;
}

bool FindRailwaySupplyPath(Session& session, TGovernedArea& SubC, const TSupplyNode& StartNode,
                           std::int32_t SSIndex, bool& KeptOld, std::int32_t& ConnOut) {
  KeptOld = false;
  ConnOut = -1;
  if (!session.map || !session.countries) return false;
  TSupplyTables& tables = SupplyTables(session);
  TSupply_Source* source = tables.Sources.GetItem(SSIndex);
  if (source == nullptr) return false;
  const TRailRoles roles = RolesOf(*session.countries, SubC);
  // The straits and zones of control of the source's own country count,
  // unless a major power or a conqueror stands for it.
  TGovernedArea* owner = source->BelongsTo;
  if (owner == nullptr || owner->AsMajorCountry() != nullptr || owner->Conquered()) owner = &SubC;
  // Only a path a railway search found is kept; after a failed search the
  // source's paths are the ones saved from its list, and keeping them would
  // make the next build join the source where this one did not. A restored
  // game's paths are those its file kept, checked alike.
  if (!source->RailSearchFailed && RailPathStillValid(session, SubC, roles, *source)) {
    KeptOld = true;
    return true;
  }
  source->RailSearchFailed = true;
  TRailSearchRun run(session, tables);
  run.MajPow = roles.MajPow;
  run.Owner = owner;
  TSubCountry* lists = nullptr;
  if (!roles.IsMajor) {
    lists = SubC.AsSubCountry();
  } else if (roles.MajPow != nullptr) {
    lists = roles.MajPow;
    run.SwedenOK = SupplySwedenOK(session, *roles.MajPow);
  }
  if (lists == nullptr) return false;
  for (const TSupplySourcesList* list : {&lists->PriSupCities, &lists->PriSupHQsTurn,
                                         &lists->PriSupCoCoCities, &lists->PriSupCoCoHQsTurn})
    for (TSupply_Source* candidate : tables.SourcesOf(*list)) run.Candidates.push_back(candidate);
  TSupplySearch& search = tables.Search();
  search.MaxSupDist = session.map->MaximumBasicPathHexes(StartNode.Column, StartNode.Row);
  if (!run.Run(
          {static_cast<std::int16_t>(StartNode.Column), static_cast<std::int16_t>(StartNode.Row)}))
    return false;
  source->RailSearchFailed = false;
  ConnOut = search.SaveValidPath(TSupplyLinkTypes::sltRail, StartNode, false,
                                 TConnectionTypes::ptSecondaryPrimary, run.EndIndex, run.EndHexside,
                                 run.CountTerrain, run.Found->MasterIndex, SSIndex, run.EndNode);
  return true;
}

}  // namespace veltrana
