#pragma once
// Engine-internal: the SDL side of our types. Included only by .cpp files of
// src/engine, never by a public header, so nothing outside the engine sees SDL.

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "engine/Texture.h"

namespace qw {

class SdlRenderer;

struct Texture::Native {
  SDL_Surface* surface = nullptr;  // RGBA32, straight alpha; owned
  SDL_Texture* gpu = nullptr;      // made on first draw, for `owner`
  SDL_Renderer* owner = nullptr;
};

namespace sdl {

/// The texture's pixels on `renderer`, uploaded on first use; null on failure.
/// Without `smooth` it is sampled nearest whatever its filter says.
SDL_Texture* gpuTexture(const Texture& texture, SDL_Renderer* renderer, bool smooth = true);

/// Drops every texture's upload for `renderer`; call before destroying it.
void releaseGpuTextures(SDL_Renderer* renderer);

/// SDL_Init of the given subsystems once per process; false (and a message) on failure.
bool initSubsystem(uint32_t flags);

/// The accelerated renderer of `window` (software when none), null on failure.
std::unique_ptr<SdlRenderer> createWindowRenderer(SDL_Window* window);

/// The window a renderer draws to, null when headless.
SDL_Window* windowOf(SdlRenderer& renderer);

}  // namespace sdl
}  // namespace qw
