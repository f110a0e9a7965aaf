/*
 * Holds back and replays delayed entry actions, sends the record that adds a minor country, and
 * builds captions with the local power's name. The hold is a count in the session's view, so holds
 * can nest: with two set, the first release replays nothing and the second does. Each true
 * therefore needs its own false.
 */
#include "game/main_form_services.h"

#include "countries/delayed_entry_actions.h"
#include "countries/major_country.h"
#include "game/central_control.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_turn.h"

namespace veltrana {

bool DelayEntryActions(const Session& session) {
  return session.view.delayEntryActionsCount > 0;
}

void SetDelayEntryActions(Session& session, bool value) {
  std::int32_t& count = session.view.delayEntryActionsCount;
  if (value) {
    ++count;
  } else if (count > 0) {
    --count;
  }
  // A release at 0 also gets this far, so it replays actions still waiting; while the game is
  // being freed nothing is replayed.
  if (count != 0 || session.control.FreeingGame || !session.delayedEntryActions ||
      session.delayedEntryActions->Items.empty()) {
    return;
  }
  SetIdleCheckOff(session);
  ProcessDelayedEntryActions(session);
  SetIdleCheckOn(session);
}

void AddToForcePool(Session& session, TCountryID MajorPower, TCountryID MinorCountry) {
  TRL_CMin record;
  record.CNum = MajorPower;
  record.CNum2 = MinorCountry;
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
}

std::string CurrCountryCaption(const Session& session, std::string_view Caption) {
  const TKROVGame* game = session.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  if (local == nullptr) return std::string(Caption);
  const std::string name =
      session.setup.SettingUpCommunistChina ? std::string("Communist China") : local->Name();
  return std::string(Caption) + " (" + name + ").";
}

}  // namespace veltrana
