/*
 * Fits a picture into a window, scales it there and maps window positions back to picture pixels.
 * ComputeScaleTaps reduces each axis to a source index and a weight per target pixel;
 * ScalePicturePlain applies both axes pixel by pixel, while ScaleWithRows hands whole rows to a
 * set of row steps and reuses each scaled source row. ScalePicture tries the AVX2 set first and
 * falls back to the portable one. ScaleWithRows keeps its tables and spare rows in static
 * variables without a lock, so its calls must come one at a time.
 */
#include "platform/picture_scaler.h"

#include "platform/picture_scaler_rows.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {

namespace {

// Rounded a * b / c for positive c.
int64_t RoundedRatio(int64_t a, int64_t b, int64_t c) {
  // Adding half the divisor before the truncating division rounds to nearest when a * b is not
  // negative: 7 * 3 / 4 gives (42 + 4) / 8 = 5.
  return (2 * a * b + c) / (2 * c);
}

int64_t FloorDivide(int64_t a, int64_t b) {
  // C++ division truncates towards zero, so a quotient with a remainder and mixed signs is one too
  // high: -1 / 2 gives 0 and is corrected to -1. Without this, positions just left of or above the
  // picture would land on its pixel 0.
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

uint32_t MixPlain(uint32_t a, uint32_t b, int32_t weight) {
  uint32_t result = 0;
  // Stopping before bit 24 leaves the top byte 0.
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t ca = (a >> shift) & 0xFF;
    const uint32_t cb = (b >> shift) & 0xFF;
    result |= ((ca * uint32_t(64 - weight) + cb * uint32_t(weight) + 32) >> 6) << shift;
  }
  return result;
}

void AcrossPortable(uint32_t* out, const uint32_t* in, const int32_t* firsts, const int32_t* weights, int count,
                    int /*sourceWidth*/) {
  for (int x = 0; x < count; ++x) {
    const int32_t first = firsts[x];
    // Weight 0 must not touch in[first + 1]: for the last source pixel that lies past the row.
    out[x] = weights[x] == 0 ? (in[first] & 0x00FFFFFF) : MixPixel(in[first], in[first + 1], weights[x]);
  }
}

void MixPortable(uint32_t* out, const uint32_t* upper, const uint32_t* lower, int32_t weight, int count) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i keep = _mm_set1_epi16(int16_t(64 - weight));
  const __m128i take = _mm_set1_epi16(int16_t(weight));
  const __m128i half = _mm_set1_epi16(32);
  for (; x + 4 <= count; x += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + x));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + x));
    // Products stay below 32,768, so the low halves are the whole products.
    const __m128i low = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), keep),
                                    _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), take)),
                      half),
        6);
    const __m128i high = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), keep),
                                    _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), take)),
                      half),
        6);
    // The top bytes are mixed along with the colours; they come out 0 because the across step left
    // them 0 in both rows.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(low, high));
  }
#endif
  for (; x < count; ++x) {
    out[x] = MixPixel(upper[x], lower[x], weight);
  }
}

