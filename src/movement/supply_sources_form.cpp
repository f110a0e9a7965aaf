/*
 * Builds the data behind the supply display: rows of sources for one country, the path of a chosen
 * source or unit, and the units supplied or out of supply. FormShow picks the country from the
 * moving stack or the local power; flags, country list and view switches can change the choice or
 * filters. Each leads to RefreshDisplayForMP, which empties the results and walks the country's
 * source lists through CheckSSList, AddName and AddRow. Rows carry indexes into the session's
 * supply tables, and the click handlers look these up again to fill the path. Supply itself is
 * computed in DetermineSupply, called from ASupplyExecute.
 */
#include "movement/supply_sources_form.h"

#include <algorithm>

#include "countries/country_state.h"
#include "countries/country_table.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "game/dialog_manager.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/supply_recompute.h"
#include "game/supply_tables.h"
#include "game/weather.h"
#include "standins/help.h"
#include "units/moving_stack.h"
#include "units/naval_unit.h"
#include "units/unit.h"
#include "units/unit_location_text.h"
#include "units/unit_locations.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;
namespace sst = supply_sources_texts;

// These strings start the Type text of a row, before marks such as "/C" or "/S" and the unit count
// are added.
const char* SupplyClassName(TSupplyTypes Class) {
  switch (Class) {
    case TSupplyTypes::sptPrimary: return "Primary";
    case TSupplyTypes::sptSecondary: return "2ndary";
    case TSupplyTypes::sptTertiary: return "Tertiary";
  }
  return "";
}

// Narrows to 16 bits, so both coordinates must fit in that range.
TSmallPoint SupplyHex(std::int32_t Column, std::int32_t Row) {
  return TSmallPoint{static_cast<std::int16_t>(Column), static_cast<std::int16_t>(Row)};
}

// Empty when the session has no map.
std::string SupplyWeatherName(Session& session, TSmallPoint Hex) {
  return session.map ? WeatherName(session.map->GetHexWeather(Hex)) : "";
}

// Appends the units not yet in Units, so calls can be chained to merge stacks while keeping
// first-seen order. A null stack adds nothing and null entries are skipped.
void AddUnitsOnce(std::vector<TUnit*>& Units, const TUnitStack* Stack) {
  for (std::int32_t i = 0; Stack != nullptr && i < Stack->Count(); ++i) {
    TUnit* U = Stack->GetItem(i);
    if (U != nullptr && std::find(Units.begin(), Units.end(), U) == Units.end()) Units.push_back(U);
  }
}

// Counts a unit once even if it stands in both stacks: three in the first and two in the second,
// with one in common, give 4.
std::size_t SuppliedCount(const TSupply_Source& S) {
  std::vector<TUnit*> units;
  AddUnitsOnce(units, S.SuppliedUnitsPrime.Peek());
  AddUnitsOnce(units, S.SuppliedUnitsSecond.Peek());
  return units.size();
}

// The "All" lists read by the out-of-supply view are not tested, so a country with entries only in
// those does not count as having sources.
bool HasSourceList(const TSubCountry& C) {
  for (const TSupplySourcesList* list :
       {&C.PriSupCities, &C.PriSupHomeCities, &C.PriSupHQsTurn, &C.PriSupHQsImpulse, &C.PriSupAlignHQsTurn,
        &C.PriSupAlignHQsImpulse, &C.PriSupCoCoCities, &C.PriSupCoCoHQsTurn, &C.PriSupCoCoHQsImpulse,
        &C.SecSupCities, &C.SecSupHQs, &C.SecSupHomeCities, &C.SecSupHomeHQs, &C.SecSupCitiesAlign,
        &C.SecSupHQsAlign, &C.SecSupCitiesCoCo, &C.SecSupHQsCoCo, &C.TerSupCities, &C.TerSupHQs,
        &C.TerSupCitiesAlign, &C.TerSupHQsAlign, &C.TerSupCitiesCoCo, &C.TerSupHQsCoCo}) {
    if (!list->Empty()) return true;
  }
  return false;
}

}  // namespace

