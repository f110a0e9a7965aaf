#pragma once
// A naval combat: the combat in one sea area between the units of both sides
// at sea in its boxes, with who initiated it, who leads each side, the
// searches and their outcome, the sections taking part, the committed
// submarines, the current round's type and the factor totals by side. The
// list holds the combats that can still be fought in the current naval combat
// phase, sorted by sea area, at most one per sea area. Its units are the sea
// area's stack; the tests below (which units take part, which side has
// bombers, fighters, ships, submarines, who leads a side) are the vocabulary
// the naval combat steps and dialogs share.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "countries/country_types.h"
#include "tables/sides.h"

namespace veltrana {

class Session;
class TMajorCountry;
class TSeaArea;
class TUnit;
class TUnitStack;

enum class TNavalCombatType : std::uint8_t { ncNone, ncAir, ncSub, ncSurface };

// Arrays by side are indexed by TSides::sdAxis (0) and sdAllied (1).
using TBySide = std::array<std::uint16_t, 2>;

class TNavalCombatHex {
 public:
  // A combat after a naval interception keeps, for the side opposed to the
  // moving stack, the interceptor's commitment and its search roll.
  TNavalCombatHex(Session& session, TSeaArea* NCSeaArea, bool ISubsCommitted, std::uint8_t IRoll);
  // A combat as a saved game holds it, every field then read in.
  explicit TNavalCombatHex(TSeaArea* NCSeaArea) : NCHSeaArea(NCSeaArea) {}

  TSeaArea* NCHSeaArea = nullptr;  // not owned
  bool FactorsComputed = false;
  TCountrySet CombatCountries;
  bool SubDecidersDetermined = false;
  std::array<bool, 2> SubsAsked{};
  std::array<bool, 2> SubsCommitted{};
  TBySide Ships{};
  TBySide SurfaceFactors{};
  TBySide ASWFactors{};
  TBySide ASWShips{};
  TBySide SearchRoll{};
  std::array<std::int16_t, 2> SearchRollModifier{};
  TSides NCInitiatingSide = TSides::sdAxis;
  TSides NCNonInitiatingSide = TSides::sdAllied;
  TSides WinningSide = TSides::sdAxis;
  TSides LosingSide = TSides::sdAllied;
  TMajorCountry* AttLeader = nullptr;
  TMajorCountry* DefLeader = nullptr;
  TMajorCountry* ActiveLeader = nullptr;
  bool AFound = false;
  bool DFound = false;
  // Bit n for sea-box section n.
  std::array<std::uint8_t, 2> IncludedSections{};
  std::uint8_t CombatTypeDecisionPoint = 0;
  TNavalCombatType CombatType = TNavalCombatType::ncNone;
  std::uint16_t CombatRound = 1;
  bool AlreadyAborting = false;

  TUnitStack* NCHStack() const;
  // The Axis section-0 box of the sea area: keys the combat's surprise hex.
  std::uint32_t Location() const;

  bool UnitIncluded(const Session& session, TSides ISide, const TUnit& U, bool CheckSection,
                    bool CheckCommit) const;
  bool ShipIncluded(const Session& session, TSides ISide, const TUnit& U, bool CheckSection,
                    bool CheckCommit) const;
  bool AnyShips(const Session& session, TSides SSide) const;
  bool AnySubs(const Session& session, TSides SSide, bool CheckSection, bool CheckCommit) const;
  bool AnyBombers(const Session& session, TSides BSide) const;
  bool AnyFighters(const Session& session, TSides BSide) const;
  // Whether the firing side (by the current subphase) has anti-aircraft
  // fire at the combat's location.
  bool AnyAAFiringUnits(Session& session) const;
  bool NoCommittedUnits(const Session& session, TSides CSide) const;
  bool LegalCombatType(const Session& session, TSides ISide, TNavalCombatType CType) const;
  void ActivateBombers(Session& session);
  void BuildCombatCountries(const Session& session);
  void ComputeFactors(const Session& session);
  TMajorCountry* SideLeader(const Session& session, TSides SideIn, bool ActionType) const;
  // The surprise points of the winning side; with no major power to name
  // for the winner's units the winner is the side's leader, and with none
  // of those no points are won.
  std::uint8_t SurprisePointsCalc(const Session& session, TMajorCountry*& WinningCountry,
                                  std::int32_t& SurpriseAx, std::int32_t& SurpriseAl) const;
  std::int32_t SideSurpriseNumber(const Session& session, TSides S) const;

  // The state after the selection dialog refreshes its list.
  void Reset(const Session& session);

  // A unit takes part in the scans unless the return-to-base phases leave
  // it out (not staying at sea, not on the move).
  static bool Present(const Session& session, const TUnit& U);
};

class TNavalCombatHexList {
 public:
  std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
  TNavalCombatHex* GetItem(std::int32_t Index) const {
    return Index >= 0 && Index < Count() ? items_[static_cast<std::size_t>(Index)].get() : nullptr;
  }
  // Adds in sea-area order; a sea area that has a combat already keeps it
  // (the new one is dropped). Answers the index of the area's combat.
  std::int32_t Add(std::unique_ptr<TNavalCombatHex> Combat);
  bool Search(const TSeaArea* SA, std::int32_t& Index, TNavalCombatHex*& CR) const;
  void Delete(std::int32_t Index);
  void Clear() { items_.clear(); }

 private:
  std::vector<std::unique_ptr<TNavalCombatHex>> items_;
};

// The game's current combat (CurrNavalCombatID in the list), or null.
TNavalCombatHex* CurrNavalCombat(const Session& session);
// The sea area of the current combat; -1 while there is none.
std::int32_t CurrNavalCombatSeaArea(const Session& session);

}  // namespace veltrana
