#include "bridge/extension_id.h"

#include "root/build_settings.h"

namespace wb {

std::string bridgeExtensionId() { return BuildSettings::get().extensionId; }

}  // namespace wb
