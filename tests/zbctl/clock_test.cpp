// The stamps zbctl prints come from the console's clock, in the user's regional formats, and
// --at pins them.

#include <gtest/gtest.h>

#include <QProcess>
#include <string>

namespace {

// The stamp (date and time, without the milliseconds) of the line zbctl decode gives one
// message under `locale`, the clock pinned at `at`.
std::string DecodeStamp(const QString& locale, const QString& at) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", locale);
    process.setProcessEnvironment(env);
    process.start(ZBCTL_PATH, {"decode", "--at", at});
    process.write("00 83 01 01 00 00 00 85 0D 0A\n");
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const std::string line = process.readAllStandardOutput().toStdString();
    const std::size_t end = line.find(" : Recv : ");
    if (end == std::string::npos) return "<" + line + ">";
    return line.substr(0, line.rfind('.', end));
}

TEST(ZbctlClockTest, DecodeStampsThePinnedMomentInTheRegionalShortDateAndTime) {
    struct Case {
        const char* locale;
        const char* stamp;
    };
    const Case cases[] = {
        {"it_IT.UTF-8", "11/12/2026 08:04:05"},
        {"de_DE.UTF-8", "11.12.2026 08:04:05"},
        {"en_US.UTF-8", "12/11/2026 8:04:05 AM"},
        {"C", "11 Dec 2026 08:04:05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(DecodeStamp(c.locale, "2026-12-11T08:04:05"), c.stamp);
    }
}

TEST(ZbctlClockTest, AMomentThatIsNoneIsRefused) {
    QProcess process;
    process.start(ZBCTL_PATH, {"decode", "--at", "11/12/2026"});
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
    EXPECT_TRUE(process.readAllStandardError().contains("2026-12-11T18:44:25"));
}

}  // namespace
