#pragma once
// What the processor offers: the one place that asks it. The game's pixel
// arithmetic needs MMX; the fast paths of the renderer, the game screen and
// the media blits each need the instruction set they are written in.
//
// On x86 MMX is reported by CPUID, the wider sets as the compiler's runtime
// check reports them (it also asks whether the system saves their
// registers). Other processors run the same arithmetic in portable code
// (giving the same bytes): there MMX counts as present and the x86 sets as
// absent.

namespace plat {

enum class InstructionSet { Mmx, Sse2, Avx2, Avx512bw };

// Asked once a set, then kept.
bool ProcessorRuns(InstructionSet set);

}  // namespace plat
