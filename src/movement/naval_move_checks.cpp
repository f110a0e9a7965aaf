// What the movement rules ask of the moving stack about one hex at sea or on
// land: how deep into a sea area it may go, whether the enemy may intercept
// it there, and whether entering a hex breaks a neutrality pact. Each is a
// query; the interception test only sets the unit filters' reference unit.

#include <algorithm>
#include <vector>

#include "countries/major_country.h"
#include "countries/trace_passages.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "movement/land_move_values.h"
#include "units/moving_stack.h"
#include "units/unit_locations.h"
#include "units/unit.h"
#include "units/unit_filter_inputs.h"
#include "units/unit_filters_naval.h"
#include "units/unit_game_moment.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

using enum TPhase;

// The deepest section that a range of R left still reaches: -1 when none.
std::int32_t SectionForRangeLeft(std::int32_t R) {
  if (R < 0) return -1;
  if (R == 0) return 0;
  if (R <= 2) return 1;
  if (R <= 5) return 2;
  if (R <= 9) return 3;
  return 4;
}

bool ShallowWaterUnit(const TUnit& U) {
  const TUnitType t = U.UnitType();
  return t == TUnitType::utASWEscort || t == TUnitType::utASWCarrier || t == TUnitType::utConvoy;
}

}  // namespace

std::int32_t TMovingStack::MaxNewSection(std::int32_t Column, std::int32_t Row,
                                         std::int32_t MP_Used, std::int32_t& ExtSection) const {
  const Session& session = CurrentSession();
  const TKROVGame& game = *session.Game();
  const TPhase phase = game.Phase();
  const TUnitLocationFull dest = MapLocationFullForSideXY(Side(), Column, Row);

  // Naval air: what the air range leaves.
  if (phase == pNavalAir || NavalAirSupportSubphase(session)) {
    if (StartedAtSea) {
      ExtSection = PickUpPoint.Section - 1;
      return ExtSection;
    }
    const TSmallPoint to{static_cast<std::int16_t>(dest.Column),
                         static_cast<std::int16_t>(dest.Row)};
    const std::int32_t normal = AirNormalRange();
    const std::int32_t extended = AirRangeOfStack();
    ExtSection = SectionForRangeLeft(extended - AirDistanceFromTo(PickUpPoint, to, extended));
    return SectionForRangeLeft(normal - AirDistanceFromTo(PickUpPoint, to, normal));
  }

  const auto limit = [&]() -> std::int32_t {
    const bool digressing = game.DigressionInProgress;
    if (HasUnit(ShallowWaterUnit) || phase == pReturnToBaseA || phase == pReturnToBaseD ||
        DigressionIs(session, TDigression::digNavalCombatAbort)) {
      return 0;
    }
    if (digressing) {
      if (StartedAtSea || DigressionIs(session, TDigression::digOverrun) ||
          DigressionIs(session, TDigression::digReturnToBase)) {
        return 0;
      }
      // Only an interception of a naval move lets the stack go deeper.
      if (NavalInterceptionDigression(session) &&
          game.DigNIReturn != static_cast<std::uint8_t>(TDigressionReturns::drNavalMovePhase)) {
        return 0;
      }
    }
    if (phase != pSetup && StartedAtSea && dest.AtSea && dest.SeaAreaID != PickUpPoint.SeaAreaID) {
      return 0;
    }
    const bool navalMove = phase == pNavalMovement && !digressing;
    const bool sameSeaArea =
        dest.AtSea && PickUpPoint.AtSea && dest.SeaAreaID == PickUpPoint.SeaAreaID;
    // A stack that has not moved yet may only come up from its section.
    if (navalMove && sameSeaArea && PickUpPoint.Section > 0 && MP_Used == 0 && !DroppedOff) {
      return PickUpPoint.Section - 1;
    }
    const std::int32_t n = NavalMovement();
    std::int32_t deepest = 0;
    if (phase == pSetup) {
      deepest = std::min(n - 1, 3);
    } else if (NavalInterceptionDigression(session) && !DroppedOff) {
      deepest = std::min(n, 4);
    } else {
      deepest = std::min(n - MP_Used, 4);
    }
    deepest = std::max(deepest, 0);
    // Once the enemy was asked to intercept, the stack may stay as deep as it
    // went.
    if (navalMove && sameSeaArea && InterceptAsked) {
      if (const TUnit* first = FirstMovingUnit()) {
        deepest = std::max<std::int32_t>(deepest, first->Section());
      }
    }
    return deepest;
  }();
  ExtSection = limit;
  return limit;
}

bool TMovingStack::EnemyCanInterceptInSeaArea(std::uint8_t SAID) const {
  if (Count() > 0 && GetItem(0)->UnitType() == TUnitType::utSubmarine) return false;
  Session& session = CurrentSession();
  const TSeaArea* area =
      session.seaAreas != nullptr && SAID < session.seaAreas->Count() ? session.seaAreas->GetItem(SAID)
                                                                      : nullptr;
  const TUnitStack* there = area != nullptr ? area->SeaStack() : nullptr;
  if (there == nullptr) return false;
  TUnitFilterInputs& inputs = UnitFilterInputs(session);
  const bool opponent = OtherStackFilter(*there, [&inputs](const TUnit& Ref, const TUnit& U) {
    inputs.FilterUnit = &Ref;
    return ufilter::IsNavalCombatOpponentOfRef(U);
  });
  if (!opponent) return false;
  const TSides enemy = OppositeSide(Side());
  return area->SearchNumber(enemy, true) > area->SASearchRollModifier(enemy, this, false);
}

bool TMovingStack::HexViolatesPact(TSmallPoint Hex) const {
  const Session& session = CurrentSession();
  const TNeutralityPactPairs& pacts = GameNeutralityPacts(session);
  if (pacts.empty()) return false;
  std::vector<TMajorCountry*> powers;
  MajorPowersOfStack(*session.countries, *this, powers);
  return std::any_of(powers.begin(), powers.end(), [&](const TMajorCountry* Power) {
    return veltrana::HexViolatesPact(session, *Power, Hex, pacts);
  });
}

bool TMovingStack::HexViolatesPact(std::int32_t Column, std::int32_t Row) const {
  return HexViolatesPact(
      TSmallPoint{static_cast<std::int16_t>(Column), static_cast<std::int16_t>(Row)});
}

}  // namespace veltrana
