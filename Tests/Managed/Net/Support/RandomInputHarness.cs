using System;
using System.Collections.Generic;
using System.Net;
using System.Text;
using System.Threading;

namespace KorvaNet.Tests
{
    // Random inputs for the library's readers of bytes from the network: each reader gets valid
    // inputs made by the library's own writers (or by zlib and openssl) from a seeded random
    // sequence, and mutations of them. A read must succeed or fail cleanly: return, or throw the
    // library's NetException, and keep the reader's own invariants. Any other exception, a broken
    // invariant or a case that does not end is a failure, reported with its input in hex.
    // RandomInputReadTests runs a fixed number of cases; bench/NetReadFuzz runs for longer.
    public class RandomInputHarness
    {
        public class InputReader
        {
            public string Name;
            public Func<Random, byte[]> MakeValid;
            public Action<byte[]> Read;   // throws InvariantBroken when a result is impossible
        }

        public class InvariantBroken : Exception
        {
            public InvariantBroken(string message) : base(message) { }
        }

        public class Result
        {
            public int Cases;
            public string Failure;    // null when every case succeeded or failed cleanly
        }

        public static readonly InputReader[] Readers = MakeReaders();

        public static InputReader Find(string name)
        {
            foreach (InputReader reader in Readers)
            {
                if (reader.Name == name)
                    return reader;
            }
            throw new ArgumentException("no reader " + name);
        }

        // Runs cases (or, with cases 0, until the time is up) of one reader on a worker thread,
        // which is given up on when one case takes longer than hangMilliseconds.
        public static Result Run(InputReader reader, int seed, int cases, TimeSpan duration, int hangMilliseconds)
        {
            var result = new Result();
            byte[] current = null;
            int started = 0;
            var worker = new Thread(() => {
                var random = new Random(seed);
                var pool = new List<byte[]>();
                DateTime end = DateTime.UtcNow + duration;
                for (int i = 0; cases > 0 ? i < cases : DateTime.UtcNow < end; i++)
                {
                    // One in eight cases is a fresh valid input (kept for mutating), one in
                    // sixteen plain random bytes, the rest mutations of earlier ones.
                    byte[] input;
                    int pick = random.Next(16);
                    if (pool.Count == 0 || pick < 2)
                    {
                        input = reader.MakeValid(random);
                        if (pool.Count < 64)
                            pool.Add(input);
                        else
                            pool[random.Next(pool.Count)] = input;
                    }
                    else if (pick == 2)
                    {
                        input = new byte[random.Next(64)];
                        random.NextBytes(input);
                    }
                    else
                    {
                        input = Mutate(random, pool[random.Next(pool.Count)], pool);
                    }
                    Volatile.Write(ref current, input);
                    Interlocked.Increment(ref started);
                    string failure = ReadOne(reader, input);
                    if (failure != null)
                    {
                        result.Failure = reader.Name + ", case " + i + ": " + failure + "\ninput: " + Hex.Text(input);
                        break;
                    }
                    result.Cases = i + 1;
                }
            });
            worker.IsBackground = true;
            worker.Start();
            int seen = 0;
            while (!worker.Join(hangMilliseconds))
            {
                int now = Volatile.Read(ref started);
                if (now == seen)
                {
                    result.Failure = reader.Name + ": a case ran for more than " + hangMilliseconds + " ms\ninput: "
                                     + Hex.Text(Volatile.Read(ref current));
                    worker.Abort();
                    return result;
                }
                seen = now;
            }
            return result;
        }

        static string ReadOne(InputReader reader, byte[] input)
        {
            try
            {
                reader.Read((byte[])input.Clone());
                return null;
            }
            catch (NetException)
            {
                return null;
            }
            catch (InvariantBroken broken)
            {
                return broken.Message;
            }
            catch (Exception unexpected)
            {
                return unexpected.GetType().FullName + ": " + unexpected.Message + "\n" + unexpected.StackTrace;
            }
        }

        static readonly uint[] s_Interesting = { 0, 1, 0x7F, 0x80, 0xFF, 0x100, 0x7FFF, 0x8000, 0xFFFF, 0x10000,
                                                 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 1200, 1500 };

