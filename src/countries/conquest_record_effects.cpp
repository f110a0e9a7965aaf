// The records of a conquest: its acknowledgement (117), the question of a
// conquered country's new home (462) and the answer (467).

#include <string>

#include "countries/conquest_play.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_conquest_vichy.h"
#include "recordlog/records_turn.h"
#include "ui/country_question.h"
#include "ui/questions.h"
#include "units/unit_game_moment.h"
#include "world/map.h"

namespace veltrana {

namespace {

TGovernedArea* Country(Session& session, std::uint8_t id) {
  CountryState* countries = session.countries.get();
  return countries != nullptr && id < countries->AllCountries.Count()
             ? countries->AllCountries.GetItem(id)
             : nullptr;
}

}  // namespace

void ApplyCqAk(Session& session, const TRL_CqAk& record) {
  TGovernedArea* conquered = Country(session, record.C_ed);
  TGovernedArea* by = Country(session, record.C_er);
  TMajorCountry* conqueror = by != nullptr ? by->AsMajorCountry() : nullptr;
  if (conquered == nullptr || conqueror == nullptr) {
    session.Trace().Line("[UseGRL]: CqAk names no conquest (" + std::to_string(record.C_ed) +
                         " by " + std::to_string(record.C_er) + ")");
    return;
  }
  const TGameControl& c = session.control;
  if (!c.CreatingNewGame && !c.FreeingGame && !c.RestoringGame) {
    if (TMinorCountry* minor = conquered->AsMinorCountry()) {
      minor->ConqueredThisTurn = minor->Reconquered || !conquered->Conquered();
    }
  }
  conquered->Conqueror = conqueror;
  if (TMajorCountry* major = conquered->AsMajorCountry(); major != nullptr && record.Comp_Conq) {
    major->CompletelyConquered = true;
    session.setup.legalMajorCountries &= static_cast<TMajorCountrySet>(~MajorSetOf(major->Value));
  }
  const TPhase phase = PhaseNow(session);
  if (phase != TPhase::pSurrender && phase != TPhase::pFactoryDestruction) {
    ShowInformativeMessage(session, "conquest.acknowledged", record.ConqMessage);
  }
  session.control.ConquestAcknowledged = true;
}

void AskForNewHome(Session& session, std::uint8_t Country) {
  TGRLState& grl = session.GRL();
  const bool saved = grl.SendGRLOn;
  ResumeGameControl(session, true);
  session.control.NewHomeChosen = false;
  TRL_NeHo record;
  record.CNum = Country;
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
  WaitForConquestFlag(session, session.control.NewHomeChosen, "NewHomeChosen");
  grl.SendGRLOn = saved;
}

// Every computer makes the question alike; the deciding one answers, always
// with a 467 (255 when there is no home to choose), so no computer waits
// for ever.
void ApplyNeHo(Session& session, const TRL_NeHo& record) {
  TGovernedArea* area = Country(session, record.CNum);
  TKROVGame* game = session.Game();
  if (area == nullptr || game == nullptr) {
    session.Trace().Line("[UseGRL]: NeHo names no country (" + std::to_string(record.CNum) + ")");
    session.control.NewHomeChosen = true;
    return;
  }
  TGRLState& grl = session.GRL();
  const bool saved = grl.SendGRLOn;
  ResumeGameControl(session, true);
  game->ForceDeciderMP = true;
  SetDeciderMajorPower(session, area->ControllingMajorPower());
  session.control.NewHomeChosen = false;
  if (game->LocalDeciding) {
    const std::uint8_t answer = ChooseNewHomeCountry(session, record.CNum);
    const TConquestLinesFromHere from(session);
    TRL_ViHo home;
    home.CNum = record.CNum;
    home.NewHome = answer;
    MakeGRLRecord(session, home, TGRLTransaction::New, true);
  }
  WaitForConquestFlag(session, session.control.NewHomeChosen, "NewHomeChosen");
  grl.SendGRLOn = saved;
}

void ApplyViHo(Session& session, const TRL_ViHo& record) {
  TGovernedArea* area = Country(session, record.CNum);
  CountryState* countries = session.countries.get();
  if (area == nullptr || countries == nullptr) {
    session.Trace().Line("[UseGRL]: ViHo names no country (" + std::to_string(record.CNum) + ")");
    session.control.NewHomeChosen = true;
    return;
  }
  TMinorCountry* minor = area->AsMinorCountry();
  TGovernedArea* home = record.NewHome == 255 ? nullptr : Country(session, record.NewHome);
  TMinorCountry* newHome = home != nullptr ? home->AsMinorCountry() : nullptr;
  if (record.NewHome == 255 && countries->Is(area, TMajorCountries::mcFrance)) {
    ShowInformativeMessage(session, "conquest.free_france_homeless",
                           "Free France controls no country for its new home nation, and will be "
                           "completely conquered.");
  } else if (minor != nullptr && newHome != nullptr) {
    TMap* map = session.map.get();
    const bool major = area->IsExactly(TCountryClass::MajorCountry);
    if (major && minor->NewHomeCountry != nullptr && map != nullptr) {
      const TSmallPoint old = minor->NewHomeCountry->Capital();
      map->SetCity(old.x, old.y, TCityTypes::cyMinorCapital);
      session.Views().RedrawHex(old.x, old.y);
    }
    minor->NewHomeCountry = newHome;
    if (major && map != nullptr) {
      const TSmallPoint capital = minor->Capital();
      map->SetCity(capital.x, capital.y, TCityTypes::cyMajorCapital);
      session.Views().RedrawHex(capital.x, capital.y);
    }
  } else if (record.NewHome != 255) {
    session.Trace().Line("[UseGRL]: ViHo names no new home (" + std::to_string(record.NewHome) + ")");
  }
  session.control.NewHomeChosen = true;
}

void AttachRecordEffects_conquest(TGRLKindTable& table) {
  table.Attach<&ApplyCqAk>();
  table.Attach<&ApplyNeHo>();
  table.Attach<&ApplyViHo>();
}

}  // namespace veltrana
