#pragma once
// A phase that waits for its deciders' Done and nothing else, for tests that
// need a phase to stand in between two others: every major power of the
// game with a player decides, each Done (record 14) ends that power's part,
// and the last ends the phase, after which the master computer moves on to
// the successor. Put in place of a phase's own object with
// TKROVGame::ReplacePhaseObject on every computer; the phase must be one
// whose object record 14 hands the power's part to (PhaseObjectEndsMajorPower).

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/phase_obj.h"

namespace veltrana::testing {

class TPhaseEndedByDone : public TPhaseObj {
 public:
  using TPhaseObj::TPhaseObj;

  void Initialize() override {
    Session& session = CurrentSession();
    TKROVGame& game = *session.Game();
    TMajorCountrySet need = 0;
    for (int mc = 0; session.countries && mc < kMajorCountryCount; ++mc) {
      const auto value = static_cast<TMajorCountries>(mc);
      const TMajorCountry* power = session.countries->Major(value);
      if (power != nullptr && power->Player != nullptr &&
          InMajorSet(session.setup.legalMajorCountries, value)) {
        need |= MajorSetOf(value);
      }
    }
    game.NeedToDecideMajorPowers = need;
    game.SkippedMajorPowers = 0;
    if (need == 0) {
      Terminate(true);
      return;
    }
    SetDeciderGroup(session, need);
    session.Shell().ShowPhase(true);
    OfferDone(session);
  }

  void TerminateMajorPower(TMajorCountries MajPow) override {
    TPhaseObj::TerminateMajorPower(MajPow);
    // The next local power decides as the first did.
    Session& session = CurrentSession();
    const TKROVGame* game = session.Game();
    if (game != nullptr && game->Phase() == Name() && game->LocalDeciding) OfferDone(session);
  }

 private:
  static void OfferDone(Session& session) {
    const TKROVGame* game = session.Game();
    EnableDone(session, game != nullptr && game->LocalDeciding);
  }
};

}  // namespace veltrana::testing
