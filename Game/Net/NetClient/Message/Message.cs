using System;
using System.Collections.Generic;
using System.Net;
using System.Runtime.InteropServices;

namespace KorvaNet
{
    // A byte buffer plus a read offset: writers append at the end, readers consume from the read
    // offset. Every integer is little-endian whatever the host. A read that runs out of data or
    // meets a malformed value returns false and never throws, so a truncated or hostile message
    // cannot crash a receiver; a failed fixed-size or scalar read leaves the offset where it was.
    public class Message
    {
        public const int MaxStringLength = 1048576;     // UTF-16 code units
        public const int GuidLength = 16;

        readonly ByteArray m_Buffer;
        int m_ReadOffset;

        public Message()
        {
            m_Buffer = new ByteArray();
            m_Buffer.RaiseMinCapacity(NetConfig.MessageInitialCapacity);
        }

        // Shares the given buffer; nothing is copied.
        public Message(ByteArray buffer)
        {
            if (buffer == null)
                NetException.ThrowArgument("null buffer");
            m_Buffer = buffer;
        }

        public ByteArray Buffer { get { return m_Buffer; } }
        public int Length { get { return m_Buffer.Count; } }
        public int ReadPosition { get { return m_ReadOffset; } }

        int Remaining { get { return m_Buffer.Count - m_ReadOffset; } }

        public void SetLength(int length)
        {
            if (m_ReadOffset > length)
                m_ReadOffset = Math.Max(length, 0);
            m_Buffer.Resize(length);
        }

        public void SetReadPosition(int position)
        {
            if (position < 0 || position > Length)
                NetException.ThrowArgument("read position " + position + " outside a message of " + Length);
            m_ReadOffset = position;
        }

        public bool Skip(int count)
        {
            if (count < 0 || count > Remaining)
                return false;
            m_ReadOffset += count;
            return true;
        }

        public bool HasBytes(int count)
        {
            return count == 0 || (count > 0 && m_Buffer.Storage != null && count <= Remaining);
        }

        // Parses a received block in place: the buffer takes the array without copying.
        public void AdoptStorage(byte[] array, int capacity)
        {
            if (capacity > NetConfig.MessageMaxLength)
                NetException.ThrowArgument("capacity " + capacity + " above the message limit");
            m_Buffer.AdoptStorage(array, capacity);
        }

        public void AppendBytes(byte[] bytes)
        {
            m_Buffer.AddRange(bytes);
        }

        public void AppendBytes(byte[] bytes, int count)
        {
            m_Buffer.AddRange(bytes, count);
        }

        public void AppendByteArrays(IEnumerable<ByteArray> arrays)
        {
            foreach (ByteArray array in arrays)
                if (array.Count > 0)
                    m_Buffer.AddRange(array.Storage, array.Count);
        }

        // Bytes from the read offset to the end, as a new array.
        public byte[] RemainingBytes()
        {
            var bytes = new byte[Remaining];
            if (bytes.Length > 0)
                Array.Copy(m_Buffer.Storage, m_ReadOffset, bytes, 0, bytes.Length);
            return bytes;
        }

        // ---- writing ----

        // Makes room for count bytes at the end; returns the storage and the position to fill.
        byte[] Extend(int count, out int position)
        {
            position = m_Buffer.Count;
            m_Buffer.Resize(position + count);
            return m_Buffer.Storage;
        }

        void WriteLittleEndian(ulong value, int width)
        {
            int position;
            byte[] storage = Extend(width, out position);
            for (int i = 0; i < width; i++)
                storage[position + i] = (byte)(value >> (8 * i));
        }

        public void WriteBool(bool value) { WriteByte(value ? (byte)1 : (byte)0); }
        public void WriteSByte(sbyte value) { WriteByte((byte)value); }

        public void WriteByte(byte value)
        {
            int position;
            byte[] storage = Extend(1, out position);
            storage[position] = value;
        }

