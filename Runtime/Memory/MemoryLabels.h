#pragma once

// Every heap block carries a memory label that says what it is for; the memory manager maps
// each label to the allocator that serves it. 0..87 are the named labels, 88 separates them
// from their temporary twins (label n + 89), 177 is the count and never a valid label.

using MemLabelId = int;

// The named labels in number order (0 first).
#define KORVA_MEMORY_LABELS(X)                                                                   \
    X(Default) X(Permanent) X(NewDelete) X(MallocFree) X(Thread) X(PVS) X(Manager)               \
    X(DynamicGeometry) X(VertexData) X(ImmediateGeometry) X(Geometry) X(BatchedGeometry)         \
    X(Particles) X(Texture) X(Shader) X(TextureCache) X(GfxDevice) X(GfxThread) X(Animation)     \
    X(Audio) X(AudioData) X(AudioProcessing) X(FMOD) X(Font) X(Physics) X(Serialization) X(IO)   \
    X(IO2) X(ThreadStack) X(TextAsset) X(GarbageCollector) X(GLib) X(GLibImage) X(Mono)          \
    X(MonoCode) X(BaseObject) X(Resource) X(Renderer) X(Transform) X(File) X(TempOverflow)       \
    X(Network) X(WebCam) X(Profiler) X(MemoryProfiler) X(MemoryProfilerString) X(Skinning)       \
    X(Terrain) X(Shadow) X(STL) X(String) X(StaticString) X(DynamicArray) X(UTF16String)         \
    X(Utility) X(Curl) X(PoolAlloc) X(Navigation) X(AssetServerCache) X(TypeTree)                \
    X(ScriptManager) X(Substance) X(Sprites) X(EditorGui) X(EditorUtility) X(VersionControl)     \
    X(UndoBuffer) X(AssetDatabase) X(PreviewImage) X(FBXImporter) X(WiiDefault1) X(WiiDefault2) \
    X(WiiRVLAux1) X(WiiRVLAux2) X(WiiRenderTexture) X(WiiStrapReminder) X(WiiHBM) X(WiiMovie)    \
    X(WiiInput) X(WiiNand) X(WiiVI) X(WiiSkinning) X(WiiPThreads) X(PS3VideoMemory)             \
    X(PS3RingBuffers) X(PS3RSXBuffers) X(PS3DelayedRelease) X(WinRTTLS)

namespace MemLabelNumbers
{
#define KORVA_MEMORY_LABEL_NUMBER(name) name,
enum : MemLabelId { KORVA_MEMORY_LABELS(KORVA_MEMORY_LABEL_NUMBER) kNamedLabelCount };
#undef KORVA_MEMORY_LABEL_NUMBER
}

inline constexpr MemLabelId kMemLabelSeparator = 88;
inline constexpr MemLabelId kMemTempLabelOffset = 89;
inline constexpr MemLabelId kMemLabelCount = 177;
static_assert(MemLabelNumbers::kNamedLabelCount == kMemLabelSeparator);

// kMemDefault = 0 ... kMemWinRTTLS = 87, and their twins kMemDefaultTemp = 89 ... kMemWinRTTLSTemp = 176.
#define KORVA_MEMORY_LABEL_CONSTANTS(name)                                   \
    inline constexpr MemLabelId kMem##name = MemLabelNumbers::name;          \
    inline constexpr MemLabelId kMem##name##Temp = MemLabelNumbers::name + kMemTempLabelOffset;
KORVA_MEMORY_LABELS(KORVA_MEMORY_LABEL_CONSTANTS)
#undef KORVA_MEMORY_LABEL_CONSTANTS

// The report name of a label ("Default", "MemLabelSeperator", "DefaultTemp"); "Custom" for any
// number outside 0..176.
const char* GetMemLabelName(MemLabelId label);
