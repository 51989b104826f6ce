#pragma once
// The global graphics settings (manager slot 6): the shaders every build includes. Nothing reads
// the list at run time; it is loaded and saved with the settings. The class's registration
// creates and destroys the render manager.
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"

class GraphicsSettings : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(GraphicsSettings, GlobalGameManager, 30)
    DECLARE_OBJECT_SERIALIZE()

public:
    GraphicsSettings(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    static void InitializeClass();
    static void CleanupClass();

    std::vector<PPtr<Object>> m_AlwaysIncludedShaders;  // Shader objects
};
