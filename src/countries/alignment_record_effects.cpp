// The effects of the alignment and force-pool records (98, 104, 107, 109,
// 508, 509) and the Commonwealth's adding of the Polish units.

#include <cstdio>
#include <string>
#include <vector>

#include "countries/alignment_records.h"
#include "countries/country_state.h"
#include "countries/country_unit_select.h"
#include "countries/major_country.h"
#include "countries/political_state.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_kind.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_liberation_claims.h"
#include "recordlog/records_turn.h"
#include "game/declare_war_phase.h"
#include "game/questions.h"
#include "units/land_unit.h"
#include "units/recording_procedures.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"
#include "units/unit_game_moment.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;

constexpr std::uint8_t kInternetPlay = 2;
constexpr std::uint8_t kEmailPlay = 4;

// Answers null when the session has no countries, so the effects below can refuse a record with
// one test of the result.
TGovernedArea* AreaOf(const Session& session, std::uint8_t ID) {
  return session.countries ? session.countries->AllCountries.GetItem(ID) : nullptr;
}

TMajorCountry* MajorOfID(const Session& session, std::uint8_t ID) {
  TGovernedArea* area = AreaOf(session, ID);
  return area != nullptr ? area->AsMajorCountry() : nullptr;
}

// A minor country that is not a major power.
TMinorCountry* MinorOfID(const Session& session, std::uint8_t ID) {
  TGovernedArea* area = AreaOf(session, ID);
  if (area == nullptr || area->AsMajorCountry() != nullptr) return nullptr;
  return area->AsMinorCountry();
}

// The text is cut at 255 characters. A format with a single %s ignores the second string, so
// callers with one name pass an empty one.
std::string Formatted(const char* Format, const std::string& A, const std::string& B) {
  char text[256];
  std::snprintf(text, sizeof text, Format, A.c_str(), B.c_str());
  return text;
}

// Every computer takes the aligner out of the deciders itself: in Internet
// and e-mail play its own Done stays on its computer.
bool DoneSent(const Session& session) {
  const std::uint8_t mode = session.GRL().GameMode;
  return session.GRL().SendGRLOn && mode != kInternetPlay && mode != kEmailPlay;
}

// Compares the units' country, not their controller, and answers false when there is no force
// pool.
bool HasForcePoolUnits(const Session& session, TCountryID Minor) {
  const TUnitStack* pool = session.unitStacks ? session.unitStacks->ForcePoolStack.get() : nullptr;
  for (std::int32_t i = 0; pool != nullptr && i < pool->Count(); ++i) {
    if (pool->GetItem(i)->Country() == Minor) return true;
  }
  return false;
}

// The two Polish units go to the Commonwealth's force pool (records 84 and
// 38); the picks are random, so only one computer makes them.
void MovePolishUnits(Session& session) {
  CountryState& cs = *session.countries;
  TGovernedArea* polandArea = cs.Named(TNamedCountry::ncPoland);
  TSubCountry* poland = polandArea != nullptr ? polandArea->AsSubCountry() : nullptr;
  TMajorCountry* cw = cs.Major(MC::mcCommonwealth);
  if (poland == nullptr || cw == nullptr || session.Game() == nullptr) return;
  const std::uint16_t year = session.Game()->Year();
  // At most one unit of each type is moved. A type with no fitting unit is skipped and the other
  // is still tried.
  for (const TUnitType type : {TUnitType::utMotorized, TUnitType::utMechanized}) {
    TUnit* unit = PickUnitConquered(session, *poland, [year, type](const TUnit& U) {
      // The cast gives null for a unit that is not a land unit, and the null test stands before
      // Small and Reserve are read.
      const auto* land = dynamic_cast<const TLandUnit*>(&U);
      return U.BeenConquered && U.Year() <= year && U.UnitType() == type && land != nullptr &&
             !land->Small() && land->Reserve() != TLandReserve::lrCBV;
    });
    if (unit == nullptr) continue;
    RecordUnitCountryChange(session, *unit, cw->ID, false);
    PlaceUnitInForcePool(session, *unit);
  }
}

}  // namespace

// Moves the units and closes with an OcUA record in the same transaction. PolishUnitsAdded is not
// raised here but by that record's effect, ApplyPolishUnitsAdded; until then the test at the top
// does not stop a second call.
void AddPolishUnitsToForcePool(Session& session) {
  TKROVGame* game = session.Game();
  if (game == nullptr || !session.countries || game->Political.PolishUnitsAdded) return;
  MovePolishUnits(session);
  MakeGRLRecord(session, TRL_OcUA{}, TGRLTransaction::Same, false);
}

// Makes the same move as AddPolishUnitsToForcePool but raises the flag itself and makes no OcUA,
// so neither the message nor the idle check of that record's effect follows.
void ApplyPolishUnitsToForcePool(Session& session) {
  TKROVGame* game = session.Game();
  if (game == nullptr || !session.countries || game->Political.PolishUnitsAdded) return;
  MovePolishUnits(session);
  game->Political.PolishUnitsAdded = true;
}

