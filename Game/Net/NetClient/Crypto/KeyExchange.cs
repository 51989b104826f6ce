using System;
using System.Security.Cryptography;

namespace KorvaNet
{
    // The cryptography of the handshake: random keys, the server-bound key blobs under the
    // server's RSA key (OAEP with SHA-1), and the envelope message types. The server's public
    // key arrives unauthenticated in its hello; nothing here can tell it from an impostor's.
    public static class KeyExchange
    {
        static readonly RandomNumberGenerator s_Random = RandomNumberGenerator.Create();

        // Why RSA is unavailable (the native libraries could not be loaded or set up), or null.
        // The handshake's failure report carries it.
        public static string NativeSetupError
        {
            get { return TomCrypt.EnsureReady() ? null : TomCrypt.SetupError; }
        }

        public static bool IsEncryptedEnvelope(MessageType type)
        {
            return type >= MessageType.ReliableBlockEnvelope && type <= MessageType.UnreliableStreamEnvelope;
        }

        // bits / 8 bytes from the system's secure random source.
        public static bool RandomKeyBytes(out ByteArray output, int bits)
        {
            output = new ByteArray();
            if (bits < 0)
                return false;
            var bytes = new byte[bits / 8];
            lock (s_Random)
                s_Random.GetBytes(bytes);
            output.AddRange(bytes);
            return true;
        }

        // RSAES-OAEP (SHA-1, MGF1 with SHA-1, empty label) of plain under the DER public key;
        // output is exactly the modulus length. False for an unreadable key or a plaintext too
        // long for the modulus.
        public static bool RsaEncrypt(out ByteArray output, ByteArray plain, ByteArray publicKeyDer)
        {
            output = new ByteArray();
            using (var key = new RsaPublicKey())
            {
                if (!key.Import(publicKeyDer))
                    return false;
                var cipher = new byte[key.ModulusLength];
                var cipherLength = (UIntPtr)cipher.Length;
                byte[] input = plain.ToArray();
                int result = TomCrypt.rsa_encrypt_key_ex(input, (UIntPtr)input.Length, cipher, ref cipherLength,
                                                         null, UIntPtr.Zero, IntPtr.Zero, TomCrypt.PrngIndex,
                                                         TomCrypt.HashIndex, TomCrypt.PaddingOaep, key.Handle);
                if (result != TomCrypt.Ok || (int)cipherLength.ToUInt32() != cipher.Length)
                    return false;
                output.AddRange(cipher);
                return true;
            }
        }

        // Key lengths come from the server: nothing is drawn or allocated for a block key the
        // cipher cannot use or for a stream key beyond the cipher's largest.
        const int MaxStreamKeyBits = 2048;

        static bool UsableLengths(ServerSettings settings)
        {
            int blockBits = settings.AesKeyBits;
            return (blockBits == 128 || blockBits == 192 || blockBits == 256)
                && settings.FastKeyBits >= 0 && settings.FastKeyBits <= MaxStreamKeyBits;
        }

        // The client's own key, made in the handshake and never sent.
        public static bool MakeSelfKey(SessionKey selfKey, ServerSettings settings)
        {
            ByteArray blockBytes, streamBytes;
            return UsableLengths(settings)
                && RandomKeyBytes(out blockBytes, settings.AesKeyBits)
                && BlockCipher.MakeKey(selfKey.BlockKey, BlockCipher.StorageOf(blockBytes), 0, settings.AesKeyBits / 8, 16)
                && RandomKeyBytes(out streamBytes, settings.FastKeyBits)
                && StreamCipher.MakeKey(selfKey.StreamKey, streamBytes.Storage, settings.FastKeyBits / 8);
        }

        // A peer's key from the server's member notice. An empty blob leaves its half unusable:
        // the block key not valid, the stream key ready with an empty state.
        public static bool MakePeerKey(SessionKey peerKey, ServerSettings settings, ByteArray blockKey, ByteArray streamKey)
        {
            peerKey.Clear();
            bool made = true;
            if (blockKey.Count > 0)
                made = BlockCipher.MakeKey(peerKey.BlockKey, blockKey.ToArray(), 0, settings.AesKeyBits / 8, 16);
            if (streamKey.Count > 0)
                made &= StreamCipher.MakeKey(peerKey.StreamKey, streamKey.ToArray(), Math.Max(0, settings.FastKeyBits / 8));
            else
                StreamCipher.MakeKey(peerKey.StreamKey, null, 0);
            return made;
        }

        // The key shared with the server: random block and stream keys, the block key sent
        // under the server's RSA key and the stream key under the block key.
        public static bool MakeServerKey(SessionKey toServerKey, ServerSettings settings, ByteArray serverPublicKey,
                                         out ByteArray encryptedBlockKey, out ByteArray encryptedStreamKey)
        {
            encryptedBlockKey = new ByteArray();
            encryptedStreamKey = new ByteArray();
            ByteArray blockBytes, streamBytes;
            return UsableLengths(settings)
                && RandomKeyBytes(out blockBytes, settings.AesKeyBits)
                && BlockCipher.MakeKey(toServerKey.BlockKey, BlockCipher.StorageOf(blockBytes), 0, settings.AesKeyBits / 8, 16)
                && RsaEncrypt(out encryptedBlockKey, blockBytes, serverPublicKey)
                && RandomKeyBytes(out streamBytes, settings.FastKeyBits)
                && StreamCipher.MakeKey(toServerKey.StreamKey, streamBytes.Storage, settings.FastKeyBits / 8)
                && BlockCipher.EncryptBytes(toServerKey.BlockKey, streamBytes, encryptedStreamKey);
        }
    }
}
