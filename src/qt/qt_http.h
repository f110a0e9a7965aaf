#pragma once
// The online-play service's web requests on Qt Network: one
// QNetworkAccessManager with one cookie jar for every request of the
// program. A waiting request turns a local event loop until its reply comes
// or its time runs out; StartGet hands its reply to the main event loop.

#include <QNetworkAccessManager>

#include <memory>

#include "platform/http.h"

class QNetworkReply;

namespace veltrana::qt {

class QtHttp : public platform::Http {
 public:
  QtHttp();
  ~QtHttp() override;

  platform::HttpReply Get(std::string_view url) override;
  platform::HttpReply Post(std::string_view url, std::string_view body) override;
  void StartGet(std::string_view url, std::function<void(const platform::HttpReply&)> done) override;
  void ClearCookies() override;

 private:
  platform::HttpReply Wait(QNetworkReply* reply);

  std::unique_ptr<QNetworkAccessManager> manager_;
};

}  // namespace veltrana::qt
