#!/usr/bin/env python3
# Stored bytes of a small mesh written from the format's description, independently of the
# engine: "Tri", three positions, one triangle submesh, no compression. Prints C++ hex.
import struct

def pad(b):
    return b + b'\0' * (-len(b) % 4)

def string(s):
    return pad(struct.pack('<i', len(s)) + s.encode())

out = string('Tri')
aabb = struct.pack('<6f', 0.5, 0.5, 0, 0.5, 0.5, 0)
out += struct.pack('<i', 1) + struct.pack('<IIiII', 0, 3, 0, 0, 3) + aabb   # m_SubMeshes
out += struct.pack('<i', 0)                                                  # m_Shapes
out += struct.pack('<i', 0)                                                  # m_ShapeVertices
out += pad(bytes([0, 0, 1, 0, 0]))                                           # compression, flags
out += pad(struct.pack('<i', 6) + struct.pack('<3H', 0, 1, 2))               # m_IndexBuffer
out += struct.pack('<i', 0) + struct.pack('<i', 0)                           # m_Skin, m_BindPose
channels = [(0, 0, 0, 3)] + [(0, 0, 0, 0)] * 5
streams = [(1, 0, 12, 0, 0)] + [(0, 0, 0, 0, 0)] * 3
vertex_data = struct.pack('<II', 1, 3)
vertex_data += struct.pack('<i', 6) + b''.join(struct.pack('<4B', *c) for c in channels)
vertex_data += struct.pack('<i', 4) + b''.join(struct.pack('<IIBBH', *s) for s in streams)
vertex_data += pad(struct.pack('<I', 36) + struct.pack('<9f', 0, 0, 0, 1, 0, 0, 0, 1, 0))
out += vertex_data
float_vector = struct.pack('<Iffi', 0, 0, 0, 0) + b'\0' * 4
int_vector = struct.pack('<Ii', 0, 0) + b'\0' * 4
out += float_vector * 5 + int_vector * 6                                     # m_CompressedMesh
out += aabb + struct.pack('<i', 0)                                           # m_LocalAABB, m_MeshUsageFlags
for i in range(0, len(out), 16):
    print('    ' + ' '.join('0x%02x,' % b for b in out[i:i + 16]))
