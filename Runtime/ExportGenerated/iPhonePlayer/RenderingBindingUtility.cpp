#include "Runtime/ExportGenerated/iPhonePlayer/RenderingBindingUtility.h"

#include <string>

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
    reinterpret_cast<ManagedPropertyBlockRecord*>(block)->block = native;
}
