/*
 * Carries the installation from die rolls to changed countries in two stages. The installing
 * computer rolls for the groups, asks who takes certain countries and writes records; the Apply
 * functions then turn those records into state, ending with the one that creates Vichy France.
 * Both stages call FrenchCountryDisposal, so the countries asked about are the ones an answer is
 * later looked up for. That works only if the group control flags are set before it is called.
 * Rolls and answers wait in the Vichy phase state between the records, and hex control is worked
 * out after countries have been transferred.
 */
#include "countries/vichy_installation.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "countries/conquest_play.h"
#include "countries/country_state.h"
#include "countries/country_vichy_group.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "countries/sub_country.h"
#include "countries/vichy_france.h"
#include "countries/trade_agreement.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/dice.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/supply_recompute.h"
#include "game/digressions.h"
#include "platform/messages.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_conquest_vichy.h"
#include "game/country_question.h"
#include "game/message_pump.h"
#include "game/small_choice_forms.h"
#include "game/dialog_manager.h"
#include "units/country_unit_list.h"
#include "units/map_stack.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "world/site.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;
using enum TVichyGroup;

constexpr std::array<MC, 3> kConquerors{MC::mcGermany, MC::mcItaly, MC::mcJapan};

// Null when there is no country state or the id is past the end of the list, which lets callers
// check an id taken from a record.
TGovernedArea* CountryById(Session& session, std::uint8_t Id) {
  CountryState* cs = session.countries.get();
  return cs != nullptr && Id < cs->AllCountries.Count() ? cs->AllCountries.GetItem(Id) : nullptr;
}

bool IsMetropolitanVichy(const CountryState& cs, const TGovernedArea& Country) {
  if (cs.Is(&Country, MC::mcVichyFrance)) return true;
  return cs.Is(&Country, TNamedCountry::ncCorsica) && !Country.Conquered();
}

// The new controller of a land hex as Vichy France is installed; null for
// no change.
TSubCountry* InstalledHexController(Session& session, const CountryState& cs, std::int32_t Column,
                                    std::int32_t Row) {
  const TMap& map = *session.map;
  TKROVGame& game = *session.Game();
  TGovernedArea* H = map.GetHexHomeCountryOrTerritory(Column, Row);
  const TMajorCountry* C = map.GetHexControlMajorCountry(Column, Row);
  TMajorCountry* france = cs.Major(MC::mcFrance);
  TMajorCountry* vichy = cs.Major(MC::mcVichyFrance);
  if (H == nullptr || C == nullptr || france == nullptr || vichy == nullptr) return nullptr;
  // A hex matters if its home already belongs to Vichy France or if France controls it. The first
  // test depends on TransferCountryToVichy having run beforehand.
  if (H->ControllingMajorPower() != vichy && C != france) return nullptr;
  const bool hFrance = H == france;
  // Conquered homes keep their hex control, except France itself, which CreateVichyFrance has just
  // marked as conquered.
  if (!hFrance && H->Conquered()) return nullptr;
  const bool hVichy = H == vichy;
  // This branch takes hexes of France proper and of groups that stayed free; here the units in the
  // hex can decide. Vichy France's own hexes are ruled out before the group flag is looked up.
  if (hFrance || (!hVichy && !game.VichyControl[static_cast<std::size_t>(CountryVichyGroup(session, *H))])) {
    const TMapStack* stack = TMap::MapStack(Column, Row);
    const TCountryID U = stack != nullptr
                             ? stack->Controlling_Country(false, false, TSides::sdNone, false, false, false)
                             : kNoCountryID;
    TMajorCountry* controller = game.VichyFranceController;
    // With no controlling unit, a hex of France proper goes to the power that controls Vichy
    // France, and a free group's hex stays as it is.
    if (U == kNoCountryID) return hFrance ? controller : nullptr;
    if (U == france->ID) {
      // French units do not hold France proper: it passes to the controller even under them.
      // Elsewhere they keep the hex for the home country, or for France if the home ranks below a
      // minor country.
      if (hFrance) return controller;
      if (!H->IsAtLeast(TCountryClass::MinorCountry)) return france;
      return H->AsSubCountry();
    }
    // Units of another country take the hex for that country, but Vichy units in France proper
    // yield it to the controller. In a home that France still controls, such units change nothing.
    if (hFrance || H->ControllingMajorPower() != france) {
      if (U == vichy->ID && hFrance) return controller;
      TGovernedArea* unitsCountry = CountryById(session, U);
      return unitsCountry != nullptr ? unitsCountry->AsSubCountry() : nullptr;
    }
    return nullptr;
  }
  // In a group gone Vichy a minor country controls its own hexes; lesser homes and Vichy France
  // itself give theirs to Vichy France.
  if (H->IsAtLeast(TCountryClass::MinorCountry) && !hVichy) return H->AsSubCountry();
  return vichy;
}

