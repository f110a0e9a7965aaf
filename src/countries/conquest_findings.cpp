/*
 * Works out which major power has conquered each country in play, whether the conquest is complete
 * and who controls the country next. One pass over the map fills a tally per country, and the
 * later steps decide from the tallies, turning to garrisons and the last capture to break ties.
 * The steps depend on their order, since each reads findings or tallies that earlier ones wrote.
 * The search also changes the game itself: it marks conquered and reconquered countries and can
 * turn minor countries neutral, with a message.
 */
#include "countries/conquest_findings.h"

#include <string>
#include <utility>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/session.h"
#include "game/questions.h"
#include "units/country_unit_list.h"
#include "units/map_stack.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/factory_list.h"
#include "world/hex_grid.h"
#include "world/map.h"
#include "world/named_places.h"

namespace veltrana {

namespace {

using TCounts = std::array<std::uint16_t, kMajorCountryCount>;

// A major power's number as one bit of a 16-bit set: power 3 gives 8.
std::uint16_t Bit(std::uint8_t mp) { return static_cast<std::uint16_t>(1u << mp); }

// False means that AsMinorCountry is not null, and callers use the minor country on that branch
// without testing it again.
bool IsCityPortLike(const TGovernedArea& X) {
  // Counted by cities, ports and hexes rather than factories and capital.
  const TMinorCountry* minor = X.AsMinorCountry();
  return minor == nullptr || minor->WasTerritory();
}

bool AlignedOrPool(TRelations r) { return r == TRelations::crAligned || r == TRelations::crForcePool; }

// Holds the working state of a single search. Run doesn't clear the garrison lists or droppedMPs_,
// so a second search needs a new object.
class TConquestSearch {
 public:
  // Dereferences the session's country state, so the caller must have checked that it exists.
  TConquestSearch(Session& session, TConquestFindings& findings)
      : s_(session), c_(*session.countries), f_(findings) {}

  void Run() {
    // 1. Nothing found yet.
    f_.ConquerorOf.fill(kNoMajorPower);
    f_.NewControllerOf.fill(kNoMajorPower);
    f_.ConqueredSet.reset();
    f_.Tallies.fill(TConquestTally{});
    f_.CompletelyConqueredMPs = 0;
    // Comes before any decision, because FindHigh passes over the powers marked here.
    MarkConqueredMajorPowers();
    MarkReconquests();
    Tally();
    // Conquerors are found for the whole list before completeness is decided, since HoldsOutFor
    // asks whether other countries have fallen too.
    for (int id = 0; id < Count(); ++id) {
      if (TGovernedArea* X = InPlay(id)) FindConqueror(*X);
    }
    FindCommonwealthConqueror();
    for (int id = 0; id < Count(); ++id) {
      if (TGovernedArea* X = InPlay(id)) DecideComplete(*X);
    }
    // Must follow the completeness loop, which can add powers to the conquered set, and precede
    // the search for controllers, so that a fallen power is not given a country.
    DropConqueredPowersFromTallies();
    for (int id = 0; id < Count(); ++id) {
      if (TGovernedArea* X = InPlay(id)) FindNewController(*X);
    }
    // 10. A country found for a power since conquered completely is looked
    // at again without it.
    for (int id = 0; id < Count(); ++id) {
      TGovernedArea* X = InPlay(id);
      if (X == nullptr) continue;
      const std::uint8_t found = f_.ConquerorOf[static_cast<std::size_t>(id)];
      const bool foundGone = found != kNoMajorPower && (f_.CompletelyConqueredMPs & Bit(found)) != 0;
      const bool ownGone = X->Conqueror != nullptr && CompletelyGone(*X->Conqueror);
      if (!foundGone && !ownGone) continue;
      // Only the conqueror and the controller are found anew. ConqueredSet keeps what the
      // completeness step decided.
      FindConqueror(*X);
      FindNewController(*X);
    }
  }

 private:
  int Count() const { return c_.AllCountries.Count(); }

  // Null for an id outside the scenario's legal countries, so loops over ids must test the result.
  // The range check comes first because the set is indexed by id.
  TGovernedArea* InPlay(int id) const {
    if (id < 0 || id >= 256 || !s_.setup.legalCountries.test(static_cast<std::size_t>(id))) return nullptr;
    return c_.AllCountries.GetItem(id);
  }

  // Also tests for null, so callers may dereference m once this is true.
  bool MajorInGame(const TMajorCountry* m) const {
    return m != nullptr && InMajorSet(s_.setup.legalMajorCountries, m->Value);
  }

