namespace Plaza
{
    // The device program's loader: the host object's device implementation.
    public class DevicePlazaLoader : BuiltInLoaderBase
    {
        protected override IPlaza Implementation
        {
            get { return PluginObjectHost.GetComponent<IOSPlaza>(MissingComponentRule.AddNew); }
        }
    }
}
