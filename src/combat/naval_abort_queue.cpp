/*
 * Moves ships that abort from naval combat out to sea group by group, in the order of their queue
 * numbers. Ships waiting on each side's list are given a number and join the queue;
 * ProcessNavalAbortQueue then finds the lowest number in turn, sets the deciding major powers and
 * opens a window on a computer where one of them is local. The chosen ships travel as records, and
 * ApplyAbortQueueStack puts each into the moving stack and takes it off the queue. Once that stack
 * has units the abort digression starts, and when both stack and queue are empty the abort ends.
 */
#include "combat/naval_abort_queue.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "combat/naval_combat_step.h"
#include "countries/sub_country.h"
#include "game/options.h"
#include "units/placement_record_effects.h"
#include "countries/major_country.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/unit_resets.h"
#include "units/moving_stack_table.h"
#include "units/unit_locations.h"
#include "game/digressions.h"
#include "phases/naval_interception.h"
#include "recordlog/records_turn.h"
#include "game/questions.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/unit.h"
#include "units/unit_filter_terms.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

// The starting value for the search of the lowest number and its answer when no ship qualifies.
// Real queue numbers have to stay below it, or their ships would never be found.
constexpr std::int32_t kNoQueueNumber = 100000;

// Gives null when there is no unit table or the unit is not a TNavalUnit, so callers test the
// result before using it.
TNavalUnit* QueuedShip(const Session& session, std::uint16_t ID) {
  TUnitTable* units = session.gameUnits.get();
  return units != nullptr ? dynamic_cast<TNavalUnit*>(units->GetItem(ID)) : nullptr;
}

bool AtSeaFree(const TUnit& U) { return U.OnMap && U.AtSea && !U.AboardTransport(); }

// The lowest queue number above Base of a ship at sea, not aboard.
std::int32_t LowestQueueNumber(const Session& session, std::int32_t Base) {
  std::int32_t lowest = kNoQueueNumber;
  for (const std::uint16_t id : session.Game()->AbortingUnits.NavalAbortQueue) {
    const TNavalUnit* ship = QueuedShip(session, id);
    // The comparison is strict: with Base 2000 the first number that can be found is 2001, and
    // with Base 0 a ship without a positive number is passed over.
    if (ship != nullptr && AtSeaFree(*ship) && ship->QueueNumber() > Base) {
      lowest = std::min(lowest, ship->QueueNumber());
    }
  }
  return lowest;
}

// Cargo follows its transport in a viewer. Only cargo on the map moves with
// it: a unit that left play while its transport still names it (destroyed,
// removed, the notional counter of an invasion) is no cargo, and choosing it
// would record a group member no computer can move.
void AddWithCargo(std::vector<TUnit*>& Viewer, TUnit* U) {
  // A unit already listed is left alone, and its cargo is not looked at again. This lets callers
  // add a ship and its transport in either order without listing one twice.
  if (std::find(Viewer.begin(), Viewer.end(), U) != Viewer.end()) return;
  Viewer.push_back(U);
  for (int i = 1; i <= 2; ++i) {
    if (TUnit* cargo = U->GetTransLink(i);
        cargo != nullptr && cargo->OnMap && cargo->TransportedByWhom() == U) {
      if (std::find(Viewer.begin(), Viewer.end(), cargo) == Viewer.end()) Viewer.push_back(cargo);
    }
  }
}

bool IsSub(const TUnit& U) { return U.UnitType() == TUnitType::utSubmarine; }

}  // namespace

// Gives each side's waiting ships one shared queue number, with the group of Side first so that it
// moves earlier. With the counter at 4, sdAllied and ships on both lists, the Allied ships get 5
// and the Axis ships 6. Both lists are empty afterwards.
void QueueAbortingNavalUnits(Session& session, TSides Side) {
  TAbortingUnits& aborting = session.Game()->AbortingUnits;
  auto* first = Side == TSides::sdAllied ? &aborting.AlliedAbortingShips : &aborting.AxisAbortingShips;
  auto* second = Side == TSides::sdAllied ? &aborting.AxisAbortingShips : &aborting.AlliedAbortingShips;
  for (auto* group : {first, second}) {
    if (group->empty()) continue;
    ++aborting.AbortQueueCounter;
    bool joined = false;
    for (const std::uint16_t id : *group) {
      TNavalUnit* ship = QueuedShip(session, id);
      // A ship that Join does not accept keeps the number it already has.
      if (ship == nullptr || !TAbortingUnits::Join(aborting.NavalAbortQueue, id)) continue;
      ship->FQueueNumber = aborting.AbortQueueCounter;
      joined = true;
      if (ship->IsCarrier() && ship->TransType() == TTransType::trtyIng1 &&
          !OptionOn(session, TOptionalRule::CarrierPlanes)) {
        LoseTemporaryCarrierPlane(*ship);
      }
    }
    group->clear();
    // Takes the number back when nobody in the group used it, so the numbers handed out have no
    // gaps.
    if (!joined) --aborting.AbortQueueCounter;
  }
}

