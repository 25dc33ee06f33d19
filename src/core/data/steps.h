// Channel step grids of the radio generations and snapping a frequency onto them.
#pragma once

#include <string>

namespace qtr {

struct StepGrids {
  double coarseKHz;  // step flag 1
  double fineKHz;    // step flag 0
};
StepGrids StepGridsFor(int generation);

struct SnappedFrequency {
  std::string text;  // "%9.5f" MHz
  int flag = 0;      // 1 coarse grid, 0 fine grid
  double mhz() const;
};
// Puts a frequency (MHz text) on the nearer grid of the generation; a tie goes to the fine grid.
SnappedFrequency SnapToStep(const std::string& mhzText, int generation);
SnappedFrequency SnapToStep(double mhz, int generation);

}  // namespace qtr
