/*
 * Builds the pane once, in the constructor, as a single column between two stretches. The
 * file-local helpers make the labels and the link-like buttons, and the constructor connects the
 * buttons to the functions kept in actions_. Which rows exist is settled while building: the icon
 * and the update button may be missing, and nothing adds them later.
 */
#include "app/settings/AboutView.h"

#include <utility>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/design/ApplicationIconLabel.h"
#include "app/design/LocalizedFormat.h"
#include "app/design/NimbrelLocalization.h"
#include "app/settings/CentredRow.h"
#include "app/shell/BrandConfig.h"

namespace nimbrel {

namespace {

constexpr int textWidth = 380;

// Plain text keeps Qt from reading a translated string or the version as rich text. The default
// role gives the muted placeholder colour; the name asks for the normal text colour instead.
QLabel* aboutLabel(const QString& text, QWidget* parent, QPalette::ColorRole role = QPalette::PlaceholderText) {
    auto* const label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setForegroundRole(role);
    return label;
}

// A button drawn as a link.
QPushButton* linkButton(const QString& title, QWidget* parent) {
    auto* const button = new QPushButton(title, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    QPalette palette = button->palette();
    // A flat button draws its title in ButtonText, so the palette's link colour is copied into
    // that role.
    palette.setColor(QPalette::ButtonText, palette.color(QPalette::Link));
    button->setPalette(palette);
    return button;
}

}  // namespace

AboutView::AboutView(Actions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)), showWelcome_(nullptr) {
    auto* const column = new QVBoxLayout(this);
    column->setSpacing(10);
    column->addStretch(1);

    // The helper may return null; the column then simply starts with the name.
    if (QLabel* const iconLabel = applicationIconLabel(72, this)) {
        column->addWidget(iconLabel, 0, Qt::AlignHCenter);
    }

    QLabel* const name = aboutLabel(QString::fromUtf8(BrandConfig::appName), this, QPalette::WindowText);
    QFont nameFont = name->font();
    // Scaled from the label's own font, so it follows the user's font size: 10 points become 14.5.
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.45);
    nameFont.setWeight(QFont::DemiBold);
    name->setFont(nameFont);
    column->addWidget(name, 0, Qt::AlignHCenter);

    column->addWidget(
        aboutLabel(localizedFormat("Version %@", QString::fromStdString(BrandConfig::displayVersion())), this), 0,
        Qt::AlignHCenter);
    QLabel* const description =
        aboutLabel(NimbrelLocalization::text("A quiet, local-first island for the top edge of your screen."), this);
    addCentredRow(*column, description, textWidth);

    QPushButton* const welcome = linkButton(NimbrelLocalization::text("Show welcome again"), this);
    showWelcome_ = welcome;
    connect(welcome, &QPushButton::clicked, this, [this] {
        // The button is there even without an action, so an empty function has to be caught at the
        // click.
        if (actions_.showWelcome) {
            actions_.showWelcome();
        }
    });
    column->addWidget(welcome, 0, Qt::AlignHCenter);
    // Tested once here, which is why the click handler calls the function without a test. Without
    // it checkForUpdates_ stays null.
    if (actions_.checkForUpdates) {
        QPushButton* const check = linkButton(NimbrelLocalization::text("Check for Updates…"), this);
        checkForUpdates_ = check;
        connect(check, &QPushButton::clicked, this, [this] { actions_.checkForUpdates(); });
        column->addWidget(check, 0, Qt::AlignHCenter);
    }

    QLabel* const credit = aboutLabel(
        NimbrelLocalization::text("Text is set in the system font; the symbols are drawn for Nimbrel."), this);
    QFont creditFont = credit->font();
    creditFont.setPointSizeF(creditFont.pointSizeF() * 0.85);
    credit->setFont(creditFont);
    addCentredRow(*column, credit, textWidth);
    // Shares the spare height equally with the stretch at the top, which keeps the content
    // vertically centred.
    column->addStretch(1);
}

}  // namespace nimbrel
