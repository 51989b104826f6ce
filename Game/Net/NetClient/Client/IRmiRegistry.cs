namespace KorvaNet
{
    // How the application attaches proxies and stubs to a client.
    public interface IRmiRegistry
    {
        void AddProxy(RmiProxy proxy);
        void AddStub(RmiStub stub);
        void RemoveProxy(RmiProxy proxy);
        void RemoveStub(RmiStub stub);
    }
}
