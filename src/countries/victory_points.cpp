/*
 * Counts victory points for major powers and players and turns the result into rankings, rows and
 * texts. CountVictoryPoints runs a Counter once over the map, which adds up whole units of a
 * victory point, kVictoryPointUnit to the point, and collects a line per scored place. RankVictory
 * and VictoryPlayerRows read that finished count, and StoreVictoryPoints alone writes it back to
 * the players. Guadalcanal and Barbarossa have scoring rules of their own; the other scenarios
 * score the map's objective list.
 */
#include "countries/victory_points.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/major_power_names.h"
#include "countries/minor_country.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/session.h"
#include "units/unit_location_text.h"
#include "world/game_res.h"
#include "world/map.h"
#include "world/named_places.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;

// The eight Barbarossa objectives (column, row).
constexpr std::array<TSmallPoint, 8> kBarbarossaObjectives{{
    {48, 37}, {52, 37}, {61, 43}, {46, 50}, {57, 52}, {42, 57}, {45, 58}, {52, 61}}};

// Objectives that score nothing in the Fascist Tide scenario. ScoreObjective compares hexes by
// looking each name up among the map's named places, so the spelling, accents included, has to
// match theirs.
constexpr std::array<std::string_view, 16> kFascistTideSkipped{
    "Aden",      "Calcutta", "Canberra", "Colombo", "Delhi",    "Diégo Suarez",
    "Dutch Harbor", "Honolulu", "Pago Pago", "Rabaul", "Riyadh", "Sverdlovsk",
    "Taihoku",   "Teheran",  "Wellington", "Vladivostok"};
constexpr std::array<std::string_view, 13> kDayOfInfamySkipped{
    "Amsterdam", "Baghdad", "Birmingham", "Cape Town", "Dakar",  "Gibraltar", "Kiev",
    "Leningrad", "London",  "Marseilles", "Moscow",    "Paris", "Suez"};

std::string FormatVP(double Value) {
  char text[64];
  // Prints whole numbers without a decimal point and fractions as short as they go: 3 gives "3"
  // and 2.5 gives "2.5".
  std::snprintf(text, sizeof text, "%.15g", Value);
  return text;
}

// Totals are turned into fractions only here, for display and storage. Sums and comparisons stay
// in whole units, so equal scores compare as exactly equal.
double Points(std::int64_t Units) {
  return static_cast<double>(Units) / static_cast<double>(kVictoryPointUnit);
}

// The power with the lowest number in the set; an empty set gives Germany.
MC FirstOf(TMajorCountrySet Set) {
  for (int m = 0; m < kMajorCountryCount; ++m) {
    if (InMajorSet(Set, static_cast<MC>(m))) return static_cast<MC>(m);
  }
  return MC::mcGermany;
}

int SetCount(TMajorCountrySet Set) {
  int count = 0;
  for (int m = 0; m < kMajorCountryCount; ++m) count += InMajorSet(Set, static_cast<MC>(m)) ? 1 : 0;
  return count;
}

bool IsPlace(const TMap& map, TSmallPoint Hex, std::string_view Name) {
  // Without named places nothing matches, and so no objective is skipped by name.
  if (map.NamedPlaces == nullptr) return false;
  return map.NamedPlaces->Of(Name) == Hex;
}

// Lives for a single count. Credit and AddLine are separate on purpose: points can be credited
// without a line in the list, and a line adds no points itself.
class Counter {
 public:
  Counter(const Session& session, TVictoryCount& Count)
      : session_(session),
        count_(Count),
        map_(*session.map),
        countries_(*session.countries),
        scenario_(session.setup.scenario) {
    const TPlayerTable* players = session.players.get();
    // One total per player, in the order of the player table, which is what lets AddToPlayer use
    // the table's index.
    count_.PlayerPoints.assign(players != nullptr ? static_cast<std::size_t>(players->Count()) : 0,
                               0);
    // A copy, so taking countries out for Barbarossa leaves the session's set-up as it was.
    // ScoreObjective passes over objectives whose home country is not in this set.
    scenarioCountries_ = session.setup.legalCountries;
    if (scenario_ == TScenarioType::scBarbarossa) {
      for (TNamedCountry nc : {TNamedCountry::ncYugoslavia, TNamedCountry::ncBulgaria}) {
        if (const TGovernedArea* c = countries_.Named(nc)) scenarioCountries_.reset(c->ID);
      }
    }
    const TKROVGame* game = session.Game();
    // Once a side has an automatic victory, ScoreObjective gives points to powers of that side
    // alone.
    automaticSide_ = game != nullptr ? game->Political.AutomaticVictorySide : TSides::sdNone;
  }

