/*
 * Builds a new map from sixteen data files and puts it in the session if the whole load succeeds.
 * LoadMapCSVFiles works out and checks the file names, then RunLoad takes one TMapLoad through the
 * steps, which share the unfinished map, the sea areas and the file's sea-area ids through it.
 * What the steps read fixes their order: countries after terrain, sea areas before coasts,
 * renumbering after the checks on file ids. The new countries enter the session early, so a
 * failure has to put the old ones back.
 */
#include "world/map_loader.h"

#include <memory>
#include <set>

#include "countries/country_data_files.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/session.h"
#include "game/file_name_checks.h"
#include "world/map.h"
#include "world/map_csv.h"
#include "world/map_load_steps.h"
#include "world/map_pictures.h"
#include "world/named_places.h"
#include "world/sea_area.h"

namespace veltrana {

// The space before the period belongs to the name: MapFileNames keeps it in the stem, in front of
// the suffixes.
std::string StandardMapPath(Session& session) {
  return session.Program().ProgramFolder() + "\\Data\\Map Data\\Standard Map .CSV";
}

std::array<std::string, 16> MapFileNames(Session& session, std::string_view Path) {
  const std::size_t period = Path.rfind('.');
  const std::string stem(period == std::string_view::npos ? Path : Path.substr(0, period));
  std::array<std::string, 16> names;
  // The two loops fill names in the order of TMapFileIndex, so kMapFileSuffixes and
  // kGeographyFiles must list their entries in the order of that enum.
  for (std::size_t i = 0; i < kMapFileSuffixes.size(); ++i) {
    names[i] = stem + std::string(kMapFileSuffixes[i]);
  }
  const std::string folder = session.Program().ProgramFolder() + "\\Data\\Map Data\\";
  // The geography files come from the program folder whatever Path is, so all maps share them.
  for (std::size_t i = 0; i < kGeographyFiles.size(); ++i) {
    names[kMapFileSuffixes.size() + i] = folder + std::string(kGeographyFiles[i]);
  }
  return names;
}

namespace {

// A failure whose message the player has already been shown.
struct EShownLoadFailure {};

void ReadSeaAreas(TMapLoad& load) {
  load.Status("Loading Sea Area Data", 10, 0);
  load.seaAreas = std::make_unique<TSeaAreaTable>();
  load.seaAreaIDs = std::make_unique<TSeaAreaIDs>();
  // Both show their own message.
  if (!load.seaAreas->LoadFromCSV(load.files[kSEA], load.files[kADJ])) throw EShownLoadFailure{};
  if (!InitSeaAreaIDs(*load.seaAreas, load.files[kSEA], *load.seaAreaIDs))
    throw EShownLoadFailure{};
  // Until they are renumbered the sea areas keep the ids of the file, which
  // the scenarios' fixed sets name.
  const auto legal = LegalSeaAreaIds(load.session.setup.scenario);
  // Index 0 is a real sea area, so ids that are not listed need -1. An id 130 found at index 2
  // gives newSeaAreaIds[130] = 2.
  load.newSeaAreaIds.fill(-1);
  for (std::int32_t i = 0; i < load.seaAreas->Count(); ++i) {
    TSeaArea* seaArea = load.seaAreas->GetItem(i);
    seaArea->DefaultConvoyHex.fill(kNoHex);
    seaArea->LegalSeaArea = !legal || legal->count(seaArea->ID) != 0;
    load.newSeaAreaIds[seaArea->ID] = static_cast<std::int16_t>(i);
  }
  // ReadCountries bound the map without sea areas; this second call adds them.
  load.map->Bind(load.session.countries.get(), load.seaAreas.get());
}

void ReadCountries(TMapLoad& load) {
  std::array<std::string, 4> files{load.files[kCGA], load.files[kCSu], load.files[kCMi],
                                   load.files[kCMa]};
  const auto status = [&load](std::string_view caption) {
    if (caption == "Loading Territory Data") load.Status(caption, 8, 0);
    if (caption == "Loading Sub-Country Data") load.Status(caption, 8, 20);
    if (caption == "Loading Minor Country Data") load.Status(caption, 8, 25);
    if (caption == "Loading Major Powers Data") load.Status(caption, 8, 30);
    if (caption == "Post-Processing Country Data") load.Status(caption, 8, 35);
    if (caption == "Assigning Units to Countries") load.Status(caption, 8, 50);
  };
  // A throw here leaves the session's countries in place and countriesInstalled false, so there is
  // nothing to put back.
  std::unique_ptr<CountryState> countries =
      LoadCountryFiles(files, load.session.setup.currentScenario.StartYear,
                       load.session.control.RestoringGame, status);
  load.previousCountries = std::move(load.session.countries);
  load.session.countries = std::move(countries);
  load.countriesInstalled = true;
  load.map->Bind(load.session.countries.get(), nullptr);
}

void RunLoad(TMapLoad& load) {
  ReadTerrain(load);
  ReadHexsides(load);
  ReadCountries(load);
  CheckHexCountries(load);
  DetermineAdjacentCountries(load);
  load.Status("Building Country Tables", 10, 90);
  ReadSeaAreas(load);
  CheckSeaAreaIds(load);
  ReadAlternateControl(load);
  ReadLabels(load);
  ReadCoast(load);
  const std::string folder = load.session.Program().ProgramFolder();
  load.pictures = std::make_unique<TMapPictures>();
  // The coastal pictures are made while the coast records still hold the ids of the file.
  LoadCoastalPictures(load.session, *load.map, *load.pictures, folder);
  RenumberSeaAreas(load);
  MarkSeaBoxes(load);
  AddSeaAreaLabels(load);
  load.Status("Loading River/Lake Graphics", 45, 0);
  BuildRiverLakePictures(load.session, *load.map, *load.pictures, load.files[kRLS], folder);
  ReadGeography(load);
  load.map->SetBurmaRoadOpen(true);
  BuildSiteLists(load);
  LinkRailHexes(*load.map);
  FindNamedPlaces(load);
}

}  // namespace

std::optional<std::set<std::uint8_t>> LegalSeaAreaIds(TScenarioType Scenario) {
  std::set<std::uint8_t> ids;
  const auto range = [&ids](int from, int to) {
    // Both ends are included: range(0, 8) adds nine ids.
    for (int id = from; id <= to; ++id) ids.insert(static_cast<std::uint8_t>(id));
  };
  switch (Scenario) {
    case TScenarioType::scBarbarossa:
      ids = {4, 8, 130};
      break;
    case TScenarioType::scFascistTide:
      range(0, 8);
      ids.insert({12, 13, 14, 20, 22, 23, 26,  32,  36,  70,  71, 72,
                  74, 76, 80, 82, 86, 89, 126, 127, 128, 130, 143});
      break;
    case TScenarioType::scDayOfInfamy:
      // The assignment replaces the whole set, so the ranges have to be added after it.
      ids = {9,  10, 11, 16, 17, 18, 29,  30,  33,  34,  35,  41,  44,  47,  50,  55,
             56, 59, 65, 66, 67, 98, 103, 106, 107, 110, 112, 116, 117, 122, 123, 129};
      range(90, 96);
      range(131, 142);
      break;
    default:
      // No value makes ReadSeaAreas mark all sea areas as legal; an empty set would make none
      // legal.
      return std::nullopt;
  }
  return ids;
}

void TMapLoad::Status(std::string_view Caption, int Position, int Percent) {
  session.LoadStatus().SetLoadStatusLabel(Caption, Position, Percent);
}

bool LoadMapCSVFiles(Session& session, std::string_view Path) {
  const std::array<std::string, 16> files = MapFileNames(session, Path);
  // Each check shows its own message; nothing has been changed yet.
  for (const std::string& file : files) {
    if (!ValidFileNameToOpen(file)) return false;
  }
  TMapLoad load{session, files, std::make_unique<TMap>(kMapColumns, kMapRows), {}, false, {}, {},
                {},      {},      {}};
  // The map goes first, as it is bound to the countries that the next line destroys. The flag
  // matters for a failure before the new countries are installed: previousCountries is then empty,
  // and moving it would wipe out the session's own.
  const auto putBack = [&load, &session] {
    load.map.reset();
    if (load.countriesInstalled) session.countries = std::move(load.previousCountries);
  };
  try {
    RunLoad(load);
  } catch (const EMapDataError& error) {
    putBack();
    session.Messages().Show(platform::MessageKind::Error, map_load_ids::kDamaged, error.what());
    return false;
  } catch (const ECountryDataError& error) {
    putBack();
    session.Messages().Show(platform::MessageKind::Error, map_load_ids::kDamaged, error.what());
    return false;
  } catch (const EShownLoadFailure&) {
    putBack();
    return false;
  } catch (...) {
    // Other exceptions, such as one for lack of memory, are passed on once the session has its
    // countries back.
    putBack();
    throw;
  }
  // Only a whole world replaces the old one; the old map refers to the old
  // countries, so it goes before them.
  session.map.reset();
  load.previousCountries.reset();
  session.seaAreas = std::move(load.seaAreas);
  session.seaAreaIDs = std::move(load.seaAreaIDs);
  session.map = std::move(load.map);
  session.countries->MapSeam = session.map.get();
  // The pictures go with the map they were made for.
  const std::uint64_t generation =
      session.mapPictures ? session.mapPictures->Generation + 1 : 1;
  // The generation is worked out above, from the old pictures, before this line destroys them: 5
  // gives 6, and a session without pictures starts at 1.
  session.mapPictures = std::move(load.pictures);
  session.mapPictures->Generation = generation;
  session.mapPictures->MapPicturesLoaded = true;
  return true;
}

}  // namespace veltrana
