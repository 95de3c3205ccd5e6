// The terminal host's printer destinations: capture, files, FIFOs and
// commands.
#include "platform/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/pc.h"
#include "platform/pc_state.h"
#include "platform/terminal/tty.h"
#include "show/program_state.h"

namespace korvel::test {
namespace {

class Printer : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_program_state();
    char pattern[] = "/tmp/korvel-printer-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    printer_close();
    reset_program_state();
    std::string command = "rm -rf " + dir_;
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  std::string path(const char* name) const { return dir_ + "/" + name; }
  std::string dir_;
};

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void send(const std::string& bytes) {
  for (char c : bytes) printer_write(static_cast<std::uint8_t>(c));
}

const std::string listing_bytes = std::string("Title\x0B\x0D", 7) + '\0' + "\xFF\x0C";

TEST_F(Printer, CaptureTakesEveryByteAsItIs) {
  std::string sink;
  printer_capture_to(&sink);
  send(listing_bytes);
  EXPECT_EQ(sink, listing_bytes);
  printer_capture_to(nullptr);
  send("x");
  EXPECT_EQ(sink, listing_bytes);
}

TEST_F(Printer, AFileIsAppendedTo) {
  const std::string file = path("listing");
  std::ofstream(file) << "old|";
  printer_set_destination(file.c_str());
  send(listing_bytes);
  printer_close();
  printer_set_destination(file.c_str());
  send("again");
  printer_close();
  EXPECT_EQ(file_text(file), "old|" + listing_bytes + "again");
}

TEST_F(Printer, AMissingDirectoryOrAFifoWithoutReaderSwallowsTheBytes) {
  const std::string fifo = path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& dest : {path("none/listing"), fifo}) {
    printer_set_destination(dest.c_str());
    send(listing_bytes);
    printer_close();
  }
  struct stat info {};
  EXPECT_NE(stat(path("none").c_str(), &info), 0);
}

TEST_F(Printer, ACommandReadsTheBytesOnItsInputWithoutAShell) {
  const std::string file = path("out");
  const std::string dest = "|  tee \t" + file;
  printer_set_destination(dest.c_str());
  send(listing_bytes);
  printer_close();
  EXPECT_EQ(file_text(file), listing_bytes);
  // Words are handed over as they are: no shell expands or redirects them.
  const std::string literal = "|tee " + path("$HOME") + " >" + path("redirected");
  printer_set_destination(literal.c_str());
  send("z");
  printer_close();
  EXPECT_EQ(file_text(path("$HOME")), "z");
  EXPECT_NE(access(path("redirected").c_str(), F_OK), 0);
}

TEST_F(Printer, ACommandStartsWithTheFirstByteOfEachJob) {
  const std::string file = path("job");
  const std::string dest = "|tee " + file;
  printer_set_destination(dest.c_str());
  printer_close();
  EXPECT_NE(access(file.c_str(), F_OK), 0) << "started without a byte to print";
  printer_set_destination(dest.c_str());
  send("first");
  printer_end_job();
  EXPECT_EQ(file_text(file), "first");
  printer_end_job();
  send("second");  // a new tee, which starts the file anew
  printer_close();
  EXPECT_EQ(file_text(file), "second");
  send("dropped");
  EXPECT_EQ(file_text(file), "second");
}

TEST_F(Printer, ACommandThatExitsAtOnceNeitherHangsNorKills) {
  for (const char* dest : {"|true", "|/nonexistent/printer", "|"}) {
    printer_set_destination(dest);
    send(std::string(70000, 'p'));
    printer_end_job();
    send(std::string(70000, 'q'));  // the next job tries the command again
    printer_close();
  }
  // Still alive, and a working printer after them gets every byte.
  const std::string file = path("after");
  const std::string dest = "|tee " + file;
  printer_set_destination(dest.c_str());
  send(listing_bytes);
  printer_close();
  EXPECT_EQ(file_text(file), listing_bytes);
}

