#include "ui/logic/properties.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fakes/fakes.h"
#include "ui/logic/saved_settings.h"

namespace zb {
namespace {

using ::testing::ElementsAre;

struct PropertiesTest : ::testing::Test, FakeConsole {
    MemorySettingsStore store;

    std::string Saved(const std::string& key) {
        return store.Read("Zb Test", "Properties", key, "<none>");
    }
    // The choices the dialog shows at opening, with the port list moved to `number`.
    PropertyChoices ChoicesFor(int number) {
        PropertyChoices choices = LoadPropertySettings(port);
        choices.port = number - 1;
        return choices;
    }
};

struct LoadCase {
    std::string settings;
    int commPort, handshaking;
    std::string speed, parity, dataBits, stopBits, portItem, flow;
};

TEST_F(PropertiesTest, OpeningShowsThePortsValues) {
    const LoadCase cases[] = {
        {"9600,n,8,1", 1, 0, "9600", "Nessuna", "8", "1", "Com1", "Nessuno"},
        {"19200,o,7,1.5", 3, 1, "19200", "Odd", "7", "1,5", "Com3", "Xon/Xoff"},
        {"110,m,5,2", 50, 2, "110", "Mark", "5", "2", "Com50", "RTS"},
        {"256000,e,4,1", 12, 3, "256000", "Even", "4", "1", "Com12", "Xon/RTS"},
        {"57600,s,6,1.5", 2, 0, "57600", "Space", "6", "1,5", "Com2", "Nessuno"},
    };
    const PropertyLists& lists = PropertyItems();
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.settings);
        port.SetSettings(c.settings);
        port.SetCommPort(c.commPort);
        port.SetHandshaking(c.handshaking);
        const PropertyChoices shown = LoadPropertySettings(port);
        ASSERT_GE(shown.speed, 0);
        EXPECT_EQ(lists.speeds[shown.speed], c.speed);
        ASSERT_GE(shown.parity, 0);
        EXPECT_EQ(lists.parities[shown.parity], c.parity);
        ASSERT_GE(shown.dataBits, 0);
        EXPECT_EQ(lists.dataBits[shown.dataBits], c.dataBits);
        ASSERT_GE(shown.stopBits, 0);
        EXPECT_EQ(lists.stopBits[shown.stopBits], c.stopBits);
        ASSERT_GE(shown.port, 0);
        EXPECT_EQ(lists.ports[shown.port], c.portItem);
        EXPECT_EQ(lists.flows[shown.flow], c.flow);
        EXPECT_FALSE(shown.echo);
    }
}

TEST_F(PropertiesTest, ValuesOutsideTheListsShowNoSelectionAndOkKeepsThem) {
    port.SetSettings("12345,n,8,1");
    port.SetCommPort(51);
    const PropertyChoices shown = LoadPropertySettings(port);
    EXPECT_EQ(shown.speed, -1);
    EXPECT_EQ(shown.port, -1);
    EXPECT_EQ(ChoicesSettingsText(shown, port.Settings()), "12345,N,8,1");
    EXPECT_TRUE(PropertiesOk(console, store, shown));
    EXPECT_EQ(port.CommPort(), 51);
    EXPECT_EQ(port.Settings(), "12345,n,8,1");
}

TEST_F(PropertiesTest, TheListsAreInTheirOrder) {
    const PropertyLists& lists = PropertyItems();
    ASSERT_EQ(lists.ports.size(), 50u);
    EXPECT_EQ(lists.ports.front(), "Com1");
    EXPECT_EQ(lists.ports.back(), "Com50");
    EXPECT_THAT(lists.speeds,
                ElementsAre("110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200",
                            "28800", "38400", "56000", "57600", "115200", "128000", "256000"));
    EXPECT_THAT(lists.dataBits, ElementsAre("4", "5", "6", "7", "8"));
    EXPECT_THAT(lists.parities, ElementsAre("Even", "Odd", "Nessuna", "Mark", "Space"));
    EXPECT_THAT(lists.stopBits, ElementsAre("1", "1,5", "2"));
    EXPECT_THAT(lists.flows, ElementsAre("Nessuno", "Xon/Xoff", "RTS", "Xon/RTS"));
}

