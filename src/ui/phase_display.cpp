/*
 * Works out the texts and colours that tell the player where the game stands, and puts them on the
 * main form. ShowPhase drives it: it writes the phase caption, the impulse and the activities, may
 * then move on to the next unit, and refreshes the selectable units and unit data. PhaseCaption
 * tries the special situations in a fixed order, Vichy, then a digression, then a naval combat
 * under way, and falls back on ByPhase, which leaves set-up and air missions to helpers of their
 * own. The caption and activities functions only read the session.
 */
#include "ui/phase_display.h"

#include <array>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "phases/action_choice.h"
#include "savegame/phase_texts.h"
#include "setup/setup_phase.h"
#include "standins/ui.h"
#include "tables/sides.h"
#include "ui/main_form.h"
#include "panels/selectable_units.h"
#include "ui/unit_cycling.h"
#include "panels/unit_texts.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

namespace {

using enum TPhase;

// The land combat resolution's retreat and advance subphases.
constexpr std::uint8_t kLCRspRetreats = 8;
// Like the retreats number, compared directly with what CurrentSubPhase returns, so both must keep
// in step with that numbering. Any other number shows as "Combat Resolution".
constexpr std::uint8_t kLCRspAdvanceAfterCombat = 9;

constexpr TRGB kGrey{128, 128, 128};
// The colour of every caption in PhaseCaption's digression branch, whatever phase was interrupted.
constexpr TRGB kDigression{204, 121, 167};
constexpr TRGB kCombat{213, 94, 0};
constexpr TRGB kTeal{0, 128, 128};
constexpr TRGB kGreen{0, 128, 0};
constexpr TRGB kMaroon{128, 0, 0};
constexpr TRGB kAir{86, 130, 233};
constexpr TRGB kNavy{0, 0, 128};
constexpr TRGB kBrown{128, 64, 0};
// For the phases that ByPhase does not list.
constexpr TRGB kBlack{0, 0, 0};

// Indexed by the number that is also cast to TDigression, so the order must be that of the enum. A
// name put in the middle would shift all those after it.
constexpr std::array<std::string_view, 7> kDigressionNames{
    "Relocate Units",     "Overrun Rebase",    "Return To Base",  "Naval Interception",
    "Naval Combat Abort", "Fix Overstacking", "Collapse Vichy"};

// "Naval Combat Abort" and "X" give "Naval Combat Abort: X".
std::string Joined(std::string_view a, std::string_view b) {
  std::string text(a);
  text += ": ";
  text += b;
  return text;
}

// A value that is neither Axis nor Allied comes back unchanged.
TSides OtherSide(TSides side) {
  if (side == TSides::sdAxis) return TSides::sdAllied;
  if (side == TSides::sdAllied) return TSides::sdAxis;
  return side;
}

bool NavalAirSupport(std::uint8_t sub) {
  return sub == static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspNavalAirSupportA) ||
         sub == static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspNavalAirSupportD);
}

// Gives 0 when the phase has no object, so callers then show whatever text belongs to subphase 0.
std::uint8_t SubPhaseOf(const TKROVGame& game, TPhase phase, TMajorCountries mp) {
  const TPhaseObj* object = game.PhaseObject(phase);
  return object == nullptr ? 0 : object->CurrentSubPhase(mp);
}

// China is one major country here but is set up in two parts; the flag tells which part is on.
std::string ChinaName(const Session& session) {
  return session.setup.SettingUpCommunistChina ? "Communist China" : "Nationalist China";
}

