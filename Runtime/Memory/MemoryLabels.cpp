/*
 * Expands the label list twice around the separator, so each name's index is its label number.
 */
#include "Runtime/Memory/MemoryLabels.h"

namespace
{
#define KORVA_MEMORY_LABEL_NAME(name) #name,
#define KORVA_MEMORY_TEMP_LABEL_NAME(name) #name "Temp",
const char* const kMemLabelNames[kMemLabelCount] = {
    KORVA_MEMORY_LABELS(KORVA_MEMORY_LABEL_NAME)
    "MemLabelSeperator",
    KORVA_MEMORY_LABELS(KORVA_MEMORY_TEMP_LABEL_NAME)
};
#undef KORVA_MEMORY_LABEL_NAME
#undef KORVA_MEMORY_TEMP_LABEL_NAME
}

const char* GetMemLabelName(MemLabelId label)
{
    // 89 gives "DefaultTemp", after 88 names and the separator.
    return label >= 0 && label < kMemLabelCount ? kMemLabelNames[label] : "Custom";
}