TEST_F(PropertiesTest, OkWithoutChangesReappliesAndSavesInKeyOrderKeepingAnOpenPortOpen) {
    port.SetPortOpen(true);
    ASSERT_TRUE(PropertiesOk(console, store, LoadPropertySettings(port)));
    EXPECT_TRUE(port.PortOpen());
    EXPECT_EQ(port.opens, 1);
    EXPECT_EQ(port.closes, 0);
    EXPECT_THAT(store.writes,
                ElementsAre("Zb Test/Properties/Settings", "Zb Test/Properties/CommPort",
                            "Zb Test/Properties/Handshaking", "Zb Test/Properties/Echo"));
    EXPECT_EQ(Saved("Settings"), "9600,n,8,1");
    EXPECT_EQ(Saved("CommPort"), "1");
    EXPECT_EQ(Saved("Handshaking"), "0");
    EXPECT_EQ(Saved("Echo"), "False");
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(PropertiesTest, AKeyThatCannotBeKeptDoesNotStopTheOthers) {
    struct RefusingStore : MemorySettingsStore {
        void Write(const std::string& app, const std::string& section, const std::string& key,
                   const std::string& value) override {
            if (key == "Settings") throw std::runtime_error("disco pieno");
            MemorySettingsStore::Write(app, section, key, value);
        }
    } refusing;
    SaveProperties(port, refusing, true);
    EXPECT_THAT(refusing.writes,
                ElementsAre("Zb Test/Properties/CommPort", "Zb Test/Properties/Handshaking",
                            "Zb Test/Properties/Echo"));
}

TEST_F(PropertiesTest, OneAndAHalfStopBitsGoOutWithAPointAndComeBack) {
    PropertyChoices choices = LoadPropertySettings(port);
    choices.stopBits = 1;  // "1,5"
    choices.parity = 0;    // "Even"
    choices.dataBits = 3;  // "7"
    choices.speed = 8;     // "19200"
    choices.flow = 2;
    choices.echo = true;
    ASSERT_TRUE(PropertiesOk(console, store, choices));
    EXPECT_EQ(port.Settings(), "19200,e,7,1.5");
    EXPECT_EQ(port.Handshaking(), 2);
    EXPECT_EQ(Saved("Settings"), "19200,e,7,1.5");
    EXPECT_EQ(Saved("Echo"), "True");
    const PropertyChoices again = LoadPropertySettings(port);
    EXPECT_EQ(again.stopBits, 1);
    EXPECT_EQ(again.flow, 2);
    EXPECT_FALSE(again.echo);  // echo always opens "Off"
}

TEST_F(PropertiesTest, NewNumberOfAClosedPortLeavesItClosed) {
    ASSERT_TRUE(PropertiesOk(console, store, ChoicesFor(4)));
    EXPECT_EQ(port.CommPort(), 4);
    EXPECT_FALSE(port.PortOpen());
    EXPECT_EQ(port.opens, 0);
    EXPECT_EQ(Saved("CommPort"), "4");
}

TEST_F(PropertiesTest, NewNumberOfAnOpenPortClosesAndReopensIt) {
    port.SetPortOpen(true);
    view.openChecked = true;
    ASSERT_TRUE(PropertiesOk(console, store, ChoicesFor(2)));
    EXPECT_EQ(port.CommPort(), 2);
    EXPECT_TRUE(port.PortOpen());
    EXPECT_EQ(port.closes, 1);
    EXPECT_EQ(port.opens, 2);
    EXPECT_TRUE(view.openChecked);
}

TEST_F(PropertiesTest, RefusedNumberPutsTheOldOneBackAndSavesNothing) {
    port.SetPortOpen(true);
    view.openChecked = true;
    view.buttonsVisible = true;
    port.refusedPorts = {9};
    EXPECT_FALSE(PropertiesOk(console, store, ChoicesFor(9)));
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].text, "porta COM9: numero di porta non valido");
    EXPECT_EQ(op.messages[0].icon, Operator::Icon::Warning);
    EXPECT_EQ(port.CommPort(), 1);
    EXPECT_FALSE(port.PortOpen());  // left closed
    EXPECT_TRUE(view.openChecked);  // check mark and buttons left as they were
    EXPECT_TRUE(view.buttonsVisible);
    EXPECT_TRUE(store.writes.empty());
}

