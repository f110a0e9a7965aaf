// The rules of a neutrality pact: each side's garrison on the common border,
// weighed by the pact's age and strengthened by its markers, the breaking
// test that compares them, the breaking record, the moves that free a side
// to break, and the effects of the pact records 103 and 368.

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/neutrality_pacts.h"
#include "countries/trade_agreement.h"
#include "game/central_control.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/player.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_turn.h"
#include "recordlog/records_us_entry.h"
#include "units/map_stack.h"
#include "units/unit.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana {

namespace {

// The pact count uses the map's own size, so each cell index made here covers the whole map grid.
constexpr std::int32_t kPactColumns = kMapColumns;
constexpr std::int32_t kPactRows = kMapRows;
// A garrison counts when it stands within this many hexes of a hex of the other side.
constexpr int kPactBorderReach = 3;

// The hex steps within reach of a hex on an even and on an odd row: the
// map's own distance measured once from a hex far from every edge.
struct TPactReach {
  // Element 0 holds the steps (column, row) from an even row, element 1 those from an odd row.
  // They differ because neighbouring rows are shifted against each other.
  std::array<std::vector<std::pair<int, int>>, 2> Steps;
  TPactReach() {
    for (int parity = 0; parity < 2; ++parity) {
      // Rows 100 and 101 give one centre of each parity.
      const TSmallPoint centre{180, static_cast<std::int16_t>(100 + parity)};
      for (int dr = -kPactBorderReach; dr <= kPactBorderReach; ++dr) {
        // Columns are tried one step beyond the reach on both sides; the distance test below
        // throws out what is too far, so the wider loop costs a few tests and can add no wrong
        // step.
        for (int dc = -kPactBorderReach - 1; dc <= kPactBorderReach + 1; ++dc) {
          const TSmallPoint hex{static_cast<std::int16_t>(centre.x + dc),
                                static_cast<std::int16_t>(centre.y + dr)};
          if (HexDistance(centre, hex, kPactColumns, true) <= kPactBorderReach) {
            Steps[static_cast<std::size_t>(parity)].emplace_back(dc, dr);
          }
        }
      }
    }
  }
};

const TPactReach& PactReach() {
  // Built on the first call and kept for the rest of the run, since the steps depend on nothing
  // but the shape of the grid.
  static const TPactReach reach;
  return reach;
}

std::size_t PactCell(int Column, int Row) {
  // Row by row layout. Column must already be wrapped into 0 to kPactColumns - 1, or the index
  // lands in a neighbouring row.
  return static_cast<std::size_t>(Row) * kPactColumns + static_cast<std::size_t>(Column);
}

// The major power controlling every hex (GetHexControlMajorCountry), read
// once; the hexes of a row mostly share their controller, whose major power
// is found once for the run.
std::vector<const TMajorCountry*> PactControllers(const TMap& map) {
  std::vector<const TMajorCountry*> owners(static_cast<std::size_t>(kPactColumns) * kPactRows);
  // Both start as null, which already fits a map that begins with uncontrolled hexes: no lookup is
  // made and their owner stays null.
  const TGovernedArea* last = nullptr;
  const TMajorCountry* lastMajor = nullptr;
  for (int row = 0; row < kPactRows; ++row) {
    for (int column = 0; column < kPactColumns; ++column) {
      TGovernedArea* controller = map.GetHexControl(column, row);
      // A run may go on past the end of a row, as only a change of controller asks for the major
      // power again.
      if (controller != last) {
        last = controller;
        lastMajor = controller == nullptr ? nullptr : map.GetHexControlMajorCountry(column, row);
      }
      owners[PactCell(column, row)] = lastMajor;
    }
  }
  return owners;
}

// The hexes within 3 of a hex of Other. A hex nearest to one outside Other's
// land is on Other's edge, so only the edge hexes spread their reach.
std::vector<bool> PactReachMask(const std::vector<const TMajorCountry*>& owners,
                                const TMajorCountry* Other) {
  // The mask can be relied on only outside Other's own land: its hexes deep inside stay false.
  // PactBorderHalves reads it just for hexes of the opposite side, so this does not show.
  std::vector<bool> mask(owners.size(), false);
  const TPactReach& reach = PactReach();
  for (int row = 0; row < kPactRows; ++row) {
    for (int column = 0; column < kPactColumns; ++column) {
      if (owners[PactCell(column, row)] != Other) continue;
      bool edge = false;
      for (int side = 0; side < 6 && !edge; ++side) {
        TSmallPoint next;
        // A side that leads off the map does not make a hex an edge hex.
        if (!AdjacentHexLegal(column, row, static_cast<THexsideRange>(side), next, true)) continue;
        // The map is a ring from west to east. Adding the width before the second remainder brings
        // a negative column back into range: -1 becomes the last column.
        const int nc = (next.x % kPactColumns + kPactColumns) % kPactColumns;
        edge = owners[PactCell(nc, next.y)] != Other;
      }
      if (!edge) continue;
      // The steps are chosen by the parity of the row they start from, not of the row they reach.
      for (const auto& [dc, dr] : reach.Steps[static_cast<std::size_t>(row & 1)]) {
        const int r = row + dr;
        // Rows do not wrap as columns do, so steps over the top or bottom are dropped.
        if (r < 0 || r >= kPactRows) continue;
        const int c = ((column + dc) % kPactColumns + kPactColumns) % kPactColumns;
        mask[PactCell(c, r)] = true;
      }
    }
  }
  return mask;
}

std::int64_t PactStackHalves(const TMapStack* stack, const TMajorCountry* Own) {
  if (stack == nullptr) return 0;
  std::int64_t halves = 0;
  for (std::int32_t i = 0; i < stack->Count(); ++i) {
    const TUnit* unit = stack->GetItem(i);
    // A stack can hold units of several powers; only those controlled by Own count for its
    // garrison.
    if (unit == nullptr || unit->ControllingMajorPower() != Own) continue;
    // Garrison values are counted in whole half points so that the later comparison is exact. The
    // added 0.5 rounds to the nearest half before the cast cuts off: a value of 1.5 gives 3.5 and
    // so 3 halves.
    halves += static_cast<std::int64_t>(unit->GarrisonValue() * 2.0 + 0.5);
  }
  return halves;
}

// The side's half points within 3 hexes of the other side's hexes, from
// the controllers read once.
std::int64_t PactBorderHalves(const std::vector<const TMajorCountry*>& owners,
                              const TNeutralityPactCountry& Side) {
  // The reach is taken from the other side's hexes, then this side's own hexes inside it are
  // searched. A unit of this side on a hex controlled by anyone else adds nothing.
  const std::vector<bool> near = PactReachMask(owners, Side.OtherCountry()->PactCountry);
  std::int64_t halves = 0;
  for (int row = 0; row < kPactRows; ++row) {
    for (int column = 0; column < kPactColumns; ++column) {
      const std::size_t cell = PactCell(column, row);
      if (owners[cell] != Side.PactCountry || !near[cell]) continue;
      halves += PactStackHalves(TMap::MapStack(column, row), Side.PactCountry);
    }
  }
  return halves;
}

// G + min(G, Markers), all in Divisor-ths of half points.
TPactGarrison PactWithMarkers(TPactGarrison G, std::int32_t MarkerTotal) {
  // Marker points become half points (times 2) and then take the garrison's divisor, so both terms
  // can be added. Markers can at most double the garrison. With G of 6 halves over 2 and a marker
  // total of 1, markers is 4 and the result 10 over 2; a total of 2 gives 8, held to 6, so 12 over
  // 2. An empty garrison stays zero whatever its markers.
  const std::int64_t markers = static_cast<std::int64_t>(MarkerTotal) * 2 * G.Divisor;
  G.Halves += std::min(G.Halves, markers);
  return G;
}

bool IsTurnFromJuly(TTurn Turn) {
  // A turn spans two months, so the second half of the year is these three turns.
  return Turn == TTurn::tJulAug || Turn == TTurn::tSepOct || Turn == TTurn::tNovDec;
}

TMajorCountry* PactPower(const Session& session, std::uint8_t MajPow) {
  // The number comes from a record, so it is checked against the count of major powers before it
  // is cast. Null tells the caller that the record cannot be applied.
  if (!session.countries || MajPow >= kMajorCountryCount) return nullptr;
  return session.countries->Major(static_cast<TMajorCountries>(MajPow));
}

// Format must hold exactly two %s, filled by A and B in that order. A text longer than the buffer
// is cut off.
void ShowPactNews(Session& session, const char* Format, const std::string& A,
                  const std::string& B) {
  char text[256];
  std::snprintf(text, sizeof text, Format, A.c_str(), B.c_str());
  session.Messages().Show(platform::MessageKind::Simple, "politics.pact", text);
}

}  // namespace