void SetInstalledHexControl(Session& session) {
  TMap* map = session.map.get();
  const CountryState* cs = session.countries.get();
  if (map == nullptr || cs == nullptr) return;
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      // Sea hexes are skipped before any home country or stack is looked up.
      if (map->GetTerrain(column, row) == TTerrainTypes::teSea) continue;
      TSubCountry* controller = InstalledHexController(session, *cs, column, row);
      if (controller == nullptr) continue;
      map->SetHexControl(column, row, controller);
      const TMajorCountry* power = controller->ControllingMajorPower();
      if (power != nullptr && power->Side() == TSides::sdAxis) {
        // A city that passes to an Axis power loses its NoControl mark; for other powers the mark
        // is left alone.
        if (auto* city = dynamic_cast<TCity*>(map->CityList().Search(column, row))) city->NoControl = false;
      }
      session.Views().RedrawHexControl(column, row);
    }
  }
}

// A French country becomes Vichy France's.
void TransferCountryToVichy(const CountryState& cs, TGovernedArea& Country) {
  TMajorCountry* vichy = cs.Major(MC::mcVichyFrance);
  TMajorCountry* france = cs.Major(MC::mcFrance);
  if (vichy == nullptr || france == nullptr) return;
  if (TSubCountry* sub = Country.AsSubCountry()) sub->SetControllingPartisanCountry(nullptr);
  if (TMinorCountry* minor = Country.AsMinorCountry()) {
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      TMajorCountry* M = cs.Major(static_cast<MC>(mc));
      if (M != nullptr && M != vichy) M->SetRelations(Country.ID, TRelations::crNeutral);
    }
    vichy->SetRelations(Country.ID, france->GetRelations(Country.ID));
    // Force pool units move over only if France held them; a pool held by another power stays
    // there.
    if (minor->ForcePoolMP() == france) minor->SetForcePoolMP(vichy);
    minor->SurprisedBy.reset();
  }
  // Parent and controlling power change together, and SetInstalledHexControl later reads the
  // controlling power to find this country's hexes.
  Country.SetParent(vichy);
  Country.SetControllingMajorPower(vichy);
}

}  // namespace

// A group goes Vichy when its roll is below this number plus the modifier. Syria at 9 goes Vichy
// on 1 to 8; with modifier 2 the limit is 11, which no ten-sided roll can reach, so it goes Vichy
// without a die.
std::int32_t VichyGroupThreshold(TVichyGroup Group) {
  switch (Group) {
    case vgMorocco:
      return 10;
    case vgWAfrica:
    case vgSyria:
    case vgIndoChina:
    case vgOther:
      return 9;
    case vgMadagascar:
      return 8;
    case vgAsia:
      return 7;
    case vgEAfrica:
      return 3;
    case vgPacific:
      return 2;
    default:
      return 0;
  }
}

std::string VichyGroupName(TVichyGroup Group) {
  switch (Group) {
    case vgVichyFrance:
      return "Vichy France";
    case vgMorocco:
      return "Morocco, Algeria and Tunisia";
    case vgWAfrica:
      return "French West Africa";
    case vgSyria:
      return "Syria";
    case vgIndoChina:
      return "French Indo-China";
    case vgMadagascar:
      return "Madagascar";
    case vgAsia:
      return "Asian minor countries and territories";
    case vgEAfrica:
      return "French Equatorial Africa";
    case vgPacific:
      return "Pacific minor countries and territories";
    case vgOther:
      return "other minor countries and territories";
    default:
      return "";
  }
}

std::int32_t VichyControlModifier(Session& session) {
  const CountryState* cs = session.countries.get();
  const TMap* map = session.map.get();
  const TMajorCountry* france = cs != nullptr ? cs->Major(MC::mcFrance) : nullptr;
  if (france == nullptr || map == nullptr) return 0;
  const TCountryUnitList& units = france->CUnits();
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    const TUnit* U = units.GetItem(i);
    const TUnitType t = U->UnitType();
    // The list can hold units that are off the map or belong to another country; neither kind
    // counts.
    if (!U->OnMap || U->Country() != france->ID) continue;
    if (t != TUnitType::utCarrier && t != TUnitType::utLightCarrier &&
        t != TUnitType::utBattleship && t != TUnitType::utASWCarrier) {
      continue;
    }
    // One such ship is enough, so the search stops at the first. The modifier is 2 however many
    // there are.
    if (map->GetHexHomeCountryOrTerritory(U->Column(), U->Row()) != france) return 2;
  }
  return 0;
}

