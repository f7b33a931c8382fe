#include "platform/display_surface_state.h"

#include <algorithm>
#include <cstring>

#include "platform/pixel_expand.h"
#include "platform/sdl_window.h"

namespace plat::surface {

namespace {

uint32_t SdlFormat(SurfaceFormat format) {
  switch (format) {
    case SurfaceFormat::Rgb565:
      return SDL_PIXELFORMAT_RGB565;
    case SurfaceFormat::Rgb555:
      return SDL_PIXELFORMAT_RGB555;
    case SurfaceFormat::Xrgb8888:
      // SDL's RGB888 is a 32-bit pixel with an unused top byte, not three packed bytes.
      return SDL_PIXELFORMAT_RGB888;
  }
  return SDL_PIXELFORMAT_RGB565;
}

bool IsXrgb8888(uint32_t sdlFormat) {
  return sdlFormat == SDL_PIXELFORMAT_RGB888 || sdlFormat == SDL_PIXELFORMAT_ARGB8888;
}

uint8_t* FrameRow(int windowRow) {
  // Steps by the framebuffer's own pitch in bytes, since its rows may be longer than the visible
  // pixels.
  return static_cast<uint8_t*>(state.frame->pixels) + size_t(windowRow) * size_t(state.frame->pitch);
}

// The framebuffer's picture back into memory, before the framebuffer goes.
void SaveDirectPicture() {
  if (!state.direct || state.frame == nullptr) {
    return;
  }
  for (int row = 0; row < state.height; ++row) {
    std::memcpy(state.picture.data() + size_t(row) * RowBytes(), FrameRow(row), RowBytes());
  }
  state.direct = false;
}

// The framebuffer of the window as it is now; a new one is laid out, and
// the picture moves into it when it is to be written straight.
bool PrepareFrame() {
  if (state.frame != nullptr && !state.frameStale) {
    return true;
  }
  SDL_Window* const window = MainSdlWindow();
  SDL_Surface* const frame = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  if (frame == nullptr) {
    // With no framebuffer kept, the next call asks for one again.
    state.frame = nullptr;
    return false;
  }
  SaveDirectPicture();
  state.frame = frame;
  state.frameStale = false;
  // A new framebuffer holds none of the picture, so the next draw covers all of it, whatever rows
  // are asked for.
  state.repaint = true;
  state.frame32 = IsXrgb8888(frame->format->format);
  state.layout = LayOutPicture(state.width, state.height, frame->w, frame->h);
  const bool oneToOne = state.layout.x == 0 && state.layout.y == 0 && state.layout.width == state.width &&
                        state.layout.height == state.height;
  // All three must hold before the caller may write into the framebuffer: 32-bit pixels, no offset
  // or scaling, and a picture of the same format. An Rgb565 picture of the window's exact size
  // fails the last and is widened instead.
  if (state.frame32 && oneToOne && state.format == SurfaceFormat::Xrgb8888) {
    for (int row = 0; row < state.height; ++row) {
      std::memcpy(FrameRow(row), state.picture.data() + size_t(row) * RowBytes(), RowBytes());
    }
    state.direct = true;
  }
  return true;
}

// The picture rows [first, end) widened to 32 bits into `out`, rows `pitch`
// pixels apart.
void WidenRows(uint32_t* out, size_t pitch, int first, int end) {
  // Rows keep their index on both sides, so `out` is the place of picture row 0 even when `first`
  // is greater.
  for (int row = first; row < end; ++row) {
    const uint16_t* const in = reinterpret_cast<const uint16_t*>(state.picture.data() + size_t(row) * RowBytes());
    uint32_t* const target = out + size_t(row) * pitch;
    if (state.format == SurfaceFormat::Rgb555) {
      ExpandRow555(target, in, state.width);
    } else {
      ExpandRow565(target, in, state.width);
    }
  }
}

// SDL's own blitter, for framebuffers of a format our rows do not write.
void ConvertWithSdl() {
  // SDL borrows the pixels of state.picture without copying them, so the temporary surface is
  // freed before the vector can change.
  SDL_Surface* const source = SDL_CreateRGBSurfaceWithFormatFrom(
      state.picture.data(), state.width, state.height, 8 * BytesPerPixel(state.format), int(RowBytes()),
      SdlFormat(state.format));
  if (source == nullptr) {
    return;
  }
  SDL_Rect target{state.layout.x, state.layout.y, state.layout.width, state.layout.height};
  SDL_BlitScaled(source, nullptr, state.frame, &target);
  SDL_FreeSurface(source);
  state.path = PresentPath::Converted;
}

// Draws picture rows [first, end) into the framebuffer (all of it on a
// repaint) and says which window rows to send.
void DrawIntoFrame(int first, int end, SDL_Rect* sent) {
  const PictureLayout& layout = state.layout;
  *sent = SDL_Rect{0, 0, state.frame->w, state.frame->h};
  // Later presents leave the bars alone. In direct mode the fill would wipe the only current copy
  // of the picture.
  if (state.repaint && !state.direct) {
    SDL_FillRect(state.frame, nullptr, 0);  // the bars
  }
  if (state.direct) {
    state.path = PresentPath::Direct;
  } else if (!state.frame32) {
    // The blitter converts and scales the whole picture each time, so the whole window is sent.
    ConvertWithSdl();
    return;
  } else if (layout.width == state.width && layout.height == state.height) {
    uint32_t* const origin = reinterpret_cast<uint32_t*>(FrameRow(layout.y)) + layout.x;
    WidenRows(origin, size_t(state.frame->pitch) / 4, first, end);
    state.path = PresentPath::Widened;
  } else {
    const uint32_t* source = reinterpret_cast<const uint32_t*>(state.picture.data());
    if (state.format != SurfaceFormat::Xrgb8888) {
      // The widened rows are kept between presents, so only the changed ones are widened again
      // while the scaler still reads a whole picture. A repaint widens them all, because the
      // buffer may be new or hold an older picture.
      state.wide.resize(size_t(state.width) * size_t(state.height));
      WidenRows(state.wide.data(), size_t(state.width), state.repaint ? 0 : first,
                state.repaint ? state.height : end);
      source = state.wide.data();
    }
    ScaleJob job;
    job.source = source;
    job.sourcePitch = state.width;
    job.sourceWidth = state.width;
    job.sourceHeight = state.height;
    job.target = reinterpret_cast<uint32_t*>(FrameRow(layout.y)) + layout.x;
    // The scaler counts its pitches in pixels, not bytes: a row of 3200 bytes is 800.
    job.targetPitch = state.frame->pitch / 4;
    job.targetWidth = layout.width;
    job.targetHeight = layout.height;
    ScalePicture(job);
    state.path = PresentPath::Scaled;
    // The scaler redraws the whole picture area, not just the changed rows; the bars have not
    // changed and need no sending.
    if (!state.repaint) {
      *sent = SDL_Rect{layout.x, layout.y, layout.width, layout.height};
    }
    return;
  }
  // Picture row 0 lies at window row layout.y: with layout.y at 60, rows [10, 20) go out as window
  // rows [70, 80).
  if (!state.repaint) {
    *sent = SDL_Rect{layout.x, layout.y + first, layout.width, end - first};
  }
}

void SendRows(int first, int end) {
  // This comes before the row check because it may set state.repaint, and then even a call without
  // rows draws everything. SdlResized and SdlExposed rely on that when they pass (0, 0).
  if (!PrepareFrame()) {
    return;
  }
  if (state.repaint) {
    first = 0;
    end = state.height;
  }
  if (first >= end) {
    return;
  }
  SDL_Rect sent;
  DrawIntoFrame(first, end, &sent);
  SDL_UpdateWindowSurfaceRects(MainSdlWindow(), &sent, 1);
  state.repaint = false;
}

// The size the player gave the window, read whenever it is shown as a
// window: as it changes, and before an open restyles or resizes it. Hidden
// (at start-up, or closing) it has no size of the player's, and the one kept
// stands.
void KeepPlayersWindowSize(SDL_Window* window) {
  const uint32_t flags = SDL_GetWindowFlags(window);
  if ((flags & SDL_WINDOW_SHOWN) != 0 && (flags & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS)) == 0) {
    SDL_GetWindowSize(window, &state.windowedWidth, &state.windowedHeight);
  }
}

// The usable area of the screen the window is on (the desktop less its
// panels) and the frame the window manager puts round the window, where it
// says.
struct ScreenRoom {
  SDL_Rect area;
  int top = 0, left = 0, bottom = 0, right = 0;
};

bool RoomForWindow(SDL_Window* window, ScreenRoom* room) {
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
  if (SDL_GetDisplayUsableBounds(display, &room->area) != 0 && SDL_GetDisplayBounds(display, &room->area) != 0) {
    return false;
  }
  if (SDL_GetWindowBordersSize(window, &room->top, &room->left, &room->bottom, &room->right) != 0) {
    room->top = room->left = room->bottom = room->right = 0;
  }
  return room->area.w > 0 && room->area.h > 0;
}

// A window of width x height that runs off the room shrinks to the largest
// of the picture's shape that fits (the picture then fills it without bars);
// one that fits keeps its size. True when it shrank.
bool FitToRoom(const ScreenRoom& room, int pictureWidth, int pictureHeight, int* width, int* height) {
  const int64_t roomWidth = std::max(1, room.area.w - room.left - room.right);
  const int64_t roomHeight = std::max(1, room.area.h - room.top - room.bottom);
  if (*width <= roomWidth && *height <= roomHeight) {
    return false;
  }
  if (roomWidth * pictureHeight <= roomHeight * pictureWidth) {
    *width = int(roomWidth);
    *height = int(std::max<int64_t>(1, roomWidth * pictureHeight / pictureWidth));
  } else {
    *height = int(roomHeight);
    *width = int(std::max<int64_t>(1, roomHeight * pictureWidth / pictureHeight));
  }
  return true;
}

// The window's top-left corner that centres it, frame and all, in the room;
// never above or left of the room.
void CentreInRoom(SDL_Window* window, const ScreenRoom& room, int width, int height) {
  const int outerWidth = width + room.left + room.right;
  const int outerHeight = height + room.top + room.bottom;
  const int x = room.area.x + std::max(0, (room.area.w - outerWidth) / 2) + room.left;
  const int y = room.area.y + std::max(0, (room.area.h - outerHeight) / 2) + room.top;
  SDL_SetWindowPosition(window, x, y);
}

// Windowed at the size the player gave it (the stored one at start-up, the
// picture's before any), fitted to the screen it opens on. It is centred
// when it first shows, when it comes back from full screen and when it had
// to shrink; otherwise it stays where the player put it.
void OpenWindowed(SDL_Window* window, int width, int height, bool wasFullScreen) {
  const bool wasShown = (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0;
  SDL_SetWindowFullscreen(window, 0);
  SDL_SetWindowBordered(window, SDL_TRUE);
  SDL_SetWindowResizable(window, SDL_TRUE);
  SDL_SetWindowMinimumSize(window, std::max(1, width / 4), std::max(1, height / 4));
  int windowWidth = state.windowedWidth > 0 ? state.windowedWidth : width;
  int windowHeight = state.windowedHeight > 0 ? state.windowedHeight : height;
  ScreenRoom room;
  const bool knowsRoom = RoomForWindow(window, &room);
  const bool shrank = knowsRoom && FitToRoom(room, width, height, &windowWidth, &windowHeight);
  SDL_SetWindowSize(window, windowWidth, windowHeight);
  if (shrank) {
    state.windowedWidth = windowWidth;
    state.windowedHeight = windowHeight;
  }
  if (knowsRoom && (!wasShown || wasFullScreen || shrank)) {
    CentreInRoom(window, room, windowWidth, windowHeight);
  } else if (wasFullScreen) {
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
}

SurfaceError OpenReal(int width, int height, bool fullScreen) {
  SDL_Window* const window = MainSdlWindow();
  if (window == nullptr) {
    return SurfaceError::NoWindow;
  }
  // Full screen, or left borderless over the screen by a refused request.
  const bool wasFullScreen = (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS)) != 0;
  KeepPlayersWindowSize(window);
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
    OpenWindowed(window, width, height, wasFullScreen);
  }
  SDL_ShowWindow(window);
  state.frameStale = true;
  if (!PrepareFrame()) {
    return SurfaceError::Framebuffer;
  }
  return SurfaceError::None;
}

uint32_t SdlOfferedFormats() {
  SDL_Window* const window = MainSdlWindow();
  if (window == nullptr) {
    return 0;
  }
  const uint32_t native = SDL_GetWindowPixelFormat(window);
  for (const SurfaceFormat format : {SurfaceFormat::Rgb565, SurfaceFormat::Rgb555}) {
    if (native == SdlFormat(format)) {
      return FormatBit(format);
    }
  }
  return FormatBit(SurfaceFormat::Xrgb8888);
}

bool SdlLockedPixels(void** pixels, int* pitch) {
  // Runs before the test because a new framebuffer can change state.direct.
  PrepareFrame();
  if (!state.direct) {
    return false;
  }
  *pixels = state.frame->pixels;
  *pitch = state.frame->pitch;
  return true;
}

bool SdlWindowSize(int* width, int* height) {
  SDL_Window* const window = MainSdlWindow();
  if (window == nullptr) {
    return false;
  }
  SDL_GetWindowSize(window, width, height);
  return true;
}

void SdlKeepWindowedSize() {
  if (SDL_Window* const window = MainSdlWindow()) {
    KeepPlayersWindowSize(window);
  }
}

// Every size a window takes while shown as one is the size to keep: the one
// it has when the next open restyles it, or when it closes.
void SdlResized() {
  SdlKeepWindowedSize();
  SaveDirectPicture();
  state.frameStale = true;
  if (state.open && !state.locked) {
    SendRows(0, 0);
  }
}

void SdlExposed() {
  if (!state.open || state.locked) {
    return;
  }
  if (state.frame != nullptr && !state.frameStale && !state.repaint) {
    SDL_UpdateWindowSurface(MainSdlWindow());  // the framebuffer still holds the picture
    return;
  }
  // A framebuffer that is stale or not yet drawn is redrawn in full.
  SendRows(0, 0);
}

}  // namespace

const SurfaceBackend SdlSurfaceBackend = {
    SdlOfferedFormats, OpenReal, SdlLockedPixels, SendRows, SdlWindowSize, SdlKeepWindowedSize,
    SdlResized, SdlExposed,
};

}  // namespace plat::surface
