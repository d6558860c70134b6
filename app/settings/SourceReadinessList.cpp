/*
 * Draws the setup check from the items a caller hands in. The constructor builds the summary line
 * and the note once, while the rows sit in a container of their own that setEntries empties and
 * fills again on each call. summaryOf picks the summary and SourceReadinessPolicy supplies the
 * state texts, so what remains here is layout, tone and wiring. A press on a row's button leaves
 * through the review_ callback with the tab to open.
 */
#include "app/settings/SourceReadinessList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/design/NimbrelLocalization.h"
#include "app/settings/SettingsStatusLine.h"
#include "app/settings/SettingsTextLabel.h"
#include "app/settings/SettingsTextStyle.h"
#include "app/settings/SourceActivityStatusPresentation.h"

namespace nimbrel {

namespace {

using NimbrelLocalization::text;

// Safe mode is tested before a refresh and a refresh before the count, so an earlier case hides
// the later ones. With one active and one failed item the count is 1 and the line turns orange.
SettingsStatusLabel summaryOf(const std::vector<SourceReadinessItem>& items, bool safeMode, bool isRefreshing) {
    using Tone = SettingsStatusTone;
    if (safeMode) return {SettingsText::key(safeModeSentence), "pause.circle", Tone::secondary};
    if (isRefreshing) return {SettingsText::key("Checking setup…"), "hourglass", Tone::secondary};
    const int count = SourceReadinessPolicy::attentionCount(items);
    if (count == 0) return {SourceReadinessPolicy::attentionTitle(count), "checkmark.circle", Tone::green};
    return {SourceReadinessPolicy::attentionTitle(count), "exclamationmark.triangle", Tone::orange};
}

}  // namespace

SourceReadinessList::SourceReadinessList(std::function<void(SettingsTab)> review, QWidget* parent)
    : QWidget(parent), review_(std::move(review)), summary_(new SettingsStatusLine(this)), rows_(new QWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(summary_);
    layout->addWidget(SettingsTextStyle::makeCaption(
        text("Checks enabled sources without reading their activity contents or requesting access."), this));
    rowsLayout_ = new QVBoxLayout(rows_);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(12);
    layout->addWidget(rows_);
}

void SourceReadinessList::setEntries(const std::vector<SourceReadinessItem>& items, bool safeMode, bool isRefreshing) {
    summary_->setStatus(summaryOf(items, safeMode, isRefreshing));
    // A layout item does not own its widget, so both are deleted. Deleting the row widget takes
    // its labels, button and click connection with it.
    while (QLayoutItem* item = rowsLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const SourceReadinessItem& item : items) {
        auto* row = new QWidget(rows_);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        auto* title = new QLabel(text(item.title()), row);
        title->setTextFormat(Qt::PlainText);
        auto* status = new QLabel(row);
        status->setFont(SettingsTextStyle::caption(font()));
        // Orange marks each state but active, so a source still shown as "Collecting…" is orange
        // too.
        showStatus(*status, SettingsText::key(SourceReadinessPolicy::statusTitle(item.state)),
                   item.state == CapabilityState::active ? SettingsStatusTone::secondary : SettingsStatusTone::orange);
        line->addWidget(title);
        line->addStretch(1);
        line->addWidget(status);
        if (const auto target = item.reviewTarget) {
            auto* button =
                new QPushButton(text(*target == SettingsTab::permissions ? "Review permissions" : "Sources"), row);
            button->setFont(SettingsTextStyle::callout(button->font()));
            button->setToolTip(text(item.title()));
            // The tab is copied because item refers to the caller's vector, which may be gone when
            // the button is pressed.
            connect(button, &QPushButton::clicked, this, [this, tab = *target] { review_(tab); });
            line->addWidget(button);
        }
        row->setAccessibleName(text(item.title()));
        rowsLayout_->addWidget(row);
    }
}

}  // namespace nimbrel
