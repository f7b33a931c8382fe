/*
 * Holds the last error code and the texts for the codes, and shows the matching text in a message
 * box on request.
 */
#include "media/errors.h"

#include "platform/message_box.h"

namespace media {

int32_t LastError = ErrorNone;

// Indexed by code, so the order must follow the enum: entry 19 belongs to ErrorBlitToGdi.
const char* const ErrorTexts[ErrorCount] = {
    "No error",
    "Can not allocate memory",
    "Can not open file",
    "Can not open pack",
    "Can not load file",
    "Can not read file",
    "Can not open pack file",
    "Can not read pack file",
    "Can not create DirectDraw",
    "Can not set display mode with DirectDraw",
    "Can not create DirectDrawSurface",
    "Can not attach DirectDrawSurface",
    "Can not set DirectDrawClipper to DirectDrawSurface",
    "Can not create DirectDrawClipper",
    "Can not set window handle to DirectDrawClipper",
    "Can not create image",
    "Can not load image",
    "Can not create char",
    "Can not create font",
    "Can not blit to GDI",
    "Unknown error",
};

void ShowLastError() {
  if (LastError == ErrorNone) {
    return;
  }
  // Keeps the index inside the table: -1 and 21 both become 20.
  const int32_t code = (LastError > 0 && LastError < ErrorCount) ? LastError : ErrorUnknown;
  plat::ShowErrorBox(ErrorTexts[code], "Error");
}

}  // namespace media
