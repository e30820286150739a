#include "tolerance.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <thread>
#include <utility>

#include "driver_impedance.h"
#include "floating_point_scope.h"
#include "section_parts.h"
#include "units.h"

namespace crossover::analysis {
namespace {

using detail::Part;

constexpr long double kTwoPi = 2.0L * std::numbers::pi_v<long double>;
const Complex kMissing{std::numeric_limits<long double>::quiet_NaN(), std::numeric_limits<long double>::quiet_NaN()};

// SplitMix64 (Steele, Lea and Flood): the n-th output, counting from 1, of the
// generator seeded with `seed`. Counter-based, so any draw costs the same.
std::uint64_t SplitMix64(std::uint64_t seed, std::uint64_t n)
{
    std::uint64_t z = seed + n * 0x9E3779B97F4A7C15u;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

long double Factor(std::uint64_t stream, std::size_t part, const std::optional<long double>& percent)
{
    if (!percent)
        return 1.0L;
    const std::uint64_t x = SplitMix64(stream, part + 1);
    const long double u = std::ldexp(static_cast<long double>(x >> 11), -53);
    return 1.0L + *percent / 100.0L * (2.0L * u - 1.0L);
}

const std::optional<long double>& ToleranceOf(const Tolerances& tolerances, Unit unit)
{
    switch (unit) {
    case Unit::Millihenry: return tolerances.inductorPercent;
    case Unit::Microfarad: return tolerances.capacitorPercent;
    case Unit::Ohm: break;
    }
    return tolerances.resistorPercent;
}

// A network across a driver as SeriesString sums it, held here so that the
// sweep computes its impedance in place of a call. At(1, 0) gives its
// resistance and inductance and At(0, 1) minus its elastance exactly, and At
// is omega · L − perOmega · E, the very arithmetic of Impedance.
struct String {
    long double resistance;
    long double inductance;
    long double elastance;

    explicit String(const detail::SeriesString& string)
        : resistance(string.At(1.0L, 0.0L).real()), inductance(string.At(1.0L, 0.0L).imag()),
          elastance(-string.At(0.0L, 1.0L).imag())
    {
    }

    Complex Impedance(long double omega, long double perOmega) const
    {
        return {resistance, omega * inductance - perOmega * elastance};
    }
};

// Every sample's parts, laid out alike: the sections' parts page by page, and
// each modelled driver's networks.
struct Samples {
    std::size_t partsPerSample = 0;
    std::vector<Part> parts;
    std::size_t stringsPerSample = 0;
    std::vector<String> strings;
};

struct DriverPlan {
    Driver driver;
    std::span<const Complex> own;  // the driver alone at each point
    std::size_t firstString;       // its networks' place among a sample's strings
    std::size_t strings;
};

Samples DrawSamples(const Design& design, const std::vector<detail::PlannedPage>& pages,
                    const std::vector<DriverPlan>& drivers, const ToleranceRequest& request,
                    const std::atomic<bool>* stop)
{
    Samples samples;
    for (const detail::PlannedPage& page : pages)
        for (const detail::PlannedSection& section : page.sections)
            samples.partsPerSample += section.parts.size();
    for (const DriverPlan& driver : drivers)
        samples.stringsPerSample += driver.strings;
    samples.parts.reserve(samples.partsPerSample * request.samples);
    samples.strings.reserve(samples.stringsPerSample * request.samples);

    for (std::size_t s = 0; s < request.samples; ++s) {
        if (stop != nullptr && stop->load(std::memory_order_relaxed))
            throw EToleranceStopped();
        const std::uint64_t stream = SplitMix64(request.seed, s + 1);
        for (const detail::PlannedPage& page : pages)
            for (const detail::PlannedSection& section : page.sections)
                for (std::size_t i = 0; i < section.parts.size(); ++i) {
                    const detail::PlannedPart& part = section.planned[i];
                    const long double factor = Factor(stream, part.draw, ToleranceOf(request.tolerances, part.unit));
                    samples.parts.push_back(
                        detail::PartOf(part.placement, part.unit, part.value * factor, section.parts[i].resistance));
                }
        std::size_t j = kCellCount;
        for (const Driver driver : kDrivers) {
            if (!design.models[driver])
                continue;
            for (CompensationNetwork network : design.models[driver]->compensation) {
                for (CompensationPart& part : network.parts)
                    part.value *= Factor(stream, j++, ToleranceOf(request.tolerances, part.unit));
                samples.strings.emplace_back(detail::SeriesString(network));
            }
        }
    }
    return samples;
}

// What one thread fills: the bands at its share of the points.
class Sweep {
    using Keyed = std::pair<double, std::size_t>;  // a key and its sample

    // One trace's values over the samples, which lie a sample's traces apart.
    struct Column {
        const Complex* first;
        std::size_t stride;
        const Complex& operator[](std::size_t s) const { return first[s * stride]; }
    };

public:
    Sweep(const Design& design, const std::vector<detail::PlannedPage>& pages, const std::vector<DriverPlan>& drivers,
          const Samples& samples, std::size_t sampleCount, std::size_t traces)
        : design_(design), pages_(pages), drivers_(drivers), samples_(samples), count_(sampleCount),
          low_(std::max<std::size_t>(1, (25 * count_ + 999) / 1000) - 1),
          high_(std::max<std::size_t>(1, (975 * count_ + 999) / 1000) - 1), traces_(traces),
          values_(traces * sampleCount), keys_(traces * sampleCount)
    {
        lowHeap_.reserve(low_ + 1);
        highHeap_.reserve(count_ - high_);
        lowKept_.resize(traces);
        highKept_.resize(traces);
        started_.resize(sampleCount);
    }

    // Every sample at point k, then each trace's two percentiles, stored by
    // store(trace, low, high).
    template <typename Store>
    void At(std::size_t k, long double hertz, Store store)
    {
        const long double omega = kTwoPi * hertz;
        const long double perOmega = 1.0L / omega;
        // Compensated() would take each driver's own admittance afresh for every sample.
        for (const DriverPlan& driver : drivers_)
            ownAdmittance_[driver.driver] = detail::Reciprocal(driver.own[k]);
        bool unordered = false;  // some key is NaN
        for (std::size_t s = 0; s < count_; ++s)
            unordered |= Sample(s, omega, perOmega, k);
        for (std::size_t t = 0; t < traces_; ++t) {
            const Column values{&values_[t], traces_};
            column_ = &keys_[t * count_];
            trace_ = t;
            // A sample the arithmetic could not carry has no rank among the
            // others, so the band is unknown there, as the exact value would be.
            if (unordered && std::any_of(column_, column_ + count_, [](double key) { return std::isnan(key); })) {
                store(t, kMissing, kMissing);
                continue;
            }
            const auto [low, high] = PickedBoth(values);
            store(t, values[low], values[high]);
        }
    }

private:
    // Whether some key of the sample is NaN.
    bool Sample(std::size_t s, long double omega, long double perOmega, std::size_t k)
    {
        bool unordered = false;
        const Part* parts = samples_.parts.data() + s * samples_.partsPerSample;
        const String* strings = samples_.strings.data() + s * samples_.stringsPerSample;
        std::size_t trace = 0;
        Complex* values = &values_[s * traces_];
        const auto put = [&](Complex value) {
            values[trace] = value;
            const double key = static_cast<double>(std::norm(value));
            keys_[trace++ * count_ + s] = key;
            unordered |= key != key;
        };

        ByDriver<Complex> loads;
        for (const Driver driver : kDrivers)
            loads[driver] = Complex(design_.impedance[driver], 0.0L);
        for (const DriverPlan& driver : drivers_) {
            if (driver.strings == 0) {
                loads[driver.driver] = driver.own[k];
                continue;
            }
            Complex admittance = ownAdmittance_[driver.driver];
            for (std::size_t i = 0; i < driver.strings; ++i)
                admittance += detail::Reciprocal(strings[driver.firstString + i].Impedance(omega, perOmega));
            loads[driver.driver] = detail::Reciprocal(admittance);
        }

        for (const detail::PlannedPage& page : pages_) {
            Complex outputs = 0.0L;
            Complex admittance = 0.0L;
            for (const detail::PlannedSection& section : page.sections) {
                const detail::PortResponse port =
                    detail::Cascade(std::span(parts, section.parts.size()), loads[section.driver], omega, perOmega);
                parts += section.parts.size();
                put(port.gain);
                put(detail::Reciprocal(port.inputAdmittance));
                outputs += section.inverted ? -port.gain : port.gain;
                admittance += port.inputAdmittance;
            }
            put(outputs);
            put(detail::Reciprocal(admittance));
        }
        for (const DriverPlan& driver : drivers_)
            put(loads[driver.driver]);
        return unordered;
    }

    const Design& design_;
    const std::vector<detail::PlannedPage>& pages_;
    const std::vector<DriverPlan>& drivers_;
    const Samples& samples_;
    std::size_t count_;
    // The samples at the percentiles' ranks by norm, found from the norms
    // rounded to double, which the processor compares far faster than the
    // exact ones: rounding keeps their order, so only the
    // samples whose keys equal the one at that rank need their exact norms,
    // rarely more than one. Precondition: no key is NaN.
    std::pair<std::size_t, std::size_t> PickedBoth(Column values)
    {
        return {Picked(values, low_, false, lowHeap_, lowKept_[trace_], std::greater<double>()),
                Picked(values, count_ - 1 - high_, true, highHeap_, highKept_[trace_], std::less<double>())};
    }

    // A heap keeps the rank + 1 foremost keys with their samples, its top the
    // one that comes `after` the others. A key left out equal to the final top
    // was equal to the top when it was left out, as the top only moves forward,
    // so remembering the last such key, and the last top pushed out, finds
    // every tie without a second pass.
    //
    // The heap starts from the samples it kept at this thread's previous
    // point, most of which stay among the foremost at the next, so few keys
    // replace its top; the result depends on the keys alone.
    template <typename After>
    std::size_t Picked(Column values, std::size_t rank, bool descending, std::vector<Keyed>& heap,
                       std::vector<std::size_t>& kept, After after)
    {
        if (kept.empty())
            for (std::size_t s = 0; s <= rank; ++s)
                kept.push_back(s);
        heap.clear();
        for (const std::size_t s : kept) {
            heap.emplace_back(column_[s], s);
            started_[s] = 1;
        }
        std::make_heap(heap.begin(), heap.end(), [after](const Keyed& a, const Keyed& b) { return after(b.first, a.first); });
        double top = heap.front().first;
        double equalLeftOut = std::numeric_limits<double>::quiet_NaN();
        double pushedOut = equalLeftOut;
        // A sample the heap started with, when met again, is in it or was
        // pushed out as its top.
        for (std::size_t s = 0; s < count_; ++s) {
            const double key = column_[s];
            if (after(key, top) || started_[s])
                continue;
            if (key == top) {
                equalLeftOut = key;
            } else {
                pushedOut = top;
                top = ReplaceTop(heap, {key, s}, after);
            }
        }
        for (const std::size_t s : kept)
            started_[s] = 0;
        std::size_t equal = 0;
        for (std::size_t i = 0; i < heap.size(); ++i) {
            kept[i] = heap[i].second;
            equal += heap[i].first == top;
        }
        if (equal == 1 && equalLeftOut != top && pushedOut != top)
            return heap.front().second;
        return AmongTies(values, rank, descending, top);
    }

    // Puts `item` in place of the top of a heap whose top comes `after` every
    // other key, and gives the new top: one walk down, where popping and
    // pushing would take two.
    template <typename After>
    static double ReplaceTop(std::vector<Keyed>& heap, Keyed item, After after)
    {
        const std::size_t size = heap.size();
        std::size_t at = 0;
        for (std::size_t child = 1; child < size; child = 2 * at + 1) {
            if (child + 1 < size && after(heap[child + 1].first, heap[child].first))
                ++child;
            if (!after(heap[child].first, item.first))
                break;
            heap[at] = heap[child];
            at = child;
        }
        heap[at] = item;
        return heap.front().first;
    }

    // The sample at `rank` when several share its key: their exact norms decide.
    std::size_t AmongTies(Column values, std::size_t rank, bool descending, double key)
    {
        std::size_t ahead = 0;
        ties_.clear();
        for (std::size_t s = 0; s < count_; ++s) {
            if (descending ? column_[s] > key : column_[s] < key)
                ++ahead;
            else if (column_[s] == key)
                ties_.push_back(s);
        }
        const auto exact = [&](std::size_t a, std::size_t b) {
            const long double na = std::norm(values[a]), nb = std::norm(values[b]);
            return (descending ? na > nb : na < nb) || (na == nb && a < b);
        };
        const auto nth = ties_.begin() + static_cast<std::ptrdiff_t>(rank - ahead);
        std::nth_element(ties_.begin(), nth, ties_.end(), exact);
        return *nth;
    }

    std::size_t low_, high_;        // the percentiles' 0-based ranks, ascending
    std::size_t traces_;
    std::vector<Complex> values_;  // sample by sample, trace by trace
    const double* column_ = nullptr;  // the keys of the trace being picked
    std::size_t trace_ = 0;           // and its number
    // The samples each trace's heaps held at the previous point.
    std::vector<std::vector<std::size_t>> lowKept_, highKept_;
    std::vector<unsigned char> started_;  // in the heap as it started
    std::vector<double> keys_;  // the norms rounded to double, trace by trace
    std::vector<Keyed> lowHeap_, highHeap_;
    std::vector<std::size_t> ties_;
    ByDriver<Complex> ownAdmittance_;  // at the point being swept
};

}  // namespace

ToleranceBands AnalyseTolerances(const Design& design, std::span<const long double> frequencies,
                                 const std::optional<Inversion>& inversion, const ToleranceRequest& request,
                                 const std::atomic<bool>* stop)
{
    const FloatingPointScope scope;
    const Response exact = AnalyseResponse(design, frequencies, inversion);
    const std::vector<detail::PlannedPage> pages = detail::PlanSections(design, exact);
    std::vector<DriverPlan> drivers;
    std::size_t strings = 0;
    for (const DriverImpedanceResponse& driver : exact.drivers) {
        const std::size_t count = design.models[driver.driver]->compensation.size();
        drivers.push_back({driver.driver, driver.own.values, strings, count});
        strings += count;
    }
    const Samples samples = DrawSamples(design, pages, drivers, request, stop);

    std::size_t traces = drivers.size();
    for (const detail::PlannedPage& page : pages)
        traces += 2 * page.sections.size() + 2;
    const std::size_t points = frequencies.size();
    const std::size_t size = 2 * traces * points;
    const std::shared_ptr<Complex[]> block(new Complex[size]);

    const auto work = [&](std::size_t first, std::size_t step) {
        const FloatingPointScope threadScope;
        Sweep sweep(design, pages, drivers, samples, request.samples, traces);
        for (std::size_t k = first; k < points; k += step) {
            if (stop != nullptr && stop->load(std::memory_order_relaxed))
                return;
            sweep.At(k, frequencies[k], [&](std::size_t t, Complex low, Complex high) {
                block[2 * t * points + k] = low;
                block[(2 * t + 1) * points + k] = high;
            });
        }
    };
    const std::size_t threads = std::min<std::size_t>(
        std::max<std::size_t>(1, request.threads ? request.threads : std::thread::hardware_concurrency()), points);
    std::vector<std::jthread> helpers;
    for (std::size_t t = 1; t < threads; ++t)
        helpers.emplace_back(work, t, threads);
    work(0, threads);
    helpers.clear();
    if (stop != nullptr && stop->load(std::memory_order_relaxed))
        throw EToleranceStopped();

    std::size_t next = 0;
    const auto band = [&]() {
        const std::span<Complex> low(&block[2 * next * points], points);
        const std::span<Complex> high(&block[(2 * next + 1) * points], points);
        ++next;
        return Band{{low, block}, {high, block}};
    };
    ToleranceBands result{{frequencies.begin(), frequencies.end()}, {}, {}};
    for (const detail::PlannedPage& page : pages) {
        PageBand bands{page.page, page.alignment, {}, {}, {}};
        for (const detail::PlannedSection& section : page.sections) {
            Band gain = band();
            Band input = band();
            bands.sections.push_back({section.section, section.driver, gain, input});
        }
        bands.sum = band();
        bands.load = band();
        result.pages.push_back(std::move(bands));
    }
    for (const DriverPlan& driver : drivers)
        result.drivers.push_back({driver.driver, band()});
    return result;
}

}  // namespace crossover::analysis
