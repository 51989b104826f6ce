#pragma once
// What the rendering API's internal calls share: managed array storage, new arrays of the
// common classes, property names from managed strings and the managed render-buffer record.
#include <cstddef>
#include <cstdint>

#include <mono/metadata/object.h>

#include "External/facetry/Library/FastPropertyName.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/Scripting/ScriptingUtility.h"

class MaterialPropertyBlock;
class RenderTexture;

// The first element of a managed array of T, null for a null array.
template <class T>
T* ManagedArrayElements(MonoArray* array)
{
    return array != nullptr ? reinterpret_cast<T*>(mono_array_addr_with_size(array, int(sizeof(T)), 0)) : nullptr;
}

// A new array of the element class in the current domain.
inline MonoArray* NewManagedArray(MonoClass* elementClass, size_t count)
{
    return mono_array_new(mono_domain_get(), elementClass, count);
}

// A new value-type array holding a copy of the elements.
template <class T>
MonoArray* NewManagedArrayCopy(MonoClass* elementClass, const T* elements, size_t count);

// The property identifier of a name; -1 for null.
FastPropertyName ManagedStringToPropertyName(MonoString* name);

// KorvaEngine.RenderBuffer: the owning render texture's instance ID (0 for the screen) and the
// device's surface.
struct ManagedRenderBuffer
{
    int32_t renderTextureInstanceID;
    void* surface;
};

// The render texture a script's buffer names: null for the screen's (instance ID 0) and for a
// destroyed texture's. `stale` is set when the buffer names a texture that was destroyed, or
// released (and perhaps created again) since the buffer was taken: its surface record is freed
// then and must be neither read nor bound. It is set too when the buffer is not of the kind its
// place asks (a depth buffer for colour, or the reverse): the device would take a record of the
// one type for the other.
RenderTexture* ResolveRenderBuffer(const ManagedRenderBuffer& buffer, bool asColor, bool& stale);
// The error's text for a stale buffer, after the caller's name.
extern const char kStaleRenderBufferMessage[];

// The pass the last Material.SetPass set up: the material's shader and the channels the pass
// draws with. Renderer.Render and the immediate mesh draws draw with it.
struct LastSetPass
{
    int shaderInstanceID = 0;
    ChannelAssigns channels;
};
LastSetPass& GetLastSetPass();

// The native block of a managed MaterialPropertyBlock (its one field); null for a null object
// or one without a block.
MaterialPropertyBlock* GetManagedPropertyBlock(MonoObject* block);
void SetManagedPropertyBlock(MonoObject* block, MaterialPropertyBlock* native);

template <class T>
MonoArray* NewManagedArrayCopy(MonoClass* elementClass, const T* elements, size_t count)
{
    MonoArray* array = NewManagedArray(elementClass, count);
    T* destination = ManagedArrayElements<T>(array);
    for (size_t i = 0; i < count; ++i)
        destination[i] = elements[i];
    return array;
}
