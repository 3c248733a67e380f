#include "ui/logic/port_menu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fakes/fakes.h"

namespace zb {
namespace {

using ::testing::ElementsAre;

struct PortMenuTest : ::testing::Test, FakeConsole {};

TEST_F(PortMenuTest, OpeningShowsButtonsAndLeavesDtrLow) {
    MnuOpenClick(console);
    EXPECT_TRUE(port.PortOpen());
    EXPECT_TRUE(view.openChecked);
    EXPECT_TRUE(view.buttonsVisible);
    EXPECT_THAT(port.dtr, ElementsAre(false));
    EXPECT_TRUE(op.messages.empty());

    MnuOpenClick(console);
    EXPECT_FALSE(port.PortOpen());
    EXPECT_FALSE(view.openChecked);
    EXPECT_FALSE(view.buttonsVisible);
    EXPECT_THAT(port.dtr, ElementsAre(false, false));
}

TEST_F(PortMenuTest, RefusedOpeningWarnsOnceAndStaysClosed) {
    port.openFailure = "porta COM7: dispositivo inesistente";
    MnuOpenClick(console);
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].text, "porta COM7: dispositivo inesistente");
    EXPECT_EQ(op.messages[0].caption, "Zb Test");
    EXPECT_EQ(op.messages[0].icon, Operator::Icon::Warning);
    EXPECT_FALSE(view.openChecked);
    EXPECT_FALSE(view.buttonsVisible);
}

TEST_F(PortMenuTest, RefusedClosingFollowsThePortThatStaysOpen) {
    MnuOpenClick(console);
    port.closeFailure = "chiusura rifiutata";
    MnuOpenClick(console);
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].text, "chiusura rifiutata");
    EXPECT_TRUE(view.openChecked);
    EXPECT_TRUE(view.buttonsVisible);
}

TEST_F(PortMenuTest, DeviceGoneIsToldOnceAndTheWindowFollowsTheClosedPort) {
    MnuOpenClick(console);
    port.Vanish("porta COM1: il dispositivo è stato scollegato");
    EXPECT_TRUE(FollowPort(console, view.openChecked, port.TakeFailure()));
    EXPECT_FALSE(view.openChecked);
    EXPECT_FALSE(view.buttonsVisible);
    // later ticks find nothing more to tell
    EXPECT_FALSE(FollowPort(console, view.openChecked, port.TakeFailure()));
    EXPECT_FALSE(FollowPort(console, view.openChecked, port.TakeFailure()));
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].text, "porta COM1: il dispositivo è stato scollegato");
    EXPECT_EQ(op.messages[0].icon, Operator::Icon::Warning);
    // the operator can open it again once the device is back
    MnuOpenClick(console);
    EXPECT_TRUE(view.openChecked);
}

TEST_F(PortMenuTest, APortClosedWhoseFailureASenderAlreadyToldIsFollowedSilently) {
    MnuOpenClick(console);
    port.Vanish("porta COM1: il dispositivo è stato scollegato");
    port.TakeFailure();  // the sender's write took it and warned
    EXPECT_TRUE(FollowPort(console, view.openChecked, port.TakeFailure()));
    EXPECT_FALSE(view.openChecked);
    EXPECT_FALSE(view.buttonsVisible);
    EXPECT_TRUE(op.messages.empty());
    // an open port, or a closed one shown closed, is left alone
    EXPECT_FALSE(FollowPort(console, false, ""));
    MnuOpenClick(console);
    EXPECT_FALSE(FollowPort(console, true, ""));
    EXPECT_TRUE(view.buttonsVisible);
}

}  // namespace
}  // namespace zb