// Reads the group control flags, so its answer is meaningful only once the rolls have taken effect
// and the flag for vgVichyFrance is set.
TFrenchDisposal FrenchCountryDisposal(Session& session, const TGovernedArea& Country) {
  const CountryState& cs = *session.countries;
  const TKROVGame* game = session.Game();
  const TMajorCountry* france = cs.Major(MC::mcFrance);
  if (game == nullptr || france == nullptr || &Country == france) return TFrenchDisposal::fdNone;
  if (IsMetropolitanVichy(cs, Country)) return TFrenchDisposal::fdNone;
  const TVichyGroup group = CountryVichyGroup(session, Country);
  if (group == vgNone || !game->VichyControl[static_cast<std::size_t>(group)]) {
    return TFrenchDisposal::fdNone;
  }
  // A country counts as French in two ways: unconquered under French control, or conquered by
  // France. One that another power conquered is left alone.
  const bool held = !Country.Conquered() && Country.ControllingMajorPower() == france;
  const bool conqueredByFrance = Country.Conquered() && Country.Conqueror == france;
  if (!held && !conqueredByFrance) return TFrenchDisposal::fdNone;
  // A French conquest is aligned whatever its class, so this test comes before the one for class
  // and colony.
  if (conqueredByFrance) return TFrenchDisposal::fdAlign;
  // What is neither exactly a SubCountry nor a French colony must be conquered; the rest simply
  // changes hands.
  if (!Country.IsExactly(TCountryClass::SubCountry) && !cs.FrenchColonies.test(Country.ID)) {
    return TFrenchDisposal::fdConquer;
  }
  return TFrenchDisposal::fdTransfer;
}

TMajorCountries AskConqueringMajorPower(Session& session, const TGovernedArea& Country,
                                        bool Aligns) {
  return AskControllingMajorPower(session, Country, Aligns);
}

void InstallVichyFrance(Session& session, TMajorCountry& Installer) {
  TKROVGame& game = *session.Game();
  const std::int32_t M = VichyControlModifier(session);
  bool first = true;
  bool otherFree = false;
  for (auto g = static_cast<int>(vgMorocco); g <= static_cast<int>(vgOther); ++g) {
    const auto group = static_cast<TVichyGroup>(g);
    const std::int32_t limit = VichyGroupThreshold(group) + M;
    std::int32_t roll = 0;
    // Above 10 no die is needed: the roll stays 0, which is below the limit, so the group goes
    // Vichy. Morocco with modifier 2 has limit 12 and skips the die; Madagascar has 10 and still
    // rolls, staying free on a 10.
    if (limit <= 10) {
      roll = RollD10(session, "Free French/Vichy French control of " + VichyGroupName(group));
    }
    TRL_ViRo record;
    record.Roll = static_cast<std::uint8_t>(roll);
    record.Modifier = static_cast<std::uint16_t>(M);
    record.Group = static_cast<std::uint8_t>(g);
    record.GoesVichy = roll < limit;
    // The Pacific is left out because the rule after the loop asks about the other groups alone.
    if (!record.GoesVichy && group != vgPacific) otherFree = true;
    // The first record opens a transaction and the later ones join it, down to the installation
    // record that ends this function.
    MakeGRLRecord(session, record, first ? TGRLTransaction::New : TGRLTransaction::Same, false);
    first = false;
  }
  // If the other groups all went Vichy, the Pacific follows whatever it rolled. A Pacific roll of
  // 7 against 2 leaves it free, and this second record then turns it. The test reads the flag that
  // ApplyVichyGroupControl sets, so the loop's records must have taken effect by now.
  if (!otherFree && !game.VichyControl[static_cast<std::size_t>(vgPacific)]) {
    TRL_ViRo record;
    record.Modifier = static_cast<std::uint16_t>(M);
    record.Group = static_cast<std::uint8_t>(vgPacific);
    record.GoesVichy = true;
    MakeGRLRecord(session, record, TGRLTransaction::Same, false);
  }
  // The installing player says who takes each French country before the
  // installation, so every computer installs it alike.
  const CountryState& cs = *session.countries;
  // Set here ahead of the installation record, because the disposal test below needs it for
  // countries in this group. ApplyVichyInstalled sets it again where the record is applied.
  game.VichyControl[static_cast<std::size_t>(vgVichyFrance)] = true;
  for (std::int32_t id = 0; id < cs.AllCountries.Count(); ++id) {
    const TGovernedArea* country = cs.AllCountries.GetItem(id);
    if (country == nullptr) continue;
    const TFrenchDisposal disposal = FrenchCountryDisposal(session, *country);
    // Transfers need no decision, so no question is asked and no record written for them.
    if (disposal != TFrenchDisposal::fdAlign && disposal != TFrenchDisposal::fdConquer) continue;
    TRL_ViCC record;
    record.CNum = static_cast<std::uint8_t>(id);
    record.MajPow = static_cast<std::uint8_t>(
        AskConqueringMajorPower(session, *country, disposal == TFrenchDisposal::fdAlign));
    MakeGRLRecord(session, record, TGRLTransaction::Same, false);
  }
  // Must come after the answers, since its effect uses them up at once.
  TRL_ViDe installed;
  installed.CNum = static_cast<std::uint8_t>(Installer.Value);
  MakeGRLRecord(session, installed, TGRLTransaction::Same, true);
}

