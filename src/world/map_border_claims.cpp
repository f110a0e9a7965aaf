// Bessarabia and the Finnish Borderlands: areas the USSR claims, that return
// to their home countries once the USSR holds none of their land.

#include <string_view>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "platform/view_notifications.h"
#include "game/supply_recompute.h"
#include "game/questions.h"
#include "world/map.h"

namespace veltrana {

namespace {

// What sets one claimed area apart from another, so that a single routine serves them all. Changed
// is a pointer to member: it picks which flag of the game the routine sets. The texts are views of
// string literals, which outlive any use.
struct TClaimedArea {
  TNamedCountry Area;
  TNamedCountry Home;
  bool TKROVGame::*Changed;
  std::string_view RevertId;
  std::string_view RevertText;
  std::string_view UndoId;
  std::string_view UndoText;
};

constexpr TClaimedArea kBessarabia{TNamedCountry::ncBessarabia,
                                   TNamedCountry::ncRumania,
                                   &TKROVGame::BessarabiaChanged,
                                   "map.bessarabia.reverts",
                                   "Bessarabia is again part of Rumania.  No moves can be undone.",
                                   "map.bessarabia.undo",
                                   "Bessarabia is now part of USSR."};

constexpr TClaimedArea kFinnishBorderlands{
    TNamedCountry::ncFinnishBorderlands,
    TNamedCountry::ncFinland,
    &TKROVGame::FinnishBorderlandsChanged,
    "map.finnishborderlands.reverts",
    "The Finnish Borderlands are now part of Finland.  No moves can be undone.",
    "map.finnishborderlands.undo",
    "The Finnish Borderlands are now part of the USSR."};

// Value is only compared with the USSR, so null counts as any other power: it can set off the
// return of the area but not its undo. The forward check reads control from the map, so the hex's
// change must already be written there; otherwise the last land hex lost would still count as
// held.
void CheckClaimedArea(TMap& Map, const TClaimedArea& Claim, bool Undo, std::int32_t HColumn,
                      std::int32_t HRow, TMajorCountry* Value) {
  Session& session = CurrentSession();
  CountryState& countries = *session.countries;
  TGovernedArea* area = countries.Named(Claim.Area);
  TMinorCountry* home = countries.NamedMinor(Claim.Home);
  TMajorCountry* ussr = countries.Major(TMajorCountries::mcUSSR);
  if (area == nullptr || home == nullptr || ussr == nullptr) return;
  if (Map.GetHexCountry(HColumn, HRow) != area) return;
  const auto eachHex = [&](auto&& Visit) {
    for (std::int32_t r = 0; r < kMapRows; ++r) {
      for (std::int32_t c = 0; c < kMapColumns; ++c) {
        if (Map.GetHexCountry(c, r) == area) Visit(c, r);
      }
    }
  };
  if (!Undo) {
    if (area->Parent() != ussr || Value == ussr) return;
    // Lakes don't count as a hold. With two lake hexes and no land left to the USSR the area
    // reverts; with one land hex left it stays.
    bool held = false;
    eachHex([&](std::int32_t c, std::int32_t r) {
      held = held || (Map.GetWeatherTerrain(c, r) != TTerrainTypes::teLake &&
                      Map.GetHexControlMajorCountry(c, r) == ussr);
    });
    if (held) return;
    // With the parent changed, a further forward call stops at the test above, so the area reverts
    // once.
    area->SetParent(home);
    // Lakes and hexes held by other powers are handed over too, not just those the USSR lost.
    eachHex([&](std::int32_t c, std::int32_t r) { Map.SetHexControl(c, r, home); });
    DetermineSupply(session);
    if (TKROVGame* game = session.Game()) game->*Claim.Changed = true;
    session.Views().InvalidateMaps();
    ussr->RedoFTC(false);
    home->RedoFTC(true);
    ShowInformativeMessage(session, Claim.RevertId, Claim.RevertText);
    return;
  }
  // The mirror of the forward test: the hex must go to the USSR while the area belongs to someone
  // else.
  if (area->Parent() == ussr || Value != ussr) return;
  area->SetParent(ussr);
  TMajorCountry* germany = countries.Major(TMajorCountries::mcGermany);
  const bool germanyAtWar =
      germany != nullptr && germany->GetRelations(ussr->ID) == TRelations::crWar;
  // Hexes not controlled by the home country keep their holder. The lake test comes first, so in a
  // war between Germany and the USSR a lake goes to the USSR and a land hex to Germany; without
  // that war the land hex stays with the home country.
  eachHex([&](std::int32_t c, std::int32_t r) {
    if (Map.GetHexControl(c, r) != home) return;
    TMinorCountry* to = home;
    if (Map.GetWeatherTerrain(c, r) == TTerrainTypes::teLake) {
      to = ussr;
    } else if (germanyAtWar) {
      to = germany;
    }
    Map.SetHexControl(c, r, to);
  });
  DetermineSupply(session);
  session.Views().InvalidateMaps();
  ShowInformativeMessage(session, Claim.UndoId, Claim.UndoText);
}

}  // namespace

// A hex lies in one country, so at most one of the two checks gets past its area test, and their
// order doesn't matter.
void TMap::CheckAllBorderRectification(bool Undo, std::int32_t HColumn, std::int32_t HRow,
                                       TMajorCountry* Value) {
  CheckBessarabia(Undo, HColumn, HRow, Value);
  CheckFinnishBorderlands(Undo, HColumn, HRow, Value);
}

void TMap::CheckBessarabia(bool Undo, std::int32_t HColumn, std::int32_t HRow,
                           TMajorCountry* Value) {
  CheckClaimedArea(*this, kBessarabia, Undo, HColumn, HRow, Value);
}

void TMap::CheckFinnishBorderlands(bool Undo, std::int32_t HColumn, std::int32_t HRow,
                                   TMajorCountry* Value) {
  CheckClaimedArea(*this, kFinnishBorderlands, Undo, HColumn, HRow, Value);
}

}  // namespace veltrana
