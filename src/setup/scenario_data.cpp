/*
 * Holds the fixed figures of the scenarios in one compile-time table with a row for each. The
 * small constants above the table are building blocks that several rows share, so a change to one
 * reaches each row that names it. ScenarioTable is the way out of the unnamed namespace: it hands
 * the finished table to the rest of the program, and nothing here changes it at run time.
 */
#include "setup/scenario_data.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;
using enum TTurn;

// The complement sets each bit but Vichy France's, so the AND is needed to keep bits that belong
// to no major power out of the set. Rows give the size of their set in the next field: 8 with this
// constant, 9 with kAllMajorCountries.
constexpr TMajorCountrySet kAllButVichy =
    kAllMajorCountries & static_cast<TMajorCountrySet>(~MajorSetOf(MC::mcVichyFrance));
// The empty braces fill all nine places with zero. Fascist Tide uses it for two different fields.
constexpr std::array<std::uint8_t, 9> kNone{};
constexpr std::array<std::uint8_t, 9> kAll1{1, 1, 1, 1, 1, 1, 1, 1, 1};
// The last seven rows share these numbers; the first four spell out their own.
constexpr std::array<std::uint8_t, 9> kStandardObjectives{0, 0, 9, 0, 1, 22, 5, 15, 15};
// The neutral value is 4, not 0: Brute Force, with {8, 4, 4}, differs from this in its first place
// alone.
constexpr std::array<std::uint8_t, 3> kNoPartisans{4, 4, 4};

constexpr TSides A = TSides::sdAxis;
constexpr TSides L = TSides::sdAllied;
constexpr TSides N = TSides::sdNone;