void ApplyVichyGroupControl(Session& session, const TRL_ViRo& record) {
  TKROVGame* game = session.Game();
  // The group is used as an array index below, so its range is checked first. A refused record is
  // traced and leaves rolls, modifier and flags unchanged.
  if (game == nullptr || record.Group < static_cast<std::uint8_t>(vgMorocco) ||
      record.Group > static_cast<std::uint8_t>(vgOther) || record.Roll > 10 ||
      (record.Modifier != 0 && record.Modifier != 2)) {
    session.Trace().Line("[UseGRL]: refused: ViRo group " + std::to_string(record.Group) + " roll " +
                         std::to_string(record.Roll) + " modifier " + std::to_string(record.Modifier));
    return;
  }
  TVichyPhaseState& v = session.control.vichy;
  v.RollModifier = record.Modifier;
  v.GroupRolls[record.Group] = record.Roll;
  game->VichyControl[record.Group] = record.GoesVichy;
}

void ApplyVichyCountryControl(Session& session, const TRL_ViCC& record) {
  // Japan may take a country here, although ApplyVichyInstalled accepts only Germany or Italy as
  // installer.
  const bool axisPower = record.MajPow == static_cast<std::uint8_t>(MC::mcGermany) ||
                         record.MajPow == static_cast<std::uint8_t>(MC::mcItaly) ||
                         record.MajPow == static_cast<std::uint8_t>(MC::mcJapan);
  if (CountryById(session, record.CNum) == nullptr || !axisPower) {
    session.Trace().Line("[UseGRL]: refused: ViCC country " + std::to_string(record.CNum) +
                         " major power " + std::to_string(record.MajPow));
    return;
  }
  // Nothing happens to the country yet. The answer is kept by country id until the installation
  // record arrives, and a later answer for the same id replaces it.
  session.control.vichy.ConqueringPowers[record.CNum] = record.MajPow;
}

