// The records of a conquest: its acknowledgement (117), the question of a
// conquered country's new home (462) and the answer (467), and the choice
// of new owners for a fallen major power's ships (553, each decider's end
// 374).

#include <string>

#include "countries/conquest_play.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "countries/sub_country.h"
#include "countries/trade_agreement.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/vichy_phase.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_conquest_vichy.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_turn.h"
#include "recordlog/records_us_entry.h"
#include "game/dialog_manager.h"
#include "game/message_pump.h"
#include "units/unit.h"
#include "units/unit_table.h"
#include "game/country_question.h"
#include "game/questions.h"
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

bool ConquestRunsHere(const Session& session) {
  return session.countries != nullptr && session.countries->ConquestRunHere;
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
  // The pair is marked where its acknowledgement is applied, so a computer
  // that only takes in the conqueror's lines marks it alike.
  if (TSubCountry* sub = conquered->AsSubCountry()) sub->SetControllingPartisanCountry(nullptr);
  if (TMinorCountry* minor = conquered->AsMinorCountry(); minor != nullptr && record.Comp_Conq) {
    minor->CompletelyConquered = true;
  }
  if (TMinorCountry* minor = conquered->AsMinorCountry();
      minor != nullptr && record.Comp_Conq && !ConquestRunsHere(session)) {
    // The complete conquest's end of a new home, as the conqueror's run
    // makes it there.
    TMap* map = session.map.get();
    if (conquered->IsExactly(TCountryClass::MajorCountry) && minor->NewHomeCountry != nullptr &&
        map != nullptr) {
      const TSmallPoint capital = minor->NewHomeCountry->Capital();
      map->SetCity(capital.x, capital.y, TCityTypes::cyMinorCapital);
      session.Views().RedrawHex(capital.x, capital.y);
    }
    minor->NewHomeCountry = nullptr;
  }
  if (TMajorCountry* major = conquered->AsMajorCountry(); major != nullptr && record.Comp_Conq) {
    major->CompletelyConquered = true;
    session.setup.legalMajorCountries &= static_cast<TMajorCountrySet>(~MajorSetOf(major->Value));
  }
  // The trade a conquest ends or moves (Turkey's with Italy's fall, Iraq's
  // with France's or Syria's), as the conqueror's run makes it there: a
  // computer that only takes in its lines changes its agreements here. The
  // search of the conquest phase makes it for a complete conquest too.
  if (!ConquestRunsHere(session) && !c.CreatingNewGame && !c.FreeingGame && !c.RestoringGame &&
      conquered->AsMinorCountry() != nullptr && session.tradeAgreements != nullptr &&
      (!record.Comp_Conq || PhaseNow(session) == TPhase::pConquest)) {
    session.tradeAgreements->CheckToDeleteAll(conqueror, conquered, TTradeChange::tcConquer);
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
  WaitUntilSet(session, session.control.NewHomeChosen, "NewHomeChosen");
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
  WaitUntilSet(session, session.control.NewHomeChosen, "NewHomeChosen");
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
  if (PhaseNow(session) == TPhase::pVichy) NextVichySubPhase(session);
}

// Every computer names the deciders alike, one at a time in major-power
// order; the decider's computer opens the dialog (its 84s and its 374
// travel), the others wait for that 374. Once all have chosen (at once
// with none), both sides are done.
void ApplyNOwn(Session& session, const TRL_NOwn& record) {
  TGameControl& c = session.control;
  TKROVGame* game = session.Game();
  CountryState* countries = session.countries.get();
  c.NewOwnerUnits.clear();
  TMajorCountrySet need = 0;
  for (const TGRLUnitItem& item : record.Units) {
    TUnit* U = session.gameUnits != nullptr ? session.gameUnits->GetItem(item.UNum) : nullptr;
    if (U == nullptr || item.Byte2 >= kMajorCountryCount) {
      session.Trace().Line("[UseGRL]: NOwn names no unit or power (" + std::to_string(item.UNum) + ", " +
                           std::to_string(item.Byte2) + ")");
      continue;
    }
    U->SetWorking8Bits(item.Byte2);
    c.NewOwnerUnits.push_back(U->ID);
    need |= MajorSetOf(static_cast<TMajorCountries>(item.Byte2));
  }
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    c.NewOwnerChosen[static_cast<std::size_t>(mc)] = !InMajorSet(need, static_cast<TMajorCountries>(mc));
  }
  if (game != nullptr) game->NeedToDecideMajorPowers = need;
  const TSendGRLScope quiet(session, false);
  for (int mc = 0; mc < kMajorCountryCount && game != nullptr && countries != nullptr; ++mc) {
    if (session.Game() == nullptr || c.ClosingGame) return;
    if (!InMajorSet(need, static_cast<TMajorCountries>(mc))) continue;
    TMajorCountry* decider = countries->Major(static_cast<TMajorCountries>(mc));
    game->ForceDeciderMP = true;
    SetDeciderMajorPower(session, decider);
    if (game->LocalDeciding) {
      const TConquestLinesFromHere from(session);
      OpenGameDialog(session, 33);
      TRL_NOwD done;
      done.Side = static_cast<std::uint8_t>(decider != nullptr ? decider->Side() : TSides::sdNone);
      MakeGRLRecord(session, done, TGRLTransaction::New, true);
    }
    WaitUntilSet(session, c.NewOwnerChosen[static_cast<std::size_t>(mc)], "NewOwnerChosen");
  }
  // Every decider has chosen: both sides are done on every computer.
  c.NewOwnersAlliedDone = true;
  c.NewOwnersAxisDone = true;
}

// A decider is done: the first power of its side still to decide leaves
// the list, and the side's flag is set when it was the last.
void ApplyNOwD(Session& session, const TRL_NOwD& record) {
  TGameControl& c = session.control;
  const auto side = static_cast<TSides>(record.Side);
  if (side != TSides::sdAxis && side != TSides::sdAllied) {
    session.Trace().Line("[UseGRL]: NOwD names no side (" + std::to_string(record.Side) + ")");
    return;
  }
  TKROVGame* game = session.Game();
  CountryState* countries = session.countries.get();
  bool more = false;
  if (game != nullptr && countries != nullptr) {
    bool removed = false;
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      const auto value = static_cast<TMajorCountries>(mc);
      const TMajorCountry* P = countries->Major(value);
      if (P == nullptr || P->Side() != side || !InMajorSet(game->NeedToDecideMajorPowers, value)) continue;
      if (!removed) {
        game->NeedToDecideMajorPowers &= static_cast<TMajorCountrySet>(~MajorSetOf(value));
        c.NewOwnerChosen[static_cast<std::size_t>(mc)] = true;
        removed = true;
        // Its units wait no longer, on every computer alike.
        for (const std::int32_t id : c.NewOwnerUnits) {
          TUnit* U = session.gameUnits != nullptr ? session.gameUnits->GetItem(id) : nullptr;
          if (U != nullptr && U->Working8Bits() == static_cast<std::uint8_t>(mc)) U->SetWorking8Bits(0);
        }
      } else {
        more = true;
      }
    }
  }
  if (!more) (side == TSides::sdAllied ? c.NewOwnersAlliedDone : c.NewOwnersAxisDone) = true;
}

void AttachRecordEffects_conquest(TGRLKindTable& table) {
  table.Attach<&ApplyNOwn>();
  table.Attach<&ApplyNOwD>();
  table.Attach<&ApplyCqAk>();
  table.Attach<&ApplyNeHo>();
  table.Attach<&ApplyViHo>();
}

}  // namespace veltrana
