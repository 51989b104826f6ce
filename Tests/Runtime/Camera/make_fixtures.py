#!/usr/bin/env python3
"""Writes the stored forms of the rendering components, as hex, from the field layout alone.

Usage: make_fixtures.py camera | meshrenderer | light | rendersettings
References are written as (instance ID, 0): the tests read outside a serialized file.
"""
import struct
import sys


def reference(instance_id=0):
    return struct.pack("<ii", instance_id, 0)


def behaviour(enabled):
    # The game object, the enabled byte, alignment to 4.
    return reference() + struct.pack("<B3x", enabled)


def camera():
    out = behaviour(1)
    out += struct.pack("<I", 2)                        # m_ClearFlags
    out += struct.pack("<4f", 0.25, 0.5, 0.75, 1.0)    # m_BackGroundColor
    out += struct.pack("<4f", 0.5, 0.0, 0.5, 1.0)      # m_NormalizedViewPortRect
    out += struct.pack("<fff", 0.5, 250.0, 45.0)       # near, far, field of view
    out += struct.pack("<?3x", True)                   # orthographic
    out += struct.pack("<ff", 7.5, -5.0)               # orthographic size, m_Depth
    out += struct.pack("<I", 0x00FF00FF)               # m_CullingMask
    out += struct.pack("<i", 1)                        # m_RenderingPath
    out += reference()                                 # m_TargetTexture
    out += struct.pack("<?", True)                     # m_HDR
    return out


def meshrenderer():
    out = reference()                                  # the component's game object
    out += struct.pack("<???B", True, False, True, 3)  # enabled, cast, receive shadows, lightmap index
    out += struct.pack("<4f", 0.5, 0.25, 0.125, 0.0625)
    out += struct.pack("<i", 2) + reference(0) + reference(0)  # m_Materials
    out += struct.pack("<i", 2) + struct.pack("<II", 1, 0)     # m_SubsetIndices
    out += reference()                                 # m_StaticBatchRoot
    out += struct.pack("<?3x", True)                   # m_UseLightProbes
    out += reference()                                 # m_LightProbeAnchor
    return out


def light():
    out = behaviour(1)
    out += struct.pack("<i", 0)                        # m_Type: spot
    out += struct.pack("<4f", 1.0, 0.5, 0.25, 1.0)     # m_Color
    out += struct.pack("<4f", 2.0, 15.0, 40.0, 12.0)   # intensity, range, spot angle, cookie size
    out += struct.pack("<ii4f", 2, 512, 0.75, 0.1, 3.0, 0.5)  # m_Shadows
    out += reference()                                 # m_Cookie
    out += struct.pack("<??2x", True, False)           # m_DrawHalo, m_ActuallyLightmapped
    out += reference()                                 # m_Flare
    out += struct.pack("<iIi", 1, 0xFFFFFFFE, 2)       # render mode, culling mask, lightmapping
    return out


def rendersettings():
    out = struct.pack("<?3x", True)                    # m_Fog
    out += struct.pack("<4f", 0.5, 0.5, 0.5, 1.0)      # m_FogColor
    out += struct.pack("<i", 1)                        # m_FogMode: linear
    out += struct.pack("<fff", 0.02, 10.0, 200.0)      # density, linear start and end
    out += struct.pack("<4f", 0.2, 0.3, 0.4, 1.0)      # m_AmbientLight
    out += reference()                                 # m_SkyboxMaterial
    out += struct.pack("<ff", 0.5, 0.75)               # halo and flare strength
    out += reference() + reference()                   # m_HaloTexture, m_SpotCookie
    return out


KINDS = {"camera": camera, "meshrenderer": meshrenderer, "light": light, "rendersettings": rendersettings}

if __name__ == "__main__":
    if len(sys.argv) != 2 or sys.argv[1] not in KINDS:
        sys.exit(__doc__)
    sys.stdout.write(KINDS[sys.argv[1]]().hex())
