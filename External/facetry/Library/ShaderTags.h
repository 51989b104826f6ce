#pragma once
// Tag names ("Queue", "Transparent", light-mode names) as small integers; case is ignored,
// the name is kept as first registered.
#include <string>

int GetShaderTagID(const std::string& name);
// "<unknown tag>" for an id never given.
const std::string& GetShaderTagName(int id);
// Forgets every tag (shutdown, through CleanupFacetryGlobals); ids start again at 0.
void CleanupShaderTags();
