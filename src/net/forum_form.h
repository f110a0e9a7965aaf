#pragma once
// The online forum ("Private Veltrana NetPlay Forum"): logs the player in to
// the online service (registering a new account first when needed), lists
// the players online, keeps the user listed with a keep-alive request once a
// minute, exchanges lobby texts through the message server, and shows the
// seeking-opponent forum, where players post what they want to play, reply
// and delete their own posts. Every web request is one exchange through the
// session's web client; the keep-alive is the one that does not wait, and
// only one is under way at a time.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "net/forum_json.h"
#include "net/frame_decoder.h"
#include "net/service_replies.h"

namespace veltrana {

class Session;

namespace platform {
class Connection;
}

namespace net {

// The files of the online account and of the last seeking post, in the
// user folder.
inline constexpr const char* kAccountFileName = "NetPlayReg.txt";
inline constexpr const char* kSeekingFileName = "NetPlaySeeking.txt";
// The forum of the seeking-opponent threads.
inline constexpr std::int32_t kSeekingForumID = 153;
// The user who may delete any seeking thread.
inline constexpr std::string_view kForumModerator = "KMLDemo31";

enum class TPromptStyle { Busy, Ready, Attention, Warning };

// The four views of the form.
enum class TForumView { None = -1, Messages = 0, SeekingPosts = 1, NewPost = 2, ActiveGames = 3 };

class TNetPlayForumForm {
 public:
  static constexpr const char* kCaption = "Private Veltrana NetPlay Forum";
  static constexpr int kSeekingColumns = 7;

  // Creation: reads the account and seeking files, resets the connections
  // and the start state.
  explicit TNetPlayForumForm(Session& session);
  // Logs out when logged in, closes the message connection, stops the
  // timers.
  ~TNetPlayForumForm();
  TNetPlayForumForm(const TNetPlayForumForm&) = delete;
  TNetPlayForumForm& operator=(const TNetPlayForumForm&) = delete;

  void FormShow();

  // The buttons.
  void LogInButClick();
  void RegisterButClick();
  void CancelRegButClick();
  void RefreshOnlineButClick();
  void SendMessageButClick();
  void RefreshMessButClick();
  void ReplySeekingButClick();
  void SubmitPostButClick();
  void CancelPostButClick();
  void SpecificOptionalsButClick();
  void ExitButClick();
  void FormViewGroupClick(TForumView view);
  // A click on a row (1 and below) and column of the seeking grid.
  void ViewSeekingGridClick(int row, int column);

  // The timers: the keep-alive (every minute) and the lobby receiver (every
  // half second).
  void PingTimerTimer();
  void LobbyMessageTimerTimer();

  // What the view shows.
  std::string PromptText;
  TPromptStyle PromptStyle = TPromptStyle::Warning;
  int Height = 440;
  bool LogInButVisible = true;
  bool RegisterPanelVisible = false;
  bool SeekingNewPanelVisible = false;
  bool FormViewGroupVisible = false;
  bool OnlineListVisible = false;
  bool AccountEditsReadOnly = false;
  TForumView FormView = TForumView::None;

  // The account panel's edits, and the new-post panel's.
  std::string NameEdit = "LocalHost";
  std::string PasswordEdit = "LocalHost";
  std::string ResidenceEdit = "LocalHost";
  std::string EmailAddressEdit = "LocalHost";
  std::string ScenarioEdit;
  std::string SideEdit;
  std::string OptionalRulesEdit;
  std::string DaysOfWeekEdit;
  std::string HoursEdit;

  // The memos, a line each.
  std::vector<std::string> MessageToBeSent;
  std::vector<std::string> ForumMessagesReceived;
  std::vector<std::string> ReplyToPost;
  std::vector<std::string> AllPosts;

  // The players online, and the local user among them (-1: not listed).
  std::vector<TLoggedInData> LoggedIn;
  std::int32_t MyLoggedInIndex = -1;
  // The relay servers: 0 the message server, 1 the game server.
  std::vector<TSocketData> SocketData;

  // The seeking-opponent threads, and the grid's rows (player, residence,
  // scenario, side, optional rules, days, hours) with the row selected.
  TSeekingOpponents SeekingList;
  std::vector<std::array<std::string, kSeekingColumns>> SeekingRows;
  int SeekingRowSelected = 0;
  std::int32_t ForumID = kSeekingForumID;
  std::int32_t SelectedThreadID = -1;
  std::int32_t KeptSeekingIndex = -1;

  // The account.
  std::string Password;
  std::string EMailAddress;
  std::string Residence;

  bool SelfLoggedIn = false;
  bool SelfLoggedInEver = false;
  bool EverOpenedDatabase = false;
  bool PingTimerOn = false;
  bool LobbyMessageTimerOn = false;
  // The last reply.
  std::int32_t ResponseInteger = 0;
  std::string ResponseData;
  // "Exit Forum" was pressed: the view closes.
  bool Closed = false;

  // Told when what the view shows has changed.
  std::function<void()> Changed;

  // The account and seeking files' paths.
  std::string AccountFilePath() const;
  std::string SeekingFilePath() const;
  // The message server's connection is open.
  bool LobbyConnected() const;

 private:
  struct TPingState {
    bool InFlight = false;
  };

  std::string ExchangeUrl(std::string_view script) const;
  std::string ForumUrl(std::string_view script) const;

  void ShowBusyPrompt(std::string_view text);
  void ShowReadyPrompt(std::string_view text);
  void ShowAttentionPrompt(std::string_view text);
  void ShowWarningPrompt(std::string_view text);
  void ShowRequestError(std::string_view detail);
  void Tell();

  // The requests: false when no reply came (the loss is shown once).
  bool TransmitRequest(const std::string& url, bool decode);
  bool TransmitPost(const std::string& url, std::string_view body);

  void LogIn();
  bool Register();
  void LogInSequence();
  void PollLobby();
  void LogOut();
  void ConnectMessageServer();
  void WriteAccountFile();
  void ReadSeekingFile();

  void ShowView(TForumView view);
  void ReadSeekingForum();
  void FillSeekingGrid();
  void ReadThread(std::int32_t topicID, const std::string& errorText);
  void ShowThreadPosts();
  bool ForumReplyOk(const std::string& errorText);
  bool SelectedValid() const;

  void HandleLobbyPacket(std::uint32_t sender, std::string_view text);

  Session& session_;
  std::unique_ptr<platform::Connection> messages_;
  TFrameDecoder lobbyDecoder_{TFrameDecoder::TEnd::Computer};
  std::shared_ptr<TPingState> ping_ = std::make_shared<TPingState>();
  // The thread of KeptSeekingIndex, selected again when the list is rebuilt.
  std::int32_t keptThreadID_ = -1;
};

// Query values as an address carries them: every byte but letters, digits
// and "-._~" as "%" and two hex digits.
std::string UrlEncoded(std::string_view text);

}  // namespace net
}  // namespace veltrana
