// A country of its own: whether it is neutral or at war, whom it is aligned
// with, the foreign troops committed on its soil, and its peace.

#include "countries/conquest_play.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/digressions.h"
#include "units/country_unit_list.h"
#include "units/map_stack.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {

namespace {

TMajorCountry* MajorAt(TMajorCountries mc) {
  return Countries().Major(mc);
}

}  // namespace

// A member of the Commonwealth has no answer of its own: it takes the Commonwealth's. The test
// against this keeps the Commonwealth, should it be in the set itself, from calling itself without
// end.
bool TMinorCountry::Neutral() const {
  const CountryState& cs = Countries();
  if (cs.CommonwealthMembers.test(ID)) {
    const TMajorCountry* commonwealth = cs.Major(TMajorCountries::mcCommonwealth);
    if (commonwealth != nullptr && commonwealth != this) return commonwealth->Neutral();
  }
  // For the rest, one relation other than crNeutral is enough to end neutrality, so being aligned
  // or in a power's force pool counts as much as war. The country's relation to itself is passed
  // over, as are powers that fail LegalMajorCountry.
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const TMajorCountry* power = cs.Major(static_cast<TMajorCountries>(mc));
    if (power == nullptr || power == this || !power->LegalMajorCountry()) continue;
    if (power->GetRelations(ID) != TRelations::crNeutral) return false;
  }
  return true;
}

// Looks for a single crWar among the powers that pass LegalCountry. Unlike Neutral, it doesn't
// hand the question to the Commonwealth for its members.
bool TMinorCountry::AtWar() const {
  const CountryState& cs = Countries();
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const TMajorCountry* power = cs.Major(static_cast<TMajorCountries>(mc));
    if (power != nullptr && power->LegalCountry() &&
        power->GetRelations(ID) == TRelations::crWar) {
      return true;
    }
  }
  return false;
}

// Not the plain opposite of AtWar. A conquered country with no crWar relation gets false from
// both, and a power's crWar counts here even when that power fails LegalCountry.
bool TMinorCountry::NotAtWar() const {
  if (Conquered()) return false;
  const CountryState& cs = Countries();
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const TMajorCountry* power = cs.Major(static_cast<TMajorCountries>(mc));
    if (power != nullptr && power->GetRelations(ID) == TRelations::crWar) return false;
  }
  return true;
}

bool TMinorCountry::HasOwnForcePool() const {
  return !CompletelyConquered && TSubCountry::HasOwnForcePool();
}

// A neutral country can pass only when completely conquered, and none passes without a controlling
// power. A non-neutral controller then settles it. Under a neutral controller the country is
// active only if it controls itself and is completely conquered.
bool TMinorCountry::ActiveMinorCountry() const {
  const TMajorCountry* controller = ControllingMajorPower();
  if ((Neutral() && !CompletelyConquered) || controller == nullptr) return false;
  if (!controller->Neutral()) return true;
  return controller == this && CompletelyConquered;
}

TMajorCountry* TMinorCountry::AlignedWith() const {
  const CountryState& cs = Countries();
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    TMajorCountry* power = cs.Major(static_cast<TMajorCountries>(mc));
    if (power == nullptr) continue;
    const TRelations relation = power->GetRelations(ID);
    // The order of the powers decides if several qualify. Legality isn't tested, unlike in Neutral
    // and AtWar.
    if (relation == TRelations::crAligned || relation == TRelations::crForcePool) return power;
  }
  return nullptr;
}

TSmallPoint TMinorCountry::OriginalCapital() const {
  const CountryState& cs = Countries();
  if (cs.Is(this, TMajorCountries::mcCommonwealth)) {
    // In the country files the United Kingdom is a part of the Commonwealth,
    // no country of its own: then the Commonwealth keeps the capital (as its
    // Capital does).
    if (const TMinorCountry* uk = cs.NamedMinor(TNamedCountry::ncUnitedKingdom)) return uk->FCapital;
  }
  return FCapital;
}