// Moves no units: the records made by MovePolishUnits do that. This effect only raises the flag,
// then wakes the idle check where the Commonwealth is local or informs the player elsewhere,
// except during setup.
void ApplyPolishUnitsAdded(Session& session, const TRL_OcUA& /*record*/) {
  TKROVGame* game = session.Game();
  const TMajorCountry* cw =
      session.countries ? session.countries->Major(MC::mcCommonwealth) : nullptr;
  if (game == nullptr || cw == nullptr) {
    session.Trace().Line("[UseGRL]: OcUA without a game");
    return;
  }
  // Once a game: a second record changes nothing.
  if (game->Political.PolishUnitsAdded) return;
  game->Political.PolishUnitsAdded = true;
  if (cw->Local()) {
    SetIdleCheckOn(session);
  } else if (game->Phase() != TPhase::pSetup) {
    ShowInformativeMessage(session, "politics.polish_units_added",
                           "The Commonwealth added special Polish units to its force pool.");
  }
}

void ApplyInternedUnitsToForcePool(Session& session, const TRL_OcPF& /*record*/) {
  TUnitStack* interned =
      session.unitStacks ? session.unitStacks->InternmentStack.get() : nullptr;
  if (interned == nullptr) {
    session.Trace().Line("[UseGRL]: OcPF without units");
    return;
  }
  // Every computer moves the same units: their records stay here.
  const TSendGRLScope quiet(session, false);
  // The units are copied to a list first, so the walk does not depend on how the internment stack
  // changes while they are placed. They are then taken from last to first.
  std::vector<TUnit*> units;
  for (std::int32_t i = 0; i < interned->Count(); ++i) units.push_back(interned->GetItem(i));
  for (auto it = units.rbegin(); it != units.rend(); ++it) PlaceUnitInForcePool(session, **it);
  SetIdleCheckOn(session);
}

// Serves two situations. In a declaration walk the record also names the declarer, and control
// goes back to the declare war phase at the end. Otherwise the alignment may belong to the align
// subphase, where it uses up the power's turn to align and ends its decision.
void ApplyAlignMinor(Session& session, const TRL_AMin& record) {
  TKROVGame* game = session.Game();
  TMajorCountry* aligner = MajorOfID(session, record.CNum);
  TMinorCountry* minor = MinorOfID(session, record.CNum2);
  TMajorCountry* declarer = record.InDeclarationWalk ? MajorOfID(session, record.CNum3) : nullptr;
  // A missing declarer refuses the record only in a declaration walk; outside one, declarer is
  // null by design and is passed on as such.
  if (game == nullptr || aligner == nullptr || minor == nullptr ||
      (record.InDeclarationWalk && declarer == nullptr)) {
    session.Trace().Line("[UseGRL]: AMin names no major power and minor country");
    return;
  }
  // The force pool is read before AlignCountry runs, so the test sees the minor country's units as
  // they stood before the alignment.
  if (HasForcePoolUnits(session, minor->ID)) aligner->MinorsToSetup.set(minor->ID);
  // Worked out once, before AlignCountry, and used again at the end, so the marking of the power
  // and its Done rest on the same answer.
  const bool alignSubPhase = game->Phase() == TPhase::pDeclareWar &&
                             DOWSubPhaseNow(session) == TDOWSubPhase::DspAlignMinor;
  if (!record.InDeclarationWalk && alignSubPhase) {
    // One alignment per power in this subphase.
    game->AlignUsed[static_cast<std::size_t>(aligner->Value)] = true;
    // Clears the aligner's bit alone. If Germany and Italy are still to decide and Germany aligns,
    // Italy remains in the set.
    game->NeedToDecideMajorPowers =
        static_cast<TMajorCountrySet>(game->NeedToDecideMajorPowers & ~MajorSetOf(aligner->Value));
  }
  if (!session.control.RestoringGame) session.Views().PlaySoundEffect("Fanfare", false);
  aligner->AlignCountry(*minor, record.InDeclarationWalk, false, declarer, false);
  if (aligner->Value == MC::mcGermany && session.countries->Is(minor, TNamedCountry::ncRumania)) {
    game->RumaniaAlignsPending = false;
  }
  // The walk continues from here, so the Done and the messages below are skipped.
  if (record.InDeclarationWalk) {
    if (TPhaseDOW* phase = DeclareWarPhase(session)) phase->DeclarationWalkAligned(session);
    return;
  }
  // An alignment outside both the walk and the align subphase still takes effect, but it ends
  // nobody's decision and shows no message.
  if (!alignSubPhase) return;
  if (aligner->Local()) {
    // The scope lasts to the end of this block, so the sending choice covers the Done and nothing
    // after it.
    const TSendGRLScope sending(session, DoneSent(session));
    MajorPowerDone(session);
  } else {
    ShowInformativeMessage(session, "politics.minor_aligned",
                           Formatted("%s aligned %s.", aligner->Name(), minor->Name()));
    SetIdleCheckOn(session);
  }
}

