#include "statistics/ChartScale.h"

#include <algorithm>
#include <cmath>

namespace Statistics
{

int AxisScale::intervals() const
{
    return int(std::lround((max - min) / step));
}

QString AxisScale::labelFormat() const
{
    return QStringLiteral("%.%1f").arg(decimals);
}

AxisScale NiceScale(double low, double high, bool wholeSteps, int maxIntervals)
{
    maxIntervals = std::max(1, maxIntervals);
    if (!std::isfinite(low) || !std::isfinite(high))
        low = high = 0;
    if (low > high)
        std::swap(low, high);
    if (low == high) {
        // A single value: a step around it, or 0 to 1 for nothing but zeros.
        if (low == 0)
            high = 1;
        else if (low > 0)
            low = 0;
        else
            high = 0;
    }
    const double raw = (high - low) / maxIntervals;
    int exponent = int(std::floor(std::log10(raw)));
    // Rounding both ends out to whole steps adds at most one step, so the search ends within a
    // power of ten or two; the bound keeps it finite for any input.
    for (int round = 0; round < 40; ++round, ++exponent) {
        for (const int mantissa : {1, 2, 5}) {
            double step = mantissa * std::pow(10.0, exponent);
            int decimals = std::max(0, -exponent);
            if (wholeSteps && step < 1) {
                step = 1;
                decimals = 0;
            }
            // A tolerance keeps a value that already sits on a step (4.5 of 0.5) from adding one.
            const double first = std::floor(low / step + 1e-9) * step;
            const double last = std::ceil(high / step - 1e-9) * step;
            if ((last - first) / step <= maxIntervals + 1e-9) {
                AxisScale scale;
                // Steps of decimal fractions print and compare cleanly once rounded to them.
                const double unit = std::pow(10.0, decimals);
                scale.min = std::round(first * unit) / unit;
                scale.max = std::round(last * unit) / unit;
                // No "-0" label.
                if (scale.min == 0)
                    scale.min = 0;
                if (scale.max == 0)
                    scale.max = 0;
                scale.step = std::round(step * unit) / unit;
                scale.decimals = decimals;
                return scale;
            }
        }
    }
    return {};
}

} // namespace Statistics
