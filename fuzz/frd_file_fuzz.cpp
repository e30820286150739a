// The frd reader on arbitrary bytes.
#include "measurement_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzMeasurement(data, size, crossover::analysis::MeasurementKind::Pressure);
}
