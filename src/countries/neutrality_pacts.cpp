/*
 * Keeps the table of neutrality pacts and the sorted marker pools on both sides of each pact. The
 * table owns its pacts and holds them in order of their two powers, and it rebuilds a plain list
 * of power pairs after each change. Records name a pact by its place in the table, so an insertion
 * or removal changes what an index means. New markers take two steps: AddChits makes one record
 * for each marker on the master computer, and ApplyPactMarkerPlaced puts the marker of a record
 * into its pool and tells the news.
 */
#include "countries/neutrality_pacts.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/political_state.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_us_entry.h"

namespace veltrana {

namespace {

// The sorting key of the table: first the number of Country1's power, then that of Country2's.
auto KeyOf(const TNeutralityPact& Pact) {
  return std::pair{static_cast<int>(Pact.Country1->PactCountry->Value),
                   static_cast<int>(Pact.Country2->PactCountry->Value)};
}

}  // namespace

void TEntryPool::Add(std::uint8_t Value) {
  // Keeps the pool in ascending order, a new marker going after its equals: 2 added to 1, 2, 4
  // gives 1, 2, 2, 4. Indexes behind the new marker move up by one.
  FItems.insert(std::upper_bound(FItems.begin(), FItems.end(), Value), Value);
}

std::int32_t TEntryPool::Total() const {
  std::int32_t total = 0;
  for (std::uint8_t value : FItems) total += value;
  return total;
}

TNeutralityPactCountry* TNeutralityPactCountry::OtherCountry() const {
  // A side finds its partner by comparing its own address, so it must be one of the two objects
  // its pact owns.
  return Pact->Country1.get() == this ? Pact->Country2.get() : Pact->Country1.get();
}

// Both sides keep a pointer back to this pact, so it must stay at its address; the table therefore
// holds it through a unique_ptr. A new pact counts as reconfirmed on its starting date.
TNeutralityPact::TNeutralityPact(TMajorCountry* ACountry1, TDate AStart, TMajorCountry* ACountry2)
    : Country1(std::make_unique<TNeutralityPactCountry>(ACountry1, this)),
      Country2(std::make_unique<TNeutralityPactCountry>(ACountry2, this)),
      Start(AStart),
      Reconfirmed(AStart) {}

bool TNeutralityPact::InPact(const TMajorCountry* MC) const {
  return PactCountry(MC) != nullptr;
}

TMajorCountry* TNeutralityPact::OtherCountry(const TMajorCountry* MC) const {
  const TNeutralityPactCountry* other = OtherPactCountry(MC);
  return other != nullptr ? other->PactCountry : nullptr;
}

TNeutralityPactCountry* TNeutralityPact::PactCountry(const TMajorCountry* MC) const {
  // Null matches no side, so the lookups built on this method also answer null or false for it.
  if (MC == nullptr) return nullptr;
  if (Country1->PactCountry == MC) return Country1.get();
  if (Country2->PactCountry == MC) return Country2.get();
  return nullptr;
}

TNeutralityPactCountry* TNeutralityPact::OtherPactCountry(const TMajorCountry* MC) const {
  const TNeutralityPactCountry* side = PactCountry(MC);
  return side != nullptr ? side->OtherCountry() : nullptr;
}

TNeutralityPact* TNeutralityPactTable::GetItem(std::int32_t Index) const {
  // Indexes taken from records arrive here unchecked; one out of range gives null, which the
  // callers test.
  if (Index < 0 || Index >= Count()) return nullptr;
  return FPacts[static_cast<std::size_t>(Index)].get();
}

std::int32_t TNeutralityPactTable::IndexOf(const TNeutralityPact* Pact) const {
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (FPacts[static_cast<std::size_t>(i)].get() == Pact) return i;
  }
  return -1;
}

TNeutralityPact* TNeutralityPactTable::FindPact(const TMajorCountry* ACountry1,
                                                const TMajorCountry* ACountry2) const {
  for (const auto& pact : FPacts) {
    const TMajorCountry* one = pact->Country1->PactCountry;
    const TMajorCountry* two = pact->Country2->PactCountry;
    // The two powers may be given in either order.
    if ((one == ACountry1 && two == ACountry2) || (one == ACountry2 && two == ACountry1)) {
      return pact.get();
    }
  }
  return nullptr;
}

TNeutralityPactCountry* TNeutralityPactTable::FindPactCountry(
    const TMajorCountry* ACountry1, const TMajorCountry* ACountry2) const {
  TNeutralityPact* pact = FindPact(ACountry1, ACountry2);
  // Here the order does matter: the side returned is that of ACountry1.
  return pact != nullptr ? pact->PactCountry(ACountry1) : nullptr;
}

