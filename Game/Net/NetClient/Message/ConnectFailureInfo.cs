using System.Net;
using System.Net.Sockets;

namespace KorvaNet
{
    // A join-failed report: the server end point that was tried and the socket error of a
    // failed TCP connection (0 otherwise).
    public class ConnectFailureInfo : ErrorInfo
    {
        public IPEndPoint RemoteEndPoint;
        public SocketError SocketError = SocketError.Success;

        public override string ToString()
        {
            return base.ToString() + "; server " + (RemoteEndPoint == null ? "none" : RemoteEndPoint.ToString())
                + ", socket error " + (int)SocketError;
        }
    }
}
