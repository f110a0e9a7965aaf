#pragma once
// A scripted player at the computers of a two-computer game: the set-up by
// the player's own clicks on the tray shown at a computer (a unit taken into
// hand, then a press on a hex where it may be set up), End Phase with its
// question answered, and the stepping of both computers until they stand
// still. Its choices of hex come from a seeded generator, so a run that parts
// the computers is replayed from its seed; it picks only hexes the rules
// offer (the set-up query of the unit in hand), never sets state by hand.

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/lend_lease_air_form.h"
#include "game/krov_game.h"
#include "movement/move_control.h"
#include "movement/move_execution.h"
#include "units/move_results.h"
#include "units/moving_stack.h"
#include "units/unit_locations.h"
#include "savegame/saved_game.h"
#include "game/setup_groups.h"
#include "game/setup_location.h"
#include "game/setup_tray.h"
#include "support/shared_game_text.h"
#include "support/text_difference.h"
#include "support/two_computers.h"
#include "ui/end_phase.h"
#include "game/phase_control.h"
#include "units/land_unit.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"
#include "world/site.h"

namespace veltrana::testing {

// Both computers have applied every line the other sent and taken the
// phase changes left pending; their games are compared (the saved games'
// first difference tells where they part).
inline void ExpectComputersAlike(TwoComputers& tc, const std::string& when) {
  tc.Settle();
  for (int i = 0; i < 100 && (TwoComputers::ChangePending(tc.a) || TwoComputers::ChangePending(tc.b)); ++i) {
    if (TwoComputers::ChangePending(tc.b)) TwoComputers::Step(tc.b);
    if (TwoComputers::ChangePending(tc.a)) TwoComputers::Step(tc.a);
    tc.Settle();
  }
  EXPECT_EQ(TwoComputers::Digest(tc.a), TwoComputers::Digest(tc.b))
      << when << FirstDifference(SharedTextOf(tc.a), SharedTextOf(tc.b), "a", "b");
}

// Both computers step until Done holds; false when it never did.
template <class Done>
bool StepBothUntil(TwoComputers& tc, Done&& done, int steps = 2000) {
  for (int i = 0; i < steps; ++i) {
    if (done()) return true;
    TwoComputers::Step(tc.b);
    TwoComputers::Step(tc.a);
  }
  return done();
}

// The hexes within Radius of Centre, nearest first.
inline std::vector<TSmallPoint> HexesAround(TSmallPoint Centre, int Radius) {
  std::vector<TSmallPoint> hexes{Centre};
  // The map's hexes listed so far (a neighbour is always on the map).
  std::vector<bool> seen(static_cast<std::size_t>(kMapColumns) * kMapRows, false);
  const auto cell = [](TSmallPoint hex) {
    return static_cast<std::size_t>(hex.y) * kMapColumns + static_cast<std::size_t>(hex.x);
  };
  if (Centre.x >= 0 && Centre.x < kMapColumns && Centre.y >= 0 && Centre.y < kMapRows)
    seen[cell(Centre)] = true;
  const auto seenBefore = [&](TSmallPoint hex) {
    if (seen[cell(hex)]) return true;
    seen[cell(hex)] = true;
    return false;
  };
  for (std::size_t from = 0, ring = 1; ring <= static_cast<std::size_t>(Radius); ++ring) {
    const std::size_t end = hexes.size();
    for (; from < end; ++from) {
      for (THexsideRange side = 0; side < 6; ++side) {
        TSmallPoint next;
        if (TMap::AdjacentHexLegal(hexes[from].x, hexes[from].y, side, next) && !seenBefore(next)) {
          hexes.push_back(next);
        }
      }
    }
  }
  return hexes;
}

// Every city of the world.
inline std::vector<TSmallPoint> WorldCities(Session& s) {
  std::vector<TSmallPoint> hexes;
  const TSiteList& cities = s.map->CityList();
  for (std::int32_t i = 0; i < cities.Count(); ++i) {
    if (const TSite* city = cities.GetItem(i)) hexes.push_back(city->Location);
  }
  return hexes;
}

// The player at computer c answers the set-up's questions that let the game
// go on: the trade default, Siberians or liners left unswapped, the
// Marshalls militarized, each "Continue anyway?" with yes, and the air
// stacking bonus of the units in a hex used.
inline void AnswerAsAPlayer(Computer& c) {
  c.messages().player = [](std::string_view id,
                           std::string_view) -> std::optional<platform::YesNoCancel> {
    for (const char* going : {phase_control_ids::kTradeDefault, phase_control_ids::kSiberiansLeft,
                              phase_control_ids::kLinersLeft, phase_control_ids::kMarshalls,
                              "move.use_air_stacking_bonus"}) {
      if (id == going) return platform::YesNoCancel::Yes;
    }
    return std::nullopt;
  };
  // A ship set up at sea goes to the sea area's lowest section box.
  c.messages().numberPlayer = [](std::string_view id, const platform::Messages::NumberRequest& request)
      -> std::optional<std::optional<int>> {
    if (id == "move.choose_section_box") return std::optional<int>(request.low);
    return std::nullopt;
  };
}

// The lend-lease air dialog open on a computer, if any.
inline std::shared_ptr<TLendLeaseAirForm> ShownLendLeaseDialogOf(Computer& c) {
  return c.session.view.lendLeaseAirForm;
}

// The tray shown on a computer, if any.
inline TSetupForm* ShownTrayOf(Computer& c) {
  TSetupForm* tray = SetupFormOf(c.session);
  return tray != nullptr && tray->Visible ? tray : nullptr;
}

// The Soviet player's start line (Barbarossa and Lebensraum): each corps or
// army goes to the front (German or Rumanian) that holds fewer of them so
// far, on a Soviet hex that lies on that front alone, as the start-line rule
// itself reads the hexes (the other front, then a city, when no hex of it
// takes the unit); everything else goes to the cities.
class SovietStartLine {
 public:
  static bool CorpsOrArmy(const TUnit& unit) {
    const auto* land = dynamic_cast<const TLandUnit*>(&unit);
    return land != nullptr && !land->IsDivision();
  }
  std::vector<TSmallPoint> operator()(Session& s, const TUnit& unit) {
    if (!CorpsOrArmy(unit)) return WorldCities(s);
    if (german_.empty()) Gather(s);
    const bool toGermans = onGermanFront_ <= onRumanianFront_;
    std::vector<TSmallPoint> hexes = toGermans ? german_ : rumanian_;
    for (const auto& more : {toGermans ? rumanian_ : german_, WorldCities(s)}) {
      hexes.insert(hexes.end(), more.begin(), more.end());
    }
    return hexes;
  }
  void Dropped(Session& s, const TUnit& unit) {
    if (!CorpsOrArmy(unit)) return;
    const TStartLineFronts fronts = USSRStartLineFronts(s, unit.Column(), unit.Row());
    onGermanFront_ += fronts.German ? 1 : 0;
    onRumanianFront_ += fronts.Rumanian ? 1 : 0;
  }
  int OnGermanFront() const { return onGermanFront_; }
  int OnRumanianFront() const { return onRumanianFront_; }

