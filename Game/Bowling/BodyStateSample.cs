using System;
using KorvaEngine;

// One recorded state of a rigid body. Its byte form, 56 bytes: the tick as an int, then position,
// rotation, velocity and angular velocity in the byte buffer's encodings.
public class BodyStateSample
{
    public const int ByteSize = 56;
    public const float MaxMagnitude = 1e9f;

    public int Step;
    public Vector3 Position;
    public Quaternion Rotation;
    public Vector3 Velocity;
    public Vector3 AngularVelocity;

    public BodyStateSample(int step, Vector3 position, Quaternion rotation, Vector3 velocity, Vector3 angularVelocity)
    {
        Step = step;
        Position = position;
        Rotation = rotation;
        Velocity = velocity;
        AngularVelocity = angularVelocity;
    }

    // Bytes of another length are no sample: ArgumentException, rather than a sample read from
    // part of them.
    public BodyStateSample(byte[] data)
    {
        if (data == null || data.Length != ByteSize)
            throw new ArgumentException("a body state is " + ByteSize + " bytes, not " + (data == null ? 0 : data.Length));
        var buffer = new ByteBuffer(data);
        Step = buffer.ReadInt();
        Position = buffer.ReadVector3();
        Rotation = buffer.ReadQuaternion();
        Velocity = buffer.ReadVector3();
        AngularVelocity = buffer.ReadVector3();
    }

    public byte[] ToBytes()
    {
        var buffer = new ByteBuffer();
        buffer.WriteInt(Step);
        buffer.WriteVector3(Position);
        buffer.WriteQuaternion(Rotation);
        buffer.WriteVector3(Velocity);
        buffer.WriteVector3(AngularVelocity);
        return buffer.ToArray();
    }

    // A state a body can take: every value a number within MaxMagnitude (the replay's blends stay
    // finite), and a rotation of about unit length (the blend of two is normalised).
    public bool IsSound()
    {
        float length = Rotation.x * Rotation.x + Rotation.y * Rotation.y + Rotation.z * Rotation.z + Rotation.w * Rotation.w;
        if (!(length > 0.25f && length < 4f))
            return false;
        float[] values =
        {
            Position.x, Position.y, Position.z, Rotation.x, Rotation.y, Rotation.z, Rotation.w, Velocity.x, Velocity.y, Velocity.z,
            AngularVelocity.x, AngularVelocity.y, AngularVelocity.z,
        };
        foreach (float value in values)
        {
            if (!(Math.Abs(value) <= MaxMagnitude))
                return false;
        }
        return true;
    }

    // The engine's equality of vectors and rotations in all four quantities.
    public bool SameState(Vector3 position, Quaternion rotation, Vector3 velocity, Vector3 angularVelocity)
    {
        return Position == position && Rotation == rotation && Velocity == velocity && AngularVelocity == angularVelocity;
    }
}
