using KorvaEngine;

// Object lifetime calls made from managed code for the native tests.
public static class ScriptingApiProbe
{
    public static void Destroy(Object target, float delay) { Object.Destroy(target, delay); }

    public static void UnloadAsset(Object target) { Resources.UnloadAsset(target); }

    public static Object InstantiateAt(Object original, float x, float y, float z)
    {
        return Object.Instantiate(original, new Vector3(x, y, z), Quaternion.identity);
    }

    public static Object CreateByName(string className) { return ScriptableObject.CreateInstance(className); }

    public static int CountFound(string className)
    {
        System.Type type = System.Type.GetType(className);
        Object[] found = Object.FindObjectsOfType(type);
        return found != null ? found.Length : -1;
    }
}
