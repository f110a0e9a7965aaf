/*
 * Brings flying carrier planes back onto carriers, or removes them when no carrier can take them.
 * LandCarrierAirUnits handles one plane or a whole hex stack, and LandCarrierAirUnitsAfterCombat
 * handles the planes of a naval combat. Both settle what is forced and leave the rest to a
 * TChooseCarrierForm, whose lists they fill before showing it. Whether a plane fits a carrier is
 * always asked through MayLandOn, with an air subphase worked out for that carrier. Landings and
 * losses go out as records, while the form keeps its own lists in step.
 */
#include "airmissions/carrier_landing.h"

#include <algorithm>
#include <memory>
#include <string>

#include "game/naval_combat_hex.h"
#include "countries/governed_area.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/digressions.h"
#include "game/phase_types.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_air_combat.h"
#include "recordlog/records_units.h"
#include "game/dialog_manager.h"
#include "game/questions.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"
#include "units/unit_type.h"

namespace veltrana {

namespace {

constexpr const char* CLkMessageId = "carrier.landing";
// Sea area number of a plane whose parent carrier has none; such a plane joins no landing.
constexpr std::uint8_t CLkNoSeaArea = 255;

TPhase CLPhaseNow(const Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr ? game->Phase() : TPhase::pNone;
}

TAirSubPhase CLAirSubNow(const Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr ? static_cast<TAirSubPhase>(game->FAirSubPhase) : TAirSubPhase::AspNone;
}

bool CLNavalCombatPhase(TPhase P) { return P == TPhase::pNavalCombatA || P == TPhase::pNavalCombatD; }

bool CLPhasingSide(const Session& session, const TUnit& Carrier) {
  const TKROVGame* game = session.Game();
  return game != nullptr && Carrier.Side() == game->FPhasingSide;
}

// The air subphase of the landing test as the carriers are first sorted.
TAirSubPhase CLSortingSubPhase(Session& session, const TUnit& Carrier) {
  using enum TAirSubPhase;
  // Needs a game in the session. The two helpers below come here only in a naval combat phase,
  // which already implies one.
  const TKROVGame& game = *session.Game();
  if (CLNavalCombatPhase(game.Phase())) {
    using enum TNavalCombatSubPhase;
    const auto nc = static_cast<TNavalCombatSubPhase>(game.FNCSubPhase);
    switch (nc) {
      case NCspEndRound: {
        const TNavalCombatHex* combat = CurrNavalCombat(session);
        // At the end of a round the sides return separately: the initiating side's carriers get
        // AspReturnA and the others AspReturnD. Without a current combat the answer is AspReturnD.
        const bool initiating = combat != nullptr && Carrier.Side() == combat->NCInitiatingSide;
        return initiating ? AspReturnA : AspReturnD;
      }
      case NCspSurprise: return AspSurprise;
      case NCspAirAir: return AspAirAir;
      case NCspAntiAirD: return AspAntiAirD;
      case NCspAntiAirA: return AspAntiAirA;
      default:
        // The range test relies on the enumerators from NCspNavalAirA to NCspSubD standing
        // together in the enum; a new step placed between them would count as an attack.
        if (nc >= NCspNavalAirA && nc <= NCspSubD) return AspAttack;
        return AspNone;
    }
  }
  const TAirSubPhase sp = CLAirSubNow(session);
  // Outside naval combat a plane that lands during the fighting steps is treated as returning,
  // with the phasing side deciding which return.
  if (sp == AspAirAir || sp == AspAntiAirD || sp == AspAntiAirA) {
    return CLPhasingSide(session, Carrier) ? AspReturnA : AspReturnD;
  }
  return sp;
}

// ... as the lists are refilled for a newly selected carrier air unit. In
// a naval combat the air subphase is the one the naval combat's step stands
// for, as when the carriers were first sorted: the air-mission phases'
// subphase left over from an earlier phase would refuse every carrier the
// window has just offered.
TAirSubPhase CLRefillSubPhase(Session& session, const TUnit& Carrier) {
  using enum TAirSubPhase;
  if (CLNavalCombatPhase(CLPhaseNow(session))) return CLSortingSubPhase(session, Carrier);
  const TAirSubPhase sp = CLAirSubNow(session);
  // AspAntiAirA passes through unchanged here, whereas the sorting above turns it into a return.
  if (sp == AspAirAir || sp == AspAntiAirD) return CLPhasingSide(session, Carrier) ? AspReturnA : AspReturnD;
  return sp;
}

// ... in the automatic landing after combat and for the Land button.
TAirSubPhase CLLandingSubPhase(Session& session, const TUnit& Carrier) {
  using enum TAirSubPhase;
  if (CLNavalCombatPhase(CLPhaseNow(session))) return CLSortingSubPhase(session, Carrier);
  const TAirSubPhase sp = CLAirSubNow(session);
  // The carrier's side is not looked at outside naval combat: both fighting steps become
  // AspReturnA.
  return sp == AspAirAir || sp == AspAntiAirD ? AspReturnA : sp;
}

TCountryID CLCountryCW(const TUnit& U) {
  // Planes and carriers are matched by this id rather than by their own country. Two units for
  // which no country is found share kNoCountryID and so match each other.
  TGovernedArea* country = CountryCommonwealth(U.CountryObject());
  return country != nullptr ? country->ID : kNoCountryID;
}

bool CLIsCarrierShip(const TUnit& U) {
  const TUnitType t = U.UnitType();
  return t == TUnitType::utCarrier || t == TUnitType::utLightCarrier || t == TUnitType::utASWCarrier;
}

void CLAddOnce(std::vector<TUnit*>& List, TUnit* U) {
  // Keeps the list free of duplicates when several planes bring in the same sea area's carriers.
  if (std::find(List.begin(), List.end(), U) == List.end()) List.push_back(U);
}

void CLRemove(std::vector<TUnit*>& List, const TUnit* U) { std::erase(List, U); }

std::vector<TUnit*> CLStackUnits(const TUnitStack* Stack) {
  std::vector<TUnit*> units;
  for (std::int32_t i = 0; Stack != nullptr && i < Stack->Count(); ++i) {
    if (TUnit* u = Stack->GetItem(i)) units.push_back(u);
  }
  return units;
}

std::string CLLandedText(const TUnit& Plane, const TUnit& Carrier) {
  return Plane.ViewName() + " landed on " + Carrier.ViewName() +
         " since that was the only viable carrier on which it could land.";
}

// A temporary carrier plane leaves play instead of landing; in the
// air-mission phases its carrier is disorganised, by record like the rest.
void CLRemoveTempCarrierPlane(Session& session, TUnit& X) {
  // The parent is fetched, and its own records are made, before the plane is deleted and taken out
  // of play.
  TUnit* parent = X.ParentCarrier();
  if (parent != nullptr) {
    if (IsAirMissionPhase(CLPhaseNow(session))) RecordOrganizationStatus(session, *parent, true);
    RecordUnitSelected(session, *parent, false);
  }
  RecordUnitDeleted(session, X);
  PlaceUnitRemoved(session, X);
}

// Whether X joins the landing of Unit (the collecting rules).
bool CLLandsWith(Session& session, const TUnit& Unit, const TUnit& X, bool WholeStack) {
  if (!X.IsCarrierPlane() || !X.Flying()) return false;
  // When a whole stack lands, only units that are currently selectable join; a single landing does
  // not ask this.
  if (WholeStack && !UnitStacks(session).SelectableUnits.UnitInStack(&X)) return false;
  if (X.ControllingMajorPower() != Unit.ControllingMajorPower()) return false;
  // An unknown sea area is refused outright, since otherwise two planes that both lack one would
  // compare as equal.
  if (X.ParentCarrierSeaArea() == CLkNoSeaArea || X.ParentCarrierSeaArea() != Unit.ParentCarrierSeaArea()) {
    return false;
  }
  const TUnit* mine = X.ParentCarrier();
  const TUnit* theirs = Unit.ParentCarrier();
  // Sharing the sea area is not enough: the parent carriers must also be in the same section, and
  // both parents must exist.
  return mine != nullptr && theirs != nullptr && mine->Section() == theirs->Section();
}

void CLShowChooseCarrier(Session& session, const std::shared_ptr<TChooseCarrierForm>& form) {
  // The session's view points to the form only while the dialog is open. The pointer is cleared on
  // the exception path as well, so that no finished form stays behind.
  session.view.chooseCarrierForm = form;
  try {
    OpenGameDialog(session, TChooseCarrierForm::kDialogNumber);
  } catch (...) {
    session.view.chooseCarrierForm.reset();
    throw;
  }
  session.view.chooseCarrierForm.reset();
}

}  // namespace

bool MayLandOn(Session& session, const TUnit& Plane, const TUnit& Carrier, TAirSubPhase Sub) {
  return Plane.CanLoadOnto(CLPhaseNow(session), Sub, &Carrier);
}

// --- The window ----------------------------------------------------------------------------

TChooseCarrierForm::TChooseCarrierForm(Session& session) : session_(session) {
  // Damage is shown only when the window opens in a naval combat phase; the flag is set once here.
  ShowDamage = CLNavalCombatPhase(CLPhaseNow(session));
}

void TChooseCarrierForm::FormShow() {
  // The carrier air units by class, the higher first, then the newer.
  TUnitStack order;
  // The empty stack serves only as a comparator for the carrier-air order. The stable sort leaves
  // planes that compare equal in the order they were collected.
  order.SetSortType(TUnitSortTypes::usCarrierAir);
  std::stable_sort(CarrierAir.begin(), CarrierAir.end(), [&order](TUnit* A, TUnit* B) {
    return order.Compare(ItemBytes(A), ItemBytes(B)) < 0;
  });
  SelectFirst();
}

void TChooseCarrierForm::SelectFirst() {
  // With no plane left the selection and both carrier lists are emptied before EnableButtons,
  // which then closes the window.
  if (CarrierAir.empty()) {
    CarrierAirUnit = nullptr;
    CarrierUnit = nullptr;
    Eligible.clear();
    Ineligible.clear();
    EnableButtons();
    return;
  }
  CarrierAirClick(0);
}

void TChooseCarrierForm::RefillCarrierLists() {
  Eligible.clear();
  Ineligible.clear();
  if (CarrierAirUnit == nullptr) return;
  const TCountryID country = CLCountryCW(*CarrierAirUnit);
  for (TUnit* c : AllCarriersStack) {
    // A carrier of another country appears in neither list.
    if (CLCountryCW(*c) != country) continue;
    // The lists are rebuilt from AllCarriersStack for the selected plane, so a carrier's
    // eligibility can change from one plane to the next.
    if (MayLandOn(session_, *CarrierAirUnit, *c, CLRefillSubPhase(session_, *c))) {
      Eligible.push_back(c);
      continue;
    }
    Ineligible.push_back(c);
    const TTransType carried = c->TransType();
    // What a refused carrier transports is listed right behind it: link 1 for all three loaded
    // states, link 2 only for trtyIng2.
    if (carried == TTransType::trtyIng1 || carried == TTransType::trtyIng1U ||
        carried == TTransType::trtyIng2) {
      if (TUnit* first = c->GetTransLink(1)) Ineligible.push_back(first);
    }
    if (carried == TTransType::trtyIng2) {
      if (TUnit* second = c->GetTransLink(2)) Ineligible.push_back(second);
    }
  }
}

void TChooseCarrierForm::CarrierAirClick(std::size_t Row) {
  if (Row >= CarrierAir.size()) return;
  CarrierAirUnit = CarrierAir[Row];
  RefillCarrierLists();
  CarrierUnit = nullptr;
  if (!Eligible.empty()) {
    TUnit* parent = CarrierAirUnit->ParentCarrier();
    // The plane's own parent is preselected when it can take it, otherwise the first eligible
    // carrier. With no eligible carrier the selection stays null and landing is disabled.
    CarrierUnit = std::find(Eligible.begin(), Eligible.end(), parent) != Eligible.end()
                      ? parent
                      : Eligible.front();
  }
  EnableButtons();
}

void TChooseCarrierForm::CarrierClick(std::size_t Row) {
  if (Row >= Eligible.size() || CarrierAirUnit == nullptr) return;
  CarrierUnit = Eligible[Row];
  const TUnit* was = CarrierAirUnit->WasAboardWhom();
  // The player may pick only a carrier in the section of the one the plane was aboard. Otherwise,
  // or when that carrier is unknown, the selection is cleared and a message explains it.
  if (was == nullptr || was->Section() != CarrierUnit->Section()) {
    CarrierUnit = nullptr;
    ShowInformativeMessage(session_, CLkMessageId, kSameSection);
  }
  EnableButtons();
}

bool TChooseCarrierForm::LandEnabled() const {
  // Asked anew with the landing subphase, which can differ from the one used to fill the lists, so
  // a listed carrier may still be refused.
  return CarrierAirUnit != nullptr && CarrierUnit != nullptr &&
         MayLandOn(session_, *CarrierAirUnit, *CarrierUnit, CLLandingSubPhase(session_, *CarrierUnit));
}

void TChooseCarrierForm::EnableButtons() {
  if (CarrierAir.empty()) {
    Close();
    return;
  }
  Notify();
}

void TChooseCarrierForm::BLandClick() {
  // The condition is tested again because a click handler can be called without regard to the
  // button's state.
  if (!LandEnabled()) return;
  // Both pointers are kept in locals, since SelectFirst replaces the form's selection.
  TUnit* plane = CarrierAirUnit;
  TUnit* carrier = CarrierUnit;
  RecordFlyOnCarrier(session_, *plane, *carrier);
  CLRemove(CarrierAir, plane);
  CLRemove(Eligible, carrier);
  // Moves on to the next plane and refills the lists from AllCarriersStack, so the carrier just
  // used returns if it can still take that plane. After the last plane this closes the window.
  SelectFirst();
}

void TChooseCarrierForm::BDestroyClick() {
  if (CarrierAirUnit == nullptr || !DestroyEnabled()) return;
  const std::string question =
      "Are you sure that you want to destroy the carrier plane \"" + CarrierAirUnit->ViewName() + "\"?";
  if (!AskNoYes(session_, "carrier.destroy", question)) return;
  DestroyCarrierAirUnit(*CarrierAirUnit);
}

void TChooseCarrierForm::DestroyCarrierAirUnit(TUnit& X) {
  TRL_ACXX record;
  const TKROVGame* game = session_.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  // By names the local major power, or 0 when there is none; the power has to be set before a loss
  // is recorded in its name.
  record.By = local != nullptr ? static_cast<std::uint8_t>(local->ID) : 0;
  record.UNum = static_cast<std::uint16_t>(X.ID);
  CLRemove(CarrierAir, &X);
  MakeGRLRecord(session_, record, TGRLTransaction::New, true);
  // Takes the selection off the destroyed plane, or closes the window if it was the last.
  SelectFirst();
}

bool TChooseCarrierForm::CloseQuery() {
  // The window may close only once each listed plane has landed or been destroyed; until then the
  // player is told so and the close is refused.
  if (CarrierAir.empty()) {
    Close();
    return true;
  }
  ShowInformativeMessage(session_, CLkMessageId, kMustLand);
  return false;
}

// --- Landing -------------------------------------------------------------------------------

void LandCarrierAirUnits(Session& session, TUnit& Unit, int AfterAction, bool WholeStack) {
  // Shared ownership lets the session's view hold the form while the dialog runs.
  auto form = std::make_shared<TChooseCarrierForm>(session);
  form->WholeStack = WholeStack;
  std::vector<TUnit*> candidates;
  if (WholeStack && Unit.OnMap) {
    TUnitStacks& stacks = UnitStacks(session);
    const TUnitStack* hex = stacks.UnitStackTable != nullptr
                                ? stacks.UnitStackTable->GetItem(Unit.Column(), Unit.Row())
                                : nullptr;
    candidates = CLStackUnits(hex);
    std::reverse(candidates.begin(), candidates.end());
    // The named plane is considered even if the hex stack does not hold it, but it must still pass
    // the same collecting rules as the others.
    if (std::find(candidates.begin(), candidates.end(), &Unit) == candidates.end()) {
      candidates.push_back(&Unit);
    }
  } else {
    candidates.push_back(&Unit);
  }
  for (TUnit* X : candidates) {
    if (!CLLandsWith(session, Unit, *X, WholeStack)) continue;
    // Temporary planes leave play at once and are never offered a carrier. If the stack held
    // nothing else, the list stays empty and the landing ends below.
    if (X->IsTempCarrierPlane()) {
      CLRemoveTempCarrierPlane(session, *X);
      continue;
    }
    form->CarrierAir.push_back(X);
  }
  const auto afterAction = [&] {
    // Only the value 2 asks for the Done button to be looked at again. Each normal way out of this
    // function has to call this.
    if (AfterAction == 2) EnableDoneConditionally(session);
  };
  if (form->CarrierAir.empty()) {
    afterAction();
    return;
  }
  form->CarrierAirUnit = &Unit;
  const TMajorCountry* owner = Unit.ControllingMajorPower();
  for (TUnit* c : CLStackUnits(UnitStacks(session).SeaAreaStack(Unit.ParentCarrierSeaArea()))) {
    // Only carriers at sea in the parent's sea area and under the same major power are considered;
    // the country match further down is stricter still.
    if (c->ControllingMajorPower() != owner || !CLIsCarrierShip(*c) || !c->AtSea) continue;
    CLAddOnce(form->AllCarriersStack, c);
    const TAirSubPhase sub = CLSortingSubPhase(session, *c);
    bool lands = false;
    if (CLCountryCW(*c) == CLCountryCW(Unit)) {
      if (!WholeStack) {
        lands = MayLandOn(session, Unit, *c, sub);
      } else {
        for (const TUnit* x : form->CarrierAir) {
          // For a whole stack a carrier is eligible as soon as one plane can land on it. Kamikaze
          // planes do not count towards this.
          if (!x->Kamikaze() && MayLandOn(session, *x, *c, sub)) {
            lands = true;
            break;
          }
        }
      }
    }
    (lands ? form->Eligible : form->Ineligible).push_back(c);
  }
  if (form->Eligible.empty()) {
    if (WholeStack) {
      // DestroyCarrierAirUnit erases from CarrierAir, so the loop runs over a copy.
      const std::vector<TUnit*> lost(form->CarrierAir.rbegin(), form->CarrierAir.rend());
      for (TUnit* x : lost) form->DestroyCarrierAirUnit(*x);
    } else {
      form->DestroyCarrierAirUnit(Unit);
    }
  } else if (!WholeStack && form->Eligible.size() == 1) {
    TUnit* carrier = form->Eligible.front();
    RecordFlyOnCarrier(session, Unit, *carrier);
    ShowInformativeMessage(session, CLkMessageId, CLLandedText(Unit, *carrier));
  } else if (owner != nullptr && owner->Local()) {
    TKROVGame& game = *session.Game();
    // The owner must be the acting power before the window opens, because a loss recorded from it
    // carries the local major power.
    if (game.LocalMajorPower() != owner) {
      ChangeLocalMajorPower(session, session.countries->Major(owner->Value));
    }
    form->FormShow();
    CLShowChooseCarrier(session, form);
  }
  afterAction();
}

namespace {

// The powers, in table order, that control a flying plane of Stack and
// belong to Side.
std::vector<TMajorCountry*> CLLandingPowers(Session& session, const std::vector<TUnit*>& Stack,
                                            TSides Side) {
  std::vector<TMajorCountry*> powers;
  if (!session.countries) return powers;
  for (int m = 0; m < kMajorCountryCount; ++m) {
    TMajorCountry* power = session.countries->Major(static_cast<TMajorCountries>(m));
    if (power == nullptr || power->Side() != Side) continue;
    for (const TUnit* U : Stack) {
      if (U != nullptr && U->Flying() && U->ControllingMajorPower() == power) {
        powers.push_back(power);
        // One flying plane is enough, and leaving the loop keeps a power from being listed twice.
        break;
      }
    }
  }
  return powers;
}

// One major power's carrier planes of Stack after an air-to-air combat:
// the others in the air lose their role, a plane with one viable carrier
// that no other plane could take lands unasked, one with none is lost,
// and the power's player chooses for the rest.
void CLLandPowerAfterAirCombat(Session& session, const std::vector<TUnit*>& Stack, TMajorCountry& M) {
  const auto shown = std::make_shared<TChooseCarrierForm>(session);
  TChooseCarrierForm& form = *shown;
  TUnitStack& returning = UnitStacks(session).ReturnToBaseStack;
  for (auto it = Stack.rbegin(); it != Stack.rend(); ++it) {
    TUnit* U = *it;
    if (U == nullptr || U->ControllingMajorPower() != &M || !U->Flying()) continue;
    if (!U->IsCarrierPlane() || U->ParentCarrierSeaArea() == CLkNoSeaArea) {
      // Aircraft that cannot return to a carrier have their role set back to undecided and take no
      // further part in this landing.
      RecordFighterOrBomber(session, *U, static_cast<std::uint8_t>(TAirRole::rUndecided));
      continue;
    }
    // A temporary plane is left as it is here, neither listed nor recorded.
    if (U->IsTempCarrierPlane()) continue;
    form.CarrierAir.push_back(U);
    // The plane is landed or lost here, so it comes off the stack of units waiting to return to
    // base.
    returning.DeleteUnitObject(U);
    for (TUnit* c : CLStackUnits(UnitStacks(session).SeaAreaStack(U->ParentCarrierSeaArea()))) {
      if (CLIsCarrierShip(*c)) CLAddOnce(form.AllCarriersStack, c);
    }
  }
  // Landings and losses shrink CarrierAir during the loop, so it walks a copy, which also restores
  // the order of the combat's stack.
  const std::vector<TUnit*> planes(form.CarrierAir.rbegin(), form.CarrierAir.rend());
  for (TUnit* U : planes) {
    // A kamikaze is neither landed nor destroyed unasked; it stays on the list for the player.
    if (U->Kamikaze()) continue;
    std::vector<TUnit*> viable;
    for (TUnit* c : form.AllCarriersStack) {
      if (MayLandOn(session, *U, *c, CLLandingSubPhase(session, *c))) viable.push_back(c);
    }
    if (viable.empty()) {
      form.DestroyCarrierAirUnit(*U);
      continue;
    }
    // With two or more viable carriers the choice is left to the window.
    if (viable.size() != 1) continue;
    TUnit* K = viable.front();
    // The count includes the plane itself, so 1 means no other remaining plane could use this
    // carrier. If planes A and B both fit K, the count is 2 and neither lands unasked. Planes
    // already landed or lost are off the list and no longer compete.
    const auto takers = std::count_if(form.CarrierAir.begin(), form.CarrierAir.end(), [&](const TUnit* x) {
      return MayLandOn(session, *x, *K, CLLandingSubPhase(session, *K));
    });
    if (takers != 1) continue;
    CLRemove(form.CarrierAir, U);
    RecordFlyOnCarrier(session, *U, *K);
    ShowInformativeMessage(session, CLkMessageId, CLLandedText(*U, *K));
  }
  if (form.CarrierAir.empty()) return;
  // Some plane must be selected before the lists can be refilled; FormShow sorts the planes and
  // selects again.
  form.CarrierAirUnit = form.CarrierAir.front();
  form.RefillCarrierLists();
  TKROVGame& game = *session.Game();
  // The power is made the local one before the test of Local() and before the window opens, so
  // that the player acts for the right power.
  if (game.LocalMajorPower() != &M) ChangeLocalMajorPower(session, &M);
  if (!M.Local()) return;
  form.FormShow();
  CLShowChooseCarrier(session, shown);
}

}  // namespace

std::int32_t CarrierLandingPlayers(Session& session, const std::vector<TUnit*>& Stack, TSides Side) {
  std::vector<const TPlayer*> players;
  for (const TMajorCountry* M : CLLandingPowers(session, Stack, Side)) {
    // Players are counted, not powers: a player holding two of the landing powers counts once,
    // matching the single report made for each player after the combat.
    if (std::find(players.begin(), players.end(), M->Player) == players.end()) players.push_back(M->Player);
  }
  return static_cast<std::int32_t>(players.size());
}

void LandCarrierAirUnitsAfterCombat(Session& session, const std::vector<TUnit*>& Stack, int Where,
                                    TSides Side) {
  if (Where == 3) {
    // Each player's computer lands its own powers' planes and reports it
    // with its own record 44; the combat waits for one from every player
    // (CarrierLandingPlayers).
    const std::vector<TMajorCountry*> powers = CLLandingPowers(session, Stack, Side);
    std::vector<const TPlayer*> done;
    for (TMajorCountry* first : powers) {
      const TPlayer* player = first->Player;
      // A player with several powers is handled when the first local one comes up; the inner loop
      // then lands the planes of all of them.
      if (!first->Local() || std::find(done.begin(), done.end(), player) != done.end()) continue;
      done.push_back(player);
      const auto report = [&session, first] {
        TRL_FyDo record;
        record.CNum = static_cast<std::uint8_t>(first->ID);
        record.Value = 3;
        MakeGRLRecord(session, record, TGRLTransaction::New, true);
      };
      try {
        for (TMajorCountry* M : powers) {
          if (M->Player == player) CLLandPowerAfterAirCombat(session, Stack, *M);
        }
      } catch (...) {
        // The report goes out even when the landing fails with an exception, since the combat
        // would otherwise go on waiting for this player.
        report();
        throw;
      }
      report();
    }
    return;
  }
  // Values other than 3 and 4 do nothing. The branch for 4 does not use Side and takes the flying
  // carrier planes of the whole stack.
  if (Where != 4) return;
  TUnitStack& returning = UnitStacks(session).ReturnToBaseStack;
  for (TUnit* u : Stack) {
    if (u != nullptr && u->UnitType() == TUnitType::utCarrierAir && u->Flying() &&
        !returning.UnitInStack(u)) {
      returning.Add(u);
    }
  }
  // With nothing to return there is no digression to run: the step is released, the master moves
  // the combat on to NCspAbortA, and the other computers turn their idle check on.
  if (returning.Count() == 0) {
    session.control.ControlStepBusy = false;
    if (IsMasterComputer(session)) {
      session.Game()->SetPendingNCSubPhase(static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspAbortA));
    } else {
      SetIdleCheckOn(session);
    }
    return;
  }
  // The planes return through the return-to-base digression, which is told to come back at the end
  // of the naval combat round.
  StartDigression(session, TDigression::digReturnToBase, TDigressionReturns::drNavalCombatEndRound);
}

}  // namespace veltrana
