// Records 585 and 586: an attacking unit's combat-engineer benefit, and the
// doubled attack factors of a land combat's units, are switched on or off
// and the combat is worked out again. Record 593: the offensive points left
// to a major power's offensive HQ when a unit is doubled or un-doubled.

#include "game/land_combat.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/session.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_try_moves.h"
#include "units/unit.h"
#include "units/unit_table.h"

namespace veltrana {

namespace {

TUnit* RecordUnit(Session& session, std::int32_t UNum) {
  if (!session.gameUnits || UNum < 0) return nullptr;
  return session.gameUnits->GetItem(UNum);
}

TLandCombatHex* CombatOf(Session& session, const TUnit& U) {
  TLandCombatHex* combat = nullptr;
  if (session.landCombats) session.landCombats->UnitSearch(&U, combat);
  return combat;
}

// The most offensive points a unit's counter holds (four bits).
constexpr std::uint8_t kMaxOffensivePts = 15;

// The major power whose offensive HQ the unit is, or null.
const TMajorCountry* OffensiveHQOwner(const Session& session, const TUnit& U) {
  if (!session.countries) return nullptr;
  for (int i = 0; i < kMajorCountryCount; ++i) {
    const TMajorCountry* power =
        session.countries->Major(static_cast<TMajorCountries>(i));
    if (power != nullptr && power->OffensiveHQ() == &U) return power;
  }
  return nullptr;
}

}  // namespace

void ApplyOfPt(Session& session, const TRL_OfPt& record) {
  // A correct peer sends this only for an offensive HQ, with points its
  // counter can hold; anything else is refused and changes nothing.
  TUnit* U = RecordUnit(session, record.UNum);
  const auto refuse = [&session](const std::string& why) {
    session.Trace().Line("[OfPt]: " + why + "; the record changes nothing");
  };
  if (U == nullptr || OffensiveHQOwner(session, *U) == nullptr) {
    refuse("unit " + std::to_string(record.UNum) + " is no major power's offensive HQ");
    return;
  }
  if (record.Points > kMaxOffensivePts) {
    refuse(std::to_string(record.Points) + " offensive points are more than an HQ holds");
    return;
  }
  U->SetOffensivePts(record.Points);
}

void ApplyCEng(Session& session, const TRL_CEng& record) {
  TUnit* U = RecordUnit(session, record.UNum);
  if (U == nullptr) return;
  U->SetCombatEngineer(record.Value);
  if (TLandCombatHex* combat = CombatOf(session, *U)) {
    combat->ComputeValues(session);
    session.Views().RedrawHex(combat->Hex.x, combat->Hex.y);
  }
}

void ApplyDoubleAttackFactors(Session& session, const TRL_DoubleAttackFactors& record) {
  TUnit* U = RecordUnit(session, record.UNum);
  if (U == nullptr) return;
  U->SetDoubled(record.Value);
  TLandCombatHex* combat = CombatOf(session, *U);
  if (combat == nullptr) return;
  for (std::int32_t i = 0; i < combat->CombatHexUnits.Count(); ++i) {
    if (TUnit* active = combat->CombatHexUnits.GetItem(i)) active->SetDoubled(record.Value);
  }
  combat->ComputeValues(session);
}

void AttachRecordEffects_combat_switch(TGRLKindTable& table) {
  table.Attach<&ApplyCEng>();
  table.Attach<&ApplyDoubleAttackFactors>();
  table.Attach<&ApplyOfPt>();
}

}  // namespace veltrana
