/*
 * Shows the tabs that match the search text and keeps the list and the search field in step with
 * the navigation. Typing and row changes write to the navigation, whose observers then update the
 * widgets. A new search text rebuilds all rows, while a new selection only moves the current row.
 * Because the widgets' signals are blocked during these updates, a change coming from the
 * navigation is not sent back to it as if the person had made it.
 */
#include "app/settings/SettingsSidebar.h"

#include <utility>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/design/NimbrelLocalization.h"
#include "app/design/SymbolImage.h"
#include "app/settings/SettingsNoResultsView.h"
#include "app/settings/SettingsSearchField.h"
#include "app/settings/SettingsSearchPolicy.h"
#include "app/settings/SettingsSidebarGlyph.h"

namespace nimbrel {

namespace {

// Holds the tab's number on tab rows. Group headers leave it unset, which is how the two kinds of
// row are told apart.
constexpr int tabRole = Qt::UserRole + 1;

// The badge of the Updates row: a small blue dot, spoken as "Update available".
QLabel* makeUpdateBadge(QWidget* parent) {
    auto* const badge = new QLabel(parent);
    const double side = 7;
    // The dot is rendered for the parent's pixel ratio, so that it stays sharp on a high-density
    // screen.
    const qreal ratio = parent->devicePixelRatioF();
    badge->setPixmap(
        QPixmap::fromImage(SymbolImage::image("circle.fill", side, ratio, settingsTintColor(SettingsTint::blue))));
    badge->setAccessibleName(NimbrelLocalization::text("Update available"));
    return badge;
}

}  // namespace

SettingsSidebar::SettingsSidebar(SettingsNavigation& navigation, std::optional<ObservableReader<bool>> updateAvailable,
                                 QWidget* parent)
    : QWidget(parent),
      navigation_(navigation),
      updateAvailable_(std::move(updateAvailable)),
      searchField_(new SettingsSearchField(this)),
      tabList_(new QListWidget(this)),
      noResults_(nullptr) {
    auto* const layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const QString searchTitle = NimbrelLocalization::text("Search settings");
    searchField_->setPlaceholderText(searchTitle);
    searchField_->setAccessibleName(searchTitle);
    searchField_->setClearButtonEnabled(true);
    searchField_->setFixedHeight(26);
    // Set before textChanged is connected, so the text already in the navigation is not written
    // back to it.
    searchField_->setText(QString::fromStdString(navigation_.searchText().value()));
    auto* const searchRow = new QVBoxLayout;
    searchRow->setContentsMargins(12, 10, 12, 8);
    searchRow->addWidget(searchField_);
    layout->addLayout(searchRow);

    tabList_->setSelectionMode(QAbstractItemView::SingleSelection);
    tabList_->setFrameShape(QFrame::NoFrame);
    tabList_->setAccessibleName(NimbrelLocalization::text("Settings"));
    layout->addWidget(tabList_, 1);
    // The placeholder lies in a layout on the viewport, not in a row, so clearing the list leaves
    // it in place and it stays centred as the list is resized.
    auto* const listLayout = new QVBoxLayout(tabList_->viewport());
    noResults_ = new SettingsNoResultsView(tabList_->viewport());
    listLayout->addWidget(noResults_, 0, Qt::AlignCenter);

    // Each keystroke reaches the navigation at once; a text set by the navigation is not an edit.
    connect(searchField_, &QLineEdit::textChanged, this,
            [this](const QString& text) { navigation_.setSearchText(text.toStdString()); });
    connect(tabList_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* current) { pickRow(current); });
    searchObserver_ = navigation_.searchText().addObserver([this](const std::string& text) {
        const QString shown = QString::fromStdString(text);
        // While the person types, the field already holds this text. Setting it again would move
        // the cursor to the end, so only a differing text is put in.
        if (searchField_->text() != shown) {
            const QSignalBlocker blocker(searchField_);
            searchField_->setText(shown);
        }
        rebuildRows();
    });
    // The selection has no part in which rows match, so the rows themselves can stay.
    selectionObserver_ = navigation_.selected().addObserver([this](SettingsTab) { showSelection(); });
    if (updateAvailable_) {
        updateObserver_ = updateAvailable_->addObserver([this](bool available) {
            // There is no badge while the search filters out the Updates row; the next rebuild
            // that shows the row reads the value itself.
            if (updateBadge_) {
                updateBadge_->setVisible(available);
            }
        });
    }
    rebuildRows();
}