 private:
  void Gather(Session& s) {
    const TMajorCountry* ussr = s.countries->Major(TMajorCountries::mcUSSR);
    for (std::int16_t row = 0; row < kMapRows; ++row) {
      for (std::int16_t column = 0; column < kMapColumns; ++column) {
        if (s.map->GetHexControlMajorCountry(column, row) != ussr) continue;
        const TStartLineFronts fronts = USSRStartLineFronts(s, column, row);
        if (fronts.German == fronts.Rumanian) continue;
        (fronts.German ? german_ : rumanian_).push_back(TSmallPoint{column, row});
      }
    }
  }
  std::vector<TSmallPoint> german_;
  std::vector<TSmallPoint> rumanian_;
  int onGermanFront_ = 0;
  int onRumanianFront_ = 0;
};

// Where a player presses for a unit in hand, in the order tried (before the
// player's own search of the group's surroundings and the whole map).
using SetupHexes = std::function<std::vector<TSmallPoint>(Session&, const TUnit&)>;
// Hears of each unit set up.
using SetupDropped = std::function<void(Session&, const TUnit&)>;

class ScriptedSetupPlayer {
 public:
  explicit ScriptedSetupPlayer(std::uint32_t seed) : dice_(seed) {}

  // Where the player presses first for a unit in hand, before the hexes
  // the scenario's set-up rules make it prefer (none when empty).
  SetupHexes first;