void ApplyVichyInstalled(Session& session, const TRL_ViDe& record) {
  CountryState* cs = session.countries.get();
  TKROVGame* game = session.Game();
  const bool installer = record.CNum == static_cast<std::uint8_t>(MC::mcGermany) ||
                         record.CNum == static_cast<std::uint8_t>(MC::mcItaly);
  TMajorCountry* controller = cs != nullptr && installer ? cs->Major(static_cast<MC>(record.CNum)) : nullptr;
  // A controller already set means Vichy France stands, so a repeated record is refused before
  // anything changes.
  if (game == nullptr || controller == nullptr || game->VichyFranceController != nullptr) {
    session.Trace().Line("[UseGRL]: refused: ViDe by " + std::to_string(record.CNum));
    return;
  }
  game->VichyControl[static_cast<std::size_t>(vgVichyFrance)] = true;
  // France's new home is chosen after this record on every computer; the
  // flag is cleared here, where no computer can have its 467 yet.
  session.control.NewHomeChosen = false;
  // Must precede the disposal loop: it makes Corsica metropolitan and sets the controller that the
  // hex rules hand France proper to.
  CreateVichyFrance(session, *controller);
  OpenGameDialog(session, 39);
  // The game may be gone once the dialog returns, and the pointer taken above would then be stale.
  if (session.Game() == nullptr) return;
  game->VichyCreated = true;
  game->PriorToRelocateMP = game->FLocalMajorPower;
  game->PriorToRebaseMP = game->FLocalMajorPower;
  game->PriorToRelocateMPG = game->DeciderMPGroup();
  game->PriorToRebaseMPG = game->DeciderMPGroup();
  TUnitStacks& stacks = UnitStacks(session);
  stacks.RelocateStack.Clear();
  // Emptied first, so that the count taken near the end shows just the units this installation put
  // there.
  stacks.RebaseStack.Clear();

  std::vector<std::pair<TMajorCountry*, TGovernedArea*>> align;
  std::vector<std::pair<TMajorCountry*, TGovernedArea*>> conquer;
  std::map<std::uint8_t, std::uint8_t> answers;
  // Swapping empties the stored answers, so none is left over for a later installation.
  answers.swap(session.control.vichy.ConqueringPowers);
  for (std::int32_t id = 0; id < cs->AllCountries.Count(); ++id) {
    TGovernedArea* country = cs->AllCountries.GetItem(id);
    if (country == nullptr) continue;
    const TFrenchDisposal disposal = FrenchCountryDisposal(session, *country);
    if (disposal == TFrenchDisposal::fdNone) continue;
    // Done at once, because the hex control pass needs the new controlling power. Alignments and
    // conquests are collected and wait until that pass is over.
    if (disposal == TFrenchDisposal::fdTransfer) {
      TransferCountryToVichy(*cs, *country);
      continue;
    }
    const auto answer = answers.find(static_cast<std::uint8_t>(id));
    // Without an answer the country is traced and left as it is; the others still go ahead.
    if (answer == answers.end()) {
      session.Trace().Line("[ApplyVichyInstalled]: no ViCC answer for " + country->Name());
      continue;
    }
    TMajorCountry* power = cs->Major(static_cast<MC>(answer->second));
    if (power == nullptr) continue;
    (disposal == TFrenchDisposal::fdAlign ? align : conquer).emplace_back(power, country);
  }
  {
    // The scope covers the hex control pass alone and ends before the alignments and conquests.
    const TSendGRLScope quiet(session, false);
    SetInstalledHexControl(session);
  }
  for (auto& [power, country] : align) {
    // Only a minor country can be aligned; any other kind in the list is passed over.
    if (TMinorCountry* minor = country->AsMinorCountry()) power->AlignCountry(*minor, false, true, nullptr, false);
  }
  for (auto& [power, country] : conquer) {
    // Checked on each round, since the game can close while the previous conquest is waited for.
    if (session.Game() == nullptr || session.control.ClosingGame) return;
    // Cleared before the conquest starts; clearing it afterwards could wipe out a signal already
    // given and leave the wait hanging.
    session.control.ConquestRebaseDone = false;
    power->ConquerCountry(*country, true, false, false, true);
    // Conquests run one at a time: the next begins after the rebasing of this one has been
    // reported done.
    WaitUntilSet(session, session.control.ConquestRebaseDone, "ConquestRebaseDone");
  }
  if (session.tradeAgreements) {
    // CreateVichyFrance has already made this check, but countries have changed hands since, so
    // agreements are looked at again.
    session.tradeAgreements->CheckToDeleteAll(nullptr, nullptr, TTradeChange::tcVichy);
  }
  if (!session.control.CreatingNewGame) SetAllSupplyChanged(session);
  // France's new home is asked from the Vichy phase's control step (or
  // after the overrun digression), never inside this effect.
  session.control.vichy.OverrunAfterInstall = stacks.RebaseStack.Count() > 0;
  // Units waiting in the rebase stack must be dealt with before France's new home is asked.
  if (session.control.vichy.OverrunAfterInstall) {
    const TMajorCountry* local = game->LocalMajorPower();
    if (local == nullptr || local->MasterKROV()) {
      StartDigression(session, TDigression::digOverrun, TDigressionReturns::drVichy);
    }
  }
}

void AskFranceNewHome(Session& session) {
  TKROVGame* game = session.Game();
  CountryState* cs = session.countries.get();
  TMajorCountry* france = cs != nullptr ? cs->Major(MC::mcFrance) : nullptr;
  if (game == nullptr || france == nullptr) return;
  // Done is switched off and control resumed for the decision before France is made the decider.
  EnableDone(session, false);
  ResumeGameControl(session, true);
  game->ForceDeciderMP = true;
  SetDeciderMajorPower(session, france);
  // The computers where France is not local stop here, so the question is put and the record
  // written just where France is played.
  if (france->Local()) {
    TRL_ViHo record;
    record.CNum = france->ID;
    record.NewHome = ChooseNewHomeCountry(session, france->ID);
    MakeGRLRecord(session, record, TGRLTransaction::New, true);
  }
}

}  // namespace veltrana