// Without countries or supply tables the list stays empty, and FormShow then hides the button that
// opens it.
TSupplySourcesForm::TSupplySourcesForm(Session& session) : session_(session) {
  // The minor countries of the recompute that have sources of their own.
  if (!session.countries || !session.supplyTables) return;
  const TSupplyTables& tables = *session.supplyTables;
  const TCountryTable& all = session.countries->AllCountries;
  for (int i = 0; i < all.Count(); ++i) {
    const TGovernedArea* area = all.GetItem(i);
    const TSubCountry* sub = area != nullptr ? area->AsSubCountry() : nullptr;
    // The size test must come before SupplyCountries is indexed by ID. The two Chinese countries
    // are kept out of the list by name; Communist China is reached through CommunistChinaClick
    // instead.
    if (sub == nullptr || area->AsMajorCountry() != nullptr || area->ID >= tables.SupplyCountries.size() ||
        !tables.SupplyCountries[area->ID] || area->Name() == "Nationalist China" ||
        area->Name() == "Communist China" || !HasSourceList(*sub)) {
      continue;
    }
    Countries.push_back(area->Name());
  }
  std::sort(Countries.begin(), Countries.end());
}

// Null when the session has no supply tables. CheckSSList, AddName and ShowConnectionPath
// dereference the result unchecked, so their callers must test it first.
TSupplyTables* TSupplySourcesForm::Tables() const { return session_.supplyTables.get(); }

// A negative ID means no unit, and gives null just as a session without units does.
TUnit* TSupplySourcesForm::UnitOf(std::int32_t UnitID) const {
  return session_.gameUnits && UnitID >= 0 ? session_.gameUnits->GetItem(UnitID) : nullptr;
}

// Chooses the country to show, then which flags can be clicked, and ends with a refresh. The first
// unit of the moving stack decides the country; with no such unit, or one without a major power,
// the local player's power is used.
void TSupplySourcesForm::FormShow() {
  const TKROVGame* game = session_.Game();
  const TMovingStack* moving = session_.unitStacks ? session_.unitStacks->MovingStack.get() : nullptr;
  TUnit* current = moving != nullptr && moving->Count() > 0 ? moving->GetItem(0) : nullptr;
  ShownUnit = nullptr;
  UnitNameLab.clear();
  // The assignment inside the condition is deliberate: SupplyForMP is set here and tested at once,
  // and the else branch replaces it when it is null.
  if (current != nullptr && (SupplyForMP = UnitMajorCountry(*current)) != nullptr) {
    ShownUnit = current;
    SupplyForMinor = nullptr;
    const TCountryID home = current->ControllingHexCountry();
    if (current->Country() != SupplyForMP->ID && session_.countries) {
      const TGovernedArea* area = session_.countries->AllCountries.GetItem(home);
      SupplyForMinor = area != nullptr ? const_cast<TSubCountry*>(area->AsSubCountry()) : nullptr;
      // SupplyForMinor takes precedence in the refresh, so it is dropped when it turns out to be
      // the power itself.
      if (SupplyForMinor == SupplyForMP) SupplyForMinor = nullptr;
    }
    UnitNameLab = current->ViewName();
    CenterHex = current->Hex();
  } else {
    SupplyForMP = game != nullptr ? game->LocalMajorPower() : nullptr;
    SupplyForMinor = nullptr;
  }
  SupplyPathLab.clear();
  const CountryState* countries = session_.countries.get();
  const auto major = [countries](MC mc) { return countries != nullptr ? countries->Major(mc) : nullptr; };
  const auto standing = [&](MC mc) {
    const TMajorCountry* power = major(mc);
    return power != nullptr && power->LegalCountry() && !power->CompletelyConquered;
  };
  // The enum values serve as indexes, so the powers must be numbered from 0 without gaps. The
  // France entry is overwritten below and has to be set after this loop.
  for (int mc = 0; mc < kMajorCountryCount; ++mc) FlagVisible[static_cast<std::size_t>(mc)] = standing(static_cast<MC>(mc));
  CommunistChineseVisible = FlagVisible[static_cast<std::size_t>(MC::mcChina)];
  const TMajorCountry* vichy = major(MC::mcVichyFrance);
  const bool vichyLegal = vichy != nullptr && vichy->LegalCountry();
  const bool france = standing(MC::mcFrance);
  // One France flag at most is visible. While France stands, a legal Vichy France hides the
  // ordinary flag and shows the Free France one; otherwise it is the other way round. If France
  // does not stand, both are hidden.
  FlagVisible[static_cast<std::size_t>(MC::mcFrance)] = france && !vichyLegal;
  FreeFranceVisible = france && vichyLegal;
  MinorCountryButVisible = !Countries.empty();
  RefreshDisplayForMP();
}

