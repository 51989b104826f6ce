using System;

namespace KorvaNet
{
    // Rijndael (AES for 16-byte blocks), table-driven, in ECB over a message laid out as
    // [plaintext][padding][CRC-32 of the plaintext, little-endian][pad count]. The checksum
    // tells a right key from a wrong one. Every operation returns false for a bad key or bad
    // data and never reads or writes outside the given ranges.
    public static class BlockCipher
    {
        const int TrailerLength = 5;    // CRC-32 and pad count

        static readonly byte[] s_Sbox = new byte[256];
        static readonly byte[] s_InverseSbox = new byte[256];
        static readonly uint[][] s_Encrypt = { new uint[256], new uint[256], new uint[256], new uint[256] };
        static readonly uint[][] s_Decrypt = { new uint[256], new uint[256], new uint[256], new uint[256] };
        static readonly uint[] s_RoundConstants = new uint[30];

        static BlockCipher()
        {
            // GF(2^8) logarithms with generator 3.
            var exp = new byte[256];
            var log = new byte[256];
            int x = 1;
            for (int i = 0; i < 255; i++)
            {
                exp[i] = (byte)x;
                log[x] = (byte)i;
                x ^= Times2(x);
            }
            for (int i = 0; i < 256; i++)
            {
                int inverse = i == 0 ? 0 : exp[(255 - log[i]) % 255];
                int s = inverse;
                for (int rotation = 1; rotation <= 4; rotation++)
                    s ^= ((inverse << rotation) | (inverse >> (8 - rotation))) & 0xFF;
                s ^= 0x63;
                s_Sbox[i] = (byte)s;
                s_InverseSbox[s] = (byte)i;
            }
            for (int i = 0; i < 256; i++)
            {
                int s = s_Sbox[i];
                uint forward = (uint)(Times2(s) << 24 | s << 16 | s << 8 | (Times2(s) ^ s));
                int v = s_InverseSbox[i];
                uint inverseColumn = (uint)(Multiply(v, 14, exp, log) << 24 | Multiply(v, 9, exp, log) << 16
                                            | Multiply(v, 13, exp, log) << 8 | Multiply(v, 11, exp, log));
                for (int t = 0; t < 4; t++)
                {
                    s_Encrypt[t][i] = RotateRight(forward, 8 * t);
                    s_Decrypt[t][i] = RotateRight(inverseColumn, 8 * t);
                }
            }
            int constant = 1;
            for (int i = 0; i < s_RoundConstants.Length; i++)
            {
                s_RoundConstants[i] = (uint)constant << 24;
                constant = Times2(constant);
            }
        }

        static int Times2(int value)
        {
            value <<= 1;
            return (value & 0x100) != 0 ? (value ^ 0x11B) : value;
        }

        static int Multiply(int a, int b, byte[] exp, byte[] log)
        {
            return a == 0 || b == 0 ? 0 : exp[(log[a] + log[b]) % 255];
        }

        static uint RotateRight(uint value, int bits)
        {
            return bits == 0 ? value : (value >> bits) | (value << (32 - bits));
        }

        static bool IsAllowedLength(int length)
        {
            return length == 16 || length == 24 || length == 32;
        }

        static int Rounds(int keyLength, int blockSize)
        {
            return Math.Max(keyLength, blockSize) / 4 + 6;
        }

        // Row shift offsets of columns 1 to 3 by block words.
        static void ShiftOffsets(int blockWords, out int first, out int second, out int third)
        {
            first = 1;
            second = blockWords == 8 ? 3 : 2;
            third = blockWords == 8 ? 4 : 3;
        }

        public static bool MakeKey(BlockCipherKey key, byte[] keyBytes, int offset, int keyLength, int blockSize)
        {
            if (!IsAllowedLength(keyLength) || !IsAllowedLength(blockSize))
                return false;
            if (keyBytes == null || offset < 0 || (long)offset + keyLength > keyBytes.Length)
                return false;

            int rounds = Rounds(keyLength, blockSize);
            int keyWords = keyLength / 4;
            int blockWords = blockSize / 4;
            int totalWords = blockWords * (rounds + 1);
            var words = new uint[totalWords];
            for (int i = 0; i < keyWords; i++)
                words[i] = ReadWord(keyBytes, offset + 4 * i);
            for (int i = keyWords; i < totalWords; i++)
            {
                uint temp = words[i - 1];
                if (i % keyWords == 0)
                    temp = SubWord(temp << 8 | temp >> 24) ^ s_RoundConstants[i / keyWords - 1];
                else if (keyWords > 6 && i % keyWords == 4)
                    temp = SubWord(temp);
                words[i] = words[i - keyWords] ^ temp;
            }

            for (int round = 0; round <= rounds; round++)
            {
                for (int column = 0; column < blockWords; column++)
                {
                    uint word = words[round * blockWords + column];
                    key.EncryptionRoundKeys[round, column] = word;
                    int inverseRound = rounds - round;
                    key.DecryptionRoundKeys[inverseRound, column] =
                        round == 0 || round == rounds ? word : InverseMixColumn(word);
                }
            }
            key.m_BlockSize = blockSize;
            key.m_Rounds = rounds;
            key.m_KeyLength = keyLength;
            return true;
        }

