/*
 * Every database call goes through the nested Query, which prepares, binds and runs one statement
 * on the store's own named connection and leaves the reason of a failure in error_. Open must
 * succeed before the other calls: it starts the hashing library, opens the file and creates what
 * is missing. The look-ups turn rows into plain structs by column position and return an empty
 * result both for no row and for a failed statement. AddTopic alone spans two statements, so it
 * runs them in a transaction.
 */
#include "host/service_store.h"

#include <sodium.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <initializer_list>

namespace veltrana::host {

namespace {

// Numbers the stores, since Qt finds a connection by its name within the whole process: the first
// store uses veltrana-host-0, the second veltrana-host-1. Two stores with one name would share or
// replace each other's connection.
std::atomic<int> connections{0};

// The password's salted slow hash (Argon2id, with its salt and costs in the
// text), or empty when hashing fails (out of memory).
QByteArray HashPassword(const QString& password, bool light) {
  const QByteArray plain = password.toUtf8();
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, plain.constData(), static_cast<unsigned long long>(plain.size()),
                        light ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        light ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) !=
      0) {
    return {};
  }
  // The hash is zero-terminated text, so this copies it up to its end and not the whole buffer.
  return QByteArray(hash);
}

bool PasswordMatches(const QByteArray& hash, const QString& password) {
  // The copy below must fit and still end in a zero, so a text that fills the buffer or more
  // cannot be a hash made here and counts as no match.
  if (hash.size() >= crypto_pwhash_STRBYTES) return false;
  char stored[crypto_pwhash_STRBYTES] = {};
  std::copy(hash.begin(), hash.end(), stored);
  const QByteArray plain = password.toUtf8();
  // The verifier takes salt and costs from the stored text, so light and normal hashes can stand
  // side by side in one database.
  return crypto_pwhash_str_verify(stored, plain.constData(),
                                  static_cast<unsigned long long>(plain.size())) == 0;
}

}  // namespace

// A prepared statement on the store's connection; a failure keeps its
// reason in the store.
class ServiceStore::Query {
 public:
  // The values are bound in order to the question marks of the text and never pasted into it. The
  // false asks Qt not to open the connection by itself. A success leaves error_ as it was, so
  // error_ means something only right after a failed call.
  Query(ServiceStore& store, const QString& text, std::initializer_list<QVariant> values = {})
      : store_(store), query_(QSqlDatabase::database(store.connection_, false)) {
    ok_ = query_.prepare(text);
    for (const QVariant& value : values) query_.addBindValue(value);
    if (ok_) ok_ = query_.exec();
    if (!ok_) store_.error_ = query_.lastError().text();
  }
  bool Ok() const { return ok_; }
  // False at the end of the rows and also when the statement failed; a caller that must tell the
  // two apart asks Ok first, as AddAccount does.
  bool Next() { return ok_ && query_.next(); }
  QVariant Value(int column) const { return query_.value(column); }
  std::int64_t Int(int column) const { return query_.value(column).toLongLong(); }
  QString Text(int column) const { return query_.value(column).toString(); }
  std::int64_t LastID() const { return query_.lastInsertId().toLongLong(); }
  int RowsChanged() const { return query_.numRowsAffected(); }

 private:
  ServiceStore& store_;
  QSqlQuery query_;
  bool ok_ = false;
};

ServiceStore::ServiceStore()
    : connection_(QStringLiteral("veltrana-host-%1").arg(connections.fetch_add(1))) {}

ServiceStore::~ServiceStore() {
  // Without a call to Open no connection was registered, and there is nothing to remove.
  if (QSqlDatabase::contains(connection_)) {
    // The handle here is a temporary that is gone at the end of the line. Qt wants no handle left
    // in use when removeDatabase runs.
    QSqlDatabase::database(connection_, false).close();
    QSqlDatabase::removeDatabase(connection_);
  }
}

