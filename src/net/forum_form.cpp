/*
 * Runs the private forum and its lobby: HTTP scripts for the account, the player list and the
 * seeking-opponent posts, and one streaming connection for chat texts. TransmitRequest and
 * TransmitPost leave their outcome in ResponseInteger and ResponseData, which the next request
 * overwrites, so callers must look at them at once. A log-in goes through LogIn and then
 * LogInSequence, which polls the lobby, signs in to the forum, reads the posts and last opens the
 * message connection. Incoming bytes are taken up by LobbyMessageTimerTimer. The form draws
 * nothing itself: it sets its public fields and calls Changed.
 */
#include "net/forum_form.h"

#include <algorithm>
#include <cstdio>

#include "game/file_name_checks.h"
#include "game/session.h"
#include "net/net_play.h"
#include "net/packet.h"
#include "platform/file_store.h"
#include "platform/http.h"
#include "platform/messages.h"
#include "platform/timers.h"
#include "platform/transport.h"
#include "standins/online.h"
#include "standins/savegame.h"

namespace veltrana::net {

namespace {

// The fixed passwords of the game exchange's scripts.
constexpr std::string_view kExchangePassword = "drumo_kelvinaq";
constexpr std::string_view kLogOutPassword = "quarmboten";
// The reply code of a name or password the host does not know.
constexpr std::int32_t kNotRecognised = 16;

constexpr const char* kSeekingDatabaseError = "Unable to access Seeking Opponent database.";
constexpr const char* kThreadDatabaseError = "Unable to access database for Seeking Opponent post.";

// Cuts at each line feed and drops one carriage return before it. Empty lines inside the text are
// kept, but a final line feed adds none: "a\r\n\nb" gives "a", "", "b", while "a\n" gives just
// "a".
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The separator stands only between lines, so a single line comes back bare. ReplySeekingButClick
// relies on this to recognise a reply that is just the delete word.
std::string Joined(const std::vector<std::string>& lines, std::string_view between) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += between;
    text += lines[i];
  }
  return text;
}

// Formats an otherwise empty post and cuts the flags out of it, so the saved file uses the same
// flag encoding as the posts and FlagsOf can read it back.
std::string FlagsText(const std::vector<bool>& flags) {
  TRequestPost post;
  post.OptionalRuleSet = flags;
  // The flags field of a seeking-post text: the fourth "|" to the fifth.
  const std::string text = SeekingPostText(post);
  std::size_t start = 0;
  // Each pass moves start just behind the next bar. In "a|b|c|d|101|e" it ends at 8, and the next
  // bar at 11 gives the three characters "101". The text must hold at least five bars.
  for (int i = 0; i < 4; ++i) start = text.find('|', start) + 1;
  return text.substr(start, text.find('|', start) - start);
}

// The reverse of FlagsText: four bars in front put the line in the fifth field and two behind
// close it, so "101" is parsed as "||||101||".
std::vector<bool> FlagsOf(std::string_view line) {
  TRequestPost post;
  ParseSeekingPost(post, "||||" + std::string(line) + "||");
  return post.OptionalRuleSet;
}

// Compares the whole text in three spellings. "delete " with a trailing space, or "dElete", is
// posted as an ordinary reply.
bool IsDeleteWord(std::string_view text) {
  return text == "delete" || text == "Delete" || text == "DELETE";
}

// The "\/" of post texts and titles.
std::string Unslashed(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a backslash directly before a slash is dropped, so "1\/2" becomes "1/2". Other
    // backslashes stay, and the length test keeps one that ends the text.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '/') continue;
    out += text[i];
  }
  return out;
}

}  // namespace