// The fast form with one set of row steps: each source row is scaled across
// once, straight into the first target row that is a plain copy of it where
// there is one (else into a row of its own), and kept there while the target
// rows that need it are made.
void ScaleWithRows(const ScaleJob& job, const ScalerRows& steps) {
  if (job.sourceWidth <= 0 || job.sourceHeight <= 0 || job.targetWidth <= 0 || job.targetHeight <= 0) {
    return;
  }
  // Kept between calls: a window's size changes seldom.
  static std::vector<int32_t> firsts;
  static std::vector<int32_t> weights;
  static std::vector<ScaleTap> down;
  static std::vector<int> copyRowOf;  // per source row: its first plain copy among the target rows, or -1
  static std::vector<uint32_t> spare[2];
  // Zeros cannot match a job that passed the size check above, so the first call builds the
  // tables. Pitches and pointers are not part of the key, since the taps depend on the sizes
  // alone.
  static int tapsFor[4] = {0, 0, 0, 0};
  const int wanted[4] = {job.sourceWidth, job.targetWidth, job.sourceHeight, job.targetHeight};
  if (!std::equal(wanted, wanted + 4, tapsFor)) {
    std::vector<ScaleTap> across(size_t(job.targetWidth));
    ComputeScaleTaps(job.sourceWidth, job.targetWidth, across.data());
    firsts.resize(across.size());
    weights.resize(across.size());
    for (size_t x = 0; x < across.size(); ++x) {
      firsts[x] = across[x].first;
      weights[x] = across[x].weight;
    }
    down.resize(size_t(job.targetHeight));
    ComputeScaleTaps(job.sourceHeight, job.targetHeight, down.data());
    copyRowOf.assign(size_t(job.sourceHeight), -1);
    // Going upwards lets the smallest y write last, so each entry ends as the first plain copy.
    // Two source rows made three give {0, 2}: target row 1 mixes both.
    for (int y = job.targetHeight - 1; y >= 0; --y) {
      if (down[size_t(y)].weight == 0) {
        copyRowOf[size_t(down[size_t(y)].first)] = y;
      }
    }
    std::copy(wanted, wanted + 4, tapsFor);
  }
  for (std::vector<uint32_t>& row : spare) {
    row.resize(size_t(job.targetWidth));
  }
  const auto targetRow = [&job](int y) { return job.target + size_t(y) * size_t(job.targetPitch); };
  // Which source rows are scaled and where; rows are asked for in rising
  // order, so the older one goes when a third is needed.
  int held[2] = {-1, -1};
  const uint32_t* heldAt[2] = {nullptr, nullptr};
  const auto scaledRow = [&](int sourceRow) -> const uint32_t* {
    for (int i = 0; i < 2; ++i) {
      if (held[i] == sourceRow) {
        return heldAt[i];
      }
    }
    // The lower index is replaced, and -1 marks an empty slot. When a mix asks for first + 1, the
    // row at first is therefore the one that stays, and its pointer remains good.
    const int slot = held[0] < held[1] ? 0 : 1;
    const int copyRow = copyRowOf[size_t(sourceRow)];
    // This may fill a target row ahead of its turn. With two rows made three, target row 1 needs
    // source row 1, which is scaled into target row 2 and is already in place when y gets there.
    uint32_t* const into = copyRow >= 0 ? targetRow(copyRow) : spare[slot].data();
    steps.across(into, job.source + size_t(sourceRow) * size_t(job.sourcePitch), firsts.data(), weights.data(),
                 job.targetWidth, job.sourceWidth);
    held[slot] = sourceRow;
    heldAt[slot] = into;
    return into;
  };
  for (int y = 0; y < job.targetHeight; ++y) {
    const ScaleTap row = down[size_t(y)];
    uint32_t* const out = targetRow(y);
    const uint32_t* const upper = scaledRow(row.first);
    if (row.weight != 0) {
      // A weight other than 0 implies that row first + 1 exists, because ComputeScaleTaps clears
      // the weight at the last source row.
      steps.mix(out, upper, scaledRow(row.first + 1), row.weight, job.targetWidth);
    } else if (upper != out) {
      // Reached by further copies of the same source row: at a factor of 3, one row is scaled and
      // two are copied from it.
      std::memcpy(out, upper, size_t(job.targetWidth) * sizeof(uint32_t));
    }
  }
}

}  // namespace

// The extern declaration in the header gives this const external linkage; without it the set would
// be local to this source file.
const ScalerRows PortableScalerRows = {AcrossPortable, MixPortable};

PictureLayout LayOutPicture(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight) {
  PictureLayout layout;
  if (pictureWidth <= 0 || pictureHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) {
    return layout;
  }
  // Compares the two shapes by cross-multiplying in 64 bits, so nothing is rounded. A 640 x 480
  // picture in a 1000 x 1000 window is bound by the width: 1000 x 750, with y = 125.
  if (int64_t(windowWidth) * pictureHeight <= int64_t(windowHeight) * pictureWidth) {
    layout.width = windowWidth;
    layout.height = int(std::max<int64_t>(1, RoundedRatio(windowWidth, pictureHeight, pictureWidth)));
  } else {
    layout.height = windowHeight;
    layout.width = int(std::max<int64_t>(1, RoundedRatio(windowHeight, pictureWidth, pictureHeight)));
  }
  layout.width = std::min(layout.width, windowWidth);
  layout.height = std::min(layout.height, windowHeight);
  // An odd leftover pixel goes to the right or bottom bar.
  layout.x = (windowWidth - layout.width) / 2;
  layout.y = (windowHeight - layout.height) / 2;
  return layout;
}

