using System.Runtime.InteropServices;

// The installed-app query's native entry point.
public partial class AppUtility
{
    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    public static extern bool IsInstalledApp(string url);
}
