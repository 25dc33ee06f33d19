// Channel step grids of the radio generations and snapping a frequency onto them.
#pragma once

#include "core/data/frequency.h"
#include "core/data/generation.h"

namespace qtr {

struct StepGrids {
  Frequency coarse;  // step flag 1
  Frequency fine;    // step flag 0
};
// Generation 1: 12.5 and 10 kHz; generation 2: 6.25 and 2.5 kHz.
StepGrids StepGridsFor(Generation generation);

struct SnappedFrequency {
  Frequency frequency;
  int flag = 0;  // 1 coarse grid, 0 fine grid
};
// Puts a frequency on a grid of the generation: unchanged with the flag of a grid it lies on (coarse
// first), else on the nearer of the two grid points below it; a tie goes to the fine grid.
SnappedFrequency SnapToStep(Frequency f, Generation generation);

}  // namespace qtr