  void Run() {
    if (scenario_ == TScenarioType::scGuadalcanal) {
      // Guadalcanal scores changes of side instead of possession, and leaves out the Brazil and
      // Mexico deduction.
      Guadalcanal();
      return;
    }
    const TMajorCountry* us = countries_.Major(MC::mcUnitedStates);
    const TGovernedArea* brazil = countries_.Named(TNamedCountry::ncBrazil);
    const TGovernedArea* mexico = countries_.Named(TNamedCountry::ncMexico);
    auto commands = [us](const TGovernedArea* c) {
      if (c == nullptr) return false;
      // Reads us without a check of its own, so the null test in the condition below has to come
      // before the calls.
      const TRelations r = us->GetRelations(c->ID);
      return r == TRelations::crAligned || r == TRelations::crForcePool;
    };
    // Holds only if the United States is played and has both countries aligned or in its force
    // pool; one of the two is not enough.
    count_.BrazilMexico = us != nullptr && us->Player != nullptr && commands(brazil) && commands(mexico);
    if (scenario_ != TScenarioType::scBarbarossa) {
      for (std::int32_t i = 0; i < map_.FObjectiveList.Count(); ++i) {
        ScoreObjective(*map_.FObjectiveList.GetItem(i));
      }
    } else {
      Barbarossa();
    }
    if (count_.BrazilMexico) {
      // Both countries together cost the United States one point, taken from the power and from
      // its player so that the two totals keep in step.
      count_.MajorPowerPoints[static_cast<std::size_t>(MC::mcUnitedStates)] -= kVictoryPointUnit;
      AddToPlayer(us->Player, -kVictoryPointUnit);
    }
  }

 private:
  void AddToPlayer(const TPlayer* Player, std::int64_t Units) {
    if (Player == nullptr || session_.players == nullptr) return;
    const std::int32_t index = session_.players->IndexOfPlayer(Player);
    // A player missing from the table is ignored, as is a power that nobody plays.
    if (index >= 0) count_.PlayerPoints[static_cast<std::size_t>(index)] += Units;
  }

  void Credit(const TMajorCountry& MP, std::int64_t Units) {
    // The power's total grows even when no player stands behind it.
    count_.MajorPowerPoints[static_cast<std::size_t>(MP.Value)] += Units;
    AddToPlayer(MP.Player, Units);
  }

  void AddLine(TSmallPoint Hex, int Value, bool Nearest, TMajorCountrySet Owners) {
    TVictoryHex line;
    line.Location = Hex;
    line.Value = Value;
    line.NearestOwner = Nearest;
    line.OwningMPs = Owners;
    // The first owner decides the line's colour and its place when the list is sorted by major
    // power.
    line.FirstMP = FirstOf(Owners);
    line.Name = HexPlaceNameWithCountry(Hex);
    count_.Lines.push_back(std::move(line));
  }

  bool SovietHex(TSmallPoint Hex) const {
    // Ukraine, Bessarabia and Karelia count as Soviet along with the USSR itself; a hex without a
    // country does not.
    const TGovernedArea* c = map_.GetHexCountryHex(Hex);
    if (c == nullptr) return false;
    if (countries_.Is(c, MC::mcUSSR)) return true;
    return countries_.Is(c, TNamedCountry::ncUkraine) ||
           countries_.Is(c, TNamedCountry::ncBessarabia) ||
           countries_.Is(c, TNamedCountry::ncKarelia);
  }

