/*
 * Drives the play-by-e-mail windows: sends and opens turn files, and turns the session's standing
 * orders into grid rows, check marks and radio items. Each review form works through a session
 * reference and public fields that its view shows. FormShow fills those fields and must run before
 * the grid handlers have rows to act on. In the form for orders 1 to 3 the click handlers write
 * straight back to the stored orders. Forms 5 to 22 take their controls from ReviewFormLayout and
 * change no setting but the shared map centring.
 */
#include "pbem/pbem_forms.h"

#include "countries/country_state.h"
#include "countries/country_table.h"
#include "countries/major_country.h"
#include "countries/major_power_names.h"
#include "countries/minor_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "pbem/standing_orders.h"
#include "platform/messages.h"
#include "platform/program_info.h"
#include "ui/interface_settings.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;

// Entry i holds order i + 1, and the orders of one group stand together: 1 to 4, 5 to 11, 12 to 16
// and 17 to 22. The doubled && is how Qt button text spells one ampersand; a single & would mark a
// shortcut key.
constexpr std::array<TStandingOrderButton, 22> kButtons{{
    {1, "InitativeBut", "Initative && Move First", "Start New Impulse"},
    {2, "AlignBut", "Align Minors", "Start New Impulse"},
    {3, "ClaimsBut", "Accept or Deny Claims", "Start New Impulse"},
    {4, "SetupBut", "Setup Reserves/Minors", "Start New Impulse"},
    {5, "CAPBut", "CAP", "Air"},
    {6, "FighterBut", "Commit Fighters", "Air"},
    {7, "ArrangeBut", "Arrange Air Units", "Air"},
    {8, "AirCombatBut", "Air Combat Results", "Air"},
    {9, "AirAbortStayBut", "Air Combat Abort/Stay", "Air"},
    {10, "PlotAntiaircraftFireBut", "Plot Anti-aircraft Fire", "Air"},
    {11, "ReturnBut", "Return to Base", "Air"},
    {12, "SurpriseBut", "Surprise Points", "Naval"},
    {13, "InterceptionBut", "Naval Interception", "Naval"},
    {14, "PlaneRoleBut", "Naval Air Plane Roles", "Naval"},
    {15, "NavalAbortStaybut", "Naval Combat Abort/Stay", "Naval"},
    {16, "InitiateBut", "Initiate Combat", "Naval"},
    {17, "OverrunAirBut", "Overrun Air Units", "Land"},
    {18, "OverrunNavalBut", "Overrun Naval Units", "Land"},
    {19, "OverstackingBut", "Overstacking", "Land"},
    {20, "GroundSupportBut", "Ground Support", "Land"},
    {21, "AssaultBlitzBut", "Assault or Blitz", "Land"},
    {22, "LandCombatBut", "Land Combat Results", "Land"},
}};

namespace ids {
constexpr std::string_view kSent = "pbem.turnSent";
constexpr std::string_view kNotSent = "pbem.turnNotSent";
constexpr std::string_view kOpened = "pbem.turnOpened";
constexpr std::string_view kRefused = "pbem.turnRefused";
}  // namespace ids

// Copies the session's deque, so a grid's rows stay as they are when a later send or open changes
// it.
std::vector<TTurnFileRow> RowsOf(const std::deque<TTurnFileRow>& rows) {
  return {rows.begin(), rows.end()};
}

// Without a game or a local major power the answer is sdAxis, so callers need no third case.
TSides LocalSide(Session& session) {
  const TKROVGame* game = session.Game();
  const TMajorCountry* local = game != nullptr ? game->LocalMajorPower() : nullptr;
  return local != nullptr && local->Side() == TSides::sdAllied ? TSides::sdAllied : TSides::sdAxis;
}

}  // namespace

// The hook builds a form for the one call. That works because TPBEMForm holds nothing but the
// session reference, and the lambda captures nothing that could go out of scope.
void AttachPlayByEMail(Session& session) {
  session.view.openTurnFile = [](Session& s, const std::string& path) {
    return TPBEMForm(s).OpenTurn(path);
  };
}

const std::array<TStandingOrderButton, 22>& StandingOrderButtons() { return kButtons; }

// There is no range check: 0 gives 1, and 23 comes back as 23.
int ReviewFormOf(int SO) { return SO <= 3 ? 1 : SO; }

std::vector<TTurnFileRow> TPBEMForm::Received() const {
  return RowsOf(PBEMPlayOf(session_).Opened);
}

std::vector<TTurnFileRow> TPBEMForm::Sent() const { return RowsOf(PBEMPlayOf(session_).Sent); }

