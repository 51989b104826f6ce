using System;
using System.Linq;
using NUnit.Framework;

namespace KorvaNet.Tests
{
    // The send pipeline's compression and envelope stages and their receive side, with openssl
    // and zlib as the other end.
    [TestFixture]
    public class NetCoreTests
    {
        static readonly byte[] s_BlockKey = Hex.Bytes("2b7e151628aed2a6abf7158809cf4f3c");
        static readonly byte[] s_StreamKey = Enumerable.Range(0, 128).Select(i => (byte)(i * 7 + 3)).ToArray();
        static readonly HostID Peer = (HostID)5;

        TestCore m_Core;

        static SessionKey MakeKey()
        {
            var key = new SessionKey();
            Assert.IsTrue(BlockCipher.MakeKey(key.BlockKey, s_BlockKey, 0, 16, 16));
            Assert.IsTrue(StreamCipher.MakeKey(key.StreamKey, s_StreamKey, s_StreamKey.Length));
            return key;
        }

        [SetUp]
        public void MakeCore()
        {
            m_Core = new TestCore();
            m_Core.Keys[HostID.Server] = MakeKey();
            m_Core.SendSerials[HostID.Server] = 0x1234;
            m_Core.ReceiveSerials[HostID.Server] = 65535;
        }

        static ByteArray Bytes(string hex)
        {
            return ByteArray.FromArray(Hex.Bytes(hex));
        }

        // Opens a block-cipher envelope with openssl: the plaintext before the padding.
        static byte[] OpenBlockEnvelope(byte[] envelope, int plainLength)
        {
            byte[] layout = OpenSslTool.AesEcb(false, s_BlockKey, envelope.Skip(1).ToArray());
            byte[] plain = layout.Take(plainLength).ToArray();
            int pad = layout[layout.Length - 1];
            Assert.AreEqual(plainLength, layout.Length - pad - 5);
            Assert.AreEqual(ZlibReference.Crc32(plain), BitConverter.ToUInt32(layout, layout.Length - 5));
            return plain;
        }

        static ReceivedMessage Received(HostID sender, byte[] bytes)
        {
            var message = new Message();
            message.AppendBytes(bytes);
            message.SetReadPosition(1);      // the dispatcher has read the type byte
            return new ReceivedMessage(message, sender);
        }

        [Test]
        public void ReliableBlockEnvelopeCarriesTheSerialAndTheMessage()
        {
            Assert.IsTrue(m_Core.SendUserMessage(new[] { HostID.Server }, RmiContext.ReliableStrongCipher, Bytes("AA BB CC")));
            byte[] envelope = m_Core.Sent.Single().Bytes;
            Assert.AreEqual(38, envelope[0]);
            Assert.AreEqual(17, envelope.Length);
            Assert.AreEqual("34 12 02 AA BB CC", Hex.Text(OpenBlockEnvelope(envelope, 6)));
            Assert.AreEqual(0x1235, m_Core.SendSerials[HostID.Server]);
        }

        [Test]
        public void UnreliableEnvelopesCarryNoSerial()
        {
            Assert.IsTrue(m_Core.SendUserMessage(new[] { HostID.Server }, RmiContext.UnreliableStrongCipher, Bytes("AA")));
            byte[] envelope = m_Core.Sent[0].Bytes;
            Assert.AreEqual(40, envelope[0]);
            Assert.AreEqual("02 AA", Hex.Text(OpenBlockEnvelope(envelope, 2)));

            Assert.IsTrue(m_Core.SendUserMessage(new[] { HostID.Server }, RmiContext.UnreliableFastCipher, Bytes("AA")));
            envelope = m_Core.Sent[1].Bytes;
            Assert.AreEqual(41, envelope[0]);
            Assert.AreEqual(1 + 2 + 4, envelope.Length);
            Assert.AreEqual(0x1234, m_Core.SendSerials[HostID.Server]);
        }

        [Test]
        public void MessagesToTheClientItselfOrWithoutCipherGoOutPlain()
        {
            Assert.IsTrue(m_Core.SendUserMessage(new[] { m_Core.Local }, RmiContext.ReliableStrongCipher, Bytes("AA")));
            Assert.IsTrue(m_Core.SendUserMessage(new[] { HostID.Server }, RmiContext.ReliablePlain, Bytes("BB")));
            m_Core.Simple = true;
            Assert.IsTrue(m_Core.SendUserMessage(new[] { HostID.Server }, RmiContext.ReliableStrongCipher, Bytes("CC")));
            Assert.AreEqual(new[] { "02 AA", "02 BB", "02 CC" }, m_Core.Sent.Select(s => Hex.Text(s.Bytes)).ToArray());
            Assert.AreEqual(0x1234, m_Core.SendSerials[HostID.Server]);
        }

