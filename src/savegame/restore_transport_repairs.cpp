/*
 * Brings units' transport links back into agreement after a restore. A link has two sides: the
 * cargo's first link names its transport, and the transport's first and second links name its
 * cargo, with the transport type saying how the links are to be read. Two of the functions act on
 * one exact game each and leave every other game alone. The general check walks the unit table and
 * tests each unit first as cargo, then as transport, changing links in place so that units later
 * in the walk are tested against the corrected state.
 */
#include "savegame/restore_transport_repairs.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "game/session.h"
#include "recordlog/records_air_missions.h"
#include "game/questions.h"
#include "units/placement_record_effects.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana {

namespace {

bool IsCarrier(const TUnit& U) {
  const TUnitType type = U.UnitType();
  return type == TUnitType::utCarrier || type == TUnitType::utLightCarrier ||
         type == TUnitType::utASWCarrier;
}

// Writes the cargo's side only. The caller must see to it that the transport's own type and links
// name this cargo, or the two sides disagree.
void Carry(TUnit& Cargo, const TUnit& Transport) {
  Cargo.SetTransType(TTransType::trtyBy1);
  Cargo.SetTransLinkID(1, static_cast<std::uint16_t>(Transport.ID));
}

}  // namespace

void RepairKnownDamagedGame(Session& session, std::int32_t RandomNum, std::int32_t EntryNum) {
  using enum TTransType;
  if (RandomNum != 1933293139 || EntryNum != 2643276 || !session.gameUnits) return;
  TUnitTable& units = *session.gameUnits;
  TUnit* big = units.GetItem(2959);
  TUnit* small = units.GetItem(2957);
  TUnit* first = units.GetItem(701);
  TUnit* second = units.GetItem(727);
  TUnit* third = units.GetItem(728);
  // All five units are looked up before the first change, so a missing one leaves the game as it
  // was rather than half repaired.
  if (big == nullptr || small == nullptr || first == nullptr || second == nullptr ||
      third == nullptr) {
    return;
  }
  big->SetTransType(trtyIng2);
  big->SetTransLinkID(1, static_cast<std::uint16_t>(first->ID));
  big->SetTransLinkID(2, static_cast<std::uint16_t>(second->ID));
  small->SetTransType(trtyIng1);
  small->SetTransLinkID(1, static_cast<std::uint16_t>(third->ID));
  // The second link is emptied because trtyIng1 stands for a single cargo, and an old ID must not
  // linger there.
  small->SetTransLinkID(2, kNoUnitID);
  // Each pair is cargo first, then transport: 728 goes aboard 2957, while 701 and 727 go aboard
  // 2959, matching the links set above.
  const std::initializer_list<std::pair<TUnit*, TUnit*>> carried{
      {third, small}, {first, big}, {second, big}};
  for (const auto& [cargo, transport] : carried) {
    Carry(*cargo, *transport);
    cargo->SetSentry(transport->Sentry());
    cargo->UndoClear();
  }
}

void RepairKnownDamagedDestroyStack(Session& session, TUnitStack& DestroyStack,
                                    std::int32_t RandomNum, std::int32_t EntryNum) {
  if (RandomNum != 1859571537 || EntryNum != 7905927 || !session.gameUnits) return;
  // If the table has no unit 348, the stack stays unchanged.
  if (const TUnit* unit = session.gameUnits->GetItem(348)) DestroyStack.DeleteUnit(unit);
}