std::string SetupCaption(const Session& session, const TKROVGame& game) {
  std::string text(PhaseName(pSetup));
  const auto sub = static_cast<TSetupSubPhase>(game.FSetupSubPhase);
  if (sub == TSetupSubPhase::suspLendLease) {
    // The local power's side first, whichever side is not finished.
    const TMajorCountry* local = game.LocalMajorPower();
    const bool axisFirst = local != nullptr && local->Side() == TSides::sdAxis;
    const bool alliedOpen = !session.setup.AlliedLendLeaseSetupDone;
    const bool axisOpen = !session.setup.AxisLendLeaseSetupDone;
    // Reads as: for an Axis player, Axis while it is open; for others, Axis only once the Allied
    // side is done. With both open, an Axis player sees Axis and an Allied player sees Allied.
    // Without a local power the Allied order holds.
    if (axisFirst ? axisOpen : !alliedOpen && axisOpen) return text + " - Lend Lease Axis";
    if (alliedOpen) return text + " - Lend Lease Allied";
    return text;
  }
  if (sub == TSetupSubPhase::suspPartisans) {
    std::string who;
    // Tested before the decider, so that these partisans are not captioned with the deciding
    // power's name.
    if (session.setup.SettingUpCommunistChina) {
      who = "Communist China";
    } else if (session.countries && session.countries->Major(game.FDeciderMP) != nullptr) {
      who = session.countries->Major(game.FDeciderMP)->Name();
    }
    return text + " - Partisans for " + who;
  }
  // With no country setting up, the plain phase name is shown.
  const TMajorCountry* country = CurrSetupCountry(session, game);
  if (country == nullptr) return text;
  text += " - ";
  // China's own name would not say which of its two parts is meant.
  text += country->Value == TMajorCountries::mcChina ? ChinaName(session) : country->Name();
  return text;
}

// Starts from the subphase's usual name and the air colour; the switch changes only the cases that
// differ.
TPhaseCaption AirCaption(const Session& session, const TKROVGame& game) {
  const TPhase phase = game.FPhase;
  const auto air = static_cast<TAirSubPhase>(game.FAirSubPhase);
  std::string sub(AirSubPhaseName(game.FAirSubPhase));
  TRGB colour = kAir;
  switch (air) {
    case TAirSubPhase::AspAirAir:
    case TAirSubPhase::AspAntiAirD:
    case TAirSubPhase::AspAntiAirA:
      colour = kCombat;
      break;
    case TAirSubPhase::AspAttack:
      // The attack subphase serves other ends in some phases. In air reorganization it delivers
      // supply and takes the supply colour; in air transport it unloads, but keeps the combat
      // colour.
      if (phase == pAirReorganization) {
        sub = "Deliver Supply";
        colour = kTeal;
      } else {
        if (phase == pAirTransport) sub = "Unload Land Unit";
        colour = kCombat;
      }
      break;
    case TAirSubPhase::AspFlyA:
    case TAirSubPhase::AspFlyD:
      // Only with the artillery option can guns join these two phases, so only then does the text
      // mention bombardment.
      if ((phase == pGroundStrike || phase == pGroundSupport) &&
          OptionOn(session, TOptionalRule::Artillery)) {
        sub += "/Bombard.";
      }
      break;
    default:
      break;
  }
  return {Joined(PhaseName(phase), sub), colour};
}

TPhaseCaption ByPhase(const Session& session, const TKROVGame& game) {
  const TPhase phase = game.FPhase;
  const std::string name(PhaseName(phase));
  // Comes before the switch because air missions keep their subphase in FAirSubPhase, not in a
  // phase object.
  if (IsAirMissionPhase(phase)) return AirCaption(session, game);
  switch (phase) {
    case pSetup:
      return {SetupCaption(session, game), kTeal};
    case pReinforcement: {
      // The reinforcement subphase is asked for the local power, so two players may see different
      // captions at the same moment.
      const TMajorCountry* local = game.LocalMajorPower();
      if (local == nullptr) return {"Reinforcement", kGreen};
      return {std::string(ReinforcementSubPhaseName(SubPhaseOf(game, phase, local->Value))),
              kGreen};
    }
    case pDeclareWar:
      // Asked for one fixed power, so the caption does not depend on who is playing at this
      // computer.
      return {"DOW: " + std::string(DeclareWarSubPhaseName(
                            SubPhaseOf(game, phase, TMajorCountries::mcGermany))),
              kMaroon};
    case pNavalAir:
    case pAirRebase:
      return {name, kAir};
    case pNavalMovement:
      return {name, kNavy};
    case pLandMovement:
    case pUnloadLandUnits:
      return {name, kBrown};
    case pInvasion:
    case pLandCombatDeclaration:
    case pIgnoreNotional:
    case pShoreBombardmentD:
    case pShoreBombardmentA:
    case pHQSupportD:
    case pHQSupportA:
    case pPartisan:
      return {name, kCombat};
    case pEmergencyHQSupply:
    case pHQReorganization:
    case pTRSSupply:
      return {name, kTeal};
    case pLandCombatResolution: {
      // Again one fixed power, as with the declarations of war.
      const std::uint8_t sub = SubPhaseOf(game, phase, TMajorCountries::mcGermany);
      if (sub == kLCRspRetreats) return {"Retreats", kCombat};
      if (sub == kLCRspAdvanceAfterCombat) return {"Advance After Combat", kCombat};
      return {"Combat Resolution", kCombat};
    }
    // The A phases belong to the side with the initiative and the D phases below to the other.
    // With an Axis initiative, A names the Axis and D the Allies.
    case pStayAtSeaA:
    case pReturnToBaseA:
      return {Joined(name, SideName(game.FInitiativeSide)), kNavy};
    case pStayAtSeaD:
    case pReturnToBaseD:
      return {Joined(name, SideName(OtherSide(game.FInitiativeSide))), kNavy};
    default:
      return {name, kBlack};
  }
}

