using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Security.Cryptography;
using Mono.Security;
using Mono.Security.Cryptography;

namespace KorvaEngine
{
    // Loads managed code delivered as bytes only when it carries a valid strong-name signature of a
    // trusted publisher. Publishers are trusted by public-key token (the last 8 bytes of the SHA-1 of
    // the public key, reversed, as `sn -t` prints it); none are trusted until the application adds
    // them, so by default every assembly is refused.
    public sealed class AssemblyVerifier
    {
        static List<Assembly> s_VerifiedAssemblies = new List<Assembly>();
        static List<byte[]> s_TrustedPublisherTokens = new List<byte[]>();

        const string kFixedAssembly = "KorvaEngine";
        const string kFixedType = "KorvaEngine.AssemblyVerifier";

        // Trusts the publisher whose public key has this 8-byte token.
        public static void AddTrustedPublisherToken(byte[] publicKeyToken)
        {
            if (publicKeyToken == null || publicKeyToken.Length != 8)
                throw new ArgumentException("A public-key token is 8 bytes.");
            s_TrustedPublisherTokens.Add((byte[])publicKeyToken.Clone());
        }

        public static void ClearTrustedPublisherTokens()
        {
            s_TrustedPublisherTokens.Clear();
        }

        // The assembly in the bytes, or null when there are none, it has no public key, its
        // publisher is not trusted or its signature does not verify. Other bytes that are no
        // assembly raise the base library's exception.
        public static Assembly LoadVerifiedAssembly(byte[] assemblyBytes)
        {
            // An empty download would raise an out-of-memory error from the runtime's image reader.
            if (assemblyBytes == null || assemblyBytes.Length == 0)
                return null;
            byte[] publicKey = Assembly.ReflectionOnlyLoad(assemblyBytes).GetName().GetPublicKey();
            if (publicKey == null || publicKey.Length == 0)
                return null;
            if (!IsTrusted(PublicKeyToken(publicKey)))
                return null;

            // The key blob follows the 12-byte header of the signature and hash algorithms.
            RSA key = CryptoConvert.FromCapiPublicKeyBlob(publicKey, 12);
            StrongName strongName = new StrongName(key);
            MemoryStream stream = new MemoryStream(assemblyBytes);
            try
            {
                if (!strongName.Verify(stream))
                    return null;
                Assembly assembly = Assembly.Load(assemblyBytes);
                s_VerifiedAssemblies.Add(assembly);
                return assembly;
            }
            finally
            {
                stream.Close();
            }
        }

        // The standard token of a public key.
        static byte[] PublicKeyToken(byte[] publicKey)
        {
            byte[] hash = SHA1.Create().ComputeHash(publicKey);
            byte[] token = new byte[8];
            for (int i = 0; i < 8; ++i)
                token[i] = hash[hash.Length - 1 - i];
            return token;
        }

        static bool IsTrusted(byte[] token)
        {
            foreach (byte[] trusted in s_TrustedPublisherTokens)
            {
                bool same = true;
                for (int i = 0; i < 8; ++i)
                    same = same && trusted[i] == token[i];
                if (same)
                    return true;
            }
            return false;
        }

        // The first 8 bytes in hex, or a fixed text when there are fewer.
        public static string FormatKeyToken(byte[] token)
        {
            if (token == null || token.Length < 8)
                return "(no key token)";
            return FormatHelper.Format("{0:x2}{1:x2}{2:x2}{3:x2}{4:x2}{5:x2}{6:x2}{7:x2}", token[0], token[1], token[2], token[3],
                                       token[4], token[5], token[6], token[7]);
        }

        // A method of the verifier itself, found by name for diagnostics.
        public static MethodInfo FindMethodOfFixedType(string methodName)
        {
            Type type = null;
            foreach (Assembly assembly in AppDomain.CurrentDomain.GetAssemblies())
            {
                if (assembly.GetName().Name == kFixedAssembly)
                    type = assembly.GetType(kFixedType);
            }
            if (type == null)
                throw new Exception("The assembly verifier's type was not found.");
            MethodInfo method = type.GetMethod(methodName, BindingFlags.Static | BindingFlags.Public | BindingFlags.NonPublic);
            if (method == null)
                throw new Exception("The assembly verifier has no method " + methodName);
            return method;
        }

        public static bool AlwaysTrue(string query)
        {
            return true;
        }

        public static bool AlwaysTrue(Assembly assembly, string query)
        {
            return true;
        }
    }
}
