namespace Plaza
{
    // Where the social module goes on the web: the graph endpoint and the address the hosted
    // test implementation's module and the dialogs' skin bundle are downloaded from. Both are settings of the game (its setup
    // file), handed over before the first use; empty until then.
    public static class PlazaEndpoints
    {
        static string sGraphAddress = "";
        static string sDownloadAddress = "";

        public static string GraphAddress
        {
            get { return sGraphAddress; }
            set { sGraphAddress = value ?? ""; }
        }

        public static string DownloadAddress
        {
            get { return sDownloadAddress; }
            set { sDownloadAddress = value ?? ""; }
        }

        // The full address of a graph path, or null while no graph address is set.
        public static string GraphUrl(string path)
        {
            return Join(sGraphAddress, path);
        }

        // The address of a downloadable module, or null while no download address is set.
        public static string ModuleUrl(string className)
        {
            return Join(sDownloadAddress, className + ".dll");
        }

        // The address of the dialogs' skin bundle, or null while no download address is set.
        public static string DialogSkinUrl()
        {
            return Join(sDownloadAddress, SocialSdkDialogSkin.BundleFile);
        }

        static string Join(string root, string path)
        {
            if (root.Length == 0)
                return null;
            path = path ?? "";
            if (!path.StartsWith("/"))
                path = "/" + path;
            return (root.EndsWith("/") ? root.Substring(0, root.Length - 1) : root) + path;
        }
    }
}
