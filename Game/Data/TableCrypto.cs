using System;
using System.IO;
using System.Text;

// The data tables' scrambling: every byte of a table file XORed with the table key's UTF-8 bytes,
// repeated from the file's first byte; and a text cipher with the version check's key.
public static class TableCrypto
{
    // Scrambles or unscrambles the bytes in place and returns the same array.
    public static byte[] XorBytes(byte[] data)
    {
        if (data == null)
            throw new ArgumentNullException("data");
        byte[] key = Encoding.UTF8.GetBytes(GameSetup.Current.RequireText(GameSetup.TableKey));
        for (int i = 0, k = 0; i < data.Length; ++i)
        {
            data[i] ^= key[k];
            if (++k == key.Length)
                k = 0;
        }
        return data;
    }

    public static string Encrypt(string plain)
    {
        return TextCipher.Encrypt(plain, GameSetup.VersionCheckKey, GameSetup.TableTextEncryptIV);
    }

    public static string Decrypt(string cipher)
    {
        return TextCipher.Decrypt(cipher, GameSetup.VersionCheckKey, GameSetup.TableTextDecryptIV);
    }

    // Writes the unscrambled source file to the target (created or truncated); file errors go to the caller.
    public static void UnscrambleFile(string sourcePath, string targetPath)
    {
        File.WriteAllBytes(targetPath, XorBytes(File.ReadAllBytes(sourcePath)));
    }
}
