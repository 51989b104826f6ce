using System;
using System.IO;
using System.Text;
using KorvaEngine.Tests;

namespace KorvaGame.Tests
{
    // A test's own GameSetup.txt, made the current setup, and openssl, which the ciphers are
    // checked against.
    static class SetupFile
    {
        public const string KeyA = "Test key A 16 ch";
        public const string KeyB = "Other key B 16ch";
        public const string VectorA = "000102030405060708090A0B0C0D0E0F";
        public const string VectorB = "F0E1D2C3B4A5968778695A4B3C2D1E0F";
        public const string TableVector = "1111111122222222333333334444444F";
        public const string TableKey = "Tk9~xyzQ!";

        public static string Standard()
        {
            return "# a test's setup\n" +
                   "stringCryptoKey = " + KeyA + "\n" +
                   "stringCryptoEncryptIV = " + VectorA + "\n" +
                   "stringCryptoDecryptIV = " + VectorA + "\n" +
                   "versionCheckKey = " + KeyB + "\n" +
                   "versionCheckEncryptIV = " + VectorB + "\n" +
                   "versionCheckDecryptIV = " + VectorB + "\n" +
                   "tableTextEncryptIV = " + TableVector + "\n" +
                   "tableTextDecryptIV = " + TableVector + "\n" +
                   "tableKey = " + TableKey + "\n" +
                   "cipherTextReplace = 0020 002B\n" +
                   "webApiAddress = http://127.0.0.1:9/api\n";
        }

        public static GameSetup Use(string text)
        {
            string path = Path.Combine(Path.GetTempPath(), "korva-setup-" + Guid.NewGuid().ToString("N") + ".txt");
            File.WriteAllText(path, text, new UTF8Encoding(false));
            try
            {
                return GameSetup.Load(path);
            }
            finally
            {
                File.Delete(path);
            }
        }

        // A data table as the game downloads it, scrambled by Python (the text XORed with the
        // setup's table key) into the temporary cache; its path.
        public static string WriteTable(string fileName, string text)
        {
            string path = Path.Combine(KorvaEngine.Application.temporaryCachePath, fileName);
            PythonOracle.Run(
                "import sys\n" +
                "data = bytearray(sys.stdin.buffer.read())\n" +
                "key = bytes.fromhex('" + Hex(Encoding.UTF8.GetBytes(TableKey)) + "')\n" +
                "for i in range(len(data)): data[i] ^= key[i % len(key)]\n" +
                "open(bytes.fromhex('" + Hex(Encoding.UTF8.GetBytes(path)) + "').decode('utf-8'), 'wb').write(bytes(data))\n",
                Encoding.UTF8.GetBytes(text));
            return path;
        }

        public static string Hex(byte[] bytes)
        {
            return BitConverter.ToString(bytes).Replace("-", "");
        }

        // What `openssl enc -<cipher>` makes of the bytes with the key and vector given in
        // hexadecimal, through `base64 -w0`.
        public static string OpenSslBase64(string cipher, byte[] key, string vectorHex, byte[] plain)
        {
            return PythonOracle.Run(
                "import subprocess, sys\n" +
                "raw = subprocess.run(['openssl', 'enc', '-" + cipher + "', '-K', '" + Hex(key) + "', '-iv', '" + vectorHex + "'], " +
                "input=sys.stdin.buffer.read(), capture_output=True, check=True).stdout\n" +
                "print(subprocess.run(['base64', '-w0'], input=raw, capture_output=True, check=True).stdout.decode())", plain);
        }
    }
}