  bool CompletelyGone(const TMajorCountry& m) const {
    return (f_.CompletelyConqueredMPs & Bit(static_cast<std::uint8_t>(m.Value))) != 0;
  }

  TConquestTally& T(const TGovernedArea& X) { return f_.Tallies[X.ID]; }
  // Returns a reference into the findings: assigning to it records the conqueror.
  std::uint8_t& ConquerorOf(const TGovernedArea& X) { return f_.ConquerorOf[X.ID]; }

  TMajorCountry* Major(std::uint8_t v) const {
    return v < kMajorCountryCount ? c_.Major(static_cast<TMajorCountries>(v)) : nullptr;
  }

  // The major power holding the hex; the two Chinas count as China.
  TMajorCountry* Holder(std::int32_t column, std::int32_t row) const {
    TGovernedArea* controller = s_.map->GetHexControl(column, row);
    if (controller == nullptr) return nullptr;
    // The two Chinas are tested before the general rule, which would otherwise answer with their
    // own controlling power. Tally repeats this rule in its lookup table, so the two must change
    // together.
    if (c_.Is(controller, TNamedCountry::ncCommunistChina) ||
        c_.Is(controller, TNamedCountry::ncNationalistChina)) {
      return c_.Major(TMajorCountries::mcChina);
    }
    if (TMajorCountry* major = controller->AsMajorCountry()) return major;
    return controller->ControllingMajorPower();
  }

  TMajorCountry* HolderOf(TSmallPoint hex) const {
    // A place off the map has no holder, and the map isn't asked about it.
    if (!TMap::LegalHex(hex.x, hex.y)) return nullptr;
    return Holder(hex.x, hex.y);
  }

  // 2.
  void MarkConqueredMajorPowers() {
    for (int mp = 0; mp < kMajorCountryCount; ++mp) {
      TMajorCountry* m = c_.Major(static_cast<TMajorCountries>(mp));
      if (!MajorInGame(m)) continue;
      // The flag is stored on the country and so outlasts this search. A conquered power with a
      // new home country is not marked here.
      if (!m->CompletelyConquered && m->Conquered() && m->NewHomeCountry == nullptr) {
        m->CompletelyConquered = true;
      }
      if (m->CompletelyConquered) f_.CompletelyConqueredMPs |= Bit(static_cast<std::uint8_t>(mp));
    }
  }

  // 3. A liberated country whose capital the other side holds again.
  void MarkReconquests() {
    TGovernedArea* commonwealth = c_.Major(TMajorCountries::mcCommonwealth);
    for (int id = 0; id < Count(); ++id) {
      TGovernedArea* area = InPlay(id);
      TMinorCountry* X = area != nullptr ? area->AsMinorCountry() : nullptr;
      // A country already marked reconquered is skipped, so the marks below are set once and not
      // renewed by a later search.
      if (X == nullptr || X == commonwealth || !X->Liberated() || X->Reconquered) continue;
      TMajorCountry* holder = HolderOf(X->Capital());
      const TSides side = holder == nullptr ? TSides::sdNone : holder->Side();
      if (side == X->Side()) continue;
      X->Reconquered = true;
      X->ConqueredThisTurn = true;
      X->CompletelyConquered = true;
      // FindConqueror later takes this holder as it stands, without a count, unless that power is
      // itself completely conquered.
      X->Conqueror = holder;
      f_.ConqueredSet.set(X->ID);
    }
  }

