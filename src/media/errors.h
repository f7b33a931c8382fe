#pragma once
// The media library's error codes. A failing operation returns false (or
// null) and stores its code in LastError; nothing is shown then. The last
// code of the run is shown in a box when the program ends (ShowLastError).

#include <cstdint>

namespace media {

enum ErrorCode : int32_t {
  ErrorNone = 0,
  ErrorAllocateMemory = 1,
  ErrorOpenFile = 2,
  ErrorOpenPack = 3,
  ErrorLoadFile = 4,
  ErrorReadFile = 5,
  ErrorOpenPackFile = 6,
  ErrorReadPackFile = 7,
  ErrorCreateDirectDraw = 8,
  ErrorSetDisplayMode = 9,
  ErrorCreateSurface = 10,
  ErrorAttachSurface = 11,
  ErrorSetClipper = 12,
  ErrorCreateClipper = 13,
  ErrorClipperWindow = 14,
  ErrorCreateImage = 15,
  ErrorLoadImage = 16,
  ErrorCreateChar = 17,
  ErrorCreateFont = 18,
  ErrorBlitToGdi = 19,
  ErrorUnknown = 20,
};

inline constexpr int ErrorCount = 21;

// The most recent failure of the run; 0 at start and never set back.
extern int32_t LastError;
extern const char* const ErrorTexts[ErrorCount];

// A box titled "Error" with the text of LastError; nothing when it is 0. A
// code outside the table shows "Unknown error".
void ShowLastError();

}  // namespace media