        public static byte[] Mutate(Random random, byte[] source, List<byte[]> pool)
        {
            var bytes = new List<byte>(source);
            int count = 1 << random.Next(4);
            for (int m = 0; m < count; m++)
            {
                if (bytes.Count == 0)
                {
                    bytes.Add((byte)random.Next(256));
                    continue;
                }
                int at = random.Next(bytes.Count);
                switch (random.Next(8))
                {
                    case 0: bytes[at] ^= (byte)(1 << random.Next(8)); break;
                    case 1: bytes[at] = (byte)random.Next(256); break;
                    case 2: bytes[at] = (byte)s_Interesting[random.Next(s_Interesting.Length)]; break;
                    case 3:
                        uint value = s_Interesting[random.Next(s_Interesting.Length)];
                        for (int k = 0; k < 4 && at + k < bytes.Count; k++)
                            bytes[at + k] = (byte)(value >> (8 * k));
                        break;
                    case 4: bytes.RemoveRange(at, 1 + random.Next(Math.Min(16, bytes.Count - at))); break;
                    case 5:
                        var inserted = new byte[1 + random.Next(8)];
                        random.NextBytes(inserted);
                        bytes.InsertRange(at, inserted);
                        break;
                    case 6:
                        byte[] other = pool[random.Next(pool.Count)];
                        if (other.Length == 0)
                            break;
                        int from = random.Next(other.Length);
                        bytes.InsertRange(at, new ArraySegment<byte>(other, from, 1 + random.Next(Math.Min(32, other.Length - from))));
                        break;
                    case 7: bytes.RemoveRange(at, bytes.Count - at); break;
                }
            }
            return bytes.ToArray();
        }

        static void Check(bool condition, string what)
        {
            if (!condition)
                throw new InvariantBroken(what);
        }

        static Message Over(byte[] bytes)
        {
            var message = new Message();
            message.AppendBytes(bytes);
            message.SetReadPosition(0);
            return message;
        }

        // ---- the typed values of a message, written and read by the same table ----

        delegate void WriteValue(Message message, Random random);
        delegate bool ReadValue(Message message);

        class Field
        {
            public WriteValue Write;
            public ReadValue Read;
        }

        static string RandomText(Random random)
        {
            var text = new StringBuilder();
            int length = random.Next(12);
            for (int i = 0; i < length; i++)
                text.Append((char)(random.Next(3) == 0 ? random.Next(0x10000) : 'a' + random.Next(26)));
            return text.ToString();
        }

        static byte[] RandomBytes(Random random, int maxLength)
        {
            var bytes = new byte[random.Next(maxLength + 1)];
            random.NextBytes(bytes);
            return bytes;
        }

        static long RandomScalar(Random random)
        {
            long value = ((long)random.Next() << 32 | (uint)random.Next()) >> random.Next(64);
            return random.Next(2) == 0 ? value : -value;
        }

        static int RandomSized(Random random)
        {
            switch (random.Next(3))
            {
                case 0: return random.Next(-128, 128);
                case 1: return random.Next(-32768, 32768);
                default: return random.Next(int.MinValue, int.MaxValue);
            }
        }

