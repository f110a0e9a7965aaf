#pragma once
// The partisan phase (pPartisan), the first of the end of every turn but the
// last: the master computer rolls for every country whether partisans
// appear, creates them (record 28) and tells every computer which major
// powers place partisans in which countries (records 353 and 354). Those
// powers place them from the set-up tray; then the partisans overrun the
// enemy units in their hexes, one hex at a time, column by column.

#include <cstdint>

#include "game/phase_obj.h"

namespace veltrana {

class Session;
class TSubCountry;
struct TRL_PaDo;
struct TRL_PaSt;

class TPhasePartisans : public TPhaseObj {
 public:
  // Waiting for the master's records: every computer starts the phase so,
  // and only record 354 and the end of the placement move it on.
  static constexpr std::int32_t kWaiting = 0;
  static constexpr std::int32_t kPlacing = 1;
  static constexpr std::int32_t kOverrunning = 2;
  static constexpr std::int32_t kDone = 3;

  TPhasePartisans() : TPhaseObj(TPhase::pPartisan) {}
  void Initialize() override;
  void Process() override;
  void TerminateMajorPower(TMajorCountries MajPow) override;
  void Terminate(bool DidNothing) override;
  void Digest(TStateDigest& digest) const override;

  std::int32_t TerminateFlag = kPlacing;
  bool PartisanPhaseTerminated = false;
};

// On the master computer: whether partisans appear in C, by its two rolls
// (and the growth roll), and the partisan units created by record 28.
void RollForPartisans(Session& session, TSubCountry& C);
// One overrun step: the first hex, column by column, where partisans stand
// with an enemy; every unit there not of the partisans' side is overrun.
// False when there is none.
bool PartisanOverrunStep(Session& session);

// The effects of records 353 and 354, on every computer.
void DefineCountriesWithPartisans(Session& session, const TRL_PaSt& record);
void FinishedDefiningCountriesWithPartisans(Session& session, const TRL_PaDo& record);

}  // namespace veltrana