bool ServiceStore::Open(const QString& path, QString& error) {
  // Negative only on failure; a library that was already started returns 1, so several stores can
  // each call this.
  if (sodium_init() < 0) {
    error = "the password hashing cannot start";
    return false;
  }
  {
    // The inner block ends this handle's life early; the statements below fetch the connection by
    // its name. If opening fails, the name stays registered until the destructor removes it.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(path);
    if (!db.open()) {
      error = "cannot open the database " + path + ": " + db.lastError().text();
      return false;
    }
  }
  // Run in full at each Open. SQLite keeps the foreign_keys setting per connection, so it has to
  // be set each time, and the REFERENCES clauses are enforced only with it on. IF NOT EXISTS
  // leaves an existing table as it is: a column added here would not appear in a database file
  // made earlier. AUTOINCREMENT keeps the ids of deleted rows from being used again, so a higher
  // id means a later row.
  const char* const schema[] = {
      "PRAGMA foreign_keys = ON",
      "PRAGMA synchronous = FULL",
      "CREATE TABLE IF NOT EXISTS accounts ("
      " id INTEGER PRIMARY KEY AUTOINCREMENT,"
      " name TEXT NOT NULL UNIQUE,"
      " password_hash TEXT NOT NULL,"
      " email TEXT NOT NULL,"
      " residence TEXT NOT NULL)",
      "CREATE TABLE IF NOT EXISTS sessions ("
      " token TEXT PRIMARY KEY,"
      " account_id INTEGER NOT NULL REFERENCES accounts(id),"
      " last_seen INTEGER NOT NULL)",
      "CREATE TABLE IF NOT EXISTS forums ("
      " id INTEGER PRIMARY KEY,"
      " name TEXT NOT NULL,"
      " description TEXT NOT NULL)",
      "CREATE TABLE IF NOT EXISTS topics ("
      " id INTEGER PRIMARY KEY AUTOINCREMENT,"
      " forum_id INTEGER NOT NULL REFERENCES forums(id),"
      " name TEXT NOT NULL,"
      " type TEXT NOT NULL,"
      " status TEXT NOT NULL,"
      " poster_id INTEGER NOT NULL REFERENCES accounts(id),"
      " views INTEGER NOT NULL DEFAULT 0)",
      "CREATE TABLE IF NOT EXISTS posts ("
      " id INTEGER PRIMARY KEY AUTOINCREMENT,"
      " topic_id INTEGER NOT NULL REFERENCES topics(id),"
      " poster_id INTEGER NOT NULL REFERENCES accounts(id),"
      " posted TEXT NOT NULL,"
      " text TEXT NOT NULL)",
      "CREATE INDEX IF NOT EXISTS posts_of_topic ON posts(topic_id)",
  };
  for (const char* statement : schema) {
    if (!Query(*this, QString::fromLatin1(statement)).Ok()) {
      error = "cannot make the database's tables: " + error_;
      return false;
    }
  }
  // The fixed id makes this repeatable: once forum 153 exists the insert is ignored, and a name or
  // description changed in the database stays.
  if (!Query(*this,
             "INSERT OR IGNORE INTO forums (id, name, description) VALUES (?, ?, ?)",
             {QVariant::fromValue<qlonglong>(kSeekingForumID), "Seeking Opponent",
              "Players looking for an opponent."})
           .Ok()) {
    error = "cannot make the seeking-opponent forum: " + error_;
    return false;
  }
  return true;
}

bool ServiceStore::AddAccount(const QString& name, const QString& password, const QString& email,
                              const QString& residence, bool& taken) {
  taken = false;
  // Looked up before hashing, which is slow on purpose. A taken name returns true with taken set,
  // so callers must look at both. Names compare exactly, so "Mira" and "mira" are two accounts;
  // the UNIQUE column holds to the same rule.
  Query exists(*this, "SELECT id FROM accounts WHERE name = ?", {name});
  if (!exists.Ok()) return false;
  if (exists.Next()) {
    taken = true;
    return true;
  }
  const QByteArray hash = HashPassword(password, lightHashes_);
  if (hash.isEmpty()) {
    // No statement failed here, so the reason has to be set by hand.
    error_ = "the password could not be hashed";
    return false;
  }
  return Query(*this,
               "INSERT INTO accounts (name, password_hash, email, residence) VALUES (?, ?, ?, ?)",
               {name, QString::fromLatin1(hash), email, residence})
      .Ok();
}

// An unknown name, a wrong password and a failed query give the same empty result.
std::optional<TAccountRow> ServiceStore::CheckPassword(const QString& name,
                                                       const QString& password) {
  Query query(*this, "SELECT id, name, password_hash FROM accounts WHERE name = ?", {name});
  if (!query.Next()) return std::nullopt;
  if (!PasswordMatches(query.Text(2).toLatin1(), password)) return std::nullopt;
  return TAccountRow{query.Int(0), query.Text(1)};
}

