#pragma once
// The set of platform services one session uses. The program fills it with Qt
// implementations (src/qt), tests with scripted ones (tests/support).

#include <memory>

#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/file_store.h"
#include "platform/http.h"
#include "platform/input.h"
#include "platform/load_status.h"
#include "platform/messages.h"
#include "platform/monitors.h"
#include "platform/program_info.h"
#include "platform/shell.h"
#include "platform/stand_ins.h"
#include "platform/text_measurer.h"
#include "platform/timers.h"
#include "platform/trace.h"
#include "platform/transport.h"
#include "platform/view_notifications.h"

namespace veltrana::platform {

struct Platform {
  std::unique_ptr<Messages> messages;
  std::unique_ptr<EventLoop> events;
  std::unique_ptr<Input> input;
  std::unique_ptr<ProgramInfo> program;
  // Services a platform may leave out; the session then uses inert ones.
  std::unique_ptr<Timers> timers;
  std::unique_ptr<Transport> transport;
  std::unique_ptr<Trace> trace;
  std::unique_ptr<Shell> shell;
  std::unique_ptr<TextMeasurer> textMeasurer;
  std::unique_ptr<LoadStatus> loadStatus;
  std::unique_ptr<ViewNotifications> views;
  std::unique_ptr<Clock> clock;
  std::unique_ptr<Monitors> monitors;
  std::unique_ptr<StandIns> standIns;
  std::unique_ptr<FileStore> files;
  std::unique_ptr<Http> http;
};

}  // namespace veltrana::platform
