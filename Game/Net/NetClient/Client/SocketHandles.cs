using System;

namespace KorvaNet
{
    // The platform handles of the sockets that carry a host's traffic; IntPtr.Zero where there is
    // no such socket.
    public sealed class SocketHandles
    {
        public IntPtr TcpHandle = IntPtr.Zero;
        public IntPtr UdpHandle = IntPtr.Zero;
    }
}
