using System;
using System.Security.Cryptography;
using System.Text;

// The AES-CBC text cipher the string, version-check and table ciphers share: UTF-8 text in,
// standard Base64 out. The key is the key text's UTF-8 bytes as they are (16 bytes: AES-128).
static class TextCipher
{
    public static string Encrypt(string plain, string keySetting, string vectorSetting)
    {
        if (plain == null)
            throw new ArgumentNullException("plain");
        GameSetup setup = GameSetup.Current;
        using (Aes aes = MakeCipher(setup, keySetting))
        using (ICryptoTransform encryptor = aes.CreateEncryptor(aes.Key, setup.RequireVector(vectorSetting)))
            return Convert.ToBase64String(GameUtil.RunCipher(encryptor, Encoding.UTF8.GetBytes(plain)));
    }

    // Fails (format or cryptographic error) on text that is not Base64 after the replacement,
    // not whole blocks, or wrongly padded.
    public static string Decrypt(string cipher, string keySetting, string vectorSetting)
    {
        if (cipher == null)
            throw new ArgumentNullException("cipher");
        GameSetup setup = GameSetup.Current;
        char from, to;
        if (setup.GetReplacement(out from, out to))
            cipher = cipher.Replace(from, to);
        byte[] bytes = Convert.FromBase64String(cipher);
        // Mono's transform reports a partial block as a bad argument; callers expect the cipher's error.
        if (bytes.Length == 0 || bytes.Length % 16 != 0)
            throw new CryptographicException("the cipher text is " + bytes.Length + " bytes, not whole 16-byte blocks");
        using (Aes aes = MakeCipher(setup, keySetting))
        using (ICryptoTransform decryptor = aes.CreateDecryptor(aes.Key, setup.RequireVector(vectorSetting)))
            return Encoding.UTF8.GetString(GameUtil.RunCipher(decryptor, bytes));
    }

    static Aes MakeCipher(GameSetup setup, string keySetting)
    {
        Aes aes = Aes.Create();
        aes.KeySize = 256;
        aes.BlockSize = 128;
        aes.Mode = CipherMode.CBC;
        aes.Padding = PaddingMode.PKCS7;
        // Assigning the key sets the key size to its length.
        aes.Key = Encoding.UTF8.GetBytes(setup.RequireText(keySetting));
        return aes;
    }
}
