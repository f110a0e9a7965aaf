/*
 * Models one attacked hex in two stages. The constructor takes the head of the session's air
 * attack hexes and gathers unit pointers into a stack of its own; FormShow then sorts those units
 * by phase and state into the performing and target lists and joins the result lines. FormShow
 * rebuilds its lists from nothing, so it can run again, but it works on the units gathered at
 * construction. FormClose ends the cycle through the same stack and removes the head entry.
 */
#include "airmissions/air_attack_form.h"

#include "game/land_combat.h"
#include "countries/major_country.h"
#include "game/air_mission_state.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "savegame/phase_texts.h"
#include "standins/help.h"
#include "game/dialog_manager.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"
#include "world/factory_list.h"
#include "world/map.h"
#include "world/site.h"

namespace veltrana {

namespace {

TAirAttackForm::TEntry UnitEntry(const TUnit* U, std::string Label) {
  TAirAttackForm::TEntry entry;
  entry.Unit = U;
  entry.Label = std::move(Label);
  return entry;
}

TPhase PhaseNow(const Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr ? game->Phase() : TPhase::pNone;
}

}  // namespace

TSmallPoint CurrentAirAttackHex(const Session& session) {
  if (!session.airAttackHexes || session.airAttackHexes->Count() == 0) return kNoHex;
  return session.airAttackHexes->GetItemData(0).ALocation;
}

// The head entry is copied into FHex, so the dialog keeps its hex and type when the session's list
// changes later. With an empty list the location is kNoHex, and the LegalHex test keeps an illegal
// hex from being looked up in the grid.
TAirAttackForm::TAirAttackForm(Session& session)
    : FSession(session), FUnits(std::make_unique<TUnitStack>()) {
  if (session.airAttackHexes && session.airAttackHexes->Count() > 0) {
    FHex = session.airAttackHexes->GetItemData(0);
  } else {
    FHex.ALocation = kNoHex;
  }
  const TPhase phase = PhaseNow(session);
  FCaption = std::string(PhaseName(phase));
  AirAttackHexDone = true;
  const TUnitStackTable* grid =
      session.unitStacks ? session.unitStacks->UnitStackTable.get() : nullptr;
  if (grid != nullptr && TMap::LegalHex(FHex.ALocation.x, FHex.ALocation.y)) {
    if (const TMapStack* stack = grid->GetItem(FHex.ALocation.x, FHex.ALocation.y)) {
      for (std::int32_t i = 0; i < stack->Count(); ++i) FUnits->Add(stack->GetItem(i));
    }
  }
  // Bombarding attackers come from the land combat's own list, since they need not stand in the
  // hex's stack; UnitInStack keeps one that does from entering twice. A night-only attack leaves
  // them out, while aaDayNight lets them in.
  if ((phase == TPhase::pGroundStrike || phase == TPhase::pGroundSupport) &&
      FHex.AType != TAirAttackTypes::aaNight && session.landCombats) {
    if (const TLandCombatHex* combat = session.landCombats->FindCombat(FHex.ALocation)) {
      for (std::int32_t i = 0; i < combat->AllAttUnits.Count(); ++i) {
        TUnit* U = combat->AllAttUnits.GetItem(i);
        if (U != nullptr && U->Bombarding() && !FUnits->UnitInStack(U)) FUnits->Add(U);
      }
    }
  }
}

TAirAttackForm::~TAirAttackForm() {
  FUnits->Clear();
}

// The carriage return goes between lines only: "A" and then "B" gives A, return, B. An empty
// string added first leaves no trace, as FResult is still empty at the next call.
void TAirAttackForm::AddResult(const std::string& S) {
  if (!FResult.empty()) FResult += '\r';
  FResult += S;
}

void TAirAttackForm::FormShow() {
  Session& session = FSession;
  const TPhase phase = PhaseNow(session);
  using enum TPhase;
  FOKEnabled = phase == pStrategicBombardment || phase == pCarpetBombing ||
               phase == pGroundStrike || phase == pParadrop || phase == pGroundSupport;
  FResult.clear();
  FNight = FHex.AType != TAirAttackTypes::aaDay;
  FPerforming.clear();
  FTargets.clear();
  const TMap* map = session.map.get();
  FLocation = map != nullptr && TMap::LegalHex(FHex.ALocation.x, FHex.ALocation.y)
                  ? map->GetSimpleHexName(FHex.ALocation.x, FHex.ALocation.y)
                  : std::string();
  FLocation += ' ';
  if (FHex.AType == TAirAttackTypes::aaNight) FLocation += "(Night)";
  if (FHex.AType == TAirAttackTypes::aaDayNight) FLocation += "(Day + Night)";
  const TKROVGame* game = session.Game();
  const TSides phasing = game != nullptr ? game->FPhasingSide : TSides::sdNone;
  const TSides nonPhasing = game != nullptr ? game->FNonPhasingSide : TSides::sdNone;
  // The production sites of a bombed hex, as display counters of the power
  // that controls it.
  if (phase == pStrategicBombardment && map != nullptr) {
    const TSmallPoint h = FHex.ALocation;
    const TMajorCountry* owner = map->FFactoryList.GetFactoryHexControl(h.x, h.y);
    const int power = owner != nullptr ? static_cast<int>(owner->Value) : -1;
    if (const TFactoryHex* factory = map->FFactoryList.Search(h.x, h.y)) {
      const auto add = [&](int Count, const char* Colour) {
        // One entry stands for one factory: three blue with one damaged give two "Blue" counters,
        // and a count of zero or less gives none. Oil, below, is a single entry that carries its
        // amount in Points.
        for (int i = 0; i < Count; ++i) FTargets.push_back({nullptr, Colour, "Factory", 0, power});
      };
      add(factory->GreenFact, "Green");
      add(factory->BlueFact - factory->BlueDamaged, "Blue");
      add(factory->RedFact - factory->RedDamaged, "Red");
    }
    const int oil = map->GetOilProduction(h.x, h.y);
    if (oil > 0) FTargets.push_back({nullptr, " Oil Res.", "Oil", oil, power});
  }
  for (std::int32_t i = 0; i < FUnits->Count(); ++i) {
    const TUnit* U = FUnits->GetItem(i);
    if (U == nullptr) continue;
    // The continue here and the one after the bombers keep a performing unit out of the switch
    // below, so it isn't also listed as a target.
    if (!U->IsAirUnit() && U->Bombarding()) {
      FPerforming.push_back(UnitEntry(U, "Bombarding"));
      continue;
    }
    if (U->IsAirUnit() && U->Flying() && U->Bomber()) {
      FPerforming.push_back(UnitEntry(U, "Flying"));
      // Cargo links are numbered from 1 up to and including TransportingTotal.
      for (int link = 1; link <= U->TransportingTotal(); ++link) {
        if (const TUnit* cargo = U->GetTransLink(link)) FPerforming.push_back(UnitEntry(cargo, "Airborne"));
      }
      continue;
    }
    const bool ground = !U->IsNavalUnit() && !U->IsAirUnit() && !U->AboardTransport();
    switch (phase) {
      case pStrategicBombardment: {
        const TUnitType t = U->UnitType();
        if (t == TUnitType::utOilPoints || t == TUnitType::utBuildPoints ||
            t == TUnitType::utSynthOil) {
          FTargets.push_back(UnitEntry(U, "Target"));
        }
        break;
      }
      case pCarpetBombing:
      case pGroundStrike:
        // Land units must belong to the non-phasing side and not be carried, while a plane on the
        // ground is listed whichever side owns it.
        if ((U->IsLandUnit() && U->Side() == nonPhasing && !U->AboardTransport()) ||
            (U->IsAirUnit() && !U->Flying())) {
          FTargets.push_back(UnitEntry(U, "Target"));
        }
        break;
      case pAirTransport:
        if (ground) FTargets.push_back(UnitEntry(U, "Friendly"));
        break;
      case pParadrop:
        if (ground) FTargets.push_back(UnitEntry(U, U->Side() == phasing ? "Landed" : "Enemy"));
        break;
      case pGroundSupport:
        if (ground && U->Side() == nonPhasing && !U->Bombarding()) {
          FTargets.push_back(UnitEntry(U, "Target"));
        }
        break;
      default:
        break;
    }
  }
  if (phase == pGroundSupport && session.landCombats) {
    if (const TLandCombatHex* combat = session.landCombats->FindCombat(FHex.ALocation)) {
      for (std::int32_t i = 0; i < combat->AllAttUnits.Count(); ++i) {
        const TUnit* U = combat->AllAttUnits.GetItem(i);
        if (U != nullptr && U->IsLandUnit() && U->Side() == nonPhasing) {
          FPerforming.push_back(UnitEntry(U, "Bombarding"));
        }
      }
    }
  }
  // The air transport shows its result lines too, although OK stays disabled for it.
  if (FOKEnabled || phase == pAirTransport) {
    if (const TAirMissionState* st = AirMissionsIfAny(session)) {
      for (const std::string& line : st->AirMissionResults) AddResult(line);
    }
  }
  Notify();
}

void TAirAttackForm::AirAttackHelpButClick() {
  ShowHelpMessage(FSession, "DialogHelpTexts", kDialogNumber);
}

// The entry deleted is whatever stands at index 0 now, taken to be the one copied at construction,
// so the head of the list must stay in place while the dialog is open. When the program is
// closing, neither the units nor the list are touched.
void TAirAttackForm::FormClose() {
  if (FSession.control.ProgramClosing) return;
  FUnits->ClearBombardment();
  if (AirAttackHexDone && FSession.airAttackHexes && FSession.airAttackHexes->Count() > 0) {
    FSession.airAttackHexes->Delete(0);
  }
}

void ReopenAirMissionDialog(Session& session) {
  OpenGameDialog(session, TAirAttackForm::kDialogNumber);
}

}  // namespace veltrana