        public void WriteInt16(short value) { WriteLittleEndian((ulong)(ushort)value, 2); }
        public void WriteUInt16(ushort value) { WriteLittleEndian(value, 2); }
        public void WriteInt32(int value) { WriteLittleEndian((ulong)(uint)value, 4); }
        public void WriteUInt32(uint value) { WriteLittleEndian(value, 4); }
        public void WriteInt64(long value) { WriteLittleEndian((ulong)value, 8); }
        public void WriteUInt64(ulong value) { WriteLittleEndian(value, 8); }
        public void WriteFloat(float value) { WriteInt32(new FloatBits { Float = value }.Int); }
        public void WriteDouble(double value) { WriteInt64(BitConverter.DoubleToInt64Bits(value)); }
        public void WriteHostID(HostID value) { WriteInt32((int)value); }
        public void WriteRmiID(RmiID value) { WriteUInt16((ushort)value); }

        public void WriteBytes(byte[] bytes)
        {
            if (bytes != null)
                WriteBytes(bytes, bytes.Length);
        }

        public void WriteBytes(byte[] bytes, int count)
        {
            if (bytes == null || bytes.Length == 0 || count <= 0)
                return;
            m_Buffer.AddRange(bytes, count);
        }

        public void WriteScalarInt64(long value)
        {
            int position;
            var scratch = new byte[ScalarCoder.MaxEncodedLength];
            int length = ScalarCoder.EncodeScalar(value, scratch);
            byte[] storage = Extend(length, out position);
            Array.Copy(scratch, 0, storage, position, length);
        }

        public void WriteScalarInt32(int value) { WriteScalarInt64(value); }

        public void WriteString(string value)
        {
            if (value == null)
                value = "";
            if (value.Length > MaxStringLength)
                throw new NetException("string of " + value.Length + " code units is too long to send");
            WriteScalarInt32(value.Length);
            int position;
            byte[] storage = Extend(value.Length * 2, out position);
            // Code unit by code unit, so that unpaired surrogates pass unchanged.
            for (int i = 0; i < value.Length; i++)
            {
                storage[position + 2 * i] = (byte)value[i];
                storage[position + 2 * i + 1] = (byte)(value[i] >> 8);
            }
        }

        public void WriteByteArray(ByteArray value)
        {
            int count = value == null ? 0 : value.Count;
            WriteScalarInt32(count);
            if (count > 0)
                m_Buffer.AddRange(value.Storage, count);
        }

        public void WriteHostIdList(HostIdList list)
        {
            int count = list == null ? 0 : list.Count;
            WriteScalarInt32(count);
            for (int i = 0; i < count; i++)
                WriteHostID(list[i]);
        }

        public void WriteHostIdValueList(GrowableArray<HostIdValuePair> list)
        {
            int count = list == null ? 0 : list.Count;
            WriteScalarInt32(count);
            for (int i = 0; i < count; i++)
            {
                WriteHostID(list[i].Host);
                WriteInt32(list[i].Value);
            }
        }

        public void WriteIPEndPoint(IPEndPoint endPoint)
        {
            byte[] address = endPoint.Address.GetAddressBytes();
            if (address.Length < 4)
                NetException.ThrowArgument("an end point address needs four bytes");
            WriteUInt32((uint)(address[0] | address[1] << 8 | address[2] << 16 | address[3] << 24));
            WriteUInt16((ushort)endPoint.Port);
        }

        public void WriteNamedAddrPort(NamedAddrPort value)
        {
            WriteString(value.Address);
            WriteUInt16(value.Port);
        }

        public void WriteGuid(Guid value)
        {
            WriteBytes(value.ToByteArray());
        }

        public void WriteCompactHeader(CompactHeader header)
        {
            int classA = SizeClass(header.A);
            int classB = SizeClass(header.B);
            int classC = SizeClass(header.C);
            WriteUInt16((ushort)(header.Word | classA << 12 | classB << 10 | classC << 8));
            WriteSized(header.A, classA);
            WriteSized(header.B, classB);
            if (header.A > NetConfig.UdpMtu)
                WriteSized(header.C, classC);
        }

        static int SizeClass(int value)
        {
            if (value >= sbyte.MinValue && value <= sbyte.MaxValue)
                return 0;
            if (value >= short.MinValue && value <= short.MaxValue)
                return 1;
            return 3;
        }

        void WriteSized(int value, int sizeClass)
        {
            switch (sizeClass)
            {
                case 0: WriteSByte((sbyte)value); break;
                case 1: WriteInt16((short)value); break;
                case 3: WriteInt32(value); break;
                default: throw new NetException("compact header size class " + sizeClass);
            }
        }

        // ---- reading ----

