/*
 * Carries out one recorded die roll of a ground strike. The record's Success flag decides and the
 * roll is only printed, so no computer has to judge the die again.
 */
#include "airmissions/ground_strike_effects.h"

#include <cstdio>
#include <string>

#include "game/session.h"
#include "recordlog/records_bombing.h"
#include "units/unit_table.h"

namespace veltrana {

void ApplyGroundStrikeRoll(Session& session, const TRL_riRo& record) {
  TUnitTable* units = session.gameUnits.get();
  TUnit* attacker = units != nullptr ? units->GetItem(record.AttackerUNum) : nullptr;
  TUnit* target = units != nullptr ? units->GetItem(record.TargetUNum) : nullptr;
  // A target that is missing or already disrupted ends the call without a result line. A missing
  // attacker does not: its name is just left empty.
  if (target == nullptr || target->Disrupted()) return;
  const std::string attackerName = attacker != nullptr ? attacker->GetName() : std::string();
  const std::string targetName = target->GetName();
  // Long names are cut off, since snprintf writes at most 255 characters and the closing null.
  char line[256];
  if (record.Success) {
    target->SetDisrupted(true);
    std::snprintf(line, sizeof line, "%s die roll %d disorganized %s.", attackerName.c_str(),
                  static_cast<int>(record.Roll), targetName.c_str());
  } else {
    std::snprintf(line, sizeof line, "%s die roll %d failed to disorganize %s.",
                  attackerName.c_str(), static_cast<int>(record.Roll), targetName.c_str());
  }
  // The air mission form lists the results once it exists.
  session.Trace().Line(std::string("[GroundStrike]: ") + line);
}

}  // namespace veltrana