  // 4. Every land hex of a country in play, rows outer.
  void Tally() {
    const TMap& map = *s_.map;
    const TUnitStackTable* stacks =
        s_.unitStacks != nullptr ? s_.unitStacks->UnitStackTable.get() : nullptr;
    // Each country's home and each controller's major power, found once.
    std::array<TGovernedArea*, 256> homeOf{};
    // These tables are indexed by country id and spare the loop over the whole map from repeating
    // the same lookups at each hex.
    std::array<TMajorCountry*, 256> holderOf{};
    std::array<const TGovernedArea*, 256> controllerOf{};
    // Each home's kind and capital, found once.
    std::array<bool, 256> cityPortLike{};
    std::array<TSmallPoint, 256> capitalOf{};
    for (int id = 0; id < Count() && id < 256; ++id) {
      TGovernedArea* country = c_.AllCountries.GetItem(id);
      if (country == nullptr) continue;
      cityPortLike[static_cast<std::size_t>(id)] = IsCityPortLike(*country);
      if (!cityPortLike[static_cast<std::size_t>(id)]) {
        // Only countries judged by points get a capital here; the others keep the default, which
        // the hex loop doesn't read for them.
        capitalOf[static_cast<std::size_t>(id)] = country->AsMinorCountry()->Capital();
      }
      homeOf[static_cast<std::size_t>(id)] = country->HomeCountryOrTerritory();
      controllerOf[static_cast<std::size_t>(id)] = country;
      if (c_.Is(country, TNamedCountry::ncCommunistChina) || c_.Is(country, TNamedCountry::ncNationalistChina)) {
        holderOf[static_cast<std::size_t>(id)] = c_.Major(TMajorCountries::mcChina);
      } else if (TMajorCountry* major = country->AsMajorCountry()) {
        holderOf[static_cast<std::size_t>(id)] = major;
      } else {
        holderOf[static_cast<std::size_t>(id)] = country->ControllingMajorPower();
      }
    }
    for (std::int32_t row = 0; row < kMapRows; ++row) {
      for (std::int32_t column = 0; column < kMapColumns; ++column) {
        if (map.SeaHex(column, row)) continue;
        TGovernedArea* H = homeOf[map.GetHexCountryID(column, row)];
        if (H == nullptr || !s_.setup.legalCountries.test(H->ID)) continue;
        const std::uint8_t controlID = map.HexControlID(column, row);
        TMajorCountry* C = holderOf[controlID];
        // A hex without a major power, or held by a reconquered one, is left out of the totals
        // too. "All points in enemy hands" therefore means all points that some counted power
        // holds.
        if (C == nullptr || C->Reconquered) continue;
        TConquestTally& t = T(*H);
        const auto cv = static_cast<std::size_t>(C->Value);
        const bool enemy = C->Side() != H->Side();
        // Noted before the test for zero points, so units in hexes without a factory or capital
        // still count towards the garrison.
        if (stacks != nullptr) NoteGarrison(*H, stacks->GetItem(column, row));
        if (!cityPortLike[H->ID]) {
          std::uint16_t points = 0;
          if (map.GetFactoryHex(column, row)) {
            // Only the low seven bits of the red number count: 1 blue and a red value of 0x82 give
            // 1 + 2 = 3.
            points = static_cast<std::uint16_t>(map.FFactoryList.GetFactoriesBlue(column, row) +
                                                (map.FFactoryList.GetFactoriesRed(column, row) & 0x7F));
          }
          if (capitalOf[H->ID] == TSmallPoint{static_cast<std::int16_t>(column),
                                              static_cast<std::int16_t>(row)}) {
            // A capital is worth 3 on top of its factories, so one with 2 factories gives 5 and
            // one with none gives 3.
            points = static_cast<std::uint16_t>(points + 3);
          }
          if (points == 0) continue;
          t.Points = static_cast<std::uint16_t>(t.Points + points);
          t.PointsByMP[cv] = static_cast<std::uint16_t>(t.PointsByMP[cv] + points);
          // Enemy points are a part of both the total and the holder's own count, which lets step
          // 8 subtract a dropped power's share.
          if (enemy) t.EnemyPoints = static_cast<std::uint16_t>(t.EnemyPoints + points);
        } else {
          ++t.Hexes;
          ++t.HexesByMP[cv];
          if (enemy) ++t.EnemyHexes;
          // Can't be null here, because a holder is entered in the tables only together with its
          // controller. In a territory, cities and ports count only when that controller is itself
          // a major power.
          const TGovernedArea* controller = controllerOf[controlID];
          if ((!H->IsTerritory() || controller->AsMajorCountry() != nullptr) && map.CityOrPort(column, row)) {
            ++t.CityPorts;
            ++t.CityPortsByMP[cv];
            if (enemy) ++t.EnemyCityPorts;
          }
        }
      }
    }
  }

  // A garrison's count asks each unit for its enemies' zones of control, so
  // the stacks are only noted here and counted for the countries whose
  // decision needs their garrison.
  void NoteGarrison(const TGovernedArea& H, const TMapStack* stack) {
    // Only the pointer is kept, so the stacks must stay in place until their garrisons are
    // counted.
    if (stack == nullptr || stack->Count() == 0) return;
    garrisonStacks_.push_back({static_cast<std::uint8_t>(H.ID), stack});
  }

