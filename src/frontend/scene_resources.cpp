/*
 * Pairs each resource the front-end scenes take with the way it is given back, and keeps the
 * ownership of font handles in one place.
 */
#include "frontend/scene_resources.h"

#include "media/display.h"
#include "media/jpeg_loader.h"
#include "media/pack_archive.h"
#include "platform/fonts.h"
#include "platform/sound_device.h"
#include "settings/settings_store.h"

namespace frontend {

namespace {

constexpr int32_t NormalWeight = 400;
constexpr int32_t SmoothGlyphs = 16;
constexpr int32_t GlyphSlots = 128;

}  // namespace

bool LoadScenePicture(media::Canvas* picture, const char* path) {
  media::FileBuffer file;
  // Decoding is tried only after the file was read; the result is kept so that the buffer can be
  // released on both paths.
  const bool loaded = media::LoadFileBuffer(&file, path) && LoadJpegCanvas(picture, file.data, file.size);
  media::ReleaseFileBuffer(&file);
  return loaded;
}

bool OpenSceneFont(media::FontCache* cache, int32_t height, const char* face) {
  const plat::FontHandle font = plat::CreateFont(height, NormalWeight, face);
  if (!CreateFontCache(cache, font, SmoothGlyphs, GlyphSlots)) {
    // Without a cache to hold it, the font would have no one left to delete it.
    plat::DeleteFont(font);
    return false;
  }
  return true;
}

void CloseSceneFont(media::FontCache* cache) {
  // The cache keeps a font it was handed but does not own it.
  const plat::FontHandle font = cache->ownsFont ? nullptr : cache->font;
  // The handle is read before this call and deleted after it, so the font outlasts the cache using
  // it.
  ReleaseFontCache(cache);
  plat::DeleteFont(font);
}

void PlaySceneSound(const char* path) {
  plat::PlaySound(path, plat::PlaySoundAsync | plat::PlaySoundNoWait);
}

void StoreDisplayMode() {
  // Stores the mode the display is in, not the one last asked for.
  settings::WriteSettingDword(settings::SettingWindowedMode, media::DisplayState.windowed ? 1 : 0);
}

}  // namespace frontend
