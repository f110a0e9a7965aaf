/*
 * Turns the game's phase and sub-phase numbers into the words shown to the player. Each table is
 * indexed by the number itself, so the order of its entries is the meaning of the numbers. The
 * name functions look a number up through Entry, which answers an empty text beyond the table's
 * end. GetSubPhaseText reads the current phase from the session's game, chooses the table that
 * fits and adjusts the words in a few cases.
 */
#include "savegame/phase_texts.h"

#include <array>
#include <span>

#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "game/phase_types.h"
#include "tables/sides.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

namespace {

// Entries must stand in the order of TPhase. A name too many does not compile, but one too few
// does: the last entries are then empty, so a new phase needs its name put in at its own position.
constexpr std::array<std::string_view, kPhaseCount> kPhaseNames{
    "Setup",
    "Reinforcement",
    "Resource Lending",
    "Initiative",
    "Weather",
    "Declare War",
    "Choose Action",
    "Port Attack",
    "Naval Air",
    "Naval Movement",
    "Naval Combat A",
    "Naval Combat D",
    "Strategic Bombing",
    "Carpet Bombing",
    "Ground Strike",
    "Rail Movement",
    "Land Movement",
    "Air Transport",
    "Unload Land Units",
    "Invasion",
    "Paradrop",
    "Land Combat Declaration",
    "Ignore Notional",
    "Emergency HQ Supply",
    "Shore Bombardment D",
    "Shore Bombardment A",
    "HQ Support D",
    "HQ Support A",
    "Ground Support",
    "Land Combat Resolution",
    "Air Rebase",
    "Air Reorganization",
    "HQ Reorganization",
    "TRS Supply",
    "End Of Action",
    "Partisan",
    "Entry",
    "US Entry",
    "Production Planning Prelim",
    "Stay At Sea A",
    "Stay At Sea D",
    "Return To Base A",
    "Return To Base D",
    "Use Oil",
    "Final Reorganization",
    "Break Down",
    "Production Planning Final",
    "Search And Seizure",
    "Scrap Destroyed",
    "Naval Repair",
    "Production",
    "Reform",
    "Intelligence",
    "Ukraine",
    "Conquest",
    "Minor Support",
    "Mutual Peace",
    "Vichy",
    "Liberation",
    "Surrender",
    "Factory Destruction",
    "Victory",
    "Game End",
    "Quit",
    "None",
};

// Indexed by the game's FAirSubPhase: 0 gives "CAP", 9 gives "Attack", and 14 is past the end and
// gives an empty text.
constexpr std::array<std::string_view, 14> kAirSubPhases{
    "CAP",          "Att Fly To Target",  "Def Fly To Target", "Def Intercept",
    "Att Intercept", "Surprise Calc",     "Air-to-Air Combat", "Def Anti-Air",
    "Att Anti-Air", "Attack",             "Att Return To Base", "Def Return To Base",
    "None",         "Done"};

// Entry 0 is also what GetSubPhaseText shows while no naval combat is current, so it has to remain
// the choice of a sea area.
constexpr std::array<std::string_view, 28> kNavalCombatSubPhases{
    "Choose Sea Area",        "Init Naval Air Supp",     "Non-init Naval Air Supp",
    "Commit Subs",            "Search",                  "Walther Subs Abort",
    "Include Sea Boxes",      "Include US Naval Units",  "Naval Combat Surprise",
    "Choose Combat Type",     "Air-to-Air Combat",       "Kamikazes",
    "Non-init Anti-Air",      "Init Anti-Air",           "Init Naval Air Combat",
    "Non-init Naval Air Combat", "Non-init ASW Pre-fire", "Init ASW Pre-fire",
    "Init Surface Combat",    "Non-init Surface Combat", "Non-init ASW Combat",
    "Init Sub Combat",        "Init ASW Combat",         "Non-init Sub Combat",
    "End Naval Combat Round", "Init Side Abort",         "Non-init Side Abort",
    "Next Combat Round"};

constexpr std::array<std::string_view, 7> kReinforcementSubPhases{
    "Annual Additions", "Scrap", "Replacements", "Air Reserve", "Place Units", "Remove Air", "Done"};

constexpr std::array<std::string_view, 11> kDeclareWarSubPhases{
    "On Major Powers",      "On Minor Countries",   "US Entry",           "Neutrality Pacts",
    "Call Out Reserves",    "Choose Controller",    "Setup Attacked Minor", "Align Minor Country",
    "Setup Aligned Minor",  "Done",                 "Wait"};

// Reached through LandCombatResolutionSubPhaseName; GetSubPhaseText does not use this table, nor
// the Vichy one below.
constexpr std::array<std::string_view, 5> kLandCombatResolutionSubPhases{
    "Choose Combat", "Resolve", "Retreat", "Advance", "Done"};

constexpr std::array<std::string_view, 16> kVichySubPhases{
    "Begin",
    "Control",
    "Move Non-French Land/Air",
    "Move Non-French Naval",
    "Move French At Sea",
    "Move French Land/Air Axis",
    "Move French Naval Axis",
    "Destroy French",
    "Move French Land/Air Allied",
    "Move French Naval Allied",
    "Production",
    "Setup",
    "Move French Vichy Off Map",
    "Unit Control",
    "Conquer France",
    "Done"};

// Keeps an index from running past a table: with five entries, 4 gives the last and 5 an empty
// view. The views point at string literals, so callers may keep them.
std::string_view Entry(std::span<const std::string_view> table, std::size_t index) {
  return index < table.size() ? table[index] : std::string_view{};
}

// A value that is neither Axis nor Allied comes back unchanged.
TSides Other(TSides side) {
  if (side == TSides::sdAxis) return TSides::sdAllied;
  if (side == TSides::sdAllied) return TSides::sdAxis;
  return side;
}

}  // namespace

