using System;

namespace KorvaNet
{
    // RC4 generalised to an N-entry permutation, N being the key length in bytes (64, 128 or
    // 256 for use), over [plaintext][CRC-32 of the plaintext, little-endian]. Every message
    // starts from the same keyed state, as the server expects: equal plaintexts give equal
    // ciphertexts and the keystream repeats from message to message.
    public static class StreamCipher
    {
        const int ChecksumLength = 4;

        public static bool MakeKey(StreamCipherKey key, byte[] keyBytes, int n)
        {
            if (n < 0)
                return false;
            if (n == 0)
            {
                key.State.Clear();
                key.Ready = true;
                return true;
            }
            if (keyBytes == null || keyBytes.Length < n)
                return false;
            var state = new byte[n];
            for (int i = 0; i < n; i++)
                state[i] = (byte)i;
            int j = 0;
            for (int i = 0; i < n; i++)
            {
                j = (j + state[i] + keyBytes[i]) % n;
                byte swap = state[i];
                state[i] = state[j];
                state[j] = swap;
            }
            key.State.Clear();
            key.State.AddRange(state);
            key.Ready = true;
            return true;
        }

        public static int GetEncryptedLength(int plainLength)
        {
            return plainLength + ChecksumLength;
        }

        static bool IsUsable(StreamCipherKey key)
        {
            int bits = key.State.Count * 8;
            return key.Ready && (bits == 512 || bits == 1024 || bits == 2048);
        }

        // XORs data[0 .. length) with the keystream of the key's state; the state is not changed.
        static void ApplyKeystream(StreamCipherKey key, byte[] data, int length)
        {
            int size = key.State.Count;
            var permutation = new byte[size];
            Array.Copy(key.State.Storage, permutation, size);
            int i = 0, j = 0;
            for (int k = 0; k < length; k++)
            {
                i = (i + 1) % size;
                j = (j + permutation[i]) % size;
                byte swap = permutation[i];
                permutation[i] = permutation[j];
                permutation[j] = swap;
                data[k] ^= permutation[(permutation[i] + permutation[j]) % size];
            }
        }

        public static bool Encrypt(StreamCipherKey key, byte[] src, int srcOffset, int n, byte[] dst)
        {
            if (!key.Ready || key.State.Count == 0)
                return false;
            if (src == null || n == 0)
                return true;
            if (!IsUsable(key) || !BlockCipher.InRange(src, srcOffset, n) || dst == null || dst.Length < n + ChecksumLength)
                return false;
            Array.Copy(src, srcOffset, dst, 0, n);
            BlockCipher.WriteLittleEndian(Checksum.Crc32(src, srcOffset, n), dst, n);
            ApplyKeystream(key, dst, n + ChecksumLength);
            return true;
        }

        // dstLength: on entry the room in dst, on success the plaintext length.
        public static bool Decrypt(StreamCipherKey key, byte[] src, int srcOffset, int n, byte[] dst, ref int dstLength)
        {
            if (!key.Ready || key.State.Count == 0)
                return false;
            if (n == 0)
                return true;
            if (dstLength < n || n < ChecksumLength || !IsUsable(key))
                return false;
            if (!BlockCipher.InRange(src, srcOffset, n) || !BlockCipher.InRange(dst, 0, n))
                return false;
            Array.Copy(src, srcOffset, dst, 0, n);
            ApplyKeystream(key, dst, n);
            int plainLength = n - ChecksumLength;
            uint stored = (uint)(dst[plainLength] | dst[plainLength + 1] << 8 | dst[plainLength + 2] << 16 | dst[plainLength + 3] << 24);
            if (Checksum.Crc32(dst, 0, plainLength) != stored)
                return false;
            dstLength = plainLength;
            return true;
        }

        public static bool EncryptBytes(StreamCipherKey key, ByteArray src, ByteArray dst)
        {
            dst.Resize(GetEncryptedLength(src.Count));
            return Encrypt(key, BlockCipher.StorageOf(src), 0, src.Count, dst.Storage);
        }

        public static bool DecryptBytes(StreamCipherKey key, ByteArray src, ByteArray dst)
        {
            int length = src.Count;
            dst.Resize(length);
            if (!Decrypt(key, BlockCipher.StorageOf(src), 0, src.Count, dst.Storage, ref length))
                return false;
            dst.Resize(length);
            return true;
        }

        public static bool EncryptMessage(StreamCipherKey key, Message src, Message dst, int offset)
        {
            int plainLength = src.Length - offset;
            if (offset < 0 || plainLength <= 0)
                return false;
            dst.SetLength(GetEncryptedLength(plainLength));
            return Encrypt(key, src.Buffer.Storage, offset, plainLength, dst.Buffer.Storage);
        }

        // An empty remainder decrypts to an empty message.
        public static bool DecryptMessage(StreamCipherKey key, Message src, Message dst, int offset)
        {
            int cipherLength = src.Length - offset;
            if (offset < 0 || cipherLength < 0)
                return false;
            int length = cipherLength;
            dst.SetLength(length);
            if (!Decrypt(key, src.Buffer.Storage ?? new byte[0], offset, cipherLength, dst.Buffer.Storage, ref length))
                return false;
            dst.SetLength(length);
            return true;
        }
    }
}
