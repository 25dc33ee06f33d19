#include "core/data/steps.h"

#include <cmath>
#include <cstdlib>

#include "core/data/codecs.h"

namespace qtr {

namespace {

bool IsWholeMultiple(double khz, double step) {
  std::string q = FormatDouble("%9.5f", khz / step);
  return q.size() >= 5 && q.compare(q.size() - 5, 5, "00000") == 0;
}

}  // namespace

StepGrids StepGridsFor(int generation) { return generation == 1 ? StepGrids{12.5, 10.0} : StepGrids{6.25, 2.5}; }

double SnappedFrequency::mhz() const { return ParseDouble(text); }

SnappedFrequency SnapToStep(double mhz, int generation) {
  StepGrids g = StepGridsFor(generation);
  double f = mhz * 1000.0;
  if (IsWholeMultiple(f, g.coarseKHz)) return {FormatDouble("%9.5f", f / 1000.0), 1};
  if (IsWholeMultiple(f, g.fineKHz)) return {FormatDouble("%9.5f", f / 1000.0), 0};
  double a = g.coarseKHz * std::trunc(f / g.coarseKHz);
  double b = g.fineKHz * std::trunc(f / g.fineKHz);
  if (std::fabs(b - f) > std::fabs(a - f)) return {FormatDouble("%9.5f", a / 1000.0), 1};
  return {FormatDouble("%9.5f", b / 1000.0), 0};
}

SnappedFrequency SnapToStep(const std::string& mhzText, int generation) {
  return SnapToStep(ParseDouble(mhzText), generation);
}

}  // namespace qtr
