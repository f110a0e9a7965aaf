// What a unit was aboard, and the loading and unloading of units, which go
// through their records.

#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_air_missions.h"
#include "units/unit.h"

namespace veltrana {

// Link 1 names the transport both while the unit is aboard and in state trtyFromCarrier, so a unit
// in that state still answers the transport it left. Units that left in other ways get null here
// and need WasAboardWhom.
TUnit* TUnit::TransportedByWhom() const {
  if (AboardTransport() || TransType() == TTransType::trtyFromCarrier) return GetTransLink(1);
  return nullptr;
}

namespace {

// The ways of leaving a transport.
bool LeftATransport(TTransType T) {
  switch (T) {
    case TTransType::trtyNormalUnload:
    case TTransType::trtyFromUnload:
    case TTransType::trtyFromInv:
    case TTransType::trtyFromAirRebase:
    case TTransType::trtyFromCarrier:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool TUnit::WasAboardTransport() const {
  return TransType() == TTransType::trtyByR || LeftATransport(TransType());
}

TUnit* TUnit::WasAboardWhom() const {
  // The state decides which link to read: a unit that has left a transport holds it in link 1,
  // while for trtyByR the answer is in link 2.
  if (LeftATransport(TransType())) return GetTransLink(1);
  if (TransType() == TTransType::trtyByR) return GetTransLink(2);
  return nullptr;
}

bool TUnit::WasOnCarrier() const {
  const TUnit* transport = WasAboardTransport() ? WasAboardWhom() : nullptr;
  return IsCarrierPlane() && transport && IsCarrierType(transport->UnitType());
}

void TUnit::LoadUnit(const TUnit& U, bool InSupply) {
  Session& session = GameSession();
  TRL_AEmb record;
  record.UNum = static_cast<std::uint16_t>(U.ID);
  record.Transport = static_cast<std::uint16_t>(ID);
  record.InSupply = InSupply;
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

void TUnit::UnloadUnit(const TUnit& U) {
  Session& session = GameSession();
  TRL_DBar record;
  record.UNum = static_cast<std::uint16_t>(U.ID);
  record.Transport = static_cast<std::uint16_t>(ID);
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
}

void TUnit::UnloadAll() {
  // Link 2 goes before link 1, and the total is read again on each pass. With one cargo, 2 > 1
  // skips the first pass and only link 1 is unloaded.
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
  // The cargo's two links name its transports. If link 1 is not this unit, it is the other
  // transport; if it is, link 2 is. The unloading goes through that other transport, and nothing
  // happens when its link is empty.
  if (cargo->GetTransLinkID(1) != ID) {
    if (TUnit* other = cargo->GetTransLink(1)) other->UnloadUnit(*cargo);
  } else if (TUnit* second = cargo->GetTransLink(2)) {
    second->UnloadUnit(*cargo);
  }
}

}  // namespace veltrana