  // A unit the player found no hex for: what the set-up rules and the move
  // answer at its group's centre, and what the tray last said.
  struct Unplaced {
    const TUnit* unit = nullptr;
    bool inHand = false;
    TMoveResult setup = TMoveResult::mvOK;
    TMoveResult move = TMoveResult::mvOK;
    std::string text;
  };
  struct Outcome {
    std::vector<const TUnit*> placed;
    std::vector<Unplaced> unplaced;
  };

  // The player at computer c takes the tray's units into hand, one line at a
  // time (clicked until the unit is in hand), and presses a hex that takes
  // it: one of those Where gives first, else one chosen by the dice among
  // the hexes near the group's centre that the set-up query allows, else
  // among such hexes anywhere on the map. After each drop the other computer
  // applies what it received and, with compareEachDrop, the games are
  // compared. At most wanted units.
  Outcome PlaceTray(TwoComputers& tc, Computer& c, std::size_t wanted = 100000,
                    const SetupHexes& where = {}, const SetupDropped& dropped = {},
                    bool compareEachDrop = true) {
    Session& s = c.session;
    Outcome outcome;
    std::set<const TUnit*> tried;
    for (int guard = 0; guard < 5000 && outcome.placed.size() < wanted; ++guard) {
      SessionScope scope(s);
      TSetupForm* tray = SetupFormOf(s);
      if (tray == nullptr) break;
      Pick pick = NextUnit(*tray, tried);
      if (pick.unit == nullptr) break;
      TUnit* unit = pick.unit;
      tried.insert(unit);
      for (int click = 0; click < 3 && !unit->OnTheMove; ++click) {
        if (pick.air) {
          // An undecided air unit taking one of its group's last slot of its
          // kind asks first; the player confirms.
          if (unit->SetupStatus() == 1 && tray->AirSlotCounts(*unit).first < 2) {
            c.messages().ExpectYesNo("setup.last_air_slot", true);
          }
          tray->AirViewerClick(pick.line, false);
        } else {
          tray->LandNavalViewerClick(pick.line, false);
        }
      }
      if (!unit->OnTheMove) {
        outcome.unplaced.push_back(
            {unit, false, TMoveResult::mvOK, TMoveResult::mvOK,
             unit->ViewName() + ": not taken into hand" + LastMessage(c)});
        continue;
      }
      const SetupHexes own = [this](Session& session, const TUnit& u) {
        std::vector<TSmallPoint> hexes = first ? first(session, u) : std::vector<TSmallPoint>{};
        const std::vector<TSmallPoint> preferred = Preferred(session, u);
        hexes.insert(hexes.end(), preferred.begin(), preferred.end());
        return hexes;
      };
      if (!Drop(s, *unit, pick.centre, where ? where : own)) {
        Unplaced refusal = Refusal(s, pick.centre);
        CancelStackMove(s);
        refusal.unit = unit;
        refusal.text = unit->ViewName() + " of \"" + pick.group + "\": no hex takes it" + refusal.text +
                       LastMessage(c);
        outcome.unplaced.push_back(refusal);
        continue;
      }
      if (dropped) dropped(s, *unit);
      if (!where && SovietStartLineHolds(s)) soviets_.Dropped(s, *unit);
      outcome.placed.push_back(unit);
      if (compareEachDrop) ExpectComputersAlike(tc, "after " + unit->GetName() + " was dropped");
    }
    return outcome;
  }

  // End Phase as the power whose tray is shown, the player answering yes.
  static void EndSetUp(Computer& c) {
    SessionScope scope(c.session);
    c.messages().ExpectYesNo(end_phase_ids::kDoneSettingUp, true);
    ADoneCountryExecute(c.session);
    EXPECT_EQ(c.messages().PendingAnswers(), 0u) << "End Phase did not ask" << LastMessage(c);
  }

 private:
  struct Pick {
    TUnit* unit = nullptr;
    std::int32_t line = -1;
    bool air = false;
    TSmallPoint centre = kNoHex;
    std::string group;
  };