void WindowToPicture(const PictureLayout& layout, int pictureWidth, int pictureHeight, int x, int y,
                     int* pictureX, int* pictureY) {
  // LayOutPicture returns a zero size for empty input; there is nothing to divide by, so the
  // position passes through unchanged.
  if (layout.width <= 0 || layout.height <= 0) {
    *pictureX = x;
    *pictureY = y;
    return;
  }
  *pictureX = int(FloorDivide(int64_t(x - layout.x) * pictureWidth, layout.width));
  *pictureY = int(FloorDivide(int64_t(y - layout.y) * pictureHeight, layout.height));
}

void ComputeScaleTaps(int sourceSize, int targetSize, ScaleTap* taps) {
  const int64_t s = sourceSize;
  const int64_t t = targetSize;
  for (int64_t i = 0; i < t; ++i) {
    ScaleTap tap;
    // Equal sizes take this branch too and give weight 0 throughout, a plain copy.
    if (t >= s) {
      // Target pixel i covers [i * s, (i + 1) * s) in units of 1 / t source
      // pixels: inside one source pixel, or over the edge into the next.
      const int64_t first = (i * s) / t;
      const int64_t edge = (first + 1) * t;
      const int64_t end = (i + 1) * s;
      tap.first = int32_t(first);
      // The weight is the share of the covered span beyond the edge, rounded to 64ths. For two
      // pixels made three, target pixel 1 covers 2 to 4 with the edge at 3: (1 * 64 + 1) / 2 = 32,
      // half of each.
      tap.weight = end <= edge ? 0 : int32_t(((end - edge) * 64 + s / 2) / s);
    } else {
      // The two source pixels around the target pixel's centre,
      // (i + 1/2) * s / t - 1/2, in units of 1 / (2t).
      const int64_t centre = (2 * i + 1) * s - t;
      const int64_t first = centre / (2 * t);
      tap.first = int32_t(first);
      tap.weight = int32_t(((centre % (2 * t)) * 64 + t) / (2 * t));
    }
    // The last source pixel has no neighbour to mix with. The row steps rely on weight 0 here to
    // stay inside the source.
    if (tap.first >= sourceSize - 1) {
      tap.first = sourceSize - 1;
      tap.weight = 0;
    }
    taps[i] = tap;
  }
}

void ScalePicturePlain(const ScaleJob& job) {
  if (job.sourceWidth <= 0 || job.sourceHeight <= 0 || job.targetWidth <= 0 || job.targetHeight <= 0) {
    return;
  }
  std::vector<ScaleTap> across(size_t(job.targetWidth));
  std::vector<ScaleTap> down(size_t(job.targetHeight));
  ComputeScaleTaps(job.sourceWidth, job.targetWidth, across.data());
  ComputeScaleTaps(job.sourceHeight, job.targetHeight, down.data());
  const auto at = [&job](int column, int row) {
    return job.source[size_t(row) * size_t(job.sourcePitch) + size_t(column)];
  };
  for (int y = 0; y < job.targetHeight; ++y) {
    const ScaleTap row = down[size_t(y)];
    // Both neighbours are read below whatever the weight, so the index is clamped; where the clamp
    // acts, the weight is 0 and the value does not count.
    const int nextRow = std::min(row.first + 1, job.sourceHeight - 1);
    uint32_t* const out = job.target + size_t(y) * size_t(job.targetPitch);
    for (int x = 0; x < job.targetWidth; ++x) {
      const ScaleTap column = across[size_t(x)];
      const int nextColumn = std::min(column.first + 1, job.sourceWidth - 1);
      // Each mix rounds, so the order matters: the row steps also go across first and then down,
      // and the other order could give different bytes.
      const uint32_t upper = MixPlain(at(column.first, row.first), at(nextColumn, row.first), column.weight);
      const uint32_t lower = MixPlain(at(column.first, nextRow), at(nextColumn, nextRow), column.weight);
      out[x] = MixPlain(upper, lower, row.weight);
    }
  }
}

void ScalePicturePortable(const ScaleJob& job) {
  ScaleWithRows(job, PortableScalerRows);
}

bool ScalePictureAvx2(const ScaleJob& job) {
  const ScalerRows* const steps = Avx2ScalerRows();
  // Returns before the target is touched, so the caller can run the same job with another set.
  if (steps == nullptr) {
    return false;
  }
  ScaleWithRows(job, *steps);
  return true;
}

void ScalePicture(const ScaleJob& job) {
  if (!ScalePictureAvx2(job)) {
    ScalePicturePortable(job);
  }
}

}  // namespace plat
