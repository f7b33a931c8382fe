#pragma once
// Rows of the constant-opacity modes, by instruction set. BlitAlpha and
// BlitAlphaKeyed pick the widest the processor has.

#include <cstdint>

// cols pixels of d become BlitAlpha of s over d with the destination weight w;
// with `keyed`, CanvasKey pixels of s leave d as it was.
using AlphaRowProc = void (*)(uint16_t* d, const uint16_t* s, int32_t cols, uint16_t w, bool keyed);

void AlphaRowSse2(uint16_t* d, const uint16_t* s, int32_t cols, uint16_t w, bool keyed);
// Sixteen pixels at a time; the end of a row goes to AlphaRowSse2.
void AlphaRowAvx2(uint16_t* d, const uint16_t* s, int32_t cols, uint16_t w, bool keyed);

// Thirty-two pixels at a time; the end of a row goes to AlphaRowSse2.
void AlphaRowAvx512(uint16_t* d, const uint16_t* s, int32_t cols, uint16_t w, bool keyed);

enum class BlitRows { Sse2, Avx2, Avx512 };

bool ProcessorHas(BlitRows rows);

// The row procedure in use: the widest the processor has, at most `widest`
// (tests lower it to check each set against the plain rules).
AlphaRowProc SelectedAlphaRow();
void LimitBlitRows(BlitRows widest);
