#pragma once
#include <string>

namespace wb {

// The settings of the build: each has a default from the CMake cache variable of the same name
// and can be overridden at run time by the environment variable of that name.
struct BuildSettings {
    std::string adUnitId;          // WB_AD_UNIT_ID
    std::string storeShortLink;    // WB_STORE_SHORT_LINK
    std::string storePageUrl;      // WB_STORE_PAGE_URL
    std::string makerCredit;       // WB_MAKER_CREDIT
    std::string makerHomeUrl;      // WB_MAKER_HOME_URL
    std::string microblogPageUrl;  // WB_MICROBLOG_PAGE_URL
    std::string microblogShareUrl; // WB_MICROBLOG_SHARE_URL
    std::string moreAppsUrl;       // WB_MORE_APPS_URL
    std::string shopUsUrl;         // WB_SHOP_US_URL
    std::string shopJpUrl;         // WB_SHOP_JP_URL
    std::string scoreServer;       // WB_SCORE_SERVER
    std::string extensionId;       // WB_EXTENSION_ID

    static const BuildSettings& get();
    // Reads the environment again (tests change it).
    static void reload();
};

}  // namespace wb
