// The effect of the activity limit record (112): a major power's current
// limit of one kind of activity goes up or down, and with it Communist
// China's own when one of its units is concerned. The main window's activity
// panels show the new count at once.

#include <string>

#include "countries/activity_limits.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "platform/view_notifications.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_turn.h"

namespace veltrana {

namespace {

// Raised up to the total; lowered in byte arithmetic, where a wrap below
// zero reads as none left. An unlimited activity stays unlimited either way.
void ChangeLimit(TLimits& Current, const TLimits& Total, const TRL_ActL& R) {
  std::uint8_t& current = LimitOfKind(Current, R.LimitKind);
  const std::uint8_t most = LimitOfKind(Total, R.LimitKind);
  if (current == kUnlimitedActivities) return;
  if (R.Raise) {
    const int raised = current + R.Amount;
    current = static_cast<std::uint8_t>(raised > most ? most : raised);
  } else {
    current = static_cast<std::uint8_t>(current - R.Amount);
    if (current > 100) current = 0;
  }
}

}  // namespace

void ApplyActL(Session& session, const TRL_ActL& record) {
  if (record.MajPow >= kMajorCountryCount || record.LimitKind > 4 || !session.countries) {
    session.Trace().Line("[ApplyActL]: no such power or limit " + std::to_string(record.MajPow) +
                         ", " + std::to_string(record.LimitKind));
    return;
  }
  TMajorCountry* power = session.countries->Major(static_cast<TMajorCountries>(record.MajPow));
  if (power == nullptr) return;
  TKROVGame* game = session.Game();
  // Vichy France acts on the limits of the power that controls it.
  if (power->Value == TMajorCountries::mcVichyFrance && game != nullptr &&
      game->VichyFranceController != nullptr) {
    power = game->VichyFranceController;
  }
  TLimits current = power->CurrLimits();
  ChangeLimit(current, power->TotalLimits(), record);
  power->SetCurrLimits(current);
  const TCountryID communists =
      session.countries->NamedIDs[static_cast<std::size_t>(TNamedCountry::ncCommunistChina)];
  if (game != nullptr && record.CNum != 0 && record.CNum == communists) {
    ChangeLimit(game->CommunistChinaCurrLimits, game->CommunistChinaTotalLimits, record);
  }
  session.Views().ShowActivities();
}

void AttachRecordEffects_activity_limit(TGRLKindTable& table) {
  table.Attach<&ApplyActL>();
}

}  // namespace veltrana
