#pragma once

namespace nimbrel {

// Why an in-app update failed, as the user is told.
enum class AppUpdateFailure { configuration, connection, verification, installation };

}  // namespace nimbrel
