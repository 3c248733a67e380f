#include "ui/controls.h"

#include <qdrawutil.h>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include "ui/control_names.h"
#include "ui/fit_text.h"
#include "ui/setup_field.h"
#include "ui/twips.h"

namespace zb {

QRect Place::Rect() const {
    return TwipsRect(x, y, width, height);
}

namespace {

QString Caption(const Control& row) {
    if (row.items && row.kind == Kind::Option)
        return QString::fromStdString(row.items->at(static_cast<std::size_t>(row.index)));
    return QString::fromUtf8(row.caption ? row.caption : "");
}

// A label whose single border keeps the ordinary frame colour (the window text colour) while its
// text is drawn in another: Qt draws a plain border in the colour of the text.
class NoteLabel : public QLabel {
  public:
    using QLabel::QLabel;

  protected:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        QPainter painter(this);
        qDrawPlainRect(&painter, frameRect(), palette().color(QPalette::WindowText), lineWidth());
    }
};

QWidget* Make(QWidget* container, const Control& row, const QString& caption) {
    switch (row.kind) {
        case Kind::Frame:
            return new QGroupBox(caption, container);
        case Kind::Label:
        case Kind::NoteLabel: {
            auto* label = row.kind == Kind::NoteLabel ? new NoteLabel(caption, container)
                                                      : new QLabel(caption, container);
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            return label;
        }
        case Kind::LineLabel:
            return new QLabel(caption, container);
        case Kind::Button:
        case Kind::DefaultButton: {
            auto* button = new QPushButton(caption, container);
            if (row.kind == Kind::DefaultButton)
                button->setDefault(true);
            else
                button->setAutoDefault(false);
            return button;
        }
        case Kind::List: {
            auto* list = new QComboBox(container);
            list->setEditable(false);
            if (row.items)
                for (const std::string& item : *row.items)
                    list->addItem(QString::fromStdString(item));
            return list;
        }
        case Kind::Option:
            return new QRadioButton(caption, container);
        case Kind::CheckBox:
            return new QCheckBox(caption, container);
        case Kind::TextField:
            return new QLineEdit(caption, container);
        case Kind::SetupField: {
            auto* field = new SetupField(container);
            field->setText(caption);
            return field;
        }
    }
    return nullptr;
}

bool TitleCut(const QGroupBox& frame) {
    QStyleOptionGroupBox option;
    option.initFrom(&frame);
    option.text = QString(frame.title()).remove('&');  // as drawn: the mnemonic mark is not
    option.subControls = QStyle::SC_GroupBoxLabel;
    const QRect title = frame.style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                      QStyle::SC_GroupBoxLabel, &frame);
    return title.left() + title.width() + title.left() > frame.width();
}

// The stored sizes were made for a narrow font: a caption that does not fit is made smaller.
void FitToCaption(QWidget* control, Kind kind, const QString& caption) {
    switch (kind) {
        case Kind::Frame:
            // A title that the style would cut is set smaller until it fits a few pixels in
            // from each side of the border.
            if (TitleCut(*static_cast<QGroupBox*>(control)))
                FitCaption(control, caption, QSizeF(control->width() - 12, control->height()), 0);
            break;
        case Kind::Label:
        case Kind::NoteLabel:
            FitCaption(control, caption, control->contentsRect().size(), Qt::TextWordWrap);
            break;
        case Kind::LineLabel:
            FitCaption(control, caption, control->contentsRect().size(), 0);
            break;
        default:
            break;
    }
}

// A single border on light grey, the text in the colour of an active title bar (the highlight,
// the same in an active and an inactive window).
void MakeNote(QLabel* label) {
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, QColor(224, 224, 224));
    pal.setColor(QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    label->setPalette(pal);
    label->setForegroundRole(QPalette::Highlight);
}

// The size of the window with its title bar and borders.
QSize OuterSize(const QWidget& window) {
    QSize frame = window.frameGeometry().size() - window.size();
    if (frame.isNull() && window.parentWidget()) {
        const QWidget* parent = window.parentWidget()->window();
        frame = parent->frameGeometry().size() - parent->size();
    }
    return window.size() + frame;
}

// Centres its window at the first Show event, then goes.
class CentreAtShow : public QObject {
  public:
    explicit CentreAtShow(QWidget& window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Show) {
            window_.removeEventFilter(this);
            CentreOnScreen(window_);
            deleteLater();
        }
        return false;
    }

  private:
    QWidget& window_;
};

}  // namespace

QWidget* AddControl(QWidget* container, const Control& row) {
    const QString caption = Caption(row);
    QWidget* control = Make(container, row, caption);
    if (row.index >= 0)
        NameArrayElement(control, row.name, row.index);
    else
        NameControl(control, row.name);
    control->setGeometry(row.place.Rect());
    // A frame's font may have been made smaller to fit its title: not so the controls in it.
    if (container->font() != control->window()->font()) control->setFont(control->window()->font());
    FitToCaption(control, row.kind, caption);
    if (row.kind == Kind::NoteLabel) MakeNote(static_cast<QLabel*>(control));
    return control;
}

std::vector<QWidget*> AddControls(QWidget* root, std::span<const Control> rows) {
    std::vector<QWidget*> built;
    for (const Control& row : rows) {
        QWidget* container = row.frame ? root->findChild<QWidget*>(row.frame) : root;
        built.push_back(AddControl(container, row));
    }
    return built;
}

void SetLabels(QWidget* root, std::span<const LabelFor> pairs) {
    for (const LabelFor& pair : pairs)
        root->findChild<QLabel*>(pair.label)->setBuddy(root->findChild<QWidget*>(pair.control));
}

void CentreOnScreenWhenShown(QWidget& window) {
    new CentreAtShow(window);
}

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize outer = OuterSize(window);
    window.move(area.x() + (area.width() - outer.width()) / 2,
                area.y() + (area.height() - outer.height()) / 2);
}

}  // namespace zb
