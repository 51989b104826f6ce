using System;
using System.IO;
using KorvaEngine;

// The game's own small files: written under a temporary name and renamed over the old one, so a
// crash or a full disk never leaves a cut file; read back as null when missing or unreadable. A
// file that cannot be read, or a folder in its place, is moved aside first, so that the next
// write neither fails on it nor replaces what it may still hold.
public static class SavedFile
{
    // The name a write goes to before its rename; a run ended in between leaves it behind whole
    // or cut.
    public const string PartSuffix = ".part";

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
            Rename(part, path);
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

    static void Rename(string from, string path)
    {
        if (File.Exists(path))
            File.Replace(from, path, null);
        else
            File.Move(from, path);
    }

    // Renames a whole file over path (what an interrupted write left); reported when it cannot.
    public static bool MoveIntoPlace(string from, string path)
    {
        try
        {
            Rename(from, path);
            return true;
        }
        catch (Exception failure)
        {
            if (!(failure is IOException || failure is UnauthorizedAccessException))
                throw;
            Debug.LogError("The file " + from + " could not be moved to " + path + ": " + failure.Message);
            return false;
        }
    }

    public static byte[] Read(string path)
    {
        if (Directory.Exists(path))
        {
            MoveAside(path, "a folder stands in its place");
            return null;
        }
        if (!File.Exists(path) && IsLink(path))
        {
            MoveAside(path, "it is a link to nothing readable");
            return null;
        }
        try
        {
            return File.Exists(path) ? File.ReadAllBytes(path) : null;
        }
        catch (Exception failure)
        {
            if (!(failure is IOException || failure is UnauthorizedAccessException))
                throw;
            MoveAside(path, "it cannot be read: " + failure.Message);
            return null;
        }
    }

    // Renames a damaged file (or a folder in its place) to "<path>.damaged", over an older one,
    // reported; the caller goes on with its defaults.
    public static void MoveAside(string path, string why)
    {
        string aside = path + DamagedSuffix;
        try
        {
            if (Directory.Exists(aside))
                Directory.Delete(aside, true);
            else if (File.Exists(aside) || IsLink(aside))
                File.Delete(aside);
            if (Directory.Exists(path))
                Directory.Move(path, aside);
            else
                File.Move(path, aside);
            Debug.LogError("The file " + path + " is damaged (" + why + "); it is moved to " + aside + " and the game goes on without it");
        }
        catch (Exception failure)
        {
            if (!(failure is IOException || failure is UnauthorizedAccessException))
                throw;
            Debug.LogError("The file " + path + " is damaged (" + why + ") and cannot be moved aside: " + failure.Message);
        }
    }

    const string DamagedSuffix = ".damaged";

    // A link whose target is missing or loops exists as neither a file nor a folder.
    static bool IsLink(string path)
    {
        try
        {
            return (File.GetAttributes(path) & FileAttributes.ReparsePoint) != 0;
        }
        catch (Exception failure)
        {
            if (!(failure is IOException || failure is UnauthorizedAccessException))
                throw;
            return false;
        }
    }
}
