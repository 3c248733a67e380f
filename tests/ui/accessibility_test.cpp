// The window as assistive tools see it, through Qt's accessibility interfaces: the tabs of both
// tab controls can be chosen, and every input control is found by a name of its own.
#include <gtest/gtest.h>
#include <QAccessible>
#include <QLineEdit>
#include <functional>
#include <map>
#include <set>

#include "tests/ui/window_fixture.h"
#include "ui/multi_row_tabs.h"
#include "ui/properties_dialog.h"

namespace zb {
namespace {

struct AccessibilityTest : ::testing::Test, test::WindowFixture {
    AccessibilityTest() {
        Load();
        window->show();
        QApplication::setActiveWindow(window.get());
    }
};

// Every interface under `root`, depth first; `descend` says whether to look inside one.
void Walk(QAccessibleInterface* root, const std::function<bool(QAccessibleInterface*)>& descend) {
    for (int i = 0; i < root->childCount(); ++i)
        if (QAccessibleInterface* child = root->child(i); child && descend(child))
            Walk(child, descend);
}

bool IsInputControl(QAccessible::Role role) {
    static const std::set<QAccessible::Role> kInput = {
        QAccessible::EditableText, QAccessible::CheckBox, QAccessible::RadioButton,
        QAccessible::ComboBox,     QAccessible::Table,    QAccessible::SpinBox};
    return kInput.count(role) > 0;
}

// The page tab lists under `root`, the outer first. Input controls are not looked into: the grid
// alone has thousands of cells.
std::vector<QAccessibleInterface*> TabLists(QAccessibleInterface* root) {
    std::vector<QAccessibleInterface*> found;
    Walk(root, [&](QAccessibleInterface* item) {
        if (item->role() == QAccessible::PageTabList) found.push_back(item);
        return !IsInputControl(item->role());
    });
    return found;
}

// The page tabs of a list, in their order.
std::vector<QAccessibleInterface*> PageTabs(QAccessibleInterface* list) {
    std::vector<QAccessibleInterface*> tabs;
    for (int i = 0; i < list->childCount(); ++i)
        if (list->child(i)->role() == QAccessible::PageTab) tabs.push_back(list->child(i));
    return tabs;
}

void Press(QAccessibleInterface* tab) {
    QAccessibleActionInterface* actions = tab->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
}

TEST_F(AccessibilityTest, EveryTabOfBothTabControlsTurnsItsPageWhenPressed) {
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window.get());
    const std::vector<QAccessibleInterface*> lists = TabLists(root);
    ASSERT_EQ(lists.size(), 2u);  // the outer tabs, then the command tabs on the first page
    for (QAccessibleInterface* list : lists) {
        auto* tabs = qobject_cast<MultiRowTabs*>(list->object());
        ASSERT_NE(tabs, nullptr);
        SCOPED_TRACE(tabs->objectName().toStdString());
        const std::vector<QAccessibleInterface*> pageTabs = PageTabs(list);
        ASSERT_EQ(static_cast<int>(pageTabs.size()), tabs->count());
        for (int i = 0; i < tabs->count(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(pageTabs[i]->text(QAccessible::Name), tabs->tabText(i));
            Press(pageTabs[i]);
            EXPECT_EQ(tabs->currentIndex(), i);
            EXPECT_TRUE(tabs->page(i)->isVisible());
            for (int other = 0; other < tabs->count(); ++other)
                EXPECT_EQ(pageTabs[other]->state().selected, other == i) << other;
        }
        // the command tabs stand on the outer control's first page
        if (tabs->objectName() == "SSTab2") Press(pageTabs[0]);
    }
}

TEST_F(AccessibilityTest, AnInvalidSetUpFieldRefusesATabPressedAsItRefusesAClick) {
    auto* outer = Find<MultiRowTabs>("SSTab2");
    auto* commands = Find<MultiRowTabs>("SSTab1_100");
    outer->setCurrentIndex(0);
    commands->setCurrentIndex(23);
    auto* field = Find<QLineEdit>("SetUpH_1byte_02");
    field->setFocus(Qt::OtherFocusReason);
    field->setText("256");
    for (MultiRowTabs* tabs : {commands, outer}) {
        Press(QAccessible::queryAccessibleInterface(tabs->tabButton(1)));
        EXPECT_EQ(outer->currentIndex(), 0);
        EXPECT_EQ(commands->currentIndex(), 23);
        EXPECT_TRUE(
            QAccessible::queryAccessibleInterface(commands->tabButton(23))->state().selected);
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(tabs->tabButton(1))->state().selected);
        EXPECT_TRUE(field->hasFocus());
    }
    field->setText("7");
    Press(QAccessible::queryAccessibleInterface(commands->tabButton(1)));
    EXPECT_EQ(commands->currentIndex(), 1);
}

// The input controls under `root` by their accessible names; a name found twice fails.
std::map<QString, QObject*> InputControlsByName(QAccessibleInterface* root) {
    std::map<QString, QObject*> named;
    Walk(root, [&](QAccessibleInterface* item) {
        if (!IsInputControl(item->role())) return true;
        const QString name = item->text(QAccessible::Name);
        EXPECT_FALSE(name.isEmpty()) << item->object()->objectName().toStdString();
        EXPECT_TRUE(named.emplace(name, item->object()).second)
            << "two input controls named \"" << name.toStdString() << "\"";
        return false;
    });
    return named;
}

TEST_F(AccessibilityTest, EveryInputControlIsFoundByAUniqueName) {
    // name -> control: the caption, the label beside it, or the tab it stands on
    const std::map<QString, QString> expected = {
        {"Valore 4 byte", "SetUpH_4byte"},
        {QString::fromUtf8("Valore 4° byte"), "SetUpH_1byte_04"},
        {QString::fromUtf8("Valore 3° byte"), "SetUpH_1byte_03"},
        {QString::fromUtf8("Valore 2° byte"), "SetUpH_1byte_02"},
        {QString::fromUtf8("Valore 1° byte"), "SetUpH_1byte_01"},
        {"Cicli", "Cicli"},
        {"Pausa tra un messaggio e l'altro", "Pausa"},
        {"versione firmware", "CheckVF"},
        {"Memoria disponibile", "CheckMD"},
        {"Puntatori memoria", "CheckPM"},
        {"Data e ora", "CheckDO"},
        {"Messagge send", "txtDatiInviati"},
        {"Messagge Send / Receive", "txtDatiRicevuti"},
        {"Only Messagge recv 2", "txtComodo"},
        {"Tempi", "MSHFlexGrid1"},
        {"Test automatico", "txt_TA_Inviati"},
    };
    std::map<QString, QString> found;
    for (const auto& [name, control] :
         InputControlsByName(QAccessible::queryAccessibleInterface(window.get())))
        found[name] = control->objectName();
    EXPECT_EQ(found, expected);
}

// The dialog's lists: on Linux a list's name is the item it shows, and assistive tools name it
// by the label tied to it; its option buttons are named by their captions.
TEST_F(AccessibilityTest, TheDialogsListsAreLabelledByTheCaptionBesideThem) {
    PropertiesDialog dialog(
        window->console(), store, [this] { return devices; }, window.get());
    const std::map<QString, QString> labels = {
        {"cboPort", "Porta:"},           {"cboSpeed", QString::fromUtf8("Velocità massima")},
        {"cboDataBits", "Bit di dati:"}, {"cboParity", QString::fromUtf8("Parità:")},
        {"cboStopBits", "Bit di stop:"},
    };
    std::map<QString, QString> found;
    std::set<QString> options;
    Walk(QAccessible::queryAccessibleInterface(&dialog), [&](QAccessibleInterface* item) {
        if (item->role() == QAccessible::ComboBox) {
            const auto relations = item->relations(QAccessible::Label);
            if (!relations.isEmpty())
                found[item->object()->objectName()] = relations[0].first->text(QAccessible::Name);
        }
        if (item->role() == QAccessible::RadioButton) {
            EXPECT_TRUE(options.insert(item->text(QAccessible::Name)).second);
        }
        return !IsInputControl(item->role());
    });
    EXPECT_EQ(found, labels);
    EXPECT_EQ(options.size(), 6u);
}

}  // namespace
}  // namespace zb
