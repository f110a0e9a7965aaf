// A major power's declaration of war as a new game's creation makes it:
// relations, war spreading to the aligned countries, the hexes the two
// powers' countries hold of each other, convoy use, the Americas. The
// declarations of play (surprise, the pacts, trade, the United States'
// entry, the relocation digression) are the declaration-of-war rules', not
// built yet.

#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/political_state.h"
#include "countries/trace_passages.h"
#include "countries/us_entry_actions.h"
#include "countries/us_entry_option_rules.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "standins/countries.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;
using enum TUSEntryAction;

bool AlignedOrForcePool(TRelations Relation) {
  return Relation == TRelations::crAligned || Relation == TRelations::crForcePool;
}

// The militia of a power that was neutral join its force pool: those of
// its own countries, without reserve status, waiting off the map.
void MobiliseMilitia(Session& session, const TMajorCountry& Power) {
  TUnitTable* units = session.gameUnits.get();
  for (std::int32_t i = 0; units != nullptr && i < units->Count(); ++i) {
    if (units->GetDeleted(i)) continue;
    const auto* militia = dynamic_cast<const TLandUnit*>(units->GetItem(i));
    if (militia == nullptr || militia->UnitType() != TUnitType::utMilitia ||
        militia->Reserve() != TLandReserve::lrNone || militia->BeenRemoved || militia->OnMap ||
        militia->InProduction || militia->InReservePool ||
        militia->ControllingMajorPower() != &Power) {
      continue;
    }
    PlaceUnitInForcePool(session, *militia);
  }
}

// The countries aligned with one side go to war with the other.
void SpreadWar(TMajorCountry& S, TMajorCountry& Cnt) {
  const TCountryTable& all = Countries().AllCountries;
  for (int id = 0; id < all.Count(); ++id) {
    const TGovernedArea* X = all.GetItem(id);
    if (X == nullptr) continue;
    if (AlignedOrForcePool(S.StoredRelation(X->ID))) Cnt.SetRelations(X->ID, TRelations::crWar);
    if (AlignedOrForcePool(Cnt.StoredRelation(X->ID))) S.SetRelations(X->ID, TRelations::crWar);
  }
}

// Each power takes back the hexes of its own countries that the other's
// countries hold; units a pact keeps from a hex must leave it.
void SettleHexes(Session& session, TMajorCountry& S, TMajorCountry& Cnt) {
  TMap* map = session.map.get();
  if (map == nullptr) return;
  const TUnitStackTable* grid =
      session.unitStacks ? session.unitStacks->UnitStackTable.get() : nullptr;
  const TNeutralityPactPairs& pacts = GameNeutralityPacts(session);
  const auto relocate = [&](const TMajorCountry& Power, std::int32_t column, std::int32_t row) {
    const TMapStack* stack = grid != nullptr ? grid->GetItem(column, row) : nullptr;
    for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
      TUnit* unit = stack->GetItem(i);
      if (unit->ControllingMajorPower() == &Power) unit->MoveToRelocateStack(true);
    }
  };
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      if (map->SeaHex(column, row)) continue;
      const TGovernedArea* home = map->GetHexHomeCountry(column, row);
      const TGovernedArea* held = map->GetHexControl(column, row);
      const TMajorCountry* homePower = home != nullptr ? home->ControllingMajorPower() : nullptr;
      const TMajorCountry* heldPower = held != nullptr ? held->ControllingMajorPower() : nullptr;
      if (homePower == &Cnt && heldPower == &S) {
        map->SetHexControl(column, row, &S);
        session.Views().RedrawHex(column, row);
      } else if (homePower == &S && heldPower == &Cnt) {
        map->SetHexControl(column, row, &Cnt);
        session.Views().RedrawHex(column, row);
      }
      const TSmallPoint hex{static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)};
      if (HexViolatesPact(session, Cnt, hex, pacts)) relocate(Cnt, column, row);
      if (HexViolatesPact(session, S, hex, pacts)) relocate(S, column, row);
    }
  }
}

// Allies at war may use each other's convoys.
void OpenConvoyUse(TMajorCountry& Power) {
  if (Power.Neutral()) return;
  const CountryState& cs = Countries();
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    TMajorCountry* M = cs.Major(static_cast<MC>(mc));
    if (M == nullptr || !M->LegalMajorCountry() || M->Side() != Power.Side() || M->Neutral()) {
      continue;
    }
    Power.AllowConvoyUse |= MajorSetOf(M->Value);
    M->AllowConvoyUse |= MajorSetOf(Power.Value);
  }
}