void TMinorCountry::RedoFTC(bool MinorsGetToStay) {
  CountryState& cs = Countries();
  if (cs.CommonwealthMembers.test(ID)) {
    TMajorCountry* commonwealth = cs.Major(TMajorCountries::mcCommonwealth);
    if (commonwealth != nullptr && commonwealth != this) {
      // The Commonwealth does the count for its members, and MinorsGetToStay is dropped on the
      // way, since the areas it concerns belong to Rumania and Finland.
      commonwealth->RedoFTC(false);
      return;
    }
  }
  // Old entries with this country as host go first, from the table of every minor country, so that
  // the walk over the map counts from nothing and no unit is counted twice. When there is no map
  // or unit grid, the method ends with those entries deleted.
  const TCountryTable& all = cs.AllCountries;
  for (std::int32_t i = 0; i < all.Count(); ++i) {
    if (TMinorCountry* country = all.GetItem(i)->AsMinorCountry()) {
      country->CommitmentTable().DeleteHost(ID);
    }
  }
  Session& session = CurrentSession();
  const TMap* map = session.map.get();
  if (map == nullptr || !session.unitStacks || !session.unitStacks->UnitStackTable) return;
  const TUnitStackTable& grid = *session.unitStacks->UnitStackTable;
  const bool rumania = cs.Is(this, TNamedCountry::ncRumania);
  const bool finland = cs.Is(this, TNamedCountry::ncFinland);
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      const TMapStack* stack = grid.GetItem(column, row);
      if (stack == nullptr || stack->Count() == 0) continue;
      if (map->GetHexHomeCountryCommonwealth(column, row) != this) continue;
      // Decided per hex: only Bessarabia while counting for Rumania, or the Finnish Borderlands
      // while counting for Finland, can set it. For other hosts MinorsGetToStay changes nothing.
      bool stays = false;
      if (MinorsGetToStay) {
        const TGovernedArea* area = map->GetHexCountry(column, row);
        stays = (rumania && cs.Is(area, TNamedCountry::ncBessarabia)) ||
                (finland && cs.Is(area, TNamedCountry::ncFinnishBorderlands));
      }
      const TUnitLocation location{TUnitPlacement::upOnMap, column, row};
      for (std::int32_t i = 0; i < stack->Count(); ++i) {
        TUnit* unit = stack->GetItem(i);
        // A plane aboard a carrier commits nowhere: FTCAdd passes it over.
        if (unit->Flying()) continue;
        // Must precede FTCAdd, so that the unit already has its new starting country when it is
        // counted.
        if (stays) unit->SetStartingCountry(map->GetHexFTCCountryID(column, row));
        unit->FTCAdd(location);
      }
    }
  }
}

