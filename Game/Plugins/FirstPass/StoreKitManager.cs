// The receiver of the store plugin's messages, under the fixed name "StoreKitManager".
public partial class StoreKitManager : PluginManagerBase
{
    static StoreKitManager()
    {
        CreateManagerObject(typeof(StoreKitManager));
    }
}
