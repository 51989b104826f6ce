using System.Net;
using System.Net.Sockets;

namespace KorvaNet
{
    // IPv4 address tests and the socket options the transport applies.
    public static class AddressUtil
    {
        // 255.255.255.255:65535, the address of nothing yet. Shared: never fill it in.
        public static readonly IPEndPoint Unassigned = NewUnassigned();

        public static IPEndPoint NewUnassigned()
        {
            return new IPEndPoint(IPAddress.Broadcast, 65535);
        }

        public static bool IsUnicast(IPEndPoint endPoint)
        {
            if (endPoint.Port == 0 || endPoint.Port == 65535)
                return false;
            int address = AddressBits(endPoint);
            return address != 0 && address != -1;
        }

        public static bool SameAddress(IPEndPoint a, IPEndPoint b)
        {
            return AddressBits(a) == AddressBits(b);
        }

        public static bool SameSubnet24(IPEndPoint a, IPEndPoint b)
        {
            byte[] first = Octets(a);
            byte[] second = Octets(b);
            return first[0] == second[0] && first[1] == second[1] && first[2] == second[2];
        }

        public static void SetBufferSizes(Socket socket, int sendBytes, int receiveBytes)
        {
            socket.SendBufferSize = sendBytes;
            socket.ReceiveBufferSize = receiveBytes;
        }

        public static void ConfigureTcpSocket(Socket socket)
        {
            SetBufferSizes(socket, NetConfig.TcpSocketSendBufferBytes, NetConfig.TcpSocketReceiveBufferBytes);
            if (NetConfig.TcpKeepAlive)
                socket.SetSocketOption(SocketOptionLevel.Socket, SocketOptionName.KeepAlive, 1);
        }

        public static void ConfigureUdpSocket(bool blocking, Socket socket)
        {
            if (!blocking)
                socket.Blocking = false;
            SetBufferSizes(socket, NetConfig.UdpSocketSendBufferBytes, NetConfig.UdpSocketReceiveBufferBytes);
        }

        static byte[] Octets(IPEndPoint endPoint)
        {
            byte[] address = endPoint.Address.GetAddressBytes();
            if (address.Length < 4)
                NetException.ThrowArgument("an IPv4 address needs four bytes");
            return address;
        }

        static int AddressBits(IPEndPoint endPoint)
        {
            byte[] octets = Octets(endPoint);
            return octets[0] | octets[1] << 8 | octets[2] << 16 | octets[3] << 24;
        }
    }
}
