/*
 * Turns a defection into one text field of a log record and later plays that field back as unit
 * moves. RecordUnitRelocation packs a flag and the unit IDs into UNums and hands the record to
 * MakeGRLRecord, moving nothing itself. ApplyVichyLandUnitDefection splits the same field, looks
 * the IDs up in the session's unit table, then shows messages and moves the units, so the two
 * functions must agree on the format.
 */
#include "movement/vichy_defection.h"

#include <charconv>
#include <string>
#include <string_view>

#include "game/land_combat.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_conquest_vichy.h"
#include "units/unit.h"
#include "units/unit_table.h"

namespace veltrana {

namespace vichy_defection_ids {
inline constexpr const char* kDefection = "vichy.land_units_defect";
inline constexpr const char* kDefected = "vichy.land_unit_defected";
}  // namespace vichy_defection_ids

void RecordUnitRelocation(Session& session, const std::vector<TUnit*>& Units, bool WithNotional) {
  // An empty list records nothing, even when WithNotional is true; it also keeps front() below
  // valid.
  if (Units.empty()) return;
  TRL_ViUD record;
  // Only the first unit's location is recorded for the whole group; the apply step reads neither
  // location.
  record.OldLoc = Units.front()->GetUnitLocation();
  record.NewLoc = {TUnitPlacement::upForcePool, 0, 0, TTurn::tJanFeb};
  // The flag comes first, then each ID after a comma: units 12 and 15 with the notional unit give
  // "T,12,15".
  record.UNums = WithNotional ? "T" : "F";
  for (const TUnit* U : Units) record.UNums += "," + std::to_string(U->ID);
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
}

void ApplyVichyLandUnitDefection(Session& session, const TRL_ViUD& record) {
  // The tokens are views into record.UNums, so the record must outlive them.
  std::vector<std::string_view> tokens;
  std::string_view rest = record.UNums;
  while (true) {
    const std::size_t comma = rest.find(',');
    // Without a comma, substr takes all that is left, so even an empty field yields one token and
    // tokens.front() below is valid.
    tokens.push_back(rest.substr(0, comma));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  // Every unit is found before any is moved: a line naming another is
  // refused whole.
  std::vector<TUnit*> units;
  // Starts at 1 because token 0 is the flag.
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    std::int32_t id = -1;
    const std::string_view t = tokens[i];
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), id);
    // The whole token must parse as a number: "12x" stops at the x, leaves end short and counts as
    // no unit, as does an empty token.
    TUnit* U = error == std::errc() && end == t.data() + t.size() && session.gameUnits
                   ? session.gameUnits->GetItem(id)
                   : nullptr;
    if (U == nullptr) {
      session.Trace().Line("[UseGRL]: ViUD names no unit \"" + std::string(t) + "\"");
      return;
    }
    units.push_back(U);
  }
  const bool withNotional = tokens.front() == "T";
  if (withNotional) {
    // The flag is set only while a land combat is current.
    if (TLandCombatHex* combat = CurrLandCombat(session)) combat->NotionalDefected = true;
  }
  std::string shown = withNotional ? "The following Vichy French land units have defected "
                                     "(including the notional unit):"
                                   : "The following Vichy French land units have defected:";
  for (const TUnit* U : units) shown += "\n" + U->ViewName();
  session.Messages().Show(platform::MessageKind::Information, vichy_defection_ids::kDefection,
                          shown);
  // Inside the effect the pool moves take their applied-record forms.
  for (auto it = units.rbegin(); it != units.rend(); ++it) {
    session.Messages().Show(platform::MessageKind::Information, vichy_defection_ids::kDefected,
                            "Vichy France land unit defected: " + (*it)->ViewName() + ".");
    (*it)->MoveToForcePool();
  }
}

}  // namespace veltrana
