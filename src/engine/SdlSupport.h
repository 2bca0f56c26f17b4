#pragma once
// Engine-internal: the SDL side of our types. Included only by .cpp files of
// src/engine, never by a public header, so nothing outside the engine sees SDL.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Texture.h"

namespace qw {

class SdlRenderer;

struct Texture::Native {
  SDL_Surface* surface =
      nullptr;                 // RGBA32, straight alpha; owned; null once a reloadable texture is uploaded
  Image adopted;               // the pixels `surface` points into when it was made over an image
  SDL_Texture* gpu = nullptr;  // made on first draw, for `owner`
  SDL_Renderer* owner = nullptr;
  bool ownerIsSoftware = false;  // `gpu` is a streaming RGBA32 texture whose pixels can be read
  bool smooth = true;            // the owner samples linearly where the filter asks
};

namespace sdl {

/// The texture's pixels on `renderer`, uploaded on first use; null on failure.
/// Without `smooth` it is sampled nearest whatever its filter says.
SDL_Texture* gpuTexture(const Texture& texture, SDL_Renderer* renderer, bool smooth = true);

/// Drops every texture's upload for `renderer`; call before destroying it.
void releaseGpuTextures(SDL_Renderer* renderer);

/// Sets the sampling of every texture uploaded to `renderer` (see gpuTexture).
void setSmoothSampling(SDL_Renderer* renderer, bool smooth);

/// The texture's RGBA32 pixels as the software renderer holds them, uploaded
/// first if needed; false when `renderer` is not a software one or it failed.
bool softwarePixels(const Texture& texture, SDL_Renderer* renderer, bool smooth, const uint8_t*& pixels,
                    int& pitch);

/// Decodes a PNG or JPEG into an RGBA32 surface; null with a message naming `name`.
SDL_Surface* decodeSurface(const std::vector<uint8_t>& bytes, std::string_view name);

/// SDL_Init of the given subsystems once per process; false (and a message) on failure.
bool initSubsystem(uint32_t flags);

/// The accelerated renderer of `window` (software when none), null on failure.
std::unique_ptr<SdlRenderer> createWindowRenderer(SDL_Window* window);

/// The window a renderer draws to, null when headless.
SDL_Window* windowOf(SdlRenderer& renderer);

}  // namespace sdl
}  // namespace qw
