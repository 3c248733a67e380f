// The receive log's place: next to the program when its folder is writable, otherwise in the
// user's data folder. Runs as an unprivileged user (its CTest entry sees to that), so that a
// folder without write bits really refuses files.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

#include "receiver/receive_log.h"
#include "serial/log_place.h"

namespace zb::test {
namespace {

class LogPlaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        ASSERT_TRUE(QDir(root_.path()).mkdir("program"));
        // The data home does not exist yet: the log's folder is made with its parents.
        dataHome_ = root_.filePath("home/.local/share");
        ::setenv("XDG_DATA_HOME", QFile::encodeName(dataHome_).constData(), 1);
    }
    void TearDown() override {
        // Give the write bits back so the temporary folder can be removed.
        for (const char* name : {"program", "home"})
            QFile::setPermissions(root_.filePath(name),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString Program() const { return root_.filePath("program"); }
    std::string DataLog() const { return (dataHome_ + "/Zb Test/Zb_Test_Log.txt").toStdString(); }

    void MakeReadOnly(const QString& folder) {
        ASSERT_TRUE(QFile::setPermissions(
            folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
        ASSERT_FALSE(QFile(folder + "/try").open(QIODevice::WriteOnly))
            << "a read-only folder took a file: run this test as an unprivileged user "
               "(tests/support/as_operator.sh)";
    }

    static std::string Text(const std::string& path) {
        QFile file(QString::fromStdString(path));
        if (!file.open(QIODevice::ReadOnly)) return "(no file)";
        return file.readAll().toStdString();
    }

    QTemporaryDir root_;
    QString dataHome_;
};

TEST_F(LogPlaceTest, WritableProgramFolderKeepsTheLogAndLeavesNoProbeBehind) {
    const std::string expected = (Program() + "/Zb_Test_Log.txt").toStdString();
    EXPECT_EQ(ReceiveLogPath(Program()), expected);
    EXPECT_EQ(PrepareReceiveLog(Program()), expected);
    EXPECT_TRUE(QDir(Program()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_FALSE(QFile::exists(dataHome_));
}

TEST_F(LogPlaceTest, ReadOnlyProgramFolderSendsRecordsToTheUsersDataFolder) {
    MakeReadOnly(Program());
    // Asking where the log goes (as --help does) makes nothing.
    EXPECT_EQ(ReceiveLogPath(Program()), DataLog());
    EXPECT_FALSE(QFile::exists(dataHome_));

    const std::string path = PrepareReceiveLog(Program());
    ASSERT_EQ(path, DataLog());
    ScriviLogRicevuti(path, "line 1", std::string("\x00\x86\x01\x00\x00\x00\x87\r\n", 9));
    ScriviLogRicevuti(path, "line 2", std::string("\x00\x83\x01\x01\x00\x00\x00\x85\r\n", 10));
    EXPECT_EQ(Text(path),
              "line 1\r\n0 134 1 0 0 0 135 13 10  - ll=9\r\n \r\n"
              "line 2\r\n0 131 1 1 0 0 0 133 13 10  - ll=10\r\n \r\n");
    EXPECT_TRUE(QDir(Program()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST_F(LogPlaceTest, NoWritablePlaceAtAllStaysSilent) {
    MakeReadOnly(Program());
    ASSERT_TRUE(QDir(root_.path()).mkdir("home"));
    MakeReadOnly(root_.filePath("home"));
    const std::string path = PrepareReceiveLog(Program());
    EXPECT_EQ(path, DataLog());
    ScriviLogRicevuti(path, "line", std::string("\x00\x86\x01\x00\x00\x00\x87\r\n", 9));
    EXPECT_EQ(Text(path), "(no file)");
    EXPECT_TRUE(QDir(root_.filePath("home"))
                    .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

}  // namespace
}  // namespace zb::test

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("Zb Test");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
