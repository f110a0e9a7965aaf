/*
 * Carries out two kinds of log record on the session: dice rolls, which may open a report on
 * screen, and changes of a player's major powers. A change runs through ApplyPlCh,
 * SetPlayerCountrySet and SetTeamLeader in turn, so the leader flag that MasterKROV reads online
 * follows the set.
 */
#include "game/player_record_effects.h"

#include "countries/major_country.h"
#include "game/dice_form.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/session.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_dice_resources.h"
#include "units/overrun_rolls.h"

namespace veltrana {

void ApplyDcRl(Session& session, const TRL_DcRl& record) {
  // Comes before the display tests below, so the roll is carried over even where no dice are
  // shown.
  CarryOverrunShipRoll(session, record);
  const TKROVGame* game = session.Game();
  if (!session.view.options.ShowDice || session.control.CreatingNewGame || record.NPChit ||
      game == nullptr || game->Phase() == TPhase::pSetup) {
    return;
  }
  // In the US entry phase only the United States' computer sees the roll.
  if (game->Phase() == TPhase::pUSEntry) {
    const TMajorCountry* local = game->LocalMajorPower();
    if (local == nullptr || local->Value != TMajorCountries::mcUnitedStates) return;
  }
  TDiceForm form(session);
  form.FillReport(record.Description, record.Value, record.Unit1ID, record.Unit2ID);
  session.Messages().ShowDiceForm(form);
}

// The set is stored first because SetTeamLeader derives the flag from FCountrySet; an earlier bid
// is dropped.
void SetPlayerCountrySet(Session& session, TPlayer& Player, TMajorCountrySet CountrySet) {
  Player.FCountrySet = CountrySet;
  Player.FBid = kNoBid;
  SetTeamLeader(session, Player);
}

void SetTeamLeader(Session& session, TPlayer& Player) {
  const TMajorCountrySet CountrySet = Player.FCountrySet;
  const TScenarioType scenario = session.setup.scenario;
  // Worked out afresh each time, so losing the deciding power clears the flag. The USSR alone
  // makes a leader in scBarbarossa but not in scDayOfInfamy.
  const bool leader =
      InMajorSet(CountrySet, TMajorCountries::mcCommonwealth) ||
      InMajorSet(CountrySet, TMajorCountries::mcGermany) ||
      (scenario == TScenarioType::scBarbarossa &&
       InMajorSet(CountrySet, TMajorCountries::mcUSSR)) ||
      ((scenario == TScenarioType::scGuadalcanal || scenario == TScenarioType::scDayOfInfamy) &&
       InMajorSet(CountrySet, TMajorCountries::mcJapan));
  Player.SetTeamLeader(leader);
}

void ApplyPlCh(Session& session, const TRL_PlCh& record) {
  if (!session.players || record.PlayerNum >= session.players->Count()) {
    session.Trace().Line("[UseGRL]: no player " + std::to_string(record.PlayerNum));
    return;
  }
  // Builds the whole new set: flags at 0 and 2 give just those two ordinals, and powers held
  // before are lost unless flagged again.
  TMajorCountrySet set = 0;
  for (std::size_t i = 0; i < record.CountrySet.size(); ++i) {
    if (record.CountrySet[i]) set |= MajorSetOf(static_cast<TMajorCountries>(i));
  }
  SetPlayerCountrySet(session, *session.players->GetItem(record.PlayerNum), set);
}

void AttachRecordEffects_player(TGRLKindTable& table) {
  table.Attach<&ApplyDcRl>();
  table.Attach<&ApplyPlCh>();
}

}  // namespace veltrana