  // The garrison points of each major power in X, counted when first asked.
  const TCounts& Garrison(const TGovernedArea& X) {
    TConquestTally& t = f_.Tallies[X.ID];
    // The bit makes each country's count happen once; later calls return the stored numbers even
    // if units have moved since.
    if (garrisonCounted_.test(X.ID)) return t.GarrisonByMP;
    garrisonCounted_.set(X.ID);
    // An empty start table means the stacks are not grouped yet. Grouping happens once, so Tally
    // must have noted its stacks before the first call.
    if (garrisonStart_.empty()) SortGarrisonStacks();
    for (std::uint32_t i = garrisonStart_[X.ID]; i < garrisonStart_[X.ID + 1u]; ++i) {
      AddGarrison(t, garrisonStacks_[i].second);
    }
    // Covers powers dropped before this count was made; a count made earlier is cleared by
    // DropConqueredPowersFromTallies itself.
    for (std::uint8_t v = 0; v < kMajorCountryCount; ++v) {
      if ((droppedMPs_ & Bit(v)) != 0) t.GarrisonByMP[v] = 0;
    }
    return t.GarrisonByMP;
  }

  // Every garrison not yet counted, before anything the counts read changes.
  void CountAllGarrisons() {
    // Countries already counted return at once, so repeated calls cost little.
    for (int id = 0; id < Count() && id < 256; ++id) {
      if (const TGovernedArea* X = c_.AllCountries.GetItem(id)) Garrison(*X);
    }
  }

  // The noted stacks grouped by country, each country's in the order noted.
  void SortGarrisonStacks() {
    // One entry more than the 256 ids, so that the end of country 255, at id + 1, exists too.
    garrisonStart_.assign(257, 0);
    // Counts go one slot to the right so that the running sum turns them into starts. Two stacks
    // for country 3 and one for country 5 give starts 0 at 3, 2 at 4, 2 at 5 and 3 at 6, so
    // country 5 owns index 2 alone.
    for (const auto& [id, stack] : garrisonStacks_) ++garrisonStart_[id + 1u];
    for (std::size_t i = 1; i < garrisonStart_.size(); ++i) garrisonStart_[i] += garrisonStart_[i - 1];
    std::vector<std::pair<std::uint8_t, const TMapStack*>> sorted(garrisonStacks_.size());
    std::array<std::uint32_t, 256> next{};
    // A copy moves forward as stacks are placed, while garrisonStart_ keeps the true starts.
    for (std::size_t i = 0; i < next.size(); ++i) next[i] = garrisonStart_[i];
    for (const auto& entry : garrisonStacks_) sorted[next[entry.first]++] = entry;
    garrisonStacks_.swap(sorted);
  }

  static void AddGarrison(TConquestTally& t, const TMapStack* stack) {
    if (stack == nullptr) return;
    for (std::int32_t i = 0; i < stack->Count(); ++i) {
      const TUnit* unit = stack->GetItem(i);
      const TMajorCountry* owner = unit->ControllingMajorPower();
      if (owner == nullptr) continue;
      const double value = unit->GarrisonValue();
      if (value <= 0) continue;
      const auto v = static_cast<std::size_t>(owner->Value);
      // Doubled so that halves survive the cast to a whole number: 1.5 is stored as 3. The sums
      // are only compared with each other, so the scale doesn't matter.
      t.GarrisonByMP[v] = static_cast<std::uint16_t>(t.GarrisonByMP[v] + static_cast<int>(value * 2));
    }
  }

  // The one major power with the highest count, or none on a tie (the tied
  // powers then are the candidates).
  std::uint8_t FindHigh(const TGovernedArea& X, const TCounts& counts) {
    std::uint8_t result = kNoMajorPower;
    std::uint16_t best = 0;
    const bool italy = c_.Is(&X, TMajorCountries::mcItaly);
    // The candidates are those given on entry; the tied ones found are the
    // candidates of the next count.
    const std::uint16_t candidates = included_;
    // Counts of 4, 7 and 7 end with the last two in included_ and no winner; 4, 4 and 7 end with
    // the third alone, since a higher count replaces the set. If no count is above 0, included_
    // stays as given, so an earlier tie is passed on.
    for (std::uint8_t i = 0; i < kMajorCountryCount; ++i) {
      // An empty candidate set means that no power is ruled out by an earlier count.
      if (candidates != 0 && (candidates & Bit(i)) == 0) continue;
      if ((f_.CompletelyConqueredMPs & Bit(i)) != 0) continue;
      if (italy) {
        const TMajorCountry* m = Major(i);
        // For Italy, powers on its own side can't win, however high their count.
        if (m != nullptr && m->Side() == X.Side()) continue;
      }
      if (counts[i] > best) {
        result = i;
        best = counts[i];
        included_ = Bit(i);
      } else if (counts[i] == best && best > 0) {
        included_ |= Bit(i);
        result = kNoMajorPower;
      }
    }
    return result;
  }

