/*
 * Performs web requests through one QNetworkAccessManager and turns each finished reply into a
 * platform::HttpReply. Get and Post hold their caller in Wait, which turns a local event loop,
 * while StartGet returns at once and calls back later. Both ways share MakeRequest, ReplyOf and
 * the manager's cookie jar.
 */
#include "qt/qt_http.h"

#include <QEventLoop>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace veltrana::qt {

namespace {

// No reply of the service takes longer; a host that does not answer by then
// counts as lost.
constexpr int kReplyWaitMs = 8000;

QNetworkRequest MakeRequest(std::string_view url) {
  QNetworkRequest request(
      QUrl(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size()))));
  request.setRawHeader("Accept", "text/html, */*");
  // When it runs out Qt aborts the request, which makes the reply finish; that is what ends the
  // loop in Wait for a silent host.
  request.setTransferTimeout(kReplyWaitMs);
  return request;
}

// A status means that a host answered: a 404 gives Answered, Status 404 and the page in Body. A
// refused connection has no status and gives only Error.
platform::HttpReply ReplyOf(QNetworkReply* reply) {
  platform::HttpReply result;
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (status.isValid()) {
    // An error status still carries the host's page, which the caller reads.
    result.Answered = true;
    result.Status = status.toInt();
    const QByteArray body = reply->readAll();
    result.Body.assign(body.constData(), static_cast<std::size_t>(body.size()));
  } else {
    result.Error = reply->errorString().toStdString();
  }
  return result;
}

}  // namespace

QtHttp::QtHttp() : manager_(std::make_unique<QNetworkAccessManager>()) {
  manager_->setCookieJar(new QNetworkCookieJar(manager_.get()));
}

QtHttp::~QtHttp() {
  // Replies still under way go without calling their callers back.
  const auto replies = manager_->findChildren<QNetworkReply*>();
  for (QNetworkReply* reply : replies) {
    // Disconnected first, because abort() emits finished and would run the callbacks.
    reply->disconnect();
    reply->abort();
  }
}

platform::HttpReply QtHttp::Wait(QNetworkReply* reply) {
  // A finished reply has already sent its signal, and a loop started now would wait for it in
  // vain.
  if (!reply->isFinished()) {
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Clicks and keys are held back until the loop ends, but timers and other replies still run
    // inside this call.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  platform::HttpReply result = ReplyOf(reply);
  reply->deleteLater();
  return result;
}

platform::HttpReply QtHttp::Get(std::string_view url) {
  return Wait(manager_->get(MakeRequest(url)));
}

platform::HttpReply QtHttp::Post(std::string_view url, std::string_view body) {
  QNetworkRequest request = MakeRequest(url);
  request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
  return Wait(manager_->post(request, QByteArray(body.data(), static_cast<qsizetype>(body.size()))));
}

void QtHttp::StartGet(std::string_view url, std::function<void(const platform::HttpReply&)> done) {
  QNetworkReply* reply = manager_->get(MakeRequest(url));
  // The result is copied out before done runs, so the callback does not depend on the reply's
  // life.
  QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done = std::move(done)] {
    const platform::HttpReply result = ReplyOf(reply);
    reply->deleteLater();
    if (done) done(result);
  });
}

void QtHttp::ClearCookies() {
  // The manager deletes the old jar, its child, when it takes the new one, and the cookies go with
  // it.
  manager_->setCookieJar(new QNetworkCookieJar(manager_.get()));
}

}  // namespace veltrana::qt