// Rebuilds everything from the current country and switches. Old rows, path and selection go
// first, because row numbers and hexes from the previous list would no longer match. The order of
// the CheckSSList calls below is the order of the rows on display.
void TSupplySourcesForm::RefreshDisplayForMP() {
  Sources.clear();
  PathRows.clear();
  PathHexList.clear();
  SuppliedUnits.clear();
  CountriesShown = false;
  SuppliedUnitsLab = ShowOutOfSupply ? sst::kOutOfSupplyUnits : sst::kSuppliedUnits;
  SourceGridSelection = 0;
  // The minor country wins when both are set, which happens when FormShow starts from a minor
  // country's unit.
  const TSubCountry* C = SupplyForMinor != nullptr ? SupplyForMinor : SupplyForMP;
  if (C == nullptr || Tables() == nullptr) {
    SourcesLab.clear();
    Notify();
    return;
  }
  SourcesLab = "Supply Sources for " + C->Name() + ".";
  if (SupplyForMinor == nullptr || C->Name() == "Communist China") {
    UnitNameLab.clear();
    SupplyPathLab.clear();
  }
  const bool conquered = C->Conquered();
  using enum TSupplyTypes;
  const TKind own = TKind::Own, coop = TKind::Coop, aligned = TKind::Aligned;
  // This view reads the "All" lists, which hold candidates whether or not they have a path, and
  // CheckSSList keeps those without one. ShowPrimary and ShowActive have no effect here.
  if (ShowOutOfSupply) {
    AddUnitsOnce(SuppliedUnits, &C->OOSUnits);
    CheckSSList(C->SecSupCitiesAll, true, false, sptSecondary, own, *C);
    CheckSSList(C->SecSupCitiesAlignAll, true, false, sptSecondary, aligned, *C);
    CheckSSList(C->SecSupCitiesCoCoAll, true, false, sptSecondary, coop, *C);
    CheckSSList(C->SecSupHQsAll, false, false, sptSecondary, own, *C);
    CheckSSList(C->SecSupHQsAlignAll, false, false, sptSecondary, aligned, *C);
    CheckSSList(C->SecSupHQsCoCoAll, false, false, sptSecondary, coop, *C);
  } else {
    // The switch hides primary sources only; secondary and tertiary ones are listed either way.
    if (ShowPrimary) {
      CheckSSList(C->PriSupCities, true, false, sptPrimary, own, *C);
      if (conquered) CheckSSList(C->PriSupHomeCities, true, true, sptPrimary, own, *C);
      CheckSSList(C->PriSupHQsTurn, false, false, sptPrimary, own, *C);
      CheckSSList(C->PriSupHQsImpulse, false, false, sptPrimary, own, *C);
      CheckSSList(C->PriSupCoCoCities, true, false, sptPrimary, coop, *C);
      CheckSSList(C->PriSupCoCoHQsTurn, false, false, sptPrimary, coop, *C);
      CheckSSList(C->PriSupCoCoHQsImpulse, false, false, sptPrimary, coop, *C);
      if (!conquered) {
        CheckSSList(C->PriSupAlignHQsTurn, false, false, sptPrimary, aligned, *C);
        CheckSSList(C->PriSupAlignHQsImpulse, false, false, sptPrimary, aligned, *C);
      }
    }
    CheckSSList(C->SecSupCities, true, false, sptSecondary, own, *C);
    CheckSSList(C->SecSupCitiesCoCo, true, false, sptSecondary, coop, *C);
    CheckSSList(C->SecSupCitiesAlign, true, false, sptSecondary, aligned, *C);
    if (conquered) {
      CheckSSList(C->SecSupHomeCities, true, true, sptSecondary, aligned, *C);
      CheckSSList(C->SecSupHomeHQs, false, true, sptSecondary, aligned, *C);
    }
    CheckSSList(C->SecSupHQs, false, false, sptSecondary, own, *C);
    CheckSSList(C->SecSupHQsCoCo, false, false, sptSecondary, coop, *C);
    if (!conquered) CheckSSList(C->SecSupHQsAlign, false, false, sptSecondary, aligned, *C);
    CheckSSList(C->TerSupCities, true, false, sptTertiary, own, *C);
    CheckSSList(C->TerSupCitiesCoCo, true, false, sptTertiary, coop, *C);
    CheckSSList(C->TerSupCitiesAlign, true, false, sptTertiary, aligned, *C);
    // The conqueror's own tertiary cities are offered too, but CheckSSList keeps just those with a
    // connection to this minor country.
    if (conquered && C->Conqueror != nullptr) {
      CheckSSList(C->Conqueror->TerSupCities, true, true, sptTertiary, aligned, *C);
    }
    CheckSSList(C->TerSupHQs, false, false, sptTertiary, own, *C);
    CheckSSList(C->TerSupHQsCoCo, false, false, sptTertiary, coop, *C);
    if (!conquered) CheckSSList(C->TerSupHQsAlign, false, false, sptTertiary, aligned, *C);
  }
  Notify();
}