std::int32_t CurrentAbortQueueNumber(const Session& session) {
  return session.Game()->AbortingUnits.CurrentAbortQueueNumber;
}

// Derives the queue again from the units alone: ships on the map, at sea, aborting and with a
// positive number. The old queue is cleared first, so without a unit table it ends up empty.
void RebuildNavalAbortQueue(Session& session) {
  TAbortingUnits& aborting = session.Game()->AbortingUnits;
  aborting.NavalAbortQueue.clear();
  const TUnitTable* units = session.gameUnits.get();
  if (units == nullptr) return;
  // Ships on a waiting list are left out because QueueAbortingNavalUnits has yet to number and
  // queue them.
  const auto waiting = [&aborting](std::uint16_t id) {
    for (const auto* group : {&aborting.AxisAbortingShips, &aborting.AlliedAbortingShips}) {
      if (std::find(group->begin(), group->end(), id) != group->end()) return true;
    }
    return false;
  };
  std::vector<std::pair<std::int32_t, std::uint16_t>> queued;
  for (std::int32_t i = 0; i < units->Count(); ++i) {
    const auto* ship = dynamic_cast<const TNavalUnit*>(units->GetItem(i));
    if (ship == nullptr || !ship->OnMap || !ship->AtSea || !ship->Aborting() ||
        ship->QueueNumber() <= 0) {
      continue;
    }
    const auto id = static_cast<std::uint16_t>(ship->ID);
    if (!waiting(id)) queued.emplace_back(ship->QueueNumber(), id);
  }
  // Ships with the same number stay in unit table order, so the same table gives the same queue
  // each time.
  std::stable_sort(queued.begin(), queued.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& entry : queued) aborting.NavalAbortQueue.push_back(entry.second);
}