// The order counts: Germany has to be Country1 and the USSR Country2.
bool TNeutralityPact::NaziSoviet() const {
  return Country1->PactCountry->Value == TMajorCountries::mcGermany &&
         Country2->PactCountry->Value == TMajorCountries::mcUSSR;
}

void TNeutralityPactCountry::SetForceBreak(Session& session, bool Value) {
  FForceBreak = Value;
  // The flag is already stored at this point. Clearing it, or setting it while a game is loaded,
  // gives no news.
  if (!Value || session.control.LoadingGame) return;
  ShowPactNews(session, "%s can now break its neutrality pact with %s.", PactCountry->Name(),
               OtherCountry()->PactCountry->Name());
}

bool TNeutralityPactCountry::Known(const Session& session) const {
  // Game mode 0 hides nothing. In the other modes a side is known only to the player who runs it,
  // even when that player's local major power is another one.
  if (session.GRL().GameMode == 0) return true;
  const TKROVGame* game = session.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  return local != nullptr && local->Player != nullptr && local->Player == PactCountry->Player;
}

// Reads the controllers of the whole map for one side. Where both sides are needed,
// BorderGarrisons does it with a single reading.
std::int64_t TNeutralityPactCountry::BorderGarrison(const Session& session) const {
  if (!session.map) return 0;
  return PactBorderHalves(PactControllers(*session.map), *this);
}

