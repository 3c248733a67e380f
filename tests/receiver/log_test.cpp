// The receive log: records, their order, the file's path, and silent failure.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "receiver/receive_log.h"
#include "tests/receiver/rig.h"

namespace zb::test {
namespace {

namespace fs = std::filesystem;

class ReceiveLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() /
            ("zb_receive_log_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        rig_.console.logPath = LogPathIn(folder_.string());
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string LogText() {
        std::ifstream file(rig_.console.logPath, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    fs::path folder_;
    ReceiverRig rig_;
};

TEST_F(ReceiveLogTest, RecordHoldsLineByteDumpAndBlankLine) {
    rig_.Receive("00 83 01 01 00 00 00 85 0D 0A");
    EXPECT_EQ(LogText(), rig_.Journal()[0] + "\r\n0 131 1 1 0 0 0 133 13 10  - ll=10\r\n \r\n");
}

TEST_F(ReceiveLogTest, DumpsOfShortAndTextMessages) {
    rig_.Receive("00 86 01 00 00 00 87 0D 0A");
    rig_.Receive("00 81 01 56 31 2E 30 00 00 00 01 67 0D 0A");
    auto journal = rig_.Journal();
    EXPECT_EQ(LogText(), journal[1] + "\r\n0 134 1 0 0 0 135 13 10  - ll=9\r\n \r\n" + journal[0] +
                             "\r\n0 129 1 86 49 46 48 0 0 0 1 103 13 10  - ll=14\r\n \r\n");
    EXPECT_NE(journal[0].find("Dati=(V1.0)"), std::string::npos);
}

TEST_F(ReceiveLogTest, OnlyDecodedMessagesAreLoggedNewestLast) {
    rig_.Receive("00 B4 01 00 00 00 00 B5 0D 0A");           // unrecognised: dropped
    rig_.Receive("00 50 01 1A 0C 0B 12 2D 03 00 00 0D 0A");  // first piece of a passing: held
    EXPECT_FALSE(fs::exists(rig_.console.logPath));
    rig_.Receive(
        "00 00 30 39 00 00 04 D2 00 03 02 00 00 00 00 02 1F 0D 0A 00 86 01 00 00 00 87 0D 0A 00 B6 "
        "01 01 05 00 00 00 BD 0D 0A");
    rig_.Ticks(2);
    std::string text = LogText();
    ASSERT_EQ(rig_.Journal().size(), 3u);
    std::size_t lines = 0;
    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
    EXPECT_EQ(lines, 9u);
    EXPECT_LT(text.find("Cmd=(80)"), text.find("Cmd=(134)"));
    EXPECT_LT(text.find("Cmd=(134)"), text.find("Cmd=(182)"));
}

TEST_F(ReceiveLogTest, UnwritableFolderLeavesDecodingUntouched) {
    rig_.console.logPath = LogPathIn((folder_ / "missing" / "deeper").string());
    rig_.Receive("00 83 01 01 00 00 00 85 0D 0A 00 86 01 00 00 00 87 0D 0A");
    rig_.Tick();
    EXPECT_EQ(rig_.Journal().size(), 2u);
    EXPECT_FALSE(fs::exists(folder_ / "missing"));
}

// The console hands the log a UTF-8 path; Windows reads narrow paths in its own code page, so a
// folder with an accented name (a user "Niccolò") would lose every record if opened that way.
TEST_F(ReceiveLogTest, FolderWithAccentedNameTakesTheLog) {
    const fs::path accented = folder_ / fs::path(u8"Niccolò");
    fs::create_directories(accented);
    const std::u8string name = accented.u8string();
    rig_.console.logPath = LogPathIn(std::string(name.begin(), name.end()));
    rig_.Receive("00 83 01 01 00 00 00 85 0D 0A");
    ASSERT_TRUE(fs::exists(accented / kLogFileName));
    EXPECT_GT(fs::file_size(accented / kLogFileName), 0u);
}

TEST_F(ReceiveLogTest, EmptyPathWritesNoLog) {
    rig_.console.logPath.clear();
    rig_.Receive("00 83 01 01 00 00 00 85 0D 0A");
    EXPECT_EQ(rig_.Journal().size(), 1u);
    EXPECT_TRUE(fs::is_empty(folder_));
}

TEST(LogPath, JoinsFolderAndNameWithOneSeparator) {
#ifdef _WIN32
    EXPECT_EQ(LogPathIn("C:\\"), "C:\\Zb_Test_Log.txt");
    EXPECT_EQ(LogPathIn("C:\\Programmi\\Zb"), "C:\\Programmi\\Zb\\Zb_Test_Log.txt");
    EXPECT_EQ(LogPathIn("C:\\Programmi\\Zb\\"), "C:\\Programmi\\Zb\\Zb_Test_Log.txt");
#else
    EXPECT_EQ(LogPathIn("/"), "/Zb_Test_Log.txt");
    EXPECT_EQ(LogPathIn("/opt/zb"), "/opt/zb/Zb_Test_Log.txt");
    EXPECT_EQ(LogPathIn("/opt/zb/"), "/opt/zb/Zb_Test_Log.txt");
    EXPECT_EQ(LogPathIn("/opt/città"), "/opt/città/Zb_Test_Log.txt");
#endif
    EXPECT_EQ(LogPathIn(""), "Zb_Test_Log.txt");
}

}  // namespace
}  // namespace zb::test
