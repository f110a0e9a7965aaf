#include "phases/pass_through_phases.h"

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "phases/phase_sequence.h"

namespace veltrana {

namespace {

// A Done can end the phase: the phase object ends the major power's part,
// or the effect of record 14 ends the phase.
bool DoneEndsPhase(TPhase p) {
  using enum TPhase;
  return PhaseObjectEndsMajorPower(p) || p == pReinforcement || p == pMinorSupport ||
         p == pMutualPeace || p == pVictory;
}

// A phase whose own dialogs are not built yet lets its deciders end it
// with Done, in place of the dialog that would.
void OfferDone(Session& session) {
  const TKROVGame* game = session.Game();
  EnableDone(session, game != nullptr && game->LocalDeciding);
}

// After a major power's part, the next local power decides as the first did.
void DecideOn(Session& session, const TPhaseObj& Phase, bool OwnDialog) {
  const TKROVGame* game = session.Game();
  if (game != nullptr && game->Phase() == Phase.Name() && game->LocalDeciding) {
    if (OwnDialog) {
      OfferDone(session);
    } else {
      EnableDoneConditionally(session);
    }
  }
}

}  // namespace

void TPhaseDecidePassThrough::Initialize() {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  FSubPhases.fill(0);
  if (!DoneEndsPhase(Name())) {
    Terminate(true);
    return;
  }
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

void TPhaseDecidePassThrough::Resume() {
  Session& session = CurrentSession();
  const TKROVGame* game = session.Game();
  if (game != nullptr && game->Phase() == Name() && DoneEndsPhase(Name())) OfferDone(session);
}

void TPhaseDecidePassThrough::TerminateMajorPower(TMajorCountries MajPow) {
  TPhaseObj::TerminateMajorPower(MajPow);
  DecideOn(CurrentSession(), *this, true);
}

std::uint8_t TPhaseDecidePassThrough::CurrentSubPhase(TMajorCountries MajPow) const {
  return FSubPhases[static_cast<std::size_t>(MajPow)];
}

void TPhaseDecidePassThrough::SetCurrentSubPhase(TMajorCountries MajPow, std::uint8_t SubPhase) {
  FSubPhases[static_cast<std::size_t>(MajPow)] = SubPhase;
}

void TPhaseDecidePassThrough::ChangeSubPhase(std::uint8_t SubPhase, TMajorCountries MajPow) {
  SetCurrentSubPhase(MajPow, SubPhase);
  OfferDone(CurrentSession());
}

std::unique_ptr<TPhaseObj> CreatePassThroughPhase(TPhase phase) {
  switch (phase) {
    case TPhase::pSetup:
    case TPhase::pEndOfAction:
    case TPhase::pQuit:
    case TPhase::pNone:
      return nullptr;
    default:
      return std::make_unique<TPhaseDecidePassThrough>(phase);
  }
}

}  // namespace veltrana
