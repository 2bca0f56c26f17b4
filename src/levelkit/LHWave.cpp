/*
 * Evaluates a wave at a column and advances it one step at a time. Step before sampling a clamped
 * wave, since step() sets the centre and half width.
 */
#include "levelkit/LHWave.h"

#include <cmath>
#include <numbers>

float LHWave::valueAt(float x) const {
  if (left > x || x > right) return 0.0f;
  float v = wave_ ? wave_((x - left + phase) / wavelength) : 1.0f;
  v *= amplitude;
  if (clamp_) {
    const float t = std::trunc(std::fabs(x - centre));
    // With sinEaseInOut this gives v at the centre, v / 2 halfway and 0 at the edge.
    v = clamp_(t, v, -v, halfWidth);
  }
  return v;
}

void LHWave::step() {
  if (decay_) {
    // Uses the count before it is raised, so with sinEaseOut the first step keeps the full
    // starting amplitude.
    amplitude =
        decay_(static_cast<float>(steps), startAmplitude, -startAmplitude, static_cast<float>(decaySteps));
    steps += 1;
  }
  phase += phaseVelocity;
  left += velocity;
  right += velocity;
  halfWidth = (right - left) / 2.0f;
  centre = left + halfWidth;
}

float LHWave::sinEaseOut(float t, float b, float c, float d) {
  return c * std::sin(t / d * (std::numbers::pi_v<float> / 2.0f)) + b;
}

float LHWave::sinEaseInOut(float t, float b, float c, float d) {
  return -c / 2.0f * (std::cos(std::numbers::pi_v<float> * t / d) - 1.0f) + b;
}