// Filters one list. A conqueror-related list (ConqueredList) passes its primary sources, and
// others only if connected to the minor country C. Outside that, the out-of-supply view wants
// sources with no best path (-1), and the normal view wants primary sources or those with a path.
void TSupplySourcesForm::CheckSSList(const TSupplySourcesList& List, bool City, bool ConqueredList,
                                     TSupplyTypes Class, TKind Kind, const TSubCountry& C) {
  TSupplyTables& tables = *Tables();
  for (TSupply_Source* S : tables.SourcesOf(List)) {
    bool shown = false;
    std::uint8_t pathType = 0;
    if (ConqueredList) {
      const TMinorCountry* minor = C.AsMinorCountry();
      shown = Class == TSupplyTypes::sptPrimary ||
              (minor != nullptr && S->FindCountryConnection(tables, *minor) >= 0);
    } else if (ShowOutOfSupply) {
      shown = S->BestPathIndex(tables, true, pathType) == -1;
    } else {
      shown = Class == TSupplyTypes::sptPrimary || S->BestPathIndex(tables, true, pathType) != -1;
    }
    if (shown) AddName(*S, City, ConqueredList, Class, Kind, C);
  }
}

// Turns one source into zero or more rows. Out-of-supply and primary sources get one row with path
// -1; the rest get a row per matching path, so a source that passed CheckSSList can still end up
// with none.
void TSupplySourcesForm::AddName(TSupply_Source& S, bool City, bool ConqueredList, TSupplyTypes Class,
                                 TKind Kind, const TSubCountry& C) {
  const std::string quality = ConqueredList ? "/Q" : "";
  const std::string className = SupplyClassName(Class);
  if (ShowOutOfSupply) {
    AddRow(S, City, className + quality, -1);
    return;
  }
  const std::size_t n = SuppliedCount(S);
  // With ShowActive on, sources that supply no unit are left out.
  if (ShowActive && n == 0) return;
  const std::string count = n > 0 ? " (" + std::to_string(n) + ")" : "";
  if (Class == TSupplyTypes::sptPrimary) {
    AddRow(S, City, className + quality + count, -1);
    return;
  }
  TSupplyTables& tables = *Tables();
  // A path counts only if it is defined and its own class equals that of the list being walked, so
  // a source is not shown as tertiary through a secondary path.
  const auto counts = [&](std::int32_t index) {
    const TSupplyPath* path = tables.Paths.GetItem(index);
    return path != nullptr && path->Defined && path->SupplySourceType(tables) == Class;
  };
  // The overseas mark goes after the others and before the count: a shared secondary source
  // crossing the sea and supplying two units reads "2ndary/C/S (2)".
  const auto add = [&](std::int32_t index, std::string type) {
    const TSupplyPath* path = tables.Paths.GetItem(index);
    const TSupplyConnection* conn =
        path != nullptr && path->Connection != -1 ? tables.Connections.GetItem(path->Connection) : nullptr;
    if (conn != nullptr && conn->Goes_Overseas) type += "/S";
    AddRow(S, City, type + count, index);
  };
  if (S.PurePathIndex >= 0 && counts(S.PurePathIndex)) {
    const bool coopHQ = Kind == TKind::Coop && !City;
    add(S.PurePathIndex, className + (coopHQ ? "/C" : "") + (Kind == TKind::Own ? quality : ""));
  }
  // A coop path is listed only if the power shown is one of its three partners. With SupplyForMP
  // null, as after CountryClick, no coop slots are read.
  if (Kind == TKind::Coop && SupplyForMP != nullptr) {
    for (int k = 0; k < TSupply_Source::kCoopSlots; ++k) {
      const std::int32_t index = S.CoopPath[static_cast<std::size_t>(k)];
      const TSupplyPath* path = index >= 0 ? tables.Paths.GetItem(index) : nullptr;
      if (path == nullptr || !counts(index)) continue;
      const MC mp = SupplyForMP->Value;
      if (path->CoopMP1 != mp && path->CoopMP2 != mp && path->CoopMP3 != mp) continue;
      add(index, className + "/C");
      // An HQ gets a row for its first matching slot only, a city one for each.
      if (!City) break;
    }
  } else if (Kind == TKind::Aligned) {
    for (int k = 0; k < TSupply_Source::kAlignedSlots; ++k) {
      const std::int32_t index = S.AlignedPath[static_cast<std::size_t>(k)];
      // Aligned slots belong to particular countries, so one filled for another country is passed
      // over; a negative index is a slot without a path.
      if (S.AlignedMinC[static_cast<std::size_t>(k)] != C.ID || index < 0 || !counts(index)) continue;
      add(index, className + "/A");
      if (!City) break;
    }
  }
}

