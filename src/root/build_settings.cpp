/*
 * Gathers the build's settings into one object that the whole program shares. It is filled on
 * first use, each field from its environment variable or else from its compiled-in default. Later
 * calls hand out that same object, and a reload assigns new values into it, so references already
 * held stay valid and show the new values.
 */
#include "build_settings.h"

#include <cstdlib>

#include "build_settings_defaults.h"

namespace wb {

namespace {
// Only an unset variable falls back: one that is set but empty gives an empty string.
std::string setting(const char* env, const char* fallback) {
    const char* v = std::getenv(env);
    return v ? std::string(v) : std::string(fallback);
}

BuildSettings read() {
    BuildSettings s;
    s.adUnitId = setting("WB_AD_UNIT_ID", WB_DEFAULT_AD_UNIT_ID);
    s.storeShortLink = setting("WB_STORE_SHORT_LINK", WB_DEFAULT_STORE_SHORT_LINK);
    s.storePageUrl = setting("WB_STORE_PAGE_URL", WB_DEFAULT_STORE_PAGE_URL);
    s.makerCredit = setting("WB_MAKER_CREDIT", WB_DEFAULT_MAKER_CREDIT);
    s.makerHomeUrl = setting("WB_MAKER_HOME_URL", WB_DEFAULT_MAKER_HOME_URL);
    s.microblogPageUrl = setting("WB_MICROBLOG_PAGE_URL", WB_DEFAULT_MICROBLOG_PAGE_URL);
    s.microblogShareUrl = setting("WB_MICROBLOG_SHARE_URL", WB_DEFAULT_MICROBLOG_SHARE_URL);
    s.moreAppsUrl = setting("WB_MORE_APPS_URL", WB_DEFAULT_MORE_APPS_URL);
    s.shopUsUrl = setting("WB_SHOP_US_URL", WB_DEFAULT_SHOP_US_URL);
    s.shopJpUrl = setting("WB_SHOP_JP_URL", WB_DEFAULT_SHOP_JP_URL);
    s.scoreServer = setting("WB_SCORE_SERVER", WB_DEFAULT_SCORE_SERVER);
    s.extensionId = setting("WB_EXTENSION_ID", WB_DEFAULT_EXTENSION_ID);
    return s;
}

BuildSettings& current() {
    static BuildSettings s = read();
    return s;
}
}  // namespace

const BuildSettings& BuildSettings::get() { return current(); }
void BuildSettings::reload() { current() = read(); }

}  // namespace wb
