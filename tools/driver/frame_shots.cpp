/*
 * Turns a frame choice given as text into a FrameList, readies the output folder and saves the
 * last presented picture as PNG. ParseFrameList fills the list that Contains answers from, and
 * FramePath names the file for a tick. WritePresentedPicture converts the picture from its own
 * pixel format to packed RGB and hands the rows to WriteRgbPng. FramesNotTaken compares the list
 * with the ticks that did get a picture, so it belongs after the session's last tick. The steps
 * that can fail return false and put the reason in `error`.
 */
#include "frame_shots.h"

#include "platform/display_surface.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// from_chars takes no sign or leading blank for an unsigned value and reports overflow as a
// failure, so "50" passes while "+50", " 50" and "" do not. "50x" yields 50 but stops before
// `last`, which the end test refuses; "0" falls to the value test.
bool ParseTick(const std::string& text, uint64_t& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  const auto [end, failure] = std::from_chars(first, last, value);
  return failure == std::errc() && end == last && end != first && value > 0;
}

// One pixel of the presented picture as red, green and blue, each 0..255.
void PixelToRgb(const uint8_t* pixel, plat::SurfaceFormat format, uint8_t* rgb) {
  switch (format) {
    case plat::SurfaceFormat::Xrgb8888: {
      const uint32_t p = pixel[0] | pixel[1] << 8 | pixel[2] << 16 | pixel[3] << 24;
      rgb[0] = static_cast<uint8_t>(p >> 16);
      rgb[1] = static_cast<uint8_t>(p >> 8);
      rgb[2] = static_cast<uint8_t>(p);
      break;
    }
    case plat::SurfaceFormat::Rgb565: {
      const uint32_t p = pixel[0] | pixel[1] << 8;
      const uint32_t r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
      // Repeating the top bits in the freed low bits stretches 5 or 6 bits over the full 0..255:
      // 31 becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132. A shift alone would leave full
      // white at 248.
      rgb[0] = static_cast<uint8_t>(r << 3 | r >> 2);
      rgb[1] = static_cast<uint8_t>(g << 2 | g >> 4);
      rgb[2] = static_cast<uint8_t>(b << 3 | b >> 2);
      break;
    }
    case plat::SurfaceFormat::Rgb555: {
      const uint32_t p = pixel[0] | pixel[1] << 8;
      const uint32_t r = (p >> 10) & 0x1F, g = (p >> 5) & 0x1F, b = p & 0x1F;
      rgb[0] = static_cast<uint8_t>(r << 3 | r >> 2);
      rgb[1] = static_cast<uint8_t>(g << 3 | g >> 2);
      rgb[2] = static_cast<uint8_t>(b << 3 | b >> 2);
      break;
    }
  }
}

}  // namespace

bool FrameList::Contains(uint64_t tick) const {
  // The zero test has to stay first, because a remainder by zero is undefined.
  if (every != 0 && tick % every == 0) {
    return true;
  }
  // Relies on `ticks` being sorted, as ParseFrameList leaves it.
  return std::binary_search(ticks.begin(), ticks.end(), tick);
}

bool ParseFrameList(const std::string& text, FrameList& list, std::string& error) {
  list = FrameList();
  const std::string everyPrefix = "every:";
  if (text.compare(0, everyPrefix.size(), everyPrefix) == 0) {
    if (!ParseTick(text.substr(everyPrefix.size()), list.every)) {
      error = "bad frame period in " + text;
      return false;
    }
    return true;
  }
  size_t start = 0;
  // The bound is <= so that an empty last piece is still parsed and refused. "100,200" takes 100,
  // moves start to 4, takes 200, and ends with start at 8, past size 7. "100," comes back with
  // start 4 equal to size 4, and its empty piece fails, as does an empty text.
  while (start <= text.size()) {
    const size_t comma = std::min(text.find(',', start), text.size());
    uint64_t tick = 0;
    if (!ParseTick(text.substr(start, comma - start), tick)) {
      error = "bad frame list " + text;
      return false;
    }
    list.ticks.push_back(tick);
    start = comma + 1;
  }
  std::sort(list.ticks.begin(), list.ticks.end());
  // unique drops only neighbouring repeats, so the sort must come before it.
  list.ticks.erase(std::unique(list.ticks.begin(), list.ticks.end()), list.ticks.end());
  return true;
}