std::array<std::int64_t, 2> TNeutralityPact::BorderGarrisons(const Session& session) const {
  if (!session.map) return {0, 0};
  const std::vector<const TMajorCountry*> owners = PactControllers(*session.map);
  // Element 0 belongs to Country1 and element 1 to Country2; CanBreakPact picks its side by this
  // order.
  return {PactBorderHalves(owners, *Country1), PactBorderHalves(owners, *Country2)};
}

TPactGarrison TNeutralityPactCountry::OGarrison(const Session& session) const {
  return OGarrison(BorderGarrison(session));
}

TPactGarrison TNeutralityPactCountry::OGarrison(std::int64_t Border) const {
  // The age of the pact does not weigh on the offensive garrison: it is the plain border count,
  // divisor 1, plus the offensive markers.
  return PactWithMarkers({Border, 1}, OEntry.Total());
}

TPactGarrison TNeutralityPactCountry::DGarrison(const Session& session, bool NaziSoviet) const {
  return DGarrison(session, NaziSoviet, BorderGarrison(session));
}

// The defensive garrison shrinks as the pact ages, counted in calendar years: double up to one
// year, whole in the second, then a half, a third, and a quarter from the fifth year on. A pact of
// 1939 has age 3 in 1942, so a border of 10 halves becomes 10 over 2, worth 5.
TPactGarrison TNeutralityPactCountry::DGarrison(const Session& session, bool NaziSoviet,
                                                std::int64_t Border) const {
  const std::int64_t b = Border;
  const TKROVGame* game = session.Game();
  // With no game there is no current date; the pact's own date then gives age 0 and the double
  // weight.
  const TDate now = game != nullptr ? game->Date() : Pact->EffectiveDate();
  const int age = static_cast<int>(now.Year) - static_cast<int>(Pact->EffectiveDate().Year);
  TPactGarrison x{b, 1};
  if (age <= 1) {
    x = {b * 2, 1};
  } else if (age == 2) {
    // With the optional rule on, the second year of this pact falls to three quarters from July;
    // before July the border count stays whole.
    if (NaziSoviet && OptionOn(session, TOptionalRule::BreakingNaziSovietPact) &&
        IsTurnFromJuly(now.Turn)) {
      x = {b * 3, 4};
    }
  } else if (age == 3) {
    x = {b, 2};
  } else if (age == 4) {
    x = {b, 3};
  } else {
    x = {b, 4};
  }
  // Markers come after the weighing, so their limit is the weighted garrison and not the border
  // count.
  return PactWithMarkers(x, DEntry.Total());
}