  // The last resort of a tie: the lowest-numbered candidate, which makes the outcome the same each
  // time.
  std::uint8_t LowestIncluded() const {
    for (std::uint8_t i = 0; i < kMajorCountryCount; ++i) {
      if ((included_ & Bit(i)) != 0) return i;
    }
    return kNoMajorPower;
  }

  // Tries the main count, then garrisons, then the last capturer, then the lowest number. If
  // powers 1 and 4 tie at 5 points and garrisons of 6 each, the last capture by 4 decides for 4;
  // with no last capturer, 1 wins. The caller must set included_ beforehand.
  std::uint8_t Decide(const TGovernedArea& X, const TCounts& first, const TMajorCountry* last) {
    std::uint8_t result = FindHigh(X, first);
    // Garrisons are counted only if the first count gives no winner, as the unit values are costly
    // to ask for.
    if (result == kNoMajorPower) result = FindHigh(X, Garrison(X));
    if (result == kNoMajorPower && last != nullptr && !CompletelyGone(*last) &&
        (included_ & Bit(static_cast<std::uint8_t>(last->Value))) != 0) {
      result = static_cast<std::uint8_t>(last->Value);
    }
    if (result == kNoMajorPower) result = LowestIncluded();
    return result;
  }

  std::uint8_t FindInTerritory(const TGovernedArea& X) {
    included_ = 0;
    return Decide(X, f_.Tallies[X.ID].CityPortsByMP, X.LastCityPortCaptured);
  }

  std::uint8_t FindInMinorCountry(const TMinorCountry& X, bool Italian) {
    included_ = 0;
    if (Italian) {
      for (int mp = 0; mp < kMajorCountryCount; ++mp) {
        const TMajorCountry* m = c_.Major(static_cast<TMajorCountries>(mp));
        if (MajorInGame(m) && m->Side() == TSides::sdAllied &&
            m->GetRelations(X.ID) == TRelations::crWar) {
          // For Italy's conquest the candidates start as the Allied powers at war with it, so
          // other powers' points don't enter the contest.
          included_ |= Bit(static_cast<std::uint8_t>(mp));
        }
      }
    }
    return Decide(X, f_.Tallies[X.ID].PointsByMP, X.LastFactoryCapitalCaptured);
  }

  bool AlliedHolds(const char* place) const {
    // Without the table of named places the test counts as failed.
    if (!s_.map->NamedPlaces) return false;
    const TMajorCountry* holder = HolderOf(s_.map->NamedPlaces->Of(place));
    return holder != nullptr && holder->Side() == TSides::sdAllied;
  }

  // Italy's four tests: Rome, Tripoli, its factories and its garrison.
  int ItalianTestsHeld(const TMinorCountry& italy) {
    const TConquestTally& t = f_.Tallies[italy.ID];
    const bool rome = AlliedHolds("Rome");
    int held = (rome ? 1 : 0) + (AlliedHolds("Tripoli") ? 1 : 0);
    // With Rome in Allied hands more than 5 enemy points are needed; without Rome a single point
    // is enough.
    if (t.EnemyPoints > 5 || (t.EnemyPoints > 0 && !rome)) ++held;
    int allied = 0;
    for (int mp = 0; mp < kMajorCountryCount; ++mp) {
      const TMajorCountry* m = c_.Major(static_cast<TMajorCountries>(mp));
      if (MajorInGame(m) && m->Side() == TSides::sdAllied && m->GetRelations(italy.ID) == TRelations::crWar) {
        allied += Garrison(italy)[static_cast<std::size_t>(mp)];
      }
    }
    // Must be strictly greater, so equal garrisons fail the test. Both sides are in the same
    // doubled units.
    if (allied > Garrison(italy)[static_cast<std::size_t>(TMajorCountries::mcItaly)]) ++held;
    return held;
  }

