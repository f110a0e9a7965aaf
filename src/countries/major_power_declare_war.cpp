// A major power's declaration of war: relations, surprise, war spreading to
// the aligned countries, the hexes the two powers' countries hold of each
// other, convoy use, the pacts, trade, the Americas and the United States'
// entry; and the effect of records 93 and 94. The units a pact keeps from a
// hex are relocated through a digression the master computer starts once
// the declaration's record has taken effect.

#include <vector>

#include "countries/alignment_records.h"
#include "countries/country_state.h"
#include "countries/entry_pool_form.h"
#include "countries/major_country.h"
#include "countries/political_state.h"
#include "countries/trace_passages.h"
#include "countries/us_entry_actions.h"
#include "countries/neutrality_pacts.h"
#include "countries/us_entry.h"
#include "countries/us_entry_option_rules.h"
#include "countries/trade_agreement.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/digressions.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_turn.h"
#include "game/questions.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/declare_war_phase.h"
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
  // Every computer mobilises alike as the declaration takes effect: in play
  // the moves are recorded here and sent nowhere (sent, each computer would
  // apply the other's moves on top of its own).
  const TSendGRLScope quiet(session, session.GRL().SendGRLOn && session.control.CreatingNewGame);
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

bool IsAligned(TRelations Relation) {
  return Relation == TRelations::crAligned || Relation == TRelations::crForcePool;
}

// The countries at war with S's enemy are surprised by every country of S's
// side: S's allies (S included) surprise Cnt's aligned minors (Cnt
// included) when they were not at war with Cnt yet, or Cnt itself.
void MarkSurprise(const CountryState& cs, const TMajorCountry& S, TMinorCountry& Cnt) {
  const TCountryTable& all = cs.AllCountries;
  TMajorCountry* enemy = Cnt.AsMajorCountry();
  for (int a = 0; a < all.Count(); ++a) {
    const TGovernedArea* A = all.GetItem(a);
    if (A == nullptr || !IsAligned(S.StoredRelation(A->ID))) continue;
    if (enemy == nullptr) {
      Cnt.SurprisedBy.set(A->ID);
      continue;
    }
    if (enemy->GetRelations(A->ID) == TRelations::crWar) continue;
    for (int m = 0; m < all.Count(); ++m) {
      TGovernedArea* area = all.GetItem(m);
      TMinorCountry* minor = area != nullptr ? area->AsMinorCountry() : nullptr;
      if (minor != nullptr && IsAligned(enemy->StoredRelation(minor->ID))) {
        minor->SurprisedBy.set(A->ID);
      }
    }
  }
}

// The minor countries whose parent Cnt is are declared on with it.
void DeclareOnChildren(const CountryState& cs, TMajorCountry& S, const TMinorCountry& Cnt) {
  const TCountryTable& all = cs.AllCountries;
  for (int i = 0; i < all.Count(); ++i) {
    TGovernedArea* area = all.GetItem(i);
    TMinorCountry* child = area != nullptr ? area->AsMinorCountry() : nullptr;
    if (child == nullptr || child == &Cnt || child->Parent() != &Cnt) continue;
    const TMajorCountry* major = child->AsMajorCountry();
    if (major != nullptr && cs.Is(major, MC::mcVichyFrance) && !major->Active()) continue;
    S.SetRelations(child->ID, TRelations::crWar);
    child->SurprisedBy = Cnt.SurprisedBy;
  }
}

// A German declaration on a Baltic state or Turkey frees the USSR to break
// its pact with Germany.
void FreeUSSRFromPact(Session& session, const CountryState& cs, const TMinorCountry& Cnt) {
  TNeutralityPactTable* pacts = session.neutralityPacts.get();
  if (pacts == nullptr) return;
  const bool entry = cs.Is(&Cnt, TNamedCountry::ncEstonia) ||
                     cs.Is(&Cnt, TNamedCountry::ncLatvia) ||
                     cs.Is(&Cnt, TNamedCountry::ncLithuania) ||
                     cs.Is(&Cnt, TNamedCountry::ncTurkey);
  TNeutralityPactCountry* ussr =
      entry ? pacts->FindPactCountry(cs.Major(MC::mcUSSR), cs.Major(MC::mcGermany)) : nullptr;
  if (ussr != nullptr) ussr->SetForceBreak(session, true);
}

void HalveLimits(std::array<std::uint8_t, 8>& Limits) {
  for (std::uint8_t& limit : Limits) limit = static_cast<std::uint8_t>((limit + 1) / 2);
}

}  // namespace

