#pragma once
// What the processor offers.

// The processor runs the game's pixel arithmetic: on x86 it must report MMX
// through CPUID. Other processors run the same arithmetic in portable code
// (giving the same bytes), so there it is always true.
bool HasMmx();
