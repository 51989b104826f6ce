namespace KorvaEngine
{
    // Stack traces as the engine reports them; the engine gives it the data folder at start-up.
    public static class StackTraceUtility
    {
        static string s_ProjectFolder = "";

        internal static string ProjectFolder
        {
            get { return s_ProjectFolder; }
        }

        internal static void SetProjectFolder(string folder)
        {
            s_ProjectFolder = folder ?? "";
        }
    }
}