// The default is worked out on each call and never stored, so an empty setting keeps following the
// program's user folder.
std::string TPBEMForm::Folder() const {
  const std::string& set = session_.view.options.PBEMFolder;
  return set.empty() ? session_.Program().UserFolder() + "/PBEM" : set;
}

// The setting changes first because WriteInterfaceOptions is handed the session alone and has to
// find the new folder there. An empty string brings back the default of Folder().
void TPBEMForm::SetFolder(const std::string& folder) {
  session_.view.options.PBEMFolder = folder;
  WriteInterfaceOptions(session_);
}

bool TPBEMForm::SendTurn() {
  const TTurnFileResult sent = SendTurnFile(session_, Folder());
  if (sent.ok) {
    session_.Messages().Show(platform::MessageKind::Information, ids::kSent,
                             "The turn file \"" + sent.path +
                                 "\" is written. Attach it to the e-mail to the other player.");
  } else {
    session_.Messages().Show(platform::MessageKind::Error, ids::kNotSent, sent.cause);
  }
  return sent.ok;
}

// Serves the openTurnFile hook as well as the panel, so the player reads the same outcome either
// way.
bool TPBEMForm::OpenTurn(const std::string& path) {
  const TTurnFileResult opened = OpenTurnFile(session_, path);
  if (opened.ok) {
    session_.Messages().Show(platform::MessageKind::Information, ids::kOpened,
                             "The turn file is opened: the other player's moves follow.");
  } else {
    session_.Messages().Show(platform::MessageKind::Error, ids::kRefused,
                             "The turn file is refused. " + opened.cause);
  }
  return opened.ok;
}

// --- Standing orders 1 to 3 ---------------------------------------------------------

void TSOReviewControl01to03Form::FormShow() {
  // The click handlers index the orders by this field, so after a change of local side the form
  // has to be shown again before it is used.
  Side = LocalSide(session_);
  TStandingOrders& orders = StandingOrdersOf(session_);
  const std::size_t s = SideIndex(Side);
  Reroll = orders.SO1InitiativeOrders[s].Reroll;
  GoFirst = orders.SO1InitiativeOrders[s].GoFirst;
  AlliesVisible = Side == TSides::sdAllied;
  AxisVisible = !AlliesVisible;
  // Both vectors are rebuilt together: entry k of each belongs to grid row k + 1, since row 0 is
  // the heading.
  Rows.clear();
  CountryIndex.clear();
  SelectedCountryCount = 0;
  if (session_.countries != nullptr) {
    const CountryState& cs = *session_.countries;
    const TCountryTable none;
    TSortedCountryTable sorted(none);
    for (int i = 0; i < cs.AllCountries.Count(); ++i) {
      TGovernedArea* area = cs.AllCountries.GetItem(i);
      const TMinorCountry* minor = area != nullptr ? area->AsMinorCountry() : nullptr;
      // Keeps the legal, neutral minor countries that are not completely conquered. The null test
      // comes first because the later ones dereference area and minor. QualifiesAsMinorCountry
      // applies the same rules for order 4, with LegalCountry tested by its caller, so keep the
      // two in step.
      if (minor == nullptr || !area->IsExactly(TCountryClass::MinorCountry) ||
          cs.CommonwealthMembers.test(area->ID) || !area->LegalCountry() ||
          cs.Is(area, TNamedCountry::ncNetherlandsEastIndies) || minor->CompletelyConquered ||
          !minor->Neutral()) {
        continue;
      }
      // The sorted table sets the order of the rows, which can differ from the order of the ids;
      // CountryIndex therefore records the id behind each row.
      sorted.Add(area);
    }
    for (int i = 0; i < sorted.Count(); ++i) {
      const TGovernedArea* area = sorted.GetItem(i);
      ++SelectedCountryCount;
      CountryIndex.push_back(area->ID);
      Rows.push_back({area->GetName(), MajorPowerName(orders.SO2AligningMajorPowers[s][area->ID])});
    }
  }
  const TKROVGame* game = session_.Game();
  // Only the Axis side answers these claims. With a game at hand, each box is open while its claim
  // state is 0.
  if (Side == TSides::sdAllied || game == nullptr) {
    BessarabiaEnabled = FinlandEnabled = false;
  } else {
    BessarabiaEnabled = game->BessarabiaClaimState == 0;
    FinlandEnabled = game->FinnishClaimState == 0;
  }
  // A closed box shows unchecked even where the stored order says deny; the stored flag itself is
  // left alone.
  BessarabiaChecked = BessarabiaEnabled && orders.SO3ClaimOrders[s].DenyBessarabia;
  FinlandChecked = FinlandEnabled && orders.SO3ClaimOrders[s].DenyFinland;
  // The selection lasts between showings as a row number, not as a country. If row 11 was selected
  // and 9 rows remain, it goes back to row 1. With no rows it is 1 too, and the range check in
  // SetMajorPower then refuses changes.
  if (SelectedCountryIndex > SelectedCountryCount) SelectedCountryIndex = 1;
  if (SelectedCountryCount > 0) {
    const MC power =
        orders.SO2AligningMajorPowers[s][static_cast<std::size_t>(CountryIndex[SelectedCountryIndex - 1])];
    // Turns the power into a radio item. The Allied group counts from mcChina, so mcChina is item
    // 0; in the Axis group the item is the enum value itself.
    MajorPowerItem = static_cast<int>(power) - (AlliesVisible ? static_cast<int>(MC::mcChina) : 0);
  }
}

