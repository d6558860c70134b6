/*
 * Fills a checkable list with one row per application, showing the icon and name and keeping the
 * identifier as item data. Check marks live only in the list items: the Add button's state and the
 * result are both worked out by reading the rows again. Searching hides rows without removing
 * them, so it never touches a check mark. The static entry point runs the dialog and reads the
 * rows after it has been accepted.
 */
#include "app/settings/ApplicationChooserDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/design/NimbrelLocalization.h"
#include "app/settings/DesktopApplicationIcon.h"

namespace nimbrel {

namespace {

constexpr int identifierRole = Qt::UserRole;

}  // namespace

ApplicationChooserDialog::ApplicationChooserDialog(const std::vector<HiddenApplicationPresentation>& applications,
                                                   QWidget* parent)
    : QDialog(parent), search_(new QLineEdit(this)), list_(new QListWidget(this)) {
    using NimbrelLocalization::text;
    setWindowTitle(text("Add applications…"));
    auto* layout = new QVBoxLayout(this);
    auto* message = new QLabel(text("Choose applications where Nimbrel should stay hidden."), this);
    message->setWordWrap(true);
    layout->addWidget(message);
    search_->setPlaceholderText(text("Search"));
    search_->setClearButtonEnabled(true);
    layout->addWidget(search_);
    list_->setIconSize(QSize(24, 24));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);
    for (const HiddenApplicationPresentation& application : applications) {
        auto* item = new QListWidgetItem(desktopApplicationIcon(application.icon.value_or(std::string())),
                                         QString::fromStdString(application.name), list_);
        item->setData(identifierRole, QString::fromStdString(application.applicationID));
        item->setToolTip(QString::fromStdString(application.applicationID));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    layout->addWidget(list_, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    add_ = buttons->addButton(text("Add…"), QDialogButtonBox::AcceptRole);
    add_->setDefault(true);
    // Rows start unchecked, so there is nothing to add yet; the itemChanged handler below enables
    // the button.
    add_->setEnabled(false);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& value) { search(value); });
    // Connected after the rows are filled, so setting them up does not run this handler. It
    // recounts all rows on each change, so clearing the last check mark disables the button again,
    // and a checked row that is hidden keeps it enabled.
    connect(list_, &QListWidget::itemChanged, this, [this] { add_->setEnabled(!chosen().empty()); });
    resize(420, 520);
}

std::vector<std::string> ApplicationChooserDialog::chosen() const {
    std::vector<std::string> identifiers;
    for (int row = 0; row < list_->count(); ++row) {
        const QListWidgetItem* item = list_->item(row);
        // Hidden rows are not skipped: checking one application and then searching for another
        // still returns both.
        if (item->checkState() == Qt::Checked)
            identifiers.push_back(item->data(identifierRole).toString().toStdString());
    }
    return identifiers;
}

void ApplicationChooserDialog::search(const QString& text) {
    // Keeps the field in step when the call does not come from typing. setText emits textChanged,
    // which calls this method again; the text is then equal, so the nested call only filters and
    // the recursion ends.
    if (search_->text() != text) search_->setText(text);
    const QString needle = text.trimmed();
    for (int row = 0; row < list_->count(); ++row) {
        QListWidgetItem* item = list_->item(row);
        // An empty needle shows every row. Otherwise " edit " is trimmed to "edit" and keeps "Text
        // Editor" visible.
        item->setHidden(!needle.isEmpty() && !item->text().contains(needle, Qt::CaseInsensitive));
    }
}

std::vector<std::string> ApplicationChooserDialog::choose(
    const std::vector<HiddenApplicationPresentation>& applications, QWidget* parent) {
    ApplicationChooserDialog dialog(applications, parent);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.chosen();
}

}  // namespace nimbrel
