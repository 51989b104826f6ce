using System;
using System.Net;

namespace KorvaNet
{
    // The read and write operation per value type that generated remote-call code uses. Each
    // read sets its output to the type's empty value, then returns the message read's result.
    public static class Marshaler
    {
        public static void WriteByte(Message msg, byte value) { msg.WriteByte(value); }
        public static bool ReadByte(Message msg, out byte value) { return msg.ReadByte(out value); }

        public static void WriteSByte(Message msg, sbyte value) { msg.WriteSByte(value); }
        public static bool ReadSByte(Message msg, out sbyte value) { return msg.ReadSByte(out value); }

        public static void WriteInt16(Message msg, short value) { msg.WriteInt16(value); }
        public static bool ReadInt16(Message msg, out short value) { return msg.ReadInt16(out value); }

        public static void WriteUInt16(Message msg, ushort value) { msg.WriteUInt16(value); }
        public static bool ReadUInt16(Message msg, out ushort value) { return msg.ReadUInt16(out value); }

        public static void WriteInt32(Message msg, int value) { msg.WriteInt32(value); }
        public static bool ReadInt32(Message msg, out int value) { return msg.ReadInt32(out value); }

        public static void WriteUInt32(Message msg, uint value) { msg.WriteUInt32(value); }
        public static bool ReadUInt32(Message msg, out uint value) { return msg.ReadUInt32(out value); }

        public static void WriteInt64(Message msg, long value) { msg.WriteInt64(value); }
        public static bool ReadInt64(Message msg, out long value) { return msg.ReadInt64(out value); }

        public static void WriteUInt64(Message msg, ulong value) { msg.WriteUInt64(value); }
        public static bool ReadUInt64(Message msg, out ulong value) { return msg.ReadUInt64(out value); }

        public static void WriteFloat(Message msg, float value) { msg.WriteFloat(value); }
        public static bool ReadFloat(Message msg, out float value) { return msg.ReadFloat(out value); }

        public static void WriteDouble(Message msg, double value) { msg.WriteDouble(value); }
        public static bool ReadDouble(Message msg, out double value) { return msg.ReadDouble(out value); }

        public static void WriteBool(Message msg, bool value) { msg.WriteBool(value); }
        public static bool ReadBool(Message msg, out bool value) { return msg.ReadBool(out value); }

        public static void WriteString(Message msg, string value) { msg.WriteString(value); }
        public static bool ReadString(Message msg, out string value) { return msg.ReadString(out value); }

        public static void WriteHostID(Message msg, HostID value) { msg.WriteHostID(value); }
        public static bool ReadHostID(Message msg, out HostID value) { return msg.ReadHostID(out value); }

        public static void WriteErrorType(Message msg, ErrorType value) { msg.WriteUInt32((uint)value); }

        public static bool ReadErrorType(Message msg, out ErrorType value)
        {
            uint raw;
            bool ok = msg.ReadUInt32(out raw);
            value = (ErrorType)raw;
            return ok;
        }

        public static void WriteFrameNumber(Message msg, FrameNumber value) { msg.WriteInt32((int)value); }

        public static bool ReadFrameNumber(Message msg, out FrameNumber value)
        {
            uint raw;
            bool ok = msg.ReadUInt32(out raw);
            value = (FrameNumber)raw;
            return ok;
        }

        public static void WriteTraceID(Message msg, TraceID value) { msg.WriteByte((byte)value); }

        public static bool ReadTraceID(Message msg, out TraceID value)
        {
            byte raw;
            bool ok = msg.ReadByte(out raw);
            value = (TraceID)raw;
            return ok;
        }

        public static void WriteIPEndPoint(Message msg, IPEndPoint value) { msg.WriteIPEndPoint(value); }
        public static bool ReadIPEndPoint(Message msg, out IPEndPoint value) { return msg.ReadIPEndPoint(out value); }

        public static void WriteByteArray(Message msg, ByteArray value) { msg.WriteByteArray(value); }
        public static bool ReadByteArray(Message msg, out ByteArray value) { return msg.ReadByteArray(out value); }

        public static void WriteHostIdList(Message msg, HostIdList value) { msg.WriteHostIdList(value); }
        public static bool ReadHostIdList(Message msg, out HostIdList value) { return msg.ReadHostIdList(out value); }

        public static void WriteGuid(Message msg, Guid value) { msg.WriteGuid(value); }
        public static bool ReadGuid(Message msg, out Guid value) { return msg.ReadGuid(out value); }

        public static void WriteNamedAddrPort(Message msg, NamedAddrPort value) { msg.WriteNamedAddrPort(value); }
        public static bool ReadNamedAddrPort(Message msg, out NamedAddrPort value) { return msg.ReadNamedAddrPort(out value); }
    }
}
