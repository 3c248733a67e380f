// Clock, pacer and settings store on Qt.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTimer>

#include "serial/qt_platform.h"

namespace zb {
namespace {

TEST(QtClockTest, FormatsCarrySecondsAFullYearAndNoTimeZone) {
    QtClock clock;
    const std::string time = QtClock::TimeFormat();
    EXPECT_NE(time.find('s'), std::string::npos) << time;
    EXPECT_EQ(time.find('t'), std::string::npos) << time;
    EXPECT_NE(QtClock::ShortDateFormat().find("yyyy"), std::string::npos);
    EXPECT_NE(clock.ShortDate().find(std::to_string(QDate::currentDate().year())),
              std::string::npos)
        << clock.ShortDate();
}

TEST(QtClockTest, NowCountsWeekdaysFromSunday) {
    QtClock clock;
    DateTime now = clock.Now();
    QDate date(now.year, now.month, now.day);
    ASSERT_TRUE(date.isValid());
    EXPECT_EQ(now.weekday, date.dayOfWeek() == 7 ? 0 : date.dayOfWeek());
    EXPECT_EQ(QDate(2026, 12, 13).dayOfWeek() % 7, 0);  // a Sunday
}

TEST(QtClockTest, APinnedClockStaysAtItsMomentWhileTheTicksRun) {
    QtClock clock(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));  // a Saturday
    const std::string date = clock.ShortDate(), time = clock.Time();
    const std::int32_t tick = clock.TickCount();
    QtPacer().Sleep(30);
    const DateTime now = clock.Now();
    EXPECT_EQ(std::vector<int>(
                  {now.year, now.month, now.day, now.weekday, now.hour, now.minute, now.second}),
              std::vector<int>({2001, 2, 3, 6, 4, 5, 6}));
    EXPECT_EQ(clock.ShortDate(), date);
    EXPECT_EQ(clock.Time(), time);
    EXPECT_NE(date.find("2001"), std::string::npos) << date;
    EXPECT_NE(time.find("05:06"), std::string::npos) << time;
    EXPECT_GE(clock.TickCount() - tick, 30);
}

TEST(QtLocaleTest, SeparatorsAndBooleanWordsFollowTheLocale) {
    struct Case {
        QLocale locale;
        std::string decimal, group, trueWord, falseWord;
    };
    // clang-format off
    const Case cases[] = {
        {QLocale("it_IT"), ",", ".", "Vero", "Falso"},
        {QLocale("de_DE"), ",", ".", "True", "False"},
        {QLocale::c(),     ".", ",", "True", "False"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        const NumberFormat numbers = NumberFormatOf(c.locale);
        EXPECT_EQ(numbers.decimal, c.decimal);
        EXPECT_EQ(numbers.group, c.group);
        EXPECT_EQ(BooleanWordsOf(c.locale), std::make_pair(c.trueWord, c.falseWord));
    }
}

TEST(QtClockTest, TickCountFollowsAMonotonicClockInMilliseconds) {
    QtClock clock;
    QtPacer pacer;
    const std::int32_t before = clock.TickCount();
    pacer.Sleep(30);
    const std::int32_t elapsed = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(clock.TickCount()) - static_cast<std::uint32_t>(before));
    EXPECT_GE(elapsed, 30);
    EXPECT_LT(elapsed, 1000);
}

TEST(QtPacerTest, IdleRunsEventsWaitsAtMostItsTimeAndMayBeReentered) {
    QtPacer pacer;
    int ran = 0;
    QTimer::singleShot(0, [&] {
        ++ran;
        pacer.Idle(20);  // re-entered from an event it runs
    });
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; i < 5; ++i) pacer.Idle(40);
    EXPECT_EQ(ran, 1);
    EXPECT_LT(wall.elapsed(), 1000);
    EXPECT_GE(wall.elapsed(), 40);  // nothing else happens, so it waits
}

class QtSettingsStoreTest : public ::testing::Test {
  protected:
    void TearDown() override { store.Remove(kApp, "Ports", "COM3"); }
    static constexpr const char* kApp = "Zb Test";
    QtSettingsStore store;
};

TEST_F(QtSettingsStoreTest, WritesReadsAndRemovesUnderApplicationSectionAndKey) {
    EXPECT_EQ(store.Read(kApp, "Ports", "COM3", "absent"), "absent");
    store.Write(kApp, "Ports", "COM3", "/dev/ttyUSB0");
    EXPECT_EQ(store.Read(kApp, "Ports", "COM3", ""), "/dev/ttyUSB0");
    EXPECT_EQ(store.Read(kApp, "Properties", "COM3", "other section"), "other section");

    QSettings file(QSettings::UserScope, kApp, kApp);
    file.sync();
    EXPECT_EQ(file.value("Ports/COM3").toString(), "/dev/ttyUSB0");
    // The test's settings live in its own temporary folder, never the user's.
    EXPECT_TRUE(file.fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")))
        << file.fileName().toStdString();

    store.Remove(kApp, "Ports", "COM3");
    EXPECT_EQ(store.Read(kApp, "Ports", "COM3", ""), "");
}

}  // namespace
}  // namespace zb
