using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Security.Cryptography;
using System.Text;
using KorvaEngine;

// Small static functions the game shares: re-parenting, component search, text and number
// conversions, Unix time and the local day number, the device-keyed save cipher and the
// Catmull-Rom point.
public static class GameUtil
{
    // Numbers shown to the player: digits in groups of three, the same in every culture.
    const string NumberFormat = "#,##0";
    const string Separator = ",";
    static readonly DateTime Epoch = new DateTime(1970, 1, 1, 0, 0, 0);
    const long TicksPerDay = 864000000000L;

    static bool sReportedDeviceKey;
    static TimeSpan sClockOffset = TimeSpan.Zero;

    // Sets the parent and puts the child's local position, scale and rotation back.
    public static void SetParentKeepLocal(Transform child, Transform parent)
    {
        Vector3 position = child.localPosition;
        Vector3 scale = child.localScale;
        Quaternion rotation = child.localRotation;
        child.parent = parent;
        child.localPosition = position;
        child.localScale = scale;
        child.localRotation = rotation;
    }

    // The object's own T, else the nearest ancestor's, else null.
    public static T FindInParents<T>(GameObject go) where T : Component
    {
        if (go == null)
            return null;
        for (Transform at = go.transform; at != null; at = at.parent)
        {
            T found = at.GetComponent<T>();
            if (found != null)
                return found;
        }
        return null;
    }

    // Every T the engine holds, active or not, also outside the loaded scenes; for each found one,
    // all the T of its object, each once.
    public static T[] FindAllIncludingInactive<T>() where T : Component
    {
        var found = new List<T>();
        var seen = new HashSet<T>();
        foreach (KorvaEngine.Object item in Resources.FindObjectsOfTypeAll(typeof(T)))
        {
            var component = item as T;
            if (component == null)
                continue;
            foreach (T sibling in component.GetComponents<T>())
            {
                if (seen.Add(sibling))
                    found.Add(sibling);
            }
        }
        return found.ToArray();
    }

    // One byte per character; a character above 255 raises an overflow error.
    public static byte[] StringToBytes(string text)
    {
        var bytes = new byte[text.Length];
        for (int i = 0; i < text.Length; ++i)
            bytes[i] = checked((byte)text[i]);
        return bytes;
    }

    public static string BytesToString(byte[] bytes)
    {
        return Encoding.UTF8.GetString(bytes);
    }

    public static string FormatInt(int value)
    {
        return value.ToString(NumberFormat, CultureInfo.InvariantCulture);
    }

    public static string FormatLong(long value)
    {
        return value.ToString(NumberFormat, CultureInfo.InvariantCulture);
    }

    public static string StripSeparator(string text)
    {
        return text.Replace(Separator, "");
    }

    // Hexadecimal digits with white space around them allowed; bad or too long input raises the
    // platform's format or overflow error.
    public static int ParseHexInt(string text)
    {
        return int.Parse(StripSeparator(text), NumberStyles.HexNumber, CultureInfo.InvariantCulture);
    }

    public static long ParseHexLong(string text)
    {
        return long.Parse(StripSeparator(text), NumberStyles.HexNumber, CultureInfo.InvariantCulture);
    }

    public static string XorChars(string text, char key)
    {
        var result = new char[text.Length];
        for (int i = 0; i < text.Length; ++i)
            result[i] = (char)(text[i] ^ key);
        return new string(result);
    }

    public static bool ApproximatelyEqual(Vector3 a, Vector3 b)
    {
        return (a - b).sqrMagnitude < 0.0001f;
    }

    // Times 100, truncated toward zero, cut to 16 bits.
    public static short ToHundredths(float value)
    {
        return unchecked((short)(int)(value * 100f));
    }

    public static float FromHundredths(short value)
    {
        return value / 100f;
    }

    public static short ToShort(float value)
    {
        return unchecked((short)(int)value);
    }

    public static float FromShort(short value)
    {
        return value;
    }

    public static long Max64(long a, long b)
    {
        return a > b ? a : b;
    }

    public static long Min64(long a, long b)
    {
        return a < b ? a : b;
    }

    // Whole per cent of games won, truncated (1 of 3 is 33); 0 before any game. In integers: the
    // single-precision quotient times 100 truncates 53 of 100 to 52.
    public static int WinRate(long wins, long games)
    {
        return games > 0 ? (int)(wins * 100 / games) : 0;
    }

    // The epoch plus the seconds, without a time zone: ToUnixSeconds reads it as local time.
    public static DateTime FromUnixSeconds(double seconds)
    {
        return Epoch.AddSeconds(seconds);
    }

    public static DateTime FromUnixSecondsInt64(long seconds)
    {
        return Epoch.AddSeconds(seconds);
    }

    // Whole seconds from the epoch to the date in universal time, truncated toward zero.
    public static int ToUnixSeconds(DateTime date)
    {
        return (int)((date.ToUniversalTime() - Epoch).Ticks / 10000000L);
    }

    public static int GetUnixNow()
    {
        return ToUnixSeconds(Now);
    }

