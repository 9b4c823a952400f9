#pragma once
#include <optional>

#include "engine/runtime.h"

namespace wb::desktop {

// What steers the phone's tilt on a desktop at one moment.
struct TiltSources {
    bool leftKey = false, rightKey = false;    // Left/Right arrows, A/D
    bool padLeft = false, padRight = false;    // a game controller's d-pad
    double stickX = 0;                         // a controller's left stick, -1 (left) .. 1 (right)
    std::optional<AccelReading> sensor;        // a real accelerometer, in the runtime's terms
    double scripted = 0;                       // a scripted tilt (--tilt), -1 (left) .. 1 (right)
};

// Half a g of tilt for a key held: the phone lying face up (z = -1) and turned so that x reads
// -0.5 for right and +0.5 for left; both keys cancel out. The stick tilts in proportion past a
// dead zone. Keys, d-pad and stick add up, clamped to one full key's tilt. A real accelerometer
// is used while nothing else steers.
constexpr double kKeyTilt = 0.5;
constexpr double kStickDeadZone = 0.25;
AccelReading tiltReading(const TiltSources& s);
// A hand on the controls: a key or the d-pad held, the stick past its dead zone, or a scripted
// tilt other than level (a real accelerometer is no hand).
bool steeredByHand(const TiltSources& s);

// An SDL accelerometer reading (m/s^2, the axis pointing up reads +g at rest) in the runtime's
// terms: in g, with the signs turned, so that a phone lying face up reads z = -1.
AccelReading fromSensor(const float values[3]);

}  // namespace wb::desktop
