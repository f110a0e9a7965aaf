// Ties the loaded rows together into the game's countries.

#include <fstream>
#include <map>

#include "countries/country_data_files.h"
#include "countries/major_power_names.h"
#include "game/session.h"
#include "platform/files.h"

namespace veltrana {

namespace {

// Names the file in the refusal for a missing major power when no file of that kind was read.
constexpr std::string_view kMajorPowerFile = "CMa.CSV";

using enum TNamedCountry;

// BuildSets passes over a name that the country files do not have, so a list may name more
// countries than are loaded.
constexpr TNamedCountry kCommonwealthMembers[] = {ncAustralia,  ncCanada,      ncIndia,
                                                  ncNewZealand, ncSouthAfrica, ncUnitedKingdom};
constexpr TNamedCountry kAOICountries[] = {ncEthiopia, ncItalianSomaliland, ncEritrea};
constexpr TNamedCountry kScandinavianCountries[] = {ncSweden, ncFinland, ncNorway};
constexpr TNamedCountry kFrenchColonies[] = {ncAlgeria,
                                             ncCameroons,
                                             ncChad,
                                             ncComorosIslands,
                                             ncCorsica,
                                             ncDahomey,
                                             ncFrenchGuinea,
                                             ncFrenchGuyana,
                                             ncFrenchIndoChina,
                                             ncFrenchPolynesia,
                                             ncFrenchSomaliland,
                                             ncFrenchSouthernAndAntarcticTerritories,
                                             ncFrenchSudan,
                                             ncGabon,
                                             ncGuadeloupe,
                                             ncIvoryCoast,
                                             ncMadagascar,
                                             ncMarquesasIslands,
                                             ncMartinique,
                                             ncMauritania,
                                             ncMiddleCongo,
                                             ncMorocco,
                                             ncNigerColony,
                                             ncPondicherry,
                                             ncReunion,
                                             ncScatteredIslandsInTheIndianOcean,
                                             ncSenegal,
                                             ncStPierreAndMiquelon,
                                             ncSyria,
                                             ncTogo,
                                             ncTunisia,
                                             ncUbangiShari,
                                             ncUpperVolta};
static_assert(std::size(kFrenchColonies) == 33);

[[noreturn]] void FailAt(const TCountryRow& row, const std::string& what) {
  throw ECountryDataError(row.FileName, row.Line, what);
}

std::string QuotedText(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// The object a row's id field names, or null for none.
TGovernedArea* Resolve(const CountryState& state, const TCountryRow& row, TCountryID id,
                       std::string_view field, bool majorOnly) {
  // No id is a valid answer; any other id that names no loaded country stops the load at the row
  // that holds it.
  if (id == kNoCountryID) return nullptr;
  TGovernedArea* area = state.AllCountries.GetItem(id);
  if (area == nullptr) {
    FailAt(row, std::string(field) + " " + std::to_string(id) + " of " +
                    QuotedText(row.Object->Name()) + " is not a country");
  }
  // Callers cast the result to TMajorCountry without a test of their own, so they must ask with
  // majorOnly set.
  if (majorOnly && area->AsMajorCountry() == nullptr) {
    FailAt(row, std::string(field) + " " + QuotedText(area->Name()) + " of " +
                    QuotedText(row.Object->Name()) + " is not a major power");
  }
  return area;
}

// Follows the parents of every country: a chain must end at a country that
// is its own parent, and that of a territory or sub-country must pass a minor
// or major country, its home. The end, when it is a major power, controls.
void TieParents(CountryState& state, const std::vector<const TCountryRow*>& rowsById) {
  const int count = state.AllCountries.Count();
  for (int id = 0; id < count; ++id) {
    TGovernedArea* area = state.AllCountries.GetItem(id);
    const TCountryRow& row = *rowsById[static_cast<std::size_t>(id)];
    // A minor or major country counts as its own home, so the refusal below can only strike
    // territories and sub-countries.
    bool home = area->IsAtLeast(TCountryClass::MinorCountry);
    TGovernedArea* end = area;
    int steps = 0;
    while (end->Parent() != nullptr && end->Parent() != end) {
      end = end->Parent();
      home = home || end->IsAtLeast(TCountryClass::MinorCountry);
      // A chain without a circle visits no country twice and so needs fewer steps than there are
      // countries. With three countries, a fourth step proves a circle; two that name each other
      // as parents would otherwise loop forever.
      if (++steps > count)
        FailAt(row, "the parents of " + QuotedText(area->Name()) + " run in a circle");
    }
    if (!home) {
      FailAt(row, "the parents of " + QuotedText(area->Name()) + " reach no minor or major country");
    }
    // A territory whose parent is a minor country, whose parent is a major power that is its own
    // parent, gets that power as controller. A chain that ends at a country without a parent, or
    // at a minor country, sets no controller here.
    if (end->Parent() == end) {
      if (TMajorCountry* major = end->AsMajorCountry()) area->SetControllingMajorPower(major);
    }
  }
}

bool StandardMajorPower(const TGovernedArea& area) {
  for (int i = 0; i < kMajorCountryCount; ++i) {
    if (area.Name() == StandardMajorPowerName(static_cast<TMajorCountries>(i))) return true;
  }
  return false;
}

// Finds the powers by name and adds them to MajorPowers in the order of TMajorCountries, whatever
// their ids. It either completes the list or throws, so later code can take the powers as present.
void BindMajorPowers(CountryState& state, const std::vector<const TCountryRow*>& rowsById,
                     const TCountryLoad& Load) {
  for (int i = 0; i < kMajorCountryCount; ++i) {
    const std::string_view name = StandardMajorPowerName(static_cast<TMajorCountries>(i));
    TGovernedArea* area = state.AllCountries.FindData(name);
    if (area == nullptr) {
      // A row that names no major power stands for the one missing.
      for (int id = 0; id < state.AllCountries.Count(); ++id) {
        const TGovernedArea* other = state.AllCountries.GetItem(id);
        if (other->AsMajorCountry() != nullptr && !StandardMajorPower(*other)) {
          FailAt(*rowsById[static_cast<std::size_t>(id)],
                 QuotedText(other->Name()) + " is not one of the nine major powers");
        }
      }
      // Else its row would have followed the file's last line.
      const std::string& file = Load.FileNames[3];
      throw ECountryDataError(file.empty() ? std::string(kMajorPowerFile) : file,
                              Load.LineCounts[3] + 1,
                              "the major power " + QuotedText(name) + " is missing");
    }
    TMajorCountry* power = area->AsMajorCountry();
    if (power == nullptr) {
      FailAt(*rowsById[area->ID], QuotedText(name) + " must be a major power");
    }
    power->Value = static_cast<TMajorCountries>(i);
    // Depends on the order of TMajorCountries: the values up to mcVichyFrance are Axis and those
    // after it Allied. A value inserted in the wrong half changes sides.
    power->SetSide(i <= static_cast<int>(TMajorCountries::mcVichyFrance) ? TSides::sdAxis
                                                                         : TSides::sdAllied);
    // A power's entry for itself is set apart; in a new game it replaces the neutral relation that
    // ReadRow gave to the whole table.
    power->SetRelations(power->ID, TRelations::crForcePool);
    state.MajorPowers.Add(power);
    state.MajorPowerIDs.set(power->ID);
  }
  // A tenth major power would pass for Germany in every rule.
  for (int id = 0; id < state.AllCountries.Count(); ++id) {
    const TGovernedArea* area = state.AllCountries.GetItem(id);
    // Relies on MajorPowerIDs being complete, so this loop must follow the one that binds the
    // powers.
    if (area->AsMajorCountry() != nullptr && !state.MajorPowerIDs.test(area->ID)) {
      FailAt(*rowsById[static_cast<std::size_t>(id)],
             QuotedText(area->Name()) + " is not one of the nine major powers");
    }
  }
  state.CommonwealthId = state.Major(TMajorCountries::mcCommonwealth)->ID;
}

// Runs after the named ids and CommonwealthId are set, since the sets are built from both.
void BuildSets(CountryState& state) {
  auto add = [&state](TCountrySet& set, TNamedCountry nc) {
    if (const TGovernedArea* area = state.Named(nc)) set.set(area->ID);
  };
  for (TNamedCountry nc : kAOICountries) add(state.AOICountries, nc);
  for (TNamedCountry nc : kCommonwealthMembers) {
    if (TGovernedArea* member = state.Named(nc)) {
      state.CommonwealthMembers.set(member->ID);
      state.CommonwealthMemberTable.Add(member);
    }
  }
  // Copied before the Commonwealth's own id is added, so CommonwealthMembers stays without it. The
  // cooperation rules use both sets, so the difference matters.
  state.CommonwealthCountries = state.CommonwealthMembers;
  state.CommonwealthCountries.set(state.CommonwealthId);
  for (TNamedCountry nc : kFrenchColonies) add(state.FrenchColonies, nc);
  for (TNamedCountry nc : kScandinavianCountries) add(state.ScandinavianCountries, nc);
}

}  // namespace

// Works in steps that build on each other: check the ids, move the countries into the state by id,
// check the names, link the references, then derive controllers, powers, named ids and sets. Load
// gives up its countries and cannot be processed twice; its Rows must stay unchanged meanwhile, as
// rowsById points into them.
std::unique_ptr<CountryState> PostProcess(TCountryLoad& Load) {
  // The ids of the four files together must be 0 to N-1.
  for (const TCountryRow& row : Load.Rows) {
    // ReadRow has refused duplicate ids, so N different ids below N leave no gap. With three rows
    // and the ids 0, 1 and 3, the 3 is refused.
    if (row.Object->ID >= Load.RowCount) {
      FailAt(row, "the country id " + std::to_string(row.Object->ID) + " leaves a gap: the " +
                      std::to_string(Load.RowCount) + " countries must have the ids 0 to " +
                      std::to_string(Load.RowCount - 1));
    }
  }
  auto state = std::make_unique<CountryState>();
  std::vector<const TCountryRow*> rowsById;
  for (int id = 0; id < Load.RowCount; ++id) {
    // The check above rules out -1 here. Adopting in id order makes a country's place in
    // AllCountries equal to its id, which GetItem(id) counts on.
    const auto index = static_cast<std::size_t>(Load.CountryIdIndex[static_cast<std::size_t>(id)]);
    state->AllCountries.Adopt(std::move(Load.LoadCountryTable[index]));
    rowsById.push_back(&Load.Rows[index]);
  }
  Load.LoadCountryTable.clear();

  std::map<std::string, const TCountryRow*> byName;
  for (const TCountryRow* row : rowsById) {
    // The powers and named countries are found by name later, so a name must be unique. Going by
    // id, the refusal falls on the higher id and cites the lower.
    const auto [it, added] = byName.emplace(row->Object->Name(), row);
    if (!added) {
      const TCountryRow& first = *it->second;
      FailAt(*row, "the name " + QuotedText(row->Object->Name()) + " is already used by id " +
                       std::to_string(first.Object->ID) + " (" + first.FileName + ", line " +
                       std::to_string(first.Line) + ")");
    }
  }

  // A separate pass, because a parent or conqueror may have a higher id than the country that
  // names it. The Object pointers still hold: ownership moved, the objects did not.
  for (const TCountryRow* row : rowsById) {
    TGovernedArea* area = row->Object;
    area->LinkParent(Resolve(*state, *row, row->Parent, "the parent", false));
    area->SetControlStart(static_cast<TMajorCountry*>(
        Resolve(*state, *row, row->ControlStart, "ControlStart", true)));
    area->Conqueror =
        static_cast<TMajorCountry*>(Resolve(*state, *row, row->Conqueror, "the conqueror", true));
    if (TSubCountry* sub = area->AsSubCountry()) {
      sub->SetControllingPartisanCountry(nullptr);
      sub->SetForcePoolMP(static_cast<TMajorCountry*>(
          Resolve(*state, *row, row->ForcePoolMP, "ForcePoolMP", true)));
    }
  }
  TieParents(*state, rowsById);
  BindMajorPowers(*state, rowsById, Load);

  const auto& names = NamedCountryNames();
  for (int i = 0; i < kNamedCountryCount; ++i) {
    // The place of a name in NamedCountryNames is taken as the value of TNamedCountry, so the two
    // orders must agree.
    state->NamedIDs[static_cast<std::size_t>(i)] =
        state->AllCountries.Find(names[static_cast<std::size_t>(i)]);
  }
  // Made after the loops over the rows, so its empty name and its id take no part in the checks.
  state->AllCountries.NoCountry = std::make_unique<TMinorCountry>(std::string());
  state->AllCountries.NoCountry->ID = kNoCountryID;

  TSubCountry* spain = state->Named(ncSpain) ? state->Named(ncSpain)->AsSubCountry() : nullptr;
  TSubCountry* nationalists = state->Named(ncSpanishNationalists)
                                  ? state->Named(ncSpanishNationalists)->AsSubCountry()
                                  : nullptr;
  // Replaces the colours from Spain's own row; they stay if either country is missing.
  if (spain != nullptr && nationalists != nullptr) spain->SetUnitColors(nationalists->UnitColors());

  BuildSets(*state);
  return state;
}

namespace {

// Reads the four files at Paths; errors name them as Names.
std::unique_ptr<CountryState> LoadNamedCountryFiles(const std::array<std::string, 4>& Paths,
                                                    const std::array<std::string, 4>& Names,
                                                    int StartYear, bool Restoring,
                                                    const TStatusCaption& Status) {
  // Local to this call, so an exception throws away whatever had been read.
  TCountryLoad load;
  load.StartYear = StartYear;
  load.Restoring = Restoring;
  for (std::size_t i = 0; i < Paths.size(); ++i) {
    if (Status) Status(kCountryFileCaptions[i]);
    // Opened as binary so the bytes are the same on each platform; LoadFromCSV takes off a CR
    // itself.
    std::ifstream file(platform::NativePath(Paths[i]), std::ios::binary);
    if (!file) throw ECountryDataError(Names[i], 0, "the file cannot be opened");
    LoadFromCSV(static_cast<int>(i) + 1, file, Names[i], load);
  }
  if (Status) Status("Post-Processing Country Data");
  std::unique_ptr<CountryState> state = PostProcess(load);
  if (Status) Status("Assigning Units to Countries");
  state->AllCountries.RedoAllUnitsInCountry();
  // The adjacent countries come from the map's hexsides, which the map load
  // fills in after this.
  if (Status) Status("Building Country Tables");
  state->CountriesByName = std::make_unique<TSortedCountryTable>(state->AllCountries);
  return state;
}

}  // namespace

std::unique_ptr<CountryState> LoadCountryData(const std::filesystem::path& MapDataFolder,
                                              int StartYear, bool Restoring,
                                              const TStatusCaption& Status) {
  std::array<std::string, 4> paths;
  std::array<std::string, 4> names;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    // Refusals name the bare file; the folder goes into the path for opening only.
    names[i] = std::string(kCountryFileNames[i]);
    paths[i] = (MapDataFolder / kCountryFileNames[i]).string();
  }
  return LoadNamedCountryFiles(paths, names, StartYear, Restoring, Status);
}

std::unique_ptr<CountryState> LoadCountryFiles(const std::array<std::string, 4>& Files,
                                               int StartYear, bool Restoring,
                                               const TStatusCaption& Status) {
  return LoadNamedCountryFiles(Files, Files, StartYear, Restoring, Status);
}

void LoadSessionCountries(Session& session, const std::filesystem::path& MapDataFolder,
                          const TStatusCaption& Status) {
  // The assignment takes place after the load has returned, so a refusal leaves the session with
  // the countries it had.
  session.countries = LoadCountryData(MapDataFolder, session.setup.currentScenario.StartYear,
                                      session.control.RestoringGame, Status);
}

}  // namespace veltrana