  // 5.
  void FindConqueror(TGovernedArea& X) {
    std::uint8_t& found = ConquerorOf(X);
    TMinorCountry* minor = X.AsMinorCountry();
    // A minor country keeps a conqueror that still stands; only a completely conquered one is
    // replaced by a new count.
    if (minor != nullptr && X.Conqueror != nullptr && !CompletelyGone(*X.Conqueror)) {
      found = static_cast<std::uint8_t>(X.Conqueror->Value);
      return;
    }
    if (const TSubCountry* sub = X.AsSubCountry(); sub != nullptr && sub->Contested) return;
    // Hexes are tallied under the home country, so an area with another home has no count of its
    // own to judge.
    if (X.HomeCountryOrTerritory() != &X) return;
    if (const TMajorCountry* vichy = c_.Major(TMajorCountries::mcVichyFrance);
        vichy != nullptr && X.ControllingMajorPower() == vichy &&
        X.ControlStart() == c_.Major(TMajorCountries::mcFrance)) {
      return;
    }
    const TConquestTally& t = f_.Tallies[X.ID];
    if (!IsCityPortLike(X)) {
      if (c_.Is(&X, TMajorCountries::mcItaly)) {
        // Three of the four tests are enough, so Italy can fall while one of them still fails.
        if (!minor->Neutral() && ItalianTestsHeld(*minor) >= 3) found = FindInMinorCountry(*minor, true);
      } else if (c_.Is(&X, TMajorCountries::mcCommonwealth)) {
        // Decided by its members, below.
      } else if (!minor->Neutral() || minor->Conquered() || c_.Is(&X, TMajorCountries::mcVichyFrance)) {
        const bool foundGone = found != kNoMajorPower && (f_.CompletelyConqueredMPs & Bit(found)) != 0;
        // 8 points, all held by enemies, bring the country down; 7 of 8 do not. In step 10 dropped
        // powers have left EnemyPoints but not Points, so the equality can fail, and foundGone
        // lets the country be decided again.
        if ((t.Points > 0 && t.Points == t.EnemyPoints) || foundGone) {
          found = FindInMinorCountry(*minor, false);
        }
      }
    } else if ((t.CityPorts > 0 && t.CityPorts == t.EnemyCityPorts) ||
               (t.CityPorts == 0 && t.Hexes > 0 && t.Hexes == t.EnemyHexes)) {
      // Cities and ports decide if there are any; a country with none falls when its counted hexes
      // are all in enemy hands, for example 12 of 12.
      found = FindInTerritory(X);
    }
    // A country held already by a power of the same side stays as it is.
    if (minor == nullptr && X.Conqueror != nullptr && found != kNoMajorPower) {
      const TMajorCountry* now = Major(found);
      // Clearing the finding keeps a change between powers of one side from counting as a
      // conquest.
      if (found == static_cast<std::uint8_t>(X.Conqueror->Value) ||
          (now != nullptr && now->Side() == X.Conqueror->Side())) {
        found = kNoMajorPower;
      }
    }
  }

  // 6. The Commonwealth falls with all six of its members.
  void FindCommonwealthConqueror() {
    TMajorCountry* commonwealth = c_.Major(TMajorCountries::mcCommonwealth);
    if (commonwealth == nullptr || !s_.setup.legalCountries.test(commonwealth->ID)) return;
    if (ConquerorOf(*commonwealth) != kNoMajorPower) return;
    TCounts tally{};
    int fallen = 0;
    for (TNamedCountry member : {TNamedCountry::ncAustralia, TNamedCountry::ncCanada, TNamedCountry::ncIndia,
                                 TNamedCountry::ncSouthAfrica, TNamedCountry::ncNewZealand,
                                 TNamedCountry::ncUnitedKingdom}) {
      const TGovernedArea* m = c_.Named(member);
      if (m == nullptr) continue;
      const std::uint8_t found = f_.ConquerorOf[m->ID];
      // A member counts as fallen if it was conquered before or has a conqueror in this search.
      if (found == kNoMajorPower && !m->Conquered()) continue;
      ++fallen;
      // Only members found in this search vote for the conqueror; those conquered earlier count
      // towards the six alone.
      if (!m->Conquered() && found != kNoMajorPower) ++tally[found];
    }
    // A member absent from the country list is not counted as fallen, so the total can't reach six
    // without it.
    if (fallen < 6) return;
    included_ = 0;
    // No garrison or last capture breaks a tie here: three members each for two powers leave the
    // Commonwealth without a conqueror.
    ConquerorOf(*commonwealth) = FindHigh(*commonwealth, tally);
  }