    // The game's local time: the platform's, moved by the offset. Day-bound records (daily
    // counters, reward days) read it, so a day change can be brought about without waiting.
    public static DateTime Now
    {
        get { return DateTime.Now + sClockOffset; }
    }

    public static void SetClockOffset(TimeSpan offset)
    {
        sClockOffset = offset;
    }

    // Whole days from the epoch to the local date-time: it changes at local midnight.
    public static int GetDayNumber()
    {
        return GetDayNumber(Now);
    }

    public static int GetDayNumber(DateTime localNow)
    {
        return (int)((localNow - Epoch).Ticks / TicksPerDay);
    }

    // The save cipher's key, made from the device's identifier and never stored.
    public static byte[] MakeDeviceKey()
    {
        return MakeDeviceKey(SystemInfo.deviceUniqueIdentifier);
    }

    // Byte i is the identifier's character i modulo its length. Where that gives no usable Triple
    // DES key (an empty identifier, a character above 255, or one repeating every 8 characters,
    // whose key halves are equal and refused as weak), the key is the first 24 bytes of the
    // identifier's SHA-256 instead, so the login id can still be saved.
    public static byte[] MakeDeviceKey(string identifier)
    {
        byte[] key = CharacterKey(identifier);
        if (key != null && !TripleDES.IsWeakKey(key))
            return key;
        if (!sReportedDeviceKey)
        {
            sReportedDeviceKey = true;
            Debug.LogWarning("The device identifier makes no usable save key (empty, a character above 255, or " +
                             "weak); the save key is the identifier's SHA-256 instead");
        }
        using (SHA256 sha = SHA256.Create())
        {
            byte[] digest = sha.ComputeHash(Encoding.UTF8.GetBytes(identifier ?? ""));
            var hashed = new byte[24];
            Array.Copy(digest, hashed, hashed.Length);
            return hashed;
        }
    }

    static byte[] CharacterKey(string identifier)
    {
        if (string.IsNullOrEmpty(identifier))
            return null;
        var key = new byte[24];
        for (int i = 0; i < key.Length; ++i)
        {
            char c = identifier[i % identifier.Length];
            if (c > 255)
                return null;
            key[i] = (byte)c;
        }
        return key;
    }

    // Triple DES (CBC, PKCS#7) of the text's one byte per character, under the device key and the
    // first 8 bytes of the vector; null on any failure.
    public static byte[] EncryptForSave(string text, byte[] iv)
    {
        return EncryptForSave(text, iv, MakeDeviceKey());
    }

    public static byte[] EncryptForSave(string text, byte[] iv, byte[] key)
    {
        try
        {
            using (var des = new TripleDESCryptoServiceProvider())
            using (ICryptoTransform encryptor = des.CreateEncryptor(key, BlockVector(iv)))
                return RunCipher(encryptor, StringToBytes(text));
        }
        catch (Exception e)
        {
            Debug.LogWarning("The text could not be enciphered for saving: " + e.Message);
            return null;
        }
    }

    // The saved bytes read back as UTF-8 text; null on any failure (another device, damaged data).
    public static string DecryptForSave(byte[] bytes, byte[] iv)
    {
        return DecryptForSave(bytes, iv, MakeDeviceKey());
    }

    public static string DecryptForSave(byte[] bytes, byte[] iv, byte[] key)
    {
        try
        {
            using (var des = new TripleDESCryptoServiceProvider())
            using (ICryptoTransform decryptor = des.CreateDecryptor(key, BlockVector(iv)))
                return BytesToString(RunCipher(decryptor, bytes));
        }
        catch (Exception e)
        {
            Debug.LogWarning("The saved text could not be deciphered: " + e.Message);
            return null;
        }
    }

    static byte[] BlockVector(byte[] iv)
    {
        if (iv == null || iv.Length < 8)
            throw new ArgumentException("the vector needs at least 8 bytes");
        var block = new byte[8];
        Array.Copy(iv, block, block.Length);
        return block;
    }

    // The whole input through the cipher, final block included.
    internal static byte[] RunCipher(ICryptoTransform transform, byte[] input)
    {
        using (var buffer = new MemoryStream())
        {
            using (var stream = new CryptoStream(buffer, transform, CryptoStreamMode.Write))
                stream.Write(input, 0, input.Length);
            return buffer.ToArray();
        }
    }

    // White gizmo lines through the curve's points at 0, 1/60 ... 59/60.
    internal static void DrawCurveGizmo(Vector3 start, Func<float, Vector3> evaluate)
    {
        Gizmos.color = Color.white;
        Vector3 previous = start;
        for (int i = 1; i < 60; ++i)
        {
            Vector3 current = evaluate(i / 60f);
            Gizmos.DrawLine(previous, current);
            previous = current;
        }
    }

    // The uniform Catmull-Rom point between p1 (t = 0) and p2 (t = 1).
    public static Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t)
    {
        float t2 = t * t;
        float t3 = t2 * t;
        return 0.5f * ((-t3 + 2f * t2 - t) * p0 + (3f * t3 - 5f * t2 + 2f) * p1 + (-3f * t3 + 4f * t2 + t) * p2 +
                       (t3 - t2) * p3);
    }
}
