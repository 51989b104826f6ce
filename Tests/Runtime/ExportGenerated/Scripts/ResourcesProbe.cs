using System;
using System.Collections.Generic;
using KorvaEngine;

// Loads by path the way scripts do; each result is "<name>:<class>" or "null", lists joined by
// ",", and a raised exception is "<exception class>: <message>".
public class ResourcesProbe : MonoBehaviour
{
    static Type TypeNamed(string name)
    {
        if (name == "null")
            return null;
        if (name == "ResourcesProbe")
            return typeof(ResourcesProbe);
        return typeof(KorvaEngine.Object).Assembly.GetType("KorvaEngine." + name, true);
    }

    static string Describe(KorvaEngine.Object found)
    {
        return found == null ? "null" : found.name + ":" + found.GetType().Name;
    }

    static string Guarded(Func<string> call)
    {
        try
        {
            return call();
        }
        catch (Exception exception)
        {
            return exception.GetType().Name + ": " + exception.Message;
        }
    }

    public static string Load(string path, string typeName)
    {
        return Guarded(() => typeName == "" ? Describe(Resources.Load(path)) : Describe(Resources.Load(path, TypeNamed(typeName))));
    }

    public static string LoadAll(string path, string typeName)
    {
        return Guarded(() =>
        {
            KorvaEngine.Object[] found = typeName == "" ? Resources.LoadAll(path) : Resources.LoadAll(path, TypeNamed(typeName));
            List<string> names = new List<string>();
            foreach (KorvaEngine.Object item in found)
                names.Add(Describe(item));
            return string.Join(",", names.ToArray());
        });
    }

    public static string GetBuiltinResource(string typeName, string path)
    {
        return Guarded(() => Describe(Resources.GetBuiltinResource(TypeNamed(typeName), path)));
    }

    public static string LoadAssetAtPath(string path)
    {
        return Describe(Resources.LoadAssetAtPath(path, typeof(KorvaEngine.Object)));
    }
}
