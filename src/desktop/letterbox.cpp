#include "letterbox.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime.h"

namespace wb::desktop {

Letterbox Letterbox::fit(int outputWidth, int outputHeight) {
    Letterbox b;
    double w = std::max(1, outputWidth), h = std::max(1, outputHeight);
    b.scale = std::min(w / kStageWidth, h / kStageHeight);
    b.offsetX = (w - kStageWidth * b.scale) / 2;
    b.offsetY = (h - kStageHeight * b.scale) / 2;
    return b;
}

Letterbox::PixelRect Letterbox::stagePixels() const {
    // Both edges are rounded, so that two stages side by side would share their border pixel.
    int x0 = static_cast<int>(std::lround(offsetX)), y0 = static_cast<int>(std::lround(offsetY));
    int x1 = static_cast<int>(std::lround(offsetX + kStageWidth * scale));
    int y1 = static_cast<int>(std::lround(offsetY + kStageHeight * scale));
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

Point pressAt(Runtime& rt, const Letterbox& box, double screenX, double screenY) {
    Point p = box.toStage(screenX, screenY);
    rt.press(p.x, p.y);  // the runtime itself ignores presses outside the stage
    return p;
}

}  // namespace wb::desktop