  void ScoreObjective(const TSite& Site) {
    const TSmallPoint hex = Site.Location;
    const TGovernedArea* home = map_.GetHexHomeCountry(hex.x, hex.y);
    if (home == nullptr || !scenarioCountries_.test(home->ID)) return;
    bool lined = true;
    if (scenario_ == TScenarioType::scBarbarossa) {
      // Soviet objectives are credited here but not listed, because Barbarossa adds the lines for
      // Soviet cities itself.
      lined = !SovietHex(hex);
    } else if (scenario_ == TScenarioType::scFascistTide) {
      for (std::string_view name : kFascistTideSkipped) {
        if (IsPlace(map_, hex, name)) return;
      }
    } else if (scenario_ == TScenarioType::scDayOfInfamy) {
      for (std::string_view name : kDayOfInfamySkipped) {
        if (IsPlace(map_, hex, name)) return;
      }
    }
    // An objective in a city is held as its city is: a change of control
    // gives the city site the new owner and leaves the objective's as it
    // was, and a new or restored game gives owners to the cities only.
    const TSite* city = map_.CityList().Search(hex.x, hex.y);
    const TMajorCountry* owner =
        city != nullptr && city->Owner() != nullptr ? city->Owner() : Site.Owner();
    // The owner scores only if somebody plays it and, after an automatic victory, if it is on the
    // winning side. Otherwise the nearest capital decides: with the Axis as that side, an
    // objective held by the Commonwealth goes to the nearest Axis capital.
    if (owner != nullptr && owner->Player != nullptr &&
        (automaticSide_ == TSides::sdNone || owner->Side() == automaticSide_)) {
      Credit(*owner, kVictoryPointUnit);
      if (lined) AddLine(hex, 1, false, MajorSetOf(owner->Value));
      return;
    }
    // By nearest capital.
    const TMajorCountrySet legal = session_.setup.currentScenario.StartingLegalMajorCountries;
    // Larger than the distances it is compared with need to be, so the first capital nearer than
    // this replaces it.
    std::uint32_t nearestDistance = 10000;
    TMajorCountrySet nearest = 0;
    for (int m = 0; m < kMajorCountryCount; ++m) {
      const MC mc = static_cast<MC>(m);
      // Goes by the powers legal at the scenario's start and does not ask whether somebody plays
      // them.
      if (!InMajorSet(legal, mc)) continue;
      const TMajorCountry* mp = countries_.Major(mc);
      if (mp == nullptr) continue;
      if (automaticSide_ != TSides::sdNone && mp->Side() != automaticSide_) continue;
      std::vector<TSmallPoint> capitals;
      if (mc == MC::mcCommonwealth) {
        // Its members are parts of it, without capitals of their own in the
        // country files: its own capital counts too.
        capitals.push_back(mp->OriginalCapital());
        for (int i = 0; i < countries_.CommonwealthMemberTable.Count(); ++i) {
          const TGovernedArea* member = countries_.CommonwealthMemberTable.GetItem(i);
          const TMinorCountry* minor = member != nullptr ? member->AsMinorCountry() : nullptr;
          if (minor != nullptr && scenarioCountries_.test(minor->ID)) {
            capitals.push_back(minor->OriginalCapital());
          }
        }
      } else {
        capitals.push_back(mp->OriginalCapital());
      }
      for (TSmallPoint capital : capitals) {
        if (capital == kNoHex) continue;
        const std::uint32_t d = map_.HexDistance(hex, capital);
        // A nearer capital starts the set afresh and an equal one joins it. With Germany at 12 and
        // then Italy and France at 9, the set ends as Italy and France. Two capitals of the same
        // power count once, since the set holds powers and not capitals.
        if (d < nearestDistance) {
          nearestDistance = d;
          nearest = MajorSetOf(mc);
        } else if (d == nearestDistance) {
          nearest = static_cast<TMajorCountrySet>(nearest | MajorSetOf(mc));
        }
      }
    }
    const int n = SetCount(nearest);
    if (n > 0) {
      for (int m = 0; m < kMajorCountryCount; ++m) {
        if (InMajorSet(nearest, static_cast<MC>(m))) {
          // The point is divided evenly: two powers get half each. The division is in whole units,
          // so nothing is lost only as long as n divides kVictoryPointUnit. Each power in the set
          // was found when it was added, so the lookup is not null here.
          Credit(*countries_.Major(static_cast<MC>(m)), kVictoryPointUnit / n);
        }
      }
    }
    if (lined) AddLine(hex, 1, true, nearest);
  }

