/*
 * Shows a tab's localized title, enlarged and semi-bold, at the top left of an otherwise empty
 * pane.
 */
#include "app/settings/SettingsTitlePane.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/design/NimbrelLocalization.h"

namespace nimbrel {

SettingsTitlePane::SettingsTitlePane(SettingsTab tab, QWidget* parent) : QWidget(parent) {
    auto* const layout = new QVBoxLayout(this);
    auto* const title = new QLabel(NimbrelLocalization::text(SettingsTabs::look(tab).title), this);
    title->setTextFormat(Qt::PlainText);
    QFont font = title->font();
    // Scales the label's default size, so 10 points become 14.
    font.setPointSizeF(font.pointSizeF() * 1.4);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    layout->addWidget(title, 0, Qt::AlignLeft | Qt::AlignTop);
    // Takes up the remaining height, which keeps the title at the top.
    layout->addStretch(1);
}

}  // namespace nimbrel
