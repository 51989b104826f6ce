using System;
using System.IO;
using KorvaEngine;

// The game's own small files: written under a temporary name and renamed over the old one, so a
// crash or a full disk never leaves a cut file; read back as null when missing or unreadable.
public static class SavedFile
{
    const string PartSuffix = ".part";

    public static bool WriteAtomically(string path, byte[] bytes)
    {
        string part = path + PartSuffix;
        try
        {
            Directory.CreateDirectory(Path.GetDirectoryName(path));
            using (var file = new FileStream(part, FileMode.Create, FileAccess.Write))
            {
                file.Write(bytes, 0, bytes.Length);
                file.Flush(true);
            }
            if (File.Exists(path))
                File.Replace(part, path, null);
            else
                File.Move(part, path);
            return true;
        }
        catch (Exception failure)
        {
            if (!(failure is IOException || failure is UnauthorizedAccessException))
                throw;
            Debug.LogError("The file " + path + " could not be written: " + failure.Message);
            try
            {
                File.Delete(part);
            }
            catch (IOException)
            {
            }
            return false;
        }
    }

    public static byte[] Read(string path)
    {
        try
        {
            return File.Exists(path) ? File.ReadAllBytes(path) : null;
        }
        catch (Exception failure)
        {
            if (!(failure is IOException || failure is UnauthorizedAccessException))
                throw;
            Debug.LogWarning("The file " + path + " cannot be read: " + failure.Message);
            return null;
        }
    }
}
