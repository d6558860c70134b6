#include "app/settings/SettingsRootView.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

#include "app/design/NimbrelLocalization.h"
#include "app/settings/CentredRow.h"
#include "app/settings/SettingsSearchPolicy.h"
#include "app/settings/SettingsSidebar.h"

namespace nimbrel {

namespace {

constexpr int paneMaximumWidth = 760;

// A pane made just now is laid out first, so that its parts have their places.
void layOutPendingWidgets() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// Every scroll area around the widget up to `view`, the innermost (the pane's own) first.
std::vector<QScrollArea*> scrollAreasAround(const QWidget& target, const QWidget* view) {
    std::vector<QScrollArea*> areas;
    for (QWidget* around = target.parentWidget(); around != nullptr && around != view;
         around = around->parentWidget()) {
        if (auto* const area = qobject_cast<QScrollArea*>(around)) {
            areas.push_back(area);
        }
    }
    return areas;
}

}  // namespace

SettingsRootView::SettingsRootView(SettingsNavigation& navigation, const SettingsPaneCatalogue& panes,
                                   SettingsPaneEnvironment environment,
                                   std::optional<ObservableReader<bool>> updateAvailable, QWidget* parent)
    : QWidget(parent),
      navigation_(navigation),
      panes_(panes),
      environment_(std::move(environment)),
      sidebar_(new SettingsSidebar(navigation, std::move(updateAvailable))),
      title_(new QLabel),
      paneArea_(new QScrollArea) {
    setMinimumSize(minimumContentSize);
    auto* const layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* const columns = new QSplitter(Qt::Horizontal, this);
    columns->setChildrenCollapsible(false);
    layout->addWidget(columns);

    sidebar_->setMinimumWidth(210);
    sidebar_->setMaximumWidth(280);
    columns->addWidget(sidebar_);

    auto* const detail = new QWidget;
    auto* const detailLayout = new QVBoxLayout(detail);
    detailLayout->setContentsMargins(20, 12, 20, 0);
    title_->setTextFormat(Qt::PlainText);
    QFont titleFont = title_->font();
    titleFont.setWeight(QFont::DemiBold);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.1);
    title_->setFont(titleFont);
    detailLayout->addWidget(title_);
    paneArea_->setWidgetResizable(true);
    paneArea_->setFrameShape(QFrame::NoFrame);
    addCentredRow(*detailLayout, paneArea_, paneMaximumWidth, 1);
    columns->addWidget(detail);
    columns->setStretchFactor(1, 1);
    columns->setSizes({228, idealContentSize.width() - 228});

    searchObserver_ = navigation_.searchText().addObserver([this](const std::string&) { refreshDetail(); });
    selectionObserver_ = navigation_.selected().addObserver([this](SettingsTab) { refreshDetail(); });
    refreshDetail();
}

QString SettingsRootView::navigationTitle() const {
    return title_->text();
}

// Later, as the pane may be the one asking for another tab; until then it stays the view's child, so that it
// ends with the view at the latest and nothing of it runs after the services it shows.
void SettingsRootView::dropPane() {
    pane_ = nullptr;
    if (QWidget* const old = paneArea_->takeWidget()) {
        old->hide();
        old->setParent(this);
        old->deleteLater();
    }
}

void SettingsRootView::reveal(const QString& control) {
    QWidget* const target = pane_ ? pane_->findChild<QWidget*>(control) : nullptr;
    if (!target) {
        return;
    }
    layOutPendingWidgets();
    for (QScrollArea* const area : scrollAreasAround(*target, this)) {
        area->ensureWidgetVisible(target);
    }
    target->setFocus(Qt::OtherFocusReason);
    // Its focus ring shows where it is, as after a Tab, also when the window takes the focus only later.
    target->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    target->update();
}

void SettingsRootView::revealSearchedSection() {
    const std::optional<std::string_view> heading =
        SettingsSearchPolicy::sectionHeading(navigation_.selected().value(), navigation_.searchText().value());
    if (!pane_ || !heading) {
        return;
    }
    const QString title = NimbrelLocalization::text(*heading);
    const QList<QGroupBox*> sections = pane_->findChildren<QGroupBox*>();
    const auto section = std::find_if(sections.begin(), sections.end(),
                                      [&](const QGroupBox* candidate) { return candidate->title() == title; });
    if (section == sections.end()) {
        return;
    }
    layOutPendingWidgets();
    // The section's heading at the top of what the pane shows, as far as the page scrolls.
    for (QScrollArea* const area : scrollAreasAround(**section, this)) {
        if (area->widget() != nullptr) {
            area->verticalScrollBar()->setValue((*section)->mapTo(area->widget(), QPoint(0, 0)).y());
        }
    }
}

void SettingsRootView::refreshDetail() {
    const bool hasResults = navigation_.hasResults();
    const SettingsTab selected = navigation_.selected().value();
    title_->setText(hasResults ? NimbrelLocalization::text(SettingsTabs::look(selected).title)
                               : NimbrelLocalization::text("Search settings"));
    paneArea_->setVisible(hasResults);
    if (!hasResults) {
        paneTab_.reset();
        dropPane();
        return;
    }
    if (paneTab_ != selected || !pane_) {
        paneTab_ = selected;
        dropPane();
        std::unique_ptr<QWidget> pane = panes_.makePane(selected, environment_);
        pane_ = pane.get();
        paneArea_->setWidget(pane.release());
    }
    revealSearchedSection();
}

}  // namespace nimbrel
