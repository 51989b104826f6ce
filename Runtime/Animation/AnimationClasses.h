#pragma once

// Claims the legacy animation classes' IDs before the class table is built.
void RegisterAnimationClasses();