void ApplyMinorAddedToForcePool(Session& session, const TRL_CMin& record) {
  TMajorCountry* power = MajorOfID(session, record.CNum);
  TMinorCountry* minor = MinorOfID(session, record.CNum2);
  if (session.Game() == nullptr || power == nullptr || minor == nullptr) {
    session.Trace().Line("[UseGRL]: CMin names no major power and minor country");
    return;
  }
  power->AddToForcePool(*minor);
  // The view's callback is optional and is called after the units are added, so it sees the new
  // force pool.
  if (session.view.minorAddedToForcePool) session.view.minorAddedToForcePool(session);
  if (!power->Local()) {
    ShowSimpleMessage(session, "politics.minor_force_pool",
                      Formatted("%s added %s's units to its force pool.", power->Name(),
                                minor->Name()));
  }
}

void ApplyReservesCalledOut(Session& session, const TRL_CRes& record) {
  TGovernedArea* area = AreaOf(session, record.CNum);
  // The record may name a major power or a country under one. A major power is taken as itself;
  // for another area the power controlling it is named in the message.
  const TMajorCountry* power =
      area == nullptr ? nullptr
      : area->AsMajorCountry() != nullptr ? area->AsMajorCountry()
                                          : area->ControllingMajorPower();
  if (power == nullptr) {
    session.Trace().Line("[UseGRL]: CRes names no major power");
    return;
  }
  ShowSimpleMessage(session, "politics.reserves_called_out",
                    Formatted("%s called out its reserves.", power->Name(), ""));
}

// Keeps track of whether the United States have tried both Germany and Italy. A first attempt on
// Germany sets USDOWTriedGermanyItaly and makes Italy the second target; a following attempt on
// Italy matches it and sets USDOWBothGermanyItaly. A repeated attempt on Germany does not match,
// so the pair starts again with Italy expected. An attempt on Japan sets its own flag and leaves
// the pair alone.
void ApplyUSDeclarationAttempt(Session& session, const TRL_DOWA& record) {
  const TGovernedArea* target = AreaOf(session, record.CNum2);
  const TMajorCountry* major = target != nullptr ? target->AsMajorCountry() : nullptr;
  const TMajorCountry* us =
      session.countries ? session.countries->Major(MC::mcUnitedStates) : nullptr;
  if (session.Game() == nullptr || major == nullptr || us == nullptr || record.CNum != us->ID) {
    session.Trace().Line("[UseGRL]: DOWA names no attempt of the United States");
    return;
  }
  // The attempt's flags are every computer's: the record carries them.
  TPoliticalState& p = Politics(session);
  if (major->Value == MC::mcJapan) {
    p.USDOWTriedJapan = true;
  } else if (p.USDOWTriedGermanyItaly && p.USDOWSecondTarget == major) {
    p.USDOWBothGermanyItaly = true;
  } else {
    p.USDOWBothGermanyItaly = false;
    p.USDOWTriedGermanyItaly = true;
    // Stores the other country of the pair, the one whose attempt would complete it: Italy after
    // Germany, Germany after Italy.
    p.USDOWSecondTarget =
        session.countries->Major(major->Value == MC::mcGermany ? MC::mcItaly : MC::mcGermany);
  }
}

void ApplyUSDeclarationFailed(Session& session, const TRL_DOWN& record) {
  const TMajorCountry* us =
      session.countries ? session.countries->Major(MC::mcUnitedStates) : nullptr;
  const TGovernedArea* target = AreaOf(session, record.CNum);
  if (us == nullptr || target == nullptr) {
    session.Trace().Line("[UseGRL]: DOWN names no country");
    return;
  }
  // The flag belongs to the phase object, so it is set only when there is one; the message is
  // shown either way.
  if (TPhaseDOW* phase = DeclareWarPhase(session)) {
    phase->Flags[TPhaseDOW::USDOWFailedThisTurn] = true;
  }
  ShowSimpleMessage(session, "politics.us_declaration_failed",
                    Formatted("%s failed to declare war on %s.", us->Name(), target->Name()));
}

// Each effect is given without a record number, so its record parameter has to tell the table
// which kind it serves. ApplyPolishUnitsToForcePool takes no record and is therefore not attached.
void AttachRecordEffects_alignment(TGRLKindTable& table) {
  table.Attach<&ApplyDeclareWarOnMajorPower>();
  table.Attach<&ApplyDeclareWarOnMinorCountry>();
  table.Attach<&ApplyUSDeclarationAttempt>();
  table.Attach<&ApplyUSDeclarationFailed>();
  table.Attach<&ApplyReservesCalledOut>();
  table.Attach<&ApplyMinorAddedToForcePool>();
  table.Attach<&ApplyAlignMinor>();
  table.Attach<&ApplyRejectAlignment>();
  table.Attach<&ApplyInternedUnitsToForcePool>();
  table.Attach<&ApplyPolishUnitsAdded>();
}

}  // namespace veltrana
