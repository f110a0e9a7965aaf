// The records of the Vichy phase and of Vichy France: the wait for a Vichy
// decision (116), the groups' control (465), who takes a French country
// (466), the installation (463), the end of a collapse's changes (464) and
// an entry into Vichy territory (478).

#include <string>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/unit_hex_controller.h"
#include "countries/vichy_installation.h"
#include "countries/vichy_unit_steps.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/digressions.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_conquest_vichy.h"
#include "recordlog/records_liberation_claims.h"
#include "recordlog/records_turn.h"
#include "game/questions.h"

namespace veltrana {

namespace {

using enum TVichySubPhase;

void ApplyViDc(Session& session, const TRL_ViDc& record) {
  TKROVGame* game = session.Game();
  if (game == nullptr || game->Phase() != TPhase::pVichy ||
      record.VichySubPhase > static_cast<std::uint8_t>(vspConquerFrance)) {
    session.Trace().Line("[UseGRL]: refused: ViDc for Vichy step " +
                         std::to_string(record.VichySubPhase) + " outside the Vichy phase");
    return;
  }
  TVichyPhaseState& v = session.control.vichy;
  switch (static_cast<TVichySubPhase>(record.VichySubPhase)) {
    case vspControl:
      v.FormationAnswers.push_back(record.Flag);
      v.Arrived = true;
      // A yes: the installation's record follows, perhaps before a waiting
      // computer's step resumes, so the flags it sets are cleared here.
      if (record.Flag) {
        game->VichyCreated = false;
        v.OverrunAfterInstall = false;
      }
      break;
    case vspDestroyFrench: {
      // False: the asked power destroyed the French units in its hexes,
      // and the step ends at it.
      const std::vector<TMajorCountries> order = DestroyAskOrder(session);
      if (v.DestroyEnded || v.DestroyAnswers.size() >= order.size()) {
        session.Trace().Line("[UseGRL]: refused: ViDc for a destruction nobody was asked");
        return;
      }
      const TMajorCountries power = order[v.DestroyAnswers.size()];
      v.DestroyAnswers.push_back(record.Flag);
      v.Arrived = true;
      if (!record.Flag) {
        v.DestroyEnded = true;
        game->VichyCountry = power;
        game->VichyHostileTo |= MajorSetOf(power);
      }
      break;
    }
    default:
      MarkVichySubPhaseDone(session, static_cast<TVichySubPhase>(record.VichySubPhase));
      break;
  }
}

void ApplyViRo(Session& session, const TRL_ViRo& record) { ApplyVichyGroupControl(session, record); }
void ApplyViCC(Session& session, const TRL_ViCC& record) { ApplyVichyCountryControl(session, record); }
void ApplyViDe(Session& session, const TRL_ViDe& record) { ApplyVichyInstalled(session, record); }

void ApplyViHC(Session& session, const TRL_ViHC& /*record*/) {
  session.control.vichy.HexControlDone = true;
}

void ApplyViCo(Session& session, const TRL_ViCo& record) {
  TKROVGame* game = session.Game();
  CountryState* cs = session.countries.get();
  TMajorCountry* power = cs != nullptr && record.MajPow < kMajorCountryCount
                             ? cs->Major(static_cast<TMajorCountries>(record.MajPow))
                             : nullptr;
  if (game == nullptr || power == nullptr || game->VichyFranceController == nullptr ||
      power->Value == TMajorCountries::mcVichyFrance) {
    session.Trace().Line("[UseGRL]: refused: ViCo by " + std::to_string(record.MajPow) +
                         " while no Vichy France stands");
    return;
  }
  if (power->Side() == TSides::sdAllied) {
    ShowSimpleMessage(session, "vichy.hostile",
                      "Vichy France is now hostile towards " +
                          MajorPowerSetText(game->VichyHostileTo) + ".");
    return;
  }
  game->VichyCollapser = power;
  ShowInformativeMessage(session, "vichy.collapsed", "Vichy France has collapsed.");
  EnableDone(session, false);
  StartDigression(session, TDigression::digCollapseVichy, TDigressionReturns::drOccupy);
}

// The Nazi-Soviet pact's violation is told by its line alone.
void ApplyNSAx(Session& /*session*/, const TRL_NSAx& /*record*/) {}

}  // namespace

void AttachRecordEffects_vichy(TGRLKindTable& table) {
  table.Attach<&ApplyViDc>();
  table.Attach<&ApplyViRo>();
  table.Attach<&ApplyViCC>();
  table.Attach<&ApplyViDe>();
  table.Attach<&ApplyViHC>();
  table.Attach<&ApplyViCo>();
  table.Attach<&ApplyNSAx>();
}

}  // namespace veltrana
