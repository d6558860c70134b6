/*
 * Shows the Updates page and keeps it in step with the checker and the installer. Each observed
 * change ends in changed(), which may drop an old link message and then has render() rebuild the
 * rows from a fresh layout. Presses, from a button or through press(), meet in run(), which starts
 * a check or opens a link and keeps the result for the next render. The view holds little of its
 * own: that link result, the sections last drawn, and the last states seen.
 */
#include "app/updates/UpdatesSettingsView.h"

#include <QDateTime>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/design/ApplicationIconLabel.h"
#include "app/design/SymbolImage.h"
#include "app/design/TimeOfDayFormat.h"
#include "app/updates/AppUpdateInstaller.h"
#include "app/updates/UpdateChecker.h"
#include "platform/clock/ProgramTimeZone.h"
#include "platform/updates/UpdateServiceAddresses.h"

namespace nimbrel {

namespace {

using PageRowKind = UpdatesPageRow::Kind;

// In the program's zone and the locale's short style, without seconds, as the island writes times.
QString pageDate(WallInstant instant) {
    // A millisecond is 10^15 attoseconds, so the division gives milliseconds: 2.5 seconds are 2.5
    // × 10^18 attoseconds and become 2500.
    const auto milliseconds = static_cast<qint64>(instant.sinceEpoch().attoseconds() / 1'000'000'000'000'000);
    const QLocale locale;
    return locale.toString(QDateTime::fromMSecsSinceEpoch(milliseconds, programQtTimeZone()),
                           TimeOfDayFormat::shortDateTime(locale));
}

QLabel* plainLabel(const QString& text) {
    auto* label = new QLabel(text);
    // Without this QLabel guesses the format and may render text that looks like markup, such as
    // release notes, as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

bool isButton(PageRowKind kind) {
    return kind == PageRowKind::check || kind == PageRowKind::openWebsite || kind == PageRowKind::install ||
           kind == PageRowKind::downloadManually;
}

}  // namespace

UpdatesSettingsView::UpdatesSettingsView(UpdatesPageSources sources, QWidget* parent)
    : QWidget(parent), sources_(std::move(sources)), layout_(new QVBoxLayout(this)) {
    // The last seen values are filled in before the observers are attached, so the first change is
    // compared with the state the page started from.
    lastCheckState_ = sources_.checker.state().value();
    lastDisplayed_ = presentation().displayedUpdate();
    lastInstallerState_ = sources_.installer.state().value();
    // The observers ignore the value they are handed; changed() reads all sources again, so it
    // does not matter which of them fired. They capture this and must not outlive the view.
    subscriptions_.push_back(sources_.checker.state().addObserver([this](const auto&) { changed(); }));
    subscriptions_.push_back(sources_.checker.lastKnownUpdate().addObserver([this](const auto&) { changed(); }));
    subscriptions_.push_back(sources_.checker.lastCheckedAt().addObserver([this](const auto&) { changed(); }));
    subscriptions_.push_back(sources_.checker.lastSuccessfulCheckAt().addObserver([this](const auto&) { changed(); }));
    subscriptions_.push_back(sources_.installer.state().addObserver([this](const auto&) { changed(); }));
    subscriptions_.push_back(sources_.installer.canCheckForUpdates().addObserver([this](const auto&) { changed(); }));
    render();
}

UpdateSettingsPresentation UpdatesSettingsView::presentation() const {
    return {.state = sources_.checker.state().value(),
            .retainedUpdate = sources_.checker.lastKnownUpdate().value(),
            .lastAttempt = sources_.checker.lastCheckedAt().value(),
            .lastVerification = sources_.checker.lastSuccessfulCheckAt().value(),
            .installedVersion = sources_.installedVersion,
            .installedBuild = sources_.installedBuild,
            .system = sources_.system};
}

AppUpdateSettingsPresentation UpdatesSettingsView::installerPresentation() const {
    return {.state = sources_.installer.state().value(),
            .canCheckForUpdates = sources_.installer.canCheckForUpdates().value(),
            .installsInPlace = sources_.installer.installsInPlace()};
}

void UpdatesSettingsView::changed() {
    const UpdateSettingsPresentation now = presentation();
    const AppUpdateInstallerState installerState = sources_.installer.state().value();
    // A link message belongs to the page as it stood at the press, so it goes when the check
    // state, the displayed release or the installer state differs. A new check date alone, or a
    // change in whether checks are allowed, redraws the page and keeps the message.
    if (now.state != lastCheckState_ || now.displayedUpdate() != lastDisplayed_ ||
        installerState != lastInstallerState_) {
        downloadLinkOpened_.reset();
    }
    lastCheckState_ = now.state;
    lastDisplayed_ = now.displayedUpdate();
    lastInstallerState_ = installerState;
    render();
}

// Runs a button by its kind, judged by the rows last drawn: a kind that is absent or disabled does
// nothing, just as on screen.
void UpdatesSettingsView::press(PageRowKind kind) {
    for (const UpdatesPageSection& section : sections_) {
        for (const UpdatesPageRow& row : section.rows) {
            if (row.kind == kind && row.enabled) {
                run(kind);
                return;
            }
        }
    }
}

void UpdatesSettingsView::run(PageRowKind kind) {
    switch (kind) {
    // Install takes the same route as a check. Both return without a render, since changes in the
    // checker or installer reach the page through the observers.
    case PageRowKind::check:
    case PageRowKind::install:
        sources_.check();
        return;
    case PageRowKind::downloadManually:
        // Uses a snapshot taken at the press, not the drawn rows. When nothing may be downloaded
        // the result is empty, which also clears an earlier message.
        downloadLinkOpened_ = UpdateLinkHandoff::openDownload(presentation(), sources_.openLink);
        break;
    case PageRowKind::openWebsite:
        downloadLinkOpened_ = sources_.openLink(UpdateService::productPage());
        break;
    default:
        return;
    }
    // The link result is a plain member that no observer watches, so it shows only if the page is
    // redrawn here.
    render();
}

// Returns a widget without a parent; render() adds it to the content's layout, which makes it a
// child of the content and ties its lifetime to it.
QWidget* UpdatesSettingsView::rowWidget(const UpdatesPageRow& row) {
    if (isButton(row.kind)) {
        auto* button = new QPushButton(row.text);
        button->setEnabled(row.enabled);
        if (!row.symbol.isEmpty()) {
            button->setIcon(QPixmap::fromImage(
                SymbolImage::image(row.symbol, 16, devicePixelRatioF(), palette().buttonText().color())));
        }
        if (row.kind == PageRowKind::install) button->setDefault(true);
        // The kind is copied because the row lives in sections_, which render() replaces while the
        // press is still running.
        connect(button, &QPushButton::clicked, this, [this, kind = row.kind] { run(kind); });
        return button;
    }
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    if (row.kind == PageRowKind::status) {
        line->setSpacing(16);
        // The icon may be missing, and the row then holds only its text. Adding it to the line
        // moves it from this view to the holder, so it is deleted with the old rows.
        if (QLabel* const icon = applicationIconLabel(48, this)) {
            line->addWidget(icon, 0, Qt::AlignTop);
        }
        auto* column = new QVBoxLayout;
        QLabel* headline = plainLabel(row.text);
        QFont font = headline->font();
        font.setPointSizeF(font.pointSizeF() * 1.25);
        font.setWeight(QFont::DemiBold);
        headline->setFont(font);
        column->setSpacing(5);
        column->addWidget(headline);
        column->addWidget(plainLabel(row.value));
        line->addLayout(column, 1);
        if (row.busy) {
            auto* progress = new QProgressBar;
            // An empty range makes Qt draw a moving busy indicator instead of a percentage.
            progress->setRange(0, 0);
            progress->setMaximumWidth(48);
            progress->setAccessibleName(row.text);
            line->addWidget(progress, 0, Qt::AlignTop);
        }
        return holder;
    }
    if (!row.symbol.isEmpty()) {
        const QColor color = row.warning ? QColor(255, 149, 0) : palette().placeholderText().color();
        auto* symbol = new QLabel;
        symbol->setPixmap(QPixmap::fromImage(SymbolImage::image(row.symbol, 14, devicePixelRatioF(), color)));
        line->addWidget(symbol, 0, Qt::AlignTop);
    }
    QLabel* label = plainLabel(row.text);
    line->addWidget(label, 1);
    if (row.kind == PageRowKind::labelled) {
        // Undoes the wrapping from plainLabel, so a short label stays on one line beside its
        // value.
        label->setWordWrap(false);
        line->addWidget(plainLabel(row.value), 0, Qt::AlignRight);
    } else if (row.kind == PageRowKind::notes) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    } else {
        // What is left is a caption: smaller text, 8.5 points for a 10 point font, in the same
        // colour as its symbol.
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * 0.85);
        label->setFont(font);
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, row.warning ? QColor(255, 149, 0) : palette().placeholderText().color());
        label->setPalette(colours);
    }
    return holder;
}

void UpdatesSettingsView::render() {
    // The sections are kept as well as drawn, because press() looks in them for enabled buttons.
    sections_ = updatesPageLayout(presentation(), installerPresentation(), downloadLinkOpened_, pageDate);
    if (content_) {
        // Deletion waits for the event loop, so the old rows are hidden at once to keep them from
        // showing beside the new ones.
        content_->hide();
        content_->deleteLater();  // a button of it may be running its own press
    }
    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    for (const UpdatesPageSection& section : sections_) {
        if (!section.header.isEmpty()) {
            QLabel* header = plainLabel(section.header);
            QFont font = header->font();
            font.setWeight(QFont::DemiBold);
            header->setFont(font);
            column->addWidget(header);
        }
        for (const UpdatesPageRow& row : section.rows)
            column->addWidget(rowWidget(row));
    }
    // Takes up the spare height, which keeps the rows together at the top.
    column->addStretch(1);
    layout_->addWidget(content_);
}

}  // namespace nimbrel