  // How few hexes a group's location leaves, as a player reads its caption:
  // a single city or hex (0), a hex's surroundings or a sea area's ports
  // (1), anything wider (2).
  static int Narrowness(const TSetupLocation& Loc) {
    using enum TSetupLocationType;
    if (Loc.LType == lSpecificHex) return 0;
    if (Loc.LType == lCountryCity && Loc.CountryCount == 0 && !Loc.CityName.empty()) return 0;
    if (Loc.LType == lWarlordHex || Loc.LType == lPorts) return 1;
    return 2;
  }

  // The tray's groups, those bound to the fewest hexes first (so the units
  // that have only one place take it before others fill it), else in the
  // tray's order.
  static std::vector<std::int32_t> GroupsNarrowestFirst(TSetupForm& tray) {
    std::vector<std::pair<int, std::int32_t>> ranked;
    for (std::int32_t group = 0; group < static_cast<std::int32_t>(tray.Groups.size()); ++group) {
      tray.GroupsClick(group);
      const TSetupStack* stack = tray.SelectedGroup();
      ranked.emplace_back(stack != nullptr ? Narrowness(stack->Loc) : 2, group);
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<std::int32_t> groups;
    for (const auto& [narrowness, group] : ranked) groups.push_back(group);
    return groups;
  }

  // The first unit not tried yet, group by group (the narrowest first),
  // under both of the tray's land and naval views, then its air units.
  static Pick NextUnit(TSetupForm& tray, const std::set<const TUnit*>& tried) {
    Pick pick;
    // Ships that may only be set up in port come before those that may also
    // be set up at sea, so the ports are not filled by the others first.
    const auto take = [&](const TTrayList& list, bool inAir) {
      for (const bool portOnly : {true, false}) {
        for (std::int32_t l = 0; pick.unit == nullptr && l < list.Count(); ++l) {
          TUnit* u = list.Unit(l);
          if (u != nullptr && !tried.contains(u) &&
              (!portOnly || (u->IsNavalUnit() && !u->CanSetupAtSea()))) {
            pick.unit = u;
            pick.line = l;
            pick.air = inAir;
          }
        }
      }
    };
    for (const std::int32_t group : GroupsNarrowestFirst(tray)) {
      if (pick.unit != nullptr) break;
      tray.GroupsClick(group);
      take(tray.LandNavalViewer, false);
      if (pick.unit == nullptr) {
        tray.ButLandNavalClick();
        take(tray.LandNavalViewer, false);
      }
      take(tray.AirViewer, true);
      if (pick.unit != nullptr && tray.SelectedGroup() != nullptr) {
        pick.centre = tray.SelectedGroup()->CenterMapHex(true);
      }
      if (pick.unit != nullptr && group < static_cast<std::int32_t>(tray.Groups.size())) {
        pick.group = tray.Groups[static_cast<std::size_t>(group)];
      }
    }
    return pick;
  }

  static TMajorCountries LocalPower(Session& s) {
    const TMajorCountry* local = s.Game()->LocalMajorPower();
    return local != nullptr ? local->Value : TMajorCountries::mcVichyFrance;
  }
  static bool SovietStartLineHolds(Session& s) {
    using enum TScenarioType;
    return (s.setup.scenario == scBarbarossa || s.setup.scenario == scLebensraum) &&
           LocalPower(s) == TMajorCountries::mcUSSR;
  }
  static bool GermanSovietStartLineHolds(Session& s) {
    using enum TScenarioType;
    const TScenarioType sc = s.setup.scenario;
    const TMajorCountries mc = LocalPower(s);
    return (sc == scWakingGiant || sc == scBruteForce || sc == scDarkness ||
            sc == scDeclineAndFall) &&
           (mc == TMajorCountries::mcGermany || mc == TMajorCountries::mcUSSR);
  }

  // The hexes the player presses first, by the set-up rules of the
  // scenario: the Soviet start line; beside the other power's start line
  // hexes that no land unit guards yet, those the unit in hand may take
  // that guard the most such hexes first (a greedy cover of the line).
  std::vector<TSmallPoint> Preferred(Session& s, const TUnit& unit) {
    if (SovietStartLineHolds(s)) return soviets_(s, unit);
    std::vector<TSmallPoint> hexes;
    if (GermanSovietStartLineHolds(s) && unit.IsLandUnit() && unit.UnitType() < TUnitType::utSupply) {
      std::map<std::pair<int, int>, int> guarding;
      for (const TSmallPoint open : UnguardedStartLineHexes(s, LocalPower(s))) {
        for (THexsideRange side = 0; side < 6; ++side) {
          TSmallPoint next;
          if (TMap::AdjacentHexLegal(open.x, open.y, side, next)) ++guarding[{next.x, next.y}];
        }
      }
      std::vector<std::pair<int, TSmallPoint>> ranked;
      for (const auto& [at, count] : guarding) {
        const TSmallPoint hex{static_cast<std::int16_t>(at.first), static_cast<std::int16_t>(at.second)};
        if (Allowed(s, hex)) ranked.emplace_back(count, hex);
      }
      std::stable_sort(ranked.begin(), ranked.end(),
                       [](const auto& x, const auto& y) { return x.first > y.first; });
      for (const auto& [count, hex] : ranked) hexes.push_back(hex);
    }
    return hexes;
  }

  // Presses hexes for the unit in hand until it is on the map.
  bool Drop(Session& s, TUnit& unit, TSmallPoint centre, const SetupHexes& where) {
    TMoveKeys keys;
    keys.ShiftState = TMoveKeys::kLeftButton;
    const auto press = [&](TSmallPoint hex) {
      PressMoveTo(s, hex.x, hex.y, keys);
      return unit.OnMap;
    };
    if (where) {
      for (const TSmallPoint hex : where(s, unit)) {
        if (press(hex)) return true;
      }
    }
    // The hexes the set-up query allows: near the group's centre, else
    // anywhere; the dice choose among them.
    std::vector<TSmallPoint> near;
    if (centre != kNoHex) near = HexesAround(centre, 8);
    for (int round = 0; round < 2; ++round) {
      std::vector<TSmallPoint> allowed;
      if (round == 0) {
        for (const TSmallPoint hex : near) {
          if (Allowed(s, hex)) allowed.push_back(hex);
        }
      } else {
        for (std::int16_t row = 0; row < kMapRows; ++row) {
          for (std::int16_t column = 0; column < kMapColumns; ++column) {
            if (Allowed(s, TSmallPoint{column, row})) allowed.push_back(TSmallPoint{column, row});
          }
        }
      }
      std::shuffle(allowed.begin(), allowed.end(), dice_);
      // Ships go to port first: at sea they must reach a port to return to.
      if (unit.IsNavalUnit()) {
        std::stable_partition(allowed.begin(), allowed.end(),
                              [&](TSmallPoint hex) { return !s.map->SeaHex(hex.x, hex.y); });
      }
      for (const TSmallPoint hex : allowed) {
        if (press(hex)) return true;
      }
    }
    return false;
  }

  static bool Allowed(Session& s, TSmallPoint hex) {
    const TMovingStack* moving = s.unitStacks ? s.unitStacks->MovingStack.get() : nullptr;
    return moving != nullptr && moving->CanSetup(hex.x, hex.y) == TMoveResult::mvOK;
  }

  // What the set-up rules answer for the unit in hand at its group's centre.
  static Unplaced Refusal(Session& s, TSmallPoint centre) {
    Unplaced refusal;
    refusal.inHand = true;
    const TMovingStack* moving = s.unitStacks ? s.unitStacks->MovingStack.get() : nullptr;
    if (moving == nullptr || centre == kNoHex) return refusal;
    TMovingStack& stack = *s.unitStacks->MovingStack;
    bool disrupt = false;
    TMoveKeys keys;
    refusal.move =
        stack.CanMoveTo(MapLocationFullForSideXY(stack.Side(), centre.x, centre.y), disrupt, true, keys);
    refusal.setup = moving->CanSetup(centre.x, centre.y);
    refusal.text = " (at " + std::to_string(centre.y) + ", " + std::to_string(centre.x) +
                   " the set-up rules answer " + std::to_string(static_cast<int>(refusal.setup)) +
                   ", the move " + std::to_string(static_cast<int>(refusal.move)) + ")";
    return refusal;
  }

  static std::string LastMessage(Computer& c) {
    const auto& shown = c.messages().Shown();
    return shown.empty() ? std::string() : " (\"" + shown.back().text + "\")";
  }

  std::mt19937 dice_;
  SovietStartLine soviets_;
};

}  // namespace veltrana::testing
