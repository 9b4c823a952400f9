#pragma once
#include "engine/geometry.h"

namespace wb {
class Runtime;
}

namespace wb::desktop {

// The stage (800 x 480 points) shown whole in an output of any size, its aspect kept and
// centred; what is left over on two sides is the letterbox.
struct Letterbox {
    double scale = 1;
    double offsetX = 0, offsetY = 0;

    static Letterbox fit(int outputWidth, int outputHeight);

    Matrix stageToScreen() const { return Matrix{scale, 0, 0, scale, offsetX, offsetY}; }
    Point toStage(double screenX, double screenY) const {
        return Point{(screenX - offsetX) / scale, (screenY - offsetY) / scale};
    }
    Point toScreen(Point stage) const { return Point{stage.x * scale + offsetX, stage.y * scale + offsetY}; }

    // The stage rectangle in whole output pixels (for clipping).
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    PixelRect stagePixels() const;
};

// A press at an output point (window coordinates): mapped to the stage and handed to the
// runtime, which ignores presses outside the stage (in the letterbox). Returns the stage point.
Point pressAt(Runtime& rt, const Letterbox& box, double screenX, double screenY);

}  // namespace wb::desktop
