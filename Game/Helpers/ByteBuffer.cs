using System;
using System.Collections.Generic;
using System.Text;
using KorvaEngine;

// A growable little-endian writer and a forward reader over one byte sequence, without header or
// padding: the reader must know the order of the values. A read past the end throws
// ArgumentOutOfRangeException and leaves the read position where it was; nothing is invented.
public class ByteBuffer
{
    readonly List<byte> bytes;
    // The last array ToArray handed out, reused while no write has grown the content since.
    byte[] snapshot;
    int readPosition;

    public ByteBuffer()
    {
        bytes = new List<byte>();
    }

    public ByteBuffer(byte[] data)
    {
        if (data == null)
            throw new ArgumentNullException("data");
        bytes = new List<byte>(data);
        snapshot = data;
    }

    public int Length { get { return bytes.Count; } }
    public int ReadPosition { get { return readPosition; } }
    public int Remaining { get { return bytes.Count - readPosition; } }

    public byte[] ToArray()
    {
        if (snapshot == null || snapshot.Length != bytes.Count)
            snapshot = bytes.ToArray();
        return snapshot;
    }

    // ---- writing ----

    public void WriteBool(bool value) { bytes.Add(value ? (byte)1 : (byte)0); }
    public void WriteInt(int value) { AppendLittleEndian(BitConverter.GetBytes(value)); }
    public void WriteFloat(float value) { AppendLittleEndian(BitConverter.GetBytes(value)); }
    public void WriteDouble(double value) { AppendLittleEndian(BitConverter.GetBytes(value)); }

    public void WriteVector2(Vector2 value)
    {
        WriteFloat(value.x);
        WriteFloat(value.y);
    }

    public void WriteVector3(Vector3 value)
    {
        WriteFloat(value.x);
        WriteFloat(value.y);
        WriteFloat(value.z);
    }

    public void WriteQuaternion(Quaternion value)
    {
        WriteFloat(value.x);
        WriteFloat(value.y);
        WriteFloat(value.z);
        WriteFloat(value.w);
    }

    // One byte per character: a character above 255 keeps only its low byte.
    public void WriteString(string value)
    {
        if (value == null)
            value = "";
        WriteInt(value.Length);
        foreach (char c in value)
            bytes.Add(unchecked((byte)c));
    }

    public void WriteBytes(byte[] value)
    {
        if (value == null)
            value = new byte[0];
        WriteInt(value.Length);
        bytes.AddRange(value);
    }

    public void WriteType(Type value)
    {
        WriteString(value != null ? value.FullName : "");
    }

    void AppendLittleEndian(byte[] value)
    {
        if (!BitConverter.IsLittleEndian)
            Array.Reverse(value);
        bytes.AddRange(value);
    }

    // ---- reading ----

    public bool ReadBool()
    {
        byte[] data = Take(1);
        return data[readPosition++] != 0;
    }

    public int ReadInt()
    {
        int value = BitConverter.ToInt32(LittleEndian(4), 0);
        readPosition += 4;
        return value;
    }

    public float ReadFloat()
    {
        float value = BitConverter.ToSingle(LittleEndian(4), 0);
        readPosition += 4;
        return value;
    }

    public double ReadDouble()
    {
        double value = BitConverter.ToDouble(LittleEndian(8), 0);
        readPosition += 8;
        return value;
    }

    public Vector2 ReadVector2()
    {
        Take(8);
        float x = ReadFloat();
        return new Vector2(x, ReadFloat());
    }

    public Vector3 ReadVector3()
    {
        byte[] data = Take(12);
        return ReadVector3At(data, ref readPosition);
    }

    public Quaternion ReadQuaternion()
    {
        byte[] data = Take(16);
        return ReadQuaternionAt(data, ref readPosition);
    }

