#pragma once
#include "engine/services.h"

namespace wb {

// Opens addresses with SDL_OpenURL: the system's own handler, never a shell.
class SdlUrlOpener : public UrlOpener {
public:
    void open(const std::string& url) override;
};

}  // namespace wb
