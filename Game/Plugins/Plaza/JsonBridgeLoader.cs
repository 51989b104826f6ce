namespace Plaza
{
    // The loader of a platform reached through one generic call: the host object's JSON-bridge
    // implementation.
    public class JsonBridgeLoader : BuiltInLoaderBase
    {
        protected override IPlaza Implementation
        {
            get { return PluginObjectHost.GetComponent<JsonBridgePlaza>(MissingComponentRule.AddNew); }
        }
    }
}
