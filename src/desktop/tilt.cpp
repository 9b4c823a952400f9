/*
 * Sums the hand controls into one steering value from -1 to 1 and turns it into a reading in g;
 * the accelerometer answers only when that sum is exactly zero.
 */
#include "tilt.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace wb::desktop {

AccelReading tiltReading(const TiltSources& s) {
    double steer = 0;  // -1 full left .. 1 full right
    steer += (s.rightKey ? 1 : 0) - (s.leftKey ? 1 : 0);
    steer += (s.padRight ? 1 : 0) - (s.padLeft ? 1 : 0);
    steer += std::clamp(s.scripted, -1.0, 1.0);
    double stick = std::clamp(s.stickX, -1.0, 1.0);
    // Taking the dead zone off first lets the tilt grow from zero at its edge instead of jumping:
    // a stick at 0.625 adds (0.625 - 0.25) / 0.75 = 0.5.
    if (std::abs(stick) > kStickDeadZone)
        steer += (stick - std::copysign(kStickDeadZone, stick)) / (1 - kStickDeadZone);
    steer = std::clamp(steer, -1.0, 1.0);
    if (steer == 0 && s.sensor) return *s.sensor;
    return AccelReading{-kKeyTilt * steer, 0, -1};
}

bool steeredByHand(const TiltSources& s) {
    return s.leftKey || s.rightKey || s.padLeft || s.padRight || std::abs(s.stickX) > kStickDeadZone ||
           s.scripted != 0;
}

AccelReading fromSensor(const float values[3]) {
    return AccelReading{-values[0] / SDL_STANDARD_GRAVITY, -values[1] / SDL_STANDARD_GRAVITY,
                        -values[2] / SDL_STANDARD_GRAVITY};
}

}  // namespace wb::desktop
