#include "platform/clock/ProgramTimeZoneReader.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include <QString>

#include "core/time/ICalendarZoneWriter.h"
#include "core/time/ZoneFileParser.h"
#include "platform/AppLogger.h"
#include "platform/clock/IcuZoneFactory.h"

namespace nimbrel {

// What is made of one zone, and what it was made from (`Source::key`).
struct ProgramTimeZoneReader::Forms {
    std::string key;
    std::unique_ptr<icu::TimeZone> icu;
    QTimeZone qt;
    std::string store;
};

namespace {

constexpr const char* utcName = "UTC";

// What names the zone, for the log: `TZ` and the file it names, or the local zone file.
QString described(const char* tz, const TimeZoneNameResolver::Resolution& resolution) {
    if (!tz) return QStringLiteral("the zone file %1").arg(QString::fromStdString(resolution.file.string()));
    return QStringLiteral("TZ %1 (the file %2)")
        .arg(AppLogger::privateValue(QString::fromLocal8Bit(tz)),
             AppLogger::privateValue(QString::fromStdString(resolution.file.string())));
}

// Qt's zone of the first of the identifiers it knows; UTC where it knows none.
QTimeZone qtZoneOf(std::initializer_list<std::string> identifiers) {
    for (const std::string& identifier : identifiers) {
        QTimeZone zone(QByteArray::fromStdString(identifier));
        if (zone.isValid()) return zone;
    }
    return QTimeZone::utc();
}

}  // namespace

ProgramTimeZoneReader::ProgramTimeZoneReader(TimeZoneVariables variables, TimeZoneNameResolver resolver)
    : variables_(std::move(variables)), resolver_(std::move(resolver)) {}

ProgramTimeZoneReader::~ProgramTimeZoneReader() = default;

// The C library reads `TZ` as a rule only where no zone file reads; without `TZ`, or with neither, it counts in
// UTC.
ProgramTimeZoneReader::Source ProgramTimeZoneReader::sourceOf(const char* tz,
                                                              const TimeZoneNameResolver::Resolution& resolution) {
    Source source;
    if (resolution.bytes) source.timeline = ZoneFileParser::parse(*resolution.bytes);
    if (source.timeline) {
        source.fromFile = true;
        source.name = resolution.name;
        source.key = "file\n" + resolution.name.value_or("") + '\n' + *resolution.bytes;
    } else if (tz) {
        std::string_view value(tz);
        if (value.starts_with(':')) value.remove_prefix(1);
        if (std::optional<PosixZoneRule> rule = PosixZoneRule::parse(value)) {
            source.key = "rule\n" + rule->text();
            source.timeline = ZoneTimeline{.initial = {}, .transitions = {}, .rule = std::move(rule)};
        }
    }
    source.rule = source.timeline ? source.timeline->lastRule().text() : std::string(utcName);
    return source;
}

// A zone without a name is known to Qt by its last rule, and to ICU by that rule's text.
std::unique_ptr<ProgramTimeZoneReader::Forms> ProgramTimeZoneReader::formsOf(const Source& source) {
    auto forms = std::make_unique<Forms>();
    forms->key = source.key;
    const ZoneTimeline zone = source.timeline.value_or(ZoneTimeline{});
    forms->icu = IcuZoneFactory::make(zone, source.timeline ? source.name.value_or(source.rule) : utcName);
    if (!forms->icu) forms->icu = IcuZoneFactory::make(ZoneTimeline{}, utcName);
    forms->qt = source.timeline ? qtZoneOf({source.name.value_or(source.rule), source.rule}) : QTimeZone::utc();
    forms->store = source.name ? *source.name : source.timeline ? ICalendarZoneWriter::write(zone) : utcName;
    return forms;
}

const ProgramTimeZoneReader::Forms& ProgramTimeZoneReader::current() {
    const char* tz = variables_.tzValue();
    const TimeZoneNameResolver::Resolution resolution = resolver_.resolve(tz, variables_.tzdirValue());
    const Source source = sourceOf(tz, resolution);
    if (!forms_ || forms_->key != source.key) forms_ = formsOf(source);
    report(tz, resolution, source);
    return *forms_;
}

// Says once, while the zone is followed so, how a zone without a name of its own (a zone file of no name, a
// rule `TZ` writes), or no zone, is followed.
void ProgramTimeZoneReader::report(const char* tz, const TimeZoneNameResolver::Resolution& resolution,
                                   const Source& source) {
    const std::string situation = (tz ? std::string("TZ=") + tz : std::string("no TZ")) + '\n' +
                                  resolution.file.string() + '\n' + source.name.value_or("") + '\n' + source.rule;
    if (situation == reported_) return;
    reported_ = situation;
    if (source.fromFile && source.name && resolution.byContent) {
        AppLogger::app().notice(QStringLiteral("%1 is no link into the time-zone database; days are counted in %2, "
                                               "the zone file of the same bytes")
                                    .arg(described(tz, resolution), QString::fromStdString(*source.name)));
    } else if (source.fromFile && !source.name) {
        AppLogger::app().notice(QStringLiteral("%1 is no zone file of the time-zone database; days are counted by "
                                               "its own changes, and dates are written by its last rule, %2")
                                    .arg(described(tz, resolution), QString::fromStdString(source.rule)));
    } else if (source.timeline && !source.fromFile) {
        AppLogger::app().notice(
            QStringLiteral("%1: no zone file reads there; days are counted by the zone rule TZ writes, %2")
                .arg(described(tz, resolution), QString::fromStdString(source.rule)));
    } else if (!source.timeline) {
        AppLogger::app().notice(
            QStringLiteral("%1: no zone file reads there and no zone rule is written; days are counted in UTC")
                .arg(described(tz, resolution)));
    }
}

std::unique_ptr<icu::TimeZone> ProgramTimeZoneReader::icuZone() {
    return std::unique_ptr<icu::TimeZone>(current().icu->clone());
}

QTimeZone ProgramTimeZoneReader::qtZone() {
    return current().qt;
}

std::unique_ptr<icu::TimeZone> ProgramTimeZoneReader::icuZoneOf(const QTimeZone& zone) {
    const Forms& forms = current();
    if (zone == forms.qt) return std::unique_ptr<icu::TimeZone>(forms.icu->clone());
    return std::unique_ptr<icu::TimeZone>(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone.id().toStdString())));
}

std::string ProgramTimeZoneReader::storeZone() {
    return current().store;
}

std::filesystem::path ProgramTimeZoneReader::file() const {
    return resolver_.fileOf(variables_.tzValue(), variables_.tzdirValue());
}

}  // namespace nimbrel