        [Test]
        public void HostsWithoutAUsableKeyGetNothing()
        {
            m_Core.KeysNotReady.Add(Peer);
            // The server's copy still goes out, but the send reports that not every host got one.
            Assert.IsFalse(m_Core.SendUserMessage(new[] { Peer, (HostID)6, HostID.Server }, RmiContext.ReliableStrongCipher, Bytes("AA")));
            Assert.AreEqual(1, m_Core.Sent.Count);
            CollectionAssert.AreEqual(new[] { HostID.Server }, m_Core.Sent[0].Hosts);
            Assert.AreEqual(1, m_Core.Errors.Count, "only the host whose key is not ready is reported");
            Assert.AreEqual(ErrorType.EncryptFailed, m_Core.Errors[0].Type);
            Assert.AreEqual(Peer, m_Core.Errors[0].Remote);
        }

        [Test]
        public void MissingSerialEndsTheWholeSend()
        {
            m_Core.Keys[Peer] = MakeKey();
            Assert.IsFalse(m_Core.SendUserMessage(new[] { Peer, HostID.Server }, RmiContext.ReliableStrongCipher, Bytes("AA")));
            Assert.AreEqual(0, m_Core.Sent.Count);
            Assert.AreEqual(ErrorType.EncryptFailed, m_Core.Errors.Single().Type);
        }

        [Test]
        public void FailedEncryptionGivesTheSerialBack()
        {
            m_Core.Keys[HostID.Server].StreamKey.Clear();
            StreamCipher.MakeKey(m_Core.Keys[HostID.Server].StreamKey, null, 0);   // usable for the handshake only
            Assert.IsFalse(m_Core.SendUserMessage(new[] { HostID.Server }, RmiContext.ReliableFastCipher, Bytes("AA")));
            Assert.AreEqual(0, m_Core.Sent.Count);
            Assert.AreEqual(ErrorType.EncryptFailed, m_Core.Errors.Single().Type);
            Assert.AreEqual(0x1234, m_Core.SendSerials[HostID.Server]);
        }

        byte[] OpenSslEnvelope(ushort serial, string inner)
        {
            byte[] plain = Hex.Concat(BitConverter.GetBytes(serial), Hex.Bytes(inner));
            int pad = 16 - (plain.Length + 5) % 16;
            byte[] layout = Hex.Concat(plain, new byte[pad], BitConverter.GetBytes(ZlibReference.Crc32(plain)), new[] { (byte)pad });
            return Hex.Concat(new byte[] { 38 }, OpenSslTool.AesEcb(true, s_BlockKey, layout));
        }

        [Test]
        public void ReliableEnvelopesAreTakenInSerialOrderOnly()
        {
            byte[] last = OpenSslEnvelope(65535, "02 11");
            byte[] wrapped = OpenSslEnvelope(0, "02 22 33");

            var output = new Message();
            ReceivedMessage received = Received(HostID.Server, last);
            Assert.IsTrue(m_Core.Decrypt(MessageType.ReliableBlockEnvelope, received, output));
            Assert.AreEqual("02 11", Hex.Text(output.Buffer.ToArray()));
            Assert.AreEqual(0, output.ReadPosition);
            Assert.AreEqual(1, received.EncryptionMode);
            Assert.AreEqual(0, m_Core.ReceiveSerials[HostID.Server], "65535 is followed by 0");

            output = new Message();
            Assert.IsTrue(m_Core.Decrypt(MessageType.ReliableBlockEnvelope, Received(HostID.Server, wrapped), output));
            Assert.AreEqual("02 22 33", Hex.Text(output.Buffer.ToArray()));

            ReceivedMessage replay = Received(HostID.Server, wrapped);
            Assert.IsFalse(m_Core.Decrypt(MessageType.ReliableBlockEnvelope, replay, new Message()));
            Assert.AreEqual(ErrorType.DecryptFailed, m_Core.Errors.Single().Type);
            Assert.AreEqual(1, replay.Message.ReadPosition, "the read position is put back");
            Assert.AreEqual(1, m_Core.ReceiveSerials[HostID.Server]);
        }

        [Test]
        public void EnvelopesThatCannotBeOpenedAreDropped()
        {
            byte[] envelope = OpenSslEnvelope(65535, "02 11");

            ReceivedMessage fromStranger = Received(Peer, envelope);
            Assert.IsFalse(m_Core.Decrypt(MessageType.ReliableBlockEnvelope, fromStranger, new Message()));
            Assert.AreEqual(0, m_Core.Errors.Count, "no key for the sender: not handled, not reported");

            m_Core.Keys[HostID.Server] = new SessionKey();
            Assert.IsTrue(BlockCipher.MakeKey(m_Core.Keys[HostID.Server].BlockKey, new byte[16], 0, 16, 16));
            ReceivedMessage wrongKey = Received(HostID.Server, envelope);
            Assert.IsFalse(m_Core.Decrypt(MessageType.ReliableBlockEnvelope, wrongKey, new Message()));
            Assert.AreEqual(ErrorType.DecryptFailed, m_Core.Errors.Single().Type);
            Assert.AreEqual(1, wrongKey.Message.ReadPosition);

            ReceivedMessage truncated = Received(HostID.Server, envelope.Take(16).ToArray());
            Assert.IsFalse(m_Core.Decrypt(MessageType.ReliableBlockEnvelope, truncated, new Message()));
            Assert.AreEqual(65535, m_Core.ReceiveSerials[HostID.Server]);
        }

