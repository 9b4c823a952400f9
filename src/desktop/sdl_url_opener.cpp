/*
 * Hands a URL to SDL_OpenURL; a failure is only printed to stderr.
 */
#include "sdl_url_opener.h"

#include <SDL.h>

#include <cstdio>

namespace wb {

void SdlUrlOpener::open(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) std::fprintf(stderr, "could not open %s: %s\n", url.c_str(), SDL_GetError());
}

}  // namespace wb