void SettingsSidebar::focusSearchField() {
    searchField_->setFocus(Qt::ShortcutFocusReason);
    searchField_->selectAll();
}

void SettingsSidebar::rebuildRows() {
    // Clearing and filling the list can change its current item, which must not reach pickRow as a
    // choice. Only the list's own signals are blocked; its model still tells the view of the new
    // rows.
    const QSignalBlocker blocker(tabList_);
    tabList_->clear();
    // The old badge goes with its row in the clearing, so the pointer must not outlive it: the
    // update observer tests it before use.
    updateBadge_ = nullptr;
    const std::string& query = navigation_.searchText().value();
    bool anyRow = false;
    // Rows follow the order of the groups first and that of the tabs within each group second.
    for (const SettingsGroup group : allCases<SettingsGroup>()) {
        bool headed = false;
        for (const SettingsTab tab : allCases<SettingsTab>()) {
            const SettingsTabLook& look = SettingsTabs::look(tab);
            if (look.group != group || !SettingsSearchPolicy::tabMatches(tab, query)) {
                continue;
            }
            // The header waits for the group's first matching tab, so a group without matches
            // shows none.
            if (!headed) {
                headed = true;
                if (const auto title = SettingsTabs::groupTitle(group)) {
                    auto* const header = new QListWidgetItem(NimbrelLocalization::text(*title), tabList_);
                    // Without flags a header can be neither selected nor clicked into being the
                    // current row.
                    header->setFlags(Qt::NoItemFlags);
                    QFont font = header->font();
                    font.setPointSizeF(font.pointSizeF() * 0.85);
                    font.setWeight(QFont::DemiBold);
                    header->setFont(font);
                    header->setSizeHint(QSize(0, 24));
                    header->setTextAlignment(Qt::AlignLeft | Qt::AlignBottom);
                }
            }
            auto* const item = new QListWidgetItem(tabList_);
            item->setData(tabRole, static_cast<int>(tab));
            const QString title = NimbrelLocalization::text(look.title);
            // The title is drawn by the row's label and the item has no text of its own, so
            // assistive technology needs it here.
            item->setData(Qt::AccessibleTextRole, title);
            auto* const row = new QWidget;
            auto* const rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(8, 3, 8, 3);
            rowLayout->setSpacing(8);
            rowLayout->addWidget(new SettingsSidebarGlyph(QString::fromUtf8(look.symbol), look.tint, row));
            auto* const label = new QLabel(title, row);
            label->setTextFormat(Qt::PlainText);
            rowLayout->addWidget(label, 1);
            if (tab == SettingsTab::updates && updateAvailable_) {
                rowLayout->addSpacing(4);
                updateBadge_ = makeUpdateBadge(row);
                // A new badge takes the present value; later changes arrive through the update
                // observer.
                updateBadge_->setVisible(updateAvailable_->value());
                rowLayout->addWidget(updateBadge_);
            }
            item->setSizeHint(QSize(0, 28));
            tabList_->setItemWidget(item, row);
            anyRow = true;
        }
    }
    noResults_->setQuery(QString::fromStdString(query));
    noResults_->setVisible(!anyRow);
    // The cleared list has lost its current row, so the selection is applied again to the new
    // ones.
    showSelection();
}

void SettingsSidebar::showSelection() {
    const QSignalBlocker blocker(tabList_);
    const int selected = static_cast<int>(navigation_.selected().value());
    for (int row = 0; row < tabList_->count(); ++row) {
        QListWidgetItem* const item = tabList_->item(row);
        // An unset role would read as 0 and could pass for the tab of that number, so validity is
        // tested first.
        if (item->data(tabRole).isValid() && item->data(tabRole).toInt() == selected) {
            tabList_->setCurrentItem(item);
            return;
        }
    }
    // The selected tab is filtered out: no row is current, and the navigation is not told, as
    // signals are blocked.
    tabList_->setCurrentItem(nullptr);
}

// A click on a row is the person's choice; no selection is ignored, so one tab stays selected.
void SettingsSidebar::pickRow(QListWidgetItem* item) {
    // The item is null when the list is left without a current row, and a header carries no tab.
    if (item && item->data(tabRole).isValid()) {
        navigation_.select(static_cast<SettingsTab>(item->data(tabRole).toInt()));
    }
}

}  // namespace nimbrel
