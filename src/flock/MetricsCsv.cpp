#include "flock/MetricsCsv.h"

std::string MetricsCsvHeader(size_t)
{
    return {};
}

std::string MetricsCsvRow(const MetricsRunInfo&, const FlockMetrics&)
{
    return {};
}
