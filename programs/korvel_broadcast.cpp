// korvel-broadcast: the publisher of korvel --broadcast. korvel starts it
// with one end of a socket pair as its standard input and hands it each new
// screen there; it posts them to the address, and ends at the end of its
// input (korvel closing it, ending or being killed) after sending the end of
// the stream, saying on standard error what did not arrive.
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "broadcast/feed/screen_record.h"
#include "broadcast/publisher.h"
#include "command_line/options.h"

namespace {

struct BroadcastOptions {
  korvel::BroadcastSettings settings;
};

const std::vector<korvel::OptionRow<BroadcastOptions>>& option_rows() {
  static const std::vector<korvel::OptionRow<BroadcastOptions>> rows = {
      {{"rate", "N", "at most N messages a second (1 to 60, default 10)"},
       [](BroadcastOptions& o, const std::string& v) {
         std::uint64_t rate = 0;
         if (!korvel::parse_decimal(v, 60, &rate) || rate < 1) return false;
         o.settings.rate = static_cast<int>(rate);
         return true;
       }},
  };
  return rows;
}

std::string broadcast_usage() {
  return korvel::usage_text(
      {"korvel-broadcast", "[--rate N] [--] URL",
       "The publisher of korvel --broadcast URL, started by korvel: it reads the show's\n"
       "screens from the socket korvel gives it as standard input, posts them to URL\n"
       "(http:// or https://) as the stream the viewer page reads, and ends when korvel\n"
       "ends.",
       ""},
      option_rows());
}

int fail(const std::string& message) {
  std::fprintf(stderr, "korvel-broadcast: %s\n", message.c_str());
  return 2;
}

bool input_is_a_record_socket() {
  int type = 0;
  socklen_t size = sizeof type;
  return getsockopt(0, SOL_SOCKET, SO_TYPE, &type, &size) == 0 && type == SOCK_SEQPACKET;
}

}  // namespace

int main(int argc, char** argv) {
  BroadcastOptions options;
  std::vector<std::string> words;
  std::string error;
  int status = 0;
  const korvel::ParseResult parsed =
      korvel::parse_command_line(argc, argv, option_rows(), options, &words, &error);
  if (!korvel::answer_parse(parsed, broadcast_usage(), "korvel-broadcast", error, &status))
    return status;
  if (words.size() != 1) return fail("give the one URL to post to (korvel-broadcast --help)");
  korvel::BroadcastSettings& settings = options.settings;
  settings.url = words[0];
  if (!input_is_a_record_socket())
    return fail("korvel --broadcast starts this program; its standard input is not the show's");
  // The show's own signals are not its publisher's: the terminal's hang-up
  // or an interrupt end korvel, and the end of the input ends this.
  signal(SIGINT, SIG_IGN);
  signal(SIGQUIT, SIG_IGN);
  signal(SIGHUP, SIG_IGN);
  signal(SIGPIPE, SIG_IGN);
  if (!korvel::broadcast_start(settings, error)) return fail(error);
  std::vector<char> record(korvel::screen_record_limit + 1);
  korvel::StreamScreen screen;
  for (;;) {
    const ssize_t got = recv(0, record.data(), record.size(), 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    if (korvel::read_screen_record(record.data(), static_cast<std::size_t>(got), screen))
      korvel::broadcast_screen(screen);
  }
  error = korvel::broadcast_stop();
  if (!error.empty()) std::fprintf(stderr, "korvel: %s\n", error.c_str());
  std::fflush(stderr);
  // A post still under way is left behind, never waited on.
  _exit(0);
}
