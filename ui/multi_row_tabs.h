#pragma once

#include <QAbstractButton>
#include <QButtonGroup>
#include <QWidget>
#include <vector>

namespace zb {

// A control that may refuse to lose the focus (a field holding an invalid value). The tab
// controls ask it before the operator switches its page away.
class FocusKeeper {
  public:
    virtual ~FocusKeeper() = default;
    virtual bool MayLoseFocus() = 0;
};

// One tab of a MultiRowTabs: a caption that wraps within the tab.
class TabButton : public QAbstractButton {
    Q_OBJECT
  public:
    explicit TabButton(const QString& caption, QWidget* parent = nullptr);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;
};

// A tab control whose tabs stand in rows of a fixed number, each row the width of the control,
// so that every tab is one click away. A page covers the whole control under the tabs, and the
// controls placed on a page use the tab control's own coordinates (tab rows included), as the
// layout tables give them.
//
// Keyboard: Ctrl+Tab / Ctrl+PageDown and Ctrl+Shift+Tab / Ctrl+PageUp go to the next / previous
// tab, wrapping at the ends, in the innermost tab control around the focus. When the tab control
// itself holds the focus (the page shown has nothing to focus), Left / Right move between its tabs.
class MultiRowTabs : public QWidget {
    Q_OBJECT
  public:
    MultiRowTabs(int tabsPerRow, int tabHeight, QWidget* parent = nullptr);

    // Adds a tab and returns its page.
    QWidget* AddTab(const QString& caption);
    void SetTabFont(const QFont& font);

    int count() const { return static_cast<int>(pages_.size()); }
    int currentIndex() const { return current_; }
    void setCurrentIndex(int index);
    QString tabText(int index) const;
    TabButton* tabButton(int index) const { return buttons_.at(index); }
    QWidget* page(int index) const { return pages_.at(index); }
    int rowCount() const;
    int tabsPerRow() const { return tabsPerRow_; }
    int tabHeight() const { return tabHeight_; }

  signals:
    void currentChanged(int index);

  protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void PlaceTabs();
    // A tab chosen by the operator (click or key): refused while the focused control on the
    // current page will not let the focus go.
    void SelectByOperator(int index);
    bool FocusMayLeave() const;
    void AddSwitchKeys();
    // The tab step tabs away from the current one; past an end it wraps round, or stops there.
    int Neighbour(int step, bool wrap) const;
    // Shows the tab, and keeps the focus inside the control if it was there.
    void SwitchFromKeyboard(int index);
    void FocusPage(int index);

    int tabsPerRow_;
    int tabHeight_;
    int current_ = -1;
    QButtonGroup group_;
    std::vector<TabButton*> buttons_;
    std::vector<QWidget*> pages_;
};

}  // namespace zb
