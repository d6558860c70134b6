/*
 * Defines the logging category under which the audio output's messages are filtered.
 */
#include "platform/AudioOutputLog.h"

namespace nimbrel {

Q_LOGGING_CATEGORY(audioOutputLog, "com.nimbrel.app.sources")

}  // namespace nimbrel