// Works byte by byte, so a UTF-8 letter of two bytes becomes two %XX groups. A space becomes %20,
// not a plus sign.
std::string UrlEncoded(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    // Plain char may be signed. Without the cast, byte 0xE9 could be negative and its shift would
    // index before kHex; with it, the halves 14 and 9 give "%E9".
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
        byte == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

TNetPlayForumForm::TNetPlayForumForm(Session& session) : session_(session) {
  TNetPlay& np = NetPlayOf(session_);
  // The HTTP client belongs to the session and outlives this form, so cookies of an earlier forum
  // would otherwise go along with the new log-in.
  session_.Http().ClearCookies();
  // The account: four lines. A missing file is reported by the file check
  // and leaves the edits as designed; the rest of the creation is made all
  // the same, so a first forum starts as clean as any later one.
  np.NetPlayUserName.clear();
  if (ValidFileNameToOpen(session_.Files(), AccountFilePath(), false)) {
    const TAccount account = ParseAccountFile(session_.Files().Read(AccountFilePath()).value_or(""));
    np.NetPlayUserName = account.UserName;
    Password = account.Password;
    EMailAddress = account.EMailAddress;
    Residence = account.Residence;
    // The edits are a second copy for the panel. Requests use the plain members and the shared
    // user name, which take over the edits only in WriteAccountFile.
    NameEdit = account.UserName;
    PasswordEdit = account.Password;
    EmailAddressEdit = account.EMailAddress;
    ResidenceEdit = account.Residence;
  }
  ReadSeekingFile();
  np.ConnectionLost = false;
}

TNetPlayForumForm::~TNetPlayForumForm() {
  // Comes first, while the form is still whole. LogOut sets a prompt and so calls Changed, which
  // means that whatever the callback touches must still be alive here.
  if (SelfLoggedIn) LogOut();
  if (messages_ != nullptr) messages_->Close();
  PingTimerOn = false;
  LobbyMessageTimerOn = false;
  // A keep-alive still under way finds the form gone and says nothing.
  ping_.reset();
}

std::string TNetPlayForumForm::AccountFilePath() const {
  return session_.Program().UserFolder() + "/" + kAccountFileName;
}

std::string TNetPlayForumForm::SeekingFilePath() const {
  return session_.Program().UserFolder() + "/" + kSeekingFileName;
}

// The pointer is null until a connection is made, and may stay set after the link has dropped;
// both cases count as not connected.
bool TNetPlayForumForm::LobbyConnected() const {
  return messages_ != nullptr && messages_->Connected();
}

// Plain joining: the address option must already end in the separator the script name needs, and
// values in the script's query must be encoded by the caller.
std::string TNetPlayForumForm::ExchangeUrl(std::string_view script) const {
  return session_.view.options.GameExchangeAddress + std::string(script);
}

std::string TNetPlayForumForm::ForumUrl(std::string_view script) const {
  return session_.view.options.ForumAddress + std::string(script);
}

// Expects the line order that SubmitPostButClick writes: scenario, side, rules label, flags, days,
// hours. With no file the edits keep their present contents.
void TNetPlayForumForm::ReadSeekingFile() {
  const std::string path = SeekingFilePath();
  if (!session_.Files().Exists(path)) return;
  const std::vector<std::string> lines = SplitLines(session_.Files().Read(path).value_or(""));
  // A file cut short gives empty texts for the lines it lacks instead of an index past the end.
  auto line = [&lines](std::size_t i) { return i < lines.size() ? lines[i] : std::string(); };
  ScenarioEdit = line(0);
  SideEdit = line(1);
  OptionalRulesEdit = line(2);
  NetPlayOf(session_).OtherRulesOn = FlagsOf(line(3));
  DaysOfWeekEdit = line(4);
  HoursEdit = line(5);
}

// An empty Changed is allowed, so the form also works with nobody listening.
void TNetPlayForumForm::Tell() {
  if (Changed) Changed();
}

void TNetPlayForumForm::ShowBusyPrompt(std::string_view text) {
  PromptText = text;
  PromptStyle = TPromptStyle::Busy;
  Tell();
}

void TNetPlayForumForm::ShowReadyPrompt(std::string_view text) {
  PromptText = text;
  PromptStyle = TPromptStyle::Ready;
  Tell();
}

void TNetPlayForumForm::ShowAttentionPrompt(std::string_view text) {
  PromptText = text;
  PromptStyle = TPromptStyle::Attention;
  Tell();
}

void TNetPlayForumForm::ShowWarningPrompt(std::string_view text) {
  PromptText = text;
  PromptStyle = TPromptStyle::Warning;
  Tell();
}

// Builds its text from the current ResponseInteger, so it must run before another request replaces
// the code.
void TNetPlayForumForm::ShowRequestError(std::string_view detail) {
  std::string text = RequestErrorText(ResponseInteger);
  if (!detail.empty()) text += "  " + std::string(detail);
  ShowWarningPrompt(text);
  session_.Messages().Show(platform::MessageKind::Information, "net.forum.request_error",
                           "Error = " + std::to_string(ResponseInteger) + ".  " + text);
  AllPosts.push_back(text);
  // The prompt's own Tell came before the text was added to AllPosts, so a second one is needed to
  // show it there.
  Tell();
}

// True means only that the host answered, not that it agreed: the verdict is in ResponseInteger.
// Without an answer the code is -1 and the loss has already been told, which is why callers skip
// their own message for -1. With decode off, the code is 0 and ResponseData is the raw body.
bool TNetPlayForumForm::TransmitRequest(const std::string& url, bool decode) {
  ResponseData.clear();
  const platform::HttpReply reply = session_.Http().Get(url);
  if (!reply.Answered) {
    ResponseInteger = -1;
    ShowConnectionLost(session_, TLoss::TransmitRequest);
    return false;
  }
  ShowReadyPrompt("Ready.");
  if (decode) {
    const TReply decoded = DecodeReply(reply.Body);
    ResponseInteger = decoded.Code;
    ResponseData = decoded.Data;
  } else {
    ResponseInteger = 0;
    ResponseData = reply.Body;
  }
  return true;
}

// Unlike TransmitRequest, it reads the reply in the forum's format every time and leaves the
// prompt alone on success. Callers that care about the verdict pass the result on to ForumReplyOk.
bool TNetPlayForumForm::TransmitPost(const std::string& url, std::string_view body) {
  const platform::HttpReply reply = session_.Http().Post(url, body);
  if (!reply.Answered) {
    ResponseInteger = -1;
    ResponseData.clear();
    ShowConnectionLost(session_, TLoss::TransmitPost);
    return false;
  }
  const TReply decoded = DecodeForumReply(reply.Body);
  ResponseInteger = decoded.Code;
  ResponseData = decoded.Data;
  return true;
}

// Puts the display back to its look before a log-in. SelfLoggedIn and the message connection are
// not touched.
void TNetPlayForumForm::FormShow() {
  Height = 440;
  EverOpenedDatabase = false;
  SelfLoggedInEver = false;
  FormViewGroupVisible = false;
  RegisterPanelVisible = false;
  SeekingNewPanelVisible = false;
  OnlineListVisible = false;
  FormView = TForumView::None;
  MessageToBeSent.clear();
  ReplyToPost.clear();
  ForumMessagesReceived = {"No messages received."};
  AllPosts = {"Veltrana NetPlay Private Forum active."};
  ShowWarningPrompt("Click on Log In to Forum button.");
}

// Log-in and the account.

void TNetPlayForumForm::LogInButClick() {
  // Hidden while the attempt runs, so it cannot be started twice; a refusal brings it back.
  LogInButVisible = false;
  const std::string& userName = NetPlayOf(session_).NetPlayUserName;
  // The name is empty when the constructor got none from an account file. Nothing is sent then,
  // and the panel's Register button carries on.
  if (userName.empty()) {
    ShowAttentionPrompt("Waiting for registration confirmation.");
    RegisterPanelVisible = true;
    Height = 640;
    Tell();
    return;
  }
  ShowBusyPrompt("Already registered.  Logging in.");
  LogIn();
  if (ResponseInteger != 0) {
    if (ResponseInteger != -1) ShowRequestError({});
    // A refused log-in leaves the way open to correct the account.
    LogInButVisible = true;
    RegisterPanelVisible = true;
    Height = 640;
    Tell();
    return;
  }
  LogInSequence();
}

// The outcome is only in ResponseInteger: 0 for accepted, kNotRecognised for an unknown name or
// password, -1 for no answer. It sends the stored name and password, not the edits, so new entries
// must first go through WriteAccountFile.
void TNetPlayForumForm::LogIn() {
  const std::string& userName = NetPlayOf(session_).NetPlayUserName;
  ShowBusyPrompt("Logging in: " + userName);
  TransmitRequest(ExchangeUrl("auth.php?login=" + UrlEncoded(userName) +
                              "&password=" + UrlEncoded(Password)),
                  true);
}

// Creates the account but does not log in; the caller has to call LogIn again afterwards.
bool TNetPlayForumForm::Register() {
  const std::string& userName = NetPlayOf(session_).NetPlayUserName;
  ShowBusyPrompt("Registering: " + userName);
  TransmitRequest(ExchangeUrl("register.php?login=" + UrlEncoded(userName) +
                              "&password=" + UrlEncoded(Password) +
                              "&email=" + UrlEncoded(EMailAddress) +
                              "&residence=" + UrlEncoded(Residence)),
                  true);
  return ResponseInteger == 0;
}

void TNetPlayForumForm::RegisterButClick() {
  // Once logged in, this button only saves the e-mail address and residence, since
  // WriteAccountFile then leaves name and password as they are.
  if (SelfLoggedIn) {
    RegisterPanelVisible = false;
    WriteAccountFile();
    ShowReadyPrompt("Modified data written to disk.");
    return;
  }
  // The rules first: a refused name is never written, so the next log-in
  // does not use it.
  ResponseInteger = CheckAccount(NameEdit, PasswordEdit);
  if (ResponseInteger != 0) {
    ShowRequestError({});
    return;
  }
  // Must come before LogIn, as it copies the edits into the name and password that LogIn sends.
  WriteAccountFile();
  RegisterPanelVisible = false;
  LogIn();
  // A name the host does not know yet is registered, then logged in.
  if (ResponseInteger == kNotRecognised && Register()) LogIn();
  if (ResponseInteger == 0) {
    LogInSequence();
    return;
  }
  if (ResponseInteger != -1) ShowRequestError({});
  RegisterPanelVisible = true;
  LogInButVisible = true;
  Tell();
}

void TNetPlayForumForm::CancelRegButClick() { ShowView(TForumView::Messages); }

void TNetPlayForumForm::WriteAccountFile() {
  TNetPlay& np = NetPlayOf(session_);
  // While logged in, the name and password must stay those of the running log-in, because the
  // lobby search and the delete check compare against this name.
  if (!SelfLoggedIn) {
    np.NetPlayUserName = NameEdit;
    Password = PasswordEdit;
  }
  EMailAddress = EmailAddressEdit;
  Residence = ResidenceEdit;
  ShowBusyPrompt("Writing registration info to disk.");
  // Made when missing: a first registration is kept.
  std::string error;
  session_.Files().CreateFolders(session_.Program().UserFolder());
  // Memory was updated first, so after a failed write the new values still hold for this run. The
  // failure is told but not returned, and callers go on.
  if (!session_.Files().Replace(AccountFilePath(),
                                AccountFileText({np.NetPlayUserName, Password, EMailAddress,
                                                 Residence}),
                                error)) {
    session_.Messages().Show(platform::MessageKind::Error, "net.forum.account_file",
                             "Unable to write " + AccountFilePath() + ": " + error);
  }
}

// To be called only after LogIn has left 0 in ResponseInteger. The steps build on one another, and
// a failure late in the chain leaves the user logged in with the forum usable but no lobby chat.
void TNetPlayForumForm::LogInSequence() {
  AccountEditsReadOnly = true;
  SelfLoggedIn = true;
  SelfLoggedInEver = true;
  ShowReadyPrompt("Login successful.");
  RegisterPanelVisible = false;
  LogInButVisible = false;
  OnlineListVisible = true;
  // Comes before the connection because it fills LoggedIn and MyLoggedInIndex, from which
  // ConnectMessageServer takes the own user id.
  PollLobby();

  const std::string& userName = NetPlayOf(session_).NetPlayUserName;
  ShowBusyPrompt("Logging into Seeking Opponents database.");
  // The forum has a log-in of its own beside the exchange's. It must precede ShowView, which reads
  // the forum straight away.
  TransmitPost(ForumUrl("auth.php?login=" + UrlEncoded(userName) +
                        "&password=" + UrlEncoded(Password)),
               {});
  PingTimerOn = true;
  SeekingList = {};
  // ReadSeekingForum puts ForumID into its request, so it has to be set before the view is shown.
  ForumID = kSeekingForumID;
  FormViewGroupVisible = true;
  ShowView(TForumView::SeekingPosts);

  ShowBusyPrompt("Connecting to Message Server.");
  // Asked for undecoded because ParseServerList works on the raw body and returns a code of its
  // own.
  if (!TransmitRequest(ExchangeUrl("servers.php?password=" + std::string(kExchangePassword)),
                       false)) {
    return;
  }
  std::int32_t code = 0;
  SocketData = ParseServerList(ResponseData, code);
  if (code != 0) {
    ResponseInteger = code;
    ShowRequestError({});
    return;
  }
  EverOpenedDatabase = true;
  ConnectMessageServer();
  Height = 768;
  Tell();
}

// Uses only the first server of the list. A missing server or bad port skips the connect and ends
// in the same message as a failed connection.
void TNetPlayForumForm::ConnectMessageServer() {
  int port = -1;
  if (!SocketData.empty()) {
    const std::string& text = SocketData[0].Port_Number;
    // One to five digits only, so stoi can neither throw nor overflow. "7000" gives 7000; "99999"
    // passes here but fails the 65535 limit below; "70a" leaves port at -1.
    if (!text.empty() && text.size() <= 5 &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      port = std::stoi(text);
    }
  }
  if (port >= 0 && port <= 65535) {
    messages_ = session_.Transport().Connect(SocketData[0].IP_Address,
                                             static_cast<std::uint16_t>(port));
  }
  if (!LobbyConnected()) {
    // Back to null, so that the timer and the destructor treat it as no connection.
    messages_.reset();
    session_.Messages().Show(platform::MessageKind::Error, "net.forum.message_server",
                             "Failed to connect to the Veltrana Message Server.  Please try again "
                             "later.  This may be a problem with security routines, such as "
                             "firewalls.");
    return;
  }
  // The own user id comes from the players online; a user the list does
  // not show yet is looked for once more.
  if (MyLoggedInIndex < 0) PollLobby();
  // If the second poll does not show the user either, the packet goes out with id 0.
  const std::uint32_t ownID =
      MyLoggedInIndex >= 0 ? static_cast<std::uint32_t>(LoggedIn[static_cast<std::size_t>(MyLoggedInIndex)].UserID) : 0;
  if (!messages_->Write(InitialPacket(ownID))) {
    ShowConnectionLost(session_, TLoss::SendInitialPacket);
    return;
  }
  // Half a packet left from an earlier connection would otherwise be joined to the first bytes of
  // this one. The timer starts only after this.
  lobbyDecoder_.Reset();
  LobbyMessageTimerOn = true;
  ShowReadyPrompt("Ready.");
}

// Replaces the list of players and finds the own entry by exact name; with duplicates the last one
// counts. It also overwrites ResponseInteger and ResponseData.
void TNetPlayForumForm::PollLobby() {
  ShowBusyPrompt("Polling the lobby for players on-line.");
  const bool answered = TransmitRequest(
      ExchangeUrl("lobby.php?password=" + std::string(kExchangePassword) +
                  "&GetNames=true&GetUID=true"),
      false);
  // The index points into LoggedIn, so both are cleared together. A poll without an answer thus
  // leaves an empty list and -1, not an old position.
  LoggedIn.clear();
  MyLoggedInIndex = -1;
  if (answered) LoggedIn = ParseLobbyReply(ResponseData);
  const std::string& userName = NetPlayOf(session_).NetPlayUserName;
  for (std::size_t i = 0; i < LoggedIn.size(); ++i) {
    if (LoggedIn[i].Name == userName) MyLoggedInIndex = static_cast<std::int32_t>(i);
  }
  ShowReadyPrompt("Ready.");
}

void TNetPlayForumForm::RefreshOnlineButClick() {
  ShowBusyPrompt("Refreshing list of players online.");
  PollLobby();
}

// Calls the HTTP client directly, so a failure brings one plain message instead of the
// connection-lost handling. SelfLoggedIn is cleared either way.
void TNetPlayForumForm::LogOut() {
  ShowReadyPrompt("Leaving the lobby.");
  const platform::HttpReply reply =
      session_.Http().Get(ExchangeUrl("logout.php?pwd=" + std::string(kLogOutPassword)));
  if (!reply.Answered) {
    session_.Messages().Show(platform::MessageKind::Information, "net.forum.logout",
                             "Error encountered on exiting from the lobby.");
  }
  SelfLoggedIn = false;
}

// Only raises the flag and tells the owner; logging out and closing the connection are left to the
// destructor.
void TNetPlayForumForm::ExitButClick() {
  Closed = true;
  Tell();
}

// The keep-alive: one request under way at most; its failure is told once.

void TNetPlayForumForm::PingTimerTimer() {
  if (!PingTimerOn || session_.control.ReviewingGame || ping_->InFlight) return;
  ping_->InFlight = true;
  // The callback holds a weak pointer and not this, since the form may be destroyed before the
  // reply comes. It does hold the session by reference, so the session must outlive the request.
  std::weak_ptr<TPingState> state = ping_;
  Session& session = session_;
  session_.Http().StartGet(
      ExchangeUrl("ping.php?password=" + std::string(kExchangePassword)),
      [state, &session](const platform::HttpReply& reply) {
        const std::shared_ptr<TPingState> ping = state.lock();
        if (ping == nullptr) return;
        // Cleared before the reply is looked at, so a failed ping does not block the next tick.
        ping->InFlight = false;
        if (!reply.Answered) ShowConnectionLost(session, TLoss::Ping);
      });
}

// The lobby texts.

void TNetPlayForumForm::SendMessageButClick() {
  if (MessageToBeSent.empty()) return;
  // The lines travel as one packet, parted by CR LF. MessageToBeSent is not cleared here, so the
  // text is still there after a failed send.
  const std::string text = Joined(MessageToBeSent, "\r\n");
  if (!LobbyConnected() || !messages_->Write(DataPacket(0, text))) {
    ShowConnectionLost(session_, TLoss::SendMessagePacket);
  }
}

// Feeds the bytes that have arrived to the decoder and takes out each whole packet. With two and a
// half packets read, two are handled now and the half waits in the decoder for a later tick.
void TNetPlayForumForm::LobbyMessageTimerTimer() {
  if (!LobbyMessageTimerOn || messages_ == nullptr) return;
  const std::string bytes = messages_->ReadAvailable();
  if (!bytes.empty()) lobbyDecoder_.Append(bytes);
  TFrameDecoder::TPacket packet;
  for (;;) {
    const TFrameDecoder::TStatus status = lobbyDecoder_.Next(packet);
    if (status == TFrameDecoder::TStatus::NeedMore) break;
    if (status == TFrameDecoder::TStatus::Damaged) {
      // Where the next packet starts is lost: the connection goes.
      session_.Messages().Show(platform::MessageKind::Error, "net.forum.lobby_packet",
                               lobbyDecoder_.Reason());
      messages_->Close();
      LobbyMessageTimerOn = false;
      ShowConnectionLost(session_, TLoss::ReceiveMessagePacket);
      Tell();
      return;
    }
    // Login checks are told apart by the header and answered here, so their payload does not reach
    // the chat list.
    if (packet.Header.Kind == static_cast<std::uint8_t>(TPacketKind::LoginCheck)) {
      ReceiveLobbyHandshake(session_, "login check");
      continue;
    }
    HandleLobbyPacket(packet.Header.UserID, packet.Payload);
  }
  // Tested after decoding, so texts that came in just before the link dropped are still shown.
  // Stopping the timer keeps the loss from being told again on each tick.
  if (!messages_->Connected()) {
    LobbyMessageTimerOn = false;
    ShowConnectionLost(session_, TLoss::ReceiveMessagePacket);
    Tell();
  }
}

// A text that is a lobby command goes to the handshake and is not displayed. Other texts are split
// into lines under the sender's name, looked up in LoggedIn as last polled.
void TNetPlayForumForm::HandleLobbyPacket(std::uint32_t sender, std::string_view text) {
  if (LobbyCommandOf(text) != TLobbyCommand::None) {
    ReceiveLobbyHandshake(session_, std::string(text));
    return;
  }
  for (std::string& line : ReceivedLobbyLines(LobbySenderName(LoggedIn, sender), text)) {
    ForumMessagesReceived.push_back(std::move(line));
  }
  Tell();
}

void TNetPlayForumForm::RefreshMessButClick() {
  ForumMessagesReceived.clear();
  AllPosts.clear();
  TNetPlay& np = NetPlayOf(session_);
  // Copies the whole list from the shared net-play state, so lines added to this form's own list
  // since then are dropped unless that state holds them too.
  ForumMessagesReceived = np.GRLsReceived.Entries();
  ChatSeen(session_);
  Tell();
}

// The views.

void TNetPlayForumForm::FormViewGroupClick(TForumView view) { ShowView(view); }

// The view buttons and both cancel buttons lead here. Choosing SeekingPosts reads the forum anew
// each time, even when it is already the current view, and the closing Tell shows what was read.
void TNetPlayForumForm::ShowView(TForumView view) {
  FormView = view;
  OnlineListVisible = SelfLoggedIn;
  RegisterPanelVisible = false;
  SeekingNewPanelVisible = view == TForumView::NewPost;
  ShowReadyPrompt("Ready.");
  if (view == TForumView::SeekingPosts) {
    ShowBusyPrompt("Reading Seeking Opponents database.");
    ReadSeekingForum();
  }
  Tell();
}

// The seeking-opponent forum.

bool TNetPlayForumForm::ForumReplyOk(const std::string& errorText) {
  if (ResponseInteger == 0) return true;
  if ((ResponseInteger >= 1 && ResponseInteger <= 22) ||
      (ResponseInteger >= 101 && ResponseInteger <= 108)) {
    ShowRequestError(errorText);
  } else {
    // A reply that is no reply of the forum (a server's error page): its
    // first line says what went wrong.
    std::string text = errorText;
    if (!ResponseData.empty()) text += "  " + ResponseData;
    session_.Messages().Show(platform::MessageKind::Error, "net.forum.database", text);
    ShowWarningPrompt(text);
  }
  return false;
}

void TNetPlayForumForm::ReadSeekingForum() {
  // False while the forum is being read and true again afterwards, even if the read failed; it
  // does not vouch for the list's contents.
  EverOpenedDatabase = false;
  const bool answered =
      TransmitPost(ForumUrl("view_forum.php?forumID=" + std::to_string(ForumID)), {});
  SeekingList = {};
  SeekingRows.clear();
  if (answered && ForumReplyOk(kSeekingDatabaseError)) {
    std::string error;
    if (!ParseForumReply(ResponseData, SeekingList, error)) {
      session_.Messages().Show(platform::MessageKind::Error, "net.forum.database",
                               std::string(kSeekingDatabaseError) + "  " + error);
    }
    // Also runs after a parse error, so entries read before the error still get their rows.
    FillSeekingGrid();
  }
  EverOpenedDatabase = true;
}

// The list can be replaced by a shorter or empty one while an index is kept, so both ends are
// checked. An empty list has no valid selection.
bool TNetPlayForumForm::SelectedValid() const {
  return SeekingList.SelectedSeekingIndex >= 0 &&
         SeekingList.SelectedSeekingIndex < static_cast<std::int32_t>(SeekingList.Entries.size());
}

// Builds one row per entry from its title, then selects a thread and reads its posts. An empty
// list leaves no rows and sends no request.
void TNetPlayForumForm::FillSeekingGrid() {
  SeekingRows.clear();
  if (SeekingList.Entries.empty()) return;
  std::int32_t kept = -1;
  // The thread is remembered by id because positions shift: if thread 42 moves from index 3 to 4,
  // index 4 is selected. If it is gone, index 0 is. A KeptSeekingIndex of -1 switches this off.
  const std::int32_t keptThread = KeptSeekingIndex >= 0 ? keptThreadID_ : -1;
  TNetPlay& np = NetPlayOf(session_);
  for (std::size_t i = 0; i < SeekingList.Entries.size(); ++i) {
    const TSeekingEntry& entry = SeekingList.Entries[i];
    TRequestPost post;
    ParseSeekingPost(post, Unslashed(entry.Title));
    np.OtherRulesOn = post.OptionalRuleSet;
    SeekingRows.push_back({entry.Originator, post.Residence, post.Scenario, post.Side,
                           post.OptionalLabel, post.Days, post.Hours});
    if (keptThread >= 0 && entry.ThreadID == keptThread) kept = static_cast<std::int32_t>(i);
  }
  SeekingList.SelectedSeekingIndex = kept >= 0 ? kept : 0;
  TSeekingEntry& selected = SeekingList.Entries[static_cast<std::size_t>(SeekingList.SelectedSeekingIndex)];
  SelectedThreadID = selected.ThreadID;
  // Emptied before the read, so a failed read shows no posts rather than old ones.
  selected.Posts.clear();
  ReadThread(SelectedThreadID, kThreadDatabaseError);
  // Grid rows count from 1 below the heading, so index 0 is row 1.
  SeekingRowSelected = SeekingList.SelectedSeekingIndex + 1;
  ShowThreadPosts();
}

// Parses the thread's posts into SeekingList. A failure is told with errorText in front but not
// returned; callers notice it only by the entry's empty Posts.
void TNetPlayForumForm::ReadThread(std::int32_t topicID, const std::string& errorText) {
  ShowBusyPrompt("Reading Seeking Opponents database.");
  if (!TransmitPost(ForumUrl("view_topic.php?topicID=" + std::to_string(topicID)), {})) return;
  if (!ForumReplyOk(errorText)) return;
  std::string error;
  if (!ParseForumReply(ResponseData, SeekingList, error)) {
    session_.Messages().Show(platform::MessageKind::Error, "net.forum.database",
                             errorText + "  " + error);
  }
}

void TNetPlayForumForm::ShowThreadPosts() {
  AllPosts.clear();
  if (SelectedValid()) {
    const std::vector<TRequestPost>& posts =
        SeekingList.Entries[static_cast<std::size_t>(SeekingList.SelectedSeekingIndex)].Posts;
    const std::string& originator =
        SeekingList.Entries[static_cast<std::size_t>(SeekingList.SelectedSeekingIndex)].Originator;
    // The forum lists a thread's posts newest first: from the last, the
    // opening post, on.
    for (std::size_t k = posts.size(); k-- > 0;) {
      const TRequestPost& post = posts[k];
      // True only in the first pass, for the opening post, whose header carries the request's
      // fields. With three posts it ends in "2 replies."
      if (k + 1 == posts.size()) {
        AllPosts.push_back("**** " + originator + "; " + post.Residence + "; " + post.PostedDate +
                           " ****");
        AllPosts.push_back(post.Scenario + "; " + post.Side + "; " + post.OptionalLabel + "; " +
                           post.Days + "; " + post.Hours + "; " +
                           std::to_string(posts.size() - 1) + " replies.");
      } else {
        AllPosts.push_back("**** " + post.Poster + "; " + post.PostedDate + " ****");
        std::string_view text = post.Reply;
        for (;;) {
          // The mark is four visible characters, two backslashes and two letters, as
          // ReplySeekingButClick joins them, hence the step of 4. In "one\n\rtwo" it is found at 3
          // and the text goes on at 7. Without a mark, substr takes the rest.
          const std::size_t at = text.find("\\n\\r");
          AllPosts.push_back(Unslashed(text.substr(0, at)));
          if (at == std::string_view::npos) break;
          text.remove_prefix(at + 4);
        }
      }
    }
  }
  ShowReadyPrompt("Ready.");
}

void TNetPlayForumForm::ViewSeekingGridClick(int row, int column) {
  if (row < 1 || row > static_cast<int>(SeekingList.Entries.size())) return;
  EverOpenedDatabase = false;
  SeekingRowSelected = row;
  SeekingList.SelectedSeekingIndex = row - 1;
  // The reference is used again after ReadThread, which parses into the same list, so that parse
  // must not add or remove entries.
  TSeekingEntry& entry = SeekingList.Entries[static_cast<std::size_t>(row - 1)];
  SelectedThreadID = entry.ThreadID;
  entry.Posts.clear();
  ReadThread(SelectedThreadID, kThreadDatabaseError);
  // Column 4 is the rules label, counted from 0 in the order FillSeekingGrid builds a row. The
  // newest post comes first, so back() is the opening post with the rule flags.
  if (column == 4 && !entry.Posts.empty()) {
    TNetPlay& np = NetPlayOf(session_);
    np.OtherRulesOn = entry.Posts.back().OptionalRuleSet;
    np.ShowingOtherRules = true;
    ShowSavedOptionalRulesWindow(session_);
  }
  ShowThreadPosts();
  EverOpenedDatabase = true;
}

// Sends the reply to the selected thread, or, if the reply is just the delete word, takes the
// request down instead.
void TNetPlayForumForm::ReplySeekingButClick() {
  if (!SelectedValid()) {
    session_.Messages().Show(platform::MessageKind::Information, "net.forum.select_post",
                             "You must first select a post from the Seeking Opponent list.");
    return;
  }
  EverOpenedDatabase = false;
  const std::string text = Joined(ReplyToPost, "\\n\\r");
  const TSeekingEntry& entry =
      SeekingList.Entries[static_cast<std::size_t>(SeekingList.SelectedSeekingIndex)];
  SelectedThreadID = entry.ThreadID;
  // Both values are needed: FillSeekingGrid looks for the thread id only while the index is not
  // negative.
  KeptSeekingIndex = SeekingList.SelectedSeekingIndex;
  keptThreadID_ = entry.ThreadID;
  if (!IsDeleteWord(text)) {
    ShowBusyPrompt("Writing seeking opponent reply to database.");
    // The reply is judged only if one came. The typed text is cleared only on success, so after a
    // failure it can be sent again.
    if (TransmitPost(ForumUrl("post_message.php"), MakeTopicReplyRequest(SelectedThreadID, text)) &&
        ForumReplyOk("Unable to write the reply to the Seeking Opponent database.")) {
      ReplyToPost.clear();
    }
    // Reads the thread again, so the new reply appears in the list of posts.
    FillSeekingGrid();
    EverOpenedDatabase = true;
    Tell();
    return;
  }
  const std::string& userName = NetPlayOf(session_).NetPlayUserName;
  // Only the request's originator or the user named by kForumModerator gets past this point; the
  // names must match exactly.
  if (entry.Originator != userName && userName != kForumModerator) {
    session_.Messages().Show(platform::MessageKind::Information, "net.forum.delete_others",
                             "You may only delete a request that you created.");
    EverOpenedDatabase = true;
    return;
  }
  ShowBusyPrompt("Deleting a seeking opponent request.");
  // Deleting is done by locking the topic on the forum.
  if (TransmitPost(ForumUrl("lock.php"), MakeTopicLockRequest(SelectedThreadID)) &&
      ForumReplyOk("Unable to delete the Seeking Opponent request.")) {
    session_.Messages().Show(platform::MessageKind::Information, "net.forum.deleted",
                             "Seeking opponent request deleted.");
    ReplyToPost.clear();
  }
  KeptSeekingIndex = -1;
  SeekingList.SelectedSeekingIndex = 0;
  // The list cannot be empty here, as SelectedValid passed at the start and nothing has changed it
  // since.
  SelectedThreadID = SeekingList.Entries.front().ThreadID;
  FormView = TForumView::None;
  ShowView(TForumView::SeekingPosts);
  EverOpenedDatabase = true;
}

void TNetPlayForumForm::SubmitPostButClick() {
  ShowBusyPrompt("Writing request to seeking opponent database.");
  TNetPlay& np = NetPlayOf(session_);
  // Made when missing: a first post is remembered.
  const std::string fileText = ScenarioEdit + "\n" + SideEdit + "\n" + OptionalRulesEdit + "\n" +
                               FlagsText(np.OtherRulesOn) + "\n" + DaysOfWeekEdit + "\n" +
                               HoursEdit + "\n";
  std::string error;
  session_.Files().CreateFolders(session_.Program().UserFolder());
  // Saved before posting, so the entries are remembered even if the forum refuses the request. A
  // failed save is told and the post is still sent.
  if (!session_.Files().Replace(SeekingFilePath(), fileText, error)) {
    session_.Messages().Show(platform::MessageKind::Error, "net.forum.seeking_file",
                             "Unable to write " + SeekingFilePath() + ": " + error);
  }
  TRequestPost post;
  // Taken from the account, as the post panel has no entry for it.
  post.Residence = Residence;
  post.Scenario = ScenarioEdit;
  post.Side = SideEdit;
  post.OptionalLabel = OptionalRulesEdit;
  post.OptionalRuleSet = np.OtherRulesOn;
  post.Days = DaysOfWeekEdit;
  post.Hours = HoursEdit;
  const std::string text = SeekingPostText(post);
  EverOpenedDatabase = false;
  // The same text serves as title and body: FillSeekingGrid reads its columns from the title,
  // without having to fetch each thread.
  if (TransmitPost(ForumUrl("post_message.php"), MakeTopicNewRequest(ForumID, text, text))) {
    ForumReplyOk("Unable to write the request to the Seeking Opponent database.");
  }
  EverOpenedDatabase = true;
  ShowReadyPrompt("Ready.");
  // Drops the remembered thread, so the view that is read next selects the first row.
  KeptSeekingIndex = -1;
  ShowView(TForumView::SeekingPosts);
}

void TNetPlayForumForm::CancelPostButClick() { ShowView(TForumView::SeekingPosts); }

void TNetPlayForumForm::SpecificOptionalsButClick() { ShowSavedOptionalRulesWindow(session_); }

}  // namespace veltrana::net
