// Record 595: what a use-oil dialog drew from one source, written to the
// phase's ledger alike on every computer.

#include <string>

#include "economy/oil_ledger.h"
#include "game/session.h"
#include "platform/trace.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_oil_ledger.h"
#include "units/unit.h"
#include "units/unit_table.h"
#include "world/game_res.h"

namespace veltrana {

namespace {

// A refused record leaves only a trace line; each caller returns at once, before an entry is added
// or an amount is set.
void RefuseOilUse(Session& session, const std::string& why) {
  session.Trace().Line("[OilL]: refused: " + why);
}

void ApplyOilL(Session& session, const TRL_OilL& record) {
  TOilLedger* ledger = PhaseOilLedger(session);
  if (ledger == nullptr) return RefuseOilUse(session, "no use-oil phase");
  // The raw byte is tested before the cast below, so type can't hold a value above orHQ.
  if (record.OilType > static_cast<std::uint8_t>(TOilLocationType::orHQ)) {
    return RefuseOilUse(session, "oil type " + std::to_string(record.OilType));
  }
  // Both ends are accepted: 0 and kScale itself pass, while a negative amount or kScale + 1 is
  // refused.
  if (record.OilUsed < 0 || record.OilUsed > TCurrency::kScale) {
    return RefuseOilUse(session, "oil used " + std::to_string(record.OilUsed));
  }
  const auto type = static_cast<TOilLocationType>(record.OilType);
  TOilLedgerEntry* entry = nullptr;
  if (type == TOilLocationType::orHQ) {
    // Index means an item of the unit table for a headquarters, but a site number otherwise. The
    // hex is compared too, so an index that names a unit standing elsewhere is refused.
    const TUnit* unit = session.gameUnits ? session.gameUnits->GetItem(record.Index) : nullptr;
    if (unit == nullptr || static_cast<int>(unit->Column()) != record.Hex.x || static_cast<int>(unit->Row()) != record.Hex.y) {
      return RefuseOilUse(session,
                          "no headquarters " + std::to_string(record.Index) + " in its hex");
    }
    entry = ledger->FindHQ(*unit);
  } else {
    const TGameRes* site = LedgerSite(session, record.Index);
    if (site == nullptr || OilLocationTypeOf(*site) != type || !(site->Location == record.Hex)) {
      return RefuseOilUse(
          session, "no oil site " + std::to_string(record.Index) + " of its kind in its hex");
    }
    entry = ledger->FindSite(session, *site, record.Index);
  }
  if (entry == nullptr) {
    TOilLedgerEntry added;
    added.Location = record.Hex;
    added.OilType = type;
    added.Index = record.Index;
    // Points at the entry Add returns, not at the local added, so the amount below reaches the
    // ledger.
    entry = &ledger->Add(added);
  }
  // The amount replaces the old one and is not summed: records of 300 and then 200 for one source
  // leave 200.
  entry->OilUsed = TCurrency::FromRaw(record.OilUsed);
}

}  // namespace

void AttachRecordEffects_use_oil(TGRLKindTable& table) { table.Attach<&ApplyOilL>(); }

}  // namespace veltrana