  void Barbarossa() {
    for (TSmallPoint hex : kBarbarossaObjectives) {
      // Objectives of the scenario that are missing from the map's list are passed over.
      if (const TSite* site = map_.FObjectiveList.Search(hex.x, hex.y)) ScoreObjective(*site);
    }
    const TSiteList& cities = map_.CityList();
    for (std::int32_t i = 0; i < cities.Count(); ++i) {
      const TSmallPoint hex = cities.GetItem(i)->Location;
      if (!SovietHex(hex)) continue;
      // Goes by who controls the hex, not by the owner noted on the city, and a city in a hex
      // nobody controls gets no line.
      const TMajorCountry* holder = map_.GetHexControlMajorCountryHex(hex);
      if (holder == nullptr) continue;
      const bool objective =
          std::find(kBarbarossaObjectives.begin(), kBarbarossaObjectives.end(), hex) !=
          kBarbarossaObjectives.end();
      // The eight listed hexes weigh double in this loop, and the value also appears in the line
      // as "x2".
      const int value = objective ? 2 : 1;
      Credit(*holder, value * kVictoryPointUnit);
      AddLine(hex, value, false, MajorSetOf(holder->Value));
    }
  }

  // Points taken by the Commonwealth count for the United States' total
  // too, and the other way round.
  void CreditGuadalcanal(const TMajorCountry& Owner, int Value, TSmallPoint Hex) {
    // Only the owner's player is credited; the partner gets the points in its power total alone.
    // If the United States takes something worth 2, both powers' totals rise by 2 but a single
    // player's does. Japan's points are not shared.
    Credit(Owner, Value * kVictoryPointUnit);
    if (Owner.Value == MC::mcCommonwealth) {
      count_.MajorPowerPoints[static_cast<std::size_t>(MC::mcUnitedStates)] +=
          Value * kVictoryPointUnit;
    } else if (Owner.Value == MC::mcUnitedStates) {
      count_.MajorPowerPoints[static_cast<std::size_t>(MC::mcCommonwealth)] +=
          Value * kVictoryPointUnit;
    }
    AddLine(Hex, Value, false, MajorSetOf(Owner.Value));
  }

  void Guadalcanal() {
    for (std::int32_t i = 0; i < map_.FObjectiveList.Count(); ++i) {
      const TSite& site = *map_.FObjectiveList.GetItem(i);
      if (site.Owner() == nullptr || site.OriginalOwner() == nullptr) continue;
      // An objective still on its original side is worth 0 but is listed all the same, so the
      // players see who holds each one.
      const int value = site.Owner()->Side() != site.OriginalOwner()->Side() ? 5 : 0;
      CreditGuadalcanal(*site.Owner(), value, site.Location);
    }
    const TGameResList& resources = map_.FResourceList;
    for (std::int32_t i = 0; i < resources.Count(); ++i) {
      const TSite* site = resources.GetItem(i);
      if (site == nullptr || site->Owner() == nullptr || site->OriginalOwner() == nullptr) continue;
      // Resources, unlike objectives, get no line while they remain on their original side.
      if (site->Owner()->Side() == site->OriginalOwner()->Side()) continue;
      const TSiteClass kind = site->ClassKind();
      const bool oil = kind == TSiteClass::OilResource || kind == TSiteClass::SynthOilResource;
      // Oil and synthetic oil count 2, other resources 1.
      CreditGuadalcanal(*site->Owner(), oil ? 2 : 1, site->Location);
    }
    const TMajorCountrySet legal = session_.setup.currentScenario.StartingLegalMajorCountries;
    for (int m = 0; m < kMajorCountryCount; ++m) {
      const MC mc = static_cast<MC>(m);
      const TMajorCountry* mp = countries_.Major(mc);
      // Adds the points kept on the power itself, which do not come from places on the map. Powers
      // without such points get no line.
      if (!InMajorSet(legal, mc) || mp == nullptr || mp->VictoryPoints == 0) continue;
      count_.MajorPowerPoints[static_cast<std::size_t>(m)] += mp->VictoryPoints * kVictoryPointUnit;
      // The Commonwealth's points enter its power total only: neither its player nor the list
      // receives them here.
      if (mc == MC::mcCommonwealth) continue;
      AddToPlayer(mp->Player, mp->VictoryPoints * kVictoryPointUnit);
      TVictoryHex line;
      line.Value = mp->VictoryPoints;
      if (mc == MC::mcJapan) {
        line.Name = "Destroyed Carriers";
        line.OwningMPs = MajorSetOf(MC::mcJapan);
      } else {
        line.Name = "Destroyed Carriers & Convoys";
        // The line names both powers, whichever non-Japanese power the points stand under.
        line.OwningMPs = MajorSetOf(MC::mcCommonwealth, MC::mcUnitedStates);
      }
      line.FirstMP = FirstOf(line.OwningMPs);
      count_.Lines.push_back(std::move(line));
    }
  }

