namespace KorvaNet
{
    // The 16-bit header of every datagram and its three size-coded integers: bits 15-14 the
    // kind, 13-12, 11-10 and 9-8 the size codes of total length, packet id and fragment index
    // (0 one byte, 1 two, 3 four), bits 7-0 the tag XOR the low byte of the packet id. The
    // fragment index is present only when the total length exceeds one datagram's payload.
    public static class UdpDatagramHeader
    {
        public const int CoalescedPacket = 1;
        public const int RawPacket = 2;

        public static int FragmentCount(int totalLength)
        {
            return totalLength <= 0 ? 0 : (totalLength - 1) / NetConfig.UdpMtu + 1;
        }

        static int SizeCode(int value)
        {
            if (value >= sbyte.MinValue && value <= sbyte.MaxValue)
                return 0;
            if (value >= short.MinValue && value <= short.MaxValue)
                return 1;
            return 3;
        }

        static void WriteSized(Message message, int code, int value)
        {
            switch (code)
            {
                case 0: message.WriteByte((byte)value); break;
                case 1: message.WriteInt16((short)value); break;
                case 3: message.WriteInt32(value); break;
                default: throw new NetException("size code " + code + " is not valid");
            }
        }

        static bool ReadSized(Message message, int code, out int value)
        {
            value = 0;
            switch (code)
            {
                case 0:
                    sbyte b;
                    if (!message.ReadSByte(out b))
                        return false;
                    value = b;
                    return true;
                case 1:
                    short s;
                    if (!message.ReadInt16(out s))
                        return false;
                    value = s;
                    return true;
                case 3:
                    return message.ReadInt32(out value);
                default:
                    return false;
            }
        }

        public static void Write(Message message, int kind, byte tag, int totalLength, int packetId, int fragmentIndex)
        {
            int totalCode = SizeCode(totalLength);
            int idCode = SizeCode(packetId);
            bool fragmented = totalLength > NetConfig.UdpMtu;
            int indexCode = fragmented ? SizeCode(fragmentIndex) : 0;
            int word = kind << 14 | totalCode << 12 | idCode << 10 | indexCode << 8 | (byte)(tag ^ (byte)packetId);
            message.WriteUInt16((ushort)word);
            WriteSized(message, totalCode, totalLength);
            WriteSized(message, idCode, packetId);
            if (fragmented)
                WriteSized(message, indexCode, fragmentIndex);
        }

        // tag is the tag byte with the packet id taken out again.
        public static bool Read(Message message, out int kind, out byte tag, out int totalLength, out int packetId,
                                out int fragmentIndex)
        {
            kind = 0;
            tag = 0;
            totalLength = packetId = fragmentIndex = 0;
            ushort word;
            if (!message.ReadUInt16(out word))
                return false;
            kind = word >> 14;
            if (!ReadSized(message, (word >> 12) & 3, out totalLength) || !ReadSized(message, (word >> 10) & 3, out packetId))
                return false;
            if (totalLength > NetConfig.UdpMtu && !ReadSized(message, (word >> 8) & 3, out fragmentIndex))
                return false;
            tag = (byte)(word ^ (byte)packetId);
            return true;
        }

        // High nibble the sender, low nibble the receiver (low four bits of each host id).
        public static byte Tag(HostID sender, HostID receiver)
        {
            return (byte)(((int)sender & 0xF) << 4 | ((int)receiver & 0xF));
        }
    }
}
