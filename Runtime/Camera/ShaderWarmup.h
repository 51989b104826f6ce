#pragma once
// Sets up every variant of every loaded shader once and draws a degenerate triangle with it, so
// that the driver compiles all programs before play instead of during it. Prints one console
// line with the shaders, the combinations drawn and the seconds it took.
void WarmupAllShaders();