        bool ReadLittleEndian(int width, out ulong value)
        {
            value = 0;
            if (width > Remaining)
                return false;
            byte[] storage = m_Buffer.Storage;
            for (int i = 0; i < width; i++)
                value |= (ulong)storage[m_ReadOffset + i] << (8 * i);
            m_ReadOffset += width;
            return true;
        }

        public bool ReadBool(out bool value)
        {
            byte b;
            bool ok = ReadByte(out b);
            value = b != 0;
            return ok;
        }

        public bool ReadSByte(out sbyte value)
        {
            byte b;
            bool ok = ReadByte(out b);
            value = (sbyte)b;
            return ok;
        }

        public bool ReadByte(out byte value)
        {
            ulong raw;
            bool ok = ReadLittleEndian(1, out raw);
            value = (byte)raw;
            return ok;
        }

        // A one-byte enumeration whose value is the given default when the read fails.
        public bool ReadByte(out int value, int defaultValue)
        {
            byte b;
            bool ok = ReadByte(out b);
            value = ok ? b : defaultValue;
            return ok;
        }

        public bool ReadInt16(out short value)
        {
            ulong raw;
            bool ok = ReadLittleEndian(2, out raw);
            value = (short)raw;
            return ok;
        }

        public bool ReadUInt16(out ushort value)
        {
            ulong raw;
            bool ok = ReadLittleEndian(2, out raw);
            value = (ushort)raw;
            return ok;
        }

        public bool ReadInt32(out int value)
        {
            ulong raw;
            bool ok = ReadLittleEndian(4, out raw);
            value = (int)(uint)raw;
            return ok;
        }

        public bool ReadUInt32(out uint value)
        {
            ulong raw;
            bool ok = ReadLittleEndian(4, out raw);
            value = (uint)raw;
            return ok;
        }

        public bool ReadInt64(out long value)
        {
            ulong raw;
            bool ok = ReadLittleEndian(8, out raw);
            value = (long)raw;
            return ok;
        }

        public bool ReadUInt64(out ulong value)
        {
            return ReadLittleEndian(8, out value);
        }

        public bool ReadFloat(out float value)
        {
            int bits;
            bool ok = ReadInt32(out bits);
            value = new FloatBits { Int = bits }.Float;
            return ok;
        }

        public bool ReadDouble(out double value)
        {
            long bits;
            bool ok = ReadInt64(out bits);
            value = BitConverter.Int64BitsToDouble(bits);
            return ok;
        }

        public bool ReadHostID(out HostID value)
        {
            int raw;
            bool ok = ReadInt32(out raw);
            value = (HostID)raw;
            return ok;
        }

        public bool ReadRmiID(out RmiID value)
        {
            ushort raw;
            bool ok = ReadUInt16(out raw);
            value = (RmiID)raw;
            return ok;
        }

        public bool ReadScalarInt64(out long value)
        {
            int consumed;
            if (!ScalarCoder.DecodeScalar(m_Buffer.Storage, m_ReadOffset, Length, out value, out consumed))
                return false;
            m_ReadOffset += consumed;
            return true;
        }

        // Keeps the low 32 bits of the scalar, unchecked. Counts and lengths are read with
        // ReadCount instead, which refuses values outside their range.
        public bool ReadScalarInt32(out int value)
        {
            long wide;
            bool ok = ReadScalarInt64(out wide);
            value = (int)wide;
            return ok;
        }

        // A scalar count or length from the wire: fails, without sizing anything, when it is
        // negative or above max, however many bits it has.
        bool ReadCount(int max, out int count)
        {
            count = 0;
            long wide;
            if (!ReadScalarInt64(out wide) || wide < 0 || wide > max)
                return false;
            count = (int)wide;
            return true;
        }

        // count raw bytes into a new array; nothing is allocated for a count the message cannot
        // hold.
        public bool ReadBytes(int count, out byte[] value)
        {
            if (count == 0)
            {
                value = new byte[0];
                return true;
            }
            if (!HasBytes(count))
            {
                value = new byte[0];
                return false;
            }
            value = new byte[count];
            Array.Copy(m_Buffer.Storage, m_ReadOffset, value, 0, count);
            m_ReadOffset += count;
            return true;
        }

