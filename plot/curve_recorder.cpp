/*
 * Copies the runs of each curve while passing it on, then answers whether a box touches any of
 * them. Crosses knows only the curves drawn before it is called, and nothing clears the kept runs.
 * It leaves the geometry to SegmentCrosses.
 */
#include "curve_recorder.h"

#include <algorithm>

namespace crossover::plot {

void CurveRecorder::Curve(const Runs& runs, const Pen& pen)
{
    to_.Curve(runs, pen);
    for (const std::vector<Point>& run : runs)
        runs_.push_back({run, std::is_sorted(run.begin(), run.end(), [](Point a, Point b) { return a.x < b.x; })});
}

bool CurveRecorder::Crosses(const Box& box) const
{
    for (const auto& [run, ordered] : runs_) {
        // A lone point has no segment, so it is tested as one of zero length.
        if (run.size() == 1 && SegmentCrosses(run[0], run[0], box))
            return true;
        // A curve across frequency runs left to right: only the segments over the box's width can meet it.
        std::size_t first = 1, last = run.size();
        // With x at 0, 10, 20, 30 and a box from 12 to 18, both searches stop at index 2, so only
        // the segment from 10 to 20 is tested. The lower bound of 1 keeps run[i - 1] valid.
        if (ordered) {
            const auto from = std::partition_point(run.begin(), run.end(), [&](Point p) { return p.x < box.left; });
            const auto to = std::partition_point(from, run.end(), [&](Point p) { return p.x <= box.right; });
            first = std::max<std::size_t>(1, static_cast<std::size_t>(from - run.begin()));
            last = std::min(run.size(), static_cast<std::size_t>(to - run.begin()) + 1);
        }
        for (std::size_t i = first; i < last; ++i)
            if (SegmentCrosses(run[i - 1], run[i], box))
                return true;
    }
    return false;
}

// Liang and Barsky's clipping: the part of the line within each pair of edges.
bool SegmentCrosses(Point a, Point b, const Box& box)
{
    if (std::max(a.x, b.x) < box.left || std::min(a.x, b.x) > box.right || std::max(a.y, b.y) < box.top
        || std::min(a.y, b.y) > box.bottom)
        return false;
    double enter = 0, leave = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
    for (int k = 0; k < 4; ++k) {
        // Parallel to this edge: no division, and only the side it lies on matters.
        if (p[k] == 0) {
            if (q[k] < 0)
                return false;
            continue;
        }
        // From (0,0) to (10,10) with x 2 to 6 and y 4 to 8, enter becomes 0.4 and leave 0.6, so
        // they cross.
        const double t = q[k] / p[k];
        if (p[k] < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
        if (enter > leave)
            return false;
    }
    return true;
}

}  // namespace crossover::plot
