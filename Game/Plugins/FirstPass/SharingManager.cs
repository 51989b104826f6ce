// The receiver of the sharing plugin's messages, under the fixed name "SharingManager".
public partial class SharingManager : PluginManagerBase
{
    static SharingManager()
    {
        CreateManagerObject(typeof(SharingManager));
    }
}