  const Session& session_;
  TVictoryCount& count_;
  const TMap& map_;
  const CountryState& countries_;
  TScenarioType scenario_;
  // The countries whose objectives count; fewer than the session's legal countries in Barbarossa.
  TCountrySet scenarioCountries_;
  TSides automaticSide_ = TSides::sdNone;
};

std::string ShortName(TMajorCountries mc, bool CommonwealthAsCW) {
  if (mc == MC::mcCommonwealth && CommonwealthAsCW) return "CW";
  return MajorPowerName(mc);
}

}  // namespace

double TVictoryCount::MajorPower(TMajorCountries mc) const {
  return Points(MajorPowerPoints[static_cast<std::size_t>(mc)]);
}

double TVictoryCount::Player(std::size_t Index) const {
  // A player beyond the end of the count has 0 points, so callers need not check the index.
  return Index < PlayerPoints.size() ? Points(PlayerPoints[Index]) : 0.0;
}

TVictoryCount CountVictoryPoints(const Session& session) {
  TVictoryCount count;
  if (session.players != nullptr) {
    // Sized before the early return, so that even without a map each player has a total of zero.
    count.PlayerPoints.assign(static_cast<std::size_t>(session.players->Count()), 0);
  }
  if (session.map == nullptr || session.countries == nullptr) return count;
  Counter(session, count).Run();
  return count;
}

void StoreVictoryPoints(Session& session, const TVictoryCount& Count) {
  if (session.players == nullptr) return;
  // Stores the points before any bid is taken off; RankVictory and VictoryPlayerRows subtract bids
  // themselves.
  for (std::int32_t i = 0; i < session.players->Count(); ++i) {
    session.players->GetItem(i)->FVictoryPoints = Count.Player(static_cast<std::size_t>(i));
  }
}

