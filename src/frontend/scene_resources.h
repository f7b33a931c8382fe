#pragma once
// What the logo, menu and settings scenes take in Enter and give back in
// Leave: their JPEG pictures (from a loose file or the picture archive),
// their fonts, their sounds, and the display mode each stores when it is
// left.

#include <cstdint>

#include "media/canvas.h"
#include "media/font_cache.h"

namespace frontend {

// The font files the menus ask for by face name.
inline constexpr const char* ButtonFontFile = "kaptk.ttf";   // "Kaptain Kurk"
inline constexpr const char* PanelFontFile = "painter.ttf";  // "Painter"
inline constexpr const char* ButtonFace = "Kaptain Kurk";
inline constexpr const char* PanelFace = "Painter";

inline constexpr const char* SelectSound = "Dat\\select.wav";
inline constexpr const char* StartSound = "Dat\\start.wav";

// Decodes the JPEG file at a game path into the canvas; the file's bytes are
// let go in every case. False with the media library's error recorded.
bool LoadScenePicture(media::Canvas* picture, const char* path);

// A normal-weight font of `height` (the cell height) for the face, in a
// smooth cache of 128 glyphs. False with the media library's error recorded.
bool OpenSceneFont(media::FontCache* cache, int32_t height, const char* face);
// Lets the cache and its font go; safe when it was never opened.
void CloseSceneFont(media::FontCache* cache);

// Starts a front-end sound and returns at once; a sound that cannot be
// played now is skipped.
void PlaySceneSound(const char* path);

// Stores "WindowedMode": 1 when the display is windowed, else 0.
void StoreDisplayMode();

}  // namespace frontend