    // The count comes from the data: it is checked against what is left before anything is
    // allocated for it.
    public string ReadString()
    {
        int start = readPosition;
        int count = ReadCount();
        byte[] data = TakeAfterCount(count, start);
        var text = new StringBuilder(count);
        for (int i = 0; i < count; ++i)
            text.Append((char)data[readPosition++]);
        return text.ToString();
    }

    public byte[] ReadBytes()
    {
        int start = readPosition;
        int count = ReadCount();
        byte[] data = TakeAfterCount(count, start);
        var value = new byte[count];
        Array.Copy(data, readPosition, value, 0, count);
        readPosition += count;
        return value;
    }

    // Looked up among the loaded assemblies only: a name from the data never loads one.
    public Type ReadType()
    {
        string name = ReadString();
        if (name.Length == 0)
            return null;
        foreach (System.Reflection.Assembly assembly in AppDomain.CurrentDomain.GetAssemblies())
        {
            Type found = assembly.GetType(name, false);
            if (found != null)
                return found;
        }
        return null;
    }

    int ReadCount()
    {
        int count = ReadInt();
        if (count < 0)
        {
            readPosition -= 4;
            throw new ArgumentOutOfRangeException("count", "a negative length " + count + " at byte " + readPosition);
        }
        return count;
    }

    byte[] TakeAfterCount(int count, int start)
    {
        if (count > Remaining)
        {
            readPosition = start;
            throw new ArgumentOutOfRangeException("count", "a length of " + count + " at byte " + start + " runs past the end (" + bytes.Count + " bytes)");
        }
        return ToArray();
    }

    // The content when `count` more bytes are there to read.
    byte[] Take(int count)
    {
        if (count > Remaining)
            throw new ArgumentOutOfRangeException("count", "reading " + count + " bytes at byte " + readPosition + " runs past the end (" + bytes.Count + " bytes)");
        return ToArray();
    }

    byte[] LittleEndian(int count)
    {
        byte[] data = Take(count);
        var value = new byte[count];
        Array.Copy(data, readPosition, value, 0, count);
        if (!BitConverter.IsLittleEndian)
            Array.Reverse(value);
        return value;
    }

    // ---- conversions ----

    public static byte[] Vector2ToBytes(Vector2 value)
    {
        var buffer = new ByteBuffer();
        buffer.WriteVector2(value);
        return buffer.ToArray();
    }

    public static byte[] Vector3ToBytes(Vector3 value)
    {
        var buffer = new ByteBuffer();
        buffer.WriteVector3(value);
        return buffer.ToArray();
    }

    public static byte[] QuaternionToBytes(Quaternion value)
    {
        var buffer = new ByteBuffer();
        buffer.WriteQuaternion(value);
        return buffer.ToArray();
    }

    public static Vector3 ReadVector3At(byte[] data, ref int position)
    {
        CheckRange(data, position, 12);
        var value = new Vector3(FloatAt(data, position), FloatAt(data, position + 4), FloatAt(data, position + 8));
        position += 12;
        return value;
    }

    public static Quaternion ReadQuaternionAt(byte[] data, ref int position)
    {
        CheckRange(data, position, 16);
        var value = new Quaternion(FloatAt(data, position), FloatAt(data, position + 4), FloatAt(data, position + 8),
                                   FloatAt(data, position + 12));
        position += 16;
        return value;
    }

    static void CheckRange(byte[] data, int position, int count)
    {
        if (data == null)
            throw new ArgumentNullException("data");
        if (position < 0 || count > data.Length - position)
            throw new ArgumentOutOfRangeException("position", "reading " + count + " bytes at byte " + position + " runs past the end (" + data.Length + " bytes)");
    }

    static float FloatAt(byte[] data, int position)
    {
        if (BitConverter.IsLittleEndian)
            return BitConverter.ToSingle(data, position);
        var value = new byte[4];
        Array.Copy(data, position, value, 0, 4);
        Array.Reverse(value);
        return BitConverter.ToSingle(value, 0);
    }
}
