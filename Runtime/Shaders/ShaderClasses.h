#pragma once

// Claims the class IDs of the shader and material assets and the script mapper before the
// class table is filled.
void RegisterShaderClasses();