namespace {

// Whether the side may break its pact; the border garrisons (its own and
// the other side's) are asked only when the dates leave it to them.
template <class OwnBorder, class OtherBorder>
bool PactBreakable(const Session& session, const TNeutralityPactCountry& Side, OwnBorder&& Own,
                   OtherBorder&& Other) {
  const TNeutralityPactCountry* other = Side.OtherCountry();
  const TNeutralityPact* pact = Side.Pact;
  // A local copy, since a scenario exception below may switch it off for the defensive garrison.
  bool naziSoviet = pact->NaziSoviet();
  std::int64_t ratio = 2;
  const TScenarioType scenario = session.setup.scenario;
  const TKROVGame* game = session.Game();
  const TMajorCountries one = pact->Country1->PactCountry->Value;
  const TMajorCountries two = pact->Country2->PactCountry->Value;
  if (scenario == TScenarioType::scDayOfInfamy && one == TMajorCountries::mcJapan &&
      two == TMajorCountries::mcUSSR) {
    // This comes before the forced break, so in this scenario the USSR cannot break the pact
    // before 1945 even when it has been freed.
    if (Side.PactCountry->Value == TMajorCountries::mcUSSR && game != nullptr &&
        game->Date().Year < 1945) {
      return false;
    }
    // Equal garrisons are enough here instead of the usual two to one, for either side.
    ratio = 1;
  } else if (scenario == TScenarioType::scLebensraum && naziSoviet && game != nullptr &&
             game->FirstTurn() && game->Impulse() <= 2) {
    // In the first two impulses of this scenario even odds are enough, and the three quarters rule
    // is not applied to the defender.
    naziSoviet = false;
    ratio = 1;
  }
  // A forced break needs no garrison and also overrides the rule of the pact's first year below.
  if (Side.FForceBreak) return true;
  // In the calendar year in which it took effect a pact cannot be broken by garrisons.
  if (game != nullptr && game->Date().Year == pact->EffectiveDate().Year) return false;
  // Own and Other are first called here, so the earlier answers cost no count of the map.
  const TPactGarrison og = Side.OGarrison(Own());
  const TPactGarrison dg = other->DGarrison(session, naziSoviet, Other());
  // Against an empty defence any garrison will do, but not none at all: the product test below
  // would accept 0 against 0.
  if (dg.IsZero()) return !og.IsZero();
  // og / dg >= ratio, both fractions of half points.
  return og.Halves * dg.Divisor >= ratio * dg.Halves * og.Divisor;
}

}  // namespace

bool TNeutralityPactCountry::CanBreakPact(const Session& session) const {
  // Both sides' garrisons are counted together, once asked.
  std::optional<std::array<std::int64_t, 2>> borders;
  // The index of this side in the pair from BorderGarrisons; 1 - own is the other side.
  const std::size_t own = Pact->Country1.get() == this ? 0 : 1;
  const auto border = [&](std::size_t Side) {
    if (!borders) borders = Pact->BorderGarrisons(session);
    return (*borders)[Side];
  };
  return PactBreakable(
      session, *this, [&] { return border(own); }, [&] { return border(1 - own); });
}

// For callers that already hold the border counts. OwnBorder has to be this side's count; in the
// wrong order the test would answer for swapped garrisons.
bool TNeutralityPactCountry::CanBreakPact(const Session& session, std::int64_t OwnBorder,
                                          std::int64_t OtherBorder) const {
  return PactBreakable(
      session, *this, [OwnBorder] { return OwnBorder; }, [OtherBorder] { return OtherBorder; });
}

std::string TNeutralityPactCountry::BreakText(const Session& session) const {
  const bool known = Known(session);
  // The garrison test runs only for a known side, so an unknown one shows "?" and gives nothing
  // away. A forced break shows to everyone, as it was announced as news.
  if ((known && CanBreakPact(session)) || FForceBreak) return "Yes";
  return known ? "No" : "?";
}

std::string TNeutralityPactCountry::BreakText(const Session& session, std::int64_t OwnBorder,
                                              std::int64_t OtherBorder) const {
  const bool known = Known(session);
  if ((known && CanBreakPact(session, OwnBorder, OtherBorder)) || FForceBreak) return "Yes";
  return known ? "No" : "?";
}