        static uint SubWord(uint word)
        {
            return (uint)(s_Sbox[word >> 24] << 24 | s_Sbox[(word >> 16) & 0xFF] << 16
                          | s_Sbox[(word >> 8) & 0xFF] << 8 | s_Sbox[word & 0xFF]);
        }

        // The decryption tables applied to S-box outputs undo the S-box, leaving inverse
        // mix-columns.
        static uint InverseMixColumn(uint word)
        {
            return s_Decrypt[0][s_Sbox[word >> 24]] ^ s_Decrypt[1][s_Sbox[(word >> 16) & 0xFF]]
                 ^ s_Decrypt[2][s_Sbox[(word >> 8) & 0xFF]] ^ s_Decrypt[3][s_Sbox[word & 0xFF]];
        }

        static uint ReadWord(byte[] bytes, int offset)
        {
            return (uint)(bytes[offset] << 24 | bytes[offset + 1] << 16 | bytes[offset + 2] << 8 | bytes[offset + 3]);
        }

        static void WriteWord(uint word, byte[] bytes, int offset)
        {
            bytes[offset] = (byte)(word >> 24);
            bytes[offset + 1] = (byte)(word >> 16);
            bytes[offset + 2] = (byte)(word >> 8);
            bytes[offset + 3] = (byte)word;
        }

        // One block of the key's block size; false, with nothing written, for a key not made or a
        // block that does not fit in either buffer.
        public static bool EncryptBlock(BlockCipherKey key, byte[] input, int inputOffset, byte[] output, int outputOffset)
        {
            return TransformBlock(key, true, input, inputOffset, output, outputOffset);
        }

        public static bool DecryptBlock(BlockCipherKey key, byte[] input, int inputOffset, byte[] output, int outputOffset)
        {
            return TransformBlock(key, false, input, inputOffset, output, outputOffset);
        }

        static bool TransformBlock(BlockCipherKey key, bool encrypt, byte[] input, int inputOffset, byte[] output, int outputOffset)
        {
            if (!IsMade(key))
                return false;
            if (input == null || output == null || !InRange(input, inputOffset, key.m_BlockSize)
                || !InRange(output, outputOffset, key.m_BlockSize))
                return false;
            int blockWords = key.m_BlockSize / 4;
            int first, second, third;
            ShiftOffsets(blockWords, out first, out second, out third);
            if (!encrypt)
            {
                // The inverse cipher shifts rows the other way.
                first = blockWords - first;
                second = blockWords - second;
                third = blockWords - third;
            }
            uint[,] roundKeys = encrypt ? key.EncryptionRoundKeys : key.DecryptionRoundKeys;
            uint[][] tables = encrypt ? s_Encrypt : s_Decrypt;
            byte[] sbox = encrypt ? s_Sbox : s_InverseSbox;
            int rounds = key.m_Rounds;

            var state = new uint[blockWords];
            var next = new uint[blockWords];
            for (int column = 0; column < blockWords; column++)
                state[column] = ReadWord(input, inputOffset + 4 * column) ^ roundKeys[0, column];
            for (int round = 1; round < rounds; round++)
            {
                for (int column = 0; column < blockWords; column++)
                {
                    next[column] = tables[0][state[column] >> 24]
                                 ^ tables[1][(state[(column + first) % blockWords] >> 16) & 0xFF]
                                 ^ tables[2][(state[(column + second) % blockWords] >> 8) & 0xFF]
                                 ^ tables[3][state[(column + third) % blockWords] & 0xFF]
                                 ^ roundKeys[round, column];
                }
                uint[] swap = state;
                state = next;
                next = swap;
            }
            for (int column = 0; column < blockWords; column++)
            {
                uint word = (uint)(sbox[state[column] >> 24] << 24
                                 | sbox[(state[(column + first) % blockWords] >> 16) & 0xFF] << 16
                                 | sbox[(state[(column + second) % blockWords] >> 8) & 0xFF] << 8
                                 | sbox[state[(column + third) % blockWords] & 0xFF]);
                WriteWord(word ^ roundKeys[rounds, column], output, outputOffset + 4 * column);
            }
            return true;
        }

