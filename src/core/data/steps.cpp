/*
 * Picks a generation's two step grids and moves a frequency onto one of them.
 */
#include "core/data/steps.h"

namespace qtr {

StepGrids StepGridsFor(Generation generation) {
  return generation == Generation::One ? StepGrids{Frequency::Units(1250), Frequency::Units(1000)}
                                       : StepGrids{Frequency::Units(625), Frequency::Units(250)};
}

SnappedFrequency SnapToStep(Frequency f, Generation generation) {
  StepGrids g = StepGridsFor(generation);
  if (f.IsMultipleOf(g.coarse)) return {f, 1};
  if (f.IsMultipleOf(g.fine)) return {f, 0};
  Frequency coarse = f.TruncatedTo(g.coarse), fine = f.TruncatedTo(g.fine);
  auto distance = [&](Frequency to) { return to > f ? to - f : f - to; };
  // Generation 2 at 1900 units: coarse 1875 lies 25 away and fine 1750 lies 150 away, so coarse
  // wins with flag 1; equal distances fall through to fine.
  if (distance(fine) > distance(coarse)) return {coarse, 1};
  return {fine, 0};
}

}  // namespace qtr
