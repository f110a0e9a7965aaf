#pragma once
// The production phase (pProduction, between the naval repair and the
// reform): the turn's economic settlement. On entry the force and reserve
// pools are settled, every major power's production is computed, the saved
// build points usable this turn are spent and the deciding powers are fixed;
// each deciding power then spends its build points in the production dialog
// (game dialog 37), whose close is the power's Done (record 14, carrying
// what it built). The end lets the powers with unused build points save
// them, turns saved oil into oil points on the map and has the master
// computer create the units the dialogs deferred, then hands over to the
// reform phase.
//
// The end waits for other computers (the saving of build points, record
// 536; the placing of saved oil, record 20) as states of the phase that each
// control step looks at, never in a loop of its own.

#include <array>
#include <cstdint>

#include "countries/country_types.h"
#include "game/phase_obj.h"

namespace veltrana {

class Session;
class TNavalUnit;
struct TRL_OPsP;

// The entry's steps, every computer alike:
// The force pool gives up the militia, city-based volunteers and synthetic
// oil plants whose city or hex their power no longer holds, and the reserve
// pool gives back those whose hex it holds again (direct moves, no records).
// A militia whose city is not found stays where it is, with a message.
void SettleForceAndReservePools(Session& session);
// The powers that produce: both sides' powers in the game that a player
// commands and that are not completely conquered; in Day of Infamy never France, and the USSR only
// while Japan is at war with it.
TMajorCountrySet ProductionDeciders(Session& session);
// The saved build points of the powers usable this turn leave their
// counters (record 86, made by the computer that entered the phase): per hex
// of the power's saved build points, all of them in its capital, else one
// each for a city, a port and a usable factory; the topmost counter first.
void SpendSavedBuildPoints(Session& session, TMajorCountrySet Powers);

// Under construction engineers, the end of the phase's repairs: a captured
// major port whose hex holds an engineer, and a red factory in the repair
// pool whose hex holds an engineer of its side (the counter leaves the game,
// the factory works again). Every computer makes them alike from the shared
// game: nothing is sent.
void RepairByEngineers(Session& session);

class TPhaseProduction : public TPhaseObj {
 public:
  TPhaseProduction() : TPhaseObj(TPhase::pProduction) {}

  void Initialize() override;
  void Process() override;
  void TerminateMajorPower(TMajorCountries MajPow) override;
  void Terminate(bool DidNothing) override;
  void Digest(TStateDigest& digest) const override;

  // Record 20's effect, on every computer: the player By has placed its
  // newly saved oil points (records 86 before it); its powers' saved-oil
  // sites take this turn's state as last turn's and lose their override.
  // A line no correct computer could send is refused, logged, and changes
  // nothing (false).
  bool OilPointsPlaced(Session& session, const TRL_OPsP& Record);

  // Where the end of the phase stands.
  enum class TEndStage : std::uint8_t { Deciding, SavingBuildPoints, SavingOil, Finishing, Ended };
  TEndStage EndStage() const { return FEndStage; }

  // The convoy each power's convoy builds of this phase are collected into.
  std::array<TNavalUnit*, kMajorCountryCount> ConvoyBuilt{};
  bool InitializedProd = false;
  bool InitializingProd = false;
  bool PhaseTerminated = false;
  bool ReformingDivisions = false;

 private:
  void StepEnd(Session& session);
  void CreateDeferredUnits(Session& session);

  TEndStage FEndStage = TEndStage::Deciding;
  // The local powers whose production dialog has been opened.
  TMajorCountrySet FAsked = 0;
  // The powers still to save build points; whether the first has been asked.
  TMajorCountrySet FSavingPowers = 0;
  bool FSaveAsked = false;
  // The player (by its index in the player table) whose saved oil is placed now; whether its
  // computer has placed it; the players whose record 20 has come.
  std::int32_t FOilPlayer = 0;
  bool FOilStarted = false;
  std::uint32_t FOilPlacedBy = 0;
};

}  // namespace veltrana
