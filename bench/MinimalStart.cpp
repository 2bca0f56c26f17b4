// The other side of the start-up head-to-head: a plain SDL program with no
// engine, no store, no content, no fonts and no sound, that loads the sheets
// it is given and draws frames the way the game's headless run does
// (software renderer on a 450 x 800 RGB888 surface).
//
//   bench_minimal_start FRAMES IMAGE...
//
// Each image is decoded (SDL_image) and made a texture before the first
// frame; every frame clears, copies each texture once into a 64 x 64 corner
// and presents. It exits after FRAMES frames; 1 on a file it cannot load.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FRAMES IMAGE...\n", argv[0]);
    return 2;
  }
  const int frames = std::atoi(argv[1]);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 450, 800, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "bench_minimal_start: no renderer: %s\n", SDL_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  std::vector<SDL_Texture*> textures;
  for (int i = 2; i < argc; ++i) {
    SDL_Surface* picture = IMG_Load(argv[i]);
    SDL_Texture* texture = picture ? SDL_CreateTextureFromSurface(renderer, picture) : nullptr;
    if (picture) SDL_FreeSurface(picture);
    if (!texture) {
      std::fprintf(stderr, "bench_minimal_start: cannot load %s: %s\n", argv[i], SDL_GetError());
      return 1;
    }
    textures.push_back(texture);
  }
  const SDL_Rect corner{0, 0, 64, 64};
  for (int frame = 0; frame < frames; ++frame) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (SDL_Texture* texture : textures) SDL_RenderCopy(renderer, texture, nullptr, &corner);
    SDL_RenderPresent(renderer);
  }
  for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
  IMG_Quit();
  SDL_Quit();
  return 0;
}
