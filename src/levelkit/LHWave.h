#pragma once
// One travelling wave on a water surface. Its value at column x is
//   v(x) = amplitude · f((x − left + phase) / wavelength)   for left ≤ x ≤ right
// (0 outside; f = 1 without a wave function), optionally tapered towards its
// edges by a clamp function of the distance from its centre. Each step moves
// both edges by the velocity, advances the phase by the phase velocity and,
// with a decay function, recomputes the amplitude from the steps taken.

#include <functional>

class LHWave {
 public:
  // f(t, b, c, d): an easing from b by c over d.
  using Easing = std::function<float(float t, float b, float c, float d)>;
  using WaveFunction = std::function<float(float x)>;

  LHWave() = default;
  virtual ~LHWave() = default;

  void setWaveBlock(WaveFunction f) { wave_ = std::move(f); }
  void setDecayBlock(Easing f) { decay_ = std::move(f); }
  [[nodiscard]] const Easing& getDecayBlock() const { return decay_; }
  void setClampBlock(Easing f) { clamp_ = std::move(f); }

  [[nodiscard]] float valueAt(float x) const;
  void step();

  // c · sin(t / d · π/2) + b, and −c / 2 · (cos(π t / d) − 1) + b.
  [[nodiscard]] static float sinEaseOut(float t, float b, float c, float d);
  [[nodiscard]] static float sinEaseInOut(float t, float b, float c, float d);

  float wavelength = 0.0f;
  float amplitude = 0.0f;
  float startAmplitude = 0.0f;
  float phase = 0.0f;
  float phaseVelocity = 0.0f;
  float velocity = 0.0f;
  float left = 0.0f;
  float right = 1000.0f;
  float halfWidth = 0.0f;
  float centre = 0.0f;
  int steps = 0;
  int decaySteps = 0;

 private:
  Easing decay_;
  Easing clamp_;
  WaveFunction wave_;
};
