// The record effects of movement, attached to their kinds.

#include <typeinfo>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/supply_recompute.h"
#include "units/unit_move_apply.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_units.h"
#include "units/land_unit.h"
#include "units/unit.h"
#include "units/unit_table.h"

namespace veltrana {

namespace {

// What closes Undo All, on every computer alike: in land movement a plain
// land unit of the power that was not taken back has used no movement, and
// supply is traced once for all.
void CloseUndoAll(Session& session, const TRL_UnAl& record) {
  const TKROVGame* game = session.Game();
  if (game == nullptr || session.countries == nullptr || record.By >= kMajorCountryCount) return;
  const TMajorCountry* power = session.countries->Major(static_cast<TMajorCountries>(record.By));
  if (game->Phase() == TPhase::pLandMovement && power != nullptr) {
    if (TUnitTable* units = session.gameUnits.get()) {
      for (std::int32_t i = 0; i < units->Count(); ++i) {
        TUnit* unit = units->GetItem(i);
        if (unit == nullptr || !unit->OnMap || unit->AboardTransport() ||
            unit->MovingMajorPower() != power || typeid(*unit) != typeid(TLandUnit) ||
            unit->CanUndo(true)) {
          continue;
        }
        unit->SetMPUsed(0);
      }
    }
  }
  DetermineSupply(session);
}

}  // namespace

void ApplyUnAl(Session& session, const TRL_UnAl& record) {
  session.control.UndoingAllMoves = record.Flag;
  if (!record.Flag) CloseUndoAll(session, record);
}

void AttachRecordEffects_movement(TGRLKindTable& table) {
  table.Attach<&ApplyUMov>();
  table.Attach<&ApplyUnAl>();
}

}  // namespace veltrana