        [Test]
        public void CompressionIsUsedOnlyWhenItPays()
        {
            RmiContext compressed = RmiContext.ReliablePlain.Clone();
            compressed.CompressionMode = 1;

            // 1 type byte + 49 = 50 bytes: too short to try.
            Assert.IsTrue(m_Core.SendUserMessage(new[] { HostID.Server }, compressed, ByteArray.FromArray(Hex.Repeat(0x61, 49))));
            Assert.IsFalse(m_Core.Sent[0].Prepared);

            var noise = new byte[200];
            new Random(5).NextBytes(noise);
            Assert.IsTrue(m_Core.SendUserMessage(new[] { HostID.Server }, compressed, ByteArray.FromArray(noise)));
            Assert.IsFalse(m_Core.Sent[1].Prepared);
            Assert.AreEqual(0, m_Core.Errors.Count);

            byte[] text = Hex.Repeat(0x61, 50);
            Assert.IsTrue(m_Core.SendUserMessage(new[] { HostID.Server }, compressed, ByteArray.FromArray(text)));
            Assert.IsTrue(m_Core.Sent[2].Prepared);
            var wrapper = new Message();
            wrapper.AppendBytes(m_Core.Sent[2].Bytes);
            byte type;
            long compressedLength, plainLength;
            Assert.IsTrue(wrapper.ReadByte(out type));
            Assert.IsTrue(wrapper.ReadScalarInt64(out compressedLength));
            Assert.IsTrue(wrapper.ReadScalarInt64(out plainLength));
            Assert.AreEqual(42, type);
            Assert.AreEqual(51, plainLength);
            Assert.AreEqual(wrapper.Length - wrapper.ReadPosition, compressedLength);
            Assert.LessOrEqual(compressedLength + 10, plainLength);
            CollectionAssert.AreEqual(Hex.Concat(new byte[] { 2 }, text), ZlibReference.Uncompress(wrapper.RemainingBytes(), 51));
        }

        [Test]
        public void CompressedMessageIsSealedInTheEnvelope()
        {
            RmiContext context = RmiContext.ReliableStrongCipher.Clone();
            context.CompressionMode = 1;
            Assert.IsTrue(m_Core.SendUserMessage(new[] { HostID.Server }, context, ByteArray.FromArray(Hex.Repeat(0x62, 300))));
            byte[] envelope = m_Core.Sent.Single().Bytes;
            Assert.AreEqual(38, envelope[0]);
            byte[] layout = OpenSslTool.AesEcb(false, s_BlockKey, envelope.Skip(1).ToArray());
            Assert.AreEqual("34 12 2A", Hex.Text(layout.Take(3).ToArray()));
        }

        static ReceivedMessage CompressedMessage(long compressedLength, long plainLength, byte[] data)
        {
            var message = new Message();
            message.WriteByte(42);
            message.WriteScalarInt64(compressedLength);
            message.WriteScalarInt64(plainLength);
            message.AppendBytes(data);
            message.SetReadPosition(1);
            return new ReceivedMessage(message, HostID.Server);
        }

        [Test]
        public void CompressedMessagesAreCheckedBeforeInflating()
        {
            byte[] plain = Hex.Concat(new byte[] { 2 }, Hex.Repeat(0x63, 120));
            byte[] data = ZlibReference.Compress(plain);

            var output = new Message();
            ReceivedMessage good = CompressedMessage(data.Length, plain.Length, data);
            Assert.IsTrue(m_Core.Decompress(good, output));
            CollectionAssert.AreEqual(plain, output.Buffer.ToArray());
            Assert.IsTrue(good.WasCompressed);

            var bad = new[] {
                CompressedMessage(data.Length, 1048577, data),              // above the message limit
                CompressedMessage(data.Length, plain.Length - 1, data),     // inflates to another length
                CompressedMessage(data.Length, plain.Length + 1, data),
                CompressedMessage(data.Length + 1, plain.Length, data),     // more bytes than the message holds
                CompressedMessage(-1, plain.Length, data),
                CompressedMessage(data.Length, -1, data),
                CompressedMessage(data.Length, plain.Length, Hex.Repeat(0x55, data.Length)),    // not zlib data
            };
            foreach (ReceivedMessage received in bad)
            {
                Assert.IsFalse(m_Core.Decompress(received, new Message()));
                Assert.AreEqual(1, received.Message.ReadPosition);
            }
        }

        [Test]
        public void StubChecksBecomeWarnings()
        {
            var message = new Message();
            message.AppendBytes(Hex.Bytes("01 02"));
            m_Core.CheckReadToEnd(message, "Throw");
            message.SetReadPosition(2);
            m_Core.CheckReadToEnd(message, "Throw");
            m_Core.NotifyRmiNotImplemented("Throw");
            Assert.AreEqual(2, m_Core.Warnings.Count);
            Assert.IsTrue(m_Core.Warnings.All(w => w.Type == ErrorType.InvalidMessage && w.Remote == m_Core.Local));
            StringAssert.Contains("Throw", m_Core.Warnings[0].Comment);
        }
    }
}