  // Limits only the plain minor country class, which must be a former territory or its own home
  // country; other classes pass.
  bool Considered(const TGovernedArea& X) const {
    const TMinorCountry* minor = X.AsMinorCountry();
    return !X.IsExactly(TCountryClass::MinorCountry) || (minor != nullptr && minor->WasTerritory()) ||
           X.HomeCountry() == &X;
  }

  // Y stands by X: a minor country aligned with it, or one of its own.
  bool HoldsOutFor(const TGovernedArea& X, const TGovernedArea& Y) const {
    if (Y.Conqueror != nullptr || f_.ConquerorOf[Y.ID] != kNoMajorPower) return false;
    if (!Y.IsExactly(TCountryClass::MinorCountry)) return false;
    if (const TMajorCountry* major = X.AsMajorCountry()) {
      // A minor country whose home is X doesn't count as an ally here; it may still hold out below
      // as one of X's own.
      if (Y.HomeCountry() != &X && AlignedOrPool(major->GetRelations(Y.ID))) return true;
    }
    // Members of the Commonwealth have no such relations of their own looked at, so the
    // Commonwealth's relations stand in for them.
    if (c_.CommonwealthMembers.test(X.ID)) {
      const TMajorCountry* commonwealth = c_.Major(TMajorCountries::mcCommonwealth);
      if (commonwealth != nullptr && AlignedOrPool(commonwealth->GetRelations(Y.ID))) return true;
    }
    if (Y.Parent() != &X || Y.Conquered()) return false;
    const TMajorCountry* vichy = c_.Major(TMajorCountries::mcVichyFrance);
    if (vichy == nullptr || !MajorInGame(vichy)) return true;
    const TRelations r = vichy->GetRelations(Y.ID);
    // With Vichy France in the game, one of X's own countries holds out only while Vichy is at war
    // with it or neutral towards it.
    return r == TRelations::crWar || r == TRelations::crNeutral;
  }

  // Finds whether some country holds out for X; for a reconquered X those
  // countries become neutral instead.
  bool AnyHoldsOut(TGovernedArea& X) {
    const TMinorCountry* minorX = X.AsMinorCountry();
    const bool reconquered = minorX != nullptr && minorX->Reconquered;
    for (int id = 0; id < Count(); ++id) {
      TGovernedArea* Y = InPlay(id);
      if (Y == nullptr || Y == &X || !HoldsOutFor(X, *Y)) continue;
      // Otherwise the loop goes on to the end, since several countries may have to become neutral,
      // and the answer is then false.
      if (!reconquered) return true;
      MakeNeutral(X, *Y->AsMinorCountry());
    }
    return false;
  }

  void MakeNeutral(const TGovernedArea& X, TMinorCountry& Y) {
    // Units leave the map and relations change: the garrisons are counted
    // as the map stood.
    CountAllGarrisons();
    for (std::int32_t i = 0; i < Y.CUnits().Count(); ++i) {
      const TUnit* unit = Y.CUnits().GetItem(i);
      if (unit->OnMap || unit->InProduction) PlaceUnitInForcePool(s_, *unit);
    }
    for (int mp = 0; mp < kMajorCountryCount; ++mp) {
      TMajorCountry* m = c_.Major(static_cast<TMajorCountries>(mp));
      if (MajorInGame(m)) m->SetRelations(Y.ID, TRelations::crNeutral);
    }
    ShowInformativeMessage(s_, "conquest.reconquered_neutral",
                           "Because " + X.Name() + " has been reconquered, " + Y.Name() +
                               " has become neutral to all major powers.");
  }

  // 7.
  void DecideComplete(TGovernedArea& X) {
    const std::uint8_t found = f_.ConquerorOf[X.ID];
    if (!Considered(X) || found == kNoMajorPower) return;
    // Asked before the outcome is known because, for a reconquered X, the call also makes its
    // supporters neutral. Moving it into a branch below would lose that effect.
    const bool holdsOut = AnyHoldsOut(X);
    const TMinorCountry* minor = X.AsMinorCountry();
    bool complete = false;
    if (IsCityPortLike(X) &&
        (X.Conqueror == nullptr || static_cast<std::uint8_t>(X.Conqueror->Value) != found)) {
      // For these countries a conqueror other than the present one is enough, whether or not
      // others hold out.
      complete = true;
    } else if (minor == nullptr || minor->CompletelyConquered) {
      complete = false;
    } else if (X.Parent() != &X) {
      // A minor country under another parent falls completely at once; one that is its own parent
      // lasts while some country holds out for it.
      complete = true;
    } else {
      complete = !holdsOut;
    }
    const TScenarioType scenario = s_.setup.scenario;
    // In these two scenarios a country holding out prevents complete conquest for the other kinds
    // as well.
    if ((scenario == TScenarioType::scFascistTide || scenario == TScenarioType::scDayOfInfamy) && holdsOut) {
      complete = false;
    }
    if (!complete) return;
    f_.ConqueredSet.set(X.ID);
    if (const TMajorCountry* major = X.AsMajorCountry()) {
      // From here on FindHigh passes over this power, and step 8 takes it out of the tallies.
      f_.CompletelyConqueredMPs |= Bit(static_cast<std::uint8_t>(major->Value));
    }
  }