// One step of the abort, which either hands over to a digression, asks for a group of ships,
// waits, or ends the abort. Side is 0 or 1 as in TSides when new ships may be waiting, and 2 when
// the queue is only to be continued.
void ProcessNavalAbortQueue(Session& session, int Side) {
  TKROVGame& game = *session.Game();
  TAbortingUnits& aborting = game.AbortingUnits;
  if (Side != 2) QueueAbortingNavalUnits(session, static_cast<TSides>(Side));
  UndoClearAll(session);
  TUnitStacks& stacks = UnitStacks(session);
  // Units returning to base go first. Just the master computer starts that digression while the
  // others wait, and no ship is asked for until the function is called again.
  if (stacks.ReturnToBaseStack.Count() > 0) {
    if (IsMasterComputer(session)) {
      StartDigression(session, TDigression::digReturnToBase,
                      TDigressionReturns::drNavalCombatLandAirAbort);
    } else {
      SetIdleCheckOn(session);
    }
    return;
  }
  // Ships lost, off the map or no longer at sea since they were queued are dropped here, so that
  // they cannot keep the abort going.
  std::erase_if(aborting.NavalAbortQueue, [&session](std::uint16_t id) {
    const TNavalUnit* ship = QueuedShip(session, id);
    return ship == nullptr || !ship->OnMap || ship->OnLand();
  });
  if (stacks.NavalAbortMovingStack.Count() == 0 && aborting.NavalAbortQueue.empty()) {
    EndNavalCombatAbortDigression(session);
    return;
  }
  std::int32_t base = 0;
  const std::int32_t movingStacks =
      stacks.MovingStackTable != nullptr ? stacks.MovingStackTable->Count() : 0;
  // With two or more moving stacks, the thousands of the queue number tell which ships belong to
  // the present level. If there are 2 stacks and the highest number is 2003, then 2003 / 1000 = 2
  // is enough, and base becomes 2000, which hides the ships numbered lower. If the highest is
  // 1004, the quotient 1 is below 2 and no ship is left at this level.
  if (movingStacks >= 2) {
    std::int32_t highest = 1000;
    for (const std::uint16_t id : aborting.NavalAbortQueue) {
      const TNavalUnit* ship = QueuedShip(session, id);
      if (ship != nullptr && AtSeaFree(*ship)) highest = std::max(highest, ship->QueueNumber());
    }
    if (highest / 1000 < movingStacks) {
      // The interception is then reported as done instead of asking for ships. Only the master
      // sends it, with the control flags set beforehand; the other computers just return.
      if (IsMasterComputer(session)) {
        TGameControl& c = session.control;
        c.NIAttempted = true;
        c.NIIntercepted = true;
        c.NIStopped = false;
        SendNavalInterceptionDone(session, true);
      }
      return;
    }
    base = (highest / 1000) * 1000;
  }
  aborting.CurrentAbortQueueNumber = LowestQueueNumber(session, base);
  // Collects every major power that controls a ship with the current number, since several may
  // share one group.
  TMajorCountrySet deciders = 0;
  for (const std::uint16_t id : aborting.NavalAbortQueue) {
    const TNavalUnit* ship = QueuedShip(session, id);
    if (ship == nullptr || ship->AboardTransport() ||
        ship->QueueNumber() != aborting.CurrentAbortQueueNumber) {
      continue;
    }
    if (const TMajorCountry* owner = ship->ControllingMajorPower()) {
      deciders |= MajorSetOf(owner->Value);
    }
  }
  // When LowestQueueNumber found nothing, the current number is kNoQueueNumber, no ship matches it
  // and the set stays empty.
  if (deciders == 0) {
    // Nothing at sea is left to move: the queue is spent, alike everywhere.
    aborting.NavalAbortQueue.clear();
    EndNavalCombatAbortDigression(session);
    return;
  }
  // Set before looking for a local decider, so that computers without one also know who is
  // deciding.
  SetDeciderGroup(session, deciders);
  TMajorCountry* local = nullptr;
  for (std::size_t m = 0; m < kMajorCountryCount && local == nullptr; ++m) {
    const auto mc = static_cast<TMajorCountries>(m);
    TMajorCountry* country = session.countries->Major(mc);
    if (InMajorSet(deciders, mc) && country != nullptr && country->Local()) local = country;
  }
  if (local == nullptr) {
    SetIdleCheckOn(session);
    return;
  }
  const TMajorCountry* now = game.LocalMajorPower();
  // A local major power that is already among the deciders is kept; otherwise the first local
  // decider found above takes over.
  if (now == nullptr || !InMajorSet(deciders, now->Value)) ChangeLocalMajorPower(session, local);
  // Emptied before the question, so that any unit found in the stack further down was added by the
  // answer. The qualified name calls TUnitStack's own Clear directly, without virtual dispatch.
  stacks.NavalAbortMovingStack.TUnitStack::Clear();
  game.LocalDeciding = true;
  // The view shares the form while it is shown. The local pointer keeps it alive after the view
  // lets go, because the answer is read from it below.
  auto form = std::make_shared<TNavalAbortQueueSelForm>(session);
  session.view.navalAbortQueueForm = form;
  if (form->FormShow()) session.Messages().ShowNavalAbortQueueForm(*form);
  session.view.navalAbortQueueForm.reset();
  game.LocalDeciding = false;
  // The choice is recorded, not applied here. If the window closed because nothing was left to
  // choose, the function returns without starting a digression.
  if (!form->AQStack.empty()) {
    std::vector<const TUnit*> chosen(form->AQStack.begin(), form->AQStack.end());
    RecordAbortQueueStack(session, chosen);
  } else if (form->QueueFoundEmpty) {
    return;
  }
  if (stacks.NavalAbortMovingStack.Count() > 0) {
    StartDigression(session, TDigression::digNavalCombatAbort, TDigressionReturns::drOccupy);
  }
}