TNeutralityPact* TNeutralityPactTable::Add(Session& session, TMajorCountry* ACountry1,
                                           TMajorCountry* ACountry2, std::uint16_t Year,
                                           TTurn Turn) {
  // A second pact between the same powers is not made. The existing one comes back unchanged and
  // the given date is ignored.
  if (TNeutralityPact* existing = FindPact(ACountry1, ACountry2)) return existing;
  TDate start(Turn, Year);
  // Year 0 stands for the game's current date, and Turn is then ignored as well.
  if (Year == 0 && session.Game() != nullptr) start = session.Game()->Date();
  auto pact = std::make_unique<TNeutralityPact>(ACountry1, start, ACountry2);
  // The key is taken while the pact is still held here, before it is moved into the table.
  const auto key = KeyOf(*pact);
  const auto at = std::upper_bound(FPacts.begin(), FPacts.end(), key,
                                   [](const auto& Key, const auto& P) { return Key < KeyOf(*P); });
  // The pointer stays good when the table grows, since the vector moves only the owning pointers
  // and not the pacts.
  TNeutralityPact* added = FPacts.insert(at, std::move(pact))->get();
  UpdatePairs();
  return added;
}

void TNeutralityPactTable::Delete(const TMajorCountry* ACountry1, const TMajorCountry* ACountry2) {
  const TNeutralityPact* pact = FindPact(ACountry1, ACountry2);
  if (pact == nullptr) return;
  // This destroys the pact and both its sides, so pointers to them must not be used afterwards.
  // Later pacts move down by one index.
  FPacts.erase(FPacts.begin() + IndexOf(pact));
  UpdatePairs();
}

void TNeutralityPactTable::AddChits(Session& session, const TNeutralityPact& NPact,
                                    const TMajorCountry& ACountry, std::int32_t Defensive,
                                    std::int32_t Offensive) {
  // Markers are drawn on one computer only, so that the others do not draw markers of their own
  // for the same pact.
  if (!IsMasterComputer(session)) return;
  // NPact must be in this table, because the record carries its index in a byte.
  const std::int32_t index = IndexOf(&NPact);
  for (std::int32_t i = 1; i <= Defensive + Offensive; ++i) {
    TRL_NPMS record;
    record.PactIndex = static_cast<std::uint8_t>(index);
    record.MajPow = ACountry.ID;
    record.Value = PickEntryMarker(session, 0, false);
    // The offensive markers come first: with Defensive 1 and Offensive 2, markers 1 and 2 are
    // offensive and 3 is defensive.
    record.Offensive = i <= Offensive;
    MakeGRLRecord(session, record, TGRLTransaction::New, false);
  }
}

void TNeutralityPactTable::UpdatePairs() {
  // Built anew from the table, so it has to be called after each change of FPacts to keep the same
  // pacts in the same order.
  FPairs.clear();
  for (const auto& pact : FPacts) {
    FPairs.emplace_back(pact->Country1->PactCountry->Value, pact->Country2->PactCountry->Value);
  }
}

void ApplyPactMarkerPlaced(Session& session, const TRL_NPMS& record) {
  TNeutralityPactTable* pacts = session.neutralityPacts.get();
  TNeutralityPact* pact = pacts != nullptr ? pacts->GetItem(record.PactIndex) : nullptr;
  // Checked before any pool is touched, so a rejected record leaves only a trace line.
  if (pact == nullptr || record.Value > 6) {
    session.Trace().Line("[UseGRL]: NPMS names no pact or no marker value (pact " +
                         std::to_string(record.PactIndex) + ", value " +
                         std::to_string(record.Value) + ")");
    return;
  }
  TNeutralityPactCountry& side =
      pact->Country1->PactCountry->ID == record.MajPow ? *pact->Country1 : *pact->Country2;
  (record.Offensive ? side.OEntry : side.DEntry).Add(record.Value);
  const TKROVGame* game = session.Game();
  // Markers placed in the first impulse of the game give no news, nor do those of the local power.
  const bool opening = game != nullptr && game->FirstTurn() && game->Impulse() == 1;
  if (opening || side.PactCountry->Local()) return;
  const std::string power = side.PactCountry->Name();
  const std::string other = side.OtherCountry()->PactCountry->Name();
  char text[256];
  // Other players learn that an offensive marker was added but not its value; a defensive one is
  // told with its value.
  if (record.Offensive) {
    std::snprintf(text, sizeof text,
                  "%s added an offensive entry marker to its neutrality pact with %s.",
                  power.c_str(), other.c_str());
  } else {
    std::snprintf(
        text, sizeof text,
        "%s added an defensive entry marker with a value of %d to its neutrality pact with %s.",
        power.c_str(), static_cast<int>(record.Value), other.c_str());
  }
  session.Messages().Show(platform::MessageKind::Information, "politics.pact_marker_placed", text);
}

}  // namespace veltrana
