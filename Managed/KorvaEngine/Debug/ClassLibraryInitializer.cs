namespace KorvaEngine
{
    // Run by the engine once the module is loaded.
    internal static class ClassLibraryInitializer
    {
        static void Init()
        {
            KorvaLogWriter.Init();
        }
    }
}
