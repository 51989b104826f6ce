#include "Runtime/Shaders/Shader.h"

IMPLEMENT_CLASS(Shader, false)
IMPLEMENT_OBJECT_SERIALIZE(Shader)

// A tab before "SubShader", a tab, a blank and a line feed before the closing brace.
const char kDefaultShaderText[] =
    "Shader \"Default\" {\tSubShader { Tags { \"ForceSupported\" = \"True\" } Pass{ Cull Off SetTexture[_Dummy] "
    "{ constantColor (1,0,1,1) combine constant }}}\t \n}";

namespace
{
// The flags of objects the engine makes for itself.
const int kInternalObjectHideFlags = 13;
const int kDefaultRenderQueue = 2000;

Shader* gDefaultShader = nullptr;
}

Shader::Shader(MemLabelId label, ObjectCreationMode mode) : TextAsset(label, mode)
{
}

Shader::~Shader()
{
    while (ListNode<Material>* node = m_MaterialUsers.front())
        node->RemoveFromList();
    if (gDefaultShader == this)
        gDefaultShader = nullptr;
}

const PropertySheet* Shader::GetDeclaredProperties() const
{
    // Texts are not parsed yet: there is never a parsed shader.
    return nullptr;
}

PropertySheet* Shader::MakeProperties() const
{
    return nullptr;
}

int Shader::GetShaderRenderQueue() const
{
    return kDefaultRenderQueue;
}

Shader* Shader::GetDefault()
{
    if (gDefaultShader == nullptr)
    {
        gDefaultShader = static_cast<Shader*>(Object::CreateInstanceOfClass(kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        if (gDefaultShader == nullptr)
            return nullptr;
        gDefaultShader->ResetToDefaults();
        gDefaultShader->SetHideFlags(kInternalObjectHideFlags);
    }
    return gDefaultShader;
}
