#include "start_scene.h"

#include <SDL.h>

#include "desktop/native_side.h"
#include "desktop/sdl_url_opener.h"
#include "engine/library.h"
#include "engine/web.h"
#include "play/autopilot.h"
#include "root/build_settings.h"
#include "root/game_root.h"

namespace {

// The attack number of --attack; a UsageError for anything but a number from 1 to 46.
int attackNumber(const std::string& n) {
    int a = 0;
    bool digits = !n.empty() && n.size() <= 2 && n.find_first_not_of("0123456789") == std::string::npos;
    if (digits) a = std::stoi(n);
    if (a < 1 || a > 46) throw wb::desktop::UsageError("--attack takes an attack number from 1 to 46, not '" + n + "'");
    return a;
}

}  // namespace

std::vector<wb::desktop::OptionSpec> gameOptions() {
    return {
        {"--label", "NAME", "go straight to the label NAME once the start-up has run (development)"},
        {"--autoplay", "", "steer the cat by itself toward the targets and the fish"},
        {"--no-sharing", "", "run as on a device without the sharing service"},
        {"--attack", "N", "every party draws attack N, 1 to 46 (development)",
         [](const std::string& v) { attackNumber(v); }},
    };
}

namespace {
// The desktop, for the autopilot's question whether a player's hand steers.
wb::desktop::Desktop* gDesktop = nullptr;
}  // namespace

void setupGamePlatform(wb::desktop::Desktop& d) {
    gDesktop = &d;
    wb::Runtime& rt = d.runtime();
    if (d.options().has("--autoplay")) d.letGameSteer(true);
    auto& platform = rt.platform();
    // Headless runs record the addresses they would open; the window opens them for real.
    std::shared_ptr<wb::UrlOpener> opener;
    if (d.headless()) opener = std::make_shared<wb::RecordingUrlOpener>();
    else opener = std::make_shared<wb::SdlUrlOpener>();
    platform.urlOpener = opener;
    platform.sharingSupported = !d.options().has("--no-sharing");
    std::string share = wb::BuildSettings::get().microblogShareUrl;
    platform.makeSharing = [opener, share] { return std::make_shared<wb::UrlSharingService>(opener, share); };

    // Requests to the score server, on worker threads; they end before the runtime.
    d.services().push_back(std::make_shared<wb::WebRequests>(rt, wb::makeCurlTransport()));

    // The device bridge's native side: dialogs, toasts and the rest; it ends before the runtime.
    auto side = std::make_shared<wb::desktop::DesktopNativeSide>(rt, [&d] { return d.window(); });
    d.overlays().push_back([side](wb::Canvas& c, const wb::Matrix& m) { side->drawOverlays(c, m); });
    d.overlayAnimations().push_back([side] { return side->overlaysAnimating(); });
    d.eventFilters().push_back([side, &d](const SDL_Event& e) {
        if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT &&
            e.button.which != SDL_TOUCH_MOUSEID) {
            wb::Point p = d.windowLetterbox().toStage(e.button.x, e.button.y);
            return side->handlePress(p.x, p.y);
        }
        return false;
    });
}

void buildStartScene(wb::Runtime& rt, const wb::desktop::DesktopOptions& options) {
    auto root = rt.create<wb::GameRoot>("GameRoot");
    root->startLabel = options.value("--label");
    if (!root->startLabel.empty() && !root->hasLabel(root->startLabel))
        throw wb::AssetError("GameRoot has no label '" + root->startLabel + "'");
    if (options.has("--attack")) root->forcedAttack = attackNumber(options.value("--attack"));
    if (options.has("--autoplay")) {
        wb::desktop::Desktop* d = gDesktop;
        wb::AutoPilot::attach(*root, [d] { return d && d->steeredByHand(); });
    }
    rt.stage().addChild(root);
}
