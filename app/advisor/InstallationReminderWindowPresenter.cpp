/*
 * Builds one reminder window, shows it with fresh texts at each presentation and passes the
 * person's answer to the handler given with that presentation. The presenter makes the window on
 * demand and afterwards only shows or hides it. Buttons and the close button report differently: a
 * button leaves the handler in place and the window open, so hiding is up to the handler, while
 * closing uses the handler up.
 */
#include "app/advisor/InstallationReminderWindowPresenter.h"

#include <utility>

#include <QCloseEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/design/SymbolImage.h"

namespace nimbrel {

namespace {

constexpr int reminderWindowWidth = 500;
constexpr int reminderSymbolSize = 31;

// The warning symbol in yellow, left out of the accessibility tree.
class ReminderSymbol final : public QWidget {
public:
    ReminderSymbol() {
        // The side comes from SymbolImage for the nominal size, and the widget is fixed to it so
        // that the layout cannot stretch the symbol.
        const int side = static_cast<int>(SymbolImage::side(reminderSymbolSize));
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        SymbolImage::paint(painter, rect(), QStringLiteral("exclamationmark.triangle.fill"), QColor(Qt::yellow));
    }
};

}  // namespace

class InstallationReminderWindowPresenter::ReminderWindow final : public QWidget {
public:
    ReminderWindow() {
        setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        setFixedWidth(reminderWindowWidth);

        // Widgets and inner layouts are made without a parent; they come to belong to the window
        // once their layout is joined to this one, and go with it.
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(18);
        auto* top = new QHBoxLayout;
        top->setSpacing(14);
        top->addWidget(new ReminderSymbol, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(8);
        title_ = new QLabel;
        QFont titleFont = title_->font();
        // Scaled from the label's own font, so the title follows the system's text size: 10 points
        // become 14.
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
        titleFont.setWeight(QFont::DemiBold);
        title_->setFont(titleFont);
        message_ = new QLabel;
        // Wrapping makes the label's height depend on its width, which the height computed in show
        // relies on.
        message_->setWordWrap(true);
        message_->setForegroundRole(QPalette::PlaceholderText);
        for (QLabel* label : {title_, message_}) {
            label->setTextFormat(Qt::PlainText);  // texts never carry markup
            texts->addWidget(label);
        }
        top->addLayout(texts, 1);
        column->addLayout(top);

        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(10);
        // The stretch takes the spare width and pushes both buttons to the right.
        buttons->addStretch();
        secondary_ = new QPushButton;
        primary_ = new QPushButton;
        primary_->setDefault(true);
        buttons->addWidget(secondary_);
        buttons->addWidget(primary_);
        column->addLayout(buttons);
        QObject::connect(primary_, &QPushButton::clicked, this,
                         [this] { answer(InstallationReminderAction::primary); });
        QObject::connect(secondary_, &QPushButton::clicked, this,
                         [this] { answer(InstallationReminderAction::secondary); });
    }

    void show(ActionHandler onAction) {
        // The new handler replaces the one of the earlier presentation before anything is shown,
        // so no click can reach the old one.
        handler_ = std::move(onAction);
        const InstallationReminderTexts texts = InstallationReminderTexts::current();
        setWindowTitle(texts.title);
        title_->setText(texts.title);
        message_->setText(texts.message);
        primary_->setText(texts.primaryButtonTitle);
        secondary_->setText(texts.secondaryButtonTitle);
        // As tall as the texts need at the window's width: the buttons follow the message closely.
        setFixedHeight(heightForWidth(reminderWindowWidth));
        if (const QScreen* screen = this->screen()) {
            // Centred in the area that panels leave free. On an area 1920 wide starting at 0 the
            // centres are 959 and 249, which puts the left edge at 710.
            move(screen->availableGeometry().center() - rect().center());
        }
        QWidget::show();
        // A window that is brought back may lie beneath others, so it is raised and activated as
        // well as shown.
        raise();
        activateWindow();
        primary_->setFocus();
    }

protected:
    // The close button: the handler is taken out first, so that it is told once.
    void closeEvent(QCloseEvent* event) override {
        event->accept();
        // Once the handler is taken, a further close event finds none and reports nothing.
        if (ActionHandler handler = std::exchange(handler_, nullptr)) {
            handler(InstallationReminderAction::dismissed);
        }
    }

private:
    void answer(InstallationReminderAction action) {
        if (handler_) {
            // A copy is called because the handler may lead to another presentation, which would
            // replace handler_ while it runs.
            const ActionHandler handler = handler_;
            handler(action);
        }
    }

    // Plain pointers to children that Qt deletes with the window.
    QLabel* title_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* primary_ = nullptr;
    QPushButton* secondary_ = nullptr;
    ActionHandler handler_;
};

InstallationReminderWindowPresenter::InstallationReminderWindowPresenter() = default;
// Defined here, where ReminderWindow is complete: the unique_ptr needs the whole type to delete
// it, and the header only declares it.
InstallationReminderWindowPresenter::~InstallationReminderWindowPresenter() = default;

void InstallationReminderWindowPresenter::present(ActionHandler onAction) {
    if (!window_) {
        window_ = std::make_unique<ReminderWindow>();
    }
    window_->show(std::move(onAction));
}

QWidget* InstallationReminderWindowPresenter::window() const {
    return window_.get();
}

bool InstallationReminderWindowPresenter::isVisible() const {
    // Before the first presentation there is no window, and the answer is false.
    return window_ && window_->isVisible();
}

void InstallationReminderWindowPresenter::orderOut() {
    if (window_) {
        // Hidden, not closed: hiding sends no close event, so no action is reported.
        window_->hide();
    }
}

}  // namespace nimbrel
