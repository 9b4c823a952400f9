#pragma once
#include <string>

namespace wb {

// The identifier of the device bridge's native extension, in reverse-domain form: a setting of
// the build (WB_EXTENSION_ID), which the environment variable of the same name overrides.
std::string bridgeExtensionId();

}  // namespace wb