        static readonly Field[] s_Fields = {
            new Field { Write = (m, r) => m.WriteBool(r.Next(2) == 1), Read = m => { bool v; return m.ReadBool(out v); } },
            new Field { Write = (m, r) => m.WriteSByte((sbyte)r.Next(256)), Read = m => { sbyte v; return Marshaler.ReadSByte(m, out v); } },
            new Field { Write = (m, r) => m.WriteByte((byte)r.Next(256)), Read = m => { byte v; return Marshaler.ReadByte(m, out v); } },
            new Field { Write = (m, r) => m.WriteInt16((short)r.Next()), Read = m => { short v; return Marshaler.ReadInt16(m, out v); } },
            new Field { Write = (m, r) => m.WriteUInt16((ushort)r.Next()), Read = m => { ushort v; return Marshaler.ReadUInt16(m, out v); } },
            new Field { Write = (m, r) => m.WriteInt32(r.Next()), Read = m => { int v; return Marshaler.ReadInt32(m, out v); } },
            new Field { Write = (m, r) => m.WriteUInt32((uint)r.Next()), Read = m => { uint v; return Marshaler.ReadUInt32(m, out v); } },
            new Field { Write = (m, r) => m.WriteInt64(RandomScalar(r)), Read = m => { long v; return Marshaler.ReadInt64(m, out v); } },
            new Field { Write = (m, r) => m.WriteUInt64((ulong)RandomScalar(r)), Read = m => { ulong v; return Marshaler.ReadUInt64(m, out v); } },
            new Field { Write = (m, r) => m.WriteFloat((float)r.NextDouble()), Read = m => { float v; return Marshaler.ReadFloat(m, out v); } },
            new Field { Write = (m, r) => m.WriteDouble(r.NextDouble()), Read = m => { double v; return Marshaler.ReadDouble(m, out v); } },
            new Field { Write = (m, r) => m.WriteHostID((HostID)r.Next(1, 40)), Read = m => { HostID v; return Marshaler.ReadHostID(m, out v); } },
            new Field { Write = (m, r) => m.WriteRmiID((RmiID)r.Next(65536)), Read = m => { RmiID v; return m.ReadRmiID(out v); } },
            new Field { Write = (m, r) => m.WriteScalarInt64(RandomScalar(r)), Read = m => { long v; return m.ReadScalarInt64(out v); } },
            new Field { Write = (m, r) => m.WriteScalarInt32(r.Next(int.MinValue, int.MaxValue)), Read = m => { int v; return m.ReadScalarInt32(out v); } },
            new Field { Write = (m, r) => m.WriteString(RandomText(r)), Read = m => { string v; return Marshaler.ReadString(m, out v); } },
            new Field { Write = (m, r) => m.WriteByteArray(ByteArray.FromArray(RandomBytes(r, 24))),
                        Read = m => { ByteArray v; return Marshaler.ReadByteArray(m, out v); } },
            new Field {
                Write = (m, r) => {
                    var list = new HostIdList();
                    for (int i = r.Next(6); i > 0; i--)
                        list.Add((HostID)r.Next(1, 1000));
                    m.WriteHostIdList(list);
                },
                Read = m => { HostIdList v; return Marshaler.ReadHostIdList(m, out v); } },
            new Field { Write = (m, r) => m.WriteIPEndPoint(new IPEndPoint(new IPAddress(new byte[] { 127, 0, 0, (byte)r.Next(256) }), r.Next(65536))),
                        Read = m => { IPEndPoint v; return Marshaler.ReadIPEndPoint(m, out v); } },
            new Field { Write = (m, r) => m.WriteNamedAddrPort(new NamedAddrPort { Address = RandomText(r), Port = (ushort)r.Next(65536) }),
                        Read = m => { NamedAddrPort v; return Marshaler.ReadNamedAddrPort(m, out v); } },
            new Field { Write = (m, r) => m.WriteGuid(new Guid(RandomBytesOfLength(r, 16))), Read = m => { Guid v; return Marshaler.ReadGuid(m, out v); } },
            new Field { Write = (m, r) => m.WriteCompactHeader(new CompactHeader((ushort)(r.Next(65536) & 0xC0FF), RandomSized(r), RandomSized(r), RandomSized(r))),
                        Read = m => { CompactHeader v; return m.ReadCompactHeader(out v); } },
            new Field { Write = (m, r) => m.WriteBytes(RandomBytesOfLength(r, 45)), Read = m => { ServerSettings v; return m.ReadServerSettings(out v); } },
            new Field { Write = (m, r) => m.WriteUInt32((uint)r.Next(40)), Read = m => { ErrorType v; return Marshaler.ReadErrorType(m, out v); } },
            new Field { Write = (m, r) => m.WriteInt32(r.Next()), Read = m => { FrameNumber v; return Marshaler.ReadFrameNumber(m, out v); } },
            new Field { Write = (m, r) => m.WriteByte((byte)r.Next(256)), Read = m => { TraceID v; return Marshaler.ReadTraceID(m, out v); } },
            new Field {
                Write = (m, r) => {
                    byte[] bytes = RandomBytes(r, 20);
                    m.WriteScalarInt32(bytes.Length);
                    m.WriteBytes(bytes);
                },
                Read = m => { int n; byte[] v; return m.ReadScalarInt32(out n) && m.ReadBytes(n, out v); } },
        };

        static byte[] RandomBytesOfLength(Random random, int length)
        {
            var bytes = new byte[length];
            random.NextBytes(bytes);
            return bytes;
        }

        // [field count][field codes][the message]: which fields to read is part of the input.
        static byte[] MakeMessage(Random random)
        {
            int count = 1 + random.Next(12);
            var codes = new byte[count];
            var message = new Message();
            for (int i = 0; i < count; i++)
            {
                codes[i] = (byte)random.Next(s_Fields.Length);
                s_Fields[codes[i]].Write(message, random);
            }
            var input = new List<byte> { (byte)count };
            input.AddRange(codes);
            input.AddRange(message.Buffer.ToArray());
            return input.ToArray();
        }

