// Who carries whom, and unloading through the record road.

#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_air_missions.h"
#include "units/unit.h"

namespace veltrana {

TUnit* TUnit::TransportedByWhom() const {
  if (AboardTransport() || TransType() == TTransType::trtyFromCarrier) return GetTransLink(1);
  return nullptr;
}

void TUnit::UnloadUnit(TUnit& U) {
  Session& session = CurrentSession();
  TGRLState& grl = session.GRL();
  ++grl.GRLEntryNum;
  ++grl.GRLTransNum;
  TRL_DBar record = NewGRLRecord<TRL_DBar>(session);
  record.By = 0;
  record.UNum = static_cast<std::uint16_t>(U.ID);
  record.Transport = static_cast<std::uint16_t>(ID);
  RecordAndApply(session, record, false);
}

void TUnit::UnloadAll() {
  for (int link : {2, 1}) {
    if (link > TransportingTotal()) continue;
    if (TUnit* cargo = GetTransLink(link)) UnloadUnit(*cargo);
  }
}

void TUnit::RemoveSecondTransport() {
  if (TransType() != TTransType::trtyIng1) return;
  TUnit* cargo = GetTransLink(1);
  if (cargo == nullptr || (cargo->UnitType() != TUnitType::utArmoredParatroop &&
                           cargo->UnitType() != TUnitType::utSupply)) {
    return;
  }
  if (cargo->GetTransLinkID(1) != ID) {
    if (TUnit* other = cargo->GetTransLink(1)) other->UnloadUnit(*cargo);
  } else if (TUnit* second = cargo->GetTransLink(2)) {
    second->UnloadUnit(*cargo);
  }
}

}  // namespace veltrana
