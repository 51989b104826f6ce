using System;
using System.Runtime.InteropServices;

namespace KorvaNet
{
    // The server's RSA public key, parsed by libtomcrypt from DER (PKCS #1 RSAPublicKey).
    public class RsaPublicKey : IDisposable
    {
        IntPtr m_Key;

        public bool IsImported { get { return m_Key != IntPtr.Zero; } }

        // Modulus length in bytes, 0 before a successful import.
        public int ModulusLength { get { return IsImported ? TomCrypt.rsa_get_size(m_Key) : 0; } }

        internal IntPtr Handle { get { return m_Key; } }

        public bool Import(ByteArray der)
        {
            Dispose();
            if (der == null || der.Count == 0 || !TomCrypt.EnsureReady())
                return false;
            IntPtr key = Marshal.AllocHGlobal(TomCrypt.RsaKeySize);
            if (TomCrypt.rsa_import(der.ToArray(), (UIntPtr)der.Count, key) != TomCrypt.Ok)
            {
                Marshal.FreeHGlobal(key);
                return false;
            }
            m_Key = key;
            return true;
        }

        public void Dispose()
        {
            if (m_Key == IntPtr.Zero)
                return;
            TomCrypt.rsa_free(m_Key);
            Marshal.FreeHGlobal(m_Key);
            m_Key = IntPtr.Zero;
        }
    }
}