// Fields are filled by position, so a row must follow the order in which TScenarioData declares
// them; two neighbouring numbers swapped would still compile. The two nine-number lists after the
// dates each hold every number from 0 to 8 once, and an edited list has to keep that.
constexpr std::array<TScenarioData, kScenarioCount> kScenarios{{
    {"Barbarossa", 2, 1, MajorSetOf(MC::mcGermany, MC::mcUSSR), 2, 0, A,
     TInitiativeBonus::iAxis1, A, kNone, 0, 8, 1941, tMayJun, 1942, tJanFeb,
     {8, 0, 3, 1, 2, 4, 5, 6, 7}, {8, 0, 3, 1, 2, 4, 5, 6, 7}, kNoPartisans,
     {1, 0, 0, 0, 0, 0, 0, 0, 0}, {20, 0, 0, 0, 0, 0, 0, 0, 21}},
    {"Guadalcanal", 2, 1, MajorSetOf(MC::mcJapan, MC::mcCommonwealth, MC::mcUnitedStates), 3, 0,
     A, TInitiativeBonus::iAxis1, A, kNone, 0, 8, 1942, tMayJun, 1943, tJanFeb,
     {5, 2, 7, 3, 0, 1, 4, 6, 8}, {5, 2, 7, 3, 0, 1, 4, 6, 8}, kNoPartisans, kAll1,
     {0, 0, 16, 0, 26, 0, 0, 0, 0}},
    {"Fascist Tide", 5, 2,
     MajorSetOf(MC::mcGermany, MC::mcItaly, MC::mcCommonwealth, MC::mcFrance, MC::mcUnitedStates,
                MC::mcUSSR),
     6, 0, A, TInitiativeBonus::iAxis2, A, kNone, 0, 4, 1939, tSepOct, 1945, tMayJun,
     {7, 8, 1, 5, 6, 0, 3, 2, 4}, {1, 7, 8, 5, 6, 0, 3, 2, 4}, kNoPartisans, kNone,
     {0, 0, 0, 0, 0, 14, 4, 10, 12}},
    {"Day of Infamy", 4, 2,
     MajorSetOf(MC::mcJapan, MC::mcChina, MC::mcCommonwealth, MC::mcFrance, MC::mcUnitedStates,
                MC::mcUSSR),
     6, 0, A, TInitiativeBonus::iAxis1, N, kNone, 1, 0, 1941, tNovDec, 1945, tJulAug,
     {7, 4, 8, 5, 2, 6, 0, 3, 1}, {7, 4, 8, 5, 6, 2, 0, 1, 3}, kNoPartisans,
     {1, 1, 1, 1, 1, 1, 1, 0, 1}, {0, 0, 9, 0, 1, 10, 1, 11, 3}},
    {"Missed The Bus", 6, 4, kAllMajorCountries, 9, 0, A, TInitiativeBonus::iAxis1, N,
     {2, 1, 1, 0, 0, 2, 0, 0, 0}, 0, 0, 1940, tJulAug, 1945, tJulAug,
     {7, 8, 4, 1, 6, 2, 0, 5, 3}, {7, 8, 4, 6, 1, 2, 0, 3, 5}, kNoPartisans,
     {1, 1, 1, 1, 1, 1, 1, 0, 0}, kStandardObjectives},
    {"Lebensraum", 6, 4, kAllMajorCountries, 9, 0, A, TInitiativeBonus::iAxis1, N,
     {4, 2, 1, 0, 0, 3, 0, 0, 0}, 0, 0, 1941, tMayJun, 1945, tJulAug,
     {7, 4, 8, 2, 1, 6, 5, 0, 3}, {7, 4, 8, 2, 1, 6, 5, 0, 3}, kNoPartisans,
     {1, 1, 1, 1, 1, 1, 1, 0, 0}, kStandardObjectives},
    {"Waking Giant", 6, 4, kAllMajorCountries, 9, 0, A, TInitiativeBonus::iAxis1, N,
     {4, 4, 1, 0, 0, 5, 0, 0, 2}, 1, 0, 1941, tNovDec, 1945, tJulAug,
     {7, 4, 1, 0, 8, 6, 5, 2, 3}, {1, 0, 7, 4, 8, 6, 5, 2, 3}, kNoPartisans,
     {1, 1, 1, 1, 1, 1, 1, 0, 1}, kStandardObjectives},
    {"Brute Force", 6, 4, kAllMajorCountries, 9, 1, L, TInitiativeBonus::iAxis1, N,
     {7, 4, 0, 0, 0, 5, 0, 6, 2}, 0, 0, 1942, tMayJun, 1945, tJulAug,
     {4, 8, 1, 6, 5, 2, 7, 0, 3}, {1, 4, 8, 6, 5, 7, 2, 0, 3}, {8, 4, 4}, kAll1,
     kStandardObjectives},
    {"Darkness Before the Dawn", 6, 4, kAllButVichy, 8, 3, L, TInitiativeBonus::iNone, N,
     {2, 0, 0, 0, 0, 6, 0, 8, 2}, 0, 0, 1943, tJulAug, 1945, tJulAug,
     {4, 1, 8, 2, 0, 6, 5, 7, 3}, {4, 8, 1, 2, 0, 6, 5, 7, 3}, {4, 8, 6}, kAll1,
     kStandardObjectives},
    {"Decline and Fall", 5, 4,
     MajorSetOf(MC::mcGermany, MC::mcJapan, MC::mcChina, MC::mcCommonwealth, MC::mcFrance,
                MC::mcUnitedStates, MC::mcUSSR),
     7, 3, L, TInitiativeBonus::iAllied2, N, {0, 0, 2, 0, 0, 7, 0, 8, 2}, 1, 0, 1944, tMayJun,
     1945, tJulAug, {4, 2, 0, 6, 8, 5, 7, 3, 1}, {4, 2, 0, 6, 8, 5, 7, 3, 1}, {4, 6, 8}, kAll1,
     kStandardObjectives},
    {"Global War", 6, 4, kAllButVichy, 8, 0, A, TInitiativeBonus::iAxis2, A,
     {2, 2, 1, 0, 0, 0, 0, 0, 2}, 0, 4, 1939, tSepOct, 1945, tJulAug,
     {7, 8, 1, 4, 5, 6, 2, 0, 3}, {1, 7, 8, 4, 5, 6, 2, 0, 3}, kNoPartisans,
     {0, 0, 1, 0, 1, 0, 0, 0, 0}, kStandardObjectives},
}};

}  // namespace

// Returns a reference to static data, so it stays valid for the whole run.
const std::array<TScenarioData, kScenarioCount>& ScenarioTable() { return kScenarios; }

}  // namespace veltrana