// Applies one unit of a recorded choice, so a group arrives as several records, and Clear marks
// one that starts a new group. A refused record is traced and changes nothing, not even the stack
// it would have cleared.
void ApplyAbortQueueStack(Session& session, const TRL_UAQS& record) {
  if (session.Game() == nullptr) return;
  TUnitTable* units = session.gameUnits.get();
  TUnit* unit = units != nullptr ? units->GetItem(record.UNum & 0xFFFF) : nullptr;
  if (unit == nullptr || !unit->OnMap) {
    session.Trace().Line("[UseGRL]: refused UAQS: no unit " + std::to_string(record.UNum) +
                         " on the map");
    return;
  }
  TUnitStack& group = UnitStacks(session).NavalAbortMovingStack;
  if (record.Clear) group.TUnitStack::Clear();
  // A unit that comes twice is added once. Taking it off the queue keeps it from being offered
  // again at the next step.
  if (!group.UnitInStack(unit)) group.Add(unit);
  std::erase(session.Game()->AbortingUnits.NavalAbortQueue, static_cast<std::uint16_t>(unit->ID));
}

// --- The window -------------------------------------------------------------------------

TNavalAbortQueueSelForm::TNavalAbortQueueSelForm(Session& session) : session_(session) {}

// Fills both lists from the queue: ships with the current number can be chosen now, the others are
// only shown as queued. Ships already chosen are left out, so a refill does not offer them a
// second time.
void TNavalAbortQueueSelForm::FillAbortQueueViewers() {
  TAbortingUnits& aborting = session_.Game()->AbortingUnits;
  Current.clear();
  Queued.clear();
  for (const std::uint16_t id : aborting.NavalAbortQueue) {
    TNavalUnit* ship = QueuedShip(session_, id);
    if (ship == nullptr || !ship->OnMap || !ship->AtSea) continue;
    if (std::find(Chosen.begin(), Chosen.end(), ship) != Chosen.end()) continue;
    AddWithCargo(ship->QueueNumber() == aborting.CurrentAbortQueueNumber ? Current : Queued, ship);
  }
}

// Cargo is described by its transport, whose sea area, section and queue number apply to it.
// Without a known sea area the name is left blank, and a unit that is no naval unit shows number
// 0.
void TNavalAbortQueueSelForm::ShowUnit(const TUnit& U) {
  const TUnit* shown = U.AboardTransport() && U.TransportedByWhom() != nullptr
                           ? U.TransportedByWhom()
                           : &U;
  const auto* ship = dynamic_cast<const TNavalUnit*>(shown);
  const TSeaArea* area = session_.seaAreas != nullptr && shown->AtSea
                             ? session_.seaAreas->GetItem(GetUnitLocationFull(*shown).SeaAreaID)
                             : nullptr;
  LocationLab = "Selected unit's sea area: " + (area != nullptr ? area->GetName() : std::string()) +
                " (" + std::to_string(shown->Section()) + ").";
  AbortQueueNumberLab = "Selected unit's abort queue #: " +
                        std::to_string(ship != nullptr ? ship->QueueNumber() : 0) + ".";
}

// Returns false when there is nothing to choose, and the caller then does not show the window.
// Otherwise it starts with the controlling major power of the first unit, going by the transport
// if that unit is cargo.
bool TNavalAbortQueueSelForm::FormShow() {
  FillAbortQueueViewers();
  if (Current.empty()) {
    QueueFoundEmpty = true;
    Closed = true;
    return false;
  }
  const TUnit* first = Current.front();
  const TUnit* owner = first->AboardTransport() && first->TransportedByWhom() != nullptr
                           ? first->TransportedByWhom()
                           : first;
  if (first->AtSea) {
    CurrentMP = owner->ControllingMajorPower();
    ShowUnit(*first);
  }
  ChosenSection = -1;
  UpdateFlagButtons();
  return true;
}

void TNavalAbortQueueSelForm::UpdateFlagButtons() {
  FlagEnabled.fill(false);
  for (const TUnit* u : Current) {
    // Cargo that is not a naval unit does not switch on a flag; the ships decide which powers can
    // be picked.
    if (!u->IsNavalUnit()) continue;
    if (const TMajorCountry* owner = u->ControllingMajorPower()) {
      FlagEnabled[static_cast<std::size_t>(owner->Value)] = true;
    }
  }
}