// Stores the source's MasterIndex and the path index rather than pointers; SourcesGridClick
// resolves them. Path is -1 when the row has no path.
void TSupplySourcesForm::AddRow(TSupply_Source& S, bool City, const std::string& Type, std::int32_t Path) {
  TSourceRow row;
  row.Type = Type;
  row.Source = S.MasterIndex;
  row.Path = Path;
  if (City) {
    row.Location = SupplyHex(S.Column, S.Row);
    row.Name = HexLocationText(row.Location);
    row.LocationNam = row.Name;
    row.LocationNamShort = HexPlaceNameWithCountry(row.Location);
  } else {
    row.HQ = UnitOf(S.UnitID);
    // An HQ is placed at its unit's present hex. If the unit is not found, the hex and name kept
    // in the source are used.
    row.Location = row.HQ != nullptr ? row.HQ->Hex() : SupplyHex(S.Column, S.Row);
    row.Name = row.HQ != nullptr ? row.HQ->ViewName() : S.FName;
    row.LocationNam = row.Name + ": " + HexCityNameOrLocationText(row.Location);
    row.LocationNamShort = row.LocationNam;
  }
  Sources.push_back(std::move(row));
}

// Rows count from 1, and 0 means no selection. A number out of range leaves selection and path as
// they were.
void TSupplySourcesForm::SourcesGridClick(int Row) {
  HideCountries();
  if (Row < 1 || Row > static_cast<int>(Sources.size()) || Tables() == nullptr) {
    Notify();
    return;
  }
  SourceGridSelection = Row;
  const TSourceRow& row = Sources[static_cast<std::size_t>(Row - 1)];
  CenterHex = row.Location;
  ShownUnit = row.HQ;
  UnitNameLab = row.HQ != nullptr ? row.HQ->ViewName() : "";
  PathRows.clear();
  PathHexList.clear();
  SupplyPathLab = sst::kPathFor + row.LocationNamShort;
  TSupplyTables& tables = *Tables();
  TSupply_Source* S = tables.Sources.GetItem(row.Source);
  if (S == nullptr) {
    Notify();
    return;
  }
  const TSmallPoint sourceHex = SupplyHex(S->Column, S->Row);
  // Returns before SuppliedUnits is replaced, so the country's out-of-supply units stay listed.
  // There is no path to draw, just the source and its weather.
  if (ShowOutOfSupply) {
    PathRows.push_back({S->FName, SupplyWeatherName(session_, sourceHex)});
    Notify();
    return;
  }
  SuppliedUnits.clear();
  AddUnitsOnce(SuppliedUnits, S->SuppliedUnitsPrime.Peek());
  AddUnitsOnce(SuppliedUnits, S->SuppliedUnitsSecond.Peek());
  // Relies on the order of TNodeTypes: values up to nodHQPrimaryImpulse are treated as primary,
  // and their path is their own hex at cost 0.
  if (S->SourceNodeType > TNodeTypes::nodHQPrimaryImpulse) {
    const TSupplyPath* path = row.Path >= 0 ? tables.Paths.GetItem(row.Path) : nullptr;
    if (path != nullptr && path->Defined) {
      if (const TSupplyConnection* conn = tables.Connections.GetItem(path->Connection)) ShowConnectionPath(*conn);
    }
  } else {
    PathRows.push_back({HexLocationText(sourceHex), "0"});
    PathHexList.push_back(sourceHex);
  }
  Notify();
}

