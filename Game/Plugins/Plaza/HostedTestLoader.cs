namespace Plaza
{
    // The desktop test program's loader: the host object's hosted test implementation.
    public class HostedTestLoader : BuiltInLoaderBase
    {
        protected override IPlaza Implementation
        {
            get { return PluginObjectHost.GetComponent<HostedTestPlaza>(MissingComponentRule.AddNew); }
        }
    }
}
