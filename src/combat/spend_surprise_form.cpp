/*
 * Keeps the winner's purchases while the surprise window is open and works out the result texts
 * shown beside them. The constructor copies the points and the allowed kinds from the game; after
 * that, clicks change only the form's own list, points and flags. A purchase or an undo ends in
 * Refresh, which rebuilds the texts from nothing: NavalPreview fills the loss panels, then one of
 * the column, air-to-air or anti-aircraft previews adds the before and after. The surprise hex is
 * only read here; the code that handles the closing takes Spent, SurpPoints and PointsBefore from
 * the form.
 */
#include "combat/spend_surprise_form.h"

#include <algorithm>

#include "combat/air_combat_data.h"
#include "combat/air_to_air_step.h"
#include "combat/naval_aa_table.h"
#include "game/naval_combat_hex.h"
#include "combat/surprise_step.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "tables/numbers.h"
#include "units/map_stack.h"
#include "units/naval_unit.h"
#include "units/unit.h"
#include "world/map.h"
#include "world/sea_area.h"
#include "world/surprise_hexes.h"

namespace veltrana {

namespace {

using enum TSurpriseSpendType;
using enum TNavalCombatSubPhase;

// The order has to match the enumerators of TSurpriseSpendType, since ListText uses the
// enumerator's value as the index.
constexpr std::array<const char*, kSurpriseSpendTypeCount> kListTexts{
    "Avoid Combat",
    "Choose Combat Type",
    "Select Target",
    "Increase Your Naval Combat Column",
    "Decrease Opponent Naval Combat Column",
    "Increase Your Air-Air Combat Value",
    "Decrease Opponent Air-Air Value",
    "Increase Your Anti-Aircraft Column",
    "Decrease Opponent Anti-Aircraft Column",
};
// Same order as kListTexts. The price in brackets is only text: the charge comes from SpendCost,
// so a new price has to be entered in both places.
constexpr std::array<const char*, kSurpriseSpendTypeCount> kCaptions{
    "Avoid Combat (4)",
    "Choose Naval Combat Type (4)",
    "Select Target (3)",
    "Increase Your Naval Combat Column (2)",
    "Decrease Enemy's Naval Combat Column (2)",
    "Increase Your Air-to-Air Combat Value By 1 (2)",
    "Decrease Enemy's Air-to-Air Combat Value By 1 (2)",
    "Increase Your Anti-Aircraft Fire Column (2)",
    "Decrease Enemy's Anti-Aircraft Fire Column (2)",
};

// The top row of the surface band: a winner there cannot shift up.
constexpr std::int32_t kTopSurfaceRowFactor = 241;

constexpr const char* kDependsOnType = "Depends on naval combat type.";

// sdNone also comes out as sdAxis, so the answer means something only for a real side.
TSides Other(TSides S) { return S == TSides::sdAxis ? TSides::sdAllied : TSides::sdAxis; }

// A naval combat and an air mission keep their subphases in separate fields, so the caller says
// which one counts. Outside the air mission phases FAirSubPhase is ignored.
bool AntiAirMoment(const TKROVGame& game, bool Naval) {
  if (Naval) {
    const auto sub = static_cast<TNavalCombatSubPhase>(game.NCSubPhase());
    return sub == NCspAntiAirD || sub == NCspAntiAirA;
  }
  const auto air = static_cast<TAirSubPhase>(game.FAirSubPhase);
  return IsAirMissionPhase(game.Phase()) &&
         (air == TAirSubPhase::AspAntiAirD || air == TAirSubPhase::AspAntiAirA);
}

// The air-to-sea factors of a side's flying bombers in the stack (in a
// naval combat those the combat includes); storm and blizzard ground them,
// rain and snow halve them during anti-aircraft fire.
std::int32_t AirSeaFactors(const Session& session, const TUnitStack* Stack, TSides Side,
                           const TNavalCombatHex* Combat) {
  if (Stack == nullptr) return 0;
  const TKROVGame& game = *session.Game();
  // The weather stays fine unless a combat with a sea area is given, so the port previews, which
  // pass no combat, count full factors.
  TWeatherTypes weather = TWeatherTypes::wFine;
  if (Combat != nullptr && Combat->NCHSeaArea != nullptr) {
    weather = TNavalUnit::SeaAreaWeather(session, Combat->NCHSeaArea->ID);
  }
  if (weather == TWeatherTypes::wStorm || weather == TWeatherTypes::wBlizzard) return 0;
  const bool half = (weather == TWeatherTypes::wRain || weather == TWeatherTypes::wSnow) &&
                    AntiAirMoment(game, Combat != nullptr);
  // Rounded once at the end, so that the rounding falls on the side's total and not on each unit.
  double total = 0;
  for (std::int32_t i = 0; i < Stack->Count(); ++i) {
    const TUnit* U = Stack->GetItem(i);
    if (U == nullptr || U->Side() != Side || !U->IsAirUnit() || !U->Flying()) continue;
    // In a naval combat the unit's role decides and the combat must include it; without a combat
    // Bomber alone decides.
    if (Combat != nullptr) {
      if (U->Role() != TAirRole::rBomber || !Combat->UnitIncluded(session, Side, *U, true, true)) {
        continue;
      }
    } else if (!U->Bomber()) {
      continue;
    }
    total += half ? U->CurrAirSea() / 2 : U->CurrAirSea();
  }
  return RoundHalfUp(total);
}

}  // namespace

// Game() must exist here, but CurrSurpriseHex may be null: the points then stay 0.
// ProcessSurpriseWinner has to fill AllowedSpendTypes before it makes the form, because the set is
// copied once and not read again.
TSpendSurpriseForm::TSpendSurpriseForm(Session& session) : session_(session) {
  const TKROVGame& game = *session.Game();
  if (const TSurpriseHex* hex = game.CurrSurpriseHex) {
    FHexLocation = hex->Location;
    FSurpPoints = hex->SurprisePointsAvail;
  }
  // Stays unchanged while the window is open: UndoAllClick goes back to it, and the spending
  // record carries it to be compared with the points on the hex.
  FPointsBefore = FSurpPoints;
  FAllowed = game.Surprise.AllowedSpendTypes;
  Refresh();
}

const char* TSpendSurpriseForm::ListText(TSurpriseSpendType T) {
  return kListTexts[static_cast<std::size_t>(T)];
}

const char* TSpendSurpriseForm::ButtonCaption(TSurpriseSpendType T) {
  return kCaptions[static_cast<std::size_t>(T)];
}

std::vector<std::string> TSpendSurpriseForm::SpentTexts() const {
  std::vector<std::string> out;
  for (const TSurpriseSpendType t : FSpent) out.emplace_back(ListText(t));
  return out;
}

// The same shift may be bought more than once, so the list can hold duplicates, and their number
// is the size of the shift.
std::int32_t TSpendSurpriseForm::CountOf(TSurpriseSpendType T) const {
  return static_cast<std::int32_t>(std::count(FSpent.begin(), FSpent.end(), T));
}

// Avoiding combat closes all buttons until it is undone. Avoid and choose type can only be the
// first purchase: after one column shift both stay closed, however many points are left.
bool TSpendSurpriseForm::ButtonEnabled(TSurpriseSpendType T) const {
  if (!InSpendTypes(FAllowed, T) || FAvoided) return false;
  if (T == ssSelectTarget && FTargetSelected) return false;
  if ((T == ssAvoidCombat || T == ssChooseCombatType) && !FSpent.empty()) return false;
  // In a naval combat, 241 factors on the winner's side close this button and 240 leave it open.
  // Without a combat, as in a port attack, the test is passed over.
  if (T == ssIncreaseColumn) {
    const TNavalCombatHex* combat = CurrNavalCombat(session_);
    const TSurpriseHex* hex = session_.Game()->CurrSurpriseHex;
    const TMajorCountry* winner =
        hex != nullptr ? session_.countries->Major(hex->WinningMajorPower) : nullptr;
    if (combat != nullptr && winner != nullptr &&
        combat->SurfaceFactors[SideIndex(winner->Side())] >= kTopSurfaceRowFactor) {
      return false;
    }
  }
  return FSurpPoints >= SpendCost(T);
}

bool TSpendSurpriseForm::AirToAirChartVisible() const {
  return InSpendTypes(FAllowed, ssAvoidCombat) || InSpendTypes(FAllowed, ssChooseCombatType) ||
         InSpendTypes(FAllowed, ssIncreaseAirAir) || InSpendTypes(FAllowed, ssDecreaseAirAir);
}

bool TSpendSurpriseForm::ShowDamagePreset() const { return InSpendTypes(FAllowed, ssSelectTarget); }

void TSpendSurpriseForm::SpendClick(TSurpriseSpendType T) {
  if (!ButtonEnabled(T)) return;
  if (T == ssAvoidCombat) FAvoided = true;
  if (T == ssSelectTarget) FTargetSelected = true;
  // ButtonEnabled has just compared the points with the price, so the unsigned byte cannot wrap
  // round.
  FSurpPoints = static_cast<std::uint8_t>(FSurpPoints - SpendCost(T));
  FSpent.push_back(T);
  // The newest entry becomes the selected one, so an undo straight afterwards takes back this
  // purchase.
  FSelected = static_cast<std::int32_t>(FSpent.size()) - 1;
  Refresh();
}

void TSpendSurpriseForm::SelectSpent(std::int32_t Index) {
  if (Index < 0 || Index >= static_cast<std::int32_t>(FSpent.size())) return;
  FSelected = Index;
  // The selection affects no result text, so the view is told without a new preview.
  Notify();
}

// Takes back the selected purchase, which need not be the last; without a valid selection the last
// one goes. Lifting the avoid or target flag opens the buttons it had closed.
void TSpendSurpriseForm::UndoLastClick() {
  if (FSpent.empty()) return;
  std::int32_t at = FSelected;
  if (at < 0 || at >= static_cast<std::int32_t>(FSpent.size())) {
    at = static_cast<std::int32_t>(FSpent.size()) - 1;
  }
  const TSurpriseSpendType t = FSpent[static_cast<std::size_t>(at)];
  FSurpPoints = static_cast<std::uint8_t>(FSurpPoints + SpendCost(t));
  if (t == ssAvoidCombat) FAvoided = false;
  if (t == ssSelectTarget) FTargetSelected = false;
  FSpent.erase(FSpent.begin() + at);
  const auto size = static_cast<std::int32_t>(FSpent.size());
  // The selection keeps its place or moves to the new last entry. With the third of three
  // selected, at is 2 and size becomes 2, so entry 1 is selected; with the first selected it stays
  // 0 and names the purchase that moved up.
  FSelected = size == 0 ? -1 : std::min(at, size - 1);
  Refresh();
}

void TSpendSurpriseForm::UndoAllClick() {
  FSpent.clear();
  FSurpPoints = FPointsBefore;
  FAvoided = false;
  FTargetSelected = false;
  FSelected = -1;
  Refresh();
}

void TSpendSurpriseForm::Refresh() {
  // The previews can return early and leave panels untouched, so the old texts have to go first.
  OriginalResult.clear();
  CurrentResult.clear();
  ExpectedAxisLosses.clear();
  ExpectedAlliedLosses.clear();
  CurrentResultTarget = TSides::sdNone;
  // Has to run before ColumnPreview, which replaces loss texts with the results of this window's
  // shifts.
  NavalPreview();
  // The kinds allowed, not those bought, choose the preview, so the original result shows before
  // the first click.
  if (InSpendTypes(FAllowed, ssIncreaseColumn) || InSpendTypes(FAllowed, ssDecreaseColumn)) {
    ColumnPreview();
  } else if (InSpendTypes(FAllowed, ssIncreaseAirAir) || InSpendTypes(FAllowed, ssDecreaseAirAir)) {
    AirToAirPreview();
  } else if (InSpendTypes(FAllowed, ssIncreaseAA) || InSpendTypes(FAllowed, ssDecreaseAA)) {
    AntiAirPreview();
  }
  Notify();
}

// The expected losses of both sides with the shifts already bought.
void TSpendSurpriseForm::NavalPreview() {
  const TKROVGame& game = *session_.Game();
  const TSurpriseHex* hex = game.CurrSurpriseHex;
  const TMajorCountry* winner =
      hex != nullptr ? session_.countries->Major(hex->WinningMajorPower) : nullptr;
  const TSides winnerSide = winner != nullptr ? winner->Side() : TSides::sdNone;
  // These shifts come from the hex, where earlier spending records put them. Clicks in this window
  // do not count here.
  const auto shiftOf = [&](TSides Firing) {
    if (hex == nullptr) return 0;
    return Firing == winnerSide ? hex->ColumnShiftWinner : hex->ColumnShiftLoser;
  };
  if (const TNavalCombatHex* combat = CurrNavalCombat(session_)) {
    // One side's losses come from the other side's fire: the target's ships against the firing
    // side's factors and shift.
    const auto lossesOf = [&](TSides Target) -> std::string {
      const TSides firing = Other(Target);
      const std::int32_t ships = combat->Ships[SideIndex(Target)];
      const std::int32_t factors = combat->SurfaceFactors[SideIndex(firing)];
      switch (combat->CombatType) {
        // Air fire counts the stack's bombers afresh instead of using the stored surface factors.
        case TNavalCombatType::ncAir:
          return FormatNavalResult(GetCombatTableResultClamped(
              AirSeaFactors(session_, combat->NCHStack(), firing, combat), ships, shiftOf(firing)));
        case TNavalCombatType::ncSub:
          return FormatNavalResult(GetCombatTableResultAlt(factors, ships, shiftOf(firing)));
        case TNavalCombatType::ncSurface:
          return FormatNavalResult(GetCombatTableResultMixed(factors, ships, shiftOf(firing)));
        // Without one of these three types there is no table to read, and the panel stays empty.
        default:
          return {};
      }
    };
    ExpectedAxisLosses = lossesOf(TSides::sdAxis);
    ExpectedAlliedLosses = lossesOf(TSides::sdAllied);
    return;
  }
  // In a port attack only the phasing side's fire is shown, so its own losses read "None". A
  // missing stack counts as 0 ships and 0 factors and is still looked up.
  if (game.Phase() != TPhase::pPortAttack) return;
  const TSides attacker = game.FPhasingSide;
  const TMapStack* stack = TMap::MapStack(FHexLocation.x, FHexLocation.y);
  std::int32_t ships = 0;
  std::int32_t factors = 0;
  if (stack != nullptr) {
    ships = RoundHalfUp(NavalStackTotal(session_, Other(attacker), *stack));
    factors = AirSeaFactors(session_, stack, attacker, nullptr);
  }
  const std::string text =
      FormatNavalResult(GetCombatTableResultClamped(factors, ships, shiftOf(attacker)));
  (attacker == TSides::sdAxis ? ExpectedAxisLosses : ExpectedAlliedLosses) = "None";
  (attacker == TSides::sdAxis ? ExpectedAlliedLosses : ExpectedAxisLosses) = text;
}

void TSpendSurpriseForm::ColumnPreview() {
  const TKROVGame& game = *session_.Game();
  const TSurpriseHex* hex = game.CurrSurpriseHex;
  const TMajorCountry* winner =
      hex != nullptr ? session_.countries->Major(hex->WinningMajorPower) : nullptr;
  const TSides winnerSide = winner != nullptr ? winner->Side() : TSides::sdNone;
  const std::int32_t inc = CountOf(ssIncreaseColumn);
  const std::int32_t dec = CountOf(ssDecreaseColumn);
  const TSides initiating = SurpriseInitiatingSide(session_);
  const bool initiatorWon = winnerSide == initiating;
  // The purchases' shift of a side's fire.
  const auto boughtShift = [&](TSides Firing) {
    // The winner's fire gains the increases, the loser's fire suffers the decreases. If Axis
    // initiates and Allied won, initiatorWon is false; for Allied fire the comparison in brackets
    // is false too, so it gets inc, while Axis fire gets -dec.
    const bool winnerFires = (Firing == initiating) == initiatorWon;
    return winnerFires ? inc : -dec;
  };
  const auto losses = [this](TSides S) -> std::string& {
    return S == TSides::sdAxis ? ExpectedAxisLosses : ExpectedAlliedLosses;
  };
  if (SurpriseInPortAttack(session_)) {
    const TSides attacker = game.FPhasingSide;
    const TMapStack* stack = TMap::MapStack(FHexLocation.x, FHexLocation.y);
    std::int32_t ships = 0;
    std::int32_t factors = 0;
    if (stack != nullptr) {
      ships = RoundHalfUp(NavalStackTotal(session_, Other(attacker), *stack));
      factors = AirSeaFactors(session_, stack, attacker, nullptr);
    }
    OriginalResult = FormatNavalResult(GetCombatTableResultClamped(factors, ships, 0));
    // OpenSurpriseSpendTypes opens only one of the two shifts in a port, so one count is zero: two
    // increases give +2, one decrease gives -1.
    CurrentResult = FormatNavalResult(GetCombatTableResultClamped(factors, ships, inc - dec));
    CurrentResultTarget = Other(attacker);
    losses(CurrentResultTarget) = CurrentResult;
    return;
  }
  const TNavalCombatHex* combat = CurrNavalCombat(session_);
  if (combat == nullptr) {
    OriginalResult = CurrentResult = kDependsOnType;
    return;
  }
  const auto sub = static_cast<TNavalCombatSubPhase>(game.NCSubPhase());
  // The subphase picks both the table and the numbers. Anti-submarine fire has factors and ship
  // counts of its own; the default serves the two submarine subphases, since the switch below
  // returns for anything else.
  const auto lookup = [&](TSides Firing, std::int32_t Shift) -> std::string {
    const TSides target = Other(Firing);
    const std::size_t f = SideIndex(Firing);
    const std::size_t t = SideIndex(target);
    switch (sub) {
      case NCspNavalAirA:
      case NCspNavalAirD:
        return FormatNavalResult(GetCombatTableResultClamped(
            AirSeaFactors(session_, combat->NCHStack(), Firing, combat), combat->Ships[t], Shift));
      case NCspSurfaceA:
      case NCspSurfaceD:
        return FormatNavalResult(
            GetCombatTableResultMixed(combat->SurfaceFactors[f], combat->Ships[t], Shift));
      case NCspASWD:
      case NCspASWA:
        return FormatNavalResult(
            GetCombatTableResultAlt(combat->ASWFactors[f], combat->ASWShips[t], Shift));
      default:
        return FormatNavalResult(
            GetCombatTableResultAlt(combat->SurfaceFactors[f], combat->Ships[t], Shift));
    }
  };
  // The initiating side fires in the subphases ending in A, the other side in those ending in D.
  bool initiatorFires = false;
  switch (sub) {
    case NCspNavalAirA:
    case NCspSurfaceA:
    case NCspASWA:
    case NCspSubA:
      initiatorFires = true;
      break;
    case NCspNavalAirD:
    case NCspSurfaceD:
    case NCspASWD:
    case NCspSubD:
      break;
    default:
      OriginalResult = CurrentResult = kDependsOnType;
      return;
  }
  const TSides firing = initiatorFires ? initiating : Other(initiating);
  OriginalResult = lookup(firing, 0);
  CurrentResult = lookup(firing, boughtShift(firing));
  CurrentResultTarget = Other(firing);
  losses(CurrentResultTarget) = CurrentResult;
  // Both shifts are open at these two moments. If the initiator won and buys one decrease, its own
  // fire keeps shift 0 and CurrentResult equals OriginalResult; the purchase shows only here, as
  // shift -1 on the fire against the initiator.
  if (sub == NCspNavalAirA || sub == NCspSurfaceA) {
    // The answering fire of the other side, with its own shift.
    losses(initiating) = lookup(Other(initiating), boughtShift(Other(initiating)));
  }
}

void TSpendSurpriseForm::AirToAirPreview() {
  TAirToAirStep* step = session_.airToAir.get();
  TAirCombatData* combat = step != nullptr ? step->CurrAirCombat() : nullptr;
  // Without a current air combat both texts stay empty, as Refresh left them.
  if (combat == nullptr) return;
  const TA2AValues values = combat->GetA2AValues(session_, step->AttackingSide);
  // The Allied odds come first and the Axis odds second; First and Second are their shifts.
  const auto texts = [&](int First, int Second) {
    return AirToAirOddsText(First, values.Allied_No_Att, values.Allied_Value, values.Axis_Value) +
           "/" + AirToAirOddsText(Second, values.Axis_No_Att, values.Axis_Value, values.Allied_Value);
  };
  OriginalResult = texts(0, 0);
  const int inc = CountOf(ssIncreaseAirAir);
  const int dec = CountOf(ssDecreaseAirAir);
  const TSurpriseHex* hex = session_.Game()->CurrSurpriseHex;
  const TMajorCountry* winner =
      hex != nullptr ? session_.countries->Major(hex->WinningMajorPower) : nullptr;
  const bool attackerWon = winner != nullptr && winner->Side() == step->AttackingSide;
  const bool beforeRoll = step->SubSubPhase <= TA2ASubSubPhase::ssp1stDisposition;
  if (beforeRoll == attackerWon) {
    CurrentResult = texts(-dec, inc);
  } else {
    CurrentResult = texts(inc, -dec);
  }
}

// Increases count up and decreases down: a difference of 2 reads "Normal +2 columns", one of -1
// reads "Normal -1 column".
void TSpendSurpriseForm::AntiAirPreview() {
  const int diff = CountOf(ssIncreaseAA) - CountOf(ssDecreaseAA);
  OriginalResult = "Normal";
  if (diff == 0) {
    CurrentResult = "Normal";
    return;
  }
  const std::string sign = diff > 0 ? "+" + std::to_string(diff) : std::to_string(diff);
  CurrentResult = "Normal " + sign + " " + (diff == 1 || diff == -1 ? "column" : "columns");
}

}  // namespace veltrana
