#pragma once
// A session for the benchmarks that need the world: a program folder that
// holds Data/Map Data, messages kept silent (the last one kept for a failed
// run's report).

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "airmissions/air_transport_land_form.h"
#include "game/dice_form.h"
#include "game/session.h"
#include "phases/include_notional_form.h"
#include "platform/files.h"
#include "platform/program_info.h"
#include "ui/drop_off_form.h"
#include "ui/section_form.h"
#include "panels/select_units_form.h"
#include "game/unit_dialog.h"
#include "world/map_loader.h"
#include "support/test_paths.h"

namespace veltrana::bench {

class BenchProgramInfo : public platform::ProgramInfo {
 public:
  explicit BenchProgramInfo(std::string folder) : folder_(std::move(folder)) {}
  platform::VersionInfo Version() const override { return {}; }
  std::string ProgramFolder() const override { return folder_; }
  std::string UserFolder() const override { return folder_; }

 private:
  std::string folder_;
};

class SilentMessages : public platform::Messages {
 public:
  bool Show(platform::MessageKind, std::string_view, std::string_view text) override {
    shown = std::string(text);
    return true;
  }
  bool AskYesNo(std::string_view, std::string_view) override { return false; }
  platform::YesNoCancel AskYesNoCancel(std::string_view, std::string_view) override {
    return platform::YesNoCancel::Cancel;
  }
  platform::YesNoCancel AskYesNoCancelLines(std::string_view,
                                            const std::array<std::string, 3>&) override {
    return platform::YesNoCancel::Cancel;
  }
  void OpenYesNoForm(std::string_view, std::string_view, std::function<void(bool)>) override {}
  void OpenDecisionForm(std::string_view, std::string_view, std::function<void()>) override {}
  std::optional<int> ChooseFromList(std::string_view, const ListRequest&) override { return 0; }
  std::optional<int> AskNumber(std::string_view, const NumberRequest&) override { return {}; }
  std::optional<std::vector<int>> ChooseManyFromList(std::string_view,
                                                     const MultiListRequest&) override {
    return {};
  }
  // Closed at once by its close box: the drawn roll stands.
  void ShowDiceForm(TDiceForm& form) override {
    form.FormShow();
    form.CloseBoxClick();
  }
  // Cancelled at once: only the units that must stop are dropped off.
  void ShowDropOffForm(TDropOffForm& form) override {
    form.FormShow();
    form.CancelButClick();
  }
  // The first box the units reach is taken.
  void ShowSectionForm(TSectionForm& form) override {
    form.SectionClick(0);
    form.OKClick();
  }
  // Cancelled at once: nothing is picked up.
  void ShowSelectUnitsForm(TSelectUnitsForm& form) override { form.CancelClick(); }
  // Left open: no benchmark position queues aborting ships.
  void ShowNavalAbortQueueForm(TNavalAbortQueueSelForm&) override {}
  // Every air-transported unit lands.
  void ShowAirTransportLandForm(TAirTransportLandForm& form) override { form.YesClick(); }
  // The notional unit is always taken in.
  void ShowIncludeNotionalForm(TIncludeNotionalForm& form) override { form.YesClick(); }
  // The unit selection dialog is cancelled at once.
  void ShowUnitDialog(TUnitDlg& form) override { form.CancelButClick(); }
  // The bidding window is closed at once.
  bool ShowBidForm(TBidForm&) override { return false; }
  std::string shown;
};

struct WorldSession {
  explicit WorldSession(const std::string& folder) : session(MakePlatform(folder)) {}
  static platform::Platform MakePlatform(const std::string& folder) {
    platform::Platform platform;
    platform.messages = std::make_unique<SilentMessages>();
    platform.program = std::make_unique<BenchProgramInfo>(folder);
    return platform;
  }
  std::string Shown() { return static_cast<SilentMessages&>(session.Messages()).shown; }
  Session session;
};

// A program folder holding the world and the units that ship (data/Map Data,
// data/Unit Data) as an installed program has them, in "Data/...": the source
// tree's folder is
// "data", whose name every file name the program builds would otherwise
// have to find by a search of its parent folder, ignoring case. Made once
// for the run and removed at its end.
inline std::string ShippedFolder() {
  namespace fs = std::filesystem;
  struct Installed {
    Installed() {
      std::random_device random;
      folder = fs::temp_directory_path() / ("veltrana-bench-world-" + std::to_string(random()));
      fs::create_directories(folder / "Data");
      for (const char* part : {"Map Data", "Unit Data"}) {
        fs::copy(fs::path(VELTRANA_DATA) / part, folder / "Data" / part,
                 fs::copy_options::recursive);
      }
    }
    ~Installed() {
      std::error_code error;
      fs::remove_all(folder, error);
    }
    fs::path folder;
  };
  static const Installed installed;
  return installed.folder.generic_string();
}

// The sixteen files of the map path, as this machine names them.
inline std::vector<std::string> NativeFileNames(Session& session, const std::string& path) {
  std::vector<std::string> files;
  for (const std::string& name : MapFileNames(session, path))
    files.push_back(platform::NativePath(name));
  return files;
}

}  // namespace veltrana::bench
