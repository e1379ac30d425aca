#pragma once

#include <QString>

namespace Statistics
{

// The value axis of a chart: a range of whole steps, each step 1, 2 or 5 times a power of ten.
struct AxisScale {
    double min = 0;
    double max = 1;
    double step = 1;
    int decimals = 0; // as many as the step needs: none for whole steps

    int intervals() const;
    // The printf format of the axis labels ("%.1f").
    QString labelFormat() const;
    bool operator==(const AxisScale& other) const = default;
};

// The scale that covers low..high in at most maxIntervals steps, with the smallest such step.
// wholeSteps: the values are counts, so no step is smaller than 1. An empty range (low equal to
// high) still gets one step.
AxisScale NiceScale(double low, double high, bool wholeSteps, int maxIntervals);

} // namespace Statistics