TEST_F(PropertiesTest, NumberThatCannotBeOpenedUnchecksWarnsAndPutsTheOldOneBack) {
    port.SetPortOpen(true);
    view.openChecked = true;
    port.openFailure = "porta COM5: porta in uso";
    EXPECT_FALSE(PropertiesOk(console, store, ChoicesFor(5)));
    EXPECT_FALSE(view.openChecked);
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].text, "porta COM5: porta in uso");
    EXPECT_EQ(port.CommPort(), 1);
    EXPECT_FALSE(port.PortOpen());
    EXPECT_TRUE(store.writes.empty());
}

TEST_F(PropertiesTest, RefusedSettingsKeepThePreviousOnesAndTheNewNumber) {
    port.refusedSettings = {"115200,N,8,2"};
    PropertyChoices choices = ChoicesFor(3);
    choices.speed = 13;    // "115200"
    choices.stopBits = 2;  // "2"
    EXPECT_FALSE(PropertiesOk(console, store, choices));
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_THAT(op.messages[0].text, ::testing::HasSubstr("115200,N,8,2"));
    EXPECT_EQ(port.Settings(), "9600,n,8,1");
    EXPECT_EQ(port.CommPort(), 3);
    EXPECT_TRUE(store.writes.empty());
}

TEST_F(PropertiesTest, RefusedFlowKeepsTheNewSettingsAndSavesNothing) {
    port.refusedHandshaking = {3};
    PropertyChoices choices = LoadPropertySettings(port);
    choices.speed = 10;  // "38400"
    choices.flow = 3;
    EXPECT_FALSE(PropertiesOk(console, store, choices));
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(port.Settings(), "38400,n,8,1");
    EXPECT_EQ(port.Handshaking(), 0);
    EXPECT_TRUE(store.writes.empty());
}

struct RestoreTest : PropertiesTest {
    void Store(const std::string& key, const std::string& value) {
        store.Write("Zb Test", "Properties", key, value);
    }
};

TEST_F(RestoreTest, EmptyStoreLeavesThePortAsItIs) {
    EXPECT_TRUE(RestoreProperties(console, store));
    EXPECT_TRUE(op.messages.empty());
    EXPECT_EQ(port.Settings(), "9600,n,8,1");
    EXPECT_EQ(port.CommPort(), 1);
}

TEST_F(RestoreTest, SavedValuesComeBackWithThePortClosed) {
    port.SetPortOpen(false);
    PropertyChoices choices = ChoicesFor(3);
    choices.speed = 8;     // 19200
    choices.parity = 0;    // e
    choices.dataBits = 3;  // 7
    choices.stopBits = 2;  // 2
    choices.flow = 2;
    ASSERT_TRUE(PropertiesOk(console, store, choices));

    FakeSerialPort fresh;
    Console restarted{fresh, op, clock, pacer, view};
    EXPECT_TRUE(RestoreProperties(restarted, store));
    EXPECT_EQ(fresh.Settings(), "19200,e,7,2");
    EXPECT_EQ(fresh.CommPort(), 3);
    EXPECT_EQ(fresh.Handshaking(), 2);
    EXPECT_FALSE(fresh.PortOpen());
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(RestoreTest, RefusedSettingsWarnOnceAndStopTheRestore) {
    Store("Settings", "9600,x,8,1");
    Store("CommPort", "4");
    EXPECT_FALSE(RestoreProperties(console, store));
    EXPECT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(port.CommPort(), 1);
}

TEST_F(RestoreTest, BadPortNumberIsToldOnlyWhenAFlowIsStored) {
    Store("CommPort", "abc");
    EXPECT_TRUE(RestoreProperties(console, store));
    EXPECT_TRUE(op.messages.empty());

    Store("Handshaking", "1");
    EXPECT_FALSE(RestoreProperties(console, store));
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_THAT(op.messages[0].text, ::testing::HasSubstr("CommPort"));
    EXPECT_EQ(port.Handshaking(), 1);  // the later success stays, the failure is still told
}

TEST_F(RestoreTest, TheLatestFailureIsTheOneTold) {
    Store("CommPort", "7");
    Store("Handshaking", "9");
    port.refusedPorts = {7};
    EXPECT_FALSE(RestoreProperties(console, store));
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_THAT(op.messages[0].text, ::testing::HasSubstr("flusso 9"));
}

TEST_F(RestoreTest, EchoSavedOnChangesNothing) {
    Store("Echo", "True");
    EXPECT_TRUE(RestoreProperties(console, store));
    EXPECT_FALSE(LoadPropertySettings(port).echo);
}

}  // namespace
}  // namespace zb