        public bool ReadString(out string value)
        {
            value = "";
            int length;
            if (!ReadCount(MaxStringLength, out length))
                return false;
            if (length == 0)
                return true;
            if (!HasBytes(length * 2))
                return false;
            byte[] storage = m_Buffer.Storage;
            var units = new char[length];
            for (int i = 0; i < length; i++)
                units[i] = (char)(storage[m_ReadOffset + 2 * i] | storage[m_ReadOffset + 2 * i + 1] << 8);
            m_ReadOffset += length * 2;
            value = new string(units);
            return true;
        }

        public bool ReadByteArray(out ByteArray value)
        {
            value = new ByteArray();
            int count;
            if (!ReadCount(NetConfig.MessageMaxLength, out count))
                return false;
            byte[] bytes;
            if (!ReadBytes(count, out bytes))
                return false;
            value.AdoptStorage(bytes, bytes.Length);
            value.Resize(bytes.Length);
            return true;
        }

        public bool ReadHostIdList(out HostIdList value)
        {
            value = new HostIdList();
            int count;
            if (!ReadCount(NetConfig.MessageMaxLength, out count))
                return false;
            if (!HasBytes(count * 4))
                return false;
            value.Resize(count);
            for (int i = 0; i < count; i++)
            {
                HostID host;
                ReadHostID(out host);
                value[i] = host;
            }
            return true;
        }

        public bool ReadIPEndPoint(out IPEndPoint value)
        {
            value = new IPEndPoint(IPAddress.Any, 0);
            uint address;
            ushort port;
            if (!ReadUInt32(out address))
                return false;
            bool ok = ReadUInt16(out port);
            value = new IPEndPoint(new IPAddress(new byte[] {
                (byte)address, (byte)(address >> 8), (byte)(address >> 16), (byte)(address >> 24) }), port);
            return ok;
        }

        public bool ReadNamedAddrPort(out NamedAddrPort value)
        {
            value = new NamedAddrPort();
            string address;
            if (!ReadString(out address))
                return false;
            value.Address = address;
            ushort port;
            if (!ReadUInt16(out port))
                return false;
            value.Port = port;
            return true;
        }

        public bool ReadGuid(out Guid value)
        {
            value = Guid.Empty;
            byte[] bytes;
            if (!ReadBytes(GuidLength, out bytes))
                return false;
            value = new Guid(bytes);
            return true;
        }

        public bool ReadCompactHeader(out CompactHeader header)
        {
            header = new CompactHeader();
            ushort word;
            if (!ReadUInt16(out word))
                return false;
            header.Word = word;
            if (!ReadSized((word >> 12) & 3, out header.A) || !ReadSized((word >> 10) & 3, out header.B))
                return false;
            if (header.A > NetConfig.UdpMtu)
                return ReadSized((word >> 8) & 3, out header.C);
            return true;
        }

        bool ReadSized(int sizeClass, out int value)
        {
            value = 0;
            switch (sizeClass)
            {
                case 0:
                    sbyte small;
                    if (!ReadSByte(out small))
                        return false;
                    value = small;
                    return true;
                case 1:
                    short medium;
                    if (!ReadInt16(out medium))
                        return false;
                    value = medium;
                    return true;
                case 3:
                    return ReadInt32(out value);
                default:
                    return false;
            }
        }

        public bool ReadServerSettings(out ServerSettings value)
        {
            var s = new ServerSettings();
            value = s;
            return ReadByte(out s.UdpUsage, s.UdpUsage)
                && ReadInt32(out s.OtherMessageLimit)
                && ReadInt32(out s.MaxMessageLength)
                && ReadInt32(out s.TimeoutMs)
                && ReadByte(out s.DirectLinkMode, 2)
                && ReadInt32(out s.UdpSendThreshold)
                && ReadBool(out s.TcpNagle)
                && ReadInt32(out s.AesKeyBits)
                && ReadInt32(out s.FastKeyBits)
                && ReadBool(out s.OptionA)
                && ReadBool(out s.OptionB)
                && ReadBool(out s.OptionC)
                && ReadBool(out s.OptionD)
                && ReadBool(out s.OptionE)
                && ReadBool(out s.LatencyReports)
                && ReadBool(out s.OptionF)
                && ReadInt32(out s.LogLineCount);
        }

        // Reinterprets the four bytes of a float as an integer and back, independent of the host.
        [StructLayout(LayoutKind.Explicit)]
        struct FloatBits
        {
            [FieldOffset(0)] public int Int;
            [FieldOffset(0)] public float Float;
        }
    }
}
