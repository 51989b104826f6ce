#pragma once

// Claims the class IDs of the texture classes before the class table is filled.
void RegisterGraphicsClasses();