        static void ReadMessage(byte[] input)
        {
            if (input.Length == 0)
                return;
            int count = Math.Min(input[0], input.Length - 1);
            var body = new byte[input.Length - 1 - count];
            Array.Copy(input, 1 + count, body, 0, body.Length);
            Message message = Over(body);
            for (int i = 0; i < count; i++)
            {
                int before = message.ReadPosition;
                bool read = s_Fields[input[1 + i] % s_Fields.Length].Read(message);
                Check(message.ReadPosition <= message.Length, "read past the end of the message");
                Check(read ? message.ReadPosition >= before : true, "a read went backwards");
                if (!read)
                    break;
            }
        }

        // ---- frames of a TCP stream ----

        static byte[] MakeFrames(Random random)
        {
            bool simple = random.Next(4) == 0;
            var stream = new Message();
            stream.WriteByte((byte)(simple ? 1 : 0));
            stream.WriteScalarInt32(random.Next(2) == 0 ? 64 : random.Next(1, 4096));   // the length limit
            for (int frames = 1 + random.Next(4); frames > 0; frames--)
            {
                byte[] payload = RandomBytes(random, 40);
                if (simple)
                {
                    stream.WriteUInt16(TcpSocket.SimpleFrameSplitter);
                    stream.WriteInt32(payload.Length);
                }
                else if (frames == 1 && random.Next(3) == 0)
                {
                    stream.WriteUInt16(TcpSocket.LastFrameSplitter);
                }
                else
                {
                    stream.WriteUInt16(TcpSocket.FrameSplitter);
                    stream.WriteScalarInt64(payload.Length);
                }
                stream.WriteBytes(payload);
            }
            return stream.Buffer.ToArray();
        }

        static void ReadFrames(byte[] input)
        {
            Message header = Over(input);
            byte mode;
            int limit;
            if (!header.ReadByte(out mode) || !header.ReadScalarInt32(out limit))
                return;
            bool simple = (mode & 1) != 0;
            limit = Math.Max(0, limit);
            // In pieces, as a socket hands them over, behind bytes already taken off the queue.
            var queue = new StreamQueue(16);
            queue.PushBack(new byte[3], 3);
            queue.PopFront(3);
            var frames = new ReceivedMessageList();
            int position = header.ReadPosition;
            int piece = 1 + (mode >> 1) % 23;
            while (position < input.Length)
            {
                int count = Math.Min(piece, input.Length - position);
                queue.PushBack(input, position, count);
                position += count;
                int before = queue.Length;
                int error;
                int result = TcpSocket.ExtractFrames(queue, frames, HostID.Server, limit, out error, simple);
                Check(result >= -1, "a negative frame count other than -1");
                Check(result == -1 ? error == 32 || error == 33 : error == 0, "error code " + error + " with result " + result);
                Check(queue.Length >= 0 && queue.Length <= before, "the queue grew while frames were taken");
                if (result == -1)
                {
                    Check(queue.Length == 0, "a broken stream left bytes queued");
                    break;
                }
            }
            foreach (ReceivedMessage frame in frames)
                Check(frame.Message.Length <= limit, "a frame of " + frame.Message.Length + " bytes above the limit " + limit);
        }

        // ---- scalars at the edges of a buffer ----

        static byte[] MakeScalars(Random random)
        {
            var message = new Message();
            message.WriteByte((byte)random.Next(256));   // where the limit is, as a share of the length
            for (int i = 1 + random.Next(5); i > 0; i--)
                message.WriteScalarInt64(RandomScalar(random));
            return message.Buffer.ToArray();
        }

        static void ReadScalars(byte[] input)
        {
            if (input.Length == 0)
                return;
            int limit = 1 + (input.Length - 1) * input[0] / 255;
            int offset = 1;
            while (offset < limit)
            {
                long value;
                int consumed;
                if (!ScalarCoder.DecodeScalar(input, offset, limit, out value, out consumed))
                    break;
                Check(consumed >= 1 && consumed <= ScalarCoder.MaxEncodedLength && offset + consumed <= limit,
                      "a scalar of " + consumed + " bytes at " + offset + " below " + limit);
                offset += consumed;
            }
        }

        // ---- the compact and the UDP datagram headers ----