void TNeutralityPactCountry::BreakPact(Session& session) const {
  // This only makes the record. The pact stays in the table until ApplyPactBroken handles it.
  TRL_NPBk record;
  record.CNum = static_cast<std::uint8_t>(PactCountry->Value);
  record.CNum2 = static_cast<std::uint8_t>(OtherCountry()->PactCountry->Value);
  if (const TKROVGame* game = session.Game()) {
    record.Year = game->Date().Year;
    record.Turn = static_cast<std::uint8_t>(game->Date().Turn);
  }
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
}

bool TNeutralityPactTable::CanBreakPact(const Session& session, const TMajorCountry* ACountry1,
                                        const TMajorCountry* ACountry2) const {
  // ACountry1 is the side that wants to break. Without a pact between the two there is nothing to
  // hold it back, so the answer is true.
  const TNeutralityPactCountry* side = FindPactCountry(ACountry1, ACountry2);
  return side == nullptr || side->CanBreakPact(session);
}

// Finds the side freed when an enemy unit uses the partner's land to attack it: the unit leaves a
// hex controlled by the partner and enters a hex that the side controls or holds with a unit. A
// unit at war with Germany stepping from a Soviet hex into a German one yields Germany's side of
// their pact. The side is only returned; the flag is not set here.
TNeutralityPactCountry* TNeutralityPactTable::UnitForcesBreak(const Session& session,
                                                              const TUnit& U,
                                                              TSmallPoint OldLocationU,
                                                              TSmallPoint NewLocationU) const {
  if (!session.map) return nullptr;
  const TMap& map = *session.map;
  const TMajorCountry* mover = U.ControllingMajorPower();
  // A move that starts at sea does not come out of the partner's land.
  if (map.GetTerrain(OldLocationU.x, OldLocationU.y) == TTerrainTypes::teSea) return nullptr;
  const TMajorCountry* oldOwner = map.GetHexControlMajorCountry(OldLocationU.x, OldLocationU.y);
  const TMajorCountry* newOwner = map.GetHexControlMajorCountry(NewLocationU.x, NewLocationU.y);
  const TMapStack* there = TMap::MapStack(NewLocationU.x, NewLocationU.y);
  const auto passes = [&](TNeutralityPactCountry& S) {
    const TMajorCountry* own = S.PactCountry;
    // A side that is already free is passed over, so it is not reported twice.
    if (S.ForceBreak() || oldOwner != S.OtherCountry()->PactCountry) return false;
    if (mover == nullptr || own->GetRelations(mover->ID) != TRelations::crWar) return false;
    if (newOwner == own) return true;
    if (there == nullptr) return false;
    for (std::int32_t i = 0; i < there->Count(); ++i) {
      if (there->GetItem(i)->ControllingMajorPower() == own) return true;
    }
    return false;
  };
  // The search follows table order, Country1 before Country2, and stops at the first side that
  // passes.
  for (const auto& pact : FPacts) {
    if (passes(*pact->Country1)) return pact->Country1.get();
    if (passes(*pact->Country2)) return pact->Country2.get();
  }
  return nullptr;
}

void ApplyPactBroken(Session& session, const TRL_NPBk& record) {
  TMajorCountry* one = PactPower(session, record.CNum);
  TMajorCountry* two = PactPower(session, record.CNum2);
  TNeutralityPactTable* pacts = session.neutralityPacts.get();
  if (one == nullptr || two == nullptr || pacts == nullptr ||
      pacts->FindPact(one, two) == nullptr) {
    // A record that fits no pact is traced and dropped, with the table left as it was.
    session.Trace().Line("[UseGRL]: NPBk names no pact");
    return;
  }
  ShowPactNews(session, "%s broke its neutrality pact with %s.", one->Name(), two->Name());
  // Asked before Delete, which destroys the pact.
  const bool naziSoviet = pacts->FindPact(one, two)->NaziSoviet();
  pacts->Delete(one, two);
  if (naziSoviet && session.tradeAgreements) {
    TMajorCountry* germany = session.countries->Major(TMajorCountries::mcGermany);
    TMajorCountry* ussr = session.countries->Major(TMajorCountries::mcUSSR);
    // A trade agreement has a direction, so both are removed along with the pact.
    session.tradeAgreements->Delete(germany, ussr);
    session.tradeAgreements->Delete(ussr, germany);
  }
  SetIdleCheckOn(session);
}