TVictoryRanking RankVictory(const Session& session, const TVictoryCount& Count) {
  TVictoryRanking ranking;
  const TKROVGame* game = session.Game();
  const TPlayerTable* players = session.players.get();
  const bool onePlayer = players != nullptr && players->Count() == 1;
  std::string names;
  if (session.setup.scenario == TScenarioType::scGuadalcanal) {
    // Positive when Japan leads. The United States' total stands for both Allied powers, because
    // CreditGuadalcanal adds the Commonwealth's points to it.
    const std::int64_t d = Count.MajorPowerPoints[static_cast<std::size_t>(MC::mcJapan)] -
                           Count.MajorPowerPoints[static_cast<std::size_t>(MC::mcUnitedStates)];
    const std::int64_t margin = (d < 0 ? -d : d);
    ranking.WinningMPSet = true;
    if (d <= 0) {
      names = "CW/United States";
      ranking.WinningMP = MC::mcUnitedStates;
    } else {
      names = MajorPowerName(MC::mcJapan);
      ranking.WinningMP = MC::mcJapan;
    }
    // Each margin must be exceeded, not just reached: 21 points are decisive, exactly 10 are
    // marginal, and exactly 5 are still a draw.
    if (margin > 20 * kVictoryPointUnit) {
      names += " (Decisive)";
    } else if (margin > 10 * kVictoryPointUnit) {
      names += " (Substantial)";
    } else if (margin > 5 * kVictoryPointUnit) {
      names += " (Marginal)";
    } else {
      // A draw replaces the name chosen above but leaves WinningMP as it was set.
      names = "No one (Draw)";
    }
    ranking.Winners.push_back(names);
  } else {
    struct Score {
      std::string name;
      std::int64_t points;
      MC mc;
    };
    std::vector<Score> scores;
    // A lone player would always win, so the major powers are ranked against each other instead.
    if (onePlayer) {
      for (int m = 0; session.countries != nullptr && m < kMajorCountryCount; ++m) {
        const TMajorCountry* mp = session.countries->Major(static_cast<MC>(m));
        if (mp == nullptr || mp->Player == nullptr) continue;
        scores.push_back({MajorPowerName(mp->Value), Count.MajorPowerPoints[static_cast<std::size_t>(m)],
                          mp->Value});
      }
    } else if (players != nullptr) {
      for (std::int32_t i = 0; i < players->Count(); ++i) {
        const TPlayer& p = *players->GetItem(i);
        if (p.FWatch) continue;
        const auto index = static_cast<std::size_t>(i);
        std::int64_t points = index < Count.PlayerPoints.size() ? Count.PlayerPoints[index] : 0;
        // The bid is scaled to units before it is taken off: 12 points with a bid of 3 rank as 9.
        if (p.FBid != kNoBid) points -= p.FBid * kVictoryPointUnit;
        // The power is only a filler here, because it is read solely in the one-player ranking.
        scores.push_back({p.Name(), points, MC::mcGermany});
      }
    }
    if (!scores.empty()) {
      // Starts from a real score and not from 0, since bids and deductions can make the best score
      // negative.
      std::int64_t best = scores.front().points;
      for (const Score& s : scores) best = std::max(best, s.points);
      for (const Score& s : scores) {
        // Everyone level with the best score is a winner. WinningMP can hold just one power, and
        // takes the first of them in the order of TMajorCountries.
        if (s.points != best) continue;
        if (onePlayer && !ranking.WinningMPSet) {
          ranking.WinningMP = s.mc;
          ranking.WinningMPSet = true;
        }
        ranking.Winners.push_back(s.name);
      }
    }
    for (std::size_t i = 0; i < ranking.Winners.size(); ++i) {
      if (i > 0) names += " and ";
      names += ranking.Winners[i];
    }
  }
  const bool plural = ranking.Winners.size() > 1;
  if (game != nullptr && game->Phase() == TPhase::pGameEnd) {
    // The label is set only at the end of the game; before that it stays empty and the text speaks
    // of who is leading.
    ranking.VictoryLabel = game->Political.AutomaticVictorySide == TSides::sdNone
                               ? "Final Victory"
                               : "Automatic Victory";
    ranking.WinnerText =
        std::string(plural ? "The Winners are " : "The Winner is ") + " " + names + ".";
  } else {
    ranking.WinnerText = names + (plural ? " are currently leading." : " is currently leading.");
  }
  return ranking;
}

TColor VictoryCellColor(TMajorCountries mc) {
  // Indexed by the power's number, so the entries must keep the order of TMajorCountries.
  static constexpr std::array<TColor, kMajorCountryCount> kCells{
      0xA9A9AA, 0x7BD7BB, 0xA990D8, 0xD2CCB6, 0x20E1E0, 0xB38C2F, 0xD2CCB6, 0x5AAE3A, 0x96C1D6};
  return kCells[static_cast<std::size_t>(mc)];
}

TColor VictoryFontColor(TMajorCountries mc) {
  return mc == MC::mcCommonwealth || mc == MC::mcUnitedStates ? 0xFFFFFF : 0x000000;
}

TVictoryOwnerText DescribeVictoryHex(bool Guadalcanal, const TVictoryHex& Line) {
  TVictoryOwnerText d;
  d.Cell = VictoryCellColor(Line.FirstMP);
  d.Font = VictoryFontColor(Line.FirstMP);
  if (Guadalcanal) {
    // The Commonwealth is shortened only when a value follows, as in "CW = 5"; a line worth 0
    // shows the full name alone.
    d.Text = ShortName(Line.FirstMP, Line.Value > 0);
    if (Line.Value > 0) d.Text += " = " + std::to_string(Line.Value);
    return d;
  }
  const int owners = SetCount(Line.OwningMPs);
  d.OnlyOne = owners == 1;
  // The full name is used only when it stands alone. With a second owner or an "x2" behind it, the
  // Commonwealth becomes "CW" to save room.
  const bool cwAsName = owners == 1 && Line.Value < 2;
  for (int m = 0; m < kMajorCountryCount; ++m) {
    const MC mc = static_cast<MC>(m);
    if (!InMajorSet(Line.OwningMPs, mc)) continue;
    if (!d.Text.empty()) d.Text += "/";
    d.Text += ShortName(mc, !cwAsName);
  }
  if (Line.Value > 1) d.Text += " x" + std::to_string(Line.Value);
  // The star marks points given by nearest capital instead of possession.
  if (Line.NearestOwner) d.Text += "*";
  return d;
}

