#pragma once
// The reinforcement phase, the first of every turn after the first: the
// side holding the initiative reinforces first, then the other. Each of
// their major powers walks its own subphases (TReinforceSubPhase): annual
// additions, scrapping, naval replacements, air reserves, placing the units
// that arrive (the set-up tray), removing air units. A subphase change is
// record 12 for the local major power; when both sides are done the phase
// ends with pLending as successor.

#include <array>
#include <cstdint>
#include <vector>

#include "game/game_subphases.h"
#include "game/phase_obj.h"

namespace veltrana {

class Session;
class TUnit;

class TPhaseReinforce : public TPhaseObj {
 public:
  TPhaseReinforce() : TPhaseObj(TPhase::pReinforcement) {}

  void Initialize() override;
  void Process() override;
  void TerminateMajorPower(TMajorCountries MajPow) override;
  void Terminate(bool DidNothing) override;
  void ChangeSubPhase(std::uint8_t SubPhaseIn, TMajorCountries MajPow) override;
  std::uint8_t CurrentSubPhase(TMajorCountries MajPow) const override {
    return static_cast<std::uint8_t>(GetCurrentSubPhase(MajPow));
  }
  void SetCurrentSubPhase(TMajorCountries MajPow, std::uint8_t SubPhase) override {
    FCurrentSubPhase[static_cast<std::size_t>(MajPow)] = static_cast<TReinforceSubPhase>(SubPhase);
  }
  TReinforceSubPhase GetCurrentSubPhase(TMajorCountries MajPow) const {
    return FCurrentSubPhase[static_cast<std::size_t>(MajPow)];
  }

  // The power has come to placing its units or removing air units, where a
  // Done of its player ends a subphase of its own.
  bool PlacingOrLater(TMajorCountries MajPow) const {
    const TReinforceSubPhase sub = GetCurrentSubPhase(MajPow);
    return sub == TReinforceSubPhase::RspPlaceUnits || sub == TReinforceSubPhase::RspRemoveAir;
  }

  // The game was read back from a file saved inside the phase: its steps go
  // on from the subphases read, as they would have gone on in the game
  // saved (see the .cpp).
  void ResumeRestored();

  // The removable-air search was made for the power this turn.
  std::array<bool, kMajorCountryCount> ProcessedRemoveAir{};

 private:
  std::array<TReinforceSubPhase, kMajorCountryCount> FCurrentSubPhase{};
  void RecheckArrivals(Session& session, TMajorCountries mp);
  // The place-units step has checked the arrivals since the power entered it.
  std::array<bool, kMajorCountryCount> FArrivalsChecked{};
  // The units the power's tray held after its last arrival check.
  std::array<std::size_t, kMajorCountryCount> FArrivalsLeft{};
};

// The naval replacements of the power's force pool that may come back this
// year; the others are taken out of the game through their records.
std::vector<TUnit*> NavalReplacementCandidates(Session& session);

}  // namespace veltrana
