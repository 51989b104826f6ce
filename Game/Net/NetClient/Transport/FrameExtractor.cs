using System.Collections.Generic;

namespace KorvaNet
{
    // Cuts a block of received bytes into frames. Incomplete frames are left for the next call;
    // a garbled frame word is skipped by resynchronising behind the next 0x00 byte (garbage
    // without one is kept only up to MaxKeptGarbage bytes, so a sender cannot make the queue
    // grow without end); a length that is negative, malformed or above the limit is fatal and
    // discards the whole block.
    public class FrameExtractor
    {
        public const int MaxKeptGarbage = 1024;

        readonly byte[] m_Data;
        readonly List<ReceivedMessage> m_OutList;
        readonly int m_Length;
        readonly HostID m_Sender;
        readonly int m_MaxLength;

        // Bytes used up, counted from the start position, after Extract.
        public int Consumed { get; private set; }
        // Of those, the bytes skipped as garbage (no frame word where one was due).
        public int Skipped { get; private set; }

        // data[start .. length) is the received data; frames found go to outList.
        public FrameExtractor(byte[] data, List<ReceivedMessage> outList, int length, HostID sender, int maxLength)
        {
            m_Data = data;
            m_OutList = outList;
            m_Length = length;
            m_Sender = sender;
            m_MaxLength = maxLength;
        }

        // Returns the number of frames appended, or -1 with errorCode 32 (malformed or negative
        // length) or 33 (length above the limit).
        public int Extract(int start, out int errorCode, bool simple)
        {
            errorCode = 0;
            Consumed = 0;
            Skipped = 0;
            if (m_Data == null || start < 0 || m_Length > m_Data.Length || m_Length - start <= 0)
                return 0;

            var buffer = new ByteArray();
            buffer.AdoptStorage(m_Data, m_Data.Length);
            buffer.Resize(m_Length);
            var cursor = new Message(buffer);
            cursor.SetReadPosition(start);
            int frameStart = 0;
            int count = 0;
            while (true)
            {
                ushort word;
                if (!cursor.ReadUInt16(out word))
                    return Wait(frameStart, count);

                bool accepted = simple
                    ? word == TcpSocket.SimpleFrameSplitter
                    : word == TcpSocket.FrameSplitter || word == TcpSocket.LastFrameSplitter;
                if (!accepted)
                {
                    int zero = System.Array.IndexOf(m_Data, (byte)0, start + frameStart, m_Length - start - frameStart);
                    if (zero < 0)
                    {
                        if (m_Length - start - frameStart <= MaxKeptGarbage)
                            return Wait(frameStart, count);
                        Skipped += m_Length - start - frameStart;
                        return Wait(m_Length - start, count);
                    }
                    Skipped += zero + 1 - start - frameStart;
                    frameStart = zero + 1 - start;
                    cursor.SetReadPosition(start + frameStart);
                    continue;
                }

                long payloadLength;
                if (word == TcpSocket.FrameSplitter)
                {
                    int lengthStart = cursor.ReadPosition;
                    if (!cursor.ReadScalarInt64(out payloadLength))
                    {
                        // Ten bytes without an end are not a short read but a broken length.
                        if (m_Length - lengthStart >= ScalarCoder.MaxEncodedLength)
                            return Fail(ErrorType.InvalidMessage, start, out errorCode);
                        return Wait(frameStart, count);
                    }
                }
                else if (word == TcpSocket.SimpleFrameSplitter)
                {
                    int simpleLength;
                    if (!cursor.ReadInt32(out simpleLength))
                        return Wait(frameStart, count);
                    payloadLength = simpleLength;
                }
                else
                {
                    payloadLength = m_Length - cursor.ReadPosition;
                }

                if (payloadLength < 0)
                    return Fail(ErrorType.InvalidMessage, start, out errorCode);
                if (payloadLength > m_MaxLength)
                    return Fail(ErrorType.MessageTooLong, start, out errorCode);

                byte[] payload;
                if (!cursor.ReadBytes((int)payloadLength, out payload))
                    return Wait(frameStart, count);
                var frame = new ByteArray();
                frame.AdoptStorage(payload, payload.Length);
                frame.Resize(payload.Length);
                m_OutList.Add(new ReceivedMessage(new Message(frame), m_Sender));
                count++;

                if (word == TcpSocket.LastFrameSplitter)
                {
                    Consumed = m_Length - start;
                    return count;
                }
                frameStart = cursor.ReadPosition - start;
            }
        }

        int Wait(int frameStart, int count)
        {
            Consumed = frameStart;
            return count;
        }

        int Fail(ErrorType error, int start, out int errorCode)
        {
            errorCode = (int)error;
            Consumed = m_Length - start;
            return -1;
        }
    }
}
