#pragma once

// Claims the class IDs of the font and the text mesh before the engine's class table is
// registered; the font's class initialisation starts FreeType and reads the system's fonts.
void RegisterFontClasses();
