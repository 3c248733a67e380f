#include "ui/multi_row_tabs.h"

#include <algorithm>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyleOption>

namespace zb {

namespace {

// The keys that switch tabs, and by how many tabs. Backtab is listed too: with Shift held, some
// platforms report Tab as Backtab.
struct SwitchKey {
    QKeyCombination keys;
    int step;
};
const SwitchKey kSwitchKeys[] = {
    {Qt::CTRL | Qt::Key_Tab, +1},
    {Qt::CTRL | Qt::Key_PageDown, +1},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1},
    {Qt::CTRL | Qt::Key_PageUp, -1},
};

// The tab control nearest around the widget, the widget itself included.
MultiRowTabs* InnermostTabs(QWidget* widget) {
    for (; widget != nullptr; widget = widget->parentWidget())
        if (auto* tabs = qobject_cast<MultiRowTabs*>(widget)) return tabs;
    return nullptr;
}

// A tab as assistive tools see it: a page tab, selected while its page is shown, whose one
// action chooses it as a click does (so an invalid set-up field can refuse it).
class AccessibleTab : public QAccessibleWidget {
  public:
    explicit AccessibleTab(TabButton* tab) : QAccessibleWidget(tab, QAccessible::PageTab) {}

    QString text(QAccessible::Text kind) const override {
        const QString text = QAccessibleWidget::text(kind);
        return kind == QAccessible::Name && text.isEmpty() ? Tab()->text() : text;
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = Tab()->isChecked();
        return state;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction()) Tab()->click();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    TabButton* Tab() const { return static_cast<TabButton*>(widget()); }
};

QAccessibleInterface* TabsAccessibility(const QString& className, QObject* object) {
    if (className == QLatin1String(TabButton::staticMetaObject.className()))
        return new AccessibleTab(static_cast<TabButton*>(object));
    if (className == QLatin1String(MultiRowTabs::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::PageTabList);
    return nullptr;
}

}  // namespace

TabButton::TabButton(const QString& caption, QWidget* parent) : QAbstractButton(parent) {
    setText(caption);
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
}

QSize TabButton::sizeHint() const {
    return {80, 20};
}

void TabButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    QRect box = rect().adjusted(0, 0, -1, isChecked() ? 0 : -1);
    painter.fillRect(box, isChecked() ? pal.color(QPalette::Window) : pal.color(QPalette::Button));
    painter.setPen(pal.color(QPalette::Light));
    painter.drawLine(box.topLeft(), box.bottomLeft());
    painter.drawLine(box.topLeft(), box.topRight());
    painter.setPen(pal.color(QPalette::Dark));
    painter.drawLine(box.topRight(), box.bottomRight());
    if (!isChecked()) painter.drawLine(box.bottomLeft(), box.bottomRight());
    painter.setPen(pal.color(QPalette::ButtonText));
    QFont captionFont = font();
    captionFont.setBold(isChecked());
    painter.setFont(captionFont);
    painter.drawText(box.adjusted(3, 2, -3, -2), Qt::AlignCenter | Qt::TextWordWrap, text());
    if (isChecked() && parentWidget() != nullptr && parentWidget()->hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = box.adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

MultiRowTabs::MultiRowTabs(int tabsPerRow, int tabHeight, QWidget* parent)
    : QWidget(parent), tabsPerRow_(tabsPerRow), tabHeight_(tabHeight) {
    static const bool accessible = (QAccessible::installFactory(TabsAccessibility), true);
    (void)accessible;
    group_.setExclusive(true);
    connect(&group_, &QButtonGroup::idClicked, this, &MultiRowTabs::SelectByOperator);
    AddSwitchKeys();
}

void MultiRowTabs::AddSwitchKeys() {
    for (const SwitchKey& key : kSwitchKeys) {
        auto* shortcut = new QShortcut(QKeySequence(key.keys), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // Nested tab controls share these keys, and Qt hands an ambiguous key to one of them:
        // whichever it is, the control nearest around the focus is the one that switches.
        const int step = key.step;
        auto switchInnermost = [step] {
            if (MultiRowTabs* tabs = InnermostTabs(QApplication::focusWidget()))
                tabs->SwitchFromKeyboard(tabs->Neighbour(step, true));
        };
        connect(shortcut, &QShortcut::activated, this, switchInnermost);
        connect(shortcut, &QShortcut::activatedAmbiguously, this, switchInnermost);
    }
}

QWidget* MultiRowTabs::AddTab(const QString& caption) {
    auto* page = new QWidget(this);
    page->setGeometry(rect());
    page->hide();
    auto* button = new TabButton(caption, this);
    group_.addButton(button, count());
    buttons_.push_back(button);
    pages_.push_back(page);
    PlaceTabs();
    if (current_ < 0) setCurrentIndex(0);
    return page;
}

void MultiRowTabs::SetTabFont(const QFont& font) {
    for (TabButton* button : buttons_) button->setFont(font);
}

bool MultiRowTabs::FocusMayLeave() const {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || current_ < 0 || !pages_[current_]->isAncestorOf(focus)) return true;
    auto* keeper = dynamic_cast<FocusKeeper*>(focus);
    return keeper == nullptr || keeper->MayLoseFocus();
}

void MultiRowTabs::SelectByOperator(int index) {
    if (index != current_ && !FocusMayLeave()) {
        buttons_[current_]->setChecked(true);  // the clicked tab does not stay pressed
        return;
    }
    setCurrentIndex(index);
}

void MultiRowTabs::setCurrentIndex(int index) {
    if (index < 0 || index >= count() || index == current_) return;
    if (current_ >= 0) pages_[current_]->hide();
    current_ = index;
    pages_[index]->show();
    buttons_[index]->setChecked(true);
    for (TabButton* button : buttons_) button->raise();
    emit currentChanged(index);
}

QString MultiRowTabs::tabText(int index) const {
    return buttons_.at(index)->text();
}

int MultiRowTabs::rowCount() const {
    return (count() + tabsPerRow_ - 1) / tabsPerRow_;
}

void MultiRowTabs::PlaceTabs() {
    const int width = this->width();
    for (int i = 0; i < count(); ++i) {
        const int column = i % tabsPerRow_;
        const int row = i / tabsPerRow_;
        const int left = width * column / tabsPerRow_;
        const int right = width * (column + 1) / tabsPerRow_;
        buttons_[i]->setGeometry(left, row * tabHeight_, right - left, tabHeight_);
        buttons_[i]->raise();
    }
    for (QWidget* page : pages_) page->setGeometry(rect());
}

void MultiRowTabs::resizeEvent(QResizeEvent*) {
    PlaceTabs();
}

int MultiRowTabs::Neighbour(int step, bool wrap) const {
    if (count() == 0) return current_;
    const int target = current_ + step;
    return wrap ? (target % count() + count()) % count() : std::clamp(target, 0, count() - 1);
}

void MultiRowTabs::SwitchFromKeyboard(int index) {
    if (index == current_ || !FocusMayLeave()) return;
    QWidget* focus = QApplication::focusWidget();
    // The tab row only holds the focus when the page shown had nothing to take it.
    const bool focusInside = focus == this || (focus && pages_[current_]->isAncestorOf(focus));
    setCurrentIndex(index);
    if (focusInside) FocusPage(index);
}

void MultiRowTabs::FocusPage(int index) {
    QWidget* page = pages_[index];
    // the control last focused on the page, else its first one that Tab reaches, else the tab
    // control itself, so that the next key still switches this control's tabs
    QWidget* target = page->focusWidget();
    if (target == nullptr || !target->isEnabled() || !target->isVisibleTo(page)) {
        target = nullptr;
        for (QWidget* w = page->nextInFocusChain(); w != page; w = w->nextInFocusChain()) {
            if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(page) &&
                page->isAncestorOf(w)) {
                target = w;
                break;
            }
        }
    }
    (target != nullptr ? target : this)->setFocus(Qt::OtherFocusReason);
}

void MultiRowTabs::keyPressEvent(QKeyEvent* event) {
    // arrows only when the tab row holds the focus, not when a control on a page passes them on
    const bool arrow = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
    if (!hasFocus() || !arrow || event->modifiers() != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    // the focus stays on the tab row, for the next arrow
    setCurrentIndex(Neighbour(event->key() == Qt::Key_Right ? +1 : -1, false));
}

void MultiRowTabs::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (current_ >= 0) buttons_[current_]->update();
}

void MultiRowTabs::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (current_ >= 0) buttons_[current_]->update();
}

void MultiRowTabs::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect panel(0, rowCount() * tabHeight_ - 1, width() - 1, height() - rowCount() * tabHeight_);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(panel);
}

}  // namespace zb
