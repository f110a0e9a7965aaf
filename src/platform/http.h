#pragma once
// The online-play service's web requests: HTTP GET and POST with one jar of
// cookies, which keeps every cookie a reply sets and sends it back with the
// later requests. A request made with Get or Post waits for its reply (for a
// few seconds at most); StartGet returns at once and hands its reply to the
// event loop when it comes.

#include <functional>
#include <string>
#include <string_view>

namespace veltrana::platform {

struct HttpReply {
  // A reply came, whatever its status; false when none did (no host, a
  // refused connection, the time ran out).
  bool Answered = false;
  int Status = 0;
  std::string Body;
  // Why no reply came.
  std::string Error;
};

class Http {
 public:
  virtual ~Http() = default;
  virtual HttpReply Get(std::string_view url) = 0;
  virtual HttpReply Post(std::string_view url, std::string_view body) = 0;
  // `done` is called once, from the event loop, unless the client is
  // destroyed first.
  virtual void StartGet(std::string_view url, std::function<void(const HttpReply&)> done) = 0;
  // Forgets every cookie.
  virtual void ClearCookies() = 0;
};

}  // namespace veltrana::platform