std::vector<std::array<std::string, 3>> VictoryPlayerRows(const Session& session,
                                                          const TVictoryCount& Count) {
  std::vector<std::array<std::string, 3>> rows;
  const TPlayerTable* players = session.players.get();
  if (players == nullptr || session.countries == nullptr) return rows;
  const bool onePlayer = players->Count() == 1;
  for (std::int32_t i = 0; i < players->Count(); ++i) {
    const TPlayer& p = *players->GetItem(i);
    if (p.FWatch) continue;
    const double points = Count.Player(static_cast<std::size_t>(i));
    if (!onePlayer) {
      std::string text = FormatVP(points);
      if (p.FBid != kNoBid) {
        // Shows the whole sum, for example "12 - 3 (bid) = 9", with the same result that the
        // ranking uses.
        text += " - " + std::to_string(p.FBid) + " (bid) = " + FormatVP(points - p.FBid);
      }
      rows.push_back({p.Name(), "All major powers", text});
    }
    // With several players the name already stands in the row of the total, so the rows of the
    // powers below it leave it blank.
    const std::string first = onePlayer ? p.Name() : std::string();
    if (session.setup.scenario == TScenarioType::scGuadalcanal) {
      rows.push_back({first, MajorPowerName(MC::mcJapan), FormatVP(Count.MajorPower(MC::mcJapan))});
      // The Allies share one row, drawn from the United States' total as in RankVictory.
      rows.push_back({first, "CW/United States", FormatVP(Count.MajorPower(MC::mcUnitedStates))});
      continue;
    }
    for (int m = 0; m < kMajorCountryCount; ++m) {
      const MC mc = static_cast<MC>(m);
      if (!InMajorSet(p.FCountrySet, mc)) continue;
      std::string text = FormatVP(Count.MajorPower(mc));
      if (mc == MC::mcUnitedStates && Count.BrazilMexico) {
        // The total already has the point taken off, so it is added back to show the sum: a stored
        // 7 reads "8 - 1 (Brazil + Mexico) = 7".
        text = FormatVP(Count.MajorPower(mc) + 1) + " - 1 (Brazil + Mexico) = " + text;
      }
      rows.push_back({first, MajorPowerName(mc), text});
    }
  }
  return rows;
}

void SortVictoryLines(std::vector<TVictoryHex>& Lines, int SortIndex) {
  switch (SortIndex) {
    case 0: {
      std::vector<std::pair<std::string, TVictoryHex>> keyed;
      keyed.reserve(Lines.size());
      // The location text is worked out once per line and not at each comparison. Moving from line
      // in the same call is fine, because the key is built before the pair takes the line over.
      for (TVictoryHex& line : Lines) keyed.emplace_back(HexLocationText(line.Location), std::move(line));
      std::stable_sort(keyed.begin(), keyed.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      Lines.clear();
      for (auto& k : keyed) Lines.push_back(std::move(k.second));
      break;
    }
    case 1:
      // A stable sort, so lines of the same power keep the order they had before.
      std::stable_sort(Lines.begin(), Lines.end(), [](const TVictoryHex& a, const TVictoryHex& b) {
        return static_cast<int>(a.FirstMP) < static_cast<int>(b.FirstMP);
      });
      break;
    default:
      // From the lowest row number to the highest and by column within a row. An index other than
      // 0 or 1 ends up here.
      std::stable_sort(Lines.begin(), Lines.end(), [](const TVictoryHex& a, const TVictoryHex& b) {
        if (a.Location.y != b.Location.y) return a.Location.y < b.Location.y;
        return a.Location.x < b.Location.x;
      });
      break;
  }
}

}  // namespace veltrana