// The order matters: units of an unfinished conquest go to the force pool, then hexes are freed
// and their stacks emptied, then relations turn neutral, and last the displaced units are moved by
// the players through relocation or rebasing.
void TMinorCountry::Peace() {
  SetForcePoolMP(nullptr);
  Session& session = CurrentSession();
  CountryState& cs = Countries();
  // Peace can come in the middle of a conquest. The country's units on the map or in production
  // then return to the force pool before the stacks are walked, and the flag is cleared so that
  // this happens once.
  if (cs.ConquestInProgress) {
    const TCountryUnitList& units = CUnits();
    for (std::int32_t i = 0; i < units.Count(); ++i) {
      const TUnit* u = units.GetItem(i);
      if (u->OnMap || u->InProduction) PlaceUnitInForcePool(session, *u);
    }
    cs.ConquestInProgress = false;
  }
  TMap* map = session.map.get();
  TUnitStacks* stacks = session.unitStacks.get();
  if (map != nullptr) {
    const TMajorCountry* ussr = MajorAt(TMajorCountries::mcUSSR);
    const TMajorCountry* germany = MajorAt(TMajorCountries::mcGermany);
    const bool ussrAtWarWithGermany = ussr != nullptr && germany != nullptr &&
                                      ussr->GetRelations(germany->ID) == TRelations::crWar;
    // Read once, before control and relations change below, so all stacks are sorted by the side
    // the country had on entry.
    const TSides ownSide = Side();
    const auto axisHeld = [map](std::int32_t column, std::int32_t row) {
      const TGovernedArea* holder = map->GetHexControl(column, row);
      return holder != nullptr && holder->Side() == TSides::sdAxis;
    };
    for (std::int32_t row = 0; row < kMapRows; ++row) {
      for (std::int32_t column = 0; column < kMapColumns; ++column) {
        const TGovernedArea* area = map->GetHexCountry(column, row);
        if (area == nullptr) continue;
        const bool borderArea = cs.Is(area, TNamedCountry::ncBessarabia) ||
                                cs.Is(area, TNamedCountry::ncFinnishBorderlands);
        // Its own hexes lose their controller whoever holds them. The Soviet areas and the
        // disputed ones change only if the Axis holds them and the USSR isn't at war with Germany:
        // the former go to the USSR, the latter to no controller. Eastern Poland counts as Soviet
        // only once EasternPolandTaken is set. A hex that fits no case keeps its holder and its
        // units.
        if (area == this) {
          map->SetHexControl(column, row, nullptr);
        } else if ((area == ussr || cs.Is(area, TNamedCountry::ncKarelia) ||
                    (cs.EasternPolandTaken && cs.Is(area, TNamedCountry::ncEasternPoland))) &&
                   axisHeld(column, row) && !ussrAtWarWithGermany) {
          map->SetHexControl(column, row, MajorAt(TMajorCountries::mcUSSR));
        } else if ((borderArea || cs.Is(area, TNamedCountry::ncSouthDobruja) ||
                    cs.Is(area, TNamedCountry::ncTransylvania)) &&
                   axisHeld(column, row) && !ussrAtWarWithGermany) {
          map->SetHexControl(column, row, nullptr);
        } else {
          continue;
        }
        const TMapStack* stack =
            stacks != nullptr && stacks->UnitStackTable != nullptr
                ? stacks->UnitStackTable->GetItem(column, row)
                : nullptr;
        // Goes from the last unit to the first, so a unit leaving the stack doesn't shift those
        // still to be visited. Without a stack it starts at -1 and does nothing.
        for (std::int32_t i = stack != nullptr ? stack->Count() - 1 : -1; i >= 0; --i) {
          TUnit* unit = stack->GetItem(i);
          if (unit->Side() != ownSide) {
            // Units of another side may stay in Bessarabia and the Finnish Borderlands. Elsewhere
            // their ships are rebased and the rest relocated, while units of the country's own
            // side are relocated, ships included.
            if (borderArea) continue;
            if (unit->IsNavalUnit()) {
              unit->MoveToRebaseStack(true);
            } else {
              unit->MoveToRelocateStack(true);
            }
          } else {
            unit->MoveToRelocateStack(true);
          }
        }
        session.Views().RedrawHex(column, row);
      }
    }
  }
  // With every power at crNeutral, AtWar finds no war and AlignedWith no partner.
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    if (TMajorCountry* power = MajorAt(static_cast<TMajorCountries>(mc))) {
      power->SetRelations(ID, TRelations::crNeutral);
    }
  }
  // With nothing to relocate, the rebase starts at once. Otherwise relocation goes first; both
  // carry drPeace as the point to return to.
  if (stacks == nullptr || stacks->RelocateStack.Count() == 0) {
    RebaseUnits(session, TDigressionReturns::drPeace);
    return;
  }
  // The deciders the relocation gives back once it is over.
  if (TKROVGame* game = session.Game()) {
    game->PriorToRelocateMPG = game->DeciderMPGroup();
    game->PriorToRelocateMP = DecidingMajorPowerAlike(session);
  }
  RelocateAndWait(session, TDigressionReturns::drPeace);
}

}  // namespace veltrana
