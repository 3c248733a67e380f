// zbctl ports as a program, with its settings in a temporary folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

namespace {

struct Outcome {
    int status;
    QString out, err;
};

class ZbctlPortsTest : public ::testing::Test {
  protected:
    Outcome Zbctl(const QStringList& args) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", config.path());
        process.setProcessEnvironment(env);
        process.start(ZBCTL_PATH, QStringList{"ports"} + args);
        process.waitForFinished(10000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
    QString Line(const Outcome& run, const QString& port) {
        for (const QString& line : run.out.split('\n'))
            if (line.startsWith(port + " ")) return line;
        return {};
    }
    QTemporaryDir config;
};

TEST_F(ZbctlPortsTest, ListsFiftyPortsAndPinsAndUnpinsInTheConsolesSettings) {
    ASSERT_TRUE(config.isValid());
    Outcome list = Zbctl({});
    ASSERT_EQ(list.status, 0) << list.err.toStdString();
    EXPECT_EQ(list.out.count('\n'), 51);  // heading + Com1..Com50
    EXPECT_FALSE(Line(list, "Com50").isEmpty());

    Outcome map = Zbctl({"map", "7", "/dev/zb-bench-adapter"});
    ASSERT_EQ(map.status, 0) << map.err.toStdString();
    QSettings stored(config.path() + "/Zb Test/Zb Test.conf", QSettings::IniFormat);
    EXPECT_EQ(stored.value("Ports/COM7").toString(), "/dev/zb-bench-adapter");
    QString line = Line(Zbctl({}), "Com7");
    EXPECT_TRUE(line.contains("/dev/zb-bench-adapter")) << line.toStdString();
    EXPECT_TRUE(line.contains("absent")) << line.toStdString();
    EXPECT_TRUE(line.contains("pinned")) << line.toStdString();

    ASSERT_EQ(Zbctl({"unmap", "7"}).status, 0);
    stored.sync();
    EXPECT_FALSE(stored.contains("Ports/COM7"));
    EXPECT_FALSE(Line(Zbctl({}), "Com7").contains("/dev/zb-bench-adapter"));
}

// A network address is pinned like a device; whether it answers shows only when it is opened.
TEST_F(ZbctlPortsTest, PinsANetworkAddress) {
    ASSERT_TRUE(config.isValid());
    Outcome map = Zbctl({"map", "4", "tcp://[::1]:4001"});
    ASSERT_EQ(map.status, 0) << map.err.toStdString();
    QSettings stored(config.path() + "/Zb Test/Zb Test.conf", QSettings::IniFormat);
    EXPECT_EQ(stored.value("Ports/COM4").toString(), "tcp://[::1]:4001");
    QString line = Line(Zbctl({}), "Com4");
    EXPECT_TRUE(line.contains("tcp://[::1]:4001 ")) << line.toStdString();
    EXPECT_TRUE(line.contains(" network ")) << line.toStdString();
    EXPECT_TRUE(line.contains("pinned")) << line.toStdString();
}

TEST_F(ZbctlPortsTest, BadUsageExitsTwoWithOneLine) {
    const QStringList cases[] = {
        {"map", "0", "/dev/x"},
        {"map", "51", "/dev/x"},
        {"map", "3x", "/dev/x"},
        {"map", "3"},
        {"map", "3", "tcp://127.0.0.1"},
        {"map", "3", "tcp://::1:4001"},
        {"unmap"},
        {"unmap", "-1"},
        {"unmap", "2", "x"},
        {"pin", "2", "/dev/x"},
    };
    for (const QStringList& args : cases) {
        Outcome run = Zbctl(args);
        EXPECT_EQ(run.status, 2) << args.join(' ').toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    EXPECT_TRUE(QDir(config.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
}

}  // namespace
