using System;
using System.Runtime.InteropServices;

namespace KorvaNet
{
    // libtomcrypt's RSA calls, and our native helper that sets the library up (its math
    // provider, SHA-1 and the system random source are C data objects that DllImport cannot
    // reach). Set up once, on first use.
    static class TomCrypt
    {
        const string Library = "libtomcrypt.so.1";
        const string Helper = "KorvaNetCrypto";

        public const int Ok = 0;
        public const int PaddingOaep = 2;

        [DllImport(Helper)] static extern int korva_net_crypto_init();
        [DllImport(Helper)] static extern int korva_net_crypto_rsa_key_size();

        [DllImport(Library)] public static extern int rsa_import(byte[] input, UIntPtr inputLength, IntPtr key);
        [DllImport(Library)] public static extern void rsa_free(IntPtr key);
        [DllImport(Library)] public static extern int rsa_get_size(IntPtr key);
        [DllImport(Library)]
        public static extern int rsa_encrypt_key_ex(byte[] input, UIntPtr inputLength, byte[] output, ref UIntPtr outputLength,
                                                    byte[] label, UIntPtr labelLength, IntPtr prng, int prngIndex,
                                                    int hashIndex, int padding, IntPtr key);
        [DllImport(Library)] static extern int find_hash([MarshalAs(UnmanagedType.LPStr)] string name);
        [DllImport(Library)] static extern int find_prng([MarshalAs(UnmanagedType.LPStr)] string name);

        static readonly object s_Lock = new object();
        static bool s_Tried;
        static bool s_Ready;

        public static int HashIndex { get; private set; }
        public static int PrngIndex { get; private set; }
        public static int RsaKeySize { get; private set; }
        public static string SetupError { get; private set; }

        // False when the native libraries cannot be loaded or set up; SetupError says why.
        public static bool EnsureReady()
        {
            lock (s_Lock)
            {
                if (s_Tried)
                    return s_Ready;
                s_Tried = true;
                try
                {
                    if (korva_net_crypto_init() != 0)
                    {
                        SetupError = "libtomcrypt refused SHA-1 or its random source";
                        return false;
                    }
                    RsaKeySize = korva_net_crypto_rsa_key_size();
                    HashIndex = find_hash("sha1");
                    PrngIndex = find_prng("sprng");
                    s_Ready = HashIndex >= 0 && PrngIndex >= 0 && RsaKeySize > 0;
                    if (!s_Ready)
                        SetupError = "libtomcrypt has no SHA-1 or random source";
                }
                catch (DllNotFoundException e)
                {
                    SetupError = e.Message;
                }
                catch (EntryPointNotFoundException e)
                {
                    SetupError = e.Message;
                }
                return s_Ready;
            }
        }
    }
}
