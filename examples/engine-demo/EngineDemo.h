#pragma once
// A small scene that shows what the engine draws: sprites turning, skewed and
// fading, labels in the three languages, a button, a slider, a scroll view
// with buttons on it, a radial progress ring and a motion streak. Its pictures
// are made in code, so it needs no assets. examples/engine-demo runs it.

namespace qw {
class Scene;
}

namespace demo {

inline constexpr float kDemoWidth = 450.0f;  // design points
inline constexpr float kDemoHeight = 800.0f;

/// Sets the design resolution to the demo's and answers its scene.
[[nodiscard]] qw::Scene* createEngineDemoScene();

}  // namespace demo
