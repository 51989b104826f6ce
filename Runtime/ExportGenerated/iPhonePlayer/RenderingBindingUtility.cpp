/*
 * Turns what scripts pass to the rendering calls (names, render buffers, property blocks) into
 * native values, and keeps the one shared record of the last pass set up. Managed records are read
 * in place through casts, so the native structs must keep the managed field order.
 */
#include "Runtime/ExportGenerated/iPhonePlayer/RenderingBindingUtility.h"

#include <string>

#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Graphics/RenderTexture.h"

FastPropertyName ManagedStringToPropertyName(MonoString* name)
{
    if (name == nullptr)
        return FastPropertyName(-1);
    const std::string text = ManagedStringToUtf8(name);
    return FastPropertyName(text.c_str());
}

namespace
{
// The managed MaterialPropertyBlock: the object header, then the block's address.
struct ManagedPropertyBlockRecord
{
    MonoObject header;
    MaterialPropertyBlock* block;
};
}

const char kStaleRenderBufferMessage[] =
    "RenderBuffer is not its RenderTexture's colour or depth buffer as given (the texture was released or destroyed since "
    "the buffer was taken, or a depth buffer was given for colour or the reverse); take the buffer again";

RenderTexture* ResolveRenderBuffer(const ManagedRenderBuffer& buffer, bool asColor, bool& stale)
{
    stale = false;
    if (buffer.renderTextureInstanceID == 0)
        return nullptr;
    RenderTexture* texture = PPtr<RenderTexture>::FromInstanceID(buffer.renderTextureInstanceID).Get();
    // The surface pointer is only wrapped and handed to the texture to judge, never read here.
    const RenderSurfaceHandle surface(static_cast<RenderSurfaceBase*>(buffer.surface));
    // A null result has two meanings: the screen leaves `stale` false, a destroyed texture sets
    // it. Callers must test `stale`, not the pointer alone.
    stale = texture == nullptr || !(asColor ? texture->OwnsColorSurface(surface) : texture->OwnsDepthSurface(surface));
    return texture;
}

LastSetPass& GetLastSetPass()
{
    static LastSetPass lastSetPass;
    return lastSetPass;
}

MaterialPropertyBlock* GetManagedPropertyBlock(MonoObject* block)
{
    return block != nullptr ? reinterpret_cast<ManagedPropertyBlockRecord*>(block)->block : nullptr;
}

void SetManagedPropertyBlock(MonoObject* block, MaterialPropertyBlock* native)
{
    // The block must not be null: unlike the getter, this writes without a test.
    reinterpret_cast<ManagedPropertyBlockRecord*>(block)->block = native;
}