// Appends a connection's links to PathRows and PathHexList, which must grow together because
// SupplyPathGridClick uses a row number as an index into the hexes. Callers clear both lists
// first.
void TSupplySourcesForm::ShowConnectionPath(const TSupplyConnection& Connection) {
  TSupplyTables& tables = *Tables();
  const std::int32_t links = Connection.Links.Count();
  const TSupply_Source* end = tables.Sources.GetItem(Connection.EndSupplySource);
  const bool endIsHQ = end != nullptr && (end->SourceNodeType == TNodeTypes::nodHQPrimaryTurn ||
                                          end->SourceNodeType == TNodeTypes::nodHQPrimaryImpulse ||
                                          end->SourceNodeType == TNodeTypes::nodHQSecondary);
  const std::string selectedLong =
      SourceGridSelection >= 1 && SourceGridSelection <= static_cast<int>(Sources.size())
          ? Sources[static_cast<std::size_t>(SourceGridSelection - 1)].LocationNam
          : std::string();
  std::int32_t offset = 0;
  std::int32_t lastCount = 0;
  for (std::int32_t l = 0; l < links; ++l) {
    const TSupplyLink* link = Connection.Links.GetItem(l);
    if (link == nullptr) continue;
    if (link->LinkType == TSupplyLinkTypes::sltOverseas) {
      // Hex counts after a sea crossing are added to the total reached before it. If the last land
      // hex stood at 4, a later hex with count 2 shows 6, and a second crossing would carry on
      // from 6.
      offset = lastCount;
      for (const std::uint8_t sa : link->SeaLink.value_or(std::vector<std::uint8_t>{})) {
        const TSeaArea* area = session_.seaAreas ? session_.seaAreas->GetItem(sa) : nullptr;
        PathRows.push_back({area != nullptr ? area->Name() : std::string(), "Sea"});
        // An unknown sea area still gets an entry, kNoHex, to keep the two lists in step.
        PathHexList.push_back(area != nullptr ? area->AxisBoxZero() : kNoHex);
      }
      continue;
    }
    const std::vector<TLinkHex> hexes = link->LandLink.value_or(std::vector<TLinkHex>{});
    for (std::size_t h = 0; h < hexes.size(); ++h) {
      const TLinkHex& hex = hexes[h];
      const TSmallPoint at = SupplyHex(hex.Column, hex.Row);
      std::string text = HexLocationText(at);
      std::string cost;
      if (link->LinkType == TSupplyLinkTypes::sltBasic) {
        // The very last hex carries the HQ's name instead of the place name when the connection
        // ends at an HQ.
        if (l == links - 1 && h + 1 == hexes.size() && endIsHQ) text = end->FName;
        cost = std::to_string(hex.BasicPathHexCount + offset);
      } else {
        if (l == 0 && h == 0) text = selectedLong;
        // Rail hexes that add no cost repeat the previous count. Past the first row and with no
        // offset, counts 3, 3, 4 read "3R", "Rail", "4R".
        const bool same = h > 0 && hex.BasicPathHexCount == hexes[h - 1].BasicPathHexCount;
        cost = same ? "Rail" : std::to_string(hex.BasicPathHexCount + offset) + "R";
      }
      // The first row shows the weather at the start of the path in place of a cost.
      if (PathRows.empty()) cost = SupplyWeatherName(session_, at);
      lastCount = hex.BasicPathHexCount + offset;
      PathRows.push_back({std::move(text), std::move(cost)});
      PathHexList.push_back(at);
    }
  }
}

