/*
 * Registers a callback for the will-render message that samples the wind over the mesh renderer's
 * world bounds and puts it on that renderer as a property block, so each tree is drawn with its
 * own wind value.
 */
#include "Runtime/Terrain/Tree.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Terrain/WindZone.h"

IMPLEMENT_CLASS(Tree, false)
IMPLEMENT_OBJECT_SERIALIZE(Tree)

namespace
{
void WillRenderObject(Object* receiver, int, MessageData&)
{
    // The unchecked cast holds because the callback is registered under this class's ID.
    static_cast<Tree*>(receiver)->OnWillRenderObject();
}
}

void Tree::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnWillRenderObject, &WillRenderObject, kNoMessageParameter);
}

void Tree::OnWillRenderObject()
{
    GameObject* object = GetGameObjectPtr();
    MeshRenderer* renderer = object != nullptr ? object->QueryComponent<MeshRenderer>() : nullptr;
    if (renderer == nullptr)
        return;
    const Vector4f wind = WindManager::Get().ComputeWindForce(renderer->GetWorldAABB());
    const float values[4] = {wind.x, wind.y, wind.z, wind.w};
    MaterialPropertyBlock block;
    block.AddPropertyVector(FastPropertyName("_Wind"), values);
    renderer->SetPropertyBlock(&block);
}