std::optional<TAccountRow> ServiceStore::AccountOf(std::int64_t id) {
  Query query(*this, "SELECT id, name FROM accounts WHERE id = ?", {QVariant::fromValue<qlonglong>(id)});
  if (!query.Next()) return std::nullopt;
  return TAccountRow{query.Int(0), query.Text(1)};
}

bool ServiceStore::AddSession(const QString& token, std::int64_t account, std::int64_t now) {
  return Query(*this, "INSERT INTO sessions (token, account_id, last_seen) VALUES (?, ?, ?)",
               {token, QVariant::fromValue<qlonglong>(account), QVariant::fromValue<qlonglong>(now)})
      .Ok();
}

// The bound is inclusive: with since at 400, a session last seen at 400 is renewed and one seen at
// 399 is not. If the new time cannot be written the session counts as not found, so an account is
// returned only when its session was renewed.
std::optional<TAccountRow> ServiceStore::TouchSession(const QString& token, std::int64_t since,
                                                      std::int64_t now) {
  Query query(*this,
              "SELECT accounts.id, accounts.name FROM sessions JOIN accounts"
              " ON accounts.id = sessions.account_id WHERE token = ? AND last_seen >= ?",
              {token, QVariant::fromValue<qlonglong>(since)});
  if (!query.Next()) return std::nullopt;
  TAccountRow account{query.Int(0), query.Text(1)};
  if (!Query(*this, "UPDATE sessions SET last_seen = ? WHERE token = ?",
             {QVariant::fromValue<qlonglong>(now), token})
           .Ok()) {
    return std::nullopt;
  }
  return account;
}

bool ServiceStore::RemoveSession(const QString& token) {
  Query query(*this, "DELETE FROM sessions WHERE token = ?", {token});
  // A delete that matches nothing still succeeds in SQL, so the row count tells whether there was
  // a session. A database failure gives false too.
  return query.Ok() && query.RowsChanged() > 0;
}

bool ServiceStore::ForgetSessions(std::int64_t before) {
  // Strictly before, the exact opposite of the test in TouchSession: given the same time, this
  // never deletes a session that TouchSession would still accept.
  return Query(*this, "DELETE FROM sessions WHERE last_seen < ?",
               {QVariant::fromValue<qlonglong>(before)})
      .Ok();
}

std::vector<TAccountRow> ServiceStore::AccountsSeenSince(std::int64_t since) {
  std::vector<TAccountRow> accounts;
  // DISTINCT lists an account once even when it has several live sessions, for example from two
  // computers.
  Query query(*this,
              "SELECT DISTINCT accounts.id, accounts.name FROM sessions JOIN accounts"
              " ON accounts.id = sessions.account_id WHERE last_seen >= ? ORDER BY accounts.id",
              {QVariant::fromValue<qlonglong>(since)});
  while (query.Next()) accounts.push_back({query.Int(0), query.Text(1)});
  return accounts;
}

std::optional<TForumRow> ServiceStore::Forum(std::int64_t id) {
  Query query(*this, "SELECT id, name, description FROM forums WHERE id = ?",
              {QVariant::fromValue<qlonglong>(id)});
  if (!query.Next()) return std::nullopt;
  return TForumRow{query.Int(0), query.Text(1), query.Text(2)};
}

namespace {

// The columns of a thread with its poster, its replies and its last post.
constexpr const char* kTopicColumns =
    "SELECT t.id, t.forum_id, t.name, t.type, t.status, t.poster_id, a.name, t.views,"
    " (SELECT COUNT(*) FROM posts p WHERE p.topic_id = t.id) - 1,"
    " (SELECT p.posted FROM posts p WHERE p.topic_id = t.id ORDER BY p.id DESC LIMIT 1),"
    " (SELECT b.name FROM posts p JOIN accounts b ON b.id = p.poster_id"
    "  WHERE p.topic_id = t.id ORDER BY p.id DESC LIMIT 1)"
    " FROM topics t JOIN accounts a ON a.id = t.poster_id ";

}  // namespace