// The order is written at once, as with the other boxes here, so closing the form does not undo a
// click.
void TSOReviewControl01to03Form::RerollCBoxClick(bool checked) {
  Reroll = checked;
  StandingOrdersOf(session_).SO1InitiativeOrders[SideIndex(Side)].Reroll = checked;
}

void TSOReviewControl01to03Form::GoFirstCBoxClick(bool checked) {
  GoFirst = checked;
  StandingOrdersOf(session_).SO1InitiativeOrders[SideIndex(Side)].GoFirst = checked;
}

void TSOReviewControl01to03Form::MinorCountriesGridMouseDown(int row) {
  // Refuses the heading and rows past the end, which protects CountryIndex[row - 1]. A press on
  // the selected row has nothing to change.
  if (row < 1 || row > SelectedCountryCount || row == SelectedCountryIndex) return;
  SelectedCountryIndex = row;
  const MC power = StandingOrdersOf(session_)
                       .SO2AligningMajorPowers[SideIndex(Side)][static_cast<std::size_t>(CountryIndex[row - 1])];
  MajorPowerItem = static_cast<int>(power) - (AlliesVisible ? static_cast<int>(MC::mcChina) : 0);
}

// Both radio groups end here. Three places must agree afterwards: the radio item, the stored order
// of the selected country and the name in its grid row.
void TSOReviewControl01to03Form::SetMajorPower(int item, MC power) {
  if (SelectedCountryIndex < 1 || SelectedCountryIndex > SelectedCountryCount) return;
  MajorPowerItem = item;
  const int country = CountryIndex[static_cast<std::size_t>(SelectedCountryIndex - 1)];
  StandingOrdersOf(session_).SO2AligningMajorPowers[SideIndex(Side)][static_cast<std::size_t>(country)] =
      power;
  Rows[static_cast<std::size_t>(SelectedCountryIndex - 1)][1] = MajorPowerName(power);
}

// Items are enum values from 0 to mcJapan, and the check comes before the cast so that nothing
// beyond them is stored.
void TSOReviewControl01to03Form::MajorPowersAxisClick(int item) {
  if (item < 0 || item > static_cast<int>(MC::mcJapan)) return;
  SetMajorPower(item, static_cast<MC>(item));
}

// Adds back the mcChina that FormShow and MinorCountriesGridMouseDown subtract: item 0 stores
// mcChina and the last item accepted stores mcUSSR. All three places have to change together.
void TSOReviewControl01to03Form::MajorPowersAlliesClick(int item) {
  if (item < 0 || item > static_cast<int>(MC::mcUSSR) - static_cast<int>(MC::mcChina)) return;
  SetMajorPower(item, static_cast<MC>(item + static_cast<int>(MC::mcChina)));
}

// Does nothing for the Allied side, whose box FormShow keeps closed and whose claim order stays
// untouched.
void TSOReviewControl01to03Form::BessArabiaCBoxClick(bool checked) {
  if (Side == TSides::sdAllied) return;
  BessarabiaChecked = checked;
  StandingOrdersOf(session_).SO3ClaimOrders[SideIndex(Side)].DenyBessarabia = checked;
}

void TSOReviewControl01to03Form::FinlandCBoxClick(bool checked) {
  if (Side == TSides::sdAllied) return;
  FinlandChecked = checked;
  StandingOrdersOf(session_).SO3ClaimOrders[SideIndex(Side)].DenyFinland = checked;
}

// --- Standing order 4 ----------------------------------------------------------------

