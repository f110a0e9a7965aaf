// What a tertiary link means for its candidate S: which of S's path slots
// records it, as what kind of path and with which partners, which countries'
// tertiary lists S enters, the supplied-source lists along the target's
// chain, and which targets still in range can no longer give S more.

#include <initializer_list>
#include <utility>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/session.h"
#include "movement/supply_search.h"
#include "movement/supply_sources.h"
#include "game/supply_tables.h"
#include "movement/tertiary_link.h"
#include "tables/sides.h"

namespace veltrana {

namespace {

using enum TSupplyPathTypes;

// The tertiary lists of a country: its own, the aligned and the
// cooperation list, each in its city or HQ form.
enum TTertiaryList : int { tlOwn, tlAligned, tlCoop };

bool RegisteredFriendly(TRelations r) {
  return r == TRelations::crAligned || r == TRelations::crForcePool;
}

// A major country answers for itself before its ControllingMajorPower is asked, so a major owner
// compares equal to PriCountry only when the supply comes from its own primary source. The result
// can be null, and callers test for that.
TMajorCountry* ControllerOf(TGovernedArea* Area) {
  if (Area == nullptr) return nullptr;
  if (TMajorCountry* major = Area->AsMajorCountry()) return major;
  return Area->ControllingMajorPower();
}

}  // namespace

TMajorCountry* TTertiaryLink::Power(TMajorCountries Value) const {
  return countries.Major(Value);
}

// The result still holds conquered powers, so the loops that add partners test CompletelyConquered
// themselves.
std::vector<TMajorCountry*> TTertiaryLink::GamePowers() const {
  std::vector<TMajorCountry*> powers;
  for (int i = 0; i < kMajorCountryCount; ++i) {
    TMajorCountry* p = countries.Major(static_cast<TMajorCountries>(i));
    if (p != nullptr && p->LegalMajorCountry()) powers.push_back(p);
  }
  return powers;
}

// Dereferences without a check, so PathIndex must name an existing path; RegisterByKind tests
// CurrentSlot for -1 before it calls this.
TSupplyPath& TTertiaryLink::Slot(std::int32_t PathIndex) {
  return *tables.Paths.GetItem(PathIndex);
}

// A null Country is ignored, which lets callers pass the result of Power() or alignedCountry()
// untested. AddNonDup keeps S in a list once, however many of the target's paths lead to the same
// country.
void TTertiaryLink::EnterList(TSubCountry* Country, int Which, bool IsHQ) {
  if (Country == nullptr) return;
  TSupplySourcesList* list = nullptr;
  switch (Which) {
    case tlOwn:
      list = IsHQ ? &Country->TerSupHQs : &Country->TerSupCities;
      break;
    case tlAligned:
      list = IsHQ ? &Country->TerSupHQsAlign : &Country->TerSupCitiesAlign;
      break;
    default:
      list = IsHQ ? &Country->TerSupHQsCoCo : &Country->TerSupCitiesCoCo;
      break;
  }
  list->AddNonDup(S.MasterIndex);
}

// Looks for a defined coop slot of S whose tag in Coops passes the test, and otherwise takes the
// first undefined one and tags it with Coops. Defined slots must lie together at the front,
// because the scan ends at the first gap. With slots 0 and 1 defined and no match, slot 2 is taken
// if there is one; if not, slot 1, the last, is overwritten. The caller must assign the slot
// before the next call, or the same free slot is handed out again.
template <class Test>
std::int32_t TTertiaryLink::CoopSlot(Test&& Passes, TMajorCountries Coops, bool& Found) {
  Found = false;
  std::size_t at = 0;
  for (; at < S.CoopPath.size(); ++at) {
    const TSupplyPath* path = tables.Paths.GetItem(S.CoopPath[at]);
    if (path == nullptr || !path->Defined) break;
    if (Passes(static_cast<TMajorCountries>(S.Coops[at]))) {
      Found = true;
      return S.CoopPath[at];
    }
  }
  if (at == S.CoopPath.size()) at = S.CoopPath.size() - 1;
  S.Coops[at] = static_cast<std::uint8_t>(Coops);
  return S.CoopPath[at];
}

// Works like CoopSlot, with AlignedMinC as the tag: one slot for each aligned country, the first
// free one for a new country, and the last one overwritten when all are taken.
std::int32_t TTertiaryLink::AlignedSlot(const TSupplyPath& TP, bool& Found) {
  Found = false;
  std::size_t at = 0;
  for (; at < S.AlignedPath.size(); ++at) {
    const TSupplyPath* path = tables.Paths.GetItem(S.AlignedPath[at]);
    if (path == nullptr || !path->Defined) break;
    if (S.AlignedMinC[at] == TP.AlignC) {
      Found = true;
      return S.AlignedPath[at];
    }
  }
  if (at == S.AlignedPath.size()) at = S.AlignedPath.size() - 1;
  S.AlignedMinC[at] = TP.AlignC;
  return S.AlignedPath[at];
}

// Connects the slot to NewConnection but leaves its kind and partners to the caller, which sets
// them afterwards. The connection's type and EndSupplySource must be filled in before the call,
// since they decide which source records S and whether the chain is walked. CurrentSlot remembers
// the slot for the pruning at the end of RegisterByKind.
void TTertiaryLink::AssignTertiarySlot(std::int32_t PathIndex) {
  CurrentSlot = PathIndex;
  TSupplyPath& slot = Slot(PathIndex);
  slot.Defined = true;
  slot.FindPath = false;
  slot.Connection = NewConnection;
  const TSupplyConnection& conn = *tables.Connections.GetItem(NewConnection);
  TSupply_Source* end = tables.Sources.GetItem(conn.EndSupplySource);
  if (end == nullptr) return;
  // Across the sea to a primary source: S draws on it as its primary.
  if (conn.ConnectionType == TConnectionTypes::ptSecondaryPrimary) {
    end->SuppliedSupplySources1.AddNonDup(S.MasterIndex);
    return;
  }
  end->SuppliedSupplySources2.AddNonDup(S.MasterIndex);
  PropagateSuppliedSources(*end);
}

// Follows the paths of Src towards their primary sources. A connected pure path is followed alone;
// without one, the coop, aligned and mixed paths are all followed, each group up to its first
// unconnected slot. On the way every followed path gets the kind of the slot it stands in, so a
// path in the pure slot becomes sptPure whatever kind it had.
void TTertiaryLink::PropagateSuppliedSources(TSupply_Source& Src) {
  const auto connected = [&](std::int32_t Index) -> TSupplyPath* {
    TSupplyPath* path = tables.Paths.GetItem(Index);
    return path != nullptr && path->Connection != -1 ? path : nullptr;
  };
  const auto take = [&](TSupplyPath& Path, TSupplyPathTypes Kind) {
    Path.SPType = Kind;
    PropagateConnection(Path.Connection);
  };
  if (TSupplyPath* pure = connected(Src.PurePathIndex)) {
    take(*pure, sptPure);
    return;
  }
  for (std::int32_t index : Src.CoopPath) {
    TSupplyPath* path = connected(index);
    if (path == nullptr) break;
    take(*path, sptCoop);
  }
  for (std::int32_t index : Src.AlignedPath) {
    TSupplyPath* path = connected(index);
    if (path == nullptr) break;
    take(*path, sptAligned);
  }
  if (TSupplyPath* mixed = connected(Src.MixedPathIndex)) take(*mixed, sptMixed);
}

// One step of the walk, which calls PropagateSuppliedSources again for the next source. For a
// chain S to T to U to primary P, S ends up in SuppliedSupplySources2 of T and U and in
// SuppliedSupplySources1 of P, and NewConnection gets P as its PriSupplySource. If branches reach
// different primaries, the last one reached stays in PriSupplySource.
void TTertiaryLink::PropagateConnection(std::int32_t Conn) {
  const TSupplyConnection* conn = tables.Connections.GetItem(Conn);
  if (conn == nullptr) return;
  if (conn->ConnectionType == TConnectionTypes::ptSecondaryPrimary) {
    tables.Connections.GetItem(NewConnection)->PriSupplySource = conn->PriSupplySource;
    if (TSupply_Source* primary = tables.Sources.GetItem(conn->PriSupplySource))
      primary->SuppliedSupplySources1.AddNonDup(S.MasterIndex);
    return;
  }
  TSupply_Source* end = tables.Sources.GetItem(conn->EndSupplySource);
  // A source that already lists S ends this branch. This also ends the recursion when paths lead
  // back to a source visited before.
  if (end == nullptr || end->SuppliedSupplySources2.Holds(S.MasterIndex)) return;
  end->SuppliedSupplySources2.AddNonDup(S.MasterIndex);
  PropagateSuppliedSources(*end);
}

// Used when S gets a pure path. The powers cooperating with the owner's controller and the minor
// countries aligned with MajPow, or in its force pool, all get S in their cooperation list, not in
// the aligned one.
void TTertiaryLink::AddTertiaryToPartnerLists(bool IsHQ) {
  TMajorCountry* c = ControllerOf(Owner);
  if (c != nullptr && c->AnyCooperating()) {
    for (TMajorCountry* k : GamePowers())
      if (k != c && !k->CompletelyConquered && c->CooperatesWith(k->ID)) EnterList(k, tlCoop, IsHQ);
  }
  for (int id = 0; id < countries.AllCountries.Count(); ++id) {
    TGovernedArea* area = countries.AllCountries.GetItem(id);
    TSubCountry* sub = area != nullptr ? area->AsSubCountry() : nullptr;
    // SupplyCountries is indexed by country ID, so the size test has to come before the lookup.
    // Majors are left out here because the loop above deals with them.
    if (sub == nullptr || id >= static_cast<int>(tables.SupplyCountries.size()) ||
        !tables.SupplyCountries[static_cast<std::size_t>(id)] || sub->AsMajorCountry() != nullptr ||
        countries.Is(sub, TNamedCountry::ncNationalistChina))
      continue;
    if (RegisteredFriendly(MajPow.GetRelations(sub->ID))) EnterList(sub, tlCoop, IsHQ);
  }
}

bool TTertiaryLink::AcceptForTests(TSupply_Source& Target, std::int32_t Connection,
                                   std::vector<std::int32_t> InRange) {
  EndSS = &Target;
  NewConnection = Connection;
  DestClose = std::move(InRange);
  const TSupplyPath* pure = tables.Paths.GetItem(Target.PurePathIndex);
  // sptCoop merely stands for "not pure" here: AcceptTertiaryLink compares EndSSPathType with
  // sptPure and nothing else.
  EndSSPathType = pure != nullptr && pure->Defined ? pure->SPType : sptCoop;
  return AcceptTertiaryLink();
}

// Registers S once for each defined path of the target, in the order pure, coop, aligned, mixed.
// Returns true when pruning has left no target in range, or when the target's path is pure and a
// major country owns S; otherwise it returns false.
bool TTertiaryLink::AcceptTertiaryLink() {
  const bool isHQ = S.UnitID != -1;
  // Reset once per link and not per path, so a path that assigns no slot is pruned by the slot of
  // an earlier path of the same target.
  CurrentSlot = -1;
  std::vector<std::int32_t> paths{EndSS->PurePathIndex};
  paths.insert(paths.end(), EndSS->CoopPath.begin(), EndSS->CoopPath.end());
  paths.insert(paths.end(), EndSS->AlignedPath.begin(), EndSS->AlignedPath.end());
  paths.push_back(EndSS->MixedPathIndex);
  for (std::int32_t index : paths) {
    const TSupplyPath* tp = tables.Paths.GetItem(index);
    if (tp != nullptr && tp->Defined) RegisterTertiaryPath(*tp, isHQ);
  }
  return DestClose.empty() || (EndSSPathType == sptPure && Owner->AsMajorCountry() != nullptr);
}

// Completes the connection before RegisterByKind, because AssignTertiarySlot reads its end source
// and type. The link is tertiary to secondary when TP itself runs straight to a primary source,
// and tertiary to tertiary otherwise. PriSupplySource comes from the target's best path, not from
// TP, and keeps its earlier value when that path has no connection.
void TTertiaryLink::RegisterTertiaryPath(const TSupplyPath& TP, bool IsHQ) {
  TSupplyConnection& conn = *tables.Connections.GetItem(NewConnection);
  conn.EndSupplySource = EndSS->MasterIndex;
  const TSupplyConnection* tpConn = tables.Connections.GetItem(TP.Connection);
  conn.ConnectionType =
      tpConn != nullptr && tpConn->ConnectionType == TConnectionTypes::ptSecondaryPrimary
          ? TConnectionTypes::ptTertiarySecondary
          : TConnectionTypes::ptTertiaryTertiary;
  std::uint8_t type = 0;
  const TSupplyPath* best = tables.Paths.GetItem(EndSS->BestPathIndex(tables, false, type));
  const TSupplyConnection* bestConn =
      best != nullptr ? tables.Connections.GetItem(best->Connection) : nullptr;
  if (bestConn != nullptr) conn.PriSupplySource = bestConn->PriSupplySource;
  const TSupply_Source* primary = tables.Sources.GetItem(conn.PriSupplySource);
  PriCountry = primary != nullptr ? ControllerOf(primary->BelongsTo) : nullptr;
  RegisterByKind(TP, IsHQ);
}

// Here the target is itself the primary source, so a local pure path takes the place of the
// target's path. The connection's type and EndSupplySource are not set here, so they must already
// be right when this is called.
void TTertiaryLink::RegisterOverseasPrimary() {
  CurrentSlot = -1;
  TSupplyConnection& conn = *tables.Connections.GetItem(NewConnection);
  conn.PriSupplySource = EndSS->MasterIndex;
  PriCountry = SupplySourcePower(session, *EndSS);
  TSupplyPath pure;
  pure.SPType = sptPure;
  RegisterByKind(pure, S.UnitID != -1);
}

void TTertiaryLink::RegisterByKind(const TSupplyPath& TP, bool IsHQ) {
  // The case is the kind TP has now: assigning a slot walks T's chain, which
  // sets the kinds of T's paths.
  const TSupplyPathTypes kind = TP.SPType;
  const std::uint8_t ownerID = static_cast<std::uint8_t>(Owner->ID);
  TMajorCountry* owner = Owner->AsMajorCountry();
  TMajorCountry* p1 = Power(TP.CoopMP1);
  TMajorCountry* p2 = Power(TP.CoopMP2);
  const auto alignedCountry = [&] {
    TGovernedArea* area = countries.AllCountries.GetItem(TP.AlignC);
    return area != nullptr ? area->AsSubCountry() : nullptr;
  };
  const auto isOneOf = [&](TMajorCountries V) {
    return V == TP.CoopMP1 || V == TP.CoopMP2 || V == TP.CoopMP3;
  };
  // A null partner makes this false, so a power that cannot be resolved brings in no further
  // partners.
  const auto cooperatesWithAll = [](TMajorCountry& K, std::initializer_list<TMajorCountry*> With) {
    for (TMajorCountry* w : With)
      if (w == nullptr || !K.CooperatesWith(w->ID)) return false;
    return true;
  };
  bool found = false;
  if (owner == nullptr) {
    // A minor country or a territory.
    const bool own = TP.AlignC == ownerID;
    // A minor owner's pure slot holds an aligned path. For an owner with ID 40, a pure path gives
    // AlignC 40 with MajPow as partner, and an aligned path for country 40 keeps its own partner.
    // An aligned path for country 41 fails the test and ends in the mixed slot below.
    if (kind == sptPure || (kind == sptAligned && own)) {
      AssignTertiarySlot(S.PurePathIndex);
      TSupplyPath& slot = Slot(S.PurePathIndex);
      slot.SPType = sptAligned;
      slot.AlignC = kind == sptPure ? ownerID : TP.AlignC;
      slot.CoopMP1 = kind == sptPure ? MajPow.Value : TP.CoopMP1;
      if (kind == sptPure) EnterList(&MajPow, tlAligned, IsHQ);
      EnterList(Owner, tlOwn, IsHQ);
    } else if (kind == sptMinor && own) {
      AssignTertiarySlot(S.PurePathIndex);
      Slot(S.PurePathIndex).SPType = sptMinor;
      // On a minor path only an HQ enters the owner's list; a city gets the slot but no list
      // entry.
      if (IsHQ) EnterList(Owner, tlOwn, true);
    } else {
      AssignTertiarySlot(S.MixedPathIndex);
      TSupplyPath& slot = Slot(S.MixedPathIndex);
      slot.SPType = sptMixed;
      slot.CoopMP1 = slot.CoopMP2 = slot.CoopMP3 = MajPow.Value;
    }
  } else if (ControllerOf(owner) == PriCountry) {
    switch (kind) {
      case sptPure:
        AssignTertiarySlot(S.PurePathIndex);
        Slot(S.PurePathIndex).SPType = sptPure;
        AddTertiaryToPartnerLists(IsHQ);
        EnterList(PriCountry, tlOwn, IsHQ);
        break;
      case sptCoop: {
        // Any slot tagged with one of TP's three powers is reused and then takes all three from
        // TP. A new slot is tagged with the owner, who also becomes the third power.
        const std::int32_t index = CoopSlot(isOneOf, owner->Value, found);
        AssignTertiarySlot(index);
        TSupplyPath& slot = Slot(index);
        slot.CoopMP1 = TP.CoopMP1;
        slot.CoopMP2 = TP.CoopMP2;
        slot.CoopMP3 = found ? TP.CoopMP3 : owner->Value;
        slot.SPType = sptCoop;
        for (TMajorCountry* c : {p1, p2, owner}) EnterList(c, tlCoop, IsHQ);
        for (TMajorCountry* k : GamePowers()) {
          if (k == p1 || k == p2 || k == owner || k->CompletelyConquered ||
              !cooperatesWithAll(*k, {p1, p2, owner}))
            continue;
          const std::int32_t further = CoopSlot(isOneOf, k->Value, found);
          AssignTertiarySlot(further);
          TSupplyPath& more = Slot(further);
          more.CoopMP1 = TP.CoopMP1;
          // found now speaks of the further slot, since each CoopSlot call sets it anew. When TP
          // names one power A twice and the slot is new, the owner takes the second place: the
          // slot reads A, owner, k, where A, A, k would lose the owner.
          more.CoopMP2 = found || p1 != p2 ? TP.CoopMP2 : owner->Value;
          more.CoopMP3 = k->Value;
          more.SPType = sptCoop;
          EnterList(k, tlCoop, IsHQ);
        }
        break;
      }
      case sptAligned:
      case sptMinor: {
        const std::int32_t index = AlignedSlot(TP, found);
        AssignTertiarySlot(index);
        TSupplyPath& slot = Slot(index);
        slot.SPType = kind;
        slot.AlignC = TP.AlignC;
        slot.CoopMP1 = MajPow.Value;
        EnterList(alignedCountry(), tlOwn, IsHQ);
        break;
      }
      case sptMixed: {
        AssignTertiarySlot(S.MixedPathIndex);
        TSupplyPath& slot = Slot(S.MixedPathIndex);
        slot.SPType = sptMixed;
        slot.CoopMP1 = slot.CoopMP2 = slot.CoopMP3 = MajPow.Value;
        break;
      }
    }
  } else {
    switch (kind) {
      case sptPure: {
        // Without a primary power there is no partner to name, so the path assigns no slot.
        if (PriCountry == nullptr) break;
        const auto coopSlot = [&](TMajorCountry& Third, bool WithThird) {
          const std::int32_t index =
              CoopSlot([&](TMajorCountries V) { return V == Third.Value; }, Third.Value, found);
          AssignTertiarySlot(index);
          TSupplyPath& slot = Slot(index);
          slot.CoopMP1 = PriCountry->Value;
          slot.CoopMP2 = owner->Value;
          if (WithThird) slot.CoopMP3 = Third.Value;
          slot.SPType = sptCoop;
        };
        coopSlot(*PriCountry, false);
        EnterList(&MajPow, tlCoop, IsHQ);
        EnterList(owner, tlCoop, IsHQ);
        for (TMajorCountry* k : GamePowers()) {
          if (k == PriCountry || k == owner || k->CompletelyConquered ||
              !cooperatesWithAll(*k, {PriCountry, owner}))
            continue;
          coopSlot(*k, true);
          EnterList(k, tlCoop, IsHQ);
        }
        break;
      }
      case sptCoop: {
        const auto usual = [&](std::int32_t Index) -> TSupplyPath& {
          AssignTertiarySlot(Index);
          TSupplyPath& slot = Slot(Index);
          slot.CoopMP1 = TP.CoopMP1;
          slot.CoopMP2 = TP.CoopMP2;
          slot.CoopMP3 = MajPow.Value;
          slot.SPType = sptCoop;
          return slot;
        };
        const auto slotFor = [&](TMajorCountries V) {
          return CoopSlot([&](TMajorCountries C) { return C == V; }, V, found);
        };
        if (isOneOf(owner->Value)) {
          const std::int32_t first = slotFor(TP.CoopMP1);
          TSupplyPath& slot = usual(first);
          // usual does not call CoopSlot, so found still tells whether the slot for CoopMP1
          // existed before. If it did, TP's third power replaces the MajPow that usual has just
          // written.
          if (found) slot.CoopMP3 = TP.CoopMP3;
          usual(slotFor(TP.CoopMP2));
          TMajorCountry* third = Power(TP.CoopMP3);
          // CoopMP3 gets a slot only when it resolves to a power on MajPow's side; the slots for
          // CoopMP1 and CoopMP2 are assigned without that test.
          if (third != nullptr && third->Side() == MajPow.Side()) usual(slotFor(TP.CoopMP3));
          for (TMajorCountry* c : {p1, p2, &MajPow}) EnterList(c, tlCoop, IsHQ);
        } else {
          usual(slotFor(TP.CoopMP3));
        }
        for (TMajorCountry* k : GamePowers()) {
          if (k == p1 || k == p2 || k == &MajPow || k->CompletelyConquered ||
              !cooperatesWithAll(*k, {p1, p2, &MajPow}))
            continue;
          const std::int32_t index = slotFor(k->Value);
          AssignTertiarySlot(index);
          TSupplyPath& slot = Slot(index);
          slot.CoopMP1 = TP.CoopMP1;
          slot.CoopMP2 = found && p1 == p2 ? MajPow.Value : TP.CoopMP2;
          slot.CoopMP3 = k->Value;
          slot.SPType = sptCoop;
          EnterList(k, tlCoop, IsHQ);
        }
        break;
      }
      case sptAligned:
      case sptMixed: {
        AssignTertiarySlot(S.MixedPathIndex);
        TSupplyPath& slot = Slot(S.MixedPathIndex);
        slot.CoopMP1 = MajPow.Value;
        slot.SPType = sptMixed;
        EnterList(&MajPow, kind == sptAligned ? tlAligned : tlCoop, IsHQ);
        break;
      }
      case sptMinor:
        break;
    }
  }
  // Pruning: only after a slot that is not pure (a minor path of a partner's
  // power assigns none; the slot assigned before in this link counts).
  if (CurrentSlot < 0) return;
  const TSupplyPath& current = Slot(CurrentSlot);
  if (current.SPType == sptPure) return;
  PruneTargetsAfterNonPure();
  if (current.SPType != sptMixed) PruneTargetsByPartner();
}

// Tells which kind of path S would get from a target's path, given the mode from ModeOfOwner. A
// pure path stays pure in mode 0, becomes coop in mode 1 and aligned in mode 2. False comes back
// only in mode 2, for an aligned or minor path of a country other than the owner. Partner is
// written for coop paths alone, and Kind keeps the caller's value for a minor path in mode 1.
bool TTertiaryLink::ResultingPathType(const TSupplyPath& Path, int Mode, TSupplyPathTypes& Kind,
                                      TMajorCountries& Partner) const {
  // Gives the other one of the path's first two powers: for a path of A and B, asking for A
  // returns B and asking for B returns A. For a power that is neither, it returns MajPow.
  const auto partnerFor = [&](TMajorCountries V) {
    if (V == Path.CoopMP1) return Path.CoopMP2;
    if (V == Path.CoopMP2) return Path.CoopMP1;
    return MajPow.Value;
  };
  switch (Mode) {
    case 0:
      Kind = Path.SPType;
      if (Path.SPType == sptCoop) Partner = partnerFor(MajPow.Value);
      return true;
    case 1:
      switch (Path.SPType) {
        case sptPure:
          Kind = sptCoop;
          break;
        case sptCoop:
          Kind = sptCoop;
          if (const TMajorCountry* owner = Owner->AsMajorCountry())
            Partner = partnerFor(owner->Value);
          break;
        case sptAligned:
        case sptMixed:
          Kind = sptMixed;
          break;
        case sptMinor:
          break;
      }
      return true;
    case 2:
      switch (Path.SPType) {
        case sptPure:
          Kind = sptAligned;
          return true;
        case sptCoop:
        case sptMixed:
          Kind = sptMixed;
          return true;
        default:
          if (Path.AlignC != Owner->ID) return false;
          Kind = Path.SPType;
          return true;
      }
    default:
      return true;
  }
}

// Mode 0 means MajPow owns S, 1 that another major does, 2 that a minor country or territory does.
// With ConquerorCounts, a conquered minor counts as its conqueror's: 0 if that is MajPow, else 1.
int TTertiaryLink::ModeOfOwner(bool ConquerorCounts) const {
  if (Owner == &MajPow) return 0;
  if (Owner->AsMajorCountry() != nullptr) return 1;
  if (ConquerorCounts && Owner->Conquered()) return Owner->Conqueror == &MajPow ? 0 : 1;
  return 2;
}

// S now has a path that is not pure, so a target without a defined pure path stays only if one of
// its coop or aligned paths would give S something better than mixed. Targets with a defined pure
// path, and indexes that resolve to no source, stay untouched.
void TTertiaryLink::PruneTargetsAfterNonPure() {
  const int mode = ModeOfOwner(true);
  // A path of X that would give S a kind of path other than mixed keeps X.
  const auto gives = [&](const TSupplyPath* Path) {
    if (Path == nullptr || !Path->Defined) return false;
    TMajorCountries partner = MajPow.Value;
    return ResultingPathType(*Path, mode, LastKind, partner) && LastKind != sptMixed;
  };
  // Runs from the back, so erasing an entry does not shift those still to be tested.
  for (std::size_t k = DestClose.size(); k-- > 0;) {
    const TSupply_Source* x = tables.Sources.GetItem(DestClose[k]);
    if (x == nullptr) continue;
    const TSupplyPath* pure = tables.Paths.GetItem(x->PurePathIndex);
    if (pure != nullptr && pure->Defined) continue;
    bool stays = false;
    // Coop paths are skipped in mode 2 and aligned ones in mode 1, because ResultingPathType turns
    // them into mixed there. gives stands before stays so that it runs for every path and LastKind
    // ends with the last defined one; the other way round, the calls would stop at the first hit.
    if (mode != 2)
      for (std::int32_t index : x->CoopPath) stays = gives(tables.Paths.GetItem(index)) || stays;
    if (!stays && mode != 1)
      for (std::int32_t index : x->AlignedPath) stays = gives(tables.Paths.GetItem(index)) || stays;
    if (!stays) DestClose.erase(DestClose.begin() + static_cast<std::ptrdiff_t>(k));
  }
}

// Drops targets that would only repeat the partner or aligned country S has just got in
// CurrentSlot. Nothing is dropped when the slot's first power is unresolved or on another side.
// Unlike PruneTargetsAfterNonPure, it takes a conquered minor as a minor, mode 2.
void TTertiaryLink::PruneTargetsByPartner() {
  const TSupplyPath& slot = Slot(CurrentSlot);
  const TMajorCountry* first = Power(slot.CoopMP1);
  if (first == nullptr || first->Side() != MajPow.Side()) return;
  const int mode = Owner->AsMajorCountry() == nullptr ? 2 : ModeOfOwner(false);
  constexpr int kNone = 9;
  int partner = kNone;
  // The partner is the slot's power other than MajPow: a slot of A and MajPow gives A, and one of
  // MajPow and B gives B if B is on the same side.
  if (mode == 1) {
    const TMajorCountry* second = Power(slot.CoopMP2);
    if (slot.CoopMP1 != MajPow.Value) {
      partner = static_cast<int>(slot.CoopMP1);
    } else if (slot.CoopMP2 != MajPow.Value && second != nullptr &&
               second->Side() == MajPow.Side()) {
      partner = static_cast<int>(slot.CoopMP2);
    }
  }
  const TMajorCountry* owner = Owner->AsMajorCountry();
  for (std::size_t k = DestClose.size(); k-- > 0;) {
    const TSupply_Source* x = tables.Sources.GetItem(DestClose[k]);
    if (x == nullptr) continue;
    const auto erase = [&] { DestClose.erase(DestClose.begin() + static_cast<std::ptrdiff_t>(k)); };
    const TSupplyPath* pure = tables.Paths.GetItem(x->PurePathIndex);
    // A defined pure path saves the target outright only in mode 0. In modes 1 and 2 a target not
    // erased here still has to pass the tests below.
    if (pure != nullptr && pure->Defined) {
      if (mode == 0) continue;
      if ((mode == 1 && owner != nullptr && partner == static_cast<int>(owner->Value)) ||
          (mode == 2 && slot.AlignC == Owner->ID)) {
        erase();
        continue;
      }
    }
    const TSupplyPath* mixed = tables.Paths.GetItem(x->MixedPathIndex);
    if (mixed != nullptr && mixed->Defined) {
      erase();
      continue;
    }
    bool stays = false;
    bool deleted = false;
    if (mode != 1) {
      // A path of another kind than the slot's, or of the same kind for another country, keeps the
      // target, but one for the slot's own country overrules that. With the slot aligned to
      // country 40, a target with aligned paths for 41 and 40 first sets stays, then deleted, and
      // is dropped.
      for (std::int32_t index : x->AlignedPath) {
        const TSupplyPath* path = tables.Paths.GetItem(index);
        if (path == nullptr || !path->Defined) break;
        if (path->SPType != slot.SPType) {
          stays = true;
        } else if (path->SPType == sptAligned || path->SPType == sptMinor) {
          if (path->AlignC == slot.AlignC) {
            deleted = true;
            break;
          }
          stays = true;
        }
      }
    }
    if (deleted || !stays) erase();
  }
}

}  // namespace veltrana
