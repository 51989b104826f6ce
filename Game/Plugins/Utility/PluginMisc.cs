public static class PluginMisc
{
    public static bool BytesEqual(byte[] a, byte[] b)
    {
        if (a == b)
            return true;
        if (a == null || b == null || a.Length != b.Length)
            return false;
        for (int i = 0; i < a.Length; i++)
        {
            if (a[i] != b[i])
                return false;
        }
        return true;
    }
}
