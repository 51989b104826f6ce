#pragma once
// Test programs, and the players and scripts they start, match fonts in the tests' own font set
// (fonts.conf: the faces scripts/setup.sh installs) with English as the language, so that other
// installed families or the locale change no match.
#include <cstdlib>

inline void UseTestFonts()
{
    setenv("FONTCONFIG_FILE", KORVA_TEST_FONTCONFIG_FILE, 1);
    setenv("FC_LANG", "en", 1);
}
