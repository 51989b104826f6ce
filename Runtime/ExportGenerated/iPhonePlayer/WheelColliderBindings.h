#pragma once

// Whether the managed WheelHit and WheelFrictionCurve lay their fields out as the engine writes
// them (a mismatch is logged).
bool CheckWheelRecordLayouts();
