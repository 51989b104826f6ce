// The cipher of the web-API bodies (every request type but 0) and of the purchase requests.
public static class StringCrypto
{
    public static string Encrypt(string plain)
    {
        return TextCipher.Encrypt(plain, GameSetup.StringCryptoKey, GameSetup.StringCryptoEncryptIV);
    }

    public static string Decrypt(string cipher)
    {
        return TextCipher.Decrypt(cipher, GameSetup.StringCryptoKey, GameSetup.StringCryptoDecryptIV);
    }
}
