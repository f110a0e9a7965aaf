/*
 * Turns the outcome of a move check into the sentence the player reads. MoveResultMessage selects
 * the wording by Res, and where a hex, sea area, country or place has to be named it copies that
 * from the facts, which the caller must have filled for the same Res. The helpers in the unnamed
 * namespace build the wordings that branch further or serve more than one result. Nothing here
 * consults the session or changes state, so equal inputs give equal text. PartisanHasNoSetupPlace
 * answers as a yes or no what one of the partisan wordings says in words, so the two conditions
 * have to change together.
 */
#include "units/move_results.h"

namespace veltrana {

namespace {

// Both parts must match: the sub-phase counts only while the phase is pVichy, so a VichySubPhase
// value held during some other phase cannot select a Vichy wording.
bool InVichy(const TMoveMessageFacts& F, TVichySubPhase SP) {
  return F.Phase == TPhase::pVichy && F.VichySubPhase == SP;
}

// "[row, column]".
std::string Bracketed(TSmallPoint Hex) {
  // The row comes first, so y is written before x: a hex with x = 34 and y = 12 reads "[12, 34]".
  // Swapping the two would send the player to a different hex.
  return "[" + std::to_string(Hex.y) + ", " + std::to_string(Hex.x) + "]";
}

// Names the place the stack was picked up from. VichyCase lets the caller rule out the Vichy
// sentence: mvOutOfRange passes true, while mvNoCarrier passes false because it appends more words
// to the result.
std::string OutOfRangeText(const TMoveMessageFacts& F, bool VichyCase) {
  // A stack picked up on land is named by its hex and leaves here, so the Vichy test and the sea
  // area name below concern only stacks picked up at sea.
  if (!F.PickUpAtSea) return "Out of range from " + Bracketed(F.PickUpHex);
  // This wording is a finished sentence with a full stop and names no starting place. Text added
  // after it would read as a broken second sentence, hence the VichyCase switch.
  if (VichyCase && InVichy(F, TVichySubPhase::vspMoveFrenchAtSea))
    return "Units must return to the nearest hex/port controlled by Vichy/Free France.";
  return "Out of range from " + F.PickUpSeaAreaName;
}

// Has three outcomes, tested in order: the country name during reinforcement, the notice of
// destruction when no hex is listed, and otherwise one or two example hexes.
std::string PartisanText(const TMoveMessageFacts& F) {
  const std::string head = "Set up in enemy-controlled home country hex: ";
  // The reinforcement phase is tested before the hex list, so an empty list in that phase still
  // yields the country name and never the notice of destruction.
  if (F.Phase == TPhase::pReinforcement) return head + F.UnitCountryName;
  // This test also guards the index 0 below, which would be out of bounds on an empty list.
  // PartisanHasNoSetupPlace relies on the same condition.
  if (F.PartisanSetupHexes.empty())
    return "The partisan unit has no place to set up and will be destroyed.";
  // Writes row before column as Bracketed does, but in round brackets: x = 34, y = 12 gives "(12,
  // 34)".
  auto hex = [](TSmallPoint H) {
    return "(" + std::to_string(H.y) + ", " + std::to_string(H.x) + ")";
  };
  std::string text = head + hex(F.PartisanSetupHexes[0]);
  // At most two hexes are shown. One entry gives "(12, 34)", two give "(12, 34) (15, 40)", and a
  // third or later entry is left out, so the order of the list decides what the player sees.
  if (F.PartisanSetupHexes.size() >= 2) text += " " + hex(F.PartisanSetupHexes[1]);
  return text;
}

}  // namespace

// Returns the text by value, with an empty string meaning there is nothing to show. Each case
// returns directly, so the order of the cases has no effect; only the order of tests inside a case
// matters.
std::string MoveResultMessage(TMoveResult Res, const TMoveMessageFacts& F) {
  // There is no default label, which lets compilers that warn about unhandled enumerators point
  // out a newly added result that has no wording yet.
  switch (Res) {
    // These two results share the empty string, so a caller that must tell them apart has to look
    // at Res and not at the text.
    case TMoveResult::mvOK:
    case TMoveResult::mvDisruptedExt:
      return {};
    case TMoveResult::mvMP:
      // Range is mentioned only when the facts say naval units may be moving; otherwise movement
      // points alone are named as the shortage.
      return F.NavalUnitsMovingPossible ? "Not enough movement points or range."
                                        : "Not enough movement points.";
    case TMoveResult::mvMoveToPortWithinRange:
      if (InVichy(F, TVichySubPhase::vspMoveNonFrenchNaval))
        return "You must move to the nearest port within twice the range of the moving stack.";
      // Adjacent literals are joined with nothing between them, so the space at the end of the
      // first piece is what separates "can" from "stack". The same holds for the other split
      // sentences below.
      return "The unit(s) must move to a port within twice its (their) range where it (they) can "
             "stack";
    case TMoveResult::mvMoveThroughEnemySeaArea:
      // The first operand has to be a std::string, because two character pointers cannot be added.
      // The conditional needs its parentheses since + binds tighter than ?:.
      return std::string(
                 "Insufficient MPs or the unit(s) must move through at least 1 enemy "
                 "occupied sea area before moving to this ") +
             (F.DestinationAtSea ? "sea area" : "hex");
    // The same result is worded by what the units were doing: returning, rebasing or, when neither
    // group of phases matches, aborting from where they are.
    case TMoveResult::mvNoAbortPort:
      // The Vichy sub-phase for French units at sea is grouped with the two return-to-base phases,
      // so it says "return" and not the "rebase" used by the two French naval sub-phases below.
      if (InVichy(F, TVichySubPhase::vspMoveFrenchAtSea) || F.Phase == TPhase::pReturnToBaseA ||
          F.Phase == TPhase::pReturnToBaseD)
        return "There is no valid port to which the unit(s) can return.";
      if (InVichy(F, TVichySubPhase::vspMoveFrenchNavalAxis) ||
          InVichy(F, TVichySubPhase::vspMoveFrenchNavalAllied))
        return "There is no valid/nearest port to which the unit(s) can rebase.";
      return "There is no valid port to which the unit(s) can abort.";
    case TMoveResult::mvNoRelocateHex:
      if (InVichy(F, TVichySubPhase::vspMoveFrenchAtSea))
        return "There is no valid hex to which the unit(s) can be returned to base.";
      return "There is no valid hex to which the unit(s) can be relocated.";
    // Both names go into the sentence unchanged, so the facts must carry them for this result; an
    // empty name would leave a gap in the text.
    case TMoveResult::mvIllegalSeaArea:
      return F.SeaAreaName + " is not part of the " + F.ScenarioName + " scenario.";
    case TMoveResult::mvOutOfRange:
      // Passing true allows the complete Vichy sentence, since nothing is added after the returned
      // text.
      return OutOfRangeText(F, true);
    case TMoveResult::mvCombatSeaArea:
      return "You can only fly to the " + F.CombatSeaAreaName + " sea area";
    case TMoveResult::mvLandAirInSeaArea:
      // The text turns on the carrier planes rule: with it in play the ban is worded for
      // non-carrier air units, without it for air units as a whole.
      return F.CarrierPlanesRule ? "Non-carrier air units cannot rebase to a sea area"
                                 : "Air units cannot rebase to a sea area";
    case TMoveResult::mvNoCarrier:
      // Passing false keeps the text open for the ending. A stack picked up at x = 34, y = 12
      // gives "Out of range from [12, 34] or no carrier to rebase to".
      return OutOfRangeText(F, false) + " or no carrier to rebase to";
    case TMoveResult::mvNoTarget:
      // In the two return sub-phases the missing thing is called an airbase, in the others a
      // target. Wrapping the first literal in std::string makes the additions valid.
      return std::string("There is no valid ") +
             (F.AirSubPhase == TAirSubPhase::AspReturnA || F.AirSubPhase == TAirSubPhase::AspReturnD
                  ? "airbase"
                  : "target") +
             " in the hex";
    case TMoveResult::mvMinorLimit:
      return "There will not be enough minor country units left in " + F.ErrorCountryName;
    case TMoveResult::mvForeignCommitment:
      return "The foreign troop commitment limit for " + F.ErrorCountryName +
             " will not be satisfied.";
    case TMoveResult::mvNoHomeCity:
      // Only the wording is chosen here. The loss of a factory that fits nowhere is a separate
      // step, CheckFactorySetupPlaces in movement/move_legality.h, so asking for this message
      // repeatedly costs the player nothing.
      if (F.Phase == TPhase::pRailMovement)
        return "You can only rail move a factory to a city hex in your home country";
      return "You can only place a new factory in a city hex in your home country (United Kingdom "
             "for the Commonwealth).";
    case TMoveResult::mvNotClosest:
      // The empty case has to be handled before element 0 is read. When there are several closest
      // hexes only the first is named, so the order of the list matters.
      if (F.ClosestLegalHexes.empty()) return "There is no legal hex to which this unit can move.";
      return Bracketed(F.ClosestLegalHexes[0]) +
             " is the closest legal hex for the unit to move to";
    case TMoveResult::mvSetupEurope:
      // Either condition is enough for the shorter text: the Barbarossa scenario, whoever is
      // playing, or a local major power that is the USSR, whatever the scenario.
      if (F.Scenario == TScenarioType::scBarbarossa || F.LocalMajorPowerUSSR)
        return "You must place the unit(s) in Europe.";
      return "You must place the unit(s) in Europe, the Mid-East, or Africa.";
    // SetupGroupName is shared by this result, mvSetupPorts, mvSpecificHex and mvWarlordHex. What
    // it has to hold depends on Res, so facts gathered for one of them do not suit another.
    case TMoveResult::mvSetupCountryCity:
      return "You must place the unit(s) in " + F.SetupGroupName + ".";
    case TMoveResult::mvSetupPorts:
      return "You must place the unit(s) in a port on the specified sea areas (" +
             F.SetupGroupName + ").";
    case TMoveResult::mvSetupPartisan:
      return PartisanText(F);
    case TMoveResult::mvReinforcementOffCity:
      // Without an example hex the "e.g." wordings would show an empty bracket, so the general
      // rule about adjacent hexes is given instead. This test comes before the look at the stack.
      if (F.OffCityExampleHexText.empty())
        return "You can only place one unit in a hex adjacent to a reinforcement city.";
      // An air unit in the stack drops the hint that perhaps only divisions may be placed; the
      // example hex appears either way.
      if (F.StackHasAirUnit)
        return "You can only place units in off-city hexes (e.g., " + F.OffCityExampleHexText +
               ").";
      return "You can only place units (possibly just divisions) in off-city hexes (e.g., " +
             F.OffCityExampleHexText + ").";
    case TMoveResult::mvSpecificHex:
      return "This unit must be placed in the specific hex " + F.SetupGroupName + ".";
    case TMoveResult::mvWarlordHex:
      // The area of 6 around the named place is offered only during set-up. In other phases the
      // text is the same as for mvSpecificHex, so SetupGroupName must then name a hex.
      if (F.Phase == TPhase::pSetup)
        return "This unit must be placed in a hex controlled by the warlord's major power and "
               "within 6 of " +
               F.SetupGroupName + ".";
      return "This unit must be placed in the specific hex " + F.SetupGroupName + ".";
    // From here to the end of the switch the text depends on Res alone and no field of the facts
    // is read, so these results can be worded correctly even from facts left at their defaults.
    case TMoveResult::mvNoLandMove:
      return "You cannot land move to a sea hex";
    case TMoveResult::mvIllegalCountry:
      return "Illegal country";
    case TMoveResult::mvNeutral:
      return "Neutral country.";
    case TMoveResult::mvNeutralMove:
      return "You cannot move to this hex while the unit's controlling major power is neutral.";
    case TMoveResult::mvNeutralNotAtWar:
      return "You cannot move to this hex while not at war with either the units in the hex or the "
             "hex's controller.";
    case TMoveResult::mvVichyOutsideVichy:
      return "You cannot move Vichy units outside of Vichy unless Vichy is at war with the major "
             "power controlling the hex.";
    case TMoveResult::mvPact:
      return "This move would violate a neutrality pact.";
    case TMoveResult::mvMoveToPort:
      return "The unit(s) must move to a port in range where they can stack";
    case TMoveResult::mvAbortAirNaval:
      return "You cannot abort air and naval units together from a naval combat";
    case TMoveResult::mvOverrunAdjacent:
      return "You must first move to a hex adjacent to the overrun hex in order to perform an "
             "overrun.";
    case TMoveResult::mvNoOverrun:
      return "The requirements for an overrun have not been met";
    case TMoveResult::mvQattara:
      return "No units can move to or set up in the Qattara Depression.";
    case TMoveResult::mvNoBreakthrough:
      return "The requirements for a breakthrough have not been met.";
    case TMoveResult::mvPartisan:
      return "Partisans cannot move or attack outside of their home country.";
    // The stacking results share their opening words, and the bracket names the limit that failed.
    // One result gives one sentence, so when several limits are exceeded the choice of Res decides
    // which the player learns of.
    case TMoveResult::mvStackingNoCoop:
      return "Exceeds stacking limits (no cooperation)";
    case TMoveResult::mvStackingLand:
      return "Exceeds stacking limits (land)";
    case TMoveResult::mvStackingRailwayGun:
      return "Exceeds stacking limits (Railway Gun)";
    case TMoveResult::mvStackingAir:
      return "Exceeds stacking limits (Air)";
    case TMoveResult::mvStackingFlyingBoat:
      return "Exceeds stacking limits (flying boat)";
    case TMoveResult::mvStackingNaval:
      return "Exceeds stacking limits (naval)";
    case TMoveResult::mvCityCapacityFactory:
      return "Exceeds stacking limits (Factory)";
    case TMoveResult::mvStackingOil:
      return "Exceeds stacking limits (oil)";
    case TMoveResult::mvStackingBuildPoints:
      return "Exceeds stacking limits (Build Points)";
    case TMoveResult::mvSurfaceSubs:
      return "You cannot move surface naval units and submarines in the same stack";
    case TMoveResult::mvNoSeaArea:
      return "You cannot move naval units from a sea area directly to another sea area.";
    case TMoveResult::mvPassThruSeaArea:
      return "If enemy combat units are present, use Ctrl-left-click to pass through this sea "
             "area.";
    case TMoveResult::mvNotAllSameSection:
      return "Naval units moving as a group from a sea area must start in the same sea area "
             "section.";
    case TMoveResult::mvNoDropOff:
      return "You do not have enough naval moves left to drop off units.";
    case TMoveResult::mvEnemyZOC:
      return "The stack has already entered an enemy zone of control and must stop";
    case TMoveResult::mvAttack:
      return "The unit(s) cannot attack into this hex";
    case TMoveResult::mvAttackNoCoop:
      return "The unit(s) cannot attack into this hex because they do not cooperate with some of "
             "the attacking units.";
    case TMoveResult::mvBombardAdjacent:
      return "You can only bombard adjacent enemy hexes.";
    case TMoveResult::mvBombardWeather:
      return "You cannot bombard a hex with storm or blizzard weather.";
    case TMoveResult::mvBombardAlpine:
      return "You cannot bombard a hex across an alpine hexside.";
    case TMoveResult::mvNavalAirNotSeaArea:
      return "You can only fly from land to a sea area or from a sea area to land.";
    case TMoveResult::mvNavalAirOtherSeaArea:
      return "You cannot fly to a different sea area.";
    case TMoveResult::mvNavalAirSection0:
      return "You can only fly to the same sea area if you can move to a lower section.";
    case TMoveResult::mvAirMissions:
      return "Exceeds air mission limits.";
    case TMoveResult::mvAirWeather:
      return "You cannot fly air missions other than Air Rebase to a hex with storm or blizzard "
             "weather";
    case TMoveResult::mvAirNoBombers:
      return "There are no bombers to escort, or the fighters need to fly as fighter bombers";
    case TMoveResult::mvAirSurprisedGroundSupport:
      return "The units have been surprised by the land units attacking the hex";
    case TMoveResult::mvAirSurprisedIntercept:
      return "The air units have been surprised by the air units in the hex";
    case TMoveResult::mvAirSurprisedHex:
      return "That hex has been surprised";
    case TMoveResult::mvNightPortAttack:
      return "You cannot fly port attack missions at night.";
    case TMoveResult::mvNightNavalAir:
      return "You cannot fly naval air missions at night.";
    case TMoveResult::mvNavalMoves:
      return "Exceeds naval move limits.";
    case TMoveResult::mvRailMoves:
      return "Exceeds rail move limits";
    case TMoveResult::mvLandMoves:
      return "Exceeds land move limits";
    case TMoveResult::mvLandAttacks:
      return "Exceeds land attack limits";
    case TMoveResult::mvNoShoreBombardment:
      return "One or more of the units cannot shore bombard this hex.";
    case TMoveResult::mvNoShoreBombardmentFactors:
      return "One or more of the units has no shore bombardment factors when attacking this hex.";
    case TMoveResult::mvOnlyInSameHex:
      return "No available air missions means this unit can only rebase within its starting hex.";
    case TMoveResult::mvNotLoaded:
      return "At least one of the air units is not loaded";
    case TMoveResult::mvNotSupplyLoaded:
      return "All of the units carrying a supply unit must fly together.";
    case TMoveResult::mvNoExistingPara:
      return "An air landing unit can only paradrop into a hex along with a paratroop unit";
    case TMoveResult::mvHexControl:
      return "Hex not controlled";
    case TMoveResult::mvEnemyUnit:
      return "Enemy unit in hex";
    case TMoveResult::mvNoRetreat:
      return "Cannot retreat here.";
    case TMoveResult::mvNoStation:
      return "You can only rail move to a station";
    case TMoveResult::mvNoRailMove:
      return "No rail connection, or straits usage exceeded, or entering enemy ZOC without a "
             "friendly land unit.";
    // Defending support covers the HQ's own hex or an adjacent one under attack, while attacking
    // support covers only the hex being attacked; that is why the two refusals are separate
    // results.
    case TMoveResult::mvHQSupportD:
      return "An HQ can only provide defending HQ support to its own hex or to an adjacent hex "
             "that is being attacked";
    case TMoveResult::mvHQSupportA:
      return "An HQ can only provide attacking HQ support to the hex that it is attacking";
    case TMoveResult::mvHQSupportDNoCoop:
      return "An HQ can only provide defending HQ support to a cooperating stack";
    case TMoveResult::mvHasHQSupportA:
      return "The hex already has attacking HQ support";
    case TMoveResult::mvHasHQSupportD:
      return "The hex already has defending HQ support";
    case TMoveResult::mvNoDebark:
      return "The unit(s) cannot debark into this hex.";
    case TMoveResult::mvNoUnload:
      return "The unit cannot be unloaded into this hex";
    case TMoveResult::mvNoInvasion:
      return "The unit(s) cannot invade into this hex";
    // This result rules out sea areas altogether for the units, whereas mvSetupThisSeaArea rules
    // out only the one pointed at. Mixing them up would tell the player to give up on sea areas
    // that may be open.
    case TMoveResult::mvSetupSeaArea:
      return "You cannot place these units in a sea area.";
    case TMoveResult::mvSetupLakeHex:
      return "You cannot place units in a non-frozen lake hex.";
    case TMoveResult::mvSetupThisSeaArea:
      return "You cannot place these units in this sea area.";
    case TMoveResult::mvSetupControl:
      return "You must control the hex or cooperate with its controller to place a unit in a hex.";
    case TMoveResult::mvSetupTerritorial:
      return "Territorial units must be set up in their home country or territory.";
    case TMoveResult::mvSetupEnemyUnit:
      return "You cannot place unit(s) on enemy units.";
    case TMoveResult::mvSetupAligned:
      return "You must place the unit(s) in their home country or in an aligned minor country.";
    case TMoveResult::mvSetupEuropeNotRumania:
      return "You must place the unit(s) in Europe, Mid-East, or Africa, but not Rumania.";
    case TMoveResult::mvSetupEuropeAsia:
      return "You must place the unit(s) in Europe, the Mid-East, Africa, or Western Asia.";
    case TMoveResult::mvSetupEuropeNoMed:
      return "You must place the unit(s) in Europe, Mid-East, or Africa, but NOT Med./Black "
             "Sea/Persian Gulf ports.";
    case TMoveResult::mvSetupEuropeMed:
      return "You must place the unit(s) in a Mediterranean port.";
    case TMoveResult::mvSetupEuropeUSAEastCoast:
      return "You must place the unit(s) in Europe, Mid-East, Africa, or on the USA East coast.";
    case TMoveResult::mvSetupPacific:
      return "You must place the unit(s) in the Western Pacific.";
    case TMoveResult::mvSetupAmerica:
      return "You must place the unit(s) in America, Western Atlantic, or Eastern Pacific.";
    // Concerns the kind of hex only. The home country condition belongs to mvNoHomeCity and a full
    // city to mvCityCapacityFactory, so the caller's choice among them decides what the player is
    // told to change.
    case TMoveResult::mvFactoryNeedsCity:
      return "You must place the factory in a city.";
    case TMoveResult::mvOneFactoryOnly:
      return "You may only place one factory at a time.";
    case TMoveResult::mvSetupPacificAmerica:
      return "You must place the unit(s) in the Pacific or America.";
    case TMoveResult::mvSetupPacificAsia:
      return "You must place the unit(s) in Asia or the Western/Central Pacific.  See Setup Rules.";
    case TMoveResult::mvSetupPacificUSA:
      return "You must place the unit(s) in the Pacific or in the USA.";
    case TMoveResult::mvSetupPacificUSAChina:
      return "You must place the unit(s) in the Pacific, the USA, or China.";
    case TMoveResult::mvSetupPacificUSAWestCoast:
      return "You must place the unit(s) in the Pacific or on the USA west coast (a USA hex next "
             "to the West Coast sea area).";
    case TMoveResult::mvSetupAfrica:
      return "You must place the unit(s) in Africa (includes Madagascar).";
    case TMoveResult::mvSetupUSAEuropePacific:
      return "You must place the unit(s) in the USA, Europe, Mid-East, Africa, or the Western "
             "Pacific.";
    case TMoveResult::mvSetupUSAWestCoast:
      return "You must place the unit(s) on the USA west coast (a USA hex next to the West Coast "
             "sea area).";
    case TMoveResult::mvSetupUSAEastCoast:
      return "You must place the unit(s) on the USA east coast (a USA hex next to the East Coast "
             "sea area or the Caribbean Sea).";
    case TMoveResult::mvSetupCommunist:
      return "Units must set up within 9 hexes of a Communist Chinese controlled city, but not in "
             "a Nationalist Chinese city.";
    // The place asked for follows the kind of reinforcement: a city for land and air units, a port
    // for naval units, and either one for territorials.
    case TMoveResult::mvReinforcementCity:
      return "You must place land and air unit reinforcements in a city.";
    case TMoveResult::mvReinforcementPort:
      return "You must place naval unit reinforcements in a port.";
    case TMoveResult::mvReinforcementCityPort:
      return "You must place territorial reinforcements in a city or a port.";
    case TMoveResult::mvReinforcementUSIreland:
      return "US reinforcements (except convoys) cannot arrive in Northern Ireland.";
    case TMoveResult::mvReinforcementEnemyZOC:
      return "At least one of the units must be placed in a controlled hex outside of an enemy "
             "ZOC.";
    case TMoveResult::mvReinforcementMilitia:
      return "The militia unit for this location must be set up first.";
    // This result and the next ones, up to mvUSPhilippines, quote the option that lifts the
    // restriction. The option names are plain text inside the sentences, so renaming an option
    // elsewhere does not update them.
    case TMoveResult::mvCWNEI:
      return "Non-NEI land/air units can't move here until \"CW reinforces NEI\" chosen, Japan && "
             "CW at war, or a non-partisan Axis land unit in NEI.";
    case TMoveResult::mvCWPacific:
      return "Land/air units can't move here until \"CW reinforces Pacific\" chosen, Japan && CW "
             "at war, or Axis unit in Hong Kong/CW Pacific territory.";
    case TMoveResult::mvUSGuam:
      return "Allies can't move a land/air unit here until \"US reinforces Guam\" is chosen.";
    case TMoveResult::mvUSPearlHarbor:
      return "US can't move naval units, except transports/convoys, here until \"Relocate fleet to "
             "Pearl Harbor\" chosen.";
    case TMoveResult::mvUSPhilippines:
      return "Land/air units can't move here until \"US reinforces the Philippines\" chosen.";
    case TMoveResult::mvWarlordRange:
      return "Warlords cannot move farther that 6 hexes from their home city.";
    case TMoveResult::mvFranceOnly:
      return "Units must be placed in a hex controlled by Free France or Vichy France.";
    case TMoveResult::mvNotAFriendlyHex:
      return "This is not a friendly hex.";
    case TMoveResult::mvNoPort:
      return "There is no port in the hex.";
    case TMoveResult::mvFascistTide:
      return "Reinforcements must arrive in either Suez or Cape Town.";
    case TMoveResult::mvEnterVichy:
      return "This unit cannot retreat into Vichy France.";
  }
  // Reached only by a value that has no case above. It yields the same empty string as mvOK, so
  // such a result would be shown as no message at all.
  return {};
}

// A query that destroys nothing itself. It is true exactly when MoveResultMessage would announce
// that the partisan unit has no place and will be destroyed, which lets a caller act on that
// without comparing text.
bool PartisanHasNoSetupPlace(TMoveResult Res, const TMoveMessageFacts& F) {
  // Res has to be tested because the hex list may also be empty for results that never ask for it.
  // With mvSetupPartisan and an empty list the answer is true, except in the reinforcement phase,
  // where the text names the country instead.
  return Res == TMoveResult::mvSetupPartisan && F.Phase != TPhase::pReinforcement &&
         F.PartisanSetupHexes.empty();
}

}  // namespace veltrana
