#include "Runtime/BaseClasses/GameObjectUtility.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Utilities/TextUtilities.h"

Component* AddComponentUnchecked(GameObject& gameObject, int classID, std::string* error)
{
    Object* object = Object::CreateInstanceOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr || !Object::IsDerivedFromClassID(object->GetClassID(), Component::kClassID))
    {
        if (object != nullptr)
            DeleteObject(object);
        if (error != nullptr)
            *error = FormatString("Can't add component because the component '%s' can't be produced.",
                                  Object::ClassIDToString(classID).c_str());
        return nullptr;
    }
    Component* component = static_cast<Component*>(object);
    component->ResetToDefaults();
    gameObject.AddComponentInternal(component);
    component->ResetFromOwner();
    return component;
}