// Rows without a hex, such as the single row of the out-of-supply view, fall outside the list and
// are ignored. A kNoHex entry leaves the map centre unchanged.
void TSupplySourcesForm::SupplyPathGridClick(int Row) {
  if (Row < 1 || Row > static_cast<int>(PathHexList.size())) return;
  const TSmallPoint hex = PathHexList[static_cast<std::size_t>(Row - 1)];
  if (hex != kNoHex) CenterHex = hex;
  Notify();
}

// Shows the path stored with the unit itself, not that of the selected source row. A negative
// SupplyPathIndex, or an undefined path, leaves the path empty.
void TSupplySourcesForm::SuppliedUnitClick(TUnit* U) {
  HideCountries();
  if (U == nullptr) return;
  ShownUnit = U;
  CenterHex = U->Hex();
  SupplyPathLab = sst::kPathFor + U->ViewName();
  PathRows.clear();
  PathHexList.clear();
  if (ShowOutOfSupply) {
    PathRows.push_back({U->ViewName() + " " + HexOrSeaAreaName(U->Hex()), SupplyWeatherName(session_, U->Hex())});
  } else if (TSupplyTables* tables = Tables()) {
    const TSupplyPath* path = U->SupplyPathIndex >= 0 ? tables->Paths.GetItem(U->SupplyPathIndex) : nullptr;
    if (path != nullptr && path->Defined) {
      if (const TSupplyConnection* conn = tables->Connections.GetItem(path->Connection)) ShowConnectionPath(*conn);
    }
  }
  Notify();
}

void TSupplySourcesForm::SetShowPrimary(bool On) {
  ShowPrimary = On;
  RefreshDisplayForMP();
}
void TSupplySourcesForm::SetShowActive(bool On) {
  ShowActive = On;
  RefreshDisplayForMP();
}
void TSupplySourcesForm::SetShowOutOfSupply(bool On) {
  ShowOutOfSupply = On;
  RefreshDisplayForMP();
}

// The minor country has to be cleared, since the refresh would otherwise go on showing it instead
// of the chosen power.
void TSupplySourcesForm::FlagClick(TMajorCountries Power) {
  SupplyForMP = session_.countries ? session_.countries->Major(Power) : nullptr;
  SupplyForMinor = nullptr;
  RefreshDisplayForMP();
}

// If the country is not found, both choices are null and the refresh leaves an empty display.
void TSupplySourcesForm::CommunistChinaClick() {
  const TGovernedArea* area = session_.countries ? session_.countries->AllCountries.FindData("Communist China") : nullptr;
  SupplyForMP = nullptr;
  SupplyForMinor = area != nullptr ? const_cast<TSubCountry*>(area->AsSubCountry()) : nullptr;
  RefreshDisplayForMP();
}

// Only opens the country list; the rows stay until CountryClick picks a name, and the refresh
// closes the list again.
void TSupplySourcesForm::MinorCountryButClick() {
  UnitNameLab.clear();
  SupplyPathLab.clear();
  CountriesShown = true;
  Notify();
}

void TSupplySourcesForm::CountryClick(const std::string& Name) {
  const TGovernedArea* area = session_.countries ? session_.countries->AllCountries.FindData(Name) : nullptr;
  const TSubCountry* sub = area != nullptr ? area->AsSubCountry() : nullptr;
  // An unknown name changes nothing, unlike CommunistChinaClick, which empties the display.
  if (sub == nullptr) return;
  SupplyForMP = nullptr;
  SupplyForMinor = const_cast<TSubCountry*>(sub);
  RefreshDisplayForMP();
}

void TSupplySourcesForm::HelpButClick() { ShowHelpMessage(session_, "GeneralHelpTexts", kHelpEntry); }

// Does nothing while the display is open, whose rows hold indexes into the supply tables.
void ASupplyExecute(Session& session) {
  if (session.view.supplySourcesForm) return;
  DetermineSupply(session, true, -1);
}

// Keeps to one display at a time: a second request while it is open is ignored.
void ShowSupplySourcesDisplay(Session& session) {
  if (session.view.supplySourcesForm) return;
  OpenGameDialog(session, TSupplySourcesForm::kDialogNumber);
}

}  // namespace veltrana