bool PrepareFrameFolder(const std::string& folder, std::string& error) {
  std::error_code failure;
  std::filesystem::create_directories(folder, failure);
  // The outcome is judged by whether the folder exists now, not by `failure`, which only adds its
  // message to the reason.
  if (!std::filesystem::is_directory(folder)) {
    error = "--out " + folder + " is not a folder" + (failure ? ": " + failure.message() : std::string());
    return false;
  }
  // A file made and removed again: the folder takes pictures.
  const std::string probe = folder + "/.nibble-driver-probe-" + std::to_string(::getpid());
  // O_EXCL refuses a name that already exists, so the unlink below removes a file made here and
  // not somebody else's.
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "cannot write into the frame folder " + folder + ": " + std::strerror(errno);
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

std::string FramesNotTaken(const FrameList& list, const std::vector<uint64_t>& taken, uint64_t lastTick) {
  const std::string ended = "the session ended at step " + std::to_string(lastTick);
  // With every:50 and a session that ended at step 30, this says that step 50 was asked for first.
  // A period leaves list.ticks empty, so one picture is enough to reach the empty result below.
  if (list.every != 0 && taken.empty()) {
    return "no picture taken: every:" + std::to_string(list.every) + " asks for step " +
           std::to_string(list.every) + " first, but " + ended;
  }
  std::string missing;
  for (const uint64_t tick : list.ticks) {
    // `taken` must be ascending for this search.
    if (!std::binary_search(taken.begin(), taken.end(), tick)) {
      missing += (missing.empty() ? "" : ", ") + std::to_string(tick);
    }
  }
  if (missing.empty()) {
    return std::string();
  }
  return "no picture of step " + missing + ": " + ended;
}

std::string FramePath(const std::string& folder, uint64_t tick) {
  char name[40];
  // Six digits keep names in tick order up to 999999; larger ticks just get longer names, and 40
  // bytes hold even a 20-digit one.
  std::snprintf(name, sizeof name, "frame-%06llu.png", static_cast<unsigned long long>(tick));
  return folder + "/" + name;
}

bool WriteRgbPng(const std::string& path, const uint8_t* rgb, int width, int height,
                 std::string& error) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // A libpng error during the writing below jumps back to this setjmp, which then returns non-zero
  // and takes the cleanup path. The null test comes first because png_jmpbuf needs a valid png.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    error = "cannot encode " + path;
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, rgb + static_cast<size_t>(y) * width * 3);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only here, so a full disk can show up first as a failed
  // close.
  if (std::fclose(file) != 0) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

bool WritePresentedPicture(const std::string& path, std::string& error) {
  const plat::PresentedPicture& picture = plat::LastPresentedPicture();
  const int bytesPerPixel = plat::BytesPerPixel(picture.format);
  // The size and pitch tests keep the row reads below inside `bytes`.
  if (picture.presentCount == 0 || picture.width <= 0 || picture.height <= 0 ||
      picture.bytes.size() < static_cast<size_t>(picture.pitch) * picture.height ||
      picture.pitch < picture.width * bytesPerPixel) {
    error = "no picture has been shown yet";
    return false;
  }
  std::vector<uint8_t> rgb(static_cast<size_t>(picture.width) * picture.height * 3);
  for (int y = 0; y < picture.height; ++y) {
    // Source rows are `pitch` bytes apart, which may exceed width * bytesPerPixel, while the RGB
    // rows are packed at width * 3.
    const uint8_t* row = picture.bytes.data() + static_cast<size_t>(y) * picture.pitch;
    for (int x = 0; x < picture.width; ++x) {
      PixelToRgb(row + x * bytesPerPixel, picture.format,
                 &rgb[(static_cast<size_t>(y) * picture.width + x) * 3]);
    }
  }
  return WriteRgbPng(path, rgb.data(), picture.width, picture.height, error);
}
