#!/usr/bin/env python3
"""A compiled muscle clip's stored bytes, packed with struct from the stored field order alone.

Line 1 is the stream in hex. Every further line is "FIELD VALUE" for a field a reader checks
(floats printed with repr after rounding to 32 bits, so a reader compares them exactly).
"""
import struct

out = bytearray()
checks = []
counter = [0]


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def floats(n, name=None):
    values = []
    for _ in range(n):
        counter[0] += 1
        values.append(f32(counter[0] * 0.5 + 0.125))
    out.extend(struct.pack("<%df" % n, *values))
    return values


def check(name, value):
    checks.append((name, value))


def xform(name=None):
    v = floats(12)
    if name:
        check(name + ".t.x", v[0])
        check(name + ".q.w", v[7])
        check(name + ".s.w", v[11])


def counted_floats(n):
    out.extend(struct.pack("<i", n))
    return floats(n)


def hand(name):
    xform(name + ".m_GrabX")
    dof = counted_floats(20)
    check(name + ".m_DoFArray[19]", dof[19])
    override, close_open, in_out, grab = floats(4)
    check(name + ".m_Grab", grab)


# m_DeltaPose
xform("m_DeltaPose.m_RootX")
check("m_DeltaPose.m_LookAtPosition.y", floats(4)[1])
check("m_DeltaPose.m_LookAtWeight.w", floats(4)[3])
out.extend(struct.pack("<i", 4))
for g in range(4):
    xform("m_DeltaPose.m_GoalArray[%d].m_X" % g)
    weight_t, weight_r = floats(2)
    check("m_DeltaPose.m_GoalArray[%d].m_WeightR" % g, weight_r)
hand("m_DeltaPose.m_LeftHandPose")
hand("m_DeltaPose.m_RightHandPose")
dof = counted_floats(52)
check("m_DeltaPose.m_DoFArray[0]", dof[0])
check("m_DeltaPose.m_DoFArray[51]", dof[51])
for name in ("m_StartX", "m_LeftFootStartX", "m_RightFootStartX", "m_MotionStartX", "m_MotionStopX"):
    xform(name)
check("m_AverageSpeed.z", floats(4)[2])
# m_Clip: the streamed clip, the dense clip, the binding
words = [0x3F800000, 7, 0xDEADBEEF]
out.extend(struct.pack("<i%dI" % len(words), len(words), *words))
out.extend(struct.pack("<I", 2))
check("m_Clip.m_StreamedClip.data[2]", words[2])
check("m_Clip.m_StreamedClip.curveCount", 2)
out.extend(struct.pack("<iI", 3, 1))
rate, begin = floats(2)
check("m_Clip.m_DenseClip.m_SampleRate", rate)
samples = counted_floats(3)
check("m_Clip.m_DenseClip.m_SampleArray[2]", samples[2])
bindings = [(0, 0x11, 6, 0), (0xBE047A60, 0x22, 6, 1), (0x12345678, 0x33, 5, 2)]
out.extend(struct.pack("<i", len(bindings)))
for b in bindings:
    out.extend(struct.pack("<4I", *b))
check("m_Clip.m_Binding.m_ValueArray[1].m_ID", bindings[1][0])
check("m_Clip.m_Binding.m_ValueArray[2].m_Type", bindings[2][2])
start, stop, orientation, level, cycle, angular = floats(6)
check("m_StopTime", stop)
check("m_AverageAngularSpeed", angular)
indices = [-1] * 134
indices[7], indices[42], indices[133] = 0, 1, 2
out.extend(struct.pack("<i134i", 134, *indices))
check("m_IndexArray[42]", 1)
check("m_IndexArray[133]", 2)
check("m_IndexArray[0]", -1)
out.extend(struct.pack("<i2i", 2, 2, 0))
check("m_AdditionalCurveIndexArray[0]", 2)
out.extend(struct.pack("<i", 1))
delta = floats(2)
check("m_ValueArrayDelta[0].m_Stop", delta[1])
flags = [1, 0, 1, 0, 0, 1, 0, 1, 1]  # mirror, loop blend, orientation, y, xz, keep o, y, xz, feet
out.extend(bytes(flags))
check("m_Mirror", 1)
check("m_KeepOriginalPositionY", 0)
check("m_HeightFromFeet", 1)
while len(out) % 4:
    out.append(0)

print(out.hex())
for name, value in checks:
    print(name, repr(value))
