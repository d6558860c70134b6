#include "app/settings/SettingsRootView.h"

#include <utility>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include "app/design/NimbrelLocalization.h"
#include "app/settings/CentredRow.h"
#include "app/settings/SettingsNoResultsView.h"
#include "app/settings/SettingsSidebar.h"

namespace nimbrel {

namespace {

constexpr int paneMaximumWidth = 760;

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
      paneArea_(new QScrollArea),
      noResults_(new SettingsNoResultsView) {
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
    detailLayout->addWidget(noResults_, 1, Qt::AlignCenter);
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

// Later, as the pane may be the one asking for another tab.
void SettingsRootView::dropPane() {
    pane_ = nullptr;
    if (QWidget* const old = paneArea_->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
}

void SettingsRootView::reveal(const QString& control) {
    QWidget* const target = pane_ ? pane_->findChild<QWidget*>(control) : nullptr;
    if (!target) {
        return;
    }
    // A pane made just now is laid out first, so that the control has its place; then every scroll area
    // around the control, the pane's own first, brings it into view.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QWidget* around = target->parentWidget(); around != nullptr && around != this;
         around = around->parentWidget()) {
        if (auto* const area = qobject_cast<QScrollArea*>(around)) {
            area->ensureWidgetVisible(target);
        }
    }
    target->setFocus(Qt::OtherFocusReason);
}

void SettingsRootView::refreshDetail() {
    const bool hasResults = navigation_.hasResults();
    const SettingsTab selected = navigation_.selected().value();
    title_->setText(hasResults ? NimbrelLocalization::text(SettingsTabs::look(selected).title)
                               : NimbrelLocalization::text("Search settings"));
    noResults_->setQuery(QString::fromStdString(navigation_.searchText().value()));
    noResults_->setVisible(!hasResults);
    paneArea_->setVisible(hasResults);
    if (!hasResults) {
        paneTab_.reset();
        dropPane();
        return;
    }
    if (paneTab_ == selected && pane_) {
        return;
    }
    paneTab_ = selected;
    dropPane();
    std::unique_ptr<QWidget> pane = panes_.makePane(selected, environment_);
    pane_ = pane.get();
    paneArea_->setWidget(pane.release());
}

}  // namespace nimbrel