        // n plaintext bytes, the trailer and 1 to blockSize bytes of padding.
        public static int GetEncryptedLength(BlockCipherKey key, int plainLength)
        {
            int blockSize = key.m_BlockSize;
            int pad = (blockSize - (plainLength + TrailerLength) % blockSize) % 256;
            return plainLength + TrailerLength + pad;
        }

        // dstLength: on entry the room in dst, on success the bytes written.
        public static bool Encrypt(BlockCipherKey key, byte[] src, int srcOffset, int n, byte[] dst, ref int dstLength)
        {
            if (!IsMade(key) || dstLength == 0 || !InRange(src, srcOffset, n) || !InRange(dst, 0, dstLength))
                return false;
            int total = GetEncryptedLength(key, n);
            if (dstLength < total)
                return false;
            int pad = total - n - TrailerLength;
            uint crc = Checksum.Crc32(src, srcOffset, n);
            if (n > 0)
                Array.Copy(src, srcOffset, dst, 0, n);
            Array.Clear(dst, n, pad);
            WriteLittleEndian(crc, dst, n + pad);
            dst[total - 1] = (byte)pad;
            for (int block = 0; block < total; block += key.m_BlockSize)
                EncryptBlock(key, dst, block, dst, block);
            dstLength = total;
            return true;
        }

        // dstLength: on entry the room in dst, on success the plaintext length.
        public static bool Decrypt(BlockCipherKey key, byte[] src, int srcOffset, int n, byte[] dst, ref int dstLength)
        {
            if (!IsMade(key) || n <= 0 || n % key.m_BlockSize != 0 || dstLength < n)
                return false;
            if (!InRange(src, srcOffset, n) || !InRange(dst, 0, n))
                return false;
            for (int block = 0; block < n; block += key.m_BlockSize)
                DecryptBlock(key, src, srcOffset + block, dst, block);
            int pad = dst[n - 1];
            int plainLength = n - pad - TrailerLength;
            if (plainLength < 0)
                return false;
            uint stored = (uint)(dst[n - 5] | dst[n - 4] << 8 | dst[n - 3] << 16 | dst[n - 2] << 24);
            if (Checksum.Crc32(dst, 0, plainLength) != stored)
                return false;
            dstLength = plainLength;
            return true;
        }

        public static bool EncryptBytes(BlockCipherKey key, ByteArray src, ByteArray dst)
        {
            if (!IsMade(key))
                return false;
            int length = GetEncryptedLength(key, src.Count);
            dst.Resize(length);
            return Encrypt(key, StorageOf(src), 0, src.Count, dst.Storage, ref length);
        }

        public static bool DecryptBytes(BlockCipherKey key, ByteArray src, ByteArray dst)
        {
            if (!IsMade(key))
                return false;
            int length = src.Count;
            dst.Resize(length);
            if (!Decrypt(key, StorageOf(src), 0, src.Count, dst.Storage, ref length))
                return false;
            dst.Resize(length);
            return true;
        }

        public static bool EncryptMessage(BlockCipherKey key, Message src, Message dst, int offset)
        {
            int plainLength = src.Length - offset;
            if (!IsMade(key) || offset < 0 || plainLength <= 0)
                return false;
            int length = GetEncryptedLength(key, plainLength);
            dst.SetLength(length);
            return Encrypt(key, src.Buffer.Storage, offset, plainLength, dst.Buffer.Storage, ref length);
        }

        public static bool DecryptMessage(BlockCipherKey key, Message src, Message dst, int offset)
        {
            int cipherLength = src.Length - offset;
            if (!IsMade(key) || offset < 0 || cipherLength <= 0)
                return false;
            int length = cipherLength;
            dst.SetLength(length);
            if (!Decrypt(key, src.Buffer.Storage, offset, cipherLength, dst.Buffer.Storage, ref length))
                return false;
            dst.SetLength(length);
            return true;
        }

        static bool IsMade(BlockCipherKey key)
        {
            return key != null && key.IsValid;
        }

        internal static bool InRange(byte[] array, int offset, int count)
        {
            return count >= 0 && offset >= 0 && (count == 0 || (array != null && (long)offset + count <= array.Length));
        }

        internal static byte[] StorageOf(ByteArray bytes)
        {
            return bytes.Storage ?? new byte[0];
        }

        internal static void WriteLittleEndian(uint value, byte[] bytes, int offset)
        {
            bytes[offset] = (byte)value;
            bytes[offset + 1] = (byte)(value >> 8);
            bytes[offset + 2] = (byte)(value >> 16);
            bytes[offset + 3] = (byte)(value >> 24);
        }
    }
}