        static byte[] MakeHeaders(Random random)
        {
            var message = new Message();
            message.WriteCompactHeader(new CompactHeader((ushort)(random.Next(65536) & 0xC0FF), RandomSized(random),
                                                         RandomSized(random), RandomSized(random)));
            int total = random.Next(2) == 0 ? random.Next(1, NetConfig.UdpMtu) : random.Next(NetConfig.UdpMtu, 200000);
            UdpDatagramHeader.Write(message, random.Next(4), (byte)random.Next(256), total, random.Next(1, 100000),
                                    random.Next(UdpDatagramHeader.FragmentCount(total)));
            return message.Buffer.ToArray();
        }

        static void ReadHeaders(byte[] input)
        {
            Message message = Over(input);
            CompactHeader header;
            if (!message.ReadCompactHeader(out header))
                return;
            int kind, totalLength, packetId, fragmentIndex;
            byte tag;
            if (UdpDatagramHeader.Read(message, out kind, out tag, out totalLength, out packetId, out fragmentIndex))
                Check(kind >= 0 && kind < 4, "datagram kind " + kind);
            Check(message.ReadPosition <= message.Length, "read past the end of the datagram");
        }

        // ---- compressed messages, opened by the client core ----

        static byte[] MakeCompressed(Random random)
        {
            byte[] plain = new byte[random.Next(300)];
            for (int i = 0; i < plain.Length; i++)
                plain[i] = (byte)(random.Next(4) == 0 ? random.Next(256) : 'a' + i % 7);
            byte[] compressed = ZlibReference.Compress(plain);
            var message = new Message();
            message.WriteByte(0x21);   // the type byte the core reads past
            message.WriteScalarInt64(compressed.Length);
            message.WriteScalarInt64(plain.Length);
            message.WriteBytes(compressed);
            return message.Buffer.ToArray();
        }

        static readonly TestCore s_Core = new TestCore();

        static void ReadCompressed(byte[] input)
        {
            if (input.Length == 0)
                return;
            var received = new ReceivedMessage(Over(input), HostID.Server);
            received.Message.SetReadPosition(1);
            var output = new Message();
            if (s_Core.Decompress(received, output))
            {
                Check(output.Length <= s_Core.MaxMessageLength, "a message inflated beyond the limit");
                Check(received.Message.ReadPosition <= input.Length, "read past the compressed bytes");
            }
            else
            {
                Check(received.Message.ReadPosition == 1, "a refused message was not rewound");
            }
        }

        // ---- the server's public key ----

        static readonly object s_KeyLock = new object();
        static byte[][] s_Keys;

        static byte[] MakeKey(Random random)
        {
            lock (s_KeyLock)
            {
                if (s_Keys == null)
                {
                    string folder = System.IO.Path.Combine(System.IO.Path.GetTempPath(), "korvanet-keys-" + Guid.NewGuid().ToString("N"));
                    System.IO.Directory.CreateDirectory(folder);
                    try
                    {
                        var keys = new List<byte[]>();
                        foreach (int bits in new[] { 1024, 2048 })
                        {
                            string path = System.IO.Path.Combine(folder, bits + ".pem");
                            OpenSslTool.Run("genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:" + bits + " -out " + path);
                            keys.Add(OpenSslTool.Run("rsa -in " + path + " -RSAPublicKey_out -outform DER"));
                        }
                        s_Keys = keys.ToArray();
                    }
                    finally
                    {
                        System.IO.Directory.Delete(folder, true);
                    }
                }
                return s_Keys[random.Next(s_Keys.Length)];
            }
        }

        static void ReadKey(byte[] input)
        {
            using (var key = new RsaPublicKey())
            {
                if (key.Import(ByteArray.FromArray(input)))
                    Check(key.ModulusLength > 0 && key.ModulusLength <= input.Length, "a key of " + key.ModulusLength + " bytes");
            }
        }

        static InputReader[] MakeReaders()
        {
            return new[] {
                new InputReader { Name = "Message", MakeValid = MakeMessage, Read = ReadMessage },
                new InputReader { Name = "Frames", MakeValid = MakeFrames, Read = ReadFrames },
                new InputReader { Name = "Scalars", MakeValid = MakeScalars, Read = ReadScalars },
                new InputReader { Name = "Headers", MakeValid = MakeHeaders, Read = ReadHeaders },
                new InputReader { Name = "Compressed", MakeValid = MakeCompressed, Read = ReadCompressed },
                new InputReader { Name = "ServerKey", MakeValid = MakeKey, Read = ReadKey },
            };
        }
    }
}
