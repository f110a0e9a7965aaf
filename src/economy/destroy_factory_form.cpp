/*
 * Offers a unit the choice of what to destroy in its hex and carries out the player's answer. The
 * form's constructor reads the options, the map and the hex's stack once and from them fixes which
 * choices show, which may be taken and which starts checked. DestroyFactoryQuery puts the form in
 * session.view while the dialog runs, then acts on the checked choice. After a confirmed answer it
 * tags the acting unit first, and only then refreshes the stack's selectable units and moves the
 * unit cycling on.
 */
#include "economy/destroy_factory_form.h"

#include <memory>
#include <string>
#include <vector>

#include "countries/major_country.h"
#include "economy/resource_actions.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "game/dialog_manager.h"
#include "ui/unit_cycling.h"
#include "units/map_stack.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_filters_types.h"
#include "units/unit_placement_points.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/factory_list.h"
#include "world/game_res.h"
#include "world/map.h"

namespace veltrana {

namespace {

// Gives null when there are no stacks, no grid or the hex is illegal, so callers must test the
// result. LegalHex runs before GetItem so that the grid is never asked for an illegal hex.
TMapStack* FactoryHexStack(const Session& session, TSmallPoint Hex) {
  const TUnitStacks* stacks = session.unitStacks.get();
  if (stacks == nullptr || !stacks->UnitStackTable || !TMap::LegalHex(Hex.x, Hex.y)) return nullptr;
  return stacks->UnitStackTable->GetItem(Hex.x, Hex.y);
}

// A null stack counts as an empty one, which lets the constructor pass FactoryHexStack's result on
// untested. Null slots are skipped.
bool FactoryHexHolds(const TMapStack* Stack, bool (*Kind)(const TUnit&)) {
  for (std::int32_t i = 0; Stack != nullptr && i < Stack->Count(); ++i) {
    const TUnit* u = Stack->GetItem(i);
    if (u != nullptr && Kind(*u)) return true;
  }
  return false;
}

// Used both to enable the choice and to collect the plants to destroy, so the two agree on what
// counts as a plant.
bool SynthOilPlantUnit(const TUnit& U) {
  return U.UnitType() == TUnitType::utSynthOil;
}

// The name of the major power that controls the unit ("" for none).
std::string PlantControllerName(const TUnit& U) {
  const TMajorCountry* power = U.ControllingMajorPower();
  return power != nullptr ? power->Name() : std::string();
}

}  // namespace

// Needs session.map to be set; DestroyFactoryQuery tests that before it builds the form.
// Visibility and enabling are not worked out again later, so a form describes the hex as it was at
// that moment.
TDestroyFactoryForm::TDestroyFactoryForm(Session& session, TSmallPoint ALocation)
    : Location(ALocation) {
  const TMap& map = *session.map;
  const TFactoryList& factories = map.FFactoryList;
  const TKROVGame* game = session.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  const TMajorCountry* holder = map.GetHexCountryMajorCountry(Location.x, Location.y);
  // A country of the acting power's own side (or of none) keeps its factories.
  const bool enemies = local != nullptr && holder != nullptr && local->Side() != holder->Side();
  const bool construction = OptionOn(session, TOptionalRule::FactoryConstruction);
  const bool oilRules = OptionOn(session, TOptionalRule::OilRules);
  const TMapStack* stack = FactoryHexStack(session, Location);

  FVisible[dfGreen] = construction;
  FEnabled[dfGreen] = enemies && factories.GetFactoriesGreen(Location.x, Location.y) > 0;
  FVisible[dfBlue] = true;
  // Counts undamaged factories, because DestroyFactoryQuery passes over damaged ones when it looks
  // for the one to destroy.
  FEnabled[dfBlue] = enemies && factories.GetFactoriesBlueUndamaged(Location.x, Location.y) > 0;
  // The oil choices from here on do not look at `enemies`: the optional rules and what is present
  // in the hex decide them.
  FVisible[dfSynthOil] = OptionOn(session, TOptionalRule::SyntheticOilPlants) && construction;
  FEnabled[dfSynthOil] = FVisible[dfSynthOil] && FactoryHexHolds(stack, SynthOilPlantUnit);
  FVisible[dfOil] = oilRules;
  FEnabled[dfOil] = oilRules && map.GetOilProduction(Location.x, Location.y) != 0;
  FVisible[dfSavedOil] = oilRules && OptionOn(session, TOptionalRule::SavingResources);
  FEnabled[dfSavedOil] = FVisible[dfSavedOil] && FactoryHexHolds(stack, ufilter::IsOilPoints);
  // The enum order decides here, not the order on screen. With only Oil and Synth Oil enabled,
  // dfOil (2) is met before dfSynthOil (3) and is checked. With nothing enabled FChecked stays
  // dfChoices, which keeps OK hidden.
  for (int c = 0; c < dfChoices; ++c) {
    if (FEnabled[static_cast<std::size_t>(c)]) {
      FChecked = static_cast<TChoice>(c);
      break;
    }
  }
}

// The range test must come first, since dfChoices is one past the end of FEnabled.
void TDestroyFactoryForm::Check(TChoice Choice) {
  if (Choice >= dfChoices || !FEnabled[Choice]) return;
  FChecked = Choice;
  Notify();
}

// With nothing checked ModResult keeps its initial 2, which DestroyFactoryQuery treats as a
// cancel.
void TDestroyFactoryForm::OKButClick() {
  if (!OKVisible()) return;
  ModResult = 1;
  Close();
}

void TDestroyFactoryForm::CancelClick() {
  ModResult = 2;
  Close();
}

void DestroyFactoryQuery(Session& session, TUnit& GivenU, std::int32_t Column, std::int32_t Row) {
  if (!session.map || !TMap::LegalHex(Column, Row)) return;
  const TSmallPoint hex{static_cast<std::int16_t>(Column), static_cast<std::int16_t>(Row)};
  auto form = std::make_shared<TDestroyFactoryForm>(session, hex);
  session.view.destroyFactoryForm = form;
  OpenGameDialog(session, TDestroyFactoryForm::kDialogNumber);
  // The local pointer keeps the form alive, so its answer can still be read after session.view has
  // let go of it.
  session.view.destroyFactoryForm.reset();
  if (form->ModResult != 1 || !form->OKVisible()) return;
  TMap& map = *session.map;
  // Noted before anything is recorded; a different number at the end shows that the choice made a
  // transaction which the unit's tag can join.
  const std::int32_t transactionBefore = session.GRL().GRLTransNum;
  switch (form->Checked()) {
    case TDestroyFactoryForm::dfGreen:
    case TDestroyFactoryForm::dfBlue: {
      const TSingleFactoryTypes wanted = form->Checked() == TDestroyFactoryForm::dfBlue
                                             ? TSingleFactoryTypes::ftBlue
                                             : TSingleFactoryTypes::ftGreen;
      const std::int32_t count = map.FFactoryList.GetFactoryCount(Column, Row) & 0x7F;
      // Takes the first undamaged factory of the wanted type and stops, so one action destroys one
      // factory. If blue is wanted and the slots hold a damaged blue, an undamaged green and an
      // undamaged blue, slots 0 and 1 are skipped and slot 2 is recorded.
      for (std::int32_t i = 0; i < count; ++i) {
        if (map.FFactoryList.GetFactoryDamaged(Column, Row, i) ||
            map.FFactoryList.GetFactorySingleType(Column, Row, i) != wanted)
          continue;
        RecordFactoryDestroyed(session, Column, Row, static_cast<std::uint8_t>(i));
        break;
      }
      break;
    }
    case TDestroyFactoryForm::dfOil:
      DamageOilResource(session, Column, Row);
      break;
    case TDestroyFactoryForm::dfSynthOil: {
      // The plants taken first: each leaves the stack as it is destroyed.
      std::vector<TUnit*> plants;
      if (const TMapStack* stack = FactoryHexStack(session, hex)) {
        for (std::int32_t i = 0; i < stack->Count(); ++i) {
          TUnit* u = stack->GetItem(i);
          if (u != nullptr && SynthOilPlantUnit(*u)) plants.push_back(u);
        }
      }
      // The message is put together before the call moves the plant, so it names the power that
      // controls the plant until then.
      for (TUnit* plant : plants) {
        plant->MoveToDestroyStack("  The synthetic oil plant " + plant->ViewName() +
                                      ", belonging to " + PlantControllerName(*plant) +
                                      ", was destroyed.",
                                  true, true);
      }
      break;
    }
    case TDestroyFactoryForm::dfSavedOil: {
      const TGameRes* point = map.FResourceList.SearchTCRR(false, TSiteClass::OilPointResource,
                                                           Column, Row, nullptr, -1);
      TUnitTable* units = session.gameUnits.get();
      // The resource refers to its counter by table index. A missing resource or an index beyond
      // the table leaves `counter` null, and then only a trace line is written.
      TUnit* counter = point != nullptr && units != nullptr && point->UnitID < units->Count()
                           ? units->GetItem(point->UnitID)
                           : nullptr;
      if (counter != nullptr) {
        ChangeUnitPoints(session, false, *counter, 1);
      } else {
        session.Trace().Line("[DestroyFactoryQuery]: no saved oil point at " +
                             std::to_string(Column) + "," + std::to_string(Row));
      }
      break;
    }
    // Not reached, because OKVisible() was required above; the case keeps the switch complete.
    case TDestroyFactoryForm::dfChoices:
      break;
  }
  // The mark travels: the phase's end clears Disrupted by it on every computer.
  // It belongs to the destruction's transaction, when the choice made one.
  RecordUnitTag(session, GivenU, 255, /*Sent=*/true,
                session.GRL().GRLTransNum != transactionBefore ? TGRLTransaction::Same
                                                               : TGRLTransaction::New);
  // The stack is looked up again because the destruction may have changed it, and it comes after
  // the tag so that selectability takes the unit's mark into account.
  if (TMapStack* stack = FactoryHexStack(session, hex)) stack->ComputeSelectableForLocalMajorPower();
  AutoCycle(session);
}

}  // namespace veltrana
