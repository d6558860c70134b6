/*
 * Stateless functions turn a volume, an output's name and a source phase into the labels and glyph
 * names the audio rows show, and work out a stepped volume level.
 */
#include "app/system/SystemAudioPresentation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "app/design/NimbrelLocalization.h"

namespace nimbrel::SystemAudioPresentation {

// Mute wins over the level. The percentage rounds halves away from zero, so a level of 0.125 gives
// "13%".
QString volumeLabel(const VolumeContent& volume) {
    if (volume.isMuted) return NimbrelLocalization::text("Muted");
    if (!volume.level) return NimbrelLocalization::text("Volume");
    return QString::number(std::lround(*volume.level * 100)) + u'%';
}

QString volumeSymbol(const std::optional<VolumeContent>& volume) {
    if (volume && volume->isMuted) return QStringLiteral("speaker.slash.fill");
    // An unknown volume gets the same two-wave glyph as a middling level.
    if (!volume || !volume->level) return QStringLiteral("speaker.wave.2.fill");
    const double level = *volume->level;
    // Each bound belongs to the step above it: 0.05 already draws one wave, 0.4 two and 0.75
    // three.
    if (level < 0.05) return QStringLiteral("speaker.fill");
    if (level < 0.4) return QStringLiteral("speaker.wave.1.fill");
    if (level < 0.75) return QStringLiteral("speaker.wave.2.fill");
    return QStringLiteral("speaker.wave.3.fill");
}

QString outputSymbol(const QString& name) {
    // Tried in this order: the first word found decides.
    static const std::array<std::pair<QString, QString>, 7> words{{
        {QStringLiteral("airpods max"), QStringLiteral("airpodsmax")},
        {QStringLiteral("airpods pro"), QStringLiteral("airpodspro")},
        {QStringLiteral("airpods"), QStringLiteral("airpods.gen3")},
        {QStringLiteral("beats"), QStringLiteral("beats.headphones")},
        {QStringLiteral("headphone"), QStringLiteral("headphones")},
        {QStringLiteral("наушник"), QStringLiteral("headphones")},
        {QStringLiteral("display"), QStringLiteral("display")},
    }};
    // The table's words must stay in lower case, since they are sought in the lowered name.
    const QString folded = name.toLower();
    for (const auto& [word, symbol] : words) {
        if (folded.contains(word)) return symbol;
    }
    // Sought after the table, so "Beats Studio" keeps its headphones.
    if (folded.contains(QStringLiteral("studio"))) return QStringLiteral("display");
    return QStringLiteral("speaker.wave.2.fill");
}

QString phaseLabel(SystemSourcePhase phase, const std::optional<QString>& emptyLabel) {
    switch (phase) {
    case SystemSourcePhase::disabled:
        return NimbrelLocalization::text("Off");
    case SystemSourcePhase::loading:
        return NimbrelLocalization::text("Collecting…");
    case SystemSourcePhase::ready:
        return NimbrelLocalization::text("Active");
    case SystemSourcePhase::empty:
        return emptyLabel ? *emptyLabel : NimbrelLocalization::text("Nothing to show");
    case SystemSourcePhase::needsPermission:
        return NimbrelLocalization::text("Needs permission");
    case SystemSourcePhase::unavailable:
        return NimbrelLocalization::text("Unavailable");
    // Leaves the switch for the return below, which also covers a value outside the listed phases.
    case SystemSourcePhase::failed:
        break;
    }
    return NimbrelLocalization::text("Failed to start");
}

double adjustedVolume(double base, int stepCount) {
    return std::clamp(base + stepCount * volumeStep, 0.0, 1.0);
}

}  // namespace nimbrel::SystemAudioPresentation