// The replies are the post count less the opening post, so a thread with four posts shows three.
// The last post is the one with the highest id, not the latest date text. These counts are worked
// out on each read, by way of the posts_of_topic index, and are stored nowhere.
std::vector<TTopicRow> ServiceStore::Topics(std::int64_t forum) {
  std::vector<TTopicRow> topics;
  Query query(*this, QString::fromLatin1(kTopicColumns) + "WHERE t.forum_id = ? ORDER BY t.id DESC",
              {QVariant::fromValue<qlonglong>(forum)});
  while (query.Next()) {
    // The fields are filled by position, so the column order in kTopicColumns, the numbers here
    // and in Topic, and the member order of TTopicRow must change together.
    topics.push_back({query.Int(0), query.Int(1), query.Text(2), query.Text(3), query.Text(4),
                      query.Int(5), query.Text(6), query.Int(7), query.Int(8), query.Text(9),
                      query.Text(10)});
  }
  return topics;
}

std::optional<TTopicRow> ServiceStore::Topic(std::int64_t id) {
  Query query(*this, QString::fromLatin1(kTopicColumns) + "WHERE t.id = ?",
              {QVariant::fromValue<qlonglong>(id)});
  if (!query.Next()) return std::nullopt;
  return TTopicRow{query.Int(0), query.Int(1), query.Text(2), query.Text(3), query.Text(4),
                   query.Int(5), query.Text(6), query.Int(7), query.Int(8), query.Text(9),
                   query.Text(10)};
}

std::vector<TPostRow> ServiceStore::Posts(std::int64_t topic) {
  std::vector<TPostRow> posts;
  Query query(*this,
              "SELECT p.id, p.topic_id, a.name, p.posted, p.text FROM posts p"
              " JOIN accounts a ON a.id = p.poster_id WHERE p.topic_id = ? ORDER BY p.id DESC",
              {QVariant::fromValue<qlonglong>(topic)});
  while (query.Next()) {
    posts.push_back({query.Int(0), query.Int(1), query.Text(2), query.Text(3), query.Text(4)});
  }
  return posts;
}

std::int64_t ServiceStore::AddTopic(std::int64_t forum, const QString& name, const QString& type,
                                    std::int64_t poster, const QString& text,
                                    const QString& posted) {
  // Cleared so that the empty test below can tell a failed statement, which has set error_, from a
  // failed commit, which has not.
  error_.clear();
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  if (!db.transaction()) {
    error_ = db.lastError().text();
    return 0;
  }
  Query topic(*this,
              "INSERT INTO topics (forum_id, name, type, status, poster_id) VALUES (?, ?, ?, ?, ?)",
              {QVariant::fromValue<qlonglong>(forum), name, type, "Active",
               QVariant::fromValue<qlonglong>(poster)});
  const std::int64_t id = topic.Ok() ? topic.LastID() : 0;
  // The steps run left to right and stop at the first failure. AddPost uses the same connection
  // and so falls inside the transaction; a thread therefore never stays without its opening post,
  // which the reply count relies on.
  if (id == 0 || AddPost(id, poster, text, posted) == 0 || !db.commit()) {
    if (error_.isEmpty()) error_ = db.lastError().text();
    // Comes after the reason was read, since the rollback may change the connection's last error.
    db.rollback();
    return 0;
  }
  return id;
}

std::int64_t ServiceStore::AddPost(std::int64_t topic, std::int64_t poster, const QString& text,
                                   const QString& posted) {
  // Called on its own, this is committed by SQLite at once. A topic id that does not exist breaks
  // the foreign key and gives 0.
  Query query(*this, "INSERT INTO posts (topic_id, poster_id, posted, text) VALUES (?, ?, ?, ?)",
              {QVariant::fromValue<qlonglong>(topic), QVariant::fromValue<qlonglong>(poster),
               posted, text});
  return query.Ok() ? query.LastID() : 0;
}

bool ServiceStore::SetTopicStatus(std::int64_t topic, const QString& status) {
  // True means that the statement ran, not that a thread had this id.
  return Query(*this, "UPDATE topics SET status = ? WHERE id = ?",
               {status, QVariant::fromValue<qlonglong>(topic)})
      .Ok();
}

bool ServiceStore::CountView(std::int64_t topic) {
  // Adding inside the statement avoids a separate read whose value could be out of date by the
  // time it is written.
  return Query(*this, "UPDATE topics SET views = views + 1 WHERE id = ?",
               {QVariant::fromValue<qlonglong>(topic)})
      .Ok();
}

}  // namespace veltrana::host
