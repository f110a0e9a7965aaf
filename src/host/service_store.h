#pragma once
// The online service's database: one SQLite file holding the accounts (each
// password only as a salted slow hash), the log-in sessions with the time
// each was last seen (the players online), and the in-game forum's forums,
// threads and posts. Made on first start, with the seeking-opponent forum
// 153; every write is committed before the request is answered, so a
// restart loses nothing that was answered as done.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace veltrana::host {

// The forum the seeking-opponent posts go to.
inline constexpr std::int64_t kSeekingForumID = 153;

struct TAccountRow {
  std::int64_t id = 0;
  QString name;
};

struct TForumRow {
  std::int64_t id = 0;
  QString name;
  QString description;
};

struct TTopicRow {
  std::int64_t id = 0;
  std::int64_t forumID = 0;
  QString name;
  QString type;    // Normal, Sticky or Announcement
  QString status;  // Active or Locked
  std::int64_t posterID = 0;
  QString poster;
  std::int64_t views = 0;
  std::int64_t replies = 0;  // posts after the first
  QString lastPostDate;
  QString lastPostUser;
};

struct TPostRow {
  std::int64_t id = 0;
  std::int64_t topicID = 0;
  QString poster;
  QString posted;
  QString text;
};

class ServiceStore {
 public:
  ServiceStore();
  ~ServiceStore();
  ServiceStore(const ServiceStore&) = delete;
  ServiceStore& operator=(const ServiceStore&) = delete;

  // Opens the file, making it and its tables when missing; false, with the
  // reason, when it cannot.
  bool Open(const QString& path, QString& error);
  // Hashes new passwords at the least cost Argon2id allows (for tests; a
  // hash keeps its costs, so checking is unchanged).
  void UseLightHashes() { lightHashes_ = true; }
  // The reason of the last failed call.
  const QString& Error() const { return error_; }

  // Accounts. A new account's password is hashed here; the plain text is
  // never stored. Add fails (false) on a database error; `taken` is set when
  // the name exists.
  bool AddAccount(const QString& name, const QString& password, const QString& email,
                  const QString& residence, bool& taken);
  // The account when the name exists and the password matches its hash.
  std::optional<TAccountRow> CheckPassword(const QString& name, const QString& password);
  std::optional<TAccountRow> AccountOf(std::int64_t id);

  // Sessions: a token (the cookie's value) per log-in.
  bool AddSession(const QString& token, std::int64_t account, std::int64_t now);
  // The account of a session seen at `since` or later, marked seen `now`.
  std::optional<TAccountRow> TouchSession(const QString& token, std::int64_t since,
                                          std::int64_t now);
  bool RemoveSession(const QString& token);
  // Sessions not seen since `before` are forgotten.
  bool ForgetSessions(std::int64_t before);
  // The accounts with a session seen at `since` or later, by id.
  std::vector<TAccountRow> AccountsSeenSince(std::int64_t since);

  // The forum.
  std::optional<TForumRow> Forum(std::int64_t id);
  // Threads of a forum, the newest first.
  std::vector<TTopicRow> Topics(std::int64_t forum);
  std::optional<TTopicRow> Topic(std::int64_t id);
  // Posts of a thread, the newest first (its opening post last).
  std::vector<TPostRow> Posts(std::int64_t topic);
  // A thread with its opening post; the new thread's id, or 0 on failure.
  std::int64_t AddTopic(std::int64_t forum, const QString& name, const QString& type,
                        std::int64_t poster, const QString& text, const QString& posted);
  // A post; its id, or 0 on failure.
  std::int64_t AddPost(std::int64_t topic, std::int64_t poster, const QString& text,
                       const QString& posted);
  bool SetTopicStatus(std::int64_t topic, const QString& status);
  bool CountView(std::int64_t topic);

 private:
  class Query;

  QString connection_;
  QString error_;
  bool lightHashes_ = false;
};

}  // namespace veltrana::host