void TSOReviewControl04Form::FormShow() {
  const TSides side = LocalSide(session_);
  const TStandingOrders& orders = StandingOrdersOf(session_);
  Rows.clear();
  CountryIndex.clear();
  SelectedCountryCount = 0;
  if (session_.countries != nullptr) {
    const TCountryTable& all = session_.countries->AllCountries;
    // Major countries come first and the others after them, each group sorted on its own because
    // the sorted table starts empty in each pass.
    for (const bool majors : {true, false}) {
      const TCountryTable none;
      TSortedCountryTable sorted(none);
      for (int i = 0; i < all.Count(); ++i) {
        TGovernedArea* area = all.GetItem(i);
        if (area == nullptr || area->IsExactly(TCountryClass::MajorCountry) != majors) continue;
        // A country gets a row if it has a list, even an empty one. The lookup goes by table
        // position here and by area->ID below, so the two must be the same number, or the
        // dereference below could meet a null list.
        if (orders.List(side, i) != nullptr) sorted.Add(area);
      }
      for (int i = 0; i < sorted.Count(); ++i) {
        const TGovernedArea* area = sorted.GetItem(i);
        ++SelectedCountryCount;
        CountryIndex.push_back(area->ID);
        Rows.push_back({area->GetName(), orders.List(side, area->ID)->DefaultSetup ? "Default" : "Placed"});
      }
    }
  }
  // Unlike the form for orders 1 to 3, each showing starts again at the first row, with -1 for no
  // unit selected.
  SelectedCountryIndex = 1;
  SelectedUnitIndex = -1;
  ShowCountryUnits();
}

void TSOReviewControl04Form::UnitSetupGridMouseDown(int row) {
  if (row < 1 || row > SelectedCountryCount || row == SelectedCountryIndex) return;
  SelectedCountryIndex = row;
  ShowCountryUnits();
}

void TSOReviewControl04Form::ShowCountryUnits() {
  // With no rows the count is 0, so even index 1 stops here.
  if (SelectedCountryIndex < 1 || SelectedCountryIndex > SelectedCountryCount) return;
  const int country = CountryIndex[static_cast<std::size_t>(SelectedCountryIndex - 1)];
  const TSO4UnitList* list = StandingOrdersOf(session_).List(LocalSide(session_), country);
  if (list == nullptr) return;
  Units.clear();
  for (std::int32_t i = 0; i < list->Count(); ++i) Units.push_back(list->GetItem(i).UnitID);
  const TGovernedArea* area = session_.countries->AllCountries.GetItem(country);
  const TMinorCountry* minor = area != nullptr ? area->AsMinorCountry() : nullptr;
  // The linked map centres on a minor country's capital; where there is no minor country, kNoHex
  // leaves it without a hex.
  Center = minor != nullptr ? minor->Capital() : kNoHex;
}

// --- Standing orders 5 to 22 ---------------------------------------------------------

namespace {

const std::vector<std::string> kAlliedPowers = {"China", "Commonwealth", "France", "United States", "USSR"};
// Positions matter: ShowAirMission decides by item number and ReviewFormLayout removes number 6
// for form 6, so reordering these names changes which missions show the grid.
const std::vector<std::string> kAirMissions = {"Port Attacks",   "Strategic Bombing", "Carpet Bombing",
                                               "Ground Strikes", "Paradrops",         "Air Transport",
                                               "Ground Support", "Air Reorganization"};
constexpr const char* kEnemyBombers = "Available Enemy Bombers";
constexpr const char* kEnemyEscorts = "Available Enemy Escorts";
constexpr const char* kEnemyTransports = "Available Enemy Air Transports";

}  // namespace

