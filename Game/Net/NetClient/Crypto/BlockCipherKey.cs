namespace KorvaNet
{
    // One expanded Rijndael key. Not valid until BlockCipher.MakeKey succeeds.
    public class BlockCipherKey
    {
        public const int MaxRounds = 14;
        public const int MaxBlockWords = 8;

        // Row r holds round r's key, one column per 32-bit word of the block.
        internal readonly uint[,] EncryptionRoundKeys = new uint[MaxRounds + 1, MaxBlockWords];
        // The same for the inverse cipher, with inverse mix-columns applied to the inner rounds.
        internal readonly uint[,] DecryptionRoundKeys = new uint[MaxRounds + 1, MaxBlockWords];
        internal int m_KeyLength;       // bytes; 0 = not valid
        internal int m_BlockSize = 16;
        internal int m_Rounds;

        public bool IsValid { get { return m_KeyLength > 0; } }
        public int KeyLength { get { return IsValid ? m_KeyLength : -1; } }
        public int BlockSize { get { return IsValid ? m_BlockSize : -1; } }
        public int Rounds { get { return IsValid ? m_Rounds : -1; } }

        public void Invalidate()
        {
            m_KeyLength = 0;
        }
    }
}