std::string_view PhaseName(TPhase phase) {
  return Entry(kPhaseNames, static_cast<std::size_t>(phase));
}
std::string_view AirSubPhaseName(std::uint8_t subPhase) {
  return Entry(kAirSubPhases, subPhase);
}
std::string_view NavalCombatSubPhaseName(std::uint8_t subPhase) {
  return Entry(kNavalCombatSubPhases, subPhase);
}
std::string_view ReinforcementSubPhaseName(std::uint8_t subPhase) {
  return Entry(kReinforcementSubPhases, subPhase);
}
std::string_view DeclareWarSubPhaseName(std::uint8_t subPhase) {
  return Entry(kDeclareWarSubPhases, subPhase);
}
std::string_view LandCombatResolutionSubPhaseName(std::uint8_t subPhase) {
  return Entry(kLandCombatResolutionSubPhases, subPhase);
}
std::string_view VichySubPhaseName(std::uint8_t subPhase) {
  return Entry(kVichySubPhases, subPhase);
}

// Air mission phases are settled first, since they share one sub-phase counter and table; the
// switch handles the rest. Phases without a case, and a session without a game, give "None".
std::string GetSubPhaseText(const Session& session) {
  const TKROVGame* game = session.Game();
  if (game == nullptr) return "None";
  const TPhase phase = game->FPhase;
  if (IsAirMissionPhase(phase)) {
    const auto air = static_cast<TAirSubPhase>(game->FAirSubPhase);
    // In air reorganization the attack step is where supply is delivered, so the table's "Attack"
    // would mislead.
    std::string text = phase == TPhase::pAirReorganization && air == TAirSubPhase::AspAttack
                           ? "Deliver Supply"
                           : std::string(AirSubPhaseName(game->FAirSubPhase));
    // With the artillery option on, the two flying steps of ground strike and ground support also
    // cover bombardment: "Att Fly To Target" becomes "Att Fly To Target/Bombard.".
    if (OptionOn(session, TOptionalRule::Artillery) &&
        (phase == TPhase::pGroundStrike || phase == TPhase::pGroundSupport) &&
        (air == TAirSubPhase::AspFlyA || air == TAirSubPhase::AspFlyD)) {
      text += "/Bombard.";
    }
    return text;
  }
  switch (phase) {
    // These phases have no steps to name, so the text is the side whose turn it is: the initiative
    // side in the A phases, the other side in the D phases.
    case TPhase::pStayAtSeaA:
    case TPhase::pReturnToBaseA:
      return std::string(SideName(game->FInitiativeSide));
    case TPhase::pStayAtSeaD:
    case TPhase::pReturnToBaseD:
      return std::string(SideName(Other(game->FInitiativeSide)));
    case TPhase::pNavalCombatA:
    case TPhase::pNavalCombatD:
      // A negative combat number means none is chosen, and the stored sub-phase is then ignored:
      // with number -1 and sub-phase 4 the text is "Choose Sea Area", not "Search".
      return std::string(NavalCombatSubPhaseName(game->CurrNavalCombatID >= 0 ? game->FNCSubPhase : 0));
    case TPhase::pReinforcement: {
      const TPhaseObj* object = game->PhaseObject(phase);
      // Reinforcement sub-phases are kept by major power, so the local one's is shown; Germany's
      // serves when there is no local major power.
      const TMajorCountries mp = game->FLocalMajorPower == nullptr
                                     ? TMajorCountries::mcGermany
                                     : game->FLocalMajorPower->Value;
      const std::uint8_t sub = object == nullptr ? 0 : object->CurrentSubPhase(mp);
      const std::string_view name = ReinforcementSubPhaseName(sub);
      // An unknown number reads "None" here, whereas the declare war and naval combat cases return
      // the empty text as it is.
      return name.empty() ? "None" : std::string(name);
    }
    case TPhase::pDeclareWar: {
      const TPhaseObj* object = game->PhaseObject(phase);
      // The sub-phase is asked for Germany whichever major power is local; without a phase object
      // the first entry is shown.
      return std::string(DeclareWarSubPhaseName(
          object == nullptr ? 0 : object->CurrentSubPhase(TMajorCountries::mcGermany)));
    }
    default:
      return "None";
  }
}

}  // namespace veltrana
