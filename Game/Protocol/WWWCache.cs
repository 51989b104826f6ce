using System;
using System.IO;
using System.Text;
using KorvaEngine;

// The file store of the HTTP request queue: downloaded bytes kept as files under the platform's
// temporary cache folder, one file per request key. Keys are lower-cased in the invariant
// culture, so that a key names the same file whatever the user's language; a key that is not a
// plain file name (empty, ".", "..", or holding a path separator) names no file.
public sealed class WWWCache
{
    const string FolderName = "Files";
    const string FileScheme = "file://";

    string m_CacheDir;

    // The cache folder path, computed on the first call.
    public string GetCacheDir()
    {
        if (m_CacheDir == null)
            m_CacheDir = Path.Combine(Application.temporaryCachePath, FolderName);
        return m_CacheDir;
    }

    // The lower-cased key when it names a file in the folder, else null.
    public static string FileNameOf(string key)
    {
        if (string.IsNullOrEmpty(key))
            return null;
        string name = key.ToLowerInvariant();
        if (name == "." || name == ".." || name.IndexOf('/') >= 0 || name.IndexOf('\\') >= 0 || name.IndexOf('\0') >= 0)
            return null;
        return name;
    }

    // The file path of the key; fails for a key that is no plain file name.
    public string GetPath(string key)
    {
        string name = FileNameOf(key);
        if (name == null)
            throw new ArgumentException("not a plain file name: \"" + key + "\"", "key");
        return Path.Combine(GetCacheDir(), name);
    }

    // The file:// address of the key's file, its path percent-escaped.
    public string GetFileUrl(string key)
    {
        var url = new StringBuilder(FileScheme);
        foreach (byte b in Encoding.UTF8.GetBytes(GetPath(key)))
        {
            char c = (char)b;
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || "/-_.~".IndexOf(c) >= 0)
                url.Append(c);
            else
                url.Append('%').Append(((int)b).ToString("X2"));
        }
        return url.ToString();
    }

    public bool Exists(string key)
    {
        return FileNameOf(key) != null && File.Exists(GetPath(key));
    }

    // Writes the bytes as the key's file; without overwrite an existing file fails. Errors
    // (an existing file, the file system, a key that is no file name) reach the caller. The bytes
    // go to a file of their own first, so that a failed write never leaves a cut file under the
    // key (which later requests would be answered from).
    public bool Save(string key, byte[] bytes, bool overwrite)
    {
        string path = GetPath(key);
        Directory.CreateDirectory(GetCacheDir());
        if (!overwrite && File.Exists(path))
            throw new IOException("the file store already holds \"" + key + "\"");
        string part = Path.Combine(GetCacheDir(), "." + Guid.NewGuid().ToString("N") + ".part");
        try
        {
            File.WriteAllBytes(part, bytes);
            if (overwrite && File.Exists(path))
                File.Delete(path);
            File.Move(part, path);
        }
        finally
        {
            if (File.Exists(part))
                File.Delete(part);
        }
        return true;
    }

    public byte[] ReadAllBytes(string key)
    {
        return File.ReadAllBytes(GetPath(key));
    }

    // Deletes every file directly in the folder; the number of files found.
    public int ClearAll()
    {
        string folder = GetCacheDir();
        if (!Directory.Exists(folder))
            return 0;
        string[] files = Directory.GetFiles(folder);
        foreach (string file in files)
            File.Delete(file);
        return files.Length;
    }
}
