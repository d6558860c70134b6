/*
 * Builds a scroll area around one content widget whose vertical layout holds the sections above a
 * trailing stretch.
 */
#include "app/settings/SettingsForm.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace nimbrel {

SettingsForm::SettingsForm(QWidget* parent) : QScrollArea(parent) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    sections_ = new QVBoxLayout(content);
    sections_->setContentsMargins(20, 16, 20, 20);
    sections_->setSpacing(14);
    sections_->addStretch(1);
    setWidget(content);
}

QVBoxLayout& SettingsForm::addSection(const QString& header) {
    auto* section = new QGroupBox(header);
    auto* layout = new QVBoxLayout(section);
    layout->setSpacing(8);
    // The stretch has to stay the last item, so a new section goes just before it and short pages
    // keep their sections at the top.
    sections_->insertWidget(sections_->count() - 1, section);
    return *layout;
}

}  // namespace nimbrel
