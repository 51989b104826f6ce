namespace Plaza
{
    // The web program's loader: its implementation comes as a downloaded module.
    public class DownloadedPlazaLoader : DownloadedLoaderBase
    {
        public const string ImplementationClass = "CanvasPlazaKit";

        protected override string ClassName { get { return ImplementationClass; } }
    }
}