void TMajorCountry::DeclareWar(TMinorCountry& Cnt, bool Drawing_A_Chit) {
  Session& session = CurrentSession();
  if (GetRelations(Cnt.ID) == TRelations::crWar) return;
  CountryState& cs = Countries();
  TKROVGame& game = *session.Game();
  const bool setup = session.control.CreatingNewGame || session.control.FreeingGame;
  if (Value == MC::mcGermany) {
    if (cs.Is(&Cnt, MC::mcUSSR)) game.GermanyAttackedUSSR = true;
    if (cs.Is(&Cnt, TNamedCountry::ncYugoslavia)) game.GermanyAttackedYugoslavia = true;
    if (!setup) FreeUSSRFromPact(session, cs, Cnt);
  }
  if (!setup) {
    if (session.setup.scenario == TScenarioType::scDayOfInfamy && Value == MC::mcJapan &&
        (cs.Is(&Cnt, MC::mcCommonwealth) || cs.Is(&Cnt, MC::mcUnitedStates))) {
      HalveLimits(session.setup.ActivityLimitTable[static_cast<std::size_t>(MC::mcUnitedStates)]);
      HalveLimits(session.setup.ActivityLimitTable[static_cast<std::size_t>(MC::mcCommonwealth)]);
    }
    MarkSurprise(cs, *this, Cnt);
    DeclareOnChildren(cs, *this, Cnt);
  }
  if (TMajorCountry* enemy = Cnt.AsMajorCountry()) {
    if (!setup && session.neutralityPacts) session.neutralityPacts->Delete(this, enemy);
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
  if (!session.control.CreatingNewGame && session.tradeAgreements) {
    session.tradeAgreements->CheckToDeleteAll(this, &Cnt, TTradeChange::tcWar);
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
  // The units a pact keeps from their hexes wait in the relocation stack:
  // the declaration's record starts their digression once it has taken
  // effect (no unit stands on the map while a game is created).
}

void ApplyDeclareWar(Session& session, TCountryID Declarer, TCountryID Target, bool Flag,
                     bool Drawing_A_Chit) {
  CountryState* cs = session.countries.get();
  TKROVGame* game = session.Game();
  TGovernedArea* byArea = cs != nullptr ? cs->AllCountries.GetItem(Declarer) : nullptr;
  TGovernedArea* onArea = cs != nullptr ? cs->AllCountries.GetItem(Target) : nullptr;
  TMajorCountry* D = byArea != nullptr ? byArea->AsMajorCountry() : nullptr;
  TMinorCountry* C = onArea != nullptr ? onArea->AsMinorCountry() : nullptr;
  if (game == nullptr || D == nullptr || C == nullptr || static_cast<TGovernedArea*>(D) == onArea) {
    session.Trace().Line("[UseGRL]: a declaration of war names no declarer and target");
    return;
  }
  TMajorCountry* major = C->AsMajorCountry();
  AddRecordedWarDeclaration(session, D->ID, C->ID, Flag, Drawing_A_Chit || major == nullptr);
  if (major == nullptr) game->DeclaredWarOnMinorCountry[static_cast<std::size_t>(D->Value)] = true;
  if (Flag || !D->Local()) {
    ShowSimpleMessage(session, "politics.declared_war",
                      D->Name() + " declared war on " + C->Name() + ".");
  }
  if (D->Value == MC::mcUnitedStates && major != nullptr && major->Value != MC::mcVichyFrance) {
    ChooseOption(session, TUSEntryOption::useUSDeclareWar);
    if (USEntryNeeded(session)) {
      // The declaration's tension: the United States' computer rolls it
      // after this effect and moves the markers in a pools task.
      QueueUSEntryTensionMove(session,
                              major->Value == MC::mcJapan ? TUSEntryTarget::usetJapan
                                                          : TUSEntryTarget::usetGermanyItaly,
                              TUSEntryOption::useUSDeclareWar, false);
    }
  }
  if (!session.control.RestoringGame) session.Views().PlaySoundEffect("Fanfare", false);
  D->DeclareWar(*C, Drawing_A_Chit);
  if (session.setup.scenario == TScenarioType::scDayOfInfamy && major != nullptr &&
      ((D->Value == MC::mcJapan && major->Value == MC::mcUnitedStates) ||
       (D->Value == MC::mcUnitedStates && major->Value == MC::mcJapan))) {
    TMajorCountry* us = cs->Major(MC::mcUnitedStates);
    for (MC axis : {MC::mcGermany, MC::mcItaly}) {
      if (TMajorCountry* power = cs->Major(axis); power != nullptr && us != nullptr) {
        power->DeclareWar(*us, Drawing_A_Chit);
      }
    }
  }
  // The master computer starts the relocation of the units a pact keeps
  // from their hexes; the others follow its record.
  if (session.unitStacks && session.unitStacks->RelocateStack.Count() > 0 &&
      !session.control.CreatingNewGame) {
    if (IsMasterComputer(session)) {
      const TSendGRLScope sending(session, session.GRL().SendGRLOn);
      StartDigression(session, TDigression::digRelocate, TDigressionReturns::drPactBorder);
    } else {
      SetIdleCheckOn(session);
    }
  }
}

void ApplyDeclareWarOnMajorPower(Session& session, const TRL_DOWP& record) {
  ApplyDeclareWar(session, record.CNum, record.CNum2, record.Flag, record.Drawing_A_Chit);
}

void ApplyDeclareWarOnMinorCountry(Session& session, const TRL_DOWC& record) {
  ApplyDeclareWar(session, record.CNum, record.CNum2, record.Flag, true);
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
