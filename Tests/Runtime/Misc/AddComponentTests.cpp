#include <gtest/gtest.h>

#include <string>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Tests/Runtime/Misc/PlayerTestEnvironment.h"

// A handler of "OnDidAddComponent" may destroy the component just added or its whole game
// object: the add answers null without an error and touches neither again (its reset from the
// owner and second awake would read freed memory).
TEST(AddComponentWithChecks, AnAddWhoseHandlerDestroysTheComponentOrItsGameObjectAnswersNull)
{
    struct Case
    {
        const char* name;
        void (*hook)(Component& added);
        bool gameObjectStays;
    };
    const Case cases[] = {
        {"the component", [](Component& added) { DestroyObjectImmediate(&added); }, true},
        {"the game object", [](Component& added) { DestroyObjectImmediate(added.GetGameObjectPtr()); }, false},
    };
    // The unchecked add (a load's missing Transform) must stop the same way as the checked one.
    for (const bool checked : {true, false})
        for (const Case& c : cases)
        {
            const std::string name = std::string(checked ? "checked, " : "unchecked, ") + c.name;
            GameObject& gameObject = CreateGameObject("Lane", {"Transform"});
            ASSERT_NE(AddComponentUnchecked(gameObject, TracingBehaviour::kClassID, nullptr), nullptr);
            const int gameObjectID = gameObject.GetInstanceID();
            TracingBehaviour::addHook = c.hook;
            std::string error;
            const int meshFilter = Object::StringToClassID("MeshFilter");
            Component* added = checked ? AddComponentWithChecks(gameObject, meshFilter, nullptr, &error)
                                       : AddComponentUnchecked(gameObject, meshFilter, &error);
            TracingBehaviour::addHook = nullptr;
            EXPECT_EQ(added, nullptr) << name;
            EXPECT_EQ(error, "") << name;
            EXPECT_EQ(Object::IDToPointer(gameObjectID) != nullptr, c.gameObjectStays) << name;
            if (c.gameObjectStays)
            {
                EXPECT_EQ(gameObject.GetComponentCount(), 2) << name;
                DestroyObjectImmediate(&gameObject);
            }
            TakeLoopTrace();
        }
}