bool IsNavalCombatPhase(TPhase phase) {
  return phase == pNavalCombatA || phase == pNavalCombatD;
}

}  // namespace

// Numbers from 7 up give an empty text instead of reading past the table.
std::string_view DigressionName(std::uint8_t Digression) {
  return Digression < kDigressionNames.size() ? kDigressionNames[Digression] : std::string_view{};
}

TPhaseCaption PhaseCaption(const Session& session) {
  const TKROVGame* gameP = session.Game();
  if (gameP == nullptr) return {};
  const TKROVGame& game = *gameP;
  const TPhase phase = game.FPhase;
  const std::uint8_t nc = game.FNCSubPhase;
  // Vichy's own caption hides a digression, except in the control subphase, where the digression
  // is shown by the branch below.
  if (phase == pVichy &&
      !(game.DigressionInProgress && game.VichySubPhase == TVichySubPhase::vspControl)) {
    return {std::string(VichySubPhaseName(static_cast<std::uint8_t>(game.VichySubPhase))), kGrey};
  }
  if (game.DigressionInProgress) {
    const auto kind = static_cast<TDigression>(game.CurrentDigression);
    // Has to come before the general name, which would only say "Return To Base" for planes
    // landing after a round of naval air combat.
    if (kind == TDigression::digReturnToBase && IsNavalCombatPhase(phase) &&
        nc == static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspEndRound)) {
      return {"Naval Air Combat Return To Carriers", kDigression};
    }
    const std::string name(DigressionName(game.CurrentDigression));
    if (kind != TDigression::digNavalInterception) return {name, kDigression};
    // The last value is true only when a combat is really under way. An ID of 0 is a valid combat;
    // a negative one means none.
    if (NavalAirSupport(nc)) {
      return {Joined("Naval Intercept", NavalCombatSubPhaseName(nc)), kDigression,
              game.CurrNavalCombatID >= 0};
    }
    // Subphase 0 means that the combat has not begun and the question is still whether to
    // intercept.
    if (nc != 0) return {Joined(name, NavalCombatSubPhaseName(nc)), kDigression};
    return {Joined(name, "Intercept?"), kDigression};
  }
  if (game.CurrNavalCombatID >= 0) {
    // A combat under way outside the two naval combat phases can only be shown as an interception,
    // which the return after this block does.
    if (IsNavalCombatPhase(phase)) {
      using enum TNavalCombatSubPhase;
      const auto sub = static_cast<TNavalCombatSubPhase>(nc);
      // These five show the bare subphase name and set the last value; the others are prefixed
      // with the phase name.
      if (sub == NCspNavalAirSupportA || sub == NCspNavalAirSupportD ||
          sub == NCspIncludeSeaBoxes || sub == NCspIncludeUSUnits || sub == NCspChooseType) {
        return {std::string(NavalCombatSubPhaseName(nc)), kCombat, true};
      }
      return {Joined(PhaseName(phase), NavalCombatSubPhaseName(nc)), kCombat};
    }
    return {Joined("Interception Combat", NavalCombatSubPhaseName(nc)), kCombat};
  }
  return ByPhase(session, game);
}