TReviewFormLayout ReviewFormLayout(int SO) {
  static constexpr const char* kLabels[] = {
      "Combat Air Patrol Assignments",          "Commit Fighters as Interceptors",
      "Arrange Air Units for Air-to-air Combat", "Allocate Air-to-air Combat Results",
      "Air-to-air Combat Abort or Stay",        "Plot Anti-aircraft Fire"};
  const std::string number = SO < 10 ? "0" + std::to_string(SO) : std::to_string(SO);
  TReviewFormLayout layout;
  layout.Caption = "SOReviewControl" + number + "Form";
  // Other orders keep just a caption, such as SOReviewControl11Form. The check also guards
  // kLabels[SO - 5], which has six entries for orders 5 to 10.
  if (SO < 5 || SO > 10) return layout;
  const std::string n = std::to_string(SO);
  layout.Caption = "Standing Orders " + n;
  layout.Group = layout.Caption;
  layout.Label = kLabels[SO - 5];
  // The numbers run on from 105 and 106 of the earlier forms: order 5 gives 107 and order 10 gives
  // 112.
  layout.HelpText = 102 + SO;
  layout.CenterBox = true;
  const char* interceptions = "Units Availble for Interceptions and Ground Support Assignments";
  switch (SO) {
    case 5:
    case 6:
      layout.MajorPowers = kAlliedPowers;
      layout.AirMissions = kAirMissions;
      // Erasing moves Air Reorganization from item 7 to item 6, which is why ShowAirMission needs
      // separate rules for the two forms.
      if (SO == 6) layout.AirMissions.erase(layout.AirMissions.begin() + 6);  // no Ground Support
      layout.NoCAPBox = true;
      layout.Grid = "ThreatenedHexesGrid";
      layout.GridHeadings = {"Hex Location", "Threat", "Assigned"};
      layout.GridWidths = {300, 100, 100};
      layout.Map = "MapAreaSO" + n;
      for (const char* viewer : {"Friendly", "EnemyBombers", "EnemyEscorts"}) {
        layout.StackViewers.push_back("StackViewerSO" + n + viewer);
      }
      layout.Labels = {SO == 5 ? "Units Availble for Combat Air Patrol" : interceptions, "Current Assignments",
                       kEnemyBombers, kEnemyEscorts};
      layout.Buttons = {"Assign Unit To Hex", "Save SO " + n, "Restore SO " + n};
      break;
    // Orders 7 and 8 have the same controls; their caption, group, label and help text, set above,
    // tell them apart.
    case 7:
    case 8:
      layout.MajorPowers = kAlliedPowers;
      layout.AirMissions = kAirMissions;
      layout.Grid = "ThreatenedHexesGrid";
      layout.Labels = {interceptions, "Threatened Hexes"};
      layout.Buttons = {"Assign Unit To Hex"};
      break;
    case 9:
      layout.Grid = "EngagedHexesGrid";
      layout.Labels = {"Air Combat Location", "Friendly Units in Selected Combat"};
      layout.Buttons = {"Toggle Abort/Stay"};
      break;
    default:  // 10
      layout.Grid = "EngagedHexesGrid";
      layout.Labels = {"Air Combat Location",
                       "Friendly Units Targeted by Bombers",
                       "Enemy Bombers in Hex",
                       "Friendly Anti-aircraft Units",
                       "Shots remaining:",
                       "Dice used for anti-air attack:",
                       "shots",
                       "dice",
                       "Possible Target Hexes for Selected Anti-aircraft Unit"};
      layout.Buttons = {"Use One Shot", "Use All Shots", "Undo One Shot"};
      break;
  }
  return layout;
}

TSOReviewControlForm::TSOReviewControlForm(Session& session, int SO)
    : Layout(ReviewFormLayout(SO)), session_(session), so_(SO) {}

// Reads the shared setting on each showing, because another form's Center box may have changed it.
// AirMission is not reset, so the last choice stands.
void TSOReviewControlForm::FormShow() {
  Center = session_.view.centerLinkedMap;
  ShowAirMission();
}

void TSOReviewControlForm::AirMissionsClick(int item) {
  // Form 5 accepts 0 to 7 and form 6 accepts 0 to 6. Where the layout has no air missions the list
  // is empty and every item is refused.
  if (item < 0 || item >= static_cast<int>(Layout.AirMissions.size())) return;
  AirMission = item;
  ShowAirMission();
}

void TSOReviewControlForm::CenterClick(bool checked) {
  Center = checked;
  session_.view.centerLinkedMap = checked;
}

void TSOReviewControlForm::ShowAirMission() {
  // The other forms keep the field defaults: grid visible, enemy part hidden.
  if (so_ != 5 && so_ != 6) return;
  // Form 5's items 0, 1 and 6 (port attacks, strategic bombing, ground
  // support) and form 6's items below 2 are missions against hexes: the
  // grid of threatened hexes shows. The bombing missions show the enemy's
  // bombers and escorts; the others its air transports and escorts.
  const bool hexes = so_ == 5 ? AirMission <= 1 || AirMission == 6 : AirMission < 2;
  // The grid and the enemy part never show together. Item 6 shows the grid in form 5, but the
  // enemy part in form 6, where it is Air Reorganization.
  GridVisible = hexes;
  EnemyVisible = !hexes;
  // Items 2 and 3 are Carpet Bombing and Ground Strikes in both forms. For missions against hexes
  // the next line puts back the bombers text, though the enemy part is hidden then.
  EnemyBombersLabel = AirMission == 2 || AirMission == 3 ? kEnemyBombers : kEnemyTransports;
  if (hexes) EnemyBombersLabel = kEnemyBombers;
  EnemyEscortsLabel = kEnemyEscorts;
}

}  // namespace veltrana
