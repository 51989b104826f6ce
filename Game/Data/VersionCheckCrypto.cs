// The cipher of the version check (web-API request type 0) and its reply.
public static class VersionCheckCrypto
{
    public static string Encrypt(string plain)
    {
        return TextCipher.Encrypt(plain, GameSetup.VersionCheckKey, GameSetup.VersionCheckEncryptIV);
    }

    public static string Decrypt(string cipher)
    {
        return TextCipher.Decrypt(cipher, GameSetup.VersionCheckKey, GameSetup.VersionCheckDecryptIV);
    }
}