void ApplyPactMarkerMoved(Session& session, const TRL_NPMM& record) {
  TNeutralityPactTable* pacts = session.neutralityPacts.get();
  TNeutralityPact* source = pacts != nullptr ? pacts->GetItem(record.PactIndex) : nullptr;
  const bool toOther = record.MoveKind == 2 || record.MoveKind == 3;
  // The destination index means something only for kinds 2 and 3; for the others dest and q stay
  // null.
  TNeutralityPact* dest = toOther && pacts != nullptr ? pacts->GetItem(record.DestPactIndex) : nullptr;
  TNeutralityPactCountry* p =
      source == nullptr ? nullptr
                        : (record.Country1 ? source->Country1.get() : source->Country2.get());
  TNeutralityPactCountry* q =
      dest == nullptr ? nullptr : (record.DestCountry1 ? dest->Country1.get() : dest->Country2.get());
  TEntryPool* from = nullptr;
  TEntryPool* to = nullptr;
  if (p != nullptr) {
    switch (record.MoveKind) {
      case 0: from = &p->OEntry; to = &p->DEntry; break;
      case 1: from = &p->DEntry; to = &p->OEntry; break;
      case 2: from = &p->OEntry; to = q != nullptr ? &q->OEntry : nullptr; break;
      case 3: from = &p->DEntry; to = q != nullptr ? &q->DEntry : nullptr; break;
      // An unknown kind leaves both pools null and fails the check below.
      default: break;
    }
  }
  // A peer moves its own marker, of the value the pool holds there, to a
  // side of the same power.
  const bool sound = from != nullptr && to != nullptr && record.MarkerIndex < from->Count() &&
                     from->GetItem(record.MarkerIndex) == record.Value &&
                     p->PactCountry->Value == static_cast<TMajorCountries>(record.MajPow) &&
                     (q == nullptr || q->PactCountry == p->PactCountry);
  if (!sound) {
    session.Trace().Line("[UseGRL]: NPMM names no marker of its power (pact " +
                         std::to_string(record.PactIndex) + ", kind " +
                         std::to_string(record.MoveKind) + ", marker " +
                         std::to_string(record.MarkerIndex) + ")");
    return;
  }
  // The value is read before Delete, after which the index may name another marker.
  const std::uint8_t value = from->GetItem(record.MarkerIndex);
  from->Delete(record.MarkerIndex);
  // Add sorts the marker in, so it may get a different index in its new pool.
  to->Add(value);
  // The owner of the marker made the move and needs no news of it; setting up a new game is silent
  // too.
  if (session.control.CreatingNewGame || p->PactCountry->Local()) return;
  const std::string power = p->PactCountry->Name();
  const std::string other = p->OtherCountry()->PactCountry->Name();
  const int v = value;
  char text[320];
  switch (record.MoveKind) {
    case 0:
      std::snprintf(text, sizeof text,
                    "%s moved an offensive entry marker with a value of %d to its defensive pool "
                    "in its neutrality pact with %s.",
                    power.c_str(), v, other.c_str());
      break;
    case 1:
      std::snprintf(text, sizeof text,
                    "%s moved a defensive entry marker with a value of %d to its offensive pool "
                    "in its neutrality pact with %s.",
                    power.c_str(), v, other.c_str());
      break;
    // This text leaves out the value, as does the news of a newly placed offensive marker. The
    // other kinds name it.
    case 2:
      std::snprintf(text, sizeof text,
                    "%s moved an offensive entry marker from its neutrality pact with %s to its "
                    "neutrality pact with %s.",
                    power.c_str(), other.c_str(), q->OtherCountry()->PactCountry->Name().c_str());
      break;
    // Only kind 3 gets here, as the check above has turned away other numbers; q is set for the
    // same reason.
    default:
      std::snprintf(text, sizeof text,
                    "%s moved a defensive entry marker with a value of %d from its neutrality "
                    "pact with %s to its neutrality pact with %s.",
                    power.c_str(), v, other.c_str(),
                    q->OtherCountry()->PactCountry->Name().c_str());
      break;
  }
  session.Messages().Show(platform::MessageKind::Simple, "politics.pact_marker_moved", text);
}

}  // namespace veltrana
