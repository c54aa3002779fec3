// SPDX-License-Identifier: Apache-2.0
// The reader over real file descriptors: blanks, lines, end of input, the
// 64-byte token and the stored error codes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

#include "console/console_error.h"
#include "console/console_input.h"

namespace korvanel {
namespace {

// A reader over a pipe that already holds `bytes` and is closed for writing.
class PipeReader {
 public:
  explicit PipeReader(const std::string& bytes) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    EXPECT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fds[1]);
    fd_ = fds[0];
  }
  ~PipeReader() { ::close(fd_); }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

struct LineCase {
  const char* name;
  std::string input;
  std::vector<Extended> values;  // one readNumber + skipLine each
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class ReaderLines : public ::testing::TestWithParam<LineCase> {
 protected:
  void SetUp() override { pendingIoError = 0; }
};

TEST_P(ReaderLines, TakeOneNumberPerLine) {
  PipeReader pipe(GetParam().input);
  ConsoleInput in(pipe.fd());
  for (Extended expected : GetParam().values) {
    EXPECT_EQ(in.readNumber(), expected);
    in.skipLine();
  }
  EXPECT_EQ(pendingIoError, 0);
}

const std::string k70Digits =
    "1234567890123456789012345678901234567890123456789012345678901234567890";

INSTANTIATE_TEST_SUITE_P(
    Reader, ReaderLines,
    ::testing::Values(
        LineCase{"BlanksAndEmptyLinesBeforeTheNumber", "  \t\r\n\n \x01\x1f  7  \n8\n", {7, 8}},
        LineCase{"UnitAfterABlankIsDiscarded", "18 KN/mc\n19\n", {18, 19}},
        LineCase{"SecondNumberOnALineIsDiscarded", "5 6\n8\n", {5, 8}},
        LineCase{"TabSeparates", "5\t6\n8\n", {5, 8}},
        LineCase{"LoneCarriageReturnIsOrdinary", "5\r6\n8\n", {5, 8}},
        LineCase{"CrLfLineEnds", "5\r\n8\r\n", {5, 8}},
        LineCase{"ByteZeroIsABlank", std::string("1\0" "2\n3\n", 6), {1, 3}},
        LineCase{"ByteZeroBeforeTheNumber", std::string("\0\0" "9\n", 4), {9}},
        LineCase{"Ctrl_Z_EndsInputForGood", "12\x1a" "34\n56\n", {12, 0, 0}},
        LineCase{"Ctrl_Z_AloneOnALine", "1\n\x1a\n2\n", {1, 0, 0}},
        LineCase{"MissingLastLineEnd", "7", {7, 0}},
        LineCase{"EmptyInput", "", {0, 0, 0}},
        LineCase{"OnlyBlanks", " \n\t\n", {0}},
        LineCase{"SeventyDigitToken", k70Digits + "\n5\n",
                 {parseNumber(k70Digits.substr(0, 64)).value, 5}},
        // The 65th byte would make the token malformed, but it is never read into it.
        LineCase{"SixtyFifthByteIsLeftForTheLine", k70Digits.substr(0, 64) + "x\n5\n",
                 {parseNumber(k70Digits.substr(0, 64)).value, 5}},
        // A line longer than the 128-byte buffer.
        LineCase{"LongLineSpansRefills", "1 " + std::string(300, 'z') + "\n2\n", {1, 2}}),
    [](const ::testing::TestParamInfo<LineCase>& row) { return std::string(row.param.name); });

TEST(Reader, MalformedTokenStores106AndLeavesTheLineToSkipLine) {
  pendingIoError = 0;
  PipeReader pipe("18KN/mc rest\n4\n");
  ConsoleInput in(pipe.fd());
  in.readNumber();
  EXPECT_EQ(pendingIoError, kCodeMalformedNumber);
  pendingIoError = 0;
  in.skipLine();
  EXPECT_EQ(in.readNumber(), 4);
}

TEST(Reader, ClosedDescriptorStores104AndRetriesOpening) {
  pendingIoError = 0;
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[1]);
  ::close(fds[0]);  // fds[0] is now a descriptor that is not open
  ConsoleInput in(fds[0]);
  EXPECT_EQ(in.readNumber(), 0);
  EXPECT_EQ(pendingIoError, kCodeNoStandardInput);
  pendingIoError = 0;
  in.skipLine();
  EXPECT_EQ(pendingIoError, kCodeNoStandardInput);
  pendingIoError = 0;
}

TEST(Reader, FailedReadStoresTheSystemErrorAndAsksAgain) {
  pendingIoError = 0;
  const int dir = ::open("/", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(dir, 0);
  ConsoleInput in(dir);
  EXPECT_EQ(in.readByte(), kEndOfInput);
  EXPECT_EQ(pendingIoError, EISDIR);
  pendingIoError = 0;
  EXPECT_EQ(in.readByte(), kEndOfInput);
  EXPECT_EQ(pendingIoError, EISDIR);  // not sticky end of input: the system was asked again
  pendingIoError = 0;
  ::close(dir);
}

}  // namespace
}  // namespace korvanel
