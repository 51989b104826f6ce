// The receiver of the micro-blogging plugin's messages, under the fixed name "MurmurManager".
public partial class MurmurManager : PluginManagerBase
{
    static MurmurManager()
    {
        CreateManagerObject(typeof(MurmurManager));
    }
}