// The US entry action a declaration of S on Target stands for, eaNone for
// none; Chit tells whether it counts only while a chit is drawn.
TUSEntryAction DeclarationAction(const CountryState& cs, const TMajorCountry& S,
                                 const TMinorCountry& Target, bool& Chit) {
  struct TRow {
    MC Declarer;
    MC Target;
    TUSEntryAction Action;
    bool Chit;
  };
  static constexpr TRow kRows[] = {
      {MC::mcGermany, MC::mcChina, eaGermanyChina, true},
      {MC::mcGermany, MC::mcUnitedStates, eaGermanyUS, true},
      {MC::mcGermany, MC::mcUSSR, eaGermanyUSSR, true},
      {MC::mcItaly, MC::mcChina, eaItalyChina, true},
      {MC::mcItaly, MC::mcCommonwealth, eaItalyCW, true},
      {MC::mcItaly, MC::mcFrance, eaItalyFrance, true},
      {MC::mcItaly, MC::mcUnitedStates, eaItalyUS, true},
      {MC::mcItaly, MC::mcUSSR, eaItalyUSSR, true},
      {MC::mcJapan, MC::mcCommonwealth, eaJapanCW, false},
      {MC::mcJapan, MC::mcFrance, eaJapanFrance, false},
      {MC::mcJapan, MC::mcUnitedStates, eaJapanUS, false},
      {MC::mcJapan, MC::mcUSSR, eaJapanUSSR, false},
      {MC::mcCommonwealth, MC::mcGermany, eaCWGermany, true},
      {MC::mcCommonwealth, MC::mcItaly, eaCWItaly, true},
      {MC::mcCommonwealth, MC::mcJapan, eaCWJapan, true},
      {MC::mcFrance, MC::mcGermany, eaFranceGermany, true},
      {MC::mcFrance, MC::mcItaly, eaFranceItaly, true},
      {MC::mcFrance, MC::mcJapan, eaFranceJapan, true},
      {MC::mcUSSR, MC::mcGermany, eaUSSRGermany, true},
      {MC::mcUSSR, MC::mcItaly, eaUSSRItaly, true},
      {MC::mcUSSR, MC::mcJapan, eaUSSRJapan, false},
  };
  Chit = false;
  if (const TMajorCountry* major = Target.AsMajorCountry();
      major != nullptr && !cs.Is(major, MC::mcVichyFrance)) {
    for (const TRow& row : kRows) {
      if (row.Declarer == S.Value && row.Target == major->Value) {
        Chit = row.Chit;
        return row.Action;
      }
    }
    return eaNone;
  }
  if (S.Value == MC::mcJapan && cs.Is(&Target, TNamedCountry::ncNetherlands)) {
    return eaJapanNetherlands;
  }
  if (S.Value == MC::mcUSSR) return eaUSSRMinorWar;
  return S.Side() == TSides::sdAllied ? eaAlliedMinorWar : eaAxisMinorWar;
}

}  // namespace

void TMajorCountry::DeclareWar(TMinorCountry& Cnt, bool Drawing_A_Chit) {
  Session& session = CurrentSession();
  if (!session.control.DirectChange) PendingDeclareWar("TMajorCountry.DeclareWar");
  if (GetRelations(Cnt.ID) == TRelations::crWar) return;
  CountryState& cs = Countries();
  TKROVGame& game = *session.Game();
  if (Value == MC::mcGermany) {
    if (cs.Is(&Cnt, MC::mcUSSR)) game.GermanyAttackedUSSR = true;
    if (cs.Is(&Cnt, TNamedCountry::ncYugoslavia)) game.GermanyAttackedYugoslavia = true;
  }
  if (TMajorCountry* enemy = Cnt.AsMajorCountry()) {
    const bool wasNeutral = Neutral();
    const bool enemyWasNeutral = enemy->Neutral();
    if (wasNeutral) MobiliseMilitia(session, *this);
    if (enemyWasNeutral) MobiliseMilitia(session, *enemy);
    enemy->Gearing.fill(255);
    SpreadWar(*this, *enemy);
    if (session.unitStacks) session.unitStacks->RelocateStack.Clear();
    if (!session.control.FreeingGame) {
      SettleHexes(session, *this, *enemy);
      OpenConvoyUse(*this);
      OpenConvoyUse(*enemy);
    }
  } else {
    SetRelations(Cnt.ID, TRelations::crWar);
  }
  if (Side() == TSides::sdAllied && Cnt.America &&
      session.setup.scenario != TScenarioType::scGuadalcanal) {
    ++game.AlliedDOWsOnAmericas;
    --VictoryPoints;
  }
  TMajorCountry* us = cs.Major(MC::mcUnitedStates);
  if (us != nullptr && !us->AtWarWithAllUnconquered(true)) {
    bool chit = false;
    const TUSEntryAction action = DeclarationAction(cs, *this, Cnt, chit);
    if (action != eaNone && (!chit || Drawing_A_Chit)) {
      USEntryActionByMajor(session, action, ID, Cnt.ID);
    }
  }
  if (Cnt.AsMajorCountry() != nullptr && us != nullptr && !session.control.FreeingGame &&
      (this == us || &Cnt == us)) {
    const auto involved = [&](MC mc) { return Value == mc || cs.Is(&Cnt, mc); };
    const auto outOfWar = [&](MC mc) {
      const TMajorCountry* power = cs.Major(mc);
      return power == nullptr || power->CompletelyConquered ||
             us->GetRelations(power->ID) == TRelations::crWar;
    };
    if (us->AtWarWithAllUnconquered(true)) {
      ChooseAllUSEOptions(session, TUSEntryTarget::usetAll);
    } else if (involved(MC::mcJapan)) {
      ChooseAllUSEOptions(session, TUSEntryTarget::usetJapan);
    } else if ((involved(MC::mcGermany) && outOfWar(MC::mcItaly)) ||
               (involved(MC::mcItaly) && outOfWar(MC::mcGermany))) {
      ChooseAllUSEOptions(session, TUSEntryTarget::usetGermanyItaly);
    }
  }
  DeclaredWarThisImpulse.set(Cnt.ID);
  // No unit stands on the map while a game is created: nothing relocates.
}

bool TMajorCountry::AtWarWithAllUnconquered(bool) const {
  // The declaration-of-war phase keeps no pending declarations yet, which
  // CheckWD would count.
  const CountryState& cs = Countries();
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const TMajorCountry* M = cs.Major(static_cast<MC>(mc));
    if (M == nullptr || M == this || !M->LegalMajorCountry() || M->Side() == Side() ||
        M->Value == MC::mcVichyFrance || M->Conquered()) {
      continue;
    }
    if (GetRelations(M->ID) == TRelations::crNeutral) return false;
  }
  return true;
}

}  // namespace veltrana