void CheckRestoredTransportLinks(Session& session, bool Messages) {
  using enum TTransType;
  if (!session.gameUnits) return;
  TUnitTable& units = *session.gameUnits;
  // The number serves as both message key and visible text: 101 gives "restore.damaged_101" and
  // "(#101)". Messages silences only the telling, so the repairs are the same either way.
  const auto tell = [&](int number, const std::string& text) {
    if (!Messages) return;
    ShowInformativeMessage(session, "restore.damaged_" + std::to_string(number),
                           "Warning, game damaged (#" + std::to_string(number) + ").  " + text);
  };
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    TUnit* U = units.GetItem(i);
    if (U == nullptr) continue;
    const std::string u = U->ViewName();
    if (U->AboardTransport()) {
      TUnit* T = U->TransportedByWhom();
      if (T == nullptr) {
        tell(100, u + " is suppose to be transported but its transport unit value is nil.  "
                      "Correction made.");
        U->SetTransType(trtyNone);
      } else {
        const std::string t = T->ViewName();
        const TTransType type = T->TransType();
        if (type == trtyIng1 || type == trtyIng2 || type == trtyIng1U || type == trtyUnloaded1) {
          const TUnit* L1 = T->GetTransLink(1);
          // The second link counts only under trtyIng2; for the other types it is taken as null,
          // so a leftover ID is not mistaken for cargo.
          const TUnit* L2 = type == trtyIng2 ? T->GetTransLink(2) : nullptr;
          const int total = T->TransportingTotal();
          if (L1 == nullptr) {
            tell(101, u + " is marked as transported by " + t + ".  But " + t +
                          " is tranporting NO units.  Correction made.");
            U->SetTransType(trtyNone);
            T->SetTransType(trtyNone);
          } else if ((total == 1 && L1 != U) || (total == 2 && L1 != U && L2 != U)) {
            tell(102, u + " is marked as transported by " + t + ".  But " + t +
                          " is NOT tranporting " + u + ".  Correction made.");
            // With a total of one, the unit is added as second cargo instead of being put off: if
            // T carries only B and U claims T, T ends with B in link 1 and U in link 2.
            if (total == 1) {
              T->SetTransType(trtyIng2);
              T->SetTransLinkID(2, static_cast<std::uint16_t>(U->ID));
              U->MoveToLocation(T->GetUnitLocation());
              Carry(*U, *T);
            }
          }
        } else {
          tell(103, u + " is suppose to be transporting units but the first unit value is nil.");
          U->SetTransType(trtyNone);
          U->SetTransLinkID(1, kNoUnitID);
          T->SetTransType(trtyNone);
        }
        // Runs after each branch above, even one that has just dropped the link, so the unit ends
        // at the transport's location.
        if (!(U->GetUnitLocation() == T->GetUnitLocation())) {
          U->MoveToLocation(T->GetUnitLocation());
        }
      }
    }
    // The type is read afresh because the cargo test above, or an earlier unit's repair, may have
    // set it to trtyNone.
    if (U->TransType() == trtyIng1 || U->TransType() == trtyIng2) {
      TUnit* L1 = U->GetTransLink(1);
      if (L1 == nullptr) {
        tell(104, u + " is suppose to be transporting units but the first unit value is nil.  "
                      "Correction made.");
        U->SetTransType(trtyNone);
      } else if (const TUnit* carrier = L1->TransportedByWhom(); carrier == nullptr) {
        const std::string l1 = L1->ViewName();
        tell(105, u + " is marked as transporting " + l1 + ".  But " + l1 +
                      " is NOT being transported.  Correction made.");
        // Cargo that names no transport is settled by where it is: on land, and not under a
        // carrier type, it is treated as unloaded and the unload is applied; otherwise its own
        // side of the link is restored.
        if (L1->OnLand() && !IsCarrier(*U)) {
          U->SetTransType(trtyNormalUnload);
          TRL_DBar unload;
          unload.UNum = static_cast<std::uint16_t>(L1->ID);
          unload.Transport = static_cast<std::uint16_t>(U->ID);
          ApplyUnloadFromTransport(session, unload);
        } else {
          Carry(*L1, *U);
        }
      } else if (carrier != U) {
        const std::string l1 = L1->ViewName();
        tell(106, u + " is marked as transporting " + l1 + ".  But " + l1 +
                      " is transported by " + carrier->ViewName() + ".  Correction made.");
        // The cargo's own link decides between two claimants, so this unit gives way and the other
        // transport keeps it.
        U->SetTransType(trtyNone);
      }
    }
    // Tested again since the first-link repairs may have ended the transport. A bad second link
    // only lowers the type to trtyIng1, which keeps the first cargo.
    if (U->TransType() == trtyIng2) {
      TUnit* L2 = U->GetTransLink(2);
      if (L2 == nullptr) {
        tell(107, u + " is suppose to be transporting 2 units but the  second unit value is "
                      "nil.  Correction made.");
        U->SetTransType(trtyIng1);
      } else if (const TUnit* carrier = L2->TransportedByWhom(); carrier == nullptr) {
        U->SetTransType(trtyIng1);
        // A second unit that is neither carried nor on the map must not stay listed in the stack
        // at the transport's square, so it is taken out if found there.
        if (!L2->OnMap && U->OnMap && session.unitStacks && session.unitStacks->UnitStackTable) {
          TMapStack* stack = session.unitStacks->UnitStackTable->OwnStack(U->Column(), U->Row());
          if (stack != nullptr && stack->UnitInStack(L2)) stack->DeleteUnitObject(L2);
        }
      } else if (carrier != U) {
        U->SetTransType(trtyIng1);
      }
    }
  }
}

}  // namespace veltrana
