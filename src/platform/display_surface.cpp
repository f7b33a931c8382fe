#include "platform/display_surface.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/sdl_window.h"

namespace plat {

namespace {

struct SurfaceState {
  bool open = false;
  int width = 0;
  int height = 0;
  SurfaceFormat format = SurfaceFormat::Rgb565;
  bool fullScreen = false;
  bool locked = false;

  // The real backend.
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  bool offeredKnown = false;
  uint32_t offered = 0;

  // The double.
  bool useDouble = false;
  uint32_t doubleFormats = FormatBit(SurfaceFormat::Rgb565) | FormatBit(SurfaceFormat::Rgb555) |
                           FormatBit(SurfaceFormat::Xrgb8888);
  SurfaceError doubleFullScreenFailure = SurfaceError::None;
  std::vector<uint8_t> doubleSurface;
  PresentedPicture presented;
};

SurfaceState state;

uint32_t SdlFormat(SurfaceFormat format) {
  switch (format) {
    case SurfaceFormat::Rgb565:
      return SDL_PIXELFORMAT_RGB565;
    case SurfaceFormat::Rgb555:
      return SDL_PIXELFORMAT_RGB555;
    case SurfaceFormat::Xrgb8888:
      return SDL_PIXELFORMAT_RGB888;
  }
  return SDL_PIXELFORMAT_RGB565;
}

bool EnsureRenderer() {
  if (state.renderer != nullptr) {
    return true;
  }
  SDL_Window* const window = MainSdlWindow();
  if (window == nullptr) {
    return false;
  }
  state.renderer = SDL_CreateRenderer(window, -1, 0);
  if (state.renderer == nullptr) {
    // A renderer made by someone else on this window blocks ours.
    SDL_Renderer* const stale = SDL_GetRenderer(window);
    if (stale != nullptr) {
      SDL_DestroyRenderer(stale);
      state.renderer = SDL_CreateRenderer(window, -1, 0);
    }
  }
  if (state.renderer == nullptr) {
    state.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  return state.renderer != nullptr;
}

void DestroyRenderer() {
  if (state.texture != nullptr) {
    SDL_DestroyTexture(state.texture);
    state.texture = nullptr;
  }
  if (state.renderer != nullptr) {
    SDL_DestroyRenderer(state.renderer);
    state.renderer = nullptr;
  }
}

SurfaceError OpenDouble(int width, int height, bool fullScreen) {
  if (fullScreen && state.doubleFullScreenFailure != SurfaceError::None) {
    const SurfaceError error = state.doubleFullScreenFailure;
    state.doubleFullScreenFailure = SurfaceError::None;
    return error;
  }
  state.doubleSurface.assign(size_t(width) * size_t(height) * size_t(BytesPerPixel(state.format)), 0);
  return SurfaceError::None;
}

SurfaceError OpenReal(int width, int height, bool fullScreen) {
  SDL_Window* const window = MainSdlWindow();
  if (window == nullptr) {
    return SurfaceError::NoWindow;
  }
  if (fullScreen) {
    // Borderless over the whole display first, which holds even where no
    // window manager takes the full-screen request, then the request itself.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(display, &bounds) == 0) {
      SDL_SetWindowBordered(window, SDL_FALSE);
      SDL_SetWindowPosition(window, bounds.x, bounds.y);
      SDL_SetWindowSize(window, bounds.w, bounds.h);
    }
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
      return SurfaceError::FullScreen;
    }
  } else {
    const bool wasFullScreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowResizable(window, SDL_FALSE);
    SDL_SetWindowSize(window, width, height);
    if (wasFullScreen) {
      SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
  }
  SDL_ShowWindow(window);

  if (!EnsureRenderer()) {
    return SurfaceError::Renderer;
  }
  // The picture keeps its size and shape whatever the window's size: scaled
  // to fit, with black bars, and mouse events come back in its coordinates.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_RenderSetLogicalSize(state.renderer, width, height);
  state.texture = SDL_CreateTexture(state.renderer, SdlFormat(state.format),
                                    SDL_TEXTUREACCESS_STREAMING, width, height);
  if (state.texture == nullptr) {
    DestroyRenderer();
    return SurfaceError::Texture;
  }
  return SurfaceError::None;
}

void KeepPresented() {
  PresentedPicture& picture = state.presented;
  picture.width = state.width;
  picture.height = state.height;
  picture.pitch = state.width * BytesPerPixel(state.format);
  picture.format = state.format;
  picture.fullScreen = state.fullScreen;
  picture.bytes = state.doubleSurface;
  ++picture.presentCount;
}

}  // namespace

int BytesPerPixel(SurfaceFormat format) {
  return format == SurfaceFormat::Xrgb8888 ? 4 : 2;
}

uint32_t OfferedSurfaceFormats() {
  if (state.useDouble) {
    return state.doubleFormats;
  }
  // What a renderer of this window takes does not change: asked once.
  if (state.offeredKnown) {
    return state.offered;
  }
  if (!EnsureRenderer()) {
    return 0;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(state.renderer, &info) != 0) {
    return 0;
  }
  uint32_t formats = 0;
  for (uint32_t i = 0; i < info.num_texture_formats; ++i) {
    for (const SurfaceFormat format :
         {SurfaceFormat::Rgb565, SurfaceFormat::Rgb555, SurfaceFormat::Xrgb8888}) {
      if (info.texture_formats[i] == SdlFormat(format)) {
        formats |= FormatBit(format);
      }
    }
  }
  // A renderer made only to answer this is let go again.
  if (!state.open) {
    DestroyRenderer();
  }
  state.offered = formats;
  state.offeredKnown = true;
  return formats;
}

SurfaceError OpenDisplaySurface(int width, int height, bool fullScreen, SurfaceFormat format) {
  CloseDisplaySurface();
  if (width <= 0 || height <= 0) {
    return SurfaceError::Texture;
  }
  state.width = width;
  state.height = height;
  state.format = format;
  state.fullScreen = fullScreen;
  const SurfaceError error =
      state.useDouble ? OpenDouble(width, height, fullScreen) : OpenReal(width, height, fullScreen);
  state.open = error == SurfaceError::None;
  return error;
}

void CloseDisplaySurface() {
  if (state.locked) {
    UnlockDisplaySurface();
  }
  DestroyRenderer();
  state.doubleSurface.clear();
  state.open = false;
}

bool DisplaySurfaceIsOpen() {
  return state.open;
}

int DisplaySurfaceWidth() {
  return state.width;
}

int DisplaySurfaceHeight() {
  return state.height;
}

SurfaceFormat DisplaySurfaceFormat() {
  return state.format;
}

bool DisplaySurfaceIsFullScreen() {
  return state.fullScreen;
}

bool LockDisplaySurface(void** pixels, int* pitch) {
  if (!state.open || state.locked) {
    return false;
  }
  if (state.useDouble) {
    *pixels = state.doubleSurface.data();
    *pitch = state.width * BytesPerPixel(state.format);
  } else if (SDL_LockTexture(state.texture, nullptr, pixels, pitch) != 0) {
    return false;
  }
  state.locked = true;
  return true;
}

void UnlockDisplaySurface() {
  if (!state.locked) {
    return;
  }
  if (!state.useDouble) {
    SDL_UnlockTexture(state.texture);
  }
  state.locked = false;
}

void PresentDisplaySurface() {
  if (!state.open) {
    return;
  }
  if (state.locked) {
    UnlockDisplaySurface();
  }
  if (state.useDouble) {
    KeepPresented();
    return;
  }
  SDL_SetRenderDrawColor(state.renderer, 0, 0, 0, 255);
  SDL_RenderClear(state.renderer);
  SDL_RenderCopy(state.renderer, state.texture, nullptr, nullptr);
  SDL_RenderPresent(state.renderer);
}

void PresentDisplayPicture(const void* pixels, int pitch) {
  void* surface = nullptr;
  int surfacePitch = 0;
  if (!LockDisplaySurface(&surface, &surfacePitch)) {
    return;
  }
  const size_t rowBytes = size_t(state.width) * size_t(BytesPerPixel(state.format));
  for (int row = 0; row < state.height; ++row) {
    std::memcpy(static_cast<uint8_t*>(surface) + size_t(row) * size_t(surfacePitch),
                static_cast<const uint8_t*>(pixels) + size_t(row) * size_t(pitch), rowBytes);
  }
  UnlockDisplaySurface();
  PresentDisplaySurface();
}

void UseDisplayDouble(bool on) {
  CloseDisplaySurface();
  state.useDouble = on;
  state.presented = PresentedPicture();
}

void SetDoubleOfferedFormats(uint32_t formats) {
  state.doubleFormats = formats;
}

void FailNextDoubleFullScreen(SurfaceError error) {
  state.doubleFullScreenFailure = error;
}

const PresentedPicture& LastPresentedPicture() {
  return state.presented;
}

}  // namespace plat