  // 8.
  void DropConqueredPowersFromTallies() {
    for (int mp = 0; mp < kMajorCountryCount; ++mp) {
      const TMajorCountry* m = c_.Major(static_cast<TMajorCountries>(mp));
      if (!MajorInGame(m) || (!CompletelyGone(*m) && !m->Reconquered)) continue;
      const auto v = static_cast<std::size_t>(mp);
      // Remembered for garrisons not counted yet, which Garrison then clears as it counts them.
      droppedMPs_ |= Bit(static_cast<std::uint8_t>(mp));
      for (int id = 0; id < Count(); ++id) {
        const TGovernedArea* X = c_.AllCountries.GetItem(id);
        if (X == nullptr) continue;
        TConquestTally& t = f_.Tallies[static_cast<std::size_t>(id)];
        if (m->Side() != X->Side()) {
          // The enemy totals are reduced before the power's own counts are cleared below, as the
          // subtraction needs those. With 8 enemy points, 5 of them the dropped power's, 3 remain,
          // while Points stays at 8.
          t.EnemyCityPorts = static_cast<std::uint16_t>(t.EnemyCityPorts - t.CityPortsByMP[v]);
          t.EnemyPoints = static_cast<std::uint16_t>(t.EnemyPoints - t.PointsByMP[v]);
          t.EnemyHexes = static_cast<std::uint16_t>(t.EnemyHexes - t.HexesByMP[v]);
        }
        t.CityPortsByMP[v] = 0;
        t.PointsByMP[v] = 0;
        t.GarrisonByMP[v] = 0;
        t.HexesByMP[v] = 0;
      }
    }
  }

  // 9.
  void FindNewController(TGovernedArea& X) {
    TMinorCountry* minor = X.AsMinorCountry();
    // A country completely conquered in an earlier turn, or reconquered, gets no new controller
    // from this search.
    if (minor != nullptr && (minor->Reconquered || (minor->CompletelyConquered && !minor->ConqueredThisTurn))) {
      return;
    }
    if (!Considered(X)) return;
    const bool noConqueror = f_.ConquerorOf[X.ID] == kNoMajorPower;
    if (!IsCityPortLike(X)) {
      if (noConqueror && minor->Neutral()) return;
      // No test asks whether the enemy holds everything: the highest count wins, so a partly
      // occupied country can get a controller while it has no conqueror.
      f_.NewControllerOf[X.ID] = FindInMinorCountry(*minor, false);
    } else {
      // With no conqueror, an area whose parent is missing or on neither side is left as it is.
      if (noConqueror && (X.Parent() == nullptr || X.Parent()->Side() == TSides::sdNone)) return;
      f_.NewControllerOf[X.ID] = FindInTerritory(X);
    }
  }

  Session& s_;
  CountryState& c_;
  TConquestFindings& f_;
  // Both input and output of FindHigh: the powers still in the running, one bit each, with 0 for
  // no restriction. Clear it before a new decision, or the last one's candidates carry over.
  std::uint16_t included_ = 0;
  // The stacks of the tallied hexes by country id, grouped when a garrison
  // is first asked for (garrisonStart_[id] is where id's begin).
  std::vector<std::pair<std::uint8_t, const TMapStack*>> garrisonStacks_;
  std::vector<std::uint32_t> garrisonStart_;
  // The countries whose garrison numbers in the tallies are final, apart from later drops.
  TCountrySet garrisonCounted_;
  // The major powers taken out of every tally.
  std::uint16_t droppedMPs_ = 0;
};

}  // namespace

void CalculateConquered(Session& session, TConquestFindings& Findings) {
  // Without countries or a map the findings are not even emptied, so the caller's earlier values
  // remain.
  if (!session.countries || !session.map) return;
  TConquestSearch(session, Findings).Run();
}

}  // namespace veltrana