// Switches the local major power to another decider. Powers outside the decider group are ignored
// without a word, while one of the other side brings up a message.
void TNavalAbortQueueSelForm::FlagClick(TMajorCountries MajPow) {
  TKROVGame& game = *session_.Game();
  TMajorCountry* country = session_.countries->Major(MajPow);
  TMajorCountry* local = game.LocalMajorPower();
  if (country == nullptr || country == local || !InMajorSet(game.FDeciderMPGroup, MajPow)) return;
  if (local != nullptr && country->Side() != local->Side()) {
    ShowInformativeMessage(session_, "naval_abort_queue", kOtherSide);
    return;
  }
  ChangeLocalMajorPower(session_, country);
  CurrentMP = country;
  UpdateFlagButtons();
}

// Tells whether a ship may join the group chosen so far: same controlling power, same section, not
// mixing submarines with other ships, and cooperating with everything chosen. Cargo never fits by
// itself and comes along with its transport.
bool TNavalAbortQueueSelForm::Fits(const TUnit& U) const {
  if (U.ControllingMajorPower() != CurrentMP || U.AboardTransport()) return false;
  if (ChosenSection != -1 && ChosenSection != U.Section()) return false;
  if (!Chosen.empty() && IsSub(*Chosen.front()) != IsSub(U)) return false;
  const auto* home =
      dynamic_cast<const TSubCountry*>(ufilter::terms::CountryAt(U, U.HomeCountryCommonwealth()));
  // With nothing chosen yet this is true even when home is null, so the first ship needs no
  // partner. Later a ship without a home country found here is refused.
  return std::all_of(Chosen.begin(), Chosen.end(), [&](const TUnit* c) {
    return home != nullptr && home->CooperatesWith(c->Country());
  });
}

void TNavalAbortQueueSelForm::MoveToSelected(const std::vector<std::int32_t>& Rows) {
  std::vector<std::int32_t> rows = Rows;
  // The highest row is tried first. If rows 1 and 4 are picked in different sections, the unit of
  // row 4 sets ChosenSection and the one of row 1 is refused.
  std::sort(rows.rbegin(), rows.rend());
  // Rows are turned into units before any list changes, because row numbers lose their meaning
  // once entries move. Rows out of range are ignored.
  std::vector<TUnit*> picked;
  for (const std::int32_t row : rows) {
    if (row >= 0 && row < static_cast<std::int32_t>(Current.size())) {
      picked.push_back(Current[static_cast<std::size_t>(row)]);
    }
  }
  for (TUnit* u : picked) {
    // Tested anew for each unit, since the one before may have narrowed what still fits.
    if (!Fits(*u)) continue;
    ChosenSection = u->Section();
    AddWithCargo(Chosen, u);
  }
  // Done by membership in Chosen, which also takes out cargo that came along without being picked.
  std::erase_if(Current, [this](TUnit* u) {
    return std::find(Chosen.begin(), Chosen.end(), u) != Chosen.end();
  });
}

void TNavalAbortQueueSelForm::RemoveFromSelected(const std::vector<std::int32_t>& Rows) {
  std::vector<TUnit*> back;
  for (const std::int32_t row : Rows) {
    if (row < 0 || row >= static_cast<std::int32_t>(Chosen.size())) continue;
    TUnit* u = Chosen[static_cast<std::size_t>(row)];
    // A picked cargo row is ignored; cargo goes back only together with its transport.
    if (!u->AboardTransport()) back.push_back(u);
  }
  for (TUnit* u : back) {
    std::vector<TUnit*> group;
    AddWithCargo(group, u);
    for (TUnit* g : group) {
      std::erase(Chosen, g);
      AddWithCargo(Current, g);
    }
  }
  // With the group empty again, -1 lets the next choice come from any section.
  if (Chosen.empty()) ChosenSection = -1;
}

void TNavalAbortQueueSelForm::OKClick() {
  if (Chosen.empty()) {
    if (Current.empty() && Queued.empty()) {
      QueueFoundEmpty = true;
      Closed = true;
      return;
    }
    ShowInformativeMessage(session_, "naval_abort_queue", kChooseOne);
    return;
  }
  // AQStack is the answer that ProcessNavalAbortQueue reads after the window closes. It stays
  // empty until OK is accepted, so an empty one there means that no group was chosen.
  AQStack = Chosen;
  Chosen.clear();
  Closed = true;
}

// The window may close once a group is confirmed, or when the game's queue has become empty in the
// meantime.
bool TNavalAbortQueueSelForm::CanClose() const {
  return !AQStack.empty() || session_.Game()->AbortingUnits.NavalAbortQueue.empty();
}

}  // namespace veltrana
