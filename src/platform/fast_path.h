#pragma once
// Choosing among interchangeable sets of pixel operations (the renderer's
// rows and spans, the game screen's rows, the media's alpha rows): every
// set gives the same bytes, so the one in use is the fastest this processor
// runs, unless a test or a benchmark chose one.
//
// A set is offered by an accessor that gives null where the set is not
// built into this program or the processor cannot run it; last comes a set
// that every processor runs (the portable one, or portable code that is
// faster than it).

#include "platform/processor.h"

#include <array>
#include <cstddef>
#include <initializer_list>

namespace plat {

template <typename Set>
class FastPath {
 public:
  using Offer = const Set* (*)();
  static constexpr size_t MaxOffers = 4;

  // `fastestFirst`: at most MaxOffers accessors, the fastest first.
  constexpr FastPath(std::initializer_list<Offer> fastestFirst, const Set& everywhere)
      : everywhere(everywhere) {
    for (const Offer offer : fastestFirst) {
      if (count < MaxOffers) {
        offers[count++] = offer;
      }
    }
  }

  // The first set offered, or the one every processor runs.
  const Set& Fastest() const {
    for (size_t i = 0; i < count; ++i) {
      if (const Set* set = offers[i]()) {
        return *set;
      }
    }
    return everywhere;
  }

  // The chosen set, else the fastest (found at the first call and kept).
  const Set& Current() {
    if (chosen == nullptr) {
      chosen = &Fastest();
    }
    return *chosen;
  }

  void Use(const Set& set) { chosen = &set; }

 private:
  std::array<Offer, MaxOffers> offers{};
  size_t count = 0;
  const Set& everywhere;
  const Set* chosen = nullptr;
};

// How the accessor of a set built into this program answers: the set when
// this processor runs the instructions it is written in, else null.
template <typename Set>
const Set* OfferFor(InstructionSet needs, const Set& set) {
  return ProcessorRuns(needs) ? &set : nullptr;
}

}  // namespace plat
