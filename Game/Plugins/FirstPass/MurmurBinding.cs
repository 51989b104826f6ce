using System.Runtime.InteropServices;

// Micro-blogging's native entry points; their answers go to "MurmurManager".
public partial class MurmurBinding
{
    [DllImport("__Internal")]
    public static extern void _murmurInit(string consumerKey, string consumerSecret);

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    public static extern bool _murmurIsLoggedIn();

    [DllImport("__Internal")]
    public static extern string _murmurLoggedInUsername();

    [DllImport("__Internal")]
    public static extern void _murmurShowOauthLoginDialog();

    [DllImport("__Internal")]
    public static extern void _murmurLogout();

    [DllImport("__Internal")]
    public static extern void _murmurPostStatusUpdateWithImage(string status, string imagePath);

    [DllImport("__Internal")]
    public static extern void _murmurPerformRequest(string method, string path, string parameters);

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    public static extern bool _murmurIsMurmurSheetSupported();

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    public static extern bool _murmurCanUserMurmur();

    [DllImport("__Internal")]
    public static extern void _murmurShowMurmurComposer(string message, string imagePath, string link);
}
