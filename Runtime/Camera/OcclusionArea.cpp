/*
 * Registers the component, maps the stored field name m_Resolution to m_TargetResolution, and
 * supplies the values of a reset area.
 */
#include "Runtime/Camera/OcclusionArea.h"

#include "Runtime/Serialize/TransferNameConversions.h"

IMPLEMENT_CLASS(OcclusionArea, false)
IMPLEMENT_OBJECT_SERIALIZE(OcclusionArea)

void OcclusionArea::InitializeClass()
{
    RegisterFieldRename("OcclusionArea", "m_Resolution", "m_TargetResolution");
}

void OcclusionArea::ResetToDefaults()
{
    Component::ResetToDefaults();
    // The member initializer gives size zero; the unit box comes from this reset.
    m_Size = Vector3f(1, 1, 1);
    m_Center = Vector3f(0, 0, 0);
    m_TargetResolution = 0;
    m_IsViewVolume = true;
    m_IsTargetVolume = true;
}
