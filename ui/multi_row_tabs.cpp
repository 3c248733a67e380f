#include "ui/multi_row_tabs.h"

#include <QPainter>
#include <QStyleOption>

namespace zb {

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
}

MultiRowTabs::MultiRowTabs(int tabsPerRow, int tabHeight, QWidget* parent)
    : QWidget(parent), tabsPerRow_(tabsPerRow), tabHeight_(tabHeight) {
    group_.setExclusive(true);
    connect(&group_, &QButtonGroup::idClicked, this, &MultiRowTabs::setCurrentIndex);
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

void MultiRowTabs::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect panel(0, rowCount() * tabHeight_ - 1, width() - 1, height() - rowCount() * tabHeight_);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(panel);
}

}  // namespace zb
