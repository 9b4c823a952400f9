# Build settings of the game. Each is a cache variable with a default and can be
# overridden at run time by the environment variable of the same name.
set(WB_AD_UNIT_ID "ca-app-pub-0000000000000000/0000000000" CACHE STRING "Banner ad unit identifier")
set(WB_STORE_SHORT_LINK "https://example.com/whiskerbop/get" CACHE STRING "Short link to the game's store page")
set(WB_STORE_PAGE_URL "https://example.com/whiskerbop/store" CACHE STRING "The game's page in the app store")
set(WB_MAKER_CREDIT "Made by Whisker Studio" CACHE STRING "The maker's credit line")
set(WB_MAKER_HOME_URL "https://example.com/whiskerstudio" CACHE STRING "The maker's home page")
set(WB_MICROBLOG_PAGE_URL "https://example.com/whiskerstudio/microblog" CACHE STRING "The maker's microblog page")
set(WB_MICROBLOG_SHARE_URL "https://example.com/share?text=" CACHE STRING "Microblog share page; the encoded text is appended")
set(WB_MORE_APPS_URL "https://example.com/whiskerstudio/apps" CACHE STRING "The ad network's more-apps page")
set(WB_SHOP_US_URL "https://example.com/whiskerstudio/shop-us" CACHE STRING "Merchandise shop (US)")
set(WB_SHOP_JP_URL "https://example.com/whiskerstudio/shop-jp" CACHE STRING "Merchandise shop (JP)")
set(WB_SCORE_SERVER "" CACHE STRING "Base address of the score server (empty: no server)")
set(WB_EXTENSION_ID "com.whiskerstudio.pell" CACHE STRING "Native extension identifier of the device bridge")

set(WB_SETTINGS_HEADER_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/cmake/build_settings_defaults.h.in
               ${WB_SETTINGS_HEADER_DIR}/build_settings_defaults.h @ONLY)
