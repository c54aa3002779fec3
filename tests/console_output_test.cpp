// SPDX-License-Identifier: Apache-2.0
// The 128-byte block rule of the output stream, over a pipe (buffer flush).
#include "console/console_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/console_error.h"

namespace korvanel {
namespace {

class OutputOverPipe : public ::testing::Test {
 protected:
  void SetUp() override {
    pendingIoError = 0;
    ASSERT_EQ(::pipe2(fds_, O_NONBLOCK), 0);
  }
  void TearDown() override {
    ::close(fds_[0]);
    ::close(fds_[1]);
    pendingIoError = 0;
  }
  // Everything that has reached the pipe so far.
  std::string arrived() {
    std::string bytes;
    char chunk[512];
    ssize_t got;
    while ((got = ::read(fds_[0], chunk, sizeof chunk)) > 0) bytes.append(chunk, static_cast<std::size_t>(got));
    return bytes;
  }
  int writeEnd() const { return fds_[1]; }

 private:
  int fds_[2] = {-1, -1};
};

TEST_F(OutputOverPipe, OnlyFullBlocksLeaveBeforeTheEnd) {
  ConsoleOutput out(writeEnd());
  out.writeText(std::string(127, 'a'));
  out.endLine();  // 129 bytes: one block of 128 leaves, 1 byte is held
  out.flush();
  EXPECT_EQ(arrived(), std::string(127, 'a') + "\r");
  out.writeHeld();
  EXPECT_EQ(arrived(), "\n");
  out.writeHeld();  // nothing held: nothing written, not even an empty block
  EXPECT_EQ(arrived(), "");
  EXPECT_EQ(pendingIoError, 0);
}

TEST_F(OutputOverPipe, AWriteThatFillsTheBufferLeavesAtOnce) {
  ConsoleOutput out(writeEnd());
  out.writeText(std::string(128, 'b'));
  EXPECT_EQ(arrived(), std::string(128, 'b'));
  out.writeText(std::string(300, 'c'));  // two more blocks, 44 bytes held
  EXPECT_EQ(arrived().size(), 256u);
  out.writeHeld();
  EXPECT_EQ(arrived().size(), 44u);
}

TEST_F(OutputOverPipe, EmptyTextOpensTheStream) {
  ConsoleOutput out(writeEnd());
  out.writeText("");
  out.endLine();
  out.writeHeld();
  EXPECT_EQ(arrived(), "\r\n");
}

TEST(Output, RefusedBlockStoresTheErrorAndDropsTheRestOfTheWrite) {
  pendingIoError = 0;
  const int full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  ConsoleOutput out(full);
  out.writeText(std::string(100, 'x'));
  EXPECT_EQ(pendingIoError, 0);
  out.writeText(std::string(100, 'y'));  // the block fails; 72 bytes of this write are dropped
  EXPECT_EQ(pendingIoError, ENOSPC);
  pendingIoError = 0;
  out.writeText("z");
  out.writeHeld();  // the last partial block fails the same way
  EXPECT_EQ(pendingIoError, ENOSPC);
  pendingIoError = 0;
  ::close(full);
}

TEST(Output, MissingDescriptorStores105OnEveryWrite) {
  pendingIoError = 0;
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  ::close(fds[1]);
  ConsoleOutput out(fds[1]);
  out.writeText("");
  EXPECT_EQ(pendingIoError, kCodeNoStandardOutput);
  pendingIoError = 0;
  out.writeChar('x');
  EXPECT_EQ(pendingIoError, kCodeNoStandardOutput);
  pendingIoError = 0;
}

TEST(Output, ErrorLineTemplate) {
  const auto text = [](int code, unsigned where) {
    const ErrorLine line = formatErrorLine(code, where);
    return std::string(line.chars, sizeof line.chars);
  };
  EXPECT_EQ(text(106, 0x283), "Runtime error 106 at 00000283");
  EXPECT_EQ(text(5, 0xDEADBEEF), "Runtime error   5 at DEADBEEF");
  EXPECT_EQ(text(28, 0), "Runtime error  28 at 00000000");
  EXPECT_EQ(text(256 + 32, 1), "Runtime error  32 at 00000001");
}

}  // namespace
}  // namespace korvanel