// A command that could not start is tried again with the next job, not
// given up for the rest of the show.
TEST_F(Printer, ACommandThatCouldNotStartIsTriedAgainNextJob) {
  const std::string command = path("printer");
  const std::string dest = "|" + command;
  printer_set_destination(dest.c_str());
  send("lost");
  printer_end_job();
  std::ofstream(command) << "#!/bin/sh\ncat > " << path("out") << "\n";
  ASSERT_EQ(chmod(command.c_str(), 0755), 0);
  send("kept");
  printer_close();
  EXPECT_EQ(file_text(path("out")), "kept");
}

TEST_F(Printer, AStalledReaderIsGivenUpAtOnceOnAStopAndTakenBackWhenItDrains) {
  const std::string fifo = path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  printer_set_destination(fifo.c_str());
  request_stop(SIGINT);
  send(std::string(200000, 'a'));  // more than any pipe holds
  char buffer[4096];
  std::size_t drained = 0;
  for (ssize_t n; (n = read(reader, buffer, sizeof buffer)) > 0;) drained += n;
  EXPECT_GT(drained, 0u);
  EXPECT_LT(drained, 200000u);
  send("b");
  ASSERT_EQ(read(reader, buffer, sizeof buffer), 1);
  EXPECT_EQ(buffer[0], 'b');
  printer_close();
  close(reader);
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A reader that takes 4 KB every 20 ms refills the pipe long before any
// one-second wait ends: only a budget for the whole listing bounds it (a
// wait per refill held the show for the whole listing, 5 s here).
TEST_F(Printer, ASlowReaderGetsOneBudgetForTheWholeListing) {
  const std::string fifo = path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  printer_set_destination(fifo.c_str());
  std::atomic<bool> done{false}, fast{false}, empty{false};
  std::atomic<std::size_t> taken{0};
  std::thread slow([&] {
    char buffer[4096];
    while (!done) {
      const ssize_t n = read(reader, buffer, sizeof buffer);
      if (n > 0) taken += static_cast<std::size_t>(n);
      if (n < 0 && errno == EAGAIN && fast) empty = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(fast ? 1 : 20));
    }
  });
  // Up to 5 s for the reader to get where the test needs it.
  const auto reaches = [](const auto& condition) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition() && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return condition();
  };
  const auto start = std::chrono::steady_clock::now();
  send(std::string(1 << 20, 'a'));
  const double held = seconds_since(start);
  printer_end_job();
  fast = true;  // the pipe drains of what the listing left in it
  EXPECT_TRUE(reaches([&] { return empty.load(); })) << "the pipe never drained";
  const std::size_t before_next = taken;
  send("next job");  // a new listing has a budget of its own
  EXPECT_TRUE(reaches([&] { return taken >= before_next + 8; })) << "the next job never arrived";
  done = true;
  slow.join();
  close(reader);
  EXPECT_LT(held, 2.5);
  EXPECT_LT(before_next, std::size_t{1} << 20) << "the rest of the listing was not dropped";
  EXPECT_EQ(taken - before_next, 8u);
}

// Neither reads nor ends, and shrugs off SIGTERM: the listing still ends
// within its budget, and the command is made to end and is reaped.
TEST_F(Printer, ACommandThatNeverEndsIsEndedAndReaped) {
  const std::string command = path("stubborn");
  std::ofstream(command) << "#!/bin/sh\ntrap '' TERM\nwhile :; do sleep 1; done\n";
  ASSERT_EQ(chmod(command.c_str(), 0755), 0);
  const std::string dest = "|" + command;
  printer_set_destination(dest.c_str());
  for (int job = 0; job < 3; ++job) {
    const auto start = std::chrono::steady_clock::now();
    send(std::string(200000, 'p'));  // more than the pipe holds
    printer_end_job();
    EXPECT_LT(seconds_since(start), 2.0) << "job " << job;
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a child left behind after job " << job;
    EXPECT_EQ(errno, ECHILD);
  }
}

}  // namespace
}  // namespace korvel::test
