#pragma once

// Seconds on the monotonic clock since the first call.
double GetTimeSinceStartup();
// Processors the system has online (at least 1).
int GetProcessorCount();