TActivitiesText ActivitiesText(const Session& session) {
  const TKROVGame* game = session.Game();
  if (game == nullptr) return {};
  const TMajorCountry* local = game->LocalMajorPower();
  const TPhase phase = game->FPhase;
  // The two comparisons rely on the order of TPhase: a phase shows activities only if it lies
  // between pPortAttack and pAirReorganization. The text is also only for a local player who is on
  // the phasing side and deciding now.
  if (local == nullptr || local->Side() != game->FPhasingSide || !game->LocalDeciding ||
      phase < pPortAttack || phase > pAirReorganization) {
    return {};
  }
  const TLimits limits = local->CurrLimits();
  std::string text;
  // Only the first call writes its label; later ones put a slash instead. "Land/Att: " with 3 and
  // then 2 gives "Land/Att: 3/2". A count of 255 is shown as a star.
  auto add = [&text](std::string_view label, std::uint8_t count) {
    text += text.empty() ? std::string(label) : std::string("/");
    text += count == 255 ? std::string("*") : std::to_string(count);
  };
  // In the air mission phases the limits matter only while the phasing side flies; in the other
  // subphases the text is "None Needed".
  const bool flyA = game->FAirSubPhase == static_cast<std::uint8_t>(TAirSubPhase::AspFlyA);
  const char* airLabel = phase == pAirTransport ? "Air/Land: "
                         : phase == pInvasion   ? "Air/Land/Att: "
                                                : "Air: ";
  // The label of the first count has to name the later ones as well. In air transport and paradrop
  // the land count follows the air count, so its own label would never be written and is left
  // empty.
  const char* landLabel = phase == pInvasion                                 ? "Land/Att: "
                          : (phase == pAirTransport || phase == pParadrop) ? ""
                                                                             : "Land: ";
  const char* attackLabel = (phase == pInvasion || phase == pParadrop) ? "" : "Attacks: ";
  switch (phase) {
    case pPortAttack:
    case pStrategicBombardment:
    case pCarpetBombing:
    case pGroundStrike:
    case pAirReorganization:
      if (flyA) {
        add(airLabel, limits.AirMissions);
      } else {
        text = "None Needed";
      }
      break;
    case pNavalAir:
    case pAirRebase:
      add(airLabel, limits.AirMissions);
      break;
    case pNavalMovement:
      add("Naval: ", limits.NavalMoves);
      break;
    case pRailMovement:
      add("Rail: ", limits.RailMoves);
      break;
    case pLandMovement:
    case pUnloadLandUnits:
      add(landLabel, limits.LandMoves);
      break;
    case pAirTransport:
      if (flyA) {
        add(airLabel, limits.AirMissions);
        add(landLabel, limits.LandMoves);
      } else {
        text = "None Needed";
      }
      break;
    case pInvasion:
      add(landLabel, limits.LandMoves);
      add(attackLabel, limits.LandAttacks);
      break;
    case pParadrop:
      if (flyA) {
        add(airLabel, limits.AirMissions);
        add(landLabel, limits.LandMoves);
        add(attackLabel, limits.LandAttacks);
      } else {
        text = "None Needed";
      }
      break;
    case pLandCombatDeclaration:
      add(attackLabel, limits.LandAttacks);
      break;
    // The remaining phases in the range show no count, but the chosen action is still returned.
    default:
      break;
  }
  return {text, std::string(ActionName(local->Action_Choice))};
}

// Can be called alone to refresh the two activity panels without touching the phase caption or the
// units.
void ShowActivitiesPanels(const Session& session, TMainForm& Form) {
  const TActivitiesText text = ActivitiesText(session);
  Form.StatusActivities = text.Activities;
  Form.ChosenAction = text.ChosenAction;
}

void ShowPhase(Session& session, TMainForm& Form, bool CenterOnNext) {
  // Does nothing while a game is being freed or when there is none, so the form keeps its last
  // texts.
  if (session.control.FreeingGame || session.Game() == nullptr) return;
  const TPhaseCaption caption = PhaseCaption(session);
  Form.StatusPhase = caption.Text;
  Form.StatusPhaseColour = caption.Colour;
  Form.StatusImpulse = session.Game()->GetImpulseString();
  ShowActivitiesPanels(session, Form);
  // Moves on to the next unit only if the player is not in the middle of something: no set-up
  // form, no stack being moved, cycling enabled, and not in ground support.
  if (CenterOnNext && !session.view.setupFormExists && session.Game()->FPhase != pGroundSupport &&
      MovingStackEmpty(session) && session.view.previousNextEnabled) {
    APreviousNextExecute(session, TCycleDirection::cdNext);
  }
  // The game is looked up again after the cycling call above, rather than relying on the test at
  // the top.
  if (session.Game() != nullptr) ShowSelectableUnits(session);
  // A phase's change ends moves that could be taken back: the main
  // window's panel shows its unit as it is now.
  RefreshMainUnitData(session);
}

}  // namespace veltrana
